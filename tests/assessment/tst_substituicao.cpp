// The substitution tax of payment line 05 and the wholesale regimes' item 57.
#include "ProgramaTestes.h"
#include "ApuracaoSubstituicao.h"
#include "FixturaApuracao.h"

#include <QtTest>

using namespace pelk;
using namespace pelk::apuracao;
using namespace pelk::teste::apuracao;

// Registers Substituicao with Qt's metatype system so that procedimentoDoRegime_data can use it as
// a column type and procedimentoDoRegime can read it back with QFETCH.
Q_DECLARE_METATYPE(pelk::apuracao::Substituicao)

class TstSubstituicao : public QObject, Base {
    Q_OBJECT

private slots:
    void initTestCase() { iniciar(); }
    // init runs before every data row, not once per test function, so each row's gravar starts
    // from what novoBanco sets up rather than from rows stored by the row before.
    void init() { novoBanco(); }

    // Periods are YYYYMM integers. Regime 5 gets Nenhuma from 201003 to 201212, both ends
    // included, and Geral on either side. The 201002 and 201301 rows pin those two edges. Regimes
    // 1, 2 and 4 give Geral, 6 gives Nenhuma, and 3 and 7 give Atacadista.
    void procedimentoDoRegime_data()
    {
        QTest::addColumn<int>("regime");
        QTest::addColumn<int>("periodo");
        QTest::addColumn<Substituicao>("esperado");
        QTest::newRow("1") << 1 << 201404 << Substituicao::Geral;
        QTest::newRow("2") << 2 << 201404 << Substituicao::Geral;
        QTest::newRow("4") << 4 << 201404 << Substituicao::Geral;
        QTest::newRow("5 em 201002") << 5 << 201002 << Substituicao::Geral;
        QTest::newRow("5 em 201003") << 5 << 201003 << Substituicao::Nenhuma;
        QTest::newRow("5 em 201212") << 5 << 201212 << Substituicao::Nenhuma;
        QTest::newRow("5 em 201301") << 5 << 201301 << Substituicao::Geral;
        QTest::newRow("6") << 6 << 201404 << Substituicao::Nenhuma;
        QTest::newRow("3") << 3 << 201404 << Substituicao::Atacadista;
        QTest::newRow("7") << 7 << 201404 << Substituicao::Atacadista;
    }

    void procedimentoDoRegime()
    {
        QFETCH(int, regime);
        QFETCH(int, periodo);
        QFETCH(Substituicao, esperado);
        QCOMPARE(SubstituicaoDoRegime(regimeN(regime), periodo), esperado);
    }

    void linha05_data()
    {
        QTest::addColumn<int>("regime");
        QTest::addColumn<bool>("especial");
        QTest::addColumn<QString>("item042");
        QTest::addColumn<QString>("item54");
        QTest::addColumn<Docs>("docs");
        QTest::addColumn<QString>("esperado");

        // One 5102 output of 100 and four entries. For regime 1 the expected 65,00 is 100 − 20 −
        // 10 − 5, so the 1410 entry counts even though it is cancelled, and the 1102 entry of 7 is
        // not deducted.
        const Docs saidasEDevolucoes{saida(5102).subst("100"), entrada(1410).subst("20").cancelada("'1'"),
                                     entrada(1411).subst("10"), entrada(1661).subst("5"),
                                     entrada(1102).subst("7")};
        QTest::newRow("1: deduz as devoluções, canceladas ou não")
            << 1 << false << "0" << "0" << saidasEDevolucoes << "65,00";
        QTest::newRow("2: sem dedução") << 2 << false << "0" << "0" << saidasEDevolucoes << "100,00";
        QTest::newRow("4: sem dedução") << 4 << false << "0" << "0" << saidasEDevolucoes << "100,00";
        QTest::newRow("5: sem dedução") << 5 << false << "0" << "0" << saidasEDevolucoes << "100,00";
        // 30 − 50 would be −20, but the result stops at 0,00. The 51,00 that remains is 5,1 % of
        // the 1.000,00 in item 54.
        QTest::newRow("1: devoluções acima das saídas dão zero, mais 5,1 % do item 54")
            << 1 << false << "0" << "1.000,00" << Docs{saida(5102).subst("30"), entrada(1410).subst("50")}
            << "51,00";
        QTest::newRow("FECOP das saídas acima da substituição dá zero")
            << 2 << false << "1.000,00" << "0" << Docs{saida(5102).subst("15")} << "0,00";
        QTest::newRow("contribuinte de FECOP especial não deduz")
            << 2 << true << "1.000,00" << "0" << Docs{saida(5102).subst("15")} << "15,00";
        // The expected 10,10 is 5,10 (5,1 % of 100) added to what the FECOP deduction leaves of
        // the 15. That leftover is therefore 5,00, and the item 54 share is not reduced by the
        // deduction.
        QTest::newRow("FECOP deduzido antes do item 54")
            << 1 << false << "500,00" << "100,00" << Docs{saida(5102).subst("15")} << "10,10";
        QTest::newRow("item 042 zero não deduz") << 1 << false << "0" << "0" << Docs{saida(5102).subst("15")}
                                                 << "15,00";
        QTest::newRow("só o item 54") << 1 << false << "0" << "1.000,00" << Docs{} << "51,00";
        // Of these documents, only the first 5102 with 10 reaches the 10,00. Codes 5410 to 5413
        // and 6102 add nothing. So do a 5102 whose cancellation field is '1' or NULL, and a 5102
        // with a NULL substitution amount.
        QTest::newRow("saídas que não contam")
            << 1 << false << "0" << "0"
            << Docs{saida(5102).subst("10"), saida(5410).subst("1"), saida(5411).subst("1"),
                    saida(5412).subst("1"), saida(5413).subst("1"), saida(6102).subst("1"),
                    saida(5102).subst("1").cancelada("'1'"), saida(5102).subst("1").cancelada("NULL"),
                    saida(5102).subst("NULL")}
            << "10,00";
        // Rounded once: 0,004 + 0,00153 is 0,01, where each rounded alone would give 0,00.
        QTest::newRow("sem arredondar as parcelas") << 2 << false << "0" << "0,03" << Docs{saida(5102).subst("0.004")}
                                                    << "0,01";
    }

