// What every subsystem stands on: the declaration key and the context's texts derived from it, the
// one transaction guard, the statement that answers its changed rows without a box, and the seams
// that refuse a second registration and report an entry nobody registered.
#include "ProgramaTestes.h"
#include "ChaveDeclaracao.h"
#include "Contexto.h"
#include "Erro.h"
#include "ModPelk.h"
#include "PelkTeste.h"
#include "Servicos.h"
#include "Transacao.h"

#include <QtTest>

using namespace pelk;

Q_DECLARE_METATYPE(std::optional<pelk::Periodo>)

class TstFundacao : public QObject {
    Q_OBJECT
    std::unique_ptr<teste::Ambiente> amb;
    // The environment's recorder of message boxes. Tests read it to prove nothing was shown to the
    // user.
    GravadorMensagens &msgs() { return amb->mensagens(); }

    // Counts the rows of T, the table that init creates afresh for every test function.
    int linhas() { return teste::contar(QStringLiteral("SELECT count(*) FROM T")); }

private slots:
    // Each test function gets a new environment and database. T's integer primary key A makes a
    // second insert of the same A fail, which the transaction rows rely on. The service registry
    // and the current context are process-wide, so they are cleared here and in cleanup. This
    // keeps one test's registrations and taxpayer from reaching the next.
    void init()
    {
        amb = std::make_unique<teste::Ambiente>();
        QVERIFY(amb->abrirBancoNovo());
        teste::executar(QStringLiteral("CREATE TABLE T (A INTEGER PRIMARY KEY, B TEXT)"));
        servicos::limpar();
        Contexto::atual().limpar();
        msgs().limpar();
    }
    void cleanup()
    {
        // The process-wide state is cleared before the environment and its database go away.
        servicos::limpar();
        Contexto::atual().limpar();
        amb.reset();
    }

    // ---- the key -----------------------------------------------------------------------------

    void periodos_data()
    {
        // Each row holds the same period in its shown form (MM/yyyy) and its key form (yyyyMM),
        // and both forms must be accepted or refused together. Surrounding blanks are trimmed.
        // Refused are a month of 13 or 00, a one-digit month, a two-digit year, extra text after
        // the period and an empty text.
        QTest::addColumn<QString>("exibido");
        QTest::addColumn<QString>("chave");
        QTest::addColumn<bool>("valido");
        QTest::newRow("julho") << "07/2015" << "201507" << true;
        QTest::newRow("dezembro") << "12/2012" << "201212" << true;
        QTest::newRow("brancos em volta") << " 01/2009 " << "200901" << true;
        QTest::newRow("mes 13") << "13/2014" << "201413" << false;
        QTest::newRow("mes 0") << "00/2014" << "201400" << false;
        QTest::newRow("mes de um digito") << "4/2014" << "20144" << false;
        QTest::newRow("ano curto") << "04/14" << "1404" << false;
        QTest::newRow("comando") << "04/2014' OR '1'='1" << "201404' OR '1'='1" << false;
        QTest::newRow("vazio") << "" << "" << false;
    }
    void periodos()
    {
        QFETCH(QString, exibido);
        QFETCH(QString, chave);
        QFETCH(bool, valido);
        const auto a = Periodo::deExibido(exibido);
        const auto b = Periodo::deChave(chave);
        QCOMPARE(bool(a), valido);
        QCOMPARE(bool(b), valido);
        if (valido) {
            // Both sides are compared with trimmed texts, since the "brancos em volta" row carries
            // blanks that the period drops.
            QCOMPARE(a->chave(), chave.trimmed());
            QCOMPARE(b->exibido(), exibido.trimmed());
            QCOMPARE(*a, *b);
            // The period's number is its key read as an integer: "201507" gives 201507.
            QCOMPARE(a->numero(), chave.toInt());
        }
    }

