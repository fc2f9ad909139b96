// The taxpayer register: find by IE (mask ignored), insert, update, delete, and how each
// property is written and read back.
#include "ProgramaTestes.h"
#include "ErroClasse.h"
#include "ModPelk.h"
#include "PELK_Contribuinte.h"
#include "PelkTeste.h"

#include <QtTest>

using namespace pelk;

namespace {

// The bare digits of the key; the masked form below has the same digits with dots and a dash, so
// every lookup by it must reach this same row.
const QString IE = QStringLiteral("190000001");
const QString IEMascarada = QStringLiteral("19.000.000-1");

// Reads one column of the row whose IE equals ie, returning SQL NULL as the text 'null' so a null
// column can be told from an empty one; col goes inside brackets so names with a slash such as
// CNPJ/CPF work, and ie is spliced in unquoted.
QString coluna(const QString &col, const QString &ie = IE)
{
    return teste::valor(QStringLiteral("SELECT IFNULL([%1], 'null') FROM PELK_CONTRIBUINTE WHERE IE = %2").arg(col, ie));
}

// Builds a contributor whose every property differs from a new object's (type 3, KOMR 4, flags
// true and false), so a round trip that drops or swaps a field shows up; the name's apostrophe and
// accents must survive the insert intact.
PELK_Contribuinte completo()
{
    PELK_Contribuinte c;
    c.setInscEstadual(IE);
    c.setCnpj(QStringLiteral("12345678000195"));
    c.setNome(QStringLiteral("Comércio D'Ávila Ltda"));
    c.setEmail(QStringLiteral("fiscal@davila.com.br"));
    c.setDDD_Fone(QStringLiteral("85"));
    c.setNumFone(QStringLiteral("32221100"));
    c.setDDD_Fax(QStringLiteral("85"));
    c.setNumFax(QStringLiteral("32221101"));
    c.setTipo_Contrib(3);
    c.setPrest_Serv(true);
    c.setUsuarioECF(false);
    c.setUsuario_KOMR(4);
    c.setFecopEspecial(true);
    c.setCNAE(QStringLiteral("4711302"));
    return c;
}

// Compares the properties one at a time so a failure names the field; a failing QCOMPARE returns
// from this helper only, and the calling test goes on.
void comparaPropriedades(const PELK_Contribuinte &a, const PELK_Contribuinte &b)
{
    QCOMPARE(a.InscEstadual(), b.InscEstadual());
    QCOMPARE(a.Cnpj(), b.Cnpj());
    QCOMPARE(a.nome(), b.nome());
    QCOMPARE(a.Email(), b.Email());
    QCOMPARE(a.DDD_Fone(), b.DDD_Fone());
    QCOMPARE(a.NumFone(), b.NumFone());
    QCOMPARE(a.DDD_Fax(), b.DDD_Fax());
    QCOMPARE(a.NumFax(), b.NumFax());
    QCOMPARE(a.Tipo_Contrib(), b.Tipo_Contrib());
    QCOMPARE(a.Prest_Serv(), b.Prest_Serv());
    QCOMPARE(a.UsuarioECF(), b.UsuarioECF());
    QCOMPARE(a.Usuario_KOMR(), b.Usuario_KOMR());
    QCOMPARE(a.FecopEspecial(), b.FecopEspecial());
    QCOMPARE(a.CNAE(), b.CNAE());
}

}  // namespace

class TstPelkContribuinte : public QObject {
    Q_OBJECT
    std::unique_ptr<teste::Ambiente> amb;
    // The recorder of message boxes the class shows; tests compare its texts with an empty list to
    // prove a path showed no box.
    GravadorMensagens &msgs() { return amb->mensagens(); }

private slots:
    // Runs before each test: a fresh environment on a new database, with anything recorded while
    // opening it cleared, so box counts start at zero.
    void init()
    {
        amb = std::make_unique<teste::Ambiente>();
        QVERIFY(amb->abrirBancoNovo());
        msgs().limpar();
    }
    // Drops the environment after each test so no database or recorder carries over to the next.
    void cleanup() { amb.reset(); }

    // Writes under the bare IE and reads back by the masked one, so the lookup has to strip dots
    // and dash to hit the row.
    void incluirEBuscarPelaInscricaoMascarada()
    {
        const PELK_Contribuinte original = completo();
        PELK_Contribuinte gravar = original;
        QVERIFY(gravar.Incluir_Dados());

        PELK_Contribuinte lido;
        QVERIFY(lido.Buscar(IEMascarada));
        comparaPropriedades(lido, original);
        QCOMPARE(msgs().textos(), QStringList());
    }

