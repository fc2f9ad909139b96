// The CFOP listing: the outline's indents and weights by level on every row, the table's order,
// A4 landscape with numbered pages, no taxpayer needed, and how the main window opens it.
#include "ProgramaTestes.h"
#include "../reports/ApoioRelatorios.h"
#include "Contexto.h"
#include "Erro.h"
#include "ImpressoesDec0003.h"
#include "ModPelk.h"
#include "NomesServicos.h"
#include "PelkTeste.h"
#include "RegistroListagens.h"
#include "RptCFOP.h"
#include "Servicos.h"

#include <QApplication>
#include <QTemporaryDir>

using namespace pelk;
using namespace pelk::livros;

namespace {

constexpr int CfopMargem = 600;

void cfopInserir(const QString &codigo, const QString &descricao, const QString &nivel)
{
    const auto r = ModPelk::ExecutarComando(
        QStringLiteral("INSERT INTO PELK_CFOP (CODIGO, DESCRICAO, ITEM, NIVEL) VALUES (?, ?, 0, ?)"),
        {codigo, descricao, nivel});
    QVERIFY2(r.ok, qPrintable(r.erro));
}

// The drawn text item that shows exactly `texto`; nullptr when none.
const relatorios::ItemDesenho *cfopItem(const relatorios::DocumentoRelatorio &doc, const QString &texto)
{
    for (const auto &p : doc.paginas)
        for (const auto &i : p.itens)
            if (i.tipo == relatorios::ItemDesenho::Tipo::Texto && i.texto == texto)
                return &i;
    return nullptr;
}

QList<relatorios::VisualizadorRelatorio *> cfopPreviews()
{
    QList<relatorios::VisualizadorRelatorio *> r;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *v = qobject_cast<relatorios::VisualizadorRelatorio *>(w))
            if (qobject_cast<RptCFOP *>(v->relatorio()))
                r << v;
    return r;
}

}  // namespace

