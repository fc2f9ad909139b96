// The annex workspace as a whole: the log pages as the window opens and after each validation
// (a failed check never reported as a success), the ECF import that refreshes the coupons but
// not the log, one window at a time on the declaration it opened with, "Fechar", and the window
// on a 1366×768 screen with the longest values it shows.
#include "ProgramaTestes.h"
#include "ApoioEspaco.h"

#include "Contexto.h"
#include "Erro.h"
#include "Mensagens.h"
#include "NomesServicos.h"
#include "Servicos.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QGroupBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>

using namespace pelk;
using namespace pelk::teste;
using namespace pelk::teste::espaco;

namespace {

// A 150-character message with the characters a serial from a file may bring.
QString espMensagemLonga()
{
    return QStringLiteral("Registro PAF-ECF Nº Serie O'BRIEN;01 - 08/07/2015 - Sem registro de Leitura Z na PELK ")
        .leftJustified(150, QLatin1Char('x'));
}

// Runs `corpo` on the modal window `acao` opens, as soon as it is up, then closes that window.
void espNaJanelaModal(const std::function<void()> &acao, const std::function<void(QWidget *)> &corpo)
{
    auto *relogio = new QTimer;
    relogio->setInterval(20);
    QObject::connect(relogio, &QTimer::timeout, [relogio, corpo] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        relogio->stop();
        corpo(modal);
        modal->close();
        relogio->deleteLater();
    });
    relogio->start();
    acao();
}

QString espDescrever(const QWidget *w)
{
    return QStringLiteral("%1 '%2'").arg(QLatin1String(w->metaObject()->className()), w->objectName());
}

// What of `raiz` is outside it or shows its text cut; empty when nothing is.
QStringList espCortes(QWidget *raiz)
{
    QStringList r;
    const QRect area(QPoint(), raiz->size());
    for (QWidget *w : raiz->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(raiz) || w->objectName().startsWith(QLatin1String("qt_")))
            continue;
        const QRect lugar(w->mapTo(raiz, QPoint()), w->size());
        if (!area.contains(lugar))
            r << espDescrever(w) + QStringLiteral(" outside the window");
        if (auto *l = qobject_cast<QLabel *>(w)) {
            if (!l->text().isEmpty() && l->fontMetrics().horizontalAdvance(l->text()) > l->contentsRect().width())
                r << QStringLiteral("caption '%1' cut").arg(l->text());
        } else if (auto *c = qobject_cast<QLineEdit *>(w)) {
            const int sala = c->width() - 2 * c->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, c) - 4;
            if (c->fontMetrics().horizontalAdvance(c->displayText()) > sala)
                r << espDescrever(c) + QStringLiteral(" shows '%1' cut").arg(c->displayText());
        } else if (auto *b = qobject_cast<QPushButton *>(w)) {
            if (b->width() < b->minimumSizeHint().width())
                r << espDescrever(b) + QStringLiteral(" cut");
        } else if (qobject_cast<QAbstractButton *>(w) || qobject_cast<QGroupBox *>(w)) {
            if (w->width() < w->minimumSizeHint().width())
                r << espDescrever(w) + QStringLiteral(" cut");
        }
    }
    return r;
}

}  // namespace

class TstDec0015 : public QObject {
    Q_OBJECT
    std::unique_ptr<Ambiente> amb;

    static ListView *lista(QWidget *w, const char *nome) { return controle<ListView>(w, QLatin1String(nome)); }
    static QTabWidget *abas(QWidget *w, const char *nome) { return controle<QTabWidget>(w, QLatin1String(nome)); }
    static QString rotulo(QWidget *w, const char *nome) { return controle<QLabel>(w, QLatin1String(nome))->text(); }
    static QString caixaMensagem(QWidget *w, const char *nome)
    {
        return controle<QPlainTextEdit>(w, QLatin1String(nome))->toPlainText();
    }

private slots:
    void init()
    {
        amb = std::make_unique<Ambiente>();
        QVERIFY(amb->abrirBancoNovo());
        servicos::limpar();
        abrirDeclaracao();
    }
    void cleanup()
    {
        servicos::limpar();
        amb.reset();
    }

