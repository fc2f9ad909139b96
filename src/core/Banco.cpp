// The database access layer's statements: the statements kept prepared by their text, result sets,
// statements with the boxes of a failure, and one-value lookups.
#include "ModPelk.h"
#include "BancoInterno.h"
#include "Erro.h"
#include "Mensagens.h"

#include <QHash>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <functional>
#include <sqlite3.h>

namespace ModPelk {

using pelk::Botoes;
using pelk::Icone;
using pelk::MsgBox;

namespace {

// Prepared statements by their text, for the life of the connection, on the engine's own handle
// (binding through it costs a fraction of the driver's per-value bookkeeping): a record class's
// thousandth insert compiles nothing. A batch uses few shapes; when a run of different texts
// (updates with their own conditions) fills it, it starts again.
constexpr int LimiteComandosGuardados = 64;
QHash<QString, sqlite3_stmt *> &comandosGuardados()
{
    static QHash<QString, sqlite3_stmt *> c;
    return c;
}

const char *ErroGenerico = "Operação não completada, verifique os dados informados e tente novamente";

sqlite3_stmt *handleComando(const QSqlQuery &q)
{
    const QVariant v = q.result() ? q.result()->handle() : QVariant();
    if (v.isValid() && qstrcmp(v.typeName(), "sqlite3_stmt*") == 0)
        return *static_cast<sqlite3_stmt *const *>(v.data());
    return nullptr;
}

// Statement forms of the older dialect that SQLite would run with another meaning: "&" joining
// texts (SQLite's bitwise AND gives a number) and "INSERT INTO T SELECT …" without a column list
// (SQLite fills the columns by position, the older engine by name). They are refused with an error
// instead of running. Quoted texts, bracketed names and comments are skipped.
QString formaRecusada(const QString &sql)
{
    static const QRegularExpression insertSelect(
        QStringLiteral("^\\s*insert\\s+into\\s+(\\[[^\\]]*\\]|[\\w.]+)\\s*\\(?\\s*select\\b"),
        QRegularExpression::CaseInsensitiveOption);
    if (insertSelect.match(sql).hasMatch())
        return QStringLiteral("INSERT … SELECT sem a lista de colunas não é aceito: nomeie as colunas a preencher.");
    for (int i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('[')) {
            const QChar fim = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            int j = i + 1;
            while (j < sql.size() && sql[j] != fim)
                ++j;
            i = j;
        } else if (c == QLatin1Char('-') && i + 1 < sql.size() && sql[i + 1] == QLatin1Char('-')) {
            while (i < sql.size() && sql[i] != QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('&')) {
            return QStringLiteral("O operador & não junta textos neste banco de dados: use ||.");
        }
    }
    return QString();
}

}  // namespace

namespace {

// The statement last handed out and the text it was found by: a batch asks for the same text row
// after row, and the builders hand out the same shared text each time, so it is known without
// hashing the whole statement again.
struct UltimoComando {
    QString texto;
    sqlite3_stmt *comando = nullptr;
};
UltimoComando &ultimoComando()
{
    static UltimoComando u;
    return u;
}

}  // namespace

void esquecerComandosGuardados()
{
    ultimoComando() = UltimoComando{};
    for (sqlite3_stmt *s : std::as_const(comandosGuardados()))
        sqlite3_finalize(s);
    comandosGuardados().clear();
}

sqlite3 *handleSqlite(const QSqlDatabase &db)
{
    const QVariant v = db.driver()->handle();
    if (v.isValid() && qstrcmp(v.typeName(), "sqlite3*") == 0)
        return *static_cast<sqlite3 *const *>(v.data());
    return nullptr;
}

// The engine's constraint refusals (duplicate key, missing parent, NOT NULL) are what the
// program treats as the provider's generic failure.
bool falhaGenerica(const QSqlError &e)
{
    bool ok = false;
    const int codigo = e.nativeErrorCode().toInt(&ok);
    return ok && (codigo & 0xff) == SQLITE_CONSTRAINT;
}

QString descricaoErro(const QSqlError &e)
{
    QString d = e.databaseText();
    if (d.isEmpty())
        d = e.text();
    return d;
}

// Statements written in the older dialect that SQLite reads otherwise: "Delete * from", and
// IsNull(x), whose name SQLite reserves for its ISNULL operator. Quoted texts and bracketed
// names are left as they are.
QString normalizar(const QString &sql)
{
    static const QRegularExpression deleteEstrela(QStringLiteral("^(\\s*delete)\\s+\\*\\s+(from\\b)"),
                                                  QRegularExpression::CaseInsensitiveOption);
    QString s = sql;
    s.replace(deleteEstrela, QStringLiteral("\\1 \\2"));
    if (!s.contains(QLatin1String("isnull"), Qt::CaseInsensitive))
        return s;
    QString out;
    out.reserve(s.size() + 8);
    for (int i = 0; i < s.size();) {
        const QChar c = s[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('[') || c == QLatin1Char('"')) {
            const QChar fim = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            int j = i + 1;
            while (j < s.size() && s[j] != fim)
                ++j;
            out += s.mid(i, j - i + 1);
            i = j + 1;
            continue;
        }
        const bool inicioPalavra = i == 0 || !(s[i - 1].isLetterOrNumber() || s[i - 1] == QLatin1Char('_'));
        if (inicioPalavra && s.mid(i, 6).compare(QLatin1String("IsNull"), Qt::CaseInsensitive) == 0) {
            int j = i + 6;
            while (j < s.size() && s[j].isSpace())
                ++j;
            if (j < s.size() && s[j] == QLatin1Char('(')) {
                out += QStringLiteral("JetIsNull");
                i += 6;
                continue;
            }
        }
        out += c;
        ++i;
    }
    return out;
}

// Runs the statement; a refused form fails before the engine sees it (recusa holds why).
bool prepararExecutar(QSqlQuery &q, const QString &sql, const QVariantList &parametros, QString *recusa)
{
    const QString motivo = formaRecusada(sql);
    if (!motivo.isEmpty()) {
        qWarning("%s", qPrintable(motivo));
        if (recusa)
            *recusa = motivo;
        return false;
    }
    if (parametros.isEmpty())
        return q.exec(sql);
    if (!q.prepare(sql))
        return false;
    for (const QVariant &p : parametros)
        q.addBindValue(p);
    return q.exec();
}

namespace {

bool buscarLinhas(const QString &sql, const QVariantList &parametros, Recordset &rs, QString &erro)
{
    QSqlQuery q(cnnBanco.db());
    q.setForwardOnly(true);
    if (!cnnBanco.aberta()) {
        erro = QStringLiteral("Operação não permitida quando o objeto está fechado.");
        return false;
    }
    QString recusa;
    if (!prepararExecutar(q, normalizar(sql), parametros, &recusa)) {
        erro = recusa.isEmpty() ? descricaoErro(q.lastError()) : recusa;
        return false;
    }
    const QSqlRecord r = q.record();
    QStringList nomes, tipos;
    sqlite3_stmt *st = handleComando(q);
    for (int i = 0; i < r.count(); ++i) {
        nomes << r.fieldName(i);
        const char *dt = st ? sqlite3_column_decltype(st, i) : nullptr;
        tipos << (dt ? QString::fromUtf8(dt) : QString());
    }
    QVector<QVariantList> linhas;
    while (q.next()) {
        QVariantList l;
        l.reserve(r.count());
        for (int i = 0; i < r.count(); ++i)
            l << q.value(i);
        linhas << l;
    }
    if (q.lastError().isValid()) {
        erro = descricaoErro(q.lastError());
        return false;
    }
    rs.definir(nomes, tipos, linhas);
    return true;
}

// The prepared statement kept for this text, prepared now when it is not kept yet; null (the
// engine's description in erro) when it cannot be prepared.
sqlite3_stmt *comandoGuardado(sqlite3 *h, const QString &parametrizado, QString *erro = nullptr)
{
    UltimoComando &ultimo = ultimoComando();
    if (ultimo.comando && !parametrizado.isEmpty() && parametrizado.isSharedWith(ultimo.texto))
        return ultimo.comando;
    QHash<QString, sqlite3_stmt *> &guardados = comandosGuardados();
    sqlite3_stmt *st = guardados.value(parametrizado);
    if (st) {
        ultimo = UltimoComando{parametrizado, st};
        return st;
    }
    // A refused form is never prepared, whichever way it comes.
    const QString motivo = formaRecusada(parametrizado);
    if (!motivo.isEmpty()) {
        qWarning("%s", qPrintable(motivo));
        if (erro)
            *erro = motivo;
        return nullptr;
    }
    if (guardados.size() >= LimiteComandosGuardados)
        esquecerComandosGuardados();
    const QByteArray texto = normalizar(parametrizado).toUtf8();
    if (sqlite3_prepare_v3(h, texto.constData(), int(texto.size()), SQLITE_PREPARE_PERSISTENT, &st, nullptr)
        != SQLITE_OK) {
        qWarning("%s", sqlite3_errmsg(h));
        if (erro)
            *erro = QString::fromUtf8(sqlite3_errmsg(h));
        sqlite3_finalize(st);
        return nullptr;
    }
    guardados.insert(parametrizado, st);
    ultimo = UltimoComando{parametrizado, st};
    return st;
}

bool vincularValores(sqlite3_stmt *st, const QVariantList &valores)
{
    bool ok = true;
    for (int i = 0; i < valores.size() && ok; ++i) {
        const QVariant &v = valores.at(i);
        // The value read where the variant keeps it: every value of every row of a batch comes
        // through here, and the variant's general conversions cost more than the binding.
        const void *dado = v.constData();
        int rc;
        if (v.isNull()) {
            rc = sqlite3_bind_null(st, i + 1);
        } else {
            switch (v.typeId()) {
            case QMetaType::LongLong: rc = sqlite3_bind_int64(st, i + 1, *static_cast<const qlonglong *>(dado)); break;
            case QMetaType::Int: rc = sqlite3_bind_int64(st, i + 1, *static_cast<const int *>(dado)); break;
            case QMetaType::UInt: rc = sqlite3_bind_int64(st, i + 1, *static_cast<const uint *>(dado)); break;
            case QMetaType::Bool: rc = sqlite3_bind_int64(st, i + 1, *static_cast<const bool *>(dado) ? 1 : 0); break;
            case QMetaType::Double: rc = sqlite3_bind_double(st, i + 1, *static_cast<const double *>(dado)); break;
            case QMetaType::QString: {
                // The text stays alive in the statement's values until the step is done.
                const QString *t = static_cast<const QString *>(dado);
                rc = sqlite3_bind_text16(st, i + 1, t->utf16(), int(t->size()) * int(sizeof(QChar)), SQLITE_STATIC);
                break;
            }
            default: {
                const QString t = v.toString();
                rc = sqlite3_bind_text16(st, i + 1, t.utf16(), int(t.size()) * int(sizeof(QChar)), SQLITE_TRANSIENT);
                break;
            }
            }
        }
        ok = rc == SQLITE_OK;
    }
    return ok;
}

// Runs a statement with its values bound, through the prepared statement kept for its text. A
// statement whose "?" do not match its values in number fails: a "?" left without its value would
// compare with Null and quietly select nothing.
// One run of the statement kept for `texto`: found or prepared, its "?" counted and bound anew,
// stepped and reset. No box is shown.
ResultadoComando rodarGuardado(const QString &texto, const QVariantList &valores)
{
    ResultadoComando r;
    // The connection looked up once for the whole statement: an open one gives its handle.
    const QSqlDatabase db = cnnBanco.db();
    sqlite3 *h = db.isOpen() ? handleSqlite(db) : nullptr;
    if (!h) {
        r.erro = QStringLiteral("Operação não permitida quando o objeto está fechado.");
        return r;
    }
    sqlite3_stmt *st = comandoGuardado(h, texto, &r.erro);
    if (!st)
        return r;
    if (sqlite3_bind_parameter_count(st) != valores.size()) {
        r.erro = QStringLiteral("O comando tem %1 valores para %2 marcas: %3")
                     .arg(valores.size())
                     .arg(sqlite3_bind_parameter_count(st))
                     .arg(texto);
        return r;
    }
    if (vincularValores(st, valores)) {
        const int rc = sqlite3_step(st);
        r.ok = rc == SQLITE_DONE || rc == SQLITE_ROW;
        if (r.ok) {
            r.linhas = sqlite3_changes(h);
        } else {
            r.erro = QString::fromUtf8(sqlite3_errmsg(h));
            r.restricao = (sqlite3_extended_errcode(h) & 0xff) == SQLITE_CONSTRAINT;
        }
    } else {
        r.erro = QString::fromUtf8(sqlite3_errmsg(h));
    }
    // The values stay bound: every run of a kept statement binds all its "?" anew (their number
    // is checked above), and clearing them one by one cost a batch as much as binding them.
    sqlite3_reset(st);
    return r;
}

// The record classes' commands: a failure goes to the log, and the caller shows its box.
bool executarVinculado(const ComandoSql &c, bool &generica)
{
    const ResultadoComando r = rodarGuardado(c.texto, c.valores);
    if (!r.ok) {
        generica = r.restricao;
        if (!r.erro.isEmpty())
            qWarning("%s", qPrintable(r.erro));
    }
    return r.ok;
}

}  // namespace

// ---- result sets -----------------------------------------------------------------------------

bool AbreTabela(const QString &sql, Recordset &rs)
{
    return AbreTabela(sql, rs, {});
}

bool AbreTabela(const QString &sql, Recordset &rs, const QVariantList &parametros)
{
    FechaRS(rs);
    QString erro;
    if (!buscarLinhas(sql, parametros, rs, erro)) {
        rs.fechar();
        MsgBox(erro);
        return false;
    }
    return !rs.eof();
}

bool AbreTabelaSemCaixa(const QString &sql, Recordset &rs, const QVariantList &parametros, QString *erro)
{
    FechaRS(rs);
    QString descricao;
    if (!buscarLinhas(sql, parametros, rs, descricao)) {
        rs.fechar();
        if (erro)
            *erro = descricao;
        return false;
    }
    return !rs.eof();
}

void FechaRS(Recordset &rs)
{
    rs.fechar();
}

bool PercorreTabela(const QString &sql, const QVariantList &parametros,
                    const std::function<void(const QSqlQuery &)> &linha)
{
    QSqlQuery q(cnnBanco.db());
    q.setForwardOnly(true);
    QString erro;
    if (!cnnBanco.aberta()) {
        erro = QStringLiteral("Operação não permitida quando o objeto está fechado.");
    } else {
        QString recusa;
        if (!prepararExecutar(q, normalizar(sql), parametros, &recusa))
            erro = recusa.isEmpty() ? descricaoErro(q.lastError()) : recusa;
    }
    if (erro.isEmpty()) {
        while (q.next())
            linha(q);
        if (q.lastError().isValid())
            erro = descricaoErro(q.lastError());
    }
    if (erro.isEmpty())
        return true;
    MsgBox(erro);
    return false;
}

bool AbreCursor(QSqlQuery &q, const QString &sql, const QVariantList &parametros, QString *erro)
{
    q = QSqlQuery(cnnBanco.db());
    q.setForwardOnly(true);
    QString descricao;
    if (!cnnBanco.aberta()) {
        descricao = QStringLiteral("Operação não permitida quando o objeto está fechado.");
    } else {
        QString recusa;
        if (!prepararExecutar(q, normalizar(sql), parametros, &recusa))
            descricao = recusa.isEmpty() ? descricaoErro(q.lastError()) : recusa;
    }
    if (descricao.isEmpty())
        return true;
    if (erro)
        *erro = descricao;
    return false;
}

bool ExisteTabela(const QString &nome)
{
    if (!cnnBanco.aberta())
        return false;
    // Sought in the schema: a select from a grouping view would first read and group the whole
    // table under it (every coupon of every declaration kept), at every start.
    QSqlQuery q(cnnBanco.db());
    q.prepare(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type IN ('table', 'view') AND name = ? COLLATE NOCASE"));
    q.addBindValue(nome);
    return q.exec() && q.next();
}

// ---- statements ------------------------------------------------------------------------------

bool ExecutarQuery(const QString &sql)
{
    return ExecutarQuery(sql, {});
}

namespace {

// What the user is told of a statement the engine did not run; always false. A constraint
// refusal (generica) also lists the values of the statement as written.
bool mostrarFalha(bool generica, const std::function<QString()> &escrito)
{
    MsgBox(QString::fromUtf8(ErroGenerico), Botoes::Ok, Icone::Exclamacao, QStringLiteral("PELK"));
    if (generica) {
        const QString sql = escrito();
        const int pos = sql.indexOf(QLatin1String("Values"));
        QString valores = sql.mid(pos >= 0 ? pos + 8 : 7);
        valores.chop(1);
        MsgBox(QStringLiteral("Registro duplicado para chave primária. Altere os dados no campo ou campos que contêm "
                              "os dados duplicados.")
                   + QLatin1Char('\r') + QStringLiteral("Dados rejeitados: ") + valores,
               Botoes::Ok, Icone::Exclamacao, QStringLiteral("PELK"));
    }
    pelk::cursorPadrao();
    return false;
}

}  // namespace

bool ExecutarQuery(const QString &sql, const QVariantList &parametros)
{
    bool generica = false;
    if (cnnBanco.aberta()) {
        QSqlQuery q(cnnBanco.db());
        if (prepararExecutar(q, normalizar(sql), parametros))
            return true;
        generica = falhaGenerica(q.lastError());
    }
    return mostrarFalha(generica, [&] { return sql; });
}

bool ExecutarQuery(const ComandoSql &comando)
{
    bool generica = false;
    if (comando.valido && executarVinculado(comando, generica))
        return true;
    return mostrarFalha(generica, [&] { return comando.escrito(); });
}

ResultadoComando ExecutarComando(const QString &sql, const QVariantList &parametros)
{
    ResultadoComando r;
    if (!cnnBanco.aberta()) {
        r.erro = QStringLiteral("Operação não permitida quando o objeto está fechado.");
        return r;
    }
    QSqlQuery q(cnnBanco.db());
    QString recusa;
    if (!prepararExecutar(q, normalizar(sql), parametros, &recusa)) {
        r.erro = recusa.isEmpty() ? descricaoErro(q.lastError()) : recusa;
        r.restricao = recusa.isEmpty() && falhaGenerica(q.lastError());
        return r;
    }
    r.ok = true;
    r.linhas = q.numRowsAffected();
    return r;
}

ResultadoComando ExecutarComandoGuardado(const QString &sql, const QVariantList &parametros)
{
    return rodarGuardado(sql, parametros);
}

bool ExisteLinha(const QString &sql, const QVariantList &parametros, bool &existe, QString *erro)
{
    existe = false;
    sqlite3 *h = cnnBanco.aberta() ? handleSqlite(cnnBanco.db()) : nullptr;
    if (!h) {
        if (erro)
            *erro = QStringLiteral("Operação não permitida quando o objeto está fechado.");
        return false;
    }
    sqlite3_stmt *st = comandoGuardado(h, sql, erro);
    if (!st)
        return false;
    bool ok = vincularValores(st, parametros);
    if (ok) {
        const int rc = sqlite3_step(st);
        ok = rc == SQLITE_DONE || rc == SQLITE_ROW;
        existe = rc == SQLITE_ROW;
    }
    if (!ok && erro)
        *erro = QString::fromUtf8(sqlite3_errmsg(h));
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    return ok;
}

// ---- one-value lookups -----------------------------------------------------------------------

QString Busca_Nome_Geral(const QString &coluna, const QString &tabela, const QString &condicao,
                         const QVariantList &parametros)
{
    QString resultado;
    Recordset rs;
    try {
        QString sql = QStringLiteral("Select ") + coluna + QStringLiteral(" from ") + tabela;
        if (!condicao.isEmpty())
            sql += QStringLiteral(" Where ") + condicao;
        AbreTabela(sql, rs, parametros);
        if (!rs.aberto())
            PELK_RAISE(3704u, QStringLiteral("Recordset"), QStringLiteral("Operação não permitida quando o objeto está fechado."));
        if (!rs.eof())
            resultado = rs.texto(0);
    }
    PELK_TRAP("ModPelk", "Busca_Nome_Geral")
    FechaRS(rs);
    return resultado;
}

QString NoNull(const Recordset &rs, int campo)
{
    const QVariant v = rs.valor(campo);
    if (v.isNull())
        return rs.tipoCampo(campo) == Recordset::Tipo::Duplo ? QStringLiteral("0") : QString();
    return pelk::textoDeValor(v);
}

QString NoNull(const Recordset &rs, const QString &campo)
{
    const int i = rs.indiceCampo(campo);
    if (i < 0)
        return pelk::textoDeValor(rs.valor(campo));   // raises the missing-field error
    return NoNull(rs, i);
}

}  // namespace ModPelk
