/*
 * Registering incentive and credits registers only the incentive sheet.
 */
#include "IncentivoECreditos.h"

namespace pelk::apuracao {

void registrarFichaIncentivo();   // FichaIncentivo.cpp

void registrarIncentivoECreditos()
{
    registrarFichaIncentivo();
}

}  // namespace pelk::apuracao
