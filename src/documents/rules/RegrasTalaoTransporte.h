#pragma once
// Field rules of the "Saídas Talão" sheet (cancelled range, rate cap, range numbers) and of the
// transport sheet (the freight rule that shows or hides its tax block).
#include "ResultadoRegra.h"

#include <QStringList>

namespace pelk::documentos {

struct BlocoImposto {
    bool visivel;             // the block (and, on the transport sheet, Txt5ValNota and its caption)
    QStringList esvaziar;     // objectNames of the boxes to empty: all of them when hidden, none when shown
};

// Chk3Cancelar: a ticked range hides Frame10 and empties its six boxes; unticking shows it again
// with the boxes as they are.
BlocoImposto regraCancelamentoTalao(bool cancelada);
// The six boxes of the talão's tax block.
const QStringList &caixasImpostoTalao();

// The rate cap of Txt3Aliquota: an empty box, a text that is not a number and any rate up to 27
// pass; above 27: "Alíquota não pode ser maior que 27%", critical. The box is read-only, so the
// focus goes to the ICMS box the figure comes from (Txt3ICMSRetido), never kept in the rate box.
Resultado regraAliquotaTalao(const QString &aliquota);

// Txt3Inicio on leaving: format "0000000".
QString formatoNumeroTalao(const QString &texto);
// Validation of Txt3Final: the box is rewritten "0000000" (texto); with both numbers filled an
// initial number above the final one (or one that is not a number) gives "Valor não pode ser
// menor que o inicial", critical, Txt3Final emptied and the move refused.
Resultado regraNumeroFinalTalao(const QString &inicio, const QString &fim);

// Validar_CIF_FOB: the transport tax block (Frame18, Txt5ValNota and its caption Label1(67)) is
// shown when the CFOP's first digit is above 4, otherwise exactly when FOB is chosen; a hidden
// block has its five boxes emptied. No digit counts as 0.
BlocoImposto Validar_CIF_FOB(const QString &cfop, bool fob);
// The five boxes the freight rule empties.
const QStringList &caixasImpostoTransporte();

}  // namespace pelk::documentos
