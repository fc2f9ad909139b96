// The check value of a line, the field kinds of the declaration file, and the line builder and
// sink that put them together.
#include "ProgramaTestes.h"
#include "CamposArquivo.h"
#include "Moeda.h"
#include "SaidaLinhas.h"

#include <QBuffer>
#include <QDate>
#include <QtTest>

using namespace pelk;
using namespace pelk::transmissao;

// Registers SeFaltar with Qt's meta-type system, so the data table can hold it in a column through
// addColumn<SeFaltar> and QFETCH.
Q_DECLARE_METATYPE(pelk::transmissao::SeFaltar)

namespace {

// Parses money written the Brazilian way with Moeda::lerBr and wraps it in a QVariant. The parse
// result is dereferenced without a check, so only texts that parse may be passed.
QVariant reais(const char *texto)
{
    return QVariant::fromValue(*Moeda::lerBr(QString::fromUtf8(texto)));
}

// One writer by the name the table gives it; the field is named "F" in every case.
Campo escreverCampo(const QString &tipo, int largura, const QVariant &valor, SeFaltar seFaltar)
{
    const QString f = QStringLiteral("F");
    // Only the names in the table select a writer. "esquerda" ignores seFaltar. For "codigo", the
    // policy becomes the default text: Para gives an empty default, so a null value is refused,
    // and any other policy gives "0". An unknown name such as "literal" falls through to a literal
    // of the value's text, and width and policy go unused.
    if (tipo == QLatin1String("texto"))
        return campo::texto(f, valor, largura, seFaltar);
    if (tipo == QLatin1String("digitos"))
        return campo::digitos(f, valor, largura, seFaltar);
    if (tipo == QLatin1String("valor"))
        return campo::valor(f, valor, largura, seFaltar);
    if (tipo == QLatin1String("esquerda"))
        return campo::valorEsquerda(f, valor, largura);
    if (tipo == QLatin1String("data"))
        return campo::data(f, valor, seFaltar);
    if (tipo == QLatin1String("codigo"))
        return campo::codigo(f, valor, seFaltar == SeFaltar::Para ? QString() : QStringLiteral("0"));
    return campo::literal(valor.toString());
}

}  // namespace

class TstCamposArquivo : public QObject {
    Q_OBJECT

private slots:
    // Each row pairs the raw bytes of a line with the four-character text Calculo_crc must return.
    // Empty input gives "0000", and the one-letter row shows the result padded with leading zeros.
    void valorDeVerificacao_data()
    {
        QTest::addColumn<QByteArray>("linha");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("abc") << QByteArray("abc") << QStringLiteral("1378");
        QTest::newRow("trailer") << QByteArray("Z000002") << QStringLiteral("2532");
        QTest::newRow("uma letra, zeros à esquerda") << QByteArray("S") << QStringLiteral("0166");
        // These are the same bytes linhaFechada builds before its check value, and "7667" is the
        // suffix that test expects there.
        QTest::newRow("item") << QByteArray("I0002400000123456    ") << QStringLiteral("7667");
        // Bytes above 0x7F weigh as the unsigned values they are, and the weights start over after
        // position 8.
        QTest::newRow("acentos") << QByteArray("A\xe7\xe3o \xc7\xe9 \x8a\x80 \xff") << QStringLiteral("3386");
        QTest::newRow("vazia") << QByteArray() << QStringLiteral("0000");
    }
    void valorDeVerificacao()
    {
        QFETCH(QByteArray, linha);
        QFETCH(QString, esperado);
        QCOMPARE(Calculo_crc(linha), esperado);
    }

    void campoEscrito_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<int>("largura");
        QTest::addColumn<QVariant>("valor");
        QTest::addColumn<SeFaltar>("seFaltar");
        QTest::addColumn<QByteArray>("esperado");   // empty: refused, naming the field
        // Short names keep the rows on one line: blanks, zeros, or refusal when the value is
        // missing.
        const auto B = SeFaltar::Branco, Z = SeFaltar::Zeros, P = SeFaltar::Para;
        const QVariant nulo;

        QTest::newRow("literal") << "literal" << 0 << QVariant(QStringLiteral("0216")) << P << QByteArray("0216");

