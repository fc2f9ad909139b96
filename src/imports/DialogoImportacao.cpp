#include "DialogoImportacao.h"
#include "JanelaPrincipal.h"

#include "ImportacaoSintegra.h"

#include "Erro.h"
#include "Medidas.h"
#include "Mensagens.h"
#include "ModPelk.h"
#include "NomesServicos.h"
#include "SeletorPasta.h"
#include "Servicos.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTreeView>
#include <QVBoxLayout>

#include <climits>

namespace pelk::importacao {

namespace {

const QString AvisoImportacao = QStringLiteral("Aviso do Sistema");
const QString TituloAnexos = QStringLiteral("Importação de Arquivos Anexos PELK");

// What tells the four forms apart on screen: the heading band's two texts and the file pattern.
struct TextosForm {
    QString titulo, subtitulo, padrao;
};

TextosForm textosForm(DialogoImportacao::Formulario f)
{
    using F = DialogoImportacao::Formulario;
    switch (f) {
    case F::Sintegra:
        return {QStringLiteral("Importação de Arquivo Sintegra"),
                QStringLiteral("Importar Arquivo de Declaração no Formato do Conv.142/2002"), QStringLiteral("*.txt")};
    case F::PafEcf:
        return {QStringLiteral("Importação de Arquivo PAF-ECF"), QStringLiteral("Importar Arquivos PAF-ECF"),
                QStringLiteral("*.TXT")};
    case F::SerieD:
        return {QStringLiteral("Importação de Arquivo Saída Talão Detalhes"),
                QStringLiteral("Importar de Arquivo Saída Talão Detalhes"), QStringLiteral("*.TXT")};
    case F::Declaracao:
        break;
    }
    return {QStringLiteral("Importação de Declaração PELK"),
            QStringLiteral("Importar Arquivo PELK Fornecido pela MORVI-QX ou Cópia Segurança da PELK"),
            QStringLiteral("*.PELK")};
}

// The modal frame of the annex forms. Escape or the title bar's close may not take the form away
// while its import runs inside the click: they stop the import instead, as "&Cancelar" does.
class MolduraModal : public QDialog {
public:
    explicit MolduraModal(QWidget *pai) : QDialog(pai) {}
    DialogoImportacao *form = nullptr;
    void reject() override
    {
        if (form && form->importando()) {
            form->CmdSair_Click();
            return;
        }
        QDialog::reject();
    }
};

// Keeps its place in the layout while hidden, so that showing it does not move the other controls.
void guardarLugar(QWidget *w)
{
    QSizePolicy p = w->sizePolicy();
    p.setRetainSizeWhenHidden(true);
    w->setSizePolicy(p);
}

}  // namespace

DialogoImportacao::DialogoImportacao(Formulario formulario, Importador importador, QWidget *pai)
    : QWidget(pai), m_formulario(formulario), m_importador(std::move(importador))
{
    setObjectName(QLatin1String(nomeForm()));
    setAttribute(Qt::WA_DeleteOnClose);
    montar();
    Form_Load();
}

const char *DialogoImportacao::nomeForm() const
{
    switch (m_formulario) {
    case Formulario::Sintegra:
        return "dec0008";
    case Formulario::PafEcf:
        return "Dec0016";
    case Formulario::SerieD:
        return "Dec0017";
    case Formulario::Declaracao:
        break;
    }
    return "dec0012";
}

void DialogoImportacao::montar()
{
    const bool sintegra = m_formulario == Formulario::Sintegra;
    const TextosForm textos = textosForm(m_formulario);
    auto nomear = [](QWidget *w, const char *nome) { w->setObjectName(QLatin1String(nome)); };

    // Heading band: icon, bold title, subtitle.
    auto *cabecalho = new QFrame(this);
    cabecalho->setFrameShape(QFrame::NoFrame);
    cabecalho->setAutoFillBackground(true);
    cabecalho->setBackgroundRole(QPalette::Base);
    auto *icone = new QLabel(cabecalho);
    const int lado = alturaLinhas(this, 2);
    icone->setPixmap(style()->standardIcon(QStyle::SP_DialogOpenButton).pixmap(lado, lado));
    Label5 = new QLabel(textos.titulo, cabecalho);
    nomear(Label5, "Label5");
    QFont negrito = Label5->font();
    negrito.setBold(true);
    Label5->setFont(negrito);
    Label8 = new QLabel(textos.subtitulo, cabecalho);
    nomear(Label8, "Label8");
    Label8->setWordWrap(true);
    auto *titulos = new QVBoxLayout;
    titulos->addWidget(Label5);
    titulos->addWidget(Label8);
    auto *lc = new QHBoxLayout(cabecalho);
    lc->addWidget(icone, 0, Qt::AlignTop);
    lc->addLayout(titulos, 1);

    // Volume, folder and file lists.
    auto *escolha = new QFrame(this);
    escolha->setFrameShape(QFrame::StyledPanel);
    m_seletor = new SeletorPasta(escolha, SeletorPasta::AposRecusa::VoltaSemAviso, this);
    Drive1 = m_seletor->unidades();
    nomear(Drive1, "Drive1");
    Dir1 = m_seletor->pastas();
    nomear(Dir1, "Dir1");
    Dir1->setMinimumHeight(m_seletor->alturaPastas(sintegra ? 9 : 6));
    Dir1->setMinimumWidth(larguraCaracteres(Dir1, 22));
    File1 = new QListWidget(escolha);
    nomear(File1, "File1");
    File1->setMinimumWidth(larguraCaracteres(File1, 22));
    auto *le = new QGridLayout(escolha);
    le->addWidget(Drive1, 0, 0);
    le->addWidget(Dir1, 1, 0);
    le->addWidget(File1, 0, 1, 2, 1);
    le->setRowStretch(1, 1);

    // Progress: the bar between its fixed captions.
    auto *progressoFrame = new QFrame(this);
    progressoFrame->setFrameShape(QFrame::StyledPanel);
    Medidor = new QProgressBar(progressoFrame);
    nomear(Medidor, "Medidor");
    Medidor->setTextVisible(false);
    guardarLugar(Medidor);
    Medidor->hide();
    auto *lp = new QHBoxLayout(progressoFrame);
    lp->addWidget(new QLabel(QStringLiteral("0%"), progressoFrame));
    lp->addWidget(Medidor, 1);
    lp->addWidget(new QLabel(QStringLiteral("100%"), progressoFrame));

    // Bottom frame: the chosen file on the left, the buttons on the right.
    auto *rodape = new QFrame(this);
    rodape->setFrameShape(QFrame::StyledPanel);
    Label1 = new QLabel(QStringLiteral("Carregando arquivos ..."), rodape);
    nomear(Label1, "Label1");
    guardarLugar(Label1);
    Label1->hide();
    TxtArquivo = new QLineEdit(rodape);
    nomear(TxtArquivo, "TxtArquivo");
    TxtArquivo->setReadOnly(true);
    TxtArquivo->setMinimumWidth(larguraCaracteres(TxtArquivo, 24));
    guardarLugar(TxtArquivo);
    TxtArquivo->hide();
    CmdImportar = new QPushButton(style()->standardIcon(QStyle::SP_DialogOpenButton), QStringLiteral("&Importar"),
                                  rodape);
    nomear(CmdImportar, "CmdImportar");
    CmdImportar->setEnabled(false);
    CmdSair = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("&Cancelar"),
                              rodape);
    nomear(CmdSair, "CmdSair");

