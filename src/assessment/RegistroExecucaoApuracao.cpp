/*
 * Hands the declaration form a run callback that forwards each entry and progress callback to
 * apurar.
 */
#include "RegistroExecucaoApuracao.h"
#include "ExecucaoApuracao.h"
#include "ExtensoesDec0003.h"

namespace pelk::apuracao {

void registrarExecucaoApuracao()
{
    formulario::registrarApuracao(
        [](const EntradaApuracao &entrada, const std::function<void(int)> &progresso) {
            return apurar(entrada, progresso);
        });
}

}  // namespace pelk::apuracao
