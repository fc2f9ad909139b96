// The DAR slip as issued: both copies' values read back from its PDF, the bar code of the page
// read by a bar-code reader, its toolbar, and the refusals that open no preview.
#include "ProgramaTestes.h"
#include "ApoioRelatorios.h"
#include "CodigoArrecadacao.h"
#include "Config.h"
#include "EmiteDar.h"
#include "PelkTeste.h"
#include "RptDare.h"

#include <QApplication>
#include <QPointer>
#include <QtTest>

using namespace pelk;
using namespace pelk::recolhimento;
using namespace pelk::relatorios;

namespace {

// The slip worked out by hand in the collection-code tests: IE 061234567, 12/2015, 113387,
// 1.234,50, organ 0123.
const QString DarCodigo = QStringLiteral("85620000012345001232011133870612345672015120");
// The revenue description that the slip prints once on each copy.
const QString DarFecop = QStringLiteral("113387 - FECOP (LEI Nº 5.622/06)");

// Builds the request that every test emits. Text that does not parse becomes the zero amount
// rather than stopping here, and the note is expected back in capitals on the slip.
PedidoDar darPedido(const QString &valor)
{
    PedidoDar p;
    p.codigoReceita = QStringLiteral("113387");
    p.valor = Moeda::lerBr(valor).value_or(Moeda());
    p.descricaoReceita = DarFecop;
    p.observacao = QStringLiteral("pagar até o dia 10");
    return p;
}

// Only visible previews are counted, so a refused emission can be shown to have opened none.
int darVisualizadoresAbertos()
{
    int n = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<VisualizadorRelatorio *>(w) && w->isVisible())
            ++n;
    return n;
}

}  // namespace

class TstRptDare : public QObject {
    Q_OBJECT
    std::unique_ptr<teste::Ambiente> amb;

private slots:
    void init()
    {
        // Each test gets its own environment and new database, which cleanup destroys again.
        amb = std::make_unique<teste::Ambiente>();
        QVERIFY(amb->abrirBancoNovo());
        // The IE is stored without its leading zero; the slip is expected to show it masked, as is
        // the CNPJ.
        teste::executar(QStringLiteral(
            "INSERT INTO PELK_CONTRIBUINTE (IE, [CNPJ/CPF], NOME) VALUES (61234567, '12345678000195', 'X')"));
        // The organ code 0123 matches the hand-worked bar code in DarCodigo.
        gravarConfiguracao(chaves::CodigoOrgaoArrecadacao, QStringLiteral("0123"));
        // A hyphen in the name is part of it, not a field separator.
        teste::definirContribuinte(QStringLiteral("061234567"), QStringLiteral("COMERCIO ALFA - FILIAL"));
        teste::definirDeclaracao(QStringLiteral("12/2015"), QStringLiteral("1"));
    }
    void cleanup()
    {
        // Previews left open by emissao or barraDaGuia are closed, so the next test starts with no
        // preview.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<VisualizadorRelatorio *>(w))
                w->close();
        amb.reset();
    }

