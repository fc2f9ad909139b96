/*
 * A window that lists the current taxpayer's declarations and lets the user pick a regime, period
 * and type, then open, check and generate, attach annexes to, delete or back up that declaration.
 * escolha() gathers the three boxes. Each action parses them with lerEscolha, writes the chosen
 * declaration into the shared Contexto and hands over to a service reached by name. Command3_Click
 * first runs CadeiaVerificacoes. A click on a row fills the boxes from it. registrar() uses
 * g_instancia to close an older list before it opens a new one.
 */
#include "Dec0004.h"

#include "AberturaDeclaracao.h"
#include "CadeiaVerificacoes.h"
#include "ExclusaoDeclaracao.h"

#include "Config.h"
#include "Contexto.h"
#include "Erro.h"
#include "JanelaPrincipal.h"
#include "LimiteDigitacao.h"
#include "ListView.h"
#include "Medidas.h"
#include "Mensagens.h"
#include "ModPelk.h"
#include "NomesServicos.h"
#include "Recordset.h"
#include "SeletorPasta.h"
#include "Servicos.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

#include <functional>

using namespace pelk;
using namespace pelk::declaracoes;

namespace {

// Set by the constructor and cleared by the destructor only while it still points at that same
// list. A QPointer also becomes null by itself once the widget is deleted.
QPointer<Dec0004> g_instancia;

// Entries of the shell (Shell.h) reached by name: the list does not link the shell.
using servicos::nomes::LadoALado;
using servicos::nomes::SelecaoContribuintes;

// Index i holds regime i+1. presetRegime and ListView1_ItemClick rely on this when they call
// setCurrentIndex(regime - 1).
const char *const Regimes[] = {
    "1 - NORMAL", "2 - MICROEMPRESA", "3 - ATACADISTA ENTRADAS", "4 - CONSTRUTORA",
    "5 - SIMPLES NACIONAL", "6 - MEDICAMENTO - DEC. 13064", "7 - ATACADISTA SAÍDAS",
};
// Index i holds type i+1, the same mapping ListView1_ItemClick uses for CmbTipo.
const char *const Tipos[] = {"1 - ORIGINAL", "2 - RETIFICADORA", "3 - SEM MOVIMENTOS"};

// "@@.@@@.@@@-@": the IE's nine places filled from the right.
QString mascaraIe(const QString &ie)
{
    // Short IEs are padded on the left with spaces; longer ones keep their extra leading
    // characters before the mask. For example, "123456789" gives "12.345.678-9", "1234567" gives "
    // .123.456-7" and "1234567890" gives "123.456.789-0".
    const QString s = ie.size() < 9 ? ie.rightJustified(9, QLatin1Char(' ')) : ie;
    const int extra = int(s.size()) - 9;
    const QString n = s.mid(extra);
    return s.left(extra) + n.left(2) + QLatin1Char('.') + n.mid(2, 3) + QLatin1Char('.') + n.mid(5, 3)
           + QLatin1Char('-') + n.mid(8, 1);
}

QString textoTipo(const QString &tipo)
{
    // ModPelk::Val reads the leading number of the column text. Any value other than 1, 2 or 3
    // shows an empty type.
    switch (int(ModPelk::Val(tipo))) {
    case 1: return QStringLiteral("1-ORIGINAL");
    case 2: return QStringLiteral("2-RETIFICADORA");
    case 3: return QStringLiteral("3-SEM MOVIMENTOS");
    default: return QString();
    }
}

// The small pictures of the list's rows, by declaration state 1 (worked on), 2 (without
// movement) and 3 (closed).
QIcon iconeEstado(const QColor &cor, bool cadeado)
{
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(cor.darker(140), 1));
    g.setBrush(cor);
    // The closed state draws a shackle arc over a rounded body; the other two states draw a filled
    // circle in their own colour.
    if (cadeado) {
        g.setBrush(Qt::NoBrush);
        g.setPen(QPen(cor.darker(140), 2));
        g.drawArc(QRectF(4.5, 1.5, 7, 8), 0, 180 * 16);
        g.setPen(QPen(cor.darker(140), 1));
        g.setBrush(cor);
        g.drawRoundedRect(QRectF(2.5, 6.5, 11, 8), 1.5, 1.5);
    } else {
        g.drawEllipse(QRectF(2.5, 2.5, 11, 11));
    }
    return QIcon(p);
}

// Enables a set of buttons again when it goes out of scope, whatever happened meanwhile.
class BotoesDesligados {
public:
    // Disables the buttons at once. The destructor re-enables them even when the scope is left by
    // an exception.
    explicit BotoesDesligados(QList<QPushButton *> botoes, std::function<void()> religar)
        : m_botoes(std::move(botoes)), m_religar(std::move(religar))
    {
        for (QPushButton *b : m_botoes)
            b->setEnabled(false);
    }
    ~BotoesDesligados()
    {
        // Re-enables every button first and only then calls religar. Dec0004 passes
        // atualizarEntradas, so a button whose service is not available ends up disabled again.
        for (QPushButton *b : m_botoes)
            b->setEnabled(true);
        m_religar();
        cursorPadrao();
    }

private:
    QList<QPushButton *> m_botoes;
    std::function<void()> m_religar;
};

}  // namespace

