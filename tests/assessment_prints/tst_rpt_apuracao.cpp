// The assessment register rendered to PDF: captions and header lines, the entry and exit lines by
// CFOP with the subtotals the register computes from the same documents, the sub-reports' own
// rules (duplicate groups, unflagged rows, the ECF line, empty amounts), and two pages.
#include "ProgramaTestes.h"
#include "ApoioRelatorios.h"
#include "PelkTeste.h"
#include "RptApuracao.h"
#include "SubRptApuracao.h"

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QRegularExpression>
#include <QtTest>

using namespace pelk;
using namespace pelk::impressoes;
using namespace pelk::relatorios;

namespace {

// Documents are written under both IEs. Only ApuIe is the declaration being printed, so rows under
// ApuOutraIe must stay out of every line and subtotal.
const QString ApuIe = QStringLiteral("191234567");
const QString ApuOutraIe = QStringLiteral("197654321");
const QString ApuPeriodo = QStringLiteral("201507");

// Amount literals are SQL ("NULL" for an empty column).
void apuNota(const QString &tipo, int num, int cfop, const QString &valor, const QString &cancelada = QStringLiteral("'0'"),
             const QString &ie = ApuIe)
{
    // The same amount literal fills all five amount columns (%6), so every column of a line
    // carries one value, which is what apuCinco expects. The multi-argument arg calls fill the
    // lowest remaining placeholders: %1–%3, then %4, %5, and finally %6 and %7. The amount and
    // cancelled flag are SQL text, so "NULL" and "''" are stored as such.
    teste::executar(QStringLiteral("INSERT INTO PELK_NOTAS_FISCAIS (IE, PERIODO, TIPO_DECLARACAO, TIPO, NUM_NOTA, MODELO,"
                                   " SERIE, SUB_SERIE, CFOP, UF_REMET_DEST, CNPJ_REMET_DEST, VAL_TOT_NOTA, VAL_BASE_CALCULO,"
                                   " VAL_ICMS_CALC, VAL_ISENTAS, VAL_OUTRAS, CANCELADA) VALUES (%1, '%2', '1', '%3', %4,"
                                   " '01', '1', '', %5, 'QX', '00000000000191', %6, %6, %6, %6, %6, %7)")
                        .arg(ie, ApuPeriodo, tipo)
                        .arg(num)
                        .arg(cfop)
                        .arg(valor, cancelada));
}

void apuTransporte(const QString &tipo, int num, int cfop, const QString &valor,
                   const QString &cancelada = QStringLiteral("'0'"))
{
    // The tipo argument goes into TipoOperacao (%7) rather than a TIPO column, and the model is
    // fixed at '08'.
    teste::executar(QStringLiteral("INSERT INTO PELK_NF_TRANSPORTE (IE, PERIODO, TIPO_DECLARACAO, NUM_NOTA, MODELO, SERIE,"
                                   " SUB_SERIE, CFOP, UF_DESTINATARIO, CNPJ_DESTINATARIO, VAL_TOT_NOTA, VAL_BASE_CALCULO,"
                                   " VAL_ICMS_CALC, VAL_ISENTAS, VAL_OUTRAS, Cancelada, TipoOperacao) VALUES (%1, '%2',"
                                   " '1', %3, '08', '1', '', %4, 'QX', '00000000000191', %5, %5, %5, %5, %5, %6, '%7')")
                        .arg(ApuIe, ApuPeriodo)
                        .arg(num)
                        .arg(cfop)
                        .arg(valor, cancelada, tipo));
}

void apuEcf(const QString &ie, int numero, const QString &situacao, const QString &valor, const QString &debito)
{
    // INSERT OR IGNORE lets several calls for the same reading share one ECF row, each adding one
    // situation. An empty situacao stores only the reading, which is how linhaEcf builds a reading
    // without totals.
    teste::executar(QStringLiteral("INSERT OR IGNORE INTO PELK_ECF (IE, PERIODO, TIPO, NUMECF, DATAEMISSAO) VALUES"
                                   " (%1, '%2', '1', %3, '2015-07-01')")
                        .arg(ie, ApuPeriodo)
                        .arg(numero));
    if (!situacao.isEmpty())
        teste::executar(QStringLiteral("INSERT INTO PELK_ECF_Situacao_Tributaria (IE, PERIODO, TIPO, NUMECF, DATAEMISSAO,"
                                       " SITUACAO, VALIMPOSTO, ICMSDebito) VALUES (%1, '%2', '1', %3, '2015-07-01', '%4',"
                                       " %5, %6)")
                            .arg(ie, ApuPeriodo)
                            .arg(numero)
                            .arg(situacao, valor, debito));
}

void apuSerieD(int inicio, const QString &valor, const QString &cancelada)
{
    // The range starts and ends at the same number. The five amounts share one literal, and the
    // cancelled flag is SQL text like the amounts.
    teste::executar(QStringLiteral("INSERT INTO PELK_SERIED (IE, PERIODO, TIPO_DECLARACAO, MODELO, SERIE, SUB_SERIE,"
                                   " DATAEMISSAO, NUMINICIO, NUMFIM, VAL_CONTABIL, VAL_BASE_CALCULO, VAL_ICMSRETIDO,"
                                   " VAL_ISENTAS, VAL_OUTRAS, Cancelada) VALUES (%1, '%2', '1', '02', 'D', '',"
                                   " '2015-07-02', '%3', '%3', %4, %4, %4, %4, %4, %5)")
                        .arg(ApuIe, ApuPeriodo, QString::number(inicio), valor, cancelada));
}

// The amounts ("1.234,56") of the first line that begins with `inicio` (or of the line after it,
// where a long description pushed them down), and how many lines begin so.
QStringList apuValores(const QStringList &paginas, const QString &inicio, int *quantas = nullptr)
{
    // The pattern matches printed amounts such as "1.234,56", "0,00" and "-30,00".
    static const QRegularExpression valor(QStringLiteral("-?\\d[\\d.]*,\\d\\d"));
    QStringList achados;
    int n = 0;
    for (const QString &p : paginas) {
        const QStringList linhas = apoio_relatorios::linhasPagina(p);
        for (int i = 0; i < linhas.size(); ++i)
            if (linhas[i].startsWith(inicio + QLatin1Char(' ')) || linhas[i] == inicio) {
                if (n++ > 0)
                    continue;
                // Reads the matching line and, if it has no amounts, the next one. It stops as
                // soon as a line yields any amount.
                for (int j = i; j <= i + 1 && j < linhas.size() && achados.isEmpty(); ++j)
                    for (auto it = valor.globalMatch(linhas[j]); it.hasNext();)
                        achados << it.next().captured();
            }
    }
    if (quantas)
        *quantas = n;
    return achados;
}

// Five identical amounts, one for each amount column of a line or subtotal.
QStringList apuCinco(const QString &v)
{
    return {v, v, v, v, v};
}

}  // namespace

