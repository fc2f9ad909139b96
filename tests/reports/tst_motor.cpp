// Reports run onto PDF pages and read back as text: pagination, groups and their exact sums, the
// format events' changes that last, sub-reports, a report without rows, bound query values.
#include "ProgramaTestes.h"
#include "ApoioRelatorios.h"
#include "ModPelk.h"
#include "PelkTeste.h"
#include "Relatorio.h"
#include "Unidades.h"

#include <QRegularExpression>
#include <QtTest>

using namespace pelk;
using namespace pelk::relatorios;

namespace {

// A listing of rel_linhas grouped by GRUPO: page header and footer with the page number, each
// group's sum and count, the report's sum.
class MotLista : public Relatorio {
public:
    explicit MotLista(int alturaDetalhe = 300)
    {
        cabecalhoPagina().altura = 600;
        cabecalhoPagina().adicionarRotulo(QStringLiteral("titulo"), QRect(0, 0, 6000, 300),
                                          QStringLiteral("LISTAGEM DE TESTE"));
        cabecalhoGrupo().altura = 300;
        cabecalhoGrupo().campoGrupo = QStringLiteral("GRUPO");
        cabecalhoGrupo().adicionarCampo(QStringLiteral("grupo"), QRect(0, 0, 3000, 300), QStringLiteral("grupo"));
        detalhe().altura = alturaDetalhe;
        detalhe().adicionarCampo(QStringLiteral("nome"), QRect(300, 0, 3000, 250), QStringLiteral("Nome"));
        auto &v = detalhe().adicionarCampo(QStringLiteral("valor"), QRect(4000, 0, 2000, 250),
                                           QStringLiteral("VALOR"), QStringLiteral("#,##0.00"));
        v.alinhamento = Alinhamento::Direita;
        rodapeGrupo().altura = 300;
        rodapeGrupo().adicionarRotulo(QStringLiteral("rotSoma"), QRect(300, 0, 2000, 250), QStringLiteral("SOMA GRUPO"));
        rodapeGrupo()
            .adicionarCampo(QStringLiteral("somaGrupo"), QRect(4000, 0, 2000, 250), QStringLiteral("valor"),
                            QStringLiteral("#,##0.00"))
            .resumir(TipoResumo::Soma, FaixaResumo::Grupo);
        rodapeGrupo()
            .adicionarCampo(QStringLiteral("contaGrupo"), QRect(6500, 0, 1500, 250), QStringLiteral("valor"))
            .resumir(TipoResumo::Contagem, FaixaResumo::Grupo);
        rodapePagina().altura = 300;
        rodapePagina().adicionarCampo(QStringLiteral("Pagina"), QRect(6000, 0, 3000, 250));
        rodapeRelatorio().altura = 300;
        rodapeRelatorio().adicionarRotulo(QStringLiteral("rotTotal"), QRect(300, 0, 2000, 250), QStringLiteral("TOTAL GERAL"));
        rodapeRelatorio()
            .adicionarCampo(QStringLiteral("somaTotal"), QRect(4000, 0, 2000, 250), QStringLiteral("valor"),
                            QStringLiteral("#,##0.00"))
            .resumir(TipoResumo::Soma, FaixaResumo::Relatorio);
        pagina().margemSuperior = 300;
        pagina().margemInferior = 700;
        pagina().margemEsquerda = 300;
        pagina().margemDireita = 50;
    }

protected:
    void aoInicializar() override
    {
        fonteDados().definirConsulta(QStringLiteral("SELECT grupo, nome, valor FROM rel_linhas ORDER BY id"));
    }
    void formatarRodapePagina() override
    {
        campo(QStringLiteral("Pagina"))->texto =
            QStringLiteral("Página Nº ") + QString::number(paginaAtual()).rightJustified(3, QLatin1Char('0'));
    }
};

// A detail whose format event moves the name and makes it bold on the row named "C".
class MotMudanca : public Relatorio {
public:
    MotMudanca()
    {
        detalhe().altura = 300;
        detalhe().adicionarCampo(QStringLiteral("nome"), QRect(0, 0, 3000, 250), QStringLiteral("nome"));
    }
    QStringList vistos;

protected:
    void aoInicializar() override
    {
        fonteDados().definirConsulta(QStringLiteral("SELECT nome FROM rel_linhas ORDER BY id"));
    }
    void formatarDetalhe() override
    {
        // The bound text is already the row's when the event runs.
        vistos << campo(QStringLiteral("nome"))->texto;
        if (fonteDados().texto(QStringLiteral("NOME")) == QLatin1String("C")) {
            campo(QStringLiteral("nome"))->esquerda = 5000;
            campo(QStringLiteral("nome"))->fonte.negrito = true;
        }
    }
};

// The rows of rel_linhas of one group, as a sub-report.
class MotFilho : public Relatorio {
public:
    explicit MotFilho(QString grupo) : m_grupo(std::move(grupo))
    {
        detalhe().altura = 300;
        detalhe().adicionarCampo(QStringLiteral("nome"), QRect(0, 0, 3000, 250), QStringLiteral("nome"));
    }

protected:
    void aoInicializar() override
    {
        fonteDados().definirConsulta(QStringLiteral("SELECT nome FROM rel_linhas WHERE grupo = ? ORDER BY id"),
                                     {m_grupo});
    }

private:
    QString m_grupo;
};

// No data source: a body with a sub-report between two labels.
class MotPai : public Relatorio {
public:
    MotPai()
    {
        cabecalhoGrupo().altura = 1000;
        cabecalhoGrupo().adicionarRotulo(QStringLiteral("acima"), QRect(0, 0, 3000, 250), QStringLiteral("ACIMA DO FILHO"));
        auto &sub = cabecalhoGrupo().adicionarSubRelatorio(QStringLiteral("filho"), QRect(2000, 300, 5000, 300));
        sub.definirRelatorio(std::make_unique<MotFilho>(QStringLiteral("B")));
        cabecalhoGrupo().adicionarRotulo(QStringLiteral("abaixo"), QRect(0, 700, 3000, 250), QStringLiteral("ABAIXO DO FILHO"));
        detalhe().altura = 300;
        detalhe().adicionarRotulo(QStringLiteral("corpo"), QRect(0, 0, 3000, 250), QStringLiteral("CORPO UNICO"));
    }
    int detalhes = 0;

protected:
    void formatarDetalhe() override
    {
        ++detalhes;
        QVERIFY(fonteDados().eof());
    }
};

// A query on a bound value, the query failing, and the error event's answer.
class MotConsulta : public Relatorio {
public:
    MotConsulta(QString sql, QVariantList valores, bool cancelar)
        : m_sql(std::move(sql)), m_valores(std::move(valores)), m_cancelar(cancelar)
    {
        cabecalhoRelatorio().altura = 300;
        cabecalhoRelatorio().adicionarRotulo(QStringLiteral("cab"), QRect(0, 0, 3000, 250), QStringLiteral("CABECALHO"));
        detalhe().altura = 300;
        detalhe().adicionarCampo(QStringLiteral("nome"), QRect(0, 0, 5000, 250), QStringLiteral("nome"));
    }
    QList<ErroRelatorio> erros;

protected:
    void aoInicializar() override { fonteDados().definirConsulta(m_sql, m_valores); }
    void aoErro(ErroRelatorio &e) override
    {
        erros << e;
        e.cancelarExibicao = m_cancelar;
    }

private:
    QString m_sql;
    QVariantList m_valores;
    bool m_cancelar;
};

// Landscape with its margins, set when the report is made or only when it starts running.
class MotPaginaNoInicio : public MotConsulta {
public:
    explicit MotPaginaNoInicio(bool noInicio) : MotConsulta(QString(), {}, false), m_noInicio(noInicio)
    {
        if (!m_noInicio)
            configurar();
    }

protected:
    void aoIniciarRelatorio() override
    {
        if (m_noInicio)
            configurar();
    }

private:
    void configurar()
    {
        pagina().orientacao = 2;
        pagina().margemEsquerda = 600;
        pagina().margemSuperior = 300;
    }
    bool m_noInicio;
};

// One ruled row per rel_linhas row: the name at the left, the amount right-aligned in a column
// `largura` twips wide, a rule under the row and one at each side of the amount; a caption over
// the column, wrapped, in a box of one line with a rule under it.
class MotValor : public Relatorio {
public:
    explicit MotValor(int largura, const QString &legenda = QStringLiteral("VALOR"))
    {
        cabecalhoPagina().altura = 400;
        auto &l = cabecalhoPagina().adicionarRotulo(QStringLiteral("legenda"), QRect(3000, 0, largura, 180), legenda);
        estilo(l, 7, false, Alinhamento::Centro, true);
        cabecalhoPagina().adicionarLinha(QStringLiteral("regraLegenda"), 0, 200, 3000 + largura, 200);
        detalhe().altura = 230;
        estilo(detalhe().adicionarCampo(QStringLiteral("nome"), QRect(0, 0, 2900, 225), QStringLiteral("nome")), 7, false,
               Alinhamento::Esquerda);
        estilo(detalhe().adicionarCampo(QStringLiteral("valor"), QRect(3000, 0, largura, 225), QStringLiteral("valor"),
                                        QStringLiteral("#,##0.00")),
               7, false, Alinhamento::Direita);
        detalhe().adicionarLinha(QStringLiteral("regraBase"), 0, 225, 3000 + largura, 225);
        detalhe().adicionarLinha(QStringLiteral("regraEsq"), 2950, 0, 2950, 230);
        detalhe().adicionarLinha(QStringLiteral("regraDir"), 3000 + largura, 0, 3000 + largura, 230);
    }

protected:
    void aoInicializar() override
    {
        fonteDados().definirConsulta(QStringLiteral("SELECT nome, valor FROM rel_linhas ORDER BY id"));
    }
};

int motOcorrencias(const QStringList &paginas, const QString &texto)
{
    return paginas.join(QLatin1Char('\f')).count(texto);
}

// The lines of a page: each drawn line's rule, horizontal ones only, by their height.
QList<double> motRegrasHorizontais(const PaginaRelatorio &p)
{
    QList<double> r;
    for (const ItemDesenho &i : p.itens)
        if (i.tipo == ItemDesenho::Tipo::Linha && i.linha.y1() == i.linha.y2())
            r << i.linha.y1();
    return r;
}

// The text items of a page named by their text.
QList<ItemDesenho> motItens(const DocumentoRelatorio &d, const QString &texto)
{
    QList<ItemDesenho> r;
    for (const PaginaRelatorio &p : d.paginas)
        for (const ItemDesenho &i : p.itens)
            if (i.tipo == ItemDesenho::Tipo::Texto && i.texto == texto)
                r << i;
    return r;
}

}  // namespace

