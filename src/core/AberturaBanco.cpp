// Opening the database: the judgement of the file in the data folder (and of any file about to
// take its place), the data folder's instance lock, and the boxes of a start that cannot open it.
#include "ModPelk.h"
#include "BancoInterno.h"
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
#include <QSqlError>
#include <QSqlQuery>
#include <sqlite3.h>

namespace ModPelk {

using pelk::Botoes;
using pelk::Icone;
using pelk::MsgBox;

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

pelk::ConteudoBanco pelk::examinarArquivoBanco(const QString &caminho, bool completo)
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
        if (d.open())
            c = ModPelk::examinar(d, completo);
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
        const auto restauracao = pelk::servicos::nomes::RestauracaoBancoDanificado;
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

}  // namespace ModPelk
