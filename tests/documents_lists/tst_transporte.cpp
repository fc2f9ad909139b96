// The transport-invoice sheet ("NF de Transporte (CTRC)") through its named widgets: saving
// (insert, update by the document's key, cancelled documents, freight and direction, refusals),
// the CFOP, UF and freight rules while typing, the list with its stored keys, loading, deleting.
#include "ProgramaTestes.h"
#include "ApoioDocumentos.h"

#include <QPushButton>
#include <QTreeWidget>

using namespace pelk;
using namespace pelk::formulario;
using namespace pelk::teste;

namespace {

// Table name passed to linhas and guardado for transport documents.
const QString TabelaTransporte = QStringLiteral("PELK_NF_TRANSPORTE");

// A valid exit transport document of 03/2024, FOB.
const QList<QPair<QString, QString>> &nota()
{
    // An exit document: CFOP 5.353, model 57, in-state UF QX, a valid masked CNPJ and FOB ticked.
    // The direction option is not given; it is chosen by the CFOP. Isentas and Outros are absent,
    // so they are stored as 0.
    static const QList<QPair<QString, QString>> c = {
        {"Txt5NumNota", "321"},          {"Txt5Modelo", "57"},         {"Txt5Serie", "1"},
        {"Txt5Subserie", ""},            {"Msk5DataEmissao", "10/03/2024"}, {"OptFOB", "1"},
        {"TxtCFOPNF", "5.353"},          {"CmbUFTransp", "QX"},        {"TxtCNPJTransp", "11.222.333/0001-81"},
        {"Txt5ValNota", "1.000,00"},     {"Txt5BaseCalculo", "1.000,00"}, {"Txt5ICMSRetido", "120,00"},
    };
    return c;
}

// Writes a document straight into the table. By default it is FOB (FRETE 2), exit (TipoOperacao 2)
// and not cancelled, with total 500, base 400, ICMS 48 and isentas 100, dated 2024-03-12. Frete
// and operacao match what freteEOperacao shows the sheet storing: 1 for CIF or entry, 2 for FOB or
// exit.
void guardarNota(int numero, const QString &serie, int cfop, const QString &uf, const QString &cnpj,
                 int frete = 2, int operacao = 2, int cancelada = 0)
{
    // Each single arg fills the lowest placeholder left: IE %1, numero %2, serie %3 and cfop %4.
    // The pair uf, cnpj fills %5 and %6, then frete, cancelada and operacao fill %7 to %9.
    // Cancelada and TipoOperacao are written as quoted text, FRETE as a number.
    executar(QStringLiteral("INSERT INTO PELK_NF_TRANSPORTE (IE, PERIODO, TIPO_DECLARACAO, NUM_NOTA, MODELO, SERIE,"
                            " SUB_SERIE, CFOP, UF_DESTINATARIO, CNPJ_DESTINATARIO, VAL_TOT_NOTA, VAL_BASE_CALCULO,"
                            " VAL_ICMS_CALC, VAL_ISENTAS, VAL_OUTRAS, DATA_EMISSAO, FRETE, Cancelada, TipoOperacao)"
                            " VALUES (%1, '202403', '1', %2, '57', '%3', '', %4, '%5', '%6', 500, 400, 48, 100, 0,"
                            " '2024-03-12', %7, '%8', '%9')")
                 .arg(IE)
                 .arg(numero)
                 .arg(serie)
                 .arg(cfop)
                 .arg(uf, cnpj)
                 .arg(frete)
                 .arg(cancelada)
                 .arg(operacao));
}

}  // namespace

// Each slot opens its own Dec0003 on the transport sheet through abrir and reads the message boxes
// back through msgs().
class TstTransporte : public TesteFichas {
    Q_OBJECT

    std::unique_ptr<Dec0003> abrir(DadosDeclaracao d = DadosDeclaracao()) { return abrirNaFicha(FichaTransporte, d); }
    // Finds a radio button by object name. findChild returns nullptr when there is no such child,
    // and callers dereference the result directly.
    static QRadioButton *opcao(Dec0003 &f, const char *nome)
    {
        return f.findChild<QRadioButton *>(QLatin1String(nome));
    }
    // The tax block with the total and its caption: all shown, all hidden, or (a fault) mixed.
    enum Bloco { Oculto, Mostrado, Misto };
    // Counts how many of Frame18, Txt5ValNota and its caption "Label1(67)" are not hidden. Three
    // gives Mostrado, zero gives Oculto, and one or two gives Misto.
    static Bloco estadoBloco(Dec0003 &f)
    {
        int mostrados = 0;
        for (const char *n : {"Frame18", "Txt5ValNota", "Label1(67)"})
            mostrados += f.findChild<QWidget *>(QLatin1String(n))->isHidden() ? 0 : 1;
        return mostrados == 3 ? Mostrado : mostrados == 0 ? Oculto : Misto;
    }

private slots:
    // ---- save: the main path ----------------------------------------------------------------

