#include "Dec0003.h"
#include "ExtensoesDec0003.h"
#include "IncentivoECreditos.h"
#include "OutrosCreditos.h"

namespace pelk::apuracao {

void registrarFichaIncentivo();   // FichaIncentivo.cpp

void registrarIncentivoECreditos()
{
    using namespace formulario;
    registrarFichaIncentivo();
    registrarProcedimento(procedimentosCreditos::GrdCredito_AfterUpdate, [](Dec0003 &f, const QVariant &) {
        recalcularOutrosCreditos(f);
        return true;
    });
    registrarProcedimento(procedimentosCreditos::CmdCreditos_Click, [](Dec0003 &f, const QVariant &) {
        abrirOutrosCreditos(f);
        return true;
    });
    registrarProcedimento(procedimentosCreditos::CmdClose_Click, [](Dec0003 &f, const QVariant &) {
        fecharOutrosCreditos(f);
        return true;
    });
}

}  // namespace pelk::apuracao
