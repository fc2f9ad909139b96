// The report-style list and the two helpers that lay out and fill it.
#include "ProgramaTestes.h"
#include "Erro.h"
#include "ListView.h"
#include "Mensagens.h"
#include "ModPelk.h"
#include "Moeda.h"

#include <QDate>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

using pelk::ListView;

namespace {

// "key|title|width" of every column, width 0 for a hidden one.
QStringList descreverColunas(const ListView &lista)
{
    // Hidden columns are reported with width 0 whatever width they keep, so the expected lists do
    // not depend on that width.
    QStringList d;
    for (int i = 0; i < lista.columnCount(); ++i)
        d << lista.columnKey(i) + QLatin1Char('|') + lista.columnTitle(i) + QLatin1Char('|')
                 + QString::number(lista.isColumnHidden(i) ? 0 : lista.columnWidth(i));
    return d;
}

// One text per column, hidden columns included.
QStringList textosDaLinha(const ListView &lista, int linha)
{
    QStringList t;
    for (int c = 0; c < lista.columnCount(); ++c)
        t << lista.text(linha, c);
    return t;
}

// "a;b;c;" from a count: the items "<prefixo>0", "<prefixo>1", …
QString itensNumerados(const QString &prefixo, int n)
{
    // Each item gets its trailing ';', because Monta_List_View and Preenche_List_View drop a last
    // item without one.
    QString t;
    for (int i = 0; i < n; ++i)
        t += prefixo + QString::number(i) + QLatin1Char(';');
    return t;
}

// The formats the document lists give their columns, by name.
ListView::Formato formatoChamado(const QString &nome)
{
    // An unknown name, including "", gives an empty format, which leaves the column unformatted.
    // "cnpj" masks digits as a CNPJ or CPF, e.g. "11222333000181" as "11.222.333/0001-81". "cinco
    // digitos" pads to five places, e.g. 120 as "00120".
    if (nome == QLatin1String("cnpj"))
        return [](const QVariant &v) { return ModPelk::Mascara_Tudo(v.toString()); };
    if (nome == QLatin1String("cinco digitos"))
        return [](const QVariant &v) { return v.toString().rightJustified(5, QLatin1Char('0')); };
    return {};
}

QIcon iconeDeCor(Qt::GlobalColor cor)
{
    // A solid 16×16 square, so that one sampled pixel tells which icon a cell shows.
    QPixmap p(16, 16);
    p.fill(cor);
    return QIcon(p);
}

}  // namespace

class TstListView : public QObject {
    Q_OBJECT

    pelk::GravadorMensagens m_mensagens;

    // Every recorded box is the helper's error box with this description.
    void verificarCaixas(const QString &procedimento, const QString &descricao, int quantidade)
    {
        // The count must match exactly, and each text must be the description, a CR LF, "in
        // PELK.ModPelk.", the procedure and " at line " with a number.
        const QStringList textos = m_mensagens.textos();
        QCOMPARE(textos.size(), quantidade);
        const QRegularExpression forma(QStringLiteral("^") + QRegularExpression::escape(descricao)
                                       + QStringLiteral("\r\nin PELK\\.ModPelk\\.") + procedimento
                                       + QStringLiteral(" at line \\d+$"));
        for (const QString &t : textos)
            QVERIFY2(forma.match(t).hasMatch(), qPrintable(t));
    }

private slots:
    // Messages are cleared before each test function, so each counts only its own boxes.
    void init() { m_mensagens.limpar(); }

    // ---- Monta_List_View ----

    void montaColunas_data()
    {
        // Each visible column gets (largura - 50) divided by the visible count, counting at most
        // 8, minus 1. At 650, three columns get 600 / 3 - 1 = 199, two get 299, one gets 599, and
        // nine get 600 / 8 - 1 = 74. At 651 the share 200.33 becomes 200; at 100 it falls below
        // the minimum of 40. Hidden keys count on from the visible ones (Coluna03, Coluna04), or
        // from Coluna00 when there are none.
        QTest::addColumn<int>("largura");
        QTest::addColumn<QString>("visiveis");
        QTest::addColumn<QString>("ocultos");
        QTest::addColumn<QStringList>("esperado");

        QTest::newRow("três visíveis, duas ocultas vazias")
            << 650 << QStringLiteral("Inscrição;Período;Tipo Declaração;") << QStringLiteral(";;")
            << QStringList{"Coluna00|Inscrição|199", "Coluna01|Período|199", "Coluna02|Tipo Declaração|199",
                           "Coluna03||0", "Coluna04||0"};
        QTest::newRow("duas visíveis, uma oculta com título")
            << 650 << QStringLiteral("Inscrição;Contribuinte;") << QStringLiteral("Cod.Contrib;")
            << QStringList{"Coluna00|Inscrição|299", "Coluna01|Contribuinte|299", "Coluna02|Cod.Contrib|0"};
        QTest::newRow("nove visíveis dividem por oito")
            << 650 << itensNumerados(QStringLiteral("C"), 9) << QString()
            << QStringList{"Coluna00|C0|74", "Coluna01|C1|74", "Coluna02|C2|74", "Coluna03|C3|74", "Coluna04|C4|74",
                           "Coluna05|C5|74", "Coluna06|C6|74", "Coluna07|C7|74", "Coluna08|C8|74"};
        QTest::newRow("oito visíveis dividem por oito")
            << 650 << itensNumerados(QStringLiteral("C"), 8) << QString()
            << QStringList{"Coluna00|C0|74", "Coluna01|C1|74", "Coluna02|C2|74", "Coluna03|C3|74", "Coluna04|C4|74",
                           "Coluna05|C5|74", "Coluna06|C6|74", "Coluna07|C7|74"};
        QTest::newRow("largura fracionária arredonda")
            << 651 << QStringLiteral("A;B;C;") << QString()
            << QStringList{"Coluna00|A|199", "Coluna01|B|199", "Coluna02|C|199"};
        QTest::newRow("lista estreita fica na largura mínima")
            << 100 << QStringLiteral("A;B;C;") << QString()
            << QStringList{"Coluna00|A|40", "Coluna01|B|40", "Coluna02|C|40"};
        QTest::newRow("ocultas vazias não criam coluna")
            << 650 << QStringLiteral("A;B;") << QString() << QStringList{"Coluna00|A|299", "Coluna01|B|299"};
        QTest::newRow("visíveis vazias: só as ocultas, numeradas de zero")
            << 650 << QString() << QStringLiteral("X;Y;") << QStringList{"Coluna00|X|0", "Coluna01|Y|0"};
        QTest::newRow("último item sem ';' se perde")
            << 650 << QStringLiteral("A;B") << QStringLiteral("X;Y") << QStringList{"Coluna00|A|599", "Coluna01|X|0"};
        QTest::newRow("texto sem ';' não tem itens")
            << 650 << QStringLiteral("Inscrição") << QStringLiteral("Oculta") << QStringList{};
        QTest::newRow("itens vazios contam")
            << 650 << QStringLiteral(";;") << QString() << QStringList{"Coluna00||299", "Coluna01||299"};
    }