        const QString nome60 = QStringLiteral("COMERCIO DE ALIMENTOS E BEBIDAS SAO JOAO BATISTA LTDA-EPP XX");
        // Text longer than the width is cut to the first 50 characters, not refused.
        QTest::newRow("texto cortado") << "texto" << 50 << QVariant(nome60) << B << nome60.left(50).toLatin1();
        // Á becomes the single byte 0xC1, and the text is padded on the right with spaces to width
        // 8.
        QTest::newRow("texto com acento") << "texto" << 8 << QVariant(QStringLiteral("Ávila")) << B << QByteArray("\xc1vila   ");
        // An empty string is not a missing value: even under Para it is written as blanks.
        QTest::newRow("texto vazio") << "texto" << 3 << QVariant(QString()) << P << QByteArray("   ");
        QTest::newRow("texto nulo em branco") << "texto" << 4 << nulo << B << QByteArray("    ");
        QTest::newRow("texto nulo para") << "texto" << 4 << nulo << P << QByteArray();
        // A character the code page lacks is refused only when it lies inside the kept width. In
        // "ab→" cut to 2, the arrow is never encoded.
        QTest::newRow("texto fora da página") << "texto" << 9 << QVariant(QStringLiteral("a→b")) << B << QByteArray();
        QTest::newRow("texto fora, além do corte") << "texto" << 2 << QVariant(QStringLiteral("ab→")) << B << QByteArray("ab");
        // A character of the Windows band among plain ones, and one past the width that is cut away.
        QTest::newRow("texto com euro") << "texto" << 5 << QVariant(QStringLiteral("a€b")) << B << QByteArray("a\x80" "b  ");
        QTest::newRow("texto com euro cortado") << "texto" << 2 << QVariant(QStringLiteral("ab€")) << B << QByteArray("ab");

        // Digits are right-aligned with zeros. The double 24.0 counts as a whole number, and a
        // text of digits is kept as it is.
        QTest::newRow("dígitos 123 em 7") << "digitos" << 7 << QVariant(123) << P << QByteArray("0000123");
        QTest::newRow("dígitos de double") << "digitos" << 5 << QVariant(24.0) << P << QByteArray("00024");
        QTest::newRow("dígitos de texto") << "digitos" << 14 << QVariant(QStringLiteral("12345678901")) << P << QByteArray("00012345678901");
        // Leading zeros and surrounding blanks are dropped before the width check, so "000123"
        // fits in 3 and " 0000 " becomes a single 0 padded to "000".
        QTest::newRow("dígitos zeros à esquerda") << "digitos" << 3 << QVariant(QStringLiteral("000123")) << P << QByteArray("123");
        QTest::newRow("dígitos só zeros") << "digitos" << 3 << QVariant(QStringLiteral(" 0000 ")) << P << QByteArray("000");
        QTest::newRow("dígitos zero") << "digitos" << 1 << QVariant(0) << P << QByteArray("0");
        // Text with letters is written left-aligned and padded with blanks instead of zeros. It is
        // still refused when longer than the width, as the "série longa demais" row shows.
        QTest::newRow("série com letras vira texto") << "digitos" << 10 << QVariant(QStringLiteral("BE0512SC")) << P << QByteArray("BE0512SC  ");
        QTest::newRow("dígitos texto vazio") << "digitos" << 5 << QVariant(QStringLiteral("")) << P << QByteArray("     ");
        QTest::newRow("dígitos nulo em branco") << "digitos" << 5 << nulo << B << QByteArray("     ");
        QTest::newRow("dígitos nulo para") << "digitos" << 5 << nulo << P << QByteArray();
        // Too many digits are refused rather than cut, unlike text. Negative and fractional
        // numbers are refused too.
        QTest::newRow("dígitos demais") << "digitos" << 3 << QVariant(1234) << P << QByteArray();
        QTest::newRow("dígitos texto demais") << "digitos" << 3 << QVariant(QStringLiteral("1234")) << P << QByteArray();
        QTest::newRow("série longa demais") << "digitos" << 4 << QVariant(QStringLiteral("AB12345")) << P << QByteArray();
        QTest::newRow("dígitos negativo") << "digitos" << 3 << QVariant(-1) << P << QByteArray();
        QTest::newRow("dígitos fracionário") << "digitos" << 3 << QVariant(1.5) << P << QByteArray();

