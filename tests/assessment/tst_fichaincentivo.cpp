// The incentive sheet on the declaration form: what it shows when it opens in each variant,
// the recomputation of its rows, saving items 305–390 with the assessment items they fill,
// reloading, deleting, and the declarations it must not write.
#include "ProgramaTestes.h"
#include "ApoioFichas.h"
#include "FixturaApuracao.h"

#include <QLabel>
#include <QtTest>

using namespace pelk;
using namespace pelk::formulario;
using namespace pelk::teste;
using namespace pelk::teste::apuracao;

namespace {


// Returns the text a cell shows on screen, in the grid's default format, so checks compare what
// the user sees (for example "38,40") rather than the stored value. The column is narrowed to
// qint16 because that is the type ArrayGrid takes for it.
QString celula(ABGrid &m, int coluna, int linha)
{
    return GradeDados::textoExibido(m.ArrayGrid(qint16(coluna), linha), GradeDados::FormatoPadrao);
}

// Cells 1.. of a row, joined by "|".
QString linhaGrade(ABGrid &m, int linha, int colunas)
{
    // Starts at column 1, so column 0 is left out. For the incentive grid, linhaGrade(g, 1, 6)
    // yields five cells, such as "400,00|200,00|120,00|80,00|38,40". An empty cell still leaves
    // its separator, which is how "400,00|||" "|" is matched.
    QStringList r;
    for (int c = 1; c < colunas; ++c)
        r << celula(m, c, linha);
    return r.join(QLatin1Char('|'));
}

// Gives the stored item in the default format, or "-" when the item has no row. One string
// comparison then covers both a stored amount and an item the save must have removed.
QString guardado(int item)
{
    const auto v = itemGuardado(item);
    return v ? v->padrao() : QStringLiteral("-");
}

// Reads a label of the form by its object name, such as "lblTituloIncentivo". This is used to
// check the titles and notes that change with the variant.
QString texto(Dec0003 &f, const char *rotulo)
{
    return f.findChild<QLabel *>(QLatin1String(rotulo))->text();
}

// An outgoing invoice of the form's taxpayer.
void guardarSaida(int cfop, const QString &total, const QString &periodo)
{
    // Stores the invoice under the form's own IE, so the incentive sheet counts it in the
    // taxpayer's turnover. The period is passed as yyyymm, for example "201210", not as the form's
    // "10/2012".
    teste::apuracao::saida(cfop, total).daIe(IE).gravar(periodo);
}

}  // namespace

// Runs each test on a fresh form. Declarations, items and invoices are written straight into the
// test database before the form opens, so the sheet loads them as it would from real data.
class TstFichaIncentivo : public QObject, BaseFichas {
    Q_OBJECT

    // The assessment sheet as the incentive sheet reads it: turnover 1.000,00, debits 500,00,
    // credits 300,00 (the sheet's own totals are not plugged in here: nothing recomputes them).
    void preencherApuracao(Dec0003 &f)
    {
        // Only these amounts are set. The other assessment totals are not recomputed, so 307, 308
        // and 309 on the incentive sheet can only come from items 40, 5 and 27.
        MapaItens &m = f.itens();
        m.definir(40, br(QStringLiteral("1.000,00")));
        m.definir(1, br(QStringLiteral("450,00")));
        m.definir(5, br(QStringLiteral("500,00")));
        m.definir(20, br(QStringLiteral("300,00")));
        m.definir(27, br(QStringLiteral("300,00")));
    }

    // Opens the form of the prepared declaration, runs the assessment sheet (which enables
    // sheet 7) and opens sheet 7.
    std::unique_ptr<Dec0003> abrirFicha()
    {
        // Expects prepararDeclaracao to have been called first; the form opens on that
        // declaration.
        auto f = abrirPreparada();
        preencherApuracao(*f);
        // The order matters. The incentive sheet loads and recomputes its rows when it becomes
        // current, so it takes the totals written just above. reaberturaSegueAApuracao repeats
        // this round trip to pick up changed totals.
        f->TabDec()->setCurrentIndex(FichaApuracao);
        f->TabDec()->setCurrentIndex(FichaIncentivo);
        return f;
    }

