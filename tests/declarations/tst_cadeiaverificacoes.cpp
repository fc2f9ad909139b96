// The chain run by "Gerar Arquivo": order of its steps, the first refusal's message, the
// progress display, the period rules, the stored header and the annex seam.
#include "ProgramaTestes.h"
#include "CadeiaVerificacoes.h"
#include "Config.h"
#include "Contexto.h"
#include "Erro.h"
#include "FixturaDeclaracao.h"

#include <QtTest>

using namespace pelk;
using namespace pelk::declaracoes;
using namespace pelk::teste::fixtura;

namespace {

const QString AbrirApuracao = QStringLiteral(
    "Você deve abrir a Declaração e clicar na ficha [Apuração do Imposto], antes de gerar o arquivo.");
const QString Normal = QStringLiteral("1 - NORMAL");
const QString Simples = QStringLiteral("5 - SIMPLES NACIONAL");
const QString Original = QStringLiteral("1 - ORIGINAL");
const QString SemMovimento = QStringLiteral("3 - SEM MOVIMENTOS");

// A step that records its run and answers as told.
EtapaCadeia etapa(const QString &nome, QStringList &rodadas, Achados resposta = Achados::ok(), bool usaBarra = false)
{
    // The lambda holds `rodadas` by reference, so the list must outlive the chain's run. Each test
    // keeps it on its own stack for that long. The name, the answer and the flag are copied in.
    return {nome, [nome, &rodadas, resposta, usaBarra](ExecucaoCadeia &x) {
                rodadas << nome;
                // With `usaBarra` set, the step shows the display and sets 50. Tests can then see
                // what the chain itself adds: "ocultar" after a refusal, or "100" then "ocultar"
                // after a full pass.
                if (usaBarra) {
                    x.progresso.mostrar();
                    x.progresso.definir(50);
                }
                return resposta;
            }};
}

// A refusal that also carries a question. In `perguntaOkSegueECompletaABarra` the chain shows the
// refusal text first, then the question with Ok/Cancelar. Ok lets the next step run and Cancelar
// stops the chain at this step.
Achados perguntando()
{
    Achados a = Achados::recusa(QStringLiteral("valores altos"));
    a.pergunta = QStringLiteral("Deseja continuar?");
    return a;
}

}  // namespace

// Every test starts in `init` from a new database, with today fixed at 13/12/2026, no annex gates
// registered, and an emptied context and message recorder. Rows that change data cannot affect one
// another.
class TstCadeiaVerificacoes : public QObject {
    Q_OBJECT
    std::unique_ptr<teste::Ambiente> amb;
    // The message recorder keeps each box shown. Answers queued with `responder` are used in
    // order, one box after another.
    GravadorMensagens &msgs() { return amb->mensagens(); }

    // A header (with one item, so it has movement) of another period.
    static void outraDeclaracao(const QString &periodo, const QString &regime, const QString &estado,
                                const QString &versao)
    {
        // Writes a header for another period with the given regime, state and version, plus one
        // item of value 100 under type '1'. `ExisteMovimento` then passes for that period, so the
        // annex tests reach the `Anexos` step for 07/2015.
        Cabecalho c;
        c.periodo = periodo;
        c.regime = regime;
        c.estado = estado;
        c.versao = versao;
        c.gravar();
        teste::executar(QStringLiteral("INSERT INTO PELK_Itens_Declaracao (IE, PERIODO, TIPO_DECLARACAO, NUM_ITEM, "
                                       "VAL_ITEM) VALUES (%1, '%2', '1', 1, 100)")
                            .arg(ie(), periodo));
    }

    // Runs a default-built chain, whose refusals are named after the `etapasGeracao` steps, with a
    // progress recorder that is thrown away. Tests that check the display build their own
    // `GravadorProgresso` and call `executar` directly.
    ResultadoCadeia gerar(const QString &regime, const QString &periodo, const QString &tipo = Original)
    {
        GravadorProgresso p;
        return CadeiaVerificacoes().executar({regime, periodo, tipo}, p);
    }

private slots:
    void init()
    {
        amb = std::make_unique<teste::Ambiente>();
        QVERIFY(amb->abrirBancoNovo());
        // With today on 13/12/2026, 12/2026 is the running month and `PeriodoLiberado` refuses it.
        // 11/2026 is accepted, as the rows "mês corrente" and "mês anterior é liberado" check.
        fixarHoje(QDate(2026, 12, 13));
        // Gates may be registered only once, and a second registration throws `Erro`. They are
        // removed before and after each test so that a gate left over would not make a later
        // registration throw.
        removerPortoesAnexos();
        // The chain writes period, type and regime into the context even when it refuses
        // (`contextoFicaEscritoAposARecusa`). Clearing it here keeps one test's run from being
        // read by the next.
        Contexto::atual().limpar();
        pelk::Contexto::atual().definirRegime(std::nullopt);
        msgs().limpar();
    }
    void cleanup()
    {
        // An empty `QDate` ends the fixed date, so tests run after this class see the real clock
        // again.
        fixarHoje(QDate());
        removerPortoesAnexos();
        amb.reset();
    }

    // ---- the chain's own behaviour ----

