// The ECF sheet's rules acting while the user types: key filters, the entry of the tax
// situations (picking, typed rates, replacing a listed situation, removing), the counters and
// grand totals on leaving their boxes, the situation frame following the ECF number.
#include "ProgramaTestes.h"
#include "ApoioDocumentos.h"

#include <QPushButton>

using namespace pelk;
using namespace pelk::formulario;
using namespace pelk::teste;

namespace {

// Shown when the situation amount is empty or zero. It also follows MsgSoma when an amount would
// pass the gross sale.
const QString MsgValor = QStringLiteral("Informe o Valor da Situação");
// Shown for typed rates the form refuses, such as 0,5, 36 or the four digits 1200.
const QString MsgInvalida = QStringLiteral("Situação Tributária inválida");

}  // namespace

// Each test works on the one form held in f, opened by init and destroyed in cleanup.
class TstECFDigitacao : public TesteFichas {
    Q_OBJECT
    std::unique_ptr<Dec0003> f;

    // Shorthand for a line edit of f found by object name.
    QLineEdit *c(const char *nome) { return caixa(*f, QLatin1String(nome)); }
    QComboBox *situacao() { return f->findChild<QComboBox *>(QStringLiteral("cmbSituacao")); }

    void abrir(const QString &regime = QStringLiteral("1"))
    {
        // The previous form is destroyed before a new one opens, so two forms never exist at once.
        f.reset();
        DadosDeclaracao d;
        d.regime = regime;
        f = abrirFichas(d);
        QVERIFY(f);
        f->TabDec()->setCurrentIndex(FichaECF);
        // Events from the tab switch are handled first. Messages raised while opening are then
        // dropped, so each test sees only its own.
        QCoreApplication::processEvents();
        msgs().limpar();
    }

    // Types the keys into the emptied box (focused first), one key at a time as a user does.
    void digitar(QWidget *w, const QString &teclas)
    {
        // Focus and processEvents come first, so the keys go to a widget whose focus handling has
        // already run.
        w->setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
        // Only a line edit is emptied; a combo keeps its edit text.
        if (auto *b = qobject_cast<QLineEdit *>(w))
            b->clear();
        // '<' stands for Backspace and any other character is sent as its key; "1a0,5-<" thus ends
        // with the 5 removed.
        for (const QChar ch : teclas) {
            if (ch == QLatin1Char('<'))
                QTest::keyClick(w, Qt::Key_Backspace);
            else
                QTest::keyClick(w, ch.toLatin1());
        }
    }

    // "1700" chooses the combo's entry of that code, "=12,5" types a rate; then the amount and
    // a click on cmdAdd.
    void adicionar(const QString &sit, const QString &valor)
    {
        QComboBox *cmb = situacao();
        // Unlike the ECF file's helper, an empty code also clears the edit text and matches no
        // entry. That is how "sem situacao" reaches the add step with no situation at all.
        cmb->setCurrentIndex(-1);
        if (sit.startsWith(QLatin1Char('='))) {
            cmb->setEditText(sit.mid(1));
        } else {
            cmb->clearEditText();
            for (int i = 0; i < cmb->count(); ++i)
                if (!sit.isEmpty() && cmb->itemText(i).left(5).trimmed() == sit)
                    cmb->setCurrentIndex(i);
        }
        // The amount is set directly, past the key filter, while the click runs the form's own add
        // step.
        c("TxtValSituacao")->setText(valor);
        f->findChild<QPushButton *>(QStringLiteral("cmdAdd"))->click();
    }

    QStringList linhas()
    {
        QStringList r;
        for (int i = 0; i < f->LtvST()->rowCount(); ++i)
            r << f->LtvST()->text(i, 0) + QLatin1Char('|') + f->LtvST()->text(i, 1) + QLatin1Char('|')
                     + f->LtvST()->text(i, 2);
        return r;
    }

private slots:
    // Every test starts from a fresh regime 1 form; tests of other regimes reopen it through
    // abrir.
    void init() { abrir(); }
    // The form goes after every test, before the class's frame empties the registries.
    void cleanup() { f.reset(); }

