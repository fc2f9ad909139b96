#pragma once
// What the incentive sheet and the other-credit detail offer the declaration form, registered
// once at start-up by registrarIncentivoECreditos():
//
// - the builder of sheet 7 ("Incentivo Fiscal" / "Apurar Crédito Presumido");
// - the procedures the form calls by name (ExtensoesDec0003.h): Carrega_Grade_Ocorrencias,
//   Carrega_Grade_IncentivoFiscal, Busca_Valores_Tab_10, Acumular_Faturamento_Producao,
//   Acumular_IncentivoFiscal, Confirmar_Tab_10, Deletar_KOMR;
// - the other-credit detail's own procedures, for the assessment sheet to call with f.chamar():
//   GrdCredito_AfterUpdate (item 023 and payment lines 07 and 10 from the detail; the load of
//   the assessment items calls it under regimes 1, 4 and 5) and CmdCreditos_Click (opens the
//   detail; the same as abrirOutrosCreditos() of OutrosCreditos.h) and CmdClose_Click (closes it).
// Item 023 is the detail's total (GrdCredito_AfterUpdate); the total of credits, item 027, is the
// assessment sheet's Calcula_OutrosCreditos.
#include <QString>

namespace pelk::apuracao {

namespace procedimentosCreditos {
inline const QString GrdCredito_AfterUpdate = QStringLiteral("GrdCredito_AfterUpdate");
inline const QString CmdCreditos_Click = QStringLiteral("CmdCreditos_Click");
inline const QString CmdClose_Click = QStringLiteral("CmdClose_Click");
}  // namespace procedimentosCreditos

void registrarIncentivoECreditos();

}  // namespace pelk::apuracao
