#pragma once
// The copy of a period's ORIGINAL into its RETIFICADORA, so that a retificadora starts from
// the data of the original declaration.
#include "ChaveDeclaracao.h"

namespace pelk::declaracoes {

// Copies every row of the ORIGINAL (type 1) of the taxpayer and period into the same tables
// as rows of the RETIFICADORA (type 2): invoices, transport invoices, series-D ranges,
// intermunicipal services, ECF readings and their tax situations, declaration items, and the
// series-D and ECF annex documents (not the annex document items nor the annex messages).
// Not the header: the caller writes it and holds the transaction around both, so that a
// failed copy leaves nothing behind. Stops at the first table whose copy fails (reported by
// the database layer) and returns false. An unexpected error is raised as the
// "PELK_Arquivo component failure" of Gerar_Substitutiva, as is a key that names no
// declaration (no IE, no period).
bool Gerar_Substitutiva(qint64 ie, const Periodo &periodo);

}  // namespace pelk::declaracoes
