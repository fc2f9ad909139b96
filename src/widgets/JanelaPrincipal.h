#pragma once
// What the forms need of the main window without including it: showing a form as one of its
// child windows and switching its toolbar. The shell installs the real window at start; without
// one (tests), forms open as top-level windows.
class QMdiArea;
class QWidget;

namespace pelk {

class JanelaPrincipal {
public:
    virtual ~JanelaPrincipal() = default;
    // Shows the form as a modeless child window of the main window.
    virtual void abrirFilha(QWidget *formulario) = 0;
    // MDIPELK.Toolbar1.Enabled.
    virtual void habilitarBarraFerramentas(bool habilitada) = 0;
    virtual QWidget *janela() = 0;
};

JanelaPrincipal *janelaPrincipal();
void definirJanelaPrincipal(JanelaPrincipal *janela);
// abrirFilha on the main window when there is one; otherwise shows the form on its own.
void abrirFormulario(QWidget *formulario);
// Where a child window opens: the area it was given, else the main window's (found by its name,
// for openers that do not know the area); nullptr when there is none.
QMdiArea *areaPrincipal(QWidget *pai);

}  // namespace pelk
