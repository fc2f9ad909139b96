/*
 * Holds the main window the shell installs in a file-local pointer and sends each form there to
 * open as a child window; with none installed, the form opens as its own window. Also finds the
 * area a child window opens in: the given widget when it is an area, else the first area inside a
 * top-level window named MDIPELK.
 */
#include "JanelaPrincipal.h"

#include <QApplication>
#include <QMdiArea>
#include <QWidget>

namespace pelk {

namespace {
JanelaPrincipal *g_janela = nullptr;
}

JanelaPrincipal *janelaPrincipal() { return g_janela; }
void definirJanelaPrincipal(JanelaPrincipal *janela) { g_janela = janela; }

void abrirFormulario(QWidget *formulario)
{
    if (g_janela) {
        g_janela->abrirFilha(formulario);
        return;
    }
    formulario->show();
    formulario->activateWindow();
}

QMdiArea *areaPrincipal(QWidget *pai)
{
    if (auto *area = qobject_cast<QMdiArea *>(pai))
        return area;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("MDIPELK"))
            if (auto *area = w->findChild<QMdiArea *>())
                return area;
    return nullptr;
}

}  // namespace pelk
