#pragma once
// The fifteen payment lines of the payments sheet as exact amounts, and the rules that work on
// them without widgets: loading from and storing to items 200 to 254, the totals, the rules of
// entry and the amounts due that the assessment leaves on each line. The sheet shows this model
// in its grid and reads it back before every rule runs.
#include "ChaveDeclaracao.h"
#include "Moeda.h"

#include <QMap>
#include <QString>
#include <array>
#include <optional>

namespace pelk::recolhimento {

// One line; nullopt is an empty cell (no amount), which every reader counts as 0.
struct LinhaPagamento {
    std::optional<Moeda> apurado;     // column 1, "ICMS Apurado"
    std::optional<Moeda> recolhido;   // column 2, "ICMS Recolhido"
    std::optional<Moeda> aRecolher;   // column 3, "ICMS a Recolher", always derived
    bool operator==(const LinhaPagamento &o) const
    {
        return apurado == o.apurado && recolhido == o.recolhido && aRecolher == o.aRecolher;
    }
};

// Line n is element n - 1.
using QuadroRecolhimento = std::array<LinhaPagamento, 15>;

constexpr int PrimeiroItemApurado = 200;
constexpr int PrimeiroItemRecolhido = 220;
constexpr int PrimeiroItemARecolher = 240;
constexpr int UltimoItemRecolhimento = 254;

// "01 - Regime Normal" … "15 - Diferencial de Alíquota (Saída Interestadual)".
QString descricaoLinha(int linha);

// Columns 1 and 2 from the stored items (absent: empty), column 3 derived.
QuadroRecolhimento carregarQuadro(const QMap<int, Moeda> &itens);
// Column 3 of every line: the positive part of column 1 minus column 2, else empty.
void derivarARecolher(QuadroRecolhimento &q);
// Items 200 to 254, every one of them (0 for an empty cell and for the items of no line), so that
// a store removes what the sheet no longer holds.
QMap<int, Moeda> itensDoQuadro(const QuadroRecolhimento &q);

struct TotaisRecolhimento {
    Moeda apurado, recolhido, aRecolher;   // aRecolher = apurado - recolhido
};
TotaisRecolhimento totais(const QuadroRecolhimento &q);

// Rules of entry for column 1 or 2 of line n (1 to 15) under the regime (none: no regime's rule)
// in the period YYYYMM: whether a key is taken at all, and whether a committed value stays.
bool teclaPermitida(int linha, int coluna, std::optional<Regime> regime, int periodo);
bool valorPermitido(int linha, int coluna, std::optional<Regime> regime, int periodo, const Moeda &valor);

// After a commit on a line: column 3 from columns 1 and 2; a paid amount above the assessed one
// is emptied first, and the answer is true so that the sheet says so.
bool aposEdicao(LinhaPagamento &l);
inline const QString RecolhidoMaiorQueApurado =
    QStringLiteral("ICMS Recolhido não pode ser maior que o ICMS Apurado para Receita selecionada");

// What the amounts due read of the assessment sheet.
struct EntradaDevido {
    std::optional<Regime> regime;      // none: no regime's line
    int periodo = 0;                   // YYYYMM
    std::optional<Moeda> item013;      // "Imposto a Recolher" (empty box: nullopt)
    Moeda item011, item024;            // incentive deductions and presumed credit (empty: 0)
    std::optional<Moeda> detalhe032, detalhe033;
    // Line 05 as the substitution tax leaves it, where the regime and period compute it
    // (substituicaoCalculada); an empty amount (the documents could not be summed) empties its
    // "ICMS Apurado". Elsewhere the line keeps what was stored or typed.
    bool substituicaoCalculada = false;
    std::optional<Moeda> linha05;
    // Line 12 as FECOP leaves it; nullopt where FECOP does not write it (the line is kept).
    std::optional<Moeda> linha12;
};

// The amounts due by regime and period on the sheet as it stands (paid amounts kept).
void calcularDevido(QuadroRecolhimento &q, const EntradaDevido &e);

// The regime-5 window without a payments sheet: periods 201003 to 201212.
bool simplesSemRecolhimento(int periodo);

}  // namespace pelk::recolhimento
