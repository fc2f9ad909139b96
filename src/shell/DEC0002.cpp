/*
 * Builds the taxpayer selection window: a white banner, two search boxes above a list of
 * registered taxpayers with three buttons beside it, and a notices panel filled from an HTML
 * resource. The constructor lays out the widgets, wires the signals and calls Form_Load to set the
 * list's columns. Form_Activate clears the current taxpayer in the shared Contexto and refills the
 * list through Carrega_List. Typing in either box selects the row shell::procurarLinha finds. The
 * event filter moves the focus on Enter, keeps the IE box to digits and upper-cases the name.
 * Declaração stores the chosen row in Contexto and runs the declaration-list service, Novo
 * Contribuinte asks the main window for the registration form, and Cancelar closes the window.
 */
#include "DEC0002.h"
#include "Contexto.h"
#include "Erro.h"
#include "LimiteDigitacao.h"
#include "ListView.h"
#include "ListaContribuintes.h"
#include "MDIPELK.h"
#include "Medidas.h"
#include "Mensagens.h"
#include "ModPelk.h"
#include "NomesServicos.h"
#include "RegrasContribuinte.h"
#include "Servicos.h"
#include "Shell.h"

#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStyle>
#include <QTextBrowser>
#include <QTimer>
#include <QVBoxLayout>

// Q_INIT_RESOURCE cannot be used inside a namespace, so it sits in this free function ahead of the
// using directive. It registers the shell resource file, which holds the notices page the
// constructor reads.
static void carregarRecursosShell()
{
    Q_INIT_RESOURCE(shell);
}

using namespace pelk;

namespace {

// True for the control codes 0 to 31 and for 127. A key event's text carries these for Enter, Tab,
// Backspace, Escape and Delete instead of a printable character.
bool ehControle(QChar c) { return c.unicode() < 32 || c.unicode() == 127; }

}  // namespace

