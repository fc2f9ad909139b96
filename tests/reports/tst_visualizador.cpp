// The preview window offscreen: its numbered tools, what the report changes on them, clicks that
// reach the report first, page navigation (the keys back on the pages after the toolbar's boxes),
// zoom, find and its mark, copy, print without a printer (the file it proposes and where), and
// the progress of laying out and printing the pages, which the user can stop.
#include "ProgramaTestes.h"
#include "ApoioRelatorios.h"
#include "PelkTeste.h"
#include "Relatorio.h"
#include "Visualizador.h"

#include <QAbstractItemView>
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QtTest>

using namespace pelk;
using namespace pelk::relatorios;

namespace {

// Three pages of rows; the toolbar set up as the program's reports set it up in their
// initialisation; every click recorded with the page shown at that moment.
class VisRelatorio : public Relatorio {
public:
    VisRelatorio()
    {
        legenda = QStringLiteral("Relatório de Teste");
        nomeDocumento = QStringLiteral("Documento de Teste");
        cabecalhoPagina().altura = 400;
        cabecalhoPagina().adicionarRotulo(QStringLiteral("titulo"), QRect(0, 0, 6000, 300), QStringLiteral("PREVIA"));
        detalhe().altura = 1000;
        detalhe().adicionarCampo(QStringLiteral("nome"), QRect(0, 0, 4000, 300), QStringLiteral("nome"));
    }
    struct Clique {
        int id;
        QString legenda;
        int pagina;
    };
    QList<Clique> cliques;
    QList<ErroRelatorio> erros;
    bool cancelarErros = false;

protected:
    void aoInicializar() override
    {
        fonteDados().definirConsulta(QStringLiteral("SELECT nome FROM rel_linhas ORDER BY id"));
        BarraFerramentas &b = barraFerramentas();
        b.ferramenta(BarraFerramentas::Sumario)->definirVisivel(false);
        b.ferramenta(BarraFerramentas::Imprimir)->definirLegenda(QStringLiteral("Imprimir"));
        b.ferramenta(BarraFerramentas::Imprimir)->definirDica(QStringLiteral("Enviar para a impressora"));
        b.ferramenta(BarraFerramentas::Voltar)->definirVisivel(false);
        b.ferramenta(BarraFerramentas::Avancar)->definirVisivel(false);
        b.adicionar(QStringLiteral("Salvar")).definirVisivel(false);
        b.adicionar(QString(), true);
        b.adicionar(QStringLiteral("Fechar")).definirDica(QStringLiteral("Fechar o relatório"));
    }
    void aoClicarFerramenta(Ferramenta &f) override
    {
        cliques << Clique{f.id(), f.legenda(), visualizador() ? visualizador()->paginaAtual() : 0};
        if (f.legenda() == QLatin1String("Fechar"))
            fecharVisualizacao();
    }
    void aoErro(ErroRelatorio &e) override
    {
        erros << e;
        e.cancelarExibicao = cancelarErros;
    }
};

QSize visTamanhoMostrado(VisualizadorRelatorio *v)
{
    const auto rotulos = v->findChildren<QLabel *>(QStringLiteral("paginaMostrada"));
    return rotulos.isEmpty() ? QSize() : rotulos.first()->pixmap().size();
}

QScrollArea *visArea(VisualizadorRelatorio *v)
{
    return v->findChild<QScrollArea *>(QStringLiteral("areaPaginas"));
}

// What the user sees in the page area, as a picture: the page's paper (pure white) and its ink
// must both be there, not only the grey around the pages. Empty when the page is on screen.
QString visFaltaPagina(VisualizadorRelatorio *v)
{
    QCoreApplication::processEvents();
    const QImage tela = visArea(v)->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    qsizetype papel = 0, tinta = 0;
    for (int y = 0; y < tela.height(); ++y) {
        const auto *linha = reinterpret_cast<const QRgb *>(tela.constScanLine(y));
        for (int x = 0; x < tela.width(); ++x) {
            if ((linha[x] & 0xffffff) == 0xffffff)
                ++papel;
            else if (qGray(linha[x]) < 128)
                ++tinta;
        }
    }
    const qsizetype area = qsizetype(tela.width()) * tela.height();
    if (area > 0 && papel * 20 >= area && tinta > 0)
        return QString();
    return QStringLiteral("página %1, zoom %2%: %3 de %4 pontos de papel, %5 de tinta")
        .arg(v->paginaAtual()).arg(qRound(v->zoom() * 100)).arg(papel).arg(area).arg(tinta);
}

// The find's mark on a picture of a page: the paper under the found text turned yellow (ink
// stays dark; white paper and grey fills have no yellow in them).
bool visMarcado(QRgb c)
{
    return qRed(c) > 180 && qGreen(c) > 140 && qBlue(c) < 60;
}

// The marked pixels of a picture of a page: how many, and the rectangle round them.
QRect visMarca(const QImage &pagina, qsizetype &quantos)
{
    const QImage img = pagina.convertToFormat(QImage::Format_RGB32);
    QRect r;
    quantos = 0;
    for (int y = 0; y < img.height(); ++y) {
        const auto *linha = reinterpret_cast<const QRgb *>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if (visMarcado(linha[x])) {
                ++quantos;
                r |= QRect(x, y, 1, 1);
            }
    }
    return r;
}

// Whether the pages shown carry the find's mark where it belongs: on page `pagina` only, over
// the searched word that ends the row reading `texto` (not over the row's other words), and, with
// `naVista`, inside what the page area shows. Empty when it does; else what is wrong.
QString visFaltaMarca(VisualizadorRelatorio *v, int pagina, const QString &texto, bool naVista = true)
{
    const auto rotulos = v->findChildren<QLabel *>(QStringLiteral("paginaMostrada"));
    bool achada = false;
    for (int k = 0; k < rotulos.size(); ++k) {
        const int numero = v->paginaAtual() + k;
        const QImage img = rotulos[k]->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
        qsizetype marcados = 0;
        const QRect marca = visMarca(img, marcados);
        if (numero != pagina) {
            if (marcados > 0)
                return QStringLiteral("página %1 marcada em %2,%3").arg(numero).arg(marca.x()).arg(marca.y());
            continue;
        }
        achada = true;
        if (marcados == 0)
            return QStringLiteral("página %1 sem marca").arg(numero);
        const ItemDesenho *item = nullptr;
        for (const ItemDesenho &i : v->documento().paginas[numero - 1].itens)
            if (i.texto == texto)
                item = &i;
        if (!item)
            return QStringLiteral("página %1 sem a linha %2").arg(numero).arg(texto);
        const double escala = img.width() / v->documento().tamanhoTwips.width();
        const QRect caixa = QRectF(item->caixa.topLeft() * escala, item->caixa.size() * escala).toAlignedRect();
        if (!caixa.adjusted(-2, -2, 2, 2).contains(marca))
            return QStringLiteral("marca em %1,%2 %3x%4, fora da linha %5 (%6,%7 %8x%9)")
                .arg(marca.x()).arg(marca.y()).arg(marca.width()).arg(marca.height()).arg(texto)
                .arg(caixa.x()).arg(caixa.y()).arg(caixa.width()).arg(caixa.height());
        // The row's ink: the mark covers its last word, from well inside the text to its end.
        QRect tinta;
        for (int y = caixa.top(); y <= caixa.bottom() && y < img.height(); ++y)
            for (int x = qMax(0, caixa.left()); x <= caixa.right() && x < img.width(); ++x)
                if (qGray(img.pixel(x, y)) < 100)
                    tinta |= QRect(x, y, 1, 1);
        const int largura = tinta.width();
        if (largura <= 0 || qAbs(marca.right() - tinta.right()) > qMax(3, largura / 30)
            || marca.left() < tinta.left() + largura * 0.45 || marca.left() > tinta.left() + largura * 0.75)
            return QStringLiteral("marca de %1 a %2 sobre a tinta de %3 a %4 (%5)")
                .arg(marca.left()).arg(marca.right()).arg(tinta.left()).arg(tinta.right()).arg(texto);
        if (naVista) {
            QWidget *tela = v->findChild<QScrollArea *>(QStringLiteral("areaPaginas"))->viewport();
            const QRect vista(rotulos[k]->mapTo(tela, marca.topLeft()), marca.size());
            if (!tela->rect().contains(vista))
                return QStringLiteral("marca fora da vista: %1,%2 %3x%4 numa vista de %5x%6")
                    .arg(vista.x()).arg(vista.y()).arg(vista.width()).arg(vista.height())
                    .arg(tela->width()).arg(tela->height());
        }
    }
    return achada ? QString() : QStringLiteral("página %1 não mostrada").arg(pagina);
}

// Watches the progress window while the work runs (its events run at each step): records each
// text it shows and clicks its "Cancelar" when it shows `parar`.
std::unique_ptr<QTimer> visOlharAndamento(QStringList &textos, const QString &parar)
{
    auto relogio = std::make_unique<QTimer>();
    relogio->setInterval(0);
    QObject::connect(relogio.get(), &QTimer::timeout, [&textos, parar] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *d = qobject_cast<QProgressDialog *>(w);
            if (!d || !d->isVisible())
                continue;
            if (textos.isEmpty() || textos.last() != d->labelText())
                textos << d->labelText();
            if (d->labelText() == parar && !d->wasCanceled())
                QTest::mouseClick(d->findChild<QPushButton *>(), Qt::LeftButton);
        }
    });
    relogio->start();
    return relogio;
}

}  // namespace

