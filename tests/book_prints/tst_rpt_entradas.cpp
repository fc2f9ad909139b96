// The invoice books rendered to PDF: the book the request asks for, its lines (cancelled
// placeholders, transport invoices, interleaving by date and number, look-alike documents, empty
// amounts), the total line after several pages (its spaced letters read back as "TOTAL"), and how
// the print menu opens it.
#include "ProgramaTestes.h"
#include "../reports/ApoioRelatorios.h"
#include "ImpressoesDec0003.h"
#include "ModPelk.h"
#include "PelkTeste.h"
#include "RegistroLivrosNotas.h"
#include "RptEntradas.h"
#include "RptTaloes.h"

#include <QApplication>
#include <QRegularExpression>
#include <QtTest>

using namespace pelk;
using namespace pelk::livros;
using namespace pelk::relatorios;

namespace {

// Every row and the page header use this inscription; the header is expected to show it as
// "19.123.456-7". The period matches the "07/2015" that init makes current.
const QString EntIe = QStringLiteral("191234567");
const QString EntPeriodo = QStringLiteral("201507");

// One invoice: the five amounts are `valor` (SQL literal, "NULL" allowed) unless `total` differs.
void entNota(const QString &tipo, int num, const QString &entrada, const QString &valor,
             const QString &cancelada = QStringLiteral("'0'"), const QString &extras = QStringLiteral("0, 0, 0"),
             const QString &total = QString())
{
    // The three chained arg calls fill %1–%3, then %4, then %5–%9 in order. VAL_TOT_NOTA takes
    // `total` when given, else `valor`. Base, computed ICMS, exempt and other all take `valor`,
    // and `extras` fills rate, substitution ICMS and IPI. The issue date is fixed at 2015-06-30,
    // and `cancelada` goes in unquoted, so it must be a SQL literal. Example: ("1", 1003,
    // "2015-07-03", "1234.5", "'0'", "17, 10, 5") gives 1234.5 in five amounts, then 17, 10 and 5.
    teste::executar(QStringLiteral("INSERT INTO PELK_NOTAS_FISCAIS (IE, PERIODO, TIPO_DECLARACAO, TIPO, NUM_NOTA, MODELO,"
                                   " SERIE, SUB_SERIE, CFOP, UF_REMET_DEST, CNPJ_REMET_DEST, VAL_TOT_NOTA, VAL_BASE_CALCULO,"
                                   " VAL_ICMS_CALC, VAL_ISENTAS, VAL_OUTRAS, VAL_ALIQUOTA, VAL_ICMS_SUBST, VAL_IPI,"
                                   " DATAEMISSAO, DATAENTRADA, CANCELADA) VALUES (%1, '%2', '1', '%3', %4, '01', '1', '',"
                                   " 1102, 'QX', '11222333000181', %5, %6, %6, %6, %6, %7, '2015-06-30', '%8', %9)")
                        .arg(EntIe, EntPeriodo, tipo)
                        .arg(num)
                        .arg(total.isEmpty() ? valor : total, valor, extras, entrada, cancelada));
}

// A transport invoice laid out like the invoice entNota writes with the same arguments.
void entTransporte(const QString &tipo, int num, const QString &data, const QString &valor,
                   const QString &cancelada = QStringLiteral("'0'"))
{
    // The direction goes into TipoOperacao rather than a TIPO column. `valor` fills total, base,
    // ICMS, exempt and other, and the only date is DATA_EMISSAO. The table has no rate,
    // substitution or IPI columns, so the lines print those as 0,00.
    teste::executar(QStringLiteral("INSERT INTO PELK_NF_TRANSPORTE (IE, PERIODO, TIPO_DECLARACAO, NUM_NOTA, MODELO, SERIE,"
                                   " SUB_SERIE, CFOP, UF_DESTINATARIO, CNPJ_DESTINATARIO, VAL_TOT_NOTA, VAL_BASE_CALCULO,"
                                   " VAL_ICMS_CALC, VAL_ISENTAS, VAL_OUTRAS, DATA_EMISSAO, Cancelada, TipoOperacao)"
                                   " VALUES (%1, '%2', '1', %3, '01', '1', '', 1102, 'QX', '11222333000181', %4, %4, %4, %4,"
                                   " %4, '%5', %6, '%7')")
                        .arg(EntIe, EntPeriodo)
                        .arg(num)
                        .arg(valor, data, cancelada, tipo));
}

// Every page line whose blank-separated words include `palavra`, as its words.
QList<QStringList> entLinhas(const QStringList &paginas, const QString &palavra)
{
    // Splitting on runs of whitespace and comparing whole words keeps "1001" from matching "10010"
    // or "1.001,00". Matching lines come back in page order, each as its list of words.
    QList<QStringList> r;
    for (const QString &p : paginas)
        for (const QString &l : apoio_relatorios::linhasPagina(p)) {
            const QStringList palavras = l.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
            if (palavras.contains(palavra))
                r << palavras;
        }
    return r;
}

// The amounts ("1.234,56") among a line's words, in order.
QStringList entValores(const QStringList &palavras)
{
    // The pattern needs a digit first, then digits or dots, a comma and exactly two decimals.
    // "1.234,56" and "-45,10" match, while "19.123.456-7", "07/2015" and "1234.5" do not. The
    // static keeps it compiled once across calls.
    static const QRegularExpression valor(QStringLiteral("^-?\\d[\\d.]*,\\d\\d$"));
    QStringList r;
    for (const QString &w : palavras)
        if (valor.match(w).hasMatch())
            r << w;
    return r;
}

}  // namespace