    // With search type 1 the call only reports that the row exists: the name and type set
    // beforehand survive, and IE stays empty because nothing is loaded.
    void buscarTipo1SoRespondeSeExiste()
    {
        PELK_Contribuinte gravar = completo();
        QVERIFY(gravar.Incluir_Dados());

        PELK_Contribuinte c;
        c.setNome(QStringLiteral("nome da importação"));
        c.setTipo_Contrib(5);
        QVERIFY(c.Buscar(IE, 1));
        QCOMPARE(c.nome(), QStringLiteral("nome da importação"));
        QCOMPARE(c.Tipo_Contrib(), qint16(5));
        QCOMPARE(c.InscEstadual(), QString());
    }

    // A failed lookup of another IE returns false and leaves what the first lookup loaded
    // untouched.
    void buscarSemLinhaOuSemCodigoNaoMudaNada()
    {
        PELK_Contribuinte gravar = completo();
        QVERIFY(gravar.Incluir_Dados());
        PELK_Contribuinte c;
        QVERIFY(c.Buscar(IE));
        QVERIFY(!c.Buscar(QStringLiteral("190000002")));
        comparaPropriedades(c, completo());

        // Neither an empty code nor one without digits reaches the database: with the table
        // gone a query would show a box and raise.
        teste::executar(QStringLiteral("ALTER TABLE PELK_CONTRIBUINTE RENAME TO Outra"));
        QVERIFY(!c.Buscar(QString()));
        QVERIFY(!c.Buscar(QStringLiteral("..-")));
        comparaPropriedades(c, completo());
        QCOMPARE(msgs().textos(), QStringList());
    }

    // A new object with only IE set: TIPO and KOMR are written as 0 and the three flags as 2,
    // which the reads treat as false; the texts come back empty rather than 'null'.
    void novoObjetoGravaOsValoresIniciais()
    {
        PELK_Contribuinte c;
        c.setInscEstadual(IE);
        QVERIFY(c.Incluir_Dados());
        QCOMPARE(coluna(QStringLiteral("TIPO")), QStringLiteral("0"));
        QCOMPARE(coluna(QStringLiteral("KOMR")), QStringLiteral("0"));
        QCOMPARE(coluna(QStringLiteral("ECF")), QStringLiteral("2"));
        QCOMPARE(coluna(QStringLiteral("PRESTADOR")), QStringLiteral("2"));
        QCOMPARE(coluna(QStringLiteral("FecopEspecial")), QStringLiteral("2"));
        // CNPJ/CPF relies on the brackets coluna adds, since the slash would break a bare column
        // name.
        for (const char *texto : {"CNPJ/CPF", "NOME", "DDDFONE", "NUMFONE", "DDDFAX", "NUMFAX", "EMAIL", "CNAE"})
            QCOMPARE(coluna(QString::fromLatin1(texto)), QString());
    }

    // Only DDD fone, fax number and CNAE lose their spaces; phone number, DDD fax and name are
    // stored exactly as given.
    void soAlgunsTextosPerdemOsBrancos()
    {
        PELK_Contribuinte c = completo();
        c.setDDD_Fone(QStringLiteral(" 85 "));
        c.setNumFone(QStringLiteral(" 3222 "));
        c.setDDD_Fax(QStringLiteral(" 88 "));
        c.setNumFax(QStringLiteral(" 3222 "));
        c.setCNAE(QStringLiteral(" 4711302 "));
        c.setNome(QStringLiteral(" Nome "));
        QVERIFY(c.Incluir_Dados());
        QCOMPARE(coluna(QStringLiteral("DDDFONE")), QStringLiteral("85"));
        QCOMPARE(coluna(QStringLiteral("NUMFONE")), QStringLiteral(" 3222 "));
        QCOMPARE(coluna(QStringLiteral("DDDFAX")), QStringLiteral(" 88 "));
        QCOMPARE(coluna(QStringLiteral("NUMFAX")), QStringLiteral("3222"));
        QCOMPARE(coluna(QStringLiteral("CNAE")), QStringLiteral("4711302"));
        QCOMPARE(coluna(QStringLiteral("NOME")), QStringLiteral(" Nome "));
    }