    void gravaNota()
    {
        auto f = abrir();
        QVERIFY(f);
        // A fresh sheet chooses nothing for the user: no UF, no option, no tax block.
        QVERIFY(f->CmbUFTransp()->count() > 0);
        QCOMPARE(f->CmbUFTransp()->currentIndex(), -1);
        // Neither freight option is ticked on a fresh sheet.
        QVERIFY(!opcao(*f, "OptCIF")->isChecked() && !opcao(*f, "OptFOB")->isChecked());
        QCOMPARE(estadoBloco(*f), Oculto);
        // The payment tab is enabled so the save can be seen to close it.
        f->TabDec()->setTabEnabled(FichaRecolhimento, true);
        preencherTudo(*f, nota());
        // CFOP 5.353 ticks Opt5FOB, the exit option, without the user choosing it.
        QVERIFY(opcao(*f, "Opt5FOB")->isChecked());   // the exit CFOP chose "Saída"
        msgs().limpar();
        gravar(*f);

        QCOMPARE(msgs().textos(), QStringList{Guardado});
        QCOMPARE(msgs().mostradas().at(0).icone, Icone::Exclamacao);
        QCOMPARE(linhas(TabelaTransporte), 1);
        // The CFOP is stored without its dot as 5353, the CNPJ as its 14 digits, and the date in
        // ISO form. FOB is stored as FRETE 2 and exit as TipoOperacao 2.
        QCOMPARE(guardado(TabelaTransporte, "IE, PERIODO, TIPO_DECLARACAO, NUM_NOTA, MODELO, SERIE, SUB_SERIE, CFOP, UF_DESTINATARIO,"
                                  " CNPJ_DESTINATARIO, DATA_EMISSAO, FRETE, TipoOperacao, Cancelada"),
                 QStringLiteral("190000001|202403|1|321|57|1||5353|QX|11222333000181|2024-03-10|2|2|0"));
        // The empty Isentas and Outros are stored as 0.
        QCOMPARE(guardado(TabelaTransporte, "VAL_TOT_NOTA, VAL_BASE_CALCULO, VAL_ICMS_CALC, VAL_ISENTAS, VAL_OUTRAS"),
                 QStringLiteral("1000|1000|120|0|0"));
        QCOMPARE(texto(*f, "Txt5NumNota"), QString());
        QCOMPARE(texto(*f, "TxtCFOPNF"), QString());
        QCOMPARE(f->CmbUFTransp()->currentIndex(), -1);
        QCOMPARE(f->LsvNFtrans()->rowCount(), 1);
        // The row shows the CFOP as stored, without the dot, and the CNPJ masked again.
        QCOMPARE(linhaDaLista(f->LsvNFtrans(), 0, 8),
                 (QStringList{"321", "57", "1", "", "5353", "QX", "11.222.333/0001-81", "1.000,00"}));
        QCOMPARE(f->LsvNFtrans()->smallIcon(0), 5);
        QVERIFY(f->bolFaltaApurar());
        QVERIFY(!f->TabDec()->isTabEnabled(FichaRecolhimento));
        // The options keep their state through the clear: FOB still shows the block.
        QVERIFY(opcao(*f, "OptFOB")->isChecked());
        QCOMPARE(estadoBloco(*f), Mostrado);
    }

    void chaveDaNota_data()
    {
        // mudancas overrides nota() for the second save, and quantas is the row count expected
        // afterwards.
        QTest::addColumn<QString>("mudancas");
        QTest::addColumn<int>("quantas");
        // Date, CFOP, the blanks around the series and the CNPJ mask do not change the key, so
        // each of these updates the stored row.
        QTest::newRow("outra data") << "Msk5DataEmissao=11/03/2024" << 1;
        QTest::newRow("outro CFOP") << "TxtCFOPNF=5.351;Txt5ValNota=9,99" << 1;
        QTest::newRow("serie com brancos") << "Txt5Serie= 1 ;Txt5ValNota=9,99" << 1;
        QTest::newRow("CNPJ sem mascara") << "TxtCNPJTransp=11222333000181;Txt5ValNota=9,99" << 1;
        // Another document number is a new document.
        QTest::newRow("outro numero") << "Txt5NumNota=322" << 2;
        // The CFOP changes to interstate so that UF SP passes its rule. The UF belongs to the key,
        // so a second row is stored.
        QTest::newRow("outra UF") << "TxtCFOPNF=6.353;CmbUFTransp=SP" << 2;
        // Another partner, here a CPF, is a new key.
        QTest::newRow("outro parceiro") << "TxtCNPJTransp=529.982.247-25" << 2;
    }
    void chaveDaNota()
    {
        QFETCH(QString, mudancas);
        QFETCH(int, quantas);
        auto f = abrir();
        QVERIFY(f);
        gravarDuasVezes(*f, msgs(), &Dec0003::Confirmar_Tab_05, nota(), mudancas, TabelaTransporte, f->LsvNFtrans(),
                        quantas);
    }