        // Amounts are written as whole cents, right-aligned with zeros. 1.234,56 gives 123456,
        // padded to 15. The database text "17" is read as 17 reais, giving 1700.
        QTest::newRow("valor 1.234,56 em 15") << "valor" << 15 << reais("1.234,56") << P << QByteArray("000000000123456");
        QTest::newRow("valor double") << "valor" << 15 << QVariant(1234.56) << P << QByteArray("000000000123456");
        QTest::newRow("valor texto do banco") << "valor" << 15 << QVariant(QStringLiteral("17")) << P << QByteArray("000000000001700");
        // Half a cent rounds up (0,005 gives 1), and anything below half rounds down (0,0049 gives
        // 0).
        QTest::newRow("valor meio centavo sobe") << "valor" << 4 << reais("0,005") << P << QByteArray("0001");
        QTest::newRow("valor abaixo do meio") << "valor" << 4 << reais("0,0049") << P << QByteArray("0000");
        // 999,99 gives 99999, which exactly fills width 5. 1.000,00 gives 100000, six digits,
        // which is refused.
        QTest::newRow("valor no limite da largura") << "valor" << 5 << reais("999,99") << P << QByteArray("99999");
        // Under Zeros a missing amount becomes a full width of zeros.
        QTest::newRow("valor nulo zeros") << "valor" << 15 << nulo << Z << QByteArray("000000000000000");
        QTest::newRow("valor nulo para") << "valor" << 15 << nulo << P << QByteArray();
        QTest::newRow("valor não cabe") << "valor" << 5 << reais("1.000,00") << P << QByteArray();
        QTest::newRow("valor negativo") << "valor" << 15 << reais("-0,01") << P << QByteArray();
        QTest::newRow("valor que não é número") << "valor" << 15 << QVariant(QStringLiteral("abc")) << P << QByteArray();

        // valorEsquerda writes the cents as 11 zero-padded digits, left-aligned and padded with
        // blanks to the width. A negative amount gets a leading minus, and -0,005 rounds away from
        // zero to -1 cent. Thirteen digits are written without padding.
        QTest::newRow("esquerda 1.234,56") << "esquerda" << 15 << reais("1.234,56") << P << QByteArray("00000123456    ");
        QTest::newRow("esquerda 0,01") << "esquerda" << 15 << reais("0,01") << P << QByteArray("00000000001    ");
        QTest::newRow("esquerda negativo") << "esquerda" << 15 << reais("-1.234,56") << P << QByteArray("-00000123456   ");
        QTest::newRow("esquerda meio centavo negativo") << "esquerda" << 15 << reais("-0,005") << P << QByteArray("-00000000001   ");
        QTest::newRow("esquerda mais de 11 dígitos") << "esquerda" << 15 << reais("99.999.999.999,99") << P << QByteArray("9999999999999  ");
        // valorEsquerda takes no policy, so a missing value is refused even when Z is passed.
        QTest::newRow("esquerda nulo sempre para") << "esquerda" << 15 << nulo << Z << QByteArray();
        // "-123456789012" is 13 characters, which is more than width 12.
        QTest::newRow("esquerda não cabe") << "esquerda" << 12 << reais("-1.234.567.890,12") << P << QByteArray();

        // Dates are written as yyyyMMdd. They come from a QDate or from database text
        // "yyyy-MM-dd", which may carry a time and surrounding blanks. Dates that do not exist are
        // refused. Year 1 is padded to four digits, while year 0 is refused.
        QTest::newRow("data") << "data" << 8 << QVariant(QDate(2015, 7, 31)) << P << QByteArray("20150731");
        QTest::newRow("data do banco") << "data" << 8 << QVariant(QStringLiteral("2015-07-01")) << P << QByteArray("20150701");
        QTest::newRow("data e hora do banco") << "data" << 8 << QVariant(QStringLiteral("2015-07-01 00:00:00")) << P << QByteArray("20150701");
        QTest::newRow("data nula em branco") << "data" << 8 << nulo << B << QByteArray("        ");
        QTest::newRow("data nula para") << "data" << 8 << nulo << P << QByteArray();
        QTest::newRow("data inválida") << "data" << 8 << QVariant(QStringLiteral("31/13/2015")) << P << QByteArray();
        QTest::newRow("data do banco com brancos") << "data" << 8 << QVariant(QStringLiteral(" 2015-07-01 ")) << P << QByteArray("20150701");
        QTest::newRow("data do banco que não existe") << "data" << 8 << QVariant(QStringLiteral("2015-02-29")) << P << QByteArray();
        QTest::newRow("data do banco no ano 1") << "data" << 8 << QVariant(QStringLiteral("0001-01-01")) << P << QByteArray("00010101");
        QTest::newRow("data do banco no ano 0") << "data" << 8 << QVariant(QStringLiteral("0000-12-31")) << P << QByteArray();

