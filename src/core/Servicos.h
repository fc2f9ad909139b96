#pragma once
// Where one subsystem offers an entry that another one opens (the main window opening the
// declaration list, the form opening the annexes…). A subsystem registers its entries when the
// program starts; an entry nobody registered is shown as unavailable (its button or menu entry
// greyed out), never faked.
//
// The entries are the values of servicos::Entrada (NomesServicos.h). The seam is loud: registering
// an entry twice raises pelk::Erro (two subsystems claiming one entry is a fault of the build), and
// running an entry nobody registered tells the user the function is not available instead of
// doing nothing.
#include "NomesServicos.h"

#include <QString>
#include <functional>

class QWidget;

namespace pelk::servicos {

using Acao = std::function<void(QWidget *pai)>;

// Raises pelk::Erro (ErroRegistroDuplicado) when the entry is registered already, or the action is
// empty.
void registrar(Entrada entrada, Acao acao);
bool disponivel(Entrada entrada);
// Runs the entry. An entry nobody registered shows textoIndisponivel() and answers false.
bool executar(Entrada entrada, QWidget *pai = nullptr);
// Forgets one entry or every entry (tests).
void remover(Entrada entrada);
void limpar();

// "Esta função não está disponível nesta versão do programa."
QString textoIndisponivel();

}  // namespace pelk::servicos
