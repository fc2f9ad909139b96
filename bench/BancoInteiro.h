#pragma once
// The work on the whole database file, each measured against its bare baseline on the same file:
// the backup set against SQLite's online backup of the file plus a deflate of that copy, and the
// compaction against a bare VACUUM INTO. Each run goes in a child process of its own, so that the
// resident peak printed is that run's alone.
#include <QString>

class QTextStream;

// Measures on the database at `caminhoBanco` (the file is only read: the compaction runs on a
// copy of it) and prints one line per figure with its goal and whether it was met. With
// `caminhoDecimo` (a database a tenth of the size) the resident peaks are taken on both, to show
// that they do not grow with the database.
void medirBancoInteiro(const QString &caminhoBanco, QTextStream &saida, const QString &caminhoDecimo = {});
