/*
 * Implements the shared record layer. Condicao gathers key parts in order; it renders them either
 * as literal SQL through sql() or as "?" markers through sqlMarcado(), with valores() holding the
 * bound values in the same order. Comando gathers typed columns and pours them into ModPelk's
 * shared column buffer just before it prepares the insert or update, so nothing may touch that
 * buffer between encher() and the Prepara call. The free functions run the queries and turn stored
 * QVariants into properties, raising ErroComponente on Null or on values that cannot convert.
 */
#include "Registro.h"
#include "Dialeto.h"
#include "Erro.h"
#include "Mensagens.h"

#include <cmath>
#include <limits>

namespace pelk::registro {

namespace {

// Marked [[noreturn]]: code after a failed check never runs, so the conversion functions need no
// value after their falhar calls.
[[noreturn]] void falhar(const QString &descricao)
{
    PELK_RAISE(ErroComponente, QStringLiteral("PELK.Registro"), descricao);
}

// A name given already bracketed is kept, so "IE" and "[IE]" both give "[IE]".
QString colchetes(const QString &coluna)
{
    return coluna.startsWith(QLatin1Char('[')) ? coluna : QLatin1Char('[') + coluna + QLatin1Char(']');
}

}  // namespace

// The untrimmed value is checked first and the trimmed one is then used. "0012" becomes an Igual
// part that writes "0012" in sql() and binds 12. "1.5" or "+5" become Escrita parts: written into
// the text, with no bound value.
Condicao &Condicao::numero(const QString &coluna, const QString &valor)
{
    if (!ModPelk::NumeroSimples(valor))
        falhar(QStringLiteral("Valor numérico inválido em ") + coluna);
    const QString t = valor.trimmed();
    // Whole numbers are bound as the engine reads their literal; any other form (a fraction, an
    // exponent) stays written, as the engine would read it.
    bool inteiro = false;
    const qint64 n = t.toLongLong(&inteiro);
    // A leading '+' would still parse, but it is kept as written text, so the value list only
    // receives values that sql() writes as given.
    if (inteiro && !t.startsWith(QLatin1Char('+'))) {
        m_partes.append({coluna, Forma::Igual, t, n, QString(), true});
        m_valores << QVariant(n);
    } else {
        m_partes.append({coluna, Forma::Escrita, colchetes(coluna) + QStringLiteral(" = ") + t, 0, QString(), false});
    }
    return *this;
}

// The written text is left null, so sql() writes QString::number of the value.
Condicao &Condicao::numero(const QString &coluna, qint64 valor)
{
    m_partes.append({coluna, Forma::Igual, QString(), valor, QString(), true});
    m_valores << QVariant(valor);
    return *this;
}

namespace {

// A text as its quoted literal reads: never Null.
QVariant textoVinculado(const QString &valor)
{
    // A null QString is bound as "" so the bound test matches what the quoted literal '' matches,
    // not Null.
    return valor.isNull() ? QVariant(QString(QLatin1String(""))) : QVariant(valor);
}

}  // namespace

// Each of texto, data and valorNumerico appends exactly one value, keeping valores() aligned with
// the "?" markers of sqlMarcado().
Condicao &Condicao::texto(const QString &coluna, const QString &valor)
{
    m_partes.append({coluna, Forma::Igual, QString(), 0, valor, false});
    m_valores << textoVinculado(valor);
    return *this;
}

Condicao &Condicao::data(const QString &coluna, const QString &ddmmyyyy)
{
    m_partes.append({coluna, Forma::Data, QString(), 0, ddmmyyyy, false});
    m_valores << textoVinculado(ddmmyyyy);
    return *this;
}

Condicao &Condicao::valorNumerico(const QString &coluna, const QString &texto)
{
    m_partes.append({coluna, Forma::Valor, QString(), 0, texto, false});
    m_valores << textoVinculado(texto);
    return *this;
}

// Adds no bound value. A "?" of its own would shift the marker positions, so sqlMarcado() is
// switched off and existeLinha falls back to a full select.
Condicao &Condicao::expressao(const QString &sql)
{
    m_partes.append({QString(), Forma::Escrita, sql, 0, QString(), false});
    if (sql.contains(QLatin1Char('?')))
        m_marcado = false;
    return *this;
}

QString Condicao::sql() const
{
    QString r;
    for (const Parte &p : m_partes) {
        if (!r.isEmpty())
            r += QStringLiteral(" And ");
        if (p.forma == Forma::Escrita) {
            r += p.escrito;
            continue;
        }
        // A number keeps the caller's text when given one (so "0012" stays "0012"), otherwise its
        // digits. Texts and dates are quoted through SqlTexto.
        const QString valor = p.ehNumero ? (p.escrito.isNull() ? QString::number(p.numero) : p.escrito)
                                         : ModPelk::SqlTexto(p.texto);
        switch (p.forma) {
        case Forma::Igual: r += colchetes(p.coluna) + QStringLiteral(" = ") + valor; break;
        case Forma::Data: r += colchetes(p.coluna) + QStringLiteral(" = CDate(") + valor + QLatin1Char(')'); break;
        case Forma::Valor:
            r += QStringLiteral("Val(") + colchetes(p.coluna) + QStringLiteral(") = Val(") + valor + QLatin1Char(')');
            break;
        case Forma::Escrita: break;
        }
    }
    return r;
}

// Values are ignored, except the written text of Escrita parts. Two keys that differ only in bound
// values therefore yield the same sqlMarcado() and can share one cached statement.
bool Condicao::mesmaForma(const Condicao &outra) const
{
    if (m_marcado != outra.m_marcado || m_partes.size() != outra.m_partes.size())
        return false;
    for (int i = 0; i < m_partes.size(); ++i) {
        const Parte &a = m_partes.at(i), &b = outra.m_partes.at(i);
        if (a.forma != b.forma || a.coluna != b.coluna || (a.forma == Forma::Escrita && a.escrito != b.escrito))
            return false;
    }
    return true;
}

QString Condicao::sqlMarcado() const
{
    if (!m_marcado)
        return QString();
    QString r;
    r.reserve(24 * m_partes.size());
    for (const Parte &p : m_partes) {
        if (!r.isEmpty())
            r += QLatin1String(" And ");
        switch (p.forma) {
        case Forma::Escrita: r += p.escrito; break;
        case Forma::Igual: r += colchetes(p.coluna) + QLatin1String(" = ?"); break;
        case Forma::Data: r += colchetes(p.coluna) + QLatin1String(" = CDate(?)"); break;
        case Forma::Valor: r += QLatin1String("Val(") + colchetes(p.coluna) + QLatin1String(") = Val(?)"); break;
        }
    }
    return r;
}

Comando &Comando::coluna(const QString &nome, const QString &valor, qint16 codigo)
{
    return coluna(nome, QString(valor), codigo);
}

// The first column reserves 32 slots, so a typical row does not reallocate while columns are
// added.
Comando::Coluna &Comando::acrescentar(const QString &nome)
{
    if (m_colunas.empty())
        m_colunas.reserve(32);
    Coluna &c = m_colunas.emplace_back();
    c.nome = nome;
    return c;
}

Comando &Comando::coluna(const QString &nome, QString &&valor, qint16 codigo)
{
    Coluna &c = acrescentar(nome);
    c.valor = std::move(valor);
    c.codigo = codigo;
    return *this;
}

Comando &Comando::coluna(const QString &nome, qint64 valor)
{
    Coluna &c = acrescentar(nome);
    c.tipo = Coluna::Tipo::Inteiro;
    c.inteiro = valor;
    return *this;
}

// The limit is checked when the column is added, so an oversized amount raises before anything
// enters the shared buffer.
Comando &Comando::coluna(const QString &nome, const Moeda &valor)
{
    // Beyond the limit the stored amount would not read back as written: never store it.
    if (!valor.dentroDoLimite())
        falhar(textoValorAcimaDoLimite(valor.padrao()));
    Coluna &c = acrescentar(nome);
    c.tipo = Coluna::Tipo::Valor;
    c.moeda = valor;
    return *this;
}

// Each CriaColuna call gets the running count and returns the next one. The final count goes to
// the shared ModPelk::intQtdColunas.
void Comando::encher() const
{
    qint16 n = 0;
    for (const Coluna &c : m_colunas) {
        switch (c.tipo) {
        case Coluna::Tipo::Texto: n = ModPelk::CriaColuna(c.nome, c.valor, n, c.codigo); break;
        case Coluna::Tipo::Inteiro: n = ModPelk::CriaColunaNumero(c.nome, c.inteiro, n); break;
        case Coluna::Tipo::Valor: n = ModPelk::CriaColunaNumero(c.nome, c.moeda, n); break;
        }
    }
    ModPelk::intQtdColunas = n;
}

bool Comando::inserir(const QString &tabela)
{
    encher();
    return ModPelk::ExecutarQuery(ModPelk::PreparaInsert(tabela));
}

bool Comando::atualizar(const QString &tabela, const Condicao &condicao)
{
    encher();
    return ModPelk::ExecutarQuery(ModPelk::PreparaUpdate(tabela, condicao.sql()));
}

// Uses the literal sql() text. The caller owns rs and closes it. True only when the result is not
// at eof.
bool buscarLinha(const QString &tabela, const Condicao &condicao, Recordset &rs)
{
    ModPelk::AbreTabela(QStringLiteral("SELECT * FROM ") + tabela + QStringLiteral(" WHERE ") + condicao.sql(), rs);
    if (!rs.aberto())
        falhar(QStringLiteral("Operação não permitida quando o objeto está fechado."));
    return !rs.eof();
}

// Up to 8 table-and-shape pairs are kept in static slots, filled round-robin. A ninth distinct
// shape overwrites slot 0, then slot 1, and so on. A lookup takes the last matching slot.
bool existeLinha(const QString &tabela, const Condicao &condicao)
{
    // The text of the test for this shape of key, made once: a batch asks with the same shape at
    // every row.
    struct Forma {
        QString tabela;
        Condicao condicao;
        QString sql;
    };
    static Forma formas[8];
    static int proxima = 0;
    const Forma *achada = nullptr;
    for (const Forma &f : formas)
        if (!f.sql.isEmpty() && f.tabela == tabela && f.condicao.mesmaForma(condicao))
            achada = &f;
    if (!achada) {
        const QString marcado = condicao.sqlMarcado();
        // The shape cannot be marked, so the row is fetched with literal values instead of being
        // cached.
        if (marcado.isEmpty()) {
            Recordset rs;
            return buscarLinha(tabela, condicao, rs);
        }
        Forma &f = formas[proxima];
        proxima = (proxima + 1) % 8;
        f.tabela = tabela;
        f.condicao = condicao;
        f.sql = QStringLiteral("SELECT 1 FROM ") + tabela + QStringLiteral(" WHERE ") + marcado
                + QStringLiteral(" LIMIT 1");
        achada = &f;
    }
    const QString sql = achada->sql;
    bool existe = false;
    QString erro;
    // On failure the driver's message is shown first, then the same error buscarLinha raises on a
    // closed recordset.
    if (!ModPelk::ExisteLinha(sql, condicao.valores(), existe, &erro)) {
        MsgBox(erro);
        falhar(QStringLiteral("Operação não permitida quando o objeto está fechado."));
    }
    return existe;
}

bool excluir(const QString &tabela, const Condicao &condicao)
{
    return ModPelk::ExecutarQuery(QStringLiteral("Delete from ") + tabela + QStringLiteral(" Where ") + condicao.sql());
}

// Integer types pass through. Doubles round with nearbyint, which under the default rounding mode
// sends halves to even (2.5 gives 2, 3.5 gives 4). Text is trimmed and must be a plain number, so
// "00123" gives 123.
qint64 inteiro(const QVariant &v)
{
    if (v.isNull())
        falhar(QStringLiteral("Uso inválido de Nulo"));
    bool ok = false;
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return v.toLongLong();
    case QMetaType::Double: {
        const double d = std::nearbyint(v.toDouble());
        return qint64(d);
    }
    default: {
        const QString t = v.toString().trimmed();
        if (!ModPelk::NumeroSimples(t))
            falhar(QStringLiteral("Tipo incompatível"));
        const double d = t.toDouble(&ok);
        if (!ok)
            falhar(QStringLiteral("Tipo incompatível"));
        return qint64(std::nearbyint(d));
    }
    }
}

