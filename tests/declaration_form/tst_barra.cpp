// Sheet changes and their runs, the toolbar's clean / save / delete / close, the dispatch to the
// procedures the other subsystems plug in, the item store and the rules that keep a declaration
// from being marked assessed, or written at all, when it must not be.
#include "ProgramaTestes.h"
#include "ApoioFormulario.h"
#include "CaixaValor.h"
#include "NomesServicos.h"

#include <QAction>
#include <QGroupBox>
#include <QProgressBar>
#include <QSignalSpy>

using namespace pelk;
using namespace pelk::formulario;
using namespace pelk::teste;

namespace {

// The assessment save as the assessment sheet does it: items 1 to 57 from the map.
bool salvarApuracao(Dec0003 &f)
{
    // Writes items 1 to 57 from the form's item map through gravarItens and returns whether that
    // write succeeded, so a test can check what was really stored.
    return f.gravarItens(MapaItens::faixa(1, 57));
}

}  // namespace

// Each slot builds one declaration form over a shared database and the fakes below, drives it
// through its toolbar and tab changes, and checks three things: the order of logged procedure
// calls, the messages shown, and what was stored. init resets every shared registration and global
// flag before each slot.
class TstBarra : public QObject {
    Q_OBJECT
    std::unique_ptr<Ambiente> amb;
    // Stands in for the main window; fecharSemPendencias reads its barraHabilitada to see whether
    // the toolbar is disabled while the form is open and enabled again after it closes.
    JanelaFalsa janela;
    // Collects the names the spies append, in call order; the tests compare whole lists, so an
    // extra or missing call fails them.
    Registro log;
    // Fake assessment run: entradas records what each run was given, resultado is what it hands
    // back, and progresso is what it reports to the form's progress bar.
    ApuracaoFalsa apuracao;
    // Fake payments-sheet hand-over: recolhido is what it reports as paid per line; entregas,
    // mostrado and aberturas record what the form handed it and how often it was told the sheet
    // opened.
    QuadroFalso quadro;
    // Counts calls to the ListaDeclaracoes service; a form that really closes shows the
    // declaration list, so a value of 0 after a close means the form stayed open.
    int listaMostrada = 0;

    // The environment's message recorder: tests clear it, preset the answer with responder, and
    // read back texto, titulo, icone and botoes of each message shown.
    GravadorMensagens &msgs() { return amb->mensagens(); }

    // Gives tabs 0 to 8 a builder with no widgets, so each of those nine sheets counts as plugged
    // in; without this the toolbar reports the sheet as unavailable.
    void registrarFichas()
    {
        for (int i = 0; i < 9; ++i)
            registrarFicha(i, construtor({}));
    }

    // Every procedure the form may call, and the assessment run, logging themselves.
    void registrarEspioes()
    {
        using namespace procedimentos;
        // A spy for every procedure the form may dispatch, so each call shows up in log by name,
        // with its argument where the spy records one.
        for (const Procedimento &n :
             {Confirmar_Tab_01, Confirmar_Tab_02, Confirmar_Tab_03, Confirmar_Tab_04, Confirmar_Tab_05, Confirmar_Tab_06,
              Confirmar_Tab_07, Confirmar_Tab_09, Confirmar_Tab_10, Excluir, Deletar_KOMR, Limpar_Tela,
              Busca_Valores_Tab_07, Interface_FichaApuracao, Acumular_CreditosEntradas, Busca_Valores_Tab_10,
              Acumular_Faturamento_Producao, Acumular_IncentivoFiscal, Calcula_Recolhimento_Devido,
              Busca_Valores_Tab_09, Excluir_Recolhimento})
            registrarEspiao(log, n);
        // The run may only be registered once (a second registration raises
        // ErroRegistroDuplicado), so a test that already registered its own fake keeps it.
        if (!apuracaoRegistrada())
            registrarApuracaoFalsa(log, apuracao);
    }

    // The assessment save that really stores (and logs itself).
    void registrarApuracaoQueGrava()
    {
        // Replaces the logging-only spy so the assessment save really writes items 1 to 57, which
        // lets tests read stored items and the declaration's state afterwards.
        substituirProcedimento(procedimentos::Confirmar_Tab_07, [this](Dec0003 &f) {
            log.chamadas << procedimentos::Confirmar_Tab_07;
            return salvarApuracao(f);
        });
    }

    // Creates the declaration row, opens the form, then clears the log and the messages so that
    // the calls and messages from loading do not show up in the test's assertions.
    std::unique_ptr<Dec0003> abrir(const DadosDeclaracao &d)
    {
        prepararDeclaracao(d);
        auto f = abrirFormulario();
        log.limpar();
        msgs().limpar();
        return f;
    }

private slots:
    // One fresh database for the whole class; the main window and the list service are registered
    // once and torn down in reverse order in cleanupTestCase.
    void initTestCase()
    {
        amb = std::make_unique<Ambiente>();
        QVERIFY(amb->abrirBancoNovo());
        definirJanelaPrincipal(&janela);
        // The list service only counts how often it is shown; the widget it receives is ignored.
        servicos::registrar(servicos::nomes::ListaDeclaracoes, [this](QWidget *) { ++listaMostrada; });
    }
    void cleanupTestCase()
    {
        servicos::limpar();
        definirJanelaPrincipal(nullptr);
        amb.reset();
    }
    // Resets everything the slots share so no registration, answer, fake result or flag leaks from
    // one slot into the next.
    void init()
    {
        limparRegistrosDec0003();
        msgs().limpar();
        log.limpar();
        apuracao = ApuracaoFalsa();
        quadro = QuadroFalso();
        listaMostrada = 0;
        // These ModPelk flags are globals the form reads and writes; left set, the next slot would
        // open with an assessment pending or already done.
        ModPelk::Dec0003_bolMudouRegime = false;
        ModPelk::bolApurado = false;
        // gravacaoDeItensNumaSoTransacao creates this trigger; dropping it here keeps a failed run
        // of that slot from breaking every later write.
        executar(QStringLiteral("DROP TRIGGER IF EXISTS falha_item"));
    }

    // ---- save, clean and delete ----------------------------------------------------------------

    void gravarDespachaParaAFichaAtual_data()
    {
        // Pairs each tab index with the single save procedure it must dispatch to: tab 7 uses
        // Confirmar_Tab_10, tab 8 uses Confirmar_Tab_09 with argument 0, and no row expects
        // Confirmar_Tab_08.
        QTest::addColumn<int>("ficha");
        QTest::addColumn<QString>("chamada");
        QTest::newRow("entradas") << 0 << "Confirmar_Tab_01";
        QTest::newRow("saidas") << 1 << "Confirmar_Tab_02";
        QTest::newRow("taloes") << 2 << "Confirmar_Tab_03";
        QTest::newRow("ecf") << 3 << "Confirmar_Tab_04";
        QTest::newRow("transporte") << 4 << "Confirmar_Tab_05";
        QTest::newRow("intermunicipal") << 5 << "Confirmar_Tab_06";
        QTest::newRow("apuracao") << 6 << "Confirmar_Tab_07";
        QTest::newRow("incentivo") << 7 << "Confirmar_Tab_10";
        QTest::newRow("recolhimentos") << 8 << "Confirmar_Tab_09(0)";
    }
    // Toolbar button 3 saves; the log is cleared after the tab change so only the save's own call
    // is compared.
    void gravarDespachaParaAFichaAtual()
    {
        QFETCH(int, ficha);
        QFETCH(QString, chamada);
        registrarFichas();
        registrarEspioes();
        DadosDeclaracao d;
        d.periodo = QStringLiteral("12/2013");
        d.komr = QStringLiteral("1");
        d.cabecalho = false;
        auto f = abrir(d);
        f->TabDec()->setCurrentIndex(ficha);
        log.limpar();
        f->Toolbar1_ButtonClick(3);
        QCOMPARE(log.chamadas, QStringList{chamada});
        // The declaration's row is made before the sheet is saved.
        QCOMPARE(estadoGuardado(), QStringLiteral("1"));
        // The declaration row written by the save carries REGIME "1".
        QCOMPARE(valor(QStringLiteral("SELECT REGIME FROM PELK_DECLARACAO")), QStringLiteral("1"));
    }

