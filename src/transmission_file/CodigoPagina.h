#pragma once
// The code page of the declaration file: one byte per character, Windows-1252. The table is our
// own so that what is written never depends on the codecs a Qt build happens to carry, and so that
// a character the page cannot hold is refused by name instead of turning into "?" (the receiving
// side would take the "?" for the taxpayer's data).
#include <QByteArray>
#include <QString>
#include <optional>

namespace pelk::transmissao {

// The byte of one character, or nullopt when the code page has none for it (the five unassigned
// slots 0x81, 0x8D, 0x8F, 0x90 and 0x9D included: U+0081 … are not characters of the page).
std::optional<uchar> byteDoCaractere(char32_t caractere);

struct Codificacao {
    QByteArray bytes;          // the whole text, when every character has a byte
    // The first character refused, and its position in the text counted in characters from 1;
    // posicao 0 when nothing was refused.
    int posicao = 0;
    char32_t caractere = 0;

    bool ok() const { return posicao == 0; }
    // "U+2192" — how a refusal names the character, readable whatever the font.
    QString nomeCaractere() const;
};

Codificacao paraCodigoPagina(const QString &texto);

// Bytes back to text, for the import that reads these files. An unassigned byte becomes U+FFFD: it
// cannot have been written by this program.
QString deCodigoPagina(const QByteArray &bytes);

}  // namespace pelk::transmissao
