/*
 * Clears leftovers of unfinished utility runs: the backup set's in the data folder, then the
 * compaction's beside the database.
 */
#include "Sobras.h"

#include "Compactacao.h"
#include "Config.h"
#include "ConjuntoCopia.h"

namespace pelk::utilitarios {

void removerSobrasUtilitarios()
{
    removerSobrasCopia(pastaDados());
    removerSobrasCompactacao(caminhoBanco());
}

}  // namespace pelk::utilitarios
