// The other-credit detail (items 030 to 037): the lines each period lists, the total into item
// 023, payment lines 07 and 10, and the popup on the declaration form.
#include "ProgramaTestes.h"
#include "ApoioFichas.h"
#include "FixturaApuracao.h"
#include "FichaOutrosCreditos.h"
#include "OutrosCreditos.h"

#include <QLineEdit>
#include <QtTest>

using namespace pelk;
using namespace pelk::apuracao;
using namespace pelk::formulario;
using namespace pelk::teste;
using namespace pelk::teste::apuracao;

namespace {

// Reduces each credit line to its first three characters, the item number as text, such as "031".
QStringList numeros(const QList<LinhaCredito> &linhas)
{
    QStringList r;
    for (const LinhaCredito &l : linhas)
        r << l.texto.left(3);
    return r;
}

// The legal basis that N00004's line shows up to 201202. From 201203 a shorter text replaces it.
const QString TextoN00004Antigo = QStringLiteral(
    "Imposto recolhido correspondente ao estoque apurado por desenquadramento do regime de MEE ou Simples Nacional e "
    "do Imposto pago por situação Irregular conforme Artigo 247 do Decreto 13.500/2008.");

}  // namespace

class TstOutrosCreditos : public QObject, BaseFichas {
    Q_OBJECT

private slots:
    void initTestCase() { iniciarFichas(); }
    void cleanupTestCase() { encerrarFichas(); }
    // The shipped database holds 8 occurrences. Cases that insert or delete occurrences leave a
    // different count, so the database is rebuilt before the next case.
    void init()
    {
        // A case may have changed the shipped occurrences: start again from a fresh database.
        if (contar(QStringLiteral("SELECT count(*) FROM PELK_OCORRENCIAS")) != 8) {
            amb->apagarBanco();
            QVERIFY(amb->abrirBancoNovo());
        }
        // Resets the forms after the database is settled, so every case starts from the same
        // sheet.
        reiniciarFichas();
    }

    // ---- the lines of each period ----------------------------------------------------------

    void linhasPorPeriodo_data()
    {
        // Each row gives a period, the item numbers its credit lines must show in order, and
        // N00004's text for that period.
        QTest::addColumn<int>("periodo");
        QTest::addColumn<QStringList>("linhas");
        QTest::addColumn<QString>("textoN00004");   // the legal basis shown on N00004's line
        const QString antigo = TextoN00004Antigo;
        const QString atual =
            QStringLiteral("Imposto recolhido por situação Irregular conforme Artigo 247 do Decreto 13.500/2008.");
        // Every line listed is an item the assessment items store for the period.
        QTest::newRow("200808") << 200808 << QStringList{"030", "031", "032", "033", "034", "035"} << antigo;
        // From 200809 item 030 drops out and the list starts at 031.
        QTest::newRow("200809") << 200809 << QStringList{"031", "032", "033", "034", "035"} << antigo;
        QTest::newRow("201002") << 201002 << QStringList{"031", "032", "033", "034", "035"} << antigo;
        // Item 036 joins in 201003.
        QTest::newRow("201003") << 201003 << QStringList{"031", "032", "033", "034", "035", "036"} << antigo;
        QTest::newRow("201202") << 201202 << QStringList{"031", "032", "033", "034", "035", "036"} << antigo;
        // Item 037 joins in 201203, and N00004's text changes to the shorter one.
        QTest::newRow("201203") << 201203 << QStringList{"031", "032", "033", "034", "035", "036", "037"} << atual;
    }
    // Checks that the lines read from the occurrences and the item list for the period agree. It
    // also checks that each line's prefix matches its own item field, and checks the texts of item
    // 033 and of the first line.
    void linhasPorPeriodo()
    {
        QFETCH(int, periodo);
        QFETCH(QStringList, linhas);
        QFETCH(QString, textoN00004);
        const QList<LinhaCredito> lidas = linhasOutrosCreditos(periodo, lerOcorrenciasCredito());
        QCOMPARE(numeros(lidas), linhas);
        QStringList itens;
        for (int i : itensOutrosCreditos(periodo))
            itens << QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0'));
        QCOMPARE(itens, linhas);
        // A line whose text number and item number differ would fail here.
        for (const LinhaCredito &l : lidas)
            QCOMPARE(l.texto.left(3).toInt(), l.item);
        // N00004 stands on item 033's line.
        const LinhaCredito n4 = lidas.at(linhas.indexOf(QStringLiteral("033")));
        // The line joins the item number, its title and " --> " before the legal text.
        QCOMPARE(n4.texto, QStringLiteral("033 - Antecipação Total --> ") + textoN00004);
        // Drops the three-digit number and keeps the title before " --> ". Only 200808 starts at
        // item 030 ("Restituição"); the later periods start at item 031 ("Crédito Presumido").
        QCOMPARE(lidas.first().texto.section(QStringLiteral(" --> "), 0, 0).mid(3),
                 periodo < 200809 ? QStringLiteral(" - Restituição") : QStringLiteral(" - Crédito Presumido"));
    }

