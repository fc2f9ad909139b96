// The "Saídas Talão" sheet through its named widgets: saving a range (insert, update by the
// range's key, refusals), the field rules while typing, the list with its stored keys, loading,
// deleting a range with its annex invoices in one transaction, and a read-only declaration.
#include "ProgramaTestes.h"
#include "ApoioDocumentos.h"

using namespace pelk;
using namespace pelk::formulario;
using namespace pelk::teste;

namespace {

// Table name passed to linhas and guardado. The ranges are stored here, while their annex invoices
// are in PELK_SerieD_Detalhe, which the delete tests count on their own.
const QString TabelaTalao = QStringLiteral("PELK_SERIED");

// A valid range of 03/2024.
const QList<QPair<QString, QString>> &faixa()
{
    // Each pair is a widget name and the text put into it. The pairs go to preencher as they are,
    // or through campos with per-row overrides. Txt3SubSerie and Txt3Outros are empty, so
    // gravaFaixa expects an empty SUB_SERIE and a stored VAL_OUTRAS of 0. With base 1.000,00 and
    // ICMS 170,00 the rate box shows 170 / 1000 = 17,00 %.
    static const QList<QPair<QString, QString>> c = {
        {"MskDDataEmissao", "05/03/2024"}, {"Txt3Modelo", "02"},           {"Txt3Serie", "D"},
        {"Txt3SubSerie", ""},              {"Txt3Inicio", "0000101"},      {"Txt3Final", "0000150"},
        {"Txt3ValContabil", "1.234,56"},   {"Txt3BaseCalculo", "1.000,00"}, {"Txt3ICMSRetido", "170,00"},
        {"Txt3Isentas", "234,56"},         {"Txt3Outros", ""},
    };
    // Returns the same static list on every call. Callers that need other values build a changed
    // copy with campos.
    return c;
}

// Writes a range straight into the table without going through the sheet. This lets loading and
// deletion be tried on rows the sheet's own rules would not produce, such as a series with blanks
// or numbers without leading zeros. The period is '202403' and the model '02'. The amounts are
// base 40, ICMS 6.8 and rate 17, so a loaded range shows 6,80 and 17,00. The date must be given as
// stored, e.g. "2024-03-20", which the list shows as 20/03/2024.
void guardarFaixa(const QString &data, const QString &serie, const QString &inicio, const QString &fim,
                  const QString &cancelada = QStringLiteral("0"), const QString &contabil = QStringLiteral("50"))
{
    // The multi-string arg fills %1 to %7 in one pass, so a substituted value is never scanned
    // again for placeholders. Text values are written inside single quotes in the SQL, so a value
    // that holds a quote would break the statement.
    executar(QStringLiteral("INSERT INTO PELK_SERIED (IE, PERIODO, TIPO_DECLARACAO, MODELO, SERIE, SUB_SERIE, DATAEMISSAO,"
                            " NUMINICIO, NUMFIM, VAL_CONTABIL, VAL_BASE_CALCULO, VAL_ICMSRETIDO, VAL_ISENTAS, VAL_OUTRAS,"
                            " VAL_ALIQUOTA, Cancelada) VALUES (%1, '202403', '1', '02', '%2', '', '%3', '%4', '%5', %6,"
                            " 40, 6.8, 10, 0, 17, '%7')")
                 .arg(IE, serie, data, inicio, fim, contabil, cancelada));
}

// Inserts one annex invoice for period 202403, model '02' and an empty sub-series, with the given
// day, series and number. The delete tests set these three so that some annex rows fall inside a
// range and others do not.
void guardarAnexo(const QString &data, int numero, const QString &serie = QStringLiteral("D"))
{
    // The string overload of arg takes only strings. The first call uses %1 to %3, and the second
    // call fills the lowest placeholder left, %4, with the integer number.
    executar(QStringLiteral("INSERT INTO PELK_SerieD_Detalhe (IE, Periodo, Tipo, Modelo, Serie, Sub_Serie, DataEmissao,"
                            " NumeroNF, Val_Contabil) VALUES (%1, 202403, 1, '02', '%2', '', '%3', %4, 1)")
                 .arg(IE, serie, data)
                 .arg(numero));
}

}  // namespace

// Each slot opens its own Dec0003 on the "Saídas Talão" sheet through abrir, optionally with a
// read-only or other declaration. The message boxes shown are read back through msgs(): their
// texts, icons and titles, with limpar to forget them and responder to set the answer.
class TstTalao : public TesteFichas {
    Q_OBJECT

    std::unique_ptr<Dec0003> abrir(DadosDeclaracao d = DadosDeclaracao()) { return abrirNaFicha(FichaTaloes, d); }

private slots:
    // ---- save: the main path ----------------------------------------------------------------

