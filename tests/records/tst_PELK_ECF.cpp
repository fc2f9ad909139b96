// Cash-register readings and their tax-situation totals: amounts typed in the Brazilian
// format stored as numbers, the same Z counter from insert and update, loading, the checks
// before a query, and a delete of reading and totals that happens whole or not at all.
#include "ProgramaTestes.h"
#include "PELK_ECF.h"
#include "ApoioDocumentos.h"
#include "ChaveDeclaracao.h"
#include "Transacao.h"

#include <QLocale>
#include <QtTest>

using namespace pelk;

namespace {

const QString &IE = teste::IEDoc;
const QString &PeriodoDoc = teste::PeriodoDoc;
const QString &Tipo = teste::TipoDoc;
// The emission date in day/month/year, stored in ISO form as 2015-07-05.
const QString Dia = QStringLiteral("05/07/2015");
const ChaveDeclaracao Chave = *ChaveDeclaracao::de(IE, PeriodoDoc, Tipo);

// A complete reading with amounts in the Brazilian format (dot grouping, comma decimal); NumCRZ
// has a leading zero, which must be kept as text.
PELK_ECF leitura()
{
    PELK_ECF e;
    e.setIE(IE.toInt());
    e.setPeriodo(PeriodoDoc.toInt());
    e.setTipo_Declaracao(1);
    e.setDataEmissao(Dia);
    e.setNumECF(QStringLiteral("1"));
    e.setNumSerie(QStringLiteral("BE0123456789"));
    e.setModeloDoc(QStringLiteral("2D"));
    e.setCOO_Inicio(QStringLiteral("100"));
    e.setCOO_Final(QStringLiteral("150"));
    e.setNumCRZ(QStringLiteral("0123"));
    e.setGTInicial(QStringLiteral("10.000,00"));
    e.setGTFinal(QStringLiteral("11.234,56"));
    e.setVendaBruta(QStringLiteral("1.234,56"));
    e.setICMSSaldo(QStringLiteral("0"));
    return e;
}

// Finds the reading by key, ECF number 1, series and day; the series must be non-empty but does
// not choose the row.
bool buscar(PELK_ECF &e, qint16 tipoBusca = 0, const QString &serie = QStringLiteral("BE0123456789"))
{
    return e.Buscar(Chave, QStringLiteral("1"), serie, Dia, tipoBusca);
}

// Sets the three situation fields on the reading and writes one totals row for it; each new
// situation code adds another row.
bool gravarSituacao(PELK_ECF &e, const QString &situacao, const QString &valor, const QString &icms)
{
    e.setSituacao(situacao);
    e.setValAcum(valor);
    e.setSaldo(icms);
    return e.Gravar_Situacao_Tributaria();
}

// All seventeen accessors as text, so two objects, or one before and after a call, compare in a
// single QCOMPARE.
QStringList retrato(const PELK_ECF &e)
{
    return {QString::number(e.IE()), QString::number(e.Periodo()), QString::number(e.Tipo_Declaracao()), e.NumECF(),
            e.NumSerie(), e.DataEmissao(), e.ModeloDoc(), e.COO_Inicio(), e.COO_Final(), e.NumCRZ(), e.GTInicial(),
            e.GTFinal(), e.VendaBruta(), e.ICMSSaldo(), e.Situacao(), e.ValAcum(), e.Saldo()};
}

int leituras()
{
    return teste::contar(QStringLiteral("SELECT count(*) FROM PELK_ECF"));
}

int situacoes()
{
    return teste::contar(QStringLiteral("SELECT count(*) FROM PELK_ECF_Situacao_Tributaria"));
}

// Evaluates an expression over PELK_ECF; the tests keep at most one reading there, so the value is
// unambiguous.
QString ecf(const QString &expr)
{
    return teste::valor(QStringLiteral("SELECT ") + expr + QStringLiteral(" FROM PELK_ECF"));
}

// A trigger that aborts every DELETE on the table, so the delete fails at a chosen step.
void bloquearExclusao(const QString &tabela)
{
    teste::executar(QStringLiteral("CREATE TRIGGER bloqueio BEFORE DELETE ON %1 BEGIN SELECT RAISE(ABORT, "
                                   "'bloqueado'); END")
                        .arg(tabela));
}

}  // namespace

