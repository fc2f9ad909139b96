// The incentive sheet's arithmetic without the sheet: rows, remainder row and totals of both
// variants, the checks before saving, the items a save stores, the typing rules and the
// production turnover over a small set of invoices.
#include "ProgramaTestes.h"
#include "FixturaApuracao.h"
#include "IncentivoFiscal.h"

#include <QtTest>

using namespace pelk;
using namespace pelk::apuracao;
using namespace pelk::apuracao::incentivo;
using namespace pelk::teste::apuracao;

namespace {


// "" for an empty cell, the amount as the grid shows it otherwise.
QString mostrar(const Celula &c) { return c ? c->padrao() : QString(); }

// A grid of the variant with the typed columns of some rows: {row, base, debit}.
struct Digitada {
    // Row index into linhas(v); row 0 is the remainder row, which the typing rules never accept
    // and calcularLinha never fills.
    int linha;
    // The text goes to column 1 and segunda to column 2. An empty string leaves the cell empty
    // rather than storing zero, which is how rows with a base and no debit are written.
    QString primeira;
    QString segunda;
};
// Only non-empty texts are converted with br, so a cell the test does not type stays an empty
// Celula. The grid gets the variant's full row count even when only one row is typed.
Grade montar(Variante v, const QList<Digitada> &digitadas)
{
    Grade g(linhas(v));
    for (const Digitada &d : digitadas) {
        if (!d.primeira.isEmpty())
            g[d.linha][1] = br(d.primeira);
        if (!d.segunda.isEmpty())
            g[d.linha][2] = br(d.segunda);
    }
    return g;
}

// Only the four typed boxes are set. b305 and b310 keep the Caixas defaults until a test copies
// them from the Totais of acumular, as the save tests do before itensParaGravar.
Caixas caixas(const QString &b306, const QString &b307, const QString &b308, const QString &b309)
{
    Caixas c;
    c.b306 = br(b306);
    c.b307 = br(b307);
    c.b308 = br(b308);
    c.b309 = br(b309);
    return c;
}

// The computed cells of a row, "c3|c4|c5" (c5 only in the incentive grid).
QString calculadas(Variante v, const Linha &l)
{
    // Column 3 is the first computed column. colunas(v) ends the loop at 5 for the incentive grid
    // and at 4 for the presumed-credit grid, giving three or two parts.
    QStringList partes;
    for (int c = 3; c < colunas(v); ++c)
        partes << mostrar(l[c]);
    return partes.join(QLatin1Char('|'));
}

}  // namespace

// Registering the enum lets QTest::addColumn<Variante> and QFETCH carry the variant through the
// data tables.
Q_DECLARE_METATYPE(Variante)

class TstIncentivoCalculo : public QObject, Base {
    Q_OBJECT

private slots:
    // Runs the Base set-up once, before any test function.
    void initTestCase() { iniciar(); }

    // ---- one row ---------------------------------------------------------------------------