    // No sheet is registered here, so the current tab 0 has no builder behind it.
    void gravarNaFichaSemSubsistema()
    {
        registrarEspioes();
        auto f = abrir(DadosDeclaracao());
        f->Toolbar1_ButtonClick(3);
        QCOMPARE(log.chamadas, QStringList());
        QCOMPARE(msgs().textos(),
                 QStringList{QStringLiteral("A ficha \"Notas Fiscais de Entradas\" não está disponível nesta versão do programa.")});
        // Clean (button 1) and delete (button 4) also report the missing sheet: one message each,
        // three in all, and still no procedure runs.
        f->Toolbar1_ButtonClick(1);
        f->Toolbar1_ButtonClick(4);
        QCOMPARE(msgs().mostradas().size(), 3);
        QCOMPARE(log.chamadas, QStringList());
    }

    void limparSoNasFichasDeDocumentos_data()
    {
        // Only the document sheets 0 to 5 dispatch a clean, with the tab index as argument; tabs 6
        // to 9 ignore button 1 silently.
        QTest::addColumn<int>("ficha");
        QTest::addColumn<QStringList>("chamadas");
        for (int i = 0; i <= 5; ++i)
            QTest::addRow("ficha %d", i) << i << QStringList{QStringLiteral("Limpar_Tela(%1)").arg(i)};
        for (int i = 6; i <= 9; ++i)
            QTest::addRow("ficha %d", i) << i << QStringList();
    }
    void limparSoNasFichasDeDocumentos()
    {
        QFETCH(int, ficha);
        QFETCH(QStringList, chamadas);
        registrarFichas();
        registrarEspioes();
        DadosDeclaracao d;
        d.periodo = QStringLiteral("12/2013");
        d.komr = QStringLiteral("1");
        auto f = abrir(d);
        f->TabDec()->setCurrentIndex(ficha);
        log.limpar();
        f->Toolbar1_ButtonClick(1);
        QCOMPARE(log.chamadas, chamadas);
        QVERIFY(msgs().mostradas().isEmpty());
    }

    void excluirPorFicha_data()
    {
        // Delete dispatches Excluir with the tab index on sheets 0 to 5 and Deletar_KOMR on tab 7;
        // the assessment (6) and payments (8) sheets do nothing.
        QTest::addColumn<int>("ficha");
        QTest::addColumn<QStringList>("chamadas");
        for (int i = 0; i <= 5; ++i)
            QTest::addRow("ficha %d", i) << i << QStringList{QStringLiteral("Excluir(%1)").arg(i)};
        QTest::newRow("apuracao") << 6 << QStringList();
        QTest::newRow("incentivo") << 7 << QStringList{QStringLiteral("Deletar_KOMR")};
        QTest::newRow("recolhimentos") << 8 << QStringList();
    }
    void excluirPorFicha()
    {
        QFETCH(int, ficha);
        QFETCH(QStringList, chamadas);
        registrarFichas();
        registrarEspioes();
        DadosDeclaracao d;
        d.periodo = QStringLiteral("12/2013");
        d.komr = QStringLiteral("1");
        auto f = abrir(d);
        f->TabDec()->setCurrentIndex(ficha);
        log.limpar();
        // Button 4 deletes; no confirmation answer is preset, and the test only checks which
        // procedure ran.
        f->Toolbar1_ButtonClick(4);
        QCOMPARE(log.chamadas, chamadas);
    }

    // ---- the assessment run ----------------------------------------------------------------------

    void apuracaoMarcaADeclaracaoDepoisDeGravar()
    {
        registrarFichas();
        registrarEspioes();
        registrarApuracaoQueGrava();
        // The run returns item 40 as 100000 cents and lists it in escritos, because only items
        // named there are written back to the sheet.
        apuracao.resultado.itens = {{40, Moeda::deCentavos(100000)}};
        apuracao.resultado.escritos = {40};
        apuracao.progresso = {10, 20, 55, 90, 100};
        // With this flag set at opening, the form starts with the assessment pending
        // (bolFaltaApurar true).
        ModPelk::Dec0003_bolMudouRegime = true;
        auto f = abrir(DadosDeclaracao());
        QVERIFY(f->bolFaltaApurar());
        QList<int> barra;
        // Records every value the bar takes, to compare with the fake's progress list in order.
        connect(f->PrgTermo(), &QProgressBar::valueChanged, this, [&barra](int v) { barra << v; });
        // Entering tab 6 runs the whole sequence: load the stored items, build the interface, run
        // a complete assessment, then save.
        f->TabDec()->setCurrentIndex(6);
        QCOMPARE(log.chamadas, (QStringList{"Busca_Valores_Tab_07", "Interface_FichaApuracao", "Apuracao(Completa)",
                                            "Confirmar_Tab_07"}));
        // The bar shows the run's progress.
        QCOMPARE(barra, (QList<int>{10, 20, 55, 90, 100}));
        // Only because the save succeeded is the declaration marked with state "1" and the version
        // "216".
        QCOMPARE(estadoGuardado(), QStringLiteral("1"));
        QCOMPARE(versaoGuardada(), QStringLiteral("216"));
        QCOMPARE(*itemGuardado(40), Moeda::deCentavos(100000));
        QVERIFY(!f->bolFaltaApurar());
        QVERIFY(ModPelk::bolApurado);
        // The run's own save does not make bolDeclaracaoSalva true, even though the pending flag
        // is cleared and the global bolApurado is set.
        QVERIFY(!f->bolDeclaracaoSalva());
        // After the assessment the incentive (7) and payments (8) tabs are enabled and the alert
        // frame is hidden.
        QVERIFY(f->TabDec()->isTabEnabled(7) && f->TabDec()->isTabEnabled(8));
        QVERIFY(f->Fra_Alerta()->isHidden());
        QCOMPARE(f->PrgTermo()->value(), 100);
        // objItem keeps the default declaration's period, in the same year-then-month form as the
        // Simples rows' names, and its IE, both as integers.
        QCOMPARE(f->objItem().Periodo(), 201405);
        QCOMPARE(f->objItem().IE(), 190000001);
        QVERIFY(msgs().mostradas().isEmpty());
    }

    // A refused save marks nothing, but the sheet holds the assessment it computed: entering it
    // again does not reload what is stored over what the user corrects.
    void apuracaoNaoGravadaNaoMarca()
    {
        registrarFichas();
        registrarEspioes();
        // The third argument is the spy's return value: the assessment save reports failure.
        registrarEspiao(log, procedimentos::Confirmar_Tab_07, false);
        ModPelk::Dec0003_bolMudouRegime = true;
        auto f = abrir(DadosDeclaracao());
        f->TabDec()->setCurrentIndex(6);
        // A failed save leaves the state at "0" and writes no version; bolFaltaApurar stays true
        // even though the global bolApurado is set by the run.
        QCOMPARE(estadoGuardado(), QStringLiteral("0"));
        QVERIFY(versaoGuardada().isEmpty());
        QVERIFY(f->bolFaltaApurar());
        QVERIFY(ModPelk::bolApurado);
        // Leaving and re-entering tab 6 tries the save again, but does not reload the stored
        // items.
        f->TabDec()->setCurrentIndex(0);
        log.limpar();
        f->TabDec()->setCurrentIndex(6);
        QVERIFY(!log.chamadas.contains(QStringLiteral("Busca_Valores_Tab_07")));
        QVERIFY(log.chamadas.contains(QStringLiteral("Confirmar_Tab_07")));
        // Closing still asks for the assessment.
        msgs().responder(Resposta::Nao);
        f->Toolbar1_ButtonClick(6);
        QCOMPARE(msgs().mostradas().size(), 1);
        QCOMPARE(msgs().mostradas().first().titulo, QStringLiteral("PELK"));
        QCOMPARE(listaMostrada, 0);
    }