    void chaveDeTextos_data()
    {
        // A key is made only from an inscription of bare digits other than "0", a period in key
        // form and a type code on its own. Refused are the combo's "1 - ORIGINAL", a masked
        // inscription, a period in shown form and type 4.
        QTest::addColumn<QString>("ie");
        QTest::addColumn<QString>("periodo");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<bool>("valida");
        QTest::newRow("original") << "190000001" << "201507" << "1" << true;
        QTest::newRow("sem movimentos") << "190000001" << "201507" << "3" << true;
        QTest::newRow("tipo 4") << "190000001" << "201507" << "4" << false;
        QTest::newRow("tipo como texto do combo") << "190000001" << "201507" << "1 - ORIGINAL" << false;
        QTest::newRow("ie mascarada") << "19.000.000-1" << "201507" << "1" << false;
        QTest::newRow("ie com comando") << "190000001 OR 1=1" << "201507" << "1" << false;
        QTest::newRow("ie zero") << "0" << "201507" << "1" << false;
        QTest::newRow("periodo exibido") << "190000001" << "07/2015" << "1" << false;
    }
    void chaveDeTextos()
    {
        QFETCH(QString, ie);
        QFETCH(QString, periodo);
        QFETCH(QString, tipo);
        QFETCH(bool, valida);
        const auto k = ChaveDeclaracao::de(ie, periodo, tipo);
        QCOMPARE(bool(k), valida);
        if (valida) {
            QCOMPARE(k->ieTexto(), ie);
            // The statement parameters carry the inscription as a number and the period and type
            // as text. Those for the attachment carry all three as numbers, e.g. 190000001, 201507
            // and 1.
            QCOMPARE(k->parametros(), (QVariantList{ie.toLongLong(), periodo, tipo}));
            QCOMPARE(k->parametrosAnexo(), (QVariantList{ie.toLongLong(), periodo.toInt(), tipo.toInt()}));
        }
    }

    // The numbers a record row holds: what the prints look items up by.
    void chaveDeNumeros_data()
    {
        // Building from numbers refuses a zero inscription, month 13, period 0 and type 0, just as
        // building from text does.
        QTest::addColumn<qint64>("ie");
        QTest::addColumn<int>("periodo");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<bool>("valida");
        QTest::newRow("retificadora") << qint64(190000001) << 201507 << 2 << true;
        QTest::newRow("ie zero") << qint64(0) << 201507 << 1 << false;
        QTest::newRow("mês 13") << qint64(190000001) << 201513 << 1 << false;
        QTest::newRow("período zero") << qint64(190000001) << 0 << 1 << false;
        QTest::newRow("tipo 0") << qint64(190000001) << 201507 << 0 << false;
    }
    void chaveDeNumeros()
    {
        QFETCH(qint64, ie);
        QFETCH(int, periodo);
        QFETCH(int, tipo);
        QFETCH(bool, valida);
        const auto k = ChaveDeclaracao::de(ie, periodo, tipo);
        QCOMPARE(bool(k), valida);
        // A key built from numbers equals the one built from their texts, so either path finds the
        // same record.
        if (valida)
            QCOMPARE(k, ChaveDeclaracao::de(QString::number(ie), QString::number(periodo), QString::number(tipo)));
    }

    void textosDoTipoEDoRegime()
    {
        // Each type code from 1 to 3 goes to its text and back unchanged. The same holds for
        // regimes 1 to 7, whose code is the digit itself. Texts outside that, such as "8 - OUTRO",
        // "12" or an empty one, give no regime.
        for (int i = 1; i <= 3; ++i) {
            const auto t = tipoDeclaracaoDe(i);
            QVERIFY(t);
            QCOMPARE(tipoDeclaracaoDe(textoTipo(*t)), t);
        }
        QCOMPARE(textoTipo(TipoDeclaracao::SemMovimentos), QStringLiteral("3 - SEM MOVIMENTOS"));
        for (int i = 1; i <= 7; ++i) {
            const auto r = regimeDe(i);
            QVERIFY(r);
            QCOMPARE(regimeDe(textoRegime(*r)), r);
            QCOMPARE(codigo(*r), QString::number(i));
        }
        QCOMPARE(textoRegime(Regime::AtacadistaSaidas), QStringLiteral("7 - ATACADISTA SAÍDAS"));
        QVERIFY(!regimeDe(QStringLiteral("8 - OUTRO")));
        QVERIFY(!regimeDe(QStringLiteral("12")));
        QVERIFY(!regimeDe(QString()));
    }

