/*
 * Hooks two prints onto the declaration form's print menu; each opener uses only the parent widget
 * from the request and opens a new report under it.
 */
#include "RegistroEcfIntermunicipais.h"

#include "ImpressoesDec0003.h"
#include "RptECF.h"
#include "RptIntermunicipais.h"

namespace pelk::livros {

void registrarEcfIntermunicipais()
{
    formulario::registrarImpressao(formulario::EntradaMapaECF,
                                   [](const formulario::PedidoImpressao &p) { abrirRptECF(p.pai); });
    formulario::registrarImpressao(formulario::EntradaIntermunicipal,
                                   [](const formulario::PedidoImpressao &p) { abrirRptIntermunicipais(p.pai); });
}

}  // namespace pelk::livros
