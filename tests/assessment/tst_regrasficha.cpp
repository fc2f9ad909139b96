// The assessment sheet's rules free of widgets: the layout by regime and period, the rates of the
// wholesale and medicine block, the tax due and the credit check, the regime-3 refusal text.
#include "ProgramaTestes.h"
#include "ApuracaoExato.h"
#include "FixturaApuracao.h"
#include "RegrasFichaApuracao.h"

#include <QtTest>

using namespace pelk;
using namespace pelk::apuracao;
using namespace pelk::teste::apuracao;

namespace {



// True when the layout's actions include clearing the given item.
bool limpa(const LayoutFicha &l, int item)
{
    return l.acoes.contains(AcaoLayout{AcaoLayout::Limpar, item});
}

}  // namespace

// Calls the layout and tax functions directly, with no fixture and no database.
class TstRegrasFicha : public QObject {
    Q_OBJECT

private slots:
    // ---- layout ----------------------------------------------------------------------------------

    // Enabled boxes by regime and period: "+name" enabled, "-name" disabled; items cleared ("+021")
    // or kept ("-021") on every run.
    void layout_data()
    {
        // komr is passed straight to layoutFicha. The value 1 changes which items are cleared.
        QTest::addColumn<int>("regime");
        QTest::addColumn<int>("periodo");
        QTest::addColumn<bool>("especial");
        QTest::addColumn<int>("komr");
        QTest::addColumn<QStringList>("habilitados");
        QTest::addColumn<QList<int>>("limpos");
        QTest::addColumn<QList<int>>("mantidos");

        // The four widgets of items 006 and 024 that are enabled together.
        const QStringList lei6146 = {"Txt_Item_006", "Txt_Item_024", "Lbl_DebitoImposto(6)", "Lbl_CreditoImposto(24)"};
        // Prefixes each name with '+' when it must be enabled, or '-' when disabled.
        auto com = [](const QStringList &nomes, bool sim) {
            QStringList r;
            for (const QString &n : nomes)
                r << (sim ? QLatin1Char('+') : QLatin1Char('-')) + n;
            return r;
        };
        // In 201203 items 006 and 024 are disabled yet kept, while 021, 050 and 057 are cleared.
        QTest::newRow("1: 201203 sem lei 6.146") << 1 << 201203 << false << 2 << com(lei6146, false)
                                                 << QList<int>{21, 50, 57} << QList<int>{6, 24, 11, 54};
        QTest::newRow("1: 201204 com lei 6.146") << 1 << 201204 << false << 2 << com(lei6146, true)
                                                 << QList<int>{11} << QList<int>{6, 24};
        // Compared with KOMR 2, KOMR 1 clears 006 and 024 but keeps 011.
        QTest::newRow("1: KOMR 1 zera 006 e 024, não 011")
            << 1 << 201204 << false << 1 << com(lei6146, true) << QList<int>{6, 24} << QList<int>{11};
        // In 201212 the special FECOP enables 021 and 042 and disables 028. In 201301 this flips.
        QTest::newRow("1: fecop especial em 201212")
            << 1 << 201212 << true << 2
            << QStringList{"+Txt_Item_021", "+Lbl_CreditoImposto(21)", "+Txt_Item_042", "-Txt_Item_028"}
            << QList<int>{21} << QList<int>{42};
        QTest::newRow("1: fecop especial em 201301")
            << 1 << 201301 << true << 2 << QStringList{"-Txt_Item_021", "-Txt_Item_042", "+Txt_Item_028"}
            << QList<int>{21, 42} << QList<int>{28};
        QTest::newRow("1: fecop especial em 200711") << 1 << 200711 << true << 2 << QStringList{"-Txt_Item_042"}
                                                     << QList<int>{42} << QList<int>{41};
        QTest::newRow("1: sem fecop especial") << 1 << 201301 << false << 2
                                               << QStringList{"-Txt_Item_021", "+Txt_Item_042", "+Txt_Item_041"}
                                               << QList<int>{21} << QList<int>{41, 42};
        // Before 200704 both FECOP items and their label are disabled and cleared.
        QTest::newRow("1: antes de 200704") << 1 << 200703 << false << 2
                                            << QStringList{"-Txt_Item_041", "-Txt_Item_042", "-Lbl_BaseFECOP(0)"}
                                            << QList<int>{41, 42} << QList<int>{};
        // Widget names are matched as written. Items from 050 up use two digits, as in
        // Txt_Item_54, while lower items use three.
        QTest::newRow("1: 054 a partir de 201412") << 1 << 201412 << false << 2
                                                   << QStringList{"+Txt_Item_54", "+Lbl_RegimeAtacadista(54)"}
                                                   << QList<int>{} << QList<int>{54};
        // Regime 2 clears every computed item but keeps the typed ones, such as 001, 023 and 040.
        QTest::newRow("2: só débitos e crédito digitado")
            << 2 << 201405 << false << 2
            << QStringList{"-Txt_Item_002", "-Txt_Item_020", "-Txt_Item_011", "-fmeRegimeAtacadista"}
            << QList<int>{2, 6, 11, 12, 14, 20, 21, 22, 24, 25, 26, 28, 41, 42, 50, 51, 52, 53, 54, 55, 56, 57}
            << QList<int>{1, 3, 4, 5, 10, 13, 23, 27, 40};
        QTest::newRow("3: 200703") << 3 << 200703 << false << 2 << QStringList{"-Txt_Item_021", "-Txt_Item_041"}
                                   << QList<int>{21, 41} << QList<int>{51, 53};
        QTest::newRow("3: 200704") << 3 << 200704 << false << 2 << QStringList{"+Txt_Item_021", "+Txt_Item_041"}
                                   << QList<int>{} << QList<int>{21, 41, 51, 53};
        QTest::newRow("3: 200712") << 3 << 200712 << false << 2 << QStringList{"+Txt_Item_021", "-Txt_Item_51"}
                                   << QList<int>{} << QList<int>{21, 51, 53};
        // In 201007 regime 3 clears 002, 021, 051 and 053. From 201008 item 002 is enabled and
        // kept.
        QTest::newRow("3: 201007") << 3 << 201007 << false << 2 << QStringList{"-Txt_Item_021", "-Txt_Item_002"}
                                   << QList<int>{2, 21, 51, 53} << QList<int>{};
        QTest::newRow("3: 201008") << 3 << 201008 << false << 2 << QStringList{"+Txt_Item_002", "+Lbl_DebitoImposto(2)"}
                                   << QList<int>{21} << QList<int>{2};
        QTest::newRow("3: 201307") << 3 << 201307 << false << 2
                                   << QStringList{"+Txt_Item_51", "+Txt_Item_53", "+Lbl_RegimeAtacadista(51)"}
                                   << QList<int>{21, 42, 54} << QList<int>{51, 53, 50, 52};
        QTest::newRow("4: construtora") << 4 << 201405 << false << 2 << QStringList{"-Txt_Item_002", "-fmeRegimeAtacadista"}
                                        << QList<int>{2, 50, 57} << QList<int>{3, 23};
        QTest::newRow("6: medicamento") << 6 << 201405 << false << 2
                                        << QStringList{"+fmeRegimeAtacadista", "+Txt_Item_50", "+Txt_Item_53",
                                                       "-Txt_Item_041"}
                                        << QList<int>{41, 50, 51, 52, 53, 57} << QList<int>{23};
        // In 201603 regime 7 keeps 055 and 057 disabled; from 201604 they are enabled.
        QTest::newRow("7: 201603") << 7 << 201603 << false << 2
                                   << QStringList{"+Txt_Item_002", "+Txt_Item_028", "+Txt_Item_041", "+Txt_Item_50",
                                                  "-Txt_Item_55", "-Txt_Item_57", "-Lbl_RegimeAtacadista(57)"}
                                   << QList<int>{21, 42, 54, 6} << QList<int>{2, 28, 41, 50, 55, 57};
        QTest::newRow("7: 201604") << 7 << 201604 << false << 2
                                   << QStringList{"+Txt_Item_55", "+Txt_Item_56", "+Txt_Item_57",
                                                  "+Lbl_RegimeAtacadista(55)", "+Lbl_RegimeAtacadista(57)"}
                                   << QList<int>{} << QList<int>{55, 56, 57};
        QTest::newRow("7: 200612") << 7 << 200612 << false << 2 << QStringList{"+Txt_Item_041", "+Lbl_BaseFECOP(0)"}
                                   << QList<int>{2, 41} << QList<int>{50};
    }

