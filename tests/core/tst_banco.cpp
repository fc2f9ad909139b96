// The database layer: the column/value buffer, statements, result sets and their failures.
#include "ProgramaTestes.h"
#include "ModPelk.h"
#include "Moeda.h"
#include "Config.h"
#include "Erro.h"
#include "PelkTeste.h"

#include <QApplication>
#include <QFile>
#include <QtTest>

using namespace pelk;

// Each test gets a new `teste::Ambiente` with a fresh database holding table T. The tests drive
// ModPelk's global buffer directly: CriaColuna fills `VetValor` slots, `intQtdColunas` gives the
// count in use, PreparaInsert/PreparaUpdate build a command, and ExecutarQuery runs it. `msgs()`
// records every box, so a test can require none or name exactly which.
class TstBanco : public QObject {
    Q_OBJECT
    std::unique_ptr<teste::Ambiente> amb;

    // The recorder belongs to `amb`, so it is only usable between init and cleanup.
    GravadorMensagens &msgs() { return amb->mensagens(); }

private slots:
    // The database must be open before T is created. B's NOCASE collation is what later lets a
    // bound "UM" find the stored "um".
    void init()
    {
        amb = std::make_unique<teste::Ambiente>();
        QVERIFY(amb->abrirBancoNovo());
        teste::executar(QStringLiteral("CREATE TABLE T (A INTEGER PRIMARY KEY, B TEXT COLLATE NOCASE, C DOUBLE, M CURRENCY)"));
        // Boxes shown while opening and creating are cleared, so each test's message checks see
        // only its own.
        msgs().limpar();
    }
    // Dropping the environment after every test means the next init starts from an empty database
    // again.
    void cleanup() { amb.reset(); }

    // Each row gives a raw value, a conversion code and the literal expected in the buffer slot.
    void literais_data()
    {
        QTest::addColumn<QString>("valor");
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QString>("literal");
        QTest::newRow("0 bare") << "12.5" << 0 << "12.5";
        QTest::newRow("1 quoted") << "O'Neil" << 1 << "'O''Neil'";
        // Codes 2 and 3 both write an eight-digit date as To_Date with dd-mm-yyyy; they differ
        // only in whether the year comes first or last. An empty value, or all zeros under code 3,
        // becomes NULL.
        QTest::newRow("2 yyyymmdd") << "20150731" << 2 << "To_Date('31-07-2015','dd-mm-yyyy')";
        QTest::newRow("2 empty") << "" << 2 << "NULL";
        QTest::newRow("3 ddmmyyyy") << "31072015" << 3 << "To_Date('31-07-2015','dd-mm-yyyy')";
        QTest::newRow("3 zeros") << "00000000" << 3 << "NULL";
        QTest::newRow("3 empty") << "" << 3 << "NULL";
        // Code 6 keeps only the leading number, as Val reads it, and prints it as Str does. So
        // "1234.50abc" becomes " 1234.5", with the blank Str puts before a nonnegative value,
        // while "-3" keeps its sign and has no blank.
        QTest::newRow("6 numeric value") << "1234.50abc" << 6 << " 1234.5";
        QTest::newRow("6 negative") << "-3" << 6 << "-3";
        QTest::newRow("7 date") << "31/07/2015" << 7 << "CDate('31/07/2015')";
    }
    void literais()
    {
        QFETCH(QString, valor);
        QFETCH(int, codigo);
        QFETCH(QString, literal);
        qint16 n = 0;
        QCOMPARE(ModPelk::CriaColuna(QStringLiteral("X"), valor, n, qint16(codigo)), qint16(1));
        QCOMPARE(n, qint16(1));
        QCOMPARE(ModPelk::VetValor[1], literal);
        // No valid code, including an empty date, may raise a box.
        QVERIFY(msgs().mostradas().isEmpty());
    }

