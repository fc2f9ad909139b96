// The incentive-block print: items 310 to 320 beside their captions (313 and 314 crossed), blank
// when not stored, the identification of the open declaration on the page, the type in this
// print's words, an empty header, and the opener code calls.
#include "ProgramaTestes.h"
#include "../reports/ApoioRelatorios.h"
#include "Contexto.h"
#include "ModPelk.h"
#include "PelkTeste.h"
#include "RptKOMR.h"

#include <QApplication>
#include <QTemporaryDir>

using namespace pelk;
using namespace pelk::livros;

namespace {

const QString KomrIE = QStringLiteral("190000002");
const QString KomrPeriodo = QStringLiteral("201303");

void komrGuardar(int item, double valor)
{
    const auto r = ModPelk::ExecutarComando(
        QStringLiteral("INSERT INTO PELK_Itens_Declaracao (IE, PERIODO, TIPO_DECLARACAO, NUM_ITEM, VAL_ITEM) "
                       "VALUES (?, ?, '1', ?, ?)"),
        {KomrIE.toLongLong(), KomrPeriodo, item, valor});
    QVERIFY2(r.ok, qPrintable(r.erro));
}

QString komrTexto(RptKOMR &r, const QString &campo)
{
    auto *c = r.controleTexto(campo);
    return c ? c->texto : QStringLiteral("<sem controle>");
}

// The page's line that holds `legenda`.
QString komrLinha(const QString &pagina, const QString &legenda)
{
    for (const QString &l : apoio_relatorios::linhasPagina(pagina))
        if (l.contains(legenda))
            return l;
    return QString();
}

}  // namespace

