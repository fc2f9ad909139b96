// "Gerar Arquivo" with the real annex gates: a declaration ready to be generated, whose ECF sheet
// has Z readings and whose "Saídas Talão" sheet has a series-D range, goes through the whole
// check chain against its annexes.
#include "ProgramaTestes.h"
#include "CadeiaVerificacoes.h"
#include "PortoesAnexos.h"
#include "Config.h"
#include "Contexto.h"
#include "FixturaDeclaracao.h"
#include "MensagemPortao.h"

#include <QtTest>

namespace {

namespace geraFx = pelk::teste::fixtura;
using pelk::declaracoes::CadeiaVerificacoes;
using pelk::declaracoes::EtapaCadeia;
using pelk::declaracoes::ExecucaoCadeia;
using pelk::declaracoes::ResultadoCadeia;

const QString GeraNormal = QStringLiteral("1 - NORMAL");
const QString GeraOriginal = QStringLiteral("1 - ORIGINAL");

// What the documents' check tells the progress display when it passes.
const QStringList GeraProgressoDocumentos{"mostrar", "10", "20", "30", "40", "60", "80", "100", "ocultar"};
const QStringList GeraPortaoAprova{"mostrar", "30", "70", "100", "ocultar"};
const QStringList GeraPortaoRecusa{"mostrar", "30", "70", "ocultar"};   // the chain hides the frame

// Runs a statement on the declaration of the period (YYYYMM): %IE% is the taxpayer, %PER% the
// period key, %MES% the month as stored in dates ("YYYY-MM").
void geraExecutar(const QString &sql, const QString &periodo)
{
    QString s = sql;
    s.replace(QStringLiteral("%IE%"), geraFx::ie())
        .replace(QStringLiteral("%PER%"), periodo)
        .replace(QStringLiteral("%MES%"), periodo.left(4) + QLatin1Char('-') + periodo.mid(4));
    pelk::teste::executar(s);
}

// The summary sheets and their annexes, in agreement:
// - register BE0101, day 02: gross sale 100,00 of which 10,00 cancelled (the annex answers for
//   the 90,00 left, in two coupons); day 03: 80,00 in one coupon;
// - the series-D range 000100 to 000102 of day 10 (30,00) and its three invoices of 10,00.
// Besides, a log left by an earlier run with one row of each annex, which the gates must rebuild.
void geraFolhasEAnexos(const QString &periodo)
{
    const QStringList comandos{
        "INSERT INTO PELK_ECF (IE, PERIODO, TIPO, NUMECF, SERIEECF, DATAEMISSAO, VENDABRUTA) VALUES "
        "(%IE%, '%PER%', '1', 1, 'BE0101', '%MES%-02', 100), (%IE%, '%PER%', '1', 1, 'BE0101', '%MES%-03', 80)",
        "INSERT INTO PELK_ECF_Situacao_Tributaria (IE, PERIODO, TIPO, NUMECF, DATAEMISSAO, SITUACAO, VALIMPOSTO) "
        "VALUES (%IE%, '%PER%', '1', 1, '%MES%-02', 'T17', 90), (%IE%, '%PER%', '1', 1, '%MES%-02', 'CANC', 10), "
        "(%IE%, '%PER%', '1', 1, '%MES%-03', 'T17', 80)",
        "INSERT INTO PELK_ECF_Detalhe (IE, Periodo, Tipo, NFabricacao, CCFDocumento, COODocumento, DataEmissao, "
        "ValorBruto, ValorLiquido) VALUES (%IE%, %PER%, 1, 'BE0101', 1, 11, '%MES%-02', 50, 50), "
        "(%IE%, %PER%, 1, 'BE0101', 2, 12, '%MES%-02', 40, 40), (%IE%, %PER%, 1, 'BE0101', 3, 13, '%MES%-03', 80, 80)",
        "INSERT INTO PELK_SERIED (IE, PERIODO, TIPO_DECLARACAO, MODELO, SERIE, SUB_SERIE, DATAEMISSAO, NUMINICIO, "
        "NUMFIM, VAL_CONTABIL, VAL_BASE_CALCULO, VAL_ICMSRETIDO, Cancelada) VALUES "
        "(%IE%, '%PER%', '1', '02', 'D', '', '%MES%-10', '000100', '000102', 30, 0, 0, '0')",
        "INSERT INTO PELK_SerieD_Detalhe (IE, Periodo, Tipo, Modelo, Serie, Sub_Serie, DataEmissao, NumeroNF, "
        "Val_Contabil, CPFCNPJ) VALUES (%IE%, %PER%, 1, '02', 'D', '', '%MES%-10', 100, 10, 0), "
        "(%IE%, %PER%, 1, '02', 'D', '', '%MES%-10', 101, 10, 0), (%IE%, %PER%, 1, '02', 'D', '', '%MES%-10', 102, 10, 0)",
        "INSERT INTO PELK_ZLogs (IE, Periodo, Tipo, TipoDocumento, Sequencia, TipoMensagem, Mensagem) VALUES "
        "(%IE%, %PER%, 1, 1, 1, 9, 'anterior'), (%IE%, %PER%, 1, 2, 1, 9, 'anterior')",
    };
    for (const QString &c : comandos)
        geraExecutar(c, periodo);
}

// The log of the declaration, one "TipoDocumento|TipoMensagem" per row.
QStringList geraLog()
{
    return pelk::teste::linhasConsulta(
        QStringLiteral("SELECT TipoDocumento, TipoMensagem FROM PELK_ZLogs WHERE IE = %1").arg(geraFx::ie()));
}

// The chain of "Gerar Arquivo", each step noting its name when it runs.
CadeiaVerificacoes geraCadeiaAnotada(QStringList &rodadas)
{
    QList<EtapaCadeia> etapas = pelk::declaracoes::etapasGeracao();
    for (EtapaCadeia &e : etapas)
        e.executar = [nome = e.nome, passo = e.executar, &rodadas](ExecucaoCadeia &x) {
            rodadas << nome;
            return passo(x);
        };
    return CadeiaVerificacoes(etapas);
}

// The steps up to the annexes, in their order.
QStringList geraEtapasAteAnexos()
{
    QStringList nomes;
    for (const EtapaCadeia &e : pelk::declaracoes::etapasGeracao()) {
        nomes << e.nome;
        if (e.nome == QLatin1String("Anexos"))
            break;
    }
    return nomes;
}

}  // namespace

