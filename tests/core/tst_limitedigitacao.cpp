// The typing limit of text boxes and grid cells: it holds back what the user types or pastes,
// never what the program writes.
#include "ProgramaTestes.h"
#include "ABGrid.h"
#include "GradeDados.h"
#include "LimiteDigitacao.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using pelk::ABGrid;
using pelk::ColunaGrade;
using pelk::GradeDados;
using pelk::limitarDigitacao;
using pelk::limiteDigitacao;

namespace {

// A box in a shown window, with its limit and a text written by the program.
struct Caixa {
    QWidget janela;
    QLineEdit *caixa;

    Caixa(int limite, const QString &texto)
    {
        auto *layout = new QVBoxLayout(&janela);
        caixa = new QLineEdit(&janela);
        layout->addWidget(caixa);
        // The limit is set before the text, so the program's own text is written into a box that
        // is already limited.
        limitarDigitacao(caixa, limite);
        caixa->setText(texto);
        // The window is shown, activated and focused so QTest's key clicks reach the box.
        janela.show();
        QApplication::setActiveWindow(&janela);
        caixa->setFocus();
    }
};

// Types the keys; "\b" is Backspace.
void digitar(QLineEdit *caixa, const QString &teclas)
{
    // Each character becomes one key click, in order.
    for (QChar c : teclas) {
        if (c == QLatin1Char('\b'))
            QTest::keyClick(caixa, Qt::Key_Backspace);
        else
            QTest::keyClick(caixa, c.toLatin1());
    }
}

void colar(QLineEdit *caixa, const QString &texto)
{
    // The text goes to the clipboard and Ctrl+V pastes it, so the paste takes the box's own path,
    // as a user's would.
    QGuiApplication::clipboard()->setText(texto);
    QTest::keyClick(caixa, Qt::Key_V, Qt::ControlModifier);
}

// Drops letters, as the sheets' key filters drop what their boxes do not take.
class SemLetras : public QObject {
public:
    // Returning true consumes a key press whose text is a single letter, so the box never sees it.
    // Every other event passes.
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() != QEvent::KeyPress)
            return false;
        const QString t = static_cast<QKeyEvent *>(e)->text();
        return t.size() == 1 && t.at(0).isLetter();
    }
};

}  // namespace

class TstLimiteDigitacao : public QObject {
    Q_OBJECT

private slots:
    // All rows but the last use a limit of 4. Selecting "23" of "1234" and typing 9 gives "194";
    // with the box full and nothing selected, the 9 is refused. A program-written "12345678" can
    // shrink ("\b\b" gives "123456") but never grow. After one Backspace it still has 7
    // characters, so both 9s are refused. Selecting "123" and typing "99" lets the first 9 replace
    // the selection, giving "945678", and refuses the second. A limit of 0 lets all ten digits in.
    void digitacao_data()
    {
        QTest::addColumn<int>("limite");
        QTest::addColumn<QString>("inicial");
        QTest::addColumn<int>("inicioSelecao");   // -1: cursor at the end, nothing selected
        QTest::addColumn<int>("tamanhoSelecao");
        QTest::addColumn<QString>("teclas");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("digitado alem do limite") << 4 << "" << -1 << 0 << "123456" << "1234";
        QTest::newRow("caixa cheia, a selecao da lugar a tecla") << 4 << "1234" << 1 << 2 << "9" << "194";
        QTest::newRow("caixa cheia, o cursor no meio") << 4 << "1234" << 2 << 0 << "9" << "1234";
        QTest::newRow("texto longo gravado, apagado") << 4 << "12345678" << -1 << 0 << "\b\b" << "123456";
        QTest::newRow("texto longo gravado nao cresce") << 4 << "12345678" << -1 << 0 << "9" << "12345678";
        QTest::newRow("texto longo apagado nao volta a crescer") << 4 << "12345678" << -1 << 0 << "\b99" << "1234567";
        QTest::newRow("texto longo, selecao trocada pelo que cabe") << 4 << "12345678" << 0 << 3 << "99" << "945678";
        QTest::newRow("sem limite") << 0 << "" << -1 << 0 << "1234567890" << "1234567890";
    }
    void digitacao()
    {
        QFETCH(int, limite);
        QFETCH(QString, inicial);
        QFETCH(int, inicioSelecao);
        QFETCH(int, tamanhoSelecao);
        QFETCH(QString, teclas);
        QFETCH(QString, esperado);
        Caixa c(limite, inicial);
        // A start of -1 puts the cursor at the end without selecting. A start with size 0 only
        // places the cursor. Otherwise the given range is selected.
        if (inicioSelecao < 0)
            c.caixa->end(false);
        else if (tamanhoSelecao == 0)
            c.caixa->setCursorPosition(inicioSelecao);
        else
            c.caixa->setSelection(inicioSelecao, tamanhoSelecao);
        digitar(c.caixa, teclas);
        QCOMPARE(c.caixa->text(), esperado);
    }

    void textoDoProgramaNuncaCortado()
    {
        // A 17-character amount written by the program stays whole under a limit of 4.
        Caixa c(4, QStringLiteral("12.345.678.901,23"));
        QCOMPARE(c.caixa->text(), QStringLiteral("12.345.678.901,23"));
        c.caixa->setText(QStringLiteral("1234567890"));
        QCOMPARE(c.caixa->text(), QStringLiteral("1234567890"));
        // A text written over a typed one as well.
        c.caixa->clear();
        digitar(c.caixa, QStringLiteral("12"));
        // setText after typing still counts as the program's text. The limit stays 4 for the keys
        // that follow.
        c.caixa->setText(QStringLiteral("abcdefgh"));
        QCOMPARE(c.caixa->text(), QStringLiteral("abcdefgh"));
        QCOMPARE(limiteDigitacao(c.caixa), 4);
    }

