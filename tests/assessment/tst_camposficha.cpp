// The editable boxes of the assessment sheet after the run: typing and leaving recompute the
// totals, the wholesale rates and FECOP; the credit check refuses credits above the debits; and
// the payment lines 05 and 12 that the assessment writes.
#include "ProgramaTestes.h"
#include "ApoioFichaApuracao.h"
#include "ValoresFormulario.h"

#include <QtTest>

using namespace pelk;
using namespace pelk::formulario;
using namespace pelk::teste;
namespace fx = pelk::teste::apuracao;

namespace {

// The amount of a line of the credit detail as the grid shows it.
QString celulaDetalhe(Dec0003 &f, int linha)
{
    return GradeDados::textoExibido(f.abgCredito().ArrayGrid(1, linha), GradeDados::FormatoPadrao);
}

}  // namespace

class TstCamposFicha : public QObject, BaseFichaApuracao {
    Q_OBJECT

    // Types into the box what a user types (its key filter and lock apply) and leaves it.
    void digitar(Dec0003 &f, int item, const QString &texto)
    {
        CaixaValor *c = caixa(f, item);
        QVERIFY(c);
        c->selectAll();
        if (texto.isEmpty())
            QTest::keyClick(c, Qt::Key_Backspace);
        QTest::keyClicks(c, texto);
        f.itens().sair(item);
    }

private slots:
    void initTestCase() { iniciarFicha(); }
    void cleanupTestCase() { encerrarFicha(); }
    void init() { reiniciarFicha(); }

    void editarCampos_data()
    {
        QTest::addColumn<QString>("regime");
        QTest::addColumn<QString>("periodo");
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<Mostrado>("esperado");

        // Regime 1 with debits of 500,00 from the exits.
        QTest::newRow("003 outros débitos") << "1" << "05/2014" << 3 << "100"
                                            << Mostrado{{3, "100,00"}, {5, "600,00"}, {10, "600,00"}, {13, "600,00"}};
        QTest::newRow("004 estorno") << "1" << "05/2014" << 4 << "25,5" << Mostrado{{4, "25,50"}, {5, "525,50"}};
        QTest::newRow("003 letra descartada") << "1" << "05/2014" << 3 << "1x0" << Mostrado{{3, "10,00"}, {5, "510,00"}};
        QTest::newRow("002 travado no regime 1") << "1" << "05/2014" << 2 << "100" << Mostrado{{2, "0,00"}, {5, "500,00"}};
        QTest::newRow("012 outras deduções") << "1" << "05/2014" << 12 << "50"
                                             << Mostrado{{12, "50,00"}, {10, "500,00"}, {13, "450,00"}};
        QTest::newRow("012 acima do saldo") << "1" << "05/2014" << 12 << "700"
                                            << Mostrado{{13, "0,00"}, {14, "200,00"}};
        QTest::newRow("026 saldo anterior") << "1" << "05/2014" << 26 << "80"
                                            << Mostrado{{26, "80,00"}, {27, "80,00"}, {13, "420,00"}};
        QTest::newRow("028 crédito autorizado") << "1" << "05/2014" << 28 << "10" << Mostrado{{27, "10,00"}, {13, "490,00"}};
        QTest::newRow("023 travado no regime 1") << "1" << "05/2014" << 23 << "10" << Mostrado{{23, "0,00"}, {27, "0,00"}};
        // Item 002 typed under regime 3 keeps its text as typed; the debits count it.
        QTest::newRow("3: 002 adicional") << "3" << "05/2014" << 2 << "100" << Mostrado{{2, "100"}, {5, "100,00"}};
        QTest::newRow("3: base de 5 %") << "3" << "05/2014" << 50 << "1000"
                                       << Mostrado{{50, "1.000,00"}, {52, "50,00"}, {1, "50,00"}, {5, "50,00"}};
        QTest::newRow("7: base de 7 %") << "7" << "05/2016" << 55 << "1000"
                                       << Mostrado{{55, "1.000,00"}, {56, "70,00"}, {1, "70,00"}, {13, "70,00"}};
        QTest::newRow("7: base de 2 % vazia") << "7" << "05/2014" << 50 << "" << Mostrado{{50, "0,00"}, {52, "0,00"}};
        QTest::newRow("1: 041 só formata") << "1" << "05/2014" << 41 << "1234,5" << Mostrado{{41, "1.234,50"}};
    }

