// Opening a declaration: the period box's rules, the regime windows, the IE check digit, the
// regime preset, and "Editar Declaração" by type with its messages and what it writes.
#include "ProgramaTestes.h"
#include "AberturaDeclaracao.h"
#include "ApoioLista.h"

#include "Config.h"
#include "Contexto.h"
#include "ModPelk.h"
#include "PelkTeste.h"

#include <QtTest>

using namespace pelk;
using namespace pelk::declaracoes;
namespace lista = pelk::teste::lista;

// Registering these types lets them serve as QTest data-table columns, fetched with QFETCH.
Q_DECLARE_METATYPE(pelk::declaracoes::ResultadoAbertura)
Q_DECLARE_METATYPE(pelk::Icone)

class TstAberturaDeclaracao : public QObject {
    Q_OBJECT
    std::unique_ptr<teste::Ambiente> amb;
    // The recorder belongs to the Ambiente, which is rebuilt for each test, so each test sees a
    // fresh recorder.
    GravadorMensagens &msgs() { return amb->mensagens(); }

    // The braces follow the order of the three boxes: regime, period, type.
    static EscolhaDeclaracao escolha(const QString &regime, const QString &periodo, const QString &tipo)
    {
        return {regime, periodo, tipo};
    }
    // Returns the taxpayer's header as "ESTADO/REGIME", with "null" for a Null column. For
    // example, state 2 under regime 1 gives "2/1", and "" comes back when no header exists.
    static QString estado(const QString &periodo, const QString &tipo)
    {
        return teste::valor(QStringLiteral("SELECT IFNULL(ESTADO, 'null') || '/' || IFNULL(REGIME, 'null') FROM "
                                           "PELK_DECLARACAO WHERE IE = %1 AND PERIODO = '%2' AND TIPO_DECLARACAO = '%3'")
                                .arg(lista::Ie, periodo, tipo));
    }

private slots:
    // Each test gets a new database holding the test taxpayer. The context, regime, strEstado and
    // the changed-regime flag are reset by hand, because they are shared statics that would
    // otherwise carry over from the previous test.
    void init()
    {
        amb = std::make_unique<teste::Ambiente>();
        QVERIFY(amb->abrirBancoNovo());
        lista::contribuinte();
        Contexto::atual().limpar();
        // left(12) takes "19.123.456-7", the formatted IE part of the header text.
        teste::definirContribuinte(lista::Cabecalho.left(12));
        pelk::Contexto::atual().definirRegime(std::nullopt);
        ModPelk::strEstado.clear();
        ModPelk::Dec0003_bolMudouRegime = false;
        msgs().limpar();
    }
    // Destroying the environment after each test closes that test's database.
    void cleanup() { amb.reset(); }

    // ---- the period box ---------------------------------------------------------------------

