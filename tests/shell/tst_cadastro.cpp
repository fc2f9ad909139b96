// Taxpayer registration driven through its named controls: typing under the key rules,
// the IE lookup on leaving its box, the checks on leaving the other boxes, saving (insert
// and update), deleting, Enter as the next-field key, and the guards that keep a save or a
// deletion from touching the wrong taxpayer or leaving declarations without one.
#include "ProgramaTestes.h"
#include "ApoioShell.h"
#include "DEC0002.h"
#include "Dec0001.h"
#include "EdicaoTexto.h"
#include "LimiteDigitacao.h"
#include "ListView.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolBar>

using namespace pelk;
using apoio::achar;

namespace {

// Three IEs used as row keys. The form's IE check accepts all three, and they show masked, for
// example IE_A as "19.000.000-7" and IE_B as "19.123.456-7". apoio::inserir and apoio::coluna
// splice them into SQL unquoted, so they must stay digits only.
const QString IE_A = QStringLiteral("190000007");
const QString IE_B = QStringLiteral("191234567");
const QString IE_C = QStringLiteral("195555554");

}  // namespace

// init and cleanup give every test, and every data row, its own environment. abrir() must run
// before any helper that reaches cad, because caixa, marca, lista, opcao and botao all search
// under cad.
class TstCadastro : public QObject {
    Q_OBJECT
    std::unique_ptr<apoio::Ambiente> amb;
    // Non-owning pointers set by abrir(). Ambiente's destructor deletes the main window in
    // cleanup, so they only mean something inside the test that called abrir().
    MDIPELK *j = nullptr;
    Dec0001 *cad = nullptr;

    // achar logs a warning and returns nullptr for an unknown name. These helpers hand that result
    // on, and the tests dereference it at once, so the names used here must match the form's
    // object names exactly.
    QLineEdit *caixa(const char *nome) { return achar<QLineEdit>(cad, nome); }
    QCheckBox *marca(const char *nome) { return achar<QCheckBox>(cad, nome); }
    ListView *lista() { return achar<ListView>(cad, "ListView1"); }
    // All the incentive option buttons share the object name "optIncentivoFiscal" and differ only
    // by their dynamic "Index" property. The tests use indexes 1, 3 and 4. An index that no button
    // carries gives nullptr.
    QRadioButton *opcao(int indice)
    {
        for (QRadioButton *o : cad->findChildren<QRadioButton *>(QStringLiteral("optIncentivoFiscal")))
            if (o->property("Index").toInt() == indice)
                return o;
        return nullptr;
    }
    // posicao is 1-based over every toolbar action, hidden ones included: 1 clears, 2 saves, 3
    // deletes, 4 is the hidden action, 5 exits. Triggering the action does not move the focus, so
    // a box that still has it is never left. The guard tests depend on this.
    void botao(int posicao)
    {
        const QList<QAction *> acoes = achar<QToolBar>(cad, "Toolbar1")->actions();
        acoes.at(posicao - 1)->trigger();
    }
    // msgs() gives whole records (title, icon, buttons) in the order shown; textos() gives only
    // their texts.
    const GravadorMensagens &msgs() { return amb->mensagens(); }
    QStringList textos() { return amb->mensagens().textos(); }

    // Opening the main window shows the selection form DEC0002. Its new command opens the
    // registration form Dec0001 as an MDI child. A failed QVERIFY here returns from abrir only,
    // but the failure is still recorded for the test.
    void abrir()
    {
        j = amb->abrirJanela();
        auto *sel = qobject_cast<DEC0002 *>(apoio::subjanela(j, "DEC0002")->widget());
        sel->CmdNew_Click();
        QMdiSubWindow *s = apoio::subjanela(j, "Dec0001");
        QVERIFY(s);
        cad = qobject_cast<Dec0001 *>(s->widget());
        QVERIFY(cad);
        // Messages produced while opening are dropped, so textos() in a test holds only what that
        // test's own steps caused.
        amb->mensagens().limpar();
    }

    // Types into a box that has the focus, then leaves it with Tab.
    void preencher(const char *nome, const QString &texto, bool sair = true)
    {
        // selectAll makes the typed text replace the box's content. An empty text is sent as one
        // Backspace that deletes the selection, because digitar with no characters sends no key.
        QLineEdit *c = caixa(nome);
        c->setFocus();
        c->selectAll();
        if (texto.isEmpty())
            QTest::keyClick(c, Qt::Key_Backspace);
        else
            apoio::digitar(c, texto);
        // Tab leaves the box so its leave check runs. With sair false the focus stays in the box,
        // which lets the guard tests save before that check has run.
        if (sair)
            QTest::keyClick(c, Qt::Key_Tab);
    }

    // A complete, valid screen for a new taxpayer.
    void preencherTudo(const QString &ie)
    {
        // The IE goes first because leaving TxtInsc runs the lookup. On a fresh database it finds
        // nothing and keeps the screen, and only then are the other boxes filled.
        preencher("TxtInsc", ie);
        // An 11-digit number, which the form treats as a CPF and masks as "111.444.777-35".
        preencher("TxtCNPJ", QStringLiteral("11144477735"));
        preencher("txtCNAE", QStringLiteral("4711"));
        // Lowercase with accents and an apostrophe. It must reach the database as "COMÉRCIO
        // D'ÁVILA", so it covers both the uppercasing and the quoting.
        preencher("TxtNome", QStringLiteral("comércio d'ávila"));
        preencher("TxtDDDFone", QStringLiteral("85"));
        preencher("TxtNumFone", QStringLiteral("32221100"));
        preencher("TxtDDDFax", QStringLiteral("85"));
        preencher("TxtNumFax", QStringLiteral("32221101"));
        preencher("TxtEmail", QStringLiteral("Fiscal@Davila.com"));
    }

private slots:
    // A new Ambiente means a new database, the shell's entries registered again and an empty
    // message recorder.
    void init() { amb = std::make_unique<apoio::Ambiente>(); }
    void cleanup() { amb.reset(); }

