#include "LimiteValor.h"

#include "Moeda.h"

namespace pelk {

namespace {

bool soDigitos(const QString &t)
{
    for (QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

}  // namespace

bool textoAcimaDoLimite(const QString &texto)
{
    QString t = texto.trimmed();
    if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+')))
        t = t.mid(1).trimmed();
    const int virgula = t.indexOf(QLatin1Char(','));
    QString inteira = virgula >= 0 ? t.left(virgula) : t;
    const QString decimais = virgula >= 0 ? t.mid(virgula + 1) : QString();
    inteira.remove(QLatin1Char('.'));
    if (!soDigitos(inteira) || !soDigitos(decimais) || (inteira.isEmpty() && decimais.isEmpty()))
        return false;
    while (inteira.size() > 1 && inteira.startsWith(QLatin1Char('0')))
        inteira.remove(0, 1);
    // Twelve integer digits are beyond 99.999.999.999 whatever the decimals.
    if (inteira.size() > 11)
        return true;
    // Within eleven digits only the rounding of the decimals can pass the limit.
    const auto valor = Moeda::lerBr(decimais.isEmpty() ? inteira : inteira + QLatin1Char(',') + decimais);
    return valor && !valor->dentroDoLimite();
}

}  // namespace pelk