    // Defaults to state "1". The read-only tests replace it with "3" before preparing the
    // declaration.
    static DadosDeclaracao declaracao(const QString &komr, const QString &periodo)
    {
        DadosDeclaracao d;
        d.komr = komr;
        d.periodo = periodo;
        d.estado = QStringLiteral("1");
        return d;
    }

private slots:
    void initTestCase() { iniciarFichas(); }
    void cleanupTestCase() { encerrarFichas(); }
    // Resets the database and the message log before every test function and every data row, so
    // stored items never carry over between rows.
    void init() { reiniciarFichas(); }

    // ---- opening -----------------------------------------------------------------------------

    void aberturaIncentivo()
    {
        const DadosDeclaracao d = declaracao(QStringLiteral("1"), QStringLiteral("05/2014"));
        prepararDeclaracao(d);
        guardarItem(316, QStringLiteral("400"));
        guardarItem(317, QStringLiteral("200"));
        guardarItem(318, QStringLiteral("999"));   // computed under other totals
        guardarItem(310, QStringLiteral("5"));
        // Item 310 is stored as 5, but the sheet must show its own recomputed total (38,40), not
        // the stored figure.
        auto f = abrirFicha();
        QCOMPARE(f->TabDec()->tabText(FichaIncentivo), QStringLiteral("Incentivo Fiscal"));
        QVERIFY(f->GrdIncentivo()->isVisible());
        QVERIFY(!f->GrdIncentivoCred()->isVisible());
        QVERIFY(!f->findChild<QWidget *>(QStringLiteral("txtIncentivoFiscal(305)"))->isVisible());
        QVERIFY(!f->findChild<QWidget *>(QStringLiteral("txtIncentivoFiscal(306)"))->isVisible());
        QCOMPARE(texto(*f, "lblTituloIncentivo"), QStringLiteral("APURAÇÃO DE INCENTIVO FISCAL"));
        QCOMPARE(f->findChild<QLabel *>(QStringLiteral("lblIncentivoFiscal(0)"))->text(),
                 QStringLiteral("* Incentivo Fiscal - LEI Nº 4.859/1996"));
        MapaItens &m = f->itens();
        // 307, 308 and 309 take turnover, debits and credits from items 40, 5 and 27 of
        // preencherApuracao.
        QCOMPARE(m.texto(307), QStringLiteral("1.000,00"));
        QCOMPARE(m.texto(308), QStringLiteral("500,00"));
        QCOMPARE(m.texto(309), QStringLiteral("300,00"));
        // The stored row is recomputed from today's totals.
        ABGrid &g = f->abgIncentivo();
        // Eight rows: row 0 holds the remainder, and the percentage rows follow. Row 1 is the 48 %
        // row.
        QCOMPARE(g.RowCount(), 8);
        QCOMPARE(g.ArrayGrid(0, 4).toString(), QStringLiteral("100%"));
        // Worked numbers: a base of 400,00 out of 1.000,00 is 40 %. Its share of the 300,00
        // credits is 120,00, the 200,00 debit less that leaves 80,00, and 48 % of 80,00 is 38,40.
        QCOMPARE(linhaGrade(g, 1, 6), QStringLiteral("400,00|200,00|120,00|80,00|38,40"));
        // The remainder row takes what the rows leave. 1.000,00 − 400,00 = 600,00, 500,00 − 200,00
        // = 300,00, 300,00 − 120,00 = 180,00, and 300,00 − 180,00 = 120,00. It has no incentive
        // cell.
        QCOMPARE(linhaGrade(g, 0, 6), QStringLiteral("600,00|300,00|180,00|120,00|"));
        QCOMPARE(m.texto(310), QStringLiteral("38,40"));
        // The grid's Tag is checked as "1" alongside the values.
        QCOMPARE(f->GrdIncentivo()->property("Tag").toString(), QStringLiteral("1"));
        QVERIFY(msgs().mostradas().isEmpty());
    }

