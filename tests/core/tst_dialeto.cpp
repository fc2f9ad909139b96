// The SQL our statements are written in, against the real engine: the older dialect's
// conversions and dates, case-insensitive text, and the header delete that takes a
// declaration's rows with it.
#include "ProgramaTestes.h"
#include "Dialeto.h"
#include "ModPelk.h"
#include "PelkTeste.h"

#include <QtTest>

using namespace pelk;

// Each slot gets a fresh database from init, and cleanup drops the environment before the next
// slot builds another.
class TstDialeto : public QObject {
    Q_OBJECT
    std::unique_ptr<teste::Ambiente> amb;

    void declaracao(const QString &ie, const QString &periodo, const QString &tipo)
    {
        // ie is spliced without quotes, so it goes in as a number, while period and type go in as
        // quoted text. The header must exist before any detail row of its key, since a detail row
        // without one is refused.
        teste::executar(QStringLiteral("INSERT INTO PELK_DECLARACAO (IE, PERIODO, TIPO_DECLARACAO, ESTADO, REGIME) "
                                       "VALUES (%1, '%2', '%3', '1', '1')").arg(ie, periodo, tipo));
    }

private slots:
    void init()
    {
        amb = std::make_unique<teste::Ambiente>();
        QVERIFY(amb->abrirBancoNovo());
    }
    void cleanup() { amb.reset(); }

    void funcoes_data()
    {
        QTest::addColumn<QString>("expressao");
        QTest::addColumn<QString>("resultado");
        // CDate reads the day first and returns the date as yyyy-MM-dd text, so '1/2/2015' is the
        // first of February, not the second of January.
        QTest::newRow("CDate day first") << "CDate('31/07/2015')" << "2015-07-31";
        QTest::newRow("CDate short parts") << "CDate('1/2/2015')" << "2015-02-01";
        QTest::newRow("To_Date") << "To_Date('31-07-2015','dd-mm-yyyy')" << "2015-07-31";
        QTest::newRow("Format yyyymmdd") << "Format(CDate('05/03/2016'), 'yyyymmdd')" << "20160305";
        // Format accepts stored yyyy-MM-dd text as well as a CDate result.
        QTest::newRow("Format dd/mm/yyyy") << "Format('2016-03-05', 'dd/mm/yyyy')" << "05/03/2016";
        QTest::newRow("Format zeros") << "Format(42, '00000')" << "00042";
        // Val reads only the leading number and drops leading zeros: '12.5kg' gives 12.5, and text
        // with no leading number gives 0.
        QTest::newRow("Val leading zeros") << "Val('0101')" << "101";
        QTest::newRow("Val leading number") << "Val('12.5kg')" << "12.5";
        QTest::newRow("Val of text") << "Val('abc')" << "0";
        QTest::newRow("Val of number") << "Val(7)" << "7";
        QTest::newRow("CInt text") << "CInt('5667')" << "5667";
        // CInt rounds a half to the even neighbour, so 2.5 gives 2.
        QTest::newRow("CInt rounds to even") << "CInt(2.5)" << "2";
        QTest::newRow("CDbl") << "CDbl('12.25')" << "12.25";
        // CCur keeps four decimals, rounding 1.23456 to 1.2346.
        QTest::newRow("CCur four decimals") << "CCur(1.23456)" << "1.2346";
        QTest::newRow("IsNull") << "IsNull(NULL)" << "1";
        QTest::newRow("IIf") << "IIf(1 > 2, 'a', 'b')" << "b";
        // Sum over an empty table is NULL, which teste::valor returns as an empty string.
        QTest::newRow("Sum of no rows") << "(SELECT Sum(VAL_ITEM) FROM PELK_Itens_Declaracao)" << "";
    }
    void funcoes()
    {
        QFETCH(QString, expressao);
        QFETCH(QString, resultado);
        // Each expression runs as a bare SELECT with no table, so only the dialect functions
        // decide the result.
        QCOMPARE(teste::valor(QStringLiteral("SELECT ") + expressao), resultado);
    }

