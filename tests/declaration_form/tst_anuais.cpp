// The annual-information sheet: its rows, the items 100 to 132 it stores and reloads, its totals
// and key filters, and the saves that must store everything or nothing.
#include "ProgramaTestes.h"
#include "ApoioFormulario.h"
#include "CaixaValor.h"

#include <QHeaderView>

using namespace pelk;
using namespace pelk::formulario;
using namespace pelk::teste;

class TstAnuais : public QObject {
    Q_OBJECT
    std::unique_ptr<Ambiente> amb;
    // The recorder belongs to amb, so it is usable only between initTestCase and cleanupTestCase.
    GravadorMensagens &msgs() { return amb->mensagens(); }

    // Uses the default declaration data, moved to 06/2014, whose stored PERIODO key is
    // periodoChave("06/2014") = "2014" + "06" = "201406". Messages raised while loading are
    // cleared, so each case counts only the messages its own actions cause.
    std::unique_ptr<Dec0003> abrirJunho()
    {
        DadosDeclaracao d;
        d.periodo = QStringLiteral("06/2014");
        prepararDeclaracao(d);
        auto f = abrirFormulario();
        msgs().limpar();
        return f;
    }

    // Fills the sheet as a user would leave it.
    static void preencher(Dec0003 &f)
    {
        // ArrayGrid takes (column, row). Column 0 holds the captions and column 1 the amounts, so
        // abgAnual (1, 0) is item 101 and (1, 13) is item 114. Texts use a comma for decimals and
        // a dot for thousands, as a user types them: "12,5" is 1250 cents and "1.000" is 100000
        // cents.
        f.itens().definirTexto(100, QStringLiteral("12,5"));
        f.abgAnual().ArrayGrid(1, 0, QStringLiteral("1.000"));   // item 101
        f.abgAnual().ArrayGrid(1, 13, QStringLiteral("250,5"));  // item 114
        // In abgAnual2, column 1 rows 0 to 3 are items 116 to 119 and column 2 starts at item 120,
        // so (2, 2) is item 122. Row 3 holds the totals, items 119 and 123.
        f.abgAnual2().ArrayGrid(1, 0, QStringLiteral("300"));    // 116
        f.abgAnual2().ArrayGrid(2, 2, QStringLiteral("40"));     // 122
        // In abgAnual3, column 1 is items 124 to 127 and column 2 is items 128 to 131. So (2, 1)
        // is item 129, and its column total is item 131.
        f.abgAnual3().ArrayGrid(2, 1, QStringLiteral("7,25"));   // 129
        f.itens().definirTexto(132, QStringLiteral("9.999,99"));
    }

private slots:
    // A failed open stops the class, because QVERIFY returns from this slot.
    void initTestCase()
    {
        amb = std::make_unique<Ambiente>();
        QVERIFY(amb->abrirBancoNovo());
    }
    void cleanupTestCase()
    {
        amb.reset();
    }
    // The trigger created by falhaNoBancoDesfazAGravacao would otherwise refuse item 129 in every
    // later save.
    void init()
    {
        limparRegistrosDec0003();
        msgs().limpar();
        executar(QStringLiteral("DROP TRIGGER IF EXISTS falha_item"));
    }

