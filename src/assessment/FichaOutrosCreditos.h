#pragma once
// The other-credit detail on the declaration form (its lines and total: OutrosCreditos.h).
//
// The detail lives in the form's grid model abgCredito (column 0 the line's text, whose first
// three characters are its item number; column 1 the amount), shown in the popup frame
// Fra_Creditos that the assessment sheet opens with its button beside item 023.

class QLineEdit;

namespace pelk::formulario {
class Dec0003;
}

namespace pelk::apuracao {

// Opens the detail over the assessment sheet (the sheet tabs are disabled while it is open):
// what the button beside item 023 (CmdCreditos) does.
void abrirOutrosCreditos(formulario::Dec0003 &f);
// Closes it: the payments grid is redrawn, item 023 takes the total and the tabs come back.
void fecharOutrosCreditos(formulario::Dec0003 &f);
// Recomputes the total into item 023 and payment lines 07 and 10 from the grid (after an edit,
// on opening, and after the assessment items are loaded into the grid).
void recalcularOutrosCreditos(formulario::Dec0003 &f);
// Fills the grid with the period's lines (once, when the form loads).
void carregarOcorrencias(formulario::Dec0003 &f);
// The detail's total box; nullptr before the detail was first made (carregarOcorrencias makes it).
QLineEdit *caixaTotalOutrosCreditos(formulario::Dec0003 &f);

}  // namespace pelk::apuracao
