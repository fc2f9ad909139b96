// Date boxes: the calendar check, today, the declaration's period, the incoming issue window and
// the entry date not before the issue date.
#include "ProgramaTestes.h"
#include "RegrasData.h"

#include <QtTest>

using namespace pelk;
using namespace pelk::documentos;

// The enum must be a metatype so the box kind can travel through the data table.
Q_DECLARE_METATYPE(pelk::documentos::CaixaData)

namespace {

// Expected messages are compared verbatim.
const QString Invalida = QStringLiteral("Data Inválida. Data no formato DDMMAAAA.");
const QString FuturaAcentos = QStringLiteral("Data de Emissão não poderá ser maior que data atual");
// The two "future" texts differ only in accents. Talao emission and the Entrada box use the
// unaccented one, while Saida, ECF and Transporte use the accented one.
const QString FuturaSemAcentos = QStringLiteral("Data de Emissao nao podera ser maior que data atual");
const QString MsgPeriodo = QStringLiteral("Data não pertence ao período declarado, favor verificar período");
const QString Janela = QStringLiteral("Data de Emissão não poderá ser maior que o período declarado");
const QString EntradaAntes = QStringLiteral("Data de Emissão nao poderá ser maior que Data de Entrada");

}  // namespace

class TstRegrasData : public QObject {
    Q_OBJECT

private slots:
    // periodo is a YYYYMM key and hoje is passed in, so "today" is fixed instead of read from the
    // clock. emissao is the issue-date box text, used by the Entrada rows.
    void regras_data()
    {
        QTest::addColumn<CaixaData>("caixa");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("periodo");
        QTest::addColumn<QDate>("hoje");
        QTest::addColumn<QString>("emissao");
        QTest::addColumn<QString>("mensagem");

        const QDate abril(2024, 4, 15);
        const auto S = CaixaData::EmissaoSaida;
        QTest::newRow("vazia") << S << "__/__/____" << "202403" << abril << "" << "";
        QTest::newRow("vazia sem mascara") << S << "" << "202403" << abril << "" << "";
        // 29/02/2024 is a real date, so it reaches the period check, while 29/02/2023 fails the
        // calendar check first.
        QTest::newRow("29/02 bissexto fora do periodo") << S << "29/02/2024" << "202403" << abril << "" << MsgPeriodo;
        QTest::newRow("29/02/2023") << S << "29/02/2023" << "202302" << abril << "" << Invalida;
        QTest::newRow("31/04") << S << "31/04/2024" << "202404" << abril << "" << Invalida;
        QTest::newRow("dia zero") << S << "00/05/2024" << "202405" << abril << "" << Invalida;
        QTest::newRow("mes 13") << S << "15/13/2024" << "202403" << abril << "" << Invalida;
        // A partly filled year counts as invalid, not empty, whether the gaps are underscores or
        // blanks.
        QTest::newRow("ano incompleto") << S << "12/05/20__" << "202405" << abril << "" << Invalida;
        QTest::newRow("ano incompleto com brancos") << S << "12/05/20  " << "202405" << abril << "" << Invalida;
        QTest::newRow("dia incompleto") << S << "1_/03/2024" << "202403" << abril << "" << Invalida;
        // Both ends of the declared month are inclusive.
        QTest::newRow("primeiro dia do periodo") << S << "01/03/2024" << "202403" << abril << "" << "";
        QTest::newRow("ultimo dia do periodo") << S << "31/03/2024" << "202403" << abril << "" << "";
        QTest::newRow("dia seguinte ao periodo") << S << "01/04/2024" << "202403" << abril << "" << MsgPeriodo;
        QTest::newRow("hoje") << S << "15/04/2024" << "202404" << abril << "" << "";
        // The date lies inside period 202404 but after 15/04/2024, so only the not-after-today
        // rule rejects it.
        QTest::newRow("amanha") << S << "16/04/2024" << "202404" << abril << "" << FuturaAcentos;
        QTest::newRow("ECF amanha") << CaixaData::EmissaoECF << "16/04/2024" << "202404" << abril << "" << FuturaAcentos;
        QTest::newRow("transporte amanha") << CaixaData::EmissaoTransporte << "16/04/2024" << "202404" << abril << ""
                                           << FuturaAcentos;
        QTest::newRow("talao amanha") << CaixaData::EmissaoTalao << "16/04/2024" << "202404" << abril << ""
                                      << FuturaSemAcentos;
        QTest::newRow("talao fora do periodo") << CaixaData::EmissaoTalao << "29/02/2024" << "202403" << abril << ""
                                               << MsgPeriodo;
        QTest::newRow("ECF no periodo") << CaixaData::EmissaoECF << "10/03/2024" << "202403" << abril << "" << "";

        const auto E = CaixaData::EmissaoEntrada;
        // Incoming issue dates are not tied to the period. They only must not pass the window end
        // from fimJanelaEmissao, so 2019 is accepted and 20/04/2024 is accepted even though it is
        // after today.
        QTest::newRow("emissao: fim da janela de fevereiro") << E << "02/03/2024" << "202402" << abril << "" << "";
        QTest::newRow("emissao: depois da janela") << E << "03/03/2024" << "202402" << abril << "" << Janela;
        QTest::newRow("emissao: periodo antigo") << E << "15/06/2019" << "202402" << abril << "" << "";
        QTest::newRow("emissao: fim da janela de janeiro") << E << "31/01/2024" << "202401" << abril << "" << "";
        QTest::newRow("emissao: fevereiro fora da janela de janeiro") << E << "01/02/2024" << "202401" << abril << ""
                                                                      << Janela;
        QTest::newRow("emissao: futura dentro da janela") << E << "20/04/2024" << "202404" << abril << "" << "";
        QTest::newRow("emissao: invalida") << E << "30/02/2024" << "202402" << abril << "" << Invalida;

        const auto N = CaixaData::Entrada;
        // The entry date may equal the issue date but not precede it. The comparison is skipped
        // when the issue box is empty or incomplete, while the period and future checks still
        // apply.
        QTest::newRow("entrada igual a emissao") << N << "10/03/2024" << "202403" << abril << "10/03/2024" << "";
        QTest::newRow("entrada um dia antes da emissao") << N << "09/03/2024" << "202403" << abril << "10/03/2024"
                                                         << EntradaAntes;
        QTest::newRow("entrada sem emissao") << N << "09/03/2024" << "202403" << abril << "__/__/____" << "";
        QTest::newRow("entrada com emissao incompleta") << N << "09/03/2024" << "202403" << abril << "10/03/20__"
                                                        << "";
        QTest::newRow("entrada fora do periodo") << N << "01/04/2024" << "202403" << abril << "10/03/2024" << MsgPeriodo;
        QTest::newRow("entrada amanha") << N << "16/04/2024" << "202404" << abril << "10/04/2024" << FuturaSemAcentos;
        QTest::newRow("entrada com emissao de outro periodo") << N << "01/03/2024" << "202403" << abril << "28/02/2024"
                                                              << "";
    }
    // On success texto stays absent and focus is untouched. On failure there is exactly one
    // exclamation warning, texto becomes an empty string to clear the box, and focus returns to
    // it.
    void regras()
    {
        QFETCH(CaixaData, caixa);
        QFETCH(QString, texto);
        QFETCH(QString, periodo);
        QFETCH(QDate, hoje);
        QFETCH(QString, emissao);
        QFETCH(QString, mensagem);
        const Resultado r = sairData(caixa, texto, periodo, hoje, emissao);
        QCOMPARE(r.mensagem(), mensagem);
        QCOMPARE(r.ok, mensagem.isEmpty());
        if (mensagem.isEmpty()) {
            QVERIFY(!r.texto);
            QVERIFY(r.foco.isEmpty());
        } else {
            QCOMPARE(r.avisos.size(), 1);
            QCOMPARE(r.avisos.first().icone, Icone::Exclamacao);
            QCOMPARE(r.texto, std::optional<QString>(QString()));
            QCOMPARE(r.foco, nomeCaixa(caixa));
        }
    }