// Each test slot runs against its own environment in `amb`, which init creates and cleanup
// releases.
class TstRptEntradas : public QObject {
    Q_OBJECT
    std::unique_ptr<teste::Ambiente> amb;

private slots:
    // A fresh database per test means no invoice from an earlier test reaches the report.
    void init()
    {
        amb = std::make_unique<teste::Ambiente>();
        QVERIFY(amb->abrirBancoNovo());
        // The declaration and taxpayer rows let the report find the header data for EntIe and
        // EntPeriodo.
        teste::executar(QStringLiteral("INSERT INTO PELK_DECLARACAO (IE, PERIODO, TIPO_DECLARACAO, ESTADO, REGIME)"
                                       " VALUES (%1, '%2', '1', '1', '1')")
                            .arg(EntIe, EntPeriodo));
        teste::executar(QStringLiteral("INSERT INTO PELK_CONTRIBUINTE (IE, [CNPJ/CPF], NOME) VALUES (%1,"
                                       " '11222333000181', 'COMERCIO LIVROS LTDA')")
                            .arg(EntIe));
        teste::definirContribuinte(EntIe, QStringLiteral("COMERCIO LIVROS LTDA"));
        teste::definirDeclaracao(QStringLiteral("07/2015"), QStringLiteral("1"));
        // The direction flag is shared, so clearing it stops one test's book from leaking into the
        // next.
        ModPelk::strTipoNota.clear();
    }
    void cleanup()
    {
        // Previews opened by menu are deleted here, so a later search of the top-level widgets
        // finds only that test's own windows.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<VisualizadorRelatorio *>(w))
                delete w;
        formulario::limparImpressoes();
        ModPelk::strTipoNota.clear();
        amb.reset();
    }

