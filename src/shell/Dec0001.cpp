/*
 * Builds the taxpayer registration form: a header strip with a toolbar, nine text boxes, four
 * check boxes, three incentive options and a list of all rows of PELK_CONTRIBUINTE. m_regras pairs
 * each box with a regras::Caixa kind, and the event filter uses that kind to filter keys and
 * pastes, reshape the text on focus-in and run aoSair's per-field check on focus-out. Leaving the
 * IE box looks the taxpayer up and switches bolIncluir between insert and update, while
 * m_ieConsultada records the IE last looked up so Gravar can run a lookup still pending. The
 * toolbar clears, saves, deletes or returns to the selection window.
 */
#include "Dec0001.h"
#include "EdicaoTexto.h"
#include "Erro.h"
#include "LimiteDigitacao.h"
#include "ListView.h"
#include "ListaContribuintes.h"
#include "MDIPELK.h"
#include "Medidas.h"
#include "Mensagens.h"
#include "ModPelk.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

using namespace pelk;
using pelk::regras::Caixa;

namespace {

// Default title for every warning this form shows.
const QString Aviso = regras::TituloAviso;
const QString MsgJaCadastrado = QStringLiteral(
    "Contribuinte já cadastrado: os dados gravados foram carregados na tela. Confira-os e grave novamente.");
const QString MsgNaoCadastradoAlterar =
    QStringLiteral("Inscrição Estadual não cadastrada. Nenhum registro foi alterado.");
const QString MsgNaoCadastradoExcluir =
    QStringLiteral("Inscrição Estadual não cadastrada. Nenhum registro foi excluído.");
const QString MsgPossuiDeclaracoes = QStringLiteral(
    "Este contribuinte possui declarações gravadas e não pode ser excluído.\r"
    "Exclua primeiro as declarações do contribuinte.");

// Wraps ModPelk::tiratudo with 0. IEs are stored, compared and tracked in m_ieConsultada through
// this helper.
QString digitos(const QString &texto) { return ModPelk::tiratudo(texto, 0); }

// Same test as the selection form: codes below 32 and 127.
bool teclaDeControle(QChar c) { return c.unicode() < 32 || c.unicode() == 127; }

// Every warning here is an OK box with the exclamation icon.
void avisar(const QString &texto, const QString &titulo = Aviso)
{
    MsgBox(texto, Botoes::Ok, Icone::Exclamacao, titulo);
}

}  // namespace