    void layout()
    {
        QFETCH(int, regime);
        QFETCH(int, periodo);
        QFETCH(bool, especial);
        QFETCH(int, komr);
        QFETCH(QStringList, habilitados);
        QFETCH(QList<int>, limpos);
        QFETCH(QList<int>, mantidos);
        const LayoutFicha l = layoutFicha(regimeN(regime), periodo, especial, komr);
        for (const QString &h : habilitados) {
            // Strips the sign; the sign itself sets the expected flag.
            const QString nome = h.mid(1);
            QVERIFY2(l.habilitado.contains(nome), qPrintable(nome));
            // A name missing from the map fails the check above, so each listed widget must be
            // stated explicitly.
            QVERIFY2(l.habilitado.value(nome) == h.startsWith(QLatin1Char('+')), qPrintable(h));
        }
        for (int item : limpos)
            QVERIFY2(limpa(l, item), qPrintable(QString::number(item)));
        for (int item : mantidos)
            QVERIFY2(!limpa(l, item), qPrintable(QString::number(item)));
    }

    // The colour travels as an int and is turned back into CorTexto in the test.
    void travamentos_data()
    {
        QTest::addColumn<int>("regime");
        QTest::addColumn<int>("periodo");
        QTest::addColumn<int>("item");
        QTest::addColumn<bool>("travada");
        QTest::addColumn<int>("cor");   // CorTexto
        const int janela = int(CorTexto::Janela), vermelho = int(CorTexto::VermelhoEscuro),
                  azul = int(CorTexto::AzulEscuro);
        // Item 002 is locked in red for regime 1. For regime 3 it is unlocked from 201008.
        QTest::newRow("1: 002") << 1 << 201405 << 2 << true << vermelho;
        QTest::newRow("3: 002 até 201007") << 3 << 201007 << 2 << true << vermelho;
        QTest::newRow("3: 002 de 201008") << 3 << 201008 << 2 << false << janela;
        QTest::newRow("7: 002") << 7 << 200612 << 2 << false << janela;
        // Item 023 is blue for regimes 1, 4 and 5, but locked only for 1 and 4.
        QTest::newRow("1: 023") << 1 << 201405 << 23 << true << azul;
        QTest::newRow("4: 023") << 4 << 201405 << 23 << true << azul;
        QTest::newRow("5: 023") << 5 << 201405 << 23 << false << azul;
        QTest::newRow("2: 023") << 2 << 201405 << 23 << false << janela;
        QTest::newRow("6: 050") << 6 << 201405 << 50 << true << vermelho;
        QTest::newRow("6: 051") << 6 << 201405 << 51 << true << vermelho;
        QTest::newRow("3: 051") << 3 << 201405 << 51 << false << janela;
    }