    void linha_data()
    {
        QTest::addColumn<Variante>("variante");
        // Code 3 or 4 picks the presumed-credit rule; the incentive rows always pass 1.
        QTest::addColumn<int>("komr");
        QTest::addColumn<int>("linha");
        QTest::addColumn<QString>("primeira");
        QTest::addColumn<QString>("segunda");
        // b308 is not a column. linha() always passes "0" for it, so these rows depend only on
        // boxes 306, 307 and 309.
        QTest::addColumn<QString>("b306");
        QTest::addColumn<QString>("b307");
        QTest::addColumn<QString>("b309");
        QTest::addColumn<QString>("esperado");   // computed cells "c3|c4(|c5)"

        const Variante inc = Variante::Incentivo;
        const Variante cred = Variante::CreditoPresumido;
        // Credit share 500 × 300 / 1000 = 150; 200 − 150 = 50; 48 % of it.
        QTest::newRow("48%") << inc << 1 << 1 << "500,00" << "200,00" << "0" << "1.000,00" << "300,00"
                             << "150,00|50,00|24,00";
        // Same typed values as the 48% row; only the row changes, and with it the rate applied to
        // the 50,00 balance.
        QTest::newRow("100%") << inc << 1 << 4 << "500,00" << "200,00" << "0" << "1.000,00" << "300,00"
                              << "150,00|50,00|50,00";
        QTest::newRow("90%") << inc << 1 << 7 << "500,00" << "200,00" << "0" << "1.000,00" << "300,00"
                             << "150,00|50,00|45,00";
        // 100 × 100 / 300 = 33,333…: each cell to the cent, the next cells from the cents shown.
        QTest::newRow("arredondada") << inc << 1 << 3 << "100,00" << "50,00" << "0" << "300,00" << "100,00"
                                     << "33,33|16,67|11,67";
        // With box 307 at zero no share is computed, so the row is left fully empty instead of
        // dividing by zero.
        QTest::newRow("sem faturamento") << inc << 1 << 2 << "500,00" << "200,00" << "0" << "0" << "300,00" << "||";
        // 900 × 300 / 1.000 = 270 exceeds the 100 debit. The share is still shown, but the
        // negative balance and its incentive stay empty.
        QTest::newRow("credito acima do debito") << inc << 1 << 2 << "900,00" << "100,00" << "0" << "1.000,00"
                                                 << "300,00" << "270,00||";
        QTest::newRow("base sem debito") << inc << 1 << 1 << "500,00" << "" << "0" << "1.000,00" << "300,00" << "||";
        // Typed values in the remainder row produce nothing here; that row is filled only by the
        // totals pass.
        QTest::newRow("linha do resto") << inc << 1 << 0 << "500,00" << "200,00" << "0" << "1.000,00" << "300,00"
                                        << "||";

        // Code 3: the reversal is the row's turnover times 309 over 307 while the turnover above
        // the threshold is positive.
        QTest::newRow("cred 3: 75%") << cred << 3 << 2 << "200,00" << "80,00" << "400,00" << "1.000,00" << "300,00"
                                     << "60,00|60,00";
        // The threshold equals the 1.000 turnover, so nothing lies above it. Both computed cells
        // stay empty, the presumed one included.
        QTest::newRow("cred 3: patamar acima do faturamento")
            << cred << 3 << 2 << "200,00" << "80,00" << "1.000,00" << "1.000,00" << "300,00" << "|";
        // Code 4 never fills the reversal column. Row 1 is 60%, so 60 % of 100 = 60.
        QTest::newRow("cred 4: sem estorno por linha") << cred << 4 << 1 << "100,00" << "100,00" << "0"
                                                       << "1.000,00" << "300,00" << "|60,00";
        QTest::newRow("cred 4: 80%") << cred << 4 << 3 << "100,00" << "100,00" << "0" << "1.000,00" << "300,00"
                                     << "|80,00";
        // A zero turnover empties both cells under code 4 as well.
        QTest::newRow("cred 4: sem faturamento") << cred << 4 << 4 << "100,00" << "100,00" << "0" << "0" << "300,00"
                                                 << "|";
    }
    void linha()
    {
        QFETCH(Variante, variante);
        QFETCH(int, komr);
        QFETCH(int, linha);
        QFETCH(QString, primeira);
        QFETCH(QString, segunda);
        QFETCH(QString, b306);
        QFETCH(QString, b307);
        QFETCH(QString, b309);
        QFETCH(QString, esperado);
        // Builds a grid with just the one typed row under test.
        Grade g = montar(variante, {{linha, primeira, segunda}});
        // Stale computed cells are replaced or emptied.
        for (int c = 3; c < colunas(variante); ++c)
            g[linha][c] = br(QStringLiteral("999,99"));
        const Linha r = calcularLinha(variante, linha, g[linha], caixas(b306, b307, QStringLiteral("0"), b309), komr);
        QCOMPARE(calculadas(variante, r), esperado);
        // The typed base and debit must come back unchanged in the returned row.
        QCOMPARE(mostrar(r[1]), mostrar(g[linha][1]));
        QCOMPARE(mostrar(r[2]), mostrar(g[linha][2]));
    }

    // ---- totals pass -----------------------------------------------------------------------

