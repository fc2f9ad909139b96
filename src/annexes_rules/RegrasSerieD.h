#pragma once
// The rules of the series-D invoice entry, free of widgets: which keys the entry boxes take, how
// their texts read as numbers and amounts, the invoice number against its range, the buyer's
// CPF/CNPJ, and the running totals against the range's own totals.
#include "Moeda.h"

#include <QString>
#include <optional>

namespace pelk::anexos {

// The entry boxes of one invoice, in the order the invoice list shows them.
enum CaixaTalao : int {
    CaixaNumero = 0,
    CaixaContabil = 1,
    CaixaBase = 2,
    CaixaICMS = 3,
    CaixaCPF = 4,
    CaixaIsentas = 5,
    CaixaOutras = 6,
    QuantidadeCaixasTalao = 7,
};

// The money-key filter: the key itself for a digit, ".", "," or Backspace (8); 0 for any other.
qint16 CampoValor(qint16 KeyAscii);
// Whether the box takes the typed character: digits only in the number and CPF boxes, the money
// keys in the amount boxes.
bool teclaAceitaTalao(int caixa, QChar c);
// How many characters the user may type into the box (0: no limit).
int limiteCaixaTalao(int caixa);
// Whether leaving the box rewrites it in the "Standard" format.
bool formataAoSairTalao(int caixa);

// The number a text begins with, as a whole number (leading zeros and blanks ignored; 0 when
// the text does not begin with digits).
double numeroInicial(const QString &texto);
// Whether the text is a number as a whole ("0101", " 25 "); an empty text is not.
bool textoNumerico(const QString &texto);
// "Quant. Notas" of a range: last − first + 1 when both texts are numbers, else "0".
QString quantidadeNotasFaixa(const QString &inicio, const QString &fim);
// Whether the invoice number lies inside the range, both ends included; each text is read by
// its leading digits, an empty one as 0.
bool numeroDentroDaFaixa(const QString &numero, const QString &inicio, const QString &fim);

// The buyer's document box: empty and all-zero texts are no document (stored as 0); anything
// else must be a CPF of 11 or a CNPJ of 14 digits with valid check digits.
bool documentoCompradorAceito(const QString &texto);

// An amount as the user typed it: "1.234,5", "1234,50", "1234"; the points between the digits
// before the comma are group marks wherever they stand. Empty reads as 0. nullopt for a text
// that is no amount or lies beyond the largest amount the program keeps.
std::optional<Moeda> lerValorTalao(const QString &texto);
// The text a box shows after leaving it in the "Standard" format: "1.234,50" for "1.234,5";
// empty and unreadable texts stay as they are.
QString textoPadraoTalao(const QString &texto);

// The three amounts that the range totals bound.
struct TotaisTalao {
    Moeda contabil;
    Moeda base;
    Moeda icms;
};
// Which range total a save would pass, the first in the order the user is told.
enum class ExcessoTalao { Nenhum, Contabil, Base, ICMS };
// The range's totals against the stored invoices' totals with this invoice's stored amounts
// replaced by the new ones (a new invoice has none stored); equality passes.
ExcessoTalao excessoTotaisTalao(const TotaisTalao &faixa, const TotaisTalao &registrados,
                                const TotaisTalao &armazenada, const TotaisTalao &nova);

}  // namespace pelk::anexos