// Widened first, then range-checked: 3000000000 raises "Estouro" rather than wrapping.
qint32 inteiro32(const QVariant &v)
{
    const qint64 n = inteiro(v);
    if (n < std::numeric_limits<qint32>::min() || n > std::numeric_limits<qint32>::max())
        falhar(QStringLiteral("Estouro"));
    return qint32(n);
}

// For example, 40000 is beyond the qint16 range and raises "Estouro".
qint16 inteiro16(const QVariant &v)
{
    const qint64 n = inteiro(v);
    if (n < std::numeric_limits<qint16>::min() || n > std::numeric_limits<qint16>::max())
        falhar(QStringLiteral("Estouro"));
    return qint16(n);
}

// Any type QVariant cannot turn into a double raises "Tipo incompatível", including non-numeric
// text.
double duplo(const QVariant &v)
{
    if (v.isNull())
        falhar(QStringLiteral("Uso inválido de Nulo"));
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok)
        falhar(QStringLiteral("Tipo incompatível"));
    return d;
}

QString textoExigido(const QVariant &v)
{
    if (v.isNull())
        falhar(QStringLiteral("Uso inválido de Nulo"));
    return textoDeValor(v);
}

QString textoOuVazio(const QVariant &v)
{
    return textoDeValor(v);
}

