#pragma once
// The checks a declaration must pass before its file may be generated: contact data of the
// taxpayer, movement, cash-register totals, document consistency and the presumed-credit
// figures. Each one reads the database and returns what it found; none shows a box of its
// own for its findings (the chain shows them) and none changes any data. A check whose
// query cannot run fails: a declaration is never passed on a check that did not happen.
//
// Arguments: the declaration's key, or the taxpayer's IE alone; their values are bound to
// the statements, never pasted in.
#include "ChaveDeclaracao.h"
#include "Mensagens.h"

#include <QString>
#include <QStringList>

namespace pelk::declaracoes {

// Where the user should be sent after a refusal (the form moves the focus there).
enum class Foco { Nenhum, Regime };

// What one check found.
struct Achados {
    bool aprovado = true;
    // The box that reports the findings; empty when there is nothing to show (also when an
    // error box has already been shown).
    QString mensagem;
    Icone icone = Icone::Informacao;
    QString titulo = QStringLiteral("Aviso do Sistema");
    // Asked (OK / Cancel) after the message; OK lets generation go on.
    QString pergunta;
    Foco foco = Foco::Nenhum;
    // Rows found and their entries in the message's list.
    int quantidade = 0;
    QStringList registros;

    static Achados ok() { return {}; }
    static Achados recusa(const QString &mensagem, Icone icone = Icone::Informacao)
    {
        Achados a;
        a.aprovado = false;
        a.mensagem = mensagem;
        a.icone = icone;
        return a;
    }
    // Refused after an error box was already shown.
    static Achados falhaJaInformada()
    {
        Achados a;
        a.aprovado = false;
        return a;
    }
};

// The progress display of the declaration list (the frame "  AGUARDE PROCESSAMENTO  " with
// its bar from 0 to 100). Implementations repaint and let window events run.
class IndicadorProgresso {
public:
    virtual ~IndicadorProgresso() = default;
    virtual void mostrar() = 0;
    virtual void definir(int percentual) = 0;
    virtual void ocultar() = 0;
};

class ProgressoNulo : public IndicadorProgresso {
public:
    void mostrar() override {}
    void definir(int) override {}
    void ocultar() override {}
};

// ---- contact, movement and cash-register totals ---------------------------------------------

// Rows of the declaration in the first of its item, invoice, transport-invoice, series-D,
// ECF and intermunicipal tables that has any; 0 when none has. A table that cannot be
// counted is reported and counts as empty.
qint64 ExisteMovimento(const ChaveDeclaracao &chave);
// The taxpayer's DDD (at least 2 digits, at least 11) and phone number (at least 8 digits,
// at least 21.000.000). Anything other than digits fails.
bool ValidarTelefone(qint64 ie);
// The taxpayer's e-mail is not blank.
bool ValidarEmail(qint64 ie);
// Every ECF day reading's gross sales equal the sum of its tax-situation totals, to the
// ten-thousandth. Refused with the list of readings that differ.
Achados ValidarECFTotalizador(const ChaveDeclaracao &chave);

// ---- document consistency -------------------------------------------------------------------

// Settings (keys) that exempt single taxpayers from two of the document checks.
// IEs (a list) not held to the proportion between the accounting value and the other amounts.
inline const QString ExcecaoProporcaoValores = QStringLiteral("Excecoes/ProporcaoValores");
// Pairs "IE/YYYYMM" (a list) not stopped by the accounting-value limit of SIMPLES NACIONAL.
inline const QString ExcecaoLimiteValorContabil = QStringLiteral("Excecoes/LimiteValorContabil");

// The invoices, series-D ranges and transport invoices of the declaration, in ten checks of
// fixed order under the regime given (SIMPLES NACIONAL has its own value limits). The
// first inconsistency refuses; invoices of unusually high value come back refused with a
// question (OK goes on). Shows the progress while it runs and hides it when everything
// passed; on a refusal it leaves it visible for the caller.
Achados ValidarNotaFiscais(const ChaveDeclaracao &chave, Regime regime, IndicadorProgresso &progresso);

// ---- presumed credit ------------------------------------------------------------------------

// A NORMAL declaration with a presumed credit: the incentive sheet's figures against the
// assessment and the production invoices.
Achados ValidarIncentivoFiscal(const ChaveDeclaracao &chave);

// The 36 production CFOPs from which the incentive sheet computes its turnover.
const QList<int> &cfopsProducao();

// ---- helpers shared by the checks -----------------------------------------------------------

// Entries each followed by "; ", a carriage return after every n-th.
QString listaRegistros(const QStringList &entradas, int porLinha);

}  // namespace pelk::declaracoes
