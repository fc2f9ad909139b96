// The presumed-credit figures of the incentive sheet against the assessment and the
// production invoices: stale figures would file a credit that no longer matches the books.
#include "Verificacoes.h"
#include "VerificacoesInterno.h"

#include "Erro.h"
#include "Moeda.h"

#include <QHash>

namespace pelk::declaracoes {

using namespace interno;

// Built once, on the first call: 17 codes of the 5xxx group and 19 of the 6xxx group.
const QList<int> &cfopsProducao()
{
    static const QList<int> codigos = {
        5101, 5103, 5105, 5111, 5113, 5116, 5118, 5122, 5151, 5155, 5401, 5402, 5408, 5414, 5551, 5552, 5553,
        6101, 6103, 6105, 6107, 6111, 6113, 6116, 6118, 6122, 6151, 6155, 6401, 6408, 6414, 6551, 6552, 6553,
        6124, 6125,
    };
    return codigos;
}

namespace {

// Whole cents of an amount, rounded half to even (the figures are compared as the
// assessment rounds them).
qint64 centavos(Moeda m)
{
    // Splits into whole cents and the remaining hundredths of a cent; a negative remainder is
    // moved into 0..99 by taking one cent off. Examples: 12.3450 (123450) gives 1234 remainder 50,
    // which is even, so 12.34. 12.3550 gives 1235 remainder 50, which is odd, so 12.36. -12.3450
    // gives -1235 remainder 50, odd, so -12.34.
    qint64 q = m.dezMilesimos() / 100;
    qint64 r = m.dezMilesimos() % 100;
    if (r < 0) {
        r += 100;
        q -= 1;
    }
    if (r > 50 || (r == 50 && (q & 1)))
        q += 1;
    return q;
}

// base × parte ÷ todo in whole cents, rounded half to even, without losing a digit.
qint64 proporcaoEmCentavos(Moeda base, Moeda parte, Moeda todo)
{
    __int128 num = __int128(base.dezMilesimos()) * parte.dezMilesimos();
    __int128 den = __int128(todo.dezMilesimos()) * 100;
    // The denominator is made positive so that the remainder fix-up and the half-to-even test
    // below deal with one sign only.
    if (den < 0) {
        num = -num;
        den = -den;
    }
    __int128 q = num / den;
    __int128 r = num % den;
    if (r < 0) {
        r += den;
        q -= 1;
    }
    if (2 * r > den || (2 * r == den && (q & 1)))
        q += 1;
    return qint64(q);
}

const QString Inicio =
    QStringLiteral("Foram encontrada(s) inconsistência(s) na PELK com relação ao cálculo do Crédito Presumido. ");
const QString Alteracao = QStringLiteral(
    "Isso acontece devido a alteração(ões) na declaração e/ou apuração após o cálculo do Crédito Presumido. ");
const QString Refazer = QStringLiteral(
    "Para gerar a Declaração é necessário antes refazer o cálculo do Crédito Presumido na ficha Apuração do Crédito "
    "Presumido. ");

Achados mensagem(const QStringList &partes)
{
    return Achados::recusa(Inicio + CR + partes.join(CR));
}

}  // namespace

// Steps run in a fixed order and the first mismatch refuses with its own message: totals, then
// reversal and presumed credit, then transfer, then the reversal share, then the production
// turnover.
Achados ValidarIncentivoFiscal(const ChaveDeclaracao &chave)
{
    Recordset rs;
    try {
        const QVariantList k = chave.parametros();

        // Only a NORMAL declaration that carries a presumed credit (item 24) is concerned.
        if (!consultar(QStringLiteral(
                           "SELECT C.KOMR FROM PELK_DECLARACAO AS D INNER JOIN PELK_CONTRIBUINTE AS C ON C.IE = D.IE "
                           "WHERE D.IE = ? AND D.PERIODO = ? AND D.TIPO_DECLARACAO = ? AND Trim(D.REGIME) = '1' "
                           "AND EXISTS (SELECT 1 FROM PELK_Itens_Declaracao AS I WHERE I.IE = D.IE "
                           "AND I.PERIODO = D.PERIODO AND I.TIPO_DECLARACAO = D.TIPO_DECLARACAO AND I.NUM_ITEM = 24)"),
                       rs, k))
            return Achados::falhaJaInformada();
        // No row means the declaration is not NORMAL, has no item 24, or has no taxpayer row for
        // the join; it passes untouched.
        if (rs.eof())
            return Achados::ok();
        // Only the value 3 changes how the expected reversal is computed below.
        const int komr = int(ModPelk::Val(rs.texto(QStringLiteral("KOMR"))));
        ModPelk::FechaRS(rs);

        if (!consultar(QStringLiteral("SELECT NUM_ITEM, VAL_ITEM FROM PELK_Itens_Declaracao "
                                      "WHERE IE = ? AND PERIODO = ? AND TIPO_DECLARACAO = ? "
                                      "AND NUM_ITEM IN (5, 6, 14, 24, 27, 305, 307, 308, 309, 310, 375, 379, 383, 387)"),
                       rs, k))
            return Achados::falhaJaInformada();
        if (rs.eof())
            return Achados::ok();
        QHash<int, Moeda> item;
        // Several rows with the same item number add up, and an item with no row reads as Moeda()
        // through QHash::value.
        for (; !rs.eof(); rs.moveNext())
            item[rs.valor(QStringLiteral("NUM_ITEM")).toInt()] += Moeda::deVariant(rs.valor(QStringLiteral("VAL_ITEM")));
        ModPelk::FechaRS(rs);

        const Moeda totalDebito = item.value(5), estornoCredito = item.value(6), credATransf = item.value(14),
                    credPresumido = item.value(24), totalCredito = item.value(27), incEstorno = item.value(305),
                    incFatur = item.value(307), incTotalDebito = item.value(308), incTotalCredito = item.value(309),
                    incCredPresumido = item.value(310),
                    incFaturDistr = item.value(375) + item.value(379) + item.value(383) + item.value(387);

        // Compared in whole cents: the sheet's credit total must equal the assessment's total
        // credit less the presumed credit, and the sheet's debit total must equal the total debit
        // less the credit reversal.
        if (centavos(incTotalCredito) != centavos(totalCredito - credPresumido)
            || centavos(incTotalDebito) != centavos(totalDebito - estornoCredito))
            return mensagem({QStringLiteral("Valor do Total do Débito e/ou Crédito da Apuração é diferente do utilizado "
                                            "no cálculo do Crédito Presumido. "),
                             Alteracao, Refazer});

        if (centavos(estornoCredito) != centavos(incEstorno) || centavos(credPresumido) != centavos(incCredPresumido))
            return mensagem({QStringLiteral("Valor do Estorno de Crédito e/ou o Valor do Crédito Presumido da Apuração "
                                            "é diferente do calculado na Ficha Crédito Presumido. "),
                             Alteracao, Refazer});

        // Refused only when both values are positive; a zero or negative value on either side
        // passes.
        if (credPresumido > Moeda() && credATransf > Moeda())
            return mensagem({QStringLiteral("Na utilização do Crédito Presumido é proibida a Transferência de Crédito "
                                            "para o mês seguinte. "),
                             QStringLiteral("Caso o campo Crédito a Transferir tenha valor, houve alteração na "
                                            "declaração e/ou apuração após o cálculo do Crédito Presumido. "),
                             Refazer});

        // Code 3 reverses the credits in the share of the turnover distributed to the
        // incentive rates; with no turnover at all there is nothing to distribute, and no
        // reversal is due.
        const Moeda base = Moeda::deCentavos(centavos(totalCredito - credPresumido));
        // Outside code 3, the whole base is the expected reversal. With code 3, a base of 1000.00,
        // a distributed turnover of 250.00 and a production turnover of 1000.00 give 25000 cents.
        qint64 esperado = centavos(base);
        if (komr == 3)
            esperado = incFatur.zero() ? 0 : proporcaoEmCentavos(base, incFaturDistr, incFatur);
        if (centavos(incEstorno) != esperado)
            return mensagem({QStringLiteral("O valor do estorno de crédito está inconsistente e deve ser recalculado. "),
                             QStringLiteral("Para gerar a Declaração é necessário antes refazer o cálculo redistribuindo "
                                            "o faturamento na ficha Apuração do Crédito Presumido. ")});

        // The production turnover of the invoices; no production invoice makes it 0.
        QStringList codigos;
        // The codes come from the constant list as integers, so they are pasted into the statement
        // while the key values stay bound.
        for (int c : cfopsProducao())
            codigos << QString::number(c);
        if (!consultar(QStringLiteral("SELECT IFNULL(Sum(VAL_TOT_NOTA), 0) AS Faturamento FROM PELK_NOTAS_FISCAIS "
                                      "WHERE IE = ? AND PERIODO = ? AND TIPO_DECLARACAO = ? AND TIPO = '2' "
                                      "AND CANCELADA = '0' AND CFOP IN (")
                           + codigos.join(QStringLiteral(", ")) + QLatin1Char(')'),
                       rs, k))
            return Achados::falhaJaInformada();
        const Moeda faturamento = Moeda::deVariant(rs.valor(QStringLiteral("Faturamento")));
        ModPelk::FechaRS(rs);
        // The invoices' production turnover (exit invoices, not cancelled, production CFOPs) must
        // match the sheet's item 307 to the cent.
        if (centavos(faturamento) != centavos(incFatur))
            return mensagem({QStringLiteral("O Total do Faturamento de Produção está diferente do valor do Faturamento "
                                            "de Produção da ficha Apuração Crédito Presumido. "),
                             QStringLiteral("Isso aconte devido a inclusão, exclusão e/ou alteração de valor de notas "
                                            "fiscais utilizadas no cálculo do Crédito Presumido. "),
                             Refazer});
        return Achados::ok();
    }
    PELK_TRAP("Dec0004", "ValidarIncentivoFiscal")
    ModPelk::FechaRS(rs);
    // Reached after the trap; the recordset may still be open from the step that failed.
    return Achados::falhaJaInformada();
}

}  // namespace pelk::declaracoes