    // Freight and direction as the options show them; neither chosen counts as FOB / exit. An
    // entry CFOP with CIF freight has no tax figures: the block is hidden and its boxes emptied.
    void freteEOperacao_data()
    {
        // gravado is FRETE, TipoOperacao, VAL_TOT_NOTA and VAL_ICMS_CALC joined by "|".
        QTest::addColumn<QString>("mudancas");
        QTest::addColumn<QString>("gravado");
        // nota() unchanged: FOB and exit, with the amounts kept.
        QTest::newRow("saida FOB") << "" << "2|2|1000|120";
        // Ticking CIF stores FRETE 1.
        QTest::newRow("saida CIF") << "OptCIF=1" << "1|2|1000|120";
        // An entry CFOP, 1.353, stores TipoOperacao 1.
        QTest::newRow("entrada FOB") << "TxtCFOPNF=1.353" << "2|1|1000|120";
        // Entry with CIF hides the block, so total and ICMS are stored as 0.
        QTest::newRow("entrada CIF") << "OptFOB=;OptCIF=1;TxtCFOPNF=1.353" << "1|1|0|0";
        // Entry ticked by hand with the exit CFOP still stores TipoOperacao 1, so the stored
        // direction is read from the option.
        QTest::newRow("entrada escolhida a mao") << "Opt5CIF=1" << "2|1|1000|120";
        // With no freight option, no CFOP and no UF (accepted because the document is cancelled),
        // FRETE and TipoOperacao both default to 2.
        QTest::newRow("nenhuma opcao") << "OptFOB=;TxtCFOPNF=;CmbUFTransp=;Chk5Cancelar=1" << "2|2|1000|120";
    }
    void freteEOperacao()
    {
        QFETCH(QString, mudancas);
        QFETCH(QString, gravado);
        auto f = abrir();
        QVERIFY(f);
        QVERIFY(!opcao(*f, "OptCIF")->isChecked() && !opcao(*f, "OptFOB")->isChecked());
        preencherTudo(*f, campos(nota(), mudancas));
        QVERIFY(f->Confirmar_Tab_05());
        QCOMPARE(guardado(TabelaTransporte, "FRETE, TipoOperacao, VAL_TOT_NOTA, VAL_ICMS_CALC"), gravado);
    }

    // A cancelled document needs no CFOP nor UF; it is stored under the home state and fourteen
    // zeros, and saved again it stays that one row.
    void cancelada()
    {
        auto f = abrir();
        QVERIFY(f);
        // A cancelled document is given no CFOP, UF or CNPJ, and the save still passes.
        const auto valores = campos(nota(), "Chk5Cancelar=1;TxtCFOPNF=;CmbUFTransp=;TxtCNPJTransp=");
        preencherTudo(*f, valores);
        QVERIFY(f->Confirmar_Tab_05());
        // The save stores CFOP 0, the home state QX and fourteen zeros as the CNPJ, whatever the
        // UF and partner boxes held.
        QCOMPARE(guardado(TabelaTransporte, "CFOP, UF_DESTINATARIO, CNPJ_DESTINATARIO, Cancelada"),
                 QStringLiteral("0|QX|00000000000000|1"));
        // The list shows the zero CNPJ in its mask.
        QCOMPARE(f->LsvNFtrans()->text(0, 6), QStringLiteral("00.000.000/0000-00"));
        // Typed again with a partner: the same cancelled document.
        preencherTudo(*f, campos(valores, "CmbUFTransp=SP;TxtCNPJTransp=529.982.247-25;Txt5ValNota=5,00"));
        msgs().limpar();
        QVERIFY(f->Confirmar_Tab_05());
        QCOMPARE(msgs().textos(), QStringList{Guardado});
        QCOMPARE(linhas(TabelaTransporte), 1);
        QCOMPARE(guardado(TabelaTransporte, "UF_DESTINATARIO, CNPJ_DESTINATARIO, VAL_TOT_NOTA"),
                 QStringLiteral("QX|00000000000000|5"));
    }

    // A stored document loaded, ticked "Nota Cancelada" and saved stays one row.
    void carregadaECancelada()
    {
        auto f = abrir();
        QVERIFY(f);
        // Stored with SP and a CPF, an interstate partner.
        guardarNota(7, "1", 6353, "SP", "52998224725");
        QVERIFY(f->Carrega_List_Notas_Trans());
        clicar(f->LsvNFtrans(), 0);
        escrever(*f, "Chk5Cancelar", "1");
        // The save replaces UF and CNPJ with QX and zeros, yet still updates the loaded row, so
        // the row is found by the key it was loaded with.
        QVERIFY(f->Confirmar_Tab_05());
        QCOMPARE(linhas(TabelaTransporte), 1);
        QCOMPARE(guardado(TabelaTransporte, "UF_DESTINATARIO, CNPJ_DESTINATARIO, Cancelada"),
                 QStringLiteral("QX|00000000000000|1"));
    }

    // ---- save: refusals ------------------------------------------------------------------------