class TstMotor : public QObject {
    Q_OBJECT
    std::unique_ptr<teste::Ambiente> amb;
    std::unique_ptr<QTemporaryDir> pasta;

private slots:
    void init()
    {
        amb = std::make_unique<teste::Ambiente>();
        QVERIFY(amb->abrirBancoNovo());
        pasta = std::make_unique<QTemporaryDir>();
        apoio_relatorios::criarTabela();
    }
    void cleanup()
    {
        pasta.reset();
        amb.reset();
    }

    // Enough rows for more than one page: every page has its header and its numbered footer,
    // and every row prints once, in order, none lost or repeated at a page break.
    void paginasComCabecalhoERodape()
    {
        for (int i = 1; i <= 60; ++i)
            apoio_relatorios::inserirLinha(i, QStringLiteral("A"), QStringLiteral("LINHA %1").arg(i, 3, 10, QLatin1Char('0')), 1);
        MotLista r(400);
        r.inicializar();
        REL_PAGINAS_PDF(r, pasta->path(), paginas);
        QVERIFY2(paginas.size() >= 2, qPrintable(QString::number(paginas.size())));
        QStringList linhasLidas;
        for (int p = 0; p < paginas.size(); ++p) {
            const QStringList linhas = apoio_relatorios::linhasPagina(paginas[p]);
            QCOMPARE(linhas.first(), QStringLiteral("LISTAGEM DE TESTE"));
            QCOMPARE(linhas.last(), QStringLiteral("Página Nº %1").arg(p + 1, 3, 10, QLatin1Char('0')));
            for (const QString &l : linhas) {
                const auto m = QRegularExpression(QStringLiteral("^(LINHA \\d{3})\\s+1,00$")).match(l);
                if (m.hasMatch())
                    linhasLidas << m.captured(1);
            }
        }
        QStringList esperadas;
        for (int i = 1; i <= 60; ++i)
            esperadas << QStringLiteral("LINHA %1").arg(i, 3, 10, QLatin1Char('0'));
        QCOMPARE(linhasLidas, esperadas);
        // Each page's footer sits at the page's bottom edge (above the bottom margin), the last
        // page's too, however little it holds.
        const DocumentoRelatorio d = r.executar();
        QCOMPARE(d.totalPaginas(), paginas.size());
        for (int p = 0; p < d.totalPaginas(); ++p) {
            const QList<ItemDesenho> rodape = motItens(d, QStringLiteral("Página Nº %1").arg(p + 1, 3, 10, QLatin1Char('0')));
            QCOMPARE(rodape.size(), 1);
            QCOMPARE(rodape[0].caixa.top(), double(AlturaA4Twips - 700 - 300));
        }
    }

