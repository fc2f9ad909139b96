// Start-up upkeep: an older database file is brought up to date in one start, and a file that
// is up to date is left alone without a word.
#include "ProgramaTestes.h"
#include "ModPelk.h"
#include "Config.h"
#include "PelkTeste.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

using namespace pelk;

namespace {

// Both tests below run this same sequence: once to bring a file up to date, then again to check
// that a second pass changes nothing and shows no message.
void upkeep()
{
    ModPelk::Corrige_Banco();
    ModPelk::AtualizarTabelaDominio();
    ModPelk::AtualizaTabelaDeDados();
    ModPelk::CriarEstruturaAnexos();
}

// A database as an older version of the program left it.
void criarBancoAntigo()
{
    {
        // A named connection of its own is used so the program's connection is not replaced; the
        // inner braces end d and q before removeDatabase, which Qt requires when a connection is
        // removed.
        QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("antigo"));
        d.setDatabaseName(caminhoBanco());
        QVERIFY(d.open());
        QSqlQuery q(d);
        // The old layout has 15 columns in PELK_SERIED, 6 in PELK_DECLARACAO and 12 in
        // PELK_CONTRIBUINTE, TEXT(150) for TOD_BASE_LEGAL, a short text for N00004 and a single
        // CFOP row, with no annex tables or views; the checks after upkeep measure the change
        // against these.
        const char *const ddl[] = {
            "CREATE TABLE PELK_CONTRIBUINTE (IE INTEGER NOT NULL PRIMARY KEY, [CNPJ/CPF] TEXT(14), NOME TEXT(50), "
            "DDDFONE TEXT(4), NUMFONE TEXT(10), DDDFAX TEXT(4), NUMFAX TEXT(10), EMAIL TEXT(50), TIPO TEXT(1), ECF TEXT(1), "
            "PRESTADOR TEXT(1), KOMR TEXT(1))",
            "CREATE TABLE PELK_DECLARACAO (IE INTEGER NOT NULL, PERIODO TEXT(6) NOT NULL, TIPO_DECLARACAO TEXT(1) NOT NULL, "
            "Data_Geracao DATE, ESTADO TEXT(1), REGIME TEXT(1), PRIMARY KEY (IE, PERIODO, TIPO_DECLARACAO))",
            "CREATE TABLE PELK_SERIED (IE INTEGER, PERIODO TEXT(6), TIPO_DECLARACAO TEXT(1), MODELO TEXT(2), SERIE TEXT(2), "
            "SUB_SERIE TEXT(2), DATAEMISSAO DATE, NUMINICIO TEXT(7), NUMFIM TEXT(7), VAL_CONTABIL CURRENCY, "
            "VAL_BASE_CALCULO CURRENCY, VAL_ICMSRETIDO CURRENCY, VAL_ISENTAS CURRENCY, VAL_OUTRAS CURRENCY, "
            "VAL_ALIQUOTA CURRENCY)",
            "CREATE TABLE PELK_OCORRENCIAS (TOD_CODIGO TEXT(6) NOT NULL PRIMARY KEY, TOD_DESCRICAO TEXT(60), "
            "TOD_BASE_LEGAL TEXT(150), TOD_TIPO_EVENTO TEXT(1), TOD_ITEM_TAX TEXT(3))",
            "CREATE TABLE PELK_CFOP (CODIGO TEXT(4) NOT NULL PRIMARY KEY, DESCRICAO TEXT(255), ITEM INTEGER, NIVEL TEXT(1))",
            "CREATE TABLE PELK_MUNICIPIO (COD_MUNIC INTEGER NOT NULL PRIMARY KEY, NOME_MUNIC TEXT(60))",
            "CREATE TABLE PELK_ECF (IE INTEGER, PERIODO TEXT(6), TIPO TEXT(1), NUMECF INTEGER, SERIEECF TEXT(20), "
            "DATAEMISSAO DATE, MODELODOC TEXT(2), COOINICIAL INTEGER, COOFINAL INTEGER, NUMCRZ TEXT(7), "
            "GTINICIODIA CURRENCY, GTFIMDIA CURRENCY, VENDABRUTA CURRENCY, ICMSACUM CURRENCY)",
            "CREATE TABLE PELK_ECF_Situacao_Tributaria (IE INTEGER, PERIODO TEXT(6), TIPO TEXT(1), NUMECF INTEGER, "
            "DATAEMISSAO DATE, SITUACAO TEXT(10), VALIMPOSTO CURRENCY, ICMSDebito CURRENCY)",
            "INSERT INTO PELK_OCORRENCIAS VALUES ('N00004', 'Estoque', 'Texto antigo', '1', '034')",
            "INSERT INTO PELK_CFOP VALUES ('1102', 'Compra para comercialização', 0, '3')",
            "INSERT INTO PELK_MUNICIPIO VALUES (10, 'Alpha'), (20, 'Beta')",
            "INSERT INTO PELK_CONTRIBUINTE VALUES (190000001, '11222333000181', 'Antiga', '', '', '', '', '', '0', '2', '2', '2')",
        };
        // Each statement must succeed, and its own text becomes the failure message.
        for (const char *s : ddl)
            QVERIFY2(q.exec(QString::fromUtf8(s)), s);
        d.close();
    }
    // Called only after the block has closed, so no handle to the connection is still alive.
    QSqlDatabase::removeDatabase(QStringLiteral("antigo"));
}

