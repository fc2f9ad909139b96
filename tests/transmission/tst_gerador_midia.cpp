// Our media library: the file it writes, and what it answers when it cannot write it. Ends with the
// whole path: a declaration written and handed over.
#include "ProgramaTestes.h"
#include "Config.h"
#include "EntregaMidia.h"
#include "GeradorMidiaArquivo.h"
#include "PELK_Arquivo.h"
#include "PelkTeste.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>
#include <unistd.h>

using namespace pelk;
using namespace pelk::transmissao;

namespace {

// Access code handed to the library in every argument set. The checks look for it in the media
// file and in every message, so changing it here changes what those checks look for.
const QString SegredoGerador = QStringLiteral("Zq8!m2Kp");

// Returns true only when the file opened and every byte was written. An empty array writes 0 of 0
// bytes, so it still creates an empty file and returns true.
bool gerGravar(const QString &caminho, const QByteArray &conteudo)
{
    QFile f(caminho);
    return f.open(QIODevice::WriteOnly) && f.write(conteudo) == conteudo.size();
}

// A file that cannot be opened gives the same empty array as an empty file.
QByteArray gerLer(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Only the input and output paths differ between tests. Every other field has the same value on
// every call, so a message can only change with those two paths.
ArgumentosMidia gerArgumentos(const QString &entrada, const QString &saida)
{
    ArgumentosMidia a;
    a.entrada = entrada;
    a.tipo = QStringLiteral("DEC");
    a.saida = saida;
    a.sistema = QStringLiteral("PELK");
    a.aplicativo = QStringLiteral("PELK");
    a.codigoAcesso = SegredoGerador;
    a.especie = QStringLiteral("DEC");
    a.versao = QStringLiteral("4");
    a.volume = QStringLiteral(" 1");
    a.retificacao = QStringLiteral(" 0");
    a.uf = QStringLiteral("QX");
    // The period is dereferenced directly, so 201506 must give a valid period.
    a.descricao = EntregaMidia::descricaoMidia(191234567, *Periodo::deNumero(201506));
    return a;
}

// An effective user id of 0 ignores permission bits, so the read-only folder row cannot fail the
// way it expects.
bool gerRoot()
{
    return ::geteuid() == 0;
}

}  // namespace

class TstGeradorMidia : public QObject {
    Q_OBJECT
    std::unique_ptr<teste::Ambiente> amb;
    std::unique_ptr<QTemporaryDir> pasta;

    // Valid only between init and cleanup, while the temporary folder exists.
    QString caminho(const QString &nome) const { return pasta->filePath(nome); }

private slots:
    // Runs before every test and every data row, so files left by one row never reach the file
    // counts of the next.
    void init()
    {
        amb = std::make_unique<teste::Ambiente>();
        pasta = std::make_unique<QTemporaryDir>();
        QVERIFY(pasta->isValid());
    }
    void cleanup()
    {
        pasta.reset();
        amb.reset();
    }