class TstECF : public QObject {
    Q_OBJECT
    std::unique_ptr<teste::Ambiente> amb;
    GravadorMensagens &msgs() { return amb->mensagens(); }

    // A stored reading with two situation totals.
    void gravarLeituraComSituacoes()
    {
        PELK_ECF e = leitura();
        QVERIFY(e.Incluir_Dados());
        QVERIFY(gravarSituacao(e, QStringLiteral("1700"), QStringLiteral("1.000,00"), QStringLiteral("170,00")));
        QVERIFY(gravarSituacao(e, QStringLiteral("F"), QStringLiteral("234,56"), QStringLiteral("0")));
        QCOMPARE(leituras(), 1);
        QCOMPARE(situacoes(), 2);
    }

    // Deletes the reading for the key, ECF 1, series and day together with its totals.
    bool excluir(PELK_ECF &e, const QString &serie = QStringLiteral("BE0123456789"))
    {
        return e.Excluir(Chave, QStringLiteral("1"), serie, Dia);
    }

private slots:
    void init()
    {
        // The environment comes back as a pointer; a null one means setup failed, and the test
        // stops here.
        amb = teste::ambienteComDeclaracao();
        QVERIFY(amb);
    }
    // Rolls back any transaction a failing test left open and restores the C locale before the
    // environment goes, so neither leaks into the next test.
    void cleanup()
    {
        if (ModPelk::cnnBanco.emTransacao())
            ModPelk::cnnBanco.RollbackTrans();
        QLocale::setDefault(QLocale::c());
        amb.reset();
    }

    // Amounts are stored as reals with a dot (1.234,56 becomes 1234.56, 10.000,00 becomes 10000),
    // NUMCRZ as text with its zero, NUMECF as an integer and the date in ISO form.
    void gravaNumerosELeTextoBrasileiro()
    {
        PELK_ECF e = leitura();
        QVERIFY(e.Incluir_Dados());
        QCOMPARE(ecf(QStringLiteral("typeof(VENDABRUTA) || '|' || VENDABRUTA || '|' || GTINICIODIA || '|' || "
                                    "GTFIMDIA || '|' || ICMSACUM || '|' || NUMCRZ || '|' || typeof(NUMECF) || '|' || "
                                    "DATAEMISSAO")),
                 QStringLiteral("real|1234.56|10000|11234.56|0|0123|integer|2015-07-05"));

        PELK_ECF lida;
        QVERIFY(buscar(lida));
        PELK_ECF esperada = leitura();
        // Read back without grouping and without superfluous zeros.
        esperada.setGTInicial(QStringLiteral("10000"));
        esperada.setGTFinal(QStringLiteral("11234,56"));
        esperada.setVendaBruta(QStringLiteral("1234,56"));
        QCOMPARE(retrato(lida), retrato(esperada));
    }

    // Under the Brazilian locale the SQL literal still uses a dot; after the insert VetColuna and
    // VetValor hold its columns and literals, with VENDABRUTA at index 13 and the ICMS balance,
    // -3.5, at 14.
    void valorComPontoEmLocalidadeComVirgula()
    {
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        PELK_ECF e = leitura();
        e.setVendaBruta(QStringLiteral("1.234,5"));
        e.setICMSSaldo(QStringLiteral("-3,5"));
        QVERIFY(e.Incluir_Dados());
        QCOMPARE(ModPelk::VetColuna[13], QStringLiteral("[VENDABRUTA]"));
        QCOMPARE(ModPelk::VetValor[13], QStringLiteral(" 1234.5"));
        QCOMPARE(ModPelk::VetValor[14], QStringLiteral("-3.5"));
        PELK_ECF lida;
        QVERIFY(buscar(lida));
        QCOMPARE(lida.VendaBruta(), QStringLiteral("1234,5"));
        QCOMPARE(lida.ICMSSaldo(), QStringLiteral("-3,5"));
    }

