// The CFOP picker: the tree of the codes each sheet may use, the choice of a code and the UF it
// presets, and the way out with Escape.
#include "ProgramaTestes.h"
#include "ApoioFormulario.h"

#include <QTreeWidget>

using namespace pelk;
using namespace pelk::formulario;
using namespace pelk::teste;

namespace {

// The node of that code ("1101" → "1.101 - …"), anywhere in the tree.
QTreeWidgetItem *no(QTreeWidget *arvore, const QString &codigo)
{
    // The tree labels each code as its first digit, a dot, the remaining digits and " - ", so
    // "1101" is searched as the prefix "1.101 - ". The fixed separator keeps a heading such as
    // "1.100 - " from matching "1.101 - …".
    const QString prefixo = codigo.left(1) + QLatin1Char('.') + codigo.mid(1) + QStringLiteral(" - ");
    // MatchRecursive searches every level of the tree, not only the top-level items, and findItems
    // looks at column 0.
    const auto achados = arvore->findItems(prefixo, Qt::MatchStartsWith | Qt::MatchRecursive);
    // A null result means the code has no node, which the tests use to assert that a code is left
    // out. With several matches, the first one findItems returns is used.
    return achados.isEmpty() ? nullptr : achados.first();
}

QString codigoUf(QComboBox *c)
{
    // The combo entries read like "AC - Acre", so the text before the first " - " is the
    // two-letter code "AC".
    return c->currentText().section(QStringLiteral(" - "), 0, 0);
}

}  // namespace

// The environment and its message recorder are created once for the whole run. Each test function
// builds a fresh form through abrir().
class TstCfop : public QObject {
    Q_OBJECT
    std::unique_ptr<Ambiente> amb;
    GravadorMensagens &msgs() { return amb->mensagens(); }

    // init clears every sheet registration before each test, so each test registers again here.
    // Sheets 0, 1 and 4 each get their CFOP button, code box and description box, plus a picker
    // bound to those same names. The lambda gives each sheet its UF combo.
    std::unique_ptr<Dec0003> abrir()
    {
        registrarFicha(0, entregando(0, construtor({"Command1", "TxtCFOPEntrada", "TxtDescCFOP"},
                                                   [](Dec0003 &f) { return QList<QWidget *>{f.cmbUFRem()}; }),
                                     NomesInterface::seletorCfop("Command1", "TxtCFOPEntrada", "TxtDescCFOP")));
        registrarFicha(1, entregando(1, construtor({"Command2", "TxtCFOPSaida", "TxtDescCFOPS"},
                                                   [](Dec0003 &f) { return QList<QWidget *>{f.CmbSUFDest()}; }),
                                     NomesInterface::seletorCfop("Command2", "TxtCFOPSaida", "TxtDescCFOPS")));
        registrarFicha(4, entregando(4, construtor({"Command4", "TxtCFOPNF", "TxtDescNF"},
                                                   [](Dec0003 &f) { return QList<QWidget *>{f.CmbUFTransp()}; }),
                                     NomesInterface::seletorCfop("Command4", "TxtCFOPNF", "TxtDescNF")));
        prepararDeclaracao(DadosDeclaracao());
        auto f = abrirFormulario();
        // The form is shown so that the isVisible checks on the tree can succeed, since a widget
        // in a hidden window never counts as visible.
        f->show();
        return f;
    }

private slots:
    void initTestCase()
    {
        amb = std::make_unique<Ambiente>();
        QVERIFY(amb->abrirBancoNovo());
        // Dialogs go to the recorder, so tests read what would have appeared through
        // msgs().mostradas().
        instalarServicoMensagens(&msgs());
    }
    void cleanupTestCase()
    {
        // The service points into amb, so it is removed before reset destroys the recorder it
        // refers to.
        instalarServicoMensagens(nullptr);
        amb.reset();
    }
    void init()
    {
        limparRegistrosDec0003();
        msgs().limpar();
        // niveisForaDoPadrao and escapeFechaSemEscolher insert these codes. Without this delete,
        // those rows would survive into later tests and change the node count checked in
        // arvoreDasEntradas.
        executar(QStringLiteral("DELETE FROM PELK_CFOP WHERE CODIGO IN ('1198', '1199')"));
    }

