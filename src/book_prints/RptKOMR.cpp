/*
 * Prints the incentive block of the open declaration on one fixed-layout page. komrPerfil and the
 * three band builders lay out the form, and a run then fills it. iniciarRelatorio sets paper and
 * orientation and clears m_identificado. Each page header writes the declaration type, the period
 * and the page number, then calls preencherIdentificacao, which fills the IE and the CNPJ/CPF only
 * on its first call of a run. formatarDetalhe looks up each item from itensEFields under the
 * declaration key and writes its value, in Standard format, into that item's field.
 */
#include "RptKOMR.h"

#include "RptInfoAnuais.h"

#include "ChaveDeclaracao.h"
#include "Erro.h"
#include "Formatos.h"
#include "ModPelk.h"
#include "PELK_Item.h"

#include <QRect>

namespace pelk::livros {

using impressoes::PerfilRelatorio;
using relatorios::Alinhamento;
using relatorios::ControleTexto;
using relatorios::Secao;

namespace {

// The light grey shared by the shaded band and captions of the form.
const QColor KomrCinza(224, 224, 224);

PerfilRelatorio komrPerfil()
{
    PerfilRelatorio p;
    p.nome = QStringLiteral("RptKOMR");
    p.margemEsquerda = 110;
    p.orientacao = 1;
    p.caixaSemImpressora = true;
    p.buscarNome = true;
    // Type and period are written here, in this report's own words and fields.
    p.cabecalho = PerfilRelatorio::Cabecalho::Nenhum;
    p.redacao = PerfilRelatorio::Redacao::Suporte;
    return p;
}

// Adds a caption and styles it; the defaults (Arial, regular, left) are the style of most captions
// on the form.
ControleTexto &komrRotulo(Secao &s, const QString &nome, const QRect &caixa, const QString &texto, double pt,
                          bool negrito = false, Alinhamento al = Alinhamento::Esquerda,
                          const QString &familia = QStringLiteral("Arial"))
{
    auto &r = s.adicionarRotulo(nome, caixa, texto);
    r.fonte.familia = familia;
    r.fonte.tamanho = pt;
    r.fonte.negrito = negrito;
    r.alinhamento = al;
    return r;
}

// Fields are always bold and take no family of their own; they are laid out without text and get
// it from the format steps.
ControleTexto &komrCampo(Secao &s, const QString &nome, const QRect &caixa, double pt, Alinhamento al)
{
    auto &c = s.adicionarCampo(nome, caixa);
    c.fonte.tamanho = pt;
    c.fonte.negrito = true;
    c.alinhamento = al;
    return c;
}

// The fields Codigo, Field5, Tipo_Declaracao and Field29 are filled by name in the steps further
// down, so renaming one here breaks that lookup.
void komrCabecalho(Secao &s)
{
    s.altura = 2880;
    const auto E = Alinhamento::Esquerda;
    const auto C = Alinhamento::Centro;
    komrRotulo(s, QStringLiteral("Label1"), QRect(2700, 30, 7110, 285), QStringLiteral("ESTADO DO ARDENA"), 12, true,
               C, QStringLiteral("Century Gothic"));
    komrRotulo(s, QStringLiteral("Label2"), QRect(2715, 300, 7080, 285), QStringLiteral("MORVANDA"), 11, false, C);
    komrRotulo(s, QStringLiteral("Label3"), QRect(930, 585, 10200, 285),
               QStringLiteral("DECLARAÇÃO DE INFORMAÇÕES  DE KOMRENDA - KOMR"), 12, false, C);
    s.adicionarRetangulo(QStringLiteral("Shape1"), QRect(240, 1095, 10980, 1710));
    komrRotulo(s, QStringLiteral("Label4"), QRect(345, 1290, 1800, 225), QStringLiteral("Inscrição Estadual"), 8);
    komrRotulo(s, QStringLiteral("Label5"), QRect(2790, 1290, 1800, 225), QStringLiteral("Periodo Referência"), 8);
    komrRotulo(s, QStringLiteral("Label6"), QRect(5610, 1290, 1980, 225), QStringLiteral("Tipo de Declaração"), 8);
    komrRotulo(s, QStringLiteral("Label7"), QRect(8010, 1260, 1800, 225), QStringLiteral("CNPJ/CPF"), 8);
    komrCampo(s, QStringLiteral("Codigo"), QRect(480, 1560, 1800, 225), 8, E);
    komrCampo(s, QStringLiteral("Field5"), QRect(2820, 1545, 1140, 240), 8, C);
    komrCampo(s, QStringLiteral("Tipo_Declaracao"), QRect(5625, 1530, 1980, 255), 8, E);
    komrCampo(s, QStringLiteral("Field29"), QRect(7980, 1515, 3120, 270), 8, E);
    komrRotulo(s, QStringLiteral("Label8"), QRect(330, 2010, 1800, 225), QStringLiteral("Razão Social"), 8);
    komrCampo(s, QStringLiteral("nome"), QRect(435, 2205, 9810, 255), 8, E);
}

// Every line, box and caption gets a generated name (Forma1, Forma2 and so on, in creation order),
// while the value fields keep the Txt names that itensEFields uses to fill them.
void komrDetalhe(Secao &s)
{
    s.altura = 4350;
    int seq = 0;
    // seq is captured by reference and shared by all the helpers, so the generated names stay
    // unique across the whole band.
    auto nome = [&] { return QStringLiteral("Forma%1").arg(++seq); };
    auto linha = [&](int x1, int y1, int x2, int y2) { s.adicionarLinha(nome(), x1, y1, x2, y2); };
    auto legenda = [&](int x, int y, int l, int a, const char *texto, Alinhamento al = Alinhamento::Esquerda)
        -> ControleTexto & { return komrRotulo(s, nome(), QRect(x, y, l, a), QString::fromUtf8(texto), 8, false, al); };
    // Value boxes are right-aligned bold fields, 2325 by 300 at 8 points unless the call gives
    // other sizes.
    auto valor = [&](const char *campo, int x, int y, int l = 2325, int a = 300, double pt = 8) -> ControleTexto & {
        return komrCampo(s, QLatin1String(campo), QRect(x, y, l, a), pt, Alinhamento::Direita);
    };
    const auto C = Alinhamento::Centro;

    s.adicionarRetangulo(nome(), QRect(225, 60, 10980, 4140));
    auto &faixa = s.adicionarRetangulo(nome(), QRect(240, 90, 10935, 1095));
    faixa.fundo = KomrCinza;
    faixa.borda = false;
    komrRotulo(s, nome(), QRect(240, 300, 10935, 330), QStringLiteral("FINANCIAMENTO VORQUEL"), 12, true, C);

    // Upper table: financing and the two exit totals; the fourth column is left empty.
    for (int y : {900, 1200, 1590})
        linha(225, y, 11205, y);
    // Three rules split the upper table into four cells; only the first three get a caption and a
    // value.
    for (int x : {2595, 5235, 8145})
        linha(x, 915, x, 1590);
    legenda(405, 930, 1740, 270, "Financiamento", C);
    legenda(2640, 945, 2520, 255, "Saídas Totais não Incetivadas", C);
    legenda(5280, 945, 2790, 255, "Saídas Totais Incentivadas", C).fundo = KomrCinza;
    valor("Txt310", 345, 1245, 1935);
    valor("Txt311", 3090, 1260, 1935);
    valor("Txt312", 5655, 1260, 1935);

    komrRotulo(s, nome(), QRect(3915, 1695, 3570, 270), QStringLiteral("APURAÇÃO DO BENEFÍCIO"), 8, true, C,
               QStringLiteral("Verdana"));

    // Lower table: the benefit's assessment.
    for (int y : {1995, 2415, 2820, 3195, 3615})
        linha(225, y, 11205, y);
    // The rules stop at different depths: the left one at 3195 with the third row, the middle one
    // at 3615 above the benefit caption, and the right one at 4200, running alongside that caption
    // to frame Txt320.
    linha(2565, 1995, 2565, 3195);
    linha(5295, 1995, 5295, 3615);
    linha(8115, 1995, 8115, 4200);
    legenda(255, 2070, 2280, 300, "ICMS Saídas não Incetivadas");
    valor("Txt313", 2745, 2085);
    legenda(5340, 2070, 2745, 300, "ICMS Saida não Incetivada");
    valor("Txt316", 8520, 2070);
    legenda(255, 2490, 2280, 300, "ICMS Saídas Incentivadas");
    valor("Txt314", 2745, 2490);
    legenda(5340, 2475, 2745, 300, "ICMS VORQUEL não Financiado");
    valor("Txt317", 8520, 2475);
    legenda(255, 2880, 2280, 300, "Total ICMS Apurado");
    valor("Txt315", 2745, 2850);
    legenda(5340, 2880, 2745, 300, "ICMS Vorquel Financiamento");
    valor("Txt318", 8520, 2865);
    legenda(5340, 3255, 2745, 300, "ICMS Apurado a Recolher");
    valor("Txt319", 8520, 3270);
    // The caption is created 7890 wide at 210, then moved to 240 and narrowed to 7860, so it ends
    // at 8100, just left of the rule at 8115.
    auto &beneficio = legenda(210, 3630, 7890, 555, "ICMS - BENEFÍCIO FISCAL - FINANCIAMENTO VORQUEL", C);
    beneficio.fundo = KomrCinza;
    beneficio.esquerda = 240;
    beneficio.largura = 7860;
    // The benefit figure prints at 12 points in dark red, in a taller box than the other values.
    valor("Txt320", 8310, 3735, 2520, 345, 12).cor = QColor(128, 0, 0);
}

void komrRodape(Secao &s)
{
    s.altura = 240;
    s.adicionarRetangulo(QStringLiteral("Shape2"), QRect(60, 0, 11445, 225));
    komrRotulo(s, QStringLiteral("Label9"), QRect(150, 0, 6810, 195),
               QStringLiteral("PELK - Declaração de Ulmaranda - MORVI - QX"), 8);
    // The Pagina label starts empty; page-header step 104 writes it on every page.
    komrRotulo(s, QStringLiteral("Pagina"), QRect(9090, 15, 2085, 210), QString(), 8, false, Alinhamento::Direita);
}

}  // namespace

// Built on the first call and kept from then on. The order of the entries sets the step numbers
// that formatarDetalhe gives them, so the eleven items take steps 108 to 128.
const std::vector<std::pair<int, QString>> &RptKOMR::itensEFields()
{
    static const std::vector<std::pair<int, QString>> itens = {
        {310, QStringLiteral("Txt310")}, {311, QStringLiteral("Txt311")}, {312, QStringLiteral("Txt312")},
        {314, QStringLiteral("Txt313")}, {313, QStringLiteral("Txt314")}, {315, QStringLiteral("Txt315")},
        {316, QStringLiteral("Txt316")}, {317, QStringLiteral("Txt317")}, {318, QStringLiteral("Txt318")},
        {319, QStringLiteral("Txt319")}, {320, QStringLiteral("Txt320")},
    };
    return itens;
}

RptKOMR::RptKOMR(QObject *pai) : PadraoRelatorio(komrPerfil(), pai)
{
    legenda = QStringLiteral("KOMR");
    larguraImpressao = 11415;
    komrCabecalho(cabecalhoPagina());
    komrDetalhe(detalhe());
    komrRodape(rodapePagina());
}

// Resetting m_identificado at each report start means a second run of the same report fills the
// identification again.
void RptKOMR::iniciarRelatorio()
{
    passo("ActiveReport_ReportStart", 100, [this] { pagina().papel = 9; });
    passo("ActiveReport_ReportStart", 102, [this] { pagina().orientacao = 1; });
    m_identificado = false;
}

// The type is written only for the codes 1 and 2; any other code, or a key that is not valid,
// leaves Tipo_Declaracao as it is.
void RptKOMR::formatarCabecalhoPaginaRelatorio()
{
    const char *h = "PageHeader_Format";
    passo(h, 100, [this] {
        const QString tipo = chave().valida() ? chave().tipoTexto() : QString();
        if (tipo == QLatin1String("1"))
            controleTexto(QStringLiteral("Tipo_Declaracao"))->texto = QStringLiteral("ORIGINAL");
        else if (tipo == QLatin1String("2"))
            controleTexto(QStringLiteral("Tipo_Declaracao"))->texto = QStringLiteral("Retificadora");
    });
    passo(h, 102, [this] {
        controleTexto(QStringLiteral("Field5"))->texto = impressoes::periodoExibido(chave().periodoChave());
    });
    passo(h, 104, [this] { controleTexto(QStringLiteral("Pagina"))->texto = impressoes::rotuloPagina(paginaAtual()); });
    // The engine draws the page header before the detail band: the detail's identification steps
    // run now, once per run, so that the page shows the IE and the CNPJ/CPF they fill.
    preencherIdentificacao();
}

// Both the page header and the detail format call this; the flag lets the first call do the work
// and makes each later call return at once, until iniciarRelatorio clears it.
void RptKOMR::preencherIdentificacao()
{
    if (m_identificado)
        return;
    m_identificado = true;
    const char *h = "Detail_Format";
    // With no valid key the IE is empty, so the lookup below uses 0 (toLongLong of an empty
    // string) and Codigo gets the mask of an empty text.
    const QString ie = chave().valida() ? chave().ieTexto() : QString();
    // Looks up the CNPJ/CPF by IE and trims it; step 104 masks that same text in place, so the two
    // steps must run in this order.
    passo(h, 100, [&] {
        controleTexto(QStringLiteral("Field29"))->texto =
            ModPelk::Busca_Nome_Geral(QStringLiteral("[CNPJ/CPF]"), QStringLiteral("PELK_Contribuinte"),
                                      QStringLiteral("IE = ?"), {ie.toLongLong()})
                .trimmed();
    });
    passo(h, 102, [&] { controleTexto(QStringLiteral("Codigo"))->texto = ModPelk::Mascara_Tudo(ie); });
    passo(h, 104, [&] {
        ControleTexto *f = controleTexto(QStringLiteral("Field29"));
        f->texto = ModPelk::Mascara_Tudo(f->texto);
    });
}

// The identification call comes first, so a detail band formatted before any page header still
// finds the IE and CNPJ/CPF filled.
void RptKOMR::formatarDetalhe()
{
    preencherIdentificacao();
    const char *h = "Detail_BeforePrint";
    // The key is copied into the item first, and every lookup rebuilds it from the item, so each
    // lookup sees whatever steps 102 to 106 managed to set.
    PELK_Item item;   // 100: created empty, every key part 0
    const std::optional<ChaveDeclaracao> c = ChaveDeclaracao::doContexto();
    passo(h, 102, [&] { item.setIE(qint32(chaveListagem(c).ie)); });
    passo(h, 104, [&] { item.setPeriodo(qint32(chaveListagem(c).periodo.numero())); });
    passo(h, 106, [&] { item.setTipo_Declaracao(qint16(chaveListagem(c).tipo)); });
    int numero = 108;
    for (const auto &[n, campo] : itensEFields()) {
        // n and campo are copied into the lambda by init-capture, because structured bindings
        // cannot be captured directly before C++20; each step keeps its own pair.
        passo(h, numero, [&, n = n, campo = campo] {
            // If ChaveDeclaracao::de rejects the key, or the item is not found, the field is
            // skipped and keeps its laid-out empty text rather than showing zero.
            const auto k = ChaveDeclaracao::de(item.IE(), item.Periodo(), item.Tipo_Declaracao());
            if (!k || !item.Buscar_Valor_Item(*k, QString::number(n), 0))
                return;
            controleTexto(campo)->texto =
                relatorios::formatarValor(QVariant::fromValue(item.Valor_Item()), QStringLiteral("Standard"));
        });
        // Step numbers advance by two per item: item 310 runs as step 108 and item 320 as step
        // 128.
        numero += 2;
    }
}

void abrirRptKOMR(QWidget *pai)
{
    impressoes::PadraoRelatorio::abrir(std::make_unique<RptKOMR>(), pai);
}

}  // namespace pelk::livros
