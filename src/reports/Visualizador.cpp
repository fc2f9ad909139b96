#include "Visualizador.h"

#include "Medidas.h"
#include "Mensagens.h"
#include "Relatorio.h"
#include "Unidades.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QFile>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QWheelEvent>
#include <QToolBar>
#include <QWidgetAction>

namespace pelk::relatorios {

namespace {

// The caption a standard tool shows when the report leaves its caption empty.
QString visLegendaPadrao(Ferramenta::Acao a)
{
    using A = Ferramenta::Acao;
    switch (a) {
    case A::Sumario: return QStringLiteral("Sumário");
    case A::Imprimir: return QStringLiteral("Imprimir");
    case A::Copiar: return QStringLiteral("Copiar");
    case A::Localizar: return QStringLiteral("Localizar");
    case A::UmaPagina: return QStringLiteral("Uma página");
    case A::VariasPaginas: return QStringLiteral("Várias páginas");
    case A::Ampliar: return QStringLiteral("Ampliar");
    case A::Diminuir: return QStringLiteral("Diminuir");
    case A::Anterior: return QStringLiteral("Anterior");
    case A::Proxima: return QStringLiteral("Próxima");
    case A::Voltar: return QStringLiteral("Voltar");
    case A::Avancar: return QStringLiteral("Avançar");
    default: break;
    }
    return QString();
}

// Laying out a long report or printing its pages: after a moment, a window says how far it got,
// with the button that stops the work. Each step lets the window's events run, so the button
// is heard.
class VisAndamento {
public:
    VisAndamento(QWidget *dono, const QString &titulo, int esperaMs)
        : m_dono(dono), m_titulo(titulo), m_esperaMs(esperaMs)
    {
        m_relogio.start();
    }

