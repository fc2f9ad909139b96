// The database access layer: the one connection, result sets, statements, and the
// column/value buffer from which generated INSERT and UPDATE statements are built.
#include "ModPelk.h"
#include "Config.h"
#include "Dialeto.h"
#include "Erro.h"
#include "Esquema.h"
#include "ExameBanco.h"
#include "Mensagens.h"
#include "NomesServicos.h"
#include "Servicos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <cmath>
#include <memory>
#include <sqlite3.h>

namespace ModPelk {

using pelk::Botoes;
using pelk::Icone;
using pelk::MsgBox;

Conexao cnnBanco;
QString VetColuna[LimiteColunas + 1];
QString VetValor[LimiteColunas + 1];
qint16 intQtdColunas = 0;
QString strEstado;
QString strTipoNota;
bool bolApurado = false;
QString strIEArquivo, strPeriodoArquivo, strTipoArquivo;
bool Dec0003_bolMudouRegime = false;

namespace {

// Slots whose value cannot enter a statement as built (a bare value that is not a plain
// number, an unknown value code); a statement that reads one of them must fail.
bool g_valorInvalido[LimiteColunas + 1] = {};
// The buffer overflowed since its builder started (a 201st column).
bool g_estouro = false;

// Each slot's value as it is bound in place of its literal (the literal stays what the statement
// as written shows and what the duplicate-key box lists).
QVariant g_vinculo[LimiteColunas + 1];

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

void esquecerComandosGuardados()
{
    for (sqlite3_stmt *s : std::as_const(comandosGuardados()))
        sqlite3_finalize(s);
    comandosGuardados().clear();
}

const char *ErroGenerico = "Operação não completada, verifique os dados informados e tente novamente";

sqlite3 *handleSqlite(const QSqlDatabase &db)
{
    const QVariant v = db.driver()->handle();
    if (v.isValid() && qstrcmp(v.typeName(), "sqlite3*") == 0)
        return *static_cast<sqlite3 *const *>(v.data());
    return nullptr;
}

sqlite3_stmt *handleComando(const QSqlQuery &q)
{
    const QVariant v = q.result() ? q.result()->handle() : QVariant();
    if (v.isValid() && qstrcmp(v.typeName(), "sqlite3_stmt*") == 0)
        return *static_cast<sqlite3_stmt *const *>(v.data());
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
bool prepararExecutar(QSqlQuery &q, const QString &sql, const QVariantList &parametros, QString *recusa = nullptr)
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

}  // namespace

namespace {

// The prepared statement kept for this text, prepared now when it is not kept yet; null (the
// engine's description in erro) when it cannot be prepared.
sqlite3_stmt *comandoGuardado(sqlite3 *h, const QString &parametrizado, QString *erro = nullptr)
{
    QHash<QString, sqlite3_stmt *> &guardados = comandosGuardados();
    sqlite3_stmt *st = guardados.value(parametrizado);
    if (st)
        return st;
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
    return st;
}

bool vincularValores(sqlite3_stmt *st, const QVariantList &valores)
{
    bool ok = true;
    for (int i = 0; i < valores.size() && ok; ++i) {
        const QVariant &v = valores.at(i);
        int rc;
        if (v.isNull()) {
            rc = sqlite3_bind_null(st, i + 1);
        } else if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int
                   || v.typeId() == QMetaType::UInt || v.typeId() == QMetaType::Bool) {
            rc = sqlite3_bind_int64(st, i + 1, v.toLongLong());
        } else if (v.typeId() == QMetaType::Double) {
            rc = sqlite3_bind_double(st, i + 1, v.toDouble());
        } else if (v.typeId() == QMetaType::QString) {
            // The text stays alive in the statement's values until the step is done.
            const QString *t = static_cast<const QString *>(v.constData());
            rc = sqlite3_bind_text16(st, i + 1, t->utf16(), int(t->size()) * int(sizeof(QChar)), SQLITE_STATIC);
        } else {
            const QString t = v.toString();
            rc = sqlite3_bind_text16(st, i + 1, t.utf16(), int(t.size()) * int(sizeof(QChar)), SQLITE_TRANSIENT);
        }
        ok = rc == SQLITE_OK;
    }
    return ok;
}

// Runs a statement with its values bound, through the prepared statement kept for its text. A
// statement whose "?" do not match its values in number fails: a "?" left without its value would
// compare with Null and quietly select nothing.
bool executarVinculado(const ComandoSql &c, bool &generica)
{
    sqlite3 *h = handleSqlite(cnnBanco.db());
    if (!h)
        return false;
    sqlite3_stmt *st = comandoGuardado(h, c.texto);
    if (!st)
        return false;
    if (sqlite3_bind_parameter_count(st) != c.valores.size()) {
        qWarning("%s", qPrintable(QStringLiteral("O comando tem %1 valores para %2 marcas: %3")
                                      .arg(c.valores.size())
                                      .arg(sqlite3_bind_parameter_count(st))
                                      .arg(c.texto)));
        return false;
    }
    bool ok = vincularValores(st, c.valores);
    if (ok) {
        const int rc = sqlite3_step(st);
        ok = rc == SQLITE_DONE || rc == SQLITE_ROW;
        if (!ok) {
            generica = (sqlite3_extended_errcode(h) & 0xff) == SQLITE_CONSTRAINT;
            qWarning("%s", sqlite3_errmsg(h));
        }
    }
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    return ok;
}

}  // namespace

// ---- Conexao --------------------------------------------------------------------------------

bool Conexao::aberta() const
{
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
    m_transacao = db().transaction();
    return m_transacao;
}

bool Conexao::CommitTrans()
{
    if (!m_transacao)
        return false;
    const bool ok = db().commit();
    if (ok)
        m_transacao = false;
    return ok;
}

bool Conexao::RollbackTrans()
{
    if (!m_transacao)
        return false;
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
        if (!recusa.isEmpty())
            PELK_RAISE(0x80040E14u, QStringLiteral("Connection"), recusa);
        PELK_RAISE(falhaGenerica(q.lastError()) ? 0x80004005u : 0x80040E14u, QStringLiteral("Connection"),
                   descricaoErro(q.lastError()));
    }
}

