// The amounts the forms refuse as beyond the largest amount the program stores exactly.
#include "ProgramaTestes.h"
#include "LimiteValor.h"

#include <QTest>

class TstLimiteValor : public QObject {
    Q_OBJECT

private slots:
    void acimaDoLimite_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("acima");
        QTest::newRow("o maior aceito, em centavos") << "99.999.999.999,99" << false;
        QTest::newRow("o maior aceito, quatro decimais") << "99.999.999.999,9999" << false;
        QTest::newRow("arredondado para alem dele") << "99.999.999.999,99995" << true;
        QTest::newRow("doze digitos") << "100.000.000.000,00" << true;
        QTest::newRow("quinze digitos, alem da leitura") << "99.999.999.999.999,9" << true;
        QTest::newRow("sem pontos") << "999999999999" << true;
        QTest::newRow("negativo") << "-100.000.000.000" << true;
        QTest::newRow("zeros a esquerda nao contam") << "000000000000001,00" << false;
        QTest::newRow("valor comum") << "12.345.678.901,23" << false;
        QTest::newRow("vazio") << "" << false;
        QTest::newRow("nao e valor") << "1,2,3" << false;
        QTest::newRow("letras") << "abc" << false;
    }
    void acimaDoLimite()
    {
        QFETCH(QString, texto);
        QFETCH(bool, acima);
        QCOMPARE(pelk::textoAcimaDoLimite(texto), acima);
    }
};

PELK_TESTE(TstLimiteValor)
#include "tst_limitevalor.moc"
