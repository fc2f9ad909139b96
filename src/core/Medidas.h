#pragma once
// Sizes of controls from the font they show, never from fixed pixels: a form laid out with these
// keeps its texts whole with any font and screen, and grows with its window through its layouts.
#include <QFontMetrics>
#include <QWidget>

namespace pelk {

// The width a box needs to show `caracteres` digits (the widest digit) in its own font, frame and
// margins included.
inline int larguraParaDigitos(const QWidget *caixa, int caracteres)
{
    const QFontMetrics fm(caixa->font());
    return fm.horizontalAdvance(QLatin1Char('0')) * caracteres + fm.averageCharWidth() + 12;
}

// The same for a sample text (a mask such as "99.999.999/9999-99", an amount such as
// "99.999.999.999,99").
inline int larguraParaTexto(const QWidget *caixa, const QString &amostra)
{
    const QFontMetrics fm(caixa->font());
    return fm.horizontalAdvance(amostra) + fm.averageCharWidth() + 12;
}

}  // namespace pelk
