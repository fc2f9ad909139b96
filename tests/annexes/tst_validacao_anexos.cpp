// The two annex cross-checks and the validation log they rebuild: which finding each situation
// draws, the tolerance of exactly 1,00, the order and numbering of the messages, that a run
// replaces only its own kind of its own declaration, and that a run which fails leaves the
// previous log untouched.
#include "ProgramaTestes.h"
#include "Contexto.h"
#include "LogValidacao.h"
#include "PELK_ECF_Detalhe.h"
#include "PELK_SerieD_Detalhe.h"
#include "Erro.h"
#include "ChaveDeclaracao.h"
#include "ModPelk.h"
#include "PelkTeste.h"

#include <QSqlQuery>
#include <QtTest>
#include <memory>
#include <optional>

using namespace pelk;

namespace {

// The IE of the one declaration whose header valAmbiente writes and under which every helper below
// inserts.
const QString ValIE = QStringLiteral("190000001");

// Opens a fresh database and writes the declaration's header row with the Normal regime. It
// returns null if either step fails. Messages are cleared afterwards, so setup boxes do not count.
std::unique_ptr<teste::Ambiente> valAmbiente()
{
    auto amb = std::make_unique<teste::Ambiente>();
    if (!amb->abrirBancoNovo())
        return nullptr;
    // The Z readings and the series-D ranges hang on the declaration's header row.
    pelk::Contexto::atual().definirRegime(pelk::Regime::Normal);
    QString estado = QStringLiteral("1");
    if (!ModPelk::GravarDeclaracao(*pelk::ChaveDeclaracao::de(ValIE, QStringLiteral("201507"),
                                                              QStringLiteral("1")), estado))
        return nullptr;
    amb->mensagens().limpar();
    return amb;
}

// A Z reading: "numero;serie;dia;SITUACAO=valor,SITUACAO=valor" (dia as stored, YYYY-MM-DD).
void valLeitura(const QString &descricao)
{
    const QStringList p = descricao.split(QLatin1Char(';'));
    QSqlQuery q(ModPelk::cnnBanco.db());
    q.prepare(QStringLiteral("INSERT INTO PELK_ECF (IE, PERIODO, TIPO, NUMECF, SERIEECF, DATAEMISSAO) "
                             "VALUES (190000001, '201507', '1', ?, ?, ?)"));
    q.addBindValue(p[0].toInt());
    q.addBindValue(p[1]);
    q.addBindValue(p[2]);
    QVERIFY2(q.exec(), qPrintable(descricao));
    for (const QString &total : p[3].split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        QSqlQuery t(ModPelk::cnnBanco.db());
        t.prepare(QStringLiteral("INSERT INTO PELK_ECF_Situacao_Tributaria (IE, PERIODO, TIPO, NUMECF, DATAEMISSAO, "
                                 "SITUACAO, VALIMPOSTO) VALUES (190000001, '201507', '1', ?, ?, ?, ?)"));
        t.addBindValue(p[0].toInt());
        t.addBindValue(p[2]);
        t.addBindValue(total.section(QLatin1Char('='), 0, 0));
        t.addBindValue(total.section(QLatin1Char('='), 1).toDouble());
        QVERIFY2(t.exec(), qPrintable(descricao));
    }
}

// An annex coupon: "serie;dia;coo;valorLiquido" ("" for an empty amount).
void valCupom(const QString &descricao)
{
    // The CCF is fixed at 1, so coupons of one serial and day are told apart by the COO in p[2].
    // An empty amount binds a null double, which stores NULL.
    const QStringList p = descricao.split(QLatin1Char(';'));
    QSqlQuery q(ModPelk::cnnBanco.db());
    q.prepare(QStringLiteral("INSERT INTO PELK_ECF_Detalhe (IE, Periodo, Tipo, NFabricacao, CCFDocumento, "
                             "COODocumento, DataEmissao, ValorLiquido) VALUES (190000001, 201507, 1, ?, 1, ?, ?, ?)"));
    q.addBindValue(p[0]);
    q.addBindValue(p[2].toDouble());
    q.addBindValue(p[1]);
    q.addBindValue(p[3].isEmpty() ? QVariant(QMetaType::fromType<double>()) : QVariant(p[3].toDouble()));
    QVERIFY2(q.exec(), qPrintable(descricao));
}

// A series-D range: "inicio;fim;valorContabil;cancelada;dia" (cancelada "-" for Null).
void valFaixa(const QString &descricao)
{
    // The bounds are bound as text and keep their leading zeros. "-" binds a null string, so
    // Cancelada is NULL; any other text, the empty one included, is stored as given.
    const QStringList p = descricao.split(QLatin1Char(';'));
    QSqlQuery q(ModPelk::cnnBanco.db());
    q.prepare(QStringLiteral("INSERT INTO PELK_SERIED (IE, PERIODO, TIPO_DECLARACAO, MODELO, SERIE, SUB_SERIE, "
                             "DATAEMISSAO, NUMINICIO, NUMFIM, VAL_CONTABIL, Cancelada) "
                             "VALUES (190000001, '201507', '1', '02', 'D', '1', ?, ?, ?, ?, ?)"));
    q.addBindValue(p[4]);
    q.addBindValue(p[0]);
    q.addBindValue(p[1]);
    q.addBindValue(p[2].toDouble());
    q.addBindValue(p[3] == QLatin1String("-") ? QVariant(QMetaType::fromType<QString>()) : QVariant(p[3]));
    QVERIFY2(q.exec(), qPrintable(descricao));
}

// An annex invoice: "numero;dia;valorContabil".
void valNota(const QString &descricao)
{
    // The number and the accounting value are bound as doubles; the CNPJ is fixed at 0.
    const QStringList p = descricao.split(QLatin1Char(';'));
    QSqlQuery q(ModPelk::cnnBanco.db());
    q.prepare(QStringLiteral("INSERT INTO PELK_SerieD_Detalhe (IE, Periodo, Tipo, Modelo, Serie, Sub_Serie, "
                             "DataEmissao, NumeroNF, Val_Contabil, CPFCNPJ) VALUES (190000001, 201507, 1, '02', 'D', "
                             "'1', ?, ?, ?, 0)"));
    q.addBindValue(p[1]);
    q.addBindValue(p[0].toDouble());
    q.addBindValue(p[2].toDouble());
    QVERIFY2(q.exec(), qPrintable(descricao));
}

// A log row written by hand: "ie;tipo;documento;sequencia;mensagem".
void valLinhaLog(const QString &descricao)
{
    // The first four fields are bound as integers in the column order IE, Tipo, TipoDocumento,
    // Sequencia. The message is bound as text, and TipoMensagem is always 1.
    const QStringList p = descricao.split(QLatin1Char(';'));
    QSqlQuery q(ModPelk::cnnBanco.db());
    q.prepare(QStringLiteral("INSERT INTO PELK_ZLogs (IE, Periodo, Tipo, TipoDocumento, Sequencia, TipoMensagem, "
                             "Mensagem) VALUES (?, 201507, ?, ?, ?, 1, ?)"));
    for (int i = 0; i < 4; ++i)
        q.addBindValue(p[i].toLongLong());
    q.addBindValue(p[4]);
    QVERIFY2(q.exec(), qPrintable(descricao));
}

// The log rows of one declaration and kind, "sequencia|tipo|mensagem", by Sequencia.
QStringList valLog(int documento, qint64 ie = 190000001, int tipo = 1)
{
    QStringList linhas;
    QSqlQuery q(ModPelk::cnnBanco.db());
    q.prepare(QStringLiteral("SELECT Sequencia, TipoMensagem, Mensagem FROM PELK_ZLogs WHERE IE = ? AND Periodo = "
                             "201507 AND Tipo = ? AND TipoDocumento = ? ORDER BY Sequencia"));
    q.addBindValue(ie);
    q.addBindValue(tipo);
    q.addBindValue(documento);
    if (!q.exec())
        return {QStringLiteral("consulta recusada")};
    while (q.next())
        linhas << q.value(0).toString() + QLatin1Char('|') + q.value(1).toString() + QLatin1Char('|')
                      + q.value(2).toString();
    return linhas;
}

// Every log row of the database, for "nothing else changed".
QStringList valLogInteiro()
{
    QStringList linhas;
    QSqlQuery q(ModPelk::cnnBanco.db());
    q.exec(QStringLiteral("SELECT IE, Tipo, TipoDocumento, Sequencia, TipoMensagem, Mensagem FROM PELK_ZLogs "
                          "ORDER BY IE, Tipo, TipoDocumento, Sequencia"));
    while (q.next()) {
        QStringList c;
        for (int i = 0; i < 6; ++i)
            c << q.value(i).toString();
        linhas << c.join(QLatin1Char('|'));
    }
    return linhas;
}

// These texts must match what the validations write, character for character. dia is in dd/MM/yyyy
// form, while the rows store YYYY-MM-DD.
QString valSemZ(const QString &serie, const QString &dia)
{
    return QStringLiteral("Registro Leitura Z com movimenot Nº Serie ") + serie + QStringLiteral(" - ") + dia
           + QStringLiteral(" - Sem registro de Anexo PAF-ECF");
}
QString valDivergente(const QString &serie, const QString &dia)
{
    return QStringLiteral("Registro PAF-ECF Nº Serie ") + serie + QStringLiteral(" - ") + dia
           + QStringLiteral(" - Divergente da Leitura Z");
}
QString valSemLeitura(const QString &serie, const QString &dia)
{
    return QStringLiteral("Registro PAF-ECF Nº Serie ") + serie + QStringLiteral(" - ") + dia
           + QStringLiteral(" - Sem registro de Leitura Z na PELK");
}
// inicio is the range start as stored, zeros included (see "000100" below). valSemFaixa gets the
// invoice number as printed, without zeros.
QString valQuantidade(const QString &inicio, const QString &dia)
{
    return QStringLiteral("Registro Serie D com movimento NºInicio ") + inicio + QStringLiteral(" - ") + dia
           + QStringLiteral(" - com quantidade de NFs Detalhe diferente");
}
QString valValor(const QString &inicio, const QString &dia)
{
    return QStringLiteral("Registro Serie D com movimento NºInicio ") + inicio + QStringLiteral(" - ") + dia
           + QStringLiteral(" - com Valor Contabil diferente das NFs Detalhe");
}
QString valSemFaixa(const QString &numero, const QString &dia)
{
    return QStringLiteral("Registro de Nota Fiscal Serie D Nº Inicio ") + numero + QStringLiteral(" - ") + dia
           + QStringLiteral(" - sem registro de Saída Talão na PELK");
}

const ChaveDeclaracao ValChave = *ChaveDeclaracao::de(QStringLiteral("190000001"), QStringLiteral("201507"),
                                                      QStringLiteral("1"));

// Each run uses a new object, and an Erro thrown by the validation reaches the caller unchanged.
void valValidarECF()
{
    PELK_ECF_Detalhe().ValidarECFDetalhe(ValChave);
}
void valValidarSerieD()
{
    PELK_SerieD_Detalhe().ValidarSerieDDetalhe(ValChave);
}

// Runs f and returns a copy of the Erro it throws, or nullopt if none; other exception types pass
// through.
template <class F>
std::optional<Erro> valErroDe(F &&f)
{
    try {
        f();
    } catch (const Erro &e) {
        return e;
    }
    return std::nullopt;
}

// The days in their stored form; the expected messages show them as dd/MM/yyyy.
const QString D1 = QStringLiteral("2015-07-01");
const QString D2 = QStringLiteral("2015-07-02");

}  // namespace

