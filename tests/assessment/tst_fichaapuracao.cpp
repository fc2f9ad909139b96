// The assessment run on the declaration form: for every regime the documents of the month become
// the items of the sheet, the sheet is stored as declaration items exactly as it shows them, and
// the declaration is marked assessed only when everything was stored. A read-only declaration is
// never written.
#include "ProgramaTestes.h"
#include "ApoioFichaApuracao.h"
#include "IncentivoECreditos.h"

#include <QtTest>

using namespace pelk;
using namespace pelk::formulario;
using namespace pelk::teste;
namespace fx = pelk::teste::apuracao;

namespace {

// Caption name → text.
using Legendas = QMap<QString, QString>;

}  // namespace

class TstFichaApuracao : public QObject, BaseFichaApuracao {
    Q_OBJECT

private slots:
    void initTestCase() { iniciarFicha(); }
    void cleanupTestCase() { encerrarFicha(); }
    void init() { reiniciarFicha(); }

    // ---- the run of each regime ------------------------------------------------------------------

    void apuracaoPorRegime_data()
    {
        QTest::addColumn<QString>("regime");
        QTest::addColumn<QString>("periodo");
        QTest::addColumn<QString>("fecop");
        QTest::addColumn<fx::Docs>("docs");
        QTest::addColumn<Guardados>("guardados");
        QTest::addColumn<Mostrado>("esperado");

        const QString nao = QStringLiteral("2");
        QTest::newRow("1: sem documentos")
            << "1" << "05/2014" << nao << fx::Docs{} << Guardados{}
            << Mostrado{{1, "0,00"}, {2, "0,00"}, {20, "0,00"}, {22, "0,00"}, {40, "0,00"}, {5, "0,00"}, {13, "0,00"}};
        QTest::newRow("1: débitos, créditos, transferências e digitados")
            << "1" << "05/2014" << nao
            << fx::Docs{fx::entrada(1102, "1000").icms("170"), fx::entrada(1601, "100").icms("17"),
                        fx::saida(5102, "2000").icms("340"), fx::saida(5601, "300").icms("51"),
                        fx::saida(5102, "900").icms("153").cancelada("'1'")}
            << Guardados{{3, "100"}, {26, "20"}}
            << Mostrado{{1, "340,00"}, {2, "51,00"},  {3, "100,00"}, {5, "491,00"},  {20, "170,00"}, {22, "17,00"},
                        {26, "20,00"}, {27, "207,00"}, {10, "284,00"}, {13, "284,00"}, {14, "0,00"},  {40, "2.000,00"}};
        QTest::newRow("1: saldo credor com outras deduções")
            << "1" << "05/2014" << nao << fx::Docs{fx::entrada(1102, "9000").icms("1500"), fx::saida(5102, "5000").icms("1000")}
            << Guardados{{12, "100"}}
            << Mostrado{{5, "1.000,00"}, {27, "1.500,00"}, {10, "0,00"}, {12, "100,00"}, {13, "0,00"}, {14, "600,00"}};
        // The special FECOP credit is on the sheet before the save, so it is stored as shown.
        QTest::newRow("1: fecop especial em 201212")
            << "1" << "12/2012" << "1" << fx::Docs{} << Guardados{{41, "500"}, {42, "1000"}}
            << Mostrado{{21, "20,00"}, {27, "20,00"}, {14, "20,00"}, {41, "500,00"}, {42, "1.000,00"}};
        QTest::newRow("1: fecop especial em 201301")
            << "1" << "01/2013" << "1" << fx::Docs{} << Guardados{{21, "20"}, {42, "1000"}}
            << Mostrado{{21, "0,00"}, {27, "0,00"}, {42, "0,00"}};
        QTest::newRow("2: microempresa")
            << "2" << "05/2014" << nao
            << fx::Docs{fx::entrada(1102, "1000").isentas("200").outras("100"), fx::entrada(1101, "5000")}
            << Guardados{{22, "70"}}
            << Mostrado{{40, "700,00"}, {1, "16,80"}, {5, "16,80"}, {13, "16,80"}, {22, "0,00"}};
        QTest::newRow("3: 4 % até 201101")
            << "3" << "01/2011" << nao << fx::Docs{fx::entrada(1102, "5000")} << Guardados{{50, "1000"}}
            << Mostrado{{40, "5.000,00"}, {50, "1.000,00"}, {52, "40,00"}, {1, "40,00"}, {13, "40,00"}};
        QTest::newRow("3: 5 % de 201102")
            << "3" << "02/2011" << nao << fx::Docs{fx::entrada(1102, "5000")} << Guardados{{50, "1000"}}
            << Mostrado{{52, "50,00"}, {1, "50,00"}, {13, "50,00"}};
        QTest::newRow("3: 12 % e fecop do item 51 em 200704")
            << "3" << "04/2007" << nao << fx::Docs{fx::entrada(1102, "5000")} << Guardados{{50, "1000"}, {51, "1000"}}
            << Mostrado{{52, "40,00"}, {53, "120,00"}, {1, "160,00"}, {21, "20,00"}, {27, "20,00"}, {10, "140,00"},
                        {13, "140,00"}};
        // Item 57 is on the sheet before the save, so it is stored as shown.
        QTest::newRow("3: ECF e série D no item 57 depois de 201603")
            << "3" << "05/2016" << nao
            << fx::Docs{fx::situacao("1700", "1000"), fx::situacao(" ISS ", "500"), fx::situacao("CANC", "300"),
                        fx::serieD("0", "5")}
            << Guardados{}
            << Mostrado{{57, "75,00"}, {1, "75,00"}, {5, "75,00"}, {13, "75,00"}};
        QTest::newRow("4: construtora")
            << "4" << "05/2014" << nao
            << fx::Docs{fx::entrada(2102, "1234.56"), fx::entrada(1102, "1000"), fx::saida(5102, "1000").icms("50")}
            << Guardados{}
            << Mostrado{{40, "1.234,56"}, {1, "37,04"}, {3, "50,00"}, {5, "87,04"}, {13, "87,04"}};
        QTest::newRow("6: medicamento")
            << "6" << "05/2014" << nao
            << fx::Docs{fx::entrada(1102, "1000"), fx::entrada(2102, "2000"), fx::entrada(3102, "500")}
            << Guardados{}
            << Mostrado{{40, "3.000,00"}, {50, "1.000,00"}, {51, "2.000,00"}, {52, "30,00"}, {53, "120,00"},
                        {1, "150,00"}, {13, "150,00"}};
        QTest::newRow("7: atacadista saídas depois de 201603")
            << "7" << "05/2016" << nao << fx::Docs{fx::saida(5102, "3000"), fx::situacao("1700", "100")}
            << Guardados{{50, "1000"}, {51, "1000"}, {55, "1000"}, {41, "200"}}
            << Mostrado{{40, "3.000,00"}, {52, "20,00"}, {53, "50,00"}, {56, "70,00"}, {57, "7,00"},
                        {1, "147,00"}, {13, "147,00"}, {41, "200,00"}};
    }

