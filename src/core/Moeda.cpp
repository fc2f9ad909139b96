/*
 * Turns text, numbers and database values into Moeda, a count of ten-thousandths held in a qint64,
 * and turns it back into Brazilian display text or the SQL literal. Both text readers share one
 * parser that differs only in its separators. Rounding is half away from zero throughout: to four
 * places on input and in products, and to cents for display.
 */
#include "Moeda.h"

#include <cmath>

namespace pelk {

namespace {

// Works on the magnitude, so 2.5 gives 3 and -2.5 gives -3.
qint64 arredondarMetade(double v)
{
    return qint64(v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5));
}

// Reads "digits[sepDecimal digits]" where groups may be split by sepMilhar (Brazilian only).
std::optional<Moeda> ler(QString t, QChar sepDecimal, QChar sepMilhar)
{
    // The sign may be followed by blanks, which are trimmed again after it is removed.
    t = t.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool neg = false;
    if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'))) {
        neg = t.startsWith(QLatin1Char('-'));
        t = t.mid(1).trimmed();
    }
    const int pos = t.indexOf(sepDecimal);
    if (pos >= 0 && t.indexOf(sepDecimal, pos + 1) >= 0)
        return std::nullopt;
    QString inteira = pos >= 0 ? t.left(pos) : t;
    QString decimais = pos >= 0 ? t.mid(pos + 1) : QString();
    // With the Brazilian separators, "1.234,56" splits its whole part into "1" and "234", which
    // become "1234". A group such as "12" after the first is refused rather than joined.
    if (!sepMilhar.isNull() && inteira.contains(sepMilhar)) {
        // Groups of three after the first group.
        const QStringList grupos = inteira.split(sepMilhar);
        for (int i = 0; i < grupos.size(); ++i) {
            const QString &g = grupos[i];
            if (g.isEmpty() || (i > 0 && g.size() != 3) || (i == 0 && g.size() > 3))
                return std::nullopt;
        }
        inteira = grupos.join(QString());
    }
    // A bare sign or a lone separator has no digits and is not a number. ",5" is accepted and
    // reads as 0.5.
    if (inteira.isEmpty() && decimais.isEmpty())
        return std::nullopt;
    // QChar::isDigit also accepts digits of other scripts, and the check above '9' refuses them so
    // that the arithmetic below only ever sees ASCII digits.
    for (QChar c : inteira)
        if (!c.isDigit() || c.unicode() > '9')
            return std::nullopt;
    for (QChar c : decimais)
        if (!c.isDigit() || c.unicode() > '9')
            return std::nullopt;
    // At most fourteen whole digits keep the value times 10000 below the qint64 range. The
    // program's amount limit is checked elsewhere, not here.
    if (inteira.size() > 14)
        return std::nullopt;
    qint64 v = 0;
    for (QChar c : inteira)
        v = v * 10 + (c.unicode() - '0');
    v *= 10000;
    qint64 frac = 0;
    int casas = 0;
    // Only the first four decimals are kept, and the fifth rounds the magnitude up. The sign is
    // applied afterwards, so "-0,00005" reads as -0.0001.
    for (int i = 0; i < decimais.size() && i < 4; ++i, ++casas)
        frac = frac * 10 + (decimais[i].unicode() - '0');
    for (; casas < 4; ++casas)
        frac *= 10;
    if (decimais.size() > 4 && decimais[4].unicode() >= '5')
        frac += 1;
    v += frac;
    return Moeda::deDezMilesimos(neg ? -v : v);
}

}  // namespace

Moeda Moeda::deDouble(double v)
{
    return deDezMilesimos(arredondarMetade(v * 10000.0));
}

