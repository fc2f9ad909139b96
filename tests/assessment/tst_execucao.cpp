// The assessment run without a form: for every regime the documents and stored items of a month
// become the sheet's items, the payment lines the assessment fills and the progress the form
// shows; the partial runs the form asks for; storing the result.
#include "ProgramaTestes.h"
#include "FixturaApuracao.h"
#include "ItensDeclaracao.h"
#include "RegrasFichaApuracao.h"

#include <QtTest>

using namespace pelk;
using namespace pelk::apuracao;
using namespace pelk::teste::apuracao;

namespace {

using Guardados = QMap<int, QString>;   // item → stored amount, invariant text ("1234.56")
// Payment line → "apurado|a recolher" as shown ("" an emptied cell); a line the run leaves as it
// is is absent.
using Linhas = QMap<int, QString>;

// Reads an amount written the Brazilian way ("1.000,00") into a Moeda; what lerBr returns is
// dereferenced as is, so every literal passed here must be one it reads.
Moeda br(const char *t) { return *Moeda::lerBr(QString::fromUtf8(t)); }

// An absent value becomes an empty string, which is how Linhas spells an emptied cell; a present
// value is shown in padrao form, e.g. "70,00".
QString celula(const std::optional<Moeda> &v) { return v ? v->padrao() : QString(); }

// Folds each payment line of the result into one "column 1|column 3" string so a whole line
// compares at once. A column missing from the line's map comes back as an empty optional and so as
// an empty side of the bar.
Linhas linhas(const ResultadoApuracao &r)
{
    Linhas l;
    // Only lines present in recolhimento are copied, so a line the run leaves alone is absent here
    // just as it is absent from the expected map.
    for (auto it = r.recolhimento.cbegin(); it != r.recolhimento.cend(); ++it)
        l.insert(it.key(), celula(it.value().value(1)) + QLatin1Char('|') + celula(it.value().value(3)));
    return l;
}

// Progress values the callback of a full run reports, in order: ten steps for the normal regime,
// only the first and last for every other regime.
const QList<int> ProgressoNormal = {10, 20, 25, 30, 35, 40, 50, 55, 90, 100};
const QList<int> ProgressoOutros = {10, 100};

// A sheet's input as the form builds it.
EntradaApuracao entradaDe(Regime regime, AlcanceApuracao alcance, const Itens &itens)
{
    // The period key is fixed to 201404; only regime, scope and items are set, and tests that need
    // the detail, komr or fichaIncentivo fill them in afterwards.
    EntradaApuracao e;
    e.chave = chave(QStringLiteral("201404"));
    e.regime = regime;
    e.alcance = alcance;
    e.itens = itens;
    return e;
}

}  // namespace

// Runs the assessment on a stored month and on hand-built input, and checks items, payment lines,
// progress, warnings and what gets stored.
class TstExecucao : public QObject, Base {
    Q_OBJECT

    void guardar(const QString &periodo, const Guardados &guardados)
    {
        // Each item is stored with its own guardarItem call, in ascending item order because the
        // map is ordered by key.
        for (auto it = guardados.cbegin(); it != guardados.cend(); ++it)
            guardarItem(periodo, it.key(), it.value());
    }

private slots:
    void initTestCase() { iniciar(); }
    // QtTest calls init before every test function and every data row, so the docs, items, flag
    // and trigger a row sets up do not reach the next row.
    void init() { novoBanco(); }

    // ---- the full run, by regime -------------------------------------------------------------

