// The ECF sheet through its named widgets on a real database: a Z reading with its tax
// situations saved in one transaction, listed, loaded, changed and deleted; the validator and
// its refusals; the entry of the tax situations; the rules of the reading's boxes.
#include "ProgramaTestes.h"
#include "ApoioDocumentos.h"

#include <QPushButton>

using namespace pelk;
using namespace pelk::formulario;
using namespace pelk::teste;

namespace {

// Text the form shows after a successful delete; exclusao expects it as the second message, right
// after the confirmation question.
const QString Excluido = QStringLiteral("Movimento excluído com Sucesso");
// Refusal shown when the situations do not add up to the gross sale. recusas and
// somaContraVendaBruta also use it to decide whether a situation is added first and which icon to
// expect.
const QString MsgVendaBruta = QStringLiteral("Você deve detalhar o valor total da venda Bruta na Situação Tributária");

// A complete reading of 03/2024 with a gross sale of 1.000,00 (sheet 3).
const QList<QPair<QString, QString>> &leituraValida()
{
    // Object names of the sheet's boxes paired with their typed text, built once and returned by
    // reference. The grand totals 10.000,00 and 11.000,00 differ by exactly the 1.000,00 gross
    // sale, so a test that empties Txt4VendaBruta and then leaves Txt4GTFinal gets it back. The
    // counters 0000100 to 0000150 keep the final COO above the initial one.
    static const QList<QPair<QString, QString>> c = {
        {"Txt4NumECF", "1"},           {"Txt4SerieECF", "BE0123456789"}, {"Msk4DataEmissao", "05/03/2024"},
        {"cmbModeloDoc", "2D"},        {"Txt4COOInicio", "0000100"},    {"txt4COOFinal", "0000150"},
        {"Txt4CRZ", "45"},             {"Txt4GTInicio", "10.000,00"},    {"Txt4GTFinal", "11.000,00"},
        {"Txt4VendaBruta", "1.000,00"},
    };
    return c;
}

// Empties both ECF tables so that counts such as leituras() start at zero in each test that opens
// the sheet through abrirECF.
void limparECF()
{
    executar(QStringLiteral("DELETE FROM PELK_ECF_Situacao_Tributaria"));
    executar(QStringLiteral("DELETE FROM PELK_ECF"));
}

// The form on a declaration of 03/2024, showing the ECF sheet.
std::unique_ptr<Dec0003> abrirECF(DadosDeclaracao d = DadosDeclaracao())
{
    // The tables are cleared before the form opens, so the form's own loading of the ECF list
    // finds no rows left by earlier tests.
    limparECF();
    // If abrirFichas yields null, the null is returned untouched and every caller stops at
    // QVERIFY(f).
    auto f = abrirFichas(d);
    if (f)
        f->TabDec()->setCurrentIndex(FichaECF);
    return f;
}

// A reading and its situations as the record class stores them (date as yyyy-mm-dd).
void guardarLeitura(int ecf, const QString &data, const QString &serie = QStringLiteral("S1"),
                    const QString &vendaBruta = QStringLiteral("100"), const QString &icms = QStringLiteral("12"))
{
    // The values are spliced into the SQL text. Series and date are quoted, while gross sale and
    // ICMS go in bare, so the database keeps them as numbers. Counters 10 and 20, CRZ '7' and
    // grand totals 500 and 600 are fixed, which is why a loaded reading shows 10, 20, 7, 500,00
    // and 600,00. The multi-argument arg fills %3 to %6 in order.
    executar(QStringLiteral("INSERT INTO PELK_ECF (IE, PERIODO, TIPO, NUMECF, SERIEECF, DATAEMISSAO, MODELODOC,"
                            " COOINICIAL, COOFINAL, NUMCRZ, GTINICIODIA, GTFIMDIA, VENDABRUTA, ICMSACUM)"
                            " VALUES (%1, '202403', '1', %2, '%3', '%4', '2D', 10, 20, '7', 500, 600, %5, %6)")
                 .arg(IE)
                 .arg(ecf)
                 .arg(serie, data, vendaBruta, icms));
}

void guardarSituacao(int ecf, const QString &data, const QString &codigo, const QString &valor,
                     const QString &debito)
{
    // Uses the same period and type as guardarLeitura, so the situation is found with its reading
    // by register and date. Value and debit go in unquoted, as numbers written with an SQL dot
    // such as 8.4.
    executar(QStringLiteral("INSERT INTO PELK_ECF_Situacao_Tributaria (IE, PERIODO, TIPO, NUMECF, DATAEMISSAO,"
                            " SITUACAO, VALIMPOSTO, ICMSDebito) VALUES (%1, '202403', '1', %2, '%3', '%4', %5, %6)")
                 .arg(IE)
                 .arg(ecf)
                 .arg(data, codigo, valor, debito));
}

// Counts stored readings, optionally narrowed by a WHERE condition such as "NUMECF = 2"; an empty
// condition counts every row.
int leituras(const QString &condicao = QString())
{
    return contar(QStringLiteral("SELECT count(*) FROM PELK_ECF")
                  + (condicao.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condicao));
}

// Columns of the one stored reading matching the condition, joined by "|".
QString leitura(const QString &colunas, const QString &condicao = QStringLiteral("1=1"))
{
    // For "SERIEECF, ICMSACUM" this builds SELECT IFNULL(CAST(SERIEECF AS TEXT),'') || '|' ||
    // IFNULL(CAST(ICMSACUM AS TEXT),''), giving e.g. "NOVA|8.4". IFNULL stops one NULL column from
    // turning the whole concatenation NULL. The cast prints numbers as stored, 1000 rather than
    // 1.000,00.
    QStringList partes;
    for (const QString &c : colunas.split(QLatin1Char(',')))
        partes << QStringLiteral("IFNULL(CAST(%1 AS TEXT),'')").arg(c.trimmed());
    return valor(QStringLiteral("SELECT ") + partes.join(QStringLiteral(" || '|' || ")) + QStringLiteral(" FROM PELK_ECF WHERE ")
                 + condicao);
}

// The stored situations of a reading, "code value debit" in code order, joined by ";".
QString situacoes(int ecf = 1, const QString &data = QStringLiteral("2024-03-05"))
{
    // The subquery orders by SITUACAO as text, so digits sort before letters: "0700" < "1700" <
    // "CANC" < "N" < "PREF". A reading with no situations gives no rows to concatenate, and
    // callers compare that case against an empty string.
    return valor(QStringLiteral("SELECT group_concat(s, ';') FROM (SELECT SITUACAO || ' ' || CAST(VALIMPOSTO AS TEXT)"
                                " || ' ' || CAST(ICMSDebito AS TEXT) AS s FROM PELK_ECF_Situacao_Tributaria"
                                " WHERE NUMECF = %1 AND DATAEMISSAO = '%2' ORDER BY SITUACAO)")
                     .arg(ecf)
                     .arg(data));
}

// The rows of LtvST as "text|value|debit".
QStringList linhasST(Dec0003 &f)
{
    QStringList r;
    // Reads the first three columns of each row, e.g. "1700 (Alíquota  17,0%)|600,00|102,00".
    for (int i = 0; i < f.LtvST()->rowCount(); ++i)
        r << f.LtvST()->text(i, 0) + QLatin1Char('|') + f.LtvST()->text(i, 1) + QLatin1Char('|') + f.LtvST()->text(i, 2);
    return r;
}

QComboBox *comboSituacao(Dec0003 &f)
{
    // Looked up by object name on each call, since the form exposes no accessor for this combo as
    // it does for LtvST.
    return f.findChild<QComboBox *>(QStringLiteral("cmbSituacao"));
}

// Chooses the combo's entry of a code ("1700", "CANC"), or types a rate ("=12,5"), then adds
// the amount with cmdAdd.
void adicionar(Dec0003 &f, const QString &situacao, const QString &valorSituacao)
{
    QComboBox *cmb = comboSituacao(f);
    if (situacao.startsWith(QLatin1Char('='))) {
        // The index is reset first, so a code that matches no entry leaves the combo with nothing
        // chosen instead of an earlier choice.
        cmb->setCurrentIndex(-1);
        cmb->setEditText(situacao.mid(1));
    } else {
        cmb->setCurrentIndex(-1);
        // Each entry is matched on its first five characters, trimmed: "N    (Não Incidência)"
        // gives "N" and "1700 (Alíquota  17,0%)" gives "1700". Were two entries to match, the
        // later one would win.
        for (int i = 0; i < cmb->count(); ++i)
            if (cmb->itemText(i).left(5).trimmed() == situacao)
                cmb->setCurrentIndex(i);
    }
    // The amount goes in through escrever, and the click on cmdAdd runs the form's own add step
    // with its checks and messages.
    escrever(f, QStringLiteral("TxtValSituacao"), valorSituacao);
    f.findChild<QPushButton *>(QStringLiteral("cmdAdd"))->click();
}

// Clicks a row of a list as the user does.

}  // namespace

