/*
 * Measures the program's whole-database backup set and compaction against bare SQLite baselines on
 * the same file, in time and in resident-memory growth. `medir` runs four jobs per round: the bare
 * copy, the program's set, the bare VACUUM INTO and the program's compaction. Each job runs in its
 * own forked child through `emFilho`, which sends a `Medida` back over a pipe. Across rounds
 * `melhor` keeps the fastest time and the largest peak. `medirBancoInteiro` measures the full
 * database for `Rodadas` rounds and, optionally, a tenth-size one for a single round, then prints
 * ratio lines and peak lines.
 */
#include "BancoInteiro.h"

#include "StatusProcesso.h"
#include "Compactacao.h"
#include "ConjuntoCopia.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

#include <sqlite3.h>
#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Each side the best of this many runs, taken in turns so that both meet the same load.
constexpr int Rodadas = 2;

// The defaults stand for a failed run: `ok` false, no peak (-1), and a time far above any real
// one.
struct Medida {
    double segundos = 1e300;
    qint64 picoKb = -1;   // growth of the resident set over its size when the run began
    bool ok = false;
};

// Runs `trabalho` in a child process and answers its time and resident peak. The child starts
// from a copy of this process, so its peak is taken over what it held when the work began.
Medida emFilho(const std::function<bool()> &trabalho)
{
    // The child's `Medida` comes back through this pipe as raw bytes. That works because both ends
    // are the same binary and the struct holds only plain values.
    int canal[2];
    if (pipe(canal) != 0)
        return {};
    // Pending stdio output is flushed before forking, so the child's copy of those buffers starts
    // empty.
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t pid = fork();
    if (pid < 0) {
        close(canal[0]);
        close(canal[1]);
        return {};
    }
    if (pid == 0) {
        close(canal[0]);
        // Returns freed heap to the system, so the resident size read as `antes` is close to what
        // is really in use.
        malloc_trim(0);
        // On Linux, writing "5" to clear_refs resets VmHWM to the current resident size. The peak
        // read afterwards then covers this job only, not the parent's history.
        QFile zerar(QStringLiteral("/proc/self/clear_refs"));
        const bool picoZerado = zerar.open(QIODevice::WriteOnly) && zerar.write("5") == 1;
        zerar.close();
        const qint64 antes = statusKb("VmRSS");
        QElapsedTimer t;
        t.start();
        Medida m;
        m.ok = trabalho();
        m.segundos = double(t.nsecsElapsed()) / 1e9;
        const qint64 pico = statusKb("VmHWM");
        // If the reset failed, VmHWM could still hold the parent's high-water mark. The peak is
        // then reported as unknown (-1, printed as "n/d").
        m.picoKb = picoZerado && antes >= 0 && pico >= 0 ? pico - antes : -1;
        const bool escrito = write(canal[1], &m, sizeof m) == ssize_t(sizeof m);
        // `_exit` skips the destructors and exit handlers of everything the child inherited from
        // the parent. The exit status tells the parent whether the whole `Medida` was written.
        _exit(escrito ? 0 : 1);
    }
    close(canal[1]);
    Medida m;
    // A short read, for example when the child crashed before writing, counts as failure whatever
    // the child's status.
    const bool lido = read(canal[0], &m, sizeof m) == ssize_t(sizeof m);
    close(canal[0]);
    int estado = 0;
    // Reaps the child, so its exit status can be checked.
    waitpid(pid, &estado, 0);
    if (!lido || !WIFEXITED(estado) || WEXITSTATUS(estado) != 0)
        return {};
    return m;
}

// ---- the bare baselines -------------------------------------------------------------------------

