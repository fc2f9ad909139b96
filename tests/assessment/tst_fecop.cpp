// FECOP by regime and period: payment line 12 and credit item 021.
#include "ProgramaTestes.h"
#include "ApuracaoFecop.h"
#include "FixturaApuracao.h"

#include <QtTest>

using namespace pelk;
using namespace pelk::apuracao;
using namespace pelk::teste::apuracao;

namespace {


}  // namespace

class TstFecop : public QObject, Base {
    Q_OBJECT

private slots:
    // There is no init here, so itemNaApuracao calls novoBanco itself on every row, while calculo
    // needs no database.
    void initTestCase() { iniciar(); }

    void calculo_data()
    {
        // b41, b42 and b51 are the bases as Brazilian text; "" in item021 or linha12 means the
        // result keeps the value it had.
        QTest::addColumn<int>("regime");
        QTest::addColumn<int>("periodo");
        QTest::addColumn<bool>("especial");
        QTest::addColumn<QString>("b41");
        QTest::addColumn<QString>("b42");
        QTest::addColumn<QString>("b51");
        QTest::addColumn<QString>("item021");   // "": keeps its value
        QTest::addColumn<QString>("linha12");   // "": keeps its values

        QTest::newRow("1: entradas e saídas") << 1 << 201404 << false << "1.000,00" << "500,00" << "0" << "" << "30,00";
        // With the flag set, only periods from 200712 to 201212 write item 021. The rows at 200711
        // and 201301 show both edges left out.
        QTest::newRow("1: especial em 200712") << 1 << 200712 << true << "1.000,00" << "500,00" << "0" << "10,00"
                                               << "30,00";
        QTest::newRow("1: especial em 201212") << 1 << 201212 << true << "1.000,00" << "500,00" << "0" << "10,00"
                                               << "30,00";
        QTest::newRow("1: especial em 200711") << 1 << 200711 << true << "1.000,00" << "500,00" << "0" << ""
                                               << "30,00";
        QTest::newRow("1: especial em 201301") << 1 << 201301 << true << "1.000,00" << "500,00" << "0" << ""
                                               << "30,00";
        QTest::newRow("1: bases vazias") << 1 << 201404 << false << "" << "" << "" << "" << "0,00";
        // Rounded once: 0,004 + 0,004 is 0,01 where each alone is 0,00.
        QTest::newRow("1: sem arredondar as parcelas") << 1 << 201404 << false << "0,20" << "0,20" << "0" << ""
                                                       << "0,01";
        QTest::newRow("3: item 51 até 201306") << 3 << 201306 << false << "500,00" << "900,00" << "1.000,00"
                                               << "20,00" << "30,00";
        QTest::newRow("3: item 51 fora a partir de 201307") << 3 << 201307 << false << "500,00" << "900,00"
                                                            << "1.000,00" << "0,00" << "10,00";
        QTest::newRow("3: bases vazias") << 3 << 201404 << false << "" << "" << "" << "0,00" << "0,00";
        QTest::newRow("7: só entradas") << 7 << 201404 << true << "500,00" << "900,00" << "1.000,00" << ""
                                        << "10,00";
        QTest::newRow("2: nada") << 2 << 201404 << true << "500,00" << "900,00" << "1.000,00" << "" << "";
        QTest::newRow("4: nada") << 4 << 201404 << false << "500,00" << "900,00" << "0" << "" << "";
        QTest::newRow("5: nada") << 5 << 201404 << false << "500,00" << "900,00" << "0" << "" << "";
        QTest::newRow("6: nada") << 6 << 201404 << false << "500,00" << "900,00" << "1.000,00" << "" << "";
    }

    void calculo()
    {
        QFETCH(int, regime);
        QFETCH(int, periodo);
        QFETCH(bool, especial);
        QFETCH(QString, b41);
        QFETCH(QString, b42);
        QFETCH(QString, b51);
        QFETCH(QString, item021);
        QFETCH(QString, linha12);
        // FECOP is computed directly from the bases, with the period as a number, without touching
        // the database.
        const ResultadoFecop r = Calcula_FECOP(regimeN(regime), periodo, especial, br(b41), br(b42), br(b51));
        QCOMPARE(descrever(r.item021), descreverBr(item021));
        QCOMPARE(descrever(r.linha12), descreverBr(linha12));
    }

    // Item 021 as FECOP writes it (from 200704), and as the run leaves it before its save: where
    // FECOP does not write it the sheet's layout has cleared it.
    void itemNaApuracao_data()
    {
        QTest::addColumn<int>("regime");
        QTest::addColumn<QString>("periodo");
        QTest::addColumn<bool>("especial");
        QTest::addColumn<QString>("item021");     // "": FECOP does not write it
        QTest::addColumn<QString>("naApuracao");  // after the run

        QTest::newRow("1 especial em 201212") << 1 << "201212" << true << "10,00" << "10,00";
        QTest::newRow("1 especial em 201301") << 1 << "201301" << true << "" << "0,00";
        QTest::newRow("1 não especial") << 1 << "201212" << false << "" << "0,00";
        QTest::newRow("3 em 200703") << 3 << "200703" << false << "" << "0,00";
        QTest::newRow("3 em 200704") << 3 << "200704" << false << "20,00" << "20,00";
        QTest::newRow("3 em 201307") << 3 << "201307" << false << "0,00" << "0,00";
        QTest::newRow("7") << 7 << "201404" << true << "" << "0,00";
        QTest::newRow("2") << 2 << "201404" << true << "" << "0,00";
    }

    void itemNaApuracao()
    {
        QFETCH(int, regime);
        QFETCH(QString, periodo);
        QFETCH(bool, especial);
        QFETCH(QString, item021);
        QFETCH(QString, naApuracao);
        // The flag is stored as '1' when special and '2' otherwise, and item 021 is stored as 99,
        // so a cleared item shows 0,00 instead of staying at 99.
        novoBanco();
        teste::executar(QStringLiteral("UPDATE PELK_CONTRIBUINTE SET FecopEspecial = '%1'").arg(especial ? 1 : 2));
        guardarItem(periodo, 21, QStringLiteral("99"));
        guardarItem(periodo, 41, QStringLiteral("300"));
        guardarItem(periodo, 42, QStringLiteral("500"));
        guardarItem(periodo, 51, QStringLiteral("1000"));

        // The direct FECOP call gets 500 and 1.000 as its bases, not the stored 300, 500 and 1.000
        // the run below reads.
        QCOMPARE(descrever(Fecop_Item021(regimeN(regime), periodo.toInt(), especial, br(QStringLiteral("500,00")),
                                         br(QStringLiteral("1.000,00")))),
                 descreverBr(item021));
        // The full run over the stored month must leave item 021 as naApuracao, which is 0,00
        // wherever FECOP does not write it.
        const Itens itens = apurarGuardada(periodo, regimeN(regime)).itens;
        QCOMPARE(itens.value(item::Fecop).padrao(), naApuracao);
        semMensagens();
    }
};

PELK_TESTE_SEM_JANELAS(TstFecop)
#include "tst_fecop.moc"
