#pragma once
// The substitution tax of payment line 05 ("05 - Substituição das Saídas") and, under the
// wholesale regimes after 201603, its cash-register and series-D part as item 57.
#include "ApuracaoItens.h"
#include "Moeda.h"

#include <optional>

namespace pelk::apuracao {

// Which computation the payments computation runs for line 05.
enum class Substituicao {
    Nenhuma,      // regime 6; regime 5 from 201003 to 201212: line 05 keeps what it holds
    Geral,        // regimes 1, 2, 4 and 5 (outside 201003–201212): Acumular_Substituicao_Tributaria
    Atacadista,   // regimes 3 and 7: Acumular_Substituicao_Tributaria_Atacadista
};
Substituicao SubstituicaoDoRegime(Regime regime, int periodo);

// Substitution tax of returned sales: entries 1410, 1411 and 1661, cancelled or not.
Moeda Acumular_Substituicao_Tributaria_Deducao(const ChaveDeclaracao &chave);

// Line 05 under regimes 1, 2, 4 and 5, for both its "ICMS Apurado" and "ICMS a Recolher" cells:
// the substitution tax of exits 5000–5999 not cancelled (but 5410–5413); under regime 1 less
// the returned sales' (never below 0); less 2 % of item 042 unless the taxpayer is a special
// FECOP one (never below 0); plus 5,1 % of item 54. Rounded to cents once, at the end.
// nullopt when the exits' query gave no result: the "ICMS Apurado" cell then becomes empty and
// "ICMS a Recolher" keeps its value.
std::optional<Moeda> Acumular_Substituicao_Tributaria(const ChaveDeclaracao &chave, Regime regime, bool fecopEspecial,
                                                      Moeda item042, Moeda item54);

// Regimes 3 and 7: the taxed cash-register sales times the period's rate (every situation but
// N, CANC, DESC, PREF, ISS, F and I, codes compared without blanks) plus the series-D tax
// withheld: the amount of item 57 after 201603. Callable on its own, so the run puts item 57 on
// the sheet before it totals and saves.
Moeda ParcelaEcfSerieDAtacadista(const ChaveDeclaracao &chave);

// Regimes 3 and 7: up to 201603 line 05 = the cash-register and series-D part plus the exits'
// substitution tax; after 201603 item 57 = that part, and line 05 is left as it is.
struct SubstituicaoAtacadista {
    std::optional<Moeda> linha05;
    std::optional<Moeda> item57;
};
SubstituicaoAtacadista Acumular_Substituicao_Tributaria_Atacadista(const ChaveDeclaracao &chave);

}  // namespace pelk::apuracao
