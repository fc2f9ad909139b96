#include "Contexto.h"
#include "ModPelk.h"

namespace pelk {

Contexto &Contexto::atual()
{
    static Contexto c;
    return c;
}

void Contexto::setContribuinte(const QString &t)
{
    if (t == m_contribuinte) return;
    m_contribuinte = t;
    emit alterado();
}

void Contexto::setPeriodo(const QString &t)
{
    if (t == m_periodo) return;
    m_periodo = t;
    emit alterado();
}

void Contexto::setTipo(const QString &t)
{
    if (t == m_tipo) return;
    m_tipo = t;
    emit alterado();
}

void Contexto::setTipoTag(const QString &t)
{
    if (t == m_tipoTag) return;
    m_tipoTag = t;
    emit alterado();
}

void Contexto::limpar()
{
    m_contribuinte.clear();
    m_periodo.clear();
    m_tipo.clear();
    m_tipoTag.clear();
    emit alterado();
}

QString Contexto::ie() const
{
    return ModPelk::tiratudo(m_contribuinte.left(12), 0);
}

QString Contexto::periodoChave() const
{
    const QString p = m_periodo.trimmed();
    if (p.size() != 7 || p[2] != QLatin1Char('/'))
        return QString();
    const QString mes = p.left(2), ano = p.right(4);
    for (QChar c : mes + ano)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return QString();
    return ano + mes;
}

QString Contexto::tipoDeclaracao() const
{
    return m_tipo.left(1);
}

}  // namespace pelk