    // False once the user asked to stop. `total` 0: the amount of work is not known.
    bool operator()(const QString &texto, int feito, int total)
    {
        if (!m_dialogo && m_relogio.elapsed() >= m_esperaMs) {
            m_dialogo = std::make_unique<QProgressDialog>(m_dono);
            m_dialogo->setObjectName(QStringLiteral("andamentoRelatorio"));
            m_dialogo->setWindowTitle(m_titulo);
            m_dialogo->setCancelButtonText(QStringLiteral("Cancelar"));
            m_dialogo->setWindowModality(Qt::ApplicationModal);
            m_dialogo->setAutoClose(false);
            m_dialogo->setAutoReset(false);
            m_dialogo->setMinimumDuration(0);
            m_dialogo->setMinimumWidth(m_dialogo->fontMetrics().averageCharWidth() * 50);
        }
        if (!m_dialogo)
            return true;
        m_dialogo->setLabelText(texto);
        m_dialogo->setMaximum(total);
        m_dialogo->setValue(total > 0 ? feito : 0);
        m_dialogo->show();
        QCoreApplication::processEvents();
        return !m_dialogo->wasCanceled();
    }

private:
    QWidget *m_dono;
    QString m_titulo;
    int m_esperaMs;
    QElapsedTimer m_relogio;
    std::unique_ptr<QProgressDialog> m_dialogo;
};

// Pages side by side when several are shown.
constexpr int VisColunas = 2;
constexpr int VisPaginasVarias = 4;

// The found text marked as with a highlighter: the paper under it turns yellow, the ink stays.
void visMarcar(QImage &pagina, const QVector<QRectF> &areas)
{
    if (areas.isEmpty())
        return;
    QPainter p(&pagina);
    p.setCompositionMode(QPainter::CompositionMode_Multiply);
    for (const QRectF &a : areas)
        p.fillRect(a, QColor(255, 214, 0));
}

}  // namespace

VisualizadorRelatorio::Ganchos &VisualizadorRelatorio::ganchos()
{
    static Ganchos g{
        [] { return !QPrinterInfo::availablePrinterNames().isEmpty(); },
        [](QPrinter &impressora, QWidget *pai) {
            QPrintDialog dialogo(&impressora, pai);
            return dialogo.exec() == QDialog::Accepted;
        }};
    return g;
}

const QVector<double> &VisualizadorRelatorio::niveisZoom()
{
    static const QVector<double> n{0.25, 0.5, 0.75, 1.0, 1.25, 1.5, 2.0, 3.0};
    return n;
}

VisualizadorRelatorio::VisualizadorRelatorio(Relatorio &relatorio, QWidget *pai)
    : QMainWindow(pai), m_relatorio(&relatorio)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("VisualizadorRelatorio"));
    setWindowTitle(relatorio.legenda);

    m_barra = new QToolBar(QStringLiteral("Ferramentas"), this);
    m_barra->setObjectName(QStringLiteral("barraFerramentas"));
    m_barra->setMovable(false);
    m_barra->setToolButtonStyle(Qt::ToolButtonTextOnly);
    addToolBar(Qt::TopToolBarArea, m_barra);

    m_barraLocalizar = new QToolBar(QStringLiteral("Localizar"), this);
    m_barraLocalizar->setObjectName(QStringLiteral("barraLocalizar"));
    m_barraLocalizar->setMovable(false);
    m_barraLocalizar->addWidget(new QLabel(QStringLiteral("Localizar: "), m_barraLocalizar));
    m_textoLocalizar = new QLineEdit(m_barraLocalizar);
    m_textoLocalizar->setObjectName(QStringLiteral("textoLocalizar"));
    m_textoLocalizar->setMinimumWidth(larguraCaracteres(m_textoLocalizar, 24));
    m_barraLocalizar->addWidget(m_textoLocalizar);
    connect(m_textoLocalizar, &QLineEdit::returnPressed, this,
            [this] { localizar(m_textoLocalizar->text()); });
    addToolBarBreak();
    addToolBar(Qt::TopToolBarArea, m_barraLocalizar);
    m_barraLocalizar->hide();

    m_area = new QScrollArea(this);
    m_area->setObjectName(QStringLiteral("areaPaginas"));
    m_area->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_area->setBackgroundRole(QPalette::Dark);
    m_folha = new QWidget(m_area);
    m_grade = new QGridLayout(m_folha);
    m_grade->setSpacing(fontMetrics().height() / 2);
    m_area->setWidget(m_folha);
    m_area->setWidgetResizable(false);
    setCentralWidget(m_area);
    // The wheel and the paging keys go on to the next page at a page's end, as a reader expects.
    m_area->installEventFilter(this);
    m_area->viewport()->installEventFilter(this);

    m_sumario = new QDockWidget(QStringLiteral("Sumário"), this);
    m_sumario->setObjectName(QStringLiteral("sumario"));
    m_listaSumario = new QListWidget(m_sumario);
    m_listaSumario->setObjectName(QStringLiteral("listaSumario"));
    m_sumario->setWidget(m_listaSumario);
    addDockWidget(Qt::LeftDockWidgetArea, m_sumario);
    m_sumario->hide();
    connect(m_listaSumario, &QListWidget::currentRowChanged, this, [this](int linha) {
        if (linha >= 0)
            navegar(linha, true);
    });

    cursorEspera();
    {
        VisAndamento andamento(pai, relatorio.legenda, ganchos().esperaAndamentoMs);
        relatorio.definirProgresso([&andamento](int linhas) {
            return andamento(QStringLiteral("Montando o relatório: %1 registros lidos").arg(linhas), linhas, 0);
        });
        m_doc = relatorio.executar();
        relatorio.definirProgresso({});
    }
    cursorPadrao();
    for (int i = 0; i < m_doc.totalPaginas(); ++i)
        m_listaSumario->addItem(QStringLiteral("Página %1").arg(i + 1));

    montarBarra();
    connect(&relatorio.barraFerramentas(), &BarraFerramentas::alterada, this, [this] {
        if (m_relatorio && m_relatorio->barraFerramentas().quantidade() != m_acoes.size())
            montarBarra();
        else
            atualizarBarra();
    });

    navegar(0, true);
    m_area->setFocus();

    // Never beyond the screen (1366x768 included).
    // As tall as the screen allows, so most of a page shows at once.
    QSize tamanho = tamanhoPreferido();
    if (const QScreen *tela = screen()) {
        const QRect area = tela->availableGeometry();
        tamanho.setHeight(qMax(tamanho.height(), int(area.height() * 0.9)));
        tamanho = tamanho.boundedTo(area.size() * 0.95);
        resize(tamanho);
        move(area.center() - rect().center());
    } else {
        resize(tamanho);
    }
}

