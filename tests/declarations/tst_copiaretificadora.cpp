// The copy of an ORIGINAL into its RETIFICADORA: what is copied, what is not, and that a
// failure leaves nothing of the retificadora behind.
#include "ProgramaTestes.h"
#include "AberturaDeclaracao.h"
#include "ApoioLista.h"
#include "CopiaRetificadora.h"

#include "Contexto.h"
#include "Erro.h"
#include "ChaveDeclaracao.h"
#include "ModPelk.h"
#include "PelkTeste.h"

#include <QtTest>

using namespace pelk;
using namespace pelk::declaracoes;
namespace lista = pelk::teste::lista;

namespace {
// Key of the period both declarations belong to; PeriodoJulho is the same month parsed into a
// Periodo, the form Gerar_Substitutiva and criarRetificadora take, and the dereference assumes
// deChave accepts this key.
const QString PeriodoCopia = QStringLiteral("201507");
const Periodo PeriodoJulho = *Periodo::deChave(PeriodoCopia);
const QString TipoOriginal = QStringLiteral("1");
// Type codes as the tables store them; recusarEm's trigger matches the literal '2', so
// Retificadora must stay "2" for the refusals to hit only the copy.
const QString Retificadora = QStringLiteral("2");
// The tables copied; the annex document items and the annex messages stay with the ORIGINAL.
bool copiada(const QString &tabela)
{
    // Used as the expected outcome per table: for these two the retificadora must end with no rows
    // at all, for every other table with exactly the ORIGINAL's rows.
    return tabela != QLatin1String("PELK_ECF_Detalhe_R05") && tabela != QLatin1String("PELK_ZLogs");
}
}  // namespace

class TstCopiaRetificadora : public QObject {
    Q_OBJECT
    std::unique_ptr<teste::Ambiente> amb;
    GravadorMensagens &msgs() { return amb->mensagens(); }

    // A trigger that refuses the retificadora's rows in one table.
    static void recusarEm(const QString &tabela, const QString &colunaTipo)
    {
        // The WHEN clause lets the ORIGINAL's rows ('1') insert and aborts only rows whose type
        // column reads '2' as text; the CAST makes the match work whether the column holds text or
        // a number. RAISE(ABORT) fails the one INSERT statement, which is how a mid-copy failure
        // is produced.
        teste::executar(QStringLiteral("CREATE TRIGGER recusa BEFORE INSERT ON %1 WHEN CAST(NEW.%2 AS TEXT) = '2' "
                                       "BEGIN SELECT RAISE(ABORT, 'recusado'); END")
                            .arg(tabela, colunaTipo));
    }

private slots:
    void init()
    {
        // Each test gets a new database with one taxpayer and one ORIGINAL header for 201507 under
        // regime Normal; messages are cleared last so every check sees only the messages its own
        // test caused.
        amb = std::make_unique<teste::Ambiente>();
        QVERIFY(amb->abrirBancoNovo());
        lista::contribuinte();
        lista::cabecalho(PeriodoCopia, TipoOriginal, QStringLiteral("1"), QStringLiteral("5"));
        pelk::Contexto::atual().definirRegime(pelk::Regime::Normal);
        msgs().limpar();
    }
    void cleanup() { amb.reset(); }

