// Money: Brazilian text in and out, exact sums, rounding to the cent.
#include "ProgramaTestes.h"
#include "Moeda.h"

#include <QtTest>

using pelk::Moeda;

// Amounts are held as whole ten-thousandths, value × 10000, which keeps sums exact.
class TstMoeda : public QObject {
    Q_OBJECT
private slots:
    void lerBr_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("valido");
        QTest::addColumn<qint64>("dezMilesimos");
        QTest::newRow("plain") << "1234,56" << true << qint64(12345600);
        // 1234.5 × 10000 = 12345000.
        QTest::newRow("thousands") << "1.234,5" << true << qint64(12345000);
        QTest::newRow("millions") << "12.345.678,90" << true << qint64(123456789000);
        QTest::newRow("negative") << "-0,01" << true << qint64(-100);
        // Dots with no comma are read as thousands grouping: 500000 × 10000 = 5000000000.
        QTest::newRow("no decimals") << "500.000" << true << qint64(5000000000);
        QTest::newRow("blanks") << "  7,00 " << true << qint64(70000);
        // 0.123456 × 10000 = 1234.56, rounded to 1235.
        QTest::newRow("more decimals rounded") << "0,123456" << true << qint64(1235);
        QTest::newRow("empty") << "" << false << qint64(0);
        QTest::newRow("letters") << "12a" << false << qint64(0);
        // Each group after a dot must have three digits, so "23" makes the text invalid.
        QTest::newRow("bad grouping") << "1.23,00" << false << qint64(0);
        QTest::newRow("two commas") << "1,2,3" << false << qint64(0);
    }
    void lerBr()
    {
        QFETCH(QString, texto);
        QFETCH(bool, valido);
        QFETCH(qint64, dezMilesimos);
        const auto m = Moeda::lerBr(texto);
        QCOMPARE(m.has_value(), valido);
        if (valido)
            QCOMPARE(m->dezMilesimos(), dezMilesimos);
    }

    void formatos_data()
    {
        QTest::addColumn<qint64>("dezMilesimos");
        QTest::addColumn<QString>("padrao");
        QTest::addColumn<QString>("sql");
        QTest::newRow("zero") << qint64(0) << "0,00" << "0";
        QTest::newRow("thousands") << qint64(12345000) << "1.234,50" << "1234.5";
        // 50 ten-thousandths is 0.005: padrao rounds it to the cent, while sql keeps all four
        // decimals.
        QTest::newRow("half cent rounds up") << qint64(50) << "0,01" << "0.005";
        // -1234.5678 rounds to -1.234,57 for display; sql drops only trailing zeros.
        QTest::newRow("negative") << qint64(-12345678) << "-1.234,57" << "-1234.5678";
        QTest::newRow("million") << qint64(10000000000) << "1.000.000,00" << "1000000";
    }
    void formatos()
    {
        QFETCH(qint64, dezMilesimos);
        QFETCH(QString, padrao);
        QFETCH(QString, sql);
        const Moeda m = Moeda::deDezMilesimos(dezMilesimos);
        QCOMPARE(m.padrao(), padrao);
        QCOMPARE(m.sql(), sql);
        // The sql form must read back through lerInvariante to the same value with nothing lost.
        QCOMPARE(Moeda::lerInvariante(sql)->dezMilesimos(), dezMilesimos);
    }

    void somasExatas()
    {
        Moeda total;
        for (int i = 0; i < 1000; ++i)
            total += Moeda::deDouble(0.1);
        QCOMPARE(total, Moeda::deCentavos(10000));
        QCOMPARE(Moeda::deDouble(0.1 + 0.2), Moeda::deDouble(0.3));
        // 17 percent of 10.00 is 1.70.
        QCOMPARE(Moeda::deCentavos(1000).percentual(Moeda::deDouble(17)), Moeda::deCentavos(170));
        // A null variant gives zero.
        QCOMPARE(Moeda::deVariant(QVariant()), Moeda());
        // The dot is read as the decimal point: 12.50.
        QCOMPARE(Moeda::deVariant(QVariant(QStringLiteral("12.5"))), Moeda::deCentavos(1250));
        // An integer counts whole units: 3 is 300 cents.
        QCOMPARE(Moeda::deVariant(QVariant(qint64(3))), Moeda::deCentavos(300));
    }
};

PELK_TESTE_SEM_JANELAS(TstMoeda)
#include "tst_moeda.moc"