    // Codes "3" and "4" pick the two presumed-credit variants. Only "3" shows the threshold box
    // (item 306) and stores one.
    void aberturaCreditoPresumido_data()
    {
        QTest::addColumn<QString>("komr");
        QTest::addColumn<bool>("patamarVisivel");
        QTest::addColumn<QString>("nota");
        QTest::addColumn<QString>("linha2");
        QTest::addColumn<QString>("b305");
        QTest::addColumn<QString>("resto");
        QTest::newRow("ampliacao") << "3" << true << "* Crédito Presumido - LEI Nº 6.146/2011 - Ampliação"
                                   << "200,00|80,00|60,00|60,00" << "60,00" << "400,00|0,00|120,00|0,00";
        // Code 4 reverses no credit row by row, but every credit once a presumed credit is claimed.
        QTest::newRow("implantacao") << "4" << false
                                     << "* Crédito Presumido - LEI Nº 6.146/2011 - Implantação e Outras Hipóteses"
                                     << "200,00|80,00||60,00" << "300,00" << "800,00|0,00|0,00|0,00";
    }
    void aberturaCreditoPresumido()
    {
        QFETCH(QString, komr);
        QFETCH(bool, patamarVisivel);
        QFETCH(QString, nota);
        QFETCH(QString, linha2);
        QFETCH(QString, b305);
        QFETCH(QString, resto);
        const DadosDeclaracao d = declaracao(komr, QStringLiteral("10/2012"));
        prepararDeclaracao(d);
        // Only 5101 and 6125 count as production here, so turnover is 700,00 + 300,00 = 1.000,00.
        // The 5102 invoice is left out of item 307.
        guardarSaida(5101, QStringLiteral("700"), QStringLiteral("201210"));
        guardarSaida(6125, QStringLiteral("300"), QStringLiteral("201210"));
        guardarSaida(5102, QStringLiteral("500"), QStringLiteral("201210"));   // not production
        guardarItem(379, QStringLiteral("200"));
        guardarItem(380, QStringLiteral("80"));
        // The threshold of 400,00 applies only to the variant that shows its box. Code "4" gets
        // none, and its 305 and remainder row differ accordingly.
        if (komr == QLatin1String("3"))
            guardarItem(306, QStringLiteral("400"));
        auto f = abrirFicha();
        QCOMPARE(f->TabDec()->tabText(FichaIncentivo), QStringLiteral("Apurar Crédito Presumido"));
        QVERIFY(!f->GrdIncentivo()->isVisible());
        QVERIFY(f->GrdIncentivoCred()->isVisible());
        QCOMPARE(texto(*f, "lblTituloIncentivo"), QStringLiteral("APURAÇÃO DE CRÉDITO PRESUMIDO"));
        QCOMPARE(texto(*f, "lblIncentivoFiscal(310)"), QStringLiteral("Total Credito Presumido"));
        QVERIFY(f->findChild<QWidget *>(QStringLiteral("txtIncentivoFiscal(305)"))->isVisible());
        QCOMPARE(f->findChild<QWidget *>(QStringLiteral("txtIncentivoFiscal(306)"))->isVisible(), patamarVisivel);
        QCOMPARE(f->findChild<QLabel *>(QStringLiteral("lblIncentivoFiscal(0)"))->text(), nota);
        MapaItens &m = f->itens();
        QCOMPARE(m.texto(307), QStringLiteral("1.000,00"));
        ABGrid &g = f->abgIncentivoCred();
        // Five rows here, against eight in the incentive grid. Row 2 is the row filled from stored
        // items 379 and 380.
        QCOMPARE(g.RowCount(), 5);
        QCOMPARE(linhaGrade(g, 2, 5), linha2);
        QCOMPARE(linhaGrade(g, 0, 5), resto);
        QCOMPARE(m.texto(305), b305);
        QCOMPARE(m.texto(310), QStringLiteral("60,00"));
        QVERIFY(msgs().mostradas().isEmpty());
    }

    // ---- recomputation -----------------------------------------------------------------------

