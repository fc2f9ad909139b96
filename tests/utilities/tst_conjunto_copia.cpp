// The backup set: its file format, its files readable by their owner only, the split and the
// join, and a backup restored over the database — with every damaged or foreign set refused and
// the current database left as it was — and the work files of a run that did not finish removed.
#include "ProgramaTestes.h"
#include "ConjuntoCopia.h"
#include "Config.h"
#include "ModPelk.h"
#include "PelkTeste.h"
#include "Sobras.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSet>
#include <QtEndian>
#include <QtTest>
#include <sys/stat.h>

using namespace pelk;
using namespace pelk::utilitarios;

namespace {

QByteArray ccLer(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void ccGravar(const QString &caminho, const QByteArray &bytes)
{
    QFile f(caminho);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

unsigned ccModo(const QString &caminho)
{
    struct stat st {};
    if (::stat(QFile::encodeName(caminho).constData(), &st) != 0)
        return 0;
    return st.st_mode & 07777;
}

// What a backup, a restore and a compaction killed midway leave in the data folder, each file
// holding these bytes.
const QByteArray CcSobra = "restos de uma execução interrompida";
const QStringList CcSobrasCopia{
    QStringLiteral("PELKBD.copia.tmp"), QStringLiteral("PELKBD.copia.tmp-journal"), QStringLiteral("PELKBD.zip"),
    QStringLiteral("PELKBD.zip.q8XzT1"), QStringLiteral("PELKBD.tpl"),         QStringLiteral("PELKBD.000"),
    QStringLiteral("PELKBD.001"),       QStringLiteral("PELKBD.1000"),         QStringLiteral("PELKBD.restaurado.tmp"),
};
const QStringList CcSobrasCompactacao{QStringLiteral("PELKBDOK.db"), QStringLiteral("PELKBDOK.db-journal")};

// Rows that do not deflate: the set of the database takes more than one piece.
void ccEncher()
{
    teste::executar(QStringLiteral("CREATE TABLE CC_T (A INTEGER PRIMARY KEY, B BLOB)"));
    teste::executar(QStringLiteral("INSERT INTO CC_T (A, B) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
                                   "SELECT i + 1 FROM n WHERE i < 2000) SELECT i, randomblob(1000) FROM n"));
}

QByteArray ccAleatorio(qint64 n)
{
    QByteArray b(n, Qt::Uninitialized);
    QRandomGenerator gen(n);
    for (qint64 i = 0; i < n; ++i)
        b[i] = char(gen.bounded(256));
    return b;
}

}  // namespace

class TstConjuntoCopia : public QObject {
    Q_OBJECT
    std::unique_ptr<teste::Ambiente> amb;
    GravadorMensagens &msgs() { return amb->mensagens(); }
    QString pasta(const QString &nome)
    {
        QDir(amb->pasta()).mkpath(nome);
        return QDir(amb->pasta()).filePath(nome);
    }

private slots:
    void init()
    {
        amb = std::make_unique<teste::Ambiente>();
        QVERIFY(amb->abrirBancoNovo());
        teste::executar(QStringLiteral("INSERT INTO PELK_Contribuinte (IE, Nome) VALUES (123456789, 'ORIGINAL')"));
        msgs().limpar();
    }
    void cleanup() { amb.reset(); }

    // Piece count, piece file lengths and descriptor fields for archives around the piece size.
    void divisao_data()
    {
        QTest::addColumn<qint64>("tamanho");
        QTest::addColumn<QList<qint64>>("pedacos");
        QTest::newRow("exactly one piece") << qint64(1438865) << QList<qint64>{1438879};
        QTest::newRow("one byte over") << qint64(1438866) << QList<qint64>{1438879, 15};
        QTest::newRow("five million") << qint64(5000000) << QList<qint64>{1438879, 1438879, 1438879, 683419};
        QTest::newRow("small, framed like the others") << qint64(3) << QList<qint64>{17};
    }
    void divisao()
    {
        QFETCH(qint64, tamanho);
        QFETCH(QList<qint64>, pedacos);
        const QString dir = pasta(QStringLiteral("trabalho"));
        const QString zip = QDir(dir).filePath(QStringLiteral("PELKBD.zip"));
        const QByteArray dados = ccAleatorio(tamanho);
        ccGravar(zip, dados);
        qint16 qtd = -1;
        QVERIFY(mod_Util::fg_SplitFile(zip, 0, qtd, QStringLiteral("A:"), TamanhoPedaco));
        QCOMPARE(qtd, qint16(pedacos.size()));
        for (int k = 0; k < pedacos.size(); ++k) {
            const QByteArray p = ccLer(QDir(dir).filePath(QStringLiteral("PELKBD.%1").arg(k, 3, 10, QLatin1Char('0'))));
            QCOMPARE(qint64(p.size()), pedacos[k]);
            const qint32 n = qint32(p.size() - 14);
            QCOMPARE(qFromLittleEndian<qint16>(p.constData()), qint16(1));
            QCOMPARE(qFromLittleEndian<qint32>(p.constData() + 2), n);
            QCOMPARE(qFromLittleEndian<qint32>(p.constData() + 6), 1);
            QCOMPARE(qFromLittleEndian<qint32>(p.constData() + 10 + n), n);
            QCOMPARE(p.mid(10, n), dados.mid(qint64(k) * TamanhoPedaco, n));
        }
        const QByteArray tpl = ccLer(QDir(dir).filePath(QStringLiteral("PELKBD.tpl")));
        const QByteArray origem = QDir::toNativeSeparators(zip).toLatin1();
        QCOMPARE(tpl.size(), 32 + origem.size() + 2);
        QCOMPARE(qFromLittleEndian<qint32>(tpl.constData()), qint32(tamanho));
        QCOMPARE(tpl.mid(6, origem.size()), origem);
        QCOMPARE(tpl.mid(8 + origem.size(), 2), QByteArray("A:"));
        QCOMPARE(qFromLittleEndian<qint16>(tpl.constData() + 10 + origem.size()), qint16(pedacos.size()));
        QCOMPARE(qFromLittleEndian<qint32>(tpl.constData() + 12 + origem.size()), 0);
        QCOMPARE(tpl.mid(16 + origem.size(), 10), hoje().toString(QStringLiteral("dd/MM/yyyy")).toLatin1());

        const QString saida = QDir(dir).filePath(QStringLiteral("junto.zip"));
        QVERIFY(mod_Util::fg_JuntarArquivo(QDir(dir).filePath(QStringLiteral("PELKBD.tpl")), saida));
        QCOMPARE(ccLer(saida), dados);
        QVERIFY(msgs().textos().isEmpty());
    }

    void nomes_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("first occurrence only") << "a.zip.zip" << "a.zip";
        QTest::newRow("case-sensitive") << "C:\\X\\PELKBD.ZIP" << "C:\\X\\PELKBD.ZIP";
    }
    void nomes()
    {
        QFETCH(QString, texto);
        QFETCH(QString, esperado);
        QCOMPARE(mod_Util::fg_SubstString(texto, QStringLiteral(".zip"), QString()), esperado);
        QCOMPARE(mod_Util::nomePedaco(QStringLiteral("PELKBD.zip"), 12), QStringLiteral("PELKBD.012"));
        QCOMPARE(mod_Util::nomePedaco(QStringLiteral("PELKBD.zip"), 1000), QStringLiteral("PELKBD.1000"));
    }

    // The compaction guard warns only while a compaction runs.
    void guarda_compactacao()
    {
        QVERIFY(!mod_Util::fg_CompactandoBanco());
        QVERIFY(msgs().mostradas().isEmpty());
        mod_Util::blnCompactando = true;
        const bool resultado = mod_Util::fg_CompactandoBanco();
        mod_Util::blnCompactando = false;
        QVERIFY(resultado);
        QCOMPARE(msgs().mostradas().size(), 1);
        QCOMPARE(msgs().mostradas()[0].titulo, QStringLiteral("Aviso"));
        QVERIFY(msgs().mostradas()[0].texto.startsWith(QStringLiteral("Existe uma compactação de banco de dados iniciada.\r\n")));
    }

    // The join takes the pieces beside the descriptor, not from the folder stored in it.
    void juncao_na_pasta_do_descritor()
    {
        const QString de = pasta(QStringLiteral("origem")), para = pasta(QStringLiteral("copia"));
        const QByteArray dados = ccAleatorio(2500);
        ccGravar(QDir(de).filePath(QStringLiteral("PELKBD.zip")), dados);
        qint16 qtd = 0;
        QVERIFY(mod_Util::fg_SplitFile(QDir(de).filePath(QStringLiteral("PELKBD.zip")), 0, qtd, QString(), 1000));
        QCOMPARE(qtd, qint16(3));
        for (const QString &n : {QStringLiteral("PELKBD.tpl"), QStringLiteral("PELKBD.000"), QStringLiteral("PELKBD.001"),
                                 QStringLiteral("PELKBD.002")})
            QVERIFY(QFile::rename(QDir(de).filePath(n), QDir(para).filePath(n)));
        const QString saida = QDir(amb->pasta()).filePath(QStringLiteral("saida.zip"));
        QVERIFY(mod_Util::fg_JuntarArquivo(QDir(para).filePath(QStringLiteral("PELKBD.tpl")), saida));
        QCOMPARE(ccLer(saida), dados);
    }

    // Every piece and the descriptor hold the whole database: owner-only in the work folder and
    // in the chosen one, whatever the umask, and also where an older set's files were wider.
    void conjuntoSoDoDono()
    {
        struct Mascara {
            mode_t antes;
            ~Mascara() { ::umask(antes); }
        } mascara{::umask(0022)};
        const QString trabalho = pasta(QStringLiteral("trabalho")), destino = pasta(QStringLiteral("destino"));
        const QString zip = QDir(trabalho).filePath(QStringLiteral("PELKBD.zip"));
        const QStringList nomes{QStringLiteral("PELKBD.tpl"), QStringLiteral("PELKBD.000"), QStringLiteral("PELKBD.001"),
                                QStringLiteral("PELKBD.002")};
        for (const QString &n : {QStringLiteral("PELKBD.tpl"), QStringLiteral("PELKBD.001")})
            for (const QString &p : {trabalho, destino}) {
                ccGravar(QDir(p).filePath(n), "conjunto antigo");
                QVERIFY(QFile::setPermissions(QDir(p).filePath(n), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                                         | QFileDevice::ReadGroup | QFileDevice::ReadOther));
            }
        ccGravar(zip, ccAleatorio(2500));
        qint16 qtd = 0;
        QVERIFY(mod_Util::fg_SplitFile(zip, 0, qtd, QString(), 1000));
        QCOMPARE(qtd, qint16(3));
        QVERIFY(copiarConjunto(trabalho, destino, qtd));
        QVERIFY(msgs().textos().isEmpty());
        for (const QString &p : {trabalho, destino})
            for (const QString &n : nomes)
                QVERIFY2(ccModo(QDir(p).filePath(n)) == 0600u,
                         qPrintable(QStringLiteral("%1: %2").arg(QDir(p).filePath(n)).arg(ccModo(QDir(p).filePath(n)), 0, 8)));
        // The archive the pieces are joined into again, over one readable by others.
        const QString juntado = QDir(destino).filePath(QStringLiteral("PELKBD.zip"));
        ccGravar(juntado, "arquivo antigo");
        QVERIFY(QFile::setPermissions(juntado, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther));
        QVERIFY(mod_Util::fg_JuntarArquivo(QDir(destino).filePath(QStringLiteral("PELKBD.tpl")), juntado));
        QCOMPARE(ccLer(juntado), ccLer(zip));
        QCOMPARE(ccModo(juntado), 0600u);
    }

    // What a backup, a restore or a compaction killed midway left in the data folder is gone at
    // the next start; the database, its journal, the copy a restore kept, the other files of
    // the folder and a set in a chosen folder stay as they were.
    void sobrasRemovidasNaPartida()
    {
        const QString destino = pasta(QStringLiteral("destino"));
        qint16 qtd = 0;
        ModPelk::cnnBanco.Close();
        QVERIFY(gerarConjunto(caminhoBanco(), amb->pasta(), destino, qtd));
        QVERIFY(copiarConjunto(amb->pasta(), destino, qtd));
        QMap<QString, QByteArray> ficam;
        for (const QString &n : QDir(destino).entryList(QDir::Files))
            ficam.insert(QDir(destino).filePath(n), ccLer(QDir(destino).filePath(n)));
        QVERIFY(ficam.size() >= 2);
        const QDir dados(pastaDados());
        for (const QString &n : {QStringLiteral("PELKBD.db-journal"), QStringLiteral("Cópia de PELKBD.db"),
                                 QStringLiteral("municipios.csv"), QStringLiteral("PELKBD.db.antigo")})
            ccGravar(dados.filePath(n), "guardado: " + n.toUtf8());
        ficam.insert(caminhoBanco(), ccLer(caminhoBanco()));
        for (const QString &n : {QStringLiteral("PELKBD.db-journal"), QStringLiteral("Cópia de PELKBD.db"),
                                 QStringLiteral("municipios.csv"), QStringLiteral("PELKBD.db.antigo")})
            ficam.insert(dados.filePath(n), ccLer(dados.filePath(n)));
        for (const QString &n : CcSobrasCopia + CcSobrasCompactacao)
            ccGravar(dados.filePath(n), CcSobra);

        removerSobrasUtilitarios();

        for (const QString &n : CcSobrasCopia + CcSobrasCompactacao)
            QVERIFY2(!dados.exists(n), qPrintable(n));
        for (auto i = ficam.cbegin(); i != ficam.cend(); ++i)
            QVERIFY2(ccLer(i.key()) == i.value(), qPrintable(i.key()));
        // A journal that belongs to no database must not meet the next opening.
        QFile::remove(dados.filePath(QStringLiteral("PELKBD.db-journal")));
    }

    // The making of the set and its copy to the chosen folder tell their progress from nothing,
    // in steps that only grow, to the whole, all against one total.
    void progressoDoConjunto_data()
    {
        QTest::addColumn<bool>("copiar");
        QTest::newRow("gerar o conjunto") << false;
        QTest::newRow("copiar para a pasta escolhida") << true;
    }
    void progressoDoConjunto()
    {
        QFETCH(bool, copiar);
        ccEncher();
        ModPelk::cnnBanco.Close();
        const QString destino = pasta(QStringLiteral("destino"));
        QList<qint64> feitos;
        QSet<qint64> totais;
        const Progresso registrar = [&](qint64 feito, qint64 total) {
            feitos << feito;
            totais << total;
            return true;
        };
        qint16 qtd = 0;
        QVERIFY(gerarConjunto(caminhoBanco(), amb->pasta(), destino, qtd, copiar ? Progresso() : registrar));
        QVERIFY(qtd >= 2);
        if (copiar)
            QVERIFY(copiarConjunto(amb->pasta(), destino, qtd, registrar));
        QVERIFY(msgs().textos().isEmpty());
        QCOMPARE(totais.size(), 1);
        const qint64 total = *totais.cbegin();
        QVERIFY2(feitos.size() >= 4, qPrintable(QString::number(feitos.size())));
        QCOMPARE(feitos.first(), 0);
        QCOMPARE(feitos.last(), total);
        for (qsizetype i = 1; i < feitos.size(); ++i)
            QVERIFY2(feitos[i] > feitos[i - 1], qPrintable(QStringLiteral("%1 após %2").arg(feitos[i]).arg(feitos[i - 1])));
    }

    // Stopped at its first report, at the middle one or at the whole: false without a box, the
    // database byte for byte as it was, and nothing of the set in the data folder nor in the
    // chosen one.
    void conjuntoInterrompido_data()
    {
        QTest::addColumn<bool>("copiar");
        QTest::addColumn<QString>("quando");
        for (const bool copiar : {false, true})
            for (const char *quando : {"primeiro", "meio", "ultimo"})
                QTest::addRow("%s, %s", copiar ? "copiar" : "gerar", quando) << copiar << QString::fromLatin1(quando);
    }
    void conjuntoInterrompido()
    {
        QFETCH(bool, copiar);
        QFETCH(QString, quando);
        ccEncher();
        ModPelk::cnnBanco.Close();
        const QString destino = pasta(QStringLiteral("destino"));
        const QByteArray banco = ccLer(caminhoBanco());
        const QStringList dadosAntes = QDir(amb->pasta()).entryList(QDir::Files);
        qint16 qtd = 0;
        // A whole run first, to know how many reports there are.
        qint64 relatos = 0;
        const Progresso contar = [&](qint64, qint64) { return ++relatos > 0; };
        QVERIFY(gerarConjunto(caminhoBanco(), amb->pasta(), destino, qtd, copiar ? Progresso() : contar));
        if (copiar) {
            QVERIFY(copiarConjunto(amb->pasta(), destino, qtd, contar));
            for (const QString &n : QDir(destino).entryList(QDir::Files))
                QVERIFY(QFile::remove(QDir(destino).filePath(n)));
        } else {
            removerSobrasCopia(amb->pasta());
        }
        QVERIFY(relatos >= 4);
        const qint64 parada = quando == QLatin1String("primeiro") ? 0
                              : quando == QLatin1String("meio")   ? relatos / 2
                                                                  : relatos - 1;
        qint64 vistos = 0;
        const Progresso parar = [&](qint64, qint64) { return vistos++ < parada; };

        bool ok = true;
        if (copiar)
            ok = copiarConjunto(amb->pasta(), destino, qtd, parar);
        else
            ok = gerarConjunto(caminhoBanco(), amb->pasta(), destino, qtd, parar);

        QVERIFY(!ok);
        QCOMPARE(vistos, parada + 1);
        QVERIFY(msgs().textos().isEmpty());
        QCOMPARE(ccLer(caminhoBanco()), banco);
        QCOMPARE(QDir(destino).entryList(QDir::Files), QStringList());
        if (copiar) {
            // The set made before stays, whole, for another try.
            QString erro;
            QVERIFY2(conferirConjunto(QDir(amb->pasta()).filePath(NomeDescritor),
                                      QDir(amb->pasta()).filePath(NomeArquivoZip), erro),
                     qPrintable(erro));
        } else {
            QCOMPARE(qtd, qint16(0));
            QCOMPARE(QDir(amb->pasta()).entryList(QDir::Files), dadosAntes);
        }
    }

    // The next backup clears what an earlier one left in the data folder, before its own work.
    void sobrasRemovidasNaCopiaSeguinte()
    {
        ModPelk::cnnBanco.Close();
        const QDir dados(pastaDados());
        for (const QString &n : CcSobrasCopia)
            ccGravar(dados.filePath(n), CcSobra);
        qint16 qtd = 0;
        QVERIFY(gerarConjunto(caminhoBanco(), amb->pasta(), QString(), qtd));
        QVERIFY(msgs().textos().isEmpty());
        // The backup writes its own archive, descriptor and first piece again; nothing of the
        // earlier run is left under any name.
        for (const QString &n : CcSobrasCopia)
            QVERIFY2(!dados.exists(n) || ccLer(dados.filePath(n)) != CcSobra, qPrintable(n));
        QVERIFY(ModPelk::AbreBd());
        QCOMPARE(teste::valor(QStringLiteral("SELECT Nome FROM PELK_Contribuinte")), QStringLiteral("ORIGINAL"));
    }

    // Backup, then restore over a changed database: the file restored is byte for byte the
    // consistent copy the backup took (the engine's own copy renumbers the header's change
    // counters, so that copy, not the live file, is the reference), and the replaced database is
    // kept as "Cópia de PELKBD.db".
    void copia_e_restauracao()
    {
        const QString banco = caminhoBanco();
        ModPelk::cnnBanco.Close();
        QString erro;
        const QString instantaneo = QDir(amb->pasta()).filePath(QStringLiteral("instantaneo.bin"));
        QVERIFY2(copiarBanco(banco, instantaneo, erro), qPrintable(erro));
        const QByteArray original = ccLer(instantaneo);
        QVERIFY(original.startsWith("SQLite format 3"));
        QFile::remove(instantaneo);
        const QString destino = pasta(QStringLiteral("pendrive"));
        qint16 qtd = 0;
        QVERIFY(gerarConjunto(banco, amb->pasta(), destino, qtd));
        QCOMPARE(qtd, qint16(1));
        QVERIFY(copiarConjunto(amb->pasta(), destino, qtd));

        QVERIFY(ModPelk::AbreBd());
        teste::executar(QStringLiteral("UPDATE PELK_Contribuinte SET Nome = 'ALTERADO'"));
        ModPelk::cnnBanco.Close();
        const QByteArray alterado = ccLer(banco);
        QVERIFY(alterado != original);

        msgs().limpar();
        QVERIFY(restaurarConjunto(destino, banco));
        QCOMPARE(ccLer(banco), original);
        QVERIFY(ModPelk::AbreBd());
        QCOMPARE(teste::valor(QStringLiteral("SELECT Nome FROM PELK_Contribuinte")), QStringLiteral("ORIGINAL"));
        ModPelk::cnnBanco.Close();
        QCOMPARE(ccLer(QDir(amb->pasta()).filePath(QStringLiteral("Cópia de PELKBD.db"))), alterado);
        QCOMPARE(msgs().mostradas().size(), 2);
        QCOMPARE(msgs().mostradas()[0].titulo, QStringLiteral("Substituição"));
        QCOMPARE(msgs().mostradas()[1].texto, QStringLiteral("O banco de dados anterior foi copiado\r"));
        QVERIFY(!QFile::exists(QDir(amb->pasta()).filePath(QStringLiteral("PELKBD.zip"))));

        // Refusing the replacement leaves the database alone.
        QVERIFY(ModPelk::AbreBd());
        teste::executar(QStringLiteral("UPDATE PELK_Contribuinte SET Nome = 'DE NOVO'"));
        ModPelk::cnnBanco.Close();
        const QByteArray atual = ccLer(banco);
        msgs().limpar();
        msgs().responder(Resposta::Nao);
        QVERIFY(!restaurarConjunto(destino, banco));
        QCOMPARE(ccLer(banco), atual);
    }

    // A restored database is its owner's only from its first byte, whatever the umask: the file
    // being extracted is already so when the user is asked to replace the database, and so are
    // the database and the copy of the one it replaced afterwards.
    void restauradoSoDoDono()
    {
        struct Mascara {
            mode_t antes;
            ~Mascara() { ::umask(antes); }
        } mascara{::umask(0022)};
        const QString banco = caminhoBanco();
        ModPelk::cnnBanco.Close();
        const QString destino = pasta(QStringLiteral("pendrive"));
        qint16 qtd = 0;
        QVERIFY(gerarConjunto(banco, amb->pasta(), destino, qtd));
        QVERIFY(copiarConjunto(amb->pasta(), destino, qtd));

        // Looks at the data folder when the replacement is asked.
        struct Observador : GravadorMensagens {
            QString pasta;
            QMap<QString, unsigned> modos;
            Resposta mostrar(const Mensagem &m) override
            {
                if (m.titulo == QStringLiteral("Substituição"))
                    for (const QString &n : QDir(pasta).entryList(QDir::Files))
                        modos.insert(n, ccModo(QDir(pasta).filePath(n)));
                return GravadorMensagens::mostrar(m);
            }
        } observador;
        observador.pasta = amb->pasta();
        const bool restaurado = restaurarConjunto(destino, banco);
        instalarServicoMensagens(&msgs());
        QVERIFY2(restaurado, qPrintable(observador.textos().join('|')));
        QCOMPARE(observador.modos.value(NomeRestauradoTrabalho), 0600u);
        for (const QString &n : {QFileInfo(banco).fileName(), QStringLiteral("Cópia de PELKBD.db")})
            QVERIFY2(ccModo(QDir(amb->pasta()).filePath(n)) == 0600u,
                     qPrintable(QStringLiteral("%1: %2").arg(n).arg(ccModo(QDir(amb->pasta()).filePath(n)), 0, 8)));
    }

    // Damaged, incomplete and foreign sets: refused with a box that says why, and the current
    // database untouched. The set is built with small pieces so that there are several.
    void restauracao_recusada_data()
    {
        QTest::addColumn<QString>("dano");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("piece truncated") << "truncar 001" << "PELKBD.001 da cópia de segurança está incompleta";
        QTest::newRow("frame altered") << "moldura 001" << "PELKBD.001 da cópia de segurança está incompleta";
        QTest::newRow("piece missing") << "apagar 002" << "PELKBD.002 da cópia de segurança não foi encontrada";
        QTest::newRow("last piece missing, count short") << "apagar ultimo" << "não foi encontrada";
        QTest::newRow("foreign piece") << "alheio 001" << "PELKBD.001 da cópia de segurança está incompleta";
        QTest::newRow("archive bytes altered") << "dados 001" << "O arquivo de restauração está danificado.Impossível";
        QTest::newRow("descriptor cut short") << "descritor curto" << "não é um descritor válido";
        QTest::newRow("descriptor says more bytes") << "descritor maior" << "Faltam partes";
        QTest::newRow("descriptor missing") << "descritor ausente" << "O arquivo de salva PELKBD.tpl\rnão existe";
        QTest::newRow("old version's set") << "versao antiga" << "não pode ser aberto por esta versão";
        QTest::newRow("damaged database in the set")
            << "banco danificado"
            << "O banco de dados guardado nesta cópia de segurança está danificado.Impossível restaurar o banco.";
        QTest::newRow("other SQLite database") << "outro banco" << "não é um banco de dados do PELK";
    }
    void restauracao_recusada()
    {
        QFETCH(QString, dano);
        QFETCH(QString, mensagem);
        const QString banco = caminhoBanco();
        ModPelk::cnnBanco.Close();
        const QByteArray atual = ccLer(banco);
        const QDir d(pasta(QStringLiteral("origem")));
        QString erro;
        const QString zip = d.filePath(QStringLiteral("PELKBD.zip"));
        const QString copia = d.filePath(QStringLiteral("copia.bin"));
        if (dano == QLatin1String("versao antiga")) {
            ccGravar(copia, ccAleatorio(20000));
            QVERIFY(compactarArquivo(copia, zip, QStringLiteral("PELKBD.mdb"), erro));
        } else if (dano == QLatin1String("outro banco")) {
            QVERIFY(copiarBanco(banco, copia, erro));
            {
                QSqlDatabase o = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("ccOutro"));
                o.setDatabaseName(copia);
                QVERIFY(o.open());
                QSqlQuery q(o);
                QVERIFY(q.exec(QStringLiteral("DROP TABLE PELK_Declaracao")));
                o.close();
            }
            QSqlDatabase::removeDatabase(QStringLiteral("ccOutro"));
            QVERIFY(compactarArquivo(copia, zip, QStringLiteral("PELKBD.db"), erro));
        } else if (dano == QLatin1String("banco danificado")) {
            QVERIFY(copiarBanco(banco, copia, erro));
            QFile f(copia);
            QVERIFY(f.open(QIODevice::ReadWrite));
            f.seek(f.size() / 2);
            f.write(QByteArray(8192, '\xA5'));
            f.close();
            QVERIFY(compactarArquivo(copia, zip, QStringLiteral("PELKBD.db"), erro));
        } else {
            QVERIFY(copiarBanco(banco, copia, erro));
            QVERIFY(compactarArquivo(copia, zip, QStringLiteral("PELKBD.db"), erro));
        }
        qint16 qtd = 0;
        QVERIFY(mod_Util::fg_SplitFile(zip, 0, qtd, QString(), 1024));
        QVERIFY(qtd >= 3);
        QFile::remove(zip);
        const QString p1 = d.filePath(QStringLiteral("PELKBD.001"));
        const QString tpl = d.filePath(QStringLiteral("PELKBD.tpl"));
        if (dano == QLatin1String("truncar 001")) {
            QFile f(p1);
            QVERIFY(f.resize(f.size() - 100));
        } else if (dano == QLatin1String("moldura 001")) {
            QByteArray b = ccLer(p1);
            qToLittleEndian<qint32>(5000, b.data() + 2);
            ccGravar(p1, b);
        } else if (dano == QLatin1String("apagar 002")) {
            QFile::remove(d.filePath(QStringLiteral("PELKBD.002")));
        } else if (dano == QLatin1String("apagar ultimo")) {
            QFile::remove(mod_Util::nomePedaco(zip, qtd - 1));
        } else if (dano == QLatin1String("alheio 001")) {
            ccGravar(p1, ccAleatorio(1038));
        } else if (dano == QLatin1String("dados 001")) {
            QByteArray b = ccLer(p1);
            b[500] = char(b[500] ^ 0x5a);
            ccGravar(p1, b);
        } else if (dano == QLatin1String("descritor curto")) {
            ccGravar(tpl, ccLer(tpl).left(20));
        } else if (dano == QLatin1String("descritor maior")) {
            QByteArray b = ccLer(tpl);
            qToLittleEndian<qint32>(qFromLittleEndian<qint32>(b.constData()) + 10, b.data());
            ccGravar(tpl, b);
        } else if (dano == QLatin1String("descritor ausente")) {
            QFile::remove(tpl);
        }
        msgs().limpar();
        QVERIFY(!restaurarConjunto(d.path(), banco));
        QVERIFY2(msgs().textos().join(QLatin1Char('|')).contains(mensagem), qPrintable(msgs().textos().join(QLatin1Char('|'))));
        QCOMPARE(ccLer(banco), atual);
        QVERIFY(!QFile::exists(QDir(amb->pasta()).filePath(QStringLiteral("Cópia de PELKBD.db"))));
        const QStringList sobras = QDir(amb->pasta()).entryList({QStringLiteral("PELKBD.*")}, QDir::Files);
        QCOMPARE(sobras, QStringList{QStringLiteral("PELKBD.db")});
    }
};

PELK_TESTE(TstConjuntoCopia)
#include "tst_conjunto_copia.moc"