    // Empty text, letters and a dot decimal are all refused: only the comma form counts, so
    // '1234.56' is not read as 1234.56.
    void valorQueNaoENumeroNaoGrava_data()
    {
        QTest::addColumn<QString>("venda");
        QTest::newRow("vazio") << "";
        QTest::newRow("letras") << "abc";
        QTest::newRow("ponto decimal") << "1234.56";
    }
    // The insert raises before running; the update of the stored ECF 2 raises too, leaving its
    // 1234.56 in place, with no box either time.
    void valorQueNaoENumeroNaoGrava()
    {
        QFETCH(QString, venda);
        PELK_ECF gravada = leitura();
        gravada.setNumECF(QStringLiteral("2"));
        QVERIFY(gravada.Incluir_Dados());
        PELK_ECF e = leitura();
        e.setVendaBruta(venda);
        VERIFICA_ERRO_CLASSE(e.Incluir_Dados(), "PELK_ECF", "Incluir_Dados");
        e.setNumECF(QStringLiteral("2"));
        VERIFICA_ERRO_CLASSE(e.Alterar_Dados(Chave, QStringLiteral("2"), QString(), Dia), "PELK_ECF",
                                "Alterar_Dados");
        QCOMPARE(leituras(), 1);
        QCOMPARE(ecf(QStringLiteral("VENDABRUTA")), QStringLiteral("1234.56"));
        QCOMPARE(msgs().mostradas().size(), 0);
    }

    // The Z counter is written as the same text on insert and update ('0123', then '0124'); the
    // update writes the object's series, and the series argument is not used.
    void contadorZIgualNaInclusaoENaAlteracao()
    {
        PELK_ECF e = leitura();
        QVERIFY(e.Incluir_Dados());
        QCOMPARE(ecf(QStringLiteral("'[' || NUMCRZ || ']'")), QStringLiteral("[0123]"));
        e.setNumCRZ(QStringLiteral("0124"));
        e.setNumSerie(QStringLiteral("OUTRA"));
        e.setVendaBruta(QStringLiteral("99,99"));
        // Type 1 only confirms the row exists and keeps the edits just made to the object.
        QVERIFY(buscar(e, 1));
        QVERIFY(e.Alterar_Dados(Chave, QStringLiteral("1"), QStringLiteral("ignorada"), Dia));
        QCOMPARE(ecf(QStringLiteral("'[' || NUMCRZ || ']' || SERIEECF || '|' || VENDABRUTA")),
                 QStringLiteral("[0124]OUTRA|99.99"));
        // A key with no row: the statement ran and changed nothing.
        QVERIFY(e.Alterar_Dados(Chave, QStringLiteral("9"), QString(), Dia));
        QCOMPARE(leituras(), 1);
        QCOMPARE(msgs().mostradas().size(), 0);
    }

    void chaveIncompletaNaoConsulta_data()
    {
        QTest::addColumn<int>("vazio");
        QTest::newRow("IE") << 0;
        QTest::newRow("periodo") << 1;
        QTest::newRow("ECF") << 3;
        QTest::newRow("serie") << 4;
    }
    // Each row blanks one key part; with the table renamed any query would show a box, so false,
    // no box and an unchanged object prove the check comes before the query.
    void chaveIncompletaNaoConsulta()
    {
        QFETCH(int, vazio);
        teste::executar(QStringLiteral("ALTER TABLE PELK_ECF RENAME TO Outra"));
        QStringList k{IE, PeriodoDoc, Tipo, QStringLiteral("1"), QStringLiteral("BE0123456789")};
        k[vazio].clear();
        ChaveDeclaracao chave = Chave;
        if (vazio == 0)
            chave.ie = 0;
        if (vazio == 1)
            chave.periodo = Periodo();
        PELK_ECF e = leitura();
        const QStringList antes = retrato(e);
        QVERIFY(!e.Buscar(chave, k[3], k[4], Dia));
        QCOMPARE(retrato(e), antes);
        QCOMPARE(msgs().mostradas().size(), 0);
    }

