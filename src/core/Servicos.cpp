/*
 * Keeps one process-wide table from each Entrada to the action that opens it. registrar adds to
 * the table and refuses an empty action or an entry already present. executar looks an entry up
 * and calls its action with the parent widget, or tells the user the function is unavailable.
 * disponivel, remover and limpar read or change the same table. nome gives each known entry a
 * fixed label, used only in log and error texts.
 */
#include "Servicos.h"
#include "Erro.h"
#include "Mensagens.h"

#include <map>

namespace pelk::servicos {

namespace {
// A function-local static is built on the first call from any of these functions, so entries
// registered at start-up never depend on the order in which other files' statics are initialised.
std::map<Entrada, Acao> &tabela()
{
    static std::map<Entrada, Acao> t;
    return t;
}
}  // namespace

// An enum value without a case here falls through the switch to a generic label with its number:
// value 99 gives "entrada 99".
QString nome(Entrada entrada)
{
    switch (entrada) {
    case nomes::ListaDeclaracoes:
        return QStringLiteral("Dec0004");
    case nomes::FormularioDeclaracao:
        return QStringLiteral("Dec0003");
    case nomes::Anexos:
        return QStringLiteral("Dec0015");
    case nomes::GeracaoArquivo:
        return QStringLiteral("DEC0010");
    case nomes::CopiaSeguranca:
        return QStringLiteral("CopiaSegurancaPelk");
    case nomes::ImportacaoSintegra:
        return QStringLiteral("dec0008");
    case nomes::ImportacaoDeclaracao:
        return QStringLiteral("dec0012");
    case nomes::ListagemCfop:
        return QStringLiteral("RptCFOP");
    case nomes::Compactacao:
        return QStringLiteral("Dec0080");
    case nomes::RestauracaoBanco:
        return QStringLiteral("Dec0081");
    case nomes::RestauracaoBancoDanificado:
        return QStringLiteral("Dec0081.Partida");
    case nomes::CopiaBanco:
        return QStringLiteral("Dec0082");
    case nomes::SelecaoContribuintes:
        return QStringLiteral("DEC0002");
    case nomes::Cascata:
        return QStringLiteral("MDIPELK.Arrange0");
    case nomes::LadoALado:
        return QStringLiteral("MDIPELK.Arrange1");
    case nomes::DesligarToolbar:
        return QStringLiteral("MDIPELK.Toolbar1.Desligar");
    case nomes::LigarToolbar:
        return QStringLiteral("MDIPELK.Toolbar1.Ligar");
    case nomes::LigarAbrir:
        return QStringLiteral("MDIPELK.Abrir.Ligar");
    case nomes::OcultarCabecalho:
        return QStringLiteral("MDIPELK.Picture1.Ocultar");
    case nomes::MostrarCabecalho:
        return QStringLiteral("MDIPELK.Picture1.Mostrar");
    }
    return QStringLiteral("entrada %1").arg(int(entrada));
}

void registrar(Entrada entrada, Acao acao)
{
    // Both checks raise the same error type and differ only in the message. The empty action is
    // tested first, so an empty action for an entry already present is reported as empty.
    if (!acao)
        PELK_RAISE(ErroRegistroDuplicado, QStringLiteral("pelk.servicos"),
                   QStringLiteral("Entrada sem ação: ") + nome(entrada));
    if (tabela().count(entrada))
        PELK_RAISE(ErroRegistroDuplicado, QStringLiteral("pelk.servicos"),
                   QStringLiteral("Entrada registrada duas vezes: ") + nome(entrada));
    tabela().emplace(entrada, std::move(acao));
}

bool disponivel(Entrada entrada) { return tabela().count(entrada) != 0; }

bool executar(Entrada entrada, QWidget *pai)
{
    const auto it = tabela().find(entrada);
    if (it == tabela().end()) {
        qWarning("Entrada não registrada: %s", qPrintable(nome(entrada)));
        MsgBox(textoIndisponivel(), Botoes::Ok, Icone::Exclamacao, QStringLiteral("Aviso do Sistema"));
        return false;
    }
    // Copying keeps the function alive while it runs: if the action removes its own entry, the
    // stored function that the iterator points to is destroyed.
    const Acao acao = it->second;   // the action may register or remove entries itself
    acao(pai);
    return true;
}

void remover(Entrada entrada) { tabela().erase(entrada); }

void limpar() { tabela().clear(); }

QString textoIndisponivel()
{
    return QStringLiteral("Esta função não está disponível nesta versão do programa.");
}

}  // namespace pelk::servicos
