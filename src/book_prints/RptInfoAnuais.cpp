/*
 * Builds and fills the annual information print: a page header with the declaration's
 * identification, a detail band of framed tables, and a page footer. The detail band holds one
 * value box per item number, named fldItem followed by the number. Boxes are drawn by InfoDesenho,
 * which names every shape and label it adds from a running counter. formatarDetalhe builds a
 * PELK_Item from the declaration key and looks up each item from PrimeiroItem to UltimoItem in its
 * own step. Each value found is written in the "Standard" format into the box of that number; any
 * other box keeps its single blank.
 */
#include "RptInfoAnuais.h"

#include "ChaveDeclaracao.h"
#include "Erro.h"
#include "Formatos.h"
#include "PELK_Item.h"

#include <QRect>

namespace pelk::livros {

using impressoes::PerfilRelatorio;
using relatorios::Alinhamento;
using relatorios::ControleTexto;
using relatorios::Secao;

namespace {

// Fill of every table title band.
const QColor InfoCinza(0xE0, 0xE0, 0xE0);
const QString InfoVerdana = QStringLiteral("Verdana");

PerfilRelatorio infoPerfil()
{
    PerfilRelatorio p;
    p.nome = QStringLiteral("RptInfoAnuais");
    p.margemEsquerda = 300;
    p.orientacao = 1;
    p.caixaSemImpressora = true;
    p.cabecalho = PerfilRelatorio::Cabecalho::Completo;
    p.redacao = PerfilRelatorio::Redacao::Tecnica;
    return p;
}

// The one link between a layout box and the item number formatarDetalhe looks up: item 115 is box
// "fldItem115".
QString infoCampo(int item)
{
    return QStringLiteral("fldItem%1").arg(item);
}

// Draws the framed blocks of the detail band.
class InfoDesenho {
public:
    // Every control added through one drawer is named Forma followed by its counter, so names stay
    // distinct within its section.
    explicit InfoDesenho(Secao &s) : m_s(s) {}

