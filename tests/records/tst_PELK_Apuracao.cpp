// The assessment context: the credit and debit totals take exactly their own amounts.
#include "ErroClasse.h"
#include "Moeda.h"
#include "PELK_Apuracao.h"

#include <QtTest>
#include <limits>

using namespace pelk;

namespace {

// Every amount of the object, in a fixed order, as money.
QList<Moeda> valores(const PELK_Apuracao &a)
{
    QList<Moeda> v;
    for (double d : {a.TotalCreditos(), a.TipoDeclaracao(), a.SaldoCredoraTranferir(), a.ImpostoaRecolher(),
                     a.Deducao(), a.SaldoDevedor(), a.SaldoCredorAnterior(), a.EstornodeDebitos(), a.OutrosCreditos(),
                     a.CreditoTransfRessarcimento(), a.CreditoAtivoImobilizado(), a.CreditoEntradas(), a.TotalDebitos(),
                     a.EstornoCreditos(), a.OutrosDebitos(), a.TranfdeCreditos(), a.debitosporsaidas()})
        v << Moeda::deDouble(d);
    return v;
}

// Each amount a different number of cents, so a wrong or missing term shows.
PELK_Apuracao preenchido()
{
    PELK_Apuracao a;
    a.setIE(QStringLiteral("190000001"));
    a.setPeriodo(QStringLiteral("201507"));
    a.setTipoDeclaracao(2);
    a.setTotalCreditos(1.01);
    a.setSaldoCredoraTranferir(2.02);
    a.setImpostoaRecolher(4.04);
    a.setDeducao(8.08);
    a.setSaldoDevedor(16.16);
    a.setSaldoCredorAnterior(32.32);
    a.setEstornodeDebitos(64.64);
    a.setOutrosCreditos(128.28);
    a.setCreditoTransfRessarcimento(256.56);
    a.setCreditoAtivoImobilizado(512.12);
    a.setCreditoEntradas(1024.24);
    a.setTotalDebitos(2048.48);
    a.setEstornoCreditos(4096.96);
    a.setOutrosDebitos(8192.92);
    a.setTranfdeCreditos(16384.84);
    a.setDebitosporsaidas(32768.68);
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
        QVERIFY(Moeda::deDouble(a.TotalCreditos()).zero());
    }

    void totalCreditos_data()
    {
        QTest::addColumn<double>("entradas");
        QTest::addColumn<double>("anterior");
        QTest::addColumn<double>("outros");
        QTest::addColumn<qint64>("centavos");
        QTest::newRow("entradas e saldo anterior") << 100.25 << 50.0 << 0.0 << qint64(15025);
        QTest::newRow("décimos") << 0.1 << 0.2 << 0.7 << qint64(100);
        QTest::newRow("estorno maior que os créditos") << 10.0 << 0.0 << -25.5 << qint64(-1550);
    }
    void totalCreditos()
    {
        QFETCH(double, entradas);
        QFETCH(double, anterior);
        QFETCH(double, outros);
        QFETCH(qint64, centavos);
        PELK_Apuracao a;
        a.setTotalCreditos(999.99);
        a.setCreditoEntradas(entradas);
        a.setSaldoCredorAnterior(anterior);
        a.setOutrosCreditos(outros);
        a.Calcular_TotalCreditos();
        QCOMPARE(Moeda::deDouble(a.TotalCreditos()), Moeda::deCentavos(centavos));
    }

    void totalCreditosSomaOsSeisCreditos()
    {
        PELK_Apuracao a = preenchido();
        QList<Moeda> esperado = valores(a);
        a.Calcular_TotalCreditos();
        // 1024.24 + 512.12 + 256.56 + 128.28 + 64.64 + 32.32
        esperado[0] = Moeda::deCentavos(201816);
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
        a.Calcular_OutrosDebitos();
        QCOMPARE(valores(a), antes);
    }

    void valorImpossivelLevantaOErroDaClasse()
    {
        PELK_Apuracao a;
        a.setTotalCreditos(5);
        a.setCreditoEntradas(std::numeric_limits<double>::infinity());
        VERIFICA_ERRO_CLASSE(a.Calcular_TotalCreditos(), "PELK_Apuracao", "Calcular_TotalCreditos");
        QCOMPARE(Moeda::deDouble(a.TotalCreditos()), Moeda::deCentavos(500));
        a.setOutrosDebitos(1e300);
        VERIFICA_ERRO_CLASSE(a.Calcular_TotalDebitos(), "PELK_Apuracao", "Calcular_TotalDebitos");
    }
};

QTEST_GUILESS_MAIN(TstPelkApuracao)
#include "tst_PELK_Apuracao.moc"
