// The document lines of the declaration file, from rows given by hand and from a real database.
#include "ProgramaTestes.h"
#include "ModPelk.h"
#include "PelkTeste.h"
#include "RegistrosDocumentos.h"

#include <QBuffer>
#include <QtTest>
#include <functional>

using namespace pelk;
using namespace pelk::transmissao;

namespace {

// Key passed to every writer call here; it matches the declaration row init inserts (IE 190000001,
// period 201507, type '1'), and notasEmOrdem expects rows stored with type '1' to be the ones
// selected. The period is dereferenced directly, so 201507 must be a number deNumero accepts.
const ChaveDeclaracao ChaveDocs{190000001, *Periodo::deNumero(201507), TipoDeclaracao::Original};

using FazerLinha = Campo (*)(const QVariantMap &);

// Maps a record letter to its line builder. A letter missing from the table gives a null pointer,
// which the tests call at once, so every data row must use one of the eight letters below.
FazerLinha fazerLinha(const QString &registro)
{
    // Built once on first call and reused by every data row.
    static const QHash<QString, FazerLinha> porLetra{
        {QStringLiteral("N"), linhaNotaFiscal},      {QStringLiteral("C"), linhaTransporte},
        {QStringLiteral("T"), linhaSerieD},          {QStringLiteral("P"), linhaServico},
        {QStringLiteral("E"), linhaLeituraZ},        {QStringLiteral("D"), linhaSituacaoTributaria},
        {QStringLiteral("R"), linhaAnexoSerieD},     {QStringLiteral("X"), linhaAnexoEcf}};
    return porLetra.value(registro);
}

// The fields of an expected line, joined, in the code page.
QByteArray juntar(const QStringList &partes)
{
    // Joins with no separator and converts to Latin-1, so an accented character such as É takes
    // one byte and the expected widths count characters, not UTF-8 bytes.
    return partes.join(QString()).toLatin1();
}

// Expected text for several absent money fields: each is 15 zero digits, so zeros15(13) gives 195
// zeros.
QByteArray zeros15(int quantos)
{
    return QByteArray(15 * quantos, '0');
}

// Declaration rows give the writers a key to match; notasEmOrdem and anexosEmOrdem add ones with
// another period or type so that rows under other keys exist.
void declaracao(const QString &periodo, const QString &tipo)
{
    teste::executar(QStringLiteral("INSERT INTO PELK_DECLARACAO (IE, PERIODO, TIPO_DECLARACAO, ESTADO, REGIME)"
                                   " VALUES (190000001, '%1', '%2', 'A', '1')").arg(periodo, tipo));
}

// The dates are pasted unquoted, so callers pass them already quoted, or NULL to leave the column
// empty. The chained arg calls fill %1 to %3, then %4 with the number, then %5 to %8 in column
// order (series, emission, entry, counterpart). Model, CFOP, state and total are fixed because no
// test varies them.
void notaFiscal(const QString &periodo, const QString &tipoDecl, const QString &livro, int numero,
                const QString &entrada, const QString &cnpj, const QString &serie = QStringLiteral("1"),
                const QString &emissao = QStringLiteral("'2015-07-01'"))
{
    teste::executar(QStringLiteral(
        "INSERT INTO PELK_NOTAS_FISCAIS (IE, PERIODO, TIPO_DECLARACAO, TIPO, NUM_NOTA, MODELO, SERIE, SUB_SERIE, CFOP,"
        " DATAEMISSAO, DATAENTRADA, UF_REMET_DEST, CNPJ_REMET_DEST, VAL_TOT_NOTA)"
        " VALUES (190000001, '%1', '%2', '%3', %4, '01', '%5', '1', 5102, %6, %7, 'CE', '%8', 10.5)")
                        .arg(periodo, tipoDecl, livro).arg(numero).arg(serie, emissao, entrada, cnpj));
}

// The (book, number) pairs or any positions of the lines written, for order checks.
QStringList pedacos(const QByteArray &arquivo, int inicio, int largura)
{
    QStringList r;
    // Splitting on LF leaves each line's CR at its end; the empty piece after the last LF is
    // skipped.
    for (const QByteArray &l : arquivo.split('\n')) {
        if (!l.isEmpty())
            r << QString::fromLatin1(l.mid(inicio, largura));
    }
    return r;
}

}  // namespace

// Each test gets a fresh database and an empty write-only buffer from init, and the writers under
// test send their lines into that buffer.
class TstRegistrosDocumentos : public QObject {
    Q_OBJECT
    std::unique_ptr<teste::Ambiente> amb;
    QBuffer buffer;

    // Empty on success, so QVERIFY2 only carries text when the result failed.
    QString falhou(const Resultado<int> &r) { return r.ok() ? QString() : r.falha().texto(); }

private slots:
    void init()
    {
        amb = std::make_unique<teste::Ambiente>();
        // A new database per test keeps rows from one test out of another's counts.
        QVERIFY(amb->abrirBancoNovo());
        buffer.setData(QByteArray());
        // The buffer must be open before a SaidaLinhas writes to it.
        QVERIFY(buffer.open(QIODevice::WriteOnly));
        declaracao(QStringLiteral("201507"), QStringLiteral("1"));
    }
    void cleanup()
    {
        // Closes the buffer before the environment goes, so the next init can reset and reopen it.
        buffer.close();
        amb.reset();
    }

