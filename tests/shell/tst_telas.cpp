// The forms as they fit a real screen: on a 1366 × 768 desktop every control of the taxpayer
// selection, the registration form and the declaration list lies inside the main window's
// area without scrolling and shows its text whole, also with a larger font; the child windows
// follow the main window when it is resized; and the main window opens maximized the first
// time, then where the user left it.
#include "ProgramaTestes.h"
#include "ApoioShell.h"
#include "Config.h"
#include "DEC0002.h"
#include "Dec0001.h"
#include "Dec0004.h"
#include "Erro.h"
#include "ListView.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTemporaryFile>

using namespace pelk;
using apoio::achar;

namespace {

// The longest texts the boxes meet: a name as long as registration takes (45 characters).
const QString Nome = QStringLiteral("COMERCIAL DE ALIMENTOS SANTA TEREZINHA LTDA M");
const QString Ie = QStringLiteral("191234567");

// What is wrong with how one control shows: empty when nothing is.
QString problema(QWidget *w, const QRect &visivel)
{
    const QString nome = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                                   : w->objectName();
    const QRect r(w->mapToGlobal(QPoint(0, 0)), w->size());
    if (!visivel.contains(r))
        return nome + QStringLiteral(" lies outside the visible area");
    if (auto *l = qobject_cast<QLabel *>(w); l && !l->wordWrap() && l->pixmap().isNull() && !l->text().isEmpty()) {
        if (l->fontMetrics().horizontalAdvance(l->text()) > l->contentsRect().width())
            return QStringLiteral("label \"%1\" is cut").arg(l->text());
    }
    if (auto *b = qobject_cast<QAbstractButton *>(w); b && !b->text().isEmpty() && b->width() < b->sizeHint().width())
        return QStringLiteral("button \"%1\" is cut").arg(b->text());
    // The volumes of the machine, whatever their names, are no text of the form.
    if (auto *c = qobject_cast<QComboBox *>(w); c && c->objectName() != QLatin1String("drvDestino")
                                                  && c->width() < c->sizeHint().width())
        return QStringLiteral("choice list %1 is cut").arg(nome);
    if (auto *e = qobject_cast<QLineEdit *>(w); e && !e->text().isEmpty()) {
        // A box that holds its whole text does not scroll it: drawn with the cursor at its end,
        // the cursor is as far from where it stands at the start as the text is long (the box
        // scrolls its text when it draws itself).
        const auto cursor = [e](int posicao) {
            e->setCursorPosition(posicao);
            e->grab();
            return e->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
        };
        const int posicao = e->cursorPosition();
        const int inicio = cursor(0);
        const int fim = cursor(int(e->text().size()));
        e->setCursorPosition(posicao);
        if (fim - inicio < e->fontMetrics().horizontalAdvance(e->text()) - 1)
            return QStringLiteral("box %1 does not show \"%2\" whole").arg(nome, e->text());
    }
    if (w->objectName() == QLatin1String("qt_toolbar_ext_button"))
        return QStringLiteral("a toolbar has buttons that do not fit");
    return QString();
}

// Every visible control of a form (and the main window's header strip) checked against the
// visible part of the MDI area.
QStringList problemas(MDIPELK *j, QWidget *form)
{
    QStringList achados;
    QWidget *area = j->area()->viewport();
    const QRect visivel(area->mapToGlobal(QPoint(0, 0)), area->size());
    if (j->area()->horizontalScrollBar()->isVisible() || j->area()->verticalScrollBar()->isVisible())
        achados << QStringLiteral("the area scrolls");
    for (QWidget *w : form->findChildren<QWidget *>())
        if (w->isVisible())
            if (const QString p = problema(w, visivel); !p.isEmpty())
                achados << p;
    const QRect janela(j->mapToGlobal(QPoint(0, 0)), j->size());
    for (QWidget *w : achar<QWidget>(j, "Picture1")->findChildren<QWidget *>())
        if (w->isVisible())
            if (const QString p = problema(w, janela); !p.isEmpty())
                achados << p;
    return achados;
}

}  // namespace

class TstTelas : public QObject {
    Q_OBJECT
    std::unique_ptr<apoio::Ambiente> amb;
    QFont m_fonteOriginal;

