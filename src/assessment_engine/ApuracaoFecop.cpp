/*
 * Computes the FECOP amounts of an assessment from item amounts and the period tables, keeping
 * each product exact until a single rounding to cents. Fecop_Item021 reuses Calcula_FECOP for item
 * 021 alone and is gated by FecopCalculado.
 */
#include "ApuracaoFecop.h"
#include "ApuracaoItens.h"
#include "ApuracaoExato.h"
#include "ApuracaoPeriodos.h"

namespace pelk::apuracao {

namespace {

Moeda linha12(Exato total)
{
    return total.positivo() ? total.centavos() : Moeda();
}

}  // namespace

ResultadoFecop Calcula_FECOP(Regime regime, int periodo, bool fecopEspecial, Moeda item041, Moeda item042,
                             Moeda item51)
{
    ResultadoFecop r;
    switch (regime) {
    case Regime::Normal: {
        const Exato entradas = Exato::produto(item041, taxas::Fecop);
        const Exato saidas = Exato::produto(item042, taxas::Fecop);
        if (fecopEspecial && FecopEspecialCredito.contem(periodo))
            r.item021 = saidas.centavos();
        // The products are added before rounding: two parts of half a cent each (500000 units) sum
        // to 1000000 units and give 0.01, whereas rounding each part first would give 0.02.
        r.linha12 = linha12(entradas + saidas);
        break;
    }
    case Regime::AtacadistaEntradas: {
        const Exato atacado =
            FecopAtacadistaItem51.contem(periodo) ? Exato::produto(item51, taxas::Fecop) : Exato();
        const Exato entradas = Exato::produto(item041, taxas::Fecop);
        r.item021 = atacado.centavos();
        r.linha12 = linha12(atacado + entradas);
        break;
    }
    case Regime::AtacadistaSaidas:
        r.linha12 = linha12(Exato::produto(item041, taxas::Fecop));
        break;
    default:
        break;
    }
    return r;
}

std::optional<Moeda> Fecop_Item021(Regime regime, int periodo, bool fecopEspecial, Moeda item042, Moeda item51)
{
    if (!FecopCalculado.contem(periodo))
        return std::nullopt;
    // item041 is passed as zero because no branch derives item021 from it.
    return Calcula_FECOP(regime, periodo, fecopEspecial, Moeda(), item042, item51).item021;
}

}  // namespace pelk::apuracao
