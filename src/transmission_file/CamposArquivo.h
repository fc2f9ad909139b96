#pragma once
// The fields and lines of the declaration file. Every field has a fixed position and width; a
// writer answers the field's bytes exactly to its width, or a failure naming the field when the
// value is missing where the record says it must stop, or when it does not fit. A value is never
// cut or written otherwise than it is (the one exception is the text kind, whose stored texts are
// cut to their width as the receiving side expects).
#include "Resultado.h"

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <optional>

namespace pelk::transmissao {

// Check value of one line (its bytes without the check value): each byte weighted by 2 raised to
// (its position modulo 8), positions from 1, summed, modulo 10000, four digits.
QString Calculo_crc(const QByteArray &registro);

// What a field holds when its column is null. Text, digits and date take Branco or Para; amounts
// take Zeros or Para; the left-justified amount always stops.
enum class SeFaltar { Branco, Zeros, Para };

using Campo = Resultado<QByteArray>;

namespace campo {

// The characters given, as they stand (a record type, the layout version).
Campo literal(const QString &texto);
// The stored text, left-justified, blank-filled to the width, a longer text cut to the width.
Campo texto(const QString &nome, const QVariant &valor, int largura, SeFaltar seFaltar);
// A whole number, right-aligned with leading zeros. A stored text of digits is the number it
// spells (leading zeros do not count); a stored text with other characters (a serial with
// letters) is written as text, left-justified and blank-filled; an empty text gives blanks. More
// digits than the width, a negative or fractional number, or a serial longer than the width is
// refused.
Campo digitos(const QString &nome, const QVariant &valor, int largura, SeFaltar seFaltar);
// An amount in cents (rounded half away from zero, as Moeda rounds), right-aligned with leading
// zeros, no sign. A negative amount or more cents digits than the width is refused.
Campo valor(const QString &nome, const QVariant &valor, int largura, SeFaltar seFaltar);
// An amount in cents with at least 11 digits, a minus sign in front when negative, left-justified
// and blank-filled to the width. A missing value always stops.
Campo valorEsquerda(const QString &nome, const QVariant &valor, int largura = 15);
// A calendar date as YYYYMMDD (a date, a date-time or a text the database gives for one).
Campo data(const QString &nome, const QVariant &valor, SeFaltar seFaltar);
// A one-character code as stored; when null, `seFaltar` is written, or the field stops when that
// is empty.
Campo codigo(const QString &nome, const QVariant &valor, const QString &seFaltar = {});

}  // namespace campo

// One line: the fields in order, joined without separators; fechar() appends the check value and
// CR LF. The first failing field is kept and is what fechar() answers.
class Linha {
public:
    Linha() = default;
    // With room for a line of that length taken once.
    explicit Linha(int comprimento);

    Linha &operator<<(const Campo &campo);
    // The fields of campo::, written straight at the end of the line: a file's writers make one
    // line per row without a buffer per field. After a failure nothing more is written.
    Linha &literal(const QString &texto);
    Linha &texto(const QString &nome, const QVariant &valor, int largura, SeFaltar seFaltar);
    Linha &digitos(const QString &nome, const QVariant &valor, int largura, SeFaltar seFaltar);
    Linha &valor(const QString &nome, const QVariant &valor, int largura, SeFaltar seFaltar);
    Linha &valorEsquerda(const QString &nome, const QVariant &valor, int largura = 15);
    Linha &data(const QString &nome, const QVariant &valor, SeFaltar seFaltar);
    Linha &codigo(const QString &nome, const QVariant &valor, const QString &seFaltar = {});

    // The line with its check value and CR LF. With a length (the record's, check value included,
    // CR LF not) a line of another length is refused: a field of the wrong width is a fault of
    // ours, and the receiving side would read every later field out of place.
    Campo fechar(int comprimento = -1) const;

private:
    QByteArray m_bytes;
    std::optional<Falha> m_falha;
};

}  // namespace pelk::transmissao
