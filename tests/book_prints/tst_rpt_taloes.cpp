// The talão book rendered to PDF: its header, the ranges of the declaration in date and text
// order of their first number, cancelled ranges printed and summed, the series with its
// sub-series, the unformatted rate, and the summed total line after two pages.
#include "ProgramaTestes.h"
#include "../reports/ApoioRelatorios.h"
#include "PelkTeste.h"
#include "RptTaloes.h"

#include <QRegularExpression>
#include <QtTest>

using namespace pelk;
using namespace pelk::livros;
using namespace pelk::relatorios;

namespace {

// The declaration's own IE; TalOutraIe gets a declaration for the same period, so its ranges test
// that rows are filtered by IE and not just by period.
const QString TalIe = QStringLiteral("191234567");
const QString TalOutraIe = QStringLiteral("197654321");
const QString TalPeriodo = QStringLiteral("201507");

// Inserts one range of model 02, series D, type 1. The amount fills all five amount columns (%7 is
// used five times), so a row prints the same figure five times. The rate and the cancelled flag
// are SQL literals, such as "NULL" or "'1'". A sub-series of "1" prints as series "D1"; an empty
// one prints as "D".
void talFaixa(const QString &subSerie, const QString &data, const QString &inicio, const QString &fim,
              const QString &valor, const QString &aliquota, const QString &cancelada, const QString &ie = TalIe)
{
    // The multi-argument arg fills %1 to %9 in the order the parameters are given.
    teste::executar(QStringLiteral("INSERT INTO PELK_SERIED (IE, PERIODO, TIPO_DECLARACAO, MODELO, SERIE, SUB_SERIE,"
                                   " DATAEMISSAO, NUMINICIO, NUMFIM, VAL_CONTABIL, VAL_BASE_CALCULO, VAL_ICMSRETIDO,"
                                   " VAL_ISENTAS, VAL_OUTRAS, VAL_ALIQUOTA, Cancelada) VALUES (%1, '%2', '1', '02', 'D', '%3',"
                                   " '%4', '%5', '%6', %7, %7, %7, %7, %7, %8, %9)")
                        .arg(ie, TalPeriodo, subSerie, data, inicio, fim, valor, aliquota, cancelada));
}

// The words of every line whose first word is `primeira`.
QList<QStringList> talLinhas(const QStringList &paginas, const QString &primeira)
{
    QList<QStringList> r;
    for (const QString &p : paginas)
        for (const QString &l : apoio_relatorios::linhasPagina(p)) {
            // Splitting on any run of whitespace lets a printed row be compared word by word,
            // whatever the column spacing in the extracted text.
            const QStringList w = l.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
            if (w.value(0) == primeira)
                r << w;
        }
    return r;
}

}  // namespace

// Each test builds a fresh database in init and drops it in cleanup, so rows added by one test
// never reach another.
class TstRptTaloes : public QObject {
    Q_OBJECT
    std::unique_ptr<teste::Ambiente> amb;

private slots:
    void init()
    {
        amb = std::make_unique<teste::Ambiente>();
        QVERIFY(amb->abrirBancoNovo());
        // Both IEs get a declaration for 201507, so the other IE's range belongs to a real
        // declaration and can only be left out by the IE filter.
        for (const QString &ie : {TalIe, TalOutraIe})
            teste::executar(QStringLiteral("INSERT INTO PELK_DECLARACAO (IE, PERIODO, TIPO_DECLARACAO, ESTADO, REGIME)"
                                           " VALUES (%1, '%2', '1', '1', '1')")
                                .arg(ie, TalPeriodo));
        teste::executar(QStringLiteral("INSERT INTO PELK_CONTRIBUINTE (IE, [CNPJ/CPF], NOME) VALUES (%1,"
                                       " '11222333000181', 'COMERCIO TALOES LTDA')")
                            .arg(TalIe));
        teste::definirContribuinte(TalIe, QStringLiteral("COMERCIO TALOES LTDA"));
        // Opens 07/2015, type 1, for TalIe; the report reads the open declaration from this
        // context.
        teste::definirDeclaracao(QStringLiteral("07/2015"), QStringLiteral("1"));
    }
    void cleanup() { amb.reset(); }