class TstRptApuracao : public QObject {
    Q_OBJECT
    std::unique_ptr<teste::Ambiente> amb;

private slots:
    // Each test gets a new database in init, which cleanup drops, so no test sees another's
    // documents. Both IEs get a declaration for the period with regime '1'.
    void init()
    {
        amb = std::make_unique<teste::Ambiente>();
        QVERIFY(amb->abrirBancoNovo());
        for (const QString &ie : {ApuIe, ApuOutraIe})
            teste::executar(QStringLiteral("INSERT INTO PELK_DECLARACAO (IE, PERIODO, TIPO_DECLARACAO, ESTADO, REGIME)"
                                           " VALUES (%1, '%2', '1', '1', '1')")
                                .arg(ie, ApuPeriodo));
        teste::executar(QStringLiteral("INSERT INTO PELK_CONTRIBUINTE (IE, [CNPJ/CPF], NOME) VALUES (%1,"
                                       " '11222333000181', 'COMERCIO APURACAO LTDA')")
                            .arg(ApuIe));
        // CFOPs 5929, 9102 and 5101–5145 get no description here, so their lines print without
        // one.
        teste::executar(QStringLiteral("INSERT OR REPLACE INTO PELK_CFOP (CODIGO, DESCRICAO) VALUES ('1102', 'COMPRA"
                                       " TESTE'), ('5102', 'VENDA TESTE'), ('6102', 'VENDA FORA')"));
        teste::definirContribuinte(ApuIe, QStringLiteral("COMERCIO APURACAO LTDA"));
        teste::definirDeclaracao(QStringLiteral("07/2015"), QStringLiteral("1"));
    }
    void cleanup() { amb.reset(); }

