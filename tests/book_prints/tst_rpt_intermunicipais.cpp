// The intermunicipal listing: rows of the open declaration only, by municipality name, a line
// whose municipality is not in the table still listed and counted, empty amounts as zero, the
// service-type texts, the count and totals at the end, page labels over two pages, and the
// second error wording for a service code that is no number.
#include "ProgramaTestes.h"
#include "ApoioRelatorios.h"
#include "ImpressoesDec0003.h"
#include "PelkTeste.h"
#include "RegistroEcfIntermunicipais.h"
#include "RptIntermunicipais.h"

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QtTest>

using namespace pelk;
using namespace pelk::livros;
using namespace pelk::relatorios;

namespace {

const QString InterIe = QStringLiteral("191234567");
const QString InterPeriodo = QStringLiteral("201512");

// Amount literals are SQL ("NULL" for an empty column).
void interLinha(const QString &tipo, const QString &codServ, const QString &codMunic, const QString &entrada,
                const QString &saida)
{
    teste::executar(QStringLiteral("INSERT INTO PELK_SERVICOS (IE, PERIODO, TIPO_DECLARA, COD_SERV, COD_MUNIC, CPFCNPJ,"
                                   " VAL_ENTRADA, VAL_SAIDA) VALUES (%1, '%2', '%3', '%4', '%5', '', %6, %7)")
                        .arg(InterIe, InterPeriodo, tipo, codServ, codMunic, entrada, saida));
}

void interMunicipio(int codigo, const QString &nome)
{
    teste::executar(QStringLiteral("INSERT OR REPLACE INTO PELK_MUNICIPIO (COD_MUNIC, NOME_MUNIC) VALUES (%1, '%2')")
                        .arg(codigo)
                        .arg(nome));
}

// The listing's rows: the lines of every page that begin with a five-digit municipality code.
QStringList interLinhas(const QStringList &paginas)
{
    static const QRegularExpression codigo(QStringLiteral("^\\d{5}\\b"));
    QStringList r;
    for (const QString &p : paginas)
        for (const QString &l : apoio_relatorios::linhasPagina(p))
            if (codigo.match(l).hasMatch())
                r << l.simplified();
    return r;
}

QString interRodape(const QStringList &paginas)
{
    for (const QString &l : apoio_relatorios::linhasPagina(paginas.last()))
        if (l.contains(QStringLiteral("TOTAL DE REGISTRO(S)")))
            return l.simplified();
    return QString();
}

}  // namespace

class TstRptIntermunicipais : public QObject {
    Q_OBJECT
    std::unique_ptr<teste::Ambiente> amb;

private slots:
    void init()
    {
        amb = std::make_unique<teste::Ambiente>();
        QVERIFY(amb->abrirBancoNovo());
        for (const char *tipo : {"1", "2"})
            teste::executar(QStringLiteral("INSERT INTO PELK_DECLARACAO (IE, PERIODO, TIPO_DECLARACAO, ESTADO, REGIME)"
                                           " VALUES (%1, '%2', '%3', '1', '1')")
                                .arg(InterIe, InterPeriodo, QLatin1String(tipo)));
        teste::executar(QStringLiteral("INSERT INTO PELK_CONTRIBUINTE (IE, [CNPJ/CPF], NOME) VALUES (%1,"
                                       " '11222333000181', 'TRANSPORTES INTER LTDA')")
                            .arg(InterIe));
        teste::definirContribuinte(InterIe, QStringLiteral("TRANSPORTES INTER LTDA"));
        interMunicipio(123, QStringLiteral("BRAVA"));
        interMunicipio(7, QStringLiteral("ALTO"));
        interMunicipio(2, QStringLiteral("CORREDOR"));
        // Declared for both types of the month; each listing shows its own.
        interLinha(QStringLiteral("1"), QStringLiteral("4"), QStringLiteral("00123"), QStringLiteral("1234.5"),
                   QStringLiteral("0"));
        interLinha(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("00123"), QStringLiteral("10"),
                   QStringLiteral("20"));
        interLinha(QStringLiteral("1"), QStringLiteral("7"), QStringLiteral("00002"), QStringLiteral("NULL"),
                   QStringLiteral("5.25"));
        interLinha(QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("00007"), QStringLiteral("1"),
                   QStringLiteral("NULL"));
        interLinha(QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("99999"), QStringLiteral("100"),
                   QStringLiteral("200"));
        interLinha(QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("00002"), QStringLiteral("40"),
                   QStringLiteral("60"));
    }
    void cleanup()
    {
        formulario::limparImpressoes();
        amb.reset();
    }