    // Switching to tab 9 is what loads the annual sheet, and bolAbriuAnuais records that it
    // happened. The expense grid has 15 rows: 14 captions and a blank row 14. Captions are
    // compared exactly, trailing spaces included. On a new declaration every amount cell is an
    // empty string, not zero.
    void fichaNovaMostraLinhasVazias()
    {
        auto f = abrirJunho();
        f->TabDec()->setCurrentIndex(9);
        QVERIFY(f->bolAbriuAnuais());
        QCOMPARE(f->abgAnual().RowCount(), 15);
        QCOMPARE(f->abgAnual().ArrayGrid(0, 0).toString(), QStringLiteral("01 - Pró-Labore                    "));
        QCOMPARE(f->abgAnual().ArrayGrid(0, 13).toString(), QStringLiteral("14 - Outras Despesas"));
        QCOMPARE(f->abgAnual().ArrayGrid(0, 14).toString(), QString());
        for (int r = 0; r < 15; ++r)
            QCOMPARE(f->abgAnual().ArrayGrid(1, r).toString(), QString());
        QCOMPARE(f->abgAnual2().ArrayGrid(0, 3).toString(), QStringLiteral("T O T A L"));
        QCOMPARE(f->abgAnual3().ArrayGrid(0, 1).toString(), QStringLiteral("Não Tributadas"));
        QCOMPARE(f->GrdAnual2()->coluna(1).titulo, QStringLiteral("Inicial em 01/01"));
        QCOMPARE(f->GrdAnual3()->coluna(2).titulo, QStringLiteral("Final em 31/12"));
        for (const char *n : {"TxtFunc", "TxtTotDespesas", "TxtToReceitasAnual"})
            QCOMPARE(f->findChild<QLineEdit *>(QLatin1String(n))->text(), QString());
        QVERIFY(f->findChild<QLineEdit *>(QStringLiteral("TxtTotDespesas"))->isReadOnly());
        QVERIFY(f->GrdAnual()->coluna(0).travada);
        QVERIFY(!f->GrdAnual()->AllowAddNew());
    }

    // With argument 0 the save shows its success notice; gravarAoFecharNaoAvisa passes 9 and
    // expects none. The expected items follow from preencher. Item 115 is 1.000 + 250,50 =
    // 1.250,50 (125050 cents). The column totals are 119 = 300, 123 = 40 and 131 = 7,25. Empty
    // cells store no row, so exactly 11 items are written: 100, 101, 114, 115, 116, 119, 122, 123,
    // 129, 131 and 132.
    void gravaERecarregaOsItens()
    {
        auto f = abrirJunho();
        f->TabDec()->setCurrentIndex(9);
        preencher(*f);
        QVERIFY(f->Confirmar_Tab_08(0));
        QCOMPARE(msgs().textos(), QStringList{QStringLiteral("Dados Guardados com sucesso")});
        QCOMPARE(msgs().mostradas().first().titulo, QStringLiteral("Aviso do Sistema"));
        QCOMPARE(msgs().mostradas().first().icone, Icone::Exclamacao);

        QCOMPARE(*itemGuardado(100), Moeda::deCentavos(1250));
        QCOMPARE(*itemGuardado(101), Moeda::deCentavos(100000));
        QCOMPARE(*itemGuardado(114), Moeda::deCentavos(25050));
        QCOMPARE(*itemGuardado(115), Moeda::deCentavos(125050));
        QCOMPARE(*itemGuardado(116), Moeda::deCentavos(30000));
        QCOMPARE(*itemGuardado(119), Moeda::deCentavos(30000));
        QCOMPARE(*itemGuardado(122), Moeda::deCentavos(4000));
        QCOMPARE(*itemGuardado(123), Moeda::deCentavos(4000));
        QCOMPARE(*itemGuardado(129), Moeda::deCentavos(725));
        QCOMPARE(*itemGuardado(131), Moeda::deCentavos(725));
        QCOMPARE(*itemGuardado(132), Moeda::deCentavos(999999));
        QCOMPARE(quantidadeItens(), 11);

        // Another opening shows the stored values.
        auto g = abrirFormulario();
        // The second form gets no prepararDeclaracao, so it reads the rows just stored. A box
        // shows a stored total such as item 115 as "1.250,50". An item that was never stored stays
        // an empty cell rather than 0,00. The grid model shows amounts with two decimals
        // ("1.000,00"), while ArrayGrid holds a Moeda.
        g->TabDec()->setCurrentIndex(9);
        QCOMPARE(g->findChild<QLineEdit *>(QStringLiteral("TxtFunc"))->text(), QStringLiteral("12,5"));
        QCOMPARE(g->findChild<QLineEdit *>(QStringLiteral("TxtTotDespesas"))->text(), QStringLiteral("1.250,50"));
        QCOMPARE(g->findChild<QLineEdit *>(QStringLiteral("TxtToReceitasAnual"))->text(), QStringLiteral("9.999,99"));
        QCOMPARE(g->abgAnual().ArrayGrid(1, 0).value<Moeda>(), Moeda::deCentavos(100000));
        QCOMPARE(g->abgAnual().ArrayGrid(1, 1).toString(), QString());
        QCOMPARE(g->abgAnual2().ArrayGrid(1, 3).value<Moeda>(), Moeda::deCentavos(30000));
        QCOMPARE(g->abgAnual3().ArrayGrid(2, 1).value<Moeda>(), Moeda::deCentavos(725));
        QCOMPARE(g->GrdAnual()->model()->index(0, 1).data().toString(), QStringLiteral("1.000,00"));
    }

