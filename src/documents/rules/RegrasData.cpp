/*
 * Reads the date boxes of the six document sheets and checks them against the declared period.
 * digitosData reduces the box text to the DDMMAAAA places, lerData parses them, and sairData
 * applies the rules in order. A date must first be readable; an incoming emission date must then
 * fall within the emission window. Other dates must not be after today and must lie in the
 * declared month, and the entry date must not precede the emission date. Every refusal empties the
 * box and sends the focus back to it.
 */
#include "RegrasData.h"

#include "ModPelk.h"

namespace pelk::documentos {

namespace {

const QString MsgInvalida = QStringLiteral("Data Inválida. Data no formato DDMMAAAA.");
const QString MsgFuturaAcentos = QStringLiteral("Data de Emissão não poderá ser maior que data atual");
const QString MsgFuturaSemAcentos = QStringLiteral("Data de Emissao nao podera ser maior que data atual");
const QString MsgPeriodo = QStringLiteral("Data não pertence ao período declarado, favor verificar período");
const QString MsgJanela = QStringLiteral("Data de Emissão não poderá ser maior que o período declarado");
const QString MsgEntradaAntes = QStringLiteral("Data de Emissão nao poderá ser maior que Data de Entrada");

QString mesDaData(const QDate &d)
{
    // Gives the four-digit year followed by the two-digit month, the same six-character form as
    // the period key it is compared with.
    return QStringLiteral("%1%2").arg(d.year(), 4, 10, QLatin1Char('0')).arg(d.month(), 2, 10, QLatin1Char('0'));
}

}  // namespace

QString nomeCaixa(CaixaData caixa)
{
    switch (caixa) {
    case CaixaData::EmissaoEntrada: return QStringLiteral("MskDataEmissao");
    case CaixaData::Entrada: return QStringLiteral("MskDataEntrada");
    case CaixaData::EmissaoSaida: return QStringLiteral("MskSEmissao");
    case CaixaData::EmissaoTalao: return QStringLiteral("MskDDataEmissao");
    case CaixaData::EmissaoECF: return QStringLiteral("Msk4DataEmissao");
    case CaixaData::EmissaoTransporte: return QStringLiteral("Msk5DataEmissao");
    }
    return QString();
}

bool dataVazia(const QString &texto)
{
    return ModPelk::tiratudo(texto, 0).isEmpty();
}

QString digitosData(const QString &texto)
{
    // Drops slashes, turns the mask's '_' into blanks and cuts trailing blanks, so "12/0_/____"
    // becomes "120", while a gap in the middle stays as a blank.
    QString d;
    for (QChar c : texto) {
        if (c == QLatin1Char('/'))
            continue;
        d.append(c == QLatin1Char('_') ? QLatin1Char(' ') : c);
    }
    while (d.endsWith(QLatin1Char(' ')))
        d.chop(1);
    return d;
}

std::optional<QDate> lerData(const QString &texto)
{
    const QString d = digitosData(texto);
    // A partly typed date has blanks in it or is short: Critica_Data alone lets some of those
    // through (a year "20  " compares above "1000"), so every place must hold a digit.
    if (d.size() != 8 || ModPelk::tiratudo(d, 0).size() != 8 || ModPelk::Critica_Data(d) != 0)
        return std::nullopt;
    // The places are read as day 0–1, month 2–3 and year 4–7; the isValid test below refuses what
    // QDate cannot build.
    const QDate data(d.mid(4, 4).toInt(), d.mid(2, 2).toInt(), d.left(2).toInt());
    if (!data.isValid())
        return std::nullopt;
    return data;
}

QDate primeiroDiaPeriodo(const QString &periodoChave)
{
    // The key must be six digits, year then month; anything else gives an invalid QDate, which
    // fimJanelaEmissao passes on.
    if (periodoChave.size() != 6 || ModPelk::tiratudo(periodoChave, 0).size() != 6)
        return QDate();
    return QDate(periodoChave.left(4).toInt(), periodoChave.mid(4, 2).toInt(), 1);
}

QDate fimJanelaEmissao(const QString &periodoChave)
{
    const QDate inicio = primeiroDiaPeriodo(periodoChave);
    // First day plus 30: in a 31-day month that is its last day, in shorter months a day of the
    // next month.
    return inicio.isValid() ? inicio.addDays(30) : QDate();
}

Resultado sairData(CaixaData caixa, const QString &texto, const QString &periodoChave, const QDate &hoje,
                   const QString &textoEmissao)
{
    // A box without digits is accepted as it stands, with no change to its text.
    if (dataVazia(texto))
        return Resultado();
    const QString foco = nomeCaixa(caixa);
    const auto recusa = [&](const QString &msg) {
        Resultado r = Resultado::recusa(msg, Icone::Exclamacao, foco);
        r.texto = QString();
        return r;
    };

    const std::optional<QDate> data = lerData(texto);
    if (!data)
        return recusa(MsgInvalida);

    // Incoming emission dates are checked only against the window end, so an earlier date passes
    // even when it falls before the period, and an invalid period key refuses every date.
    if (caixa == CaixaData::EmissaoEntrada) {
        const QDate fim = fimJanelaEmissao(periodoChave);
        if (!fim.isValid() || *data > fim)
            return recusa(MsgJanela);
        return Resultado();
    }

    // The accent-free wording is used for the talão and entry-date boxes.
    if (*data > hoje)
        return recusa((caixa == CaixaData::EmissaoTalao || caixa == CaixaData::Entrada) ? MsgFuturaSemAcentos
                                                                                        : MsgFuturaAcentos);
    if (mesDaData(*data) != periodoChave)
        return recusa(MsgPeriodo);

    if (caixa == CaixaData::Entrada) {
        // An emission date that cannot be read skips this comparison.
        const std::optional<QDate> emissao = lerData(textoEmissao);
        if (emissao && *emissao > *data)
            return recusa(MsgEntradaAntes);
    }
    return Resultado();
}

}  // namespace pelk::documentos