    // Adds an occurrence of event 'Outro' on item 038 and one of event 'Débito' on item 039.
    // Neither may become a line, and no message may appear. The new rows also trigger the rebuild
    // in init.
    void ocorrenciasDeOutrosEventosOuAlemDoUltimoItem()
    {
        executar(QStringLiteral("INSERT INTO PELK_OCORRENCIAS VALUES ('N00009', 'Outro', 'Base', '1', '038')"));
        executar(QStringLiteral("INSERT INTO PELK_OCORRENCIAS VALUES ('N00010', 'Débito', 'Base', '2', '039')"));
        QCOMPARE(numeros(linhasOutrosCreditos(201406, lerOcorrenciasCredito())),
                 (QStringList{"031", "032", "033", "034", "035", "036", "037"}));
        QVERIFY(msgs().mostradas().isEmpty());
    }

    // For 09/2008 the grid holds the five items 031 to 035. Column 0 of row 1 carries item 032's
    // text, and its value column starts empty.
    void gradeDoFormulario()
    {
        DadosDeclaracao d;
        d.periodo = QStringLiteral("09/2008");
        auto f = abrir(d);
        ABGrid &m = f->abgCredito();
        QCOMPARE(m.RowCount(), 5);
        QCOMPARE(m.ArrayGrid(0, 1).toString().left(3), QStringLiteral("032"));
        QCOMPARE(m.ArrayGrid(1, 1).toString(), QString());
        // The popup frame exists from the start but stays hidden until the popup is opened.
        QVERIFY(f->findChild<QWidget *>(QStringLiteral("Fra_Creditos")));
        QVERIFY(f->findChild<QWidget *>(QStringLiteral("Fra_Creditos"))->isHidden());
    }

    // ---- total and payment lines -----------------------------------------------------------

