// Sheet changes and their runs, the toolbar's clean / save / delete / close, the dispatch to the
// procedures the other subsystems plug in, the item store and the rules that keep a declaration
// from being marked assessed, or written at all, when it must not be.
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
bool salvarApuracao(Dec0003 &f, const QVariant &)
{
    return f.gravarItens(MapaItens::faixa(1, 57));
}

}  // namespace

class TstBarra : public QObject {
    Q_OBJECT
    std::unique_ptr<Ambiente> amb;
    JanelaFalsa janela;
    Registro log;
    int listaMostrada = 0;

    GravadorMensagens &msgs() { return amb->mensagens(); }

    void registrarFichas()
    {
        for (int i = 0; i < 9; ++i)
            registrarFicha(i, construtor({}));
    }

    // Every procedure the form may call, logging itself.
    void registrarEspioes()
    {
        using namespace procedimentos;
        for (const QString &n :
             {Confirmar_Tab_01, Confirmar_Tab_02, Confirmar_Tab_03, Confirmar_Tab_04, Confirmar_Tab_05, Confirmar_Tab_06,
              Confirmar_Tab_07, Confirmar_Tab_09, Confirmar_Tab_10, Excluir, Deletar_KOMR, Limpar_Tela,
              Busca_Valores_Tab_07, Interface_FichaApuracao, Acumular_CreditosEntradas, Acumular_CreditosTranferencia,
              Acumular_TranfCreditos, Acumular_Faturamento, Acumular_DebitoSaidas, ApuraMicroempresa, ApuraAtacadista,
              ApuraConstrutora, Acumular_OutrosDebitosConstrutora, ApuraMedicamentos, ApuraAtacadistaSaidas,
              Calcula_OutrosDebitos, Calcula_OutrosCreditos, Calcula_Imposto_Devido, Busca_Valores_Tab_10,
              Acumular_Faturamento_Producao, Acumular_IncentivoFiscal, Calcula_Recolhimento_Devido,
              Busca_Valores_Tab_09, Excluir_Recolhimento, Toolbar1_ButtonMenuClick})
            registrarEspiao(log, n);
    }

    // The assessment save that really stores (and logs itself).
    void registrarApuracaoQueGrava()
    {
        substituirProcedimento(procedimentos::Confirmar_Tab_07, [this](Dec0003 &f, const QVariant &a) {
            log.chamadas << procedimentos::Confirmar_Tab_07;
            return salvarApuracao(f, a);
        });
    }

    std::unique_ptr<Dec0003> abrir(const DadosDeclaracao &d)
    {
        prepararDeclaracao(d);
        auto f = abrirFormulario();
        log.limpar();
        msgs().limpar();
        return f;
    }

private slots:
    void initTestCase()
    {
        amb = std::make_unique<Ambiente>();
        QVERIFY(amb->abrirBancoNovo());
        definirJanelaPrincipal(&janela);
        servicos::registrar(servicos::nomes::ListaDeclaracoes, [this](QWidget *) { ++listaMostrada; });
    }
    void cleanupTestCase()
    {
        servicos::limpar();
        definirJanelaPrincipal(nullptr);
        amb.reset();
    }
    void init()
    {
        limparRegistrosDec0003();
        msgs().limpar();
        log.limpar();
        listaMostrada = 0;
        ModPelk::Dec0003_bolMudouRegime = false;
        ModPelk::bolApurado = false;
        executar(QStringLiteral("DROP TRIGGER IF EXISTS falha_item"));
    }

    // ---- save, clean and delete ----------------------------------------------------------------

    void gravarDespachaParaAFichaAtual_data()
    {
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
        f->TabDec->setCurrentIndex(ficha);
        log.limpar();
        f->Toolbar1_ButtonClick(3);
        QCOMPARE(log.chamadas, QStringList{chamada});
        // The declaration's row is made before the sheet is saved.
        QCOMPARE(estadoGuardado(), QStringLiteral("1"));
        QCOMPARE(valor(QStringLiteral("SELECT REGIME FROM PELK_DECLARACAO")), QStringLiteral("1"));
    }

