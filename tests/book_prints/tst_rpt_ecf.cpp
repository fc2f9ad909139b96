// The ECF summary map: a day's amounts by tax situation (slots, Tn1/Tn2, OUTRAS off the
// accounting value, empty amounts), the register totals against the stored readings, one page per
// register, totals that run across pages, and the print menu's entries opening new previews.
#include "ProgramaTestes.h"
#include "ApoioRelatorios.h"
#include "Erro.h"
#include "ImpressoesDec0003.h"
#include "PelkTeste.h"
#include "RegistroEcfIntermunicipais.h"
#include "RptECF.h"

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QRegularExpression>
#include <QtTest>

using namespace pelk;
using namespace pelk::livros;
using namespace pelk::relatorios;

namespace {

const QString EcfIe = QStringLiteral("191234567");
const QString EcfPeriodo = QStringLiteral("201507");

void ecfLeitura(int numEcf, const QString &data, const QString &gt, const QString &tipo = QStringLiteral("1"))
{
    teste::executar(QStringLiteral("INSERT INTO PELK_ECF (IE, PERIODO, TIPO, NUMECF, SERIEECF, DATAEMISSAO, MODELODOC,"
                                   " COOINICIAL, COOFINAL, NUMCRZ, GTINICIODIA, GTFIMDIA, VENDABRUTA, ICMSACUM) VALUES"
                                   " (%1, '%2', '%3', %4, 'SER%4X', '%5', '2D', 100, 150, '0012', 0, %6, 999, 99)")
                        .arg(EcfIe, EcfPeriodo, tipo)
                        .arg(numEcf)
                        .arg(data, gt));
}

// Amount literals are SQL ("NULL" for an empty column).
void ecfSituacao(int numEcf, const QString &data, const QString &situacao, const QString &valor,
                 const QString &debito = QStringLiteral("0"), const QString &tipo = QStringLiteral("1"))
{
    teste::executar(QStringLiteral("INSERT INTO PELK_ECF_Situacao_Tributaria (IE, PERIODO, TIPO, NUMECF, DATAEMISSAO,"
                                   " SITUACAO, VALIMPOSTO, ICMSDebito) VALUES (%1, '%2', '%3', %4, '%5', '%6', %7, %8)")
                        .arg(EcfIe, EcfPeriodo, tipo)
                        .arg(numEcf)
                        .arg(data, situacao, valor, debito));
}

// The amounts ("1.234,56") of each line that begins with `inicio` (blanks ignored), page by page.
QList<QStringList> ecfValores(const QStringList &paginas, const QString &inicio)
{
    static const QRegularExpression valor(QStringLiteral("-?\\d[\\d.]*,\\d\\d"));
    QList<QStringList> r;
    for (const QString &p : paginas)
        for (const QString &l : apoio_relatorios::linhasPagina(p)) {
            if (!QString(l).remove(QLatin1Char(' ')).startsWith(QString(inicio).remove(QLatin1Char(' '))))
                continue;
            QStringList achados;
            for (auto it = valor.globalMatch(l.mid(inicio.size())); it.hasNext();)
                achados << it.next().captured();
            r << achados;
        }
    return r;
}

// "1200=10/1.2;N=5" → rows (an amount "NULL" is an empty column).
QVector<SituacaoEcf> ecfLinhas(const QString &descricao)
{
    QVector<SituacaoEcf> r;
    for (const QString &parte : descricao.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString codigo = parte.section(QLatin1Char('='), 0, 0);
        const QString valores = parte.section(QLatin1Char('='), 1);
        auto variante = [](const QString &t) { return t == QLatin1String("NULL") ? QVariant() : QVariant(t.toDouble()); };
        r.append({codigo, variante(valores.section(QLatin1Char('/'), 0, 0)),
                  variante(valores.section(QLatin1Char('/'), 1).isEmpty() ? QStringLiteral("0")
                                                                          : valores.section(QLatin1Char('/'), 1))});
    }
    return r;
}

// The visible viewers, newest last.
QList<VisualizadorRelatorio *> ecfVisualizadores()
{
    QList<VisualizadorRelatorio *> r;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *v = qobject_cast<VisualizadorRelatorio *>(w); v && v->isVisible())
            r << v;
    return r;
}

}  // namespace

