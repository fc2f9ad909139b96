// Declaration headers as record objects: the period written is the object's own, state and
// generation date changed by key, deletion taking the declaration's rows with it.
#include "ProgramaTestes.h"
#include "ChaveDeclaracao.h"
#include "ErroClasse.h"
#include "ModPelk.h"
#include "PELK_Declaracao.h"
#include "PelkTeste.h"

#include <QtTest>

using namespace pelk;

namespace {

// The header's key under declaration type 1, 2 or 3.
ChaveDeclaracao chave(int tipo)
{
    // The result of de is dereferenced, so these arguments must form a valid key: IE 190000001 and
    // period 201507, year then month.
    return *ChaveDeclaracao::de(190000001, 201507, tipo);
}

// One column of header 190000001/201507 under the given type, with NULL shown as 'null'; col is
// spliced bare, so it must be a plain name.
QString coluna(const QString &col, const QString &tipo = QStringLiteral("1"))
{
    return teste::valor(QStringLiteral("SELECT IFNULL(%1, 'null') FROM PELK_DECLARACAO WHERE IE = 190000001 "
                                       "AND PERIODO = '201507' AND TIPO_DECLARACAO = '%2'")
                            .arg(col, tipo));
}

int cabecalhos()
{
    return teste::contar(QStringLiteral("SELECT count(*) FROM PELK_DECLARACAO"));
}

// A header holding only IE, period and type; Estado is never set, and the insert stores state 1
// regardless.
PELK_Declaracao cabecalho(qint16 tipo = 1)
{
    PELK_Declaracao d;
    d.setIE(190000001);
    d.setPeriodo(201507);
    d.setTipo_Declaracao(tipo);
    return d;
}

}  // namespace

class TstPelkDeclaracao : public QObject {
    Q_OBJECT
    std::unique_ptr<teste::Ambiente> amb;
    GravadorMensagens &msgs() { return amb->mensagens(); }

private slots:
    void init()
    {
        amb = std::make_unique<teste::Ambiente>();
        QVERIFY(amb->abrirBancoNovo());
        msgs().limpar();
    }
    void cleanup() { amb.reset(); }

    // The insert writes state 1 and leaves the generation date NULL; Buscar loads the date back as
    // empty text.
    void incluirGravaOPeriodoEBuscarCarrega()
    {
        PELK_Declaracao d = cabecalho(2);
        QVERIFY(d.Incluir_Dados());
        QCOMPARE(teste::valor(QStringLiteral("SELECT IE || '/' || PERIODO || '/' || TIPO_DECLARACAO || '/' || ESTADO "
                                             "FROM PELK_DECLARACAO")),
                 QStringLiteral("190000001/201507/2/1"));
        QCOMPARE(coluna(QStringLiteral("Data_Geracao"), QStringLiteral("2")), QStringLiteral("null"));

        PELK_Declaracao l;
        QVERIFY(l.Buscar(chave(2)));
        QCOMPARE(l.IE(), 190000001);
        QCOMPARE(l.Periodo(), 201507);
        QCOMPARE(l.Tipo_Declaracao(), qint16(2));
        QCOMPARE(l.Estado(), qint16(1));
        QCOMPARE(l.DataGeracao(), QString());
        QCOMPARE(msgs().textos(), QStringList());
    }

    // Periods that never make a valid year and month: 0 (never given), month 13, and 1507 with a
    // two-digit year.
    void incluirSemPeriodoNaoGrava_data()
    {
        QTest::addColumn<int>("periodo");
        QTest::newRow("nunca dado") << 0;
        QTest::newRow("mês 13") << 201513;
        QTest::newRow("ano de dois dígitos") << 1507;
    }
    // An invalid period raises the class error before any statement runs, so no row is written and
    // no box is shown.
    void incluirSemPeriodoNaoGrava()
    {
        QFETCH(int, periodo);
        PELK_Declaracao d = cabecalho();
        d.setPeriodo(periodo);
        VERIFICA_ERRO_CLASSE(d.Incluir_Dados(), "PELK_Declaracao", "Incluir_Dados");
        QCOMPARE(cabecalhos(), 0);
        QCOMPARE(msgs().textos(), QStringList());
    }

    // A second insert of the same key shows two boxes and leaves a single row.
    void inclusaoRepetidaFalhaDepoisDasDuasCaixas()
    {
        PELK_Declaracao d = cabecalho();
        QVERIFY(d.Incluir_Dados());
        QVERIFY(!d.Incluir_Dados());
        QCOMPARE(msgs().mostradas().size(), 2);
        QCOMPARE(cabecalhos(), 1);
    }

    void chaveIncompletaNaoConsultaNemApaga_data()
    {
        QTest::addColumn<qint64>("ie");
        QTest::addColumn<bool>("comPeriodo");
        QTest::newRow("sem IE") << qint64(0) << true;
        QTest::newRow("sem período") << qint64(190000001) << false;
        QTest::newRow("nenhum dos dois") << qint64(0) << false;
    }
    // The table is dropped first, so any query would show a box; the empty list at the end proves
    // both calls rejected the incomplete key before reaching the database.
    void chaveIncompletaNaoConsultaNemApaga()
    {
        QFETCH(qint64, ie);
        QFETCH(bool, comPeriodo);
        teste::executar(QStringLiteral("DROP TABLE PELK_DECLARACAO"));
        ChaveDeclaracao k;
        k.ie = ie;
        if (comPeriodo)
            k.periodo = *Periodo::deNumero(201507);
        QVERIFY(!k.valida());
        PELK_Declaracao d = cabecalho();
        QVERIFY(!d.Buscar(k));
        QVERIFY(!d.Excluir_Declara(k));
        QCOMPARE(msgs().textos(), QStringList());
    }

