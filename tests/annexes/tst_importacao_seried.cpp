// The series-D detail import: a small file lands in the declaration it is given with the values
// right; a header of another taxpayer, period or layout is refused; a bad line, a duplicate or a
// cancel takes back only what the run wrote; mangled files never end without a clear outcome.
#include "ProgramaTestes.h"
#include "ImportacaoSerieD.h"
#include "ModPelk.h"
#include "PelkTeste.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

using namespace pelk;
using namespace pelk::anexos;
using namespace pelk::importacao;

namespace {

const QString SdiIE = QStringLiteral("190000015");
const QString SdiRemocao = QStringLiteral("Serão removidas as informações já importadas");

ChaveDeclaracao sdiChave()
{
    return *ChaveDeclaracao::de(SdiIE, QStringLiteral("201508"), QStringLiteral("1"));
}

QByteArray sdiCabecalho(const QByteArray &versao = "0207", const QByteArray &ie = "190000015",
                        const QByteArray &periodo = "201508")
{
    return "H" + versao + "XXXXXXXX" + ie + periodo + "RESTO DO CABECALHO";
}

// A 111-character invoice line; amounts in hundredths.
QByteArray sdiLinhaD(const QByteArray &modelo, const QByteArray &serie, const QByteArray &sub, const QByteArray &data,
                     int numero, qint64 contabil = 12345, const QByteArray &cpf = "00000000000000")
{
    auto valor = [](qint64 v) { return QByteArray::number(v).rightJustified(15, '0'); };
    return "D" + modelo.leftJustified(2, ' ') + serie.leftJustified(2, ' ') + sub.leftJustified(2, ' ') + data
        + QByteArray::number(numero).rightJustified(7, '0') + valor(contabil) + valor(10000) + valor(1700)
        + valor(2345) + valor(0) + cpf;
}

// Lines 1 to 8; the tests name them by number.
QList<QByteArray> sdiArquivo()
{
    return {
        sdiCabecalho(),                                                          // 1
        sdiLinhaD("02", "D", "1", "20150802", 100),                             // 2 range 100-104
        "X linha de outro tipo",                                                 // 3
        sdiLinhaD("02", "D", "", "20150803", 200, 50, "12345678000195"),        // 4 range with blank sub-series
        sdiLinhaD("02", "D", "1", "20150802", 999),                             // 5 outside every range
        sdiLinhaD("02", "D", "1", "20150804", 301),                             // 6 cancelled range only
        sdiLinhaD("02", "D", "1", "20150231", 101),                             // 7 no such day
        sdiLinhaD("02", "D", "1", "20150802", 103, 99999),                      // 8
    };
}

QByteArray sdiJuntar(const QList<QByteArray> &linhas)
{
    QByteArray r;
    for (const QByteArray &l : linhas)
        r += l + "\r\n";
    return r;
}

QStringList sdiNotas()
{
    return teste::linhasConsulta("SELECT IE, Periodo, Tipo, Modelo, Serie, Sub_Serie, DataEmissao, NumeroNF, Val_Contabil,"
                     " Val_Base_Calculo, Val_ICMSRetido, Val_Isentas, Val_Outras, CPFCNPJ FROM PELK_SerieD_Detalhe");
}

void sdiIntervalo(const QString &sub, const QString &data, const QString &inicio, const QString &fim,
                  const QString &cancelada = QStringLiteral("0"))
{
    teste::executar(QStringLiteral("INSERT INTO PELK_SERIED (IE, PERIODO, TIPO_DECLARACAO, MODELO, SERIE, SUB_SERIE,"
                                   " DATAEMISSAO, NUMINICIO, NUMFIM, VAL_CONTABIL, Cancelada)"
                                   " VALUES (%1, '201508', '1', '02', 'D', '%2', '%3', '%4', '%5', 100, '%6')")
                        .arg(SdiIE, sub, data, inicio, fim, cancelada));
}

}  // namespace

class TstImportacaoSerieD : public QObject {
    Q_OBJECT
    std::unique_ptr<teste::Ambiente> amb;
    std::unique_ptr<QTemporaryDir> pasta;
    GravadorMensagens &msgs() { return amb->mensagens(); }