    void patamarRecalculaAsLinhas()
    {
        const DadosDeclaracao d = declaracao(QStringLiteral("3"), QStringLiteral("10/2012"));
        prepararDeclaracao(d);
        guardarSaida(5101, QStringLiteral("1000"), QStringLiteral("201210"));
        guardarItem(379, QStringLiteral("200"));
        guardarItem(380, QStringLiteral("80"));
        auto f = abrirFicha();
        MapaItens &m = f->itens();
        ABGrid &g = f->abgIncentivoCred();
        QCOMPARE(linhaGrade(g, 2, 5), QStringLiteral("200,00|80,00|60,00|60,00"));
        // The whole turnover under the threshold: nothing to reverse or presume, at once.
        m.definirTexto(306, QStringLiteral("1000"));
        QCOMPARE(linhaGrade(g, 2, 5), QStringLiteral("200,00|80,00||"));
        QCOMPARE(m.texto(305), QStringLiteral("0,00"));
        QCOMPARE(m.texto(310), QStringLiteral("0,00"));
        QCOMPARE(celula(g, 1, 0), QStringLiteral("0,00"));
        m.definirTexto(306, QStringLiteral("400"));
        // Leaving the box formats the typed text ("400" becomes "400,00"). The rows are then back
        // to the values from the stored threshold.
        m.sair(306);
        QCOMPARE(m.texto(306), QStringLiteral("400,00"));
        QCOMPARE(linhaGrade(g, 2, 5), QStringLiteral("200,00|80,00|60,00|60,00"));
        QCOMPARE(m.texto(310), QStringLiteral("60,00"));
    }

    void reaberturaSegueAApuracao()
    {
        const DadosDeclaracao d = declaracao(QStringLiteral("1"), QStringLiteral("05/2014"));
        prepararDeclaracao(d);
        guardarItem(316, QStringLiteral("400"));
        guardarItem(317, QStringLiteral("200"));
        auto f = abrirFicha();
        QCOMPARE(f->itens().texto(310), QStringLiteral("38,40"));
        // More credits in the assessment: the row's share of them now exceeds its debit.
        f->itens().definir(27, br(QStringLiteral("600,00")));
        // Going back to the assessment sheet and then to the incentive sheet is what makes the
        // incentive sheet read the new total.
        f->TabDec()->setCurrentIndex(FichaApuracao);
        f->TabDec()->setCurrentIndex(FichaIncentivo);
        QCOMPARE(f->itens().texto(309), QStringLiteral("600,00"));
        QCOMPARE(linhaGrade(f->abgIncentivo(), 1, 6), QStringLiteral("400,00|200,00|240,00||"));
        QCOMPARE(f->itens().texto(310), QStringLiteral("0,00"));
    }

    void edicaoNaGrade()
    {
        prepararDeclaracao(declaracao(QStringLiteral("1"), QStringLiteral("05/2014")));
        auto f = abrirFicha();
        ABGrid &g = f->abgIncentivo();
        g.ArrayGrid(1, 1, QStringLiteral("400"));
        g.ArrayGrid(2, 1, QStringLiteral("200,00"));
        // The grid recomputes only on the AfterColUpdate signal, so writing cells through
        // ArrayGrid needs this emit to be seen.
        emit f->GrdIncentivo()->AfterColUpdate(2);
        QCOMPARE(linhaGrade(g, 1, 6), QStringLiteral("400,00|200,00|120,00|80,00|38,40"));
        QCOMPARE(f->itens().texto(310), QStringLiteral("38,40"));
        // With "48%" filled, "60%" takes no key; "50%" does in 2014.
        f->GrdIncentivo()->setRow(2);
        int tecla = '5';
        emit f->GrdIncentivo()->KeyPress(tecla);
        QCOMPARE(tecla, 0);
        f->GrdIncentivo()->setRow(5);
        tecla = '5';
        emit f->GrdIncentivo()->KeyPress(tecla);
        QCOMPARE(tecla, int('5'));
        tecla = 'x';
        emit f->GrdIncentivo()->KeyPress(tecla);
        QCOMPARE(tecla, 0);
        // A base without a debit empties its computed cells and still reduces the remainder.
        g.ArrayGrid(2, 1, QString());
        emit f->GrdIncentivo()->AfterColUpdate(2);
        QCOMPARE(linhaGrade(g, 1, 6), QStringLiteral("400,00|||" "|"));
        QCOMPARE(celula(g, 1, 0), QStringLiteral("600,00"));
        QCOMPARE(f->itens().texto(310), QStringLiteral("0,00"));
    }