    // Every value on both copies, the copies in their order, the digitable line in three places.
    void ambasAsVias()
    {
        QString motivo;
        // "1.234,5" has one decimal and is expected on the slip as 1.234,50. montarDar writes its
        // refusal into motivo, which QVERIFY2 prints.
        std::unique_ptr<RptDare> r = montarDar(darPedido(QStringLiteral("1.234,5")), &motivo);
        QVERIFY2(r, qPrintable(motivo));
        // Gives `paginas`, the text of each page of the PDF made from the report.
        REL_PAGINAS_PDF(*r, amb->pasta(), paginas);
        QCOMPARE(paginas.size(), 1);
        const QString &p = paginas[0];

        // The digitable line is derived from the hand-worked code, so the slip must match that
        // code and not just be consistent with itself.
        const QString linha = linhaDigitavel(DarCodigo);
        QCOMPARE(p.count(linha), 3);
        // Each text with how often it must occur on the page. Two means once per copy. The amount
        // and "0,00" occur more often because each copy has several value boxes.
        const struct {
            QString texto;
            int vezes;
        } valores[] = {
            {ModPelk::Mascara_Tudo(QStringLiteral("61234567")), 2},
            {ModPelk::Mascara_Tudo(QStringLiteral("12345678000195")), 2},
            {QStringLiteral("COMERCIO ALFA - FILIAL"), 2},
            {DarFecop, 2},
            {QStringLiteral("12/2015"), 2},
            {QStringLiteral("15/01/2016"), 2},
            {QStringLiteral("1.234,50"), 4},
            {QStringLiteral("0,00"), 8},
            {QStringLiteral("PAGAR ATÉ O DIA 10"), 2},
            {QStringLiteral("PELK Eletrônica - Versão 2.1.6"), 2},
            {QStringLiteral("ESTADO DO ARDENA"), 2},
            {QStringLiteral("DOCUMENTO DE ARRECADAÇÃO – DAR"), 2},
        };
        for (const auto &v : valores)
            QVERIFY2(p.count(v.texto) == v.vezes, qPrintable(v.texto + QStringLiteral(" em:\n") + p));
        QVERIFY(p.indexOf(QStringLiteral("VIA DO CONTRIBUINTE")) >= 0);
        // The contributor's copy comes before the bank's copy in the page text.
        QVERIFY(p.indexOf(QStringLiteral("VIA DO CONTRIBUINTE")) < p.indexOf(QStringLiteral("VIA DO BANCO")));
        // Revenue code and UF stand in their boxes of both copies.
        for (const char *n : {"Receita", "UF", "Documento"})
            QCOMPARE(r->controleTexto(RptDare::nomeNoBanco(QString::fromLatin1(n)))->texto,
                     r->controleTexto(QString::fromLatin1(n))->texto);
        QCOMPARE(r->controleTexto(QStringLiteral("UF"))->texto, QStringLiteral("QX"));
        QCOMPARE(r->controleTexto(QStringLiteral("Receita"))->texto, QStringLiteral("113387"));
    }

    // The largest amount the bar code carries prints whole inside its boxes of both copies.
    void valorMaximo()
    {
        QString motivo;
        std::unique_ptr<RptDare> r = montarDar(darPedido(QStringLiteral("999.999.999,99")), &motivo);
        QVERIFY2(r, qPrintable(motivo));
        const QStringList falhas =
            apoio_relatorios::valoresForaDasCaixas(*r, amb->pasta(), QStringList(4, QStringLiteral("999.999.999,99")));
        QVERIFY2(falhas.isEmpty(), qPrintable(falhas.join(QLatin1Char('\n'))));
    }

    // The bar code of the printed page holds the same 44 digits as the digitable line.
    void codigoBarrasDaPagina()
    {
        // Both tools run outside the program. Missing tools fail the test with the setup hint
        // instead of skipping it.
        const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
        const QString zbarimg = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
        if (pdftoppm.isEmpty() || zbarimg.isEmpty())
            QFAIL("pdftoppm ou zbarimg não encontrado: instale poppler-utils e zbar-tools (scripts/setup.sh).");
        std::unique_ptr<RptDare> r = montarDar(darPedido(QStringLiteral("1.234,5")));
        QVERIFY(r);
        const QString pdf = QDir(amb->pasta()).filePath(QStringLiteral("dar.pdf"));
        QVERIFY(r->gravarPdf(pdf));
        const QString base = QDir(amb->pasta()).filePath(QStringLiteral("dar"));
        QProcess ppm;
        // At 200 dpi and with -singlefile, pdftoppm writes base + ".png" without a page suffix,
        // which is the name zbarimg is given below.
        ppm.start(pdftoppm, {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("200"),
                             QStringLiteral("-singlefile"), pdf, base});
        QVERIFY(ppm.waitForFinished(60000));
        QCOMPARE(ppm.exitCode(), 0);
        // Setting PELK_GUARDAR_DAR to a path keeps a copy of the rendered page.
        if (!qEnvironmentVariableIsEmpty("PELK_GUARDAR_DAR"))
            QFile::copy(base + QStringLiteral(".png"), qEnvironmentVariable("PELK_GUARDAR_DAR"));

        QProcess zbar;
        // --raw prints only the decoded digits, and -q suppresses the scan summary.
        zbar.start(zbarimg, {QStringLiteral("--raw"), QStringLiteral("-q"), base + QStringLiteral(".png")});
        QVERIFY(zbar.waitForFinished(60000));
        QCOMPARE(zbar.exitCode(), 0);
        // trimmed() drops the trailing newline zbarimg prints after the data.
        const QString lido = QString::fromLatin1(zbar.readAllStandardOutput()).trimmed();

        const QString linha = r->controleTexto(QStringLiteral("LinhaDigitavel"))->texto;
        QString daLinha;
        // Only blocks of exactly eleven characters are joined; the test expects them to give the
        // 44 digits the bar code reads.
        for (const QString &bloco : linha.split(QLatin1Char(' ')))
            if (bloco.size() == 11)
                daLinha += bloco;
        QCOMPARE(lido, daLinha);
        // The bar code must equal both the slip's own digitable line and the hand-worked code.
        QCOMPARE(lido, DarCodigo);
    }

