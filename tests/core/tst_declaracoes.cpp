// Declaration header rows: existence and state, creation, state and regime changes.
#include "ProgramaTestes.h"
#include "ChaveDeclaracao.h"
#include "ModPelk.h"
#include "Contexto.h"
#include "PelkTeste.h"

#include <QtTest>

using namespace pelk;

namespace {

// The declaration of taxpayer 190000001 under type 1, 2 or 3.
ChaveDeclaracao chave(int tipo = 1, int periodo = 201507)
{
    // The default period 201507 matches the literal '201507' that coluna's query and this class's
    // raw INSERTs use; a test that passes another period, such as 209912, names a row those
    // helpers never look at.
    return *ChaveDeclaracao::de(190000001, periodo, tipo);
}

}  // namespace

// Each slot runs on a fresh database opened by init, so rows written by one slot are never seen by
// the next. The context regime, the Dec0003_bolMudouRegime flag and the message recorder are reset
// there too.
class TstDeclaracoes : public QObject {
    Q_OBJECT
    std::unique_ptr<teste::Ambiente> amb;
    // Tests compare its texts to an empty list to show a call displayed nothing, and count
    // mostradas() to show how many messages a refusal displayed.
    GravadorMensagens &msgs() { return amb->mensagens(); }

    // col is spliced into the SELECT as an expression, so callers can pass concatenations such as
    // ESTADO || '/' || REGIME to check several columns in one read. IFNULL turns a NULL result
    // into the text null. A concatenation holding an unset column needs its own inner IFNULL,
    // because NULL joined with || makes the whole result NULL.
    static QString coluna(const QString &col, const QString &tipo = QStringLiteral("1"))
    {
        return teste::valor(QStringLiteral("SELECT IFNULL(%1, 'null') FROM PELK_DECLARACAO WHERE IE = 190000001 "
                                           "AND PERIODO = '201507' AND TIPO_DECLARACAO = '%2'").arg(col, tipo));
    }

private slots:
    void init()
    {
        // The order matters. The environment and its new database come first, then the regime
        // Normal that GravarDeclaracao(key, estado) stores as '1', and then the flag, which would
        // otherwise carry a previous slot's mark.
        amb = std::make_unique<teste::Ambiente>();
        QVERIFY(amb->abrirBancoNovo());
        pelk::Contexto::atual().definirRegime(pelk::Regime::Normal);
        ModPelk::Dec0003_bolMudouRegime = false;
        Contexto::atual().limpar();
        msgs().limpar();
    }
    void cleanup() { amb.reset(); }

    void gravarCriaUmaVezENaoMudaDepois()
    {
        QString estado;
        // The first write creates the row with the context's regime, Normal stored as '1', and
        // leaves VersaoApuracao NULL. estado goes in empty and comes back as "1", the state the
        // new row is stored with.
        QVERIFY(ModPelk::GravarDeclaracao(chave(1), estado));
        QCOMPARE(estado, QStringLiteral("1"));
        QCOMPARE(coluna(QStringLiteral("ESTADO")), QStringLiteral("1"));
        QCOMPARE(coluna(QStringLiteral("REGIME")), QStringLiteral("1"));
        QCOMPARE(coluna(QStringLiteral("VersaoApuracao")), QStringLiteral("null"));
        // A second write of the same key, now under SimplesNacional and with estado "2", still
        // returns true. It leaves ESTADO and REGIME as the first write stored them and shows no
        // message.
        pelk::Contexto::atual().definirRegime(pelk::Regime::SimplesNacional);
        QString outro = QStringLiteral("2");
        QVERIFY(ModPelk::GravarDeclaracao(chave(1), outro));
        QCOMPARE(coluna(QStringLiteral("ESTADO")), QStringLiteral("1"));
        QCOMPARE(coluna(QStringLiteral("REGIME")), QStringLiteral("1"));
        QCOMPARE(msgs().textos(), QStringList());
    }

