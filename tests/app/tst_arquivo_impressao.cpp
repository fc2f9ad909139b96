// The prints of one month sent to a PDF file on a machine without a printer: each proposes a file
// named after the print and the declaration (a month's books saved one after another, or two
// slips of the month, never overwrite each other) in a folder that exists, while the print job
// keeps the name every declaration print is queued under.
#include "ProgramaTestes.h"
#include "Config.h"
#include "EmiteDar.h"
#include "PelkTeste.h"
#include "Relatorio.h"
#include "RptApuracao.h"
#include "RptCFOP.h"
#include "RptEntradas.h"

#include <QApplication>
#include <QPrinter>
#include <QToolBar>
#include <QtTest>

using namespace pelk;
using namespace pelk::relatorios;

namespace {

const QString ArqIe = QStringLiteral("191234567");

recolhimento::PedidoDar arqPedidoDar(const QString &receita)
{
    recolhimento::PedidoDar p;
    p.codigoReceita = receita;
    p.valor = Moeda::deCentavos(12345);
    p.descricaoReceita = receita;
    return p;
}

// The preview on screen (the tests close every one after them).
VisualizadorRelatorio *arqVisualizador()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *v = qobject_cast<VisualizadorRelatorio *>(w); v && v->isVisible())
            return v;
    return nullptr;
}

// Opens the print as the program's menus and sheets open it; its preview.
VisualizadorRelatorio *arqAbrir(const QString &impressao)
{
    if (impressao == QStringLiteral("livro de entradas"))
        livros::abrirRptEntradas(QStringLiteral("1"), nullptr);
    else if (impressao == QStringLiteral("livro de saídas"))
        livros::abrirRptEntradas(QStringLiteral("2"), nullptr);
    else if (impressao == QStringLiteral("registro de apuração"))
        impressoes::abrirRptApuracao(nullptr);
    else if (impressao.startsWith(QStringLiteral("DAR ")))
        recolhimento::emitirDar(arqPedidoDar(impressao.mid(4)));
    else if (impressao == QStringLiteral("CFOP"))
        livros::abrirRptCFOP(nullptr);
    return arqVisualizador();
}

}  // namespace

class TstArquivoImpressao : public QObject {
    Q_OBJECT
    std::unique_ptr<teste::Ambiente> amb;
    VisualizadorRelatorio::Ganchos ganchosOriginais;

private slots:
    void init()
    {
        amb = std::make_unique<teste::Ambiente>();
        QVERIFY(amb->abrirBancoNovo());
        teste::executar(QStringLiteral("INSERT INTO PELK_CONTRIBUINTE (IE, [CNPJ/CPF], NOME) "
                                       "VALUES (191234567, '12345678000195', 'EMPRESA MODELO LTDA')"));
        gravarConfiguracao(chaves::CodigoOrgaoArrecadacao, QStringLiteral("0123"));
        teste::definirContribuinte(ArqIe, QStringLiteral("EMPRESA MODELO LTDA"));
        teste::definirDeclaracao(QStringLiteral("07/2015"), QStringLiteral("1"));
        ganchosOriginais = VisualizadorRelatorio::ganchos();
    }
    void cleanup()
    {
        VisualizadorRelatorio::ganchos() = ganchosOriginais;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<VisualizadorRelatorio *>(w))
                w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        amb.reset();
    }

    // Each print opened as the program opens it, its print tool clicked: the file it proposes.
    // The CFOP listing belongs to no declaration: its caption alone, even while one is open.
    void nomeProposto_data()
    {
        QTest::addColumn<QString>("impressao");
        QTest::addColumn<QString>("arquivo");
        QTest::newRow("livro de entradas")
            << "livro de entradas" << "LIVRO REGISTRO DE ENTRADAS - RE - MODELO 1 - 19.123.456-7 - 07-2015.pdf";
        QTest::newRow("livro de saídas")
            << "livro de saídas" << "LIVRO REGISTRO DE SAIDAS - RS - MODELO 2 - 19.123.456-7 - 07-2015.pdf";
        QTest::newRow("registro de apuração")
            << "registro de apuração" << "LIVRO REGISTRO DE APURAÇÃO DO ICMS - RAICMS - 19.123.456-7 - 07-2015.pdf";
        QTest::newRow("DAR do FECOP")
            << "DAR 113387"
            << "DOCUMENTO DE ARRECADAÇÃO DE RECEITAS ESTADUAIS - DARE - 19.123.456-7 - 07-2015 - 113387.pdf";
        QTest::newRow("DAR do ICMS do mesmo mês")
            << "DAR 113000"
            << "DOCUMENTO DE ARRECADAÇÃO DE RECEITAS ESTADUAIS - DARE - 19.123.456-7 - 07-2015 - 113000.pdf";
        QTest::newRow("listagem de CFOP") << "CFOP" << "CODIGO FISCAL DE OPERAÇÃO - CFOP.pdf";
    }
    void nomeProposto()
    {
        QFETCH(QString, impressao);
        QFETCH(QString, arquivo);
        VisualizadorRelatorio *v = arqAbrir(impressao);
        QVERIFY2(v, qPrintable(amb->mensagens().textos().join(QLatin1Char('|'))));
        int imprimir = -1;
        BarraFerramentas &barra = v->relatorio()->barraFerramentas();
        for (int id = 0; id < barra.quantidade(); ++id)
            if (!barra.ferramenta(id)->separador() && barra.ferramenta(id)->acao() == Ferramenta::Acao::Imprimir)
                imprimir = id;
        QVERIFY(imprimir >= 0);

        QString trabalho, proposto;
        VisualizadorRelatorio::ganchos().haImpressora = [] { return false; };
        VisualizadorRelatorio::ganchos().dialogoImpressao = [&](QPrinter &p, QWidget *) {
            trabalho = p.docName();
            proposto = p.outputFileName();
            return false;
        };
        QWidget *botao = v->findChild<QToolBar *>(QStringLiteral("barraFerramentas"))->widgetForAction(v->acaoFerramenta(imprimir));
        QVERIFY(botao);
        QTest::mouseClick(botao, Qt::LeftButton);
        QCOMPARE(QFileInfo(proposto).fileName(), arquivo);
        QVERIFY2(QFileInfo(proposto).dir().exists(), qPrintable(proposto));
        QCOMPARE(trabalho, QStringLiteral("Documento de Arrecadação de Tributos Estaduais"));
    }
};

PELK_TESTE(TstArquivoImpressao)
#include "tst_arquivo_impressao.moc"
