// The declaration form on a 1366×768 screen: opened in the main window's MDI area it fills it,
// follows it and is never crushed below what its sheets need; every control of the assessment,
// incentive and annual sheets, in each regime's layout, lies inside the visible sheet with its
// caption whole; the popups over the sheet are whole too.
#include "ProgramaTestes.h"
#include "ApoioFichas.h"
#include "CaixaValor.h"
#include "FichaApuracao.h"
#include "RegrasFichaApuracao.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTabBar>
#include <QtTest>

using namespace pelk;
using namespace pelk::formulario;
using namespace pelk::teste;

namespace {

// A main window of 1366×768 less its toolbar, header strip and status bar.
const QSize AreaTela(1366, 640);

// The main window as the form meets it: an MDI area the form opens in.
class JanelaMdi : public JanelaPrincipal {
public:
    JanelaMdi() { area.resize(AreaTela); }
    void abrirFilha(QWidget *f) override
    {
        QMdiSubWindow *s = area.addSubWindow(f, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        s->setAttribute(Qt::WA_DeleteOnClose);
        s->resize(s->minimumSizeHint());
        s->show();
    }
    void habilitarBarraFerramentas(bool) override {}
    QWidget *janela() override { return &area; }
    QMdiArea area;
};

QRect noPai(const QWidget *w, const QWidget *pai)
{
    return QRect(w->mapTo(pai, QPoint(0, 0)), w->size());
}

// What of the page is cut or outside it, one line per fault ("" when nothing is).
QString cortes(QWidget *pagina)
{
    QStringList faltas;
    const QRect area = pagina->rect();
    const auto nome = [](const QWidget *w) {
        return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    };
    for (QWidget *w : pagina->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(pagina) || w->objectName().startsWith(QLatin1String("qt_"))
            || qobject_cast<QHeaderView *>(w))
            continue;
        if (!area.contains(noPai(w, pagina)))
            faltas << QStringLiteral("%1 fora da ficha").arg(nome(w));
        // A grid's own minimum is its scroll bars': grids are judged by their scrolling below.
        if (!qobject_cast<QAbstractScrollArea *>(w) && w->height() < w->minimumSizeHint().height())
            faltas << QStringLiteral("%1 esmagado").arg(nome(w));
        if (auto *l = qobject_cast<QLabel *>(w); l && !l->wordWrap()
            && l->fontMetrics().horizontalAdvance(l->text()) > l->contentsRect().width())
            faltas << QStringLiteral("rótulo %1 \"%2\" cortado").arg(nome(w), l->text());
        if (auto *b = qobject_cast<QAbstractButton *>(w);
            b && b->fontMetrics().horizontalAdvance(b->text()) > b->width())
            faltas << QStringLiteral("botão %1 \"%2\" cortado").arg(nome(w), b->text());
        if (auto *c = qobject_cast<CaixaValor *>(w); c && c->formato() == MapaItens::Formato::Padrao) {
            // The text area the style leaves inside the box's frame, less the line edit's own margins.
            QStyleOptionFrame opcao;
            opcao.initFrom(c);
            opcao.rect = c->rect();
            opcao.lineWidth = c->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opcao, c);
            const int texto = c->style()->subElementRect(QStyle::SE_LineEditContents, &opcao, c).width()
                              - c->textMargins().left() - c->textMargins().right() - 4;
            if (c->fontMetrics().horizontalAdvance(Moeda::maximo().padrao()) > texto)
                faltas << QStringLiteral("caixa %1 estreita para o maior valor").arg(nome(w));
        }
        if (auto *g = qobject_cast<GradeDados *>(w)) {
            if (g->horizontalScrollBar()->maximum() > 0 || g->verticalScrollBar()->maximum() > 0)
                faltas << QStringLiteral("grade %1 rola").arg(nome(w));
            QHeaderView *h = g->horizontalHeader();
            for (int c = 0; c < h->count(); ++c)
                if (!g->isColumnHidden(c) && h->sectionSize(c) < h->sectionSizeHint(c))
                    faltas << QStringLiteral("grade %1: título da coluna %2 cortado").arg(nome(w)).arg(c);
        }
    }
    return faltas.join(QLatin1Char('\n'));
}

}  // namespace

class TstDisposicaoFichas : public QObject, BaseFichas {
    Q_OBJECT

    std::unique_ptr<JanelaMdi> mdi;

