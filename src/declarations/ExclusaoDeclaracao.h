#pragma once
// Deleting one declaration with everything it owns.
#include "ChaveDeclaracao.h"

namespace pelk::declaracoes {

enum class ResultadoExclusao {
    Excluida,      // deleted, committed
    Cancelada,     // the user declined the confirmation: nothing touched
    Inexistente,   // no such declaration (no header and no annex rows): nothing to delete
    Falhou,        // something was refused or went wrong: everything rolled back
};

// Deletes the declaration: its header, which takes
// its invoices, transport invoices, series-D ranges, services, ECF readings and items with it
// (the tables cascade from the header), and its annex documents, annex document items and
// annex messages, in one transaction. With `perguntar` the user confirms first. A failed
// statement has been reported by the database layer; any failure rolls everything back.
// A key without a taxpayer or period names no declaration (Inexistente).
ResultadoExclusao Deletar_Declaracao(const ChaveDeclaracao &chave, bool perguntar);

}  // namespace pelk::declaracoes
