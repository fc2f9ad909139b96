// The backup copy and the transmission text written to a real folder from a real database.
#include "ProgramaTestes.h"
#include "Config.h"
#include "EntregaArquivo.h"
#include "ModPelk.h"
#include "PELK_Arquivo.h"
#include "PelkTeste.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace pelk;
using namespace pelk::transmissao;

namespace {

// The declaration key shared by every test. Period 201507 must parse, because it is dereferenced
// directly.
const ChaveDeclaracao ChaveArquivo{190000001, *Periodo::deNumero(201507), TipoDeclaracao::Original};
const QString NomeCopiaArquivo = QStringLiteral("D00000011201507.pelk");
const QString ReciboArquivo = QStringLiteral("000000000012345");

// Only the tests that need the taxpayer insert it. The empty case depends on the row being absent.
void arqContribuinte()
{
    teste::executar(QStringLiteral("INSERT INTO PELK_CONTRIBUINTE (IE, NOME) VALUES (190000001, 'EMPRESA')"));
}

// Inserted in init, so every test has the declaration row.
void arqDeclaracao()
{
    teste::executar(QStringLiteral("INSERT INTO PELK_DECLARACAO (IE, PERIODO, TIPO_DECLARACAO, ESTADO, REGIME)"
                                   " VALUES (190000001, '201507', '1', 'A', '1')"));
}

// An invoice of the declaration; series and issue date as SQL literals.
void arqNota(int numero, const QString &serie = QStringLiteral("'1'"), const QString &emissao = QStringLiteral("'2015-07-01'"))
{
    // The two-argument arg fills %2 and %3 in one pass, so a literal containing "%" is not
    // substituted again. The literals are inserted as written, so NULL can be passed unquoted.
    teste::executar(QStringLiteral(
        "INSERT INTO PELK_NOTAS_FISCAIS (IE, PERIODO, TIPO_DECLARACAO, TIPO, NUM_NOTA, MODELO, SERIE, SUB_SERIE, CFOP,"
        " DATAEMISSAO, DATAENTRADA, UF_REMET_DEST, CNPJ_REMET_DEST, VAL_TOT_NOTA)"
        " VALUES (190000001, '201507', '1', '1', %1, '01', %2, '1', 1102, %3, '2015-07-02', 'CE',"
        " '12345678000195', 10.5)").arg(numero).arg(serie, emissao));
}

// The value is SQL text, inserted unquoted.
void arqItem(int numero, const QString &valor)
{
    teste::executar(QStringLiteral("INSERT INTO PELK_Itens_Declaracao (IE, PERIODO, TIPO_DECLARACAO, NUM_ITEM, VAL_ITEM)"
                                   " VALUES (190000001, '201507', '1', %1, %2)").arg(numero).arg(valor));
}

QByteArray lerArquivo(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The lines of a file without their CR LF; every line must end with one.
QList<QByteArray> linhasArquivo(const QByteArray &conteudo)
{
    // Empty content gives an empty list. Example: "A\r\nZ" gives ["A", "<sem CR LF>Z"], and a file
    // ending in CR LF gives no such marker.
    QList<QByteArray> r;
    QByteArray resto = conteudo;
    while (!resto.isEmpty()) {
        const int fim = resto.indexOf("\r\n");
        if (fim < 0) {
            // The marker makes a missing final CR LF show as '<' in the letter string, so the
            // comparison fails.
            r << QByteArray("<sem CR LF>") + resto;
            break;
        }
        r << resto.left(fim);
        // Skips the two bytes of CR LF before looking for the next line.
        resto = resto.mid(fim + 2);
    }
    return r;
}

// One letter per line, the record's first byte; an empty line shows as '?'. Example: header, S, N,
// I, trailer give "ASNIZ".
QString letrasArquivo(const QList<QByteArray> &linhas)
{
    QString r;
    for (const QByteArray &l : linhas)
        r += QLatin1Char(l.isEmpty() ? '?' : l.at(0));
    return r;
}

// Stands for the media library: keeps what it was handed, and the text as it was at that moment.
class EntregaFalsa : public EntregaArquivo {
public:
    // Returned from entregar, which lets a test make the hand-over fail.
    bool resposta = true;
    // Stays 0 when the writer gives up before handing over.
    int chamadas = 0;
    QString caminho;
    QByteArray conteudo;
    qint64 ie = 0;
    Periodo periodo;
    QString pasta;
    // Starts unlike the key's Original type, so a matching value proves it was passed in.
    TipoDeclaracao tipo = TipoDeclaracao::SemMovimentos;

    bool entregar(const QString &caminhoTexto, qint64 ieDecl, const Periodo &periodoDecl, const QString &pastaDecl,
                  TipoDeclaracao tipoDecl) override
    {
        ++chamadas;
        caminho = caminhoTexto;
        // Read during the call, because the writer removes the text after the hand-over returns.
        conteudo = lerArquivo(caminhoTexto);
        ie = ieDecl;
        periodo = periodoDecl;
        pasta = pastaDecl;
        tipo = tipoDecl;
        return resposta;
    }
};

}  // namespace

class TstPelkArquivo : public QObject {
    Q_OBJECT
    std::unique_ptr<teste::Ambiente> amb;
    std::unique_ptr<QTemporaryDir> destino;