    // One row of each record, with cents, accents, defaults and the stored forms the tables
    // hold (numbers, numeric texts, dates as texts), to the exact line.
    void linhas_data()
    {
        QTest::addColumn<QString>("registro");
        QTest::addColumn<QVariantMap>("linha");
        // The check value is a separate column so each expected body can be built field by field.
        QTest::addColumn<QByteArray>("corpo");   // the line without its check value
        QTest::addColumn<QByteArray>("crc");

        // Worked numbers: VAL_TOT_NOTA 1234.56 becomes 123456 cents padded to 15 digits, the rate
        // 17 becomes 1700, and both 0.01 and 0.005 come out as one cent. The 11-digit CPF is
        // right-aligned in 14 zeros, and the series É is padded to three characters.
        QTest::newRow("N entrada, CPF do remetente")
            << "N"
            << QVariantMap{{"TIPO", "1"}, {"NUM_NOTA", 123}, {"MODELO", "01"}, {"SERIE", "É"}, {"SUB_SERIE", "1"},
                           {"DataEmissao", "2015-07-03"}, {"DataEntrada", "2015-07-05"}, {"Cancelada", "0"},
                           {"CFOP", 1102}, {"UF_REMET_DEST", "CE"}, {"CNPJ_REMET_DEST", "12345678901"},
                           {"VAL_TOT_NOTA", 1234.56}, {"VAL_BASE_CALCULO", "1000.1"}, {"VAL_ICMS_CALC", 170.02},
                           {"VAL_ISENTAS", 0}, {"VAL_OUTRAS", 234.46}, {"VAL_ALIQUOTA", 17},
                           {"VAL_BASE_SUBST", 0.01}, {"VAL_ICMS_SUBST", 0.005}, {"VAL_DESP_ACESSORIAS", 1},
                           {"VAL_FRETE", 99.99}, {"VAL_IPI", 12.3}, {"VAL_IPI_ISENTOS", 0}, {"VAL_IPI_OUTROS", 4}}
            << juntar({"N", "1", "0000123", "01", "É  ", "1", "20150703", "20150705", "0", "1102", "CE",
                       "00012345678901", "000000000123456", "000000000100010", "000000000017002",
                       "000000000000000", "000000000023446", "000000000001700", "000000000000001",
                       "000000000000001", "000000000000100", "000000000009999", "000000000001230",
                       "000000000000000", "000000000000400"})
            << QByteArray("9522");
        // Absent entry date gives eight spaces, absent cancel flag one space, and all 13 absent
        // values zeros; CFOP given as text writes like a number. 9999999 is the largest number the
        // seven columns take (see the refusal of 10000000 below).
        QTest::newRow("N sem entrada, sem cancelada, sem valores")
            << "N"
            << QVariantMap{{"TIPO", "2"}, {"NUM_NOTA", 9999999}, {"MODELO", "55"}, {"SERIE", "001"},
                           {"SUB_SERIE", "9"}, {"DataEmissao", "2015-07-31"}, {"CFOP", "5102"},
                           {"UF_REMET_DEST", "QX"}, {"CNPJ_REMET_DEST", "12345678000195"}}
            << (juntar({"N", "2", "9999999", "55", "001", "9", "20150731", "        ", " ", "5102", "QX",
                        "12345678000195"}) + zeros15(13))
            << QByteArray("4331");
        // Unlike record N, the CPF is written as stored, left-aligned in 14 columns with spaces.
        // FRETE 1 appears as 000000000000100, and VAL_OUTRAS held as the text "0.5" gives 50
        // cents.
        QTest::newRow("C CIF, CPF como guardado")
            << "C"
            << QVariantMap{{"TipoOperacao", "2"}, {"NUM_NOTA", 45}, {"MODELO", "08"}, {"SERIE", "U"},
                           {"SUB_SERIE", "1"}, {"Data_Emissao", "2015-07-10"}, {"CFOP", 6352},
                           {"UF_DESTINATARIO", "PE"}, {"CNPJ_DESTINATARIO", "12345678901"}, {"FRETE", 1},
                           {"VAL_TOT_NOTA", 350.75}, {"VAL_BASE_CALCULO", 350.75}, {"VAL_ICMS_CALC", 42.09},
                           {"VAL_OUTRAS", "0.5"}}
            << juntar({"C", "2", "0000045", "08", "U  ", "1", "20150710", "6352", "PE", "12345678901   ",
                       "000000000000100", "0", "2", "000000000035075", "000000000035075", "000000000004209",
                       "000000000000000", "000000000000050"})
            << QByteArray("2232");
        // The range start "45" is zero-padded to 0000045. Series and sub-series get two columns
        // each, and the absent cancel flag writes "0" here, not the space record N uses.
        QTest::newRow("T faixa de texto, sem cancelada")
            << "T"
            << QVariantMap{{"MODELO", "02"}, {"SERIE", "D"}, {"SUB_SERIE", "1"}, {"DataEmissao", "2015-07-02"},
                           {"NumInicio", "45"}, {"NumFim", "0000120"}, {"Val_Contabil", 99.99},
                           {"VAL_BASE_CALCULO", 80}, {"VAL_ICMSRetido", 13.6}, {"VAL_Outras", 19.99},
                           {"VAL_ALIQUOTA", 17}}
            << juntar({"T", "02", "D ", "1 ", "20150702", "0000045", "0000120", "000000000009999",
                       "000000000008000", "000000000001360", "000000000000000", "000000000001999",
                       "000000000001700", "0"})
            << QByteArray("4956");
        // The mask is stripped and the 14 digits are right-aligned in 18 zeros. Money fields take
        // at least 11 digits, left-aligned in 15 columns: 1500.5 becomes 00000150050 plus four
        // spaces.
        QTest::newRow("P CNPJ com máscara")
            << "P"
            << QVariantMap{{"Cod_Serv", "1"}, {"Cod_Munic", "23044"}, {"CPFCNPJ", "12.345.678/0001-95"},
                           {"Val_Entrada", 1500.5}, {"Val_Saida", 0}}
            << juntar({"P", "00001", "023044", "000012345678000195", "00000150050    ", "00000000000    "})
            << QByteArray("8263");
        // A masked CPF is right-aligned the same way. 12345678901.23 needs 13 digits, so it fills
        // 13 columns and leaves two spaces.
        QTest::newRow("P CPF com máscara")
            << "P"
            << QVariantMap{{"Cod_Serv", "2"}, {"Cod_Munic", "230440"}, {"CPFCNPJ", "123.456.789-01"},
                           {"Val_Entrada", 0.01}, {"Val_Saida", 12345678901.23}}
            << juntar({"P", "00002", "230440", "000000012345678901", "00000000001    ", "1234567890123  "})
            << QByteArray("8738");
        // An empty counterpart and absent codes give blanks of 18, 5 and 6 columns instead of
        // zeros.
        QTest::newRow("P sem contraparte nem códigos")
            << "P"
            << QVariantMap{{"CPFCNPJ", ""}, {"Val_Entrada", 1}, {"Val_Saida", 2}}
            << juntar({"P", "     ", "      ", QString(18, ' '), "00000000100    ", "00000000200    "})
            << QByteArray("1776");
        // A serial with letters is left-aligned in 20 columns; NUMCRZ "37" becomes 00037, and
        // 1000000 becomes 100000000 cents in 15 digits.
        QTest::newRow("E série com letras")
            << "E"
            << QVariantMap{{"NUMECF", 1}, {"SERIEECF", "BE0512SC5600000123"}, {"DATAEMISSAO", "2015-07-04"},
                           {"MODELODOC", "2D"}, {"COOINICIAL", 100}, {"COOFINAL", 250}, {"NUMCRZ", "37"},
                           {"GTINICIODIA", 1000000}, {"GTFIMDIA", 1012345.67}, {"VENDABRUTA", 12345.67},
                           {"ICMSACUM", 2098.76}}
            << juntar({"E", "00001", "BE0512SC5600000123  ", "20150704", "2D", "0000100", "0000250", "00037",
                       "000000100000000", "000000101234567", "000000001234567", "000000000209876"})
            << QByteArray("0909");
        // A 20-character serial fills its column exactly; absent date, model and NUMCRZ give 8, 2
        // and 5 spaces.
        QTest::newRow("E série de vinte dígitos, sem data nem modelo")
            << "E"
            << QVariantMap{{"NUMECF", 2}, {"SERIEECF", "98765432109876543210"}, {"COOINICIAL", 1},
                           {"COOFINAL", 1}, {"GTINICIODIA", 0}, {"GTFIMDIA", 0}, {"VENDABRUTA", 0},
                           {"ICMSACUM", 0}}
            << (juntar({"E", "00002", "98765432109876543210", "        ", "  ", "0000001", "0000001", "     "})
                + zeros15(4))
            << QByteArray("6442");
        // The accented situation is kept and padded to ten characters; absent ICMSDEBITO gives
        // zeros.
        QTest::newRow("D situação acentuada, sem débito")
            << "D"
            << QVariantMap{{"NUMECF", 1}, {"DATAEMISSAO", "2015-07-04"}, {"SITUACAO", "ISENÇÃO"},
                           {"VALIMPOSTO", 50.05}}
            << juntar({"D", "00001", "20150704", "ISENÇÃO   ", "000000000005005", "000000000000000"})
            << QByteArray("5819");
        // The situation is written as stored; ICMSDEBITO 1.7 becomes 170 cents.
        QTest::newRow("D ISS como guardado")
            << "D"
            << QVariantMap{{"NUMECF", 3}, {"DATAEMISSAO", "2015-07-04"}, {"SITUACAO", "ISS"},
                           {"VALIMPOSTO", 10}, {"ICMSDEBITO", 1.7}}
            << juntar({"D", "00003", "20150704", "ISS       ", "000000000001000", "000000000000170"})
            << QByteArray("9879");
        // Numbers held as doubles write as integers: 321.0 gives 0000321, and CPFCNPJ 0.0 gives 14
        // zeros rather than blanks.
        QTest::newRow("R comprador zero")
            << "R"
            << QVariantMap{{"MODELO", "02"}, {"SERIE", "D"}, {"SUB_SERIE", "1"}, {"DataEmissao", "2015-07-09"},
                           {"NumeroNF", 321.0}, {"Val_Contabil", 10.01}, {"VAL_BASE_CALCULO", 10.01},
                           {"VAL_ICMSRetido", 1.7}, {"CPFCNPJ", 0.0}}
            << juntar({"R", "02", "D ", "1 ", "20150709", "0000321", "000000000001001", "000000000001001",
                       "000000000000170", "000000000000000", "000000000000000", "00000000000000"})
            << QByteArray("0902");
        // Coupon counters take 9 digits; gross, net and ICMS take 14 digits of cents, and discount
        // and surcharge take 13. The 11-digit CPF held as a double is zero-padded to 14.
        QTest::newRow("X cupom")
            << "X"
            << QVariantMap{{"NFabricacao", "12345678901234567890"}, {"CCFDocumento", 12.0},
                           {"COODocumento", 34.0}, {"DataEmissao", "2015-07-11"}, {"ValorBruto", 10.5},
                           {"ValorLiquido", 10.0}, {"ValorICMS", 1.7}, {"ValorDesconto", 0.5},
                           {"ValorAcrescimo", 0}, {"CPFCNPJ", 12345678901.0}, {"Obs", 1}}
            << juntar({"X", "12345678901234567890", "000000012", "000000034", "20150711", "00000000001050",
                       "00000000001000", "00000000000170", "0000000000050", "0000000000000", "00012345678901", "1"})
            << QByteArray("2476");
        // A short serial is padded to 20 and an absent date gives eight spaces; surcharge 0.1
        // becomes 10 cents.
        QTest::newRow("X série com letras, sem data")
            << "X"
            << QVariantMap{{"NFabricacao", "AB12"}, {"CCFDocumento", 1}, {"COODocumento", 2},
                           {"ValorBruto", 0}, {"ValorLiquido", 0}, {"ValorICMS", 0}, {"ValorDesconto", 0},
                           {"ValorAcrescimo", 0.1}, {"CPFCNPJ", 12345678000195.0}, {"Obs", 0}}
            << juntar({"X", QStringLiteral("AB12").leftJustified(20), "000000001", "000000002", "        ",
                       "00000000000000", "00000000000000", "00000000000000", "0000000000000", "0000000000010",
                       "12345678000195", "0"})
            << QByteArray("5624");
    }
    void linhas()
    {
        QFETCH(QString, registro);
        QFETCH(QVariantMap, linha);
        QFETCH(QByteArray, corpo);
        QFETCH(QByteArray, crc);
        // Builds the line straight from the map, with no database, so only the formatting is under
        // test.
        const Campo l = fazerLinha(registro)(linha);
        // The failure text is built only when the line failed; calling falha on a success would
        // not be meaningful.
        QVERIFY2(l.ok(), qPrintable(l.ok() ? QString() : l.falha().texto()));
        // Every line ends in its four-character check value and then CR LF.
        QCOMPARE(l.valor(), corpo + crc + "\r\n");
    }
    // A null where the record stops gives the failure naming the field, the record and the
    // document, and no line.
    void paraSemLinha_data()
    {
        QTest::addColumn<QString>("registro");
        QTest::addColumn<QVariantMap>("linha");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("documento");

        // Valid invoice line from which each case below removes one field.
        const QVariantMap nota{{"TIPO", "1"}, {"NUM_NOTA", 77}, {"MODELO", "01"}, {"SERIE", "1"}, {"SUB_SERIE", "1"},
                               {"DataEmissao", "2015-07-03"}, {"CFOP", 1102}, {"UF_REMET_DEST", "CE"},
                               {"CNPJ_REMET_DEST", "12345678000195"}};
        // One row per required field: removing it must name that field, and the document text is
        // built from NUM_NOTA 77 in every case.
        for (const char *c : {"SUB_SERIE", "MODELO", "CFOP", "UF_REMET_DEST", "DataEmissao", "CNPJ_REMET_DEST"}) {
            QVariantMap m = nota;
            m.remove(QString::fromLatin1(c));
            QTest::addRow("N sem %s", c) << "N" << m << QString::fromLatin1(c) << "registro N, nota fiscal 77";
        }
        QTest::newRow("C sem direção")
            << "C"
            << QVariantMap{{"NUM_NOTA", 45}, {"MODELO", "08"}, {"SERIE", "U"}, {"SUB_SERIE", "1"},
                           {"Data_Emissao", "2015-07-10"}, {"CFOP", 6352}, {"UF_DESTINATARIO", "PE"},
                           {"CNPJ_DESTINATARIO", "12345678901"}}
            << "TipoOperacao" << "registro C, nota fiscal de transporte 45";
        // With the range end absent, the document text shows "?" in its place.
        QTest::newRow("T sem fim da faixa")
            << "T"
            << QVariantMap{{"MODELO", "02"}, {"SERIE", "D"}, {"SUB_SERIE", "1"}, {"DataEmissao", "2015-07-02"},
                           {"NumInicio", "45"}}
            << "NumFim" << "registro T, notas da série D de 45 a ?";
        QTest::newRow("P sem saídas")
            << "P" << QVariantMap{{"Cod_Serv", "1"}, {"Cod_Munic", "23044"}, {"Val_Entrada", 1}}
            << "Val_Saida" << "registro P, serviço 1 do município 23044";
        // The date in the document text is written day/month/year: 2015-07-04 appears as
        // 04/07/2015.
        QTest::newRow("E sem total do fim do dia")
            << "E"
            << QVariantMap{{"NUMECF", 1}, {"DATAEMISSAO", "2015-07-04"}, {"COOINICIAL", 1}, {"COOFINAL", 2},
                           {"GTINICIODIA", 10}, {"VENDABRUTA", 0}, {"ICMSACUM", 0}}
            << "GTFIMDIA" << "registro E, leitura Z do ECF 1 de 04/07/2015";
        // An absent date shows as "?" in the document text, the same as an absent range end.
        QTest::newRow("D sem data")
            << "D" << QVariantMap{{"NUMECF", 1}, {"SITUACAO", "F1"}}
            << "DATAEMISSAO" << "registro D, situação F1 do ECF 1 de ?";
        // NumeroNF held as 321.0 appears as 321 in the document text.
        QTest::newRow("R sem comprador")
            << "R"
            << QVariantMap{{"MODELO", "02"}, {"SERIE", "D"}, {"SUB_SERIE", "1"}, {"DataEmissao", "2015-07-09"},
                           {"NumeroNF", 321.0}}
            << "CPFCNPJ" << "registro R, nota fiscal da série D 321";
        // CCFDocumento 5.0 appears as "cupom 5", and the serial identifies the ECF.
        QTest::newRow("X sem observação")
            << "X"
            << QVariantMap{{"NFabricacao", "AB12"}, {"CCFDocumento", 5.0}, {"COODocumento", 2}, {"ValorBruto", 0},
                           {"ValorLiquido", 0}, {"ValorICMS", 0}, {"ValorDesconto", 0}, {"ValorAcrescimo", 0},
                           {"CPFCNPJ", 0.0}}
            << "Obs" << "registro X, cupom 5 do ECF AB12";
        QTest::newRow("X sem desconto")
            << "X"
            << QVariantMap{{"NFabricacao", "AB12"}, {"CCFDocumento", 5.0}, {"COODocumento", 2}, {"ValorBruto", 0},
                           {"ValorLiquido", 0}, {"ValorICMS", 0}, {"ValorAcrescimo", 0}, {"CPFCNPJ", 0.0},
                           {"Obs", 1}}
            << "ValorDesconto" << "registro X, cupom 5 do ECF AB12";
    }
    void paraSemLinha()
    {
        QFETCH(QString, registro);
        QFETCH(QVariantMap, linha);
        QFETCH(QString, campo);
        QFETCH(QString, documento);
        const Campo l = fazerLinha(registro)(linha);
        QVERIFY(!l.ok());
        QCOMPARE(l.falha().campo, campo);
        // The reason must start with the document and ": ", so the document comes first and any
        // detail follows.
        QVERIFY2(l.falha().motivo.startsWith(documento + QStringLiteral(": ")), qPrintable(l.falha().motivo));
    }

