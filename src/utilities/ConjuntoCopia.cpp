/*
 * Builds, copies, checks and restores the backup set of the database. gerarConjunto copies the
 * live database with SQLite's backup API into a work copy, deflates it with libzip into one
 * archive, splits that archive into numbered pieces with a descriptor beside them, and then reads
 * the pieces back against the archive. copiarConjunto moves the descriptor and pieces to another
 * folder and checks them there. restaurarConjunto joins the pieces, extracts the database, judges
 * it with examinarArquivoBanco and renames it over the database. Each long step takes a Progresso
 * whose false answer stops the work and deletes what that step wrote, and failures reach the user
 * through fg_MsgBoxPadrao or MsgBox.
 */
#include "ConjuntoCopia.h"

#include "ExameBanco.h"

#include "Config.h"
#include "Erro.h"
#include "Mensagens.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTime>
#include <QtEndian>

#include <sqlite3.h>
#include <zip.h>

#include <cstdio>

namespace pelk::utilitarios {

namespace {

// Error numbers of the boxes, as the system numbers file errors.
constexpr qint32 ErroArquivoInexistente = 53;
constexpr qint32 ErroFimArquivo = 62;
constexpr qint32 ErroAcessoArquivo = 75;
constexpr qint32 ErroConteudo = 13;

// Size of each read in transferir and of the extraction buffer, so memory per step stays at 64 KiB
// whatever the size of the file.
constexpr qint64 Bloco = 64 * 1024;

// Used both when the file is opened and in the later setPermissions, so a new file and an old one
// that could not be removed end up with the same owner-only rights.
const QFileDevice::Permissions SoDono = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// A piece or descriptor holds the whole database: it is made anew, readable by its owner only
// from its first byte, whatever the umask or the rights of an older file of the same name.
bool criarSoDono(QFile &f)
{
    // QFile::open applies the given permissions only when it creates the file, so an older file is
    // removed first. A failed removal is ignored here and is handled by setPermissions below.
    QFile::remove(f.fileName());
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate, SoDono))
        return false;
    // For a file that could not be removed. A medium without rights (a FAT pen drive) refuses
    // them, and the copy is no less good there.
    f.setPermissions(SoDono);
    return true;
}

// Encodes the descriptor's free-text fields as windows-1252, falling back to Latin-1 when this Qt
// build has no such codec. decodificar is its inverse in DescritorDivisao::ler.
QByteArray codificar(const QString &texto)
{
    QStringEncoder enc("windows-1252");
    if (!enc.isValid())
        return texto.toLatin1();
    return enc.encode(texto);
}

QString decodificar(const QByteArray &bytes)
{
    QStringDecoder dec("windows-1252");
    if (!dec.isValid())
        return QString::fromLatin1(bytes);
    return dec.decode(bytes);
}

// Little-endian whatever the host, so a set written on one machine reads the same on any other.
// poeI32 below writes the same way.
void poeI16(QByteArray &b, qint16 v)
{
    char c[2];
    qToLittleEndian<qint16>(v, c);
    b.append(c, 2);
}

void poeI32(QByteArray &b, qint32 v)
{
    char c[4];
    qToLittleEndian<qint32>(v, c);
    b.append(c, 4);
}

// Exactly `largura` bytes: cut on the encoded bytes, then padded with spaces. For example "abc" at
// width 5 gives "abc" plus two spaces. Because left() never leaves more than `largura` bytes, the
// padding count is never negative.
QByteArray fixo(const QString &texto, int largura)
{
    QByteArray b = codificar(texto).left(largura);
    return b.append(QByteArray(largura - b.size(), ' '));
}

// Copies `n` bytes from one open file to another in blocks, or compares them when `saida` is null
// and `comparar` is given. False on a short read or write, or on a difference.
bool transferir(QFile &entrada, QFile *saida, QFile *comparar, qint64 n)
{
    // Reads at most one Bloco per turn, so n = 150 KiB takes reads of 64, 64 and 22 KiB. An empty
    // read means an early end or a read error. In compare mode a short read from `comparar`
    // returns fewer bytes, which never equals buf, so it fails as a difference.
    QByteArray buf;
    while (n > 0) {
        buf = entrada.read(qMin(n, Bloco));
        if (buf.isEmpty())
            return false;
        if (saida && saida->write(buf) != buf.size())
            return false;
        if (comparar && comparar->read(buf.size()) != buf)
            return false;
        n -= buf.size();
    }
    return true;
}

