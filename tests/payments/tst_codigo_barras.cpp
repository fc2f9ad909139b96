// The bar-code picture read back by a bar-code reader (zbarimg of zbar-tools).
#include "ProgramaTestes.h"
#include "CodigoBarras.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace pelk::recolhimento;

// Each code is drawn with desenharCodigoBarras, saved as a PNG and decoded by zbarimg, which must
// give back the same 44 digits; input that is not 44 digits must be refused with a message.
class TstCodigoBarras : public QObject {
    Q_OBJECT

private slots:
    void lidoDeVoltaPeloLeitor_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::newRow("slip") << QStringLiteral("85620000012345001232011133870612345672015120");
        // Leading zeros and nines: every pair of the code is one of the drawn symbols.
        QTest::newRow("zeros e noves") << QStringLiteral("85600000000050012320111300199999999201601099");
    }
    void lidoDeVoltaPeloLeitor()
    {
        QFETCH(QString, codigo);
        // A missing reader fails the test instead of skipping it.
        const QString leitor = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
        if (leitor.isEmpty())
            QFAIL("zbarimg não encontrado: instale o pacote zbar-tools (scripts/setup.sh).");

        QString motivo;
        const QImage imagem = desenharCodigoBarras(codigo, &motivo);
        QVERIFY2(!imagem.isNull(), qPrintable(motivo));
        QCOMPARE(imagem.format(), QImage::Format_Mono);

        QTemporaryDir pasta;
        QVERIFY(pasta.isValid());
        const QString arquivo = pasta.filePath(QStringLiteral("barras.png"));
        QVERIFY(imagem.save(arquivo, "PNG"));

        QProcess zbar;
        // --raw prints only the decoded data without the symbology prefix, and -q drops the
        // summary, so the trimmed output must equal the code.
        zbar.start(leitor, {QStringLiteral("--raw"), QStringLiteral("-q"), arquivo});
        QVERIFY(zbar.waitForFinished(30000));
        QCOMPARE(zbar.exitCode(), 0);
        QCOMPARE(QString::fromLatin1(zbar.readAllStandardOutput()).trimmed(), codigo);
    }

    void recusaOQueNaoSao44Digitos_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::newRow("vazio") << QString();
        QTest::newRow("43 dígitos") << QStringLiteral("8562000001234500123201113387061234567201512");
        QTest::newRow("letra") << QStringLiteral("8562000001234500123201113387061234567201512X");
    }
    void recusaOQueNaoSao44Digitos()
    {
        QFETCH(QString, codigo);
        QString motivo;
        // On refusal the image is null, and motivo gets the same message for empty, short and
        // non-digit input.
        QVERIFY(desenharCodigoBarras(codigo, &motivo).isNull());
        QCOMPARE(motivo, QStringLiteral("O código de barras do DAR deve ter 44 dígitos."));
    }
};

PELK_TESTE_SEM_JANELAS(TstCodigoBarras)
#include "tst_codigo_barras.moc"
