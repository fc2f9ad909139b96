// The payment lines without widgets: the amounts due by regime and period, the rules of entry,
// the loading and storing of items 200 to 254, the totals and the check after an edit.
#include "ProgramaTestes.h"
#include "QuadroRecolhimento.h"

#include <QtTest>

using namespace pelk;
using namespace pelk::recolhimento;

namespace {

// Turns one fixture cell into an amount: empty text is an empty cell, and any other text must
// parse as a Brazilian amount, since value() is taken without a check.
std::optional<Moeda> qrCelula(const QString &t)
{
    // An empty cell stays std::nullopt, which qrTexto later prints as "-", so "empty" and "0,00"
    // remain different results in the expected strings.
    if (t.isEmpty())
        return std::nullopt;
    return Moeda::lerBr(t).value();
}

QString qrTexto(const std::optional<Moeda> &v)
{
    // "-" stands for an empty cell, so a row can tell a line that was cleared from a line holding
    // zero.
    return v ? v->padrao() : QStringLiteral("-");
}

// "5=80,00/10,00;7=/40,00": columns 1 and 2 by line (column 3 derived); the rest empty.
QuadroRecolhimento qrQuadro(const QString &celulas)
{
    // Sheet lines that the fixture does not name keep their default cells.
    QuadroRecolhimento q;
    // SkipEmptyParts makes "" an untouched sheet and lets a fixture end in ';' without making a
    // cell of nothing.
    for (const QString &c : celulas.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList par = c.split(QLatin1Char('='));
        // In "7=/40,00" this gives cols ["", "40,00"]: column 1 empty and column 2 forty. value()
        // returns an empty string for a missing index, so "10=15,00/" and "10=15,00" both leave
        // column 2 empty.
        const QStringList cols = par[1].split(QLatin1Char('/'));
        // Sheet lines are numbered from 1 in the fixtures, so line n sits at index n - 1.
        q[size_t(par[0].toInt() - 1)].apurado = qrCelula(cols.value(0));
        q[size_t(par[0].toInt() - 1)].recolhido = qrCelula(cols.value(1));
    }
    // Column 3 is never written from the fixture. It is derived here from columns 1 and 2, which
    // is why each cell gives only two columns.
    derivarARecolher(q);
    return q;
}

// The lines named in `linhas` as "n=apurado/recolhido/aRecolher", "-" for an empty cell.
QString qrLinhas(const QuadroRecolhimento &q, const QList<int> &linhas)
{
    QStringList r;
    for (int n : linhas) {
        const LinhaPagamento &l = q[size_t(n - 1)];
        r << QStringLiteral("%1=%2/%3/%4").arg(n).arg(qrTexto(l.apurado), qrTexto(l.recolhido), qrTexto(l.aRecolher));
    }
    return r.join(QLatin1Char(';'));
}

}  // namespace