    void apuracaoPorRegime()
    {
        QFETCH(QString, regime);
        QFETCH(QString, periodo);
        QFETCH(QString, fecop);
        QFETCH(fx::Docs, docs);
        QFETCH(Guardados, guardados);
        QFETCH(Mostrado, esperado);
        ModPelk::Dec0003_bolMudouRegime = true;
        auto f = apurar(declaracao(regime, periodo, fecop), docs, guardados);
        verificarMostrado(*f, esperado);
        verificarGuardadoIgualMostrado(*f);
        QCOMPARE(estadoGuardado(), QStringLiteral("1"));
        QCOMPARE(versaoGuardada(), QStringLiteral("216"));
        QVERIFY(!f->bolFaltaApurar());
        QVERIFY(ModPelk::bolApurado);
        QVERIFY2(msgs().mostradas().isEmpty(), qPrintable(msgs().textos().join(QStringLiteral(" | "))));
    }

    // ---- the declaration is assessed only when everything was stored ------------------------------

    void falhaAoGravarNaoMarca_data()
    {
        QTest::addColumn<int>("item");
        QTest::newRow("primeiro item") << 1;
        QTest::newRow("item 40, depois de outros") << 40;
    }

    void falhaAoGravarNaoMarca()
    {
        QFETCH(int, item);
        falharAoGravarItem(item);
        ModPelk::Dec0003_bolMudouRegime = true;
        auto f = apurar(declaracao("1", "05/2014"), {fx::saida(5102, "2000").icms("340")}, {{26, "20"}});
        // The save is one transaction: nothing of it stays, not even the items written before.
        QCOMPARE(quantidadeItens(), 1);
        QCOMPARE(*itemGuardado(26), Moeda::deCentavos(2000));
        QCOMPARE(estadoGuardado(), QStringLiteral("0"));
        QVERIFY(versaoGuardada().isEmpty());
        QVERIFY(f->bolFaltaApurar());
        QVERIFY(!msgs().mostradas().isEmpty());
        // The sheet still shows the assessment, and holds it: entering it again does not reload.
        QCOMPARE(mostrado(*f, 1), QStringLiteral("340,00"));
        QVERIFY(ModPelk::bolApurado);
    }

