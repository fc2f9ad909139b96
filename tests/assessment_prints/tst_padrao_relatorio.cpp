// The frame every declaration print shares: key from the header strip, page label, type text,
// toolbar, "Fechar", the missing-printer box, and a report reopened for another declaration.
#include "ProgramaTestes.h"
#include "ApoioRelatorios.h"
#include "Contexto.h"
#include "PadraoRelatorio.h"
#include "PelkTeste.h"

#include <QPointer>
#include <QtTest>

using namespace pelk;
using namespace pelk::impressoes;
using namespace pelk::relatorios;

namespace {

// A one-page report with the frame's header fields; the type field's laid-out text stays visible.
class PadFixo : public PadraoRelatorio {
public:
    // The profile is built by a lambda that is called on the spot, because it must exist before
    // the PadraoRelatorio base is constructed. caixa becomes caixaSemImpressora, the switch that
    // semImpressora tests in both settings.
    explicit PadFixo(bool caixa = true)
        : PadraoRelatorio(
              [caixa] {
                  PerfilRelatorio p;
                  p.nome = QStringLiteral("PadFixo");
                  p.caixaSemImpressora = caixa;
                  return p;
              }(),
              nullptr)
    {
        cabecalhoPagina().altura = 900;
        cabecalhoPagina().adicionarCampo(QStringLiteral("Codigo"), QRect(0, 0, 3000, 250));
        cabecalhoPagina().adicionarCampo(QStringLiteral("Periodo"), QRect(3500, 0, 2000, 250));
        // The laid-out "SEM MOVIMENTO" text is what cabecalhoImpresso expects to see printed for
        // type "3".
        cabecalhoPagina().adicionarCampo(QStringLiteral("Tipo_Declaracao"), QRect(6000, 0, 3000, 250)).texto =
            QStringLiteral("SEM MOVIMENTO");
        cabecalhoPagina().adicionarCampo(QStringLiteral("nome"), QRect(0, 400, 6000, 250));
        rodapePagina().altura = 300;
        // The label's text is left empty, yet cabecalhoImpresso finds "Página Nº 001" on the page,
        // so the frame fills this label in.
        rodapePagina().adicionarRotulo(QStringLiteral("Pagina"), QRect(6000, 0, 3000, 250), QString());
    }
};

// Sets the open contributor and declaration. The period is given as MM/YYYY and the type as the
// text "1", "2" or "3". The IE matches the row that init inserts.
void padDeclarar(const QString &periodo, const QString &tipo)
{
    teste::definirContribuinte(QStringLiteral("191234567"), QStringLiteral("EMPRESA PADRAO"));
    teste::definirDeclaracao(periodo, tipo);
}

}  // namespace

class TstPadraoRelatorio : public QObject {
    Q_OBJECT
    std::unique_ptr<teste::Ambiente> amb;

private slots:
    void init()
    {
        // Each test gets a fresh environment and database, and cleanup drops them, so no report,
        // message or declaration carries over to the next test.
        amb = std::make_unique<teste::Ambiente>();
        QVERIFY(amb->abrirBancoNovo());
        // The name is stored padded with blanks on both sides.
        teste::executar(QStringLiteral("INSERT INTO PELK_CONTRIBUINTE (IE, NOME) VALUES (191234567, '  EMPRESA PADRAO  ')"));
    }
    void cleanup() { amb.reset(); }

    void rotuloPagina_data()
    {
        // Page numbers are zero-padded to three digits. A number with more digits, such as 1000,
        // is printed in full and not cut.
        QTest::addColumn<int>("pagina");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("1") << 1 << QStringLiteral("Página Nº 001");
        QTest::newRow("12") << 12 << QStringLiteral("Página Nº 012");
        QTest::newRow("1000") << 1000 << QStringLiteral("Página Nº 1000");
    }
    void rotuloPagina()
    {
        QFETCH(int, pagina);
        QFETCH(QString, esperado);
        QCOMPARE(pelk::impressoes::rotuloPagina(pagina), esperado);
    }