    // Group header and footer around each group; sums exact and restarted per group; the
    // report's sum over every row.
    void gruposESomas()
    {
        for (int i = 1; i <= 10; ++i)
            apoio_relatorios::inserirLinha(i, QStringLiteral("A"), QStringLiteral("DEZ CENTAVOS %1").arg(i), 0.10);
        // 1,005 is held by a double as a hair under the half cent: only an exact sum prints 1,01.
        apoio_relatorios::inserirLinha(11, QStringLiteral("B"), QStringLiteral("MEIO"), 1.005);
        apoio_relatorios::inserirLinha(12, QStringLiteral("B"), QStringLiteral("NADA"), QVariant());
        MotLista r;
        r.inicializar();
        REL_PAGINAS_PDF(r, pasta->path(), paginas);
        QCOMPARE(paginas.size(), 1);
        const QStringList linhas = apoio_relatorios::linhasPagina(paginas[0]);
        const auto pos = [&](const QString &inicio) {
            for (int i = 0; i < linhas.size(); ++i)
                if (linhas[i].startsWith(inicio))
                    return i;
            return -1;
        };
        QStringList somas;
        for (const QString &l : linhas)
            if (l.startsWith(QStringLiteral("SOMA GRUPO")))
                somas << l.simplified();
        QCOMPARE(somas, QStringList({QStringLiteral("SOMA GRUPO 1,00 10"), QStringLiteral("SOMA GRUPO 1,01 1")}));
        QCOMPARE(linhas[pos(QStringLiteral("TOTAL GERAL"))].simplified(), QStringLiteral("TOTAL GERAL 2,01"));
        // Headers open their groups, footers close them.
        QVERIFY(pos(QStringLiteral("A")) < pos(QStringLiteral("DEZ CENTAVOS 1 ")));
        QVERIFY(pos(QStringLiteral("DEZ CENTAVOS 10")) < pos(QStringLiteral("SOMA GRUPO")));
        QVERIFY(pos(QStringLiteral("SOMA GRUPO")) < pos(QStringLiteral("B")));
        QVERIFY(pos(QStringLiteral("B")) < pos(QStringLiteral("MEIO")));
        QVERIFY(pos(QStringLiteral("NADA")) < pos(QStringLiteral("TOTAL GERAL")));
        QCOMPARE(motOcorrencias(paginas, QStringLiteral("SOMA GRUPO")), 2);
    }