    void abertura_data()
    {
        QTest::addColumn<int>("logsECF");
        QTest::addColumn<int>("logsSerieD");
        QTest::newRow("never validated") << 0 << 0;
        QTest::newRow("ECF messages") << 3 << 0;
        QTest::newRow("series-D messages") << 0 << 2;
        QTest::newRow("both") << 1 << 1;
    }
    // A log page is there, chosen and counted exactly when its annex has messages of this
    // declaration; other declarations' and the other annex's messages are not listed.
    void abertura()
    {
        QFETCH(int, logsECF);
        QFETCH(int, logsSerieD);
        // Written out of order: the list shows them by their sequence.
        for (int s = logsECF; s >= 1; --s)
            log(1, s, 3, QStringLiteral("ECF %1").arg(s));
        for (int s = logsSerieD; s >= 1; --s)
            log(2, s, 1, QStringLiteral("Serie D %1").arg(s));
        log(1, 1, 2, QStringLiteral("outra declaração"), OutroPeriodo);
        log(2, 1, 2, QStringLiteral("outra declaração"), OutroPeriodo);

        Dec0015 w;
        w.show();
        const struct {
            int linhas;
            const char *lista, *abas, *contagem, *mensagem, *texto;
            int tipo;
        } paginas[] = {{logsECF, "ltvValidacaoLog", "sstAnexoECF", "lblECFErros", "txtECFMensagem", "ECF %1", 3},
                       {logsSerieD, "ltvValidacaoLogSerieD", "sstAnexoSerieD", "lblSerieDErros",
                        "txtSerieDMensagem", "Serie D %1", 1}};
        for (const auto &p : paginas) {
            QStringList esperadas;
            for (int s = 1; s <= p.linhas; ++s)
                esperadas << QStringLiteral("%1|%2|").arg(s).arg(p.tipo) + QString::fromUtf8(p.texto).arg(s);
            QCOMPARE(linhasLista(lista(&w, p.lista)), esperadas);
            QTabWidget *t = abas(&w, p.abas);
            QCOMPARE(t->isTabVisible(1), p.linhas > 0);
            QCOMPARE(t->isTabEnabled(1), p.linhas > 0);
            QCOMPARE(t->currentIndex(), p.linhas > 0 ? 1 : 0);
            QCOMPARE(rotulo(&w, p.contagem), QString::number(p.linhas));
            QVERIFY(caixaMensagem(&w, p.mensagem).isEmpty());
        }
        QCOMPARE(abas(&w, "sstAnexoPELK")->currentIndex(), 0);
        QVERIFY(!controle<QGroupBox>(&w, QStringLiteral("Fra_Alerta"))->isVisible());
        QVERIFY(amb->mensagens().mostradas().isEmpty());
    }

    // A clicked log row gives its whole text to the box below the list.
    void linhaDoLog()
    {
        log(1, 1, 3, QStringLiteral("curta"));
        log(1, 2, 1, espMensagemLonga());
        log(2, 1, 3, QStringLiteral("Serie D"));
        Dec0015 w;
        w.resize(1200, 600);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(lista(&w, "ltvValidacaoLog")->text(1, 2), espMensagemLonga());
        clicarLinha(lista(&w, "ltvValidacaoLog"), 1);
        QCOMPARE(caixaMensagem(&w, "txtECFMensagem"), espMensagemLonga());
        abas(&w, "sstAnexoPELK")->setCurrentIndex(1);
        clicarLinha(lista(&w, "ltvValidacaoLogSerieD"), 0);
        QCOMPARE(caixaMensagem(&w, "txtSerieDMensagem"), QStringLiteral("Serie D"));
    }

