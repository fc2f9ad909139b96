// The column/value buffer from which generated INSERT and UPDATE statements are built: CriaColuna
// fills its slots, PreparaInsert and PreparaUpdate make of them a command that holds its values.
#include "ModPelk.h"
#include "Dialeto.h"
#include "Mensagens.h"
#include "Moeda.h"

#include <QDate>

namespace ModPelk {

using pelk::MsgBox;

QString VetColuna[LimiteColunas + 1];
QString VetValor[LimiteColunas + 1];
qint16 intQtdColunas = 0;

namespace {

// Slots whose value cannot enter a statement as built (a bare value that is not a plain
// number, an unknown value code); a statement that reads one of them must fail.
bool g_valorInvalido[LimiteColunas + 1] = {};
// The buffer overflowed since its builder started (a 201st column).
bool g_estouro = false;

// Each slot's value as it is bound in place of its literal (the literal stays what the statement
// as written shows and what the duplicate-key box lists).
QVariant g_vinculo[LimiteColunas + 1];

}  // namespace

namespace {

// A plain number as the engine reads the same text in a statement: whole numbers as integers,
// the rest as doubles.
QVariant numeroVinculado(const QString &texto)
{
    // Read through const access only: a writable copy would be detached for every value.
    const QString t = texto.contains(QLatin1Char(' ')) ? QString(texto).remove(QLatin1Char(' ')) : texto;
    // Whole numbers of up to eighteen digits are read here; anything else by the library.
    bool inteiro = !t.isEmpty() && t.size() <= 19;
    qint64 v = 0;
    int i = 0;
    const bool neg = inteiro && (t[0] == QLatin1Char('-') || t[0] == QLatin1Char('+'));
    if (neg)
        i = 1;
    inteiro = inteiro && i < t.size() && t.size() - i <= 18;
    for (; inteiro && i < t.size(); ++i) {
        const QChar c = t[i];
        inteiro = c >= QLatin1Char('0') && c <= QLatin1Char('9');
        v = v * 10 + (c.unicode() - '0');
    }
    if (inteiro)
        return t[0] == QLatin1Char('-') ? -v : v;
    // A plain decimal of up to fifteen digits is its digits over a power of ten: one division, as
    // exact as the library's reading of the same text.
    static const double potencias[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    qint64 digitos = 0;
    int casas = -1, quantos = 0;
    bool simples = !t.isEmpty();
    for (int k = (t[0] == QLatin1Char('-') || t[0] == QLatin1Char('+')) ? 1 : 0; simples && k < t.size(); ++k) {
        const QChar c = t[k];
        if (c == QLatin1Char('.') && casas < 0) {
            casas = 0;
        } else if (c >= QLatin1Char('0') && c <= QLatin1Char('9') && quantos < 15) {
            digitos = digitos * 10 + (c.unicode() - '0');
            ++quantos;
            if (casas >= 0)
                ++casas;
        } else {
            simples = false;
        }
    }
    if (simples && quantos > 0 && casas >= 0) {
        const double d = double(digitos) / potencias[casas];
        return t[0] == QLatin1Char('-') ? -d : d;
    }
    return t.toDouble();
}

}  // namespace

namespace {

// The next slot for the column: false when the buffer is full (its box shown, the statement
// will fail).
bool ocupar(const QString &coluna, qint16 &contador)
{
    if (contador <= 0) {
        // A builder starts its own statement.
        g_estouro = false;
        contador = 0;
    }
    ++contador;
    if (contador > LimiteColunas) {
        // The statement cannot be built: it fails when run, and the program goes on.
        g_estouro = true;
        MsgBox(QStringLiteral("Erro de Sistema - limite de VetValor atingido"));
        return false;
    }
    // A batch fills the same slot with the same name at every row: it is kept as it is, without
    // counting another owner of the text.
    QString &nome = VetColuna[contador];
    if (nome.constData() != coluna.constData() || nome.size() != coluna.size())
        nome = coluna;
    return true;
}

}  // namespace

qint16 CriaColunaNumero(const QString &coluna, qint64 valor, qint16 &contador)
{
    if (!ocupar(coluna, contador))
        return contador;
    VetValor[contador] = QString::number(valor);
    g_vinculo[contador] = valor;
    g_valorInvalido[contador] = false;
    return contador;
}

qint16 CriaColunaNumero(const QString &coluna, const pelk::Moeda &valor, qint16 &contador)
{
    if (!ocupar(coluna, contador))
        return contador;
    QString literal = valor.sql();
    // Bound as the text would be read (numeroVinculado): a whole amount as an integer, another as
    // its digits over the power of ten of its decimals, when they are fifteen at most.
    const qint64 v = valor.dezMilesimos();
    QVariant vinculo;
    if (v % 10000 == 0) {
        vinculo = v / 10000;
    } else {
        static const double potencias[] = {1, 1e1, 1e2, 1e3, 1e4};
        quint64 digitos = v < 0 ? quint64(-(v + 1)) + 1 : quint64(v);
        int casas = 4;
        while (digitos % 10 == 0) {
            digitos /= 10;
            --casas;
        }
        int quantos = casas + 1;   // the decimals, and the whole part's digits ("0" is one)
        for (quint64 inteiro = digitos / quint64(potencias[casas]); inteiro >= 10; inteiro /= 10)
            ++quantos;
        if (quantos <= 15) {
            const double d = double(digitos) / potencias[casas];
            vinculo = v < 0 ? -d : d;
        } else {
            vinculo = numeroVinculado(literal);
        }
    }
    VetValor[contador] = std::move(literal);
    g_vinculo[contador] = std::move(vinculo);
    g_valorInvalido[contador] = false;
    return contador;
}

qint16 CriaColuna(const QString &coluna, const QString &valor, qint16 &contador, qint16 codigo)
{
    if (!ocupar(coluna, contador))
        return contador;
    bool invalido = false;
    QString literal;
    QVariant vinculo;
    // A date the statement's conversion would refuse makes it fail, as the engine would.
    const auto data = [&](const QString &ddmmaaaa) {
        literal = QStringLiteral("To_Date(") + SqlTexto(ddmmaaaa) + QStringLiteral(",'dd-mm-yyyy')");
        const QDate d = pelk::dialeto::lerToDate(ddmmaaaa, QStringLiteral("dd-mm-yyyy"));
        invalido = !d.isValid();
        vinculo = pelk::dialeto::dataArmazenada(d);
    };
    switch (codigo) {
    case 0:
    case 4:
    case 5:
        literal = valor;
        invalido = !NumeroSimples(valor);
        if (!invalido)
            vinculo = numeroVinculado(valor);
        break;
    case 1:
        literal = SqlTexto(valor);
        vinculo = valor.isNull() ? QString(QLatin1String("")) : valor;
        break;
    case 2:
        if (valor.isEmpty()) {
            literal = QStringLiteral("NULL");
            vinculo = QVariant(QMetaType::fromType<QString>());
        } else {
            data(valor.mid(6, 2) + QLatin1Char('-') + valor.mid(4, 2) + QLatin1Char('-') + valor.mid(0, 4));
        }
        break;
    case 3:
        if (valor.isEmpty() || Val(valor) == 0) {
            literal = QStringLiteral("NULL");
            vinculo = QVariant(QMetaType::fromType<QString>());
        } else {
            data(valor.mid(0, 2) + QLatin1Char('-') + valor.mid(2, 2) + QLatin1Char('-') + valor.mid(4, 4));
        }
        break;
    case 6:
        literal = Str(Val(valor));
        vinculo = numeroVinculado(literal);
        break;
    case 7: {
        literal = QStringLiteral("CDate(") + SqlTexto(valor) + QLatin1Char(')');
        const QDate d = pelk::dialeto::lerData(valor);
        invalido = !d.isValid();
        vinculo = pelk::dialeto::dataArmazenada(d);
        break;
    }
    default:
        MsgBox(QStringLiteral("CriaColuna - Tipo de conversão de dados inválido=") + QString::number(codigo));
        invalido = true;
        literal.clear();
        break;
    }
    VetValor[contador] = std::move(literal);
    g_vinculo[contador] = std::move(vinculo);
    g_valorInvalido[contador] = invalido;
    return contador;
}

namespace {

// The command of the buffer's slots 1 to intQtdColunas on the statement text `texto`: the values
// are copied out of the buffer now, so the command runs with them whatever fills the buffer next.
ComandoSql comandoDoBuffer(QString texto)
{
    const int n = qBound(0, int(intQtdColunas), LimiteColunas);
    ComandoSql c;
    c.texto = std::move(texto);
    c.valido = !g_estouro && intQtdColunas >= 1 && intQtdColunas <= LimiteColunas;
    c.valores.reserve(n);
    c.literais.reserve(n);
    for (int i = 1; i <= n; ++i) {
        c.valido = c.valido && !g_valorInvalido[i];
        c.valores << g_vinculo[i];
        c.literais << VetValor[i];
    }
    return c;
}

// The statement text of an insert by its table and columns: a batch writes a few shapes row after
// row, so each text is built once and only the values change.
const QString &textoInsercao(const QString &tabela, int n)
{
    struct Forma {
        QString tabela;
        QStringList colunas;
        QString texto;   // "Insert into T (a,b) Values (?,?)"
    };
    static Forma formas[8];
    static int proxima = 0;
    for (const Forma &f : formas) {
        bool mesma = f.tabela == tabela && f.colunas.size() == n && !f.texto.isNull();
        for (int i = 1; i <= n && mesma; ++i)
            mesma = f.colunas.at(i - 1) == VetColuna[i];
        if (mesma)
            return f.texto;
    }
    Forma &f = formas[proxima];
    proxima = (proxima + 1) % 8;
    QString colunas, marcas;
    f.colunas.clear();
    for (int i = 1; i <= n; ++i) {
        colunas += VetColuna[i];
        colunas += QLatin1Char(',');
        marcas += QLatin1String("?,");
        f.colunas << VetColuna[i];
    }
    colunas.chop(colunas.endsWith(QLatin1Char(',')) ? 1 : 0);
    marcas.chop(marcas.endsWith(QLatin1Char(',')) ? 1 : 0);
    f.tabela = tabela;
    f.texto = QStringLiteral("Insert into ") + tabela + QStringLiteral(" (") + colunas + QStringLiteral(") Values (")
              + marcas + QLatin1Char(')');
    return f.texto;
}

}  // namespace

QString ComandoSql::escrito() const
{
    QString r;
    r.reserve(texto.size() + 8 * literais.size());
    int k = 0;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('[')) {
            // A quoted text or a bracketed name goes as it is, a "?" in it included.
            const QChar fim = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            qsizetype j = texto.indexOf(fim, i + 1);
            if (j < 0)
                j = texto.size() - 1;
            r += QStringView(texto).mid(i, j - i + 1);
            i = j;
        } else if (c == QLatin1Char('?') && k < literais.size()) {
            r += literais.at(k++);
        } else {
            r += c;
        }
    }
    return r;
}

ComandoSql PreparaInsert(const QString &tabela)
{
    return comandoDoBuffer(textoInsercao(tabela, qBound(0, int(intQtdColunas), LimiteColunas)));
}

ComandoSql PreparaUpdate(const QString &tabela, const QString &condicao, const QVariantList &valoresCondicao)
{
    const int n = qBound(0, int(intQtdColunas), LimiteColunas);
    QString marcas;
    for (int i = 1; i <= n; ++i)
        marcas += VetColuna[i] + QStringLiteral(" = ?, ");
    if (marcas.endsWith(QLatin1String(", ")))
        marcas[marcas.size() - 2] = QLatin1Char(' ');
    // The condition stays as written; a "?" inside one of its quoted texts is only text.
    ComandoSql c = comandoDoBuffer(QStringLiteral("Update ") + tabela + QStringLiteral(" Set ") + marcas
                                   + QStringLiteral(" Where ") + condicao);
    c.valores += valoresCondicao;
    return c;
}

}  // namespace ModPelk
