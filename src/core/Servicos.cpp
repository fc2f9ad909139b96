#include "Servicos.h"
#include "Erro.h"
#include "Mensagens.h"

#include <QHash>

namespace pelk::servicos {

namespace {
QHash<QString, Acao> &tabela()
{
    static QHash<QString, Acao> t;
    return t;
}
}  // namespace

void registrar(const QString &nome, Acao acao)
{
    if (!acao)
        PELK_RAISE(ErroRegistroDuplicado, QStringLiteral("pelk.servicos"),
                   QStringLiteral("Entrada sem ação: ") + nome);
    if (tabela().contains(nome))
        PELK_RAISE(ErroRegistroDuplicado, QStringLiteral("pelk.servicos"),
                   QStringLiteral("Entrada registrada duas vezes: ") + nome);
    tabela().insert(nome, std::move(acao));
}

bool disponivel(const QString &nome) { return tabela().contains(nome); }

bool executar(const QString &nome, QWidget *pai)
{
    const auto it = tabela().constFind(nome);
    if (it == tabela().constEnd()) {
        qWarning("Entrada não registrada: %s", qPrintable(nome));
        MsgBox(textoIndisponivel(), Botoes::Ok, Icone::Exclamacao, QStringLiteral("Aviso do Sistema"));
        return false;
    }
    const Acao acao = *it;   // the action may register or remove entries itself
    acao(pai);
    return true;
}

void remover(const QString &nome) { tabela().remove(nome); }

void limpar() { tabela().clear(); }

QString textoIndisponivel()
{
    return QStringLiteral("Esta função não está disponível nesta versão do programa.");
}

}  // namespace pelk::servicos
