/*
 * Registers the CFOP listing as a named main-window service and the annual information as a form
 * print; both openers use only the parent widget they receive.
 */
#include "RegistroListagens.h"

#include "ImpressoesDec0003.h"
#include "NomesServicos.h"
#include "RptCFOP.h"
#include "RptInfoAnuais.h"
#include "Servicos.h"

namespace pelk::livros {

void registrarListagens()
{
    servicos::registrar(servicos::nomes::ListagemCfop, [](QWidget *pai) { abrirRptCFOP(pai); });
    formulario::registrarImpressao(formulario::EntradaInfoAnuais,
                                   [](const formulario::PedidoImpressao &p) { abrirRptInfoAnuais(p.pai); });
}

}  // namespace pelk::livros
