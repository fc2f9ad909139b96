// Consistency of the declaration's invoices, series-D ranges and transport invoices.
#include "ProgramaTestes.h"
#include "FixturaDeclaracao.h"
#include "Config.h"
#include "Verificacoes.h"

#include <QtTest>

using namespace pelk;
using namespace pelk::declaracoes;
using namespace pelk::teste::fixtura;


namespace {

// Builders for the table of cases: an invoice with the fields that matter to one case.
Nota saida(int numero, const QString &total)
{
    // Every other field keeps the default of Nota, and the row "10: 500.000,00 passa" shows that
    // an invoice built here with no further change passes every check, so each row alters only the
    // fields under test.
    Nota n;
    n.numero = numero;
    n.cfop = 5405;
    n.total = total;
    return n;
}
Nota entrada(int numero, const QString &total)
{
    // Reuses the exit builder. Setting tipo to "1" is what makes the record list label it "NF ENT"
    // instead of "NF SAI", and check 1 skips it.
    Nota n = saida(numero, total);
    n.tipo = QStringLiteral("1");
    n.cfop = 1102;
    return n;
}
// Takes v by value, applies the setter to that copy and returns it, so setters nest without
// touching their argument, as in com(com(saida(...), base(...)), cancelada("1")).
template <typename T, typename F>
T com(T v, F f)
{
    f(v);
    return v;
}

// Closing paragraphs of the expected messages. P1 follows the refusing checks (count and group
// CFOP). P2 and then P3 follow the proportion check. P3 alone follows the value-limit question.
const QString P1 = QStringLiteral("Para gerar a Declaração é necessário antes fazer a correção do(s) registro(s): ");
const QString P2 =
    QStringLiteral("Caso o(s) valor(es) esteja(m) correto(s), entre em contato com VUZORAR para orientação. ");
const QString P3 =
    QStringLiteral("Caso o valor esteja errado, faça a correção do(s) registro(s) antes de gerar a Declaração: ");

}  // namespace

// Each test slot runs against a fresh Ambiente that init creates and cleanup destroys, so records
// written by one test never reach the next.
class TstVerificacoesDocumentos : public QObject {
    Q_OBJECT
    std::unique_ptr<teste::Ambiente> amb;
    GravadorMensagens &msgs() { return amb->mensagens(); }

    // The regime code is turned into a regime by regimeDe. The progress recorder collects each bar
    // event, so tests can see how far the checks ran.
    Achados validar(const QString &regime, GravadorProgresso &p)
    {
        return ValidarNotaFiscais(chaveFixa(), *regimeDe(regime), p);
    }

private slots:
    // Writes a default taxpayer and declaration header, because the documents are validated under
    // chaveFixa(). The message recorder is cleared after setup, so the later assertion that no box
    // was shown only sees what the validation itself raised.
    void init()
    {
        amb = std::make_unique<teste::Ambiente>();
        QVERIFY(amb->abrirBancoNovo());
        Contribuinte{}.gravar();
        Cabecalho{}.gravar();
        msgs().limpar();
    }
    void cleanup() { amb.reset(); }

    // With no documents, every check runs. The bar events give the value each check leaves: 10
    // after check 1, 20 after check 2, 30 after checks 3 to 5, 40 after check 6, 60 after check 7,
    // 80 after checks 8 to 10, then 100 and the frame is hidden.
    void semDocumentosPassaComABarraInteira()
    {
        GravadorProgresso p;
        const Achados a = validar(QStringLiteral("1"), p);
        QVERIFY(a.aprovado);
        QCOMPARE(p.eventos, (QStringList{"mostrar", "10", "20", "30", "40", "60", "80", "100", "ocultar"}));
        QVERIFY(msgs().mostradas().isEmpty());
    }