    // The column heads of both bands and of the subtotal blocks ("ISENTAS OU NÃO TRIBUTADAS" in
    // two lines) and the lines' descriptions stand clear of the rules.
    void legendasLivresDasRegras()
    {
        // Writes one entry invoice and one series-D range, so both bands have a described line to
        // check against the rules.
        apuNota(QStringLiteral("1"), 1, 1102, QStringLiteral("10"));
        apuSerieD(10, QStringLiteral("10"), QStringLiteral("'0'"));
        RptApuracao r;
        r.inicializar();
        const QStringList sobre = apoio_relatorios::textosSobreRegras(r.executar());
        QVERIFY2(sobre.isEmpty(), qPrintable(sobre.join(QLatin1Char('\n'))));
    }

    // The largest amount the program accepts in every column of the entry and exit lines (the
    // ECF and series-D lines among them; one document a group, as a group's sum may not pass it)
    // prints whole inside its column, and so do the subtotals and totals that go past it.
    void valoresMaximos()
    {
        const QString maior = QStringLiteral("99999999999.99");
        // Writes one maximal document per group: entry invoice, entry transport, exit invoice,
        // exit transport, an ECF reading and a series-D range. The expected texts are two and
        // three times the maximum, the sums the subtotals and totals reach.
        apuNota(QStringLiteral("1"), 1, 1102, maior);
        apuTransporte(QStringLiteral("1"), 3, 2102, maior);
        apuNota(QStringLiteral("2"), 4, 5102, maior);
        apuTransporte(QStringLiteral("2"), 5, 6102, maior);
        apuEcf(ApuIe, 1, QStringLiteral("1700"), maior, maior);
        apuSerieD(10, maior, QStringLiteral("'0'"));
        RptApuracao r;
        r.inicializar();
        const QStringList falhas = apoio_relatorios::valoresForaDasCaixas(
            r, amb->pasta(),
            apuCinco(QStringLiteral("199.999.999.999,98")) + apuCinco(QStringLiteral("99.999.999.999,99"))
                + QStringList(4, QStringLiteral("299.999.999.999,97")));
        QVERIFY(amb->mensagens().mostradas().isEmpty());
        QVERIFY2(falhas.isEmpty(), qPrintable(falhas.join(QLatin1Char('\n'))));
    }

    // No documents: captions, the header lines, every subtotal 0,00, no ECF line (no readings).
    void vazio()
    {
        RptApuracao r;
        r.inicializar();
        REL_PAGINAS_PDF(r, amb->pasta(), paginas);
        // With no documents the register still prints, on exactly one page.
        QCOMPARE(paginas.size(), 1);
        const QString &p = paginas[0];
        for (const char *t :
             {"ESTADO DO ARDENA", "MORVANDA", "LIVRO REGISTRO DE APURAÇÃO DO ICMS - RAICMS", "Inscrição Estadual",
              "CNPJ/CPF", "Periodo Referência", "Tipo de Declaração", "Razão Social", "DESCRICAO DO CFOP - ENTRADAS",
              "DESCRICAO DO CFOP - SAÍDAS", "ICMS VALORES FISCAIS", "SUBTOTAIS ENTRADAS", "SUBTOTAIS SAÍDAS",
              "IMPOSTO CREDITO", "IMPOSTO DEBITO", "1.0 - DO ESTADO", "7.0 - PARA O EXTERIOR",
              "PELK - Declaração de Ulmaranda - MORVI - QX", "Página Nº 001", "07/2015", "ORIGINAL",
              "COMERCIO APURACAO LTDA"})
            QVERIFY2(p.contains(QString::fromUtf8(t)), t);
        // The letter-spaced caption comes back from the PDF without its blanks.
        QVERIFY(p.contains(QStringLiteral("TOTAL")));
        // The IE and the CNPJ must appear in the form Mascara_Tudo gives them.
        QVERIFY(p.contains(ModPelk::Mascara_Tudo(ApuIe)));
        QVERIFY(p.contains(ModPelk::Mascara_Tudo(QStringLiteral("11222333000181"))));
        for (const char *linha : {"1.0 - DO ESTADO", "3.0 - DO EXTERIOR", "5.0 - PARA O ESTADO", "7.0 - PARA O EXTERIOR"})
            QCOMPARE(apuValores(paginas, QString::fromUtf8(linha)), apuCinco(QStringLiteral("0,00")));
        int ecf = 0;
        apuValores(paginas, QStringLiteral("9998"), &ecf);
        QCOMPARE(ecf, 0);
        QCOMPARE(apuValores(paginas, QStringLiteral("9999")), apuCinco(QStringLiteral("0,00")));
        QVERIFY(amb->mensagens().mostradas().isEmpty());
    }

