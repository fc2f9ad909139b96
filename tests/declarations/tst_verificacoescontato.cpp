// Movement of a declaration, the taxpayer's telephone and e-mail, and the cash-register totals.
#include "ProgramaTestes.h"
#include "FixturaDeclaracao.h"
#include "Verificacoes.h"

#include <QtTest>

using namespace pelk;
using namespace pelk::declaracoes;
using namespace pelk::teste::fixtura;

// Each test gets a new database. Rows are written either through the fixture types (Cabecalho,
// Contribuinte, Nota, item) or as raw SQL. The checks are then called with the fixed key, and the
// tests inspect their results and the messages recorded.
class TstVerificacoesContato : public QObject {
    Q_OBJECT
    std::unique_ptr<teste::Ambiente> amb;
    GravadorMensagens &msgs() { return amb->mensagens(); }

    // Writes one PELK_ECF reading for the fixture IE, the fixed period and type '1'. vendaBruta is
    // pasted unquoted, so "NULL" writes a null and numbers stay numeric.
    static void leitura(const QString &numEcf, const QString &data, const QString &vendaBruta)
    {
        teste::executar(QStringLiteral("INSERT INTO PELK_ECF (IE, PERIODO, TIPO, NUMECF, DATAEMISSAO, VENDABRUTA) "
                                       "VALUES (%1, '%2', '1', %3, '%4', %5)")
                            .arg(ie(), PeriodoFixo, numEcf, data, vendaBruta));
    }
    // Writes one tax-situation total with the same register number and date as a reading. These
    // are the values the totals check adds up against the gross sale.
    static void situacao(const QString &numEcf, const QString &data, const QString &sit, const QString &valor)
    {
        teste::executar(QStringLiteral("INSERT INTO PELK_ECF_Situacao_Tributaria (IE, PERIODO, TIPO, NUMECF, "
                                       "DATAEMISSAO, SITUACAO, VALIMPOSTO) VALUES (%1, '%2', '1', %3, '%4', '%5', %6)")
                            .arg(ie(), PeriodoFixo, numEcf, data, sit, valor));
    }

private slots:
    void init()
    {
        amb = std::make_unique<teste::Ambiente>();
        QVERIFY(amb->abrirBancoNovo());
        msgs().limpar();
    }
    void cleanup() { amb.reset(); }

    // ---- movement ----

    void movimento_data()
    {
        QTest::addColumn<QString>("insercao");
        QTest::addColumn<qint64>("esperado");
        // k holds the first three values (IE, quoted period, type '1'). Each statement below
        // appends its remaining columns after it.
        const QString k = ie() + QStringLiteral(", '") + PeriodoFixo + QStringLiteral("', '1'");
        // With nothing inserted, the header alone is not movement and the result is 0.
        QTest::newRow("nada") << QString() << qint64(0);
        // Each remaining row writes one row into a single table and expects 1, so each of these
        // tables counts as movement on its own.
        QTest::newRow("só um item anual") << QStringLiteral("INSERT INTO PELK_Itens_Declaracao (IE, PERIODO, "
                                                            "TIPO_DECLARACAO, NUM_ITEM, VAL_ITEM) VALUES (%1, 110, 5)")
                                                 .arg(k)
                                          << qint64(1);
        QTest::newRow("só uma nota cancelada")
            << QStringLiteral("INSERT INTO PELK_NOTAS_FISCAIS (IE, PERIODO, TIPO_DECLARACAO, TIPO, NUM_NOTA, MODELO, "
                              "SERIE, SUB_SERIE, CFOP, UF_REMET_DEST, CNPJ_REMET_DEST, CANCELADA) "
                              "VALUES (%1, '1', 7, '01', '1', '0', 5102, 'QX', '1', '1')")
                   .arg(k)
            << qint64(1);
        QTest::newRow("só transporte")
            << QStringLiteral("INSERT INTO PELK_NF_TRANSPORTE (IE, PERIODO, TIPO_DECLARACAO, NUM_NOTA, MODELO, SERIE, "
                              "SUB_SERIE, UF_DESTINATARIO, CNPJ_DESTINATARIO) VALUES (%1, 3, '08', '1', '0', 'QX', '1')")
                   .arg(k)
            << qint64(1);
        QTest::newRow("só série D cancelada")
            << QStringLiteral("INSERT INTO PELK_SERIED (IE, PERIODO, TIPO_DECLARACAO, MODELO, SERIE, SUB_SERIE, "
                              "DATAEMISSAO, NUMINICIO, NUMFIM, Cancelada) VALUES (%1, '02', 'D', '0', '2014-04-01', "
                              "'1', '9', '1')")
                   .arg(k)
            << qint64(1);
        QTest::newRow("só ECF") << QStringLiteral("INSERT INTO PELK_ECF (IE, PERIODO, TIPO, NUMECF, DATAEMISSAO) "
                                                  "VALUES (%1, 1, '2014-04-01')")
                                       .arg(k)
                                << qint64(1);
        QTest::newRow("só serviços") << QStringLiteral("INSERT INTO PELK_SERVICOS (IE, PERIODO, TIPO_DECLARA, "
                                                       "COD_SERV, COD_MUNIC) VALUES (%1, '1', '00101')")
                                            .arg(k)
                                     << qint64(1);
    }
    void movimento()
    {
        QFETCH(QString, insercao);
        QFETCH(qint64, esperado);
        // The header is written in every row, so any movement comes from the inserted statement
        // alone.
        Cabecalho{}.gravar();
        if (!insercao.isEmpty())
            teste::executar(insercao);
        QCOMPARE(ExisteMovimento(chaveFixa()), esperado);
        // The normal path shows no message.
        QVERIFY(msgs().mostradas().isEmpty());
    }

