// ECF sheet: counters, grand totals and gross sale; the entry of the tax situations.
#include "ProgramaTestes.h"
#include "RegrasECF.h"

#include <QtTest>

using namespace pelk;
using namespace pelk::documentos;

// Registers LinhaSituacao with Qt's meta-type system. This lets QList<LinhaSituacao> serve as a
// QTest data column and be read back with QFETCH in adicionar.
Q_DECLARE_METATYPE(pelk::documentos::LinhaSituacao)

namespace {

// These message texts are compared character for character with Resultado::mensagem() and with the
// aviso texts. Any change of wording in the rules has to be made here too.
const QString MenorQueInicial = QStringLiteral("Valor não pode ser menor que o inicial");
const QString Soma = QStringLiteral(
    "O somatório dos valores distribuídos nas situações tributárias não pode ser diferente da venda bruta");
const QString InformeValor = QStringLiteral("Informe o Valor da Situação");
const QString InformeSituacao = QStringLiteral("Informe a Situação Tributária");
const QString SituacaoInvalida = QStringLiteral("Situação Tributária inválida");

// Builds a LinhaSituacao in member order: the situation text, the amount, then the debited tax.
// For example, linha("CANC (Cancelamentos)", "50,00", "0,00") is a cancellation row.
LinhaSituacao linha(const QString &texto, const QString &valor, const QString &debito)
{
    return LinhaSituacao{texto, valor, debito};
}

// Finds the index of a situation code in entradasSituacao() through Buscar_Situacao. The tests use
// it to act as if the user had picked that entry in the list.
int entrada(const QString &codigo) { return Buscar_Situacao(entradasSituacao(), codigo); }

// Gathers the text of every Aviso in its original order. A test can then compare the whole
// sequence of messages, such as {Soma, InformeValor}, and not only the first one.
QStringList textos(const Resultado &r)
{
    QStringList t;
    for (const Aviso &a : r.avisos)
        t << a.texto;
    return t;
}

}  // namespace

class TstRegrasECF : public QObject {
    Q_OBJECT

private slots:
    // In these rows leading zeros do not matter: "99" is below "0000100" and is refused, while
    // "100" equals it and passes. If either side is empty, the rule passes.
    void contadores_data()
    {
        QTest::addColumn<QString>("inicio");
        QTest::addColumn<QString>("fim");
        QTest::addColumn<bool>("ok");
        QTest::newRow("ultimo abaixo do primeiro") << "0000100" << "99" << false;
        QTest::newRow("iguais") << "0000100" << "100" << true;
        QTest::newRow("maior") << "0000100" << "0000101" << true;
        QTest::newRow("primeiro vazio") << "" << "1" << true;
        QTest::newRow("ultimo vazio") << "5" << "" << true;
    }
    void contadores()
    {
        QFETCH(QString, inicio);
        QFETCH(QString, fim);
        QFETCH(bool, ok);
        // A refusal must give the message MenorQueInicial, focus on txt4COOFinal and a critical
        // icon. In both outcomes the rule leaves texto unset.
        const Resultado r = regraCOOFinal(inicio, fim);
        QCOMPARE(r.ok, ok);
        QCOMPARE(r.mensagem(), ok ? QString() : MenorQueInicial);
        QCOMPARE(r.foco, ok ? QString() : QStringLiteral("txt4COOFinal"));
        QVERIFY(!r.texto);   // the box keeps its text
        // first() is only read on the refused path, because that is the path where a message is
        // expected.
        if (!ok)
            QCOMPARE(r.avisos.first().icone, Icone::Critico);
    }

    void formatoDoContador()
    {
        // Pads to seven digits, so "45" becomes "0000045". An empty string stays empty and is not
        // turned into zeros.
        QCOMPARE(formatoContador(QStringLiteral("45")), QStringLiteral("0000045"));
        QCOMPARE(formatoContador(QString()), QString());
    }

