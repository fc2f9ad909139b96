// Key filters of the amount and number boxes, and the readings and formats of their texts.
#include "ProgramaTestes.h"
#include "FiltrosValores.h"

#include <QtTest>

using namespace pelk;
using namespace pelk::documentos;

namespace {

// What a box shows after these keys are typed at its end through its filter (Backspace deletes).
QString digitar(const QString &caixa, const QString &teclas)
{
    // A name missing from the table returns a marker text, so the failing row shows what went
    // wrong.
    const CaixaNumerica *c = caixaNumerica(caixa);
    if (!c)
        return QStringLiteral("<sem caixa>");
    QString texto;
    for (QChar ch : teclas) {
        // A '\b' in the key string stands for Backspace. Every other character is passed as its
        // UTF-16 code.
        const qint16 codigo = ch == QLatin1Char('\b') ? TeclaBackspace : qint16(ch.unicode());
        // The filter returns 0 to drop a key, TeclaBackspace to delete one, or the character to
        // insert.
        const qint16 r = filtrarTecla(c->filtro, codigo);
        // A maximo of 0 means no length limit. Otherwise keys past maximo are dropped: "12345678"
        // in txtSNumNota stops at "1234567".
        if (r == TeclaBackspace)
            texto.chop(1);
        else if (r != 0 && (c->maximo == 0 || texto.size() < c->maximo))
            texto.append(QChar(char16_t(r)));
    }
    return texto;
}

}  // namespace

class TstFiltrosValores : public QObject {
    Q_OBJECT

private slots:
    void digitacao_data()
    {
        QTest::addColumn<QString>("caixa");
        QTest::addColumn<QString>("teclas");
        QTest::addColumn<QString>("texto");
        QTest::newRow("valor: letras descartadas") << "TxtTotalNota" << "1a2,5" << "12,5";
        QTest::newRow("valor: sinais descartados") << "txtSTotalNota" << "-1+2" << "12";
        QTest::newRow("valor: backspace apaga") << "TxtFrete" << "123\b4" << "124";
        // The value filter only checks which characters are typed, not where the separators fall.
        QTest::newRow("valor: separadores em qualquer lugar") << "Txt5ValNota" << "1,2,3.4" << "1,2,3.4";
        QTest::newRow("valor: enter descartado") << "TxtValEntradas" << "1\r2" << "12";
        QTest::newRow("GT aceita valor") << "Txt4GTInicio" << "1.234,56" << "1.234,56";
        QTest::newRow("numero da nota: so digitos") << "TxtNumNota" << "1,2.3a" << "123";
        QTest::newRow("numero da nota: sete digitos") << "txtSNumNota" << "12345678" << "1234567";
        QTest::newRow("nota de transporte: so digitos") << "Txt5NumNota" << "1.234,5" << "12345";
        QTest::newRow("COO: so digitos") << "Txt4COOInicio" << "12,3" << "123";
        QTest::newRow("COO final: sete digitos") << "txt4COOFinal" << "123456789" << "1234567";
        QTest::newRow("CRZ: so digitos") << "Txt4CRZ" << "1.2" << "12";
        QTest::newRow("numero do ECF: cinco digitos") << "Txt4NumECF" << "1234567" << "12345";
        QTest::newRow("talao: numero inicial") << "Txt3Inicio" << "00,12" << "0012";
        QTest::newRow("talao: numero final") << "Txt3Final" << "9.9" << "99";
    }
    void digitacao()
    {
        QFETCH(QString, caixa);
        QFETCH(QString, teclas);
        QFETCH(QString, texto);
        QCOMPARE(digitar(caixa, teclas), texto);
    }

    void tabelaDasCaixas()
    {
        // The table holds exactly 50 boxes. The rows below check read-only flags, a length limit,
        // that a combo box is included and that TxtSerie is absent, so the look-up returns null.
        QCOMPARE(caixasNumericas().size(), 50);
        QVERIFY(caixaNumerica(QStringLiteral("Txt3Aliquota"))->somenteLeitura);
        QCOMPARE(caixaNumerica(QStringLiteral("Txt3Aliquota"))->maximo, 6);
        QVERIFY(caixaNumerica(QStringLiteral("Txt4VendaBruta"))->somenteLeitura);
        QVERIFY(!caixaNumerica(QStringLiteral("TxtTotalNota"))->somenteLeitura);
        QCOMPARE(caixaNumerica(QStringLiteral("cmbModeloDoc"))->filtro, Filtro::Valor);
        QVERIFY(!caixaNumerica(QStringLiteral("TxtSerie")));
    }