Dec0001::Dec0001(MDIPELK *principal, QWidget *parent) : QWidget(parent), m_principal(principal)
{
    setObjectName(QStringLiteral("Dec0001"));
    auto *raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 6);
    raiz->setSpacing(6);

    // Header strip: picture, title, subtitle and the toolbar at the right.
    auto *faixa = new QFrame(this);
    faixa->setObjectName(QStringLiteral("Picture1"));
    faixa->setFrameShape(QFrame::StyledPanel);
    faixa->setAutoFillBackground(true);
    QPalette pf = faixa->palette();
    pf.setColor(QPalette::Window, Qt::white);
    faixa->setPalette(pf);
    auto *linhaFaixa = new QHBoxLayout(faixa);
    linhaFaixa->setContentsMargins(8, 4, 4, 4);
    auto *figura = new QLabel(faixa);
    figura->setObjectName(QStringLiteral("Image1"));
    figura->setPixmap(principal->figura(QStringLiteral("folha2")).pixmap(32, 32));
    linhaFaixa->addWidget(figura);
    auto *titulos = new QVBoxLayout;
    titulos->setSpacing(0);
    auto *titulo = new QLabel(QStringLiteral("Cadastro de Contribuintes"), faixa);
    titulo->setFont(QFont(QStringLiteral("Verdana"), 11, QFont::Bold));
    titulos->addWidget(titulo);
    titulos->addWidget(new QLabel(QStringLiteral("Informações Cadastral do Contribuinte"), faixa));
    linhaFaixa->addLayout(titulos, 1);
    Toolbar1 = new QToolBar(faixa);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setIconSize(QSize(24, 24));
    Toolbar1->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // Toolbar entries in button order. The 1-based position becomes the index passed to
    // Toolbar1_ButtonClick: 1 Cancelar, 2 Gravar, 3 Excluir, 4 the hidden one, 5 Sair.
    const struct {
        const char *dica;
        const char *tema;
        QStyle::StandardPixmap reserva;
    } botoes[] = {
        {"Cancelar", "edit-clear", QStyle::SP_DialogResetButton},
        {"Gravar", "document-save", QStyle::SP_DialogSaveButton},
        {"Excluir", "edit-delete", QStyle::SP_TrashIcon},
        {"", nullptr, QStyle::SP_FileIcon},
        {"Sair", "application-exit", QStyle::SP_DialogCloseButton},
    };
    int indice = 0;
    for (const auto &b : botoes) {
        ++indice;
        // Uses the desktop theme's icon when it has one and the style's icon otherwise. The fourth
        // entry has no theme name, so it always takes the style icon.
        const QIcon icone = b.tema ? QIcon::fromTheme(QString::fromLatin1(b.tema), style()->standardIcon(b.reserva))
                                   : style()->standardIcon(b.reserva);
        QAction *a = Toolbar1->addAction(icone, QString::fromLatin1(b.dica));
        a->setObjectName(QStringLiteral("Toolbar1_") + QString::number(indice));
        a->setToolTip(QString::fromLatin1(b.dica));
        // The fourth button is hidden but still counted, so the others keep the indices 1, 2, 3
        // and 5 that the switch expects.
        if (indice == 4)
            a->setVisible(false);
        // indice is captured by value, so each action reports its own number.
        connect(a, &QAction::triggered, this, [this, indice] { Toolbar1_ButtonClick(indice); });
    }
    linhaFaixa->addWidget(Toolbar1, 0, Qt::AlignVCenter);
    raiz->addWidget(faixa);

    // The fields, in tab order, each label at the left of its box: one line per row of
    // boxes leaves the list below them most of the form's height.
    auto *corpo = new QGridLayout;
    corpo->setContentsMargins(10, 0, 10, 0);
    corpo->setHorizontalSpacing(8);
    corpo->setVerticalSpacing(4);
    const auto rotulo = [this](const QString &texto) { return new QLabel(texto, this); };

    TxtInsc = caixa("TxtInsc", 14, QStringLiteral("Informe a Inscrição do Contribuinte no Ardena"));
    TxtCNPJ = caixa("TxtCNPJ", 18, QStringLiteral("Informe o CNPJ da  Empresa ou CPF se Produtor Rural"));
    txtCNAE = caixa("txtCNAE", 7, QStringLiteral("Informe o CNAE Primário da  Empresa"));
    TxtNome = caixa("TxtNome", 45, QStringLiteral("Informe a Razão Social da Empresa"));
    TxtDDDFone = caixa("TxtDDDFone", 3, QStringLiteral("Informe o DDD do Telefone"));
    TxtNumFone = caixa("TxtNumFone", 8, QStringLiteral("Informe o Número do telefone"));
    TxtDDDFax = caixa("TxtDDDFax", 3, QStringLiteral("Informe o DDD do Fax"));
    TxtNumFax = caixa("TxtNumFax", 8, QStringLiteral("Informe o Número do Fax"));
    TxtEmail = caixa("TxtEmail", 50, QStringLiteral("Informe o e-mail do contribuinte"));
    // Ties each box to its kind. The event filter ignores any line edit missing from this map, and
    // caixaDe searches it by kind to find the box a failed check points to.
    m_regras = {{TxtInsc, Caixa::Insc},         {TxtCNPJ, Caixa::CNPJ},       {txtCNAE, Caixa::CNAE},
                {TxtNome, Caixa::Nome},         {TxtDDDFone, Caixa::DDDFone}, {TxtNumFone, Caixa::NumFone},
                {TxtDDDFax, Caixa::DDDFax},     {TxtNumFax, Caixa::NumFax},   {TxtEmail, Caixa::Email}};

    // Boxes that hold text of one shape are as wide as it; the name and the e-mail take the
    // form's width, at least a whole name.
    larguraFixaPara(TxtInsc, QStringLiteral("00.000.000-0"));
    // The CNPJ box gets a minimum width instead of a fixed one, so it can grow with column 3's
    // stretch.
    TxtCNPJ->setMinimumWidth(larguraPara(TxtCNPJ, QStringLiteral("00.000.000/0000-00")));
    larguraFixaPara(txtCNAE, QStringLiteral("0000000"));
    larguraFixaPara(TxtDDDFone, QStringLiteral("000"));
    larguraFixaPara(TxtDDDFax, QStringLiteral("000"));
    larguraFixaPara(TxtNumFone, QStringLiteral("00000000"));
    larguraFixaPara(TxtNumFax, QStringLiteral("00000000"));
    TxtNome->setMinimumWidth(larguraPara(TxtNome, QString()) + larguraCaracteres(TxtNome, 45));

    corpo->addWidget(rotulo(QStringLiteral("Inscrição Estadual")), 0, 0);
    corpo->addWidget(TxtInsc, 0, 1);
    corpo->addWidget(rotulo(QStringLiteral("CNPJ/CPF")), 0, 2);
    corpo->addWidget(TxtCNPJ, 0, 3);
    corpo->addWidget(rotulo(QStringLiteral("CNAE Primário")), 0, 4);
    corpo->addWidget(txtCNAE, 0, 5);
    corpo->addWidget(rotulo(QStringLiteral("Razão Social")), 1, 0);
    corpo->addWidget(TxtNome, 1, 1, 1, 5);
    // Puts a DDD box and its number side by side, pushed left by the trailing stretch.
    const auto par = [](QLineEdit *ddd, QLineEdit *numero) {
        auto *l = new QHBoxLayout;
        l->setSpacing(4);
        l->addWidget(ddd);
        l->addWidget(numero);
        l->addStretch(1);
        return l;
    };
    corpo->addWidget(rotulo(QStringLiteral("DDD Fone")), 2, 0);
    corpo->addLayout(par(TxtDDDFone, TxtNumFone), 2, 1);
    corpo->addWidget(rotulo(QStringLiteral("DDD Fax")), 2, 2);
    corpo->addLayout(par(TxtDDDFax, TxtNumFax), 2, 3, 1, 3);
    corpo->addWidget(rotulo(QStringLiteral("E-mail")), 3, 0);
    corpo->addWidget(TxtEmail, 3, 1, 1, 5);

    const auto marca = [this](const char *nome, const QString &texto, const QString &dica = QString()) {
        auto *c = new QCheckBox(texto, this);
        c->setObjectName(QString::fromLatin1(nome));
        c->setToolTip(dica);
        return c;
    };
    ChkECF = marca("ChkECF", QStringLiteral("Usuário de ECF"));
    ChkTipo = marca("ChkTipo", QStringLiteral("Operação Intermunicipal, Produtos e Serviços"));
    ChkKOMR = marca("ChkKOMR", QStringLiteral("Incentivos Fiscais"), QStringLiteral("Informações de Incentivos Fiscais"));
    ChkFecopEspecial = marca("ChkFecopEspecial", QStringLiteral("Comunicações ou Energia Elétrica"),
                             QStringLiteral("Informações de Incentivos Fiscais"));
    auto *marcas = new QGridLayout;
    marcas->setHorizontalSpacing(20);
    marcas->setVerticalSpacing(4);
    marcas->addWidget(ChkECF, 0, 0);
    marcas->addWidget(ChkKOMR, 0, 1);
    marcas->addWidget(ChkTipo, 1, 0);
    marcas->addWidget(ChkFecopEspecial, 1, 1);
    marcas->setColumnStretch(2, 1);
    corpo->addLayout(marcas, 4, 0, 1, 6);

    frmIncentivoFiscal = new QGroupBox(QStringLiteral("Incentivos Fiscais:"), this);
    frmIncentivoFiscal->setObjectName(QStringLiteral("frmIncentivoFiscal"));
    auto *opcoes = new QVBoxLayout(frmIncentivoFiscal);
    opcoes->setContentsMargins(8, 2, 8, 4);
    opcoes->setSpacing(0);
    // Each option carries its code in the Index property: 1, 3 and 4, with no option 2.
    // opcaoSelecionada and selecionarOpcao work only through this code, never through the position
    // in the list.
    const struct {
        int indice;
        const char *texto;
    } leis[] = {{1, "Lei 4.859/1996"},
                {3, "Lei 6.146/2011 - Ampliação"},
                {4, "Lei 6.146/2011 - Implantação e Outras Hipóteses"}};
    for (const auto &l : leis) {
        auto *o = new QRadioButton(QString::fromUtf8(l.texto), frmIncentivoFiscal);
        // All three options share one object name and are told apart by Index alone.
        o->setObjectName(QStringLiteral("optIncentivoFiscal"));
        o->setProperty("Index", l.indice);
        opcoes->addWidget(o);
        optIncentivoFiscal.append(o);
    }
    corpo->addWidget(frmIncentivoFiscal, 5, 0, 1, 6);
    corpo->setColumnStretch(3, 1);
    raiz->addLayout(corpo);

    ListView1 = new ListView(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setSmallIcons({principal->figura(QStringLiteral("folha1"))});
    auto *lista = new QHBoxLayout;
    lista->setContentsMargins(10, 0, 10, 0);
    lista->addWidget(ListView1);
    raiz->addLayout(lista, 1);

    // Enter anywhere clicks this button, which moves to the next field; it is never seen.
    Pular = new QPushButton(QStringLiteral("Pular"), this);
    Pular->setObjectName(QStringLiteral("Pular"));
    // Without focus and hidden, the button is only ever clicked from keyPressEvent.
    Pular->setFocusPolicy(Qt::NoFocus);
    Pular->hide();
    connect(Pular, &QPushButton::clicked, this, &Dec0001::Pular_Click);

    // Tab order follows the layout from the IE down to the list. It relies on exactly three
    // options having been appended above.
    QWidget *ordem[] = {TxtInsc, TxtCNPJ, txtCNAE, TxtNome, TxtDDDFone, TxtNumFone, TxtDDDFax, TxtNumFax,
                        TxtEmail, ChkECF, ChkTipo, ChkKOMR, ChkFecopEspecial, optIncentivoFiscal[0],
                        optIncentivoFiscal[1], optIncentivoFiscal[2], ListView1};
    for (size_t i = 1; i < std::size(ordem); ++i)
        setTabOrder(ordem[i - 1], ordem[i]);

    // Uses toggled, so the setChecked calls in mostrarContribuinte and Limpar_Tela also enable or
    // disable the options, but only when the state actually changes.
    connect(ChkKOMR, &QCheckBox::toggled, this, &Dec0001::ChkKOMR_Click);
    connect(ListView1, &ListView::itemClicked, this, &Dec0001::ListView1_ItemClick);

    // Must run before the minimum size, which reads the widths of columns 0 and 1 set there.
    Form_Load();
    // A handful of rows with their three columns at least; the list takes whatever height the
    // window has beyond that.
    const int colunas = ListView1->columnWidth(0) + ListView1->columnWidth(1) + larguraCaracteres(ListView1, 40);
    ListView1->setMinimumSize(larguraLista(ListView1, colunas), alturaLista(ListView1, 4));
}

