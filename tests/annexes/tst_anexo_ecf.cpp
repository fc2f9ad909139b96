// The ECF side of the annex workspace: the search over the declaration's coupons (filters bound,
// typed keys filtered), the chosen coupon with its items and totals, and the deletion of the
// whole annex or of one cash register, which must leave other declarations alone and claim
// success only when rows really went.
#include "ProgramaTestes.h"
#include "ApoioEspaco.h"

#include "Mensagens.h"

#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using namespace pelk;
using namespace pelk::teste;
using namespace pelk::teste::espaco;

namespace {

// Three coupons of the declaration on two cash registers, one with an apostrophe in its serial,
// items of the first, and one coupon with its item in the next month's declaration.
void ecfPgDados()
{
    // The second argument is the CCF and the third the COO: the search data pairs this serial with
    // 7 and finds CCF 6 by COO 100. Amounts are invariant text with a decimal point.
    cupom(QStringLiteral("BE0512SC5600000012"), 7, 101, QStringLiteral("2015-07-08"), QStringLiteral("48.1"),
          QStringLiteral("12345678909"));
    // No CPF/CNPJ is given, so this coupon's last cell stays empty in the list.
    cupom(QStringLiteral("BE0512SC5600000012"), 6, 100, QStringLiteral("2015-07-09"), QStringLiteral("0.2"));
    // The apostrophe makes the search, the item lookup and the deletion by serial each deal with a
    // quote inside the text.
    cupom(QStringLiteral("AB'12"), 1, 55, QStringLiteral("2015-07-08"), QStringLiteral("1234.5"),
          QStringLiteral("11222333000181"));
    // Item 2 is inserted before item 1 so the item list has to sort them; 8.1 and 40 add up to the
    // coupon's 48.1.
    item(QStringLiteral("BE0512SC5600000012"), 7, 101, 2, QStringLiteral("8.1"));
    item(QStringLiteral("BE0512SC5600000012"), 7, 101, 1, QStringLiteral("40"));
    item(QStringLiteral("AB'12"), 1, 55, 1, QStringLiteral("1234.5"));
    // This coupon belongs to the next month's declaration, so every listing and deletion here must
    // leave it and its item alone.
    cupom(QStringLiteral("BE0512SC5600000012"), 9, 300, QStringLiteral("2015-08-03"), QStringLiteral("5"),
          QStringLiteral("NULL"), OutroPeriodo);
    item(QStringLiteral("BE0512SC5600000012"), 9, 300, 1, QStringLiteral("5"), OutroPeriodo);
}

// Counts one table's rows of the declaration, with IE, period and Tipo pasted in unquoted. A null
// `serie` means every serial, while an empty one would filter on an empty serial. Apostrophes are
// doubled, so AB'12 becomes 'AB''12'.
int ecfPgLinhas(const QString &tabela, const QString &periodo, const QString &serie = QString())
{
    QString sql = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE IE = %2 AND Periodo = %3 AND Tipo = %4")
                      .arg(tabela, Ie, periodo, Tipo);
    if (!serie.isNull())
        sql += QStringLiteral(" AND NFabricacao = '%1'").arg(QString(serie).replace(QLatin1Char('\''), "''"));
    return contar(sql);
}

}  // namespace

// Each test gets a new database holding the declaration and the rows of ecfPgDados, a visible
// Dec0015 window opened after those rows exist, and an empty message log.
class TstAnexoEcf : public QObject {
    Q_OBJECT
    std::unique_ptr<Ambiente> amb;
    std::unique_ptr<Dec0015> w;