    void recusas_data()
    {
        QTest::addColumn<QString>("mudancas");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("foco");
        // With everything empty, the number is checked first.
        QTest::newRow("tudo vazio") << "Txt5NumNota=;Txt5Modelo=;Txt5Serie=;Msk5DataEmissao=;TxtCFOPNF=;CmbUFTransp="
                                    << "Campo Número da Nota é Obrigatório" << "Txt5NumNota";
        QTest::newRow("sem modelo") << "Txt5Modelo=" << "Campo Modelo é Obrigatório" << "Txt5Modelo";
        QTest::newRow("modelo 01") << "Txt5Modelo=01" << "Modelo inválido, só serão aceitos modelos 07,08,09,10,11 e 57"
                                   << "Txt5Modelo";
        QTest::newRow("sem serie") << "Txt5Serie=" << "Campo Série é Obrigatório" << "Txt5Serie";
        QTest::newRow("sem data") << "Msk5DataEmissao=" << "Campo Data de Emissão é Obrigatório" << "Msk5DataEmissao";
        QTest::newRow("data de outro periodo")
            << "Msk5DataEmissao=01/04/2024" << "Data não pertence ao período declarado, favor verificar período"
            << "Msk5DataEmissao";
        QTest::newRow("sem CFOP") << "TxtCFOPNF=" << "Campo CFOP é Obrigatório" << "TxtCFOPNF";
        // 5.102 is not among the transport codes.
        QTest::newRow("CFOP que nao e de transporte")
            << "TxtCFOPNF=5.102" << "CFOP Inválido para Operações de Transporte" << "TxtCFOPNF";
        QTest::newRow("sem UF") << "CmbUFTransp=" << "Campo UF é Obrigatório" << "CmbUFTransp";
        // An interstate CFOP with the in-state UF QX is refused, and the focus goes to the UF
        // combo.
        QTest::newRow("UF por CFOP") << "TxtCFOPNF=6.353"
                                     << "Operação Interestadual UF deverá ser diferente de QX-ARDENA ou EX-EXTERIOR"
                                     << "CmbUFTransp";
        // The same CNPJ as nota() with its last digit changed fails the check.
        QTest::newRow("CNPJ errado") << "TxtCNPJTransp=11.222.333/0001-82" << " CNPJ/CPF Inválido !" << "TxtCNPJTransp";
        // A cancelled document skips the CFOP and UF checks but still checks the CNPJ, so "123" is
        // refused.
        QTest::newRow("cancelada com CNPJ errado") << "Chk5Cancelar=1;TxtCFOPNF=;CmbUFTransp=;TxtCNPJTransp=123"
                                                   << " CNPJ/CPF Inválido !" << "TxtCNPJTransp";
        QTest::newRow("numero com letras") << "Txt5NumNota=12a"
                                           << "O valor \"12a\" do campo Número da Nota não é válido: nada foi "
                                              "gravado. Corrija o valor e grave novamente."
                                           << "Txt5NumNota";
        // Ten nines do not fit the number field, so the save refuses them.
        QTest::newRow("numero grande demais") << "Txt5NumNota=9999999999"
                                              << "O valor \"9999999999\" do campo Número da Nota não é válido: nada "
                                                 "foi gravado. Corrija o valor e grave novamente."
                                              << "Txt5NumNota";
        // The message quotes the field caption exactly as shown, with two spaces.
        QTest::newRow("valor ilegivel") << "Txt5ICMSRetido=1,2,3"
                                        << "O valor \"1,2,3\" do campo ICMS  Calculado não é válido: nada foi "
                                           "gravado. Corrija o valor e grave novamente."
                                        << "Txt5ICMSRetido";
    }
    void recusas()
    {
        QFETCH(QString, mudancas);
        QFETCH(QString, mensagem);
        QFETCH(QString, foco);
        auto f = abrir();
        QVERIFY(f);
        preencherTudo(*f, campos(nota(), mudancas));
        conferirGravacaoRecusada(*f, msgs(), &Dec0003::Confirmar_Tab_05, mensagem, foco, TabelaTransporte);
    }

    void somenteLeituraNuncaGrava()
    {
        auto f = abrir(declaracaoSomenteLeitura());
        QVERIFY(f);
        // A read-only declaration disables the three input frames before anything is typed.
        for (const char *n : {"Frame15", "Frame16", "Frame18"})
            QVERIFY(!f->findChild<QWidget *>(QLatin1String(n))->isEnabled());
        preencherTudo(*f, nota());
        msgs().limpar();
        QVERIFY(!f->Confirmar_Tab_05());
        QCOMPARE(msgs().textos(), QStringList{textoSomenteLeitura()});
        QCOMPARE(linhas(TabelaTransporte), 0);
    }

    // ---- field rules while typing ----------------------------------------------------------------

    // The direction follows the CFOP from its fourth character; the block follows CFOP and freight.
    void cfopEFrete_data()
    {
        // frete is the freight option ticked first, teclas the keys typed into the CFOP, operacao
        // the direction option expected (empty for neither), and bloco whether the tax block
        // shows.
        QTest::addColumn<QString>("frete");
        QTest::addColumn<QString>("teclas");
        QTest::addColumn<QString>("operacao");
        QTest::addColumn<bool>("bloco");
        // An entry CFOP with CIF is the one CFOP case that hides the block.
        QTest::newRow("entrada CIF") << "OptCIF" << "1353" << "Opt5CIF" << false;
        QTest::newRow("entrada FOB") << "OptFOB" << "1353" << "Opt5CIF" << true;
        QTest::newRow("saida CIF") << "OptCIF" << "5353" << "Opt5FOB" << true;
        // Three characters choose no direction yet, and with CIF the block stays shown.
        QTest::newRow("tres caracteres") << "OptCIF" << "535" << "" << true;
        // An empty CFOP with CIF hides the block and chooses no direction.
        QTest::newRow("vazio com CIF") << "OptCIF" << "" << "" << false;
    }
    void cfopEFrete()
    {
        QFETCH(QString, frete);
        QFETCH(QString, teclas);
        QFETCH(QString, operacao);
        QFETCH(bool, bloco);
        auto f = abrir();
        QVERIFY(f);
        // The freight option is ticked before typing, so the CFOP rule runs with it already set.
        marcar(*f, frete, "1");
        QLineEdit *cfop = caixa(*f, "TxtCFOPNF");
        cfop->setFocus();
        QTest::keyClicks(cfop, teclas);
        if (operacao.isEmpty())
            QVERIFY(!opcao(*f, "Opt5CIF")->isChecked() && !opcao(*f, "Opt5FOB")->isChecked());
        else
            QVERIFY(f->findChild<QRadioButton *>(operacao)->isChecked());
        QCOMPARE(estadoBloco(*f), bloco ? Mostrado : Oculto);
    }