// Opens one piece and checks its frame against the file's length before any byte of archive is
// read: on success the file stands at the first byte of Dados and `n` is its length.
bool abrirPedaco(QFile &f, qint32 &n, qint32 &erroNumero, QString &erro)
{
    // Frame of a piece: a 10-byte header made of an int16 that must be 1, an int32 n and an int32
    // that must be 1, then n data bytes, then an int32 that repeats n. All values are
    // little-endian, as PedacoArquivo writes them.
    const QString nome = QFileInfo(f.fileName()).fileName();
    if (!QFileInfo(f.fileName()).isFile()) {
        erroNumero = ErroArquivoInexistente;
        erro = QStringLiteral("A parte %1 da cópia de segurança não foi encontrada na pasta escolhida.").arg(nome);
        return false;
    }
    if (!f.open(QIODevice::ReadOnly)) {
        erroNumero = ErroAcessoArquivo;
        erro = QStringLiteral("Não foi possível ler a parte %1 da cópia de segurança.").arg(nome);
        return false;
    }
    const qint64 tamanho = f.size();
    const QByteArray cab = f.read(10);
    // Requiring at least MolduraPedaco + 1 bytes rules out a piece with no data before the header
    // is even decoded.
    bool ok = cab.size() == 10 && tamanho >= MolduraPedaco + 1;
    if (ok) {
        const qint16 dimensoes = qFromLittleEndian<qint16>(cab.constData());
        n = qFromLittleEndian<qint32>(cab.constData() + 2);
        const qint32 inferior = qFromLittleEndian<qint32>(cab.constData() + 6);
        // The length must match exactly. A piece that is cut short or carries extra bytes fails
        // here, before any data is copied or compared.
        ok = dimensoes == 1 && inferior == 1 && n > 0 && qint64(n) + MolduraPedaco == tamanho;
    }
    if (ok) {
        // Tamanho, at the end, repeats n.
        ok = f.seek(tamanho - 4);
        const QByteArray rod = ok ? f.read(4) : QByteArray();
        // The final seek(10) puts the file back at the first data byte, which is where
        // percorrerPedacos's callback starts reading.
        ok = ok && rod.size() == 4 && qFromLittleEndian<qint32>(rod.constData()) == n && f.seek(10);
    }
    if (!ok) {
        // Any fault in the frame is reported as an early end of file, whatever its cause.
        erroNumero = ErroFimArquivo;
        erro = QStringLiteral("A parte %1 da cópia de segurança está incompleta ou danificada, ou não pertence a "
                              "esta cópia.")
                   .arg(nome);
    }
    return ok;
}

// The descriptor at `caminho`, with its faults told in `erro`.
bool lerDescritor(const QString &caminho, DescritorDivisao &d, qint32 &erroNumero, QString &erro)
{
    // A missing file is told apart from an unreadable one before open() is tried, so each gets its
    // own error number.
    QFile f(caminho);
    if (!QFileInfo(caminho).isFile()) {
        erroNumero = ErroArquivoInexistente;
        erro = QStringLiteral("O arquivo %1 não foi encontrado na pasta escolhida.").arg(NomeDescritor);
        return false;
    }
    // A descriptor is a few hundred bytes at most; more than that is no descriptor.
    if (!f.open(QIODevice::ReadOnly) || f.size() > 4 * 65536) {
        erroNumero = ErroAcessoArquivo;
        erro = QStringLiteral("Não foi possível ler o arquivo %1.").arg(QDir::toNativeSeparators(caminho));
        return false;
    }
    // Bounds and consistency checks are left to DescritorDivisao::ler, so any short or
    // inconsistent record counts as a content error.
    if (!DescritorDivisao::ler(f.readAll(), d)) {
        erroNumero = ErroConteudo;
        erro = QStringLiteral("O arquivo %1 não é um descritor válido de cópia de segurança.")
                   .arg(QDir::toNativeSeparators(caminho));
        return false;
    }
    return true;
}

// Walks the pieces of a set (beside its descriptor) in order, handing each open piece to `cada`.
template <class F>
bool percorrerPedacos(const QString &descritor, qint32 &erroNumero, QString &erro, F &&cada)
{
    // Pieces are looked up in the descriptor's own folder and numbered PrimeiroPedaco to
    // PrimeiroPedaco + QtdPedacos - 1. Their names come from nomePedaco applied to NomeArquivoZip.
    DescritorDivisao d;
    if (!lerDescritor(descritor, d, erroNumero, erro))
        return false;
    const QString base = QFileInfo(descritor).absoluteDir().filePath(NomeArquivoZip);
    qint64 total = 0;
    for (qint32 k = 0; k < d.QtdPedacos; ++k) {
        QFile p(mod_Util::nomePedaco(base, d.PrimeiroPedaco + k));
        qint32 n = 0;
        if (!abrirPedaco(p, n, erroNumero, erro))
            return false;
        total += n;
        // The running total is checked before `cada` runs, so excess data is never handed on. For
        // example, with TamanhoArquivo 250 and pieces of 100, 100 and 100, the third piece brings
        // the total to 300 and fails without being read.
        if (total > d.TamanhoArquivo || !cada(p, n)) {
            erroNumero = ErroFimArquivo;
            // A message already in `erro` is kept. Only an empty one gets the generic mismatch
            // text.
            if (erro.isEmpty())
                erro = QStringLiteral("A parte %1 da cópia de segurança não confere com o descritor %2.")
                           .arg(QFileInfo(p.fileName()).fileName(), NomeDescritor);
            return false;
        }
    }
    // Pieces that all pass but sum to less than the descriptor's size mean that trailing pieces
    // are absent from the set.
    if (total != d.TamanhoArquivo) {
        erroNumero = ErroFimArquivo;
        erro = QStringLiteral("Faltam partes da cópia de segurança: o descritor %1 não confere com as partes "
                              "encontradas.")
                   .arg(NomeDescritor);
        return false;
    }
    return true;
}

}  // namespace

// ---- the records ---------------------------------------------------------------------------------

