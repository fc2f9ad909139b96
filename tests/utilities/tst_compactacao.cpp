// The database compaction: a smaller file holding the same rows, the database untouched and no
// copy left by every failure, the connection open on every way out of the form, and the guard
// against a second compaction.
#include "ProgramaTestes.h"
#include "CancelarNoTrabalho.h"
#include "Compactacao.h"
#include "Config.h"
#include "Dec0080.h"
#include "GuardaCompactacao.h"
#include "ModPelk.h"
#include "NomesServicos.h"
#include "PelkTeste.h"
#include "Servicos.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QSemaphore>
#include <QSet>
#include <atomic>
#include <csignal>
#include <optional>
#include <sys/resource.h>
#include <unistd.h>

using namespace pelk;
using namespace pelk::utilitarios;

namespace {

const QString CompMasPodeUsar = QStringLiteral("mas o sistema pode ser utilizado normalmente.");

QByteArray compBytes(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A table of wide rows of which most are deleted: the file keeps their pages until compacted.
void compEncherEApagar()
{
    teste::executar(QStringLiteral("CREATE TABLE COMP_T (A INTEGER PRIMARY KEY, B TEXT)"));
    teste::executar(QStringLiteral("INSERT INTO COMP_T (A, B) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
                                   "SELECT i + 1 FROM n WHERE i < 3000) SELECT i, hex(randomblob(300)) FROM n"));
    teste::executar(QStringLiteral("DELETE FROM COMP_T WHERE A % 20 <> 0"));
}

// Every table's row count, by name.
QMap<QString, int> compContagens()
{
    QMap<QString, int> c;
    const QStringList tabelas = ModPelk::cnnBanco.db().tables();
    for (const QString &t : tabelas)
        c.insert(t, teste::contar(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(t)));
    return c;
}

// Writes past `limite` bytes of any file fail as on a full disk, for as long as this lives.
class CompDiscoCheio {
public:
    explicit CompDiscoCheio(rlim_t limite)
    {
        m_sinal = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &m_antes);
        rlimit r = m_antes;
        r.rlim_cur = limite;
        ::setrlimit(RLIMIT_FSIZE, &r);
    }
    ~CompDiscoCheio()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_antes);
        std::signal(SIGXFSZ, m_sinal);
    }

private:
    rlimit m_antes{};
    void (*m_sinal)(int) = nullptr;
};

Dec0080 *compFormAberto()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *f = qobject_cast<Dec0080 *>(w); f && f->isVisible())
            return f;
    return nullptr;
}

}  // namespace

class TstCompactacao : public QObject {
    Q_OBJECT
    std::unique_ptr<teste::Ambiente> amb;

    GravadorMensagens &msgs() { return amb->mensagens(); }