    // A hidden block loses what was typed in it; choosing FOB shows it again, empty.
    void blocoEscondidoEsvazia()
    {
        auto f = abrir();
        QVERIFY(f);
        // An entry CFOP, 1.353, with FOB from nota(): the block is shown and filled.
        preencherTudo(*f, campos(nota(), "TxtCFOPNF=1.353"));
        QCOMPARE(estadoBloco(*f), Mostrado);
        // Switching to CIF hides the block and empties its five boxes.
        marcar(*f, "OptCIF", "1");
        QCOMPARE(estadoBloco(*f), Oculto);
        for (const char *n : {"Txt5ValNota", "Txt5BaseCalculo", "Txt5ICMSRetido", "Txt5Isentas", "Txt5Outros"})
            QCOMPARE(texto(*f, n), QString());
        marcar(*f, "OptFOB", "1");
        QCOMPARE(estadoBloco(*f), Mostrado);
        QCOMPARE(texto(*f, "Txt5ValNota"), QString());
    }

    void cfopAoSair_data()
    {
        // teclas is typed with an extra digit. texto is the CFOP shown after leaving, descricao
        // the description box, uf the two-letter code then selected, and foco where the focus
        // goes.
        QTest::addColumn<QString>("teclas");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("descricao");
        QTest::addColumn<QString>("uf");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("foco");
        // An in-state CFOP fills the description, selects QX and sends the focus to the UF combo.
        QTest::newRow("estado") << "5353" << "5.353" << "Prestação de serviço de transporte a estabelecimento comercial"
                                << "QX" << "" << "CmbUFTransp";
        // An interstate CFOP leaves the UF unselected.
        QTest::newRow("interestadual") << "6353" << "6.353"
                                       << "Prestação de serviço de transporte a estabelecimento comercial" << ""
                                       << "" << "CmbUFTransp";
        // A non-transport code gets no description, keeps the focus and still selects QX.
        QTest::newRow("nao e de transporte") << "5102" << "5.102" << "" << "QX"
                                             << "CFOP Inválido para Operações de Transporte" << "TxtCFOPNF";
    }
    void cfopAoSair()
    {
        QFETCH(QString, teclas);
        QFETCH(QString, texto);
        QFETCH(QString, descricao);
        QFETCH(QString, uf);
        QFETCH(QString, mensagem);
        QFETCH(QString, foco);
        auto f = abrir();
        QVERIFY(f);
        QLineEdit *cfop = caixa(*f, "TxtCFOPNF");
        cfop->setFocus();
        // The CFOP box takes four digits, so the extra "9" is lost and "5353" shows as "5.353"
        // after leaving.
        QTest::keyClicks(cfop, teclas + QStringLiteral("9"));   // a fifth digit is dropped
        sair(cfop);
        QCOMPARE(cfop->text(), texto);
        // The helper is qualified because the local QString texto hides it.
        QCOMPARE(::pelk::teste::texto(*f, "TxtDescNF"), descricao);
        // Only the first two characters of the combo text are compared.
        QCOMPARE(f->CmbUFTransp()->currentText().left(2), uf);
        QCOMPARE(msgs().textos(), mensagem.isEmpty() ? QStringList() : QStringList{mensagem});
        // The helper is qualified because the local QString foco hides it.
        QCOMPARE(::pelk::teste::foco(), foco);
    }

    void ufAoSair_data()
    {
        // mensagens is every box text shown, in order. ufFinal is the code left selected, empty
        // when none is.
        QTest::addColumn<QString>("cfop");
        QTest::addColumn<QString>("uf");
        QTest::addColumn<QStringList>("mensagens");
        QTest::addColumn<QString>("ufFinal");
        QTest::addColumn<QString>("foco");
        // In-state CFOP with SP: the UF is set back to QX and the focus stays on the combo.
        QTest::newRow("estado") << "5.353" << "SP" << QStringList{"Operação de Entradas  no Estado UF deverá ser QX-ARDENA"}
                                << "QX" << "CmbUFTransp";
        // Interstate CFOP with QX: the selection is cleared.
        QTest::newRow("interestadual") << "6.353" << "QX"
                                       << QStringList{"Operação Interestadual UF deverá ser diferente de QX-ARDENA"} << ""
                                       << "CmbUFTransp";
        // CFOP 7.358 with SP: the UF is set to EX.
        QTest::newRow("exterior") << "7.358" << "SP"
                                  << QStringList{"Operação de Exportação UF deverá ser informada como EX-EXTERIOR"}
                                  << "EX" << "CmbUFTransp";
        // No CFOP: two messages in turn, no UF left, and the focus moves to the CFOP box.
        QTest::newRow("sem CFOP") << "" << "SP"
                                  << QStringList{"Informe o Código Fiscal de Operação", "Informe o Codigo Fiscal de Apuração"}
                                  << "" << "TxtCFOPNF";
        // A UF matching the CFOP shows nothing and moves the focus on to the CNPJ box.
        QTest::newRow("certa") << "6.353" << "SP" << QStringList() << "SP" << "TxtCNPJTransp";
    }
    void ufAoSair()
    {
        QFETCH(QString, cfop);
        QFETCH(QString, uf);
        QFETCH(QStringList, mensagens);
        QFETCH(QString, ufFinal);
        QFETCH(QString, foco);
        auto f = abrir();
        QVERIFY(f);
        // The CFOP is written and the UF chosen before the combo is left, so only the UF rule's
        // messages are cleared and compared.
        escrever(*f, "TxtCFOPNF", cfop);
        escrever(*f, "CmbUFTransp", uf);
        msgs().limpar();
        sair(f->CmbUFTransp());
        QCOMPARE(msgs().textos(), mensagens);
        QCOMPARE(f->CmbUFTransp()->currentText().left(2), ufFinal);
        QCOMPARE(::pelk::teste::foco(), foco);
    }

