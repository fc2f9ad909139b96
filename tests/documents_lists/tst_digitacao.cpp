// The field rules acting while the user types on the invoice sheets: key filters, the CFOP and
// UF boxes, model and CNPJ/CPF boxes, dates, and the tax-burden figure.
#include "ProgramaTestes.h"
#include "ApoioListas.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QAbstractButton>

using namespace pelk;
using namespace pelk::formulario;
using namespace pelk::teste;

// Each test runs on a form opened afresh by init and dropped by cleanup, so no typed text, focus
// or message carries from one data row to the next; the database is the one TesteFichas opens once
// for the class.
class TstDigitacao : public TesteFichas {
    Q_OBJECT
    std::unique_ptr<Dec0003> f;

    // Looks the box up by name on the current form through caixa, which warns and returns null
    // when no box has that name.
    QLineEdit *c(const char *nome) { return caixa(*f, QLatin1String(nome)); }

    // Types the keys into the emptied box (focused first), one key at a time as a user does.
    void digitar(const char *nome, const QString &teclas)
    {
        // Focusing first and letting the events run means any focus-in rule of the box has acted
        // before the box is cleared and the keys arrive.
        QLineEdit *b = c(nome);
        b->setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
        b->clear();
        // A '<' stands for Backspace, so "123<<9" types 1, 2 and 3, deletes two, then types 9,
        // leaving "19" (the "valor com apagar" row); every other character is sent as its Latin-1
        // key.
        for (const QChar ch : teclas) {
            if (ch == QLatin1Char('<'))
                QTest::keyClick(b, Qt::Key_Backspace);
            else
                QTest::keyClick(b, ch.toLatin1());
        }
    }

private slots:
    // abrirFichas empties the invoice table and prepares the declaration again; it answers null
    // when the window never becomes active, which QVERIFY turns into a failed test.
    void init()
    {
        f = abrirFichas();
        QVERIFY(f);
        // Messages shown while the form opened are dropped, so a test sees only what its own
        // typing causes.
        msgs().limpar();
    }
    // The form goes after every test, before the class's frame empties the registries.
    void cleanup() { f.reset(); }

    // ---- key filters ------------------------------------------------------------------------------

    void filtros_data()
    {
        // The ficha is the tab index (0 incoming, 1 outgoing, 4 transport). The rows show each
        // filter dropping keys silently: a number box keeps digits up to 7, a value box keeps
        // digits, '.' and ',', the entry CFOP keeps four digits ("1a-1025" gives "1102"), the
        // outgoing CFOP also lets '-' through ("-5102-9" gives "-5102-"), and a CNPJ box drops '.'
        // and '/' but keeps '-'.
        QTest::addColumn<int>("ficha");
        QTest::addColumn<QString>("caixa");
        QTest::addColumn<QString>("teclas");
        QTest::addColumn<QString>("texto");
        QTest::newRow("numero so digitos") << 0 << "TxtNumNota" << "12a,.3-+ 4" << "1234";
        QTest::newRow("numero de saida") << 1 << "txtSNumNota" << "9,9" << "99";
        QTest::newRow("numero ate 7") << 0 << "TxtNumNota" << "123456789" << "1234567";
        QTest::newRow("valor") << 0 << "TxtTotalNota" << "1a2,5-+" << "12,5";
        QTest::newRow("valor aceita separadores") << 1 << "txtSIPIOutros" << "1.2.3,4,5" << "1.2.3,4,5";
        QTest::newRow("valor com apagar") << 0 << "TxtFrete" << "123<<9" << "19";
        QTest::newRow("CFOP de entrada") << 0 << "TxtCFOPEntrada" << "1a-1025" << "1102";
        QTest::newRow("CFOP de entrada apaga") << 0 << "TxtCFOPEntrada" << "11025<3" << "1103";
        QTest::newRow("CFOP de saida com hifen") << 1 << "TxtCFOPSaida" << "-5102-9" << "-5102-";
        QTest::newRow("CNPJ") << 0 << "TxtCnpjRemet" << "11.222/333-0a" << "11222333-0";
        QTest::newRow("CNPJ ate 14 digitos") << 1 << "txtSCNPJDest" << "1122233300018199" << "11222333000181";
    }
    // The box's sheet is made current first, since a box on a hidden tab cannot take the focus
    // digitar gives it.
    void filtros()
    {
        QFETCH(int, ficha);
        QFETCH(QString, caixa);
        QFETCH(QString, teclas);
        QFETCH(QString, texto);
        f->TabDec()->setCurrentIndex(ficha);
        digitar(caixa.toLatin1().constData(), teclas);
        QCOMPARE(c(caixa.toLatin1().constData())->text(), texto);
        // A refused key is dropped without any message.
        QVERIFY(msgs().mostradas().isEmpty());
    }

