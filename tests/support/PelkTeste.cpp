/*
 * Gives each test an isolated environment: Ambiente points HOME at its own temporary folder,
 * clears the XDG overrides, enables QStandardPaths' test mode and resets the configuration, and
 * abrirBancoNovo deletes any database there before opening one through ModPelk's start-up steps.
 * The free helpers all work on the global ModPelk::cnnBanco and the current Contexto, so they need
 * that database open. The query helpers return text, with rows normalised and sorted so tests can
 * compare them directly.
 */
#include "PelkTeste.h"
#include "Config.h"
#include "Contexto.h"
#include "ModPelk.h"
#include "Erro.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTest>
#include <QSqlQuery>
#include <QSqlError>
#include <QSqlRecord>

namespace pelk::teste {

Ambiente::Ambiente() : m_dir(std::make_unique<QTemporaryDir>())
{
    // Test mode puts the data folder under $HOME/.qttest: a HOME of our own keeps every
    // test (and every parallel test process) away from the others' files.
    qputenv("HOME", m_dir->path().toUtf8());
    // When set, these variables take precedence over HOME for QStandardPaths on Linux, so they are
    // cleared.
    qunsetenv("XDG_DATA_HOME");
    qunsetenv("XDG_CONFIG_HOME");
    QStandardPaths::setTestModeEnabled(true);
    reiniciarConfiguracao();
}

Ambiente::~Ambiente()
{
    // The destructor body runs before m_dir is destroyed, so the connection closes before the
    // temporary folder goes.
    if (ModPelk::cnnBanco.aberta())
        ModPelk::cnnBanco.Close();
    reiniciarConfiguracao();
}

QString Ambiente::pasta() const { return pastaDados(); }

bool Ambiente::abrirBancoNovo()
{
    // Deleting first means the database is built anew instead of reusing a file left in the
    // folder.
    apagarBanco();
    if (!ModPelk::AbreBd())
        return false;
    ModPelk::Corrige_Banco();
    ModPelk::AtualizarTabelaDominio();
    ModPelk::AtualizaTabelaDeDados();
    ModPelk::CriarEstruturaAnexos();
    return true;
}

void Ambiente::apagarBanco()
{
    if (ModPelk::cnnBanco.aberta())
        ModPelk::cnnBanco.Close();
    QFile::remove(caminhoBanco());
}

void definirContribuinte(const QString &ie, const QString &nome)
{
    Contexto::atual().definirContribuinte(ModPelk::tiratudo(ie, 0).toLongLong(), nome);
}

void definirDeclaracao(const QString &periodoMMAAAA, const QString &tipo)
{
    const auto p = Periodo::deExibido(periodoMMAAAA);
    const auto t = tipoDeclaracaoDe(tipo);
    // An unreadable period or type clears the declaration instead of keeping one set earlier.
    if (p && t)
        Contexto::atual().definirDeclaracao(*p, *t);
    else
        Contexto::atual().limparDeclaracao();
}

void executar(const QString &sql)
{
    try {
        ModPelk::cnnBanco.Execute(sql);
    } catch (const Erro &e) {
        QFAIL(qPrintable(QStringLiteral("refused: ") + sql + QStringLiteral(" — ") + e.descricao()));
    }
}

QString valor(const QString &sql)
{
    // Through the program's own layer, so the statement reads as the program's statements do.
    Recordset rs;
    if (!ModPelk::AbreTabela(sql, rs)) {
        // A false result with the recordset open returns an empty string without a warning.
        if (!rs.aberto())
            qWarning("query failed: %s", qPrintable(sql));
        return QString();
    }
    return rs.texto(0);
}

int contar(const QString &sql)
{
    // Empty or non-numeric text gives 0.
    return valor(sql).toInt();
}

QStringList linhasConsulta(const QString &sql)
{
    // QSqlQuery is used directly so that each column keeps its QVariant type.
    QSqlQuery q(ModPelk::cnnBanco.db());
    if (!q.exec(sql))
        return {QStringLiteral("<falhou> ") + q.lastError().text()};
    QStringList r;
    while (q.next()) {
        QStringList campos;
        const int n = q.record().count();
        for (int i = 0; i < n; ++i) {
            const QVariant v = q.value(i);
            campos << (v.isNull() ? QStringLiteral("NULL")
                       : v.typeId() == QMetaType::QString ? v.toString()
                                                          : QString::number(v.toDouble(), 'g', 15));
        }
        r << campos.join(QLatin1Char('|'));
    }
    // Sorting makes the result independent of the order in which the engine returns rows.
    r.sort();
    return r;
}

QStringList bancoInteiro()
{
    QStringList r;
    for (const QString &t : ModPelk::cnnBanco.db().tables())
        for (const QString &l : linhasConsulta(QStringLiteral("SELECT * FROM [%1]").arg(t)))
            r << t + QLatin1Char(':') + l;
    return r;
}

void definirRegime(const QString &codigo)
{
    Contexto::atual().definirRegime(regimeDe(codigo));
}

QString casaEntreMuitasPastas()
{
    QDir base(QDir::homePath());
    for (int i = 0; i < 40; ++i) {
        base.mkpath(QStringLiteral("a%1").arg(i, 2, 10, QLatin1Char('0')));
        base.mkpath(QStringLiteral("z%1").arg(i, 2, 10, QLatin1Char('0')));
    }
    base.mkpath(QStringLiteral("m-casa"));
    const QString casa = base.filePath(QStringLiteral("m-casa"));
    // QDir::homePath follows HOME, so later callers resolve to this folder.
    qputenv("HOME", casa.toUtf8());
    return casa;
}

}  // namespace pelk::teste