    // Dates stored and shown are written by hand: the same text as the formatter's, the year
    // always in four digits; an invalid date gives nothing.
    void datasEscritas_data()
    {
        QTest::addColumn<QDate>("data");
        QTest::newRow("comum") << QDate(2015, 8, 4);
        QTest::newRow("29 de fevereiro") << QDate(2016, 2, 29);
        QTest::newRow("fim de ano") << QDate(1999, 12, 31);
        QTest::newRow("ano de três dígitos") << QDate(999, 3, 5);
        QTest::newRow("ano 1") << QDate(1, 1, 1);
        QTest::newRow("ano 9999") << QDate(9999, 12, 31);
        QTest::newRow("inválida") << QDate();
    }
    void datasEscritas()
    {
        QFETCH(QDate, data);
        // For example, the year-999 row is stored as 0999-03-05 and shown as 05/03/0999, the same
        // text the yyyy format gives.
        const QString armazenada = dialeto::dataArmazenada(data);
        QCOMPARE(armazenada, data.isValid() ? data.toString(QStringLiteral("yyyy-MM-dd")) : QString());
        QCOMPARE(dialeto::dataExibida(armazenada),
                 data.isValid() ? data.toString(QStringLiteral("dd/MM/yyyy")) : QString());
    }

    void dataInvalidaRecusaOComando()
    {
        // The header goes in first, so the only thing that can make the INSERT below fail is the
        // date.
        declaracao(QStringLiteral("190000001"), QStringLiteral("201507"), QStringLiteral("1"));
        // CDate('31/02/2015') names no real day, so ExecutarQuery returns false and the count
        // shows no row was written.
        QVERIFY(!ModPelk::ExecutarQuery(QStringLiteral(
            "INSERT INTO PELK_SERIED (IE, PERIODO, TIPO_DECLARACAO, MODELO, SERIE, SUB_SERIE, DATAEMISSAO, NUMINICIO, NUMFIM) "
            "VALUES (190000001, '201507', '1', '02', 'D', '', CDate('31/02/2015'), '1', '2')")));
        QCOMPARE(teste::contar(QStringLiteral("SELECT count(*) FROM PELK_SERIED")), 0);
    }

    void datasOrdenamAtravesDeMesesEAnos()
    {
        declaracao(QStringLiteral("190000001"), QStringLiteral("201507"), QStringLiteral("1"));
        // The dates are inserted out of order and across two years. Because they are stored as
        // yyyy-MM-dd text, their text order is their calendar order.
        const QStringList datas = {QStringLiteral("02/01/2016"), QStringLiteral("31/12/2015"), QStringLiteral("01/02/2015"),
                                   QStringLiteral("10/11/2015")};
        // n gives each row its own NUMINICIO and NUMFIM, from 1 to 4.
        int n = 1;
        for (const QString &d : datas)
            QVERIFY(ModPelk::ExecutarQuery(
                QStringLiteral("INSERT INTO PELK_SERIED (IE, PERIODO, TIPO_DECLARACAO, MODELO, SERIE, SUB_SERIE, "
                               "DATAEMISSAO, NUMINICIO, NUMFIM) VALUES (190000001, '201507', '1', '02', 'D', '', CDate('%1'), "
                               "'%2', '%2')").arg(d).arg(n++)));
        Recordset rs;
        QVERIFY(ModPelk::AbreTabela(QStringLiteral("SELECT DATAEMISSAO FROM PELK_SERIED ORDER BY DATAEMISSAO"), rs));
        QStringList ordem;
        for (; !rs.eof(); rs.moveNext())
            ordem << rs.texto(0);
        QCOMPARE(ordem, (QStringList{QStringLiteral("2015-02-01"), QStringLiteral("2015-11-10"),
                                     QStringLiteral("2015-12-31"), QStringLiteral("2016-01-02")}));
        // The CDate bounds compare with the stored text in the same way, so only 10/11/2015 and
        // 31/12/2015 fall in the range.
        QCOMPARE(teste::contar(QStringLiteral("SELECT count(*) FROM PELK_SERIED WHERE DATAEMISSAO BETWEEN "
                                              "CDate('01/11/2015') AND CDate('31/12/2015')")),
                 2);
    }