class TstQuadroRecolhimento : public QObject {
    Q_OBJECT

private slots:
    // Each row gives the regime, the period as yyyymm, and the sheet before the computation. It
    // also gives the three amounts that feed the sheet: item 013 and details 032 and 033, where ""
    // means no value.
    void devidoPorRegimeEPeriodo_data()
    {
        QTest::addColumn<QString>("regime");
        QTest::addColumn<int>("periodo");
        QTest::addColumn<QString>("antes");      // the sheet before the computation
        QTest::addColumn<QString>("item013");
        QTest::addColumn<QString>("d032");
        QTest::addColumn<QString>("d033");
        QTest::addColumn<QString>("esperado");   // lines 1, 2, 3, 4, 7, 10, 13, 14, 5

        QTest::newRow("regime 1: item 013, 032, 033 e taxa a partir de 201204")
            << "1" << 201204 << "1=9,00/;5=70,00/" << "1.000,00" << "20,00" << "30,00"
            << "1=1.000,00/-/1.000,00;2=0,00/-/-;3=0,00/-/-;4=0,00/-/-;7=20,00/-/20,00;10=30,00/-/30,00;"
               "13=0,00/-/-;14=30,00/-/30,00;5=70,00/-/70,00";
        QTest::newRow("regime 1 em 201203: taxa zerada, 033 na linha 10")
            << "1" << 201203 << "" << "1.000,00" << "" << "30,00"
            << "1=1.000,00/-/1.000,00;2=0,00/-/-;3=0,00/-/-;4=0,00/-/-;7=-/-/-;10=30,00/-/30,00;"
               "13=0,00/-/-;14=0,00/-/-;5=-/-/-";
        QTest::newRow("regime 1 em 201202: linha 10 digitada fica")
            << "1" << 201202 << "10=15,00/" << "" << "" << "30,00"
            << "1=-/-/-;2=0,00/-/-;3=0,00/-/-;4=0,00/-/-;7=-/-/-;10=15,00/-/15,00;13=0,00/-/-;14=0,00/-/-;5=-/-/-";
        QTest::newRow("regime 2 em 201203: linha 10 digitada fica")
            << "2" << 201203 << "10=15,00/;7=5,00/" << "100,00" << "20,00" << "30,00"
            << "1=0,00/-/-;2=100,00/-/100,00;3=0,00/-/-;4=0,00/-/-;7=5,00/-/5,00;10=15,00/-/15,00;"
               "13=0,00/-/-;14=0,00/-/-;5=-/-/-";
        QTest::newRow("regime 3 antes de 201307: linha 07 zerada")
            << "3" << 201306 << "7=40,00/" << "100,00" << "" << ""
            << "1=0,00/-/-;2=0,00/-/-;3=100,00/-/100,00;4=0,00/-/-;7=0,00/-/-;10=0,00/-/-;13=0,00/-/-;14=0,00/-/-;5=-/-/-";
        QTest::newRow("regime 3 em 201307: linha 07 fica")
            << "3" << 201307 << "7=40,00/;10=8,00/" << "100,00" << "" << ""
            << "1=0,00/-/-;2=0,00/-/-;3=100,00/-/100,00;4=0,00/-/-;7=40,00/-/40,00;10=0,00/-/-;"
               "13=0,00/-/-;14=0,00/-/-;5=-/-/-";
        QTest::newRow("regime 4: item 013 na linha 04, 032 na 07")
            << "4" << 201305 << "" << "100,00" << "20,00" << ""
            << "1=0,00/-/-;2=0,00/-/-;3=0,00/-/-;4=100,00/-/100,00;7=20,00/-/20,00;10=-/-/-;"
               "13=0,00/-/-;14=0,00/-/-;5=-/-/-";
        QTest::newRow("regime 5 em 201003: nenhuma linha recebe 013")
            << "5" << 201003 << "2=50,00/" << "100,00" << "" << ""
            << "1=0,00/-/-;2=0,00/-/-;3=0,00/-/-;4=0,00/-/-;7=-/-/-;10=-/-/-;13=0,00/-/-;14=0,00/-/-;5=-/-/-";
        QTest::newRow("regime 5 em 201212: nenhuma linha recebe 013")
            << "5" << 201212 << "" << "100,00" << "" << ""
            << "1=0,00/-/-;2=0,00/-/-;3=0,00/-/-;4=0,00/-/-;7=-/-/-;10=-/-/-;13=0,00/-/-;14=0,00/-/-;5=-/-/-";
        QTest::newRow("regime 5 em 201301: linha 02")
            << "5" << 201301 << "" << "100,00" << "" << ""
            << "1=0,00/-/-;2=100,00/-/100,00;3=0,00/-/-;4=0,00/-/-;7=-/-/-;10=-/-/-;13=0,00/-/-;14=0,00/-/-;5=-/-/-";
        QTest::newRow("regime 6: linha 13, linha 05 digitada fica")
            << "6" << 201401 << "5=70,00/" << "100,00" << "" << ""
            << "1=0,00/-/-;2=0,00/-/-;3=0,00/-/-;4=0,00/-/-;7=-/-/-;10=-/-/-;13=100,00/-/100,00;14=0,00/-/-;"
               "5=70,00/-/70,00";
        QTest::newRow("regime 7: linha 03 como o regime 3")
            << "7" << 201401 << "7=3,00/" << "100,00" << "" << ""
            << "1=0,00/-/-;2=0,00/-/-;3=100,00/-/100,00;4=0,00/-/-;7=3,00/-/3,00;10=0,00/-/-;13=0,00/-/-;"
               "14=0,00/-/-;5=-/-/-";
        // The 500,00 paid against 100,00 assessed is kept in column 2. Column 3 is left empty
        // rather than negative.
        QTest::newRow("recolhido maior que o apurado: coluna 3 vazia, coluna 2 fica")
            << "2" << 201401 << "2=/500,00" << "100,00" << "" << ""
            << "1=0,00/-/-;2=100,00/500,00/-;3=0,00/-/-;4=0,00/-/-;7=-/-/-;10=-/-/-;13=0,00/-/-;14=0,00/-/-;5=-/-/-";
        QTest::newRow("caixa 013 vazia: linha vazia")
            << "2" << 201401 << "" << "" << "" << ""
            << "1=0,00/-/-;2=-/-/-;3=0,00/-/-;4=0,00/-/-;7=-/-/-;10=-/-/-;13=0,00/-/-;14=0,00/-/-;5=-/-/-";
    }
    void devidoPorRegimeEPeriodo()
    {
        QFETCH(QString, regime);
        QFETCH(int, periodo);
        QFETCH(QString, antes);
        QFETCH(QString, item013);
        QFETCH(QString, d032);
        QFETCH(QString, d033);
        QFETCH(QString, esperado);
        // Items 011 and 024 take the same amounts in every row, so the rows differ only in the
        // fetched columns.
        EntradaDevido e;
        e.regime = regimeDe(regime);
        e.periodo = periodo;
        e.item013 = qrCelula(item013);
        e.item011 = Moeda::lerBr(QStringLiteral("1.000,00")).value();
        e.item024 = Moeda::lerBr(QStringLiteral("500,00")).value();
        e.detalhe032 = qrCelula(d032);
        e.detalhe033 = qrCelula(d033);
        QuadroRecolhimento q = qrQuadro(antes);
        // calcularDevido rewrites q in place. The expected string is read from that same object.
        calcularDevido(q, e);
        QCOMPARE(qrLinhas(q, {1, 2, 3, 4, 7, 10, 13, 14, 5}), esperado);
        // Running it again on its own result changes nothing.
        QuadroRecolhimento outra = q;
        // outra starts as a copy, so q stays as the reference the second pass must reproduce.
        calcularDevido(outra, e);
        QVERIFY(outra == q);
    }