    // An empty series fails, but any non-empty one finds the reading, and the stored series is
    // then loaded.
    void serieNaoEntraNaBuscaMasEExigida()
    {
        PELK_ECF gravada = leitura();
        QVERIFY(gravada.Incluir_Dados());
        PELK_ECF e;
        QVERIFY(!buscar(e, 0, QString()));
        QVERIFY(buscar(e, 0, QStringLiteral("QUALQUER")));
        QCOMPARE(e.NumSerie(), QStringLiteral("BE0123456789"));
    }

    // Type 1 leaves the object exactly as it was; the full search loads the reading, turning GT
    // final into 11234,56.
    void buscarTipo1NaoToca()
    {
        PELK_ECF gravada = leitura();
        QVERIFY(gravada.Incluir_Dados());
        PELK_ECF e;
        e.setSituacao(QStringLiteral("F"));
        e.setGTFinal(QStringLiteral("1"));
        const QStringList antes = retrato(e);
        QVERIFY(buscar(e, 1));
        QCOMPARE(retrato(e), antes);
        QVERIFY(buscar(e));
        // The situation fields belong to the totals and are not loaded.
        QCOMPARE(e.Situacao(), QStringLiteral("F"));
        QCOMPARE(e.GTFinal(), QStringLiteral("11234,56"));
    }

    // NULL grand totals are read back as empty text instead of raising.
    void leituraSemTotaisGerais()
    {
        PELK_ECF gravada = leitura();
        QVERIFY(gravada.Incluir_Dados());
        teste::executar(QStringLiteral("UPDATE PELK_ECF SET GTINICIODIA = NULL, GTFIMDIA = NULL"));
        PELK_ECF e = leitura();
        QVERIFY(buscar(e));
        QCOMPARE(e.GTInicial(), QString());
        QCOMPARE(e.GTFinal(), QString());
    }

    void colunaNulaLevantaErroDaClasse_data()
    {
        QTest::addColumn<QString>("coluna");
        QTest::newRow("venda bruta") << "VENDABRUTA";
        QTest::newRow("COO inicial") << "COOINICIAL";
        QTest::newRow("serie") << "SERIEECF";
    }
    // A NULL in any of these columns makes Buscar raise after IE is already loaded.
    void colunaNulaLevantaErroDaClasse()
    {
        QFETCH(QString, coluna);
        PELK_ECF gravada = leitura();
        QVERIFY(gravada.Incluir_Dados());
        teste::executar(QStringLiteral("UPDATE PELK_ECF SET %1 = NULL").arg(coluna));
        PELK_ECF e;
        VERIFICA_ERRO_CLASSE(buscar(e), "PELK_ECF", "Buscar");
        QCOMPARE(e.IE(), IE.toInt());
    }