    // Each row writes some documents and states the expected result. meio is matched as a
    // substring of the message, registros must equal the returned list exactly and in order, and
    // pergunta tells whether a continue question comes back.
    void casos_data()
    {
        QTest::addColumn<QString>("regime");
        QTest::addColumn<QList<Nota>>("notas");
        QTest::addColumn<QList<SerieD>>("series");
        QTest::addColumn<QList<Transporte>>("transportes");
        QTest::addColumn<QString>("meio");            // the check that refuses; "" when all pass
        QTest::addColumn<QStringList>("registros");
        QTest::addColumn<bool>("pergunta");
        QTest::addColumn<QString>("barra");           // last value the bar reached

        // Rows for checks 8 and 9 use R5, where 2.000.000,00 refuses and 300.000,00 asks. Under
        // R1, the only limit left is the 500.000,00 question.
        const QString R1 = QStringLiteral("1"), R5 = QStringLiteral("5");
        const QList<SerieD> semSeries;
        const QList<Transporte> semTransp;
        const QList<Nota> semNotas;
        // These fragments are found with contains(), character for character, so they must stay
        // exactly as the validation writes them.
        const QString base0 = QStringLiteral(" Nota(s) Fiscal(is) com Valor de Base de Calculo sem registro de ICMS Débito. ");
        const QString grupo = QStringLiteral(" Nota(s) Fiscal(is) com registro de CFOP nível 1 e/ou 2. ");
        const QString proporcao = QStringLiteral("superior a 1.1 X Valor Contábil");
        const QString st = QStringLiteral(" Nota(s) Fiscal(is) com O ICMS ST Retido superior a 0.3 da Base de Calsulo ST. ");
        const QString dois = QStringLiteral(" Nota(s) Fiscal(is) com Valor Contábil superior a 2.000.000,00. ");
        const QString trezentos = QStringLiteral(" Nota(s) Fiscal(is) com Valor Contábil superior a 300.000,00. ");
        const QString quinhentos = QStringLiteral(" Nota(s) Fiscal(is) com Valor Contábil superior a 500.000,00. ");
        // cancelada returns a generic lambda, so one setter serves Nota, SerieD and Transporte
        // alike.
        auto base = [](const char *b, const char *i) { return [=](Nota &n) { n.base = b; n.icms = i; }; };
        auto cancelada = [](const QString &c) { return [=](auto &n) { n.cancelada = c; }; };

        // Check 1: exit invoices with a base and no ICMS.
        QTest::newRow("1: saída com base sem ICMS") << R1 << QList<Nota>{com(saida(1, "100"), base("100", "0"))}
                                                    << semSeries << semTransp << base0 << QStringList() << false << "10";
        // An icms of "NULL" counts as zero ICMS, so a base of 100 with it is refused just like an
        // explicit 0.
        QTest::newRow("1: ICMS sem valor conta como zero")
            << R1 << QList<Nota>{com(saida(1, "100"), base("100", "NULL"))} << semSeries << semTransp << base0
            << QStringList() << false << "10";
        // Check 1 skips an exit with cancelada "1". The bar then runs to 100 because no other
        // check objects.
        QTest::newRow("1: saída cancelada não conta")
            << R1 << QList<Nota>{com(com(saida(1, "100"), base("100", "0")), cancelada("1"))} << semSeries << semTransp
            << QString() << QStringList() << false << "100";
        // An unset cancellation value also keeps the invoice out of check 1. Checks 3 and 9
        // instead treat the same value as not cancelled.
        QTest::newRow("1: cancelamento sem valor não conta")
            << R1 << QList<Nota>{com(com(saida(1, "100"), base("100", "0")), cancelada(QString()))} << semSeries
            << semTransp << QString() << QStringList() << false << "100";
        // Check 1 looks only at exits, so an entry with the same base and zero ICMS passes.
        QTest::newRow("1: entrada não conta") << R1 << QList<Nota>{com(entrada(1, "100"), base("100", "0"))}
                                              << semSeries << semTransp << QString() << QStringList() << false << "100";

        // Check 2: series-D ranges.
        QTest::newRow("2: série D com base sem ICMS retido")
            << R1 << semNotas << QList<SerieD>{SerieD{}} << semTransp
            << QStringLiteral(" Nota(s) Fiscal(is) Serie D com Valor de Base de Calculo sem registro de ICMS Débito. ")
            << QStringList() << false << "20";
        // A default SerieD already fails check 2. Here a cancellation value of "N" still leaves it
        // examined, since only "1" excludes it.
        QTest::newRow("2: qualquer valor exceto 1 é examinado")
            << R1 << semNotas << QList<SerieD>{com(SerieD{}, cancelada("N"))} << semTransp
            << QStringLiteral(" Nota(s) Fiscal(is) Serie D com Valor de Base de Calculo sem registro de ICMS Débito. ")
            << QStringList() << false << "20";
        QTest::newRow("2: série D cancelada") << R1 << semNotas << QList<SerieD>{com(SerieD{}, cancelada("1"))}
                                              << semTransp << QString() << QStringList() << false << "100";
        // As in checks 1 and 5, an unset cancellation value excludes the series-D range.
        QTest::newRow("2: série D sem valor de cancelamento")
            << R1 << semNotas << QList<SerieD>{com(SerieD{}, cancelada(QString()))} << semTransp << QString()
            << QStringList() << false << "100";
        // Any retained ICMS on the range satisfies check 2.
        QTest::newRow("2: série D com ICMS retido")
            << R1 << semNotas << QList<SerieD>{com(SerieD{}, [](SerieD &s) { s.retido = "17"; })} << semTransp
            << QString() << QStringList() << false << "100";

        // Check 3: invoices carrying a group heading as CFOP.
        QTest::newRow("3: CFOP de grupo") << R1
                                          << QList<Nota>{com(saida(4, "100"), [](Nota &n) { n.cfop = 5100; }),
                                                         com(entrada(2, "100"), [](Nota &n) { n.cfop = 1000; })}
                                          << semSeries << semTransp << grupo
                                          << QStringList{"NF ENT Nº 2 - CFOP 1000", "NF SAI Nº 4 - CFOP 5100"} << false
                                          << "30";
        // In the row above, the entry appears before the exit in the expected list, though the
        // exit is written first. Entries come before exits, labelled "NF ENT/SAI Nº number - CFOP
        // code".
        QTest::newRow("3: cancelamento sem valor é não cancelada")
            << R1 << QList<Nota>{com(com(saida(4, "100"), [](Nota &n) { n.cfop = 5100; }), cancelada(QString()))}
            << semSeries << semTransp << grupo << QStringList{"NF SAI Nº 4 - CFOP 5100"} << false << "30";
        // The group check looks codes up in the CFOP table (see consultaQueFalhaRecusa). 5999 is
        // not a group heading there, so nothing is flagged.
        QTest::newRow("3: CFOP fora da tabela") << R1 << QList<Nota>{com(saida(4, "100"), [](Nota &n) { n.cfop = 5999; })}
                                                << semSeries << semTransp << QString() << QStringList() << false
                                                << "100";

        // Checks 4 and 5: transport invoices.
        QTest::newRow("4: CTRC com CFOP de grupo")
            << R1 << semNotas << semSeries
            << QList<Transporte>{com(Transporte{}, [](Transporte &t) { t.cfop = "1350"; t.tipoOperacao = "1"; })}
            << grupo << QStringList{"NF ENT Nº 1 - CFOP 1350"} << false << "30";
        // A transport invoice with CFOP "0" and the default tipoOperacao is listed as an exit. The
        // bar stops at 30 because checks 3 to 5 share that value.
        QTest::newRow("5: CTRC com CFOP zero")
            << R1 << semNotas << semSeries << QList<Transporte>{com(Transporte{}, [](Transporte &t) { t.cfop = "0"; })}
            << QStringLiteral(" Nota(s) Fiscal(is) NÃO CANCELADA com registro de CFOP igual a ZERO. ")
            << QStringList{"NF SAI Nº 1 - CFOP 0"} << false << "30";
        // Cancelled transport invoices, and those with an unset cancellation value (next row), are
        // not examined for CFOP zero.
        QTest::newRow("5: CTRC cancelado com CFOP zero")
            << R1 << semNotas << semSeries
            << QList<Transporte>{com(com(Transporte{}, [](Transporte &t) { t.cfop = "0"; }), cancelada("1"))}
            << QString() << QStringList() << false << "100";
        QTest::newRow("5: CTRC sem valor de cancelamento")
            << R1 << semNotas << semSeries
            << QList<Transporte>{com(com(Transporte{}, [](Transporte &t) { t.cfop = "0"; }), cancelada(QString()))}
            << QString() << QStringList() << false << "100";

        // Check 6: amounts out of proportion with the accounting value (100,00).
        auto campo = [](QString Nota::*c, const char *v) { return [=](Nota &n) { n.*c = v; }; };
        // The base may reach five times the accounting value: 5 × 100,00 = 500,00 passes, and
        // 500,01 in the next row is refused.
        QTest::newRow("6: base 500,00 passa") << R1 << QList<Nota>{com(entrada(1, "100"), campo(&Nota::base, "500"))}
                                              << semSeries << semTransp << QString() << QStringList() << false << "100";
        QTest::newRow("6: base 500,01") << R1 << QList<Nota>{com(entrada(1, "100"), campo(&Nota::base, "500.01"))}
                                        << semSeries << semTransp << proporcao << QStringList{"NF ENT Nº 1"} << false
                                        << "40";
        // ICMS, exempt and other amounts may each reach 1.1 × 100,00 = 110,00. One cent more
        // refuses, and the invoice is listed without its CFOP.
        QTest::newRow("6: ICMS 110,00 passa") << R1 << QList<Nota>{com(entrada(1, "100"), campo(&Nota::icms, "110"))}
                                              << semSeries << semTransp << QString() << QStringList() << false << "100";
        QTest::newRow("6: ICMS 110,01") << R1 << QList<Nota>{com(entrada(1, "100"), campo(&Nota::icms, "110.01"))}
                                        << semSeries << semTransp << proporcao << QStringList{"NF ENT Nº 1"} << false
                                        << "40";
        QTest::newRow("6: isentas 110,01") << R1
                                           << QList<Nota>{com(entrada(1, "100"), campo(&Nota::isentas, "110.01"))}
                                           << semSeries << semTransp << proporcao << QStringList{"NF ENT Nº 1"}
                                           << false << "40";
        QTest::newRow("6: outras 110,00 passa") << R1
                                                << QList<Nota>{com(entrada(1, "100"), campo(&Nota::outras, "110"))}
                                                << semSeries << semTransp << QString() << QStringList() << false
                                                << "100";
        QTest::newRow("6: outras 110,01") << R1 << QList<Nota>{com(entrada(1, "100"), campo(&Nota::outras, "110.01"))}
                                          << semSeries << semTransp << proporcao << QStringList{"NF ENT Nº 1"} << false
                                          << "40";
        // With an accounting value of zero the proportion check is skipped, however large the
        // other amounts are.
        QTest::newRow("6: valor contábil zero nunca") << R1
                                                      << QList<Nota>{com(entrada(1, "0"), campo(&Nota::outras, "9999"))}
                                                      << semSeries << semTransp << QString() << QStringList() << false
                                                      << "100";
        // Exits with CFOP 5602 are left out of the proportion check.
        QTest::newRow("6: CFOP 5602 nunca")
            << R1
            << QList<Nota>{com(com(saida(1, "100"), campo(&Nota::outras, "9999")), [](Nota &n) { n.cfop = 5602; })}
            << semSeries << semTransp << QString() << QStringList() << false << "100";

        // Check 7: retained ICMS above 0.3 of its base.
        QTest::newRow("7: ST 30,00 sobre base 100,00 passa")
            << R1 << QList<Nota>{com(saida(1, "100"), [](Nota &n) { n.baseSubst = "100"; n.icmsSubst = "30"; })}
            << semSeries << semTransp << QString() << QStringList() << false << "100";
        // Retained ST may reach 0.3 × base: 0.3 × 100,00 = 30,00 passes, and 30,01 is refused with
        // the bar left at 60.
        QTest::newRow("7: ST 30,01 sobre base 100,00")
            << R1 << QList<Nota>{com(saida(1, "100"), [](Nota &n) { n.baseSubst = "100"; n.icmsSubst = "30.01"; })}
            << semSeries << semTransp << st << QStringList{"NF SAI Nº 1"} << false << "60";
        // With baseSubst left at its default, the allowed amount is zero, so even 0,01 of retained
        // ST is refused.
        QTest::newRow("7: ST 0,01 sem base")
            << R1 << QList<Nota>{com(saida(1, "100"), campo(&Nota::icmsSubst, "0.01"))} << semSeries << semTransp << st
            << QStringList{"NF SAI Nº 1"} << false << "60";
        // CFOP 6102 is left out of check 7.
        QTest::newRow("7: CFOP 6102 nunca")
            << R1 << QList<Nota>{com(com(saida(1, "100"), campo(&Nota::icmsSubst, "50")), [](Nota &n) { n.cfop = 6102; })}
            << semSeries << semTransp << QString() << QStringList() << false << "100";

        // Checks 8 to 10: accounting values above the limits of the regime.
        QTest::newRow("10: 500.000,00 passa") << R1 << QList<Nota>{saida(1, "500000")} << semSeries << semTransp
                                              << QString() << QStringList() << false << "100";
        // One cent over 500.000,00 under R1 returns a question. aprovado is still false, because
        // casos requires it to equal an empty meio.
        QTest::newRow("10: 500.000,01 pergunta") << R1 << QList<Nota>{saida(1, "500000.01")} << semSeries << semTransp
                                                 << quinhentos << QStringList{"NF SAI Nº 1"} << true << "80";
        // Under R1 the 2.000.000,00 refusal does not apply, so 2.500.000,00 only asks, with the
        // same 500.000,00 text.
        QTest::newRow("10: 2.500.000,00 fora do SIMPLES só pergunta")
            << R1 << QList<Nota>{saida(1, "2500000")} << semSeries << semTransp << quinhentos
            << QStringList{"NF SAI Nº 1"} << true << "80";
        QTest::newRow("10: cancelada não conta")
            << R1 << QList<Nota>{com(saida(1, "900000"), cancelada("1"))} << semSeries << semTransp << QString()
            << QStringList() << false << "100";
        // Under R5, 2.500.000,00 is refused outright with no question. The 300.000,00 question is
        // not reached.
        QTest::newRow("8: 2.500.000,00 no SIMPLES recusa") << R5 << QList<Nota>{saida(1, "2500000")} << semSeries
                                                           << semTransp << dois << QStringList{"NF SAI Nº 1"} << false
                                                           << "80";
        QTest::newRow("9: 300.000,00 passa no SIMPLES") << R5 << QList<Nota>{saida(1, "300000")} << semSeries
                                                        << semTransp << QString() << QStringList() << false << "100";
        // Entries count too: the 400.000,00 entry is listed, and it comes before the exit, as in
        // check 3.
        QTest::newRow("9: 300.000,01 pergunta no SIMPLES")
            << R5 << QList<Nota>{saida(1, "300000.01"), entrada(2, "400000")} << semSeries << semTransp << trezentos
            << QStringList{"NF ENT Nº 2", "NF SAI Nº 1"} << true << "80";
        // Here an unset cancellation value counts as not cancelled, so the 400.000,00 exit is
        // asked about.
        QTest::newRow("9: cancelamento sem valor é não cancelada")
            << R5 << QList<Nota>{com(saida(1, "400000"), cancelada(QString()))} << semSeries << semTransp << trezentos
            << QStringList{"NF SAI Nº 1"} << true << "80";
    }
    // The documents are written before validating. Only the fields that a row's expectation names
    // are compared.
    void casos()
    {
        QFETCH(QString, regime);
        QFETCH(QList<Nota>, notas);
        QFETCH(QList<SerieD>, series);
        QFETCH(QList<Transporte>, transportes);
        QFETCH(QString, meio);
        QFETCH(QStringList, registros);
        QFETCH(bool, pergunta);
        QFETCH(QString, barra);
        for (const Nota &n : notas)
            n.gravar();
        for (const SerieD &s : series)
            s.gravar();
        for (const Transporte &t : transportes)
            t.gravar();

        GravadorProgresso p;
        const Achados a = validar(regime, p);
        // A question also counts as not approved, so approval holds exactly when no message
        // fragment is expected.
        QCOMPARE(a.aprovado, meio.isEmpty());
        if (!meio.isEmpty()) {
            QVERIFY2(a.mensagem.contains(meio), qPrintable(a.mensagem));
            QCOMPARE(a.icone, Icone::Informacao);
            QCOMPARE(a.titulo, QStringLiteral("Aviso do Sistema"));
        }
        QCOMPARE(a.registros, registros);
        QCOMPARE(a.pergunta.isEmpty(), !pergunta);
        // The bar stops where the refusing check left it; the frame stays for the caller.
        QStringList esperado{barra};
        if (a.aprovado)
            esperado << QStringLiteral("ocultar");
        // Only the tail of the event list is compared. For example, the row refused at check 1
        // expects just ["10"], and an approved row expects ["100", "ocultar"].
        QCOMPARE(p.eventos.mid(p.eventos.size() - esperado.size()), esperado);
        // Findings come back in Achados, so no box is shown while any check runs.
        QVERIFY(msgs().mostradas().isEmpty());
    }

