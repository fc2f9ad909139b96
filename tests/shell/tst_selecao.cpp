// Taxpayer selection: the list and its order, the searches by IE and by name as the user
// types, the key rules of the two boxes, choosing a taxpayer (the header strip and the
// declaration list), and what its activation resets.
#include "ProgramaTestes.h"
#include "ApoioShell.h"
#include "DEC0002.h"
#include "LimiteDigitacao.h"
#include "ListView.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTextBrowser>

using namespace pelk;
using apoio::achar;

// Each test slot runs between a fresh Ambiente made in init and dropped in cleanup, so the row
// indexes a test expects follow only from the taxpayers that test inserts before calling abrir.
class TstSelecao : public QObject {
    Q_OBJECT
    std::unique_ptr<apoio::Ambiente> amb;
    // These pointers stay null until abrir runs; they point into the window abrir opens and are
    // never deleted here.
    MDIPELK *j = nullptr;
    DEC0002 *sel = nullptr;
    ListView *lista = nullptr;
    QLineEdit *ie = nullptr;
    QLineEdit *nome = nullptr;

    // Four taxpayers whose name order differs from their IE order.
    void cadastrarQuatro()
    {
        // Fields are IE, name and TIPO. In name order with ties broken by IE, the list reads
        // 190000007 (no name), 190234563 ACME, 192340000 ACME, 191234567 SILVA & CIA, so rows 0 to
        // 3 used below stand for those IEs.
        apoio::inserir({QStringLiteral("191234567"), QStringLiteral("SILVA & CIA"), QStringLiteral("1")});
        apoio::inserir({QStringLiteral("192340000"), QStringLiteral("ACME"), QStringLiteral("0")});
        apoio::inserir({QStringLiteral("190234563"), QStringLiteral("ACME"), QStringLiteral("5")});
        apoio::inserir({QStringLiteral("190000007"), QString(), QStringLiteral("6")});
    }

    // The opened main window already holds the selection form as its DEC0002 subwindow; the list
    // and both boxes are looked up by object name inside it.
    void abrir()
    {
        j = amb->abrirJanela();
        QMdiSubWindow *s = apoio::subjanela(j, "DEC0002");
        QVERIFY(s);
        sel = qobject_cast<DEC0002 *>(s->widget());
        lista = achar<ListView>(sel, "ListView1");
        ie = achar<QLineEdit>(sel, "txtInscricao");
        nome = achar<QLineEdit>(sel, "txtRazaoSocial");
    }

    // Reads the hidden third column too, which still holds the regime text.
    QStringList linha(int i) const
    {
        return {lista->text(i, 0), lista->text(i, 1), lista->text(i, 2)};
    }

private slots:
    void init() { amb = std::make_unique<apoio::Ambiente>(); }
    void cleanup() { amb.reset(); }

    // The limits match the stored data: nine digits for an IE such as 191234567, forty characters
    // for a name.
    void controlesDaTela()
    {
        abrir();
        QCOMPARE(achar<QPushButton>(sel, "CmdNew")->text(), QStringLiteral("&Novo Contribuinte"));
        QCOMPARE(achar<QPushButton>(sel, "CmdSelecionar")->text(), QStringLiteral("Declaração"));
        QCOMPARE(achar<QPushButton>(sel, "Command3")->text(), QStringLiteral("&Cancelar"));
        QCOMPARE(limiteDigitacao(ie), 9);
        QCOMPARE(ie->toolTip(), QStringLiteral("Informe a Inscrição do Contribuinte no Ardena"));
        QCOMPARE(limiteDigitacao(nome), 40);
        QVERIFY(!achar<QTextBrowser>(sel, "RichTextBox1")->toPlainText().isEmpty());
        QCOMPARE(lista->columnCount(), 3);
        QCOMPARE(lista->columnTitle(0), QStringLiteral("Inscrição"));
        QCOMPARE(lista->columnTitle(1), QStringLiteral("Contribuinte"));
        QCOMPARE(lista->columnTitle(2), QStringLiteral("Cod.Contrib"));
        // The third column exists, with a title, but is hidden; its text is still read in
        // listaPorNomeEDepoisIE.
        QVERIFY(lista->isColumnHidden(2));
        // Ready for typing a name.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(nome));
    }

