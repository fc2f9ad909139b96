#include "Config.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSettings>
#include <QStandardPaths>
#include <memory>

namespace pelk {

namespace {
QString g_pasta;
std::unique_ptr<QSettings> g_config;
// Held from the first opening of the database until the program ends, so that the utilities
// which close the connection and reopen it never let it go in between.
std::unique_ptr<QLockFile> g_trava;
// The lock taken at this start replaced one that a run which did not end cleanly left behind.
bool g_travaHerdada = false;
QDate g_hoje;
}  // namespace

QString pastaDados()
{
    if (g_pasta.isEmpty()) {
        QString p = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        if (p.isEmpty())
            p = QDir::homePath() + QStringLiteral("/.pelk");
        p = QDir(p).absolutePath();
        // The folder holds the taxpayers' books: its owner's only. mkdir's mode passes through
        // the umask, so the rights are set again afterwards, and narrowed when found wider.
        const QFileDevice::Permissions soDono = QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                | QFileDevice::ExeOwner;
        if (!QFileInfo::exists(p)) {
            QDir().mkpath(QFileInfo(p).absolutePath());
            QDir().mkdir(p, soDono);
        }
        const QFileDevice::Permissions todos = QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                               | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                                               | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                               | QFileDevice::ReadOther | QFileDevice::WriteOther
                                               | QFileDevice::ExeOther;
        if ((QFileInfo(p).permissions() & todos) != soDono)
            QFile::setPermissions(p, soDono);
        g_pasta = p;
    }
    return g_pasta;
}

QString caminhoBanco()
{
    return QDir(pastaDados()).filePath(QStringLiteral("PELKBD.db"));
}

QString caminhoTrava()
{
    return QDir(pastaDados()).filePath(QStringLiteral("PELK.lock"));
}

Trava travarPastaDados()
{
    if (g_trava && g_trava->isLocked())
        return Trava::Obtida;
    g_trava = std::make_unique<QLockFile>(caminhoTrava());
    // A lock is stale only when the process that took it is gone, never because of its age:
    // the program keeps it for as long as it runs.
    g_trava->setStaleLockTime(0);
    // A clean end removes the file; one still there that the lock takes over was left by a run
    // that was killed or crashed.
    const bool deixada = QFileInfo::exists(caminhoTrava());
    if (g_trava->tryLock(0)) {
        g_travaHerdada = deixada;
        return Trava::Obtida;
    }
    return g_trava->error() == QLockFile::LockFailedError ? Trava::EmUso : Trava::Falhou;
}

bool travaHerdada()
{
    return g_travaHerdada;
}

QString caminhoConfiguracao()
{
    return QDir(pastaDados()).filePath(QStringLiteral("PELK.ini"));
}

QSettings &configuracoes()
{
    if (!g_config)
        g_config = std::make_unique<QSettings>(caminhoConfiguracao(), QSettings::IniFormat);
    return *g_config;
}

QVariant configuracao(const QString &chave, const QVariant &padrao)
{
    return configuracoes().value(chave, padrao);
}

QVariant configuracaoDoArquivo(const QString &chave, const QVariant &padrao)
{
    // sync() reads the file again when it changed on disk since it was last read (what this
    // program wrote was synced when it was written).
    configuracoes().sync();
    return configuracoes().value(chave, padrao);
}

void gravarConfiguracao(const QString &chave, const QVariant &valor)
{
    configuracoes().setValue(chave, valor);
    configuracoes().sync();
}

void reiniciarConfiguracao()
{
    g_config.reset();
    g_trava.reset();
    g_travaHerdada = false;
    g_pasta.clear();
}

QDate hoje()
{
    return g_hoje.isValid() ? g_hoje : QDate::currentDate();
}

void fixarHoje(const QDate &data)
{
    g_hoje = data;
}

}  // namespace pelk
