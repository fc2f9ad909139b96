// The file's code page: which byte each character becomes, which characters are refused (and
// where), and the way back for the import.
#include "ProgramaTestes.h"
#include "CodigoPagina.h"

#include <QtTest>

using namespace pelk::transmissao;

class TstCodigoPagina : public QObject {
    Q_OBJECT

private slots:
    // Each character here maps to exactly one byte. ASCII and low controls stay as they are,
    // Windows punctuation lands in 0x80–0x9F, and the Latin-1 upper half keeps its code point. The
    // test also reads each byte string back to the same text.
    void caractereVira_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("ASCII") << QStringLiteral("A0 z~") << QByteArray("A0 z~");
        QTest::newRow("controle baixo") << QStringLiteral("\r\n\x7f") << QByteArray("\r\n\x7f");
        QTest::newRow("euro") << QStringLiteral("€") << QByteArray("\x80");
        QTest::newRow("S com caron") << QStringLiteral("Š") << QByteArray("\x8a");
        QTest::newRow("aspas e travessões") << QStringLiteral("‚„…“”–—") << QByteArray("\x82\x84\x85\x93\x94\x96\x97");
        QTest::newRow("ligaduras e Y trema") << QStringLiteral("ŒœŸž™") << QByteArray("\x8c\x9c\x9f\x9e\x99");
        QTest::newRow("cedilha e til") << QStringLiteral("çãÇÃ") << QByteArray("\xe7\xe3\xc7\xc3");
        QTest::newRow("Latin-1 alto") << QStringLiteral("\u00a0ºÁÿ") << QByteArray("\xa0\xba\xc1\xff");
        QTest::newRow("vazio") << QString() << QByteArray();
    }
    void caractereVira()
    {
        QFETCH(QString, texto);
        QFETCH(QByteArray, bytes);
        const Codificacao c = paraCodigoPagina(texto);
        QVERIFY(c.ok());
        QCOMPARE(c.bytes, bytes);
        QCOMPARE(deCodigoPagina(bytes), texto);
    }

    void caractereForaRecusado_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("posicao");
        QTest::addColumn<uint>("caractere");
        QTest::addColumn<QString>("nome");
        QTest::newRow("casa vaga 0x81") << QStringLiteral("ab\u0081c") << 3 << 0x81u << QStringLiteral("U+0081");
        QTest::newRow("casa vaga 0x9D") << QStringLiteral("\u009d") << 1 << 0x9Du << QStringLiteral("U+009D");
        QTest::newRow("seta") << QStringLiteral("Preço → 10") << 7 << 0x2192u << QStringLiteral("U+2192");
        QTest::newRow("ideograma") << QStringLiteral("税") << 1 << 0x7A0Eu << QStringLiteral("U+7A0E");
        // A character outside the basic plane is one character, not two.
        QTest::newRow("fora do plano básico") << QStringLiteral("x\U0001F600y→") << 2 << 0x1F600u << QStringLiteral("U+1F600");
        // A lone surrogate is refused under its own code, not replaced.
        QTest::newRow("substituto solto") << QString(QChar(0xD800)) << 1 << 0xD800u << QStringLiteral("U+D800");
    }
    void caractereForaRecusado()
    {
        QFETCH(QString, texto);
        QFETCH(int, posicao);
        QFETCH(uint, caractere);
        QFETCH(QString, nome);
        const Codificacao c = paraCodigoPagina(texto);
        QVERIFY(!c.ok());
        QCOMPARE(c.posicao, posicao);
        QCOMPARE(uint(c.caractere), caractere);
        QCOMPARE(c.nomeCaractere(), nome);
        QVERIFY(c.bytes.isEmpty());   // never a text with "?" in place of the character
    }

    // Every byte the page assigns comes back as itself; the five vacant ones cannot have been
    // written by us and read as the replacement character.
    void idaEVoltaDeTodosOsBytes()
    {
        // The five bytes the page leaves unassigned.
        const QByteArray vagos("\x81\x8d\x8f\x90\x9d");
        QByteArray todos;
        for (int b = 0; b < 256; ++b) {
            if (!vagos.contains(char(b)))
                todos.append(char(b));
        }
        // Each of the remaining 251 bytes decodes to one character and encodes back to the same
        // byte.
        const QString texto = deCodigoPagina(todos);
        QCOMPARE(texto.size(), todos.size());
        const Codificacao volta = paraCodigoPagina(texto);
        QVERIFY(volta.ok());
        QCOMPARE(volta.bytes, todos);

        // Vacant bytes decode to U+FFFD. The page cannot encode U+FFFD, so such text can never be
        // written back.
        const QString lidos = deCodigoPagina(vagos);
        QCOMPARE(lidos, QString(5, QChar(0xFFFD)));
        QVERIFY(!paraCodigoPagina(lidos).ok());
    }
};

PELK_TESTE_SEM_JANELAS(TstCodigoPagina)
#include "tst_codigo_pagina.moc"
