// Talão sheet (cancelled range, rate cap, range numbers) and the transport freight rule.
#include "ProgramaTestes.h"
#include "RegrasTalaoTransporte.h"

#include <QtTest>

using namespace pelk;
using namespace pelk::documentos;

class TstRegrasTalaoTransporte : public QObject {
    Q_OBJECT

private slots:
    // Marking the talão as cancelled hides the tax block and lists six boxes to empty. Unmarking
    // it shows the block again with an empty list to clear.
    void cancelamento()
    {
        const BlocoImposto marcado = regraCancelamentoTalao(true);
        QVERIFY(!marcado.visivel);
        QCOMPARE(marcado.esvaziar,
                 (QStringList{"Txt3ValContabil", "Txt3BaseCalculo", "Txt3ICMSRetido", "Txt3Aliquota", "Txt3Isentas",
                              "Txt3Outros"}));
        const BlocoImposto desmarcado = regraCancelamentoTalao(false);
        QVERIFY(desmarcado.visivel);
        QVERIFY(desmarcado.esvaziar.isEmpty());   // nothing is restored either
    }

    // The cap is 27: "27,00" and "27" pass, "27,01" is refused, and an empty rate passes.
    void tetoDaAliquota_data()
    {
        QTest::addColumn<QString>("aliquota");
        QTest::addColumn<bool>("ok");
        QTest::newRow("vazia") << "" << true;
        QTest::newRow("17,00") << "17,00" << true;
        QTest::newRow("27,00") << "27,00" << true;
        QTest::newRow("27,01") << "27,01" << false;
        QTest::newRow("35,00 calculada") << "35,00" << false;
        QTest::newRow("27") << "27" << true;
    }
    void tetoDaAliquota()
    {
        QFETCH(QString, aliquota);
        QFETCH(bool, ok);
        const Resultado r = regraAliquotaTalao(aliquota);
        QCOMPARE(r.ok, ok);
        QCOMPARE(r.mensagem(), ok ? QString() : QStringLiteral("Alíquota não pode ser maior que 27%"));
        // The rate box is read-only: the focus goes where the figure can be changed.
        QCOMPARE(r.foco, ok ? QString() : QStringLiteral("Txt3ICMSRetido"));
        if (!ok)
            QCOMPARE(r.avisos.first().icone, Icone::Critico);
    }

    // Pads to seven digits; numbers that are already longer, such as "12345678", are kept as they
    // are.
    void numeroInicial()
    {
        QCOMPARE(formatoNumeroTalao(QStringLiteral("123")), QStringLiteral("0000123"));
        QCOMPARE(formatoNumeroTalao(QStringLiteral("5")), QStringLiteral("0000005"));
        QCOMPARE(formatoNumeroTalao(QStringLiteral("12345678")), QStringLiteral("12345678"));
        QCOMPARE(formatoNumeroTalao(QString()), QString());
    }

    // novoTexto is what the final box should then hold. On success that is the padded final
    // number. On refusal it is an empty string, and an empty final stays empty. 10000000 against
    // 9999999 passes, so the comparison is by number and not by text.
    void numeroFinal_data()
    {
        QTest::addColumn<QString>("inicio");
        QTest::addColumn<QString>("fim");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("novoTexto");
        QTest::newRow("abaixo do inicial") << "0000123" << "100" << false << "";
        QTest::newRow("igual ao inicial") << "0000123" << "123" << true << "0000123";
        QTest::newRow("acima") << "0000123" << "124" << true << "0000124";
        QTest::newRow("inicial vazio") << "" << "7" << true << "0000007";
        QTest::newRow("final vazio") << "0000123" << "" << true << "";
        QTest::newRow("mais de sete digitos") << "9999999" << "10000000" << true << "10000000";
    }
    void numeroFinal()
    {
        QFETCH(QString, inicio);
        QFETCH(QString, fim);
        QFETCH(bool, ok);
        QFETCH(QString, novoTexto);
        const Resultado r = regraNumeroFinalTalao(inicio, fim);
        QCOMPARE(r.ok, ok);
        QCOMPARE(r.texto, std::optional<QString>(novoTexto));
        QCOMPARE(r.mensagem(), ok ? QString() : QStringLiteral("Valor não pode ser menor que o inicial"));
        QCOMPARE(r.foco, ok ? QString() : QStringLiteral("Txt3Final"));
    }

    // The freight block is visible whenever FOB is set. With CIF, it is visible only for CFOPs
    // starting with 5 or 7, and also for "-5353" in these rows. CFOPs 1, 2, 4 and an empty one
    // hide it, and hiding lists all five boxes to empty.
    void frete_data()
    {
        QTest::addColumn<QString>("cfop");
        QTest::addColumn<bool>("fob");
        QTest::addColumn<bool>("visivel");
        QTest::newRow("entrada CIF") << "1.353" << false << false;
        QTest::newRow("entrada FOB") << "1.353" << true << true;
        QTest::newRow("interestadual CIF") << "2.353" << false << false;
        QTest::newRow("quatro CIF") << "4.000" << false << false;
        QTest::newRow("saida CIF") << "5.353" << false << true;
        QTest::newRow("saida FOB") << "5.353" << true << true;
        QTest::newRow("exportacao CIF") << "7.358" << false << true;
        QTest::newRow("sem CFOP CIF") << "" << false << false;
        QTest::newRow("sem CFOP FOB") << "" << true << true;
        QTest::newRow("hifen antes do 5") << "-5353" << false << true;
    }
    void frete()
    {
        QFETCH(QString, cfop);
        QFETCH(bool, fob);
        QFETCH(bool, visivel);
        const BlocoImposto b = Validar_CIF_FOB(cfop, fob);
        QCOMPARE(b.visivel, visivel);
        const QStringList todas = {"Txt5BaseCalculo", "Txt5ICMSRetido", "Txt5Isentas", "Txt5Outros", "Txt5ValNota"};
        QCOMPARE(b.esvaziar, visivel ? QStringList() : todas);
    }
};

PELK_TESTE_SEM_JANELAS(TstRegrasTalaoTransporte)
#include "tst_regras_talao_transporte.moc"