    // The buffer's statement runs with its values bound; what it stores is what its text, run as
    // written, stores: same value, same storage class, in a column of no affinity and in an amount
    // column.
    void vinculadoGuardaOMesmoQueOTexto_data()
    {
        QTest::addColumn<QString>("valor");
        QTest::addColumn<int>("codigo");
        QTest::newRow("inteiro") << "42" << 0;
        QTest::newRow("inteiro com branco") << " 42" << 0;
        QTest::newRow("decimal") << "1234.56" << 0;
        QTest::newRow("negativo com branco") << "- 3.5" << 0;
        QTest::newRow("expoente") << "1e3" << 0;
        QTest::newRow("ponto final") << "7." << 0;
        QTest::newRow("grande") << "99999999999.9999" << 0;
        QTest::newRow("texto") << "O'Neil; x" << 1;
        QTest::newRow("texto vazio") << "" << 1;
        QTest::newRow("texto numerico") << "0012" << 1;
        QTest::newRow("data aaaammdd") << "20150731" << 2;
        QTest::newRow("data vazia") << "" << 2;
        QTest::newRow("data ddmmaaaa") << "31072015" << 3;
        QTest::newRow("data zerada") << "00000000" << 3;
        QTest::newRow("valor numerico") << "12.5kg" << 6;
        QTest::newRow("cdate") << "01/02/2015" << 7;
    }
    // Row K=1 is inserted with bound values, and row K=2 by running the written text of the same
    // command. The values of each column are then compared.
    void vinculadoGuardaOMesmoQueOTexto()
    {
        QFETCH(QString, valor);
        QFETCH(int, codigo);
        // X has no declared type, so it shows exactly which storage class each path produced. M
        // shows the same under the CURRENCY type.
        teste::executar(QStringLiteral("CREATE TABLE V (K INTEGER, X, M CURRENCY)"));
        for (int k : {1, 2}) {
            qint16 n = 0;
            n = ModPelk::CriaColuna(QStringLiteral("K"), QString::number(k), n, 0);
            n = ModPelk::CriaColuna(QStringLiteral("X"), valor, n, qint16(codigo));
            n = ModPelk::CriaColuna(QStringLiteral("M"), valor, n, qint16(codigo));
            // The prepare works from the global count, not from n, so the count is set before each
            // command is built.
            ModPelk::intQtdColunas = n;
            const ModPelk::ComandoSql comando = ModPelk::PreparaInsert(QStringLiteral("V"));
            if (k == 1)
                QVERIFY(ModPelk::ExecutarQuery(comando));                    // bound
            else
                QVERIFY(ModPelk::ExecutarComando(comando.escrito()).ok);    // the text as written
        }
        // `typeof || quote` differs if either the value or its storage class differs. For example,
        // " 42" must come out as integer 42 in both rows, and "0012" under code 1 as the text
        // '0012' in both.
        for (const char *coluna : {"X", "M"}) {
            const QString sql = QStringLiteral("SELECT typeof(%1) || ':' || quote(%1) FROM V WHERE K = %2");
            QCOMPARE(teste::valor(sql.arg(QLatin1String(coluna)).arg(1)),
                     teste::valor(sql.arg(QLatin1String(coluna)).arg(2)));
        }
        QVERIFY(msgs().mostradas().isEmpty());
    }

    // A number given as such fills the buffer as its text with code 0 does: the same literal, and
    // the same value stored, of the same storage class (amounts past fifteen digits included).
    void numeroComoSeuTexto_data()
    {
        QTest::addColumn<bool>("moeda");
        QTest::addColumn<qint64>("valor");   // an amount in ten-thousandths
        QTest::newRow("inteiro") << false << qint64(190000007);
        QTest::newRow("inteiro negativo") << false << qint64(-7);
        QTest::newRow("valor zero") << true << qint64(0);
        QTest::newRow("valor inteiro") << true << qint64(420000);
        QTest::newRow("valor negativo inteiro") << true << qint64(-50000);
        QTest::newRow("valor com quatro casas") << true << qint64(12345);
        QTest::newRow("valor negativo pequeno") << true << qint64(-5);
        QTest::newRow("valor com uma casa") << true << qint64(12345000);
        QTest::newRow("valor de quinze digitos") << true << qint64(999999999999999);
        QTest::newRow("valor de dezesseis digitos") << true << qint64(1234567890123456);
        QTest::newRow("valor negativo de dezesseis digitos") << true << qint64(-9876543210987651);
    }
    // Row 1 is filled through CriaColunaNumero, taking the Moeda or the raw qint64. Row 2 is
    // filled through the text with code 0, and both rows must store the same thing.
    void numeroComoSeuTexto()
    {
        QFETCH(bool, moeda);
        QFETCH(qint64, valor);
        // The amount is counted in ten-thousandths: 12345 is 1.2345, and 1234567890123456 is
        // 123456789012.3456, more significant digits than a double holds exactly.
        const Moeda m = Moeda::deDezMilesimos(valor);
        const QString texto = moeda ? m.sql() : QString::number(valor);
        teste::executar(QStringLiteral("CREATE TABLE V (K INTEGER, X, M CURRENCY)"));
        for (int k : {1, 2}) {
            qint16 n = 0;
            n = ModPelk::CriaColuna(QStringLiteral("K"), QString::number(k), n, 0);
            for (const QString &coluna : {QStringLiteral("X"), QStringLiteral("M")}) {
                if (k == 2)
                    n = ModPelk::CriaColuna(coluna, texto, n, 0);
                else if (moeda)
                    n = ModPelk::CriaColunaNumero(coluna, m, n);
                else
                    n = ModPelk::CriaColunaNumero(coluna, valor, n);
            }
            ModPelk::intQtdColunas = n;
            // Slot 1 holds K, so slot 2 is X. Its literal must equal the text in both rows,
            // whichever way it was filled.
            QCOMPARE(ModPelk::VetValor[2], texto);
            QVERIFY(ModPelk::ExecutarQuery(ModPelk::PreparaInsert(QStringLiteral("V"))));
        }
        for (const char *coluna : {"X", "M"}) {
            // `%.17g` prints enough digits to tell any two doubles apart, so a rounding difference
            // between the two paths cannot hide behind SQLite's shorter default formatting.
            const QString sql = QStringLiteral("SELECT typeof(%1) || ':' || printf('%.17g', %1) FROM V WHERE K = %2");
            QCOMPARE(teste::valor(sql.arg(QLatin1String(coluna)).arg(1)),
                     teste::valor(sql.arg(QLatin1String(coluna)).arg(2)));
        }
        QVERIFY(msgs().mostradas().isEmpty());
    }

