#pragma once
// Where a finished transmission text goes: the media library turns it into the file the taxpayer
// sends. The writer depends only on this interface, so it can be written and tested before that
// library exists.
#include "ChaveDeclaracao.h"

#include <QString>

namespace pelk::transmissao {

class EntregaArquivo {
public:
    virtual ~EntregaArquivo() = default;

    // Makes the media file of the text at caminhoTexto under pasta, for the declaration of this IE,
    // period and type, and tells the user about the outcome itself. Answers true only when the
    // media file was made. The text is left in place: the writer removes it afterwards.
    virtual bool entregar(const QString &caminhoTexto, qint64 ie, const Periodo &periodo, const QString &pasta,
                          TipoDeclaracao tipo) = 0;
};

}  // namespace pelk::transmissao
