/*
 * Keeps the main window that definirJanelaPrincipal sets; abrirFormulario opens a form as its
 * child, or alone when none is set.
 */
#include "JanelaPrincipal.h"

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

}  // namespace pelk
