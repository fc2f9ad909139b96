#include "RegistroLivrosNotas.h"

#include "ImpressoesDec0003.h"
#include "RptEntradas.h"
#include "RptTaloes.h"

namespace pelk::livros {

void registrarLivrosNotas()
{
    using namespace formulario;
    // Both books are one report: which one prints is what the request says, never what an earlier
    // opening left behind.
    const AberturaImpressao livro = [](const PedidoImpressao &p) { abrirRptEntradas(p.tipoNota, p.pai); };
    registrarImpressao(EntradaLivroEntradas, livro);
    registrarImpressao(EntradaLivroSaidas, livro);
    registrarImpressao(EntradaTaloes, [](const PedidoImpressao &p) { abrirRptTaloes(p.pai); });
}

}  // namespace pelk::livros