// The frame "  AGUARDE PROCESSAMENTO  " of the list while the checks run.
class ProgressoDec0004 : public IndicadorProgresso {
public:
    explicit ProgressoDec0004(Dec0004 &f) : m_f(f) {}
    // Centred over the list before it is shown, because the frame sits outside the layouts and
    // keeps whatever position it was given.
    void mostrar() override
    {
        m_f.posicionarAlerta();
        m_f.Fra_Alerta->show();
        m_f.Fra_Alerta->raise();
        atualizarTela();
    }
    void definir(int percentual) override
    {
        // The bar is clamped to 0–100, so a step passing a value outside that range cannot push it
        // past its ends.
        m_f.PrgTermo->setValue(qBound(0, percentual, 100));
        atualizarTela();
    }
    void ocultar() override { m_f.Fra_Alerta->hide(); }

private:
    // Repaints without handling clicks or keys, so the frame and bar update during the checks
    // while the user cannot start a second action.
    static void atualizarTela() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }
    Dec0004 &m_f;
};

// ---- construction -------------------------------------------------------------------------

Dec0004::Dec0004(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Dec0004"));
    // Closing deletes the list. The destructor then clears g_instancia.
    setAttribute(Qt::WA_DeleteOnClose);
    g_instancia = this;
    montar();
    // Form_Load fills the widgets montar() creates, so it must come after it.
    Form_Load();
    // A handful of rows at least (under the columns' titles, there once the list is set up);
    // the list takes whatever height the window has beyond that.
    ListView1->setMinimumHeight(alturaLista(ListView1, 4));
}

Dec0004::~Dec0004()
{
    // The check matters when a newer list has already taken g_instancia before this one is
    // destroyed; clearing unconditionally would lose the newer one.
    if (g_instancia == this)
        g_instancia = nullptr;
}

Dec0004 *Dec0004::instancia() { return g_instancia; }

