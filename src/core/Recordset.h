#pragma once
// A static, read-only result set: every row of a query, read forward (or back) by the caller.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace pelk {

class Recordset {
public:
    // The kind of a column, from the type it was declared with.
    enum class Tipo { Texto, Inteiro, Duplo, Moeda, Data, Outro };

    bool aberto() const { return m_aberto; }
    bool eof() const;   // past the last row (or no rows)
    bool bof() const;   // before the first row (or no rows)
    void moveNext();
    void movePrevious();
    void moveFirst();
    void moveLast();
    int posicao() const { return m_pos; }

    int fieldCount() const;
    int indiceCampo(const QString &nome) const;   // -1 when absent (case-insensitive)
    Tipo tipoCampo(int i) const;
    // The declared width of a text column ("TEXT(200)" gives 200); -1 when not declared.
    int tamanhoDefinido(int i) const;

    // The value of a column in the current row. Raises an error when the set is closed,
    // there is no current row or the column does not exist.
    QVariant valor(int i) const;
    QVariant valor(const QString &nome) const;
    QVariant operator[](const QString &nome) const { return valor(nome); }
    bool nulo(const QString &nome) const { return valor(nome).isNull(); }
    // The value "joined to the empty text": Null gives "", numbers their invariant digits.
    QString texto(const QString &nome) const;
    QString texto(int i) const;

    void fechar();

    // Filled by the database layer.
    void definir(QStringList nomes, QStringList tiposDeclarados, QVector<QVariantList> linhas);

private:
    void exigirLinha() const;
    bool m_aberto = false;
    QStringList m_nomes;
    QStringList m_tipos;
    QVector<QVariantList> m_linhas;
    int m_pos = 0;
};

// Text of a value as "value & ''" gives it: Null "", whole numbers without decimals,
// other numbers with a point, dates and texts as stored.
QString textoDeValor(const QVariant &v);

}  // namespace pelk