    // The form as the declaration list opens it, in the MDI area.
    Dec0003 *abrirNaArea(const DadosDeclaracao &d)
    {
        prepararDeclaracao(d);
        completarProcedimentos();
        Dec0003 *f = Dec0003::abrir();
        QCoreApplication::processEvents();
        msgs().limpar();
        return f;
    }
    static QMdiSubWindow *subjanela(Dec0003 *f) { return qobject_cast<QMdiSubWindow *>(f->parentWidget()); }
    static void fechar(Dec0003 *f) { delete subjanela(f); }

private slots:
    void initTestCase()
    {
        iniciarFichas();
        mdi = std::make_unique<JanelaMdi>();
        definirJanelaPrincipal(mdi.get());
        mdi->area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&mdi->area));
    }
    void cleanupTestCase()
    {
        mdi.reset();
        encerrarFichas();
    }
    void init()
    {
        // The assessment and incentive sheets as the program plugs them in.
        limparRegistrosDec0003();
        ::pelk::apuracao::registrarFichaApuracao();
        ::pelk::apuracao::registrarIncentivoECreditos();
        ModPelk::Dec0003_bolMudouRegime = false;
        ModPelk::bolApurado = false;
        msgs().limpar();
        mdi->area.resize(AreaTela);
        QCoreApplication::processEvents();
    }

    void fichasInteirasNaTela_data()
    {
        QTest::addColumn<QString>("regime");
        QTest::addColumn<QString>("periodo");
        QTest::addColumn<QString>("komr");
        QTest::addColumn<int>("ficha");
        // The assessment sheet in the regimes whose layouts differ most: regime 3 in its longest
        // debit caption, regime 7 with every wholesale row, regime 4 with the detail button.
        QTest::newRow("apuração regime 1") << "1" << "05/2014" << "2" << int(FichaApuracao);
        QTest::newRow("apuração regime 3") << "3" << "12/2014" << "2" << int(FichaApuracao);
        QTest::newRow("apuração regime 4") << "4" << "05/2014" << "2" << int(FichaApuracao);
        QTest::newRow("apuração regime 7") << "7" << "05/2016" << "2" << int(FichaApuracao);
        QTest::newRow("incentivo fiscal") << "1" << "05/2014" << "1" << int(FichaIncentivo);
        QTest::newRow("crédito presumido") << "1" << "05/2014" << "3" << int(FichaIncentivo);
        QTest::newRow("informações anuais") << "1" << "06/2014" << "2" << int(FichaAnuais);
    }
    void fichasInteirasNaTela()
    {
        QFETCH(QString, regime);
        QFETCH(QString, periodo);
        QFETCH(QString, komr);
        QFETCH(int, ficha);
        DadosDeclaracao d;
        d.regime = regime;
        d.periodo = periodo;
        d.komr = komr;
        Dec0003 *f = abrirNaArea(d);
        // The assessment run lays the sheet out for the regime and opens the incentive sheet.
        f->TabDec()->setCurrentIndex(FichaApuracao);
        f->TabDec()->setCurrentIndex(ficha);
        QCOMPARE(f->TabDec()->currentIndex(), ficha);
        QCoreApplication::processEvents();

        // The form has the whole area, without scroll bars, and every sheet's caption is on the bar.
        const QRect visivel = mdi->area.viewport()->rect();
        QVERIFY(visivel.contains(subjanela(f)->geometry()));
        QCOMPARE(mdi->area.verticalScrollBar()->isVisible(), false);
        QCOMPARE(mdi->area.horizontalScrollBar()->isVisible(), false);
        QVERIFY2(f->TabDec()->tabBar()->sizeHint().width() <= f->TabDec()->tabBar()->width(),
                 "as legendas das fichas não cabem na barra");
        QWidget *pagina = f->TabDec()->currentWidget();
        const QString faltas = cortes(pagina);
        QVERIFY2(faltas.isEmpty(), qPrintable(faltas));
        fechar(f);
    }

    void formularioOcupaEAcompanhaAArea()
    {
        mdi->area.resize(1100, AreaTela.height());
        QCoreApplication::processEvents();
        Dec0003 *f = abrirNaArea(DadosDeclaracao());
        QMdiSubWindow *s = subjanela(f);
        QCOMPARE(s->geometry(), mdi->area.viewport()->rect());

        // The main window enlarged: the form grows with it.
        mdi->area.resize(AreaTela);
        QCoreApplication::processEvents();
        QCOMPARE(s->geometry(), mdi->area.viewport()->rect());

        // Too small for the sheets: the area scrolls, the form keeps what it needs.
        mdi->area.resize(500, 300);
        QCoreApplication::processEvents();
        QCOMPARE(s->pos(), QPoint(0, 0));
        QVERIFY(s->width() >= s->minimumSizeHint().width());
        QVERIFY(s->height() >= s->minimumSizeHint().height());

        // Placed by the user elsewhere, it stays where it is put.
        mdi->area.resize(AreaTela);
        QCoreApplication::processEvents();
        s->setGeometry(20, 10, 1200, 620);
        mdi->area.resize(1300, 700);
        QCoreApplication::processEvents();
        QCOMPARE(s->geometry(), QRect(20, 10, 1200, 620));
        fechar(f);
    }

    void sobrepostosInteiros()
    {
        Dec0003 *f = abrirNaArea(DadosDeclaracao{QStringLiteral("05/2014"), QStringLiteral("1")});
        f->TabDec()->setCurrentIndex(FichaApuracao);
        f->findChild<QAbstractButton *>(QStringLiteral("CmdCreditos"))->click();
        QWidget *creditos = f->findChild<QWidget *>(QStringLiteral("Fra_Creditos"));
        QVERIFY(creditos->isVisible());
        QWidget *pagina = f->TabDec()->currentWidget();
        const auto sobreAFicha = [&] { return noPai(pagina, f).contains(noPai(creditos, f)); };
        QVERIFY(sobreAFicha());
        QString faltas = cortes(creditos);
        QVERIFY2(faltas.isEmpty(), qPrintable(faltas));
        // It follows the form as the main window grows.
        mdi->area.resize(1600, 900);
        QCoreApplication::processEvents();
        QVERIFY(sobreAFicha());
        QVERIFY(creditos->width() > noPai(pagina, f).width() * 9 / 10);

        // The progress frame: in the middle of the form, its caption whole.
        f->Fra_Alerta()->show();
        QVERIFY(f->rect().contains(f->Fra_Alerta()->geometry()));
        QVERIFY(f->Fra_Alerta()->fontMetrics().horizontalAdvance(f->Fra_Alerta()->title()) < f->Fra_Alerta()->width());
        QVERIFY(qAbs(f->Fra_Alerta()->geometry().center().x() - f->rect().center().x()) <= 1);
        f->Fra_Alerta()->hide();
        fechar(f);
    }
};

PELK_TESTE(TstDisposicaoFichas)
#include "tst_disposicaofichas.moc"