    void teclaRecusadaNaoMudaACaixa()
    {
        // The sheets react to every change of a box: a key that does not fit is no change.
        Caixa c(3, QStringLiteral("123"));
        // Both textChanged and textEdited are watched, since a sheet may listen to either.
        QSignalSpy mudou(c.caixa, &QLineEdit::textChanged);
        QSignalSpy editado(c.caixa, &QLineEdit::textEdited);
        c.caixa->end(false);
        digitar(c.caixa, QStringLiteral("4"));
        QCOMPARE(c.caixa->text(), QStringLiteral("123"));
        QCOMPARE(mudou.count(), 0);
        QCOMPARE(editado.count(), 0);
        // Undo still undoes what the user did.
        digitar(c.caixa, QStringLiteral("\b"));
        // Backspace removed the 3, and one undo must give "123" again.
        c.caixa->undo();
        QCOMPARE(c.caixa->text(), QStringLiteral("123"));
    }

    void colagem_data()
    {
        QTest::addColumn<QString>("inicial");
        QTest::addColumn<QString>("colado");
        QTest::addColumn<QString>("esperado");
        // With a limit of 6, "12" has room for four more, so "abcdefgh" is cut to "abcd". A full
        // "123456", or a nine-character text written by the program, takes nothing.
        QTest::newRow("cortada ao que cabe") << "12" << "abcdefgh" << "12abcd";
        QTest::newRow("cabe inteira") << "12" << "ab" << "12ab";
        QTest::newRow("caixa cheia recusa") << "123456" << "ab" << "123456";
        QTest::newRow("texto longo gravado recusa") << "123456789" << "a" << "123456789";
    }
    void colagem()
    {
        QFETCH(QString, inicial);
        QFETCH(QString, colado);
        QFETCH(QString, esperado);
        Caixa c(6, inicial);
        c.caixa->end(false);
        colar(c.caixa, colado);
        QCOMPARE(c.caixa->text(), esperado);
    }

    // The filter drops letters before they count against the limit of 3, so "a1b2c3d4" gives "123"
    // rather than "a1b".
    void filtroDeTeclasAgeAntes()
    {
        Caixa c(3, QString());
        SemLetras filtro;
        c.caixa->installEventFilter(&filtro);
        digitar(c.caixa, QStringLiteral("a1b2c3d4"));
        QCOMPARE(c.caixa->text(), QStringLiteral("123"));
    }

    void limiteTrocadoERetirado()
    {
        Caixa c(3, QString());
        // Setting a new limit replaces the old one: 5 instead of 3.
        limitarDigitacao(c.caixa, 5);
        QCOMPARE(limiteDigitacao(c.caixa), 5);
        digitar(c.caixa, QStringLiteral("1234567"));
        QCOMPARE(c.caixa->text(), QStringLiteral("12345"));
        // A limit of 0 removes the limit and leaves the box with no validator, so "67" can go past
        // the old 5.
        limitarDigitacao(c.caixa, 0);
        QCOMPARE(limiteDigitacao(c.caixa), 0);
        QVERIFY(!c.caixa->validator());
        digitar(c.caixa, QStringLiteral("67"));
        QCOMPARE(c.caixa->text(), QStringLiteral("1234567"));
    }

    void editorDaGradeMostraOValorInteiro()
    {
        QWidget janela;
        auto *layout = new QVBoxLayout(&janela);
        auto *grade = new GradeDados(&janela);
        layout->addWidget(grade);
        ColunaGrade valor;
        valor.titulo = QStringLiteral("Valor");
        // The column's tamanhoMaximo of 5 must become the cell editor's typing limit.
        valor.tamanhoMaximo = 5;
        grade->definirColunas({valor});
        ABGrid modelo;
        modelo.Iniciar(grade);
        modelo.AddRow({QStringLiteral("12345678901,23")});
        modelo.setRowCount(1);
        grade->Refresh();
        janela.show();
        QApplication::setActiveWindow(&janela);
        // The window must be active before edit(), so that the editor opens with focus.
        QVERIFY(QTest::qWaitForWindowActive(&janela));

        const QModelIndex celula = grade->model()->index(0, 0);
        grade->setCurrentIndex(celula);
        grade->edit(celula);
        // The editor is found as a child of the grid's viewport.
        auto *editor = grade->viewport()->findChild<QLineEdit *>();
        QVERIFY(editor);
        // The editor opens with the full 14-character value, not one cut to 5.
        QCOMPARE(editor->text(), QStringLiteral("12345678901,23"));
        QCOMPARE(limiteDigitacao(editor), 5);
        // Leaving the cell untouched keeps the value; typing does not make it longer.
        editor->end(false);
        // A key typed at the end of the over-long value is refused.
        QTest::keyClick(editor, '4');
        QCOMPARE(editor->text(), QStringLiteral("12345678901,23"));
        grade->setBookmark(grade->Bookmark());
        // After setBookmark, the model's cell must still hold the full value, so leaving the cell
        // untouched does not cut it.
        QCOMPARE(modelo.ArrayGrid(0, 0).toString(), QStringLiteral("12345678901,23"));
    }
};

PELK_TESTE(TstLimiteDigitacao)
#include "tst_limitedigitacao.moc"