class TstValidacaoAnexos : public QObject {
    Q_OBJECT
    std::unique_ptr<teste::Ambiente> amb;

private slots:
    void init()
    {
        amb = valAmbiente();
        QVERIFY(amb);
    }
    void cleanup() { amb.reset(); }

    // ---- ECF annex against the Z readings ------------------------------------------------------

    void ecfAchados_data()
    {
        QTest::addColumn<QStringList>("leituras");
        QTest::addColumn<QStringList>("cupons");
        // esperado holds "sequencia|tipo|mensagem" lines. Type 1 is a reading without an annex, 2
        // a divergence and 3 an annex without a reading.
        QTest::addColumn<QStringList>("esperado");
        const QString A = QStringLiteral("BE01");
        QTest::newRow("nada") << QStringList() << QStringList() << QStringList();
        // DESC is not counted: T17 gives 100.50, and the coupons give 60.25 + 39.25 = 99.50, a gap
        // of exactly 1,00, which is tolerated. Counting DESC would give 105.50 and a finding.
        QTest::newRow("diferenca de exatamente 1,00")
            << QStringList{"1;BE01;" + D1 + ";T17=100.50,DESC=5"} << QStringList{"BE01;" + D1 + ";1;60.25", "BE01;" + D1 + ";2;39.25"}
            << QStringList();
        QTest::newRow("diferenca de 1,25 para menos")
            << QStringList{"1;BE01;" + D1 + ";T17=100.50"} << QStringList{"BE01;" + D1 + ";1;99.25"}
            << QStringList{"1|2|" + valDivergente(A, "01/07/2015")};
        QTest::newRow("diferenca de 1,25 para mais")
            << QStringList{"1;BE01;" + D1 + ";T17=100.50"} << QStringList{"BE01;" + D1 + ";1;101.75"}
            << QStringList{"1|2|" + valDivergente(A, "01/07/2015")};
        // The situations of one reading are summed: 60 + 40 = 100 against 98.99 is 1,01, just past
        // the tolerance.
        QTest::newRow("diferenca de 1,01")
            << QStringList{"1;BE01;" + D1 + ";T17=60,F=40"} << QStringList{"BE01;" + D1 + ";1;98.99"}
            << QStringList{"1|2|" + valDivergente(A, "01/07/2015")};
        QTest::newRow("leitura sem anexo")
            << QStringList{"1;BE01;" + D1 + ";T17=10"} << QStringList() << QStringList{"1|1|" + valSemZ(A, "01/07/2015")};
        QTest::newRow("anexo sem leitura")
            << QStringList() << QStringList{"BE01;" + D2 + ";1;10"} << QStringList{"1|3|" + valSemLeitura(A, "02/07/2015")};
        // A reading with only DESC and CANC counts as no movement, so it draws no type 1, and the
        // annex coupon is reported as having no reading.
        QTest::newRow("leitura so com DESC e CANC")
            << QStringList{"1;BE01;" + D1 + ";DESC=1,CANC=2"} << QStringList{"BE01;" + D1 + ";1;3"}
            << QStringList{"1|3|" + valSemLeitura(A, "01/07/2015")};
        QTest::newRow("serie diferente na ficha e no arquivo")
            << QStringList{"1;BE01;" + D1 + ";T17=10"} << QStringList{"BE02;" + D1 + ";1;10"}
            << QStringList{"1|1|" + valSemZ(A, "01/07/2015"), "2|3|" + valSemLeitura("BE02", "01/07/2015")};
        // A coupon with a NULL amount does not count as annex movement, so the reading is reported
        // as without an annex.
        QTest::newRow("anexo com liquido vazio")
            << QStringList{"1;BE01;" + D1 + ";T17=10"} << QStringList{"BE01;" + D1 + ";1;"}
            << QStringList{"1|1|" + valSemZ(A, "01/07/2015")};
        // Each reading is compared on its own against the day's annex total: 10 and 12 against 11
        // are both within 1,00. With 10 and 30 against 20 below, each differs by 10 and each draws
        // its own line.
        QTest::newRow("duas leituras da mesma serie e dia")
            << QStringList{"1;BE01;" + D1 + ";T17=10", "2;BE01;" + D1 + ";T17=12"} << QStringList{"BE01;" + D1 + ";1;11"}
            << QStringList();
        QTest::newRow("duas leituras divergentes")
            << QStringList{"1;BE01;" + D1 + ";T17=10", "2;BE01;" + D1 + ";T17=30"} << QStringList{"BE01;" + D1 + ";1;20"}
            << QStringList{"1|2|" + valDivergente(A, "01/07/2015"), "2|2|" + valDivergente(A, "01/07/2015")};
        QTest::newRow("apostrofo na serie")
            << QStringList{"1;O'BR;" + D1 + ";T17=10"} << QStringList{"X'1;" + D1 + ";1;5"}
            << QStringList{"1|1|" + valSemZ("O'BR", "01/07/2015"), "2|3|" + valSemLeitura("X'1", "01/07/2015")};
    }
    void ecfAchados()
    {
        QFETCH(QStringList, leituras);
        QFETCH(QStringList, cupons);
        QFETCH(QStringList, esperado);
        for (const QString &l : leituras)
            valLeitura(l);
        for (const QString &c : cupons)
            valCupom(c);
        // The previous run's message goes, whatever the new run finds.
        valLinhaLog(QStringLiteral("190000001;1;1;1;antiga"));
        // The previous run's row has Sequencia 1, the same as a new first finding, so it must be
        // deleted before the new rows are written.
        valValidarECF();
        QCOMPARE(valLog(1), esperado);
        QVERIFY(amb->mensagens().mostradas().isEmpty());
    }

