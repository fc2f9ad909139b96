/*
 * Lays out and fills the summary book of the ICMS assessment on a single body section that prints
 * five times, once for each block of the form. The constructor draws the page header, the footer
 * and all five blocks into that body, and records in m_controlesBloco which block each body
 * control belongs to. iniciarRelatorio supplies one data row per block. formatarDetalhe, called
 * once per row, shows only that block's controls and gives the body that block's height and
 * visibility. On the first row it also writes every stored item into the fields. abrirResumo
 * initialises the report, then applies what the print menu prepared, then shows it;
 * registrarImpressoesApuracao puts both assessment prints on the menu.
 */
#include "RptICMS.h"

#include "RptApuracao.h"

#include "ChaveDeclaracao.h"
#include "Erro.h"
#include "Formatos.h"
#include "PELK_Item.h"

#include <QRect>

namespace pelk::impressoes {

using relatorios::Alinhamento;
using relatorios::Controle;
using relatorios::ControleTexto;
using relatorios::Secao;

namespace {

// Block numbers. Each is both an index into m_blocos, in the order the constructor fills it, and a
// value of the "bloco" column of the data source, so all three orders must stay the same.
enum : int { BlocoApuracao = 0, BlocoRecolhimento, BlocoOutrosCreditos, BlocoCreditoPresumido, BlocoIncentivo };

const QColor CinzaFaixa(0xE0, 0xE0, 0xE0);

// Fixed profile of the report; its name is also the label that preencherItens passes to
// passoProtegido for every step.
PerfilRelatorio perfilResumo()
{
    PerfilRelatorio p;
    p.nome = QStringLiteral("RptICMS");
    p.margemEsquerda = 300;
    p.orientacao = 1;
    p.aplicarAoIniciar = false;
    p.caixaSemImpressora = true;
    p.redacao = PerfilRelatorio::Redacao::Suporte;
    return p;
}

// Pads the item number to three digits after the prefix: nomeItem(5) gives "fldItem005" and
// nomeItem(310, "lblItem") gives "lblItem310". These names tie each drawn control to the item that
// preencherItens writes into it.
QString nomeItem(int item, const char *prefixo = "fldItem")
{
    return QLatin1String(prefixo) + QStringLiteral("%1").arg(item, 3, 10, QLatin1Char('0'));
}

// Places the controls of one block of the body, remembering which block they belong to.
class Desenho {
public:
    // Keeps references to the section and to the shared owner list (m_controlesBloco), so a
    // Desenho must not outlive either of them.
    Desenho(Secao &s, std::vector<std::pair<Controle *, int>> &dono, int bloco)
        : m_s(s), m_dono(dono), m_bloco(bloco)
    {
    }

    ControleTexto &rotulo(const QString &nome, int x, int y, int l, int a, const QString &texto, double pt,
                          bool negrito = false, Alinhamento al = Alinhamento::Esquerda)
    {
        auto &r = m_s.adicionarRotulo(nome, QRect(x, y, l, a), texto);
        r.fonte.tamanho = pt;
        r.fonte.negrito = negrito;
        r.alinhamento = al;
        r.quebraLinha = true;
        m_dono.emplace_back(&r, m_bloco);
        return r;
    }
    // Overload for controls nobody addresses by name: it takes a generated name and converts the
    // UTF-8 text.
    ControleTexto &rotulo(int x, int y, int l, int a, const char *texto, double pt, bool negrito = false,
                          Alinhamento al = Alinhamento::Esquerda)
    {
        return rotulo(proximoNome(), x, y, l, a, QString::fromUtf8(texto), pt, negrito, al);
    }
    // A value field: right-aligned, starting blank (a single blank in the assessment block).
    ControleTexto &campo(const QString &nome, int x, int y, int l, double pt, int a = 240)
    {
        auto &c = m_s.adicionarCampo(nome, QRect(x, y, l, a));
        c.fonte.tamanho = pt;
        c.alinhamento = Alinhamento::Direita;
        c.texto = m_bloco == BlocoApuracao ? QStringLiteral(" ") : QString();
        m_dono.emplace_back(&c, m_bloco);
        return c;
    }
    // A block title or heading: bold, centred, on a light-grey band.
    void faixa(int x, int y, int l, int a, const char *texto, double pt, const QString &nome = {})
    {
        // Draws the grey band first, then the caption 15 twips lower and 15 shorter, so the text
        // sits inside it: a band at y 465, 285 high, gets its caption at 480, 270 high.
        auto &f = m_s.adicionarRetangulo(proximoNome(), QRect(x, y, l, a));
        f.fundo = CinzaFaixa;
        m_dono.emplace_back(&f, m_bloco);
        rotulo(nome.isEmpty() ? proximoNome() : nome, x, y + 15, l, a - 15, QString::fromUtf8(texto), pt, true,
               Alinhamento::Centro);
    }
    void moldura(int x, int y, int l, int a)
    {
        m_dono.emplace_back(&m_s.adicionarRetangulo(proximoNome(), QRect(x, y, l, a)), m_bloco);
    }
    void linha(int x1, int y1, int x2, int y2)
    {
        m_dono.emplace_back(&m_s.adicionarLinha(proximoNome(), x1, y1, x2, y2), m_bloco);
    }

private:
    // Pre-increment, so the first name is "Forma0_1". The block number inside the name keeps the
    // generated names of different blocks from clashing in the shared body.
    QString proximoNome() { return QStringLiteral("Forma%1_%2").arg(m_bloco).arg(++m_seq); }