    void segundaEntradaMantemOQueFoiDigitado()
    {
        registrarFichas();
        registrarEspioes();
        registrarApuracaoQueGrava();
        // This clean also clears the form's bolApurado; that flag is what makes the next entry
        // into tab 6 reload the stored items instead of keeping the sheet as typed.
        substituirProcedimento(procedimentos::Limpar_Tela, [this](Dec0003 &f, int a) {
            log.chamadas << QStringLiteral("Limpar_Tela(%1)").arg(a);
            f.bolApurado() = false;
            return true;
        });
        auto f = abrir(DadosDeclaracao());
        f->TabDec()->setCurrentIndex(6);
        QVERIFY(log.chamadas.contains(QStringLiteral("Busca_Valores_Tab_07")));
        // "77,5" typed into item 41 is stored on re-entry as 7750 cents, because the second entry
        // skips the reload and goes straight to the save.
        f->itens().definirTexto(41, QStringLiteral("77,5"));
        f->TabDec()->setCurrentIndex(0);
        log.limpar();
        f->TabDec()->setCurrentIndex(6);
        QVERIFY(!log.chamadas.contains(QStringLiteral("Busca_Valores_Tab_07")));
        QCOMPARE(*itemGuardado(41), Moeda::deCentavos(7750));
        // A clean of a document sheet makes the next run reload the stored items.
        f->TabDec()->setCurrentIndex(0);
        f->Toolbar1_ButtonClick(1);
        log.limpar();
        f->TabDec()->setCurrentIndex(6);
        // After the clean the reload is the first call again.
        QCOMPARE(log.chamadas.first(), QStringLiteral("Busca_Valores_Tab_07"));
    }

    // The run gets the declaration, its regime, the taxpayer's flags and the sheet as it stands:
    // the boxes that hold an amount (not a text that is no amount, not the detail's items), the
    // credit detail's lines and what was paid on lines 07 and 10.
    void entradaDaApuracao_data()
    {
        // Of the three rows, only regime "1" with komr "1" expects the run's fichaIncentivo to be
        // true; komr "2", or regime "3" with komr "1", expect false.
        QTest::addColumn<QString>("regime");
        QTest::addColumn<QString>("komr");
        QTest::addColumn<bool>("fichaIncentivo");
        QTest::newRow("normal com incentivo") << "1" << "1" << true;
        QTest::newRow("normal sem incentivo") << "1" << "2" << false;
        QTest::newRow("atacadista") << "3" << "1" << false;
    }
    void entradaDaApuracao()
    {
        QFETCH(QString, regime);
        QFETCH(QString, komr);
        QFETCH(bool, fichaIncentivo);
        registrarFichas();
        registrarEspioes();
        // Three credit lines: an amount, an empty cell and a text that is no amount;
        // setRowCount(3) keeps the grid at exactly these rows.
        substituirProcedimento(procedimentos::Carrega_Grade_Ocorrencias, [](Dec0003 &f) {
            f.abgCredito().AddRow({QStringLiteral("031 - Antecipação"), QStringLiteral("5,00")});
            f.abgCredito().AddRow({QStringLiteral("032 - Outros"), QString()});
            f.abgCredito().AddRow({QStringLiteral("033 - Total"), QStringLiteral("1,,2")});
            f.abgCredito().setRowCount(3);
            return true;
        });
        registrarQuadroFalso(quadro);
        quadro.recolhido = {{7, Moeda::deCentavos(4000)}};
        DadosDeclaracao d;
        d.regime = regime;
        d.komr = komr;
        // fecop "1" is expected to reach the run as fecopEspecial true.
        d.fecop = QStringLiteral("1");
        auto f = abrir(d);
        MapaItens &m = f->itens();
        // Item 3's text "12" becomes 1200 cents and item 4's "1,2,3" is left out; item 31, a
        // detail line, and item 132 are absent from e.itens as well.
        m.definir(1, Moeda::deCentavos(100));
        m.definirTexto(3, QStringLiteral("12"));
        m.definirTexto(4, QStringLiteral("1,2,3"));
        m.definir(31, Moeda::deCentavos(900));
        m.definir(132, Moeda::deCentavos(800));
        f->TabDec()->setCurrentIndex(6);
        // Entering tab 6 runs exactly one assessment, and it is a complete one.
        QCOMPARE(apuracao.entradas.size(), 1);
        const EntradaApuracao &e = apuracao.entradas.first();
        QCOMPARE(e.alcance, AlcanceApuracao::Completa);
        QCOMPARE(e.chave, *ChaveDeclaracao::de(IE, QStringLiteral("201405"), QStringLiteral("1")));
        QCOMPARE(e.regime, *regimeDe(regime));
        QCOMPARE(e.komr, komr.toInt());
        QVERIFY(e.fecopEspecial);
        QCOMPARE(e.fichaIncentivo, fichaIncentivo);
        QCOMPARE(e.itens, (QMap<int, Moeda>{{1, Moeda::deCentavos(100)}, {3, Moeda::deCentavos(1200)}}));
        // Detail lines map "5,00" to 500 cents, the empty cell to nullopt and "1,,2" to a default
        // Moeda, so empty and unreadable stay apart.
        QCOMPARE(e.detalhe, (QMap<int, std::optional<Moeda>>{
                                {31, Moeda::deCentavos(500)}, {32, std::nullopt}, {33, Moeda()}}));
        QCOMPARE(e.recolhido, (QMap<int, Moeda>{{7, Moeda::deCentavos(4000)}, {10, Moeda()}}));
    }