    // Toolbar button 3 saves the open sheet and shows the same notice. The stored ESTADO stays
    // "0".
    void gravarPelaBarraNaFichaAnual()
    {
        auto f = abrirJunho();
        f->TabDec()->setCurrentIndex(9);
        preencher(*f);
        f->Toolbar1_ButtonClick(3);
        QCOMPARE(msgs().textos(), QStringList{QStringLiteral("Dados Guardados com sucesso")});
        QCOMPARE(*itemGuardado(115), Moeda::deCentavos(125050));
        QCOMPARE(estadoGuardado(), QStringLiteral("0"));
    }

    // The tab is never switched to 9 here, yet the filled values are saved. With argument 9 the
    // save shows no message.
    void gravarAoFecharNaoAvisa()
    {
        auto f = abrirJunho();
        preencher(*f);
        QVERIFY(f->Confirmar_Tab_08(9));
        QVERIFY(msgs().mostradas().isEmpty());
        QCOMPARE(*itemGuardado(132), Moeda::deCentavos(999999));
    }

    // Items 100, 117 and 119 are stored before the sheet opens, so they load into it (TxtFunc
    // shows "3"). Clearing box 100 and abgAnual2 (1, 1), which is item 117, leaves the sheet
    // empty. The save then removes this sheet's items, including the total 119. Item 57 belongs to
    // another sheet and survives, so one row remains.
    void tudoVazioRemoveOsItens()
    {
        auto f = abrirJunho();
        guardarItem(100, QStringLiteral("3"));
        guardarItem(117, QStringLiteral("50"));
        guardarItem(119, QStringLiteral("50"));
        guardarItem(57, QStringLiteral("8"));   // not of this sheet
        f->TabDec()->setCurrentIndex(9);
        QCOMPARE(f->findChild<QLineEdit *>(QStringLiteral("TxtFunc"))->text(), QStringLiteral("3"));
        f->itens().definirTexto(100, QString());
        f->abgAnual2().ArrayGrid(1, 1, QString());
        QVERIFY(f->Confirmar_Tab_08(0));
        QCOMPARE(msgs().mostradas().size(), 1);
        QCOMPARE(quantidadeItens(), 1);
        QVERIFY(itemGuardado(57).has_value());
    }

    // abgAnual3 (1, 2) is item 126, and the message names it by its section, caption and column
    // title. The refusal writes nothing: item 101, stored as "10" (1000 cents), stays as it was,
    // and the sheet still shows what was typed. In the second round, an unreadable text in box 100
    // is named by the box's caption instead.
    void valorIlegivelRecusaTudo()
    {
        auto f = abrirJunho();
        guardarItem(101, QStringLiteral("10"));
        preencher(*f);
        f->abgAnual3().ArrayGrid(1, 2, QStringLiteral("1,2,3"));
        QVERIFY(!f->Confirmar_Tab_08(0));
        QCOMPARE(msgs().mostradas().size(), 1);
        QCOMPARE(msgs().textos().first(),
                 QStringLiteral("O valor \"1,2,3\" informado em \"ESTOQUE DE MERCADORIAS - Outras - Inicial em 01/01\" "
                                "não é um valor válido: nada foi gravado. Corrija o valor e grave novamente."));
        QCOMPARE(quantidadeItens(), 1);
        QCOMPARE(*itemGuardado(101), Moeda::deCentavos(1000));
        // What was typed stays on the sheet.
        QCOMPARE(f->abgAnual().ArrayGrid(1, 0).toString(), QStringLiteral("1.000"));

        msgs().limpar();
        f->abgAnual3().ArrayGrid(1, 2, QString());
        f->itens().definirTexto(100, QStringLiteral("abc"));
        QVERIFY(!f->Confirmar_Tab_08(0));
        QVERIFY(msgs().textos().first().contains(QStringLiteral("Num. Empregados (média anual)")));
        QCOMPARE(quantidadeItens(), 1);
    }

