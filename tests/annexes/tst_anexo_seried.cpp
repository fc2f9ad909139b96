// The series-D page of the annex workspace driven through its named controls on a real database:
// which ranges are listed, what choosing one shows, the invoice number, buyer and range-total
// rules of a save, the amount boxes, and the three deletions with what they report.
#include "ProgramaTestes.h"
#include "Contexto.h"
#include "AnexoSerieD.h"
#include "ChaveDeclaracao.h"
#include "ListView.h"
#include "ModPelk.h"
#include "PelkTeste.h"
#include "RegrasSerieD.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <memory>

using namespace pelk;
using namespace pelk::anexos;

namespace {

// This is the declaration under test: init records it, and every range, and every invoice unless a
// test passes another IE, uses this IE and period.
const QString SdpIE = QStringLiteral("190000001");
const QString SdpPeriodo = QStringLiteral("201507");

// Each text is compared whole against the messages shown, so it must match the application's text
// character for character.
const QString SdpForaDoIntervalo = QStringLiteral("Nº de Nota Fiscal fora do intervalor do registro Serie D");
const QString SdpCpfInvalido = QStringLiteral("CPF ou CNPJ inválido para item de registro Serie D");
const QString SdpExcessoContabil = QStringLiteral(
    "O Valor Contábil consolidado dos itens não pode ser maior que o Valor Contábil do registro Serie D");
const QString SdpExcessoBase =
    QStringLiteral("A Base Calculo consolidado dos itens não pode ser maior que a Base Calculo do registro Serie D");
const QString SdpExcessoICMS =
    QStringLiteral("O Valor IMCS consolidado dos itens não pode ser maior que o Valor ICMS do registro Serie D");
const QString SdpNotaExcluida = QStringLiteral("Nota Fiscal excluída com Sucesso");
const QString SdpNotaNaoExcluida = QStringLiteral("Não foi possível excluir a nota");

// A range of the declaration's "Saídas Talão" sheet (amounts in invariant text).
void sdpFaixa(const QString &inicio, const QString &fim, const QString &contabil, const QString &base,
              const QString &icms, const QString &cancelada = QStringLiteral("'0'"),
              const QString &data = QStringLiteral("2015-07-05"), const QString &serie = QStringLiteral("D"))
{
    // The start and end go in quoted, so "051" keeps its leading zero and "2A" can be stored.
    // Amounts go in unquoted as SQL numbers, and `cancelada` carries its own quotes so that NULL
    // can be passed. Exempt 1.5, other 2.25 and rate 17 are the same for every range, and a null
    // `serie` leaves the series empty.
    teste::executar(QStringLiteral("INSERT INTO PELK_SERIED (IE, PERIODO, TIPO_DECLARACAO, MODELO, SERIE, SUB_SERIE,"
                                   " DATAEMISSAO, NUMINICIO, NUMFIM, VAL_CONTABIL, VAL_BASE_CALCULO, VAL_ICMSRETIDO,"
                                   " VAL_ISENTAS, VAL_OUTRAS, VAL_ALIQUOTA, Cancelada) VALUES (%1, '%2', '1', '02',"
                                   " '%3', '1', '%4', '%5', '%6', %7, %8, %9, 1.5, 2.25, 17, %10)")
                        .arg(SdpIE, SdpPeriodo, serie, data, inicio, fim, contabil, base, icms, cancelada));
}

// An annex invoice of the range of 05/07/2015, model 02, series D, sub-series 1.
void sdpNota(int numero, const QString &contabil, const QString &base = QStringLiteral("0"),
             const QString &icms = QStringLiteral("0"), const QString &cpf = QStringLiteral("0"),
             const QString &ie = SdpIE, const QString &data = QStringLiteral("2015-07-05"))
{
    // The IE, the number, the amounts and the buyer's document are written unquoted, so the
    // document goes in as a number ("0" by default). Period 201507 and Tipo 1 are fixed.
    teste::executar(QStringLiteral("INSERT INTO PELK_SerieD_Detalhe (IE, Periodo, Tipo, Modelo, Serie, Sub_Serie,"
                                   " DataEmissao, NumeroNF, Val_Contabil, Val_Base_Calculo, Val_ICMSRetido,"
                                   " Val_Isentas, Val_Outras, CPFCNPJ) VALUES (%1, 201507, 1, '02', 'D', '1', '%2',"
                                   " %3, %4, %5, %6, 0, 0, %7)")
                        .arg(ie, data, QString::number(numero), contabil, base, icms, cpf));
}

// `condicao` is appended as it is, so it must begin with " AND"; without it, rows of this IE in
// any period are counted.
int sdpNotas(const QString &condicao = QString())
{
    return teste::contar(QStringLiteral("SELECT COUNT(*) FROM PELK_SerieD_Detalhe WHERE IE = ") + SdpIE + condicao);
}

}  // namespace

// Each test starts from init's new database and recorded declaration, inserts its ranges and
// invoices, and only then calls abrir, so the range list is loaded from rows that already exist.
class TstAnexoSerieD : public QObject {
    Q_OBJECT
    std::unique_ptr<teste::Ambiente> amb;
    std::unique_ptr<AnexoSerieD> anexo;