    // Every row fits the window ending 30 days after the period's first day. For 202402, 1 Feb
    // 2024 plus 30 days is 2 Mar because February has 29 days, while 2023 gives 3 Mar. A key that
    // is not six characters yields a null QDate.
    void janela_data()
    {
        QTest::addColumn<QString>("periodo");
        QTest::addColumn<QDate>("fim");
        QTest::newRow("janeiro") << "202401" << QDate(2024, 1, 31);
        QTest::newRow("fevereiro bissexto") << "202402" << QDate(2024, 3, 2);
        QTest::newRow("fevereiro") << "202302" << QDate(2023, 3, 3);
        QTest::newRow("abril") << "202404" << QDate(2024, 5, 1);
        QTest::newRow("chave malformada") << "2024" << QDate();
    }
    void janela()
    {
        QFETCH(QString, periodo);
        QFETCH(QDate, fim);
        QCOMPARE(fimJanelaEmissao(periodo), fim);
    }

    // A mask of only underscores or only blanks is empty. In digitosData, underscores become
    // blanks and trailing blanks are dropped, so "1_/05/2024" keeps an inner blank while
    // "12/05/20__" loses the tail.
    void visoesDaCaixa()
    {
        QVERIFY(dataVazia(QStringLiteral("__/__/____")));
        QVERIFY(dataVazia(QStringLiteral("  /  /    ")));
        QVERIFY(!dataVazia(QStringLiteral("1_/__/____")));
        QCOMPARE(digitosData(QStringLiteral("12/05/20__")), QStringLiteral("120520"));
        QCOMPARE(digitosData(QStringLiteral("1_/05/2024")), QStringLiteral("1 052024"));
        QCOMPARE(lerData(QStringLiteral("29/02/2024")), std::optional<QDate>(QDate(2024, 2, 29)));
    }
};

PELK_TESTE_SEM_JANELAS(TstRegrasData)
#include "tst_regras_data.moc"