    Secao &m_s;
    std::vector<std::pair<Controle *, int>> &m_dono;
    int m_bloco;
    int m_seq = 0;
};

// Goes straight to the section rather than through Desenho, so header controls are not in
// m_controlesBloco and formatarDetalhe never hides them.
void desenharCabecalho(Secao &s)
{
    auto rot = [&](const char *nome, int x, int y, int l, int a, const char *texto, double pt, bool negrito,
                   Alinhamento al) -> ControleTexto & {
        return estilo(s.adicionarRotulo(QLatin1String(nome), QRect(x, y, l, a), QString::fromUtf8(texto)), pt, negrito,
                      al);
    };
    auto fld = [&](const char *nome, int x, int y, int l, int a, Alinhamento al) {
        estilo(s.adicionarCampo(QLatin1String(nome), QRect(x, y, l, a)), 8.5, true, al);
    };
    const auto E = Alinhamento::Esquerda;
    const auto C = Alinhamento::Centro;
    // Tall enough for the frame, which spans 855 to 2250.
    s.altura = 2280;
    rot("Label66", 2190, 0, 7110, 285, "ESTADO DO ARDENA", 12, true, C);
    rot("Label74", 2205, 270, 7080, 285, "MORVANDA", 11.5, false, C);
    rot("Label68", 2205, 555, 7080, 285, "LIVRO RESUMO DA APURAÇÃO DO ICMS", 11.5, false, C);
    s.adicionarRetangulo(QStringLiteral("Shape3"), QRect(90, 855, 10965, 1395));
    rot("Label77", 195, 975, 1785, 555, "Inscrição Estadual", 8.5, false, E);
    rot("Label105", 2130, 975, 2550, 555, "CNPJ/CPF", 8.5, false, E);
    rot("Label79", 6975, 975, 1680, 555, "Periodo Referência", 8.5, false, E);
    rot("Label80", 8790, 975, 2040, 555, "Tipo de Declaração", 8.5, false, E);
    fld("Codigo", 270, 1200, 1659, 225, E);
    fld("Field29", 2205, 1200, 2400, 225, E);
    fld("Periodo", 7245, 1230, 1140, 240, C);
    fld("Tipo_Declaracao", 8865, 1215, 1920, 255, E);
    rot("Label78", 180, 1605, 10650, 555, "Razão Social", 8.5, false, E);
    fld("nome", 285, 1830, 9810, 255, E);
}

void desenharRodapePagina(Secao &s)
{
    s.altura = 240;
    s.adicionarRetangulo(QStringLiteral("Shape2"), QRect(90, 0, 10965, 225));
    auto &p = s.adicionarRotulo(QStringLiteral("Label75"), QRect(150, 0, 6810, 195),
                                QStringLiteral("PELK - Declaração de Ulmaranda - MORVI - QX"));
    p.fonte.tamanho = 6;
    auto &g = s.adicionarRotulo(QStringLiteral("Pagina"), QRect(8865, 0, 1920, 195), QString());
    g.fonte.tamanho = 6;
}

// One captioned row: its top in twips, its caption and its item number. The number names the
// "lblItem" caption and the "fldItem" value. In the payments block it is instead an offset from
// 200, 220 and 240.
struct LinhaItem {
    int topo;
    const char *legenda;
    int item;
};

void desenharApuracao(Desenho &d)
{
    // Top strip: the month's turnover and the regime.
    d.rotulo(nomeItem(40, "lblItem"), 180, 60, 3285, 285, QStringLiteral("FATURAMENTO/ENTRADAS DO MÊS :"), 7, true);
    d.campo(nomeItem(40), 3450, 60, 1920, 8.5);
    d.rotulo(5745, 60, 1800, 285, "REGIME APURAÇÃO", 7, true);
    d.campo(QStringLiteral("fldRegimeApuracao"), 7545, 60, 3405, 8.5).alinhamento = Alinhamento::Esquerda;

    // Left half: debits and the tax due.
    d.moldura(165, 405, 5220, 5655);
    d.faixa(165, 465, 5220, 285, "DÉBITO DO IMPOSTO", 7);
    // The rows follow the form from top to bottom, not item order: item 6 comes before the total,
    // item 5.
    const LinhaItem esquerda[] = {
        {885, "DÉBITO DO IMPOSTO POR SAÍDAS OU PRESTAÇÕES", 1},
        {1275, "TRANSFERENCIA DE CREDITOS ACUMULADOS OU RESSARCIMENTO", 2},
        {1665, "OUTROS DÉBITOS", 3},
        {2055, "ESTORNOS DE CRÉDITOS", 4},
        {2415, "ESTORNOS DE CRÉDITOS LEI 6.146/2011", 6},
        {2775, "TOTAL DOS DÉBITOS", 5},
        {3570, "SALDO DEVEDOR", 10},
        {3915, "DEDUÇOES DE INCENTIVOS FISCAIS", 11},
        {4260, "OUTRAS DEDUÇÕES", 12},
        {4620, "IMPOSTO A RECOLHER", 13},
        {4950, "SALDO CREDOR A TRANSFERIR", 14},
        {5310, "BASE CALC. RETEN. ATACAREJO", 54},
    };
    d.faixa(165, 3210, 5220, 285, "APURAÇÃO DO IMPOSTO", 7);
    // Bottom of the previous row, which is where its rule is drawn.
    int regraAnterior = 0;
    for (const LinhaItem &l : esquerda) {
        // The assessment rows 10 to 14 and the wholesale base 54 print their values at 8 pt
        // instead of 8.5.
        const bool menor = (l.item >= 10 && l.item <= 14) || l.item == 54;
        // A row that begins above the rule closing the row before starts its texts under it.
        const int topo = qMax(l.topo, regraAnterior + 15);
        // The height keeps the caption's bottom on this row's own rule. For example, the row at
        // 3915 follows the rule at 3570+345 = 3915, so it starts at 3930 and is 3915+345-3930 =
        // 330 high.
        d.rotulo(nomeItem(l.item, "lblItem"), 180, topo, 3285, l.topo + 345 - topo, QString::fromUtf8(l.legenda), 7);
        d.campo(nomeItem(l.item), 3450, topo, 1920, menor ? 8 : 8.5);
        // Every row closes with a rule at its top plus 345. The last one, at 5310+345 = 5655,
        // stays inside the frame, which ends at 6060.
        d.linha(165, l.topo + 345, 5385, l.topo + 345);
        regraAnterior = l.topo + 345;
    }

    // Right half: FECOP bases, the wholesale block, credits.
    d.moldura(5745, 405, 5220, 5655);
    d.faixa(5745, 480, 5220, 255, "BASE CALCULO FECOP", 7);
    d.rotulo(5835, 750, 2445, 195, "ENTRADAS", 7, false, Alinhamento::Centro);
    d.rotulo(8445, 750, 2445, 195, "SAÍDAS", 7, false, Alinhamento::Centro);
    d.campo(nomeItem(41), 5835, 945, 2445, 8.5);
    d.campo(nomeItem(42), 8445, 945, 2445, 8.5);
    d.faixa(5745, 1275, 5220, 255, "ENTRADA REGIME ATACADISTA", 7, QStringLiteral("lblEntradasRegime"));
    d.rotulo(5760, 1530, 2160, 195, "BASE CALCULO", 7, true, Alinhamento::Centro);
    d.rotulo(7935, 1530, 870, 195, "ALIQUOTA", 7, true, Alinhamento::Centro);
    d.rotulo(8790, 1530, 2145, 195, "ICMS", 7, true, Alinhamento::Centro);
    struct Atacado {
        int topo;
        int base;   // 0: no base
        const char *taxa;
        QString nomeTaxa;
        int icms;
    };
    // A base of 0 means the row has no base field, as in the ECF row. Rows with a named rate
    // caption (lblItem050, lblItem051) can be re-captioned by name through aplicarPreparo; the
    // others get generated names.
    const Atacado atacado[] = {
        {1725, 50, "4,0 %", nomeItem(50, "lblItem"), 52},
        {1995, 51, "10,0 %", nomeItem(51, "lblItem"), 53},
        {2250, 55, "7,0 %", QString(), 56},
        {2475, 0, "ECF", QString(), 57},
    };
    for (const Atacado &a : atacado) {
        if (a.base)
            d.campo(nomeItem(a.base), 5760, a.topo, 2160, 8.5);
        if (a.nomeTaxa.isEmpty())
            d.rotulo(7935, a.topo, 870, 240, a.taxa, 7, false, Alinhamento::Centro);
        else
            d.rotulo(a.nomeTaxa, 7935, a.topo, 870, 240, QString::fromUtf8(a.taxa), 7, false, Alinhamento::Centro);
        d.campo(nomeItem(a.icms), 8790, a.topo, 2145, 8.5);
    }
    d.faixa(5745, 2790, 5220, 255, "CRÉDITO DO IMPOSTO", 7);
    const LinhaItem direita[] = {
        {3090, "CRÉDITO DO IMPOSTO POR ENTRADAS OU AQUISIÇÕES", 20},
        {3480, "FECOP", 21},
        {3795, "CRÉDITO POR TRANSF/RESSARCIMENTO", 22},
        {4110, "OUTROS CRÉDITOS", 23},
        {4425, "CRÉDITO PRESUMIDO LEI 6.146/2011", 24},
        {4785, "CRÉDITO RESTITUIÇÃO AUTORIZADA", 28},
        {5115, "ESTORNOS DE DÉBITOS", 25},
        {5430, "SALDO CREDOR DO MÊS ANTERIOR", 26},
        {5745, "TOTAL DOS CRÉDITOS", 27},
    };
    // Item 28 sits between 24 and 25 on the form; the y coordinates, not the item numbers, decide
    // placement.
    for (const LinhaItem &l : direita) {
        // Most of these rows begin on the rule that closes the row above: caption and value stand
        // clear of it.
        d.rotulo(nomeItem(l.item, "lblItem"), 5760, l.topo + 30, 3285, 285, QString::fromUtf8(l.legenda), 7);
        d.campo(nomeItem(l.item), 9030, l.topo + 30, 1920, 8.5);
        // The total is the last row: a rule under it, at 5745+315 = 6060, would fall on the
        // frame's bottom edge.
        if (l.item != 27)
            d.linha(5745, l.topo + 315, 10965, l.topo + 315);
    }
}

// Each of the fifteen payment rows has three value fields, one per column. Row "03" (offset 2)
// fills fldItem202, fldItem222 and fldItem242.
void desenharRecolhimento(Desenho &d)
{
    d.faixa(90, 60, 10965, 225, "RECOLHIMENTO NO PERÍODO", 7);
    // The heading row is lower than a line of 7-point bold: its headings take a size whose line
    // ends above the rule under them.
    d.rotulo(195, 280, 4350, 180, "DESCRIÇÃO", 6.5, true);
    d.rotulo(4605, 280, 2025, 180, "ICMS APURADO", 6.5, true, Alinhamento::Centro);
    d.rotulo(6735, 280, 2025, 180, "ICMS RECOLHIDO", 6.5, true, Alinhamento::Centro);
    d.rotulo(8880, 280, 2025, 180, "ICMS A RECOLHER", 6.5, true, Alinhamento::Centro);
    static const LinhaItem linhas[] = {
        {480, "01 - Regime Normal", 0},
        {750, "02 - Regime  Microempresa", 1},
        {1035, "03 - Regime Especial Atacadista", 2},
        {1305, "04 - Regime Especial Construtora", 3},
        {1575, "05 - Substituição das Saídas", 4},
        {1860, "06 - Substituição das Entradas", 5},
        {2130, "07 - Antecipação Parcial", 6},
        {2400, "08 - Diferencial de Alíquota", 7},
        {2685, "09 - Importação", 8},
        {2970, "10 - Antecipação Total", 9},
        {3240, "11 - ICMS Outras Hipoteses", 10},
        {3525, "12 - FECOP (LEI Nº 5.622/06)", 11},
        {3810, "13 - Regime Especial Medicamento", 12},
        {4110, "14 - Taxa de Administração VELUM", 13},
        {4395, "15 -Diferencial de Alíquota (Saídas Interestaduais)", 14},
    };
    d.moldura(90, 285, 10965, 4590);
    for (const LinhaItem &l : linhas) {
        // The rule sits 15 twips above each row, which leaves the texts clear of it.
        d.linha(90, l.topo - 15, 11055, l.topo - 15);
        d.rotulo(195, l.topo, 4350, 240, l.legenda, 7);
        d.campo(nomeItem(200 + l.item), 4605, l.topo, 2025, 7);
        d.campo(nomeItem(220 + l.item), 6750, l.topo, 2025, 7);
        d.campo(nomeItem(240 + l.item), 8880, l.topo, 2025, 7);
    }
    // Closes the last row and opens the total row at 4635.
    d.linha(90, 4620, 11055, 4620);
    // Column separators run through the whole frame, from 285 to 285+4590.
    for (int x : {4575, 6720, 8850})
        d.linha(x, 285, x, 4875);
    d.rotulo(195, 4635, 4350, 240, "TOTAL", 7, true);
    d.campo(QStringLiteral("fldTotalApurado"), 4605, 4635, 2025, 7).fonte.negrito = true;
    d.campo(QStringLiteral("fldTotalRecolhido"), 6750, 4635, 2025, 7).fonte.negrito = true;
    d.campo(QStringLiteral("fldTotalARecolher"), 8880, 4635, 2025, 7).fonte.negrito = true;
}

// Other-credit detail, items 30 to 37. preencherItens reads them only when item 23 exists.
void desenharOutrosCreditos(Desenho &d)
{
    d.faixa(90, 105, 10965, 225, "DETALHAMENTO DE OUTROS CRÉDITOS", 7);
    d.rotulo(195, 405, 8700, 195, "Descrição Legal", 7, true);
    d.rotulo(9150, 405, 1785, 195, "Valor (R$)", 7, true, Alinhamento::Direita);
    struct Linha {
        int topo, topoValor;
        const char *legenda;
        int item;
    };
    static const Linha linhas[] = {
        {630, 630, "030 - Restituição --> Imposto pago Indevidamente, objeto de pedido administrativo.", 30},
        {870, 870, "031 - Credito Presumido --> Crédito outorgado sobre o imposto devido em hipóteses previstas no RICMS.", 31},
        {1110, 1110, "032 - Antecipação Parcial --> Imposto recolhido ou a recolher, referente às entradas interestaduais de mercadorias para comercialização.", 32},
        {1335, 1335, "033 - Antecipação Total --> Imposto recolhido por situação Irregular conforme Artigo 247 do Decreto 13.500/2008.", 33},
        {1560, 1560, "034 - Crédito Ativo Imobilizado --> Parcela 1/48.", 34},
        {1785, 1785, "035 - Outros Créditos --> Crédito não definidos nas ocorrências acima", 35},
        {2010, 2040, "036 - Crédito Extemporâneo --> Crédito de NF não aproveitado na PELK do mês de ocorrência do fato gerador e de saldo credor não transferido para a PELK do mês seguinte.", 36},
        {2310, 2310, "037 - Antecipação Total --> Imposto recolhido correspondente ao estoque apurado por desenquadramento do regime Simples Nacional.", 37},
    };
    d.moldura(90, 405, 10965, 2175);
    d.linha(9090, 405, 9090, 2580);
    for (const Linha &l : linhas) {
        d.linha(90, l.topo - 15, 11055, l.topo - 15);
        d.rotulo(195, l.topo, 8850, 285, l.legenda, 6);
        // Value fields here are 210 high, not the default 240.
        d.campo(nomeItem(l.item), 9150, l.topoValor, 1785, 7, 210);
    }
}

// Presumed-credit block. The grid field of row r and column k is 371+4r+k, so the 75% row (r = 2)
// holds 379 to 382. This matches the 371 to 390 loop in preencherItens.
void desenharCreditoPresumido(Desenho &d)
{
    struct Total {
        int x;
        const char *legenda;
        int item;
    };
    static const Total totais[] = {
        {195, "Total do Faturamento", 307},
        {2145, "Total dos Débitos", 308},
        {4050, "Total dos Créditos", 309},
        {5970, "Patamar de Faturamento", 306},
    };
    d.moldura(90, 60, 7890, 480);
    for (const Total &t : totais) {
        d.rotulo(t.x, 75, 1860, 195, t.legenda, 7, false, Alinhamento::Centro);
        d.campo(nomeItem(t.item), t.x, 270, 1860, 7);
    }
    d.faixa(90, 675, 9300, 225, "APURAÇÃO DO CRÉDITO PRESUMIDO", 7);
    const int colunas[] = {195, 1215, 3195, 5160, 7200};
    const char *cabecas[] = {"Incentivo(%)", "Faturamento", "ICMS - Débito", "Estorno de Crédito", "Crédito Presumido"};
    for (int k = 0; k < 5; ++k)
        d.rotulo(colunas[k], 975, k == 0 ? 1000 : 1950, 195, cabecas[k], 7, true, Alinhamento::Centro);
    const int topos[] = {1200, 1485, 1770, 2070, 2355};
    const char *taxas[] = {"0%", "60%", "75%", "80%", "100%"};
    d.moldura(90, 960, 9300, 1680);
    for (int r = 0; r < 5; ++r) {
        d.linha(90, topos[r] - 15, 9390, topos[r] - 15);
        d.rotulo(195, topos[r], 1000, 240, taxas[r], 7, false, Alinhamento::Centro);
        for (int k = 0; k < 4; ++k)
            d.campo(nomeItem(371 + 4 * r + k), colunas[k + 1], topos[r], 1950, 7);
    }
    d.rotulo(1155, 2715, 2040, 240, "Total do Estorno de Crédito", 7);
    // Ends short of the next caption: a long amount stays clear of it.
    d.campo(nomeItem(305), 3195, 2715, 1860, 7);
    d.rotulo(5115, 2715, 2100, 240, "Total do Crédito Presumido", 7);
    // Item 310 also appears as the incentive total, so this copy takes its own name to avoid
    // sharing fldItem310 with the incentive block.
    d.campo(QStringLiteral("fldItem310_2"), 7260, 2715, 1950, 7);
}

// Tax-incentive block. Row r and column k hold item 311+5r+k, so the 70% row (r = 3) holds 326 to
// 330 and the eight rows cover 311 to 350. Item 310 is the total.
void desenharIncentivo(Desenho &d)
{
    d.faixa(90, 135, 10965, 225, "APURAÇÃO DE INCENTIVO FISCAL", 7);
    const int colunas[] = {195, 1215, 3195, 5160, 7200, 9150};
    const char *cabecas[] = {"Incentivo(%)", "Base de Cálculo", "ICMS - Débito", "ICMS - Crédito", "ICMS Apurado",
                             "ICMS Incentivado"};
    for (int k = 0; k < 6; ++k)
        d.rotulo(colunas[k], 435, k == 0 ? 1000 : 1900, 195, cabecas[k], 7, true, Alinhamento::Centro);
    const int topos[] = {660, 945, 1230, 1530, 1815, 2100, 2385, 2670};
    const char *taxas[] = {"0%", "48%", "60%", "70%", "100%", "50%", "80%", "90%"};
    d.moldura(90, 420, 10965, 2505);
    for (int r = 0; r < 8; ++r) {
        d.linha(90, topos[r] - 15, 11055, topos[r] - 15);
        d.rotulo(195, topos[r], 1000, 240, taxas[r], 7, false, Alinhamento::Centro);
        // The last column stops short of the frame, like the others of their next column.
        for (int k = 0; k < 5; ++k)
            d.campo(nomeItem(311 + 5 * r + k), colunas[k + 1], topos[r], k == 4 ? 1830 : 1900, 7);
    }
    d.rotulo(7185, 2940, 1900, 240, "Total ICMS Incentivado", 7, true);
    d.campo(nomeItem(310), 9150, 2940, 1830, 7);
}

}  // namespace

// The page header and footer are drawn once. Body heights come from m_blocos, not from the
// drawing.
RptICMS::RptICMS(QObject *pai) : PadraoRelatorio(perfilResumo(), pai)
{
    legenda = QStringLiteral("Livro Resumo de Apuração");
    larguraImpressao = 11145;
    // Heights in twips, each enough for its block's drawing. For example, the payments frame ends
    // at 285+4590 = 4875 under the 4890-high GroupFooter3.
    m_blocos = {{QStringLiteral("Detail"), 6090, true},
                {QStringLiteral("GroupFooter3"), 4890, true},
                {QStringLiteral("GroupFooter2"), 2595, true},
                {QStringLiteral("GroupFooter4"), 3000, true},
                {QStringLiteral("GroupFooter1"), 3240, true}};
    desenharCabecalho(cabecalhoPagina());
    desenharRodapePagina(rodapePagina());

    // The report has no rows of its own: the body prints once per block, each block in turn
    // (the source below only counts them), so each may start a new page as its own section would.
    Secao &corpo = detalhe();
    Desenho apuracao(corpo, m_controlesBloco, BlocoApuracao);
    desenharApuracao(apuracao);
    Desenho recolhimento(corpo, m_controlesBloco, BlocoRecolhimento);
    desenharRecolhimento(recolhimento);
    Desenho outros(corpo, m_controlesBloco, BlocoOutrosCreditos);
    desenharOutrosCreditos(outros);
    Desenho presumido(corpo, m_controlesBloco, BlocoCreditoPresumido);
    desenharCreditoPresumido(presumido);
    Desenho incentivo(corpo, m_controlesBloco, BlocoIncentivo);
    desenharIncentivo(incentivo);
}

// Names compare case-insensitively; an unknown name gives -1.
int RptICMS::indiceBloco(const QString &nome) const
{
    for (size_t i = 0; i < m_blocos.size(); ++i)
        if (m_blocos[i].nome.compare(nome, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

// Null for a name that is not among the blocks.
RptICMS::Bloco *RptICMS::bloco(const QString &nome)
{
    const int i = indiceBloco(nome);
    return i < 0 ? nullptr : &m_blocos[size_t(i)];
}

// The regime and each caption are written only when a control of that name exists; unknown names
// are skipped. Only Detail, GroupFooter1 and GroupFooter4 get new heights. Only Detail,
// GroupFooter1 and GroupFooter2 get new visibility; the other blocks keep what the constructor
// set.
void RptICMS::aplicarPreparo(const formulario::PreparoResumo &p)
{
    if (p.regime)
        if (ControleTexto *c = controleTexto(QStringLiteral("fldRegimeApuracao")))
            c->texto = *p.regime;
    for (auto it = p.legendas.constBegin(); it != p.legendas.constEnd(); ++it)
        if (ControleTexto *c = controleTexto(it.key()))
            c->texto = it.value();
    // The results are used directly, which relies on these names being in m_blocos.
    bloco(QStringLiteral("Detail"))->altura = p.alturaDetail;
    bloco(QStringLiteral("GroupFooter1"))->altura = p.alturaGroupFooter1;
    bloco(QStringLiteral("GroupFooter4"))->altura = p.alturaGroupFooter4;
    bloco(QStringLiteral("Detail"))->visivel = p.mostrarDetail;
    bloco(QStringLiteral("GroupFooter1"))->visivel = p.mostrarGroupFooter1;
    bloco(QStringLiteral("GroupFooter2"))->visivel = p.mostrarGroupFooter2;
}

// With five blocks this gives "SELECT 0 AS bloco UNION ALL SELECT 1 AS bloco …" up to 4: one row
// per block, numbered as in the block enum.
void RptICMS::iniciarRelatorio()
{
    QStringList linhas;
    for (size_t i = 0; i < m_blocos.size(); ++i)
        linhas << QStringLiteral("SELECT %1 AS bloco").arg(i);
    fonteDados().definirConsulta(linhas.join(QStringLiteral(" UNION ALL ")));
}

void RptICMS::formatarDetalhe()
{
    // The current row's block number.
    const int atual = fonteDados().campo(QStringLiteral("bloco")).toInt();
    // The items are read once per run, with the first block.
    if (atual == 0)
        preencherItens();
    // The block index is clamped to the vector's range before it is read.
    const Bloco &b = m_blocos[size_t(qBound(0, atual, int(m_blocos.size()) - 1))];
    Secao &corpo = detalhe();
    corpo.altura = b.altura;
    // A block that is marked visible but has height 0 still does not print.
    corpo.visivel = b.visivel && b.altura > 0;
    // The body's controls are shared by every row, so each pass hides all of them except those
    // tagged with the current block.
    for (auto &[controle, dono] : m_controlesBloco)
        controle->visivel = dono == atual;
}

// Runs every read through passoProtegido, labelled "Detail_Format" and numbered 100, 102, 104 and
// so on. The numbers shift with the optional sections that run. Texts written here stay on the
// shared controls for the later blocks.
void RptICMS::preencherItens()
{
    const char *h = "Detail_Format";
    int numero = 100;
    auto passoDetalhe = [&](const std::function<void()> &corpo) {
        passoProtegido(perfil().nome, h, numero, corpo);
        numero += 2;
    };

    // A single item object serves every step: the first step sets its key, and each later lookup
    // rebuilds the key from it.
    PELK_Item item;
    passoDetalhe([&] {
        // The header is read again here: the key kept at initialisation serves the page header.
        const std::optional<ChaveDeclaracao> c = ChaveDeclaracao::doContexto();
        // With no declaration in context, the key parts fall back to 0.
        item.setIE(c ? qint32(c->ie) : 0);
        item.setPeriodo(c ? qint32(c->periodo.numero()) : 0);
        item.setTipo_Declaracao(c ? qint16(c->tipo) : 0);
    });
    auto buscar = [&](int numeroItem) {
        const auto k = ChaveDeclaracao::de(item.IE(), item.Periodo(), item.Tipo_Declaracao());
        // Looking up the item under this number also loads its value for Valor_Item. When no key
        // can be built, or the item is not found, the lookup counts as failed.
        return k && item.Buscar_Valor_Item(*k, QString::number(numeroItem), 0);
    };
    // Values are formatted as "Standard"; a name with no control is skipped.
    auto escrever = [&](const QString &campo, Moeda valor) {
        if (ControleTexto *c = controleTexto(campo))
            c->texto = relatorios::formatarValor(QVariant::fromValue(valor), QStringLiteral("Standard"));
    };
    // An item that is not found leaves its field as drawn: blank, or a single space in the
    // assessment block.
    auto mostrar = [&](int numeroItem, const QString &campo = {}) {
        passoDetalhe([&] {
            if (buscar(numeroItem))
                escrever(campo.isEmpty() ? nomeItem(numeroItem) : campo, item.Valor_Item());
        });
    };
    // Only tests whether the item exists; it writes nothing.
    auto existe = [&](int numeroItem) {
        bool achou = false;
        passoDetalhe([&] { achou = buscar(numeroItem); });
        return achou;
    };

    for (int n : {40, 41, 42, 50, 51, 52, 53, 54, 55, 56, 57, 1, 2, 3, 4, 6, 5})
        mostrar(n);
    for (int n = 20; n <= 28; ++n)
        mostrar(n);
    for (int n = 10; n <= 14; ++n)
        mostrar(n);

    struct Coluna {
        int primeiro;
        const char *total;
    };
    // Each payment column sums the items it shows across its fifteen rows, for example 220 to 234
    // for amounts paid. Only items that are found add to the sum.
    for (const Coluna &col : {Coluna{200, "fldTotalApurado"}, Coluna{220, "fldTotalRecolhido"},
                              Coluna{240, "fldTotalARecolher"}}) {
        Moeda soma;
        for (int n = col.primeiro; n < col.primeiro + 15; ++n)
            passoDetalhe([&] {
                if (buscar(n)) {
                    escrever(nomeItem(n), item.Valor_Item());
                    soma += item.Valor_Item();
                }
            });
        passoDetalhe([&] {
            // A column that sums to zero leaves its total blank.
            if (!soma.zero())
                escrever(QLatin1String(col.total), soma);
        });
    }

    // The other-credit, incentive and presumed-credit details are read only when the assessment
    // items 23, 11 and 24 exist.
    if (existe(23))
        for (int n = 30; n <= 37; ++n)
            mostrar(n);
    if (existe(11)) {
        // Incentive total, then the 40 grid items of the incentive block.
        mostrar(310);
        for (int n = 311; n <= 350; ++n)
            mostrar(n);
    }
    if (existe(24)) {
        for (int n = 305; n <= 309; ++n)
            mostrar(n);
        // The same item 310, written into the presumed-credit copy of the field.
        mostrar(310, QStringLiteral("fldItem310_2"));
        for (int n = 371; n <= 390; ++n)
            mostrar(n);
    }
}

relatorios::VisualizadorRelatorio *RptICMS::abrirResumo(const formulario::PreparoResumo &preparo, QWidget *pai)
{
    // The report is owned here until abrir takes it over.
    auto r = std::make_unique<RptICMS>();
    // A new report initialises itself first; the opener then writes into it.
    r->inicializar();
    r->aplicarPreparo(preparo);
    return PadraoRelatorio::abrir(std::move(r), pai);
}

// When the request carries no prepared summary, the summary entry uses a default-constructed one.
void registrarImpressoesApuracao()
{
    formulario::registrarImpressao(formulario::EntradaRegistroApuracao,
                                   [](const formulario::PedidoImpressao &p) { abrirRptApuracao(p.pai); });
    formulario::registrarImpressao(formulario::EntradaResumo, [](const formulario::PedidoImpressao &p) {
        RptICMS::abrirResumo(p.resumo.value_or(formulario::PreparoResumo()), p.pai);
    });
}

}  // namespace pelk::impressoes
