// The print menu: which entries can be chosen, what each hands its report, the assessment
// question of the two assessment prints and the summary's preparation from the assessment sheet.
#include "ProgramaTestes.h"
#include "ApoioFormulario.h"
#include "ImpressoesDec0003.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>

using namespace pelk;
using namespace pelk::formulario;
using namespace pelk::teste;

namespace {

// The assessment sheet as far as the menu reads it: the nine captions and the boxes of items 11,
// 23 and 24.
struct ImprFicha {
    // "0,00" is the exact text the summary compares the boxes against, so these defaults count as
    // empty.
    QString item011 = QStringLiteral("0,00");
    QString item023 = QStringLiteral("0,00");
    QString item024 = QStringLiteral("0,00");
};

// The sheet is registered with resumo set in its names. The captions use indexed names that the
// summary maps to its own labels, such as "Lbl_DebitoImposto(1)" to "lblItem001".
ConstrutorFicha imprConstrutorApuracao(const ImprFicha &ficha)
{
    NomesInterface resumo;
    resumo.resumo = true;
    // ficha is captured by value because callers may pass a temporary such as ImprFicha().
    return entregando(FichaApuracao, [ficha](Dec0003 &, QWidget *pagina) {
        auto *l = new QVBoxLayout(pagina);
        const QList<QPair<QString, QString>> legendas = {
            {QStringLiteral("Lbl_Faturamento"), QStringLiteral("Faturamento do Mês")},
            {QStringLiteral("Lbl_DebitoImposto(1)"), QStringLiteral("Débito por saídas")},
            {QStringLiteral("Lbl_DebitoImposto(2)"), QStringLiteral("Transferências")},
            {QStringLiteral("Lbl_DebitoImposto(3)"), QStringLiteral("Outros débitos")},
            {QStringLiteral("Lbl_CreditoImposto(23)"), QStringLiteral("Outros créditos")},
            {QStringLiteral("Lbl_CreditoImposto(28)"), QStringLiteral("Restituição")},
            {QStringLiteral("Lbl_RegimeAtacadista(50)"), QStringLiteral("4,0 % ç")},
            {QStringLiteral("Lbl_RegimeAtacadista(51)"), QStringLiteral("12,0 %")},
            {QStringLiteral("Lbl_RegimeAtacadista(0)"), QStringLiteral("Entradas regime atacadista")},
        };
        for (const auto &p : legendas) {
            auto *r = new QLabel(p.second, pagina);
            r->setObjectName(p.first);
            l->addWidget(r);
        }
        for (const auto &c : {qMakePair(QStringLiteral("Txt_Item_011"), ficha.item011),
                              qMakePair(QStringLiteral("Txt_Item_023"), ficha.item023),
                              qMakePair(QStringLiteral("Txt_Item_024"), ficha.item024)}) {
            auto *e = new QLineEdit(c.second, pagina);
            e->setObjectName(c.first);
            l->addWidget(e);
        }
    }, resumo);
}

}  // namespace

class TstImpressoes : public QObject {
    Q_OBJECT
    std::unique_ptr<Ambiente> amb;
    // janela is set as the main window for the whole run, and pedidos gathers every request handed
    // to a recorder.
    JanelaFalsa janela;
    QList<PedidoImpressao> pedidos;

    GravadorMensagens &msgs() { return amb->mensagens(); }

    // The same recorder is registered for every menu entry from 1 to QuantidadeEntradasImpressao.
    void registrarTodas()
    {
        for (int e = 1; e <= QuantidadeEntradasImpressao; ++e)
            registrarImpressao(e, [this](const PedidoImpressao &p) { pedidos << p; });
    }

    std::unique_ptr<Dec0003> abrir(const DadosDeclaracao &d)
    {
        prepararDeclaracao(d);
        auto f = abrirFormulario();
        // Messages and requests from opening are cleared so that only the test's own trigger is
        // counted.
        msgs().limpar();
        pedidos.clear();
        return f;
    }

private slots:
    void initTestCase()
    {
        amb = std::make_unique<Ambiente>();
        QVERIFY(amb->abrirBancoNovo());
        definirJanelaPrincipal(&janela);
    }
    void cleanupTestCase()
    {
        definirJanelaPrincipal(nullptr);
        amb.reset();
    }
    void init()
    {
        limparRegistrosDec0003();
        msgs().limpar();
        pedidos.clear();
        // These values are held in ModPelk and survive from one test to the next. Tests set them,
        // so they are reset here.
        ModPelk::bolApurado = false;
        ModPelk::Dec0003_bolMudouRegime = false;
        ModPelk::strTipoNota.clear();
    }

