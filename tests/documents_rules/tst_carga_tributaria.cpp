// The tax-burden figure of the incoming, outgoing and talão sheets.
#include "ProgramaTestes.h"
#include "CargaTributaria.h"

#include <QtTest>

using namespace pelk;
using namespace pelk::documentos;

// Registers FolhaCarga with Qt's metatype system, so iconePorFolha_data can hold it in a test
// column.
Q_DECLARE_METATYPE(pelk::documentos::FolhaCarga)

class TstCargaTributaria : public QObject {
    Q_OBJECT

private slots:
    void figura_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("icms");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("figura");
        // The figure is ICMS over base as a percentage with two decimals: 170,00 / 1.000,00 × 100
        // gives 17,00.
        QTest::newRow("17 por cento") << "1.000,00" << "170,00" << true << "17,00";
        QTest::newRow("ICMS vazio") << "1.000,00" << "" << true << "0,00";
        // 12 / 70 × 100 = 17,142857…, which is cut back to 17,14.
        QTest::newRow("arredonda a dois decimais") << "70" << "12" << true << "17,14";
        // 0,01 / 200,00 × 100 = 0,005, which sits exactly on the half and rounds up to 0,01.
        QTest::newRow("meio arredonda para cima") << "200,00" << "0,01" << true << "0,01";
        // 35,00 is still accepted. 350,01 gives 35,001, which is refused and leaves no figure.
        QTest::newRow("exatamente 35") << "1.000,00" << "350,00" << true << "35,00";
        QTest::newRow("acima de 35") << "1.000,00" << "350,01" << false << "";
        // The dot is read as a thousands separator, so the base is 1500, not 1,5: 150 / 1500 gives
        // 10,00.
        QTest::newRow("base com milhares lida inteira") << "1.500,00" << "150,00" << true << "10,00";
        QTest::newRow("base abaixo de 1") << "0,50" << "0,10" << true << "20,00";
        // No base, no figure: the box is cleared so a stale figure is never saved.
        QTest::newRow("base vazia") << "" << "10,00" << true << "";
        // A zero or unreadable base, or an unreadable ICMS, still returns ok but blanks the
        // figure.
        QTest::newRow("base zero") << "0,00" << "10,00" << true << "";
        QTest::newRow("base que nao e valor") << "1,2,3" << "10,00" << true << "";
        QTest::newRow("ICMS que nao e valor") << "100,00" << "1,2.3" << true << "";
    }
    void figura()
    {
        QFETCH(QString, base);
        QFETCH(QString, icms);
        QFETCH(bool, ok);
        QFETCH(QString, figura);
        // All three sheets must give the same figure and verdict. Only the box that takes focus on
        // refusal differs between them.
        for (FolhaCarga folha : {FolhaCarga::Entrada, FolhaCarga::Saida, FolhaCarga::Taloes}) {
            const ResultadoCarga r = cargaTributaria(folha, base, icms);
            QCOMPARE(r.ok, ok);
            QCOMPARE(r.figura, figura);
            QCOMPARE(r.foco, ok ? QString() : caixaICMS(folha));
            QCOMPARE(r.mensagem(), ok ? QString() : QStringLiteral("Carga Tributária não pode ser maior que 35,00%"));
        }
    }

    void iconePorFolha_data()
    {
        QTest::addColumn<FolhaCarga>("folha");
        QTest::addColumn<Icone>("icone");
        QTest::addColumn<QString>("caixa");
        QTest::newRow("entrada") << FolhaCarga::Entrada << Icone::Informacao << "TxtValICMSRetido";
        QTest::newRow("saida") << FolhaCarga::Saida << Icone::Critico << "txtSvalICMSRet";
        QTest::newRow("talao") << FolhaCarga::Taloes << Icone::Critico << "Txt3ICMSRetido";
    }
    void iconePorFolha()
    {
        QFETCH(FolhaCarga, folha);
        QFETCH(Icone, icone);
        QFETCH(QString, caixa);
        // 40,00 on 100,00 is 40%, above the 35% limit. This forces the single warning, whose icon
        // depends on the sheet.
        const ResultadoCarga r = cargaTributaria(folha, QStringLiteral("100,00"), QStringLiteral("40,00"));
        QCOMPARE(r.avisos.size(), 1);
        QCOMPARE(r.avisos.first().icone, icone);
        QCOMPARE(r.avisos.first().titulo, QStringLiteral("Aviso do Sistema"));
        QCOMPARE(r.foco, caixa);
    }
};

PELK_TESTE_SEM_JANELAS(TstCargaTributaria)
#include "tst_carga_tributaria.moc"
