#pragma once
// The incentive sheet (sheet 7, "Incentivo Fiscal" / "Apurar Crédito Presumido"), registered once
// at start-up by registrarIncentivoECreditos(): its builder and the procedures the form calls by
// name (ExtensoesDec0003.h): Carrega_Grade_IncentivoFiscal, Busca_Valores_Tab_10,
// Acumular_Faturamento_Producao, Acumular_IncentivoFiscal, Confirmar_Tab_10, Deletar_KOMR.
//
// The other-credit detail (OutrosCreditos.h) is part of the assessment sheet and comes with it
// (FichaApuracao.h): its lines load at set-up, its popup opens from the button beside item 023,
// and its total is item 023.
namespace pelk::apuracao {

void registrarIncentivoECreditos();

}  // namespace pelk::apuracao
