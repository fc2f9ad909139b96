// The amount rules of the form's fields: the key filter, the Brazilian-format reader, the item
// map and the numbered box that mirrors it.
#include "ProgramaTestes.h"
#include "ApoioFormulario.h"
#include "CaixaValor.h"
#include "MapaItens.h"
#include "ValoresFormulario.h"

#include <QClipboard>
#include <QSignalSpy>

using namespace pelk;
using namespace pelk::formulario;

// The test class for the amount rules; msgs records every message box the code under test shows,
// so a test can count boxes and read their text without a real dialog stopping the run.
class TstValores : public QObject {
    Q_OBJECT
    GravadorMensagens msgs;

private slots:
    // The recorder is installed once for the whole class, before any test, and is the service that
    // RetValor's error box reaches.
    void initTestCase() { instalarServicoMensagens(&msgs); }
    // Uninstalls the recorder before it is destroyed along with the test object.
    void cleanupTestCase() { instalarServicoMensagens(nullptr); }
    // Clearing the recorder before each test lets checks such as mostradas().size() == 1 count
    // only the boxes shown by that test.
    void init() { msgs.limpar(); }

    // Each row pairs a key code with what the filter must return. An allowed key comes back
    // unchanged and a swallowed key comes back as 0. Digits, comma, dot and backspace pass;
    // letters, minus, space and the other control keys named by the rows are dropped.
    void filtroDeTeclas_data()
    {
        QTest::addColumn<int>("tecla");
        QTest::addColumn<int>("esperado");
        QTest::newRow("digito 0") << int('0') << int('0');
        QTest::newRow("digito 9") << int('9') << int('9');
        QTest::newRow("virgula") << int(',') << int(',');
        QTest::newRow("ponto") << int('.') << int('.');
        QTest::newRow("backspace") << 8 << 8;
        QTest::newRow("letra") << int('a') << 0;
        QTest::newRow("menos") << int('-') << 0;
        QTest::newRow("enter") << 13 << 0;
        QTest::newRow("escape") << 27 << 0;
        QTest::newRow("copiar") << 3 << 0;
        QTest::newRow("colar") << 22 << 0;
        QTest::newRow("espaco") << int(' ') << 0;
    }
    void filtroDeTeclas()
    {
        QFETCH(int, tecla);
        QFETCH(int, esperado);
        // The free CampoValor and Dec0003::CampoValor must give the same answer on every row, so
        // every field of the form filters keys the same way.
        QCOMPARE(int(CampoValor(qint16(tecla))), esperado);
        QCOMPARE(int(Dec0003::CampoValor(qint16(tecla))), esperado);
    }