    // ---- key filters ------------------------------------------------------------------------------

    void filtros_data()
    {
        QTest::addColumn<QString>("caixa");
        QTest::addColumn<QString>("teclas");
        QTest::addColumn<QString>("texto");
        // Only digits pass, and at most five: of the digits 1 to 6, the sixth is dropped.
        QTest::newRow("ECF so digitos") << "Txt4NumECF" << "1a,.2-3456" << "12345";
        QTest::newRow("COO so digitos") << "Txt4COOInicio" << "12,3.4a" << "1234";
        // COO boxes take seven digits, CRZ six.
        QTest::newRow("COO ate 7") << "txt4COOFinal" << "123456789" << "1234567";
        QTest::newRow("CRZ ate 6") << "Txt4CRZ" << "1,234567" << "123456";
        // Grand totals accept digits, dot and comma, so "1.234,5" keeps its separators while the
        // letter and the minus are dropped.
        QTest::newRow("GT valor") << "Txt4GTInicio" << "1a.234,5-" << "1.234,5";
        // The amount box filters alike; the final Backspace removes the 5 and leaves "10,".
        QTest::newRow("valor da situacao") << "TxtValSituacao" << "1a0,5-<" << "10,";
    }
    void filtros()
    {
        QFETCH(QString, caixa);
        QFETCH(QString, teclas);
        QFETCH(QString, texto);
        // The amount box sits in the situation frame, which stays disabled, and so takes no keys,
        // until a register number is set.
        c("Txt4NumECF")->setText(QStringLiteral("9"));   // opens the situation frame
        // The name becomes Latin-1 bytes because c() takes a char pointer.
        digitar(c(caixa.toLatin1().constData()), teclas);
        QCOMPARE(c(caixa.toLatin1().constData())->text(), texto);
        // Rejected keys are dropped without any message.
        QVERIFY(msgs().mostradas().isEmpty());
    }

    // Letters choose their situation; digits and the comma type a rate; nothing else gets in.
    void teclasDaSituacao_data()
    {
        QTest::addColumn<QString>("teclas");
        QTest::addColumn<int>("entrada");
        QTest::addColumn<QString>("texto");
        // Letters choose by code in either case: p gives entry 8, PREF, and c gives entry 5, CANC.
        QTest::newRow("p") << "p" << 8 << "PREF (ISS Prefeituras)";
        QTest::newRow("F") << "F" << 9 << "F    (Subst. Tributária)";
        QTest::newRow("c") << "c" << 5 << "CANC (Cancelamentos)";
        QTest::newRow("n") << "n" << 7 << "N    (Não Incidência)";
        // x and the dot match no code and leave the combo with no entry and no text.
        QTest::newRow("x nada") << "x" << -1 << "";
        QTest::newRow("ponto nada") << "." << -1 << "";
        QTest::newRow("aliquota") << "12,5" << -1 << "12,5";
        // Of 1a7- only the digits stay, giving 17.
        QTest::newRow("aliquota com letras") << "1a7-" << -1 << "17";
    }
    void teclasDaSituacao()
    {
        QFETCH(QString, teclas);
        QFETCH(int, entrada);
        QFETCH(QString, texto);
        c("Txt4NumECF")->setText(QStringLiteral("1"));
        digitar(situacao(), teclas);
        // An editable combo can add its text as a new item on Return; the count of 11 checks that
        // none was added.
        QTest::keyClick(situacao(), Qt::Key_Return);   // never reaches the text
        QCOMPARE(situacao()->currentIndex(), entrada);
        QCOMPARE(situacao()->currentText(), texto);
        QCOMPARE(situacao()->count(), 11);
    }

    // ---- the tax situations ------------------------------------------------------------------------

