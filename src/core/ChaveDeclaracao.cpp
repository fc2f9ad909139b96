/*
 * Converts the parts of a declaration key between their enum or Periodo form and the texts and
 * numbers that are stored or shown. Type and regime codes are read from one leading digit, periods
 * from a YYYYMM number, a "YYYYMM" key or an "MM/YYYY" text, and whole keys from texts or row
 * numbers. Each parser here returns nullopt rather than a partial value. The key builders run
 * every part through these parsers before the final valida() check.
 */
#include "ChaveDeclaracao.h"
#include "Contexto.h"

namespace pelk {

namespace {

// Empty text gives false, so an empty field is refused; only the ASCII digits 0–9 count.
bool soDigitos(const QString &t)
{
    if (t.isEmpty())
        return false;
    for (QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// The digit a code text begins with, blanks around ignored; -1 when it does not begin with one
// or the digit is followed by another digit.
int digitoInicial(const QString &texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty() || t[0] < QLatin1Char('0') || t[0] > QLatin1Char('9'))
        return -1;
    // A second digit rejects the text, so "12 - X" gives -1 and is never read as code 1.
    if (t.size() > 1 && t[1] >= QLatin1Char('0') && t[1] <= QLatin1Char('9'))
        return -1;
    return t[0].unicode() - '0';
}

}  // namespace

std::optional<TipoDeclaracao> tipoDeclaracaoDe(int codigo)
{
    // Only 1–3 pass, so the cast below always lands on an enumerator; 0 or 4 gives nullopt.
    if (codigo < 1 || codigo > 3)
        return std::nullopt;
    return TipoDeclaracao(codigo);
}

std::optional<TipoDeclaracao> tipoDeclaracaoDe(const QString &texto)
{
    // The -1 from digitoInicial falls outside 1–3, so an unreadable text gives nullopt; " 2 -
    // RETIFICADORA" gives Retificadora.
    return tipoDeclaracaoDe(digitoInicial(texto));
}

QString codigo(TipoDeclaracao tipo)
{
    return QString::number(int(tipo));
}

QString textoTipo(TipoDeclaracao tipo)
{
    switch (tipo) {
    case TipoDeclaracao::Original: return QStringLiteral("1 - ORIGINAL");
    case TipoDeclaracao::Retificadora: return QStringLiteral("2 - RETIFICADORA");
    case TipoDeclaracao::SemMovimentos: return QStringLiteral("3 - SEM MOVIMENTOS");
    }
    // Reached only by a value outside the enumerators; it gives an empty text.
    return QString();
}

std::optional<Regime> regimeDe(int codigo)
{
    // Only 1–7 pass; the -1 from digitoInicial is refused here too.
    if (codigo < 1 || codigo > 7)
        return std::nullopt;
    return Regime(codigo);
}

std::optional<Regime> regimeDe(const QString &texto)
{
    return regimeDe(digitoInicial(texto));
}

QString codigo(Regime regime)
{
    return QString::number(int(regime));
}

QString textoRegime(Regime regime)
{
    switch (regime) {
    case Regime::Normal: return QStringLiteral("1 - NORMAL");
    case Regime::Microempresa: return QStringLiteral("2 - MICROEMPRESA");
    case Regime::AtacadistaEntradas: return QStringLiteral("3 - ATACADISTA ENTRADAS");
    case Regime::Construtora: return QStringLiteral("4 - CONSTRUTORA");
    case Regime::SimplesNacional: return QStringLiteral("5 - SIMPLES NACIONAL");
    case Regime::Medicamento: return QStringLiteral("6 - MEDICAMENTO");
    case Regime::AtacadistaSaidas: return QStringLiteral("7 - ATACADISTA SAÍDAS");
    }
    return QString();
}

// ---- Periodo ----------------------------------------------------------------------------------

std::optional<Periodo> Periodo::de(int ano, int mes)
{
    if (ano < 1000 || ano > 9999 || mes < 1 || mes > 12)
        return std::nullopt;
    Periodo p;
    p.m_ano = ano;
    p.m_mes = mes;
    return p;
}

std::optional<Periodo> Periodo::deNumero(int yyyymm)
{
    if (yyyymm <= 0)
        return std::nullopt;
    // 201507 splits into year 2015 and month 7; 201513 fails on the month, and 20157 fails on its
    // three-digit year 201.
    return de(yyyymm / 100, yyyymm % 100);
}

std::optional<Periodo> Periodo::deChave(const QString &yyyymm)
{
    const QString t = yyyymm.trimmed();
    // After trimming, exactly six digits are needed: " 201507 " is accepted, "20157" is refused.
    if (t.size() != 6 || !soDigitos(t))
        return std::nullopt;
    return de(t.left(4).toInt(), t.mid(4).toInt());
}

std::optional<Periodo> Periodo::deExibido(const QString &mmAaaa)
{
    const QString t = mmAaaa.trimmed();
    if (t.size() != 7 || t[2] != QLatin1Char('/') || !soDigitos(t.left(2)) || !soDigitos(t.mid(3)))
        return std::nullopt;
    // The parts are reversed against chave(): "07/2015" gives month 7, year 2015.
    return de(t.mid(3).toInt(), t.left(2).toInt());
}

QString Periodo::chave() const
{
    if (!valido())
        return QString();
    // Zero-padded, so year 2015, month 7 gives "201507"; an invalid period gives a null string.
    return QStringLiteral("%1%2").arg(m_ano, 4, 10, QLatin1Char('0')).arg(m_mes, 2, 10, QLatin1Char('0'));
}

QString Periodo::exibido() const
{
    if (!valido())
        return QString();
    return QStringLiteral("%1/%2").arg(m_mes, 2, 10, QLatin1Char('0')).arg(m_ano, 4, 10, QLatin1Char('0'));
}

// ---- ChaveDeclaracao ----------------------------------------------------------------------------

std::optional<ChaveDeclaracao> ChaveDeclaracao::de(const QString &ie, const QString &periodoChave,
                                                   const QString &tipo)
{
    const QString i = ie.trimmed();
    // At most fifteen digits keeps toLongLong within qint64; "000" passes here and is refused by
    // valida() because its IE is 0.
    if (!soDigitos(i) || i.size() > 15)
        return std::nullopt;
    const auto p = Periodo::deChave(periodoChave);
    const QString t = tipo.trimmed();
    // Only a single character is accepted, so "2 - RETIFICADORA", which tipoDeclaracaoDe alone
    // would accept, is refused here.
    const auto k = t.size() == 1 ? tipoDeclaracaoDe(t) : std::nullopt;
    if (!p || !k)
        return std::nullopt;
    ChaveDeclaracao c;
    c.ie = i.toLongLong();
    c.periodo = *p;
    c.tipo = *k;
    if (!c.valida())
        return std::nullopt;
    return c;
}

std::optional<ChaveDeclaracao> ChaveDeclaracao::de(qint64 ie, int periodoNumero, int tipo)
{
    // The IE number is taken as given; only valida() below checks it, and only for ie > 0.
    const auto p = Periodo::deNumero(periodoNumero);
    const auto k = tipoDeclaracaoDe(tipo);
    if (!p || !k)
        return std::nullopt;
    ChaveDeclaracao c;
    c.ie = ie;
    c.periodo = *p;
    c.tipo = *k;
    if (!c.valida())
        return std::nullopt;
    return c;
}

std::optional<ChaveDeclaracao> ChaveDeclaracao::doContexto()
{
    return Contexto::atual().chave();
}

QVariantList ChaveDeclaracao::parametros() const
{
    return {ie, periodoChave(), tipoTexto()};
}

QVariantList ChaveDeclaracao::parametrosAnexo() const
{
    // IE 123, period 07/2015 and Retificadora give {123, 201507, 2}; parametros() gives {123,
    // "201507", "2"}.
    return {ie, periodo.numero(), int(tipo)};
}

}  // namespace pelk
