// Series-D ranges: the range found by the numeric value of its bounds, the checks before a
// query, untrimmed texts, the total check, the update of amounts only, and absent values.
#include "ProgramaTestes.h"
#include "PELK_SerieD.h"
#include "ApoioDocumentos.h"
#include "ChaveDeclaracao.h"

#include <QtTest>

using namespace pelk;

namespace {

const QString &IE = teste::IEDoc;
const QString &PeriodoDoc = teste::PeriodoDoc;
const QString &Tipo = teste::TipoDoc;
// This dereference relies on the shared test values forming a valid key, because de gives an empty
// result otherwise.
const ChaveDeclaracao Chave = *ChaveDeclaracao::de(IE, PeriodoDoc, Tipo);

// Builds a valid range whose amounts pass Validar. The accounting value of 100.00 equals base
// 60.00 plus exempt 30.00 plus other 10.00, while ICMS 10.20 and rate 17.00 are outside that sum.
// The bounds default to 0101 and 0150 to show that leading zeros are kept as given.
PELK_SerieD faixa(const QString &inicio = QStringLiteral("0101"), const QString &fim = QStringLiteral("0150"))
{
    PELK_SerieD s;
    s.setIE(IE.toInt());
    s.setPeriodo(PeriodoDoc.toInt());
    s.setTipo_Declaracao(1);
    s.setModelo(QStringLiteral("02"));
    s.setSerie(QStringLiteral("D"));
    s.setSubSerie(QStringLiteral("1"));
    s.setDataEmissao(QStringLiteral("05/07/2015"));
    s.setNumInicio(inicio);
    s.setNumFim(fim);
    s.setValContabil(Moeda::deCentavos(10000));
    s.setValBaseCalculo(Moeda::deCentavos(6000));
    s.setValICMSRetido(Moeda::deCentavos(1020));
    s.setValIsentas(Moeda::deCentavos(3000));
    s.setValOutras(Moeda::deCentavos(1000));
    s.setValAliquota(Moeda::deCentavos(1700));
    return s;
}

// Calls Buscar with modelo 02 and serie D. Subserie and date can be overridden per test. tipoBusca
// defaults to 0, which loads the row into the object.
bool buscar(PELK_SerieD &s, const QString &inicio, const QString &fim, qint16 tipoBusca = 0,
            const QString &subSerie = QStringLiteral("1"), const QString &data = QStringLiteral("05/07/2015"))
{
    return s.Buscar(Chave, QStringLiteral("02"), QStringLiteral("D"), subSerie, data, inicio, fim,
                    tipoBusca);
}

// Takes a text snapshot of every property so that a whole-object comparison shows whether a call
// changed anything.
QStringList retrato(const PELK_SerieD &s)
{
    return {QString::number(s.IE()), QString::number(s.Periodo()), QString::number(s.Tipo_Declaracao()), s.Modelo(),
            s.Serie(), s.SubSerie(), s.DataEmissao(), s.NumInicio(), s.NumFim(), s.ValContabil().sql(),
            s.ValBaseCalculo().sql(), s.ValICMSRetido().sql(), s.ValIsentas().sql(), s.ValOutras().sql(),
            s.ValAliquota().sql(), QString::number(s.Cancelada())};
}

int linhas()
{
    return teste::contar(QStringLiteral("SELECT count(*) FROM PELK_SERIED"));
}

}  // namespace

class TstSerieD : public QObject {
    Q_OBJECT
    std::unique_ptr<teste::Ambiente> amb;
    GravadorMensagens &msgs() { return amb->mensagens(); }

private slots:
    void init()
    {
        amb = teste::ambienteComDeclaracao();
        QVERIFY(amb);
    }
    void cleanup() { amb.reset(); }

