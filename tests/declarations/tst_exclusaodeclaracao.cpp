// Deleting a declaration: everything it owns goes in one transaction, or nothing does.
#include "ProgramaTestes.h"
#include "ApoioLista.h"
#include "ExclusaoDeclaracao.h"

#include "ModPelk.h"
#include "PelkTeste.h"
#include "Transacao.h"

#include <QtTest>

using namespace pelk;
using namespace pelk::declaracoes;
namespace lista = pelk::teste::lista;

Q_DECLARE_METATYPE(pelk::declaracoes::ResultadoExclusao)

namespace {
// Period of the declaration under deletion, as YYYYMM text; the period 201506 in init is a
// neighbour that must survive.
const QString Julho = QStringLiteral("201507");
// The exact confirmation text expected from the prompt. The \r breaks are part of it, so any
// change in the prompt's wording must be copied here.
const QString Pergunta = QStringLiteral("Deseja realmente excluir a declaração ? \rEsta operação não poderá ser "
                                        "cancelada após \rser iniciada.");
}  // namespace

// Every slot runs on a new database built by init, so one test's deletions, triggers or answers
// never reach another.
class TstExclusaoDeclaracao : public QObject {
    Q_OBJECT
    std::unique_ptr<teste::Ambiente> amb;
    // Shortcut to the environment's message recorder. It is valid only between init and cleanup,
    // while amb is set.
    GravadorMensagens &msgs() { return amb->mensagens(); }

private slots:
    void init()
    {
        // A new environment for each test; cleanup releases it.
        amb = std::make_unique<teste::Ambiente>();
        QVERIFY(amb->abrirBancoNovo());
        // Two taxpayers, the default one and 190000001, so a declaration with the same period and
        // type under another IE can be checked as left alone.
        lista::contribuinte();
        lista::contribuinte(QStringLiteral("190000001"));
        // The declaration, and its neighbours: another type, another period, another taxpayer.
        lista::cabecalho(Julho, QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"));
        // Each header gets its annex rows, so a deletion that missed a table would leave rows
        // behind.
        lista::documentos(Julho, QStringLiteral("1"));
        lista::cabecalho(Julho, QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("1"));
        lista::documentos(Julho, QStringLiteral("2"));
        lista::cabecalho(QStringLiteral("201506"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"));
        lista::documentos(QStringLiteral("201506"), QStringLiteral("1"));
        lista::cabecalho(Julho, QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("190000001"));
        lista::documentos(Julho, QStringLiteral("1"), QStringLiteral("190000001"));
        // Drops the messages recorded during setup, so the comparisons see only those the deletion
        // produced.
        msgs().limpar();
    }
    // Releasing the environment also drops any trigger or renamed table a test created.
    void cleanup() { amb.reset(); }

    void excluiTudoQueEla()
    {
        // Row total of the three neighbours before the deletion. The total must be unchanged
        // afterwards, which shows the deletion matches IE, period and type together.
        const int vizinhos = lista::contarTudo(Julho, QStringLiteral("2"))
                             + lista::contarTudo(QStringLiteral("201506"), QStringLiteral("1"))
                             + lista::contarTudo(Julho, QStringLiteral("1"), QStringLiteral("190000001"));
        QCOMPARE(Deletar_Declaracao(lista::chave(Julho, QStringLiteral("1")), true), ResultadoExclusao::Excluida);
        QCOMPARE(msgs().textos(), QStringList{Pergunta});
        // The prompt must offer OK/Cancel with the question icon and the title ATENÇÃO.
        QCOMPARE(msgs().mostradas().first().botoes, Botoes::OkCancelar);
        QCOMPARE(msgs().mostradas().first().icone, Icone::Pergunta);
        QCOMPARE(msgs().mostradas().first().titulo, QStringLiteral("ATENÇÃO"));
        // No table listed as holding declaration data may keep a row for the key. The table's name
        // is printed on failure.
        for (const lista::TabelaDeclaracao &t : lista::tabelas())
            QVERIFY2(lista::linhas(t, Julho, QStringLiteral("1")).isEmpty(), qPrintable(t.nome));
        QCOMPARE(lista::contarCabecalhos(Julho, QStringLiteral("1")), 0);
        QCOMPARE(lista::contarTudo(Julho, QStringLiteral("2"))
                     + lista::contarTudo(QStringLiteral("201506"), QStringLiteral("1"))
                     + lista::contarTudo(Julho, QStringLiteral("1"), QStringLiteral("190000001")),
                 vizinhos);
        // After success the deletion has closed its own transaction, so the connection is no
        // longer in one.
        QVERIFY(!ModPelk::cnnBanco.emTransacao());
    }

    void semPerguntaNaoPergunta()
    {
        // With the second argument false, nothing is shown and the deletion goes ahead.
        QCOMPARE(Deletar_Declaracao(lista::chave(Julho, QStringLiteral("1")), false), ResultadoExclusao::Excluida);
        QCOMPARE(msgs().textos(), QStringList());
    }

    void cancelarNaoTocaEmNada()
    {
        const int antes = lista::contarTudo(Julho, QStringLiteral("1"));
        // The recorder answers the prompt with Cancel. The call must then return Cancelada and
        // leave every row in place.
        msgs().responder(Resposta::Cancelar);
        QCOMPARE(Deletar_Declaracao(lista::chave(Julho, QStringLiteral("1")), true), ResultadoExclusao::Cancelada);
        QCOMPARE(msgs().textos(), QStringList{Pergunta});
        QCOMPARE(lista::contarTudo(Julho, QStringLiteral("1")), antes);
    }

    // Each row builds a key that matches no seeded declaration: type 3, period 201401, IE 0, or no
    // period.
    void inexistente_data()
    {
        QTest::addColumn<qint64>("ie");
        QTest::addColumn<int>("periodo");   // YYYYMM; 0: none
        QTest::addColumn<int>("tipo");
        QTest::newRow("outro tipo") << lista::IeNumero << 201507 << 3;
        QTest::newRow("outro período") << lista::IeNumero << 201401 << 1;
        QTest::newRow("sem IE") << qint64(0) << 201507 << 1;
        QTest::newRow("sem período") << lista::IeNumero << 0 << 1;
    }
    void inexistente()
    {
        QFETCH(qint64, ie);
        QFETCH(int, periodo);
        QFETCH(int, tipo);
        ChaveDeclaracao chave;
        chave.ie = ie;
        // Period 0 gives no value from deNumero, so an empty Periodo goes into the key.
        chave.periodo = Periodo::deNumero(periodo).value_or(Periodo());
        chave.tipo = *tipoDeclaracaoDe(tipo);
        const int total = teste::contar(QStringLiteral("SELECT count(*) FROM PELK_DECLARACAO"));
        // A declaration that is not found is reported as Inexistente before any prompt, so no
        // message appears even with asking on.
        QCOMPARE(Deletar_Declaracao(chave, true), ResultadoExclusao::Inexistente);
        QCOMPARE(msgs().textos(), QStringList());
        QCOMPARE(teste::contar(QStringLiteral("SELECT count(*) FROM PELK_DECLARACAO")), total);
    }

    void soAnexosSemCabecalhoSaoExcluidos()
    {
        // Annexes may be entered for a declaration whose header was never written.
        teste::executar(QStringLiteral("INSERT INTO PELK_ZLogs VALUES (%1, 201507, 3, 1, 1, 1, 'x')").arg(lista::Ie));
        // Deleting with no header present is still reported as Excluida, and the annex row is
        // removed.
        QCOMPARE(Deletar_Declaracao(lista::chave(Julho, QStringLiteral("3")), false), ResultadoExclusao::Excluida);
        QCOMPARE(teste::contar(QStringLiteral("SELECT count(*) FROM PELK_ZLogs WHERE Tipo = 3")), 0);
    }

    // Each row places a refusing trigger on one table: the header, a cascade table, the first
    // annex or the last table. Failure is thus forced at different points of the sequence.
    void falhaDesfazTudo_data()
    {
        QTest::addColumn<QString>("tabela");
        QTest::newRow("cabeçalho") << "PELK_DECLARACAO";
        QTest::newRow("tabela em cascata") << "PELK_ECF";
        QTest::newRow("primeiro anexo") << "PELK_ECF_Detalhe";
        QTest::newRow("última tabela") << "PELK_ZLogs";
    }
    void falhaDesfazTudo()
    {
        QFETCH(QString, tabela);
        // This SQLite trigger aborts every DELETE on the chosen table with the text 'recusado', so
        // that step fails.
        teste::executar(QStringLiteral("CREATE TRIGGER recusa BEFORE DELETE ON %1 "
                                       "BEGIN SELECT RAISE(ABORT, 'recusado'); END").arg(tabela));
        const int antes = lista::contarTudo(Julho, QStringLiteral("1"));
        QCOMPARE(Deletar_Declaracao(lista::chave(Julho, QStringLiteral("1")), true), ResultadoExclusao::Falhou);
        // The full row count for the key survives, so deletes made before the failing table were
        // undone.
        QCOMPARE(lista::contarTudo(Julho, QStringLiteral("1")), antes);
        // The user gets the generic failure text, and the transaction is closed afterwards.
        QVERIFY(msgs().textos().contains(
            QStringLiteral("Operação não completada, verifique os dados informados e tente novamente")));
        QVERIFY(!ModPelk::cnnBanco.emTransacao());
    }

    // Inside a transaction of its caller the deletion joins it: the caller's roll-back undoes it whole.
    void transacaoDoChamadorDecide()
    {
        {
            // The caller's transaction is open before the call. The deletion must not commit or
            // close it.
            TransacaoLocal chamador;
            QVERIFY(chamador.valida());
            QCOMPARE(Deletar_Declaracao(lista::chave(Julho, QStringLiteral("1")), false), ResultadoExclusao::Excluida);
            // Still inside the caller's transaction after the deletion returns.
            QVERIFY(ModPelk::cnnBanco.emTransacao());
            QCOMPARE(lista::contarCabecalhos(Julho, QStringLiteral("1")), 0);
            // Rolling back the caller's transaction brings the header back, so the count after the
            // scope is 1.
            chamador.desfazer();
        }
        QCOMPARE(lista::contarCabecalhos(Julho, QStringLiteral("1")), 1);
    }
};

// Builds the test program's entry point for this class. The .moc include that follows is needed
// because the Q_OBJECT class is declared inside this .cpp.
PELK_TESTE_SEM_JANELAS(TstExclusaoDeclaracao)
#include "tst_exclusaodeclaracao.moc"