// Each test opens its own form through abrirECF, which also empties the ECF tables first, so no
// stored reading carries over between tests.
class TstECF : public TesteFichas {
    Q_OBJECT

private slots:
    // ---- save: the main path ------------------------------------------------------------------

    void gravaLeituraComSituacoes()
    {
        auto f = abrirECF();
        QVERIFY(f);
        // The situation frame stays disabled until a register number is typed, which preencher
        // does next.
        QVERIFY(!f->findChild<QWidget *>("FraSituacao")->isEnabled());
        // The payment sheet is enabled by hand so that the end of the test can show the save
        // disables it again.
        f->TabDec()->setTabEnabled(FichaRecolhimento, true);
        preencher(*f, campos(leituraValida(), "Txt4VendaBruta="));
        QVERIFY(f->findChild<QWidget *>("FraSituacao")->isEnabled());
        // Leaving the last grand total gives the gross sale.
        sair(caixa(*f, "Txt4GTFinal"));
        // The gross sale is the difference of the grand totals: 11.000,00 − 10.000,00 = 1.000,00.
        QCOMPARE(texto(*f, "Txt4VendaBruta"), QStringLiteral("1.000,00"));
        // 1700 at 600,00 carries a 17% debit of 102,00. CANC at 400 is shown as 400,00 and carries
        // none, so the accumulated ICMS is 102,00. The rows add up to the 1.000,00 gross sale,
        // leaving nothing to refuse.
        adicionar(*f, "1700", "600,00");
        adicionar(*f, "CANC", "400");
        QCOMPARE(linhasST(*f), (QStringList{"1700 (Alíquota  17,0%)|600,00|102,00", "CANC (Cancelamentos)|400,00|0,00"}));
        QCOMPARE(f->LtvST()->smallIcon(0), 4);
        QCOMPARE(texto(*f, "Txt4ICMSAcum"), QStringLiteral("102,00"));
        QVERIFY(msgs().mostradas().isEmpty());

        gravar(*f);
        // A successful save shows exactly one message, the Guardado text, with an exclamation icon
        // and the system-notice title.
        QCOMPARE(msgs().textos(), QStringList{Guardado});
        QCOMPARE(msgs().mostradas().at(0).icone, Icone::Exclamacao);
        QCOMPARE(msgs().mostradas().at(0).titulo, QStringLiteral("Aviso do Sistema"));
        // The stored forms differ from the shown ones. The date is 2024-03-05, the zero-padded
        // counters are 100 and 150, and amounts are plain numbers such as 10000 and 102.
        QCOMPARE(leitura("IE, PERIODO, TIPO, NUMECF, SERIEECF, DATAEMISSAO, MODELODOC, COOINICIAL, COOFINAL, NUMCRZ,"
                         " GTINICIODIA, GTFIMDIA, VENDABRUTA, ICMSACUM"),
                 QStringLiteral("190000001|202403|1|1|BE0123456789|2024-03-05|2D|100|150|45|10000|11000|1000|102"));
        QCOMPARE(situacoes(), QStringLiteral("1700 600 102;CANC 400 0"));
        // Amounts are stored as numbers, so the assessment sums them as amounts.
        QCOMPARE(contar("SELECT count(*) FROM PELK_ECF_Situacao_Tributaria"
                        " WHERE typeof(VALIMPOSTO) IN ('integer', 'real') AND typeof(ICMSDebito) IN ('integer', 'real')"),
                 2);
        // Cleared and listed; the assessment must run again.
        QCOMPARE(texto(*f, "Txt4NumECF"), QString());
        QCOMPARE(texto(*f, "Msk4DataEmissao"), QStringLiteral("__/__/____"));
        QCOMPARE(f->findChild<QComboBox *>("cmbModeloDoc")->currentIndex(), -1);
        QCOMPARE(texto(*f, "Txt4ICMSAcum"), QString());
        QCOMPARE(f->LtvST()->rowCount(), 0);
        QVERIFY(!f->findChild<QWidget *>("FraSituacao")->isEnabled());
        QCOMPARE(f->LtvECF()->rowCount(), 1);
        QStringList linha;
        // The first nine list columns: date, register, both counters, CRZ, both grand totals,
        // gross sale and ICMS, in display format.
        for (int c = 0; c < 9; ++c)
            linha << f->LtvECF()->text(0, c);
        QCOMPARE(linha, (QStringList{"05/03/2024", "1", "100", "150", "45", "10.000,00", "11.000,00", "1.000,00",
                                     "102,00"}));
        QCOMPARE(f->LtvECF()->smallIcon(0), 3);
        // bolFaltaApurar, the disabled payment sheet and a false ModPelk::bolApurado are checked
        // together as the marks a save leaves.
        QVERIFY(f->bolFaltaApurar());
        QVERIFY(!f->TabDec()->isTabEnabled(FichaRecolhimento));
        QVERIFY(!ModPelk::bolApurado);
    }