QSize VisualizadorRelatorio::tamanhoPreferido() const
{
    // Wide enough for the whole toolbar and a page at 100 %, tall enough for a good part of it;
    // both measured in the window's own font and resolution.
    const QFontMetrics fm = fontMetrics();
    const int pagina = qRound(twipsParaDispositivo(m_doc.tamanhoTwips.width(), logicalDpiX()));
    const int largura = qMax(m_barra->sizeHint().width(), pagina + 2 * fm.height()) + 2 * fm.averageCharWidth();
    return QSize(largura, fm.height() * 40);
}

VisualizadorRelatorio::~VisualizadorRelatorio()
{
    if (m_relatorio)
        m_relatorio->visualizadorDestruido();
}

void VisualizadorRelatorio::closeEvent(QCloseEvent *evento)
{
    evento->accept();
    if (Relatorio *r = m_relatorio) {
        m_relatorio = nullptr;
        r->visualizadorDestruido();
    }
}

bool VisualizadorRelatorio::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == m_area->viewport() && evento->type() == QEvent::Wheel)
        return rolarRoda(*static_cast<QWheelEvent *>(evento));
    if (objeto == m_area && evento->type() == QEvent::KeyPress)
        return rolarTecla(*static_cast<QKeyEvent *>(evento));
    return QMainWindow::eventFilter(objeto, evento);
}

bool VisualizadorRelatorio::virarPagina(int sentido)
{
    const int passo = m_varias ? VisPaginasVarias : 1;
    if (sentido > 0 ? m_pagina + passo >= m_doc.totalPaginas() : m_pagina == 0)
        return false;
    navegar(qMax(0, m_pagina + sentido * passo), true);
    QScrollBar *barra = m_area->verticalScrollBar();
    barra->setValue(sentido > 0 ? barra->minimum() : barra->maximum());
    return true;
}

bool VisualizadorRelatorio::rolarRoda(const QWheelEvent &evento)
{
    const int giro = evento.angleDelta().y();
    if (giro == 0 || evento.modifiers() != Qt::NoModifier)
        return false;
    const QScrollBar *barra = m_area->verticalScrollBar();
    const bool naBorda = giro < 0 ? barra->value() >= barra->maximum() : barra->value() <= barra->minimum();
    if (!naBorda) {
        m_rodaNaBorda = 0;
        return false;   // the scroll area scrolls the page
    }
    // A touchpad turns in small steps: the page turns after one notch's worth, not on each.
    m_rodaNaBorda += giro;
    if (qAbs(m_rodaNaBorda) >= QWheelEvent::DefaultDeltasPerStep) {
        m_rodaNaBorda = 0;
        virarPagina(giro < 0 ? +1 : -1);
    }
    return true;
}

bool VisualizadorRelatorio::rolarTecla(const QKeyEvent &evento)
{
    if (evento.modifiers() & ~(Qt::KeypadModifier | Qt::ControlModifier))
        return false;
    QScrollBar *barra = m_area->verticalScrollBar();
    switch (evento.key()) {
    case Qt::Key_PageDown:
        // Within the page the scroll area pages down; at its end the next page comes.
        return barra->value() >= barra->maximum() && virarPagina(+1);
    case Qt::Key_PageUp:
        return barra->value() <= barra->minimum() && virarPagina(-1);
    case Qt::Key_Home:
        navegar(0, true);
        barra->setValue(barra->minimum());
        return true;
    case Qt::Key_End:
        navegar(m_doc.totalPaginas() - 1, true);
        barra->setValue(barra->maximum());
        return true;
    default:
        break;
    }
    return false;
}

