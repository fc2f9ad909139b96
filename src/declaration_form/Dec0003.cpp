// The declaration form's frame: controls, set-up at load, read-only lock, Simples Nacional
// preparation, sheet changes and their runs, toolbar, saving and closing.
#include "Dec0003.h"
#include "CaixaValor.h"
#include "Contexto.h"
#include "Erro.h"
#include "JanelaPrincipal.h"
#include "MedidasFormulario.h"
#include "ModPelk.h"
#include "NomesServicos.h"
#include "PassosDec0003.h"
#include "Servicos.h"
#include "ValoresFormulario.h"

#include <QAbstractButton>
#include <algorithm>
#include <QAction>
#include <QHash>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace pelk::formulario {

namespace {

// The open form, or null. QPointer turns null when the form is destroyed, and the destructor also
// clears it. abrir brings this form forward instead of making a second one.
QPointer<Dec0003> g_instancia;

// Tab captions by sheet index, QuantidadeFichas of them, read as UTF-8. Their leading and trailing
// blanks are part of the captions; textoIndisponivel trims a caption before quoting it.
const char *const LegendasFichas[QuantidadeFichas] = {
    "Notas Fiscais de Entradas", "Notas Fiscais de Saidas", "Saídas Talão", "ECF",
    "NF de Transporte (CTRC)", "Operação Intermunicipal", " Apuração do Imposto", "Incentivo Fiscal",
    "Recolhimentos no Período", "Informações Anuais ",
};

// The print menu: text and key of each entry, by position.
struct EntradaMenu {
    // Caption of the menu entry, read as UTF-8.
    const char *texto;
    // Becomes the object name of the entry's QAction.
    const char *chave;
};
// Array position i is menu position i + 1, the number given to Toolbar1_ButtonMenuClick,
// impressaoRegistrada and habilitarEntradaMenu. Form_Load switches positions 6, 7 and 8 by these
// numbers.
const EntradaMenu EntradasMenu[8] = {
    {"Livro de Registro de Entradas", "MnuEntra"},
    {"Livro de Registro de Saidas", "MnuSai"},
    {"Livro de Registro de Saidas - Talões Serie D", "MnuSai2"},
    {"Mapa Resumo de ECF", "MnuECF"},
    {"Livro de Registro de  Apuração do ICMS", "MnuApura"},
    {"Livro Resumo de Apuração", "MnuICMS"},
    {"Operação Intermunicipal", "MnuIOIn"},
    {"Informações Anuais", "MnuInfoAnualse"},
};

// The controls the read-only lock switches, in its order.
const QString TituloAviso = QStringLiteral("Aviso do Sistema");

// Raises pelk error 13 with its message. Being noreturn, it ends the passo step it is called in.
// Form_Load calls it for an empty period key and for a KOMR that does not read as a number.
[[noreturn]] void tiposIncompativeis()
{
    PELK_RAISE(13u, QStringLiteral("Dec0003"), QStringLiteral("Tipos incompatíveis"));
}

// Draws the help button's icon at run time: a yellow disc with a bold question mark on a
// transparent 22×22 pixmap, the icon size that Command6 is given.
QIcon iconeAjuda()
{
    QPixmap p(22, 22);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(150, 110, 0), 1));
    g.setBrush(QColor(255, 214, 0));
    g.drawEllipse(QRectF(1.5, 1.5, 19, 19));
    QFont f = g.font();
    f.setBold(true);
    f.setPixelSize(15);
    g.setFont(f);
    g.setPen(QColor(60, 40, 0));
    g.drawText(QRect(0, 0, 22, 22), Qt::AlignCenter, QStringLiteral("?"));
    return QIcon(p);
}

// Keeps the form's child window filling its MDI area: the form is opened filling it and follows
// the area as the main window is resized, for as long as it fills it (the user's own cascading or
// tiling beside other windows is left alone). A window too small for the form gets the area's
// scroll bars rather than a crushed form: never below the form's minimum size.
class AcompanhaAreaMdi : public QObject {
public:
    // Parented to the sub-window, so it is destroyed with it. A sub-window outside any MDI area
    // gets no filters and is never resized. Otherwise it watches both the area's viewport, whose
    // size is the room to fill, and the window itself, and fills the viewport at once.
    explicit AcompanhaAreaMdi(QMdiSubWindow *janela) : QObject(janela), m_janela(janela)
    {
        QMdiArea *area = janela->mdiArea();
        if (!area)
            return;
        m_area = area->viewport();
        m_area->installEventFilter(this);
        janela->installEventFilter(this);
        preencher(m_area->size());
    }

protected:
    // Only resizes are handled, and every event is passed on (false). A viewport resize refits the
    // window only if the window covered the old viewport. Example: a window at (0,0) sized 800×600
    // in an 800×600 viewport follows it to 1000×700, while a cascaded window at (20,20) stays
    // where the user put it.
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        if (evento->type() != QEvent::Resize || !m_area)
            return false;
        auto *r = static_cast<QResizeEvent *>(evento);
        if (objeto == m_area && cobria(r->oldSize()))
            preencher(r->size());
        else if (objeto == m_janela)
            naoEsmagar();
        return false;
    }

private:
    // True when the window sits at the origin and is at least as large as the given size both
    // ways. Larger still counts, because preencher may have grown the window to its minimum size
    // hint.
    bool cobria(const QSize &area) const
    {
        const QRect g = m_janela->geometry();
        return g.topLeft() == QPoint(0, 0) && g.width() >= area.width() && g.height() >= area.height();
    }
    // Places the window at the viewport origin with the viewport's size, grown to the window's
    // minimum size hint where smaller. A 300×200 viewport with a 640×480 minimum gives a 640×480
    // window, and the area scrolls. A minimized window keeps its state.
    void preencher(const QSize &area)
    {
        if (m_janela->isMinimized())
            return;
        m_janela->setGeometry(QRect(QPoint(0, 0), area.expandedTo(m_janela->minimumSizeHint())));
    }
    // Tiling among other windows may hand the form less than it needs.
    void naoEsmagar()
    {
        // A maximized or minimized window gets its size from the area, so it is left as it is.
        if (m_janela->isMinimized() || m_janela->isMaximized())
            return;
        const QSize minimo = m_janela->minimumSizeHint();
        if (m_janela->width() < minimo.width() || m_janela->height() < minimo.height())
            m_janela->resize(m_janela->size().expandedTo(minimo));
    }

    // Also the parent of this object, so it outlives every call made here.
    QMdiSubWindow *m_janela;
    // QPointer, because the viewport may be destroyed before this object; eventFilter stops
    // handling events once it is gone.
    QPointer<QWidget> m_area;
};

}  // namespace

// ---- construction -----------------------------------------------------------------------------

Dec0003::Dec0003(QWidget *parent) : QWidget(parent)
{
    // The order of the calls below matters. Controls and pages exist before the grids are made in
    // the reserve, and the sheets are built on the pages. The sheets hand over their interfaces
    // before ligarControlesDasFichas reads their CFOP buttons. acompanharDigitacao finds the boxes
    // only after the sheets created them.
    setObjectName(QStringLiteral("Dec0003"));
    setWindowTitle(ModPelk::TituloPrograma);
    // Made before the sheets are built, because their numbered boxes bind to this map.
    m_itens = new MapaItens(this);
    QStyle *s = style();
    // Five standard icons, given to every list view as its small icons in montarListas.
    m_imagens = {s->standardIcon(QStyle::SP_DirClosedIcon), s->standardIcon(QStyle::SP_FileIcon),
                 s->standardIcon(QStyle::SP_DirOpenIcon), s->standardIcon(QStyle::SP_DriveHDIcon),
                 s->standardIcon(QStyle::SP_FileDialogDetailedView)};
    criarControles();
    criarGrades();
    construirFichas();
    ligarControlesDasFichas();
    acompanharDigitacao();
    // currentChanged gives only the new index, so the fichaAnterior property keeps the previous
    // one: it is read, then overwritten with the current index, and the old value is handed to
    // TabDec_Click.
    connect(m_TabDec, &QTabWidget::currentChanged, this, [this](int) {
        const int anterior = property("fichaAnterior").toInt();
        setProperty("fichaAnterior", m_TabDec->currentIndex());
        TabDec_Click(anterior);
    });
    // Starts at 0, the tab a new tab widget shows first.
    setProperty("fichaAnterior", 0);
    g_instancia = this;
}

Dec0003::~Dec0003()
{
    if (g_instancia == this)
        g_instancia = nullptr;
}

Dec0003 *Dec0003::instancia()
{
    return g_instancia;
}

// Opens the single form, or brings the open one forward and returns it. A new form is deleted on
// close and loaded by Form_Load before abrirFormulario takes it. When its parent then is an MDI
// sub-window, a follower keeps that window filling the area. Finally the first field of the
// current sheet gets focus.
Dec0003 *Dec0003::abrir(QWidget *pai)
{
    if (Dec0003 *aberto = g_instancia) {
        // When the form has a parent, the parent is the window raised; otherwise the form itself
        // is raised.
        QWidget *janela = aberto->parentWidget() ? aberto->parentWidget() : aberto;
        janela->show();
        janela->raise();
        janela->activateWindow();
        return aberto;
    }
    auto *form = new Dec0003(pai);
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->Form_Load();
    abrirFormulario(form);
    if (auto *janela = qobject_cast<QMdiSubWindow *>(form->parentWidget()))
        new AcompanhaAreaMdi(janela);
    form->IniciarEmCampo(form->TabDec()->currentIndex());
    return form;
}