    void gravarSemRegimeRecusa()
    {
        pelk::Contexto::atual().definirRegime(std::nullopt);
        QString estado = QStringLiteral("0");
        // With no regime in the context there is nothing to store in REGIME, so the write is
        // refused before any row exists and exactly one message is shown.
        QVERIFY(!ModPelk::GravarDeclaracao(chave(1), estado));
        QCOMPARE(teste::contar(QStringLiteral("SELECT count(*) FROM PELK_DECLARACAO")), 0);
        QCOMPARE(msgs().mostradas().size(), 1);
    }

    // An import writes its header under its own regime: the context's is neither used nor changed,
    // and having none there does not refuse.
    void gravarComRegimeDadoNaoUsaOContexto()
    {
        const ChaveDeclaracao k = chave();
        // The loop runs once with a regime in the context and once with none. The DELETE before
        // each pass makes GravarDeclaracao create the row again rather than find the one from the
        // previous pass.
        for (const auto contexto : {std::optional<Regime>(Regime::SimplesNacional), std::optional<Regime>()}) {
            teste::executar(QStringLiteral("DELETE FROM PELK_DECLARACAO"));
            Contexto::atual().definirRegime(contexto);
            QString estado = QStringLiteral("0");
            // This overload stores the regime it is given, Construtora as '4', and keeps the
            // estado "0" as passed.
            QVERIFY(ModPelk::GravarDeclaracao(k, Regime::Construtora, estado));
            QCOMPARE(coluna(QStringLiteral("REGIME")), QStringLiteral("4"));
            QCOMPARE(coluna(QStringLiteral("ESTADO")), QStringLiteral("0"));
            QCOMPARE(Contexto::atual().regime(), contexto);
        }
        QCOMPARE(msgs().textos(), QStringList());
    }

    void gravarComConsultaQuebradaFalha()
    {
        // Renaming the table makes every statement on PELK_DECLARACAO fail, so this exercises the
        // database-error path rather than a key refusal.
        teste::executar(QStringLiteral("ALTER TABLE PELK_DECLARACAO RENAME TO Outra"));
        QString estado;
        QVERIFY(!ModPelk::GravarDeclaracao(chave(1), estado));
        QVERIFY(!msgs().mostradas().isEmpty());
    }

    // An IE of 0 or a default key is refused by the write, the search and the state change alike.
    // The count below shows no statement added a row.
    void chaveInvalidaNaoEntraNoComando()
    {
        ChaveDeclaracao semIe = chave();
        semIe.ie = 0;
        QString estado;
        QVERIFY(!ModPelk::GravarDeclaracao(semIe, estado));
        QVERIFY(!ModPelk::GravarDeclaracao(ChaveDeclaracao{}, Regime::Normal, estado));
        QVERIFY(!ModPelk::BuscarDeclaracao(semIe, 2));
        QVERIFY(!ModPelk::MudaEstadoDeclaracao(ChaveDeclaracao{}, QStringLiteral("3")));
        QCOMPARE(teste::contar(QStringLiteral("SELECT count(*) FROM PELK_DECLARACAO")), 0);
    }

    // A key without its period is refused before any statement, even when a declaration of
    // that taxpayer and type exists.
    void chaveSemPeriodoNaoEntraNoComando()
    {
        // A valid row is written first, so a statement that ignored the period could have matched
        // it by IE and type.
        QString estado = QStringLiteral("1");
        QVERIFY(ModPelk::GravarDeclaracao(chave(), estado));
        // Clearing here leaves only the refusals below in the recorder, so the count is exactly
        // one message per refused call.
        msgs().limpar();
        ChaveDeclaracao semPeriodo = chave();
        semPeriodo.periodo = Periodo();
        QVERIFY(!ModPelk::BuscarDeclaracao(semPeriodo, 2));
        QVERIFY(!ModPelk::MudaEstadoDeclaracao(semPeriodo, QStringLiteral("3")));
        QVERIFY(!ModPelk::MudaRegimeDeclaracao(semPeriodo, pelk::Regime::SimplesNacional));
        QCOMPARE(coluna(QStringLiteral("ESTADO || '/' || REGIME")), QStringLiteral("1/1"));
        QCOMPARE(msgs().mostradas().size(), 3);
        QVERIFY(msgs().textos().first().startsWith(QStringLiteral("Chave de declaração inválida")));
    }