    // The search boxes by index are 0 for the serial, 1 for the CPF/CNPJ and 3 for the COO; the
    // date has its own masked box.
    QLineEdit *pesq(int i) { return controle<QLineEdit>(w.get(), QStringLiteral("txtECFDetalhePesq(%1)").arg(i)); }
    ListView *documentos() { return controle<ListView>(w.get(), QStringLiteral("ltvECFDetalhe")); }
    ListView *itens() { return controle<ListView>(w.get(), QStringLiteral("ltvECFTotalizador")); }
    QString rotulo(const char *nome) { return controle<QLabel>(w.get(), QLatin1String(nome))->text(); }
    QString detalhe(int i)
    {
        return controle<QLineEdit>(w.get(), QStringLiteral("txtECFDetalhe(%1)").arg(i))->text();
    }
    void abrir()
    {
        w = std::make_unique<Dec0015>();
        w->resize(1300, 640);
        w->show();
        // Waiting until the window is exposed lets the QTest key and mouse events reach shown
        // widgets.
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    }

private slots:
    void init()
    {
        amb = std::make_unique<Ambiente>();
        QVERIFY(amb->abrirBancoNovo());
        abrirDeclaracao();
        ecfPgDados();
        abrir();
        // The log is cleared after the window opens, so tests see only the messages their own
        // steps produce.
        amb->mensagens().limpar();
    }
    void cleanup()
    {
        // The window is destroyed while the environment it was opened in still exists.
        w.reset();
        amb.reset();
    }

    void pesquisa_data()
    {
        QTest::addColumn<QString>("serie");   // typed key by key
        QTest::addColumn<QString>("cpfCnpj");
        QTest::addColumn<QString>("data");    // typed into the masked box
        QTest::addColumn<QString>("coo");
        QTest::addColumn<QStringList>("esperados");   // "serial|CCF" in list order

        // This order shows the sort: AB'12 comes first by serial, then CCF 7 before CCF 6 because
        // 08/07 comes before 09/07.
        const QStringList todos = {"AB'12|1", "BE0512SC5600000012|7", "BE0512SC5600000012|6"};
        QTest::newRow("nothing typed: every coupon, by serial, date, CCF") << "" << "" << "" << "" << todos;
        QTest::newRow("only blanks count as nothing") << "   " << "" << "" << "" << todos;
        // The box shows this serial in upper case, as checked after typing, and it matches.
        QTest::newRow("lower-case serial") << "be0512sc5600000012" << "" << "" << ""
                                           << QStringList{"BE0512SC5600000012|7", "BE0512SC5600000012|6"};
        // Blanks at the front of a serial are not trimmed away, so no serial matches.
        QTest::newRow("leading blank finds nothing") << " BE0512SC5600000012" << "" << "" << "" << QStringList();
        QTest::newRow("apostrophe in the serial") << "AB'12" << "" << "" << "" << QStringList{"AB'12|1"};
        QTest::newRow("CPF") << "" << "12345678909" << "" << "" << QStringList{"BE0512SC5600000012|7"};
        // The date is typed as ddmmyyyy digits into the mask; 08072015 matches both coupons of
        // 2015-07-08.
        QTest::newRow("whole date") << "" << "" << "08072015" << "" << QStringList{"AB'12|1", "BE0512SC5600000012|7"};
        // A partial date does not act as a prefix: it matches nothing.
        QTest::newRow("part of a date") << "" << "" << "0807" << "" << QStringList();
        QTest::newRow("COO") << "" << "" << "" << "100" << QStringList{"BE0512SC5600000012|6"};
        QTest::newRow("serial and date") << "BE0512SC5600000012" << "" << "09072015" << ""
                                         << QStringList{"BE0512SC5600000012|6"};
    }
    // The filters narrow the declaration's coupons (never another declaration's), whatever the
    // user types, and the totals follow the rows listed.
    void pesquisa()
    {
        QFETCH(QString, serie);
        QFETCH(QString, cpfCnpj);
        QFETCH(QString, data);
        QFETCH(QString, coo);
        QFETCH(QStringList, esperados);
        QTest::keyClicks(pesq(0), serie);
        QTest::keyClicks(pesq(1), cpfCnpj);
        // Focus and a cursor at position 0 make the typed digits fill the mask from its first
        // slot.
        auto *mascara = controle<QLineEdit>(w.get(), QStringLiteral("MskDataEmissaoPesq"));
        mascara->setFocus();
        mascara->setCursorPosition(0);
        QTest::keyClicks(mascara, data);
        QTest::keyClicks(pesq(3), coo);
        // An all-blank serial has nothing to upper-case, so the box is not checked in that case.
        if (!serie.trimmed().isEmpty())
            QCOMPARE(pesq(0)->text(), serie.toUpper());
        QTest::mouseClick(controle<QPushButton>(w.get(), QStringLiteral("cmdECFBuscar")), Qt::LeftButton);

        QStringList achados;
        for (int i = 0; i < documentos()->rowCount(); ++i)
            achados << documentos()->text(i, 0) + QLatin1Char('|') + documentos()->text(i, 1);
        QCOMPARE(achados, esperados);
        QCOMPARE(rotulo("lblTotalRegistros"), QString::number(esperados.size()));
        // No message box may appear for any input, apostrophe included; on failure the texts of
        // any that did appear are printed.
        QVERIFY2(amb->mensagens().mostradas().isEmpty(), qPrintable(amb->mensagens().textos().join("; ")));
    }