    // The direction picks title, headings and documents; the other direction's never print.
    void livroPorDirecao_data()
    {
        QTest::addColumn<QString>("tipoNota");
        // The four titles are checked in the same order as the label names in livroPorDirecao.
        QTest::addColumn<QStringList>("titulos");   // Label68, Label122, Label114, Label113
        QTest::addColumn<QStringList>("presentes");
        QTest::addColumn<QStringList>("ausentes");
        // In each row, every number in `presentes` must print on exactly one line and every number
        // in `ausentes` on none.
        QTest::newRow("entradas") << QStringLiteral("1")
                                  << QStringList{"LIVRO REGISTRO DE ENTRADAS - RE - MODELO 1", "REMETENTE CNPJ/CPF",
                                                 "IMPOSTO CRÉDITO", "DATA ENTRADA"}
                                  << QStringList{"7101", "7303"} << QStringList{"7202", "7404"};
        QTest::newRow("saidas") << QStringLiteral("2")
                                << QStringList{"LIVRO REGISTRO DE SAIDAS - RS - MODELO 2", "DESTINATÁRIO  CNPJ/CPF",
                                               "IMPOSTO DÉBITO", "DATA EMISSÃO"}
                                << QStringList{"7202", "7404"} << QStringList{"7101", "7303"};
        // The menu never asks for this; the layout's stored texts stay.
        QTest::newRow("outra") << QStringLiteral("3")
                               << QStringList{"NOTAS FISCAIS DE ENTRADA", "CÓDIGO EMITENTE", "IMPOSTO CRÉDITO",
                                              "DATA DO DOCUMENTO"}
                               << QStringList{} << QStringList{"7101", "7202", "7303", "7404"};
    }
    void livroPorDirecao()
    {
        QFETCH(QString, tipoNota);
        QFETCH(QStringList, titulos);
        QFETCH(QStringList, presentes);
        QFETCH(QStringList, ausentes);
        // This gives one invoice and one transport invoice for each direction, all of 10 on the
        // same day. The chosen book shows two of them, so the total reads 20,00.
        entNota(QStringLiteral("1"), 7101, QStringLiteral("2015-07-01"), QStringLiteral("10"));
        entNota(QStringLiteral("2"), 7202, QStringLiteral("2015-07-01"), QStringLiteral("10"));
        entTransporte(QStringLiteral("1"), 7303, QStringLiteral("2015-07-01"), QStringLiteral("10"));
        entTransporte(QStringLiteral("2"), 7404, QStringLiteral("2015-07-01"), QStringLiteral("10"));

        // The flag is read by inicializar, so it must be set before that call.
        ModPelk::strTipoNota = tipoNota;
        RptEntradas r;
        r.inicializar();
        // A later change of the shared flag does not turn this report into the other book.
        ModPelk::strTipoNota = tipoNota == QLatin1String("1") ? QStringLiteral("2") : QStringLiteral("1");
        const char *rotulos[] = {"Label68", "Label122", "Label114", "Label113"};
        for (int i = 0; i < 4; ++i)
            QCOMPARE(r.rotulo(QString::fromLatin1(rotulos[i]))->texto, titulos[i]);
        // The report is rendered to PDF in the environment's folder, and `paginas` receives each
        // page's text.
        REL_PAGINAS_PDF(r, amb->pasta(), paginas);
        QCOMPARE(paginas.size(), 1);
        QVERIFY2(paginas[0].contains(titulos[0]), qPrintable(paginas[0]));
        // The header items include the inscription and the CNPJ, both formatted, and the taxpayer
        // name set in init.
        for (const char *t : {"ESTADO DO ARDENA", "MORVANDA", "Inscrição Estadual", "19.123.456-7", "11.222.333/0001-81",
                              "COMERCIO LIVROS LTDA", "07/2015", "ORIGINAL", "DOCUMENTOS FISCAIS", "ICMS VALORES FISCAIS",
                              "Página Nº 001", "PELK - Declaração de Ulmaranda - MORVI - QX"})
            QVERIFY2(paginas[0].contains(QString::fromUtf8(t)), t);
        for (const QString &n : presentes)
            QCOMPARE(entLinhas(paginas, n).size(), 1);
        for (const QString &n : ausentes)
            QVERIFY2(entLinhas(paginas, n).isEmpty(), qPrintable(n));
        // The "outra" row prints no document, so there is no total line to check.
        if (presentes.isEmpty())
            return;
        // value(0) gives an empty list when no TOTAL line exists, so the comparison fails rather
        // than crashing. Five amounts sum 10 + 10 = 20,00, and substitution and IPI stay 0,00.
        QCOMPARE(entValores(entLinhas(paginas, QStringLiteral("TOTAL")).value(0)),
                 QStringList(5, QStringLiteral("20,00")) + QStringList(2, QStringLiteral("0,00")));
    }