class TstRptKomr : public QObject, private apoio_relatorios::ApoioImpressao<RptKOMR> {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(abrirBanco());
        teste::executar(QStringLiteral("DELETE FROM PELK_CONTRIBUINTE"));
        apoio_relatorios::guardarContribuinte(KomrIE, QStringLiteral("11222333000181"),
                                              QStringLiteral("INCENTIVADA LTDA"));
        apoio_relatorios::guardarDeclaracao(KomrIE, KomrPeriodo, QStringLiteral("1"));
    }
    void cleanupTestCase() { amb.reset(); }
    void init()
    {
        teste::executar(QStringLiteral("DELETE FROM PELK_Itens_Declaracao"));
        teste::executar(QStringLiteral("UPDATE PELK_CONTRIBUINTE SET [CNPJ/CPF] = '11222333000181'"));
        teste::definirContribuinte(KomrIE, QStringLiteral("INCENTIVADA LTDA"));
        teste::definirDeclaracao(QStringLiteral("03/2013"), QStringLiteral("1 - ORIGINAL"));
        msgs().limpar();
    }

    // The largest amount the program accepts (and its negative) in every field prints whole
    // inside it.
    void valoresMaximos()
    {
        for (int n = 310; n <= 320; ++n)
            komrGuardar(n, n == 320 ? -99999999999.99 : 99999999999.99);
        auto r = novo();
        const QStringList falhas = apoio_relatorios::valoresForaDasCaixas(
            *r, pasta.path(), QStringList(10, QStringLiteral("99.999.999.999,99")) + QStringList{"-99.999.999.999,99"});
        QVERIFY2(falhas.isEmpty(), qPrintable(falhas.join(QLatin1Char('\n'))));
    }

    // Each stored item prints "Standard" in the row of its caption; 314 in row 1, 313 in row 2.
    void itensNasSuasLegendas_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("legenda");   // caption on the same printed line
        QTest::newRow("314 na linha 1") << 314 << "Txt313" << "ICMS Saídas não Incetivadas";
        QTest::newRow("313 na linha 2") << 313 << "Txt314" << "ICMS Saídas Incentivadas";
        QTest::newRow("total apurado") << 315 << "Txt315" << "Total ICMS Apurado";
        QTest::newRow("saída não incentivada") << 316 << "Txt316" << "ICMS Saida não Incetivada";
        QTest::newRow("não financiado") << 317 << "Txt317" << "ICMS VORQUEL não Financiado";
        QTest::newRow("financiamento") << 318 << "Txt318" << "ICMS Vorquel Financiamento";
        QTest::newRow("a recolher") << 319 << "Txt319" << "ICMS Apurado a Recolher";
    }
    void itensNasSuasLegendas()
    {
        QFETCH(int, item);
        QFETCH(QString, campo);
        QFETCH(QString, legenda);
        komrGuardar(item, 1234567.5);
        auto r = novo();
        REL_PAGINAS_PDF(*r, pasta.path(), paginas);
        QCOMPARE(paginas.size(), 1);
        QCOMPARE(komrTexto(*r, campo), QStringLiteral("1.234.567,50"));
        const QString linha = komrLinha(paginas[0], legenda);
        QVERIFY2(linha.contains(QStringLiteral("1.234.567,50")), qPrintable(linha));
        // Only that field is filled: missing items print nothing, not 0,00.
        QCOMPARE(paginas[0].count(QStringLiteral("1.234.567,50")), 1);
        QVERIFY(!paginas[0].contains(QStringLiteral("0,00")));
        QCOMPARE(msgs().textos(), QStringList());
    }

    // The upper table and the benefit's total: every item of the print at once.
    void tabelaDeFinanciamento()
    {
        komrGuardar(310, 10);
        komrGuardar(311, 20.5);
        komrGuardar(312, -30);
        komrGuardar(320, 4321.006);
        auto r = novo();
        REL_PAGINAS_PDF(*r, pasta.path(), paginas);
        QCOMPARE(komrTexto(*r, QStringLiteral("Txt310")), QStringLiteral("10,00"));
        QCOMPARE(komrTexto(*r, QStringLiteral("Txt311")), QStringLiteral("20,50"));
        QCOMPARE(komrTexto(*r, QStringLiteral("Txt312")), QStringLiteral("-30,00"));
        QCOMPARE(komrTexto(*r, QStringLiteral("Txt320")), QStringLiteral("4.321,01"));
        const QString p = paginas[0];
        QVERIFY2(p.contains(QRegularExpression(QStringLiteral("10,00\\s+20,50\\s+-30,00"))), qPrintable(p));
        QVERIFY(p.contains(QStringLiteral("FINANCIAMENTO VORQUEL")));
        QVERIFY(p.contains(QStringLiteral("APURAÇÃO DO BENEFÍCIO")));
        // The benefit's amount stands just under its tall caption's first line.
        const QStringList linhas = apoio_relatorios::linhasPagina(p);
        const int beneficio = linhas.indexOf(QStringLiteral("ICMS - BENEFÍCIO FISCAL - FINANCIAMENTO VORQUEL"));
        QVERIFY(beneficio > 0);
        QCOMPARE(linhas.value(beneficio + 1), QStringLiteral("4.321,01"));
    }

    // The identification on the printed page: masks by length, the type in this print's words
    // (type 3 writes nothing), the period, the name.
    void identificacao_data()
    {
        QTest::addColumn<QString>("documento");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("documentoImpresso");
        QTest::addColumn<QString>("tipoImpresso");
        QTest::newRow("cnpj original") << "11222333000181" << "1 - ORIGINAL" << "11.222.333/0001-81" << "ORIGINAL";
        QTest::newRow("cpf retificadora") << "12345678909" << "2 - RETIFICADORA" << "123.456.789-09" << "Retificadora";
        QTest::newRow("sem movimentos") << "11222333000181" << "3 - SEM MOVIMENTOS" << "11.222.333/0001-81" << "";
    }
    void identificacao()
    {
        QFETCH(QString, documento);
        QFETCH(QString, tipo);
        QFETCH(QString, documentoImpresso);
        QFETCH(QString, tipoImpresso);
        const auto u = ModPelk::ExecutarComando(QStringLiteral("UPDATE PELK_CONTRIBUINTE SET [CNPJ/CPF] = ?"), {documento});
        QVERIFY2(u.ok, qPrintable(u.erro));
        teste::definirDeclaracao(QStringLiteral("03/2013"), tipo);
        auto r = novo();
        REL_PAGINAS_PDF(*r, pasta.path(), paginas);
        QCOMPARE(komrTexto(*r, QStringLiteral("Tipo_Declaracao")), tipoImpresso);
        const QStringList linhas = apoio_relatorios::linhasPagina(paginas[0]);
        QCOMPARE(linhas.value(0), QStringLiteral("ESTADO DO ARDENA"));
        QCOMPARE(linhas.value(1), QStringLiteral("MORVANDA"));
        // pdftotext reads the title's two blanks as one.
        QVERIFY(linhas.value(2).contains(QRegularExpression(QStringLiteral("^DECLARAÇÃO DE INFORMAÇÕES\\s+DE KOMRENDA - KOMR$"))));
        QVERIFY(linhas.last().contains(QStringLiteral("PELK - Declaração de Ulmaranda - MORVI - QX")));
        QVERIFY(linhas.last().endsWith(QStringLiteral("Página Nº 001")));
        // The PDF may draw "fi" as one ligature glyph.
        const QString valores =
            komrLinha(paginas[0], QStringLiteral("19.000.000-2")).normalized(QString::NormalizationForm_KC);
        QVERIFY2(valores.contains(QRegularExpression(QStringLiteral("19\\.000\\.000-2\\s+03/2013\\s+") + tipoImpresso
                                                     + QStringLiteral("\\s*") + QRegularExpression::escape(documentoImpresso))),
                 qPrintable(valores));
        QVERIFY(paginas[0].contains(QStringLiteral("INCENTIVADA LTDA")));
        QVERIFY(!paginas[0].contains(QStringLiteral("RETIFICADORA")));
        QCOMPARE(msgs().textos(), QStringList());
    }

    // No declaration open: each key conversion fails with its box and every amount stays empty.
    void cabecalhoVazio()
    {
        komrGuardar(310, 10);
        Contexto::atual().limpar();
        auto r = novo();
        REL_PAGINAS_PDF(*r, pasta.path(), paginas);
        const QStringList textos = msgs().textos();
        for (int linha : {102, 104, 106})
            QVERIFY2(textos.contains(QStringLiteral("Informe ao Suporte:Tipos incompatíveis\r\nno Projeto "
                                                    "PELK.RptKOMR.Detail_BeforePrint na linha %1").arg(linha)),
                     qPrintable(textos.join(QLatin1Char('|'))));
        for (const auto &[item, campo] : RptKOMR::itensEFields())
            QCOMPARE(komrTexto(*r, campo), QString());
        QCOMPARE(komrTexto(*r, QStringLiteral("Codigo")), QString());
        QCOMPARE(komrTexto(*r, QStringLiteral("Field29")), QString());
        QVERIFY(paginas[0].contains(QStringLiteral("FINANCIAMENTO VORQUEL")));
    }

    // Code opens it through abrirRptKOMR: a new preview titled "KOMR" each time.
    void abertura()
    {
        abrirRptKOMR(nullptr);
        abrirRptKOMR(nullptr);
        QList<relatorios::VisualizadorRelatorio *> abertos;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *v = qobject_cast<relatorios::VisualizadorRelatorio *>(w))
                if (qobject_cast<RptKOMR *>(v->relatorio()))
                    abertos << v;
        QCOMPARE(abertos.size(), 2);
        QVERIFY(abertos[0]->relatorio() != abertos[1]->relatorio());
        QCOMPARE(abertos[0]->windowTitle(), QStringLiteral("KOMR"));
        for (auto *v : abertos)
            v->relatorio()->fecharVisualizacao();
    }
};

PELK_TESTE(TstRptKomr)
#include "tst_rpt_komr.moc"