Moeda Moeda::deVariant(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return Moeda();
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return deDezMilesimos(v.toLongLong() * 10000);
    case QMetaType::Double:
    case QMetaType::Float:
        return deDouble(v.toDouble());
    default:
        break;
    }
    if (v.canConvert<Moeda>() && v.typeId() == qMetaTypeId<Moeda>())
        return v.value<Moeda>();
    const QString t = v.toString().trimmed();
    if (auto m = lerInvariante(t))
        return *m;
    bool ok = false;
    const double d = t.toDouble(&ok);   // exponent forms written by the engine
    return ok ? deDouble(d) : Moeda();
}

std::optional<Moeda> Moeda::lerBr(const QString &texto)
{
    return ler(texto, QLatin1Char(','), QLatin1Char('.'));
}

std::optional<Moeda> Moeda::lerInvariante(const QString &texto)
{
    return ler(texto, QLatin1Char('.'), QChar());
}

Moeda Moeda::arredondada() const
{
    // C++ remainder takes the sign of m_v. For 12345, r is 45 and the result is 12300. For -12350,
    // r is -50 and the result is -12400.
    const qint64 r = m_v % 100;
    qint64 base = m_v - r;
    if (r >= 50)
        base += 100;
    else if (r <= -50)
        base -= 100;
    return deDezMilesimos(base);
}

QString Moeda::padrao() const
{
    const qint64 c = centavos();
    const bool neg = c < 0;
    const qint64 a = neg ? -c : c;
    QString inteira = QString::number(a / 100);
    // Points go in every three digits from the right: 1234567 becomes "1.234.567".
    for (int i = inteira.size() - 3; i > 0; i -= 3)
        inteira.insert(i, QLatin1Char('.'));
    return (neg ? QStringLiteral("-") : QString()) + inteira + QLatin1Char(',')
           + QStringLiteral("%1").arg(a % 100, 2, 10, QLatin1Char('0'));
}

QString Moeda::sql() const
{
    // Written digit by digit: every amount of every statement goes through here.
    char buf[32];
    char *p = buf + sizeof buf;
    const bool neg = m_v < 0;
    // The magnitude is computed without negating m_v directly, so the most negative qint64 does
    // not overflow.
    quint64 a = neg ? quint64(-(m_v + 1)) + 1 : quint64(m_v);
    quint64 frac = a % 10000;
    a /= 10000;
    int casas = 4;
    // Trailing zeros of the fraction are dropped: 35000 ten-thousandths gives "3.5", and 30000
    // gives "3" with no point.
    while (casas > 0 && frac % 10 == 0 && frac != 0) {
        frac /= 10;
        --casas;
    }
    if (frac != 0) {
        for (int i = 0; i < casas; ++i) {
            *--p = char('0' + frac % 10);
            frac /= 10;
        }
        *--p = '.';
    }
    do {
        *--p = char('0' + a % 10);
        a /= 10;
    } while (a);
    if (neg)
        *--p = '-';
    return QString::fromLatin1(p, int(buf + sizeof buf - p));
}

Moeda Moeda::vezes(double fator) const
{
    return deDouble(paraDouble() * fator);
}

Moeda Moeda::percentual(Moeda aliquota) const
{
    // (v/10^4) * (a/10^4) / 100 in units of 10^-4: v*a / 10^6, rounded half away from zero.
    const __int128 p = (__int128)m_v * aliquota.m_v;
    const __int128 d = 1000000;
    __int128 q = p / d;
    const __int128 r = p % d;
    if (r * 2 >= d)
        ++q;
    else if (r * 2 <= -d)
        --q;
    return deDezMilesimos(qint64(q));
}

QString textoValorAcimaDoLimite(const QString &texto)
{
    // The limit to the cent, cut (not rounded up to the next hundred billion).
    return QStringLiteral("O valor %1 é maior que o maior valor aceito pelo programa (99.999.999.999,99).")
        .arg(texto.trimmed());
}

QString formatoPadrao(double valor)
{
    // The value is rounded twice, first to four places by deDouble and then to cents by padrao.
    return Moeda::deDouble(valor).padrao();
}

}  // namespace pelk