    void copiaTudoMenosItensEMensagensDosAnexos()
    {
        lista::documentos(PeriodoCopia, TipoOriginal);
        // Another period and another taxpayer are left alone.
        lista::cabecalho(QStringLiteral("201506"), TipoOriginal, QStringLiteral("1"), QStringLiteral("1"));
        lista::documentos(QStringLiteral("201506"), TipoOriginal);
        // A second taxpayer with its own ORIGINAL for the same period, so the copy must filter by
        // IE and not only by period and type.
        lista::contribuinte(QStringLiteral("190000001"));
        lista::cabecalho(PeriodoCopia, TipoOriginal, QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("190000001"));
        lista::documentos(PeriodoCopia, TipoOriginal, QStringLiteral("190000001"));
        QString estado = QStringLiteral("0");
        // Gerar_Substitutiva only copies, so the retificadora header has to be written first;
        // estado is passed as a modifiable string.
        QVERIFY(ModPelk::GravarDeclaracao(*pelk::ChaveDeclaracao::de(lista::Ie, PeriodoCopia, Retificadora), estado));

        QVERIFY(Gerar_Substitutiva(lista::IeNumero, PeriodoJulho));

        // The non-empty check on the ORIGINAL keeps the comparison meaningful: an empty source
        // would let an empty copy pass. The last two comparisons show that neither the other
        // period nor the other taxpayer gained a retificadora.
        for (const lista::TabelaDeclaracao &t : lista::tabelas()) {
            const QStringList original = lista::linhas(t, PeriodoCopia, TipoOriginal);
            QVERIFY2(!original.isEmpty(), qPrintable(t.nome));
            QCOMPARE(lista::linhas(t, PeriodoCopia, Retificadora), copiada(t.nome) ? original : QStringList());
            QCOMPARE(lista::linhas(t, QStringLiteral("201506"), Retificadora), QStringList());
            QCOMPARE(lista::linhas(t, PeriodoCopia, Retificadora, QStringLiteral("190000001")), QStringList());
        }
        // Exactly one of the retificadora's invoices is marked CANCELADA = '1'.
        QCOMPARE(teste::contar(QStringLiteral("SELECT count(*) FROM PELK_NOTAS_FISCAIS WHERE TIPO_DECLARACAO = '2' "
                                              "AND CANCELADA = '1'")),
                 1);
        QCOMPARE(msgs().textos(), QStringList());
    }

    void originalSemDocumentos()
    {
        QString estado = QStringLiteral("0");
        QVERIFY(ModPelk::GravarDeclaracao(*pelk::ChaveDeclaracao::de(lista::Ie, PeriodoCopia, Retificadora), estado));
        QVERIFY(Gerar_Substitutiva(lista::IeNumero, PeriodoJulho));
        // The count of 1 is the header written just above: with no documents beneath the ORIGINAL,
        // the copy adds no rows and reports nothing.
        QCOMPARE(lista::contarTudo(PeriodoCopia, Retificadora), 1);
        QCOMPARE(msgs().textos(), QStringList());
    }

    void falhaParaNaPrimeiraTabelaRecusada()
    {
        lista::documentos(PeriodoCopia, TipoOriginal);
        QString estado = QStringLiteral("0");
        QVERIFY(ModPelk::GravarDeclaracao(*pelk::ChaveDeclaracao::de(lista::Ie, PeriodoCopia, Retificadora), estado));
        recusarEm(QStringLiteral("PELK_ECF"), QStringLiteral("TIPO"));

        // A refused insert makes the copy return false rather than throw.
        QVERIFY(!Gerar_Substitutiva(lista::IeNumero, PeriodoJulho));

        // Without the caller's transaction the first four copies stand; nothing after the fifth ran.
        const QList<lista::TabelaDeclaracao> &t = lista::tabelas();
        // Tables are listed in copy order with PELK_ECF at index 4, so indices 0 to 3 hold copied
        // rows and index 4 onward stays empty; e.g. with six tables, i = 0..3 expect rows and i =
        // 4, 5 expect none.
        for (int i = 0; i < t.size(); ++i)
            QCOMPARE(lista::linhas(t[i], PeriodoCopia, Retificadora).isEmpty(), i >= 4);
        QVERIFY(msgs().textos().contains(
            QStringLiteral("Operação não completada, verifique os dados informados e tente novamente")));
    }

    void chaveInvalidaEErroDeClasse_data()
    {
        // One row gives IE 0 with a valid period; the other gives a valid IE with a
        // default-constructed Periodo.
        QTest::addColumn<qint64>("ie");
        QTest::addColumn<bool>("comPeriodo");
        QTest::newRow("sem IE") << qint64(0) << true;
        QTest::newRow("sem período") << lista::IeNumero << false;
    }
    void chaveInvalidaEErroDeClasse()
    {
        QFETCH(qint64, ie);
        QFETCH(bool, comPeriodo);
        // An invalid key is reported by throwing Erro, never by a false return, so reaching QFAIL
        // means nothing was thrown.
        try {
            Gerar_Substitutiva(ie, comPeriodo ? PeriodoJulho : Periodo());
            QFAIL("no error raised");
        } catch (const Erro &e) {
            QCOMPARE(e.numero(), ErroComponente);
            QCOMPARE(e.origem(), QStringLiteral("PELK.PELK_Arquivo.Gerar_Substitutiva"));
            QCOMPARE(e.descricao(), QStringLiteral("PELK_Arquivo component failure"));
        }
    }