// Everything the upkeep could change, in one text.
QString retrato()
{
    // The text holds each schema object's name and CREATE statement, the row counts of four domain
    // tables and the N00004 legal basis, so two equal texts mean no schema change, no added or
    // removed row there and no rewrite of that text; other data changes are not seen.
    QString s;
    QSqlQuery q(ModPelk::cnnBanco.db());
    // Sorting by name keeps the text independent of the order in which objects were created.
    q.exec(QStringLiteral("SELECT name, sql FROM sqlite_master ORDER BY name"));
    while (q.next())
        s += q.value(0).toString() + QLatin1Char('|') + q.value(1).toString() + QLatin1Char('\n');
    for (const char *t : {"PELK_CFOP", "PELK_OCORRENCIAS", "PELK_MUNICIPIO", "PELK_CONTRIBUINTE"})
        s += QLatin1String(t) + QLatin1Char('=') + teste::valor(QStringLiteral("SELECT count(*) FROM ") + QLatin1String(t)) + QLatin1Char('\n');
    s += teste::valor(QStringLiteral("SELECT TOD_BASE_LEGAL FROM PELK_OCORRENCIAS WHERE TOD_CODIGO = 'N00004'"));
    return s;
}

// The count is taken from the result's columns; the filter on ie = 99 matches no row these tests
// store, and SQLite matches table names without regard to case, so "PELK_SerieD" reaches
// PELK_SERIED.
int colunas(const char *tabela)
{
    pelk::Recordset rs;
    ModPelk::AbreTabela(QStringLiteral("SELECT * FROM %1 WHERE ie = 99").arg(QLatin1String(tabela)), rs);
    return rs.fieldCount();
}

const QString Texto180 = QStringLiteral(
    "Imposto recolhido correspondente ao estoque apurado por desenquadramento de empresa regime de MEE e Imposto pago por "
    "situação Irregular conforme previsto no Decreto nº 11.913/2005.");
// 84 characters: the text the domain step puts in place of a legal basis longer than 180.
const QString Texto84 = QStringLiteral("Imposto recolhido por situação Irregular conforme Artigo 247 do Decreto 13.500/2008.");

}  // namespace

// init gives each test a fresh teste::Ambiente and cleanup destroys it, so no connection, file or
// recorded message passes from one test to the next.
class TstManutencao : public QObject {
    Q_OBJECT
    std::unique_ptr<teste::Ambiente> amb;
    // Messages recorded by the environment; an empty textos() is how these tests check that
    // nothing was said.
    GravadorMensagens &msgs() { return amb->mensagens(); }

private slots:
    void init() { amb = std::make_unique<teste::Ambiente>(); }
    void cleanup() { amb.reset(); }

