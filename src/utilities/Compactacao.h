#pragma once
// Compaction of the database file, free of widgets: the engine writes a compacted copy
// "PELKBDOK" beside the database while the database's every page is checked, the copy is judged
// as the program judges its database at a start, and only then it replaces the database in one
// rename. The shared connection is not
// touched (the caller closes and reopens it).
#include "Progresso.h"

#include <QString>
#include <functional>

namespace pelk::utilitarios {

enum class FalhaCompactacao {
    Nenhuma,
    FormatoNaoReconhecido,   // the database is not one of ours, or is damaged: nothing was written
    Outra,                   // anything else; `descricao` says what
    Cancelada,               // the progress answered to stop: nothing was changed
};

struct ResultadoCompactacao {
    FalhaCompactacao falha = FalhaCompactacao::Nenhuma;
    QString descricao;   // the engine's or our own description of the failure
    bool ok() const { return falha == FalhaCompactacao::Nenhuma; }
};

// Path of the compacted copy for a database path: the same folder and suffix, base name
// "PELKBDOK".
QString caminhoCopiaCompactada(const QString &caminhoBanco);

// Removes the compacted copy of `caminhoBanco` and the engine's journal files of it: what a
// compaction that failed, or that was cut short, left beside the database. The database itself
// and its own journal are not touched.
void removerSobrasCompactacao(const QString &caminhoBanco);

// Compacts the database file at `caminhoBanco`. What an earlier compaction left is deleted
// first. On failure the database file is exactly as it was and no copy is left beside it (a
// partial copy may be as large as the database, on a disk that has just run full).
// `aposCopia`, when given, runs on the copy's path after the engine wrote it and before it is
// judged (tests damage it there). `progresso` follows the copy, its check and its flush; stopped
// by it, the compaction leaves the database as it was and no copy beside it. The database's full
// check runs in a thread of its own while the copy is written; `antesDaVerificacao`, when given,
// runs in that thread before the check starts (tests hold the check there).
ResultadoCompactacao compactarBanco(const QString &caminhoBanco,
                                    const std::function<void(const QString &)> &aposCopia = {},
                                    const Progresso &progresso = {},
                                    const std::function<void()> &antesDaVerificacao = {});

}  // namespace pelk::utilitarios
