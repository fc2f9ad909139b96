// The header, taxpayer, item and trailer lines as they come out of a real database.
#include "ProgramaTestes.h"
#include "ModPelk.h"
#include "PelkTeste.h"
#include "RegistrosMoldura.h"

#include <QBuffer>
#include <QtTest>

using namespace pelk;
using namespace pelk::transmissao;

namespace {

// Every row inserted below uses this IE, so the writers find them through this key; the period and
// the Original type decide which declaration rows match.
const ChaveDeclaracao Chave{190000001, *Periodo::deNumero(201507), TipoDeclaracao::Original};

void inserirDeclaracao(const QString &periodo, const QString &tipo)
{
    teste::executar(QStringLiteral("INSERT INTO PELK_DECLARACAO (IE, PERIODO, TIPO_DECLARACAO, ESTADO, REGIME)"
                                   " VALUES (190000001, '%1', '%2', 'A', '5')").arg(periodo, tipo));
}

// The value is spliced in without quotes, so passing "NULL" stores a real SQL null and numbers are
// stored as numbers.
void inserirItem(const QString &periodo, const QString &tipo, int numero, const QString &valor)
{
    teste::executar(QStringLiteral("INSERT INTO PELK_Itens_Declaracao (IE, PERIODO, TIPO_DECLARACAO, NUM_ITEM, VAL_ITEM)"
                                   " VALUES (190000001, '%1', '%2', %3, %4)").arg(periodo, tipo).arg(numero).arg(valor));
}

// Expected bytes are built in Latin-1, so each accented letter counts as one byte, as it does in
// the written line.
QByteArray latin1(const QString &t)
{
    return t.toLatin1();
}

}  // namespace

class TstRegistrosMoldura : public QObject {
    Q_OBJECT
    std::unique_ptr<teste::Ambiente> amb;
    // Collects everything the writers emit; init empties and reopens it, so each test compares
    // only its own output.
    QBuffer buffer;

private slots:
    void init()
    {
        // A new environment and a fresh database for each test keeps rows from one test out of the
        // next.
        amb = std::make_unique<teste::Ambiente>();
        QVERIFY(amb->abrirBancoNovo());
        buffer.setData(QByteArray());
        QVERIFY(buffer.open(QIODevice::WriteOnly));
    }
    void cleanup()
    {
        // The buffer is closed before the environment goes, leaving it ready for the next init to
        // reset.
        buffer.close();
        amb.reset();
    }

    void cabecalhos()
    {
        const QDate geracao(2026, 12, 14);
        const Campo transmissao = registroA(Chave, geracao, QStringLiteral("000000000012345"));
        QVERIFY(transmissao.ok());
        QCOMPARE(transmissao.valor(), QByteArray("A02162026121419000000120150710000000000123455035\r\n"));
        // The header's length is checked without the trailing "\r\n", which every record ends
        // with.
        QCOMPARE(transmissao.valor().size() - 2, 48);

        // The copy variant takes no receipt and comes out 15 positions shorter than the
        // transmission header.
        const Campo copia = registroACopia(Chave, geracao);
        QVERIFY(copia.ok());
        QCOMPARE(copia.valor(), QByteArray("A02162026121419000000120150711962\r\n"));
        QCOMPARE(copia.valor().size() - 2, 33);
    }

    void cabecalhoRecusado_data()
    {
        QTest::addColumn<qlonglong>("ie");
        QTest::addColumn<QString>("recibo");
        QTest::addColumn<QString>("campo");
        // A short receipt and an empty one both fail on the receipt field, and an eight-digit IE
        // fails on the IE field, so the failure names the offending field.
        QTest::newRow("recibo curto") << 190000001LL << QStringLiteral("12345") << QStringLiteral("recibo");
        QTest::newRow("recibo vazio") << 190000001LL << QString() << QStringLiteral("recibo");
        QTest::newRow("IE de oito dígitos") << 19000000LL << QStringLiteral("000000000012345") << QStringLiteral("IE");
    }
    void cabecalhoRecusado()
    {
        QFETCH(qlonglong, ie);
        QFETCH(QString, recibo);
        QFETCH(QString, campo);
        // Only the IE changes; the period and type stay those of the shared key.
        ChaveDeclaracao chave = Chave;
        chave.ie = ie;
        const Campo a = registroA(chave, QDate(2026, 12, 14), recibo);
        QVERIFY(!a.ok());
        QCOMPARE(a.falha().campo, campo);
    }