    void validacao_data()
    {
        QTest::addColumn<bool>("ecf");
        QTest::addColumn<QString>("preparo");   // statements before the click, ";"-separated
        QTest::addColumn<QString>("sucesso");   // the box that says so; "" for none
        QTest::addColumn<bool>("falha");
        QTest::addColumn<int>("linhas");

        const QString chave = QStringLiteral("%1, %2, %3").arg(Ie, PeriodoAnexo, Tipo);
        const QString logAntigoECF =
            QStringLiteral("INSERT INTO PELK_ZLogs VALUES (%1, 1, 1, 3, 'mensagem antiga')").arg(chave);
        const QString logAntigoSerieD =
            QStringLiteral("INSERT INTO PELK_ZLogs VALUES (%1, 2, 1, 3, 'mensagem antiga')").arg(chave);
        QTest::newRow("ECF in agreement") << true << logAntigoECF << "Anexo ECF validado com Sucesso." << false
                                          << 0;
        QTest::newRow("ECF coupon without Z reading")
            << true
            << QStringLiteral("INSERT INTO PELK_ECF_Detalhe VALUES (%1, 'BE0512SC5600000012', 7, 101, '2015-07-08', "
                              "50, 48, 8.16, 2, 0, 1, NULL)")
                   .arg(chave)
            << "" << false << 1;
        QTest::newRow("ECF check fails") << true << QStringLiteral("DROP VIEW PELK_ECF_Detalhe_ViewLZ") << ""
                                         << true << 0;
        QTest::newRow("series D in agreement")
            << false << logAntigoSerieD << "Anexo Serie D Detalhe validado com Sucesso." << false << 0;
        QTest::newRow("series-D invoice without range")
            << false
            << QStringLiteral("INSERT INTO PELK_SerieD_Detalhe VALUES (%1, '02', 'D', '0', '2015-07-07', 1, 10, 10, "
                              "1.7, 0, 0, 0)")
                   .arg(chave)
            << "" << false << 1;
    }
    // "Validar Anexo": the wait frame comes and goes, the log page shows what the check left,
    // and success is announced only for a check that ran and left nothing.
    void validacao()
    {
        QFETCH(bool, ecf);
        QFETCH(QString, preparo);
        QFETCH(QString, sucesso);
        QFETCH(bool, falha);
        QFETCH(int, linhas);
        Dec0015 w;
        w.show();
        for (const QString &sql : preparo.split(QLatin1Char(';')))
            executar(sql);
        if (ecf)
            w.CarregaZLogs();
        else
            w.CarregaZLogsSerieD();
        amb->mensagens().limpar();

        auto *alerta = controle<QGroupBox>(&w, QStringLiteral("Fra_Alerta"));
        bool alertaVisto = false;
        QTimer espiao;
        QObject::connect(&espiao, &QTimer::timeout, [&] { alertaVisto = alertaVisto || alerta->isVisible(); });
        espiao.start(0);
        QTest::mouseClick(controle<QPushButton>(&w, ecf ? QStringLiteral("cmdValidarAnexoECF")
                                                         : QStringLiteral("cmdValidarAnexoSerieD")),
                          Qt::LeftButton);
        espiao.stop();

        QVERIFY(alertaVisto);
        QVERIFY(!alerta->isVisible());
        QCOMPARE(controle<QProgressBar>(&w, QStringLiteral("PrgTermo"))->value(), 100);
        const QStringList textos = amb->mensagens().textos();
        if (falha) {
            // The failure's own box, and nothing that claims success.
            QVERIFY2(textos.filter(QStringLiteral("component failure")).size() == 1, qPrintable(textos.join("; ")));
            QVERIFY2(textos.filter(QStringLiteral("Sucesso")).isEmpty(), qPrintable(textos.join("; ")));
        } else if (sucesso.isEmpty()) {
            QVERIFY2(textos.isEmpty(), qPrintable(textos.join("; ")));
        } else {
            QCOMPARE(textos, QStringList{sucesso});
            QCOMPARE(amb->mensagens().mostradas().first().icone, Icone::Informacao);
            QCOMPARE(amb->mensagens().mostradas().first().titulo, QStringLiteral("Aviso do Sistema"));
        }
        QTabWidget *t = abas(&w, ecf ? "sstAnexoECF" : "sstAnexoSerieD");
        QCOMPARE(lista(&w, ecf ? "ltvValidacaoLog" : "ltvValidacaoLogSerieD")->rowCount(), linhas);
        QCOMPARE(rotulo(&w, ecf ? "lblECFErros" : "lblSerieDErros"), QString::number(linhas));
        QCOMPARE(t->isTabVisible(1), linhas > 0);
        QCOMPARE(t->currentIndex(), linhas > 0 ? 1 : 0);
    }

    // After the PAF-ECF import the coupon list shows what the import stored, while the log of
    // the last validation stays as it was.
    void importacaoECF()
    {
        log(1, 1, 3, QStringLiteral("mensagem da última validação"));
        Dec0015 w;
        w.show();
        QCOMPARE(lista(&w, "ltvECFDetalhe")->rowCount(), 0);
        bool aberta = false;
        espNaJanelaModal([&] { QTest::mouseClick(controle<QPushButton>(&w, QStringLiteral("cmdImportarAnexoECF")),
                                                 Qt::LeftButton); },
                         [&](QWidget *modal) {
                             aberta = modal->objectName() == QLatin1String("Dec0016");
                             cupom(QStringLiteral("BE0512SC5600000012"), 7, 101, QStringLiteral("2015-07-08"),
                                   QStringLiteral("48"));
                         });
        QVERIFY(aberta);
        QCOMPARE(lista(&w, "ltvECFDetalhe")->rowCount(), 1);
        QCOMPARE(rotulo(&w, "lblTotalRegistros"), QStringLiteral("1"));
        QCOMPARE(lista(&w, "ltvValidacaoLog")->rowCount(), 1);
        QCOMPARE(rotulo(&w, "lblECFErros"), QStringLiteral("1"));
        QCOMPARE(abas(&w, "sstAnexoECF")->currentIndex(), 1);
    }