    // The key's values are bound: the declaration it names is written and read, its neighbours
    // of another type or taxpayer are not.
    void chaveTipadaGravaBuscaEMuda()
    {
        const ChaveDeclaracao k = chave();
        ChaveDeclaracao retificadora = k;
        retificadora.tipo = TipoDeclaracao::Retificadora;
        ChaveDeclaracao outroContribuinte = k;
        outroContribuinte.ie = 190000002;
        QString estado = QStringLiteral("0");
        QVERIFY(ModPelk::GravarDeclaracao(k, estado));
        QVERIFY(ModPelk::GravarDeclaracao(retificadora, estado));
        // typeof shows the key's IE was stored as an integer and its period as text, which join
        // into integertext.
        QCOMPARE(coluna(QStringLiteral("ESTADO || '/' || REGIME || '/' || typeof(IE) || typeof(PERIODO)")),
                 QStringLiteral("0/1/integertext"));

        // The search below runs under SimplesNacional while the row holds '1', so it sets the flag
        // and rewrites REGIME. The codes these tests expect are Normal 1, Construtora 4 and
        // SimplesNacional 5.
        pelk::Contexto::atual().definirRegime(pelk::Regime::SimplesNacional);
        QVERIFY(ModPelk::BuscarDeclaracao(k, 0));
        QCOMPARE(ModPelk::strEstado, QStringLiteral("0"));
        QVERIFY(ModPelk::Dec0003_bolMudouRegime);
        // Changing the state also stamps VersaoApuracao with 216.
        QVERIFY(ModPelk::MudaEstadoDeclaracao(k, QStringLiteral("1")));
        // No row exists for taxpayer 190000002, so the search fails and clears strEstado instead
        // of keeping "0".
        QVERIFY(!ModPelk::BuscarDeclaracao(outroContribuinte, 2));
        QCOMPARE(ModPelk::strEstado, QString());

        QCOMPARE(coluna(QStringLiteral("ESTADO || '/' || REGIME || '/' || VersaoApuracao")), QStringLiteral("1/5/216"));
        // Type "2" is the Retificadora row, which none of the calls above touched: it still has
        // state 0, regime 1 and no version.
        QCOMPARE(coluna(QStringLiteral("ESTADO || '/' || REGIME || '/' || IFNULL(VersaoApuracao, '-')"),
                        QStringLiteral("2")),
                 QStringLiteral("0/1/-"));
        QCOMPARE(msgs().textos(), QStringList());
    }

    void buscarDizOEstadoEEsqueceOAnterior()
    {
        QString estado = QStringLiteral("2");
        QVERIFY(ModPelk::GravarDeclaracao(chave(3), estado));
        // A found row leaves its ESTADO in ModPelk::strEstado, and a failed search empties it, so
        // the previous row's state cannot be mistaken for this key's.
        QVERIFY(ModPelk::BuscarDeclaracao(chave(3), 0));
        QCOMPARE(ModPelk::strEstado, QStringLiteral("2"));
        QVERIFY(!ModPelk::BuscarDeclaracao(chave(1), 0));
        QCOMPARE(ModPelk::strEstado, QString());
    }