    void adicionarSituacao_data()
    {
        QTest::addColumn<QString>("regime");
        QTest::addColumn<QString>("vendaBruta");
        QTest::addColumn<QStringList>("antes");   // "situation=amount" added first
        QTest::addColumn<QString>("sit");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QStringList>("mensagens");
        QTest::addColumn<QStringList>("depois");
        QTest::addColumn<QString>("icms");

        // An entry is split at its last '=', so "=7=100" means rate 7 typed with an amount of 100.
        const QStringList nada;
        // 17% of 1.000,00 gives a debit of 170,00, which also becomes the accumulated ICMS.
        QTest::newRow("1700") << "1" << "1.000,00" << nada << "1700" << "1.000,00" << nada
                              << QStringList{"1700 (Alíquota  17,0%)|1.000,00|170,00"} << "170,00";
        QTest::newRow("CANC") << "1" << "100,00" << nada << "CANC" << "50,00" << nada
                              << QStringList{"CANC (Cancelamentos)|50,00|0,00"} << "0,00";
        // A typed rate of 12,5 becomes code 1250, with a debit of 12,5% of 200,00 = 25,00.
        QTest::newRow("aliquota digitada") << "1" << "1.000,00" << nada << "=12,5" << "200,00" << nada
                                           << QStringList{"1250 (Aliquota 12,5%)|200,00|25,00"} << "25,00";
        // The ICMS box sums the debits of every row: 17,00 + 7,00 + 25,00 = 49,00.
        QTest::newRow("soma o ICMS") << "1" << "1.000,00" << QStringList{"1700=100", "=7=100"} << "2500" << "100"
                                     << nada
                                     << QStringList{"1700 (Alíquota  17,0%)|100,00|17,00",
                                                    "0700 (Aliquota 7,0%)|100,00|7,00",
                                                    "2500 (Alíquota  25,0%)|100,00|25,00"}
                                     << "49,00";
        // A situation is matched by its exact code: the same rate typed twice is one row.
        QTest::newRow("7 duas vezes") << "1" << "1.000,00" << QStringList{"=7=100"} << "=7" << "100,00" << nada
                                      << QStringList{"0700 (Aliquota 7,0%)|100,00|7,00"} << "7,00";
        // A typed 12 becomes code 1200 and replaces the listed 1200 row: 80 × 12% = 9,60.
        QTest::newRow("12 troca o 1200") << "1" << "1.000,00" << QStringList{"1200=50"} << "=12" << "80" << nada
                                         << QStringList{"1200 (Alíquota  12,0%)|80,00|9,60"} << "9,60";
        // 1700 is not 0700's neighbour by prefix, nor 100,00 a row of code 100.
        QTest::newRow("sem prefixo") << "1" << "1.000,00" << QStringList{"1700=100"} << "=1" << "100" << nada
                                     << QStringList{"1700 (Alíquota  17,0%)|100,00|17,00",
                                                    "0100 (Aliquota 1,0%)|100,00|1,00"}
                                     << "18,00";
        // Refused before any row is made: 0,5, 36, and 1200 typed as four digits.
        QTest::newRow("0,5 invalida") << "1" << "1.000,00" << nada << "=0,5" << "10" << QStringList{MsgInvalida}
                                      << nada << "";
        QTest::newRow("36 invalida") << "1" << "1.000,00" << nada << "=36" << "10" << QStringList{MsgInvalida}
                                     << nada << "";
        QTest::newRow("1200 digitado") << "1" << "1.000,00" << nada << "=1200" << "10" << QStringList{MsgInvalida}
                                       << nada << "";
        // An empty code, cleared by the helper, gets its own message.
        QTest::newRow("sem situacao") << "1" << "1.000,00" << nada << "" << "10"
                                      << QStringList{"Informe a Situação Tributária"} << nada << "";
        // A zero amount and an empty one both give MsgValor.
        QTest::newRow("valor zero") << "1" << "1.000,00" << nada << "1700" << "0,00" << QStringList{MsgValor} << nada
                                    << "";
        QTest::newRow("sem valor") << "1" << "1.000,00" << nada << "1700" << "" << QStringList{MsgValor} << nada << "";
        // 60,00 + 50,00 = 110,00 passes the 100,00 gross sale. MsgSoma then MsgValor are shown, no
        // row is added, and the ICMS stays at 10,20.
        QTest::newRow("passa da venda") << "1" << "100,00" << QStringList{"1700=60"} << "I" << "50,00"
                                        << QStringList{MsgSoma, MsgValor}
                                        << QStringList{"1700 (Alíquota  17,0%)|60,00|10,20"} << "10,20";
        // Replacing a listed amount leaves the replaced one out of the sum.
        QTest::newRow("troca 60 por 70") << "1" << "100,00" << QStringList{"1700=60"} << "1700" << "70,00" << nada
                                         << QStringList{"1700 (Alíquota  17,0%)|70,00|11,90"} << "11,90";
        // 80,01 in place of the 60, plus the listed 20, gives 100,01, one cent over, so both rows
        // stay as they were.
        QTest::newRow("troca passa da venda") << "1" << "100,00" << QStringList{"1700=60", "I=20"} << "1700" << "80,01"
                                              << QStringList{MsgSoma, MsgValor}
                                              << QStringList{"1700 (Alíquota  17,0%)|60,00|10,20",
                                                             "I    (Isento)|20,00|0,00"}
                                              << "10,20";
        // Under regime 2 the row is listed with its 17,00 debit, but the ICMS box keeps the 5,00
        // set before.
        QTest::newRow("regime 2 mantem ICMS") << "2" << "1.000,00" << nada << "1700" << "100" << nada
                                              << QStringList{"1700 (Alíquota  17,0%)|100,00|17,00"} << "5,00";
    }
    void adicionarSituacao()
    {
        QFETCH(QString, regime);
        QFETCH(QString, vendaBruta);
        QFETCH(QStringList, antes);
        QFETCH(QString, sit);
        QFETCH(QString, valor);
        QFETCH(QStringList, mensagens);
        QFETCH(QStringList, depois);
        QFETCH(QString, icms);
        // init already opened regime 1, so only other regimes reopen the form.
        if (regime != QLatin1String("1"))
            abrir(regime);
        c("Txt4NumECF")->setText(QStringLiteral("1"));
        c("Txt4VendaBruta")->setText(vendaBruta);
        // The ICMS box starts at 5,00 for regime 2, so the test can show it is left alone;
        // otherwise it starts empty.
        c("Txt4ICMSAcum")->setText(regime == QLatin1String("2") ? QStringLiteral("5,00") : QString());
        for (const QString &a : antes) {
            const int igual = a.lastIndexOf(QLatin1Char('='));
            adicionar(a.left(igual), a.mid(igual + 1));
        }
        // The setup additions must raise nothing, so every message checked below comes from the
        // last addition.
        QVERIFY(msgs().mostradas().isEmpty());
        adicionar(sit, valor);
        QCOMPARE(msgs().textos(), mensagens);
        // Every message raised here carries the critical icon.
        for (const Mensagem &m : msgs().mostradas())
            QCOMPARE(m.icone, Icone::Critico);
        QCOMPARE(linhas(), depois);
        QCOMPARE(c("Txt4ICMSAcum")->text(), icms);
        if (mensagens.isEmpty()) {
            // A new row empties the amount box. A replacement, where the row count does not grow,
            // leaves the typed amount in it.
            QCOMPARE(c("TxtValSituacao")->text(), antes.isEmpty() || depois.size() > antes.size() ? QString() : valor);
        } else {
            // On failure, focus goes to the amount box when MsgValor is last and to the combo
            // otherwise. After MsgSoma the amount box is also emptied.
            QCOMPARE(::pelk::teste::foco(), mensagens.last() == MsgValor ? QStringLiteral("TxtValSituacao")
                                                                        : QStringLiteral("cmbSituacao"));
            if (mensagens.first() == MsgSoma)
                QCOMPARE(c("TxtValSituacao")->text(), QString());
        }
    }