    void canceladaNulaContaComoZero()
    {
        declaracao(QStringLiteral("190000001"), QStringLiteral("201507"), QStringLiteral("1"));
        // CANCELADA is not given, so it is stored as NULL.
        teste::executar(QStringLiteral(
            "INSERT INTO PELK_NOTAS_FISCAIS (IE, PERIODO, TIPO_DECLARACAO, TIPO, NUM_NOTA, MODELO, SERIE, SUB_SERIE, CFOP, "
            "UF_REMET_DEST, CNPJ_REMET_DEST, VAL_TOT_NOTA) VALUES (190000001, '201507', '1', '1', 10, '55', '1', '', 1102, "
            "'QX', '11222333000181', 100.5)"));
        // The inner IIf maps a NULL CANCELADA to '0', so the uncancelled note's 100.5 is summed.
        QCOMPARE(teste::valor(QStringLiteral("SELECT Sum(IIf(IIf(IsNull(CANCELADA), '0', CANCELADA) = '0', VAL_TOT_NOTA, 0)) "
                                             "FROM PELK_NOTAS_FISCAIS")),
                 QStringLiteral("100.5"));
    }

    void codigoCfopTextoCasaComNumero()
    {
        // CODIGO is stored as text. OR IGNORE keeps the insert from failing if the new database
        // already holds that code.
        teste::executar(QStringLiteral("INSERT OR IGNORE INTO PELK_CFOP (CODIGO, DESCRICAO, ITEM, NIVEL) "
                                       "VALUES ('5667', 'x', 0, '3')"));
        // CInt and CDbl turn the text '5667' into a number equal to 5667, and Val places it inside
        // the numeric range.
        QCOMPARE(teste::contar(QStringLiteral("SELECT count(*) FROM PELK_CFOP WHERE CInt(CODIGO) = 5667")), 1);
        QCOMPARE(teste::contar(QStringLiteral("SELECT count(*) FROM PELK_CFOP WHERE CDbl(CODIGO) = 5667")), 1);
        QCOMPARE(teste::contar(QStringLiteral("SELECT count(*) FROM PELK_CFOP WHERE CODIGO = '5667' AND "
                                              "Val(CODIGO) BETWEEN 5000 AND 7999")),
                 1);
    }

    void textoComparaSemCaixa()
    {
        teste::executar(QStringLiteral("INSERT INTO PELK_CONTRIBUINTE (IE, NOME) VALUES (190000001, 'Mercearia Bom Preço')"));
        // The table name and the text differ from what was written only in the case of ASCII
        // letters. The ç stays lower-case in both, so the match rests on case-insensitive
        // comparison of plain letters.
        QCOMPARE(teste::contar(QStringLiteral("SELECT count(*) FROM Pelk_Contribuinte WHERE nome = 'MERCEARIA BOM PREçO'")), 1);
    }

    void apagarCabecalhoLevaSoSeuTipo()
    {
        // The two headers share taxpayer and period and differ only in type, and each gets one row
        // in each of four detail tables.
        declaracao(QStringLiteral("190000001"), QStringLiteral("201507"), QStringLiteral("1"));
        declaracao(QStringLiteral("190000001"), QStringLiteral("201507"), QStringLiteral("2"));
        for (const char *tipo : {"1", "2"}) {
            teste::executar(QStringLiteral("INSERT INTO PELK_Itens_Declaracao VALUES (190000001, '201507', '%1', 10, 5.5)")
                                .arg(QLatin1String(tipo)));
            teste::executar(QStringLiteral("INSERT INTO PELK_ECF (IE, PERIODO, TIPO, NUMECF, DATAEMISSAO) "
                                           "VALUES (190000001, '201507', '%1', 1, CDate('01/07/2015'))").arg(QLatin1String(tipo)));
            teste::executar(QStringLiteral("INSERT INTO PELK_ECF_Situacao_Tributaria (IE, PERIODO, TIPO, NUMECF, DATAEMISSAO, "
                                           "SITUACAO, VALIMPOSTO) VALUES (190000001, '201507', '%1', 1, CDate('01/07/2015'), "
                                           "'1700', 10)").arg(QLatin1String(tipo)));
            teste::executar(QStringLiteral("INSERT INTO PELK_SERVICOS VALUES (190000001, '201507', '%1', '1', '00010', '', 1, 2)")
                                .arg(QLatin1String(tipo)));
        }
        // Deleting the type 2 header must take its detail rows with it and leave the type 1 rows
        // alone.
        QVERIFY(ModPelk::ExecutarQuery(QStringLiteral(
            "DELETE FROM PELK_DECLARACAO WHERE IE = 190000001 AND PERIODO = '201507' AND TIPO_DECLARACAO = '2'")));
        // Each string carries its own table's type column, since the tables name that column
        // differently, so one template serves all four counts.
        for (const char *t : {"PELK_Itens_Declaracao WHERE TIPO_DECLARACAO", "PELK_ECF WHERE TIPO",
                              "PELK_ECF_Situacao_Tributaria WHERE TIPO", "PELK_SERVICOS WHERE TIPO_DECLARA"}) {
            QCOMPARE(teste::contar(QStringLiteral("SELECT count(*) FROM %1 = '2'").arg(QLatin1String(t))), 0);
            QCOMPARE(teste::contar(QStringLiteral("SELECT count(*) FROM %1 = '1'").arg(QLatin1String(t))), 1);
        }
    }

