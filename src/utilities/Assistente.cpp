/*
 * Builds the dialog shared by the wizards. The left column holds three pictures; the right holds
 * the message panel and the folder-picker panel; below a separator sits a row of five buttons.
 * Clicks reach the subclass's cmdAcao_Click by index: 0 Ajuda, 1 Cancelar, 2 Anterior, 3 Próxima,
 * 4 Ok. A subclass fills telas, sets intTela and calls desenhar, which draws that screen and
 * decides which buttons are enabled and which holds focus. On the first show issued by the
 * program, the folder picker is started and the dialog is centred.
 */
#include "Assistente.h"

#include "Medidas.h"
#include "SeletorPasta.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <QTreeView>
#include <QVBoxLayout>

namespace pelk::utilitarios {

namespace {

// The pictures of the screens: the image keys of the main window drawn from the style's icons.
QStyle::StandardPixmap figura(const QString &chave)
{
    // Built once, on the first call.
    static const QHash<QString, QStyle::StandardPixmap> mapa{
        {QStringLiteral("disco1"), QStyle::SP_DriveFDIcon},      {QStringLiteral("seta1"), QStyle::SP_ArrowLeft},
        {QStringLiteral("seta2"), QStyle::SP_ArrowRight},        {QStringLiteral("pc1"), QStyle::SP_ComputerIcon},
        {QStringLiteral("winchester1"), QStyle::SP_DriveHDIcon}, {QStringLiteral("cd1"), QStyle::SP_DriveCDIcon},
        {QStringLiteral("parametro1"), QStyle::SP_FileDialogDetailedView},
        {QStringLiteral("check1"), QStyle::SP_DialogApplyButton}, {QStringLiteral("cancel1"), QStyle::SP_DialogCancelButton},
    };
    // An unknown key answers SP_CustomBase, which desenhar takes to mean no picture.
    return mapa.value(chave, QStyle::SP_CustomBase);
}

}  // namespace

Assistente::Assistente(QWidget *pai) : QDialog(pai)
{
    // The window gets a title and a close button, with no minimise or maximise buttons.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto *imagens = new QVBoxLayout;
    for (int i = 0; i < 3; ++i) {
        imgFigura[i] = new QLabel(this);
        imgFigura[i]->setObjectName(QStringLiteral("imgFigura%1").arg(i));
        imgFigura[i]->setFixedSize(alturaLinhas(this, 2.5), alturaLinhas(this, 2.5));
        imgFigura[i]->setScaledContents(true);
        // Staggers the pictures down the column: left, then centre, then right.
        imagens->addWidget(imgFigura[i], 0, i == 0 ? Qt::AlignLeft : (i == 1 ? Qt::AlignHCenter : Qt::AlignRight));
    }
    // Keeps the pictures at the top when the column is taller than they are.
    imagens->addStretch(1);

    sspCima = new QFrame(this);
    sspCima->setObjectName(QStringLiteral("sspCima"));
    sspCima->setFrameShape(QFrame::StyledPanel);
    auto *cima = new QVBoxLayout(sspCima);
    for (int i = 0; i < 3; ++i) {
        lblMensagem[i] = new QLabel(sspCima);
        lblMensagem[i]->setObjectName(QStringLiteral("lblMensagem%1").arg(i));
        lblMensagem[i]->setWordWrap(true);
        // Reserves two lines per message so a short text does not shrink the panel between
        // screens.
        lblMensagem[i]->setMinimumHeight(alturaLinhas(this, 2));
        cima->addWidget(lblMensagem[i]);
    }

    sspBaixo = new QFrame(this);
    sspBaixo->setObjectName(QStringLiteral("sspBaixo"));
    sspBaixo->setFrameShape(QFrame::StyledPanel);
    lblInterface = new QLabel(sspBaixo);
    lblInterface->setObjectName(QStringLiteral("lblInterface"));
    m_seletor = new SeletorPasta(sspBaixo, SeletorPasta::AposRecusa::MantemUnidade, this);
    // The folder list keeps room for at least six rows.
    m_seletor->pastas()->setMinimumHeight(m_seletor->alturaPastas(6));
    auto *baixo = new QVBoxLayout(sspBaixo);
    baixo->addWidget(lblInterface);
    baixo->addWidget(m_seletor->unidades());
    baixo->addWidget(m_seletor->pastas(), 1);

    auto *direita = new QVBoxLayout;
    direita->addWidget(sspCima);
    direita->addWidget(sspBaixo, 1);
    direita->addStretch(0);

    auto *corpo = new QHBoxLayout;
    corpo->addLayout(imagens);
    corpo->addLayout(direita, 1);

    auto *linha = new QFrame(this);
    linha->setObjectName(QStringLiteral("linSeparador"));
    linha->setFrameShape(QFrame::HLine);
    linha->setFrameShadow(QFrame::Sunken);

    struct Botao { const char *texto; const char *dica; QStyle::StandardPixmap icone; };
    const Botao botoes[5] = {
        {"Aj&uda", "Exibe a ajuda da restauração", QStyle::SP_DialogHelpButton},
        {"&Cancelar", "Cancela a restauração do banco de dados", QStyle::SP_DialogCancelButton},
        {"< &Anterior", "Volta para a tela anterior", QStyle::SP_ArrowBack},
        {"&Próxima >", "Avança para a próxima tela", QStyle::SP_ArrowForward},
        {"&Ok", "Fecha esta tela", QStyle::SP_DialogOkButton},
    };
    auto *linhaBotoes = new QHBoxLayout;
    for (int i = 0; i < 5; ++i) {
        // fromUtf8 keeps accented labels such as "Próxima" intact; each & marks the keyboard
        // mnemonic.
        cmdAcao[i] = new QPushButton(style()->standardIcon(botoes[i].icone), QString::fromUtf8(botoes[i].texto), this);
        cmdAcao[i]->setObjectName(QStringLiteral("cmdAcao%1").arg(i));
        cmdAcao[i]->setToolTip(QString::fromUtf8(botoes[i].dica));
        // Without this, a focused button would become the one Enter presses; only the button set
        // with setDefault is pressed.
        cmdAcao[i]->setAutoDefault(false);
        linhaBotoes->addWidget(cmdAcao[i]);
        // The stretch after Cancelar keeps Ajuda and Cancelar on the left and pushes Anterior,
        // Próxima and Ok to the right.
        if (i == 1)
            linhaBotoes->addStretch(1);
        // i is captured by value, so each button reports its own index.
        connect(cmdAcao[i], &QPushButton::clicked, this, [this, i] { cmdAcao_Click(i); });
    }
    // No help ships with the program: the help button is not offered.
    cmdAcao[0]->hide();
    // Until the first desenhar there is no going back and no Ok.
    cmdAcao[2]->setEnabled(false);
    cmdAcao[4]->setEnabled(false);
    // Enter presses Próxima; Escape reaches reject(), which the wizards turn into Cancelar.
    cmdAcao[3]->setDefault(true);

    auto *geral = new QVBoxLayout(this);
    geral->addLayout(corpo, 1);
    geral->addWidget(linha);
    geral->addLayout(linhaBotoes);
    setMinimumWidth(larguraCaracteres(this, 70));
}

QString Assistente::pastaEscolhida() const
{
    return m_seletor->pasta();
}

void Assistente::habilitarBotoes(bool sim)
{
    // Covers indices 0 to 3 only; Ok keeps whatever state desenhar gave it.
    for (int i = 0; i < 4; ++i)
        cmdAcao[i]->setEnabled(sim);
}

void Assistente::desenhar(int ultimaTelaAtiva)
{
    // intTela must lie within telas; it is not checked here.
    const TelaAssistente &t = telas[intTela];
    for (int i = 0; i < 3; ++i) {
        const QStyle::StandardPixmap p = figura(t.Figuras[i]);
        // An empty key and an unknown key both clear the picture.
        if (t.Figuras[i].isEmpty() || p == QStyle::SP_CustomBase)
            imgFigura[i]->clear();
        else
            imgFigura[i]->setPixmap(style()->standardIcon(p).pixmap(imgFigura[i]->size()));
        lblMensagem[i]->setText(t.Textos[i]);
    }
    lblInterface->setText(t.Legenda);
    sspCima->setVisible(t.PainelCima);
    sspBaixo->setVisible(t.PainelBaixo);
    // With ultimaTelaAtiva 3, screen 0 enables Cancelar and Próxima only, screens 1 and 2 add
    // Anterior, and screen 3 leaves Ok alone. Próxima and Ok are never enabled together.
    cmdAcao[1]->setEnabled(intTela < ultimaTelaAtiva);
    cmdAcao[3]->setEnabled(intTela < ultimaTelaAtiva);
    cmdAcao[2]->setEnabled(intTela > 0 && intTela < ultimaTelaAtiva);
    cmdAcao[4]->setEnabled(intTela >= ultimaTelaAtiva);
    if (cmdAcao[3]->isEnabled())
        cmdAcao[3]->setFocus();
    if (cmdAcao[4]->isEnabled()) {
        cmdAcao[4]->setFocus();
        // From the last active screen on, Enter presses Ok.
        cmdAcao[4]->setDefault(true);
    }
}

void Assistente::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    // Spontaneous shows come from the window system, as when a minimised window is restored; only
    // the first show the program issues starts the picker and centres the dialog.
    if (!m_centrado && !evento->spontaneous()) {
        m_centrado = true;
        m_seletor->iniciar();
        // screen() can be null, and then the dialog stays where it was placed.
        if (QScreen *tela = screen()) {
            QRect r = frameGeometry();
            // frameGeometry includes the window frame, so the whole window is centred within the
            // screen's available area.
            r.moveCenter(tela->availableGeometry().center());
            move(r.topLeft());
        }
    }
}

}  // namespace pelk::utilitarios
