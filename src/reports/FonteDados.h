#pragma once
// The rows of a report: a SELECT text and its bound values, run on the program's shared
// connection when the report runs, read forward once. While a section is formatted the current
// row is readable by the program (its columns by name, letter case ignored; the end-of-data test).
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

namespace pelk::relatorios {

class FonteDados {
public:
    // Values go to the statement's "?" placeholders, never into its text.
    void definirConsulta(const QString &sql, const QVariantList &valores = {});
    const QString &sql() const { return m_sql; }
    const QVariantList &valores() const { return m_valores; }
    bool temConsulta() const { return !m_sql.trimmed().isEmpty(); }

    // No current row: before the run, after the last row, or a query without rows.
    bool eof() const { return !m_temAtual; }
    bool existeCampo(const QString &nome) const { return indice(nome) >= 0; }
    // The current row's value; Null when there is no row or no such column.
    QVariant campo(const QString &nome) const;
    // The same as text: Null gives "", numbers their invariant digits.
    QString texto(const QString &nome) const;

    // For the engine: runs the query (false with the engine's description when it cannot run),
    // steps to the next row, looks at the row after the current one.
    bool abrir(QString *erro);
    bool avancar(QString *erro);
    bool temSeguinte() const { return m_temSeguinte; }
    QVariant campoSeguinte(const QString &nome) const;
    void fechar();

private:
    int indice(const QString &nome) const;
    bool buscar(QVariantList &linha, QString *erro);

    QString m_sql;
    QVariantList m_valores;
    QSqlQuery m_q;
    QStringList m_nomes;   // lower case
    QVariantList m_atual, m_seguinte;
    bool m_temAtual = false;
    bool m_temSeguinte = false;
};

}  // namespace pelk::relatorios
