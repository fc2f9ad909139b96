#pragma once
// What every computation of the assessment shares: the declaration key and regime (core's), the
// numbers of the assessment items it fills and the map in which it hands them back.
#include "ChaveDeclaracao.h"
#include "Moeda.h"

#include <QMap>
#include <QString>

namespace pelk::apuracao {

using pelk::ChaveDeclaracao;
using pelk::Regime;

// Assessment items filled here (declaration item numbers, MapaItensDeclaracao).
namespace item {
constexpr int DebitoSaidas = 1;          // Txt_Item_001
constexpr int TransfCreditos = 2;        // Txt_Item_002
constexpr int OutrosDebitos = 3;         // Txt_Item_003
constexpr int TotalDebitos = 5;          // Txt_Item_005
constexpr int SaldoDevedor = 10;         // Txt_Item_010
constexpr int DeducoesIncentivos = 11;   // Txt_Item_011
constexpr int OutrasDeducoes = 12;       // Txt_Item_012
constexpr int ImpostoARecolher = 13;     // Txt_Item_013
constexpr int SaldoCredor = 14;          // Txt_Item_014
constexpr int CreditoEntradas = 20;      // Txt_Item_020
constexpr int Fecop = 21;                // Txt_Item_021
constexpr int CreditoTransferencia = 22; // Txt_Item_022
constexpr int OutrosCreditos = 23;       // Txt_Item_023: the total of the other-credit detail in regimes 1 and 4
constexpr int CreditoPresumido = 24;     // Txt_Item_024
constexpr int TotalCreditos = 27;        // Txt_Item_027
constexpr int Faturamento = 40;          // Txt_001: turnover, or the month's base outside regime 1
constexpr int FecopEntradas = 41;        // Txt_Item_041
constexpr int FecopSaidas = 42;          // Txt_Item_042
constexpr int Base50 = 50;               // Txt_Item_50
constexpr int Base51 = 51;               // Txt_Item_51
constexpr int Imposto52 = 52;            // Txt_Item_52
constexpr int Imposto53 = 53;            // Txt_Item_53
constexpr int BaseAtacarejo = 54;        // Txt_Item_54
constexpr int Base55 = 55;               // Txt_Item_55
constexpr int Imposto56 = 56;            // Txt_Item_56
constexpr int Ecf57 = 57;                // Txt_Item_57
}  // namespace item

// Item number → amount. Every amount is already brought to cents as its box shows it.
using Itens = QMap<int, Moeda>;

}  // namespace pelk::apuracao
