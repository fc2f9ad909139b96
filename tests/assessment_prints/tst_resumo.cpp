// The assessment summary printed to PDF and read back: the stored items in their fields, the
// gated blocks, the payment totals, the header and footer lines, what the print menu writes into
// it, and the blocks it hides.
#include "ProgramaTestes.h"
#include "../reports/ApoioRelatorios.h"
#include "Contexto.h"
#include "Erro.h"
#include "ImpressoesDec0003.h"
#include "ModPelk.h"
#include "PelkTeste.h"
#include "RptICMS.h"

#include <QApplication>
#include <QTemporaryDir>

using namespace pelk;
using namespace pelk::impressoes;
using formulario::PreparoResumo;

namespace {

const QString ResIE = QStringLiteral("190000001");
const QString ResPeriodo = QStringLiteral("201405");

void resGuardar(int item, const QString &valor)
{
    const auto r = ModPelk::ExecutarComando(
        QStringLiteral("INSERT INTO PELK_Itens_Declaracao (IE, PERIODO, TIPO_DECLARACAO, NUM_ITEM, VAL_ITEM) "
                       "VALUES (?, ?, '1', ?, ?)"),
        {ResIE.toLongLong(), ResPeriodo, item, valor.toDouble()});
    QVERIFY2(r.ok, qPrintable(r.erro));
}

// Returns the named control's text after a run, or the marker "<sem controle>" when the report has
// no such control. A misspelled field name then fails its comparison instead of dereferencing
// null, and the marker never equals "" or "5,00".
QString resTexto(RptICMS &r, const QString &controle)
{
    auto *c = r.controleTexto(controle);
    return c ? c->texto : QStringLiteral("<sem controle>");
}

// Regime 1 with every block shown, as the menu prepares it when items 11, 23 and 24 are set.
PreparoResumo resPreparoCompleto()
{
    // Starts from a default preparation and fills in the regime text, three captions keyed by
    // control name, and the band heights. registroAbreOResumoPreparado reads the Detail height
    // back as 12960.
    PreparoResumo p;
    p.regime = QStringLiteral("NORMAL");
    p.legendas.insert(QStringLiteral("lblItem040"), QStringLiteral("FATURAMENTO DO MES TESTE"));
    p.legendas.insert(QStringLiteral("lblItem023"), QStringLiteral("OUTROS CREDITOS TESTE"));
    p.legendas.insert(QStringLiteral("lblEntradasRegime"), QStringLiteral("TITULO ATACADO TESTE"));
    p.alturaDetail = 12960;
    // Both footer heights are nonzero. In blocosImpressos, the rows whose footer columns are 0
    // expect the incentive and presumed-credit blocks to be absent, so these values keep those
    // blocks printed.
    p.alturaGroupFooter1 = 3240;
    p.alturaGroupFooter4 = 3240;
    return p;
}

}  // namespace

// initTestCase sets up one database for the whole class. init empties the items and the message
// log before every test and every data row, so each case sees only the items it stores.
class TstResumo : public QObject {
    Q_OBJECT
    std::unique_ptr<teste::Ambiente> amb;
    // Holds one temporary directory for every PDF the tests render. QTemporaryDir removes it when
    // the test object is destroyed.
    QTemporaryDir pasta;

    GravadorMensagens &msgs() { return amb->mensagens(); }