    QString pasta() const { return destino->path(); }
    QStringList arquivosNaPasta() const
    {
        // Hidden and system entries are included, so leftover temporary files also show.
        return QDir(pasta()).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }
    QString caminhoCopia() const { return QDir(pasta()).filePath(NomeCopiaArquivo); }

private slots:
    // The clock is fixed before any file is written, so every header date is the same on every
    // run.
    void init()
    {
        amb = std::make_unique<teste::Ambiente>();
        QVERIFY(amb->abrirBancoNovo());
        destino = std::make_unique<QTemporaryDir>();
        QVERIFY(destino->isValid());
        fixarHoje(QDate(2026, 12, 14));
        arqDeclaracao();
    }
    void cleanup()
    {
        // The fixed date must not outlast the test.
        fixarHoje(QDate());
        destino.reset();
        amb.reset();
    }

    void nomeDaCopia()
    {
        QCOMPARE(PELK_Arquivo::nomeCopia(ChaveArquivo), NomeCopiaArquivo);
        const ChaveDeclaracao outra{281234567, *Periodo::deNumero(201508), TipoDeclaracao::Retificadora};
        QCOMPARE(PELK_Arquivo::nomeCopia(outra), QStringLiteral("D12345672201508.pelk"));
    }

    // A small declaration: the header without receipt dated by the program's clock, the body in
    // its order with the regime passed, and the trailer counting S through Z; nothing else left in
    // the folder.
    void copiaDeUmaDeclaracao()
    {
        arqContribuinte();
        arqNota(7);
        arqItem(24, QStringLiteral("1234.56"));
        PELK_Arquivo escritor;
        // A backup copy takes no receipt and no hand-over.
        QVERIFY(escritor.Gerar_Backup(pasta(), ChaveArquivo, Regime::SimplesNacional));
        QVERIFY2(amb->mensagens().mostradas().isEmpty(), qPrintable(amb->mensagens().textos().join('|')));
        QCOMPARE(arquivosNaPasta(), QStringList{NomeCopiaArquivo});

        const QList<QByteArray> linhas = linhasArquivo(lerArquivo(caminhoCopia()));
        QCOMPARE(letrasArquivo(linhas), QStringLiteral("ASNIZ"));
        QCOMPARE(linhas.at(0), QByteArray("A02162026121419000000120150711962"));
        // Offset 152 of the S line carries the regime passed to Gerar_Backup.
        QCOMPARE(linhas.at(1).mid(152, 1), QByteArray("5"));          // the regime passed
        // Note number 7 zero-padded to seven places from offset 2.
        QCOMPARE(linhas.at(2).mid(2, 7), QByteArray("0000007"));
        QCOMPARE(linhas.at(3), QByteArray("I0002400000123456    7667"));
        QCOMPARE(linhas.at(4).left(7), QByteArray("Z000004"));
        // The trailer is exactly 11 bytes long.
        QCOMPARE(linhas.at(4).size(), 11);
    }

    // A second copy of the same declaration replaces the first without asking.
    void segundaCopiaSubstitui()
    {
        arqContribuinte();
        arqNota(1);
        PELK_Arquivo primeiro;
        QVERIFY(primeiro.Gerar_Backup(pasta(), ChaveArquivo, Regime::Normal));
        arqNota(2);
        PELK_Arquivo segundo;
        // The new copy holds both notes ("ASNNZ"), so its content comes from the database at the
        // time of the second call.
        QVERIFY(segundo.Gerar_Backup(pasta(), ChaveArquivo, Regime::Normal));
        QCOMPARE(arquivosNaPasta(), QStringList{NomeCopiaArquivo});
        const QList<QByteArray> linhas = linhasArquivo(lerArquivo(caminhoCopia()));
        QCOMPARE(letrasArquivo(linhas), QStringLiteral("ASNNZ"));
        // S, N, N and Z give the count of four.
        QCOMPARE(linhas.at(4).left(7), QByteArray("Z000004"));
        QVERIFY(amb->mensagens().mostradas().isEmpty());
    }