    // ---- registration -----------------------------------------------------------------------

    void registroRecusaDuplicadoEForaDoMenu_data()
    {
        QTest::addColumn<int>("entrada");
        QTest::addColumn<bool>("registrarAntes");
        QTest::newRow("duas vezes") << 6 << true;
        QTest::newRow("posição 0") << 0 << false;
        QTest::newRow("posição 9") << 9 << false;
    }
    void registroRecusaDuplicadoEForaDoMenu()
    {
        QFETCH(int, entrada);
        QFETCH(bool, registrarAntes);
        const auto nada = [](const PedidoImpressao &) {};
        if (registrarAntes)
            registrarImpressao(entrada, nada);
        try {
            // Registering twice, or at position 0 or 9, throws. Every one of these cases carries
            // ErroRegistroDuplicado. QFAIL is reached only when nothing is thrown.
            registrarImpressao(entrada, nada);
            QFAIL("the registration was accepted");
        } catch (const Erro &e) {
            QCOMPARE(e.numero(), ErroRegistroDuplicado);
        }
    }

    // Entries 7 and 8 follow the month, entry 6 the Simples Nacional period; an entry nobody
    // registered is greyed whatever the month allows.
    void entradasHabilitadas_data()
    {
        QTest::addColumn<QString>("periodo");
        QTest::addColumn<QString>("regime");
        QTest::addColumn<QList<int>>("registradas");
        QTest::addColumn<QList<int>>("habilitadas");
        const QList<int> todas{1, 2, 3, 4, 5, 6, 7, 8};
        // An entry is enabled only when it is registered and the period allows it. In these rows
        // June enables 8, December enables 7, and May enables neither. Under regime 5, entry 6 is
        // off in 2010 and on in 2014.
        QTest::newRow("junho") << "06/2014" << "1" << todas << QList<int>{1, 2, 3, 4, 5, 6, 8};
        QTest::newRow("dezembro") << "12/2014" << "1" << todas << QList<int>{1, 2, 3, 4, 5, 6, 7};
        QTest::newRow("maio") << "05/2014" << "1" << todas << QList<int>{1, 2, 3, 4, 5, 6};
        QTest::newRow("nenhuma registrada") << "06/2014" << "1" << QList<int>{} << QList<int>{};
        QTest::newRow("só o resumo e as anuais") << "06/2014" << "1" << QList<int>{6, 7, 8} << QList<int>{6, 8};
        QTest::newRow("simples sem recolhimento") << "05/2010" << "5" << todas << QList<int>{1, 2, 3, 4, 5};
        QTest::newRow("simples depois de 2012") << "05/2014" << "5" << todas << QList<int>{1, 2, 3, 4, 5, 6};
    }
    void entradasHabilitadas()
    {
        QFETCH(QString, periodo);
        QFETCH(QString, regime);
        QFETCH(QList<int>, registradas);
        QFETCH(QList<int>, habilitadas);
        for (int e : registradas)
            registrarImpressao(e, [this](const PedidoImpressao &p) { pedidos << p; });
        DadosDeclaracao d;
        d.periodo = periodo;
        d.regime = regime;
        auto f = abrir(d);
        QList<int> obtidas;
        for (int e = 1; e <= 8; ++e)
            if (f->entradaMenu(e)->isEnabled())
                obtidas << e;
        QCOMPARE(obtidas, habilitadas);
        // A greyed entry opens nothing even when triggered from code.
        for (int e = 1; e <= 8; ++e)
            if (!habilitadas.contains(e))
                f->entradaMenu(e)->trigger();
        QVERIFY(pedidos.isEmpty());
    }

    // ---- what each entry hands over -------------------------------------------------------