    void paraNaPrimeiraRecusaEMostraSoASuaMensagem()
    {
        // A is ok, B refuses with an exclamation icon, C would refuse too. Only A and B run, the
        // result names B, and exactly one box appears: B's text and icon, an Ok button and the
        // title "Aviso do Sistema".
        QStringList rodadas;
        const CadeiaVerificacoes cadeia({etapa("A", rodadas), etapa("B", rodadas, Achados::recusa("recusa de B", Icone::Exclamacao)),
                                         etapa("C", rodadas, Achados::recusa("recusa de C"))});
        GravadorProgresso p;
        // An empty parameter set is enough here, because these made-up steps ignore it and the
        // chain reads nothing from it on its own.
        const ResultadoCadeia r = cadeia.executar({}, p);
        QVERIFY(!r.aprovada);
        QCOMPARE(r.etapa, QStringLiteral("B"));
        QCOMPARE(rodadas, (QStringList{"A", "B"}));
        QCOMPARE(msgs().mostradas().size(), 1);
        const Mensagem &m = msgs().mostradas().first();
        QCOMPARE(m.texto, QStringLiteral("recusa de B"));
        QCOMPARE(m.icone, Icone::Exclamacao);
        QCOMPARE(m.botoes, Botoes::Ok);
        QCOMPARE(m.titulo, QStringLiteral("Aviso do Sistema"));
        // The chain touches the display only when a step has made it visible. With no step calling
        // `mostrar`, no event is recorded at all, not even "ocultar".
        QVERIFY(p.eventos.isEmpty());   // no step showed the display, none hides it
    }

    void todasPassamNaOrdem()
    {
        QStringList rodadas;
        const CadeiaVerificacoes cadeia({etapa("A", rodadas), etapa("B", rodadas), etapa("C", rodadas)});
        GravadorProgresso p;
        // When every step passes, the result is approved with an empty step name, the steps ran in
        // list order, and no box was shown.
        const ResultadoCadeia r = cadeia.executar({}, p);
        QVERIFY(r.aprovada);
        QVERIFY(r.etapa.isEmpty());
        QCOMPARE(rodadas, (QStringList{"A", "B", "C"}));
        QVERIFY(msgs().mostradas().isEmpty());
    }

    void recusaComBarraVisivelEscondeABarra()
    {
        QStringList rodadas;
        // `falhaJaInformada` is a refusal whose box the step has already shown. The chain adds no
        // message, but still hides the display the step left visible. B never runs.
        const CadeiaVerificacoes cadeia({etapa("A", rodadas, Achados::falhaJaInformada(), true), etapa("B", rodadas)});
        GravadorProgresso p;
        QVERIFY(!cadeia.executar({}, p).aprovada);
        QCOMPARE(p.eventos, (QStringList{"mostrar", "50", "ocultar"}));
        QVERIFY(msgs().mostradas().isEmpty());   // the step's box was already shown
        QCOMPARE(rodadas, QStringList{"A"});
    }

    void perguntaOkSegueECompletaABarra()
    {
        QStringList rodadas;
        // Two boxes appear in this flow, first the refusal text and then the question. After Ok, B
        // runs and the chain completes the display to 100 before hiding it.
        const CadeiaVerificacoes cadeia({etapa("A", rodadas, perguntando(), true), etapa("B", rodadas)});
        msgs().responder(Resposta::Ok);
        GravadorProgresso p;
        QVERIFY(cadeia.executar({}, p).aprovada);
        QCOMPARE(rodadas, (QStringList{"A", "B"}));
        QCOMPARE(p.eventos, (QStringList{"mostrar", "50", "100", "ocultar"}));
        QCOMPARE(msgs().mostradas().size(), 2);
        const Mensagem &q = msgs().mostradas().at(1);
        QCOMPARE(q.texto, QStringLiteral("Deseja continuar?"));
        QCOMPARE(q.botoes, Botoes::OkCancelar);
        QCOMPARE(q.icone, Icone::Exclamacao);
        // The question uses the default title from `tituloPadrao`, not the "Aviso do Sistema"
        // title of refusal boxes.
        QCOMPARE(q.titulo, tituloPadrao());
    }

    void perguntaCancelarPara()
    {
        QStringList rodadas;
        const CadeiaVerificacoes cadeia({etapa("A", rodadas, perguntando(), true), etapa("B", rodadas)});
        // The queued answers are used in order: Ok for the refusal box, then Cancelar for the
        // question. So the run stops at A.
        msgs().responder(Resposta::Ok);        // the message
        msgs().responder(Resposta::Cancelar);  // the question
        GravadorProgresso p;
        const ResultadoCadeia r = cadeia.executar({}, p);
        QVERIFY(!r.aprovada);
        QCOMPARE(r.etapa, QStringLiteral("A"));
        QCOMPARE(rodadas, QStringList{"A"});
        // On cancel the display is hidden without the final "100", which marks only a full pass.
        QCOMPARE(p.eventos, (QStringList{"mostrar", "50", "ocultar"}));
    }

    void erroInesperadoRecusa()
    {
        QStringList rodadas;
        // A step that throws `Erro` is caught by the chain and turned into a refusal. One box is
        // shown, starting with the error's text, then "\r\nin " and its origin. Later steps do not
        // run.
        const CadeiaVerificacoes cadeia(
            {{QStringLiteral("A"), [](ExecucaoCadeia &) -> Achados { throw Erro(5u, "teste", "falha de teste"); }},
             etapa("B", rodadas)});
        GravadorProgresso p;
        QVERIFY(!cadeia.executar({}, p).aprovada);
        QVERIFY(rodadas.isEmpty());
        QCOMPARE(msgs().mostradas().size(), 1);
        QVERIFY(msgs().textos().first().startsWith(QStringLiteral("falha de teste\r\nin PELK.Dec0004.Command3_Click ")));
    }

