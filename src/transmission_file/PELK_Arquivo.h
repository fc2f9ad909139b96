#pragma once
// Writes one declaration as a declaration file: the backup copy the declaration list keeps, and
// the transmission text handed to the media library. Both entry points tell the user about a
// failure in a box and answer false; neither throws.
#include "ChaveDeclaracao.h"

#include <QString>

namespace pelk::transmissao {

class EntregaArquivo;

class PELK_Arquivo {
public:
    // The backup copy's name: "D", the last seven digits of the IE, the type digit, the period
    // YYYYMM and ".pelk" (D12345671201508.pelk).
    static QString nomeCopia(const ChaveDeclaracao &chave);
    // The transmission text's name in the chosen folder.
    static QString nomeTexto();

    // Writes the backup copy of the declaration in pasta, replacing an older copy of the same
    // name only once the new one is complete. The regime is that of the declaration written.
    bool Gerar_Backup(const QString &pasta, const ChaveDeclaracao &chave, Regime regime);

    // Writes the transmission text in pasta with the receipt number in its header, hands it over
    // and removes it whatever the hand-over answered. True only when the text was written and
    // the hand-over succeeded; a failed hand-over has spoken to the user itself.
    bool Gerar_txt(const QString &pasta, const ChaveDeclaracao &chave, Regime regime, const QString &recibo,
                   EntregaArquivo &entrega);
};

}  // namespace pelk::transmissao