    void bancoAntigoFicaAtualEmUmaPartida()
    {
        // Checking the lengths first means the comparisons below rest on the stated sizes.
        QCOMPARE(Texto180.size(), 180);
        QCOMPARE(Texto84.size(), 84);
        // The old file must be on disk before AbreBd, which opens it at caminhoBanco.
        criarBancoAntigo();
        QVERIFY(ModPelk::AbreBd());
        upkeep();
        QCOMPARE(msgs().textos(), QStringList());
        // From 15, 6 and 12 columns: upkeep added 1, 1 and 2.
        QCOMPARE(colunas("PELK_SerieD"), 16);
        QCOMPARE(colunas("PELK_Declaracao"), 7);
        QCOMPARE(colunas("PELK_Contribuinte"), 14);
        // The stored taxpayer keeps its row; the new columns are empty.
        QCOMPARE(teste::valor(QStringLiteral("SELECT NOME || '|' || IFNULL(CNAE, 'null') FROM PELK_CONTRIBUINTE")),
                 QStringLiteral("Antiga|null"));
        // Widened at this start: the long text stays (no error box, no short text).
        QCOMPARE(teste::valor(QStringLiteral("SELECT TOD_BASE_LEGAL FROM PELK_OCORRENCIAS WHERE TOD_CODIGO = 'N00004'")),
                 Texto180);
        pelk::Recordset rs;
        ModPelk::AbreTabela(QStringLiteral("SELECT TOD_BASE_LEGAL FROM PELK_OCORRENCIAS"), rs);
        // Declared as TEXT(150) in the old file; 200 after upkeep.
        QCOMPARE(rs.tamanhoDefinido(0), 200);
        // The old file held only N00004, so the N00007 and N00008 rows checked here come from
        // upkeep.
        QCOMPARE(teste::valor(QStringLiteral("SELECT TOD_ITEM_TAX FROM PELK_OCORRENCIAS WHERE TOD_CODIGO = 'N00007'")),
                 QStringLiteral("036"));
        QCOMPARE(teste::valor(QStringLiteral("SELECT TOD_TIPO_EVENTO FROM PELK_OCORRENCIAS WHERE TOD_CODIGO = 'N00008'")),
                 QStringLiteral("1"));
        // The old file held only CFOP 1102; all 13 listed codes must now be present, each with
        // ITEM 0 and NIVEL '3'.
        QCOMPARE(teste::contar(QStringLiteral("SELECT count(*) FROM PELK_CFOP WHERE CODIGO IN ('5667','1934','2934','5934',"
                                              "'6934','1128','2128','3128','1360','5360','6360','6667','7667') "
                                              "AND ITEM = 0 AND NIVEL = '3'")),
                 13);
        // None of these seven existed in the old file; ExisteTabela also finds PELK_ECF_View and
        // the other views.
        for (const char *o : {"PELK_ECF_Detalhe", "PELK_ECF_Detalhe_R05", "PELK_SerieD_Detalhe", "PELK_ZLogs",
                              "PELK_ECF_View", "PELK_ECF_Detalhe_R05viewTT", "PELK_ECF_Detalhe_ViewLZ"})
            QVERIFY2(ModPelk::ExisteTabela(QLatin1String(o)), o);
        // The annex tables are born with their primary key.
        teste::executar(QStringLiteral("INSERT INTO PELK_ZLogs VALUES (1, 201507, 1, 1, 1, 1, 'a')"));
        // The two rows share their first five values and differ only after them; the refusal shows
        // a key lying within those five columns.
        QVERIFY(!ModPelk::ExecutarQuery(QStringLiteral("INSERT INTO PELK_ZLogs VALUES (1, 201507, 1, 1, 1, 2, 'b')")));
        // The row and the messages are cleared so the snapshot below describes the file exactly as
        // upkeep left it.
        teste::executar(QStringLiteral("DELETE FROM PELK_ZLogs"));
        msgs().limpar();

        const QString antes = retrato();
        upkeep();
        QCOMPARE(msgs().textos(), QStringList());
        // A second pass must leave the snapshot unchanged: upkeep is a no-op on an up-to-date
        // file.
        QCOMPARE(retrato(), antes);
    }

    // A newly made file must pass through upkeep unchanged and end with the same column counts as
    // an upgraded one, so both paths arrive at one schema.
    void bancoNovoNaoMudaNemFala()
    {
        QVERIFY(amb->abrirBancoNovo());
        QCOMPARE(msgs().textos(), QStringList());
        const QString antes = retrato();
        upkeep();
        QCOMPARE(retrato(), antes);
        QCOMPARE(msgs().textos(), QStringList());
        QCOMPARE(colunas("PELK_SerieD"), 16);
        QCOMPARE(colunas("PELK_Declaracao"), 7);
        QCOMPARE(colunas("PELK_Contribuinte"), 14);
    }

    void baseLegalLongaDemaisEncurtada_data()
    {
        QTest::addColumn<QString>("guardado");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("180 stays") << Texto180 << Texto180;
        QTest::newRow("181 shortened") << (Texto180 + QLatin1Char('!')) << Texto84;
        // 2 + 180 + 2 = 184 characters stay as they are, so the limit is judged without the blanks
        // at either end.
        QTest::newRow("blanks do not count") << (QStringLiteral("  ") + Texto180 + QStringLiteral("  ")) << (QStringLiteral("  ") + Texto180 + QStringLiteral("  "));
    }
    void baseLegalLongaDemaisEncurtada()
    {
        QFETCH(QString, guardado);
        QFETCH(QString, esperado);
        QVERIFY(amb->abrirBancoNovo());
        // The text is passed as a bound value, so its characters need no quoting.
        QVERIFY(ModPelk::ExecutarQuery(QStringLiteral("UPDATE PELK_OCORRENCIAS SET TOD_BASE_LEGAL = ? WHERE TOD_CODIGO = 'N00004'"),
                                       {guardado}));
        // An UPDATE that matches no row still succeeds, so the row's presence is checked on its
        // own.
        if (teste::contar(QStringLiteral("SELECT count(*) FROM PELK_OCORRENCIAS WHERE TOD_CODIGO = 'N00004'")) == 0)
            QSKIP("no N00004 row in the domain data");
        // Only the domain step runs, so it alone does the shortening.
        ModPelk::AtualizarTabelaDominio();
        QCOMPARE(teste::valor(QStringLiteral("SELECT TOD_BASE_LEGAL FROM PELK_OCORRENCIAS WHERE TOD_CODIGO = 'N00004'")),
                 esperado);
    }

