#pragma once
// FECOP: 2 % of its bases (items 041, 042 and, under regime 3 up to 201306, item 51) by regime
// and period, for payment line 12 ("12 - FECOP (LEI Nº 5.622/06)") and credit item 021.
// It reads no table: the bases are the sheet's amounts.
#include "ApuracaoItens.h"

#include <optional>

namespace pelk::apuracao {

struct ResultadoFecop {
    // Item 021 when the computation writes it (the sheet then totals the credits again);
    // nullopt: item 021 keeps its value.
    std::optional<Moeda> item021;
    // Both cells of line 12 ("0,00" when FECOP is not positive); nullopt: line 12 keeps its
    // values (regimes 2, 4, 5 and 6).
    std::optional<Moeda> linha12;
};

// The computation itself, for any period; its callers run it only where FecopCalculado (the
// payments computation, and leaving item 51 under regime 3) or FecopAoSairSaidas (leaving item
// 042) holds the period.
//   regime 1: line 12 = 2 % of 041 + 2 % of 042; item 021 = 2 % of 042 for a special FECOP
//             taxpayer from 200712 to 201212;
//   regime 3: item 021 = 2 % of 51 up to 201306, 0 afterwards; line 12 = item 021 + 2 % of 041;
//   regime 7: line 12 = 2 % of 041.
ResultadoFecop Calcula_FECOP(Regime regime, int periodo, bool fecopEspecial, Moeda item041, Moeda item042,
                             Moeda item51);

// Item 021 as FECOP leaves it on the sheet, for the run to set it before it totals and saves
// (the payments computation, which also sets it, runs after the save). nullopt where FECOP does
// not write it: before 200704, outside regimes 1 and 3, and under regime 1 for a taxpayer that
// is not special or outside 200712–201212.
std::optional<Moeda> Fecop_Item021(Regime regime, int periodo, bool fecopEspecial, Moeda item042, Moeda item51);

}  // namespace pelk::apuracao