    void leituraBrasileira_data()
    {
        // Each row gives an input, whether it can be read, and the expected amount. The amount is
        // written in invariant notation, with a dot as the decimal point, so the expectation is
        // parsed by Moeda::lerInvariante rather than by the reader under test.
        QTest::addColumn<QVariant>("entrada");
        QTest::addColumn<bool>("legivel");
        QTest::addColumn<QString>("valor");   // invariant
        // An empty string, a null QVariant and blanks all read as zero, not as unreadable.
        QTest::newRow("vazio") << QVariant(QString()) << true << "0";
        QTest::newRow("celula nunca escrita") << QVariant() << true << "0";
        QTest::newRow("brancos") << QVariant(QStringLiteral("   ")) << true << "0";
        QTest::newRow("zero padrao") << QVariant(QStringLiteral("0,00")) << true << "0";
        QTest::newRow("milhar sem decimais") << QVariant(QStringLiteral("1.000")) << true << "1000";
        QTest::newRow("padrao") << QVariant(QStringLiteral("1.234,56")) << true << "1234.56";
        QTest::newRow("sem milhar") << QVariant(QStringLiteral("1234,56")) << true << "1234.56";
        QTest::newRow("pontos em qualquer lugar") << QVariant(QStringLiteral("1.2.3.4,56")) << true << "1234.56";
        // A dot only ever separates thousands and is dropped wherever it stands. So "1234.56"
        // reads as 123456, not 1234.56.
        QTest::newRow("ponto nao e decimal") << QVariant(QStringLiteral("1234.56")) << true << "123456";
        QTest::newRow("brancos em volta") << QVariant(QStringLiteral("  12,5 ")) << true << "12.5";
        // A leading minus is accepted, so a computed negative result read back from a field keeps
        // its sign.
        QTest::newRow("negativo calculado") << QVariant(QStringLiteral("-1.234,56")) << true << "-1234.56";
        QTest::newRow("numero") << QVariant(1234.5) << true << "1234.5";
        QTest::newRow("moeda") << QVariant::fromValue(Moeda::deCentavos(1999)) << true << "19.99";
        // A comma with no digits, a second comma, or a dot after the comma makes the text
        // unreadable.
        QTest::newRow("virgula sozinha") << QVariant(QStringLiteral(",")) << false << "";
        QTest::newRow("duas virgulas") << QVariant(QStringLiteral("1,,2")) << false << "";
        QTest::newRow("ponto depois da virgula") << QVariant(QStringLiteral("1,2.3")) << false << "";
        QTest::newRow("letras") << QVariant(QStringLiteral("abc")) << false << "";
    }
    void leituraBrasileira()
    {
        QFETCH(QVariant, entrada);
        QFETCH(bool, legivel);
        QFETCH(QString, valor);
        // lerValor reports an unreadable input as an empty optional, while RetValor always yields
        // a Moeda.
        const auto lido = lerValor(entrada);
        QCOMPARE(lido.has_value(), legivel);
        const Moeda r = RetValor(entrada);
        if (legivel) {
            // Both readers must agree with the invariant parse: "1.234,56" and "1234,56" both
            // equal the amount parsed from "1234.56".
            QCOMPARE(*lido, *Moeda::lerInvariante(valor));
            QCOMPARE(r, *lido);
            // A readable input never shows a box.
            QVERIFY(msgs.mostradas().isEmpty());
        } else {
            // The reader that goes on shows its box and counts zero.
            QCOMPARE(r, Moeda());
            // Exactly one box is shown. Its text starts with the support prefix, names the
            // Dec0003.RetValor procedure and carries a line reference.
            QCOMPARE(msgs.mostradas().size(), 1);
            QVERIFY(msgs.textos().first().startsWith(QStringLiteral("Informe ao Suporte:")));
            QVERIFY(msgs.textos().first().contains(QStringLiteral("no Projeto PELK.Dec0003.RetValor ")));
            QVERIFY(msgs.textos().first().contains(QStringLiteral(" na linha ")));
        }
    }

    void textoSimplesDeContagem()
    {
        // textoSimples drops trailing zero decimals: 1200 cents gives "12", and 1250 cents gives
        // "12,5" rather than "12,50".
        QCOMPARE(textoSimples(Moeda::deCentavos(1200)), QStringLiteral("12"));
        QCOMPARE(textoSimples(Moeda::deCentavos(1250)), QStringLiteral("12,5"));
    }

    void mapaGuardaOQueFoiDigitado()
    {
        MapaItens m;
        // definirTexto keeps the raw text, and lido parses it on demand: "1234" gives 123400
        // cents.
        m.definirTexto(24, QStringLiteral("1234"));
        QCOMPARE(*m.lido(24), Moeda::deCentavos(123400));
        // What was typed stays as typed until a program sets the value.
        QCOMPARE(m.texto(24), QStringLiteral("1234"));
        // Writing the parsed value back with definir replaces the text with the formatted form
        // "1.234,00".
        m.definir(24, *m.lido(24));
        QCOMPARE(m.texto(24), QStringLiteral("1.234,00"));

        // Unreadable text is stored verbatim. legivel is false and lido is empty, while RetValor
        // gives zero and shows one box.
        m.definirTexto(5, QStringLiteral("1,,2"));
        QVERIFY(!m.legivel(5));
        QVERIFY(!m.lido(5).has_value());
        QCOMPARE(m.texto(5), QStringLiteral("1,,2"));
        QCOMPARE(m.RetValor(5), Moeda());
        QCOMPARE(msgs.mostradas().size(), 1);

        // Setting an empty text leaves the item empty, and an empty item reads as zero with an
        // empty text.
        m.definirTexto(5, QString());
        QVERIFY(m.vazio(5));
        QCOMPARE(*m.lido(5), Moeda());
        QCOMPARE(m.texto(5), QString());

        m.definir(100, Moeda::deCentavos(1250));
        // Formato::Simples drops trailing zeros, while the default format always shows two
        // decimals, including "0,00" for zero.
        QCOMPARE(m.texto(100, MapaItens::Formato::Simples), QStringLiteral("12,5"));
        QCOMPARE(m.texto(100), QStringLiteral("12,50"));
        m.definir(1, Moeda());
        QCOMPARE(m.texto(1), QStringLiteral("0,00"));
        // The items were set in the order 24, 5, 100, 1, yet they are listed in ascending order,
        // and item 5, left empty, is not listed.
        QCOMPARE(m.itens(), (QList<int>{1, 24, 100}));
    }

