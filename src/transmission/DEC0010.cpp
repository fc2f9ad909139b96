#include "DEC0010.h"

#include "EntregaArquivo.h"
#include "PELK_Arquivo.h"
#include "ReciboTransmissao.h"

#include "CadeiaVerificacoes.h"
#include "ChaveDeclaracao.h"
#include "Contexto.h"
#include "Erro.h"
#include "Medidas.h"
#include "Mensagens.h"
#include "ModPelk.h"
#include "NomesServicos.h"
#include "SeletorPasta.h"
#include "Servicos.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTreeView>
#include <QValidator>
#include <QVBoxLayout>

using namespace pelk;
using namespace pelk::transmissao;

namespace {

const QString AvisoDec0010 = QStringLiteral("Aviso do Sistema");
constexpr int DigitosReciboDec0010 = 15;

bool digitoDec0010(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// Whatever reaches the receipt box by editing (a paste, a drop) is digits, 15 at most; the
// display form the box shows when left is set by the program and not checked here.
class ReciboDigitosDec0010 : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString &entrada, int &) const override
    {
        if (entrada.size() > DigitosReciboDec0010)
            return Invalid;
        for (const QChar c : entrada)
            if (!digitoDec0010(c))
                return Invalid;
        return Acceptable;
    }
};

// Both buttons off while the file is written, and on again (with the normal pointer) however
// the writing ended.
class BotoesDesligadosDec0010 {
public:
    BotoesDesligadosDec0010(QPushButton *a, QPushButton *b) : m_a(a), m_b(b)
    {
        m_a->setEnabled(false);
        m_b->setEnabled(false);
    }
    ~BotoesDesligadosDec0010()
    {
        m_a->setEnabled(true);
        m_b->setEnabled(true);
        cursorPadrao();
    }
    BotoesDesligadosDec0010(const BotoesDesligadosDec0010 &) = delete;
    BotoesDesligadosDec0010 &operator=(const BotoesDesligadosDec0010 &) = delete;

private:
    QPushButton *m_a;
    QPushButton *m_b;
};

}  // namespace

DEC0010::DEC0010(FabricaEntrega fabrica, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_fabrica(std::move(fabrica))
{
    setObjectName(QStringLiteral("DEC0010"));
    setModal(true);
    montar();
    Form_Load();
}

void DEC0010::montar()
{
    auto nomear = [](QWidget *w, const char *nome) { w->setObjectName(QLatin1String(nome)); };
    auto rotulo = [this, &nomear](const QString &texto, const char *nome) {
        auto *l = new QLabel(texto, this);
        nomear(l, nome);
        return l;
    };
    auto caixaFixa = [this, &nomear](const char *nome) {
        auto *c = new QLineEdit(this);
        nomear(c, nome);
        // Filled by the opener and only read here.
        c->setReadOnly(true);
        c->setFocusPolicy(Qt::NoFocus);
        return c;
    };

    Label5 = rotulo(QStringLiteral("Geração de Arquivo PELK"), "Label5");
    QFont negrito = Label5->font();
    negrito.setBold(true);
    negrito.setPointSizeF(negrito.pointSizeF() + 2);
    Label5->setFont(negrito);
    Label8 = rotulo(QStringLiteral("Geração de Arquivo texto para ser transferido para MORVI-QX"), "Label8");

    Label3 = rotulo(QStringLiteral("Contribuinte"), "Label3");
    TxtContribuinte = caixaFixa("TxtContribuinte");
    // The masked IE, a hyphen and a name of up to 50 capitals.
    TxtContribuinte->setMinimumWidth(larguraPara(TxtContribuinte, QStringLiteral("19.123.456-7-"))
                                     + larguraCaracteres(TxtContribuinte, 50));
    Label1 = rotulo(QStringLiteral("Período"), "Label1");
    TxtPeriodo = caixaFixa("TxtPeriodo");
    larguraFixaPara(TxtPeriodo, QStringLiteral("00/0000"));
    Label4 = rotulo(QStringLiteral("Tipo"), "Label4");
    TxtTipo = caixaFixa("TxtTipo");
    larguraFixaPara(TxtTipo, QStringLiteral("3 - SEM MOVIMENTOS"));

    Label6 = rotulo(QStringLiteral("Nº do Recibo da última PELK Processada"), "Label6");
    txtNRecibo = new QLineEdit(this);
    nomear(txtNRecibo, "txtNRecibo");
    txtNRecibo->setAlignment(Qt::AlignRight);
    txtNRecibo->setValidator(new ReciboDigitosDec0010(txtNRecibo));
    larguraFixaPara(txtNRecibo, QStringLiteral("00000000000000-0"));
    txtNRecibo->installEventFilter(this);
    Label6->setBuddy(txtNRecibo);
    Label7 = rotulo(QStringLiteral("(Independente do Período e Tipo de Declaração)"), "Label7");
    QFont miudo = Label7->font();
    miudo.setPointSizeF(miudo.pointSizeF() * 0.85);
    Label7->setFont(miudo);

    Frame2 = new QGroupBox(QStringLiteral("Selecione o local para gravação:"), this);
    nomear(Frame2, "Frame2");
    m_seletor = new SeletorPasta(Frame2, SeletorPasta::AposRecusa::MantemUnidade, this);
    drvDestino = m_seletor->unidades();
    drtDestino = m_seletor->pastas();
    drtDestino->setMinimumHeight(m_seletor->alturaPastas(8));
    auto *lp = new QVBoxLayout(Frame2);
    lp->addWidget(drvDestino);
    lp->addWidget(drtDestino, 1);

    CmdGerar = new QPushButton(style()->standardIcon(QStyle::SP_DialogSaveButton), QStringLiteral("&Gerar"), this);
    nomear(CmdGerar, "CmdGerar");
    CmdSair = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("&Cancelar"), this);
    nomear(CmdSair, "CmdSair");

    auto *dados = new QGridLayout;
    dados->addWidget(Label3, 0, 0);
    dados->addWidget(TxtContribuinte, 0, 1, 1, 2);
    dados->addWidget(Label1, 1, 0);
    dados->addWidget(TxtPeriodo, 1, 1, Qt::AlignLeft);
    dados->addWidget(Label4, 2, 0);
    dados->addWidget(TxtTipo, 2, 1, Qt::AlignLeft);
    dados->addWidget(Label6, 3, 0);
    dados->addWidget(txtNRecibo, 3, 1, Qt::AlignLeft);
    dados->addWidget(Label7, 4, 1, 1, 2);
    dados->setColumnStretch(2, 1);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(CmdGerar);
    botoes->addWidget(CmdSair);

    auto *geral = new QVBoxLayout(this);
    geral->addWidget(Label5);
    geral->addWidget(Label8);
    geral->addSpacing(alturaLinhas(this, 0.5));
    geral->addLayout(dados);
    geral->addWidget(Frame2, 1);
    geral->addLayout(botoes);
    // A fixed border: the dialog is as large as its contents ask.
    geral->setSizeConstraint(QLayout::SetFixedSize);

    setTabOrder(txtNRecibo, drvDestino);
    setTabOrder(drvDestino, drtDestino);
    setTabOrder(drtDestino, CmdGerar);
    setTabOrder(CmdGerar, CmdSair);

    connect(m_seletor, &SeletorPasta::pastaAlterada, this, [this](const QString &p) { m_strDestino = p; });
    connect(CmdGerar, &QPushButton::clicked, this, &DEC0010::CmdGerar_Click);
    connect(CmdSair, &QPushButton::clicked, this, &DEC0010::CmdSair_Click);
}