void VisualizadorRelatorio::montarBarra()
{
    // The old entries may be the one being clicked: they go when control returns to the loop.
    for (QAction *a : std::as_const(m_acoes)) {
        m_barra->removeAction(a);
        a->deleteLater();
    }
    m_acoes.clear();
    m_escolhaZoom = nullptr;
    m_indicador = nullptr;
    if (!m_relatorio)
        return;
    const BarraFerramentas &barra = m_relatorio->barraFerramentas();
    for (int id = 0; id < barra.quantidade(); ++id) {
        const Ferramenta *f = barra.ferramenta(id);
        QAction *a = nullptr;
        if (!f->separador() && f->acao() == Ferramenta::Acao::EscolhaZoom) {
            auto *wa = new QWidgetAction(this);
            auto *combo = new QComboBox(this);
            combo->setObjectName(QStringLiteral("escolhaZoom"));
            for (double z : niveisZoom())
                combo->addItem(QStringLiteral("%1%").arg(qRound(z * 100)), z);
            connect(combo, &QComboBox::activated, this, [this, id] { clicar(id); });
            wa->setDefaultWidget(combo);
            m_escolhaZoom = combo;
            a = wa;
        } else if (!f->separador() && f->acao() == Ferramenta::Acao::IndicadorPagina) {
            auto *wa = new QWidgetAction(this);
            auto *caixa = new QLineEdit(this);
            caixa->setObjectName(QStringLiteral("indicadorPagina"));
            caixa->setAlignment(Qt::AlignCenter);
            caixa->setFixedWidth(larguraParaTexto(caixa, QStringLiteral("9999/9999")));
            connect(caixa, &QLineEdit::returnPressed, this, [this, id] { clicar(id); });
            wa->setDefaultWidget(caixa);
            m_indicador = caixa;
            a = wa;
        } else {
            a = new QAction(this);
            a->setSeparator(f->separador());
            connect(a, &QAction::triggered, this, [this, id] { clicar(id); });
        }
        a->setObjectName(QStringLiteral("ferramenta%1").arg(id));
        m_barra->addAction(a);
        m_acoes.append(a);
    }
    atualizarBarra();
    atualizarIndicador();
    if (m_escolhaZoom)
        m_escolhaZoom->setCurrentIndex(niveisZoom().indexOf(m_zoom));
}

void VisualizadorRelatorio::atualizarBarra()
{
    if (!m_relatorio)
        return;
    const BarraFerramentas &barra = m_relatorio->barraFerramentas();
    for (int id = 0; id < m_acoes.size() && id < barra.quantidade(); ++id) {
        const Ferramenta *f = barra.ferramenta(id);
        QAction *a = m_acoes[id];
        const QString legenda = f->legenda().isEmpty() ? visLegendaPadrao(f->acao()) : f->legenda();
        a->setSeparator(f->separador());
        a->setText(legenda);
        a->setToolTip(f->dica().isEmpty() ? legenda : f->dica());
        if (auto *wa = qobject_cast<QWidgetAction *>(a))
            wa->defaultWidget()->setToolTip(f->dica());
        a->setVisible(f->visivel());
    }
}

QAction *VisualizadorRelatorio::acaoFerramenta(int id) const
{
    return id >= 0 && id < m_acoes.size() ? m_acoes[id] : nullptr;
}

void VisualizadorRelatorio::clicar(int id)
{
    if (!m_relatorio)
        return;
    Ferramenta *f = m_relatorio->barraFerramentas().ferramenta(id);
    if (!f)
        return;
    const Ferramenta::Acao acao = f->separador() ? Ferramenta::Acao::Nenhuma : f->acao();
    // The report hears of the click first; it may close the preview there.
    QPointer<VisualizadorRelatorio> eu(this);
    m_relatorio->dispararCliqueFerramenta(*f);
    if (!eu || !m_relatorio)
        return;
    executarAcao(acao, id);
}

void VisualizadorRelatorio::executarAcao(Ferramenta::Acao acao, int id)
{
    using A = Ferramenta::Acao;
    switch (acao) {
    case A::Nenhuma:
        break;
    case A::Sumario:
        m_sumario->setVisible(!m_sumario->isVisible());
        break;
    case A::Imprimir:
        imprimir();
        break;
    case A::Copiar:
        copiar();
        break;
    case A::Localizar:
        m_barraLocalizar->show();
        m_textoLocalizar->setFocus();
        m_textoLocalizar->selectAll();
        break;
    case A::UmaPagina:
        definirVariasPaginas(false);
        break;
    case A::VariasPaginas:
        definirVariasPaginas(true);
        break;
    case A::Ampliar:
        mudarZoom(+1);
        break;
    case A::Diminuir:
        mudarZoom(-1);
        break;
    case A::EscolhaZoom:
        if (m_escolhaZoom)
            definirZoom(m_escolhaZoom->currentData().toDouble());
        // The zoom is chosen: Home, End and the paging keys move the pages again, not the box.
        m_area->setFocus();
        break;
    case A::Anterior:
        navegar(m_pagina - 1, true);
        break;
    case A::Proxima:
        navegar(m_pagina + 1, true);
        break;
    case A::IndicadorPagina:
        if (m_indicador) {
            bool ok = false;
            const int n = m_indicador->text().section(QLatin1Char('/'), 0, 0).trimmed().toInt(&ok);
            if (ok)
                irParaPagina(n);
            else
                atualizarIndicador();
        }
        m_area->setFocus();
        break;
    case A::Voltar:
        if (m_posHistorico > 0)
            navegar(m_historico[--m_posHistorico], false);
        break;
    case A::Avancar:
        if (m_posHistorico + 1 < m_historico.size())
            navegar(m_historico[++m_posHistorico], false);
        break;
    }
    Q_UNUSED(id);
}