    void colagem()
    {
        // Pasted text is filtered as a whole: spaces, letters, the Backspace character, "R$" and
        // the minus sign are all removed.
        QCOMPARE(filtrarTexto(Filtro::Digitos, QStringLiteral(" 12.3a4\b")), QStringLiteral("1234"));
        QCOMPARE(filtrarTexto(Filtro::Valor, QStringLiteral("R$ -1.234,56")), QStringLiteral("1.234,56"));
    }

    void leituraRegional_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("numero");
        QTest::addColumn<qint64>("dezMilesimos");
        // dezMilesimos is the value times 10000: 1.234,56 becomes 12345600.
        QTest::newRow("milhar e decimais") << "1.234,56" << true << qint64(12345600);
        // Misplaced dots are ignored: "1.2.3" reads as 123, which is 1230000.
        QTest::newRow("pontos fora de lugar") << "1.2.3" << true << qint64(1230000);
        QTest::newRow("sem inteiros") << ",5" << true << qint64(5000);
        QTest::newRow("virgula no fim") << "5," << true << qint64(50000);
        QTest::newRow("brancos nas pontas") << " 12,00 " << true << qint64(120000);
        // A second comma, or any dot after the comma, makes the text unreadable.
        QTest::newRow("duas virgulas") << "1,2,3" << false << qint64(0);
        QTest::newRow("ponto depois da virgula") << "1,2.3" << false << qint64(0);
        QTest::newRow("so a virgula") << "," << false << qint64(0);
        QTest::newRow("so um ponto") << "." << false << qint64(0);
        QTest::newRow("letras") << "12a" << false << qint64(0);
        QTest::newRow("vazio") << "" << false << qint64(0);
    }
    void leituraRegional()
    {
        QFETCH(QString, texto);
        QFETCH(bool, numero);
        QFETCH(qint64, dezMilesimos);
        const auto v = lerRegional(texto);
        QCOMPARE(v.has_value(), numero);
        if (numero)
            QCOMPARE(v->dezMilesimos(), dezMilesimos);
    }

    void caixaVaziaLeZero()
    {
        // Unlike lerRegional, which rejects empty text, a box holding only blanks reads as zero.
        // Malformed text still gives no value.
        QCOMPARE(lerCaixaValor(QStringLiteral("  "))->dezMilesimos(), qint64(0));
        QVERIFY(!lerCaixaValor(QStringLiteral("1,2,3")));
    }

    void leituraInicial_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<double>("numero");
        // lerNumeroInicial reads a leading number with the dot as the decimal mark and stops at
        // the comma. "0,50" gives 0 and "1.234,56" gives 1.234.
        QTest::newRow("virgula encerra") << "0,50" << 0.0;
        QTest::newRow("ponto e decimal") << "1.234,56" << 1.234;
        QTest::newRow("inteiro") << "12,00" << 12.0;
        QTest::newRow("sem numero") << "abc" << 0.0;
        QTest::newRow("zeros a esquerda") << "0000100" << 100.0;
    }
    void leituraInicial()
    {
        QFETCH(QString, texto);
        QFETCH(double, numero);
        QCOMPARE(lerNumeroInicial(texto), numero);
    }

    void seteDigitos_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("formatado");
        // Numbers are zero-padded to seven digits, and longer ones are kept whole. Empty or
        // non-numeric text is returned as typed, and "12,5" is rounded to 13 before padding.
        QTest::newRow("completa com zeros") << "45" << "0000045";
        QTest::newRow("ja tem sete") << "0000123" << "0000123";
        QTest::newRow("mais de sete") << "12345678" << "12345678";
        QTest::newRow("vazio fica vazio") << "" << "";
        QTest::newRow("texto que nao e numero") << "12a" << "12a";
        QTest::newRow("decimais arredondados") << "12,5" << "0000013";
    }
    void seteDigitos()
    {
        QFETCH(QString, texto);
        QFETCH(QString, formatado);
        QCOMPARE(formatoSeteDigitos(texto), formatado);
    }
};

PELK_TESTE_SEM_JANELAS(TstFiltrosValores)
#include "tst_filtros_valores.moc"