    // The report's key is the declaration the header names; with none open, an invalid key.
    void chaveDoCabecalho()
    {
        // Type "2" becomes Retificadora. The key holds the period as YYYYMM, and periodoExibido
        // turns 201507 back into 07/2015.
        padDeclarar(QStringLiteral("07/2015"), QStringLiteral("2"));
        const ChaveDeclaracao c = impressoes::chaveDoCabecalho();
        QCOMPARE(c.ie, qint64(191234567));
        QCOMPARE(c.periodoChave(), QStringLiteral("201507"));
        QCOMPARE(c.tipo, TipoDeclaracao::Retificadora);
        QCOMPARE(periodoExibido(c.periodoChave()), QStringLiteral("07/2015"));
        Contexto::atual().limpar();
        // With the context cleared no declaration is open, so the key built from the header is not
        // valid.
        QVERIFY(!impressoes::chaveDoCabecalho().valida());
    }

    // The header lines as printed: period back to MM/YYYY, type text or the laid-out one, name trimmed.
    void cabecalhoImpresso_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("textoTipo");
        QTest::newRow("original") << QStringLiteral("1") << QStringLiteral("ORIGINAL");
        QTest::newRow("retificadora") << QStringLiteral("2") << QStringLiteral("RETIFICADORA");
        QTest::newRow("sem movimento") << QStringLiteral("3") << QStringLiteral("SEM MOVIMENTO");
    }
    void cabecalhoImpresso()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, textoTipo);
        padDeclarar(QStringLiteral("07/2015"), tipo);
        PadFixo r;
        r.inicializar();
        // The macro renders r to PDF under the environment's folder and leaves each page's text in
        // paginas for the checks below.
        REL_PAGINAS_PDF(r, amb->pasta(), paginas);
        QCOMPARE(paginas.size(), 1);
        QVERIFY2(paginas[0].contains(QStringLiteral("07/2015")), qPrintable(paginas[0]));
        QVERIFY(paginas[0].contains(textoTipo));
        // The IE is printed in its masked form, not as the raw digits.
        QVERIFY(paginas[0].contains(ModPelk::Mascara_Tudo(QStringLiteral("191234567"))));
        QVERIFY(paginas[0].contains(QStringLiteral("EMPRESA PADRAO")));
        QVERIFY(paginas[0].contains(QStringLiteral("Página Nº 001")));
    }

    void barra_data()
    {
        QTest::addColumn<int>("posicao");
        // A null string in this column or the tip column skips that check. An empty non-null
        // string would still be compared.
        QTest::addColumn<QString>("legenda");   // null: the tool's own
        QTest::addColumn<QString>("dica");
        QTest::addColumn<bool>("visivel");
        QTest::newRow("0") << 0 << QString() << QStringLiteral("Tabela de Conteúdo") << false;
        QTest::newRow("2") << 2 << QStringLiteral("Imprimir") << QStringLiteral("Enviar para a impressora") << true;
        QTest::newRow("4") << 4 << QStringLiteral("Copiar") << QStringLiteral("Copiar o relatório para a memória") << true;
        QTest::newRow("6") << 6 << QString() << QStringLiteral("Localizar") << true;
        QTest::newRow("9") << 9 << QString() << QStringLiteral("Visualizar em várias páginas") << true;
        QTest::newRow("12") << 12 << QStringLiteral("Diminuir") << QStringLiteral("Diminuir a visualização") << true;
        QTest::newRow("16") << 16 << QStringLiteral("Próxima") << QStringLiteral("Próxima página") << true;
        QTest::newRow("17") << 17 << QString() << QStringLiteral("Página atual/Total de páginas") << true;
        QTest::newRow("19") << 19 << QString() << QString() << false;
        QTest::newRow("20") << 20 << QString() << QString() << false;
        QTest::newRow("21") << 21 << QStringLiteral("Salvar") << QStringLiteral("Salvar para o Word/Excel...") << false;
        QTest::newRow("23") << 23 << QStringLiteral("Fechar") << QStringLiteral("Fechar o relatório") << true;
    }
    void barra()
    {
        QFETCH(int, posicao);
        QFETCH(QString, legenda);
        QFETCH(QString, dica);
        QFETCH(bool, visivel);
        padDeclarar(QStringLiteral("07/2015"), QStringLiteral("1"));
        PadFixo r;
        r.inicializar();
        // The bar has 24 tools, and position 22 is a separator. Positions 0, 19, 20 and 21 stay
        // hidden.
        QCOMPARE(r.barraFerramentas().quantidade(), 24);
        QVERIFY(r.barraFerramentas().ferramenta(22)->separador());
        Ferramenta *f = r.barraFerramentas().ferramenta(posicao);
        QVERIFY(f);
        if (!legenda.isNull())
            QCOMPARE(f->legenda(), legenda);
        if (!dica.isNull())
            QCOMPARE(f->dica(), dica);
        QCOMPARE(f->visivel(), visivel);
    }

    // "Fechar" closes the preview and discards the report; "Salvar" does nothing.
    void fecharESalvar()
    {
        padDeclarar(QStringLiteral("07/2015"), QStringLiteral("1"));
        // A raw pointer is kept because ownership passes into abrir. The QPointer turns null once
        // the report is deleted, which lets the test see the deletion.
        auto *cru = new PadFixo;
        QPointer<Relatorio> r(cru);
        QPointer<VisualizadorRelatorio> v = PadraoRelatorio::abrir(std::unique_ptr<PadraoRelatorio>(cru));
        QVERIFY(v);
        // Clicking "Salvar" (21) leaves the report and its viewer in place and shows no message.
        r->dispararCliqueFerramenta(*r->barraFerramentas().ferramenta(21));
        QVERIFY(r->visualizador());
        QVERIFY(amb->mensagens().mostradas().isEmpty());
        r->dispararCliqueFerramenta(*r->barraFerramentas().ferramenta(23));
        // QTRY_VERIFY keeps running the event loop until the condition holds, so the report may be
        // deleted some time after the click returns.
        QTRY_VERIFY(r.isNull());
        // Either outcome is accepted: the viewer may be deleted or only hidden.
        QTRY_VERIFY(v.isNull() || !v->isVisible());
    }

    void semImpressora_data()
    {
        QTest::addColumn<bool>("caixa");
        QTest::newRow("com caixa") << true;
        QTest::newRow("sem caixa") << false;
    }
    void semImpressora()
    {
        QFETCH(bool, caixa);
        padDeclarar(QStringLiteral("07/2015"), QStringLiteral("1"));
        PadFixo r(caixa);
        r.inicializar();
        // Raises the no-printer error by hand. With caixaSemImpressora on, exactly one exclamation
        // box with the fixed text and title is expected. With it off, no box is expected.
        r.dispararErro(ErroSemImpressora, QStringLiteral("no printer"));
        if (caixa) {
            QCOMPARE(amb->mensagens().mostradas().size(), 1);
            const Mensagem m = amb->mensagens().mostradas().first();
            QCOMPARE(m.texto, QStringLiteral("Você não possui uma impressora definida"));
            QCOMPARE(m.titulo, QStringLiteral("PELK"));
            QCOMPARE(m.icone, Icone::Exclamacao);
        } else {
            QVERIFY(amb->mensagens().mostradas().isEmpty());
        }
    }

    // A report closed and opened again reads the declaration open at that moment.
    void reabertoOutraDeclaracao()
    {
        padDeclarar(QStringLiteral("07/2015"), QStringLiteral("1"));
        auto *primeiro = new PadFixo;
        QPointer<Relatorio> p(primeiro);
        PadraoRelatorio::abrir(std::unique_ptr<PadraoRelatorio>(primeiro));
        p->dispararCliqueFerramenta(*p->barraFerramentas().ferramenta(23));
        // The first report must be gone before the declaration changes. Only then does the check
        // on the second report show that it reads the context at opening time, not anything left
        // from the first.
        QTRY_VERIFY(p.isNull());
        padDeclarar(QStringLiteral("11/2016"), QStringLiteral("2"));
        auto *segundo = new PadFixo;
        PadraoRelatorio::abrir(std::unique_ptr<PadraoRelatorio>(segundo));
        QCOMPARE(segundo->chave().periodoChave(), QStringLiteral("201611"));
        REL_PAGINAS_PDF(*segundo, amb->pasta(), paginas);
        QVERIFY(paginas[0].contains(QStringLiteral("11/2016")));
        QVERIFY(paginas[0].contains(QStringLiteral("RETIFICADORA")));
        QVERIFY(!paginas[0].contains(QStringLiteral("07/2015")));
        // Closes the preview opened by abrir before cleanup resets the environment.
        segundo->fecharVisualizacao();
    }
};

PELK_TESTE(TstPadraoRelatorio)
#include "tst_padrao_relatorio.moc"
