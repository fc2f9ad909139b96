#pragma once
// Sizes of controls from the font they show, never from fixed pixels: a form laid out with these
// keeps its texts whole with any font and screen, and grows with its window through its layouts.
#include <QFontMetrics>
#include <QString>
#include <QWidget>

class QAbstractItemView;
class QLineEdit;

namespace pelk {

class ListView;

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


// The width a line edit needs to show `modelo` whole in its own font: the text, the edit's
// inner margins and the frame its style draws around it.
int larguraPara(const QLineEdit *caixa, const QString &modelo);
// A box that always holds text of one shape (an IE, a phone number, a period) is given
// exactly the width that text needs.
void larguraFixaPara(QLineEdit *caixa, const QString &modelo);

// The height of `linhas` lines of text in the widget's font.
int alturaLinhas(const QWidget *w, double linhas);
// The height a list needs to show its header and `linhas` rows, frame included.
int alturaLista(const QAbstractItemView *lista, int linhas);
// The width a list needs to show columns that take `colunas` side by side, with its frame
// and its scroll bar.
int larguraLista(const QAbstractItemView *lista, int colunas);

// `n` characters of a name or a description in the widget's font (capitals, as the forms
// store names): the room to give a column or a box that holds free text of that length.
int larguraCaracteres(const QWidget *w, int n);

// A column wide enough for `modelo` (and, in the first column, the row's icon).
void larguraColuna(ListView *lista, int coluna, const QString &modelo);

}  // namespace pelk