    // Totals are stored as reals and NUMECF as an integer, so the engine sums them: 1234.56 + 2.25
    // = 1236.81.
    void situacoesGravadasComoNumeros()
    {
        PELK_ECF e = leitura();
        QVERIFY(e.Incluir_Dados());
        QVERIFY(gravarSituacao(e, QStringLiteral("1700"), QStringLiteral("1.234,56"), QStringLiteral("209,88")));
        QVERIFY(gravarSituacao(e, QStringLiteral("CANC"), QStringLiteral("2,25"), QStringLiteral("0")));
        QCOMPARE(teste::valor(QStringLiteral("SELECT typeof(VALIMPOSTO) || '|' || VALIMPOSTO || '|' || ICMSDebito || "
                                             "'|' || typeof(NUMECF) FROM PELK_ECF_Situacao_Tributaria WHERE "
                                             "SITUACAO = '1700'")),
                 QStringLiteral("real|1234.56|209.88|integer"));
        // Summed as amounts by the engine, as the assessment sums them.
        QCOMPARE(teste::valor(QStringLiteral("SELECT round(Sum(VALIMPOSTO), 2) FROM PELK_ECF_Situacao_Tributaria")),
                 QStringLiteral("1236.81"));
        // The situation is part of the key: the same code twice is refused by the database.
        QVERIFY(!gravarSituacao(e, QStringLiteral("CANC"), QStringLiteral("1,00"), QStringLiteral("0")));
        // The refused duplicate shows two boxes, as a duplicate reading does.
        QCOMPARE(msgs().mostradas().size(), 2);
        msgs().limpar();
        // An amount that is no number stops before the statement.
        VERIFICA_ERRO_CLASSE(gravarSituacao(e, QStringLiteral("DESC"), QStringLiteral("dez"), QStringLiteral("0")),
                                "PELK_ECF", "Gravar_Situacao_Tributaria");
        QCOMPARE(situacoes(), 2);
        QCOMPARE(msgs().mostradas().size(), 0);
    }

    // Deleting totals when there are none still returns true; with two present both go and the
    // reading stays.
    void excluirSituacaoSemLinhas()
    {
        PELK_ECF e = leitura();
        QVERIFY(e.Excluir_Situacao(Chave, QStringLiteral("1"), Dia));
        gravarLeituraComSituacoes();
        QVERIFY(e.Excluir_Situacao(Chave, QStringLiteral("1"), Dia));
        QCOMPARE(situacoes(), 0);
        QCOMPARE(leituras(), 1);
    }

    // Reading and totals both go, and no transaction is left open.
    void excluirLeituraESituacoes()
    {
        gravarLeituraComSituacoes();
        PELK_ECF e = leitura();
        QVERIFY(excluir(e));
        QCOMPARE(leituras(), 0);
        QCOMPARE(situacoes(), 0);
        QVERIFY(!ModPelk::cnnBanco.emTransacao());
    }

    // Another series matches no reading, the call returns false, and the totals stay as well.
    void excluirOutraSerieNaoApagaNada()
    {
        gravarLeituraComSituacoes();
        PELK_ECF e = leitura();
        QVERIFY(!excluir(e, QStringLiteral("OUTRA")));
        QCOMPARE(leituras(), 1);
        QCOMPARE(situacoes(), 2);
    }

    void excluirFalhaSemPerderNada_data()
    {
        QTest::addColumn<QString>("bloqueada");
        QTest::newRow("situacoes recusadas") << "PELK_ECF_Situacao_Tributaria";
        QTest::newRow("leitura recusada") << "PELK_ECF";
    }
    // Whichever table refuses, both counts are unchanged, a box is shown and no transaction stays
    // open, so the two deletes are undone together.
    void excluirFalhaSemPerderNada()
    {
        QFETCH(QString, bloqueada);
        gravarLeituraComSituacoes();
        bloquearExclusao(bloqueada);
        PELK_ECF e = leitura();
        QVERIFY(!excluir(e));
        QCOMPARE(leituras(), 1);
        QCOMPARE(situacoes(), 2);
        QVERIFY(!msgs().mostradas().isEmpty());
        QVERIFY(!ModPelk::cnnBanco.emTransacao());
    }