    // ---- the steps of "Gerar Arquivo" on a database ----

    void declaracaoProntaPassa()
    {
        // `declaracaoPronta` stores a 04/2014 declaration that every step of the real chain
        // accepts. The other tests break it one field at a time.
        declaracaoPronta();
        GravadorProgresso p;
        const ResultadoCadeia r = CadeiaVerificacoes().executar({Normal, QStringLiteral("04/2014"), Original}, p);
        QVERIFY2(r.aprovada, qPrintable(msgs().textos().join(" | ")));
        QVERIFY(msgs().mostradas().isEmpty());
        // The display is shown once, moves through the milestones the steps set, and is hidden at
        // the end. A refusal cuts this list short, as `recusaDosDocumentosEscondeABarra` shows
        // ending at 30.
        QCOMPARE(p.eventos, (QStringList{"mostrar", "10", "20", "30", "40", "60", "80", "100", "ocultar"}));
        // The fixture's contributor gives 0. The field is filled only when
        // `ValidarEnergiaComunicacao` has run (`energiaSoQuandoAEtapaERodada`), hence
        // `value_or(-1)`.
        QCOMPARE(r.energiaComunicacao.value_or(-1), 0);
    }

    void etapasDeGeracao()
    {
        QStringList nomes;
        // This order is the contract the refusal rows rest on. For example, "sem movimento e
        // telefone inválido" expects `ExisteMovimento` because that step comes before
        // `ValidarTelefone`.
        for (const EtapaCadeia &e : etapasGeracao())
            nomes << e.nome;
        QCOMPARE(nomes, (QStringList{"Regime", "Periodo", "DeclaracaoAtual", "PeriodoMinimo", "InscricaoEstadual",
                                     "PeriodoLiberado", "JanelaRegime", "ExisteMovimento", "ValidarTelefone",
                                     "ValidarEmail", "ValidarECFTotalizador", "ValidarIncentivoFiscal",
                                     "ValidarNotaFiscais", "ValidarEnergiaComunicacao", "Anexos", "BuscarDeclaracao",
                                     "BuscarEstado", "VersaoApuracao", "BuscarRegime"}));
    }