    // A date the conversion refuses fails the statement before anything is stored.
    void dataInvalidaNoBufferFalha()
    {
        teste::executar(QStringLiteral("CREATE TABLE V (K INTEGER, D DATE)"));
        // The first date has month 13 and the second has day 32. Each is rejected by its own
        // conversion, code 2 or code 7.
        for (const auto &[valor, codigo] : {std::pair{"20151399", 2}, std::pair{"32/01/2015", 7}}) {
            qint16 n = 0;
            n = ModPelk::CriaColuna(QStringLiteral("K"), QStringLiteral("1"), n, 0);
            n = ModPelk::CriaColuna(QStringLiteral("D"), QLatin1String(valor), n, qint16(codigo));
            ModPelk::intQtdColunas = n;
            // The failure happens for the command as a whole, so even K is not stored; the count
            // of 0 below confirms it.
            QVERIFY(!ModPelk::ExecutarQuery(ModPelk::PreparaInsert(QStringLiteral("V"))));
        }
        QCOMPARE(teste::contar(QStringLiteral("SELECT count(*) FROM V")), 0);
    }

    // The statement as written with its values, and the same with "?" where they are bound; a
    // "?" or an apostrophe inside the condition's quoted text is left to the text.
    void insertEUpdateTemOTextoEsperado()
    {
        // The buffer holds A=1 as a number (code 0) and B='x' as text (code 1).
        qint16 n = 0;
        n = ModPelk::CriaColuna(QStringLiteral("A"), QStringLiteral("1"), n, 0);
        n = ModPelk::CriaColuna(QStringLiteral("B"), QStringLiteral("x"), n, 1);
        ModPelk::intQtdColunas = n;
        const ModPelk::ComandoSql insercao = ModPelk::PreparaInsert(QStringLiteral("T"));
        QCOMPARE(insercao.escrito(), QStringLiteral("Insert into T (A,B) Values (1,'x')"));
        QCOMPARE(insercao.texto, QStringLiteral("Insert into T (A,B) Values (?,?)"));
        // Bound values keep their kind: the number as qint64 and the text as QString without its
        // quotes.
        QCOMPARE(insercao.valores, (QVariantList{qint64(1), QStringLiteral("x")}));
        // The condition is appended verbatim after three blanks, with nothing checked or changed
        // in it.
        QCOMPARE(ModPelk::PreparaUpdate(QStringLiteral("T"), QStringLiteral("C")).escrito(),
                 QStringLiteral("Update T Set A = 1, B = 'x'   Where C"));
        // Only the final bare "?" is a placeholder. The "?" inside the quoted 'a?''b' and inside
        // [c?] are text, and the extra parameter 7 is appended after the buffer's values.
        const ModPelk::ComandoSql atualizacao =
            ModPelk::PreparaUpdate(QStringLiteral("T"), QStringLiteral("B = 'a?''b' And [c?] = ?"), {7});
        QCOMPARE(atualizacao.texto, QStringLiteral("Update T Set A = ?, B = ?   Where B = 'a?''b' And [c?] = ?"));
        QCOMPARE(atualizacao.valores, (QVariantList{qint64(1), QStringLiteral("x"), 7}));
        // The written form fills in the buffer's values only; the condition, including its real
        // placeholder, stays exactly as given.
        QCOMPARE(atualizacao.escrito(), QStringLiteral("Update T Set A = 1, B = 'x'   Where B = 'a?''b' And [c?] = ?"));
    }