    // Letters never reach the CPF/CNPJ and COO boxes; digits and backspace do.
    void digitacao()
    {
        for (int i : {1, 3}) {
            // Letters, the dash and the blank are dropped, leaving 123.
            QTest::keyClicks(pesq(i), QStringLiteral("1a2-B 3"));
            QCOMPARE(pesq(i)->text(), QStringLiteral("123"));
            QTest::keyClick(pesq(i), Qt::Key_Backspace);
            QCOMPARE(pesq(i)->text(), QStringLiteral("12"));
        }
    }

    // The first list as loaded: formats of every column, empty cells for Null, and the totals
    // summed exactly (48,10 + 0,20 + 1.234,50).
    void listaETotais()
    {
        // The CPF 12345678909 shows padded to 14 digits, and the coupon without one has an empty
        // last cell. The sum label adds the sixth column, which holds the amount given to cupom,
        // not the fifth.
        QCOMPARE(linhasLista(documentos()),
                 QStringList({"AB'12|1|55|08/07/2015|1.235,50|1.234,50|123,45|1,00|0,00|11222333000181",
                              "BE0512SC5600000012|7|101|08/07/2015|49,10|48,10|4,81|1,00|0,00|00012345678909",
                              "BE0512SC5600000012|6|100|09/07/2015|1,20|0,20|0,02|1,00|0,00|"}));
        QCOMPARE(rotulo("lblTotalRegistros"), QStringLiteral("3"));
        QCOMPARE(rotulo("lblSomaRegistros"), QStringLiteral("1.282,80"));
        // No coupon is chosen yet, so the item list and its totals are empty.
        QCOMPARE(rotulo("lblTotalRegistrosItens"), QStringLiteral("0"));
        QCOMPARE(rotulo("lblSomaRegistrosItens"), QStringLiteral("0,00"));
    }

    // A chosen coupon fills the ten boxes and lists its own items in item order; a new search
    // empties both while the item totals keep the last coupon's figures.
    void cupomEscolhido()
    {
        // Row 1 is CCF 7 of BE0512SC5600000012, in the list order shown above.
        clicarLinha(documentos(), 1);
        const QStringList caixas = {"BE0512SC5600000012", "7", "101", "08/07/2015", "49,10",
                                    "48,10", "4,81", "1,00", "0,00", "00012345678909"};
        for (int i = 0; i < 10; ++i)
            QCOMPARE(detalhe(i), caixas.at(i));
        QCOMPARE(linhasLista(itens()), QStringList({"1|40,00|1,50|T17,00|2,5", "2|8,10|1,50|T17,00|2,5"}));
        QCOMPARE(rotulo("lblTotalRegistrosItens"), QStringLiteral("2"));
        // 40,00 + 8,10 = 48,10, the same as the coupon's amount.
        QCOMPARE(rotulo("lblSomaRegistrosItens"), QStringLiteral("48,10"));

        // The serial with an apostrophe finds its own item.
        clicarLinha(documentos(), 0);
        QCOMPARE(itens()->rowCount(), 1);
        QCOMPARE(rotulo("lblSomaRegistrosItens"), QStringLiteral("1.234,50"));

        QTest::mouseClick(controle<QPushButton>(w.get(), QStringLiteral("cmdECFBuscar")), Qt::LeftButton);
        for (int i = 0; i < 10; ++i)
            QVERIFY(detalhe(i).isEmpty());
        QCOMPARE(itens()->rowCount(), 0);
        QCOMPARE(rotulo("lblTotalRegistrosItens"), QStringLiteral("1"));
        QCOMPARE(rotulo("lblSomaRegistrosItens"), QStringLiteral("1.234,50"));
        QVERIFY(amb->mensagens().mostradas().isEmpty());
    }

