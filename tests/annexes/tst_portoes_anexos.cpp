// The annex gates of "Gerar Arquivo": which log rows count by period and activity, the message
// with its count, the progress, a cross-check that fails, and the registration with the chain.
#include "ProgramaTestes.h"
#include "PortoesAnexos.h"
#include "Erro.h"
#include "ModPelk.h"
#include "MensagemPortao.h"
#include "PelkTeste.h"

#include <QtTest>

using namespace pelk;
using namespace pelk::anexos;
using namespace pelk::declaracoes;

namespace {

const qint64 PortaoIE = 190000015;

class PortaoProgresso : public IndicadorProgresso {
public:
    QStringList eventos;
    void mostrar() override { eventos << QStringLiteral("mostrar"); }
    void definir(int p) override { eventos << QString::number(p); }
    void ocultar() override { eventos << QStringLiteral("ocultar"); }
};

DeclaracaoExaminada portaoDeclaracao(int periodo, int energia)
{
    DeclaracaoExaminada d;
    d.chave = *ChaveDeclaracao::de(QString::number(PortaoIE), QString::number(periodo), QStringLiteral("1"));
    d.energiaComunicacao = energia;
    return d;
}

void portaoLog(qint64 ie, int periodo, int documento, int sequencia, int tipoMensagem)
{
    teste::executar(QStringLiteral("INSERT INTO PELK_ZLogs (IE, Periodo, Tipo, TipoDocumento, Sequencia, TipoMensagem,"
                                   " Mensagem) VALUES (%1, %2, 1, %3, %4, %5, 'achado')")
                        .arg(ie)
                        .arg(periodo)
                        .arg(documento)
                        .arg(sequencia)
                        .arg(tipoMensagem));
}

}  // namespace

Q_DECLARE_METATYPE(pelk::anexos::DocumentoAnexo)

class TstPortoesAnexos : public QObject {
    Q_OBJECT
    std::unique_ptr<teste::Ambiente> amb;
    GravadorMensagens &msgs() { return amb->mensagens(); }

private slots:
    void init()
    {
        amb = std::make_unique<teste::Ambiente>();
        QVERIFY(amb->abrirBancoNovo());
        removerPortoesAnexos();
    }
    void cleanup()
    {
        removerPortoesAnexos();
        amb.reset();
    }

    // The check runs afresh on the declaration's key and its rows are counted by the period's
    // rule: kind 1 is tolerated in 07/2015 and 08/2015 and for energy and communication. Rows of
    // the other annex, of other declarations and those the check replaced never count.
    void contagem_data()
    {
        QTest::addColumn<DocumentoAnexo>("documento");
        QTest::addColumn<int>("periodo");
        QTest::addColumn<int>("energia");
        QTest::addColumn<QList<int>>("tipos");
        QTest::addColumn<int>("contados");
        const auto sd = DocumentoAnexo::SerieD;
        const auto ecf = DocumentoAnexo::Ecf;
        QTest::newRow("série D 201507 só tipo 1") << sd << 201507 << 0 << QList<int>{1, 1} << 0;
        QTest::newRow("série D 201508 tipos 1 e 2") << sd << 201508 << 0 << QList<int>{1, 2} << 1;
        QTest::newRow("série D 201509 tipo 1") << sd << 201509 << 0 << QList<int>{1} << 1;
        QTest::newRow("série D 201509 CNAE 61 tipo 1") << sd << 201509 << 1 << QList<int>{1, 1} << 0;
        QTest::newRow("série D 201509 CNAE 61 tipo 3") << sd << 201509 << 1 << QList<int>{1, 3} << 1;
        QTest::newRow("série D 201601 três") << sd << 201601 << 0 << QList<int>{1, 2, 3} << 3;
        QTest::newRow("série D sem achados") << sd << 201601 << 0 << QList<int>{} << 0;
        QTest::newRow("ECF 201507 tipo 1") << ecf << 201507 << 0 << QList<int>{1} << 0;
        QTest::newRow("ECF 201508 tipo 2") << ecf << 201508 << 0 << QList<int>{2} << 1;
        QTest::newRow("ECF 201512 três") << ecf << 201512 << 0 << QList<int>{3, 1, 1} << 3;
    }
    void contagem()
    {
        QFETCH(DocumentoAnexo, documento);
        QFETCH(int, periodo);
        QFETCH(int, energia);
        QFETCH(QList<int>, tipos);
        QFETCH(int, contados);
        const int doc = int(documento), outro = 3 - doc;
        // A stale row of the last run (the check replaces it), the other annex's and another
        // declaration's findings.
        portaoLog(PortaoIE, periodo, doc, 1, 2);
        portaoLog(PortaoIE, periodo, outro, 1, 2);
        portaoLog(PortaoIE + 8, periodo, doc, 1, 2);
        QStringList chamadas;
        const ConferenciaAnexo conferencia = [&](const ChaveDeclaracao &chave) {
            chamadas << QStringLiteral("%1 %2 %3").arg(chave.ie).arg(chave.periodo.numero()).arg(int(chave.tipo));
            teste::executar(QStringLiteral("DELETE FROM PELK_ZLogs WHERE IE = %1 AND TipoDocumento = %2")
                                .arg(PortaoIE)
                                .arg(doc));
            for (int i = 0; i < tipos.size(); ++i)
                portaoLog(PortaoIE, periodo, doc, i + 1, tipos.at(i));
        };
        PortaoProgresso progresso;
        const Achados a = portaoAnexo(documento, conferencia, portaoDeclaracao(periodo, energia), progresso);
        QCOMPARE(chamadas, QStringList{QStringLiteral("%1 %2 1").arg(PortaoIE).arg(periodo)});
        QVERIFY(msgs().mostradas().isEmpty());   // the chain shows the refusal
        if (contados == 0) {
            QVERIFY(a.aprovado);
            QCOMPARE(progresso.eventos, (QStringList{"mostrar", "30", "70", "100", "ocultar"}));
        } else {
            QVERIFY(!a.aprovado);
            QCOMPARE(a.quantidade, contados);
            QCOMPARE(a.mensagem, teste::mensagemPortao(int(documento), contados));
            QCOMPARE(a.icone, Icone::Informacao);
            QCOMPARE(a.titulo, QStringLiteral("Aviso do Sistema"));
            QCOMPARE(progresso.eventos, (QStringList{"mostrar", "30", "70"}));
        }
    }

