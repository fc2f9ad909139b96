// The DAR's collection code: check digits, digitable line, due date and the refusals that keep a
// short or wrong code off a slip.
#include "ProgramaTestes.h"
#include "CodigoArrecadacao.h"
#include "Config.h"
#include "PelkTeste.h"

#include <QtTest>

using namespace pelk;
using namespace pelk::recolhimento;

namespace {

// The slip of the hand computation below.
DadosDar codDarFixtura()
{
    // Each value here feeds the hand computation above codigoDaFixturaCalculadoAMao, and
    // valorEmTexto and recusas start from this slip and change one field, so changing any field
    // here changes the expected strings there.
    DadosDar d;
    d.ie = 61234567;
    d.periodo = *Periodo::de(2015, 12);
    d.codigoReceita = QStringLiteral("113387");
    // A single decimal digit is read as 1.234,50, which the value field shows as 123450 cents.
    d.valor = *Moeda::lerBr(QStringLiteral("1.234,5"));
    d.codigoOrgao = QStringLiteral("0123");
    return d;
}

}  // namespace

// Each slot checks montarCodigoArrecadacao or one of its helpers against values worked by hand,
// and checks each refusal against its exact message text.
class TstCodigoArrecadacao : public QObject {
    Q_OBJECT

private slots:
    // IE 061234567, period 12/2015, revenue 113387, 1.234,50, organ 0123.
    //   value field    1.234,50 → 123450 cents → "00000123450"
    //   document no.   "201" "113387" "061234567" "201512" "0"
    //   43 digits      856 00000123450 0123 2011133870612345672015120
    //   weights        2121212121212121212121212121212121212121212 (2 at the rightmost digit)
    //   digit sums     7 5 3 0 0 0 0 0 2 2 6 4 1 0 0 1 4 3 4 0 2 1 2 3 6 8 5 0 3 1 4 3 8 5 3 7 4 0 2 5 2 2 0
    //                  (8×2=16→1+6=7, 5×1=5, 6×2=12→3, …) = 118; 118 mod 10 = 8 → digit 10−8 = 2
    //   code           856 2 00000123450 0123 2011133870612345672015120
    // Blocks of the digitable line, weights 21212121212:
    //   85620000012: 7+5+3+2+0+0+0+0+0+1+4 = 22 → 8
    //   34500123201: 6+4+1+0+0+1+4+3+4+0+2 = 25 → 5
    //   11338706123: 2+1+6+3+7+7+0+6+2+2+6 = 42 → 8
    //   45672015120: 8+5+3+7+4+0+2+5+2+2+0 = 38 → 2
    void codigoDaFixturaCalculadoAMao()
    {
        const ResultadoCodigo r = montarCodigoArrecadacao(codDarFixtura());
        QVERIFY2(r.ok(), qPrintable(r.ok() ? QString() : r.motivo()));
        QCOMPARE(r.codigo().codigo, QStringLiteral("85620000012345001232011133870612345672015120"));
        QCOMPARE(r.codigo().linhaDigitavel,
                 QStringLiteral("85620000012 8 34500123201 5 11338706123 8 45672015120 2"));
        QCOMPARE(r.codigo().campoValor, QStringLiteral("00000123450"));
        QCOMPARE(r.codigo().numeroDocumento, QStringLiteral("2011133870612345672015120"));
        // The due date is day 15 of the month after the period, so 12/2015 rolls into January
        // 2016.
        QCOMPARE(r.codigo().vencimento, QDate(2016, 1, 15));
    }

    // The identifier picks the rule: in these rows 6 and 7 use modulo 10, 8 and 9 use modulo 11,
    // and 5 gives no digit.
    void digitoVerificador_data()
    {
        QTest::addColumn<int>("identificador");
        QTest::addColumn<QString>("digitos");
        QTest::addColumn<int>("esperado");   // -1: no digit can be made
        // Modulo 10: 1×2 = 2 → 8; 5×2 = 10 → 1+0 → 9; 9×2 = 18 → 9 → 1.
        QTest::newRow("m10 zero") << 6 << QStringLiteral("0") << 0;
        QTest::newRow("m10 um") << 6 << QStringLiteral("1") << 8;
        QTest::newRow("m10 produto de dois dígitos") << 6 << QStringLiteral("5") << 9;
        QTest::newRow("m10 nove") << 7 << QStringLiteral("9") << 1;
        // 9×2 → 9, 1×1 → 1: sum 10, remainder 0 → 0.
        QTest::newRow("m10 resto zero") << 6 << QStringLiteral("19") << 0;
        // Modulo 11: 5×2 = 10 → 11−10 = 1; 6×2 = 12, remainder 1 → 0.
        QTest::newRow("m11 resto dez") << 8 << QStringLiteral("5") << 1;
        QTest::newRow("m11 resto um") << 8 << QStringLiteral("6") << 0;
        // 9×2+8×3+7×4+6×5+5×6+4×7+3×8+2×9 and then the weights start over: 1×2. 202 mod 11 = 4 → 7.
        QTest::newRow("m11 pesos recomeçam") << 9 << QStringLiteral("123456789") << 7;
        // Empty text, a letter or a leading blank all give no digit, so the digit string is not
        // trimmed before it is checked.
        QTest::newRow("vazio") << 6 << QString() << -1;
        QTest::newRow("letra") << 6 << QStringLiteral("12a4") << -1;
        QTest::newRow("branco") << 8 << QStringLiteral(" 124") << -1;
        // Identifier 5 matches neither rule, so even the plain digits 124 get no digit.
        QTest::newRow("identificador sem módulo") << 5 << QStringLiteral("124") << -1;
    }
    void digitoVerificador()
    {
        QFETCH(int, identificador);
        QFETCH(QString, digitos);
        QFETCH(int, esperado);
        // value_or(-1) turns an empty optional into the -1 that the rows use for no digit.
        QCOMPARE(recolhimento::digitoVerificador(identificador, digitos).value_or(-1), esperado);
    }

