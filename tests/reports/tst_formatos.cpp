// Output formats of report fields: Brazilian separators, exact rounding, zero masks, dates.
#include "ProgramaTestes.h"
#include "Formatos.h"
#include "Moeda.h"

#include <QDate>
#include <QtTest>

using pelk::Moeda;
using pelk::relatorios::formatarValor;

// Each row gives a value, a format and the exact text formatarValor must return for it; formatar
// compares them.
class TstFormatos : public QObject {
    Q_OBJECT
private slots:
    void formatar_data()
    {
        QTest::addColumn<QVariant>("valor");
        QTest::addColumn<QString>("formato");
        QTest::addColumn<QString>("esperado");
        // The pattern is written with ',' grouping and '.' decimals, but output uses '.' for
        // thousands and ',' for decimals.
        const QString mil = QStringLiteral("#,##0.00");
        QTest::newRow("thousands") << QVariant(1234.5) << mil << "1.234,50";
        QTest::newRow("millions negative") << QVariant(-1234567.8) << mil << "-1.234.567,80";
        QTest::newRow("zero") << QVariant(0.0) << mil << "0,00";
        // -0.004 rounds to zero and prints without a minus sign.
        QTest::newRow("tiny negative is no negative zero") << QVariant(-0.004) << mil << "0,00";
        // A double that lies just under the half cent still rounds as written.
        QTest::newRow("half cent of a double") << QVariant(2.675) << mil << "2,68";
        // 12345678 ten-thousandths is 1234.5678, which rounds to 1.234,57.
        QTest::newRow("exact amount") << QVariant::fromValue(Moeda::deDezMilesimos(12345678)) << mil << "1.234,57";
        QTest::newRow("integer column") << QVariant(qlonglong(1000000)) << mil << "1.000.000,00";
        // Numeric text with a '.' decimal is read as a number and formatted like one.
        QTest::newRow("numeric text") << QVariant(QStringLiteral("1234.5")) << mil << "1.234,50";
        // Text that is not a number passes through unchanged.
        QTest::newRow("text no number") << QVariant(QStringLiteral("ISENTO")) << mil << "ISENTO";
        // Null and blank values give an empty string, even under "Standard".
        QTest::newRow("null prints nothing") << QVariant() << mil << "";
        QTest::newRow("blank prints nothing") << QVariant(QStringLiteral("  ")) << QStringLiteral("Standard") << "";
        // "Standard" prints two decimals with grouping; 0.005 rounds up to 0,01.
        QTest::newRow("standard") << QVariant(1234567.891) << QStringLiteral("Standard") << "1.234.567,89";
        QTest::newRow("standard half cent") << QVariant(0.005) << QStringLiteral("Standard") << "0,01";
        QTest::newRow("standard zero") << QVariant(0) << QStringLiteral("Standard") << "0,00";
        QTest::newRow("no grouping") << QVariant(1234.5) << QStringLiteral("0.00") << "1234,50";
        // Without decimals, 1234.5 rounds up to 1.235.
        QTest::newRow("whole with grouping") << QVariant(1234.5) << QStringLiteral("#,##0") << "1.235";
        // A zero mask pads to its width: 42 becomes 0000042, and text digits are padded too; a
        // wider number keeps all eight digits.
        QTest::newRow("zero mask") << QVariant(42) << QStringLiteral("0000000") << "0000042";
        QTest::newRow("zero mask of text") << QVariant(QStringLiteral("123")) << QStringLiteral("0000000") << "0000123";
        QTest::newRow("zero mask wider number") << QVariant(12345678) << QStringLiteral("0000000") << "12345678";
        QTest::newRow("page number") << QVariant(12) << QStringLiteral("000") << "012";
        // Lowercase "mm" is the month here; ISO text, with or without a time, gives the same date.
        QTest::newRow("date") << QVariant(QDate(2015, 7, 1)) << QStringLiteral("dd/mm/yyyy") << "01/07/2015";
        QTest::newRow("stored date text") << QVariant(QStringLiteral("2015-07-01")) << QStringLiteral("dd/mm/yyyy")
                                          << "01/07/2015";
        QTest::newRow("stored date with time") << QVariant(QStringLiteral("2015-12-31 00:00:00"))
                                               << QStringLiteral("dd/mm/yyyy") << "31/12/2015";
        QTest::newRow("month and year") << QVariant(QDate(2015, 7, 1)) << QStringLiteral("mm/yyyy") << "07/2015";
        // Text that is not a date is printed as it is.
        QTest::newRow("no date") << QVariant(QStringLiteral("sem data")) << QStringLiteral("dd/mm/yyyy") << "sem data";
        // An empty format leaves text untouched, spaces included; 5.0 prints without decimals.
        QTest::newRow("text as is") << QVariant(QStringLiteral(" D'Ávila ")) << QString() << " D'Ávila ";
        QTest::newRow("number as is") << QVariant(5.0) << QString() << "5";
        QTest::newRow("code as is") << QVariant(5102) << QString() << "5102";
    }
    void formatar()
    {
        QFETCH(QVariant, valor);
        QFETCH(QString, formato);
        QFETCH(QString, esperado);
        QCOMPARE(formatarValor(valor, formato), esperado);
    }
};

PELK_TESTE_SEM_JANELAS(TstFormatos)
#include "tst_formatos.moc"