    // The trigger aborts only the insert of item 129, partway through a save of eleven items. The
    // whole save is undone: only the earlier item 101 row remains, and the success notice never
    // appears. The form does not reload after the failure, so the typed values stay on screen.
    void falhaNoBancoDesfazAGravacao()
    {
        auto f = abrirJunho();
        guardarItem(101, QStringLiteral("10"));
        executar(QStringLiteral("CREATE TRIGGER falha_item BEFORE INSERT ON PELK_Itens_Declaracao "
                                "WHEN NEW.NUM_ITEM = 129 BEGIN SELECT RAISE(ABORT, 'recusado'); END"));
        preencher(*f);
        QVERIFY(!f->Confirmar_Tab_08(0));
        QVERIFY(!msgs().textos().contains(QStringLiteral("Dados Guardados com sucesso")));
        QVERIFY(msgs().textos().last().contains(QStringLiteral("a gravação foi desfeita")));
        QCOMPARE(quantidadeItens(), 1);
        QCOMPARE(*itemGuardado(101), Moeda::deCentavos(1000));
        // No reload: the sheet keeps what was typed.
        QCOMPARE(f->abgAnual().ArrayGrid(1, 0).toString(), QStringLiteral("1.000"));
        QCOMPARE(f->findChild<QLineEdit *>(QStringLiteral("TxtFunc"))->text(), QStringLiteral("12,5"));
    }

    // GrdAnual2_AfterUpdate recomputes both column totals: 1.000 + 500 gives 150000 cents in row 3
    // of column 1, and column 2, which is empty, gets a zero Moeda. The grid model is indexed
    // (row, column), the reverse of ArrayGrid, so index(3, 1) is that total and shows "1.500,00".
    void totaisAcompanhamAsEdicoes()
    {
        auto f = abrirJunho();
        f->abgAnual2().ArrayGrid(1, 0, QStringLiteral("1.000"));
        f->abgAnual2().ArrayGrid(1, 1, QStringLiteral("500"));
        f->GrdAnual2_AfterUpdate();
        QCOMPARE(f->abgAnual2().ArrayGrid(1, 3).value<Moeda>(), Moeda::deCentavos(150000));
        QCOMPARE(f->abgAnual2().ArrayGrid(2, 3).value<Moeda>(), Moeda());
        QCOMPARE(f->GrdAnual2()->model()->index(3, 1).data().toString(), QStringLiteral("1.500,00"));
        QCOMPARE(f->GrdAnual2()->model()->index(3, 2).data().toString(), QStringLiteral("0,00"));

        f->abgAnual().ArrayGrid(1, 2, QStringLiteral("10,10"));
        f->abgAnual().ArrayGrid(1, 3, QStringLiteral("0,20"));
        // 10,10 + 0,20 = 10,30 in TxtTotDespesas. When the cell at row 4 holds "x", the sum skips
        // it and shows one message naming the procedure, and the total keeps its value.
        f->Calcula_Despesas();
        QCOMPARE(f->findChild<QLineEdit *>(QStringLiteral("TxtTotDespesas"))->text(), QStringLiteral("10,30"));
        // A cell that is no amount is skipped with its box.
        f->abgAnual().ArrayGrid(1, 4, QStringLiteral("x"));
        f->Calcula_Despesas();
        QCOMPARE(f->findChild<QLineEdit *>(QStringLiteral("TxtTotDespesas"))->text(), QStringLiteral("10,30"));
        QCOMPARE(msgs().mostradas().size(), 1);
        QVERIFY(msgs().textos().first().contains(QStringLiteral("PELK.Dec0003.Calcula_Despesas")));
    }

