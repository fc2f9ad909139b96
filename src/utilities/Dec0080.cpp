/*
 * The compaction form: it is built in code, centered on its first show, and then checks the
 * program-wide compaction guard, closing at once and marking itself refused when the guard trips.
 * Ok sets the compaction mark, closes the shared connection and runs compactarBanco under a
 * progress window whose cancel asks for confirmation. The outcome is reported in a box, and the
 * form then closes. closeEvent is the single point that clears the mark and reopens the connection
 * for every form that was not refused, so each path out leaves the connection open.
 */
#include "Dec0080.h"

#include "Compactacao.h"
#include "GuardaCompactacao.h"
#include "JanelaProgresso.h"

#include "Config.h"
#include "Erro.h"
#include "Medidas.h"
#include "Mensagens.h"
#include "ModPelk.h"
#include "NomesServicos.h"
#include "Servicos.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>

using namespace pelk;
using utilitarios::blnCompactando;

namespace {

// Title of the box shown on every compaction failure.
const QString TituloNaoCompactado = QStringLiteral("Banco de dados não compactado");
// Closing line shared by both failure texts, telling the user the data are still usable.
const QString MasPodeUsar = QStringLiteral("mas o sistema pode ser utilizado normalmente.");

}  // namespace

// A fixed-size dialog with only a title bar and a close button; no minimize or maximize buttons.
Dec0080::Dec0080(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                          | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("Dec0080"));
    setWindowTitle(QStringLiteral("Compactação de Banco de Dados"));
    setModal(false);
    montar();
    Form_Load();
}

void Dec0080::montar()
{
    imgRestauracao = new QLabel(this);
    imgRestauracao->setObjectName(QStringLiteral("imgRestauracao_1"));
    // The picture is as tall as two and a half lines of the labels' text.
    const QFont verdana(QStringLiteral("Verdana"), 9);
    // For example, a 14-pixel line height gives 14 * 5 / 2 = 35, so a 35 x 35 picture.
    const int lado = QFontMetrics(verdana).height() * 5 / 2;
    imgRestauracao->setFixedSize(lado, lado);
    imgRestauracao->setScaledContents(true);
    imgRestauracao->setPixmap(style()->standardIcon(QStyle::SP_DriveHDIcon).pixmap(lado, lado));

    const QString textos[2] = {
        QStringLiteral("Este é o assistente de compactação de banco de dados. Utilize-o eventualmente, a fim de "
                       "recuperar espaço no banco e melhorar o desempenho."),
        QStringLiteral("Antes de prosseguir, feche as cópias deste sistema que estiverem sendo executadas em outros "
                       "computadores. É recomendável também fechar todas as outras janelas que estiverem abertas, "
                       "exceto esta."),
    };
    for (int i = 0; i < 2; ++i) {
        auto *l = new QLabel(textos[i], this);
        l->setObjectName(QStringLiteral("lblMensagem_%1").arg(i));
        l->setFont(verdana);
        l->setWordWrap(true);
        l->setAttribute(Qt::WA_TranslucentBackground);
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, Qt::black);
        l->setPalette(p);
        // About 55 characters a line, as the form was drawn.
        l->setFixedWidth(QFontMetrics(verdana).averageCharWidth() * 58);
        lblMensagem[i] = l;
    }

    struct Botao {
        const char *texto;
        const char *dica;
        QStyle::StandardPixmap figura;
    };
    const Botao botoes[3] = {
        {"&Ok", "Executa a compactação", QStyle::SP_DialogOkButton},
        {"&Cancelar", "Cancela a compactação", QStyle::SP_DialogCancelButton},
        {"Aj&uda", "Exibe a ajuda da compactação", QStyle::SP_DialogHelpButton},
    };
    for (int i = 0; i < 3; ++i) {
        auto *b = new QPushButton(style()->standardIcon(botoes[i].figura), QString::fromUtf8(botoes[i].texto), this);
        b->setObjectName(QStringLiteral("cmdAcao_%1").arg(i));
        b->setToolTip(QString::fromUtf8(botoes[i].dica));
        // Every button gets the same minimum width, measured on the Cancelar caption plus the
        // icon, so the row stays even.
        b->setMinimumWidth(larguraParaTexto(b, QStringLiteral("Cancelar")) + b->iconSize().width());
        // With auto-default off, focus moving between buttons does not change which button Enter
        // triggers.
        b->setAutoDefault(false);
        // The index is captured by value, so each button calls cmdAcao_Click with its own slot
        // number.
        connect(b, &QPushButton::clicked, this, [this, i] { cmdAcao_Click(i); });
        cmdAcao[i] = b;
    }
    // Ok answers the Enter key; Esc is routed to Cancelar in keyPressEvent.
    cmdAcao[0]->setDefault(true);
    cmdAcao[2]->setVisible(false);

    auto *textos_ = new QVBoxLayout;
    textos_->addWidget(lblMensagem[0]);
    textos_->addWidget(lblMensagem[1]);
    auto *linhaBotoes = new QHBoxLayout;
    linhaBotoes->addStretch(1);
    for (QPushButton *b : cmdAcao)
        linhaBotoes->addWidget(b);

    auto *grade = new QGridLayout(this);
    grade->addWidget(imgRestauracao, 0, 0, Qt::AlignTop | Qt::AlignHCenter);
    grade->addLayout(textos_, 0, 1);
    grade->addLayout(linhaBotoes, 1, 0, 1, 2);
    grade->setHorizontalSpacing(QFontMetrics(verdana).averageCharWidth() * 3);
    // The dialog takes the layout's size hint and cannot be resized, matching the fixed-size
    // window hint.
    grade->setSizeConstraint(QLayout::SetFixedSize);
}