    void movimentoContaATabelaQueResponde()
    {
        Cabecalho{}.gravar();
        Cabecalho c;
        c.tipo = QStringLiteral("2");
        c.gravar();
        // Three items and one note are written for the type-1 declaration. The result of 3 shows
        // the count comes from the items table alone and is not added to the note.
        for (int i = 1; i <= 3; ++i)
            item(i, QStringLiteral("1"));
        Nota{}.gravar();
        // Items answer first (three), and only this declaration's rows count.
        QCOMPARE(ExisteMovimento(chaveFixa()), qint64(3));
        // The type-2 header exists but has no rows, and period 201405 has no header, so both
        // report 0.
        QCOMPARE(ExisteMovimento(chaveFixa(QStringLiteral("2"))), qint64(0));
        QCOMPARE(ExisteMovimento(chaveFixa(QStringLiteral("1"), QStringLiteral("201405"))), qint64(0));
    }

    void movimentoComTabelaIlegivelSegueParaAProxima()
    {
        Cabecalho{}.gravar();
        Nota{}.gravar();
        // Renaming the items table makes its query fail. The check reports the failure and goes on
        // to the next table, where the note gives 1.
        teste::executar(QStringLiteral("ALTER TABLE PELK_Itens_Declaracao RENAME TO Outra"));
        QCOMPARE(ExisteMovimento(chaveFixa()), qint64(1));
        const QStringList t = msgs().textos();
        QVERIFY(!t.isEmpty());
        // The last message starts with "Informe ao Suporte:" and names the routine that failed.
        QVERIFY(t.last().startsWith(QStringLiteral("Informe ao Suporte:")));
        QVERIFY(t.last().contains(QStringLiteral("no Projeto PELK.Dec0004.ExisteMovimento ")));
    }

    // ---- telephone and e-mail ----

    void telefone_data()
    {
        QTest::addColumn<QString>("ddd");
        QTest::addColumn<QString>("fone");
        QTest::addColumn<bool>("valido");
        // DDD edges: 10 is rejected and 11 accepted. 011 with a leading zero is accepted and
        // surrounding spaces are trimmed. One digit, empty, null or a letter is rejected.
        QTest::newRow("ddd 10") << "10" << "32221234" << false;
        QTest::newRow("ddd 11") << "11" << "32221234" << true;
        QTest::newRow("ddd 011") << "011" << "32221234" << true;
        QTest::newRow("ddd de um dígito") << "9" << "32221234" << false;
        QTest::newRow("ddd vazio") << "" << "32221234" << false;
        QTest::newRow("ddd sem valor") << QString() << "32221234" << false;
        QTest::newRow("ddd com espaços") << " 91 " << "32221234" << true;
        QTest::newRow("ddd com letra") << "9a" << "32221234" << false;
        // Phone edges: 20999999 is rejected and 21000000 accepted. A nine-digit mobile passes.
        // Seven digits, a leading zero or a hyphen fail, as does an empty number.
        QTest::newRow("fone 20.999.999") << "91" << "20999999" << false;
        QTest::newRow("fone 21.000.000") << "91" << "21000000" << true;
        QTest::newRow("celular de nove dígitos") << "91" << "981234567" << true;
        QTest::newRow("fone de sete dígitos") << "91" << "3222123" << false;
        QTest::newRow("fone com zeros à esquerda") << "91" << "02222222" << false;
        QTest::newRow("fone com hífen") << "91" << "3222-1234" << false;
        QTest::newRow("fone vazio") << "91" << "" << false;
    }
    void telefone()
    {
        QFETCH(QString, ddd);
        QFETCH(QString, fone);
        QFETCH(bool, valido);
        Contribuinte c;
        c.ddd = ddd;
        c.fone = fone;
        // Writes the taxpayer row with the given DDD and phone before the check reads it back by
        // IE.
        c.gravar();
        QCOMPARE(ValidarTelefone(ieNumero()), valido);
        QVERIFY(msgs().mostradas().isEmpty());
    }