    void ajustePeriodo_data()
    {
        // Rows give the typed text, the text the box must end with, and the message, which is
        // empty when the text is accepted.
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("mensagem");
        const QString invalido = QStringLiteral("Período Invalido.");
        const QString naoData = QStringLiteral("Periodo Inválido!");
        const QString maior = QStringLiteral("Período Inválido. Período não poder ser maior que 01/2027");
        QTest::newRow("vazio") << "" << "" << "";
        QTest::newRow("só brancos") << "   " << "   " << "";
        QTest::newRow("MMYYYY") << "012015" << "01/2015" << "";
        // A full year with month 13 or 00 is cleared and refused. A two-digit year with month 13,
        // two rows below, is instead left exactly as typed and is not refused.
        QTest::newRow("MMYYYY mês 13") << "132015" << "" << invalido;
        QTest::newRow("MMYYYY mês 00") << "002015" << "" << invalido;
        QTest::newRow("MMYY") << "0715" << "07/2015" << "";
        QTest::newRow("MMYY século anterior") << "0798" << "07/1998" << "";
        QTest::newRow("MMYY mês inválido fica como digitado") << "1315" << "1315" << "";
        QTest::newRow("já normalizado") << "07/2015" << "07/2015" << "";
        QTest::newRow("com hífen") << "07-2015" << "07/2015" << "";
        QTest::newRow("não é data") << "2015-07" << "" << naoData;
        QTest::newRow("oito caracteres") << "07/20155" << "" << naoData;
        QTest::newRow("hoje mais 40 dias aceito") << "012027" << "01/2027" << "";
        QTest::newRow("depois de hoje mais 40 dias") << "022027" << "" << maior;
        // The limit also applies to text that is already in "MM/YYYY" form.
        QTest::newRow("depois, já normalizado") << "02/2027" << "" << maior;
    }
    void ajustePeriodo()
    {
        QFETCH(QString, digitado);
        QFETCH(QString, texto);
        QFETCH(QString, mensagem);
        // The fixed date of 13/12/2026 plus 40 days lands on 22/01/2027. That is why 01/2027 is
        // accepted and 02/2027 is refused with the "maior que 01/2027" message.
        const AjustePeriodo a = ajustarPeriodo(digitado, QDate(2026, 12, 13));
        QCOMPARE(a.texto, texto);
        QCOMPARE(a.mensagem, mensagem);
        // A row counts as refused exactly when it has a message.
        QCOMPARE(a.recusado, !mensagem.isEmpty());
    }

    // The three boxes read once: a period other than "MM/YYYY" with a real month, a type or a
    // regime without its code, never becomes a key.
    void leituraDasCaixas_data()
    {
        QTest::addColumn<QString>("regime");
        QTest::addColumn<QString>("periodo");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<int>("regimeLido");          // 0: the box names no regime
        QTest::addColumn<bool>("periodoInformado");
        // Rows with an invalid period form no key, yet still count the period as informed. Rows
        // whose regime is unreadable read regime 0 but still form a key, because the key is built
        // only from IE, period and type.
        QTest::addColumn<QString>("chave");           // "IE/YYYYMM/T"; "" when the boxes name no declaration
        const QString normal = QStringLiteral("1 - NORMAL"), original = QStringLiteral("1 - ORIGINAL");
        const QString k = lista::Ie + QStringLiteral("/");
        QTest::newRow("normal") << normal << "07/2015" << original << 1 << true << k + "201507/1";
        QTest::newRow("dezembro, sem movimentos") << "7 - ATACADISTA SAÍDAS" << "12/2008" << "3 - SEM MOVIMENTOS" << 7
                                                  << true << k + "200812/3";
        QTest::newRow("brancos em volta") << "5 - SIMPLES NACIONAL" << " 07/2015 " << "2 - RETIFICADORA" << 5 << true
                                          << k + "201507/2";
        QTest::newRow("mês 13") << normal << "13/2014" << original << 1 << true << "";
        QTest::newRow("mês 00") << normal << "00/2015" << original << 1 << true << "";
        QTest::newRow("mês sem zero") << normal << "4/2014" << original << 1 << true << "";
        QTest::newRow("hífen") << normal << "07-2015" << original << 1 << true << "";
        QTest::newRow("aspas") << normal << "0'/2015" << original << 1 << true << "";
        QTest::newRow("injeção") << normal << "04/2014' OR '1'='1" << original << 1 << true << "";
        // Only an empty or all-blank period counts as not informed.
        QTest::newRow("vazio") << normal << "" << original << 1 << false << "";
        QTest::newRow("só brancos") << normal << "   " << original << 1 << false << "";
        QTest::newRow("tipo sem dígito") << normal << "07/2015" << "ORIGINAL" << 1 << true << "";
        QTest::newRow("tipo fora da lista") << normal << "07/2015" << "4 - OUTRO" << 1 << true << "";
        QTest::newRow("sem regime") << "" << "07/2015" << original << 0 << true << k + "201507/1";
        QTest::newRow("regime sem dígito") << "NORMAL" << "07/2015" << original << 0 << true << k + "201507/1";
        QTest::newRow("regime fora da lista") << "8 - OUTRO" << "07/2015" << original << 0 << true << k + "201507/1";
        QTest::newRow("regime de dois dígitos") << "12 - OUTRO" << "07/2015" << original << 0 << true
                                                << k + "201507/1";
    }
    void leituraDasCaixas()
    {
        QFETCH(QString, regime);
        QFETCH(QString, periodo);
        QFETCH(QString, tipo);
        const EscolhaLida l = lerEscolha({regime, periodo, tipo});
        // QTEST fetches the named column itself and compares it with the value read.
        QTEST(l.regime ? int(*l.regime) : 0, "regimeLido");
        QTEST(l.periodoInformado, "periodoInformado");
        const auto k = l.chave(lista::IeNumero);
        // The key is formatted as IE/period/type. For example, "07/2015" with "1 - ORIGINAL" gives
        // "191234567/201507/1".
        QTEST(k ? QStringLiteral("%1/%2/%3").arg(k->ieTexto(), k->periodoChave(), k->tipoTexto()) : QString(), "chave");
    }