    // As the main window opens the form: the connection closed, then the entry run.
    Dec0080 *abrirComoJanelaPrincipal()
    {
        ModPelk::cnnBanco.Close();
        servicos::executar(servicos::nomes::Compactacao);
        Dec0080 *f = compFormAberto();
        if (f)
            QCoreApplication::processEvents();   // the first activation runs the guard
        return f;
    }

private slots:
    void init()
    {
        amb = std::make_unique<teste::Ambiente>();
        QVERIFY(amb->abrirBancoNovo());
        servicos::limpar();
        registrarCompactacao();
        blnCompactando = false;
        msgs().limpar();
    }
    void cleanup()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<Dec0080 *>(w))
                delete w;
        servicos::limpar();
        blnCompactando = false;
        amb.reset();
    }

    void compactadoMenorComAsMesmasLinhas()
    {
        compEncherEApagar();
        const QMap<QString, int> antes = compContagens();
        ModPelk::cnnBanco.Close();
        const QString banco = caminhoBanco();
        const qint64 tamanhoAntes = QFileInfo(banco).size();
        // A copy left by an earlier failure is no obstacle.
        const QString copia = caminhoCopiaCompactada(banco);
        QCOMPARE(QFileInfo(copia).fileName(), QStringLiteral("PELKBDOK.db"));
        QFile lixo(copia);
        QVERIFY(lixo.open(QIODevice::WriteOnly));
        lixo.write("restos de uma falha");
        lixo.close();

        const ResultadoCompactacao r = compactarBanco(banco);
        QVERIFY2(r.ok(), qPrintable(r.descricao));
        QVERIFY(!QFileInfo::exists(copia));
        QVERIFY2(QFileInfo(banco).size() < tamanhoAntes / 2,
                 qPrintable(QStringLiteral("%1 -> %2").arg(tamanhoAntes).arg(QFileInfo(banco).size())));
        QCOMPARE(QFile::permissions(banco) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner);

        QVERIFY(ModPelk::AbreBd());
        QCOMPARE(teste::valor(QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
        QCOMPARE(compContagens(), antes);
        QCOMPARE(teste::contar(QStringLiteral("SELECT COUNT(*) FROM COMP_T WHERE length(B) = 600")), 150);
        QVERIFY(msgs().mostradas().isEmpty());
    }

    // Whatever fails, the database file keeps every byte it had, and no copy of it is left
    // beside it (only a folder of that name that was there before).
    void falhaDeixaOBancoComoEstava_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<int>("falha");
        QTest::addColumn<bool>("copiaFica");
        const int outra = int(FalhaCompactacao::Outra);
        QTest::newRow("cópia que não passa na verificação") << "danificar" << outra << false;
        QTest::newRow("disco cheio no meio da cópia") << "discoCheio" << outra << false;
        QTest::newRow("cópia anterior que não se apaga") << "pastaNoLugar" << outra << true;
        QTest::newRow("pasta sem escrita") << "semEscrita" << outra << false;
        QTest::newRow("banco de outro programa") << "alheio" << int(FalhaCompactacao::FormatoNaoReconhecido) << false;
        QTest::newRow("banco danificado") << "lixo" << int(FalhaCompactacao::FormatoNaoReconhecido) << false;
        // Schema and header whole, a page of a table's rows not: found while the copy reads it.
        QTest::newRow("banco danificado numa tabela") << "paginaDanificada"
                                                      << int(FalhaCompactacao::FormatoNaoReconhecido) << false;
        // Every table whole but the free pages lost from their list: the copy never reads them and
        // would come out clean; the check beside it finds them.
        QTest::newRow("banco com páginas livres perdidas") << "listaLivrePerdida"
                                                           << int(FalhaCompactacao::FormatoNaoReconhecido) << false;
    }
    void falhaDeixaOBancoComoEstava()
    {
        QFETCH(QString, caso);
        QFETCH(int, falha);
        QFETCH(bool, copiaFica);
        if (caso == QLatin1String("semEscrita") && ::geteuid() == 0)
            QSKIP("root writes into any folder");
        compEncherEApagar();
        const qint64 tamanhoPagina = teste::contar(QStringLiteral("PRAGMA page_size"));
        const qint64 raizTabela = teste::contar(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'COMP_T'"));
        ModPelk::cnnBanco.Close();
        const QString banco = caminhoBanco();
        const QString copia = caminhoCopiaCompactada(banco);
        const QString pasta = QFileInfo(banco).absolutePath();
        std::function<void(const QString &)> aposCopia;
        if (caso == QLatin1String("danificar")) {
            // Cut short within its last page, as a write that lost its end.
            aposCopia = [tamanhoPagina](const QString &c) {
                QFile f(c);
                QVERIFY(f.open(QIODevice::ReadWrite));
                QVERIFY(f.resize(f.size() - tamanhoPagina / 2));
            };
        } else if (caso == QLatin1String("pastaNoLugar")) {
            QVERIFY(QDir(pasta).mkdir(QStringLiteral("PELKBDOK.db")));
        } else if (caso == QLatin1String("alheio")) {
            QVERIFY(QFile::remove(banco));
            QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("comp_alheio"));
            d.setDatabaseName(banco);
            QVERIFY(d.open());
            QSqlQuery(d).exec(QStringLiteral("CREATE TABLE AGENDA (NOME TEXT)"));
            d.close();
            d = QSqlDatabase();
            QSqlDatabase::removeDatabase(QStringLiteral("comp_alheio"));
        } else if (caso == QLatin1String("paginaDanificada")) {
            QFile f(banco);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.seek((raizTabela - 1) * tamanhoPagina));
            f.write(QByteArray(int(tamanhoPagina), '\xA5'));
        } else if (caso == QLatin1String("listaLivrePerdida")) {
            // The header's first page of the free list and its count.
            QFile f(banco);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.seek(32));
            f.write(QByteArray(8, '\0'));
        } else if (caso == QLatin1String("lixo")) {
            QFile f(banco);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(QByteArray(4096, 'x'));
        }
        const QByteArray antes = compBytes(banco);
        QVERIFY(!antes.isEmpty());
        if (caso == QLatin1String("semEscrita"))
            QVERIFY(QFile::setPermissions(pasta, QFileDevice::ReadOwner | QFileDevice::ExeOwner));

        // The copy is far larger than the limit: the engine stops partway, its journal beside it.
        std::optional<CompDiscoCheio> cheio;
        if (caso == QLatin1String("discoCheio"))
            cheio.emplace(32 * 1024);
        const ResultadoCompactacao r = compactarBanco(banco, aposCopia);
        cheio.reset();
        if (caso == QLatin1String("semEscrita"))
            QFile::setPermissions(pasta, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

        QCOMPARE(int(r.falha), falha);
        if (r.falha == FalhaCompactacao::Outra)
            QVERIFY(!r.descricao.isEmpty());
        QCOMPARE(compBytes(banco), antes);
        QCOMPARE(QFileInfo::exists(copia), copiaFica);
        QCOMPARE(QDir(pasta).entryList({QStringLiteral("PELKBDOK.db-*")}, QDir::Files), QStringList());
    }

    // The compaction tells its progress from nothing, in growing steps, to the whole, and the
    // whole comes while the database is still the old one.
    void progressoDaCompactacao()
    {
        compEncherEApagar();
        ModPelk::cnnBanco.Close();
        const QString banco = caminhoBanco();
        const QByteArray antes = compBytes(banco);
        QList<qint64> feitos;
        QSet<qint64> totais;
        bool antigoNoFim = false;
        const ResultadoCompactacao r = compactarBanco(banco, {}, [&](qint64 feito, qint64 total) {
            feitos << feito;
            totais << total;
            if (feito == total)
                antigoNoFim = compBytes(banco) == antes;
            return true;
        });
        QVERIFY2(r.ok(), qPrintable(r.descricao));
        QCOMPARE(totais.size(), 1);
        QVERIFY2(feitos.size() >= 3, qPrintable(QString::number(feitos.size())));
        QCOMPARE(feitos.first(), 0);
        QCOMPARE(feitos.last(), *totais.cbegin());
        for (qsizetype i = 1; i < feitos.size(); ++i)
            QVERIFY(feitos[i] > feitos[i - 1]);
        QVERIFY(antigoNoFim);
        QVERIFY(compBytes(banco) != antes);
    }

    // Stopped at its first report, at the first one past nothing and short of the whole, or at
    // the whole: told as cancelled, the database byte for byte as it was, nothing left beside it.
    void compactacaoInterrompida_data()
    {
        QTest::addColumn<QString>("quando");
        QTest::newRow("primeiro") << "primeiro";
        QTest::newRow("meio") << "meio";
        QTest::newRow("ultimo") << "ultimo";
    }
    void compactacaoInterrompida()
    {
        QFETCH(QString, quando);
        compEncherEApagar();
        ModPelk::cnnBanco.Close();
        const QString banco = caminhoBanco();
        const QDir pasta = QFileInfo(banco).absoluteDir();
        const QStringList arquivosAntes = pasta.entryList(QDir::Files);
        const QByteArray antes = compBytes(banco);
        qint64 parouEm = -1, totalVisto = -1;
        const ResultadoCompactacao r = compactarBanco(banco, {}, [&](qint64 feito, qint64 total) {
            const bool parar = quando == QLatin1String("primeiro") ? true
                               : quando == QLatin1String("meio")   ? feito > 0 && feito < total
                                                                   : feito == total;
            if (parar) {
                parouEm = feito;
                totalVisto = total;
            }
            return !parar;
        });
        QCOMPARE(int(r.falha), int(FalhaCompactacao::Cancelada));
        QCOMPARE(parouEm == 0, quando == QLatin1String("primeiro"));
        QCOMPARE(parouEm == totalVisto, quando == QLatin1String("ultimo"));
        QCOMPARE(compBytes(banco), antes);
        QCOMPARE(pasta.entryList(QDir::Files), arquivosAntes);
        QVERIFY(msgs().mostradas().isEmpty());
    }

    // The database's check still running when the copy is written: the bar goes on while it
    // runs, and a cancel then stops it, tells the compaction cancelled and leaves the database as
    // it was and nothing beside it.
    void canceladaDuranteAVerificacao()
    {
        compEncherEApagar();
        ModPelk::cnnBanco.Close();
        const QString banco = caminhoBanco();
        const QDir pasta = QFileInfo(banco).absoluteDir();
        const QStringList arquivosAntes = pasta.entryList(QDir::Files);
        const QByteArray antes = compBytes(banco);
        // The check is held until the cancel, at most long enough to tell a cancel that never came.
        QSemaphore liberar;
        std::atomic<bool> retida{false}, esgotou{false};
        bool paradaNaVerificacao = false;
        const ResultadoCompactacao r = compactarBanco(
            banco, {},
            [&](qint64 feito, qint64 total) {
                if (feito <= 800 * total / 1000 || feito == total)
                    return true;
                paradaNaVerificacao = retida;
                liberar.release();
                return false;
            },
            [&] {
                retida = true;
                esgotou = !liberar.tryAcquire(1, 10000);
                retida = false;
            });
        QVERIFY(!esgotou);
        QVERIFY(paradaNaVerificacao);
        QCOMPARE(int(r.falha), int(FalhaCompactacao::Cancelada));
        QCOMPARE(compBytes(banco), antes);
        QCOMPARE(pasta.entryList(QDir::Files), arquivosAntes);
    }

    // Cancelar of the progress window while the form compacts: asked as the form's own Cancelar;
    // Sim stops it, tells it, leaves the database as it was and the connection open; Não lets it
    // finish.
    void cancelarDuranteACompactacao_data()
    {
        QTest::addColumn<bool>("sim");
        QTest::newRow("Sim") << true;
        QTest::newRow("Não") << false;
    }
    void cancelarDuranteACompactacao()
    {
        QFETCH(bool, sim);
        compEncherEApagar();
        QPointer<Dec0080> f = abrirComoJanelaPrincipal();
        QVERIFY(f);
        const QByteArray antes = compBytes(caminhoBanco());
        msgs().responder(sim ? Resposta::Sim : Resposta::Nao);
        cancelarNoTrabalho(f);

        QTest::mouseClick(f->findChild<QPushButton *>(QStringLiteral("cmdAcao_0")), Qt::LeftButton);

        const QStringList textos = msgs().textos();
        QCOMPARE(textos.size(), 2);
        QCOMPARE(textos.at(0), QStringLiteral("Deseja realmente cancelar a compactação ?"));
        QCOMPARE(msgs().mostradas().at(0).titulo, QStringLiteral("Compactação interrompida"));
        if (sim) {
            QCOMPARE(textos.at(1), QStringLiteral("A compactação foi cancelada.\r\nO banco de dados não foi alterado."));
            QCOMPARE(msgs().mostradas().at(1).titulo, QStringLiteral("Compactação interrompida"));
            QCOMPARE(compBytes(caminhoBanco()), antes);
        } else {
            QCOMPARE(msgs().mostradas().at(1).titulo, QStringLiteral("Banco de dados compactado"));
            QVERIFY(compBytes(caminhoBanco()) != antes);
        }
        QVERIFY(!QFileInfo::exists(caminhoCopiaCompactada(caminhoBanco())));
        QVERIFY(ModPelk::cnnBanco.aberta());
        QVERIFY(!blnCompactando);
        QVERIFY(!QGuiApplication::overrideCursor());
        QTRY_VERIFY(!f || !f->isVisible());
    }

    void okPeloFormulario()
    {
        compEncherEApagar();
        const QMap<QString, int> antes = compContagens();
        QPointer<Dec0080> f = abrirComoJanelaPrincipal();
        QVERIFY(f);
        QCOMPARE(f->windowTitle(), QStringLiteral("Compactação de Banco de Dados"));
        auto *ok = f->findChild<QPushButton *>(QStringLiteral("cmdAcao_0"));
        QVERIFY(ok && ok->isVisible() && ok->isDefault());
        QVERIFY(!f->findChild<QPushButton *>(QStringLiteral("cmdAcao_2"))->isVisible());

        QTest::mouseClick(ok, Qt::LeftButton);

        QCOMPARE(msgs().textos(),
                 QStringList{QStringLiteral("O banco de dados foi compactado com sucesso.\r\n"
                                            "O sistema pode ser utilizado normalmente.")});
        QCOMPARE(msgs().mostradas().at(0).titulo, QStringLiteral("Banco de dados compactado"));
        QVERIFY(ModPelk::cnnBanco.aberta());
        QVERIFY(!blnCompactando);
        QVERIFY(!QGuiApplication::overrideCursor());
        QTRY_VERIFY(!f || !f->isVisible());
        QCOMPARE(compContagens(), antes);
        QVERIFY(!QFileInfo::exists(caminhoCopiaCompactada(caminhoBanco())));
    }

    void falhaPeloFormularioReabreAConexao()
    {
        const QString banco = caminhoBanco();
        QVERIFY(QDir(QFileInfo(banco).absolutePath()).mkdir(QStringLiteral("PELKBDOK.db")));
        QPointer<Dec0080> f = abrirComoJanelaPrincipal();
        QVERIFY(f);
        const QByteArray antes = compBytes(banco);

        QTest::mouseClick(f->findChild<QPushButton *>(QStringLiteral("cmdAcao_0")), Qt::LeftButton);

        QCOMPARE(msgs().mostradas().size(), 1);
        const Mensagem m = msgs().mostradas().at(0);
        QCOMPARE(m.titulo, QStringLiteral("Banco de dados não compactado"));
        QCOMPARE(m.icone, Icone::Informacao);
        QVERIFY2(m.texto.endsWith(QStringLiteral("Erro no processamento! O banco de dados não pôde ser compactado,\r\n")
                                  + CompMasPodeUsar),
                 qPrintable(m.texto));
        QVERIFY(m.texto.size() > 90);   // the failure's own description comes first
        QVERIFY(ModPelk::cnnBanco.aberta());
        QVERIFY(!blnCompactando);
        QTRY_VERIFY(!f || !f->isVisible());
        QCOMPARE(compBytes(banco), antes);
    }

    // Every way out without compacting: the database as it was, the connection open again.
    void saidaSemCompactar_data()
    {
        QTest::addColumn<QString>("como");
        QTest::addColumn<bool>("pergunta");
        QTest::newRow("Cancelar, Sim") << "cancelar" << true;
        QTest::newRow("Esc, Sim") << "esc" << true;
        QTest::newRow("caixa de fechar") << "fechar" << false;
    }
    void saidaSemCompactar()
    {
        QFETCH(QString, como);
        QFETCH(bool, pergunta);
        compEncherEApagar();
        QPointer<Dec0080> f = abrirComoJanelaPrincipal();
        QVERIFY(f);
        const QByteArray antes = compBytes(caminhoBanco());
        msgs().responder(Resposta::Sim);
        if (como == QLatin1String("cancelar"))
            QTest::mouseClick(f->findChild<QPushButton *>(QStringLiteral("cmdAcao_1")), Qt::LeftButton);
        else if (como == QLatin1String("esc"))
            QTest::keyClick(f, Qt::Key_Escape);
        else
            f->close();

        if (pergunta) {
            QCOMPARE(msgs().textos(), QStringList{QStringLiteral("Deseja realmente cancelar a compactação ?")});
            QCOMPARE(msgs().mostradas().at(0).titulo, QStringLiteral("Compactação interrompida"));
            QCOMPARE(msgs().mostradas().at(0).botoes, Botoes::SimNao);
        } else {
            QVERIFY(msgs().mostradas().isEmpty());
        }
        QTRY_VERIFY(!f || !f->isVisible());
        QVERIFY(ModPelk::cnnBanco.aberta());
        QCOMPARE(compBytes(caminhoBanco()), antes);
    }

    void cancelarNaoFicaNoFormulario()
    {
        QPointer<Dec0080> f = abrirComoJanelaPrincipal();
        QVERIFY(f);
        msgs().responder(Resposta::Nao);
        QTest::mouseClick(f->findChild<QPushButton *>(QStringLiteral("cmdAcao_1")), Qt::LeftButton);
        QCOMPARE(msgs().mostradas().size(), 1);
        QCoreApplication::processEvents();
        QVERIFY(f && f->isVisible());
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    void guardaRecusaSegundaCompactacao()
    {
        QVERIFY(!fg_CompactandoBanco());
        QVERIFY(msgs().mostradas().isEmpty());

        // A compaction is marked as under way: a new form warns and goes at once, leaving the
        // mark to the compaction that set it.
        blnCompactando = true;
        QPointer<Dec0080> f = abrirComoJanelaPrincipal();
        QVERIFY(f);
        QCOMPARE(msgs().textos(), QStringList{QStringLiteral("Existe uma compactação de banco de dados iniciada.\r\n"
                                                             "Espere terminar a compactação ou interrompa-a\r\n"
                                                             "para poder utilizar esta tela.")});
        QCOMPARE(msgs().mostradas().at(0).titulo, QStringLiteral("Aviso"));
        QCOMPARE(msgs().mostradas().at(0).icone, Icone::Exclamacao);
        QTRY_VERIFY(!f || !f->isVisible());
        QVERIFY(blnCompactando);
    }
};

PELK_TESTE(TstCompactacao)
#include "tst_compactacao.moc"