    // A new row is marked as typed by hand; a replaced row is selected and focused.
    void substituicaoSelecionaALinha()
    {
        c("Txt4NumECF")->setText(QStringLiteral("1"));
        c("Txt4VendaBruta")->setText(QStringLiteral("100,00"));
        adicionar(QStringLiteral("F"), QStringLiteral("10"));
        adicionar(QStringLiteral("I"), QStringLiteral("10"));
        QCOMPARE(f->LtvST()->smallIcon(1), 4);
        // Adding a new row leaves nothing selected in the list.
        QCOMPARE(f->LtvST()->selectedRow(), -1);
        // F again replaces row 0 instead of adding a third row.
        adicionar(QStringLiteral("F"), QStringLiteral("30"));
        QCOMPARE(f->LtvST()->selectedRow(), 0);
        QCOMPARE(::pelk::teste::foco(), QStringLiteral("LtvST"));
        QCOMPARE(situacao()->currentText(), QStringLiteral("F    (Subst. Tributária)"));
    }

    void enterNoValorAdiciona()
    {
        c("Txt4NumECF")->setText(QStringLiteral("1"));
        c("Txt4VendaBruta")->setText(QStringLiteral("100,00"));
        // Entry 0 is the 1200 situation, as the resulting row shows.
        situacao()->setCurrentIndex(0);
        digitar(c("TxtValSituacao"), QStringLiteral("40"));
        // Return in the amount box adds the row like cmdAdd: 12% of 40,00 = 4,80. The combo and
        // the amount box are then emptied for the next entry.
        QTest::keyClick(c("TxtValSituacao"), Qt::Key_Return);
        QCOMPARE(linhas(), QStringList{"1200 (Alíquota  12,0%)|40,00|4,80"});
        QCOMPARE(situacao()->currentIndex(), -1);
        QCOMPARE(situacao()->currentText(), QString());
        QCOMPARE(c("TxtValSituacao")->text(), QString());
    }

