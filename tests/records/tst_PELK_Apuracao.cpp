// The assessment context: the credit and debit totals take exactly their own amounts.
#include "ProgramaTestes.h"
#include "ErroClasse.h"
#include "Moeda.h"
#include "PELK_Apuracao.h"

#include <QtTest>

using namespace pelk;

namespace {

// Shorthand for an amount in cents.
Moeda c(qint64 centavos) { return Moeda::deCentavos(centavos); }

// Every amount of the object, in a fixed order, and the declaration type as one more number.
QList<Moeda> valores(const PELK_Apuracao &a)
{
    // TotalCreditos sits at index 0 and TotalDebitos at index 12. The declaration type is turned
    // into a Moeda, so a single list comparison covers every field.
    return {a.TotalCreditos(),     Moeda::deDouble(a.TipoDeclaracao()), a.SaldoCredoraTranferir(),
            a.ImpostoaRecolher(),  a.Deducao(),          a.SaldoDevedor(),
            a.SaldoCredorAnterior(), a.EstornodeDebitos(), a.OutrosCreditos(),
            a.CreditoTransfRessarcimento(), a.CreditoAtivoImobilizado(), a.CreditoEntradas(),
            a.TotalDebitos(),      a.EstornoCreditos(),  a.OutrosDebitos(),
            a.TranfdeCreditos(),   a.debitosporsaidas()};
}

// Each amount a different number of cents, so a wrong or missing term shows.
PELK_Apuracao preenchido()
{
    // Each amount is roughly double the last, so any sum of a subset gives a distinct number of
    // cents.
    PELK_Apuracao a;
    a.setIE(QStringLiteral("190000001"));
    a.setPeriodo(QStringLiteral("201507"));
    a.setTipoDeclaracao(2);
    a.setTotalCreditos(c(101));
    a.setSaldoCredoraTranferir(c(202));
    a.setImpostoaRecolher(c(404));
    a.setDeducao(c(808));
    a.setSaldoDevedor(c(1616));
    a.setSaldoCredorAnterior(c(3232));
    a.setEstornodeDebitos(c(6464));
    a.setOutrosCreditos(c(12828));
    a.setCreditoTransfRessarcimento(c(25656));
    a.setCreditoAtivoImobilizado(c(51212));
    a.setCreditoEntradas(c(102424));
    a.setTotalDebitos(c(204848));
    a.setEstornoCreditos(c(409696));
    a.setOutrosDebitos(c(819292));
    a.setTranfdeCreditos(c(1638484));
    a.setDebitosporsaidas(c(3276868));
    return a;
}

}  // namespace

class TstPelkApuracao : public QObject {
    Q_OBJECT

private slots:
    void objetoNovo()
    {
        PELK_Apuracao a;
        QCOMPARE(a.IE(), QString());
        QCOMPARE(a.Periodo(), QString());
        for (const Moeda &m : valores(a))
            QVERIFY(m.zero());
        a.Calcular_TotalCreditos();
        // With every term zero the total is zero, not empty or an error.
        QVERIFY(a.TotalCreditos().zero());
    }

    void totalCreditos_data()
    {
        QTest::addColumn<qint64>("entradas");
        QTest::addColumn<qint64>("anterior");
        QTest::addColumn<qint64>("outros");
        QTest::addColumn<qint64>("centavos");
        // 100,25 + 50,00 = 150,25.
        QTest::newRow("entradas e saldo anterior") << qint64(10025) << qint64(5000) << qint64(0) << qint64(15025);
        QTest::newRow("décimos") << qint64(10) << qint64(20) << qint64(70) << qint64(100);
        // A negative "others" term can take the total below zero: 10,00 - 25,50 = -15,50.
        QTest::newRow("estorno maior que os créditos") << qint64(1000) << qint64(0) << qint64(-2550) << qint64(-1550);
    }
    void totalCreditos()
    {
        QFETCH(qint64, entradas);
        QFETCH(qint64, anterior);
        QFETCH(qint64, outros);
        QFETCH(qint64, centavos);
        PELK_Apuracao a;
        // The preset 999,99 shows that the total is replaced, not added to.
        a.setTotalCreditos(c(99999));
        a.setCreditoEntradas(c(entradas));
        a.setSaldoCredorAnterior(c(anterior));
        a.setOutrosCreditos(c(outros));
        a.Calcular_TotalCreditos();
        QCOMPARE(a.TotalCreditos(), c(centavos));
    }

    void totalCreditosSomaOsSeisCreditos()
    {
        PELK_Apuracao a = preenchido();
        QList<Moeda> esperado = valores(a);
        a.Calcular_TotalCreditos();
        // 1024.24 + 512.12 + 256.56 + 128.28 + 64.64 + 32.32
        esperado[0] = Moeda::deCentavos(201816);
        // Only index 0 changes. The debits and the other amounts are not touched.
        QCOMPARE(valores(a), esperado);
    }

    void totalDebitosSomaSoOsQuatroDebitos()
    {
        PELK_Apuracao a = preenchido();
        QList<Moeda> esperado = valores(a);
        a.Calcular_TotalDebitos();
        // 32768.68 + 16384.84 + 8192.92 + 4096.96
        esperado[12] = Moeda::deCentavos(6144340);
        QCOMPARE(valores(a), esperado);
        QCOMPARE(a.IE(), QStringLiteral("190000001"));
        QCOMPARE(a.Periodo(), QStringLiteral("201507"));
    }

    void outrosNaoMudamNada()
    {
        PELK_Apuracao a = preenchido();
        const QList<Moeda> antes = valores(a);
        a.Calcular_OutrosCreditos();
        // Neither call changes any amount in the list.
        a.Calcular_OutrosDebitos();
        QCOMPARE(valores(a), antes);
    }

    // A total beyond the largest amount the program stores is refused, never kept changed.
    void totalAlemDoLimiteLevantaOErroDaClasse()
    {
        PELK_Apuracao a;
        a.setTotalCreditos(c(500));
        a.setCreditoEntradas(Moeda::maximo());
        // deDezMilesimos(1) is one ten-thousandth, so the sum exceeds maximo() by the smallest
        // step the type holds.
        a.setSaldoCredorAnterior(Moeda::deDezMilesimos(1));
        VERIFICA_ERRO_CLASSE(a.Calcular_TotalCreditos(), "PELK_Apuracao", "Calcular_TotalCreditos");
        // After the error the old 5,00 is still there, not a partial or clipped sum.
        QCOMPARE(a.TotalCreditos(), c(500));
        a.setOutrosDebitos(Moeda::maximo());
        a.setEstornoCreditos(Moeda::deDezMilesimos(1));
        VERIFICA_ERRO_CLASSE(a.Calcular_TotalDebitos(), "PELK_Apuracao", "Calcular_TotalDebitos");
        // TotalDebitos was never set, so it keeps its zero after the refusal.
        QVERIFY(a.TotalDebitos().zero());
        // The limit itself is an amount.
        a.setSaldoCredorAnterior(Moeda());
        a.Calcular_TotalCreditos();
        // With the extra ten-thousandth removed, the sum is exactly maximo(), which is accepted
        // and stored.
        QCOMPARE(a.TotalCreditos(), Moeda::maximo());
    }
};

PELK_TESTE_SEM_JANELAS(TstPelkApuracao)
#include "tst_PELK_Apuracao.moc"