    void travamentos()
    {
        QFETCH(int, regime);
        QFETCH(int, periodo);
        QFETCH(int, item);
        QFETCH(bool, travada);
        QFETCH(int, cor);
        // The lock rows all use no special FECOP and KOMR 2.
        const LayoutFicha l = layoutFicha(regimeN(regime), periodo, false, 2);
        QVERIFY(l.travamento.contains(item));
        // The lock flag and the colour are compared together as one Travamento.
        QCOMPARE(l.travamento.value(item), (Travamento{travada, CorTexto(cor)}));
    }

    void legendas_data()
    {
        QTest::addColumn<int>("regime");
        QTest::addColumn<int>("periodo");
        QTest::addColumn<QString>("rotulo");
        QTest::addColumn<QString>("texto");   // "": the rule leaves the caption as created
        // An empty expectation also matches a caption absent from the map, since value() returns
        // an empty string there.
        QTest::newRow("1: faturamento sem espaços") << 1 << 201405 << "Lbl_Faturamento"
                                                    << "Faturamento do Mês (Mercadoria/Serviços)";
        QTest::newRow("3: 51 em 200612") << 3 << 200612 << "Lbl_RegimeAtacadista(51)" << "";
        // The item 051 caption shows 7,0% in 200701, 10,0% in 200703 and 12,0% in 200704; in
        // 200612 it is not set.
        QTest::newRow("3: 51 em 200701") << 3 << 200701 << "Lbl_RegimeAtacadista(51)" << "7,0%";
        QTest::newRow("3: 51 em 200703") << 3 << 200703 << "Lbl_RegimeAtacadista(51)" << "10,0%";
        QTest::newRow("3: 51 em 200704") << 3 << 200704 << "Lbl_RegimeAtacadista(51)" << "12,0%";
        QTest::newRow("3: 50 em 201101") << 3 << 201101 << "Lbl_RegimeAtacadista(50)" << "";
        QTest::newRow("3: 50 em 201102") << 3 << 201102 << "Lbl_RegimeAtacadista(50)" << "5,0%";
        QTest::newRow("3: 002 em 201007") << 3 << 201007 << "Lbl_DebitoImposto(2)" << "";
        // The regime 3 caption for item 002 changes between 201411 and 201412.
        QTest::newRow("3: 002 em 201411") << 3 << 201411 << "Lbl_DebitoImposto(2)"
                                          << "Adicional por Suspensão de Regime (2%)";
        QTest::newRow("3: 002 em 201412") << 3 << 201412 << "Lbl_DebitoImposto(2)"
                                          << "Adicional por Suspensão de Regime (10% e/ou 20%)";
        QTest::newRow("4: débito 3") << 4 << 201405 << "Lbl_DebitoImposto(3)" << "Por Saídas ou Prestações";
        QTest::newRow("2: crédito 23") << 2 << 201405 << "Lbl_CreditoImposto(23)" << "Restituição";
        QTest::newRow("6: título") << 6 << 201405 << "Lbl_RegimeAtacadista(0)" << "ENTRADAS REGIME MEDICAMENTO";
        QTest::newRow("7: crédito 28") << 7 << 201405 << "Lbl_CreditoImposto(28)" << "Crédito Estoq Reg Especial";
        QTest::newRow("7: faturamento") << 7 << 201405 << "Lbl_Faturamento" << "Saídas Tributáveis (Mercadorias/Serviços)";
        QTest::newRow("5: nada") << 5 << 201405 << "Lbl_Faturamento" << "";
    }

