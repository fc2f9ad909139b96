/*
 * Shows a result's warnings in order and builds the usual refusal: ok false, one warning, the
 * focus target and no new box text.
 */
#include "ResultadoRegra.h"

namespace pelk::documentos {

void Resultado::mostrar() const
{
    for (const Aviso &a : avisos)
        MsgBox(a.texto, Botoes::Ok, a.icone, a.titulo);
}

Resultado Resultado::recusa(const QString &mensagem, Icone icone, const QString &foco)
{
    Resultado r;
    r.ok = false;
    r.avisos.append(Aviso{mensagem, icone});
    r.foco = foco;
    return r;
}

}  // namespace pelk::documentos