    void municipioConfigurado_data()
    {
        QTest::addColumn<int>("linhas");
        QTest::addColumn<bool>("jaExiste");
        QTest::addColumn<bool>("acrescentado");
        // A configured municipality is added only when the table has fewer than 224 rows and its
        // code is not already there.
        QTest::newRow("223 rows") << 223 << false << true;
        QTest::newRow("224 rows") << 224 << false << false;
        QTest::newRow("already there") << 10 << true << false;
    }
    void municipioConfigurado()
    {
        QFETCH(int, linhas);
        QFETCH(bool, jaExiste);
        QFETCH(bool, acrescentado);
        QVERIFY(amb->abrirBancoNovo());
        teste::executar(QStringLiteral("DELETE FROM PELK_MUNICIPIO"));
        // Codes run 1001 to 1000 + linhas.
        for (int i = 1; i <= linhas; ++i)
            teste::executar(QStringLiteral("INSERT INTO PELK_MUNICIPIO VALUES (%1, 'M%1')").arg(i + 1000));
        // 1001 is the code of the first row inserted above, so "already there" finds it.
        gravarConfiguracao(chaves::MunicipioAdicionalCodigo, jaExiste ? 1001 : 77);
        gravarConfiguracao(chaves::MunicipioAdicionalNome, QStringLiteral("Vila d'Oeste"));
        ModPelk::AtualizarTabelaDominio();
        // For example 223 rows become 224, while 224 stays 224 and 10 stays 10.
        QCOMPARE(teste::contar(QStringLiteral("SELECT count(*) FROM PELK_MUNICIPIO")), linhas + (acrescentado ? 1 : 0));
        if (acrescentado)
            QCOMPARE(teste::valor(QStringLiteral("SELECT NOME_MUNIC FROM PELK_MUNICIPIO WHERE COD_MUNIC = 77")),
                     QStringLiteral("Vila d'Oeste"));
        QCOMPARE(msgs().textos(), QStringList());
    }

    // CFOP 1934 is the probe for its group: the group is filled in only when the probe is missing.
    void grupoDeCfopSondadoPorUmCodigo()
    {
        QVERIFY(amb->abrirBancoNovo());
        // Probe present: the missing companion is not added.
        teste::executar(QStringLiteral("DELETE FROM PELK_CFOP WHERE CODIGO = '2934'"));
        ModPelk::AtualizarTabelaDominio();
        QCOMPARE(teste::contar(QStringLiteral("SELECT count(*) FROM PELK_CFOP WHERE CODIGO = '2934'")), 0);
        QCOMPARE(msgs().textos(), QStringList());
        // Probe missing while companions exist: the probe comes back, each existing one is reported.
        teste::executar(QStringLiteral("DELETE FROM PELK_CFOP WHERE CODIGO = '1934'"));
        ModPelk::AtualizarTabelaDominio();
        // Both 1934 and 2934 are back, so a missing probe refills the whole group.
        QCOMPARE(teste::contar(QStringLiteral("SELECT count(*) FROM PELK_CFOP WHERE CODIGO IN ('1934', '2934')")), 2);
        QCOMPARE(msgs().mostradas().size(), 2);   // 5934 and 6934 were there already
        QVERIFY(msgs().textos().first().contains(QStringLiteral("in PELK.ModPelk.AtualizarTabelaDominio at line ")));
    }

    void visaoQueFaltaECriadaSozinha()
    {
        QVERIFY(amb->abrirBancoNovo());
        teste::executar(QStringLiteral("DROP VIEW PELK_ECF_View"));
        teste::executar(QStringLiteral("INSERT INTO PELK_ZLogs VALUES (1, 201507, 1, 1, 1, 1, 'guardada')"));
        ModPelk::CriarEstruturaAnexos();
        QVERIFY(ModPelk::ExisteTabela(QStringLiteral("PELK_ECF_View")));
        QCOMPARE(teste::contar(QStringLiteral("SELECT count(*) FROM PELK_ZLogs")), 1);
        QCOMPARE(msgs().textos(), QStringList());
    }
};

PELK_TESTE(TstManutencao)
#include "tst_manutencao.moc"
