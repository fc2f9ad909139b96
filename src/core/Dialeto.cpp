#include "Dialeto.h"
#include "ModPelk.h"
#include "Moeda.h"

#include <QRegularExpression>
#include <cmath>
#include <limits>
#include <sqlite3.h>

namespace pelk::dialeto {

namespace {

// Reads `quantos` digits (at least `minimo`) from position i; -1 when they are not there.
int lerDigitos(const QString &t, int &i, int minimo, int maximo)
{
    int valor = 0, n = 0;
    while (i < t.size() && n < maximo && t[i] >= QLatin1Char('0') && t[i] <= QLatin1Char('9')) {
        valor = valor * 10 + (t[i].unicode() - '0');
        ++i;
        ++n;
    }
    return n >= minimo ? valor : -1;
}

}  // namespace

// Scanned by hand: every date column of every statement the buffer builds comes through here.
QDate lerData(const QString &texto)
{
    const QString t = texto.trimmed();
    int i = 0;
    // "D/M/YYYY", one or two digits for day and month.
    const int a = lerDigitos(t, i, 1, 4);
    if (a >= 0 && i < t.size() && t[i] == QLatin1Char('/') && i <= 2) {
        ++i;
        const int mes = lerDigitos(t, i, 1, 2);
        if (mes < 0 || i >= t.size() || t[i] != QLatin1Char('/'))
            return QDate();
        ++i;
        const int inicioAno = i;
        const int ano = lerDigitos(t, i, 4, 4);
        if (ano < 0 || i != t.size() || i - inicioAno != 4)
            return QDate();
        return QDate(ano, mes, a);
    }
    // "YYYY-MM-DD", optionally followed by a time.
    if (a >= 0 && i == 4 && i < t.size() && t[i] == QLatin1Char('-')) {
        ++i;
        const int inicioMes = i;
        const int mes = lerDigitos(t, i, 2, 2);
        if (mes < 0 || i - inicioMes != 2 || i >= t.size() || t[i] != QLatin1Char('-'))
            return QDate();
        ++i;
        const int dia = lerDigitos(t, i, 2, 2);
        if (dia < 0 || (i < t.size() && t[i] != QLatin1Char(' ') && t[i] != QLatin1Char('T')))
            return QDate();
        return QDate(a, mes, dia);
    }
    return QDate();
}

QDate lerToDate(const QString &texto, const QString &formato)
{
    const QString t = texto.trimmed();
    const QString f = formato.trimmed().toLower();
    const int pd = f.indexOf(QLatin1String("dd")), pm = f.indexOf(QLatin1String("mm")),
              py = f.indexOf(QLatin1String("yyyy"));
    if (pd < 0 || pm < 0 || py < 0 || t.size() != f.size())
        return QDate();
    bool ok1, ok2, ok3;
    const QDate d(t.mid(py, 4).toInt(&ok1), t.mid(pm, 2).toInt(&ok2), t.mid(pd, 2).toInt(&ok3));
    return ok1 && ok2 && ok3 ? d : QDate();
}

namespace {

// The date in digits and separators, written by hand for the years of four digits: the
// locale's formatter costs more than the row it runs for in a batch of inserts or a list.
QString escreverData(const QDate &d, bool diaPrimeiro, QChar separador, const QString &formato)
{
    int ano = 0, mes = 0, dia = 0;
    d.getDate(&ano, &mes, &dia);
    if (ano < 1 || ano > 9999)
        return d.toString(formato);
    QChar t[10];
    const auto dois = [&](int pos, int v) {
        t[pos] = QLatin1Char(char('0' + v / 10));
        t[pos + 1] = QLatin1Char(char('0' + v % 10));
    };
    const int a = diaPrimeiro ? 6 : 0, m = diaPrimeiro ? 3 : 5, di = diaPrimeiro ? 0 : 8;
    dois(a, ano / 100);
    dois(a + 2, ano % 100);
    dois(m, mes);
    dois(di, dia);
    t[diaPrimeiro ? 2 : 4] = separador;
    t[diaPrimeiro ? 5 : 7] = separador;
    return QString(t, 10);
}

}  // namespace

QString dataArmazenada(const QDate &d)
{
    return d.isValid() ? escreverData(d, false, QLatin1Char('-'), QStringLiteral("yyyy-MM-dd")) : QString();
}

QString dataExibida(const QString &armazenada)
{
    const QDate d = lerData(armazenada);
    return d.isValid() ? escreverData(d, true, QLatin1Char('/'), QStringLiteral("dd/MM/yyyy")) : QString();
}

namespace {

QString textoArg(sqlite3_value *v)
{
    const unsigned char *t = sqlite3_value_text(v);
    return t ? QString::fromUtf8(reinterpret_cast<const char *>(t)) : QString();
}

void resultadoTexto(sqlite3_context *ctx, const QString &s)
{
    const QByteArray b = s.toUtf8();
    sqlite3_result_text(ctx, b.constData(), b.size(), SQLITE_TRANSIENT);
}

void resultadoNumero(sqlite3_context *ctx, double d)
{
    if (std::floor(d) == d && std::fabs(d) < 9.0e15)
        sqlite3_result_int64(ctx, sqlite3_int64(d));
    else
        sqlite3_result_double(ctx, d);
}

void erroTipo(sqlite3_context *ctx)
{
    sqlite3_result_error(ctx, "Tipo de dados imcompatível na expressão de critério.", -1);
}

// A numeric argument: numbers as they are, texts when they hold a plain number
// (a comma is taken as the decimal separator when there is no point).
bool numeroDe(sqlite3_value *v, double &out)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: out = double(sqlite3_value_int64(v)); return true;
    case SQLITE_FLOAT: out = sqlite3_value_double(v); return true;
    case SQLITE_TEXT: {
        QString t = textoArg(v).trimmed();
        if (!t.contains(QLatin1Char('.')) && t.count(QLatin1Char(',')) == 1)
            t.replace(QLatin1Char(','), QLatin1Char('.'));
        if (!ModPelk::NumeroSimples(t))
            return false;
        bool ok = false;
        out = t.remove(QLatin1Char(' ')).toDouble(&ok);
        return ok;
    }
    default: return false;
    }
}