    void outrasRegrasAoSair_data()
    {
        QTest::addColumn<QString>("caixa");
        QTest::addColumn<QString>("teclas");
        QTest::addColumn<QString>("mostrado");
        QTest::addColumn<QString>("mensagem");
        // The number box keeps digits only.
        QTest::newRow("numero so digitos") << "Txt5NumNota" << "12,3a" << "123" << "";
        QTest::newRow("modelo 57") << "Txt5Modelo" << "57" << "57" << "";
        // A one-digit model is padded to two digits.
        QTest::newRow("modelo 8") << "Txt5Modelo" << "8" << "08" << "";
        // An invalid model stays as typed, and the message lists the accepted models.
        QTest::newRow("modelo 01") << "Txt5Modelo" << "01" << "01"
                                   << "Modelo inválido, só serão aceitos modelos 07,08,09,10,11 e 57";
        // Separators and letters are dropped and the 14 digits shown in the CNPJ mask.
        QTest::newRow("CNPJ mascarado") << "TxtCNPJTransp" << "11.222/333x00018 1" << "11.222.333/0001-81" << "";
        // Text typed with a hyphen is left exactly as typed and raises no message.
        QTest::newRow("hifen fica") << "TxtCNPJTransp" << "112223330001-81" << "112223330001-81" << "";
        // A CPF with a wrong check digit stays as typed and gets the invalid message.
        QTest::newRow("CPF errado") << "TxtCNPJTransp" << "52998224726" << "52998224726" << " CNPJ/CPF Inválido !";
        // A future date is refused and the box goes back to its placeholders.
        QTest::newRow("data futura") << "Msk5DataEmissao" << "01012099" << "__/__/____"
                                     << "Data de Emissão não poderá ser maior que data atual";
    }
    void outrasRegrasAoSair()
    {
        QFETCH(QString, caixa);
        QFETCH(QString, teclas);
        QFETCH(QString, mostrado);
        QFETCH(QString, mensagem);
        auto f = abrir();
        QVERIFY(f);
        digitarESair(*f, msgs(), caixa, teclas, mostrado, mensagem);
    }

    // The "..." button opens the picker of transport codes; a chosen code fills the CFOP, its
    // description and the UF, and the CFOP's rule chooses the direction.
    void seletorDeCFOP()
    {
        auto f = abrir();
        QVERIFY(f);
        // Command4 opens the code tree, TreeView1.
        f->findChild<QPushButton *>("Command4")->click();
        QVERIFY(f->TreeView1()->isVisible());
        const QList<QTreeWidgetItem *> achados =
            f->TreeView1()->findItems(QStringLiteral("6.353 -"), Qt::MatchStartsWith | Qt::MatchRecursive);
        QCOMPARE(achados.size(), 1);
        // The node handler is called directly, as a click on the item would trigger it.
        f->TreeView1_NodeClick(achados.first());
        QVERIFY(!f->TreeView1()->isVisible());
        QCOMPARE(texto(*f, "TxtCFOPNF"), QStringLiteral("6.353"));
        QCOMPARE(texto(*f, "TxtDescNF"), QStringLiteral("Prestação de serviço de transporte a estabelecimento comercial"));
        // 6.353 ticks the exit option. With no freight option chosen, the block shows.
        QVERIFY(opcao(*f, "Opt5FOB")->isChecked());
        QCOMPARE(estadoBloco(*f), Mostrado);
    }

    // ---- list and loading ---------------------------------------------------------------------

