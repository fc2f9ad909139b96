// Declaration items: looked up, stored, changed and removed one at a time; a value that is
// zero to the cent never has a row.
#include "ProgramaTestes.h"
#include "ChaveDeclaracao.h"
#include "Contexto.h"
#include "ErroClasse.h"
#include "ModPelk.h"
#include "Moeda.h"
#include "PELK_Item.h"
#include "PelkTeste.h"

#include <QLocale>
#include <QtTest>

using namespace pelk;

namespace {

// IE, Per and Tipo are the text forms of the test declaration's key. The items built by item()
// carry the same values as numbers (190000001, 201507, 1), so a lookup through Chave finds the
// rows they store.
const QString IE = QStringLiteral("190000001");
const QString Per = QStringLiteral("201507");
const QString Tipo = QStringLiteral("1");
// ChaveDeclaracao::de yields an empty result for texts it refuses (chaveDeForaNaoMudaOComando
// tests `!` on it), so this dereference depends on these three texts being accepted.
const ChaveDeclaracao Chave = *ChaveDeclaracao::de(IE, Per, Tipo);

// Builds an item under the test declaration with the given number and value. valor goes through
// Moeda::deDouble, and the data rows show what survives to the cent: 0.001 and -0.004 leave no
// row, while 0.006 does.
PELK_Item item(int numero, double valor)
{
    PELK_Item i;
    i.setIE(190000001);
    i.setPeriodo(201507);
    i.setTipo_Declaracao(1);
    i.setItem_Decl(numero);
    i.setValor_Item(Moeda::deDouble(valor));
    return i;
}

// With the default -1 (any negative number) this counts every item row in the table; otherwise it
// counts only the rows of that NUM_ITEM. For example, linhas() counts all rows and linhas(10)
// counts item 10's.
int linhas(int numero = -1)
{
    QString sql = QStringLiteral("SELECT count(*) FROM PELK_Itens_Declaracao");
    if (numero >= 0)
        sql += QStringLiteral(" WHERE NUM_ITEM = ") + QString::number(numero);
    return teste::contar(sql);
}

// The stored value, to the cent.
Moeda guardado(int numero)
{
    // Reads VAL_ITEM as text and parses it without regard to locale. The result is dereferenced,
    // so callers only ask for item numbers whose row the test expects to be stored.
    return *Moeda::lerInvariante(teste::valor(
        QStringLiteral("SELECT VAL_ITEM FROM PELK_Itens_Declaracao WHERE NUM_ITEM = ") + QString::number(numero)));
}

}  // namespace

class TstPelkItem : public QObject {
    Q_OBJECT
    std::unique_ptr<teste::Ambiente> amb;
    // The message recorder belongs to the environment, so it is only usable between init and
    // cleanup, which resets amb.
    GravadorMensagens &msgs() { return amb->mensagens(); }

    // The form's way of saving: look up with TipoBusca 1, then change or store.
    static bool salvar(PELK_Item &i)
    {
        // Item_Decl is a double (compared with 24.0 below), so it passes through qint64 to give a
        // text such as "24" rather than a floating-point form. Lookup mode 1 only reports
        // existence without loading properties, so the object's own value is what Alterar or
        // Gravar then writes.
        const QString n = QString::number(qint64(i.Item_Decl()));
        if (i.Buscar_Valor_Item(Chave, n, 1))
            return i.Alterar_Valor_Item(Chave, n);
        return i.Gravar_Item();
    }

private slots:
    // Each test starts from a new database in the normal regime. The declaration is stored before
    // any item so the items have a declaration to belong to. Messages are cleared afterwards so
    // checks see only the boxes raised by the test itself.
    void init()
    {
        amb = std::make_unique<teste::Ambiente>();
        QVERIFY(amb->abrirBancoNovo());
        pelk::Contexto::atual().definirRegime(pelk::Regime::Normal);
        QString estado;
        QVERIFY(ModPelk::GravarDeclaracao(Chave, estado));
        msgs().limpar();
    }
    void cleanup()
    {
        // The C locale is restored because numeroVaiComPontoEmLocalComVirgula switches the default
        // locale to Brazilian Portuguese.
        QLocale::setDefault(QLocale::c());
        amb.reset();
    }