    void totaisIncentivo()
    {
        // Row 1 is 48% and row 5 is 50%. Row 3 is listed with both columns empty, so it stays
        // empty and does not count as filled.
        Grade g = montar(Variante::Incentivo, {{1, "400,00", "200,00"}, {5, "100,00", "50,00"}, {3, "", ""}});
        // Computed with other totals before: the pass brings every row up to the current boxes.
        g[1][3] = br(QStringLiteral("1,00"));
        g[1][5] = br(QStringLiteral("1,00"));
        // Totals use turnover 1.000, debits 500 and credits 300. Row 1: 400 × 300 / 1.000 = 120
        // and 200 − 120 = 80. Row 5: 30 and 20.
        const Totais t = acumular(Variante::Incentivo, g, caixas("0", "1.000,00", "500,00", "300,00"), 1);
        QCOMPARE(calculadas(Variante::Incentivo, g[1]), QStringLiteral("120,00|80,00|38,40"));
        QCOMPARE(calculadas(Variante::Incentivo, g[5]), QStringLiteral("30,00|20,00|10,00"));
        // Remainders: turnover 500, debits 250, credits 150, assessed 100.
        QCOMPARE(mostrar(g[0][1]), QStringLiteral("500,00"));
        // The remainder debit is 500 − 200 − 50 = 250, and the assessed value 250 − 150 = 100
        // matches the existing remainder comment.
        QCOMPARE(mostrar(g[0][2]), QStringLiteral("250,00"));
        QCOMPARE(mostrar(g[0][3]), QStringLiteral("150,00"));
        QCOMPARE(mostrar(g[0][4]), QStringLiteral("100,00"));
        QCOMPARE(mostrar(g[0][5]), QString());
        // Box 310 is the sum of the incentive column: 38,40 + 10,00.
        QCOMPARE(t.b310.padrao(), QStringLiteral("48,40"));
        // The rows that hold values are listed as digits in row order, 1 then 5. Row 3 is absent
        // because it has no typed value.
        QCOMPARE(t.preenchidas, QStringLiteral("15"));
    }

    void totaisIncentivoSemNadaRestante()
    {
        // Bases above the turnover: the remainder row shows 0, never a negative amount.
        Grade g = montar(Variante::Incentivo, {{2, "1.200,00", "600,00"}});
        // The 1.200 base exceeds the 1.000 turnover, the 600 debit exceeds 500, and the 360 share
        // exceeds 300. Each remainder column would go negative.
        const Totais t = acumular(Variante::Incentivo, g, caixas("0", "1.000,00", "500,00", "300,00"), 1);
        for (int c = 1; c <= 4; ++c)
            QCOMPARE(mostrar(g[0][c]), QStringLiteral("0,00"));
        // 1.200 × 300 / 1.000 = 360; 600 − 360 = 240; 60 %.
        QCOMPARE(t.b310.padrao(), QStringLiteral("144,00"));
        // Only row 2 counts as filled.
        QCOMPARE(t.preenchidas, QStringLiteral("2"));
    }

    void totaisCredito_data()
    {
        QTest::addColumn<int>("komr");
        QTest::addColumn<QString>("b306");
        // The debit part may be empty. QString::split keeps that empty part, so partes always has
        // three entries.
        QTest::addColumn<QString>("linhaDigitada");   // "row;turnover;debit"
        QTest::addColumn<QString>("resto");           // remainder row c1|c2|c3|c4
        QTest::addColumn<QString>("b305");
        QTest::addColumn<QString>("b310");

        // Turnover 1.000 − 400 threshold − 200 row = 400 in the remainder row, and 400 × 300 /
        // 1.000 = 120. The remainder debit stays 0,00 and boxes 305 and 310 take only row 2's 60
        // each.
        QTest::newRow("3 com patamar") << 3 << "400,00" << "2;200,00;80,00" << "400,00|0,00|120,00|0,00" << "60,00"
                                       << "60,00";
        // The threshold takes the whole turnover: nothing to reverse, nothing presumed.
        QTest::newRow("3 patamar no faturamento") << 3 << "1.000,00" << "2;200,00;80,00" << "0,00|0,00|0,00|0,00"
                                                  << "0,00" << "0,00";
        // Claiming a presumed credit reverses every credit of the month.
        QTest::newRow("4 com presumido") << 4 << "0" << "1;100,00;100,00" << "900,00|0,00|0,00|0,00" << "300,00"
                                         << "60,00";
        // Without a debit, row 1 presumes nothing, and box 305 then reverses nothing either.
        QTest::newRow("4 sem presumido") << 4 << "0" << "1;100,00;" << "900,00|0,00|0,00|0,00" << "0,00" << "0,00";
    }
    void totaisCredito()
    {
        QFETCH(int, komr);
        QFETCH(QString, b306);
        QFETCH(QString, linhaDigitada);
        QFETCH(QString, resto);
        QFETCH(QString, b305);
        QFETCH(QString, b310);
        const QStringList partes = linhaDigitada.split(QLatin1Char(';'));
        Grade g = montar(Variante::CreditoPresumido, {{partes[0].toInt(), partes[1], partes[2]}});
        const Totais t = acumular(Variante::CreditoPresumido, g, caixas(b306, "1.000,00", "500,00", "300,00"), komr);
        QStringList r;
        for (int c = 1; c <= 4; ++c)
            r << mostrar(g[0][c]);
        QCOMPARE(r.join(QLatin1Char('|')), resto);
        QCOMPARE(t.b305.padrao(), b305);
        QCOMPARE(t.b310.padrao(), b310);
        // The presumed-credit variant never records filled rows.
        QCOMPARE(t.preenchidas, QString());
    }

