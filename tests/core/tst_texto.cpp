// Text, date and bar-code field helpers of the shared module.
#include "ProgramaTestes.h"
#include "Contexto.h"
#include "PelkTeste.h"
#include "Mensagens.h"
#include "ModPelk.h"

#include <QCoreApplication>
#include <QTemporaryFile>
#include <QTest>

using namespace ModPelk;

// Tests for the text, date and collection-number helpers of ModPelk. Most cases are data-driven:
// each `_data` slot fills a table and its twin slot compares one helper call per row. The taxpayer
// and declaration that the number tests set live in the shared context, so that context is cleared
// after every row.
class TstTexto : public QObject {
    Q_OBJECT

private slots:
    void cleanup();

    void tiratudo_data();
    void tiratudo();
    void teclas_especiais_data();
    void teclas_especiais();
    void tirapict_data();
    void tirapict();
    void le_campo_data();
    void le_campo();
    void criticaData_data();
    void criticaData();
    void formatoDataCurta();
    void monta_numero_gere_data();
    void monta_numero_gere();
    void monta_numero_gere_codigoNaoNumericoSemAviso();
    void validaSintegra();
};

// Clears the shared context after each row and each test, so a taxpayer or period set by one row
// never reaches the next.
void TstTexto::cleanup()
{
    pelk::Contexto::atual().limpar();
}

// Mode 0 keeps only the ASCII digits, and so does a mode the helper does not know (7 here). Mode 1
// drops symbols, accented letters and the non-breaking space, but keeps spaces, control characters
// and any code above 255. For example, "Ação 1-B" loses ç, ã and the hyphen and becomes "Ao 1B".
void TstTexto::tiratudo_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("modo");
    QTest::addColumn<QString>("esperado");

    QTest::newRow("digitos de numero mascarado") << "12.345-6/78" << 0 << "12345678";
    QTest::newRow("cnpj zerado mascarado") << "00.000.000/0000-00" << 0 << "00000000000000";
    QTest::newRow("sem digitos") << "ABC - xyz" << 0 << "";
    QTest::newRow("vazio") << "" << 0 << "";
    // Superscript two and the Arabic-Indic three are digits in Unicode terms, yet only 1, 3 and 4
    // survive, so mode 0 tests for ASCII digits only.
    QTest::newRow("digitos nao ascii nao contam") << QString::fromUtf8("1²3٣4") << 0 << "134";
    QTest::newRow("modo desconhecido guarda digitos") << "a1 b2-3" << 7 << "123";
    QTest::newRow("modo 1 tira acentos e hifen, guarda branco")
        << QString::fromUtf8("Ação 1-B") << 1 << "Ao 1B";
    QTest::newRow("modo 1 tira simbolos nas quatro faixas")
        << "a!b/c:d@e[f`g{h~i" << 1 << "abcdefghi";
    QTest::newRow("modo 1 guarda controles") << "a\tb\r\nc" << 1 << "a\tb\r\nc";
    QTest::newRow("modo 1 guarda codigos acima de 255")
        << QString::fromUtf8("R€ 5") << 1 << QString::fromUtf8("R€ 5");
    QTest::newRow("modo 1 tira espaco inseparavel") << QString::fromUtf8("1\u00A02") << 1 << "12";
}

void TstTexto::tiratudo()
{
    QFETCH(QString, texto);
    QFETCH(int, modo);
    QFETCH(QString, esperado);
    // The helper takes the mode as an 8-bit value. Every mode in the table fits without wrapping.
    QCOMPARE(ModPelk::tiratudo(texto, static_cast<quint8>(modo)), esperado);
}

// The expected values map out the ranges the helper rejects: 33–47, 58–64, 91–96 and 123–255.
// Codes 0–32, the digits, both letter cases and everything from 256 up return true. These are the
// same ranges the mode 1 rows above strip.
void TstTexto::teclas_especiais_data()
{
    QTest::addColumn<int>("codigo");
    QTest::addColumn<bool>("esperado");

    // The edges of every dropped range, and the kept codes right next to them.
    const QList<QPair<int, bool>> casos = {
        {0, true},    {9, true},    {32, true},   {33, false},  {47, false}, {48, true},
        {57, true},   {58, false},  {64, false},  {65, true},   {90, true},  {91, false},
        {96, false},  {97, true},   {122, true},  {123, false}, {160, false}, {199, false},
        {231, false}, {255, false}, {256, true},  {8364, true},
    };
    for (const auto &c : casos)
        QTest::newRow(qPrintable(QString::number(c.first))) << c.first << c.second;
}