    // Writes the same Nota twice with only the number changed, giving two failing exits. Check 1
    // lists no records, so the message ends with P1 and no list.
    void mensagemDeContagem()
    {
        Nota n = saida(1, "100");
        n.base = "100";
        n.gravar();
        n.numero = 2;
        n.gravar();
        GravadorProgresso p;
        const Achados a = validar(QStringLiteral("1"), p);
        QCOMPARE(a.quantidade, 2);
        QCOMPARE(a.mensagem,
                 QStringLiteral("Foram encontrado(s) registro(s) de Nota(s) Fiscal(is) de Saída inconsistente(s). \r"
                                "Existe(m) 2 Nota(s) Fiscal(is) com Valor de Base de Calculo sem registro de ICMS "
                                "Débito. \r")
                     + P1);
    }

    // Thirteen group-CFOP exits test how the record list is wrapped.
    void trezeRegistrosEmLinhasDeQuatro()
    {
        for (int i = 1; i <= 13; ++i) {
            Nota n = saida(i, "100");
            n.cfop = 5100;
            n.gravar();
        }
        GravadorProgresso p;
        const Achados a = validar(QStringLiteral("1"), p);
        QCOMPARE(a.quantidade, 13);
        QString lista;
        for (int i = 1; i <= 13; ++i)
            lista += QStringLiteral("NF SAI Nº %1 - CFOP 5100; ").arg(i) + (i % 4 == 0 ? QStringLiteral("\r") : QString());
        QCOMPARE(a.mensagem, QStringLiteral("Foram encontrado(s) registro(s) de Nota(s) Fiscal(is) de Entrada e/ou "
                                            "Saída inconsistente(s). \rExiste(m) 13 Nota(s) Fiscal(is) com registro de "
                                            "CFOP nível 1 e/ou 2. \r")
                                 + P1 + QStringLiteral("\r") + lista);
        QVERIFY(a.mensagem.endsWith(QStringLiteral("NF SAI Nº 13 - CFOP 5100; ")));
    }

