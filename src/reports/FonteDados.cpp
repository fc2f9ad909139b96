/*
 * Wraps one forward-only query that reads one row ahead. abrir runs the statement through
 * ModPelk::AbreCursor, records the lower-cased column names and prefetches the first row into
 * m_seguinte. Each avancar moves that row into m_atual and prefetches the next, so abrir must come
 * before avancar. Through campoSeguinte the engine can compare the current row with the following
 * one. Columns are found by name with blanks and letter case ignored.
 */
#include "FonteDados.h"

#include "ModPelk.h"
#include "Recordset.h"

#include <QSqlError>
#include <QSqlRecord>

namespace pelk::relatorios {

void FonteDados::definirConsulta(const QString &sql, const QVariantList &valores)
{
    // Closing first drops any open cursor and the old names and rows, so the new statement never
    // reads old results.
    fechar();
    m_sql = sql;
    m_valores = valores;
}

int FonteDados::indice(const QString &nome) const
{
    return m_nomes.indexOf(nome.trimmed().toLower());
}

QVariant FonteDados::campo(const QString &nome) const
{
    const int i = indice(nome);
    return m_temAtual && i >= 0 ? m_atual.value(i) : QVariant();
}

QString FonteDados::texto(const QString &nome) const
{
    return textoDeValor(campo(nome));
}

QVariant FonteDados::campoSeguinte(const QString &nome) const
{
    const int i = indice(nome);
    return m_temSeguinte && i >= 0 ? m_seguinte.value(i) : QVariant();
}

bool FonteDados::abrir(QString *erro)
{
    fechar();
    if (!ModPelk::AbreCursor(m_q, m_sql, m_valores, erro))
        return false;
    const QSqlRecord r = m_q.record();
    for (int i = 0; i < r.count(); ++i)
        m_nomes << r.fieldName(i).toLower();
    // One row ahead: the engine closes a group on the row whose successor starts another.
    QString falha;
    // A query without rows is no error: buscar leaves falha empty, and the source opens with
    // nothing to read.
    buscar(m_seguinte, &falha);
    if (falha.isEmpty())
        return true;
    if (erro)
        *erro = falha;
    fechar();
    return false;
}

bool FonteDados::buscar(QVariantList &linha, QString *erro)
{
    linha.clear();
    if (!m_q.next()) {
        m_temSeguinte = false;
        // next() is false both at the end and on failure. Only a real error fills the message, and
        // the database's own text is preferred over Qt's.
        if (m_q.lastError().isValid() && erro)
            *erro = m_q.lastError().databaseText().isEmpty() ? m_q.lastError().text()
                                                             : m_q.lastError().databaseText();
        return false;
    }
    for (int i = 0; i < m_nomes.size(); ++i)
        linha << m_q.value(i);
    m_temSeguinte = true;
    return true;
}

bool FonteDados::avancar(QString *erro)
{
    if (!m_temSeguinte) {
        m_temAtual = false;
        m_atual.clear();
        return false;
    }
    m_atual = m_seguinte;
    m_temAtual = true;
    // A failure while prefetching only ends the data here: the following avancar returns false.
    buscar(m_seguinte, erro);
    return true;
}

void FonteDados::fechar()
{
    m_q = QSqlQuery();
    m_nomes.clear();
    m_atual.clear();
    m_seguinte.clear();
    m_temAtual = m_temSeguinte = false;
}

}  // namespace pelk::relatorios