    void gravarNaFichaSemSubsistema()
    {
        registrarEspioes();
        auto f = abrir(DadosDeclaracao());
        f->Toolbar1_ButtonClick(3);
        QCOMPARE(log.chamadas, QStringList());
        QCOMPARE(msgs().textos(),
                 QStringList{QStringLiteral("A ficha \"Notas Fiscais de Entradas\" não está disponível nesta versão do programa.")});
        f->Toolbar1_ButtonClick(1);
        f->Toolbar1_ButtonClick(4);
        QCOMPARE(msgs().mostradas().size(), 3);
        QCOMPARE(log.chamadas, QStringList());
    }

    void limparSoNasFichasDeDocumentos_data()
    {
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
        f->TabDec->setCurrentIndex(ficha);
        log.limpar();
        f->Toolbar1_ButtonClick(1);
        QCOMPARE(log.chamadas, chamadas);
        QVERIFY(msgs().mostradas().isEmpty());
    }

    void excluirPorFicha_data()
    {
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
        f->TabDec->setCurrentIndex(ficha);
        log.limpar();
        f->Toolbar1_ButtonClick(4);
        QCOMPARE(log.chamadas, chamadas);
    }

    void menuDeRelatorios()
    {
        auto f = abrir(DadosDeclaracao());
        f->entradaMenu(3)->trigger();
        QCOMPARE(msgs().textos(), QStringList{QStringLiteral("Os relatórios não estão disponíveis nesta versão do programa.")});
        registrarEspioes();
        f->entradaMenu(3)->trigger();
        QCOMPARE(log.chamadas, QStringList{QStringLiteral("Toolbar1_ButtonMenuClick(3)")});
    }

    // ---- the assessment run ----------------------------------------------------------------------

    void apuracaoMarcaADeclaracaoDepoisDeGravar()
    {
        registrarFichas();
        registrarEspioes();
        registrarApuracaoQueGrava();
        substituirProcedimento(procedimentos::Acumular_Faturamento, [this](Dec0003 &f, const QVariant &) {
            log.chamadas << procedimentos::Acumular_Faturamento;
            f.itens().definir(40, Moeda::deCentavos(100000));
            return true;
        });
        ModPelk::Dec0003_bolMudouRegime = true;
        auto f = abrir(DadosDeclaracao());
        QVERIFY(f->bolFaltaApurar);
        f->TabDec->setCurrentIndex(6);
        QCOMPARE(log.chamadas, (QStringList{"Busca_Valores_Tab_07", "Interface_FichaApuracao", "Acumular_CreditosEntradas",
                                            "Acumular_CreditosTranferencia", "Acumular_TranfCreditos", "Acumular_Faturamento",
                                            "Acumular_DebitoSaidas", "Calcula_OutrosDebitos", "Calcula_OutrosCreditos",
                                            "Calcula_Imposto_Devido", "Confirmar_Tab_07"}));
        QCOMPARE(estadoGuardado(), QStringLiteral("1"));
        QCOMPARE(versaoGuardada(), QStringLiteral("216"));
        QCOMPARE(*itemGuardado(40), Moeda::deCentavos(100000));
        QVERIFY(!f->bolFaltaApurar);
        QVERIFY(ModPelk::bolApurado);
        QVERIFY(!f->bolDeclaracaoSalva);
        QVERIFY(f->TabDec->isTabEnabled(7) && f->TabDec->isTabEnabled(8));
        QVERIFY(f->Fra_Alerta->isHidden());
        QCOMPARE(f->PrgTermo->value(), 100);
        QCOMPARE(f->objItem.Periodo(), 201405);
        QCOMPARE(f->objItem.IE(), 190000001);
        QVERIFY(msgs().mostradas().isEmpty());
    }