void Dec0004::montar()
{
    auto nomear = [](QWidget *w, const char *nome) {
        w->setObjectName(QLatin1String(nome));
        return w;
    };

    // Top band: picture, heading and the line that says what to do.
    auto *faixa = new QWidget(this);
    faixa->setObjectName(QStringLiteral("Faixa"));
    faixa->setAutoFillBackground(true);
    QPalette pf = faixa->palette();
    pf.setColor(QPalette::Window, Qt::white);
    faixa->setPalette(pf);
    Image1 = new QLabel(faixa);
    nomear(Image1, "Image1");
    Image1->setPixmap(style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(32, 32));
    Label1 = new QLabel(QStringLiteral("Seleção de Declaração"), faixa);
    nomear(Label1, "Label1");
    QFont fTitulo(QStringLiteral("Verdana"));
    fTitulo.setBold(true);
    fTitulo.setPointSizeF(font().pointSizeF() + 3);
    Label1->setFont(fTitulo);
    Label8 = new QLabel(QStringLiteral("Selecione uma das declarações listadas ou clique em  Declaração para preencher "),
                        faixa);
    nomear(Label8, "Label8");
    auto *lf = new QHBoxLayout(faixa);
    lf->setContentsMargins(12, 8, 12, 8);
    lf->addWidget(Image1, 0, Qt::AlignTop);
    auto *lt = new QVBoxLayout;
    lt->setSpacing(2);
    lt->addWidget(Label1);
    lt->addWidget(Label8);
    lf->addLayout(lt, 1);

    // The three choices.
    CmbRegime = new QComboBox(this);
    nomear(CmbRegime, "CmbRegime");
    for (const char *r : Regimes)
        CmbRegime->addItem(QString::fromUtf8(r));
    Txt_Periodo = new QLineEdit(this);
    nomear(Txt_Periodo, "Txt_Periodo");
    // Txt_Periodo also gets the event filter below, which screens every key press.
    limitarDigitacao(Txt_Periodo, 8);
    Txt_Periodo->installEventFilter(this);
    CmbTipo = new QComboBox(this);
    nomear(CmbTipo, "CmbTipo");
    for (const char *t : Tipos)
        CmbTipo->addItem(QString::fromUtf8(t));
    auto rotulo = [this](const QString &texto, const char *nome, QWidget *dono) {
        auto *l = new QLabel(texto, this);
        l->setObjectName(QLatin1String(nome));
        l->setBuddy(dono);
        return l;
    };
    auto *escolhas = new QGridLayout;
    escolhas->addWidget(rotulo(QStringLiteral("Regime de Apuração"), "Label3", CmbRegime), 0, 0);
    escolhas->addWidget(rotulo(QStringLiteral("Período"), "Label4", Txt_Periodo), 0, 1);
    escolhas->addWidget(rotulo(QStringLiteral("Tipo de Declaração"), "Label5", CmbTipo), 0, 2);
    escolhas->addWidget(CmbRegime, 1, 0);
    escolhas->addWidget(Txt_Periodo, 1, 1);
    escolhas->addWidget(CmbTipo, 1, 2);
    escolhas->setColumnStretch(0, 5);
    escolhas->setColumnStretch(1, 2);
    escolhas->setColumnStretch(2, 4);

    // The list and the actions beside it.
    ListView1 = new ListView(this);
    nomear(ListView1, "ListView1");
    // The pictures are given in the order of states 1, 2 and 3. Carrega_List passes each row's
    // state as its picture number, or 0 when none of these applies.
    ListView1->setSmallIcons({iconeEstado(QColor(40, 110, 200), false), iconeEstado(QColor(60, 160, 80), false),
                              iconeEstado(QColor(170, 40, 40), true)});
    auto botao = [this, &nomear](const QString &texto, const char *nome, QStyle::StandardPixmap icone) {
        auto *b = new QPushButton(texto, this);
        nomear(b, nome);
        b->setIcon(style()->standardIcon(icone));
        return b;
    };
    Command1 = botao(QStringLiteral("&Editar Declaração"), "Command1", QStyle::SP_FileDialogContentsView);
    cmdAnexos = botao(QStringLiteral("Anexos PELK"), "cmdAnexos", QStyle::SP_DirOpenIcon);
    Command3 = botao(QStringLiteral("Gerar Arquivo"), "Command3", QStyle::SP_DialogSaveButton);
    CmdExcluir = botao(QStringLiteral("Excluir Declaração"), "CmdExcluir", QStyle::SP_TrashIcon);
    CmdSair = botao(QStringLiteral("&Cancelar"), "CmdSair", QStyle::SP_DialogCancelButton);
    auto *acoes = new QVBoxLayout;
    for (QPushButton *b : {Command1, cmdAnexos, Command3, CmdExcluir})
        acoes->addWidget(b);
    acoes->addStretch(1);
    acoes->addWidget(CmdSair);
    auto *meio = new QHBoxLayout;
    meio->addWidget(ListView1, 1);
    meio->addLayout(acoes);

    // The backup copy.
    Frame3 = new QGroupBox(QStringLiteral("Cópia de Segurança da Declaração: "), this);
    nomear(Frame3, "Frame3");
    // The volume list and the folder tree, named drvDestino and drtDestino.
    m_seletor = new SeletorPasta(Frame3, SeletorPasta::AposRecusa::VoltaUnidade, this);
    drvDestino = m_seletor->unidades();
    drtDestino = m_seletor->pastas();
    // A few folders at a time: the declarations' list above takes the rest of the height.
    drtDestino->setMinimumHeight(m_seletor->alturaPastas(4));
    drtDestino->setMaximumHeight(m_seletor->alturaPastas(5));
    Label2 = new QLabel(QStringLiteral("Local destino para Cópia de Sergurança"), Frame3);
    nomear(Label2, "Label2");
    txtDestino = new QLineEdit(Frame3);
    nomear(txtDestino, "txtDestino");
    txtDestino->setReadOnly(true);
    txtDestino->setFocusPolicy(Qt::NoFocus);
    QPalette pd = txtDestino->palette();
    // The read-only path box takes the button colour, so it does not look like a field that can be
    // typed into.
    pd.setColor(QPalette::Base, palette().color(QPalette::Button));
    txtDestino->setPalette(pd);
    cmdCopiaSeguranca = new QPushButton(QStringLiteral("&Gravar Cópia de Segurança"), Frame3);
    nomear(cmdCopiaSeguranca, "cmdCopiaSeguranca");
    cmdCopiaSeguranca->setIcon(style()->standardIcon(QStyle::SP_DriveHDIcon));
    auto *lc = new QGridLayout(Frame3);
    lc->addWidget(drvDestino, 0, 0);
    lc->addWidget(drtDestino, 1, 0, 3, 1);
    lc->addWidget(Label2, 0, 1);
    lc->addWidget(txtDestino, 1, 1);
    lc->addWidget(cmdCopiaSeguranca, 3, 1, Qt::AlignRight | Qt::AlignBottom);
    lc->setColumnStretch(0, 1);
    lc->setColumnStretch(1, 1);
    lc->setRowStretch(2, 1);

    // Enter moves to the next field: the default button sends one Tab.
    PULAR = new QPushButton(QStringLiteral("PULAR"), this);
    nomear(PULAR, "PULAR");
    PULAR->setFocusPolicy(Qt::NoFocus);
    PULAR->hide();

    // The progress display of the checks, over the list.
    Fra_Alerta = new QGroupBox(QStringLiteral("  AGUARDE PROCESSAMENTO  "), this);
    nomear(Fra_Alerta, "Fra_Alerta");
    Fra_Alerta->setAutoFillBackground(true);
    PrgTermo = new QProgressBar(Fra_Alerta);
    nomear(PrgTermo, "PrgTermo");
    PrgTermo->setRange(0, 100);
    PrgTermo->setValue(0);
    auto *la = new QVBoxLayout(Fra_Alerta);
    la->addWidget(PrgTermo);
    // The frame is at least about 48 average characters wide. It sits outside every layout,
    // floating over the list at the spot posicionarAlerta chooses.
    Fra_Alerta->resize(Fra_Alerta->sizeHint().expandedTo(QSize(fontMetrics().averageCharWidth() * 48, 0)));
    Fra_Alerta->hide();

    auto *corpo = new QVBoxLayout;
    corpo->setContentsMargins(12, 10, 12, 12);
    corpo->setSpacing(10);
    corpo->addLayout(escolhas);
    corpo->addLayout(meio, 1);
    corpo->addWidget(Frame3);
    auto *geral = new QVBoxLayout(this);
    geral->setContentsMargins(0, 0, 0, 0);
    geral->setSpacing(0);
    geral->addWidget(faixa);
    geral->addLayout(corpo, 1);

    // Focus moves from the three choices to the list and the action buttons, then to the backup
    // controls. Pular_Click's synthetic Tab follows this order.
    setTabOrder(CmbRegime, Txt_Periodo);
    setTabOrder(Txt_Periodo, CmbTipo);
    setTabOrder(CmbTipo, ListView1);
    setTabOrder(ListView1, Command1);
    setTabOrder(Command1, cmdAnexos);
    setTabOrder(cmdAnexos, Command3);
    setTabOrder(Command3, CmdExcluir);
    setTabOrder(CmdExcluir, CmdSair);
    setTabOrder(CmdSair, drvDestino);
    setTabOrder(drvDestino, drtDestino);
    setTabOrder(drtDestino, cmdCopiaSeguranca);

    connect(ListView1, &ListView::itemClicked, this, &Dec0004::ListView1_ItemClick);
    // Moving along the list with the keyboard chooses the row as a click does.
    connect(ListView1, &ListView::selectedRowChanged, this, [this](int linha) {
        // Acts only while the list has focus, so a change of selection made without the keyboard
        // in the list does not also refill the boxes.
        if (ListView1->hasFocus())
            ListView1_ItemClick(linha);
    });
    connect(ListView1, &ListView::itemDoubleClicked, this, &Dec0004::ListView1_DblClick);
    connect(Command1, &QPushButton::clicked, this, &Dec0004::Command1_Click);
    connect(cmdAnexos, &QPushButton::clicked, this, &Dec0004::cmdAnexos_Click);
    connect(Command3, &QPushButton::clicked, this, &Dec0004::Command3_Click);
    connect(CmdExcluir, &QPushButton::clicked, this, &Dec0004::cmdExcluir_Click);
    connect(CmdSair, &QPushButton::clicked, this, &Dec0004::CmdSair_Click);
    connect(cmdCopiaSeguranca, &QPushButton::clicked, this, &Dec0004::cmdCopiaSeguranca_Click);
    connect(PULAR, &QPushButton::clicked, this, &Dec0004::Pular_Click);
    // The path box follows every folder change in the selector.
    connect(m_seletor, &SeletorPasta::pastaAlterada, txtDestino, &QLineEdit::setText);
    // Run after every button exists, so the buttons of services that are not available start
    // disabled.
    atualizarEntradas();
}