        // codigo gets no width; the row's width goes unused, and a two-character value is refused.
        QTest::newRow("código") << "codigo" << 1 << QVariant(QStringLiteral("1")) << P << QByteArray("1");
        QTest::newRow("código nulo com padrão") << "codigo" << 1 << nulo << B << QByteArray("0");
        QTest::newRow("código nulo para") << "codigo" << 1 << nulo << P << QByteArray();
        QTest::newRow("código longo") << "codigo" << 1 << QVariant(QStringLiteral("12")) << P << QByteArray();
    }
    void campoEscrito()
    {
        QFETCH(QString, tipo);
        QFETCH(int, largura);
        QFETCH(QVariant, valor);
        QFETCH(SeFaltar, seFaltar);
        QFETCH(QByteArray, esperado);
        const Campo c = escreverCampo(tipo, largura, valor, seFaltar);
        // An empty expectation means refusal. The failure must name the field "F" and give a
        // non-empty reason. In the other branch, the failure text is read only when the field
        // failed, to print why.
        if (esperado.isEmpty()) {
            QVERIFY(!c.ok());
            QCOMPARE(c.falha().campo, QStringLiteral("F"));
            QVERIFY(!c.falha().motivo.isEmpty());
        } else {
            QVERIFY2(c.ok(), qPrintable(c.ok() ? QString() : c.falha().texto()));
            QCOMPARE(c.valor(), esperado);
        }
    }

    void linhaFechada()
    {
        // The fields join into 21 bytes: "I" (1), "00024" (5) and valorEsquerda at its default
        // width of 15. fechar(25) accepts a total that includes the 4-character check value, then
        // appends that value and CRLF.
        Linha l;
        l << campo::literal(QStringLiteral("I")) << campo::digitos(QStringLiteral("NUM_ITEM"), 24, 5, SeFaltar::Branco)
          << campo::valorEsquerda(QStringLiteral("VAL_ITEM"), reais("1.234,56"));
        const Campo pronta = l.fechar(25);
        QVERIFY(pronta.ok());
        QCOMPARE(pronta.valor(), QByteArray("I0002400000123456    7667\r\n"));

        // With 26 requested, the 25 bytes no longer match, so the line is refused. The failure
        // names "I", the line's first field.
        const Campo curta = l.fechar(26);
        QVERIFY(!curta.ok());
        QCOMPARE(curta.falha().campo, QStringLiteral("I"));
    }

    // The first field that fails is what the line answers; later fields do not hide it.
    void linhaComCampoRecusado()
    {
        Linha l;
        // TIPO fails because it is missing under Para. NUM_NOTA fails because 123456789 does not
        // fit in 7. fechar() is called with no expected length.
        l << campo::literal(QStringLiteral("N")) << campo::texto(QStringLiteral("TIPO"), QVariant(), 1, SeFaltar::Para)
          << campo::digitos(QStringLiteral("NUM_NOTA"), 123456789, 7, SeFaltar::Para);
        const Campo r = l.fechar();
        QVERIFY(!r.ok());
        QCOMPARE(r.falha().campo, QStringLiteral("TIPO"));
    }

    void saidaGravaEConta()
    {
        QBuffer buffer;
        QVERIFY(buffer.open(QIODevice::WriteOnly));
        // The lines pass to the device byte for byte, and linhas() counts each successful write.
        SaidaLinhas saida(buffer);
        for (const char *l : {"A1\r\n", "S2\r\n", "I3\r\n"})
            QVERIFY(saida.escrever(QByteArray(l)).ok());
        QCOMPARE(buffer.data(), QByteArray("A1\r\nS2\r\nI3\r\n"));
        QCOMPARE(saida.linhas(), 3);
        QCOMPARE(saida.contagemTrailer(), 3);   // S, I and the trailer itself

        // The buffer is never opened, so the write fails and the count stays at zero.
        QBuffer fechado;
        SaidaLinhas semDispositivo(fechado);
        QVERIFY(!semDispositivo.escrever(QByteArray("A\r\n")).ok());
        QCOMPARE(semDispositivo.linhas(), 0);
    }
};

PELK_TESTE_SEM_JANELAS(TstCamposArquivo)
#include "tst_campos_arquivo.moc"