    // A plugged assessment sheet always offers its save; a refused save marks nothing.
    void apuracaoNaoGravadaNaoMarca()
    {
        registrarFichas();
        registrarEspioes();
        registrarEspiao(log, procedimentos::Confirmar_Tab_07, false);
        ModPelk::Dec0003_bolMudouRegime = true;
        auto f = abrir(DadosDeclaracao());
        f->TabDec->setCurrentIndex(6);
        QCOMPARE(estadoGuardado(), QStringLiteral("0"));
        QVERIFY(versaoGuardada().isEmpty());
        QVERIFY(f->bolFaltaApurar);
        QVERIFY(!ModPelk::bolApurado);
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
        substituirProcedimento(procedimentos::Limpar_Tela, [this](Dec0003 &f, const QVariant &a) {
            log.chamadas << QStringLiteral("Limpar_Tela(%1)").arg(a.toInt());
            f.bolApurado() = false;
            return true;
        });
        auto f = abrir(DadosDeclaracao());
        f->TabDec->setCurrentIndex(6);
        QVERIFY(log.chamadas.contains(QStringLiteral("Busca_Valores_Tab_07")));
        f->itens().definirTexto(41, QStringLiteral("77,5"));
        f->TabDec->setCurrentIndex(0);
        log.limpar();
        f->TabDec->setCurrentIndex(6);
        QVERIFY(!log.chamadas.contains(QStringLiteral("Busca_Valores_Tab_07")));
        QCOMPARE(*itemGuardado(41), Moeda::deCentavos(7750));
        // A clean of a document sheet makes the next run reload the stored items.
        f->TabDec->setCurrentIndex(0);
        f->Toolbar1_ButtonClick(1);
        log.limpar();
        f->TabDec->setCurrentIndex(6);
        QCOMPARE(log.chamadas.first(), QStringLiteral("Busca_Valores_Tab_07"));
    }

    void apuracaoPorRegime_data()
    {
        QTest::addColumn<QString>("regime");
        QTest::addColumn<QStringList>("passos");
        QTest::newRow("microempresa") << "2" << QStringList{"ApuraMicroempresa"};
        QTest::newRow("atacadista entradas") << "3" << QStringList{"ApuraAtacadista", "sair 50", "sair 51"};
        QTest::newRow("construtora") << "4" << QStringList{"ApuraConstrutora", "Acumular_OutrosDebitosConstrutora"};
        QTest::newRow("medicamento") << "6" << QStringList{"ApuraMedicamentos"};
        QTest::newRow("atacadista saidas") << "7" << QStringList{"ApuraAtacadistaSaidas", "sair 50", "sair 51", "sair 55"};
    }
    void apuracaoPorRegime()
    {
        QFETCH(QString, regime);
        QFETCH(QStringList, passos);
        registrarFichas();
        registrarEspioes();
        DadosDeclaracao d;
        d.regime = regime;
        d.periodo = QStringLiteral("05/2014");
        auto f = abrir(d);
        connect(&f->itens(), &MapaItens::LostFocus, this, [this](int item) { log.chamadas << QStringLiteral("sair %1").arg(item); });
        f->TabDec->setCurrentIndex(6);
        const QStringList esperado = QStringList{"Busca_Valores_Tab_07", "Interface_FichaApuracao"} + passos
                                     + QStringList{"Calcula_OutrosDebitos", "Calcula_OutrosCreditos",
                                                   "Calcula_Imposto_Devido", "Confirmar_Tab_07"};
        QCOMPARE(log.chamadas, esperado);
    }

    void deducaoDeIncentivoZeradaSemFichaDeIncentivo_data()
    {
        QTest::addColumn<QString>("komr");
        QTest::addColumn<QString>("item11");
        QTest::newRow("sem incentivo") << "2" << "0,00";
        QTest::newRow("com incentivo") << "1" << "5,00";
    }
    void deducaoDeIncentivoZeradaSemFichaDeIncentivo()
    {
        QFETCH(QString, komr);
        QFETCH(QString, item11);
        substituirProcedimento(procedimentos::Busca_Valores_Tab_07, [](Dec0003 &f, const QVariant &) {
            f.itens().definir(11, Moeda::deCentavos(500));
            return true;
        });
        DadosDeclaracao d;
        d.komr = komr;
        auto f = abrir(d);
        f->TabDec->setCurrentIndex(6);
        QCOMPARE(f->itens().texto(11), item11);
    }

    // ---- the item store ------------------------------------------------------------------------