// Builds one filtered line edit with a typing limit and a tooltip. The filter does nothing with it
// until it is entered in m_regras.
QLineEdit *Dec0001::caixa(const char *nome, int maximo, const QString &dica)
{
    auto *c = new QLineEdit(this);
    c->setObjectName(QString::fromLatin1(nome));
    limitarDigitacao(c, maximo);
    c->setToolTip(dica);
    c->installEventFilter(this);
    return c;
}

// Linear search by value that returns the first box of that kind. It returns null when none
// matches, and ValidaDados then moves no focus.
QLineEdit *Dec0001::caixaDe(Caixa tipo) const
{
    for (auto it = m_regras.cbegin(); it != m_regras.cend(); ++it)
        if (it.value() == tipo)
            return it.key();
    return nullptr;
}

// Sets the columns, starts in insert mode with option 1 chosen, and applies the KOMR check's
// state. The check starts unchecked, so the options start disabled. Finally it fills the list.
void Dec0001::Form_Load()
{
    try {
        setWindowTitle(ModPelk::TituloPrograma);
        ModPelk::Monta_List_View(ListView1, 0, QStringLiteral("Inscrição;CNPJ/CPF;Razão Social;"), QString(),
                                 QString());
        // IE and CNPJ/CPF as wide as they are written; the name takes the rest of the width.
        larguraColuna(ListView1, 0, QStringLiteral("00.000.000-0"));
        larguraColuna(ListView1, 1, QStringLiteral("00.000.000/0000-00"));
        ListView1->setColumnWidth(2, larguraCaracteres(ListView1, 40));
        ListView1->header()->setStretchLastSection(true);
        bolIncluir = true;
        selecionarOpcao(1);
        // Called directly, because toggled does not fire for the initial unchecked state.
        ChkKOMR_Click();
        Carrega_List();
    }
    PELK_TRAP("Dec0001", "Form_Load")
}

