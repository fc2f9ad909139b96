// The incoming and outgoing invoice sheets through their named widgets: save (insert, update,
// refusals), the lists and their stored keys, loading a listed invoice, deleting and clearing.
#include "ProgramaTestes.h"
#include "ApoioDocumentos.h"

using namespace pelk;
using namespace pelk::formulario;
using namespace pelk::teste;

namespace {


// Stored key of a sheet-0 invoice as the record class writes it.
void guardarNota(const QString &tipo, int numero, const QString &modelo, const QString &serie, int cfop,
                 const QString &uf, const QString &cnpj, const QString &total = QStringLiteral("10"))
{
    // QString::arg replaces the lowest-numbered placeholders still left, so the chained calls fill
    // %1–%2, then %3, %4–%5, %6 and %7–%9 in order. Only the key fields and the total vary. Period
    // 202403 and type '1' place the row in the declaration that abrirFichas opens. The dates are
    // fixed at 2024-03-05 and 2024-03-06. Base 100, ICMS 12 and rate 12 are constant, and the row
    // is never cancelled.
    executar(QStringLiteral("INSERT INTO PELK_NOTAS_FISCAIS (IE, PERIODO, TIPO_DECLARACAO, TIPO, NUM_NOTA, MODELO, SERIE,"
                            " SUB_SERIE, CFOP, DATAEMISSAO, DATAENTRADA, UF_REMET_DEST, CNPJ_REMET_DEST, VAL_TOT_NOTA,"
                            " VAL_BASE_CALCULO, VAL_ICMS_CALC, VAL_ALIQUOTA, CANCELADA)"
                            " VALUES (%1, '202403', '1', '%2', %3, '%4', '%5', '', %6, '2024-03-05', '2024-03-06', '%7',"
                            " '%8', %9, 100, 12, 12, '0')")
                 .arg(IE, tipo)
                 .arg(numero)
                 .arg(modelo, serie)
                 .arg(cfop)
                 .arg(uf, cnpj, total));
}

}  // namespace

// Each slot opens the sheets with abrirFichas and fills named boxes with preencher. It then checks
// three things: the texts recorded by msgs(), the stored rows through nota()/notas(), and the two
// list widgets. The tests expect an empty invoice table at their start, since a single save is
// checked as one row.
class TstNotas : public TesteFichas {
    Q_OBJECT

private slots:
    // ---- save: the main path ----------------------------------------------------------------

    void gravaNotaEntrada()
    {
        // A null result means the sheets could not be opened, and QVERIFY ends the test there.
        auto f = abrirFichas();
        QVERIFY(f);
        f->TabDec()->setCurrentIndex(FichaEntradas);
        // The payment tab is enabled first so that the check after the save proves the save
        // disables it.
        f->TabDec()->setTabEnabled(FichaRecolhimento, true);
        // campos overlays "name=value;…" pairs on the notaEntrada defaults. Money is typed with a
        // comma decimal and dot thousands, so 1.234,56 is later stored as 1234.56.
        preencher(*f, campos(notaEntrada(), "TxtValIsentas=5,5;TxtFrete=1.234,56;TxtValIPI=0,01"));
        // The rate box is filled from the typed fields before any save. The stored ICMS of 170 is
        // base 1000 × 17 / 100.
        QCOMPARE(texto(*f, "TxtAliquota"), QStringLiteral("17,00"));
        // Earlier messages are discarded so that only this save's messages are compared.
        msgs().limpar();
        gravar(*f);

        QCOMPARE(msgs().textos(), QStringList{Guardado});
        QCOMPARE(msgs().mostradas().at(0).titulo, QStringLiteral("Aviso do Sistema"));
        QCOMPARE(msgs().mostradas().at(0).icone, Icone::Exclamacao);
        QCOMPARE(notas(), 1);
        // nota() joins the selected columns with '|'. The empty sub-series shows as nothing
        // between two bars, the CFOP 1.102 is stored as 1102, and the CNPJ is stored as digits
        // only.
        QCOMPARE(nota("IE, PERIODO, TIPO_DECLARACAO, TIPO, NUM_NOTA, MODELO, SERIE, SUB_SERIE, CFOP, UF_REMET_DEST,"
                      " CNPJ_REMET_DEST, DATAEMISSAO, DATAENTRADA"),
                 QStringLiteral("190000001|202403|1|1|123|55|1||1102|QX|11222333000181|2024-03-05|2024-03-06"));
        // Stored amounts drop trailing zeros (5,5 becomes 5.5). Boxes not in the overrides, such
        // as others and merchandise, are stored as 0.
        QCOMPARE(nota("VAL_TOT_NOTA, VAL_BASE_CALCULO, VAL_ICMS_CALC, VAL_ISENTAS, VAL_FRETE, VAL_IPI, VAL_ALIQUOTA,"
                      " VAL_OUTRAS, VAL_TOT_MERC"),
                 QStringLiteral("1000|1000|170|5.5|1234.56|0.01|17|0|0"));
        // Cleared, listed, and the assessment must be run again.
        QCOMPARE(texto(*f, "TxtNumNota"), QString());
        // An emptied date mask still shows its placeholder pattern, not an empty string.
        QCOMPARE(texto(*f, "MskDataEmissao"), QStringLiteral("__/__/____"));
        // Index -1 means the UF combo was left with no selection at all, not set back to a default
        // state.
        QCOMPARE(f->cmbUFRem()->currentIndex(), -1);
        QCOMPARE(texto(*f, "TxtAliquota"), QString());
        QCOMPARE(f->LtvEntradas()->rowCount(), 1);
        QCOMPARE(f->LtvSaidas()->rowCount(), 0);
        // The list columns are number, model, series, sub-series, CFOP, UF, masked CNPJ and
        // formatted total. Only CFOP and CNPJ are shown differently from how they are stored.
        const QStringList linha = {f->LtvEntradas()->text(0, 0), f->LtvEntradas()->text(0, 1), f->LtvEntradas()->text(0, 2),
                                   f->LtvEntradas()->text(0, 3), f->LtvEntradas()->text(0, 4), f->LtvEntradas()->text(0, 5),
                                   f->LtvEntradas()->text(0, 6), f->LtvEntradas()->text(0, 7)};
        QCOMPARE(linha, (QStringList{"123", "55", "1", "", "1102", "QX", "11.222.333/0001-81", "1.000,00"}));
        // A save marks the assessment as pending in three places: the sheet flag, the payment tab
        // and the global ModPelk::bolApurado.
        QVERIFY(f->bolFaltaApurar());
        QVERIFY(!f->TabDec()->isTabEnabled(FichaRecolhimento));
        QVERIFY(!ModPelk::bolApurado);
    }

