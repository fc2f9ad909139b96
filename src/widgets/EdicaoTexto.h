#pragma once
// What every text box of the program offers the user beyond typing: the edit menu of a right
// click, in Portuguese, and a paste that reaches a box with a key filter the way typing does;
// and where the typing starts in a masked box.
//
// Edit menu. "Recortar", "Copiar", "Colar" and "Selecionar tudo" for any text box, built here so
// it reads the same whatever translations the platform has. "Colar" is the paste shortcut sent
// to the box, so a box that takes a paste its own way (through its key filter) takes the menu's
// the same way. A box that sets Qt::NoContextMenu keeps without one.
//
// Paste as typed. A box whose keys pass a filter takes a pasted text one character at a time,
// each offered to the filter with the box's text as it stands then, as if the user had typed the
// text: what the filter refuses is dropped, and the box's typing limit (LimiteDigitacao) holds
// back what does not fit.
#include <QString>
#include <functional>

class QLineEdit;
class QMenu;
class QWidget;

namespace pelk {

// Every text box of the application gets the edit menu. Call once, after the application object
// exists; later calls do nothing.
void instalarMenuEdicao();

// The edit menu of `caixa` (owned by `pai`), with its entries enabled as the box allows: cut and
// copy need a selection (and a box that shows its text), cut and paste a box that can be edited,
// paste a text on the clipboard, select all a text.
QMenu *menuEdicao(QLineEdit *caixa, QWidget *pai);

// Whether the box would take this character typed with its current text: the filter of the box.
using AceitaCaractere = std::function<bool(QChar caractere, const QString &textoAtual)>;
// Inserts `texto` at the cursor of `caixa` (in place of its selection) as if typed, through
// `aceita`. The whole paste is one step of the box's undo.
void colarComoDigitado(QLineEdit *caixa, const QString &texto, const AceitaCaractere &aceita);
// The character a box keeps of one typed with its text as it will stand: the same one, another
// (a box that turns what is typed to upper case), or QChar() where the box refuses it.
using CaractereDigitado = std::function<QChar(QChar caractere, const QString &textoAtual)>;
// Inserts `texto` as typed into a box whose filter may change what is typed, and before which a
// selected text gives way to the key: each character is judged against the box's text without
// its selection and with what was taken before it. The selection goes only when something is
// taken. One step of the box's undo; the typing limit holds back what does not fit.
void colarComoDigitadoNaCaixa(QLineEdit *caixa, const QString &texto, const CaractereDigitado &digitado);
// A box's key filter (the code of a typed key and the box's text; 0 where the key is refused) as
// the filter of a paste: only characters a key can type reach it, never a control code.
using FiltroCodigoTecla = std::function<qint16(qint16 codigo, const QString &textoAtual)>;
AceitaCaractere aceitaComoTecla(FiltroCodigoTecla filtro);

// A masked box in which nothing has been typed starts the typing at its first place: a click
// anywhere in it, and the program emptying it, put the cursor there (a click into a box that
// holds something puts it where the click was, as always).
void digitarDoInicio(QLineEdit *caixaMascarada);

}  // namespace pelk