    // A paste is taken as typed: the box's filter and typing limit, whichever paste shortcut.
    void colarComoDigitado_data()
    {
        // The antes text is typed before the paste and the paste lands after it ("9" then "1,5"
        // gives "91,5"). Foreign characters are dropped ("R$ -1.234,56" gives "1.234,56"), and the
        // box's length limit applies (16 for values, 7 for numbers, 14 for CNPJ).
        QTest::addColumn<int>("ficha");
        QTest::addColumn<QString>("caixa");
        QTest::addColumn<QString>("antes");
        QTest::addColumn<QString>("colado");
        QTest::addColumn<QString>("texto");
        QTest::newRow("valor formatado") << 0 << "TxtTotalNota" << "" << "1.234,56" << "1.234,56";
        QTest::newRow("valor com moeda e sinal") << 1 << "txtSTotalNota" << "" << "R$ -1.234,56" << "1.234,56";
        QTest::newRow("valor apos o digitado") << 0 << "TxtFrete" << "9" << "1,5" << "91,5";
        QTest::newRow("valor ate 16") << 0 << "TxtValIPI" << "" << "12345678901234567890" << "1234567890123456";
        QTest::newRow("numero so digitos") << 0 << "TxtNumNota" << "" << "12,5x" << "125";
        QTest::newRow("numero ate 7") << 1 << "txtSNumNota" << "12" << "3.456.789" << "1234567";
        QTest::newRow("CNPJ mascarado") << 0 << "TxtCnpjRemet" << "" << "07.418.526/0001-35" << "07418526000135";
        QTest::newRow("CPF mascarado") << 1 << "txtSCNPJDest" << "" << "123.456.789-09" << "12345678909";
        QTest::newRow("CNPJ ate 14 digitos") << 4 << "TxtCNPJTransp" << "" << "1122233300018199" << "11222333000181";
    }
    // Both paste shortcuts are tried, with digitar emptying the box and retyping antes between
    // them, so the second paste starts from the same state as the first.
    void colarComoDigitado()
    {
        QFETCH(int, ficha);
        QFETCH(QString, caixa);
        QFETCH(QString, antes);
        QFETCH(QString, colado);
        QFETCH(QString, texto);
        f->TabDec()->setCurrentIndex(ficha);
        const QByteArray nome = caixa.toLatin1();
        // The clipboard is filled before typing, so both pastes read the same text.
        QGuiApplication::clipboard()->setText(colado);
        digitar(nome.constData(), antes);
        QTest::keyClick(c(nome.constData()), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(c(nome.constData())->text(), texto);
        digitar(nome.constData(), antes);
        QTest::keyClick(c(nome.constData()), Qt::Key_Insert, Qt::ShiftModifier);
        QCOMPARE(c(nome.constData())->text(), texto);
        QVERIFY(msgs().mostradas().isEmpty());
    }

    // The boxes with a key filter offer the edit menu too; its paste goes through the filter.
    void menuDeEdicao()
    {
        // The text is selected, so the menu's paste replaces "12" instead of adding to it;
        // "3.456,7x" then loses its x to the filter.
        QLineEdit *b = c("TxtTotalNota");
        digitar("TxtTotalNota", QStringLiteral("12"));
        b->selectAll();
        QContextMenuEvent clique(QContextMenuEvent::Mouse, QPoint(5, 5), b->mapToGlobal(QPoint(5, 5)));
        QCoreApplication::sendEvent(b, &clique);
        // The menu is taken as the application's active popup once sendEvent has returned, so the
        // test can read and trigger its actions.
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QStringList textos;
        for (QAction *a : menu->actions())
            if (!a->isSeparator())
                textos << a->text();
        QCOMPARE(textos, (QStringList{"Recortar", "Copiar", "Colar", "Selecionar tudo"}));
        QGuiApplication::clipboard()->setText(QStringLiteral("3.456,7x"));
        for (QAction *a : menu->actions())
            if (a->text() == QLatin1String("Colar"))
                a->trigger();
        // Closed explicitly so the popup does not stay open into the next test.
        menu->close();
        QCOMPARE(b->text(), QStringLiteral("3.456,7"));
    }

    // ---- CFOP and UF ----------------------------------------------------------------------------

    void cfopDeEntradaAoSair_data()
    {
        // The digitado text is typed and the box is left. The texto column is what the box then
        // shows, with the dot added; the uf column is the first two letters of the combo. Here
        // 1xxx presets QX, 3xxx presets EX and 2xxx leaves no UF. A refused code empties the box
        // and keeps the focus in it, while an accepted one moves the focus to the UF combo.
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("descricao");
        QTest::addColumn<QString>("uf");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("foco");
        QTest::newRow("estado") << "1102" << "1.102" << "Compra para comercialização" << "QX" << "" << "cmbUFRem";
        QTest::newRow("exterior") << "3102" << "3.102" << "Compra para comercialização" << "EX" << "" << "cmbUFRem";
        QTest::newRow("interestadual sem UF") << "2102" << "2.102" << "Compra para comercialização" << "" << ""
                                              << "cmbUFRem";
        QTest::newRow("saida recusada") << "5102" << "" << "" << "" << "CFOP Inválido para operações de Entrada"
                                        << "TxtCFOPEntrada";
        QTest::newRow("nivel 2 recusado") << "1100" << "" << "" << "" << "CFOP Inválido para operações de Entrada"
                                          << "TxtCFOPEntrada";
    }
    void cfopDeEntradaAoSair()
    {
        QFETCH(QString, digitado);
        QFETCH(QString, texto);
        QFETCH(QString, descricao);
        QFETCH(QString, uf);
        QFETCH(QString, mensagem);
        QFETCH(QString, foco);
        escrever(*f, "cmbUFRem", "SP");
        digitar("TxtCFOPEntrada", digitado);
        QCOMPARE(f->cmbUFRem()->currentIndex(), -1);   // every change clears the UF choice
        sair(c("TxtCFOPEntrada"));
        QCOMPARE(c("TxtCFOPEntrada")->text(), texto);
        QCOMPARE(c("TxtDescCFOP")->text(), descricao);
        QCOMPARE(f->cmbUFRem()->currentText().left(2), uf);
        QCOMPARE(msgs().textos(), mensagem.isEmpty() ? QStringList() : QStringList{mensagem});
        // Qualified because the fetched column named foco hides the helper of the same name.
        QCOMPARE(::pelk::teste::foco(), foco);
    }

    // Unlike the entry sheet, the outgoing sheet keeps a refused code, formatted as "1.102", with
    // the focus held there. A leading '-' typed later is dropped on leaving, and "-5102" becomes
    // "5.102".
    void cfopDeSaidaMantemCodigoRecusado()
    {
        f->TabDec()->setCurrentIndex(FichaSaidas);
        digitar("TxtCFOPSaida", QStringLiteral("1102"));
        sair(c("TxtCFOPSaida"));
        QCOMPARE(msgs().textos(), QStringList{"CFOP Inválido para operações de Saídas"});
        QCOMPARE(c("TxtCFOPSaida")->text(), QStringLiteral("1.102"));
        QCOMPARE(::pelk::teste::foco(), QStringLiteral("TxtCFOPSaida"));
        msgs().limpar();
        digitar("TxtCFOPSaida", QStringLiteral("-5102"));
        sair(c("TxtCFOPSaida"));
        QVERIFY(msgs().textos().isEmpty());
        QCOMPARE(c("TxtCFOPSaida")->text(), QStringLiteral("5.102"));
        QCOMPARE(c("TxtDescCFOPS")->text(), QStringLiteral("Venda de mercadoria adquirida ou recebida de terceiros"));
        QCOMPARE(f->CmbSUFDest()->currentIndex(), -1);   // the outgoing sheet presets no UF
    }

    // An in-state entry with another UF is corrected to QX with a message; an interstate operation
    // with QX is cleared; EX passes for interstate; a 7xxx operation is forced to EX. With no
    // CFOP, the focus goes back to the CFOP box. An accepted UF moves the focus on to the CNPJ
    // box.
    void ufAoSair_data()
    {
        QTest::addColumn<int>("ficha");
        QTest::addColumn<QString>("cfop");
        QTest::addColumn<QString>("uf");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("ufFinal");
        QTest::addColumn<QString>("foco");
        QTest::newRow("entrada no estado ok") << 0 << "1.102" << "QX" << "" << "QX" << "TxtCnpjRemet";
        QTest::newRow("entrada no estado corrige") << 0 << "1.102" << "SP"
                                                   << "Operação de Entradas  no Estado UF deverá ser QX-ARDENA" << "QX"
                                                   << "cmbUFRem";
        QTest::newRow("interestadual com QX") << 1 << "6.102" << "QX"
                                              << "Operação Interestadual UF deverá ser diferente de QX-ARDENA" << ""
                                              << "CmbSUFDest";
        QTest::newRow("interestadual com EX passa") << 1 << "6.102" << "EX" << "" << "EX" << "txtSCNPJDest";
        QTest::newRow("exportacao") << 1 << "7.102" << "SP"
                                    << "Operação de Exportação UF deverá ser informada como EX-EXTERIOR" << "EX"
                                    << "CmbSUFDest";
        QTest::newRow("sem CFOP") << 0 << "" << "QX" << "O Codigo Fiscal de Operação deverá ser informada" << ""
                                  << "TxtCFOPEntrada";
    }
    void ufAoSair()
    {
        QFETCH(int, ficha);
        QFETCH(QString, cfop);
        QFETCH(QString, uf);
        QFETCH(QString, mensagem);
        QFETCH(QString, ufFinal);
        QFETCH(QString, foco);
        f->TabDec()->setCurrentIndex(ficha);
        // The CFOP is written with escrever and never left, so only the combo's leave rule runs.
        QComboBox *combo = ficha == 0 ? f->cmbUFRem() : f->CmbSUFDest();
        escrever(*f, ficha == 0 ? "TxtCFOPEntrada" : "TxtCFOPSaida", cfop);
        escrever(*f, combo->objectName(), uf);
        sair(combo);
        QCOMPARE(msgs().textos(), mensagem.isEmpty() ? QStringList() : QStringList{mensagem});
        QCOMPARE(combo->currentText().left(2), ufFinal);
        QCOMPARE(::pelk::teste::foco(), foco);
    }

    // ---- model, CNPJ/CPF ------------------------------------------------------------------------

    void modeloAoSair_data()
    {
        // A single digit is padded ("1" gives "01", "3" gives "03"), "1a" is kept as typed, and 65
        // is refused on the entry sheet but accepted on the outgoing one, which refuses 03. aceito
        // means no message and the focus free to leave.
        QTest::addColumn<int>("ficha");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("aceito");
        QTest::newRow("1 vira 01") << 0 << "1" << "01" << true;
        QTest::newRow("1a aceito") << 0 << "1a" << "1a" << true;
        QTest::newRow("entrada 65") << 0 << "65" << "65" << false;
        QTest::newRow("saida 65") << 1 << "65" << "65" << true;
        QTest::newRow("saida 03") << 1 << "3" << "03" << false;
    }
    void modeloAoSair()
    {
        QFETCH(int, ficha);
        QFETCH(QString, digitado);
        QFETCH(QString, texto);
        QFETCH(bool, aceito);
        f->TabDec()->setCurrentIndex(ficha);
        const char *nome = ficha == 0 ? "TxtModelo" : "txtSModelo";
        digitar(nome, digitado);
        sair(c(nome));
        QCOMPARE(c(nome)->text(), texto);
        QCOMPARE(msgs().mostradas().size(), aceito ? 0 : 1);
        // The focus stays in the box exactly when the model was refused.
        QCOMPARE(::pelk::teste::foco() == QLatin1String(nome), !aceito);
    }

    // A valid CNPJ is shown masked after leaving and as bare digits again on focus-in. With the
    // last check digit altered (…182), the message comes with its leading space, the digits stay
    // unmasked and the focus stays.
    void cnpjMostraDigitosEMascara()
    {
        digitar("TxtCnpjRemet", QStringLiteral("11222333000181"));
        sair(c("TxtCnpjRemet"));
        QCOMPARE(c("TxtCnpjRemet")->text(), QStringLiteral("11.222.333/0001-81"));
        c("TxtCnpjRemet")->setFocus(Qt::TabFocusReason);
        QCOMPARE(c("TxtCnpjRemet")->text(), QStringLiteral("11222333000181"));
        digitar("TxtCnpjRemet", QStringLiteral("11222333000182"));
        sair(c("TxtCnpjRemet"));
        QCOMPARE(msgs().textos(), QStringList{" CNPJ/CPF Inválido !"});
        QCOMPARE(c("TxtCnpjRemet")->text(), QStringLiteral("11222333000182"));
        QCOMPARE(::pelk::teste::foco(), QStringLiteral("TxtCnpjRemet"));
    }

    // ---- dates ------------------------------------------------------------------------------------

    void datasAoSair_data()
    {
        // An issue date inside 03/2024 or earlier is accepted (even 2019); one after the period, a
        // day that does not exist (31/04), six digits, an outgoing issue in 04/2024, and an entry
        // date before the 05/03 issue date are each refused with their message.
        QTest::addColumn<QString>("caixa");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("emissao na janela") << "MskDataEmissao" << "30032024" << "";
        QTest::newRow("emissao antiga") << "MskDataEmissao" << "15062019" << "";
        QTest::newRow("emissao alem da janela") << "MskDataEmissao" << "01052024"
                                                << "Data de Emissão não poderá ser maior que o período declarado";
        QTest::newRow("data invalida") << "MskDataEntrada" << "31042024" << "Data Inválida. Data no formato DDMMAAAA.";
        QTest::newRow("incompleta") << "MskSEmissao" << "120320" << "Data Inválida. Data no formato DDMMAAAA.";
        QTest::newRow("saida de outro periodo") << "MskSEmissao" << "01042024"
                                                << "Data não pertence ao período declarado, favor verificar período";
        QTest::newRow("entrada antes da emissao") << "MskDataEntrada" << "04032024"
                                                  << "Data de Emissão nao poderá ser maior que Data de Entrada";
    }
    // The issue date is preset to 05/03/2024, so the entry-date rows have an issue date to compare
    // with.
    void datasAoSair()
    {
        QFETCH(QString, caixa);
        QFETCH(QString, digitado);
        QFETCH(QString, mensagem);
        f->TabDec()->setCurrentIndex(caixa == QLatin1String("MskSEmissao") ? 1 : 0);
        escrever(*f, "MskDataEmissao", "05/03/2024");
        const QByteArray nome = caixa.toLatin1();
        digitar(nome.constData(), digitado);
        sair(c(nome.constData()));
        QCOMPARE(msgs().textos(), mensagem.isEmpty() ? QStringList() : QStringList{mensagem});
        if (!mensagem.isEmpty()) {
            // A refused date empties the box back to its bare mask, and the focus stays in it.
            QCOMPARE(c(nome.constData())->displayText(), QStringLiteral("__/__/____"));
            QCOMPARE(::pelk::teste::foco(), caixa);
        }
        // The entry-date rule never touches the issue date.
        if (caixa == QLatin1String("MskDataEntrada"))
            QCOMPARE(c("MskDataEmissao")->displayText(), QStringLiteral("05/03/2024"));
    }

    // After a refused date the emptied box takes the next digits from its first place.
    void dataRecusadaRecebeADigitacao_data()
    {
        // Each row leaves the box with one refusal before typing again.
        QTest::addColumn<QString>("caixa");
        QTest::addColumn<QString>("digitado");
        QTest::newRow("entrada invalida") << "MskDataEntrada" << "31042024";
        QTest::newRow("emissao incompleta") << "MskDataEmissao" << "120320";
        QTest::newRow("saida de outro periodo") << "MskSEmissao" << "01042024";
    }
    void dataRecusadaRecebeADigitacao()
    {
        QFETCH(QString, caixa);
        QFETCH(QString, digitado);
        f->TabDec()->setCurrentIndex(caixa == QLatin1String("MskSEmissao") ? 1 : 0);
        const QByteArray nome = caixa.toLatin1();
        digitar(nome.constData(), digitado);
        sair(c(nome.constData()));
        QCOMPARE(msgs().textos().size(), 1);
        QCOMPARE(::pelk::teste::foco(), caixa);
        // The digits are typed with no click, so they fill from the day only if the refusal put
        // the cursor back at the start.
        QTest::keyClicks(c(nome.constData()), QStringLiteral("05032024"));
        QCOMPARE(c(nome.constData())->displayText(), QStringLiteral("05/03/2024"));
    }

    // A click into an empty date box starts the typing at the day; into a filled one, where it was.
    void cliqueNaData_data()
    {
        // The lugar column is a cursor place in "dd/mm/aaaa". In "05/03/2023", place 9 lies before
        // the final 3, so typing "4" overwrites it and gives "05/03/2024"; an empty box clicked at
        // 5 or 9 still takes "05032024" from the day.
        QTest::addColumn<QString>("antes");
        QTest::addColumn<int>("lugar");
        QTest::addColumn<QString>("teclas");
        QTest::addColumn<QString>("depois");
        QTest::newRow("vazia no meio") << "" << 5 << "05032024" << "05/03/2024";
        QTest::newRow("vazia no fim") << "" << 9 << "05032024" << "05/03/2024";
        QTest::newRow("preenchida no ano") << "05/03/2023" << 9 << "4" << "05/03/2024";
    }
    void cliqueNaData()
    {
        QFETCH(QString, antes);
        QFETCH(int, lugar);
        QFETCH(QString, teclas);
        QFETCH(QString, depois);
        QLineEdit *b = c("MskDataEmissao");
        escrever(*f, "MskDataEmissao", antes);
        // The point of the box where the place `lugar` begins.
        b->setCursorPosition(lugar);
        // The centre of the cursor rectangle at lugar, one pixel to the right, is a point the
        // click maps back to that place. The cursor is then reset and the focus moved away, so
        // only the click can give both.
        const QPoint ponto = b->inputMethodQuery(Qt::ImCursorRectangle).toRect().center() + QPoint(1, 0);
        b->setCursorPosition(0);
        c("TxtNumNota")->setFocus();
        QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, ponto);
        QVERIFY(b->hasFocus());
        QTest::keyClicks(b, teclas);
        QCOMPARE(b->displayText(), depois);
    }