    // A batch reuses the last insert's column list: a statement with other columns, fewer columns
    // or the same columns in another order must still write each value to its own column.
    void insercoesSeguidasComOutrasColunas()
    {
        // B is quoted text (code 1); every other column is a bare number (code 0).
        const auto inserir = [](const QList<QPair<QString, QString>> &colunas) {
            qint16 n = 0;
            for (const auto &[nome, valor] : colunas)
                n = ModPelk::CriaColuna(nome, valor, n, nome == QLatin1String("B") ? 1 : 0);
            ModPelk::intQtdColunas = n;
            return ModPelk::ExecutarQuery(ModPelk::PreparaInsert(QStringLiteral("T")));
        };
        // Rows 1 and 2 repeat the same columns, row 3 reverses them, row 4 has fewer, and row 5 a
        // different pair. A value written to the wrong column would show in the concatenation
        // below.
        QVERIFY(inserir({{"A", "1"}, {"B", "um"}}));
        QVERIFY(inserir({{"A", "2"}, {"B", "dois"}}));
        QVERIFY(inserir({{"B", "tres"}, {"A", "3"}}));
        QVERIFY(inserir({{"A", "4"}}));
        QVERIFY(inserir({{"A", "5"}, {"C", "2.5"}}));
        // `ifnull` prints "-" for NULL, so a value missing from its column and a value moved to
        // another column are both visible.
        QCOMPARE(teste::valor(QStringLiteral("SELECT group_concat(A || '=' || ifnull(B, '-') || '/' || ifnull(C, '-'), ' ') "
                                             "FROM (SELECT * FROM T ORDER BY A)")),
                 QStringLiteral("1=um/- 2=dois/- 3=tres/- 4=-/- 5=-/2.5"));
    }

    // A command runs as it was built: another write through the buffer between preparing and
    // running it changes nothing of what it runs (a value that cannot enter a statement still
    // fails), and a "?" in the condition's quoted text is only text.
    void comandoPreparadoRodaComoFoiMontado_data()
    {
        // `outraNoMeio` runs another insert (A=2, B=dois) through the buffer between preparing the
        // command and running it.
        QTest::addColumn<QString>("valorA");
        QTest::addColumn<QString>("condicao");
        QTest::addColumn<bool>("outraNoMeio");
        QTest::addColumn<bool>("executa");
        QTest::addColumn<QStringList>("linhas");
        QTest::newRow("insercao") << "1" << QString() << true << true
                                  << QStringList{"1|um", "2|dois", "9|a?'b"};
        // "1 OR 1=1" under code 0 is not a number. The prepared insert must still fail after the
        // middle insert succeeded, and leave no row 1.
        QTest::newRow("valor que nao e numero") << "1 OR 1=1" << QString() << true << false
                                                << QStringList{"2|dois", "9|a?'b"};
        // The condition's quoted "?" is not a placeholder, so only row 9 (text a?'b) matches and
        // it becomes 3|um.
        QTest::newRow("interrogacao na condicao") << "3" << "B = 'a?''b'" << false << true
                                                  << QStringList{"3|um"};
        QTest::newRow("interrogacao na condicao, outra no meio") << "3" << "B = 'a?''b'" << true << true
                                                                 << QStringList{"2|dois", "3|um"};
    }
    void comandoPreparadoRodaComoFoiMontado()
    {
        QFETCH(QString, valorA);
        QFETCH(QString, condicao);
        QFETCH(bool, outraNoMeio);
        QFETCH(bool, executa);
        QFETCH(QStringList, linhas);
        // Row 9 is the one the update's condition targets.
        teste::executar(QStringLiteral("INSERT INTO T (A, B) VALUES (9, 'a?''b')"));
        qint16 n = 0;
        n = ModPelk::CriaColuna(QStringLiteral("A"), valorA, n, 0);
        n = ModPelk::CriaColuna(QStringLiteral("B"), QStringLiteral("um"), n, 1);
        ModPelk::intQtdColunas = n;
        const ModPelk::ComandoSql comando = condicao.isEmpty()
                                                ? ModPelk::PreparaInsert(QStringLiteral("T"))
                                                : ModPelk::PreparaUpdate(QStringLiteral("T"), condicao);
        if (outraNoMeio) {
            n = 0;
            n = ModPelk::CriaColuna(QStringLiteral("A"), QStringLiteral("2"), n, 0);
            n = ModPelk::CriaColuna(QStringLiteral("B"), QStringLiteral("dois"), n, 1);
            ModPelk::intQtdColunas = n;
            QVERIFY(ModPelk::ExecutarQuery(ModPelk::PreparaInsert(QStringLiteral("T"))));
        }
        // If the buffer rewrite had leaked into the command, it would run with A=2 and collide
        // with the middle insert's key.
        QCOMPARE(ModPelk::ExecutarQuery(comando), executa);
        QCOMPARE(teste::linhasConsulta(QStringLiteral("SELECT A, B FROM T")), linhas);
        // Only the failing command shows a box; the middle insert and the successful runs show
        // none.
        QCOMPARE(msgs().mostradas().size(), executa ? 0 : 1);
    }

