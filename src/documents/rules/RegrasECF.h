#pragma once
// The ECF sheet's reading fields (counters, grand totals, gross sale) and the entry of the tax
// situations (SituacaoTributariaECF) of a reading.
#include "ChaveDeclaracao.h"
#include "Moeda.h"
#include "ResultadoRegra.h"

#include <QList>
#include <QStringList>

namespace pelk::documentos {

// ---- reading fields ------------------------------------------------------------------------

// FraSituacao is enabled while the ECF number box holds text.
bool frameSituacaoHabilitado(const QString &numeroECF);
// Txt4COOInicio / txt4COOFinal on leaving: format "0000000".
QString formatoContador(const QString &texto);
// Validation of txt4COOFinal: both filled and the last below the first (numbers read from their
// leading digits) → "Valor não pode ser menor que o inicial", critical, the move refused
// (focus stays in txt4COOFinal), the text kept.
Resultado regraCOOFinal(const QString &cooInicio, const QString &cooFinal);
// Validation of Txt4GTFinal: both filled and the first greater than the last, or either not an
// amount → the same message, Txt4GTFinal emptied and the move refused.
Resultado regraGTFinal(const QString &gtInicio, const QString &gtFinal);

struct VendaBruta {
    QString texto;      // for Txt4VendaBruta: last − first in the Standard format (negative kept)
    bool limparICMS;    // Txt4ICMSAcum is emptied (every regime but the normal one, and none)
};
// Calcula_RendaBruta: an empty box or one that is not an amount counts 0.
VendaBruta Calcula_RendaBruta(const QString &gtInicio, const QString &gtFinal, std::optional<Regime> regime);

// ---- tax situations ------------------------------------------------------------------------

// The 11 entries of cmbSituacao, in list order.
const QStringList &entradasSituacao();
// Position (from 0) of the first entry that begins with the text; -1 when none does.
int Buscar_Situacao(const QStringList &entradas, const QString &texto);

struct TeclaSituacao {
    qint16 tecla = 0;     // the key that reaches the combo's text (0: dropped)
    int entrada = -1;     // the entry to select; -1: selection unchanged
};
// Key filter of cmbSituacao: a digit, the comma or Backspace passes (the user types a rate);
// F, C, D, I, P, N (either case) select their entry; every other key is dropped.
TeclaSituacao filtroSituacao(qint16 tecla, const QStringList &entradas = entradasSituacao());
// Key filter of TxtValSituacao: the amount filter; Enter (13) is not typed but runs the add.
qint16 filtroValorSituacao(qint16 tecla);

// The code of a situation: a numeric code has four digits ("0700", "1200"); "ISS" stands for
// PREF; letter codes in capitals.
QString normalizarCodigo(const QString &codigo);
// Code of a combo entry (its first five characters, trimmed) and of a list row (its text up to
// the first "(", trimmed).
QString codigoDaEntrada(const QString &entrada);
QString codigoDaLinha(const QString &textoLinha);
// "0700 (Aliquota 7,0%)": the code with at least four digits and its rate with one decimal; a
// code that is not a number is returned as it is.
QString Padronizar_Situacao(const QString &codigo);
// The text under which a stored code is listed: the combo entry of the same code, else (numeric
// code of up to four characters) Padronizar_Situacao, else the code as stored. "ISS" shows PREF.
QString textoSituacao(const QString &codigoArmazenado, const QStringList &entradas = entradasSituacao());
// The code of a rate typed in the combo: 1 to 35 %, rounded to two decimals, times 100, in four
// digits ("7" → "0700", "12,5" → "1250"); nullopt for anything else.
std::optional<QString> codigoDeAliquota(const QString &texto);
// The rate of a code in percent (1700 → 17,00); 0 for the letter codes.
Moeda aliquotaDoCodigo(const QString &codigo);
// ICMS débito of an amount under a code, rounded to cents.
Moeda icmsDebito(const Moeda &valor, const QString &codigo);

// One row of LtvST as shown: situation text, "Valor Acumulado", "ICMS Débito".
struct LinhaSituacao {
    QString texto;
    QString valor;
    QString debito;
    bool operator==(const LinhaSituacao &o) const
    {
        return texto == o.texto && valor == o.valor && debito == o.debito;
    }
};
// Sum of the "Valor Acumulado" column; a text that is not an amount counts 0.
Moeda somaValores(const QList<LinhaSituacao> &linhas);
// Sum of the "ICMS Débito" column in the Standard format ("0,00" for no rows).
QString somaDebitos(const QList<LinhaSituacao> &linhas);

struct ResultadoSituacao : Resultado {
    QList<LinhaSituacao> linhas;            // LtvST after the operation
    int linhaSelecionada = -1;              // row to select and scroll into view
    std::optional<QString> icmsAcumulado;   // new text of Txt4ICMSAcum; nullopt: unchanged
    bool limparCombo = false;               // cmbSituacao left without selection and with an empty text
    bool novaLinhaManual = false;           // the last row was appended by hand (small icon 4)
};
// The add (cmdAdd, Enter in TxtValSituacao). `entradaSelecionada` is the combo's selected entry
// (-1: none, the combo's text is a typed rate). The sum test leaves out the row that the add
// would replace (same code); rows are matched by their exact code, never by a prefix. An amount
// beyond the largest the program stores is refused first (textoValorAcimaDoLimite, exclamation,
// the box keeps it). `texto` of the result, when set, is the new text of TxtValSituacao (emptied
// after the sum message and after a new row).
ResultadoSituacao adicionarSituacao(const QList<LinhaSituacao> &linhas, int entradaSelecionada,
                                    const QString &textoCombo, const QString &valor,
                                    const QString &vendaBruta, std::optional<Regime> regime,
                                    const QStringList &entradas = entradasSituacao());
// cmdExcluir: removes the row (nothing when the index is not a row) and renews the ICMS total in
// every regime.
ResultadoSituacao removerSituacao(const QList<LinhaSituacao> &linhas, int indice);
// Save-time test: the amounts add up exactly to the gross sale (empty gross sale: 0); otherwise
// "Você deve detalhar o valor total da venda Bruta na Situação Tributária", critical.
Resultado Valida_Valor_Total_ECF(const QList<LinhaSituacao> &linhas, const QString &vendaBruta);

}  // namespace pelk::documentos