    // The lines by CFOP and the subtotals agree with the stored documents.
    void valoresPorCfop()
    {
        // 1102 sums two entry invoices: 1000,10 + 0,20 = 1000,30.
        apuNota(QStringLiteral("1"), 1, 1102, QStringLiteral("1000.10"));
        apuNota(QStringLiteral("1"), 2, 1102, QStringLiteral("0.20"));
        apuNota(QStringLiteral("2"), 3, 5102, QStringLiteral("2000.01"));
        apuNota(QStringLiteral("2"), 4, 5102, QStringLiteral("7.00"), QStringLiteral("'1'"));   // cancelled
        apuNota(QStringLiteral("2"), 5, 5929, QStringLiteral("300"));                           // not counted
        apuNota(QStringLiteral("2"), 6, 6102, QStringLiteral("1234567.89"));
        apuNota(QStringLiteral("1"), 7, 5102, QStringLiteral("10"));   // entry with exit CFOP: row 5.0
        apuNota(QStringLiteral("2"), 8, 5102, QStringLiteral("999"), QStringLiteral("'0'"), ApuOutraIe);
        apuTransporte(QStringLiteral("2"), 1, 9102, QStringLiteral("55"));   // first digit 9: nowhere
        apuEcf(ApuIe, 1, QStringLiteral("1700"), QStringLiteral("100"), QStringLiteral("17"));
        apuEcf(ApuIe, 1, QStringLiteral(" F "), QStringLiteral("40"), QStringLiteral("0"));
        apuEcf(ApuIe, 1, QStringLiteral("N"), QStringLiteral("30"), QStringLiteral("0"));
        apuEcf(ApuIe, 1, QStringLiteral("ISS"), QStringLiteral("500"), QStringLiteral("50"));
        apuSerieD(1, QStringLiteral("5"), QStringLiteral("'1'"));   // cancelled ranges count

        RptApuracao r;
        r.inicializar();
        REL_PAGINAS_PDF(r, amb->pasta(), paginas);
        QCOMPARE(apuValores(paginas, QStringLiteral("1102")), apuCinco(QStringLiteral("1.000,30")));
        // The first line starting with 5102 is the entry-band line built from invoice 7. The
        // exit-band 5102 line is not read here.
        QCOMPARE(apuValores(paginas, QStringLiteral("5102")), apuCinco(QStringLiteral("10,00")));   // the entry line
        QCOMPARE(apuValores(paginas, QStringLiteral("6102")), apuCinco(QStringLiteral("1.234.567,89")));
        QCOMPARE(apuValores(paginas, QStringLiteral("9998")),
                 (QStringList{"170,00", "100,00", "17,00", "30,00", "40,00"}));
        QCOMPARE(apuValores(paginas, QStringLiteral("9999")), apuCinco(QStringLiteral("5,00")));
        int n5929 = 0;
        apuValores(paginas, QStringLiteral("5929"), &n5929);
        QCOMPARE(n5929, 0);
        QVERIFY(paginas.join(QString()).contains(QStringLiteral("Totais das Vendas de ECF")));
        QVERIFY(paginas.join(QString()).contains(QStringLiteral("COMPRA TESTE")));

        // Per column, 5.0 adds 2000,01 + 10 + the ECF value + 5. The first column is 2000,01 + 10
        // + 170 + 5 = 2185,01, and the ECF values 100, 17, 30 and 40 give the others.
        QCOMPARE(apuValores(paginas, QStringLiteral("1.0 - DO ESTADO")), apuCinco(QStringLiteral("1.000,30")));
        // 2000,01 + 10 (entry invoice, exit CFOP) + ECF + series D
        QCOMPARE(apuValores(paginas, QStringLiteral("5.0 - PARA O ESTADO")),
                 (QStringList{"2.185,01", "2.115,01", "2.032,01", "2.045,01", "2.055,01"}));
        QCOMPARE(apuValores(paginas, QStringLiteral("6.0 - PARA OUTROS ESTADOS")),
                 apuCinco(QStringLiteral("1.234.567,89")));
        QVERIFY(amb->mensagens().mostradas().isEmpty());
    }

