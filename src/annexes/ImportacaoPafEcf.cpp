#include "ImportacaoPafEcf.h"

#include "LeituraCampos.h"

namespace pelk::anexos {

importacao::Resultado importarArquivoPafEcf(const QString &, const ChaveDeclaracao &, const importacao::Progresso &)
{
    // Until the reader lands, nothing is written and the window says so.
    importacao::Resultado r;
    r.mensagem = importacao::leitura::MsgErroGeral;
    return r;
}

}  // namespace pelk::anexos
