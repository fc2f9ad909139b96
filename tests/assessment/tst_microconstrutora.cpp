// Regimes MICROEMPRESA (2) and CONSTRUTORA (4): a share of the taxable purchases.
#include "ProgramaTestes.h"
#include "FixturaApuracao.h"

#include <QtTest>

using namespace pelk;
using namespace pelk::apuracao;
using namespace pelk::teste::apuracao;

namespace {


// Every regime-2 row expects a debit of 2.4% of the base. For example, a base of 700,00 gives
// 16,80, and 1.234,56 gives 29,63 once rounded to cents.
Esperado micro(const char *base, const char *debito) { return {{40, base}, {1, debito}}; }
// Every regime-4 row expects a debit of 3% of the base, so 700,00 gives 21,00. Item 003 defaults
// to "0,00", so rows that ignore it still check that it stays zero.
Esperado construtora(const char *base, const char *debito, const char *outros = "0,00")
{
    return {{40, base}, {1, debito}, {3, outros}};
}

}  // namespace

// Each row writes its documents into the test month, runs the stored assessment under regime 2 or
// 4, and checks only the items its expectation names.
class TstMicroConstrutora : public QObject, Base {
    Q_OBJECT

private slots:
    // Runs once, before any row.
    void initTestCase() { iniciar(); }
    // Gives each row a new database, so documents written by one row never count in the next.
    void init() { novoBanco(); }

    void apuracao_data()
    {
        QTest::addColumn<int>("regime");
        QTest::addColumn<Docs>("docs");
        QTest::addColumn<Esperado>("esperado");

        QTest::newRow("2: sem documentos") << 2 << Docs{} << micro("0,00", "0,00");
        QTest::newRow("4: sem documentos") << 4 << Docs{} << construtora("0,00", "0,00");

        // Trace: 1000 - 200 exempt - 100 other = 700,00 base, and 2.4% of that is 16,80.
        QTest::newRow("2: total menos isentas e outras")
            << 2 << Docs{entrada(1102, "1000").isentas("200").outras("100")} << micro("700,00", "16,80");
        QTest::newRow("4: total menos isentas e outras")
            << 4 << Docs{entrada(2102, "1000").isentas("200").outras("100")} << construtora("700,00", "21,00");

        // The amount goes in with a decimal point but comes back formatted with a thousands dot
        // and a decimal comma.
        QTest::newRow("2: 1.234,56") << 2 << Docs{entrada(2126, "1234.56")} << micro("1.234,56", "29,63");
        QTest::newRow("4: 1.234,56") << 4 << Docs{entrada(3127, "1234.56")} << construtora("1.234,56", "37,04");

        // The first invoice gives 100 - 80 - 30 = -10, which is floored at zero. Only the second
        // invoice's 50,00 remains, giving a 1,20 debit.
        QTest::newRow("2: isentas e outras acima do total dão zero")
            << 2 << Docs{entrada(1102, "100").isentas("80").outras("30"), entrada(1113, "50")}
            << micro("50,00", "1,20");

        // An empty exempt or other amount leaves the taxable part as it is.
        QTest::newRow("2: isentas ou outras vazias")
            << 2
            << Docs{entrada(1102, "1000").isentas("NULL").outras("100"),
                    entrada(1117, "500").isentas("NULL").outras("NULL"),
                    entrada(1118, "NULL").isentas("10")}
            << micro("1.400,00", "33,60");
        // The empty other amount subtracts nothing: 1000 - 200 = 800,00 base, and 3% of that is
        // 24,00.
        QTest::newRow("4: isentas ou outras vazias")
            << 4 << Docs{entrada(2102, "1000").isentas("200").outras("NULL")} << construtora("800,00", "24,00");

        // Only 3102 and the cancelled 1126 count, giving 100 + 100 = 200,00. Entry 1101 and the
        // exit are left out, and the cancel mark excludes nothing here.
        QTest::newRow("2: códigos da lista, em qualquer origem, cancelada ou não")
            << 2
            << Docs{entrada(1101, "1000"), entrada(3102, "100"), entrada(1126, "100").cancelada("'1'"),
                    saida(5102, "1000")}
            << micro("200,00", "4,80");
        // Only 2102 and 3556 count, giving 100 + 100 = 200,00. The in-state 1102 and the entry
        // 2403 add nothing.
        QTest::newRow("4: só entradas interestaduais e do exterior da lista")
            << 4 << Docs{entrada(1102, "1000"), entrada(2102, "100"), entrada(3556, "100"), entrada(2403, "100")}
            << construtora("200,00", "6,00");

        // Only the first freight counts, and it counts at its whole 500,00 despite being fully
        // exempt. Left out are the row built with the extra argument 1, the 1352 freight, the
        // cancelled 3356 and the type-"2" freight.
        QTest::newRow("4: frete FOB de entrada conta o total inteiro")
            << 4
            << Docs{transporte("1", 2352).total("500").com("VAL_ISENTAS", "500"),
                    transporte("1", 2352, 1).total("70"),
                    transporte("1", 1352).total("80"),
                    transporte("1", 3356).total("90").cancelada("'1'"),
                    transporte("2", 2352).total("60")}
            << construtora("500,00", "15,00");

        // Item 003 sums the ICMS of the exits that are not cancelled: 180 + 20 = 200,00. The
        // cancelled 50 and the entry's 7 stay out, and the zero-total entry leaves the base at
        // zero.
        QTest::newRow("4: outros débitos de toda saída não cancelada")
            << 4
            << Docs{saida(5102, "1000").icms("180"), saida(6949, "100").icms("20"),
                    saida(5102, "500").icms("50").cancelada("'1'"), entrada(2102, "0").icms("7")}
            << construtora("0,00", "0,00", "200,00");

        // The invoices' base is brought to cents before the freight (kept whole) is added.
        QTest::newRow("4: arredondamento") << 4
                                           << Docs{entrada(2102, "0.004"), transporte("1", 2352).total("0.005")}
                                           << construtora("0,01", "0,00");
    }

    // The month and the regime choose what apurarGuardada assesses. regimeN turns the row's number
    // into the regime it runs.
    void apuracao()
    {
        QFETCH(int, regime);
        QFETCH(Docs, docs);
        QFETCH(Esperado, esperado);
        gravar(docs, MesTeste);

        // restrito keeps only the expected items, so other items the regime fills are not
        // compared.
        const Itens itens = apurarGuardada(MesTeste, regimeN(regime)).itens;
        QCOMPARE(descrever(restrito(itens, esperado.keys())), descrever(esperado));
        semMensagens();
    }
};

PELK_TESTE_SEM_JANELAS(TstMicroConstrutora)
#include "tst_microconstrutora.moc"