    void gravacaoDeItensNumaSoTransacao()
    {
        auto f = abrir(DadosDeclaracao());
        guardarItem(5, QStringLiteral("10"));
        guardarItem(6, QStringLiteral("20"));
        executar(QStringLiteral("CREATE TRIGGER falha_item BEFORE INSERT ON PELK_Itens_Declaracao "
                                "WHEN NEW.NUM_ITEM = 30 BEGIN SELECT RAISE(ABORT, 'recusado'); END"));
        MapaItens &m = f->itens();
        m.definir(1, Moeda::deCentavos(18000));
        m.definir(5, Moeda::deCentavos(9900));
        m.definir(6, Moeda());
        m.definir(30, Moeda::deCentavos(100));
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
        QVERIFY(f->gravarItens(MapaItens::faixa(1, 57)));
        QCOMPARE(*itemGuardado(1), Moeda::deCentavos(18000));
        QCOMPARE(*itemGuardado(5), Moeda::deCentavos(9900));
        QVERIFY(!itemGuardado(6));
        QCOMPARE(*itemGuardado(30), Moeda::deCentavos(100));
        QCOMPARE(quantidadeItens(), 3);
        QVERIFY(msgs().mostradas().isEmpty());
    }

    void valorIlegivelNaoViraZero()
    {
        auto f = abrir(DadosDeclaracao());
        guardarItem(5, QStringLiteral("10"));
        f->itens().definir(1, Moeda::deCentavos(300));
        f->itens().definirTexto(5, QStringLiteral("1,,2"));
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
        d.estado = QStringLiteral("3");
        d.periodo = QStringLiteral("06/2014");
        ModPelk::Dec0003_bolMudouRegime = true;
        auto f = abrir(d);
        QVERIFY(!f->bolFaltaApurar);
        const QString aviso = QStringLiteral("Esta declaração está disponível somente para consulta: "
                                             "nenhuma alteração pode ser gravada.");
        f->Toolbar1_ButtonClick(3);
        f->Toolbar1_ButtonClick(4);
        QCOMPARE(msgs().textos(), (QStringList{aviso, aviso}));
        QCOMPARE(log.chamadas, QStringList());

        // The runs show what is stored and store nothing.
        f->TabDec->setCurrentIndex(6);
        QCOMPARE(log.chamadas, (QStringList{"Busca_Valores_Tab_07", "Interface_FichaApuracao"}));
        f->TabDec->setCurrentIndex(8);
        QVERIFY(log.chamadas.contains(QStringLiteral("Busca_Valores_Tab_09")));
        QVERIFY(!log.chamadas.contains(QStringLiteral("Confirmar_Tab_07")));
        QVERIFY(!log.chamadas.contains(QStringLiteral("Calcula_Recolhimento_Devido")));
        f->TabDec->setCurrentIndex(9);
        msgs().limpar();
        QVERIFY(!f->Confirmar_Tab_08(0));
        f->itens().definir(1, Moeda::deCentavos(100));
        QVERIFY(!f->gravarItens({1}));
        QCOMPARE(msgs().textos(), (QStringList{aviso, aviso}));
        QCOMPARE(quantidadeItens(), 0);
        QCOMPARE(estadoGuardado(), QStringLiteral("3"));
        QVERIFY(versaoGuardada().isEmpty());

        // It closes without questions.
        msgs().limpar();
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
        Contexto::atual().setTipoTag(QStringLiteral("1"));
        f->itens().definir(1, Moeda::deCentavos(100));
        QVERIFY(!f->gravarItens({1}));
        QCOMPARE(quantidadeItens(), 0);
    }

    // ---- payments and incentive runs ---------------------------------------------------------