QByteArray DescritorDivisao::gravar() const
{
    // Record layout: int32 size, then int16 length and bytes of the origin, then int16 length and
    // bytes of the destination, then int16 piece count, int32 first piece number, 10 bytes of date
    // and 8 of time. ler reads the fields back in this same order.
    QByteArray b;
    poeI32(b, TamanhoArquivo);
    const QByteArray origem = codificar(ArquivoOrigem);
    const QByteArray destino = codificar(Destino);
    poeI16(b, qint16(origem.size()));
    b.append(origem);
    poeI16(b, qint16(destino.size()));
    b.append(destino);
    poeI16(b, QtdPedacos);
    poeI32(b, PrimeiroPedaco);
    b.append(fixo(DataDivisao, 10));
    b.append(fixo(HoraDivisao, 8));
    return b;
}

// `cabe` guards each read against the end of the buffer, in three stages: 6 bytes for the size and
// the first length, then that length plus 2, then the second length plus 24 for the fixed tail.
bool DescritorDivisao::ler(const QByteArray &bytes, DescritorDivisao &d)
{
    const char *p = bytes.constData();
    qint64 pos = 0;
    auto cabe = [&](qint64 n) { return pos + n <= bytes.size(); };
    if (!cabe(6))
        return false;
    d.TamanhoArquivo = qFromLittleEndian<qint32>(p);
    const quint16 m = qFromLittleEndian<quint16>(p + 4);
    pos = 6;
    if (!cabe(m + 2))
        return false;
    d.ArquivoOrigem = decodificar(bytes.mid(pos, m));
    pos += m;
    const quint16 dd = qFromLittleEndian<quint16>(p + pos);
    pos += 2;
    if (!cabe(dd + 2 + 4 + 10 + 8))
        return false;
    d.Destino = decodificar(bytes.mid(pos, dd));
    pos += dd;
    d.QtdPedacos = qFromLittleEndian<qint16>(p + pos);
    d.PrimeiroPedaco = qFromLittleEndian<qint32>(p + pos + 2);
    d.DataDivisao = QString::fromLatin1(bytes.mid(pos + 6, 10));
    d.HoraDivisao = QString::fromLatin1(bytes.mid(pos + 16, 8));
    // The record is accepted only if it is self-consistent. It needs at least one piece, a first
    // number that is not negative, enough pieces of TamanhoPedaco to hold the size, and no more
    // pieces than bytes. Widening to qint64 keeps the product from overflowing.
    return d.TamanhoArquivo > 0 && d.QtdPedacos > 0 && d.PrimeiroPedaco >= 0
           && qint64(d.QtdPedacos) * TamanhoPedaco >= d.TamanhoArquivo && d.QtdPedacos <= d.TamanhoArquivo;
}

// Writes the same 1, n, 1 that abrirPedaco demands, so the two must change together. rodape writes
// the closing copy of n.
QByteArray PedacoArquivo::cabecalho(qint32 n)
{
    QByteArray b;
    poeI16(b, 1);
    poeI32(b, n);
    poeI32(b, 1);
    return b;
}

QByteArray PedacoArquivo::rodape(qint32 n)
{
    QByteArray b;
    poeI32(b, n);
    return b;
}

// ---- mod_Util ------------------------------------------------------------------------------------

