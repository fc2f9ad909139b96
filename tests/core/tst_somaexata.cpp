// Amounts in the engine: sums exact to the ten-thousandth (views included), the limit beyond which
// an amount is never stored, and the statement forms that would run with another meaning.
#include "ProgramaTestes.h"
#include "Erro.h"
#include "ModPelk.h"
#include "Moeda.h"
#include "PelkTeste.h"
#include "Recordset.h"

#include <QtTest>

using namespace pelk;

namespace {

// The value of a one-row query as the program reads an amount.
Moeda moedaDe(const QString &sql)
{
    Recordset rs;
    ModPelk::AbreTabela(sql, rs);
    const Moeda m = rs.eof() ? Moeda() : Moeda::deVariant(rs.valor(0));
    ModPelk::FechaRS(rs);
    return m;
}

QVariant valorDe(const QString &sql)
{
    Recordset rs;
    ModPelk::AbreTabela(sql, rs);
    const QVariant v = rs.eof() ? QVariant() : rs.valor(0);
    ModPelk::FechaRS(rs);
    return v;
}

}  // namespace

class TstSomaExata : public QObject {
    Q_OBJECT
    std::unique_ptr<teste::Ambiente> amb;
    GravadorMensagens &msgs() { return amb->mensagens(); }

private slots:
    void init()
    {
        amb = std::make_unique<teste::Ambiente>();
        QVERIFY(amb->abrirBancoNovo());
        teste::executar(QStringLiteral("CREATE TABLE T (G INTEGER, M CURRENCY, D DOUBLE, I INTEGER)"));
        msgs().limpar();
    }
    void cleanup() { amb.reset(); }

    // Ten times 0,10 is 1 and compares equal to 1 in SQL; amounts that binary floating point cannot
    // hold add up to the amount written, whatever their order.
    void somasExatas_data()
    {
        QTest::addColumn<QStringList>("valores");
        QTest::addColumn<QString>("soma");
        QTest::newRow("dez vezes 0,10") << QStringList(10, QStringLiteral("0.1")) << "1";
        QTest::newRow("0,10 + 0,20") << QStringList{"0.1", "0.2"} << "0.3";
        QTest::newRow("centavos e grandes")
            << QStringList{"12345678901.23", "0.01", "0.07", "-0.31"} << "12345678901";
        QTest::newRow("quatro casas") << QStringList{"0.0001", "0.0002", "1.1111"} << "1.1114";
        QTest::newRow("negativos anulam") << QStringList{"-5.55", "5.55", "0.1", "0.2", "-0.3"} << "0";
    }
    void somasExatas()
    {
        QFETCH(QStringList, valores);
        QFETCH(QString, soma);
        for (const QString &v : valores)
            teste::executar(QStringLiteral("INSERT INTO T (G, M) VALUES (1, %1)").arg(v));
        const Moeda esperado = *Moeda::lerInvariante(soma);
        QCOMPARE(moedaDe(QStringLiteral("SELECT Sum(M) FROM T")), esperado);
        QCOMPARE(moedaDe(QStringLiteral("SELECT Total(M) FROM T")), esperado);
        // The engine compares the sum with the amount as written: exact, not near.
        QCOMPARE(teste::contar(QStringLiteral("SELECT count(*) FROM (SELECT Sum(M) AS S FROM T) WHERE S = %1").arg(soma)), 1);
        QCOMPARE(teste::contar(QStringLiteral("SELECT count(*) FROM (SELECT G FROM T GROUP BY G HAVING Sum(M) = %1)").arg(soma)), 1);
    }

    void somaDosValoresDoEcfNaVisao()
    {
        teste::executar(QStringLiteral("INSERT INTO PELK_DECLARACAO (IE, PERIODO, TIPO_DECLARACAO, ESTADO, REGIME) "
                                       "VALUES (190000001, '201507', '1', '1', '1')"));
        teste::executar(QStringLiteral("INSERT INTO PELK_ECF (IE, PERIODO, TIPO, NUMECF, SERIEECF, DATAEMISSAO, VENDABRUTA) "
                                       "VALUES (190000001, '201507', '1', 1, 'S1', '2015-07-01', 0.3)"));
        for (const char *s : {"1700 0.1", "2500 0.2", "CANC 9.99"}) {
            const QStringList p = QString::fromLatin1(s).split(QLatin1Char(' '));
            teste::executar(QStringLiteral("INSERT INTO PELK_ECF_Situacao_Tributaria (IE, PERIODO, TIPO, NUMECF, "
                                           "DATAEMISSAO, SITUACAO, VALIMPOSTO) VALUES (190000001, '201507', '1', 1, "
                                           "'2015-07-01', '%1', %2)")
                                .arg(p[0], p[1]));
        }
        QCOMPARE(moedaDe(QStringLiteral("SELECT SomaDeValorContabil FROM PELK_ECF_View")), Moeda::deCentavos(30));
        // The view's sum equals the reading's stored gross sales in SQL.
        QCOMPARE(teste::contar(QStringLiteral("SELECT count(*) FROM PELK_ECF_View V JOIN PELK_ECF E ON E.NUMECF = V.NumECF "
                                              "WHERE V.SomaDeValorContabil = E.VENDABRUTA")),
                 1);
    }