void DEC0010::Form_Load()
{
    try {
        setWindowTitle(ModPelk::TituloPrograma);
        // The program's folder is no place to write to on an installed system: the file goes
        // to the user's own folder unless another one is chosen.
        m_seletor->iniciar();
        m_strDestino = m_seletor->pasta();
        txtNRecibo->setFocus();
    }
    PELK_TRAP_SUPORTE("DEC0010", "Form_Load")
}

void DEC0010::preencherCabecalho(const ChaveDeclaracao &chave, const QString &contribuinte)
{
    m_chave = chave;
    TxtContribuinte->setText(contribuinte);
    TxtPeriodo->setText(chave.periodo.exibido());
    TxtTipo->setText(textoTipo(chave.tipo));
}

// ---- window ---------------------------------------------------------------------------------

void DEC0010::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    if (evento->spontaneous())
        return;
    if (!m_centrado) {
        m_centrado = true;
        if (QScreen *tela = screen()) {
            QRect r = frameGeometry();
            r.moveCenter(tela->availableGeometry().center());
            move(r.topLeft());
        }
    }
    // Form_Activate: the main window's header strip would repeat the boxes above.
    if (servicos::disponivel(servicos::nomes::OcultarCabecalho))
        servicos::executar(servicos::nomes::OcultarCabecalho);
}

void DEC0010::hideEvent(QHideEvent *evento)
{
    QDialog::hideEvent(evento);
    if (evento->spontaneous())
        return;
    // Form_Unload.
    if (servicos::disponivel(servicos::nomes::MostrarCabecalho))
        servicos::executar(servicos::nomes::MostrarCabecalho);
}

void DEC0010::closeEvent(QCloseEvent *evento)
{
    // No close box: "Cancelar" is the way out.
    evento->ignore();
}

void DEC0010::keyPressEvent(QKeyEvent *evento)
{
    switch (evento->key()) {
    case Qt::Key_Escape:
        // Escape is "Cancelar", which stays off while a file is being written.
        evento->accept();
        if (evento->modifiers() == Qt::NoModifier && CmdSair->isEnabled())
            CmdSair_Click();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Never runs a button the focus is not on (a focused button takes Enter itself).
        evento->accept();
        return;
    default:
        QDialog::keyPressEvent(evento);
    }
}

// ---- folder ---------------------------------------------------------------------------------