    void ecfOrdemENumeracao()
    {
        // The rows are inserted out of order on purpose. The expectation shows reading findings
        // first, by serial then day, then annex-only findings by serial ("0A" before "CC"),
        // numbered 1 to 5.
        valLeitura(QStringLiteral("1;BB;") + D2 + QStringLiteral(";T17=10"));
        valLeitura(QStringLiteral("2;AA;") + D2 + QStringLiteral(";T17=10"));
        valLeitura(QStringLiteral("3;AA;") + D1 + QStringLiteral(";T17=10"));
        valCupom(QStringLiteral("AA;") + D1 + QStringLiteral(";1;50"));
        valCupom(QStringLiteral("CC;") + D2 + QStringLiteral(";1;1"));
        valCupom(QStringLiteral("0A;") + D1 + QStringLiteral(";1;1"));
        const QStringList esperado = {
            "1|2|" + valDivergente("AA", "01/07/2015"), "2|1|" + valSemZ("AA", "02/07/2015"),
            "3|1|" + valSemZ("BB", "02/07/2015"), "4|3|" + valSemLeitura("0A", "01/07/2015"),
            "5|3|" + valSemLeitura("CC", "02/07/2015")};
        valValidarECF();
        QCOMPARE(valLog(1), esperado);
        // A second run numbers from 1 again.
        valValidarECF();
        QCOMPARE(valLog(1), esperado);
    }