    // Accents become single bytes of the code page and the check value is taken over them; the
    // regime is the one passed, not any column.
    void contribuinteComAcentos()
    {
        teste::executar(QStringLiteral(
            "INSERT INTO PELK_CONTRIBUINTE (IE, [CNPJ/CPF], NOME, DDDFONE, NUMFONE, DDDFAX, NUMFAX, EMAIL, TIPO,"
            " ECF, PRESTADOR, KOMR, CNAE) VALUES (190000001, '12345678000195', 'Comércio D''Ávila Ltda', '85',"
            " '32221100', '85', '32221101', 'fiscal@davila.com.br', '3', '2', '1', '4', '4711302')"));
        SaidaLinhas saida(buffer);
        const Resultado<int> r = escreverContribuinte(saida, Chave, Regime::SimplesNacional);
        QVERIFY2(r.ok(), qPrintable(r.ok() ? QString() : r.falha().texto()));
        // The result counts the lines written, one here for the single taxpayer row.
        QCOMPARE(r.valor(), 1);

        // The positions add up as 1 + 9 + 14 + 50 + 28 + 50 + 4 + 6 + 7 + 4 = 173, the last 4
        // being the check value.
        const QByteArray esperado = latin1(QStringLiteral("S") + QStringLiteral("190000001") + QStringLiteral("12345678000195")
                                           + QStringLiteral("Comércio D'Ávila Ltda").leftJustified(50)
                                           + QStringLiteral("85  32221100  85  32221101  ")
                                           + QStringLiteral("fiscal@davila.com.br").leftJustified(50)
                                           + QStringLiteral("5214") + QStringLiteral("201507") + QStringLiteral("4711302")
                                           + QStringLiteral("3271\r\n"));
        QCOMPARE(buffer.data(), esperado);
        QCOMPARE(buffer.data().size(), 173 + 2);
    }

    // Missing columns are blanks, a long name is cut, and the line keeps its 173 positions.
    void contribuinteIncompleto()
    {
        // This name is longer than 50 characters, so only its first 50 should appear.
        const QString nome60 = QStringLiteral("DISTRIBUIDORA DE PRODUTOS ALIMENTICIOS NOVA ESPERANCA LTDA-ME");
        teste::executar(QStringLiteral("INSERT INTO PELK_CONTRIBUINTE (IE, NOME) VALUES (190000001, '%1')").arg(nome60));
        SaidaLinhas saida(buffer);
        const Resultado<int> r = escreverContribuinte(saida, Chave, Regime::Normal);
        QVERIFY(r.ok());
        const QByteArray linha = buffer.data();
        QCOMPARE(linha.size(), 173 + 2);
        QVERIFY(linha.endsWith("\r\n"));
        // The name starts at offset 24, after the record letter (1), the IE (9) and the CNPJ/CPF
        // (14).
        QCOMPARE(linha.mid(24, 50), latin1(nome60.left(50)));
        // Offset 102 is 74 plus the 28-position phone and fax block, where the e-mail starts.
        QCOMPARE(linha.mid(102, 50), QByteArray(50, ' '));   // positions 103-152: no e-mail
        QCOMPARE(linha.mid(152, 4), QByteArray("1   "));     // the regime passed, then blank flags
        // The check value fills offsets 169 to 172 and is computed over the 169 bytes before it.
        QCOMPARE(linha.mid(169, 4), Calculo_crc(linha.left(169)).toLatin1());
    }