    // ---- the tax burden -------------------------------------------------------------------------

    void cargaSegueBaseEICMS_data()
    {
        // The figure is ICMS divided by base times 100, shown with two decimals: 12/70 is 17.142…,
        // shown as "17,14". Exactly 35% passes, 350,01 over 1.000,00 (35.001%) clears the box, no
        // ICMS gives "0,00", and an empty or unreadable base clears the box.
        QTest::addColumn<int>("ficha");
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("icms");
        QTest::addColumn<QString>("figura");
        QTest::newRow("17%") << 0 << "1.000,00" << "170,00" << "17,00";
        QTest::newRow("arredonda") << 1 << "70" << "12" << "17,14";
        QTest::newRow("sem ICMS") << 0 << "1.000,00" << "" << "0,00";
        QTest::newRow("35% passa") << 1 << "1.000,00" << "350,00" << "35,00";
        QTest::newRow("acima de 35% limpa") << 0 << "1.000,00" << "350,01" << "";
        QTest::newRow("sem base limpa") << 1 << "" << "10" << "";
        QTest::newRow("base ilegivel limpa") << 0 << "1,0,0" << "10" << "";
    }
    void cargaSegueBaseEICMS()
    {
        QFETCH(int, ficha);
        QFETCH(QString, base);
        QFETCH(QString, icms);
        QFETCH(QString, figura);
        f->TabDec()->setCurrentIndex(ficha);
        const char *b = ficha == 0 ? "TxtValBaseCalculo" : "TxtSVal_Base_calculo";
        const char *i = ficha == 0 ? "TxtValICMSRetido" : "txtSvalICMSRet";
        const char *fig = ficha == 0 ? "TxtAliquota" : "TxtSAliquota";
        // 99,99 is preset so a cleared result differs from an untouched box. The base is written
        // first as "5" and written last with its real value, so the final recompute happens on a
        // base change with the ICMS already in place.
        c(fig)->setText(QStringLiteral("99,99"));
        escrever(*f, b, "5");
        escrever(*f, i, icms);
        escrever(*f, b, base);
        QCOMPARE(c(fig)->text(), figura);
        QVERIFY(msgs().mostradas().isEmpty());   // the change alone says nothing
    }

