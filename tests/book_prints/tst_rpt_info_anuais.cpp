// The annual information: the stored items in their boxes ("Standard", blank when not stored),
// the TOTAL rows as stored, the start and end columns, the header of the open declaration on its
// one page, a failing lookup in this report's wording, and print-menu entry 8.
#include "ProgramaTestes.h"
#include "../reports/ApoioRelatorios.h"
#include "Contexto.h"
#include "Erro.h"
#include "ImpressoesDec0003.h"
#include "ModPelk.h"
#include "NomesServicos.h"
#include "PelkTeste.h"
#include "RegistroListagens.h"
#include "RptInfoAnuais.h"
#include "Servicos.h"

#include <QApplication>
#include <QTemporaryDir>

using namespace pelk;
using namespace pelk::livros;

namespace {

const QString InfoIE = QStringLiteral("190000001");
const QString InfoPeriodo = QStringLiteral("201106");

void infoGuardar(int item, double valor, const QString &tipo = QStringLiteral("1"))
{
    const auto r = ModPelk::ExecutarComando(
        QStringLiteral("INSERT INTO PELK_Itens_Declaracao (IE, PERIODO, TIPO_DECLARACAO, NUM_ITEM, VAL_ITEM) "
                       "VALUES (?, ?, ?, ?, ?)"),
        {InfoIE.toLongLong(), InfoPeriodo, tipo, item, valor});
    QVERIFY2(r.ok, qPrintable(r.erro));
}

QString infoTexto(RptInfoAnuais &r, int item)
{
    auto *c = r.controleTexto(QStringLiteral("fldItem%1").arg(item));
    return c ? c->texto : QStringLiteral("<sem controle>");
}

}  // namespace

