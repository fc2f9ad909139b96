// Regime NORMAL: debits, credits and turnover summed from the documents of the declaration.
#include "ProgramaTestes.h"
#include "ApuracaoRegimes.h"
#include "FixturaApuracao.h"

#include <QtTest>

using namespace pelk;
using namespace pelk::apuracao;
using namespace pelk::teste::apuracao;

namespace {


// Items 001, 002, 020, 022 and 40, in that order.
Esperado normal(const char *i001, const char *i002, const char *i020, const char *i022, const char *i040)
{
    return {{1, i001}, {2, i002}, {20, i020}, {22, i022}, {40, i040}};
}

}  // namespace

// Each row writes documents for the test month and checks the five items that ApuraNormal returns.
class TstRegimeNormal : public QObject, Base {
    Q_OBJECT

private slots:
    void initTestCase() { iniciar(); }
    // A new database for each row keeps one row's documents out of the next.
    void init() { novoBanco(); }

    void acumulacoes_data()
    {
        QTest::addColumn<Docs>("docs");
        QTest::addColumn<Esperado>("esperado");

        // Every item is present even with nothing to sum.
        QTest::newRow("sem documentos") << Docs{} << normal("0,00", "0,00", "0,00", "0,00", "0,00");

        // Debit: 180 + 70 = 250,00. Turnover: 1000 + 100 = 1.100,00. The 5929 and 5410 exits add
        // to neither.
        QTest::newRow("saídas tributadas, excluídas do débito e do faturamento")
            << Docs{saida(5102, "1000").icms("180"),
                    saida(5929, "500").icms("90"),     // on both exclusion lists
                    saida(5410, "200").icms("36"),     // on both
                    saida(5152, "700").icms("70"),     // outside the turnover only
                    saida(5405, "100").icms("0")}      // on neither
            << normal("250,00", "0,00", "0,00", "0,00", "1.100,00");

        // Only the entry counts, crediting its 18,00 despite the cancel mark. An exit marked '1'
        // or left unmarked adds nothing.
        QTest::newRow("saída cancelada ou sem marca não conta; entrada conta qualquer marca")
            << Docs{saida(5102, "1000").icms("180").cancelada("'1'"),
                    saida(5601, "400").icms("40").cancelada("'1'"),
                    saida(5102, "300").icms("54").cancelada("NULL"),
                    entrada(1102, "100").icms("18").cancelada("'1'")}
            << normal("0,00", "0,00", "18,00", "0,00", "0,00");

        // Entry 1401 credits 100 + 30 = 130,00. The substitution on 1102 is not credited.
        QTest::newRow("entrada 1401 credita o ICMS e a substituição")
            << Docs{entrada(1401, "1000").icms("100").subst("30"), entrada(1102, "100").subst("9")}
            << normal("0,00", "0,00", "130,00", "0,00", "0,00");

        // Only 2102's 12,00 reaches the credits; 1551, 2934 and 3556 add nothing.
        QTest::newRow("entradas fora do crédito")
            << Docs{entrada(1551).icms("10"), entrada(2934).icms("5"), entrada(3556).icms("7"),
                    entrada(2102).icms("12")}
            << normal("0,00", "0,00", "12,00", "0,00", "0,00");

        // Item 022 gets 50 + 5 = 55,00, item 002 gets 40 + 4 = 44,00, and the turnover is 6603's
        // 100,00 alone.
        QTest::newRow("1601 vai ao crédito por transferência; 5601 à transferência de créditos")
            << Docs{entrada(1601).icms("50"), entrada(2603).icms("5"), saida(5601, "400").icms("40"),
                    saida(6603, "100").icms("4")}   // 6603 is not on the turnover's list
            << normal("0,00", "44,00", "0,00", "55,00", "100,00");

        // Only the first FOB freight's 12,00 is credited. The row with the extra argument 1, the
        // 5352 freight and the cancelled one add nothing.
        QTest::newRow("frete de entrada credita só FOB de 1000 a 3999")
            << Docs{transporte("1", 1352).com("VAL_ICMS_CALC", "12"),
                    transporte("1", 2352, 1).com("VAL_ICMS_CALC", "7"),
                    transporte("1", 5352).com("VAL_ICMS_CALC", "3"),
                    transporte("1", 1352).com("VAL_ICMS_CALC", "20").cancelada("'1'")}
            << normal("0,00", "0,00", "12,00", "0,00", "0,00");

        // Turnover: 100 + 200 = 300,00. Debit: only 6352's 24,00. The cancelled freight adds
        // nothing.
        QTest::newRow("frete de saída 5932 fatura sem debitar")
            << Docs{transporte("2", 5932).total("100").icms("9"), transporte("2", 6352).total("200").icms("24"),
                    transporte("2", 6352).total("50").icms("6").cancelada("'1'")}
            << normal("24,00", "0,00", "0,00", "0,00", "300,00");

        // Debit: 153 + 2 = 155,00, from the third value of each situation. The turnover ends at
        // 880,00. The CANC, DESC, ISS and PREF labels are matched even when padded or lower case.
        QTest::newRow("leitura Z: cancelamentos, descontos, ISS e PREF fora do faturamento")
            << Docs{ecf("1000"), situacao("CANC", "50"), situacao("DESC", "10"), situacao(" ISS ", "40"),
                    situacao("pref", "20"), situacao("1700", "880", "153"), situacao("F", "0", "2")}
            << normal("155,00", "0,00", "0,00", "0,00", "880,00");

        // The series-D row with empty values adds nothing.
        QTest::newRow("série D") << Docs{serieD("300", "30"), serieD("NULL", "NULL")}
                                 << normal("30,00", "0,00", "0,00", "0,00", "300,00");

        // Credits round each part; the turnover and the debit round only their total.
        QTest::newRow("arredondamento das parcelas")
            << Docs{entrada(1102).icms("10.004"), transporte("1", 1352).com("VAL_ICMS_CALC", "0.004"),
                    saida(5102, "10.004").icms("0.004"), serieD("0.004", "0.004")}
            << normal("0,01", "0,00", "10,00", "0,00", "10,01");

        // Each document differs from the declaration in one way: another month, type "2", another
        // registration, or a later month.
        QTest::newRow("documentos de outra declaração não contam")
            << Docs{entrada(1102).icms("18").em("201403"), saida(5102, "100").icms("18").tipo("2"),
                    serieD("300", "30").daIe(outraIe()), ecf("100").em("201405")}
            << normal("0,00", "0,00", "0,00", "0,00", "0,00");

        // The 1101 entry with an empty total still credits its 18,00.
        QTest::newRow("valores vazios contam zero")
            << Docs{entrada(1102).icms("NULL"), entrada(1101, "NULL").icms("18"), saida(5102, "NULL").icms("NULL")}
            << normal("0,00", "0,00", "18,00", "0,00", "0,00");
    }

