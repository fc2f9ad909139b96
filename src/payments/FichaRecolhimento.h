#pragma once
// The payments sheet "Recolhimentos no Período" of the declaration form: its grid of the fifteen
// payment lines over the model of QuadroRecolhimento.h, the totals, the DAR button with its
// revenue panel, and the procedures the form calls (Busca_Valores_Tab_09, Confirmar_Tab_09,
// Calcula_Recolhimento_Devido, Excluir_Recolhimento).
#include "QuadroRecolhimento.h"

#include <QString>
#include <optional>

namespace pelk {
class ABGrid;
class GradeDados;
}
namespace pelk::formulario {
class Dec0003;
}

namespace pelk::recolhimento {

// The model as the grid holds it; nullopt (with the line and column of the first cell that is no
// amount in *onde) when a cell holds a text that cannot be read.
std::optional<QuadroRecolhimento> lerGrade(ABGrid &grade, QString *onde = nullptr);
// Writes the amounts of columns 1 to 3 into the grid's model (the descriptions stay).
void escreverGrade(ABGrid &grade, const QuadroRecolhimento &q);

// The sheet's grid "GrdRecolhimento" and its model, made by the sheet's builder; nullptr on a form
// whose payments sheet was not built.
GradeDados *gradeRecolhimento(formulario::Dec0003 &f);
ABGrid *modeloRecolhimento(formulario::Dec0003 &f);

// The procedures (also registered under their names).
// At load: the fifteen lines with their captions and no amounts.
bool Carrega_Grade_Recolhimento(formulario::Dec0003 &f);
bool Busca_Valores_Tab_09(formulario::Dec0003 &f);
bool Confirmar_Tab_09(formulario::Dec0003 &f, int confirma);
bool Calcula_Recolhimento_Devido(formulario::Dec0003 &f);
bool Excluir_Recolhimento(formulario::Dec0003 &f);

// The DAR button, the panel's confirmation and its cancellation.
void CmdDare_Click(formulario::Dec0003 &f);
void cmdConfirmarOpDAR_Click(formulario::Dec0003 &f);
void cmdCancelarOpDAR_Click(formulario::Dec0003 &f);

// Registers the sheet, its procedures and the payment lines' hand-over with the declaration form.
void registrarFichaRecolhimento();

}  // namespace pelk::recolhimento