    // The text carries an apostrophe, a parenthesis, a semicolon and a second statement. It is
    // stored whole as B, and T still exists to be queried afterwards.
    void apostrofoNaoEncerraOLiteral()
    {
        qint16 n = 0;
        n = ModPelk::CriaColuna(QStringLiteral("A"), QStringLiteral("1"), n, 0);
        n = ModPelk::CriaColuna(QStringLiteral("B"), QStringLiteral("O'Neil'); DROP TABLE T; --"), n, 1);
        ModPelk::intQtdColunas = n;
        QVERIFY(ModPelk::ExecutarQuery(ModPelk::PreparaInsert(QStringLiteral("T"))));
        QCOMPARE(teste::valor(QStringLiteral("SELECT B FROM T WHERE A = 1")), QStringLiteral("O'Neil'); DROP TABLE T; --"));
    }

    // Each value is given with code 0, unquoted, and none of them is a number. The empty value
    // fails too rather than becoming NULL.
    void valorSemAspasQueNaoENumeroFalha_data()
    {
        QTest::addColumn<QString>("valor");
        QTest::newRow("letter") << "12a";
        QTest::newRow("expression") << "1 OR 1=1";
        QTest::newRow("subquery") << "(SELECT 5)";
        QTest::newRow("empty") << "";
    }
    void valorSemAspasQueNaoENumeroFalha()
    {
        QFETCH(QString, valor);
        qint16 n = 0;
        n = ModPelk::CriaColuna(QStringLiteral("A"), valor, n, 0);
        ModPelk::intQtdColunas = n;
        QVERIFY(!ModPelk::ExecutarQuery(ModPelk::PreparaInsert(QStringLiteral("T"))));
        QCOMPARE(msgs().textos(),
                 QStringList{QStringLiteral("Operação não completada, verifique os dados informados e tente novamente")});
        // One generic box appears, titled PELK with the exclamation icon, and no row is stored.
        QCOMPARE(msgs().mostradas().first().titulo, QStringLiteral("PELK"));
        QCOMPARE(msgs().mostradas().first().icone, Icone::Exclamacao);
        QCOMPARE(teste::contar(QStringLiteral("SELECT count(*) FROM T")), 0);
    }

    // Code 9 is not a known conversion. The test checks that slot 1 is not left holding the 7 from
    // the previous statement, which would insert a second row.
    void codigoDesconhecidoFalhaSemReusarValorAnterior()
    {
        qint16 n = 0;
        n = ModPelk::CriaColuna(QStringLiteral("A"), QStringLiteral("7"), n, 0);
        ModPelk::intQtdColunas = n;
        QVERIFY(ModPelk::ExecutarQuery(ModPelk::PreparaInsert(QStringLiteral("T"))));
        // The slot still holds 7 from the statement above: it must not be reused.
        n = 0;
        // The unknown code still takes a slot and returns 1, and it shows a box naming the code.
        n = ModPelk::CriaColuna(QStringLiteral("A"), QStringLiteral("8"), n, 9);
        QCOMPARE(n, qint16(1));
        QCOMPARE(msgs().textos().value(0), QStringLiteral("CriaColuna - Tipo de conversão de dados inválido=9"));
        ModPelk::intQtdColunas = n;
        // The command built from that slot fails, and T keeps only its first row.
        QVERIFY(!ModPelk::ExecutarQuery(ModPelk::PreparaInsert(QStringLiteral("T"))));
        QCOMPARE(teste::contar(QStringLiteral("SELECT count(*) FROM T")), 1);
    }