    // What a format event sets on a field (left edge, weight) holds for the rows after it, while
    // the bound text is the row's own on every row.
    void mudancasDoEventoPersistem()
    {
        const QStringList nomes{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                                QStringLiteral("D"), QStringLiteral("E")};
        for (int i = 0; i < nomes.size(); ++i)
            apoio_relatorios::inserirLinha(i, QString(), nomes[i], 0);
        MotMudanca r;
        r.inicializar();
        const DocumentoRelatorio d = r.executar();
        QCOMPARE(r.vistos, nomes);
        for (int i = 0; i < nomes.size(); ++i) {
            const QList<ItemDesenho> itens = motItens(d, nomes[i]);
            QCOMPARE(itens.size(), 1);
            const bool mudado = i >= 2;
            QCOMPARE(itens[0].caixa.left(), double(r.pagina().margemEsquerda + (mudado ? 5000 : 0)));
            QCOMPARE(itens[0].fonte.negrito, mudado);
        }
        // The PDF shows the same: the moved names far to the right of the first ones.
        r.campo(QStringLiteral("nome"))->esquerda = 0;
        r.campo(QStringLiteral("nome"))->fonte.negrito = false;
        REL_PAGINAS_PDF(r, pasta->path(), paginas);
        const QStringList linhas = paginas[0].split(QLatin1Char('\n'));
        const auto coluna = [&](const QString &nome) {
            for (const QString &l : linhas)
                if (l.trimmed() == nome)
                    return int(l.indexOf(nome));
            return -1;
        };
        QVERIFY2(coluna(QStringLiteral("A")) >= 0, qPrintable(paginas[0]));
        QCOMPARE(coluna(QStringLiteral("B")), coluna(QStringLiteral("A")));
        QVERIFY2(coluna(QStringLiteral("C")) > coluna(QStringLiteral("A")), qPrintable(paginas[0]));
        QCOMPARE(coluna(QStringLiteral("E")), coluna(QStringLiteral("C")));
    }