    // gravadoInicio is the stored start text, and dadoInicio and dadoFim are the bounds searched
    // for. A stored start with a leading zero is paired with end "0150", otherwise with "150".
    // Bounds match by numeric value, so 0101 and 101 are the same range and surrounding blanks are
    // ignored.
    void faixaPeloValorNumerico_data()
    {
        QTest::addColumn<QString>("gravadoInicio");
        QTest::addColumn<QString>("dadoInicio");
        QTest::addColumn<QString>("dadoFim");
        QTest::addColumn<bool>("acha");
        QTest::newRow("0101 acha 101") << "101" << "0101" << "150" << true;
        QTest::newRow("101 acha 0101") << "0101" << "101" << "0150" << true;
        QTest::newRow("com brancos") << "101" << " 101" << "150 " << true;
        QTest::newRow("outro inicio") << "101" << "102" << "150" << false;
        QTest::newRow("outro fim") << "101" << "101" << "151" << false;
    }
    void faixaPeloValorNumerico()
    {
        QFETCH(QString, gravadoInicio);
        QFETCH(QString, dadoInicio);
        QFETCH(QString, dadoFim);
        QFETCH(bool, acha);
        PELK_SerieD gravada = faixa(gravadoInicio, gravadoInicio.startsWith(QLatin1Char('0')) ? QStringLiteral("0150")
                                                                                              : QStringLiteral("150"));
        QVERIFY(gravada.Incluir_Dados());
        PELK_SerieD s;
        QCOMPARE(buscar(s, dadoInicio, dadoFim), acha);
        // The stored text is loaded, not the given one.
        if (acha) {
            // The stored text is loaded, not the one given.
            QCOMPARE(s.NumInicio(), gravadoInicio);
            // Excluir_Nota also matches bounds by value, so the differently written bounds delete
            // the stored row.
            QVERIFY(s.Excluir_Nota(Chave, QStringLiteral("02"), QStringLiteral("D"), QStringLiteral("1"),
                                   QStringLiteral("05/07/2015"), dadoInicio, dadoFim));
            QCOMPARE(linhas(), 0);
        }
    }

    // Index 2, the declaration type, is never emptied. Indices 5 and 6 are the start and end
    // bounds. The two date rows keep every part filled, and an impossible 31/02 counts the same as
    // an empty date.
    void chaveIncompletaNaoConsulta_data()
    {
        QTest::addColumn<int>("vazio");
        QTest::addColumn<QString>("data");
        QTest::addColumn<bool>("excluirTambem");
        QTest::newRow("IE") << 0 << "05/07/2015" << true;
        QTest::newRow("periodo") << 1 << "05/07/2015" << true;
        QTest::newRow("modelo") << 3 << "05/07/2015" << true;
        QTest::newRow("serie") << 4 << "05/07/2015" << true;
        QTest::newRow("inicio") << 5 << "05/07/2015" << true;
        QTest::newRow("fim") << 6 << "05/07/2015" << true;
        // The date is tested by the find only.
        QTest::newRow("31 de fevereiro") << -1 << "31/02/2015" << false;
        QTest::newRow("data vazia") << -1 << "" << false;
    }
    // The renamed table makes any statement that runs fail, so a false return with no boxes proves
    // that the checks stopped the call first.
    void chaveIncompletaNaoConsulta()
    {
        QFETCH(int, vazio);
        QFETCH(QString, data);
        QFETCH(bool, excluirTambem);
        teste::executar(QStringLiteral("ALTER TABLE PELK_SERIED RENAME TO Outra"));
        QStringList k{IE, PeriodoDoc, Tipo, QStringLiteral("02"), QStringLiteral("D"), QStringLiteral("101"),
                      QStringLiteral("150")};
        if (vazio >= 0)
            k[vazio].clear();
        ChaveDeclaracao chave = Chave;
        // IE and period are taken from the ChaveDeclaracao, so emptying them means zeroing the
        // key's fields. Periodo() is the empty period.
        if (vazio == 0)
            chave.ie = 0;
        if (vazio == 1)
            chave.periodo = Periodo();
        PELK_SerieD s = faixa();
        const QStringList antes = retrato(s);
        QVERIFY(!s.Buscar(chave, k[3], k[4], QString(), data, k[5], k[6]));
        if (excluirTambem)
            QVERIFY(!s.Excluir_Nota(chave, k[3], k[4], QString(), data, k[5], k[6]));
        QCOMPARE(retrato(s), antes);
        QCOMPARE(msgs().mostradas().size(), 0);
    }