void Dec0003::criarControles()
{
    auto *principal = new QVBoxLayout(this);
    principal->setContentsMargins(4, 2, 4, 4);
    principal->setSpacing(2);

    // A hidden parent for the shared lists, combos and grids until a sheet builder places them on
    // its page.
    m_reserva = new QWidget(this);
    m_reserva->setObjectName(QStringLiteral("ReservaControles"));
    m_reserva->hide();

    criarBarra();
    auto *linhaBarra = new QHBoxLayout;
    linhaBarra->addWidget(m_Toolbar1);
    linhaBarra->addStretch(1);
    m_Command6 = new QToolButton(this);
    m_Command6->setObjectName(QStringLiteral("Command6"));
    m_Command6->setIcon(iconeAjuda());
    m_Command6->setIconSize(QSize(22, 22));
    m_Command6->setAutoRaise(true);
    m_Command6->setToolTip(QStringLiteral("Ajuda de Preenchimento"));
    connect(m_Command6, &QToolButton::clicked, this, [this] { Command6_Click(); });
    linhaBarra->addWidget(m_Command6);
    principal->addLayout(linhaBarra);

    m_TabDec = new QTabWidget(this);
    m_TabDec->setObjectName(QStringLiteral("TabDec"));
    m_TabDec->setUsesScrollButtons(true);
    // Ten captions on one row: keep the tabs tight so they fit beside each other.
    m_TabDec->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 4px 6px; }"));
    // One page per sheet, indexed like the Ficha constants and m_interfaces. Each page is kept in
    // m_paginas for pagina().
    for (int i = 0; i < QuantidadeFichas; ++i) {
        auto *pagina = new QWidget;
        pagina->setObjectName(QStringLiteral("PaginaFicha%1").arg(i));
        m_paginas.append(pagina);
        m_TabDec->addTab(pagina, QString::fromUtf8(LegendasFichas[i]));
    }
    principal->addWidget(m_TabDec, 1);

    // Shared controls of the document sheets: the builders place them in their pages.
    auto lista = [this](const char *nome) {
        auto *l = new ListView(m_reserva);
        l->setObjectName(QLatin1String(nome));
        // A starting size, used until a builder lays the list out on its page.
        l->resize(640, 200);
        return l;
    };
    m_LtvEntradas = lista("LtvEntradas");
    m_LtvSaidas = lista("LtvSaidas");
    m_LsvNFtrans = lista("LsvNFtrans");
    m_LtvTaloes = lista("LtvTaloes");
    m_LtvECF = lista("LtvECF");
    m_LtvST = lista("LtvST");
    m_LstSubst = lista("LstSubst");
    auto combo = [this](const char *nome) {
        auto *c = new QComboBox(m_reserva);
        c->setObjectName(QLatin1String(nome));
        return c;
    };
    m_cmbUFRem = combo("cmbUFRem");
    m_CmbSUFDest = combo("CmbSUFDest");
    m_CmbUFTransp = combo("CmbUFTransp");
    m_CmbMunicipios = combo("CmbMunicipios");

    // The wait frame shown during the long sheet runs. mostrarAlerta shows it and hides it, and
    // its event filter places it.
    m_Fra_Alerta = new QGroupBox(QStringLiteral("  AGUARDE PROCESSAMENTO  "), this);
    m_Fra_Alerta->setObjectName(QStringLiteral("Fra_Alerta"));
    m_Fra_Alerta->setAlignment(Qt::AlignHCenter);
    m_Fra_Alerta->setAutoFillBackground(true);
    auto *alerta = new QVBoxLayout(m_Fra_Alerta);
    m_PrgTermo = new QProgressBar(m_Fra_Alerta);
    m_PrgTermo->setObjectName(QStringLiteral("PrgTermo"));
    m_PrgTermo->setRange(0, 100);
    alerta->addWidget(m_PrgTermo);
    m_Fra_Alerta->hide();
    // Placed whenever it shows, whoever shows it.
    m_Fra_Alerta->installEventFilter(this);

    // Enter anywhere but on a command button clicks it; it is never seen.
    m_Command3 = new QPushButton(QStringLiteral("pular"), this);
    m_Command3->setObjectName(QStringLiteral("Command3"));
    m_Command3->setFocusPolicy(Qt::NoFocus);
    m_Command3->setDefault(true);
    // Placed 20 px below the form's bottom edge, so it stays the default button without ever being
    // visible. resizeEvent moves it again whenever the height changes.
    m_Command3->setGeometry(0, height() + 20, 40, 16);
    connect(m_Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });

    m_TreeView1 = new QTreeWidget(this);
    m_TreeView1->setObjectName(QStringLiteral("TreeView1"));
    m_TreeView1->setHeaderHidden(true);
    m_TreeView1->setColumnCount(1);
    m_TreeView1->setRootIsDecorated(true);
    m_TreeView1->setToolTip(QStringLiteral("Clique no Item para Selecionar ou ESC para cancelar"));
    m_TreeView1->setProperty("Tag", QString());
    // The form filters the tree's events as well as the wait frame's.
    m_TreeView1->installEventFilter(this);
    m_TreeView1->hide();
    connect(m_TreeView1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *no, int) { TreeView1_NodeClick(no); });
}

void Dec0003::criarBarra()
{
    m_Toolbar1 = new QToolBar(this);
    m_Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    // Captions beside the icons: one short row leaves the sheets the height of the screen.
    m_Toolbar1->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_Toolbar1->setMovable(false);
    QStyle *s = style();
    const struct {
        const char *rotulo;
        QStyle::StandardPixmap icone;
    } botoes[6] = {
        {"Cancelar", QStyle::SP_DialogResetButton}, {"Livros Fiscais", QStyle::SP_FileDialogContentsView},
        {"Gravar", QStyle::SP_DialogSaveButton},    {"Excluir", QStyle::SP_TrashIcon},
        {"Cancelar", QStyle::SP_DialogCancelButton}, {"Sair", QStyle::SP_DialogCloseButton},
    };
    // Slot 0 is a placeholder, so m_botoes[i] is toolbar button i (1 to 6), the index that
    // Toolbar1_ButtonClick and botao() use.
    m_botoes.append(nullptr);
    for (int i = 0; i < 6; ++i) {
        auto *acao = m_Toolbar1->addAction(s->standardIcon(botoes[i].icone), QString::fromUtf8(botoes[i].rotulo));
        acao->setObjectName(QStringLiteral("Toolbar1_Botao%1").arg(i + 1));
        m_botoes.append(acao);
        const int indice = i + 1;
        // Button 2 (Livros Fiscais) runs nothing itself; it only opens the print menu attached
        // below.
        if (indice != 2)
            connect(acao, &QAction::triggered, this, [this, indice] { Toolbar1_ButtonClick(indice); });
    }
    // With the placeholder, index 5 is the fifth button, the second Cancelar, which is hidden.
    // Toolbar1_ButtonClick has no case for 5 either.
    m_botoes[5]->setVisible(false);

    m_MenuRelatorios = new QMenu(this);
    m_MenuRelatorios->setObjectName(QStringLiteral("MenuRelatorios"));
    // Same placeholder, so m_entradasMenu[posicao] matches the menu positions 1 to 8.
    m_entradasMenu.append(nullptr);
    for (int i = 0; i < 8; ++i) {
        auto *acao = m_MenuRelatorios->addAction(QString::fromUtf8(EntradasMenu[i].texto));
        acao->setObjectName(QLatin1String(EntradasMenu[i].chave));
        const int posicao = i + 1;
        // A print nobody plugged in cannot be chosen.
        acao->setEnabled(impressaoRegistrada(posicao));
        connect(acao, &QAction::triggered, this, [this, posicao] { Toolbar1_ButtonMenuClick(posicao); });
        m_entradasMenu.append(acao);
    }
    m_botoes[2]->setMenu(m_MenuRelatorios);
    // InstantPopup opens the menu on a press, since the button has no action of its own.
    if (auto *b = qobject_cast<QToolButton *>(m_Toolbar1->widgetForAction(m_botoes[2])))
        b->setPopupMode(QToolButton::InstantPopup);
}

void Dec0003::criarGrades()
{
    const Qt::Alignment direita = Qt::AlignRight | Qt::AlignVCenter;
    // Widths from the font: a text column as wide as its title and its sample, an amount column as
    // wide as its title and the largest amount.
    auto texto = [this](const char *titulo, const QString &amostra) {
        ColunaGrade c;
        c.titulo = QString::fromUtf8(titulo);
        // Text columns are locked and take their width from their title and sample text.
        c.largura = larguraColuna(this, {c.titulo, amostra});
        c.travada = true;
        return c;
    };
    // Amount columns are right-aligned, use the default format and hold at most 12 characters.
    // They are editable unless travada is asked for.
    auto valor = [this, direita](const char *titulo, bool travada = false) {
        ColunaGrade c;
        c.titulo = QString::fromUtf8(titulo);
        c.largura = larguraColuna(this, {c.titulo, amostraValor()});
        c.travada = travada;
        c.alinhamento = direita;
        c.formato = GradeDados::FormatoPadrao;
        c.tamanhoMaximo = 12;
        return c;
    };
    // Each grid starts in the hidden reserve and accepts no new rows from the user.
    auto grade = [this](const char *nome, const QList<ColunaGrade> &colunas) {
        auto *g = new GradeDados(m_reserva);
        g->setObjectName(QLatin1String(nome));
        g->definirColunas(colunas);
        g->setAllowAddNew(false);
        return g;
    };
    // Room for about forty characters of a payment line's or a legal text's description.
    const QString descricaoLonga(40, QLatin1Char('x'));
    const QString percentual = QStringLiteral("100%");
    // The annual grids' row captions are the annual sheet's: it widens their first column.
    m_GrdAnual = grade("GrdAnual", {texto("Descrição", QString()), valor("Valor R$")});
    m_GrdIncentivo = grade("GrdIncentivo", {texto("Incentivo (%)", percentual), valor("Base de Cálculo"),
                                          valor("ICMS - Débito"), valor("ICMS - Crédito"),
                                          valor("ICMS Apurado"), valor("ICMS Incentivado")});
    m_GrdIncentivoCred = grade("GrdIncentivoCred", {texto("Incentivo (%)", percentual), valor("Faturamento"),
                                                  valor("ICMS - Débito"), valor("Estorno de Crédito"),
                                                  valor("Crédito Presumido")});
    m_GrdAnual2 = grade("GrdAnual2", {texto("Saldo ", QString()), valor("Inicial em 01/01"), valor("Final em 31/12")});
    m_GrdAnual3 = grade("GrdAnual3", {texto("Saldo ", QString()), valor("Inicial em 01/01"), valor("Final em 31/12")});
    m_GrdCredito = grade("GrdCredito", {texto("Descrição Legal", descricaoLonga), valor("Valor R$")});

    // The first three models exist before any is bound; the last three are made and bound in turn.
    passo("Form_Load", __LINE__, [&] {
        m_abgAnual = std::make_unique<ABGrid>();
        m_abgIncentivo = std::make_unique<ABGrid>();
        m_abgIncentivoCred = std::make_unique<ABGrid>();
    });
    // Iniciar binds a model to its grid. Each binding is a separate step, so a failure in one
    // still lets the next grid be bound.
    passo("Form_Load", __LINE__, [&] { m_abgAnual->Iniciar(m_GrdAnual); });
    passo("Form_Load", __LINE__, [&] { m_abgIncentivo->Iniciar(m_GrdIncentivo); });
    passo("Form_Load", __LINE__, [&] { m_abgIncentivoCred->Iniciar(m_GrdIncentivoCred); });
    passo("Form_Load", __LINE__, [&] {
        m_abgAnual2 = std::make_unique<ABGrid>();
        m_abgAnual2->Iniciar(m_GrdAnual2);
    });
    passo("Form_Load", __LINE__, [&] {
        m_abgAnual3 = std::make_unique<ABGrid>();
        m_abgAnual3->Iniciar(m_GrdAnual3);
    });
    passo("Form_Load", __LINE__, [&] {
        m_abgCredito = std::make_unique<ABGrid>();
        m_abgCredito->Iniciar(m_GrdCredito);
    });
}