    // What the run wrote comes back to the sheet, quietly; what it did not write keeps what it
    // shows; its message is shown and its box takes the focus.
    void resultadoDaApuracaoNaFicha()
    {
        // Tab 6 gets three boxes bound to items 3, 4 and 23, so the test can see what the
        // write-back puts on screen.
        registrarFicha(6, [](Dec0003 &f, QWidget *p) {
            auto *l = new QVBoxLayout(p);
            for (int item : {3, 4, 23})
                l->addWidget(new CaixaValor(&f.itens(), item, QStringLiteral("Caixa%1").arg(item), p));
        });
        registrarEspioes();
        substituirProcedimento(procedimentos::Carrega_Grade_Ocorrencias, [](Dec0003 &f) {
            f.abgCredito().AddRow({QStringLiteral("031 - Antecipação"), QStringLiteral("5,00")});
            f.abgCredito().AddRow({QStringLiteral("032 - Outros"), QStringLiteral("7,00")});
            f.abgCredito().setRowCount(2);
            return true;
        });
        registrarQuadroFalso(quadro);
        ResultadoApuracao &r = apuracao.resultado;
        r.itens = {{3, Moeda::deCentavos(500)}, {4, Moeda::deCentavos(10000)}, {23, Moeda()}};
        r.detalhe = {{31, Moeda()}, {32, Moeda::deCentavos(900)}};
        r.escritos = {3, 23, 31};
        r.recolhimento = {{5, {{1, Moeda::deCentavos(1200)}, {3, std::nullopt}}}, {20, {{1, Moeda::deCentavos(1)}}}};
        // The warning names item 23, whose box should take the focus after the message.
        r.aviso = AvisoApuracao{QStringLiteral("Total do Crédito não pode ser maior que o Total dos Débitos."), 23};
        auto f = abrir(DadosDeclaracao());
        // Shown so that focus can be tested; the hasFocus check below still passes when the window
        // is not active.
        f->show();
        MapaItens &m = f->itens();
        m.definirTexto(4, QStringLiteral("100"));
        m.definirTexto(23, QStringLiteral("50"));
        int reacoes = 0;
        // Counts change reactions on item 3; the write-back must not fire them, so the count stays
        // 0.
        m.aoMudar(3, this, [&reacoes] { ++reacoes; });
        f->TabDec()->setCurrentIndex(6);
        QCOMPARE(f->findChild<QLineEdit *>(QStringLiteral("Caixa3"))->text(), QStringLiteral("5,00"));
        QCOMPARE(f->findChild<QLineEdit *>(QStringLiteral("Caixa4"))->text(), QStringLiteral("100"));
        // Item 23's typed "50" is replaced by the run's zero, shown as "0,00".
        QCOMPARE(f->findChild<QLineEdit *>(QStringLiteral("Caixa23"))->text(), QStringLiteral("0,00"));
        QCOMPARE(reacoes, 0);
        QCOMPARE(f->abgCredito().ArrayGrid(1, 0).value<Moeda>(), Moeda());
        QCOMPARE(f->abgCredito().ArrayGrid(1, 1).toString(), QStringLiteral("7,00"));
        // Line 20 is no line the payments sheet holds: only line 05 is handed over.
        QCOMPARE(quadro.entregas.size(), 1);
        QCOMPARE(quadro.mostrado, (ValoresLinhas{{5, {{1, Moeda::deCentavos(1200)}, {3, std::nullopt}}}}));
        QCOMPARE(msgs().textos(), QStringList{r.aviso->texto});
        QCOMPARE(msgs().mostradas().first().icone, Icone::Critico);
        QCOMPARE(msgs().mostradas().first().titulo, QStringLiteral("Aviso do Sistema"));
        QVERIFY(f->findChild<QWidget *>(QStringLiteral("Caixa23"))->hasFocus() || !f->isActiveWindow());
    }

    // The run is registered once; without it an assessment sheet that is plugged in says so, and
    // nothing is saved.
    void apuracaoRegistradaUmaVez()
    {
        // Registering the same fake run a second time must throw an Erro numbered
        // ErroRegistroDuplicado; reaching QFAIL means no exception was thrown.
        registrarApuracaoFalsa(log, apuracao);
        try {
            registrarApuracaoFalsa(log, apuracao);
            QFAIL("registered twice");
        } catch (const Erro &e) {
            QCOMPARE(e.numero(), ErroRegistroDuplicado);
        }
    }

    // The payment lines' hand-over is one: a second registration, or one missing a member, raises.
    void quadroRecolhimentoRegistradoUmaVez()
    {
        // A hand-over with only recolhido filled in is the incomplete case tried on the first
        // pass.
        QuadroRecolhimentoFormulario incompleto;
        incompleto.recolhido = [](Dec0003 &, int) { return std::optional<Moeda>(); };
        // Pass 0 tries the incomplete hand-over; pass 1 registers the fake and then registers it
        // again. Each attempt inside try is expected to raise an error numbered
        // ErroRegistroDuplicado.
        for (int vez = 0; vez < 2; ++vez) {
            if (vez == 1)
                registrarQuadroFalso(quadro);
            try {
                if (vez == 0)
                    registrarQuadroRecolhimento(incompleto);
                else
                    registrarQuadroFalso(quadro);
                QFAIL("registered");
            } catch (const Erro &e) {
                QCOMPARE(e.numero(), ErroRegistroDuplicado);
            }
        }
        // The fake registered on pass 1 stays in place, and limparRegistrosDec0003 removes it.
        QVERIFY(quadroRecolhimentoRegistrado());
        limparRegistrosDec0003();
        QVERIFY(!quadroRecolhimento());
    }

    // Each subsystem's set of procedures is registered once: a second registration raises and
    // keeps the first.
    void procedimentosLigadosUmaVez()
    {
        // Generic over each set's type: registers the set, remembers the stored pointer, registers
        // again, and returns true only if that raised ErroRegistroDuplicado and the stored set is
        // still the first one.
        auto duasVezes = [](auto conjunto) {
            using Conjunto = decltype(conjunto);
            ligarProcedimentos(conjunto);
            const Conjunto *primeiro = procedimentosLigados<Conjunto>();
            try {
                ligarProcedimentos(conjunto);
                return false;
            } catch (const Erro &e) {
                return e.numero() == ErroRegistroDuplicado && procedimentosLigados<Conjunto>() == primeiro;
            }
        };
        QVERIFY(duasVezes(ProcedimentosDocumentos()));
        QVERIFY(duasVezes(ProcedimentosApuracao()));
        QVERIFY(duasVezes(ProcedimentosIncentivo()));
        QVERIFY(duasVezes(ProcedimentosRecolhimento()));
        // Clearing the registrations removes the bound sets too, so the next slot starts with
        // none.
        limparRegistrosDec0003();
        QVERIFY(!procedimentosLigados<ProcedimentosApuracao>());
    }

    // A procedure nobody offers (its set not registered, or registered without it): on a sheet
    // that is plugged in the user is told and nothing runs; a sheet nobody plugged in says so
    // itself, and the call adds nothing.
    void procedimentoAusente_data()
    {
        // The three rows cover a plugged-in sheet with no set, a plugged-in sheet whose set lacks
        // the procedure, and a set on a sheet nobody plugged in.
        QTest::addColumn<bool>("fichaLigada");
        QTest::addColumn<bool>("conjuntoRegistrado");
        QTest::newRow("ficha ligada, sem conjunto") << true << false;
        QTest::newRow("ficha ligada, conjunto sem ele") << true << true;
        QTest::newRow("ficha não ligada") << false << true;
    }
    void procedimentoAusente()
    {
        QFETCH(bool, fichaLigada);
        QFETCH(bool, conjuntoRegistrado);
        if (fichaLigada)
            registrarFicha(FichaIncentivo, construtor({}));
        if (conjuntoRegistrado) {
            // Only Busca_Valores_Tab_10 is filled in, so Confirmar_Tab_10 is missing from the set
            // in every row.
            ProcedimentosIncentivo incentivo;
            incentivo.Busca_Valores_Tab_10 = [this](Dec0003 &) {
                log.chamadas << procedimentos::Busca_Valores_Tab_10;
                return true;
            };
            ligarProcedimentos(std::move(incentivo));
        }
        prepararDeclaracao(DadosDeclaracao());
        // Built directly, without abrirFormulario, so nothing has run before the calls under test.
        auto f = std::make_unique<Dec0003>();
        msgs().limpar();
        // The missing procedure returns false in every row; the message appears only when the
        // sheet is plugged in.
        QVERIFY(!f->Confirmar_Tab_10());
        QCOMPARE(msgs().textos(),
                 fichaLigada ? QStringList{QStringLiteral(
                     "O procedimento Confirmar_Tab_10 não está disponível nesta versão do programa.")}
                             : QStringList());
        QVERIFY(log.chamadas.isEmpty());
        // The same set's present member runs and succeeds only when the set was registered.
        QCOMPARE(f->Busca_Valores_Tab_10(), conjuntoRegistrado);
    }

