// CNPJ/CPF boxes (check digits, key filter, display form) and the document-model boxes.
#include "ProgramaTestes.h"
#include "RegrasCNPJModelo.h"

#include <QtTest>

using namespace pelk;
using namespace pelk::documentos;

// Registering the enums as metatypes lets them be stored in QTest data columns and read back with
// QFETCH.
Q_DECLARE_METATYPE(pelk::documentos::CaixaCNPJ)
Q_DECLARE_METATYPE(pelk::documentos::FolhaModelo)

class TstRegrasCNPJModelo : public QObject {
    Q_OBJECT

private slots:
    // Each row gives the raw box text, whether the check digits hold and the digits that should
    // remain; masked input such as "529.982.247-25" must reduce to the same 11 digits as the bare
    // form, and the "letras no meio" row expects the letter to be dropped and the remaining 11
    // digits to validate.
    void verificacao_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("valido");
        QTest::addColumn<QString>("digitos");
        QTest::newRow("CPF") << "52998224725" << true << "52998224725";
        QTest::newRow("CPF mascarado") << "529.982.247-25" << true << "52998224725";
        QTest::newRow("CNPJ mascarado") << "11.222.333/0001-81" << true << "11222333000181";
        QTest::newRow("CNPJ de zeros") << "00.000.000/0000-00" << true << "00000000000000";
        QTest::newRow("CPF de zeros") << "00000000000" << true << "00000000000";
        // Only the last check digit is changed, from 25 to 24, so the row fails on the digit
        // calculation and not on length.
        QTest::newRow("CPF com digito errado") << "52998224724" << false << "52998224724";
        QTest::newRow("CNPJ com digito errado") << "11222333000182" << false << "11222333000182";
        // Only 11-digit CPF and 14-digit CNPJ lengths are accepted, so 12 and 13 digits fail even
        // though they hold only digits.
        QTest::newRow("doze digitos") << "112223330001" << false << "112223330001";
        QTest::newRow("treze digitos") << "1122233300018" << false << "1122233300018";
        QTest::newRow("letras no meio") << "5299a8224725" << true << "52998224725";
    }
    // A valid number must give an empty message. An invalid one must give the fixed text with an
    // exclamation icon on its first warning, which is read only when invalid because a valid
    // result may carry no warnings.
    void verificacao()
    {
        QFETCH(QString, texto);
        QFETCH(bool, valido);
        QFETCH(QString, digitos);
        const ResultadoCNPJ r = VerificaTxtCNPJ(texto);
        QCOMPARE(r.ok, valido);
        QCOMPARE(r.digitos, digitos);
        QCOMPARE(r.mensagem(), valido ? QString() : QStringLiteral(" CNPJ/CPF Inválido !"));
        if (!valido)
            QCOMPARE(r.avisos.first().icone, Icone::Exclamacao);
    }

    // Keys are plain character codes: 45 is '-', 8 is backspace and 13 is enter. Digits pass until
    // the text already holds 14 digits, while hyphen and backspace still pass at that limit.
    void filtro_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("tecla");
        QTest::addColumn<bool>("passa");
        QTest::newRow("digito") << "" << int('5') << true;
        QTest::newRow("hifen") << "123" << 45 << true;
        QTest::newRow("ponto") << "123" << int('.') << false;
        QTest::newRow("barra") << "123" << int('/') << false;
        QTest::newRow("letra") << "123" << int('x') << false;
        QTest::newRow("branco") << "123" << int(' ') << false;
        QTest::newRow("enter") << "123" << 13 << false;
        QTest::newRow("decimo quinto digito") << "11222333000181" << int('1') << false;
        QTest::newRow("hifen com catorze") << "11222333000181" << 45 << true;
        QTest::newRow("backspace com catorze") << "11222333000181" << 8 << true;
        // The hyphen in the text is not counted, so 13 digits plus '-' still lets one more digit
        // through.
        QTest::newRow("catorze com hifens") << "1122233300018-" << int('1') << true;
    }
    // filtroCNPJ returns the key unchanged when it is accepted and 0 when it is swallowed.
    void filtro()
    {
        QFETCH(QString, texto);
        QFETCH(int, tecla);
        QFETCH(bool, passa);
        QCOMPARE(filtroCNPJ(qint16(tecla), texto), passa ? qint16(tecla) : qint16(0));
    }

    void saidaDaCaixa_data()
    {
        QTest::addColumn<CaixaCNPJ>("caixa");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("novoTexto");   // "<sem>": unchanged
        // Entrada and Transporte rewrite a valid number in its masked form. Saida leaves
        // "529982247-25" as typed, while Entrada still masks it.
        QTest::newRow("CPF na entrada") << CaixaCNPJ::Entrada << "52998224725" << true << "529.982.247-25";
        QTest::newRow("CNPJ na saida") << CaixaCNPJ::Saida << "11222333000181" << true << "11.222.333/0001-81";
        QTest::newRow("CNPJ no transporte") << CaixaCNPJ::Transporte << "11222333000181" << true << "11.222.333/0001-81";
        QTest::newRow("CPF com hifen na entrada") << CaixaCNPJ::Entrada << "529982247-25" << true << "529.982.247-25";
        QTest::newRow("CPF com hifen na saida fica") << CaixaCNPJ::Saida << "529982247-25" << true << "529982247-25";
        QTest::newRow("vazio") << CaixaCNPJ::Entrada << "" << true << "";
        // Blank-only text is accepted and comes back emptied rather than rejected.
        QTest::newRow("so brancos") << CaixaCNPJ::Transporte << "   " << true << "";
        QTest::newRow("doze digitos") << CaixaCNPJ::Entrada << "112223330001" << false << "<sem>";
        QTest::newRow("digito errado") << CaixaCNPJ::Saida << "52998224724" << false << "<sem>";
    }
    // value_or turns an absent texto into "<sem>", so failing rows prove the box text is left
    // untouched. On failure foco names the box so focus can go back to it.
    void saidaDaCaixa()
    {
        QFETCH(CaixaCNPJ, caixa);
        QFETCH(QString, texto);
        QFETCH(bool, ok);
        QFETCH(QString, novoTexto);
        const Resultado r = sairCNPJ(caixa, texto);
        QCOMPARE(r.ok, ok);
        QCOMPARE(r.texto.value_or(QStringLiteral("<sem>")), novoTexto);
        QCOMPARE(r.foco, ok ? QString() : nomeCaixa(caixa));
        QCOMPARE(r.mensagem(), ok ? QString() : QStringLiteral(" CNPJ/CPF Inválido !"));
    }

    // Entering the box strips the mask so only digits are edited, and empty text stays empty.
    void entrarNaCaixaMostraDigitos()
    {
        QCOMPARE(textoAoEntrarCNPJ(QStringLiteral("11.222.333/0001-81")), QStringLiteral("11222333000181"));
        QCOMPARE(textoAoEntrarCNPJ(QString()), QString());
    }

    // Each sheet accepts its own model list. One-digit entries are left-padded, as in "1" to "01",
    // and the Talao row expects "102" to come back as "02". Rejected text is still returned
    // unchanged, as in "65" on Entrada.
    void modelos_data()
    {
        QTest::addColumn<FolhaModelo>("folha");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("aceito");
        QTest::addColumn<QString>("novoTexto");
        QTest::newRow("entrada 55") << FolhaModelo::Entrada << "55" << true << "55";
        QTest::newRow("entrada 65") << FolhaModelo::Entrada << "65" << false << "65";
        QTest::newRow("entrada 1 vira 01") << FolhaModelo::Entrada << "1" << true << "01";
        // Entrada accepts lowercase "1a" and keeps its case, while Saida is checked with "1A".
        QTest::newRow("entrada 1a") << FolhaModelo::Entrada << "1a" << true << "1a";
        QTest::newRow("entrada 03") << FolhaModelo::Entrada << "03" << true << "03";
        QTest::newRow("saida 65") << FolhaModelo::Saida << "65" << true << "65";
        QTest::newRow("saida 03") << FolhaModelo::Saida << "03" << false << "03";
        QTest::newRow("saida 1A") << FolhaModelo::Saida << "1A" << true << "1A";
        QTest::newRow("talao 2 vira 02") << FolhaModelo::Talao << "2" << true << "02";
        QTest::newRow("talao 102 vira 02") << FolhaModelo::Talao << "102" << true << "02";
        QTest::newRow("talao 01") << FolhaModelo::Talao << "01" << false << "01";
        QTest::newRow("transporte 57") << FolhaModelo::Transporte << "57" << true << "57";
        QTest::newRow("transporte 01") << FolhaModelo::Transporte << "01" << false << "01";
        QTest::newRow("transporte 8 vira 08") << FolhaModelo::Transporte << "8" << true << "08";
    }
    // modeloValido and sairModelo must agree. A refusal carries exactly the avisoModelo text for
    // that sheet and puts focus on the sheet's box.
    void modelos()
    {
        QFETCH(FolhaModelo, folha);
        QFETCH(QString, texto);
        QFETCH(bool, aceito);
        QFETCH(QString, novoTexto);
        QCOMPARE(modeloValido(folha, texto), aceito);
        const Resultado r = sairModelo(folha, texto);
        QCOMPARE(r.ok, aceito);
        QCOMPARE(r.texto.value_or(QStringLiteral("<sem>")), novoTexto);
        QCOMPARE(r.mensagem(), aceito ? QString() : avisoModelo(folha));
        QCOMPARE(r.foco, aceito ? QString() : nomeCaixa(folha));
    }

    // The texts are compared character for character, including the uneven spacing and
    // "aceitas/aceitos/modelos" wording, so any change to an accepted list must be mirrored here.
    void avisosDosModelos()
    {
        QCOMPARE(avisoModelo(FolhaModelo::Entrada),
                 QStringLiteral("Modelo inválido, só serão aceitas modelo 01, 1A, 03, 04, 06, 21, 22 e 55"));
        QCOMPARE(avisoModelo(FolhaModelo::Saida),
                 QStringLiteral("Modelo inválido, só serão aceitos modelo 01, 1A, 04, 06, 21, 22,55 e 65"));
        QCOMPARE(avisoModelo(FolhaModelo::Talao),
                 QStringLiteral("Modelo inválido, só serão aceitos modelos 02,04,06,13,14,15,16,21,22"));
        QCOMPARE(avisoModelo(FolhaModelo::Transporte),
                 QStringLiteral("Modelo inválido, só serão aceitos modelos 07,08,09,10,11 e 57"));
    }

    // Empty text is accepted without producing new text or any warning, unlike "1", which is
    // padded.
    void modeloVazioFicaComoEsta()
    {
        const Resultado r = sairModelo(FolhaModelo::Entrada, QString());
        QVERIFY(r.ok);
        QVERIFY(!r.texto);
        QVERIFY(r.avisos.isEmpty());
    }
};

PELK_TESTE_SEM_JANELAS(TstRegrasCNPJModelo)
#include "tst_regras_cnpj_modelo.moc"
