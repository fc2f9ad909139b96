/*
 * Turns the talão and transport sheets' field rules into plain results. The two static box lists
 * name the boxes that a hidden tax block empties, and each rule returns a BlocoImposto or a
 * Resultado for the sheet to apply.
 */
#include "RegrasTalaoTransporte.h"

#include "FiltrosValores.h"
#include "ModPelk.h"

namespace pelk::documentos {

const QStringList &caixasImpostoTalao()
{
    static const QStringList c = {QStringLiteral("Txt3ValContabil"), QStringLiteral("Txt3BaseCalculo"),
                                  QStringLiteral("Txt3ICMSRetido"),  QStringLiteral("Txt3Aliquota"),
                                  QStringLiteral("Txt3Isentas"),     QStringLiteral("Txt3Outros")};
    return c;
}

const QStringList &caixasImpostoTransporte()
{
    static const QStringList c = {QStringLiteral("Txt5BaseCalculo"), QStringLiteral("Txt5ICMSRetido"),
                                  QStringLiteral("Txt5Isentas"), QStringLiteral("Txt5Outros"),
                                  QStringLiteral("Txt5ValNota")};
    return c;
}

BlocoImposto regraCancelamentoTalao(bool cancelada)
{
    return BlocoImposto{!cancelada, cancelada ? caixasImpostoTalao() : QStringList()};
}

Resultado regraAliquotaTalao(const QString &aliquota)
{
    const auto taxa = lerRegional(aliquota);
    // Compared in cents, so exactly 27 passes; unreadable text passes too.
    if (taxa && *taxa > Moeda::deCentavos(2700))
        return Resultado::recusa(QStringLiteral("Alíquota não pode ser maior que 27%"), Icone::Critico,
                                 QStringLiteral("Txt3ICMSRetido"));
    return Resultado();
}

QString formatoNumeroTalao(const QString &texto)
{
    return formatoSeteDigitos(texto);
}

Resultado regraNumeroFinalTalao(const QString &inicio, const QString &fim)
{
    Resultado r;
    // The final number is always rewritten, even when the rule passes, and the comparison reads
    // that formatted text. Example: start "50" and final "49" become "0000049", 49 < 50, so it is
    // refused and emptied; equal numbers pass.
    r.texto = formatoSeteDigitos(fim);
    if (inicio.trimmed().isEmpty() || r.texto->trimmed().isEmpty())
        return r;
    const auto a = lerRegional(inicio);
    const auto b = lerRegional(*r.texto);
    if (!a || !b || *a > *b) {
        r = Resultado::recusa(QStringLiteral("Valor não pode ser menor que o inicial"), Icone::Critico,
                              QStringLiteral("Txt3Final"));
        r.texto = QString();
    }
    return r;
}

BlocoImposto Validar_CIF_FOB(const QString &cfop, bool fob)
{
    const QString d = ModPelk::tiratudo(cfop, 0);
    // Example: CFOP "5353" gives 5 and shows the block whatever the freight; "1353" without FOB
    // hides it and empties the five boxes.
    const int primeiro = d.isEmpty() ? 0 : d.at(0).unicode() - '0';
    const bool visivel = primeiro > 4 || fob;
    return BlocoImposto{visivel, visivel ? QStringList() : caixasImpostoTransporte()};
}

}  // namespace pelk::documentos