    // Values the format has no form for are refused, not cut.
    void foraDoFormato_data()
    {
        QTest::addColumn<QString>("registro");
        QTest::addColumn<QVariantMap>("linha");
        QTest::addColumn<QString>("campo");
        // Valid coupon line; each row below changes one field so that only that field can fail.
        const QVariantMap cupom{{"NFabricacao", "AB12"}, {"CCFDocumento", 5.0}, {"COODocumento", 2},
                                {"ValorBruto", 0}, {"ValorLiquido", 0}, {"ValorICMS", 0}, {"ValorDesconto", 0},
                                {"ValorAcrescimo", 0}, {"CPFCNPJ", 0.0}, {"Obs", 1}};
        QVariantMap m = cupom;
        // Obs has one column, so 10 must be refused rather than cut to one digit.
        m.insert("Obs", 10);
        QTest::newRow("observação de dois dígitos") << "X" << m << "Obs";
        m = cupom;
        m.insert("ValorDesconto", 100000000000.0);   // 13 digits of cents fit, 14 do not
        QTest::newRow("desconto de catorze dígitos") << "X" << m << "ValorDesconto";
        m = cupom;
        // Negative amounts have no form in these digit-only fields.
        m.insert("ValorBruto", -0.01);
        QTest::newRow("valor negativo") << "X" << m << "ValorBruto";
        // 10000000 has eight digits, one more than NUM_NOTA's seven columns.
        QTest::newRow("número acima de sete dígitos")
            << "N"
            << QVariantMap{{"TIPO", "1"}, {"NUM_NOTA", 10000000}, {"MODELO", "01"}, {"SERIE", "1"},
                           {"SUB_SERIE", "1"}, {"DataEmissao", "2015-07-03"}, {"CFOP", 1102},
                           {"UF_REMET_DEST", "CE"}, {"CNPJ_REMET_DEST", "1"}}
            << "NUM_NOTA";
    }
    void foraDoFormato()
    {
        QFETCH(QString, registro);
        QFETCH(QVariantMap, linha);
        QFETCH(QString, campo);
        const Campo l = fazerLinha(registro)(linha);
        QVERIFY(!l.ok());
        // Only the field is checked; the reason text is left open for these cases.
        QCOMPARE(l.falha().campo, campo);
    }