    GravadorMensagens &msgs() { return amb->mensagens(); }
    QWidget *pagina() const { return anexo->pagina(); }
    template <typename T>
    T *ctl(const QString &nome) const
    {
        // Controls are looked up first on the page and then on the deletion frame; a name found on
        // neither gives a warning and a null result.
        T *c = pagina()->findChild<T *>(nome);
        if (!c)
            c = anexo->quadroExclusao()->findChild<T *>(nome);
        if (!c)
            qWarning() << "sem controle" << nome;
        return c;
    }
    QLineEdit *caixa(const QString &nome) const { return ctl<QLineEdit>(nome); }
    // The entry boxes by index, as digitar fills them: 0 is the invoice number, 1 accounting, 2
    // base, 3 ICMS, 4 CPF/CNPJ, and 5 and 6 the two amounts the list shows last.
    QLineEdit *entrada(int i) const { return caixa(QStringLiteral("txtTalaoDetalhe(%1)").arg(i)); }
    // These are the three running totals of the chosen range's invoices: accounting, base and
    // ICMS.
    QLineEdit *resumo(int i) const { return caixa(QStringLiteral("txtTalaoDetalheTT(%1)").arg(i)); }
    ListView *faixas() const { return ctl<ListView>(QStringLiteral("LtvTaloes")); }
    ListView *notas() const { return ctl<ListView>(QStringLiteral("ltvTalaoDetalhe")); }
    QString quantidade() const { return ctl<QLabel>(QStringLiteral("lblTalaoDetalheQdtItem"))->text(); }

    void abrir()
    {
        // The key's type "1" matches the TIPO_DECLARACAO and Tipo that the helpers write.
        anexo = std::make_unique<AnexoSerieD>(*ChaveDeclaracao::de(SdpIE, SdpPeriodo, QStringLiteral("1")));
        pagina()->resize(1000, 700);
        pagina()->show();
        // An active window is needed because several tests check which box ends up with the
        // keyboard focus.
        QVERIFY(QTest::qWaitForWindowActive(pagina()));
        // The range list is filled by this call, made after the page is up.
        anexo->Carrega_List_SerieD();
    }
    void escolherFaixa(int linha)
    {
        // Triggers the range choice by emitting the list's itemClicked for that row.
        emit faixas()->itemClicked(linha);
    }
    // Types the texts into the entry boxes 0 to 6 ("" leaves a box empty) and leaves each box.
    void digitar(const QStringList &textos)
    {
        for (int i = 0; i < textos.size(); ++i) {
            // Setting the text and then sending FocusOut runs whatever the box does when left,
            // such as reformatting amounts, without moving the real focus. An empty text still
            // gets its FocusOut.
            entrada(i)->setText(textos.at(i));
            QFocusEvent saida(QEvent::FocusOut);
            QApplication::sendEvent(entrada(i), &saida);
        }
    }
    void gravar() { ctl<QPushButton>(QStringLiteral("cmdAdd"))->click(); }
    QString notaGravada(int numero, const QString &coluna)
    {
        // The lookup filters on the number alone, and no test that calls it inserts a second row
        // with that number. A missing row is expected to come back as empty text, which
        // totaisDaFaixa relies on.
        return teste::valor(QStringLiteral("SELECT %1 FROM PELK_SerieD_Detalhe WHERE NumeroNF = %2")
                                .arg(coluna, QString::number(numero)));
    }

private slots:
    void init()
    {
        amb = std::make_unique<teste::Ambiente>();
        QVERIFY(amb->abrirBancoNovo());
        // The regime is set before the declaration is recorded.
        pelk::Contexto::atual().definirRegime(pelk::Regime::Normal);
        QString estado = QStringLiteral("1");
        QVERIFY(ModPelk::GravarDeclaracao(*pelk::ChaveDeclaracao::de(SdpIE, SdpPeriodo, QStringLiteral("1")), estado));
        // Drops the setup messages, so each test sees only its own.
        msgs().limpar();
    }
    void cleanup()
    {
        // The annex page goes before the environment that holds its database.
        anexo.reset();
        amb.reset();
    }

    // Only the declaration's live ranges, by day and then by the text of their first number.
    void listaDeFaixas()
    {
        // There are five ranges: two dated 05/07, one dated 09/07, and two whose Cancelada is '1'
        // or NULL, which stay out of the list.
        sdpFaixa(QStringLiteral("300"), QStringLiteral("310"), QStringLiteral("1234.5"), QStringLiteral("0"),
                 QStringLiteral("0"), QStringLiteral("'0'"), QStringLiteral("2015-07-09"));
        sdpFaixa(QStringLiteral("101"), QStringLiteral("150"), QStringLiteral("100"), QStringLiteral("0"),
                 QStringLiteral("0"));
        sdpFaixa(QStringLiteral("051"), QStringLiteral("060"), QStringLiteral("100"), QStringLiteral("0"),
                 QStringLiteral("0"));
        sdpFaixa(QStringLiteral("400"), QStringLiteral("410"), QStringLiteral("1"), QStringLiteral("0"),
                 QStringLiteral("0"), QStringLiteral("'1'"));
        sdpFaixa(QStringLiteral("500"), QStringLiteral("510"), QStringLiteral("1"), QStringLiteral("0"),
                 QStringLiteral("0"), QStringLiteral("NULL"));
        abrir();
        QCOMPARE(faixas()->rowCount(), 3);
        QStringList inicios;
        for (int r = 0; r < 3; ++r)
            inicios << faixas()->text(r, 4);
        // On the same day 051 comes before 101, and both come before the 09/07 range, whatever its
        // number.
        QCOMPARE(inicios, (QStringList{"051", "101", "300"}));
        // Columns 0 to 3 are date, model, series and sub-series, 4 is the start, 5 the end and 6
        // the accounting amount.
        const QStringList colunas{faixas()->text(2, 0), faixas()->text(2, 1), faixas()->text(2, 2),
                                  faixas()->text(2, 3), faixas()->text(2, 5), faixas()->text(2, 6)};
        QCOMPARE(colunas, (QStringList{"09/07/2015", "02", "D", "1", "310", "1.234,50"}));
        QCOMPARE(notas()->rowCount(), 0);
        QCOMPARE(quantidade(), QStringLiteral("0"));
        QVERIFY(msgs().textos().isEmpty());
    }