    // The payments computation runs after a complete save; the declaration is assessed only when
    // it stored its lines too.
    void recolhimentoFazParteDaGravacao_data()
    {
        QTest::addColumn<bool>("gravou");
        QTest::newRow("linhas gravadas") << true;
        QTest::newRow("linhas não gravadas") << false;
    }

    void recolhimentoFazParteDaGravacao()
    {
        QFETCH(bool, gravou);
        Registro log;
        registrarEspiao(log, procedimentos::Calcula_Recolhimento_Devido, gravou);
        auto f = apurar(declaracao("1", "05/2014"), {fx::saida(5102, "2000").icms("340")});
        QCOMPARE(log.chamadas, QStringList{procedimentos::Calcula_Recolhimento_Devido});
        QCOMPARE(*itemGuardado(1), Moeda::deCentavos(34000));
        QCOMPARE(estadoGuardado(), gravou ? QStringLiteral("1") : QStringLiteral("0"));
    }

    // Regime 3: the bases at 4 % and at the period's rate may not exceed the month's entries.
    void atacadistaRecusaBasesAcimaDasEntradas_data()
    {
        QTest::addColumn<QString>("periodo");
        QTest::addColumn<QString>("entradas");
        QTest::addColumn<QString>("mensagem");   // "": the save goes through
        const QString texto = QStringLiteral("A soma das notas de Entrada a 4% e %1 não pode ser superior ao\r"
                                             "total das entradas apuradas pela PELK que é R$ %2");
        QTest::newRow("200701 acima") << "01/2007" << "1000" << texto.arg(QStringLiteral("7%"), QStringLiteral("1.000,00"));
        QTest::newRow("200702 acima") << "02/2007" << "1000" << texto.arg(QStringLiteral("10%"), QStringLiteral("1.000,00"));
        QTest::newRow("200704 acima") << "04/2007" << "1099.99" << texto.arg(QStringLiteral("12%"), QStringLiteral("1.099,99"));
        QTest::newRow("igual passa") << "01/2007" << "1100" << "";
    }

    void atacadistaRecusaBasesAcimaDasEntradas()
    {
        QFETCH(QString, periodo);
        QFETCH(QString, entradas);
        QFETCH(QString, mensagem);
        ModPelk::Dec0003_bolMudouRegime = true;
        auto f = apurar(declaracao("3", periodo), {fx::entrada(1102, entradas)}, {{50, "600"}, {51, "500"}});
        if (mensagem.isEmpty()) {
            QCOMPARE(*itemGuardado(40), *Moeda::lerInvariante(entradas));
            QCOMPARE(estadoGuardado(), QStringLiteral("1"));
            QVERIFY(msgs().mostradas().isEmpty());
            return;
        }
        QCOMPARE(msgs().textos(), QStringList{mensagem});
        QCOMPARE(msgs().mostradas().first().titulo, QStringLiteral("Aviso do Sistema"));
        // Nothing written: the stored bases are all there is.
        QCOMPARE(quantidadeItens(), 2);
        QVERIFY(!itemGuardado(40));
        QCOMPARE(estadoGuardado(), QStringLiteral("0"));
        QVERIFY(f->bolFaltaApurar());
        QVERIFY(caixa(*f, 50)->hasFocus() || !f->isActiveWindow());
    }

    // After a refused or failed save the sheet still holds the computed assessment: a correction
    // typed then is kept when the sheet is entered again, and saved.
    void correcaoDepoisDeGravacaoQueNaoFoi_data()
    {
        QTest::addColumn<bool>("recusa");
        QTest::newRow("recusada pelo regime 3") << true;
        QTest::newRow("falha ao gravar") << false;
    }