class TstGeracaoComAnexos : public QObject {
    Q_OBJECT
    std::unique_ptr<pelk::teste::Ambiente> amb;
    pelk::GravadorMensagens &msgs() { return amb->mensagens(); }

private slots:
    void init()
    {
        amb = std::make_unique<pelk::teste::Ambiente>();
        QVERIFY(amb->abrirBancoNovo());
        pelk::fixarHoje(QDate(2026, 12, 13));
        pelk::declaracoes::removerPortoesAnexos();
        pelk::anexos::registrarPortoes();
        pelk::Contexto::atual().limpar();
        msgs().limpar();
    }
    void cleanup()
    {
        pelk::fixarHoje(QDate());
        pelk::declaracoes::removerPortoesAnexos();
        amb.reset();
    }

    // Annexes that agree with both sheets let the declaration through; both gates rebuilt the
    // log (the earlier run's rows are gone) and found nothing, each leaving the bar at 100.
    void anexosDeAcordoAprovam()
    {
        geraFx::declaracaoPronta(QStringLiteral("201509"));
        geraFolhasEAnexos(QStringLiteral("201509"));
        geraFx::GravadorProgresso p;
        const ResultadoCadeia r = CadeiaVerificacoes().executar({GeraNormal, QStringLiteral("09/2015"), GeraOriginal}, p);
        QVERIFY2(r.aprovada, qPrintable(msgs().textos().join(QStringLiteral(" | "))));
        QVERIFY(msgs().mostradas().isEmpty());
        QCOMPARE(geraLog(), QStringList());
        QCOMPARE(p.eventos, GeraProgressoDocumentos + GeraPortaoAprova + GeraPortaoAprova);
        QCOMPARE(r.energiaComunicacao.value_or(-1), 0);
    }

