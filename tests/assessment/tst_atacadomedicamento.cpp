// Regimes ATACADISTA ENTRADAS (3), MEDICAMENTO (6) and ATACADISTA SAÍDAS (7): the month's bases.
#include "ProgramaTestes.h"
#include "FixturaApuracao.h"

#include <QtTest>

using namespace pelk;
using namespace pelk::apuracao;
using namespace pelk::teste::apuracao;

namespace {

// Builds the expected items of regime 6: the arguments are items 50, 51, 52, 53, 40 and 001, in
// that order, and item 001 is key 1.
Esperado medicamento(const char *i50, const char *i51, const char *i52, const char *i53, const char *i40,
                     const char *i001)
{
    // Worked example from the rows below: entries of 1000 and 2000 give item 50 = 1.000,00 and
    // item 51 = 2.000,00, 3 % and 6 % of them give 30,00 and 120,00, item 40 is 3.000,00, and item
    // 001 is 30 + 120 = 150,00.
    return {{50, i50}, {51, i51}, {52, i52}, {53, i53}, {40, i40}, {1, i001}};
}

}  // namespace

class TstAtacadoMedicamento : public QObject, Base {
    Q_OBJECT

private slots:
    // Each data row runs on a fresh database, because init() opens a new one, so no row sees
    // documents stored by an earlier row.
    void initTestCase() { iniciar(); }
    void init() { novoBanco(); }

    void apuracao_data()
    {
        QTest::addColumn<int>("regime");
        QTest::addColumn<QString>("periodo");
        QTest::addColumn<Docs>("docs");
        QTest::addColumn<Esperado>("esperado");

        // This is the same month as MesTeste, and rows with no other period use it.
        const QString p = QStringLiteral("201404");

        QTest::newRow("6: sem documentos") << 6 << p << Docs{}
                                           << medicamento("0,00", "0,00", "0,00", "0,00", "0,00", "0,00");
        QTest::newRow("6: entradas internas e interestaduais")
            << 6 << p << Docs{entrada(1102, "1000"), entrada(2102, "2000")}
            << medicamento("1.000,00", "2.000,00", "30,00", "120,00", "3.000,00", "150,00");
        // Only 200,00 reaches each base here, so the taxes are 3 % = 6,00 and 6 % = 12,00, and
        // item 001 = 18,00.
        QTest::newRow("6: importação, listas M1 e M2, fretes por origem")
            << 6 << p
            << Docs{entrada(3102, "500"), entrada(1401, "100"), entrada(1918, "100"), entrada(2406, "100"),
                    entrada(2918, "100"), entrada(1102, "100").isentas("NULL"),
                    transporte("1", 1352).base("100"), transporte("1", 2352, 1).base("200"),
                    transporte("1", 3352).base("300"), transporte("1", 2352).base("50").cancelada("'1'")}
            << medicamento("200,00", "200,00", "6,00", "12,00", "400,00", "18,00");
        // Item 001 adds the two taxes as shown: 0,02 + 0,02, where 3 % and 6 % of the unrounded
        // bases would give 0,03.
        QTest::newRow("6: débito soma os impostos mostrados")
            << 6 << p << Docs{entrada(1102, "0.5"), entrada(2102, "0.25")}
            << medicamento("0,50", "0,25", "0,02", "0,02", "0,75", "0,04");

        // From 200704 the run also leaves FECOP's item 021 (2 % of item 51, which is 0 here).
        QTest::newRow("3: sem documentos") << 3 << p << Docs{} << Esperado{{40, "0,00"}, {21, "0,00"}};
        QTest::newRow("3: entradas tributáveis fora de R3 e todo frete de entrada")
            << 3 << p
            << Docs{entrada(1102, "1000").isentas("100"), entrada(1202, "300"), entrada(2406, "300"),
                    entrada(2202, "300"), entrada(6102, "10").outras("NULL"),
                    transporte("1", 5352).base("50"), transporte("1", 2352, 1).base("40"),
                    transporte("1", 2352).base("30").cancelada("'1'"), transporte("2", 6352).base("20"),
                    saida(5102, "1000")}
            << Esperado{{40, "1.000,00"}, {21, "0,00"}};

        QTest::newRow("7: sem documentos") << 7 << p << Docs{} << Esperado{{40, "0,00"}};
        QTest::newRow("7: saídas tributáveis e fretes de saída")
            << 7 << p
            << Docs{saida(5102, "1000"), saida(5103, "100"), saida(6404, "100"),
                    saida(5102, "100").cancelada("'1'"), saida(5102, "100").cancelada("NULL"),
                    transporte("2", 6352).total("200"), transporte("2", 5932).total("10"),
                    transporte("2", 6932).total("10"), transporte("2", 4352).total("10"),
                    transporte("2", 5352).total("10").cancelada("'1'"), entrada(1102, "500"),
                    transporte("1", 1352).total("10")}
            << Esperado{{40, "1.200,00"}};

        // After 201603 the cash-register and series-D share of the substitution tax is item 57,
        // put on the sheet by the run itself.
        const Docs varejo{saida(5102, "100"), entrada(1102, "100"), situacao("1700", "1000"),
                          serieD("0", "30")};
        // The same varejo documents are stored in each of these rows, and only the period and the
        // regime change. Item 57 goes from 0,00 in 201603 to 100,00 in 201604.
        QTest::newRow("3: 201603 sem item 57") << 3 << QStringLiteral("201603") << varejo
                                               << Esperado{{40, "100,00"}, {57, "0,00"}, {21, "0,00"}};
        QTest::newRow("3: 201604 com item 57") << 3 << QStringLiteral("201604") << varejo
                                               << Esperado{{40, "100,00"}, {57, "100,00"}, {21, "0,00"}};
        QTest::newRow("7: 201604 com item 57") << 7 << QStringLiteral("201604") << varejo
                                               << Esperado{{40, "100,00"}, {57, "100,00"}};

        // Under regime 5, items 40 and 001 stay 0,00 even though an entry and an exit are stored.
        QTest::newRow("5: nada") << 5 << p << Docs{entrada(1102, "100"), saida(5102, "100")}
                                 << Esperado{{40, "0,00"}, {1, "0,00"}};
    }

    // Stores the row's documents under its period, runs the stored declaration, and compares only
    // the items the row names.
    void apuracao()
    {
        QFETCH(int, regime);
        QFETCH(QString, periodo);
        QFETCH(Docs, docs);
        QFETCH(Esperado, esperado);
        // Each document also ensures its declaration header with INSERT OR IGNORE, so several
        // documents of one period share a single header.
        gravar(docs, periodo);

        // regimeN stops the test with qFatal if the number is not a regime.
        const Itens itens = apurarGuardada(periodo, regimeN(regime)).itens;
        // restrito reads missing items as an empty Moeda. Both sides are written with every
        // decimal, so an amount not rounded to cents fails the compare.
        QCOMPARE(descrever(restrito(itens, esperado.keys())), descrever(esperado));
        // Fails if the run showed any message, and lists the message texts.
        semMensagens();
    }
};

// Builds the test program's main for this class, without windows.
PELK_TESTE_SEM_JANELAS(TstAtacadoMedicamento)
#include "tst_atacadomedicamento.moc"