    void linhas()
    {
        // Same day: NumInicio is text, so "100" comes before "20".
        talFaixa(QStringLiteral("1"), QStringLiteral("2015-07-05"), QStringLiteral("100"), QStringLiteral("150"),
                 QStringLiteral("300"), QStringLiteral("17"), QStringLiteral("'1'"));
        // Same date as the range above but a text-smaller start ("100" < "20"), so it must print
        // second on 05/07.
        talFaixa(QString(), QStringLiteral("2015-07-05"), QStringLiteral("20"), QStringLiteral("30"), QStringLiteral("40.5"),
                 QStringLiteral("12"), QStringLiteral("'0'"));
        talFaixa(QString(), QStringLiteral("2015-07-01"), QStringLiteral("5"), QStringLiteral("9"), QStringLiteral("1000"),
                 QStringLiteral("17"), QStringLiteral("NULL"));
        talFaixa(QString(), QStringLiteral("2015-07-02"), QStringLiteral("777"), QStringLiteral("778"), QStringLiteral("5"),
                 QStringLiteral("17"), QStringLiteral("'0'"), TalOutraIe);

        RptTaloes r;
        r.inicializar();
        // Page set-up is checked before rendering: orientation 1 and a left margin of 350.
        QCOMPARE(r.pagina().orientacao, 1);
        QCOMPARE(r.pagina().margemEsquerda, 350);
        REL_PAGINAS_PDF(r, amb->pasta(), paginas);
        QCOMPARE(paginas.size(), 1);
        for (const char *t : {"ESTADO DO ARDENA", "MORVANDA", "LIVRO REGISTRO DE SAÍDAS - TALÕES", "19.123.456-7",
                              "11.222.333/0001-81", "COMERCIO TALOES LTDA", "07/2015", "ORIGINAL", "DOCUMENTO FISCAL",
                              "INICIO", "FINAL", "Página Nº 001"})
            QVERIFY2(paginas[0].contains(QString::fromUtf8(t)), t);

        // Rows are gathered by date, 01/07 before 05/07, so the comparison also checks that the
        // dates come in ascending order.
        QList<QStringList> linhas = talLinhas(paginas, QStringLiteral("01/07/2015"))
                                    + talLinhas(paginas, QStringLiteral("05/07/2015"));
        QCOMPARE(linhas.size(), 3);
        QCOMPARE(linhas[0], (QStringList{"01/07/2015", "02", "D", "5", "9", "1.000,00", "1.000,00", "17", "1.000,00",
                                         "1.000,00", "1.000,00"}));
        QCOMPARE(linhas[1], (QStringList{"05/07/2015", "02", "D1", "100", "150", "300,00", "300,00", "17", "300,00",
                                         "300,00", "300,00", "CANC"}));
        QCOMPARE(linhas[2], (QStringList{"05/07/2015", "02", "D", "20", "30", "40,50", "40,50", "12", "40,50", "40,50",
                                         "40,50"}));
        // The 02/07 range belongs to TalOutraIe and must not print.
        QVERIFY(talLinhas(paginas, QStringLiteral("02/07/2015")).isEmpty());
        // The cancelled range counts with its amounts.
        QCOMPARE(talLinhas(paginas, QStringLiteral("TOTAL")).value(0).mid(1), QStringList(5, QStringLiteral("1.340,50")));
    }

    // The largest amount the program accepts in every amount column (and the rate of 100 %)
    // prints whole inside it, and so do the totals of two such ranges, which go past it.
    void valoresMaximos()
    {
        talFaixa(QString(), QStringLiteral("2015-07-01"), QStringLiteral("1"), QStringLiteral("9999999999"),
                 QStringLiteral("99999999999.99"), QStringLiteral("100"), QStringLiteral("'0'"));
        talFaixa(QString(), QStringLiteral("2015-07-02"), QStringLiteral("1"), QStringLiteral("9999999999"),
                 QStringLiteral("99999999999.99"), QStringLiteral("100"), QStringLiteral("'0'"));
        RptTaloes r;
        r.inicializar();
        const QStringList falhas = apoio_relatorios::valoresForaDasCaixas(
            r, amb->pasta(), QStringList(10, QStringLiteral("99.999.999.999,99")) + QStringList(5, QStringLiteral("199.999.999.999,98")));
        QVERIFY2(falhas.isEmpty(), qPrintable(falhas.join(QLatin1Char('\n'))));
    }

    // Two pages: the header and the page label on each, one total line at the end with every page.
    void duasPaginas()
    {
        // Seventy ranges dated on days 01 to 28 in turn (1 + i % 28). Each has an amount of 10 and
        // a NULL rate, so every total column sums to 70 × 10 = 700,00.
        for (int i = 0; i < 70; ++i)
            talFaixa(QString(), QStringLiteral("2015-07-%1").arg(1 + i % 28, 2, 10, QLatin1Char('0')),
                     QString::number(1000 + i * 10), QString::number(1009 + i * 10), QStringLiteral("10"),
                     QStringLiteral("NULL"), QStringLiteral("'0'"));
        RptTaloes r;
        r.inicializar();
        REL_PAGINAS_PDF(r, amb->pasta(), paginas);
        // Only a minimum is checked, because the exact page count depends on how many rows fit on
        // a page.
        QVERIFY(paginas.size() >= 2);
        for (int p = 0; p < paginas.size(); ++p) {
            QVERIFY(paginas[p].contains(QStringLiteral("LIVRO REGISTRO DE SAÍDAS - TALÕES")));
            QVERIFY(paginas[p].contains(QStringLiteral("Página Nº %1").arg(p + 1, 3, 10, QLatin1Char('0'))));
        }
        // The total line must appear once and only on the last page. It covers all pages, not just
        // the rows of each page.
        const QList<QStringList> total = talLinhas(paginas, QStringLiteral("TOTAL"));
        QCOMPARE(total.size(), 1);
        QVERIFY(paginas.last().contains(QStringLiteral("TOTAL")));
        QCOMPARE(total[0].mid(1), QStringList(5, QStringLiteral("700,00")));
    }

    // Unlike the invoice books, this book tells the user that no printer is defined.
    void semImpressora()
    {
        RptTaloes r;
        r.inicializar();
        // No output is rendered here: raising the error directly must show the no-printer message
        // box.
        r.dispararErro(ErroSemImpressora, QStringLiteral("x"));
        QCOMPARE(amb->mensagens().textos(), QStringList{QStringLiteral("Você não possui uma impressora definida")});
    }
};

PELK_TESTE(TstRptTaloes)
#include "tst_rpt_taloes.moc"
