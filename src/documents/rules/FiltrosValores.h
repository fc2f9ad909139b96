#pragma once
// Key filters of the amount and number boxes of the six document sheets, and the readings and
// formats of the texts those boxes hold.
//
// A filter takes the typed character code (Backspace is 8) and answers the code the box
// inserts, or 0 to drop the key, as a key-press handler does.
#include "Moeda.h"

#include <QList>
#include <QString>
#include <optional>

namespace pelk::documentos {

constexpr qint16 TeclaBackspace = 8;
constexpr qint16 TeclaEnter = 13;
constexpr qint16 TeclaHifen = 45;

// Amount boxes: a digit, "," , "." or Backspace passes; every other code (sign, blank, letters,
// Enter and the other control codes) gives 0. It looks at nothing but the code.
qint16 filtroValor(qint16 tecla);
// Invoice numbers, counters and range numbers: a digit or Backspace passes.
qint16 filtroDigitos(qint16 tecla);

enum class Filtro { Valor, Digitos };
qint16 filtrarTecla(Filtro filtro, qint16 tecla);
// What of a pasted text the filter would have let through, in order.
QString filtrarTexto(Filtro filtro, const QString &texto);

// One amount or number box of the document sheets with its filter and the most characters the
// user may type into it (0: no limit).
struct CaixaNumerica {
    QString nome;        // objectName
    int folha;           // 0..5
    Filtro filtro;
    int maximo;
    bool somenteLeitura;
};
const QList<CaixaNumerica> &caixasNumericas();
// nullptr when the name is not one of them.
const CaixaNumerica *caixaNumerica(const QString &nome);

// Regional reading: "," separates the decimals, every "." before it separates digit groups and
// does not count (1.234,56 and 1.2.34,56 are 1234,56). Two commas, a point after the comma or
// any other character make it fail; an empty text is not a number either.
std::optional<Moeda> lerRegional(const QString &texto);
// The same for a box: empty (or blanks) reads 0.
std::optional<Moeda> lerCaixaValor(const QString &texto);
// Leading-number reading: the number a text begins with, point as decimal separator, blanks
// skipped, optional sign; 0 when it begins with no number (0,50 reads 0; 1.234,56 reads 1.234).
double lerNumeroInicial(const QString &texto);

// Format "0000000" of counters and range numbers: a whole number with leading zeros up to seven
// digits (a longer number keeps all its digits, decimals are rounded); an empty text stays empty
// and a text that is not a number is returned unchanged.
QString formatoSeteDigitos(const QString &texto);

// True when the text is one or more decimal digits and nothing else.
bool somenteDigitos(const QString &texto);

}  // namespace pelk::documentos
