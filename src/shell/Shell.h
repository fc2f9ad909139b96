#pragma once
// The application shell as the rest of the program meets it: the entries it registers in
// pelk::servicos, the entries of other subsystems it opens, and the outside programs it starts.
//
// The entries are the values of servicos::Entrada (NomesServicos.h). Those the shell opens (the
// declaration list, the CFOP listing, the two imports and the three database utilities) get the
// main window's MDI area as `pai`. Before a database utility runs the connection is closed.
//
// Entries the shell registers (`pai` is not read):
//   SelecaoContribuintes       show the taxpayer selection (it empties the header when active)
//   Cascata                    cascade the visible child windows
//   LadoALado                  tile them one under the other
//   DesligarToolbar / LigarToolbar        switch the whole toolbar off / on
//   LigarAbrir                 switch the toolbar's "Abrir" button on
//   OcultarCabecalho / MostrarCabecalho   hide / show the header strip
// The header's texts themselves are pelk::Contexto's (core); the strip only shows them.
// The main window is also pelk::JanelaPrincipal (core) for the forms that open inside it.
// The main window's pictures for other windows: the child object "imlFiguras" of the
// top-level widget "MDIPELK" holds them in its property "ListImages" (a QVariantMap from
// key to QIcon).
#include "NomesServicos.h"

#include <QString>
#include <QStringList>

namespace pelk::shell {

namespace entradas = servicos::nomes;

// Fills pelk::servicos with the shell's own entries. Called once by main at start.
void registrar();

// The calculator to start: the Calculadora setting when it is set, otherwise the first
// desktop calculator found on PATH; "" when there is none.
QString localizarCalculadora();

}  // namespace pelk::shell
