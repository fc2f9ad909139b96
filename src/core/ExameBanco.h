#pragma once
// The judgement the program passes on a database file at start, offered to whoever must judge
// a file before putting it in the database's place (a compacted or a restored copy).
#include <QString>

namespace pelk {

enum class ConteudoBanco {
    Vazio,       // no object at all
    Nosso,       // the program's tables, and the quick check passes
    Alheio,      // an SQLite database of something else
    Danificado,  // not SQLite at all, or an SQLite file that fails its quick check
    Ilegivel,    // the engine could not read it (missing, permissions, a folder in its place …)
};

// Opens the file read-only on a connection of its own (never the shared one), judges it and
// closes it again; the file is not written. `completo` reads every page (for a file about to take
// the database's place); otherwise only the schema, the header and the tables are judged, as at a
// start after a clean end.
ConteudoBanco examinarArquivoBanco(const QString &caminho, bool completo = true);

}  // namespace pelk