    // No taxpayer record: box 02 stays empty on both copies and the slip is still made.
    void semCadastro()
    {
        // Removes the contributor row that init stored, leaving no record for the slip to read the
        // CNPJ from.
        teste::executar(QStringLiteral("DELETE FROM PELK_CONTRIBUINTE"));
        std::unique_ptr<RptDare> r = montarDar(darPedido(QStringLiteral("10,00")));
        QVERIFY(r);
        // Cnpj and Cnpj2 are the box on the two copies. Both must be empty, not filled with a
        // placeholder.
        QCOMPARE(r->controleTexto(QStringLiteral("Cnpj"))->texto, QString());
        QCOMPARE(r->controleTexto(QStringLiteral("Cnpj2"))->texto, QString());
        QVERIFY(!r->controleTexto(QStringLiteral("Linha2"))->texto.isEmpty());
    }

    void observacao_data()
    {
        QTest::addColumn<QString>("nota");
        QTest::addColumn<QString>("fim");
        // With no note, the text ends right after the last "\r".
        QTest::newRow("vazia") << QString() << QStringLiteral("Art. 10, II.\r");
        // The note is added after the last "\r" in capitals, so both rows hold exactly two
        // carriage returns.
        QTest::newRow("em maiúsculas") << QStringLiteral("até dia 10") << QStringLiteral("Art. 10, II.\rATÉ DIA 10");
    }
    void observacao()
    {
        QFETCH(QString, nota);
        QFETCH(QString, fim);
        const QString t = textoObservacaoDar(nota);
        QVERIFY2(t.endsWith(fim), qPrintable(t));
        QVERIFY(t.startsWith(QStringLiteral(" 1. Concessionários")));
        QCOMPARE(t.count(QChar(13)), 2);
    }

    // A refused amount shows its reason and opens nothing; fifty cents is an amount like any other.
    void emissao_data()
    {
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("mensagem");   // empty: the preview opens
        QTest::newRow("zero") << "0,00" << QStringLiteral("O valor do DAR deve ser maior que zero.");
        // 0,004 is below one cent and is refused with the same text as zero.
        QTest::newRow("meio centavo") << "0,004" << QStringLiteral("O valor do DAR deve ser maior que zero.");
        // One cent above the largest amount the bar code can carry.
        QTest::newRow("grande demais")
            << "1.000.000.000,00"
            << QStringLiteral("O valor do DAR (1.000.000.000,00) é maior que o maior valor aceito no código de "
                              "barras (999.999.999,99).");
        QTest::newRow("cinquenta centavos") << "0,50" << QString();
    }
    void emissao()
    {
        QFETCH(QString, valor);
        QFETCH(QString, mensagem);
        // QPointer becomes null if the preview is deleted, and it is null when nothing opened.
        QPointer<VisualizadorRelatorio> v = emitirDar(darPedido(valor));
        // The busy cursor must be restored on both the refusal path and the success path.
        QVERIFY(!QApplication::overrideCursor());
        if (!mensagem.isEmpty()) {
            QVERIFY(v.isNull());
            QCOMPARE(darVisualizadoresAbertos(), 0);
            QCOMPARE(amb->mensagens().mostradas().size(), 1);
            const Mensagem m = amb->mensagens().mostradas().first();
            QCOMPARE(m.texto, mensagem);
            QCOMPARE(m.icone, Icone::Exclamacao);
            QCOMPARE(m.titulo, QStringLiteral("Aviso do Sistema"));
            return;
        }
        QVERIFY(v);
        QVERIFY(amb->mensagens().mostradas().isEmpty());
        // Total2 shows the amount exactly as it was written in the row, e.g. "0,50".
        QCOMPARE(v->relatorio()->controleTexto(QStringLiteral("Total2"))->texto, valor);
        QCOMPARE(v->windowTitle(), QStringLiteral("DOCUMENTO DE ARRECADAÇÃO DE RECEITAS ESTADUAIS - DARE"));
    }

