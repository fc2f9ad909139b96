#pragma once
// The effective tax burden of an incoming invoice, an outgoing invoice or a talão range: its
// ICMS as a percentage of its ICMS base, recomputed whenever either amount changes.
#include "ResultadoRegra.h"

namespace pelk::documentos {

enum class FolhaCarga { Entrada, Saida, Taloes };
QString caixaBase(FolhaCarga folha);     // TxtValBaseCalculo, TxtSVal_Base_calculo, Txt3BaseCalculo
QString caixaICMS(FolhaCarga folha);     // TxtValICMSRetido, txtSvalICMSRet, Txt3ICMSRetido
QString caixaFigura(FolhaCarga folha);   // TxtAliquota, TxtSAliquota, Txt3Aliquota

inline const QString MsgCargaAcima = QStringLiteral("Carga Tributária não pode ser maior que 35,00%");

struct ResultadoCarga : Resultado {
    // The figure box's new text: the burden in the Standard format ("17,14"), or "" when there
    // is none (no positive base, an amount that is not a number, a burden above 35 %).
    QString figura;
};
// ICMS × 100 ÷ base, rounded to two decimals. An empty ICMS box counts 0. A burden above 35 %
// (35 itself passes) answers ok false with "Carga Tributária não pode ser maior que 35,00%"
// (information icon on the incoming sheet, critical on the others) and the focus for the ICMS
// box; the sheet shows the warning when the user leaves the base or ICMS box.
ResultadoCarga cargaTributaria(FolhaCarga folha, const QString &base, const QString &icms);

}  // namespace pelk::documentos
