/*
 * Formats, checks and pads the receipt number the taxpayer types. ValidarNRecibo picks its rule by
 * length. A 9-character IE is checked with ModPelk::GenDV and against the taxpayer's IE. A
 * 15-character receipt is checked with ValidarDV and a leading 7, then, through Transposicao and
 * the configured TabelaTransposicao, against the taxpayer's IE digits 3 to 8.
 */
#include "ReciboTransmissao.h"

#include "Config.h"
#include <algorithm>

#include "ModPelk.h"

namespace pelk::transmissao {

QString MascaraNRecibo(const QString &texto)
{
    const QString t = ModPelk::Trim(texto);
    switch (t.size()) {
    case 0:
        return QString();
    case 9:
        // For example "191234567" becomes "19.123.456-7". The 9 and 15 cases use the trimmed text,
        // while the default returns the text untrimmed.
        return t.left(2) + QLatin1Char('.') + t.mid(2, 3) + QLatin1Char('.') + t.mid(5, 3) + QLatin1Char('-')
               + t.mid(8, 1);
    case 15:
        return t.left(14) + QLatin1Char('-') + t.mid(14, 1);
    default:
        return texto;
    }
}

int ValidarDV(qint64 numero)
{
    // The number is zero-filled to 12 digits, and a number wider than 12 digits keeps its leftmost
    // 12. Example: 700000000001 gets only 1 × 2 = 2 from the weighed positions; 2 % 11 = 2, so the
    // digit is 11 − 2 = 9. Remainders 0 and 1 give 0.
    const QString digitos = QString::number(numero).rightJustified(12, QLatin1Char('0')).left(12);
    // Positions 12 down to 3 weigh 2 to 9 and then 2 and 3 again; the first two take no part.
    int soma = 0;
    int peso = 2;
    for (int posicao = 12; posicao >= 3; --posicao) {
        soma += (digitos.at(posicao - 1).unicode() - '0') * peso;
        peso = peso == 9 ? 2 : peso + 1;
    }
    const int r = soma % 11;
    return r < 2 ? 0 : 11 - r;
}

QString Transposicao(const QString &texto, const QString &tabela, const QString &digitos)
{
    QString resultado;
    for (const QChar c : texto) {
        // Only the first occurrence counts, so a character repeated in tabela maps to its first
        // place; a place beyond the end of digitos also gives nothing.
        const qsizetype k = tabela.indexOf(c, 0, Qt::CaseInsensitive);
        if (k >= 0 && k < digitos.size())
            resultado += digitos.at(k);
    }
    return resultado;
}

QString TabelaTransposicao()
{
    const QString tabela = configuracao(chaves::TabelaTransposicao).toString().trimmed();
    QString ordenada = tabela;
    std::sort(ordenada.begin(), ordenada.end());
    // Sorting a copy and comparing it with the ten digits accepts only a permutation of 0-9.
    // Anything else, blanks inside included, gives an empty text.
    return ordenada == QLatin1String("0123456789") ? tabela : QString();
}

QString textoSemTabelaTransposicao()
{
    return QStringLiteral("A tabela de transposição dos recibos não está configurada (") + chaves::TabelaTransposicao
           + QStringLiteral(" no arquivo PELK.ini): o Nº do Recibo não pode ser conferido.");
}

std::optional<QString> ValidarNRecibo(const QString &recibo, const QString &ie)
{
    return ValidarNRecibo(recibo, ie, TabelaTransposicao());
}

std::optional<QString> ValidarNRecibo(const QString &recibo, const QString &ie, const QString &tabela)
{
    const QString digitoErrado = QStringLiteral(" Inválido! Dígito Verificador diferente para os números digitados. ");
    if (recibo.size() == 9) {
        if (recibo.mid(8, 1) != QString::number(ModPelk::GenDV(recibo.left(8), 9)))
            return QStringLiteral("Nº de Inscrição") + digitoErrado;
        // The taxpayer's IE without its check digit.
        if (ie.isEmpty() || recibo.left(8) != ie.left(ie.size() - 1))
            return QStringLiteral("Inscrição utilizada como Nº de Recibo diferente da Inscrição do Contribuinte "
                                  "da Declaração ! ");
        return std::nullopt;
    }
    if (recibo.size() == 15) {
        if (recibo.mid(14, 1) != QString::number(ValidarDV(recibo.left(12).toLongLong()))
            || recibo.at(0) != QLatin1Char('7'))
            return QStringLiteral("Nº de Recibo") + digitoErrado;
        if (tabela.size() != 10)
            return textoSemTabelaTransposicao();
        // A receipt character absent from the table drops out, so the decoded text is shorter and
        // cannot match.
        if (Transposicao(recibo.mid(8, 6), tabela, QStringLiteral("0123456789")) != ie.mid(2, 6))
            return QStringLiteral("Nº de Recibo NÃO pentence ao Contribuinte da Declaração! ");
        return std::nullopt;
    }
    return QStringLiteral("Nº de Recibo Inválido ! Informe o Nº do Recibo da última PELK Processada, ")
           + QLatin1Char('\r') + QStringLiteral("indenpendente do Tipo ou Período. ");
}

QString ReciboParaArquivo(const QString &recibo)
{
    // A 9-digit IE such as "191234567" becomes "000000191234567"; a text of 15 or more characters
    // comes back unchanged.
    return recibo.rightJustified(15, QLatin1Char('0'));
}

}  // namespace pelk::transmissao