// Round half to even, as the conversions of the engine we replace.
double arredondarPar(double d)
{
    const double r = std::nearbyint(d);   // default rounding mode: to nearest, ties to even
    return r;
}

void fnCDate(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) { sqlite3_result_null(ctx); return; }
    const QDate d = lerData(textoArg(argv[0]));
    if (!d.isValid()) { erroTipo(ctx); return; }
    resultadoTexto(ctx, dataArmazenada(d));
}

// To_Date('31-07-2015','dd-mm-yyyy'): the date read with the given day/month/year pattern.
void fnToDate(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) { sqlite3_result_null(ctx); return; }
    const QDate d = lerToDate(textoArg(argv[0]), argc > 1 ? textoArg(argv[1]) : QStringLiteral("dd-mm-yyyy"));
    if (!d.isValid()) { erroTipo(ctx); return; }
    resultadoTexto(ctx, dataArmazenada(d));
}

// Format(value, pattern): dates with yyyy/yy/mm/m/dd/d; numbers with a pattern of zeros
// ("00000", "0.00").
void fnFormat(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) { sqlite3_result_null(ctx); return; }
    const QString padrao = argc > 1 ? textoArg(argv[1]) : QString();
    if (sqlite3_value_type(argv[0]) == SQLITE_TEXT) {
        const QDate d = lerData(textoArg(argv[0]));
        if (d.isValid()) {
            QString f = padrao;
            QString out;
            for (int i = 0; i < f.size();) {
                const QString resto = f.mid(i).toLower();
                if (resto.startsWith(QLatin1String("yyyy"))) { out += QString::number(d.year()).rightJustified(4, QLatin1Char('0')); i += 4; }
                else if (resto.startsWith(QLatin1String("yy"))) { out += QString::number(d.year() % 100).rightJustified(2, QLatin1Char('0')); i += 2; }
                else if (resto.startsWith(QLatin1String("mm"))) { out += QString::number(d.month()).rightJustified(2, QLatin1Char('0')); i += 2; }
                else if (resto.startsWith(QLatin1String("dd"))) { out += QString::number(d.day()).rightJustified(2, QLatin1Char('0')); i += 2; }
                else if (resto.startsWith(QLatin1String("m"))) { out += QString::number(d.month()); i += 1; }
                else if (resto.startsWith(QLatin1String("d"))) { out += QString::number(d.day()); i += 1; }
                else { out += f[i]; ++i; }
            }
            resultadoTexto(ctx, out);
            return;
        }
    }
    double n;
    if (!numeroDe(argv[0], n)) {
        resultadoTexto(ctx, textoArg(argv[0]));
        return;
    }
    const int ponto = padrao.indexOf(QLatin1Char('.'));
    const int casas = ponto >= 0 ? int(padrao.size()) - ponto - 1 : 0;
    const int inteiros = ponto >= 0 ? ponto : int(padrao.size());
    QString s = QString::number(std::fabs(n), 'f', casas);
    const int pi = s.indexOf(QLatin1Char('.'));
    QString parteInteira = pi >= 0 ? s.left(pi) : s;
    parteInteira = parteInteira.rightJustified(inteiros, QLatin1Char('0'));
    s = parteInteira + (pi >= 0 ? s.mid(pi) : QString());
    resultadoTexto(ctx, (n < 0 ? QStringLiteral("-") : QString()) + s);
}

