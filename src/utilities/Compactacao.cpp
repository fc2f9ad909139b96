#include "Compactacao.h"

#include "ExameBanco.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <sqlite3.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pelk::utilitarios {

namespace {

ResultadoCompactacao falhou(FalhaCompactacao f, const QString &descricao)
{
    return ResultadoCompactacao{f, descricao};
}

// The engine does not flush the copy it writes: it is flushed before it takes the database's
// place, so that a power cut after the rename cannot leave a hollow file as the database.
// Empty when done, else the system's description.
QString gravarNoDisco(const QString &caminho)
{
    const QByteArray nativo = QFile::encodeName(caminho);
    const int fd = ::open(nativo.constData(), O_RDONLY);
    if (fd < 0 || ::fsync(fd) != 0) {
        const QString erro = QString::fromLocal8Bit(std::strerror(errno));
        if (fd >= 0)
            ::close(fd);
        return erro;
    }
    ::close(fd);
    return QString();
}

// The rename itself must reach the disk as well.
void gravarPastaNoDisco(const QString &pasta)
{
    const QByteArray nativo = QFile::encodeName(pasta);
    const int fd = ::open(nativo.constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Virtual-machine instructions between two looks at the work, in the copy and in the check.
constexpr int InstrucoesPorPasso = 20000;

// The full check of the database (every page of every table and index, the free-page list, no
// page left unused), on a read-only connection of its own in a thread of its own while the copy
// is written: both read the same pages, which the system's cache serves once, so the check costs
// hardly any time beyond the copy's. The copy alone would not do: it reads only what the tables
// reach, and writes a clean file from a database whose damage lies elsewhere.
class VerificacaoBanco {
public:
    enum class Resultado { Inteiro, Danificado, Falhou };

    // `antes`, when given, runs in the check's thread before the check starts (tests hold the
    // check there).
    VerificacaoBanco(const QString &caminho, const std::function<void()> &antes) : m_antes(antes)
    {
        if (sqlite3_open_v2(QFile::encodeName(caminho).constData(), &m_db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            concluir(Resultado::Falhou, QString::fromUtf8(m_db ? sqlite3_errmsg(m_db) : "sem memória"));
            return;
        }
        // Between two looks at whether to go on, while the check walks the rows.
        sqlite3_progress_handler(m_db, InstrucoesPorPasso,
                                 [](void *v) { return static_cast<VerificacaoBanco *>(v)->m_parar.load() ? 1 : 0; },
                                 this);
        m_fio = std::thread([this] { verificar(); });
    }
    ~VerificacaoBanco()
    {
        parar();
        if (m_fio.joinable())
            m_fio.join();
        sqlite3_close(m_db);
    }
    VerificacaoBanco(const VerificacaoBanco &) = delete;
    VerificacaoBanco &operator=(const VerificacaoBanco &) = delete;

    // True once the check has ended, within `espera`.
    bool esperar(std::chrono::milliseconds espera)
    {
        std::unique_lock<std::mutex> trava(m_mutex);
        return m_cond.wait_for(trava, espera, [this] { return m_fim; });
    }
    // Ended, and the database found damaged.
    bool achouDano()
    {
        std::lock_guard<std::mutex> trava(m_mutex);
        return m_fim && m_resultado == Resultado::Danificado;
    }
    Resultado resultado()
    {
        std::lock_guard<std::mutex> trava(m_mutex);
        return m_resultado;
    }
    QString erro()
    {
        std::lock_guard<std::mutex> trava(m_mutex);
        return m_erro;
    }
    // Stops the check and waits for its end. The engine forgets an interruption that comes before
    // the statement starts, and it looks at the progress handler only between rows: it is
    // interrupted again until the check has ended.
    void parar()
    {
        m_parar = true;
        while (m_fio.joinable() && !esperar(std::chrono::milliseconds(10)))
            sqlite3_interrupt(m_db);
    }

private:
    void verificar()
    {
        if (m_antes)
            m_antes();
        sqlite3_stmt *st = nullptr;
        QStringList achados;
        int codigo = m_parar ? SQLITE_INTERRUPT : sqlite3_prepare_v2(m_db, "PRAGMA quick_check", -1, &st, nullptr);
        while (codigo == SQLITE_OK || codigo == SQLITE_ROW) {
            codigo = sqlite3_step(st);
            if (codigo == SQLITE_ROW)
                achados << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
        }
        const int primario = codigo == SQLITE_INTERRUPT ? codigo : sqlite3_errcode(m_db) & 0xff;
        const QString erro = QString::fromUtf8(sqlite3_errmsg(m_db));
        sqlite3_finalize(st);
        if (codigo == SQLITE_DONE)
            concluir(achados == QStringList{QStringLiteral("ok")} ? Resultado::Inteiro : Resultado::Danificado, QString());
        else if (primario == SQLITE_CORRUPT || primario == SQLITE_NOTADB)
            concluir(Resultado::Danificado, QString());
        else
            concluir(Resultado::Falhou, erro);
    }
    void concluir(Resultado r, const QString &erro)
    {
        std::lock_guard<std::mutex> trava(m_mutex);
        m_resultado = r;
        m_erro = erro;
        m_fim = true;
        m_cond.notify_all();
    }

    std::function<void()> m_antes;
    sqlite3 *m_db = nullptr;
    std::thread m_fio;
    std::atomic<bool> m_parar{false};
    std::mutex m_mutex;
    std::condition_variable m_cond;
    bool m_fim = false;
    Resultado m_resultado = Resultado::Falhou;
    QString m_erro;
};

// What the engine's progress handler sees while it writes the copy: the copy grows towards the
// size of the database (less its free pages), and that is the progress told.
struct EstadoCopia {
    Andamento &andamento;
    VerificacaoBanco &verificacao;
    QByteArray copia;
    qint64 total = 0;
};

int progressoCopia(void *estado)
{
    auto *e = static_cast<EstadoCopia *>(estado);
    // A database the check found damaged is not copied any further.
    if (e->verificacao.achouDano())
        return 1;
    struct stat st {};
    const qint64 feito = ::stat(e->copia.constData(), &st) == 0 ? qint64(st.st_size) : 0;
    // Non-zero makes the engine stop the statement.
    return e->andamento.trecho(0, 800, feito, e->total) ? 0 : 1;
}

// VACUUM INTO on a connection of its own: the shared connection is closed while this runs.
// `danificado` tells that the engine stopped on a damaged page of the database.
bool escreverCopia(const QString &origem, const QString &copia, QString &erro, bool &danificado,
                   Andamento &andamento, VerificacaoBanco &verificacao)
{
    sqlite3 *db = nullptr;
    sqlite3_stmt *st = nullptr;
    EstadoCopia estado{andamento, verificacao, QFile::encodeName(copia), QFileInfo(origem).size()};
    bool ok = sqlite3_open_v2(QFile::encodeName(origem).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK
              // The copy's name goes in as a bound value: a folder with a quote in its name is a
              // path like any other.
              && sqlite3_prepare_v2(db, "VACUUM INTO ?", -1, &st, nullptr) == SQLITE_OK;
    if (ok) {
        const QByteArray nome = copia.toUtf8();
        sqlite3_bind_text(st, 1, nome.constData(), int(nome.size()), SQLITE_TRANSIENT);
        sqlite3_progress_handler(db, InstrucoesPorPasso, progressoCopia, &estado);
        ok = andamento.trecho(0, 800, 0, estado.total) && sqlite3_step(st) == SQLITE_DONE;
    }
    if (!ok && !andamento.parado()) {
        erro = QString::fromUtf8(db ? sqlite3_errmsg(db) : "sem memória");
        const int codigo = db ? sqlite3_errcode(db) & 0xff : SQLITE_OK;
        danificado = codigo == SQLITE_CORRUPT || codigo == SQLITE_NOTADB;
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return ok;
}

}  // namespace

QString caminhoCopiaCompactada(const QString &caminhoBanco)
{
    const QFileInfo fi(caminhoBanco);
    const QString sufixo = fi.suffix();
    return fi.dir().filePath(sufixo.isEmpty() ? QStringLiteral("PELKBDOK")
                                              : QStringLiteral("PELKBDOK.") + sufixo);
}

void removerSobrasCompactacao(const QString &caminhoBanco)
{
    const QString copia = caminhoCopiaCompactada(caminhoBanco);
    // A copy the engine was writing when it stopped has its journal beside it.
    for (const QLatin1String sufixo : {QLatin1String("-journal"), QLatin1String("-wal"), QLatin1String("-shm")})
        QFile::remove(copia + sufixo);
    QFile::remove(copia);
}

ResultadoCompactacao compactarBanco(const QString &caminhoBanco, const std::function<void(const QString &)> &aposCopia,
                                    const Progresso &progresso, const std::function<void()> &antesDaVerificacao)
{
    const QString nativo = QDir::toNativeSeparators(caminhoBanco);
    // The database is judged first as at a start: whose it is, its schema and header. Its pages
    // are all read by the full check that runs beside the copy.
    switch (examinarArquivoBanco(caminhoBanco, false)) {
    case ConteudoBanco::Nosso:
        break;
    case ConteudoBanco::Ilegivel:
        return falhou(FalhaCompactacao::Outra,
                      QStringLiteral("Não foi possível ler o banco de dados %1.").arg(nativo));
    case ConteudoBanco::Vazio:
    case ConteudoBanco::Alheio:
    case ConteudoBanco::Danificado:
        return falhou(FalhaCompactacao::FormatoNaoReconhecido, QString());
    }

    const QString copia = caminhoCopiaCompactada(caminhoBanco);
    removerSobrasCompactacao(caminhoBanco);
    if (QFileInfo::exists(copia))
        return falhou(FalhaCompactacao::Outra,
                      QStringLiteral("Não foi possível apagar o arquivo %1.").arg(QDir::toNativeSeparators(copia)));

    // From here on the copy is ours: whatever way this ends short of the rename, the copy goes
    // with it. A partial one may fill the very disk the database needs to save.
    auto semSobras = qScopeGuard([&caminhoBanco] { removerSobrasCompactacao(caminhoBanco); });
    Andamento andamento(progresso);
    const ResultadoCompactacao cancelada{FalhaCompactacao::Cancelada, QString()};
    // Declared after the guard: on every way out the check has stopped before the copy goes.
    VerificacaoBanco verificacao(caminhoBanco, antesDaVerificacao);
    QElapsedTimer relogio;
    relogio.start();
    QString erro;
    bool danificado = false;
    if (!escreverCopia(caminhoBanco, copia, erro, danificado, andamento, verificacao)) {
        if (andamento.parado())
            return cancelada;
        return verificacao.achouDano() || danificado ? falhou(FalhaCompactacao::FormatoNaoReconhecido, QString())
                                                     : falhou(FalhaCompactacao::Outra, erro);
    }
    if (aposCopia)
        aposCopia(copia);

    // The check mostly ends before the copy. Should it not, the bar goes on towards its end at a
    // pace the copy's time suggests, and a cancel is heard at each step.
    const qint64 duracaoCopia = qMax<qint64>(relogio.elapsed(), 1);
    relogio.restart();
    while (!verificacao.esperar(std::chrono::milliseconds(25))) {
        const qint64 espera = relogio.elapsed();
        if (!andamento.trecho(800, 900, espera, espera + duracaoCopia))
            return cancelada;
    }
    switch (verificacao.resultado()) {
    case VerificacaoBanco::Resultado::Inteiro:
        break;
    case VerificacaoBanco::Resultado::Danificado:
        return falhou(FalhaCompactacao::FormatoNaoReconhecido, QString());
    case VerificacaoBanco::Resultado::Falhou:
        return falhou(FalhaCompactacao::Outra, QStringLiteral("Não foi possível verificar o banco de dados %1: %2")
                                                   .arg(nativo, verificacao.erro()));
    }

    // The copy was written by the engine from pages the check found whole, and the engine told
    // every write that failed: it takes the database's place when its header agrees with its
    // length (nothing cut short) and it opens with our tables.
    if (!andamento.trecho(900, 1000, 0, 4))
        return cancelada;
    if (examinarArquivoBanco(copia, false) != ConteudoBanco::Nosso)
        return falhou(FalhaCompactacao::Outra,
                      QStringLiteral("A cópia compactada %1 não passou na verificação do banco de dados.")
                          .arg(QDir::toNativeSeparators(copia)));
    if (!andamento.trecho(900, 1000, 1, 4))
        return cancelada;

    // The taxpayers' books are readable by their owner only, as the database itself.
    QFile::setPermissions(copia, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    erro = gravarNoDisco(copia);
    if (!erro.isEmpty())
        return falhou(FalhaCompactacao::Outra, erro);
    // The last moment the database is still the old one.
    if (!andamento.fim())
        return cancelada;
    // One rename over the database: at every moment the database's name holds either the old
    // file or the whole copy, never neither.
    if (std::rename(QFile::encodeName(copia).constData(), QFile::encodeName(caminhoBanco).constData()) != 0)
        return falhou(FalhaCompactacao::Outra, QString::fromLocal8Bit(std::strerror(errno)));
    semSobras.dismiss();
    gravarPastaNoDisco(QFileInfo(caminhoBanco).absolutePath());
    return {};
}

}  // namespace pelk::utilitarios