    void carregaPelaChaveGuardada_data()
    {
        // serie and cnpj are stored raw: a 14-digit CNPJ, fourteen zeros, 13 digits, and a series
        // with a leading blank.
        QTest::addColumn<QString>("serie");
        QTest::addColumn<QString>("cnpj");
        QTest::newRow("CNPJ") << "1" << "11222333000181";
        QTest::newRow("zeros") << "1" << "00000000000000";
        QTest::newRow("13 digitos") << "1" << "1234567000195";
        QTest::newRow("serie com brancos") << " 1" << "52998224725";
    }
    void carregaPelaChaveGuardada()
    {
        QFETCH(QString, serie);
        QFETCH(QString, cnpj);
        auto f = abrir();
        QVERIFY(f);
        // Number 40 is the interstate document under test and number 41 another in-state one;
        // number 40 is listed on row 0.
        guardarNota(40, serie, 6353, "SP", cnpj);
        guardarNota(41, "1", 5353, "QX", "11222333000181");
        QVERIFY(f->Carrega_List_Notas_Trans());
        QCOMPARE(f->LsvNFtrans()->rowCount(), 2);
        QCOMPARE(linhaDaLista(f->LsvNFtrans(), 0, 8),
                 (QStringList{"40", "57", serie, "", "6353", "SP", ModPelk::Mascara_Tudo(cnpj), "500,00"}));
        clicar(f->LsvNFtrans(), 0);
        QCOMPARE(texto(*f, "Txt5NumNota"), QStringLiteral("40"));
        // The series is loaded with its blank, unlike the ranges of the Talão sheet, which trim
        // it.
        QCOMPARE(texto(*f, "Txt5Serie"), serie);
        // The CFOP stored as 6353 is shown with its dot.
        QCOMPARE(texto(*f, "TxtCFOPNF"), QStringLiteral("6.353"));
        QCOMPARE(texto(*f, "TxtDescNF"), QStringLiteral("Prestação de serviço de transporte a estabelecimento comercial"));
        QCOMPARE(f->CmbUFTransp()->currentText().left(2), QStringLiteral("SP"));
        QCOMPARE(texto(*f, "TxtCNPJTransp"), ModPelk::Mascara_Tudo(cnpj));
        QCOMPARE(texto(*f, "Msk5DataEmissao"), QStringLiteral("12/03/2024"));
        QCOMPARE(texto(*f, "Txt5ValNota"), QStringLiteral("500,00"));
        QCOMPARE(texto(*f, "Txt5ICMSRetido"), QStringLiteral("48,00"));
        QVERIFY(f->botao(4)->isEnabled());

        // Changed and saved: the same stored document.
        escrever(*f, "Txt5Outros", "3,00");
        msgs().limpar();
        QVERIFY(f->Confirmar_Tab_05());
        QCOMPARE(msgs().textos(), QStringList{Guardado});
        QCOMPARE(linhas(TabelaTransporte), 2);
        // The save updated number 40 by its stored key, so the table still has two rows and the
        // series keeps its stored form.
        QCOMPARE(guardado(TabelaTransporte, "VAL_OUTRAS, SERIE", "NUM_NOTA = 40"), QStringLiteral("3|") + serie);
    }

    // A loaded document shows its stored freight, direction and amounts, whatever the sheet
    // showed before the click.
    void carregaFreteEOperacao_data()
    {
        // cfop, frete and operacao are stored. antes is the freight option ticked before the
        // click. opcaoFrete and opcaoOperacao are the options expected after loading, and bloco is
        // the block state.
        QTest::addColumn<int>("cfop");
        QTest::addColumn<int>("frete");
        QTest::addColumn<int>("operacao");
        QTest::addColumn<QString>("antes");
        QTest::addColumn<QString>("opcaoFrete");
        QTest::addColumn<QString>("opcaoOperacao");
        QTest::addColumn<bool>("bloco");
        QTest::newRow("saida CIF") << 5353 << 1 << 2 << "OptFOB" << "OptCIF" << "Opt5FOB" << true;
        // Entry with CIF hides the block, whichever option was ticked before.
        QTest::newRow("entrada CIF, antes FOB") << 1353 << 1 << 1 << "OptFOB" << "OptCIF" << "Opt5CIF" << false;
        QTest::newRow("entrada CIF, antes CIF") << 1353 << 1 << 1 << "OptCIF" << "OptCIF" << "Opt5CIF" << false;
        QTest::newRow("entrada FOB") << 1353 << 2 << 1 << "OptCIF" << "OptFOB" << "Opt5CIF" << true;
        // An exit CFOP stored with the entry direction loads with the entry option, so the stored
        // direction wins over the CFOP.
        QTest::newRow("direcao guardada vence") << 5353 << 2 << 1 << "OptCIF" << "OptFOB" << "Opt5CIF" << true;
    }
    void carregaFreteEOperacao()
    {
        QFETCH(int, cfop);
        QFETCH(int, frete);
        QFETCH(int, operacao);
        QFETCH(QString, antes);
        QFETCH(QString, opcaoFrete);
        QFETCH(QString, opcaoOperacao);
        QFETCH(bool, bloco);
        auto f = abrir();
        QVERIFY(f);
        guardarNota(8, "1", cfop, "QX", "11222333000181", frete, operacao);
        QVERIFY(f->Carrega_List_Notas_Trans());
        marcar(*f, antes, "1");
        clicar(f->LsvNFtrans(), 0);
        QVERIFY(f->findChild<QRadioButton *>(opcaoFrete)->isChecked());
        QVERIFY(f->findChild<QRadioButton *>(opcaoOperacao)->isChecked());
        QCOMPARE(estadoBloco(*f), bloco ? Mostrado : Oculto);
        // The stored amounts are loaded even when the block is hidden.
        QCOMPARE(texto(*f, "Txt5ValNota"), QStringLiteral("500,00"));
        QCOMPARE(texto(*f, "Txt5BaseCalculo"), QStringLiteral("400,00"));
    }