    void removerSituacao_data()
    {
        QTest::addColumn<QString>("regime");
        // Both regimes recompute the ICMS on removal, although adding under regime 2 leaves the
        // box alone.
        QTest::newRow("regime 1") << "1";
        QTest::newRow("regime 2") << "2";
    }
    void removerSituacao()
    {
        QFETCH(QString, regime);
        if (regime != QLatin1String("1"))
            abrir(regime);
        c("Txt4NumECF")->setText(QStringLiteral("1"));
        c("Txt4VendaBruta")->setText(QStringLiteral("100,00"));
        adicionar(QStringLiteral("1700"), QStringLiteral("10"));
        adicionar(QStringLiteral("1200"), QStringLiteral("10"));
        auto *excluir = f->findChild<QPushButton *>(QStringLiteral("cmdExcluir"));
        excluir->click();   // nothing selected: nothing happens
        QCOMPARE(f->LtvST()->rowCount(), 2);
        f->LtvST()->selectRow(0);
        // Removing the 1700 row leaves 1,20, the 12% of 10,00 from the 1200 row.
        excluir->click();
        QCOMPARE(linhas(), QStringList{"1200 (Alíquota  12,0%)|10,00|1,20"});
        QCOMPARE(c("Txt4ICMSAcum")->text(), QStringLiteral("1,20"));
        f->LtvST()->selectRow(0);
        excluir->click();
        QCOMPARE(f->LtvST()->rowCount(), 0);
        // With no rows left, the ICMS reads 0,00 rather than empty.
        QCOMPARE(c("Txt4ICMSAcum")->text(), QStringLiteral("0,00"));
        QVERIFY(msgs().mostradas().isEmpty());
    }

    // ---- the reading's boxes -------------------------------------------------------------------------

    void frameSegueONumero()
    {
        QWidget *frame = f->findChild<QWidget *>(QStringLiteral("FraSituacao"));
        QVERIFY(!frame->isEnabled());
        digitar(c("Txt4NumECF"), QStringLiteral("1"));
        QVERIFY(frame->isEnabled());
        // Backspace empties the number, which disables the frame and cmdAdd with it.
        QTest::keyClick(c("Txt4NumECF"), Qt::Key_Backspace);
        QVERIFY(!frame->isEnabled());
        QVERIFY(!f->findChild<QPushButton *>(QStringLiteral("cmdAdd"))->isEnabled());
    }