    // ---- checks before saving --------------------------------------------------------------

    void validacao_data()
    {
        QTest::addColumn<Variante>("variante");
        QTest::addColumn<int>("komr");
        QTest::addColumn<QString>("b306");
        QTest::addColumn<QString>("b307");
        QTest::addColumn<QString>("item001");
        QTest::addColumn<QString>("item020");
        QTest::addColumn<QStringList>("digitadas");   // "row;first;second"
        QTest::addColumn<QString>("mensagem");        // "" when the sheet may be saved

        const Variante inc = Variante::Incentivo;
        const Variante cred = Variante::CreditoPresumido;
        // Messages are compared verbatim, so their wording and accents must match validar exactly.
        const QString debito =
            QStringLiteral("Total do Débito não pode ser menor ao Apurado nas Saídas ou Prestações");
        const QString credito =
            QStringLiteral("Total do Crédito não pode ser menor ao Apurado nas Entradas ou Prestações");
        const QString base =
            QStringLiteral("Somatório da Base de Calculo não pode ser maior que o Total do Faturamento");
        const QString icms = QStringLiteral("Somatório do ICMS Débito não pode ser maior que o Total dos Débitos");
        const QString patamar = QStringLiteral("Somatório do Faturamento não pode ser maior que o Total do Faturamento - "
                                               "Patamar de Faturamento");
        const QString fat = QStringLiteral("Somatório do Faturamento não pode ser maior que o Total do Faturamento");

        // validacao() fixes box 308 at 500 and 309 at 300. Item 001 equal to 500 and item 020
        // equal to 300 therefore pass, as do the 600 base and 200 debit.
        QTest::newRow("em ordem")
            << inc << 1 << "0" << "1.000,00" << "500,00" << "300,00" << QStringList{"1;600,00;200,00"} << "";
        // The first finding only, even with the bases above the turnover too.
        QTest::newRow("debito abaixo do item 001")
            << inc << 1 << "0" << "1.000,00" << "500,01" << "0" << QStringList{"1;2.000,00;1,00"} << debito;
        // Item 020 at 300,01 exceeds the 300 credit total by one cent.
        QTest::newRow("credito abaixo do item 020")
            << inc << 1 << "0" << "1.000,00" << "0" << "300,01" << QStringList{} << credito;
        // Exact: three tenths make the turnover of 0,30 to the last digit.
        QTest::newRow("bases que somam o faturamento")
            << inc << 1 << "0" << "0,30" << "0" << "0" << QStringList{"1;0,10;", "2;0,20;"} << "";
        // 600 + 600 = 1.200 against a 1.000 turnover.
        QTest::newRow("bases acima do faturamento")
            << inc << 1 << "0" << "1.000,00" << "0" << "0" << QStringList{"1;600,00;", "5;600,00;"} << base;
        // 300 + 200,01 = 500,01 debits against the 500 in box 308.
        QTest::newRow("debitos acima do total")
            << inc << 1 << "0" << "1.000,00" << "0" << "0" << QStringList{"2;;300,00", "6;;200,01"} << icms;
        // Under code 3 the limit is 1.000 − 700 = 300, so 300,01 fails and the next row's 300,00
        // passes: the limit itself is allowed.
        QTest::newRow("cred 3 acima do patamar")
            << cred << 3 << "700,00" << "1.000,00" << "0" << "0" << QStringList{"2;300,01;"} << patamar;
        QTest::newRow("cred 3 dentro do patamar")
            << cred << 3 << "700,00" << "1.000,00" << "0" << "0" << QStringList{"2;300,00;"} << "";
        // Code 4 has no threshold: 600 + 400,01 is checked against the full 1.000.
        QTest::newRow("cred 4 acima do faturamento")
            << cred << 4 << "0" << "1.000,00" << "0" << "0" << QStringList{"1;600,00;", "4;400,01;"} << fat;
        QTest::newRow("cred debitos acima")
            << cred << 4 << "0" << "1.000,00" << "0" << "0" << QStringList{"1;;500,01"} << icms;
    }
    void validacao()
    {
        QFETCH(Variante, variante);
        QFETCH(int, komr);
        QFETCH(QString, b306);
        QFETCH(QString, b307);
        QFETCH(QString, item001);
        QFETCH(QString, item020);
        QFETCH(QStringList, digitadas);
        QFETCH(QString, mensagem);
        QList<Digitada> linhasDigitadas;
        for (const QString &d : digitadas) {
            const QStringList p = d.split(QLatin1Char(';'));
            // Each "row;first;second" text becomes one typed row; an empty part leaves that cell
            // empty.
            linhasDigitadas.append({p[0].toInt(), p[1], p[2]});
        }
        const Caixas c = caixas(b306, b307, QStringLiteral("500,00"), QStringLiteral("300,00"));
        const auto achado = validar(variante, montar(variante, linhasDigitadas), c, komr, br(item001), br(item020));
        // validar returns no value when the sheet may be saved, and that maps to "" here.
        QCOMPARE(achado.value_or(QString()), mensagem);
    }