void TstTexto::teclas_especiais()
{
    QFETCH(int, codigo);
    QFETCH(bool, esperado);
    QCOMPARE(ModPelk::teclas_especiais(codigo), esperado);
}

// Every occurrence of the symbol is removed, and the match is case-sensitive. An empty symbol, or
// a two-character one such as ".-", removes nothing even where that exact pair appears in the
// text.
void TstTexto::tirapict_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("simbolo");
    QTest::addColumn<QString>("esperado");

    QTest::newRow("pontos") << "12.345.678" << "." << "12345678";
    QTest::newRow("simbolos seguidos") << "1..2...3" << "." << "123";
    QTest::newRow("so o simbolo") << "///" << "/" << "";
    QTest::newRow("outros simbolos ficam") << "12.345-6/7" << "-" << "12.3456/7";
    QTest::newRow("simbolo ausente") << "12345" << "." << "12345";
    QTest::newRow("simbolo vazio") << "12.345" << "" << "12.345";
    QTest::newRow("simbolo de dois caracteres") << "12.-345.-6" << ".-" << "12.-345.-6";
    QTest::newRow("diferencia maiusculas") << "aAaA" << "a" << "AA";
}

void TstTexto::tirapict()
{
    QFETCH(QString, texto);
    QFETCH(QString, simbolo);
    QFETCH(QString, esperado);
    QCOMPARE(ModPelk::tirapict(texto, simbolo), esperado);
}

// Fields are counted from 1, and 0 or a negative number gives the first field. A field past the
// end gives an empty string. Only spaces are trimmed from the ends, so the tabs in "\t x \t" stay.
// With "-", the header "19.000.000-7 - EMPRESA TESTE" splits into "19.000.000", "7" and "EMPRESA
// TESTE".
void TstTexto::le_campo_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("separador");
    QTest::addColumn<int>("campo");
    QTest::addColumn<QString>("esperado");

    QTest::newRow("campo 1") << "a;b;;c" << ";" << 1 << "a";
    QTest::newRow("campo 2") << "a;b;;c" << ";" << 2 << "b";
    QTest::newRow("separadores vizinhos") << "a;b;;c" << ";" << 3 << "";
    QTest::newRow("ultimo campo") << "a;b;;c" << ";" << 4 << "c";
    QTest::newRow("alem do fim") << "a;b;;c" << ";" << 5 << "";
    QTest::newRow("campo 0 e o primeiro") << "a;b;;c" << ";" << 0 << "a";
    QTest::newRow("campo negativo e o primeiro") << "a;b;;c" << ";" << -3 << "a";
    QTest::newRow("texto vazio") << "" << ";" << 1 << "";
    QTest::newRow("sem separador, campo 1 inteiro") << "  abc def  " << ";" << 1 << "abc def";
    QTest::newRow("sem separador, campo 2 vazio") << "abc" << ";" << 2 << "";
    QTest::newRow("tira so espacos das pontas") << "\t x \t;y" << ";" << 1 << "\t x \t";
    QTest::newRow("cabecalho do contribuinte, ie sem digito")
        << "19.000.000-7 - EMPRESA TESTE" << "-" << 1 << "19.000.000";
    QTest::newRow("cabecalho do contribuinte, digito") << "19.000.000-7 - EMPRESA TESTE" << "-" << 2 << "7";
    QTest::newRow("cabecalho do contribuinte, nome") << "19.000.000-7 - EMPRESA TESTE" << "-" << 3
                                                     << "EMPRESA TESTE";
    QTest::newRow("situacao do ecf") << QString::fromUtf8("1200 (Alíquota  12,0%)") << "(" << 1 << "1200";
    QTest::newRow("linha de configuracao") << "Diretorio=C:\\RUV" << "=" << 2 << "C:\\RUV";
    // An empty separator splits on the non-breaking space only, never on an ordinary space or a
    // semicolon.
    QTest::newRow("separador vazio e o espaco inseparavel")
        << QString::fromUtf8("ab\u00A0 cd ") << "" << 2 << "cd";
    QTest::newRow("separador vazio nao separa no espaco")
        << "ab cd;ef" << "" << 1 << "ab cd;ef";
    QTest::newRow("separador vazio, sem o caractere, campo 2") << "ab cd" << "" << 2 << "";
    // A two-character separator splits nothing: field 1 is the whole trimmed text and field 2 is
    // empty.
    QTest::newRow("separador de dois caracteres, campo 1") << " a;;b " << ";;" << 1 << "a;;b";
    QTest::newRow("separador de dois caracteres, campo 2") << " a;;b " << ";;" << 2 << "";
}