    // Seven entries whose base of 600 exceeds 5 × 100,00 test the wrap of the proportion list.
    void proporcaoListaSeisPorLinha()
    {
        for (int i = 1; i <= 7; ++i) {
            Nota n = entrada(i, "100");
            n.base = "600";
            n.gravar();
        }
        GravadorProgresso p;
        const Achados a = validar(QStringLiteral("1"), p);
        QString lista;
        for (int i = 1; i <= 7; ++i)
            lista += QStringLiteral("NF ENT Nº %1; ").arg(i) + (i == 6 ? QStringLiteral("\r") : QString());
        QCOMPARE(a.mensagem,
                 QStringLiteral("Foram encontrado(s) registro(s) de Nota(s) Fiscal(is) de Entrada e/ou Saída "
                                "inconsistente(s). \rExiste(m) 7 Nota(s) Fiscal(is) com um ou mais campos (Icms "
                                "Calculado, Isentas e Outras) superior a 1.1 X Valor Contábil \re/ou o campo Base "
                                "Calculo superior a 5 X Valor Contábil. \r")
                     + P2 + QStringLiteral("\r") + P3 + QStringLiteral("\r") + lista);
    }

    // 750.000,00 is over the 500.000,00 limit under R1. The heading changes to "possivelmente
    // inconsistente(s)", only P3 precedes the list, and the continue question is filled in.
    void valorAltoPerguntaSeContinua()
    {
        saida(3, "750000").gravar();
        GravadorProgresso p;
        const Achados a = validar(QStringLiteral("1"), p);
        QCOMPARE(a.mensagem, QStringLiteral("Foram encontrado(s) registro(s) de Nota(s) Fiscal(is) de Entrada e/ou Saída "
                                            "possivelmente inconsistente(s). \rExiste(m) 1 Nota(s) Fiscal(is) com Valor "
                                            "Contábil superior a 500.000,00. \r")
                                 + P3 + QStringLiteral("\rNF SAI Nº 3; "));
        QCOMPARE(a.pergunta, QStringLiteral("Deseja continuar a geração do arquivo da PELK para envio?"));
    }