    // Choosing a range shows its figures in boxes nobody types into, and only its own invoices.
    void escolhaDeFaixa()
    {
        // The bounds 0101 and 0150 are text with a leading zero; the count of 50 checked below is
        // 150 − 101 + 1, taken from their numbers.
        sdpFaixa(QStringLiteral("0101"), QStringLiteral("0150"), QStringLiteral("100"), QStringLiteral("60"),
                 QStringLiteral("10.2"));
        // Of these five invoices, only 101 and 150 belong to the range: 151 lies past its end, and
        // the last two belong to another IE or another day.
        sdpNota(101, QStringLiteral("10"), QStringLiteral("6"), QStringLiteral("1.02"), QStringLiteral("52998224725"));
        sdpNota(150, QStringLiteral("20.5"), QStringLiteral("12"), QStringLiteral("2"));
        sdpNota(151, QStringLiteral("99"));                                     // past the range
        sdpNota(120, QStringLiteral("99"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                QStringLiteral("190000002"));                                   // another declaration
        sdpNota(120, QStringLiteral("99"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), SdpIE,
                QStringLiteral("2015-07-06"));                                  // another day
        abrir();
        escolherFaixa(0);
        const QStringList faixa{caixa("txtDataEmissao")->text(), caixa("Txt3Modelo")->text(),
                                caixa("Txt3Serie")->text(),      caixa("Txt3SubSerie")->text(),
                                caixa("Txt3Inicio")->text(),     caixa("Txt3Final")->text(),
                                caixa("txt3QuantNotas")->text(), caixa("Txt3ValContabil")->text(),
                                caixa("Txt3BaseCalculo")->text(), caixa("Txt3ICMSRetido")->text(),
                                caixa("Txt3Aliquota")->text(),   caixa("Txt3Isentas")->text(),
                                caixa("Txt3Outros")->text()};
        // Amounts show with a comma and two places, so 17 becomes 17,00 and 10.2 becomes 10,20.
        QCOMPARE(faixa, (QStringList{"05/07/2015", "02", "D", "1", "0101", "0150", "50", "100,00", "60,00", "10,20",
                                     "17,00", "1,50", "2,25"}));
        QCOMPARE(notas()->rowCount(), 2);
        QStringList primeira;
        for (int c = 0; c < 7; ++c)
            primeira << notas()->text(0, c);
        QCOMPARE(primeira, (QStringList{"101", "10,00", "6,00", "1,02", "52998224725", "0,00", "0,00"}));
        QCOMPARE(quantidade(), QStringLiteral("2"));
        // These are the sums of the two invoices: 10 + 20,5 = 30,50, 6 + 12 = 18,00 and 1,02 + 2 =
        // 3,02.
        QCOMPARE((QStringList{resumo(0)->text(), resumo(1)->text(), resumo(2)->text()}),
                 (QStringList{"30,50", "18,00", "3,02"}));

        // The range's figures and the summary are shown, not typed.
        for (const char *nome : {"txtDataEmissao", "Txt3Inicio", "Txt3Final", "Txt3ValContabil", "txt3QuantNotas",
                                 "txtTalaoDetalheTT(0)", "txtTalaoDetalheTT(1)", "txtTalaoDetalheTT(2)"})
            QVERIFY2(caixa(QLatin1String(nome))->isReadOnly(), nome);

        // A row of the list goes into the entry boxes.
        emit notas()->itemClicked(0);
        // The chosen invoice's document comes back as digits and its ICMS with a comma.
        QCOMPARE(entrada(CaixaCPF)->text(), QStringLiteral("52998224725"));
        QCOMPARE(entrada(CaixaICMS)->text(), QStringLiteral("1,02"));
    }

    // A range whose bounds are no numbers: no count, the conversion reported, and nothing of the
    // range chosen before left to be counted against it.
    void faixaComLimiteNaoNumerico()
    {
        // Row 0 is this range (05/07) and row 1 the range starting at 2A (06/07). Choosing 0 first
        // loads totals and invoices that choosing 1 must then clear.
        sdpFaixa(QStringLiteral("101"), QStringLiteral("150"), QStringLiteral("100"), QStringLiteral("0"),
                 QStringLiteral("0"));
        sdpFaixa(QStringLiteral("2A"), QStringLiteral("150"), QStringLiteral("100"), QStringLiteral("0"),
                 QStringLiteral("0"), QStringLiteral("'0'"), QStringLiteral("2015-07-06"));
        sdpNota(101, QStringLiteral("10"));
        abrir();
        escolherFaixa(0);
        QCOMPARE(notas()->rowCount(), 1);
        escolherFaixa(1);
        QCOMPARE(caixa("Txt3Inicio")->text(), QStringLiteral("2A"));
        QCOMPARE(caixa("txt3QuantNotas")->text(), QStringLiteral("0"));
        QCOMPARE(msgs().textos().size(), 1);
        // The single message is the one raised in the range list's click handler.
        QVERIFY(msgs().textos().first().contains(QStringLiteral("in PELK.Dec0015.LtvTaloes_ItemClick")));
        QCOMPARE(notas()->rowCount(), 0);
        QCOMPARE(quantidade(), QStringLiteral("0"));
        QCOMPARE(resumo(0)->text(), QStringLiteral("0,00"));
        // Its totals are unknown, so nothing is saved against them.
        msgs().limpar();
        // Invoice 101 at 100,01 meets a range whose totals are unknown. The save stops with a type
        // error rather than an excess message, and the count stays at the one seeded invoice.
        digitar({"101", "100,01", "", "", "", "", ""});
        gravar();
        QCOMPARE(msgs().textos().size(), 1);
        QVERIFY(msgs().textos().first().startsWith(QStringLiteral("Tipos incompatíveis")));
        QCOMPARE(sdpNotas(), 1);
    }

    // A range the lookup refuses (no series) leaves the range shown, and its bounds, in place.
    void faixaNaoEncontrada()
    {
        sdpFaixa(QStringLiteral("101"), QStringLiteral("150"), QStringLiteral("100"), QStringLiteral("100"),
                 QStringLiteral("100"));
        // A null series stores an empty one. Choosing this range raises no message and changes
        // nothing that is shown.
        sdpFaixa(QStringLiteral("500"), QStringLiteral("510"), QStringLiteral("100"), QStringLiteral("100"),
                 QStringLiteral("100"), QStringLiteral("'0'"), QStringLiteral("2015-07-06"), QString());
        sdpNota(101, QStringLiteral("60"));
        abrir();
        escolherFaixa(0);
        escolherFaixa(1);
        QVERIFY(msgs().textos().isEmpty());
        QCOMPARE(caixa("Txt3Inicio")->text(), QStringLiteral("101"));
        QCOMPARE(quantidade(), QStringLiteral("1"));
        // 120 at 40,00 is saved against the first range, which is still chosen: 60 + 40 = 100
        // stays within its 100, and the row lands on that range's day.
        digitar({"120", "40,00", "", "", "", "", ""});
        gravar();
        QVERIFY2(msgs().textos().isEmpty(), qPrintable(msgs().textos().join(QLatin1Char('|'))));
        QCOMPARE(sdpNotas(QStringLiteral(" AND DataEmissao = '2015-07-05'")), 2);
    }

    // The number against the range, and the buyer's document: what is refused, what is stored.
    void numeroEDocumento_data()
    {
        QTest::addColumn<QString>("inicio");
        QTest::addColumn<QString>("numero");
        QTest::addColumn<QString>("cpf");
        QTest::addColumn<QString>("aviso");      // empty: saved
        QTest::addColumn<QString>("gravado");    // CPFCNPJ as stored
        // This is the entry box that must hold the focus after the save: 0 after a save or a
        // refused number, 4 after a refused document.
        QTest::addColumn<int>("foco");
        // Both ends of 101–150 are accepted, and an empty document box stores a value that casts
        // to 0.
        QTest::newRow("primeiro numero") << "101" << "101" << "" << "" << "0" << 0;
        QTest::newRow("ultimo numero") << "101" << "150" << "" << "" << "0" << 0;
        QTest::newRow("abaixo") << "101" << "100" << "" << SdpForaDoIntervalo << "" << 0;
        QTest::newRow("acima") << "101" << "151" << "" << SdpForaDoIntervalo << "" << 0;
        QTest::newRow("vazio com faixa acima de 0") << "101" << "" << "" << SdpForaDoIntervalo << "" << 0;
        QTest::newRow("CPF valido") << "101" << "120" << "52998224725" << "" << "52998224725" << 0;
        QTest::newRow("CNPJ valido") << "101" << "120" << "11222333000181" << "" << "11222333000181" << 0;
        // Eleven zeros are accepted and stored as 0, the same as an empty box.
        QTest::newRow("zeros") << "101" << "120" << "00000000000" << "" << "0" << 0;
        QTest::newRow("12 digitos") << "101" << "120" << "529982247250" << SdpCpfInvalido << "" << 4;
        QTest::newRow("13 digitos") << "101" << "120" << "1122233300018" << SdpCpfInvalido << "" << 4;
        QTest::newRow("digito errado") << "101" << "120" << "52998224724" << SdpCpfInvalido << "" << 4;
        // A CPF listed without its leading zero is no longer a document of 11 digits.
        QTest::newRow("CPF sem o zero inicial") << "101" << "120" << "1234567890" << SdpCpfInvalido << "" << 4;
        // This one is accepted and read back through CAST AS INTEGER, so the leading zero drops
        // from the value compared.
        QTest::newRow("CPF com o zero inicial") << "101" << "120" << "01234567890" << "" << "1234567890" << 0;
    }
    void numeroEDocumento()
    {
        QFETCH(QString, inicio);
        QFETCH(QString, numero);
        QFETCH(QString, cpf);
        QFETCH(QString, aviso);
        QFETCH(QString, gravado);
        QFETCH(int, foco);
        sdpFaixa(inicio, QStringLiteral("150"), QStringLiteral("100"), QStringLiteral("100"), QStringLiteral("100"));
        abrir();
        escolherFaixa(0);
        // 1,00 fits within the range's totals of 100, so only the number or the document can cause
        // a refusal.
        digitar({numero, "1,00", "", "", cpf, "", ""});
        gravar();
        if (aviso.isEmpty()) {
            QVERIFY2(msgs().textos().isEmpty(), qPrintable(msgs().textos().join(QLatin1Char('|'))));
            QCOMPARE(sdpNotas(), 1);
            // CAST makes the comparison the same whether the document is stored as text or as a
            // number.
            QCOMPARE(notaGravada(numero.toInt(), QStringLiteral("CAST(CPFCNPJ AS INTEGER)")), gravado);
            QCOMPARE(notas()->rowCount(), 1);
            QVERIFY(entrada(0)->text().isEmpty());
        } else {
            QCOMPARE(msgs().textos(), QStringList{aviso});
            QCOMPARE(sdpNotas(), 0);
        }
        QCOMPARE(QApplication::focusWidget(), entrada(foco));
    }

    // The running totals against the range's totals, exact to the cent.
    void totaisDaFaixa_data()
    {
        QTest::addColumn<QString>("faixa");       // accounting;base;ICMS of the range
        QTest::addColumn<QStringList>("gravadas");   // accounting amounts of invoices 101, 102, …
        QTest::addColumn<QStringList>("digitado");   // boxes 0 to 3
        QTest::addColumn<QString>("aviso");
        QTest::addColumn<int>("foco");
        // 10 + 50 + 40,00 = 100,00 equals the range total, which is allowed; one more cent is
        // refused and focus goes to the accounting box.
        QTest::newRow("completa o total") << "100;100;100" << QStringList{"10", "50"}
                                          << QStringList{"120", "40,00", "", ""} << "" << 0;
        QTest::newRow("passa um centavo") << "100;100;100" << QStringList{"10", "50"}
                                          << QStringList{"120", "40,01", "", ""} << SdpExcessoContabil << 1;
        // Changing stored invoice 101 from 10 to 50 counts 50 + 50 = 100, so the old amount of the
        // changed invoice is not added as well.
        QTest::newRow("altera 10 para 50") << "100;100;100" << QStringList{"10", "50"}
                                           << QStringList{"101", "50,00", "", ""} << "" << 0;
        QTest::newRow("altera 10 para 50,01") << "100;100;100" << QStringList{"10", "50"}
                                              << QStringList{"101", "50,01", "", ""} << SdpExcessoContabil << 1;
        // Three tenths: doubles sum them past 0,30.
        QTest::newRow("decimos exatos") << "0.3;0.3;0.3" << QStringList{"0.1", "0.1"}
                                        << QStringList{"120", "0,10", "", ""} << "" << 0;
        // With no stored invoices, a base of 5,01 against 5 is refused and focus goes to the base
        // box.
        QTest::newRow("base passa") << "100;5;5" << QStringList{} << QStringList{"120", "1", "5,01", ""}
                                    << SdpExcessoBase << 2;
        // A range ICMS of 0 leaves no room: 0,01 is refused while 0 is accepted.
        QTest::newRow("ICMS 0 recusa qualquer ICMS") << "100;100;0" << QStringList{}
                                                    << QStringList{"120", "1", "1", "0,01"} << SdpExcessoICMS << 3;
        QTest::newRow("ICMS 0 aceita ICMS 0") << "100;100;0" << QStringList{} << QStringList{"120", "1", "1", "0"}
                                             << "" << 0;
    }
    void totaisDaFaixa()
    {
        QFETCH(QString, faixa);
        QFETCH(QStringList, gravadas);
        QFETCH(QStringList, digitado);
        QFETCH(QString, aviso);
        QFETCH(int, foco);
        const QStringList f = faixa.split(QLatin1Char(';'));
        sdpFaixa(QStringLiteral("101"), QStringLiteral("150"), f.at(0), f.at(1), f.at(2));
        for (int i = 0; i < gravadas.size(); ++i)
            sdpNota(101 + i, gravadas.at(i));
        abrir();
        escolherFaixa(0);
        digitar(digitado);
        gravar();
        const int numero = digitado.first().toInt();
        if (aviso.isEmpty()) {
            QVERIFY2(msgs().textos().isEmpty(), qPrintable(msgs().textos().join(QLatin1Char('|'))));
            // The two are compared as Moeda values, so a stored 40 equals the typed "40,00".
            QCOMPARE(Moeda::deVariant(notaGravada(numero, QStringLiteral("Val_Contabil"))),
                     *Moeda::lerBr(digitado.at(1)));
        } else {
            QCOMPARE(msgs().textos(), QStringList{aviso});
            QCOMPARE(msgs().mostradas().first().titulo, QStringLiteral("Aviso do Sistema"));
            // A stored invoice keeps its amount; a new one is not written.
            const QString antes = numero - 101 < gravadas.size() ? gravadas.at(numero - 101) : QString();
            const QString agora = notaGravada(numero, QStringLiteral("Val_Contabil"));
            QCOMPARE(agora.isEmpty(), antes.isEmpty());
            if (!antes.isEmpty())
                QCOMPARE(Moeda::deVariant(agora), *Moeda::lerInvariante(antes));
        }
        // Only a saved new number 120 adds a row; saving 101 changes the stored row in place.
        QCOMPARE(sdpNotas(), gravadas.size() + (aviso.isEmpty() && numero == 120 ? 1 : 0));
        QCOMPARE(QApplication::focusWidget(), entrada(foco));
    }

    // The second new invoice counts the first; saving a stored number changes it in place.
    void gravacoesSeguidas()
    {
        // With totals of 100 each, 60 + 40,01 is refused by one cent and 60 + 40 fills the total
        // exactly.
        sdpFaixa(QStringLiteral("101"), QStringLiteral("150"), QStringLiteral("100"), QStringLiteral("100"),
                 QStringLiteral("100"));
        abrir();
        escolherFaixa(0);
        digitar({"101", "60,00", "", "", "", "", ""});
        gravar();
        QCOMPARE(resumo(0)->text(), QStringLiteral("60,00"));
        digitar({"102", "40,01", "", "", "", "", ""});
        gravar();
        QCOMPARE(msgs().textos(), QStringList{SdpExcessoContabil});
        msgs().limpar();
        digitar({"102", "40,00", "", "", "", "", ""});
        gravar();
        QCOMPARE(sdpNotas(), 2);

        // This changes 101 from 60 to 30 with every box filled: the count stays at 2 and the
        // accounting total becomes 30 + 40 = 70,00.
        digitar({"101", "30,00", "3,00", "0,30", "11222333000181", "1", "2"});
        gravar();
        QVERIFY(msgs().textos().isEmpty());
        QCOMPARE(sdpNotas(), 2);
        QCOMPARE(notas()->rowCount(), 2);
        QCOMPARE(quantidade(), QStringLiteral("2"));
        QCOMPARE(resumo(0)->text(), QStringLiteral("70,00"));
        QStringList linha;
        for (int c = 0; c < 7; ++c)
            linha << notas()->text(0, c);
        // Boxes 5 and 6, typed as 1 and 2, show in the last two columns with two decimals.
        QCOMPARE(linha, (QStringList{"101", "30,00", "3,00", "0,30", "11222333000181", "1,00", "2,00"}));
    }

    // The amount boxes: which rewrite themselves on leaving, and what every one of them stores.
    void caixasDeValor_data()
    {
        QTest::addColumn<int>("indice");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("aposSair");
        QTest::addColumn<QString>("coluna");
        // Accounting, base and ICMS rewrite themselves with two decimals on leaving, and base also
        // accepts a number without the thousands point. Exempt and other keep the text as typed.
        // All five store 1.234,50, that is 123450 cents.
        QTest::newRow("contabil") << int(CaixaContabil) << "1.234,5" << "1.234,50" << "Val_Contabil";
        QTest::newRow("base") << int(CaixaBase) << "1234,5" << "1.234,50" << "Val_Base_Calculo";
        QTest::newRow("ICMS") << int(CaixaICMS) << "1.234,5" << "1.234,50" << "Val_ICMSRetido";
        QTest::newRow("isentas") << int(CaixaIsentas) << "1.234,5" << "1.234,5" << "Val_Isentas";
        QTest::newRow("outras") << int(CaixaOutras) << "1.234,5" << "1.234,5" << "Val_Outras";
    }
    void caixasDeValor()
    {
        QFETCH(int, indice);
        QFETCH(QString, digitado);
        QFETCH(QString, aposSair);
        QFETCH(QString, coluna);
        // Totals of 5000 leave room for 1.234,50 in any of the three checked boxes.
        sdpFaixa(QStringLiteral("101"), QStringLiteral("150"), QStringLiteral("5000"), QStringLiteral("5000"),
                 QStringLiteral("5000"));
        abrir();
        escolherFaixa(0);
        QStringList textos{"120", "", "", "", "", "", ""};
        // Only the number 120 and the box under test get any text.
        textos[indice] = digitado;
        digitar(textos);
        QCOMPARE(entrada(indice)->text(), aposSair);
        gravar();
        QVERIFY(msgs().textos().isEmpty());
        QCOMPARE(Moeda::deVariant(notaGravada(120, coluna)), Moeda::deCentavos(123450));
    }

    // What the keys do in the boxes, and amounts that cannot be kept.
    void teclas()
    {
        sdpFaixa(QStringLiteral("101"), QStringLiteral("150"), QStringLiteral("100"), QStringLiteral("100"),
                 QStringLiteral("100"));
        abrir();
        escolherFaixa(0);
        // The number box keeps digits only and stops at nine: 1 to 9 stay, and the final 0 and 1
        // are dropped.
        QTest::keyClicks(entrada(CaixaNumero), QStringLiteral("1a2,3.4-5678901"));
        QCOMPARE(entrada(CaixaNumero)->text(), QStringLiteral("123456789"));
        // The CPF box keeps digits up to 14: the 11 of 52998224725 and three of the four zeros.
        QTest::keyClicks(entrada(CaixaCPF), QStringLiteral("529.982.247-25x0000"));
        QCOMPARE(entrada(CaixaCPF)->text(), QStringLiteral("52998224725000"));
        // The accounting box drops the sign, letters and blanks but keeps every point and comma as
        // typed, so "1.23,45" is left as it is.
        QTest::keyClicks(entrada(CaixaContabil), QStringLiteral("-1.2a3,4 5"));
        QCOMPARE(entrada(CaixaContabil)->text(), QStringLiteral("1.23,45"));
        QTest::keyClicks(entrada(CaixaOutras), QStringLiteral("R$ 7,5"));
        QCOMPARE(entrada(CaixaOutras)->text(), QStringLiteral("7,5"));

        entrada(CaixaBase)->setFocus();
        // Return moves focus to the next box, ICMS, and leaves the base box empty.
        QTest::keyClick(entrada(CaixaBase), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), entrada(CaixaICMS));
        QVERIFY(entrada(CaixaBase)->text().isEmpty());
    }

