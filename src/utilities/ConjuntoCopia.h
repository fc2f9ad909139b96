#pragma once
// The database backup set: the zipped database cut into numbered piece files plus a descriptor
// that says how to put them together again, and the file services the backup and restore
// wizards build on. Everything here is widget-free; failures are told through pelk::MsgBox.
#include <QString>
#include <QtGlobal>

#include "GuardaCompactacao.h"
#include "Progresso.h"

namespace pelk::utilitarios {

// Bytes of archive per piece, and the frame every piece file adds around them.
constexpr qint32 TamanhoPedaco = 1438865;
constexpr qint32 MolduraPedaco = 14;

// Names of the backup set (all in one folder).
inline const QString NomeArquivoZip = QStringLiteral("PELKBD.zip");
inline const QString NomeDescritor = QStringLiteral("PELKBD.tpl");
// Entry of a set made by the previous version of the program (a database SQLite cannot open).
inline const QString NomeEntradaAntiga = QStringLiteral("PELKBD.mdb");
// Work files in the data folder: the consistent copy a backup zips, and the database a restore
// extracts before it is judged.
inline const QString NomeCopiaTrabalho = QStringLiteral("PELKBD.copia.tmp");
inline const QString NomeRestauradoTrabalho = QStringLiteral("PELKBD.restaurado.tmp");

// The descriptor record, as it lies in PELKBD.tpl (little-endian, no padding).
struct DescritorDivisao {
    qint32 TamanhoArquivo = 0;
    QString ArquivoOrigem;
    QString Destino;
    qint16 QtdPedacos = 0;
    qint32 PrimeiroPedaco = 0;
    QString DataDivisao;   // "DD/MM/YYYY", 10 bytes in the file
    QString HoraDivisao;   // "HH:MM:SS", 8 bytes in the file

    QByteArray gravar() const;
    // False when the bytes are too short to hold the record or its values make no set.
    static bool ler(const QByteArray &bytes, DescritorDivisao &d);
};

// The frame of one piece file (PedacoArquivo): the 10-byte array header before the n bytes of
// archive and the 4-byte Tamanho after them.
namespace PedacoArquivo {
QByteArray cabecalho(qint32 n);
QByteArray rodape(qint32 n);
}

namespace mod_Util {

// The compaction's mark and guard (one flag for the whole program).
using utilitarios::blnCompactando;
using utilitarios::fg_CompactandoBanco;

// The utilities' error box: "<numero> - <texto>", critical icon, title "Mensagem".
void fg_MsgBoxPadrao(qint32 numero, const QString &texto);

// The text with the first occurrence (case-sensitive) of `procurar` replaced.
QString fg_SubstString(const QString &texto, const QString &procurar, const QString &substituto);

// Name of piece `numero` of the set whose archive is `caminhoZip` ("…\PELKBD.000").
QString nomePedaco(const QString &caminhoZip, qint32 numero);

// Splits the archive into pieces of `tamanho` bytes beside it and writes the descriptor, streaming;
// every piece and the descriptor are made readable by their owner only (they hold the whole
// database). `qtd` gets the piece count. False (after a box) when anything could not be written;
// false without a box when `progresso` stopped it, the pieces written removed.
bool fg_SplitFile(const QString &caminho, qint32 primeiro, qint16 &qtd, const QString &destino,
                  qint32 tamanho, const Progresso &progresso = {});

// Rebuilds the archive described by `descritor` into `destino`. The pieces are taken from the
// descriptor's own folder, never from the path stored in it; every piece's frame is checked against
// its file before its bytes are read. False (after a box naming the fault) on any failure; a
// partial output is removed.
bool fg_JuntarArquivo(const QString &descritor, const QString &destino);

}  // namespace mod_Util

// Reads the set described by `descritor` (pieces beside it) and compares it byte for byte with
// `arquivo`. False, with the reason in `erro`, when they differ or a file is unreadable, or when
// `progresso` stopped the reading (`erro` empty then).
bool conferirConjunto(const QString &descritor, const QString &arquivo, QString &erro,
                      const Progresso &progresso = {});

// A consistent copy of the SQLite database `origem` into `destino` (the engine's online backup, a
// few pages at a time). False and no `destino` left on failure or when `progresso` stopped it.
bool copiarBanco(const QString &origem, const QString &destino, QString &erro, const Progresso &progresso = {});

// Zips `arquivo` into `zip` as its single entry `nomeEntrada`, streaming. False and no `zip` left on
// failure or when `progresso` stopped it.
bool compactarArquivo(const QString &arquivo, const QString &zip, const QString &nomeEntrada, QString &erro,
                      const Progresso &progresso = {});

// How the extraction of the database entry went.
enum class Extracao { Ok, SemEntrada, Danificado, FalhaEscrita };
// Writes the entry `nomeEntrada` of `zip` (and nothing else) to the file `destino`, checking its CRC.
Extracao extrairEntrada(const QString &zip, const QString &nomeEntrada, const QString &destino, QString &erro);

// Whether `caminho` is a database of the program that opens and passes SQLite's quick check;
// `motivo` says why not. `versaoAnterior`: the file is the entry of a set made by the previous
// version of the program, which this one cannot open.
bool bancoUtilizavel(const QString &caminho, QString &motivo, bool versaoAnterior = false);

// Removes from `pasta` (the data folder) what a backup or a restore that did not finish left
// there: the work copy of the database and its journal, the archive and libzip's temporary
// archives, the work descriptor and pieces, the extracted database. The database, its journal,
// its kept copy and the settings are not touched.
void removerSobrasCopia(const QString &pasta);

// The whole backup: what an earlier backup left in `pasta` is removed, then a consistent copy of
// `banco` is zipped into `pasta`/PELKBD.zip, split beside it and read back. `destino` is stored in
// the descriptor. False after a box on any failure. Stopped by `progresso`: false without a box, and
// nothing of the run is left in `pasta` (the database is only read).
bool gerarConjunto(const QString &banco, const QString &pasta, const QString &destino, qint16 &qtd,
                   const Progresso &progresso = {});

// Copies the descriptor and the `qtd` pieces from `pastaTrabalho` to `pastaDestino` (replacing
// what is there, owner-only) and reads the copy back against `pastaTrabalho`/PELKBD.zip. False
// after a box. Stopped by `progresso`: false without a box, the files it wrote in `pastaDestino`
// removed.
bool copiarConjunto(const QString &pastaTrabalho, const QString &pastaDestino, qint16 qtd,
                    const Progresso &progresso = {});

// The restore from the backup set in `pastaOrigem`: joins the pieces into the archive beside
// `banco`, extracts the database to a new file, and only when that file opens and passes the
// quick check (and the user confirms replacing an existing database) keeps the current database as
// "Cópia de " + its name and puts the restored one in its place. On any failure the current
// database is untouched. False after a box.
bool restaurarConjunto(const QString &pastaOrigem, const QString &banco);

}  // namespace pelk::utilitarios