    void porRegime_data()
    {
        // Each row gives the regime number, the period, whether the taxpayer's FecopEspecial flag
        // is set, the documents, the stored items, a subset of expected items, the expected
        // payment lines and the expected progress list.
        QTest::addColumn<int>("regime");
        QTest::addColumn<QString>("periodo");
        QTest::addColumn<bool>("fecopEspecial");
        QTest::addColumn<Docs>("docs");
        QTest::addColumn<Guardados>("guardados");
        QTest::addColumn<Esperado>("esperado");
        QTest::addColumn<Linhas>("esperadas");
        QTest::addColumn<QList<int>>("progresso");

        // Debits 340 + 51 + 100 typed; credits 170 + 17, 50 of other credits (line 032 of the
        // detail) and 20 typed. Line 05: 25 of substitution tax less 2 % of item 042, plus 5,1 %
        // of item 054; line 07: line 032; line 10: line 033 (empty); line 12: 2 % of 041 and 042.
        QTest::newRow("1 normal")
            << 1 << "201404" << false
            << Docs{entrada(1102, "1000").icms("170"), entrada(1601, "100").icms("17"),
                    saida(5102, "2000").icms("340").subst("25"), saida(5601, "300").icms("51")}
            << Guardados{{3, "100"}, {26, "20"}, {41, "500"}, {42, "300"}, {54, "1000"}, {32, "50"}}
            << Esperado{{1, "340,00"},  {2, "51,00"},   {3, "100,00"}, {5, "491,00"},  {20, "170,00"},
                        {22, "17,00"},  {23, "50,00"},  {26, "20,00"}, {27, "257,00"}, {10, "234,00"},
                        {13, "234,00"}, {14, "0,00"},   {40, "2.000,00"}}
            << Linhas{{5, "70,00|70,00"}, {7, "50,00|50,00"}, {10, "0,00|0,00"}, {12, "16,00|16,00"}}
            << ProgressoNormal;
        QTest::newRow("1 fecop especial em 201212")
            << 1 << "201212" << true << Docs{} << Guardados{{41, "500"}, {42, "1000"}}
            << Esperado{{21, "20,00"}, {27, "20,00"}, {14, "20,00"}, {42, "1.000,00"}}
            << Linhas{{5, "0,00|0,00"}, {7, "0,00|0,00"}, {10, "0,00|0,00"}, {12, "30,00|30,00"}}
            << ProgressoNormal;
        // Item 023 is typed: the detail holds nothing.
        QTest::newRow("2 microempresa")
            << 2 << "201404" << false
            << Docs{entrada(1102, "1000").isentas("200").outras("100"), entrada(1101, "5000")}
            << Guardados{{22, "70"}, {23, "5"}, {31, "10"}}
            << Esperado{{40, "700,00"}, {1, "16,80"}, {5, "16,80"}, {22, "0,00"}, {23, "5,00"}, {27, "5,00"},
                        {13, "11,80"}}
            << Linhas{{5, "0,00|0,00"}} << ProgressoOutros;
        // Item 052 is 5 % of the stored base in item 050 (1.000 → 50), and that amount is both
        // debit 001 and tax due 013.
        QTest::newRow("3 atacadista a 5 %")
            << 3 << "201102" << false << Docs{entrada(1102, "5000")} << Guardados{{50, "1000"}}
            << Esperado{{40, "5.000,00"}, {50, "1.000,00"}, {52, "50,00"}, {1, "50,00"}, {21, "0,00"}, {13, "50,00"}}
            << Linhas{{5, "0,00|0,00"}, {12, "0,00|0,00"}} << ProgressoOutros;
        // The debit is the block's tax even when no tax box changes (a debit stored under another
        // regime does not stay).
        QTest::newRow("3 débito de outro regime")
            << 3 << "201404" << false << Docs{} << Guardados{{1, "340"}, {5, "340"}, {13, "340"}}
            << Esperado{{1, "0,00"}, {5, "0,00"}, {13, "0,00"}}
            << Linhas{{5, "0,00|0,00"}, {12, "0,00|0,00"}} << ProgressoOutros;
        // ECF at 7 % (70) and the series-D tax (5) are item 57; line 05 is left as it is.
        QTest::newRow("3 item 57 depois de 201603")
            << 3 << "201605" << false
            << Docs{situacao("1700", "1000"), situacao(" ISS ", "500"), situacao("CANC", "300"), serieD("0", "5")}
            << Guardados{} << Esperado{{57, "75,00"}, {1, "75,00"}, {5, "75,00"}, {13, "75,00"}}
            << Linhas{{12, "0,00|0,00"}} << ProgressoOutros;
        QTest::newRow("4 construtora")
            << 4 << "201404" << false
            << Docs{entrada(2102, "1234.56"), entrada(1102, "1000"), saida(5102, "1000").icms("50").subst("8")}
            << Guardados{}
            << Esperado{{40, "1.234,56"}, {1, "37,04"}, {3, "50,00"}, {5, "87,04"}, {13, "87,04"}}
            << Linhas{{5, "8,00|8,00"}, {7, "0,00|0,00"}, {10, "0,00|0,00"}} << ProgressoOutros;
        // Nothing is summed from the documents; the stored turnover stays.
        QTest::newRow("5 simples nacional")
            << 5 << "201404" << false << Docs{entrada(1102, "1000"), saida(5102, "2000").icms("340")}
            << Guardados{{40, "500"}} << Esperado{{40, "500,00"}, {1, "0,00"}, {5, "0,00"}}
            << Linhas{{5, "0,00|0,00"}} << ProgressoOutros;
        // Entries 1102 and 2102 go to bases 050 and 051, and entry 3102 stays out of item 040.
        // Item 052 (30) is 3 % of 1.000, item 053 (120) is 6 % of 2.000, and their sum 150 is the
        // debit. The run touches no payment line.
        QTest::newRow("6 medicamento")
            << 6 << "201404" << false
            << Docs{entrada(1102, "1000"), entrada(2102, "2000"), entrada(3102, "500")} << Guardados{}
            << Esperado{{40, "3.000,00"}, {50, "1.000,00"}, {51, "2.000,00"}, {52, "30,00"}, {53, "120,00"},
                        {1, "150,00"}, {13, "150,00"}}
            << Linhas{} << ProgressoOutros;
        QTest::newRow("7 atacadista saídas depois de 201603")
            << 7 << "201605" << false << Docs{saida(5102, "3000"), situacao("1700", "100")}
            << Guardados{{50, "1000"}, {51, "1000"}, {55, "1000"}, {41, "200"}}
            << Esperado{{40, "3.000,00"}, {52, "20,00"}, {53, "50,00"}, {56, "70,00"}, {57, "7,00"}, {1, "147,00"},
                        {13, "147,00"}, {41, "200,00"}}
            << Linhas{{12, "4,00|4,00"}} << ProgressoOutros;
    }