void TstTexto::le_campo()
{
    QFETCH(QString, texto);
    QFETCH(QString, separador);
    QFETCH(int, campo);
    QFETCH(QString, esperado);
    QCOMPARE(ModPelk::Le_Campo(texto, separador, campo), esperado);
}

// Dates are DDMMYYYY. The helper returns 0 for a valid date or an empty string and 1 otherwise.
// Only the first eight characters are read. Years below 1000 are refused. The century rule
// applies, so 2000 is a leap year and 1900 and 2100 are not.
void TstTexto::criticaData_data()
{
    QTest::addColumn<QString>("data");
    QTest::addColumn<int>("esperado");

    QTest::newRow("vazio") << "" << 0;
    QTest::newRow("29/02/2016 bissexto") << "29022016" << 0;
    QTest::newRow("29/02/2015 nao bissexto") << "29022015" << 1;
    QTest::newRow("29/02/2000 secular bissexto") << "29022000" << 0;
    QTest::newRow("29/02/1900 secular comum") << "29021900" << 1;
    QTest::newRow("29/02/2100 secular comum") << "29022100" << 1;
    QTest::newRow("28/02/2015") << "28022015" << 0;
    QTest::newRow("30/02/2016") << "30022016" << 1;
    QTest::newRow("31/04/2015") << "31042015" << 1;
    QTest::newRow("30/04/2015") << "30042015" << 0;
    QTest::newRow("30/11/2015") << "30112015" << 0;
    QTest::newRow("31/12/2015") << "31122015" << 0;
    QTest::newRow("31/07/2015") << "31072015" << 0;
    QTest::newRow("01/01/2015") << "01012015" << 0;
    QTest::newRow("dia 00") << "00012015" << 1;
    QTest::newRow("dia 32") << "32012015" << 1;
    QTest::newRow("mes 00") << "01002015" << 1;
    QTest::newRow("mes 13") << "01132015" << 1;
    QTest::newRow("sete caracteres, ano curto") << "0101201" << 1;
    QTest::newRow("ano 0999") << "01010999" << 1;
    QTest::newRow("ano 1000") << "01011000" << 0;
    QTest::newRow("caracteres apos o oitavo ignorados") << "0101201599" << 0;
    QTest::newRow("data invalida seguida de mais caracteres") << "3104201501" << 1;
    QTest::newRow("mes em branco") << "01  2015" << 1;
    QTest::newRow("dia em branco") << "  012015" << 1;
    QTest::newRow("ano em branco") << "0101    " << 1;
    QTest::newRow("29/02 com branco dentro do ano") << "290220 4" << 1;
}

void TstTexto::criticaData()
{
    QFETCH(QString, data);
    QFETCH(int, esperado);
    QCOMPARE(ModPelk::Critica_Data(data), esperado);
}

// This pattern comes from the locale that executarTexto places in the environment before the
// application object exists.
void TstTexto::formatoDataCurta()
{
    // main() starts the process with a Brazilian locale.
    QCOMPARE(ModPelk::GetShortDateFormat(), QStringLiteral("dd/MM/yyyy"));
}