    // Real key events need a shown, active window, so the form is sized, shown and waited for.
    // Typing "1a2-" into row 0 of column 1 leaves "12". Key_Down commits the edit, and the total
    // is recomputed to 1200 cents. Then the '9' typed on the total row is rejected, and Key_Up
    // commits nothing, so the total stays 1200.
    void digitacaoNaGradeChegaAoTotal()
    {
        auto f = abrirJunho();
        f->resize(1100, 760);
        f->show();
        QVERIFY(QTest::qWaitForWindowActive(f.get()));
        f->TabDec()->setCurrentIndex(9);
        GradeDados *g = f->GrdAnual2();
        g->setFocus();
        g->setCurrentIndex(g->model()->index(0, 1));
        // Letters and signs never get in.
        for (QChar c : QStringLiteral("1a2-"))
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(f->abgAnual2().ArrayGrid(1, 0).toString(), QStringLiteral("12"));
        QCOMPARE(f->abgAnual2().ArrayGrid(1, 3).value<Moeda>(), Moeda::deCentavos(1200));
        // The total and the blank row take no typing.
        g->setCurrentIndex(g->model()->index(3, 1));
        QTest::keyClick(QApplication::focusWidget(), '9');
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QCOMPARE(f->abgAnual2().ArrayGrid(1, 3).value<Moeda>(), Moeda::deCentavos(1200));
    }

    // Each row gives a grid (1 to 3), a model row, a key code and the code the filter should
    // leave. The value 0 means the key was swallowed. Code 8 is the backspace character: it is
    // kept on a data row but dropped on the blank row 4 of the stock grid, like every key on a
    // blank or total row.
    void filtrosDeTeclaDasGrades_data()
    {
        QTest::addColumn<int>("grade");
        QTest::addColumn<int>("linha");
        QTest::addColumn<int>("tecla");
        QTest::addColumn<int>("esperado");
        QTest::newRow("despesa digito") << 1 << 0 << int('5') << int('5');
        QTest::newRow("despesa letra") << 1 << 13 << int('a') << 0;
        QTest::newRow("despesa linha em branco") << 1 << 14 << int('5') << 0;
        QTest::newRow("disponibilidade virgula") << 2 << 2 << int(',') << int(',');
        QTest::newRow("disponibilidade total") << 2 << 3 << int('5') << 0;
        QTest::newRow("estoque linha em branco") << 3 << 4 << 8 << 0;
        QTest::newRow("estoque backspace") << 3 << 0 << 8 << 8;
    }
    // The handlers take the key by reference and change it in place. The current cell is set first
    // because the filter depends on the row it is in.
    void filtrosDeTeclaDasGrades()
    {
        QFETCH(int, grade);
        QFETCH(int, linha);
        QFETCH(int, tecla);
        QFETCH(int, esperado);
        auto f = abrirJunho();
        GradeDados *g = grade == 1 ? f->GrdAnual() : grade == 2 ? f->GrdAnual2() : f->GrdAnual3();
        g->setCurrentIndex(g->model()->index(linha, 1));
        int k = tecla;
        if (grade == 1)
            f->GrdAnual_KeyPress(k);
        else if (grade == 2)
            f->GrdAnual2_KeyPress(k);
        else
            f->GrdAnual3_KeyPress(k);
        QCOMPARE(k, esperado);
    }