    void correcaoDepoisDeGravacaoQueNaoFoi()
    {
        QFETCH(bool, recusa);
        if (!recusa)
            falharAoGravarItem(40);
        ModPelk::Dec0003_bolMudouRegime = true;
        // Regime 3, 01/2007: entries of 1.000,00; with base 51 the bases exceed them.
        const Guardados guardados = recusa ? Guardados{{50, "600"}, {51, "500"}} : Guardados{{50, "600"}};
        auto f = apurar(declaracao("3", "01/2007"), {fx::entrada(1102, "1000")}, guardados);
        QCOMPARE(estadoGuardado(), QStringLiteral("0"));
        QVERIFY(f->bolFaltaApurar());

        f->TabDec()->setCurrentIndex(FichaEntradas);
        executar(QStringLiteral("DROP TRIGGER IF EXISTS falha_item"));
        f->itens().definirTexto(50, QStringLiteral("400"));
        f->itens().sair(50);
        msgs().limpar();
        f->TabDec()->setCurrentIndex(FichaApuracao);
        QCOMPARE(mostrado(*f, 50), QStringLiteral("400,00"));
        QCOMPARE(*itemGuardado(50), Moeda::deCentavos(40000));
        QCOMPARE(*itemGuardado(52), Moeda::deCentavos(1600));
        QCOMPARE(estadoGuardado(), QStringLiteral("1"));
        QVERIFY(!f->bolFaltaApurar());
        QVERIFY2(msgs().mostradas().isEmpty(), qPrintable(msgs().textos().join(QStringLiteral(" | "))));
    }

    // ---- a read-only declaration is shown, never written ------------------------------------------

    void somenteLeituraNuncaGrava()
    {
        DadosDeclaracao d = declaracao("1", "05/2014");
        d.estado = QStringLiteral("3");
        auto f = apurar(d, {fx::saida(5102, "2000").icms("340")}, {{3, "100"}, {1, "12.5"}});
        // The stored assessment, not a new one.
        QCOMPARE(mostrado(*f, 3), QStringLiteral("100,00"));
        QCOMPARE(mostrado(*f, 1), QStringLiteral("12,50"));
        QCOMPARE(quantidadeItens(), 2);
        QCOMPARE(estadoGuardado(), QStringLiteral("3"));
        QVERIFY(msgs().mostradas().isEmpty());
        // Even asked directly, the save refuses.
        QVERIFY(!f->Confirmar_Tab_07());
        QCOMPARE(msgs().textos(), QStringList{textoSomenteLeitura()});
        QCOMPARE(quantidadeItens(), 2);
        QCOMPARE(*itemGuardado(1), Moeda::deCentavos(1250));
    }

    // ---- loading and saving -----------------------------------------------------------------------

    // Stored items fill their boxes; an item with no row leaves its box as it is; every item without
    // a box (007, 029, 043 …) is removed by the save.
    void cargaEGravacaoDosItens()
    {
        auto f = abrir(declaracao("2", "05/2014"), {}, {{3, "100"}, {7, "5"}, {29, "6"}, {43, "7"}, {58, "8"}});
        f->itens().definir(4, Moeda::deCentavos(4400));
        QVERIFY(f->Busca_Valores_Tab_07());
        QCOMPARE(mostrado(*f, 3), QStringLiteral("100,00"));
        QCOMPARE(mostrado(*f, 4), QStringLiteral("44,00"));
        QVERIFY(f->Confirmar_Tab_07());
        QCOMPARE(*itemGuardado(3), Moeda::deCentavos(10000));
        QCOMPARE(*itemGuardado(4), Moeda::deCentavos(4400));
        for (int semCaixa : {7, 29, 43})
            QVERIFY2(!itemGuardado(semCaixa), qPrintable(QString::number(semCaixa)));
        // Beyond the assessment block nothing is touched.
        QVERIFY(itemGuardado(58));
        verificarGuardadoIgualMostrado(*f);
    }