    // Builds a fresh report, calls inicializar and then applies the preparation. The default
    // argument gives the complete preparation, so tests that do not concern the blocks see all of
    // them.
    std::unique_ptr<RptICMS> novo(const PreparoResumo &p = resPreparoCompleto())
    {
        auto r = std::make_unique<RptICMS>();
        r->inicializar();
        r->aplicarPreparo(p);
        return r;
    }

private slots:
    // Creates the contributor and the declaration once for the class. The declaration is stored
    // with regime '1' and state '0'. definirContribuinte and definirDeclaracao supply "05/2014"
    // and "ORIGINAL", which cabecalhoERotulosCopiados looks for in the header.
    void initTestCase()
    {
        amb = std::make_unique<teste::Ambiente>();
        QVERIFY(amb->abrirBancoNovo());
        QVERIFY(pasta.isValid());
        teste::executar(QStringLiteral("DELETE FROM PELK_CONTRIBUINTE"));
        const auto r = ModPelk::ExecutarComando(
            QStringLiteral("INSERT INTO PELK_CONTRIBUINTE (IE, [CNPJ/CPF], NOME) VALUES (?, '11222333000181', 'EMPRESA RESUMO')"),
            {ResIE.toLongLong()});
        QVERIFY2(r.ok, qPrintable(r.erro));
        const auto d = ModPelk::ExecutarComando(
            QStringLiteral("INSERT INTO PELK_DECLARACAO (IE, PERIODO, TIPO_DECLARACAO, ESTADO, REGIME) VALUES (?, ?, '1', '0', '1')"),
            {ResIE.toLongLong(), ResPeriodo});
        QVERIFY2(d.ok, qPrintable(d.erro));
        teste::definirContribuinte(ResIE, QStringLiteral("EMPRESA RESUMO"));
        teste::definirDeclaracao(QStringLiteral("05/2014"), QStringLiteral("1 - ORIGINAL"));
    }
    void cleanupTestCase()
    {
        // registroAbreOResumoPreparado registers the print entries. They are cleared here before
        // the environment is dropped.
        formulario::limparImpressoes();
        amb.reset();
    }
    void init()
    {
        // Only the items are deleted. The contributor and declaration rows from initTestCase stay
        // for every test.
        teste::executar(QStringLiteral("DELETE FROM PELK_Itens_Declaracao"));
        msgs().limpar();
    }