    // An invoice group and a transport group with the same CFOP and sums are two lines, as the
    // subtotal counts both.
    void gruposIguaisDuasLinhas()
    {
        // Same CFOP, same amounts, different source tables. Both lines must print, and 1.0 must
        // sum them to 200,00.
        apuNota(QStringLiteral("1"), 1, 1102, QStringLiteral("100"));
        apuTransporte(QStringLiteral("1"), 1, 1102, QStringLiteral("100"));
        RptApuracao r;
        r.inicializar();
        REL_PAGINAS_PDF(r, amb->pasta(), paginas);
        int linhas = 0;
        QCOMPARE(apuValores(paginas, QStringLiteral("1102"), &linhas), apuCinco(QStringLiteral("100,00")));
        QCOMPARE(linhas, 2);
        QCOMPARE(apuValores(paginas, QStringLiteral("1.0 - DO ESTADO")), apuCinco(QStringLiteral("200,00")));
    }

    // A missing cancelled flag counts as not cancelled in the lines as in the subtotals; an empty
    // flag and "1" leave the document out of both.
    void marcaCancelada_data()
    {
        QTest::addColumn<QString>("cancelada");
        QTest::addColumn<QString>("esperado");   // "" : no line
        // The expected column only decides whether a line exists. The amounts themselves are fixed
        // at 30 for the invoice and 20 for the transport.
        QTest::newRow("nulo") << QStringLiteral("NULL") << QStringLiteral("50,00");
        QTest::newRow("zero") << QStringLiteral("'0'") << QStringLiteral("50,00");
        QTest::newRow("vazio") << QStringLiteral("''") << QString();
        QTest::newRow("um") << QStringLiteral("'1'") << QString();
    }
    void marcaCancelada()
    {
        QFETCH(QString, cancelada);
        QFETCH(QString, esperado);
        apuNota(QStringLiteral("2"), 1, 5102, QStringLiteral("30"), cancelada);
        apuTransporte(QStringLiteral("2"), 1, 6102, QStringLiteral("20"), cancelada);
        RptApuracao r;
        r.inicializar();
        REL_PAGINAS_PDF(r, amb->pasta(), paginas);
        // An absent line means apuValores returns an empty list, and the subtotal falls back to
        // 0,00.
        const QString nota = esperado.isEmpty() ? QString() : QStringLiteral("30,00");
        const QString transp = esperado.isEmpty() ? QString() : QStringLiteral("20,00");
        QCOMPARE(apuValores(paginas, QStringLiteral("5102")), nota.isEmpty() ? QStringList() : apuCinco(nota));
        QCOMPARE(apuValores(paginas, QStringLiteral("6102")), transp.isEmpty() ? QStringList() : apuCinco(transp));
        QCOMPARE(apuValores(paginas, QStringLiteral("5.0 - PARA O ESTADO")),
                 apuCinco(nota.isEmpty() ? QStringLiteral("0,00") : nota));
        QCOMPARE(apuValores(paginas, QStringLiteral("6.0 - PARA OUTROS ESTADOS")),
                 apuCinco(transp.isEmpty() ? QStringLiteral("0,00") : transp));
    }