    // The header strip's texts are derived from the values; the key is whole only with a taxpayer
    // and a declaration, and a new taxpayer takes the old declaration away.
    void contextoDerivaOsTextos()
    {
        Contexto &c = Contexto::atual();
        QSignalSpy alterado(&c, &Contexto::alterado);
        c.definirContribuinte(191234567, QStringLiteral("ACME LTDA"));
        // The inscription 191234567 is shown masked as "19.123.456-7", followed by "-" and the
        // name.
        QCOMPARE(c.contribuinte(), QStringLiteral("19.123.456-7-ACME LTDA"));
        // With a taxpayer but no declaration yet, there is no key.
        QVERIFY(!c.chave());
        c.definirDeclaracao(*Periodo::de(2015, 7), TipoDeclaracao::Retificadora);
        QCOMPARE(c.periodo(), QStringLiteral("07/2015"));
        QCOMPARE(c.tipo(), QStringLiteral("2 - RETIFICADORA"));
        QVERIFY(c.chave());
        // The context's key holds the inscription as a number and the period and type as text:
        // 191234567, "201507", "2".
        QCOMPARE(c.chave()->parametros(), (QVariantList{qint64(191234567), QStringLiteral("201507"), QStringLiteral("2")}));
        QCOMPARE(ChaveDeclaracao::doContexto(), c.chave());
        c.definirDeclaracao(*Periodo::de(2015, 7), TipoDeclaracao::Retificadora);   // nothing changes
        // There are two signals: one for the taxpayer and one for the first declaration. Setting
        // the same declaration again emits none.
        QCOMPARE(alterado.count(), 2);
        c.limparContribuinte();
        QVERIFY(!c.chave());
        // Clearing the taxpayer clears the period and type as well, so no earlier declaration is
        // left behind.
        QVERIFY(c.periodo().isEmpty() && c.tipo().isEmpty() && c.contribuinte().isEmpty());
    }

    // ---- the transaction guard --------------------------------------------------------------

    void transacaoPropriaConfirmadaOuDesfeita_data()
    {
        // ficam is the number of rows left in T once the guard is gone; only a confirmed guard
        // keeps its insert.
        QTest::addColumn<bool>("confirmar");
        QTest::addColumn<bool>("excecao");
        QTest::addColumn<int>("ficam");
        QTest::newRow("confirmada") << true << false << 1;
        QTest::newRow("sem confirmar") << false << false << 0;
        QTest::newRow("erro no meio") << false << true << 0;
    }
    void transacaoPropriaConfirmadaOuDesfeita()
    {
        QFETCH(bool, confirmar);
        QFETCH(bool, excecao);
        QFETCH(int, ficam);
        // The guard lives inside try, so its destructor runs on leaving the block, before the
        // catch and before the checks below. An unconfirmed guard, or one left by an exception,
        // must leave no open transaction.
        try {
            TransacaoLocal t;
            QVERIFY(t.valida() && t.propria());
            QVERIFY(ModPelk::cnnBanco.emTransacao());
            ModPelk::cnnBanco.Execute(QStringLiteral("INSERT INTO T (A) VALUES (1)"));
            // A is the primary key, so the second insert of 1 fails, and the failure must arrive
            // as Erro.
            if (excecao)
                ModPelk::cnnBanco.Execute(QStringLiteral("INSERT INTO T (A) VALUES (1)"));   // duplicate key
            if (confirmar)
                QVERIFY(t.confirmar());
        } catch (const Erro &) {
            QVERIFY(excecao);
        }
        QVERIFY(!ModPelk::cnnBanco.emTransacao());
        QCOMPARE(linhas(), ficam);
    }

    // Inside the caller's transaction the guard joins it: its confirmation commits nothing and the
    // caller's roll-back undoes the guard's work.
    void transacaoDoChamador()
    {
        // The caller's own transaction is opened first, so each guard below finds one already
        // open.
        QVERIFY(ModPelk::cnnBanco.BeginTrans());
        {
            TransacaoLocal t;
            QVERIFY(t.valida() && !t.propria());
            ModPelk::cnnBanco.Execute(QStringLiteral("INSERT INTO T (A) VALUES (1)"));
            QVERIFY(t.confirmar());
        }
        // The joined guard's confirmation committed nothing: the caller's transaction is still
        // open.
        QVERIFY(ModPelk::cnnBanco.emTransacao());
        {
            TransacaoLocal t;   // leaving unconfirmed does not end the caller's
        }
        QVERIFY(ModPelk::cnnBanco.emTransacao());
        {
            // A guard that must own its transaction does not join the caller's: it is not valid,
            // confirms nothing and leaves the caller's transaction alone.
            TransacaoLocal t(TransacaoLocal::Modo::Propria);
            QVERIFY(!t.valida() && !t.propria());
            QVERIFY(!t.confirmar());
        }
        QVERIFY(ModPelk::cnnBanco.emTransacao());
        QVERIFY(ModPelk::cnnBanco.RollbackTrans());
        // Rolling back the caller's transaction removes the row the joined guard inserted, leaving
        // 0 rows.
        QCOMPARE(linhas(), 0);
    }