    void mapaAvisaMudancasESaidasPorItem()
    {
        MapaItens m;
        // The spy counts the map-wide Change signal. The callbacks below count only the events of
        // their own item.
        QSignalSpy mudou(&m, &MapaItens::Change);
        int reacoes50 = 0, saidas51 = 0;
        QObject contexto;
        // contexto bounds the lifetime of the callbacks; both are registered before any value is
        // set.
        m.aoMudar(50, &contexto, [&] { ++reacoes50; });
        m.aoSair(51, &contexto, [&] { ++saidas51; });

        m.definir(50, Moeda::deCentavos(100));
        m.definir(50, Moeda::deCentavos(100));   // no change, no event
        // Setting text on item 52 also emits Change, so the two counted changes are the first
        // definir on 50 and this text.
        m.definirTexto(52, QStringLiteral("3"));
        QCOMPARE(mudou.size(), 2);
        QCOMPARE(reacoes50, 1);
        // Leaving item 50 fires no aoSair callback, because only item 51 has one.
        m.sair(50);
        m.sair(51);
        QCOMPARE(saidas51, 1);
        // limpar counts as a change of item 50, which raises its reactions from 1 to 2.
        m.limpar(50);
        QCOMPARE(reacoes50, 2);
    }

    void caixaEspelhaOMapa()
    {
        MapaItens m;
        QWidget janela;
        // The box is bound to item 24 of m and is owned by janela, which deletes it.
        auto *caixa = new CaixaValor(&m, 24, QStringLiteral("Txt_Item_024"), &janela);
        auto *outra = new QLineEdit(&janela);
        janela.show();
        // Keyboard events reach the box only once the window is really shown.
        QVERIFY(QTest::qWaitForWindowExposed(&janela));
        QSignalSpy saiu(&m, &MapaItens::LostFocus);

        caixa->setFocus();
        // The letter and the minus are filtered out while typing, leaving "12,5" in both the box
        // and the map.
        QTest::keyClicks(caixa, QStringLiteral("12a-,5"));
        QCOMPARE(caixa->text(), QStringLiteral("12,5"));
        QCOMPARE(*m.lido(24), Moeda::deCentavos(1250));
        // Backspace leaves "12,", which is still readable and gives 1200 cents.
        QTest::keyClick(caixa, Qt::Key_Backspace);
        QCOMPARE(*m.lido(24), Moeda::deCentavos(1200));

        // Setting the map updates the box in the other direction, using the formatted text.
        m.definir(24, Moeda::deCentavos(123456));
        QCOMPARE(caixa->text(), QStringLiteral("1.234,56"));
        QVERIFY(caixa->alignment() & Qt::AlignRight);

        // Moving focus to the other line edit emits LostFocus once, with the item number 24 as its
        // argument.
        outra->setFocus();
        QCOMPARE(saiu.size(), 1);
        QCOMPARE(saiu.first().first().toInt(), 24);
    }

    // A paste reaches the numbered box as typing would: through CampoValor, into the map.
    void caixaColaComoDigitado_data()
    {
        QTest::addColumn<QString>("colado");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<qint64>("centavos");
        QTest::newRow("valor formatado") << "1.234,56" << "1.234,56" << qint64(123456);
        // The letters, "$", the space and the minus are all filtered, so only "1.234,56" arrives.
        QTest::newRow("letras e sinal caem") << "R$ -1.234,56" << "1.234,56" << qint64(123456);
        QTest::newRow("nada aproveitavel") << "abc" << "" << qint64(0);
    }
    void caixaColaComoDigitado()
    {
        QFETCH(QString, colado);
        QFETCH(QString, texto);
        QFETCH(qint64, centavos);
        MapaItens m;
        QWidget janela;
        auto *caixa = new CaixaValor(&m, 24, QStringLiteral("Txt_Item_024"), &janela);
        janela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&janela));
        caixa->setFocus();
        // The paste goes through the system clipboard, so the text must be set before Ctrl+V is
        // sent.
        QGuiApplication::clipboard()->setText(colado);
        QTest::keyClick(caixa, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(caixa->text(), texto);
        // value_or(Moeda()) reads an empty or unset item as zero, so the "abc" row compares
        // against 0 cents.
        QCOMPARE(m.lido(24).value_or(Moeda()), Moeda::deCentavos(centavos));
    }
};

PELK_TESTE(TstValores)
#include "tst_valores.moc"
