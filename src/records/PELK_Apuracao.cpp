/*
 * Computes an assessment summary's two totals by adding fixed sets of its credit and debit amounts
 * through one helper that refuses a sum beyond the storable limit; the Calcular_OutrosCreditos and
 * Calcular_OutrosDebitos bodies are empty.
 */
#include "PELK_Apuracao.h"
#include "Erro.h"

#include <initializer_list>

using pelk::Moeda;

namespace {

// The amounts added exactly; a total the program could not store exactly is refused.
Moeda somar(std::initializer_list<Moeda> parcelas)
{
    Moeda total;
    for (const Moeda &p : parcelas)
        total += p;
    // Only the finished total is tested, never the partial sums, and the throw comes before the
    // caller's setter can run.
    if (!total.dentroDoLimite())
        throw pelk::Erro(pelk::ErroComponente, QStringLiteral("PELK_Apuracao"), pelk::textoValorAcimaDoLimite(total.padrao()));
    return total;
}

}  // namespace

void PELK_Apuracao::Calcular_TotalCreditos()
{
    try {
        setTotalCreditos(somar({CreditoEntradas(), CreditoAtivoImobilizado(), CreditoTransfRessarcimento(),
                                OutrosCreditos(), EstornodeDebitos(), SaldoCredorAnterior()}));
    }
    PELK_CLASS_TRAP("PELK_Apuracao", "Calcular_TotalCreditos")
}

void PELK_Apuracao::Calcular_OutrosCreditos() {}

void PELK_Apuracao::Calcular_OutrosDebitos() {}

void PELK_Apuracao::Calcular_TotalDebitos()
{
    try {
        setTotalDebitos(somar({debitosporsaidas(), TranfdeCreditos(), OutrosDebitos(), EstornoCreditos()}));
    }
    PELK_CLASS_TRAP("PELK_Apuracao", "Calcular_TotalDebitos")
}