// Unlike the selection form, the rows are sorted by IE and also show the masked CNPJ/CPF. TIPO is
// read but not shown, and rows use image index 1. Brackets are needed because the column name
// CNPJ/CPF contains a slash.
void Dec0001::Carrega_List()
{
    try {
        Recordset rs;
        const bool temLinhas = ModPelk::AbreTabela(
            QStringLiteral("Select [IE],[CNPJ/CPF],[NOME],[TIPO] FROM PELK_CONTRIBUINTE order by [IE]"), rs);
        ListView1->clear();
        if (temLinhas) {
            ListView::Lote lote(ListView1);
            for (rs.moveFirst(); !rs.eof(); rs.moveNext())
                shell::adicionarLinha(ListView1,
                                      {ModPelk::Mascara_Tudo(rs.texto(QStringLiteral("IE"))),
                                       ModPelk::Mascara_Tudo(rs.texto(QStringLiteral("CNPJ/CPF"))),
                                       rs.texto(QStringLiteral("NOME"))},
                                      1);
        }
        ModPelk::FechaRS(rs);
    }
    PELK_TRAP("Dec0001", "Carrega_List")
}

// Clears the nine boxes and the four checks and reloads the list. It leaves bolIncluir and the
// chosen incentive option unchanged.
void Dec0001::Limpar_Tela()
{
    try {
        for (QLineEdit *c : m_regras.keys())
            c->clear();
        // Unchecking ChkKOMR fires ChkKOMR_Click through toggled, which disables the options.
        for (QCheckBox *c : {ChkECF, ChkTipo, ChkKOMR, ChkFecopEspecial})
            c->setChecked(false);
        // An IE typed into the cleared box is looked up before a save, whatever it was before.
        m_ieConsultada.clear();
        Carrega_List();
    }
    PELK_TRAP("Dec0001", "Limpar_Tela")
}

