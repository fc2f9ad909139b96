#pragma once
// The ordered chain of checks that must pass before a declaration's file may be generated:
// the declaration list's inputs and the period rules, the content checks, and the stored
// header (it exists, was opened and assessed under the current version and the chosen
// regime). The first check that refuses shows its message and ends the run; nothing is
// written to the database.
//
// The declaration list ("Gerar Arquivo") calls it like this:
//
//     ProgressoDoFormulario progresso(Fra_Alerta, PrgTermo);   // an IndicadorProgresso
//     const auto r = CadeiaVerificacoes().executar({CmbRegime->currentText(), Txt_Periodo->text(),
//                                                   CmbTipo->currentText()}, progresso);
//     if (r.energiaComunicacao) intEnergiaComunicacao = *r.energiaComunicacao;
//     if (r.foco == Foco::Regime) CmbRegime->setFocus();
//     if (r.aprovada) { /* let events run once, fill DEC0010's boxes, hide the list, show it modal */ }
//
// The boxes are read once, before the first step (lerEscolha); the steps take the typed
// regime and key. The taxpayer comes from the header strip (pelk::Contexto); the run writes
// the period and type there and the chosen regime into the context before any check,
// and they stay when a later check refuses.
#include "EscolhaDeclaracao.h"
#include "Verificacoes.h"

#include <QList>
#include <functional>
#include <optional>

namespace pelk::declaracoes {

// The declaration under examination, as the first steps establish it.
struct DeclaracaoExaminada {
    ChaveDeclaracao chave;
    Regime regime = Regime::Normal;   // the regime chosen in the list
    int energiaComunicacao = 0;       // taxpayer of energy, communication or passenger transport
};

// What the steps share during one run.
struct ExecucaoCadeia {
    EscolhaDeclaracao entrada;
    EscolhaLida lida;   // the boxes, read before the first step
    DeclaracaoExaminada declaracao;
    IndicadorProgresso &progresso;
    std::optional<int> energiaComunicacao;   // set when the run reaches that step
};

struct EtapaCadeia {
    QString nome;
    std::function<Achados(ExecucaoCadeia &)> executar;
};

struct ResultadoCadeia {
    bool aprovada = false;
    QString etapa;   // the step that refused ("" when every step passed)
    Foco foco = Foco::Nenhum;
    std::optional<int> energiaComunicacao;
};

// The steps of "Gerar Arquivo", in their order.
QList<EtapaCadeia> etapasGeracao();

class CadeiaVerificacoes {
public:
    explicit CadeiaVerificacoes(QList<EtapaCadeia> etapas = etapasGeracao());
    const QList<EtapaCadeia> &etapas() const { return m_etapas; }

    // Runs the steps in order. A refusal shows its message (OK button); a refusal that asks
    // a question then asks it (OK / Cancel) and OK lets the run go on. On the step that
    // ends the run the progress display is hidden. An unexpected error is reported and ends
    // the run refused.
    ResultadoCadeia executar(const EscolhaDeclaracao &entrada, IndicadorProgresso &progresso) const;

private:
    QList<EtapaCadeia> m_etapas;
};

// ---- the stored declaration header ----------------------------------------------------------

// ESTADO of the header row as a number; 0 when there is no row or ESTADO is empty.
int BuscarEstado(const ChaveDeclaracao &chave);
// VersaoApuracao of the header row; 0 when it is missing.
int VersaoApuracao(const ChaveDeclaracao &chave);
// REGIME of the header row as a number; 0 when there is no row or it is missing, empty or
// not a number.
int BuscarRegime(const ChaveDeclaracao &chave);

// 1 when the taxpayer's activity code (CNAE, seven digits) is of electric energy, radio and
// television, telecommunication or passenger transport, else 0.
int ValidarEnergiaComunicacao(qint64 ie);

// ---- the annex gates ------------------------------------------------------------------------
// The cross-checks of the ECF and series-D annexes against the summary sheets belong to the
// annexes; they register their gates here when they start. Until both are registered, a
// period that carries annexes cannot be vouched for and its generation is refused. A gate
// receives the declaration under examination: its key (bind parametrosAnexo() on the annex
// tables), the chosen regime and the energy flag just set by the chain.

using PortaoAnexo = std::function<Achados(const DeclaracaoExaminada &, IndicadorProgresso &)>;
// Raises pelk::Erro when gates are registered already, or a gate is empty.
void registrarPortoesAnexos(PortaoAnexo ecf, PortaoAnexo serieD);
bool portoesAnexosDisponiveis();
// Forgets the registered gates (tests).
void removerPortoesAnexos();

}  // namespace pelk::declaracoes