    auto *arquivo = new QVBoxLayout;
    if (sintegra) {
        Label6 = new QLabel(QStringLiteral("Regime de Apuração"), rodape);
        nomear(Label6, "Label6");
        CmbRegime = new QComboBox(rodape);
        nomear(CmbRegime, "CmbRegime");
        CmbRegime->addItems({QStringLiteral("1 - NORMAL"), QStringLiteral("2 - MICROEMPRESA"),
                             QStringLiteral("3 - ATACADISTA ENTRADAS"), QStringLiteral("4 - CONSTRUTORA"),
                             QStringLiteral("5 - SIMPLES NACIONAL"), QStringLiteral("6 - MEDICAMENTO - DEC. 13064"),
                             QStringLiteral("7 - ATACADISTA SAIDAS")});
        CmbRegime->setCurrentIndex(-1);
        Label6->setBuddy(CmbRegime);
        arquivo->addWidget(Label6);
        arquivo->addWidget(CmbRegime);
    }
    arquivo->addWidget(Label1);
    arquivo->addWidget(TxtArquivo);
    if (sintegra)
        arquivo->addWidget(progressoFrame);
    auto *botoes = sintegra ? static_cast<QBoxLayout *>(new QVBoxLayout) : new QHBoxLayout;
    botoes->addWidget(CmdImportar);
    botoes->addWidget(CmdSair);
    auto *lr = new QHBoxLayout(rodape);
    lr->addLayout(arquivo, 1);
    lr->addLayout(botoes);

    auto *geral = new QVBoxLayout(this);
    geral->addWidget(cabecalho);
    geral->addWidget(escolha, 1);
    if (!sintegra)
        geral->addWidget(progressoFrame);
    geral->addWidget(rodape);
    // A fixed border: the form is as large as its contents ask.
    geral->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_seletor, &SeletorPasta::pastaAlterada, this, &DialogoImportacao::Dir1_Change);
    connect(File1, &QListWidget::itemClicked, this, &DialogoImportacao::File1_Click);
    connect(File1, &QListWidget::itemActivated, this, &DialogoImportacao::File1_Click);
    connect(TxtArquivo, &QLineEdit::textChanged, this, &DialogoImportacao::TxtArquivo_Change);
    connect(CmdImportar, &QPushButton::clicked, this, &DialogoImportacao::CmdImportar_Click);
    connect(CmdSair, &QPushButton::clicked, this, &DialogoImportacao::CmdSair_Click);
}