    void legendas()
    {
        QFETCH(int, regime);
        QFETCH(int, periodo);
        QFETCH(QString, rotulo);
        QFETCH(QString, texto);
        const LayoutFicha l = layoutFicha(regimeN(regime), periodo, false, 2);
        QCOMPARE(l.legendas.value(rotulo), texto);
    }

    // The credit detail is zeroed where item 023 is typed; regime 3 recomputes item 052 after
    // 200712, after clearing what it clears.
    void acoesDoDetalheEDoItem50()
    {
        // The detail reset is sent with item 0 for regimes 2, 3, 6 and 7 only.
        for (int r : {2, 3, 6, 7})
            QVERIFY(layoutFicha(regimeN(r), 201405, false, 2).acoes.contains(AcaoLayout{AcaoLayout::ZerarDetalhe, 0}));
        for (int r : {1, 4, 5})
            QVERIFY(!layoutFicha(regimeN(r), 201405, false, 2).acoes.contains(AcaoLayout{AcaoLayout::ZerarDetalhe, 0}));
        const QList<AcaoLayout> a = layoutFicha(Regime::AtacadistaEntradas, 201306, false, 2).acoes;
        // Sair on item 050 must follow the clearing of 053 and 021 in the action list.
        const int sair = a.indexOf(AcaoLayout{AcaoLayout::Sair, 50});
        QVERIFY(sair > a.indexOf(AcaoLayout{AcaoLayout::Limpar, 53}));
        QVERIFY(sair > a.indexOf(AcaoLayout{AcaoLayout::Limpar, 21}));
        QVERIFY(!layoutFicha(Regime::AtacadistaEntradas, 200712, false, 2).acoes.contains(AcaoLayout{AcaoLayout::Sair, 50}));
        // visivel.value() gives false for an absent name, so an omitted button counts as hidden.
        QVERIFY(layoutFicha(Regime::Construtora, 201405, false, 2).visivel.value(QStringLiteral("CmdCreditos")));
        QVERIFY(!layoutFicha(Regime::AtacadistaSaidas, 201405, false, 2).visivel.value(QStringLiteral("CmdCreditos")));
    }