    void livrosLevamADirecao_data()
    {
        QTest::addColumn<int>("entrada");
        QTest::addColumn<QString>("direcao");
        QTest::newRow("entradas") << 1 << "1";
        QTest::newRow("saídas") << 2 << "2";
    }
    void livrosLevamADirecao()
    {
        QFETCH(int, entrada);
        QFETCH(QString, direcao);
        registrarTodas();
        auto f = abrir(DadosDeclaracao());
        // The preset "x" shows that the entry overwrites strTipoNota with its own direction.
        ModPelk::strTipoNota = QStringLiteral("x");
        f->entradaMenu(entrada)->trigger();
        QCOMPARE(pedidos.size(), 1);
        QCOMPARE(pedidos[0].entrada, entrada);
        QCOMPARE(pedidos[0].tipoNota, direcao);
        QCOMPARE(ModPelk::strTipoNota, direcao);
        QVERIFY(!pedidos[0].resumo);
        // The request carries the form as its parent and has no summary preparation.
        QCOMPARE(pedidos[0].pai, f.get());
    }

    // Entries 5 and 6 wait for the assessment of this opening, except under Simples Nacional.
    void perguntaAntesDaApuracao_data()
    {
        QTest::addColumn<int>("entrada");
        QTest::addColumn<QString>("regime");
        QTest::addColumn<bool>("apurado");
        QTest::addColumn<int>("resposta");   // Resposta
        QTest::addColumn<bool>("pergunta");
        QTest::addColumn<bool>("abriu");
        QTest::addColumn<int>("fichaDepois");
        const int sim = int(Resposta::Sim), nao = int(Resposta::Nao);
        // When nothing has been assessed, answering Sim moves to the assessment sheet without a
        // report, and answering Nao stays on the entry sheet. Assessed entries and regime 5 open
        // the report without asking, and -1 means the sheet does not change.
        QTest::newRow("5 não apurada, sim") << 5 << "1" << false << sim << true << false << int(FichaApuracao);
        QTest::newRow("6 não apurada, sim") << 6 << "1" << false << sim << true << false << int(FichaApuracao);
        QTest::newRow("6 não apurada, não") << 6 << "4" << false << nao << true << false << int(FichaEntradas);
        QTest::newRow("5 apurada") << 5 << "1" << true << sim << false << true << int(FichaEntradas);
        QTest::newRow("6 apurada") << 6 << "3" << true << sim << false << true << int(FichaEntradas);
        QTest::newRow("5 simples") << 5 << "5" << false << sim << false << true << -1;
        QTest::newRow("6 simples") << 6 << "5" << false << sim << false << true << -1;
    }
    void perguntaAntesDaApuracao()
    {
        QFETCH(int, entrada);
        QFETCH(QString, regime);
        QFETCH(bool, apurado);
        QFETCH(int, resposta);
        QFETCH(bool, pergunta);
        QFETCH(bool, abriu);
        QFETCH(int, fichaDepois);
        // The assessment sheet is registered so the answer Sim has a sheet to switch to.
        registrarFicha(FichaApuracao, imprConstrutorApuracao(ImprFicha()));
        registrarTodas();
        DadosDeclaracao d;
        d.regime = regime;
        auto f = abrir(d);
        const int fichaAntes = f->TabDec()->currentIndex();
        ModPelk::bolApurado = apurado;
        // The answer is queued before the trigger so the question is answered as soon as it is
        // shown.
        msgs().responder(Resposta(resposta));
        f->entradaMenu(entrada)->trigger();
        QCOMPARE(pedidos.size(), abriu ? 1 : 0);
        if (pergunta) {
            QCOMPARE(msgs().mostradas().size(), 1);
            const Mensagem &m = msgs().mostradas().first();
            QCOMPARE(m.texto, QStringLiteral("Será necessário primeiramente apurar o Imposto, Deseja fazer isso agora"));
            QCOMPARE(m.titulo, QStringLiteral("PELK"));
            QCOMPARE(m.icone, Icone::Pergunta);
            QCOMPARE(m.botoes, Botoes::SimNao);
        } else {
            QCOMPARE(msgs().textos(), QStringList());
        }
        // A negative fichaDepois stands for the sheet that was current before the trigger.
        QCOMPARE(f->TabDec()->currentIndex(), fichaDepois < 0 ? fichaAntes : fichaDepois);
        if (pergunta && Resposta(resposta) == Resposta::Sim) {
            // Entering the sheet ran the assessment: the same entry now opens its report.
            QVERIFY(ModPelk::bolApurado);
            f->entradaMenu(entrada)->trigger();
            QCOMPARE(pedidos.size(), 1);
        }
    }

