/*
 * Converts between Qt text and the one-byte-per-character Windows-1252 page using the table below
 * and no Qt codec. Code points under 0x80 and from 0xA0 to 0xFF are their own byte; only the
 * 0x80–0x9F band goes through FaixaWindows, in both directions. paraCodigoPagina joins surrogate
 * pairs and stops at the first character without a byte, recording where it was; deCodigoPagina
 * turns each byte back into one UTF-16 unit.
 */
#include "CodigoPagina.h"

namespace pelk::transmissao {

namespace {

// 0x80 … 0x9F; 0 marks the five unassigned slots. Below and above this band the page is Latin-1.
constexpr char16_t FaixaWindows[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,   // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,        // 88-8F
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,   // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,   // 98-9F
};

constexpr char16_t Substituto = 0xFFFD;

}  // namespace

std::optional<uchar> byteDoCaractere(char32_t c)
{
    // Code points 0x80–0x9F themselves fall through to the search below, where no entry equals
    // them, so they are refused.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return uchar(c);
    for (int i = 0; i < 32; ++i) {
        // A linear search over the 32 slots; the index is the byte offset, so a match at i = 3
        // answers 0x83.
        if (FaixaWindows[i] != 0 && FaixaWindows[i] == c)
            return uchar(0x80 + i);
    }
    return std::nullopt;
}

QString Codificacao::nomeCaractere() const
{
    // Upper-case hex padded to at least four digits: 0xE9 gives "U+00E9", and a code point above
    // 0xFFFF keeps all its digits.
    return QStringLiteral("U+") + QString::number(uint(caractere), 16).toUpper().rightJustified(4, QLatin1Char('0'));
}

Codificacao paraCodigoPagina(const QString &texto)
{
    Codificacao r;
    r.bytes.reserve(texto.size());
    int posicao = 0;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        // posicao counts characters, not UTF-16 units: a surrogate pair moves it once because i is
        // advanced inside the loop, so in "a", pair, "b" the "b" is at position 3.
        ++posicao;
        // A lone surrogate stays a value in 0xD800–0xDFFF, which byteDoCaractere refuses.
        char32_t c = texto.at(i).unicode();
        // A pair of surrogates is one character; a lone one is no character at all.
        if (QChar::isHighSurrogate(c) && i + 1 < texto.size() && texto.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(texto.at(i), texto.at(i + 1));
            ++i;
        }
        const std::optional<uchar> b = byteDoCaractere(c);
        if (!b) {
            // The bytes gathered so far are dropped, so a refusal has empty bytes and a posicao of
            // at least 1, which is what ok() tests.
            r.bytes.clear();
            r.posicao = posicao;
            r.caractere = c;
            return r;
        }
        r.bytes.append(char(*b));
    }
    return r;
}

QString deCodigoPagina(const QByteArray &bytes)
{
    QString r;
    r.reserve(bytes.size());
    for (const char ch : bytes) {
        const uchar b = uchar(ch);
        // Other bytes become the unit of the same value, the Latin-1 part of the page.
        if (b >= 0x80 && b <= 0x9F) {
            const char16_t u = FaixaWindows[b - 0x80];
            r.append(QChar(u != 0 ? u : Substituto));
        } else {
            r.append(QChar(char16_t(b)));
        }
    }
    return r;
}

}  // namespace pelk::transmissao