    // A report without a data source prints its body once; a sub-report prints its rows inside
    // it, indented by its left edge, and what lies below the sub-report moves down past them.
    void semFonteESubRelatorio()
    {
        apoio_relatorios::inserirLinha(1, QStringLiteral("A"), QStringLiteral("DE OUTRO GRUPO"), 0);
        for (int i = 1; i <= 4; ++i)
            apoio_relatorios::inserirLinha(1 + i, QStringLiteral("B"), QStringLiteral("FILHO %1").arg(i), 0);
        MotPai r;
        r.inicializar();
        REL_PAGINAS_PDF(r, pasta->path(), paginas);
        QCOMPARE(r.detalhes, 1);
        QCOMPARE(motOcorrencias(paginas, QStringLiteral("CORPO UNICO")), 1);
        QCOMPARE(motOcorrencias(paginas, QStringLiteral("DE OUTRO GRUPO")), 0);
        const QStringList linhas = paginas[0].split(QLatin1Char('\n'));
        QStringList ordem;
        int colunaAcima = -1, colunaFilho = -1;
        for (const QString &l : linhas) {
            const QString t = l.trimmed();
            if (t.isEmpty())
                continue;
            ordem << t;
            if (t == QLatin1String("ACIMA DO FILHO"))
                colunaAcima = int(l.indexOf(t));
            if (t == QLatin1String("FILHO 1"))
                colunaFilho = int(l.indexOf(t));
        }
        QCOMPARE(ordem, QStringList({QStringLiteral("ACIMA DO FILHO"), QStringLiteral("FILHO 1"),
                                     QStringLiteral("FILHO 2"), QStringLiteral("FILHO 3"),
                                     QStringLiteral("FILHO 4"), QStringLiteral("ABAIXO DO FILHO"),
                                     QStringLiteral("CORPO UNICO")}));
        QVERIFY(colunaFilho > colunaAcima + 5);
        // Four rows of 300 twips where the layout kept 300: the label below moved by 900.
        const DocumentoRelatorio d = r.executar();
        const QList<ItemDesenho> acima = motItens(d, QStringLiteral("ACIMA DO FILHO"));
        const QList<ItemDesenho> abaixo = motItens(d, QStringLiteral("ABAIXO DO FILHO"));
        QCOMPARE(abaixo[0].caixa.top() - acima[0].caixa.top(), 700.0 + 900.0);
    }

    // Query values are bound, never written into the SQL text: an apostrophe finds its row, a
    // value shaped like SQL matches nothing.
    void valoresVinculados_data()
    {
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QStringList>("impressos");
        QTest::newRow("apostrophe") << QStringLiteral("D'Ávila") << QStringList{QStringLiteral("D'Ávila")};
        QTest::newRow("sql-shaped") << QStringLiteral("x' OR '1'='1") << QStringList();
    }
    void valoresVinculados()
    {
        QFETCH(QString, valor);
        QFETCH(QStringList, impressos);
        apoio_relatorios::inserirLinha(1, QString(), QStringLiteral("D'Ávila"), 0);
        apoio_relatorios::inserirLinha(2, QString(), QStringLiteral("OUTRO"), 0);
        MotConsulta r(QStringLiteral("SELECT nome FROM rel_linhas WHERE nome = ?"), {valor}, false);
        r.inicializar();
        REL_PAGINAS_PDF(r, pasta->path(), paginas);
        QStringList linhas = apoio_relatorios::linhasPagina(paginas[0]);
        QCOMPARE(linhas.takeFirst(), QStringLiteral("CABECALHO"));
        QCOMPARE(linhas, impressos);
        QVERIFY(r.erros.isEmpty());
    }

