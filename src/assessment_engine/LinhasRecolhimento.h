#pragma once
// The fifteen payment lines (LinhaRecolhimento): their numbers and captions, one table for the
// assessment that fills some of them and the payments sheet that shows them. Columns: 0
// "Descrição", 1 "ICMS Apurado", 2 "ICMS Recolhido" (typed), 3 "ICMS a Recolher".
#include "ChaveDeclaracao.h"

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

// Whether the other-credit detail gives the "ICMS Apurado" of the line under the regime in the
// period (YYYYMM): line 07 (item 032) and, after 201202, line 10 (item 033), both only under
// regimes 1 and 4. Elsewhere those lines are the user's, or the payments computation clears them,
// and the detail never writes them.
bool apuradoDoDetalhe(int linha, Regime regime, int periodo);

}  // namespace pelk::apuracao