void DialogoImportacao::Form_Load()
{
    try {
        // The annex forms carry a caption of their own.
        setWindowTitle(anexo() ? TituloAnexos : ModPelk::TituloPrograma);
        m_seletor->iniciar();
        Dir1_Change(m_seletor->pasta());
    } catch (...) {
        tratarErroSuporte(QLatin1String(nomeForm()), QStringLiteral("Form_Load"), __LINE__);
    }
}

void DialogoImportacao::Dir1_Change(const QString &pasta)
{
    // A volume change lands here too: the folder list follows the volume, the file list the folder.
    m_pasta = pasta;
    TxtArquivo->clear();
    File1->clear();
    const QString padrao = textosForm(m_formulario).padrao;
    // The pattern matches names in any case: a backup copy is written as ".pelk".
    const QDir dir(QDir::fromNativeSeparators(pasta));
    File1->addItems(dir.entryList({padrao}, QDir::Files, QDir::Name | QDir::IgnoreCase));
}

void DialogoImportacao::File1_Click(QListWidgetItem *item)
{
    try {
        if (item && !m_importando)
            TxtArquivo->setText(item->text());
    } catch (...) {
        tratarErroSuporte(QLatin1String(nomeForm()), QStringLiteral("File1_Click"), __LINE__);
    }
}

void DialogoImportacao::TxtArquivo_Change()
{
    try {
        const bool escolhido = !TxtArquivo->text().isEmpty();
        Label1->setVisible(escolhido);
        CmdImportar->setEnabled(escolhido);
        TxtArquivo->setVisible(escolhido);
    } catch (...) {
        erroHandler("TxtArquivo_Change", __LINE__);
    }
}

QString DialogoImportacao::caminhoEscolhido() const
{
    if (TxtArquivo->text().isEmpty())
        return QString();
    // QDir puts exactly one separator between the folder and the name, also at a volume's root.
    return QDir::toNativeSeparators(QDir(QDir::fromNativeSeparators(m_pasta)).filePath(TxtArquivo->text()));
}

bool DialogoImportacao::progresso(qint64 lidos, qint64 total)
{
    // The bar holds ints: a file past that size is shown in coarser steps.
    const qint64 passo = total > INT_MAX ? total / INT_MAX + 1 : 1;
    Medidor->setMaximum(int(total / passo));
    Medidor->setValue(int(qMin(lidos, total) / passo));
    // Events are let through now and then only, so that a long file is not slowed by repainting,
    // yet "&Cancelar" answers while the import runs.
    if (m_relogio.elapsed() - m_ultimoPulso >= 50) {
        m_ultimoPulso = m_relogio.elapsed();
        QApplication::processEvents();
    }
    return !m_cancelar;
}

void DialogoImportacao::CmdImportar_Click()
{
    if (m_importando || !CmdImportar->isEnabled())
        return;
    const QString caminho = caminhoEscolhido();
    if (caminho.isEmpty())
        return;
    QString regime;
    if (CmbRegime) {
        if (CmbRegime->currentIndex() < 0) {
            MsgBox(QStringLiteral("Informe o Regime de Apuração do contribuinte"), Botoes::Ok, Icone::Critico,
                   AvisoImportacao);
            CmbRegime->setFocus();
            return;
        }
        regime = CmbRegime->currentText().left(1);
    }
    if (!m_importador) {
        MsgBox(servicos::textoIndisponivel(), Botoes::Ok, Icone::Exclamacao, AvisoImportacao);
        return;
    }

    // Nothing but "&Cancelar" takes input while the import runs: a second import must not start
    // and the choice must not change under it.
    QPointer<DialogoImportacao> vivo(this);
    m_importando = true;
    m_cancelar = false;
    m_ultimoPulso = 0;
    m_relogio.start();
    const QList<QWidget *> travados{Drive1, Dir1, File1, CmdImportar, CmbRegime};
    for (QWidget *w : travados)
        if (w)
            w->setEnabled(false);
    Medidor->setValue(0);
    Medidor->show();
    cursorEspera();
    Resultado r;
    try {
        r = m_importador(caminho, regime, [this](qint64 lidos, qint64 total) { return progresso(lidos, total); });
    } catch (...) {
        r = Resultado{};
        r.mensagem = QStringLiteral("Erro na Importação do Arquivo, serão removidas as informações já importadas");
    }
    cursorPadrao();
    if (!vivo)
        return;
    m_importando = false;
    for (QWidget *w : travados)
        if (w)
            w->setEnabled(true);
    TxtArquivo_Change();
    mostrarResultado(r);
    Medidor->hide();
}