    // The serial box of the delete frame is there only for "Uma Máquina".
    void opcaoExclusao()
    {
        auto *caixa = controle<QLineEdit>(w.get(), QStringLiteral("txtECFDetalheExclusao"));
        // The disabled state shows both in isEnabled and in this grey base colour, so both are
        // checked each time.
        const QColor cinza(0xE0, 0xE0, 0xE0);
        QVERIFY(!caixa->isEnabled());
        QCOMPARE(caixa->palette().color(QPalette::Base), cinza);
        QTest::mouseClick(controle<QRadioButton>(w.get(), QStringLiteral("optECFExclusao(1)")), Qt::LeftButton);
        QVERIFY(caixa->isEnabled());
        QVERIFY(caixa->palette().color(QPalette::Base) != cinza);
        QTest::keyClicks(caixa, QStringLiteral("BE05"));
        // Switching back empties the box, so a serial typed for one machine does not linger.
        QTest::mouseClick(controle<QRadioButton>(w.get(), QStringLiteral("optECFExclusao(0)")), Qt::LeftButton);
        QVERIFY(!caixa->isEnabled());
        QCOMPARE(caixa->palette().color(QPalette::Base), cinza);
        QVERIFY(caixa->text().isEmpty());
    }

    void exclusao_data()
    {
        QTest::addColumn<bool>("umaMaquina");
        QTest::addColumn<QString>("serie");
        QTest::addColumn<bool>("confirmar");
        QTest::addColumn<QStringList>("mensagens");
        QTest::addColumn<int>("cuponsRestantes");   // of the declaration
        QTest::addColumn<int>("itensRestantes");

        const QString pergunta = QStringLiteral("Deseja Realmente Excluir o Anexo ECF da PELK da Máquina Nº ");
        // Deleting all removes the 3 coupons and 3 items of the declaration.
        QTest::newRow("all") << false << "" << true
                             << QStringList{"Deseja Realmente Excluir todos os Anexos ECF desta PELK",
                                            "Anexos ECF excluídos com Sucesso"}
                             << 0 << 0;
        QTest::newRow("all, answered No") << false << "" << false
                                          << QStringList{"Deseja Realmente Excluir todos os Anexos ECF desta PELK"}
                                          << 3 << 3;
        // BE0512SC5600000012 has coupons 7 and 6 and the two items of coupon 7, so only AB'12's
        // coupon and item are left.
        QTest::newRow("one machine") << true << "BE0512SC5600000012" << true
                                     << QStringList{pergunta + "BE0512SC5600000012", "Anexo ECF excluído com Sucesso"}
                                     << 1 << 1;
        // Only AB'12's one coupon and one item go, leaving the two BE0512SC5600000012 coupons and
        // their two items.
        QTest::newRow("one machine with an apostrophe") << true << "AB'12" << true
                                                        << QStringList{pergunta + "AB'12",
                                                                       "Anexo ECF excluído com Sucesso"}
                                                        << 2 << 2;
        QTest::newRow("one machine, answered No") << true << "AB'12" << false << QStringList{pergunta + "AB'12"}
                                                  << 3 << 3;
        // Blanks count as no serial: the user is told so and no question is asked.
        QTest::newRow("no serial typed") << true << "  " << true
                                         << QStringList{"Obrigatório informar no Nº Fabricação da Máquina ECF"} << 3
                                         << 3;
        // The question is still asked, but with no rows removed the result is not reported as a
        // success.
        QTest::newRow("a serial with nothing stored")
            << true << "XX999" << true
            << QStringList{pergunta + "XX999", "Nenhum registro encontrado para exclusão."} << 3 << 3;
    }
    // What a deletion removes, what it says, and that the list shows what is left; the next
    // month's coupon and item are never touched.
    void exclusao()
    {
        QFETCH(bool, umaMaquina);
        QFETCH(QString, serie);
        QFETCH(bool, confirmar);
        QFETCH(QStringList, mensagens);
        QFETCH(int, cuponsRestantes);
        QFETCH(int, itensRestantes);
        // One stored log line, loaded into the window, gives the error count of 1 that must
        // survive the deletion.
        log(1, 1, 3, QStringLiteral("Registro PAF-ECF Nº Serie X - 08/07/2015 - Sem registro de Leitura Z na PELK"));
        w->CarregaZLogs();
        if (umaMaquina) {
            QTest::mouseClick(controle<QRadioButton>(w.get(), QStringLiteral("optECFExclusao(1)")), Qt::LeftButton);
            QTest::keyClicks(controle<QLineEdit>(w.get(), QStringLiteral("txtECFDetalheExclusao")), serie);
        }
        // Clearing here drops the setup messages. The answer is set before the click so that it is
        // there when the question comes.
        amb->mensagens().limpar();
        amb->mensagens().responder(confirmar ? Resposta::Sim : Resposta::Nao);
        QTest::mouseClick(controle<QPushButton>(w.get(), QStringLiteral("cmdExcluirAnexoECF")), Qt::LeftButton);

        QCOMPARE(amb->mensagens().textos(), mensagens);
        // Every box shown, question or result, must carry the title Aviso do Sistema.
        for (const Mensagem &m : amb->mensagens().mostradas())
            QCOMPARE(m.titulo, QStringLiteral("Aviso do Sistema"));
        QCOMPARE(ecfPgLinhas(QStringLiteral("PELK_ECF_Detalhe"), PeriodoAnexo), cuponsRestantes);
        QCOMPARE(ecfPgLinhas(QStringLiteral("PELK_ECF_Detalhe_R05"), PeriodoAnexo), itensRestantes);
        QCOMPARE(ecfPgLinhas(QStringLiteral("PELK_ECF_Detalhe"), OutroPeriodo), 1);
        QCOMPARE(ecfPgLinhas(QStringLiteral("PELK_ECF_Detalhe_R05"), OutroPeriodo), 1);
        QCOMPARE(documentos()->rowCount(), cuponsRestantes);
        QCOMPARE(rotulo("lblTotalRegistros"), QString::number(cuponsRestantes));
        // The log stays until the next validation.
        QCOMPARE(rotulo("lblECFErros"), QStringLiteral("1"));
    }

