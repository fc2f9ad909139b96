/*
 * Collects the save and list-loading procedures of every document sheet into one
 * ProcedimentosDocumentos record, each sheet's registration filling its own entries, and then
 * hands the finished record to the form in a single step.
 */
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
    ProcedimentosDocumentos p;
    // The incoming and outgoing invoice sheets share the FichaNotas class; only the third
    // argument, 1 or 2, tells them apart.
    p.Confirmar_Tab_01 = registrarFichaDocumento(FichaEntradas,
                                                 [](Dec0003 &f, QWidget *pagina) { return new FichaNotas(f, pagina, 1); });
    p.Confirmar_Tab_02 = registrarFichaDocumento(FichaSaidas,
                                                 [](Dec0003 &f, QWidget *pagina) { return new FichaNotas(f, pagina, 2); });
    p.Carrega_List_Notas = [](Dec0003 &f) { return Carrega_List_Notas(f); };
    registrarFichaECF(p);
    registrarFichaTalao(p);
    registrarFichaTransporte(p);
    registrarFichaServicos(p);
    // Runs after every sheet has registered, so it sees the complete record; ligarProcedimentos
    // then takes the record by move, so p is not used after it.
    preencherExclusaoELimpeza(p);
    ligarProcedimentos(std::move(p));
}

}  // namespace pelk::documentos