// Trace of the first row: "201", then the code "113000", then the header's digits "190000007",
// then "201503" for 03/2015, then "0", for 25 characters. A leading zero on the code is dropped,
// and a one-digit code still yields 25 characters with its zeros at the end. With no taxpayer or
// period set, the result is only 16 characters.
void TstTexto::monta_numero_gere_data()
{
    QTest::addColumn<QString>("contribuinte");
    QTest::addColumn<QString>("periodo");
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QString>("esperado");

    const QString cabecalho = QStringLiteral("19.000.000-7 - EMPRESA TESTE LTDA");
    QTest::newRow("113000 em 03/2015") << cabecalho << "03/2015" << "113000" << "2011130001900000072015030";
    QTest::newRow("121135 em 12/2016") << cabecalho << "12/2016" << "121135" << "2011211351900000072016120";
    QTest::newRow("codigo com brancos") << cabecalho << "03/2015" << " 113387 " << "2011133871900000072015030";
    QTest::newRow("codigo com zero a esquerda") << cabecalho << "03/2015" << "0113011" << "2011130111900000072015030";
    QTest::newRow("nome com hifen")
        << "19.123.456-7 - AUTO-PECAS SA" << "06/2017" << "113020" << "2011130201912345672017060";
    QTest::newRow("cabecalho vazio nao completa") << "" << "" << "113000" << "2011130000000000";
    QTest::newRow("codigo curto corta os zeros")
        << cabecalho << "03/2015" << "5" << "2015190000007201503000000";
}

void TstTexto::monta_numero_gere()
{
    QFETCH(QString, contribuinte);
    QFETCH(QString, periodo);
    QFETCH(QString, codigo);
    QFETCH(QString, esperado);

    // Start from an empty context, so the row with an empty header runs with no taxpayer at all.
    pelk::Contexto::atual().limpar();
    // The first 12 characters are just "19.000.000-7", so the company name, hyphens included,
    // never reaches the taxpayer setting.
    if (!contribuinte.isEmpty())
        pelk::teste::definirContribuinte(contribuinte.left(12));
    pelk::teste::definirDeclaracao(periodo, QStringLiteral("1"));
    QCOMPARE(ModPelk::monta_numero_gere(codigo), esperado);
}

// Codes that are not plain digits give an empty string. This holds for an empty code, one with an
// inner blank and one with a trailing letter, and none of them may show a message.
void TstTexto::monta_numero_gere_codigoNaoNumericoSemAviso()
{
    // The recorder is created before the calls, and its list of shown messages is checked once
    // they have all run.
    pelk::GravadorMensagens gravador;
    pelk::teste::definirContribuinte(QStringLiteral("190000007"));
    pelk::teste::definirDeclaracao(QStringLiteral("03/2015"), QStringLiteral("1"));

    for (const QString &codigo : {QStringLiteral("ABC"), QStringLiteral(""), QStringLiteral("11 3000"),
                                  QStringLiteral("113000X")})
        QCOMPARE(ModPelk::monta_numero_gere(codigo), QString());
    QVERIFY(gravador.mostradas().isEmpty());
}

// The file holding the single short line written here, a path that does not exist and an empty
// name are all refused.
void TstTexto::validaSintegra()
{
    // The temporary file is closed before validation, so its contents are flushed and the helper
    // opens it by name.
    QTemporaryFile arquivo;
    QVERIFY(arquivo.open());
    arquivo.write("10|...\r\n");
    arquivo.close();
    QVERIFY(!ModPelk::ValidaSintegra(arquivo.fileName()));
    QVERIFY(!ModPelk::ValidaSintegra(QStringLiteral("/nao/existe/sintegra.txt")));
    QVERIFY(!ModPelk::ValidaSintegra(QString()));
}

// This is the test program's own entry point. It is used instead of a shared one because the
// locale has to be set in the environment before QCoreApplication reads it.
static int executarTexto(int argc, char *argv[])
{
    // The short-date pattern is read from the system locale, which is fixed at start-up.
    qputenv("LC_ALL", "pt_BR.UTF-8");
    // LANG is set alongside LC_ALL, so the Brazilian locale is in the environment whichever of the
    // two the system locale lookup reads.
    qputenv("LANG", "pt_BR.UTF-8");
    QCoreApplication app(argc, argv);
    TstTexto teste;
    // This records the source directory for QTest before the tests run.
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&teste, argc, argv);
}

PELK_TESTE_PROPRIO(executarTexto)

#include "tst_texto.moc"