class TstRptInfoAnuais : public QObject, private apoio_relatorios::ApoioImpressao<RptInfoAnuais> {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(abrirBanco());
        teste::executar(QStringLiteral("DELETE FROM PELK_CONTRIBUINTE"));
        apoio_relatorios::guardarContribuinte(InfoIE, QStringLiteral("11222333000181"), QStringLiteral(" EMPRESA ANUAL "));
        for (const char *tipo : {"1", "2"})
            apoio_relatorios::guardarDeclaracao(InfoIE, InfoPeriodo, QLatin1String(tipo));
    }
    void cleanupTestCase()
    {
        servicos::limpar();
        formulario::limparImpressoes();
        amb.reset();
    }
    void init()
    {
        teste::executar(QStringLiteral("DELETE FROM PELK_Itens_Declaracao"));
        teste::definirContribuinte(InfoIE, QStringLiteral("EMPRESA ANUAL"));
        teste::definirDeclaracao(QStringLiteral("06/2011"), QStringLiteral("1 - ORIGINAL"));
        msgs().limpar();
    }

    // The largest amount the program accepts (and its negative) in every box prints whole inside
    // it.
    void valoresMaximos()
    {
        for (int n = 100; n <= 132; ++n)
            infoGuardar(n, n == 132 ? -99999999999.99 : 99999999999.99);
        auto r = novo();
        const QStringList falhas = apoio_relatorios::valoresForaDasCaixas(
            *r, pasta.path(), QStringList(32, QStringLiteral("99.999.999.999,99")) + QStringList{"-99.999.999.999,99"});
        QVERIFY2(falhas.isEmpty(), qPrintable(falhas.join(QLatin1Char('\n'))));
    }

    // A stored value prints "Standard"; an item without a row keeps its single blank and
    // prints nothing (never 0,00).
    void valoresDosItens_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<double>("guardado");   // 0: not stored
        QTest::addColumn<QString>("impresso");
        QTest::newRow("empregados") << 100 << 7.5 << "7,50";
        QTest::newRow("milhares") << 103 << 1234567.5 << "1.234.567,50";
        QTest::newRow("arredondado") << 118 << 10.126 << "10,13";
        QTest::newRow("negativo") << 125 << -45.1 << "-45,10";
        QTest::newRow("receita") << 132 << 0.01 << "0,01";
        QTest::newRow("ausente") << 110 << 0.0 << " ";
    }
    void valoresDosItens()
    {
        QFETCH(int, item);
        QFETCH(double, guardado);
        QFETCH(QString, impresso);
        if (guardado != 0)
            infoGuardar(item, guardado);
        // A row of the same number under another type is not this declaration's.
        infoGuardar(item, 999, QStringLiteral("2"));
        auto r = novo();
        REL_PAGINAS_PDF(*r, pasta.path(), paginas);
        QCOMPARE(paginas.size(), 1);
        QCOMPARE(infoTexto(*r, item), impresso);
        const QString texto = paginas[0];
        if (!impresso.trimmed().isEmpty())
            QVERIFY2(texto.contains(impresso), qPrintable(texto));
        QVERIFY(!texto.contains(QStringLiteral("0,00")));
        QVERIFY(!texto.contains(QStringLiteral("999,00")));
        QCOMPARE(msgs().textos(), QStringList());
    }

    // The TOTAL rows print what is stored, not sums; the balance tables put the start of the
    // year in the middle column and its end in the right one, on the row of their caption.
    void totaisEColunas()
    {
        infoGuardar(101, 100);
        infoGuardar(102, 200);
        infoGuardar(116, 11);
        infoGuardar(120, 22);
        infoGuardar(119, 33);
        infoGuardar(123, 44);
        infoGuardar(125, 55);
        infoGuardar(129, 66);
        auto r = novo();
        REL_PAGINAS_PDF(*r, pasta.path(), paginas);
        QCOMPARE(infoTexto(*r, 115), QStringLiteral(" "));
        const QStringList linhas = apoio_relatorios::linhasPagina(paginas[0]);
        auto linhaCom = [&](const QString &t) {
            for (const QString &l : linhas)
                if (l.contains(t))
                    return l;
            return QString();
        };
        QVERIFY(linhaCom(QStringLiteral("01 - Pró-Labore")).contains(QRegularExpression(QStringLiteral("Pró-Labore\\s+100,00"))));
        QVERIFY(!paginas[0].contains(QStringLiteral("300,00")));
        QVERIFY2(linhaCom(QStringLiteral("Caixa")).contains(QRegularExpression(QStringLiteral("Caixa\\s+11,00\\s+22,00$"))),
                 qPrintable(linhaCom(QStringLiteral("Caixa"))));
        QVERIFY2(linhaCom(QStringLiteral("33,00")).contains(QRegularExpression(QStringLiteral("TOTAL\\s+33,00\\s+44,00$"))),
                 qPrintable(linhaCom(QStringLiteral("33,00"))));
        QVERIFY2(linhaCom(QStringLiteral("Não Tributadas")).contains(QRegularExpression(QStringLiteral("Não Tributadas\\s+55,00\\s+66,00$"))),
                 qPrintable(linhaCom(QStringLiteral("Não Tributadas"))));
    }

    // The page header of the open declaration, on the one page the form takes; a declaration
    // without annual rows still prints the whole form.
    void cabecalhoDaDeclaracao_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("palavra");
        QTest::newRow("original") << "1 - ORIGINAL" << "ORIGINAL";
        QTest::newRow("retificadora") << "2 - RETIFICADORA" << "RETIFICADORA";
    }
    void cabecalhoDaDeclaracao()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, palavra);
        teste::definirDeclaracao(QStringLiteral("06/2011"), tipo);
        auto r = novo();
        REL_PAGINAS_PDF(*r, pasta.path(), paginas);
        QCOMPARE(paginas.size(), 1);
        const QStringList linhas = apoio_relatorios::linhasPagina(paginas[0]);
        QCOMPARE(linhas.value(0), QStringLiteral("ESTADO DO ARDENA"));
        QCOMPARE(linhas.value(1), QStringLiteral("MORVANDA"));
        QCOMPARE(linhas.value(2), QStringLiteral("INFORMAÇÕES ANUAIS"));
        QVERIFY(linhas.last().contains(QStringLiteral("PELK - Declaração de Ulmaranda - MORVI - QX")));
        QVERIFY(linhas.last().endsWith(QStringLiteral("Página Nº 001")));
        const QString p = paginas[0];
        for (const QString &t : {QStringLiteral("19.000.000-1"), QStringLiteral("06/2011"), palavra,
                                 QStringLiteral("11.222.333/0001-81"), QStringLiteral("EMPRESA ANUAL"),
                                 QStringLiteral("DESPESAS OPERACIONAIS - apurado em 31/12"),
                                 QStringLiteral("DISPONIBILIDADE FINANCEIRA"), QStringLiteral("ESTOQUE DE MERCADORIAS"),
                                 QStringLiteral("14 - Outras Despesas"), QStringLiteral("Num. Empregados (média anual) :"),
                                 QStringLiteral("Total de Receita não Sujeita ao ICMS :")})
            QVERIFY2(p.contains(t), qPrintable(t));
        for (int n = RptInfoAnuais::PrimeiroItem; n <= RptInfoAnuais::UltimoItem; ++n)
            QCOMPARE(infoTexto(*r, n), QStringLiteral(" "));
        QCOMPARE(msgs().textos(), QStringList());
    }

    // A lookup that fails is reported with its item's statement in this report's wording; the
    // box stays blank and the next items are looked up.
    void falhaNaBusca()
    {
        infoGuardar(132, 5);
        teste::executar(QStringLiteral("ALTER TABLE PELK_Itens_Declaracao RENAME TO itens_anuais_fora"));
        auto r = novo();
        REL_PAGINAS_PDF(*r, pasta.path(), paginas);
        teste::executar(QStringLiteral("ALTER TABLE itens_anuais_fora RENAME TO PELK_Itens_Declaracao"));
        // Each item's failure is reported under its own statement (the query's own box aside).
        QStringList doRelatorio, esperados;
        for (const QString &t : msgs().textos())
            if (t.contains(QStringLiteral("RptInfoAnuais")))
                doRelatorio << t;
        for (int n = 100; n <= 132; ++n)
            esperados << QStringLiteral("PELK_Item component failure\r\nin PELK.RptInfoAnuais.Detail_Format at line %1")
                             .arg(108 + 2 * (n - 100));
        QCOMPARE(doRelatorio, esperados);
        QCOMPARE(infoTexto(*r, 132), QStringLiteral(" "));
        QVERIFY(paginas[0].contains(QStringLiteral("INFORMAÇÕES ANUAIS")));
    }

    // Entry 8 of the print menu opens a new report each time, with the declaration open then.
    void entradaDoMenu()
    {
        servicos::limpar();
        formulario::limparImpressoes();
        QVERIFY(!formulario::impressaoRegistrada(formulario::EntradaInfoAnuais));
        registrarListagens();
        QVERIFY(formulario::impressaoRegistrada(formulario::EntradaInfoAnuais));
        formulario::PedidoImpressao pedido;
        pedido.entrada = formulario::EntradaInfoAnuais;
        formulario::aberturaImpressao(formulario::EntradaInfoAnuais)(pedido);
        teste::definirDeclaracao(QStringLiteral("06/2012"), QStringLiteral("2 - RETIFICADORA"));
        formulario::aberturaImpressao(formulario::EntradaInfoAnuais)(pedido);
        QList<RptInfoAnuais *> abertos;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *v = qobject_cast<relatorios::VisualizadorRelatorio *>(w))
                if (auto *r = qobject_cast<RptInfoAnuais *>(v->relatorio())) {
                    abertos << r;
                    QCOMPARE(v->windowTitle(), QStringLiteral("INFORMAÇÕES ANUAIS"));
                }
        QCOMPARE(abertos.size(), 2);
        QSet<QString> periodos;
        for (RptInfoAnuais *r : abertos)
            periodos << r->chave().periodoChave();
        QCOMPARE(periodos, (QSet<QString>{QStringLiteral("201106"), QStringLiteral("201206")}));
        for (RptInfoAnuais *r : abertos)
            r->fecharVisualizacao();
        servicos::limpar();
        formulario::limparImpressoes();
    }
};

PELK_TESTE(TstRptInfoAnuais)
#include "tst_rpt_info_anuais.moc"