    void arvoreDasEntradas()
    {
        auto f = abrir();
        // Argument 1 builds the entry tree. In these tests 2 builds the exit tree and 3 the
        // transport tree.
        f->Monta_Treeview(1);
        QTreeWidget *t = f->TreeView1();
        QCOMPARE(t->topLevelItemCount(), 1);
        QTreeWidgetItem *raiz = t->topLevelItem(0);
        QCOMPARE(raiz->text(0), QStringLiteral("CÓDIGOS FISCAIS DE OPERAÇÃO ENTRADAS"));
        QVERIFY(raiz->isExpanded());
        QCOMPARE(raiz->childCount(), 3);
        // The root holds one collapsed group per first digit. Its children run from "1.000 - " to
        // "3.000 - ".
        QVERIFY(raiz->child(0)->text(0).startsWith(QStringLiteral("1.000 - ")));
        QVERIFY(raiz->child(2)->text(0).startsWith(QStringLiteral("3.000 - ")));
        QVERIFY(!raiz->child(0)->isExpanded());
        QTreeWidgetItem *compra = no(t, QStringLiteral("1101"));
        QVERIFY(compra);
        QCOMPARE(compra->text(0), QStringLiteral("1.101 - Compra para industrialização ou produção rural"));
        // There are three levels under the root: group x.000, subgroup x.100, then the code
        // itself.
        QVERIFY(compra->parent()->text(0).startsWith(QStringLiteral("1.100 - ")));
        QCOMPARE(compra->parent()->parent(), raiz->child(0));
        // Transport codes and exits are not offered on this sheet.
        QVERIFY(!no(t, QStringLiteral("1351")));
        QVERIFY(!no(t, QStringLiteral("5101")));
        // Every table row with ITEM other than 3 and a numeric code from 1000 to 4999 must have
        // exactly one node. MatchContains with an empty string matches every item, and subtracting
        // 1 removes the root.
        QCOMPARE(contar(QStringLiteral("SELECT count(*) FROM PELK_CFOP WHERE ITEM <> 3 AND Val(CODIGO) BETWEEN 1000 AND 4999")),
                 t->findItems(QString(), Qt::MatchContains | Qt::MatchRecursive).size() - 1);
    }

    void arvoresDeSaidasETransporte()
    {
        auto f = abrir();
        f->Monta_Treeview(2);
        QCOMPARE(f->TreeView1()->topLevelItem(0)->text(0), QStringLiteral("CÓDIGOS FISCAIS DE OPERAÇÃO SAIDAS"));
        QVERIFY(no(f->TreeView1(), QStringLiteral("5101")));
        QVERIFY(!no(f->TreeView1(), QStringLiteral("1101")));
        QVERIFY(!no(f->TreeView1(), QStringLiteral("5351")));

        // Building again on the same widget replaces the earlier tree, so the root now carries the
        // transport title. That title ends in a space, and the comparison is exact.
        f->Monta_Treeview(3);
        QTreeWidget *t = f->TreeView1();
        QCOMPARE(t->topLevelItem(0)->text(0), QStringLiteral("CÓDIGOS FISCAIS DE OPERAÇÃO "));
        // The transport tree mixes entry and exit codes (1351, 7358) but leaves out the ordinary
        // 1101.
        QVERIFY(no(t, QStringLiteral("1351")));
        QVERIFY(no(t, QStringLiteral("7358")));
        QVERIFY(!no(t, QStringLiteral("1101")));
        // The group headings above the transport codes.
        QCOMPARE(no(t, QStringLiteral("5932"))->parent(), no(t, QStringLiteral("5900")));
        QCOMPARE(no(t, QStringLiteral("5900"))->parent(), no(t, QStringLiteral("5000")));
    }