    // Each row applies its SQL adjustments to the ready declaration and expects the chain to
    // refuse at the named step, with one Ok box whose text starts with the given message and whose
    // icon matches.
    void recusas_data()
    {
        QTest::addColumn<QString>("regime");
        QTest::addColumn<QString>("periodo");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QStringList>("ajustes");   // statements run on the ready declaration ("%IE%")
        QTest::addColumn<QString>("etapa");
        QTest::addColumn<QString>("mensagem");      // the one box shown (prefix)
        QTest::addColumn<int>("icone");

        // Icons travel as `int` through the data columns and are compared after casting in
        // `recusas`.
        const int aviso = int(Icone::Exclamacao), info = int(Icone::Informacao);
        const QString periodoMsg = QStringLiteral("Informe um Período Válido");
        const QString movimento = QStringLiteral("Declaração ORIGINAL ou RETIFICADORA sem registro de movimento! ");
        const QStringList nada;

        // An empty regime, or a regime without its code before " - ", is refused by the first step
        // with `AbrirApuracao`. That is the only step whose result sets `Foco::Regime`.
        QTest::newRow("regime e período vazios") << "" << "" << Original << nada << "Regime" << AbrirApuracao << aviso;
        QTest::newRow("regime sem código") << "NORMAL" << "04/2014" << Original << nada << "Regime" << AbrirApuracao
                                           << aviso;
        // The period must be exactly two-digit month, slash, four-digit year. Month 13, a
        // one-digit month, and any text after a valid period are all refused by `Periodo`.
        QTest::newRow("período vazio") << Normal << "" << Original << nada << "Periodo" << periodoMsg << aviso;
        QTest::newRow("mês 13") << Normal << "13/2014" << Original << nada << "Periodo" << periodoMsg << aviso;
        QTest::newRow("período incompleto") << Normal << "4/2014" << Original << nada << "Periodo" << periodoMsg << aviso;
        QTest::newRow("período com comando") << Normal << "04/2014' OR '1'='1" << Original << nada << "Periodo"
                                             << periodoMsg << aviso;
        QTest::newRow("tipo sem código") << Normal << "04/2014" << "ORIGINAL" << nada << "DeclaracaoAtual"
                                         << "Declaração não cadastrada" << aviso;

        // The floor is 01/2009. 12/2008 is refused by `PeriodoMinimo`, while 01/2009 gets past it
        // and stops at `ExisteMovimento`, since the fixture has no items in that period.
        QTest::newRow("12/2008") << Normal << "12/2008" << Original << nada << "PeriodoMinimo"
                                 << "Não é permitido declarações com período inferior a 01/2009!" << info;
        QTest::newRow("01/2009 passa o piso") << Normal << "01/2009" << Original << nada << "ExisteMovimento" << movimento
                                              << info;
        QTest::newRow("mês corrente") << Normal << "12/2026" << Original << nada << "PeriodoLiberado"
                                      << "Período não liberado para Geração\\Envio de Arquivo! Aguardar a finalização "
                                         "do Período de referência."
                                      << info;
        QTest::newRow("mês anterior é liberado") << Normal << "11/2026" << Original << nada << "ExisteMovimento"
                                                 << movimento << info;

        // `JanelaRegime` refusals per regime: microempresa at 04/2014, medicamento at 04/2010 but
        // not 03/2010, construtora at 02/2016, atacadista entradas at 01/2016. Atacadista saídas
        // at 02/2013 passes and stops at `ExisteMovimento`.
        QTest::newRow("microempresa") << "2 - MICROEMPRESA" << "04/2014" << Original << nada << "JanelaRegime"
                                      << "Período Inválido! Para declarações com regime de apuração 'MICROEMPRESA'."
                                      << info;
        QTest::newRow("medicamento 04/2010") << "6 - MEDICAMENTO" << "04/2010" << Original << nada << "JanelaRegime"
                                             << "Período Inválido! Para declarações com regime de apuração "
                                                "'MEDICAMENTOS - DEC. 13064'."
                                             << info;
        QTest::newRow("medicamento 03/2010 passa a janela") << "6 - MEDICAMENTO" << "03/2010" << Original << nada
                                                            << "ExisteMovimento" << movimento << info;
        QTest::newRow("construtora 02/2016") << "4 - CONSTRUTORA" << "02/2016" << Original << nada << "JanelaRegime"
                                             << "Período Inválido! Para declarações com regime de apuração "
                                                "'CONSTRUTORA'."
                                             << info;
        QTest::newRow("atacadista entradas 01/2016") << "3 - ATACADISTA ENTRADAS" << "01/2016" << Original << nada
                                                     << "JanelaRegime"
                                                     << "Período Inválido! Para declarações com regime de apuração "
                                                        "'ATACADISTA ENTRADAS'."
                                                     << info;
        QTest::newRow("atacadista saídas 02/2013 sem janela") << "7 - ATACADISTA SAÍDAS" << "02/2013" << Original
                                                              << nada << "ExisteMovimento" << movimento << info;

        // With two faults present, only the first step's message is shown. Removing all items
        // fails `ExisteMovimento` before the bad DDD is ever checked.
        QTest::newRow("sem movimento e telefone inválido: só o movimento")
            << Normal << "04/2014" << Original
            << QStringList{"DELETE FROM PELK_Itens_Declaracao", "UPDATE PELK_CONTRIBUINTE SET DDDFONE = '10'"}
            << "ExisteMovimento" << movimento << info;
        // The phone number change fails `ValidarTelefone`. The empty e-mail, checked by a later
        // step, produces no second box.
        QTest::newRow("telefone inválido e e-mail vazio: só o telefone")
            << Normal << "04/2014" << Original
            << QStringList{"UPDATE PELK_CONTRIBUINTE SET NUMFONE = '20999999', EMAIL = ''"} << "ValidarTelefone"
            << "Contribuinte com informações de contato inválida(s) para DDD e/ou Telefone no Cadastro da PELK ! \r"
               "Para liberar a geração/envio do arquivo da declaração é obrigatório \r"
               "o registro do DDD e Telefone do Contribuinte no Cadastro da PELK."
            << info;
        // An e-mail made only of a space is treated as empty by `ValidarEmail`.
        QTest::newRow("e-mail vazio") << Normal << "04/2014" << Original
                                      << QStringList{"UPDATE PELK_CONTRIBUINTE SET EMAIL = ' '"} << "ValidarEmail"
                                      << "Contribuinte com informações de contato inválida(s) para o campo Email no "
                                         "Cadastro da PELK ! \rPara liberar a geração/envio do arquivo da declaração é "
                                         "obrigatório \ro registro do Email do Contribuinte no Cadastro da PELK."
                                      << info;
        // The period column uses the YYYYMM key, so '201404' is the 04/2014 declaration. An ECF
        // row like this one, on its own, is refused by `ValidarECFTotalizador`.
        QTest::newRow("ECF inconsistente")
            << Normal << "04/2014" << Original
            << QStringList{"INSERT INTO PELK_ECF (IE, PERIODO, TIPO, NUMECF, DATAEMISSAO, VENDABRUTA) "
                           "VALUES (%IE%, '201404', '1', 1, '2014-04-02', 10)"}
            << "ValidarECFTotalizador" << "Foram encontrado(s) registro(s) de ECF(s) inconsistente(s). " << info;
        QTest::newRow("crédito presumido inconsistente")
            << Normal << "04/2014" << Original
            << QStringList{"INSERT INTO PELK_Itens_Declaracao VALUES (%IE%, '201404', '1', 24, 100)"}
            << "ValidarIncentivoFiscal"
            << "Foram encontrada(s) inconsistência(s) na PELK com relação ao cálculo do Crédito Presumido. " << info;
        // An output note with CFOP 5102, base 100 and ICMS 0 is refused by `ValidarNotaFiscais`.
        QTest::newRow("nota de saída sem ICMS")
            << Normal << "04/2014" << Original
            << QStringList{"INSERT INTO PELK_NOTAS_FISCAIS (IE, PERIODO, TIPO_DECLARACAO, TIPO, NUM_NOTA, MODELO, "
                           "SERIE, SUB_SERIE, CFOP, UF_REMET_DEST, CNPJ_REMET_DEST, VAL_TOT_NOTA, VAL_BASE_CALCULO, "
                           "VAL_ICMS_CALC, CANCELADA) VALUES (%IE%, '201404', '1', '2', 1, '01', '1', '0', 5102, "
                           "'QX', '1', 100, 100, 0, '0')"}
            << "ValidarNotaFiscais"
            << "Foram encontrado(s) registro(s) de Nota(s) Fiscal(is) de Saída inconsistente(s). " << info;

        // A "sem movimentos" declaration skips the movement check. With no header row for 03/2014,
        // it is `BuscarDeclaracao` that refuses.
        QTest::newRow("sem movimentos sem cabeçalho") << Normal << "03/2014" << SemMovimento << nada
                                                      << "BuscarDeclaracao" << "Declaração não cadastrada" << aviso;
        // A state of '0' or empty fails `BuscarEstado`. For the Simples regime the text depends on
        // the period: 02/2010 names the [Recolhimentos no Período] tab, while 03/2010 only asks to
        // open the declaration.
        QTest::newRow("estado 0") << Normal << "04/2014" << Original
                                  << QStringList{"UPDATE PELK_DECLARACAO SET ESTADO = '0'"} << "BuscarEstado"
                                  << AbrirApuracao << info;
        QTest::newRow("estado vazio") << Normal << "04/2014" << Original
                                      << QStringList{"UPDATE PELK_DECLARACAO SET ESTADO = ''"} << "BuscarEstado"
                                      << AbrirApuracao << info;
        QTest::newRow("estado 0, simples 02/2010")
            << Simples << "02/2010" << Original
            << QStringList{"INSERT INTO PELK_DECLARACAO VALUES (%IE%, '201002', '1', NULL, '0', '5', 216)",
                           "INSERT INTO PELK_Itens_Declaracao VALUES (%IE%, '201002', '1', 1, 1)"}
            << "BuscarEstado"
            << "Você deve abrir a Declaração e clicar na ficha [Recolhimentos no Período], antes de gerar o arquivo."
            << info;
        QTest::newRow("estado 0, simples 03/2010")
            << Simples << "03/2010" << Original
            << QStringList{"INSERT INTO PELK_DECLARACAO VALUES (%IE%, '201003', '1', NULL, '0', '5', 216)",
                           "INSERT INTO PELK_Itens_Declaracao VALUES (%IE%, '201003', '1', 1, 1)"}
            << "BuscarEstado" << "Você deve abrir a Declaração, antes de gerar o arquivo." << info;
        // Version 215 or NULL is refused for the normal regime. Only the prefix is compared, so
        // the NULL row checks the start of the text. For Simples, 215 is refused at 02/2010, but
        // `aprovadas` accepts it at 03/2010.
        QTest::newRow("versão 215, normal") << Normal << "04/2014" << Original
                                            << QStringList{"UPDATE PELK_DECLARACAO SET VersaoApuracao = 215"}
                                            << "VersaoApuracao"
                                            << "Você deve abrir a Declaração e clicar na ficha [Apuração do Imposto], "
                                               "\rpara atualizar versão da Declaração antes de gerar o arquivo."
                                            << info;
        QTest::newRow("versão ausente, normal") << Normal << "04/2014" << Original
                                                << QStringList{"UPDATE PELK_DECLARACAO SET VersaoApuracao = NULL"}
                                                << "VersaoApuracao"
                                                << "Você deve abrir a Declaração e clicar na ficha [Apuração do "
                                                   "Imposto], "
                                                << info;
        QTest::newRow("versão 215, simples 02/2010")
            << Simples << "02/2010" << Original
            << QStringList{"INSERT INTO PELK_DECLARACAO VALUES (%IE%, '201002', '1', NULL, '1', '5', 215)",
                           "INSERT INTO PELK_Itens_Declaracao VALUES (%IE%, '201002', '1', 1, 1)"}
            << "VersaoApuracao"
            << "Você deve abrir a Declaração e clicar na ficha [Recolhimentos no Período], \rpara atualizar versão da "
               "Declaração antes de gerar o arquivo."
            << info;
        // The fixture's header stores regime 1. Choosing 5 is refused by `BuscarRegime`, and a
        // NULL stored regime is refused with `AbrirApuracao`.
        QTest::newRow("regime gravado 1, escolhido 5")
            << Simples << "04/2014" << Original << nada << "BuscarRegime"
            << "Para alterar o Regime de Apuração você deve abrir a Declaração, antes de gerar o arquivo." << info;
        QTest::newRow("regime gravado ausente") << Normal << "04/2014" << Original
                                                << QStringList{"UPDATE PELK_DECLARACAO SET REGIME = NULL"}
                                                << "BuscarRegime" << AbrirApuracao << info;
    }
    void recusas()
    {
        QFETCH(QString, regime);
        QFETCH(QString, periodo);
        QFETCH(QString, tipo);
        QFETCH(QStringList, ajustes);
        QFETCH(QString, etapa);
        QFETCH(QString, mensagem);
        QFETCH(int, icone);
        declaracaoPronta();
        // The loop variable is a copy because `QString::replace` changes its string in place,
        // which leaves the fetched list as it is.
        for (QString sql : ajustes)
            teste::executar(sql.replace(QStringLiteral("%IE%"), ie()));

        const ResultadoCadeia r = gerar(regime, periodo, tipo);
        QVERIFY(!r.aprovada);
        QCOMPARE(r.etapa, etapa);
        // Only a refusal by the `Regime` step asks the caller to focus the regime field. Every
        // other step leaves the focus at `Nenhum`.
        QCOMPARE(r.foco, etapa == QLatin1String("Regime") ? Foco::Regime : Foco::Nenhum);
        QCOMPARE(msgs().mostradas().size(), 1);
        const Mensagem &m = msgs().mostradas().first();
        QVERIFY2(m.texto.startsWith(mensagem), qPrintable(m.texto));
        QCOMPARE(int(m.icone), icone);
        QCOMPARE(m.botoes, Botoes::Ok);
        QCOMPARE(m.titulo, QStringLiteral("Aviso do Sistema"));
    }