    void gravaNotaSaidaCanceladaEAtualiza()
    {
        auto f = abrirFichas();
        QVERIFY(f);
        // The outgoing tab is selected before gravar so that the outgoing sheet is the one saved.
        f->TabDec()->setCurrentIndex(FichaSaidas);
        // Cancelled: CFOP and UF may stay empty; the partner is stored as the home state and zeros.
        preencher(*f, campos(notaSaida(), "TxtCFOPSaida=;CmbSUFDest=;ChkCancelada=1;txtSCNPJDest=;"
                                          "TxtSVal_Base_calculo=;txtSvalICMSRet="));
        msgs().limpar();
        gravar(*f);
        QCOMPARE(msgs().textos(), QStringList{"Dados Guadados com sucesso"});
        // The empty CFOP is stored as 0 and the entry date is stored equal to the emission date,
        // 2024-03-10.
        QCOMPARE(nota("TIPO, NUM_NOTA, CFOP, UF_REMET_DEST, CNPJ_REMET_DEST, CANCELADA, DATAEMISSAO, DATAENTRADA"),
                 QStringLiteral("2|456|0|QX|00000000000000|1|2024-03-10|2024-03-10"));
        QCOMPARE(f->LtvSaidas()->rowCount(), 1);
        // The list shows the stored CFOP 0 as it is, and the zero partner masked like any CNPJ.
        QCOMPARE(f->LtvSaidas()->text(0, 4), QStringLiteral("0"));
        QCOMPARE(f->LtvSaidas()->text(0, 6), QStringLiteral("00.000.000/0000-00"));

        // The same key again, not cancelled and with another partner: the stored invoice is
        // rewritten (UF and CNPJ are no part of an outgoing invoice's key), one row stays.
        msgs().limpar();
        // Same number, model, series and CFOP as the first save, so the count stays at one and the
        // record is updated.
        preencher(*f, campos(notaSaida(), "TxtCFOPSaida=;CmbSUFDest=;ChkCancelada=1"));
        gravar(*f);
        QCOMPARE(msgs().textos(), QStringList{Guardado});
        QCOMPARE(notas(), 1);
        msgs().limpar();
        // CFOP 6.102 differs from the stored 0, so a second record is made. Its blank partner
        // again becomes fourteen zeros and ChkCancelada falls back to the unchecked default.
        preencher(*f, campos(notaSaida(), "TxtCFOPSaida=6.102;CmbSUFDest=SP;txtSCNPJDest="));
        gravar(*f);
        QCOMPARE(msgs().textos(), QStringList{"Dados Guadados com sucesso"});
        QCOMPARE(notas(), 2);   // another CFOP: another record
        QCOMPARE(nota("UF_REMET_DEST, CNPJ_REMET_DEST, CANCELADA, VAL_TOT_NOTA", "CFOP = 6102"),
                 QStringLiteral("SP|00000000000000|0|2500.5"));
        msgs().limpar();
        // This has the same key as the 6102 record, so that record is updated. The 11-digit CPF is
        // stored as its 11 digits, without padding to 14.
        preencher(*f, campos(notaSaida(), "TxtCFOPSaida=6.102;CmbSUFDest=RJ;txtSCNPJDest=529.982.247-25"));
        gravar(*f);
        QCOMPARE(msgs().textos(), QStringList{Guardado});
        QCOMPARE(notas(), 2);
        QCOMPARE(nota("UF_REMET_DEST, CNPJ_REMET_DEST", "CFOP = 6102"), QStringLiteral("RJ|52998224725"));
    }

