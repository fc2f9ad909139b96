// Enter as next field and the fill-in help of each sheet.
#include "ProgramaTestes.h"
#include "ApoioFormulario.h"
#include "CaixaValor.h"

#include <QToolButton>

using namespace pelk;
using namespace pelk::formulario;
using namespace pelk::teste;

// The recorder and environment live for the whole run. Each test builds a fresh form with one
// custom sheet.
class TstEntrada : public QObject {
    Q_OBJECT
    std::unique_ptr<Ambiente> amb;
    GravadorMensagens &msgs() { return amb->mensagens(); }

    // Sheet 0 with, in tab order: an amount box, a numbered box, a text box, a combo, a box.
    std::unique_ptr<Dec0003> abrir()
    {
        registrarFicha(0, [](Dec0003 &f, QWidget *p) {
            auto *l = new QVBoxLayout(p);
            auto *valor = new QLineEdit(p);
            valor->setObjectName(QStringLiteral("TxtTotalNota"));
            valor->setAlignment(Qt::AlignRight);
            // This box is tied to entry 24 of the form's item map. Its value is read back through
            // itens().lido(24).
            auto *item = new CaixaValor(&f.itens(), 24, QStringLiteral("Txt_Item_024"), p);
            auto *serie = new QLineEdit(p);
            serie->setObjectName(QStringLiteral("txtSerie"));
            auto *combo = new QComboBox(p);
            combo->setObjectName(QStringLiteral("cmbModelo"));
            combo->addItems({QStringLiteral("01"), QStringLiteral("1A")});
            auto *ultima = new QLineEdit(p);
            ultima->setObjectName(QStringLiteral("TxtUltima"));
            // The preset text lets the test check that entering this box selects all of it.
            ultima->setText(QStringLiteral("texto"));
            for (QWidget *w : {static_cast<QWidget *>(valor), static_cast<QWidget *>(item), static_cast<QWidget *>(serie),
                               static_cast<QWidget *>(combo), static_cast<QWidget *>(ultima)})
                l->addWidget(w);
        });
        prepararDeclaracao(DadosDeclaracao());
        auto f = abrirFormulario();
        f->show();
        // The keyboard checks need focus, which requires an active window. On failure the caller's
        // QVERIFY(f) stops the test.
        if (!QTest::qWaitForWindowActive(f.get()))
            return nullptr;
        // Messages raised while opening are dropped, so tests see only the ones they cause.
        msgs().limpar();
        return f;
    }

private slots:
    void initTestCase()
    {
        amb = std::make_unique<Ambiente>();
        QVERIFY(amb->abrirBancoNovo());
        instalarServicoMensagens(&msgs());
    }
    void cleanupTestCase()
    {
        instalarServicoMensagens(nullptr);
        amb.reset();
    }
    void init()
    {
        limparRegistrosDec0003();
        msgs().limpar();
    }

    void enterArrumaOCampoEAvanca()
    {
        auto f = abrir();
        QVERIFY(f);
        auto *valor = f->findChild<QLineEdit *>(QStringLiteral("TxtTotalNota"));
        auto *item = f->findChild<QLineEdit *>(QStringLiteral("Txt_Item_024"));
        auto *serie = f->findChild<QLineEdit *>(QStringLiteral("txtSerie"));
        auto *combo = f->findChild<QComboBox *>(QStringLiteral("cmbModelo"));
        auto *ultima = f->findChild<QLineEdit *>(QStringLiteral("TxtUltima"));

        valor->setFocus();
        QTest::keyClicks(valor, QStringLiteral("1234"));
        QTest::keyClick(valor, Qt::Key_Return);
        // Return formats the amount with a dot for thousands and two decimals after a comma:
        // "1234" becomes "1.234,00".
        QCOMPARE(valor->text(), QStringLiteral("1.234,00"));
        // The polling waits for the focus to move to the next box in tab order.
        QTRY_VERIFY(item->hasFocus());

        // The numbered box is rewritten through the item map.
        QTest::keyClicks(item, QStringLiteral("1234,5"));
        // The keypad Enter key behaves like Return.
        QTest::keyClick(item, Qt::Key_Enter);
        QCOMPARE(item->text(), QStringLiteral("1.234,50"));
        // "1234,5" becomes "1.234,50" on screen and 123450 cents in the item map.
        QCOMPARE(*f->itens().lido(24), Moeda::deCentavos(123450));
        QTRY_VERIFY(serie->hasFocus());

        QTest::keyClicks(serie, QStringLiteral("ab"));
        QTest::keyClick(serie, Qt::Key_Return);
        // Plain text boxes are upper-cased: "ab" becomes "AB".
        QCOMPARE(serie->text(), QStringLiteral("AB"));
        QTRY_VERIFY(combo->hasFocus());

        // A combo keeps its content; the next text box comes with its text selected.
        combo->setCurrentIndex(1);
        QTest::keyClick(combo, Qt::Key_Return);
        QCOMPARE(combo->currentText(), QStringLiteral("1A"));
        QTRY_VERIFY(ultima->hasFocus());
        QCOMPARE(ultima->selectedText(), QStringLiteral("texto"));
        QVERIFY(msgs().mostradas().isEmpty());
    }

