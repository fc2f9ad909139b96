/*
 * Keeps one process-wide context, reached through atual(), holding the chosen taxpayer, the open
 * declaration's period, type and state tag, and the regime. The setters defined here compare with
 * the stored values and emit alterado() only on a real change. limpar() always emits. chave() and
 * the header texts are rebuilt from these fields on each call.
 */
#include "Contexto.h"
#include "ModPelk.h"

namespace pelk {

Contexto &Contexto::atual()
{
    static Contexto c;
    return c;
}

void Contexto::definirContribuinte(qint64 ie, const QString &nome)
{
    // An unchanged taxpayer sends no signal, so listeners do not redraw needlessly.
    if (ie == m_ie && nome == m_nome)
        return;
    m_ie = ie;
    m_nome = nome;
    emit alterado();
}

void Contexto::limparContribuinte()
{
    if (m_ie == 0 && m_nome.isEmpty() && !m_periodo && !m_tipo)
        return;
    m_ie = 0;
    m_nome.clear();
    m_periodo.reset();
    m_tipo.reset();
    emit alterado();
}

void Contexto::definirDeclaracao(const Periodo &periodo, TipoDeclaracao tipo)
{
    if (m_periodo == periodo && m_tipo == tipo)
        return;
    m_periodo = periodo.valido() ? std::optional<Periodo>(periodo) : std::nullopt;
    m_tipo = tipo;
    emit alterado();
}

void Contexto::limparDeclaracao()
{
    if (!m_periodo && !m_tipo)
        return;
    m_periodo.reset();
    m_tipo.reset();
    emit alterado();
}

std::optional<ChaveDeclaracao> Contexto::chave() const
{
    // A key exists only with a positive IE and both a period and a type open.
    if (m_ie <= 0 || !m_periodo || !m_tipo)
        return std::nullopt;
    ChaveDeclaracao c;
    c.ie = m_ie;
    c.periodo = *m_periodo;
    c.tipo = *m_tipo;
    return c;
}

void Contexto::setTipoTag(const QString &t)
{
    if (t == m_tipoTag)
        return;
    m_tipoTag = t;
    emit alterado();
}

void Contexto::limpar()
{
    m_ie = 0;
    m_nome.clear();
    m_periodo.reset();
    m_tipo.reset();
    m_tipoTag.clear();
    emit alterado();
}

QString Contexto::contribuinte() const
{
    if (m_ie <= 0)
        return QString();
    // The IE is zero-padded to nine digits, so Mascara_Tudo applies its IE layout: 12345 becomes
    // "000012345".
    return ModPelk::Mascara_Tudo(QString::number(m_ie).rightJustified(9, QLatin1Char('0'))) + QLatin1Char('-')
           + m_nome;
}

QString Contexto::periodo() const
{
    return m_periodo ? m_periodo->exibido() : QString();
}

QString Contexto::tipo() const
{
    return m_tipo ? textoTipo(*m_tipo) : QString();
}

}  // namespace pelk

QString ModPelk::strRegime()
{
    const auto regime = pelk::Contexto::atual().regime();
    // Empty when no regime has been chosen.
    return regime ? pelk::codigo(*regime) : QString();
}
