// The split of the payments sheet's amounts over the revenue codes, what the revenue panel
// offers for them, and the tests that stop an issue before it starts.
#include "ProgramaTestes.h"
#include "CodigoReceita.h"

#include <QtTest>

using namespace pelk;
using namespace pelk::recolhimento;

namespace {

// "1=1.000,00;12=50,00": the filled cells of column 3 by line; the others stay empty.
ValoresRecolher recLinhas(const QString &celulas)
{
    // Line numbers in the text are 1-based, so line n fills index n−1; cells not named stay at
    // their default.
    ValoresRecolher v;
    for (const QString &c : celulas.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList par = c.split(QLatin1Char('='));
        v[size_t(par[0].toInt() - 1)] = Moeda::lerBr(par[1]).value();
    }
    return v;
}

// Joins the six amounts in option order 0 to 5, matching the valores column of divisao_data.
QString recTexto(const std::array<Moeda, QuantidadeReceitas> &v)
{
    QStringList r;
    for (const Moeda &m : v)
        r << m.padrao();
    return r.join(QLatin1Char(';'));
}

// One character per option, '1' where the option is enabled.
QString recHabilitadas(const OfertaReceitas &o)
{
    QString r;
    for (bool b : o.habilitadas)
        r += b ? QLatin1Char('1') : QLatin1Char('0');
    return r;
}

}  // namespace

class TstCodigoReceita : public QObject {
    Q_OBJECT

private slots:
    // The period is a yyyymm number; selecionada is -1 when no option is selected.
    void divisao_data()
    {
        QTest::addColumn<int>("periodo");
        QTest::addColumn<QString>("celulas");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("valores");     // options 0 to 5
        QTest::addColumn<QString>("habilitadas");
        QTest::addColumn<int>("selecionada");
        QTest::addColumn<bool>("painel");

        QTest::newRow("regime até 201507 vai para 113001")
            << 201507 << "1=1.000,00;12=50,00" << "1.050,00" << "0,00;1.000,00;50,00;0,00;0,00;0,00" << "011000" << 1
            << true;
        QTest::newRow("regime a partir de 201508 tem código próprio")
            << 201508 << "1=1.000,00;12=50,00" << "1.050,00" << "1.000,00;0,00;50,00;0,00;0,00;0,00" << "101000" << 0
            << true;
        // The first filled regime line counts, even when it holds zero.
        QTest::newRow("primeira linha de regime preenchida")
            << 201601 << "2=0,00;3=300,00" << "300,00" << "0,00;300,00;0,00;0,00;0,00;0,00" << "111111" << 1 << false;
        QTest::newRow("só FECOP: emitido sem painel")
            << 201508 << "12=50,00" << "50,00" << "0,00;0,00;50,00;0,00;0,00;0,00" << "111111" << 2 << false;
        QTest::newRow("antecipado até 200910 vai para 113001")
            << 200910 << "7=200,00" << "200,00" << "0,00;200,00;0,00;0,00;0,00;0,00" << "111111" << 1 << false;
        QTest::newRow("antecipado a partir de 200911")
            << 200911 << "7=200,00" << "200,00" << "0,00;0,00;0,00;200,00;0,00;0,00" << "111111" << 3 << false;
        // Lines no code names (05, 13) go to 113001; 14 and 15 have their codes in every period.
        QTest::newRow("linhas sem código, taxa e consumidor final")
            << 200801 << "5=10,00;13=5,00;14=7,00;15=3,00" << "25,00" << "0,00;15,00;0,00;0,00;7,00;3,00"
            << "010011" << 1 << true;
        // With nothing to pay, no option is selected, but every option stays enabled.
        QTest::newRow("nada a recolher") << 201601 << "" << "0,00" << "0,00;0,00;0,00;0,00;0,00;0,00" << "111111" << -1
                                         << false;
        // A total below the lines' sum (the sheet changed) leaves 113001 negative and not offered.
        QTest::newRow("total menor que as linhas")
            << 201601 << "1=100,00;14=20,00" << "110,00" << "100,00;-10,00;0,00;0,00;20,00;0,00" << "100010" << 0
            << true;
    }
    // Option 1 gets the total minus what the other options got: 25,00 − 7,00 − 3,00 = 15,00 in the
    // row without codes, and 110,00 − 100,00 − 20,00 = −10,00 in the last row.
    void divisao()
    {
        QFETCH(int, periodo);
        QFETCH(QString, celulas);
        QFETCH(QString, total);
        QFETCH(QString, valores);
        QFETCH(QString, habilitadas);
        QFETCH(int, selecionada);
        QFETCH(bool, painel);

        const auto v = valoresPorReceita(recLinhas(celulas), Moeda::lerBr(total).value(),
                                         Periodo::deNumero(periodo).value());
        QCOMPARE(recTexto(v), valores);
        // In these rows, when two or more options have positive amounts, only those are enabled,
        // the first is selected and the panel shows; with one or none, all six stay enabled and no
        // panel shows.
        const OfertaReceitas o = receitasOferecidas(v);
        QCOMPARE(recHabilitadas(o), habilitadas);
        QCOMPARE(o.selecionada, selecionada);
        QCOMPARE(o.mostrarPainel, painel);
    }

    // The exact fourth decimal survives the subtraction (no double rounding on the way).
    void restoExato()
    {
        // 1,0000 − 0,3333 − 0,3333 = 0,3334, which is 3334 ten-thousandths in option 1.
        const auto v = valoresPorReceita(recLinhas(QStringLiteral("12=0,3333;14=0,3333")),
                                         Moeda::lerBr(QStringLiteral("1,0000")).value(),
                                         Periodo::deNumero(201601).value());
        QCOMPARE(v[1], Moeda::deDezMilesimos(3334));
    }

    void haValor_data()
    {
        QTest::addColumn<QString>("total");
        QTest::addColumn<bool>("ha");
        // Only text that reads as a positive amount counts; empty, zero, negative and non-numeric
        // text give false.
        QTest::newRow("cinquenta centavos") << "0,50" << true;
        QTest::newRow("milhar") << "1.234,56" << true;
        QTest::newRow("zero") << "0,00" << false;
        QTest::newRow("vazio") << "" << false;
        QTest::newRow("negativo") << "-5,00" << false;
        QTest::newRow("texto") << "abc" << false;
    }
    void haValor()
    {
        QFETCH(QString, total);
        QFETCH(bool, ha);
        QCOMPARE(haValorParaDar(total), ha);
    }

    void antecipadoPorPeriodo_data()
    {
        QTest::addColumn<int>("opcao");
        QTest::addColumn<int>("periodo");
        QTest::addColumn<bool>("permitida");
        QTest::newRow("antecipado 200910") << 3 << 200910 << false;
        QTest::newRow("antecipado 200911") << 3 << 200911 << true;
        QTest::newRow("geral 200910") << 1 << 200910 << true;
    }
    void antecipadoPorPeriodo()
    {
        QFETCH(int, opcao);
        QFETCH(int, periodo);
        QFETCH(bool, permitida);
        QCOMPARE(receitaPermitida(opcao, Periodo::deNumero(periodo).value()), permitida);
    }
};

PELK_TESTE_SEM_JANELAS(TstCodigoReceita)
#include "tst_codigo_receita.moc"
