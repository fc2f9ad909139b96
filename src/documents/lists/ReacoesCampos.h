#pragma once
// How a document sheet wires the widget-free field rules (src/documents/rules) to its widgets:
// key filters, reactions to entering and leaving a control, and the application of a rule's
// Resultado (warnings, the box's new text, the focus).
//
// Leaving. A leave rule runs when the user moves the focus out of the control (Tab, Shift+Tab,
// a click, a shortcut), after the focus has arrived at its new place, so the rule may show its
// warnings and put the focus back. Focus moves made by the program (a rule putting the focus
// back, the form starting a sheet on its first field) and the focus leaving for a message box,
// a menu or another window run no rule, so one refusal never sets off a chain of others.
//
// Focus. focar() puts the focus only where the user could put it: a visible, enabled control
// that takes the focus and is not a read-only box. A read-only box therefore never keeps or
// receives the focus from a rule.
#include "ResultadoRegra.h"

#include <QMap>
#include <QString>
#include <functional>

class QComboBox;
class QKeyEvent;
class QLineEdit;
class QWidget;

namespace pelk::formulario { class Dec0003; }

namespace pelk::documentos {

// Key filter: gets the typed character code (Backspace 8) and the box's text before the key,
// answers the code to let through or 0 to drop the key. Enter, Tab, Escape, Delete, the cursor
// keys, copy and cut never reach it. A paste (its shortcuts, or "Colar" of the edit menu) is
// taken as typed: each character of the clipboard's text goes through the filter in turn
// (pelk::colarComoDigitado), after `preparo` when one is given. A filtered box takes no drops,
// so nothing reaches it around the filter.
// The character code a key press types, as the key filters know it (Backspace, and the codes of
// paste, copy and cut); 0 for keys no filter looks at (cursor keys, Delete, Enter, Tab).
constexpr int TeclaCopiar = 3;
constexpr int TeclaColar = 22;
constexpr int TeclaRecortar = 24;
int codigoDaTecla(const QKeyEvent *e);

using FiltroTecla = std::function<qint16(qint16 tecla, const QString &textoAtual)>;
// What of the clipboard's text a paste offers the filter.
using PreparoColagem = std::function<QString(const QString &colado)>;
void filtrarTeclas(QLineEdit *caixa, FiltroTecla filtro, PreparoColagem preparo = {});
// A CNPJ/CPF box: its key filter; a pasted number gives its digits (a number copied in its
// display form brings the mask's dots, slash and hyphen, which are no typing).
void filtrarTeclasCNPJ(QLineEdit *caixa);

// Runs `reacao` when the control gets the focus (not when it comes back from a message box,
// a menu or another window).
void aoEntrar(QWidget *controle, std::function<void()> reacao);
// Runs `reacao` when the user has left the control (see above).
void aoSair(QWidget *controle, std::function<void()> reacao);

// A control of the form by its objectName; nullptr when no sheet made it.
QWidget *controle(formulario::Dec0003 &f, const QString &nome);
QLineEdit *caixa(formulario::Dec0003 &f, const QString &nome);
// Puts the focus on the named control when the user could (see above); false when not.
bool focar(formulario::Dec0003 &f, const QString &nome);
// Applies a rule's outcome: writes `r.texto` into `caixa` (when both are given), shows the
// warnings, then moves the focus to `r.foco`.
void aplicar(formulario::Dec0003 &f, const Resultado &r, QLineEdit *caixa = nullptr);

// The amount and number boxes of a sheet (caixasNumericas() of the rules): key filter, typing
// limit (a loaded document's longer text is shown whole), right alignment of the amounts,
// read-only boxes locked out of the tab order.
void configurarCaixasNumericas(formulario::Dec0003 &f, int ficha);
// The texts of the sheet's amount boxes (caixasValor of the rules) by objectName, for its
// validator.
QMap<QString, QString> valoresDaFicha(formulario::Dec0003 &f, int ficha);

// A document date box: mask "##/##/####" with "_" in the places not typed; an empty one takes
// the typing from its first place (pelk::digitarDoInicio).
QLineEdit *novaCaixaData(const QString &nome, QWidget *pai);
// Its text as shown ("__/__/____" when nothing was typed), as the rules read it.
QString textoData(const QLineEdit *caixa);
// A box of the sheets by its objectName as the rules read it: a date box (the one with a mask)
// through textoData, any other as typed; "" when no sheet made it.
QString textoCampo(formulario::Dec0003 &f, const QString &nome);

// A read-only box that shows what the sheet computes or looks up (descriptions, figures): grey,
// out of the tab order, never focused.
void tornarSomenteLeitura(QLineEdit *caixa);

// A CFOP's description, shown from its beginning (a long one is in the tooltip whole).
void mostrarDescricao(QLineEdit *caixa, const QString &descricao);

// Chooses the entry of a UF box by its code ("QX"); an empty or unknown code leaves it without
// a choice.
void escolherUF(QComboBox *uf, const QString &codigo);

}  // namespace pelk::documentos
