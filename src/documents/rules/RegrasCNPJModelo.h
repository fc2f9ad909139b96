#pragma once
// The counterpart's CNPJ/CPF boxes (incoming, outgoing and transport invoices) and the
// document-model boxes, with the check-digit test that the validators share.
#include "ResultadoRegra.h"

#include <QStringList>

namespace pelk::documentos {

inline const QString MsgCNPJInvalido = QStringLiteral(" CNPJ/CPF Inválido !");

struct ResultadoCNPJ : Resultado {
    QString digitos;   // the digits of the text checked
};
// True (ok) when the digits of the text number 11 and form a valid CPF, or 14 and form a valid
// CNPJ (eleven and fourteen zeros included); otherwise " CNPJ/CPF Inválido !" with the warning
// icon and no focus (the caller chooses it).
ResultadoCNPJ VerificaTxtCNPJ(const QString &texto);

// Key filter of the CNPJ/CPF boxes: digits, Backspace and the hyphen; with 14 digits in the box
// only Backspace and the hyphen pass.
qint16 filtroCNPJ(qint16 tecla, const QString &textoAtual);

enum class CaixaCNPJ { Entrada, Saida, Transporte };   // TxtCnpjRemet, txtSCNPJDest, TxtCNPJTransp
QString nomeCaixa(CaixaCNPJ caixa);
// On getting the focus the box shows its digits alone.
QString textoAoEntrarCNPJ(const QString &texto);
// On leaving: blank → "" without a check; a text that fails VerificaTxtCNPJ → its warning and the
// focus back (text unchanged); otherwise the display form: the incoming box masks its digits,
// the outgoing and transport boxes mask the text as typed, so a typed hyphen keeps it unmasked.
Resultado sairCNPJ(CaixaCNPJ caixa, const QString &texto);

// The document models accepted per sheet (ModelosDocumento).
enum class FolhaModelo { Entrada, Saida, Talao, Transporte };   // TxtModelo, txtSModelo, Txt3Modelo, Txt5Modelo
QString nomeCaixa(FolhaModelo folha);
// The stored list, codes separated by commas ("01,1A,03,04,22,21,06,55" for incoming invoices).
QString ModelosDocumento(FolhaModelo folha);
QString avisoModelo(FolhaModelo folha);
// The last two characters of "00" followed by the text (1 → 01, 102 → 02).
QString padronizarModelo(const QString &texto);
// The padded code is in the sheet's list, letters compared without regard to case.
bool modeloValido(FolhaModelo folha, const QString &texto);
// On leaving: an empty box is left alone; otherwise the box gets the padded code and, when it is
// not in the list, the sheet's warning and the focus back.
Resultado sairModelo(FolhaModelo folha, const QString &texto);
// The entries of the ECF sheet's model list (cmbModeloDoc).
const QStringList &modelosECF();

}  // namespace pelk::documentos
