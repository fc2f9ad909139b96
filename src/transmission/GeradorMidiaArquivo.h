#pragma once
// Our own media library: the ".dec" file is a zip archive holding the declaration text exactly
// as written and a short manifest of the descriptive arguments. The access code it is handed
// is stored nowhere: the file leaves the taxpayer's machine.
#include "EntregaMidia.h"

namespace pelk::transmissao {

class GeradorMidiaArquivo : public GeradorMidia {
public:
    // Names of the archive's two entries.
    static QString entradaDeclaracao();   // "declaracao.txt"
    static QString entradaManifesto();    // "manifesto.txt"

    // The manifest: one "name=value" line (UTF-8, LF) per descriptive argument, the description
    // without its filling blanks.
    static QByteArray manifesto(const ArgumentosMidia &argumentos);

    // Writes the archive at argumentos.saida through a temporary file that replaces it only when
    // complete. 1 with the reason in argumentos.mensagem when it could not; 0 when it is there.
    int GerarMidiaRUV(ArgumentosMidia &argumentos) override;
};

}  // namespace pelk::transmissao
