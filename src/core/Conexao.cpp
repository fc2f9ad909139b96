// The program's one connection and its transactions, and the shared module's state.
#include "ModPelk.h"
#include "BancoInterno.h"
#include "Erro.h"

#include <QSqlError>
#include <QSqlQuery>

namespace ModPelk {

// The one shared connection that the module's other code uses.
Conexao cnnBanco;
QString strEstado;
QString strTipoNota;
bool bolApurado = false;
QString strIEArquivo, strPeriodoArquivo, strTipoArquivo;
bool Dec0003_bolMudouRegime = false;

// ---- Conexao --------------------------------------------------------------------------------

bool Conexao::aberta() const
{
    // contains() is checked first so that database() is never asked for a name that was not added;
    // passing false keeps it from opening the connection.
    return QSqlDatabase::contains(nomeConexao()) && QSqlDatabase::database(nomeConexao(), false).isOpen();
}

QSqlDatabase Conexao::db() const
{
    return QSqlDatabase::database(nomeConexao(), false);
}

void Conexao::Close()
{
    esquecerComandosGuardados();
    m_transacao = false;
    if (!QSqlDatabase::contains(nomeConexao()))
        return;
    {
        QSqlDatabase d = QSqlDatabase::database(nomeConexao(), false);
        d.close();
    }
    QSqlDatabase::removeDatabase(nomeConexao());
}

bool Conexao::BeginTrans()
{
    if (!aberta() || m_transacao)
        return false;
    // A second BeginTrans while one is open is refused and returns false.
    m_transacao = db().transaction();
    return m_transacao;
}

bool Conexao::CommitTrans()
{
    if (!m_transacao)
        return false;
    const bool ok = db().commit();
    // On a failed commit the flag stays set, so RollbackTrans can still be called.
    if (ok)
        m_transacao = false;
    return ok;
}

bool Conexao::RollbackTrans()
{
    if (!m_transacao)
        return false;
    // The flag is cleared even when the rollback fails.
    m_transacao = false;
    return db().rollback();
}

void Conexao::Execute(const QString &sql, const QVariantList &parametros)
{
    if (!aberta())
        PELK_RAISE(3704u, QStringLiteral("Connection"),
                   QStringLiteral("Operação não permitida quando o objeto está fechado."));
    QSqlQuery q(db());
    QString recusa;
    if (!prepararExecutar(q, normalizar(sql), parametros, &recusa)) {
        // prepararExecutar's own refusal text takes precedence over the driver's error.
        if (!recusa.isEmpty())
            PELK_RAISE(0x80040E14u, QStringLiteral("Connection"), recusa);
        PELK_RAISE(falhaGenerica(q.lastError()) ? 0x80004005u : 0x80040E14u, QStringLiteral("Connection"),
                   descricaoErro(q.lastError()));
    }
}

}  // namespace ModPelk