namespace mod_Util {

// Shows "numero - texto" in a critical box. ProgramaEncerrado is passed on after the cursor is
// reset, and any other exception is swallowed, so reporting an error never throws anything else.
void fg_MsgBoxPadrao(qint32 numero, const QString &texto)
{
    try {
        MsgBox(QString::number(numero) + QStringLiteral(" - ") + texto, Botoes::Ok, Icone::Critico,
               QStringLiteral("Mensagem"));
    } catch (const ProgramaEncerrado &) {
        cursorPadrao();
        throw;
    } catch (...) {
    }
    cursorPadrao();
}

// Replaces only the first case-sensitive match. An empty or absent pattern returns the text
// unchanged, so "a.zip.zip" becomes "a" + substituto + ".zip".
QString fg_SubstString(const QString &texto, const QString &procurar, const QString &substituto)
{
    const qsizetype i = procurar.isEmpty() ? -1 : texto.indexOf(procurar, 0, Qt::CaseSensitive);
    if (i < 0)
        return texto;
    return texto.left(i) + substituto + texto.mid(i + procurar.size());
}

QString nomePedaco(const QString &caminhoZip, qint32 numero)
{
    // Pads the number to at least three digits: "copia.zip" with 7 gives "copia.007", and with
    // 1234 gives "copia.1234".
    return fg_SubstString(caminhoZip, QStringLiteral(".zip"),
                          QLatin1Char('.') + QString::number(numero).rightJustified(3, QLatin1Char('0')));
}

// Pieces are numbered from `primeiro` and hold `tamanho` bytes each, except the last. On success
// `qtd` holds their count and the descriptor is written. When progresso stops the split, the
// pieces already written are deleted and `qtd` is reset to 0.
bool fg_SplitFile(const QString &caminho, qint32 primeiro, qint16 &qtd, const QString &destino, qint32 tamanho,
                  const Progresso &progresso)
{
    qtd = 0;
    // A split stopped halfway is no set: the pieces it wrote go with it.
    const auto pararAqui = [&](qint64 escritos) {
        for (qint64 k = 0; k < escritos; ++k)
            QFile::remove(nomePedaco(caminho, qint32(primeiro + k)));
        qtd = 0;
        return false;
    };
    try {
        QFile origem(caminho);
        const qint64 l = QFileInfo(caminho).isFile() ? QFileInfo(caminho).size() : 0;
        // The descriptor stores the size as qint32, so a file longer than that cannot be described
        // and is refused along with a missing or empty one.
        if (l <= 0 || tamanho <= 0 || l > std::numeric_limits<qint32>::max())
            PELK_RAISE(ErroArquivoInexistente, QStringLiteral("mod_Util.fg_SplitFile"),
                       QStringLiteral("O arquivo %1 não existe ou está vazio.").arg(QDir::toNativeSeparators(caminho)));
        // Rounds up: with l = 250 and tamanho = 100, n = 349 / 100 = 3 pieces of 100, 100 and 50
        // bytes.
        const qint64 n = (l + tamanho - 1) / tamanho;
        // The descriptor stores the piece count as qint16, so a count above that cannot be
        // recorded.
        if (n > std::numeric_limits<qint16>::max())
            PELK_RAISE(ErroConteudo, QStringLiteral("mod_Util.fg_SplitFile"),
                       QStringLiteral("O arquivo %1 é grande demais para a cópia de segurança.")
                           .arg(QDir::toNativeSeparators(caminho)));
        qtd = qint16(n);
        if (!origem.open(QIODevice::ReadOnly))
            PELK_RAISE(ErroAcessoArquivo, QStringLiteral("mod_Util.fg_SplitFile"), origem.errorString());
        for (qint64 k = 0; k < n; ++k) {
            // The report before piece k lets a stop leave exactly k pieces to delete.
            if (progresso && !progresso(k, n))
                return pararAqui(k);
            const qint32 bytes = qint32(qMin<qint64>(tamanho, l - k * tamanho));
            QFile pedaco(nomePedaco(caminho, qint32(primeiro + k)));
            // Short-circuits in order: create, header, data, footer, flush. A failure at any step
            // raises with the piece's name.
            if (!criarSoDono(pedaco) || pedaco.write(PedacoArquivo::cabecalho(bytes)) != 10
                || !transferir(origem, &pedaco, nullptr, bytes) || pedaco.write(PedacoArquivo::rodape(bytes)) != 4
                || !pedaco.flush())
                PELK_RAISE(ErroAcessoArquivo, QStringLiteral("mod_Util.fg_SplitFile"),
                           QStringLiteral("Não foi possível gravar o arquivo %1.")
                               .arg(QDir::toNativeSeparators(pedaco.fileName())));
        }
        // A last report at n of n lets the caller stop before the descriptor exists.
        if (progresso && !progresso(n, n))
            return pararAqui(n);
        DescritorDivisao d;
        d.TamanhoArquivo = qint32(l);
        d.ArquivoOrigem = QDir::toNativeSeparators(caminho);
        d.Destino = destino;
        d.QtdPedacos = qtd;
        d.PrimeiroPedaco = primeiro;
        d.DataDivisao = hoje().toString(QStringLiteral("dd/MM/yyyy"));
        d.HoraDivisao = QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
        // The descriptor sits beside the pieces, named from the archive path with its first ".zip"
        // turned into ".tpl".
        QFile tpl(fg_SubstString(caminho, QStringLiteral(".zip"), QStringLiteral(".tpl")));
        const QByteArray registro = d.gravar();
        if (!criarSoDono(tpl) || tpl.write(registro) != registro.size() || !tpl.flush())
            PELK_RAISE(ErroAcessoArquivo, QStringLiteral("mod_Util.fg_SplitFile"),
                       QStringLiteral("Não foi possível gravar o arquivo %1.").arg(QDir::toNativeSeparators(tpl.fileName())));
        return true;
    } catch (const ProgramaEncerrado &) {
        throw;
    } PELK_TRAP_SUPORTE("mod_Util", "fg_SplitFile")
    return false;
}

bool fg_JuntarArquivo(const QString &descritor, const QString &destino)
{
    // Rebuilds the archive from the pieces in order. On any failure the output is deleted and the
    // error is shown, so no partial archive is left.
    QFile saida(destino);
    qint32 numero = 0;
    QString erro;
    bool ok = criarSoDono(saida);
    if (!ok) {
        numero = ErroAcessoArquivo;
        erro = QStringLiteral("Não foi possível gravar o arquivo %1.").arg(QDir::toNativeSeparators(destino));
    } else {
        ok = percorrerPedacos(descritor, numero, erro,
                              [&](QFile &p, qint32 n) { return transferir(p, &saida, nullptr, n); });
        // flush runs before `ok` is tested, so the buffers are written even after a failed walk.
        ok = saida.flush() && ok;
        saida.close();
    }
    if (!ok) {
        QFile::remove(destino);
        fg_MsgBoxPadrao(numero, erro);
    }
    return ok;
}

}  // namespace mod_Util

// ---- checks and copies ---------------------------------------------------------------------------

