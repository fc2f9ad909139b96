/*
 * Keeps a whole query result in memory as column names, declared types and rows, with a cursor
 * index m_pos that may run from -1 (bof) to the row count (eof). The database layer fills it
 * through definir, which opens it at the first row. Reads and moves on a closed set, or away from
 * a row, raise numbered errors through PELK_RAISE.
 */
#include "Recordset.h"
#include "Erro.h"

#include <QRegularExpression>
#include <cmath>

namespace pelk {

namespace {
const quint32 ErroAdoFechado = 3704;
const quint32 ErroAdoSemRegistro = 3021;
const quint32 ErroAdoItem = 3265;
}  // namespace

bool Recordset::eof() const { return !m_aberto || m_linhas.isEmpty() || m_pos >= m_linhas.size(); }
bool Recordset::bof() const { return !m_aberto || m_linhas.isEmpty() || m_pos < 0; }

// Moving past the last row is allowed once and leaves eof true. A second move raises an error.
void Recordset::moveNext()
{
    if (!m_aberto)
        PELK_RAISE(ErroAdoFechado, QStringLiteral("Recordset"),
                   QStringLiteral("Operação não permitida quando o objeto está fechado."));
    if (eof())
        PELK_RAISE(ErroAdoSemRegistro, QStringLiteral("Recordset"),
                   QStringLiteral("BOF ou EOF é verdadeiro, ou o registro atual foi excluído."));
    ++m_pos;
}

// From row 0 this leaves m_pos at -1, which makes bof true. From eof it returns to the last row.
void Recordset::movePrevious()
{
    if (!m_aberto)
        PELK_RAISE(ErroAdoFechado, QStringLiteral("Recordset"),
                   QStringLiteral("Operação não permitida quando o objeto está fechado."));
    if (bof())
        PELK_RAISE(ErroAdoSemRegistro, QStringLiteral("Recordset"),
                   QStringLiteral("BOF ou EOF é verdadeiro, ou o registro atual foi excluído."));
    --m_pos;
}

// Neither moveFirst nor moveLast checks whether the set is open. On an empty set both leave m_pos
// at 0, where eof and bof are still true.
void Recordset::moveFirst() { m_pos = 0; }
void Recordset::moveLast() { m_pos = m_linhas.isEmpty() ? 0 : int(m_linhas.size()) - 1; }
int Recordset::fieldCount() const { return m_nomes.size(); }

// A bracketed name such as "[Valor]" matches the column "valor". If two columns share a name, the
// first one wins.
int Recordset::indiceCampo(const QString &nome) const
{
    QString n = nome;
    if (n.startsWith(QLatin1Char('[')) && n.endsWith(QLatin1Char(']')))
        n = n.mid(1, n.size() - 2);
    for (int i = 0; i < m_nomes.size(); ++i)
        if (m_nomes[i].compare(n, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}


Recordset::Tipo Recordset::tipoCampo(int i) const
{
    // An index out of range reads an empty type and gives Outro. The text types match by prefix,
    // so "TEXT(200)" is Texto. The other types must match the whole declared text.
    const QString t = m_tipos.value(i).trimmed().toUpper();
    if (t.startsWith(QLatin1String("TEXT")) || t.startsWith(QLatin1String("VARCHAR"))
        || t.startsWith(QLatin1String("CHAR")))
        return Tipo::Texto;
    if (t == QLatin1String("INTEGER") || t == QLatin1String("INT") || t == QLatin1String("SMALLINT")
        || t == QLatin1String("LONG"))
        return Tipo::Inteiro;
    if (t == QLatin1String("DOUBLE") || t == QLatin1String("REAL") || t == QLatin1String("FLOAT")
        || t.startsWith(QLatin1String("NUMERIC")) || t.startsWith(QLatin1String("DECIMAL")))
        return Tipo::Duplo;
    if (t == QLatin1String("CURRENCY") || t == QLatin1String("MONEY"))
        return Tipo::Moeda;
    if (t == QLatin1String("DATE") || t == QLatin1String("DATETIME"))
        return Tipo::Data;
    return Tipo::Outro;
}

int Recordset::tamanhoDefinido(int i) const
{
    // Only a single width in parentheses matches: "VARCHAR(50)" gives 50, while "NUMERIC(15,2)"
    // gives -1.
    static const QRegularExpression re(QStringLiteral("^\\s*\\w+\\s*\\(\\s*(\\d+)\\s*\\)"));
    const auto m = re.match(m_tipos.value(i));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

void Recordset::exigirLinha() const
{
    if (!m_aberto)
        PELK_RAISE(ErroAdoFechado, QStringLiteral("Recordset"),
                   QStringLiteral("Operação não permitida quando o objeto está fechado."));
    // Both bounds are checked, because movePrevious can leave the cursor at -1 and moveNext can
    // leave it at the row count.
    if (eof() || bof())
        PELK_RAISE(ErroAdoSemRegistro, QStringLiteral("Recordset"),
                   QStringLiteral("BOF ou EOF é verdadeiro, ou o registro atual foi excluído."));
}

QVariant Recordset::valor(int i) const
{
    exigirLinha();
    if (i < 0 || i >= m_nomes.size())
        PELK_RAISE(ErroAdoItem, QStringLiteral("Recordset"),
                   QStringLiteral("O item não pode ser encontrado na coleção correspondente ao nome ou ao ordinal solicitado."));
    // A row shorter than the column list yields an invalid QVariant for the missing cells instead
    // of raising an error.
    return m_linhas[m_pos].value(i);
}

QVariant Recordset::valor(const QString &nome) const
{
    exigirLinha();
    const int i = indiceCampo(nome);
    if (i < 0)
        PELK_RAISE(ErroAdoItem, QStringLiteral("Recordset"),
                   QStringLiteral("O item não pode ser encontrado na coleção correspondente ao nome ou ao ordinal solicitado."));
    return m_linhas[m_pos].value(i);
}

QString Recordset::texto(const QString &nome) const { return textoDeValor(valor(nome)); }
QString Recordset::texto(int i) const { return textoDeValor(valor(i)); }

void Recordset::fechar()
{
    m_aberto = false;
    m_nomes.clear();
    m_tipos.clear();
    m_linhas.clear();
    m_pos = 0;
}

void Recordset::definir(QStringList nomes, QStringList tiposDeclarados, QVector<QVariantList> linhas)
{
    m_nomes = std::move(nomes);
    m_tipos = std::move(tiposDeclarados);
    m_linhas = std::move(linhas);
    m_pos = 0;
    m_aberto = true;
}

QString textoDeValor(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return QString();
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return QString::number(v.toLongLong());
    case QMetaType::Double: {
        const double d = v.toDouble();
        // Whole doubles below 10^15 print without decimals, so 3.0 gives "3". Other doubles use up
        // to fifteen significant digits, so 2.5 gives "2.5".
        if (std::floor(d) == d && std::fabs(d) < 1e15)
            return QString::number(qint64(d));
        return QString::number(d, 'g', 15);
    }
    default:
        return v.toString();
    }
}

}  // namespace pelk