    // ---- what a save stores ----------------------------------------------------------------

    void itensDoIncentivo()
    {
        // Row 2 has a base and no debit, so it is not computed and adds nothing to box 310.
        Grade g = montar(Variante::Incentivo, {{1, "400,00", "200,00"}, {2, "100,00", ""}});
        // Boxes 306 and 305 belong to the other variant. They are typed here to show that the save
        // stores them as 0 regardless.
        Caixas c = caixas("55,00", "1.000,00", "500,00", "300,00");
        c.b305 = br(QStringLiteral("7,00"));
        const Totais t = acumular(Variante::Incentivo, g, c, 1);
        // itensParaGravar reads box 310 from the boxes, so the total must be copied in first.
        c.b310 = t.b310;
        const QMap<int, Moeda> itens = itensParaGravar(Variante::Incentivo, g, c);
        QCOMPARE(itens.value(307).padrao(), QStringLiteral("1.000,00"));
        QCOMPARE(itens.value(308).padrao(), QStringLiteral("500,00"));
        QCOMPARE(itens.value(309).padrao(), QStringLiteral("300,00"));
        QCOMPARE(itens.value(310).padrao(), QStringLiteral("38,40"));
        // Item 11 repeats box 310 for the incentive variant. Items 24 and 6 are only stored by the
        // presumed-credit variant.
        QCOMPARE(itens.value(11).padrao(), QStringLiteral("38,40"));
        QVERIFY(!itens.contains(24));
        QVERIFY(!itens.contains(6));
        // Row 1: items 316 to 320; the remainder row 311 to 315.
        QCOMPARE(itens.value(316).padrao(), QStringLiteral("400,00"));
        QCOMPARE(itens.value(318).padrao(), QStringLiteral("120,00"));
        QCOMPARE(itens.value(320).padrao(), QStringLiteral("38,40"));
        QCOMPARE(itens.value(311).padrao(), QStringLiteral("500,00"));
        // Remainder assessed value: debits 500 − 200 = 300, credits 300 − 120 = 180, giving 300 −
        // 180 = 120 in item 314.
        QCOMPARE(itens.value(314).padrao(), QStringLiteral("120,00"));
        // Every other item of the block is there, at 0, so a save removes what is stored for it:
        // the row with a base and no debit, the boxes of the other variant, 351–390.
        for (int n : {305, 306, 321, 322, 351, 370, 371, 390})
            QVERIFY2(itens.contains(n) && itens.value(n).zero(), qPrintable(QString::number(n)));
        // Items 305 to 390 inclusive are 86 entries, plus item 11 makes 87.
        QCOMPARE(itens.size(), 390 - 305 + 1 + 1);
    }

