/*
 * Shared helpers of the annex record classes: converting key and value texts to bound numbers,
 * trimming serials, formatting stored dates, opening recordsets and reading required money. Each
 * failure raises ErroComponente from "PELK.Anexos" with a text.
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

// Whole values under 1e15 in magnitude bind as qint64 (12.0 becomes 12); others stay double;
// infinity or NaN raises "Estouro".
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
    // A blank text is refused even where NumeroSimples accepts it.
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
    // An unreadable date stores as an empty text.
    return d.isValid() ? dialeto::dataArmazenada(d) : QString(QLatin1String(""));
}

QString serieSemBrancos(const QString &serie)
{
    return ModPelk::Trim(serie);
}

bool abrir(const QString &sql, const QVariantList &parametros, Recordset &rs)
{
    ModPelk::AbreTabela(sql, rs, parametros);
    // A recordset that did not open raises; otherwise the result tells whether a first row exists.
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
