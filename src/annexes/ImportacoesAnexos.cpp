#include "ImportacoesAnexos.h"

#include "DialogoImportacao.h"
#include "ImportacaoPafEcf.h"
#include "ImportacaoSerieD.h"

namespace pelk::anexos {

void abrirImportacaoPafEcf(const ChaveDeclaracao &chave, QWidget *pai)
{
    // The key is the workspace's: every run of this window imports into that declaration, whatever
    // the main window shows meanwhile.
    importacao::executarImportacaoModal(
        importacao::DialogoImportacao::Formulario::PafEcf,
        [chave](const QString &caminho, const QString &, const importacao::Progresso &progresso) {
            return importarArquivoPafEcf(caminho, chave, progresso);
        },
        pai);
}

void abrirImportacaoSerieD(const ChaveDeclaracao &chave, QWidget *pai)
{
    // Bound to the workspace's declaration, as the PAF-ECF window is.
    importacao::executarImportacaoModal(
        importacao::DialogoImportacao::Formulario::SerieD,
        [chave](const QString &caminho, const QString &, const importacao::Progresso &progresso) {
            return importarArquivoSerieD(caminho, chave, progresso);
        },
        pai);
}

}  // namespace pelk::anexos
