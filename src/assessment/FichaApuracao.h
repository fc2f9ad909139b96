#pragma once
// The assessment sheet (sheet 6, " Apuração do Imposto") of the declaration form: its boxes and
// their rules while the user edits them, loading and saving items 1 to 57, the layout by regime
// and period, the other-credit detail and the fifteen lines of the payments grid model.
//
// The sheet only shows and edits: every amount lives in the form's item map, every computation
// is in the widget-free code of this library; the assessment run (ExecucaoApuracao) is what the
// form calls when the sheet is entered.
#include <QString>

class QWidget;

namespace pelk::formulario {
class Dec0003;
}

namespace pelk::apuracao {

// Lays sheet 6 out in its page: the blocks fmeFaturamento, fmeDebitoImposto, fmeCreditoImposto,
// fmeApuracaoImposto, fmeBaseFecop, fmeRegimeAtacadista and Frame8 in the panel SSPanel2, with
// the boxes Txt_001 and Txt_Item_… bound to the item map and the rules of the boxes.
void construirFichaApuracao(formulario::Dec0003 &formulario, QWidget *pagina);

// Registers the sheet's builder, the procedures the form calls on it and the assessment run.
void registrarFichaApuracao();

}  // namespace pelk::apuracao