// ProgramaEncerrado is rethrown so that ending the program still gets through; any other exception
// is dropped.
void Dec0080::Form_Load()
{
    // Nothing here may keep the form from opening.
    try {
        cursorPadrao();
        // Keeps only the folder: for example, "C:/dados/PELKBD.db" gives "C:/dados", and a
        // trailing "/" is then appended.
        m_strCaminho = QFileInfo(caminhoBanco()).absolutePath();
        if (!m_strCaminho.endsWith(QLatin1Char('/')))
            m_strCaminho += QLatin1Char('/');
    } catch (const ProgramaEncerrado &) {
        throw;
    } catch (...) {
    }
}

void Dec0080::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    // The centering and the guard run only on the first show, not when the form is shown again.
    if (m_ativado)
        return;
    m_ativado = true;
    if (const QScreen *tela = screen())
        move(tela->availableGeometry().center() - rect().center());
    // The guard runs once the form is up, as the form's first activation.
    QTimer::singleShot(0, this, [this] { Form_Activate(); });
}

// The guard trips when a compaction is already under way. m_recusado is set before close() so that
// closeEvent leaves that other form's mark and connection alone.
void Dec0080::Form_Activate()
{
    try {
        if (utilitarios::fg_CompactandoBanco()) {
            m_recusado = true;
            close();
        }
    } catch (const ProgramaEncerrado &) {
        throw;
    } catch (...) {
    }
}

void Dec0080::keyPressEvent(QKeyEvent *evento)
{
    // Esc without modifiers goes through the same confirmation as Cancelar instead of the dialog's
    // default dismissal.
    if (evento->key() == Qt::Key_Escape && evento->modifiers() == Qt::NoModifier) {
        evento->accept();
        cmdAcao_Click(1);
        return;
    }
    QDialog::keyPressEvent(evento);
}

// The wait cursor is set first; cancelar restores it after its question, and the hidden Ajuda only
// restores it.
void Dec0080::cmdAcao_Click(int indice)
{
    cursorEspera();
    if (indice == 0)
        compactar();
    else if (indice == 1)
        cancelar();
    else
        cursorPadrao();
}