void Dec0004::Form_Load()
{
    try {
        setWindowTitle(ModPelk::TituloPrograma);
        // Rows carry five fields: inscription, period, type, state and regime. ListView1_ItemClick
        // reads the regime at column 4.
        ModPelk::Monta_List_View(ListView1, 0, QStringLiteral("Inscrição;Período;Tipo Declaração;"), QString(),
                                 QStringLiteral(";;"));
        // The three visible columns share the list's width whatever the window's size.
        for (int c = 0; c < 3; ++c)
            ListView1->header()->setSectionResizeMode(c, QHeaderView::Stretch);
        CmbTipo->setCurrentIndex(0);
        Carrega_List();
        m_tituloMensagem = QStringLiteral("Aviso do Sistema");
        // The regime is cleared first, so a taxpayer without a previous regime starts with no
        // regime chosen. presetRegime leaves the index as it is for values outside 0–7.
        CmbRegime->setCurrentIndex(-1);
        presetRegime(BuscarRegimeAnterior(Contexto::atual().ie()));

        // The copy goes to the user's own folder unless another one is chosen.
        m_seletor->iniciar();
        txtDestino->setText(m_seletor->pasta());
    }
    PELK_TRAP("Dec0004", "Form_Load")
}

// ---- entries of other subsystems --------------------------------------------------------------

void Dec0004::atualizarEntradas()
{
    // Each button follows whether its service is registered. Both montar and showEvent call this.
    cmdAnexos->setEnabled(servicos::disponivel(servicos::nomes::Anexos));
    Command3->setEnabled(servicos::disponivel(servicos::nomes::GeracaoArquivo));
    cmdCopiaSeguranca->setEnabled(servicos::disponivel(servicos::nomes::CopiaSeguranca));
}

QWidget *Dec0004::janela()
{
    // The MDI child window when there is one, so hiding or moving acts on the whole frame and not
    // only the embedded widget.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        return sub;
    return this;
}

void Dec0004::fechar()
{
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget())) {
        // The subwindow is set to delete on close as well, which also destroys the list inside it.
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->close();
    } else {
        close();
    }
}