    // Each row changes the baseline invoice before a second save. linhas is the row count expected
    // afterwards. Number, CFOP and emitter CNPJ are part of the incoming key, while a series typed
    // with blanks is trimmed to the same key.
    void chaveDaNotaEntrada_data()
    {
        QTest::addColumn<QString>("mudancas");
        QTest::addColumn<int>("linhas");
        QTest::newRow("mesma nota") << "TxtTotalNota=9,99" << 1;
        QTest::newRow("modelo, serie com brancos") << "TxtSerie= 1 ;TxtTotalNota=9,99" << 1;
        QTest::newRow("outro emitente") << "TxtCnpjRemet=529.982.247-25" << 2;
        QTest::newRow("outro numero") << "TxtNumNota=124" << 2;
        QTest::newRow("outro CFOP") << "TxtCFOPEntrada=1.401" << 2;
    }
    // A baseline save comes first, then the changed invoice is saved over the same sheet.
    void chaveDaNotaEntrada()
    {
        QFETCH(QString, mudancas);
        QFETCH(int, linhas);
        auto f = abrirFichas();
        QVERIFY(f);
        preencher(*f, notaEntrada());
        gravar(*f);
        preencher(*f, campos(notaEntrada(), mudancas));
        msgs().limpar();
        gravar(*f);
        QCOMPARE(msgs().textos(), QStringList{Guardado});
        QCOMPARE(notas(), linhas);
        QCOMPARE(f->LtvEntradas()->rowCount(), linhas);
        // Only an update rewrites the first record, so its total 9,99 must now read 9.99.
        if (linhas == 1)
            QCOMPARE(nota("VAL_TOT_NOTA"), QStringLiteral("9.99"));
    }

    // A model saved without leaving its box is stored as the box's rule shows it.
    void modeloGuardadoPadronizado()
    {
        auto f = abrirFichas();
        QVERIFY(f);
        preencher(*f, campos(notaEntrada(), "TxtModelo=1"));
        // Confirmar_Tab_01 returns true only when the save completes. It is called directly, so
        // the model box never loses focus before the save.
        QVERIFY(f->Confirmar_Tab_01());
        QCOMPARE(nota("MODELO"), QStringLiteral("01"));
        // The same invoice typed again as 01 is the same record.
        preencher(*f, campos(notaEntrada(), "TxtModelo=01"));
        QVERIFY(f->Confirmar_Tab_01());
        QCOMPARE(notas(), 1);
    }

    // ---- save: refusals ------------------------------------------------------------------------

    void recusasEntrada_data()
    {
        // Each row breaks one field of an otherwise valid invoice. It gives the exact message
        // expected and the object name of the box that must receive focus.
        QTest::addColumn<QString>("mudancas");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("foco");
        QTest::newRow("sem numero") << "TxtNumNota=" << "Campo Número da Nota é Obrigatório" << "TxtNumNota";
        QTest::newRow("sem modelo") << "TxtModelo=" << "Campo Modelo é Obrigatório" << "TxtModelo";
        QTest::newRow("modelo 65") << "TxtModelo=65"
                                   << "Modelo inválido, só serão aceitas modelo 01, 1A, 03, 04, 06, 21, 22 e 55"
                                   << "TxtModelo";
        // A series of only blanks counts as empty.
        QTest::newRow("sem serie") << "TxtSerie=  " << "Campo Série é Obrigatório" << "TxtSerie";
        QTest::newRow("sem CFOP") << "TxtCFOPEntrada=" << "Campo CFOP é Obrigatório" << "TxtCFOPEntrada";
        // UF QX is set with the outgoing CFOP so that only the direction of the CFOP is refused,
        // not the UF rule.
        QTest::newRow("CFOP de saida") << "TxtCFOPEntrada=5.102;cmbUFRem=QX"
                                       << "CFOP Inválido para operações de Entrada" << "TxtCFOPEntrada";
        QTest::newRow("sem emissao") << "MskDataEmissao=" << "Campo Data de Emissão é Obrigatório" << "MskDataEmissao";
        // The period is 202403, so an emission date of 01/04/2024 lies past its end.
        QTest::newRow("emissao alem da janela")
            << "MskDataEmissao=01/04/2024" << "Data de Emissão não poderá ser maior que o período declarado"
            << "MskDataEmissao";
        QTest::newRow("entrada fora do periodo")
            << "MskDataEntrada=01/04/2024" << "Data não pertence ao período declarado, favor verificar período"
            << "MskDataEntrada";
        // Emission 20/03 after entry 19/03 is refused, and the focus goes to the entry box, not
        // the emission box.
        QTest::newRow("entrada antes da emissao")
            << "MskDataEmissao=20/03/2024;MskDataEntrada=19/03/2024"
            << "Data de Emissão nao poderá ser maior que Data de Entrada" << "MskDataEntrada";
        QTest::newRow("sem UF") << "cmbUFRem=" << "Campo UF é Obrigatório" << "cmbUFRem";
        // CFOP 2.102 with UF QX is refused, so the CFOP's first digit decides which UFs are
        // allowed.
        QTest::newRow("UF por CFOP") << "TxtCFOPEntrada=2.102;cmbUFRem=QX"
                                     << "Operação Interestadual UF deverá ser diferente de QX-ARDENA ou EX-EXTERIOR"
                                     << "cmbUFRem";
        // This CNPJ differs from the accepted default only in its last digit.
        QTest::newRow("CNPJ errado") << "TxtCnpjRemet=11.222.333/0001-82" << " CNPJ/CPF Inválido !" << "TxtCnpjRemet";
        // "1,2,3" has two decimal commas and cannot be read. The message names the field by its
        // label and promises that nothing was written.
        QTest::newRow("valor ilegivel") << "TxtValOutros=1,2,3"
                                        << "O valor \"1,2,3\" do campo Outros não é válido: nada foi gravado. "
                                           "Corrija o valor e grave novamente."
                                        << "TxtValOutros";
        QTest::newRow("numero com letras") << "TxtNumNota=12a"
                                           << "O valor \"12a\" do campo Número da Nota não é válido: nada foi "
                                              "gravado. Corrija o valor e grave novamente."
                                           << "TxtNumNota";
    }
    void recusasEntrada()
    {
        QFETCH(QString, mudancas);
        QFETCH(QString, mensagem);
        QFETCH(QString, foco);
        auto f = abrirFichas();
        QVERIFY(f);
        const auto valores = campos(notaEntrada(), mudancas);
        preencher(*f, valores);
        // The assessment tab is still enabled before the refused save; the shared helper then
        // checks the refusal against the table given.
        QVERIFY(f->TabDec()->isTabEnabled(FichaApuracao));
        conferirGravacaoRecusada(*f, msgs(), &Dec0003::Confirmar_Tab_01, mensagem, foco,
                                 QStringLiteral("PELK_NOTAS_FISCAIS"));
        // The sheet is left as typed (a CNPJ/CPF box given the focus shows its digits).
        for (const auto &[nome, valor] : valores)
            if (!nome.startsWith(QLatin1String("cmb")) && !nome.startsWith(QLatin1String("Msk")))
                QCOMPARE(texto(*f, nome), nome == foco && nome == QLatin1String("TxtCnpjRemet")
                                              ? ModPelk::tiratudo(valor, 0) : valor);
    }

