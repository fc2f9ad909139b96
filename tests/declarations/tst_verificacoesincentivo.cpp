// The presumed-credit figures against the assessment and the production invoices.
#include "ProgramaTestes.h"
#include "FixturaDeclaracao.h"
#include "Verificacoes.h"

#include <QtTest>

using namespace pelk;
using namespace pelk::declaracoes;
using namespace pelk::teste::fixtura;


namespace {

// A sentence found only in each of the five messages.
const char *const Assinatura[] = {
    nullptr,
    "Valor do Total do Débito e/ou Crédito da Apuração é diferente",
    "Valor do Estorno de Crédito e/ou o Valor do Crédito Presumido da Apuração",
    "é proibida a Transferência de Crédito",
    "O valor do estorno de crédito está inconsistente",
    "O Total do Faturamento de Produção está diferente",
};

// icms is set, so a production note never trips anything tied to a missing ICMS. 5101 is the
// default CFOP; 6125 and 6101 also count toward the turnover sum, but 5102 does not.
Nota producao(int numero, const QString &total, int cfop = 5101)
{
    Nota n;
    n.numero = numero;
    n.cfop = cfop;
    n.total = total;
    n.icms = QStringLiteral("1");
    return n;
}

// Figures that agree: credits 10.000,00 of which 2.000,00 presumed; debits 20.000,00.
// Code 3 reverses the credits in the share 30.000 / 120.000 of the turnover (2.000,00);
// any other code reverses the whole base (8.000,00).
QMap<int, QString> coerentes(int komr)
{
    // Worked figures: items 375 and 379 sum to 30.000 and item 307 is 120.000 for code 3, so 8.000
    // (item 309) × 30.000 / 120.000 = 2.000. Item 308 is the 20.000 of item 5 less the reversal:
    // 18.000 or 12.000.
    const bool tres = komr == 3;
    const QString estorno = tres ? QStringLiteral("2000") : QStringLiteral("8000");
    return {
        {5, "20000"}, {6, estorno}, {24, "2000"}, {27, "10000"}, {305, estorno},
        {307, tres ? "120000" : "1000"}, {308, tres ? "18000" : "12000"}, {309, "8000"}, {310, "2000"},
        {375, tres ? "10000" : "0"}, {379, tres ? "20000" : "0"},
    };
}

}  // namespace

class TstVerificacoesIncentivo : public QObject {
    Q_OBJECT
    std::unique_ptr<teste::Ambiente> amb;
    GravadorMensagens &msgs() { return amb->mensagens(); }

    // An empty value writes nothing, which is how an adjustment such as "307=" leaves an item out
    // altogether.
    static void preparar(int komr, const QString &regime, const QMap<int, QString> &itens)
    {
        Contribuinte c;
        c.komr = QString::number(komr);
        c.gravar();
        Cabecalho h;
        h.regime = regime;
        h.gravar();
        for (auto it = itens.cbegin(); it != itens.cend(); ++it)
            if (!it.value().isEmpty())
                item(it.key(), it.value());
    }
    static Achados validar() { return ValidarIncentivoFiscal(chaveFixa()); }

private slots:
    // Unlike the documents test, no taxpayer or header is written here; preparar writes them per
    // case.
    void init()
    {
        amb = std::make_unique<teste::Ambiente>();
        QVERIFY(amb->abrirBancoNovo());
        msgs().limpar();
    }
    void cleanup() { amb.reset(); }