// ---- opening ---------------------------------------------------------------------------------

namespace {

const QFileDevice::Permissions SoDono = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// What the file in the data folder holds, decided by its contents.
enum class Conteudo {
    Vazio,       // no object at all (a new file, or a creation that was cut short and rolled back)
    Nosso,       // the program's tables
    Alheio,      // an SQLite database of something else
    Danificado,  // not SQLite at all, a header that disagrees with the length, or a failed check
    Ilegivel,    // the engine could not read it (permissions, a folder in its place …)
};

bool erroDeDano(const QSqlError &e)
{
    bool ok = false;
    const int codigo = e.nativeErrorCode().toInt(&ok) & 0xff;
    return ok && (codigo == SQLITE_CORRUPT || codigo == SQLITE_NOTADB);
}

// The file's header agrees with its length: the magic text, a page size the engine can have,
// and as many whole pages as the header counts (a copy cut short, or cut within a page, has
// fewer). A header whose page count the engine does not keep up to date (an old writer) only
// asks for whole pages. An empty file has no header yet.
bool cabecalhoCoerente(const QString &caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const qint64 tamanho = f.size();
    if (tamanho == 0)
        return true;
    const QByteArray c = f.read(100);
    if (c.size() < 100 || !c.startsWith(QByteArrayLiteral("SQLite format 3\0")))
        return false;
    const auto u8 = [&c](int i) { return quint32(quint8(c[i])); };
    const auto u32 = [&](int i) { return u8(i) << 24 | u8(i + 1) << 16 | u8(i + 2) << 8 | u8(i + 3); };
    quint32 pagina = u8(16) << 8 | u8(17);
    if (pagina == 1)
        pagina = 65536;
    if (pagina < 512 || (pagina & (pagina - 1)) != 0)
        return false;
    const quint32 paginas = u32(28);
    if (paginas != 0 && u32(24) == u32(92))
        return tamanho == qint64(paginas) * pagina;
    return tamanho % pagina == 0;
}

// What the file holds. completo walks every table and index of the file (the integrity check,
// which reads the whole file: seconds on an office's years); otherwise the header, the schema's
// own pages and the schema's text are judged, which costs the same on any size.
Conteudo examinar(const QSqlDatabase &d, bool completo)
{
    QSqlQuery q(d);
    // The first read rolls back a change that was cut short (its journal), so the header is
    // judged as the engine will use it.
    if (!q.exec(completo ? QStringLiteral("PRAGMA quick_check") : QStringLiteral("PRAGMA quick_check(sqlite_master)")))
        return erroDeDano(q.lastError()) ? Conteudo::Danificado : Conteudo::Ilegivel;
    QStringList achados;
    while (q.next())
        achados << q.value(0).toString();
    if (q.lastError().isValid())
        return erroDeDano(q.lastError()) ? Conteudo::Danificado : Conteudo::Ilegivel;
    if (achados != QStringList{QStringLiteral("ok")})
        return Conteudo::Danificado;
    if (!cabecalhoCoerente(d.databaseName()))
        return Conteudo::Danificado;
    if (!q.exec(QStringLiteral("SELECT lower(name), type FROM sqlite_master WHERE name NOT LIKE 'sqlite\\_%' ESCAPE '\\'")))
        return erroDeDano(q.lastError()) ? Conteudo::Danificado : Conteudo::Ilegivel;
    QStringList tabelas;
    bool algum = false;
    while (q.next()) {
        algum = true;
        if (q.value(1).toString() == QLatin1String("table"))
            tabelas << q.value(0).toString();
    }
    if (!algum)
        return Conteudo::Vazio;
    // Every version of the program had the taxpayer register and the declaration headers; older
    // files may lack later tables, which the upkeep does not need.
    if (tabelas.contains(QLatin1String("pelk_contribuinte")) && tabelas.contains(QLatin1String("pelk_declaracao")))
        return Conteudo::Nosso;
    return Conteudo::Alheio;
}

// Group and others may not even read the taxpayers' books.
bool alemDoDono(QFileDevice::Permissions p)
{
    return p & (QFileDevice::ExeOwner | QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);
}

// Opens the connection on the file in the data folder and makes sure it holds the program's
// tables. False when it cannot be used; motivo then says why, when the user can act on it, and
// danificado tells a damaged file (which a backup set can replace) from the other refusals.
bool abrirArquivo(const QString &caminho, bool &criado, QString &motivo, bool &danificado)
{
    if (!QFileInfo::exists(caminho)) {
        // Readable by its owner only from its first byte.
        QFile f(caminho);
        criado = f.open(QIODevice::WriteOnly | QIODevice::NewOnly, SoDono);
        f.close();
    }
    // The whole file is read only when the last run did not end cleanly (its lock left behind, or
    // the journal of a change it cut short): a run that ended well left a file the engine had
    // written whole, and reading several years of an office at every start costs seconds.
    const bool completo = pelk::travaHerdada() || QFileInfo::exists(caminho + QStringLiteral("-journal"));
    Conteudo conteudo = Conteudo::Ilegivel;
    {
        QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), Conexao::nomeConexao());
        d.setDatabaseName(caminho);
        if (!d.open())
            return false;
        sqlite3 *h = handleSqlite(d);
        if (!h || !pelk::dialeto::registrarFuncoes(h))
            return false;
        // Nothing before the schema's creation writes to the file: a refused file is left as it
        // was found (only the engine's journal of a change that was cut short is rolled back).
        conteudo = examinar(d, completo);
        QSqlQuery q(d);
        if (!q.exec(QStringLiteral("PRAGMA foreign_keys = ON")))
            return false;
    }
    const QString nativo = QDir::toNativeSeparators(caminho);
    switch (conteudo) {
    case Conteudo::Nosso:
        break;
    case Conteudo::Vazio:
        if (!pelk::esquema::criarBanco(&motivo))
            return false;
        break;
    case Conteudo::Alheio:
        motivo = QStringLiteral("O arquivo %1 não é um banco de dados do PELK e não foi alterado.\r\n"
                                "Mova-o para outra pasta (ou mude o seu nome) para que o PELK crie um banco de "
                                "dados novo.")
                     .arg(nativo);
        return false;
    case Conteudo::Danificado:
        motivo = QStringLiteral("O banco de dados %1 está danificado e não pode ser aberto. O arquivo não foi "
                                "alterado.\r\nRestaure uma cópia de segurança dele, ou procure o suporte.")
                     .arg(nativo);
        danificado = true;
        return false;
    case Conteudo::Ilegivel:
        return false;
    }
    if (alemDoDono(QFile::permissions(caminho)))
        QFile::setPermissions(caminho, SoDono);
    return true;
}

}  // namespace

}  // namespace ModPelk