    // The text goes in byte for byte (line ends, bytes of the code page, a NUL, nothing at all,
    // a text larger than any buffer); the access code is nowhere in the file.
    void arquivoDaMidia_data()
    {
        QTest::addColumn<QByteArray>("texto");
        // Mixes CR LF line ends with two bytes above 127. The output matches only if no line-end
        // or text-encoding conversion touches the content.
        QTest::newRow("linhas da declaração") << QByteArray("A0216201512141912345671\r\nSIMPRESA \xc7\xc3O\r\nZ000001\r\n");
        // The explicit length of 12 keeps the NUL and "depois" in the array; without it the
        // literal would stop at the NUL.
        QTest::newRow("com NUL") << QByteArray("antes\0depois", 12);
        QTest::newRow("vazio") << QByteArray();
        // 3 MiB plus 17 bytes. The fixed seed gives the same bytes on every run, so a failure can
        // be reproduced.
        QByteArray grande(3 * 1024 * 1024 + 17, '\0');
        QRandomGenerator semente(20150601);
        for (char &c : grande)
            c = char(semente.bounded(256));
        QTest::newRow("grande") << grande;
    }
    void arquivoDaMidia()
    {
        QFETCH(QByteArray, texto);
        QVERIFY(gerGravar(caminho(QStringLiteral("PELK.TMP")), texto));
        ArgumentosMidia a = gerArgumentos(caminho(QStringLiteral("PELK.TMP")), caminho(QStringLiteral("D12345671201506.dec")));
        GeradorMidiaArquivo gerador;
        // 0 is the success answer, and a success leaves the message empty.
        QCOMPARE(gerador.GerarMidiaRUV(a), 0);
        QCOMPARE(a.mensagem, QString());

        QCOMPARE(gerLer(a.saida), texto);
        QVERIFY(!gerLer(a.saida).contains(SegredoGerador.toUtf8()));
        // Exactly two entries, the input and the media file, hidden files included. Nothing
        // temporary is left, and the input is not removed.
        QCOMPARE(QDir(pasta->path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
    }

    // What keeps the archive from being made answers 1 with the reason, and leaves no file (and
    // no temporary one) behind.
    void falhas_data()
    {
        QTest::addColumn<QString>("entrada");
        QTest::addColumn<QString>("saida");
        QTest::addColumn<bool>("pastaSemGravacao");
        QTest::addColumn<QString>("mensagem");
        // "%1" stands for the temporary folder's path, which the test fills in before comparing.
        QTest::newRow("texto ausente") << "falta.TMP" << "m.dec" << false
                                       << "Não foi possível ler o arquivo de declaração %1/falta.TMP: arquivo ou "
                                          "pasta inexistente.";
        QTest::newRow("pasta de saída ausente") << "PELK.TMP" << "nao/m.dec" << false
                                                << "Não foi possível gravar o arquivo de mídia %1/nao/m.dec: pasta "
                                                   "inexistente.";
        QTest::newRow("pasta de saída sem gravação") << "PELK.TMP" << "ro/m.dec" << true
                                                     << "Não foi possível gravar o arquivo de mídia %1/ro/m.dec: "
                                                        "permissão negada.";
        QTest::newRow("caminho não informado") << "PELK.TMP" << "" << false
                                               << "Caminho do arquivo de declaração ou do arquivo de mídia não "
                                                  "informado.";
    }
    void falhas()
    {
        QFETCH(QString, entrada);
        QFETCH(QString, saida);
        QFETCH(bool, pastaSemGravacao);
        QFETCH(QString, mensagem);
        // Checked before any file is made, so a skipped row leaves nothing behind.
        if (pastaSemGravacao && gerRoot())
            QSKIP("root writes in any folder");
        // The input is written for every row. "texto ausente" names a different file, so only the
        // cause each row sets up can fail.
        QVERIFY(gerGravar(caminho(QStringLiteral("PELK.TMP")), "A0216\r\n"));
        const QString ro = caminho(QStringLiteral("ro"));
        // Created in every row, so the emptiness check below always has a folder to look at.
        QVERIFY(QDir().mkdir(ro));
        if (pastaSemGravacao)
            QVERIFY(QFile::setPermissions(ro, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        // An empty output path stays empty. Passing it through caminho would turn it into the
        // folder's own path.
        ArgumentosMidia a = gerArgumentos(caminho(entrada), saida.isEmpty() ? QString() : caminho(saida));
        GeradorMidiaArquivo gerador;
        const int resultado = gerador.GerarMidiaRUV(a);
        // Write permission is restored before any check. A failing QCOMPARE returns early, and the
        // temporary folder must still be removable.
        QFile::setPermissions(ro, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QCOMPARE(resultado, 1);
        // Rows without "%1" are compared unchanged.
        QCOMPARE(a.mensagem, mensagem.contains(QLatin1String("%1")) ? mensagem.arg(pasta->path()) : mensagem);
        QVERIFY(!a.mensagem.contains(SegredoGerador));
        // No output file and no temporary file may remain inside "ro".
        QCOMPARE(QDir(ro).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
        // Only the input may remain at the top level: nothing temporary, and the input is not
        // removed on failure.
        QCOMPARE(QDir(pasta->path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("PELK.TMP")});
    }

    // The whole path with the real library: the writer's text copied into the media file under
    // "Arquivos", the success told, the text gone from the folder.
    void declaracaoEntregue()
    {
        QVERIFY(amb->abrirBancoNovo());
        // The header checked at the end is built with this date, so it is the same on every run.
        fixarHoje(QDate(2026, 12, 14));
        teste::executar(QStringLiteral("INSERT INTO PELK_CONTRIBUINTE (IE, NOME) VALUES (191234567, 'EMPRESA')"));
        teste::executar(QStringLiteral("INSERT INTO PELK_DECLARACAO (IE, PERIODO, TIPO_DECLARACAO, ESTADO, REGIME)"
                                       " VALUES (191234567, '201506', '1', 'A', '1')"));
        // The access code is stored as configuration, so the real media step runs with it. The
        // checks below make sure it never reaches a message.
        gravarConfiguracao(chaves::CodigoAcessoMidia, SegredoGerador);
        const ChaveDeclaracao chave{191234567, *Periodo::deNumero(201506), TipoDeclaracao::Original};
        EntregaMidia entrega;
        PELK_Arquivo escritor;
        const bool ok = escritor.Gerar_txt(pasta->path(), chave, Regime::Normal, QStringLiteral("000000000012345"),
                                           entrega);
        // The clock is reset before QVERIFY because cleanup here does not reset it, and a failed
        // check returns at once.
        fixarHoje(QDate());
        QVERIFY(ok);

        const QString midia = pasta->filePath(QStringLiteral("Arquivos/D12345671201506.dec"));
        const QStringList textos = amb->mensagens().textos();
        QVERIFY2(!textos.isEmpty() && textos.first() == QStringLiteral("Arquivo Gerado com Sucesso em ") + midia,
                 qPrintable(textos.join(QLatin1Char('|'))));
        QVERIFY(!textos.join(QLatin1Char('|')).contains(SegredoGerador));
        // The writer's text is removed once it has been handed over.
        QVERIFY(!QFileInfo::exists(pasta->filePath(PELK_Arquivo::nomeTexto())));
        const QByteArray texto = gerLer(midia);
        QVERIFY2(texto.startsWith("A0216202612141912345672015061000000000012345"), texto.left(60).constData());
        QVERIFY(texto.endsWith("\r\n"));
        // The trailer counts two lines, because only the taxpayer line sits between header and
        // trailer.
        QVERIFY(texto.contains("\r\nZ000002"));
    }
};

PELK_TESTE_SEM_JANELAS(TstGeradorMidia)
#include "tst_gerador_midia.moc"