    // As the built-ins: Null over no rows (sum), 0 (total), Nulls skipped, whole numbers stay whole.
    void casosDasSomas_data()
    {
        QTest::addColumn<QString>("consulta");
        QTest::addColumn<QVariant>("resultado");
        QTest::newRow("sum sem linhas") << "SELECT Sum(M) FROM T" << QVariant();
        QTest::newRow("total sem linhas") << "SELECT Total(M) FROM T" << QVariant(0.0);
        QTest::newRow("inteiros ficam inteiros") << "SELECT Sum(x) FROM (SELECT 2 AS x UNION ALL SELECT 3)"
                                                 << QVariant(qint64(5));
        QTest::newRow("nulos ignorados") << "SELECT Sum(x) FROM (SELECT NULL AS x UNION ALL SELECT 0.25)"
                                         << QVariant(0.25);
        QTest::newRow("texto que nao e numero soma zero")
            << "SELECT Sum(x) FROM (SELECT 'abc' AS x UNION ALL SELECT 1.5)" << QVariant(1.5);
        QTest::newRow("com IIf por dentro") << "SELECT Sum(IIf(x > 0, x, 0)) FROM (SELECT 0.1 AS x UNION ALL SELECT 0.2 "
                                               "UNION ALL SELECT -7)"
                                            << QVariant(0.3);
        QTest::newRow("como funcao de janela")
            << "SELECT s FROM (SELECT Sum(x) OVER (ORDER BY x) AS s, x FROM (SELECT 0.1 AS x UNION ALL SELECT 0.2)) "
               "ORDER BY x DESC LIMIT 1"
            << QVariant(0.3);
    }
    void casosDasSomas()
    {
        QFETCH(QString, consulta);
        QFETCH(QVariant, resultado);
        const QVariant v = valorDe(consulta);
        QCOMPARE(v.isNull(), resultado.isNull());
        if (!resultado.isNull()) {
            QCOMPARE(v.typeId() == QMetaType::LongLong, resultado.typeId() == QMetaType::LongLong);
            QCOMPARE(Moeda::deVariant(v), Moeda::deVariant(resultado));
        }
        QVERIFY(msgs().mostradas().isEmpty());
    }

    // The average is the double nearest to the exact sum over the count: ten times 0,10 average
    // 0,10, not a hair below. Nulls are skipped, no rows give Null, as the built-in.
    void medias_data()
    {
        QTest::addColumn<QString>("consulta");
        QTest::addColumn<QVariant>("media");
        const QString dezVezes = QStringLiteral("SELECT 0.1 AS x") + QStringLiteral(" UNION ALL SELECT 0.1").repeated(9);
        QTest::newRow("dez vezes 0,10") << "SELECT Avg(x) FROM (" + dezVezes + ")" << QVariant(0.1);
        QTest::newRow("1,10 + 2,20 + 3,30")
            << "SELECT Avg(x) FROM (SELECT 1.1 AS x UNION ALL SELECT 2.2 UNION ALL SELECT 3.3)" << QVariant(2.2);
        QTest::newRow("divisao sem fim") << "SELECT Avg(x) FROM (SELECT 0.1 AS x UNION ALL SELECT 0.2 UNION ALL SELECT 0.2)"
                                         << QVariant(0.5 / 3);
        QTest::newRow("inteiros dao real") << "SELECT Avg(x) FROM (SELECT 2 AS x UNION ALL SELECT 4)" << QVariant(3.0);
        QTest::newRow("inteiros e meio") << "SELECT Avg(x) FROM (SELECT 1 AS x UNION ALL SELECT 2)" << QVariant(1.5);
        QTest::newRow("nulos ignorados") << "SELECT Avg(x) FROM (SELECT NULL AS x UNION ALL SELECT 0.1 UNION ALL SELECT 0.2)"
                                         << QVariant(0.15);
        QTest::newRow("sem linhas") << "SELECT Avg(M) FROM T" << QVariant();
        QTest::newRow("so nulos") << "SELECT Avg(x) FROM (SELECT NULL AS x)" << QVariant();
        QTest::newRow("negativos") << "SELECT Avg(x) FROM (SELECT -0.1 AS x UNION ALL SELECT -0.2)" << QVariant(-0.15);
        QTest::newRow("como funcao de janela")
            << "SELECT m FROM (SELECT Avg(x) OVER (ORDER BY x) AS m, x FROM (" + dezVezes
                   + " UNION ALL SELECT 0.2)) ORDER BY x DESC LIMIT 1"
            << QVariant(12.0 / 110);
    }
    void medias()
    {
        QFETCH(QString, consulta);
        QFETCH(QVariant, media);
        const QVariant v = valorDe(consulta);
        QVERIFY(msgs().mostradas().isEmpty());
        QCOMPARE(v.isNull(), media.isNull());
        if (media.isNull())
            return;
        QCOMPARE(v.typeId(), QMetaType::Double);
        // Every digit of the double: a near value must not pass.
        QCOMPARE(QString::number(v.toDouble(), 'g', 17), QString::number(media.toDouble(), 'g', 17));
    }