    void apuracaoAusente_data()
    {
        QTest::addColumn<bool>("fichaLigada");
        QTest::newRow("ficha ligada") << true;
        QTest::newRow("ficha não ligada") << false;
    }
    void apuracaoAusente()
    {
        // No fake run is registered in either row, which makes the assessment itself the missing
        // piece.
        QFETCH(bool, fichaLigada);
        if (fichaLigada)
            registrarFichas();
        registrarEspiao(log, procedimentos::Confirmar_Tab_07);
        registrarEspiao(log, procedimentos::Interface_FichaApuracao);
        registrarEspiao(log, procedimentos::Busca_Valores_Tab_07);
        prepararDeclaracao(DadosDeclaracao());
        auto f = std::make_unique<Dec0003>();
        // Form_Load is called directly, since abrir would need the run set up by registrarEspioes.
        f->Form_Load();
        msgs().limpar();
        // Entering the assessment sheet without a run saves nothing and keeps the state at "0";
        // the message appears only when the sheets are plugged in.
        f->TabDec()->setCurrentIndex(6);
        QVERIFY(!log.chamadas.contains(QStringLiteral("Confirmar_Tab_07")));
        QCOMPARE(estadoGuardado(), QStringLiteral("0"));
        QCOMPARE(msgs().textos(),
                 fichaLigada ? QStringList{QStringLiteral("A apuração do imposto não está disponível nesta versão do programa.")}
                             : QStringList());
    }

    // ---- the item store ------------------------------------------------------------------------

    void gravacaoDeItensNumaSoTransacao()
    {
        auto f = abrir(DadosDeclaracao());
        // Two stored items, 5 and 6 (1000 and 2000 cents), whose values must survive the failed
        // write below.
        guardarItem(5, QStringLiteral("10"));
        guardarItem(6, QStringLiteral("20"));
        // The trigger aborts any insert of item 30, so the write fails partway through the range.
        executar(QStringLiteral("CREATE TRIGGER falha_item BEFORE INSERT ON PELK_Itens_Declaracao "
                                "WHEN NEW.NUM_ITEM = 30 BEGIN SELECT RAISE(ABORT, 'recusado'); END"));
        MapaItens &m = f->itens();
        m.definir(1, Moeda::deCentavos(18000));
        m.definir(5, Moeda::deCentavos(9900));
        m.definir(6, Moeda());
        m.definir(30, Moeda::deCentavos(100));
        // The failed write leaves 5 and 6 as they were, writes no item 1, leaves no open
        // transaction and ends with the rollback message.
        QVERIFY(!f->gravarItens(MapaItens::faixa(1, 57)));
        QCOMPARE(*itemGuardado(5), Moeda::deCentavos(1000));
        QCOMPARE(*itemGuardado(6), Moeda::deCentavos(2000));
        QVERIFY(!itemGuardado(1));
        QCOMPARE(quantidadeItens(), 2);
        QVERIFY(!ModPelk::cnnBanco.emTransacao());
        QVERIFY(msgs().textos().last().contains(QStringLiteral("Nenhum valor foi gravado: a gravação foi desfeita.")));

        // Without the fault every item is written; zero removes, empty never creates.
        executar(QStringLiteral("DROP TRIGGER falha_item"));
        msgs().limpar();
        // With the trigger gone: item 1 is inserted, 5 updated, 6 set to zero and so removed, and
        // 30 inserted, giving 3 rows; items with no value create none.
        QVERIFY(f->gravarItens(MapaItens::faixa(1, 57)));
        QCOMPARE(*itemGuardado(1), Moeda::deCentavos(18000));
        QCOMPARE(*itemGuardado(5), Moeda::deCentavos(9900));
        QVERIFY(!itemGuardado(6));
        QCOMPARE(*itemGuardado(30), Moeda::deCentavos(100));
        QCOMPARE(quantidadeItens(), 3);
        QVERIFY(msgs().mostradas().isEmpty());
    }

    // An amount the program cannot store exactly is refused whole, from the sheet or handed to the
    // item writer; the largest one it can is stored.
    void gravacaoNoLimite_data()
    {
        // Values are given in ten-thousandths: one past MaximoDezMilesimos on either sign is
        // refused, and the maximum itself is stored.
        QTest::addColumn<bool>("pelaFicha");
        QTest::addColumn<qint64>("dezMilesimos");
        QTest::addColumn<bool>("grava");
        QTest::newRow("ficha, acima") << true << Moeda::MaximoDezMilesimos + 1 << false;
        QTest::newRow("gravador, acima") << false << Moeda::MaximoDezMilesimos + 1 << false;
        QTest::newRow("gravador, negativo acima") << false << -Moeda::MaximoDezMilesimos - 1 << false;
        QTest::newRow("ficha, no limite") << true << Moeda::MaximoDezMilesimos << true;
    }
    void gravacaoNoLimite()
    {
        QFETCH(bool, pelaFicha);
        QFETCH(qint64, dezMilesimos);
        QFETCH(bool, grava);
        auto f = abrir(DadosDeclaracao());
        const Moeda valor = Moeda::deDezMilesimos(dezMilesimos);
        f->itens().definir(2, Moeda::deCentavos(300));
        f->itens().definir(1, valor);
        // Both paths, gravarItens over the sheet's items 1 and 2 and gravarValores with a direct
        // map, must give the same result.
        const bool gravou = pelaFicha ? f->gravarItens({1, 2}) : f->gravarValores({{1, valor}, {2, Moeda::deCentavos(300)}});
        QCOMPARE(gravou, grava);
        if (grava) {
            QCOMPARE(*itemGuardado(1), valor);
            QVERIFY(msgs().mostradas().isEmpty());
        } else {
            // A refusal stores not even item 2, and shows exactly one message naming the value in
            // its padrao form.
            QCOMPARE(quantidadeItens(), 0);
            QCOMPARE(msgs().textos(), QStringList{textoValorAcimaDoLimite(valor.padrao())});
        }
    }

    void valorIlegivelNaoViraZero()
    {
        auto f = abrir(DadosDeclaracao());
        // Item 5 is stored as 1000 cents; the unreadable text typed over it must not replace it
        // with zero.
        guardarItem(5, QStringLiteral("10"));
        f->itens().definir(1, Moeda::deCentavos(300));
        f->itens().definirTexto(5, QStringLiteral("1,,2"));
        // Item 1 comes first in the range yet is not written, and a single message quotes the text
        // and the item number padded to three digits.
        QVERIFY(!f->gravarItens(MapaItens::faixa(1, 57)));
        QCOMPARE(*itemGuardado(5), Moeda::deCentavos(1000));
        QVERIFY(!itemGuardado(1));
        QCOMPARE(msgs().mostradas().size(), 1);
        QVERIFY(msgs().textos().first().contains(QStringLiteral("\"1,,2\" do item 005")));
    }

