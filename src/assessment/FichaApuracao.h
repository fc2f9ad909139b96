#pragma once
// The assessment sheet (sheet 6, " Apuração do Imposto") of the declaration form and the
// procedures of the assessment run that it serves: loading and saving items 1 to 57, the layout
// by regime and period, the accumulations of every regime, the totals and the rules of the
// editable boxes, the rates of the wholesale and medicine block, FECOP and the substitution tax
// of payment lines 12 and 05, and the fifteen lines of the payments grid model.
//
// The sheet only shows and edits: every amount lives in the form's item map, every computation
// is in the widget-free code of this library (ApuracaoRegimes, ApuracaoFecop,
// ApuracaoSubstituicao, RegrasFichaApuracao).
#include <QString>

class QWidget;

namespace pelk::formulario {
class Dec0003;
}

namespace pelk::apuracao {

// Procedures of the form that are not among the ones it calls itself (ExtensoesDec0003.h). The
// other-credit detail's own (GrdCredito_AfterUpdate, CmdCreditos_Click) are called by the names
// IncentivoECreditos.h gives them.
namespace procedimentosFicha {
// Offered here; the payments computation (Calcula_Recolhimento_Devido) calls them.
inline const QString Calcula_FECOP = QStringLiteral("Calcula_FECOP");
inline const QString Acumular_Substituicao_Tributaria = QStringLiteral("Acumular_Substituicao_Tributaria");
inline const QString Acumular_Substituicao_Tributaria_Atacadista =
    QStringLiteral("Acumular_Substituicao_Tributaria_Atacadista");
inline const QString ValidarDebitoCredito = QStringLiteral("ValidarDebitoCredito");
}  // namespace procedimentosFicha

// Lays sheet 6 out in its page: the blocks fmeFaturamento, fmeDebitoImposto, fmeCreditoImposto,
// fmeApuracaoImposto, fmeBaseFecop, fmeRegimeAtacadista and Frame8 in the panel SSPanel2, with
// the boxes Txt_001 and Txt_Item_… bound to the item map and the rules of the boxes.
void construirFichaApuracao(formulario::Dec0003 &formulario, QWidget *pagina);

// Registers the sheet's builder and the procedures of the assessment sheet and run.
void registrarFichaApuracao();

}  // namespace pelk::apuracao