void Dec0004::showEvent(QShowEvent *evento)
{
    QWidget::showEvent(evento);
    atualizarEntradas();
    // The activation handler is connected once per subwindow, tracked through m_subjanela.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()); sub && sub != m_subjanela) {
        m_subjanela = sub;
        if (QMdiArea *area = sub->mdiArea()) {
            // Activation coming from another child window, not from a box closing.
            connect(area, &QMdiArea::subWindowActivated, this, [this, anterior = QPointer<QMdiSubWindow>()](
                                                                   QMdiSubWindow *w) mutable {
                // A null window, meaning no child is active, leaves the remembered window
                // unchanged.
                if (!w)
                    return;
                // Focuses the regime box only when this subwindow becomes active after a different
                // one was active. Repeated signals for the same window are ignored.
                if (w == m_subjanela && anterior != w)
                    Form_Activate();
                anterior = w;
            });
        }
    }
    // Deferred until the event loop runs again, so the focus is set after the show has finished.
    QTimer::singleShot(0, this, [this] { Form_Activate(); });
}

void Dec0004::resizeEvent(QResizeEvent *evento)
{
    QWidget::resizeEvent(evento);
    // Keeps the progress frame centred when the window changes size while it is visible.
    posicionarAlerta();
}

void Dec0004::posicionarAlerta()
{
    const QRect r = ListView1->geometry();
    // Centres the frame on the list's geometry in this widget's coordinates.
    Fra_Alerta->move(r.center() - QPoint(Fra_Alerta->width() / 2, Fra_Alerta->height() / 2));
}

void Dec0004::Form_Activate()
{
    CmbRegime->setFocus();
}

// ---- the list -----------------------------------------------------------------------------------

void Dec0004::Carrega_List()
{
    Recordset rs;
    try {
        ListView1->clear();
        ListView::Lote lote(ListView1);
        // Newest period first; within a period, types in ascending order. The single parameter is
        // the IE currently held in the context.
        ModPelk::AbreTabela(QStringLiteral("SELECT IE, PERIODO, TIPO_DECLARACAO, ESTADO, REGIME FROM PELK_DECLARACAO "
                                           "WHERE IE = ? ORDER BY PERIODO DESC, TIPO_DECLARACAO"),
                            rs, {Contexto::atual().ie()});
        for (; rs.aberto() && !rs.eof(); rs.moveNext()) {
            const QString periodo = rs.texto(QStringLiteral("PERIODO"));
            const QString estado = rs.texto(QStringLiteral("ESTADO"));
            const bool semRegime = rs.nulo(QStringLiteral("REGIME"));
            int icone = 0;
            // A picture is given only when REGIME is not Null and ESTADO is exactly one character
            // from 1 to 3. For example, ESTADO "2" with REGIME "5" gets picture 2, while the same
            // state with a Null REGIME gets 0.
            if (!semRegime && estado.size() == 1 && estado >= QLatin1String("1") && estado <= QLatin1String("3"))
                icone = estado.toInt();
            // PERIODO is stored as year then month. "201507" is shown as "07/2015", which is the
            // form Txt_Periodo receives on a click.
            ModPelk::Preenche_List_View(ListView1,
                                        mascaraIe(rs.texto(QStringLiteral("IE"))) + QLatin1Char(';')
                                            + periodo.right(2) + QLatin1Char('/') + periodo.left(4) + QLatin1Char(';')
                                            + textoTipo(rs.texto(QStringLiteral("TIPO_DECLARACAO"))) + QLatin1Char(';')
                                            + estado + QLatin1Char(';') + rs.texto(QStringLiteral("REGIME"))
                                            + QLatin1Char(';'),
                                        qint16(icone));
        }
    }
    // FechaRS runs after the trap as well, whether or not the listing failed.
    PELK_TRAP_SUPORTE("Dec0004", "Carrega_List")
    ModPelk::FechaRS(rs);
}

void Dec0004::presetRegime(int regime)
{
    // Values 1 to 7 select the matching entry and 0 clears the box. Any other value leaves the
    // current choice untouched.
    if (regime >= 1 && regime <= 7)
        CmbRegime->setCurrentIndex(regime - 1);
    else if (regime == 0)
        CmbRegime->setCurrentIndex(-1);
}

void Dec0004::ListView1_ItemClick(int linha)
{
    if (linha < 0)
        return;
    try {
        Txt_Periodo->setText(ListView1->text(linha, 1));
        // The type column begins with its digit ("2-RETIFICADORA"), so the first character picks
        // the CmbTipo entry.
        const int tipo = ListView1->text(linha, 2).left(1).toInt();
        if (tipo >= 1 && tipo <= 3)
            CmbTipo->setCurrentIndex(tipo - 1);
        const QString regime = ListView1->text(linha, 4);
        // A row with no stored regime falls back to the taxpayer's previous regime, as Form_Load
        // does.
        if (regime.trimmed().isEmpty())
            presetRegime(BuscarRegimeAnterior(Contexto::atual().ie()));
        else if (const int r = regime.left(1).toInt(); r >= 1 && r <= 7)
            CmbRegime->setCurrentIndex(r - 1);
    }
    PELK_TRAP_SUPORTE("Dec0004", "ListView1_ItemClick")
}