void Dec0080::compactar()
{
    // The mark is raised before the connection is closed, so the guard of any other compaction
    // form turns that form away.
    blnCompactando = true;
    m_dono = true;
    cursorEspera();
    utilitarios::ResultadoCompactacao r;
    try {
        // Normally closed already by the main window: closing it again does nothing.
        ModPelk::cnnBanco.Close();
        // The progress window lives only inside the try block, so it is gone before any result box
        // appears. Its cancel callback stops the run only when the user answers Sim.
        utilitarios::JanelaProgresso janela(
            windowTitle(), QStringLiteral("Compactando o banco de dados ..."),
            [] {
                return MsgBox(QStringLiteral("Deseja realmente cancelar a compactação ?"), Botoes::SimNao,
                              Icone::Pergunta, QStringLiteral("Compactação interrompida"))
                       == Resposta::Sim;
            },
            this);
        janela.show();
        r = utilitarios::compactarBanco(caminhoBanco(), {}, janela.progresso());
    } catch (const ProgramaEncerrado &) {
        throw;
    } catch (const Erro &e) {
        // pelk::Erro and standard exceptions become an Outra failure carrying their text, so they
        // get the usual failure box; ProgramaEncerrado still leaves the method.
        r = {utilitarios::FalhaCompactacao::Outra, e.descricao()};
    } catch (const std::exception &e) {
        r = {utilitarios::FalhaCompactacao::Outra, QString::fromLocal8Bit(e.what())};
    }
    cursorPadrao();
    // close() reaches closeEvent, which clears the mark.
    if (r.falha == utilitarios::FalhaCompactacao::Cancelada) {
        // Stopped before the copy took the database's place: the database is as it was.
        MsgBox(QStringLiteral("A compactação foi cancelada.\r\nO banco de dados não foi alterado."), Botoes::Ok,
               Icone::Informacao, QStringLiteral("Compactação interrompida"));
        ModPelk::AbreBd();
        close();
        return;
    }
    if (!r.ok()) {
        // An unrecognized format gets only the generic text; any other failure has its description
        // put in front.
        if (r.falha == utilitarios::FalhaCompactacao::FormatoNaoReconhecido)
            falhaCompactacao(QStringLiteral("O banco de dados não pôde ser compactado,\r\n") + MasPodeUsar);
        else
            falhaCompactacao(r.descricao + QStringLiteral("Erro no processamento!")
                             + QStringLiteral(" O banco de dados não pôde ser compactado,\r\n") + MasPodeUsar);
        return;
    }
    MsgBox(QStringLiteral("O banco de dados foi compactado com sucesso.\r\nO sistema pode ser utilizado normalmente."),
           Botoes::Ok, Icone::Informacao, QStringLiteral("Banco de dados compactado"));
    // The connection is reopened before the form closes, so closeEvent finds it open and does not
    // open it again.
    ModPelk::AbreBd();
    blnCompactando = false;
    cursorPadrao();
    close();
}

// Reports a failure, reopens the connection and closes the form; the mark is cleared by
// closeEvent.
void Dec0080::falhaCompactacao(const QString &texto)
{
    cursorPadrao();
    MsgBox(texto, Botoes::Ok, Icone::Informacao, TituloNaoCompactado);
    cursorPadrao();
    // Pending events, such as the repaint after the box, are handled before the database is
    // reopened.
    QApplication::processEvents();
    ModPelk::AbreBd();
    close();
}

void Dec0080::cancelar()
{
    // Only Sim closes the form; Não leaves it open with the normal cursor.
    const Resposta r = MsgBox(QStringLiteral("Deseja realmente cancelar a compactação ?"), Botoes::SimNao,
                              Icone::Pergunta, QStringLiteral("Compactação interrompida"));
    cursorPadrao();
    if (r == Resposta::Sim)
        close();
}

void Dec0080::closeEvent(QCloseEvent *evento)
{
    // A form that the guard turned away leaves the mark and the connection to the form whose
    // compaction is under way.
    if (!m_recusado) {
        blnCompactando = false;
        // The main window closed the connection before showing the form; whatever way the
        // user leaves, the rest of the program finds it open.
        if (!ModPelk::cnnBanco.aberta())
            ModPelk::AbreBd();
    }
    QDialog::closeEvent(evento);
}

namespace pelk::utilitarios {

void registrarCompactacao()
{
    // Each call creates a new modeless form over the top-level window of `pai`, or with no parent
    // when `pai` is null. WA_DeleteOnClose deletes the form once it closes.
    servicos::registrar(servicos::nomes::Compactacao, [](QWidget *pai) {
        auto *forma = new Dec0080(pai ? pai->window() : nullptr);
        forma->setAttribute(Qt::WA_DeleteOnClose);
        forma->show();
    });
}

}  // namespace pelk::utilitarios