    void niveisForaDoPadrao()
    {
        // '9' is not one of the levels the tree builds. '4' is a level deeper than the codes, and
        // both rows use ITEM 0.
        executar(QStringLiteral("INSERT INTO PELK_CFOP (CODIGO, DESCRICAO, ITEM, NIVEL) VALUES "
                                "('1198', 'Nivel estranho', 0, '9'), ('1199', 'Detalhe de quarto nivel', 0, '4')"));
        auto f = abrir();
        f->Monta_Treeview(1);
        // The unknown level is skipped without any message, as checked at the end of this test.
        QVERIFY(!no(f->TreeView1(), QStringLiteral("1198")));
        QTreeWidgetItem *quarto = no(f->TreeView1(), QStringLiteral("1199"));
        QVERIFY(quarto);
        // Under the last level-3 code before it.
        const QString ultimoNivel3 = valor(QStringLiteral(
            "SELECT max(CODIGO) FROM PELK_CFOP WHERE NIVEL = '3' AND ITEM <> 3 AND CODIGO < '1199'"));
        // The level-4 row hangs under the greatest level-3 code that sorts before '1199' as text.
        QCOMPARE(quarto->parent(), no(f->TreeView1(), ultimoNivel3));
        QVERIFY(msgs().mostradas().isEmpty());
    }

    void escolhaPreencheCodigoDescricaoEUf_data()
    {
        QTest::addColumn<int>("botao");
        QTest::addColumn<QString>("codigo");
        // Across these rows, codes starting with 1 or 5 expect "QX", codes starting with 3 or 7
        // expect "EX", and codes starting with 2 or 6 leave the preset "AC".
        QTest::addColumn<QString>("uf");   // empty: the box keeps its choice
        QTest::newRow("entrada do estado") << 1 << "1101" << "QX";
        QTest::newRow("entrada de outro estado") << 1 << "2101" << "";
        QTest::newRow("entrada do exterior") << 1 << "3101" << "EX";
        QTest::newRow("saida do estado") << 2 << "5101" << "QX";
        QTest::newRow("saida para o exterior") << 2 << "7101" << "EX";
        QTest::newRow("transporte entrada") << 4 << "1351" << "QX";
        QTest::newRow("transporte saida") << 4 << "5351" << "QX";
        QTest::newRow("transporte outro estado") << 4 << "6351" << "";
        QTest::newRow("transporte exterior") << 4 << "7358" << "EX";
    }
    void escolhaPreencheCodigoDescricaoEUf()
    {
        QFETCH(int, botao);
        QFETCH(QString, codigo);
        QFETCH(QString, uf);
        auto f = abrir();
        const struct {
            int ficha;
            const char *caixa, *descricao, *tag;
            QComboBox *combo;
        } alvos[] = {{0, "TxtCFOPEntrada", "TxtDescCFOP", "E", f->cmbUFRem()},
                     {1, "TxtCFOPSaida", "TxtDescCFOPS", "S", f->CmbSUFDest()},
                     {4, "TxtCFOPNF", "TxtDescNF", "", f->CmbUFTransp()}};
        // botao 1 selects the entry sheet, 2 the exit sheet, and any other value (4 here) the
        // transport sheet.
        const auto &a = botao == 1 ? alvos[0] : botao == 2 ? alvos[1] : alvos[2];
        // The sheet that owns the button is made current before the button is clicked.
        f->TabDec()->setCurrentIndex(a.ficha);
        // This preset lets an untouched combo read "AC" at the final UF check.
        a.combo->setCurrentIndex(a.combo->findText(QStringLiteral("AC - Acre")));
        // The button is clicked through its signal by name ("Command1", "Command2" or "Command4")
        // rather than by calling the slot.
        f->findChild<QPushButton *>(QStringLiteral("Command%1").arg(botao))->click();
        QVERIFY(f->TreeView1()->isVisible());
        QVERIFY(!f->TabDec()->isEnabled());
        // The transport tag is empty, the same as the cleared tag, so on sheet 4 only the
        // visibility checks tell an open picker from a closed one.
        QCOMPARE(f->TreeView1()->property("Tag").toString(), QLatin1String(a.tag));

        QTreeWidgetItem *escolhido = no(f->TreeView1(), codigo);
        QVERIFY(escolhido);
        f->TreeView1_NodeClick(escolhido);
        QCOMPARE(f->findChild<QLineEdit *>(QLatin1String(a.caixa))->text(),
                 codigo.left(1) + QLatin1Char('.') + codigo.mid(1));
        QCOMPARE(f->findChild<QLineEdit *>(QLatin1String(a.descricao))->text(),
                 valor(QStringLiteral("SELECT DESCRICAO FROM PELK_CFOP WHERE CODIGO = '%1'").arg(codigo)));
        QCOMPARE(codigoUf(a.combo), uf.isEmpty() ? QStringLiteral("AC") : uf);
        // A real choice closes the picker, re-enables the tabs and clears the tag.
        QVERIFY(f->TreeView1()->isHidden());
        QVERIFY(f->TabDec()->isEnabled());
        QCOMPARE(f->TreeView1()->property("Tag").toString(), QString());
    }