    void calculo_data()
    {
        // Both payment columns hold two values split by "|": the computed amount and what is still
        // to pay.
        QTest::addColumn<int>("periodo");
        QTest::addColumn<QString>("v032");
        QTest::addColumn<QString>("v033");
        QTest::addColumn<QString>("pago07");
        QTest::addColumn<QString>("pago10");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("linha07");   // "apurado|a recolher" ("-" for an emptied cell)
        QTest::addColumn<QString>("linha10");   // "" when line 10 is not written

        QTest::newRow("nada pago") << 201406 << "100,00" << "" << "" << "" << "100,00" << "100,00|100,00"
                                   << "0,00|0,00";
        // Trace: 100 - 40 paid = 60,00 still to pay.
        QTest::newRow("parte paga") << 201406 << "100,00" << "" << "40,00" << "" << "100,00" << "100,00|60,00"
                                    << "0,00|0,00";
        // A full or larger payment leaves nothing to pay, so the cell is emptied and shows "-".
        QTest::newRow("tudo pago") << 201406 << "100,00" << "" << "100,00" << "" << "100,00" << "100,00|-"
                                   << "0,00|0,00";
        QTest::newRow("pago a mais") << 201406 << "100,00" << "" << "150,00" << "" << "100,00" << "100,00|-"
                                     << "0,00|0,00";
        QTest::newRow("zero sem pagamento") << 201406 << "" << "" << "" << "" << "0,00" << "0,00|0,00" << "0,00|0,00";
        QTest::newRow("033 na linha 10") << 201203 << "10,00" << "25,50" << "" << "5,00" << "35,50" << "10,00|10,00"
                                         << "25,50|20,50";
        QTest::newRow("033 antes de 201203") << 201202 << "10,00" << "25,50" << "" << "5,00" << "35,50" << "10,00|10,00"
                                             << "";
    }
    // Builds items 031 to 033 with 031 fixed at zero. An empty cell passes through br like any
    // other value and comes out as 0,00.
    void calculo()
    {
        QFETCH(int, periodo);
        QFETCH(QString, v032);
        QFETCH(QString, v033);
        QFETCH(QString, pago07);
        QFETCH(QString, pago10);
        QFETCH(QString, total);
        QFETCH(QString, linha07);
        QFETCH(QString, linha10);
        const QList<ValorCredito> linhas = {{QStringLiteral("031 - A"), br(QStringLiteral("0"))},
                                            {QStringLiteral("032 - B"), br(v032)},
                                            {QStringLiteral("033 - C"), br(v033)}};
        const ResultadoOutrosCreditos r = calcularOutrosCreditos(periodo, linhas, br(pago07), br(pago10));
        // An absent line describes as an empty string; a line with nothing to pay shows "-".
        auto descrever = [](const std::optional<LinhaAntecipacao> &l) {
            if (!l)
                return QString();
            const QString aRecolher = l->aRecolher ? l->aRecolher->padrao() : QStringLiteral("-");
            return l->apurado.padrao() + QLatin1Char('|') + aRecolher;
        };
        QCOMPARE(r.total.padrao(), total);
        QCOMPARE(descrever(r.linha07), linha07);
        QCOMPARE(descrever(r.linha10), periodo >= 201203 ? linha10 : QString());
    }

    // Uses the fake payments sheet. The grid is addressed as column, row.
    void recalculoNoFormulario()
    {
        registrarQuadroFalso(quadro);
        DadosDeclaracao d;
        d.periodo = QStringLiteral("06/2014");
        auto f = abrir(d);
        // Rows 0…6 are items 031…037: 032 is row 1, 033 row 2.
        f->abgCredito().ArrayGrid(1, 0, QStringLiteral("1.000,50"));
        f->abgCredito().ArrayGrid(1, 1, QStringLiteral("100"));
        f->abgCredito().ArrayGrid(1, 2, QStringLiteral("30,00"));
        quadro.recolhido.insert(7, Moeda::deCentavos(4000));
        recalcularOutrosCreditos(*f);
        QCOMPARE(f->itens().texto(23), QStringLiteral("1.130,50"));
        QCOMPARE(quadro.celula(7, 1), QStringLiteral("100,00"));
        QCOMPARE(quadro.celula(7, 3), QStringLiteral("60,00"));
        QCOMPARE(quadro.celula(10, 1), QStringLiteral("30,00"));
        QCOMPARE(quadro.celula(10, 3), QStringLiteral("30,00"));
        // Only the two payment lines the credits feed are shown.
        QCOMPARE(quadro.mostrado.keys(), (QList<int>{7, 10}));
        QVERIFY(msgs().mostradas().isEmpty());
    }