    // A text that is no amount is not stored as zero: the save refuses and says which item.
    void valorIlegivelRecusado()
    {
        auto f = abrir(declaracao("1", "05/2014"), {}, {{3, "100"}});
        QVERIFY(f->Busca_Valores_Tab_07());
        f->itens().definirTexto(4, QStringLiteral("1,2,3"));
        QVERIFY(!f->Confirmar_Tab_07());
        QCOMPARE(msgs().mostradas().size(), 1);
        QVERIFY(msgs().textos().first().contains(QStringLiteral("004")));
        QCOMPARE(quantidadeItens(), 1);
    }

    // Amounts beyond the largest one the program stores are refused with their message and nothing
    // is stored; the largest one is stored exactly, in a box and in the credit detail.
    void valoresNoLimite_data()
    {
        QTest::addColumn<int>("item");          // a box, or 31: the detail's first line
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("guardado");  // invariant; "": refused
        QTest::newRow("caixa acima do limite") << 3 << "100.000.000.000,00" << "";
        QTest::newRow("caixa no limite") << 3 << "99.999.999.999,99" << "99999999999.99";
        QTest::newRow("detalhe acima do limite") << 31 << "100.000.000.000,00" << "";
        QTest::newRow("detalhe no limite") << 31 << "99.999.999.999,9999" << "99999999999.9999";
    }

    void valoresNoLimite()
    {
        QFETCH(int, item);
        QFETCH(QString, texto);
        QFETCH(QString, guardado);
        auto f = abrir(declaracao("1", "05/2014"), {}, {{26, "20"}});
        QVERIFY(f->Busca_Valores_Tab_07());
        if (item == 31)
            f->abgCredito().ArrayGrid(1, 0, texto);
        else
            f->itens().definirTexto(item, texto);
        msgs().limpar();
        QCOMPARE(f->Confirmar_Tab_07(), !guardado.isEmpty());
        if (guardado.isEmpty()) {
            QCOMPARE(msgs().textos(), QStringList{textoValorAcimaDoLimite(texto)});
            QCOMPARE(quantidadeItens(), 1);
        } else {
            QVERIFY(msgs().mostradas().isEmpty());
            QCOMPARE(*itemGuardado(item), *Moeda::lerInvariante(guardado));
        }
    }

    // A total the run computes beyond the limit is not stored either, and the declaration stays
    // as it was.
    void apuracaoAlemDoLimiteNaoGrava()
    {
        ModPelk::Dec0003_bolMudouRegime = true;
        auto f = apurar(declaracao("1", "05/2014"), {fx::saida(5102, "60000000000"), fx::saida(5102, "60000000000")});
        QCOMPARE(mostrado(*f, 40), QStringLiteral("120.000.000.000,00"));
        QCOMPARE(msgs().textos(), QStringList{textoValorAcimaDoLimite(QStringLiteral("120.000.000.000,00"))});
        QCOMPARE(quantidadeItens(), 0);
        QCOMPARE(estadoGuardado(), QStringLiteral("0"));
        QVERIFY(f->bolFaltaApurar());
    }

    // The other-credit detail: each line holds the item its text begins with; the items the period
    // does not keep are removed, and an item of the period whose line is not listed keeps what is
    // stored.
    void detalheDeCreditosPorPeriodo_data()
    {
        QTest::addColumn<QString>("periodo");
        QTest::addColumn<QList<int>>("linhas");
        QTest::addColumn<QList<int>>("guardadosDepois");
        QTest::newRow("200808") << "08/2008" << QList<int>{30, 31, 32, 33, 34, 35} << QList<int>{30, 31, 32, 33, 34, 35};
        QTest::newRow("200809") << "09/2008" << QList<int>{31, 32, 33, 34, 35} << QList<int>{31, 32, 33, 34, 35};
        QTest::newRow("201003") << "03/2010" << QList<int>{31, 32, 33, 34, 35, 36} << QList<int>{31, 32, 33, 34, 35, 36};
        QTest::newRow("201202") << "02/2012" << QList<int>{31, 32, 33, 34, 35, 36} << QList<int>{31, 32, 33, 34, 35, 36};
        QTest::newRow("201203") << "03/2012" << QList<int>{31, 32, 33, 34, 35, 36, 37}
                                << QList<int>{31, 32, 33, 34, 35, 36, 37};
        QTest::newRow("201203 sem as linhas 036 e 037") << "03/2012" << QList<int>{31, 32, 33, 34, 35}
                                                        << QList<int>{31, 32, 33, 34, 35, 36, 37};
    }