class TstVisualizador : public QObject {
    Q_OBJECT
    std::unique_ptr<teste::Ambiente> amb;
    std::unique_ptr<QTemporaryDir> pasta;
    std::unique_ptr<VisRelatorio> rel;
    QPointer<VisualizadorRelatorio> vis;
    VisualizadorRelatorio::Ganchos ganchosOriginais;

    QString indicador() const { return vis->findChild<QLineEdit *>(QStringLiteral("indicadorPagina"))->text(); }
    void clicar(int id)
    {
        QAction *a = vis->acaoFerramenta(id);
        QVERIFY2(a, qPrintable(QString::number(id)));
        a->trigger();
    }
    // The tool's button as the user clicks it.
    QWidget *botao(int id) const
    {
        return vis->findChild<QToolBar *>(QStringLiteral("barraFerramentas"))->widgetForAction(vis->acaoFerramenta(id));
    }
    // The preview opened anew, on the rows as they are now.
    void reabrir()
    {
        rel->fecharVisualizacao();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        vis = rel->mostrar();
        QVERIFY(vis);
        QVERIFY(QTest::qWaitForWindowExposed(vis));
    }
    // Rows 3 and 8 (first page) and 20 (second page) end in the word the find tests look for.
    void marcarLinhasAlvo()
    {
        teste::executar(QStringLiteral("UPDATE rel_linhas SET nome = nome || ' ALVO' WHERE id IN (3, 8, 20)"));
    }

private slots:
    void init()
    {
        amb = std::make_unique<teste::Ambiente>();
        QVERIFY(amb->abrirBancoNovo());
        pasta = std::make_unique<QTemporaryDir>();
        apoio_relatorios::criarTabela();
        // 1000-twip rows: a little over 13 rows to a page, 30 rows make three pages.
        for (int i = 1; i <= 30; ++i)
            apoio_relatorios::inserirLinha(i, QString(), QStringLiteral("ITEM %1").arg(i, 2, 10, QLatin1Char('0')), 0);
        ganchosOriginais = VisualizadorRelatorio::ganchos();
        rel = std::make_unique<VisRelatorio>();
        rel->inicializar();
        vis = rel->mostrar();
        QVERIFY(vis);
    }
    void cleanup()
    {
        VisualizadorRelatorio::ganchos() = ganchosOriginais;
        rel.reset();
        QVERIFY(!vis);
        pasta.reset();
        amb.reset();
    }