    void cargaAcimaDe35AvisaAoSair_data()
    {
        QTest::addColumn<int>("ficha");
        QTest::addColumn<int>("icone");
        QTest::newRow("entradas") << 0 << int(Icone::Informacao);
        QTest::newRow("saidas") << 1 << int(Icone::Critico);
    }
    // 40,00 on 100,00 is 40%. Leaving the base warns with an information icon on entries and a
    // critical one on outgoing invoices, then sends the focus to the ICMS box; at 35,00, leaving
    // that box is silent.
    void cargaAcimaDe35AvisaAoSair()
    {
        QFETCH(int, ficha);
        QFETCH(int, icone);
        f->TabDec()->setCurrentIndex(ficha);
        const char *b = ficha == 0 ? "TxtValBaseCalculo" : "TxtSVal_Base_calculo";
        const char *i = ficha == 0 ? "TxtValICMSRetido" : "txtSvalICMSRet";
        escrever(*f, b, "100,00");
        escrever(*f, i, "40,00");
        sair(c(b));
        QCOMPARE(msgs().textos(), QStringList{"Carga Tributária não pode ser maior que 35,00%"});
        QCOMPARE(int(msgs().mostradas().at(0).icone), icone);
        QCOMPARE(::pelk::teste::foco(), QLatin1String(i));
        msgs().limpar();
        escrever(*f, i, "35,00");
        sair(c(i));
        QVERIFY(msgs().mostradas().isEmpty());
    }