    // A copy that fails midway tells the user which document stopped it, and leaves the previous
    // good copy byte for byte (or no copy) and no temporary file.
    void copiaInterrompida_data()
    {
        QTest::addColumn<bool>("haviaCopia");
        QTest::addColumn<QString>("serie");
        QTest::addColumn<QString>("emissao");
        QTest::addColumn<QString>("campo");
        // An issue date of NULL is inserted unquoted.
        QTest::newRow("emissão ausente, cópia anterior") << true << "'1'" << "NULL" << "DataEmissao";
        QTest::newRow("caractere fora da página, sem cópia")
            << false << QStringLiteral("'Ł'") << "'2015-07-01'" << "SERIE";
    }
    void copiaInterrompida()
    {
        QFETCH(bool, haviaCopia);
        QFETCH(QString, serie);
        QFETCH(QString, emissao);
        QFETCH(QString, campo);
        arqContribuinte();
        // Note 1 is valid and note 3 follows the bad note 2, so the failure comes midway through
        // the body.
        arqNota(1);
        QByteArray anterior;
        if (haviaCopia) {
            PELK_Arquivo primeiro;
            QVERIFY(primeiro.Gerar_Backup(pasta(), ChaveArquivo, Regime::Normal));
            anterior = lerArquivo(caminhoCopia());
            QVERIFY(!anterior.isEmpty());
        }
        arqNota(2, serie, emissao);
        arqNota(3);
        PELK_Arquivo escritor;
        // The result must be false even when a good copy already exists.
        QVERIFY(!escritor.Gerar_Backup(pasta(), ChaveArquivo, Regime::Normal));

        const QList<Mensagem> &mostradas = amb->mensagens().mostradas();
        QCOMPARE(mostradas.size(), 1);
        const QStringList partes = mostradas.at(0).texto.split(QLatin1Char('\n'));
        QCOMPARE(partes.size(), 2);
        QCOMPARE(partes.at(0), QStringLiteral("Não foi possível gerar o arquivo."));
        // Only the start is compared: field name, record letter and note number.
        QVERIFY2(partes.at(1).startsWith(campo + QStringLiteral(": registro N, nota fiscal 2")), qPrintable(partes.at(1)));
        QCOMPARE(mostradas.at(0).titulo, QStringLiteral("Aviso do Sistema"));
        QCOMPARE(mostradas.at(0).icone, Icone::Exclamacao);

        if (haviaCopia) {
            QCOMPARE(arquivosNaPasta(), QStringList{NomeCopiaArquivo});
            // The earlier copy must be unchanged byte for byte.
            QCOMPARE(lerArquivo(caminhoCopia()), anterior);
        } else {
            QCOMPARE(arquivosNaPasta(), QStringList());
        }
    }

    // A folder that does not exist: the disk message, false, nothing written and nothing handed
    // over, from either entry point.
    void pastaInexistente_data()
    {
        QTest::addColumn<bool>("transmissao");
        QTest::newRow("cópia de segurança") << false;
        QTest::newRow("texto de transmissão") << true;
    }
    void pastaInexistente()
    {
        QFETCH(bool, transmissao);
        arqContribuinte();
        // Two levels that do not exist, so neither the folder nor its parent can be written.
        const QString ausente = QDir(pasta()).filePath(QStringLiteral("nao/existe"));
        PELK_Arquivo escritor;
        EntregaFalsa entrega;
        const bool ok = transmissao
                            ? escritor.Gerar_txt(ausente, ChaveArquivo, Regime::Normal, ReciboArquivo, entrega)
                            : escritor.Gerar_Backup(ausente, ChaveArquivo, Regime::Normal);
        QVERIFY(!ok);
        QCOMPARE(entrega.chamadas, 0);
        QCOMPARE(amb->mensagens().textos(), QStringList{QStringLiteral("Erro na Unidade de disco")});
        QCOMPARE(amb->mensagens().mostradas().at(0).titulo, QStringLiteral("Aviso do Sistema"));
        QCOMPARE(amb->mensagens().mostradas().at(0).icone, Icone::Exclamacao);
        // The writer did not create the missing folder.
        QVERIFY(!QDir(ausente).exists());
        QCOMPARE(arquivosNaPasta(), QStringList());
    }