    // Every listed reading loads by its register and day; the loaded one is changed in place,
    // its situations replaced as a whole.
    void carregaAlteraLeitura()
    {
        auto f = abrirECF();
        QVERIFY(f);
        // Register 1 and register 2 on the same day, and register 1 again on the next day, so
        // loading must tell readings apart by both register and date.
        guardarLeitura(1, "2024-03-05", "S1", "100", "12");
        guardarLeitura(2, "2024-03-05", "S2", "50", "0");
        guardarLeitura(1, "2024-03-06", "S3", "70", "0");
        guardarSituacao(1, "2024-03-05", "PREF", "30", "0");
        guardarSituacao(1, "2024-03-05", "1200", "70", "8.4");
        guardarSituacao(2, "2024-03-05", "F", "50", "0");
        // Loading the list fills LtvECF but leaves the situation list empty until a reading is
        // clicked.
        QVERIFY(f->Carrega_List_ECF());
        QCOMPARE(f->LtvECF()->rowCount(), 3);
        QCOMPARE(f->LtvST()->rowCount(), 0);

        QStringList carregadas;
        // Clicks each row in turn; the list order comes out as 1 on 05/03, 2 on 05/03, then 1 on
        // 06/03.
        for (int i = 0; i < 3; ++i) {
            clicar(f->LtvECF(), i);
            carregadas << texto(*f, "Txt4NumECF") + ' ' + texto(*f, "Msk4DataEmissao") + ' ' + texto(*f, "Txt4SerieECF");
        }
        QCOMPARE(carregadas, (QStringList{"1 05/03/2024 S1", "2 05/03/2024 S2", "1 06/03/2024 S3"}));

        clicar(f->LtvECF(), 0);
        QCOMPARE(f->findChild<QComboBox *>("cmbModeloDoc")->currentText(), QStringLiteral("2D"));
        QCOMPARE(texto(*f, "Txt4COOInicio"), QStringLiteral("10"));
        QCOMPARE(texto(*f, "txt4COOFinal"), QStringLiteral("20"));
        QCOMPARE(texto(*f, "Txt4CRZ"), QStringLiteral("7"));
        QCOMPARE(texto(*f, "Txt4GTInicio"), QStringLiteral("500,00"));
        QCOMPARE(texto(*f, "Txt4GTFinal"), QStringLiteral("600,00"));
        QCOMPARE(texto(*f, "Txt4VendaBruta"), QStringLiteral("100,00"));
        // The ICMS shown is the stored ICMSACUM, 12,00, although the rows' debits add to 8,40;
        // removing PREF below recomputes the box from the rows.
        QCOMPARE(texto(*f, "Txt4ICMSAcum"), QStringLiteral("12,00"));
        // The rows appear in code order, 1200 before PREF, although PREF was stored first.
        QCOMPARE(linhasST(*f), (QStringList{"1200 (Alíquota  12,0%)|70,00|8,40", "PREF (ISS Prefeituras)|30,00|0,00"}));
        QCOMPARE(f->LtvST()->smallIcon(0), 5);
        QVERIFY(f->findChild<QWidget *>("FraSituacao")->isEnabled());
        QVERIFY(f->botao(4)->isEnabled());

        // Another serial number, one situation removed and another added: the same reading.
        escrever(*f, "Txt4SerieECF", "NOVA");
        // Row 1 is PREF, with no debit, so the ICMS falls from the stored 12,00 to the 8,40 of the
        // remaining 1200 row.
        f->LtvST()->selectRow(1);
        f->findChild<QPushButton *>("cmdExcluir")->click();
        QCOMPARE(texto(*f, "Txt4ICMSAcum"), QStringLiteral("8,40"));
        // N at 30,00 brings the total back to 70 + 30 = 100, matching the gross sale, so the save
        // is accepted.
        adicionar(*f, "N", "30,00");
        msgs().limpar();
        gravar(*f);
        QCOMPARE(msgs().textos(), QStringList{Guardado});
        // Still three readings: register 1 of 05/03 was updated in place, and the row of register
        // 2 was not touched.
        QCOMPARE(leituras(), 3);
        QCOMPARE(leitura("SERIEECF, ICMSACUM", "NUMECF = 1 AND DATAEMISSAO = '2024-03-05'"), QStringLiteral("NOVA|8.4"));
        QCOMPARE(situacoes(), QStringLiteral("1200 70 8.4;N 30 0"));
        QCOMPARE(situacoes(2), QStringLiteral("F 50 0"));

        // A changed day is another reading: the loaded one stays.
        clicar(f->LtvECF(), 0);
        // The date is part of what identifies a reading. Saving under 07/03/2024 therefore inserts
        // a fourth reading carrying the same rows, and the 05/03 reading keeps its own.
        escrever(*f, "Msk4DataEmissao", "07/03/2024");
        msgs().limpar();
        gravar(*f);
        QCOMPARE(msgs().textos(), QStringList{Guardado});
        QCOMPARE(leituras(), 4);
        QCOMPARE(situacoes(1, "2024-03-07"), QStringLiteral("1200 70 8.4;N 30 0"));
        QCOMPARE(situacoes(), QStringLiteral("1200 70 8.4;N 30 0"));
    }