    void aberturaListaEModoInclusao()
    {
        apoio::inserir({IE_B, QStringLiteral("SILVA")});
        // This row's 11-digit document gets the CPF mask in the list, while IE_B keeps the default
        // 14-digit one and gets the CNPJ mask.
        apoio::Contribuinte cpf{IE_A, QStringLiteral("ZÉ PRODUTOR")};
        cpf.cnpj = QStringLiteral("11144477735");
        apoio::inserir(cpf);
        abrir();
        QCOMPARE(cad->windowTitle(), QStringLiteral("PELK Eletrônica - Versão 2.1.6"));
        // bolIncluir true is inclusion mode, so a save inserts. False means the screen shows a
        // stored taxpayer and a save updates it.
        QVERIFY(cad->bolIncluir);
        ListView *l = lista();
        QCOMPARE(l->columnTitle(0), QStringLiteral("Inscrição"));
        QCOMPARE(l->columnTitle(1), QStringLiteral("CNPJ/CPF"));
        QCOMPARE(l->columnTitle(2), QStringLiteral("Razão Social"));
        // By IE, masked.
        QCOMPARE(l->rowCount(), 2);
        QCOMPARE(l->text(0, 0), QStringLiteral("19.000.000-7"));
        QCOMPARE(l->text(0, 1), QStringLiteral("111.444.777-35"));
        QCOMPARE(l->text(0, 2), QStringLiteral("ZÉ PRODUTOR"));
        QCOMPARE(l->text(1, 1), QStringLiteral("11.222.333/0001-81"));
        for (const char *n : {"TxtInsc", "TxtCNPJ", "txtCNAE", "TxtNome", "TxtEmail"})
            QVERIFY(caixa(n)->text().isEmpty());
        QVERIFY(!marca("ChkKOMR")->isChecked());
        // With ChkKOMR unchecked, option 1 is checked but options 1, 3 and 4 are disabled.
        QVERIFY(opcao(1)->isChecked());
        for (int i : {1, 3, 4})
            QVERIFY(!opcao(i)->isEnabled());
        // The typing limit is 14 even though the key rules keep at most nine digits plus a hyphen.
        // The digit count is enforced apart from the limit, as the teclasPorCaixa rows show.
        QCOMPARE(limiteDigitacao(caixa("TxtInsc")), 14);
        QCOMPARE(caixa("TxtCNPJ")->toolTip(), QStringLiteral("Informe o CNPJ da  Empresa ou CPF se Produtor Rural"));
        QCOMPARE(opcao(3)->text(), QStringLiteral("Lei 6.146/2011 - Ampliação"));
        // The fourth toolbar action exists but is hidden. botao still counts it, which is why exit
        // is botao(5).
        QVERIFY(achar<QAction>(cad, "Toolbar1_4") && !achar<QAction>(cad, "Toolbar1_4")->isVisible());
    }