    void somenteLeituraNadaGrava()
    {
        registrarFichas();
        registrarEspioes();
        DadosDeclaracao d;
        // State "3" makes the declaration read-only, so bolFaltaApurar stays false even with the
        // regime-change flag set.
        d.estado = QStringLiteral("3");
        d.periodo = QStringLiteral("06/2014");
        ModPelk::Dec0003_bolMudouRegime = true;
        auto f = abrir(d);
        QVERIFY(!f->bolFaltaApurar());
        const QString aviso = QStringLiteral("Esta declaração está disponível somente para consulta: "
                                             "nenhuma alteração pode ser gravada.");
        // Save and delete each show the read-only notice once and dispatch nothing.
        f->Toolbar1_ButtonClick(3);
        f->Toolbar1_ButtonClick(4);
        QCOMPARE(msgs().textos(), (QStringList{aviso, aviso}));
        QCOMPARE(log.chamadas, QStringList());

        // The runs show what is stored and store nothing.
        f->TabDec()->setCurrentIndex(6);
        // Tab 6 only loads and builds the interface; no run and no save.
        QCOMPARE(log.chamadas, (QStringList{"Busca_Valores_Tab_07", "Interface_FichaApuracao"}));
        // The payments sheet loads what is stored, but neither saves the assessment nor computes
        // what is due.
        f->TabDec()->setCurrentIndex(8);
        QVERIFY(log.chamadas.contains(QStringLiteral("Busca_Valores_Tab_09")));
        QVERIFY(!log.chamadas.contains(QStringLiteral("Confirmar_Tab_07")));
        QVERIFY(!log.chamadas.contains(QStringLiteral("Calcula_Recolhimento_Devido")));
        f->TabDec()->setCurrentIndex(9);
        msgs().limpar();
        // Both the tab-9 save and a direct item write are refused, each with its own notice, and
        // neither the items, the state nor the version change.
        QVERIFY(!f->Confirmar_Tab_08(0));
        f->itens().definir(1, Moeda::deCentavos(100));
        QVERIFY(!f->gravarItens({1}));
        QCOMPARE(msgs().textos(), (QStringList{aviso, aviso}));
        QCOMPARE(quantidadeItens(), 0);
        QCOMPARE(estadoGuardado(), QStringLiteral("3"));
        QVERIFY(versaoGuardada().isEmpty());

        // It closes without questions.
        msgs().limpar();
        // A read-only form closes at once, with no question about pending work or saving.
        QSignalSpy fechou(f.get(), &Dec0003::descarregado);
        f->Toolbar1_ButtonClick(6);
        QCOMPARE(fechou.size(), 1);
        QVERIFY(msgs().mostradas().isEmpty());
    }

    void estadoGuardadoSomenteLeituraTambemRecusa()
    {
        DadosDeclaracao d;
        d.estado = QStringLiteral("3");
        auto f = abrir(d);
        // The context's tag type is changed after opening; the stored state "3" alone is enough
        // for the write to be refused.
        Contexto::atual().setTipoTag(QStringLiteral("1"));
        f->itens().definir(1, Moeda::deCentavos(100));
        QVERIFY(!f->gravarItens({1}));
        QCOMPARE(quantidadeItens(), 0);
    }

    // ---- payments and incentive runs ---------------------------------------------------------

    void recolhimentosRodam()
    {
        // Tab 8 gets a CmdDare button and a spnSelecioneReceita widget, so the test can see
        // whether the form touches them.
        registrarFicha(8, construtor({"CmdDare", "spnSelecioneReceita"}));
        registrarQuadroFalso(quadro);
        registrarEspioes();
        auto f = abrir(DadosDeclaracao());
        // Disabled before entering, so a form that enabled it would fail the check below.
        f->findChild<QWidget *>(QStringLiteral("CmdDare"))->setEnabled(false);
        f->TabDec()->setCurrentIndex(8);
        // Entering the payments sheet runs the assessment for the tax due only, saves it, then
        // computes the payments due, in that order.
        QCOMPARE(log.chamadas, (QStringList{"Apuracao(ImpostoDevido)", "Confirmar_Tab_07", "Calcula_Recolhimento_Devido"}));
        QVERIFY(f->bolAbriuRecolhimento());
        // The sheet is told once its entry run is over (it locks its computed columns, enables
        // its DAR button); the form touches none of its widgets.
        QCOMPARE(quadro.aberturas, 1);
        QVERIFY(!f->findChild<QWidget *>(QStringLiteral("CmdDare"))->isEnabledTo(f->pagina(8)));
        QVERIFY(f->Fra_Alerta()->isHidden());
        f->TabDec()->setCurrentIndex(0);
        // Leaving the sheet does not notify the hand-over again; aberturas stays at 1.
        QCOMPARE(quadro.aberturas, 1);
    }

    void recolhimentosDoSimplesMarcamSoAposGravar_data()
    {
        QTest::addColumn<bool>("grava");
        QTest::newRow("gravou") << true;
        QTest::newRow("recusou") << false;
    }
    void recolhimentosDoSimplesMarcamSoAposGravar()
    {
        // The save spy returns grava, so marking depends only on whether the assessment was
        // stored.
        QFETCH(bool, grava);
        registrarEspioes();
        registrarEspiao(log, procedimentos::Confirmar_Tab_07, grava);
        ModPelk::Dec0003_bolMudouRegime = true;
        DadosDeclaracao d;
        // Regime "5" in 02/2010 lies before the 201003 to 201212 range, so entering tab 8 runs and
        // saves the assessment.
        d.regime = QStringLiteral("5");
        d.periodo = QStringLiteral("02/2010");
        auto f = abrir(d);
        QVERIFY(f->bolFaltaApurar());
        f->TabDec()->setCurrentIndex(8);
        // The pending flag clears and the state becomes "1" only when the save succeeded.
        QCOMPARE(f->bolFaltaApurar(), !grava);
        QCOMPARE(estadoGuardado(), grava ? QStringLiteral("1") : QStringLiteral("0"));
    }

    void incentivoRoda_data()
    {
        // Each row gives a period and a komr, the title the label must show, and whether the
        // presumed-credit path runs.
        QTest::addColumn<QString>("periodo");
        QTest::addColumn<QString>("komr");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<bool>("presumido");
        QTest::newRow("lei antiga") << "03/2012" << "3" << "* Incentivo Fiscal - LEI Nº 4.859/1996" << false;
        QTest::newRow("ampliacao") << "04/2012" << "3" << "* Crédito Presumido - LEI Nº 6.146/2011 - Ampliação" << false;
        QTest::newRow("implantacao")
            << "10/2012" << "4" << "* Crédito Presumido - LEI Nº 6.146/2011 - Implantação e Outras Hipóteses" << true;
        QTest::newRow("codigo 1") << "10/2012" << "1" << "* Incentivo Fiscal - LEI Nº 4.859/1996" << false;
    }
    void incentivoRoda()
    {
        QFETCH(QString, periodo);
        QFETCH(QString, komr);
        QFETCH(QString, titulo);
        QFETCH(bool, presumido);
        // Marked as an incentive sheet: entregando hands the box for item 306 and both incentive
        // grids to tab 7's builder along with its two labels.
        NomesInterface incentivo;
        incentivo.incentivo = true;
        registrarFicha(7, entregando(7, construtor({"lblIncentivoFiscal(0)", "lblIncentivoFiscal(306)"}, [](Dec0003 &f) {
            return QList<QWidget *>{new CaixaValor(&f.itens(), 306, QStringLiteral("txtIncentivoFiscal(306)")),
                                    f.GrdIncentivo(), f.GrdIncentivoCred()};
        }), incentivo));
        registrarEspioes();
        DadosDeclaracao d;
        d.periodo = periodo;
        d.komr = komr;
        auto f = abrir(d);
        MapaItens &m = f->itens();
        // Item 40 = 1000,00, 5 = 500,00, 6 = 120,00, 27 = "300", 24 = 450,50.
        m.definir(40, Moeda::deCentavos(100000));
        m.definir(5, Moeda::deCentavos(50000));
        m.definir(6, Moeda::deCentavos(12000));
        m.definirTexto(27, QStringLiteral("300"));
        m.definir(24, Moeda::deCentavos(45050));
        // The assessment sheet is entered first so its run is over before the incentive sheet
        // opens; the log is cleared between them.
        f->TabDec()->setCurrentIndex(6);
        log.limpar();
        f->TabDec()->setCurrentIndex(7);
        QCOMPARE(f->findChild<QLabel *>(QStringLiteral("lblIncentivoFiscal(0)"))->text(), titulo);
        // The expected values match item 5 minus item 6 (500,00 - 120,00 = 380,00) and item 27
        // minus item 24 (300 - 450,50 = -150,50).
        QCOMPARE(m.texto(308), QStringLiteral("380,00"));
        QCOMPARE(m.texto(309), QStringLiteral("-150,50"));
        // Only the presumed-credit row accumulates billing before the incentive and hides item
        // 306's box; the other rows show item 40 in 307 and zero in 305 and 306.
        if (presumido) {
            QCOMPARE(log.chamadas, (QStringList{"Busca_Valores_Tab_10", "Acumular_Faturamento_Producao",
                                                "Acumular_IncentivoFiscal"}));
            QVERIFY(f->findChild<QWidget *>(QStringLiteral("txtIncentivoFiscal(306)"))->isHidden());
        } else {
            QCOMPARE(log.chamadas, (QStringList{"Busca_Valores_Tab_10", "Acumular_IncentivoFiscal"}));
            QCOMPARE(m.texto(307), QStringLiteral("1.000,00"));
            QCOMPARE(m.texto(305), QStringLiteral("0"));
            QCOMPARE(m.texto(306), QStringLiteral("0"));
        }
    }