void Dec0003::construirFichas()
{
    // One interface per sheet, empty until a builder hands its own over through entregarFicha. An
    // unplugged sheet keeps the empty one, so its botaoCfop, paraResumo and other members stay
    // unset.
    m_interfaces = QList<InterfaceFicha>(QuantidadeFichas);
    for (int i = 0; i < QuantidadeFichas; ++i) {
        QWidget *pagina = m_paginas.at(i);
        // The annual sheet is always built by the form itself, whatever is registered.
        if (i == FichaAnuais) {
            construirFichaAnual(pagina);
            continue;
        }
        // A registered sheet is built by its own constructor function, which receives the form and
        // the page.
        if (fichaRegistrada(i)) {
            passo("Form_Load", __LINE__, [&] { construtorFicha(i)(*this, pagina); });
            continue;
        }
        // An unplugged sheet gets only a disabled, centred note on its page.
        auto *layout = new QVBoxLayout(pagina);
        auto *nota = new QLabel(QStringLiteral("Esta ficha não está disponível nesta versão do programa."), pagina);
        nota->setObjectName(QStringLiteral("lblFichaIndisponivel"));
        nota->setAlignment(Qt::AlignCenter);
        nota->setEnabled(false);
        layout->addWidget(nota);
    }
}

void Dec0003::acompanharDigitacao()
{
    // Only what the user does: the programmatic fills of a load, a clear or a rule emit none of
    // these signals.
    for (int ficha = FichaEntradas; ficha <= FichaIntermunicipal; ++ficha) {
        QWidget *p = pagina(ficha);
        if (!p || !fichaRegistrada(ficha))
            continue;
        auto marcar = [this, ficha] { marcarDigitada(ficha); };
        // findChildren searches the whole page, boxes inside group boxes included, and CaixaValor
        // boxes count because they are QLineEdits.
        for (QLineEdit *c : p->findChildren<QLineEdit *>())
            connect(c, &QLineEdit::textEdited, this, marcar);
        for (QComboBox *c : p->findChildren<QComboBox *>())
            connect(c, &QComboBox::activated, this, marcar);
        // Only checkable buttons count: a plain button's click changes nothing the sheet would
        // save.
        for (QAbstractButton *b : p->findChildren<QAbstractButton *>())
            if (b->isCheckable())
                connect(b, &QAbstractButton::clicked, this, marcar);
    }
}

// m_digitadas is a set. Inserting a sheet already marked, or removing one not marked, changes
// nothing.
void Dec0003::marcarDigitada(int ficha, bool digitada)
{
    if (digitada)
        m_digitadas.insert(ficha);
    else
        m_digitadas.remove(ficha);
}

void Dec0003::ligarControlesDasFichas()
{
    // Each document sheet's CFOP button, when its builder supplied one, runs the form's matching
    // Command handler. The member pointer is captured by value.
    const struct {
        int ficha;
        void (Dec0003::*acao)();
    } seletores[] = {{FichaEntradas, &Dec0003::Command1_Click},
                     {FichaSaidas, &Dec0003::Command2_Click},
                     {FichaTransporte, &Dec0003::Command4_Click}};
    for (const auto &s : seletores) {
        if (QAbstractButton *b = m_interfaces.at(s.ficha).botaoCfop)
            connect(b, &QAbstractButton::clicked, this, [this, acao = s.acao] { (this->*acao)(); });
    }
}

void Dec0003::entregarFicha(int ficha, InterfaceFicha interface)
{
    // An index outside the sheets is dropped without notice.
    if (ficha >= 0 && ficha < m_interfaces.size())
        m_interfaces[ficha] = std::move(interface);
}

QWidget *Dec0003::pagina(int ficha) const
{
    return ficha >= 0 && ficha < m_paginas.size() ? m_paginas.at(ficha) : nullptr;
}

QAction *Dec0003::botao(int indice) const
{
    // Index 0 is the placeholder and yields null, like any index beyond the six buttons.
    return indice >= 1 && indice < m_botoes.size() ? m_botoes.at(indice) : nullptr;
}

QAction *Dec0003::entradaMenu(int posicao) const
{
    return posicao >= 1 && posicao < m_entradasMenu.size() ? m_entradasMenu.at(posicao) : nullptr;
}

// An entry is enabled only when it is allowed and its print is registered. Form_Load's enabling
// therefore never makes an unplugged print choosable.
void Dec0003::habilitarEntradaMenu(int posicao, bool permitida)
{
    if (QAction *a = entradaMenu(posicao))
        a->setEnabled(permitida && impressaoRegistrada(posicao));
}

// Fills the summary's input from the assessment sheet's paraResumo. Without it, the regime is
// still set, and one failing step runs per copied caption plus three. With 10 captions that gives
// 13 raised errors before the unfilled input is returned.
FichaParaResumo Dec0003::fichaParaResumo() const
{
    FichaParaResumo f;
    f.regime = Contexto::atual().regime();
    if (const auto &copiar = m_interfaces.at(FichaApuracao).paraResumo) {
        passo("Toolbar1_ButtonMenuClick", __LINE__, [&] { copiar(f); });
        return f;
    }
    // No sheet to read: each caption and box the summary copies is missing, and said so on its own
    // (the three boxes of items 11, 23 and 24 after the captions).
    for (qsizetype i = 0; i < legendasCopiadasResumo().size() + 3; ++i)
        passo("Toolbar1_ButtonMenuClick", __LINE__, [] {
            // Error 91 with its message is raised inside each step of the loop.
            PELK_RAISE(91, QStringLiteral("Dec0003"), QStringLiteral("Object variable or With block variable not set"));
        });
    return f;
}

void Dec0003::Toolbar1_ButtonMenuClick(int posicao)
{
    // A position whose print nobody registered does nothing at all.
    const AberturaImpressao abrir = aberturaImpressao(posicao);
    if (!abrir)
        return;
    PedidoImpressao pedido;
    pedido.entrada = posicao;
    pedido.pai = this;
    switch (posicao) {
    case EntradaLivroEntradas:
    case EntradaLivroSaidas:
        // The note type is "1" for the entries ledger and "2" for the exits ledger. It is also
        // stored in the module's strTipoNota.
        pedido.tipoNota = posicao == EntradaLivroEntradas ? QStringLiteral("1") : QStringLiteral("2");
        ModPelk::strTipoNota = pedido.tipoNota;
        break;
    case EntradaRegistroApuracao:
    case EntradaResumo:
        // The assessment ledger and the summary need an assessment first when precisaApurarAntes
        // says so. The request is dropped whatever the answer; a yes only switches to the
        // assessment sheet.
        if (precisaApurarAntes(Contexto::atual().regime(), bolApurado())) {
            // Entering the assessment sheet runs the assessment; the user asks for the print again.
            if (MsgBox(QStringLiteral("Será necessário primeiramente apurar o Imposto, Deseja fazer isso agora"),
                       Botoes::SimNao, Icone::Pergunta, QStringLiteral("PELK")) == Resposta::Sim)
                passo("Toolbar1_ButtonMenuClick", __LINE__, [&] { m_TabDec->setCurrentIndex(FichaApuracao); });
            return;
        }
        // Only the summary carries the prepared summary data.
        if (posicao == EntradaResumo)
            pedido.resumo = prepararResumo(fichaParaResumo());
        break;
    default:
        break;
    }
    passo("Toolbar1_ButtonMenuClick", __LINE__, [&] { abrir(pedido); });
}

bool &Dec0003::bolMudouRegime()
{
    // A reference to the module flag, so a caller can set it through this call, as Form_Load does
    // to clear it.
    return ModPelk::Dec0003_bolMudouRegime;
}

bool &Dec0003::bolApurado()
{
    // A reference to the module's shared flag: rodarApuracao sets it and Form_Unload clears it
    // through this call.
    return ModPelk::bolApurado;
}

QString Dec0003::textoIndisponivel(const QString &ficha)
{
    // The caption is trimmed first: " Apuração do Imposto" is quoted as "Apuração do Imposto".
    return QStringLiteral("A ficha \"%1\" não está disponível nesta versão do programa.").arg(ficha.trimmed());
}

// ---- items ------------------------------------------------------------------------------------

bool Dec0003::somenteLeitura() const
{
    return Contexto::atual().somenteLeitura();
}

bool Dec0003::gravarValores(const QMap<int, Moeda> &valores)
{
    // Writes under the declaration's key. A refusal with a reason is shown to the user, one
    // without a reason is silent, and the result of the write is returned.
    const ResultadoGravacao r = formulario::gravarValores(chave(), valores);
    if (!r.ok && !r.motivo.isEmpty())
        MsgBox(r.motivo, Botoes::Ok, Icone::Exclamacao, TituloAviso);
    return r.ok;
}

bool Dec0003::lerValoresDoMapa(const QList<int> &numeros, QMap<int, Moeda> &valores)
{
    // Reads the items in the order given and stops at the first bad one, leaving in valores the
    // items read before it. The padded number shows item 7 as "007".
    for (int n : numeros) {
        const auto lido = m_itens->lido(n);
        if (!lido) {
            MsgBox(QStringLiteral("O valor \"%1\" do item %2 não é um valor válido: nada foi gravado. "
                                  "Corrija o valor e grave novamente.")
                       .arg(m_itens->texto(n))
                       .arg(n, 3, 10, QLatin1Char('0')),
                   Botoes::Ok, Icone::Exclamacao, TituloAviso);
            return false;
        }
        if (!lido->dentroDoLimite()) {
            MsgBox(textoValorAcimaDoLimite(m_itens->texto(n)), Botoes::Ok, Icone::Exclamacao, TituloAviso);
            // Focus goes to an enabled, visible box of that item; when several exist, the last one
            // found keeps it.
            for (CaixaValor *caixa : findChildren<CaixaValor *>())
                if (caixa->item() == n && caixa->isEnabled() && !caixa->isHidden())
                    caixa->setFocus(Qt::OtherFocusReason);
            return false;
        }
        valores.insert(n, *lido);
    }
    return true;
}