    void contadores_data()
    {
        QTest::addColumn<QString>("inicio");
        QTest::addColumn<QString>("fim");
        QTest::addColumn<QString>("textoInicio");
        QTest::addColumn<QString>("textoFim");
        QTest::addColumn<QString>("mensagem");
        // Leaving a counter pads it with zeros to seven digits, so 45 becomes 0000045; an empty
        // box stays empty.
        QTest::newRow("sete digitos") << "45" << "" << "0000045" << "" << "";
        QTest::newRow("vazio fica vazio") << "" << "" << "" << "" << "";
        // An end equal to the start is accepted and padded too.
        QTest::newRow("fim igual") << "100" << "100" << "0000100" << "0000100" << "";
        // An end below the start is refused on leaving, with a critical MsgMenor and focus back on
        // the end counter; the refused 99 is not padded.
        QTest::newRow("fim menor") << "100" << "99" << "0000100" << "99" << MsgMenor;
    }
    void contadores()
    {
        QFETCH(QString, inicio);
        QFETCH(QString, fim);
        QFETCH(QString, textoInicio);
        QFETCH(QString, textoFim);
        QFETCH(QString, mensagem);
        digitar(c("Txt4COOInicio"), inicio);
        sair(c("Txt4COOInicio"));
        digitar(c("txt4COOFinal"), fim);
        sair(c("txt4COOFinal"));
        QCOMPARE(c("Txt4COOInicio")->text(), textoInicio);
        QCOMPARE(c("txt4COOFinal")->text(), textoFim);
        QCOMPARE(msgs().textos(), mensagem.isEmpty() ? QStringList() : QStringList{mensagem});
        if (!mensagem.isEmpty()) {
            QCOMPARE(msgs().mostradas().at(0).icone, Icone::Critico);
            QCOMPARE(::pelk::teste::foco(), QStringLiteral("txt4COOFinal"));
        }
    }

    void totaisGerais_data()
    {
        QTest::addColumn<QString>("regime");
        QTest::addColumn<QString>("inicio");
        QTest::addColumn<QString>("fim");
        QTest::addColumn<QString>("sair");   // the box left
        QTest::addColumn<QString>("vendaBruta");
        QTest::addColumn<QString>("textoFim");
        QTest::addColumn<QString>("icms");
        QTest::addColumn<QString>("mensagem");
        // Leaving either total sets the gross sale to end minus start, 15,00 − 10,00 = 5,00, and
        // regime 1 leaves the ICMS at 9,99.
        QTest::newRow("diferenca") << "1" << "10,00" << "15,00" << "Txt4GTFinal" << "5,00" << "15,00" << "9,99" << "";
        // An empty end counts as zero, so the gross sale comes out negative, −10,00.
        QTest::newRow("sem o final") << "1" << "10,00" << "" << "Txt4GTInicio" << "-10,00" << "" << "9,99" << "";
        // 1.300.000 − 1.234.567,89 = 65.432,11; the end box keeps its text without cents.
        QTest::newRow("milhares") << "1" << "1.234.567,89" << "1.300.000" << "Txt4GTFinal" << "65.432,11"
                                  << "1.300.000" << "9,99" << "";
        // An end below the start is refused. The end box is emptied, the gross sale keeps its
        // preset 1,00, and focus returns to the end box.
        QTest::newRow("final menor") << "1" << "20,00" << "19,99" << "Txt4GTFinal" << "1,00" << "" << "9,99"
                                     << MsgMenor;
        // Under regime 3, leaving either total also empties the ICMS.
        QTest::newRow("regime 3 limpa ICMS") << "3" << "10,00" << "15,00" << "Txt4GTFinal" << "5,00" << "15,00" << ""
                                             << "";
        QTest::newRow("regime 3 ao sair do inicial") << "3" << "10,00" << "15,00" << "Txt4GTInicio" << "5,00"
                                                     << "15,00" << "" << "";
    }
    void totaisGerais()
    {
        QFETCH(QString, regime);
        QFETCH(QString, inicio);
        QFETCH(QString, fim);
        QFETCH(QString, sair);
        QFETCH(QString, vendaBruta);
        QFETCH(QString, textoFim);
        QFETCH(QString, icms);
        QFETCH(QString, mensagem);
        if (regime != QLatin1String("1"))
            abrir(regime);
        // Preset values show which boxes leaving a total changes and which it leaves alone.
        c("Txt4VendaBruta")->setText(QStringLiteral("1,00"));
        c("Txt4ICMSAcum")->setText(QStringLiteral("9,99"));
        c("Txt4GTInicio")->setText(inicio);
        // Both boxes are set without leaving them. The local QString sair hides the helper of that
        // name, so the leave below is called by its full name.
        c("Txt4GTFinal")->setText(fim);
        ::pelk::teste::sair(c(sair.toLatin1().constData()));
        QCOMPARE(c("Txt4VendaBruta")->text(), vendaBruta);
        QCOMPARE(c("Txt4GTFinal")->text(), textoFim);
        QCOMPARE(c("Txt4ICMSAcum")->text(), icms);
        QCOMPARE(msgs().textos(), mensagem.isEmpty() ? QStringList() : QStringList{mensagem});
        if (!mensagem.isEmpty())
            QCOMPARE(::pelk::teste::foco(), QStringLiteral("Txt4GTFinal"));
    }