    void linha05()
    {
        QFETCH(int, regime);
        QFETCH(bool, especial);
        QFETCH(QString, item042);
        QFETCH(QString, item54);
        QFETCH(Docs, docs);
        QFETCH(QString, esperado);
        const QString periodo = QStringLiteral("201501");
        gravar(docs, periodo);

        // Each row writes its item values in Brazilian form ("1.000,00", "0,03"), which lerBr
        // parses; the result is dereferenced without a check.
        const auto linha = Acumular_Substituicao_Tributaria(chave(periodo), regimeN(regime), especial,
                                                            *Moeda::lerBr(item042), *Moeda::lerBr(item54));
        QCOMPARE(descrever(linha), descreverBr(esperado));
        semMensagens();
    }

    // With the notes table dropped, the query inside Acumular_Substituicao_Tributaria cannot run.
    // The call then returns an empty result and reports a message naming the routine and a line.
    void linha05SemResultado()
    {
        teste::executar(QStringLiteral("DROP TABLE PELK_NOTAS_FISCAIS"));
        // Earlier messages are cleared so that the check below sees only what the failing call
        // reported.
        msgs().limpar();
        const auto linha = Acumular_Substituicao_Tributaria(chave(QStringLiteral("201501")), Regime::Normal, false, Moeda(),
                                                            Moeda::deCentavos(100000));
        QVERIFY(!linha);
        QVERIFY2(msgs().textos().join(QLatin1Char('|')).contains(
                     QStringLiteral("in PELK.Dec0003.Acumular_Substituicao_Tributaria at line")),
                 qPrintable(msgs().textos().join(QLatin1Char('|'))));
    }

    void atacadista_data()
    {
        QTest::addColumn<QString>("periodo");
        QTest::addColumn<Docs>("docs");
        QTest::addColumn<QString>("linha05");
        QTest::addColumn<QString>("item57");

        // A single ECF amount of 1000 under situation 1700. The rate depends on the period: 3,4 %
        // in 201411, 5,1 % from 201412 through 201512, and 7 % from 201601.
        const Docs ecf1000{situacao("1700", "1000")};
        QTest::newRow("201411: 3,4 %") << "201411" << ecf1000 << "34,00" << "";
        QTest::newRow("201412: 5,1 %") << "201412" << ecf1000 << "51,00" << "";
        QTest::newRow("201512: 5,1 %") << "201512" << ecf1000 << "51,00" << "";
        QTest::newRow("201601: 7 %") << "201601" << ecf1000 << "70,00" << "";

        const Docs completo{situacao("1700", "1000"), serieD("0", "30"), serieD("0", "NULL"),
                            saida(5102).subst("15"), saida(5410).subst("9"), saida(5102).subst("9").cancelada("'1'")};
        QTest::newRow("201603: ECF, série D e saídas na linha 05") << "201603" << completo << "115,00" << "";
        QTest::newRow("201604: ECF e série D no item 57") << "201604" << completo << "" << "100,00";

        // "ISS" is how PREF is stored; codes are compared without blanks and case.
        QTest::newRow("situações sem substituição")
            << "201601"
            << Docs{situacao("N", "1000"), situacao("CANC", "1000"), situacao("DESC", "1000"),
                    situacao("PREF", "1000"), situacao("F", "1000"), situacao("I", "1000"),
                    situacao("ISS", "1000"), situacao(" iss ", "1000"), situacao(" 1200 ", "100"),
                    situacao("2500", "NULL")}
            << "7,00" << "";

        // Each amount alone would round to 0,00. Only their sum, rounded once, reaches 0,01.
        QTest::newRow("arredondado uma só vez")
            << "201604" << Docs{situacao("1700", "0.05"), serieD("0", "0.002")} << "" << "0,01";
        // From 201604, item 57 is present and holds 0,00 even with no documents, rather than being
        // left empty.
        QTest::newRow("sem documentos") << "201604" << Docs{} << "" << "0,00";
    }

    void atacadista()
    {
        QFETCH(QString, periodo);
        QFETCH(Docs, docs);
        QFETCH(QString, linha05);
        QFETCH(QString, item57);
        gravar(docs, periodo);

        // Depending on the period, only one of linha05 and item57 is expected to hold an amount.
        // Rows give an empty string for the one expected to be absent.
        const SubstituicaoAtacadista r = Acumular_Substituicao_Tributaria_Atacadista(chave(periodo));
        QCOMPARE(descrever(r.linha05), descreverBr(linha05));
        QCOMPARE(descrever(r.item57), descreverBr(item57));
        if (r.item57)   // the same amount the run puts on the sheet before its save
            QCOMPARE(ParcelaEcfSerieDAtacadista(chave(periodo)), *r.item57);
        semMensagens();
    }
};

PELK_TESTE_SEM_JANELAS(TstSubstituicao)
#include "tst_substituicao.moc"
