#pragma once
// The fifteen payment lines (LinhaRecolhimento) of the payments grid model abgRecolhimento, and
// the writing of an amount the assessment's boxes fill there (line 12, FECOP, when the FECOP
// bases are left). Line n is row n − 1; its columns are 0 "Descrição", 1 "ICMS Apurado", 2 "ICMS
// Recolhido" (typed), 3 "ICMS a Recolher". The cells hold text or Moeda, never a double.
#include "Moeda.h"

#include <QString>

namespace pelk {
class ABGrid;
}

namespace pelk::apuracao {

constexpr int QuantidadeLinhasRecolhimento = 15;

namespace linha {
constexpr int RegimeNormal = 1;
constexpr int SubstituicaoSaidas = 5;
constexpr int AntecipacaoParcial = 7;
constexpr int AntecipacaoTotal = 10;
constexpr int Fecop = 12;
}  // namespace linha

namespace coluna {
constexpr int Descricao = 0;
constexpr int Apurado = 1;
constexpr int Recolhido = 2;
constexpr int ARecolher = 3;
}  // namespace coluna

// "01 - Regime Normal" … "15 - Diferencial de Alíquota (Saída Interestadual)"; n from 1 to 15.
QString descricaoLinhaRecolhimento(int linha);

// Empties the model and lays the fifteen lines down with empty amounts (no refresh).
void montarLinhasRecolhimento(ABGrid &modelo);

// Writes "ICMS Apurado" and "ICMS a Recolher" of line n (1–15), when the grid holds the line.
void escreverLinha(ABGrid &modelo, int linha, Moeda apurado, Moeda aRecolher);

}  // namespace pelk::apuracao