    // The hand-over gets the finished text with the receipt in its header and the declaration's
    // key; the text is gone afterwards whatever it answered, and its answer is the result. A failed
    // hand-over has told the user itself, so no second box.
    void textoEntregue_data()
    {
        QTest::addColumn<bool>("resposta");
        QTest::addColumn<QString>("barraFinal");
        QTest::newRow("entrega bem-sucedida") << true << "";
        QTest::newRow("entrega falhou") << false << "";
        QTest::newRow("pasta com barra final") << true << "/";
    }
    void textoEntregue()
    {
        QFETCH(bool, resposta);
        QFETCH(QString, barraFinal);
        arqContribuinte();
        arqNota(7);
        PELK_Arquivo escritor;
        EntregaFalsa entrega;
        entrega.resposta = resposta;
        // With "/" the folder is passed with a trailing slash, yet the text's path below has a
        // single separator.
        const QString escolhida = pasta() + barraFinal;
        QCOMPARE(escritor.Gerar_txt(escolhida, ChaveArquivo, Regime::Normal, ReciboArquivo, entrega), resposta);

        QCOMPARE(entrega.chamadas, 1);
        QCOMPARE(entrega.caminho, pasta() + QStringLiteral("/PELK.TMP"));
        QCOMPARE(entrega.ie, ChaveArquivo.ie);
        QCOMPARE(entrega.periodo, ChaveArquivo.periodo);
        // The hand-over gets the folder exactly as it was chosen, slash included.
        QCOMPARE(entrega.pasta, escolhida);
        QCOMPARE(entrega.tipo, ChaveArquivo.tipo);
        const QList<QByteArray> linhas = linhasArquivo(entrega.conteudo);
        QCOMPARE(letrasArquivo(linhas), QStringLiteral("ASNZ"));
        // Unlike the backup header, this header carries the 15-digit receipt given to Gerar_txt.
        QCOMPARE(linhas.at(0), QByteArray("A02162026121419000000120150710000000000123455035"));
        // Three lines are counted: S, N and Z.
        QCOMPARE(linhas.at(3).left(7), QByteArray("Z000003"));

        // The text is gone even when the hand-over answered false.
        QCOMPARE(arquivosNaPasta(), QStringList());
        QVERIFY(amb->mensagens().mostradas().isEmpty());
    }

    // Without documents: A S Z counting two lines; without the taxpayer row too, A Z counting one.
    void textoSemMovimento_data()
    {
        QTest::addColumn<bool>("comContribuinte");
        QTest::addColumn<QString>("letras");
        QTest::addColumn<QByteArray>("trailer");
        QTest::newRow("só o contribuinte") << true << "ASZ" << QByteArray("Z000002");
        // With no taxpayer row only the trailer is counted, giving one line.
        QTest::newRow("sem contribuinte") << false << "AZ" << QByteArray("Z000001");
    }
    void textoSemMovimento()
    {
        QFETCH(bool, comContribuinte);
        QFETCH(QString, letras);
        QFETCH(QByteArray, trailer);
        if (comContribuinte)
            arqContribuinte();
        PELK_Arquivo escritor;
        EntregaFalsa entrega;
        QVERIFY(escritor.Gerar_txt(pasta(), ChaveArquivo, Regime::Normal, ReciboArquivo, entrega));
        const QList<QByteArray> linhas = linhasArquivo(entrega.conteudo);
        QCOMPARE(letrasArquivo(linhas), letras);
        QCOMPARE(linhas.last().left(7), trailer);
    }

    // A text that cannot be written is not handed over and leaves nothing; the reason is on the
    // message's second line.
    void textoRecusado_data()
    {
        QTest::addColumn<QString>("recibo");
        QTest::addColumn<QString>("emissao");
        QTest::addColumn<QString>("detalhe");
        // Only "recibo: " is required, so the reason's wording after it may change.
        QTest::newRow("recibo curto") << "12345" << "'2015-07-01'" << "recibo: ";
        // The receipt is valid here, so the refusal comes from note 2.
        QTest::newRow("emissão ausente") << ReciboArquivo << "NULL" << "DataEmissao: registro N, nota fiscal 2";
    }
    void textoRecusado()
    {
        QFETCH(QString, recibo);
        QFETCH(QString, emissao);
        QFETCH(QString, detalhe);
        arqContribuinte();
        arqNota(1);
        // In the short-receipt row note 2 is valid, so only the receipt can cause the refusal.
        arqNota(2, QStringLiteral("'1'"), emissao);
        PELK_Arquivo escritor;
        EntregaFalsa entrega;
        QVERIFY(!escritor.Gerar_txt(pasta(), ChaveArquivo, Regime::Normal, recibo, entrega));
        // A refused text never reaches the hand-over.
        QCOMPARE(entrega.chamadas, 0);
        QCOMPARE(arquivosNaPasta(), QStringList());
        const QStringList textos = amb->mensagens().textos();
        QCOMPARE(textos.size(), 1);
        const QStringList partes = textos.at(0).split(QLatin1Char('\n'));
        QCOMPARE(partes.size(), 2);
        QCOMPARE(partes.at(0), QStringLiteral("Não foi possível gerar o arquivo."));
        QVERIFY2(partes.at(1).startsWith(detalhe), qPrintable(partes.at(1)));
    }
};

PELK_TESTE_SEM_JANELAS(TstPelkArquivo)
#include "tst_pelk_arquivo.moc"