    // Lines of the entry book: order, placeholders, transport invoices, look-alikes, empty amounts.
    void linhas()
    {
        // Cancelled, with amounts 500 and extras 17, 30, 40 stored, yet none of them may print or
        // count.
        entNota(QStringLiteral("1"), 1001, QStringLiteral("2015-07-02"), QStringLiteral("500"), QStringLiteral("'1'"),
                QStringLiteral("17, 30, 40"));
        entTransporte(QStringLiteral("1"), 1002, QStringLiteral("2015-07-03"), QStringLiteral("100"));
        entNota(QStringLiteral("1"), 1003, QStringLiteral("2015-07-03"), QStringLiteral("1234.5"), QStringLiteral("'0'"),
                QStringLiteral("17, 10, 5"));
        // Issued earlier but entered the same day: it sorts by its entry date.
        entNota(QStringLiteral("1"), 1000, QStringLiteral("2015-07-03"), QStringLiteral("1"), QStringLiteral("NULL"));
        // An invoice and a transport invoice whose columns read alike: two documents, two lines.
        entNota(QStringLiteral("1"), 1004, QStringLiteral("2015-07-04"), QStringLiteral("50"));
        entTransporte(QStringLiteral("1"), 1004, QStringLiteral("2015-07-04"), QStringLiteral("50"));
        // An amount left empty prints and counts as zero.
        entNota(QStringLiteral("1"), 1005, QStringLiteral("2015-07-05"), QStringLiteral("20"), QStringLiteral("'0'"),
                QStringLiteral("0, 0, 0"), QStringLiteral("NULL"));

        // The entry book reads both tables with TipoOperacao/TIPO "1".
        ModPelk::strTipoNota = QStringLiteral("1");
        RptEntradas r;
        r.inicializar();
        REL_PAGINAS_PDF(r, amb->pasta(), paginas);
        QCOMPARE(paginas.size(), 1);

        QStringList ordem;
        for (const QString &l : apoio_relatorios::linhasPagina(paginas[0])) {
            // Only the first 1000–1005 on each line is taken. On 03/07 the invoice 1000, the
            // transport 1002 and the invoice 1003 must come out by number across both tables.
            const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("\\b(100[0-5])\\b")).match(l);
            if (m.hasMatch())
                ordem << m.captured(1);
        }
        QCOMPARE(ordem, (QStringList{"1001", "1000", "1002", "1003", "1004", "1004", "1005"}));

        const QStringList cancelada = entLinhas(paginas, QStringLiteral("1001")).value(0);
        // A cancelled line keeps its entry date, model, series and number, and dashes replace the
        // fields that follow.
        QCOMPARE(cancelada.mid(0, 4), (QStringList{"02/07/2015", "01", "1", "1001"}));
        QCOMPARE(cancelada.mid(4, 3), (QStringList{"----", "--", "----"}));
        QCOMPARE(entValores(cancelada), QStringList(8, QStringLiteral("0,00")));
        QCOMPARE(cancelada.last(), QStringLiteral("CANC"));

        // The transport line is dated by its DATA_EMISSAO.
        const QStringList transporte = entLinhas(paginas, QStringLiteral("1002")).value(0);
        QCOMPARE(transporte.first(), QStringLiteral("03/07/2015"));
        QCOMPARE(entValores(transporte),
                 (QStringList{"100,00", "100,00", "0,00", "100,00", "100,00", "100,00", "0,00", "0,00"}));
        QVERIFY(!transporte.contains(QStringLiteral("CANC")));

        QCOMPARE(entValores(entLinhas(paginas, QStringLiteral("1003")).value(0)),
                 (QStringList{"1.234,50", "1.234,50", "17,00", "1.234,50", "1.234,50", "1.234,50", "10,00", "5,00"}));
        // Invoice 1005 has a NULL total, which must print as 0,00 in the first amount.
        QCOMPARE(entValores(entLinhas(paginas, QStringLiteral("1005")).value(0)).value(0), QStringLiteral("0,00"));