    void enterNaoMexeEmCampoVazioOuInvalido()
    {
        auto f = abrir();
        QVERIFY(f);
        auto *valor = f->findChild<QLineEdit *>(QStringLiteral("TxtTotalNota"));
        valor->setFocus();
        // Command3_Click runs the same action as Enter. On an empty box it leaves the text empty
        // rather than writing "0,00".
        f->Command3_Click();
        QCOMPARE(valor->text(), QString());
        valor->setFocus();
        QTest::keyClicks(valor, QStringLiteral("1,,2"));
        f->Command3_Click();
        // Text that cannot be read as an amount ("1,,2") is left as typed, and no message is
        // shown.
        QCOMPARE(valor->text(), QStringLiteral("1,,2"));
        QVERIFY(msgs().mostradas().isEmpty());
    }

    void ajudaDaFicha_data()
    {
        QTest::addColumn<int>("ficha");
        QTest::addColumn<QString>("inicio");
        QTest::addColumn<int>("linhas");
        // Sheets 3, 6 and 9 share this two-line text.
        const QString cfop = QStringLiteral("Atenção no Preenchimento das Informações, pois o imposto será calculado ");
        QTest::newRow("entradas") << 0 << "Registre nesta tela as Notas Fiscais Entradas Modelos 01 e 01-A;" << 4;
        QTest::newRow("saidas") << 1 << "Registre nesta tela as Notas Fiscais de Saídas modelos 1 e 1-A, " << 4;
        QTest::newRow("taloes") << 2 << "Registre nesta tela Nota Fiscal de Venda a Consumidor, modelo 02" << 7;
        QTest::newRow("ecf") << 3 << cfop << 2;
        QTest::newRow("transporte") << 4 << "Registre nesta tela as Notas Fiscais de Serviço de Transporte, modelo 7," << 5;
        QTest::newRow("apuracao") << 6 << cfop << 2;
        QTest::newRow("anuais") << 9 << cfop << 2;
    }
    void ajudaDaFicha()
    {
        QFETCH(int, ficha);
        QFETCH(QString, inicio);
        QFETCH(int, linhas);
        DadosDeclaracao d;
        d.periodo = QStringLiteral("06/2014");
        prepararDeclaracao(d);
        auto f = abrirFormulario();
        f->TabDec()->setCurrentIndex(ficha);
        // Messages from opening are dropped, so exactly one message is expected from the help
        // button.
        msgs().limpar();
        f->Command6()->click();
        QCOMPARE(msgs().mostradas().size(), 1);
        const Mensagem &m = msgs().mostradas().first();
        QCOMPARE(m.titulo, QStringLiteral("Ajuda de Preenchimento"));
        QCOMPARE(m.icone, Icone::Exclamacao);
        // Lines are separated by a bare '\r'; the next check confirms that no '\n' appears
        // anywhere.
        const QStringList partes = m.texto.split(QLatin1Char('\r'));
        QCOMPARE(partes.size(), linhas);
        QCOMPARE(partes.first(), inicio);
        QVERIFY(!m.texto.contains(QLatin1Char('\n')));
        if (ficha == 0)
            QCOMPARE(partes.at(1), QStringLiteral(" Modelos 04 e 04-A - Nota fiscal de produtor; "));
    }
};

PELK_TESTE(TstEntrada)
#include "tst_entrada.moc"