    // An entry invoice counts in its line exactly when it counts in the entries' subtotal.
    void marcaCanceladaEntrada_data() { marcaCancelada_data(); }
    void marcaCanceladaEntrada()
    {
        QFETCH(QString, cancelada);
        QFETCH(QString, esperado);
        apuNota(QStringLiteral("1"), 1, 1102, QStringLiteral("30"), cancelada);
        RptApuracao r;
        r.inicializar();
        REL_PAGINAS_PDF(r, amb->pasta(), paginas);
        const QString nota = esperado.isEmpty() ? QString() : QStringLiteral("30,00");
        QCOMPARE(apuValores(paginas, QStringLiteral("1102")), nota.isEmpty() ? QStringList() : apuCinco(nota));
        QCOMPARE(apuValores(paginas, QStringLiteral("1.0 - DO ESTADO")),
                 apuCinco(nota.isEmpty() ? QStringLiteral("0,00") : nota));
    }

    // The ECF line belongs to this declaration's readings, not to anybody's.
    void linhaEcf_data()
    {
        QTest::addColumn<bool>("nossa");
        QTest::addColumn<bool>("outra");
        QTest::addColumn<int>("linhas");
        QTest::newRow("só de outro contribuinte") << false << true << 0;
        QTest::newRow("nossa sem totais") << true << false << 1;
        QTest::newRow("as duas") << true << true << 1;
    }
    void linhaEcf()
    {
        QFETCH(bool, nossa);
        QFETCH(bool, outra);
        QFETCH(int, linhas);
        if (nossa)
            apuEcf(ApuIe, 1, QString(), QString(), QString());
        if (outra)
            apuEcf(ApuOutraIe, 1, QStringLiteral("1700"), QStringLiteral("80"), QStringLiteral("13.6"));
        RptApuracao r;
        r.inicializar();
        REL_PAGINAS_PDF(r, amb->pasta(), paginas);
        int n = 0;
        const QStringList v = apuValores(paginas, QStringLiteral("9998"), &n);
        QCOMPARE(n, linhas);
        if (linhas)
            QCOMPARE(v, apuCinco(QStringLiteral("0,00")));
        // 5.0 stays at zero in every row, so the other IE's reading does not leak into the
        // subtotal either.
        QCOMPARE(apuValores(paginas, QStringLiteral("5.0 - PARA O ESTADO")), apuCinco(QStringLiteral("0,00")));
    }

    // Empty amounts count as zero, line and subtotal alike, with no box.
    void valoresNulos()
    {
        // Two exit invoices have all amounts NULL and one has 4,5. The series-D range has NULL
        // amounts and a NULL cancelled flag, so it still counts, as zeros.
        apuNota(QStringLiteral("2"), 1, 5102, QStringLiteral("NULL"));
        apuNota(QStringLiteral("2"), 2, 6102, QStringLiteral("NULL"));
        apuNota(QStringLiteral("2"), 3, 6102, QStringLiteral("4.5"));
        apuSerieD(1, QStringLiteral("NULL"), QStringLiteral("NULL"));
        RptApuracao r;
        r.inicializar();
        REL_PAGINAS_PDF(r, amb->pasta(), paginas);
        QCOMPARE(apuValores(paginas, QStringLiteral("5102")), apuCinco(QStringLiteral("0,00")));
        QCOMPARE(apuValores(paginas, QStringLiteral("6102")), apuCinco(QStringLiteral("4,50")));
        QCOMPARE(apuValores(paginas, QStringLiteral("9999")), apuCinco(QStringLiteral("0,00")));
        // The first line that starts with TOTAL must show five zeros.
        QCOMPARE(apuValores(paginas, QStringLiteral("TOTAL")), apuCinco(QStringLiteral("0,00")));
        // No message may appear for the NULL amounts.
        QVERIFY(amb->mensagens().mostradas().isEmpty());
    }