    // Two taxpayers, the first with a few declarations of every kind and state.
    void cadastrar()
    {
        apoio::Contribuinte c(Ie, Nome, QStringLiteral("1"));
        c.cnae = QStringLiteral("4711302");
        c.komr = QStringLiteral("3");
        apoio::inserir(c);
        apoio::inserir({QStringLiteral("190000007"), QStringLiteral("SILVA & CIA")});
        const char *const declaracoes[][4] = {{"201511", "1", "1", "1"}, {"201510", "1", "3", "1"},
                                              {"201510", "2", "1", "1"}, {"201509", "3", "2", "7"},
                                              {"201508", "1", "3", "1"}};
        for (const auto &d : declaracoes)
            teste::executar(QStringLiteral("INSERT INTO PELK_DECLARACAO (IE, PERIODO, TIPO_DECLARACAO, ESTADO, "
                                           "REGIME) VALUES (%1, '%2', '%3', '%4', '%5')")
                                .arg(Ie, QLatin1String(d[0]), QLatin1String(d[1]), QLatin1String(d[2]),
                                     QLatin1String(d[3])));
    }

    DEC0002 *selecao(MDIPELK *j) { return qobject_cast<DEC0002 *>(apoio::subjanela(j, "DEC0002")->widget()); }

private slots:
    void initTestCase() { m_fonteOriginal = QApplication::font(); }
    void init()
    {
        amb = std::make_unique<apoio::Ambiente>();
        declaracoes::registrar();
    }
    void cleanup()
    {
        amb.reset();
        QApplication::setFont(m_fonteOriginal);
    }

    void controlesCabemETextosInteiros_data()
    {
        QTest::addColumn<QString>("tela");
        QTest::addColumn<int>("pontos");   // 0: the desktop's font
        for (const char *tela : {"seleção", "cadastro novo", "cadastro com contribuinte", "lista de declarações"}) {
            QTest::addRow("%s, fonte padrão", tela) << QString::fromUtf8(tela) << 0;
            QTest::addRow("%s, fonte de 12 pontos", tela) << QString::fromUtf8(tela) << 12;
        }
    }
    void controlesCabemETextosInteiros()
    {
        QFETCH(QString, tela);
        QFETCH(int, pontos);
        if (pontos > 0) {
            QFont f = QApplication::font();
            f.setPointSize(pontos);
            QApplication::setFont(f);
        }
        cadastrar();
        MDIPELK *j = amb->abrirJanela();
        QVERIFY(j->isMaximized());

        QWidget *form = selecao(j);
        if (tela.startsWith(QLatin1String("cadastro"))) {
            achar<QPushButton>(form, "CmdNew")->click();
            auto *cad = qobject_cast<Dec0001 *>(apoio::subjanela(j, "Dec0001")->widget());
            if (tela.endsWith(QLatin1String("contribuinte")))
                cad->ListView1_ItemClick(achar<ListView>(cad, "ListView1")->findRow(0, QStringLiteral("19.123.456-7")));
            form = cad;
        } else if (tela.startsWith(QLatin1String("lista"))) {
            auto *contribuintes = achar<ListView>(form, "ListView1");
            contribuintes->selectRow(contribuintes->findRow(0, QStringLiteral("19.123.456-7")));
            achar<QPushButton>(form, "CmdSelecionar")->click();
            auto *lista = Dec0004::instancia();
            QVERIFY(lista);
            lista->ListView1_ItemClick(3);   // 09/2015, SEM MOVIMENTOS
            Contexto::atual().definirDeclaracao(*Periodo::de(2015, 9), TipoDeclaracao::SemMovimentos);
            form = lista;
        }
        QCoreApplication::processEvents();
        QVERIFY(form->isVisible());

        const QStringList achados = problemas(j, form);
        QVERIFY2(achados.isEmpty(), qPrintable(achados.join(QStringLiteral("; "))));
    }

