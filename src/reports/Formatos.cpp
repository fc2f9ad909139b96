/*
 * Turns a field value and a format text into report text. formatarValor tries the format as empty,
 * as "Standard", as a numeric mask of 0 # , and ., then as a date mask when it contains d or y,
 * and otherwise prints the value as text. For numeric masks, fmtNumero reduces ints, doubles,
 * Moeda and invariant text to a Moeda in ten-thousandths. fmtNumerico then rounds it and prints it
 * with Brazilian separators. For date masks, fmtData turns the value into a QDate and
 * fmtDataMascara replaces the runs of d, m and y.
 */
#include "Formatos.h"

#include "Dialeto.h"
#include "Moeda.h"
#include "Recordset.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <optional>
#include <cmath>

namespace pelk::relatorios {

namespace {

struct MascaraNumerica {
    int decimais = 0;
    int digitosMinimos = 0;   // zeros before the decimal point
    bool milhares = false;
};

// Reads a mask into its decimals, minimum integer digits and grouping. Any other character, or a
// second '.', rejects it. For example, "#,##0.00" gives grouping, 1 minimum digit and 2 decimals.
bool fmtEhMascaraNumerica(const QString &f, MascaraNumerica &m)
{
    bool depoisPonto = false;
    for (const QChar c : f) {
        if (c == QLatin1Char('.')) {
            if (depoisPonto)
                return false;
            depoisPonto = true;
        } else if (c == QLatin1Char('0')) {
            if (depoisPonto)
                ++m.decimais;
            else
                ++m.digitosMinimos;
        } else if (c == QLatin1Char('#')) {
            if (depoisPonto)
                ++m.decimais;
        } else if (c == QLatin1Char(',')) {
            // A comma after the point is accepted but has no effect.
            if (!depoisPonto)
                m.milhares = true;
        } else {
            return false;
        }
    }
    return !f.isEmpty();
}

// The value as an exact amount when it is a number; nothing for a text that is no number.
std::optional<Moeda> fmtNumero(const QVariant &v, bool &foraDaFaixa, double &comoDouble)
{
    foraDaFaixa = false;
    if (v.userType() == qMetaTypeId<Moeda>())
        return v.value<Moeda>();
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort: {
        comoDouble = v.toDouble();
        // The bound keeps toLongLong() * 10000 inside qint64 (about 9.22e18). A larger value is
        // flagged out of range and later printed from its double.
        if (std::fabs(comoDouble) >= 9e14) {
            foraDaFaixa = true;
            return Moeda();
        }
        // Integer types are scaled exactly; Double and Float go through Moeda::deDouble.
        return v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float
            ? Moeda::deDouble(comoDouble) : Moeda::deDezMilesimos(v.toLongLong() * 10000);
    }
    default:
        break;
    }
    return Moeda::lerInvariante(v.toString().trimmed());
}

QString fmtAgrupar(const QString &digitos)
{
    QString r;
    const int n = digitos.size();
    for (int i = 0; i < n; ++i) {
        // Dots are placed every three digits counted from the right: "1234567" becomes
        // "1.234.567".
        if (i > 0 && (n - i) % 3 == 0)
            r += QLatin1Char('.');
        r += digitos[i];
    }
    return r;
}

QString fmtNumerico(const QVariant &v, const MascaraNumerica &m)
{
    bool fora = false;
    double d = 0;
    const std::optional<Moeda> valor = fmtNumero(v, fora, d);
    if (!valor)
        return v.toString();
    bool negativo = false;
    QString inteiro, fracao;
    // The exact whole-number path serves up to four decimals, the precision of ten-thousandths.
    if (!fora && m.decimais <= 4) {
        // Rounded half away from zero at the mask's decimals, in whole numbers.
        qint64 escala = 1;
        for (int i = m.decimais; i < 4; ++i)
            escala *= 10;
        const qint64 bruto = valor->dezMilesimos();
        const qint64 absoluto = bruto < 0 ? -bruto : bruto;
        // Worked example: 12345 ten-thousandths (1,2345) with 2 decimals gives escala 100 and n =
        // (12345+50)/100 = 123. Divisor 100 then splits it into "1" and "23", which prints as
        // "1,23".
        const qint64 n = (absoluto + escala / 2) / escala;
        // A value that rounds to zero loses its sign: -0,001 with mask "0.00" prints "0,00", not
        // "-0,00".
        negativo = bruto < 0 && n != 0;
        qint64 divisor = 1;
        for (int i = 0; i < m.decimais; ++i)
            divisor *= 10;
        inteiro = QString::number(n / divisor);
        fracao = QString::number(n % divisor).rightJustified(m.decimais, QLatin1Char('0'));
        if (m.decimais == 0)
            fracao.clear();
    } else {
        // With more than four decimals, or out of range, the value is printed from its double. The
        // minus sign is kept only when some nonzero digit survives the rounding.
        if (!fora)
            d = valor->paraDouble();
        const QString t = QString::number(std::fabs(d), 'f', m.decimais);
        const int ponto = t.indexOf(QLatin1Char('.'));
        inteiro = ponto < 0 ? t : t.left(ponto);
        fracao = ponto < 0 ? QString() : t.mid(ponto + 1);
        negativo = d < 0 && t.contains(QRegularExpression(QStringLiteral("[1-9]")));
    }
    // When the mask has no leading zeros, a zero integer part vanishes: "#.00" prints 0,5 as
    // ",50".
    if (inteiro == QLatin1String("0") && m.digitosMinimos == 0)
        inteiro.clear();
    // rightJustified pads but never truncates: "0000000" on 42 gives "0000042", and a longer
    // number stays whole.
    inteiro = inteiro.rightJustified(m.digitosMinimos, QLatin1Char('0'));
    QString r = m.milhares ? fmtAgrupar(inteiro) : inteiro;
    if (!fracao.isEmpty())
        r += QLatin1Char(',') + fracao;
    return negativo ? QLatin1Char('-') + r : r;
}

QDate fmtData(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    const QString t = v.toString().trimmed();
    // A stored date may carry a time after it ("2015-07-01 00:00:00").
    return dialeto::lerData(t.left(10));
}

QString fmtDataMascara(const QDate &d, const QString &f)
{
    QString r;
    for (int i = 0; i < f.size();) {
        const QChar c = f[i].toLower();
        int n = 1;
        // Counts the run of one letter with case ignored, so "dd/MM/yyyy" reads as dd, /, MM, /,
        // yyyy.
        while (i + n < f.size() && f[i + n].toLower() == c)
            ++n;
        if (c == QLatin1Char('d'))
            r += n >= 2 ? QString::number(d.day()).rightJustified(2, QLatin1Char('0')) : QString::number(d.day());
        else if (c == QLatin1Char('m'))
            r += n >= 2 ? QString::number(d.month()).rightJustified(2, QLatin1Char('0')) : QString::number(d.month());
        else if (c == QLatin1Char('y'))
            r += n >= 4 ? QString::number(d.year()).rightJustified(4, QLatin1Char('0'))
                        : QString::number(d.year() % 100).rightJustified(2, QLatin1Char('0'));
        else
            r += f.mid(i, n);
        i += n;
    }
    return r;
}

}  // namespace