    void regimeMudadoMarcaOFormularioEGravaNaLinhaLida()
    {
        QString estado;
        QVERIFY(ModPelk::GravarDeclaracao(chave(1), estado));
        // The header strip names another declaration: the search must change only the row it read.
        teste::definirContribuinte(QStringLiteral("190000002"), QStringLiteral("Outro"));
        teste::definirDeclaracao(QStringLiteral("08/2015"), QStringLiteral("1"));
        pelk::Contexto::atual().definirRegime(pelk::Regime::SimplesNacional);
        // Called with 2, the search leaves the flag clear and REGIME at '1'. Called with 0, it
        // sets the flag and writes '5' into the row for chave(1), the row it read, not the one the
        // strip names.
        QVERIFY(ModPelk::BuscarDeclaracao(chave(1), 2));
        QVERIFY(!ModPelk::Dec0003_bolMudouRegime);
        QCOMPARE(coluna(QStringLiteral("REGIME")), QStringLiteral("1"));
        QVERIFY(ModPelk::BuscarDeclaracao(chave(1), 0));
        QVERIFY(ModPelk::Dec0003_bolMudouRegime);
        QCOMPARE(coluna(QStringLiteral("REGIME")), QStringLiteral("5"));
    }

    // A read-only declaration is never written: opened under another regime it keeps its stored one.
    void somenteLeituraGuardaORegime()
    {
        // The row is inserted directly with ESTADO '3', the state this test treats as read-only,
        // and regime '1'.
        teste::executar(QStringLiteral("INSERT INTO PELK_DECLARACAO (IE, PERIODO, TIPO_DECLARACAO, ESTADO, REGIME) "
                                       "VALUES (190000001, '201507', '1', '3', '1')"));
        pelk::Contexto::atual().definirRegime(pelk::Regime::SimplesNacional);
        QVERIFY(ModPelk::BuscarDeclaracao(chave(1), 0));
        QCOMPARE(ModPelk::strEstado, QStringLiteral("3"));
        // Though the context regime differs, the flag stays clear and nothing is written back.
        QVERIFY(!ModPelk::Dec0003_bolMudouRegime);
        QCOMPARE(coluna(QStringLiteral("REGIME")), QStringLiteral("1"));
        QCOMPARE(msgs().textos(), QStringList());
    }

    // No regime in the context (none chosen): the search marks the change, but there is no regime
    // to record, and the stored one is never blanked.
    void semRegimeNoContextoGuardaORegime()
    {
        QString estado;
        QVERIFY(ModPelk::GravarDeclaracao(chave(1), estado));
        pelk::Contexto::atual().definirRegime(std::nullopt);
        QVERIFY(ModPelk::BuscarDeclaracao(chave(1), 0));
        // The flag is set, yet REGIME keeps its '1' because there is no context regime to write.
        QVERIFY(ModPelk::Dec0003_bolMudouRegime);
        QCOMPARE(coluna(QStringLiteral("REGIME")), QStringLiteral("1"));
        QCOMPARE(msgs().textos(), QStringList());
    }

    void regimeNuloDifereDeQualquerRegime()
    {
        // REGIME is left out, so the stored value is NULL. The context's Normal counts as a change
        // against it and is written as '1'.
        teste::executar(QStringLiteral("INSERT INTO PELK_DECLARACAO (IE, PERIODO, TIPO_DECLARACAO, ESTADO) "
                                       "VALUES (190000001, '201507', '1', '0')"));
        QVERIFY(ModPelk::BuscarDeclaracao(chave(1), 0));
        QVERIFY(ModPelk::Dec0003_bolMudouRegime);
        QCOMPARE(coluna(QStringLiteral("REGIME")), QStringLiteral("1"));
    }

    void mudaEstadoGravaAVersao()
    {
        QString estado = QStringLiteral("0");
        QVERIFY(ModPelk::GravarDeclaracao(chave(1), estado));
        // Changing the state to "1" also writes VersaoApuracao as 216.
        QVERIFY(ModPelk::MudaEstadoDeclaracao(chave(1), QStringLiteral("1")));
        QCOMPARE(coluna(QStringLiteral("ESTADO")), QStringLiteral("1"));
        QCOMPARE(coluna(QStringLiteral("VersaoApuracao")), QStringLiteral("216"));
        // No such row: nothing changes, and it is still no failure.
        QVERIFY(ModPelk::MudaEstadoDeclaracao(chave(1, 209912), QStringLiteral("1")));
        QCOMPARE(msgs().textos(), QStringList());
    }
};

PELK_TESTE(TstDeclaracoes)
#include "tst_declaracoes.moc"
