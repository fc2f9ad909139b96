#pragma once
// The steps of the declaration form's procedures: each runs under the form's trap, so a failing
// step shows its box naming "Dec0003.<procedimento>" and the procedure goes on with the next one.
#include "Erro.h"

#include <utility>

namespace pelk::formulario {

template <class F>
void passo(const char *procedimento, int linha, F &&corpo)
{
    passoProtegido(QStringLiteral("Dec0003"), procedimento, linha, std::forward<F>(corpo));
}

template <class F>
void passoSuporte(const char *procedimento, int linha, F &&corpo)
{
    passoProtegidoSuporte(QStringLiteral("Dec0003"), procedimento, linha, std::forward<F>(corpo));
}

}  // namespace pelk::formulario
