#pragma once
// The fifteen payment lines (LinhaRecolhimento) of the payments grid model abgRecolhimento, and
// the writing of the lines the assessment fills: 05 (substitution tax of the exits) and 12
// (FECOP). Line n is row n − 1; its columns are 0 "Descrição", 1 "ICMS Apurado", 2 "ICMS
// Recolhido" (typed), 3 "ICMS a Recolher".
#include <QString>
#include <QVariant>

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

// Writes "ICMS Apurado" and "ICMS a Recolher" of line n (1–15); an invalid QVariant leaves that
// cell as it is.
void escreverLinha(ABGrid &modelo, int linha, const QVariant &apurado, const QVariant &aRecolher);

}  // namespace pelk::apuracao