    void gravaFaixa()
    {
        auto f = abrir();
        QVERIFY(f);
        // The payment tab is enabled first, so the save can be seen to disable it again.
        f->TabDec()->setTabEnabled(FichaRecolhimento, true);
        // The flag is set beforehand, so the save can be seen to reset it.
        ModPelk::bolApurado = true;
        preencher(*f, faixa());
        // The rate box is computed while the fields are filled, before any save: ICMS 170,00 over
        // base 1.000,00 gives 17,00.
        QCOMPARE(texto(*f, "Txt3Aliquota"), QStringLiteral("17,00"));
        // Messages from filling are dropped, so the comparison below holds only what the save
        // showed.
        msgs().limpar();
        gravar(*f);

        // A successful save shows exactly one box, the saved notice, with the system title and the
        // exclamation icon.
        QCOMPARE(msgs().textos(), QStringList{Guardado});
        QCOMPARE(msgs().mostradas().at(0).titulo, QStringLiteral("Aviso do Sistema"));
        QCOMPARE(msgs().mostradas().at(0).icone, Icone::Exclamacao);
        QCOMPARE(linhas(TabelaTalao), 1);
        // The date is stored in ISO form, 05/03/2024 becoming 2024-03-05. The numbers keep the
        // leading zeros they were typed with. Cancelada is '0' because the box was not ticked.
        QCOMPARE(guardado(TabelaTalao, "IE, PERIODO, TIPO_DECLARACAO, MODELO, SERIE, SUB_SERIE, DATAEMISSAO, NUMINICIO, NUMFIM,"
                                  " Cancelada"),
                 QStringLiteral("190000001|202403|1|02|D||2024-03-05|0000101|0000150|0"));
        // Amounts are stored as plain numbers: "1.234,56" becomes 1234.56, an empty Outros becomes
        // 0, and the rate stored is the computed 17.
        QCOMPARE(guardado(TabelaTalao, "VAL_CONTABIL, VAL_BASE_CALCULO, VAL_ICMSRETIDO, VAL_ISENTAS, VAL_OUTRAS, VAL_ALIQUOTA"),
                 QStringLiteral("1234.56|1000|170|234.56|0|17"));
        // Cleared, listed, and the assessment must be run again.
        QCOMPARE(texto(*f, "Txt3Inicio"), QString());
        // A cleared masked box shows its placeholders rather than an empty string.
        QCOMPARE(texto(*f, "MskDDataEmissao"), QStringLiteral("__/__/____"));
        QCOMPARE(texto(*f, "Txt3Aliquota"), QString());
        // The list is refilled after the save, so it now holds the new range.
        QCOMPARE(f->LtvTaloes()->rowCount(), 1);
        // The row shows the date back as DD/MM/YYYY and the amount in the grouped format it was
        // typed in.
        QCOMPARE(linhaDaLista(f->LtvTaloes(), 0, 7),
                 (QStringList{"05/03/2024", "02", "D", "", "0000101", "0000150", "1.234,56"}));
        QCOMPARE(f->LtvTaloes()->smallIcon(0), 4);
        // After a save the sheet needs a new assessment. The payment tab is closed again, and the
        // module's assessed flag is reset.
        QVERIFY(f->bolFaltaApurar());
        QVERIFY(!f->TabDec()->isTabEnabled(FichaRecolhimento));
        QVERIFY(!ModPelk::bolApurado);
    }

    // The range is found by the values in its key fields: numbers by their value, the model and
    // series as they are stored.
    void chaveDaFaixa_data()
    {
        // mudancas is a ";"-separated list of name=value overrides that campos applies to faixa().
        // quantas is the number of rows expected after the second save.
        QTest::addColumn<QString>("mudancas");
        QTest::addColumn<int>("quantas");
        // Only an amount changes, so the key matches and the stored row is updated.
        QTest::newRow("mesma faixa") << "Txt3ValContabil=9,99" << 1;
        // A series typed with blanks, " D ", still finds the stored "D".
        QTest::newRow("serie com brancos") << "Txt3Serie= D ;Txt3ValContabil=9,99" << 1;
        // "101" and "0000101" compare by value, so the second save updates the first range instead
        // of adding one.
        QTest::newRow("numeros sem zeros") << "Txt3Inicio=101;Txt3Final=150;Txt3ValContabil=9,99" << 1;
        // A one-digit model "2" matches the stored "02".
        QTest::newRow("modelo de um digito") << "Txt3Modelo=2;Txt3ValContabil=9,99" << 1;
        // The end number belongs to the key: a different end inserts a second row.
        QTest::newRow("outro final") << "Txt3Final=0000160" << 2;
        // The issue day belongs to the key as well.
        QTest::newRow("outro dia") << "MskDDataEmissao=06/03/2024" << 2;
        // So does the sub-series.
        QTest::newRow("outra sub-serie") << "Txt3SubSerie=1" << 2;
    }
    void chaveDaFaixa()
    {
        QFETCH(QString, mudancas);
        QFETCH(int, quantas);
        auto f = abrir();
        QVERIFY(f);
        // Both saves run through Confirmar_Tab_03. The helper is also given the table and the list
        // widget that quantas is checked against.
        gravarDuasVezes(*f, msgs(), &Dec0003::Confirmar_Tab_03, faixa(), mudancas, TabelaTalao, f->LtvTaloes(), quantas);
        // The new amount 9.99 is stored, but MODELO '02', SERIE 'D' and NUMINICIO '0000101' keep
        // the first save's form even when the second save typed "2", " D " or "101".
        if (quantas == 1)   // updated: the amounts changed, the stored key did not
            QCOMPARE(guardado(TabelaTalao, "VAL_CONTABIL, MODELO, SERIE, NUMINICIO"), QStringLiteral("9.99|02|D|0000101"));
    }