    // Order matters: the flag is set and the month is stored before entradaGuardada reads the
    // sheet back, so the run sees exactly what the row put in the database.
    void porRegime()
    {
        QFETCH(int, regime);
        QFETCH(QString, periodo);
        QFETCH(bool, fecopEspecial);
        QFETCH(Docs, docs);
        QFETCH(Guardados, guardados);
        QFETCH(Esperado, esperado);
        QFETCH(Linhas, esperadas);
        QFETCH(QList<int>, progresso);
        if (fecopEspecial)
            teste::executar(QStringLiteral("UPDATE PELK_CONTRIBUINTE SET FecopEspecial = '1'"));
        gravar(docs, periodo);
        guardar(periodo, guardados);

        const auto entrada = entradaGuardada(chave(periodo), regimeN(regime));
        // entradaGuardada may give nothing for the key and regime; QVERIFY stops the row there,
        // before anything is dereferenced.
        QVERIFY(entrada);
        QList<int> visto;
        // Every progress value the run reports is collected in order and compared whole, so a
        // missing, extra or reordered step fails the row.
        const ResultadoApuracao r = apurar(*entrada, [&visto](int p) { visto << p; });
        // restrito keeps only the items the row names, so items it leaves out may hold anything;
        // the payment lines, however, must match as a whole map.
        QCOMPARE(descrever(restrito(r.itens, esperado.keys())), descrever(esperado));
        QCOMPARE(linhas(r), esperadas);
        QCOMPARE(visto, progresso);
        QVERIFY(!r.aviso);
        semMensagens();
    }

    // ---- the credit check --------------------------------------------------------------------