    // ApuraNormal's result must hold exactly these five items. The stored run is then narrowed to
    // the same five and compared.
    void acumulacoes()
    {
        QFETCH(Docs, docs);
        QFETCH(Esperado, esperado);
        gravar(docs, MesTeste);

        const Itens itens = ApuraNormal(chave(MesTeste));
        QCOMPARE(descrever(itens), descrever(esperado));
        // The run leaves the same items.
        QCOMPARE(descrever(restrito(apurarGuardada(MesTeste, Regime::Normal).itens, esperado.keys())),
                 descrever(esperado));
        semMensagens();
    }

    // A query that fails counts its part as 0 and names the procedure; items 002 and 022 are
    // then left out, so the sheet keeps what it shows.
    void consultaQueFalha_data()
    {
        // Each row drops a table after writing the documents, then lists the procedure names the
        // messages must contain.
        QTest::addColumn<QString>("tabela");
        QTest::addColumn<Docs>("docs");
        QTest::addColumn<Esperado>("esperado");
        QTest::addColumn<QStringList>("procedimentos");

        // Without the series-D table, the invoices alone give 180,00 debit, 1.000,00 turnover and
        // 5,00 in item 022.
        QTest::newRow("série D ausente")
            << QStringLiteral("PELK_SERIED") << Docs{saida(5102, "1000").icms("180"), entrada(1601).icms("5")}
            << normal("180,00", "0,00", "0,00", "5,00", "1.000,00")
            << QStringList{QStringLiteral("no Projeto PELK.Dec0003.Acumular_Faturamento "),
                           QStringLiteral("no Projeto PELK.Dec0003.Acumular_DebitoSaidas ")};
        // Without the invoice table the freight credit of 12,00 remains, while items 002 and 022
        // are absent from the result.
        QTest::newRow("notas ausentes")
            << QStringLiteral("PELK_NOTAS_FISCAIS") << Docs{transporte("1", 1352).com("VAL_ICMS_CALC", "12")}
            << Esperado{{1, "0,00"}, {20, "12,00"}, {40, "0,00"}}
            << QStringList{QStringLiteral("in PELK.Dec0003.Acumular_CreditosEntradas at line"),
                           QStringLiteral("no Projeto PELK.Dec0003.Acumular_CreditosTranferencia "),
                           QStringLiteral("no Projeto PELK.Dec0003.Acumular_TranfCreditos ")};
    }

    void consultaQueFalha()
    {
        QFETCH(QString, tabela);
        QFETCH(Docs, docs);
        QFETCH(Esperado, esperado);
        QFETCH(QStringList, procedimentos);
        gravar(docs, MesTeste);
        teste::executar(QStringLiteral("DROP TABLE ") + tabela);
        // Clears the messages so only those raised by the run are checked.
        msgs().limpar();

        QCOMPARE(descrever(ApuraNormal(chave(MesTeste))), descrever(esperado));
        const QString textos = msgs().textos().join(QLatin1Char('|'));
        // Each expected text needs only to appear somewhere in the joined messages. On failure
        // they are all printed.
        for (const QString &p : procedimentos)
            QVERIFY2(textos.contains(p), qPrintable(textos));
    }
};

PELK_TESTE_SEM_JANELAS(TstRegimeNormal)
#include "tst_regimenormal.moc"
