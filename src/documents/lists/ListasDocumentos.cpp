#include "ListasDocumentos.h"

#include "Dec0003.h"
#include "FichaDocumento.h"
#include "FichaECF.h"
#include "FichasNotas.h"
#include "FichaServicos.h"
#include "FichaTalao.h"
#include "FichaTransporte.h"

namespace pelk::documentos {

void registrarListas()
{
    using namespace formulario;
    registrarFichaDocumento(FichaEntradas, procedimentos::Confirmar_Tab_01,
                            [](Dec0003 &f, QWidget *pagina) { return new FichaNotas(f, pagina, 1); });
    registrarFichaDocumento(FichaSaidas, procedimentos::Confirmar_Tab_02,
                            [](Dec0003 &f, QWidget *pagina) { return new FichaNotas(f, pagina, 2); });
    registrarProcedimento(procedimentos::Carrega_List_Notas,
                          [](Dec0003 &f, const QVariant &) { return Carrega_List_Notas(f); });
    registrarFichaECF();
    registrarFichaTalao();
    registrarFichaTransporte();
    registrarFichaServicos();
    registrarExclusaoELimpeza();
}

}  // namespace pelk::documentos