    // Lines 05 and 12 take what the substitution tax and FECOP leave; where they leave nothing
    // the line keeps what was stored or typed, and a sum of the documents that failed empties the
    // assessed amount of line 05.
    void substituicaoEFecop_data()
    {
        QTest::addColumn<bool>("calculada");
        QTest::addColumn<QString>("linha05");    // "": nothing
        QTest::addColumn<QString>("linha12");    // "": FECOP leaves it
        QTest::addColumn<QString>("esperado");   // lines 5 and 12
        QTest::newRow("calculadas") << true << "51,00" << "0,00" << "5=51,00/5,00/46,00;12=0,00/-/-";
        QTest::newRow("nada calculado: ficam") << false << "" << "" << "5=70,00/5,00/65,00;12=9,00/-/9,00";
        QTest::newRow("soma que falhou") << true << "" << "" << "5=-/5,00/-;12=9,00/-/9,00";
    }
    void substituicaoEFecop()
    {
        QFETCH(bool, calculada);
        QFETCH(QString, linha05);
        QFETCH(QString, linha12);
        QFETCH(QString, esperado);
        EntradaDevido e;
        e.regime = Regime::Normal;
        e.periodo = 201404;
        e.substituicaoCalculada = calculada;
        e.linha05 = qrCelula(linha05);
        e.linha12 = qrCelula(linha12);
        QuadroRecolhimento q = qrQuadro(QStringLiteral("5=70,00/5,00;12=9,00/"));
        calcularDevido(q, e);
        QCOMPARE(qrLinhas(q, {5, 12}), esperado);
    }

    void regrasDeEntrada_data()
    {
        QTest::addColumn<int>("linha");
        QTest::addColumn<int>("coluna");
        QTest::addColumn<QString>("regime");
        QTest::addColumn<int>("periodo");
        // "tecla" is whether typing into the cell is accepted. "valor" is whether a finished
        // amount of 1,00 may stay there.
        QTest::addColumn<bool>("tecla");
        QTest::addColumn<bool>("valor");

        QTest::newRow("linha 01 coluna 1 nunca") << 1 << 1 << "1" << 201401 << false << false;
        QTest::newRow("linha 01 coluna 2 sempre") << 1 << 2 << "1" << 201401 << true << true;
        QTest::newRow("coluna 3 nunca") << 6 << 3 << "1" << 201401 << false << false;
        QTest::newRow("linha além da 15") << 16 << 2 << "1" << 201401 << false << false;
        QTest::newRow("linha 05 regime 6") << 5 << 1 << "6" << 201401 << true << true;
        QTest::newRow("linha 05 regime 1") << 5 << 1 << "1" << 201401 << false << false;
        QTest::newRow("linha 07 regime 3 em 201307") << 7 << 1 << "3" << 201307 << false << false;
        QTest::newRow("linha 07 regime 3 em 201308") << 7 << 1 << "3" << 201308 << true << true;
        QTest::newRow("linha 07 regime 7 em 200901") << 7 << 1 << "7" << 200901 << true << true;
        QTest::newRow("linha 07 regime 4") << 7 << 1 << "4" << 201401 << false << false;
        QTest::newRow("linha 10 regime 1 em 201202") << 10 << 1 << "1" << 201202 << true << true;
        QTest::newRow("linha 10 regime 1 em 201203") << 10 << 1 << "1" << 201203 << false << false;
        QTest::newRow("linha 10 regime 5 em 201203") << 10 << 1 << "5" << 201203 << true << true;
        QTest::newRow("linha 12 regime 1") << 12 << 1 << "1" << 201401 << false << false;
        QTest::newRow("linha 12 regime 2") << 12 << 1 << "2" << 201401 << true << true;
        // Typing and storing can differ: here a key is refused but the stored amount is kept.
        QTest::newRow("linha 13 tecla recusada, gravação aceita") << 13 << 1 << "1" << 201401 << false << true;
        QTest::newRow("linha 14 regime 1") << 14 << 1 << "1" << 201401 << false << false;
        QTest::newRow("linha 14 regime 2") << 14 << 1 << "2" << 201401 << false << true;
        // The opposite case: typing is allowed in 201511, but the amount does not stay.
        QTest::newRow("linha 15 em 201511 volta") << 15 << 1 << "1" << 201511 << true << false;
        QTest::newRow("linha 15 em 201512 fica") << 15 << 1 << "1" << 201512 << true << true;
        QTest::newRow("linha 06 sempre") << 6 << 1 << "1" << 200501 << true << true;
    }
    void regrasDeEntrada()
    {
        QFETCH(int, linha);
        QFETCH(int, coluna);
        QFETCH(QString, regime);
        QFETCH(int, periodo);
        QFETCH(bool, tecla);
        QFETCH(bool, valor);
        QCOMPARE(teclaPermitida(linha, coluna, regimeDe(regime), periodo), tecla);
        // deCentavos(100) is 1,00, a positive amount, so only the line, column, regime and period
        // decide the answer.
        QCOMPARE(valorPermitido(linha, coluna, regimeDe(regime), periodo, Moeda::deCentavos(100)), valor);
        // A negative amount never stays, whatever the line.
        QVERIFY(!valorPermitido(linha, coluna, regimeDe(regime), periodo, Moeda::deCentavos(-100)));
    }