    // Two hundred columns fit in one insert. One more, the ID plus the two hundred, passes the
    // buffer's limit.
    void duzentasColunasServemAQuinhentasNao()
    {
        QString cols;
        for (int i = 1; i <= 200; ++i)
            cols += QStringLiteral(", C%1 INTEGER").arg(i);
        teste::executar(QStringLiteral("CREATE TABLE Larga (ID INTEGER") + cols + QLatin1Char(')'));
        qint16 n = 0;
        for (int i = 1; i <= 200; ++i)
            n = ModPelk::CriaColuna(QStringLiteral("C%1").arg(i), QString::number(i), n, 0);
        ModPelk::intQtdColunas = n;
        QVERIFY(ModPelk::ExecutarQuery(ModPelk::PreparaInsert(QStringLiteral("Larga"))));
        QVERIFY(msgs().mostradas().isEmpty());

        n = 0;
        // Here the 201st CriaColuna call is the one past the limit.
        n = ModPelk::CriaColuna(QStringLiteral("ID"), QStringLiteral("2"), n, 0);
        for (int i = 1; i <= 200; ++i)
            n = ModPelk::CriaColuna(QStringLiteral("C%1").arg(i), QString::number(i), n, 0);
        QCOMPARE(msgs().textos(), QStringList{QStringLiteral("Erro de Sistema - limite de VetValor atingido")});
        QCOMPARE(msgs().encerramentos(), 0);
        ModPelk::intQtdColunas = n;
        QVERIFY(!ModPelk::ExecutarQuery(ModPelk::PreparaInsert(QStringLiteral("Larga"))));
        QCOMPARE(teste::contar(QStringLiteral("SELECT count(*) FROM Larga")), 1);
    }

    // A duplicate key shows the generic box, then a second box. After "\r", that box lists the
    // text between the parentheses of Values: for this insert, "1,'x'".
    void chaveDuplicadaMostraOsValoresRejeitados()
    {
        QVERIFY(ModPelk::ExecutarQuery(QStringLiteral("Insert into T (A,B) Values (1,'x')")));
        QVERIFY(!ModPelk::ExecutarQuery(QStringLiteral("Insert into T (A,B) Values (1,'x')")));
        QCOMPARE(msgs().textos(),
                 (QStringList{QStringLiteral("Operação não completada, verifique os dados informados e tente novamente"),
                              QStringLiteral("Registro duplicado para chave primária. Altere os dados no campo ou campos "
                                             "que contêm os dados duplicados.\rDados rejeitados: 1,'x'")}));
    }

    // Without a Values clause, the rejected data is the statement from its eighth character, minus
    // its last one. For "Update T Set A = 1 Where A = 2" that gives "T Set A = 1 Where A = ".
    void chaveDuplicadaSemValuesMostraOComandoDoOitavoCaractere()
    {
        teste::executar(QStringLiteral("INSERT INTO T (A) VALUES (1)"));
        teste::executar(QStringLiteral("INSERT INTO T (A) VALUES (2)"));
        const QString sql = QStringLiteral("Update T Set A = 1 Where A = 2");
        QVERIFY(!ModPelk::ExecutarQuery(sql));
        QCOMPARE(msgs().textos().value(1).section(QStringLiteral("Dados rejeitados: "), 1), sql.mid(7).chopped(1));
    }

    // A successful run leaves the wait cursor in place. A failing one removes the override, so no
    // cursor is overridden afterwards.
    void falhaRestauraOPonteiroDoMouse()
    {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        QVERIFY(ModPelk::ExecutarQuery(QStringLiteral("INSERT INTO T (A) VALUES (1)")));
        QVERIFY(QGuiApplication::overrideCursor() != nullptr);
        QVERIFY(!ModPelk::ExecutarQuery(QStringLiteral("INSERT INTO Inexistente (A) VALUES (1)")));
        QVERIFY(QGuiApplication::overrideCursor() == nullptr);
        QCOMPARE(msgs().mostradas().size(), 1);   // not a constraint failure: generic box only
    }

    // ExecutarQuery accepts the "Delete * from" form and the row is really removed.
    void apagarComEstrela()
    {
        teste::executar(QStringLiteral("INSERT INTO T (A) VALUES (1)"));
        QVERIFY(ModPelk::ExecutarQuery(QStringLiteral("Delete * from T where A = 1")));
        QCOMPARE(teste::contar(QStringLiteral("SELECT count(*) FROM T")), 0);
    }