void VisualizadorRelatorio::navegar(int indice, bool registrar)
{
    if (m_doc.totalPaginas() == 0)
        return;
    indice = qBound(0, indice, m_doc.totalPaginas() - 1);
    const bool outra = indice != m_pagina;
    const bool mudou = outra || m_historico.isEmpty();
    m_pagina = indice;
    if (registrar && mudou) {
        m_historico.resize(m_posHistorico + 1);
        m_historico.append(indice);
        m_posHistorico = m_historico.size() - 1;
    }
    {
        const QSignalBlocker bloqueio(m_listaSumario);
        m_listaSumario->setCurrentRow(indice);
    }
    atualizarIndicador();
    mostrarPaginas();
    // Another page is read from its top.
    if (outra)
        m_area->verticalScrollBar()->setValue(m_area->verticalScrollBar()->minimum());
}

void VisualizadorRelatorio::irParaPagina(int numero)
{
    navegar(numero - 1, true);
}

void VisualizadorRelatorio::atualizarIndicador()
{
    if (m_indicador)
        m_indicador->setText(QStringLiteral("%1/%2").arg(paginaAtual()).arg(totalPaginas()));
}

void VisualizadorRelatorio::mudarZoom(int passo)
{
    const QVector<double> &n = niveisZoom();
    int i = 0;
    while (i < n.size() - 1 && n[i] < m_zoom - 1e-9)
        ++i;
    definirZoom(n[qBound(0, i + passo, int(n.size()) - 1)]);
}

void VisualizadorRelatorio::definirZoom(double zoom)
{
    if (zoom <= 0)
        return;
    m_zoom = zoom;
    if (m_escolhaZoom) {
        const QSignalBlocker bloqueio(m_escolhaZoom);
        m_escolhaZoom->setCurrentIndex(niveisZoom().indexOf(zoom));
    }
    mostrarPaginas();
}

void VisualizadorRelatorio::definirVariasPaginas(bool varias)
{
    m_varias = varias;
    mostrarPaginas();
}

