#pragma once
// The fifteen payment lines (LinhaRecolhimento): their numbers and captions, one table for the
// assessment that fills some of them and the payments sheet that shows them. Columns: 0
// "Descrição", 1 "ICMS Apurado", 2 "ICMS Recolhido" (typed), 3 "ICMS a Recolher".
#include <QString>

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

}  // namespace pelk::apuracao