    // A range saved without leaving its boxes is stored as their rules show them.
    void guardadaComoAsRegrasMostram()
    {
        auto f = abrir();
        QVERIFY(f);
        // The values are filled without leaving each box, so the save itself must apply the leave
        // rules: model "102" becomes "02", start "5" is padded to seven digits, "0000005", and the
        // eight-digit end stays unchanged.
        preencher(*f, campos(faixa(), "Txt3Modelo=102;Txt3Inicio=5;Txt3Final=12345678"));
        QVERIFY(f->Confirmar_Tab_03());
        QCOMPARE(guardado(TabelaTalao, "MODELO, NUMINICIO, NUMFIM"), QStringLiteral("02|0000005|12345678"));
    }

    // Ticking Chk3Cancelar hides the amount block Frame10 and empties its six boxes. Unticking
    // shows the block again but brings none of the values back.
    void cancelada()
    {
        auto f = abrir();
        QVERIFY(f);
        preencher(*f, faixa());
        // The frame pointer is kept for the whole slot because the same frame is hidden and shown
        // several times.
        auto *frame = f->findChild<QWidget *>("Frame10");
        QVERIFY(!frame->isHidden());
        // For the check box, escrever with "1" ticks it and "" unticks it.
        escrever(*f, "Chk3Cancelar", "1");
        QVERIFY(frame->isHidden());
        for (const char *n : {"Txt3ValContabil", "Txt3BaseCalculo", "Txt3ICMSRetido", "Txt3Aliquota", "Txt3Isentas",
                              "Txt3Outros"})
            QCOMPARE(texto(*f, n), QString());
        escrever(*f, "Chk3Cancelar", "");
        QVERIFY(!frame->isHidden());
        QCOMPARE(texto(*f, "Txt3ValContabil"), QString());   // nothing comes back

        escrever(*f, "Chk3Cancelar", "1");
        // A cancelled range saves even though every amount box is empty.
        QVERIFY(f->Confirmar_Tab_03());
        // A cancelled range is stored with Cancelada '1' and zero for each amount, including the
        // rate.
        QCOMPARE(guardado(TabelaTalao, "Cancelada, VAL_CONTABIL, VAL_BASE_CALCULO, VAL_ALIQUOTA"), QStringLiteral("1|0|0|0"));
        // The clear unticks the box and shows the block again.
        QVERIFY(!f->findChild<QCheckBox *>("Chk3Cancelar")->isChecked());
        QVERIFY(!frame->isHidden());
    }

    // ---- save: refusals ------------------------------------------------------------------------