    // An amount beyond the largest the program stores exactly, typed or added up, is refused by
    // the save with its own message, the focus where it stands; nothing is written.
    void valorAlemDoLimiteRecusado_data()
    {
        QTest::addColumn<QString>("valores");    // "item=text;…" as typed
        QTest::addColumn<QString>("mostrado");   // the amount the message names
        QTest::addColumn<QString>("foco");       // the box or grid that gets the focus
        QTest::addColumn<int>("linha");          // the grid's current cell (-1: a box)
        QTest::addColumn<int>("coluna");
        QTest::newRow("empregados") << "100=100.000.000.000" << "100.000.000.000" << "TxtFunc" << -1 << -1;
        QTest::newRow("receitas alem de quatorze digitos")
            << "132=99.999.999.999.999,9" << "99.999.999.999.999,9" << "TxtToReceitasAnual" << -1 << -1;
        QTest::newRow("despesa") << "106=999999999999" << "999999999999" << "GrdAnual" << 5 << 1;
        QTest::newRow("disponibilidade final") << "121=100000000000" << "100000000000" << "GrdAnual2" << 1 << 2;
        QTest::newRow("estoque inicial") << "124=100000000000,5" << "100000000000,5" << "GrdAnual3" << 0 << 1;
        QTest::newRow("total das despesas") << "101=60.000.000.000;114=60.000.000.000" << "120.000.000.000,00"
                                            << "TxtTotDespesas" << -1 << -1;
        QTest::newRow("total do estoque final") << "128=60.000.000.000;129=60.000.000.000" << "120.000.000.000,00"
                                                << "GrdAnual3" << 3 << 2;
    }
    // Each "item=text" pair is placed where that item lives. Items 100 and 132 go to the boxes,
    // and 101 to 114 go to abgAnual rows 0 to 13. For abgAnual2 and abgAnual3, the column is
    // chosen by the first item of column 2, and the row is the offset modulo 4. For example, 121
    // goes to column 2, row (121 − 116) % 4 = 1, which is the cell expected to get the focus.
    void valorAlemDoLimiteRecusado()
    {
        QFETCH(QString, valores);
        QFETCH(QString, mostrado);
        QFETCH(QString, foco);
        QFETCH(int, linha);
        QFETCH(int, coluna);
        auto f = abrirJunho();
        f->resize(1100, 760);
        f->show();
        QVERIFY(QTest::qWaitForWindowActive(f.get()));
        f->TabDec()->setCurrentIndex(9);
        for (const QString &par : valores.split(QLatin1Char(';'))) {
            const int item = par.section(QLatin1Char('='), 0, 0).toInt();
            const QString texto = par.section(QLatin1Char('='), 1);
            if (item == 100 || item == 132)
                f->itens().definirTexto(item, texto);
            else if (item <= 114)
                f->abgAnual().ArrayGrid(1, item - 101, texto);
            else if (item <= 122)
                f->abgAnual2().ArrayGrid(item < 120 ? 1 : 2, (item - 116) % 4, texto);
            else
                f->abgAnual3().ArrayGrid(item < 128 ? 1 : 2, (item - 124) % 4, texto);
        }
        // Cleared after filling, so only the refusal message is compared. A refused save writes no
        // item at all.
        msgs().limpar();
        QVERIFY(!f->Confirmar_Tab_08(0));
        QCOMPARE(msgs().textos(), QStringList{textoValorAcimaDoLimite(mostrado)});
        QCOMPARE(msgs().mostradas().first().titulo, QStringLiteral("Aviso do Sistema"));
        QCOMPARE(msgs().mostradas().first().icone, Icone::Exclamacao);
        QCOMPARE(quantidadeItens(), 0);
        QWidget *focado = QApplication::focusWidget();
        QVERIFY(focado);
        QCOMPARE(focado->objectName(), foco);
        // For a grid, the focus check goes down to the current cell, in model (row, column) terms.
        if (linha >= 0) {
            auto *g = qobject_cast<GradeDados *>(focado);
            QCOMPARE(g->currentIndex().row(), linha);
            QCOMPARE(g->currentIndex().column(), coluna);
        }
    }