    // Entry 6 copies the sheet's captions upper-cased, names the regime and sizes the blocks from
    // the boxes' texts.
    void resumoPreparadoDaFicha_data()
    {
        QTest::addColumn<QString>("regime");
        QTest::addColumn<QString>("item011");
        QTest::addColumn<QString>("item023");
        QTest::addColumn<QString>("item024");
        QTest::addColumn<QString>("nomeRegime");
        QTest::addColumn<int>("detail");
        QTest::addColumn<int>("footer1");
        QTest::addColumn<int>("footer4");
        QTest::addColumn<bool>("blocosApuracao");   // Detail, GroupFooter1 and GroupFooter2 shown
        // In these rows, Detail grows from 10515 to 12960 when item 23 is not "0,00", but only
        // under regimes 1 and 4. GroupFooter1 is 3240 when item 11 is not "0,00", and GroupFooter4
        // is 3240 when item 24 is not "0,00". Regime 5 hides the three assessment blocks.
        QTest::newRow("normal, tudo zero") << "1" << "0,00" << "0,00" << "0,00" << "NORMAL" << 10515 << 0 << 0 << true;
        QTest::newRow("normal, outros créditos") << "1" << "0,00" << "1,00" << "0,00" << "NORMAL" << 12960 << 0 << 0 << true;
        QTest::newRow("construtora, outros créditos") << "4" << "0,00" << "12,50" << "0,00" << "CONSTRUTORA" << 12960 << 0 << 0 << true;
        QTest::newRow("atacadista, outros créditos") << "3" << "0,00" << "12,50" << "0,00" << "ATACADISTA ENTRADAS" << 10515 << 0 << 0 << true;
        QTest::newRow("incentivo e presumido") << "7" << "5,00" << "0,00" << "7,00" << "ATACADISTA SAÍDAS" << 10515 << 3240 << 3240 << true;
        // The comparison is on the text: an empty box or "0" is not "0,00".
        QTest::newRow("caixas sem 0,00") << "2" << "" << "0" << "0,0" << "MICROEMPRESA" << 10515 << 3240 << 3240 << true;
        QTest::newRow("medicamento") << "6" << "0,00" << "0,00" << "0,00" << "MEDICAMENTO - DEC. 13064" << 10515 << 0 << 0 << true;
        QTest::newRow("simples") << "5" << "0,00" << "0,00" << "3,00" << "SIMPLES NACIONAL" << 10515 << 0 << 3240 << false;
    }
    void resumoPreparadoDaFicha()
    {
        QFETCH(QString, regime);
        QFETCH(QString, item011);
        QFETCH(QString, item023);
        QFETCH(QString, item024);
        QFETCH(QString, nomeRegime);
        QFETCH(int, detail);
        QFETCH(int, footer1);
        QFETCH(int, footer4);
        QFETCH(bool, blocosApuracao);
        ImprFicha ficha;
        ficha.item011 = item011;
        ficha.item023 = item023;
        ficha.item024 = item024;
        registrarFicha(FichaApuracao, imprConstrutorApuracao(ficha));
        registrarTodas();
        DadosDeclaracao d;
        d.regime = regime;
        auto f = abrir(d);
        // Marking the period as assessed skips the question, so the summary is prepared at once.
        ModPelk::bolApurado = true;
        f->entradaMenu(EntradaResumo)->trigger();
        QCOMPARE(msgs().textos(), QStringList());
        QCOMPARE(pedidos.size(), 1);
        QVERIFY(pedidos[0].resumo);
        const PreparoResumo &p = *pedidos[0].resumo;
        // value_or turns a missing regime into text that can never equal an expected name.
        QCOMPARE(p.regime.value_or(QStringLiteral("<nenhum>")), nomeRegime);
        QCOMPARE(p.alturaDetail, detail);
        QCOMPARE(p.alturaGroupFooter1, footer1);
        QCOMPARE(p.alturaGroupFooter4, footer4);
        QCOMPARE(p.mostrarDetail, blocosApuracao);
        QCOMPARE(p.mostrarGroupFooter1, blocosApuracao);
        QCOMPARE(p.mostrarGroupFooter2, blocosApuracao);
        // Each sheet caption lands upper-cased under the report's label name, for example
        // "Lbl_RegimeAtacadista(50)" under "lblItem050".
        const QMap<QString, QString> legendas{
            {QStringLiteral("lblItem040"), QStringLiteral("FATURAMENTO DO MÊS")},
            {QStringLiteral("lblItem001"), QStringLiteral("DÉBITO POR SAÍDAS")},
            {QStringLiteral("lblItem002"), QStringLiteral("TRANSFERÊNCIAS")},
            {QStringLiteral("lblItem003"), QStringLiteral("OUTROS DÉBITOS")},
            {QStringLiteral("lblItem023"), QStringLiteral("OUTROS CRÉDITOS")},
            {QStringLiteral("lblItem028"), QStringLiteral("RESTITUIÇÃO")},
            {QStringLiteral("lblItem050"), QStringLiteral("4,0 % Ç")},
            {QStringLiteral("lblItem051"), QStringLiteral("12,0 %")},
            {QStringLiteral("lblEntradasRegime"), QStringLiteral("ENTRADAS REGIME ATACADISTA")},
        };
        QCOMPARE(p.legendas, legendas);
    }

