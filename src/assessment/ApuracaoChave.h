#pragma once
// What every computation of the assessment shares: the key of the open declaration, the numbers
// of the assessment items it fills and the map in which it hands them back.
#include "Moeda.h"

#include <QMap>
#include <QString>

class PELK_Apuracao;

namespace pelk::apuracao {

// The declaration whose documents are summed: IE digits, period "YYYYMM", type digit "1".."3".
// The three are bound to every query, never written into its text.
struct ChaveDeclaracao {
    QString ie;
    QString periodo;
    QString tipo;

    // From the declaration form's assessment context (its TipoDeclaracao 1.0 becomes "1").
    static ChaveDeclaracao de(const PELK_Apuracao &apuracao);
    // The period as the number YYYYMM that the period rules compare (0 when it is no number).
    int periodoNumero() const;
};

// Regimes (RegimeApuracao), as the numbers the rules compare.
enum Regime : int {
    Normal = 1,
    Microempresa = 2,
    AtacadistaEntradas = 3,
    Construtora = 4,
    SimplesNacional = 5,
    Medicamento = 6,
    AtacadistaSaidas = 7,
};

// Assessment items filled here (declaration item numbers, MapaItensDeclaracao).
namespace item {
constexpr int DebitoSaidas = 1;          // Txt_Item_001
constexpr int TransfCreditos = 2;        // Txt_Item_002
constexpr int OutrosDebitos = 3;         // Txt_Item_003
constexpr int CreditoEntradas = 20;      // Txt_Item_020
constexpr int Fecop = 21;                // Txt_Item_021
constexpr int CreditoTransferencia = 22; // Txt_Item_022
constexpr int Faturamento = 40;          // Txt_001: turnover, or the month's base outside regime 1
constexpr int FecopEntradas = 41;        // Txt_Item_041
constexpr int FecopSaidas = 42;          // Txt_Item_042
constexpr int Base50 = 50;               // Txt_Item_50
constexpr int Base51 = 51;               // Txt_Item_51
constexpr int Imposto52 = 52;            // Txt_Item_52
constexpr int Imposto53 = 53;            // Txt_Item_53
constexpr int BaseAtacarejo = 54;        // Txt_Item_54
constexpr int Ecf57 = 57;                // Txt_Item_57
}  // namespace item

// Item number → amount. Every amount is already brought to cents as its box shows it.
using Itens = QMap<int, Moeda>;

}  // namespace pelk::apuracao