    void recusas_data()
    {
        // Each row changes faixa() so that one rule fails. mensagem is the single text expected,
        // and foco is the object name of the widget that must hold the focus afterwards.
        QTest::addColumn<QString>("mudancas");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("foco");
        // With everything empty, the date is checked before the model, series and numbers, so its
        // message is the one shown.
        QTest::newRow("tudo vazio") << "MskDDataEmissao=;Txt3Modelo=;Txt3Serie=;Txt3Inicio=;Txt3Final="
                                    << "Campo Data de Emissão é Obrigatório" << "MskDDataEmissao";
        // A date with a two-digit year is incomplete for the DDMMAAAA form.
        QTest::newRow("data incompleta") << "MskDDataEmissao=05/03/20" << "Data Inválida. Data no formato DDMMAAAA."
                                         << "MskDDataEmissao";
        // An April date lies outside the declared period of 03/2024.
        QTest::newRow("data de outro periodo")
            << "MskDDataEmissao=01/04/2024" << "Data não pertence ao período declarado, favor verificar período"
            << "MskDDataEmissao";
        QTest::newRow("sem modelo") << "Txt3Modelo=" << "Campo Modelo é Obrigatório" << "Txt3Modelo";
        // Model 01 is outside the accepted list quoted in the message.
        QTest::newRow("modelo 01") << "Txt3Modelo=01"
                                   << "Modelo inválido, só serão aceitos modelos 02,04,06,13,14,15,16,21,22"
                                   << "Txt3Modelo";
        // A series made only of blanks counts as empty.
        QTest::newRow("serie em branco") << "Txt3Serie=  " << "Campo Série é Obrigatório" << "Txt3Serie";
        QTest::newRow("sem inicio") << "Txt3Inicio=" << "Campo Número Inicial é Obrigatório" << "Txt3Inicio";
        QTest::newRow("sem final") << "Txt3Final=" << "Campo Número Final é Obrigatório" << "Txt3Final";
        // An end of 100 is below the start of 0000101.
        QTest::newRow("final antes do inicio") << "Txt3Final=100" << "Valor não pode ser menor que o inicial"
                                               << "Txt3Final";
        // ICMS 275,00 on a base of 1.000,00 gives 27,5 %. That is over the 27 % rate cap but under
        // the 35 % limit, so the rate message is shown and the ICMS box gets the focus.
        QTest::newRow("carga acima de 27") << "Txt3ICMSRetido=275,00" << "Alíquota não pode ser maior que 27%"
                                           << "Txt3ICMSRetido";
        // An amount that cannot be read stops the whole save. The message quotes the typed text
        // and the field caption.
        QTest::newRow("valor ilegivel") << "Txt3Outros=1,2,3"
                                        << "O valor \"1,2,3\" do campo Outros não é válido: nada foi gravado. "
                                           "Corrija o valor e grave novamente."
                                        << "Txt3Outros";
        // Here the comma reaches the save and is refused. When typed key by key, the number boxes
        // drop commas (see filtroDosNumeros).
        QTest::newRow("numero com virgula") << "Txt3Inicio=1,5"
                                            << "O valor \"1,5\" do campo No.Inicio não é válido: nada foi gravado. "
                                               "Corrija o valor e grave novamente."
                                            << "Txt3Inicio";
    }
    void recusas()
    {
        QFETCH(QString, mudancas);
        QFETCH(QString, mensagem);
        QFETCH(QString, foco);
        auto f = abrir();
        QVERIFY(f);
        // The merged values are kept so the sheet can be checked against them after the refusal.
        const auto valores = campos(faixa(), mudancas);
        preencher(*f, valores);
        conferirGravacaoRecusada(*f, msgs(), &Dec0003::Confirmar_Tab_03, mensagem, foco, TabelaTalao);
        // Masked boxes are skipped because their shown text carries mask placeholders and need not
        // equal the value written.
        for (const auto &[nome, valor] : valores)   // the sheet is left as typed
            if (!nome.startsWith(QLatin1String("Msk")))
                QCOMPARE(texto(*f, nome), valor);
    }

    void somenteLeituraNuncaGrava()
    {
        // A read-only declaration disables the input frame Frame9 before anything is typed.
        auto f = abrir(declaracaoSomenteLeitura());
        QVERIFY(f);
        QVERIFY(!f->findChild<QWidget *>("Frame9")->isEnabled());
        preencher(*f, faixa());
        msgs().limpar();
        // The save returns false, shows only the read-only text and writes no row.
        QVERIFY(!f->Confirmar_Tab_03());
        QCOMPARE(msgs().textos(), QStringList{textoSomenteLeitura()});
        QCOMPARE(linhas(TabelaTalao), 0);
    }

    // Under regime "5" a save still sets bolFaltaApurar but, unlike gravaFaixa, leaves the payment
    // tab enabled.
    void regime5MantemRecolhimentos()
    {
        DadosDeclaracao d;
        d.regime = QStringLiteral("5");
        auto f = abrir(d);
        QVERIFY(f);
        f->TabDec()->setTabEnabled(FichaRecolhimento, true);
        preencher(*f, faixa());
        QVERIFY(f->Confirmar_Tab_03());
        QVERIFY(f->TabDec()->isTabEnabled(FichaRecolhimento));
        QVERIFY(f->bolFaltaApurar());
    }

    // ---- field rules while typing ----------------------------------------------------------------