    // Each disagreement is refused at the annexes with the gate's own message and count, and no
    // step after it runs (the series-D gate either, after the ECF gate refused: its earlier log
    // row stays). Day-without-coupons findings are tolerated in 07/2015 and for communication.
    void divergencias_data()
    {
        QTest::addColumn<QString>("periodo");        // MM/YYYY
        QTest::addColumn<QStringList>("ajustes");    // run on the agreeing annexes
        QTest::addColumn<int>("documento");          // the gate that refuses; 0: approved
        QTest::addColumn<int>("quantidade");
        QTest::addColumn<QStringList>("log");        // "TipoDocumento|TipoMensagem", sorted

        const QString diaSemCupons = QStringLiteral("DELETE FROM PELK_ECF_Detalhe WHERE DataEmissao = '%MES%-03'");
        const QString semNota101 = QStringLiteral("DELETE FROM PELK_SerieD_Detalhe WHERE NumeroNF = 101");
        const QString setembro = QStringLiteral("09/2015");

        QTest::newRow("dia de ECF sem cupons") << setembro << QStringList{diaSemCupons} << 1 << 1
                                               << QStringList{"1|1", "2|9"};
        QTest::newRow("cupons do dia 1,01 abaixo da leitura Z")
            << setembro
            << QStringList{"UPDATE PELK_ECF_Detalhe SET ValorLiquido = 78.99 WHERE DataEmissao = '%MES%-03'"} << 1 << 1
            << QStringList{"1|2", "2|9"};
        QTest::newRow("dois dias de ECF sem cupons")
            << setembro << QStringList{"DELETE FROM PELK_ECF_Detalhe"} << 1 << 2 << QStringList{"1|1", "1|1", "2|9"};
        QTest::newRow("ECF e série D divergentes: recusa o ECF")
            << setembro << QStringList{diaSemCupons, semNota101} << 1 << 1 << QStringList{"1|1", "2|9"};

        QTest::newRow("faixa sem uma nota") << setembro << QStringList{semNota101} << 2 << 1 << QStringList{"2|1"};
        QTest::newRow("notas 1,01 acima da faixa")
            << setembro << QStringList{"UPDATE PELK_SerieD_Detalhe SET Val_Contabil = 11.01 WHERE NumeroNF = 102"} << 2
            << 1 << QStringList{"2|2"};
        QTest::newRow("nota do anexo fora das faixas")
            << setembro
            << QStringList{"INSERT INTO PELK_SerieD_Detalhe (IE, Periodo, Tipo, Modelo, Serie, Sub_Serie, DataEmissao, "
                           "NumeroNF, Val_Contabil, CPFCNPJ) VALUES (%IE%, %PER%, 1, '02', 'D', '', '%MES%-10', 103, "
                           "10, 0)"}
            << 2 << 1 << QStringList{"2|3"};
        QTest::newRow("nota movida para fora da faixa: dois achados")
            << setembro << QStringList{"UPDATE PELK_SerieD_Detalhe SET NumeroNF = 103 WHERE NumeroNF = 101"} << 2 << 2
            << QStringList{"2|1", "2|3"};

        QTest::newRow("07/2015: dia sem cupons tolerado")
            << QStringLiteral("07/2015") << QStringList{diaSemCupons} << 0 << 0 << QStringList{"1|1"};
        QTest::newRow("CNAE 61: dia sem cupons tolerado")
            << setembro << QStringList{diaSemCupons, "UPDATE PELK_CONTRIBUINTE SET CNAE = '6110801'"} << 0 << 0
            << QStringList{"1|1"};
    }
    void divergencias()
    {
        QFETCH(QString, periodo);
        QFETCH(QStringList, ajustes);
        QFETCH(int, documento);
        QFETCH(int, quantidade);
        QFETCH(QStringList, log);
        const QString chave = periodo.right(4) + periodo.left(2);
        geraFx::declaracaoPronta(chave);
        geraFolhasEAnexos(chave);
        for (const QString &a : ajustes)
            geraExecutar(a, chave);

        QStringList rodadas;
        geraFx::GravadorProgresso p;
        const ResultadoCadeia r = geraCadeiaAnotada(rodadas).executar({GeraNormal, periodo, GeraOriginal}, p);
        if (documento == 0) {
            QVERIFY2(r.aprovada, qPrintable(msgs().textos().join(QStringLiteral(" | "))));
            QVERIFY(msgs().mostradas().isEmpty());
            QCOMPARE(geraLog(), log);
            QCOMPARE(rodadas.size(), pelk::declaracoes::etapasGeracao().size());
            QCOMPARE(p.eventos, GeraProgressoDocumentos + GeraPortaoAprova + GeraPortaoAprova);
            return;
        }
        QVERIFY(!r.aprovada);
        QCOMPARE(r.etapa, QStringLiteral("Anexos"));
        QCOMPARE(rodadas, geraEtapasAteAnexos());
        QCOMPARE(msgs().textos(), QStringList{teste::mensagemPortao(documento, quantidade)});
        const pelk::Mensagem &m = msgs().mostradas().first();
        QCOMPARE(m.icone, pelk::Icone::Informacao);
        QCOMPARE(m.botoes, pelk::Botoes::Ok);
        QCOMPARE(m.titulo, QStringLiteral("Aviso do Sistema"));
        QCOMPARE(p.eventos, GeraProgressoDocumentos + (documento == 1 ? GeraPortaoRecusa
                                                                         : GeraPortaoAprova + GeraPortaoRecusa));
        QCOMPARE(geraLog(), log);
    }
};

PELK_TESTE_SEM_JANELAS(TstGeracaoComAnexos)

#include "tst_geracao_com_anexos.moc"