class TstRptECF : public QObject {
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
                                .arg(EcfIe, EcfPeriodo, QLatin1String(tipo)));
        teste::executar(QStringLiteral("INSERT INTO PELK_CONTRIBUINTE (IE, [CNPJ/CPF], NOME) VALUES (%1,"
                                       " '11222333000181', 'SUPERMERCADO MAPA LTDA')")
                            .arg(EcfIe));
        teste::definirContribuinte(EcfIe, QStringLiteral("SUPERMERCADO MAPA LTDA"));
        teste::definirDeclaracao(QStringLiteral("07/2015"), QStringLiteral("1"));
    }
    void cleanup()
    {
        for (VisualizadorRelatorio *v : ecfVisualizadores())
            delete v;
        formulario::limparImpressoes();
        amb.reset();
    }

    // One day's cells by situation: the slot of each code, Tn1 and Tn2 in code order, OUTRAS off
    // the accounting value, amounts not above zero as empty cells, empty amounts as zero.
    void diaPorSituacao_data()
    {
        QTest::addColumn<QString>("linhas");
        // 12%, 17%, 25%, Tn1, Tn2, isentas, outras, subst; contábil, movimento, ICMS ("" = empty cell)
        QTest::addColumn<QStringList>("celulas");
        QTest::newRow("todas as colunas")
            << QStringLiteral("1200=200/24;1700=1000/170;2500=100/25;F=40;N=15;I=5;CANC=3;DESC=2")
            << QStringList{"200,00", "1.000,00", "100,00", "", "", "20,00", "5,00", "40,00", "1.360,00", "1.365,00",
                           "219,00"};
        QTest::newRow("Tn1 e Tn2") << QStringLiteral("2000=50/10;3000=30/6")
                                   << QStringList{"", "", "", "50,00", "30,00", "", "", "", "80,00", "80,00", "16,00"};
        QTest::newRow("só 3000 vai a Tn1") << QStringLiteral("3000=30")
                                           << QStringList{"", "", "", "30,00", "", "", "", "", "30,00", "30,00", ""};
        QTest::newRow("2000 zero não ocupa Tn1") << QStringLiteral("2000=0;3000=30")
                                                 << QStringList{"", "", "", "30,00", "", "", "", "", "30,00", "30,00", ""};
        QTest::newRow("três códigos: o resto em Tn2") << QStringLiteral("0700=1;2000=2;3000=4")
                                                     << QStringList{"", "", "", "1,00", "6,00", "", "", "", "7,00",
                                                                    "7,00", ""};
        QTest::newRow("ISS e PREF, minúsculas e brancos")
            << QStringLiteral(" iss =5;pref=3;Canc=2;desc =1")
            << QStringList{"", "", "", "", "", "", "11,00", "", "", "11,00", ""};
        QTest::newRow("OUTRAS negativa não desconta") << QStringLiteral("1700=100/17;CANC=-5")
                                                      << QStringList{"", "100,00", "", "", "", "", "", "", "95,00",
                                                                     "95,00", "17,00"};
        QTest::newRow("vazios valem zero") << QStringLiteral("1200=NULL/NULL;1700=50/NULL")
                                           << QStringList{"", "50,00", "", "", "", "", "", "", "50,00", "50,00", ""};
        QTest::newRow("sem linhas") << QString() << QStringList{"", "", "", "", "", "", "", "", "", "", ""};
    }
    void diaPorSituacao()
    {
        QFETCH(QString, linhas);
        QFETCH(QStringList, celulas);
        TotaisEcf totais{};
        const DiaEcf d = calcularDiaEcf(ecfLinhas(linhas), totais);
        QStringList obtidas;
        for (int s = 1; s <= 8; ++s)
            obtidas << valorMapaEcf(d.situacoes[size_t(s)]);
        obtidas << valorMapaEcf(d.liquido) << valorMapaEcf(d.bruto) << valorMapaEcf(d.icms);
        QCOMPARE(obtidas, celulas);
        // The line is added to the register: each slot, the net, the gross.
        for (int s = 1; s <= 8; ++s)
            QCOMPARE(totais[size_t(s)], d.situacoes[size_t(s)]);
        QCOMPARE(totais[10], d.liquido);
        QCOMPARE(totais[11], d.bruto);
    }

    // ICMS ACUMULADO adds the day values as shown, to the cent; the other totals the exact amounts.
    void totalIcmsDosValoresExibidos()
    {
        TotaisEcf totais{};
        for (int dia = 0; dia < 2; ++dia)
            calcularDiaEcf(ecfLinhas(QStringLiteral("1200=0.005/1.005")), totais);
        QCOMPARE(totais[9], Moeda::deCentavos(202));
        QCOMPARE(totais[1], Moeda::deCentavos(1));
    }

    // Two registers, each on its own page with its own totals, equal to the stored readings; a
    // reading without situation rows prints its stored columns only; other declarations' rows
    // stay out.
    void mapaPorRegistro()
    {
        ecfLeitura(1, QStringLiteral("2015-07-01"), QStringLiteral("12345.67"));
        for (const auto &s : {std::tuple("1700", "1000", "170"), std::tuple("1200", "200", "24"),
                              std::tuple("2500", "100", "25"), std::tuple("2000", "50", "10"),
                              std::tuple("3000", "30", "6"), std::tuple("N", "20", "0"), std::tuple("F", "40", "0"),
                              std::tuple("CANC", "15", "0"), std::tuple("DESC", "5", "0"), std::tuple("ISS", "10", "0")})
            ecfSituacao(1, QStringLiteral("2015-07-01"), QString::fromLatin1(std::get<0>(s)),
                        QString::fromLatin1(std::get<1>(s)), QString::fromLatin1(std::get<2>(s)));
        ecfLeitura(1, QStringLiteral("2015-07-02"), QStringLiteral("13000"));
        ecfLeitura(1, QStringLiteral("2015-07-03"), QStringLiteral("14000"));
        ecfSituacao(1, QStringLiteral("2015-07-03"), QStringLiteral("1700"), QStringLiteral("300.5"),
                    QStringLiteral("51.085"));
        ecfLeitura(2, QStringLiteral("2015-07-01"), QStringLiteral("500"));
        ecfSituacao(2, QStringLiteral("2015-07-01"), QStringLiteral("1200"), QStringLiteral("10"), QStringLiteral("1.2"));
        // The rectifying declaration of the same month, same register and day.
        ecfLeitura(1, QStringLiteral("2015-07-01"), QStringLiteral("777"), QStringLiteral("2"));
        ecfSituacao(1, QStringLiteral("2015-07-01"), QStringLiteral("1700"), QStringLiteral("999"), QStringLiteral("9"),
                    QStringLiteral("2"));

        RptECF r;
        r.inicializar();
        REL_PAGINAS_PDF(r, amb->pasta(), paginas);
        QCOMPARE(paginas.size(), 2);
        for (int i = 0; i < 2; ++i) {
            for (const char *t : {"ESTADO DO ARDENA", "MORVANDA", "MAPA RESUMO ECF", "SUPERMERCADO MAPA LTDA", "07/2015",
                                  "ORIGINAL", "DOCUMENTOS FISCAIS", "ICMS VALORES FISCAIS", "Nº. ECF:", "Nº. SÉRIE:",
                                  "OUTRAS = CANC (Cancelados) + DESC (Descontos) + PREF (ISS)",
                                  "PELK - Declaração de Ulmaranda - MORVI - QX"})
                QVERIFY2(paginas[i].contains(QString::fromUtf8(t)), t);
            QVERIFY(paginas[i].contains(impressoes::rotuloPagina(i + 1)));
            QVERIFY(paginas[i].contains(ModPelk::Mascara_Tudo(EcfIe)));
        }
        QVERIFY(paginas[0].contains(QStringLiteral("SER1X")));
        QVERIFY(paginas[1].contains(QStringLiteral("SER2X")));

        const QList<QStringList> dia1 = ecfValores(paginas, QStringLiteral("01/07/2015"));
        QCOMPARE(dia1.size(), 2);
        QCOMPARE(dia1[0], (QStringList{"12.345,67", "1.470,00", "30,00", "1.440,00", "200,00", "1.000,00", "100,00",
                                       "50,00", "30,00", "20,00", "40,00", "235,00"}));
        QCOMPARE(dia1[1], (QStringList{"500,00", "10,00", "10,00", "10,00", "1,20"}));
        QCOMPARE(ecfValores(paginas, QStringLiteral("02/07/2015")), (QList<QStringList>{{"13.000,00"}}));
        QVERIFY(paginas[0].contains(QRegularExpression(QStringLiteral("02/07/2015\\s+150\\s+0012\\s+2D\\s+13.000,00"))));
        QCOMPARE(ecfValores(paginas, QStringLiteral("03/07/2015")),
                 (QList<QStringList>{{"14.000,00", "300,50", "300,50", "300,50", "51,09"}}));

        const QList<QStringList> totais = ecfValores(paginas, QStringLiteral("TOTAL"));
        QCOMPARE(totais.size(), 2);
        QCOMPARE(totais[0], (QStringList{"1.770,50", "30,00", "1.740,50", "200,00", "1.300,50", "100,00", "50,00",
                                         "30,00", "20,00", "40,00", "286,09"}));
        QCOMPARE(totais[1], (QStringList{"10,00", "10,00", "10,00", "1,20"}));
        QVERIFY(amb->mensagens().mostradas().isEmpty());
    }

    // The map's column heads ("ISENTAS OU NAO TRIBUTADAS", "MOVIMENTO DO DIA" …) stand clear of
    // the rules, and so do the lines under them.
    void legendasLivresDasRegras()
    {
        ecfLeitura(1, QStringLiteral("2015-07-01"), QStringLiteral("100"));
        ecfSituacao(1, QStringLiteral("2015-07-01"), QStringLiteral("1700"), QStringLiteral("100"), QStringLiteral("17"));
        RptECF r;
        r.inicializar();
        const QStringList sobre = apoio_relatorios::textosSobreRegras(r.executar());
        QVERIFY2(sobre.isEmpty(), qPrintable(sobre.join(QLatin1Char('\n'))));
    }

    // The largest amount the program accepts in every situation, in the grand total and as the
    // ICMS of every taxed situation prints whole inside its column; so do the day's and the
    // register's sums that go past it.
    void valoresMaximos()
    {
        const QString maior = QStringLiteral("99999999999.99");
        for (const QString &dia : {QStringLiteral("2015-07-01"), QStringLiteral("2015-07-02")}) {
            ecfLeitura(1, dia, maior);
            for (const char *s : {"1200", "1700", "2500", "2000", "3000", "I", "F", "CANC"})
                ecfSituacao(1, dia, QString::fromLatin1(s), maior, QString::fromLatin1(s).size() == 4 && s[0] != 'C' ? maior : QStringLiteral("0"));
        }
        RptECF r;
        r.inicializar();
        const QStringList falhas = apoio_relatorios::valoresForaDasCaixas(
            r, amb->pasta(), QStringList(16, QStringLiteral("99.999.999.999,99")) + QStringList(8, QStringLiteral("199.999.999.999,98")));
        QVERIFY2(falhas.isEmpty(), qPrintable(falhas.join(QLatin1Char('\n'))));
    }

    // A register of more readings than one page holds: its totals run over every line.
    void totaisAtravessamPaginas()
    {
        QDate d(2015, 7, 1);
        for (int i = 0; i < 45; ++i, d = d.addDays(1)) {
            ecfLeitura(5, d.toString(Qt::ISODate), QStringLiteral("1"));
            ecfSituacao(5, d.toString(Qt::ISODate), QStringLiteral("1700"), QStringLiteral("1.25"), QStringLiteral("0.2125"));
        }
        RptECF r;
        r.inicializar();
        REL_PAGINAS_PDF(r, amb->pasta(), paginas);
        QCOMPARE(paginas.size(), 2);
        QVERIFY(paginas[1].contains(QStringLiteral("MAPA RESUMO ECF")));
        QVERIFY(paginas[1].contains(impressoes::rotuloPagina(2)));
        QVERIFY(paginas[1].contains(QStringLiteral("14/08/2015")));
        // 45 × 0,2125 shown as 0,21 each: 9,45.
        QCOMPARE(ecfValores(paginas, QStringLiteral("TOTAL")),
                 (QList<QStringList>{{"56,25", "56,25", "56,25", "9,45"}}));
    }

    // The lines keep the declaration the map was made for, even when it runs again after the
    // main window moved to another declaration.
    void chaveDoMapaFica()
    {
        ecfLeitura(1, QStringLiteral("2015-07-01"), QStringLiteral("1"));
        ecfSituacao(1, QStringLiteral("2015-07-01"), QStringLiteral("1700"), QStringLiteral("100"));
        ecfLeitura(1, QStringLiteral("2015-07-01"), QStringLiteral("1"), QStringLiteral("2"));
        ecfSituacao(1, QStringLiteral("2015-07-01"), QStringLiteral("1700"), QStringLiteral("999"), QStringLiteral("0"),
                    QStringLiteral("2"));
        RptECF r;
        r.inicializar();
        teste::definirDeclaracao(QStringLiteral("07/2015"), QStringLiteral("2"));
        REL_PAGINAS_PDF(r, amb->pasta(), paginas);
        QCOMPARE(ecfValores(paginas, QStringLiteral("TOTAL")), (QList<QStringList>{{"100,00", "100,00", "100,00"}}));
        QVERIFY(paginas[0].contains(QStringLiteral("ORIGINAL")));
    }

    // Entry 4 opens a new map each time, of the declaration open at that moment; entry 7 is
    // registered beside it; no printer shows the frame's box.
    void menu()
    {
        registrarEcfIntermunicipais();
        QVERIFY(formulario::impressaoRegistrada(formulario::EntradaMapaECF));
        QVERIFY(formulario::impressaoRegistrada(formulario::EntradaIntermunicipal));
        QVERIFY_THROWS_EXCEPTION(pelk::Erro, registrarEcfIntermunicipais());
        formulario::PedidoImpressao pedido;
        pedido.entrada = formulario::EntradaMapaECF;
        formulario::aberturaImpressao(formulario::EntradaMapaECF)(pedido);
        teste::definirDeclaracao(QStringLiteral("07/2015"), QStringLiteral("2"));
        formulario::aberturaImpressao(formulario::EntradaMapaECF)(pedido);
        const QList<VisualizadorRelatorio *> vs = ecfVisualizadores();
        QCOMPARE(vs.size(), 2);
        QVERIFY(vs[0] != vs[1]);
        QSet<QString> tipos;
        for (VisualizadorRelatorio *v : vs) {
            QCOMPARE(v->windowTitle(), QStringLiteral("MAPA RESUMO DE ECF"));
            auto *r = qobject_cast<RptECF *>(v->relatorio());
            QVERIFY(r);
            tipos << r->chave().tipoTexto();
        }
        QCOMPARE(tipos, (QSet<QString>{QStringLiteral("1"), QStringLiteral("2")}));

        vs[0]->relatorio()->dispararErro(ErroSemImpressora, QStringLiteral("x"));
        QCOMPARE(amb->mensagens().textos(), QStringList{impressoes::SemImpressora});

        QPointer<VisualizadorRelatorio> aberto(vs[0]);
        for (QAction *a : vs[0]->findChildren<QAction *>())
            if (a->text() == QStringLiteral("Fechar"))
                a->trigger();
        QTRY_VERIFY(aberto.isNull() || !aberto->isVisible());
    }
};

PELK_TESTE(TstRptECF)
#include "tst_rpt_ecf.moc"