    // The figure and description boxes are read-only and out of reach of the focus.
    void somenteLeituraNaoPrendeFoco_data()
    {
        QTest::addColumn<int>("ficha");
        QTest::addColumn<QString>("caixa");
        QTest::newRow("carga de entrada") << 0 << "TxtAliquota";
        QTest::newRow("carga de saida") << 1 << "TxtSAliquota";
        QTest::newRow("descricao") << 0 << "TxtDescCFOP";
        QTest::newRow("descricao de saida") << 1 << "TxtDescCFOPS";
    }
    // The box must be read-only, take no focus, and be refused by documentos::focar.
    void somenteLeituraNaoPrendeFoco()
    {
        QFETCH(int, ficha);
        QFETCH(QString, caixa);
        f->TabDec()->setCurrentIndex(ficha);
        QLineEdit *b = ::pelk::teste::caixa(*f, caixa);
        QVERIFY(b->isReadOnly());
        QCOMPARE(b->focusPolicy(), Qt::NoFocus);
        QVERIFY(!documentos::focar(*f, caixa));
        // Tabbing through the whole sheet never lands there.
        c(ficha == 0 ? "TxtNumNota" : "txtSNumNota")->setFocus(Qt::OtherFocusReason);
        // The focus is checked before each of the 40 Tab presses. Messages from leave rules of
        // empty boxes passed on the way are discarded at each step.
        for (int i = 0; i < 40; ++i) {
            QVERIFY(QApplication::focusWidget() != b);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCoreApplication::processEvents();
            msgs().limpar();
        }
    }