void Dec0004::ListView1_DblClick(int linha)
{
    if (linha < 0)
        return;
    // The row fills the boxes before the declaration is opened, so Command1_Click acts on that
    // row.
    ListView1_ItemClick(linha);
    Command1_Click();
}

// ---- the period box ---------------------------------------------------------------------------

bool Dec0004::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == Txt_Periodo) {
        switch (evento->type()) {
        case QEvent::KeyPress: {
            // Digits, Backspace and the hyphen; every other character is discarded.
            const auto *k = static_cast<QKeyEvent *>(evento);
            const QString t = k->text();
            // Returning true drops the key. Keys with no printable text, such as Backspace or the
            // arrow keys, pass through.
            if (!t.isEmpty() && t.at(0).isPrint() && !t.at(0).isDigit() && t.at(0) != QLatin1Char('-'))
                return true;
            // Digits outside ASCII also count as digits for isDigit, so they are dropped here.
            if (!t.isEmpty() && t.at(0).isDigit() && t.at(0).unicode() > 0x7f)
                return true;
            break;
        }
        case QEvent::FocusIn:
            // Deferred to the next event-loop turn, so the selection is made after the focus
            // change has finished.
            QTimer::singleShot(0, Txt_Periodo, [this] { Txt_Periodo->selectAll(); });
            break;
        case QEvent::FocusOut: {
            // Leaving the box, not the window (a message box, another program).
            const auto razao = static_cast<QFocusEvent *>(evento)->reason();
            // Focus lost to another window or a popup is ignored. This includes the message box
            // shown by Txt_Periodo_LostFocus.
            if (razao != Qt::ActiveWindowFocusReason && razao != Qt::PopupFocusReason)
                Txt_Periodo_LostFocus();
            break;
        }
        default:
            break;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

void Dec0004::Txt_Periodo_LostFocus()
{
    // The flag stops a focus change caused while this adjustment runs from starting it again.
    if (m_ajustandoPeriodo)
        return;
    m_ajustandoPeriodo = true;
    // ajustarPeriodo gets today's date to judge the period. The text it returns replaces the box
    // contents even when it refuses them.
    const AjustePeriodo a = ajustarPeriodo(Txt_Periodo->text(), hoje());
    Txt_Periodo->setText(a.texto);
    if (a.recusado) {
        MsgBox(a.mensagem, Botoes::Ok, Icone::Informacao, m_tituloMensagem);
        Txt_Periodo->setFocus();
    }
    m_ajustandoPeriodo = false;
}

// ---- actions ------------------------------------------------------------------------------------

void Dec0004::Command1_Click()
{
    try {
        switch (abrirDeclaracao(escolha())) {
        case ResultadoAbertura::Nada:
            break;
        case ResultadoAbertura::FocoRegime:
            CmbRegime->setFocus();
            break;
        case ResultadoAbertura::RecarregarLista:
            Carrega_List();
            break;
        case ResultadoAbertura::AbrirFormulario: {
            if (!servicos::disponivel(servicos::nomes::FormularioDeclaracao)) {
                MsgBox(QStringLiteral("O formulário da declaração não está disponível."), Botoes::Ok,
                       Icone::Exclamacao, m_tituloMensagem);
                break;
            }
            // The area is read before fechar(), which closes the subwindow it comes from.
            QMdiArea *area = m_subjanela ? m_subjanela->mdiArea() : nullptr;
            // The list closes; the declaration form brings it back when it closes.
            fechar();
            // Lets the close go through before the declaration form is opened in the same area.
            QCoreApplication::processEvents();
            servicos::executar(servicos::nomes::FormularioDeclaracao, area);
            servicos::executar(LadoALado);
            return;
        }
        }
    }
    PELK_TRAP("Dec0004", "Command1_Click")
}

void Dec0004::Command3_Click()
{
    try {
        ProgressoDec0004 progresso(*this);
        // The flag is kept even on refusal when the chain reached its step. Foco::Regime puts the
        // cursor back in the regime box.
        const ResultadoCadeia r = CadeiaVerificacoes().executar(escolha(), progresso);
        if (r.energiaComunicacao)
            intEnergiaComunicacao = *r.energiaComunicacao;
        if (r.foco == Foco::Regime)
            CmbRegime->setFocus();
        if (!r.aprovada)
            return;
        QCoreApplication::processEvents();
        // The generation service may close this list or its window while it runs. The guards stop
        // the window from being shown or the list reloaded once they are gone.
        QPointer<Dec0004> eu(this);
        QPointer<QWidget> j(janela());
        // The window stays hidden while the file is generated and comes back afterwards.
        j->hide();
        servicos::executar(servicos::nomes::GeracaoArquivo, this);
        if (!eu)
            return;
        if (j)
            j->show();
        Carrega_List();
        servicos::executar(LadoALado);
    }
    PELK_TRAP("Dec0004", "Command3_Click")
}

void Dec0004::cmdAnexos_Click()
{
    try {
        const EscolhaLida lida = lerEscolha(escolha());
        const QString selecione = QStringLiteral("Selecione uma declaracao para registro de Anexos");
        // The checks run in a set order: a period was typed, the type is not SEM MOVIMENTO, the
        // period parses, then it is 201507 or later. This is the limit from which the chain's
        // anexos step runs its gates.
        if (!lida.periodoInformado) {
            MsgBox(selecione, Botoes::Ok, Icone::Exclamacao, m_tituloMensagem);
            return;
        }
        if (lida.tipo == TipoDeclaracao::SemMovimentos) {
            MsgBox(QStringLiteral("Não pode inserir Anexos PELK em Declaração do Tipo SEM MOVIMENTO"), Botoes::Ok,
                   Icone::Exclamacao, m_tituloMensagem);
            return;
        }
        if (!lida.periodo) {
            MsgBox(QStringLiteral("Período Invalido."), Botoes::Ok, Icone::Exclamacao, m_tituloMensagem);
            return;
        }
        if (lida.periodo->numero() < 201507) {
            MsgBox(QStringLiteral("Não é permitido Anexo PELK para períodos inferiores a 07/2015!"), Botoes::Ok,
                   Icone::Informacao, m_tituloMensagem);
            return;
        }
        // The workspace takes its declaration from the header strip: without a type there is none.
        const auto chave = lida.chave(Contexto::atual().ie());
        if (!chave) {
            MsgBox(selecione, Botoes::Ok, Icone::Exclamacao, m_tituloMensagem);
            return;
        }
        // The annex workspace reads its declaration from the context, so the context must be set
        // before the service starts.
        Contexto::atual().definirDeclaracao(chave->periodo, chave->tipo);
        QCoreApplication::processEvents();
        QMdiArea *area = m_subjanela ? m_subjanela->mdiArea() : nullptr;
        servicos::executar(servicos::nomes::Anexos, area);
        servicos::executar(LadoALado);
        QWidget *j = janela();
        // Moves the window to the top edge after the annex workspace has opened and the windows
        // have been arranged.
        j->move(j->x(), 0);
    }
    PELK_TRAP("Dec0004", "cmdAnexos_Click")
}

void Dec0004::cmdExcluir_Click()
{
    try {
        const EscolhaLida lida = lerEscolha(escolha());
        if (!lida.periodoInformado) {
            MsgBox(QStringLiteral("Informe um Período Válido"), Botoes::Ok, Icone::Exclamacao, m_tituloMensagem);
            return;
        }
        if (!lida.periodo) {
            MsgBox(QStringLiteral("Período Invalido."), Botoes::Ok, Icone::Exclamacao, m_tituloMensagem);
            return;
        }
        const auto chave = lida.chave(Contexto::atual().ie());
        if (!chave) {
            // A type box that names no type names no declaration to delete.
            Contexto::atual().limparDeclaracao();
            MsgBox(QStringLiteral("Declaração não cadastrada"), Botoes::Ok, Icone::Exclamacao, m_tituloMensagem);
            return;
        }
        // The context is set to the chosen declaration before deletion. It stays set after a
        // refused or cancelled delete.
        Contexto::atual().definirDeclaracao(chave->periodo, chave->tipo);
        QCoreApplication::processEvents();
        switch (Deletar_Declaracao(*chave, true)) {
        case ResultadoExclusao::Excluida:
            Txt_Periodo->clear();
            Carrega_List();
            MsgBox(QStringLiteral(" Declaração Excluída com sucesso!"), Botoes::Ok, Icone::Informacao,
                   m_tituloMensagem);
            break;
        case ResultadoExclusao::Inexistente:
            MsgBox(QStringLiteral("Declaração não cadastrada"), Botoes::Ok, Icone::Exclamacao, m_tituloMensagem);
            break;
        case ResultadoExclusao::Falhou:
            MsgBox(QStringLiteral(" Não foi possível excluir a Declaração !"), Botoes::Ok, Icone::Exclamacao,
                   m_tituloMensagem);
            break;
        // A cancelled delete shows nothing; a confirmation is left to Deletar_Declaracao.
        case ResultadoExclusao::Cancelada:
            break;
        }
    }
    PELK_TRAP_SUPORTE("Dec0004", "CmdExcluir_Click")
}

QString Dec0004::pastaDestino() const { return txtDestino->text(); }
QString Dec0004::textoPeriodo() const { return Txt_Periodo->text(); }
QString Dec0004::textoTipoDeclaracao() const { return CmbTipo->currentText(); }
EscolhaDeclaracao Dec0004::escolha() const
{
    return {CmbRegime->currentText(), Txt_Periodo->text(), CmbTipo->currentText()};
}

ChaveDeclaracao Dec0004::chaveDeclaracao() const
{
    // An empty ChaveDeclaracao comes back when the boxes name no valid period or type.
    return lerEscolha(escolha()).chave(Contexto::atual().ie()).value_or(ChaveDeclaracao());
}

void Dec0004::cmdCopiaSeguranca_Click()
{
    try {
        const EscolhaLida lida = lerEscolha(escolha());
        if (!lida.periodoInformado) {
            MsgBox(QStringLiteral("Informe um Período Válido"), Botoes::Ok, Icone::Exclamacao, m_tituloMensagem);
            return;
        }
        if (!lida.periodo) {
            MsgBox(QStringLiteral("Período Invalido."), Botoes::Ok, Icone::Exclamacao, m_tituloMensagem);
            return;
        }
        const auto chave = lida.chave(Contexto::atual().ie());
        if (!chave || !ModPelk::BuscarDeclaracao(*chave, 2)) {
            MsgBox(QStringLiteral("Declaração não cadastrada"), Botoes::Ok, Icone::Exclamacao, m_tituloMensagem);
            return;
        }
        bool gravada = false;
        {
            // The inner scope ends before the result message, so the buttons and the cursor are
            // back to normal while the message shows.
            BotoesDesligados desligados({cmdCopiaSeguranca, Command1, Command3, CmdExcluir, CmdSair},
                                        [this] { atualizarEntradas(); });
            Contexto::atual().definirRegime(lida.regime);
            cursorEspera();
            // Cleared right before the service runs and read right after, so only a value set
            // during this run counts as success.
            m_copiaGravada = false;
            servicos::executar(servicos::nomes::CopiaSeguranca, this);
            gravada = m_copiaGravada;
        }
        if (gravada)
            MsgBox(QStringLiteral("Procedimento de Cópia de Seguranção realizado com Sucesso!"), Botoes::Ok,
                   Icone::Informacao, m_tituloMensagem);
        else
            MsgBox(QStringLiteral("Procedimento de Cópia de Seguranção Falhou!"), Botoes::Ok, Icone::Exclamacao,
                   m_tituloMensagem);
    }
    PELK_TRAP_SUPORTE("Dec0004", "cmdCopiaSeguranca_Click")
}

void Dec0004::CmdSair_Click()
{
    try {
        // Clears the chosen taxpayer and opens the taxpayer selection before this list closes.
        Contexto::atual().limparContribuinte();
        servicos::executar(SelecaoContribuintes);
        fechar();
    }
    PELK_TRAP_SUPORTE("Dec0004", "CmdSair_Click")
}

// ---- destination folder -----------------------------------------------------------------------

void Dec0004::drvDestino_Change()
{
    // Both handlers hand the change to the selector, which updates the path box through
    // pastaAlterada.
    m_seletor->unidadeEscolhida();
}

void Dec0004::drtDestino_Change()
{
    m_seletor->pastaEscolhida();
}

// ---- Enter as Tab -------------------------------------------------------------------------------

void Dec0004::keyPressEvent(QKeyEvent *evento)
{
    if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) {
        // A focused button acts on Enter; anywhere else Enter goes to the next field.
        if (auto *b = qobject_cast<QPushButton *>(focusWidget()); b && b != PULAR && b->isEnabled())
            b->click();
        else
            PULAR->click();
        evento->accept();
        return;
    }
    QWidget::keyPressEvent(evento);
}

void Dec0004::Pular_Click()
{
    try {
        QWidget *foco = focusWidget();
        if (!foco)
            foco = this;
        // A Tab sent to the focused widget makes Qt move focus along the tab order set in
        // montar().
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
        QCoreApplication::sendEvent(foco, &tab);
    }
    PELK_TRAP_SUPORTE("Dec0004", "PULAR_Click")
}

// ---- registration -----------------------------------------------------------------------------

namespace pelk::declaracoes {

void registrar()
{
    servicos::registrar(servicos::nomes::ListaDeclaracoes, [](QWidget *pai) {
        // A list left open for another taxpayer is replaced by a fresh one.
        if (Dec0004 *antiga = Dec0004::instancia()) {
            if (auto *sub = qobject_cast<QMdiSubWindow *>(antiga->parentWidget()))
                sub->close();
            else
                antiga->close();
        }
        auto *lista = new Dec0004;
        // The subwindow path is taken only when janelaPrincipal() gives nothing and an MDI area
        // can be found from the parent. Otherwise abrirFormulario places the list.
        if (!janelaPrincipal()) {
            if (QMdiArea *area = areaPrincipal(pai)) {
                // A child window without control box: the list closes through its own buttons.
                QMdiSubWindow *sub = area->addSubWindow(lista, Qt::SubWindow | Qt::CustomizeWindowHint
                                                                   | Qt::WindowTitleHint);
                sub->setAttribute(Qt::WA_DeleteOnClose);
                // The subwindow opens at its smallest size and at the top-left corner of the area.
                sub->resize(sub->minimumSizeHint());
                sub->show();
                area->setActiveSubWindow(sub);
                sub->move(0, 0);
                return;
            }
        }
        abrirFormulario(lista);
        if (auto *sub = qobject_cast<QMdiSubWindow *>(lista->parentWidget()))
            sub->move(0, 0);
    });
}

}  // namespace pelk::declaracoes