    QString gravar(const QByteArray &conteudo)
    {
        const QString caminho = QDir(pasta->path()).filePath(QStringLiteral("seried.txt"));
        QFile f(caminho);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(conteudo) != conteudo.size())
            qWarning() << "não gravou" << caminho;
        return caminho;
    }

    // An invoice typed in the workspace before any import: no run may take it away.
    static void notaDigitada()
    {
        teste::executar(QStringLiteral("INSERT INTO PELK_SerieD_Detalhe (IE, Periodo, Tipo, Modelo, Serie, Sub_Serie,"
                                       " DataEmissao, NumeroNF, Val_Contabil, CPFCNPJ)"
                                       " VALUES (%1, 201508, 1, '02', 'D', '1', '2015-08-02', 104, 7.5, 0)")
                            .arg(SdiIE));
    }

private slots:
    void init()
    {
        amb = std::make_unique<teste::Ambiente>();
        QVERIFY(amb->abrirBancoNovo());
        pasta = std::make_unique<QTemporaryDir>();
        QVERIFY(pasta->isValid());
        teste::executar(QStringLiteral("INSERT INTO PELK_CONTRIBUINTE (IE, NOME) VALUES (%1, 'EMPRESA')").arg(SdiIE));
        teste::executar(QStringLiteral("INSERT INTO PELK_DECLARACAO (IE, PERIODO, TIPO_DECLARACAO, ESTADO, REGIME)"
                                       " VALUES (%1, '201508', '1', '1', '1')").arg(SdiIE));
        sdiIntervalo("1", "2015-08-02", "000100", "000104");
        sdiIntervalo("", "2015-08-03", "0200", "0201");
        sdiIntervalo("1", "2015-08-04", "000300", "000305", "1");
        msgs().limpar();
    }
    void cleanup()
    {
        pasta.reset();
        amb.reset();
    }

    // The covered invoices land in the declaration given, whatever the header strip shows; the
    // lines no live range covers and the other line kinds pass without a word.
    void arquivoValidoGravaAsNotas()
    {
        teste::definirContribuinte(QStringLiteral("190000023"));
        teste::definirDeclaracao(QStringLiteral("09/2015"), QStringLiteral("2"));
        const Resultado r = importarArquivoSerieD(gravar(sdiJuntar(sdiArquivo())), sdiChave());
        QVERIFY2(r.ok(), qPrintable(r.mensagem + msgs().textos().join("//")));
        QCOMPARE(r.mensagem, QStringLiteral("Arquivo Importado com sucesso!"));
        QCOMPARE(r.linha, 8);
        QVERIFY(msgs().mostradas().isEmpty());
        QCOMPARE(sdiNotas(), (QStringList{
                                 "190000015|201508|1|02|D|1|2015-08-02|100|123.45|100|17|23.45|0|0",
                                 "190000015|201508|1|02|D|1|2015-08-02|103|999.99|100|17|23.45|0|0",
                                 "190000015|201508|1|02|D||2015-08-03|200|0.5|100|17|23.45|0|12345678000195",
                             }));
        QVERIFY(!ModPelk::cnnBanco.emTransacao());
    }

    // A header that is not this declaration's, or of a layout not accepted, ends the import on
    // line 1 with its own message and writes nothing; version 0207 is the first accepted.
    void cabecalho_data()
    {
        QTest::addColumn<QByteArray>("cabecalho");
        QTest::addColumn<int>("fim");
        QTest::addColumn<QString>("mensagem");
        const QString l1 = QStringLiteral("Erro na Importação do Arquivo, linha 1\r");
        const QString h1 = QStringLiteral("Erro na Importação do Arquivo, registro H - linha 1\r");
        QTest::newRow("h minúsculo") << "h" + sdiCabecalho().mid(1) << int(FimImportacao::FalhaLinha)
                                     << l1 + "Arquivo NÃO está no layout Saída Serie D Detalhe";
        QTest::newRow("começa por D") << sdiLinhaD("02", "D", "1", "20150802", 100) << int(FimImportacao::FalhaLinha)
                                      << l1 + "Arquivo NÃO está no layout Saída Serie D Detalhe";
        // The period is not looked at once the taxpayer differs.
        QTest::newRow("outra IE") << sdiCabecalho("0207", "190000023", "20150X") << int(FimImportacao::FalhaLinha)
                                  << l1 + "Arquivo NÃO pertence ao contribuinte selecionado";
        QTest::newRow("IE com brancos em volta") << sdiCabecalho("0207", " 19000015", "201508")
                                                 << int(FimImportacao::FalhaLinha)
                                                 << l1 + "Arquivo NÃO pertence ao contribuinte selecionado";
        QTest::newRow("outro período") << sdiCabecalho("0207", "190000015", "201509") << int(FimImportacao::FalhaLinha)
                                       << h1 + "Arquivo com Período diferente ao selecionado";
        QTest::newRow("versão 0206") << sdiCabecalho("0206") << int(FimImportacao::FalhaLinha)
                                     << h1 + "Versão do layout Serie D NÃO autorizado";
        QTest::newRow("IE com letras") << sdiCabecalho("0207", "1900OOO15") << int(FimImportacao::Erro)
                                       << QStringLiteral("Erro na Importação do Arquivo, serão removidas as informações"
                                                         " já importadas\rErro layout na linha 1 - registro H campo:"
                                                         " Inscrição Estadual (posição 14 a 22)");
        QTest::newRow("cabeçalho curto") << QByteArray("H0207XXXXXXXX1900000152015") << int(FimImportacao::Erro)
                                         << QStringLiteral("Erro na Importação do Arquivo, serão removidas as"
                                                           " informações já importadas\rErro layout na linha 1 -"
                                                           " registro H campo: Período (posição 23 a 28)");
        QTest::newRow("versão 0207") << sdiCabecalho("0207") << int(FimImportacao::Sucesso)
                                     << "Arquivo Importado com sucesso!";
    }
    void cabecalho()
    {
        QFETCH(QByteArray, cabecalho);
        notaDigitada();
        const QStringList antes = teste::bancoInteiro();
        const Resultado r = importarArquivoSerieD(gravar(sdiJuntar({cabecalho})), sdiChave());
        QTEST(int(r.fim), "fim");
        QTEST(r.mensagem, "mensagem");
        QCOMPARE(r.linha, 1);
        QVERIFY(msgs().mostradas().isEmpty());   // the header's message is the result's
        QCOMPARE(teste::bancoInteiro(), antes);
    }

    // A bad "D" line halfway shows its own box and fails the run at its line: the invoices the
    // run stored before it are gone, the invoice typed by hand and one imported earlier stay, and
    // every table is as it was.
    void linhaRuimDesfazSoAImportacao_data()
    {
        QTest::addColumn<QByteArray>("linha");
        QTest::addColumn<QString>("caixa");
        QTest::addColumn<QString>("campo");
        const QString layout = QStringLiteral("Arquivo com conteúdo inválido. Erro layout na linha 6 - tipo D campo: ");
        const QByteArray boa = sdiLinhaD("02", "D", "1", "20150802", 102);
        QTest::newRow("97 caracteres") << boa.left(97) << layout + "CPF ou CNPJ (posição 98 a 111)"
                                       << "CPF ou CNPJ (posição 98 a 111)";
        QTest::newRow("cortada na subsérie") << boa.left(6) << layout + "SubSerie (posição 6 a 7)"
                                             << "SubSerie (posição 6 a 7)";
        QTest::newRow("número em branco") << QByteArray(boa).replace(15, 7, "       ")
                                          << layout + "Nº Nota Fiscal (posição 16 a 22)"
                                          << "Nº Nota Fiscal (posição 16 a 22)";
        QTest::newRow("data com letras") << QByteArray(boa).replace(7, 8, "2015AGO2")
                                         << layout + "Data Emissão (posição 8 a 15)" << "Data Emissão (posição 8 a 15)";
        QTest::newRow("valor contábil com letra") << QByteArray(boa).replace(30, 1, "O")
                                                  << layout + "Valor Contabil (posição 23 a 37)"
                                                  << "Valor Contabil (posição 23 a 37)";
        QTest::newRow("ICMS negativo") << QByteArray(boa).replace(52, 1, "-") << layout + "Valor ICMS posição 53 a 67)"
                                       << "Valor ICMS posição 53 a 67)";
        QTest::newRow("outras acima do limite") << QByteArray(boa).replace(82, 15, "999999999999999")
                                                << layout + "Valor Outras (posição 83 a 97)"
                                                << "Valor Outras (posição 83 a 97)";
        // A byte the code page does not have is refused, not stored as a replacement mark.
        QTest::newRow("modelo com byte fora da página") << QByteArray(boa).replace(2, 1, "\x81")
                                                        << layout + "Modelo (posição 2 a 3)" << "Modelo (posição 2 a 3)";
        QTest::newRow("subsérie com byte fora da página") << QByteArray(boa).replace(5, 1, "\x9D")
                                                          << layout + "SubSerie (posição 6 a 7)"
                                                          << "SubSerie (posição 6 a 7)";
        // Blanks around the digits are allowed: this line fails only as a copy of line 2.
        QTest::newRow("cópia da linha 2 com brancos")
            << QByteArray(sdiLinhaD("02", "D", "1", "20150802", 100)).replace(15, 7, "  100  ")
            << "Existe registro duplicado de Nota Fiscal no Arquivo" << "Nº Nota Fiscal (posição 16 a 22)";
        QTest::newRow("nota digitada antes") << sdiLinhaD("02", "D", "1", "20150802", 104)
                                             << "Existe registro duplicado de Nota Fiscal no Arquivo"
                                             << "Nº Nota Fiscal (posição 16 a 22)";
    }
    void linhaRuimDesfazSoAImportacao()
    {
        QFETCH(QByteArray, linha);
        QFETCH(QString, caixa);
        notaDigitada();
        // An earlier import of another day of the same range.
        QVERIFY(importarArquivoSerieD(gravar(sdiJuntar({sdiCabecalho(), sdiLinhaD("02", "D", "1", "20150802", 101)})),
                                      sdiChave())
                    .ok());
        const QStringList antes = teste::bancoInteiro();
        QList<QByteArray> linhas = sdiArquivo().mid(0, 5);   // lines 2 and 4 are stored first
        linhas << linha << sdiLinhaD("02", "D", "1", "20150802", 103);
        msgs().limpar();
        const Resultado r = importarArquivoSerieD(gravar(sdiJuntar(linhas)), sdiChave());
        QCOMPARE(r.fim, FimImportacao::FalhaLinha);
        QCOMPARE(r.linha, 6);
        QTEST(r.campo, "campo");
        QCOMPARE(r.mensagem, QStringLiteral("Erro na Importação do Arquivo, linha 6\r") + SdiRemocao);
        QCOMPARE(msgs().textos(), QStringList{caixa});
        const Mensagem &m = msgs().mostradas().first();
        if (caixa.startsWith(QLatin1String("Arquivo com"))) {
            QCOMPARE(m.icone, Icone::Critico);
            QCOMPARE(m.titulo, QStringLiteral("Erro na Importação Arquivo Serie D"));
        } else {
            QCOMPARE(m.icone, Icone::Informacao);
            QCOMPARE(m.titulo, QStringLiteral("Aviso do Sistema"));
        }
        QCOMPARE(teste::bancoInteiro(), antes);
        QCOMPARE(sdiNotas().size(), 2);
        QVERIFY(!ModPelk::cnnBanco.emTransacao());
    }

    // The database refusing an invoice fails the line after the statement runner's own box.
    void gravacaoRecusadaPeloBanco()
    {
        teste::executar("CREATE TRIGGER sdi_recusa BEFORE INSERT ON PELK_SerieD_Detalhe WHEN NEW.NumeroNF = 103"
                        " BEGIN SELECT RAISE(ABORT, 'recusado'); END");
        const QStringList antes = teste::bancoInteiro();
        const Resultado r = importarArquivoSerieD(gravar(sdiJuntar(sdiArquivo())), sdiChave());
        QCOMPARE(r.fim, FimImportacao::FalhaLinha);
        QCOMPARE(r.linha, 8);
        QCOMPARE(r.mensagem, QStringLiteral("Erro na Importação do Arquivo, linha 8\r") + SdiRemocao);
        QVERIFY(!msgs().mostradas().isEmpty());
        QCOMPARE(teste::bancoInteiro(), antes);
    }

    // An error of the invoice record (here the ranges cannot be read) fails the line with the
    // layout box naming no field.
    void erroDoRegistroNaoNomeiaCampo()
    {
        teste::executar("ALTER TABLE PELK_SERIED RENAME TO sdi_sem_intervalos");
        const QStringList antes = teste::bancoInteiro();
        const Resultado r = importarArquivoSerieD(gravar(sdiJuntar(sdiArquivo())), sdiChave());
        QCOMPARE(r.fim, FimImportacao::FalhaLinha);
        QCOMPARE(r.linha, 2);
        QVERIFY(r.campo.isEmpty());
        QCOMPARE(msgs().textos().last(),
                 QStringLiteral("Arquivo com conteúdo inválido. Erro layout na linha 2 - tipo D campo: "));
        QCOMPARE(teste::bancoInteiro(), antes);
    }

    // The same file twice: the second run stops at its first covered line as a duplicate and the
    // first run's invoices stay.
    void mesmoArquivoDuasVezes()
    {
        const QString arquivo = gravar(sdiJuntar(sdiArquivo()));
        QVERIFY(importarArquivoSerieD(arquivo, sdiChave()).ok());
        const QStringList antes = teste::bancoInteiro();
        const Resultado r = importarArquivoSerieD(arquivo, sdiChave());
        QCOMPARE(r.fim, FimImportacao::FalhaLinha);
        QCOMPARE(r.linha, 2);
        QCOMPARE(msgs().textos(), QStringList{QStringLiteral("Existe registro duplicado de Nota Fiscal no Arquivo")});
        QCOMPARE(teste::bancoInteiro(), antes);
        QCOMPARE(sdiNotas().size(), 3);
    }

    // A cancel from the progress takes the run back; the progress counts the bytes of the file.
    void cancelarDesfaz()
    {
        notaDigitada();
        const QString arquivo = gravar(sdiJuntar(sdiArquivo()));
        const QStringList antes = teste::bancoInteiro();
        int chamadas = 0;
        qint64 total = 0;
        const Resultado r = importarArquivoSerieD(arquivo, sdiChave(), [&](qint64, qint64 t) {
            total = t;
            return ++chamadas < 5;   // lines 2 and 4 are stored by then
        });
        QCOMPARE(r.fim, FimImportacao::Cancelada);
        QCOMPARE(r.linha, 5);
        QCOMPARE(total, QFileInfo(arquivo).size());
        QCOMPARE(teste::bancoInteiro(), antes);
        QVERIFY(importarArquivoSerieD(arquivo, sdiChave()).ok());
    }

    // An empty file, a file that is gone (it is not created) and a header alone.
    void arquivoVazioAusenteOuSoCabecalho()
    {
        const QStringList antes = teste::bancoInteiro();
        Resultado r = importarArquivoSerieD(gravar(QByteArray()), sdiChave());
        QCOMPARE(r.fim, FimImportacao::ArquivoVazio);
        QCOMPARE(r.mensagem, QStringLiteral("Arquivo esta vázio"));

        const QString ausente = QDir(pasta->path()).filePath(QStringLiteral("nao_existe.txt"));
        r = importarArquivoSerieD(ausente, sdiChave());
        QCOMPARE(r.fim, FimImportacao::Erro);
        QCOMPARE(r.mensagem,
                 QStringLiteral("Erro na Importação do Arquivo, serão removidas as informações já importadas"));
        QVERIFY(!QFile::exists(ausente));

        r = importarArquivoSerieD(gravar(sdiJuntar({sdiCabecalho()})), sdiChave());
        QVERIFY(r.ok());
        QCOMPARE(teste::bancoInteiro(), antes);
        QVERIFY(msgs().mostradas().isEmpty());
    }

    // Mangled copies of the fixture (cut short, bytes changed, lines repeated; fixed seed) end in
    // success or in a message that names the failed line, and a failure leaves the database as
    // it was.
    void arquivosMutilados()
    {
        notaDigitada();
        const QList<QByteArray> base = sdiArquivo();
        const QStringList limpo = teste::bancoInteiro();
        QRandomGenerator gerador(20261215);
        for (int i = 0; i < 300; ++i) {
            QList<QByteArray> linhas = base;
            QByteArray arquivo;
            switch (i % 3) {
            case 0:
                arquivo = sdiJuntar(linhas);
                arquivo.truncate(int(gerador.bounded(arquivo.size())) + 1);
                break;
            case 1:
                arquivo = sdiJuntar(linhas);
                for (int k = 0, n = int(gerador.bounded(1, 5)); k < n; ++k)
                    arquivo[int(gerador.bounded(arquivo.size()))] = char(gerador.bounded(256));
                break;
            default:
                for (int k = 0, n = int(gerador.bounded(1, 4)); k < n; ++k)
                    linhas.insert(int(gerador.bounded(1, linhas.size() + 1)),
                                  linhas.at(int(gerador.bounded(linhas.size()))));
                arquivo = sdiJuntar(linhas);
                break;
            }
            msgs().limpar();
            const Resultado r = importarArquivoSerieD(gravar(arquivo), sdiChave());
            const QString onde = QStringLiteral("variante %1: %2").arg(i).arg(r.mensagem);
            QVERIFY2(!ModPelk::cnnBanco.emTransacao(), qPrintable(onde));
            if (r.ok()) {
                teste::executar("DELETE FROM PELK_SerieD_Detalhe WHERE NumeroNF <> 104");
            } else {
                QVERIFY2(r.fim == FimImportacao::FalhaLinha || r.fim == FimImportacao::Erro, qPrintable(onde));
                QVERIFY2(r.linha >= 1, qPrintable(onde));
                QVERIFY2(r.mensagem.contains(QStringLiteral("linha %1").arg(r.linha)), qPrintable(onde));
            }
            QVERIFY2(teste::bancoInteiro() == limpo, qPrintable(onde));
        }
    }
};

PELK_TESTE_SEM_JANELAS(TstImportacaoSerieD)

#include "tst_importacao_seried.moc"
