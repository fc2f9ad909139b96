/*
 * Registers the annex workspace first, then the annex gates, in one call.
 */
#include "Anexos.h"
#include "Dec0015.h"
#include "PortoesAnexos.h"

namespace pelk::anexos {

void registrarAnexos()
{
    registrarEspacoAnexos();
    registrarPortoes();
}

}  // namespace pelk::anexos