    // ---- the creation around it: header and copy in one transaction ----------------------

    void criarRetificadoraGravaCabecalhoECopia()
    {
        lista::documentos(PeriodoCopia, TipoOriginal);
        // criarRetificadora writes the header and copies beneath it, unlike the tests above that
        // write the header themselves.
        QVERIFY(criarRetificadora(lista::IeNumero, PeriodoJulho));
        // ESTADO and REGIME joined by '/': estado 0 and regime 1, the Normal regime set in init.
        QCOMPARE(teste::valor(QStringLiteral("SELECT ESTADO || '/' || REGIME FROM PELK_DECLARACAO WHERE "
                                             "TIPO_DECLARACAO = '2'")),
                 QStringLiteral("0/1"));
        QCOMPARE(lista::linhas(lista::tabelas()[0], PeriodoCopia, Retificadora).size(), 2);
        // The transaction criarRetificadora opened must be closed again whether it commits or, in
        // the tests below, rolls back.
        QVERIFY(!ModPelk::cnnBanco.emTransacao());
        QCOMPARE(msgs().textos(), QStringList());
    }

    void falhaNaCopiaNaoDeixaNada_data()
    {
        QTest::addColumn<QString>("tabela");
        QTest::addColumn<QString>("colunaTipo");
        // The failing table is the fifth or the last one copied; the two tables spell the type
        // column differently, so each row names it.
        QTest::newRow("quinta tabela") << "PELK_ECF" << "TIPO";
        QTest::newRow("última tabela") << "PELK_ECF_Detalhe" << "Tipo";
    }
    void falhaNaCopiaNaoDeixaNada()
    {
        QFETCH(QString, tabela);
        QFETCH(QString, colunaTipo);
        lista::documentos(PeriodoCopia, TipoOriginal);
        // Row count of the ORIGINAL before the attempt, to show the rollback did not touch it.
        const int antes = lista::contarTudo(PeriodoCopia, TipoOriginal);
        recusarEm(tabela, colunaTipo);

        QVERIFY(!criarRetificadora(lista::IeNumero, PeriodoJulho));

        // Zero here includes the header: the whole creation, header and copy, is undone together.
        QCOMPARE(lista::contarTudo(PeriodoCopia, Retificadora), 0);
        QCOMPARE(lista::contarTudo(PeriodoCopia, TipoOriginal), antes);
        QCOMPARE(msgs().textos().last(), QStringLiteral("Erro na Gravação da Declaração"));
        QCOMPARE(msgs().mostradas().last().icone, Icone::Exclamacao);
        QCOMPARE(msgs().mostradas().last().titulo, QStringLiteral("Aviso do Sistema"));
        QVERIFY(!ModPelk::cnnBanco.emTransacao());
    }

    void cabecalhoRecusadoNaoCopia()
    {
        lista::documentos(PeriodoCopia, TipoOriginal);
        // Refusing the header's own insert stops creation before any copy starts.
        recusarEm(QStringLiteral("PELK_DECLARACAO"), QStringLiteral("TIPO_DECLARACAO"));
        QVERIFY(!criarRetificadora(lista::IeNumero, PeriodoJulho));
        QCOMPARE(lista::contarTudo(PeriodoCopia, Retificadora), 0);
        // Reported by the database layer only.
        QVERIFY(!msgs().textos().contains(QStringLiteral("Erro na Gravação da Declaração")));
        QVERIFY(!ModPelk::cnnBanco.emTransacao());
    }
};

PELK_TESTE_SEM_JANELAS(TstCopiaRetificadora)
#include "tst_copiaretificadora.moc"