void DialogoImportacao::mostrarResultado(const Resultado &r)
{
    if (r.aviso)
        MsgBox(r.aviso->texto, Botoes::Ok, r.aviso->icone, r.aviso->titulo.isEmpty() ? AvisoImportacao : r.aviso->titulo);
    const bool aviso = r.fim == FimImportacao::Sucesso || r.fim == FimImportacao::ArquivoVazio;
    const Icone icone = r.icone ? *r.icone : (aviso ? Icone::Exclamacao : Icone::Informacao);
    MsgBox(r.mensagem, Botoes::Ok, icone, r.titulo.isEmpty() ? AvisoImportacao : r.titulo);
}

void DialogoImportacao::erroHandler(const char *procedimento, int linha) const
{
    // The annex forms report these two handlers' faults in the standard box; the declaration
    // imports in the box that asks to tell the support.
    if (anexo())
        tratarErro(QLatin1String(nomeForm()), QLatin1String(procedimento), linha);
    else
        tratarErroSuporte(QLatin1String(nomeForm()), QLatin1String(procedimento), linha);
}

void DialogoImportacao::CmdSair_Click()
{
    try {
        if (m_importando) {
            // The import ends at its next line and rolls back; the form stays open.
            m_cancelar = true;
            return;
        }
        if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
            sub->close();
        else if (auto *moldura = qobject_cast<QDialog *>(parentWidget()))
            moldura->reject();
        else
            close();
    } catch (...) {
        erroHandler("CmdSair_Click", __LINE__);
    }
}

void DialogoImportacao::closeEvent(QCloseEvent *evento)
{
    // The import runs inside this form's click: the form may not go away under it.
    if (m_importando) {
        m_cancelar = true;
        evento->ignore();
        return;
    }
    QWidget::closeEvent(evento);
}

// ---- opening and registration ------------------------------------------------------------------

void abrirImportacao(DialogoImportacao::Formulario formulario, const Importador &importador, QWidget *pai)
{
    const QString nome = servicos::nome(formulario == DialogoImportacao::Formulario::Sintegra
                                            ? servicos::nomes::ImportacaoSintegra
                                            : servicos::nomes::ImportacaoDeclaracao);
    QMdiArea *area = areaPrincipal(pai);
    // One form of each kind: opening it again brings the open one forward.
    if (area) {
        for (QMdiSubWindow *sub : area->subWindowList())
            if (sub->widget() && sub->widget()->objectName() == nome) {
                area->setActiveSubWindow(sub);
                return;
            }
    } else {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == nome && w->isVisible()) {
                w->raise();
                w->activateWindow();
                return;
            }
    }
    auto *form = new DialogoImportacao(formulario, importador);
    if (!area) {
        form->show();
        return;
    }
    // A child window without control box and with a fixed border: "&Cancelar" closes it.
    QMdiSubWindow *sub = area->addSubWindow(form, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->show();
    sub->setFixedSize(sub->sizeHint());
    area->setActiveSubWindow(sub);
}

void executarImportacaoModal(DialogoImportacao::Formulario formulario, const Importador &importador, QWidget *pai)
{
    QWidget *dono = pai ? pai->window() : QApplication::activeWindow();
    // A dialog with an owner stays out of the task bar and opens centred on it.
    QPointer<MolduraModal> moldura = new MolduraModal(dono);
    moldura->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                            | Qt::MSWindowsFixedSizeDialogHint);
    auto *form = new DialogoImportacao(formulario, importador, moldura);
    // The form is the frame's only content; closing the frame closes it.
    form->setAttribute(Qt::WA_DeleteOnClose, false);
    moldura->form = form;
    moldura->setObjectName(form->objectName());
    moldura->setWindowTitle(form->windowTitle());
    auto *l = new QVBoxLayout(moldura);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(form);
    l->setSizeConstraint(QLayout::SetFixedSize);
    moldura->setModal(true);
    moldura->exec();
    delete moldura.data();
}

void registrarImportacoes()
{
    servicos::registrar(servicos::nomes::ImportacaoDeclaracao, [](QWidget *pai) {
        abrirImportacao(
            DialogoImportacao::Formulario::Declaracao,
            [](const QString &caminho, const QString &, const Progresso &p) {
                return importarArquivoDeclaracao(caminho, p);
            },
            pai);
    });
    servicos::registrar(servicos::nomes::ImportacaoSintegra, [](QWidget *pai) {
        abrirImportacao(
            DialogoImportacao::Formulario::Sintegra,
            [](const QString &caminho, const QString &regime, const Progresso &p) {
                return importarArquivoSintegra(caminho, regime, p);
            },
            pai);
    });
}

}  // namespace pelk::importacao