// The options are enabled only while Incentivos Fiscais is checked. Their checked state is kept
// either way.
void Dec0001::ChkKOMR_Click()
{
    try {
        for (QRadioButton *o : std::as_const(optIncentivoFiscal))
            o->setEnabled(ChkKOMR->isChecked());
    }
    PELK_TRAP("Dec0001", "ChkKOMR_Click")
}

// Returns the Index of the checked option (1, 3 or 4), or 0 when none is checked.
int Dec0001::opcaoSelecionada() const
{
    for (QRadioButton *o : optIncentivoFiscal)
        if (o->isChecked())
            return o->property("Index").toInt();
    return 0;
}

// Checks the option with that Index, and auto-exclusivity unchecks the others. An index with no
// option, such as 0 or 2, changes nothing.
void Dec0001::selecionarOpcao(int indice)
{
    for (QRadioButton *o : std::as_const(optIncentivoFiscal))
        if (o->property("Index").toInt() == indice)
            o->setChecked(true);
}

// Replaces every field with the loaded taxpayer's data. opcaoDoIncentivo turns the stored KOMR
// code into an option index. A result of 0 unchecks KOMR and still selects option 1, so checking
// it later starts with a choice made.
void Dec0001::mostrarContribuinte(const PELK_Contribuinte &c)
{
    TxtInsc->setText(ModPelk::Mascara_Tudo(c.InscEstadual()));
    TxtCNPJ->setText(ModPelk::Mascara_Tudo(c.Cnpj()));
    TxtNome->setText(c.nome());
    TxtDDDFone->setText(c.DDD_Fone());
    TxtNumFone->setText(c.NumFone());
    TxtDDDFax->setText(c.DDD_Fax());
    TxtNumFax->setText(c.NumFax());
    TxtEmail->setText(c.Email());
    ChkECF->setChecked(c.UsuarioECF());
    ChkTipo->setChecked(c.Prest_Serv());
    ChkFecopEspecial->setChecked(c.FecopEspecial());
    const int opcao = regras::opcaoDoIncentivo(c.Usuario_KOMR());
    ChkKOMR->setChecked(opcao != 0);
    selecionarOpcao(opcao != 0 ? opcao : 1);
    txtCNAE->setText(c.CNAE());
}

// Looks the typed IE up. If found, the mode becomes update and the stored record overwrites the
// screen. If not, the mode becomes insert and the typed data stay. Either way the box is masked
// and m_ieConsultada takes its digits, which Gravar compares against.
void Dec0001::TxtInsc_LostFocus()
{
    try {
        // An empty box leaves the mode and m_ieConsultada as they are.
        if (TxtInsc->text().isEmpty())
            return;
        if (!regras::ieValida(TxtInsc->text())) {
            avisar(regras::MsgIEInvalida);
            TxtInsc->clear();
            devolverFoco(TxtInsc);
        }
        if (objContribuinte.Buscar(TxtInsc->text())) {
            bolIncluir = false;
            mostrarContribuinte(objContribuinte);
        } else {
            // The data on the screen may be saved under the new IE.
            bolIncluir = true;
        }
        TxtInsc->setText(ModPelk::Mascara_Tudo(TxtInsc->text()));
        // Recorded from the masked text through digitos, the same form Gravar compares with.
        // Gravar therefore sees no pending lookup until the IE's digits change.
        m_ieConsultada = digitos(TxtInsc->text());
    }
    PELK_TRAP("Dec0001", "TxtInsc_LostFocus")
}

