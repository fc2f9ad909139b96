#pragma once
// The amount rules every field and grid of the declaration form shares, free of widgets so that
// the sheets' logic runs (and is tested) without typing into controls.
//
// Amounts are read in the Brazilian format whatever the system locale: the comma is the decimal
// separator and the points before it are thousands separators, ignored wherever they stand
// ("1.234,56", "1234,56" and "1.2.3.4,56" are all 1234.56; "1234.56" is 123456).
#include "Moeda.h"

#include <QString>
#include <QVariant>
#include <optional>

namespace pelk::formulario {

// Key filter of every amount field and amount grid: a digit, ",", "." or Backspace (8) is kept;
// any other code gives 0, which drops the key (Enter, Escape, a minus sign, the copy and paste
// shortcuts 3 and 22). It looks at nothing but the code.
qint16 CampoValor(qint16 KeyAscii);

// The amount a field or a grid cell holds: nothing or a blank text gives 0, a number (or a
// Moeda) is taken as it is, a text is read in the Brazilian format. nullopt when the text is no
// amount (a lone comma, two commas, a point after the comma, letters).
std::optional<Moeda> lerValor(const QVariant &valor);

// The same for the callers that go on with 0: a text that is no amount shows the form's error
// box ("Informe ao Suporte:" … "no Projeto PELK.Dec0003.RetValor " … "na linha ") and gives 0.
// Savers never use it: they refuse what they cannot read instead of storing 0.
Moeda RetValor(const QVariant &valor);

// A number as a plain field shows it: "12", "12,5" (decimal comma, no thousands points, no
// trailing zeros).
QString textoSimples(const Moeda &valor);

}  // namespace pelk::formulario
