/*
 * Turns the texts and doubles the annex record classes receive into values a query binds or a
 * statement holds, and opens queries into a Recordset. Every failure goes through falhar, which
 * raises an ErroComponente under "PELK.Anexos", so a caller gets an exception instead of an empty
 * or wrong value.
 */
#include "RegistroAnexo.h"
#include "Dialeto.h"
#include "Erro.h"
#include "ModPelk.h"

#include <cmath>

namespace pelk::anexos::registro {

namespace {

[[noreturn]] void falhar(const QString &descricao)
{
    PELK_RAISE(ErroComponente, QStringLiteral("PELK.Anexos"), descricao);
}

// Whole doubles below 1e15 bind as qint64, so 120.0 binds as the integer 120; fractions and larger
// values stay doubles, and infinities or NaN raise.
QVariant vinculado(double v)
{
    if (!std::isfinite(v))
        falhar(QStringLiteral("Estouro"));
    if (std::floor(v) == v && std::fabs(v) < 1e15)
        return qint64(v);
    return v;
}

}  // namespace

QVariant numeroChave(const QString &texto)
{
    // A blank text raises here even if NumeroSimples accepts it, so it can never bind as 0.
    if (!ModPelk::NumeroSimples(texto) || texto.trimmed().isEmpty())
        falhar(QStringLiteral("Tipo incompatível"));
    return vinculado(ModPelk::Val(texto));
}

QVariant valorNumerico(const QString &texto)
{
    return vinculado(ModPelk::Val(texto));
}

QString dataGravada(const QString &ddmmyyyy)
{
    const QDate d = dialeto::lerData(ddmmyyyy);
    return d.isValid() ? dialeto::dataArmazenada(d) : QString(QLatin1String(""));
}

QString serieSemBrancos(const QString &serie)
{
    return ModPelk::Trim(serie);
}

QString numeroTexto(double v)
{
    if (!std::isfinite(v))
        falhar(QStringLiteral("Estouro"));
    if (std::floor(v) == v && std::fabs(v) < 1e15)
        return QString::number(qint64(v));
    // Quantities and amounts of up to four decimals are written as the amount type writes them,
    // without the general formatter's cost (the item import writes one per line).
    const double dm = v * 10000.0;
    if (std::fabs(v) < 1e11 && std::nearbyint(dm) == dm)
        return Moeda::deDezMilesimos(qint64(dm)).sql();
    return QString::number(v, 'g', 15);
}

bool abrir(const QString &sql, const QVariantList &parametros, Recordset &rs)
{
    ModPelk::AbreTabela(sql, rs, parametros);
    if (!rs.aberto())
        falhar(QStringLiteral("Operação não permitida quando o objeto está fechado."));
    return !rs.eof();
}

Moeda moedaExigida(const QVariant &v)
{
    if (v.isNull())
        falhar(QStringLiteral("Uso inválido de Nulo"));
    return Moeda::deVariant(v);
}

}  // namespace pelk::anexos::registro