    void aprovadas_data()
    {
        QTest::addColumn<QString>("regime");
        QTest::addColumn<QString>("periodo");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QStringList>("ajustes");
        // A "sem movimentos" declaration passes with no items and a NULL version, because neither
        // movement nor version is required of it.
        QTest::newRow("sem movimentos: sem movimento nem versão")
            << Normal << "03/2014" << SemMovimento
            << QStringList{"INSERT INTO PELK_DECLARACAO VALUES (%IE%, '201403', '3', NULL, '2', '1', NULL)"};
        QTest::newRow("versão 215, simples 03/2010")
            << Simples << "03/2010" << Original
            << QStringList{"INSERT INTO PELK_DECLARACAO VALUES (%IE%, '201003', '1', NULL, '1', '5', 215)",
                           "INSERT INTO PELK_Itens_Declaracao VALUES (%IE%, '201003', '1', 1, 1)"};
        // A declaration whose state is '3' passes, since only '0' and empty states are refused.
        QTest::newRow("estado somente leitura") << Normal << "04/2014" << Original
                                                << QStringList{"UPDATE PELK_DECLARACAO SET ESTADO = '3'"};
        // Without any gates registered, 06/2015 still passes, while 07/2015 is refused at
        // `Anexos`. The annex step only applies from 07/2015 on.
        QTest::newRow("06/2015 não passa pelos anexos")
            << Normal << "06/2015" << Original
            << QStringList{"INSERT INTO PELK_DECLARACAO VALUES (%IE%, '201506', '1', NULL, '1', '1', 216)",
                           "INSERT INTO PELK_Itens_Declaracao VALUES (%IE%, '201506', '1', 1, 1)"};
    }
    void aprovadas()
    {
        QFETCH(QString, regime);
        QFETCH(QString, periodo);
        QFETCH(QString, tipo);
        QFETCH(QStringList, ajustes);
        declaracaoPronta();
        for (QString sql : ajustes)
            teste::executar(sql.replace(QStringLiteral("%IE%"), ie()));
        // On failure, the texts of all boxes shown are joined into the report, so the refusing
        // step can be seen.
        QVERIFY2(gerar(regime, periodo, tipo).aprovada, qPrintable(msgs().textos().join(" | ")));
        QVERIFY(msgs().mostradas().isEmpty());
    }

