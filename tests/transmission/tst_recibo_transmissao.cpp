// The receipt number's rules without a window: its check digit, the transposition of the IE
// digits it carries, the messages that refuse it in their order, its display form and the
// 15 digits the file gets.
#include "ProgramaTestes.h"
#include "Config.h"
#include "PelkTeste.h"
#include "ModPelk.h"
#include "ReciboTransmissao.h"

#include <QtTest>

using namespace pelk::transmissao;

namespace {

const QString RecIe = QStringLiteral("191234567");   // 19.123.456-7

// Another taxpayer's IE (28.765.432-0), and the same with a wrong check digit.
const QString RecOutraIe = QStringLiteral("287654320");
const QString RecOutraIeErrada = QStringLiteral("287654321");

// A transposition table as an installation configures it.
const QString RecTabela = QStringLiteral("5820471963");

// A receipt of the secretariat for the taxpayer `ie`: first digit, seven free digits, IE digits
// 3 to 8 encoded through the table, the check digit over the first twelve (plus `erroDv`).
QString recMontar(const QString &ie, QChar primeiro = QLatin1Char('7'), int erroDv = 0)
{
    QString codificado;
    for (const QChar d : ie.mid(2, 6))
        codificado += RecTabela.at(d.digitValue());
    const QString quatorze = primeiro + QStringLiteral("0458123") + codificado;
    const int dv = ValidarDV(quatorze.left(12).toLongLong());
    return quatorze + QString::number((dv + erroDv) % 10);
}

const QString RecTamanho = QStringLiteral("Nº de Recibo Inválido ! Informe o Nº do Recibo da última PELK Processada, \r"
                                          "indenpendente do Tipo ou Período. ");
const QString RecDvRecibo = QStringLiteral("Nº de Recibo Inválido! Dígito Verificador diferente para os números digitados. ");
const QString RecDvIe = QStringLiteral("Nº de Inscrição Inválido! Dígito Verificador diferente para os números digitados. ");
const QString RecOutraInscricao =
    QStringLiteral("Inscrição utilizada como Nº de Recibo diferente da Inscrição do Contribuinte da Declaração ! ");
const QString RecAlheio = QStringLiteral("Nº de Recibo NÃO pentence ao Contribuinte da Declaração! ");

}  // namespace

class TstReciboTransmissao : public QObject {
    Q_OBJECT

private slots:
    // Positions 1 and 2 take no part; 12 down to 3 weigh 2..9, 2, 3; remainders 0 and 1 give 0.
    void digitoVerificador_data()
    {
        QTest::addColumn<qint64>("numero");
        QTest::addColumn<int>("dv");
        QTest::newRow("exemplo") << qint64(712345678901) << 3;
        QTest::newRow("posições 1 e 2 não contam") << qint64(2345678901) << 3;
        QTest::newRow("só as duas primeiras") << qint64(990000000000) << 0;
        QTest::newRow("posição 3 pesa 3") << qint64(1000000000) << 8;
        QTest::newRow("posição 4 pesa 2") << qint64(100000000) << 9;
        QTest::newRow("resto 1") << qint64(6) << 0;
        QTest::newRow("resto 10") << qint64(5) << 1;
    }
    void digitoVerificador()
    {
        QFETCH(qint64, numero);
        QFETCH(int, dv);
        QCOMPARE(ValidarDV(numero), dv);
    }

    void tabelaEPermutacao()
    {
        // Each digit becomes its place in the table.
        QString lugares;
        for (int i = 0; i < 10; ++i)
            lugares += QString::number(i);
        QCOMPARE(Transposicao(RecTabela, RecTabela, QStringLiteral("0123456789")), lugares);
        QCOMPARE(Transposicao(QStringLiteral("bA?"), QStringLiteral("abc"), QStringLiteral("xyz")), QStringLiteral("yx"));
    }