QString dataOuVazia(const QVariant &v)
{
    return v.isNull() ? QString() : dialeto::dataExibida(v.toString());
}

Moeda moedaOuZero(const QVariant &v)
{
    return Moeda::deVariant(v);
}

// Compares the numeric value, so "1", "1.0" and 1 are all true.
bool indicadorSim(const QVariant &v)
{
    if (v.isNull())
        return false;
    return ModPelk::Val(textoDeValor(v)) == 1.0;
}

// Numeric types are compared directly. Text must be a plain number, so "x" raises while "2" gives
// false.
bool indicadorNumerico(const QVariant &v)
{
    if (v.isNull())
        return false;
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return v.toDouble() == 1.0;
    default:
        break;
    }
    const QString t = v.toString().trimmed();
    if (!ModPelk::NumeroSimples(t))
        falhar(QStringLiteral("Tipo incompatível"));
    return ModPelk::Val(t) == 1.0;
}

QString numero(qint64 v)
{
    return QString::number(v);
}

QString numero(double v)
{
    return ModPelk::Str(v).trimmed();
}

QString numero(const Moeda &m)
{
    // Beyond the limit the stored amount would not read back as written: never store it.
    if (!m.dentroDoLimite())
        falhar(textoValorAcimaDoLimite(m.padrao()));
    return m.sql();
}

// The limit is the qint64 maximum divided by 10000 (four decimals), so 922337203685477.58 fits but
// 922337203685478 raises. NaN and infinities fail isfinite and raise as well.
Moeda moeda(double v)
{
    // Beyond this the four-decimal fixed point would overflow.
    constexpr double Limite = 922337203685477.0;
    if (!std::isfinite(v) || std::fabs(v) > Limite)
        falhar(QStringLiteral("Estouro"));
    return Moeda::deDouble(v);
}

// Converts to money, rounds, and tests for zero, so any value beyond the money range raises here
// instead of returning.
bool zeroNoCentavo(double v)
{
    return moeda(v).arredondada().zero();
}

}  // namespace pelk::registro
