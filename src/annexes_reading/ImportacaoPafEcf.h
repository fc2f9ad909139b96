#pragma once
// The PAF-ECF import: the coupons (R04) and items (R05) of a PAF-ECF file become the ECF annex of
// one declaration, in one transaction; a failure or a cancel leaves the database as it was.
#include "ChaveDeclaracao.h"
#include "ImportacaoDeclaracao.h"   // Resultado, Progresso

#include <QString>

namespace pelk::anexos {

importacao::Resultado importarArquivoPafEcf(const QString &caminho, const ChaveDeclaracao &chave,
                                           const importacao::Progresso &progresso = {});

}  // namespace pelk::anexos