    // When the items cannot be deleted the coupons stay too, and the user is told it failed.
    void exclusaoQueFalha()
    {
        // RAISE(ABORT) makes every DELETE on the items table fail, so deleting one machine fails
        // at its items.
        executar(QStringLiteral("CREATE TRIGGER ecf_recusa BEFORE DELETE ON PELK_ECF_Detalhe_R05 "
                                "BEGIN SELECT RAISE(ABORT, 'recusado'); END"));
        QTest::mouseClick(controle<QRadioButton>(w.get(), QStringLiteral("optECFExclusao(1)")), Qt::LeftButton);
        QTest::keyClicks(controle<QLineEdit>(w.get(), QStringLiteral("txtECFDetalheExclusao")),
                         QStringLiteral("BE0512SC5600000012"));
        QTest::mouseClick(controle<QPushButton>(w.get(), QStringLiteral("cmdExcluirAnexoECF")), Qt::LeftButton);

        const QStringList textos = amb->mensagens().textos();
        QVERIFY2(!textos.isEmpty() && textos.last() == QStringLiteral("Não foi possível excluir o Anexo"),
                 qPrintable(textos.join("; ")));
        QVERIFY(!textos.contains(QStringLiteral("Anexo ECF excluído com Sucesso")));
        QCOMPARE(amb->mensagens().mostradas().last().icone, Icone::Critico);
        // Both coupons and both items of BE0512SC5600000012 are still stored, and the list still
        // holds all 3 rows.
        QCOMPARE(ecfPgLinhas(QStringLiteral("PELK_ECF_Detalhe"), PeriodoAnexo, QStringLiteral("BE0512SC5600000012")), 2);
        QCOMPARE(ecfPgLinhas(QStringLiteral("PELK_ECF_Detalhe_R05"), PeriodoAnexo, QStringLiteral("BE0512SC5600000012")),
                 2);
        QCOMPARE(documentos()->rowCount(), 3);
    }
};

PELK_TESTE(TstAnexoEcf)
#include "tst_anexo_ecf.moc"