    void janela()
    {
        QCOMPARE(vis->windowTitle(), QStringLiteral("Relatório de Teste"));
        QVERIFY(vis->isWindow());
        QCOMPARE(vis->totalPaginas(), 3);
        QCOMPARE(indicador(), QStringLiteral("1/3"));
        QVERIFY(vis->documento().paginas[0].texto().contains(QStringLiteral("ITEM 01")));
        // The whole toolbar fits on a 1366x768 screen, and the window asks for room for it.
        const int barra = vis->findChild<QToolBar *>(QStringLiteral("barraFerramentas"))->sizeHint().width();
        QVERIFY(vis->tamanhoPreferido().width() >= barra);
        QVERIFY2(vis->tamanhoPreferido().width() <= 1366 * 0.95, qPrintable(QString::number(vis->tamanhoPreferido().width())));
        QVERIFY(vis->tamanhoPreferido().height() <= 768 * 0.95);
    }

    // The standard tools keep their numbers, the gaps being separators; the report's changes
    // made before the window opened are shown, hidden tools hidden, its own tools appended.
    void ferramentas_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("separador");
        QTest::addColumn<bool>("visivel");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("dica");
        QTest::newRow("0 contents, hidden") << 0 << false << false << "Sumário" << "Sumário";
        QTest::newRow("1") << 1 << true << true << "" << "";
        QTest::newRow("2 print, relabelled") << 2 << false << true << "Imprimir" << "Enviar para a impressora";
        QTest::newRow("4 copy") << 4 << false << true << "Copiar" << "Copiar a página";
        QTest::newRow("6 find") << 6 << false << true << "Localizar" << "Localizar";
        QTest::newRow("8 one page") << 8 << false << true << "Uma página" << "Uma página";
        QTest::newRow("9 several pages") << 9 << false << true << "Várias páginas" << "Várias páginas";
        QTest::newRow("10") << 10 << true << true << "" << "";
        QTest::newRow("11 zoom in") << 11 << false << true << "Ampliar" << "Ampliar";
        QTest::newRow("12 zoom out") << 12 << false << true << "Diminuir" << "Diminuir";
        QTest::newRow("14") << 14 << true << true << "" << "";
        QTest::newRow("15 previous") << 15 << false << true << "Anterior" << "Página anterior";
        QTest::newRow("16 next") << 16 << false << true << "Próxima" << "Próxima página";
        QTest::newRow("18") << 18 << true << true << "" << "";
        QTest::newRow("19 back, hidden") << 19 << false << false << "Voltar" << "Voltar";
        QTest::newRow("20 forward, hidden") << 20 << false << false << "Avançar" << "Avançar";
        QTest::newRow("21 own, hidden") << 21 << false << false << "Salvar" << "Salvar";
        QTest::newRow("22 own separator") << 22 << true << true << "" << "";
        QTest::newRow("23 own") << 23 << false << true << "Fechar" << "Fechar o relatório";
    }
    void ferramentas()
    {
        QFETCH(int, id);
        QFETCH(bool, separador);
        QFETCH(bool, visivel);
        QFETCH(QString, texto);
        QFETCH(QString, dica);
        QAction *a = vis->findChild<QAction *>(QStringLiteral("ferramenta%1").arg(id));
        QVERIFY(a);
        QCOMPARE(a, vis->acaoFerramenta(id));
        QCOMPARE(a->isSeparator(), separador);
        QCOMPARE(a->isVisible(), visivel);
        if (!separador) {
            QCOMPARE(a->text(), texto);
            QCOMPARE(a->toolTip(), dica);
        }
    }

    // Changes made while the window is open show at once; a tool appended then is clickable.
    void mudancasComJanelaAberta()
    {
        BarraFerramentas &b = rel->barraFerramentas();
        b.ferramenta(BarraFerramentas::Copiar)->definirLegenda(QStringLiteral("Copiar página"));
        b.ferramenta(BarraFerramentas::Copiar)->definirDica(QStringLiteral("Copiar o relatório para a memória"));
        b.ferramenta(BarraFerramentas::Localizar)->definirVisivel(false);
        QCOMPARE(vis->acaoFerramenta(4)->text(), QStringLiteral("Copiar página"));
        QCOMPARE(vis->acaoFerramenta(4)->toolTip(), QStringLiteral("Copiar o relatório para a memória"));
        QVERIFY(!vis->acaoFerramenta(6)->isVisible());
        b.adicionar(QStringLiteral("Extra"));
        QCOMPARE(vis->acaoFerramenta(24)->text(), QStringLiteral("Extra"));
        clicar(24);
        QCOMPARE(rel->cliques.size(), 1);
        QCOMPARE(rel->cliques[0].id, 24);
        QVERIFY(vis);
    }

    // Every click reaches the report before the tool acts: the report sees the page as it was.
    void navegacao()
    {
        clicar(BarraFerramentas::Proxima);
        QCOMPARE(rel->cliques.last().id, 16);
        QCOMPARE(rel->cliques.last().pagina, 1);
        QCOMPARE(vis->paginaAtual(), 2);
        QCOMPARE(indicador(), QStringLiteral("2/3"));
        clicar(BarraFerramentas::Proxima);
        clicar(BarraFerramentas::Proxima);
        QCOMPARE(indicador(), QStringLiteral("3/3"));
        clicar(BarraFerramentas::Anterior);
        QCOMPARE(indicador(), QStringLiteral("2/3"));
        auto *caixa = vis->findChild<QLineEdit *>(QStringLiteral("indicadorPagina"));
        caixa->setText(QStringLiteral("1"));
        emit caixa->returnPressed();
        QCOMPARE(rel->cliques.last().id, 17);
        QCOMPARE(indicador(), QStringLiteral("1/3"));
        clicar(BarraFerramentas::Anterior);
        QCOMPARE(indicador(), QStringLiteral("1/3"));
        // Back and forward walk the pages visited: 1, 2, 3, 2, 1.
        clicar(BarraFerramentas::Voltar);
        QCOMPARE(vis->paginaAtual(), 2);
        clicar(BarraFerramentas::Voltar);
        QCOMPARE(vis->paginaAtual(), 3);
        clicar(BarraFerramentas::Avancar);
        QCOMPARE(vis->paginaAtual(), 2);
    }

    void zoomEPaginas()
    {
        const QSize inicial = visTamanhoMostrado(vis);
        QVERIFY(!inicial.isEmpty());
        clicar(BarraFerramentas::Ampliar);
        QVERIFY(vis->zoom() > 1.0);
        QVERIFY(visTamanhoMostrado(vis).width() > inicial.width());
        clicar(BarraFerramentas::Diminuir);
        clicar(BarraFerramentas::Diminuir);
        QVERIFY(vis->zoom() < 1.0);
        QVERIFY(visTamanhoMostrado(vis).width() < inicial.width());
        auto *combo = vis->findChild<QComboBox *>(QStringLiteral("escolhaZoom"));
        QVERIFY(combo);
        const int duzentos = combo->findText(QStringLiteral("200%"));
        combo->setCurrentIndex(duzentos);
        emit combo->activated(duzentos);
        QCOMPARE(rel->cliques.last().id, 13);
        QCOMPARE(vis->zoom(), 2.0);
        QVERIFY(qAbs(visTamanhoMostrado(vis).width() - 2 * inicial.width()) <= 2);
        clicar(BarraFerramentas::VariasPaginas);
        QCOMPARE(vis->findChildren<QLabel *>(QStringLiteral("paginaMostrada")).size(), 3);
        clicar(BarraFerramentas::UmaPagina);
        QCOMPARE(vis->findChildren<QLabel *>(QStringLiteral("paginaMostrada")).size(), 1);
    }

    // After every tool that changes the zoom or the page the page area still shows a page: at
    // each zoom step, on every page up to the last, and when a search moves to another page.
    void paginaNaTela_data()
    {
        QTest::addColumn<int>("nivel");
        for (int i = 0; i < VisualizadorRelatorio::niveisZoom().size(); ++i)
            QTest::addRow("%d%%", qRound(VisualizadorRelatorio::niveisZoom()[i] * 100)) << i;
    }
    void paginaNaTela()
    {
        QFETCH(int, nivel);
        QVERIFY(QTest::qWaitForWindowExposed(vis));
#define VIS_PAGINA_NA_TELA(passo) \
        do { const QString falta = visFaltaPagina(vis); QVERIFY2(falta.isEmpty(), qPrintable(QStringLiteral(passo ": ") + falta)); } while (0)
        VIS_PAGINA_NA_TELA("ao abrir");
        auto *combo = vis->findChild<QComboBox *>(QStringLiteral("escolhaZoom"));
        combo->setCurrentIndex(nivel);
        emit combo->activated(nivel);
        QCOMPARE(vis->zoom(), VisualizadorRelatorio::niveisZoom()[nivel]);
        VIS_PAGINA_NA_TELA("lista de zoom");
        while (vis->paginaAtual() < vis->totalPaginas()) {
            clicar(BarraFerramentas::Proxima);
            VIS_PAGINA_NA_TELA("Próxima");
        }
        clicar(BarraFerramentas::Anterior);
        VIS_PAGINA_NA_TELA("Anterior");
        auto *caixa = vis->findChild<QLineEdit *>(QStringLiteral("indicadorPagina"));
        caixa->setText(QString::number(vis->totalPaginas()));
        emit caixa->returnPressed();
        QCOMPARE(vis->paginaAtual(), vis->totalPaginas());
        VIS_PAGINA_NA_TELA("caixa de página, última");
        QVERIFY(vis->localizar(QStringLiteral("ITEM 01")));
        QCOMPARE(vis->paginaAtual(), 1);
        VIS_PAGINA_NA_TELA("Localizar");
        clicar(BarraFerramentas::VariasPaginas);
        VIS_PAGINA_NA_TELA("Várias páginas");
        clicar(BarraFerramentas::UmaPagina);
        VIS_PAGINA_NA_TELA("Uma página");
        clicar(BarraFerramentas::Ampliar);
        VIS_PAGINA_NA_TELA("Ampliar");
        clicar(BarraFerramentas::Diminuir);
        clicar(BarraFerramentas::Diminuir);
        VIS_PAGINA_NA_TELA("Diminuir");
#undef VIS_PAGINA_NA_TELA
    }

    // The wheel and the paging keys scroll the page and, at its top or end, turn to the page
    // before or after, as a reader reads on; the first and last pages stay put at their ends.
    void rolagem_data()
    {
        QTest::addColumn<double>("zoom");
        QTest::addColumn<QString>("entrada");
        QTest::addColumn<int>("pagina");
        QTest::addColumn<QString>("posicao");
        QTest::addColumn<int>("paginaDepois");
        QTest::addColumn<QString>("posicaoDepois");
        QTest::newRow("PageDown within the page") << 2.0 << "PageDown" << 1 << "topo" << 1 << "meio";
        QTest::newRow("PageDown at the end: next page") << 2.0 << "PageDown" << 1 << "fim" << 2 << "topo";
        QTest::newRow("PageUp at the top: previous page") << 2.0 << "PageUp" << 2 << "topo" << 1 << "fim";
        QTest::newRow("PageUp on the first page") << 2.0 << "PageUp" << 1 << "topo" << 1 << "topo";
        QTest::newRow("PageDown on the last page") << 2.0 << "PageDown" << 3 << "fim" << 3 << "fim";
        QTest::newRow("Home") << 2.0 << "Home" << 3 << "fim" << 1 << "topo";
        QTest::newRow("End") << 2.0 << "End" << 1 << "topo" << 3 << "fim";
        QTest::newRow("wheel within the page") << 2.0 << "roda abaixo" << 1 << "topo" << 1 << "meio";
        QTest::newRow("wheel at the end: next page") << 2.0 << "roda abaixo" << 1 << "fim" << 2 << "topo";
        QTest::newRow("wheel at the top: previous page") << 2.0 << "roda acima" << 2 << "topo" << 1 << "fim";
        QTest::newRow("wheel on the last page") << 2.0 << "roda abaixo" << 3 << "fim" << 3 << "fim";
        QTest::newRow("wheel, whole page in view") << 0.25 << "roda abaixo" << 1 << "topo" << 2 << "topo";
    }
    void rolagem()
    {
        QFETCH(double, zoom);
        QFETCH(QString, entrada);
        QFETCH(int, pagina);
        QFETCH(QString, posicao);
        QFETCH(int, paginaDepois);
        QFETCH(QString, posicaoDepois);
        QScrollArea *area = visArea(vis);
        // The keys reach the pages as soon as the window opens.
        QCOMPARE(vis->focusWidget(), area);
        QScrollBar *barra = area->verticalScrollBar();
        vis->definirZoom(zoom);
        vis->irParaPagina(pagina);
        barra->setValue(posicao == QLatin1String("fim") ? barra->maximum() : barra->minimum());
        if (entrada.startsWith(QLatin1String("roda"))) {
            // Turned over the page itself, as the user does: from the system, so it goes up to
            // the page area as a real turn does.
            QLabel *folha = vis->findChild<QLabel *>(QStringLiteral("paginaMostrada"));
            const QPointF ponto(folha->rect().center());
            QWheelEvent roda(ponto, folha->mapToGlobal(ponto), QPoint(),
                             QPoint(0, entrada.endsWith(QLatin1String("abaixo")) ? -120 : 120), Qt::NoButton,
                             Qt::NoModifier, Qt::NoScrollPhase, false);
            QSpontaneKeyEvent::setSpontaneous(&roda);
            qApp->notify(folha, &roda);
        } else {
            const Qt::Key tecla = entrada == QLatin1String("PageDown") ? Qt::Key_PageDown
                                  : entrada == QLatin1String("PageUp") ? Qt::Key_PageUp
                                  : entrada == QLatin1String("Home")   ? Qt::Key_Home
                                                                       : Qt::Key_End;
            QTest::keyClick(area, tecla);
        }
        QCOMPARE(vis->paginaAtual(), paginaDepois);
        QCOMPARE(indicador(), QStringLiteral("%1/3").arg(paginaDepois));
        const QString agora = barra->value() == barra->minimum() ? QStringLiteral("topo")
                              : barra->value() == barra->maximum() ? QStringLiteral("fim")
                                                                   : QStringLiteral("meio");
        QCOMPARE(agora, posicaoDepois);
    }

    void localizar()
    {
        QVERIFY(vis->localizar(QStringLiteral("item 20")));
        QCOMPARE(vis->paginaAtual(), 2);
        QCOMPARE(indicador(), QStringLiteral("2/3"));
        QVERIFY(vis->localizar(QStringLiteral("PREVIA")));
        QCOMPARE(vis->paginaAtual(), 1);
        // Searching again goes on to the next occurrence: the heading, once a page, on the next page.
        QVERIFY(vis->localizar(QStringLiteral("PREVIA")));
        QCOMPARE(vis->paginaAtual(), 2);
        QVERIFY(amb->mensagens().textos().isEmpty());
        QVERIFY(!vis->localizar(QStringLiteral("não existe")));
        QCOMPARE(vis->paginaAtual(), 2);
        QCOMPARE(amb->mensagens().textos().size(), 1);
        // The find tool opens the find bar.
        clicar(BarraFerramentas::Localizar);
        QVERIFY(vis->findChild<QToolBar *>(QStringLiteral("barraLocalizar"))->isVisibleTo(vis));
    }

    // Each Enter in the find box marks the next occurrence: the next one on the same page, then
    // the later page, then the first again; the box keeps the keyboard, and at twice the size
    // (the rows lie below the first screenful) each mark is scrolled into view. The mark stands
    // over the found word, whatever the text's alignment.
    void localizarMarcaOcorrencias_data()
    {
        QTest::addColumn<int>("alinhamento");
        QTest::newRow("esquerda") << int(Alinhamento::Esquerda);
        QTest::newRow("centro") << int(Alinhamento::Centro);
        QTest::newRow("direita") << int(Alinhamento::Direita);
    }
    void localizarMarcaOcorrencias()
    {
        QFETCH(int, alinhamento);
        marcarLinhasAlvo();
        rel->campo(QStringLiteral("nome"))->alinhamento = Alinhamento(alinhamento);
        reabrir();
        vis->definirZoom(2.0);
        QTest::mouseClick(botao(BarraFerramentas::Localizar), Qt::LeftButton);
        auto *caixa = vis->findChild<QLineEdit *>(QStringLiteral("textoLocalizar"));
        QCOMPARE(vis->focusWidget(), caixa);
        QTest::keyClicks(caixa, QStringLiteral("alvo"));
        const struct {
            int pagina;
            const char *linha;
        } passos[] = {{1, "ITEM 03 ALVO"}, {1, "ITEM 08 ALVO"}, {2, "ITEM 20 ALVO"}, {1, "ITEM 03 ALVO"}};
        for (const auto &passo : passos) {
            QTest::keyClick(vis->focusWidget(), Qt::Key_Return);
            QCOMPARE(vis->focusWidget(), caixa);
            QCOMPARE(vis->paginaAtual(), passo.pagina);
            const QString falta = visFaltaMarca(vis, passo.pagina, QString::fromLatin1(passo.linha));
            QVERIFY2(falta.isEmpty(), qPrintable(QStringLiteral("%1: %2").arg(QString::fromLatin1(passo.linha), falta)));
        }
        QVERIFY(amb->mensagens().textos().isEmpty());
    }

    // The mark follows the zoom and the several-pages view; what is copied or printed has none.
    void marcaSoNaVisualizacao()
    {
        marcarLinhasAlvo();
        reabrir();
        QTest::mouseClick(botao(BarraFerramentas::Localizar), Qt::LeftButton);
        auto *caixa = vis->findChild<QLineEdit *>(QStringLiteral("textoLocalizar"));
        QTest::keyClicks(caixa, QStringLiteral("ALVO"));
        QTest::keyClick(caixa, Qt::Key_Return);
        const QString linha = QStringLiteral("ITEM 03 ALVO");
        QString falta = visFaltaMarca(vis, 1, linha);
        QVERIFY2(falta.isEmpty(), qPrintable(falta));
        QTest::mouseClick(botao(BarraFerramentas::Ampliar), Qt::LeftButton);
        falta = visFaltaMarca(vis, 1, linha, false);
        QVERIFY2(falta.isEmpty(), qPrintable(QStringLiteral("Ampliar: ") + falta));
        QTest::mouseClick(botao(BarraFerramentas::VariasPaginas), Qt::LeftButton);
        QCOMPARE(vis->findChildren<QLabel *>(QStringLiteral("paginaMostrada")).size(), 3);
        falta = visFaltaMarca(vis, 1, linha, false);
        QVERIFY2(falta.isEmpty(), qPrintable(QStringLiteral("Várias páginas: ") + falta));
        QTest::mouseClick(botao(BarraFerramentas::UmaPagina), Qt::LeftButton);

        qsizetype marcados = -1;
        QGuiApplication::clipboard()->clear();
        QTest::mouseClick(botao(BarraFerramentas::Copiar), Qt::LeftButton);
        const QImage copiada = QGuiApplication::clipboard()->image();
        QVERIFY(!copiada.isNull());
        visMarca(copiada, marcados);
        QCOMPARE(marcados, qsizetype(0));

        const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
        if (pdftoppm.isEmpty())
            QFAIL("pdftoppm não encontrado: instale o pacote poppler-utils (scripts/setup.sh)");
        const QString pdf = QDir(pasta->path()).filePath(QStringLiteral("marca.pdf"));
        VisualizadorRelatorio::ganchos().haImpressora = [] { return true; };
        VisualizadorRelatorio::ganchos().dialogoImpressao = [&](QPrinter &p, QWidget *) {
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(pdf);
            return true;
        };
        QTest::mouseClick(botao(BarraFerramentas::Imprimir), Qt::LeftButton);
        const QString png = QDir(pasta->path()).filePath(QStringLiteral("marca"));
        QProcess ppm;
        ppm.start(pdftoppm, {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-f"),
                             QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-singlefile"),
                             pdf, png});
        QVERIFY(ppm.waitForFinished(60000));
        QCOMPARE(ppm.exitCode(), 0);
        const QImage impressa(png + QStringLiteral(".png"));
        QVERIFY(!impressa.isNull());
        visMarca(impressa, marcados);
        QCOMPARE(marcados, qsizetype(0));
        // The preview still shows it.
        falta = visFaltaMarca(vis, 1, linha, false);
        QVERIFY2(falta.isEmpty(), qPrintable(falta));
    }

    // After choosing a zoom in its box (stepped with the arrow keys, or picked in its list opened
    // with the mouse) or a page in the page box, Home and
    // End move the pages at once: the keyboard is back on the pages, not left in the toolbar.
    void teclasVoltamAsPaginas_data()
    {
        QTest::addColumn<QString>("uso");
        QTest::addColumn<int>("tecla");
        QTest::addColumn<int>("paginaDepois");
        QTest::newRow("zoom pelo teclado, End") << "zoom pelo teclado" << int(Qt::Key_End) << 3;
        QTest::newRow("zoom pela lista, End") << "zoom pela lista" << int(Qt::Key_End) << 3;
        QTest::newRow("caixa de página, Home") << "caixa de página" << int(Qt::Key_Home) << 1;
    }
    void teclasVoltamAsPaginas()
    {
        QFETCH(QString, uso);
        QFETCH(int, tecla);
        QFETCH(int, paginaDepois);
        QVERIFY(QTest::qWaitForWindowExposed(vis));
        // As wide as the whole toolbar asks (the test screen is narrower): both boxes on it.
        vis->resize(vis->tamanhoPreferido().width(), vis->height());
        auto *combo = vis->findChild<QComboBox *>(QStringLiteral("escolhaZoom"));
        auto *caixa = vis->findChild<QLineEdit *>(QStringLiteral("indicadorPagina"));
        QTRY_VERIFY(combo->isVisible() && caixa->isVisible());
        if (uso == QLatin1String("zoom pelo teclado")) {
            // Reached with Tab, stepped with the arrow key.
            combo->setFocus(Qt::TabFocusReason);
            QTest::keyClick(vis->focusWidget(), Qt::Key_Down);
            QCOMPARE(vis->zoom(), 1.25);
        } else if (uso == QLatin1String("zoom pela lista")) {
            // The box clicked open, the entry picked in its list.
            QTest::mouseClick(combo, Qt::LeftButton);
            QAbstractItemView *lista = combo->view();
            QTRY_VERIFY(lista->isVisible());
            for (int i = combo->currentIndex(); i < combo->findText(QStringLiteral("200%")); ++i)
                QTest::keyClick(lista, Qt::Key_Down);
            QTest::keyClick(lista, Qt::Key_Return);
            QTRY_VERIFY(!lista->isVisible());
            QCOMPARE(vis->zoom(), 2.0);
        } else {
            QTest::mouseClick(caixa, Qt::LeftButton);
            QTest::keyClick(vis->focusWidget(), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(vis->focusWidget(), QStringLiteral("2"));
            QTest::keyClick(vis->focusWidget(), Qt::Key_Return);
            QCOMPARE(vis->paginaAtual(), 2);
        }
        QTest::keyClick(vis->focusWidget(), Qt::Key(tecla));
        QCOMPARE(vis->paginaAtual(), paginaDepois);
        QCOMPARE(indicador(), QStringLiteral("%1/3").arg(paginaDepois));
    }

    void copiar()
    {
        QGuiApplication::clipboard()->clear();
        clicar(BarraFerramentas::Copiar);
        const QImage img = QGuiApplication::clipboard()->image();
        QVERIFY(!img.isNull());
        // An A4 page, upright.
        QVERIFY(qAbs(double(img.height()) / img.width() - 16838.0 / 11906.0) < 0.01);
    }

    // Without a printer the report's error event gets 5007 first; then the print dialog still
    // opens, on printing to a PDF file named after the print, and what it accepts is printed.
    void imprimirSemImpressora_data()
    {
        QTest::addColumn<bool>("cancelar");
        QTest::newRow("engine shows the error") << false;
        QTest::newRow("report cancels the display") << true;
    }
    void imprimirSemImpressora()
    {
        QFETCH(bool, cancelar);
        rel->cancelarErros = cancelar;
        const QString pdf = QDir(pasta->path()).filePath(QStringLiteral("impresso.pdf"));
        int errosAntesDoDialogo = -1;
        QString nomeTrabalho;
        QPrinter::OutputFormat formatoProposto = QPrinter::NativeFormat;
        QString arquivoProposto;
        VisualizadorRelatorio::ganchos().haImpressora = [] { return false; };
        VisualizadorRelatorio::ganchos().dialogoImpressao = [&](QPrinter &p, QWidget *) {
            errosAntesDoDialogo = rel->erros.size();
            nomeTrabalho = p.docName();
            formatoProposto = p.outputFormat();
            arquivoProposto = p.outputFileName();
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(pdf);
            return true;
        };
        clicar(BarraFerramentas::Imprimir);
        QCOMPARE(rel->cliques.last().id, 2);
        QCOMPARE(errosAntesDoDialogo, 1);
        QCOMPARE(rel->erros[0].numero, ErroSemImpressora);
        QCOMPARE(amb->mensagens().textos().size(), cancelar ? 0 : 1);
        QCOMPARE(nomeTrabalho, QStringLiteral("Documento de Teste"));
        QCOMPARE(formatoProposto, QPrinter::PdfFormat);
        // The file is named after the print (its caption), not after the job.
        QCOMPARE(QFileInfo(arquivoProposto).fileName(), QStringLiteral("Relatório de Teste.pdf"));
        QVERIFY(QFileInfo(arquivoProposto).isAbsolute());
        QVERIFY(QFileInfo(pdf).size() > 0);
    }

    // The proposed file goes to the documents folder, or, on a fresh account that has none yet
    // (the dialog refuses a file in a folder that is not there), to the home folder.
    void pastaProposta_data()
    {
        QTest::addColumn<bool>("comDocumentos");
        QTest::newRow("conta nova, sem a pasta de documentos") << false;
        QTest::newRow("com a pasta de documentos") << true;
    }
    void pastaProposta()
    {
        QFETCH(bool, comDocumentos);
        const QString documentos = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        QVERIFY(!QFileInfo::exists(documentos));
        if (comDocumentos)
            QVERIFY(QDir().mkpath(documentos));
        QString arquivoProposto;
        VisualizadorRelatorio::ganchos().haImpressora = [] { return false; };
        VisualizadorRelatorio::ganchos().dialogoImpressao = [&](QPrinter &p, QWidget *) {
            arquivoProposto = p.outputFileName();
            return false;
        };
        QTest::mouseClick(botao(BarraFerramentas::Imprimir), Qt::LeftButton);
        const QFileInfo proposto(arquivoProposto);
        QCOMPARE(QDir::cleanPath(proposto.absolutePath()), QDir::cleanPath(comDocumentos ? documentos : QDir::homePath()));
        QVERIFY(proposto.dir().exists());
    }

    // With a printer the dialog is left on it: no file is proposed, the report hears of no error.
    void imprimirComImpressora()
    {
        QString arquivoProposto = QStringLiteral("?");
        VisualizadorRelatorio::ganchos().haImpressora = [] { return true; };
        VisualizadorRelatorio::ganchos().dialogoImpressao = [&](QPrinter &p, QWidget *) {
            arquivoProposto = p.outputFileName();
            return false;
        };
        clicar(BarraFerramentas::Imprimir);
        QVERIFY(arquivoProposto.isEmpty());
        QVERIFY(rel->erros.isEmpty());
        QVERIFY(amb->mensagens().textos().isEmpty());
    }

    // Laying out the pages shows the records read so far; "Cancelar" stops it, and then no
    // preview of a part of the report opens (the report hears its preview closed).
    void montarComAndamento_data()
    {
        QTest::addColumn<int>("pararEm");   // records read; 0: never
        QTest::newRow("até o fim") << 0;
        QTest::newRow("parado no décimo registro") << 10;
    }
    void montarComAndamento()
    {
        QFETCH(int, pararEm);
        rel->fecharVisualizacao();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        VisualizadorRelatorio::ganchos().esperaAndamentoMs = 0;
        QSignalSpy fechada(rel.get(), &Relatorio::visualizacaoFechada);
        const auto texto = [](int n) { return QStringLiteral("Montando o relatório: %1 registros lidos").arg(n); };
        QStringList textos;
        {
            const auto olheiro = visOlharAndamento(textos, pararEm > 0 ? texto(pararEm) : QString());
            vis = rel->mostrar();
        }
        QVERIFY(!textos.isEmpty());
        QCOMPARE(textos.first(), texto(1));
        if (pararEm > 0) {
            QCOMPARE(textos.last(), texto(pararEm));
            QVERIFY(!vis);
            QVERIFY(!rel->visualizador());
            QCOMPARE(fechada.count(), 1);
        } else {
            QCOMPARE(textos.last(), texto(30));
            QVERIFY(vis && vis->isVisible());
            QCOMPARE(vis->totalPaginas(), 3);
            QCOMPARE(fechada.count(), 0);
        }
        for (QWidget *w : QApplication::topLevelWidgets())
            QVERIFY(!qobject_cast<QProgressDialog *>(w) || !w->isVisible());
        QVERIFY(amb->mensagens().textos().isEmpty());
    }

    // Printing shows the page it is on; "Cancelar" stops it before the next page, and no file
    // with a part of the report is left, nor any word of success or failure.
    void imprimirComAndamento_data()
    {
        QTest::addColumn<int>("pararNaPagina");   // 0: never
        QTest::newRow("até o fim") << 0;
        QTest::newRow("parado na segunda página") << 2;
    }
    void imprimirComAndamento()
    {
        QFETCH(int, pararNaPagina);
        const QString pdf = QDir(pasta->path()).filePath(QStringLiteral("andamento.pdf"));
        VisualizadorRelatorio::ganchos().esperaAndamentoMs = 0;
        VisualizadorRelatorio::ganchos().haImpressora = [] { return true; };
        VisualizadorRelatorio::ganchos().dialogoImpressao = [&](QPrinter &p, QWidget *) {
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(pdf);
            return true;
        };
        const auto texto = [](int n) { return QStringLiteral("Imprimindo a página %1 de 3").arg(n); };
        QStringList textos;
        {
            const auto olheiro = visOlharAndamento(textos, pararNaPagina > 0 ? texto(pararNaPagina) : QString());
            clicar(BarraFerramentas::Imprimir);
        }
        if (pararNaPagina > 0) {
            QCOMPARE(textos, (QStringList{texto(1), texto(2)}));
            QVERIFY(!QFileInfo::exists(pdf));
        } else {
            QCOMPARE(textos, (QStringList{texto(1), texto(2), texto(3)}));
            QFile arquivo(pdf);
            QVERIFY(arquivo.open(QIODevice::ReadOnly));
            const QString conteudo = QString::fromLatin1(arquivo.readAll());
            QVERIFY(conteudo.trimmed().endsWith(QLatin1String("%%EOF")));
            QCOMPARE(conteudo.count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?!s)"))), 3);
        }
        QVERIFY(amb->mensagens().textos().isEmpty());
        QVERIFY(vis && vis->isVisible());
    }

    // The report closes its preview from its click handler; the report object stays, and a
    // new showing opens a new window.
    void fechar()
    {
        QSignalSpy fechada(rel.get(), &Relatorio::visualizacaoFechada);
        clicar(23);
        QCOMPARE(fechada.count(), 1);
        QVERIFY(!rel->visualizador());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!vis);
        vis = rel->mostrar();
        QVERIFY(vis);
        QCOMPARE(vis->paginaAtual(), 1);
    }
};

PELK_TESTE(TstVisualizador)
#include "tst_visualizador.moc"
