// The edit menu every text box offers, in Portuguese, and a paste taken as typed through a box's
// own filter.
#include "ProgramaTestes.h"
#include "EdicaoTexto.h"
#include "LimiteDigitacao.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QVBoxLayout>

namespace {

// A line edit inside a window that is shown, made active and given focus, so that key clicks,
// Ctrl+V and a context-menu event reach it as they would from a user. The box is a child of janela
// and is destroyed with it.
struct Caixa {
    QWidget janela;
    QLineEdit *caixa;

    explicit Caixa(const QString &texto)
    {
        auto *layout = new QVBoxLayout(&janela);
        caixa = new QLineEdit(&janela);
        layout->addWidget(caixa);
        caixa->setText(texto);
        janela.show();
        QApplication::setActiveWindow(&janela);
        caixa->setFocus();
    }
};

// Returns the first entry whose text matches exactly, or null when none does. Callers trigger the
// result directly, so the entry must exist.
QAction *acao(QMenu *menu, const QString &texto)
{
    for (QAction *a : menu->actions())
        if (a->text() == texto)
            return a;
    return nullptr;
}

// The entries' texts, and which of them can be chosen ("+" on, "-" off).
QString entradas(QMenu *menu)
{
    QStringList r;
    // Separators are skipped, so an expected string lists only the four entries, e.g.
    // "+Recortar|+Copiar|+Colar|+Selecionar tudo".
    for (QAction *a : menu->actions())
        if (!a->isSeparator())
            r << (a->isEnabled() ? QStringLiteral("+") : QStringLiteral("-")) + a->text();
    return r.join(QLatin1Char('|'));
}

// Accepts a character only when it is a digit; the second argument is not looked at. This is the
// filter each paste goes through here.
bool soDigitos(QChar c, const QString &) { return c.isDigit(); }

}  // namespace

class TstEdicaoTexto : public QObject {
    Q_OBJECT

private slots:
    // Each row sets up a box and the clipboard text (area), and gives the states the menu must
    // show. An empty clipboard turns Colar off. A read-only box turns off Recortar and Colar but
    // keeps Copiar. A password box refuses Recortar and Copiar even with everything selected.
    void menuConformeACaixa_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("selecionar");
        QTest::addColumn<bool>("somenteLeitura");
        QTest::addColumn<bool>("senha");
        QTest::addColumn<QString>("area");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("vazia") << "" << false << false << false << "x"
                               << "-Recortar|-Copiar|+Colar|-Selecionar tudo";
        QTest::newRow("com selecao") << "abc" << true << false << false << "x"
                                     << "+Recortar|+Copiar|+Colar|+Selecionar tudo";
        QTest::newRow("nada para colar") << "abc" << false << false << false << ""
                                         << "-Recortar|-Copiar|-Colar|+Selecionar tudo";
        QTest::newRow("somente leitura") << "abc" << true << true << false << "x"
                                         << "-Recortar|+Copiar|-Colar|+Selecionar tudo";
        QTest::newRow("senha") << "abc" << true << false << true << "x"
                               << "-Recortar|-Copiar|+Colar|+Selecionar tudo";
    }
    void menuConformeACaixa()
    {
        QFETCH(QString, texto);
        QFETCH(bool, selecionar);
        QFETCH(bool, somenteLeitura);
        QFETCH(bool, senha);
        QFETCH(QString, area);
        QFETCH(QString, esperado);
        Caixa c(texto);
        c.caixa->setReadOnly(somenteLeitura);
        if (senha)
            c.caixa->setEchoMode(QLineEdit::Password);
        if (selecionar)
            c.caixa->selectAll();
        // The clipboard is written before the menu is built, because Colar's state depends on it.
        QGuiApplication::clipboard()->setText(area);
        // The menu is handed to the caller here, and the unique_ptr deletes it when the row ends.
        std::unique_ptr<QMenu> menu(pelk::menuEdicao(c.caixa, nullptr));
        QCOMPARE(entradas(menu.get()), esperado);
    }

    // A right click on any text box opens that menu; its entries act on the box.
    void cliqueDireitoAbreOMenu()
    {
        Caixa c(QStringLiteral("abc"));
        c.caixa->selectAll();
        QContextMenuEvent clique(QContextMenuEvent::Mouse, QPoint(4, 4), c.caixa->mapToGlobal(QPoint(4, 4)));
        // The event is delivered synchronously, and the menu must already be the active popup once
        // sendEvent returns. So the box must show it without blocking.
        QCoreApplication::sendEvent(c.caixa, &clique);
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QCOMPARE(entradas(menu), QStringLiteral("+Recortar|+Copiar|+Colar|+Selecionar tudo"));
        acao(menu, QStringLiteral("Recortar"))->trigger();
        // Closing the menu leaves no popup open for the tests that follow.
        menu->close();
        QCOMPARE(c.caixa->text(), QString());
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("abc"));
    }

    // In "no cursor", "a3b4" is filtered to "34" and inserted at 1 in "12", giving "1342". In "no
    // lugar da selecao", "98" replaces the selected "23" of "1234". "xy" holds no digit, so
    // nothing is taken and the text stays. With a limit of 5, only "45" of "4567" fits after
    // "123".
    void colarComoDigitado_data()
    {
        QTest::addColumn<QString>("antes");
        QTest::addColumn<int>("inicio");
        QTest::addColumn<int>("selecionados");
        QTest::addColumn<int>("limite");
        QTest::addColumn<QString>("colado");
        QTest::addColumn<QString>("depois");
        QTest::newRow("no cursor") << "12" << 1 << 0 << 0 << "a3b4" << "1342";
        QTest::newRow("no lugar da selecao") << "1234" << 1 << 2 << 0 << "x9y8" << "1984";
        QTest::newRow("recusado deixa a selecao") << "1234" << 1 << 2 << 0 << "xy" << "1234";
        QTest::newRow("ate o limite") << "123" << 3 << 0 << 5 << "4567" << "12345";
    }
    void colarComoDigitado()
    {
        QFETCH(QString, antes);
        QFETCH(int, inicio);
        QFETCH(int, selecionados);
        QFETCH(int, limite);
        QFETCH(QString, colado);
        QFETCH(QString, depois);
        Caixa c(antes);
        // A limit of 0 leaves the box without a typing limit; only those rows check undo.
        pelk::limitarDigitacao(c.caixa, limite);
        c.caixa->setSelection(inicio, selecionados);
        // With nothing to select, the cursor is placed at inicio explicitly so the paste lands
        // there.
        if (selecionados == 0)
            c.caixa->setCursorPosition(inicio);
        pelk::colarComoDigitado(c.caixa, colado, soDigitos);
        QCOMPARE(c.caixa->text(), depois);
        // One step of the box's undo (the typing limit's cut starts the history afresh).
        if (limite == 0) {
            // A single undo must bring back antes, so the filtered paste must enter the box's
            // history as one edit.
            c.caixa->undo();
            QCOMPARE(c.caixa->text(), antes);
        }
    }
};

PELK_TESTE(TstEdicaoTexto)
#include "tst_edicaotexto.moc"