    void carregarEGuardar()
    {
        QMap<int, Moeda> guardados{{200, Moeda::deCentavos(10000)}, {220, Moeda::deCentavos(10000)},
                                   {240, Moeda::deCentavos(99900)}, {205, Moeda::deCentavos(8000)},
                                   {225, Moeda::deCentavos(3000)}, {233, Moeda::deCentavos(500)}};
        const QuadroRecolhimento q = carregarQuadro(guardados);
        // Column 3 comes from columns 1 and 2 only; a line fully paid shows nothing to pay.
        QCOMPARE(qrLinhas(q, {1, 6, 14, 2}), QStringLiteral("1=100,00/100,00/-;6=80,00/30,00/50,00;14=-/5,00/-;2=-/-/-"));

        const QMap<int, Moeda> itens = itensDoQuadro(q);
        QCOMPARE(itens.firstKey(), 200);
        QCOMPARE(itens.lastKey(), 254);
        // 55 items are written, 200 to 254 inclusive, so the gaps between the columns are written
        // as well.
        QCOMPARE(itens.size(), 55);
        // Items of no line and emptied cells are written as zero, which removes them.
        for (int n : {215, 219, 235, 239, 240, 201})
            QCOMPARE(itens.value(n), Moeda());
        QCOMPARE(itens.value(245), Moeda::deCentavos(5000));
        QCOMPARE(itens.value(233), Moeda::deCentavos(500));
    }

    void totaisSaoDiferencaDasColunas()
    {
        // Line 01 overpaid shows nothing to pay, yet its excess reduces the total still to pay.
        const TotaisRecolhimento t = totais(qrQuadro(QStringLiteral("1=50,00/100,00;2=100,00/;12=0,5/")));
        QCOMPARE(t.apurado, Moeda::deCentavos(15050));
        QCOMPARE(t.recolhido, Moeda::deCentavos(10000));
        QCOMPARE(t.aRecolher, Moeda::deCentavos(5050));
    }

    void aposEdicao_data()
    {
        QTest::addColumn<QString>("antes");
        QTest::addColumn<bool>("aviso");
        QTest::addColumn<QString>("depois");
        // Paid above assessed raises the warning and clears the amount paid, so all 80,00 is due
        // again.
        QTest::newRow("pago maior que apurado") << "80,00/100,00" << true << "80,00/-/80,00";
        // Unlike the derivation in qrQuadro, which leaves a fully paid line empty, aposEdicao
        // writes 0,00 in column 3.
        QTest::newRow("pago igual mostra zero") << "80,00/80,00" << false << "80,00/80,00/0,00";
        QTest::newRow("sem apurado nem pago") << "/" << false << "-/-/0,00";
    }
    void aposEdicao()
    {
        QFETCH(QString, antes);
        QFETCH(bool, aviso);
        QFETCH(QString, depois);
        QuadroRecolhimento q = qrQuadro(QStringLiteral("1=") + antes);
        QCOMPARE(recolhimento::aposEdicao(q[0]), aviso);
        QCOMPARE(qrLinhas(q, {1}), QStringLiteral("1=") + depois);
    }
};

PELK_TESTE_SEM_JANELAS(TstQuadroRecolhimento)
#include "tst_quadro_recolhimento.moc"