    // On an empty result, AbreTabela returns false but still leaves the set open and at its end,
    // with all four of T's fields.
    void abreTabela()
    {
        Recordset rs;
        QVERIFY(!ModPelk::AbreTabela(QStringLiteral("SELECT * FROM T"), rs));
        QVERIFY(rs.aberto());
        QVERIFY(rs.eof());
        QCOMPARE(rs.fieldCount(), 4);
        teste::executar(QStringLiteral("INSERT INTO T (A, B) VALUES (1, 'um'), (2, 'dois')"));
        QVERIFY(ModPelk::AbreTabela(QStringLiteral("SELECT A, B FROM T ORDER BY A"), rs));
        // Fields can be read by name regardless of case ("b" finds B) or by position.
        QCOMPARE(rs.texto(QStringLiteral("b")), QStringLiteral("um"));
        rs.moveNext();
        QCOMPARE(rs.valor(0).toInt(), 2);
        rs.moveNext();
        QVERIFY(rs.eof());
        ModPelk::FechaRS(rs);
        QVERIFY(!rs.aberto());
        // Closing an already closed set shows nothing and has no effect.
        ModPelk::FechaRS(rs);   // nothing held: nothing happens
        QVERIFY(msgs().mostradas().isEmpty());
    }

    // On a query error the set is not opened and one box appears, without an icon, whose text
    // names the missing table.
    void abreTabelaComErroMostraSoADescricao()
    {
        Recordset rs;
        QVERIFY(!ModPelk::AbreTabela(QStringLiteral("SELECT * FROM Inexistente"), rs));
        QVERIFY(!rs.aberto());
        QCOMPARE(msgs().mostradas().size(), 1);
        QVERIFY(msgs().textos().first().contains(QStringLiteral("Inexistente")));
        QCOMPARE(msgs().mostradas().first().icone, Icone::Nenhum);
        // Reading from a set that never opened throws Erro instead of returning an empty value.
        QVERIFY_THROWS_EXCEPTION(Erro, rs.valor(0));
    }

    // The parameter is bound, so its quotes never become part of the WHERE clause. It matches no
    // row, and false is returned.
    void parametrosNuncaMudamOComando()
    {
        teste::executar(QStringLiteral("INSERT INTO T (A, B) VALUES (1, 'um')"));
        Recordset rs;
        QVERIFY(!ModPelk::AbreTabela(QStringLiteral("SELECT * FROM T WHERE B = ?"), rs, {QStringLiteral("x' OR '1'='1")}));
        // "UM" finds the stored "um" because of B's NOCASE collation.
        QVERIFY(ModPelk::AbreTabela(QStringLiteral("SELECT * FROM T WHERE B = ?"), rs, {QStringLiteral("UM")}));
    }

    void buscaNomeGeral()
    {
        teste::executar(QStringLiteral("INSERT INTO T (A, B) VALUES (1, NULL), (2, 'dois')"));
        QCOMPARE(ModPelk::Busca_Nome_Geral(QStringLiteral("B"), QStringLiteral("T"), QStringLiteral("A = 1")), QString());
        QCOMPARE(ModPelk::Busca_Nome_Geral(QStringLiteral("B"), QStringLiteral("T"), QStringLiteral("A = ?"), {2}),
                 QStringLiteral("dois"));
        // An empty condition reads the whole table, so count(*) gives "2" as text.
        QCOMPARE(ModPelk::Busca_Nome_Geral(QStringLiteral("count(*)"), QStringLiteral("T"), QString()), QStringLiteral("2"));
        QCOMPARE(ModPelk::Busca_Nome_Geral(QStringLiteral("B"), QStringLiteral("T"), QStringLiteral("A = 9")), QString());
        QVERIFY(msgs().mostradas().isEmpty());
        QCOMPARE(ModPelk::Busca_Nome_Geral(QStringLiteral("B"), QStringLiteral("Inexistente"), QString()), QString());
        QCOMPARE(msgs().mostradas().size(), 2);
        QVERIFY(msgs().textos().last().contains(QStringLiteral("\r\nin PELK.ModPelk.Busca_Nome_Geral at line ")));
    }

    void noNull()
    {
        teste::executar(QStringLiteral("INSERT INTO T (A) VALUES (1)"));
        Recordset rs;
        QVERIFY(ModPelk::AbreTabela(QStringLiteral("SELECT C, M, B FROM T"), rs));
        // A NULL is read as "0" in the double column C. It is read as empty in the currency column
        // M and in the text column B.
        QCOMPARE(ModPelk::NoNull(rs, QStringLiteral("C")), QStringLiteral("0"));
        QCOMPARE(ModPelk::NoNull(rs, QStringLiteral("M")), QString());
        QCOMPARE(ModPelk::NoNull(rs, QStringLiteral("B")), QString());
    }