    // ---- series-D annex against the ranges ------------------------------------------------------

    void serieDAchados_data()
    {
        QTest::addColumn<QStringList>("faixas");
        QTest::addColumn<QStringList>("notas");
        QTest::addColumn<QStringList>("esperado");
        // Five invoices, 100 to 104, each of value 100, together 500 on D1.
        const QStringList cinco = {"100;" + D1 + ";100", "101;" + D1 + ";100", "102;" + D1 + ";100",
                                   "103;" + D1 + ";100", "104;" + D1 + ";100"};
        QTest::newRow("nada") << QStringList() << QStringList() << QStringList();
        QTest::newRow("faixa completa") << QStringList{"100;104;500;0;" + D1} << cinco << QStringList();
        // 102 is missing: four invoices against a range of five give the quantity finding, even
        // though 400 matches the value.
        QTest::newRow("falta uma nota")
            << QStringList{"100;104;400;0;" + D1}
            << QStringList{"100;" + D1 + ";100", "101;" + D1 + ";100", "103;" + D1 + ";100", "104;" + D1 + ";100"}
            << QStringList{"1|1|" + valQuantidade("100", "01/07/2015")};
        QTest::newRow("faixa sem notas")
            << QStringList{"100;104;500;0;" + D1} << QStringList() << QStringList{"1|1|" + valQuantidade("100", "01/07/2015")};
        // 499 against 500 is exactly 1,00 and tolerated; 498.99 is 1,01 and draws the value
        // finding.
        QTest::newRow("valor difere em exatamente 1,00") << QStringList{"100;104;499;0;" + D1} << cinco << QStringList();
        QTest::newRow("valor difere em 1,01")
            << QStringList{"100;104;498.99;0;" + D1} << cinco << QStringList{"1|2|" + valValor("100", "01/07/2015")};
        // Both the count and the value differ, but only the quantity finding is written.
        QTest::newRow("quantidade esconde valor")
            << QStringList{"100;104;9000;0;" + D1} << cinco.mid(0, 4) << QStringList{"1|1|" + valQuantidade("100", "01/07/2015")};
        // The D2 invoice does not count for the D1 range and lies in no range of its own day.
        QTest::newRow("nota de outro dia")
            << QStringList{"100;104;500;0;" + D1} << (cinco.mid(0, 4) << "104;" + D2 + ";100")
            << QStringList{"1|1|" + valQuantidade("100", "01/07/2015"), "2|3|" + valSemFaixa("104", "02/07/2015")};
        // A cancelled range is not checked, yet invoice 100 inside it draws no "without range"
        // line.
        QTest::newRow("nota so em faixa cancelada") << QStringList{"100;104;500;1;" + D1} << cinco.mid(0, 1) << QStringList();
        // A NULL indicator and an empty one both leave a range without invoices unchecked.
        QTest::newRow("faixa sem indicador de cancelada")
            << QStringList{"100;104;500;-;" + D1, "200;200;1;;" + D1} << QStringList() << QStringList();
        // Leading zeros still cover 100 to 104, so the count is right; 600 against 500 gives the
        // value finding, whose message keeps "000100".
        QTest::newRow("zeros a esquerda")
            << QStringList{"000100;000104;600;0;" + D1} << cinco << QStringList{"1|2|" + valValor("000100", "01/07/2015")};
        // Invoices 102 to 104 count for both overlapping ranges: 500 for the first and 300 for the
        // second, both matching.
        QTest::newRow("faixas sobrepostas")
            << QStringList{"100;104;500;0;" + D1, "102;104;300;0;" + D1} << cinco << QStringList();
        // A range whose start is above its end still covers the five invoices.
        QTest::newRow("faixa escrita do fim para o inicio") << QStringList{"104;100;500;0;" + D1} << cinco << QStringList();
        QTest::newRow("nota fora de qualquer faixa")
            << QStringList{"100;104;500;0;" + D1} << (QStringList(cinco) << "0105;" + D1 + ";1")
            << QStringList{"1|3|" + valSemFaixa("105", "01/07/2015")};
    }
    void serieDAchados()
    {
        QFETCH(QStringList, faixas);
        QFETCH(QStringList, notas);
        QFETCH(QStringList, esperado);
        for (const QString &f : faixas)
            valFaixa(f);
        for (const QString &n : notas)
            valNota(n);
        valLinhaLog(QStringLiteral("190000001;1;2;1;antiga"));
        valValidarSerieD();
        QCOMPARE(valLog(2), esperado);
        QVERIFY(amb->mensagens().mostradas().isEmpty());
    }