    void numerosDaFaixa_data()
    {
        // The numbers are typed key by key, and the text shown is checked after leaving each box.
        // An empty mensagem means leaving the end box shows nothing.
        QTest::addColumn<QString>("inicio");
        QTest::addColumn<QString>("final");
        QTest::addColumn<QString>("inicioMostrado");
        QTest::addColumn<QString>("finalMostrado");
        QTest::addColumn<QString>("mensagem");
        // Leaving pads to seven digits, 123 becoming 0000123, and an end equal to the start is
        // accepted.
        QTest::newRow("iguais") << "123" << "123" << "0000123" << "0000123" << "";
        // An end of 100 below 0000123 is refused: the end box is emptied, a critical message is
        // shown and the focus goes back to it.
        QTest::newRow("final menor") << "123" << "100" << "0000123" << "" << "Valor não pode ser menor que o inicial";
        // With no start, the end is only padded, 99 becoming 0000099; there is nothing to compare
        // it with.
        QTest::newRow("sem inicio") << "" << "99" << "" << "0000099" << "";
        // Eight digits are neither cut nor padded.
        QTest::newRow("oito digitos") << "12345678" << "12345679" << "12345678" << "12345679" << "";
    }
    void numerosDaFaixa()
    {
        QFETCH(QString, inicio);
        QFETCH(QString, final);
        QFETCH(QString, inicioMostrado);
        QFETCH(QString, finalMostrado);
        QFETCH(QString, mensagem);
        auto f = abrir();
        QVERIFY(f);
        QLineEdit *i = caixa(*f, "Txt3Inicio");
        QLineEdit *fim = caixa(*f, "Txt3Final");
        // The box gets the focus before typing, so the keys go to it and sair has a focus to take
        // away.
        i->setFocus();
        QTest::keyClicks(i, inicio);
        sair(i);
        QCOMPARE(i->text(), inicioMostrado);
        fim->setFocus();
        QTest::keyClicks(fim, final);
        // Messages are cleared after leaving the start box, so only what leaving the end box shows
        // is compared.
        msgs().limpar();
        sair(fim);
        QCOMPARE(fim->text(), finalMostrado);
        QCOMPARE(msgs().textos(), mensagem.isEmpty() ? QStringList() : QStringList{mensagem});
        if (!mensagem.isEmpty()) {
            QCOMPARE(msgs().mostradas().at(0).icone, Icone::Critico);
            QCOMPARE(::pelk::teste::foco(), QStringLiteral("Txt3Final"));
        }
    }

    // The boxes filter keys as they are typed. Number boxes keep only digits: "1,2.3a-4" becomes
    // "1234". Amount boxes also keep dots and commas: "1.2,3a-" becomes "1.2,3".
    void filtroDosNumeros()
    {
        auto f = abrir();
        QVERIFY(f);
        QLineEdit *i = caixa(*f, "Txt3Inicio");
        i->setFocus();
        QTest::keyClicks(i, QStringLiteral("1,2.3a-4"));
        QCOMPARE(i->text(), QStringLiteral("1234"));
        QLineEdit *v = caixa(*f, "Txt3Outros");
        v->setFocus();
        QTest::keyClicks(v, QStringLiteral("1.2,3a-"));
        QCOMPARE(v->text(), QStringLiteral("1.2,3"));
    }

    // The figure follows base and ICMS at every change; leaving either above 35 % or above the
    // rate cap sends the user to the ICMS box; the figure box never takes the focus.
    void cargaTributaria_data()
    {
        // figura is the rate box text after base and ICMS are written. mensagem is what leaving
        // the ICMS box shows.
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("icms");
        QTest::addColumn<QString>("figura");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("17%") << "1.000,00" << "170,00" << "17,00" << "";
        // With a base and no ICMS the figure is 0,00.
        QTest::newRow("sem ICMS") << "1.000,00" << "" << "0,00" << "";
        // With no base there is nothing to divide by, and the box is left empty; the 99,00 written
        // first is cleared too.
        QTest::newRow("sem base") << "" << "170,00" << "" << "";
        // Exactly 27 % passes, so the cap refuses only values above it.
        QTest::newRow("27% passa") << "1.000,00" << "270,00" << "27,00" << "";
        // 300 / 1000 gives 30,00, which is shown, but leaving the box refuses it with the 27 %
        // message.
        QTest::newRow("acima de 27") << "1.000,00" << "300,00" << "30,00" << "Alíquota não pode ser maior que 27%";
        // 350,01 / 1000 is 35,001 %. Over 35 %, the figure box is left empty and the 35 % message
        // is shown instead of the 27 % one.
        QTest::newRow("acima de 35") << "1.000,00" << "350,01" << ""
                                     << "Carga Tributária não pode ser maior que 35,00%";
    }
    void cargaTributaria()
    {
        QFETCH(QString, base);
        QFETCH(QString, icms);
        QFETCH(QString, figura);
        QFETCH(QString, mensagem);
        auto f = abrir();
        QVERIFY(f);
        // The rate box is first given 99,00, so each row must replace or clear it; a figure left
        // stale would show up.
        escrever(*f, "Txt3Aliquota", "99,00");
        escrever(*f, "Txt3BaseCalculo", base);
        escrever(*f, "Txt3ICMSRetido", icms);
        QCOMPARE(texto(*f, "Txt3Aliquota"), figura);
        msgs().limpar();
        sair(caixa(*f, "Txt3ICMSRetido"));
        QCOMPARE(msgs().textos(), mensagem.isEmpty() ? QStringList() : QStringList{mensagem});
        // Without a message the focus moves on to Txt3Isentas. With a message it stays on the ICMS
        // box.
        QCOMPARE(::pelk::teste::foco(), mensagem.isEmpty() ? QStringLiteral("Txt3Isentas") : QStringLiteral("Txt3ICMSRetido"));
        if (!mensagem.isEmpty())
            QCOMPARE(msgs().mostradas().at(0).icone, Icone::Critico);
        QLineEdit *fig = caixa(*f, "Txt3Aliquota");
        // The figure box can be changed only by the base and ICMS rules: it is read-only and never
        // takes the focus.
        QVERIFY(fig->isReadOnly());
        QCOMPARE(fig->focusPolicy(), Qt::NoFocus);
    }

