/*
 * Runs the backup wizard. The constructor closes the database connection and fills in the screens.
 * Each Próxima goes through fl_ErroTela: on the destination screen it builds the set in the data
 * folder, and on the copy screen it writes that set to the chosen folder. pl_MontarTela maps step
 * numbers onto the screens drawn, so steps 3 to 997 are never shown as such. Every way out goes
 * through close(), whose closeEvent runs Form_Unload once to remove the work files from the data
 * folder and reopen the connection.
 */
#include "Dec0082.h"

#include "Config.h"
#include "ConjuntoCopia.h"
#include "Erro.h"
#include "JanelaProgresso.h"
#include "Mensagens.h"
#include "ModPelk.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QStorageInfo>

namespace pelk::utilitarios {

namespace {
// Last line of the success screen; fl_SalvarArquivos swaps in LembreWinchester when the set lands
// on the data folder's own volume.
const QString GuardeCopia = QStringLiteral("Guarde esta cópia do Banco de Dados em local seguro.");
const QString LembreWinchester = QStringLiteral(
    "Lembre-se: unidades não removíveis (winchester) podem sofrer danos e corromper o BACKUP de segurança.");
}  // namespace

Dec0082::Dec0082(QWidget *pai) : Assistente(pai)
{
    setObjectName(QStringLiteral("Dec0082"));
    strCaminho = pastaDados();
    setWindowTitle(QStringLiteral("Salvar Cópia de Segurança do ") + BancoDeDados);
    intPasso = 0;
    // The database file is copied while no connection of ours holds it.
    ModPelk::cnnBanco.Close();

    TelaAssistente &t0 = telas[0];
    t0.Textos[0] = QStringLiteral("Este é o assistente de BACKUP do banco de dados. Utilize-o periodicamente para "
                                  "preservar seus dados contra perdas acidentais.");
    t0.Textos[2] = QStringLiteral("Clique em PRÓXIMA para iniciar o processo de BACKUP.");
    t0.Figuras[0] = QStringLiteral("disco1");
    t0.Figuras[1] = QStringLiteral("seta2");
    t0.Figuras[2] = QStringLiteral("pc1");
    TelaAssistente &t1 = telas[1];
    t1.Textos[1] = QStringLiteral("Por favor, selecione o destino da gravação dos dados.");
    t1.Figuras[0] = QStringLiteral("winchester1");
    t1.Figuras[1] = QStringLiteral("disco1");
    t1.Figuras[2] = QStringLiteral("cd1");
    t1.Legenda = QStringLiteral("Selecione o destino");
    t1.PainelBaixo = true;
    telas[3].Figuras[1] = QStringLiteral("disco1");
    // Screens 998 (the copy) and 999 (success) are fixed numbers that pl_MontarTela and
    // cmdAcao_Click jump to directly.
    telas[998].Textos[1] = QStringLiteral("Tecle PRÓXIMA para iniciar o BACKUP");
    telas[998].Figuras[1] = QStringLiteral("winchester1");
    TelaAssistente &t9 = telas[999];
    t9.Textos[0] = QStringLiteral("O ") + BancoDeDados + QStringLiteral(" foi salvo com sucesso.");
    t9.Textos[1] = GuardeCopia;
    t9.Textos[2] = QStringLiteral("Quando necessitar, utilize a opção RESTAURAR CÓPIA DE SEGURANÇA no menu ARQUIVO.");
    t9.Figuras[0] = QStringLiteral("parametro1");
    t9.Figuras[2] = QStringLiteral("check1");
    pl_MontarTela();
}

void Dec0082::pl_MontarTela()
{
    try {
        intTela = intPasso;
        // Step 998 is the copy screen itself: a copy refused or failed there stays on it (it must
        // not count as every piece copied).
        if (intPasso >= 3 && intPasso < 998) {
            // Example: after the set is built, Próxima leaves intPasso at 3. With intQtdPedacos 4,
            // 3 - 2 = 1 is not above 4, so the copy screen 998 is drawn. With intQtdPedacos 0, 1 >
            // 0 and the wizard goes straight to 999.
            if (intPasso - 2 > intQtdPedacos) {
                intPasso = intTela = 999;
            } else {
                // A folder takes the whole set at once.
                intPasso = intTela = 998;
            }
        }
        desenhar(999);
    }
    PELK_TRAP_SUPORTE("Dec0082", "pl_MontarTela")
}

void Dec0082::cmdAcao_Click(int indice)
{
    try {
        // Index 1 cancels after asking, 2 goes a step back, 3 goes forward only when fl_ErroTela
        // finds no error, and 4 closes.
        switch (indice) {
        case 1:
            if (confirmarCancelamento())
                cancelado();
            break;
        case 2:
            --intPasso;
            // Steps 2 and 997 are only passed through. Going back from the copy screen 998 gives
            // 997 and lands on the destination screen, step 1.
            if (intPasso == 2 || intPasso == 997)
                intPasso = 1;
            pl_MontarTela();
            break;
        case 3:
            cursorEspera();
            // On an error or a refusal, intPasso stays and the same screen is drawn again.
            if (!fl_ErroTela())
                ++intPasso;
            pl_MontarTela();
            cursorPadrao();
            break;
        case 4:
            close();
            break;
        default:
            break;
        }
    } catch (const ProgramaEncerrado &) {
        // The end of the program must pass through here rather than be caught by the trap below.
        throw;
    } PELK_TRAP_SUPORTE("Dec0082", "cmdAcao_Click")
}

bool Dec0082::confirmarCancelamento()
{
    return MsgBox(QStringLiteral("Deseja realmente cancelar \r\no BACKUP do ") + BancoDeDados + QStringLiteral(" ?"),
                  Botoes::SimNao, Icone::Pergunta, QStringLiteral("Cancelar importação"))
           == Resposta::Sim;
}

void Dec0082::cancelado()
{
    MsgBox(QStringLiteral("O BACKUP do ") + BancoDeDados + QStringLiteral(" foi CANCELADO."), Botoes::Ok,
           Icone::Exclamacao, QStringLiteral("BACKUP cancelado"));
    close();
}

bool Dec0082::fl_ErroTela()
{
    // Step 1 returns with intPasso already at 2, so the caller's increment brings it to 3, which
    // pl_MontarTela turns into 998 or 999.
    if (intPasso == 1) {
        strUnidade = pastaEscolhida();
        habilitarBotoes(false);
        QCoreApplication::processEvents();
        JanelaProgresso janela(windowTitle(), QStringLiteral("Gerando a cópia de segurança do ") + BancoDeDados
                                                  + QStringLiteral(" ..."),
                               [this] { return confirmarCancelamento(); }, this);
        janela.show();
        const bool ok = gerarConjunto(caminhoBanco(), strCaminho, QDir::toNativeSeparators(strUnidade), intQtdPedacos,
                                      janela.progresso());
        janela.hide();
        habilitarBotoes(true);
        // A confirmed Cancelar is reported and the wizard closes; returning true keeps the step
        // unchanged.
        if (janela.cancelada()) {
            cancelado();
            return true;
        }
        if (!ok)
            return true;
        ++intPasso;
        return false;
    }
    // Steps 2 to 998 are the copy; the result is true (an error) when the copy did not go through.
    if (intPasso >= 2 && intPasso <= 998)
        return !fl_SalvarArquivos();
    return false;
}

bool Dec0082::fl_SalvarArquivos()
{
    habilitarBotoes(false);
    lblMensagem[0]->setText(QStringLiteral("Copiando arquivo para a Unidade ") + QDir::toNativeSeparators(strUnidade));
    lblMensagem[1]->setText(QStringLiteral("Dependendo do tamanho do arquivo, levará de 20 segundos a no máximo 2 minutos."));
    lblMensagem[2]->setText(QStringLiteral("Por favor, aguarde ..."));
    cursorEspera();
    QCoreApplication::processEvents();
    bool ok = true;
    // An existing descriptor in the chosen folder means an earlier set is there. Any answer but
    // Sim keeps it and skips the copy.
    if (QFileInfo::exists(QDir(strUnidade).filePath(NomeDescritor))
        && MsgBox(QStringLiteral("Já existe um arquivo de BACKUP na unidade.\r\nConfirma sobreposição do BACKUP antigo ?"),
                  Botoes::SimNao, Icone::Pergunta, QStringLiteral("Arquivo já existente"))
               != Resposta::Sim)
        ok = false;
    bool cancelou = false;
    if (ok) {
        strArquivo = NomeDescritor;
        JanelaProgresso janela(windowTitle(), lblMensagem[0]->text(), [this] { return confirmarCancelamento(); }, this);
        janela.show();
        ok = copiarConjunto(strCaminho, strUnidade, intQtdPedacos, janela.progresso());
        janela.hide();
        // Only acted on after the buttons and cursor are restored, since cancelado() closes the
        // wizard.
        cancelou = janela.cancelada();
    }
    if (ok) {
        // A copy on the volume that holds the database itself is lost with that disk.
        const bool mesmoDisco = QStorageInfo(strUnidade).rootPath() == QStorageInfo(strCaminho).rootPath();
        telas[999].Textos[1] = mesmoDisco ? LembreWinchester : GuardeCopia;
    }
    habilitarBotoes(true);
    cursorPadrao();
    if (cancelou)
        cancelado();
    return ok;
}

void Dec0082::Form_Unload()
{
    // The mark makes a second close do nothing, so the clean-up and the reopening run once.
    if (m_descarregado)
        return;
    m_descarregado = true;
    try {
        // The work files: the set lies in the chosen folder now.
        const QDir d(strCaminho);
        QFile::remove(d.filePath(NomeArquivoZip));
        QFile::remove(d.filePath(NomeDescritor));
        // Pieces are looked for by number from 0, and the search stops at the first number with no
        // file, trying at most 1000 names.
        for (int n = 0; n <= 999; ++n) {
            const QString p = d.filePath(mod_Util::nomePedaco(NomeArquivoZip, n));
            if (!QFile::exists(p))
                break;
            QFile::remove(p);
        }
    } PELK_TRAP_SUPORTE("Dec0082", "Form_Unload")
    if (!ModPelk::cnnBanco.aberta())
        ModPelk::AbreBd();
}

void Dec0082::closeEvent(QCloseEvent *evento)
{
    Form_Unload();
    evento->accept();
}

void Dec0082::reject()
{
    // Esc and the close box act as Cancelar, question included, but only while that button is
    // enabled; otherwise they are ignored.
    if (cmdAcao[1]->isEnabled())
        cmdAcao_Click(1);
}

}  // namespace pelk::utilitarios