    void inscricaoComDigitoErrado()
    {
        declaracaoPronta();
        // Keeps the first eight characters and replaces the next one with the following digit,
        // wrapping 9 to 0. For example, an inscription ending in 7 becomes one ending in 8, which
        // `InscricaoEstadual` rejects.
        const QString errada = ie().left(8) + QString::number((ie().right(1).toInt() + 1) % 10);
        teste::definirContribuinte(errada);
        const ResultadoCadeia r = gerar(Normal, QStringLiteral("04/2014"));
        QCOMPARE(r.etapa, QStringLiteral("InscricaoEstadual"));
        QCOMPARE(msgs().textos(), QStringList{QStringLiteral("Inscrição Estadual Inválida! Para fazer as novas "
                                                             "declarações será\r necessário um novo cadastro com a "
                                                             "inscrição válida")});
        QCOMPARE(msgs().mostradas().first().icone, Icone::Exclamacao);
    }

    void contextoFicaEscritoAposARecusa()
    {
        declaracaoPronta();
        // The refusal at `PeriodoMinimo` still leaves period, type and regime in the context. The
        // regime keeps only the code, "5", taken from "5 - SIMPLES NACIONAL".
        QCOMPARE(gerar(Simples, QStringLiteral("12/2008"), SemMovimento).etapa, QStringLiteral("PeriodoMinimo"));
        QCOMPARE(Contexto::atual().periodo(), QStringLiteral("12/2008"));
        QCOMPARE(Contexto::atual().tipo(), SemMovimento);
        QCOMPARE(ModPelk::strRegime(), QStringLiteral("5"));
    }

    void cabecalhoNaoMudaORegimeGravado()
    {
        declaracaoPronta();
        // Refused at `BuscarRegime`, the run leaves the stored regime at 1. `strEstado` holds the
        // state read from the stored header.
        gerar(Simples, QStringLiteral("04/2014"));
        QCOMPARE(teste::valor(QStringLiteral("SELECT REGIME FROM PELK_DECLARACAO")), QStringLiteral("1"));
        QCOMPARE(ModPelk::strEstado, QStringLiteral("1"));
    }