    // Grand totals are money strings that use "." for thousands and "," for decimals. The
    // "milhares" row shows the comparison is by amount and not by text: 999,99 is refused against
    // 1.000,00. A final value that cannot be read as an amount ("1,2,3") is also refused.
    void grandesTotais_data()
    {
        QTest::addColumn<QString>("inicio");
        QTest::addColumn<QString>("fim");
        QTest::addColumn<bool>("ok");
        QTest::newRow("ultimo abaixo") << "20,00" << "19,99" << false;
        QTest::newRow("iguais") << "20,00" << "20,00" << true;
        QTest::newRow("milhares") << "1.000,00" << "999,99" << false;
        QTest::newRow("maior") << "10,00" << "15,00" << true;
        QTest::newRow("primeiro vazio") << "" << "15,00" << true;
        QTest::newRow("ultimo nao e valor") << "10,00" << "1,2,3" << false;
    }
    void grandesTotais()
    {
        QFETCH(QString, inicio);
        QFETCH(QString, fim);
        QFETCH(bool, ok);
        // Unlike the counter rule, a refused grand total also asks for its box to be emptied.
        // texto holds an empty string exactly when ok is false.
        const Resultado r = regraGTFinal(inicio, fim);
        QCOMPARE(r.ok, ok);
        QCOMPARE(r.mensagem(), ok ? QString() : MenorQueInicial);
        QCOMPARE(r.foco, ok ? QString() : QStringLiteral("Txt4GTFinal"));
        QCOMPARE(r.texto.has_value(), !ok);
        if (!ok)
            QCOMPARE(*r.texto, QString());
    }

    // The gross sale is fim minus inicio, formatted back as money. For example, 15,00 − 10,00 =
    // 5,00 and 2.500,35 − 1.000,10 = 1.500,25. An empty fim counts as zero and gives -10,00. An
    // unreadable inicio also counts as zero and gives 7,00.
    void vendaBruta_data()
    {
        QTest::addColumn<QString>("inicio");
        QTest::addColumn<QString>("fim");
        QTest::addColumn<QString>("regime");
        QTest::addColumn<QString>("venda");
        QTest::addColumn<bool>("limpaICMS");
        QTest::newRow("diferenca") << "10,00" << "15,00" << "1" << "5,00" << false;
        QTest::newRow("ultimo vazio") << "10,00" << "" << "1" << "-10,00" << false;
        QTest::newRow("milhares") << "1.000,10" << "2.500,35" << "1" << "1.500,25" << false;
        // Regimes "2" and "5" ask for the ICMS box to be cleared. In these rows regime "1" never
        // does.
        QTest::newRow("regime 2 limpa o ICMS") << "0,00" << "1,00" << "2" << "1,00" << true;
        QTest::newRow("regime 5 limpa o ICMS") << "0,00" << "1,00" << "5" << "1,00" << true;
        QTest::newRow("nao e valor conta zero") << "1,2,3" << "7,00" << "1" << "7,00" << false;
    }
    void vendaBruta()
    {
        QFETCH(QString, inicio);
        QFETCH(QString, fim);
        QFETCH(QString, regime);
        QFETCH(QString, venda);
        QFETCH(bool, limpaICMS);
        // Calcula_RendaBruta takes a Regime value, so the string column is converted with
        // regimeDe.
        const VendaBruta v = Calcula_RendaBruta(inicio, fim, regimeDe(regime));
        QCOMPARE(v.texto, venda);
        QCOMPARE(v.limparICMS, limpaICMS);
    }

    void quadroDeSituacoes()
    {
        // The situations frame is disabled when the argument is empty and enabled when it is "1".
        QVERIFY(!frameSituacaoHabilitado(QString()));
        QVERIFY(frameSituacaoHabilitado(QStringLiteral("1")));
    }

    // tecla is the key code handed back, where 0 means the key is swallowed. entrada is the list
    // entry a shortcut letter selects, shown here as its text. Digits, comma and backspace (8)
    // pass through. The point, enter (13) and letters that are not shortcuts are swallowed.
    // Shortcut letters work in either case, so "p" and "P" both select PREF.
    void teclasDaSituacao_data()
    {
        QTest::addColumn<int>("tecla");
        QTest::addColumn<int>("passa");
        QTest::addColumn<QString>("entrada");   // "" none
        QTest::newRow("digito") << int('7') << int('7') << "";
        QTest::newRow("virgula") << int(',') << int(',') << "";
        QTest::newRow("backspace") << 8 << 8 << "";
        QTest::newRow("ponto") << int('.') << 0 << "";
        QTest::newRow("enter") << 13 << 0 << "";
        QTest::newRow("x") << int('x') << 0 << "";
        QTest::newRow("p") << int('p') << 0 << "PREF (ISS Prefeituras)";
        QTest::newRow("P") << int('P') << 0 << "PREF (ISS Prefeituras)";
        QTest::newRow("f") << int('f') << 0 << "F    (Subst. Tributária)";
        QTest::newRow("c") << int('c') << 0 << "CANC (Cancelamentos)";
        QTest::newRow("d") << int('d') << 0 << "DESC (Descontos)";
        QTest::newRow("i") << int('i') << 0 << "I    (Isento)";
        QTest::newRow("n") << int('n') << 0 << "N    (Não Incidência)";
    }
    void teclasDaSituacao()
    {
        QFETCH(int, tecla);
        QFETCH(int, passa);
        QFETCH(QString, entrada);
        const TeclaSituacao t = filtroSituacao(qint16(tecla));
        QCOMPARE(int(t.tecla), passa);
        // A negative entrada index means no entry was selected. It is mapped to an empty string so
        // the rows can expect "".
        QCOMPARE(t.entrada < 0 ? QString() : entradasSituacao().at(t.entrada), entrada);
    }