    void gravarEBuscarCarregaAsCincoPropriedades()
    {
        // 1500.75 is stored as 150075 cents, and the period and type go into their own columns,
        // read back together as "201507/1".
        PELK_Item g = item(24, 1500.75);
        QVERIFY(g.Gravar_Item());
        QCOMPARE(guardado(24), Moeda::deCentavos(150075));
        QCOMPARE(teste::valor(QStringLiteral("SELECT PERIODO || '/' || TIPO_DECLARACAO FROM PELK_Itens_Declaracao")),
                 QStringLiteral("201507/1"));

        PELK_Item l;
        // Without a third argument the lookup loads all five properties into the empty object l.
        QVERIFY(l.Buscar_Valor_Item(Chave, QStringLiteral("24")));
        QCOMPARE(l.IE(), 190000001);
        QCOMPARE(l.Periodo(), 201507);
        QCOMPARE(l.Tipo_Declaracao(), qint16(1));
        QCOMPARE(l.Item_Decl(), 24.0);
        QCOMPARE(l.Valor_Item(), Moeda::deCentavos(150075));
        QCOMPARE(msgs().textos(), QStringList());
    }

    // Each row gives a value and whether a row should remain. 0.001 and -0.004 are zero to the
    // cent, so no row is kept. 0.006 keeps one, and so does the negative -5.
    void valorZeroNoCentavoNaoEGuardado_data()
    {
        QTest::addColumn<double>("valor");
        QTest::addColumn<bool>("guarda");
        QTest::newRow("zero") << 0.0 << false;
        QTest::newRow("0.001") << 0.001 << false;
        QTest::newRow("-0.004") << -0.004 << false;
        QTest::newRow("0.006") << 0.006 << true;
        QTest::newRow("-5") << -5.0 << true;
    }
    void valorZeroNoCentavoNaoEGuardado()
    {
        QFETCH(double, valor);
        QFETCH(bool, guarda);
        // Stored afresh, and written over an existing item.
        PELK_Item novo = item(10, valor);
        // Item 10 is new, so salvar takes the Gravar_Item path.
        QVERIFY(salvar(novo));
        QCOMPARE(linhas(10), guarda ? 1 : 0);
        // Item 11 is first stored as 99.0, so the second salvar finds it and goes through
        // Alterar_Valor_Item with the new value.
        PELK_Item existente = item(11, 99.0);
        QVERIFY(salvar(existente));
        existente.setValor_Item(Moeda::deDouble(valor));
        QVERIFY(salvar(existente));
        QCOMPARE(linhas(11), guarda ? 1 : 0);
        // The expected value also goes through Moeda::deDouble, so for 0.006 the comparison uses
        // the same conversion as the stored value.
        if (guarda)
            QCOMPARE(guardado(11), Moeda::deDouble(valor));
    }

    // Changing to zero an item that has no row still returns true, stores nothing and shows no
    // box.
    void alterarComZeroSemLinhaDaVerdadeiro()
    {
        PELK_Item i = item(30, 0);
        QVERIFY(i.Alterar_Valor_Item(Chave, QStringLiteral("30")));
        QCOMPARE(linhas(), 0);
        QCOMPARE(msgs().textos(), QStringList());
    }

    // The trigger aborts every DELETE on the table, so the zero value's removal of the row fails.
    // Alterar_Valor_Item then returns false, the row stays, and a box is shown.
    void alterarComZeroDevolveOQueAExclusaoDeu()
    {
        PELK_Item i = item(30, 12.0);
        QVERIFY(i.Gravar_Item());
        teste::executar(QStringLiteral("CREATE TRIGGER naoApaga BEFORE DELETE ON PELK_Itens_Declaracao "
                                       "BEGIN SELECT RAISE(ABORT, 'bloqueado'); END"));
        i.setValor_Item(Moeda::deDouble(0));
        QVERIFY(!i.Alterar_Valor_Item(Chave, QStringLiteral("30")));
        QCOMPARE(linhas(30), 1);
        QVERIFY(!msgs().mostradas().isEmpty());
    }

    // Only item 1's value changes, to -725 cents; item 2 keeps its 2000.
    void alterarMudaSoOValorDaquelaChave()
    {
        PELK_Item a = item(1, 10.0);
        QVERIFY(a.Gravar_Item());
        PELK_Item b = item(2, 20.0);
        QVERIFY(b.Gravar_Item());
        a.setValor_Item(Moeda::deDouble(-7.25));
        // The item text may come with the blank of the number-to-text conversion.
        QVERIFY(a.Alterar_Valor_Item(Chave, QStringLiteral(" 1")));
        QCOMPARE(guardado(1), Moeda::deCentavos(-725));
        QCOMPARE(guardado(2), Moeda::deCentavos(2000));
        // Changing item 99, which has no row, returns true and inserts nothing, so the count stays
        // at 2.
        QVERIFY(a.Alterar_Valor_Item(Chave, QStringLiteral("99")));
        QCOMPARE(linhas(), 2);
    }

