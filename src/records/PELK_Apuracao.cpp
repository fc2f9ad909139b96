#include "PELK_Apuracao.h"
#include "Erro.h"
#include "Moeda.h"
#include "Registro.h"

#include <initializer_list>

using pelk::Moeda;

namespace {

// Amounts summed in fixed point, so the total is exact to the cent; an amount no money value
// can hold raises.
double somar(std::initializer_list<double> parcelas)
{
    Moeda total;
    for (double p : parcelas)
        total += pelk::registro::moeda(p);
    return total.paraDouble();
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
