#include "MDIPELK.h"
#include "ClienteTransmissao.h"
#include "Config.h"
#include "Contexto.h"
#include "DEC0002.h"
#include "Dec0001.h"
#include "Erro.h"
#include "Medidas.h"
#include "Mensagens.h"
#include "ModPelk.h"
#include "NomesServicos.h"
#include "Servicos.h"
#include "Shell.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QScopedValueRollback>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLayout>
#include <QResizeEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace pelk;
namespace entradas = pelk::shell::entradas;

namespace {

// A menu entry that opens no other subsystem's window.
constexpr int SemServico = -1;

MDIPELK *g_instancia = nullptr;

const QString TituloProjeto = QStringLiteral("PELK - Declaração de Ulmaranda");

// Where the window's place and size are kept between runs (the program's settings file).
const QString ChaveGeometria = QStringLiteral("Janela/Geometria");
const QString ChaveEstado = QStringLiteral("Janela/Estado");

// A child window whose right or bottom edge lies this close to the area's edge counts as
// reaching it (tiling divides the area's height with a remainder).
constexpr int FolgaBorda = 2;

// Run-time error "file not found", raised when an outside program cannot be started.
[[noreturn]] void arquivoNaoEncontrado(const QString &programa)
{
    PELK_RAISE(53u, QStringLiteral("MDIPELK"), QStringLiteral("Arquivo não encontrado: ") + programa);
}

// Starts a program on its own, never through a shell; the program is not waited for.
void iniciarPrograma(const QString &programa, const QString &pasta = QString())
{
    const QFileInfo info(programa);
    if (programa.isEmpty() || !info.isFile() || !info.isExecutable())
        arquivoNaoEncontrado(programa.isEmpty() ? QStringLiteral("calculadora") : programa);
    if (!QProcess::startDetached(info.absoluteFilePath(), {}, pasta.isEmpty() ? info.absolutePath() : pasta))
        arquivoNaoEncontrado(programa);
}

}  // namespace

// ---- outside programs and settings ---------------------------------------------------------

namespace pelk::shell {

QString localizarCalculadora()
{
    const QString escolhida = configuracao(chaves::Calculadora).toString().trimmed();
    if (!escolhida.isEmpty()) {
        if (QFileInfo(escolhida).isAbsolute())
            return escolhida;
        const QString achada = QStandardPaths::findExecutable(escolhida);
        return achada.isEmpty() ? escolhida : achada;
    }
    static const char *const calculadoras[] = {"gnome-calculator", "kcalc", "galculator",
                                               "mate-calc", "xcalc", "qalculate-gtk"};
    for (const char *nome : calculadoras) {
        const QString achada = QStandardPaths::findExecutable(QString::fromLatin1(nome));
        if (!achada.isEmpty())
            return achada;
    }
    return QString();
}

void registrar()
{
    const auto naJanela = [](auto acao) {
        return [acao](QWidget *) {
            if (MDIPELK *j = MDIPELK::instancia())
                acao(j);
        };
    };
    servicos::registrar(entradas::SelecaoContribuintes, naJanela([](MDIPELK *j) { j->mostrarSelecao(); }));
    servicos::registrar(entradas::Cascata, naJanela([](MDIPELK *j) { j->Arrange(0); }));
    servicos::registrar(entradas::LadoALado, naJanela([](MDIPELK *j) { j->Arrange(1); }));
    servicos::registrar(entradas::DesligarToolbar,
                        naJanela([](MDIPELK *j) { j->habilitarBarraFerramentas(false); }));
    servicos::registrar(entradas::LigarToolbar, naJanela([](MDIPELK *j) { j->habilitarBarraFerramentas(true); }));
    servicos::registrar(entradas::LigarAbrir, naJanela([](MDIPELK *j) { j->botao(2)->setEnabled(true); }));
    servicos::registrar(entradas::OcultarCabecalho, naJanela([](MDIPELK *j) {
        j->mostrarCabecalho(false);
    }));
    servicos::registrar(entradas::MostrarCabecalho, naJanela([](MDIPELK *j) {
        j->mostrarCabecalho(true);
    }));
}

}  // namespace pelk::shell

// ---- the window ----------------------------------------------------------------------------