    // ---- saving ------------------------------------------------------------------------------

    void gravarIncentivo()
    {
        const DadosDeclaracao d = declaracao(QStringLiteral("1"), QStringLiteral("05/2014"));
        prepararDeclaracao(d);
        guardarItem(316, QStringLiteral("400"));
        guardarItem(317, QStringLiteral("200"));
        // Item 305 belongs to the presumed-credit variant and 355 to no cell. The save must remove
        // both, along with 375.
        guardarItem(305, QStringLiteral("3"));     // of the other variant
        guardarItem(375, QStringLiteral("7"));
        guardarItem(355, QStringLiteral("1"));     // a cell of no grid
        auto f = abrirFicha();
        // A base with no debit in row 2. It is not stored, and after the reload row 2 comes back
        // empty.
        f->abgIncentivo().ArrayGrid(1, 2, QStringLiteral("100,00"));   // a base without a debit
        emit f->GrdIncentivo()->AfterColUpdate(1);
        // Toolbar button 3 is the save, the path a user takes.
        f->Toolbar1_ButtonClick(3);
        QCOMPARE(msgs().textos(), QStringList{QStringLiteral("Dados Guardados com sucesso")});
        QCOMPARE(guardado(307), QStringLiteral("1.000,00"));
        QCOMPARE(guardado(308), QStringLiteral("500,00"));
        QCOMPARE(guardado(309), QStringLiteral("300,00"));
        QCOMPARE(guardado(310), QStringLiteral("38,40"));
        QCOMPARE(guardado(316), QStringLiteral("400,00"));
        QCOMPARE(guardado(318), QStringLiteral("120,00"));
        QCOMPARE(guardado(320), QStringLiteral("38,40"));
        QCOMPARE(guardado(311), QStringLiteral("500,00"));
        QCOMPARE(guardado(314), QStringLiteral("120,00"));
        for (int n : {305, 321, 355, 375})
            QCOMPARE(guardado(n), QStringLiteral("-"));
        // The deduction reaches the assessment, on the sheet and stored with it.
        QCOMPARE(f->itens().texto(11), QStringLiteral("38,40"));
        QCOMPARE(guardado(11), QStringLiteral("38,40"));
        QVERIFY(f->bolFaltaApurar());
        QVERIFY(!f->TabDec()->isTabEnabled(FichaRecolhimento));

        // Reloaded by another opening of the form.
        f.reset();
        auto outro = abrirFicha();
        QCOMPARE(linhaGrade(outro->abgIncentivo(), 1, 6), QStringLiteral("400,00|200,00|120,00|80,00|38,40"));
        QCOMPARE(linhaGrade(outro->abgIncentivo(), 2, 6), QStringLiteral("|||" "|"));
        QCOMPARE(outro->itens().texto(310), QStringLiteral("38,40"));
    }

    void gravarCreditoPresumido()
    {
        const DadosDeclaracao d = declaracao(QStringLiteral("3"), QStringLiteral("10/2012"));
        prepararDeclaracao(d);
        guardarSaida(5101, QStringLiteral("1000"), QStringLiteral("201210"));
        guardarItem(379, QStringLiteral("200"));
        guardarItem(380, QStringLiteral("80"));
        guardarItem(306, QStringLiteral("400"));
        // Item 316 belongs to the incentive variant and is expected to be removed by this save.
        guardarItem(316, QStringLiteral("50"));    // of the other variant
        guardarItem(11, QStringLiteral("7"));
        auto f = abrirFicha();
        QVERIFY(f->Confirmar_Tab_10());
        QCOMPARE(msgs().textos(), QStringList{QStringLiteral("Dados Guardados com sucesso")});
        QCOMPARE(guardado(305), QStringLiteral("60,00"));
        QCOMPARE(guardado(306), QStringLiteral("400,00"));
        QCOMPARE(guardado(307), QStringLiteral("1.000,00"));
        QCOMPARE(guardado(381), QStringLiteral("60,00"));
        QCOMPARE(guardado(382), QStringLiteral("60,00"));
        QCOMPARE(guardado(371), QStringLiteral("-"));   // the remainder row has no debit
        QCOMPARE(guardado(316), QStringLiteral("-"));
        // In this variant the 60,00 presumed credit goes to items 24 and 6. Item 11, stored as 7,
        // is left as it was.
        QCOMPARE(guardado(24), QStringLiteral("60,00"));
        QCOMPARE(guardado(6), QStringLiteral("60,00"));
        QCOMPARE(guardado(11), QStringLiteral("7,00"));
        QCOMPARE(f->itens().texto(24), QStringLiteral("60,00"));
        QCOMPARE(f->itens().texto(6), QStringLiteral("60,00"));
    }