    void excluirApagaSoAquelaChave()
    {
        PELK_Item a = item(1, 10.0);
        QVERIFY(a.Gravar_Item());
        PELK_Item b = item(2, 20.0);
        QVERIFY(b.Gravar_Item());
        // Blanks on both sides of the item text are accepted, and only item 1's row goes.
        QVERIFY(a.Excluir_Valor_Item(Chave, QStringLiteral(" 1 ")));
        QCOMPARE(linhas(1), 0);
        QCOMPARE(linhas(2), 1);
        // Deleting an item that is already gone still returns true.
        QVERIFY(a.Excluir_Valor_Item(Chave, QStringLiteral("1")));
    }

    void buscar_data()
    {
        QTest::addColumn<QString>("itemTexto");
        QTest::addColumn<bool>("acha");
        QTest::newRow("24") << "24" << true;
        // A leading blank before the number still finds item 24, while "25" finds nothing.
        QTest::newRow("branco antes") << " 24" << true;
        QTest::newRow("outro item") << "25" << false;
    }
    void buscar()
    {
        QFETCH(QString, itemTexto);
        QFETCH(bool, acha);
        PELK_Item g = item(24, 50.0);
        QVERIFY(g.Gravar_Item());
        // l's own number, IE, period, type and value all differ from the stored row, and the
        // lookup goes by Chave and the item text, not by these. A hit replaces all five properties
        // with the row's; a miss leaves every one as set here.
        PELK_Item l = item(7, 3.0);
        l.setIE(1);
        l.setPeriodo(199901);
        l.setTipo_Declaracao(3);
        QCOMPARE(l.Buscar_Valor_Item(Chave, itemTexto), acha);
        QCOMPARE(l.Item_Decl(), acha ? 24.0 : 7.0);
        QCOMPARE(l.IE(), acha ? 190000001 : 1);
        QCOMPARE(l.Periodo(), acha ? 201507 : 199901);
        QCOMPARE(l.Tipo_Declaracao(), qint16(acha ? 1 : 3));
        QCOMPARE(l.Valor_Item(), Moeda::deCentavos(acha ? 5000 : 300));
    }

    void buscarTipo1NaoTocaAsPropriedades()
    {
        PELK_Item g = item(24, 50.0);
        QVERIFY(g.Gravar_Item());
        PELK_Item l = item(24, 0.5);
        l.setIE(2);
        // Mode 1 returns true for the stored item but leaves the value at 0.5 (50 cents) and the
        // IE at 2.
        QVERIFY(l.Buscar_Valor_Item(Chave, QStringLiteral("24"), 1));
        QCOMPARE(l.Valor_Item(), Moeda::deCentavos(50));
        QCOMPARE(l.IE(), 2);
    }

    void itemVazioNaoConsulta()
    {
        // The table is dropped, so any query that actually runs fails. An empty item text returns
        // false before querying: no box, and the number stays 5.
        teste::executar(QStringLiteral("DROP TABLE PELK_Itens_Declaracao"));
        PELK_Item l = item(5, 1.0);
        QVERIFY(!l.Buscar_Valor_Item(Chave, QString()));
        QCOMPARE(l.Item_Decl(), 5.0);
        QCOMPARE(msgs().textos(), QStringList());
        // With a key the query runs, fails with its box, and the class error follows.
        VERIFICA_ERRO_CLASSE(l.Buscar_Valor_Item(Chave, QStringLiteral("5")), "PELK_Item", "Buscar_Valor_Item");
        QCOMPARE(msgs().mostradas().size(), 1);
    }

    void valorCarregadoArredondadoAoCentavo_data()
    {
        QTest::addColumn<QString>("guardadoSql");
        QTest::addColumn<qint64>("centavos");
        // Stored values with more than two decimals are loaded rounded to cents: 1234.567 becomes
        // 123457, 1234.5 becomes 123450, and -0.994 becomes -99.
        QTest::newRow("1234.567") << "1234.567" << qint64(123457);
        QTest::newRow("1234.5") << "1234.5" << qint64(123450);
        QTest::newRow("-0.994") << "-0.994" << qint64(-99);
    }
    void valorCarregadoArredondadoAoCentavo()
    {
        QFETCH(QString, guardadoSql);
        QFETCH(qint64, centavos);
        // The raw insert bypasses Gravar_Item, so the stored value keeps its extra decimals. The
        // positional values follow the columns IE, period, type, item number and value.
        teste::executar(QStringLiteral("INSERT INTO PELK_Itens_Declaracao VALUES (190000001, '201507', '1', 8, %1)")
                            .arg(guardadoSql));
        PELK_Item l;
        QVERIFY(l.Buscar_Valor_Item(Chave, QStringLiteral("8")));
        // Exactly the cents: no remainder below them.
        QCOMPARE(l.Valor_Item(), Moeda::deCentavos(centavos));
    }