    // ---- wholesale and medicine rates -------------------------------------------------------------

    void taxas_data()
    {
        // Expected tax on a 1.000,00 base. For base 050, 40,00 means 4% in 201101 and 50,00 means
        // 5% from 201102.
        QTest::addColumn<int>("base");
        QTest::addColumn<int>("regime");
        QTest::addColumn<int>("periodo");
        QTest::addColumn<QString>("imposto");   // of 1.000,00; "": the rule does nothing
        QTest::newRow("3: 50 em 201101") << 50 << 3 << 201101 << "40,00";
        QTest::newRow("3: 50 em 201102") << 50 << 3 << 201102 << "50,00";
        QTest::newRow("7: 50") << 50 << 7 << 200612 << "20,00";
        // Base 051 in regime 3 goes 12%, 7%, 10%, 10%, 12% across 200612 to 200704.
        QTest::newRow("3: 51 em 200612") << 51 << 3 << 200612 << "120,00";
        QTest::newRow("3: 51 em 200701") << 51 << 3 << 200701 << "70,00";
        QTest::newRow("3: 51 em 200702") << 51 << 3 << 200702 << "100,00";
        QTest::newRow("3: 51 em 200703") << 51 << 3 << 200703 << "100,00";
        QTest::newRow("3: 51 em 200704") << 51 << 3 << 200704 << "120,00";
        QTest::newRow("7: 51") << 51 << 7 << 201405 << "50,00";
        QTest::newRow("7: 55") << 55 << 7 << 201405 << "70,00";
        // Each "nothing" row has no rate for that base and regime.
        QTest::newRow("3: 55 nada") << 55 << 3 << 201405 << "";
        QTest::newRow("6: 50 nada") << 50 << 6 << 201405 << "";
        QTest::newRow("1: 51 nada") << 51 << 1 << 201405 << "";
    }

    void taxas()
    {
        QFETCH(int, base);
        QFETCH(int, regime);
        QFETCH(int, periodo);
        QFETCH(QString, imposto);
        // The optional rate is present exactly when the row expects a tax.
        const auto taxa = taxaDaBase(base, regimeN(regime), periodo);
        QCOMPARE(taxa.has_value(), !imposto.isEmpty());
        if (taxa)
            QCOMPARE(aplicarTaxa(Moeda::deCentavos(100000), *taxa).padrao(), imposto);
    }

    void avisoAtacadista_data()
    {
        QTest::addColumn<int>("periodo");
        QTest::addColumn<QString>("taxa");
        // Across these periods the warning's rates match base 051's regime-3 rates in the rate
        // rows.
        QTest::newRow("200612") << 200612 << "12%";
        QTest::newRow("200701") << 200701 << "7%";
        QTest::newRow("200702") << 200702 << "10%";
        QTest::newRow("200703") << 200703 << "10%";
        QTest::newRow("200704") << 200704 << "12%";
    }

    void avisoAtacadista()
    {
        QFETCH(int, periodo);
        QFETCH(QString, taxa);
        // The amount goes in as text and is copied after "R$". A carriage return breaks the
        // sentence.
        QCOMPARE(textoAvisoAtacadista(periodo, QStringLiteral("1.000,00")),
                 QStringLiteral("A soma das notas de Entrada a 4% e ") + taxa
                     + QStringLiteral(" não pode ser superior ao\rtotal das entradas apuradas pela PELK que é R$ 1.000,00"));
    }

    // ---- tax due ----------------------------------------------------------------------------------

