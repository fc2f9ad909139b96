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

// Whether the user types the "ICMS Apurado" of line 07 or 10 under the regime in the period
// (YYYYMM): line 07 under regimes 2, 5, 6 and 7 and under regime 3 after 201307; line 10 under
// regimes 2, 5 and 6 and, whatever the regime, up to 201202. What the user typed there is
// theirs: the other-credit detail never writes it. False for every other line.
bool apuradoDigitado(int linha, Regime regime, int periodo);

}  // namespace pelk::apuracao