    // A query that cannot run reaches the error event with its description; the engine shows it
    // unless the report cancels the display; the report still prints what it has.
    void consultaFalha_data()
    {
        QTest::addColumn<bool>("cancelar");
        QTest::newRow("shown") << false;
        QTest::newRow("cancelled") << true;
    }
    void consultaFalha()
    {
        QFETCH(bool, cancelar);
        MotConsulta r(QStringLiteral("SELECT nome FROM tabela_que_nao_existe"), {}, cancelar);
        r.inicializar();
        REL_PAGINAS_PDF(r, pasta->path(), paginas);
        QCOMPARE(r.erros.size(), 1);
        QCOMPARE(r.erros[0].numero, ErroFonteDados);
        QVERIFY2(r.erros[0].descricao.contains(QStringLiteral("tabela_que_nao_existe")), qPrintable(r.erros[0].descricao));
        QCOMPARE(amb->mensagens().textos(), cancelar ? QStringList() : QStringList{r.erros[0].descricao});
        QCOMPARE(apoio_relatorios::linhasPagina(paginas[0]), QStringList{QStringLiteral("CABECALHO")});
    }

    // An amount wider than its column prints whole: in a smaller type on the row's baseline while
    // that type stays readable, beyond it over two lines, the row growing to hold them (its
    // rules with it, the next row below). The PDF gives every digit back.
    void valorLargoInteiro_data()
    {
        QTest::addColumn<int>("largura");
        QTest::addColumn<double>("valor");
        QTest::addColumn<QString>("impresso");
        QTest::addColumn<int>("linhas");     // lines the amount takes
        QTest::addColumn<bool>("menor");     // set smaller than its 7 points
        QTest::newRow("cabe") << 1080 << 1234.5 << QStringLiteral("1.234,50") << 1 << false;
        QTest::newRow("tipo menor") << 1080 << 16999999999.99 << QStringLiteral("16.999.999.999,99") << 1 << true;
        QTest::newRow("maior aceito") << 1080 << 99999999999.99 << QStringLiteral("99.999.999.999,99") << 1 << true;
        QTest::newRow("duas linhas") << 700 << 199999999999.98 << QStringLiteral("199.999.999.999,98") << 2 << true;
    }
    void valorLargoInteiro()
    {
        QFETCH(int, largura);
        QFETCH(double, valor);
        QFETCH(QString, impresso);
        QFETCH(int, linhas);
        QFETCH(bool, menor);
        apoio_relatorios::inserirLinha(1, QString(), QStringLiteral("PRIMEIRA"), valor);
        apoio_relatorios::inserirLinha(2, QString(), QStringLiteral("SEGUNDA"), 1);
        MotValor r(largura);
        r.inicializar();
        REL_PALAVRAS_PDF(r, pasta->path(), palavras);
        // The words in the amount's column under the caption, top to bottom: the amount's pieces
        // then the next row's amount.
        const double esquerda = r.pagina().margemEsquerda + 3000, direita = esquerda + largura;
        double topoPrimeira = -1, topoSegunda = -1;
        for (const auto &p : palavras) {
            if (p.texto == QLatin1String("PRIMEIRA"))
                topoPrimeira = p.caixa.top();
            if (p.texto == QLatin1String("SEGUNDA"))
                topoSegunda = p.caixa.top();
        }
        QStringList pedacos;
        double fim = 0;
        for (const auto &p : palavras) {
            if (p.pagina != 0 || p.caixa.center().x() < esquerda || p.caixa.top() < topoPrimeira - 20
                || p.caixa.top() >= topoSegunda - 20)
                continue;
            pedacos << p.texto;
            fim = qMax(fim, p.caixa.bottom());
            // Inside its column, clear of the rules at its sides.
            QVERIFY2(p.caixa.left() >= esquerda - 5 && p.caixa.right() <= direita + 5,
                     qPrintable(QStringLiteral("%1: %2 a %3").arg(p.texto).arg(p.caixa.left()).arg(p.caixa.right())));
        }
        QCOMPARE(pedacos.join(QString()), impresso);
        QCOMPARE(pedacos.size(), linhas);
        // Two lines part after a separator, never inside a group of digits.
        if (linhas > 1)
            QVERIFY2(pedacos[0].endsWith(QLatin1Char('.')) || pedacos[0].endsWith(QLatin1Char(',')), qPrintable(pedacos[0]));
        QVERIFY2(topoSegunda >= fim - 10, qPrintable(QStringLiteral("%1 / %2").arg(topoSegunda).arg(fim)));

        const DocumentoRelatorio d = r.executar();
        const ItemDesenho v = motItens(d, impresso).value(0);
        const ItemDesenho nome = motItens(d, QStringLiteral("PRIMEIRA")).value(0);
        const ItemDesenho seguinte = motItens(d, QStringLiteral("SEGUNDA")).value(0);
        QCOMPARE(v.linhas.size(), linhas);
        QCOMPARE(v.fonte.tamanho < 7, menor);
        QVERIFY(v.fonte.tamanho >= TamanhoMinimoLegivel);
        if (linhas == 1)
            QVERIFY2(qAbs(apoio_relatorios::linhaBase(v) - apoio_relatorios::linhaBase(nome)) < 1, qPrintable(QString::number(v.fonte.tamanho)));
        // The row ends under the amount's last line: its rule, and the next row, lie below it.
        const double fimValor = v.caixa.top() + v.recuoTopo + v.linhas.size() * v.alturaLinha;
        const QList<double> regras = motRegrasHorizontais(d.paginas[0]);
        QVERIFY(std::any_of(regras.begin(), regras.end(), [&](double y) {
            return y >= fimValor - 1 && y < seguinte.caixa.top();
        }));
        QVERIFY(seguinte.caixa.top() >= fimValor);
    }