bool conferirConjunto(const QString &descritor, const QString &arquivo, QString &erro, const Progresso &progresso)
{
    // Reads the original archive in step with the pieces' data and compares the bytes. Progress is
    // counted in bytes of the original that have been consumed.
    QFile original(arquivo);
    if (!original.open(QIODevice::ReadOnly)) {
        erro = QStringLiteral("Não foi possível ler o arquivo %1.").arg(QDir::toNativeSeparators(arquivo));
        return false;
    }
    qint32 numero = 0;
    const qint64 total = original.size();
    bool parado = progresso && !progresso(0, total);
    const bool ok = !parado && percorrerPedacos(descritor, numero, erro, [&](QFile &p, qint32 n) {
        if (!transferir(p, nullptr, &original, n))
            return false;
        parado = progresso && !progresso(original.pos(), total);
        return !parado;
    });
    // On a stop, `erro` is cleared so that callers, who check for a stop, show no message.
    if (parado) {
        erro.clear();
        return false;
    }
    // The walk proves that the pieces match the descriptor, but the archive may still be longer.
    // With an archive of 300 bytes and a set of 250, 50 bytes would remain here.
    if (ok && !original.atEnd()) {
        erro = QStringLiteral("O descritor %1 não confere com o arquivo %2.").arg(NomeDescritor, NomeArquivoZip);
        return false;
    }
    return ok;
}

