#pragma once
// Our own media library: the ".dec" file holds the declaration text exactly as written, byte for
// byte. The access code it is handed is stored nowhere: the file leaves the taxpayer's machine.
#include "EntregaMidia.h"

namespace pelk::transmissao {

class GeradorMidiaArquivo : public GeradorMidia {
public:
    // Copies the text at argumentos.entrada to argumentos.saida through a temporary file that
    // replaces the target only when complete. 1 with the reason in argumentos.mensagem when it
    // could not; 0 when the file is there.
    int GerarMidiaRUV(ArgumentosMidia &argumentos) override;
};

}  // namespace pelk::transmissao