    void editarCampos()
    {
        QFETCH(QString, regime);
        QFETCH(QString, periodo);
        QFETCH(int, item);
        QFETCH(QString, texto);
        QFETCH(Mostrado, esperado);
        const fx::Docs docs = regime == QLatin1String("1") ? fx::Docs{fx::saida(5102, "2500").icms("500")} : fx::Docs{};
        auto f = apurar(declaracao(regime, periodo), docs);
        QVERIFY(msgs().mostradas().isEmpty());
        digitar(*f, item, texto);
        verificarMostrado(*f, esperado);
        QVERIFY2(msgs().mostradas().isEmpty(), qPrintable(msgs().textos().join(QStringLiteral(" | "))));
    }

    // A debit that is no amount is reported by the total of debits and counts 0; the box keeps it.
    void debitoIlegivelContaZero()
    {
        auto f = apurar(declaracao("1", "05/2014"), {fx::saida(5102, "2500").icms("500")});
        digitar(*f, 3, QStringLiteral("1,2,3"));
        QCOMPARE(msgs().mostradas().size(), 1);
        QVERIFY(msgs().textos().first().contains(QStringLiteral("in PELK.Dec0003.Calcula_OutrosDebitos at line")));
        verificarMostrado(*f, {{3, "1,2,3"}, {5, "500,00"}, {13, "500,00"}});
    }

    // A rate rule outside its regime does nothing, not even the format of what was typed.
    void regraDeTaxaForaDoRegime()
    {
        auto f = apurar(declaracao("1", "05/2014"));
        f->itens().definirTexto(50, QStringLiteral("1000"));
        f->itens().sair(50);
        QCOMPARE(mostrado(*f, 50), QStringLiteral("1000"));
        QCOMPARE(mostrado(*f, 52), QStringLiteral("0,00"));
    }

    // Leaving item 51 under regime 3 computes its tax and, from 200704, FECOP into item 021.
    void item51DoAtacadista_data()
    {
        QTest::addColumn<QString>("periodo");
        QTest::addColumn<Mostrado>("esperado");
        QTest::newRow("200703") << "03/2007" << Mostrado{{53, "100,00"}, {21, "0,00"}};
        QTest::newRow("200704") << "04/2007" << Mostrado{{53, "120,00"}, {21, "20,00"}, {27, "20,00"}};
    }

    void item51DoAtacadista()
    {
        QFETCH(QString, periodo);
        QFETCH(Mostrado, esperado);
        auto f = apurar(declaracao("3", periodo), {fx::entrada(1102, "5000")});
        // Row 2 of the block takes no typing before 201307: the amount comes as the stored one would.
        f->itens().definirTexto(51, QStringLiteral("1000"));
        f->itens().sair(51);
        verificarMostrado(*f, esperado);
        QCOMPARE(mostrado(*f, 1), esperado.value(53));
    }

    // ---- the credit check -------------------------------------------------------------------------

    // Regime 2 with debits of 300,00: the keystroke that takes item 023 above them is refused.
    void creditoAcimaDoDebito()
    {
        auto f = apurar(declaracao("2", "05/2014"), {fx::entrada(1102, "12500")});
        QCOMPARE(mostrado(*f, 5), QStringLiteral("300,00"));
        CaixaValor *c = caixa(*f, 23);
        c->selectAll();
        QTest::keyClicks(c, QStringLiteral("500"));
        QCOMPARE(msgs().textos(), QStringList{::pelk::apuracao::TextoCreditoMaiorQueDebito});
        QCOMPARE(msgs().mostradas().first().titulo, QStringLiteral("Aviso do Sistema"));
        QCOMPARE(msgs().mostradas().first().icone, Icone::Critico);
        verificarMostrado(*f, {{23, "0,00"}, {27, "0,00"}, {10, "300,00"}, {13, "300,00"}, {14, "0,00"}});
    }

    void creditoAcimaDoDebitoPorRegime_data()
    {
        QTest::addColumn<QString>("regime");
        QTest::addColumn<bool>("mensagem");
        QTest::newRow("1 leva ao saldo credor") << "1" << false;
        QTest::newRow("6") << "6" << true;
        QTest::newRow("7") << "7" << true;
    }

    void creditoAcimaDoDebitoPorRegime()
    {
        QFETCH(QString, regime);
        QFETCH(bool, mensagem);
        auto f = apurar(declaracao(regime, "05/2014"));
        f->itens().definirTexto(25, QStringLiteral("40"));
        f->itens().sair(25);
        QCOMPARE(msgs().mostradas().isEmpty(), !mensagem);
        QCOMPARE(mostrado(*f, 14), mensagem ? QStringLiteral("0,00") : QStringLiteral("40,00"));
    }