    // The table comes from the installation's settings: only the ten digits each once count as a
    // table; without one a receipt is refused with the reason (an IE needs none), never accepted.
    void tabelaConfigurada_data()
    {
        QTest::addColumn<QVariant>("configurada");
        QTest::addColumn<QString>("tabela");
        QTest::newRow("ausente") << QVariant() << "";
        QTest::newRow("permutação") << QVariant(RecTabela) << RecTabela;
        QTest::newRow("com brancos") << QVariant(QStringLiteral(" 5820471963 ")) << RecTabela;
        QTest::newRow("dígito repetido") << QVariant(QStringLiteral("5820471962")) << "";
        QTest::newRow("curta") << QVariant(QStringLiteral("582047196")) << "";
        QTest::newRow("letras") << QVariant(QStringLiteral("582047196a")) << "";
    }
    void tabelaConfigurada()
    {
        QFETCH(QVariant, configurada);
        QFETCH(QString, tabela);
        pelk::teste::Ambiente amb;
        if (configurada.isValid())
            pelk::gravarConfiguracao(pelk::chaves::TabelaTransposicao, configurada);
        QCOMPARE(TabelaTransposicao(), tabela);
        const std::optional<QString> recibo = ValidarNRecibo(recMontar(RecIe), RecIe);
        if (tabela.isEmpty())
            QCOMPARE(recibo.value_or(QString()), textoSemTabelaTransposicao());
        else
            QVERIFY(!recibo);
        QVERIFY(!ValidarNRecibo(RecIe, RecIe));
        QVERIFY(!textoSemTabelaTransposicao().contains(RecTabela));
    }

    // Every refusal in its order, the first failing rule being the one told.
    void validacao_data()
    {
        QTest::addColumn<QString>("recibo");
        QTest::addColumn<QString>("mensagem");   // "" accepted
        QTest::newRow("vazio") << "" << RecTamanho;
        QTest::newRow("8 dígitos") << "19123456" << RecTamanho;
        QTest::newRow("10 dígitos") << "1912345670" << RecTamanho;
        QTest::newRow("16 dígitos") << recMontar(RecIe) + QLatin1Char('0') << RecTamanho;
        QTest::newRow("IE do contribuinte") << RecIe << "";
        QTest::newRow("IE com dígito errado") << "191234568" << RecDvIe;
        QTest::newRow("IE de outro contribuinte") << RecOutraIe << RecOutraInscricao;
        QTest::newRow("IE de outro com dígito errado: o dígito antes") << RecOutraIeErrada << RecDvIe;
        QTest::newRow("recibo do contribuinte") << recMontar(RecIe) << "";
        QTest::newRow("recibo com dígito errado") << recMontar(RecIe, QLatin1Char('7'), 1) << RecDvRecibo;
        QTest::newRow("recibo sem 7 à frente") << recMontar(RecIe, QLatin1Char('6')) << RecDvRecibo;
        QTest::newRow("recibo de outro contribuinte") << recMontar(RecOutraIe) << RecAlheio;
        QTest::newRow("de outro e sem 7: o dígito antes") << recMontar(RecOutraIe, QLatin1Char('8')) << RecDvRecibo;
    }
    void validacao()
    {
        QFETCH(QString, recibo);
        QFETCH(QString, mensagem);
        const std::optional<QString> motivo = ValidarNRecibo(recibo, RecIe, RecTabela);
        QCOMPARE(motivo.value_or(QString()), mensagem);
    }

    void mascara_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("exibido");
        QTest::newRow("vazio") << "" << "";
        QTest::newRow("só brancos") << "   " << "";
        QTest::newRow("IE") << "191234567" << "19.123.456-7";
        QTest::newRow("IE entre brancos") << " 191234567 " << "19.123.456-7";
        QTest::newRow("recibo") << "712345678901233" << "71234567890123-3";
        QTest::newRow("outro tamanho fica") << "12345" << "12345";
        QTest::newRow("já mascarado fica") << "19.123.456-7" << "19.123.456-7";
    }
    void mascara()
    {
        QFETCH(QString, texto);
        QFETCH(QString, exibido);
        QCOMPARE(MascaraNRecibo(texto), exibido);
    }

    void reciboDoArquivo()
    {
        QCOMPARE(ReciboParaArquivo(RecIe), QStringLiteral("000000191234567"));
        QCOMPARE(ReciboParaArquivo(QStringLiteral("712345678901233")), QStringLiteral("712345678901233"));
    }
};

PELK_TESTE_SEM_JANELAS(TstReciboTransmissao)
#include "tst_recibo_transmissao.moc"