    void detalheDeCreditosPorPeriodo()
    {
        QFETCH(QString, periodo);
        QFETCH(QList<int>, linhas);
        QFETCH(QList<int>, guardadosDepois);
        Guardados guardados;
        for (int item = 30; item <= 37; ++item)
            guardados.insert(item, QString::number(item));
        auto f = abrir(declaracao("1", periodo), {}, guardados);
        linhasDeCredito(*f, linhas);
        QVERIFY(f->Busca_Valores_Tab_07());
        for (int i = 0; i < linhas.size(); ++i)
            QCOMPARE(f->abgCredito().ArrayGrid(1, i).value<Moeda>(), Moeda::deCentavos(linhas.at(i) * 100));
        // A line's amount changed on the sheet reaches its item.
        f->abgCredito().ArrayGrid(1, 1, QStringLiteral("1.234,50"));
        QVERIFY(f->Confirmar_Tab_07());
        for (int item = 30; item <= 37; ++item) {
            const auto guardado = itemGuardado(item);
            QVERIFY2(guardado.has_value() == guardadosDepois.contains(item), qPrintable(QString::number(item)));
            if (guardado)
                QCOMPARE(*guardado, item == linhas.at(1) ? Moeda::deCentavos(123450) : Moeda::deCentavos(item * 100));
        }
    }

    // With the other-credit detail plugged in, as the program runs: the stored lines fill the
    // detail, item 023 is their total, and the sheet is stored as it shows.
    void comODetalheDeCreditos()
    {
        ::pelk::apuracao::registrarIncentivoECreditos();
        auto f = apurar(declaracao("1", "05/2014"), {fx::saida(5102, "5000").icms("1000")}, {{31, "100"}, {32, "50"}});
        verificarMostrado(*f, {{23, "150,00"}, {27, "150,00"}, {5, "1.000,00"}, {13, "850,00"}});
        QCOMPARE(f->abgCredito().ArrayGrid(1, 1).value<Moeda>(), Moeda::deCentavos(5000));
        verificarGuardadoIgualMostrado(*f);
        QCOMPARE(*itemGuardado(31), Moeda::deCentavos(10000));
        QCOMPARE(*itemGuardado(32), Moeda::deCentavos(5000));
        QCOMPARE(estadoGuardado(), QStringLiteral("1"));
        QVERIFY(msgs().mostradas().isEmpty());
    }

    // Where item 023 is typed the detail lines that hold an amount hold 0,00 when the run saves;
    // the empty ones stay empty and item 023 keeps what was typed.
    void detalheZeradoOndeCreditoDigitado()
    {
        // As a former assessment left it: debits of 600,00 and 500,00 typed into item 023.
        auto f = abrir(declaracao("2", "05/2014"), {fx::entrada(1102, "25000")}, {{1, "600"}, {5, "600"}, {23, "500"}});
        linhasDeCredito(*f, {31, 32, 33, 34}, {QStringLiteral("10,00"), QString(), QStringLiteral("30,00"), QString()});
        f->TabDec()->setCurrentIndex(FichaApuracao);
        for (int linha = 0; linha < 4; ++linha)
            QCOMPARE(GradeDados::textoExibido(f->abgCredito().ArrayGrid(1, linha), GradeDados::FormatoPadrao),
                     linha % 2 == 0 ? QStringLiteral("0,00") : QString());
        QCOMPARE(mostrado(*f, 23), QStringLiteral("500,00"));
        QCOMPARE(mostrado(*f, 13), QStringLiteral("100,00"));
        for (int item : {31, 32, 33, 34})
            QVERIFY(!itemGuardado(item));
        QCOMPARE(*itemGuardado(23), Moeda::deCentavos(50000));
    }

    // ---- the sheet as laid out ----------------------------------------------------------------------