    void cabecalhoDeGrupoNaoEEscolha()
    {
        auto f = abrir();
        f->Command1_Click();
        // Neither a subgroup heading nor the root counts as a choice: the picker stays open, the
        // box stays empty and the tabs stay disabled.
        f->TreeView1_NodeClick(no(f->TreeView1(), QStringLiteral("1100")));
        f->TreeView1_NodeClick(f->TreeView1()->topLevelItem(0));
        QVERIFY(f->TreeView1()->isVisible());
        QCOMPARE(f->findChild<QLineEdit *>(QStringLiteral("TxtCFOPEntrada"))->text(), QString());
        QVERIFY(!f->TabDec()->isEnabled());
    }

    void seletorCobreAFichaInteiro()
    {
        auto f = abrir();
        f->resize(900, 560);
        f->TabDec()->setCurrentIndex(4);
        // Pending layout events run so the sheet has its final geometry before the picker opens.
        QCoreApplication::processEvents();
        f->Command4_Click();
        QWidget *ficha = f->TabDec()->currentWidget();
        const auto sobreAFicha = [&] {
            // The sheet's rectangle is mapped into form coordinates to compare it with the tree's
            // geometry. Each side of the tree must exceed 90% of the sheet's, so an 800-wide sheet
            // needs a tree wider than 720.
            const QRect area(ficha->mapTo(f.get(), QPoint(0, 0)), ficha->size());
            const QRect arvore = f->TreeView1()->geometry();
            return area.contains(arvore) && arvore.width() > area.width() * 9 / 10
                   && arvore.height() > area.height() * 9 / 10;
        };
        QVERIFY(sobreAFicha());
        // The window enlarged while it is open: the tree still covers the whole sheet.
        f->resize(1300, 760);
        // QTRY_VERIFY polls because the relayout after a resize arrives through events.
        QTRY_VERIFY(f->TreeView1()->width() > 1000);
        QVERIFY(sobreAFicha());
    }

    void escapeFechaSemEscolher()
    {
        auto f = abrir();
        // Focus only lands on a widget of an active window, so the window must be active before
        // the focus check.
        QVERIFY(QTest::qWaitForWindowActive(f.get()));
        f->Command2_Click();
        QVERIFY(f->TreeView1()->hasFocus());
        // Moving the selection with the arrow key does not close the picker.
        QTest::keyClick(f->TreeView1(), Qt::Key_Down);
        QVERIFY(f->TreeView1()->isVisible());
        QTest::keyClick(f->TreeView1(), Qt::Key_Escape);
        QVERIFY(f->TreeView1()->isHidden());
        QVERIFY(f->TabDec()->isEnabled());
        QCOMPARE(f->TreeView1()->property("Tag").toString(), QString());
        QCOMPARE(f->findChild<QLineEdit *>(QStringLiteral("TxtCFOPSaida"))->text(), QString());
        // Opening again builds the tree again from the table.
        executar(QStringLiteral("INSERT INTO PELK_CFOP (CODIGO, DESCRICAO, ITEM, NIVEL) VALUES "
                                "('1199', 'Novo codigo', 0, '3')"));
        // The new row shows up, which means each opening reads the table again instead of reusing
        // the earlier tree.
        f->Command1_Click();
        QVERIFY(no(f->TreeView1(), QStringLiteral("1199")));
    }
};

PELK_TESTE(TstCfop)
#include "tst_cfop.moc"