    // The mensagem column indexes Assinatura. Each failing row checks that one sentence in the
    // message.
    void casos_data()
    {
        QTest::addColumn<int>("komr");
        QTest::addColumn<QStringList>("ajustes");   // "item=valor"; an empty value removes the item
        QTest::addColumn<QList<Nota>>("notas");
        QTest::addColumn<int>("mensagem");           // 0: every figure agrees

        // mil sums to 600 + 400 = 1000, matching item 307 for code 2. fatur3 matches the 120.000
        // used for code 3.
        const QList<Nota> mil{producao(1, "600"), producao(2, "400", 6125)};
        const QList<Nota> fatur3{producao(1, "120000", 6101)};
        QTest::newRow("coerente") << 2 << QStringList() << mil << 0;
        QTest::newRow("coerente, código 3") << 3 << QStringList() << fatur3 << 0;

        // One cent either way on item 309 or 308 breaks the debit/credit comparison.
        QTest::newRow("crédito da ficha 0,01 a mais") << 2 << QStringList{"309=8000.01"} << mil << 1;
        QTest::newRow("débito da ficha 0,01 a menos") << 2 << QStringList{"308=11999.99"} << mil << 1;
        // Values are compared after rounding to cents. 8000.004 and 8000.005 both equal 8000,00,
        // while 8000.015 becomes 8000,02 and differs.
        QTest::newRow("diferença de meio milésimo some") << 2 << QStringList{"309=8000.004"} << mil << 0;
        QTest::newRow("meio centavo vai ao par de baixo") << 2 << QStringList{"309=8000.005"} << mil << 0;
        QTest::newRow("meio centavo vai ao par de cima") << 2 << QStringList{"309=8000.015"} << mil << 1;

        QTest::newRow("crédito presumido da ficha difere")
            << 2 << QStringList{"310=2000.01"} << mil << 2;
        // Item 6 keeps 8000 while item 305 drops a cent, so the two reversal figures disagree.
        QTest::newRow("estorno da ficha difere")
            << 2 << QStringList{"305=7999.99", "6=8000"} << mil << 2;

        // Any positive balance in item 14 is refused.
        QTest::newRow("saldo credor a transferir") << 2 << QStringList{"14=0.01"} << mil << 3;

        // Under code 2, the expected reversal is the whole base of 8.000, so figures computed with
        // the code 3 share are inconsistent.
        QTest::newRow("código 3 sem rateio: o esperado é a base")
            << 2 << QStringList{"6=2000", "305=2000", "308=18000", "307=1000"} << mil << 4;
        QTest::newRow("código 3 com estorno da base inteira")
            << 3 << QStringList{"6=8000", "305=8000", "308=12000"} << fatur3 << 4;
        // Without items 307, 375 and 379, code 3 expects no reversal. A reversal of 8.000 is
        // refused, and removing it with debits of 20.000 passes.
        QTest::newRow("código 3 sem faturamento e com estorno")
            << 3 << QStringList{"307=", "375=", "379="} << QList<Nota>() << 4;
        QTest::newRow("código 3 sem faturamento e sem estorno")
            << 3 << QStringList{"307=", "375=", "379=", "6=", "305=", "308=20000"} << QList<Nota>() << 0;

        QTest::newRow("faturamento das notas 0,01 a menos")
            << 2 << QStringList() << QList<Nota>{producao(1, "600"), producao(2, "399.99", 6125)} << 5;
        // Item 307 stays at 1000 and the row passes, so only the first note enters the sum.
        // Cancelled, entry, unset-cancellation and CFOP 5102 notes are all left out.
        QTest::newRow("só notas de produção válidas entram na soma")
            << 2 << QStringList()
            << QList<Nota>{producao(1, "1000"),
                           [] { Nota n = producao(2, "500"); n.cancelada = "1"; return n; }(),
                           [] { Nota n = producao(3, "500"); n.tipo = "1"; return n; }(),
                           [] { Nota n = producao(4, "500"); n.cancelada = QString(); return n; }(),
                           producao(5, "500", 5102)}
            << 0;
        QTest::newRow("sem notas de produção a soma é zero")
            << 2 << QStringList() << QList<Nota>() << 5;
        // With item 307 removed, no notes means the turnover comparison agrees.
        QTest::newRow("sem notas e sem faturamento na ficha")
            << 2 << QStringList{"307="} << QList<Nota>() << 0;
    }
    void casos()
    {
        QFETCH(int, komr);
        QFETCH(QStringList, ajustes);
        QFETCH(QList<Nota>, notas);
        QFETCH(int, mensagem);
        QMap<int, QString> itens = coerentes(komr);
        for (const QString &a : ajustes)
            itens[a.section('=', 0, 0).toInt()] = a.section('=', 1);
        preparar(komr, QStringLiteral("1"), itens);
        for (const Nota &n : notas)
            n.gravar();

        const Achados a = validar();
        QCOMPARE(a.aprovado, mensagem == 0);
        if (mensagem != 0) {
            QVERIFY2(a.mensagem.contains(QString::fromUtf8(Assinatura[mensagem])), qPrintable(a.mensagem));
            QCOMPARE(a.icone, Icone::Informacao);
            QCOMPARE(a.titulo, QStringLiteral("Aviso do Sistema"));
        }
        QVERIFY(msgs().mostradas().isEmpty());
    }