    void dataAoSair_data()
    {
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("mensagem");
        // Typed as digits into the date mask. A date in 03/2024 is shown formatted; the others are
        // refused and the box returns to its empty mask.
        QTest::newRow("no periodo") << "15032024" << "";
        QTest::newRow("fora do periodo") << "29022024" << "Data não pertence ao período declarado, favor verificar período";
        QTest::newRow("invalida") << "31042024" << "Data Inválida. Data no formato DDMMAAAA.";
    }
    void dataAoSair()
    {
        QFETCH(QString, digitado);
        QFETCH(QString, mensagem);
        QLineEdit *data = c("Msk4DataEmissao");
        data->setFocus(Qt::OtherFocusReason);
        // The cursor goes to the start so the digits fill the mask from its first position.
        data->setCursorPosition(0);
        QTest::keyClicks(data, digitado);
        sair(data);
        QCOMPARE(msgs().textos(), mensagem.isEmpty() ? QStringList() : QStringList{mensagem});
        QCOMPARE(data->displayText(), mensagem.isEmpty() ? QStringLiteral("15/03/2024") : QStringLiteral("__/__/____"));
    }

    // The gross sale and the ICMS are computed, never typed, and never hold the focus.
    void somenteLeituraNaoPrendeFoco()
    {
        // With a number set, the situation frame is enabled, so its widgets are in the tab chain
        // as well.
        c("Txt4NumECF")->setText(QStringLiteral("1"));
        for (const char *nome : {"Txt4VendaBruta", "Txt4ICMSAcum"}) {
            QVERIFY(c(nome)->isReadOnly());
            // documentos::focar refuses to put focus on either computed box.
            QVERIFY(!documentos::focar(*f, QLatin1String(nome)));
        }
        c("Txt4NumECF")->setFocus(Qt::OtherFocusReason);
        // Thirty Tab presses walk the focus chain; at no stop may a computed box hold focus. Any
        // message raised by leaving a box is discarded at each step.
        for (int i = 0; i < 30; ++i) {
            QWidget *w = QApplication::focusWidget();
            QVERIFY(w != c("Txt4VendaBruta") && w != c("Txt4ICMSAcum"));
            QTest::keyClick(w, Qt::Key_Tab);
            QCoreApplication::processEvents();
            msgs().limpar();
        }
    }
};

PELK_TESTE(TstECFDigitacao)
#include "tst_ecf_digitacao.moc"