    // A stored "ISS" is shown as PREF and written back as PREF; a rate typed by hand keeps its
    // four-digit code; situations are listed in code order.
    void codigosGuardados()
    {
        auto f = abrirECF();
        QVERIFY(f);
        guardarLeitura(1, "2024-03-05", "S1", "100", "3.5");
        guardarSituacao(1, "2024-03-05", "N", "10", "0");
        guardarSituacao(1, "2024-03-05", "ISS", "20", "0");
        guardarSituacao(1, "2024-03-05", "1700", "10", "1.7");
        guardarSituacao(1, "2024-03-05", "0700", "20", "1.4");
        guardarSituacao(1, "2024-03-05", "CANC", "40", "0");
        // Five situations were stored out of code order, one of them under the code ISS.
        QVERIFY(f->Carrega_List_ECF());
        clicar(f->LtvECF(), 0);
        // The list follows the stored codes in text order, where ISS sorts before N. ISS is then
        // shown as PREF, which puts PREF ahead of N here. In the database, sorted after the save
        // by the code PREF, N comes first.
        QCOMPARE(linhasST(*f), (QStringList{"0700 (Aliquota 7,0%)|20,00|1,40", "1700 (Alíquota  17,0%)|10,00|1,70",
                                            "CANC (Cancelamentos)|40,00|0,00", "PREF (ISS Prefeituras)|20,00|0,00",
                                            "N    (Não Incidência)|10,00|0,00"}));
        gravar(*f);
        QCOMPARE(msgs().textos(), QStringList{Guardado});
        // The code ISS is gone after the save; the row is written back under PREF.
        QCOMPARE(situacoes(), QStringLiteral("0700 20 1.4;1700 10 1.7;CANC 40 0;N 10 0;PREF 20 0"));
    }

