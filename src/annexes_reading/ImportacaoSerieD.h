#pragma once
// The series-D detail import: the "H" header and "D" invoice lines of a series-D detail file
// become series-D annex invoices of one declaration, in one transaction; a failure or a cancel
// leaves the database as it was.
#include "ChaveDeclaracao.h"
#include "ImportacaoDeclaracao.h"   // Resultado, Progresso

#include <QString>

namespace pelk::anexos {

importacao::Resultado importarArquivoSerieD(const QString &caminho, const ChaveDeclaracao &chave,
                                           const importacao::Progresso &progresso = {});

}  // namespace pelk::anexos