// Puts the clicked row's IE in the box and runs the same lookup as leaving it, so clicking a row
// loads that taxpayer for editing.
void Dec0001::ListView1_ItemClick(int linha)
{
    try {
        TxtInsc->setText(digitos(ListView1->text(linha, 0)));
        TxtInsc_LostFocus();
    }
    PELK_TRAP("Dec0001", "ListView1_ItemClick")
}

// Returns false and sends the focus back when the CNPJ/CPF is invalid. The box gets r.texto in
// both cases. The method also returns false when the trap catches an exception.
bool Dec0001::VerificaTxtCNPJ()
{
    bool valido = false;
    try {
        const regras::ResultadoCnpj r = regras::VerificaTxtCNPJ(TxtCNPJ->text());
        valido = r.valido;
        if (!valido) {
            avisar(regras::MsgCnpjInvalido);
            devolverFoco(TxtCNPJ);
        }
        TxtCNPJ->setText(r.texto);
    }
    PELK_TRAP("Dec0001", "VerificaTxtCNPJ")
    return valido;
}

// Checks the fields as one set through regras::ValidaDados, which may reshape the CNPJ; d.cnpj is
// written back only when it changed. On failure it shows the failure's message and title and
// returns the focus to the box of the failing kind.
bool Dec0001::ValidaDados()
{
    try {
        regras::DadosContribuinte d{TxtInsc->text(),    TxtCNPJ->text(),    TxtNome->text(),
                                    TxtDDDFone->text(), TxtNumFone->text(), TxtEmail->text()};
        const std::optional<regras::Falha> falha = regras::ValidaDados(d);
        if (d.cnpj != TxtCNPJ->text())
            TxtCNPJ->setText(d.cnpj);
        if (!falha)
            return true;
        avisar(falha->mensagem, falha->titulo);
        if (QLineEdit *c = caixaDe(falha->caixa))
            devolverFoco(c);
    }
    PELK_TRAP("Dec0001", "ValidaDados")
    return false;
}

// Index 4, the hidden button, falls to the default case and does nothing.
void Dec0001::Toolbar1_ButtonClick(int indice)
{
    try {
        switch (indice) {
        case 1:
            Limpar_Tela();
            TxtInsc->setFocus(Qt::OtherFocusReason);
            break;
        case 2:
            Gravar();
            break;
        case 3:
            Excluir();
            break;
        case 5:
            Sair();
            break;
        default:
            break;
        }
    }
    PELK_TRAP("Dec0001", "Toolbar1_ButtonClick")
}

// Copies the screen into objContribuinte and inserts or updates it according to bolIncluir. An
// update first checks that the IE still exists. A successful save confirms and clears the screen.
void Dec0001::Gravar()
{
    // A changed IE that was never looked up (the focus is still in its box) is looked up
    // now, so that the mode matches the IE: an update never lands on another taxpayer's row.
    if (!TxtInsc->text().isEmpty() && digitos(TxtInsc->text()) != m_ieConsultada) {
        TxtInsc_LostFocus();
        if (TxtInsc->text().isEmpty())
            return;   // refused by its check digit; the lookup has said so
        // The IE just looked up belongs to an existing taxpayer, whose data have replaced the
        // screen. The user must check them and save again instead of the save going ahead.
        if (!bolIncluir) {
            avisar(MsgJaCadastrado);
            return;
        }
    }
    if (!ValidaDados())
        return;

    // c is a reference, so these setters change objContribuinte itself, the object Buscar filled.
    PELK_Contribuinte &c = objContribuinte;
    c.setInscEstadual(digitos(TxtInsc->text()));
    c.setCnpj(digitos(TxtCNPJ->text()));
    c.setNome(TxtNome->text());
    c.setDDD_Fone(TxtDDDFone->text());
    c.setNumFone(TxtNumFone->text());
    c.setDDD_Fax(TxtDDDFax->text());
    c.setNumFax(TxtNumFax->text());
    c.setEmail(TxtEmail->text().trimmed());
    // Every save writes 0 here, whatever was loaded.
    c.setTipo_Contrib(0);
    c.setUsuarioECF(ChkECF->isChecked());
    c.setPrest_Serv(ChkTipo->isChecked());
    c.setFecopEspecial(ChkFecopEspecial->isChecked());
    // Combines the check and the chosen option into the stored code. mostrarContribuinte reads
    // that code back through opcaoDoIncentivo.
    c.setUsuario_KOMR(regras::codigoIncentivo(ChkKOMR->isChecked(), opcaoSelecionada()));
    c.setCNAE(txtCNAE->text());

    bool gravou = false;
    if (bolIncluir) {
        gravou = c.Incluir_Dados();
    } else {
        // The existence check uses a temporary object, so objContribuinte keeps the data just
        // copied from the screen.
        if (!PELK_Contribuinte().Buscar(TxtInsc->text(), 1)) {
            avisar(MsgNaoCadastradoAlterar);
            return;
        }
        gravou = c.Alterar_Dados(TxtInsc->text());
    }
    // A failed insert or update shows nothing here and keeps the screen as it is.
    if (gravou) {
        avisar(QStringLiteral("Dados guardados com sucesso"));
        Limpar_Tela();
    }
}