    // Entries before exits, each by entry date (none first), number and counterpart; another
    // period's or type's invoices stay out.
    void notasEmOrdem()
    {
        // A second type and a second period, so the invoices filed under them exist and must be
        // left out.
        declaracao(QStringLiteral("201507"), QStringLiteral("2"));
        declaracao(QStringLiteral("201508"), QStringLiteral("1"));
        notaFiscal("201507", "1", "2", 5, "'2015-07-01'", "11111111000111");
        notaFiscal("201507", "1", "1", 9, "'2015-07-02'", "11111111000111");
        notaFiscal("201507", "1", "1", 3, "'2015-07-02'", "22222222000122");
        notaFiscal("201507", "1", "1", 3, "'2015-07-02'", "11111111000111");
        notaFiscal("201507", "1", "1", 8, "'2015-07-01'", "11111111000111");
        notaFiscal("201507", "1", "2", 1, "'2015-07-03'", "11111111000111");
        // Entry date NULL: this invoice must come first among the entries.
        notaFiscal("201507", "1", "1", 50, "NULL", "11111111000111");
        // Same period but declaration type 2; it is among the two of nine rows the count of 7
        // excludes.
        notaFiscal("201507", "2", "1", 2, "'2015-07-01'", "11111111000111");
        // Period 201508, the other excluded row.
        notaFiscal("201508", "1", "1", 4, "'2015-08-01'", "11111111000111");
        SaidaLinhas saida(buffer);
        const Resultado<int> r = escreverNotasFiscais(saida, ChaveDocs);
        QVERIFY2(r.ok(), qPrintable(falhou(r)));
        // Nine rows inserted, seven under the key.
        QCOMPARE(r.valor(), 7);
        // Book, number, entry date and counterpart of each line, in file order.
        QStringList chaves;
        for (const QByteArray &l : buffer.data().split('\n')) {
            if (l.isEmpty())
                continue;
            // The body and check value are 251 characters: 52 for the fixed fields, 13 money
            // fields of 15, and 4 for the check value; the +1 is the CR left after the split.
            QCOMPARE(l.size(), 251 + 1);   // the LF went to split
            // Offsets follow the N layout: book at 1, number at 2 to 8, entry date at 23 to 30,
            // counterpart at 38 to 51.
            chaves << QString::fromLatin1(l.mid(1, 1) + ' ' + l.mid(2, 7) + ' ' + l.mid(23, 8) + ' ' + l.mid(38, 14));
        }
        // The two number-3 invoices dated 07-02 are ordered by counterpart; within the exits, the
        // dated 07-01 invoice comes before the one dated 07-03.
        QCOMPARE(chaves, QStringList({"1 0000050          11111111000111", "1 0000008 20150701 11111111000111",
                                      "1 0000003 20150702 11111111000111", "1 0000003 20150702 22222222000122",
                                      "1 0000009 20150702 11111111000111", "2 0000005 20150701 11111111000111",
                                      "2 0000001 20150703 11111111000111"}));
    }