    // The proportion exception applies only when the list holds this taxpayer's ie(). With just
    // another registration, the 900 base is refused again.
    void excecaoDeProporcaoPulaAVerificacao()
    {
        Nota n = entrada(1, "100");
        n.base = "900";
        n.gravar();
        gravarConfiguracao(ExcecaoProporcaoValores, QStringList{QStringLiteral("190000001"), ie()});
        GravadorProgresso p;
        QVERIFY(validar(QStringLiteral("1"), p).aprovado);
        gravarConfiguracao(ExcecaoProporcaoValores, QStringList{QStringLiteral("190000001")});
        QVERIFY(!validar(QStringLiteral("1"), p).aprovado);
    }

    // The limit exception is keyed by registration and period. For another period, the
    // 2.000.000,00 refusal stands. For PeriodoFixo, that limit is lifted and the 300.000,00
    // question applies instead.
    void excecaoDeLimiteDaOPeriodoAPergunta()
    {
        saida(1, "2500000").gravar();
        gravarConfiguracao(ExcecaoLimiteValorContabil, QStringList{ie() + QStringLiteral("/201403")});
        GravadorProgresso p;
        Achados a = validar(QStringLiteral("5"), p);
        QVERIFY(a.mensagem.contains(QStringLiteral("2.000.000,00")));
        QVERIFY(a.pergunta.isEmpty());

        gravarConfiguracao(ExcecaoLimiteValorContabil, QStringList{ie() + QStringLiteral("/") + PeriodoFixo});
        a = validar(QStringLiteral("5"), p);
        QVERIFY(a.mensagem.contains(QStringLiteral("300.000,00")));
        QCOMPARE(a.registros, QStringList{QStringLiteral("NF SAI Nº 1")});
        QVERIFY(!a.pergunta.isEmpty());
    }