    void contribuinteSemLinha()
    {
        SaidaLinhas saida(buffer);
        const Resultado<int> r = escreverContribuinte(saida, Chave, Regime::Normal);
        QVERIFY(r.ok());
        // With no taxpayer row the call still succeeds, writes nothing and returns 0 lines.
        QCOMPARE(r.valor(), 0);
        QVERIFY(buffer.data().isEmpty());
    }

    // Ascending item number whatever order they were stored in, only the key's items, the value
    // left-justified with its sign.
    void itensEmOrdem()
    {
        inserirDeclaracao(QStringLiteral("201507"), QStringLiteral("1"));
        inserirDeclaracao(QStringLiteral("201507"), QStringLiteral("2"));
        // Items are stored in the order 200, 24, 3, while the output must be in the order 3, 24,
        // 200.
        inserirItem(QStringLiteral("201507"), QStringLiteral("1"), 200, QStringLiteral("-5.5"));
        inserirItem(QStringLiteral("201507"), QStringLiteral("1"), 24, QStringLiteral("1234.56"));
        inserirItem(QStringLiteral("201507"), QStringLiteral("1"), 3, QStringLiteral("0.01"));
        // This item belongs to type "2", not to the key, so it must not be written; hence the
        // count of 3.
        inserirItem(QStringLiteral("201507"), QStringLiteral("2"), 1, QStringLiteral("99"));
        SaidaLinhas saida(buffer);
        const Resultado<int> r = escreverItens(saida, Chave);
        QVERIFY2(r.ok(), qPrintable(r.ok() ? QString() : r.falha().texto()));
        QCOMPARE(r.valor(), 3);
        QCOMPARE(buffer.data(), QByteArray("I0000300000000001    6740\r\n"
                                           "I0002400000123456    7667\r\n"
                                           "I00200-00000000550   6273\r\n"));
    }

    void itemSemValorPara()
    {
        inserirDeclaracao(QStringLiteral("201507"), QStringLiteral("1"));
        // Because the value goes in unquoted, this stores a null VAL_ITEM, which the writer
        // rejects.
        inserirItem(QStringLiteral("201507"), QStringLiteral("1"), 24, QStringLiteral("NULL"));
        SaidaLinhas saida(buffer);
        const Resultado<int> r = escreverItens(saida, Chave);
        QVERIFY(!r.ok());
        QCOMPARE(r.falha().campo, QStringLiteral("VAL_ITEM"));
        // The failure happens before any bytes reach the buffer, even for earlier-formed parts of
        // the line.
        QVERIFY(buffer.data().isEmpty());   // no partial line
    }

    // A declaration without movement: A, S and Z, the trailer counting S and itself.
    void arquivoSemMovimento()
    {
        teste::executar(QStringLiteral("INSERT INTO PELK_CONTRIBUINTE (IE, NOME) VALUES (190000001, 'EMPRESA')"));
        SaidaLinhas saida(buffer);
        // Only the header goes through escrever directly; it is written whatever the all-zero
        // receipt would give elsewhere.
        QVERIFY(saida.escrever(registroA(Chave, QDate(2026, 12, 14), QStringLiteral("000000000000000")).valor()).ok());
        QVERIFY(escreverContribuinte(saida, Chave, Regime::Normal).ok());
        // No items exist for the key, so nothing is written between the taxpayer and trailer
        // lines.
        QVERIFY(escreverItens(saida, Chave).ok());
        const Resultado<int> z = escreverTrailer(saida);
        QVERIFY(z.ok());
        // Three lines went through this output: the header, the taxpayer line and the trailer.
        QCOMPARE(saida.linhas(), 3);
        // The trailer must be the last line, right after the taxpayer line's own "\r\n".
        QVERIFY(buffer.data().endsWith("\r\nZ0000022532\r\n"));
    }
};

PELK_TESTE_SEM_JANELAS(TstRegistrosMoldura)
#include "tst_registros_moldura.moc"
