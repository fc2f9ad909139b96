#pragma once
// The CFOP boxes and UF boxes of the incoming-invoice, outgoing-invoice and transport sheets:
// the rule that ties the UF to the CFOP's first digit, the key filters, the D.DDD form, the
// look-ups in PELK_CFOP and the rules run when the user leaves those boxes.
#include "ResultadoRegra.h"

#include <QStringList>
#include <optional>

namespace pelk { enum class Regime : int; }

namespace pelk::documentos {

inline const QString UFEstado = QStringLiteral("QX");    // the home state
inline const QString UFExterior = QStringLiteral("EX");  // any foreign party

// What the first digit of a CFOP requires of the document's UF.
enum class RegraUFporCFOP {
    Nenhuma,        // 0, 4, 8, 9 or no digit
    Estado,         // 1, 5: QX
    Interestadual,  // 2, 6: neither QX nor EX
    Exterior,       // 3, 7: EX
};
// By the first of the text's characters that is a digit ("-5102" decides by 5).
RegraUFporCFOP regraUFporCFOP(const QString &cfop);

// The UF code of a UF box: the first two characters of its text ("" when nothing is chosen).
QString codigoUF(const QString &textoCaixaUF);
// Position of the first entry of a UF list whose text begins with the code; -1 when none does.
int indiceUF(const QStringList &entradas, const QString &codigo);

// The save-time check of the UF against the CFOP (validators of sheets 0, 1 and 4). Refusals
// carry their message with the critical icon and no focus: the validator chooses the focus.
Resultado Validar_CFOP(const QString &cfop, const QString &textoCaixaUF);

// Key filters. The incoming box takes digits and Backspace; the outgoing and transport boxes also
// the hyphen. With four digits in the box only Backspace (and the hyphen where allowed) pass.
qint16 filtroCFOPEntrada(qint16 tecla, const QString &textoAtual);
qint16 filtroCFOPSaida(qint16 tecla, const QString &textoAtual);   // also TxtCFOPNF

// The code's number: its digits read as one number, 0 when there is none.
qint64 numeroCFOP(const QString &cfop);
// The form D.DDD of the digits (1102 → "1.102"); fewer digits leave blanks at the left
// ("102" → " .102"), more stay at the left of the point; no digit gives "".
QString formatoCFOP(const QString &cfop);

// Look-ups in PELK_CFOP (number bound, description trimmed, "" when the code is not found).
QString descricaoCFOPEntrada(qint64 numero);                           // 1000..4999, NIVEL "3", ITEM not 3
// 5000..7999 (..6999 under the microempresa regime), ITEM not 3.
QString descricaoCFOPSaida(qint64 numero, std::optional<Regime> regime);
QString descricaoCFOPTransporte(qint64 numero);                       // ITEM 3
QString descricaoCFOP(qint64 numero);                                 // any row (loading a document)

// What leaving a CFOP or UF box decided, beyond the common result (whose `texto` is the new
// text of the CFOP box).
struct ResultadoCFOP : Resultado {
    // New text of the description box; nullopt: unchanged.
    std::optional<QString> descricao;
    // UF to choose in the sheet's UF box, by code ("QX", "EX"); "" leaves the box without a
    // choice; nullopt leaves it as it is. Apply it after writing the CFOP box: on the invoice
    // sheets every change of the CFOP box clears the UF choice.
    std::optional<QString> uf;
};

// Leaving TxtCFOPEntrada: look-up, rewrite D.DDD, UF preset (1 → QX, 3 → EX, else none).
// A code the table does not hold: "CFOP Inválido para operações de Entrada", box emptied,
// focus back to it.
ResultadoCFOP sairCFOPEntrada(const QString &cfop);
// Leaving TxtCFOPSaida: look-up under the regime, rewrite D.DDD, UF choice cleared. A code the
// table does not hold: "CFOP Inválido para operações de Saídas", focus back, code kept.
ResultadoCFOP sairCFOPSaida(const QString &cfop, std::optional<Regime> regime);
// Validation of TxtCFOPNF: description emptied, look-up, rewrite D.DDD and UF set from the first
// digit (1/5 QX, 3/7 EX, else none) also when the code is refused; a code the table does not
// hold refuses the move (ok false, focus stays) with "CFOP Inválido para Operações de Transporte".
// An empty box: only the description is emptied.
ResultadoCFOP validarCFOPTransporte(const QString &cfop);

enum class FolhaNota { Entrada, Saida };
// Leaving cmbUFRem (Entrada, with TxtCFOPEntrada) or CmbSUFDest (Saida, with TxtCFOPSaida): the
// first character of the CFOP box decides; for 2/6 only QX is refused here (EX is refused at save
// time by Validar_CFOP). Other characters and an empty CFOP box: "O Codigo Fiscal de Operação
// deverá ser informada", no UF, focus to the CFOP box.
ResultadoCFOP sairUFNota(FolhaNota folha, const QString &cfop, const QString &textoCaixaUF);
// Leaving CmbUFTransp; an empty CFOP box gives its two messages and the focus to TxtCFOPNF.
ResultadoCFOP sairUFTransporte(const QString &cfop, const QString &textoCaixaUF);

// The operation that a change of TxtCFOPNF selects: 1 "Entrada" (Opt5CIF) for a first digit 0-3,
// 2 "Saída" (Opt5FOB) for 4-9; nullopt (options left as they are) while the text has three
// characters or fewer, or holds no digit.
std::optional<int> operacaoPorCFOP(const QString &cfop);

}  // namespace pelk::documentos