    // ---- regime windows and IE ---------------------------------------------------------------

    void janelaRegime_data()
    {
        QTest::addColumn<QString>("regime");
        QTest::addColumn<QString>("chave");
        // The rows mark each regime's window by the first and last accepted months. Regime 2 runs
        // up to 06/2007, 5 from 07/2007, 6 from 06/2008 to 03/2010, 4 up to 01/2016, 3 up to
        // 12/2015, 7 from 12/2014, and 1 is accepted at both ends tested.
        QTest::addColumn<QString>("nome");   // "" when accepted
        QTest::newRow("2 até 06/2007") << "2" << "200706" << "";
        QTest::newRow("2 em 07/2007") << "2" << "200707" << "MICROEMPRESA";
        QTest::newRow("5 em 06/2007") << "5" << "200706" << "SIMPLES NACIONAL";
        QTest::newRow("5 em 07/2007") << "5" << "200707" << "";
        QTest::newRow("6 em 05/2008") << "6" << "200805" << "MEDICAMENTOS - DEC. 13064";
        QTest::newRow("6 em 06/2008") << "6" << "200806" << "";
        QTest::newRow("6 em 03/2010") << "6" << "201003" << "";
        QTest::newRow("6 em 04/2010") << "6" << "201004" << "MEDICAMENTOS - DEC. 13064";
        QTest::newRow("4 em 01/2016") << "4" << "201601" << "";
        QTest::newRow("4 em 02/2016") << "4" << "201602" << "CONSTRUTORA";
        QTest::newRow("3 em 12/2015") << "3" << "201512" << "";
        QTest::newRow("3 em 01/2016") << "3" << "201601" << "ATACADISTA ENTRADAS";
        QTest::newRow("7 em 11/2014") << "7" << "201411" << "ATACADISTA SAÍDAS";
        QTest::newRow("7 em 12/2014") << "7" << "201412" << "";
        QTest::newRow("1 antigo") << "1" << "199001" << "";
        QTest::newRow("1 futuro") << "1" << "209912" << "";
    }
    void janelaRegime()
    {
        QFETCH(QString, regime);
        QFETCH(QString, chave);
        QFETCH(QString, nome);
        // Both readers are dereferenced without a check, so every row must hold a valid regime
        // code and period key.
        QCOMPARE(recusaRegimePeriodo(*regimeDe(regime), *Periodo::deChave(chave)),
                 nome.isEmpty() ? QString()
                                : QStringLiteral("Período Inválido! Para declarações com regime de apuração '") + nome
                                      + QStringLiteral("'."));
    }

