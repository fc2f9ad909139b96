#pragma once
// The validation log of the annexes (PELK_ZLogs): each annex cross-check leaves its findings for
// one declaration here, under its own document kind, replacing those of its previous run.
#include "ChaveDeclaracao.h"

#include <QList>
#include <QString>

namespace pelk::anexos {

// Document kinds of the log: each check owns one.
enum class DocumentoLog : int { ECF = 1, SerieD = 2 };

// The longest message the log keeps.
constexpr int TamanhoMensagemLog = 150;

// One finding: its kind (1 to 3, as each check defines them) and its text.
struct AchadoLog {
    int tipoMensagem = 0;
    QString mensagem;
};

// Replaces the declaration's rows of that document kind by the findings, numbered 1, 2, 3 … in
// their order (a text beyond 150 characters is cut there). All or nothing, in one transaction
// (the caller's when it holds one): any failure leaves the log as it was and raises pelk::Erro.
// The other kind's rows and the other declarations' rows are never touched.
void substituirLog(const ChaveDeclaracao &chave, DocumentoLog documento, const QList<AchadoLog> &achados);

}  // namespace pelk::anexos