    void serieDFaixasAntesDasNotas()
    {
        // Inserted out of order; the expected lines come out sorted, range findings before the
        // invoice without a range. Range 100 has 5 + 3 = 8 against 10 (a gap of 2), and range 300
        // has no invoices.
        valNota(QStringLiteral("7;") + D1 + QStringLiteral(";1"));
        valFaixa(QStringLiteral("300;301;10;0;") + D2);
        valFaixa(QStringLiteral("100;101;10;0;") + D1);
        valNota(QStringLiteral("100;") + D1 + QStringLiteral(";5"));
        valNota(QStringLiteral("101;") + D1 + QStringLiteral(";3"));
        const QStringList esperado = {"1|2|" + valValor("100", "01/07/2015"), "2|1|" + valQuantidade("300", "02/07/2015"),
                                      "3|3|" + valSemFaixa("7", "01/07/2015")};
        valValidarSerieD();
        QCOMPARE(valLog(2), esperado);
        valValidarSerieD();
        QCOMPARE(valLog(2), esperado);
    }

    // ---- the log: one kind of one declaration, all or nothing ------------------------------------

    void cadaVerificacaoSoTrocaOSeu_data()
    {
        QTest::addColumn<int>("documento");
        QTest::newRow("ECF") << 1;
        QTest::newRow("Serie D") << 2;
    }
    void cadaVerificacaoSoTrocaOSeu()
    {
        QFETCH(int, documento);
        // The declaration's two kinds, the same kinds of another IE and of another type.
        for (const char *l : {"190000001;1;1;1;ecf 1", "190000001;1;1;2;ecf 2", "190000001;1;2;1;serie d",
                                 "190000002;1;1;1;outra ie", "190000002;1;2;1;outra ie d", "190000001;2;1;1;outro tipo",
                                 "190000001;2;2;1;outro tipo d"})
            valLinhaLog(l);
        // Taken before the run, so that everything the run changed can be measured against it.
        const QStringList antes = valLogInteiro();
        // A reading without an annex and a range without invoices, so either run writes exactly
        // one finding.
        valLeitura(QStringLiteral("1;BE01;") + D1 + QStringLiteral(";T17=10"));
        valFaixa(QStringLiteral("100;100;1;0;") + D1);
        documento == 1 ? valValidarECF() : valValidarSerieD();
        QStringList depois = valLogInteiro();
        const QStringList proprias = valLog(documento);
        QCOMPARE(proprias.size(), 1);
        // Takes out the one new row; what is left must equal the old log minus the old rows of the
        // same declaration and kind.
        depois.removeOne(QStringLiteral("190000001|1|%1|").arg(documento) + proprias.first());
        QStringList esperado = antes;
        esperado.removeIf([&](const QString &l) {
            return l.startsWith(QStringLiteral("190000001|1|%1|").arg(documento));
        });
        QCOMPARE(depois, esperado);
    }

