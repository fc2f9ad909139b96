/*
 * Builds Erro values and turns the exception being handled into a message box or a class error.
 * tratarErro and tratarErroSuporte call descreverComLinha, which rethrows the active exception to
 * read it: an Erro gives its description and raise line, a std::exception gives its what() text,
 * and anything else gives a fixed text. ProgramaEncerrado always escapes. converterEmErroDeClasse
 * rethrows the active exception as the component error. Each of these rethrows with a bare throw,
 * so they must be called inside a catch block.
 */
#include "Erro.h"
#include "Mensagens.h"

namespace pelk {

Erro::Erro(quint32 numero, QString origem, QString descricao, int linha)
    : m_numero(numero), m_origem(std::move(origem)), m_descricao(std::move(descricao)), m_linha(linha),
      m_utf8(m_descricao.toUtf8())
{
}

Erro Erro::componente(const QString &classe, const QString &membro, int linha)
{
    // Example: ("PELK_Item", "Buscar_Valor_Item") gives origin "PELK.PELK_Item.Buscar_Valor_Item"
    // and description "PELK_Item component failure".
    return Erro(ErroComponente, QStringLiteral("PELK.") + classe + QLatin1Char('.') + membro,
                classe + QStringLiteral(" component failure"), linha);
}

namespace {

// Description and line of the exception being handled.
void descreverAtual(QString &descricao, int &linha)
{
    try {
        throw;
    } catch (const Erro &e) {
        descricao = e.descricao();
        // An Erro raised without a line keeps 0, which leaves the caller's capture line in place.
        if (e.linha() > 0)
            linha = e.linha();
    } catch (const std::exception &e) {
        // Anything that is neither an Erro nor a std::exception leaves this function, for
        // descreverComLinha to sort out.
        descricao = QString::fromUtf8(e.what());
    }
}

}  // namespace

namespace {

// Description and line of the error being handled; ProgramaEncerrado passes through.
void descreverComLinha(QString &descricao, int &linha)
{
    try {
        descreverAtual(descricao, linha);
    } catch (const ProgramaEncerrado &) {
        throw;
    } catch (...) {
        descricao = QStringLiteral("Erro não previsto");
    }
}

}  // namespace

void tratarErro(const QString &objeto, const QString &procedimento, int linhaCaptura)
{
    QString descricao;
    // Starts with the trap's line; an Erro that recorded its raise line replaces it.
    int linha = linhaCaptura;
    descreverComLinha(descricao, linha);
    MsgBox(descricao + QStringLiteral("\r\nin PELK.") + objeto + QLatin1Char('.') + procedimento
               + QStringLiteral(" at line ") + QString::number(linha),
           Botoes::Ok, Icone::Nenhum);
}

void tratarErroSuporte(const QString &objeto, const QString &procedimento, int linhaCaptura)
{
    QString descricao;
    int linha = linhaCaptura;
    descreverComLinha(descricao, linha);
    MsgBox(QStringLiteral("Informe ao Suporte:") + descricao + QStringLiteral("\r\nno Projeto PELK.") + objeto
               + QLatin1Char('.') + procedimento + QStringLiteral(" na linha ") + QString::number(linha),
           Botoes::Ok, Icone::Nenhum);
}

void converterEmErroDeClasse(const QString &classe, const QString &membro)
{
    try {
        throw;
    } catch (const ProgramaEncerrado &) {
        throw;
    } catch (...) {
        throw Erro::componente(classe, membro);
    }
}

}  // namespace pelk