    // Inside a caller's transaction the delete does not end it: the transaction stays open, and
    // undoing it brings back the reading and both totals.
    void excluirEntraNaTransacaoDoChamador()
    {
        gravarLeituraComSituacoes();
        {
            TransacaoLocal chamador;
            QVERIFY(chamador.valida());
            PELK_ECF e = leitura();
            QVERIFY(excluir(e));
            // Still the caller's to confirm or undo.
            QVERIFY(ModPelk::cnnBanco.emTransacao());
            QCOMPARE(leituras(), 0);
            chamador.desfazer();
        }
        QCOMPARE(leituras(), 1);
        QCOMPARE(situacoes(), 2);
    }

    // campo indexes the setter table in validaECF, and -1 sets nothing; a blank ECF number fails
    // while a blank model passes, and venda bruta and ICMS may be empty.
    void validaECF_data()
    {
        QTest::addColumn<int>("campo");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<bool>("valida");
        QTest::newRow("completa") << -1 << "" << true;
        QTest::newRow("data vazia") << 0 << "__/__/____" << false;
        QTest::newRow("ECF em branco") << 1 << "   " << false;
        QTest::newRow("sem serie") << 2 << "" << false;
        QTest::newRow("modelo em branco") << 3 << " " << true;
        QTest::newRow("sem modelo") << 3 << "" << false;
        QTest::newRow("sem COO inicial") << 4 << "" << false;
        QTest::newRow("sem COO final") << 5 << "" << false;
        QTest::newRow("sem CRZ") << 6 << "" << false;
        QTest::newRow("sem GT inicial") << 7 << "" << false;
        QTest::newRow("sem GT final") << 8 << "" << false;
        QTest::newRow("sem venda bruta") << 9 << "" << true;
        QTest::newRow("sem ICMS") << 10 << "" << true;
    }
    void validaECF()
    {
        QFETCH(int, campo);
        QFETCH(QString, valor);
        QFETCH(bool, valida);
        PELK_ECF e = leitura();
        // The setters in the order of the data's campo numbers.
        void (PELK_ECF::*const campos[])(const QString &) = {
            &PELK_ECF::setDataEmissao, &PELK_ECF::setNumECF,   &PELK_ECF::setNumSerie, &PELK_ECF::setModeloDoc,
            &PELK_ECF::setCOO_Inicio,  &PELK_ECF::setCOO_Final, &PELK_ECF::setNumCRZ,  &PELK_ECF::setGTInicial,
            &PELK_ECF::setGTFinal,     &PELK_ECF::setVendaBruta, &PELK_ECF::setICMSSaldo};
        if (campo >= 0)
            (e.*campos[campo])(valor);
        QCOMPARE(e.ValidaECF(), valida);
        QCOMPARE(msgs().mostradas().size(), 0);
    }

    // Grava_Situacao returns false and writes neither totals nor a reading.
    void gravaSituacaoNaoFazNada()
    {
        PELK_ECF e = leitura();
        e.setSituacao(QStringLiteral("1700"));
        e.setValAcum(QStringLiteral("1,00"));
        e.setSaldo(QStringLiteral("0,17"));
        QVERIFY(!e.Grava_Situacao());
        QCOMPARE(situacoes(), 0);
        QCOMPARE(leituras(), 0);
    }

    // A duplicate reading shows two boxes; an ECF number holding a quote fails with only one.
    void inclusaoRecusada_data()
    {
        QTest::addColumn<QString>("numECF");
        QTest::addColumn<int>("caixas");
        QTest::newRow("duplicada") << "1" << 2;
        QTest::newRow("ECF que nao e numero") << "1'2" << 1;
    }
    void inclusaoRecusada()
    {
        QFETCH(QString, numECF);
        QFETCH(int, caixas);
        PELK_ECF gravada = leitura();
        QVERIFY(gravada.Incluir_Dados());
        PELK_ECF e = leitura();
        e.setNumECF(numECF);
        QVERIFY(!e.Incluir_Dados());
        QCOMPARE(msgs().mostradas().size(), caixas);
        QCOMPARE(leituras(), 1);
    }
};

PELK_TESTE_SEM_JANELAS(TstECF)
#include "tst_PELK_ECF.moc"