    // Text '1' and number 1 both read as true; '2', '0' and NULL all read as false.
    void indicadoresLidos_data()
    {
        QTest::addColumn<QString>("valor");   // SQL literal stored in ECF, PRESTADOR and FecopEspecial
        QTest::addColumn<bool>("esperado");
        QTest::newRow("1") << "'1'" << true;
        QTest::newRow("2") << "'2'" << false;
        QTest::newRow("nulo") << "NULL" << false;
        QTest::newRow("número 1") << "1" << true;
        QTest::newRow("0") << "'0'" << false;
    }
    // Each flag is preset to the opposite of the expected value, so a pass proves Buscar overwrote
    // it; CNAE preset to 'antigo' shows a NULL column is loaded as empty text.
    void indicadoresLidos()
    {
        QFETCH(QString, valor);
        QFETCH(bool, esperado);
        // The one literal fills ECF, PRESTADOR and FecopEspecial through the repeated %2.
        teste::executar(QStringLiteral("INSERT INTO PELK_CONTRIBUINTE (IE, [CNPJ/CPF], TIPO, KOMR, ECF, PRESTADOR, "
                                       "FecopEspecial, CNAE) VALUES (%1, '1', '0', '2', %2, %2, %2, NULL)")
                            .arg(IE, valor));
        PELK_Contribuinte c;
        c.setUsuarioECF(!esperado);
        c.setPrest_Serv(!esperado);
        c.setFecopEspecial(!esperado);
        c.setCNAE(QStringLiteral("antigo"));
        QVERIFY(c.Buscar(IE));
        QCOMPARE(c.UsuarioECF(), esperado);
        QCOMPARE(c.Prest_Serv(), esperado);
        QCOMPARE(c.FecopEspecial(), esperado);
        QCOMPARE(c.CNAE(), QString());
    }