    void montaColunas()
    {
        QFETCH(int, largura);
        QFETCH(QString, visiveis);
        QFETCH(QString, ocultos);
        QFETCH(QStringList, esperado);

        ListView lista;
        lista.resize(largura, 200);
        ModPelk::Monta_List_View(&lista, 10, visiveis, QString(), ocultos);

        QCOMPARE(descreverColunas(lista), esperado);
        QVERIFY(m_mensagens.textos().isEmpty());
        // Every column made here is left-aligned.
        for (int i = 0; i < lista.columnCount(); ++i)
            QCOMPARE(lista.columnAlignment(i) & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    }

    // Each property is first set to the opposite of what Monta_List_View gives, so each check
    // shows the helper itself sets it.
    void montaAparencia()
    {
        ListView lista;
        lista.setMultiSelect(true);
        lista.setAllowColumnReorder(false);
        lista.setBorderStyle(ListView::Borda::Nenhuma);
        lista.setGridLines(false);
        ModPelk::Monta_List_View(&lista, 62, QStringLiteral("A;"), QString(), QString());

        QVERIFY(lista.allowColumnReorder());
        QVERIFY(lista.header()->sectionsMovable());
        QVERIFY(!lista.multiSelect());
        QCOMPARE(lista.selectionMode(), QAbstractItemView::SingleSelection);
        QCOMPARE(lista.borderStyle(), ListView::Borda::Simples);
        QCOMPARE(lista.labelEdit(), ListView::EdicaoRotulo::Manual);
        QCOMPARE(lista.editTriggers(), QAbstractItemView::NoEditTriggers);
        QVERIFY(lista.gridLines());
        QCOMPARE(lista.view(), ListView::Vista::Relatorio);
    }

    void montaMantemColunasExistentes()
    {
        ListView lista;
        lista.resize(650, 200);
        // A column added beforehand keeps its key, title and width. The helper's keys still start
        // at Coluna00, numbered by item rather than by column count.
        lista.addColumn(QStringLiteral("Outra"), QStringLiteral("Da Tela"), 120);
        ModPelk::Monta_List_View(&lista, 10, QStringLiteral("A;B;"), QString(), QString());
        QCOMPARE(descreverColunas(lista),
                 (QStringList{"Outra|Da Tela|120", "Coluna00|A|299", "Coluna01|B|299"}));
    }

    // A second call on the same list: each repeated key is refused with its own box, the
    // new ones are still added.
    void montaChaveRepetida()
    {
        ListView lista;
        lista.resize(650, 200);
        ModPelk::Monta_List_View(&lista, 10, QStringLiteral("A;B;"), QString(), QString());
        // The second call's keys restart at Coluna00, so "X" and "Y" collide with A's and B's keys
        // and are refused, one box each. "Z" becomes Coluna02, with the width for three columns,
        // 199.
        ModPelk::Monta_List_View(&lista, 10, QStringLiteral("X;Y;Z;"), QString(), QString());

        verificarCaixas(QStringLiteral("Monta_List_View"), QStringLiteral("A chave não é única na coleção"), 2);
        QCOMPARE(descreverColunas(lista), (QStringList{"Coluna00|A|299", "Coluna01|B|299", "Coluna02|Z|199"}));
    }

    void montaLimiteDeItens_data()
    {
        // A list takes at most 101 columns. With 100 visible and 1 hidden, everything fits; with 3
        // hidden, 2 are refused. With 103 visible, 101 become columns, and the 2 extra visible
        // items and both hidden ones are refused: 4 boxes, one per item.
        QTest::addColumn<int>("visiveis");
        QTest::addColumn<int>("ocultos");
        QTest::addColumn<int>("colunasVisiveis");
        QTest::addColumn<int>("colunasOcultas");
        QTest::addColumn<int>("caixas");

        QTest::newRow("101 itens cabem") << 100 << 1 << 100 << 1 << 0;
        QTest::newRow("ocultas além do limite") << 100 << 3 << 100 << 1 << 2;
        QTest::newRow("visíveis além do limite") << 103 << 2 << 101 << 0 << 4;
    }

    void montaLimiteDeItens()
    {
        QFETCH(int, visiveis);
        QFETCH(int, ocultos);
        QFETCH(int, colunasVisiveis);
        QFETCH(int, colunasOcultas);
        QFETCH(int, caixas);

        ListView lista;
        lista.resize(850, 200);
        ModPelk::Monta_List_View(&lista, 10, itensNumerados(QStringLiteral("V"), visiveis), QString(),
                                 itensNumerados(QStringLiteral("O"), ocultos));

        verificarCaixas(QStringLiteral("Monta_List_View"), QStringLiteral("Índice fora do intervalo"), caixas);
        QCOMPARE(lista.columnCount(), colunasVisiveis + colunasOcultas);
        for (int i = 0; i < colunasVisiveis; ++i) {
            QCOMPARE(lista.columnTitle(i), QStringLiteral("V") + QString::number(i));
            QCOMPARE(lista.columnWidth(i), 99);   // (850 - 50) / 8 - 1
        }
        for (int i = colunasVisiveis; i < lista.columnCount(); ++i) {
            QCOMPARE(lista.columnTitle(i), QStringLiteral("O") + QString::number(i - colunasVisiveis));
            QVERIFY(lista.isColumnHidden(i));
        }
        // The key pads its index to at least two digits, so the 101st column is "Coluna100".
        QCOMPARE(lista.columnKey(lista.columnCount() - 1),
                 QStringLiteral("Coluna") + QString::number(lista.columnCount() - 1).rightJustified(2, QLatin1Char('0')));
    }

    void montaSemLista()
    {
        // A null list gives one error box per call, naming the procedure, and the call returns.
        ModPelk::Monta_List_View(nullptr, 10, QStringLiteral("A;"), QString(), QString());
        ModPelk::Preenche_List_View(nullptr, QStringLiteral("a;"), 1);
        QCOMPARE(m_mensagens.textos().size(), 2);
        QVERIFY(m_mensagens.textos().at(0).contains(QStringLiteral("in PELK.ModPelk.Monta_List_View at line ")));
        QVERIFY(m_mensagens.textos().at(1).contains(QStringLiteral("in PELK.ModPelk.Preenche_List_View at line ")));
    }

    // ---- Preenche_List_View ----

    void preencheLinha_data()
    {
        // The list has five columns: three visible and two untitled hidden ones. Values fill them
        // in order, hidden ones included. An icon of -1 becomes 1, and 0 means no icon. A part
        // after the last ';' is dropped. With seven values, the sixth and seventh are each refused
        // with a box.
        QTest::addColumn<QString>("valores");
        QTest::addColumn<int>("icone");
        QTest::addColumn<QStringList>("textos");
        QTest::addColumn<int>("iconeEsperado");
        QTest::addColumn<int>("caixas");

        QTest::newRow("uma coluna por valor, ocultas incluídas")
            << QStringLiteral("19.123.456-7;04/2009;1-ORIGINAL;1;3;") << 2
            << QStringList{"19.123.456-7", "04/2009", "1-ORIGINAL", "1", "3"} << 2 << 0;
        QTest::newRow("texto vazio dá linha vazia com o ícone")
            << QString() << 4 << QStringList{"", "", "", "", ""} << 4 << 0;
        QTest::newRow("ícone negativo vira 1") << QStringLiteral("a;") << -1 << QStringList{"a", "", "", "", ""} << 1 << 0;
        QTest::newRow("ícone zero fica sem ícone") << QStringLiteral("a;") << 0 << QStringList{"a", "", "", "", ""} << 0 << 0;
        QTest::newRow("menos valores que colunas")
            << QStringLiteral("a;b;") << 3 << QStringList{"a", "b", "", "", ""} << 3 << 0;
        QTest::newRow("valores vazios guardam o lugar")
            << QStringLiteral("a;;c;") << 3 << QStringList{"a", "", "c", "", ""} << 3 << 0;
        QTest::newRow("parte após o último ';' se perde")
            << QStringLiteral("a;b;c") << 3 << QStringList{"a", "b", "", "", ""} << 3 << 0;
        QTest::newRow("valores sem coluna são recusados um a um")
            << QStringLiteral("a;b;c;d;e;f;g;") << 5 << QStringList{"a", "b", "c", "d", "e"} << 5 << 2;
    }

    void preencheLinha()
    {
        QFETCH(QString, valores);
        QFETCH(int, icone);
        QFETCH(QStringList, textos);
        QFETCH(int, iconeEsperado);
        QFETCH(int, caixas);

        ListView lista;
        lista.resize(650, 200);
        ModPelk::Monta_List_View(&lista, 10, QStringLiteral("Inscrição;Período;Tipo Declaração;"), QString(),
                                 QStringLiteral(";;"));
        // A first row is added so that the checked row is row 1, and row 0 must come through
        // untouched.
        ModPelk::Preenche_List_View(&lista, QStringLiteral("primeira;"), 4);
        ModPelk::Preenche_List_View(&lista, valores, qint16(icone));

        verificarCaixas(QStringLiteral("Preenche_List_View"), QStringLiteral("Índice de coluna inválido"), caixas);
        QCOMPARE(lista.rowCount(), 2);
        QCOMPARE(lista.text(0, 0), QStringLiteral("primeira"));
        QCOMPARE(textosDaLinha(lista, 1), textos);
        QCOMPARE(lista.smallIcon(1), iconeEsperado);
    }

    void preencheLimiteDeItens()
    {
        ListView lista;
        // 101 items give 101 columns, the most a list takes.
        ModPelk::Monta_List_View(&lista, 10, itensNumerados(QStringLiteral("C"), 101), QString(), QString());
        QCOMPARE(lista.columnCount(), 101);
        // Of 103 values against 101 columns, v101 and v102 are refused with "Índice fora do
        // intervalo", not the column message, and v100 lands in the last column.
        ModPelk::Preenche_List_View(&lista, itensNumerados(QStringLiteral("v"), 103), 1);

        verificarCaixas(QStringLiteral("Preenche_List_View"), QStringLiteral("Índice fora do intervalo"), 2);
        QCOMPARE(lista.rowCount(), 1);
        QCOMPARE(lista.text(0, 100), QStringLiteral("v100"));
        QCOMPARE(lista.text(0, 0), QStringLiteral("v0"));
    }

    // A list without columns still keeps the row's text; every sub-item is refused.
    void preencheListaSemColunas()
    {
        ListView lista;
        // The first value becomes the row's text and the icon is kept. Only "b" needs a column,
        // and it is refused.
        ModPelk::Preenche_List_View(&lista, QStringLiteral("a;b;"), 2);
        verificarCaixas(QStringLiteral("Preenche_List_View"), QStringLiteral("Índice de coluna inválido"), 1);
        QCOMPARE(lista.rowCount(), 1);
        QCOMPARE(lista.text(0), QStringLiteral("a"));
        QCOMPARE(lista.smallIcon(0), 2);
    }

    void preencheCemMilLinhasEmLote()
    {
        ListView lista;
        lista.resize(800, 400);
        // The hidden ";" adds one untitled hidden column, so each row's nine values fill eight
        // visible columns and column 8.
        ModPelk::Monta_List_View(&lista, 10, QStringLiteral("Num.Nota;Modelo;Serie;Sub-Serie;CFOP;UF;CNPJ/CPF;Vl.Total;"),
                                 QString(), QStringLiteral(";"));
        lista.show();
        QVERIFY(QTest::qWaitForWindowExposed(&lista));

        constexpr int Linhas = 100000;
        QElapsedTimer relogio;
        relogio.start();
        {
            // The batch ends when lote leaves the block, before the list scrolls and the time is
            // read.
            ListView::Lote lote(&lista);
            for (int i = 0; i < Linhas; ++i)
                ModPelk::Preenche_List_View(
                    &lista, QString::number(i) + QStringLiteral(";01;1;;1102;QX;12.345.678/0001-95;1.234,56;;"), 4);
        }
        lista.scrollToBottom();
        // Pending events are processed inside the timed span, so drawing work left by the inserts
        // counts against the 5 s bound.
        QCoreApplication::processEvents();
        const qint64 ms = relogio.elapsed();

        QVERIFY(m_mensagens.textos().isEmpty());
        QCOMPARE(lista.rowCount(), Linhas);
        // The last row's first and eighth cells show that the values kept their place across all
        // 100000 rows.
        QCOMPARE(lista.text(Linhas - 1, 0), QString::number(Linhas - 1));
        QCOMPARE(lista.text(Linhas - 1, 7), QStringLiteral("1.234,56"));
        QVERIFY(lista.isColumnHidden(8));
        QVERIFY2(ms < 5000, qPrintable(QStringLiteral("%1 ms").arg(ms)));
    }

    // Rows added one by one (no batch) to a shown list must not cost the whole list each.
    void preencheSemLoteNaoEQuadratico()
    {
        ListView lista;
        lista.resize(800, 400);
        ModPelk::Monta_List_View(&lista, 10, QStringLiteral("A;B;C;"), QString(), QString());
        lista.show();
        QVERIFY(QTest::qWaitForWindowExposed(&lista));

        constexpr int Linhas = 100000;
        QElapsedTimer relogio;
        relogio.start();
        // Each row goes straight into the shown list, outside any batch.
        for (int i = 0; i < Linhas; ++i)
            ModPelk::Preenche_List_View(&lista, QString::number(i) + QStringLiteral(";b;c;"), 1);
        QCoreApplication::processEvents();
        const qint64 ms = relogio.elapsed();

        QCOMPARE(lista.rowCount(), Linhas);
        QVERIFY2(ms < 5000, qPrintable(QStringLiteral("%1 ms").arg(ms)));
    }

    // ---- typed columns ----

    // A value as the database gives it, kept by a column of each type: the text the list shows
    // (through the column's format, when it has one) and the value it keeps.
    void colunaTipada_data()
    {
        using T = ListView::TipoValor;
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("formato");
        QTest::addColumn<QVariant>("lido");
        QTest::addColumn<QString>("mostrado");
        QTest::addColumn<QVariant>("guardado");

        // A null of type QString: a valid but null QVariant, as a database driver gives a NULL
        // text.
        const QVariant nulo(QMetaType::fromType<QString>());   // a NULL column as the driver gives it
        // Amounts are given in ten-thousandths, so 1234.5 is 12345000 and 1000000 is 10000000000.
        auto moeda = [](qint64 dezMilesimos) { return QVariant::fromValue(pelk::Moeda::deDezMilesimos(dezMilesimos)); };

        QTest::newRow("texto") << int(T::Texto) << "" << QVariant("Série A") << "Série A" << QVariant("Série A");
        QTest::newRow("texto de dígitos guarda os zeros") << int(T::Texto) << "" << QVariant("0010") << "0010"
                                                            << QVariant("0010");
        QTest::newRow("texto de muitos dígitos") << int(T::Texto) << "" << QVariant("123456789012345678901") << "123456789012345678901"
                                                 << QVariant("123456789012345678901");
        QTest::newRow("número em coluna de texto") << int(T::Texto) << "" << QVariant(qlonglong(1102)) << "1102"
                                                   << QVariant("1102");
        QTest::newRow("texto vazio") << int(T::Texto) << "" << QVariant("") << "" << QVariant("");
        // A null shows "" and keeps an invalid QVariant.
        QTest::newRow("nulo") << int(T::Texto) << "" << nulo << "" << QVariant();

        QTest::newRow("número") << int(T::Numero) << "" << QVariant(qlonglong(123456)) << "123456"
                                << QVariant(qlonglong(123456));
        QTest::newRow("número negativo") << int(T::Numero) << "" << QVariant(-7) << "-7" << QVariant(qlonglong(-7));
        // A real without decimals is kept as the integer 5. One with decimals is kept as its text
        // "2.5", with a dot. Text stays text in a number column, keeping "0010".
        QTest::newRow("real inteiro") << int(T::Numero) << "" << QVariant(5.0) << "5" << QVariant(qlonglong(5));
        QTest::newRow("real com decimais fica texto") << int(T::Numero) << "" << QVariant(2.5) << "2.5" << QVariant("2.5");
        QTest::newRow("texto em coluna de número") << int(T::Numero) << "" << QVariant("0010") << "0010" << QVariant("0010");

        QTest::newRow("valor") << int(T::Moeda) << "" << QVariant(1234.5) << "1.234,50" << moeda(12345000);
        QTest::newRow("valor como texto do banco") << int(T::Moeda) << "" << QVariant("1234.56") << "1.234,56" << moeda(12345600);
        QTest::newRow("valor inteiro") << int(T::Moeda) << "" << QVariant(qlonglong(1000000)) << "1.000.000,00"
                                       << moeda(10000000000LL);
        QTest::newRow("valor zero") << int(T::Moeda) << "" << QVariant(0.0) << "0,00" << moeda(0);
        // The shown value rounds -0.125 to "-0,13", while the kept value stays exact at four
        // decimals: -1250.
        QTest::newRow("valor negativo arredonda") << int(T::Moeda) << "" << QVariant(-0.125) << "-0,13" << moeda(-1250);
        QTest::newRow("maior valor aceito") << int(T::Moeda) << "" << QVariant::fromValue(pelk::Moeda::maximo())
                                            << "100.000.000.000,00" << QVariant::fromValue(pelk::Moeda::maximo());
        QTest::newRow("valor nulo") << int(T::Moeda) << "" << QVariant(QMetaType::fromType<double>()) << ""
                                    << QVariant();

        // Dates are read as yyyy-MM-dd or d/M/yyyy and shown as dd/MM/yyyy. A day that does not
        // exist, or a text that is not a date, shows "" and keeps no value.
        QTest::newRow("data guardada") << int(T::Data) << "" << QVariant("2024-03-05") << "05/03/2024"
                                       << QVariant(QDate(2024, 3, 5));
        QTest::newRow("data com barras") << int(T::Data) << "" << QVariant("5/3/2024") << "05/03/2024"
                                         << QVariant(QDate(2024, 3, 5));
        QTest::newRow("data como data") << int(T::Data) << "" << QVariant(QDate(1999, 12, 31)) << "31/12/1999"
                                        << QVariant(QDate(1999, 12, 31));
        QTest::newRow("dia que não existe") << int(T::Data) << "" << QVariant("2024-02-30") << "" << QVariant();
        QTest::newRow("texto que não é data") << int(T::Data) << "" << QVariant("amanhã") << "" << QVariant();

        // A format changes only the shown text; the kept value stays the raw digits, and a null
        // never reaches the format.
        QTest::newRow("CNPJ mascarado") << int(T::Texto) << "cnpj" << QVariant("11222333000181") << "11.222.333/0001-81"
                                        << QVariant("11222333000181");
        QTest::newRow("CPF mascarado") << int(T::Texto) << "cnpj" << QVariant("52998224725") << "529.982.247-25"
                                       << QVariant("52998224725");
        QTest::newRow("CNPJ de zeros") << int(T::Texto) << "cnpj" << QVariant("00000000000000") << "00.000.000/0000-00"
                                       << QVariant("00000000000000");
        QTest::newRow("formato não vê o nulo") << int(T::Texto) << "cnpj" << nulo << "" << QVariant();
        QTest::newRow("número com zeros à esquerda") << int(T::Numero) << "cinco digitos" << QVariant(qlonglong(120))
                                                     << "00120" << QVariant(qlonglong(120));
    }

    void colunaTipada()
    {
        QFETCH(int, tipo);
        QFETCH(QString, formato);
        QFETCH(QVariant, lido);
        QFETCH(QString, mostrado);
        QFETCH(QVariant, guardado);

        ListView lista;
        ModPelk::Monta_List_View(&lista, 10, QStringLiteral("Chave;Valor;"), QString(), QString());
        lista.setColumnType(1, ListView::TipoValor(tipo), formatoChamado(formato));
        const QVariant linha[] = {QStringLiteral("a"), lido};
        // addValues returns the new row's index. The 4 is the row's icon, checked below.
        QCOMPARE(lista.addValues(linha, 2, 4), 0);

        QCOMPARE(lista.text(0, 1), mostrado);
        // The shown text is the same through the list and through its model's display role.
        QCOMPARE(lista.model()->index(0, 1).data().toString(), mostrado);
        QCOMPARE(lista.value(0, 1), guardado);
        // keptValue, called without a list, must agree with the value the cell kept.
        QCOMPARE(ListView::keptValue(ListView::TipoValor(tipo), lido), guardado);
        QCOMPARE(lista.text(0, 0), QStringLiteral("a"));
        QCOMPARE(lista.smallIcon(0), 4);
    }

    // Typed rows move whole: sorting, inserting at a place and removing keep every cell, icon and
    // caller's number with its row, and the selection on its row. A text set over a formatted
    // value is shown as set.
    void linhasTipadasAndamInteiras()
    {
        using T = ListView::TipoValor;
        ListView lista;
        ModPelk::Monta_List_View(&lista, 10, QStringLiteral("Data;Valor;CNPJ;"), QString(), QStringLiteral(";"));
        lista.setColumnType(0, T::Data);
        lista.setColumnType(1, T::Moeda);
        lista.setColumnType(2, T::Texto, formatoChamado(QStringLiteral("cnpj")));
        // The fifth argument is the caller's number, kept with the row and found again by
        // findRowData.
        auto acrescentar = [&](const char *data, double valor, const char *cnpj, int icone, qint64 dado) {
            const QVariant v[] = {QString::fromLatin1(data), valor, QString::fromLatin1(cnpj)};
            return lista.addValues(v, 3, icone, dado);
        };
        auto linha = [&](int r) {
            return QStringList{lista.text(r, 0), lista.text(r, 1), lista.text(r, 2), QString::number(lista.smallIcon(r)),
                               QString::number(lista.rowData(r))};
        };
        {
            ListView::Lote lote(&lista);
            acrescentar("2024-03-15", 1.5, "11222333000181", 1, 101);
            acrescentar("2024-04-02", 2.5, "52998224725", 2, 102);
            // An empty CNPJ must be shown empty.
            acrescentar("2024-03-01", 3.5, "", 3, 103);
        }
        // Row 1 ("2024-04-02") is selected so the sort can be seen carrying the selection with its
        // row.
        lista.selectRow(1);

        lista.setSorted(true);   // by the text of column 0: the day first
        QCOMPARE(linha(0), (QStringList{"01/03/2024", "3,50", "", "3", "103"}));
        QCOMPARE(linha(1), (QStringList{"02/04/2024", "2,50", "529.982.247-25", "2", "102"}));
        QCOMPARE(linha(2), (QStringList{"15/03/2024", "1,50", "11.222.333/0001-81", "1", "101"}));
        // The "02/04/2024" row stays selected after the sort, here again at index 1.
        QCOMPARE(lista.selectedRow(), 1);
        QCOMPARE(lista.findRowData(101), 2);
        QCOMPARE(lista.findRowData(999), -1);

        // A sorted list places a row by its text, wherever it was asked to go.
        const QVariant nova[] = {QStringLiteral("2024-03-10"), 4.0};
        // "10/03/2024" sorts between "02/04/2024" and "15/03/2024", so the requested place 0 is
        // ignored and 2 is returned.
        QCOMPARE(lista.insertValues(0, nova, 2, 4, 104), 2);
        QCOMPARE(linha(2), (QStringList{"10/03/2024", "4,00", "", "4", "104"}));

        lista.setSorted(false);
        // With sorting off, the row goes where asked. A single value leaves the other cells empty,
        // and the icon and number at 0.
        QCOMPARE(lista.insertValues(1, nova, 1), 1);
        QCOMPARE(linha(1), (QStringList{"10/03/2024", "", "", "0", "0"}));
        // Removing row 0 moves every later row up by one, with its icon and number, so 104 is now
        // found at 2.
        lista.removeRow(0);
        QCOMPARE(linha(0), (QStringList{"10/03/2024", "", "", "0", "0"}));
        QCOMPARE(linha(1), (QStringList{"02/04/2024", "2,50", "529.982.247-25", "2", "102"}));
        QCOMPARE(lista.findRowData(104), 2);

        // A text set over a formatted cell is kept as its value too, without the mask.
        lista.setText(1, 2, QStringLiteral("sem máscara"));
        QCOMPARE(lista.text(1, 2), QStringLiteral("sem máscara"));
        QCOMPARE(lista.value(1, 2), QVariant(QStringLiteral("sem máscara")));
        // A text set in a date column is shown as given, not read as a date.
        lista.setText(1, 0, QStringLiteral("0011"));
        QCOMPARE(lista.text(1, 0), QStringLiteral("0011"));

        // More values than columns: refused, nothing added.
        const QVariant demais[] = {1, 2, 3, 4, 5};
        // Five values against three columns throw Erro and add no row, so the count stays 4.
        QVERIFY_THROWS_EXCEPTION(pelk::Erro, lista.addValues(demais, 5));
        QCOMPARE(lista.rowCount(), 4);
        // A place past the last row is refused too.
        QVERIFY_THROWS_EXCEPTION(pelk::Erro, lista.insertValues(9, nova, 2));
    }

    // ---- the list itself ----

    void colunaOcultaSobreviveALimpezaELote()
    {
        ListView lista;
        lista.resize(650, 200);
        ModPelk::Monta_List_View(&lista, 10, QStringLiteral("A;B;"), QString(), QStringLiteral("Oculta;"));
        ModPelk::Preenche_List_View(&lista, QStringLiteral("a;b;segredo;"), 1);
        // clear removes the rows but keeps all three columns.
        lista.clear();
        QCOMPARE(lista.rowCount(), 0);
        QCOMPARE(lista.columnCount(), 3);
        {
            ListView::Lote lote(&lista);
            ModPelk::Preenche_List_View(&lista, QStringLiteral("a;b;segredo;"), 1);
        }
        // The hidden column stays hidden, and the visible widths stay 299, after rows are added in
        // a batch.
        QVERIFY(lista.isColumnHidden(2));
        QCOMPARE(lista.columnWidth(0), 299);
        QCOMPARE(lista.text(0, 2), QStringLiteral("segredo"));

        // A width above 0 shows a hidden column; a width of 0 hides a visible one.
        lista.setColumnWidth(2, 80);
        QVERIFY(!lista.isColumnHidden(2));
        QCOMPARE(lista.columnWidth(2), 80);
        lista.setColumnWidth(0, 0);
        QVERIFY(lista.isColumnHidden(0));
    }

    void colunaAdicionadaDentroDoLote()
    {
        ListView lista;
        // Columns added inside a batch take their widths once it ends, and a width of 0 gives a
        // hidden column.
        lista.beginBatch();
        lista.addColumn(QStringLiteral("K0"), QStringLiteral("A"), 120);
        lista.addColumn(QStringLiteral("K1"), QStringLiteral("B"), 0);
        lista.endBatch();
        QCOMPARE(descreverColunas(lista), (QStringList{"K0|A|120", "K1|B|0"}));
        QVERIFY(!lista.inBatch());
    }

    void recusasDaLista()
    {
        ListView lista;
        lista.addColumn(QStringLiteral("K"), QStringLiteral("A"), 100);
        lista.addRow(QStringLiteral("a"));
        // Writing to a column or row that does not exist, removing one and repeating a key each
        // throw Erro. The refused column is not added.
        QVERIFY_THROWS_EXCEPTION(pelk::Erro, lista.setText(0, 1, QStringLiteral("x")));
        QVERIFY_THROWS_EXCEPTION(pelk::Erro, lista.setText(1, 0, QStringLiteral("x")));
        QVERIFY_THROWS_EXCEPTION(pelk::Erro, lista.removeRow(3));
        QVERIFY_THROWS_EXCEPTION(pelk::Erro, lista.addColumn(QStringLiteral("K"), QStringLiteral("B"), 10));
        QCOMPARE(lista.columnCount(), 1);
        // Reading out of range does not throw: it gives an empty string.
        QCOMPARE(lista.text(5, 0), QString());
        QCOMPARE(lista.text(0, 9), QString());
    }

    void removerLinhaSelecionada()
    {
        ListView lista;
        ModPelk::Monta_List_View(&lista, 10, QStringLiteral("Situação;Valor;"), QString(), QString());
        for (const char *s : {"1700;10,00;", "2500;20,00;", "F;30,00;"})
            ModPelk::Preenche_List_View(&lista, QString::fromLatin1(s), 4);
        lista.selectRow(1);
        QCOMPARE(lista.selectedRow(), 1);
        // The removed row is the selected one, and "F;30,00;" moves up into index 1.
        lista.removeRow(lista.selectedRow());
        QCOMPARE(lista.rowCount(), 2);
        QCOMPARE(lista.text(1, 0), QStringLiteral("F"));
        QCOMPARE(lista.text(1, 1), QStringLiteral("30,00"));
    }

    void buscarLinha_data()
    {
        // Rows: 0 "19.111.111-1" JOÃO, 1 "19.222.222-2" MARIA, 2 "19.333.333-9" ANA, each with a
        // third value in the hidden column. "ão" matches "JOÃO" only when case is ignored.
        // Searching "Regime Normal" from row 1 skips row 0 and finds 2. The hidden column is
        // searched like any other, and -1 means no match from inicio on.
        QTest::addColumn<int>("coluna");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("modo");
        QTest::addColumn<int>("inicio");
        QTest::addColumn<int>("esperado");

        const int exato = int(Qt::MatchExactly);
        QTest::newRow("exato") << 1 << QStringLiteral("MARIA") << exato << 0 << 1;
        QTest::newRow("exato respeita maiúsculas") << 1 << QStringLiteral("maria") << exato << 0 << -1;
        QTest::newRow("igual sem maiúsculas") << 1 << QStringLiteral("maria") << int(Qt::MatchFixedString) << 0 << 1;
        QTest::newRow("começa com") << 0 << QStringLiteral("19.2") << int(Qt::MatchStartsWith) << 0 << 1;
        QTest::newRow("contém, sem maiúsculas") << 1 << QStringLiteral("ão") << int(Qt::MatchContains) << 0 << 0;
        QTest::newRow("contém com maiúsculas")
            << 1 << QStringLiteral("ão") << int(Qt::MatchContains | Qt::MatchCaseSensitive) << 0 << -1;
        QTest::newRow("termina com") << 0 << QStringLiteral("-9") << int(Qt::MatchEndsWith) << 0 << 2;
        QTest::newRow("a partir de uma linha") << 2 << QStringLiteral("Regime Normal") << exato << 1 << 2;
        QTest::newRow("coluna oculta") << 2 << QStringLiteral("Simples Nacional") << exato << 0 << 1;
        QTest::newRow("nenhuma") << 1 << QStringLiteral("PEDRO") << int(Qt::MatchContains) << 0 << -1;
    }

    void buscarLinha()
    {
        QFETCH(int, coluna);
        QFETCH(QString, texto);
        QFETCH(int, modo);
        QFETCH(int, inicio);
        QFETCH(int, esperado);

        ListView lista;
        ModPelk::Monta_List_View(&lista, 10, QStringLiteral("Inscrição;Contribuinte;"), QString(),
                                 QStringLiteral("Cod.Contrib;"));
        ModPelk::Preenche_List_View(&lista, QStringLiteral("19.111.111-1;JOÃO;Regime Normal;"), 2);
        ModPelk::Preenche_List_View(&lista, QStringLiteral("19.222.222-2;MARIA;Simples Nacional;"), 2);
        ModPelk::Preenche_List_View(&lista, QStringLiteral("19.333.333-9;ANA;Regime Normal;"), 2);

        QCOMPARE(lista.findRow(coluna, texto, Qt::MatchFlags(modo), inicio), esperado);
    }

    void selecao()
    {
        ListView lista;
        ModPelk::Monta_List_View(&lista, 10, QStringLiteral("A;"), QString(), QString());
        for (int i = 0; i < 5; ++i)
            ModPelk::Preenche_List_View(&lista, QString::number(i) + QLatin1Char(';'), 1);
        // The spy is attached after the rows are filled, so only the selections below count.
        QSignalSpy mudou(&lista, &ListView::selectedRowChanged);

        QCOMPARE(lista.selectedRow(), -1);
        lista.selectRow(3);
        QCOMPARE(lista.selectedRow(), 3);
        lista.selectRow(1);   // single selection: the earlier row is dropped
        QCOMPARE(lista.selectedRows(), QList<int>{1});
        QVERIFY(lista.isRowSelected(1));
        QVERIFY(!lista.isRowSelected(3));
        lista.selectRow(-1);
        QCOMPARE(lista.selectedRow(), -1);
        // Three signals: rows 3, 1 and -1.
        QCOMPARE(mudou.size(), 3);
        QCOMPARE(mudou.at(1).at(0).toInt(), 1);
        QCOMPARE(mudou.at(2).at(0).toInt(), -1);

        lista.selectRow(2);
        // clear drops the selection along with the rows.
        lista.clear();
        QCOMPARE(lista.selectedRow(), -1);
    }

    void cliqueEDuploClique()
    {
        ListView lista;
        lista.resize(400, 200);
        ModPelk::Monta_List_View(&lista, 10, QStringLiteral("A;B;"), QString(), QString());
        for (int i = 0; i < 3; ++i)
            ModPelk::Preenche_List_View(&lista, QString::number(i) + QStringLiteral(";x;"), 1);
        lista.show();
        QVERIFY(QTest::qWaitForWindowExposed(&lista));
        QSignalSpy clique(&lista, &ListView::itemClicked);
        QSignalSpy duplo(&lista, &ListView::itemDoubleClicked);

        // The click point is the centre of row 2's second cell, so both signals must carry row 2.
        const QPoint ponto = lista.visualRect(lista.model()->index(2, 1)).center();
        QTest::mouseClick(lista.viewport(), Qt::LeftButton, {}, ponto);
        QCOMPARE(clique.size(), 1);
        QCOMPARE(clique.at(0).at(0).toInt(), 2);
        QCOMPARE(lista.selectedRow(), 2);

        QTest::mouseDClick(lista.viewport(), Qt::LeftButton, {}, ponto);
        QCOMPARE(duplo.size(), 1);
        QCOMPARE(duplo.at(0).at(0).toInt(), 2);
        // Labels are edited only when the program asks for it, not by a click on the selected row.
        const QPoint texto = lista.visualRect(lista.model()->index(2, 0)).center();
        QTest::mouseClick(lista.viewport(), Qt::LeftButton, {}, texto);
        // Waiting past the double-click interval gives a delayed edit of the selected row time to
        // start. No line edit may appear.
        QTest::qWait(QApplication::doubleClickInterval() + 200);
        QVERIFY(lista.findChildren<QLineEdit *>().isEmpty());
    }

    // Turning sorting on orders the rows by their text ignoring case, keeps the selection
    // on its row and places later rows, also those added in a batch, in order.
    void ordenacao()
    {
        ListView lista;
        ModPelk::Monta_List_View(&lista, 10, QStringLiteral("Data;Valor;"), QString(), QString());
        // Two rows share "15/03/2009".
        for (const char *s : {"15/03/2009;a;", "02/04/2009;b;", "15/03/2009;c;", "01/05/2009;d;"})
            ModPelk::Preenche_List_View(&lista, QString::fromLatin1(s), 4);
        lista.selectRow(1);

        lista.setSorted(true);
        QCOMPARE(lista.text(lista.selectedRow(), 1), QStringLiteral("b"));
        auto coluna = [&](int c) {
            QStringList t;
            for (int r = 0; r < lista.rowCount(); ++r)
                t << lista.text(r, c);
            return t;
        };
        // Sorting by the shown text dd/MM/yyyy gives 01/05, 02/04, 15/03 (a), 15/03 (c); equal
        // texts keep their earlier order.
        QCOMPARE(coluna(1), (QStringList{"d", "b", "a", "c"}));

        ModPelk::Preenche_List_View(&lista, QStringLiteral("10/01/2009;e;"), 4);
        // "10/01/2009" is placed between "02/04" and "15/03".
        QCOMPARE(coluna(1), (QStringList{"d", "b", "e", "a", "c"}));

        lista.clear();
        {
            ListView::Lote lote(&lista);
            for (const char *s : {"b;1;", "C;2;", "a;3;", "B;4;"})
                ModPelk::Preenche_List_View(&lista, QString::fromLatin1(s), 4);
        }
        // Ignoring case, "a" comes first, then "b" and "B" in the order added, then "C": values 3,
        // 1, 4, 2.
        QCOMPARE(coluna(1), (QStringList{"3", "1", "4", "2"}));

        lista.setSorted(false);
        ModPelk::Preenche_List_View(&lista, QStringLiteral("0;5;"), 4);
        // With sorting off, a new row goes to the end.
        QCOMPARE(lista.text(lista.rowCount() - 1, 1), QStringLiteral("5"));
    }

    void iconesEAlinhamento()
    {
        ListView lista;
        ModPelk::Monta_List_View(&lista, 10, QStringLiteral("A;Valor;"), QString(), QString());
        // Icons are numbered from 1, so icon 2 is the blue second image.
        lista.setSmallIcons({iconeDeCor(Qt::red), iconeDeCor(Qt::blue)});
        ModPelk::Preenche_List_View(&lista, QStringLiteral("a;1,00;"), 2);
        ModPelk::Preenche_List_View(&lista, QStringLiteral("b;2,00;"), 7);   // beyond the image list
        lista.setColumnAlignment(1, Qt::AlignRight);

        const QAbstractItemModel *m = lista.model();
        const QIcon icone = m->index(0, 0).data(Qt::DecorationRole).value<QIcon>();
        QCOMPARE(icone.pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::blue));
        // Icon 7 lies past the two images and shows none, and only column 0 carries an icon.
        QVERIFY(!m->index(1, 0).data(Qt::DecorationRole).isValid());
        QVERIFY(!m->index(0, 1).data(Qt::DecorationRole).isValid());
        const auto alinhamento = [](const QVariant &v) { return v.value<Qt::Alignment>() & Qt::AlignHorizontal_Mask; };
        // The alignment set for column 1 reaches both its cells and its header; column 0 stays
        // left.
        QCOMPARE(alinhamento(m->index(0, 1).data(Qt::TextAlignmentRole)), Qt::AlignRight);
        QCOMPARE(alinhamento(m->headerData(1, Qt::Horizontal, Qt::TextAlignmentRole)), Qt::AlignRight);
        QCOMPARE(alinhamento(m->index(0, 0).data(Qt::TextAlignmentRole)), Qt::AlignLeft);
    }

    void linhasDeGrade()
    {
        ListView lista;
        lista.resize(300, 120);
        ModPelk::Monta_List_View(&lista, 10, QStringLiteral("A;B;"), QString(), QString());
        ModPelk::Preenche_List_View(&lista, QStringLiteral("a;b;"), 0);
        lista.show();
        // Grabbing the viewport needs the list shown and exposed.
        QVERIFY(QTest::qWaitForWindowExposed(&lista));

        const QImage comGrade = lista.viewport()->grab().toImage();
        lista.setGridLines(false);
        const QImage semGrade = lista.viewport()->grab().toImage();
        // The two images must differ, so turning grid lines off changes what is drawn.
        QVERIFY(comGrade != semGrade);
    }
};

PELK_TESTE(TstListView)
#include "tst_listview.moc"