    void leiauteAplicado_data()
    {
        QTest::addColumn<QString>("regime");
        QTest::addColumn<QString>("periodo");
        QTest::addColumn<QStringList>("habilitados");
        QTest::addColumn<QStringList>("desabilitados");
        QTest::addColumn<QStringList>("somenteLeitura");
        QTest::addColumn<QStringList>("digitaveis");
        QTest::addColumn<Legendas>("legendas");
        QTest::newRow("1") << "1" << "05/2014" << QStringList{"Txt_Item_020", "Txt_Item_006", "CmdCreditos"}
                           << QStringList{"Txt_Item_021", "fmeRegimeAtacadista", "Txt_Item_54"}
                           << QStringList{"Txt_Item_001", "Txt_Item_002", "Txt_Item_023", "Txt_001"}
                           << QStringList{"Txt_Item_003", "Txt_Item_012", "Txt_Item_042"}
                           << Legendas{{"Lbl_Faturamento", "Faturamento do Mês (Mercadoria/Serviços)"},
                                                     {"Lbl_DebitoImposto(1)", "Por Saídas ou Prestações"}};
        QTest::newRow("3") << "3" << "05/2014" << QStringList{"Txt_Item_002", "Txt_Item_51", "fmeRegimeAtacadista"}
                           << QStringList{"Txt_Item_020", "Txt_Item_021", "CmdCreditos"}
                           << QStringList{"Txt_Item_52"} << QStringList{"Txt_Item_002", "Txt_Item_023", "Txt_Item_50"}
                           << Legendas{{"Lbl_RegimeAtacadista(50)", "5,0%"},
                                                     {"Lbl_RegimeAtacadista(51)", "12,0%"},
                                                     {"Lbl_CreditoImposto(23)", "Crédito de Ressarcimento"},
                                                     {"Lbl_DebitoImposto(2)", "Adicional por Suspensão de Regime (2%)"}};
        QTest::newRow("6") << "6" << "05/2014" << QStringList{"Txt_Item_50", "fmeRegimeAtacadista"}
                           << QStringList{"Txt_Item_55", "CmdCreditos"} << QStringList{"Txt_Item_50", "Txt_Item_51"}
                           << QStringList{"Txt_Item_023"}
                           << Legendas{{"Lbl_RegimeAtacadista(0)", "ENTRADAS REGIME MEDICAMENTO"},
                                                     {"Lbl_RegimeAtacadista(50)", "3,0%"}};
    }

    void leiauteAplicado()
    {
        QFETCH(QString, regime);
        QFETCH(QString, periodo);
        QFETCH(QStringList, habilitados);
        QFETCH(QStringList, desabilitados);
        QFETCH(QStringList, somenteLeitura);
        QFETCH(QStringList, digitaveis);
        QFETCH(Legendas, legendas);
        auto f = apurar(declaracao(regime, periodo));
        // Each name is one control of the sheet.
        for (const QString &n : habilitados + desabilitados + somenteLeitura + digitaveis)
            QVERIFY2(f->pagina(FichaApuracao)->findChildren<QWidget *>(n).size() == 1, qPrintable(n));
        for (const QString &n : habilitados)
            QVERIFY2(f->findChild<QWidget *>(n)->isEnabled() && !f->findChild<QWidget *>(n)->isHidden(), qPrintable(n));
        for (const QString &n : desabilitados)
            QVERIFY2(!f->findChild<QWidget *>(n)->isEnabled() || f->findChild<QWidget *>(n)->isHidden(), qPrintable(n));
        for (const QString &n : somenteLeitura)
            QVERIFY2(f->findChild<QLineEdit *>(n)->isReadOnly(), qPrintable(n));
        for (const QString &n : digitaveis)
            QVERIFY2(!f->findChild<QLineEdit *>(n)->isReadOnly(), qPrintable(n));
        for (auto it = legendas.cbegin(); it != legendas.cend(); ++it)
            QCOMPARE(f->findChild<QLabel *>(it.key())->text(), it.value());
    }

    // The read-only lock of the form reaches the sheet's four main blocks.
    void blocosTravadosNaDeclaracaoSomenteLeitura()
    {
        DadosDeclaracao d = declaracao("1", "05/2014");
        d.estado = QStringLiteral("3");
        auto f = apurar(d);
        for (const char *n : {"fmeFaturamento", "fmeDebitoImposto", "fmeApuracaoImposto", "fmeCreditoImposto"})
            QVERIFY2(!f->findChild<QWidget *>(QLatin1String(n))->isEnabled(), n);
        QVERIFY(!caixa(*f, 3)->isEnabled());
    }
};

PELK_TESTE(TstFichaApuracao)
#include "tst_fichaapuracao.moc"