    // ---- closing ---------------------------------------------------------------------------------

    void fecharSemPendencias()
    {
        auto f = abrir(DadosDeclaracao());
        // While the form is open the main window's toolbar is disabled.
        QVERIFY(!janela.barraHabilitada);
        // Set beforehand so the test can see the close reset it.
        ModPelk::bolApurado = true;
        QSignalSpy fechou(f.get(), &Dec0003::descarregado);
        // With nothing pending, closing needs no question: the form unloads once, shows the list,
        // re-enables the toolbar, clears bolApurado and reports the declaration as saved.
        f->Toolbar1_ButtonClick(6);
        QCOMPARE(fechou.size(), 1);
        QVERIFY(msgs().mostradas().isEmpty());
        QCOMPARE(listaMostrada, 1);
        QVERIFY(janela.barraHabilitada);
        QVERIFY(!ModPelk::bolApurado);
        QVERIFY(f->bolDeclaracaoSalva());
    }

    void fecharComApuracaoPendente_data()
    {
        // No on the normal regime stays on tab 0; Yes moves to tab 6, or to tab 8 for a Simples
        // declaration outside the range, where the payments sheet is the one asked for.
        QTest::addColumn<QString>("regime");
        QTest::addColumn<QString>("periodo");
        QTest::addColumn<bool>("sim");
        QTest::addColumn<QString>("pergunta");
        QTest::addColumn<int>("ficha");
        const QString apuracao = QStringLiteral("Será necessário primeiro entrar na ficha [Apuração do Imposto]. "
                                                "Deseja fazer isso agora?");
        const QString recolhimentos = QStringLiteral("Será necessário primeiro entrar na ficha [Recolhimentos no Período]. "
                                                     "Deseja fazer isso agora?");
        QTest::newRow("normal, nao") << "1" << "05/2014" << false << apuracao << 0;
        QTest::newRow("normal, sim") << "1" << "05/2014" << true << apuracao << 6;
        QTest::newRow("simples fora da janela, sim") << "5" << "02/2010" << true << recolhimentos << 8;
    }
    void fecharComApuracaoPendente()
    {
        QFETCH(QString, regime);
        QFETCH(QString, periodo);
        QFETCH(bool, sim);
        QFETCH(QString, pergunta);
        QFETCH(int, ficha);
        registrarEspioes();
        // The assessment save refuses, so going to the sheet on Yes cannot clear the pending flag,
        // and the form must stay open.
        registrarEspiao(log, procedimentos::Confirmar_Tab_07, false);
        ModPelk::Dec0003_bolMudouRegime = true;
        DadosDeclaracao d;
        d.regime = regime;
        d.periodo = periodo;
        auto f = abrir(d);
        QSignalSpy fechou(f.get(), &Dec0003::descarregado);
        msgs().responder(sim ? Resposta::Sim : Resposta::Nao);
        f->Toolbar1_ButtonClick(6);
        QCOMPARE(msgs().mostradas().size(), 1);
        const Mensagem &m = msgs().mostradas().first();
        QCOMPARE(m.texto, pergunta);
        QCOMPARE(m.titulo, QStringLiteral("PELK"));
        QCOMPARE(m.icone, Icone::Pergunta);
        QCOMPARE(m.botoes, Botoes::SimNao);
        // Either answer keeps the form open; Yes only moves to the sheet named in the question.
        QCOMPARE(f->TabDec()->currentIndex(), ficha);
        QCOMPARE(fechou.size(), 0);
        QCOMPARE(listaMostrada, 0);
        // The main window closing asks the same and is refused.
        msgs().limpar();
        msgs().responder(Resposta::Nao);
        // Closing the window asks the same question, and on No the close is refused.
        QVERIFY(!f->close());
        QCOMPARE(msgs().mostradas().size(), 1);
    }

    void simplesSemRecolhimentosFechaSemPerguntas()
    {
        // A Simples declaration in 05/2011, inside the range, with the flag set and nothing
        // registered, still closes at once without any message.
        ModPelk::Dec0003_bolMudouRegime = true;
        DadosDeclaracao d;
        d.regime = QStringLiteral("5");
        d.periodo = QStringLiteral("05/2011");
        auto f = abrir(d);
        QSignalSpy fechou(f.get(), &Dec0003::descarregado);
        f->Toolbar1_ButtonClick(6);
        QCOMPARE(fechou.size(), 1);
        QVERIFY(msgs().mostradas().isEmpty());
    }

    void fecharDepoisDaApuracaoPerguntaSeSalva_data()
    {
        QTest::addColumn<bool>("sim");
        QTest::newRow("sim") << true;
        QTest::newRow("nao") << false;
    }
    void fecharDepoisDaApuracaoPerguntaSeSalva()
    {
        QFETCH(bool, sim);
        registrarFichas();
        registrarEspioes();
        DadosDeclaracao d;
        d.periodo = QStringLiteral("06/2014");
        auto f = abrir(d);
        // Visiting tabs 6, 8 and 9 runs their entry steps; item 132 is then changed afterwards, so
        // closing has changes to offer to save.
        f->TabDec()->setCurrentIndex(6);
        f->TabDec()->setCurrentIndex(8);
        f->TabDec()->setCurrentIndex(9);
        f->itens().definir(132, Moeda::deCentavos(50000));
        log.limpar();
        QSignalSpy fechou(f.get(), &Dec0003::descarregado);
        msgs().responder(sim ? Resposta::Sim : Resposta::Nao);
        f->Toolbar1_ButtonClick(6);
        QCOMPARE(msgs().textos(), QStringList{QStringLiteral("Deseja salvar as alterações feitas em sua declaração?")});
        QCOMPARE(msgs().mostradas().first().titulo, QStringLiteral("Aviso do Sistema"));
        QCOMPARE(msgs().mostradas().first().icone, Icone::Exclamacao);
        if (sim) {
            // Yes runs the tax-due assessment, saves it, saves tab 9 with argument 9 and stores
            // item 132; No runs and stores nothing.
            QCOMPARE(log.chamadas, (QStringList{"Apuracao(ImpostoDevido)", "Confirmar_Tab_07", "Confirmar_Tab_09(9)"}));
            QCOMPARE(*itemGuardado(132), Moeda::deCentavos(50000));
        } else {
            QCOMPARE(log.chamadas, QStringList());
            QVERIFY(!itemGuardado(132));
        }
        // The form unloads either way and clears both its opened-sheet flags.
        QCOMPARE(fechou.size(), 1);
        QVERIFY(!f->bolAbriuRecolhimento());
        QVERIFY(!f->bolAbriuAnuais());
    }

