#pragma once
// Between the assessment sheet's widgets (FichaApuracao.cpp) and its procedures
// (ProcedimentosFichaApuracao.cpp): not for other libraries.
#include "RegrasFichaApuracao.h"

class QObject;
class QWidget;

namespace pelk::formulario {
class Dec0003;
struct ProcedimentosApuracao;
}

namespace pelk::apuracao::ficha {

// Binds the Change and LostFocus rules of the sheet's boxes to the item map; they go with
// `contexto`.
void ligarRegrasDasCaixas(formulario::Dec0003 &f, QObject *contexto);

// Locks or unlocks a box and gives it its text colour.
void travar(QWidget *caixa, const Travamento &travamento);

// The procedures of the sheet the form calls, but the other-credit detail's load.
void preencherProcedimentos(formulario::ProcedimentosApuracao &procedimentos);

}  // namespace pelk::apuracao::ficha