    void recolhimentosRodam()
    {
        registrarFicha(8, construtor({"CmdDare", "spnSelecioneReceita"}));
        registrarEspioes();
        auto f = abrir(DadosDeclaracao());
        f->controle(QStringLiteral("CmdDare"))->setEnabled(false);
        f->TabDec->setCurrentIndex(8);
        QCOMPARE(log.chamadas, (QStringList{"Calcula_Imposto_Devido", "Confirmar_Tab_07", "Calcula_Recolhimento_Devido"}));
        QVERIFY(f->bolAbriuRecolhimento);
        QVERIFY(f->GrdRecolhimento->coluna(0).travada);
        QVERIFY(f->GrdRecolhimento->coluna(3).travada);
        QVERIFY(!f->GrdRecolhimento->coluna(1).travada);
        QVERIFY(f->controle(QStringLiteral("CmdDare"))->isEnabledTo(f->pagina(8)));
        QVERIFY(f->Fra_Alerta->isHidden());
        // Every change of sheet hides the revenue choice.
        f->controle(QStringLiteral("spnSelecioneReceita"))->show();
        f->TabDec->setCurrentIndex(0);
        QVERIFY(f->controle(QStringLiteral("spnSelecioneReceita"))->isHidden());
    }

    void recolhimentosDoSimplesMarcamSoAposGravar_data()
    {
        QTest::addColumn<bool>("grava");
        QTest::newRow("gravou") << true;
        QTest::newRow("recusou") << false;
    }
    void recolhimentosDoSimplesMarcamSoAposGravar()
    {
        QFETCH(bool, grava);
        registrarEspioes();
        registrarEspiao(log, procedimentos::Confirmar_Tab_07, grava);
        ModPelk::Dec0003_bolMudouRegime = true;
        DadosDeclaracao d;
        d.regime = QStringLiteral("5");
        d.periodo = QStringLiteral("02/2010");
        auto f = abrir(d);
        QVERIFY(f->bolFaltaApurar);
        f->TabDec->setCurrentIndex(8);
        QCOMPARE(f->bolFaltaApurar, !grava);
        QCOMPARE(estadoGuardado(), grava ? QStringLiteral("1") : QStringLiteral("0"));
    }