    void foraDoAlcanceNaoEExaminada_data()
    {
        QTest::addColumn<QString>("regime");
        QTest::addColumn<bool>("item24");
        QTest::newRow("regime 5 com crédito presumido") << "5" << true;
        QTest::newRow("regime 1 sem crédito presumido") << "1" << false;
    }
    // Regime 5, even with item 24, and regime 1 without item 24, are both approved despite figures
    // that fail every comparison.
    void foraDoAlcanceNaoEExaminada()
    {
        QFETCH(QString, regime);
        QFETCH(bool, item24);
        // Figures that would fail every comparison.
        preparar(3, regime, {{5, "1"}, {14, "5"}, {305, "9"}, {307, "0"}, {309, "3"}});
        if (item24)
            item(24, QStringLiteral("2000"));
        QVERIFY(validar().aprovado);
    }

    void mensagensCompletas()
    {
        // No production notes are written, so the turnover comparison would also fail. Yet each
        // expected text names only one finding: message 1 here, message 4 below.
        QMap<int, QString> itens = coerentes(2);
        itens[309] = QStringLiteral("1");
        preparar(2, QStringLiteral("1"), itens);
        QCOMPARE(validar().mensagem,
                 QStringLiteral("Foram encontrada(s) inconsistência(s) na PELK com relação ao cálculo do Crédito "
                                "Presumido. \rValor do Total do Débito e/ou Crédito da Apuração é diferente do utilizado "
                                "no cálculo do Crédito Presumido. \rIsso acontece devido a alteração(ões) na declaração "
                                "e/ou apuração após o cálculo do Crédito Presumido. \rPara gerar a Declaração é "
                                "necessário antes refazer o cálculo do Crédito Presumido na ficha Apuração do Crédito "
                                "Presumido. "));

        // The items are changed straight in the table: 309 back to 8000, and 6 and 305 set to 7000
        // with 308 at 20000 - 7000. The figures agree among themselves, but 7.000 is not the whole
        // base that code 2 expects.
        teste::executar(QStringLiteral("UPDATE PELK_Itens_Declaracao SET VAL_ITEM = 8000 WHERE NUM_ITEM = 309"));
        teste::executar(QStringLiteral("UPDATE PELK_Itens_Declaracao SET VAL_ITEM = 7000 WHERE NUM_ITEM IN (6, 305)"));
        teste::executar(QStringLiteral("UPDATE PELK_Itens_Declaracao SET VAL_ITEM = 13000 WHERE NUM_ITEM = 308"));
        QCOMPARE(validar().mensagem,
                 QStringLiteral("Foram encontrada(s) inconsistência(s) na PELK com relação ao cálculo do Crédito "
                                "Presumido. \rO valor do estorno de crédito está inconsistente e deve ser recalculado. "
                                "\rPara gerar a Declaração é necessário antes refazer o cálculo redistribuindo o "
                                "faturamento na ficha Apuração do Crédito Presumido. "));
    }

    void consultaQueFalhaRecusa()
    {
        preparar(2, QStringLiteral("1"), coerentes(2));
        // Renaming the taxpayer table makes the first query fail. The validation refuses with an
        // empty message, leaving the single box to the database layer.
        teste::executar(QStringLiteral("ALTER TABLE PELK_CONTRIBUINTE RENAME TO Outra"));
        const Achados a = validar();
        QVERIFY(!a.aprovado);
        QVERIFY(a.mensagem.isEmpty());
        QCOMPARE(msgs().mostradas().size(), 1);
    }
};

PELK_TESTE_SEM_JANELAS(TstVerificacoesIncentivo)
#include "tst_verificacoesincentivo.moc"