    void impostoDevido_data()
    {
        // Empty cells go through br like the others. The three results are items 010, 013 and 014.
        QTest::addColumn<int>("regime");
        QTest::addColumn<QString>("debitos");
        QTest::addColumn<QString>("creditos");
        QTest::addColumn<QString>("incentivo");
        QTest::addColumn<QString>("outras");
        QTest::addColumn<QString>("item51");
        QTest::addColumn<QString>("item53");
        QTest::addColumn<QString>("devedor");     // 010
        QTest::addColumn<QString>("aRecolher");   // 013
        QTest::addColumn<QString>("credor");      // 014
        QTest::addColumn<bool>("verificar");

        // Trace: credits exceed debits by 500, and the 100 deduction adds on, giving 600,00 in
        // credit.
        QTest::newRow("1: dedução soma ao saldo credor")
            << 1 << "1.000,00" << "1.500,00" << "100,00" << "0,00" << "" << "" << "0,00" << "0,00" << "600,00" << false;
        // Trace: 1000 - 900 = 100 due. The 300 deduction covers it and leaves 300 - 100 = 200,00
        // in credit.
        QTest::newRow("1: dedução acima do saldo") << 1 << "1.000,00" << "900,00" << "300,00" << "" << "" << ""
                                                   << "100,00" << "0,00" << "200,00" << false;
        // Trace: 1000 - 400 = 600 due, minus 50 + 50 = 500,00 to pay.
        QTest::newRow("1: a recolher") << 1 << "1.000,00" << "400,00" << "50,00" << "50,00" << "" << ""
                                       << "600,00" << "500,00" << "0,00" << false;
        // A deduction equal to the 200 due leaves nothing to pay and nothing in credit.
        QTest::newRow("1: empate") << 1 << "1.000,00" << "800,00" << "200,00" << "" << "" << "" << "200,00" << "0,00"
                                   << "0,00" << false;
        // In regime 2 the credit check is asked for when credits reach the debits, whether equal
        // or above; the balances stay zero.
        QTest::newRow("2: empate verifica") << 2 << "300,00" << "300,00" << "" << "" << "" << "" << "0,00" << "0,00"
                                            << "0,00" << true;
        QTest::newRow("2: créditos acima") << 2 << "300,00" << "500,00" << "" << "" << "" << "" << "0,00" << "0,00"
                                           << "0,00" << true;
        // With a base in item 051, regime 3 asks for the check only when item 053 carries tax.
        QTest::newRow("3: base 51 sem imposto não verifica")
            << 3 << "100,00" << "500,00" << "" << "" << "1.000,00" << "0,00" << "0,00" << "0,00" << "0,00" << false;
        QTest::newRow("3: base 51 com imposto verifica")
            << 3 << "100,00" << "500,00" << "" << "" << "1.000,00" << "120,00" << "0,00" << "0,00" << "0,00" << true;
        // Trace: 500 - 100 = 400,00, both due and to pay.
        QTest::newRow("7: a recolher") << 7 << "500,00" << "100,00" << "" << "" << "" << "" << "400,00" << "400,00"
                                       << "0,00" << false;
    }

    void impostoDevido()
    {
        QFETCH(int, regime);
        QFETCH(QString, debitos);
        QFETCH(QString, creditos);
        QFETCH(QString, incentivo);
        QFETCH(QString, outras);
        QFETCH(QString, item51);
        QFETCH(QString, item53);
        QFETCH(QString, devedor);
        QFETCH(QString, aRecolher);
        QFETCH(QString, credor);
        QFETCH(bool, verificar);
        const ImpostoDevido d = calcularImpostoDevido(regimeN(regime), br(debitos), br(creditos), br(incentivo), br(outras),
                                                      br(item51), br(item53));
        QCOMPARE(d.saldoDevedor.padrao(), devedor);
        QCOMPARE(d.aRecolher.padrao(), aRecolher);
        QCOMPARE(d.saldoCredor.padrao(), credor);
        QCOMPARE(d.verificarCredito, verificar);
    }

    void creditoAcimaDoDebito()
    {
        // The two amounts differ by one cent, so the test catches a check that is not strict.
        const Moeda d = br(QStringLiteral("300,00")), c = br(QStringLiteral("300,01"));
        // Strictly above counts for these regimes, while an equal credit never does.
        for (int r : {2, 3, 4, 6, 7}) {
            QVERIFY(creditoExcedeDebito(regimeN(r), c, d));
            QVERIFY(!creditoExcedeDebito(regimeN(r), d, d));
        }
        // Regimes Normal and SimplesNacional report no excess even when the credit is higher.
        QVERIFY(!creditoExcedeDebito(Regime::Normal, c, d));
        QVERIFY(!creditoExcedeDebito(Regime::SimplesNacional, c, d));
    }
};

PELK_TESTE_SEM_JANELAS(TstRegrasFicha)
#include "tst_regrasficha.moc"