// The list's minimum size is set only after Form_Load, because it reads the width Form_Load gives
// column 0.
DEC0002::DEC0002(MDIPELK *principal, QWidget *parent) : QWidget(parent), m_principal(principal)
{
    // Must come before the read of :/shell/avisos.html further down.
    carregarRecursosShell();
    setObjectName(QStringLiteral("DEC0002"));
    setWindowTitle(QStringLiteral("PELK - Seleção de Contribuintes"));

    auto *raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(6, 6, 6, 6);
    raiz->setSpacing(6);

    // Top band: picture, title and the line that says what to do here.
    auto *Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::StyledPanel);
    Frame1->setAutoFillBackground(true);
    QPalette pf = Frame1->palette();
    pf.setColor(QPalette::Window, Qt::white);
    Frame1->setPalette(pf);
    auto *banda = new QHBoxLayout(Frame1);
    banda->setContentsMargins(8, 6, 8, 6);
    auto *Image1 = new QLabel(Frame1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(principal->figura(QStringLiteral("lupa1")).pixmap(32, 32));
    banda->addWidget(Image1, 0, Qt::AlignTop);
    auto *textos = new QVBoxLayout;
    textos->setSpacing(2);
    auto *titulo = new QLabel(QStringLiteral("Seleção de Contribuintes"), Frame1);
    titulo->setFont(QFont(QStringLiteral("Verdana"), 11, QFont::Bold));
    auto *instrucao = new QLabel(
        QStringLiteral("Selecione um contribunte para fazer a declaração ou cadastre um novo contribuinte"), Frame1);
    QFont fonteInstrucao = instrucao->font();
    fonteInstrucao.setPointSizeF(fonteInstrucao.pointSizeF() - 1);
    instrucao->setFont(fonteInstrucao);
    textos->addWidget(titulo);
    textos->addWidget(instrucao);
    banda->addLayout(textos, 1);
    raiz->addWidget(Frame1);

    // Search boxes over the list, the buttons at its right.
    auto *meio = new QHBoxLayout;
    meio->setSpacing(8);
    auto *esquerda = new QVBoxLayout;
    esquerda->setSpacing(2);
    auto *buscas = new QGridLayout;
    buscas->setHorizontalSpacing(8);
    buscas->setVerticalSpacing(1);
    buscas->addWidget(new QLabel(QStringLiteral("Inscrição Estadual"), this), 0, 0);
    buscas->addWidget(new QLabel(QStringLiteral("Razão Social"), this), 0, 1);
    txtInscricao = new QLineEdit(this);
    txtInscricao->setObjectName(QStringLiteral("txtInscricao"));
    // Nine characters for the IE as typed. The event filter lets only digits in, while the list
    // shows the IE through Mascara_Tudo.
    limitarDigitacao(txtInscricao, 9);
    txtInscricao->setToolTip(QStringLiteral("Informe a Inscrição do Contribuinte no Ardena"));
    // Fixed width sized for the text 000000000, one glyph per allowed digit.
    larguraFixaPara(txtInscricao, QStringLiteral("000000000"));
    buscas->addWidget(txtInscricao, 1, 0);
    auto *nomeLinha = new QHBoxLayout;
    nomeLinha->setSpacing(4);
    txtRazaoSocial = new QLineEdit(this);
    txtRazaoSocial->setObjectName(QStringLiteral("txtRazaoSocial"));
    limitarDigitacao(txtRazaoSocial, 40);
    nomeLinha->addWidget(txtRazaoSocial, 1);
    auto *Image2 = new QLabel(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setPixmap(principal->figura(QStringLiteral("folha1")).pixmap(16, 16));
    nomeLinha->addWidget(Image2);
    buscas->addLayout(nomeLinha, 1, 1);
    buscas->setColumnStretch(1, 1);
    esquerda->addLayout(buscas);
    ListView1 = new ListView(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    esquerda->addWidget(ListView1, 1);
    meio->addLayout(esquerda, 1);

    auto *botoes = new QVBoxLayout;
    botoes->setSpacing(6);
    // Moves the buttons down by one search box height plus 4 pixels, so they do not start level
    // with the search labels.
    botoes->addSpacing(txtInscricao->sizeHint().height() + 4);
    // Builds one side button with a standard style icon. autoDefault is off, so a button that gets
    // the focus does not become the one Enter presses. Enter in the search boxes is handled by the
    // event filter instead.
    const auto botao = [&](const char *nome, const QString &legenda, QStyle::StandardPixmap figura) {
        auto *b = new QPushButton(style()->standardIcon(figura), legenda, this);
        b->setObjectName(QString::fromLatin1(nome));
        b->setAutoDefault(false);
        botoes->addWidget(b);
        return b;
    };
    CmdNew = botao("CmdNew", QStringLiteral("&Novo Contribuinte"), QStyle::SP_FileIcon);
    CmdSelecionar = botao("CmdSelecionar", QStringLiteral("Declaração"), QStyle::SP_DialogApplyButton);
    Command3 = botao("Command3", QStringLiteral("&Cancelar"), QStyle::SP_DialogCancelButton);
    botoes->addStretch(1);
    meio->addLayout(botoes);
    raiz->addLayout(meio, 1);

    // The notices panel.
    auto *frmMensagem = new QGroupBox(QStringLiteral("A T E N Ç Ã O : "), this);
    frmMensagem->setObjectName(QStringLiteral("frmMensagem"));
    frmMensagem->setStyleSheet(
        QStringLiteral("QGroupBox#frmMensagem { font-weight: bold; }"
                       "QGroupBox#frmMensagem::title { color: #8b0000; }"));
    auto *caixaAvisos = new QVBoxLayout(frmMensagem);
    caixaAvisos->setContentsMargins(6, 4, 6, 6);
    RichTextBox1 = new QTextBrowser(frmMensagem);
    RichTextBox1->setObjectName(QStringLiteral("RichTextBox1"));
    RichTextBox1->setStyleSheet(QStringLiteral("font-weight: normal;"));
    // Clicking a link in the notices does not navigate, so the page stays as loaded.
    RichTextBox1->setOpenLinks(false);
    // At least five text lines of notices stay visible.
    RichTextBox1->setMinimumHeight(alturaLinhas(RichTextBox1, 5));
    // If the resource cannot be opened, the panel stays empty and no message is shown.
    QFile avisos(QStringLiteral(":/shell/avisos.html"));
    if (avisos.open(QIODevice::ReadOnly))
        RichTextBox1->setHtml(QString::fromUtf8(avisos.readAll()));
    caixaAvisos->addWidget(RichTextBox1);
    raiz->addWidget(frmMensagem, 1);

    // ImageList1: the second picture marks every row.
    ListView1->setSmallIcons({principal->figura(QStringLiteral("folder1")), principal->figura(QStringLiteral("folha1"))});

    // Every edit in either box, typed or pasted, reruns the search at once.
    connect(txtInscricao, &QLineEdit::textChanged, this, &DEC0002::txtInscricao_Change);
    connect(txtRazaoSocial, &QLineEdit::textChanged, this, &DEC0002::txtRazaoSocial_Change);
    connect(CmdSelecionar, &QPushButton::clicked, this, &DEC0002::CmdSelecionar_Click);
    connect(CmdNew, &QPushButton::clicked, this, &DEC0002::CmdNew_Click);
    connect(Command3, &QPushButton::clicked, this, &DEC0002::Command3_Click);
    // Both boxes go through eventFilter for focus-in selection, Enter and the per-key rules.
    txtInscricao->installEventFilter(this);
    txtRazaoSocial->installEventFilter(this);

    setTabOrder(txtInscricao, txtRazaoSocial);
    setTabOrder(txtRazaoSocial, ListView1);
    setTabOrder(ListView1, CmdNew);
    setTabOrder(CmdNew, CmdSelecionar);
    setTabOrder(CmdSelecionar, Command3);

    // Must run before the minimum size below, which reads column 0's width set there.
    Form_Load();

    // The list shows a handful of rows with the whole IE and a long name at least; it and the
    // notices share whatever height the window has beyond that.
    ListView1->setMinimumSize(
        larguraLista(ListView1, ListView1->columnWidth(0) + larguraCaracteres(ListView1, 40)),
        alturaLista(ListView1, 5));
}

// Passes the headings Inscrição and Contribuinte and a further Cod.Contrib; argument to
// ModPelk::Monta_List_View. It then sizes column 0 for a masked IE and column 1 for forty
// characters, and lets the last column stretch.
void DEC0002::Form_Load()
{
    try {
        ModPelk::Monta_List_View(ListView1, 0, QStringLiteral("Inscrição;Contribuinte;"), QString(),
                                 QStringLiteral("Cod.Contrib;"));
        // The IE as wide as it is written; the name takes the rest of the list's width.
        larguraColuna(ListView1, 0, QStringLiteral("00.000.000-0"));
        ListView1->setColumnWidth(1, larguraCaracteres(ListView1, 40));
        ListView1->header()->setStretchLastSection(true);
    }
    PELK_TRAP_SUPORTE("DEC0002", "Form_Load")
}

// Resets the title, drops the current taxpayer from the shared Contexto and reloads the list. It
// then puts the cursor in the name box with its old text selected, so the next keystroke starts a
// new search.
void DEC0002::Form_Activate()
{
    try {
        setWindowTitle(ModPelk::TituloPrograma);
        // Back here there is no current taxpayer and no current declaration; the state
        // tag of the type box is left as it is.
        Contexto::atual().limparContribuinte();
        // Lets pending events such as repaints run before the query that refills the list.
        QCoreApplication::processEvents();
        Carrega_List();
        txtRazaoSocial->setFocus(Qt::OtherFocusReason);
        txtRazaoSocial->selectAll();
    }
    PELK_TRAP("DEC0002", "Form_Activate")
}

// Rebuilds the list from PELK_CONTRIBUINTE, sorted by name and then by IE. Each row holds the
// masked IE, the name and the text regras::textoRegime makes from TIPO, and is added with image
// index 2.
void DEC0002::Carrega_List()
{
    try {
        Recordset rs;
        const bool temLinhas =
            ModPelk::AbreTabela(QStringLiteral("SELECT IE, NOME, TIPO FROM PELK_CONTRIBUINTE ORDER BY NOME, IE"), rs);
        // The list is emptied whatever AbreTabela returns, so an empty or failed query leaves no
        // stale rows behind.
        ListView1->clear();
        if (temLinhas) {
            // The Lote object exists only while the rows are being added.
            ListView::Lote lote(ListView1);
            for (rs.moveFirst(); !rs.eof(); rs.moveNext())
                shell::adicionarLinha(ListView1,
                                      {ModPelk::Mascara_Tudo(rs.texto(QStringLiteral("IE"))),
                                       rs.texto(QStringLiteral("NOME")),
                                       regras::textoRegime(rs.texto(QStringLiteral("TIPO")))},
                                      2);
        }
        // Reached whether or not rows came back, so the recordset is closed on both paths.
        ModPelk::FechaRS(rs);
    }
    PELK_TRAP_SUPORTE("DEC0002", "Carrega_List")
}

// Searches column 0 for the IE box's text, passing true as the last argument where the name search
// passes false. When no row matches, the current selection is left as it is.
void DEC0002::txtInscricao_Change()
{
    try {
        const int linha = shell::procurarLinha(ListView1, 0, txtInscricao->text(), true);
        if (linha >= 0)
            ListView1->selectRow(linha);
    }
    PELK_TRAP("DEC0002", "txtInscricao_Change")
}

// Searches column 1, the name, for the box's text. When no row matches, the current selection is
// kept.
void DEC0002::txtRazaoSocial_Change()
{
    try {
        const int linha = shell::procurarLinha(ListView1, 1, txtRazaoSocial->text(), false);
        if (linha >= 0)
            ListView1->selectRow(linha);
    }
    PELK_TRAP("DEC0002", "txtRazaoSocial_Change")
}

// Only the two search boxes are handled here. Focus-in selects their text, Enter moves the focus
// from the IE box to the name box and from there to the list, the IE box drops non-digits, and the
// name box takes its text upper-cased.
bool DEC0002::eventFilter(QObject *objeto, QEvent *evento)
{
    auto *caixa = qobject_cast<QLineEdit *>(objeto);
    // Events of any object that is not a line edit go to the base class.
    if (!caixa)
        return QWidget::eventFilter(objeto, evento);
    if (evento->type() == QEvent::FocusIn) {
        // After the click that gave the focus has placed the cursor.
        QTimer::singleShot(0, caixa, &QLineEdit::selectAll);
        // Returning false lets the box process its focus-in as usual.
        return false;
    }
    // Focus-out, mouse, paint and every other event reach the box untouched.
    if (evento->type() != QEvent::KeyPress)
        return false;
    auto *tecla = static_cast<QKeyEvent *>(evento);
    if (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) {
        if (caixa == txtInscricao)
            txtRazaoSocial->setFocus(Qt::TabFocusReason);
        else
            ListView1->setFocus(Qt::TabFocusReason);
        // Enter is consumed, so the box never sees it.
        return true;
    }
    // Shortcuts (copy, paste, select all) and keys that type nothing go their usual way.
    if (tecla->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString texto = tecla->text();
    // Keys with no text, such as the arrows or Home, and control keys such as Backspace, Tab and
    // Escape keep their usual behaviour.
    if (texto.isEmpty() || ehControle(texto.at(0)))
        return false;
    if (caixa == txtInscricao) {
        // Any non-digit in the text swallows the whole key. For example, 'a' or '-' is dropped,
        // while '7' is typed normally.
        for (const QChar c : texto)
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return true;
        return false;
    }
    // The box gets the upper-case text, replacing any selection, and the original key is eaten.
    // For example, typing 'a' inserts 'A'.
    caixa->insert(texto.toUpper());
    return true;
}

// Hides the MDI subwindow that holds this form when there is one, so its frame disappears too.
// Otherwise it hides the widget itself.
void DEC0002::esconder()
{
    if (QWidget *janela = parentWidget())
        janela->hide();
    else
        hide();
}

// Requires a selected row. The row's IE and name become the current taxpayer before the service
// check, so the choice is stored even when the window stays open.
void DEC0002::CmdSelecionar_Click()
{
    try {
        const int linha = ListView1->selectedRow();
        if (linha < 0) {
            MsgBox(QStringLiteral("Selecione um contribuinte para Declarar"), Botoes::Ok, Icone::Exclamacao,
                   QStringLiteral("Aviso do Sistema"));
            return;
        }
        // Runs the masked IE from column 0 through ModPelk::tiratudo with 0 and stores it as a
        // 64-bit integer. toLongLong yields 0 if the result is not a number.
        Contexto::atual().definirContribuinte(ModPelk::tiratudo(ListView1->text(linha, 0), 0).toLongLong(),
                                              ListView1->text(linha, 1));
        // Without the declaration list in this installation the selection stays open.
        if (!servicos::disponivel(servicos::nomes::ListaDeclaracoes))
            return;
        // The order matters: hide this window, rearrange the MDI area, let the hide be processed,
        // and then record which subwindows already exist before the service runs.
        esconder();
        m_principal->Arrange(0);
        QCoreApplication::processEvents();
        QMdiArea *area = m_principal->area();
        // Snapshot taken so that the windows the service opens can be told apart from those
        // already open.
        const QList<QMdiSubWindow *> antes = area->subWindowList();
        servicos::executar(servicos::nomes::ListaDeclaracoes, area);
        // Each new subwindow is moved to the area's top-left corner.
        for (QMdiSubWindow *j : area->subWindowList())
            if (!antes.contains(j))
                j->move(0, 0);
    }
    PELK_TRAP("DEC0002", "CmdSelecionar_Click")
}

// Hides the selection instead of closing it, asks the main window for the registration form, then
// rearranges the MDI area.
void DEC0002::CmdNew_Click()
{
    try {
        esconder();
        m_principal->mostrarCadastro();
        m_principal->Arrange(0);
    }
    PELK_TRAP_SUPORTE("DEC0002", "CmdNew_Click")
}

// Re-enables the main window's action at index 2, skipped if botao returns null. It then closes
// the holding subwindow when there is one, or else this widget.
void DEC0002::Command3_Click()
{
    try {
        if (QAction *abrir = m_principal->botao(2))
            abrir->setEnabled(true);
        if (QWidget *janela = parentWidget())
            janela->close();
        else
            close();
    }
    PELK_TRAP_SUPORTE("DEC0002", "Command3_Click")
}