class TstRptCfop : public QObject, private apoio_relatorios::ApoioImpressao<RptCFOP> {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(abrirBanco());
    }
    void cleanupTestCase()
    {
        servicos::limpar();
        formulario::limparImpressoes();
        amb.reset();
    }
    void init()
    {
        teste::executar(QStringLiteral("DELETE FROM PELK_CFOP"));
        msgs().limpar();
    }

    // Each row's code and description stand where its own level puts them, bold for levels 1
    // and 2, however the rows before it were placed; a level that sets nothing keeps the row
    // before's placement (the designed one when it comes first).
    void recuoPorNivel_data()
    {
        QTest::addColumn<QStringList>("linhas");     // "codigo:nivel", inserted in this order
        QTest::addColumn<QString>("codigo");         // the row looked at
        QTest::addColumn<int>("esquerdaCodigo");     // twips from the section's edge
        QTest::addColumn<int>("esquerdaDescricao");
        QTest::addColumn<bool>("negrito");
        const QStringList arvore{"5000:1", "5100:2", "5101:3", "5102:3", "5103:3", "5104:3", "5200:2", "5201:3"};
        QTest::newRow("nível 1") << arvore << "5000" << 150 << 1950 << true;
        QTest::newRow("nível 2") << arvore << "5100" << 300 << 2100 << true;
        QTest::newRow("nível 3 após o 2") << arvore << "5101" << 550 << 2350 << false;
        QTest::newRow("nível 3 após vários 3") << arvore << "5104" << 550 << 2350 << false;
        QTest::newRow("nível 2 após um 3") << arvore << "5200" << 300 << 2100 << true;
        QTest::newRow("nível 4 herda o 2") << QStringList{"6100:2", "6101:4"} << "6101" << 300 << 2100 << true;
        QTest::newRow("nível 4 primeiro") << QStringList{"6101:4", "6102:1"} << "6101" << 75 << 1800 << false;
    }
    void recuoPorNivel()
    {
        QFETCH(QStringList, linhas);
        QFETCH(QString, codigo);
        QFETCH(int, esquerdaCodigo);
        QFETCH(int, esquerdaDescricao);
        QFETCH(bool, negrito);
        for (const QString &l : linhas)
            cfopInserir(l.section(QLatin1Char(':'), 0, 0), QStringLiteral("DESC ") + l.section(QLatin1Char(':'), 0, 0),
                        l.section(QLatin1Char(':'), 1, 1));
        auto r = novo();
        const relatorios::DocumentoRelatorio doc = r->executar();
        const auto *c = cfopItem(doc, codigo);
        const auto *d = cfopItem(doc, QStringLiteral("DESC ") + codigo);
        QVERIFY(c && d);
        QCOMPARE(int(c->caixa.left()) - CfopMargem, esquerdaCodigo);
        QCOMPARE(int(d->caixa.left()) - CfopMargem, esquerdaDescricao);
        QCOMPARE(c->fonte.negrito, negrito);
        QCOMPARE(d->fonte.negrito, negrito);
        // The level column is never printed.
        QVERIFY(!cfopItem(doc, QStringLiteral("4")) && !cfopItem(doc, QStringLiteral("3")));
        QCOMPARE(msgs().textos(), QStringList());
    }

    // A description longer than its line goes on over a second one at its own 7 points, never
    // in a smaller type; the row grows, so the next code stands under its last line.
    void descricaoLongaEmDuasLinhas()
    {
        // The longest description of the shipped table.
        const QString longa = QStringLiteral(
            "Lançamento efetuado pelo tomador do serviço de transporte quando a responsabilidade de retenção do imposto"
            " for atribuída ao remetente ou alienante da mercadoria, pelo serviço de transporte realizado por"
            " transportador autônomo ou por transportador não inscrito na unidade da Federação onde iniciado o serviço");
        cfopInserir(QStringLiteral("1924"), longa, QStringLiteral("3"));
        cfopInserir(QStringLiteral("1925"), QStringLiteral("Retorno"), QStringLiteral("3"));
        auto r = novo();
        const relatorios::DocumentoRelatorio doc = r->executar();
        const auto *d = cfopItem(doc, longa);
        const auto *seguinte = cfopItem(doc, QStringLiteral("1925"));
        QVERIFY(d && seguinte);
        QCOMPARE(d->fonte.tamanho, 7.0);
        QCOMPARE(d->linhas.size(), 2);
        QCOMPARE(d->linhas.join(QLatin1Char(' ')), longa);
        QVERIFY(seguinte->caixa.top() >= d->caixa.top() + 2 * d->alturaLinha);
        // The PDF gives the words back in order, every one inside the band's right edge.
        REL_PALAVRAS_PDF(*r, pasta.path(), palavras);
        QStringList lidas;
        for (const auto &p : palavras)
            if (p.caixa.left() >= CfopMargem + 2350 - 5 && p.caixa.top() < seguinte->caixa.top() - 20
                && p.caixa.top() > 1365) {
                lidas << p.texto;
                QVERIFY2(p.caixa.right() <= CfopMargem + 14820 + 5, qPrintable(p.texto));
            }
        QCOMPARE(lidas.join(QLatin1Char(' ')), longa);
    }

    // The whole table, ascending by code whatever the order of insertion, on A4 landscape pages
    // numbered 001, 002 …, each with the title block, headings and footer; no taxpayer is needed.
    void listagemCompletaEmPaisagem()
    {
        Contexto::atual().limpar();
        cfopInserir(QStringLiteral("2000"), QStringLiteral("ENTRADAS DE OUTRO ESTADO"), QStringLiteral("1"));
        cfopInserir(QStringLiteral("1000"), QStringLiteral("ENTRADAS DO ESTADO"), QStringLiteral("1"));
        for (int i = 60; i >= 1; --i)
            cfopInserir(QString::number(1100 + i), QStringLiteral("Operação número %1").arg(1100 + i), QStringLiteral("3"));
        cfopInserir(QStringLiteral("1100"), QStringLiteral("COMPRAS"), QStringLiteral("2"));
        auto r = novo();
        const relatorios::DocumentoRelatorio doc = r->executar();
        QVERIFY(doc.paisagem);
        QCOMPARE(doc.tamanhoTwips, QSizeF(16838, 11906));
        REL_PAGINAS_PDF(*r, pasta.path(), paginas);
        QCOMPARE(paginas.size(), 2);
        QStringList codigos;
        for (int i = 0; i < paginas.size(); ++i) {
            const QStringList linhas = apoio_relatorios::linhasPagina(paginas[i]);
            const QString p = paginas[i];
            for (const char *t : {"ESTADO DO ARDENA", "MORVANDA", "Código Fiscal de Operações e Prestações - CFOP",
                                  "CÓDIGO", "DESCRIÇÃO", "PELK - Declaração de Ulmaranda - MORVI-QX"})
                QVERIFY2(p.contains(QString::fromUtf8(t)), t);
            QVERIFY2(linhas.last().endsWith(QStringLiteral("Página Nº %1").arg(i + 1, 3, 10, QLatin1Char('0'))),
                     qPrintable(linhas.last()));
            for (const QString &l : linhas) {
                const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("^(\\d{4})\\s+\\S")).match(l);
                if (m.hasMatch())
                    codigos << m.captured(1);
            }
        }
        QCOMPARE(codigos.size(), 63);
        QStringList ordenados = codigos;
        ordenados.sort();
        QCOMPARE(codigos, ordenados);
        QCOMPARE(codigos.first(), QStringLiteral("1000"));
        QCOMPARE(codigos.last(), QStringLiteral("2000"));
        QVERIFY(paginas[0].contains(QStringLiteral("Operação número 1101")));
        QCOMPARE(msgs().textos(), QStringList());
    }

    // The main window's entry opens a new listing each time (never a reused preview), titled as
    // the listing; registering twice is refused; "Fechar" closes and discards it.
    void aberturaPelaJanelaPrincipal()
    {
        cfopInserir(QStringLiteral("1000"), QStringLiteral("ENTRADAS DO ESTADO"), QStringLiteral("1"));
        servicos::limpar();
        formulario::limparImpressoes();
        QVERIFY(!servicos::disponivel(servicos::nomes::ListagemCfop));
        registrarListagens();
        QVERIFY(servicos::disponivel(servicos::nomes::ListagemCfop));
        QVERIFY_THROWS_EXCEPTION(Erro, registrarListagens());

        QVERIFY(servicos::executar(servicos::nomes::ListagemCfop));
        QVERIFY(servicos::executar(servicos::nomes::ListagemCfop));
        const auto abertas = cfopPreviews();
        QCOMPARE(abertas.size(), 2);
        QVERIFY(abertas[0]->relatorio() != abertas[1]->relatorio());
        QCOMPARE(abertas[0]->windowTitle(), QStringLiteral("CODIGO FISCAL DE OPERAÇÃO - CFOP"));

        QPointer<relatorios::Relatorio> primeiro = abertas[0]->relatorio();
        relatorios::Ferramenta *fechar = nullptr;
        auto &barra = primeiro->barraFerramentas();
        for (int i = 0; i < barra.quantidade(); ++i)
            if (barra.ferramenta(i)->legenda() == QStringLiteral("Fechar"))
                fechar = barra.ferramenta(i);
        QVERIFY(fechar);
        primeiro->dispararCliqueFerramenta(*fechar);
        QTRY_VERIFY(primeiro.isNull());
        QCOMPARE(cfopPreviews().size(), 1);
        for (auto *v : cfopPreviews())
            v->relatorio()->fecharVisualizacao();
        QCOMPARE(msgs().textos(), QStringList());
        servicos::limpar();
        formulario::limparImpressoes();
    }

    // No printer: the listing says so in its own box and cancels the engine's.
    void semImpressora()
    {
        auto r = novo();
        r->dispararErro(relatorios::ErroSemImpressora, QStringLiteral("sem impressora"));
        QCOMPARE(msgs().mostradas().size(), 1);
        QCOMPARE(msgs().mostradas()[0].texto, QStringLiteral("Você não possui uma impressora definida"));
        QCOMPARE(msgs().mostradas()[0].titulo, QStringLiteral("PELK"));
    }
};

PELK_TESTE(TstRptCfop)
#include "tst_rpt_cfop.moc"