    void teclasDoValor()
    {
        // The amount box filter swallows enter and letters by returning 0, and lets the comma
        // through.
        QCOMPARE(filtroValorSituacao(13), qint16(0));
        QCOMPARE(filtroValorSituacao(','), qint16(','));
        QCOMPARE(filtroValorSituacao('a'), qint16(0));
    }

    // textoSituacao trims spaces, pads three-digit codes to four ("700" becomes "0700") and maps
    // ISS to the PREF entry. It returns anything longer than four characters unchanged. Listed
    // codes such as 1700 keep their list text ("Alíquota" with two spaces). Other numeric codes
    // get a generated text ("Aliquota" with one space) whose rate is code/100 with one decimal:
    // 1250 gives 12,5% and 0012 gives 0,1%.
    void textoDaSituacao_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("texto");
        QTest::newRow("N") << "N" << "N    (Não Incidência)";
        QTest::newRow("1700") << "1700" << "1700 (Alíquota  17,0%)";
        QTest::newRow("ISS e PREF") << " ISS " << "PREF (ISS Prefeituras)";
        QTest::newRow("0700") << "0700" << "0700 (Aliquota 7,0%)";
        QTest::newRow("700") << "700" << "0700 (Aliquota 7,0%)";
        QTest::newRow("1250") << "1250" << "1250 (Aliquota 12,5%)";
        // Matched by the exact code: "12" is not the entry 1200.
        QTest::newRow("12 nao e 1200") << "12" << "0012 (Aliquota 0,1%)";
        QTest::newRow("mais de quatro caracteres") << "XYZWV" << "XYZWV";
    }
    void textoDaSituacao()
    {
        QFETCH(QString, codigo);
        QFETCH(QString, texto);
        QCOMPARE(textoSituacao(codigo), texto);
    }

    // codigoDaLinha recovers the code from a saved row's text without the padding spaces. For
    // example, "N    (Não Incidência)" gives "N".
    void codigoDaLinhaSalva_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("codigo");
        QTest::newRow("PREF") << "PREF (ISS Prefeituras)" << "PREF";
        QTest::newRow("N") << "N    (Não Incidência)" << "N";
        QTest::newRow("0700") << "0700 (Aliquota 7,0%)" << "0700";
    }
    void codigoDaLinhaSalva()
    {
        QFETCH(QString, texto);
        QFETCH(QString, codigo);
        QCOMPARE(codigoDaLinha(texto), codigo);
    }

    // A typed rate becomes a four-digit code in hundredths. For example, 12,5 becomes 1250 and 7
    // becomes 0700; 12,555 rounds to 1256. Rates from 1 to 35 are accepted, while 0,5, 36 and
    // 35,01 are refused. "1200" is taken as a rate and refused, not read as a code. A refusal is
    // std::nullopt, which the test shows as "".
    void aliquotaDigitada_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("codigo");   // "" refused
        QTest::newRow("12") << "12" << "1200";
        QTest::newRow("12,5") << "12,5" << "1250";
        QTest::newRow("7") << "7" << "0700";
        QTest::newRow("1") << "1" << "0100";
        QTest::newRow("35") << "35" << "3500";
        QTest::newRow("12,555 arredonda") << "12,555" << "1256";
        QTest::newRow("0,5") << "0,5" << "";
        QTest::newRow("36") << "36" << "";
        QTest::newRow("35,01") << "35,01" << "";
        QTest::newRow("1200 e um codigo, nao uma aliquota") << "1200" << "";
        QTest::newRow("letras") << "abc" << "";
    }
    void aliquotaDigitada()
    {
        QFETCH(QString, texto);
        QFETCH(QString, codigo);
        QCOMPARE(codigoDeAliquota(texto).value_or(QString()), codigo);
    }

    // Columns: linhas are the rows before the call. entrada is the list code picked, or "" to use
    // the typed combo text. valor is the amount and venda the gross sale. mensagens are the
    // expected aviso texts in order. depois are the rows afterwards. icms is the accumulated tax
    // text, or "<sem>" when it is left unset.
    void adicionar_data()
    {
        QTest::addColumn<QList<LinhaSituacao>>("linhas");
        QTest::addColumn<QString>("entrada");      // entry code to select, "" none
        QTest::addColumn<QString>("combo");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("venda");
        QTest::addColumn<QString>("regime");
        QTest::addColumn<QStringList>("mensagens");
        QTest::addColumn<QList<LinhaSituacao>>("depois");
        QTest::addColumn<QString>("icms");         // "<sem>": unchanged

        const QList<LinhaSituacao> nenhuma;
        // 17% of 1.000,00 gives a debit of 170,00. With no other rows, the accumulated ICMS is the
        // same 170,00.
        QTest::newRow("1700 sobre 1.000,00")
            << nenhuma << "1700" << "" << "1.000,00" << "5.000,00" << "1" << QStringList{}
            << QList<LinhaSituacao>{linha("1700 (Alíquota  17,0%)", "1.000,00", "170,00")} << "170,00";
        QTest::newRow("CANC sem ICMS")
            << nenhuma << "CANC" << "" << "50,00" << "100,00" << "1" << QStringList{}
            << QList<LinhaSituacao>{linha("CANC (Cancelamentos)", "50,00", "0,00")} << "0,00";
        // A typed 12,5 makes the generated text "1250 (Aliquota 12,5%)" and a debit of 200,00 ×
        // 12,5% = 25,00.
        QTest::newRow("12,5 digitado")
            << nenhuma << "" << "12,5" << "200,00" << "200,00" << "1" << QStringList{}
            << QList<LinhaSituacao>{linha("1250 (Aliquota 12,5%)", "200,00", "25,00")} << "25,00";
        QTest::newRow("12 digitado sem linha")
            << nenhuma << "" << "12" << "100,00" << "100,00" << "1" << QStringList{}
            << QList<LinhaSituacao>{linha("1200 (Aliquota 12,0%)", "100,00", "12,00")} << "12,00";
        // The typed 12 becomes code 1200 and matches the existing row by that code. The row keeps
        // its original text with "Alíquota" and gets 50,00 with a debit of 6,00.
        QTest::newRow("12 digitado substitui a linha 1200")
            << QList<LinhaSituacao>{linha("1200 (Alíquota  12,0%)", "10,00", "1,20")} << "" << "12" << "50,00"
            << "100,00" << "1" << QStringList{}
            << QList<LinhaSituacao>{linha("1200 (Alíquota  12,0%)", "50,00", "6,00")} << "6,00";
        // The four-digit code finds the row a typed rate made before: one row, its amount replaced.
        QTest::newRow("7 digitado duas vezes")
            << QList<LinhaSituacao>{linha("0700 (Aliquota 7,0%)", "100,00", "7,00")} << "" << "7" << "150,00"
            << "500,00" << "1" << QStringList{}
            << QList<LinhaSituacao>{linha("0700 (Aliquota 7,0%)", "150,00", "10,50")} << "10,50";
        // A row whose amount begins with the code's digits is not the situation.
        QTest::newRow("valor que comeca com o codigo")
            << QList<LinhaSituacao>{linha("CANC (Cancelamentos)", "700,00", "0,00")} << "" << "7" << "10,00"
            << "710,00" << "1" << QStringList{}
            << QList<LinhaSituacao>{linha("CANC (Cancelamentos)", "700,00", "0,00"),
                                    linha("0700 (Aliquota 7,0%)", "10,00", "0,70")}
            << "0,70";
        // 60,00 + 50,00 = 110,00, which is more than the 100,00 sale. The call gives two messages
        // and leaves the rows and the ICMS as they were.
        QTest::newRow("soma acima da venda")
            << QList<LinhaSituacao>{linha("CANC (Cancelamentos)", "60,00", "0,00")} << "1700" << "" << "50,00"
            << "100,00" << "1" << QStringList{Soma, InformeValor}
            << QList<LinhaSituacao>{linha("CANC (Cancelamentos)", "60,00", "0,00")} << "<sem>";
        // 60,00 + 40,00 = 100,00 equals the sale and is accepted. 40,00 × 17% = 6,80, and the CANC
        // row adds nothing to the accumulated 6,80.
        QTest::newRow("soma igual a venda")
            << QList<LinhaSituacao>{linha("CANC (Cancelamentos)", "60,00", "0,00")} << "1700" << "" << "40,00"
            << "100,00" << "1" << QStringList{}
            << QList<LinhaSituacao>{linha("CANC (Cancelamentos)", "60,00", "0,00"),
                                    linha("1700 (Alíquota  17,0%)", "40,00", "6,80")}
            << "6,80";
        // The row being replaced does not count in the sum test.
        QTest::newRow("substituir 60 por 70")
            << QList<LinhaSituacao>{linha("1700 (Alíquota  17,0%)", "60,00", "10,20")} << "1700" << "" << "70,00"
            << "100,00" << "1" << QStringList{}
            << QList<LinhaSituacao>{linha("1700 (Alíquota  17,0%)", "70,00", "11,90")} << "11,90";
        // With the replaced row left out, 110,00 alone is already more than 100,00, so the call is
        // refused and the row stays at 60,00.
        QTest::newRow("substituir 60 por 110")
            << QList<LinhaSituacao>{linha("1700 (Alíquota  17,0%)", "60,00", "10,20")} << "1700" << "" << "110,00"
            << "100,00" << "1" << QStringList{Soma, InformeValor}
            << QList<LinhaSituacao>{linha("1700 (Alíquota  17,0%)", "60,00", "10,20")} << "<sem>";
        // An empty amount and an amount of zero get only InformeValor; no sum message is added.
        QTest::newRow("valor vazio")
            << nenhuma << "1700" << "" << "" << "100,00" << "1" << QStringList{InformeValor} << nenhuma << "<sem>";
        QTest::newRow("valor zero")
            << nenhuma << "1700" << "" << "0,00" << "100,00" << "1" << QStringList{InformeValor} << nenhuma << "<sem>";
        // A combo holding just a space counts as empty.
        QTest::newRow("combo vazio")
            << nenhuma << "" << " " << "10,00" << "100,00" << "1" << QStringList{InformeSituacao} << nenhuma << "<sem>";
        // Any typed rate that codigoDeAliquota refuses is reported here as SituacaoInvalida.
        QTest::newRow("0,5 digitado")
            << nenhuma << "" << "0,5" << "10,00" << "100,00" << "1" << QStringList{SituacaoInvalida} << nenhuma << "<sem>";
        QTest::newRow("36 digitado")
            << nenhuma << "" << "36" << "10,00" << "100,00" << "1" << QStringList{SituacaoInvalida} << nenhuma << "<sem>";
        QTest::newRow("1200 digitado")
            << nenhuma << "" << "1200" << "10,00" << "100,00" << "1" << QStringList{SituacaoInvalida} << nenhuma << "<sem>";
        // Regime 2 still computes the row's 17,00 debit but leaves icmsAcumulado unset.
        QTest::newRow("regime 2 nao soma o ICMS")
            << nenhuma << "1700" << "" << "100,00" << "100,00" << "2" << QStringList{}
            << QList<LinhaSituacao>{linha("1700 (Alíquota  17,0%)", "100,00", "17,00")} << "<sem>";
        // An empty gross sale counts as zero, so even 0,01 goes over it.
        QTest::newRow("venda bruta vazia")
            << nenhuma << "1700" << "" << "0,01" << "" << "1" << QStringList{Soma, InformeValor} << nenhuma << "<sem>";
    }
    void adicionar()
    {
        QFETCH(QList<LinhaSituacao>, linhas);
        QFETCH(QString, entrada);
        QFETCH(QString, combo);
        QFETCH(QString, valor);
        QFETCH(QString, venda);
        QFETCH(QString, regime);
        QFETCH(QStringList, mensagens);
        QFETCH(QList<LinhaSituacao>, depois);
        QFETCH(QString, icms);
        // ::entrada names the helper function, because the local QString called entrada hides it.
        const int indice = entrada.isEmpty() ? -1 : ::entrada(entrada);
        const ResultadoSituacao r = adicionarSituacao(linhas, indice, combo, valor, venda, regimeDe(regime));
        QCOMPARE(textos(r), mensagens);
        QCOMPARE(r.ok, mensagens.isEmpty());
        QCOMPARE(r.linhas, depois);
        // An unset accumulated ICMS becomes "<sem>" so the data rows can state that case as a
        // string.
        QCOMPARE(r.icmsAcumulado.value_or(QStringLiteral("<sem>")), icms);
        // Every aviso from this rule must carry the critical icon.
        for (const Aviso &a : r.avisos)
            QCOMPARE(a.icone, Icone::Critico);
    }

    // A new row sets novaLinhaManual, asks for the combo to be cleared, empties the amount box
    // (texto holds "") and selects no row (-1).
    void adicionarNovaLinhaLimpaAEntrada()
    {
        const ResultadoSituacao r = adicionarSituacao({}, entrada(QStringLiteral("1700")), QString(),
                                                      QStringLiteral("10,00"), QStringLiteral("10,00"),
                                                      Regime::Normal);
        QVERIFY(r.novaLinhaManual);
        QVERIFY(r.limparCombo);
        QCOMPARE(r.texto, std::optional<QString>(QString()));
        QCOMPARE(r.linhaSelecionada, -1);
    }

    // Replacing the existing 1700 row selects it at index 1 and moves focus to LtvST. The combo
    // and the amount box are left untouched.
    void substituirSelecionaALinha()
    {
        const QList<LinhaSituacao> linhas = {linha("CANC (Cancelamentos)", "1,00", "0,00"),
                                             linha("1700 (Alíquota  17,0%)", "1,00", "0,17")};
        const ResultadoSituacao r = adicionarSituacao(linhas, entrada(QStringLiteral("1700")), QString(),
                                                      QStringLiteral("2,00"), QStringLiteral("10,00"),
                                                      Regime::Normal);
        QCOMPARE(r.linhaSelecionada, 1);
        QCOMPARE(r.foco, QStringLiteral("LtvST"));
        QVERIFY(!r.limparCombo);
        QVERIFY(!r.texto);   // combo and amount keep their contents
        QVERIFY(!r.novaLinhaManual);
    }

    // Here 50,00 is more than a 10,00 sale. The amount box is emptied and focus returns to
    // TxtValSituacao so it can be typed again.
    void somaRecusadaEsvaziaOValor()
    {
        const ResultadoSituacao r = adicionarSituacao({}, entrada(QStringLiteral("1700")), QString(),
                                                      QStringLiteral("50,00"), QStringLiteral("10,00"),
                                                      Regime::Normal);
        QCOMPARE(r.texto, std::optional<QString>(QString()));
        QCOMPARE(r.foco, QStringLiteral("TxtValSituacao"));
    }

    // Refused for what it is, not for the gross sale it would pass; the box keeps it.
    void valorAlemDoLimiteNaoEntra()
    {
        const QList<LinhaSituacao> linhas = {linha("CANC (Cancelamentos)", "1,00", "0,00")};
        // The amount is over the limit, so the call is refused with an exclamation icon instead of
        // the critical one. Rows, texto, ICMS and novaLinhaManual all stay unchanged.
        const QString valor = QStringLiteral("100.000.000.000,00");
        const ResultadoSituacao r = adicionarSituacao(linhas, entrada(QStringLiteral("1700")), QString(), valor,
                                                      QStringLiteral("999.999.999.999,00"), Regime::Normal);
        QVERIFY(!r.ok);
        QCOMPARE(textos(r), QStringList{textoValorAcimaDoLimite(valor)});
        QCOMPARE(r.avisos.first().icone, Icone::Exclamacao);
        QCOMPARE(r.foco, QStringLiteral("TxtValSituacao"));
        QCOMPARE(r.linhas, linhas);
        QVERIFY(!r.texto);
        QVERIFY(!r.icmsAcumulado);
        QVERIFY(!r.novaLinhaManual);
    }

    // Removing the only row sets the ICMS to 0,00. An index of -1 removes nothing and leaves the
    // ICMS unset.
    void remover_data()
    {
        QTest::addColumn<QString>("regime");
        QTest::addColumn<int>("indice");
        QTest::addColumn<int>("restam");
        QTest::addColumn<QString>("icms");
        QTest::newRow("a unica linha") << "1" << 0 << 0 << "0,00";
        QTest::newRow("a unica linha no regime 2") << "2" << 0 << 0 << "0,00";
        QTest::newRow("nenhuma selecionada") << "1" << -1 << 1 << "<sem>";
    }
    void remover()
    {
        QFETCH(QString, regime);
        QFETCH(int, indice);
        QFETCH(int, restam);
        QFETCH(QString, icms);
        const QList<LinhaSituacao> linhas = {linha("1700 (Alíquota  17,0%)", "100,00", "17,00")};
        const ResultadoSituacao r = removerSituacao(linhas, indice);
        QCOMPARE(r.linhas.size(), restam);
        QCOMPARE(r.icmsAcumulado.value_or(QStringLiteral("<sem>")), icms);
    }

    void removerRecalculaOTotal()
    {
        const QList<LinhaSituacao> linhas = {linha("1700 (Alíquota  17,0%)", "100,00", "17,00"),
                                             linha("1200 (Alíquota  12,0%)", "1.000,00", "120,00"),
                                             linha("CANC (Cancelamentos)", "5,00", "0,00")};
        // The remaining rows give 120,00 + 0,00 = 120,00. The removed row's 17,00 no longer
        // counts, and the 1200 row becomes the first.
        const ResultadoSituacao r = removerSituacao(linhas, 0);
        QCOMPARE(r.icmsAcumulado, std::optional<QString>(QStringLiteral("120,00")));
        QCOMPARE(r.linhas.first().texto, QStringLiteral("1200 (Alíquota  12,0%)"));
    }

    // The rows must add up to exactly the gross sale. 39,99 against 100,00 fails. With no rows, an
    // empty or zero sale passes but 0,01 does not. The decimal row checks that 0,10 + 0,20 equals
    // 0,30 exactly.
    void totalDaVenda_data()
    {
        QTest::addColumn<QStringList>("valores");
        QTest::addColumn<QString>("venda");
        QTest::addColumn<bool>("ok");
        QTest::newRow("60 e 40 em 100") << QStringList{"60,00", "40,00"} << "100,00" << true;
        QTest::newRow("60 e 39,99 em 100") << QStringList{"60,00", "39,99"} << "100,00" << false;
        QTest::newRow("sem linhas e venda zero") << QStringList{} << "0,00" << true;
        QTest::newRow("sem linhas e venda vazia") << QStringList{} << "" << true;
        QTest::newRow("sem linhas e venda de um centavo") << QStringList{} << "0,01" << false;
        QTest::newRow("decimos que somam exato") << QStringList{"0,10", "0,20"} << "0,30" << true;
        QTest::newRow("milhares") << QStringList{"1.000,00", "234,56"} << "1.234,56" << true;
    }
    void totalDaVenda()
    {
        QFETCH(QStringList, valores);
        QFETCH(QString, venda);
        QFETCH(bool, ok);
        QList<LinhaSituacao> linhas;
        for (const QString &v : valores)
            linhas << linha(QStringLiteral("CANC (Cancelamentos)"), v, QStringLiteral("0,00"));
        const Resultado r = Valida_Valor_Total_ECF(linhas, venda);
        QCOMPARE(r.ok, ok);
        QCOMPARE(r.mensagem(), ok ? QString()
                                  : QStringLiteral("Você deve detalhar o valor total da venda Bruta na Situação Tributária"));
    }

    // 1255 gives 12,6%, because 12,55 is rounded up to one decimal. A code that is not numeric,
    // such as CANC, comes back unchanged.
    void padronizar()
    {
        QCOMPARE(Padronizar_Situacao(QStringLiteral("1250")), QStringLiteral("1250 (Aliquota 12,5%)"));
        QCOMPARE(Padronizar_Situacao(QStringLiteral("700")), QStringLiteral("0700 (Aliquota 7,0%)"));
        QCOMPARE(Padronizar_Situacao(QStringLiteral("1255")), QStringLiteral("1255 (Aliquota 12,6%)"));
        QCOMPARE(Padronizar_Situacao(QStringLiteral("CANC")), QStringLiteral("CANC"));
    }
};

// The project macro provides the test's entry point. The .moc include is needed because a Q_OBJECT
// class is declared inside this .cpp.
PELK_TESTE_SEM_JANELAS(TstRegrasECF)
#include "tst_regras_ecf.moc"