    // ---- save: refusals --------------------------------------------------------------------------

    void recusas_data()
    {
        // Each row gives the changes applied to the valid reading, the single expected message,
        // and the box that must end up focused. An empty focus is not checked.
        QTest::addColumn<QString>("mudancas");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("foco");
        QTest::newRow("sem ECF") << "Txt4NumECF=" << "Campo Nº ECF é Obrigatório" << "Txt4NumECF";
        // Two spaces count as no series; blank text is refused like empty text.
        QTest::newRow("sem serie") << "Txt4SerieECF=  " << "Campo Nº Série ECF é Obrigatório" << "Txt4SerieECF";
        QTest::newRow("sem data") << "Msk4DataEmissao=" << "Campo Data de Emissão é Obrigatório" << "Msk4DataEmissao";
        // 29/02/2024 is a real date but outside the declared 03/2024, while 31/04/2024 does not
        // exist; each gets its own message.
        QTest::newRow("data de outro periodo")
            << "Msk4DataEmissao=29/02/2024" << "Data não pertence ao período declarado, favor verificar período"
            << "Msk4DataEmissao";
        QTest::newRow("data invalida") << "Msk4DataEmissao=31/04/2024" << "Data Inválida. Data no formato DDMMAAAA."
                                       << "Msk4DataEmissao";
        QTest::newRow("sem modelo") << "cmbModeloDoc=" << "Campo Modelo Doc é Obrigatório" << "cmbModeloDoc";
        QTest::newRow("sem COO inicial") << "Txt4COOInicio=" << "Campo COO Inicio é Obrigatório" << "Txt4COOInicio";
        QTest::newRow("sem COO final") << "txt4COOFinal=" << "Campo COO Final é Obrigatório" << "txt4COOFinal";
        // An end counter of 99 below a start of 100 is refused with the shared MsgMenor text, with
        // focus on the end counter.
        QTest::newRow("COO final menor") << "Txt4COOInicio=100;txt4COOFinal=99" << MsgMenor << "txt4COOFinal";
        QTest::newRow("sem CRZ") << "Txt4CRZ=" << "Campo Nº CRZ é Obrigatório" << "Txt4CRZ";
        QTest::newRow("sem GT inicial") << "Txt4GTInicio=" << "Campo GT Inicio Dia é Obrigatório" << "Txt4GTInicio";
        QTest::newRow("sem GT final") << "Txt4GTFinal=" << "Campo GT Final Dia é Obrigatório" << "Txt4GTFinal";
        // 9.999,99 is below the 10.000,00 start and is refused the same way.
        QTest::newRow("GT final menor") << "Txt4GTFinal=9.999,99" << MsgMenor << "Txt4GTFinal";
        // No change at all. recusas adds no situation for this message, so the 1.000,00 gross sale
        // is left undetailed.
        QTest::newRow("venda bruta sem situacoes") << "" << MsgVendaBruta << "";
        // Texts that reached the boxes around their key filters are not stored.
        QTest::newRow("ECF com letra") << "Txt4NumECF=1a"
                                       << "O valor \"1a\" do campo No. ECF não é válido: nada foi gravado. "
                                          "Corrija o valor e grave novamente."
                                       << "Txt4NumECF";
        // The message quotes the text exactly as it reached the box and names the field with its
        // own label.
        QTest::newRow("COO com virgula") << "txt4COOFinal=150,5"
                                         << "O valor \"150,5\" do campo COO Final não é válido: nada foi gravado. "
                                            "Corrija o valor e grave novamente."
                                         << "txt4COOFinal";
        QTest::newRow("CRZ com ponto") << "Txt4CRZ=4.5"
                                       << "O valor \"4.5\" do campo No.CRZ não é válido: nada foi gravado. "
                                          "Corrija o valor e grave novamente."
                                       << "Txt4CRZ";
    }
    void recusas()
    {
        QFETCH(QString, mudancas);
        QFETCH(QString, mensagem);
        QFETCH(QString, foco);
        auto f = abrirECF();
        QVERIFY(f);
        const auto valores = campos(leituraValida(), mudancas);
        preencher(*f, valores);
        // Every other row details the whole 1.000,00 in one 1700 row, so the only fault left is
        // the one the row brings in.
        if (mensagem != MsgVendaBruta)
            adicionar(*f, "1700", "1.000,00");
        msgs().limpar();
        // Confirmar_Tab_04 is the save step called directly, so its boolean result can be checked.
        QVERIFY(!f->Confirmar_Tab_04());
        QCOMPARE(msgs().textos(), QStringList{mensagem});
        if (mensagem == MsgVendaBruta)
            QCOMPARE(msgs().mostradas().at(0).icone, Icone::Critico);
        if (!foco.isEmpty())
            QCOMPARE(::pelk::teste::foco(), foco);
        // A refusal must store nothing in either table and must not mark the assessment as
        // pending.
        QCOMPARE(leituras(), 0);
        QCOMPARE(contar("SELECT count(*) FROM PELK_ECF_Situacao_Tributaria"), 0);
        QVERIFY(!f->bolFaltaApurar());
        // The sheet is left as typed.
        for (const auto &[nome, valor] : valores)
            if (!nome.startsWith(QLatin1String("cmb")) && !nome.startsWith(QLatin1String("Msk")))
                QCOMPARE(texto(*f, nome), valor);
    }

