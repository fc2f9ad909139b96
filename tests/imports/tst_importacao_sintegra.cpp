// The Sintegra import: a small file with one line of each register kept, read into a declaration
// equal to what its lines say; lines refused with their number and field and nothing left behind;
// cash-register days that do not depend on the order of their lines; a cancel; mangled files.
#include "ProgramaTestes.h"
#include "Contexto.h"
#include "ImportacaoSintegra.h"
#include "ModPelk.h"
#include "PelkTeste.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

using namespace pelk;
using namespace pelk::importacao;

namespace {

// A 126-character line: blanks, with each piece written from its 1-based position.
QByteArray sinLinha(std::initializer_list<std::pair<int, QByteArray>> pecas)
{
    QByteArray l(126, ' ');
    for (const auto &p : pecas)
        l.replace(p.first - 1, p.second.size(), p.second);
    return l;
}

// IE 190000015: the home state's prefix and a valid check digit. The name carries a character of
// the code page and an "ß", whose full upper case ("SS") would move every field after it.
QByteArray sinRegistro10(const QByteArray &ie = "190000015", const QByteArray &inicio = "20150801",
                         const QByteArray &estrutura = "3", const QByteArray &finalidade = "1")
{
    return sinLinha({{1, "10"}, {3, "12345678000195"}, {17, ie}, {31, QByteArray("padaria s\xe3o jo\xe3o stra\xdf" "e")},
                     {66, "CIDADE"}, {96, "QX"}, {98, "0085123456"}, {108, inicio}, {116, "20150831"},
                     {124, estrutura}, {125, "3"}, {126, finalidade}});
}

// Lines 1 to 17 of the fixture file; the line numbers below name them.
QList<QByteArray> sinArquivo()
{
    return {
        sinRegistro10(),                                                                    // 1
        sinLinha({{1, "11"}, {3, "RUA"}}),                                                  // 2
        // An outgoing invoice with two rates under one CFOP: the second row gets series 12.
        sinLinha({{1, "50"}, {3, "98765432000110"}, {17, "ISENTO"}, {31, "20150810"}, {39, "QX"}, {41, "55"},
                  {43, "1"}, {46, "003001"}, {52, "5102"}, {56, "P"}, {57, "0000000500000"}, {70, "0000000500000"},
                  {83, "0000000085000"}, {96, "0000000000000"}, {109, "0000000000000"}, {122, "1700"}, {126, "N"}}),
        sinLinha({{1, "50"}, {3, "98765432000110"}, {31, "20150810"}, {39, "QX"}, {41, "55"}, {43, "1"},
                  {46, "003001"}, {52, "5102"}, {56, "P"}, {57, "0000000010000"}, {70, "0000000010000"},
                  {83, "0000000000700"}, {96, "0000000000000"}, {109, "0000000000000"}, {122, "0700"}, {126, "N"}}),
        // An incoming invoice with a blank series (stored "U") from another state.
        sinLinha({{1, "50"}, {3, "11222333000181"}, {31, "20150803"}, {39, "CE"}, {41, "55"}, {46, "001510"},
                  {52, "1102"}, {56, "T"}, {57, "0000000123456"}, {70, "0000000100010"}, {83, "0000000017002"},
                  {96, "0000000000000"}, {109, "0000000023446"}, {122, "1700"}, {126, "N"}}),
        sinLinha({{1, "51"}, {3, "98765432000110"}, {31, "20150810"}, {39, "QX"}, {41, "1"}, {44, "003001"},
                  {50, "5102"}, {54, "0000000500000"}, {67, "0000000001230"}, {80, "0000000000100"},
                  {93, "0000000000050"}}),                                                  // 6
        sinLinha({{1, "53"}, {3, "98765432000110"}, {31, "20150810"}, {39, "QX"}, {41, "55"}, {43, "1"},
                  {46, "003001"}, {52, "5102"}, {56, "P"}, {57, "0000000100000"}, {70, "0000000017000"},
                  {83, "0000000000999"}, {96, "N"}}),                                       // 7
        sinLinha({{1, "54"}, {3, "98765432000110"}}),                                       // 8
        sinLinha({{1, "60M"}, {4, "20150804"}, {12, "BE0512SC5600000123"}, {32, "001"}, {35, "2D"},
                  {37, "000100"}, {43, "000250"}, {49, "000037"}, {55, "001"}, {58, "0000000001234567"},
                  {74, "0000000101234567"}}),                                               // 9
        sinLinha({{1, "60A"}, {4, "20150804"}, {12, "BE0512SC5600000123"}, {32, "1700"}, {36, "000000010001"}}),
        sinLinha({{1, "60A"}, {4, "20150804"}, {12, "BE0512SC5600000123"}, {32, "ISS"}, {36, "000000002500"}}),
        sinLinha({{1, "60D"}, {4, "20150804"}, {12, "BE0512SC5600000123"}}),              // 12
        sinLinha({{1, "61"}, {31, "20150802"}, {39, "02"}, {41, "D"}, {44, "1"}, {46, "000045"}, {52, "000120"},
                  {58, "0000000009999"}, {71, "0000000008000"}, {84, "000000001360"}, {96, "0000000000000"},
                  {109, "0000000001999"}, {122, "1700"}}),                                  // 13
        sinLinha({{1, "61R"}, {4, "082015"}}),                                              // 14
        // Lower case stays as read in a transport invoice: "s" is not the cancelled code.
        sinLinha({{1, "70"}, {3, "12345678000195"}, {31, "20150812"}, {39, "QX"}, {41, "08"}, {44, "1"},
                  {46, "004521"}, {52, "1352"}, {56, "0000000035075"}, {69, "00000000035075"},
                  {83, "00000000004209"}, {111, "00000000000050"}, {126, "s"}}),            // 15
        sinLinha({{1, "75"}, {3, "20150801"}}),                                             // 16
        sinLinha({{1, "90"}, {3, "12345678000195"}}),                                       // 17
    };
}

QByteArray sinJuntar(const QList<QByteArray> &linhas)
{
    QByteArray r;
    for (const QByteArray &l : linhas)
        r += l + "\r\n";
    return r;
}

// A register-50 line written "5|1  |5102|a": number, the three characters of the series, CFOP
// (entry or exit by its first digit), and the partner (a or b, two CNPJs). The rest is line 3's.
QByteArray sinNota(const QString &nota)
{
    const QStringList p = nota.split(QLatin1Char('|'));
    QByteArray l = sinArquivo().at(2);
    l.replace(2, 14, p.at(3) == QLatin1String("a") ? "98765432000110" : "11222333000181");
    l.replace(42, 3, p.at(1).toLatin1());
    l.replace(45, 6, p.at(0).toLatin1().rightJustified(6, '0'));
    l.replace(51, 4, p.at(2).toLatin1());
    return l;
}

QStringList sinDiasEcf()
{
    return teste::linhasConsulta("SELECT NUMECF, SERIEECF, DATAEMISSAO, ICMSACUM FROM PELK_ECF")
        + teste::linhasConsulta("SELECT NUMECF, DATAEMISSAO, SITUACAO, VALIMPOSTO, ICMSDebito FROM PELK_ECF_Situacao_Tributaria");
}

}  // namespace

