#include "Anexos.h"

namespace pelk::anexos {

void registrarAnexos()
{
}

}  // namespace pelk::anexos