    ControleTexto &rotulo(int x, int y, int l, int a, const QString &texto, double pt, bool negrito = false,
                          Alinhamento al = Alinhamento::Esquerda, const QString &familia = InfoVerdana)
    {
        // The font is set directly rather than through estilo, with Verdana unless a family is
        // given.
        auto &r = m_s.adicionarRotulo(nome(), QRect(x, y, l, a), texto);
        r.fonte.familia = familia;
        r.fonte.tamanho = pt;
        r.fonte.negrito = negrito;
        r.alinhamento = al;
        return r;
    }
    // A value box: bold 8.5 pt, right-aligned, a single blank until its item is found.
    void valor(int item, int x, int y, int l, int a)
    {
        auto &c = m_s.adicionarCampo(infoCampo(item), QRect(x, y, l, a));
        c.fonte.tamanho = 8.5;
        c.fonte.negrito = true;
        c.alinhamento = Alinhamento::Direita;
        c.texto = QStringLiteral(" ");
    }
    void moldura(int x, int y, int l, int a) { m_s.adicionarRetangulo(nome(), QRect(x, y, l, a)); }
    void linha(int x1, int y1, int x2, int y2) { m_s.adicionarLinha(nome(), x1, y1, x2, y2); }
    // The grey title band of a table.
    void titulo(int x, int y, int l, const char *texto)
    {
        // The band is 546 high; its Arial caption is centred 150 below the top, 270 high. Tables
        // place their column captions at top plus 546.
        auto &f = m_s.adicionarRetangulo(nome(), QRect(x, y, l, 546));
        f.fundo = InfoCinza;
        rotulo(x, y + 150, l, 270, QString::fromUtf8(texto), 8.5, true, Alinhamento::Centro, QStringLiteral("Arial"));
    }

private:
    // Pre-increment, so the first control is Forma1.
    QString nome() { return QStringLiteral("Forma%1").arg(++m_seq); }
    Secao &m_s;
    int m_seq = 0;
};

struct InfoLinha {
    const char *legenda;
    int itemInicio;   // the value under "Inicio em 01/01" (or the only value)
    int itemFinal;    // under "Final em 31/12"; 0 for none
};

void infoCabecalho(Secao &s)
{
    s.altura = 2880;
    // Styles the label through estilo, then sets the family after it, so Arial (or the given
    // family) is the one kept.
    auto rot = [&](const char *nome, int x, int y, int l, int a, const char *texto, double pt, bool negrito,
                   Alinhamento al, const QString &familia = QStringLiteral("Arial")) -> ControleTexto & {
        auto &r = estilo(s.adicionarRotulo(QLatin1String(nome), QRect(x, y, l, a), QString::fromUtf8(texto)), pt,
                         negrito, al);
        r.fonte.familia = familia;
        return r;
    };
    auto fld = [&](const char *nome, int x, int y, int l, int a, Alinhamento al) {
        estilo(s.adicionarCampo(QLatin1String(nome), QRect(x, y, l, a)), 8.5, true, al);
    };
    const auto E = Alinhamento::Esquerda;
    const auto C = Alinhamento::Centro;
    rot("Label1", 2205, 30, 7110, 285, "ESTADO DO ARDENA", 12, true, C, QStringLiteral("Century Gothic"));
    rot("Label2", 2220, 300, 7080, 285, "MORVANDA", 11, false, C);
    rot("Label3", 660, 585, 10200, 285, "INFORMAÇÕES ANUAIS", 12, false, C);
    s.adicionarRetangulo(QStringLiteral("Shape1"), QRect(240, 1095, 10980, 1710));
    rot("Label4", 345, 1290, 1800, 225, "Inscrição Estadual", 8, false, E);
    rot("Label5", 2790, 1290, 1800, 225, "Periodo Referência", 8, false, E);
    rot("Label6", 5610, 1290, 1980, 225, "Tipo de Declaração", 8, false, E);
    rot("Label7", 8010, 1290, 1800, 225, "CNPJ/CPF", 8, false, E);
    fld("Codigo", 480, 1560, 1800, 225, E);
    fld("Periodo", 2820, 1545, 1140, 240, C);
    fld("Tipo_Declaracao", 5625, 1530, 1980, 255, E);
    fld("Field29", 7980, 1515, 3120, 270, E);
    rot("Label8", 330, 2010, 1800, 225, "Razão Social", 8, false, E);
    fld("nome", 435, 2205, 9810, 255, E);
}

void infoDetalhe(Secao &s)
{
    // The detail band is 5430 high: the expense table ends at 5370 and the right column ends at
    // 4140.
    s.altura = 5430;
    InfoDesenho d(s);

    // Employees: caption, rule, value.
    d.moldura(225, 30, 5250, 375);
    d.rotulo(300, 105, 3200, 240, QStringLiteral("Num. Empregados (média anual) :"), 7);
    d.linha(3525, 30, 3525, 405);
    // Item 100 is the only value in the employees box.
    d.valor(100, 3570, 90, 1860, 255);

    // Operating expenses: fourteen lines and their stored total.
    d.moldura(225, 465, 5250, 4905);
    d.titulo(225, 465, 5250, "DESPESAS OPERACIONAIS - apurado em 31/12");
    // Column captions sit just below the 546-high title band, at 1011.
    const int topoLegendas = 465 + 546;
    d.rotulo(240, topoLegendas + 30, 3270, 210, QStringLiteral("Descrição"), 7, false, Alinhamento::Centro);
    d.rotulo(3540, topoLegendas + 30, 1920, 210, QStringLiteral("Valor R$"), 7, false, Alinhamento::Centro);
    const char *despesas[] = {"01 - Pró-Labore", "02 - Comissões, Salários, Ordenados",
                              "03 - Combustíveis e Lubrificantes", "04 - Encargos Sociais",
                              "05 - Tributos Federais", "06 - Tributos Estaduais", "07 - Tributos Municipais",
                              "08 - Água, Luz, Telefone", "09 - Alugueis", "10 - Serviços Profissionais",
                              "11 - Seguros", "12 - Fretes e Carretos", "13 - Despesas Financeiras",
                              "14 - Outras Despesas", "TOTAL"};
    const int passoDespesa = 272;
    // Rows start 270 below the captions, at 1281, and step 272. The fifteenth row (TOTAL) starts
    // at 1281 + 14 × 272 = 5089 and ends at 5361, inside the frame's bottom at 5370.
    int y = topoLegendas + 270;
    for (int i = 0; i < 15; ++i, y += passoDespesa) {
        d.linha(225, y, 5475, y);
        const bool total = i == 14;
        d.rotulo(300, y + 45, 3180, 210, QString::fromUtf8(despesas[i]), 7, false,
                 total ? Alinhamento::Centro : Alinhamento::Esquerda);
        d.valor(101 + i, 3540, y + 15, 1920, 240);
    }
    // Divides descriptions from values, from the captions down to the frame's bottom.
    d.linha(3525, topoLegendas, 3525, 465 + 4905);

    // The two balance tables of the right column: three lines and a TOTAL, at the start and at
    // the end of the year.
    auto balanco = [&](int topo, const char *titulo, const InfoLinha (&linhas)[4]) {
        d.moldura(5955, topo, 5250, 1740);
        d.titulo(5955, topo, 5250, titulo);
        const int legendas = topo + 546;
        d.rotulo(5970, legendas + 15, 1725, 210, QStringLiteral("Saldo"), 7, false, Alinhamento::Centro);
        d.rotulo(7710, legendas + 15, 1725, 210, QStringLiteral("Inicio em 01/01"), 7, false, Alinhamento::Centro);
        d.rotulo(9435, legendas + 15, 1770, 210, QStringLiteral("Final em 31/12"), 7, false, Alinhamento::Centro);
        // Four rows 238 apart from legends + 240. For the table at 45, rows start at 831, 1069,
        // 1307 and 1545, and the last ends at 1783, inside the frame's bottom at 1785.
        int yl = legendas + 240;
        for (const InfoLinha &l : linhas) {
            d.linha(5955, yl, 11205, yl);
            // The TOTAL row is matched by its exact caption, which is then centred.
            const bool total = qstrcmp(l.legenda, "TOTAL") == 0;
            d.rotulo(6000, yl + 25, 1680, 200, QString::fromUtf8(l.legenda), 7, false,
                     total ? Alinhamento::Centro : Alinhamento::Esquerda);
            d.valor(l.itemInicio, 7680, yl + 5, 1750, 228);
            d.valor(l.itemFinal, 9445, yl + 5, 1755, 228);
            yl += 238;
        }
        d.linha(7710, legendas, 7710, topo + 1740);
        d.linha(9435, legendas, 9435, topo + 1740);
    };
    // Financial items 116 to 119 at the start of the year and 120 to 123 at its end, with TOTAL
    // last in each.
    const InfoLinha financeiro[4] = {{" Caixa", 116, 120}, {" Banco", 117, 121}, {" Outras", 118, 122},
                                     {"TOTAL", 119, 123}};
    // Stock items 124 to 127 at the start of the year and 128 to 131 at its end.
    const InfoLinha estoque[4] = {{" Tributadas", 124, 128}, {" Não Tributadas", 125, 129}, {" Outras", 126, 130},
                                  {"TOTAL", 127, 131}};
    // The tables span 45 to 1785 and 1965 to 3705, leaving a 60 gap above the revenue box at 3765.
    balanco(45, "DISPONIBILIDADE FINANCEIRA", financeiro);
    balanco(1965, "ESTOQUE DE MERCADORIAS", estoque);

    // Revenue not subject to ICMS.
    d.moldura(5955, 3765, 5250, 375);
    d.rotulo(6030, 3840, 3360, 240, QStringLiteral("Total de Receita não Sujeita ao ICMS :"), 7);
    d.linha(9435, 3765, 9435, 4140);
    // Item 132, the last box of the layout.
    d.valor(132, 9445, 3825, 1755, 255);
}

void infoRodape(Secao &s)
{
    s.altura = 360;
    s.adicionarRetangulo(QStringLiteral("Shape2"), QRect(60, 0, 11445, 225));
    auto &p = s.adicionarRotulo(QStringLiteral("Label9"), QRect(150, 0, 6810, 195),
                                QStringLiteral("PELK - Declaração de Ulmaranda - MORVI - QX"));
    p.fonte.tamanho = 8;
    auto &g = s.adicionarRotulo(QStringLiteral("Pagina"), QRect(9090, 15, 2085, 210), QString());
    g.fonte.tamanho = 8;
    g.alinhamento = Alinhamento::Direita;
}

}  // namespace

const ChaveDeclaracao &chaveListagem(const std::optional<ChaveDeclaracao> &chave)
{
    // With no key this throws error 13; every key step of formatarDetalhe calls it, so each of
    // them throws when the key is absent.
    if (!chave)
        throw Erro(13, QStringLiteral("PELK"), QStringLiteral("Tipos incompatíveis"));
    return *chave;
}

RptInfoAnuais::RptInfoAnuais(QObject *pai) : PadraoRelatorio(infoPerfil(), pai)
{
    legenda = QStringLiteral("INFORMAÇÕES ANUAIS");
    // This print keeps the engine's own job name.
    nomeDocumento.clear();
    larguraImpressao = 11520;
    infoCabecalho(cabecalhoPagina());
    infoDetalhe(detalhe());
    infoRodape(rodapePagina());
}

void RptInfoAnuais::formatarDetalhe()
{
    const char *h = "Detail_Format";
    PELK_Item item;   // 100: created empty, every key part 0
    // The header boxes are read again here: a conversion that fails leaves its key part at 0.
    const std::optional<ChaveDeclaracao> c = ChaveDeclaracao::doContexto();
    passo(h, 102, [&] { item.setIE(qint32(chaveListagem(c).ie)); });
    passo(h, 104, [&] { item.setPeriodo(qint32(chaveListagem(c).periodo.numero())); });
    passo(h, 106, [&] { item.setTipo_Declaracao(qint16(chaveListagem(c).tipo)); });
    for (int n = PrimeiroItem; n <= UltimoItem; ++n) {
        // Each item gets its own step number, two apart: the first item is step 108 and the third
        // is step 112.
        passo(h, 108 + 2 * (n - PrimeiroItem), [&] {
            // The key is rebuilt from the item's own parts. If it cannot be built or the item is
            // not found, the box keeps its blank.
            const auto k = ChaveDeclaracao::de(item.IE(), item.Periodo(), item.Tipo_Declaracao());
            if (!k || !item.Buscar_Valor_Item(*k, QString::number(n), 0))
                return;
            // An item number with no box in the layout is looked up but not shown.
            if (ControleTexto *campo = controleTexto(infoCampo(n)))
                campo->texto =
                    relatorios::formatarValor(QVariant::fromValue(item.Valor_Item()), QStringLiteral("Standard"));
        });
    }
}

void abrirRptInfoAnuais(QWidget *pai)
{
    impressoes::PadraoRelatorio::abrir(std::make_unique<RptInfoAnuais>(), pai);
}

}  // namespace pelk::livros
