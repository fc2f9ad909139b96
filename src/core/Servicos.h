#pragma once
// Where one subsystem offers an entry that another one opens (the main window opening the
// declaration list, the form opening the annexes…). A subsystem registers its entries when the
// program starts; an entry nobody registered is shown as unavailable, never faked.
#include <QString>
#include <functional>

class QWidget;

namespace pelk::servicos {

using Acao = std::function<void(QWidget *pai)>;

void registrar(const QString &nome, Acao acao);
bool disponivel(const QString &nome);
// Runs the entry; false (and nothing happens) when it is not registered.
bool executar(const QString &nome, QWidget *pai = nullptr);
// Forgets every entry (tests).
void limpar();

}  // namespace pelk::servicos