    // tipoCarregado tells whether TIPO was read before the bad column: a NULL TIPO fails at once,
    // while rows failing on KOMR or ECF have already loaded TIPO = 1.
    void colunaInvalidaLevantaOErroDaClasse_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("komr");
        QTest::addColumn<QString>("ecf");
        QTest::addColumn<bool>("tipoCarregado");
        QTest::newRow("TIPO nulo") << "NULL" << "'2'" << "'1'" << false;
        QTest::newRow("KOMR nulo") << "'1'" << "NULL" << "'1'" << true;
        QTest::newRow("KOMR texto") << "'1'" << "'x'" << "'1'" << true;
        QTest::newRow("ECF texto") << "'1'" << "'2'" << "'S'" << true;
    }
    void colunaInvalidaLevantaOErroDaClasse()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, komr);
        QFETCH(QString, ecf);
        QFETCH(bool, tipoCarregado);
        teste::executar(QStringLiteral("INSERT INTO PELK_CONTRIBUINTE (IE, [CNPJ/CPF], NOME, TIPO, KOMR, ECF) "
                                       "VALUES (%1, '1', 'Novo', %2, %3, %4)")
                            .arg(IE, tipo, komr, ecf));
        // Presets that differ from the row show how far the failed load got.
        PELK_Contribuinte c;
        c.setNome(QStringLiteral("Velho"));
        c.setTipo_Contrib(9);
        c.setUsuario_KOMR(9);
        c.setCNAE(QStringLiteral("velho"));
        VERIFICA_ERRO_CLASSE(c.Buscar(IE), "PELK_Contribuinte", "Buscar");
        // Columns before the failing one are loaded, the later ones keep their values.
        QCOMPARE(c.nome(), QStringLiteral("Novo"));
        QCOMPARE(c.Tipo_Contrib(), qint16(tipoCarregado ? 1 : 9));
        // In the ECF row KOMR holds a valid '2' yet stays 9, so KOMR is read after ECF.
        QCOMPARE(c.Usuario_KOMR(), qint16(9));
        QCOMPARE(c.CNAE(), QStringLiteral("velho"));
        // A bad column raises the class error without showing a box.
        QCOMPARE(msgs().textos(), QStringList());
    }

    // Unlike the checks on the code, a query that fails to run shows exactly one box and then
    // raises the class error.
    void consultaQueNaoRodaMostraACaixaELevanta()
    {
        teste::executar(QStringLiteral("ALTER TABLE PELK_CONTRIBUINTE RENAME TO Outra"));
        PELK_Contribuinte c;
        VERIFICA_ERRO_CLASSE(c.Buscar(IE), "PELK_Contribuinte", "Buscar");
        QCOMPARE(msgs().mostradas().size(), 1);
    }

    // Alterar_Dados takes the row from its argument, not from the object's own IE (190000002
    // here): only row 190000001 changes, its IE column keeps its value, and the other row keeps
    // 'Outro'.
    void alterarEscolheALinhaPeloArgumento()
    {
        PELK_Contribuinte a = completo();
        QVERIFY(a.Incluir_Dados());
        PELK_Contribuinte b = completo();
        b.setInscEstadual(QStringLiteral("190000002"));
        b.setNome(QStringLiteral("Outro"));
        QVERIFY(b.Incluir_Dados());

        PELK_Contribuinte c = completo();
        c.setInscEstadual(QStringLiteral("190000002"));
        c.setNome(QStringLiteral("Nome Novo"));
        c.setUsuarioECF(true);
        c.setUsuario_KOMR(2);
        QVERIFY(c.Alterar_Dados(IEMascarada));
        QCOMPARE(coluna(QStringLiteral("NOME")), QStringLiteral("Nome Novo"));
        QCOMPARE(coluna(QStringLiteral("ECF")), QStringLiteral("1"));
        QCOMPARE(coluna(QStringLiteral("KOMR")), QStringLiteral("2"));
        QCOMPARE(coluna(QStringLiteral("IE")), IE);
        QCOMPARE(coluna(QStringLiteral("NOME"), QStringLiteral("190000002")), QStringLiteral("Outro"));
        QCOMPARE(teste::contar(QStringLiteral("SELECT count(*) FROM PELK_CONTRIBUINTE")), 2);
    }

    // Update and delete on an IE with no row count as success, since the statements ran even
    // though no row matched.
    void alterarEExcluirSemLinhaDaoVerdadeiro()
    {
        PELK_Contribuinte c = completo();
        QVERIFY(c.Alterar_Dados(QStringLiteral("19.000.000-9")));
        QVERIFY(c.Excluir_Dados(QStringLiteral("19.000.000-9")));
        QCOMPARE(msgs().textos(), QStringList());
    }

    void excluirApagaSoAQueleContribuinte()
    {
        PELK_Contribuinte a = completo();
        QVERIFY(a.Incluir_Dados());
        // Reusing the object under a new IE gives a second row, which shows the delete is limited
        // to its key.
        a.setInscEstadual(QStringLiteral("190000002"));
        QVERIFY(a.Incluir_Dados());
        QVERIFY(a.Excluir_Dados(IEMascarada));
        QCOMPARE(teste::contar(QStringLiteral("SELECT count(*) FROM PELK_CONTRIBUINTE WHERE IE = 190000001")), 0);
        QCOMPARE(teste::contar(QStringLiteral("SELECT count(*) FROM PELK_CONTRIBUINTE WHERE IE = 190000002")), 1);
    }

    // A repeated key shows two boxes, first the general notice and then the duplicate-key text,
    // returns false and leaves the first row's name.
    void inclusaoRepetidaFalhaDepoisDasDuasCaixas()
    {
        PELK_Contribuinte a = completo();
        QVERIFY(a.Incluir_Dados());
        // Clears what the first insert recorded so only the failing insert's boxes are counted.
        msgs().limpar();
        PELK_Contribuinte b = completo();
        b.setNome(QStringLiteral("Outro nome"));
        QVERIFY(!b.Incluir_Dados());
        QCOMPARE(msgs().mostradas().size(), 2);
        QCOMPARE(msgs().mostradas().at(0).texto,
                 QStringLiteral("Operação não completada, verifique os dados informados e tente novamente"));
        QVERIFY(msgs().mostradas().at(1).texto.startsWith(QStringLiteral("Registro duplicado para chave primária.")));
        QCOMPARE(coluna(QStringLiteral("NOME")), completo().nome());
    }

    // An IE holding SQL text fails with one box and writes no row.
    void ieQueNaoENumeroNaoMudaOComando()
    {
        PELK_Contribuinte c = completo();
        c.setInscEstadual(QStringLiteral("1 OR 1=1"));
        QVERIFY(!c.Incluir_Dados());
        QCOMPARE(msgs().mostradas().size(), 1);
        QCOMPARE(teste::contar(QStringLiteral("SELECT count(*) FROM PELK_CONTRIBUINTE")), 0);

        // In the arguments only the digits count.
        PELK_Contribuinte a = completo();
        QVERIFY(a.Incluir_Dados());
        // Stripped to its digits, '0 OR 1=1' becomes 011, which matches no row, so the single row
        // survives and the call still returns true.
        QVERIFY(a.Excluir_Dados(QStringLiteral("0 OR 1=1")));
        QCOMPARE(teste::contar(QStringLiteral("SELECT count(*) FROM PELK_CONTRIBUINTE")), 1);
    }
};

PELK_TESTE_SEM_JANELAS(TstPelkContribuinte)
#include "tst_PELK_Contribuinte.moc"