    // The situations must add up exactly to the gross sale; an empty gross sale counts 0.
    void somaContraVendaBruta_data()
    {
        QTest::addColumn<QString>("vendaBruta");
        QTest::addColumn<QStringList>("valores");
        QTest::addColumn<bool>("grava");
        // An empty gross sale counts as 0 and saves with no situations, storing 0 in both
        // VENDABRUTA and ICMSACUM.
        QTest::newRow("nada e vazia") << "" << QStringList() << true;
        QTest::newRow("nada e zero") << "0,00" << QStringList() << true;
        // One cent of gross sale with no situations to cover it is refused.
        QTest::newRow("nada e um centavo") << "0,01" << QStringList() << false;
        QTest::newRow("60 e 40") << "100,00" << QStringList{"60,00", "40,00"} << true;
        // 60,00 + 39,99 = 99,99 misses 100,00 by one cent and is refused; the sum must match
        // exactly.
        QTest::newRow("60 e 39,99") << "100,00" << QStringList{"60,00", "39,99"} << false;
    }
    void somaContraVendaBruta()
    {
        QFETCH(QString, vendaBruta);
        QFETCH(QStringList, valores);
        QFETCH(bool, grava);
        auto f = abrirECF();
        QVERIFY(f);
        preencher(*f, campos(leituraValida(), "Txt4VendaBruta=" + vendaBruta));
        // The first amount goes to 1700 and the second to I. No code repeats, so each amount adds
        // a row instead of replacing one.
        const QStringList codigos = {"1700", "I"};
        for (int i = 0; i < valores.size(); ++i)
            adicionar(*f, codigos.at(i), valores.at(i));
        msgs().limpar();
        // Exactly one message either way: Guardado on success, the gross-sale refusal otherwise.
        QCOMPARE(f->Confirmar_Tab_04(), grava);
        QCOMPARE(msgs().textos(), QStringList{grava ? Guardado : MsgVendaBruta});
        QCOMPARE(leituras(), grava ? 1 : 0);
        if (grava && vendaBruta.isEmpty())
            QCOMPARE(leitura("VENDABRUTA, ICMSACUM"), QStringLiteral("0|0"));
    }

    // A grand total still being typed when the user saves gives its gross sale first, so the
    // situations are held to the totals shown.
    void gravarComFocoNoGT()
    {
        auto f = abrirECF();
        QVERIFY(f);
        // The stored reading has grand totals 500 and 600 and a gross sale of 100, fully detailed
        // by one F row of 100.
        guardarLeitura(1, "2024-03-05", "S1", "100", "0");
        guardarSituacao(1, "2024-03-05", "F", "100", "0");
        QVERIFY(f->Carrega_List_ECF());
        clicar(f->LtvECF(), 0);
        QLineEdit *gt = caixa(*f, "Txt4GTFinal");
        // processEvents delivers the focus event before the text changes, so the box is the one
        // being typed in when the save runs.
        gt->setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
        // setText changes the box without leaving it, so only the save itself can derive the gross
        // sale.
        gt->setText(QStringLiteral("650,00"));
        msgs().limpar();
        gravar(*f);
        // 650,00 − 500,00 = 150,00 becomes the gross sale before the check. The F row of 100 no
        // longer matches it, so the save is refused and the stored row keeps 600 and 100.
        QCOMPARE(msgs().textos(), QStringList{MsgVendaBruta});
        QCOMPARE(texto(*f, "Txt4VendaBruta"), QStringLiteral("150,00"));
        QCOMPARE(leitura("GTFIMDIA, VENDABRUTA"), QStringLiteral("600|100"));

        // Detailed to the new gross sale, the reading is stored with it.
        f->LtvST()->selectRow(0);
        f->findChild<QPushButton *>("cmdExcluir")->click();
        // F at 150,00 replaces the removed row. Focus goes back to the grand total so this save
        // also starts from a box still being typed in.
        adicionar(*f, "F", "150,00");
        gt->setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
        msgs().limpar();
        gravar(*f);
        QCOMPARE(msgs().textos(), QStringList{Guardado});
        QCOMPARE(leitura("GTFIMDIA, VENDABRUTA"), QStringLiteral("650|150"));
        QCOMPARE(situacoes(), QStringLiteral("F 150 0"));
    }