void fnVal(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_NULL: sqlite3_result_null(ctx); return;
    case SQLITE_INTEGER: sqlite3_result_int64(ctx, sqlite3_value_int64(argv[0])); return;
    case SQLITE_FLOAT: sqlite3_result_double(ctx, sqlite3_value_double(argv[0])); return;
    default: resultadoNumero(ctx, ModPelk::Val(textoArg(argv[0])));
    }
}

void fnCInt(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) { sqlite3_result_null(ctx); return; }
    double d;
    if (!numeroDe(argv[0], d)) { erroTipo(ctx); return; }
    const double r = arredondarPar(d);
    if (r < -32768 || r > 32767) { sqlite3_result_error(ctx, "Estouro", -1); return; }
    sqlite3_result_int64(ctx, sqlite3_int64(r));
}

void fnCLng(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) { sqlite3_result_null(ctx); return; }
    double d;
    if (!numeroDe(argv[0], d)) { erroTipo(ctx); return; }
    const double r = arredondarPar(d);
    if (r < -2147483648.0 || r > 2147483647.0) { sqlite3_result_error(ctx, "Estouro", -1); return; }
    sqlite3_result_int64(ctx, sqlite3_int64(r));
}

void fnCDbl(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) { sqlite3_result_null(ctx); return; }
    double d;
    if (!numeroDe(argv[0], d)) { erroTipo(ctx); return; }
    sqlite3_result_double(ctx, d);
}

void fnCCur(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) { sqlite3_result_null(ctx); return; }
    double d;
    if (!numeroDe(argv[0], d)) { erroTipo(ctx); return; }
    resultadoNumero(ctx, arredondarPar(d * 10000.0) / 10000.0);
}

void fnIsNull(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    sqlite3_result_int(ctx, sqlite3_value_type(argv[0]) == SQLITE_NULL ? 1 : 0);
}

// ---- exact sums ------------------------------------------------------------------------------
// Amounts are kept in REAL columns (binary floating point): each one is the double nearest to an
// amount of four decimals, below the limit the program accepts (Moeda::Maximo). The built-in
// sum() adds the doubles and drifts (ten times 0.1 is 0.9999999999999999). Ours brings every
// value back to its ten-thousandths, adds those exactly, and answers the double nearest to the
// exact total, so a sum compares equal to the same amount stored in a column. Whole numbers
// alone keep SQLite's integer sum. sum() over no rows is Null, total() 0.0, as the built-ins.
// avg() is that exact sum over the count of values, rounded once: ten times 0.1 average 0.1.

struct SomaExata {
    __int128 dezMilesimos = 0;   // every value, in ten-thousandths
    __int128 inteiros = 0;       // the integer values alone
    qint64 valores = 0;          // values added (Null skipped)
    qint64 reais = 0;            // of which not integers
    qint64 foraDoAlcance = 0;    // of which too large to count in ten-thousandths
};

constexpr __int128 LimiteInteiro = __int128(std::numeric_limits<qint64>::max());

void somar(SomaExata *s, sqlite3_value *v, int sinal)
{
    switch (sqlite3_value_numeric_type(v)) {
    case SQLITE_NULL:
        return;
    case SQLITE_INTEGER: {
        const __int128 n = sqlite3_value_int64(v);
        s->inteiros += sinal * n;
        s->dezMilesimos += sinal * n * 10000;
        break;
    }
    case SQLITE_FLOAT: {
        const double d = sqlite3_value_double(v);
        const double x = d * 10000.0;
        // NaN or beyond what ten-thousandths can count: the sum cannot be exact.
        if (!(std::fabs(x) < 1.0e30))
            s->foraDoAlcance += sinal;
        else
            s->dezMilesimos += sinal * __int128(x < 0 ? -std::floor(-x + 0.5) : std::floor(x + 0.5));
        s->reais += sinal;
        break;
    }
    default:
        // A text that is no number adds nothing, as in the built-in sum().
        s->reais += sinal;
        break;
    }
    s->valores += sinal;
}