    // A failing invoice stops the writing after the lines before it, naming the invoice; a
    // character outside the code page is such a failure.
    void notaRecusada_data()
    {
        QTest::addColumn<QString>("serie");
        QTest::addColumn<QString>("emissao");
        QTest::addColumn<QString>("campo");
        QTest::newRow("sem emissão") << "1" << "NULL" << "DataEmissao";
        // A character Latin-1 cannot hold must fail on SERIE rather than be replaced.
        QTest::newRow("caractere fora da página") << QStringLiteral("Ł") << "'2015-07-01'" << "SERIE";
    }
    void notaRecusada()
    {
        QFETCH(QString, serie);
        QFETCH(QString, emissao);
        QFETCH(QString, campo);
        // The bad invoice is the second by entry date, so exactly one line precedes it.
        notaFiscal("201507", "1", "1", 1, "'2015-07-01'", "11111111000111");
        notaFiscal("201507", "1", "1", 2, "'2015-07-02'", "11111111000111", serie, emissao);
        notaFiscal("201507", "1", "1", 3, "'2015-07-03'", "11111111000111");
        SaidaLinhas saida(buffer);
        const Resultado<int> r = escreverNotasFiscais(saida, ChaveDocs);
        QVERIFY(!r.ok());
        QCOMPARE(r.falha().campo, campo);
        QVERIFY2(r.falha().motivo.startsWith(QStringLiteral("registro N, nota fiscal 2: ")), qPrintable(r.falha().motivo));
        // The writer stops at the failing invoice; invoice 3 is never written.
        QCOMPARE(saida.linhas(), 1);
        QCOMPARE(pedacos(buffer.data(), 2, 7), QStringList{"0000001"});
        // Checks the bad character was not written as a '?' replacement.
        QVERIFY(!buffer.data().contains('?'));
    }

