/*
 * Holds the form's amount rules: a key filter for amount fields, a reader that turns a field or
 * cell value into a Moeda or reports it unreadable, a variant of that reader which shows the error
 * box and falls back to 0, and the plain text of an amount. RetValor adds nothing to lerValor but
 * the error path.
 */
#include "ValoresFormulario.h"
#include "Erro.h"

namespace pelk::formulario {

qint16 CampoValor(qint16 KeyAscii)
{
    const bool digito = KeyAscii >= '0' && KeyAscii <= '9';
    if (digito || KeyAscii == ',' || KeyAscii == '.' || KeyAscii == 8)
        return KeyAscii;
    return 0;
}

std::optional<Moeda> lerValor(const QVariant &valor)
{
    if (!valor.isValid() || valor.isNull())
        return Moeda();
    if (valor.typeId() == qMetaTypeId<Moeda>())
        return valor.value<Moeda>();
    switch (valor.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return Moeda::deVariant(valor);
    default:
        break;
    }
    const QString texto = valor.toString().trimmed();
    if (texto.isEmpty())
        return Moeda();
    // Only the first comma splits the text, and the decimal part keeps that comma: "1.234,56"
    // gives "1.234" and ",56", and "1,2,3" hands ",2,3" on to Moeda::lerBr whole.
    const int virgula = texto.indexOf(QLatin1Char(','));
    QString inteira = virgula >= 0 ? texto.left(virgula) : texto;
    const QString decimais = virgula >= 0 ? texto.mid(virgula) : QString();
    if (decimais.contains(QLatin1Char('.')))
        return std::nullopt;
    inteira.remove(QLatin1Char('.'));
    return Moeda::lerBr(inteira + decimais);
}

Moeda RetValor(const QVariant &valor)
{
    try {
        if (const auto lido = lerValor(valor))
            return *lido;
        // Raised inside the try so that the trap below reports it; the function then ends with 0,
        // as it does for any other error the trap catches.
        PELK_RAISE(13u, QStringLiteral("Dec0003"), QStringLiteral("Tipos incompatíveis"));
    }
    PELK_TRAP_SUPORTE("Dec0003", "RetValor")
    return Moeda();
}

QString textoSimples(const Moeda &valor)
{
    // The sql() text carries a decimal point, so every point in it becomes the comma the fields
    // show.
    QString t = valor.sql();
    t.replace(QLatin1Char('.'), QLatin1Char(','));
    return t;
}

}  // namespace pelk::formulario