    void listaPorNomeEDepoisIE()
    {
        cadastrarQuatro();
        abrir();
        QCOMPARE(lista->rowCount(), 4);
        // A missing name sorts first; equal names by IE; regime text from TIPO (0 and 6: none).
        QCOMPARE(linha(0), (QStringList{"19.000.000-7", "", ""}));
        // The IE is shown masked as two, three and three digits then the check digit: 190234563
        // becomes 19.023.456-3.
        QCOMPARE(linha(1), (QStringList{"19.023.456-3", "ACME", "Simples Nacional"}));
        QCOMPARE(linha(2), (QStringList{"19.234.000-0", "ACME", ""}));
        QCOMPARE(linha(3), (QStringList{"19.123.456-7", "SILVA & CIA", "Regime Normal"}));
    }

    // A semicolon inside a name must not split the row or raise a message; the name comes back
    // whole in column 1.
    void nomeComPontoEVirgulaInteiro()
    {
        apoio::inserir({QStringLiteral("190000007"), QStringLiteral("A;B LTDA")});
        abrir();
        QCOMPARE(lista->text(0, 1), QStringLiteral("A;B LTDA"));
        QVERIFY(amb->mensagens().mostradas().isEmpty());
    }

    // Rows are in name order. "234" occurs in 190234563 (row 1), 192340000 (row 2) and 191234567
    // (row 3), and the first of these in the list, row 1, is chosen. "1912" matches only row 3,
    // and "8" matches nothing, leaving no selection (-1).
    void buscaPorInscricao_data()
    {
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<int>("selecionada");
        // Anywhere in the IE, the first row in name order.
        QTest::newRow("234 no meio") << "234" << 1;
        QTest::newRow("prefixo") << "1912" << 3;
        QTest::newRow("IE inteira") << "192340000" << 2;
        QTest::newRow("nenhuma") << "8" << -1;
    }
    // Typing only moves the selection; focus stays in the IE box so the user can keep typing.
    void buscaPorInscricao()
    {
        QFETCH(QString, digitado);
        QFETCH(int, selecionada);
        cadastrarQuatro();
        abrir();
        ie->setFocus();
        QTest::keyClicks(ie, digitado);
        QCOMPARE(ie->text(), digitado);
        QCOMPARE(lista->selectedRow(), selecionada);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(ie));
    }

    // A search that finds nothing, and an emptied or blank box, keep the row chosen before rather
    // than clearing it.
    void buscaSemResultadoOuVaziaMantemSelecao()
    {
        cadastrarQuatro();
        abrir();
        ie->setFocus();
        QTest::keyClicks(ie, QStringLiteral("1912"));
        QCOMPARE(lista->selectedRow(), 3);
        // Pasted text with other characters than digits finds nothing.
        ie->setText(QStringLiteral("19.1"));
        QCOMPARE(lista->selectedRow(), 3);
        ie->clear();
        QCOMPARE(lista->selectedRow(), 3);
        nome->setText(QStringLiteral("  "));
        QCOMPARE(lista->selectedRow(), 3);
    }

    // Typed letters appear uppercased in the box. The extra lowercase "silvana" row also contains
    // SILVA when case is ignored, so expecting row 3 for "silva" means SILVA & CIA comes first in
    // list order.
    void buscaPorNome_data()
    {
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("mostra");
        QTest::addColumn<int>("selecionada");
        QTest::newRow("minúsculas viram maiúsculas") << "silva" << "SILVA" << 3;
        QTest::newRow("nomes iguais: o de menor IE") << "acme" << "ACME" << 1;
        QTest::newRow("no meio do nome") << "& c" << "& C" << 3;
    }
    void buscaPorNome()
    {
        QFETCH(QString, digitado);
        QFETCH(QString, mostra);
        QFETCH(int, selecionada);
        cadastrarQuatro();
        apoio::inserir({QStringLiteral("199999996"), QStringLiteral("silvana minúsculas")});
        abrir();
        nome->setFocus();
        QTest::keyClicks(nome, digitado);
        QCOMPARE(nome->text(), mostra);
        QCOMPARE(lista->selectedRow(), selecionada);
    }

    // The stored name is lowercase while the box shows uppercase, so the match must ignore case to
    // find row 0.
    void buscaSemDistinguirCaixaNaTabela()
    {
        apoio::inserir({QStringLiteral("199999996"), QStringLiteral("silvana minúsculas")});
        abrir();
        nome->setFocus();
        QTest::keyClicks(nome, QStringLiteral("vana mi"));
        QCOMPARE(nome->text(), QStringLiteral("VANA MI"));
        QCOMPARE(lista->selectedRow(), 0);
    }

    // The IE box drops every non-digit key ("12a.3-" leaves "123"). Return in the IE box moves
    // focus to the name box, and Enter there moves it to the list.
    void teclasDasCaixas()
    {
        abrir();
        ie->setFocus();
        QTest::keyClicks(ie, QStringLiteral("12a.3-"));
        QCOMPARE(ie->text(), QStringLiteral("123"));
        QTest::keyClick(ie, Qt::Key_Backspace);
        QCOMPARE(ie->text(), QStringLiteral("12"));
        QTest::keyClick(ie, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(nome));
        apoio::digitar(nome, QStringLiteral("ação"));
        QCOMPARE(nome->text(), QStringLiteral("AÇÃO"));
        QTest::keyClick(nome, Qt::Key_Enter);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(lista));
    }

    // With an empty list, Declaração shows a single warning with the exclamation icon and writes
    // no taxpayer into the context.
    void declaracaoSemSelecaoAvisa()
    {
        abrir();   // empty table: empty list
        QCOMPARE(lista->rowCount(), 0);
        achar<QPushButton>(sel, "CmdSelecionar")->click();
        QCOMPARE(amb->mensagens().mostradas().size(), 1);
        const Mensagem m = amb->mensagens().mostradas().first();
        QCOMPARE(m.texto, QStringLiteral("Selecione um contribuinte para Declarar"));
        QCOMPARE(m.titulo, QStringLiteral("Aviso do Sistema"));
        QCOMPARE(m.icone, Icone::Exclamacao);
        QVERIFY(Contexto::atual().contribuinte().isEmpty());
    }

    // The header is the masked IE, a hyphen, then the name as stored, so a name containing a
    // hyphen stays whole and a missing name leaves a trailing hyphen.
    void declaracaoEscreveOContribuinteEAbreALista_data()
    {
        QTest::addColumn<QString>("nomeGravado");
        QTest::newRow("nome simples") << "SILVA & CIA";
        QTest::newRow("nome com hífen, inteiro") << "ACME-SUL";
        QTest::newRow("sem nome") << QString();
    }
    void declaracaoEscreveOContribuinteEAbreALista()
    {
        QFETCH(QString, nomeGravado);
        apoio::inserir({QStringLiteral("191234567"), nomeGravado});
        // The declaration list of the next subsystem: a child window of the area.
        QString cabecalhoAoAbrir;
        QPointer<QWidget> listaDeclaracoes;
        // The registered service stands in for the declaration list. It records the context's
        // taxpayer at the moment it is called, proving the header is written before the list
        // opens, and places its subwindow at (120, 90) so the check that it is moved to (0, 0)
        // means something.
        servicos::registrar(servicos::nomes::ListaDeclaracoes, [&](QWidget *pai) {
            cabecalhoAoAbrir = Contexto::atual().contribuinte();
            auto *area = qobject_cast<QMdiArea *>(pai);
            QVERIFY(area);
            listaDeclaracoes = new QWidget;
            listaDeclaracoes->setObjectName(QStringLiteral("Dec0004"));
            listaDeclaracoes->setFixedSize(300, 200);
            QMdiSubWindow *s = area->addSubWindow(listaDeclaracoes);
            s->move(120, 90);
            s->show();
        });
        abrir();
        lista->selectRow(0);
        achar<QPushButton>(sel, "CmdSelecionar")->click();

        // For "SILVA & CIA" this is "19.123.456-7-SILVA & CIA"; with no name it is
        // "19.123.456-7-".
        const QString esperado = QStringLiteral("19.123.456-7-") + nomeGravado;
        QCOMPARE(Contexto::atual().contribuinte(), esperado);
        QCOMPARE(cabecalhoAoAbrir, esperado);
        QCOMPARE(achar<QLineEdit>(j, "TxtContribuinte")->text(), esperado);
        QVERIFY(achar<QWidget>(j, "Picture1")->isVisible());
        // The context keeps the IE as the plain number, without the mask.
        QCOMPARE(Contexto::atual().ie(), 191234567);
        // The selection is hidden, not closed; the list sits at the area's top left.
        QMdiSubWindow *s = apoio::subjanela(j, "DEC0002");
        QVERIFY(s && !s->isVisible());
        QVERIFY(listaDeclaracoes);
        QCOMPARE(listaDeclaracoes->parentWidget()->pos(), QPoint(0, 0));
        // Button 2 of the main window stays disabled while a taxpayer is chosen;
        // cancelarFechaELigaAbrir shows it enabled again once the form is closed.
        QVERIFY(!j->botao(2)->isEnabled());
    }

    // With no declaration-list service registered, the taxpayer is still written to the context,
    // but the selection stays visible and no message is shown.
    void semListaDeDeclaracoesASelecaoFica()
    {
        apoio::inserir({QStringLiteral("191234567"), QStringLiteral("SILVA")});
        abrir();
        lista->selectRow(0);
        achar<QPushButton>(sel, "CmdSelecionar")->click();
        QCOMPARE(Contexto::atual().contribuinte(), QStringLiteral("19.123.456-7-SILVA"));
        QVERIFY(apoio::subjanela(j, "DEC0002")->isVisible());
        QVERIFY(amb->mensagens().mostradas().isEmpty());
    }

    void ativacaoEsvaziaCabecalhoERelista()
    {
        cadastrarQuatro();
        abrir();
        // An empty service lets the selection hide without opening any list.
        servicos::registrar(servicos::nomes::ListaDeclaracoes, [](QWidget *) {});
        lista->selectRow(3);
        achar<QPushButton>(sel, "CmdSelecionar")->click();
        QVERIFY(!apoio::subjanela(j, "DEC0002")->isVisible());
        // Meanwhile a declaration was opened and the taxpayer table changed.
        Contexto &c = Contexto::atual();
        c.definirDeclaracao(*Periodo::de(2015, 7), TipoDeclaracao::Original);
        c.setTipoTag(QStringLiteral("3"));
        apoio::inserir({QStringLiteral("195555554"), QStringLiteral("NOVO")});
        teste::executar(QStringLiteral("DELETE FROM PELK_CONTRIBUINTE WHERE IE = 191234567"));
        sel->setWindowTitle(QStringLiteral("outro"));

        // Activating the selection again shows it and clears the taxpayer, period and type, but
        // keeps the tag. It also restores its title and rereads the table: 191234567 is gone and
        // NOVO is added, giving "", ACME, ACME, NOVO, so NOVO lands in row 3.
        QVERIFY(servicos::executar(shell::entradas::SelecaoContribuintes));
        QVERIFY(apoio::subjanela(j, "DEC0002")->isVisible());
        QVERIFY(c.contribuinte().isEmpty());
        QVERIFY(c.periodo().isEmpty());
        QVERIFY(c.tipo().isEmpty());
        QCOMPARE(c.tipoTag(), QStringLiteral("3"));
        QVERIFY(!achar<QWidget>(j, "Picture1")->isVisible());
        QCOMPARE(sel->windowTitle(), QStringLiteral("PELK Eletrônica - Versão 2.1.6"));
        QCOMPARE(lista->rowCount(), 4);
        QCOMPARE(lista->findRow(1, QStringLiteral("NOVO")), 3);
        QCOMPARE(lista->findRow(0, QStringLiteral("19.123.456-7")), -1);
    }

    // Cancelar closes the subwindow instead of hiding it, leaves the area with no child windows
    // and enables button 2 again.
    void cancelarFechaELigaAbrir()
    {
        abrir();
        achar<QPushButton>(sel, "Command3")->click();
        QVERIFY(j->botao(2)->isEnabled());
        QVERIFY(!apoio::subjanela(j, "DEC0002"));
        QVERIFY(j->area()->subWindowList().isEmpty());
    }

    // Novo Contribuinte hides the selection, keeping it for later, and makes the registration form
    // the active subwindow.
    void novoContribuinteAbreOCadastro()
    {
        abrir();
        achar<QPushButton>(sel, "CmdNew")->click();
        QVERIFY(!apoio::subjanela(j, "DEC0002")->isVisible());
        QMdiSubWindow *cad = apoio::subjanela(j, "Dec0001");
        QVERIFY(cad && cad->isVisible());
        QCOMPARE(j->area()->activeSubWindow(), cad);
    }
};

PELK_TESTE(TstSelecao)
#include "tst_selecao.moc"