    void salvarAoFecharQueFalhaMantemAberto()
    {
        registrarFichas();
        registrarEspioes();
        auto f = abrir(DadosDeclaracao());
        f->TabDec()->setCurrentIndex(6);
        // The refusing save is put in place after the sheet's entry run, so only the save done at
        // closing fails.
        registrarEspiao(log, procedimentos::Confirmar_Tab_07, false);
        QSignalSpy fechou(f.get(), &Dec0003::descarregado);
        msgs().responder(Resposta::Sim);
        f->Toolbar1_ButtonClick(6);
        QCOMPARE(fechou.size(), 0);
        // A failed save on Yes keeps the form open, says so in the last message, and does not show
        // the list.
        QCOMPARE(msgs().textos().last(),
                 QStringLiteral("As alterações não foram todas gravadas; a declaração continua aberta."));
        QCOMPARE(listaMostrada, 0);
    }

    // ---- Simples Nacional ------------------------------------------------------------------------

    // The set-up loads the sheet, has the run zero it, writes that back and saves; in 201003 to
    // 201212 the payments are cleared first and the declaration is marked worked on once stored.
    void simplesNacionalZeraAApuracao_data()
    {
        // Rows on both sides of each edge of the 201003 to 201212 range.
        QTest::addColumn<QString>("periodo");
        QTest::addColumn<bool>("dentro");
        QTest::newRow("201002") << "02/2010" << false;
        QTest::newRow("201003") << "03/2010" << true;
        QTest::newRow("201212") << "12/2012" << true;
        QTest::newRow("201301") << "01/2013" << false;
    }
    void simplesNacionalZeraAApuracao()
    {
        QFETCH(QString, periodo);
        QFETCH(bool, dentro);
        // The assessment's items are 1 to 28 and 40 to 57; item 200 lies outside both ranges.
        const QList<int> itensApuracao = MapaItens::faixa(1, 28) + MapaItens::faixa(40, 57);
        registrarEspiao(log, procedimentos::Excluir_Recolhimento);
        substituirProcedimento(procedimentos::Busca_Valores_Tab_07, [this, itensApuracao](Dec0003 &f) {
            log.chamadas << procedimentos::Busca_Valores_Tab_07;
            // Items with no stored value load as zero.
            return f.carregarItens(itensApuracao, Dec0003::Ausente::Zero);
        });
        substituirProcedimento(procedimentos::Confirmar_Tab_07, [this, itensApuracao](Dec0003 &f) {
            log.chamadas << procedimentos::Confirmar_Tab_07;
            return f.gravarItens(itensApuracao);
        });
        registrarApuracaoFalsa(log, apuracao);
        // The run returns zero for item 1 and writes it back, so the save removes the stored row.
        apuracao.resultado.itens = {{1, Moeda()}};
        apuracao.resultado.escritos = {1};
        DadosDeclaracao d;
        d.regime = QStringLiteral("5");
        d.periodo = periodo;
        prepararDeclaracao(d);
        // Items 1 = "100", 28 = "7", 200 = "11" are stored before the form opens, so the set-up
        // loads them.
        for (const auto &[item, v] : {std::pair{1, "100"}, {28, "7"}, {200, "11"}})
            guardarItem(item, QLatin1String(v));

        // Opened without abrir so the calls made by the set-up stay in the log.
        auto f = abrirFormulario();
        QStringList esperado{"Busca_Valores_Tab_07", "Apuracao(ZerarSimples)", "Confirmar_Tab_07"};
        if (dentro)
            esperado.prepend(QStringLiteral("Excluir_Recolhimento"));
        QCOMPARE(log.chamadas, esperado);
        // The run saw item 1 as 10000 cents; item 1 is then removed, while item 28 keeps its 700
        // cents.
        QCOMPARE(apuracao.entradas.first().itens.value(1), Moeda::deCentavos(10000));
        QVERIFY(!itemGuardado(1));
        QCOMPARE(*itemGuardado(28), Moeda::deCentavos(700));
        // Inside the range the declaration is marked with state "1" and tab 8 is hidden; the
        // assessment tab 6 is hidden in every row.
        QCOMPARE(estadoGuardado(), dentro ? QStringLiteral("1") : QStringLiteral("0"));
        QCOMPARE(f->TabDec()->isTabVisible(8), !dentro);
        QVERIFY(!f->TabDec()->isTabVisible(6));
        QVERIFY(msgs().mostradas().isEmpty());
    }

    void simplesDentroDaJanelaSemGravarNaoMarca()
    {
        registrarEspiao(log, procedimentos::Excluir_Recolhimento);
        // The set-up's save refuses, so a declaration inside the range is not marked and keeps
        // state "0".
        registrarEspiao(log, procedimentos::Confirmar_Tab_07, false);
        registrarApuracaoFalsa(log, apuracao);
        DadosDeclaracao d;
        d.regime = QStringLiteral("5");
        d.periodo = QStringLiteral("05/2011");
        auto f = abrir(d);
        QCOMPARE(estadoGuardado(), QStringLiteral("0"));
    }

    void simplesSomenteLeituraNaoGrava()
    {
        registrarEspioes();
        DadosDeclaracao d;
        d.regime = QStringLiteral("5");
        d.periodo = QStringLiteral("05/2011");
        // Read-only inside the range: the set-up still loads, but neither clears the payments nor
        // saves; the state stays "3" and tab 8 stays hidden.
        d.estado = QStringLiteral("3");
        prepararDeclaracao(d);
        log.limpar();
        auto f = abrirFormulario();
        QVERIFY(!log.chamadas.contains(QStringLiteral("Excluir_Recolhimento(false)")));
        QVERIFY(!log.chamadas.contains(QStringLiteral("Confirmar_Tab_07")));
        QVERIFY(log.chamadas.contains(QStringLiteral("Busca_Valores_Tab_07")));
        QCOMPARE(estadoGuardado(), QStringLiteral("3"));
        QVERIFY(!f->TabDec()->isTabVisible(8));
    }

    // ---- clearing one sheet ------------------------------------------------------------------------

    void limparPaginaNaoTocaOutrasFichas()
    {
        // Tab 0 holds a note-number field and the form's cmbUFRem; tab 1 and a box for item 24 on
        // tab 6 must be left alone.
        registrarFicha(0, [](Dec0003 &f, QWidget *p) {
            auto *l = new QVBoxLayout(p);
            auto *numero = new QLineEdit(p);
            numero->setObjectName(QStringLiteral("TxtNumNota"));
            l->addWidget(numero);
            l->addWidget(f.cmbUFRem());
        });
        registrarFicha(6, [](Dec0003 &f, QWidget *p) {
            auto *l = new QVBoxLayout(p);
            l->addWidget(new CaixaValor(&f.itens(), 24, QStringLiteral("Txt_Item_024"), p));
        });
        registrarFicha(1, construtor({"txtSNumNota"}));
        auto f = abrir(DadosDeclaracao());
        f->findChild<QLineEdit *>(QStringLiteral("TxtNumNota"))->setText(QStringLiteral("123"));
        f->findChild<QLineEdit *>(QStringLiteral("txtSNumNota"))->setText(QStringLiteral("456"));
        f->cmbUFRem()->setCurrentIndex(3);
        f->itens().definir(24, Moeda::deCentavos(700));
        // Clearing page 0 empties its text and leaves the combo with no selection; tab 1's "456"
        // and item 24's "7,00" (700 cents) stay as they were.
        f->limparPagina(0);
        QCOMPARE(f->findChild<QLineEdit *>(QStringLiteral("TxtNumNota"))->text(), QString());
        QCOMPARE(f->cmbUFRem()->currentIndex(), -1);
        QCOMPARE(f->findChild<QLineEdit *>(QStringLiteral("txtSNumNota"))->text(), QStringLiteral("456"));
        QCOMPARE(f->findChild<QLineEdit *>(QStringLiteral("Txt_Item_024"))->text(), QStringLiteral("7,00"));
    }
};

PELK_TESTE(TstBarra)
#include "tst_barra.moc"