    void digitoIe_data()
    {
        QTest::addColumn<qint64>("ie");
        QTest::addColumn<bool>("valida");
        QTest::newRow("válida") << lista::IeNumero << true;
        QTest::newRow("dígito errado") << lista::IeErrada.toLongLong() << false;
        // The length is checked as well as the digit, so eight- or ten-digit numbers are refused.
        QTest::newRow("oito dígitos") << qint64(19123456) << false;
        QTest::newRow("dez dígitos") << qint64(1912345670) << false;
        QTest::newRow("nenhuma") << qint64(0) << false;
    }
    void digitoIe()
    {
        QFETCH(qint64, ie);
        QFETCH(bool, valida);
        QCOMPARE(ieValida(ie), valida);
    }

    // ---- regime preset ------------------------------------------------------------------------

    void regimeAnterior_data()
    {
        // Headers as "PERIODO/TIPO/REGIME" ("-" for a null regime); the taxpayer's TIPO.
        QTest::addColumn<QStringList>("cabecalhos");
        // tipoContribuinte is written to PELK_CONTRIBUINTE.TIPO, and a null string stores NULL.
        QTest::addColumn<QString>("tipoContribuinte");
        QTest::addColumn<int>("regime");
        QTest::newRow("sem declarações, sem regime no cadastro") << QStringList() << "0" << 0;
        QTest::newRow("sem declarações, cadastro nulo") << QStringList() << QString() << 0;
        QTest::newRow("sem declarações, regime do cadastro") << QStringList() << "3" << 3;
        // The latest period wins regardless of insertion order: 201507 beats 201506 and 201412,
        // which gives 7.
        QTest::newRow("última declaração decide")
            << QStringList{"201506/1/5", "201507/1/7", "201412/1/1"} << "3" << 7;
        // Within the same period, the highest declaration type decides: type 3 gives 5.
        QTest::newRow("maior tipo do período decide")
            << QStringList{"201507/1/1", "201507/3/5", "201507/2/4"} << "0" << 5;
        // If the latest header has a Null regime, the answer falls back to the registration's
        // TIPO.
        QTest::newRow("última sem regime vai ao cadastro")
            << QStringList{"201506/1/5", "201507/1/-"} << "2" << 2;
        // Headers before 01/2007 are ignored, so only the registration's "0" remains.
        QTest::newRow("antes de 01/2007 não conta") << QStringList{"200612/1/6"} << "0" << 0;
        QTest::newRow("01/2007 conta") << QStringList{"200701/1/6", "200612/1/4"} << "0" << 6;
    }
    void regimeAnterior()
    {
        QFETCH(QStringList, cabecalhos);
        QFETCH(QString, tipoContribuinte);
        QFETCH(int, regime);
        // The UPDATE has no WHERE clause, which is harmless only because the test taxpayer is the
        // sole row at this point.
        teste::executar(QStringLiteral("UPDATE PELK_CONTRIBUINTE SET TIPO = %1")
                            .arg(tipoContribuinte.isNull() ? QStringLiteral("NULL") : ModPelk::SqlTexto(tipoContribuinte)));
        for (const QString &c : cabecalhos) {
            const QStringList p = c.split(QLatin1Char('/'));
            // Each header is stored with state "1", and "-" becomes a Null regime.
            lista::cabecalho(p[0], p[1], QStringLiteral("1"), p[2] == QLatin1String("-") ? QString() : p[2]);
        }
        // Another taxpayer's declarations never count.
        lista::contribuinte(QStringLiteral("190000001"), QStringLiteral("4"));
        lista::cabecalho(QStringLiteral("202001"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("4"),
                         QStringLiteral("190000001"));
        QCOMPARE(BuscarRegimeAnterior(lista::IeNumero), regime);
        // Finding the regime shows no box.
        QCOMPARE(msgs().textos(), QStringList());
    }

    // ---- "Editar Declaração": refusals -----------------------------------------------------------

    void recusasAntesDoContexto_data()
    {
        QTest::addColumn<QString>("regime");
        QTest::addColumn<QString>("periodo");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<ResultadoAbertura>("resultado");
        // Regime first, even when the period is empty too.
        QTest::newRow("sem regime") << "" << "" << "Informe o Regime de Apuração" << ResultadoAbertura::FocoRegime;
        QTest::newRow("regime sem código") << "NORMAL" << "07/2015" << "Informe o Regime de Apuração"
                                           << ResultadoAbertura::FocoRegime;
        // A blank period is refused with a different message from a malformed one.
        QTest::newRow("sem período") << "1 - NORMAL" << " " << "Informe um Período Válido" << ResultadoAbertura::Nada;
        QTest::newRow("período não é mês") << "1 - NORMAL" << "13/2015" << "Período Invalido."
                                           << ResultadoAbertura::Nada;
        QTest::newRow("período com aspas") << "1 - NORMAL" << "07/2015'" << "Período Invalido."
                                           << ResultadoAbertura::Nada;
    }
    void recusasAntesDoContexto()
    {
        QFETCH(QString, regime);
        QFETCH(QString, periodo);
        QFETCH(QString, mensagem);
        QFETCH(ResultadoAbertura, resultado);
        teste::definirDeclaracao(QStringLiteral("01/2014"), QStringLiteral("1"));
        QCOMPARE(abrirDeclaracao(escolha(regime, periodo, QStringLiteral("1 - ORIGINAL"))), resultado);
        QCOMPARE(msgs().textos(), QStringList{mensagem});
        // Every refusal here uses the exclamation icon and the "Aviso do Sistema" title.
        QCOMPARE(msgs().mostradas().first().icone, Icone::Exclamacao);
        QCOMPARE(msgs().mostradas().first().titulo, QStringLiteral("Aviso do Sistema"));
        QCOMPARE(Contexto::atual().periodo(), QStringLiteral("01/2014"));
    }

    // Unlike the previous group, these refusals come after the context has been written, so the
    // chosen period, type and regime stay behind.
    void recusaDeixaContextoEscrito_data()
    {
        QTest::addColumn<QString>("regime");
        QTest::addColumn<QString>("periodo");
        QTest::addColumn<QString>("ie");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<Icone>("icone");
        const QString ieInvalida = QStringLiteral("Inscrição Estadual Inválida! Para fazer as novas declarações será\r"
                                                  " necessário um novo cadastro com a inscrição válida");
        // An IE with a wrong check digit is refused from 02/2007 on, while 01/2007 still opens, as
        // ieInvalidaAbreAte200701 shows.
        QTest::newRow("IE inválida depois de 01/2007")
            << "1 - NORMAL" << "02/2007" << "19.123.456-0-ERRADA" << ieInvalida << Icone::Exclamacao;
        // Regime 2 at 07/2007 is outside its window, and this refusal uses the information icon.
        QTest::newRow("janela do regime")
            << "2 - MICROEMPRESA" << "07/2007" << lista::Cabecalho
            << "Período Inválido! Para declarações com regime de apuração 'MICROEMPRESA'." << Icone::Informacao;
    }
    void recusaDeixaContextoEscrito()
    {
        QFETCH(QString, regime);
        QFETCH(QString, periodo);
        QFETCH(QString, ie);
        QFETCH(QString, mensagem);
        QFETCH(Icone, icone);
        // left(12) keeps only the formatted IE part of the row's header text.
        teste::definirContribuinte(ie.left(12));
        // Tag "1" is set beforehand and must survive the refusal unchanged.
        Contexto::atual().setTipoTag(QStringLiteral("1"));
        QCOMPARE(abrirDeclaracao(escolha(regime, periodo, QStringLiteral("2 - RETIFICADORA"))), ResultadoAbertura::Nada);
        QCOMPARE(msgs().textos(), QStringList{mensagem});
        QCOMPARE(msgs().mostradas().first().icone, icone);
        QCOMPARE(Contexto::atual().periodo(), periodo);
        QCOMPARE(Contexto::atual().tipo(), QStringLiteral("2 - RETIFICADORA"));
        // strRegime holds only the regime's code digit, the first character of the box text.
        QCOMPARE(ModPelk::strRegime(), regime.left(1));
        QCOMPARE(Contexto::atual().tipoTag(), QStringLiteral("1"));
        // No header is written.
        QCOMPARE(teste::contar(QStringLiteral("SELECT count(*) FROM PELK_DECLARACAO")), 0);
    }

    // A type without its code names no declaration, so the context key stays empty even though the
    // regime "5" is stored.
    void tipoSemCodigoNaoNomeiaDeclaracao()
    {
        teste::definirDeclaracao(QStringLiteral("01/2014"), QStringLiteral("1"));
        QCOMPARE(abrirDeclaracao(escolha(QStringLiteral("5 - SIMPLES NACIONAL"), QStringLiteral("07/2015"),
                                         QStringLiteral("ORIGINAL"))),
                 ResultadoAbertura::Nada);
        QCOMPARE(msgs().textos(), QStringList{QStringLiteral("Declaração não cadastrada")});
        QCOMPARE(msgs().mostradas().first().icone, Icone::Exclamacao);
        QVERIFY(!Contexto::atual().chave());
        QCOMPARE(ModPelk::strRegime(), QStringLiteral("5"));
        QCOMPARE(teste::contar(QStringLiteral("SELECT count(*) FROM PELK_DECLARACAO")), 0);
    }

    // The IE 191234560 has the wrong check digit, yet 01/2007 opens without any box.
    void ieInvalidaAbreAte200701()
    {
        teste::definirContribuinte(QStringLiteral("191234560"), QStringLiteral("ERRADA"));
        QCOMPARE(abrirDeclaracao(escolha(QStringLiteral("1 - NORMAL"), QStringLiteral("01/2007"),
                                         QStringLiteral("1 - ORIGINAL"))),
                 ResultadoAbertura::AbrirFormulario);
        QCOMPARE(msgs().textos(), QStringList());
    }

    // ---- "Editar Declaração": ORIGINAL --------------------------------------------------------------

    void originalInexistenteAbreSemGravar()
    {
        // Tag "3" is preset. Opening an ORIGINAL with no header clears the tag to empty and writes
        // nothing.
        Contexto::atual().setTipoTag(QStringLiteral("3"));
        QCOMPARE(abrirDeclaracao(escolha(QStringLiteral("5 - SIMPLES NACIONAL"), QStringLiteral("07/2015"),
                                         QStringLiteral("1 - ORIGINAL"))),
                 ResultadoAbertura::AbrirFormulario);
        QCOMPARE(Contexto::atual().periodo(), QStringLiteral("07/2015"));
        QCOMPARE(Contexto::atual().tipo(), QStringLiteral("1 - ORIGINAL"));
        QCOMPARE(Contexto::atual().tipoTag(), QString());
        QCOMPARE(ModPelk::strRegime(), QStringLiteral("5"));
        QCOMPARE(ModPelk::strEstado, QString());
        QCOMPARE(teste::contar(QStringLiteral("SELECT count(*) FROM PELK_DECLARACAO")), 0);
        QCOMPARE(msgs().textos(), QStringList());
    }

    // Rows give the stored state and regime, and whether Dec0003_bolMudouRegime must end up set.
    void existenteLevaEstadoERegimeEscolhido_data()
    {
        QTest::addColumn<QString>("estado");
        QTest::addColumn<QString>("regimeGravado");
        QTest::addColumn<bool>("mudou");
        QTest::newRow("mesmo regime") << "1" << "1" << false;
        QTest::newRow("outro regime") << "1" << "5" << true;
        // A Null stored regime counts as a change.
        QTest::newRow("sem regime") << "0" << QString() << true;
        // State "3" is the one that makes the form read-only.
        QTest::newRow("fechada") << "3" << "1" << false;
    }
    void existenteLevaEstadoERegimeEscolhido()
    {
        QFETCH(QString, estado);
        QFETCH(QString, regimeGravado);
        QFETCH(bool, mudou);
        lista::cabecalho(QStringLiteral("201507"), QStringLiteral("1"), estado, regimeGravado);
        QCOMPARE(abrirDeclaracao(escolha(QStringLiteral("1 - NORMAL"), QStringLiteral("07/2015"),
                                         QStringLiteral("1 - ORIGINAL"))),
                 ResultadoAbertura::AbrirFormulario);
        // The tag takes the stored ESTADO.
        QCOMPARE(Contexto::atual().tipoTag(), estado);
        QCOMPARE(Contexto::atual().somenteLeitura(), estado == QLatin1String("3"));
        // The stored regime is rewritten to the chosen "1" on every row, even a read-only
        // declaration in state 3, while the state is kept.
        QCOMPARE(this->estado(QStringLiteral("201507"), QStringLiteral("1")), estado + QStringLiteral("/1"));
        // The flag is set only when the stored regime differs from the chosen one.
        QCOMPARE(ModPelk::Dec0003_bolMudouRegime, mudou);
    }

    // ---- "Editar Declaração": SEM MOVIMENTOS -------------------------------------------------------

    void semMovimentoGravaUmaVez()
    {
        const auto e = escolha(QStringLiteral("1 - NORMAL"), QStringLiteral("07/2015"), QStringLiteral("3 - SEM MOVIMENTOS"));
        // The first SEM MOVIMENTOS opening writes a header with state 2 under the chosen regime
        // and asks for the list to reload instead of opening the form.
        QCOMPARE(abrirDeclaracao(e), ResultadoAbertura::RecarregarLista);
        QCOMPARE(msgs().textos(), QStringList{QStringLiteral("Declaração Gravada com Sucesso!")});
        QCOMPARE(estado(QStringLiteral("201507"), QStringLiteral("3")), QStringLiteral("2/1"));
        QCOMPARE(teste::contar(QStringLiteral("SELECT count(*) FROM PELK_DECLARACAO")), 1);

        // Again, under another regime: only the regime changes.
        msgs().limpar();
        QCOMPARE(abrirDeclaracao(escolha(QStringLiteral("5 - SIMPLES NACIONAL"), QStringLiteral("07/2015"),
                                         QStringLiteral("3 - SEM MOVIMENTOS"))),
                 ResultadoAbertura::RecarregarLista);
        // The second opening shows the "already saved" warning with the exclamation icon and
        // writes only the new regime.
        QCOMPARE(msgs().textos(), QStringList{QStringLiteral("Declaração já gravada, utilize a opção Gerar Arquivo \r"
                                                             "para apresentação da declaração junta à Gerência Estadual")});
        QCOMPARE(msgs().mostradas().first().icone, Icone::Exclamacao);
        QCOMPARE(estado(QStringLiteral("201507"), QStringLiteral("3")), QStringLiteral("2/5"));
        QCOMPARE(Contexto::atual().tipoTag(), QStringLiteral("2"));
    }

    // ---- "Editar Declaração": RETIFICADORA ---------------------------------------------------------

    void retificadoraExistenteAbre()
    {
        // A RETIFICADORA header that already exists opens directly, with no question asked, and
        // takes its tag from the stored state.
        lista::cabecalho(QStringLiteral("201507"), QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("1"));
        QCOMPARE(abrirDeclaracao(escolha(QStringLiteral("1 - NORMAL"), QStringLiteral("07/2015"),
                                         QStringLiteral("2 - RETIFICADORA"))),
                 ResultadoAbertura::AbrirFormulario);
        QCOMPARE(msgs().textos(), QStringList());
        QCOMPARE(Contexto::atual().tipoTag(), QStringLiteral("1"));
    }

    void retificadoraComOriginal_data()
    {
        QTest::addColumn<Resposta>("resposta");
        QTest::addColumn<ResultadoAbertura>("resultado");
        QTest::addColumn<int>("cabecalhosRetificadora");
        // OK copies the ORIGINAL into a RETIFICADORA header and asks for a list reload. Cancelar
        // opens an empty form and writes nothing.
        QTest::newRow("OK copia") << Resposta::Ok << ResultadoAbertura::RecarregarLista << 1;
        QTest::newRow("Cancelar abre vazia") << Resposta::Cancelar << ResultadoAbertura::AbrirFormulario << 0;
    }
    void retificadoraComOriginal()
    {
        QFETCH(Resposta, resposta);
        QFETCH(ResultadoAbertura, resultado);
        QFETCH(int, cabecalhosRetificadora);
        // The ORIGINAL is stored under regime 5 and has a row in every table it owns, so a copy
        // can be counted.
        lista::cabecalho(QStringLiteral("201507"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("5"));
        lista::documentos(QStringLiteral("201507"), QStringLiteral("1"));
        // responder preloads the answer the recorder gives to the next question box.
        msgs().responder(resposta);
        QCOMPARE(abrirDeclaracao(escolha(QStringLiteral("1 - NORMAL"), QStringLiteral("07/2015"),
                                         QStringLiteral("2 - RETIFICADORA"))),
                 resultado);
        QCOMPARE(msgs().textos(),
                 QStringList{QStringLiteral("Você possui uma declaração original para este período, deseja utilizar \r"
                                            "os dados da original para fazer a Retificadora")});
        // This question uses OK/Cancel and the default title, unlike the Sim/Não question with
        // "Aviso do Sistema" in retificadoraSemOriginal.
        QCOMPARE(msgs().mostradas().first().botoes, Botoes::OkCancelar);
        QCOMPARE(msgs().mostradas().first().titulo, tituloPadrao());
        QCOMPARE(lista::contarCabecalhos(QStringLiteral("201507"), QStringLiteral("2")), cabecalhosRetificadora);
        if (cabecalhosRetificadora) {
            // State 0 under the chosen regime; the items came along.
            QCOMPARE(estado(QStringLiteral("201507"), QStringLiteral("2")), QStringLiteral("0/1"));
            QCOMPARE(teste::contar(QStringLiteral("SELECT count(*) FROM PELK_Itens_Declaracao WHERE "
                                                  "TIPO_DECLARACAO = '2'")),
                     1);
        } else {
            // Cancelar leaves no row for type 2 in any owned table, the header included.
            QCOMPARE(lista::contarTudo(QStringLiteral("201507"), QStringLiteral("2")), 0);
        }
        // The ORIGINAL keeps its own regime.
        QCOMPARE(estado(QStringLiteral("201507"), QStringLiteral("1")), QStringLiteral("1/5"));
    }

    void retificadoraSemOriginal_data()
    {
        QTest::addColumn<Resposta>("resposta");
        QTest::addColumn<ResultadoAbertura>("resultado");
        // Sim opens the form without writing anything, and Não does nothing.
        QTest::newRow("Sim") << Resposta::Sim << ResultadoAbertura::AbrirFormulario;
        QTest::newRow("Não") << Resposta::Nao << ResultadoAbertura::Nada;
    }
    void retificadoraSemOriginal()
    {
        QFETCH(Resposta, resposta);
        QFETCH(ResultadoAbertura, resultado);
        msgs().responder(resposta);
        QCOMPARE(abrirDeclaracao(escolha(QStringLiteral("1 - NORMAL"), QStringLiteral("07/2015"),
                                         QStringLiteral("2 - RETIFICADORA"))),
                 resultado);
        QCOMPARE(msgs().textos(), QStringList{QStringLiteral("Não foi encontrada Declaração original para este periodo, "
                                                             "deseja preencher declaração como substituiva")});
        QCOMPARE(msgs().mostradas().first().botoes, Botoes::SimNao);
        QCOMPARE(msgs().mostradas().first().titulo, QStringLiteral("Aviso do Sistema"));
        // Neither answer writes a header.
        QCOMPARE(teste::contar(QStringLiteral("SELECT count(*) FROM PELK_DECLARACAO")), 0);
    }
};

PELK_TESTE_SEM_JANELAS(TstAberturaDeclaracao)
#include "tst_aberturadeclaracao.moc"