    // An empty subserie is a value in the key, not a wildcard. It misses the range stored with
    // subserie 1 and finds only the one stored without a subserie.
    void subSerieVaziaSoAchaSubSerieVazia()
    {
        PELK_SerieD comSub = faixa();
        QVERIFY(comSub.Incluir_Dados());
        PELK_SerieD s;
        QVERIFY(!buscar(s, QStringLiteral("101"), QStringLiteral("150"), 1, QString()));
        PELK_SerieD semSub = faixa();
        semSub.setSubSerie(QString());
        QVERIFY(semSub.Incluir_Dados());
        QVERIFY(buscar(s, QStringLiteral("101"), QStringLiteral("150"), 0, QString()));
        QCOMPARE(s.SubSerie(), QString());
    }

    // With other set to 9.99, the sum 60.00 + 30.00 + 9.99 = 99.99 falls short of the 100.00
    // total.
    void validarSoma()
    {
        PELK_SerieD s = faixa();
        s.setValOutras(Moeda::deCentavos(999));
        // No check runs before a write.
        QVERIFY(s.Incluir_Dados());
        QCOMPARE(linhas(), 1);
        QCOMPARE(msgs().mostradas().size(), 0);
        // Validar reports the mismatch itself with one box and returns false.
        QVERIFY(!s.Validar());
        QCOMPARE(msgs().mostradas().size(), 1);
        const Mensagem m = msgs().mostradas().first();
        // The text, including its carriage return and trailing blank, must match exactly.
        QCOMPARE(m.texto, QStringLiteral("O valor total da nota deverá ser igual ao somatório da\r"
                                         "Base de Calculo + Isentas + Outras "));
        QCOMPARE(m.titulo, QStringLiteral("Aviso do Sistema"));
        QCOMPARE(m.icone, Icone::Exclamacao);
        s.setValOutras(Moeda::deCentavos(1000));
        // ICMS and rate take no part.
        s.setValICMSRetido(Moeda::deCentavos(1));
        // Other back at 10.00 restores the sum of 100.00. Validar passes with no new box.
        QVERIFY(s.Validar());
        QCOMPARE(msgs().mostradas().size(), 1);
    }

    // The serie "D " keeps its blank and the start "0101" keeps its zero. An unset Cancelada is
    // written as 0, the date becomes ISO, and IE is stored as an integer.
    void textosGravadosComoEstao()
    {
        PELK_SerieD s = faixa();
        s.setSerie(QStringLiteral("D "));
        QVERIFY(s.Incluir_Dados());
        QCOMPARE(teste::valor(QStringLiteral("SELECT '[' || SERIE || ']' || NUMINICIO || '|' || Cancelada || '|' || "
                                             "DATAEMISSAO || '|' || typeof(IE) FROM PELK_SERIED")),
                 QStringLiteral("[D ]0101|0|2015-07-05|integer"));
    }

    // Alterar_Dados rewrites only the amounts and Cancelada. The new modelo and date set on the
    // object never reach the row, which is still found under the old key.
    void alterarMudaSoValoresECancelada()
    {
        PELK_SerieD s = faixa();
        QVERIFY(s.Incluir_Dados());
        s.setModelo(QStringLiteral("99"));
        s.setDataEmissao(QStringLiteral("06/07/2015"));
        s.setValContabil(Moeda::deCentavos(123456));
        s.setValAliquota(Moeda::deCentavos(1200));
        s.setCancelada(1);
        // The key bounds 101 and 150 match the stored 0101 and 0150 by value.
        QVERIFY(s.Alterar_Dados(Chave, QStringLiteral("02"), QStringLiteral("D"), QStringLiteral("1"),
                                QStringLiteral("05/07/2015"), QStringLiteral("101"), QStringLiteral("150")));
        PELK_SerieD lida;
        QVERIFY(buscar(lida, QStringLiteral("0101"), QStringLiteral("0150")));
        // The expected row differs from the original only in the accounting value, the rate and
        // the flag. Unlike the transport document, the rate here is stored.
        PELK_SerieD esperada = faixa();
        esperada.setValContabil(Moeda::deCentavos(123456));
        esperada.setValAliquota(Moeda::deCentavos(1200));
        esperada.setCancelada(1);
        QCOMPARE(retrato(lida), retrato(esperada));
        // A key with no row: the statement ran and changed nothing.
        QVERIFY(s.Alterar_Dados(Chave, QStringLiteral("02"), QStringLiteral("D"), QStringLiteral("1"),
                                QStringLiteral("05/07/2015"), QStringLiteral("1"), QStringLiteral("2")));
        QCOMPARE(linhas(), 1);
    }