class TstImportacaoSintegra : public QObject {
    Q_OBJECT
    std::unique_ptr<teste::Ambiente> amb;
    std::unique_ptr<QTemporaryDir> pasta;

    QString gravar(const QByteArray &conteudo)
    {
        const QString caminho = QDir(pasta->path()).filePath(QStringLiteral("sintegra.txt"));
        QFile f(caminho);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(conteudo) != conteudo.size())
            qWarning() << "não gravou" << caminho;
        return caminho;
    }

private slots:
    void init()
    {
        amb = std::make_unique<teste::Ambiente>();
        QVERIFY(amb->abrirBancoNovo());
        pasta = std::make_unique<QTemporaryDir>();
        QVERIFY(pasta->isValid());
        pelk::Contexto::atual().definirRegime(pelk::Regime::Normal);
    }
    void cleanup()
    {
        pasta.reset();
        amb.reset();
    }

    // The fixture file gives a declaration in state "0" with the chosen regime, a new taxpayer,
    // and in each table the rows its lines say; the regime of the program is left as it was.
    void arquivoViraDeclaracao()
    {
        const Resultado r = importarArquivoSintegra(gravar(sinJuntar(sinArquivo())), QStringLiteral("4 - Outro"));
        QVERIFY2(r.ok(), qPrintable(r.mensagem + amb->mensagens().textos().join("//")));
        QCOMPARE(r.mensagem, QStringLiteral("Arquivo Importado com sucesso!"));
        QCOMPARE(ModPelk::strRegime(), QStringLiteral("1"));
        QCOMPARE(teste::linhasConsulta("SELECT IE, PERIODO, TIPO_DECLARACAO, ESTADO, REGIME FROM PELK_DECLARACAO"),
                 QStringList{"190000015|201508|1|0|4"});
        QCOMPARE(teste::linhasConsulta("SELECT IE, [CNPJ/CPF], NOME, DDDFONE, NUMFONE, DDDFAX, NUMFAX, TIPO, ECF, PRESTADOR"
                           " FROM PELK_CONTRIBUINTE"),
                 QStringList{QString::fromUtf8("190000015|12345678000195|PADARIA SÃO JOÃO STRAßE            "
                                               "|0085|123456|0085|123456|0|1|2")});
        QCOMPARE(teste::linhasConsulta("SELECT TIPO, NUM_NOTA, MODELO, SERIE, SUB_SERIE, CFOP, DATAEMISSAO, DATAENTRADA,"
                           " UF_REMET_DEST, CNPJ_REMET_DEST, VAL_TOT_NOTA, VAL_BASE_CALCULO, VAL_ICMS_CALC,"
                           " VAL_ISENTAS, VAL_OUTRAS, VAL_ALIQUOTA, VAL_BASE_SUBST, VAL_ICMS_SUBST,"
                           " VAL_DESP_ACESSORIAS, VAL_IPI, VAL_IPI_ISENTOS, VAL_IPI_OUTROS FROM PELK_NOTAS_FISCAIS"),
                 (QStringList{
                     "1|1510|55|U||1102|2015-08-03|2015-08-03|CE|11222333000181|1234.56|1000.1|170.02|"
                     "0|234.46|17|0|0|0|0|0|0",
                     "2|3001|55|12||5102|2015-08-10|2015-08-10|QX|98765432000110|100|100|7|"
                     "0|0|7|0|0|0|0|0|0",
                     "2|3001|55|1||5102|2015-08-10|2015-08-10|QX|98765432000110|5000|5000|850|"
                     "0|0|17|1000|170|9.99|12.3|1|0.5",
                 }));
        QCOMPARE(sinDiasEcf(), (QStringList{
                                   "1|BE0512SC5600000123  |2015-08-04|17.0017",
                                   "1|2015-08-04|1700|100.01|17.0017",
                                   "1|2015-08-04|PREF|25|0",
                               }));
        QCOMPARE(teste::linhasConsulta("SELECT MODELODOC, COOINICIAL, COOFINAL, NUMCRZ, GTINICIODIA, GTFIMDIA, VENDABRUTA"
                           " FROM PELK_ECF"),
                 QStringList{"2D|100|250|000037|1000000|1012345.67|12345.67"});
        QCOMPARE(teste::linhasConsulta("SELECT MODELO, SERIE, SUB_SERIE, DATAEMISSAO, NUMINICIO, NUMFIM, VAL_CONTABIL,"
                           " VAL_BASE_CALCULO, VAL_ICMSRETIDO, VAL_ISENTAS, VAL_OUTRAS, VAL_ALIQUOTA, Cancelada"
                           " FROM PELK_SERIED"),
                 QStringList{"02|D|1|2015-08-02|000045|000120|99.99|80|13.6|0|19.99|17|0"});
        QCOMPARE(teste::linhasConsulta("SELECT NUM_NOTA, MODELO, SERIE, CFOP, UF_DESTINATARIO, CNPJ_DESTINATARIO, DATA_EMISSAO,"
                           " VAL_TOT_NOTA, VAL_BASE_CALCULO, VAL_ICMS_CALC, VAL_ISENTAS, VAL_OUTRAS, FRETE,"
                           " Cancelada, TipoOperacao FROM PELK_NF_TRANSPORTE"),
                 QStringList{"4521|08|0|1352|QX|12345678000195|2015-08-12|350.75|350.75|42.09|0|0.5|2|0|1"});
    }

    // The repeat counter of an invoice number belongs to one file: a second file starting with the
    // same number gives its repeated rate series 12 again, not 13.
    void contadorDeSerieRecomecaPorArquivo()
    {
        QList<QByteArray> linhas = sinArquivo();
        QVERIFY(importarArquivoSintegra(gravar(sinJuntar(linhas)), QStringLiteral("1")).ok());
        linhas[0] = sinRegistro10("190000015", "20150901");
        for (QByteArray &l : linhas)
            if (l.startsWith("50") || l.startsWith("51"))
                l.replace(30, 8, "20150910");
        const Resultado r = importarArquivoSintegra(gravar(sinJuntar(linhas)), QStringLiteral("1"));
        QVERIFY2(r.ok(), qPrintable(r.mensagem));
        QCOMPARE(teste::linhasConsulta("SELECT SERIE FROM PELK_NOTAS_FISCAIS WHERE PERIODO = '201509' AND NUM_NOTA = 3001"),
                 (QStringList{"1", "12"}));
    }

    // A register-50 line whose key an earlier line already stored is kept under its series
    // followed by a count that grows on each such repeat and starts again at 1 whenever the
    // number changes (a blank series is "U"); the key of an exit leaves out the partner. The
    // suffixed key is not looked up again: when it is taken the line is refused and nothing of the
    // run stays. `notas` as sinNota() reads them; `linhas` the stored rows "number|series|CFOP" in
    // the order of the file; `linhaFalha` 0 for success (the file's line, register 10 first).
    void notaRepetida_data()
    {
        QTest::addColumn<QStringList>("notas");
        QTest::addColumn<QStringList>("linhas");
        QTest::addColumn<int>("linhaFalha");
        QTest::newRow("três vezes") << QStringList{"5|1  |5102|a", "5|1  |5102|a", "5|1  |5102|a"}
                                    << QStringList{"5|1|5102", "5|12|5102", "5|13|5102"} << 0;
        QTest::newRow("série em branco") << QStringList{"5|   |5102|a", "5|   |5102|a"}
                                         << QStringList{"5|U|5102", "5|U2|5102"} << 0;
        // Unlike the declaration file, a line that is no repeat does not move the count.
        QTest::newRow("outro CFOP não conta") << QStringList{"5|1  |5102|a", "5|1  |6102|a", "5|1  |5102|a"}
                                              << QStringList{"5|1|5102", "5|1|6102", "5|12|5102"} << 0;
        QTest::newRow("outro número no meio") << QStringList{"5|1  |5102|a", "6|1  |5102|a", "5|1  |5102|a"}
                                              << QStringList{"5|1|5102", "6|1|5102", "5|12|5102"} << 0;
        QTest::newRow("entradas de dois fornecedores") << QStringList{"5|1  |1102|a", "5|1  |1102|b"}
                                                       << QStringList{"5|1|1102", "5|1|1102"} << 0;
        QTest::newRow("saídas a dois destinatários") << QStringList{"5|1  |5102|a", "5|1  |5102|b"}
                                                     << QStringList{"5|1|5102", "5|12|5102"} << 0;
        // 5 stored as 1 and 12; after 6 the count starts again and the next repeat makes 12 again.
        QTest::newRow("série com sufixo já gravada")
            << QStringList{"5|1  |5102|a", "5|1  |5102|a", "6|1  |5102|a", "5|1  |5102|a"} << QStringList() << 5;
    }
    void notaRepetida()
    {
        QFETCH(QStringList, notas);
        QFETCH(QStringList, linhas);
        QFETCH(int, linhaFalha);
        QList<QByteArray> arquivo{sinRegistro10()};
        for (const QString &n : std::as_const(notas))
            arquivo << sinNota(n);
        const QStringList antes = teste::bancoInteiro();
        const Resultado r = importarArquivoSintegra(gravar(sinJuntar(arquivo)), QStringLiteral("1"));
        if (linhaFalha == 0) {
            QVERIFY2(r.ok(), qPrintable(r.mensagem + amb->mensagens().textos().join("//")));
            QStringList gravadas;
            QSqlQuery q(ModPelk::cnnBanco.db());
            QVERIFY(q.exec("SELECT NUM_NOTA, SERIE, CFOP FROM PELK_NOTAS_FISCAIS ORDER BY rowid"));
            while (q.next())
                gravadas << QStringLiteral("%1|%2|%3").arg(q.value(0).toString(), q.value(1).toString(),
                                                           q.value(2).toString());
            QCOMPARE(gravadas, linhas);
            QCOMPARE(amb->mensagens().textos(), QStringList());
        } else {
            QCOMPARE(r.fim, FimImportacao::FalhaLinha);
            QCOMPARE(r.linha, linhaFalha);
            QCOMPARE(r.campo, QStringLiteral("registro 50"));
            QCOMPARE(teste::bancoInteiro(), antes);
        }
    }

    // The codes of a line as they reach the row: the situation of an invoice (read in upper case),
    // freight, cancelled transport invoices, direction by CFOP, and the rate of a cash-register total.
    void codigosDaLinha_data()
    {
        QTest::addColumn<int>("linha");
        QTest::addColumn<int>("de");
        QTest::addColumn<QByteArray>("texto");
        QTest::addColumn<QString>("consulta");
        QTest::addColumn<QString>("esperado");
        const QString nota = QStringLiteral("SELECT CANCELADA FROM PELK_NOTAS_FISCAIS WHERE SERIE = '1'");
        QTest::newRow("50 situação s") << 3 << 126 << QByteArray("s") << nota << "1";
        QTest::newRow("50 situação 2") << 3 << 126 << QByteArray("2") << nota << "1";
        QTest::newRow("50 situação E") << 3 << 126 << QByteArray("E") << nota << "0";
        const QString frete = QStringLiteral("SELECT FRETE FROM PELK_NF_TRANSPORTE");
        QTest::newRow("70 frete 0") << 15 << 125 << QByteArray("0") << frete << "0";
        QTest::newRow("70 frete 1") << 15 << 125 << QByteArray("1") << frete << "1";
        const QString transporte = QStringLiteral(
            "SELECT Cancelada || '|' || UF_DESTINATARIO || '|' || CNPJ_DESTINATARIO FROM PELK_NF_TRANSPORTE");
        QTest::newRow("70 situação S") << 15 << 126 << QByteArray("S") << transporte << "1|QX|00000000000000";
        QTest::newRow("70 situação X") << 15 << 126 << QByteArray("X") << transporte << "1|QX|00000000000000";
        QTest::newRow("70 CFOP 5353") << 15 << 52 << QByteArray("5353") << "SELECT TipoOperacao FROM PELK_NF_TRANSPORTE"
                                      << "2";
        const QString total = QStringLiteral("SELECT SITUACAO || '|' || ICMSDebito FROM PELK_ECF_Situacao_Tributaria"
                                             " WHERE SITUACAO NOT IN ('PREF')");
        QTest::newRow("60A 0700") << 10 << 32 << QByteArray("0700") << total << "0700|7.0007";
        QTest::newRow("60A 3000") << 10 << 32 << QByteArray("3000") << total << "3000|30.003";
        QTest::newRow("60A F") << 10 << 32 << QByteArray("F   ") << total << "F|0";
    }
    void codigosDaLinha()
    {
        QFETCH(int, linha);
        QFETCH(int, de);
        QFETCH(QByteArray, texto);
        QFETCH(QString, consulta);
        QList<QByteArray> linhas = sinArquivo();
        linhas[linha - 1].replace(de - 1, texto.size(), texto);
        const Resultado r = importarArquivoSintegra(gravar(sinJuntar(linhas)), QStringLiteral("1"));
        QVERIFY2(r.ok(), qPrintable(r.mensagem + amb->mensagens().textos().join("//")));
        QTEST(teste::valor(consulta), "esperado");
    }

    // A bad line ends the import at that line and field; nothing of the run stays, not even the
    // new taxpayer. An empty text removes the line.
    void linhaRecusada_data()
    {
        QTest::addColumn<int>("linha");
        QTest::addColumn<int>("de");
        QTest::addColumn<QByteArray>("texto");
        QTest::addColumn<int>("linhaFalha");
        QTest::addColumn<QString>("campo");
        QTest::newRow("IE com dígito errado") << 1 << 17 << QByteArray("190000016") << 1 << "IE";
        QTest::newRow("IE de outro estado") << 1 << 17 << QByteArray("280000015") << 1 << "IE";
        QTest::newRow("sem registro 10") << 1 << 1 << QByteArray() << 16 << "registro 10";
        QTest::newRow("estrutura 1") << 1 << 124 << QByteArray("1") << 1 << "Código da estrutura";
        QTest::newRow("período 200612") << 1 << 108 << QByteArray("20061201") << 1 << "Data inicial";
        QTest::newRow("data inicial 31/02") << 1 << 108 << QByteArray("20150231") << 1 << "Data inicial";
        QTest::newRow("finalidade 5") << 1 << 126 << QByteArray("5") << 1 << "Finalidade";
        QTest::newRow("segundo registro 10") << 2 << 1 << sinRegistro10("190000015", "20150901") << 2 << "registro 10";
        QTest::newRow("valor com letra") << 3 << 60 << QByteArray("X") << 3 << "Val_Tot_Nota";
        QTest::newRow("data 31 de abril") << 5 << 31 << QByteArray("20150431") << 5 << "DataNota";
        QTest::newRow("emitente Z") << 5 << 56 << QByteArray("Z") << 5 << "Emitente";
        QTest::newRow("situação Q") << 5 << 126 << QByteArray("Q") << 5 << "Cancelada";
        QTest::newRow("linha 50 curta") << 4 << 1 << sinLinha({{1, "50"}}).left(125) << 4 << "registro 50";
        QTest::newRow("IPI com letra") << 6 << 70 << QByteArray("O") << 6 << "Val_Ipi_pago";
        QTest::newRow("número da 53 em branco") << 7 << 46 << QByteArray("      ") << 7 << "Num_Nota";
        QTest::newRow("60A situação 0099") << 10 << 32 << QByteArray("0099") << 10 << "Situacao";
        QTest::newRow("60A situação 3001") << 10 << 32 << QByteArray("3001") << 10 << "Situacao";
        QTest::newRow("60A situação XYZ") << 10 << 32 << QByteArray("XYZ ") << 10 << "Situacao";
        QTest::newRow("60A situação em branco") << 11 << 32 << QByteArray("    ") << 11 << "Situacao";
        QTest::newRow("60A de outro equipamento") << 11 << 12 << QByteArray("OUTRA") << 11 << "NumSerie";
        QTest::newRow("60M sem número") << 9 << 32 << QByteArray("0 1") << 9 << "NumECF";
        QTest::newRow("61 com valor em branco") << 13 << 58 << QByteArray("  ") << 13 << "ValContabil";
        QTest::newRow("70 CFOP com letra") << 15 << 52 << QByteArray("13S2") << 15 << "CFOP";
        QTest::newRow("70 frete 7") << 15 << 125 << QByteArray("7") << 15 << "Frete";
        QTest::newRow("70 sem série nem modelo") << 15 << 41 << QByteArray("  ") << 15 << "Modelo";
        QTest::newRow("CFOP desconhecido") << 5 << 52 << QByteArray("1999") << 17 << "CFOP";
        QTest::newRow("byte 0x81 no nome") << 1 << 40 << QByteArray("\x81") << 1 << "Nome";
        QTest::newRow("byte 0x9D na série do ECF") << 9 << 14 << QByteArray("\x9d") << 9 << "NumSerie";
        QTest::newRow("byte 0x8F na série D") << 13 << 41 << QByteArray("\x8f") << 13 << "Serie";
    }
    void linhaRecusada()
    {
        QFETCH(int, linha);
        QFETCH(int, de);
        QFETCH(QByteArray, texto);
        QList<QByteArray> linhas = sinArquivo();
        if (texto.isEmpty())
            linhas.removeAt(linha - 1);
        else if (texto.size() >= 125)
            linhas[linha - 1] = texto;
        else
            linhas[linha - 1].replace(de - 1, texto.size(), texto);
        const QStringList antes = teste::bancoInteiro();
        const Resultado r = importarArquivoSintegra(gravar(sinJuntar(linhas)), QStringLiteral("1"));
        QCOMPARE(r.fim, FimImportacao::FalhaLinha);
        QTEST(r.linha, "linhaFalha");
        QTEST(r.campo, "campo");
        QVERIFY(!r.mensagem.isEmpty());
        QCOMPARE(teste::bancoInteiro(), antes);
    }

    // Document registers before register 10 belong to no declaration and are passed over. A file
    // that never has register 10 ends with the taxpayer's missing registration and keeps nothing;
    // one whose register 10 comes after some documents keeps only what follows it. `dez` is the
    // index register 10 moves to, -1 to drop it.
    void documentosAntesDoRegistro10_data()
    {
        QTest::addColumn<int>("dez");
        QTest::addColumn<bool>("importa");
        QTest::addColumn<int>("notas");
        QTest::newRow("sem registro 10") << -1 << false << 0;
        QTest::newRow("registro 10 depois das notas") << 7 << true << 0;
        QTest::newRow("registro 10 entre as notas") << 3 << true << 1;
    }
    void documentosAntesDoRegistro10()
    {
        QFETCH(int, dez);
        QFETCH(bool, importa);
        QList<QByteArray> linhas = sinArquivo();
        if (dez < 0)
            linhas.removeFirst();
        else
            linhas.move(0, dez);
        const QStringList antes = teste::bancoInteiro();
        const Resultado r = importarArquivoSintegra(gravar(sinJuntar(linhas)), QStringLiteral("1"));
        QCOMPARE(amb->mensagens().textos(), QStringList());
        if (!importa) {
            QCOMPARE(r.fim, FimImportacao::FalhaLinha);
            QCOMPARE(r.mensagem, QStringLiteral("    Arquivo não poderá ser importado devido o \r"
                                                "contribuinte não possui inscrição no ARDENA"));
            QCOMPARE(teste::bancoInteiro(), antes);
            return;
        }
        QVERIFY2(r.ok(), qPrintable(r.mensagem));
        QCOMPARE(teste::contar("SELECT COUNT(*) FROM PELK_DECLARACAO"), 1);
        QTEST(teste::contar("SELECT COUNT(*) FROM PELK_NOTAS_FISCAIS"), "notas");
        QCOMPARE(teste::contar("SELECT COUNT(*) FROM PELK_ECF"), 1);
        QCOMPARE(teste::contar("SELECT COUNT(*) FROM PELK_SERIED"), 1);
    }

    // The failure message names the register and the line; the CFOP check lists each code once.
    void mensagensDeFalha()
    {
        QList<QByteArray> linhas = sinArquivo();
        linhas[4].replace(59, 1, "X");
        Resultado r = importarArquivoSintegra(gravar(sinJuntar(linhas)), QStringLiteral("1"));
        QVERIFY2(r.mensagem.startsWith(QStringLiteral("Erro na Importação do Arquivo, no Registro (Dados de Notas de"
                                                      " Fiscais - Tipo 50 ), na linha 5\rSerão removidas as"
                                                      " informações já importadas")),
                 qPrintable(r.mensagem));
        linhas = sinArquivo();
        linhas[2].replace(51, 4, "5999");
        linhas[3].replace(51, 4, "5999");
        r = importarArquivoSintegra(gravar(sinJuntar(linhas)), QStringLiteral("1"));
        QVERIFY2(r.mensagem.startsWith(QStringLiteral("Existem CFOPs inválidos: 5999\rErro na Importação do Arquivo,"
                                                      " no Registro (Notas Fiscais de Transporte - Tipo 70), na linha 17\r")),
                 qPrintable(r.mensagem));
        r = importarArquivoSintegra(gravar(sinJuntar(sinArquivo())), QString());
        QCOMPARE(r.mensagem, QStringLiteral("Informe o Regime de Apuração do contribuinte"));
        QCOMPARE(importarArquivoSintegra(gravar(QByteArray()), QStringLiteral("1")).fim, FimImportacao::ArquivoVazio);
    }

    // A write the database refuses (the header row, a document, a cash-register total) fails the
    // import and takes the whole run with it.
    void gravacaoRecusadaPeloBanco_data()
    {
        QTest::addColumn<QString>("tabela");
        QTest::addColumn<int>("linhaFalha");
        QTest::newRow("cabeçalho da declaração") << "PELK_DECLARACAO" << 3;
        QTest::newRow("nota fiscal") << "PELK_NOTAS_FISCAIS" << 3;
        QTest::newRow("total do ECF") << "PELK_ECF_Situacao_Tributaria" << 10;
        QTest::newRow("nota de transporte") << "PELK_NF_TRANSPORTE" << 15;
    }
    void gravacaoRecusadaPeloBanco()
    {
        QFETCH(QString, tabela);
        teste::executar(QStringLiteral("CREATE TRIGGER sin_recusa BEFORE INSERT ON %1 BEGIN"
                                       " SELECT RAISE(ABORT, 'recusado'); END").arg(tabela));
        const QStringList antes = teste::bancoInteiro();
        const Resultado r = importarArquivoSintegra(gravar(sinJuntar(sinArquivo())), QStringLiteral("1"));
        QCOMPARE(r.fim, FimImportacao::FalhaLinha);
        QTEST(r.linha, "linhaFalha");
        QCOMPARE(teste::bancoInteiro(), antes);
    }

    // A declaration that exists is never imported over, and the file's taxpayer is not added.
    void declaracaoExistenteFicaIntacta()
    {
        const QString arquivo = gravar(sinJuntar(sinArquivo()));
        QVERIFY(importarArquivoSintegra(arquivo, QStringLiteral("1")).ok());
        teste::executar("UPDATE PELK_DECLARACAO SET ESTADO = 'A', REGIME = '2'");
        const QStringList antes = teste::bancoInteiro();
        const Resultado r = importarArquivoSintegra(arquivo, QStringLiteral("5"));
        QCOMPARE(r.fim, FimImportacao::FalhaLinha);
        QCOMPARE(r.linha, 1);
        QVERIFY(r.mensagem.startsWith(QStringLiteral("Declaração já exite na Base de Dados.")));
        QCOMPARE(teste::bancoInteiro(), antes);
    }

    // The day rows and totals of the cash registers are the same whatever the order of the 60M and
    // 60A lines, with a second machine's lines in between.
    void diasDoEcfIndependemDaOrdem()
    {
        QList<QByteArray> base = sinArquivo();
        base.insert(11, sinLinha({{1, "60M"}, {4, "20150805"}, {12, "ZZ99"}, {32, "002"}, {35, "2D"}, {37, "000001"},
                                  {43, "000002"}, {49, "000003"}, {58, "0000000000020000"},
                                  {74, "0000000000020000"}}));
        base.insert(12, sinLinha({{1, "60A"}, {4, "20150805"}, {12, "ZZ99"}, {32, "1200"}, {36, "000000020000"}}));
        // Lines 9 to 13 (indexes 8 to 12) are the five register-60 lines.
        const QList<QList<int>> ordens = {{8, 9, 10, 11, 12}, {9, 10, 8, 12, 11}, {12, 9, 11, 10, 8}, {10, 12, 11, 8, 9}};
        QStringList esperado;
        for (const QList<int> &ordem : ordens) {
            QList<QByteArray> linhas = base;
            for (int i = 0; i < ordem.size(); ++i)
                linhas[8 + i] = base.at(ordem.at(i));
            const Resultado r = importarArquivoSintegra(gravar(sinJuntar(linhas)), QStringLiteral("1"));
            QVERIFY2(r.ok(), qPrintable(r.mensagem));
            const QStringList dias = sinDiasEcf();
            if (esperado.isEmpty())
                esperado = dias;
            QCOMPARE(dias, esperado);
            teste::executar("DELETE FROM PELK_DECLARACAO");
        }
        QCOMPARE(esperado, (QStringList{
                               "1|BE0512SC5600000123  |2015-08-04|17.0017",
                               "2|ZZ99                |2015-08-05|24",
                               "1|2015-08-04|1700|100.01|17.0017",
                               "1|2015-08-04|PREF|25|0",
                               "2|2015-08-05|1200|200|24",
                           }));
    }

    // A cancel from the progress callback leaves nothing, the taxpayer included; the same file goes
    // in whole afterwards.
    void cancelarNaoDeixaNada()
    {
        const QString arquivo = gravar(sinJuntar(sinArquivo()));
        const QStringList antes = teste::bancoInteiro();
        int chamadas = 0;
        qint64 ultimo = 0, total = 0;
        const Resultado r = importarArquivoSintegra(arquivo, QStringLiteral("1"), [&](qint64 lidos, qint64 t) {
            ultimo = lidos;
            total = t;
            return ++chamadas < 10;
        });
        QCOMPARE(r.fim, FimImportacao::Cancelada);
        QCOMPARE(r.linha, 10);
        QCOMPARE(ultimo, qint64(10 * 128));
        QCOMPARE(total, qint64(17 * 128));
        QCOMPARE(teste::bancoInteiro(), antes);
        QVERIFY(importarArquivoSintegra(arquivo, QStringLiteral("1")).ok());
    }

    // A roll-back that cannot be done is said, not passed off as a clean refusal: here the
    // transaction is gone (ended behind the import's back) when the cancel asks for it.
    void desfazerQueFalhaEDito()
    {
        const Resultado r = importarArquivoSintegra(gravar(sinJuntar(sinArquivo())), QStringLiteral("1"),
                                                    [](qint64, qint64) {
                                                        ModPelk::cnnBanco.RollbackTrans();
                                                        return false;
                                                    });
        QCOMPARE(r.fim, FimImportacao::Erro);
        QVERIFY2(r.mensagem.endsWith(QStringLiteral(
                     "\rNão foi possível remover as informações já importadas; verifique a Base de Dados")),
                 qPrintable(r.mensagem));
    }

    // Mangled copies of the fixture (cut short, bytes changed, lines repeated or swapped, fixed
    // seed) end in success or a refusal with a message; a refusal leaves the database as it was.
    void arquivosMutilados()
    {
        const QList<QByteArray> base = sinArquivo();
        const QStringList limpo = teste::bancoInteiro();
        QRandomGenerator gerador(20261215);
        for (int i = 0; i < 200; ++i) {
            QList<QByteArray> linhas = base;
            QByteArray arquivo;
            switch (i % 4) {
            case 0:
                arquivo = sinJuntar(linhas);
                arquivo.truncate(int(gerador.bounded(arquivo.size())) + 1);
                break;
            case 1:
                arquivo = sinJuntar(linhas);
                for (int k = 0, n = int(gerador.bounded(1, 4)); k < n; ++k)
                    arquivo[int(gerador.bounded(arquivo.size()))] = char(gerador.bounded(256));
                break;
            case 2:
                linhas.insert(int(gerador.bounded(linhas.size())), linhas.at(int(gerador.bounded(linhas.size()))));
                arquivo = sinJuntar(linhas);
                break;
            default:
                linhas.swapItemsAt(int(gerador.bounded(linhas.size())), int(gerador.bounded(linhas.size())));
                arquivo = sinJuntar(linhas);
                break;
            }
            const Resultado r = importarArquivoSintegra(gravar(arquivo), QStringLiteral("1"));
            if (r.ok()) {
                // A file whose documents were all cut away creates no header at all.
                QCOMPARE(teste::contar("SELECT COUNT(*) FROM PELK_DECLARACAO WHERE ESTADO <> '0'"), 0);
                teste::executar("DELETE FROM PELK_DECLARACAO");
                teste::executar("DELETE FROM PELK_CONTRIBUINTE");
            } else {
                QVERIFY2(r.fim != FimImportacao::Erro && !r.mensagem.isEmpty(), qPrintable(QString::number(i)));
            }
            QVERIFY2(teste::bancoInteiro() == limpo,
                     qPrintable(QStringLiteral("variante %1: %2").arg(i).arg(r.mensagem)));
        }
    }
};

PELK_TESTE_SEM_JANELAS(TstImportacaoSintegra)

#include "tst_importacao_sintegra.moc"
