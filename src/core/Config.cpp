#include "Config.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <memory>

namespace pelk {

namespace {
QString g_pasta;
std::unique_ptr<QSettings> g_config;
QDate g_hoje;
}  // namespace

QString pastaDados()
{
    if (g_pasta.isEmpty()) {
        QString p = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        if (p.isEmpty())
            p = QDir::homePath() + QStringLiteral("/.pelk");
        QDir().mkpath(p);
        g_pasta = QDir(p).absolutePath();
    }
    return g_pasta;
}

QString caminhoBanco()
{
    return QDir(pastaDados()).filePath(QStringLiteral("PELKBD.db"));
}

QSettings &configuracoes()
{
    if (!g_config)
        g_config = std::make_unique<QSettings>(QDir(pastaDados()).filePath(QStringLiteral("PELK.ini")),
                                               QSettings::IniFormat);
    return *g_config;
}

QVariant configuracao(const QString &chave, const QVariant &padrao)
{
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