    void gravacaoRecusada_data()
    {
        QTest::addColumn<QString>("base");
        // 320 is one of the items the save itself writes, so the failure strikes partway through
        // the block.
        QTest::addColumn<int>("falhaNoItem");   // 0: none
        QTest::addColumn<QString>("mensagem");  // "": the database's own
        QTest::newRow("bases acima do faturamento")
            << "2.000,00" << 0 << "Somatório da Base de Calculo não pode ser maior que o Total do Faturamento";
        QTest::newRow("valor ilegivel") << "1,2,3" << 0
                                        << "O valor \"1,2,3\" informado em \"48% - Base de Cálculo\" não é um valor "
                                           "válido: nada foi gravado. Corrija o valor e grave novamente.";
        QTest::newRow("falha no meio") << "400,00" << 320 << "";
        QTest::newRow("acima do limite") << "100.000.000.000,00" << 0
                                         << textoValorAcimaDoLimite(QStringLiteral("100.000.000.000,00"));
    }
    void gravacaoRecusada()
    {
        QFETCH(QString, base);
        QFETCH(int, falhaNoItem);
        QFETCH(QString, mensagem);
        const DadosDeclaracao d = declaracao(QStringLiteral("1"), QStringLiteral("05/2014"));
        prepararDeclaracao(d);
        // Item 350 is the only row stored beforehand. A count of 1 after the refused save shows
        // nothing was added or removed.
        guardarItem(350, QStringLiteral("9"));
        auto f = abrirFicha();
        // Item 11 is set on the form only, not stored. Both the form value and the missing
        // database row must survive the refusal.
        f->itens().definir(11, br(QStringLiteral("5,00")));
        f->abgIncentivo().ArrayGrid(1, 1, base);
        f->abgIncentivo().ArrayGrid(2, 1, QStringLiteral("200,00"));
        if (falhaNoItem)
            falharAoGravarItem(falhaNoItem);
        // A snapshot of the whole grid, to prove the failed save leaves every cell as it was.
        const TabelaGrade gradeAntes = f->abgIncentivo().grdArray();
        const QString total310 = f->itens().texto(310);
        msgs().limpar();
        QVERIFY(!f->Confirmar_Tab_10());
        QVERIFY(!msgs().textos().contains(QStringLiteral("Dados Guardados com sucesso")));
        if (!mensagem.isEmpty())
            QCOMPARE(msgs().textos(), QStringList{mensagem});
        // All or nothing: the block is as it was.
        QCOMPARE(quantidadeItens(), 1);
        QCOMPARE(guardado(350), QStringLiteral("9,00"));
        QCOMPARE(guardado(11), QStringLiteral("-"));
        // And so is the form: the assessment's deduction, the flags, the sheet.
        QCOMPARE(f->itens().texto(11), QStringLiteral("5,00"));
        QCOMPARE(f->itens().texto(310), total310);
        QVERIFY(f->abgIncentivo().grdArray() == gradeAntes);
        QVERIFY(!f->bolFaltaApurar());
        QVERIFY(f->TabDec()->isTabEnabled(FichaRecolhimento));
    }

    // ---- deleting ----------------------------------------------------------------------------