    void recusaDosDocumentosEscondeABarra()
    {
        declaracaoPronta();
        // CFOP 5100 makes `ValidarNotaFiscais` refuse. The display, last set to 30, is hidden
        // without reaching 40.
        Nota n;
        n.cfop = 5100;
        n.gravar();
        GravadorProgresso p;
        const ResultadoCadeia r = CadeiaVerificacoes().executar({Normal, QStringLiteral("04/2014"), Original}, p);
        QCOMPARE(r.etapa, QStringLiteral("ValidarNotaFiscais"));
        QCOMPARE(p.eventos, (QStringList{"mostrar", "10", "20", "30", "ocultar"}));
    }

    void valorAltoRespondidoComOkSegue()
    {
        declaracaoPronta();
        // A total of 600000 with ICMS 1 passes the consistency check but brings up a question. The
        // first Ok answers the message and the second answers the question, so the display ends
        // "80", "100", "ocultar".
        Nota n;
        n.total = QStringLiteral("600000");
        n.icms = QStringLiteral("1");
        n.gravar();
        msgs().responder(Resposta::Ok);
        msgs().responder(Resposta::Ok);
        GravadorProgresso p;
        QVERIFY(CadeiaVerificacoes().executar({Normal, QStringLiteral("04/2014"), Original}, p).aprovada);
        QCOMPARE(msgs().mostradas().size(), 2);
        QCOMPARE(msgs().mostradas().at(1).texto, QStringLiteral("Deseja continuar a geração do arquivo da PELK para envio?"));
        QCOMPARE(p.eventos.mid(p.eventos.size() - 3), (QStringList{"80", "100", "ocultar"}));

        // Second run on the same database: the recorder and events are cleared so that only this
        // run's boxes and events are compared. This time the question gets Cancelar.
        msgs().limpar();
        msgs().responder(Resposta::Ok);
        msgs().responder(Resposta::Cancelar);
        p.eventos.clear();
        const ResultadoCadeia r = CadeiaVerificacoes().executar({Normal, QStringLiteral("04/2014"), Original}, p);
        QCOMPARE(r.etapa, QStringLiteral("ValidarNotaFiscais"));
        // Cancelling the question hides the display at 80 and names `ValidarNotaFiscais` as the
        // refusing step.
        QCOMPARE(p.eventos.mid(p.eventos.size() - 2), (QStringList{"80", "ocultar"}));
    }

    // ---- the annex gates ----