    // ---- one transaction -----------------------------------------------------------------------

    void situacaoRecusadaDesfazTudo()
    {
        auto f = abrirECF();
        QVERIFY(f);
        preencher(*f, leituraValida());
        adicionar(*f, "1700", "600,00");
        adicionar(*f, "F", "400,00");
        // The trigger aborts only the insert of F, which comes after the reading and the 1700 row
        // are written. With nothing left stored afterwards, the whole save was undone.
        executar(QStringLiteral("CREATE TRIGGER recusa_situacao BEFORE INSERT ON PELK_ECF_Situacao_Tributaria"
                                " WHEN NEW.SITUACAO = 'F' BEGIN SELECT RAISE(ABORT, 'recusada'); END"));
        msgs().limpar();
        const bool gravou = f->Confirmar_Tab_04();
        QVERIFY(!gravou);
        // last() is checked because the failure text is the final message shown.
        QCOMPARE(msgs().textos().last(), QStringLiteral("Erro na tentativa de gravação de registros, tentar novamente"));
        QVERIFY(!msgs().textos().contains(Guardado));
        QCOMPARE(leituras(), 0);
        QCOMPARE(contar("SELECT count(*) FROM PELK_ECF_Situacao_Tributaria"), 0);
        // The form keeps the typed reading and both rows, so the user can save again.
        QCOMPARE(texto(*f, "Txt4NumECF"), QStringLiteral("1"));
        QCOMPARE(f->LtvST()->rowCount(), 2);
        QVERIFY(!f->bolFaltaApurar());

        // An update that fails keeps the stored reading and its old situations.
        executar(QStringLiteral("DROP TRIGGER recusa_situacao"));
        // With the trigger dropped, the same form saves and stores the reading and both rows.
        QVERIFY(f->Confirmar_Tab_04());
        executar(QStringLiteral("CREATE TRIGGER recusa_situacao BEFORE INSERT ON PELK_ECF_Situacao_Tributaria"
                                " WHEN NEW.SITUACAO = 'I' BEGIN SELECT RAISE(ABORT, 'recusada'); END"));
        clicar(f->LtvECF(), 0);
        escrever(*f, "Txt4SerieECF", "OUTRA");
        f->LtvST()->selectRow(1);
        f->findChild<QPushButton *>("cmdExcluir")->click();
        adicionar(*f, "I", "400,00");
        msgs().limpar();
        QVERIFY(!f->Confirmar_Tab_04());
        // Dropped right after the call, so a failing QVERIFY, which returns from the test at once,
        // cannot leave it in the database.
        executar(QStringLiteral("DROP TRIGGER recusa_situacao"));
        QVERIFY(!msgs().textos().contains(Guardado));
        // The old series and the old rows both survive; the changed reading and its replaced
        // situations are undone together.
        QCOMPARE(leitura("SERIEECF"), QStringLiteral("BE0123456789"));
        QCOMPARE(situacoes(), QStringLiteral("1700 600 102;F 400 0"));
    }

    // An update the database drops is not reported as saved, and its situations are not kept.
    void atualizacaoSemLinhaNaoEhSucesso()
    {
        auto f = abrirECF();
        QVERIFY(f);
        guardarLeitura(1, "2024-03-05", "S1", "100", "0");
        guardarSituacao(1, "2024-03-05", "F", "100", "0");
        QVERIFY(f->Carrega_List_ECF());
        clicar(f->LtvECF(), 0);
        f->LtvST()->selectRow(0);
        f->findChild<QPushButton *>("cmdExcluir")->click();
        adicionar(*f, "I", "100,00");
        // RAISE(IGNORE) makes SQLite skip the update without an error, so the statement succeeds
        // while changing no row.
        executar(QStringLiteral("CREATE TRIGGER ignora_leitura BEFORE UPDATE ON PELK_ECF BEGIN SELECT RAISE(IGNORE); END"));
        msgs().limpar();
        const bool gravou = f->Confirmar_Tab_04();
        // Dropped before any check, for the same reason as the triggers above.
        executar(QStringLiteral("DROP TRIGGER ignora_leitura"));
        QVERIFY(!gravou);
        // The zero-row update gives this message, and the situation rows keep the old F rather
        // than the new I.
        QCOMPARE(msgs().textos(), QStringList{"Nenhum registro foi gravado: verifique os dados e grave novamente."});
        QCOMPARE(situacoes(), QStringLiteral("F 100 0"));
    }