    // Regime 4: the credits come from the other-credit detail, which the check empties.
    void creditoAcimaDoDebitoConstrutora()
    {
        auto f = apurar(declaracao("4", "05/2014"));
        linhasDeCredito(*f, {31, 32, 33}, {QStringLiteral("100,00"), QString(), QStringLiteral("0,00")});
        f->itens().definir(24, Moeda::deCentavos(500));
        f->itens().definir(23, Moeda::deCentavos(10000));
        QVERIFY(!msgs().mostradas().isEmpty());
        QCOMPARE(msgs().textos().first(), ::pelk::apuracao::TextoCreditoMaiorQueDebito);
        QCOMPARE(celulaDetalhe(*f, 0), QStringLiteral("0,00"));
        QCOMPARE(celulaDetalhe(*f, 1), QString());
        QCOMPARE(celulaDetalhe(*f, 2), QStringLiteral("0,00"));
        verificarMostrado(*f, {{23, "0,00"}, {24, "0,00"}});
    }

    // ---- payment lines ------------------------------------------------------------------------------

    // Leaving the outputs base computes FECOP into line 12 from 200712; before, line 12 keeps what
    // the run left (FECOP of the bases it found, none here).
    void fecopNaLinha12_data()
    {
        QTest::addColumn<QString>("regime");
        QTest::addColumn<QString>("periodo");
        QTest::addColumn<QString>("linha12");   // "": line 12 untouched
        QTest::newRow("1: entradas e saídas") << "1" << "05/2014" << "30,00";
        QTest::newRow("1: antes de 200712") << "1" << "11/2007" << "0,00";
        QTest::newRow("7: só entradas") << "7" << "05/2014" << "20,00";
        QTest::newRow("2: nada") << "2" << "05/2014" << "";
    }

    void fecopNaLinha12()
    {
        QFETCH(QString, regime);
        QFETCH(QString, periodo);
        QFETCH(QString, linha12);
        auto f = apurar(declaracao(regime, periodo));
        f->itens().definirTexto(41, QStringLiteral("1000"));
        f->itens().definirTexto(42, QStringLiteral("500"));
        f->itens().sair(42);
        QCOMPARE(mostrado(*f, 42), QStringLiteral("500,00"));
        QCOMPARE(quadro.celula(12, 1), linha12);
        QCOMPARE(quadro.celula(12, 3), linha12);
    }

    // FECOP beyond the largest amount the program stores is refused, and line 12 keeps what it held.
    void linhaAlemDoLimiteNaoEscrita()
    {
        auto f = apurar(declaracao("7", "05/2014"));
        f->itens().definirTexto(41, QStringLiteral("6.000.000.000.000,00"));
        f->itens().sair(42);
        QCOMPARE(msgs().textos(), QStringList{textoValorAcimaDoLimite(QStringLiteral("120.000.000.000,00"))});
        QCOMPARE(quadro.celula(12, 1), QStringLiteral("0,00"));
        QCOMPARE(quadro.celula(12, 3), QStringLiteral("0,00"));
    }

    // The run fills line 05 from the exits' substitution tax (the wholesale regimes up to 201603
    // with their cash-register and series-D share; after it that share is item 57 and line 05 is
    // left as it is).
    void substituicaoNaLinha05_data()
    {
        QTest::addColumn<QString>("regime");
        QTest::addColumn<QString>("periodo");
        QTest::addColumn<QString>("fecop");
        QTest::addColumn<QString>("linha05");
        QTest::addColumn<QString>("item57");
        // 15,00 of substitution tax less 2 % of item 042 (1.000,00), never below 0.
        QTest::newRow("1: fecop deduzido") << "1" << "05/2012" << "2" << "0,00" << "0,00";
        QTest::newRow("1: fecop especial") << "1" << "05/2012" << "1" << "15,00" << "0,00";
        // ECF at 3,4 % (34,00) + series D (5,00) + substitution tax of the exits (15,00).
        QTest::newRow("3: até 201603") << "3" << "03/2014" << "2" << "54,00" << "0,00";
        QTest::newRow("3: depois de 201603 no item 57") << "3" << "04/2016" << "2" << "" << "75,00";
    }

    void substituicaoNaLinha05()
    {
        QFETCH(QString, regime);
        QFETCH(QString, periodo);
        QFETCH(QString, fecop);
        QFETCH(QString, linha05);
        QFETCH(QString, item57);
        auto f = apurar(declaracao(regime, periodo, fecop),
                        {fx::saida(5102, "100").subst("15"), fx::situacao("1700", "1000"), fx::serieD("0", "5")},
                        {{42, "1000"}});
        QCOMPARE(quadro.celula(5, 1), linha05);
        QCOMPARE(quadro.celula(5, 3), linha05);
        QCOMPARE(mostrado(*f, 57), item57);
    }
};

PELK_TESTE(TstCamposFicha)
#include "tst_camposficha.moc"
