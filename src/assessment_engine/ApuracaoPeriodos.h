#pragma once
// The rates and the period thresholds (YYYYMM) of the assessment, each in one table here, so a
// rule that changes with the period reads its row instead of carrying its own comparison.
#include "Moeda.h"

namespace pelk::apuracao {

constexpr int SemLimite = 999999;

// Periods from `de` to `ate`, both included.
struct FaixaPeriodo {
    int de;
    int ate;
    constexpr bool contem(int periodo) const { return periodo >= de && periodo <= ate; }
};

struct TaxaNoPeriodo {
    FaixaPeriodo faixa;
    Moeda taxa;
};

// A rate as a fraction kept to four decimals: taxa(340) is 0,034 (3,4 %).
constexpr Moeda taxa(qint64 dezMilesimos) { return Moeda::deDezMilesimos(dezMilesimos); }

// ---- fixed rates ------------------------------------------------------------------------------

namespace taxas {
constexpr Moeda Microempresa = taxa(240);       // 2,4 % of the taxable entries (regime 2)
constexpr Moeda Construtora = taxa(300);        // 3 % of the taxable entries and freight (regime 4)
constexpr Moeda MedicamentoInternas = taxa(300);        // 3 % of item 50 (regime 6)
constexpr Moeda MedicamentoInterestaduais = taxa(600);  // 6 % of item 51 (regime 6)
constexpr Moeda Fecop = taxa(200);              // 2 % of every FECOP base
constexpr Moeda RetencaoAtacarejo = taxa(510);  // 5,1 % of item 54, added to payment line 05
}  // namespace taxas

// ---- substitution tax of payment line 05 --------------------------------------------------------

// Share of the taxed cash-register sales in the wholesale regimes' substitution tax.
inline constexpr TaxaNoPeriodo TaxaEcfAtacadista[] = {
    {{0, 201411}, taxa(340)},           // 3,4 %
    {{201412, 201512}, taxa(510)},      // 5,1 %
    {{201601, SemLimite}, taxa(700)},   // 7 %
};
// Wholesale regimes: the cash-register and series-D share goes into item 57, not into line 05.
inline constexpr FaixaPeriodo EcfAtacadistaNoItem57 = {201604, SemLimite};
// Regime 5: periods without any substitution tax on line 05 (nor the assessment sheet).
inline constexpr FaixaPeriodo SimplesSemSubstituicao = {201003, 201212};

// ---- FECOP -------------------------------------------------------------------------------------

// Periods in which FECOP is computed (the payments computation; under regime 3 leaving item 51).
inline constexpr FaixaPeriodo FecopCalculado = {200704, SemLimite};
// Periods in which leaving item 042 computes FECOP.
inline constexpr FaixaPeriodo FecopAoSairSaidas = {200712, SemLimite};
// Special FECOP taxpayers of regime 1: item 021 holds FECOP of the outputs base.
inline constexpr FaixaPeriodo FecopEspecialCredito = {200712, 201212};
// Regime 3: item 51 is a FECOP base (and item 021 its FECOP).
inline constexpr FaixaPeriodo FecopAtacadistaItem51 = {0, 201306};

// The rate of the table's row that holds the period; 0 when none does.
template <std::size_t N>
constexpr Moeda taxaNoPeriodo(const TaxaNoPeriodo (&tabela)[N], int periodo)
{
    for (const TaxaNoPeriodo &linha : tabela)
        if (linha.faixa.contem(periodo))
            return linha.taxa;
    return Moeda();
}

}  // namespace pelk::apuracao