    void somenteLeitura()
    {
        auto f = abrirECF(declaracaoSomenteLeitura());
        QVERIFY(f);
        guardarLeitura(1, "2024-03-05");
        QVERIFY(f->Carrega_List_ECF());
        // The frame below stays disabled although the loaded reading has a register number.
        clicar(f->LtvECF(), 0);   // the list stays usable
        QCOMPARE(texto(*f, "Txt4NumECF"), QStringLiteral("1"));
        QVERIFY(!f->findChild<QWidget *>("FraSituacao")->isEnabled());
        msgs().limpar();
        QVERIFY(!f->Confirmar_Tab_04());
        QVERIFY(!f->Excluir(FichaECF));
        // Save and delete each show the read-only text once, and the stored series is unchanged.
        QCOMPARE(msgs().textos(), (QStringList{textoSomenteLeitura(), textoSomenteLeitura()}));
        QCOMPARE(leitura("SERIEECF"), QStringLiteral("S1"));
    }

    // ---- delete ------------------------------------------------------------------------------------

    void exclusao()
    {
        auto f = abrirECF();
        QVERIFY(f);
        // Two registers on the same day, each with one F row, so the delete must pick the register
        // as well as the day.
        guardarLeitura(1, "2024-03-05");
        guardarLeitura(2, "2024-03-05");
        guardarSituacao(1, "2024-03-05", "F", "100", "0");
        guardarSituacao(2, "2024-03-05", "F", "100", "0");
        QVERIFY(f->Carrega_List_ECF());
        // Disabled until a reading is loaded, and disabled again once the delete has cleared the
        // form.
        QVERIFY(!f->botao(4)->isEnabled());
        clicar(f->LtvECF(), 0);
        QVERIFY(f->botao(4)->isEnabled());

        // Answering No to the one question leaves both readings stored.
        msgs().responder(Resposta::Nao);
        excluir(*f);
        QCOMPARE(msgs().mostradas().size(), 1);
        QCOMPARE(msgs().mostradas().at(0).icone, Icone::Pergunta);
        QCOMPARE(leituras(), 2);

        msgs().limpar();
        excluir(*f);
        // The question names the day and the model, not the register. Still, only the loaded
        // register 1 is removed with its situations, while register 2 on the same day keeps its
        // row.
        QCOMPARE(msgs().textos(),
                 (QStringList{"Deseja realmente excluir os movimentos da ECF do dia : 05/03/2024 Modelo:2D", Excluido}));
        QCOMPARE(leituras(), 1);
        QCOMPARE(leituras("NUMECF = 2"), 1);
        QCOMPARE(situacoes(1), QString());
        QCOMPARE(situacoes(2), QStringLiteral("F 100 0"));
        QCOMPARE(f->LtvECF()->rowCount(), 1);
        // The form is cleared and the assessment marked pending, as after a save.
        QCOMPARE(f->LtvST()->rowCount(), 0);
        QCOMPARE(texto(*f, "Txt4NumECF"), QString());
        QVERIFY(f->bolFaltaApurar());
        QVERIFY(!f->botao(4)->isEnabled());
    }

    // A delete the database refuses part-way removes nothing.
    void exclusaoRecusadaNaoRemoveNada()
    {
        auto f = abrirECF();
        QVERIFY(f);
        guardarLeitura(1, "2024-03-05");
        guardarSituacao(1, "2024-03-05", "F", "100", "0");
        QVERIFY(f->Carrega_List_ECF());
        clicar(f->LtvECF(), 0);
        // excluirNoBanco is given msgs() and the table PELK_ECF; the delete ends in a critical
        // message.
        excluirNoBanco(*f, msgs(), QStringLiteral("PELK_ECF"));
        QCOMPARE(msgs().textos().last(), QStringLiteral("Não foi possível excluir a ECF"));
        QCOMPARE(msgs().mostradas().last().icone, Icone::Critico);
        // The reading's situations remain too, and the form still holds the loaded reading.
        QCOMPARE(leituras(), 1);
        QCOMPARE(situacoes(), QStringLiteral("F 100 0"));
        QCOMPARE(texto(*f, "Txt4NumECF"), QStringLiteral("1"));
    }

    // ---- clear ---------------------------------------------------------------------------------------

    void limparTela()
    {
        auto f = abrirECF();
        QVERIFY(f);
        preencher(*f, leituraValida());
        adicionar(*f, "1700", "100,00");
        // An amount typed but not added, to show that clearing empties the amount box as well.
        escrever(*f, "TxtValSituacao", "5");
        // Set beforehand, so the test shows that clearing resets it.
        ModPelk::bolApurado = true;
        limpar(*f);
        // Combos are skipped. Masked boxes must show the empty mask "__/__/____" and every other
        // box empty text.
        for (const auto &[nome, valor] : leituraValida())
            if (!nome.startsWith(QLatin1String("cmb")))
                QCOMPARE(texto(*f, nome), nome.startsWith(QLatin1String("Msk")) ? QStringLiteral("__/__/____") : QString());
        QCOMPARE(texto(*f, "Txt4ICMSAcum"), QString());
        QCOMPARE(texto(*f, "TxtValSituacao"), QString());
        QCOMPARE(f->LtvST()->rowCount(), 0);
        QVERIFY(!f->findChild<QWidget *>("FraSituacao")->isEnabled());
        QVERIFY(!ModPelk::bolApurado);
    }
};

PELK_TESTE(TstECF)
#include "tst_ecf.moc"