bool Dec0003::gravarItens(const QList<int> &numeros)
{
    QMap<int, Moeda> valores;
    // The && stops the write unless every item was read and within its limit, so a bad item stores
    // nothing.
    return lerValoresDoMapa(numeros, valores) && gravarValores(valores);
}

bool Dec0003::carregarItens(const QList<int> &numeros, Ausente ausente)
{
    // A failed read changes no item and answers false.
    const auto lidos = lerValores(chave(), numeros);
    if (!lidos)
        return false;
    // An item with no stored value becomes zero under Ausente::Zero and is cleared under any other
    // choice.
    for (int n : numeros) {
        if (lidos->contains(n))
            m_itens->definir(n, lidos->value(n));
        else if (ausente == Ausente::Zero)
            m_itens->definir(n, Moeda());
        else
            m_itens->limpar(n);
    }
    return true;
}


template <class P, class F>
bool Dec0003::oferecido(F P::*membro)
{
    // Offered only when the procedure table of type P is plugged and this member holds a function.
    const P *p = procedimentosLigados<P>();
    return p && bool(p->*membro);
}

template <class P, class F, class... A>
bool Dec0003::rodar(F P::*membro, int ficha, const char *nome, A... argumentos)
{
    const P *p = procedimentosLigados<P>();
    // An unplugged table counts the same as an empty member.
    const F procedimento = p ? p->*membro : F();
    if (!procedimento) {
        // A procedure of a sheet that is not plugged in: the sheet itself says it is not available.
        if (ficha >= 0 && !fichaRegistrada(ficha))
            return false;
        // Anything else is a fault the user is told of, never a step silently skipped.
        qWarning("Procedimento não registrado: %s", nome);
        MsgBox(QStringLiteral("O procedimento %1 não está disponível nesta versão do programa.")
                   .arg(QString::fromUtf8(nome)),
               Botoes::Ok, Icone::Critico, TituloAviso);
        return false;
    }
    try {
        // Any exception from the procedure goes to tratarErro under the procedure's name, and the
        // answer becomes false.
        return procedimento(*this, argumentos...);
    } catch (...) {
        tratarErro(QStringLiteral("Dec0003"), QString::fromUtf8(nome), __LINE__);
    }
    return false;
}