    // A stored value prints "Standard" (rounded to cents); a missing one keeps the field blank.
    void valoresDosItens_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("guardado");   // "" not stored
        QTest::addColumn<QString>("impresso");
        // "1234.5" is printed with a thousands dot and two decimals. "7.126" rounds to "7,13". The
        // two rows for missing items differ: a missing assessment item prints a single blank,
        // while a missing payment item prints an empty string.
        QTest::newRow("milhar") << 40 << "1234.5" << "1.234,50";
        QTest::newRow("negativo") << 1 << "-1234.56" << "-1.234,56";
        QTest::newRow("centavos") << 57 << "0.5" << "0,50";
        QTest::newRow("arredondado") << 27 << "7.126" << "7,13";
        QTest::newRow("ausente na apuração") << 13 << "" << " ";
        QTest::newRow("ausente no recolhimento") << 205 << "" << "";
        QTest::newRow("recolhimento") << 254 << "987654.32" << "987.654,32";
    }
    void valoresDosItens()
    {
        QFETCH(int, item);
        QFETCH(QString, guardado);
        QFETCH(QString, impresso);
        // An empty stored value means the row writes no item at all. It does not write a zero.
        if (!guardado.isEmpty())
            resGuardar(item, guardado);
        auto r = novo();
        REL_PAGINAS_PDF(*r, pasta.path(), paginas);
        // The field name pads the item to three digits: 40 becomes "fldItem040" and 1 becomes
        // "fldItem001".
        const QString campo = QStringLiteral("fldItem%1").arg(item, 3, 10, QLatin1Char('0'));
        QCOMPARE(resTexto(*r, campo), impresso);
        // Only a non-blank expected text is searched for in the PDF, because a blank would match
        // anywhere.
        if (!impresso.trimmed().isEmpty())
            QVERIFY2(paginas.join(QString()).contains(impresso), qPrintable(paginas.join(QString())));
        // Nothing prints "0,00" for a missing item.
        QVERIFY(!paginas.join(QString()).contains(QStringLiteral("0,00")));
        // Expects no message for any row, whether the item is stored or missing.
        QCOMPARE(msgs().textos(), QStringList());
    }

    // The other-credit, incentive and presumed-credit values print only when their gate item
    // (23, 11, 24) is stored.
    void blocosComPortao_data()
    {
        QTest::addColumn<QList<int>>("portoes");
        QTest::addColumn<QStringList>("preenchidos");
        QTest::addColumn<QStringList>("vazios");
        const QStringList outros{"fldItem030", "fldItem037"};
        const QStringList incentivo{"fldItem310", "fldItem311", "fldItem350"};
        const QStringList presumido{"fldItem305", "fldItem309", "fldItem310_2", "fldItem371", "fldItem390"};
        QTest::newRow("nenhum") << QList<int>{} << QStringList() << outros + incentivo + presumido;
        QTest::newRow("só 23") << QList<int>{23} << outros << incentivo + presumido;
        QTest::newRow("só 11") << QList<int>{11} << incentivo << outros + presumido;
        QTest::newRow("só 24") << QList<int>{24} << presumido << outros + incentivo;
        QTest::newRow("11 e 24") << QList<int>{11, 24} << incentivo + presumido << outros;
    }
    void blocosComPortao()
    {
        QFETCH(QList<int>, portoes);
        QFETCH(QStringList, preenchidos);
        QFETCH(QStringList, vazios);
        // Each gate item is stored as 1. All nine gated values are stored as 5 in every row, so
        // only the gates decide which fields print "5,00" and which stay empty.
        for (int n : portoes)
            resGuardar(n, QStringLiteral("1"));
        for (int n : {30, 37, 305, 309, 310, 311, 350, 371, 390})
            resGuardar(n, QStringLiteral("5"));
        auto r = novo();
        REL_PAGINAS_PDF(*r, pasta.path(), paginas);
        for (const QString &c : preenchidos)
            QVERIFY2(resTexto(*r, c) == QStringLiteral("5,00"), qPrintable(c + QLatin1Char('=') + resTexto(*r, c)));
        for (const QString &c : vazios)
            QVERIFY2(resTexto(*r, c).isEmpty(), qPrintable(c + QLatin1Char('=') + resTexto(*r, c)));
    }

    // Every caption and every value of every block (the two-line captions among them) stands
    // clear of the rules: none runs under the rule that closes its row or over the one above.
    void legendasLivresDasRegras()
    {
        // Fills items 1–57, 200–254 and 305–390 with a value that has a thousands separator, so
        // every field holds text of real width when it is checked against the rules.
        for (int n = 1; n <= 390; ++n)
            if (n <= 57 || (n >= 200 && n <= 254) || n >= 305)
                resGuardar(n, QStringLiteral("1234.5"));
        auto r = novo();
        const QStringList sobre = apoio_relatorios::textosSobreRegras(r->executar());
        QVERIFY2(sobre.isEmpty(), qPrintable(sobre.join(QLatin1Char('\n'))));
    }

    // The largest amount the program accepts (and its negative) in every item of every block
    // prints whole inside its field, and so do the payment totals that go past it.
    void valoresMaximos()
    {
        for (int n = 1; n <= 390; ++n)
            if (n <= 57 || (n >= 200 && n <= 254) || n >= 305)
                resGuardar(n, n == 5 ? QStringLiteral("-99999999999.99") : QStringLiteral("99999999999.99"));
        auto r = novo();
        const QStringList falhas = apoio_relatorios::valoresForaDasCaixas(
            *r, pasta.path(),
            QStringList{"99.999.999.999,99", "-99.999.999.999,99"} + QStringList(3, QStringLiteral("1.499.999.999.999,85")));
        QVERIFY2(falhas.isEmpty(), qPrintable(falhas.join(QLatin1Char('\n'))));
    }

    // Each payment column sums the items found; a zero sum leaves the total blank.
    void totaisDosRecolhimentos()
    {
        // From the assertions: items 200 and 203 sum into fldTotalApurado, 100 + 50,25 = 150,25.
        // Items 220 and 221 cancel to zero, so fldTotalRecolhido stays blank. Item 254 alone gives
        // fldTotalARecolher 0,01.
        resGuardar(200, QStringLiteral("100"));
        resGuardar(203, QStringLiteral("50.25"));
        resGuardar(220, QStringLiteral("30"));
        resGuardar(221, QStringLiteral("-30"));
        resGuardar(254, QStringLiteral("0.01"));
        auto r = novo();
        REL_PAGINAS_PDF(*r, pasta.path(), paginas);
        QCOMPARE(resTexto(*r, QStringLiteral("fldTotalApurado")), QStringLiteral("150,25"));
        QCOMPARE(resTexto(*r, QStringLiteral("fldItem220")), QStringLiteral("30,00"));
        QCOMPARE(resTexto(*r, QStringLiteral("fldItem221")), QStringLiteral("-30,00"));
        QCOMPARE(resTexto(*r, QStringLiteral("fldTotalRecolhido")), QString());
        QCOMPARE(resTexto(*r, QStringLiteral("fldTotalARecolher")), QStringLiteral("0,01"));
        const QString texto = paginas.join(QString());
        QVERIFY(texto.contains(QStringLiteral("150,25")));
        // The blank total leaves nothing between the two printed totals, so 0,01 follows 150,25
        // directly on the TOTAL line.
        QVERIFY(texto.contains(QRegularExpression(QStringLiteral("TOTAL\\s+150,25\\s+0,01"))));
    }

    // The header and footer on every page, the regime and the captions the menu wrote.
    void cabecalhoERotulosCopiados()
    {
        // Item 23 is stored so the other-credit block prints. The summary then runs to at least
        // two pages, and the header and footer are checked on each of them.
        resGuardar(23, QStringLiteral("1"));
        auto r = novo();
        REL_PAGINAS_PDF(*r, pasta.path(), paginas);
        QVERIFY(paginas.size() >= 2);
        for (int i = 0; i < paginas.size(); ++i) {
            const QStringList linhas = apoio_relatorios::linhasPagina(paginas[i]);
            QCOMPARE(linhas.value(0), QStringLiteral("ESTADO DO ARDENA"));
            QCOMPARE(linhas.value(1), QStringLiteral("MORVANDA"));
            QCOMPARE(linhas.value(2), QStringLiteral("LIVRO RESUMO DA APURAÇÃO DO ICMS"));
            const QString p = paginas[i];
            for (const char *t : {"Inscrição Estadual", "19.000.000-1", "11.222.333/0001-81", "05/2014", "ORIGINAL",
                                  "Razão Social", "EMPRESA RESUMO", "PELK - Declaração de Ulmaranda - MORVI - QX"})
                QVERIFY2(p.contains(QString::fromUtf8(t)), t);
            // The page label pads its number to three digits: page 1 reads "Página Nº 001".
            QVERIFY(linhas.last().contains(QStringLiteral("Página Nº %1").arg(i + 1, 3, 10, QLatin1Char('0'))));
        }
        const QString primeira = paginas[0];
        for (const char *t : {"FATURAMENTO DO MES TESTE", "OUTROS CREDITOS TESTE", "TITULO ATACADO TESTE", "NORMAL",
                              "REGIME APURAÇÃO", "DÉBITO DO IMPOSTO", "CRÉDITO DO IMPOSTO"})
            QVERIFY2(primeira.contains(QString::fromUtf8(t)), t);
        // The replaced captions are gone.
        QVERIFY(!primeira.contains(QStringLiteral("FATURAMENTO/ENTRADAS")));
        // The replaced captions must be gone, which shows that the preparation's captions replaced
        // the report's defaults rather than being added beside them.
        QVERIFY(!primeira.contains(QStringLiteral("ENTRADA REGIME ATACADISTA")));
    }

    // What each preparation prints of the blocks.
    void blocosImpressos_data()
    {
        QTest::addColumn<QString>("regime");
        QTest::addColumn<int>("footer1");
        QTest::addColumn<int>("footer4");
        QTest::addColumn<QStringList>("presentes");
        QTest::addColumn<QStringList>("ausentes");
        const QString apuracao = QStringLiteral("DÉBITO DO IMPOSTO");
        const QString recolhimento = QStringLiteral("RECOLHIMENTO NO PERÍODO");
        const QString outros = QStringLiteral("DETALHAMENTO DE OUTROS CRÉDITOS");
        const QString presumido = QStringLiteral("APURAÇÃO DO CRÉDITO PRESUMIDO");
        const QString incentivo = QStringLiteral("APURAÇÃO DE INCENTIVO FISCAL");
        QTest::newRow("normal, todos") << "1" << 3240 << 3240 << QStringList{apuracao, recolhimento, outros, presumido, incentivo}
                                       << QStringList();
        QTest::newRow("normal, sem incentivo e presumido") << "1" << 0 << 0 << QStringList{apuracao, recolhimento, outros}
                                                           << QStringList{presumido, incentivo};
        QTest::newRow("simples com presumido") << "5" << 3240 << 3240 << QStringList{recolhimento, presumido}
                                               << QStringList{apuracao, outros, incentivo, "SIMPLES NACIONAL"};
        QTest::newRow("simples sem presumido") << "5" << 0 << 0 << QStringList{recolhimento}
                                               << QStringList{apuracao, outros, incentivo, presumido};
    }
    void blocosImpressos()
    {
        QFETCH(QString, regime);
        QFETCH(int, footer1);
        QFETCH(int, footer4);
        QFETCH(QStringList, presentes);
        QFETCH(QStringList, ausentes);
        // Builds the form values the way the print menu would, and lets prepararResumo derive the
        // preparation. Items 11 and 24 are "1,00" when their footer column is nonzero and "0,00"
        // otherwise. Item 23 is always "0,00".
        formulario::FichaParaResumo ficha;
        ficha.regime = regimeDe(regime);
        ficha.item011 = footer1 ? QStringLiteral("1,00") : QStringLiteral("0,00");
        ficha.item023 = QStringLiteral("0,00");
        ficha.item024 = footer4 ? QStringLiteral("1,00") : QStringLiteral("0,00");
        const PreparoResumo p = formulario::prepararResumo(ficha);
        auto r = novo(p);
        REL_PAGINAS_PDF(*r, pasta.path(), paginas);
        const QString texto = paginas.join(QString());
        for (const QString &t : presentes)
            QVERIFY2(texto.contains(t), qPrintable(t));
        for (const QString &t : ausentes)
            QVERIFY2(!texto.contains(t), qPrintable(t));
        // The state header is required in every row, so an absent block cannot be explained by an
        // empty PDF.
        QVERIFY(texto.contains(QStringLiteral("ESTADO DO ARDENA")));
    }

    // A lookup that fails shows the detail step's box in its own wording; the run goes on.
    void falhaNaBuscaDoItem()
    {
        resGuardar(200, QStringLiteral("10"));
        // Renaming the items table makes the report's item lookup fail. The name is restored right
        // after rendering, so init's DELETE and the later tests still find the table.
        teste::executar(QStringLiteral("ALTER TABLE PELK_Itens_Declaracao RENAME TO itens_fora"));
        auto r = novo();
        REL_PAGINAS_PDF(*r, pasta.path(), paginas);
        teste::executar(QStringLiteral("ALTER TABLE itens_fora RENAME TO PELK_Itens_Declaracao"));
        QVERIFY(!msgs().mostradas().isEmpty());
        bool doDetalhe = false;
        for (const QString &t : msgs().textos())
            doDetalhe = doDetalhe || t.contains(QRegularExpression(QStringLiteral("\r\nin PELK\\.RptICMS\\.Detail_Format at line \\d+$")));
        QVERIFY2(doDetalhe, qPrintable(msgs().textos().join(QLatin1Char('|'))));
        // The failed lookup leaves the stored 10 unprinted and the total blank. The block's
        // caption still prints, which shows the run went on.
        QCOMPARE(resTexto(*r, QStringLiteral("fldItem200")), QString());
        QCOMPARE(resTexto(*r, QStringLiteral("fldTotalApurado")), QString());
        QVERIFY(paginas.join(QString()).contains(QStringLiteral("RECOLHIMENTO NO PERÍODO")));
    }

    // Entry 6 of the print menu opens the summary prepared as the menu asked.
    void registroAbreOResumoPreparado()
    {
        // Clears the registry first so the registration below starts from nothing. A second
        // registration must then throw Erro.
        formulario::limparImpressoes();
        registrarImpressoesApuracao();
        QVERIFY(formulario::impressaoRegistrada(formulario::EntradaResumo));
        QVERIFY_THROWS_EXCEPTION(Erro, registrarImpressoesApuracao());
        formulario::PedidoImpressao pedido;
        pedido.entrada = formulario::EntradaResumo;
        pedido.resumo = resPreparoCompleto();
        // The regime is overridden so the check below can tell whether this request's preparation
        // reached the opened report.
        pedido.resumo->regime = QStringLiteral("CONSTRUTORA");
        formulario::aberturaImpressao(formulario::EntradaResumo)(pedido);
        relatorios::VisualizadorRelatorio *v = nullptr;
        // Keeps the last viewer found among the top-level widgets.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *c = qobject_cast<relatorios::VisualizadorRelatorio *>(w))
                v = c;
        QVERIFY(v);
        auto *r = qobject_cast<RptICMS *>(v->relatorio());
        QVERIFY(r);
        QCOMPARE(resTexto(*r, QStringLiteral("fldRegimeApuracao")), QStringLiteral("CONSTRUTORA"));
        // The Detail band height from resPreparoCompleto has to survive the opening unchanged.
        QCOMPARE(r->bloco(QStringLiteral("Detail"))->altura, 12960);
        r->fecharVisualizacao();
        formulario::limparImpressoes();
    }
};

PELK_TESTE(TstResumo)
#include "tst_resumo.moc"