    // The annexes: series-D invoices by date then number, coupons by serial, date then coupon
    // counter; the annex tables hold period and type as numbers.
    void anexosEmOrdem()
    {
        // A type-2 declaration, so the type-2 annex rows have a key to belong to.
        declaracao(QStringLiteral("201507"), QStringLiteral("2"));
        // These tables hold period and type as numbers. Odd invoice numbers get sub-series '1' and
        // even ones '2', so the sub-series cannot decide the order.
        const auto serieD = [](int tipo, const QString &data, int numero) {
            teste::executar(QStringLiteral(
                "INSERT INTO PELK_SerieD_Detalhe (IE, Periodo, Tipo, Modelo, Serie, Sub_Serie, DataEmissao, NumeroNF,"
                " Val_Contabil, CPFCNPJ) VALUES (190000001, 201507, %1, '02', 'D', '%2', '%3', %4, 1.5, 0)")
                                .arg(tipo).arg(numero % 2 ? "1" : "2", data).arg(numero));
        };
        // Dates and numbers are inserted out of order so the sorting has work to do.
        serieD(1, "2015-07-02", 5);
        serieD(1, "2015-07-01", 9);
        serieD(1, "2015-07-02", 1);
        serieD(1, "2015-07-01", 10);
        // Type 2: four of the five rows are expected.
        serieD(2, "2015-07-01", 2);
        // The value of %3 goes into both CCF and COO, so either counter would give the same order.
        const auto cupom = [](int tipo, const QString &serie, const QString &data, int ccf) {
            teste::executar(QStringLiteral(
                "INSERT INTO PELK_ECF_Detalhe (IE, Periodo, Tipo, NFabricacao, CCFDocumento, COODocumento, DataEmissao,"
                " ValorBruto, ValorLiquido, ValorICMS, ValorDesconto, ValorAcrescimo, Obs, CPFCNPJ)"
                " VALUES (190000001, 201507, %1, '%2', %3, %3, '%4', 1, 1, 0.17, 0, 0, 1, 0)")
                                .arg(tipo).arg(serie).arg(ccf).arg(data));
        };
        cupom(1, "BE02", "2015-07-01", 7);
        cupom(1, "BE01", "2015-07-02", 1);
        cupom(1, "BE01", "2015-07-01", 30);
        cupom(1, "BE01", "2015-07-01", 4);
        // Type 2, left out of the four expected coupons.
        cupom(2, "BE00", "2015-07-01", 1);

        SaidaLinhas saida(buffer);
        const Resultado<int> r = escreverAnexoSerieD(saida, ChaveDocs);
        QVERIFY2(r.ok(), qPrintable(falhou(r)));
        QCOMPARE(r.valor(), 4);
        // In record R, offset 7 starts the 8-digit date followed by the 7-digit number, so one
        // slice shows both sort keys: 9 comes before 10 on 07-01.
        QCOMPARE(pedacos(buffer.data(), 7, 15),
                 QStringList({"201507010000009", "201507010000010", "201507020000001", "201507020000005"}));

        // The buffer is emptied and reopened; the same SaidaLinhas keeps writing into it.
        buffer.close();
        buffer.setData(QByteArray());
        QVERIFY(buffer.open(QIODevice::WriteOnly));
        const Resultado<int> x = escreverAnexoEcf(saida, ChaveDocs);
        QVERIFY2(x.ok(), qPrintable(falhou(x)));
        QCOMPARE(x.valor(), 4);
        QStringList ordem;
        for (const QByteArray &l : buffer.data().split('\n')) {
            if (!l.isEmpty())
                ordem << QString::fromLatin1(l.mid(1, 4) + ' ' + l.mid(39, 8) + ' ' + l.mid(21, 9));
        }
        // The serial sorts before the date: BE01 dated 07-02 comes before BE02 dated 07-01, and
        // CCF 4 before 30.
        QCOMPARE(ordem, QStringList({"BE01 20150701 000000004", "BE01 20150701 000000030",
                                     "BE01 20150702 000000001", "BE02 20150701 000000007"}));
    }

