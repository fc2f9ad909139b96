// The declaration list and the annex workspace tiled in the main window of a 1366×768 desktop:
// opened from the list's "Anexos PELK", the workspace shows every caption whole, no window
// reaches past the area, and no window covers the controls of the list.
#include "ProgramaTestes.h"
#include "ApoioFluxo.h"
#include "Anexos.h"
#include "Contexto.h"
#include "DEC0002.h"
#include "Dec0004.h"
#include "ListView.h"
#include "MDIPELK.h"
#include "ModPelk.h"
#include "PelkTeste.h"
#include "Servicos.h"
#include "Shell.h"

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryFile>

using namespace pelk;

namespace {

QString ieDaLista()
{
    const QString base = QStringLiteral("19000056");
    return base + QString::number(ModPelk::GenDV(base, 9));
}

QMdiSubWindow *subjanelaDe(QWidget *form) { return qobject_cast<QMdiSubWindow *>(form->parentWidget()); }

// The controls of `form` that lie (in part) outside the area's viewport or under a window
// stacked over the form's own.
QStringList encobertos(QMdiArea *area, QWidget *form)
{
    QStringList r;
    QMdiSubWindow *dona = subjanelaDe(form);
    const QList<QMdiSubWindow *> pilha = area->subWindowList(QMdiArea::StackingOrder);
    const QRect visivel(QPoint(), area->viewport()->size());
    for (QWidget *w : form->findChildren<QWidget *>()) {
        if (!w->isVisible() || w->objectName().startsWith(QLatin1String("qt_")))
            continue;
        const QRect lugar(w->mapTo(area->viewport(), QPoint()), w->size());
        const QString nome = w->objectName().isEmpty() ? QLatin1String(w->metaObject()->className()) : w->objectName();
        if (!visivel.contains(lugar))
            r << nome + QStringLiteral(" outside the area");
        for (qsizetype i = pilha.indexOf(dona) + 1; i < pilha.size(); ++i)
            if (pilha[i]->isVisible() && pilha[i]->geometry().intersects(lugar))
                r << nome + QStringLiteral(" under ") + pilha[i]->widget()->objectName();
    }
    return r;
}

}  // namespace

class TstLadoALado : public QObject {
    Q_OBJECT
    std::unique_ptr<teste::Ambiente> amb;

private slots:
    void initTestCase()
    {
        amb = std::make_unique<teste::Ambiente>();
        QVERIFY(amb->abrirBancoNovo());
        shell::registrar();
        declaracoes::registrar();
        anexos::registrarAnexos();
        teste::incluirContribuinte(ieDaLista(), QStringLiteral("COMERCIAL DE ALIMENTOS SANTA TEREZINHA LTDA M"));
        QVERIFY(!QTest::currentTestFailed());
        teste::definirRegime(QStringLiteral("1"));
        QString estado;
        const auto chave = ChaveDeclaracao::de(ieDaLista(), QStringLiteral("201509"), QStringLiteral("1"));
        QVERIFY(chave);
        QVERIFY(ModPelk::GravarDeclaracao(*chave, estado));
    }
    void cleanupTestCase() { amb.reset(); }

    void anexosSobreALista()
    {
        auto *janela = new MDIPELK;
        std::unique_ptr<MDIPELK> dona(janela);
        janela->show();
        QVERIFY(QTest::qWaitForWindowExposed(janela));
        QVERIFY(janela->isMaximized());
        janela->MDIForm_Load();
        QCoreApplication::processEvents();

        // The taxpayer chosen in the selection, then the declaration of 09/2015 in the list.
        QWidget *selecao = janela->selecao();
        auto *contribuintes = selecao->findChild<ListView *>(QStringLiteral("ListView1"));
        contribuintes->selectRow(0);
        selecao->findChild<QPushButton *>(QStringLiteral("CmdSelecionar"))->click();
        Dec0004 *lista = Dec0004::instancia();
        QVERIFY(lista);
        lista->ListView1_ItemClick(0);
        QCOMPARE(lista->findChild<QLineEdit *>(QStringLiteral("Txt_Periodo"))->text(), QStringLiteral("09/2015"));
        lista->findChild<QPushButton *>(QStringLiteral("cmdAnexos"))->click();
        QCoreApplication::processEvents();
        QVERIFY(amb->mensagens().mostradas().isEmpty());

        QMdiArea *area = janela->area();
        QWidget *espaco = nullptr;
        for (QMdiSubWindow *s : area->subWindowList())
            if (s->widget()->objectName() == QLatin1String("Dec0015"))
                espaco = s->widget();
        QVERIFY(espaco && espaco->isVisible());

        const QRect visivel(QPoint(), area->viewport()->size());
        for (QMdiSubWindow *s : area->subWindowList())
            if (s->isVisible())
                QVERIFY2(visivel.contains(s->geometry()),
                         qPrintable(s->widget()->objectName() + QStringLiteral(" reaches past the area")));
        QVERIFY(!area->verticalScrollBar()->isVisible() && !area->horizontalScrollBar()->isVisible());

        // Every caption of the workspace whole and in sight.
        QStringList achados = encobertos(area, espaco);
        for (QLabel *l : espaco->findChildren<QLabel *>())
            if (l->isVisible() && !l->text().isEmpty() && l->pixmap().isNull() && !l->wordWrap()
                && l->fontMetrics().horizontalAdvance(l->text()) > l->contentsRect().width())
                achados << QStringLiteral("caption \"%1\" cut").arg(l->text());
        QVERIFY2(achados.isEmpty(), qPrintable(achados.join(QStringLiteral("; "))));

        // Both cannot have the height their controls need: the list rolls up to its title bar at
        // the area's top, the workspace under it, neither over the other.
        QMdiSubWindow *janelaLista = subjanelaDe(lista);
        QMdiSubWindow *janelaEspaco = subjanelaDe(espaco);
        QVERIFY(janelaLista->isVisible());
        QCOMPARE(janelaLista->y(), 0);
        QVERIFY(!janelaLista->geometry().intersects(janelaEspaco->geometry()));
        QCOMPARE(area->activeSubWindow(), janelaEspaco);

        // Turning to the list brings it back whole, over the workspace as the user asked; the
        // workspace again, and the list rolls up once more when the list's actions tile them.
        area->setActiveSubWindow(janelaLista);
        QVERIFY(lista->isVisible());
        QVERIFY2(encobertos(area, lista).isEmpty(), qPrintable(encobertos(area, lista).join(QStringLiteral("; "))));
        area->setActiveSubWindow(janelaEspaco);
        QVERIFY(servicos::executar(shell::entradas::LadoALado));
        QVERIFY(!lista->isVisible());
        QVERIFY(!janelaLista->geometry().intersects(janelaEspaco->geometry()));

        // "Fechar" of the workspace gives the list back as it was, nothing over its controls.
        espaco->findChild<QPushButton *>(QStringLiteral("cmdSair"))->click();
        QTRY_VERIFY(lista->isVisible());
        QCOMPARE(janelaLista->y(), 0);
        achados = encobertos(area, lista);
        QVERIFY2(achados.isEmpty(), qPrintable(achados.join(QStringLiteral("; "))));
        QVERIFY(janelaLista->height() >= janelaLista->minimumSizeHint().height());
    }
};

static int executarLadoALado(int argc, char *argv[])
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
    pelk::carregarTraducoesQt();
    TstLadoALado teste;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&teste, argc, argv);
}

PELK_TESTE_PROPRIO(executarLadoALado)

#include "tst_lado_a_lado.moc"