    // Enter moves on from a check box or an option button as it does from a text box, and leaves
    // the mark as it was: what the user types next lands in the next field (a box, or the next
    // group of options, which Space then marks).
    void enterSegueDaMarcacao_data()
    {
        // The cfop column is written into TxtCFOPNF on the transport sheet before the marks are
        // used. With antes empty, the test starts focused on the mark itself. In the option rows,
        // Enter goes from FOB to CIF and Space then marks CIF, or from CIF to the base box.
        QTest::addColumn<int>("ficha");
        QTest::addColumn<QString>("cfop");      // written first where the sheet's fields depend on it
        QTest::addColumn<QString>("antes");     // the box the user types in before the mark
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("marcacao");
        QTest::addColumn<QString>("proxima");
        QTest::addColumn<QString>("teclas");
        QTest::newRow("saída cancelada, da data ao CFOP")
            << 1 << "" << "MskSEmissao" << "05032024" << "ChkCancelada" << "TxtCFOPSaida" << "5102";
        QTest::newRow("talão cancelado") << 2 << "" << "Txt3Final" << "20" << "Chk3Cancelar" << "Txt3ValContabil"
                                         << "12,5";
        QTest::newRow("transporte cancelado") << 4 << "" << "Msk5DataEmissao" << "05032024" << "Chk5Cancelar"
                                              << "TxtCFOPNF" << "1352";
        QTest::newRow("transporte, saída") << 4 << "5352" << "" << "" << "Opt5FOB" << "OptCIF" << " ";
        QTest::newRow("transporte, frete CIF") << 4 << "5352" << "" << "" << "OptCIF" << "Txt5BaseCalculo" << "100";
    }
    void enterSegueDaMarcacao()
    {
        QFETCH(int, ficha);
        QFETCH(QString, cfop);
        QFETCH(QString, antes);
        QFETCH(QString, digitado);
        QFETCH(QString, marcacao);
        QFETCH(QString, proxima);
        QFETCH(QString, teclas);
        f->TabDec()->setCurrentIndex(ficha);
        if (!cfop.isEmpty())
            escrever(*f, QStringLiteral("TxtCFOPNF"), cfop);
        // QAbstractButton covers both the check boxes and the option buttons.
        auto *marca = f->findChild<QAbstractButton *>(marcacao);
        QVERIFY(marca);
        if (!antes.isEmpty()) {
            digitar(antes.toLatin1().constData(), digitado);
            // QTRY_COMPARE keeps processing events until the focus arrives or time runs out, so a
            // move made after the key's handler returns still counts.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QTRY_COMPARE(::pelk::teste::foco(), marcacao);
        } else {
            marca->setFocus(Qt::TabFocusReason);
            QCoreApplication::processEvents();
        }
        const bool marcada = marca->isChecked();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_COMPARE(::pelk::teste::foco(), proxima);
        QCOMPARE(marca->isChecked(), marcada);
        QTest::keyClicks(QApplication::focusWidget(), teclas);
        // When the next field is an option button, Space must have marked it; otherwise the typed
        // keys must land in the box unchanged.
        if (auto *opcao = f->findChild<QAbstractButton *>(proxima))
            QVERIFY(opcao->isChecked());
        else
            QCOMPARE(c(proxima.toLatin1().constData())->text(), teclas);
        QVERIFY(msgs().mostradas().isEmpty());
    }

    // The fields keep their rules when a save fails its validator: the focus goes where the
    // validator says, with no second warning from the box left behind.
    void recusaNaoDisparaOutraRegra()
    {
        // An April entry date on an otherwise valid invoice fails only the save's period check.
        // The focus starts in the CFOP box, so moving it away on refusal passes through that box's
        // leave rule; the single expected message shows that rule adds none.
        preencher(*f, campos(notaEntrada(), "MskDataEntrada=01/04/2024"));
        c("TxtCFOPEntrada")->setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
        // Toolbar button 3 is the save.
        gravar(*f);
        QCoreApplication::processEvents();
        QCOMPARE(msgs().textos(), QStringList{"Data não pertence ao período declarado, favor verificar período"});
    }
};

PELK_TESTE(TstDigitacao)
#include "tst_digitacao.moc"