    void valorQueNaoSeGuarda_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("mensagem");
        // Each text goes into box 6 with only the number 120 beside it. The first three cannot be
        // read as amounts, and the last is above the largest amount allowed.
        QTest::newRow("pontos depois da virgula") << "1,2.3" << "Tipos incompatíveis";
        QTest::newRow("duas virgulas") << "1,2,3" << "Tipos incompatíveis";
        QTest::newRow("colado com sinal") << "-5" << "Tipos incompatíveis";
        QTest::newRow("acima do limite") << "100.000.000.000,00" << "maior que o maior valor";
    }
    void valorQueNaoSeGuarda()
    {
        QFETCH(QString, texto);
        QFETCH(QString, mensagem);
        sdpFaixa(QStringLiteral("101"), QStringLiteral("150"), QStringLiteral("100"), QStringLiteral("100"),
                 QStringLiteral("100"));
        abrir();
        escolherFaixa(0);
        digitar({"120", "", "", "", "", "", texto});
        gravar();
        QCOMPARE(msgs().textos().size(), 1);
        // The message is matched by containment, since it may carry more text around the reason.
        QVERIFY2(msgs().textos().first().contains(mensagem), qPrintable(msgs().textos().first()));
        QCOMPARE(sdpNotas(), 0);
    }

    // Before a range is chosen: the save asks for one, the delete of one invoice does nothing.
    void semFaixaEscolhida()
    {
        // There is one range and one stored invoice, 120, but the range is never chosen.
        sdpFaixa(QStringLiteral("101"), QStringLiteral("150"), QStringLiteral("100"), QStringLiteral("100"),
                 QStringLiteral("100"));
        sdpNota(120, QStringLiteral("1"));
        abrir();
        digitar({"120", "1", "", "", "", "", ""});
        gravar();
        QCOMPARE(msgs().textos(), QStringList{QStringLiteral("Selecione um registro Serie D para inclusão de Detalhe.")});
        // After the refusal, focus is put on the range list.
        QCOMPARE(QApplication::focusWidget(), faixas());
        msgs().limpar();
        // Deleting one invoice with no range chosen shows nothing and removes nothing.
        ctl<QPushButton>(QStringLiteral("cmdExcluir"))->click();
        QVERIFY(msgs().textos().isEmpty());
        // Option 1 deletes a range's invoices, so it also needs a chosen range; invoice 120 is
        // still there at the end.
        ctl<QRadioButton>(QStringLiteral("optSerieDExclusao(1)"))->setChecked(true);
        ctl<QPushButton>(QStringLiteral("cmdExcluirAnexoSerieD"))->click();
        QCOMPARE(msgs().textos(), QStringList{QStringLiteral("Selecione um registro Serie D para exclusão de suas Notas.")});
        QCOMPARE(sdpNotas(), 1);
    }

    // One invoice: the question, the answer, and success only for a row that was there.
    void exclusaoDeUmaNota_data()
    {
        QTest::addColumn<QString>("numero");
        QTest::addColumn<Resposta>("resposta");
        QTest::addColumn<QString>("resultado");   // the box after the question, "" for none
        QTest::addColumn<int>("restam");
        // "0101" is read as 101, so the question shows 101 and invoice 101 goes, leaving 102.
        QTest::newRow("gravada") << "0101" << Resposta::Sim << SdpNotaExcluida << 1;
        // Number 125 has no row: the question is asked, then a failure is reported and both
        // invoices stay.
        QTest::newRow("sem linha gravada") << "125" << Resposta::Sim << SdpNotaNaoExcluida << 2;
        // Answering No shows only the question.
        QTest::newRow("resposta nao") << "101" << Resposta::Nao << "" << 2;
    }
    void exclusaoDeUmaNota()
    {
        QFETCH(QString, numero);
        QFETCH(Resposta, resposta);
        QFETCH(QString, resultado);
        QFETCH(int, restam);
        sdpFaixa(QStringLiteral("101"), QStringLiteral("150"), QStringLiteral("100"), QStringLiteral("100"),
                 QStringLiteral("100"));
        sdpNota(101, QStringLiteral("60"));
        sdpNota(102, QStringLiteral("40"));
        abrir();
        escolherFaixa(0);
        entrada(CaixaNumero)->setText(numero);
        msgs().responder(resposta);
        ctl<QPushButton>(QStringLiteral("cmdExcluir"))->click();
        QStringList esperadas{QStringLiteral("Deseja Realmente Excluir a Nota Fiscal Talão: %1 Modelo:02 Serie: D "
                                             "Sub_Serie: 1")
                                  .arg(numero.toInt())};
        if (!resultado.isEmpty())
            esperadas << resultado;
        QCOMPARE(msgs().textos(), esperadas);
        QCOMPARE(sdpNotas(), restam);
        QCOMPARE(notas()->rowCount(), restam);
        QCOMPARE(quantidade(), QString::number(restam));
        if (restam == 1) {
            // The summary follows the deletion, so the freed amount can be used again.
            QCOMPARE(resumo(0)->text(), QStringLiteral("40,00"));
            msgs().limpar();
            // With 101's 60 freed, 40 + 60 = 100 fits the range's 100 again.
            digitar({"103", "60,00", "", "", "", "", ""});
            gravar();
            QVERIFY(msgs().textos().isEmpty());
            QCOMPARE(sdpNotas(), 2);
        }
    }

    // The annex of the chosen range or of the whole declaration.
    void exclusaoDoAnexo_data()
    {
        QTest::addColumn<int>("opcao");
        QTest::addColumn<bool>("comNotas");
        QTest::addColumn<QString>("resultado");
        QTest::addColumn<int>("restam");   // invoices of the declaration left
        // With invoices, deleting all removes the three of this IE. Without any, nothing is
        // deleted and a failure is reported. The other declaration's invoice stays in both cases.
        QTest::newRow("todos") << 0 << true << "Anexos Saída Talão excluídos com Sucesso" << 0;
        QTest::newRow("todos sem notas") << 0 << false << "Não foi possível excluir os Anexos" << 0;
        // The range's deletion takes 101 and 150 and keeps 151, leaving 1; with no invoices it
        // also reports a failure.
        QTest::newRow("da faixa") << 1 << true << "Anexo Saída Talão excluído com Sucesso" << 1;
        QTest::newRow("da faixa sem notas") << 1 << false << "Não foi possível excluir o Anexo" << 0;
    }
    void exclusaoDoAnexo()
    {
        QFETCH(int, opcao);
        QFETCH(bool, comNotas);
        QFETCH(QString, resultado);
        QFETCH(int, restam);
        sdpFaixa(QStringLiteral("101"), QStringLiteral("150"), QStringLiteral("100"), QStringLiteral("100"),
                 QStringLiteral("100"));
        if (comNotas) {
            sdpNota(101, QStringLiteral("60"));
            sdpNota(150, QStringLiteral("40"));
            sdpNota(151, QStringLiteral("5"));   // outside the range: kept by the range's deletion
        }
        sdpNota(120, QStringLiteral("7"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                QStringLiteral("190000002"));   // another declaration: never touched
        abrir();
        escolherFaixa(0);
        // Number 120 is typed first so the test can check that the deletion empties the entry box.
        digitar({"120", "1", "", "", "", "", ""});
        ctl<QRadioButton>(QStringLiteral("optSerieDExclusao(%1)").arg(opcao))->setChecked(true);
        ctl<QPushButton>(QStringLiteral("cmdExcluirAnexoSerieD"))->click();
        // Option 0 asks about the whole declaration, while option 1 names the chosen range by its
        // start, 101.
        const QString pergunta =
            opcao == 0 ? QStringLiteral("Deseja Realmente Excluir todos os Detalhes do Anexo Saída Talão desta PELK")
                       : QStringLiteral("Deseja Realmente Excluir o Anexo Saída Talão da PELK do registro SerieD com "
                                        "NºInicial 101");
        QCOMPARE(msgs().textos(), (QStringList{pergunta, resultado}));
        QCOMPARE(sdpNotas(), restam);
        // The invoice of IE 190000002 is still the only one of that declaration.
        QCOMPARE(teste::contar(QStringLiteral("SELECT COUNT(*) FROM PELK_SerieD_Detalhe WHERE IE = 190000002")), 1);
        if (comNotas) {
            QCOMPARE(notas()->rowCount(), 0);
            QCOMPARE(quantidade(), QStringLiteral("0"));
            QCOMPARE(resumo(0)->text(), QStringLiteral("0,00"));
            QVERIFY(entrada(CaixaNumero)->text().isEmpty());
            // The range stays chosen after the deletion.
            QCOMPARE(caixa("Txt3Inicio")->text(), QStringLiteral("101"));
            // The whole range total is free again.
            msgs().limpar();
            // 100,00 against the range's 100 is accepted, so no deleted invoice is still being
            // counted.
            digitar({"120", "100,00", "", "", "", "", ""});
            gravar();
            QVERIFY(msgs().textos().isEmpty());
        }
    }
};

PELK_TESTE(TstAnexoSerieD)
#include "tst_anexo_seried.moc"