    // With no taxpayer row, the telephone check returns false.
    void telefoneSemContribuinteFalha() { QVERIFY(!ValidarTelefone(ieNumero())); }

    void email_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<bool>("valido");
        QTest::newRow("endereço") << "a@b.com" << true;
        // Only non-blank text is required: "qualquer coisa" passes, while only spaces, empty text
        // and null fail.
        QTest::newRow("sem arroba") << "qualquer coisa" << true;
        QTest::newRow("só espaços") << "   " << false;
        QTest::newRow("vazio") << "" << false;
        QTest::newRow("sem valor") << QString() << false;
    }
    void email()
    {
        QFETCH(QString, email);
        QFETCH(bool, valido);
        Contribuinte c;
        c.email = email;
        c.gravar();
        QCOMPARE(ValidarEmail(ieNumero()), valido);
    }

    void contatoComConsultaQuebradaFalhaEInforma()
    {
        Contribuinte{}.gravar();
        // Renaming the taxpayer table breaks both checks. Each returns false and reports its
        // routine. The e-mail check's report is expected to say "in" where the telephone check's
        // says "no Projeto".
        teste::executar(QStringLiteral("ALTER TABLE PELK_CONTRIBUINTE RENAME TO Outra"));
        QVERIFY(!ValidarTelefone(ieNumero()));
        QVERIFY(msgs().textos().last().contains(QStringLiteral("no Projeto PELK.Dec0004.ValidarTelefone ")));
        // Cleared between the calls so that last() belongs to the e-mail check.
        msgs().limpar();
        QVERIFY(!ValidarEmail(ieNumero()));
        QVERIFY(msgs().textos().last().contains(QStringLiteral("in PELK.Dec0004.ValidarEmail ")));
    }

    // ---- cash-register totals ----

    void totalizador_data()
    {
        QTest::addColumn<QString>("vendaBruta");
        // Each entry is split at its first '=' into situation code and value.
        QTest::addColumn<QStringList>("situacoes");   // "SIT=valor"
        QTest::addColumn<bool>("consistente");
        // All situations, CANC and DESC included, must add up exactly to the gross sale. For
        // example, 60 + 39.99 = 99.99, which differs from 100 and fails.
        QTest::newRow("60 + 40 = 100") << "100" << QStringList{"1700=60", "F=40"} << true;
        QTest::newRow("60 + 39,99 ≠ 100") << "100" << QStringList{"1700=60", "F=39.99"} << false;
        QTest::newRow("CANC e DESC entram na soma") << "100" << QStringList{"1700=90", "CANC=5", "DESC=5"} << true;
        // With no situations, a gross sale of 0 or null passes and 0.01 fails.
        QTest::newRow("sem situações, venda 0") << "0" << QStringList{} << true;
        QTest::newRow("sem situações, venda sem valor") << "NULL" << QStringList{} << true;
        QTest::newRow("sem situações, venda 0,01") << "0.01" << QStringList{} << false;
        // A difference of 0.0001 must be caught. 0.1 + 0.2 must equal 0.3, which a plain double
        // sum does not give exactly.
        QTest::newRow("diferença no décimo de milésimo") << "100.0001" << QStringList{"1700=100"} << false;
        QTest::newRow("soma sem resto de ponto flutuante") << "0.3" << QStringList{"1700=0.1", "F=0.2"} << true;
    }
    void totalizador()
    {
        QFETCH(QString, vendaBruta);
        QFETCH(QStringList, situacoes);
        QFETCH(bool, consistente);
        Cabecalho{}.gravar();
        // One reading of register 7 on 2014-04-03, followed by its situations.
        leitura(QStringLiteral("7"), QStringLiteral("2014-04-03"), vendaBruta);
        for (const QString &s : situacoes)
            situacao(QStringLiteral("7"), QStringLiteral("2014-04-03"), s.section('=', 0, 0), s.section('=', 1));
        const Achados a = ValidarECFTotalizador(chaveFixa());
        QCOMPARE(a.aprovado, consistente);
        // An inconsistent reading is listed as "register - dd/MM/yyyy". For example, register 7 on
        // 2014-04-03 gives "7 - 03/04/2014".
        QCOMPARE(a.registros, consistente ? QStringList() : QStringList{QStringLiteral("7 - 03/04/2014")});
        QVERIFY(msgs().mostradas().isEmpty());
    }

    void totalizadorListaQuebraALinhaAposAQuarta()
    {
        Cabecalho{}.gravar();
        // Five readings of register 2, each with a gross sale of 10 and no situations, so each one
        // is inconsistent.
        for (int dia = 1; dia <= 5; ++dia)
            leitura(QStringLiteral("2"), QStringLiteral("2014-04-0%1").arg(dia), QStringLiteral("10"));
        // A consistent reading of another register stays out of the list.
        leitura(QStringLiteral("3"), QStringLiteral("2014-04-01"), QStringLiteral("0"));
        const Achados a = ValidarECFTotalizador(chaveFixa());
        QVERIFY(!a.aprovado);
        // quantidade counts only the five inconsistent readings, not register 3.
        QCOMPARE(a.quantidade, 5);
        QCOMPARE(a.icone, Icone::Informacao);
        QCOMPARE(a.titulo, QStringLiteral("Aviso do Sistema"));
        // Each entry ends in "; " and a \r break follows the fourth entry, so the fifth starts a
        // new line.
        QCOMPARE(a.mensagem,
                 QStringLiteral("Foram encontrado(s) registro(s) de ECF(s) inconsistente(s). \r"
                                "Valor da Venda Bruta é diferente do somatório do(s) Totalizador(es). \r"
                                "Para gerar a Declaração é necessário antes fazer a correção do(s) registro(s): \r"
                                "2 - 01/04/2014; 2 - 02/04/2014; 2 - 03/04/2014; 2 - 04/04/2014; \r"
                                "2 - 05/04/2014; "));
    }

    void totalizadorComConsultaQuebradaFalha()
    {
        // With the situation table gone, the check fails with an empty message instead of a list,
        // and the failure is reported to support under the routine's name.
        teste::executar(QStringLiteral("ALTER TABLE PELK_ECF_Situacao_Tributaria RENAME TO Outra"));
        const Achados a = ValidarECFTotalizador(chaveFixa());
        QVERIFY(!a.aprovado);
        QVERIFY(a.mensagem.isEmpty());
        QVERIFY(msgs().textos().last().contains(QStringLiteral("no Projeto PELK.Dec0004.ValidarECFTotalizador ")));
    }

    // Texts that would change a statement pasted into it never become a key; the key a check
    // gets is bound, so it selects its own declaration and no other.
    void valoresDeForaNaoMudamAConsulta()
    {
        Contribuinte{}.gravar();
        Cabecalho{}.gravar();
        item(1, QStringLiteral("1"));
        // The same declaration of another taxpayer.
        teste::executar(QStringLiteral("INSERT INTO PELK_DECLARACAO (IE, PERIODO, TIPO_DECLARACAO, ESTADO, REGIME) "
                                       "VALUES (190000001, '201404', '1', '1', '1')"));
        teste::executar(QStringLiteral("INSERT INTO PELK_Itens_Declaracao VALUES (190000001, '201404', '1', 1, 1)"));
        // ChaveDeclaracao::de yields nothing when the period, IE or type carries extra SQL text.
        QVERIFY(!ChaveDeclaracao::de(ie(), QStringLiteral("' OR '1'='1"), QStringLiteral("1")));
        QVERIFY(!ChaveDeclaracao::de(ie() + QStringLiteral(" OR 1=1"), PeriodoFixo, QStringLiteral("1")));
        QVERIFY(!ChaveDeclaracao::de(ie(), PeriodoFixo, QStringLiteral("1' OR '1'='1")));
        // With the valid key the count is 1, not 2, so the other taxpayer's item is not counted.
        QCOMPARE(ExisteMovimento(chaveFixa()), qint64(1));
        QCOMPARE(ExisteMovimento(chaveFixa(QStringLiteral("2"))), qint64(0));
        // IE 0 fails without showing any message.
        QVERIFY(!ValidarEmail(0));
        QVERIFY(msgs().mostradas().isEmpty());
    }
};

// Builds the test program's entry point. The .moc include is needed because the Q_OBJECT class is
// declared in this .cpp.
PELK_TESTE_SEM_JANELAS(TstVerificacoesContato)
#include "tst_verificacoescontato.moc"