    void regrasAoSair_data()
    {
        // caixa is the object name of the box, digitado the keys typed, mostrado the text after
        // leaving, and mensagem the expected box text, if any.
        QTest::addColumn<QString>("caixa");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("mostrado");
        QTest::addColumn<QString>("mensagem");
        // A one-digit model is padded to two digits.
        QTest::newRow("modelo 2") << "Txt3Modelo" << "2" << "02" << "";
        // An invalid model stays as typed, and the message lists the accepted models.
        QTest::newRow("modelo 01") << "Txt3Modelo" << "01" << "01"
                                   << "Modelo inválido, só serão aceitos modelos 02,04,06,13,14,15,16,21,22";
        // Eight digits typed into the date mask show with slashes.
        QTest::newRow("data do periodo") << "MskDDataEmissao" << "31032024" << "31/03/2024" << "";
        // 29/02/2024 is a real date but lies outside 03/2024, so the box goes back to its
        // placeholders.
        QTest::newRow("data de outro periodo") << "MskDDataEmissao" << "29022024" << "__/__/____"
                                               << "Data não pertence ao período declarado, favor verificar período";
    }
    void regrasAoSair()
    {
        QFETCH(QString, caixa);
        QFETCH(QString, digitado);
        QFETCH(QString, mostrado);
        QFETCH(QString, mensagem);
        auto f = abrir();
        QVERIFY(f);
        digitarESair(*f, msgs(), caixa, digitado, mostrado, mensagem);
    }

    // ---- list and loading ---------------------------------------------------------------------

    // Every listed range loads by its stored key, whatever the row shows: a series with blanks,
    // numbers without their zeros.
    void carregaPelaChaveGuardada_data()
    {
        // serie and inicio are stored raw by guardarFaixa, without the sheet's trimming or
        // padding.
        QTest::addColumn<QString>("serie");
        QTest::addColumn<QString>("inicio");
        QTest::newRow("simples") << "D" << "0000101";
        QTest::newRow("serie com brancos") << " D " << "0000101";
        QTest::newRow("numero curto") << "D" << "101";
    }
    void carregaPelaChaveGuardada()
    {
        QFETCH(QString, serie);
        QFETCH(QString, inicio);
        auto f = abrir();
        QVERIFY(f);
        // The range under test is dated 20/03 and the other 05/03, so sorting by issue date puts
        // the range under test on row 1.
        guardarFaixa("2024-03-20", serie, inicio, "0000150");
        guardarFaixa("2024-03-05", "E", "1", "9");
        QVERIFY(f->Carrega_List_SerieD());
        QCOMPARE(f->LtvTaloes()->rowCount(), 2);
        QCOMPARE(f->LtvTaloes()->text(0, 0), QStringLiteral("05/03/2024"));   // by issue date
        // The row shows the stored values untouched: " D " with its blanks, "101" without zeros,
        // and the amount 50 as 50,00.
        QCOMPARE(linhaDaLista(f->LtvTaloes(), 1, 7),
                 (QStringList{"20/03/2024", "02", serie, "", inicio, "0000150", "50,00"}));

        clicar(f->LtvTaloes(), 1);
        QCOMPARE(texto(*f, "MskDDataEmissao"), QStringLiteral("20/03/2024"));
        // Loading trims the series into the box but shows the start number as stored, unpadded.
        QCOMPARE(texto(*f, "Txt3Serie"), serie.trimmed());
        QCOMPARE(texto(*f, "Txt3Inicio"), inicio);
        QCOMPARE(texto(*f, "Txt3ValContabil"), QStringLiteral("50,00"));
        QCOMPARE(texto(*f, "Txt3ICMSRetido"), QStringLiteral("6,80"));
        QCOMPARE(texto(*f, "Txt3Aliquota"), QStringLiteral("17,00"));   // as stored
        // The delete button, botao(4), is enabled once a row is loaded; with nothing selected it
        // is disabled (see exclusaoComAnexos).
        QVERIFY(f->botao(4)->isEnabled());

        // Changed and saved: the same stored range, one row.
        escrever(*f, "Txt3Outros", "7,00");
        // After loading, the save finds the row by its stored key, so the table still has two rows
        // rather than gaining a padded copy.
        QVERIFY(f->Confirmar_Tab_03());
        QCOMPARE(linhas(TabelaTalao), 2);
        // The 20/03 row keeps NUMINICIO exactly as stored, so the update did not rewrite the key.
        QCOMPARE(guardado(TabelaTalao, "VAL_OUTRAS, NUMINICIO", "DATAEMISSAO = '2024-03-20'"),
                 QStringLiteral("7|") + inicio);
    }