    void excluir_data()
    {
        QTest::addColumn<bool>("confirma");
        QTest::newRow("sim") << true;
        QTest::newRow("nao") << false;
    }
    void excluir()
    {
        QFETCH(bool, confirma);
        const DadosDeclaracao d = declaracao(QStringLiteral("1"), QStringLiteral("05/2014"));
        prepararDeclaracao(d);
        guardarItem(316, QStringLiteral("400"));
        guardarItem(317, QStringLiteral("200"));
        guardarItem(310, QStringLiteral("38.4"));
        guardarItem(11, QStringLiteral("38.4"));
        guardarItem(40, QStringLiteral("1000"));
        auto f = abrirFicha();
        f->itens().definir(11, br(QStringLiteral("38,40")));
        msgs().limpar();
        // The answer is queued before the click, because button 4 asks its question at once.
        msgs().responder(confirma ? Resposta::Sim : Resposta::Nao);
        f->Toolbar1_ButtonClick(4);
        QCOMPARE(msgs().mostradas().first().texto,
                 QStringLiteral("Deseja realmente excluir os dados da ficha [Incentivo Fiscal]?"));
        QCOMPARE(msgs().mostradas().first().botoes, Botoes::SimNao);
        ABGrid &g = f->abgIncentivo();
        if (!confirma) {
            QCOMPARE(msgs().mostradas().size(), 1);
            // The five items stored above, all still present.
            QCOMPARE(quantidadeItens(), 5);
            QCOMPARE(linhaGrade(g, 1, 6), QStringLiteral("400,00|200,00|120,00|80,00|38,40"));
            QVERIFY(!f->bolFaltaApurar());
            QVERIFY(f->TabDec()->isTabEnabled(FichaRecolhimento));
            return;
        }
        QCOMPARE(msgs().textos().last(), QStringLiteral("Dados Excluidos com sucesso"));
        // Only what lies outside the sheet stays.
        QCOMPARE(quantidadeItens(), 1);
        QCOMPARE(guardado(40), QStringLiteral("1.000,00"));
        QCOMPARE(linhaGrade(g, 1, 6), QStringLiteral("||||"));
        // With no rows the remainder row holds the whole totals: 1.000,00, 500,00, 300,00 and
        // 500,00 − 300,00 = 200,00.
        QCOMPARE(linhaGrade(g, 0, 6), QStringLiteral("1.000,00|500,00|300,00|200,00|"));
        QCOMPARE(f->itens().texto(310), QStringLiteral("0,00"));
        QCOMPARE(f->itens().texto(11), QStringLiteral("0,00"));
        QCOMPARE(f->itens().texto(307), QStringLiteral("1.000,00"));
        QVERIFY(f->bolFaltaApurar());
        QVERIFY(!f->TabDec()->isTabEnabled(FichaRecolhimento));
    }

    // ---- a read-only declaration ---------------------------------------------------------------

    void somenteLeitura()
    {
        DadosDeclaracao d = declaracao(QStringLiteral("1"), QStringLiteral("05/2014"));
        // State "3" makes the declaration read-only. The sheet still loads and recomputes, but
        // neither saving nor deleting may write.
        d.estado = QStringLiteral("3");
        prepararDeclaracao(d);
        guardarItem(316, QStringLiteral("400"));
        guardarItem(317, QStringLiteral("200"));
        auto f = abrirFicha();
        // Shown, and recomputed as the sheet stands.
        QCOMPARE(linhaGrade(f->abgIncentivo(), 1, 6), QStringLiteral("400,00|200,00|120,00|80,00|38,40"));
        msgs().limpar();
        QVERIFY(!f->Confirmar_Tab_10());
        QVERIFY(!f->Deletar_KOMR());
        // Saving and deleting each refuse with the read-only message, so it appears twice.
        QCOMPARE(msgs().textos(), (QStringList{textoSomenteLeitura(), textoSomenteLeitura()}));
        QCOMPARE(quantidadeItens(), 2);
        QCOMPARE(guardado(316), QStringLiteral("400,00"));
        QVERIFY(!f->bolFaltaApurar());
    }
};

PELK_TESTE(TstFichaIncentivo)
#include "tst_fichaincentivo.moc"