MDIPELK::MDIPELK(QWidget *parent) : QMainWindow(parent)
{
    g_instancia = this;
    definirJanelaPrincipal(this);
    setObjectName(QStringLiteral("MDIPELK"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(TituloProjeto);

    montarFiguras();
    setWindowIcon(figura(QStringLiteral("logo1")));

    auto *centro = new QWidget(this);
    auto *pilha = new QVBoxLayout(centro);
    pilha->setContentsMargins(0, 0, 0, 0);
    pilha->setSpacing(0);
    montarCabecalho();
    pilha->addWidget(Picture1);
    m_area = new QMdiArea(centro);
    m_area->setObjectName(QStringLiteral("AreaMDI"));
    m_area->setBackground(QColor(0, 0, 64));
    m_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    pilha->addWidget(m_area, 1);
    setCentralWidget(centro);
    connect(m_area, &QMdiArea::subWindowActivated, this, &MDIPELK::subjanelaAtivada);

    montarToolbar();
    montarStatus();

    connect(&Contexto::atual(), &Contexto::alterado, this, &MDIPELK::espelharContexto);
    espelharContexto();
    TxtContribuinte_Change();

    restaurarGeometria();
    qApp->installEventFilter(this);
}

MDIPELK::~MDIPELK()
{
    qApp->removeEventFilter(this);
    if (g_instancia == this)
        g_instancia = nullptr;
    if (janelaPrincipal() == this)
        definirJanelaPrincipal(nullptr);
}

MDIPELK *MDIPELK::instancia() { return g_instancia; }

QAction *MDIPELK::botao(int indice) const
{
    return (indice >= 1 && indice <= 10) ? m_botoes[indice] : nullptr;
}

QIcon MDIPELK::figura(const QString &chave) const
{
    return imlFiguras->property("ListImages").toMap().value(chave).value<QIcon>();
}

DEC0002 *MDIPELK::selecao() const
{
    return m_selecao ? qobject_cast<DEC0002 *>(m_selecao->widget()) : nullptr;
}

void MDIPELK::mostrarCabecalho(bool mostrar)
{
    Picture1->setVisible(mostrar);
}

void MDIPELK::restaurarGeometria()
{
    // The user's last place and size; the first run fills the screen, over a normal size that
    // leaves some of the desktop around the window when it is restored.
    const QByteArray geometria = configuracao(ChaveGeometria).toByteArray();
    if (geometria.isEmpty() || !restoreGeometry(geometria)) {
        if (const QScreen *tela = QGuiApplication::primaryScreen()) {
            const QRect livre = tela->availableGeometry();
            QRect r(QPoint(), livre.size() * 0.8);
            r.moveCenter(livre.center());
            setGeometry(r);
        }
        setWindowState(windowState() | Qt::WindowMaximized);
    }
    restoreState(configuracao(ChaveEstado).toByteArray());
}

void MDIPELK::guardarGeometria()
{
    gravarConfiguracao(ChaveGeometria, saveGeometry());
    gravarConfiguracao(ChaveEstado, saveState());
}

void MDIPELK::montarFiguras()
{
    imlFiguras = new QObject(this);
    imlFiguras->setObjectName(QStringLiteral("imlFiguras"));
    const auto padrao = [this](QStyle::StandardPixmap p) { return style()->standardIcon(p); };
    const struct {
        const char *chave;
        const char *tema;
        QStyle::StandardPixmap reserva;
    } figuras[] = {
        {"seta2", "go-next", QStyle::SP_ArrowForward},
        {"seta1", "go-previous", QStyle::SP_ArrowBack},
        {"pc1", "computer", QStyle::SP_ComputerIcon},
        {"calend1", "x-office-calendar", QStyle::SP_FileDialogInfoView},
        {"lupa1", "edit-find", QStyle::SP_FileDialogContentsView},
        {"folder1", "folder", QStyle::SP_DirIcon},
        {"check1", "dialog-ok", QStyle::SP_DialogApplyButton},
        {"cancel1", "dialog-cancel", QStyle::SP_DialogCancelButton},
        {"folha1", "text-x-generic", QStyle::SP_FileIcon},
        {"parametro1", "preferences-system", QStyle::SP_FileDialogDetailedView},
        {"logo1", "accessories-text-editor", QStyle::SP_DesktopIcon},
        {"disco1", "media-floppy", QStyle::SP_DriveFDIcon},
        {"cd1", "media-optical", QStyle::SP_DriveCDIcon},
        {"winchester1", "drive-harddisk", QStyle::SP_DriveHDIcon},
        {"mao1", "input-mouse", QStyle::SP_DialogYesButton},
        {"relatorio1", "x-office-document", QStyle::SP_FileDialogListView},
        {"relatorio2", "x-office-spreadsheet", QStyle::SP_FileDialogDetailedView},
        {"copias1", "edit-copy", QStyle::SP_DialogSaveButton},
        {"monitor1", "video-display", QStyle::SP_ComputerIcon},
        {"impressora1", "printer", QStyle::SP_FileDialogListView},
        {"sair1", "application-exit", QStyle::SP_DialogCloseButton},
        {"folha2", "text-x-generic-template", QStyle::SP_FileLinkIcon},
        {"sol", "weather-clear", QStyle::SP_MessageBoxInformation},
        {"lt", "document-new", QStyle::SP_FileDialogNewFolder},
    };
    QVariantMap mapa;
    for (const auto &f : figuras)
        mapa.insert(QString::fromLatin1(f.chave),
                    QVariant::fromValue(QIcon::fromTheme(QString::fromLatin1(f.tema), padrao(f.reserva))));
    imlFiguras->setProperty("ListImages", mapa);
}

void MDIPELK::montarToolbar()
{
    Toolbar1 = new QToolBar(this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setMovable(false);
    Toolbar1->setFloatable(false);
    Toolbar1->setIconSize(QSize(16, 16));
    Toolbar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    Toolbar1->toggleViewAction()->setVisible(false);
    setContextMenuPolicy(Qt::NoContextMenu);
    addToolBar(Qt::TopToolBarArea, Toolbar1);

    const auto icone = [this](QStyle::StandardPixmap p, const char *tema = nullptr) {
        const QIcon reserva = style()->standardIcon(p);
        return tema ? QIcon::fromTheme(QString::fromLatin1(tema), reserva) : reserva;
    };
    struct Botao {
        int indice;
        const char *legenda;
        QIcon icone;
    };
    const Botao botoes[] = {
        {1, "Tabelas", icone(QStyle::SP_FileDialogListView)},
        {2, "Abrir", icone(QStyle::SP_DirOpenIcon, "document-open")},
        {4, "CFOP", icone(QStyle::SP_FileDialogDetailedView)},
        {5, "Importar", icone(QStyle::SP_DialogOpenButton, "document-import")},
        {6, "Calculadora", icone(QStyle::SP_ComputerIcon, "accessories-calculator")},
        {7, "Transmitir", icone(QStyle::SP_DriveNetIcon, "network-transmit")},
        {8, "Emitir Dare", icone(QStyle::SP_FileIcon)},
        {9, "Utilitários", icone(QStyle::SP_DriveHDIcon, "drive-harddisk")},
        {10, "Encerrar", icone(QStyle::SP_DialogCloseButton, "application-exit")},
    };
    for (const Botao &b : botoes) {
        if (b.indice == 4) {
            m_botoes[3] = Toolbar1->addSeparator();
        }
        auto *acao = new QAction(b.icone, QString::fromUtf8(b.legenda), this);
        acao->setObjectName(QStringLiteral("Toolbar1_") + QString::number(b.indice));
        const int indice = b.indice;
        connect(acao, &QAction::triggered, this, [this, indice] { Toolbar1_ButtonClick(indice); });
        m_botoes[b.indice] = acao;
        Toolbar1->addAction(acao);
    }
    m_botoes[9]->setToolTip(QStringLiteral("Backup do Banco de Dados"));

    // The drop-down buttons: pressing the face does nothing, the arrow opens the menu.
    struct Entrada {
        int botao;
        const char *legenda;
        const char *chave;
        int servico;   // a servicos::Entrada; SemServico: the entry has no action
        bool utilitario;
    };
    const Entrada menus[] = {
        {1, "Contribuintes", "Incluir_Contribuinte", SemServico, false},
        {1, "Contadores", "Incluir_Conta", SemServico, false},
        {1, "Base Legal", "Incluir_Base", SemServico, false},
        {1, "Ocorrências", "Incluir_Ocor", SemServico, false},
        {1, "CFOPs", "Incluir_CFOP", SemServico, false},
        {4, "CFOP", "RelCli", servicos::nomes::ListagemCfop, false},
        {5, "Arquivo do Sintegra", "SINTEGRA", servicos::nomes::ImportacaoSintegra, false},
        {5, "Arquivo PELK (Fornecido pela MORVI-QX ou Cópia Segurança)", "PELK40", servicos::nomes::ImportacaoDeclaracao, false},
        {9, "Gerar Cópia de Segurança", "Backup", servicos::nomes::CopiaBanco, true},
        {9, "Restaurar Cópia de Segurança", "Restore", servicos::nomes::RestauracaoBanco, true},
        {9, "Reparar e Compactar Banco de Dados", "COMPAC", servicos::nomes::Compactacao, true},
    };
    QMenu *menuDe[11] = {};
    for (const Entrada &e : menus) {
        QMenu *&menu = menuDe[e.botao];
        if (!menu) {
            menu = new QMenu(this);
            menu->setObjectName(QStringLiteral("Menu_") + QString::number(e.botao));
            connect(menu, &QMenu::aboutToShow, this, &MDIPELK::atualizarMenus);
            m_botoes[e.botao]->setMenu(menu);
            if (auto *b = qobject_cast<QToolButton *>(Toolbar1->widgetForAction(m_botoes[e.botao])))
                b->setPopupMode(QToolButton::MenuButtonPopup);
        }
        auto *acao = menu->addAction(QString::fromUtf8(e.legenda));
        const QString chave = QString::fromLatin1(e.chave);
        acao->setObjectName(chave);
        acao->setProperty("servico", e.servico);
        connect(acao, &QAction::triggered, this, [this, chave] { Toolbar1_ButtonMenuClick(chave); });
        m_entradas.append(acao);
    }

    m_botoes[1]->setVisible(false);
    m_botoes[8]->setVisible(false);
    m_botoes[2]->setEnabled(false);
    atualizarMenus();
}

// An entry is offered only when the window behind it is part of this installation.
void MDIPELK::atualizarMenus()
{
    for (QAction *a : std::as_const(m_entradas)) {
        const int servico = a->property("servico").toInt();
        const bool disponivel = servico != SemServico && servicos::disponivel(servicos::Entrada(servico));
        a->setEnabled(disponivel);
        a->setToolTip(disponivel ? QString() : QStringLiteral("Não disponível nesta instalação"));
    }
}

void MDIPELK::montarCabecalho()
{
    Picture1 = new QWidget(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setAutoFillBackground(true);
    auto *linha = new QHBoxLayout(Picture1);
    linha->setContentsMargins(8, 2, 8, 2);
    linha->setSpacing(6);

    QFont fonteRotulo(QStringLiteral("Verdana"), 9);
    const auto rotulo = [&](const QString &texto) {
        auto *l = new QLabel(texto, Picture1);
        l->setFont(fonteRotulo);
        l->setStyleSheet(QStringLiteral("color: #404040; background: transparent;"));
        return l;
    };
    const auto caixa = [&](const char *nome, const QString &modelo) {
        auto *c = new QLineEdit(Picture1);
        c->setObjectName(QString::fromLatin1(nome));
        c->setReadOnly(true);
        c->setFocusPolicy(Qt::NoFocus);
        QPalette p = c->palette();
        p.setColor(QPalette::Base, Qt::white);
        p.setColor(QPalette::Text, QColor(128, 0, 0));
        c->setPalette(p);
        // The box never cuts off what it is meant to hold, whatever the font.
        c->setMinimumWidth(larguraPara(c, modelo));
        return c;
    };
    // The taxpayer's box takes the strip's free room: the IE and as much of the name as fits;
    // at least the IE and a name of some length.
    TxtContribuinte = caixa("TxtContribuinte", QStringLiteral("00.000.000-0-"));
    const int ieEHifen = TxtContribuinte->minimumWidth();
    TxtContribuinte->setMinimumWidth(ieEHifen + larguraCaracteres(TxtContribuinte, 30));
    TxtContribuinte->setMaximumWidth(ieEHifen + larguraCaracteres(TxtContribuinte, 50));
    TxtPeriodo = caixa("TxtPeriodo", QStringLiteral("00/0000"));
    TxtPeriodo->setMaximumWidth(TxtPeriodo->minimumWidth());
    TxtTipo = caixa("TxtTipo", QStringLiteral("3 - SEM MOVIMENTOS"));
    TxtTipo->setMaximumWidth(TxtTipo->minimumWidth());
    linha->addWidget(rotulo(QStringLiteral("Contribuinte")));
    linha->addWidget(TxtContribuinte, 1);
    linha->addSpacing(6);
    linha->addWidget(rotulo(QStringLiteral("Período")));
    linha->addWidget(TxtPeriodo);
    linha->addSpacing(6);
    linha->addWidget(rotulo(QStringLiteral("Tipo")));
    linha->addWidget(TxtTipo);
    linha->addStretch(0);
    Picture1->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    connect(TxtContribuinte, &QLineEdit::textChanged, this, &MDIPELK::TxtContribuinte_Change);
}

void MDIPELK::montarStatus()
{
    auto *status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("Status"));
    setStatusBar(status);
    for (int i = 1; i <= 6; ++i) {
        auto *painel = new QLabel(status);
        painel->setObjectName(QStringLiteral("Status_Painel") + QString::number(i));
        painel->setFrameShape(QFrame::Panel);
        painel->setFrameShadow(QFrame::Sunken);
        painel->setContentsMargins(4, 0, 4, 0);
        m_paineis[i] = painel;
        status->addWidget(painel, i == 5 ? 1 : 0);
    }
    m_paineis[3]->setText(QStringLiteral("INS"));
    m_paineis[4]->setText(QStringLiteral("CAPS"));
    m_paineis[3]->setEnabled(m_insert);
    m_paineis[4]->setEnabled(m_caps);
    m_paineis[5]->setText(enderecoMorvi());
    m_paineis[5]->setToolTip(enderecoMorvi());
    m_paineis[6]->setMinimumWidth(m_paineis[6]->fontMetrics().averageCharWidth() * 8);
    atualizarRelogio();
    auto *relogio = new QTimer(this);
    connect(relogio, &QTimer::timeout, this, &MDIPELK::atualizarRelogio);
    relogio->start(1000);
}

void MDIPELK::atualizarRelogio()
{
    m_paineis[1]->setText(hoje().toString(QStringLiteral("dd/MM/yyyy")));
    m_paineis[2]->setText(QTime::currentTime().toString(QStringLiteral("HH:mm")));
}

void MDIPELK::espelharContexto()
{
    const Contexto &c = Contexto::atual();
    TxtContribuinte->setText(c.contribuinte());
    TxtPeriodo->setText(c.periodo());
    TxtTipo->setText(c.tipo());
    TxtTipo->setProperty("Tag", c.tipoTag());
    TxtContribuinte->setCursorPosition(0);
}

void MDIPELK::TxtContribuinte_Change()
{
    try {
        Picture1->setVisible(!TxtContribuinte->text().isEmpty());
    }
    PELK_TRAP_SUPORTE("MDIPELK", "TxtContribuinte_Change")
}

void MDIPELK::MDIForm_Load()
{
    try {
        setWindowTitle(TituloProjeto + QStringLiteral(" - ") + ModPelk::VersaoExibida);
        QCoreApplication::processEvents();
        mostrarSelecao();
    }
    PELK_TRAP_SUPORTE("MDIPELK", "MDIForm_Load")
}

QMdiSubWindow *MDIPELK::adicionarFilha(QWidget *form)
{
    // No control box: the forms close through their own buttons.
    QMdiSubWindow *janela =
        m_area->addSubWindow(form, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    janela->setAttribute(Qt::WA_DeleteOnClose);
    janela->setWindowIcon(figura(QStringLiteral("logo1")));
    // At the area's top left corner (also so that the area does not place it by itself).
    encaixar(janela, QRect(QPoint(0, 0), tamanhoPreferido(janela, QPoint(0, 0))));
    return janela;
}

QSize MDIPELK::tamanhoPreferido(QMdiSubWindow *janela, const QPoint &origem) const
{
    const QWidget *form = janela->widget();
    // A form of a fixed size gets exactly that, with the frame around it.
    if (!form || form->minimumSize() == form->maximumSize())
        return janela->minimumSizeHint();
    QSize tamanho = janela->sizeHint().expandedTo(janela->minimumSizeHint());
    // A form whose list can use more rows reaches down to the bottom of the area.
    if (form->layout() && (form->layout()->expandingDirections() & Qt::Vertical)
        && form->maximumHeight() == QWIDGETSIZE_MAX)
        tamanho.setHeight(qMax(tamanho.height(), m_area->viewport()->height() - origem.y()));
    return tamanho;
}

void MDIPELK::encaixar(QMdiSubWindow *janela, QRect r) const
{
    // Inside the area where the window can be: shrunk to the area's size, though never below
    // what its controls need (the area scrolls then), and moved back over its right and
    // bottom edges.
    const QSize area = m_area->viewport()->size();
    const QSize minimo = janela->minimumSizeHint().expandedTo(janela->minimumSize());
    r.setWidth(qMax(minimo.width(), qMin(r.width(), area.width())));
    r.setHeight(qMax(minimo.height(), qMin(r.height(), area.height())));
    r.moveLeft(qMax(0, qMin(r.left(), area.width() - r.width())));
    r.moveTop(qMax(0, qMin(r.top(), area.height() - r.height())));
    janela->setGeometry(r);
}

void MDIPELK::acompanharArea(const QSize &antes)
{
    if (antes.isEmpty())
        return;
    const QSize area = m_area->viewport()->size();
    for (QMdiSubWindow *j : m_area->subWindowList()) {
        if (j->isMinimized() || j->isMaximized())
            continue;
        // An edge that reached the area's right or bottom edge stays on it, so a form that
        // filled the area's height (or width) still fills it; hidden forms follow too, to be
        // shown again in place.
        QRect r = j->geometry();
        if (r.right() >= antes.width() - 1 - FolgaBorda)
            r.setRight(area.width() - 1);
        if (r.bottom() >= antes.height() - 1 - FolgaBorda)
            r.setBottom(area.height() - 1);
        encaixar(j, r);
    }
}

void MDIPELK::abrirFilha(QWidget *formulario)
{
    QMdiSubWindow *janela = adicionarFilha(formulario);
    janela->show();
    m_area->setActiveSubWindow(janela);
}

void MDIPELK::habilitarBarraFerramentas(bool habilitada)
{
    Toolbar1->setEnabled(habilitada);
}

void MDIPELK::mostrarSelecao()
{
    // A selection that was closed may still await its deletion: it is gone all the same.
    if (m_selecao && !m_area->subWindowList().contains(m_selecao))
        m_selecao = nullptr;
    if (!m_selecao)
        m_selecao = adicionarFilha(new DEC0002(this));
    m_selecaoAtivada = false;
    m_selecao->show();
    m_selecao->raise();
    m_area->setActiveSubWindow(m_selecao);
    // Shown again while it was still the last active child: activation is not signalled.
    if (!m_selecaoAtivada && m_selecao) {
        m_ultimaAtiva = m_selecao;
        if (DEC0002 *f = selecao())
            f->Form_Activate();
    }
}

void MDIPELK::mostrarCadastro()
{
    abrirFilha(new Dec0001(this));
}

void MDIPELK::subjanelaAtivada(QMdiSubWindow *janela)
{
    // A window rolled up to make room comes back when the user turns to it.
    if (janela && janela->isShaded() && !m_recolhendo)
        janela->showNormal();
    // The main window losing and regaining the focus (a message box) is no new activation.
    if (!janela || janela == m_ultimaAtiva)
        return;
    m_ultimaAtiva = janela;
    if (janela == m_selecao) {
        m_selecaoAtivada = true;
        if (DEC0002 *f = selecao())
            f->Form_Activate();
    }
}

void MDIPELK::Arrange(int modo)
{
    QList<QMdiSubWindow *> visiveis;
    for (QMdiSubWindow *j : m_area->subWindowList())
        if (j->isVisible() && (!j->isMinimized() || j->isShaded()))
            visiveis.append(j);
    if (visiveis.isEmpty())
        return;
    // A window an earlier tiling rolled up takes part again at its full size.
    for (QMdiSubWindow *j : std::as_const(visiveis))
        if (j->isShaded())
            j->showNormal();
    m_recolhidas.clear();
    if (m_abertaSobre)
        disconnect(m_abertaSobre, &QObject::destroyed, this, &MDIPELK::desenrolar);
    m_abertaSobre = nullptr;
    QMdiSubWindow *const antes = m_area->activeSubWindow();
    if (modo == 0) {
        // Each one a title bar lower and to the right of the one before, at the size it wants:
        // the area's own cascade would give every form its size hint and undo the height of a
        // form that reaches down to the bottom.
        const int passo = m_area->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, visiveis.first());
        int k = 0;
        for (QMdiSubWindow *j : std::as_const(visiveis)) {
            if (j->isMaximized())
                j->showNormal();
            const QPoint origem(k * passo, k * passo);
            encaixar(j, QRect(origem, tamanhoPreferido(j, origem)));
            j->raise();
            ++k;
        }
        if (QMdiSubWindow *ativa = m_area->activeSubWindow(); ativa && visiveis.contains(ativa))
            ativa->raise();
        return;
    }
    // One under the other, each as wide as the area and never lower than its controls need.
    // When they cannot all have that height, the active window (the one just opened) keeps it
    // and the others, from the top, roll up to their title bars until the rest fit: a window
    // laid over another would cut the other's controls in the middle. Activating a rolled-up
    // window, or closing the one it made room for, brings it back.
    const QRect r = m_area->viewport()->rect();
    QMdiSubWindow *ativa = antes;
    if (!visiveis.contains(ativa))
        ativa = visiveis.last();
    const auto minimo = [](QMdiSubWindow *j) { return j->minimumSizeHint().expandedTo(j->minimumSize()); };
    QList<QMdiSubWindow *> abertas = visiveis;
    int ocupada = 0;   // by the rolled-up ones
    const auto faltaAltura = [&] {
        int soma = ocupada;
        for (QMdiSubWindow *j : std::as_const(abertas))
            soma += minimo(j).height();
        return soma > r.height();
    };
    for (QMdiSubWindow *j : std::as_const(visiveis)) {
        if (j == ativa || !faltaAltura())
            continue;
        abertas.removeOne(j);
        j->setGeometry(0, 0, r.width(), j->height());
        {
            // Rolling a window up makes it the active one for a moment: no turn of the user's.
            const QScopedValueRollback<bool> recolhendo(m_recolhendo, true);
            j->showShaded();
        }
        m_recolhidas.append(j);
        ocupada += j->height();
    }

    // One that needs more than an equal share keeps what it needs and the others share the
    // rest; the last open one takes what the division leaves, so that together they reach the
    // area's bottom.
    QHash<QMdiSubWindow *, int> altura;
    int livre = r.height() - ocupada;
    QList<QMdiSubWindow *> divididas = abertas;
    for (bool mudou = true; mudou && !divididas.isEmpty();) {
        mudou = false;
        const int parte = livre / int(divididas.size());
        for (QMdiSubWindow *j : std::as_const(divididas)) {
            if (minimo(j).height() > parte) {
                altura[j] = minimo(j).height();
                livre -= altura[j];
                divididas.removeOne(j);
                mudou = true;
                break;
            }
        }
    }
    for (QMdiSubWindow *j : std::as_const(divididas))
        altura[j] = qMax(0, livre / int(divididas.size()));
    if (!abertas.isEmpty()) {
        int soma = ocupada;
        for (QMdiSubWindow *j : std::as_const(abertas))
            soma += altura[j];
        altura[abertas.last()] += qMax(0, r.height() - soma);
    }

    int y = 0;
    for (QMdiSubWindow *j : std::as_const(visiveis)) {
        if (!abertas.contains(j)) {
            j->move(0, y);
            y += j->height();
            continue;
        }
        // The active window, when even alone it needs more than the area leaves it, moves up
        // over the title bars above it (over the top too: the area scrolls to the rest).
        const int h = altura[j];
        const int topo = qMax(0, qMin(y, r.height() - h));
        j->setGeometry(0, topo, qMax(minimo(j).width(), r.width()), h);
        y = topo + h;
    }
    if (!m_recolhidas.isEmpty()) {
        m_abertaSobre = ativa;
        // Queued: the main window's own end also destroys its child windows.
        connect(ativa, &QObject::destroyed, this, &MDIPELK::desenrolar,
                Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection));
    }
    if (antes && visiveis.contains(antes)) {
        if (m_area->activeSubWindow() != antes)
            m_area->setActiveSubWindow(antes);
        antes->raise();
    }
}

void MDIPELK::desenrolar()
{
    const QList<QPointer<QMdiSubWindow>> recolhidas = std::exchange(m_recolhidas, {});
    for (QMdiSubWindow *j : recolhidas)
        if (j && j->isShaded())
            j->showNormal();
}

void MDIPELK::Toolbar1_ButtonClick(int indice)
{
    if (!Toolbar1->isEnabled())
        return;
    try {
        switch (indice) {
        case 2:
            m_botoes[2]->setEnabled(false);
            mostrarSelecao();
            break;
        case 6:
            iniciarCalculadora();
            break;
        case 7:
            iniciarTransmissao();
            break;
        case 10:
            // No form is asked, yet the window's place and size are kept for the next start.
            guardarGeometria();
            EncerrarPrograma(0);
        default:
            // The drop-down buttons act through their menus only.
            break;
        }
    }
    PELK_TRAP_SUPORTE("MDIPELK", "Toolbar1_ButtonClick")
}

void MDIPELK::Toolbar1_ButtonMenuClick(const QString &chave)
{
    if (!Toolbar1->isEnabled())
        return;
    try {
        const QString k = chave.toUpper();
        if (k == QLatin1String("RELCLI"))
            abrirEntrada(servicos::nomes::ListagemCfop);
        else if (k == QLatin1String("BACKUP"))
            abrirUtilitario(servicos::nomes::CopiaBanco);
        else if (k == QLatin1String("SINTEGRA"))
            abrirEntrada(servicos::nomes::ImportacaoSintegra);
        else if (k == QLatin1String("PELK40"))
            abrirEntrada(servicos::nomes::ImportacaoDeclaracao);
        else if (k == QLatin1String("COMPAC"))
            abrirUtilitario(servicos::nomes::Compactacao);
        else if (k == QLatin1String("RESTORE"))
            abrirUtilitario(servicos::nomes::RestauracaoBanco);
    }
    PELK_TRAP_SUPORTE("MDIPELK", "Toolbar1_ButtonMenuClick")
}

void MDIPELK::abrirEntrada(servicos::Entrada entrada)
{
    servicos::executar(entrada, m_area);
}

void MDIPELK::abrirUtilitario(servicos::Entrada entrada)
{
    // The connection is closed only for a utility that is there to reopen it.
    if (!servicos::disponivel(entrada))
        return;
    ModPelk::cnnBanco.Close();
    servicos::executar(entrada, m_area);
}

void MDIPELK::iniciarCalculadora()
{
    iniciarPrograma(shell::localizarCalculadora());
}

void MDIPELK::iniciarTransmissao()
{
    const QString pasta = Busca_Caminho_RUV();
    if (pasta.isEmpty()) {
        MsgBox(QStringLiteral("Será necessário que você instale o RUV - Corvesto,\r"
                              "você irá encontra-lo para Download no site ")
                   + enderecoMorvi(),
               Botoes::Ok, Icone::Exclamacao, QStringLiteral("Enviar Arquivos por Internet"));
        return;
    }
    if (MsgBox(QStringLiteral("Deseja abrir o RUV para transferir o arquivo pela Internet?"), Botoes::SimNao,
               Icone::Nenhum, QStringLiteral("Aviso do Sistema"))
        != Resposta::Sim)
        return;
    iniciarPrograma(executavelRUV(pasta), pasta);
}

void MDIPELK::closeEvent(QCloseEvent *evento)
{
    // Every child closes first; one that refuses keeps the program running.
    for (QMdiSubWindow *j : m_area->subWindowList()) {
        if (!j->close()) {
            evento->ignore();
            return;
        }
    }
    guardarGeometria();
    evento->accept();
}

bool MDIPELK::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() == QEvent::Resize && m_area && objeto == m_area->viewport())
        acompanharArea(static_cast<QResizeEvent *>(evento)->oldSize());
    // Each key reaches its window once before the widgets; count the toggles there.
    if (evento->type() == QEvent::KeyPress && objeto->isWindowType()) {
        const int tecla = static_cast<QKeyEvent *>(evento)->key();
        if (tecla == Qt::Key_Insert) {
            m_insert = !m_insert;
            m_paineis[3]->setEnabled(m_insert);
        } else if (tecla == Qt::Key_CapsLock) {
            m_caps = !m_caps;
            m_paineis[4]->setEnabled(m_caps);
        }
    }
    return QMainWindow::eventFilter(objeto, evento);
}