    void incentivoRoda_data()
    {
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
        registrarFicha(7, construtor({"lblIncentivoFiscal(0)", "lblIncentivoFiscal(306)"}, [](Dec0003 &f) {
            return QList<QWidget *>{new CaixaValor(&f.itens(), 306, QStringLiteral("txtIncentivoFiscal(306)")),
                                    f.GrdIncentivo, f.GrdIncentivoCred};
        }));
        registrarEspioes();
        DadosDeclaracao d;
        d.periodo = periodo;
        d.komr = komr;
        auto f = abrir(d);
        MapaItens &m = f->itens();
        m.definir(40, Moeda::deCentavos(100000));
        m.definir(5, Moeda::deCentavos(50000));
        m.definir(6, Moeda::deCentavos(12000));
        m.definirTexto(27, QStringLiteral("300"));
        m.definir(24, Moeda::deCentavos(45050));
        f->TabDec->setCurrentIndex(6);
        log.limpar();
        f->TabDec->setCurrentIndex(7);
        QCOMPARE(f->controle<QLabel>(QStringLiteral("lblIncentivoFiscal(0)"))->text(), titulo);
        QCOMPARE(m.texto(308), QStringLiteral("380,00"));
        QCOMPARE(m.texto(309), QStringLiteral("-150,50"));
        if (presumido) {
            QCOMPARE(log.chamadas, (QStringList{"Busca_Valores_Tab_10", "Acumular_Faturamento_Producao",
                                                "Acumular_IncentivoFiscal"}));
            QVERIFY(f->controle(QStringLiteral("txtIncentivoFiscal(306)"))->isHidden());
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
        QVERIFY(!janela.barraHabilitada);
        ModPelk::bolApurado = true;
        QSignalSpy fechou(f.get(), &Dec0003::descarregado);
        f->Toolbar1_ButtonClick(6);
        QCOMPARE(fechou.size(), 1);
        QVERIFY(msgs().mostradas().isEmpty());
        QCOMPARE(listaMostrada, 1);
        QVERIFY(janela.barraHabilitada);
        QVERIFY(!ModPelk::bolApurado);
        QVERIFY(f->bolDeclaracaoSalva);
    }

    void fecharComApuracaoPendente_data()
    {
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
        QCOMPARE(f->TabDec->currentIndex(), ficha);
        QCOMPARE(fechou.size(), 0);
        QCOMPARE(listaMostrada, 0);
        // The main window closing asks the same and is refused.
        msgs().limpar();
        msgs().responder(Resposta::Nao);
        QVERIFY(!f->close());
        QCOMPARE(msgs().mostradas().size(), 1);
    }

    void simplesSemRecolhimentosFechaSemPerguntas()
    {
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
        f->TabDec->setCurrentIndex(6);
        f->TabDec->setCurrentIndex(8);
        f->TabDec->setCurrentIndex(9);
        f->itens().definir(132, Moeda::deCentavos(50000));
        log.limpar();
        QSignalSpy fechou(f.get(), &Dec0003::descarregado);
        msgs().responder(sim ? Resposta::Sim : Resposta::Nao);
        f->Toolbar1_ButtonClick(6);
        QCOMPARE(msgs().textos(), QStringList{QStringLiteral("Deseja salvar as alterações feitas em sua declaração?")});
        QCOMPARE(msgs().mostradas().first().titulo, QStringLiteral("Aviso do Sistema"));
        QCOMPARE(msgs().mostradas().first().icone, Icone::Exclamacao);
        if (sim) {
            QCOMPARE(log.chamadas, (QStringList{"Calcula_Imposto_Devido", "Confirmar_Tab_07", "Confirmar_Tab_09(9)"}));
            QCOMPARE(*itemGuardado(132), Moeda::deCentavos(50000));
        } else {
            QCOMPARE(log.chamadas, QStringList());
            QVERIFY(!itemGuardado(132));
        }
        QCOMPARE(fechou.size(), 1);
        QVERIFY(!f->bolAbriuRecolhimento);
        QVERIFY(!f->bolAbriuAnuais);
    }

    void salvarAoFecharQueFalhaMantemAberto()
    {
        registrarFichas();
        registrarEspioes();
        auto f = abrir(DadosDeclaracao());
        f->TabDec->setCurrentIndex(6);
        registrarEspiao(log, procedimentos::Confirmar_Tab_07, false);
        QSignalSpy fechou(f.get(), &Dec0003::descarregado);
        msgs().responder(Resposta::Sim);
        f->Toolbar1_ButtonClick(6);
        QCOMPARE(fechou.size(), 0);
        QCOMPARE(msgs().textos().last(),
                 QStringLiteral("As alterações não foram todas gravadas; a declaração continua aberta."));
        QCOMPARE(listaMostrada, 0);
    }

    // ---- Simples Nacional ------------------------------------------------------------------------

    void simplesNacionalZeraAApuracao_data()
    {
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
        QList<int> itensApuracao = MapaItens::faixa(1, 28) + MapaItens::faixa(40, 57);
        substituirProcedimento(procedimentos::Carrega_Grade_Ocorrencias, [](Dec0003 &f, const QVariant &) {
            f.abgCredito->AddRow({QStringLiteral("030 - Crédito extemporâneo"), QString()});
            f.abgCredito->AddRow({QStringLiteral("031 - Antecipação"), QStringLiteral("5,00")});
            f.abgCredito->AddRow({QStringLiteral("032 - Outros"), QStringLiteral("0,00")});
            f.abgCredito->setRowCount(3);
            return true;
        });
        substituirProcedimento(procedimentos::Busca_Valores_Tab_07, [itensApuracao](Dec0003 &f, const QVariant &) {
            return f.carregarItens(itensApuracao, Dec0003::Ausente::Zero);
        });
        substituirProcedimento(procedimentos::Confirmar_Tab_07, [itensApuracao](Dec0003 &f, const QVariant &) {
            return f.gravarItens(itensApuracao);
        });
        substituirProcedimento(procedimentos::Excluir_Recolhimento, [](Dec0003 &f, const QVariant &) {
            QMap<int, Moeda> zeros;
            for (int i = 200; i <= 252; ++i)
                zeros.insert(i, Moeda());
            return f.gravarValores(zeros);
        });
        DadosDeclaracao d;
        d.regime = QStringLiteral("5");
        d.periodo = periodo;
        prepararDeclaracao(d);
        for (const auto &[item, v] : {std::pair{1, "100"}, {5, "50"}, {28, "7"}, {40, "1000"}, {41, "2"}, {54, "3"},
                                      {200, "11"}, {252, "12"}})
            guardarItem(item, QLatin1String(v));

        for (int vez = 0; vez < 2; ++vez) {
            auto f = abrirFormulario();
            QVERIFY(!itemGuardado(1) && !itemGuardado(5) && !itemGuardado(41));
            QCOMPARE(*itemGuardado(28), Moeda::deCentavos(700));
            QCOMPARE(*itemGuardado(40), Moeda::deCentavos(100000));
            QCOMPARE(*itemGuardado(54), Moeda::deCentavos(300));
            QCOMPARE(itemGuardado(200).has_value(), !dentro);
            QCOMPARE(itemGuardado(252).has_value(), !dentro);
            QCOMPARE(estadoGuardado(), dentro ? QStringLiteral("1") : QStringLiteral("0"));
            QCOMPARE(f->abgCredito->ArrayGrid(1, 0).toString(), QString());
            QCOMPARE(f->abgCredito->ArrayGrid(1, 1).toString(), QStringLiteral("0,00"));
            QCOMPARE(f->abgCredito->ArrayGrid(1, 2).toString(), QStringLiteral("0,00"));
            QCOMPARE(f->itens().texto(1), QStringLiteral("0,00"));
            QVERIFY(msgs().mostradas().isEmpty());
        }
    }

    void simplesDentroDaJanelaSemGravarNaoMarca()
    {
        registrarEspiao(log, procedimentos::Excluir_Recolhimento);
        registrarEspiao(log, procedimentos::Confirmar_Tab_07, false);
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
        d.estado = QStringLiteral("3");
        prepararDeclaracao(d);
        log.limpar();
        auto f = abrirFormulario();
        QVERIFY(!log.chamadas.contains(QStringLiteral("Excluir_Recolhimento(false)")));
        QVERIFY(!log.chamadas.contains(QStringLiteral("Confirmar_Tab_07")));
        QVERIFY(log.chamadas.contains(QStringLiteral("Busca_Valores_Tab_07")));
        QCOMPARE(estadoGuardado(), QStringLiteral("3"));
        QVERIFY(!f->TabDec->isTabVisible(8));
    }

    // ---- clearing one sheet ------------------------------------------------------------------------

    void limparPaginaNaoTocaOutrasFichas()
    {
        registrarFicha(0, [](Dec0003 &f, QWidget *p) {
            auto *l = new QVBoxLayout(p);
            auto *numero = new QLineEdit(p);
            numero->setObjectName(QStringLiteral("TxtNumNota"));
            l->addWidget(numero);
            l->addWidget(f.cmbUFRem);
        });
        registrarFicha(6, [](Dec0003 &f, QWidget *p) {
            auto *l = new QVBoxLayout(p);
            l->addWidget(new CaixaValor(&f.itens(), 24, QStringLiteral("Txt_Item_024"), p));
        });
        registrarFicha(1, construtor({"txtSNumNota"}));
        auto f = abrir(DadosDeclaracao());
        f->controle<QLineEdit>(QStringLiteral("TxtNumNota"))->setText(QStringLiteral("123"));
        f->controle<QLineEdit>(QStringLiteral("txtSNumNota"))->setText(QStringLiteral("456"));
        f->cmbUFRem->setCurrentIndex(3);
        f->itens().definir(24, Moeda::deCentavos(700));
        f->limparPagina(0);
        QCOMPARE(f->controle<QLineEdit>(QStringLiteral("TxtNumNota"))->text(), QString());
        QCOMPARE(f->cmbUFRem->currentIndex(), -1);
        QCOMPARE(f->controle<QLineEdit>(QStringLiteral("txtSNumNota"))->text(), QStringLiteral("456"));
        QCOMPARE(f->controle<QLineEdit>(QStringLiteral("Txt_Item_024"))->text(), QStringLiteral("7,00"));
    }
};

QTEST_MAIN(TstBarra)
#include "tst_barra.moc"