    // A given date is stored as 2015-08-10 and read back as 10/08/2015; an empty date leaves the
    // stored date alone and changes only the state.
    void alterarMudaEstadoEDataSoQuandoDada()
    {
        PELK_Declaracao d = cabecalho();
        QVERIFY(d.Incluir_Dados());
        QVERIFY(d.Alterar_Dados(chave(1), QStringLiteral("3"), QStringLiteral("10/08/2015")));
        PELK_Declaracao l;
        QVERIFY(l.Buscar(chave(1)));
        QCOMPARE(l.Estado(), qint16(3));
        QCOMPARE(l.DataGeracao(), QStringLiteral("10/08/2015"));

        QVERIFY(d.Alterar_Dados(chave(1), QStringLiteral("4"), QString()));
        QCOMPARE(coluna(QStringLiteral("ESTADO")), QStringLiteral("4"));
        QCOMPARE(coluna(QStringLiteral("Data_Geracao")), QStringLiteral("2015-08-10"));

        // Another key matches nothing and still runs.
        QVERIFY(d.Alterar_Dados(chave(2), QStringLiteral("2"), QString()));
        QCOMPARE(coluna(QStringLiteral("ESTADO")), QStringLiteral("4"));
        QCOMPARE(msgs().textos(), QStringList());
    }

    // A state that is not a number fails with one box, so its trailing assignment never runs:
    // ESTADO stays 1 and REGIME stays NULL.
    void estadoQueNaoENumeroNaoEntraNoComando()
    {
        PELK_Declaracao d = cabecalho();
        QVERIFY(d.Incluir_Dados());
        QVERIFY(!d.Alterar_Dados(chave(1), QStringLiteral("3, REGIME = '9'"), QString()));
        QCOMPARE(msgs().mostradas().size(), 1);
        QCOMPARE(coluna(QStringLiteral("ESTADO")), QStringLiteral("1"));
        QCOMPARE(coluna(QStringLiteral("REGIME")), QStringLiteral("null"));
    }

    // Search type 1 only reports that the row exists: IE and period stay 0 and the preset date
    // survives; type 3 has no row, so the call returns false.
    void buscarTipo1NaoCarrega()
    {
        PELK_Declaracao d = cabecalho();
        QVERIFY(d.Incluir_Dados());
        PELK_Declaracao l;
        l.setDataGeracao(QStringLiteral("01/01/2000"));
        QVERIFY(l.Buscar(chave(1), 1));
        QCOMPARE(l.IE(), 0);
        QCOMPARE(l.Periodo(), 0);
        QCOMPARE(l.DataGeracao(), QStringLiteral("01/01/2000"));
        QVERIFY(!l.Buscar(chave(3)));
        QCOMPARE(l.IE(), 0);
    }

    // Estado() on an object never given a state raises the class error; once set, it reads back.
    void estadoSemValorLevantaOErroDaClasse()
    {
        PELK_Declaracao d;
        VERIFICA_ERRO_CLASSE(d.Estado(), "PELK_Declaracao", "Estado");
        d.setEstado(4);
        QCOMPARE(d.Estado(), qint16(4));

        teste::executar(QStringLiteral("INSERT INTO PELK_DECLARACAO (IE, PERIODO, TIPO_DECLARACAO, ESTADO) "
                                       "VALUES (190000001, '201507', '1', NULL)"));
        PELK_Declaracao l;
        // A NULL ESTADO makes Buscar raise after IE is already loaded, and the state stays unset.
        VERIFICA_ERRO_CLASSE(l.Buscar(chave(1)), "PELK_Declaracao", "Buscar");
        QCOMPARE(l.IE(), 190000001);
        VERIFICA_ERRO_CLASSE(l.Estado(), "PELK_Declaracao", "Estado");
    }

    // Deleting type 1 removes its header and its item row but not type 2's, which shares IE and
    // period; deleting again with nothing left still returns true.
    void excluirLevaAsLinhasDaDeclaracao()
    {
        PELK_Declaracao d = cabecalho();
        QVERIFY(d.Incluir_Dados());
        PELK_Declaracao outra = cabecalho(2);
        QVERIFY(outra.Incluir_Dados());
        // The two item rows differ only in declaration type, so the count afterwards shows the
        // delete followed the full key.
        teste::executar(QStringLiteral("INSERT INTO PELK_Itens_Declaracao VALUES (190000001, '201507', '1', 5, 10)"));
        teste::executar(QStringLiteral("INSERT INTO PELK_Itens_Declaracao VALUES (190000001, '201507', '2', 5, 10)"));
        QVERIFY(d.Excluir_Declara(chave(1)));
        QCOMPARE(cabecalhos(), 1);
        QCOMPARE(teste::contar(QStringLiteral("SELECT count(*) FROM PELK_Itens_Declaracao")), 1);
        QCOMPARE(teste::valor(QStringLiteral("SELECT TIPO_DECLARACAO FROM PELK_Itens_Declaracao")), QStringLiteral("2"));
        QVERIFY(d.Excluir_Declara(chave(1)));
    }
};

PELK_TESTE_SEM_JANELAS(TstPelkDeclaracao)
#include "tst_PELK_Declaracao.moc"