    // Every body record of a declaration, between the header and the trailer, in the file's
    // order, read with the key as each table holds it.
    void corpoNaOrdemDoArquivo()
    {
        teste::executar(QStringLiteral("INSERT INTO PELK_CONTRIBUINTE (IE, NOME) VALUES (190000001, 'EMPRESA')"));
        // Key for the tables that hold IE, period and type as text; the annex inserts spell it out
        // with numbers.
        const QString k = QStringLiteral("190000001, '201507', '1'");
        // One row per body table, each keyed in the form that table holds, so a writer that read
        // the key in the wrong form would leave its record out.
        teste::executar(QStringLiteral("INSERT INTO PELK_Itens_Declaracao (IE, PERIODO, TIPO_DECLARACAO, NUM_ITEM, VAL_ITEM)"
                                       " VALUES (%1, 24, 10)").arg(k));
        teste::executar(QStringLiteral(
            "INSERT INTO PELK_ECF_Detalhe (IE, Periodo, Tipo, NFabricacao, CCFDocumento, COODocumento, DataEmissao,"
            " ValorBruto, ValorLiquido, ValorICMS, ValorDesconto, ValorAcrescimo, Obs, CPFCNPJ)"
            " VALUES (190000001, 201507, 1, 'BE01', 1, 1, '2015-07-01', 1, 1, 0.17, 0, 0, 1, 0)"));
        teste::executar(QStringLiteral(
            "INSERT INTO PELK_SerieD_Detalhe (IE, Periodo, Tipo, Modelo, Serie, Sub_Serie, DataEmissao, NumeroNF,"
            " CPFCNPJ) VALUES (190000001, 201507, 1, '02', 'D', '1', '2015-07-01', 1, 0)"));
        teste::executar(QStringLiteral("INSERT INTO PELK_ECF_Situacao_Tributaria (IE, PERIODO, TIPO, NUMECF, DATAEMISSAO,"
                                       " SITUACAO, VALIMPOSTO) VALUES (%1, 1, '2015-07-01', 'F1', 10)").arg(k));
        teste::executar(QStringLiteral("INSERT INTO PELK_ECF (IE, PERIODO, TIPO, NUMECF, SERIEECF, DATAEMISSAO, COOINICIAL,"
                                       " COOFINAL, GTINICIODIA, GTFIMDIA, VENDABRUTA, ICMSACUM)"
                                       " VALUES (%1, 1, 'BE01', '2015-07-01', 1, 1, 0, 10, 10, 1.7)").arg(k));
        // COD_SERV is NULL; the line still has to be written, with a blank code field.
        teste::executar(QStringLiteral("INSERT INTO PELK_SERVICOS (IE, PERIODO, TIPO_DECLARA, COD_SERV, COD_MUNIC, CPFCNPJ,"
                                       " VAL_ENTRADA, VAL_SAIDA) VALUES (%1, '1', '23044', NULL, 5, 0)").arg(k));
        teste::executar(QStringLiteral("INSERT INTO PELK_SERIED (IE, PERIODO, TIPO_DECLARACAO, MODELO, SERIE, SUB_SERIE,"
                                       " DATAEMISSAO, NUMINICIO, NUMFIM, VAL_CONTABIL)"
                                       " VALUES (%1, '02', 'D', '1', '2015-07-01', '1', '9', 3.3)").arg(k));
        // FRETE 2 checks that freight read from an integer column is formatted like a decimal
        // value.
        teste::executar(QStringLiteral("INSERT INTO PELK_NF_TRANSPORTE (IE, PERIODO, TIPO_DECLARACAO, NUM_NOTA, MODELO, SERIE,"
                                       " SUB_SERIE, CFOP, UF_DESTINATARIO, CNPJ_DESTINATARIO, DATA_EMISSAO, FRETE,"
                                       " TipoOperacao) VALUES (%1, 4, '08', 'U', '1', 6352, 'PE', '123', '2015-07-01', 2,"
                                       " '2')").arg(k));
        notaFiscal("201507", "1", "1", 1, "'2015-07-01'", "11111111000111");

        SaidaLinhas saida(buffer);
        // Only the body is written, so no header or trailer line is counted.
        const Resultado<int> r = escreverCorpo(saida, ChaveDocs, Regime::Normal);
        QVERIFY2(r.ok(), qPrintable(falhou(r)));
        // Ten records, one line each.
        QCOMPARE(r.valor(), 10);
        // The first character of each line is its record letter, so this string fixes both which
        // records appear and their order in the file.
        QCOMPARE(pedacos(buffer.data(), 0, 1).join(QString()), QStringLiteral("SNCTPEDIRX"));
        // The writer's own line count must agree with the lines in the buffer.
        QCOMPARE(saida.linhas(), 10);
        QVERIFY(buffer.data().contains("000000000000200"));   // FOB freight, read from its integer column
    }
};

PELK_TESTE_SEM_JANELAS(TstRegistrosDocumentos)
#include "tst_registros_documentos.moc"