    void linhaSemCabecalhoERecusada()
    {
        // No header exists for this key, so the detail row is refused.
        QVERIFY(!ModPelk::ExecutarQuery(
            QStringLiteral("INSERT INTO PELK_Itens_Declaracao VALUES (190000001, '201507', '1', 10, 5.5)")));
    }

    void numeroEmColunaTextoETextoEmColunaNumero()
    {
        // Some writers quote the IE and leave the type bare; both must land as the key expects.
        teste::executar(QStringLiteral("INSERT INTO PELK_DECLARACAO (IE, PERIODO, TIPO_DECLARACAO) VALUES ('190000001', 201507, 1)"));
        // The search compares IE as a number and period and type as text and still finds the row,
        // so the stored values were converted to the columns' types.
        QCOMPARE(teste::contar(QStringLiteral("SELECT count(*) FROM PELK_DECLARACAO WHERE IE = 190000001 AND PERIODO = '201507' "
                                              "AND TIPO_DECLARACAO = '1'")),
                 1);
    }

    void visaoDoEcfIgnoraDescontoECancelamento()
    {
        declaracao(QStringLiteral("190000001"), QStringLiteral("201507"), QStringLiteral("1"));
        // '0%1' builds 01/07/2015 and 02/07/2015, and it only works for single-digit days.
        for (int dia : {1, 2})
            teste::executar(QStringLiteral("INSERT INTO PELK_ECF (IE, PERIODO, TIPO, NUMECF, SERIEECF, DATAEMISSAO) "
                                           "VALUES (190000001, '201507', '1', 1, 'BE0001', CDate('0%1/07/2015'))").arg(dia));
        const auto sit = [](int dia, const char *s, int v) {
            teste::executar(QStringLiteral("INSERT INTO PELK_ECF_Situacao_Tributaria (IE, PERIODO, TIPO, NUMECF, DATAEMISSAO, "
                                           "SITUACAO, VALIMPOSTO) VALUES (190000001, '201507', '1', 1, CDate('0%1/07/2015'), "
                                           "'%2', %3)").arg(dia).arg(QLatin1String(s)).arg(v));
        };
        // Day 1 has a real situation, 1700 worth 100, plus a DESC; day 2 has only DESC and CANC.
        sit(1, "1700", 100);
        sit(1, "DESC", 5);
        sit(2, "DESC", 7);
        sit(2, "CANC", 3);
        // The view leaves out DESC and CANC rows, so day 2 yields nothing and day 1 sums to 100,
        // not 105.
        QCOMPARE(teste::contar(QStringLiteral("SELECT count(*) FROM PELK_ECF_View")), 1);
        QCOMPARE(teste::valor(QStringLiteral("SELECT SomaDeValorContabil FROM PELK_ECF_View")), QStringLiteral("100"));
    }
};

PELK_TESTE(TstDialeto)
#include "tst_dialeto.moc"