    void recusasSaida_data()
    {
        QTest::addColumn<QString>("mudancas");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("foco");
        // With every key field blank, only the number's message appears, so the number is checked
        // first.
        QTest::newRow("tudo vazio") << "txtSNumNota=;txtSModelo=;txtSSerie=;MskSEmissao=;TxtCFOPSaida=;CmbSUFDest="
                                    << "Campo Número da Nota é Obrigatório" << "txtSNumNota";
        QTest::newRow("modelo 03") << "txtSModelo=03"
                                   << "Modelo inválido, só serão aceitos modelo 01, 1A, 04, 06, 21, 22,55 e 65"
                                   << "txtSModelo";
        QTest::newRow("emissao de outro periodo")
            << "MskSEmissao=29/02/2024" << "Data não pertence ao período declarado, favor verificar período"
            << "MskSEmissao";
        QTest::newRow("sem CFOP") << "TxtCFOPSaida=" << "Campo CFOP é Obrigatório" << "TxtCFOPSaida";
        // CFOP 1.102 is an incoming code and is refused on the outgoing sheet.
        QTest::newRow("CFOP de entrada") << "TxtCFOPSaida=1.102" << "CFOP Inválido para operações de Saídas"
                                         << "TxtCFOPSaida";
        // CFOP 7.102 with SP is refused, and the focus goes to the UF combo, not the CFOP box.
        QTest::newRow("exportacao sem EX") << "TxtCFOPSaida=7.102;CmbSUFDest=SP"
                                           << "Operação de Exportação UF deverá ser informada como EX-EXTERIOR"
                                           << "CmbSUFDest";
        // A cancelled invoice may leave CFOP and UF blank, but a partner document that is given is
        // still validated.
        QTest::newRow("cancelada com CNPJ errado") << "ChkCancelada=1;TxtCFOPSaida=;CmbSUFDest=;txtSCNPJDest=123"
                                                   << " CNPJ/CPF Inválido !" << "txtSCNPJDest";
    }
    void recusasSaida()
    {
        QFETCH(QString, mudancas);
        QFETCH(QString, mensagem);
        QFETCH(QString, foco);
        auto f = abrirFichas();
        QVERIFY(f);
        f->TabDec()->setCurrentIndex(FichaSaidas);
        preencher(*f, campos(notaSaida(), mudancas));
        msgs().limpar();
        gravar(*f);
        // Only the message list and the row count are checked here; focus and box contents are
        // not.
        QCOMPARE(msgs().textos(), QStringList{mensagem});
        QCOMPARE(notas(), 0);
    }

    void somenteLeituraNuncaGrava()
    {
        // The declaration is opened read-only; the invoice is still typed into the sheet as usual.
        auto f = abrirFichas(declaracaoSomenteLeitura());
        QVERIFY(f);
        preencher(*f, notaEntrada());
        msgs().limpar();
        // The save is refused before validation, with a single read-only message.
        QVERIFY(!f->Confirmar_Tab_01());
        QCOMPARE(msgs().textos(), QStringList{textoSomenteLeitura()});
        QCOMPARE(notas(), 0);
    }