// Copies through SQLite's online backup in steps of PaginasPorPasso pages, reporting the pages
// done out of the total after each step. On failure or a stop, `destino` is deleted and `erro`
// takes the engine's message.
bool copiarBanco(const QString &origem, const QString &destino, QString &erro, const Progresso &progresso)
{
    // Pages per step: a few megabytes between two reports, whatever the size of the database.
    constexpr int PaginasPorPasso = 1024;
    QFile::remove(destino);
    sqlite3 *src = nullptr;
    sqlite3 *dst = nullptr;
    bool ok = sqlite3_open_v2(QFile::encodeName(origem).constData(), &src, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK
              && sqlite3_open_v2(QFile::encodeName(destino).constData(), &dst,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK;
    if (ok) {
        // The backup takes the pages under a read lock of the source: no writer can tear the copy.
        sqlite3_busy_timeout(src, 5000);
        sqlite3_backup *b = sqlite3_backup_init(dst, "main", src, "main");
        bool parado = progresso && !progresso(0, 1);
        // A failed backup_init or a stop at the first report skips the loop, and the call fails.
        int passo = b && !parado ? SQLITE_OK : SQLITE_ERROR;
        while (passo == SQLITE_OK) {
            passo = sqlite3_backup_step(b, PaginasPorPasso);
            if (passo == SQLITE_OK || passo == SQLITE_DONE) {
                // backup_pagecount is read after each step. With 5000 pages the reports run 1024,
                // 2048, and so on, up to 5000 when none remain.
                const int total = sqlite3_backup_pagecount(b);
                parado = progresso && !progresso(total - sqlite3_backup_remaining(b), total);
                if (parado)
                    passo = SQLITE_ERROR;
            }
        }
        ok = passo == SQLITE_DONE;
        // backup_finish runs whenever a backup object exists, even after an error, to release it.
        // Its own result must also be SQLITE_OK.
        ok = (b ? sqlite3_backup_finish(b) == SQLITE_OK : false) && ok;
        if (parado)
            ok = false;
    }
    if (!ok)
        erro = QString::fromUtf8(sqlite3_errmsg(dst ? dst : src));
    // sqlite3_close accepts a null handle as a no-op, so both handles are closed on every path.
    sqlite3_close(src);
    sqlite3_close(dst);
    if (!ok)
        QFile::remove(destino);
    return ok;
}

namespace {

// What libzip's callbacks share while the archive is written: the caller's answer is taken at each
// progress report and handed to libzip at its next question whether to stop.
struct EstadoZip {
    // A reference to the caller's Progresso. It must outlive zip_close, which is where libzip
    // calls back.
    const Progresso &progresso;
    bool parado = false;
};

// Maps libzip's fraction onto Andamento::Escala. Once an answer has said stop, the caller is not
// asked again.
void zipProgresso(zip_t *, double fracao, void *estado)
{
    auto *e = static_cast<EstadoZip *>(estado);
    if (!e->parado)
        e->parado = !e->progresso(qint64(fracao * Andamento::Escala), Andamento::Escala);
}

// A nonzero return makes libzip abandon zip_close, which then fails and is handled as an error.
int zipCancelar(zip_t *, void *estado)
{
    return static_cast<EstadoZip *>(estado)->parado ? 1 : 0;
}

}  // namespace

bool compactarArquivo(const QString &arquivo, const QString &zip, const QString &nomeEntrada, QString &erro,
                      const Progresso &progresso)
{
    // ZIP_TRUNCATE together with this removal means a failed earlier archive never mixes into the
    // new one.
    QFile::remove(zip);
    int codigo = 0;
    zip_t *za = zip_open(QFile::encodeName(zip).constData(), ZIP_CREATE | ZIP_TRUNCATE, &codigo);
    if (!za) {
        zip_error_t e;
        zip_error_init_with_code(&e, codigo);
        erro = QString::fromUtf8(zip_error_strerror(&e));
        zip_error_fini(&e);
        return false;
    }
    // The file is read when the archive is closed, block by block.
    zip_source_t *src = zip_source_file(za, QFile::encodeName(arquivo).constData(), 0, -1);
    bool ok = src && zip_file_add(za, nomeEntrada.toUtf8().constData(), src, ZIP_FL_ENC_UTF_8) >= 0;
    if (!ok) {
        erro = QString::fromUtf8(zip_strerror(za));
        // libzip leaves a source that zip_file_add refused to the caller, so it is freed here.
        // zip_discard then drops the unwritten archive.
        if (src)
            zip_source_free(src);
        zip_discard(za);
        QFile::remove(zip);
        return false;
    }
    EstadoZip estado{progresso};
    if (progresso) {
        // Reports come at most once per 1/Escala of progress. Without a progresso, no callback is
        // registered at all.
        zip_register_progress_callback_with_state(za, 1.0 / Andamento::Escala, zipProgresso, nullptr, &estado);
        zip_register_cancel_callback_with_state(za, zipCancelar, nullptr, &estado);
    }
    // A stop seen by zipCancelar ends up here as a failed close. zip_discard releases the handle
    // that a failed close leaves open.
    if (zip_close(za) != 0) {
        erro = QString::fromUtf8(zip_strerror(za));
        zip_discard(za);
        QFile::remove(zip);
        return false;
    }
    // An answer to stop given at the last report finds the archive already closed.
    if (estado.parado) {
        QFile::remove(zip);
        return false;
    }
    return true;
}

// Extracts one entry, distinguishing three cases. SemEntrada means the name is absent, which
// restaurarConjunto treats as an older set. Danificado covers an unreadable archive, a read error
// or a wrong length. FalhaEscrita covers a destination that could not be written. On any result
// other than Ok, the destination is deleted.
Extracao extrairEntrada(const QString &zip, const QString &nomeEntrada, const QString &destino, QString &erro)
{
    int codigo = 0;
    // ZIP_CHECKCONS makes libzip check the archive's consistency when it opens it, so a damaged
    // directory is refused here.
    zip_t *za = zip_open(QFile::encodeName(zip).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &codigo);
    if (!za) {
        erro = QStringLiteral("arquivo zip inválido (%1)").arg(codigo);
        return Extracao::Danificado;
    }
    // Only the named entry is looked up: no name stored in the archive becomes a path here.
    const zip_int64_t i = zip_name_locate(za, nomeEntrada.toUtf8().constData(), 0);
    if (i < 0) {
        zip_discard(za);
        return Extracao::SemEntrada;
    }
    zip_stat_t st;
    zip_stat_init(&st);
    // The entry is stat-ed before it is opened so its stored size is known for the length check
    // below.
    zip_file_t *zf = (zip_stat_index(za, zip_uint64_t(i), 0, &st) == 0) ? zip_fopen_index(za, zip_uint64_t(i), 0) : nullptr;
    if (!zf) {
        erro = QString::fromUtf8(zip_strerror(za));
        zip_discard(za);
        return Extracao::Danificado;
    }
    // The database being restored: its owner's only from its first byte, as the set it came from.
    QFile saida(destino);
    Extracao r = Extracao::Ok;
    if (!criarSoDono(saida)) {
        erro = saida.errorString();
        r = Extracao::FalhaEscrita;
    } else {
        QByteArray buf(int(Bloco), Qt::Uninitialized);
        zip_uint64_t total = 0;
        for (;;) {
            const zip_int64_t lidos = zip_fread(zf, buf.data(), zip_uint64_t(buf.size()));
            if (lidos < 0) {   // a CRC mismatch at the end shows here too
                erro = QString::fromUtf8(zip_file_strerror(zf));
                r = Extracao::Danificado;
                break;
            }
            if (lidos == 0)
                break;
            total += zip_uint64_t(lidos);
            if (saida.write(buf.constData(), lidos) != lidos) {
                erro = saida.errorString();
                r = Extracao::FalhaEscrita;
                break;
            }
        }
        // The byte count is compared only when libzip reports a size, so a size that libzip did
        // not report cannot fail the extraction.
        if (r == Extracao::Ok && (st.valid & ZIP_STAT_SIZE) && total != st.size)
            r = Extracao::Danificado;
        if (r == Extracao::Ok && !saida.flush())
            r = Extracao::FalhaEscrita;
        saida.close();
    }
    zip_fclose(zf);
    zip_discard(za);
    if (r != Extracao::Ok)
        QFile::remove(destino);
    return r;
}

// Returns true only for a database that examinarArquivoBanco calls Nosso. Otherwise `motivo` is
// filled with the reason and the caller shows it.
bool bancoUtilizavel(const QString &caminho, QString &motivo, bool versaoAnterior)
{
    // The judgement the program passes on its database at start.
    const ConteudoBanco conteudo = examinarArquivoBanco(caminho);
    if (conteudo == ConteudoBanco::Nosso)
        return true;
    // The previous version's database is of another format: to this version it looks damaged.
    if (versaoAnterior) {
        motivo = QStringLiteral("O banco de dados desta cópia de segurança não pode ser aberto por esta versão do "
                                "programa.");
        return false;
    }
    switch (conteudo) {
    case ConteudoBanco::Alheio:
    case ConteudoBanco::Vazio:
        motivo = QStringLiteral("O arquivo desta cópia de segurança não é um banco de dados do PELK.");
        break;
    case ConteudoBanco::Danificado:
        motivo = QStringLiteral("O banco de dados guardado nesta cópia de segurança está danificado.");
        break;
    // Any verdict not named above is reported as a database that could not be read.
    default:
        motivo = QStringLiteral("Não foi possível ler o banco de dados guardado nesta cópia de segurança.");
        break;
    }
    return false;
}

void removerSobrasCopia(const QString &pasta)
{
    // By name only: the pieces are "PELKBD." and a number; libzip writes the archive under its
    // name, a point and six characters before it puts it in place; the engine's journal sits
    // beside the work copy while the copy is written. PELKBD.db and PELKBD.db-journal are none
    // of these.
    const auto e = [](const QString &nome) { return QRegularExpression::escape(nome); };
    // Built once, from names that do not change. The escaped names keep their dots literal, so
    // only these exact names and their -journal, -wal and -shm companions match.
    static const QRegularExpression sobra(
        QStringLiteral("^(?:PELKBD\\.\\d{3,}|%1|%1\\..+|%2|(?:%3|%4)(?:-journal|-wal|-shm)?)$")
            .arg(e(NomeArquivoZip), e(NomeDescritor), e(NomeCopiaTrabalho), e(NomeRestauradoTrabalho)));
    const QDir d(pasta);
    // Hidden and system files are listed too, so leftovers carrying such attributes are also
    // removed.
    const QStringList nomes = d.entryList({QStringLiteral("PELKBD.*")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &nome : nomes)
        if (sobra.match(nome).hasMatch())
            QFile::remove(d.filePath(nome));
}

// ---- backup and restore --------------------------------------------------------------------------

bool gerarConjunto(const QString &banco, const QString &pasta, const QString &destino, qint16 &qtd,
                   const Progresso &progresso)
{
    // Stages share one Andamento out of 1000: copy 0–300, deflate 300–850, split 850–920 and check
    // 920–1000. Each stage runs only if the one before succeeded. A message appears only for a
    // failure that is not a stop.
    qtd = 0;
    // Leftovers of an earlier run are deleted first, so they can never be mistaken for this set's
    // pieces.
    removerSobrasCopia(pasta);
    const QDir dir(pasta);
    const QString zip = dir.filePath(NomeArquivoZip);
    const QString copia = dir.filePath(NomeCopiaTrabalho);
    // The stretches in steps of the whole: the deflate is the slow one.
    Andamento andamento(progresso);
    QString erro;
    bool ok = copiarBanco(banco, copia, erro, andamento.parte(0, 300));
    if (!ok && !andamento.parado())
        mod_Util::fg_MsgBoxPadrao(ErroAcessoArquivo,
                                  QStringLiteral("Não foi possível copiar o banco de dados: %1").arg(erro));
    if (ok) {
        // The entry is named after the database file, which is the name restaurarConjunto looks up
        // first.
        ok = compactarArquivo(copia, zip, QFileInfo(banco).fileName(), erro, andamento.parte(300, 850));
        if (!ok && !andamento.parado())
            mod_Util::fg_MsgBoxPadrao(ErroAcessoArquivo, QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                                                             .arg(QDir::toNativeSeparators(zip), erro));
    }
    // The work copy is deleted whether or not compaction succeeded.
    QFile::remove(copia);
    // Pieces are numbered from 0, the same numbering copiarConjunto uses when it lists them.
    ok = ok && mod_Util::fg_SplitFile(zip, 0, qtd, destino, TamanhoPedaco, andamento.parte(850, 920));
    if (ok && !conferirConjunto(dir.filePath(NomeDescritor), zip, erro, andamento.parte(920, 1000))) {
        if (!andamento.parado())
            mod_Util::fg_MsgBoxPadrao(ErroFimArquivo, erro);
        ok = false;
    }
    // A false answer from andamento.fim() also fails the set, and it is then cleaned up as a stop.
    if (ok && !andamento.fim())
        ok = false;
    if (andamento.parado()) {
        // Stopped: no half-made set stays behind.
        removerSobrasCopia(pasta);
        qtd = 0;
        return false;
    }
    return ok;
}

// Copies the descriptor and pieces 0 to qtd - 1 to the chosen folder, using 0–800 of the progress,
// then checks them against the work folder's archive with the rest. A stop deletes every file this
// call started in the destination.
bool copiarConjunto(const QString &pastaTrabalho, const QString &pastaDestino, qint16 qtd, const Progresso &progresso)
{
    const QDir de(pastaTrabalho), para(pastaDestino);
    // Copying the set onto itself would first delete the only copy of each file.
    if (QFileInfo(pastaTrabalho).canonicalFilePath() == QFileInfo(pastaDestino).canonicalFilePath()) {
        mod_Util::fg_MsgBoxPadrao(ErroAcessoArquivo,
                                  QStringLiteral("Escolha para a cópia de segurança uma pasta diferente da pasta %1.")
                                      .arg(QDir::toNativeSeparators(pastaTrabalho)));
        return false;
    }
    QStringList nomes{NomeDescritor};
    for (qint16 k = 0; k < qtd; ++k)
        nomes << mod_Util::nomePedaco(NomeArquivoZip, k);
    Andamento andamento(progresso);
    QStringList escritos;
    // Stopped: what this copy wrote in the chosen folder goes, so no half-made set is left there.
    const auto parar = [&] {
        for (const QString &nome : std::as_const(escritos))
            QFile::remove(para.filePath(nome));
        return false;
    };
    for (qsizetype i = 0; i < nomes.size(); ++i) {
        if (!andamento.trecho(0, 800, i, nomes.size()))
            return parar();
        const QString &nome = nomes.at(i);
        // A name is recorded before its copy starts, so a file that was half written when the user
        // stopped is also deleted.
        escritos << nome;
        QFile origem(de.filePath(nome));
        QFile copia(para.filePath(nome));
        const bool ok = origem.open(QIODevice::ReadOnly) && criarSoDono(copia)
                        && transferir(origem, &copia, nullptr, origem.size()) && copia.flush();
        copia.close();
        if (!ok) {
            // The failure message names only the file.
            mod_Util::fg_MsgBoxPadrao(ErroAcessoArquivo, nome);
            return false;
        }
    }
    QString erro;
    if (!conferirConjunto(para.filePath(NomeDescritor), de.filePath(NomeArquivoZip), erro,
                          andamento.parte(800, 1000))) {
        if (andamento.parado())
            return parar();
        mod_Util::fg_MsgBoxPadrao(ErroFimArquivo, erro);
        return false;
    }
    if (!andamento.fim())
        return parar();
    return true;
}

// Order: check the descriptor, join the pieces into an archive beside the database, extract the
// entry, and judge it. Then, for an existing database, confirm and keep the old one as "Cópia de
// <name>". Last, rename the new file into place. Each failure removes the files made so far and
// stops before the database is touched.
bool restaurarConjunto(const QString &pastaOrigem, const QString &banco)
{
    const QFileInfo info(banco);
    const QDir pasta = info.absoluteDir();
    const QString descritor = QDir(pastaOrigem).filePath(NomeDescritor);
    if (!QFileInfo(descritor).isFile()) {
        MsgBox(QStringLiteral("O arquivo de salva ") + NomeDescritor + QStringLiteral("\rnão existe na origem especificada.\rPor favor, verifique."),
               Botoes::Ok, Icone::Exclamacao, QStringLiteral("Aviso"));
        return false;
    }
    const QString zip = pasta.filePath(NomeArquivoZip);
    // An old archive of the same name is removed so that joining starts from an empty file.
    QFile::remove(zip);
    if (!mod_Util::fg_JuntarArquivo(descritor, zip))
        return false;
    const QString novo = pasta.filePath(NomeRestauradoTrabalho);
    QString erro;
    Extracao r = extrairEntrada(zip, info.fileName(), novo, erro);
    const bool versaoAnterior = r == Extracao::SemEntrada;
    if (versaoAnterior)   // a set of the previous version: judged below, and told apart from a damaged one
        r = extrairEntrada(zip, NomeEntradaAntiga, novo, erro);
    // The joined archive is no longer needed once extraction has ended, whatever its result.
    QFile::remove(zip);
    // SemEntrada here means that neither the current entry name nor the old one is in the archive.
    if (r == Extracao::Danificado || r == Extracao::SemEntrada) {
        MsgBox(QStringLiteral("O arquivo de restauração está danificado.Impossível restaurar o banco."), Botoes::Ok,
               Icone::Exclamacao, QStringLiteral("Erro"));
        return false;
    }
    if (r == Extracao::FalhaEscrita) {
        mod_Util::fg_MsgBoxPadrao(ErroAcessoArquivo, QFileInfo(novo).fileName() + QStringLiteral(": ") + erro);
        return false;
    }
    QString motivo;
    if (!bancoUtilizavel(novo, motivo, versaoAnterior)) {
        QFile::remove(novo);
        MsgBox(motivo + QStringLiteral("Impossível restaurar o banco."), Botoes::Ok, Icone::Exclamacao,
               QStringLiteral("Erro"));
        return false;
    }
    const QString copia = pasta.filePath(QStringLiteral("Cópia de ") + info.fileName());
    const bool existia = info.exists();
    if (existia) {
        if (MsgBox(QStringLiteral("Confirma substituição do banco de dados atual\rpor esta restauração ?"),
                   Botoes::SimNao, Icone::Pergunta, QStringLiteral("Substituição"))
            != Resposta::Sim) {
            QFile::remove(novo);
            return false;
        }
        // QFile::copy does not overwrite an existing target, so an older copy is removed first.
        QFile::remove(copia);
        if (!QFile::copy(banco, copia)) {
            QFile::remove(novo);
            mod_Util::fg_MsgBoxPadrao(ErroAcessoArquivo, QFileInfo(copia).fileName());
            return false;
        }
    }
    // rename() replaces the target in one step: the database is never missing.
    if (std::rename(QFile::encodeName(novo).constData(), QFile::encodeName(banco).constData()) != 0) {
        QFile::remove(novo);
        mod_Util::fg_MsgBoxPadrao(ErroAcessoArquivo, info.fileName());
        return false;
    }
    if (existia)
        MsgBox(QStringLiteral("O banco de dados anterior foi copiado\r"), Botoes::Ok, Icone::Informacao,
               QStringLiteral("Banco copiado"));
    else if (QFileInfo::exists(copia))
        MsgBox(QStringLiteral("O banco de dados anterior foi copiado\rcom o nome de Cópia de ") + info.fileName(),
               Botoes::Ok, Icone::Informacao, QStringLiteral("Banco copiado"));
    return true;
}

}  // namespace pelk::utilitarios
