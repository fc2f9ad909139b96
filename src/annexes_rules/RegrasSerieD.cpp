/*
 * Holds the series-D entry rules as plain functions on key codes, texts and amounts, so the form
 * and its checks share one set of rules. Typed keys are filtered per box, invoice numbers are read
 * by their leading digits against a range, typed amounts are parsed in Brazilian format and
 * rewritten in the standard format, and the range totals are compared with what a save would leave
 * stored.
 */
#include "RegrasSerieD.h"
#include "ModPelk.h"

#include <QRegularExpression>

namespace pelk::anexos {

qint16 CampoValor(qint16 KeyAscii)
{
    const bool digito = KeyAscii >= '0' && KeyAscii <= '9';
    if (digito || KeyAscii == ',' || KeyAscii == '.' || KeyAscii == 8)
        return KeyAscii;
    return 0;
}

bool teclaAceitaTalao(int caixa, QChar c)
{
    // Non-ASCII characters are refused before the cast to qint16, so no wide code can fold onto an
    // accepted key.
    if (c.unicode() > 0x7f)
        return false;
    const auto k = qint16(c.unicode());
    if (caixa == CaixaNumero || caixa == CaixaCPF)
        return (k >= '0' && k <= '9') || k == 8;
    return CampoValor(k) != 0;
}

int limiteCaixaTalao(int caixa)
{
    switch (caixa) {
    case CaixaNumero:
        return 9;
    case CaixaCPF:
        return 14;
    default:
        return 0;
    }
}

bool formataAoSairTalao(int caixa)
{
    return caixa == CaixaContabil || caixa == CaixaBase || caixa == CaixaICMS;
}

double numeroInicial(const QString &texto)
{
    return ModPelk::Val(texto);
}

bool textoNumerico(const QString &texto)
{
    static const QRegularExpression numero(QStringLiteral("^\\s*[+-]?\\d+\\s*$"));
    return numero.match(texto).hasMatch();
}

QString quantidadeNotasFaixa(const QString &inicio, const QString &fim)
{
    if (!textoNumerico(inicio) || !textoNumerico(fim))
        return QStringLiteral("0");
    // Example: "0101" to "0110" gives 110 − 101 + 1 = 10.
    return QString::number(qint64(numeroInicial(fim) - numeroInicial(inicio) + 1));
}

bool numeroDentroDaFaixa(const QString &numero, const QString &inicio, const QString &fim)
{
    const double n = numeroInicial(numero);
    return n >= numeroInicial(inicio) && n <= numeroInicial(fim);
}

bool documentoCompradorAceito(const QString &texto)
{
    // Empty and zero-valued texts pass before any digit or check-digit test.
    if (texto.isEmpty() || numeroInicial(texto) == 0)
        return true;
    static const QRegularExpression digitos(QStringLiteral("^\\d+$"));
    if (!digitos.match(texto).hasMatch())
        return false;
    return (texto.size() == 11 || texto.size() == 14) && ModPelk::Verifica_CGC_CPF(texto);
}

std::optional<Moeda> lerValorTalao(const QString &texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return Moeda();
    // Only the money keys reach a box by typing; anything else came in by pasting.
    for (QChar c : t)
        if (CampoValor(qint16(c.unicode() > 0x7f ? 0 : c.unicode())) == 0)
            return std::nullopt;
    // Only the first comma splits the text: a point after it refuses the amount, and points before
    // it are dropped as group marks, so "1.234,5" is read as "1234,5".
    const int virgula = int(t.indexOf(QLatin1Char(',')));
    QString inteira = virgula >= 0 ? t.left(virgula) : t;
    const QString decimais = virgula >= 0 ? t.mid(virgula) : QString();
    if (decimais.contains(QLatin1Char('.')))
        return std::nullopt;
    inteira.remove(QLatin1Char('.'));
    if (inteira.isEmpty() && decimais.size() <= 1)
        return std::nullopt;   // "." or "," alone
    const auto lido = Moeda::lerBr(inteira + decimais);
    if (!lido || !lido->dentroDoLimite() || *lido > Moeda::maximo())
        return std::nullopt;
    return lido;
}

QString textoPadraoTalao(const QString &texto)
{
    if (texto.trimmed().isEmpty())
        return texto;
    const auto lido = lerValorTalao(texto);
    return lido ? lido->padrao() : texto;
}

ExcessoTalao excessoTotaisTalao(const TotaisTalao &faixa, const TotaisTalao &registrados,
                                const TotaisTalao &armazenada, const TotaisTalao &nova)
{
    // Example: range 1000,00, stored 900,00, this invoice stored 100,00 and now 250,00 gives 900 −
    // 100 + 250 = 1050 > 1000, so Contabil; base and ICMS are checked only if the earlier totals
    // pass.
    if (faixa.contabil < registrados.contabil - armazenada.contabil + nova.contabil)
        return ExcessoTalao::Contabil;
    if (faixa.base < registrados.base - armazenada.base + nova.base)
        return ExcessoTalao::Base;
    if (faixa.icms < registrados.icms - armazenada.icms + nova.icms)
        return ExcessoTalao::ICMS;
    return ExcessoTalao::Nenhum;
}

}  // namespace pelk::anexos