pelk::ConteudoBanco pelk::examinarArquivoBanco(const QString &caminho)
{
    using ModPelk::Conteudo;
    // Opening a missing file read-only fails instead of creating it.
    if (!QFileInfo(caminho).isFile())
        return ConteudoBanco::Ilegivel;
    static int serie = 0;
    const QString nome = QStringLiteral("pelk_exame_%1").arg(++serie);
    Conteudo c = Conteudo::Ilegivel;
    {
        QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nome);
        d.setDatabaseName(caminho);
        d.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        // A copy about to take the database's place is read whole.
        if (d.open())
            c = ModPelk::examinar(d, true);
        d.close();
    }
    QSqlDatabase::removeDatabase(nome);
    switch (c) {
    case Conteudo::Vazio: return ConteudoBanco::Vazio;
    case Conteudo::Nosso: return ConteudoBanco::Nosso;
    case Conteudo::Alheio: return ConteudoBanco::Alheio;
    case Conteudo::Danificado: return ConteudoBanco::Danificado;
    case Conteudo::Ilegivel: break;
    }
    return ConteudoBanco::Ilegivel;
}

namespace ModPelk {

bool AbreBd()
{
    const QString caminho = pelk::caminhoBanco();
    const QString aviso = QStringLiteral("Aviso do Sistema");
    bool ok = false;
    bool criado = false;
    bool danificado = false;
    QString motivo;
    try {
        cnnBanco.Close();
        switch (pelk::travarPastaDados()) {
        case pelk::Trava::Obtida:
            ok = abrirArquivo(caminho, criado, motivo, danificado);
            break;
        case pelk::Trava::EmUso:
            MsgBox(QStringLiteral("O PELK já está aberto com o banco de dados %1.\r\n"
                                  "Use a janela do PELK que já está aberta, ou feche-a antes de abrir o programa outra "
                                  "vez.")
                       .arg(QDir::toNativeSeparators(caminho)),
                   Botoes::Ok, Icone::Exclamacao, aviso);
            pelk::EncerrarPrograma(1);
        case pelk::Trava::Falhou:
            qWarning("PELK: não foi possível criar %s", qPrintable(pelk::caminhoTrava()));
            break;
        }
        if (ok)
            Buscar_Maquina();
    } catch (const pelk::ProgramaEncerrado &) {
        throw;
    } catch (...) {
        ok = false;
    }
    if (!ok) {
        cnnBanco.Close();
        // A file made by this start holds nothing worth keeping.
        if (criado)
            QFile::remove(caminho);
        const QString restauracao = pelk::servicos::nomes::RestauracaoBancoDanificado;
        if (danificado && pelk::servicos::disponivel(restauracao)) {
            // The restore wizard is made for this, and the main window that offers it never
            // opens: it is offered here. Every way out of it ends the program.
            const QString oferta =
                QStringLiteral("O banco de dados %1 está danificado e não pode ser aberto. O arquivo não foi "
                               "alterado.\r\nDeseja restaurar agora uma cópia de segurança? O banco de dados "
                               "danificado será guardado com o nome \"Cópia de %2\".")
                    .arg(QDir::toNativeSeparators(caminho), QFileInfo(caminho).fileName());
            if (MsgBox(oferta, Botoes::SimNao, Icone::Critico, aviso) == pelk::Resposta::Sim)
                pelk::servicos::executar(restauracao);
        } else if (!motivo.isEmpty()) {
            MsgBox(motivo, Botoes::Ok, Icone::Critico, aviso);
        }
        MsgBox(QStringLiteral("Não foi possivel estabelecer conexão com Banco de Dados"), Botoes::Ok, Icone::Critico,
               aviso);
        pelk::EncerrarPrograma(1);
    }
    return true;
}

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
    QSqlQuery q(cnnBanco.db());
    return q.exec(QStringLiteral("SELECT 1 FROM ") + nome);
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
    if (comando.valido && cnnBanco.aberta() && executarVinculado(comando, generica))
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

// ---- the column/value buffer -----------------------------------------------------------------

QString SqlTexto(const QString &valor)
{
    QString s;
    s.reserve(valor.size() + 2);
    s += QLatin1Char('\'');
    if (valor.contains(QLatin1Char('\'')))
        s += QString(valor).replace(QLatin1Char('\''), QLatin1String("''"));
    else
        s += valor;
    s += QLatin1Char('\'');
    return s;
}

// Blanks, an optional sign, digits with at most one point, an optional exponent, blanks. Scanned by
// hand: it runs for every bare value of every statement the buffer builds.
bool NumeroSimples(const QString &valor)
{
    const int n = int(valor.size());
    int i = 0;
    auto espacos = [&] {
        while (i < n && valor[i].isSpace())
            ++i;
    };
    auto digitos = [&] {
        const int inicio = i;
        while (i < n && valor[i] >= QLatin1Char('0') && valor[i] <= QLatin1Char('9'))
            ++i;
        return i - inicio;
    };
    espacos();
    if (i < n && (valor[i] == QLatin1Char('+') || valor[i] == QLatin1Char('-'))) {
        ++i;
        espacos();
    }
    int antes = digitos(), depois = 0;
    if (i < n && valor[i] == QLatin1Char('.')) {
        ++i;
        depois = digitos();
    }
    if (antes == 0 && depois == 0)
        return false;
    if (i < n && (valor[i] == QLatin1Char('e') || valor[i] == QLatin1Char('E'))) {
        ++i;
        if (i < n && (valor[i] == QLatin1Char('+') || valor[i] == QLatin1Char('-')))
            ++i;
        if (digitos() == 0)
            return false;
    }
    espacos();
    return i == n;
}

QString Str(double valor)
{
    QString s;
    if (std::floor(valor) == valor && std::fabs(valor) < 1e15)
        s = QString::number(qint64(valor));
    else
        s = QString::number(valor, 'g', 15);
    return valor < 0 ? s : QLatin1Char(' ') + s;
}

QString Str(qint64 valor)
{
    return valor < 0 ? QString::number(valor) : QLatin1Char(' ') + QString::number(valor);
}

double Val(const QString &texto)
{
    QString t;
    t.reserve(texto.size());
    for (QChar c : texto)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            t += c;
    int i = 0;
    QString num;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+')))
        num += t[i++];
    bool digitos = false, ponto = false;
    while (i < t.size()) {
        const QChar c = t[i];
        if (c.isDigit() && c.unicode() <= '9') {
            num += c;
            digitos = true;
        } else if (c == QLatin1Char('.') && !ponto) {
            num += c;
            ponto = true;
        } else {
            break;
        }
        ++i;
    }
    if (!digitos)
        return 0;
    if (i < t.size() && (t[i] == QLatin1Char('e') || t[i] == QLatin1Char('E') || t[i] == QLatin1Char('d')
                         || t[i] == QLatin1Char('D'))) {
        int j = i + 1;
        QString exp = QStringLiteral("e");
        if (j < t.size() && (t[j] == QLatin1Char('-') || t[j] == QLatin1Char('+')))
            exp += t[j++];
        bool temExp = false;
        while (j < t.size() && t[j].isDigit() && t[j].unicode() <= '9') {
            exp += t[j++];
            temExp = true;
        }
        if (temExp)
            num += exp;
    }
    return num.toDouble();
}

namespace {

// A plain number as the engine reads the same text in a statement: whole numbers as integers,
// the rest as doubles.
QVariant numeroVinculado(const QString &texto)
{
    // Read through const access only: a writable copy would be detached for every value.
    const QString t = texto.contains(QLatin1Char(' ')) ? QString(texto).remove(QLatin1Char(' ')) : texto;
    // Whole numbers of up to eighteen digits are read here; anything else by the library.
    bool inteiro = !t.isEmpty() && t.size() <= 19;
    qint64 v = 0;
    int i = 0;
    const bool neg = inteiro && (t[0] == QLatin1Char('-') || t[0] == QLatin1Char('+'));
    if (neg)
        i = 1;
    inteiro = inteiro && i < t.size() && t.size() - i <= 18;
    for (; inteiro && i < t.size(); ++i) {
        const QChar c = t[i];
        inteiro = c >= QLatin1Char('0') && c <= QLatin1Char('9');
        v = v * 10 + (c.unicode() - '0');
    }
    if (inteiro)
        return t[0] == QLatin1Char('-') ? -v : v;
    // A plain decimal of up to fifteen digits is its digits over a power of ten: one division, as
    // exact as the library's reading of the same text.
    static const double potencias[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    qint64 digitos = 0;
    int casas = -1, quantos = 0;
    bool simples = !t.isEmpty();
    for (int k = (t[0] == QLatin1Char('-') || t[0] == QLatin1Char('+')) ? 1 : 0; simples && k < t.size(); ++k) {
        const QChar c = t[k];
        if (c == QLatin1Char('.') && casas < 0) {
            casas = 0;
        } else if (c >= QLatin1Char('0') && c <= QLatin1Char('9') && quantos < 15) {
            digitos = digitos * 10 + (c.unicode() - '0');
            ++quantos;
            if (casas >= 0)
                ++casas;
        } else {
            simples = false;
        }
    }
    if (simples && quantos > 0 && casas >= 0) {
        const double d = double(digitos) / potencias[casas];
        return t[0] == QLatin1Char('-') ? -d : d;
    }
    return t.toDouble();
}

}  // namespace

qint16 CriaColuna(const QString &coluna, const QString &valor, qint16 &contador, qint16 codigo)
{
    if (contador <= 0) {
        // A builder starts its own statement.
        g_estouro = false;
        contador = 0;
    }
    ++contador;
    if (contador > LimiteColunas) {
        // The statement cannot be built: it fails when run, and the program goes on.
        g_estouro = true;
        MsgBox(QStringLiteral("Erro de Sistema - limite de VetValor atingido"));
        return contador;
    }
    VetColuna[contador] = coluna;
    bool invalido = false;
    QString literal;
    QVariant vinculo;
    // A date the statement's conversion would refuse makes it fail, as the engine would.
    const auto data = [&](const QString &ddmmaaaa) {
        literal = QStringLiteral("To_Date(") + SqlTexto(ddmmaaaa) + QStringLiteral(",'dd-mm-yyyy')");
        const QDate d = pelk::dialeto::lerToDate(ddmmaaaa, QStringLiteral("dd-mm-yyyy"));
        invalido = !d.isValid();
        vinculo = pelk::dialeto::dataArmazenada(d);
    };
    switch (codigo) {
    case 0:
    case 4:
    case 5:
        literal = valor;
        invalido = !NumeroSimples(valor);
        if (!invalido)
            vinculo = numeroVinculado(valor);
        break;
    case 1:
        literal = SqlTexto(valor);
        vinculo = valor.isNull() ? QString(QLatin1String("")) : valor;
        break;
    case 2:
        if (valor.isEmpty()) {
            literal = QStringLiteral("NULL");
            vinculo = QVariant(QMetaType::fromType<QString>());
        } else {
            data(valor.mid(6, 2) + QLatin1Char('-') + valor.mid(4, 2) + QLatin1Char('-') + valor.mid(0, 4));
        }
        break;
    case 3:
        if (valor.isEmpty() || Val(valor) == 0) {
            literal = QStringLiteral("NULL");
            vinculo = QVariant(QMetaType::fromType<QString>());
        } else {
            data(valor.mid(0, 2) + QLatin1Char('-') + valor.mid(2, 2) + QLatin1Char('-') + valor.mid(4, 4));
        }
        break;
    case 6:
        literal = Str(Val(valor));
        vinculo = numeroVinculado(literal);
        break;
    case 7: {
        literal = QStringLiteral("CDate(") + SqlTexto(valor) + QLatin1Char(')');
        const QDate d = pelk::dialeto::lerData(valor);
        invalido = !d.isValid();
        vinculo = pelk::dialeto::dataArmazenada(d);
        break;
    }
    default:
        MsgBox(QStringLiteral("CriaColuna - Tipo de conversão de dados inválido=") + QString::number(codigo));
        invalido = true;
        literal.clear();
        break;
    }
    VetValor[contador] = std::move(literal);
    g_vinculo[contador] = std::move(vinculo);
    g_valorInvalido[contador] = invalido;
    return contador;
}

namespace {

// The command of the buffer's slots 1 to intQtdColunas on the statement text `texto`: the values
// are copied out of the buffer now, so the command runs with them whatever fills the buffer next.
ComandoSql comandoDoBuffer(QString texto)
{
    const int n = qBound(0, int(intQtdColunas), LimiteColunas);
    ComandoSql c;
    c.texto = std::move(texto);
    c.valido = !g_estouro && intQtdColunas >= 1 && intQtdColunas <= LimiteColunas;
    c.valores.reserve(n);
    c.literais.reserve(n);
    for (int i = 1; i <= n; ++i) {
        c.valido = c.valido && !g_valorInvalido[i];
        c.valores << g_vinculo[i];
        c.literais << VetValor[i];
    }
    return c;
}

// The statement text of an insert by its table and columns: a batch writes a few shapes row after
// row, so each text is built once and only the values change.
const QString &textoInsercao(const QString &tabela, int n)
{
    struct Forma {
        QString tabela;
        QStringList colunas;
        QString texto;   // "Insert into T (a,b) Values (?,?)"
    };
    static Forma formas[8];
    static int proxima = 0;
    for (const Forma &f : formas) {
        bool mesma = f.tabela == tabela && f.colunas.size() == n && !f.texto.isNull();
        for (int i = 1; i <= n && mesma; ++i)
            mesma = f.colunas.at(i - 1) == VetColuna[i];
        if (mesma)
            return f.texto;
    }
    Forma &f = formas[proxima];
    proxima = (proxima + 1) % 8;
    QString colunas, marcas;
    f.colunas.clear();
    for (int i = 1; i <= n; ++i) {
        colunas += VetColuna[i];
        colunas += QLatin1Char(',');
        marcas += QLatin1String("?,");
        f.colunas << VetColuna[i];
    }
    colunas.chop(colunas.endsWith(QLatin1Char(',')) ? 1 : 0);
    marcas.chop(marcas.endsWith(QLatin1Char(',')) ? 1 : 0);
    f.tabela = tabela;
    f.texto = QStringLiteral("Insert into ") + tabela + QStringLiteral(" (") + colunas + QStringLiteral(") Values (")
              + marcas + QLatin1Char(')');
    return f.texto;
}

}  // namespace

QString ComandoSql::escrito() const
{
    QString r;
    r.reserve(texto.size() + 8 * literais.size());
    int k = 0;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('[')) {
            // A quoted text or a bracketed name goes as it is, a "?" in it included.
            const QChar fim = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            qsizetype j = texto.indexOf(fim, i + 1);
            if (j < 0)
                j = texto.size() - 1;
            r += QStringView(texto).mid(i, j - i + 1);
            i = j;
        } else if (c == QLatin1Char('?') && k < literais.size()) {
            r += literais.at(k++);
        } else {
            r += c;
        }
    }
    return r;
}

ComandoSql PreparaInsert(const QString &tabela)
{
    return comandoDoBuffer(textoInsercao(tabela, qBound(0, int(intQtdColunas), LimiteColunas)));
}

ComandoSql PreparaUpdate(const QString &tabela, const QString &condicao, const QVariantList &valoresCondicao)
{
    const int n = qBound(0, int(intQtdColunas), LimiteColunas);
    QString marcas;
    for (int i = 1; i <= n; ++i)
        marcas += VetColuna[i] + QStringLiteral(" = ?, ");
    if (marcas.endsWith(QLatin1String(", ")))
        marcas[marcas.size() - 2] = QLatin1Char(' ');
    // The condition stays as written; a "?" inside one of its quoted texts is only text.
    ComandoSql c = comandoDoBuffer(QStringLiteral("Update ") + tabela + QStringLiteral(" Set ") + marcas
                                   + QStringLiteral(" Where ") + condicao);
    c.valores += valoresCondicao;
    return c;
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