    void filhasAcompanhamAJanela()
    {
        cadastrar();
        MDIPELK *j = amb->abrirJanela();
        QMdiSubWindow *sel = apoio::subjanela(j, "DEC0002");
        QWidget *area = j->area()->viewport();
        // The selection opens reaching down to the area's bottom, at the width it asks for.
        QCOMPARE(sel->geometry().bottom(), area->height() - 1);
        QVERIFY(sel->width() < area->width());
        const int largura = sel->width();
        const int alturaLista = achar<ListView>(sel, "ListView1")->height();

        // Smaller and larger again: its height follows the area's, its width stays.
        j->showNormal();
        j->resize(900, 560);
        QTRY_COMPARE(sel->geometry().bottom(), area->height() - 1);
        QCOMPARE(sel->width(), largura);
        const int alturaMenor = achar<ListView>(sel, "ListView1")->height();
        QVERIFY(alturaMenor < alturaLista);
        j->resize(1300, 680);
        QTRY_COMPARE(sel->geometry().bottom(), area->height() - 1);
        QVERIFY(achar<ListView>(sel, "ListView1")->height() > alturaMenor);

        // Narrower than where the form stands: moved back in, never narrower than its
        // controls need.
        sel->move(500, 0);
        j->resize(sel->minimumSizeHint().width() + 100, 560);
        QTRY_VERIFY(sel->geometry().right() <= area->width() - 1);
        QVERIFY(sel->x() >= 0);
        QVERIFY(sel->width() >= sel->minimumSizeHint().width());
        j->resize(1200, 650);

        // The declaration list opened from it fills the area's height the same way.
        achar<ListView>(sel->widget(), "ListView1")->selectRow(0);
        achar<QPushButton>(sel->widget(), "CmdSelecionar")->click();
        QWidget *lista = Dec0004::instancia();
        QVERIFY(lista);
        QMdiSubWindow *sub = qobject_cast<QMdiSubWindow *>(lista->parentWidget());
        QTRY_COMPARE(sub->geometry().bottom(), area->height() - 1);
        QCOMPARE(sub->pos(), QPoint(0, 0));
        j->resize(1200, 700);
        QTRY_COMPARE(sub->geometry().bottom(), area->height() - 1);
        QVERIFY(!j->area()->verticalScrollBar()->isVisible());
    }

    void janelaAbreMaximizadaEDepoisComoFicou_data()
    {
        QTest::addColumn<bool>("maximizada");
        QTest::addColumn<bool>("encerrar");   // left through "Encerrar", which asks no form
        QTest::newRow("deixada menor, fechada") << false << false;
        QTest::newRow("deixada maximizada, fechada") << true << false;
        QTest::newRow("deixada menor, Encerrar") << false << true;
    }
    void janelaAbreMaximizadaEDepoisComoFicou()
    {
        QFETCH(bool, maximizada);
        QFETCH(bool, encerrar);
        // The first start fills the screen.
        auto *j = new MDIPELK;
        j->show();
        QVERIFY(QTest::qWaitForWindowExposed(j));
        QVERIFY(j->isMaximized());
        const QRect menor(120, 80, 1000, 600);
        j->showNormal();
        j->setGeometry(menor);
        if (maximizada)
            j->showMaximized();
        QCoreApplication::processEvents();
        if (encerrar) {
            bool encerrou = false;
            try {
                j->Toolbar1_ButtonClick(10);
            } catch (const ProgramaEncerrado &) {
                encerrou = true;
            }
            QVERIFY(encerrou);
            delete j;
        } else {
            QVERIFY(j->close());
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        QVERIFY(!configuracao(QStringLiteral("Janela/Geometria")).toByteArray().isEmpty());

        // The next start: where and how it was left.
        reiniciarConfiguracao();
        auto *outra = new MDIPELK;
        outra->show();
        QVERIFY(QTest::qWaitForWindowExposed(outra));
        QCOMPARE(outra->isMaximized(), maximizada);
        if (!maximizada)
            QCOMPARE(outra->geometry(), menor);
        delete outra;
    }
};

static int executarTelas(int argc, char *argv[])
{
    // The room a maximized window has on a 1366 × 768 desktop once the desktop's panel and the
    // window's title bar have taken theirs; standard resolution.
    QTemporaryFile tela(QDir::temp().filePath(QStringLiteral("tela-XXXXXX.json")));
    if (!tela.open())
        return 1;
    tela.write(R"({"windowFrameMargins": false,
                  "screens": [{"name": "Tela", "x": 0, "y": 0, "width": 1366, "height": 700,
                               "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    tela.flush();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + tela.fileName().toLocal8Bit());
    QApplication app(argc, argv);
    pelk::instalarCaixasMensagem();
    pelk::carregarTraducoesQt();
    TstTelas teste;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&teste, argc, argv);
}

PELK_TESTE_PROPRIO(executarTelas)

#include "tst_telas.moc"