    void falhaNoMeioDeixaOLogComoEstava_data()
    {
        QTest::addColumn<int>("documento");
        QTest::addColumn<QString>("sabotagem");
        QTest::addColumn<QString>("membro");
        // The trigger refuses the insert of Sequencia 2, so the first finding has already been
        // written when the run fails.
        const QString gatilho = QStringLiteral(
            "CREATE TRIGGER val_recusa BEFORE INSERT ON PELK_ZLogs WHEN NEW.Sequencia = 2 "
            "BEGIN SELECT RAISE(ABORT, 'recusada'); END");
        QTest::newRow("ECF: segunda linha recusada") << 1 << gatilho << "PELK.PELK_ECF_Detalhe.ValidarECFDetalhe";
        QTest::newRow("ECF: visao ausente")
            << 1 << "DROP VIEW PELK_ECF_Detalhe_ViewLZ" << "PELK.PELK_ECF_Detalhe.ValidarECFDetalhe";
        QTest::newRow("Serie D: segunda linha recusada")
            << 2 << gatilho << "PELK.PELK_SerieD_Detalhe.ValidarSerieDDetalhe";
        QTest::newRow("Serie D: tabela ausente")
            << 2 << "DROP TABLE PELK_SerieD_Detalhe" << "PELK.PELK_SerieD_Detalhe.ValidarSerieDDetalhe";
    }
    void falhaNoMeioDeixaOLogComoEstava()
    {
        QFETCH(int, documento);
        QFETCH(QString, sabotagem);
        QFETCH(QString, membro);
        // Two findings would be written over the old log of three rows.
        for (const QString &l : {QStringLiteral("1;AA;%1;T17=10"), QStringLiteral("2;BB;%1;T17=10")})
            valLeitura(l.arg(D1));
        // Two ranges without invoices give two series-D findings, just as the two readings without
        // annexes give two ECF findings.
        valFaixa(QStringLiteral("100;100;1;0;") + D1);
        valFaixa(QStringLiteral("200;200;1;0;") + D1);
        // Three old rows per kind, so a log that was only partly replaced would show in the
        // comparison.
        for (int s = 1; s <= 3; ++s) {
            valLinhaLog(QStringLiteral("190000001;1;1;%1;velha ecf").arg(s));
            valLinhaLog(QStringLiteral("190000001;1;2;%1;velha serie d").arg(s));
        }
        const QStringList antes = valLogInteiro();
        // Applied only now: the trigger would also refuse the hand-written rows of Sequencia 2
        // above.
        teste::executar(sabotagem);
        const auto erro = valErroDe([&] { documento == 1 ? valValidarECF() : valValidarSerieD(); });
        QVERIFY(erro.has_value());
        QCOMPARE(erro->numero(), ErroComponente);
        QCOMPARE(erro->origem(), membro);
        // The description uses the class part of the origin: section 1 of
        // "PELK.PELK_ECF_Detalhe.ValidarECFDetalhe" is "PELK_ECF_Detalhe".
        QCOMPARE(erro->descricao(), membro.section(QLatin1Char('.'), 1, 1) + QStringLiteral(" component failure"));
        // Deleting the old rows and writing the new ones succeed or fail together.
        QCOMPARE(valLogInteiro(), antes);
        // Nothing is left open for the next statement.
        QVERIFY(!ModPelk::cnnBanco.emTransacao());
    }

    void logCortaEm150EGuardaApostrofos()
    {
        // Over 150 characters long, with an apostrophe near the start that falls inside the part
        // that is kept.
        const QString longa = QStringLiteral("Registro PAF-ECF Nº Serie '") + QString(200, QLatin1Char('x'));
        // Each pair is a message type and a text. The rows are numbered from 1 in the order given,
        // and each message is cut to 150 characters.
        anexos::substituirLog(ValChave, anexos::DocumentoLog::ECF,
                              {{3, longa}, {1, QStringLiteral("O'Neil")}});
        QCOMPARE(valLog(1), (QStringList{"1|3|" + longa.left(150), "2|1|O'Neil"}));
    }
};

PELK_TESTE_SEM_JANELAS(TstValidacaoAnexos)
#include "tst_validacao_anexos.moc"