// Each line defines a parameterless method named after the member it runs. The third argument is
// the sheet whose absence silences it: Carrega_List_ECF, for example, runs
// ProcedimentosDocumentos::Carrega_List_ECF and stays silent when FichaECF is unplugged.
#define PELK_PROCEDIMENTO(P, nome, ficha) \
    bool Dec0003::nome() { return rodar(&P::nome, ficha, #nome); }
PELK_PROCEDIMENTO(ProcedimentosDocumentos, Carrega_List_Notas, FichaEntradas)
PELK_PROCEDIMENTO(ProcedimentosDocumentos, Carrega_List_SerieD, FichaTaloes)
PELK_PROCEDIMENTO(ProcedimentosDocumentos, Carrega_List_ECF, FichaECF)
PELK_PROCEDIMENTO(ProcedimentosDocumentos, Carrega_List_Notas_Trans, FichaTransporte)
PELK_PROCEDIMENTO(ProcedimentosDocumentos, Carrega_List_Servicos, FichaIntermunicipal)
PELK_PROCEDIMENTO(ProcedimentosDocumentos, Confirmar_Tab_01, FichaEntradas)
PELK_PROCEDIMENTO(ProcedimentosDocumentos, Confirmar_Tab_02, FichaSaidas)
PELK_PROCEDIMENTO(ProcedimentosDocumentos, Confirmar_Tab_03, FichaTaloes)
PELK_PROCEDIMENTO(ProcedimentosDocumentos, Confirmar_Tab_04, FichaECF)
PELK_PROCEDIMENTO(ProcedimentosDocumentos, Confirmar_Tab_05, FichaTransporte)
PELK_PROCEDIMENTO(ProcedimentosDocumentos, Confirmar_Tab_06, FichaIntermunicipal)
PELK_PROCEDIMENTO(ProcedimentosApuracao, Carrega_Grade_Ocorrencias, FichaApuracao)
PELK_PROCEDIMENTO(ProcedimentosApuracao, Busca_Valores_Tab_07, FichaApuracao)
PELK_PROCEDIMENTO(ProcedimentosApuracao, Interface_FichaApuracao, FichaApuracao)
PELK_PROCEDIMENTO(ProcedimentosApuracao, Confirmar_Tab_07, FichaApuracao)
PELK_PROCEDIMENTO(ProcedimentosApuracao, Acumular_CreditosEntradas, FichaApuracao)
PELK_PROCEDIMENTO(ProcedimentosIncentivo, Carrega_Grade_IncentivoFiscal, FichaIncentivo)
PELK_PROCEDIMENTO(ProcedimentosIncentivo, Busca_Valores_Tab_10, FichaIncentivo)
PELK_PROCEDIMENTO(ProcedimentosIncentivo, Acumular_Faturamento_Producao, FichaIncentivo)
PELK_PROCEDIMENTO(ProcedimentosIncentivo, Acumular_IncentivoFiscal, FichaIncentivo)
PELK_PROCEDIMENTO(ProcedimentosIncentivo, Confirmar_Tab_10, FichaIncentivo)
PELK_PROCEDIMENTO(ProcedimentosIncentivo, Deletar_KOMR, FichaIncentivo)
PELK_PROCEDIMENTO(ProcedimentosRecolhimento, Carrega_Grade_Recolhimento, FichaRecolhimento)
PELK_PROCEDIMENTO(ProcedimentosRecolhimento, Busca_Valores_Tab_09, FichaRecolhimento)
PELK_PROCEDIMENTO(ProcedimentosRecolhimento, Calcula_Recolhimento_Devido, FichaRecolhimento)
PELK_PROCEDIMENTO(ProcedimentosRecolhimento, Excluir_Recolhimento, FichaRecolhimento)
#undef PELK_PROCEDIMENTO

bool Dec0003::Excluir(int ficha)
{
    // -1 names no sheet, so a missing Excluir or Limpar_Tela is always reported. excluirNaFicha
    // and limparNaFicha check availability before calling.
    return rodar(&ProcedimentosDocumentos::Excluir, -1, "Excluir", ficha);
}

bool Dec0003::Limpar_Tela(int ficha)
{
    return rodar(&ProcedimentosDocumentos::Limpar_Tela, -1, "Limpar_Tela", ficha);
}

bool Dec0003::Confirmar_Tab_09(int Confirma)
{
    // Confirma is passed through unchanged to the payments save.
    return rodar(&ProcedimentosRecolhimento::Confirmar_Tab_09, FichaRecolhimento, "Confirmar_Tab_09", Confirma);
}

// ---- the assessment run ---------------------------------------------------------------------------

namespace {

// The item a line of the credit detail stands for: the number its text begins with (0: none).
int itemDaLinhaDetalhe(ABGrid &detalhe, int linha)
{
    bool ok = false;
    // The first three characters of column 0 read as a number: a line starting "031" gives 31, and
    // a text such as "Tot" gives 0.
    const int n = detalhe.ArrayGrid(0, linha).toString().left(3).toInt(&ok);
    return ok ? n : 0;
}

bool celulaVazia(const QVariant &v)
{
    // Empty means invalid, null, or text that is blank after trimming.
    return !v.isValid() || v.isNull() || (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty());
}

QVariant celulaDe(const std::optional<Moeda> &v)
{
    // An absent value becomes empty text in the cell, not a zero.
    return v ? QVariant::fromValue(*v) : QVariant(QString());
}

}  // namespace

EntradaApuracao Dec0003::entradaApuracao(AlcanceApuracao alcance) const
{
    EntradaApuracao e;
    e.chave = chave();
    // Normal when the regime is unknown, although apurar does not run without a regime.
    e.regime = Contexto::atual().regime().value_or(Regime::Normal);
    e.alcance = alcance;
    // True only for "1" after trimming, as read from the contributor row in Form_Load.
    e.fecopEspecial = m_strFecopEspecial.trimmed() == QLatin1String("1");
    e.komr = m_intKOMR;
    // The incentive tab's visibility, which Form_Load set from the regime and KOMR.
    e.fichaIncentivo = m_TabDec->isTabVisible(FichaIncentivo);
    for (int item : m_itens->itens()) {
        // Items 30 to 37 live in the credit detail, not in boxes.
        if (item < 1 || item > 57 || (item >= 30 && item <= 37))
            continue;
        // Items the map cannot read are left out rather than counted as zero.
        if (const auto v = m_itens->lido(item))
            e.itens.insert(item, *v);
    }
    if (m_abgCredito) {
        for (int linha = 0; linha < m_abgCredito->RowCount(); ++linha) {
            const int item = itemDaLinhaDetalhe(*m_abgCredito, linha);
            const QVariant celula = m_abgCredito->ArrayGrid(1, linha);
            // A line whose text is no amount counts 0 and keeps its text unless the run writes it.
            e.detalhe.insert(item, celulaVazia(celula) ? std::nullopt
                                                       : std::optional<Moeda>(lerValor(celula).value_or(Moeda())));
        }
    }
    for (int linha : {7, 10})
        if (const auto pago = recolhidoNaLinha(linha))
            e.recolhido.insert(linha, *pago);
    return e;
}

std::optional<Moeda> Dec0003::recolhidoNaLinha(int linha) const
{
    const QuadroRecolhimentoFormulario *q = quadroRecolhimento();
    // Null when no payments frame is plugged. The const_cast is there because the frame takes a
    // non-const form.
    return q ? q->recolhido(const_cast<Dec0003 &>(*this), linha) : std::nullopt;
}

// Shows computed values in payment lines. A line the frame does not hold is skipped. A line with
// any value over the limit is skipped after the user is told that value. The remaining lines go to
// the frame in one step.
void Dec0003::mostrarNasLinhas(const ValoresLinhas &valores)
{
    const QuadroRecolhimentoFormulario *q = quadroRecolhimento();
    if (!q)
        return;
    ValoresLinhas aceitos;
    for (auto linha = valores.cbegin(); linha != valores.cend(); ++linha) {
        // The lines exist once the payments sheet laid them down; none is made here.
        if (!q->recolhido(*this, linha.key()))
            continue;
        const auto alem = std::find_if(linha.value().cbegin(), linha.value().cend(),
                                       [](const std::optional<Moeda> &v) { return v && !v->dentroDoLimite(); });
        if (alem != linha.value().cend()) {
            MsgBox(textoValorAcimaDoLimite((*alem)->padrao()), Botoes::Ok, Icone::Exclamacao, TituloAviso);
            continue;
        }
        aceitos.insert(linha.key(), linha.value());
    }
    if (!aceitos.isEmpty())
        passo("TabDec_Click", __LINE__, [&] { q->mostrar(*this, aceitos); });
}

void Dec0003::aplicarApuracao(const ResultadoApuracao &r)
{
    {
        // The inner block limits the Silencio guard to the item writes; the grid, the payment
        // lines and the message below run after it ends.
        MapaItens::Silencio silencio(*m_itens);
        // Only items the run wrote and has a value for are set; all other items keep what the user
        // sees.
        for (int item : r.escritos)
            if (r.itens.contains(item))
                m_itens->definir(item, r.itens.value(item));
    }
    if (m_abgCredito) {
        for (int linha = 0; linha < m_abgCredito->RowCount(); ++linha) {
            // Each detail line is matched by its item number and is a separate step; a line whose
            // item was not written keeps its text.
            passo("TabDec_Click", __LINE__, [&] {
                const int item = itemDaLinhaDetalhe(*m_abgCredito, linha);
                if (r.escritos.contains(item) && r.detalhe.contains(item))
                    m_abgCredito->ArrayGrid(1, linha, celulaDe(r.detalhe.value(item)));
            });
        }
        passo("TabDec_Click", __LINE__, [&] { m_GrdCredito->Refresh(); });
    }
    mostrarNasLinhas(r.recolhimento);
    // A warning is shown first, then focus moves to the box of its item on the assessment sheet. A
    // missing or disabled box raises error 5 inside the step instead.
    if (r.aviso) {
        MsgBox(r.aviso->texto, Botoes::Ok, Icone::Critico, TituloAviso);
        if (r.aviso->itemFoco > 0) {
            passo("ValidarDebitoCredito", __LINE__, [&] {
                CaixaValor *caixa = nullptr;
                for (CaixaValor *c : pagina(FichaApuracao)->findChildren<CaixaValor *>())
                    if (c->item() == r.aviso->itemFoco)
                        caixa = c;
                if (!caixa || !caixa->isEnabled())
                    PELK_RAISE(5u, QStringLiteral("Dec0003"), QStringLiteral("Chamada de procedimento ou argumento inválido"));
                caixa->setFocus(Qt::OtherFocusReason);
            });
        }
    }
}

// Runs the plugged assessment over the form's current values and applies its result. Answers false
// when nothing is plugged, when no regime is set, or when the run does not return inside its step.
bool Dec0003::apurar(AlcanceApuracao alcance, const std::function<void(int)> &progresso)
{
    const ExecucaoApuracao execucao = execucaoApuracao();
    if (!execucao) {
        // A sheet nobody plugged in says it is not available itself; anything else is a fault.
        if (fichaRegistrada(FichaApuracao)) {
            qWarning("Apuração não registrada");
            MsgBox(QStringLiteral("A apuração do imposto não está disponível nesta versão do programa."), Botoes::Ok,
                   Icone::Critico, TituloAviso);
        }
        return false;
    }
    // A declaration is always opened under a regime; without one there is nothing to assess.
    if (!Contexto::atual().regime())
        return false;
    ResultadoApuracao resultado;
    bool ok = false;
    passo("TabDec_Click", __LINE__, [&] {
        // A null progress function is replaced by one that does nothing, so the run may always
        // call it.
        resultado = execucao(entradaApuracao(alcance), progresso ? progresso : [](int) {});
        // Set only after the run returned, so a run that did not finish leaves the form as it was.
        ok = true;
    });
    if (ok)
        aplicarApuracao(resultado);
    return ok;
}

// ---- set-up -----------------------------------------------------------------------------------

void Dec0003::Form_Load()
{
    // Runs once, before the form is shown, and stops after the title and toolbar steps when no
    // declaration is open at all. The order below matters: the tabs, the menu and the lock depend
    // on the contributor fields, the lists get their columns before the loaders fill them, and the
    // regime-change flag is consumed last.
    const Contexto &ctx = Contexto::atual();
    QString komr;

    passo("Form_Load", __LINE__, [&] { setWindowTitle(ModPelk::TituloPrograma); });
    // The grid models were made and bound with the form's controls.
    passo("Form_Load", __LINE__, [&] {
        if (JanelaPrincipal *j = janelaPrincipal())
            j->habilitarBarraFerramentas(false);
    });
    // Set before the early return, so TabDec_Click works from here on even for a form with nothing
    // open.
    m_carregado = true;
    if (!ctx.periodoAberto() && ctx.ie() <= 0 && !ctx.tipoAberto())
        return;

    // An empty key raises inside this step and leaves m_strPeriodo empty, so the month below
    // matches neither "06" nor "12".
    passo("Form_Load", __LINE__, [&] {
        m_strPeriodo = ctx.periodoAberto() ? ctx.periodoAberto()->chave() : QString();
        if (m_strPeriodo.isEmpty())
            tiposIncompativeis();
    });
    // Characters 5 and 6 of the period key: a key "201206" shows the annual sheet and menu entry
    // 8, and "201212" shows the intermunicipal sheet and entry 7.
    const QString mes = m_strPeriodo.mid(4, 2);
    passo("Form_Load", __LINE__, [&] {
        const bool junho = mes == QLatin1String("06");
        m_TabDec->setTabVisible(FichaAnuais, junho);
        habilitarEntradaMenu(8, junho);
    });
    passo("Form_Load", __LINE__, [&] {
        const bool dezembro = mes == QLatin1String("12");
        m_TabDec->setTabVisible(FichaIntermunicipal, dezembro);
        habilitarEntradaMenu(7, dezembro);
    });
    // Without an IE no contributor field is read, and the empty komr then fails the number check
    // below.
    if (ctx.ie() > 0) {
        const QVariantList ie = {ctx.ie()};
        const QString tabela = QStringLiteral("PELK_CONTRIBUINTE");
        const QString condicao = QStringLiteral("IE = ?");
        m_strPrestador = ModPelk::Busca_Nome_Geral(QStringLiteral("[Prestador]"), tabela, condicao, ie);
        m_strUsuarioECF = ModPelk::Busca_Nome_Geral(QStringLiteral("[ECF]"), tabela, condicao, ie);
        komr = ModPelk::Busca_Nome_Geral(QStringLiteral("[KOMR]"), tabela, condicao, ie);
        m_strFecopEspecial = ModPelk::Busca_Nome_Geral(QStringLiteral("[FecopEspecial]"), tabela, condicao, ie);
    }
    // Payments and incentive stay disabled until rodarApuracao enables both, or until
    // PrepararSimplesNacional enables payments.
    passo("Form_Load", __LINE__, [&] {
        m_TabDec->setTabEnabled(FichaRecolhimento, false);
        m_TabDec->setTabEnabled(FichaIncentivo, false);
    });
    // Bloqueia_PELK(true) enables, so a read-only declaration gets false and every listed control
    // is locked.
    passo("Form_Load", __LINE__, [&] { Bloqueia_PELK(!somenteLeitura()); });
    passo("Form_Load", __LINE__, [&] {
        // "2" in Prestador disables the intermunicipal tab, and "2" in ECF disables the ECF tab
        // below.
        if (m_strPrestador == QLatin1String("2"))
            m_TabDec->setTabEnabled(FichaIntermunicipal, false);
    });
    passo("Form_Load", __LINE__, [&] {
        if (m_strUsuarioECF == QLatin1String("2"))
            m_TabDec->setTabEnabled(FichaECF, false);
    });
    // A KOMR that is not a number raises, and m_intKOMR keeps its previous value.
    passo("Form_Load", __LINE__, [&] {
        bool ok = false;
        const int n = komr.trimmed().toInt(&ok);
        if (!ok)
            tiposIncompativeis();
        m_intKOMR = qint16(n);
    });
    passo("Form_Load", __LINE__, [&] {
        // The incentive tab is shown under the Normal regime unless KOMR is "2". From period
        // 201209 with KOMR "3" or "4" it takes the presumed-credit form: 201210 with "3" is
        // presumed credit, while 201208 with "3" keeps the plain incentive grid.
        if (Contexto::atual().regime() == Regime::Normal && komr != QLatin1String("2")) {
            m_TabDec->setTabVisible(FichaIncentivo, true);
            const bool presumido = m_strPeriodo.toInt() >= 201209
                                   && (komr == QLatin1String("3") || komr == QLatin1String("4"));
            aplicarVarianteIncentivo(presumido);
        } else {
            m_TabDec->setTabVisible(FichaIncentivo, false);
        }
    });
    passo("Form_Load", __LINE__, [&] { m_TabDec->setTabVisible(FichaApuracao, true); });
    montarListas();
    passo("Form_Load", __LINE__, [&] {
        m_objApuracao.setIE(ctx.ie() > 0 ? QString::number(ctx.ie()) : QString());
        m_objApuracao.setPeriodo(m_strPeriodo);
        m_objApuracao.setTipoDeclaracao(ctx.tipoAberto() ? double(*ctx.tipoAberto()) : 0.0);
    });

    // The loaders run one after another. Those going through rodar skip quietly for unplugged
    // sheets, and an error in one does not keep the next from running.
    Carrega_Grade_Ocorrencias();
    Carregar_Combos();
    Carrega_Grade_Anual();
    Carrega_List_ECF();
    Carrega_Grade_Recolhimento();
    Carrega_List_Notas();
    Carrega_List_SerieD();
    Carrega_List_Notas_Trans();
    Carrega_List_Servicos();
    Carrega_Grade_IncentivoFiscal();

    // Freshly loaded: nothing is unsaved and neither the payments nor the annual sheet has been
    // opened.
    m_bolDeclaracaoSalva = true;
    m_bolAbriuRecolhimento = false;
    m_bolAbriuAnuais = false;
    // A read-only declaration cannot be assessed again, so it never has to be.
    m_bolFaltaApurar = bolMudouRegime() && !somenteLeitura();
    // The module flag is consumed here, so the next form opened does not see the same regime
    // change.
    bolMudouRegime() = false;

    // Simples Nacional prepares its own sheets and decides menu entry 6; every other regime simply
    // enables entry 6.
    if (Contexto::atual().regime() == Regime::SimplesNacional)
        PrepararSimplesNacional();
    else
        passo("Form_Load", __LINE__, [&] { habilitarEntradaMenu(6, true); });
}

void Dec0003::aplicarVarianteIncentivo(bool creditoPresumido)
{
    // The hidden grid marks the variant: rodarIncentivo later chooses its work by which of the two
    // grids is visible.
    const InterfaceFicha &ficha = m_interfaces.at(FichaIncentivo);
    if (creditoPresumido) {
        m_TabDec->setTabText(FichaIncentivo, QStringLiteral("Apurar Crédito Presumido"));
        m_GrdIncentivo->hide();
        if (ficha.legendaTotal)
            ficha.legendaTotal(QStringLiteral("Total Credito Presumido"));
    } else {
        m_GrdIncentivoCred->hide();
    }
    // Items 305 and 306 are shown only for presumed credit, and only when the sheet offers
    // mostrarItem.
    if (ficha.mostrarItem)
        for (int item : {305, 306})
            ficha.mostrarItem(item, creditoPresumido);
}

void Dec0003::montarListas()
{
    // Column headers are separated by ";". Column 7, Vl.Total, is right-aligned further down.
    const QString notas = QStringLiteral("Num.Nota;Modelo;Serie;Sub-Serie;CFOP;UF;CNPJ/CPF;Vl.Total;");
    const QString oculta = QStringLiteral(";");
    passo("Form_Load", __LINE__, [&] { ModPelk::Monta_List_View(m_LtvEntradas, 0, notas, QString(), oculta); });
    passo("Form_Load", __LINE__, [&] { ModPelk::Monta_List_View(m_LtvSaidas, 0, notas, QString(), oculta); });
    passo("Form_Load", __LINE__, [&] { ModPelk::Monta_List_View(m_LsvNFtrans, 0, notas, QString(), oculta); });
    passo("Form_Load", __LINE__, [&] {
        ModPelk::Monta_List_View(
            m_LtvTaloes, 0, QStringLiteral("Data Emissão;Modelo;Serie;Sub-Serie;Num.Inicio;Num.Final;Valor Contábil;"),
            QString(), oculta);
    });
    passo("Form_Load", __LINE__, [&] {
        ModPelk::Monta_List_View(m_LtvECF, 0,
                                 QStringLiteral("Data Emissão;ECF;COO Inicial;COO Final;N.CRZ;GT Inicio;GT Final;"
                                                "Venda Bruta;ICMS Acumulado;"),
                                 QString(), oculta);
    });
    passo("Form_Load", __LINE__, [&] {
        ModPelk::Monta_List_View(m_LtvST, 0, QStringLiteral("Situação Tributária;Valor Acumulado;ICMS Débito;"), QString(),
                                 oculta);
    });
    passo("Form_Load", __LINE__, [&] {
        ModPelk::Monta_List_View(m_LstSubst, 0,
                                 QStringLiteral("Tipo de Serviço;Municipío;CPF/CNPJ;Total Entradas;Total Saídas;"),
                                 QString(), QString());
    });
    const Qt::Alignment direita = Qt::AlignRight | Qt::AlignVCenter;
    passo("Form_Load", __LINE__, [&] {
        m_LstSubst->setColumnAlignment(3, direita);
        m_LstSubst->setColumnAlignment(4, direita);
        m_LtvEntradas->setColumnAlignment(7, direita);
        m_LtvSaidas->setColumnAlignment(7, direita);
        m_LtvST->setColumnAlignment(1, direita);
        m_LtvST->setColumnAlignment(2, direita);
        m_LtvTaloes->setColumnAlignment(6, direita);
    });
    passo("Form_Load", __LINE__, [&] {
        // Narrows column 1 of the tax-situation list by 1000 twips converted to pixels, never
        // below 20 px: 120 px minus 67 px gives 53 px.
        const int largura = m_LtvST->columnWidth(1) - m_LtvST->pixelsFromTwips(1000);
        m_LtvST->setColumnWidth(1, qMax(20, largura));
    });
    for (ListView *l : {m_LtvEntradas, m_LtvSaidas, m_LsvNFtrans, m_LtvTaloes, m_LtvECF, m_LtvST, m_LstSubst})
        l->setSmallIcons(m_imagens);
}

void Dec0003::Bloqueia_PELK(bool habilitar)
{
    // The payments sheet locks its own controls (QuadroRecolhimentoFormulario::habilitar).
    for (const InterfaceFicha &interface : std::as_const(m_interfaces)) {
        // Each listed control is switched in its own step, so one failure does not stop the rest.
        // Null entries are skipped.
        for (QWidget *w : interface.bloqueados)
            passoSuporte("Bloqueia_PELK", __LINE__, [&] {
                if (w)
                    w->setEnabled(habilitar);
            });
    }
    if (const QuadroRecolhimentoFormulario *q = quadroRecolhimento())
        passoSuporte("Bloqueia_PELK", __LINE__, [&] { q->habilitar(*this, habilitar); });
}

void Dec0003::Carregar_Combos()
{
    Recordset rs;
    // A single recordset is reused for both queries and closed after each one, even when it failed
    // to open.
    passoSuporte("Carregar_Combos", __LINE__, [&] {
        if (!ModPelk::AbreTabela(QStringLiteral("Select * From PELK_UF"), rs))
            return;
        for (; !rs.eof(); rs.moveNext()) {
            // Each entry is the UF, " - " and the description. All three UF combos get the same
            // list.
            const QString entrada = rs.texto(QStringLiteral("UF")) + QStringLiteral(" - ") + rs.texto(QStringLiteral("DESCRICAO"));
            m_CmbSUFDest->addItem(entrada);
            m_cmbUFRem->addItem(entrada);
            m_CmbUFTransp->addItem(entrada);
        }
    });
    ModPelk::FechaRS(rs);
    passoSuporte("Carregar_Combos", __LINE__, [&] {
        if (!ModPelk::AbreTabela(QStringLiteral("Select * From PELK_MUNICIPIO order by NOME_MUNIC"), rs))
            return;
        for (; !rs.eof(); rs.moveNext()) {
            const QString codigo = rs.texto(QStringLiteral("COD_MUNIC"));
            // The municipality code is left-padded to four digits: code 12 shows as "0012 - "
            // followed by the name.
            m_CmbMunicipios->addItem(codigo.rightJustified(4, QLatin1Char('0')) + QStringLiteral(" - ")
                                   + rs.texto(QStringLiteral("NOME_MUNIC")));
        }
    });
    ModPelk::FechaRS(rs);
    // Nothing is chosen until the user chooses: a save must never take the first entry as a choice.
    for (QComboBox *c : {m_CmbSUFDest, m_cmbUFRem, m_CmbUFTransp, m_CmbMunicipios})
        c->setCurrentIndex(-1);
}

void Dec0003::IniciarEmCampo(int ficha)
{
    // Focus moves only to a field that exists, is enabled and accepts focus; an index outside the
    // sheets does nothing.
    passo("IniciarEmCampo", __LINE__, [&] {
        if (ficha < 0 || ficha >= m_interfaces.size())
            return;
        QWidget *campo = m_interfaces.at(ficha).primeiroCampo;
        if (campo && campo->isEnabled() && campo->focusPolicy() != Qt::NoFocus)
            campo->setFocus(Qt::OtherFocusReason);
    });
}

// ---- Simples Nacional ------------------------------------------------------------------------

bool Dec0003::periodoSimplesSemRecolhimento() const
{
    // A text comparison of the first six characters: for YYYYMM keys it selects 201003 to 201212.
    // "201106" is inside; "201002" and "201301" are not.
    const QString p = m_strPeriodo.left(6);
    return p > QLatin1String("201002") && p < QLatin1String("201301");
}

void Dec0003::PrepararSimplesNacional()
{
    const bool leitura = somenteLeitura();
    const bool semRecolhimento = periodoSimplesSemRecolhimento();
    bool pagamentosLimpos = true;
    // Under Simples Nacional the assessment sheet is hidden, but its values are still loaded and
    // zeroed below.
    passo("PrepararSimplesNacional", __LINE__, [&] { m_TabDec->setTabVisible(FichaApuracao, false); });
    if (semRecolhimento) {
        passo("PrepararSimplesNacional", __LINE__, [&] { m_TabDec->setTabVisible(FichaRecolhimento, false); });
        // Old payments are deleted only when the declaration is writable. pagamentosLimpos becomes
        // false when the delete is not offered or fails.
        if (!leitura)
            pagamentosLimpos = oferecido(&ProcedimentosRecolhimento::Excluir_Recolhimento)
                               && Excluir_Recolhimento();
        passo("PrepararSimplesNacional", __LINE__, [&] { habilitarEntradaMenu(6, false); });
    } else {
        passo("PrepararSimplesNacional", __LINE__, [&] { m_TabDec->setTabEnabled(FichaRecolhimento, true); });
        passo("PrepararSimplesNacional", __LINE__, [&] { habilitarEntradaMenu(6, true); });
    }
    passo("PrepararSimplesNacional", __LINE__, [&] { m_TabDec->setTabVisible(FichaIncentivo, false); });
    // Loads the stored assessment values even though the sheet is hidden, so the zeroing starts
    // from them.
    Busca_Valores_Tab_07();
    // A read-only declaration is shown as stored.
    if (leitura)
        return;

    // The assessment boxes and the credit detail at zero, then saved.
    const bool zerou = apurar(AlcanceApuracao::ZerarSimples);
    // The save runs only when the zeroing succeeded and the save is offered.
    const bool gravou = zerou && oferecido(&ProcedimentosApuracao::Confirmar_Tab_07) && Confirmar_Tab_07();
    // Worked on only once the zeroed items and the cleared payments are stored.
    if (semRecolhimento && gravou && pagamentosLimpos)
        marcarApurada();
}

// ---- sheet changes ------------------------------------------------------------------------------

void Dec0003::mostrarAlerta(bool mostrar, int progresso)
{
    // A negative progress leaves the bar's value as it is.
    if (progresso >= 0)
        m_PrgTermo->setValue(progresso);
    if (mostrar) {
        m_Fra_Alerta->show();
        m_Fra_Alerta->raise();
        // repaint paints the frame at once instead of waiting for the event loop.
        m_Fra_Alerta->repaint();
    } else {
        m_Fra_Alerta->hide();
    }
}

void Dec0003::ajustarChavesItem()
{
    // Keys the item object with the declaration's IE, period number and type.
    const ChaveDeclaracao k = chave();
    m_objItem.setIE(qint32(k.ie));
    m_objItem.setPeriodo(k.periodo.numero());
    m_objItem.setTipo_Declaracao(qint16(k.tipo));
}

bool Dec0003::marcarApurada()
{
    // A read-only declaration is never marked; otherwise its state is changed to "1" under its
    // key.
    if (somenteLeitura())
        return false;
    const ChaveDeclaracao k = chave();
    return ModPelk::MudaEstadoDeclaracao(k, QStringLiteral("1"));
}

void Dec0003::TabDec_Click(int /*fichaAnterior*/)
{
    // Ignored until Form_Load sets m_carregado, so tab changes during set-up do nothing.
    if (!m_carregado)
        return;
    const int ficha = m_TabDec->currentIndex();
    IniciarEmCampo(ficha);
    switch (ficha) {
    case FichaApuracao:
        rodarApuracao();
        break;
    case FichaIncentivo:
        rodarIncentivo();
        break;
    case FichaRecolhimento:
        rodarRecolhimento();
        break;
    case FichaAnuais:
        // The annual values are loaded on each visit, and m_bolAbriuAnuais makes salvarAoFechar
        // save them.
        passo("TabDec_Click", __LINE__, [&] { Busca_Valores_Tab_08(); });
        m_bolAbriuAnuais = true;
        break;
    default:
        break;
    }
}

void Dec0003::rodarApuracao()
{
    const bool leitura = somenteLeitura();
    passo("TabDec_Click", __LINE__, [&] { mostrarAlerta(true); });
    // Stored values are loaded unless an assessment is already on the sheet; a read-only
    // declaration always reloads them.
    if (!bolApurado() || leitura)
        Busca_Valores_Tab_07();
    passo("TabDec_Click", __LINE__, [&] {
        // Entering the assessment enables the payments and incentive sheets that Form_Load
        // disabled.
        m_TabDec->setTabEnabled(FichaRecolhimento, true);
        m_TabDec->setTabEnabled(FichaIncentivo, true);
    });
    m_PrgTermo->setValue(10);
    ajustarChavesItem();
    // Lets the wait frame paint while user input stays queued.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    Interface_FichaApuracao();

    // A read-only declaration shows what is stored.
    if (!leitura && apurar(AlcanceApuracao::Completa, [this](int p) { m_PrgTermo->setValue(p); })) {
        // The sheet holds a computed assessment whatever the save does: entering it again keeps
        // what the user corrects after a refused or failed save, and saves that.
        bolApurado() = true;
        // Assessed only when everything the save writes was stored.
        const bool gravou = oferecido(&ProcedimentosApuracao::Confirmar_Tab_07) && Confirmar_Tab_07();
        if (gravou && marcarApurada())
            m_bolFaltaApurar = false;
        // Marked unsaved, so closing asks and runs the final save.
        m_bolDeclaracaoSalva = false;
    }
    passo("TabDec_Click", __LINE__, [&] { mostrarAlerta(false, 100); });
}

void Dec0003::rodarRecolhimento()
{
    const bool leitura = somenteLeitura();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    passo("TabDec_Click", __LINE__, [&] {
        mostrarAlerta(true, 0);
        m_PrgTermo->setValue(30);
    });
    m_bolAbriuRecolhimento = true;
    ajustarChavesItem();
    if (leitura) {
        Busca_Valores_Tab_09();
    } else {
        // When writable, the tax due is recomputed and saved. Only under Simples Nacional does
        // this count as the declaration's assessment.
        const bool apurou = apurar(AlcanceApuracao::ImpostoDevido);
        const bool gravou = apurou && oferecido(&ProcedimentosApuracao::Confirmar_Tab_07) && Confirmar_Tab_07();
        if (Contexto::atual().regime() == Regime::SimplesNacional && gravou && marcarApurada())
            m_bolFaltaApurar = false;
    }
    // 30, 50, 80 and 100 are only progress marks for the user.
    passo("TabDec_Click", __LINE__, [&] { m_PrgTermo->setValue(50); });
    m_PrgTermo->setValue(80);
    // Only a writable declaration recomputes the amount due.
    if (!leitura)
        Calcula_Recolhimento_Devido();
    passo("TabDec_Click", __LINE__, [&] {
        mostrarAlerta(false, 100);
        if (const QuadroRecolhimentoFormulario *q = quadroRecolhimento())
            q->aberta(*this);
    });
}

void Dec0003::rodarIncentivo()
{
    Busca_Valores_Tab_10();
    const InterfaceFicha &ficha = m_interfaces.at(FichaIncentivo);
    passo("TabDec_Click", __LINE__, [&] {
        // The visible grid chooses the variant. With the plain incentive grid, item 307 takes item
        // 40's value and items 305 and 306 are set to "0". With the presumed-credit grid, the
        // production turnover is accumulated.
        if (!m_GrdIncentivo->isHidden()) {
            m_itens->definir(307, m_itens->RetValor(40));
            m_itens->definirTexto(305, QStringLiteral("0"));
            m_itens->definirTexto(306, QStringLiteral("0"));
        } else if (!m_GrdIncentivoCred->isHidden()) {
            Acumular_Faturamento_Producao();
        }
    });
    passo("TabDec_Click", __LINE__, [&] {
        // After period 201203, KOMR 3 or 4 changes the law's title, and KOMR 4 also hides item
        // 306. Every other case keeps the incentive title.
        const bool depois = m_objItem.Periodo() > 201203;
        QString titulo = QStringLiteral("* Incentivo Fiscal - LEI Nº 4.859/1996");
        if (depois && m_intKOMR == 3) {
            titulo = QStringLiteral("* Crédito Presumido - LEI Nº 6.146/2011 - Ampliação");
        } else if (depois && m_intKOMR == 4) {
            titulo = QStringLiteral("* Crédito Presumido - LEI Nº 6.146/2011 - Implantação e Outras Hipóteses");
            if (ficha.mostrarItem)
                ficha.mostrarItem(306, false);
        }
        if (ficha.notaLei)
            ficha.notaLei(titulo);
    });
    passo("TabDec_Click", __LINE__, [&] {
        // Item 308 is item 5 minus item 6, and item 309 is item 27 minus item 24: items 5 = 1000
        // and 6 = 400 give 308 = 600.
        m_itens->definir(308, m_itens->RetValor(5) - m_itens->RetValor(6));
        m_itens->definir(309, m_itens->RetValor(27) - m_itens->RetValor(24));
    });
    Acumular_IncentivoFiscal();
}

// ---- toolbar ----------------------------------------------------------------------------------

void Dec0003::Toolbar1_ButtonClick(int indice)
{
    const int ficha = m_TabDec->currentIndex();
    passo("Toolbar1_ButtonClick", __LINE__, [&] {
        switch (indice) {
        case 1:
            // Clearing applies to the document sheets only.
            if (ficha >= FichaEntradas && ficha <= FichaIntermunicipal)
                limparNaFicha(ficha);
            break;
        case 3: {
            if (somenteLeitura()) {
                MsgBox(textoSomenteLeitura(), Botoes::Ok, Icone::Exclamacao, TituloAviso);
            } else {
                const ChaveDeclaracao k = chave();
                QString estado;
                // The declaration row is written first, and the sheet is saved only when that
                // write succeeds.
                if (ModPelk::GravarDeclaracao(k, estado))
                    Confirmar(ficha);
            }
            IniciarEmCampo(m_TabDec->currentIndex());
            break;
        }
        case 4:
            // Deleting applies to the document sheets and to the incentive sheet, whose delete is
            // Deletar_KOMR.
            if (ficha <= FichaIntermunicipal || ficha == FichaIncentivo) {
                if (somenteLeitura())
                    MsgBox(textoSomenteLeitura(), Botoes::Ok, Icone::Exclamacao, TituloAviso);
                else
                    excluirNaFicha(ficha);
            }
            break;
        // Buttons 2 and 5 reach the default case: 2 only opens its menu and 5 is hidden.
        case 6:
            fecharPelaBarra();
            break;
        default:
            break;
        }
    });
}

bool Dec0003::limparNaFicha(int ficha)
{
    if (!fichaRegistrada(ficha) || !oferecido(&ProcedimentosDocumentos::Limpar_Tela)) {
        MsgBox(textoIndisponivel(m_TabDec->tabText(ficha)), Botoes::Ok, Icone::Informacao, TituloAviso);
        return false;
    }
    return Limpar_Tela(ficha);
}

bool Dec0003::excluirNaFicha(int ficha)
{
    const bool incentivo = ficha == FichaIncentivo;
    if (!fichaRegistrada(ficha)
        || !(incentivo ? oferecido(&ProcedimentosIncentivo::Deletar_KOMR) : oferecido(&ProcedimentosDocumentos::Excluir))) {
        MsgBox(textoIndisponivel(m_TabDec->tabText(ficha)), Botoes::Ok, Icone::Informacao, TituloAviso);
        return false;
    }
    return incentivo ? Deletar_KOMR() : Excluir(ficha);
}

bool Dec0003::gravacaoOferecida(int ficha)
{
    switch (ficha) {
    case FichaEntradas: return oferecido(&ProcedimentosDocumentos::Confirmar_Tab_01);
    case FichaSaidas: return oferecido(&ProcedimentosDocumentos::Confirmar_Tab_02);
    case FichaTaloes: return oferecido(&ProcedimentosDocumentos::Confirmar_Tab_03);
    case FichaECF: return oferecido(&ProcedimentosDocumentos::Confirmar_Tab_04);
    case FichaTransporte: return oferecido(&ProcedimentosDocumentos::Confirmar_Tab_05);
    case FichaIntermunicipal: return oferecido(&ProcedimentosDocumentos::Confirmar_Tab_06);
    case FichaApuracao: return oferecido(&ProcedimentosApuracao::Confirmar_Tab_07);
    case FichaIncentivo: return oferecido(&ProcedimentosIncentivo::Confirmar_Tab_10);
    case FichaRecolhimento: return oferecido(&ProcedimentosRecolhimento::Confirmar_Tab_09);
    default: return false;
    }
}

// The save of a sheet (0 to 8; the annual sheet is the form's own Confirmar_Tab_08).
bool Dec0003::gravarFicha(int ficha, int Confirma)
{
    // Confirma reaches only the payments save; every call of gravarFicha in this form passes 0.
    switch (ficha) {
    case FichaEntradas: return Confirmar_Tab_01();
    case FichaSaidas: return Confirmar_Tab_02();
    case FichaTaloes: return Confirmar_Tab_03();
    case FichaECF: return Confirmar_Tab_04();
    case FichaTransporte: return Confirmar_Tab_05();
    case FichaIntermunicipal: return Confirmar_Tab_06();
    case FichaApuracao: return Confirmar_Tab_07();
    case FichaIncentivo: return Confirmar_Tab_10();
    case FichaRecolhimento: return Confirmar_Tab_09(Confirma);
    default: return false;
    }
}

void Dec0003::Confirmar(int ficha)
{
    passoSuporte("Confirmar", __LINE__, [&] {
        // The annual sheet is always saved by the form's own method, with no registration check.
        if (ficha == FichaAnuais) {
            Confirmar_Tab_08(0);
            return;
        }
        // A negative index or one beyond the payments sheet does nothing.
        if (ficha < 0 || ficha > FichaRecolhimento)
            return;
        // An unplugged sheet, or one without a save, gets the informative message instead.
        if (!fichaRegistrada(ficha) || !gravacaoOferecida(ficha)) {
            MsgBox(textoIndisponivel(m_TabDec->tabText(ficha)), Botoes::Ok, Icone::Informacao, TituloAviso);
            return;
        }
        gravarFicha(ficha, 0);
    });
}

// True when the declaration may close. When an assessment is still due it asks, and on yes
// switches to the sheet whose entering runs the assessment. It answers false either way, so the
// close stops.
bool Dec0003::DeclaracaoApurada()
{
    bool resultado = false;
    passo("DeclaracaoApurada", __LINE__, [&] {
        // Nothing may be stored for a read-only declaration: there is nothing to assess.
        if (somenteLeitura()) {
            resultado = true;
            return;
        }
        const bool simples = Contexto::atual().regime() == Regime::SimplesNacional;
        // Simples Nacional periods without payments need no assessment, so the pending flag is
        // dropped.
        if (simples && periodoSimplesSemRecolhimento())
            m_bolFaltaApurar = false;
        if (!m_bolFaltaApurar) {
            resultado = true;
            return;
        }
        // Simples Nacional is assessed by entering the payments sheet; any other regime by
        // entering the assessment sheet.
        const QString ficha = simples ? QStringLiteral("Recolhimentos no Período") : QStringLiteral("Apuração do Imposto");
        m_intResposta = MsgBox(QStringLiteral("Será necessário primeiro entrar na ficha [%1]. Deseja fazer isso agora?").arg(ficha),
                             Botoes::SimNao, Icone::Pergunta, QStringLiteral("PELK"));
        if (m_intResposta == Resposta::Sim)
            m_TabDec->setCurrentIndex(simples ? FichaRecolhimento : FichaApuracao);
    });
    return resultado;
}

bool Dec0003::salvarAoFechar(Botoes botoes)
{
    if (somenteLeitura())
        return true;
    QList<int> documentos;
    // Only document sheets the user typed in, which are plugged and have a save, are saved here.
    for (int ficha = FichaEntradas; ficha <= FichaIntermunicipal; ++ficha)
        if (fichaDigitada(ficha) && fichaRegistrada(ficha) && gravacaoOferecida(ficha))
            documentos << ficha;
    // Nothing is asked when everything is saved and nothing was typed.
    if (m_bolDeclaracaoSalva && documentos.isEmpty())
        return true;
    m_intResposta = MsgBox(QStringLiteral("Deseja salvar as alterações feitas em sua declaração?"), botoes,
                         Icone::Exclamacao, TituloAviso);
    // Cancelar keeps the form open; Não closes without saving.
    if (m_intResposta == Resposta::Cancelar)
        return false;
    if (m_intResposta != Resposta::Sim)
        return true;

    // A save that refused or failed keeps the form open so that nothing typed is lost.
    auto naoGravou = [] {
        MsgBox(QStringLiteral("As alterações não foram todas gravadas; a declaração continua aberta."), Botoes::Ok,
               Icone::Exclamacao, TituloAviso);
        return false;
    };
    // The documents' declaration row first, once for all of them.
    QString estado;
    // The declaration row is written once for all the documents, and only when there are documents
    // to save.
    if (!documentos.isEmpty() && !ModPelk::GravarDeclaracao(chave(), estado))
        return naoGravou();
    for (int ficha : documentos) {
        // The sheet is shown, so that a refusal points at its field.
        m_TabDec->setCurrentIndex(ficha);
        if (!gravarFicha(ficha, 0))
            return naoGravou();
    }
    // A stored document asks for the assessment again before the declaration may close.
    if (!documentos.isEmpty() && !DeclaracaoApurada())
        return false;
    // An unsaved assessment is recomputed and saved, together with the payments and annual sheets
    // when they were opened. The call stands before "&& ok", so every save runs even after one
    // fails, and any failure keeps the form open.
    if (!m_bolDeclaracaoSalva) {
        // A save that is not offered has nothing to store.
        apurar(AlcanceApuracao::ImpostoDevido);
        bool ok = !gravacaoOferecida(FichaApuracao) || Confirmar_Tab_07();
        if (m_bolAbriuRecolhimento)
            ok = (!gravacaoOferecida(FichaRecolhimento) || Confirmar_Tab_09(9)) && ok;
        if (m_bolAbriuAnuais)
            ok = Confirmar_Tab_08(9) && ok;
        if (!ok)
            return naoGravou();
    }
    return true;
}

void Dec0003::fecharPelaBarra()
{
    if (!DeclaracaoApurada())
        return;
    if (!salvarAoFechar(Botoes::SimNao))
        return;
    m_bolAbriuRecolhimento = false;
    m_bolAbriuAnuais = false;
    // The declaration list is opened before the form closes.
    servicos::executar(servicos::nomes::ListaDeclaracoes);
    // Tells closeEvent that the questions were already asked, so it goes straight to Form_Unload.
    m_saindoPelaBarra = true;
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        sub->close();
    else
        close();
    // Reset afterwards, so a later close that comes from elsewhere asks again.
    m_saindoPelaBarra = false;
}

bool Dec0003::Form_Unload()
{
    bool pode = false;
    passoSuporte("Form_Unload", __LINE__, [&] {
        // Unloading is allowed only when DeclaracaoApurada agrees.
        if (!DeclaracaoApurada())
            return;
        pode = true;
        // Resets the shared assessed flag, marks the form saved and re-enables the main window's
        // toolbar that Form_Load disabled.
        bolApurado() = false;
        m_bolDeclaracaoSalva = true;
        if (JanelaPrincipal *j = janelaPrincipal())
            j->habilitarBarraFerramentas(true);
    });
    return pode;
}

void Dec0003::closeEvent(QCloseEvent *evento)
{
    // A close after unloading is accepted without asking again.
    if (m_descarregado) {
        evento->accept();
        return;
    }
    // Closed with the main window: the same question as the toolbar's close, with Cancelar to
    // keep the program running.
    if (!m_saindoPelaBarra && (!DeclaracaoApurada() || !salvarAoFechar(Botoes::SimNaoCancelar))) {
        evento->ignore();
        return;
    }
    if (!Form_Unload()) {
        evento->ignore();
        return;
    }
    // Set before the signal, so a close reached while handling it is accepted without asking.
    m_descarregado = true;
    evento->accept();
    emit descarregado();
}

void Dec0003::limparPagina(int ficha)
{
    QWidget *p = pagina(ficha);
    if (!p)
        return;
    // Clears the page's plain text boxes. Numbered boxes and combo editors are skipped.
    for (QLineEdit *caixa : p->findChildren<QLineEdit *>()) {
        // The numbered boxes belong to the item map; a combo's own editor is cleared with it.
        if (qobject_cast<CaixaValor *>(caixa) || qobject_cast<QComboBox *>(caixa->parentWidget()))
            continue;
        caixa->clear();
    }
    for (QComboBox *c : p->findChildren<QComboBox *>()) {
        // Index -1 leaves the combo with nothing chosen.
        c->setCurrentIndex(-1);
        if (c->isEditable())
            c->clearEditText();
    }
}

void Dec0003::resizeEvent(QResizeEvent *evento)
{
    QWidget::resizeEvent(evento);
    // Keeps the hidden default button below the new bottom edge.
    m_Command3->move(0, height() + 20);
    if (m_Fra_Alerta->isVisible())
        centralizarAlerta();
    // Each overlay still alive and visible is refitted to the current sheet's area.
    for (const QPointer<QWidget> &sobreposto : std::as_const(m_sobrepostos))
        if (sobreposto && sobreposto->isVisible())
            sobreposto->setGeometry(areaFicha());
}

QRect Dec0003::areaFicha() const
{
    // The current page's rectangle in form coordinates, inset 2 px on each side: a page at (4,60)
    // sized 800×500 gives (6,62) sized 796×496.
    QWidget *ficha = m_TabDec->currentWidget();
    const QRect area(ficha->mapTo(this, QPoint(0, 0)), ficha->size());
    return area.adjusted(2, 2, -2, -2);
}

void Dec0003::cobrirFicha(QWidget *sobreposto)
{
    // Each overlay is remembered once, and resizeEvent refits it. Its QPointer turns null if the
    // overlay is deleted.
    if (!m_sobrepostos.contains(sobreposto))
        m_sobrepostos.append(sobreposto);
    sobreposto->setGeometry(areaFicha());
}

void Dec0003::centralizarAlerta()
{
    // As wide as its caption needs, and a third of the form at least so the bar reads as one.
    const QSize dica = m_Fra_Alerta->sizeHint();
    // Example: a 900×600 form with a 200×60 hint gets a 300×60 frame, since a third of 900 is 300,
    // placed at (300,270). The size is capped at the form's own size.
    const QSize tamanho = QSize(qMax(dica.width(), width() / 3), dica.height()).boundedTo(size());
    m_Fra_Alerta->setGeometry(QRect(QPoint((width() - tamanho.width()) / 2, (height() - tamanho.height()) / 2), tamanho));
}

// ---- registration -------------------------------------------------------------------------------

void registrar()
{
    // Registers opening the form as the FormularioDeclaracao entry. A second call raises, since
    // servicos::registrar refuses duplicates.
    servicos::registrar(servicos::nomes::FormularioDeclaracao, [](QWidget *) { Dec0003::abrir(); });
}

}  // namespace pelk::formulario