    // A stored amount longer than a cell's typing limit: the cell's editor shows it whole, and
    // left as it is the save stores exactly what was there. The cells hold money, never a double.
    void valorLongoNaGradeGravadoSemMudar()
    {
        // "12345678901.23" is the invariant stored form, with a dot for decimals. Item 101 is
        // abgAnual row 0 and item 118 is abgAnual2 row 2. Both cells must hold a Moeda, and each
        // editor must show the full amount with a comma. The loop opens each editor and then sets
        // the grid's bookmark to its current value without typing. The save must then store the
        // same 1234567890123 cents for both items and for their totals 115 and 119, the only
        // amounts in their columns.
        auto f = abrirJunho();
        guardarItem(101, QStringLiteral("12345678901.23"));
        guardarItem(118, QStringLiteral("12345678901.23"));
        f->resize(1100, 760);
        f->show();
        QVERIFY(QTest::qWaitForWindowActive(f.get()));
        f->TabDec()->setCurrentIndex(9);
        QCOMPARE(f->abgAnual().ArrayGrid(1, 0).typeId(), qMetaTypeId<Moeda>());
        QCOMPARE(f->abgAnual2().ArrayGrid(1, 2).typeId(), qMetaTypeId<Moeda>());
        for (auto [g, linha] : {std::pair{f->GrdAnual(), 0}, std::pair{f->GrdAnual2(), 2}}) {
            const QModelIndex celula = g->model()->index(linha, 1);
            g->setFocus();
            g->setCurrentIndex(celula);
            g->edit(celula);
            QLineEdit *editor = g->viewport()->findChild<QLineEdit *>();
            QVERIFY(editor);
            QCOMPARE(editor->text(), QStringLiteral("12345678901,23"));
            g->setBookmark(g->Bookmark());
        }
        QVERIFY(f->Confirmar_Tab_08(0));
        for (int item : {101, 115, 118, 119})
            QCOMPARE(*itemGuardado(item), Moeda::deCentavos(1234567890123));
    }

    // The stored "33.456" has three decimals. It is held and shown as 3346 cents ("33,46").
    // Leaving for tab 0 and coming back reloads the sheet from the database. That drops the
    // unsaved edit of item 110 and leaves box 132, which was never stored, empty.
    void voltarAFichaDescartaOQueNaoFoiGravado()
    {
        auto f = abrirJunho();
        guardarItem(110, QStringLiteral("33.456"));   // more than two decimals: shown rounded
        f->TabDec()->setCurrentIndex(9);
        QCOMPARE(f->GrdAnual()->model()->index(9, 1).data().toString(), QStringLiteral("33,46"));
        f->abgAnual().ArrayGrid(1, 9, QStringLiteral("1"));
        f->itens().definirTexto(132, QStringLiteral("5"));
        f->TabDec()->setCurrentIndex(0);
        f->TabDec()->setCurrentIndex(9);
        QCOMPARE(f->abgAnual().ArrayGrid(1, 9).value<Moeda>(), Moeda::deCentavos(3346));
        QCOMPARE(f->findChild<QLineEdit *>(QStringLiteral("TxtToReceitasAnual"))->text(), QString());
    }

    // Stored ESTADO "3" marks the declaration read-only. The sheet's frames and all three grids
    // are disabled, but stored amounts still load, so "10" is shown as "10,00".
    void somenteLeituraTravaAFicha()
    {
        DadosDeclaracao d;
        d.periodo = QStringLiteral("06/2014");
        d.estado = QStringLiteral("3");
        prepararDeclaracao(d);
        guardarItem(132, QStringLiteral("10"));
        auto f = abrirFormulario();
        f->TabDec()->setCurrentIndex(9);
        for (const char *n : {"Frame26", "Frame3", "GrdAnual", "GrdAnual2", "GrdAnual3"})
            QVERIFY2(!f->findChild<QWidget *>(QLatin1String(n))->isEnabled(), n);
        QCOMPARE(f->findChild<QLineEdit *>(QStringLiteral("TxtToReceitasAnual"))->text(), QStringLiteral("10,00"));
    }
};

// The class goes to the program's test macro. The moc include after it is what a Q_OBJECT class
// defined in a .cpp file needs.
PELK_TESTE(TstAnuais)
#include "tst_anuais.moc"
