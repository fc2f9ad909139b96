#pragma once
// The walk every import makes over its file: inside one transaction on the shared connection,
// line by line (line ends dropped), the progress and its cancel after each line. A refused line,
// a cancel, a read error, a failed check after the last line or any other failure rolls the
// whole run back (and says so when the roll-back itself fails); success only after the commit.
#include "ImportacaoDeclaracao.h"
#include "LeituraCampos.h"

#include <QByteArray>
#include <functional>
#include <optional>

class QFile;

namespace pelk::importacao {

struct EtapasImportacao {
    // Reads one line; a refusal is thrown as leitura::Recusa.
    std::function<void(const QByteArray &linha)> linha;
    // The result of a refused line (the walk rolls back).
    std::function<Resultado(const leitura::Recusa &recusa)> recusada;
    // The checks after the last line: a result fails the import; may throw leitura::Recusa too.
    std::function<std::optional<Resultado>()> aoFim;
};

// What an import says when its file cannot be read or is empty: its own texts, icons and titles.
struct TextosArquivo {
    Resultado ilegivel;   // the file is missing or cannot be opened
    Resultado vazio;      // the file has no byte
};
// The texts most imports share: the general failure, and "Arquivo esta vázio".
TextosArquivo textosArquivo();

// The one opening step of every import, in one order: a file that is missing, then one of 0
// bytes, then one that does not open. A missing file is not created. A result ends the import
// with nothing written; none leaves `arquivo` open for the walk.
std::optional<Resultado> abrirArquivo(QFile &arquivo, const TextosArquivo &textos);

// `linha` counts the lines read (every line, from 1); the readers and the results use it.
Resultado percorrerArquivo(QFile &arquivo, const Progresso &progresso, int &linha, const EtapasImportacao &etapas);

}  // namespace pelk::importacao
