// Literal helpers for statements built by concatenation: the text literal, the plain-number check
// and the invariant number texts (Str, Val).
#include "ModPelk.h"

#include <cmath>

namespace ModPelk {

// Wraps the value in single quotes and doubles each quote inside it, so O'Neil becomes 'O''Neil'
// and an empty value becomes ''. The value is copied and replaced only when it holds a quote.
QString SqlTexto(const QString &valor)
{
    QString s;
    s.reserve(valor.size() + 2);
    s += QLatin1Char('\'');
    if (valor.contains(QLatin1Char('\'')))
        s += QString(valor).replace(QLatin1Char('\''), QLatin1String("''"));
    else
        s += valor;
    s += QLatin1Char('\'');
    return s;
}

// Blanks, an optional sign, digits with at most one point, an optional exponent, blanks. Scanned by
// hand: it runs for every bare value of every statement the buffer builds.
bool NumeroSimples(const QString &valor)
{
    // Traced: " -3.5e+2 " gives true, and so does "- 7", because blanks may follow the sign. "."
    // gives false because no digit stands on either side of the point. "1e" gives false because
    // the exponent has no digits. An empty string gives false.
    const int n = int(valor.size());
    int i = 0;
    auto espacos = [&] {
        while (i < n && valor[i].isSpace())
            ++i;
    };
    auto digitos = [&] {
        const int inicio = i;
        while (i < n && valor[i] >= QLatin1Char('0') && valor[i] <= QLatin1Char('9'))
            ++i;
        return i - inicio;
    };
    espacos();
    if (i < n && (valor[i] == QLatin1Char('+') || valor[i] == QLatin1Char('-'))) {
        ++i;
        espacos();
    }
    int antes = digitos(), depois = 0;
    if (i < n && valor[i] == QLatin1Char('.')) {
        ++i;
        depois = digitos();
    }
    if (antes == 0 && depois == 0)
        return false;
    if (i < n && (valor[i] == QLatin1Char('e') || valor[i] == QLatin1Char('E'))) {
        ++i;
        if (i < n && (valor[i] == QLatin1Char('+') || valor[i] == QLatin1Char('-')))
            ++i;
        if (digitos() == 0)
            return false;
    }
    espacos();
    return i == n;
}

// A whole value under 1e15 in magnitude prints as an integer, so 3.0 gives " 3". Any other value
// prints with 15 significant digits, so 2.5 gives " 2.5". A negative value keeps its minus in
// place of the leading blank, so -4.0 gives "-4".
QString Str(double valor)
{
    QString s;
    if (std::floor(valor) == valor && std::fabs(valor) < 1e15)
        s = QString::number(qint64(valor));
    else
        s = QString::number(valor, 'g', 15);
    return valor < 0 ? s : QLatin1Char(' ') + s;
}

QString Str(qint64 valor)
{
    return valor < 0 ? QString::number(valor) : QLatin1Char(' ') + QString::number(valor);
}

// Blanks, tabs and line breaks are dropped first, so " 1 2.5D3x" becomes "12.5D3x". The parse then
// reads "12.5e3", which is 12500, and stops at x. A text with no leading digit, such as "abc",
// gives 0.
double Val(const QString &texto)
{
    QString t;
    t.reserve(texto.size());
    for (QChar c : texto)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            t += c;
    int i = 0;
    QString num;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+')))
        num += t[i++];
    bool digitos = false, ponto = false;
    while (i < t.size()) {
        const QChar c = t[i];
        // isDigit alone also accepts digits from other scripts, and the <= '9' test keeps only
        // ASCII 0-9.
        if (c.isDigit() && c.unicode() <= '9') {
            num += c;
            digitos = true;
        } else if (c == QLatin1Char('.') && !ponto) {
            num += c;
            ponto = true;
        } else {
            break;
        }
        ++i;
    }
    if (!digitos)
        return 0;
    if (i < t.size() && (t[i] == QLatin1Char('e') || t[i] == QLatin1Char('E') || t[i] == QLatin1Char('d')
                         || t[i] == QLatin1Char('D'))) {
        int j = i + 1;
        QString exp = QStringLiteral("e");
        if (j < t.size() && (t[j] == QLatin1Char('-') || t[j] == QLatin1Char('+')))
            exp += t[j++];
        bool temExp = false;
        while (j < t.size() && t[j].isDigit() && t[j].unicode() <= '9') {
            exp += t[j++];
            temExp = true;
        }
        if (temExp)
            num += exp;
    }
    return num.toDouble();
}

}  // namespace ModPelk