    void cliqueNaCancelada()
    {
        auto f = abrir();
        QVERIFY(f);
        // A cancelled document as the sheet stores it: CFOP 0, QX and zeros.
        guardarNota(9, "1", 0, "QX", "00000000000000", 2, 2, 1);
        QVERIFY(f->Carrega_List_Notas_Trans());
        clicar(f->LsvNFtrans(), 0);
        QVERIFY(f->findChild<QCheckBox *>("Chk5Cancelar")->isChecked());
        // CFOP 0 loads as an empty box.
        QCOMPARE(texto(*f, "TxtCFOPNF"), QString());
        QCOMPARE(texto(*f, "TxtCNPJTransp"), QStringLiteral("00.000.000/0000-00"));
        QCOMPARE(f->CmbUFTransp()->currentText().left(2), QStringLiteral("QX"));
    }

    // ---- delete and clear -------------------------------------------------------------------------

    void exclusao()
    {
        auto f = abrir();
        QVERIFY(f);
        // Two documents that differ only in UF. The SP one is listed on row 1.
        guardarNota(40, "1", 6353, "SP", "52998224725");
        guardarNota(40, "1", 6353, "RJ", "52998224725");
        QVERIFY(f->Carrega_List_Notas_Trans());
        QVERIFY(!f->botao(4)->isEnabled());
        clicar(f->LsvNFtrans(), 1);
        QCOMPARE(f->CmbUFTransp()->currentText().left(2), QStringLiteral("SP"));
        msgs().limpar();
        // The first delete is answered no and both rows stay.
        msgs().responder(Resposta::Nao);
        excluir(*f);
        QCOMPARE(linhas(TabelaTransporte), 2);
        msgs().limpar();
        // The second attempt goes through.
        excluir(*f);
        // The question names the number, model, series and sub-series of the loaded document.
        QCOMPARE(msgs().textos(),
                 (QStringList{"Deseja realmente excluir a Nota Fiscal No.: 40 Modelo:57 Serie: 1 Sub_Serie: ", Excluida}));
        QCOMPARE(linhas(TabelaTransporte), 1);
        // Only the SP row is deleted, so the delete also matches on the UF.
        QCOMPARE(linhas(TabelaTransporte, "UF_DESTINATARIO = 'RJ'"), 1);
        QCOMPARE(f->LsvNFtrans()->rowCount(), 1);
        QCOMPARE(texto(*f, "Txt5NumNota"), QString());
        QVERIFY(f->bolFaltaApurar());
    }

    void exclusaoRecusadaPeloBanco()
    {
        auto f = abrir();
        QVERIFY(f);
        guardarNota(40, "1", 6353, "SP", "52998224725");
        QVERIFY(f->Carrega_List_Notas_Trans());
        clicar(f->LsvNFtrans(), 0);
        // The database refuses the delete in the transport table.
        excluirNoBanco(*f, msgs(), TabelaTransporte);
        // The failure is the last message, with the critical icon, and the row stays.
        QCOMPARE(msgs().textos().last(), QStringLiteral("Não foi possível excluir a nota"));
        QCOMPARE(msgs().mostradas().last().icone, Icone::Critico);
        QCOMPARE(linhas(TabelaTransporte), 1);
    }

    void somenteLeituraNuncaExclui()
    {
        auto f = abrir(declaracaoSomenteLeitura());
        QVERIFY(f);
        guardarNota(40, "1", 6353, "SP", "52998224725");
        QVERIFY(f->Carrega_List_Notas_Trans());
        clicar(f->LsvNFtrans(), 0);
        msgs().limpar();
        // A read-only declaration refuses the delete with its read-only text, even with a document
        // loaded.
        QVERIFY(!f->Excluir(FichaTransporte));
        QCOMPARE(msgs().textos(), QStringList{textoSomenteLeitura()});
        QCOMPARE(linhas(TabelaTransporte), 1);
    }

    // The clear empties the sheet, keeps the options, and the emptied CFOP runs the freight rule.
    void limparTela_data()
    {
        // frete is the freight option ticked before the clear; bloco is the block state expected
        // after it.
        QTest::addColumn<QString>("frete");
        QTest::addColumn<bool>("bloco");
        QTest::newRow("CIF") << "OptCIF" << false;
        QTest::newRow("FOB") << "OptFOB" << true;
    }
    void limparTela()
    {
        QFETCH(QString, frete);
        QFETCH(bool, bloco);
        auto f = abrir();
        QVERIFY(f);
        // The chosen freight option and the cancel box are both ticked before the clear.
        preencherTudo(*f, campos(nota(), frete + QStringLiteral("=1;Chk5Cancelar=1")));
        // The flag is set so the clear can be seen to reset it.
        ModPelk::bolApurado = true;
        limpar(*f);
        // Each box from nota() other than the options and the combo is emptied; masked boxes show
        // their placeholders.
        for (const auto &[nome, valor] : nota())
            if (!nome.startsWith(QLatin1String("Opt")) && !nome.startsWith(QLatin1String("Cmb")))
                QCOMPARE(texto(*f, nome), nome.startsWith(QLatin1String("Msk")) ? QStringLiteral("__/__/____") : QString());
        QCOMPARE(f->CmbUFTransp()->currentIndex(), -1);
        // The cancel box is unticked by the clear.
        QVERIFY(!f->findChild<QCheckBox *>("Chk5Cancelar")->isChecked());
        QVERIFY(f->findChild<QRadioButton *>(frete)->isChecked());
        QCOMPARE(estadoBloco(*f), bloco ? Mostrado : Oculto);
        QVERIFY(!ModPelk::bolApurado);
    }
};

PELK_TESTE(TstTransporte)
#include "tst_transporte.moc"