void DEC0010::drvDestino_Change()
{
    m_seletor->unidadeEscolhida();
}

void DEC0010::drtDestino_Change()
{
    m_seletor->pastaEscolhida();
}

// ---- receipt box ----------------------------------------------------------------------------

bool DEC0010::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == txtNRecibo) {
        switch (evento->type()) {
        case QEvent::KeyPress:
            if (txtNRecibo_KeyPress(static_cast<QKeyEvent *>(evento)))
                return true;
            break;
        case QEvent::FocusIn:
            txtNRecibo_GotFocus();
            break;
        case QEvent::FocusOut: {
            // Leaving the box, not the window (a message box, the box's own menu).
            const auto razao = static_cast<QFocusEvent *>(evento)->reason();
            if (razao != Qt::ActiveWindowFocusReason && razao != Qt::PopupFocusReason)
                txtNRecibo_LostFocus();
            break;
        }
        default:
            break;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

void DEC0010::txtNRecibo_GotFocus()
{
    try {
        txtNRecibo->setText(ModPelk::tiratudo(txtNRecibo->text(), 0));
    }
    PELK_TRAP_SUPORTE("DEC0010", "txtNRecibo_GotFocus")
}

bool DEC0010::txtNRecibo_KeyPress(const QKeyEvent *tecla)
{
    if (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) {
        CmdGerar->setFocus(Qt::TabFocusReason);
        return true;
    }
    if (tecla->key() == Qt::Key_Backspace)
        return false;
    // Keys that type nothing (arrows, Delete) and shortcuts (copy, paste) are the box's own; a
    // paste is held to digits by the box's validator.
    const QString t = tecla->text();
    if (t.isEmpty() || !t.at(0).isPrint()
        || (tecla->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return false;
    if (!digitoDec0010(t.at(0)))
        return true;
    return ModPelk::tiratudo(txtNRecibo->text(), 0).size() >= DigitosReciboDec0010;
}

void DEC0010::txtNRecibo_LostFocus()
{
    try {
        txtNRecibo->setText(MascaraNRecibo(txtNRecibo->text()));
    }
    PELK_TRAP_SUPORTE("DEC0010", "txtNRecibo_LostFocus")
}

bool DEC0010::ValidarNRecibo(const QString &recibo)
{
    try {
        if (const auto motivo = transmissao::ValidarNRecibo(recibo, m_chave.ieTexto())) {
            MsgBox(*motivo, Botoes::Ok, Icone::Exclamacao, AvisoDec0010);
            return false;
        }
        return true;
    }
    PELK_TRAP_SUPORTE("DEC0010", "ValidarNRecibo")
    return false;
}

// ---- buttons --------------------------------------------------------------------------------

void DEC0010::CmdGerar_Click()
{
    try {
        if (ModPelk::Trim(txtNRecibo->text()).isEmpty()) {
            MsgBox(QStringLiteral("Nº do Recibo da última PELK Processada é obrigatório !"), Botoes::Ok,
                   Icone::Exclamacao, AvisoDec0010);
            txtNRecibo->setFocus(Qt::OtherFocusReason);
            return;
        }
        const QString digitos = ModPelk::tiratudo(txtNRecibo->text(), 0);
        if (!ValidarNRecibo(digitos)) {
            txtNRecibo->setFocus(Qt::OtherFocusReason);
            return;
        }
        const QString recibo = ReciboParaArquivo(digitos);

        passoProtegidoSuporte(QStringLiteral("DEC0010"), "CmdGerar_Click", __LINE__, [&] {
            if (!m_chave.valida())
                PELK_RAISE(5u, QStringLiteral("DEC0010"), QStringLiteral("Chamada de procedimento ou argumento inválido"));
            // The regime the checks have just confirmed; the stored one when they did not run.
            auto regime = Contexto::atual().regime();
            if (!regime)
                regime = regimeDe(declaracoes::BuscarRegime(m_chave));
            if (!regime)
                PELK_RAISE(5u, QStringLiteral("DEC0010"), QStringLiteral("Chamada de procedimento ou argumento inválido"));

            BotoesDesligadosDec0010 desligados(CmdGerar, CmdSair);
            cursorEspera();
            std::unique_ptr<EntregaArquivo> entrega = m_fabrica ? m_fabrica() : nullptr;
            if (!entrega)
                PELK_RAISE(5u, QStringLiteral("DEC0010"), QStringLiteral("Chamada de procedimento ou argumento inválido"));
            // The writer and the hand-over tell the user how it went.
            PELK_Arquivo().Gerar_txt(m_strDestino, m_chave, *regime, recibo, *entrega);
        });

        // The list shows the declaration's new state; the dialog stays for another run.
        emit geracaoConcluida();
    }
    PELK_TRAP_SUPORTE("DEC0010", "CmdGerar_Click")
}

void DEC0010::CmdSair_Click()
{
    try {
        // The opener shows the declaration list again when the modal run returns.
        done(QDialog::Rejected);
    }
    PELK_TRAP_SUPORTE("DEC0010", "CmdSair_Click")
}