    void anexosIndisponiveisRecusamDe072015()
    {
        // With no gates registered, any period from 07/2015 is refused at `Anexos` with a single
        // box saying the feature is not available.
        declaracaoPronta();
        outraDeclaracao(QStringLiteral("201507"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("216"));
        const ResultadoCadeia r = gerar(Normal, QStringLiteral("07/2015"));
        QCOMPARE(r.etapa, QStringLiteral("Anexos"));
        QCOMPARE(msgs().mostradas().size(), 1);
        QVERIFY(msgs().textos().first().contains(QStringLiteral("não está disponível")));
    }

    void portoesRegistradosRodamEmOrdem()
    {
        declaracaoPronta();
        outraDeclaracao(QStringLiteral("201507"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("216"));
        // A CNAE starting with 61 sets `energiaComunicacao` to 1, which the gates receive and the
        // result reports.
        teste::executar(QStringLiteral("UPDATE PELK_CONTRIBUINTE SET CNAE = '6110801'"));
        QStringList chamadas;
        // Builds a gate that records its name, the declaration key, the energy flag and the
        // regime, then shows the display at 30. It either completes and hides the display and
        // approves, or refuses with "<name> inconsistente".
        auto portao = [&chamadas](const QString &nome, bool aprova) {
            return [&chamadas, nome, aprova](const DeclaracaoExaminada &d, IndicadorProgresso &p) {
                chamadas << QStringLiteral("%1 %2 %3 %4 %5 %6")
                                    .arg(nome, d.chave.ieTexto(), d.chave.periodoChave(), d.chave.tipoTexto())
                                    .arg(d.energiaComunicacao)
                                    .arg(int(d.regime));
                p.mostrar();
                p.definir(30);
                if (aprova) {
                    p.definir(100);
                    p.ocultar();
                    return Achados::ok();
                }
                return Achados::recusa(nome + QStringLiteral(" inconsistente"));
            };
        };
        registrarPortoesAnexos(portao("ECF", true), portao("SerieD", true));
        QVERIFY(portoesAnexosDisponiveis());
        ResultadoCadeia r = gerar(Normal, QStringLiteral("07/2015"));
        QVERIFY(r.aprovada);
        QCOMPARE(r.energiaComunicacao.value_or(-1), 1);
        // Both gates get the same declaration, in registration order: its IE, the period key
        // 201507, type 1, energy flag 1 and regime 1.
        QCOMPARE(chamadas, (QStringList{"ECF " + ie() + " 201507 1 1 1", "SerieD " + ie() + " 201507 1 1 1"}));

        // The seam is claimed once: a second registration is a fault of the build.
        QVERIFY_THROWS_EXCEPTION(Erro, registrarPortoesAnexos(portao("ECF", false), portao("SerieD", true)));
        // A second registration throws even when one of the gates is empty, because the seam is
        // already taken.
        QVERIFY_THROWS_EXCEPTION(Erro, registrarPortoesAnexos(portao("ECF", true), PortaoAnexo()));

        chamadas.clear();
        removerPortoesAnexos();
        registrarPortoesAnexos(portao("ECF", false), portao("SerieD", true));
        GravadorProgresso p;
        r = CadeiaVerificacoes().executar({Normal, QStringLiteral("07/2015"), Original}, p);
        QCOMPARE(r.etapa, QStringLiteral("Anexos"));
        // ECF refuses, so SerieD is never called. The only box is ECF's text, and the chain hides
        // the display the gate left at 30.
        QCOMPARE(chamadas.size(), 1);
        QCOMPARE(msgs().textos(), QStringList{QStringLiteral("ECF inconsistente")});
        QCOMPARE(p.eventos.mid(p.eventos.size() - 3), (QStringList{"mostrar", "30", "ocultar"}));
    }

    void energiaSoQuandoAEtapaERodada()
    {
        declaracaoPronta();
        // 12/2008 is refused before `ValidarEnergiaComunicacao` runs, so the result carries no
        // value at all, not 0.
        QVERIFY(!gerar(Normal, QStringLiteral("12/2008")).energiaComunicacao.has_value());
        teste::executar(QStringLiteral("UPDATE PELK_CONTRIBUINTE SET CNAE = '4922001'"));
        QCOMPARE(gerar(Normal, QStringLiteral("04/2014")).energiaComunicacao.value_or(-1), 1);
    }

    // A seven-digit CNAE in the 492, 511, 351, 60 or 61 groups gives 1. Codes in 512 or 62, the
    // six-digit "601010", empty and null all give 0.
    void energiaComunicacao_data()
    {
        QTest::addColumn<QString>("cnae");
        QTest::addColumn<int>("esperado");
        QTest::newRow("492 transporte rodoviário") << "4922001" << 1;
        QTest::newRow("511 transporte aéreo") << "5111100" << 1;
        QTest::newRow("351 energia elétrica") << "3511501" << 1;
        QTest::newRow("60 rádio e televisão") << "6010100" << 1;
        QTest::newRow("61 telecomunicações") << "6110801" << 1;
        QTest::newRow("512") << "5120000" << 0;
        QTest::newRow("62") << "6201501" << 0;
        QTest::newRow("seis dígitos começando por 60") << "601010" << 0;
        QTest::newRow("vazio") << "" << 0;
        QTest::newRow("sem valor") << QString() << 0;
    }
    void energiaComunicacao()
    {
        QFETCH(QString, cnae);
        QFETCH(int, esperado);
        Contribuinte c;
        c.cnae = cnae;
        c.gravar();
        // The step's function is called on its own with the fixture's numeric IE. It reads the
        // contributor row that was just stored.
        QCOMPARE(ValidarEnergiaComunicacao(ieNumero()), esperado);
    }

    // With no contributor row stored, the function returns 0 rather than refusing.
    void energiaSemContribuinte() { QCOMPARE(ValidarEnergiaComunicacao(ieNumero()), 0); }

    // ---- header readers ----

    void leitoresDoCabecalho_data()
    {
        QTest::addColumn<QString>("estado");
        QTest::addColumn<QString>("regime");
        QTest::addColumn<QString>("versao");
        QTest::addColumn<int>("estadoLido");
        QTest::addColumn<int>("regimeLido");
        QTest::addColumn<int>("versaoLida");
        QTest::newRow("preenchido") << "2" << "7" << "216" << 2 << 7 << 216;
        QTest::newRow("vazios") << "" << "" << "" << 0 << 0 << 0;
        QTest::newRow("sem valor") << QString() << QString() << "" << 0 << 0 << 0;
        QTest::newRow("regime que não é número") << "1" << "X" << "215" << 1 << 0 << 215;
    }
    void leitoresDoCabecalho()
    {
        QFETCH(QString, estado);
        QFETCH(QString, regime);
        QFETCH(QString, versao);
        Cabecalho c;
        c.estado = estado;
        c.regime = regime;
        c.versao = versao;
        c.gravar();
        // `QTEST` compares each reader's result with the named column of the current data row.
        QTEST(BuscarEstado(chaveFixa()), "estadoLido");
        QTEST(BuscarRegime(chaveFixa()), "regimeLido");
        QTEST(VersaoApuracao(chaveFixa()), "versaoLida");
        // Another type of the same period has no row.
        QCOMPARE(BuscarEstado(chaveFixa(QStringLiteral("2"))), 0);
        QCOMPARE(BuscarRegime(chaveFixa(QStringLiteral("2"))), 0);
        QVERIFY(msgs().mostradas().isEmpty());
    }

    void leitorComErroInformaERetornaZero()
    {
        // A default header is written, then its table is renamed so that the reader's query fails.
        // `BuscarEstado` returns 0 and shows a "Informe ao Suporte:" box naming itself as the
        // origin.
        Cabecalho{}.gravar();
        teste::executar(QStringLiteral("ALTER TABLE PELK_DECLARACAO RENAME TO Outra"));
        QCOMPARE(BuscarEstado(chaveFixa()), 0);
        QVERIFY(msgs().textos().last().startsWith(QStringLiteral("Informe ao Suporte:")));
        QVERIFY(msgs().textos().last().contains(QStringLiteral("no Projeto PELK.Dec0004.BuscarEstado ")));
    }
};

PELK_TESTE_SEM_JANELAS(TstCadeiaVerificacoes)
#include "tst_cadeiaverificacoes.moc"