    // An existence test that fails ends the save with its error; nothing is claimed or cleared.
    void erroNoTesteDeExistencia()
    {
        auto f = abrirFichas();
        QVERIFY(f);
        preencher(*f, notaEntrada());
        // Renaming the table makes the existence query fail while the sheet itself stays open.
        executar(QStringLiteral("ALTER TABLE PELK_NOTAS_FISCAIS RENAME TO PELK_NOTAS_FISCAIS_X"));
        msgs().limpar();
        const bool gravou = f->Confirmar_Tab_01();
        // The name is restored before any check, because a failing QVERIFY returns at once and
        // would leave the table renamed for later tests.
        executar(QStringLiteral("ALTER TABLE PELK_NOTAS_FISCAIS_X RENAME TO PELK_NOTAS_FISCAIS"));
        QVERIFY(!gravou);
        QVERIFY(!msgs().textos().contains(Guardado));
        QVERIFY(!msgs().textos().isEmpty());
        // The sheet is not cleared and, below, the assessment is not marked pending.
        QCOMPARE(texto(*f, "TxtNumNota"), QStringLiteral("123"));
        QCOMPARE(notas(), 0);
        QVERIFY(!f->bolFaltaApurar());
    }

    // A write that changes no row (here a trigger drops the update) is not reported as saved.
    void gravacaoSemLinhaNaoEhSucesso()
    {
        auto f = abrirFichas();
        QVERIFY(f);
        preencher(*f, notaEntrada());
        gravar(*f);
        // SQLite's RAISE(IGNORE) in a BEFORE UPDATE trigger skips the row silently, so the update
        // reports no error and changes zero rows.
        executar(QStringLiteral("CREATE TRIGGER ignora_alteracao BEFORE UPDATE ON PELK_NOTAS_FISCAIS "
                                "BEGIN SELECT RAISE(IGNORE); END"));
        preencher(*f, campos(notaEntrada(), "TxtTotalNota=5,00"));
        msgs().limpar();
        const bool gravou = f->Confirmar_Tab_01();
        // The trigger is dropped before the checks for the same early-return reason as the renamed
        // table above.
        executar(QStringLiteral("DROP TRIGGER ignora_alteracao"));
        QVERIFY(!gravou);
        QCOMPARE(msgs().textos(), QStringList{"Nenhum registro foi gravado: verifique os dados e grave novamente."});
        // The typed 5,00 stays in the box while the stored total keeps its first value of 1000.
        QCOMPARE(texto(*f, "TxtTotalNota"), QStringLiteral("5,00"));
        QCOMPARE(nota("VAL_TOT_NOTA"), QStringLiteral("1000"));
    }

    void regime5MantemRecolhimentos()
    {
        // Only the regime is changed; the other declaration fields keep their defaults.
        DadosDeclaracao d;
        d.regime = QStringLiteral("5");
        auto f = abrirFichas(d);
        QVERIFY(f);
        f->TabDec()->setTabEnabled(FichaRecolhimento, true);
        preencher(*f, notaEntrada());
        QVERIFY(f->Confirmar_Tab_01());
        // Under regime 5 the save leaves the payment tab enabled, yet it still marks the
        // assessment pending.
        QVERIFY(f->TabDec()->isTabEnabled(FichaRecolhimento));
        QVERIFY(f->bolFaltaApurar());
    }

    // ---- lists and loading -------------------------------------------------------------------