    // A cancelled range loads ticked with its block hidden and its amounts as stored, whatever
    // the sheet showed before the click.
    void carregaCancelada_data()
    {
        // antesMarcada is the state the cancel box has before the click, so loading must both tick
        // and untick it to match the stored row.
        QTest::addColumn<bool>("antesMarcada");
        QTest::newRow("caixa desmarcada") << false;
        QTest::newRow("caixa marcada") << true;
    }
    void carregaCancelada()
    {
        QFETCH(bool, antesMarcada);
        auto f = abrir();
        QVERIFY(f);
        // The range of 20/03 is stored cancelled and the range of 21/03 not; in date order the
        // cancelled one is row 0.
        guardarFaixa("2024-03-20", "D", "1", "9", "1");
        guardarFaixa("2024-03-21", "D", "1", "9", "0");
        QVERIFY(f->Carrega_List_SerieD());
        escrever(*f, "Chk3Cancelar", antesMarcada ? "1" : "");
        clicar(f->LtvTaloes(), 0);
        QVERIFY(f->findChild<QCheckBox *>("Chk3Cancelar")->isChecked());
        QVERIFY(f->findChild<QWidget *>("Frame10")->isHidden());
        // The hidden block still receives the stored amounts, shown as 50,00; ticking the box by
        // hand empties them instead.
        QCOMPARE(texto(*f, "Txt3ValContabil"), QStringLiteral("50,00"));
        clicar(f->LtvTaloes(), 1);
        QVERIFY(!f->findChild<QCheckBox *>("Chk3Cancelar")->isChecked());
        QVERIFY(!f->findChild<QWidget *>("Frame10")->isHidden());
        QCOMPARE(texto(*f, "Txt3ValContabil"), QStringLiteral("50,00"));
    }

    // Only ranges of the declaration's own period are listed. A 202402 range with its own
    // declaration row is left out.
    void listaDaDeclaracao()
    {
        auto f = abrir();
        QVERIFY(f);
        QCOMPARE(f->LtvTaloes()->rowCount(), 0);
        guardarFaixa("2024-03-05", "D", "1", "9");
        executar(QStringLiteral("INSERT INTO PELK_DECLARACAO (IE, PERIODO, TIPO_DECLARACAO, ESTADO, REGIME) "
                                "VALUES (%1, '202402', '1', '1', '1')").arg(IE));
        executar(QStringLiteral("INSERT INTO PELK_SERIED (IE, PERIODO, TIPO_DECLARACAO, MODELO, SERIE, SUB_SERIE,"
                                " DATAEMISSAO, NUMINICIO, NUMFIM) VALUES (%1, '202402', '1', '02', 'D', '',"
                                " '2024-02-05', '1', '9')").arg(IE));
        // The list is loaded twice: the second load replaces the rows rather than adding to them,
        // so the count stays at one.
        QVERIFY(f->Carrega_List_SerieD());
        QVERIFY(f->Carrega_List_SerieD());
        QCOMPARE(f->LtvTaloes()->rowCount(), 1);
        executar(QStringLiteral("DELETE FROM PELK_SERIED WHERE PERIODO = '202402'"));
        executar(QStringLiteral("DELETE FROM PELK_DECLARACAO WHERE PERIODO = '202402'"));
    }

    // ---- delete ----------------------------------------------------------------------------------

