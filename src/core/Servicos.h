#pragma once
// Where one subsystem offers an entry that another one opens (the main window opening the
// declaration list, the form opening the annexes…). A subsystem registers its entries when the
// program starts; an entry nobody registered is shown as unavailable (its button or menu entry
// greyed out), never faked.
//
// The seam is loud: registering a name twice raises pelk::Erro (two subsystems claiming one entry
// is a fault of the build), and running a name nobody registered tells the user the function is
// not available instead of doing nothing.
#include <QString>
#include <functional>

class QWidget;

namespace pelk::servicos {

using Acao = std::function<void(QWidget *pai)>;

// Raises pelk::Erro (ErroRegistroDuplicado) when the name is registered already, or the action is empty.
void registrar(const QString &nome, Acao acao);
bool disponivel(const QString &nome);
// Runs the entry. A name nobody registered shows textoIndisponivel() and answers false.
bool executar(const QString &nome, QWidget *pai = nullptr);
// Forgets one entry or every entry (tests).
void remover(const QString &nome);
void limpar();

// "Esta função não está disponível nesta versão do programa."
QString textoIndisponivel();

}  // namespace pelk::servicos