    // Every listed invoice loads, whatever its columns show: a 13-digit CNPJ is listed masked as
    // 14 digits, a series with blanks is listed as stored.
    void carregaPelaChaveGuardada_data()
    {
        // Each row stores invoice 77 with the given CNPJ and series, next to a plain invoice 78.
        // The series "A;B" is stored directly because campos would split it at the ';'.
        QTest::addColumn<QString>("cnpj");
        QTest::addColumn<QString>("serie");
        QTest::newRow("CNPJ") << "11222333000181" << "1";
        QTest::newRow("zeros") << "00000000000000" << "1";
        QTest::newRow("13 digitos") << "1222333000181" << "1";
        QTest::newRow("8 digitos") << "12345678" << "1";
        QTest::newRow("serie com ponto e virgula") << "11222333000181" << "A;B";
    }
    void carregaPelaChaveGuardada()
    {
        QFETCH(QString, cnpj);
        QFETCH(QString, serie);
        // Mascara_Tudo gives the text that both the list and the CNPJ box are expected to show.
        const QString cnpjMostrado = ModPelk::Mascara_Tudo(cnpj);
        auto f = abrirFichas();
        QVERIFY(f);
        // The total 1234.5 checks that the decimal formatting pads to 1.234,50.
        guardarNota("1", 77, "55", serie, 1102, "QX", cnpj, "1234.5");
        guardarNota("1", 78, "55", "1", 1102, "QX", "11222333000181");
        QVERIFY(f->Carrega_List_Notas());
        QCOMPARE(f->LtvEntradas()->rowCount(), 2);
        // The test expects invoice 77 in row 0.
        QCOMPARE(f->LtvEntradas()->text(0, 2), serie);
        QCOMPARE(f->LtvEntradas()->text(0, 6), cnpjMostrado);
        QCOMPARE(f->LtvEntradas()->text(0, 7), QStringLiteral("1.234,50"));
        // Pending events are processed so that the column widths are laid out before being
        // measured.
        QCoreApplication::processEvents();
        // Column 6 must be wider than the masked CNPJ so that its text is not cut.
        QVERIFY(f->LtvEntradas()->columnWidth(6) > f->LtvEntradas()->fontMetrics().horizontalAdvance(cnpjMostrado));

        // Selecting the row is enough to load the invoice into the incoming boxes.
        f->LtvEntradas()->selectRow(0);
        QCOMPARE(texto(*f, "TxtNumNota"), QStringLiteral("77"));
        QCOMPARE(texto(*f, "TxtSerie"), serie);
        QCOMPARE(texto(*f, "TxtCFOPEntrada"), QStringLiteral("1.102"));
        // The description is filled from the CFOP; it is not stored with the invoice.
        QCOMPARE(texto(*f, "TxtDescCFOP"), QStringLiteral("Compra para comercialização"));
        QCOMPARE(f->cmbUFRem()->currentText().left(2), QStringLiteral("QX"));
        QCOMPARE(texto(*f, "TxtCnpjRemet"), ModPelk::Mascara_Tudo(cnpj));
        QCOMPARE(texto(*f, "MskDataEmissao"), QStringLiteral("05/03/2024"));
        QCOMPARE(texto(*f, "MskDataEntrada"), QStringLiteral("06/03/2024"));
        QCOMPARE(texto(*f, "TxtTotalNota"), QStringLiteral("1.234,50"));
        QCOMPARE(texto(*f, "TxtValBaseCalculo"), QStringLiteral("100,00"));
        // guardarNota sets no "others" amount, and the loader shows it as 0,00.
        QCOMPARE(texto(*f, "TxtValOutros"), QStringLiteral("0,00"));
        QCOMPARE(texto(*f, "TxtAliquota"), QStringLiteral("12,00"));
        // Button 4 is the delete button; it is enabled only while an invoice is loaded.
        QVERIFY(f->botao(4)->isEnabled());

        // The loaded invoice is the one deleted, and only it.
        msgs().limpar();
        // The confirmation text echoes the loaded key. Invoice 78 shares everything but the
        // number, so its survival shows the number is part of the delete.
        excluir(*f);
        QCOMPARE(msgs().textos(),
                 (QStringList{"Deseja realmente excluir a Nota Fiscal: 77 Modelo:55 Serie: " + serie + " Sub_Serie: ",
                              Excluida}));
        QCOMPARE(notas(), 1);
        QCOMPARE(notas("NUM_NOTA = 78"), 1);
        QCOMPARE(f->LtvEntradas()->rowCount(), 1);
    }

    void cliqueNaSaidaCarregaCancelada()
    {
        auto f = abrirFichas();
        QVERIFY(f);
        f->TabDec()->setCurrentIndex(FichaSaidas);
        // CFOP 0 with a zero partner is the shape a cancelled outgoing invoice is stored in.
        guardarNota("2", 9, "01", "3", 0, "QX", "00000000000000");
        executar(QStringLiteral("UPDATE PELK_NOTAS_FISCAIS SET CANCELADA = '1'"));
        QVERIFY(f->Carrega_List_Notas());
        QCOMPARE(f->LtvSaidas()->rowCount(), 1);
        const QRect r = f->LtvSaidas()->visualRect(f->LtvSaidas()->model()->index(0, 0));
        // A real mouse click at the row's centre loads the invoice, not only selectRow.
        QTest::mouseClick(f->LtvSaidas()->viewport(), Qt::LeftButton, {}, r.center());
        QCOMPARE(texto(*f, "txtSNumNota"), QStringLiteral("9"));
        // A stored CFOP of 0 loads as an empty CFOP box with no description.
        QCOMPARE(texto(*f, "TxtCFOPSaida"), QString());
        QCOMPARE(texto(*f, "TxtDescCFOPS"), QString());
        QVERIFY(f->findChild<QCheckBox *>("ChkCancelada")->isChecked());
        QCOMPARE(texto(*f, "MskSEmissao"), QStringLiteral("05/03/2024"));
    }

    // A declaration's lists hold only its own invoices; a reload replaces, never appends.
    void listasDaDeclaracao()
    {
        auto f = abrirFichas();
        QVERIFY(f);
        guardarNota("1", 1, "55", "1", 1102, "QX", "11222333000181");
        guardarNota("2", 2, "55", "1", 5102, "QX", "11222333000181");
        guardarNota("2", 3, "55", "1", 5102, "QX", "11222333000181");
        // A second declaration for 202402 lets invoice 3 belong to another period of the same IE.
        executar(QStringLiteral("INSERT INTO PELK_DECLARACAO (IE, PERIODO, TIPO_DECLARACAO, ESTADO, REGIME) "
                                "VALUES (%1, '202402', '1', '1', '1')").arg(IE));
        executar(QStringLiteral("UPDATE PELK_NOTAS_FISCAIS SET PERIODO = '202402' WHERE NUM_NOTA = 3"));
        QVERIFY(f->Carrega_List_Notas());
        // The second load must replace the rows, so the counts below stay one each.
        QVERIFY(f->Carrega_List_Notas());
        QCOMPARE(f->LtvEntradas()->rowCount(), 1);
        QCOMPARE(f->LtvSaidas()->rowCount(), 1);
        // Both 202402 rows are removed so that the extra declaration does not reach other tests.
        executar(QStringLiteral("DELETE FROM PELK_NOTAS_FISCAIS WHERE PERIODO = '202402'"));
        executar(QStringLiteral("DELETE FROM PELK_DECLARACAO WHERE PERIODO = '202402'"));
    }