    // Outside regimes 1 and 5 credits above the debits are refused once, whatever the run
    // recomputes; the credit typed goes back to zero and takes the focus, the construction
    // regime's detail is emptied.
    void creditoAcimaDoDebito_data()
    {
        QTest::addColumn<int>("regime");
        QTest::addColumn<Docs>("docs");
        QTest::addColumn<Guardados>("guardados");
        QTest::addColumn<int>("foco");           // -1: no message
        QTest::addColumn<Esperado>("esperado");
        QTest::addColumn<QString>("detalhe031");

        // Regime 1 does not check credits against debits: a 40 credit with no debit simply becomes
        // the credit balance in item 014.
        QTest::newRow("1 leva ao saldo credor") << 1 << Docs{} << Guardados{{25, "40"}} << -1
                                                << Esperado{{25, "40,00"}, {14, "40,00"}} << "";
        // Regime 2 refuses the typed 500 in item 023, resets it to zero and focuses it; the 300
        // left as the tax due comes from the 12.500 entry alone.
        QTest::newRow("2 zera o crédito digitado")
            << 2 << Docs{entrada(1102, "12500")} << Guardados{{23, "500"}} << 23
            << Esperado{{23, "0,00"}, {27, "0,00"}, {10, "300,00"}, {13, "300,00"}, {14, "0,00"}} << "";
        QTest::newRow("4 esvazia o detalhe")
            << 4 << Docs{entrada(2102, "1000")} << Guardados{{31, "100"}, {24, "5"}} << 0
            << Esperado{{23, "0,00"}, {24, "0,00"}, {1, "30,00"}} << "0,00";
        // The authorised credit in item 028 keeps its 500; only item 023 is zeroed and focused.
        QTest::newRow("7 crédito autorizado acima do débito") << 7 << Docs{} << Guardados{{28, "500"}} << 23
                                                              << Esperado{{23, "0,00"}, {28, "500,00"}} << "";
        // The 200 of output tax plus the 30 debit from the entry cover the 100 credit, so there is
        // no warning, detail 031 keeps 100,00 and 13 is 230 - 100 = 130.
        QTest::newRow("4 com débito suficiente") << 4 << Docs{entrada(2102, "1000"), saida(5102, "1000").icms("200")}
                                                 << Guardados{{31, "100"}} << -1
                                                 << Esperado{{23, "100,00"}, {27, "100,00"}, {13, "130,00"}}
                                                 << "100,00";
    }

    void creditoAcimaDoDebito()
    {
        QFETCH(int, regime);
        QFETCH(Docs, docs);
        QFETCH(Guardados, guardados);
        QFETCH(int, foco);
        QFETCH(Esperado, esperado);
        QFETCH(QString, detalhe031);
        const QString periodo = QStringLiteral("201404");
        gravar(docs, periodo);
        guardar(periodo, guardados);
        // apurarGuardada reads the stored month for the period and regime and runs it, so the
        // row's docs and items must be stored before this call.
        const ResultadoApuracao r = apurarGuardada(periodo, regimeN(regime));
        // A warning must exist exactly when the row names a focus; its text and focused item are
        // checked only then.
        QCOMPARE(r.aviso.has_value(), foco >= 0);
        if (r.aviso) {
            QCOMPARE(r.aviso->texto, TextoCreditoMaiorQueDebito);
            QCOMPARE(r.aviso->itemFoco, foco);
        }
        QCOMPARE(descrever(restrito(r.itens, esperado.keys())), descrever(esperado));
        QCOMPARE(celula(r.detalhe.value(31)), detalhe031);
        semMensagens();
    }

    // ---- the partial runs --------------------------------------------------------------------

    // The payments sheet and the close-with-save recompute the tax due alone.
    void soImpostoDevido()
    {
        // Only these items exist, and no documents are stored, so the run works from these amounts
        // alone.
        const Itens itens{{5, br("1.000,00")}, {27, br("1.500,00")}, {11, br("100,00")}, {1, br("999,00")}};
        QList<int> visto;
        const ResultadoApuracao r = apurar(entradaDe(Regime::Normal, AlcanceApuracao::ImpostoDevido, itens),
                                           [&visto](int p) { visto << p; });
        // Item 001 keeps 999 and is not recomputed. Tax due 013 and the payment items 010 and 012
        // come out 0. The credit balance 014 is 1.500 - 1.000 + 100 = 600.
        QCOMPARE(descrever(restrito(r.itens, {1, 5, 27, 10, 11, 12, 13, 14})),
                 descrever(Esperado{{1, "999,00"}, {5, "1.000,00"}, {27, "1.500,00"}, {10, "0,00"}, {11, "100,00"},
                                    {12, "0,00"}, {13, "0,00"}, {14, "600,00"}}));
        // This scope writes exactly items 010 to 014, fills no payment line and reports no
        // progress.
        QCOMPARE(r.escritos, (QSet<int>{10, 11, 12, 13, 14}));
        QVERIFY(r.recolhimento.isEmpty());
        QVERIFY(visto.isEmpty());
    }