    // Enough exit CFOPs for a second page: header and page label on each, subtotals after the rows.
    void duasPaginas()
    {
        // Writes forty-five exit invoices with CFOPs 5101 to 5145, one unit each. That gives
        // forty-five lines, enough to reach a second page.
        for (int i = 0; i < 45; ++i)
            apuNota(QStringLiteral("2"), i + 1, 5101 + i, QStringLiteral("1"));
        RptApuracao r;
        r.inicializar();
        REL_PAGINAS_PDF(r, amb->pasta(), paginas);
        QCOMPARE(paginas.size(), 2);
        for (int i = 0; i < 2; ++i) {
            QVERIFY(paginas[i].contains(QStringLiteral("LIVRO REGISTRO DE APURAÇÃO DO ICMS - RAICMS")));
            QVERIFY(paginas[i].contains(QStringLiteral("07/2015")));
            QVERIFY(paginas[i].contains(rotuloPagina(i + 1)));
        }
        // The last CFOP's line still prints in full, and 5.0 sums all forty-five units.
        QCOMPARE(apuValores(paginas, QStringLiteral("5145")), apuCinco(QStringLiteral("1,00")));
        QCOMPARE(apuValores(paginas, QStringLiteral("5.0 - PARA O ESTADO")), apuCinco(QStringLiteral("45,00")));
        QVERIFY(paginas[1].contains(QStringLiteral("SUBTOTAIS SAÍDAS")));
    }

    // A line's description: trimmed, cut at 98 characters, empty for a CFOP the table lacks.
    void descricaoDaLinha_data()
    {
        QTest::addColumn<QString>("gravada");
        QTest::addColumn<QString>("cfop");
        QTest::addColumn<QString>("esperada");
        // The description is 99 characters. The cut to 98 drops the final "C".
        const QString longa = QString(97, QLatin1Char('A')) + QStringLiteral("BC");
        QTest::newRow("com brancos") << QStringLiteral("  REMESSA  ") << QStringLiteral("5949") << QStringLiteral("REMESSA");
        QTest::newRow("longa") << longa << QStringLiteral("5949") << longa.left(98);
        QTest::newRow("ausente") << QStringLiteral("REMESSA") << QStringLiteral("5950") << QString();
    }
    void descricaoDaLinha()
    {
        QFETCH(QString, gravada);
        QFETCH(QString, cfop);
        QFETCH(QString, esperada);
        // INSERT OR REPLACE overwrites 5949's description for each row. Deleting 5950 guarantees
        // the "ausente" row finds no description.
        teste::executar(QStringLiteral("INSERT OR REPLACE INTO PELK_CFOP (CODIGO, DESCRICAO) VALUES ('5949', '%1')")
                            .arg(gravada));
        teste::executar(QStringLiteral("DELETE FROM PELK_CFOP WHERE CODIGO = '5950'"));
        QCOMPARE(descricaoCfop(cfop), esperada);
    }

    // The print menu's entry opens a preview of the register; "Fechar" discards it.
    void abrirPeloMenu()
    {
        // Looks for the viewer among the visible top-level widgets. QPointer becomes null if
        // "Fechar" deletes the viewer, so QTRY_VERIFY accepts either deletion or hiding.
        abrirRptApuracao(nullptr);
        VisualizadorRelatorio *v = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *c = qobject_cast<VisualizadorRelatorio *>(w); c && c->isVisible())
                v = c;
        QVERIFY(v);
        QCOMPARE(v->windowTitle(), QStringLiteral("LIVRO REGISTRO DE APURAÇÃO DO ICMS - RAICMS"));
        QPointer<VisualizadorRelatorio> aberto(v);
        const QList<QAction *> acoes = v->findChildren<QAction *>();
        for (QAction *a : acoes)
            if (a->text() == QStringLiteral("Fechar"))
                a->trigger();
        QTRY_VERIFY(aberto.isNull() || !aberto->isVisible());
    }

    // The register's missing printer passes silently; the sub-reports silence every error.
    void errosSilenciosos()
    {
        RptApuracao r;
        r.inicializar();
        // ErroSemImpressora raised on the register itself must not show a message.
        r.dispararErro(ErroSemImpressora, QStringLiteral("x"));
        // The exit sub-report is reached through the SubSaida control. The qobject_cast checks its
        // type before the data-source error is raised on it.
        auto *sub = static_cast<SubRelatorio *>(r.controle(QStringLiteral("SubSaida")))->relatorio();
        QVERIFY(qobject_cast<SubRptSaida *>(sub));
        sub->dispararErro(ErroFonteDados, QStringLiteral("consulta falhou"));
        QVERIFY(amb->mensagens().mostradas().isEmpty());
    }
};

PELK_TESTE(TstRptApuracao)
#include "tst_rpt_apuracao.moc"
