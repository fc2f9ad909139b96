#pragma once
// Sizes of the shell's controls come from the font they are drawn in: a larger desktop font or
// a wider typeface then widens a box, a column or a list instead of cutting off its text. No
// control of a form gets a width or a height as a number of pixels.
#include <QString>

class QAbstractItemView;
class QLineEdit;
class QWidget;

namespace pelk {
class ListView;

namespace shell {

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

}  // namespace shell
}  // namespace pelk