    // Asked again while open, the workspace comes forward as it is: still on the declaration it
    // opened with, not a second window on the one the header strip names now.
    void umaJanela()
    {
        anexos::registrarEspacoAnexos();
        QMdiArea area;
        area.resize(1366, 640);
        area.show();
        QVERIFY(servicos::executar(servicos::nomes::Anexos, &area));
        QCOMPARE(area.subWindowList().size(), 1);
        auto *primeira = qobject_cast<Dec0015 *>(area.subWindowList().first()->widget());
        QVERIFY(primeira);
        definirDeclaracao(QStringLiteral("08/2015"), Tipo);
        QVERIFY(servicos::executar(servicos::nomes::Anexos, &area));
        QCOMPARE(area.subWindowList().size(), 1);
        QCOMPARE(area.activeSubWindow()->widget(), primeira);
        QCOMPARE(primeira->chave().periodo.chave(), PeriodoAnexo);
        QVERIFY_THROWS_EXCEPTION(Erro, anexos::registrarEspacoAnexos());
    }

    // "Fechar" gives the main window's taxpayer-selection button back and closes the window.
    void fechar()
    {
        int ligado = 0;
        servicos::registrar(servicos::nomes::LigarAbrir, [&](QWidget *) { ++ligado; });
        QPointer<Dec0015> w = new Dec0015;
        w->show();
        QTest::mouseClick(controle<QPushButton>(w, QStringLiteral("cmdSair")), Qt::LeftButton);
        QCOMPARE(ligado, 1);
        QTRY_VERIFY(!w);
        QVERIFY(amb->mensagens().mostradas().isEmpty());
    }

    // In a main window of 1366×768 (less its toolbar, header strip and status bar), with the
    // longest values the pages show, every page of the workspace lies inside the window and no
    // caption, box or button is cut.
    void naTela()
    {
        const QString serie = QStringLiteral("WWWWWWWWWWWWWWWWWWWW");
        cupom(serie, 999999, 999999999, QStringLiteral("2015-07-28"), QStringLiteral("99999999998.99"),
              QStringLiteral("99999999999999"));
        item(serie, 999999, 999999999, 999, QStringLiteral("99999999999.98"));
        log(1, 1, 3, espMensagemLonga());
        log(2, 1, 3, espMensagemLonga());
        anexos::registrarEspacoAnexos();
        QMdiArea area;
        area.resize(1366, 640);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        QVERIFY(servicos::executar(servicos::nomes::Anexos, &area));
        QMdiSubWindow *sub = area.subWindowList().first();
        QVERIFY2(QRect(QPoint(), area.viewport()->size()).contains(sub->geometry()),
                 qPrintable(QStringLiteral("%1x%2").arg(sub->width()).arg(sub->height())));
        auto *w = qobject_cast<Dec0015 *>(sub->widget());
        clicarLinha(lista(w, "ltvECFDetalhe"), 0);
        QCOMPARE(controle<QLineEdit>(w, QStringLiteral("txtECFDetalhe(4)"))->text(),
                 QStringLiteral("99.999.999.999,99"));
        for (int externa : {0, 1}) {
            abas(w, "sstAnexoPELK")->setCurrentIndex(externa);
            QTabWidget *interna = abas(w, externa == 0 ? "sstAnexoECF" : "sstAnexoSerieD");
            for (int pagina : {0, 1}) {
                interna->setCurrentIndex(pagina);
                QApplication::processEvents();
                const QStringList r = espCortes(w);
                QVERIFY2(r.isEmpty(),
                         qPrintable(QStringLiteral("tab %1/%2: ").arg(externa).arg(pagina) + r.join("; ")));
            }
        }
    }
};

PELK_TESTE(TstDec0015)
#include "tst_dec0015.moc"