    void itensDoCreditoPresumido()
    {
        Grade g = montar(Variante::CreditoPresumido, {{2, "200,00", "80,00"}});
        Caixas c = caixas("400,00", "1.000,00", "500,00", "300,00");
        // Code 3 with a 400 threshold gives row 2 a 60 reversal and a 60 presumed credit, and
        // boxes 305 and 310 of 60 each.
        const Totais t = acumular(Variante::CreditoPresumido, g, c, 3);
        c.b305 = t.b305;
        c.b310 = t.b310;
        const QMap<int, Moeda> itens = itensParaGravar(Variante::CreditoPresumido, g, c);
        QCOMPARE(itens.value(305).padrao(), QStringLiteral("60,00"));
        QCOMPARE(itens.value(306).padrao(), QStringLiteral("400,00"));
        // Items 24 and 6 both take the totals here, and item 11 is left out.
        QCOMPARE(itens.value(24).padrao(), QStringLiteral("60,00"));
        QCOMPARE(itens.value(6).padrao(), QStringLiteral("60,00"));
        QVERIFY(!itens.contains(11));
        // Row 2 is items 379 to 382; the remainder row (no debit) is not stored.
        QCOMPARE(itens.value(379).padrao(), QStringLiteral("200,00"));
        QCOMPARE(itens.value(380).padrao(), QStringLiteral("80,00"));
        QCOMPARE(itens.value(381).padrao(), QStringLiteral("60,00"));
        QCOMPARE(itens.value(382).padrao(), QStringLiteral("60,00"));
        // 311 and 316 are incentive cells. 371 and 372 are this variant's remainder row, stored as
        // 0 even though its turnover cell shows 400.
        for (int n : {311, 316, 350, 371, 372})
            QVERIFY2(itens.contains(n) && itens.value(n).zero(), qPrintable(QString::number(n)));
    }

    void itemDasCelulas()
    {
        // The incentive block has five cells per row from 311: row 7, column 5 is 311 + 7 × 5 + 4
        // = 350.
        QCOMPARE(itemDaCelula(Variante::Incentivo, 0, 1), 311);
        QCOMPARE(itemDaCelula(Variante::Incentivo, 7, 5), 350);
        // The presumed-credit block has four cells per row from 371: row 4, column 4 is 371 + 4 ×
        // 4 + 3 = 390.
        QCOMPARE(itemDaCelula(Variante::CreditoPresumido, 0, 1), 371);
        QCOMPARE(itemDaCelula(Variante::CreditoPresumido, 4, 4), 390);
    }

    // ---- typing rules ----------------------------------------------------------------------

    void teclasIncentivo_data()
    {
        QTest::addColumn<int>("linha");
        // Digits of the rows already holding values, in the format acumular writes to preenchidas.
        QTest::addColumn<QString>("preenchidas");
        // Period as a yyyymm integer. Rows 5 and 7 are refused before 200910 and row 5 is accepted
        // from that month on.
        QTest::addColumn<int>("periodo");
        QTest::addColumn<bool>("aceita");
        QTest::newRow("resto") << 0 << "" << 201406 << false;
        QTest::newRow("48% livre") << 1 << "" << 201406 << true;
        // Row 1 is refused when row 2 is filled, but row 5 alone is accepted.
        QTest::newRow("48% com 60% e 50%") << 1 << "25" << 201406 << false;
        QTest::newRow("48% com 50%") << 1 << "5" << 201406 << true;
        QTest::newRow("60% com 48%") << 2 << "1" << 201406 << false;
        QTest::newRow("60% com 70%") << 2 << "3" << 201406 << true;
        QTest::newRow("70% com 100%") << 3 << "4" << 201406 << false;
        QTest::newRow("70% com 60%") << 3 << "2" << 201406 << true;
        QTest::newRow("100% com 70%") << 4 << "3" << 201406 << false;
        // Row 4 is refused with row 3 filled and also with row 1 filled.
        QTest::newRow("100% com 48%") << 4 << "1" << 201406 << false;
        QTest::newRow("50% antes de 200910") << 5 << "" << 200909 << false;
        QTest::newRow("50% em 200910") << 5 << "" << 200910 << true;
        QTest::newRow("90% antes de 200910") << 7 << "" << 200909 << false;
        // An index outside the grid is refused rather than treated as a row.
        QTest::newRow("sem linha") << -1 << "" << 201406 << false;
    }
    void teclasIncentivo()
    {
        QFETCH(int, linha);
        QFETCH(QString, preenchidas);
        QFETCH(int, periodo);
        QFETCH(bool, aceita);
        QCOMPARE(linhaIncentivoAceita(linha, preenchidas, periodo), aceita);
    }

