#pragma once
// Whether what the user typed as an amount is beyond the largest amount the program stores
// exactly (Moeda::maximo()). The forms refuse such an amount with textoValorAcimaDoLimite()
// before anything is written, so it is never stored changed.
#include <QString>

namespace pelk {

// True for a text that is an amount in the Brazilian format ("1.234,56": "," before the
// decimals, "." between digit groups, wherever they stand) and lies beyond the limit, however
// many digits it has (Moeda's own reading stops at fourteen). False for an amount within the
// limit, an empty text and a text that is no amount (that one is refused for what it is).
bool textoAcimaDoLimite(const QString &texto);

}  // namespace pelk