// Deletes only when all of these hold: the IE box is not empty, the IE is registered,
// PELK_DECLARACAO has no rows for it, and the user answers Yes. The count binds the IE as a
// number.
void Dec0001::Excluir()
{
    if (TxtInsc->text().isEmpty())
        return;
    const QString ie = digitos(TxtInsc->text());
    if (!PELK_Contribuinte().Buscar(TxtInsc->text(), 1)) {
        avisar(MsgNaoCadastradoExcluir);
        return;
    }
    // Declarations (and their documents) belong to the taxpayer: none may be left without it.
    Recordset rs;
    if (!ModPelk::AbreTabela(QStringLiteral("SELECT COUNT(*) FROM PELK_DECLARACAO WHERE IE = ?"), rs,
                             {QVariant(ie.toLongLong())}))
        return;
    const int declaracoes = rs.valor(0).toInt();
    ModPelk::FechaRS(rs);
    if (declaracoes > 0) {
        avisar(MsgPossuiDeclaracoes);
        return;
    }
    if (MsgBox(QStringLiteral("Deseja Realmente excluir o Registro!"), Botoes::SimNao, Icone::Exclamacao, Aviso)
        != Resposta::Sim)
        return;
    if (objContribuinte.Excluir_Dados(TxtInsc->text())) {
        avisar(QStringLiteral("Dados Excluídos com sucesso"));
        Limpar_Tela();
    } else {
        avisar(QStringLiteral("Erro na Exclusão do registro"));
    }
}

// m_fechando is set first, so the focus-out the closing box receives runs no check. The main
// window is asked to show the selection before this window closes.
void Dec0001::Sair()
{
    // Leaving drops what was not saved; no box is checked on the way out.
    m_fechando = true;
    m_principal->mostrarSelecao();
    if (QWidget *janela = parentWidget())
        janela->close();
    else
        close();
}

// Upper-cases the focused box when its name starts with TXT in any case, so txtCNAE and TxtEmail
// are included; 'joao' becomes 'JOAO'. It then posts a Tab to the focused widget. Only widgets
// inside this form are touched.
void Dec0001::Pular_Click()
{
    try {
        QWidget *foco = QApplication::focusWidget();
        if (auto *c = qobject_cast<QLineEdit *>(foco);
            c && isAncestorOf(c) && c->objectName().startsWith(QLatin1String("TXT"), Qt::CaseInsensitive))
            c->setText(c->text().toUpper());
        // The move happens once this handler is over, as a Tab typed by the user.
        if (foco && isAncestorOf(foco))
            QCoreApplication::postEvent(foco, new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier));
    }
    PELK_TRAP("Dec0001", "PULAR_Click")
}

// Enter that a child leaves unhandled reaches the form and clicks Pular. Every other key takes the
// base behaviour.
void Dec0001::keyPressEvent(QKeyEvent *evento)
{
    if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) {
        Pular->click();
        return;
    }
    QWidget::keyPressEvent(evento);
}

// Saves and restores the flag instead of clearing it, so a nested call leaves it as it found it.
// While the flag is set, the eventFilter skips aoSair for any box losing focus.
void Dec0001::devolverFoco(QWidget *alvo)
{
    // The box that had just received the focus must not run its own leave check now.
    const bool antes = m_devolvendoFoco;
    m_devolvendoFoco = true;
    alvo->setFocus(Qt::OtherFocusReason);
    m_devolvendoFoco = antes;
}