    // No fake sheet is registered here, yet the total still reaches item 023.
    void semLinhasDeRecolhimentoNadaEscrito()
    {
        auto f = abrir(DadosDeclaracao());
        f->abgCredito().ArrayGrid(1, 1, QStringLiteral("100,00"));
        recalcularOutrosCreditos(*f);
        QCOMPARE(f->itens().texto(23), QStringLiteral("100,00"));
        // The payment lines are the payments sheet's: not plugged in, nothing is shown and
        // nothing fails.
        QVERIFY(!quadroRecolhimentoRegistrado());
        QVERIFY(msgs().mostradas().isEmpty());
    }

    // With every occurrence deleted the grid has no rows. The stale 5,00 in item 023 is
    // overwritten with 0,00, and nothing is handed to the payments sheet.
    void semOcorrenciasTotalZero()
    {
        registrarQuadroFalso(quadro);
        executar(QStringLiteral("DELETE FROM PELK_OCORRENCIAS"));
        auto f = abrir(DadosDeclaracao());
        QCOMPARE(f->abgCredito().RowCount(), 0);
        f->itens().definir(23, br(QStringLiteral("5,00")));
        recalcularOutrosCreditos(*f);
        QCOMPARE(f->itens().texto(23), QStringLiteral("0,00"));
        QVERIFY(quadro.entregas.isEmpty());
        QVERIFY(msgs().mostradas().isEmpty());
    }

    // ---- the popup ---------------------------------------------------------------------------

    void abrirEFechar()
    {
        // Row 3 is item 034.
        auto f = abrir(DadosDeclaracao());
        f->TabDec()->setCurrentIndex(FichaApuracao);
        f->abgCredito().ArrayGrid(1, 3, QStringLiteral("12,34"));
        // Opening the popup disables the tabs, shows the frame and writes the sum into both the
        // total box and item 023.
        abrirOutrosCreditos(*f);
        QWidget *frame = f->findChild<QWidget *>(QStringLiteral("Fra_Creditos"));
        QVERIFY(frame->isVisible());
        QVERIFY(!f->TabDec()->isEnabled());
        QVERIFY(frame->isEnabled());
        QCOMPARE(f->findChild<QLineEdit *>(QStringLiteral("txtValTotSoma"))->text(), QStringLiteral("12,34"));
        QCOMPARE(f->itens().texto(23), QStringLiteral("12,34"));

        // Clears item 023 first, so the 12,34 after closing proves that closing recomputes the
        // total.
        f->itens().definir(23, Moeda());
        fecharOutrosCreditos(*f);
        QVERIFY(!frame->isVisible());
        QVERIFY(f->TabDec()->isEnabled());
        QCOMPARE(f->itens().texto(23), QStringLiteral("12,34"));
        QVERIFY(msgs().mostradas().isEmpty());
    }

    void filtroDeTeclas_data()
    {
        // Digits, the comma and key code 8 pass through unchanged; any other key comes back as 0.
        QTest::addColumn<int>("tecla");
        QTest::addColumn<int>("resultado");
        QTest::newRow("digito") << int('7') << int('7');
        QTest::newRow("virgula") << int(',') << int(',');
        QTest::newRow("retrocesso") << 8 << 8;
        QTest::newRow("letra") << int('a') << 0;
        QTest::newRow("sinal") << int('-') << 0;
    }
    void filtroDeTeclas()
    {
        QFETCH(int, tecla);
        QFETCH(int, resultado);
        auto f = abrir(DadosDeclaracao());
        // The handler rewrites the key in place, so after the signal the variable holds the
        // filtered key.
        emit f->GrdCredito()->KeyPress(tecla);
        QCOMPARE(tecla, resultado);
    }

    // A declaration whose estado is "3" opens with the value column locked.
    void somenteLeituraNaoDigita()
    {
        DadosDeclaracao d;
        d.estado = QStringLiteral("3");
        auto f = abrir(d);
        abrirOutrosCreditos(*f);
        QVERIFY(f->GrdCredito()->coluna(1).travada);
        fecharOutrosCreditos(*f);
    }
};

PELK_TESTE(TstOutrosCreditos)
#include "tst_outroscreditos.moc"