    // A cross-check that raised proves nothing: its error box is shown and the gate refuses, even
    // though the log it left holds nothing that counts.
    void conferenciaQueFalhaRecusa()
    {
        const ConferenciaAnexo falha = [](const ChaveDeclaracao &) {
            throw Erro::componente(QStringLiteral("PELK_SerieD_Detalhe"), QStringLiteral("ValidarSerieDDetalhe"));
        };
        PortaoProgresso progresso;
        const Achados a = portaoAnexo(DocumentoAnexo::SerieD, falha, portaoDeclaracao(201601, 0), progresso);
        QVERIFY(!a.aprovado);
        QVERIFY(a.mensagem.isEmpty());   // the error box was the message
        QCOMPARE(msgs().mostradas().size(), 1);
        QVERIFY2(msgs().textos().first().contains(QStringLiteral("PELK_SerieD_Detalhe component failure")),
                 qPrintable(msgs().textos().first()));
        QVERIFY(msgs().textos().first().contains(QStringLiteral("in PELK.Dec0004.ValidarSerieDAnexo")));
        QVERIFY(!progresso.eventos.contains(QStringLiteral("100")));
    }

    // The gates with the real cross-checks over a 09/2015 declaration: a range without its annex
    // invoices stops generation (not for an energy taxpayer), an invoice outside every range stops
    // it for everyone, and with the annex complete both gates pass with the bar at 100.
    void conferenciasReais()
    {
        teste::executar("INSERT INTO PELK_CONTRIBUINTE (IE, NOME) VALUES (190000015, 'EMPRESA')");
        teste::executar("INSERT INTO PELK_DECLARACAO (IE, PERIODO, TIPO_DECLARACAO, ESTADO, REGIME)"
                        " VALUES (190000015, '201509', '1', '1', '1')");
        teste::executar("INSERT INTO PELK_SERIED (IE, PERIODO, TIPO_DECLARACAO, MODELO, SERIE, SUB_SERIE, DATAEMISSAO,"
                        " NUMINICIO, NUMFIM, VAL_CONTABIL, Cancelada)"
                        " VALUES (190000015, '201509', '1', '02', 'D', '', '2015-09-03', '000100', '000101', 10, '0')");
        auto nota = [](int numero) {
            teste::executar(QStringLiteral("INSERT INTO PELK_SerieD_Detalhe (IE, Periodo, Tipo, Modelo, Serie,"
                                           " Sub_Serie, DataEmissao, NumeroNF, Val_Contabil, CPFCNPJ)"
                                           " VALUES (190000015, 201509, 1, '02', 'D', '', '2015-09-03', %1, 5, 0)")
                                .arg(numero));
        };
        auto serieD = [](int energia, int contados) {
            PortaoProgresso p;
            const Achados a = ValidarSerieDAnexo(portaoDeclaracao(201509, energia), p);
            QVERIFY2(a.aprovado == (contados == 0), qPrintable(a.mensagem));
            if (contados > 0)
                QCOMPARE(a.mensagem, teste::mensagemPortao(int(DocumentoAnexo::SerieD), contados));
            else
                QCOMPARE(p.eventos, (QStringList{"mostrar", "30", "70", "100", "ocultar"}));
        };
        PortaoProgresso ecf;
        QVERIFY(ValidarECFAnexo(portaoDeclaracao(201509, 0), ecf).aprovado);
        QCOMPARE(ecf.eventos.last(), QStringLiteral("ocultar"));
        serieD(0, 1);
        serieD(1, 0);
        nota(100);
        nota(101);
        serieD(0, 0);
        nota(102);
        serieD(1, 1);
        QVERIFY(amb->mensagens().mostradas().isEmpty());
    }

    // The gates join the chain once; a second registration is refused.
    void registroUmaVez()
    {
        QVERIFY(!portoesAnexosDisponiveis());
        registrarPortoes();
        QVERIFY(portoesAnexosDisponiveis());
        QVERIFY_THROWS_EXCEPTION(Erro, registrarPortoes());
    }
};

PELK_TESTE_SEM_JANELAS(TstPortoesAnexos)

#include "tst_portoes_anexos.moc"