// Runs the check for one kind of box when it loses focus. A blank CNPJ, DDD or phone passes here.
// CNAE is always rewritten through formatarCNAE, and name and e-mail have no check on leaving.
void Dec0001::aoSair(QLineEdit *c, Caixa tipo)
{
    const QString texto = c->text();
    const bool branco = texto.trimmed().isEmpty();
    switch (tipo) {
    case Caixa::Insc:
        TxtInsc_LostFocus();
        break;
    case Caixa::CNPJ:
        if (!branco)
            VerificaTxtCNPJ();
        break;
    case Caixa::CNAE:
        c->setText(regras::formatarCNAE(texto));
        break;
    case Caixa::DDDFone:
    case Caixa::DDDFax:
        if (!branco && !regras::ValidarDDD(texto)) {
            avisar(regras::MsgDDDInvalido);
            devolverFoco(c);
        }
        break;
    case Caixa::NumFone:
    case Caixa::NumFax:
        if (!branco && !regras::ValidarFone(texto, regras::FoneMinimoAoSair)) {
            avisar(regras::MsgFoneInvalido);
            devolverFoco(c);
        }
        break;
    case Caixa::Nome:
    case Caixa::Email:
        break;
    }
}

// Handles only the boxes in m_regras: each key and paste, focus-in and focus-out. Any other object
// goes to the base class.
bool Dec0001::eventFilter(QObject *objeto, QEvent *evento)
{
    auto *c = qobject_cast<QLineEdit *>(objeto);
    const auto regra = c ? m_regras.constFind(c) : m_regras.constEnd();
    if (regra == m_regras.constEnd())
        return QWidget::eventFilter(objeto, evento);
    const Caixa tipo = regra.value();

    switch (evento->type()) {
    case QEvent::KeyPress: {
        auto *tecla = static_cast<QKeyEvent *>(evento);
        // A paste is typing too: the same filter and the same limit, character by character.
        if (tecla->matches(QKeySequence::Paste)) {
            // Each clipboard character goes through the kind's key filter along with the text
            // built so far. Control characters, such as line breaks, give a null QChar instead.
            colarComoDigitadoNaCaixa(c, QGuiApplication::clipboard()->text(), [tipo](QChar ch, const QString &atual) {
                return teclaDeControle(ch) ? QChar() : regras::filtrarTecla(tipo, atual, ch);
            });
            // The box's own paste never runs.
            return true;
        }
        // Other shortcuts, such as Ctrl+C and Ctrl+A, pass untouched.
        if (tecla->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return false;
        const QString texto = tecla->text();
        // Keys with no text, such as the arrows, or with several characters go to the box
        // unfiltered.
        if (texto.size() != 1)
            return false;
        const QChar ch = texto.at(0);
        // Backspace (8) is the only control key handed to the filter, so a kind can react to
        // deletions too.
        if (teclaDeControle(ch) && ch != QChar(8))
            return false;   // Enter, Tab, Delete and the like
        // The limits count what the box will hold: a selected text gives way to the key.
        QString restante = c->text();
        if (c->hasSelectedText())
            restante.remove(c->selectionStart(), c->selectedText().size());
        // Judging by the branches below, a null result refuses the key, the same character lets it
        // through, and any other character is inserted in its place.
        const QChar aceito = regras::filtrarTecla(tipo, restante, ch);
        if (aceito.isNull())
            return true;
        if (aceito == ch)
            return false;
        // insert replaces the selection with the substitute, and the original key is eaten.
        c->insert(QString(aceito));
        return true;
    }
    case QEvent::FocusIn: {
        // aoReceberFoco may reshape the text for editing. setText runs only when the result
        // differs.
        const QString novo = regras::aoReceberFoco(tipo, c->text());
        if (novo != c->text())
            c->setText(novo);
        return false;
    }
    case QEvent::FocusOut: {
        const Qt::FocusReason motivo = static_cast<QFocusEvent *>(evento)->reason();
        // Another window taking the focus (a message box, another program) is no leaving.
        if (m_devolvendoFoco || m_fechando || motivo == Qt::ActiveWindowFocusReason || motivo == Qt::PopupFocusReason)
            return false;
        // An exception from a check is reported through tratarErro under the box name plus
        // _LostFocus, and the focus change still goes ahead.
        try {
            aoSair(c, tipo);
        } catch (...) {
            tratarErro(QStringLiteral("Dec0001"), c->objectName() + QStringLiteral("_LostFocus"), __LINE__);
        }
        // Focus-out always proceeds. A failed check moves the focus back itself through
        // devolverFoco.
        return false;
    }
    default:
        return false;
    }
}
