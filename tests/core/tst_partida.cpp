// Opening the database at start: what the file holds decides whether the schema is created in
// it or the file is refused untouched; the data folder and the file are the owner's only; a
// second instance on the same data folder is refused; a bad municipality list stops the first
// start and leaves nothing behind.
#include "ProgramaTestes.h"
#include "ModPelk.h"
#include "Config.h"
#include "Erro.h"
#include "PelkTeste.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>
#include <sys/stat.h>

using namespace pelk;

namespace {

const QString ErroConexao = QStringLiteral("Não foi possivel estabelecer conexão com Banco de Dados");

QByteArray conteudo(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void gravar(const QString &caminho, const QByteArray &bytes)
{
    QFile f(caminho);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

unsigned modo(const QString &caminho)
{
    struct stat st {};
    if (::stat(QFile::encodeName(caminho).constData(), &st) != 0)
        return 0;
    return st.st_mode & 07777;
}

// An SQLite file made outside the program, with these statements.
void criarSqlite(const QString &caminho, const QStringList &comandos)
{
    {
        QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fora"));
        d.setDatabaseName(caminho);
        QVERIFY(d.open());
        QSqlQuery q(d);
        for (const QString &c : comandos)
            QVERIFY2(q.exec(c), qPrintable(c));
        d.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("fora"));
}

// True when AbreBd ended the program.
bool abreBdEncerra()
{
    try {
        ModPelk::AbreBd();
    } catch (const ProgramaEncerrado &) {
        return true;
    }
    return false;
}

// The second process, started and waiting with the lock held or the creation half done.
class Ajudante {
public:
    bool iniciar(const QString &modo, const QString &arquivo)
    {
        m_p.start(QStringLiteral(AJUDANTE_PARTIDA), {modo, arquivo});
        return m_p.waitForStarted() && m_p.waitForReadyRead(30000) && m_p.readAll().startsWith("pronto");
    }
    // Dies as a killed program dies: nothing it held is let go.
    void matar()
    {
        m_p.kill();
        m_p.waitForFinished();
    }
    ~Ajudante()
    {
        if (m_p.state() != QProcess::NotRunning)
            matar();
    }

private:
    QProcess m_p;
};

}  // namespace

class TstPartida : public QObject {
    Q_OBJECT
    std::unique_ptr<teste::Ambiente> amb;
    // The bytes of a database as the program leaves it after its first start, and of an SQLite
    // database of some other program.
    QByteArray bancoPronto, bancoAlheio;
    // A database of the program with a table of its own whose data pages in the middle were
    // overwritten: header, length and schema as the engine wrote them.
    QByteArray bancoPaginasDanificadas;
    // The domain rows such a database holds.
    int ufs = 0, cfops = 0;

    GravadorMensagens &msgs() { return amb->mensagens(); }

    // The database the connection holds has the schema and the domain rows, and nobody spoke.
    void confereBancoCompleto()
    {
        QVERIFY(ModPelk::cnnBanco.aberta());
        QCOMPARE(msgs().textos(), QStringList());
        QCOMPARE(teste::contar(QStringLiteral("SELECT count(*) FROM PELK_UF")), ufs);
        QCOMPARE(teste::contar(QStringLiteral("SELECT count(*) FROM PELK_CFOP")), cfops);
        QVERIFY(ModPelk::ExisteTabela(QStringLiteral("PELK_ECF_View")));
    }

private slots:
    void initTestCase()
    {
        teste::Ambiente inicial;
        QVERIFY(inicial.abrirBancoNovo());
        ufs = teste::contar(QStringLiteral("SELECT count(*) FROM PELK_UF"));
        cfops = teste::contar(QStringLiteral("SELECT count(*) FROM PELK_CFOP"));
        QVERIFY(ufs > 0 && cfops > 0);
        ModPelk::cnnBanco.Close();
        bancoPronto = conteudo(caminhoBanco());
        QVERIFY(bancoPronto.size() > 16 * 4096);

        const QString alheio = QDir(inicial.pasta()).filePath(QStringLiteral("alheio.db"));
        criarSqlite(alheio, {QStringLiteral("CREATE TABLE clientes (id INTEGER PRIMARY KEY, nome TEXT)"),
                             QStringLiteral("INSERT INTO clientes VALUES (1, 'Ana')")});
        bancoAlheio = conteudo(alheio);
        QVERIFY(!bancoAlheio.isEmpty());

        const QString comLastro = QDir(inicial.pasta()).filePath(QStringLiteral("lastro.db"));
        gravar(comLastro, bancoPronto);
        criarSqlite(comLastro, {QStringLiteral("CREATE TABLE lastro (x BLOB)"),
                                QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                               "WHERE i < 3000) INSERT INTO lastro SELECT randomblob(200) FROM n")});
        bancoPaginasDanificadas = conteudo(comLastro);
        // The table's pages follow the ones the program wrote; one in the middle of them.
        const qsizetype pagina = 4096;
        const qsizetype meio = (bancoPronto.size() + bancoPaginasDanificadas.size()) / 2 / pagina * pagina;
        QVERIFY(meio > bancoPronto.size());
        bancoPaginasDanificadas.replace(meio, pagina, QByteArray(pagina, '\xa5'));
    }
    void init() { amb = std::make_unique<teste::Ambiente>(); }
    void cleanup() { amb.reset(); }

    void arquivoSemTabelasRecebeOEsquema_data()
    {
        QTest::addColumn<QStringList>("comandos");   // empty: a file of zero bytes
        QTest::newRow("zero bytes") << QStringList();
        QTest::newRow("SQLite without tables") << QStringList{QStringLiteral("PRAGMA user_version = 7")};
        QTest::newRow("SQLite whose tables were dropped")
            << QStringList{QStringLiteral("CREATE TABLE PELK_CONTRIBUINTE (IE INTEGER)"),
                           QStringLiteral("DROP TABLE PELK_CONTRIBUINTE")};
    }
    void arquivoSemTabelasRecebeOEsquema()
    {
        QFETCH(QStringList, comandos);
        if (comandos.isEmpty())
            gravar(caminhoBanco(), QByteArray());
        else
            criarSqlite(caminhoBanco(), comandos);
        QVERIFY(QFile::exists(caminhoBanco()));
        QVERIFY(ModPelk::AbreBd());
        confereBancoCompleto();
    }

    void primeiraPartidaInterrompidaECompletada()
    {
        pastaDados();
        {
            Ajudante a;
            QVERIFY(a.iniciar(QStringLiteral("criar"), caminhoBanco()));
            a.matar();
        }
        // What the killed start left: half-made tables in the file and the engine's journal.
        QVERIFY(QFile::exists(caminhoBanco() + QStringLiteral("-journal")));
        QVERIFY(QFileInfo(caminhoBanco()).size() > 0);
        QVERIFY(ModPelk::AbreBd());
        confereBancoCompleto();
        QCOMPARE(teste::contar(QStringLiteral("SELECT count(*) FROM PELK_CONTRIBUINTE")), 0);
    }

    void arquivoRecusadoFicaIntacto_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("inicio");   // the first message, up to the file's name
        const QString danificado = QStringLiteral("O banco de dados ");
        QTest::newRow("truncated copy") << bancoPronto.left(bancoPronto.size() / 2) << danificado;
        QTest::newRow("truncated within a page") << bancoPronto.left(bancoPronto.size() - 1000) << danificado;
        QTest::newRow("garbage") << QByteArray(8192, '\xa5') << danificado;
        QByteArray cabecalhoFalso = bancoPronto.left(4096);
        cabecalhoFalso.append(QByteArray(4096, 'x'));
        QTest::newRow("SQLite header, garbage after") << cabecalhoFalso << danificado;
        QTest::newRow("someone else's database") << bancoAlheio << QStringLiteral("O arquivo ");
    }
    void arquivoRecusadoFicaIntacto()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, inicio);
        gravar(caminhoBanco(), bytes);
        QVERIFY(abreBdEncerra());
        QCOMPARE(msgs().textos().size(), 2);
        const QString motivo = msgs().textos().first();
        QVERIFY2(motivo.startsWith(inicio + QDir::toNativeSeparators(caminhoBanco()) + QLatin1Char(' ')),
                 qPrintable(motivo));
        if (inicio.startsWith(QLatin1String("O banco")))
            QVERIFY2(motivo.contains(QStringLiteral("está danificado e não pode ser aberto")), qPrintable(motivo));
        else
            QVERIFY2(motivo.contains(QStringLiteral("não é um banco de dados do PELK")), qPrintable(motivo));
        QCOMPARE(msgs().mostradas().first().titulo, QStringLiteral("Aviso do Sistema"));
        QCOMPARE(msgs().textos().last(), ErroConexao);
        QCOMPARE(msgs().encerramentos(), 1);
        QVERIFY(!ModPelk::cnnBanco.aberta());
        QCOMPARE(conteudo(caminhoBanco()), bytes);
    }

    // Reading the whole file is kept for a start after a run that did not end cleanly: a clean
    // start judges the header and the schema only, so damage within the data pages passes it.
    void paginasDanificadasLidasSoAposFimSujo_data()
    {
        QTest::addColumn<bool>("fimSujo");   // the last run was killed: its lock is left behind
        QTest::newRow("clean end") << false;
        QTest::newRow("lock left behind") << true;
    }
    void paginasDanificadasLidasSoAposFimSujo()
    {
        QFETCH(bool, fimSujo);
        gravar(caminhoBanco(), bancoPaginasDanificadas);
        if (fimSujo) {
            Ajudante morto;
            QVERIFY(morto.iniciar(QStringLiteral("travar"), caminhoTrava()));
            morto.matar();
            QVERIFY(QFile::exists(caminhoTrava()));
        }
        const bool encerrou = abreBdEncerra();
        if (!fimSujo) {
            QVERIFY(!encerrou);
            QVERIFY(ModPelk::cnnBanco.aberta());
            QCOMPARE(msgs().textos(), QStringList());
            return;
        }
        QVERIFY(encerrou);
        QCOMPARE(msgs().textos().size(), 2);
        QVERIFY2(msgs().textos().first().contains(QStringLiteral("está danificado e não pode ser aberto")),
                 qPrintable(msgs().textos().first()));
        QVERIFY(!ModPelk::cnnBanco.aberta());
        QCOMPARE(conteudo(caminhoBanco()), bancoPaginasDanificadas);
    }

    void pastaEArquivoSoDoDono_data()
    {
        QTest::addColumn<unsigned>("mascara");
        QTest::newRow("umask 000") << 0000u;
        QTest::newRow("umask 002") << 0002u;
        QTest::newRow("umask 022") << 0022u;
        QTest::newRow("umask 077") << 0077u;
    }
    void pastaEArquivoSoDoDono()
    {
        QFETCH(unsigned, mascara);
        struct Mascara {
            mode_t antes;
            ~Mascara() { ::umask(antes); }
        } mascaraDoTeste{::umask(mascara)};
        const QString pasta = pastaDados();
        QVERIFY(ModPelk::AbreBd());
        QCOMPARE(modo(pasta), 0700u);
        QCOMPARE(modo(caminhoBanco()), 0600u);
        QCOMPARE(msgs().textos(), QStringList());
    }

    void pastaEArquivoAbertosDemaisSaoFechados()
    {
        QVERIFY(amb->abrirBancoNovo());
        ModPelk::cnnBanco.Close();
        const QString pasta = pastaDados();
        QVERIFY(::chmod(QFile::encodeName(pasta).constData(), 0755) == 0);
        QVERIFY(::chmod(QFile::encodeName(caminhoBanco()).constData(), 0644) == 0);
        // The next start finds them so.
        reiniciarConfiguracao();
        QVERIFY(ModPelk::AbreBd());
        QCOMPARE(modo(pasta), 0700u);
        QCOMPARE(modo(caminhoBanco()), 0600u);
    }

    void segundaInstanciaRecusada()
    {
        QLockFile outra(caminhoTrava());
        outra.setStaleLockTime(0);
        QVERIFY(outra.tryLock(0));
        QVERIFY(abreBdEncerra());
        QCOMPARE(msgs().textos().size(), 1);
        QVERIFY2(msgs().textos().first().startsWith(QStringLiteral("O PELK já está aberto")),
                 qPrintable(msgs().textos().first()));
        QCOMPARE(msgs().mostradas().first().titulo, QStringLiteral("Aviso do Sistema"));
        QVERIFY(!ModPelk::cnnBanco.aberta());
        // Refused before the file was touched.
        QVERIFY(!QFile::exists(caminhoBanco()));
    }

    void travaSobreviveAoFechamentoDaConexao()
    {
        QVERIFY(ModPelk::AbreBd());
        // As a database utility does: close, and reopen when it is done.
        ModPelk::cnnBanco.Close();
        QLockFile outra(caminhoTrava());
        outra.setStaleLockTime(0);
        QVERIFY(!outra.tryLock(0));
        QVERIFY(ModPelk::AbreBd());
        QVERIFY(ModPelk::cnnBanco.aberta());
        QCOMPARE(msgs().textos(), QStringList());
    }

    void travaDeOutroProcesso()
    {
        Ajudante outro;
        QVERIFY(outro.iniciar(QStringLiteral("travar"), caminhoTrava()));
        QVERIFY(abreBdEncerra());
        QCOMPARE(msgs().textos().size(), 1);
        QVERIFY(msgs().textos().first().startsWith(QStringLiteral("O PELK já está aberto")));

        // The other instance was killed: its lock is left behind and taken over.
        outro.matar();
        QVERIFY(QFile::exists(caminhoTrava()));
        msgs().limpar();
        QVERIFY(ModPelk::AbreBd());
        QCOMPARE(msgs().textos(), QStringList());
    }

    void municipiosComLinhaRuim_data()
    {
        QTest::addColumn<QString>("linha");
        QTest::addColumn<QString>("problema");
        QTest::newRow("too many columns") << "30;Gama;extra"
                                          << "esperadas 2 colunas separadas por ponto e vírgula, e a linha tem 3";
        QTest::newRow("one column") << "30" << "esperadas 2 colunas separadas por ponto e vírgula, e a linha tem 1";
        QTest::newRow("code with a letter") << "3O;Gama" << "COD_MUNIC deve ser um número inteiro, e não \"3O\"";
        QTest::newRow("fractional code") << "30.5;Gama" << "COD_MUNIC deve ser um número inteiro, e não \"30.5\"";
        QTest::newRow("empty code") << ";Gama" << "COD_MUNIC deve ser um número inteiro, e não \"\"";
        QTest::newRow("empty name") << "30;" << "NOME_MUNIC está vazio";
        QTest::newRow("blank name") << "30;   " << "NOME_MUNIC está vazio";
        QTest::newRow("code repeated") << "10;Gama" << "a linha não pôde ser gravada (";
    }
    void municipiosComLinhaRuim()
    {
        QFETCH(QString, linha);
        QFETCH(QString, problema);
        const QString arquivo = QDir(pastaDados()).filePath(QStringLiteral("municipios.csv"));
        // The bad line is the fourth of the file: a blank line still counts.
        gravar(arquivo, ("COD_MUNIC;NOME_MUNIC\n10;Alfa\n\n" + linha + "\n20;Beta\n").toUtf8());
        QVERIFY(abreBdEncerra());
        QCOMPARE(msgs().textos().size(), 2);
        const QString esperado = QStringLiteral("O arquivo %1 tem um erro na linha 4: ").arg(arquivo) + problema;
        QVERIFY2(msgs().textos().first().startsWith(esperado), qPrintable(msgs().textos().first()));
        QCOMPARE(msgs().textos().last(), ErroConexao);
        QCOMPARE(msgs().encerramentos(), 1);
        QVERIFY(!QFile::exists(caminhoBanco()));

        // Corrected, the next start makes the database from it.
        gravar(arquivo, "COD_MUNIC;NOME_MUNIC\n10;Alfa\n\n20;Beta\n");
        msgs().limpar();
        QVERIFY(ModPelk::AbreBd());
        confereBancoCompleto();
        QCOMPARE(teste::valor(QStringLiteral("SELECT group_concat(NOME_MUNIC, ',') FROM "
                                             "(SELECT NOME_MUNIC FROM PELK_MUNICIPIO ORDER BY COD_MUNIC)")),
                 QStringLiteral("Alfa,Beta"));
    }

    void municipiosRuinsNumArquivoVazioNaoDeixamTabelas()
    {
        // A file left empty by an earlier start is kept, as empty as it was.
        gravar(caminhoBanco(), QByteArray());
        gravar(QDir(pastaDados()).filePath(QStringLiteral("municipios.csv")), "COD_MUNIC;NOME_MUNIC\n10;Alfa\nX;Beta\n");
        QVERIFY(abreBdEncerra());
        QCOMPARE(msgs().textos().size(), 2);
        QVERIFY(QFile::exists(caminhoBanco()));
        QCOMPARE(QFileInfo(caminhoBanco()).size(), 0);
    }
};

PELK_TESTE(TstPartida)
#include "tst_partida.moc"
