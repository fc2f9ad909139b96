#pragma once
// The revenue codes a DAR can be issued for, and how the payments sheet's amounts still to pay
// are split over them. Widget-free: the payments sheet's revenue panel reads its cells, calls
// these and shows the answers.
#include "ChaveDeclaracao.h"
#include "Moeda.h"

#include <QString>
#include <array>
#include <optional>

namespace pelk::recolhimento {

// One option of the revenue panel (its index is the option).
struct OpcaoReceita {
    int opcao;
    QString codigo;     // "113001"
    QString legenda;    // the option's caption, also the slip's revenue description
};

inline constexpr int QuantidadeReceitas = 6;
inline constexpr int QuantidadeLinhasRecolhimento = 15;

// The table `CodigoReceita`, options 0 to 5 in order.
const std::array<OpcaoReceita, QuantidadeReceitas> &CodigoReceita();

// Column 3 ("ICMS a Recolher") of payment lines 01 to 15, line n at index n - 1; nullopt for an
// empty cell (which counts as 0, but is skipped when the regime lines are looked at).
using ValoresRecolher = std::array<std::optional<Moeda>, QuantidadeLinhasRecolhimento>;

// The amount of each option for the declaration's period: lines 01-04 (the first one filled),
// 12, 07, 14 and 15 under their own codes where the period has them, and 113001 taking the
// sheet's total still to pay minus the other five.
std::array<Moeda, QuantidadeReceitas> valoresPorReceita(const ValoresRecolher &linhas, Moeda totalARecolher,
                                                        const Periodo &periodo);

// What the revenue panel offers for those amounts.
struct OfertaReceitas {
    std::array<bool, QuantidadeReceitas> habilitadas{};   // the option buttons' enabled states
    int selecionada = -1;        // the option selected; -1: nothing to pay, nothing happens
    bool mostrarPainel = false;  // several codes to pay: the user picks one; else issue at once
};
OfertaReceitas receitasOferecidas(const std::array<Moeda, QuantidadeReceitas> &valores);

// The total test of the DAR button and of the confirmation, on the text the sheet shows.
bool haValorParaDar(const QString &totalARecolher);
inline const QString SemValorParaDar = QStringLiteral("Não existe valor para emissão de DAR.");

// The partial anticipation (option 3) has a code of its own only from 11/2009.
bool receitaPermitida(int opcao, const Periodo &periodo);
inline const QString AntecipadoAntesDe2009 =
    QStringLiteral("Período anteriores a 11/2009 devem ser recolhidos no normal.");

}  // namespace pelk::recolhimento