    // Simples Nacional keeps its assessment at zero but for items 028, 040 and 054 to 057; the
    // detail lines that hold something hold 0, empty ones stay empty.
    void zerarSimples()
    {
        // Items 001, 005 and 041 hold amounts so the test can see them cleared, while 028, 040,
        // 054 and 057 hold amounts that must survive.
        EntradaApuracao e = entradaDe(Regime::SimplesNacional, AlcanceApuracao::ZerarSimples,
                                      {{1, br("100,00")}, {5, br("50,00")}, {28, br("7,00")}, {40, br("1.000,00")},
                                       {41, br("2,00")}, {54, br("3,00")}, {57, br("9,00")}});
        // Detail 031 holds an amount, 032 is empty and 033 already holds a default Moeda; only the
        // one holding something may be written.
        e.detalhe = {{31, br("5,00")}, {32, std::nullopt}, {33, Moeda()}};
        const ResultadoApuracao r = apurar(e);
        QCOMPARE(descrever(restrito(r.itens, {1, 5, 28, 40, 41, 54, 57})),
                 descrever(Esperado{{1, "0,00"}, {5, "0,00"}, {28, "7,00"}, {40, "1.000,00"}, {41, "0,00"},
                                    {54, "3,00"}, {57, "9,00"}}));
        // Detail 031 goes from 5,00 to a default Moeda and is counted as written, while the empty
        // 032 stays empty and is not written.
        QCOMPARE(r.detalhe.value(31), std::optional<Moeda>(Moeda()));
        QCOMPARE(r.detalhe.value(32), std::optional<Moeda>());
        QVERIFY(r.escritos.contains(31) && !r.escritos.contains(32));
        // The kept items are not only unchanged in value but also absent from escritos.
        for (int kept : {28, 40, 54, 57})
            QVERIFY(!r.escritos.contains(kept));
        QVERIFY(r.recolhimento.isEmpty());
    }

    // Item 011 is the incentive sheet's deduction only where that sheet is shown.
    void deducaoDoIncentivo_data()
    {
        // ficha is whether the incentive sheet is shown, and item011 is the deduction the full run
        // must leave.
        QTest::addColumn<bool>("ficha");
        QTest::addColumn<QString>("item011");
        QTest::newRow("ficha mostrada") << true << "40,00";
        QTest::newRow("ficha oculta") << false << "0,00";
    }

    void deducaoDoIncentivo()
    {
        QFETCH(bool, ficha);
        QFETCH(QString, item011);
        EntradaApuracao e = entradaDe(Regime::Normal, AlcanceApuracao::Completa, {{11, br("40,00")}});
        e.komr = 1;   // incentive code 1: the layout keeps item 011
        e.fichaIncentivo = ficha;
        // Only item 011 is given, as 40,00; the run leaves it when the sheet is shown and zeroes
        // it otherwise.
        QCOMPARE(apurar(e).itens.value(11).padrao(), item011);
    }

    // What the run did not write keeps what the sheet shows (an amount typed as "100", a box left
    // empty); what it wrote the form shows again.
    void soOEscritoVolta()
    {
        // A full normal run from item 004 alone, with no documents stored.
        EntradaApuracao e = entradaDe(Regime::Normal, AlcanceApuracao::Completa, {{4, br("100,00")}});
        const ResultadoApuracao r = apurar(e);
        // Item 004 is read but not written, and item 025 never appears among the result's items.
        QVERIFY(!r.escritos.contains(4));
        QVERIFY(!r.itens.contains(25));
        // QVERIFY2 prints the item number that is missing, so a failure names it.
        for (int escrito : {1, 5, 10, 13, 14, 20, 27, 40})
            QVERIFY2(r.escritos.contains(escrito), qPrintable(QString::number(escrito)));
        // Item 004's 100 reaches debit total 005.
        QCOMPARE(r.itens.value(5), br("100,00"));
    }

    // ---- storing without a form --------------------------------------------------------------

    void gravarSemFormulario_data()
    {
        // estado is the declaration state stored before the run. falhaNoItem is an item whose
        // insert is made to abort, and motivo is the expected refusal, where "?" accepts any
        // reason.
        QTest::addColumn<int>("regime");
        QTest::addColumn<QString>("estado");       // stored before
        QTest::addColumn<int>("falhaNoItem");      // 0: none
        QTest::addColumn<QString>("motivo");       // "": stored
        QTest::addColumn<QString>("estadoDepois");
        QTest::addColumn<QString>("item001Depois"); // "": none stored

        // A stored state 0 becomes 1, and item 001 is stored as 340, the output tax of the 2.000
        // output.
        QTest::newRow("grava e marca") << 1 << "0" << 0 << "" << "1" << "340";
        // Storing item 001 aborts, so nothing the run wrote stays and the state stays 0.
        QTest::newRow("falha desfaz e não marca") << 1 << "0" << 1 << "?" << "0" << "";
        // State 3 refuses the save with the read-only text and changes nothing.
        QTest::newRow("somente leitura") << 1 << "3" << 0 << formulario::textoSomenteLeitura() << "3" << "";
        // Regime 3 refuses the save because the stored bases 050 and 051 (600 + 500) exceed the
        // 1.000 of entries the run computed.
        QTest::newRow("atacadista recusa")
            << 3 << "0" << 0
            << "A soma das notas de Entrada a 4% e 12% não pode ser superior ao\rtotal das entradas apuradas pela "
               "PELK que é R$ 1.000,00"
            << "0" << "";
    }