    // The line cuts the 44 digits into four blocks of 11, and each block is followed by a space,
    // its own check digit and another space.
    void linhaDigitavel_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("fixtura") << QStringLiteral("85620000012345001232011133870612345672015120")
                                 << QStringLiteral("85620000012 8 34500123201 5 11338706123 8 45672015120 2");
        // Identifier 8: the blocks check with modulo 11 (8×4+5×3+8×2 = 63, remainder 8 → 3), where
        // modulo 10 would give 1.
        QTest::newRow("identificador 8") << QStringLiteral("858").leftJustified(44, QLatin1Char('0'))
                                         << QStringLiteral("85800000000 3 00000000000 0 00000000000 0 00000000000 0");
        // Anything other than exactly 44 digits gives an empty string: one digit short, one digit
        // over, or a letter in the last place.
        QTest::newRow("43 dígitos") << QStringLiteral("8562000001234500123201113387061234567201512") << QString();
        QTest::newRow("45 dígitos") << QStringLiteral("856200000123450012320111338706123456720151200") << QString();
        QTest::newRow("letra") << QStringLiteral("8562000001234500123201113387061234567201512X") << QString();
    }
    void linhaDigitavel()
    {
        QFETCH(QString, codigo);
        QFETCH(QString, esperado);
        QCOMPARE(recolhimento::linhaDigitavel(codigo), esperado);
    }

    // In each row the day is 15 of the following month, so the length of the period's month plays
    // no part.
    void vencimento_data()
    {
        QTest::addColumn<int>("ano");
        QTest::addColumn<int>("mes");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("dezembro vira o ano") << 2015 << 12 << QStringLiteral("15/01/2016");
        QTest::newRow("fevereiro bissexto") << 2016 << 2 << QStringLiteral("15/03/2016");
        QTest::newRow("janeiro") << 2016 << 1 << QStringLiteral("15/02/2016");
        QTest::newRow("mês de 31 dias") << 2015 << 7 << QStringLiteral("15/08/2015");
    }
    void vencimento()
    {
        QFETCH(int, ano);
        QFETCH(int, mes);
        QFETCH(QString, esperado);
        QCOMPARE(textoVencimento(*Periodo::de(ano, mes)), esperado);
        // A default Periodo, which recusas treats as an invalid period, gives empty text instead
        // of a date.
        QVERIFY(textoVencimento(Periodo()).isEmpty());
    }

    // Amounts as the payments sheet writes them: the whole Brazilian number goes into the value
    // field, so a total under 1,00 still has its code.
    void valorEmTexto_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("campo");
        // The field is the amount in cents, left-padded with zeros to 11 digits: 0,50 → 50 cents →
        // 00000000050.
        QTest::newRow("cinquenta centavos") << QStringLiteral("0,50") << QStringLiteral("00000000050");
        QTest::newRow("milhar") << QStringLiteral("1.234,56") << QStringLiteral("00000123456");
        // Half a cent rounds up to one cent, while recusas shows 0,0049 rounding down to zero.
        QTest::newRow("meio centavo arredonda para cima") << QStringLiteral("0,005") << QStringLiteral("00000000001");
        // 99999999999 cents is the largest amount the 11-digit field holds.
        QTest::newRow("o maior") << QStringLiteral("999.999.999,99") << QStringLiteral("99999999999");
    }
    void valorEmTexto()
    {
        QFETCH(QString, texto);
        QFETCH(QString, campo);
        // Text that does not read as a number gives no value, as the "abc" check at the end shows.
        const std::optional<Moeda> valor = lerValorDar(texto);
        QVERIFY(valor);
        DadosDar d = codDarFixtura();
        d.valor = *valor;
        const ResultadoCodigo r = montarCodigoArrecadacao(d);
        QVERIFY2(r.ok(), qPrintable(r.ok() ? QString() : r.motivo()));
        QCOMPARE(r.codigo().codigo.size(), 44);
        // The value field sits after the three-digit prefix and the general digit at index 3, so
        // it starts at index 4.
        QCOMPARE(r.codigo().codigo.mid(4, 11), campo);
        // The general digit still answers for the amount that went in.
        const QString semDigito = r.codigo().codigo.left(3) + r.codigo().codigo.mid(4);
        QCOMPARE(r.codigo().codigo.at(3).digitValue(), *digitoModulo10(semDigito));
        QVERIFY(!lerValorDar(QStringLiteral("abc")));
    }

    // Each row changes one field of the fixture slip and expects the build to be refused with
    // exactly that text.
    void recusas_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("motivo");
        const QString naoPositivo = QStringLiteral("O valor do DAR deve ser maior que zero.");
        QTest::newRow("valor zero") << "valor" << "0,00" << naoPositivo;
        QTest::newRow("valor negativo") << "valor" << "-10,00" << naoPositivo;
        // 0,0049 is above zero but is refused as not positive, so the check runs on the amount
        // after rounding to cents.
        QTest::newRow("menos de meio centavo") << "valor" << "0,0049" << naoPositivo;
        QTest::newRow("valor grande demais") << "valor" << "1.000.000.000,00"
            << QStringLiteral("O valor do DAR (1.000.000.000,00) é maior que o maior valor aceito no código de barras (999.999.999,99).");
        QTest::newRow("arredonda para além do campo") << "valor" << "999.999.999,995"
            << QStringLiteral("O valor do DAR (1.000.000.000,00) é maior que o maior valor aceito no código de barras (999.999.999,99).");
        // A code made only of blanks counts as not configured, not as a short code.
        QTest::newRow("órgão ausente") << "orgao" << "  "
            << QStringLiteral("O código do órgão arrecadador do DAR não está configurado.");
        // A short code and a code with a letter get the same message, which quotes the text as
        // given.
        QTest::newRow("órgão curto") << "orgao" << "123"
            << QStringLiteral("O código do órgão arrecadador do DAR (123) deve ter quatro dígitos.");
        QTest::newRow("órgão com letra") << "orgao" << "12A4"
            << QStringLiteral("O código do órgão arrecadador do DAR (12A4) deve ter quatro dígitos.");
        QTest::newRow("receita curta") << "receita" << "11338"
            << QStringLiteral("O código da receita do DAR (11338) deve ter seis dígitos.");
        // Both zero and a ten-digit number are refused; the fixture's eight-digit 61234567 appears
        // zero-padded to nine digits as 061234567 in the document number.
        QTest::newRow("IE zero") << "ie" << "0" << QStringLiteral("A inscrição estadual do DAR (0) não é válida.");
        QTest::newRow("IE de dez dígitos") << "ie" << "1234567890"
            << QStringLiteral("A inscrição estadual do DAR (1234567890) não é válida.");
        QTest::newRow("sem período") << "periodo" << ""
            << QStringLiteral("O período de referência do DAR não é válido.");
    }
    void recusas()
    {
        QFETCH(QString, campo);
        QFETCH(QString, valor);
        QFETCH(QString, motivo);
        DadosDar d = codDarFixtura();
        // The campo column picks which field the row's text replaces; any name not listed falls to
        // the last branch, which resets the period and ignores the text.
        if (campo == QLatin1String("valor"))
            d.valor = *Moeda::lerBr(valor);
        else if (campo == QLatin1String("orgao"))
            d.codigoOrgao = valor;
        else if (campo == QLatin1String("receita"))
            d.codigoReceita = valor;
        else if (campo == QLatin1String("ie"))
            d.ie = valor.toLongLong();
        else
            d.periodo = Periodo();
        const ResultadoCodigo r = montarCodigoArrecadacao(d);
        QVERIFY(!r.ok());
        QCOMPARE(r.motivo(), motivo);
    }

    // The organ code is the installation's setting, read as the user typed it there.
    void orgaoDaConfiguracao()
    {
        // amb stays alive for the whole slot, and within it no organ code is configured at first,
        // so the build fails.
        teste::Ambiente amb;
        QCOMPARE(codigoOrgaoConfigurado(), QString());
        DadosDar d = codDarFixtura();
        d.codigoOrgao = codigoOrgaoConfigurado();
        QVERIFY(!montarCodigoArrecadacao(d).ok());

        // The stored text has blanks around it, yet the code still builds, and the four digits
        // land at index 15, after prefix (3), digit (1) and value field (11).
        gravarConfiguracao(chaves::CodigoOrgaoArrecadacao, QStringLiteral(" 0123 "));
        d.codigoOrgao = codigoOrgaoConfigurado();
        const ResultadoCodigo r = montarCodigoArrecadacao(d);
        QVERIFY(r.ok());
        QCOMPARE(r.codigo().codigo.mid(15, 4), QStringLiteral("0123"));
    }
};

PELK_TESTE_SEM_JANELAS(TstCodigoArrecadacao)
#include "tst_codigo_arrecadacao.moc"