        // Cancelled 1001 is left out; everything else counts.
        QCOMPARE(entValores(entLinhas(paginas, QStringLiteral("TOTAL")).value(0)),
                 (QStringList{"1.435,50", "1.455,50", "1.455,50", "1.455,50", "1.455,50", "10,00", "5,00"}));
        // No message box was raised while loading or printing.
        QVERIFY(amb->mensagens().mostradas().isEmpty());
    }

    // The largest amount the program accepts, in every amount column of both books and in the
    // totals (of one document, and of two, which go past it), prints whole inside its column.
    void valoresMaximos_data()
    {
        QTest::addColumn<QString>("tipoNota");
        QTest::addColumn<int>("documentos");
        QTest::addColumn<QStringList>("esperados");
        const QString maior = QStringLiteral("99.999.999.999,99");
        const QString dobro = QStringLiteral("199.999.999.999,98");
        // With one document, its line holds seven maximal amounts and the total line seven more,
        // which makes the 14, plus the rate 100,00.
        QTest::newRow("entradas") << QStringLiteral("1") << 1 << QStringList(14, maior) + QStringList{"100,00"};
        QTest::newRow("saidas") << QStringLiteral("2") << 1 << QStringList(14, maior) + QStringList{"100,00"};
        QTest::newRow("totais acima do maior") << QStringLiteral("1") << 2
                                               << QStringList(14, maior) + QStringList(7, dobro);
    }
    void valoresMaximos()
    {
        QFETCH(QString, tipoNota);
        QFETCH(int, documentos);
        QFETCH(QStringList, esperados);
        // This is the SQL literal of the same maximum that esperados lists in printed form.
        const QString maior = QStringLiteral("99999999999.99");
        for (int i = 0; i < documentos; ++i)
            entNota(tipoNota, 7001 + i, QStringLiteral("2015-07-01"), maior, QStringLiteral("'0'"),
                    QStringLiteral("100, %1, %1").arg(maior));
        ModPelk::strTipoNota = tipoNota;
        RptEntradas r;
        r.inicializar();
        // Every expected text must lie inside its own box in the PDF; each miss comes back as one
        // line of `falhas`.
        const QStringList falhas = apoio_relatorios::valoresForaDasCaixas(r, amb->pasta(), esperados);
        QVERIFY2(falhas.isEmpty(), qPrintable(falhas.join(QLatin1Char('\n'))));
    }

    // Every field of a document's line stands on one baseline, the rate and an amount set
    // smaller to fit their columns among them.
    void umaLinhaDeBase()
    {
        entNota(QStringLiteral("1"), 7001, QStringLiteral("2015-07-01"), QStringLiteral("99999999999.99"),
                QStringLiteral("'0'"), QStringLiteral("18, 10, 5"));
        ModPelk::strTipoNota = QStringLiteral("1");
        RptEntradas r;
        r.inicializar();
        // executar gives the drawn items directly, so positions and fonts can be compared without
        // a PDF.
        const DocumentoRelatorio d = r.executar();
        const ItemDesenho *numero = nullptr;
        for (const ItemDesenho &i : d.paginas[0].itens)
            if (i.tipo == ItemDesenho::Tipo::Texto && i.texto == QLatin1String("7001"))
                numero = &i;
        QVERIFY(numero);
        QStringList linha;
        for (const ItemDesenho &i : d.paginas[0].itens)
            if (i.tipo == ItemDesenho::Tipo::Texto && !i.texto.isEmpty() && qAbs(i.caixa.top() - numero->caixa.top()) < 1) {
                linha << i.texto;
                QVERIFY2(qAbs(apoio_relatorios::linhaBase(i) - apoio_relatorios::linhaBase(*numero)) < 1,
                         qPrintable(QStringLiteral("%1 em %2 pontos").arg(i.texto).arg(i.fonte.tamanho)));
            }
        QVERIFY2(linha.contains(QStringLiteral("18,00")) && linha.contains(QStringLiteral("99.999.999.999,99")),
                 qPrintable(linha.join(QLatin1Char(' '))));
    }

    // The total line prints once, after the last line, with what every page added up.
    void totalAoFim_data()
    {
        QTest::addColumn<int>("documentos");
        QTest::addColumn<int>("canceladas");
        QTest::addColumn<QString>("total");
        // 60 outflow documents, 3 of them cancelled, span pages. The total is 57 × 1000 =
        // 57.000,00 in five amounts.
        QTest::newRow("duas paginas") << 60 << 3 << QStringLiteral("57.000,00");
        QTest::newRow("todas canceladas") << 2 << 2 << QStringLiteral("0,00");
    }
    void totalAoFim()
    {
        QFETCH(int, documentos);
        QFETCH(int, canceladas);
        QFETCH(QString, total);
        // i % 28 cycles the dates over 01–28 of July, so the documents interleave across days.
        for (int i = 0; i < documentos; ++i)
            entNota(QStringLiteral("2"), 5000 + i, QStringLiteral("2015-07-%1").arg(1 + i % 28, 2, 10, QLatin1Char('0')),
                    QStringLiteral("1000"), i < canceladas ? QStringLiteral("'1'") : QStringLiteral("'0'"),
                    QStringLiteral("0, 0, 0"));
        ModPelk::strTipoNota = QStringLiteral("2");
        RptEntradas r;
        r.inicializar();
        REL_PAGINAS_PDF(r, amb->pasta(), paginas);
        QCOMPARE(entLinhas(paginas, QStringLiteral("CANC")).size(), canceladas);
        for (int p = 0; p < paginas.size(); ++p) {
            QVERIFY(paginas[p].contains(QStringLiteral("LIVRO REGISTRO DE SAIDAS - RS - MODELO 2")));
            // Page numbers have three digits, e.g. p = 0 gives "Página Nº 001".
            QVERIFY(paginas[p].contains(QStringLiteral("Página Nº %1").arg(p + 1, 3, 10, QLatin1Char('0'))));
            // TOTAL appears on the last page and on no other.
            QCOMPARE(paginas[p].contains(QStringLiteral("TOTAL")), p == paginas.size() - 1);
        }
        // Above 40 documents the book must spill onto a second page.
        if (documentos > 40)
            QVERIFY(paginas.size() >= 2);
        const QStringList totais = entValores(entLinhas(paginas, QStringLiteral("TOTAL")).value(0));
        QCOMPARE(totais.mid(0, 5), QStringList(5, total));
        QCOMPARE(totais.mid(5), QStringList(2, QStringLiteral("0,00")));
    }

    // Entries 1 and 2 open one report each time, for the direction of the request alone, beside a
    // preview still open; entry 3 opens the talão book. No printer: this book shows no box.
    void menu()
    {
        registrarLivrosNotas();
        // The helper runs the opener registered for the entry, then returns the open preview
        // holding an RptEntradas of the requested direction, or null.
        auto abrir = [](int entrada, const QString &tipoNota) -> RptEntradas * {
            formulario::PedidoImpressao p;
            p.entrada = entrada;
            p.tipoNota = tipoNota;
            formulario::aberturaImpressao(entrada)(p);
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *v = qobject_cast<VisualizadorRelatorio *>(w))
                    if (auto *r = qobject_cast<RptEntradas *>(v->relatorio()); r && r->tipoNota() == tipoNota)
                        return r;
            return nullptr;
        };
        // The shared flag points at the outflow book while the entry book is requested, so only
        // the request may decide.
        ModPelk::strTipoNota = QStringLiteral("2");
        RptEntradas *entradas = abrir(formulario::EntradaLivroEntradas, QStringLiteral("1"));
        QVERIFY(entradas);
        RptEntradas *saidas = abrir(formulario::EntradaLivroSaidas, QStringLiteral("2"));
        QVERIFY(saidas);
        // A second request opens its own report instead of reusing the preview still open.
        QVERIFY(saidas != entradas);
        QCOMPARE(entradas->rotulo(QStringLiteral("Label68"))->texto, QStringLiteral("LIVRO REGISTRO DE ENTRADAS - RE - MODELO 1"));
        QCOMPARE(saidas->rotulo(QStringLiteral("Label68"))->texto, QStringLiteral("LIVRO REGISTRO DE SAIDAS - RS - MODELO 2"));
        QCOMPARE(saidas->pagina().orientacao, 2);
        QCOMPARE(saidas->pagina().margemEsquerda, 600);

        formulario::PedidoImpressao p;
        p.entrada = formulario::EntradaTaloes;
        // The talão entry takes the same request path and must leave an RptTaloes preview open.
        formulario::aberturaImpressao(formulario::EntradaTaloes)(p);
        bool talao = false;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *v = qobject_cast<VisualizadorRelatorio *>(w))
                talao = talao || qobject_cast<RptTaloes *>(v->relatorio());
        QVERIFY(talao);

        // A missing-printer error on this book must not raise a message box.
        saidas->dispararErro(ErroSemImpressora, QStringLiteral("x"));
        QVERIFY(amb->mensagens().mostradas().isEmpty());
    }
};

PELK_TESTE(TstRptEntradas)
#include "tst_rpt_entradas.moc"