    void gravarSemFormulario()
    {
        QFETCH(int, regime);
        QFETCH(QString, estado);
        QFETCH(int, falhaNoItem);
        QFETCH(QString, motivo);
        QFETCH(QString, estadoDepois);
        QFETCH(QString, item001Depois);
        const QString periodo = QStringLiteral("201404");
        // The three-string arg fills %1 to %3, and the second arg call fills %4 with the regime
        // number.
        teste::executar(QStringLiteral("INSERT INTO PELK_DECLARACAO (IE, PERIODO, TIPO_DECLARACAO, ESTADO, REGIME) "
                                       "VALUES (%1, '%2', '1', '%3', '%4')")
                            .arg(ie(), periodo, estado)
                            .arg(regime));
        gravar({saida(5102, "2000").icms("340"), entrada(1102, "1000")}, periodo);
        // Bases 050 and 051 add up to 1.100, more than the 1.000 entry, which is what makes the
        // regime 3 row refuse.
        guardarItem(periodo, 50, QStringLiteral("600"));
        guardarItem(periodo, 51, QStringLiteral("500"));
        // The trigger aborts only the insert of the chosen item, so the save fails partway through
        // its writes.
        if (falhaNoItem)
            teste::executar(QStringLiteral("CREATE TRIGGER falha_item BEFORE INSERT ON PELK_Itens_Declaracao "
                                           "WHEN NEW.NUM_ITEM = %1 BEGIN SELECT RAISE(ABORT, 'falha simulada'); END")
                                .arg(falhaNoItem));

        // Runs the stored month and stores the result in one call, returning whether it stored and
        // why not.
        const formulario::ResultadoGravacao g = apurarEGravar(chave(periodo), regimeN(regime));
        QCOMPARE(g.ok, motivo.isEmpty());
        if (!motivo.isEmpty() && motivo != QLatin1String("?"))
            QCOMPARE(g.motivo, motivo);
        // The multi-arg call puts the literal "%1" back and the IE in %2, so sel keeps a
        // placeholder that each later arg call fills with a column name.
        const QString sel = QStringLiteral("SELECT %1 FROM PELK_DECLARACAO WHERE IE = %2").arg(QStringLiteral("%1"), ie());
        QCOMPARE(teste::valor(sel.arg(QStringLiteral("ESTADO"))), estadoDepois);
        // The assessment version is recorded only when the save succeeds.
        QCOMPARE(teste::valor(sel.arg(QStringLiteral("VersaoApuracao"))),
                 motivo.isEmpty() ? QStringLiteral("216") : QString());
        QCOMPARE(teste::valor(QStringLiteral("SELECT VAL_ITEM FROM PELK_Itens_Declaracao WHERE NUM_ITEM = 1")),
                 item001Depois);
        if (motivo.isEmpty()) {
            // What is stored is what the run left, the bases of another regime removed.
            QVERIFY(teste::valor(QStringLiteral("SELECT VAL_ITEM FROM PELK_Itens_Declaracao WHERE NUM_ITEM = 50"))
                        .isEmpty());
            QCOMPARE(teste::valor(QStringLiteral("SELECT VAL_ITEM FROM PELK_Itens_Declaracao WHERE NUM_ITEM = 40")),
                     QStringLiteral("2000"));
        } else {
            // On any refusal or failure only the two items stored by guardarItem remain, so the
            // failed save leaves no partial rows behind.
            QCOMPARE(teste::contar(QStringLiteral("SELECT count(*) FROM PELK_Itens_Declaracao")), 2);
        }
    }
};

PELK_TESTE_SEM_JANELAS(TstExecucao)
#include "tst_execucao.moc"