    // A tipoBusca-1 search leaves the properties, and a tipoBusca-0 search loads the stored range.
    void buscarTipo1NaoTocaAusenteMantem()
    {
        PELK_SerieD gravada = faixa();
        QVERIFY(gravada.Incluir_Dados());
        PELK_SerieD s;
        s.setModelo(QStringLiteral("xx"));
        const QStringList antes = retrato(s);
        QVERIFY(buscar(s, QStringLiteral("101"), QStringLiteral("150"), 1));
        QCOMPARE(retrato(s), antes);
        QVERIFY(buscar(s, QStringLiteral("101"), QStringLiteral("150")));
        QCOMPARE(retrato(s), retrato(gravada));
        // A failed search under another date leaves the values loaded by the earlier search
        // unchanged.
        QVERIFY(!buscar(s, QStringLiteral("101"), QStringLiteral("150"), 0, QStringLiteral("1"),
                        QStringLiteral("06/07/2015")));
        QCOMPARE(retrato(s), retrato(gravada));
    }

    void ausentesENegativosLidos()
    {
        // A range stored before the flag existed, with an absent and a negative amount.
        teste::executar(QStringLiteral(
            "INSERT INTO PELK_SERIED (IE, PERIODO, TIPO_DECLARACAO, MODELO, SERIE, SUB_SERIE, DATAEMISSAO, NUMINICIO, "
            "NUMFIM, VAL_CONTABIL, VAL_OUTRAS) VALUES (190000001, '201507', '1', '02', 'D', '1', '2015-07-05', '101', "
            "'150', NULL, -0.5)"));
        // Cancelada 1 and the rate 17.00 from faixa are set before loading, so reading 0 and zero
        // proves the load cleared them.
        PELK_SerieD s = faixa();
        s.setCancelada(1);
        QVERIFY(buscar(s, QStringLiteral("101"), QStringLiteral("150")));
        QCOMPARE(s.Cancelada(), qint16(0));
        QCOMPARE(s.ValContabil(), Moeda());
        // The stored -0.5 is read as -50 centavos.
        QCOMPARE(s.ValOutras(), -Moeda::deCentavos(50));
        QCOMPARE(s.ValAliquota(), Moeda());
    }

    // A second insert of the same range fails after showing two boxes, and the table keeps one
    // row.
    void duplicadaDevolveFalsoDepoisDasCaixas()
    {
        PELK_SerieD s = faixa();
        QVERIFY(s.Incluir_Dados());
        QVERIFY(!s.Incluir_Dados());
        QCOMPARE(msgs().mostradas().size(), 2);
        QCOMPARE(linhas(), 1);
    }

    // The text 'S' in Cancelada cannot be read as a number, so Buscar raises the class's error.
    void textoInvalidoLevantaErroDaClasse()
    {
        teste::executar(QStringLiteral(
            "INSERT INTO PELK_SERIED (IE, PERIODO, TIPO_DECLARACAO, MODELO, SERIE, SUB_SERIE, DATAEMISSAO, NUMINICIO, "
            "NUMFIM, Cancelada) VALUES (190000001, '201507', '1', '02', 'D', '1', '2015-07-05', '101', '150', 'S')"));
        PELK_SerieD s;
        VERIFICA_ERRO_CLASSE(buscar(s, QStringLiteral("101"), QStringLiteral("150")), "PELK_SerieD", "Buscar");
        // The end bound was loaded before the failure and stays set on an object that started
        // empty.
        QCOMPARE(s.NumFim(), QStringLiteral("150"));
    }
};

PELK_TESTE_SEM_JANELAS(TstSerieD)
#include "tst_PELK_SerieD.moc"