    // The range goes with the annex invoices of its day, model, series and sub-series whose
    // numbers lie within it; the others stay.
    void exclusaoComAnexos()
    {
        auto f = abrir();
        QVERIFY(f);
        // Two ranges: 101 to 150 on 05/03 and 151 to 160 on 06/03, both in series D.
        guardarFaixa("2024-03-05", "D", "0000101", "0000150");
        guardarFaixa("2024-03-06", "D", "0000151", "0000160");
        // On 05/03 in series D, 101, 125 and 150 lie within 101 to 150, bounds included. 100 and
        // 151 lie outside.
        for (int n : {100, 101, 125, 150, 151})
            guardarAnexo("2024-03-05", n);
        // 120 is within the numbers, but on 06/03, so it stays.
        guardarAnexo("2024-03-06", 120);
        // 120 on 05/03 in series E is another series, so it stays.
        guardarAnexo("2024-03-05", 120, QStringLiteral("E"));
        QVERIFY(f->Carrega_List_SerieD());
        // With no row selected, the delete button is disabled.
        QVERIFY(!f->botao(4)->isEnabled());
        clicar(f->LtvTaloes(), 0);
        // The flag is cleared so the delete can be seen to set it.
        f->definirFaltaApurar(false);
        msgs().limpar();
        excluir(*f);
        // First comes a yes/no question naming the range's day, model, series and sub-series, then
        // the deleted notice. With no answer set, the question lets the delete proceed.
        QCOMPARE(msgs().textos(),
                 (QStringList{"Deseja realmente excluir as Notas Fiscais do dia : 05/03/2024 Modelo:02 Serie: D Sub_Serie: ",
                              Excluida}));
        QCOMPARE(msgs().mostradas().at(0).icone, Icone::Pergunta);
        QCOMPARE(linhas(TabelaTalao), 1);
        // Of the seven annex rows, the three inside the range are removed, leaving four.
        QCOMPARE(linhas(QStringLiteral("PELK_SerieD_Detalhe")), 4);
        // The survivors in number and series order, each as number, series and day: 100 D on
        // 05/03, 120 D on 06/03, 120 E on 05/03 and 151 D on 05/03.
        QCOMPARE(valor("SELECT group_concat(CAST(NumeroNF AS INTEGER) || Serie || DataEmissao, ',') FROM "
                       "(SELECT * FROM PELK_SerieD_Detalhe ORDER BY NumeroNF, Serie)"),
                 QStringLiteral("100D2024-03-05,120D2024-03-06,120E2024-03-05,151D2024-03-05"));
        QCOMPARE(f->LtvTaloes()->rowCount(), 1);
        QCOMPARE(texto(*f, "Txt3Inicio"), QString());
        QVERIFY(f->bolFaltaApurar());
        QVERIFY(!f->botao(4)->isEnabled());
    }

    // A failure in either statement undoes both: the range and its annex invoices stay.
    void exclusaoEhUmaTransacao_data()
    {
        // tabela names the table whose delete the database refuses: the annex table or the range
        // table.
        QTest::addColumn<QString>("tabela");
        QTest::newRow("anexo recusado") << "PELK_SerieD_Detalhe";
        QTest::newRow("faixa recusada") << "PELK_SERIED";
    }
    void exclusaoEhUmaTransacao()
    {
        QFETCH(QString, tabela);
        auto f = abrir();
        QVERIFY(f);
        guardarFaixa("2024-03-05", "D", "0000101", "0000150");
        guardarAnexo("2024-03-05", 120);
        QVERIFY(f->Carrega_List_SerieD());
        clicar(f->LtvTaloes(), 0);
        // The row names say which statement fails: "anexo recusado" for the annex delete, "faixa
        // recusada" for the range delete.
        excluirNoBanco(*f, msgs(), tabela);
        // The failure is the last message, with the critical icon, and the deleted notice never
        // appears.
        QCOMPARE(msgs().textos().last(), QStringLiteral("Não foi possível excluir a nota"));
        QCOMPARE(msgs().mostradas().last().icone, Icone::Critico);
        QVERIFY(!msgs().textos().contains(Excluida));
        QCOMPARE(linhas(TabelaTalao), 1);
        QCOMPARE(linhas(QStringLiteral("PELK_SerieD_Detalhe")), 1);
        // After the failure the sheet still shows the loaded range.
        QCOMPARE(texto(*f, "Txt3Inicio"), QStringLiteral("0000101"));
    }

    void exclusaoRespondidaNao()
    {
        auto f = abrir();
        QVERIFY(f);
        guardarFaixa("2024-03-05", "D", "1", "9");
        QVERIFY(f->Carrega_List_SerieD());
        clicar(f->LtvTaloes(), 0);
        msgs().limpar();
        // Answering no to the question ends the delete: only the question is shown and the row
        // stays.
        msgs().responder(Resposta::Nao);
        excluir(*f);
        QCOMPARE(msgs().mostradas().size(), 1);
        QCOMPARE(linhas(TabelaTalao), 1);
    }

    // In a read-only declaration a range still loads, showing Txt3Final as the stored "9" without
    // padding. Excluir refuses it with the read-only text, and both the range and its annex stay.
    void somenteLeituraNuncaExclui()
    {
        auto f = abrir(declaracaoSomenteLeitura());
        QVERIFY(f);
        guardarFaixa("2024-03-05", "D", "1", "9");
        guardarAnexo("2024-03-05", 5);
        QVERIFY(f->Carrega_List_SerieD());
        clicar(f->LtvTaloes(), 0);
        QCOMPARE(texto(*f, "Txt3Final"), QStringLiteral("9"));
        msgs().limpar();
        QVERIFY(!f->Excluir(FichaTaloes));
        QCOMPARE(msgs().textos(), QStringList{textoSomenteLeitura()});
        QCOMPARE(linhas(TabelaTalao), 1);
        QCOMPARE(linhas(QStringLiteral("PELK_SerieD_Detalhe")), 1);
    }
};

PELK_TESTE(TstTalao)
#include "tst_talao.moc"
