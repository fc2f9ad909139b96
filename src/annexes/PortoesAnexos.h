#pragma once
// The two annex gates of "Gerar Arquivo": each runs its annex cross-check afresh (so the log
// reflects the annex and the sheets as they are now) and refuses generation while the log
// holds findings that count. The chain runs them for periods after 06/2015, the ECF gate first.
#include "CadeiaVerificacoes.h"

#include <QtGlobal>
#include <functional>

namespace pelk::anexos {

// Document kind of an annex's log rows (PELK_ZLogs.TipoDocumento).
enum class DocumentoAnexo { Ecf = 1, SerieD = 2 };

// An annex cross-check: rebuilds the declaration's log rows of its document kind; raises on
// failure.
using ConferenciaAnexo = std::function<void(const ChaveDeclaracao &chave)>;

// One gate with the cross-check given: the progress goes 30, 70 and, when nothing counts, 100
// and hidden. Findings that count: in 07/2015 and 08/2015, and for taxpayers of energy,
// communication or passenger transport, only those of kinds 2 and 3; otherwise all. A check
// that raised, or a count that could not be made, is reported and refuses.
declaracoes::Achados portaoAnexo(DocumentoAnexo documento, const ConferenciaAnexo &conferencia,
                                 const declaracoes::DeclaracaoExaminada &declaracao,
                                 declaracoes::IndicadorProgresso &progresso);

// The gates with the real cross-checks, each on a new record object.
declaracoes::Achados ValidarECFAnexo(const declaracoes::DeclaracaoExaminada &declaracao,
                                     declaracoes::IndicadorProgresso &progresso);
declaracoes::Achados ValidarSerieDAnexo(const declaracoes::DeclaracaoExaminada &declaracao,
                                        declaracoes::IndicadorProgresso &progresso);

// Registers both gates with the check chain. Raises pelk::Erro when gates are registered already.
void registrarPortoes();

}  // namespace pelk::anexos