void VisualizadorRelatorio::mostrarPaginas()
{
    while (QLayoutItem *item = m_grade->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const double dpi = logicalDpiX() * m_zoom;
    const int quantas = m_varias ? VisPaginasVarias : 1;
    for (int k = 0; k < quantas && m_pagina + k < m_doc.totalPaginas(); ++k) {
        auto *rotulo = new QLabel(m_folha);
        rotulo->setObjectName(QStringLiteral("paginaMostrada"));
        QImage imagem = m_doc.imagemPagina(m_pagina + k, dpi);
        if (m_marca.pagina == m_pagina + k)
            visMarcar(imagem, m_doc.areasOcorrencia(m_marca, dpi));
        rotulo->setPixmap(QPixmap::fromImage(imagem));
        m_grade->addWidget(rotulo, k / VisColunas, k % VisColunas);
        // A child made while the window is on screen stays hidden until the event loop shows it,
        // and the layout leaves hidden children out: the sheet would be sized without its pages.
        rotulo->show();
    }
    // The scroll area does not resize its widget by itself: the sheet takes the size of the
    // pages now, so the scroll bars cover them at once.
    m_folha->adjustSize();
}

void VisualizadorRelatorio::rolarAteMarca()
{
    QLayoutItem *item = m_marca.valida() ? m_grade->itemAt(m_marca.pagina - m_pagina) : nullptr;
    if (!item || !item->widget())
        return;
    QRectF area;
    for (const QRectF &a : m_doc.areasOcorrencia(m_marca, logicalDpiX() * m_zoom))
        area |= a;
    // The pages are placed on the sheet now, not when the loop next runs: the scroll goes to
    // where the mark is.
    m_grade->activate();
    const QRect r = area.toAlignedRect().translated(item->widget()->pos());
    const int folga = fontMetrics().height() * 2;
    m_area->ensureVisible(r.center().x(), r.center().y(), r.width() / 2 + folga, r.height() / 2 + folga);
}

bool VisualizadorRelatorio::localizar(const QString &texto)
{
    if (texto.isEmpty())
        return false;
    // The same text again goes on after the occurrence marked last while its page is shown, or
    // from the top of the page shown when the reader went elsewhere; another text starts at the
    // report's start. Past the last occurrence the search starts over from the first page.
    int pagina = 0, item = 0, caractere = 0;
    if (texto.compare(m_ultimaBusca, Qt::CaseInsensitive) == 0) {
        const int mostradas = m_grade->count();
        if (m_marca.valida() && m_marca.pagina >= m_pagina && m_marca.pagina < m_pagina + mostradas) {
            pagina = m_marca.pagina;
            item = m_marca.item;
            caractere = m_marca.inicio + m_marca.comprimento;
        } else {
            pagina = m_pagina;
        }
    }
    m_ultimaBusca = texto;
    Ocorrencia achada = m_doc.localizarOcorrencia(texto, pagina, item, caractere);
    if (!achada.valida() && (pagina > 0 || item > 0 || caractere > 0))
        achada = m_doc.localizarOcorrencia(texto);
    if (!achada.valida()) {
        if (m_marca.valida()) {
            m_marca = {};
            mostrarPaginas();
        }
        MsgBox(QStringLiteral("O texto \"%1\" não foi encontrado no relatório.").arg(texto), Botoes::Ok,
               Icone::Informacao);
        return false;
    }
    m_marca = achada;
    navegar(achada.pagina, true);
    rolarAteMarca();
    return true;
}

void VisualizadorRelatorio::copiar()
{
    if (m_doc.totalPaginas() == 0)
        return;
    QGuiApplication::clipboard()->setImage(m_doc.imagemPagina(m_pagina, logicalDpiX()));
}

void VisualizadorRelatorio::imprimir()
{
    QPointer<VisualizadorRelatorio> eu(this);
    const bool semImpressora = !ganchos().haImpressora();
    if (semImpressora && m_relatorio)
        m_relatorio->dispararErro(ErroSemImpressora, QStringLiteral("Não há impressora definida."));
    if (!eu)
        return;
    QPrinter impressora(QPrinter::HighResolution);
    impressora.setDocName(m_doc.nomeDocumento.isEmpty() ? windowTitle() : m_doc.nomeDocumento);
    impressora.setFullPage(true);
    impressora.setPageOrientation(m_doc.paisagem ? QPageLayout::Landscape : QPageLayout::Portrait);
    if (semImpressora) {
        // Without a printer the dialog opens on what it can still do: a PDF file named after the
        // print, in the user's documents folder. A fresh account has no such folder yet, and the
        // dialog refuses a file in a folder that is not there: then the home folder.
        QString nome = m_relatorio ? m_relatorio->nomeArquivoProposto() : QString();
        if (nome.isEmpty())
            nome = impressora.docName();
        nome.replace(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|]")), QStringLiteral("-"));
        QString pasta = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (pasta.isEmpty() || !QDir(pasta).exists())
            pasta = QDir::homePath();
        impressora.setOutputFormat(QPrinter::PdfFormat);
        impressora.setOutputFileName(QDir(pasta).filePath(nome + QStringLiteral(".pdf")));
    }
    if (!ganchos().dialogoImpressao(impressora, this))
        return;
    bool interrompida = false;
    bool impresso = false;
    {
        VisAndamento andamento(this, windowTitle(), ganchos().esperaAndamentoMs);
        impresso = m_doc.imprimirEm(impressora, [&](int feitas, int total) {
            const int pagina = qMin(feitas + 1, total);
            interrompida = !andamento(QStringLiteral("Imprimindo a página %1 de %2").arg(pagina).arg(total), feitas,
                                      total);
            return !interrompida;
        });
    }
    if (interrompida) {
        // Stopped by the user: no file with a part of the report is left as if it were the report.
        if (!impressora.outputFileName().isEmpty())
            QFile::remove(impressora.outputFileName());
        return;
    }
    if (!impresso)
        MsgBox(QStringLiteral("Não foi possível imprimir o relatório."), Botoes::Ok, Icone::Critico);
}

}  // namespace pelk::relatorios