    void teclasCredito_data()
    {
        QTest::addColumn<int>("linha");
        QTest::addColumn<int>("komr");
        QTest::addColumn<bool>("aceita");
        QTest::newRow("resto") << 0 << 4 << false;
        // Under code 3 only row 2 of those tried is accepted; under code 4 rows 1 and 4 both are.
        QTest::newRow("3: 60%") << 1 << 3 << false;
        QTest::newRow("3: 75%") << 2 << 3 << true;
        QTest::newRow("3: 100%") << 4 << 3 << false;
        QTest::newRow("4: 60%") << 1 << 4 << true;
        QTest::newRow("4: 100%") << 4 << 4 << true;
    }
    void teclasCredito()
    {
        QFETCH(int, linha);
        QFETCH(int, komr);
        QFETCH(bool, aceita);
        QCOMPARE(linhaCreditoAceita(linha, komr), aceita);
    }

    // ---- production turnover ---------------------------------------------------------------

    void faturamentoProducao_data()
    {
        // Docs is a list of invoices built with saida and entrada. Their amounts use a decimal
        // point, unlike the grid's comma format.
        QTest::addColumn<Docs>("docs");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("nada") << Docs{} << "0,00";
        // A 5102 sale is not in the production list, so it adds nothing.
        QTest::newRow("so 5102") << Docs{saida(5102, "100")} << "0,00";
        QTest::newRow("internas e interestaduais")
            << Docs{saida(5101, "100.10"), saida(6125, "200.20"), saida(5553, "0.05"), saida(6107, "1")} << "301,35";
        QTest::newRow("fora da conta")
            << Docs{saida(5101, "100"),
                    entrada(5101, "1000"),                              // incoming
                    saida(5101, "1000").cancelada("'1'"),               // cancelled
                    saida(5101, "1000").cancelada("NULL"),              // no flag
                    saida(5101, "1000").em("201209"),                   // another period
                    saida(5101, "1000").tipo("2"),                      // another type
                    saida(5101, "1000").daIe(outraIe())}                // another taxpayer
            << "100,00";
    }
    void faturamentoProducao()
    {
        QFETCH(Docs, docs);
        QFETCH(QString, esperado);
        // Each data row starts from a fresh database, so invoices from earlier rows never reach
        // the sum.
        novoBanco();
        // The invoices are stored in period 201210, the same period the key asks for. That is why
        // the .em("201209") invoice falls outside it.
        gravar(docs, QStringLiteral("201210"));
        QCOMPARE(incentivo::faturamentoProducao(chave(QStringLiteral("201210"))).padrao(), esperado);
        semMensagens();
    }

    void listaDeCodigos()
    {
        // The list has 36 codes. Integer division by 1000 takes the leading digit of a four-digit
        // code, and 17 of them start with 5.
        QCOMPARE(CfopFaturamentoProducao.quantidade, 36);
        int internas = 0;
        for (int i = 0; i < CfopFaturamentoProducao.quantidade; ++i)
            internas += CfopFaturamentoProducao.codigos[i] / 1000 == 5 ? 1 : 0;
        QCOMPARE(internas, 17);
        // 5107 is absent from the list while 6107 is present, so a code's membership does not
        // carry over between the 5 and 6 series.
        QVERIFY(!CfopFaturamentoProducao.contem(5107));
        QVERIFY(CfopFaturamentoProducao.contem(6107));
    }
};

PELK_TESTE_SEM_JANELAS(TstIncentivoCalculo)
#include "tst_incentivocalculo.moc"
