#include "Servicos.h"

#include <QHash>

namespace pelk::servicos {

namespace {
QHash<QString, Acao> &tabela()
{
    static QHash<QString, Acao> t;
    return t;
}
}  // namespace

void registrar(const QString &nome, Acao acao) { tabela().insert(nome, std::move(acao)); }

bool disponivel(const QString &nome) { return tabela().contains(nome); }

bool executar(const QString &nome, QWidget *pai)
{
    const auto it = tabela().constFind(nome);
    if (it == tabela().constEnd() || !*it)
        return false;
    (*it)(pai);
    return true;
}

void limpar() { tabela().clear(); }

}  // namespace pelk::servicos
