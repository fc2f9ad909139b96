#include "Compactacao.h"

#include "ExameBanco.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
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

// What the engine's progress handler sees while it writes the copy: the copy grows towards the
// size of the database (less its free pages), and that is the progress told.
struct EstadoCopia {
    Andamento &andamento;
    QByteArray copia;
    qint64 total = 0;
};

// Virtual-machine instructions between two looks at the copy.
constexpr int InstrucoesPorPasso = 20000;

int progressoCopia(void *estado)
{
    auto *e = static_cast<EstadoCopia *>(estado);
    struct stat st {};
    const qint64 feito = ::stat(e->copia.constData(), &st) == 0 ? qint64(st.st_size) : 0;
    // Non-zero makes the engine stop the statement.
    return e->andamento.trecho(0, 800, feito, e->total) ? 0 : 1;
}

// VACUUM INTO on a connection of its own: the shared connection is closed while this runs.
// `danificado` tells that the engine stopped on a damaged page of the database.
bool escreverCopia(const QString &origem, const QString &copia, QString &erro, bool &danificado,
                   Andamento &andamento)
{
    sqlite3 *db = nullptr;
    sqlite3_stmt *st = nullptr;
    EstadoCopia estado{andamento, QFile::encodeName(copia), QFileInfo(origem).size()};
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
                                    const Progresso &progresso)
{
    const QString nativo = QDir::toNativeSeparators(caminhoBanco);
    // The database is judged as at a start: whose it is, its schema and header. Its pages are all
    // read by the copy itself, which stops on a damaged one, and the copy is then read whole
    // before it takes the database's place; reading them a third time here cost as much again as
    // the copy.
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
    QString erro;
    bool danificado = false;
    if (!escreverCopia(caminhoBanco, copia, erro, danificado, andamento))
        return andamento.parado() ? cancelada
               : danificado ? falhou(FalhaCompactacao::FormatoNaoReconhecido, QString())
                          : falhou(FalhaCompactacao::Outra, erro);
    if (aposCopia)
        aposCopia(copia);

    // The copy takes the database's place only when it opens and holds our tables whole.
    if (!andamento.trecho(800, 1000, 0, 1))
        return cancelada;
    if (examinarArquivoBanco(copia) != ConteudoBanco::Nosso)
        return falhou(FalhaCompactacao::Outra,
                      QStringLiteral("A cópia compactada %1 não passou na verificação do banco de dados.")
                          .arg(QDir::toNativeSeparators(copia)));
    if (!andamento.trecho(800, 1000, 3, 4))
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