    // Renaming PELK_CFOP makes check 3's query fail. Validation refuses with an empty message, the
    // bar stops at 30 and is never hidden.
    void consultaQueFalhaRecusa()
    {
        teste::executar(QStringLiteral("ALTER TABLE PELK_CFOP RENAME TO Outra"));
        GravadorProgresso p;
        const Achados a = validar(QStringLiteral("1"), p);
        QVERIFY(!a.aprovado);
        QVERIFY(a.mensagem.isEmpty());
        QCOMPARE(msgs().mostradas().size(), 1);   // the database layer's own box
        QCOMPARE(p.eventos, (QStringList{"mostrar", "10", "20", "30"}));
    }

    // This exit would fail check 1, but it belongs to the header of type "2". The validation under
    // chaveFixa() does not count it.
    void documentosDeOutraDeclaracaoNaoContam()
    {
        Cabecalho c;
        c.tipo = QStringLiteral("2");
        c.gravar();
        Nota n = saida(1, "100");
        n.base = "100";
        n.tipoDeclaracao = QStringLiteral("2");
        n.gravar();
        GravadorProgresso p;
        QVERIFY(validar(QStringLiteral("1"), p).aprovado);
    }
};

PELK_TESTE_SEM_JANELAS(TstVerificacoesDocumentos)
#include "tst_verificacoesdocumentos.moc"
