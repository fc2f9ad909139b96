#pragma once
// The assessment run (ExecucaoApuracao.h) handed to the declaration form.

namespace pelk::apuracao {

// Registers the run for the declaration form (once, at start-up).
void registrarExecucaoApuracao();

}  // namespace pelk::apuracao