    // No regime names nothing: the report keeps its field's text.
    void regimeSemNome()
    {
        // An absent regime maps to no name, so the report keeps its own field text.
        QCOMPARE(nomeRegimeResumo(std::nullopt), std::nullopt);
        QCOMPARE(nomeRegimeResumo(Regime::AtacadistaSaidas), std::optional<QString>(QStringLiteral("ATACADISTA SAÍDAS")));
    }

    // A failing preparation step or opener shows the handler's box; what was prepared is still
    // handed over.
    void falhasDoMenuSaoRelatadas()
    {
        registrarImpressao(EntradaResumo, [this](const PedidoImpressao &p) { pedidos << p; });
        // This opener throws so the test can check that its error text leads the message box.
        registrarImpressao(EntradaTaloes, [](const PedidoImpressao &) {
            throw Erro(ErroComponente, QStringLiteral("RptTaloes"), QStringLiteral("falhou"));
        });
        // No assessment sheet plugged in: its captions and boxes cannot be read.
        auto f = abrir(DadosDeclaracao());
        ModPelk::bolApurado = true;
        // The regime still comes from the declaration, but every caption and box read fails. That
        // makes twelve boxes, as many as the nine captions and three boxes read from the sheet.
        f->entradaMenu(EntradaResumo)->trigger();
        QCOMPARE(pedidos.size(), 1);
        QVERIFY(pedidos[0].resumo);
        QCOMPARE(pedidos[0].resumo->regime, std::optional<QString>(QStringLiteral("NORMAL")));
        QVERIFY(pedidos[0].resumo->legendas.isEmpty());
        QCOMPARE(msgs().mostradas().size(), 12);
        for (const QString &t : msgs().textos())
            QVERIFY2(t.contains(QStringLiteral("\r\nin PELK.Dec0003.Toolbar1_ButtonMenuClick at line ")), qPrintable(t));

        // The boxes from the summary are cleared so that only the failing opener's message is
        // counted.
        msgs().limpar();
        f->entradaMenu(EntradaTaloes)->trigger();
        QCOMPARE(msgs().mostradas().size(), 1);
        // The box starts with the thrown text "falhou", then "\r\n" and the location.
        QVERIFY2(msgs().textos().first().startsWith(
                     QStringLiteral("falhou\r\nin PELK.Dec0003.Toolbar1_ButtonMenuClick at line ")),
                 qPrintable(msgs().textos().first()));
    }
};

PELK_TESTE(TstImpressoes)
#include "tst_impressoes.moc"
