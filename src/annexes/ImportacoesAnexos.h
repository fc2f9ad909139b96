#pragma once
// The two annex import windows, shown modally by the annex workspace for the workspace's own
// declaration (an import never lands in another declaration than the one shown).
#include "ChaveDeclaracao.h"

class QWidget;

namespace pelk::anexos {

// Dec0016: the PAF-ECF import. Returns when the window is closed.
void abrirImportacaoPafEcf(const ChaveDeclaracao &chave, QWidget *pai);
// Dec0017: the series-D detail import. Returns when the window is closed.
void abrirImportacaoSerieD(const ChaveDeclaracao &chave, QWidget *pai);

}  // namespace pelk::anexos
