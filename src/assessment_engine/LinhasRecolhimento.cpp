/*
 * Maps the fifteen payment line numbers to their captions and decides which lines take their "ICMS
 * Apurado" from the other-credit detail. Both functions are lookups on their arguments and the
 * constant caption table, with no state between calls.
 */
#include "LinhasRecolhimento.h"

namespace pelk::apuracao {

namespace {

const char *const Descricoes[QuantidadeLinhasRecolhimento] = {
    "01 - Regime Normal",
    "02 - Regime Microempresa",
    "03 - Regime Especial Atacadista",
    "04 - Regime Especial Construtora",
    "05 - Substituição das Saídas",
    "06 - Substituição das Entradas",
    "07 - Antecipação Parcial",
    "08 - Diferencial de Alíquota",
    "09 - Importações",
    "10 - Antecipação Total",
    "11 - ICMS Outras hipoteses",
    "12 - FECOP (LEI Nº 5.622/06)",
    "13 - Regime Especial Medicamento",
    "14 - Taxa de Administração VELUM",
    "15 - Diferencial de Alíquota (Saída Interestadual)",
};

}  // namespace

QString descricaoLinhaRecolhimento(int linha)
{
    if (linha < 1 || linha > QuantidadeLinhasRecolhimento)
        return QString();
    return QString::fromUtf8(Descricoes[linha - 1]);
}

bool apuradoDoDetalhe(int linha, Regime regime, int periodo)
{
    if (regime != Regime::Normal && regime != Regime::Construtora)
        return false;
    return linha == linha::AntecipacaoParcial || (linha == linha::AntecipacaoTotal && periodo > 201202);
}

}  // namespace pelk::apuracao