    // The organ code is read from PELK.ini at each slip: unset, the refusal says which setting to
    // fill in which file; set there while the program runs, the next slip carries it.
    void orgaoLidoDoArquivoACadaDar()
    {
        const QString ini = QDir(amb->pasta()).filePath(QStringLiteral("PELK.ini"));
        // A failed QVERIFY or QCOMPARE inside this lambda returns only from the lambda, so the
        // test body goes on after it.
        auto escreverIni = [&ini](const QByteArray &conteudo) {
            QFile arquivo(ini);
            QVERIFY(arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate));
            QCOMPARE(arquivo.write(conteudo), qint64(conteudo.size()));
        };
        // Truncating rewrites the file without an [Arrecadacao] section, dropping the 0123 that
        // init stored, so the code is unset.
        escreverIni("[Transmissao]\nDiretorio=/opt/ruv\n");
        QPointer<VisualizadorRelatorio> v = emitirDar(darPedido(QStringLiteral("10,00")));
        QVERIFY(v.isNull());
        QCOMPARE(amb->mensagens().textos(),
                 QStringList{QStringLiteral("O código do órgão arrecadador do DAR não está configurado "
                                            "(Arrecadacao/CodigoOrgao no arquivo %1): o DAR não pode ser emitido.")
                                 .arg(QDir::toNativeSeparators(ini))});
        QCOMPARE(amb->mensagens().mostradas().first().titulo, QStringLiteral("Aviso do Sistema"));

        // The code is written while the environment is still running. The next montarDar must read
        // it from the file rather than from a value held since init.
        escreverIni("[Arrecadacao]\nCodigoOrgao=4567\n");
        QString motivo;
        std::unique_ptr<RptDare> r = montarDar(darPedido(QStringLiteral("10,00")), &motivo);
        QVERIFY2(r, qPrintable(motivo));
        // The expected code is built separately from the same data with organ 4567 and compared
        // through the digitable line.
        DadosDar d;
        d.ie = 61234567;
        d.periodo = *Periodo::de(2015, 12);
        d.codigoReceita = QStringLiteral("113387");
        d.valor = Moeda::deCentavos(1000);
        d.codigoOrgao = QStringLiteral("4567");
        QCOMPARE(r->controleTexto(QStringLiteral("LinhaDigitavel"))->texto, montarCodigoArrecadacao(d).codigo().linhaDigitavel);
    }

    // The preview offers printing and "Sair" only; "Sair" discards the slip; no printer: the box.
    void barraDaGuia()
    {
        QPointer<VisualizadorRelatorio> v = emitirDar(darPedido(QStringLiteral("10,00")));
        QVERIFY(v);
        QPointer<Relatorio> r = v->relatorio();
        BarraFerramentas &b = r->barraFerramentas();
        QStringList visiveis;
        for (int i = 0; i < b.quantidade(); ++i) {
            Ferramenta *f = b.ferramenta(i);
            if (f->visivel() && !f->separador())
                visiveis << QStringLiteral("%1:%2:%3").arg(i).arg(f->legenda(), f->dica());
        }
        // Only three tools are visible and not separators: index 0 with no caption and no tip,
        // Imprimir at index 3, and Sair as the last tool.
        QCOMPARE(visiveis, (QStringList{QStringLiteral("0::"), QStringLiteral("3:&Imprimir:Imprimir DAR"),
                                        QStringLiteral("%1:Sair:").arg(b.quantidade() - 1)}));

        // A printer failure shows one message titled "PELK" instead of closing the preview.
        r->dispararErro(ErroSemImpressora, QStringLiteral("no printer"));
        QCOMPARE(amb->mensagens().mostradas().size(), 1);
        QCOMPARE(amb->mensagens().mostradas().first().texto, QStringLiteral("Você não possui uma impressora definida"));
        QCOMPARE(amb->mensagens().mostradas().first().titulo, QStringLiteral("PELK"));

        r->dispararCliqueFerramenta(*b.ferramenta(3));
        // Clicking Imprimir leaves the report alive.
        QVERIFY(!r.isNull());
        r->dispararCliqueFerramenta(*b.ferramenta(b.quantidade() - 1));
        // QTRY_VERIFY keeps polling, so the report may be deleted after the click has returned.
        QTRY_VERIFY(r.isNull());
    }
};

PELK_TESTE(TstRptDare)
#include "tst_rpt_dare.moc"