    // A reload made by the other sheet keeps this sheet's document loaded, selected and as typed;
    // a press on one row released on another loads the row released on.
    void carregadoSobreviveARecarga()
    {
        auto f = abrirFichas();
        QVERIFY(f);
        guardarNota("1", 1, "55", "1", 1102, "QX", "11222333000181");
        guardarNota("1", 2, "55", "1", 1102, "QX", "11222333000181");
        guardarNota("1", 3, "55", "1", 1102, "QX", "11222333000181");
        QVERIFY(f->Carrega_List_Notas());
        // Row 1 is invoice 2. Its total is then retyped with real key clicks, so the box holds
        // 7,00 unsaved.
        f->LtvEntradas()->selectRow(1);
        QLineEdit *total = caixa(*f, "TxtTotalNota");
        total->setFocus();
        total->selectAll();
        QTest::keyClicks(total, QStringLiteral("7,00"));
        f->TabDec()->setCurrentIndex(FichaSaidas);
        preencher(*f, notaSaida());
        // Saving the outgoing sheet reloads the lists; the incoming selection and the typed total
        // must survive it.
        QVERIFY(f->Confirmar_Tab_02());
        QCOMPARE(f->LtvEntradas()->selectedRow(), 1);
        QCOMPARE(texto(*f, "TxtNumNota"), QStringLiteral("2"));
        QCOMPARE(texto(*f, "TxtTotalNota"), QStringLiteral("7,00"));

        f->TabDec()->setCurrentIndex(FichaEntradas);
        QCoreApplication::processEvents();
        auto centro = [&](int linha) {
            return f->LtvEntradas()->visualRect(f->LtvEntradas()->model()->index(linha, 0)).center();
        };
        // The press is on row 0 and the release is on row 2. The row under the release is the one
        // expected to be loaded.
        QTest::mousePress(f->LtvEntradas()->viewport(), Qt::LeftButton, {}, centro(0));
        QTest::mouseMove(f->LtvEntradas()->viewport(), centro(2));
        QTest::mouseRelease(f->LtvEntradas()->viewport(), Qt::LeftButton, {}, centro(2));
        QCoreApplication::processEvents();
        QCOMPARE(f->LtvEntradas()->selectedRow(), 2);
        QCOMPARE(texto(*f, "TxtNumNota"), QStringLiteral("3"));
    }

    // ---- delete ----------------------------------------------------------------------------------

    void exclusaoSoDoCarregado()
    {
        auto f = abrirFichas();
        QVERIFY(f);
        // Nothing loaded: the delete is not offered; called anyway it says so.
        QVERIFY(!f->botao(4)->isEnabled());
        preencher(*f, notaEntrada());
        gravar(*f);
        QCOMPARE(notas(), 1);
        // A save clears the sheet, so nothing is loaded to delete.
        QVERIFY(!f->botao(4)->isEnabled());   // a save leaves nothing loaded
        msgs().limpar();
        excluir(*f);
        QCOMPARE(msgs().textos(), QStringList{"Escolha na lista o documento que deseja excluir."});
        QCOMPARE(notas(), 1);

        // Loaded and answered No: nothing changes.
        f->LtvEntradas()->selectRow(0);
        QVERIFY(f->botao(4)->isEnabled());
        msgs().limpar();
        // The queued No answers the confirmation question, so the delete stops after it.
        msgs().responder(Resposta::Nao);
        excluir(*f);
        QCOMPARE(msgs().mostradas().size(), 1);
        QCOMPARE(msgs().mostradas().at(0).icone, Icone::Pergunta);
        QCOMPARE(msgs().mostradas().at(0).botoes, Botoes::SimNao);
        QCOMPARE(notas(), 1);
        QCOMPARE(texto(*f, "TxtNumNota"), QStringLiteral("123"));

        // Yes: deleted, said, the sheet cleared, the list reloaded, the assessment marked.
        f->TabDec()->setTabEnabled(FichaRecolhimento, true);
        f->definirFaltaApurar(false);
        ModPelk::bolApurado = true;
        msgs().limpar();
        // This time the question is answered Yes, as the row count and the message afterwards
        // show.
        excluir(*f);
        QCOMPARE(msgs().textos(), (QStringList{"Deseja realmente excluir a Nota Fiscal: 123 Modelo:55 Serie: 1 Sub_Serie: ",
                                               Excluida}));
        QCOMPARE(notas(), 0);
        QCOMPARE(f->LtvEntradas()->rowCount(), 0);
        QCOMPARE(texto(*f, "TxtNumNota"), QString());
        QVERIFY(f->bolFaltaApurar());
        QVERIFY(!ModPelk::bolApurado);
        QVERIFY(!f->TabDec()->isTabEnabled(FichaRecolhimento));
        QVERIFY(!f->botao(4)->isEnabled());
    }

