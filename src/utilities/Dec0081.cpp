/*
 * The restore wizard: the screen shown is chosen by intPasso, with 0 the welcome, 1 the choice of
 * source folder, 997 ready, 998 failure and 999 success. Index 3 advances after checking that the
 * chosen folder holds the descriptor. On the ready screen it closes the shared connection and runs
 * restaurarConjunto, which reports its own failures, then shows the result screen. Cancelling,
 * closing the window and Esc all pass through Form_Unload, which removes the joined archive from
 * the data folder and ends the program; index 4 ends it without removing anything.
 */
#include "Dec0081.h"

#include "Config.h"
#include "ConjuntoCopia.h"
#include "Erro.h"
#include "Mensagens.h"
#include "ModPelk.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>

namespace pelk::utilitarios {

Dec0081::Dec0081(QWidget *pai) : Assistente(pai)
{
    setObjectName(QStringLiteral("Dec0081"));
    setWindowTitle(QStringLiteral("Restaurar Cópia de Segurança do ") + BancoDeDados);
    intPasso = 0;
    // strCaminho is the data folder; Form_Unload removes the archive from there.
    strCaminho = pastaDados();

    TelaAssistente &t0 = telas[0];
    t0.Textos[0] = QStringLiteral("Esta é a restauração do banco de dados. Utilize-o quando o banco de dados não "
                                  "puder ser acessado.");
    t0.Textos[2] = QStringLiteral("ATENÇÃO: TODOS OS DADOS DO SEU SISTEMA SERÃO SUBSTITUÍDOS PELOS DADOS DA SALVA !!! "
                                  "Clique em PRÓXIMA para iniciar a restauração ou CANCELAR para sair.");
    t0.Figuras[0] = QStringLiteral("disco1");
    t0.Figuras[1] = QStringLiteral("seta1");
    t0.Figuras[2] = QStringLiteral("pc1");
    TelaAssistente &t1 = telas[1];
    t1.Textos[1] = QStringLiteral("Por favor, selecione a origem (disco, cd...) da cópia de segurança dos dados.");
    t1.Figuras[0] = QStringLiteral("winchester1");
    t1.Figuras[1] = QStringLiteral("disco1");
    t1.Figuras[2] = QStringLiteral("cd1");
    t1.Legenda = QStringLiteral("Selecione a origem");
    t1.PainelBaixo = true;
    telas[997].Textos[1] = QStringLiteral("Tecle PRÓXIMA para iniciar a restauração.");
    telas[997].Figuras[1] = QStringLiteral("winchester1");
    TelaAssistente &t8 = telas[998];
    t8.Textos[1] = QStringLiteral("O ") + BancoDeDados + QStringLiteral(" não pôde ser restaurado.");
    t8.Figuras[0] = QStringLiteral("parametro1");
    t8.Figuras[2] = QStringLiteral("cancel1");
    TelaAssistente &t9 = telas[999];
    t9.Textos[1] = QStringLiteral("O ") + BancoDeDados + QStringLiteral(" foi restaurado com sucesso.");
    t9.Textos[2] = QStringLiteral("O sistema será encerrado agora e depois poderá ser utilizado normalmente.");
    t9.Figuras[0] = QStringLiteral("parametro1");
    t9.Figuras[2] = QStringLiteral("check1");
    pl_MontarTela();
}

void Dec0081::pl_MontarTela()
{
    try {
        intTela = intPasso;
        desenhar(998);
    }
    PELK_TRAP_SUPORTE("Dec0081", "pl_MontarTela")
}

// True keeps the wizard on its current screen. Only step 1 is checked: the chosen folder must hold
// PELKBD.tpl. strUnidade is recorded even when the check fails, and a later restore uses it.
bool Dec0081::fl_ErroTela()
{
    if (intPasso != 1)
        return false;
    strUnidade = pastaEscolhida();
    if (!QFileInfo(QDir(strUnidade).filePath(NomeDescritor)).isFile()) {
        MsgBox(QStringLiteral("O arquivo de salva ") + NomeDescritor
                   + QStringLiteral("\rnão existe na origem especificada.\rPor favor, verifique."),
               Botoes::Ok, Icone::Exclamacao, QStringLiteral("Aviso"));
        return true;
    }
    return false;
}

void Dec0081::cmdAcao_Click(int indice)
{
    switch (indice) {
    case 1:
        if (MsgBox(QStringLiteral("Deseja realmente cancelar a restauração\r\ndo BACKUP do ") + BancoDeDados
                       + QStringLiteral(" ?"),
                   Botoes::SimNao, Icone::Pergunta, QStringLiteral("Cancelar restauração"))
            == Resposta::Sim) {
            MsgBox(QStringLiteral("O BACKUP do ") + BancoDeDados + QStringLiteral(" não foi restaurado."), Botoes::Ok,
                   Icone::Exclamacao, QStringLiteral("Restauração cancelada"));
            Form_Unload();
        }
        break;
    case 2:
        // From the ready screen back to the choice of source; from there to the welcome.
        intPasso = intPasso == 997 ? 1 : qint16(qMax(0, intPasso - 1));
        pl_MontarTela();
        break;
    case 3:
        if (intPasso == 997) {
            // The buttons are disabled and the texts updated, and processEvents lets them paint
            // before the blocking restore; reject also ignores Esc while Cancelar is disabled.
            habilitarBotoes(false);
            lblMensagem[1]->setText(QStringLiteral("Dependendo do tamanho do arquivo, levará de 20 segundos a no "
                                                   "máximo 2 minutos."));
            lblMensagem[2]->setText(QStringLiteral("Por favor, aguarde ..."));
            cursorEspera();
            QCoreApplication::processEvents();
            // The connection is closed so that restaurarConjunto can replace the database file.
            ModPelk::cnnBanco.Close();
            const bool ok = restaurarConjunto(strUnidade, caminhoBanco());
            cursorPadrao();
            intPasso = ok ? 999 : 998;
        } else if (!fl_ErroTela()) {
            // A folder holds the whole set: from the choice of source straight to the ready screen.
            intPasso = intPasso == 1 ? 997 : qint16(intPasso + 1);
        }
        pl_MontarTela();
        break;
    case 4:
        // The work files stay, as after a restore that was left with Ok.
        EncerrarPrograma(0);
    default:
        break;
    }
}

// The exception around QFile::remove is dropped so the program still ends; a missing archive only
// makes remove return false.
void Dec0081::Form_Unload()
{
    try {
        QFile::remove(QDir(strCaminho).filePath(NomeArquivoZip));
    } catch (...) {
    }
    EncerrarPrograma(0);
}

// Any close of the window ends the program without asking.
void Dec0081::closeEvent(QCloseEvent *evento)
{
    evento->accept();
    Form_Unload();
}

// Esc or any other rejection asks the same question as Cancelar, but only while that button is
// enabled, so it does nothing during the restore.
void Dec0081::reject()
{
    if (cmdAcao[1]->isEnabled())
        cmdAcao_Click(1);
}

}  // namespace pelk::utilitarios