    void valorNuloLevantaOErroDaClasse()
    {
        teste::executar(QStringLiteral("INSERT INTO PELK_Itens_Declaracao VALUES (190000001, '201507', '1', 8, NULL)"));
        // The object starts at item 3 with 400 cents, so the checks below show which columns were
        // loaded before the NULL value raised the error.
        PELK_Item l = item(3, 4.0);
        VERIFICA_ERRO_CLASSE(l.Buscar_Valor_Item(Chave, QStringLiteral("8")), "PELK_Item", "Buscar_Valor_Item");
        // The key columns before the value were loaded.
        QCOMPARE(l.Item_Decl(), 8.0);
        QCOMPARE(l.Valor_Item(), Moeda::deCentavos(400));
    }

    void numeroDoItemArredondado_data()
    {
        QTest::addColumn<double>("dado");
        QTest::addColumn<double>("lido");
        // The data rows show halves going to the even neighbour: 24.5 becomes 24 and 25.5 becomes
        // 26. Anything above a half goes up: 24.51 becomes 25.
        QTest::newRow("24.0") << 24.0 << 24.0;
        QTest::newRow("24.5") << 24.5 << 24.0;
        QTest::newRow("25.5") << 25.5 << 26.0;
        QTest::newRow("24.51") << 24.51 << 25.0;
    }
    void numeroDoItemArredondado()
    {
        QFETCH(double, dado);
        QFETCH(double, lido);
        PELK_Item i;
        i.setItem_Decl(dado);
        QCOMPARE(i.Item_Decl(), lido);
    }

    void numeroDoItemForaDaFaixa()
    {
        PELK_Item i;
        i.setItem_Decl(12);
        // 3e9 is refused with the class error named after Item_Decl, and the previous number 12 is
        // kept.
        VERIFICA_ERRO_CLASSE(i.setItem_Decl(3e9), "PELK_Item", "Item_Decl");
        QCOMPARE(i.Item_Decl(), 12.0);
    }

    void gravarRepetidoFalhaDepoisDasDuasCaixas()
    {
        PELK_Item a = item(4, 1.0);
        // Storing a number that is already stored fails only after two boxes, and the first value
        // (100 cents) remains instead of 2.00.
        QVERIFY(a.Gravar_Item());
        a.setValor_Item(Moeda::deDouble(2.0));
        QVERIFY(!a.Gravar_Item());
        QCOMPARE(msgs().mostradas().size(), 2);
        QCOMPARE(guardado(4), Moeda::deCentavos(100));
    }

    void numeroVaiComPontoEmLocalComVirgula()
    {
        // The Brazilian locale uses a decimal comma. The value is still written and read back
        // correctly, both on insert (1234.5) and on change (0.75), with no message.
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        PELK_Item a = item(4, 1234.5);
        QVERIFY(a.Gravar_Item());
        QCOMPARE(guardado(4), Moeda::deCentavos(123450));
        a.setValor_Item(Moeda::deDouble(0.75));
        QVERIFY(a.Alterar_Valor_Item(Chave, QStringLiteral("4")));
        QCOMPARE(guardado(4), Moeda::deCentavos(75));
        PELK_Item l;
        QVERIFY(l.Buscar_Valor_Item(Chave, QStringLiteral("4")));
        QCOMPARE(l.Valor_Item(), Moeda::deCentavos(75));
        QCOMPARE(msgs().textos(), QStringList());
    }

    void chaveDeForaNaoMudaOComando()
    {
        PELK_Item a = item(4, 1.0);
        QVERIFY(a.Gravar_Item());
        // Item texts carrying extra SQL raise the class error instead of reaching the database,
        // and the one stored row survives.
        VERIFICA_ERRO_CLASSE(a.Excluir_Valor_Item(Chave, QStringLiteral("4 OR 1=1")), "PELK_Item", "Excluir_Valor_Item");
        VERIFICA_ERRO_CLASSE(a.Buscar_Valor_Item(Chave, QStringLiteral("0 OR 1=1")), "PELK_Item", "Buscar_Valor_Item");
        // Texts like these never become a declaration's key.
        QVERIFY(!ChaveDeclaracao::de(QStringLiteral("0 OR 1=1"), Per, Tipo));
        QVERIFY(!ChaveDeclaracao::de(IE, QStringLiteral("x' OR '1'='1"), Tipo));
        QCOMPARE(linhas(), 1);
    }
};

PELK_TESTE_SEM_JANELAS(TstPelkItem)
#include "tst_PELK_Item.moc"