// SQLite's online backup of the whole file in one step, then the copy deflated into a zip as its
// single entry: the least a backup set must do.
bool copiaCrua(const QString &banco, const QString &pasta)
{
    const QString copia = QDir(pasta).filePath(QStringLiteral("crua.db"));
    const QString zip = QDir(pasta).filePath(QStringLiteral("crua.zip"));
    QFile::remove(copia);
    QFile::remove(zip);
    sqlite3 *de = nullptr;
    sqlite3 *para = nullptr;
    // Both connections must open. Whichever handle did open is still closed below, since
    // `sqlite3_close` on a null handle does nothing.
    bool ok = sqlite3_open_v2(QFile::encodeName(banco).constData(), &de, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK
              && sqlite3_open_v2(QFile::encodeName(copia).constData(), &para,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK;
    if (ok) {
        sqlite3_backup *b = sqlite3_backup_init(para, "main", de, "main");
        // A step of -1 copies every page in one call, so SQLITE_DONE is the only success.
        ok = b && sqlite3_backup_step(b, -1) == SQLITE_DONE;
        // `finish` is called whenever a backup object exists, to release it. Success needs both
        // the step and the finish.
        ok = (b && sqlite3_backup_finish(b) == SQLITE_OK) && ok;
    }
    sqlite3_close(de);
    sqlite3_close(para);
    if (ok) {
        int erro = 0;
        zip_t *za = zip_open(QFile::encodeName(zip).constData(), ZIP_CREATE | ZIP_TRUNCATE, &erro);
        zip_source_t *fonte = za ? zip_source_file(za, QFile::encodeName(copia).constData(), 0, -1) : nullptr;
        ok = fonte && zip_file_add(za, "PELKBD.db", fonte, ZIP_FL_ENC_UTF_8) >= 0;
        // If `zip_file_add` failed, the source still belongs to the caller and must be freed here.
        // On success the archive owns it.
        if (!ok && fonte)
            zip_source_free(fonte);
        // The deflate actually happens inside `zip_close`, so it falls inside the measured time.
        // On an earlier failure the archive is discarded without writing.
        ok = za && (ok ? zip_close(za) == 0 : (zip_discard(za), false));
    }
    // Both files are removed on every path, so each run starts from an empty folder.
    QFile::remove(copia);
    QFile::remove(zip);
    return ok;
}

// VACUUM INTO a new file, nothing else.
bool vacuumCru(const QString &banco, const QString &destino)
{
    QFile::remove(destino);
    sqlite3 *h = nullptr;
    bool ok = sqlite3_open_v2(QFile::encodeName(banco).constData(), &h, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK;
    sqlite3_stmt *st = nullptr;
    // The target file name is bound as a parameter. The bound bytes stay valid until
    // `sqlite3_finalize`, which is why SQLITE_STATIC is enough.
    ok = ok && sqlite3_prepare_v2(h, "VACUUM INTO ?", -1, &st, nullptr) == SQLITE_OK;
    const QByteArray nome = QFile::encodeName(destino);
    ok = ok && sqlite3_bind_text(st, 1, nome.constData(), int(nome.size()), SQLITE_STATIC) == SQLITE_OK
         && sqlite3_step(st) == SQLITE_DONE;
    sqlite3_finalize(st);
    sqlite3_close(h);
    // Only the time matters, so the vacuumed file is removed at once.
    QFile::remove(destino);
    return ok;
}

// ---- the program's work -------------------------------------------------------------------------

bool conjuntoDoPrograma(const QString &banco, const QString &pasta)
{
    qint16 qtd = 0;
    const bool ok = pelk::utilitarios::gerarConjunto(banco, pasta, QStringLiteral("bench"), qtd);
    // The set's leftovers are cleared after every run, whether or not it succeeded, so rounds do
    // not pile up files in the folder.
    pelk::utilitarios::removerSobrasCopia(pasta);
    return ok;
}

bool compactacaoDoPrograma(const QString &banco)
{
    return pelk::utilitarios::compactarBanco(banco).ok();
}

// One task's figures: the program's measure next to its bare baseline.
struct Par {
    Medida programa, cru;
};

// Folds two rounds: the faster time and the larger peak, and `ok` only if both rounds worked. For
// example, 2.1 s with 500 kB and 1.9 s with 620 kB give 1.9 s and 620 kB.
Medida melhor(const Medida &a, const Medida &b)
{
    Medida m;
    m.ok = a.ok && b.ok;
    m.segundos = std::min(a.segundos, b.segundos);
    m.picoKb = std::max(a.picoKb, b.picoKb);
    return m;
}

// `bytes` is the database's size, printed in MB next to the peaks. It stays 0 when nothing was
// measured.
struct Figuras {
    Par conjunto, compactacao;
    qint64 bytes = 0;
};

Figuras medir(const QString &banco, int rodadas)
{
    Figuras f;
    f.bytes = QFileInfo(banco).size();
    // The temporary folder and everything written in it go away when `medir` returns.
    QTemporaryDir pasta;
    if (!pasta.isValid())
        return f;
    const QDir d(pasta.path());
    // The compaction replaces the file it compacts: it runs on a copy of the database, made again
    // before each run (outside the time), and the bare VACUUM INTO reads the same copy.
    const QString copia = d.filePath(QStringLiteral("PELKBD.db"));
    const QString destinoCru = d.filePath(QStringLiteral("vacuum.db"));
    const QString pastaConjunto = d.filePath(QStringLiteral("conjunto"));
    d.mkpath(QStringLiteral("conjunto"));
    Medida conjunto, copiaCruaM, compactacao, vacuum;
    conjunto.ok = copiaCruaM.ok = compactacao.ok = vacuum.ok = true;
    bool primeira = true;
    for (int i = 0; i < rodadas; ++i) {
        const auto juntar = [&](Medida &acumulada, const Medida &uma) {
            // The first round takes its measure as it is, and later rounds fold into it with
            // `melhor`. Within a round the program and its baseline run one after the other, so
            // both meet the same load.
            acumulada = primeira ? uma : melhor(acumulada, uma);
        };
        juntar(copiaCruaM, emFilho([&] { return copiaCrua(banco, pastaConjunto); }));
        juntar(conjunto, emFilho([&] { return conjuntoDoPrograma(banco, pastaConjunto); }));
        // A fresh copy is made for each round, because the compaction replaces the file. The bare
        // VACUUM INTO only reads it, so it runs first on the same copy.
        QFile::remove(copia);
        if (!QFile::copy(banco, copia))
            return f;
        juntar(vacuum, emFilho([&] { return vacuumCru(copia, destinoCru); }));
        juntar(compactacao, emFilho([&] { return compactacaoDoPrograma(copia); }));
        primeira = false;
    }
    f.conjunto = {conjunto, copiaCruaM};
    f.compactacao = {compactacao, vacuum};
    return f;
}

QString meta(bool atingida)
{
    return atingida ? QStringLiteral("atingida") : QStringLiteral("NÃO atingida");
}

// A negative value means the peak could not be taken.
QString kb(qint64 v)
{
    return v < 0 ? QStringLiteral("n/d") : QString::number(v);
}

void imprimirRazao(QTextStream &saida, const QString &rotulo, const QString &base, const Par &p, double limite)
{
    if (!p.programa.ok || !p.cru.ok) {
        saida << rotulo << QStringLiteral(": a medida falhou\n");
        return;
    }
    // The ratio is program over baseline. For example, 3.0 s against 2.4 s gives 1.25, which meets
    // the 1.5 goal for the backup set.
    const double razao = p.programa.segundos / p.cru.segundos;
    saida << QStringLiteral("%1 %2 s, %3 %4 s: razão %5 (meta <= %6: %7)\n")
                 .arg(rotulo)
                 .arg(p.programa.segundos, 0, 'f', 3)
                 .arg(base)
                 .arg(p.cru.segundos, 0, 'f', 3)
                 .arg(razao, 0, 'f', 2)
                 .arg(QString::number(limite, 'f', 1).replace(QLatin1Char('.'), QLatin1Char(',')))
                 .arg(meta(razao <= limite));
}

// The peak of the whole file against the tenth's: at most half again, plus what the program's
// libraries take on their first use whatever the size.
bool picoContido(qint64 inteiro, qint64 decimo)
{
    // For example, a tenth's peak of 40000 kB allows the whole file up to 40000 + 20000 + 8192 =
    // 68192 kB. An unknown peak on either side fails.
    constexpr qint64 FolgaKb = 8 * 1024;
    return inteiro >= 0 && decimo >= 0 && inteiro <= decimo + decimo / 2 + FolgaKb;
}

void imprimirPico(QTextStream &saida, const QString &rotulo, qint64 inteiro, qint64 bytes, qint64 decimo,
                  qint64 bytesDecimo)
{
    saida << QStringLiteral("memória   %1: pico residente +%2 kB com o banco de %3 MB")
                 .arg(rotulo, kb(inteiro))
                 .arg(double(bytes) / 1e6, 0, 'f', 0);
    // The comparison is printed only when a tenth database was measured. Without one, `bytes`
    // stays 0.
    if (bytesDecimo > 0)
        saida << QStringLiteral(", +%1 kB com o de %2 MB (meta: não cresce com o banco: %3)")
                     .arg(kb(decimo))
                     .arg(double(bytesDecimo) / 1e6, 0, 'f', 0)
                     .arg(meta(picoContido(inteiro, decimo)));
    saida << '\n';
}

}  // namespace

void medirBancoInteiro(const QString &caminhoBanco, QTextStream &saida, const QString &caminhoDecimo)
{
    const Figuras inteiro = medir(caminhoBanco, Rodadas);
    Figuras decimo;
    // The tenth is measured for its peaks only, so one round is enough. Without it, `decimo` keeps
    // its defaults: peaks -1 and 0 bytes.
    if (!caminhoDecimo.isEmpty())
        decimo = medir(caminhoDecimo, 1);
    imprimirRazao(saida, QStringLiteral("copia     conjunto de cópia de segurança"),
                  QStringLiteral("backup do SQLite mais deflate"), inteiro.conjunto, 1.5);
    imprimirRazao(saida, QStringLiteral("compacta  compactação"), QStringLiteral("VACUUM INTO cru"),
                  inteiro.compactacao, 1.2);
    imprimirPico(saida, QStringLiteral("conjunto de cópia"), inteiro.conjunto.programa.picoKb, inteiro.bytes,
                 decimo.conjunto.programa.picoKb, decimo.bytes);
    imprimirPico(saida, QStringLiteral("compactação"), inteiro.compactacao.programa.picoKb, inteiro.bytes,
                 decimo.compactacao.programa.picoKb, decimo.bytes);
    saida.flush();
}