    // A caption wrapped in a box too low for its lines never runs under the rule below it: it
    // takes a smaller type, or more height (what lies under it moving down).
    void legendaQuebradaAcimaDaRegra_data()
    {
        QTest::addColumn<int>("largura");
        QTest::addColumn<QString>("legenda");
        QTest::newRow("tipo menor") << 1300 << QStringLiteral("ISENTAS OU NÃO TRIBUTADAS");
        QTest::newRow("mais altura") << 1300 << QStringLiteral("OUTROS CRÉDITOS ACUMULADOS OU RESSARCIMENTO");
    }
    void legendaQuebradaAcimaDaRegra()
    {
        QFETCH(int, largura);
        QFETCH(QString, legenda);
        apoio_relatorios::inserirLinha(1, QString(), QStringLiteral("PRIMEIRA"), 1);
        MotValor r(largura, legenda);
        r.inicializar();
        REL_PAGINAS_PDF(r, pasta->path(), paginas);
        QCOMPARE(paginas[0].simplified().section(QStringLiteral(" PRIMEIRA"), 0, 0), legenda);
        const DocumentoRelatorio d = r.executar();
        const ItemDesenho l = motItens(d, legenda).value(0);
        QVERIFY(l.linhas.size() >= 2);
        const double fimLegenda = l.caixa.top() + l.recuoTopo + l.linhas.size() * l.alturaLinha;
        // The rule under the caption is the page's first one.
        QVERIFY2(motRegrasHorizontais(d.paginas[0]).value(0) >= fimLegenda,
                 qPrintable(QStringLiteral("%1 / %2").arg(motRegrasHorizontais(d.paginas[0]).value(0)).arg(fimLegenda)));
        QVERIFY(motItens(d, QStringLiteral("PRIMEIRA")).value(0).caixa.top() > fimLegenda);
    }

    // Orientation code 2 lays the A4 page on its side; the margins place the first text, whether
    // the report sets them up when it is made or when it starts running.
    void paginaPaisagem_data()
    {
        QTest::addColumn<bool>("noInicio");
        QTest::newRow("na inicialização") << false;
        QTest::newRow("no início da execução") << true;
    }
    void paginaPaisagem()
    {
        QFETCH(bool, noInicio);
        MotPaginaNoInicio r(noInicio);
        r.inicializar();
        const DocumentoRelatorio d = r.executar();
        QVERIFY(d.paisagem);
        QCOMPARE(d.tamanhoTwips, QSizeF(16838, 11906));
        QCOMPARE(motItens(d, QStringLiteral("CABECALHO"))[0].caixa.topLeft(), QPointF(600, 300));
        const QString pdf = QDir(pasta->path()).filePath(QStringLiteral("p.pdf"));
        QVERIFY(r.gravarPdf(pdf));
        const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
        if (pdfinfo.isEmpty())
            QFAIL("pdfinfo não encontrado: instale o pacote poppler-utils (scripts/setup.sh)");
        QProcess p;
        p.start(pdfinfo, {pdf});
        QVERIFY(p.waitForFinished(30000));
        const QString info = QString::fromUtf8(p.readAllStandardOutput());
        const auto m = QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+)")).match(info);
        QVERIFY2(m.hasMatch(), qPrintable(info));
        QVERIFY(m.captured(1).toDouble() > m.captured(2).toDouble());
        QVERIFY(qAbs(m.captured(1).toDouble() - 841.9) < 1.0);
    }
};

PELK_TESTE(TstMotor)
#include "tst_motor.moc"