    // Each row gives the text typed key by key and what the box must hold afterwards.
    void teclasPorCaixa_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("fica");
        // "1900000071": the tenth digit is refused and nine digits remain.
        QTest::newRow("IE: décimo dígito descartado") << "TxtInsc" << "1900000071" << "190000007";
        QTest::newRow("IE: hífen depois dos nove") << "TxtInsc" << "190000007-" << "190000007-";
        QTest::newRow("IE: letras fora") << "TxtInsc" << "19a0" << "190";
        QTest::newRow("CNPJ: 15º dígito descartado") << "TxtCNPJ" << "112223330001811" << "11222333000181";
        // In the CNAE box the hyphen is kept and the letter is dropped, so "47-1x1" becomes
        // "47-11".
        QTest::newRow("CNAE: hífen e letra") << "txtCNAE" << "47-1x1" << "47-11";
        QTest::newRow("DDD: só dígitos") << "TxtDDDFone" << "8-5" << "85";
        QTest::newRow("fax: só dígitos") << "TxtNumFax" << "3222a1101" << "32221101";
        // The uppercasing also covers accented letters and leaves "&" and spaces alone.
        QTest::newRow("nome: maiúsculas") << "TxtNome" << "ação & cia" << "AÇÃO & CIA";
        QTest::newRow("e-mail: minúsculas") << "TxtEmail" << "Fiscal@X.COM" << "fiscal@x.com";
    }
    void teclasPorCaixa()
    {
        QFETCH(QString, nome);
        QFETCH(QString, digitado);
        QFETCH(QString, fica);
        abrir();
        // caixa takes a const char*. The control names are ASCII, so the Latin-1 conversion keeps
        // them intact.
        QLineEdit *c = caixa(nome.toLatin1().constData());
        c->setFocus();
        apoio::digitar(c, digitado);
        QCOMPARE(c->text(), fica);
        QTest::keyClick(c, Qt::Key_Backspace);
        // The key filter must not swallow Backspace: "AÇÃO & CIA" becomes "AÇÃO & CI".
        QCOMPARE(c->text(), fica.chopped(1));
    }

    // A paste is typed: the box's filter and limit take it character by character, whichever
    // paste the user makes (both shortcuts, the edit menu), and a selected text gives way to it.
    void colarComoDigitado_data()
    {
        // antes is typed and then selected before each paste, so the pasted text must replace it.
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("antes");
        QTest::addColumn<QString>("colado");
        QTest::addColumn<QString>("fica");
        // From "IE: 19.246.810-3" the letters, colon, space and dots are dropped, while digits and
        // the hyphen are kept: "19246810-3".
        QTest::newRow("IE com rótulo e máscara") << "TxtInsc" << "" << "IE: 19.246.810-3" << "19246810-3";
        QTest::newRow("IE: décimo dígito descartado") << "TxtInsc" << "" << "1924681039" << "192468103";
        QTest::newRow("IE no lugar da selecionada") << "TxtInsc" << "190000007" << "19.246.810-3" << "19246810-3";
        // The dots and slash of the CNPJ mask are dropped but its hyphen is typeable, giving the
        // 15-character "112223330001-81".
        QTest::newRow("CNPJ mascarado: o hífen é digitável") << "TxtCNPJ" << "" << "11.222.333/0001-81"
                                                             << "112223330001-81";
        QTest::newRow("telefone com traço") << "TxtNumFone" << "" << "3222-1100" << "32221100";
        QTest::newRow("DDD entre parênteses") << "TxtDDDFone" << "" << "(85)" << "85";
        QTest::newRow("nome em maiúsculas") << "TxtNome" << "" << "Comércio d'Ávila" << "COMÉRCIO D'ÁVILA";
        // The trailing newline is dropped along with the case change.
        QTest::newRow("e-mail em minúsculas, sem quebra") << "TxtEmail" << "" << "Fiscal@X.COM\n" << "fiscal@x.com";
    }
    void colarComoDigitado()
    {
        QFETCH(QString, nome);
        QFETCH(QString, antes);
        QFETCH(QString, colado);
        QFETCH(QString, fica);
        abrir();
        QLineEdit *c = caixa(nome.toLatin1().constData());
        // The clipboard is set once, so all three paste routes read the same text.
        QGuiApplication::clipboard()->setText(colado);
        // Clearing and retyping antes before each route keeps one route's result from reaching the
        // next. With antes empty, selectAll selects nothing.
        const auto preparar = [&] {
            c->setFocus();
            c->clear();
            apoio::digitar(c, antes);
            c->selectAll();
        };
        preparar();
        QTest::keyClick(c, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(c->text(), fica);
        preparar();
        QTest::keyClick(c, Qt::Key_Insert, Qt::ShiftModifier);
        QCOMPARE(c->text(), fica);
        preparar();
        // The menu is held in a unique_ptr and deleted when the test ends. Only an action whose
        // text is exactly "Colar" is triggered. If none matches, nothing is pasted and the compare
        // below fails.
        std::unique_ptr<QMenu> menu(menuEdicao(c, cad));
        for (QAction *a : menu->actions())
            if (a->text() == QLatin1String("Colar"))
                a->trigger();
        QCOMPARE(c->text(), fica);
        // No route may show a message, even when characters are dropped.
        QVERIFY(textos().isEmpty());
    }

    // The IE and the CNPJ pasted as they are shown elsewhere (with a label, with their masks)
    // are the taxpayer's: the boxes take them when left, and the taxpayer is saved under them.
    void colarIEeCNPJEGravar()
    {
        abrir();
        // Each paste is followed by Tab, so the leave checks and the IE lookup run on the pasted
        // text.
        const auto colar = [this](const char *nome, const QString &texto) {
            QLineEdit *c = caixa(nome);
            c->setFocus();
            QGuiApplication::clipboard()->setText(texto);
            QTest::keyClick(c, Qt::Key_V, Qt::ControlModifier);
            QTest::keyClick(c, Qt::Key_Tab);
        };
        colar("TxtInsc", QStringLiteral("IE: 19.246.810-3"));
        colar("TxtCNPJ", QStringLiteral("11.222.333/0001-81"));
        QVERIFY2(textos().isEmpty(), qPrintable(textos().join('|')));
        // After leaving, the CNPJ box shows the mask again although it holds the digits.
        QCOMPARE(caixa("TxtCNPJ")->text(), QStringLiteral("11.222.333/0001-81"));
        preencher("TxtNome", QStringLiteral("colado"));
        preencher("TxtDDDFone", QStringLiteral("85"));
        preencher("TxtNumFone", QStringLiteral("32221100"));
        // The fax and CNAE boxes stay empty and the save still succeeds.
        preencher("TxtEmail", QStringLiteral("a@b"));
        botao(2);
        QCOMPARE(textos(), QStringList{QStringLiteral("Dados guardados com sucesso")});
        // The box held "19246810-3", but the row's key is the nine digits and the CNPJ is stored
        // unmasked.
        QCOMPARE(apoio::coluna(QStringLiteral("192468103"), QStringLiteral("CNPJ/CPF")), QStringLiteral("11222333000181"));
        QCOMPARE(apoio::coluna(QStringLiteral("192468103"), QStringLiteral("NOME")), QStringLiteral("COLADO"));
    }

    void digitarSobreTextoSelecionadoSubstitui()
    {
        // A full IE or CNPJ box still takes a digit that replaces its selected text.
        abrir();
        QLineEdit *ie = caixa("TxtInsc");
        ie->setFocus();
        apoio::digitar(ie, IE_A);
        ie->selectAll();
        apoio::digitar(ie, IE_B);
        QCOMPARE(ie->text(), IE_B);
        QLineEdit *cnpj = caixa("TxtCNPJ");
        cnpj->setFocus();
        apoio::digitar(cnpj, QStringLiteral("11222333000181"));
        // This selects the last two digits, "81". The first 9 replaces them (13 digits), the
        // second makes 14, and the third is refused at the limit, giving "11222333000199".
        cnpj->setSelection(12, 2);
        apoio::digitar(cnpj, QStringLiteral("999"));
        QCOMPARE(cnpj->text(), QStringLiteral("11222333000199"));
    }

    void gravarNovoContribuinte()
    {
        abrir();
        preencherTudo(IE_A);
        // Leaving every box of a complete valid screen raises no message.
        QVERIFY2(msgs().mostradas().isEmpty(), qPrintable(textos().join('|')));
        marca("ChkECF")->setChecked(true);
        marca("ChkKOMR")->setChecked(true);
        // Checking ChkKOMR is what enables option 3.
        QVERIFY(opcao(3)->isEnabled());
        opcao(3)->setChecked(true);
        botao(2);
        QCOMPARE(textos(), QStringList{QStringLiteral("Dados guardados com sucesso")});
        QCOMPARE(msgs().mostradas().first().titulo, QStringLiteral("Aviso do Sistema"));
        QCOMPARE(msgs().mostradas().first().icone, Icone::Exclamacao);

        QCOMPARE(apoio::coluna(IE_A, QStringLiteral("CNPJ/CPF")), QStringLiteral("11144477735"));
        QCOMPARE(apoio::coluna(IE_A, QStringLiteral("NOME")), QStringLiteral("COMÉRCIO D'ÁVILA"));
        QCOMPARE(apoio::coluna(IE_A, QStringLiteral("DDDFONE")), QStringLiteral("85"));
        QCOMPARE(apoio::coluna(IE_A, QStringLiteral("NUMFAX")), QStringLiteral("32221101"));
        QCOMPARE(apoio::coluna(IE_A, QStringLiteral("EMAIL")), QStringLiteral("fiscal@davila.com"));
        QCOMPARE(apoio::coluna(IE_A, QStringLiteral("TIPO")), QStringLiteral("0"));
        // A checked box is stored as "1" and an unchecked one keeps "2", as PRESTADOR and
        // FecopEspecial show.
        QCOMPARE(apoio::coluna(IE_A, QStringLiteral("ECF")), QStringLiteral("1"));
        QCOMPARE(apoio::coluna(IE_A, QStringLiteral("PRESTADOR")), QStringLiteral("2"));
        QCOMPARE(apoio::coluna(IE_A, QStringLiteral("FecopEspecial")), QStringLiteral("2"));
        // With ChkKOMR checked, KOMR stores the chosen option's index (3 here).
        QCOMPARE(apoio::coluna(IE_A, QStringLiteral("KOMR")), QStringLiteral("3"));
        // A CNAE shorter than seven digits is left-padded with zeros: "4711" becomes "0004711".
        QCOMPARE(apoio::coluna(IE_A, QStringLiteral("CNAE")), QStringLiteral("0004711"));
        // The screen is cleared and the list shows the new row.
        QVERIFY(caixa("TxtInsc")->text().isEmpty());
        QVERIFY(caixa("TxtNome")->text().isEmpty());
        QVERIFY(!marca("ChkECF")->isChecked());
        // Clearing the screen unchecks ChkKOMR, which disables the options again.
        QVERIFY(!opcao(3)->isEnabled());
        QCOMPARE(lista()->rowCount(), 1);
        QCOMPARE(lista()->text(0, 0), QStringLiteral("19.000.000-7"));
    }

    void codigoDoIncentivoGravado_data()
    {
        QTest::addColumn<bool>("marcado");
        QTest::addColumn<int>("lei");
        QTest::addColumn<QString>("komr");
        // Unchecked stores "2" whatever option was picked. Checked stores the option's index,
        // shown for options 1 and 4.
        QTest::newRow("desmarcado, qualquer lei") << false << 4 << "2";
        QTest::newRow("Lei 4.859/1996") << true << 1 << "1";
        QTest::newRow("implantação") << true << 4 << "4";
    }
    void codigoDoIncentivoGravado()
    {
        QFETCH(bool, marcado);
        QFETCH(int, lei);
        QFETCH(QString, komr);
        abrir();
        preencherTudo(IE_A);
        marca("ChkKOMR")->setChecked(true);
        // ChkKOMR is checked first so the option is enabled and can be chosen. Then it is set to
        // marcado, so the unchecked row proves that a chosen option is ignored.
        opcao(lei)->setChecked(true);
        marca("ChkKOMR")->setChecked(marcado);
        botao(2);
        QCOMPARE(apoio::coluna(IE_A, QStringLiteral("KOMR")), komr);
    }

    void consultaDeIERegistradaPreencheEAtualiza()
    {
        // TIPO "3" is stored, yet ChkTipo stays unchecked after the lookup, and the save below
        // writes "0".
        apoio::Contribuinte c{IE_A, QStringLiteral("ACME LTDA"), QStringLiteral("3")};
        c.komr = QStringLiteral("4");
        c.ecf = QStringLiteral("1");
        c.fecop = QStringLiteral("1");
        c.cnae = QStringLiteral("4711302");
        apoio::inserir(c);
        abrir();
        preencher("TxtInsc", IE_A);
        QVERIFY(msgs().mostradas().isEmpty());
        QVERIFY(!cad->bolIncluir);
        QCOMPARE(caixa("TxtInsc")->text(), QStringLiteral("19.000.000-7"));
        // The focus went on into the CNPJ/CPF box, which shows its digits while it has it.
        QCOMPARE(caixa("TxtCNPJ")->text(), QStringLiteral("11222333000181"));
        QCOMPARE(caixa("TxtNome")->text(), QStringLiteral("ACME LTDA"));
        QCOMPARE(caixa("TxtNumFone")->text(), QStringLiteral("32221100"));
        QCOMPARE(caixa("TxtEmail")->text(), QStringLiteral("fiscal@acme.com.br"));
        QCOMPARE(caixa("txtCNAE")->text(), QStringLiteral("4711302"));
        QVERIFY(marca("ChkECF")->isChecked());
        QVERIFY(!marca("ChkTipo")->isChecked());
        QVERIFY(marca("ChkFecopEspecial")->isChecked());
        QVERIFY(marca("ChkKOMR")->isChecked());
        // KOMR "4" checks ChkKOMR and selects and enables option 4.
        QVERIFY(opcao(4)->isChecked() && opcao(4)->isEnabled());

        // setText skips the key filter. The stored name is exactly what the box holds.
        caixa("TxtNome")->setText(QStringLiteral("ACME NOVA"));
        botao(2);
        QCOMPARE(textos(), QStringList{QStringLiteral("Dados guardados com sucesso")});
        // One row after the save proves it updated the looked-up taxpayer rather than inserting
        // another.
        QCOMPARE(teste::contar(QStringLiteral("SELECT COUNT(*) FROM PELK_CONTRIBUINTE")), 1);
        QCOMPARE(apoio::coluna(IE_A, QStringLiteral("NOME")), QStringLiteral("ACME NOVA"));
        // The registration always writes TIPO 0, also over an imported regime.
        QCOMPARE(apoio::coluna(IE_A, QStringLiteral("TIPO")), QStringLiteral("0"));
    }

    void consultaComIncentivoSemLei()
    {
        apoio::inserir({IE_A, QStringLiteral("ACME")});   // KOMR 2
        abrir();
        // Chosen before the lookup. A taxpayer stored with KOMR "2" must reset it to the unchecked
        // default.
        opcao(3)->setChecked(true);
        preencher("TxtInsc", IE_A);
        QVERIFY(!marca("ChkKOMR")->isChecked());
        QVERIFY(opcao(1)->isChecked());
        QVERIFY(!opcao(1)->isEnabled());
    }

    void consultaSemCadastroMantemATela()
    {
        apoio::inserir({IE_A, QStringLiteral("ACME")});
        abrir();
        preencher("TxtInsc", IE_A);
        QVERIFY(!cad->bolIncluir);
        preencher("TxtNome", QStringLiteral("outra"));
        // An unregistered IE after a registered one switches back to inclusion but keeps what was
        // typed in the other boxes.
        preencher("TxtInsc", IE_C);
        QVERIFY(cad->bolIncluir);
        QCOMPARE(caixa("TxtNome")->text(), QStringLiteral("OUTRA"));
        QCOMPARE(caixa("TxtInsc")->text(), QStringLiteral("19.555.555-4"));
        botao(2);
        QCOMPARE(apoio::coluna(IE_C, QStringLiteral("NOME")), QStringLiteral("OUTRA"));
        // The insert under IE_C leaves IE_A's row untouched.
        QCOMPARE(apoio::coluna(IE_A, QStringLiteral("NOME")), QStringLiteral("ACME"));
    }

    void consultaDeIEInvalida()
    {
        abrir();
        // Set to false so the test shows that an invalid IE also puts the form back into inclusion
        // mode.
        cad->bolIncluir = false;
        // Eight digits fail the IE check when the box is left. The box is cleared and keeps the
        // focus.
        preencher("TxtInsc", QStringLiteral("19000000"));
        QCOMPARE(textos(), QStringList{QStringLiteral("Inscrição Estadual Inválida !")});
        QCOMPARE(msgs().mostradas().first().titulo, QStringLiteral("Aviso do Sistema"));
        QVERIFY(caixa("TxtInsc")->text().isEmpty());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(caixa("TxtInsc")));
        QVERIFY(cad->bolIncluir);
    }

    void ieForaDoEstadoSoNaGravacao()
    {
        abrir();
        // This IE passes the check on leaving and is masked, but the save refuses it, moves the
        // focus back to the IE box and stores nothing.
        preencherTudo(QStringLiteral("200000004"));
        QVERIFY(msgs().mostradas().isEmpty());
        QCOMPARE(caixa("TxtInsc")->text(), QStringLiteral("20.000.000-4"));
        botao(2);
        QCOMPARE(textos(), QStringList{QStringLiteral("Informe a Inscrição Cadastral do Ardena")});
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(caixa("TxtInsc")));
        QCOMPARE(teste::contar(QStringLiteral("SELECT COUNT(*) FROM PELK_CONTRIBUINTE")), 0);
    }

    void aoSairDaCaixa_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("mensagem");   // "" = nenhuma
        QTest::addColumn<QString>("fica");
        const QString ddd = QStringLiteral("DDD inválido ! Deve seguir o padrão com 2(dois) números.");
        const QString fone = QStringLiteral("Telefone inválido ! Deve seguir o padrão com 8(oito) números.");
        // The rows pin the limits. DDD "10" and a single digit are refused while "011" passes.
        // Phone "20000000" and a seven-digit fax are refused while "21000000" passes.
        QTest::newRow("DDD 10") << "TxtDDDFone" << "10" << ddd << "10";
        QTest::newRow("DDD 1") << "TxtDDDFax" << "1" << ddd << "1";
        QTest::newRow("DDD 011") << "TxtDDDFone" << "011" << "" << "011";
        QTest::newRow("fone 20.000.000") << "TxtNumFone" << "20000000" << fone << "20000000";
        QTest::newRow("fax curto") << "TxtNumFax" << "2100000" << fone << "2100000";
        QTest::newRow("fone 21.000.000") << "TxtNumFone" << "21000000" << "" << "21000000";
        QTest::newRow("CNPJ curto") << "TxtCNPJ" << "123" << " CNPJ/CPF Inválido !" << "123";
        // Thirteen digits are refused, yet the box shows them left-padded to 14 and masked.
        QTest::newRow("CNPJ de 13 dígitos") << "TxtCNPJ" << "1222333000181" << " CNPJ/CPF Inválido !"
                                            << "01.222.333/0001-81";
        QTest::newRow("CPF") << "TxtCNPJ" << "11144477735" << "" << "111.444.777-35";
        QTest::newRow("CNAE curto") << "txtCNAE" << "4711" << "" << "0004711";
    }
    void aoSairDaCaixa()
    {
        QFETCH(QString, nome);
        QFETCH(QString, digitado);
        QFETCH(QString, mensagem);
        QFETCH(QString, fica);
        abrir();
        // Taken before preencher so the focus check below compares against the same box.
        QLineEdit *c = caixa(nome.toLatin1().constData());
        preencher(nome.toLatin1().constData(), digitado);
        QCOMPARE(textos(), mensagem.isEmpty() ? QStringList() : QStringList{mensagem});
        QCOMPARE(c->text(), fica);
        // A refused entry takes the focus back; an accepted one lets it go on.
        QCOMPARE(QApplication::focusWidget() == c, !mensagem.isEmpty());
    }

    void cnaeVazioFicaVazioEGrava()
    {
        abrir();
        preencherTudo(IE_A);
        // An empty text is sent as a Backspace over the selected "4711".
        preencher("txtCNAE", QString());
        QVERIFY(caixa("txtCNAE")->text().isEmpty());
        botao(2);
        QCOMPARE(textos(), QStringList{QStringLiteral("Dados guardados com sucesso")});
        // An emptied CNAE is not padded to zeros. It reads back empty rather than the 'null'
        // coluna returns for a NULL column.
        QCOMPARE(apoio::coluna(IE_A, QStringLiteral("CNAE")), QString());
    }

    void gravarComFocoNoTelefoneUsaOLimiteDaGravacao()
    {
        abrir();
        preencherTudo(IE_A);
        // "20000000" is refused when the box is left, but here the box is never left. The save
        // applies its own check, which accepts the value and stores it.
        preencher("TxtNumFone", QStringLiteral("20000000"), false);
        botao(2);
        QCOMPARE(textos(), QStringList{QStringLiteral("Dados guardados com sucesso")});
        QCOMPARE(apoio::coluna(IE_A, QStringLiteral("NUMFONE")), QStringLiteral("20000000"));
    }

    void gravarRecusaEntradaInvalida()
    {
        abrir();
        preencherTudo(IE_A);
        // setText gets "@@" past the key filter, so the save's email check is what refuses it.
        caixa("TxtEmail")->setText(QStringLiteral("fiscal@@acme"));
        botao(2);
        QCOMPARE(textos(),
                 QStringList{QStringLiteral("Email Inválido. Verifique se o email foi digitado corretamente.")});
        QCOMPARE(msgs().mostradas().first().titulo, QStringLiteral("Erro"));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(caixa("TxtEmail")));
        QCOMPARE(teste::contar(QStringLiteral("SELECT COUNT(*) FROM PELK_CONTRIBUINTE")), 0);
        // A refused save keeps the screen as it was, with no row written.
        QCOMPARE(caixa("TxtNome")->text(), QStringLiteral("COMÉRCIO D'ÁVILA"));
    }

    void enterPassaAoProximoCampo()
    {
        abrir();
        QLineEdit *email = caixa("TxtEmail");
        email->setFocus();
        apoio::digitar(email, QStringLiteral("a@b"));
        QCOMPARE(email->text(), QStringLiteral("a@b"));
        QTest::keyClick(email, Qt::Key_Return);
        // QTRY_COMPARE processes events until the focus arrives, since moving on after Enter need
        // not happen within the key event.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(marca("ChkECF")));
        QCOMPARE(email->text(), QStringLiteral("A@B"));

        // Enter in a check box only moves on.
        QTest::keyClick(marca("ChkECF"), Qt::Key_Enter);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(marca("ChkTipo")));
        // Enter does not toggle the check box.
        QVERIFY(!marca("ChkECF")->isChecked());

        // Leaving through Enter runs the box's own check.
        QLineEdit *ddd = caixa("TxtDDDFone");
        ddd->setFocus();
        apoio::digitar(ddd, QStringLiteral("10"));
        QTest::keyClick(ddd, Qt::Key_Return);
        // The DDD message can come after later event processing, so the test waits for it.
        QTRY_COMPARE(textos().size(), 1);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(ddd));
    }

    void cliqueNaListaCarregaOContribuinte()
    {
        apoio::inserir({IE_A, QStringLiteral("ACME")});
        apoio::inserir({IE_B, QStringLiteral("SILVA")});
        abrir();
        ListView *l = lista();
        // Row 1 is IE_B, because the list sorts by IE. Clicking it loads that taxpayer and
        // switches to alteration mode.
        const QModelIndex i = l->model()->index(1, 0);
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualRect(i).center());
        QCOMPARE(caixa("TxtInsc")->text(), QStringLiteral("19.123.456-7"));
        QCOMPARE(caixa("TxtNome")->text(), QStringLiteral("SILVA"));
        QVERIFY(!cad->bolIncluir);
    }

    void cancelarLimpaEMantemOModo()
    {
        apoio::inserir({IE_A, QStringLiteral("ACME")});
        abrir();
        preencher("TxtInsc", IE_A);
        QVERIFY(!cad->bolIncluir);
        // Button 1 clears the screen and puts the focus on the IE box, but the mode stays as it
        // was.
        botao(1);
        QVERIFY(caixa("TxtInsc")->text().isEmpty());
        QVERIFY(caixa("TxtNome")->text().isEmpty());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(caixa("TxtInsc")));
        QVERIFY(!cad->bolIncluir);
    }

    void excluir_data()
    {
        QTest::addColumn<bool>("confirma");
        QTest::newRow("não") << false;
        QTest::newRow("sim") << true;
    }
    void excluir()
    {
        QFETCH(bool, confirma);
        apoio::inserir({IE_A, QStringLiteral("ACME")});
        apoio::inserir({IE_B, QStringLiteral("SILVA")});
        abrir();
        preencher("TxtInsc", IE_A);
        // The lookup's messages are cleared so first() is the confirmation question.
        amb->mensagens().limpar();
        // The recorder answers the next question with this reply instead of asking a user.
        amb->mensagens().responder(confirma ? Resposta::Sim : Resposta::Nao);
        botao(3);
        const Mensagem pergunta = msgs().mostradas().first();
        QCOMPARE(pergunta.texto, QStringLiteral("Deseja Realmente excluir o Registro!"));
        QCOMPARE(pergunta.botoes, Botoes::SimNao);
        QCOMPARE(pergunta.icone, Icone::Exclamacao);
        // The count is read once and checked on both branches.
        const int restam = teste::contar(QStringLiteral("SELECT COUNT(*) FROM PELK_CONTRIBUINTE"));
        if (!confirma) {
            QCOMPARE(msgs().mostradas().size(), 1);
            QCOMPARE(restam, 2);
            QCOMPARE(caixa("TxtNome")->text(), QStringLiteral("ACME"));
            return;
        }
        QCOMPARE(textos().last(), QStringLiteral("Dados Excluídos com sucesso"));
        QCOMPARE(restam, 1);
        // A deleted row makes coluna return empty.
        QVERIFY(apoio::coluna(IE_A, QStringLiteral("NOME")).isEmpty());
        QVERIFY(caixa("TxtInsc")->text().isEmpty());
        QCOMPARE(lista()->rowCount(), 1);
    }

    void excluirComCaixaVaziaNaoFazNada()
    {
        apoio::inserir({IE_A, QStringLiteral("ACME")});
        abrir();
        // With no IE in the box, delete asks nothing and removes nothing.
        botao(3);
        QVERIFY(msgs().mostradas().isEmpty());
        QCOMPARE(teste::contar(QStringLiteral("SELECT COUNT(*) FROM PELK_CONTRIBUINTE")), 1);
    }

    // ---- guards: a save or a deletion never lands on the wrong row ----

    void gravarComFocoNaIEAlteradaNaoSobrescreveOutro()
    {
        apoio::inserir({IE_A, QStringLiteral("ACME")});
        apoio::inserir({IE_B, QStringLiteral("SILVA")});
        abrir();
        preencher("TxtInsc", IE_A);
        QVERIFY(!cad->bolIncluir);
        preencher("TxtNome", QStringLiteral("acme alterada"));
        // The IE box gets another taxpayer's IE and the toolbar is used before leaving it.
        preencher("TxtInsc", IE_B, false);
        // The IE box was not left, so the lookup has not run and the form is still in alteration
        // mode for IE_A. The save must not write IE_A's edited screen onto IE_B's row.
        botao(2);
        QCOMPARE(apoio::coluna(IE_B, QStringLiteral("NOME")), QStringLiteral("SILVA"));
        QCOMPARE(apoio::coluna(IE_A, QStringLiteral("NOME")), QStringLiteral("ACME"));
        QVERIFY(!textos().contains(QStringLiteral("Dados guardados com sucesso")));
        QCOMPARE(textos().size(), 1);
        // Exactly one message, the already-registered one, and neither row changes.
        QVERIFY(textos().first().startsWith(QStringLiteral("Contribuinte já cadastrado")));
        // The screen now shows the taxpayer the IE belongs to.
        QCOMPARE(caixa("TxtNome")->text(), QStringLiteral("SILVA"));
        QCOMPARE(caixa("TxtInsc")->text(), QStringLiteral("19.123.456-7"));
        QVERIFY(!cad->bolIncluir);
    }

    void gravarComFocoNaIENovaInclui()
    {
        apoio::inserir({IE_A, QStringLiteral("ACME")});
        abrir();
        preencher("TxtInsc", IE_A);
        QVERIFY(!cad->bolIncluir);
        preencher("TxtNome", QStringLiteral("filial"));
        // A new IE typed without leaving the box: the save inserts it and IE_A's row stays as it
        // was.
        preencher("TxtInsc", IE_C, false);
        botao(2);
        QCOMPARE(textos(), QStringList{QStringLiteral("Dados guardados com sucesso")});
        QCOMPARE(apoio::coluna(IE_C, QStringLiteral("NOME")), QStringLiteral("FILIAL"));
        QCOMPARE(apoio::coluna(IE_A, QStringLiteral("NOME")), QStringLiteral("ACME"));
    }

    void gravarComFocoNaIEInvalidaNaoGrava()
    {
        abrir();
        preencherTudo(IE_A);
        // This IE fails the check. The save shows the same message the leave check would and
        // stores nothing.
        preencher("TxtInsc", QStringLiteral("190000006"), false);
        botao(2);
        QCOMPARE(textos(), QStringList{QStringLiteral("Inscrição Estadual Inválida !")});
        QCOMPARE(teste::contar(QStringLiteral("SELECT COUNT(*) FROM PELK_CONTRIBUINTE")), 0);
    }

    void gravarDeNovoAposLimparConsultaAntes()
    {
        // Saved, the screen cleared, the same IE typed again and saved from the toolbar:
        // no second insert of the same IE, the stored row is shown instead.
        abrir();
        preencherTudo(IE_A);
        botao(2);
        QCOMPARE(textos(), QStringList{QStringLiteral("Dados guardados com sucesso")});
        amb->mensagens().limpar();
        // After the save the screen is empty and in inclusion mode. The name is typed before the
        // IE, and the IE box is not left.
        preencher("TxtNome", QStringLiteral("outro nome"));
        preencher("TxtInsc", IE_A, false);
        botao(2);
        QCOMPARE(textos().size(), 1);
        QVERIFY(textos().first().startsWith(QStringLiteral("Contribuinte já cadastrado")));
        // The stored row replaces what was typed, and the database keeps the name from the first
        // save.
        QCOMPARE(caixa("TxtNome")->text(), QStringLiteral("COMÉRCIO D'ÁVILA"));
        QCOMPARE(apoio::coluna(IE_A, QStringLiteral("NOME")), QStringLiteral("COMÉRCIO D'ÁVILA"));
    }

    void alterarIENaoCadastradaAvisa()
    {
        apoio::inserir({IE_A, QStringLiteral("ACME")});
        abrir();
        preencher("TxtInsc", IE_A);
        QVERIFY(!cad->bolIncluir);
        // The row goes away while the form shows it.
        teste::executar(QStringLiteral("DELETE FROM PELK_CONTRIBUINTE WHERE IE = ") + IE_A);
        // In alteration mode for a row that no longer exists, the save warns instead of inserting
        // it again, and the screen keeps its content.
        botao(2);
        QCOMPARE(textos(),
                 QStringList{QStringLiteral("Inscrição Estadual não cadastrada. Nenhum registro foi alterado.")});
        QCOMPARE(teste::contar(QStringLiteral("SELECT COUNT(*) FROM PELK_CONTRIBUINTE")), 0);
        QCOMPARE(caixa("TxtNome")->text(), QStringLiteral("ACME"));
    }

    void excluirIENaoCadastradaAvisa()
    {
        apoio::inserir({IE_A, QStringLiteral("ACME")});
        abrir();
        // IE_C has no row, so leaving the box keeps inclusion mode and delete warns without asking
        // for confirmation.
        preencher("TxtInsc", IE_C);
        botao(3);
        QCOMPARE(textos(),
                 QStringList{QStringLiteral("Inscrição Estadual não cadastrada. Nenhum registro foi excluído.")});
        QCOMPARE(teste::contar(QStringLiteral("SELECT COUNT(*) FROM PELK_CONTRIBUINTE")), 1);
    }

    void excluirComDeclaracoesRecusa()
    {
        apoio::inserir({IE_A, QStringLiteral("ACME")});
        // A declaration and one item for IE_A. Their presence must block the deletion.
        teste::executar(QStringLiteral("INSERT INTO PELK_DECLARACAO (IE, PERIODO, TIPO_DECLARACAO, ESTADO, REGIME) "
                                       "VALUES (") + IE_A + QStringLiteral(", '201507', '1', '1', '1')"));
        teste::executar(QStringLiteral("INSERT INTO PELK_Itens_Declaracao (IE, PERIODO, TIPO_DECLARACAO, NUM_ITEM, "
                                       "VAL_ITEM) VALUES (") + IE_A + QStringLiteral(", '201507', '1', 40, 10.5)"));
        abrir();
        preencher("TxtInsc", IE_A);
        botao(3);
        // Only the refusal is shown, with no confirmation question. The texts use "\r" as the line
        // break.
        QCOMPARE(textos().size(), 1);
        QCOMPARE(textos().first(), QStringLiteral("Este contribuinte possui declarações gravadas e não pode ser "
                                                  "excluído.\rExclua primeiro as declarações do contribuinte."));
        QCOMPARE(teste::contar(QStringLiteral("SELECT COUNT(*) FROM PELK_CONTRIBUINTE")), 1);
        QCOMPARE(teste::contar(QStringLiteral("SELECT COUNT(*) FROM PELK_DECLARACAO")), 1);
        QCOMPARE(teste::contar(QStringLiteral("SELECT COUNT(*) FROM PELK_Itens_Declaracao")), 1);
        QCOMPARE(caixa("TxtNome")->text(), QStringLiteral("ACME"));
    }

    void sairVoltaASelecao()
    {
        abrir();
        preencherTudo(IE_A);
        botao(2);
        // The edit stays unsaved in a box that is not left.
        preencher("TxtNome", QStringLiteral("não gravado"), false);
        botao(5);
        // Exit shows no question about the unsaved edit.
        QVERIFY(msgs().mostradas().size() == 1);   // only the save's
        // QTRY_VERIFY processes events until the selection window is shown again, since closing
        // one child and showing the other need not happen at once.
        QTRY_VERIFY(!apoio::subjanela(j, "DEC0002") || apoio::subjanela(j, "DEC0002")->isVisible());
        QMdiSubWindow *sel = apoio::subjanela(j, "DEC0002");
        QVERIFY(sel && sel->isVisible());
        QVERIFY(!apoio::subjanela(j, "Dec0001"));
        // The selection read the table again.
        QCOMPARE(achar<ListView>(sel->widget(), "ListView1")->rowCount(), 1);
    }
};

PELK_TESTE(TstCadastro)
#include "tst_cadastro.moc"