    void exclusaoDoQueJaNaoExiste()
    {
        auto f = abrirFichas();
        QVERIFY(f);
        f->TabDec()->setCurrentIndex(FichaSaidas);
        guardarNota("2", 5, "55", "1", 5102, "QX", "11222333000181");
        QVERIFY(f->Carrega_List_Notas());
        f->LtvSaidas()->selectRow(0);
        // The record is deleted under the loaded sheet. Deleting it again reports nothing deleted,
        // reloads the now empty list and marks nothing pending.
        executar(QStringLiteral("DELETE FROM PELK_NOTAS_FISCAIS"));
        msgs().limpar();
        excluir(*f);
        QCOMPARE(msgs().textos(), QStringList{"Nada foi excluído: o documento não está mais gravado."});
        QCOMPARE(f->LtvSaidas()->rowCount(), 0);
        QVERIFY(!f->bolFaltaApurar());

        // A delete the database drops silently is not reported as done either.
        guardarNota("2", 5, "55", "1", 5102, "QX", "11222333000181");
        QVERIFY(f->Carrega_List_Notas());
        f->LtvSaidas()->selectRow(0);
        // RespostaBanco::Ignora makes the database drop the delete without error. The zero changed
        // rows are again reported as nothing deleted, and the row stays.
        excluirNoBanco(*f, msgs(), QStringLiteral("PELK_NOTAS_FISCAIS"), RespostaBanco::Ignora);
        QCOMPARE(msgs().textos(), (QStringList{"Deseja Realmente Excluir a Nota Fiscal: 5 Modelo:55 Serie: 1 Sub_Serie: ",
                                               "Nada foi excluído: o documento não está mais gravado."}));
        QCOMPARE(notas(), 1);
        QVERIFY(!f->bolFaltaApurar());
    }

    void exclusaoRecusadaPeloBanco()
    {
        auto f = abrirFichas();
        QVERIFY(f);
        guardarNota("1", 5, "55", "1", 1102, "QX", "11222333000181");
        QVERIFY(f->Carrega_List_Notas());
        f->LtvEntradas()->selectRow(0);
        // With the default reply the database refuses the delete. The critical message is shown
        // and the loaded invoice stays in the sheet.
        excluirNoBanco(*f, msgs(), QStringLiteral("PELK_NOTAS_FISCAIS"));
        QCOMPARE(msgs().textos().last(), QStringLiteral("Não foi Possível Excluir a nota"));
        QCOMPARE(msgs().mostradas().last().icone, Icone::Critico);
        QCOMPARE(notas(), 1);
        QCOMPARE(texto(*f, "TxtNumNota"), QStringLiteral("5"));
    }

    void somenteLeituraNuncaExclui()
    {
        auto f = abrirFichas(declaracaoSomenteLeitura());
        QVERIFY(f);
        guardarNota("1", 5, "55", "1", 1102, "QX", "11222333000181");
        QVERIFY(f->Carrega_List_Notas());
        f->LtvEntradas()->selectRow(0);   // the lists stay usable
        QCOMPARE(texto(*f, "TxtNumNota"), QStringLiteral("5"));
        msgs().limpar();
        // Excluir is called directly on sheet 0 and returns false with only the read-only message.
        QVERIFY(!f->Excluir(FichaEntradas));
        QCOMPARE(msgs().textos(), QStringList{textoSomenteLeitura()});
        QCOMPARE(notas(), 1);
    }

    // ---- clear -----------------------------------------------------------------------------------

    void limparTela()
    {
        auto f = abrirFichas();
        QVERIFY(f);
        guardarNota("1", 5, "55", "1", 1102, "QX", "11222333000181");
        QVERIFY(f->Carrega_List_Notas());
        f->LtvEntradas()->selectRow(0);
        f->TabDec()->setCurrentIndex(FichaSaidas);
        // The outgoing sheet is filled as cancelled while an incoming invoice is loaded, so that
        // both sheets have something to clear.
        preencher(*f, campos(notaSaida(), "ChkCancelada=1"));
        ModPelk::bolApurado = true;
        // Both sheets are cleared together, and bolApurado is reset along with them.
        limpar(*f);   // every document sheet, not only the one shown
        // Combos are checked by index below. Masked date boxes fall back to their placeholder
        // pattern and all other boxes to empty text.
        for (const auto &[nome, valor] : notaSaida())
            if (!nome.startsWith(QLatin1String("Cmb")))
                QCOMPARE(texto(*f, nome), nome.startsWith(QLatin1String("Msk")) ? QStringLiteral("__/__/____") : QString());
        QCOMPARE(f->CmbSUFDest()->currentIndex(), -1);
        QVERIFY(!f->findChild<QCheckBox *>("ChkCancelada")->isChecked());
        QVERIFY(!ModPelk::bolApurado);
        // Sheet 0's document, loaded and left as shown, is cleared with it and forgotten.
        QCOMPARE(texto(*f, "TxtNumNota"), QString());
        // The incoming selection is dropped as well, so clearing leaves nothing to delete.
        QCOMPARE(f->LtvEntradas()->selectedRow(), -1);
        f->TabDec()->setCurrentIndex(FichaEntradas);
        QVERIFY(!f->botao(4)->isEnabled());
        // Clearing the screen never deletes: the stored invoice is still there.
        QCOMPARE(notas(), 1);
    }
};

PELK_TESTE(TstNotas)
#include "tst_notas.moc"