    void existeTabela()
    {
        QVERIFY(ModPelk::ExisteTabela(QStringLiteral("T")));
        // This name is found in a new database though no test created it; a missing name gives
        // false with no box.
        QVERIFY(ModPelk::ExisteTabela(QStringLiteral("PELK_ECF_View")));
        QVERIFY(!ModPelk::ExisteTabela(QStringLiteral("Nada")));
        QVERIFY(msgs().mostradas().isEmpty());
    }

    // The rollback on `cnnBanco` undoes an insert made through ExecutarQuery, so both use the same
    // connection.
    void transacaoDesfaz()
    {
        QVERIFY(ModPelk::cnnBanco.BeginTrans());
        QVERIFY(ModPelk::ExecutarQuery(QStringLiteral("INSERT INTO T (A) VALUES (1)")));
        QVERIFY(ModPelk::cnnBanco.RollbackTrans());
        QCOMPARE(teste::contar(QStringLiteral("SELECT count(*) FROM T")), 0);
    }

    void bancoIlegivelEncerraOPrograma()
    {
        amb->apagarBanco();
        QFile f(caminhoBanco());
        QVERIFY(f.open(QIODevice::WriteOnly));
        // 4096 bytes of 'x' replace the database file, so it cannot be read as a database.
        f.write(QByteArray(4096, 'x'));
        f.close();
        msgs().limpar();
        // AbreBd ends the program by throwing ProgramaEncerrado. The messages are cleared first,
        // so exactly the two it shows are counted.
        QVERIFY_THROWS_EXCEPTION(ProgramaEncerrado, ModPelk::AbreBd());
        // The file is named as damaged first, then comes the message of any failed connection.
        QCOMPARE(msgs().textos().size(), 2);
        QVERIFY(msgs().textos().first().contains(caminhoBanco()));
        const Mensagem &conexao = msgs().mostradas().last();
        QCOMPARE(conexao.texto, QStringLiteral("Não foi possivel estabelecer conexão com Banco de Dados"));
        QCOMPARE(conexao.titulo, QStringLiteral("Aviso do Sistema"));
        QCOMPARE(conexao.icone, Icone::Critico);
    }

    void bancoNovoSoParaODono()
    {
        QFile f(caminhoBanco());
        // The newly created file must carry no group-read, other-read or other-write permission
        // bit.
        QCOMPARE(f.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteOther),
                 QFileDevice::Permissions());
    }

    // Str always uses '.' as the decimal separator, puts a blank before a nonnegative value, and
    // drops trailing zeros: 216.0 gives " 216".
    void strInvariante_data()
    {
        QTest::addColumn<double>("valor");
        QTest::addColumn<QString>("texto");
        QTest::newRow("positive") << 1234.5 << " 1234.5";
        QTest::newRow("zero") << 0.0 << " 0";
        QTest::newRow("negative") << -2.25 << "-2.25";
        QTest::newRow("whole") << 216.0 << " 216";
    }
    void strInvariante()
    {
        QFETCH(double, valor);
        QFETCH(QString, texto);
        // A default locale that writes decimals with a comma proves Str ignores the locale. The C
        // locale is restored afterwards for the tests that follow.
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        QCOMPARE(ModPelk::Str(valor), texto);
        QLocale::setDefault(QLocale::c());
    }

    // Val reads a leading number and skips blanks anywhere in it. It stops at the first other
    // character, a comma included, and gives 0 when no number starts the text.
    void val_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<double>("valor");
        QTest::newRow("leading zeros") << "0101" << 101.0;
        QTest::newRow("stops at letter") << "12abc" << 12.0;
        // The blank between the digits is skipped, so " 1 2.5" reads as 12.5.
        QTest::newRow("blanks skipped") << " 1 2.5" << 12.5;
        QTest::newRow("no number") << "abc" << 0.0;
        QTest::newRow("sign") << "-7" << -7.0;
        QTest::newRow("comma stops") << "1,5" << 1.0;
        QTest::newRow("empty") << "" << 0.0;
    }
    void val()
    {
        QFETCH(QString, texto);
        QFETCH(double, valor);
        QCOMPARE(ModPelk::Val(texto), valor);
    }
};

PELK_TESTE(TstBanco)
#include "tst_banco.moc"