QString formatarValor(const QVariant &valor, const QString &formato)
{
    // A Null, invalid or blank value prints nothing before any format is looked at.
    if (valor.isNull() || !valor.isValid())
        return QString();
    if (valor.typeId() == QMetaType::QString && valor.toString().trimmed().isEmpty())
        return QString();
    const QString f = formato.trimmed();
    if (f.isEmpty()) {
        // With no format, a Moeda prints its own padrao() text, and everything else goes to
        // textoDeValor.
        if (valor.userType() == qMetaTypeId<Moeda>())
            return valor.value<Moeda>().padrao();
        return textoDeValor(valor);
    }
    MascaraNumerica m;
    if (f.compare(QLatin1String("Standard"), Qt::CaseInsensitive) == 0) {
        m.decimais = 2;
        m.digitosMinimos = 1;
        m.milhares = true;
        return fmtNumerico(valor, m);
    }
    if (fmtEhMascaraNumerica(f, m))
        return fmtNumerico(valor, m);
    // Any d or y makes the format a date mask. When the value gives no valid date, the raw
    // toString() is printed.
    if (f.contains(QLatin1Char('d'), Qt::CaseInsensitive) || f.contains(QLatin1Char('y'), Qt::CaseInsensitive)) {
        const QDate d = fmtData(valor);
        return d.isValid() ? fmtDataMascara(d, f) : valor.toString();
    }
    return textoDeValor(valor);
}

}  // namespace pelk::relatorios