    // A roll-back the engine refuses (the transaction was ended behind the guard's back) is told
    // to the guard's owner, and the guard does not try again.
    void desfazerQueFalhaEDito()
    {
        TransacaoLocal t(TransacaoLocal::Modo::Propria);
        QVERIFY(t.valida() && t.propria());
        ModPelk::cnnBanco.Execute(QStringLiteral("INSERT INTO T (A) VALUES (1)"));
        // The transaction is committed directly on the connection, outside the guard, so the guard
        // has nothing left to roll back.
        QVERIFY(ModPelk::cnnBanco.CommitTrans());
        QVERIFY(!t.desfazer());
        QVERIFY(!t.desfazer());
        QVERIFY(!ModPelk::cnnBanco.emTransacao());
        // The committed insert stays: 1 row.
        QCOMPARE(linhas(), 1);
    }

    // ---- a statement without a box ----------------------------------------------------------

    void comandoSemCaixa()
    {
        // Rows A = 1, 2 and 3, each with B = 'x'.
        for (int a : {1, 2, 3})
            teste::executar(QStringLiteral("INSERT INTO T (A, B) VALUES (%1, 'x')").arg(a));
        // Parameters bind in order: B = "y" where A >= 2. That changes rows 2 and 3, so linhas is
        // 2.
        ModPelk::ResultadoComando r =
            ModPelk::ExecutarComando(QStringLiteral("UPDATE T SET B = ? WHERE A >= ?"), {QStringLiteral("y"), 2});
        QVERIFY(r.ok);
        QCOMPARE(r.linhas, 2);
        // A statement that matches no row still succeeds, with 0 changed rows.
        r = ModPelk::ExecutarComando(QStringLiteral("DELETE FROM T WHERE A = ?"), {99});
        QVERIFY(r.ok);
        QCOMPARE(r.linhas, 0);
        r = ModPelk::ExecutarComando(QStringLiteral("INSERT INTO T (A) VALUES (?)"), {1});
        // Inserting A = 1 again breaks the primary key. The result reports a failure marked as a
        // constraint, with the engine's UNIQUE text in erro.
        QVERIFY(!r.ok && r.restricao);
        QVERIFY(r.erro.contains(QStringLiteral("UNIQUE"), Qt::CaseInsensitive));
        r = ModPelk::ExecutarComando(QStringLiteral("UPDATE Nada SET B = 1"));
        // A missing table fails without the constraint flag and with a non-empty error text.
        QVERIFY(!r.ok && !r.restricao && !r.erro.isEmpty());
        // None of these failures opened a message box; the caller learns of them only from the
        // result.
        QVERIFY(msgs().mostradas().isEmpty());
    }

    // ---- seams -------------------------------------------------------------------------------

    void registroDuplicadoELevantado()
    {
        int chamadas = 0;
        servicos::registrar(servicos::nomes::Cascata, [&](QWidget *) { ++chamadas; });
        // A second registration under a name already taken throws Erro.
        QVERIFY_THROWS_EXCEPTION(Erro, servicos::registrar(servicos::nomes::Cascata, [](QWidget *) {}));
        // An empty action is refused with Erro as well, even under a name not yet taken.
        QVERIFY_THROWS_EXCEPTION(Erro, servicos::registrar(servicos::nomes::LadoALado, servicos::Acao()));
        QVERIFY(servicos::executar(servicos::nomes::Cascata));
        QCOMPARE(chamadas, 1);   // the first registration stays
        // Neither refusal opened a message box; the error reaches only the code that registers.
        QVERIFY(msgs().mostradas().isEmpty());
    }

    void entradaNaoRegistradaEInformada()
    {
        // An entry nobody registered is not available. Running it returns false and records
        // exactly one message, the registry's unavailability text.
        QVERIFY(!servicos::disponivel(servicos::nomes::Anexos));
        QVERIFY(!servicos::executar(servicos::nomes::Anexos));
        QCOMPARE(msgs().textos(), QStringList{servicos::textoIndisponivel()});
    }
};

PELK_TESTE(TstFundacao)
#include "tst_fundacao.moc"