void passoSoma(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (auto *s = static_cast<SomaExata *>(sqlite3_aggregate_context(ctx, sizeof(SomaExata))))
        somar(s, argv[0], 1);
    else
        sqlite3_result_error_nomem(ctx);
}

void inversoSoma(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (auto *s = static_cast<SomaExata *>(sqlite3_aggregate_context(ctx, sizeof(SomaExata))))
        somar(s, argv[0], -1);
}

// The sum of amounts in ten-thousandths is beyond what the program keeps exactly.
bool somaForaDoExato(sqlite3_context *ctx, const SomaExata *s)
{
    if (s->foraDoAlcance == 0 && s->dezMilesimos <= __int128(Moeda::MaximoDezMilesimos)
        && s->dezMilesimos >= -__int128(Moeda::MaximoDezMilesimos))
        return false;
    sqlite3_result_error(ctx, "A soma excede o maior valor que o programa guarda exatamente.", -1);
    return true;
}

void resultadoSoma(sqlite3_context *ctx, bool total)
{
    auto *s = static_cast<SomaExata *>(sqlite3_aggregate_context(ctx, 0));
    if (!s || s->valores == 0) {
        if (total)
            sqlite3_result_double(ctx, 0.0);
        else
            sqlite3_result_null(ctx);
        return;
    }
    if (s->reais == 0 && !total) {
        if (s->inteiros > LimiteInteiro || s->inteiros < -LimiteInteiro - 1) {
            sqlite3_result_error(ctx, "integer overflow", -1);
            return;
        }
        sqlite3_result_int64(ctx, sqlite3_int64(s->inteiros));
        return;
    }
    if (somaForaDoExato(ctx, s))
        return;
    sqlite3_result_double(ctx, double(qint64(s->dezMilesimos)) / 10000.0);
}

void valorSoma(sqlite3_context *ctx) { resultadoSoma(ctx, false); }
void valorTotal(sqlite3_context *ctx) { resultadoSoma(ctx, true); }

void valorMedia(sqlite3_context *ctx)
{
    auto *s = static_cast<SomaExata *>(sqlite3_aggregate_context(ctx, 0));
    if (!s || s->valores == 0) {
        sqlite3_result_null(ctx);
        return;
    }
    // Whole numbers alone average as the built-in does, in floating point.
    if (s->reais == 0) {
        sqlite3_result_double(ctx, double(s->inteiros) / double(s->valores));
        return;
    }
    if (somaForaDoExato(ctx, s))
        return;
    // Both sides are whole numbers a double holds exactly (the sum is within the amount limit), so
    // the one division gives the double nearest to the exact average.
    sqlite3_result_double(ctx, double(qint64(s->dezMilesimos)) / (10000.0 * double(s->valores)));
}

}  // namespace

bool registrarFuncoes(sqlite3 *db)
{
    struct A { const char *nome; void (*valor)(sqlite3_context *); };
    for (const A &a : {A{"sum", valorSoma}, A{"total", valorTotal}, A{"avg", valorMedia}})
        if (sqlite3_create_window_function(db, a.nome, 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, passoSoma,
                                           a.valor, a.valor, inversoSoma, nullptr)
            != SQLITE_OK)
            return false;

    struct F { const char *nome; int args; void (*fn)(sqlite3_context *, int, sqlite3_value **); };
    const F funcoes[] = {
        {"CDate", 1, fnCDate}, {"To_Date", 2, fnToDate}, {"To_Date", 1, fnToDate},
        {"Format", 2, fnFormat}, {"Val", 1, fnVal}, {"CInt", 1, fnCInt}, {"CLng", 1, fnCLng},
        {"CDbl", 1, fnCDbl}, {"CCur", 1, fnCCur}, {"JetIsNull", 1, fnIsNull},
    };
    for (const F &f : funcoes)
        if (sqlite3_create_function_v2(db, f.nome, f.args, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, f.fn,
                                       nullptr, nullptr, nullptr) != SQLITE_OK)
            return false;
    return true;
}

}  // namespace pelk::dialeto