    // A total beyond what is kept exactly is an error of the statement, never a near value.
    void somaAlemDoLimiteFalha()
    {
        teste::executar(QStringLiteral("INSERT INTO T (M) VALUES (99999999999.99)"));
        teste::executar(QStringLiteral("INSERT INTO T (M) VALUES (0.01)"));
        const ModPelk::ResultadoComando r = ModPelk::ExecutarComando(QStringLiteral("SELECT Sum(M) FROM T"));
        QVERIFY(!r.ok);
        QVERIFY(r.erro.contains(QStringLiteral("exatamente")));
    }

    // The largest amount the program keeps reads back as written; one ten-thousandth more is refused
    // by the record layer, and the refusal names the amount.
    void limiteDoValor()
    {
        QVERIFY(Moeda::maximo().dentroDoLimite());
        QVERIFY((-Moeda::maximo()).dentroDoLimite());
        QVERIFY(!(Moeda::maximo() + Moeda::deDezMilesimos(1)).dentroDoLimite());
        teste::executar(QStringLiteral("INSERT INTO T (M) VALUES (%1)").arg(Moeda::maximo().sql()));
        QCOMPARE(moedaDe(QStringLiteral("SELECT M FROM T")), Moeda::maximo());
        QCOMPARE(moedaDe(QStringLiteral("SELECT Sum(M) FROM T")), Moeda::maximo());
        QCOMPARE(textoValorAcimaDoLimite(QStringLiteral(" 99.999.999.999.999,9 ")),
                 QStringLiteral("O valor 99.999.999.999.999,9 é maior que o maior valor aceito pelo programa "
                                "(99.999.999.999,99)."));
    }

    // Forms of the older dialect that SQLite would run with another meaning fail before the engine
    // runs them, with a description; the same text inside quotes or brackets is only text.
    void formasRecusadas_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("recusada");
        QTest::newRow("& junta textos") << "SELECT COD_MUNIC & ' - ' & NOME_MUNIC FROM PELK_MUNICIPIO" << true;
        QTest::newRow("& sem espacos") << "SELECT 'a'&'b'" << true;
        QTest::newRow("insert select sem colunas") << "INSERT INTO T SELECT * FROM T" << true;
        QTest::newRow("insert select entre parenteses") << "insert into [T] (select G, M, D, I from T)" << true;
        QTest::newRow("& dentro de aspas") << "SELECT 'P&D' || ' - '" << false;
        QTest::newRow("& num nome entre colchetes") << "SELECT 1 AS [a&b]" << false;
        QTest::newRow("& num comentario") << "SELECT 1 -- a & b" << false;
        QTest::newRow("insert select com colunas") << "INSERT INTO T (G, M) SELECT G, M FROM T" << false;
        QTest::newRow("insert values") << "INSERT INTO T (G) VALUES (1)" << false;
    }
    void formasRecusadas()
    {
        QFETCH(QString, sql);
        QFETCH(bool, recusada);
        const ModPelk::ResultadoComando r = ModPelk::ExecutarComando(sql);
        QCOMPARE(r.ok, !recusada);
        // Never a silent number: the layer's other entries refuse it too.
        Recordset rs;
        QCOMPARE(ModPelk::AbreTabela(sql, rs) || rs.aberto(), !recusada);
        ModPelk::FechaRS(rs);
        if (recusada) {
            QVERIFY(!r.erro.isEmpty());
            QCOMPARE(msgs().textos(), QStringList{r.erro});   // AbreTabela shows the description
            QVERIFY_THROWS_EXCEPTION(Erro, ModPelk::cnnBanco.Execute(sql));
        }
    }
};

PELK_TESTE(TstSomaExata)
#include "tst_somaexata.moc"
