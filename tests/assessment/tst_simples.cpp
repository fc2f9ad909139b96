// A Simples Nacional declaration on the form with the assessment sheet plugged in: its set-up
// zeroes and stores the assessment but for the amounts it keeps, and a new one opened and closed
// untouched leaves the database as it was.
#include "ProgramaTestes.h"
#include "ApoioFichaApuracao.h"
#include "NomesServicos.h"
#include "Servicos.h"

#include <QSignalSpy>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

using namespace pelk;
using namespace pelk::formulario;
using namespace pelk::teste;

namespace {

DadosDeclaracao simples(const QString &periodo)
{
    DadosDeclaracao d;
    d.regime = QStringLiteral("5");
    d.periodo = periodo;
    return d;
}

// Every row of every table, as text.
QString conteudoDoBanco()
{
    QStringList tabelas;
    QSqlQuery q(ModPelk::cnnBanco.db());
    q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"));
    while (q.next())
        tabelas << q.value(0).toString();
    QStringList linhas;
    for (const QString &t : tabelas) {
        QSqlQuery r(ModPelk::cnnBanco.db());
        r.exec(QStringLiteral("SELECT * FROM \"%1\"").arg(t));
        while (r.next()) {
            QStringList valores;
            for (int c = 0; c < r.record().count(); ++c)
                valores << r.value(c).toString();
            linhas << t + QLatin1Char(':') + valores.join(QLatin1Char('|'));
        }
    }
    return linhas.join(QLatin1Char('\n'));
}

}  // namespace

class TstSimples : public QObject, BaseFichaApuracao {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        iniciarFicha();
        servicos::registrar(servicos::nomes::ListaDeclaracoes, [](QWidget *) {});
    }
    void cleanupTestCase()
    {
        servicos::limpar();
        encerrarFicha();
    }
    void init()
    {
        reiniciarFicha();
        ProcedimentosRecolhimento recolhimento;
        recolhimento.Excluir_Recolhimento = [](Dec0003 &f) {
            QMap<int, Moeda> zeros;
            for (int i = 200; i <= 252; ++i)
                zeros.insert(i, Moeda());
            return f.gravarValores(zeros);
        };
        ligarProcedimentos(std::move(recolhimento));
    }

    // Items 1 to 6, 10 to 14, 20 to 27, 41, 42 and 50 to 53 and the credit detail go; 28, 40 and
    // 54 to 57 stay. In 201003 to 201212 the payments are cleared first and the declaration is
    // marked worked on. Opening it again changes nothing more.
    void preparacaoZeraAApuracao_data()
    {
        QTest::addColumn<QString>("periodo");
        QTest::addColumn<bool>("dentro");
        QTest::newRow("201002") << "02/2010" << false;
        QTest::newRow("201003") << "03/2010" << true;
        QTest::newRow("201212") << "12/2012" << true;
        QTest::newRow("201301") << "01/2013" << false;
    }

    void preparacaoZeraAApuracao()
    {
        QFETCH(QString, periodo);
        QFETCH(bool, dentro);
        prepararDeclaracao(simples(periodo));
        for (const auto &[item, v] : {std::pair{1, "100"}, {5, "50"}, {23, "9"}, {28, "7"}, {31, "5"}, {40, "1000"},
                                      {41, "2"}, {54, "3"}, {57, "4"}, {200, "11"}, {252, "12"}})
            guardarItem(item, QLatin1String(v));

        for (int vez = 0; vez < 2; ++vez) {
            auto f = abrirFormulario();
            for (int zerado : {1, 5, 23, 31, 41})
                QVERIFY2(!itemGuardado(zerado), qPrintable(QString::number(zerado)));
            QCOMPARE(*itemGuardado(28), Moeda::deCentavos(700));
            QCOMPARE(*itemGuardado(40), Moeda::deCentavos(100000));
            QCOMPARE(*itemGuardado(54), Moeda::deCentavos(300));
            QCOMPARE(*itemGuardado(57), Moeda::deCentavos(400));
            QCOMPARE(itemGuardado(200).has_value(), !dentro);
            QCOMPARE(itemGuardado(252).has_value(), !dentro);
            QCOMPARE(estadoGuardado(), dentro ? QStringLiteral("1") : QStringLiteral("0"));
            // The detail line that held an amount holds 0, the others stay empty.
            QCOMPARE(f->abgCredito().ArrayGrid(1, 0).value<Moeda>(), Moeda());
            QCOMPARE(f->abgCredito().ArrayGrid(1, 1).toString(), QString());
            QCOMPARE(mostrado(*f, 1), QStringLiteral("0,00"));
            QCOMPARE(mostrado(*f, 40), QStringLiteral("1.000,00"));
            QVERIFY2(msgs().mostradas().isEmpty(), qPrintable(msgs().textos().join(QStringLiteral(" | "))));
        }
    }

    // A new declaration (no header row) opened and closed untouched stores nothing in any table,
    // not even the worked-on state of 201003 to 201212, and closing asks nothing.
    void novaFechadaSemTocarNadaGrava_data()
    {
        QTest::addColumn<QString>("periodo");
        QTest::newRow("201002") << "02/2010";
        QTest::newRow("201003") << "03/2010";
        QTest::newRow("201212") << "12/2012";
        QTest::newRow("201301") << "01/2013";
    }

    void novaFechadaSemTocarNadaGrava()
    {
        QFETCH(QString, periodo);
        DadosDeclaracao d = simples(periodo);
        d.cabecalho = false;
        prepararDeclaracao(d);
        const QString antes = conteudoDoBanco();
        QVERIFY(!antes.contains(QStringLiteral("PELK_DECLARACAO:")));

        auto f = abrirFormulario();
        f->show();
        QSignalSpy fechou(f.get(), &Dec0003::descarregado);
        f->Toolbar1_ButtonClick(6);
        QCOMPARE(fechou.size(), 1);
        QVERIFY2(msgs().mostradas().isEmpty(), qPrintable(msgs().textos().join(QStringLiteral(" | "))));
        QCOMPARE(conteudoDoBanco(), antes);
    }
};

PELK_TESTE(TstSimples)
#include "tst_simples.moc"