    // Each type's listing: its own rows by municipality name (the one not in the table first, with
    // no name), amounts in Brazilian style with empty ones as 0,00, the count and totals of every
    // row listed, and the header naming the type.
    void listagem_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("tipoImpresso");
        QTest::addColumn<QStringList>("linhas");
        QTest::addColumn<QString>("rodape");
        QTest::newRow("original")
            << QStringLiteral("1") << QStringLiteral("ORIGINAL")
            << QStringList{"99999 3 - ENERGIA ELÉTRICA/ÁGUA 100,00 200,00", "00007 ALTO 2 - TELECOMUNICAÇÃO 1,00 0,00",
                           "00123 BRAVA 1 - TRANSPORTE 10,00 20,00", "00123 BRAVA 4 - PRODUTO/INSUMO 1.234,50 0,00",
                           "00002 CORREDOR 0000007 0,00 5,25"}
            << QStringLiteral("5 TOTAL DE REGISTRO(S) TOTAIS: 1.345,50 225,25");
        QTest::newRow("retificadora") << QStringLiteral("2") << QStringLiteral("RETIFICADORA")
                                      << QStringList{"00002 CORREDOR 1 - TRANSPORTE 40,00 60,00"}
                                      << QStringLiteral("1 TOTAL DE REGISTRO(S) TOTAIS: 40,00 60,00");
    }
    void listagem()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, tipoImpresso);
        QFETCH(QStringList, linhas);
        QFETCH(QString, rodape);
        teste::definirDeclaracao(QStringLiteral("12/2015"), tipo);
        RptIntermunicipais r;
        r.inicializar();
        REL_PAGINAS_PDF(r, amb->pasta(), paginas);
        QCOMPARE(paginas.size(), 1);
        QCOMPARE(interLinhas(paginas), linhas);
        QCOMPARE(interRodape(paginas), rodape);
        const QString &p = paginas[0];
        for (const QString &t :
             {QStringLiteral("ESTADO DO ARDENA"), QStringLiteral("MORVANDA"), QStringLiteral("OPERAÇÃO INTERMUNICIPAL"),
              QStringLiteral("Inscrição Estadual"), QStringLiteral("Razão Social"), QStringLiteral("Tipo Operação"),
              QStringLiteral("Entradas"), QStringLiteral("Saídas"), QStringLiteral("TRANSPORTES INTER LTDA"),
              QStringLiteral("12/2015"), QStringLiteral("19.123.456-7"), QStringLiteral("11.222.333/0001-81"),
              tipoImpresso, QStringLiteral("Página Nº 001"), QStringLiteral("PELK - Declaração de Ulmaranda - MORVI - QX")})
            QVERIFY2(p.contains(t), qPrintable(t));
        QVERIFY(amb->mensagens().mostradas().isEmpty());
    }

    // The rows' texts stand clear of the rules: the last row's never runs into the totals' rule.
    void linhasLivresDasRegras()
    {
        teste::definirDeclaracao(QStringLiteral("12/2015"), QStringLiteral("1"));
        RptIntermunicipais r;
        r.inicializar();
        const QStringList sobre = apoio_relatorios::textosSobreRegras(r.executar());
        QVERIFY2(sobre.isEmpty(), qPrintable(sobre.join(QLatin1Char('\n'))));
    }

    // The largest amount the program accepts as entries and exits prints whole inside its column,
    // and so do the totals of two such lines, which go past it.
    void valoresMaximos()
    {
        teste::executar(QStringLiteral("DELETE FROM PELK_SERVICOS"));
        teste::definirDeclaracao(QStringLiteral("12/2015"), QStringLiteral("1"));
        interMunicipio(1, QStringLiteral("MUNICIPIO DE NOME MUITO LONGO PARA A COLUNA DA LISTAGEM"));
        interLinha(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("99999999999.99"),
                   QStringLiteral("99999999999.99"));
        interLinha(QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("99999999999.99"),
                   QStringLiteral("-99999999999.99"));
        RptIntermunicipais r;
        r.inicializar();
        const QStringList falhas = apoio_relatorios::valoresForaDasCaixas(
            r, amb->pasta(),
            QStringList(3, QStringLiteral("99.999.999.999,99")) + QStringList{"-99.999.999.999,99", "199.999.999.999,98"});
        QVERIFY2(falhas.isEmpty(), qPrintable(falhas.join(QLatin1Char('\n'))));
    }

    // More rows than a page holds: header and page label on every page, the count and totals
    // over all rows at the end.
    void duasPaginas()
    {
        teste::executar(QStringLiteral("DELETE FROM PELK_SERVICOS"));
        for (int i = 0; i < 70; ++i) {
            interMunicipio(1000 + i, QStringLiteral("MUNICIPIO %1").arg(i, 2, 10, QLatin1Char('0')));
            interLinha(QStringLiteral("1"), QStringLiteral("1"), QString::number(1000 + i).rightJustified(5, QLatin1Char('0')),
                       QStringLiteral("1.5"), QStringLiteral("2"));
        }
        teste::definirDeclaracao(QStringLiteral("12/2015"), QStringLiteral("1"));
        RptIntermunicipais r;
        r.inicializar();
        REL_PAGINAS_PDF(r, amb->pasta(), paginas);
        QCOMPARE(paginas.size(), 2);
        for (int i = 0; i < 2; ++i) {
            QVERIFY(paginas[i].contains(QStringLiteral("OPERAÇÃO INTERMUNICIPAL")));
            QVERIFY(paginas[i].contains(impressoes::rotuloPagina(i + 1)));
        }
        QCOMPARE(interLinhas(paginas).size(), 70);
        QVERIFY(interLinhas(paginas).last().startsWith(QStringLiteral("01069 MUNICIPIO 69 ")));
        QCOMPARE(interRodape(paginas), QStringLiteral("70 TOTAL DE REGISTRO(S) TOTAIS: 105,00 140,00"));
    }

    // The service code compared as a number: 1 to 4 give their texts, anything else none.
    void tipoServico_data()
    {
        QTest::addColumn<QVariant>("codigo");
        QTest::addColumn<QString>("texto");
        QTest::newRow("1") << QVariant(QStringLiteral("1")) << QStringLiteral("1 - TRANSPORTE");
        QTest::newRow("01") << QVariant(QStringLiteral("01")) << QStringLiteral("1 - TRANSPORTE");
        QTest::newRow("3") << QVariant(3) << QStringLiteral("3 - ENERGIA ELÉTRICA/ÁGUA");
        QTest::newRow("5") << QVariant(QStringLiteral("5")) << QString();
        QTest::newRow("nulo") << QVariant() << QString();
    }
    void tipoServico()
    {
        QFETCH(QVariant, codigo);
        QFETCH(QString, texto);
        QCOMPARE(textoTipoServico(codigo), texto);
    }

    // A code that is no number: the second wording's box for that row, which still prints its
    // stored code; the other rows print on.
    void codigoNaoNumerico()
    {
        teste::executar(QStringLiteral("DELETE FROM PELK_SERVICOS"));
        interLinha(QStringLiteral("1"), QStringLiteral("X"), QStringLiteral("00007"), QStringLiteral("1"),
                   QStringLiteral("2"));
        interLinha(QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("00002"), QStringLiteral("3"),
                   QStringLiteral("4"));
        teste::definirDeclaracao(QStringLiteral("12/2015"), QStringLiteral("1"));
        RptIntermunicipais r;
        r.inicializar();
        REL_PAGINAS_PDF(r, amb->pasta(), paginas);
        QCOMPARE(interLinhas(paginas),
                 (QStringList{"00007 ALTO X 1,00 2,00", "00002 CORREDOR 2 - TELECOMUNICAÇÃO 3,00 4,00"}));
        QCOMPARE(amb->mensagens().textos(),
                 QStringList{QStringLiteral("Tipo incompatível\r\nin PELK.RptIntermunicipais.Detail_Format at line 102")});
    }

    // Entry 7 opens the listing's preview; no printer shows the box; "Fechar" closes it.
    void menu()
    {
        teste::definirDeclaracao(QStringLiteral("12/2015"), QStringLiteral("1"));
        registrarEcfIntermunicipais();
        formulario::PedidoImpressao pedido;
        pedido.entrada = formulario::EntradaIntermunicipal;
        formulario::aberturaImpressao(formulario::EntradaIntermunicipal)(pedido);
        VisualizadorRelatorio *v = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *c = qobject_cast<VisualizadorRelatorio *>(w); c && c->isVisible())
                v = c;
        QVERIFY(v);
        QCOMPARE(v->windowTitle(), QStringLiteral("OPERAÇÃO INTERMUNICIPAL"));
        QVERIFY(qobject_cast<RptIntermunicipais *>(v->relatorio()));
        v->relatorio()->dispararErro(ErroSemImpressora, QStringLiteral("x"));
        QCOMPARE(amb->mensagens().textos(), QStringList{impressoes::SemImpressora});
        QPointer<VisualizadorRelatorio> aberto(v);
        for (QAction *a : v->findChildren<QAction *>())
            if (a->text() == QStringLiteral("Fechar"))
                a->trigger();
        QTRY_VERIFY(aberto.isNull() || !aberto->isVisible());
    }
};

PELK_TESTE(TstRptIntermunicipais)
#include "tst_rpt_intermunicipais.moc"
