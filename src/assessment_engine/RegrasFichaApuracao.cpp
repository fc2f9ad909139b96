/*
 * Works out the assessment sheet's layout from regime, period, the special-FECOP flag and the KOMR
 * code: which boxes and captions are enabled, their texts, their locking and colour, and which
 * items are cleared. It also gives the rate of each wholesale base, the wording of the wholesale
 * refusal and the split of the tax due. layoutFicha runs eight steps in order, and a later step
 * overwrites what an earlier one set under the same key. The period tables are searched first
 * match wins. Nothing is kept between calls.
 */
#include "RegrasFichaApuracao.h"
#include "ApuracaoItens.h"

namespace pelk::apuracao {

namespace {

// The months from which the sheet changes, as the layout and the rate rules read them.
namespace marco {
constexpr int FecopNaFicha = 200704;          // FECOP bases 041 and 042 on the sheet
constexpr int AdicionalSuspensao = 201008;    // item 002 typed under regimes 3 and 7
constexpr int Lei6146 = 201204;               // items 006 and 024
constexpr int CreditoAutorizado = 201301;     // item 028 of regime 1
constexpr int AtacadistaCincoPorCento = 201102;  // row 1 of regime 3 at 5 %
constexpr int AtacadistaSegundaLinha = 201307;   // row 2 (items 051, 053) of regime 3
constexpr int Atacarejo = 201412;             // item 54; regime 3's surcharge of 10 % / 20 %
constexpr int AtacadistaLinhasEcf = 201604;   // rows 3 and 4 (items 055–057) of regime 7
}  // namespace marco
// Regime 3 after 200712: item 021 is no longer typed, row 2 waits for 201307, and the layout
// recomputes item 052 from its base.
constexpr FaixaPeriodo AtacadistaAposFecopDigitado = {200801, SemLimite};
// Item 021 typed under regime 3.
constexpr FaixaPeriodo AtacadistaFecopDigitado = {200704, 200712};
// The taxpayers of special FECOP see 021 and 042 in these months.
constexpr FaixaPeriodo FecopEspecialNaFicha = FecopEspecialCredito;

// Inclusive start: de(201204, marco::Lei6146) is true and de(201203, marco::Lei6146) is false.
bool de(int periodo, int marco) { return periodo >= marco; }

// ---- rate rules ----

struct TaxaDaBase {
    Regime regime;
    int base;
    TaxaNoPeriodo taxa;
};
// taxaDaBase returns the first row whose regime, base and period all match, and the ranges of one
// regime and base do not overlap. The row comments read taxa(n) as n hundredths of a percent, so
// taxa(400) is 4 %. Example: base 51 under regime 3 in 200702 gives 10 %.
const TaxaDaBase TaxasDasBases[] = {
    {Regime::AtacadistaEntradas, 50, {{0, marco::AtacadistaCincoPorCento - 1}, taxa(400)}},         // 4 %
    {Regime::AtacadistaEntradas, 50, {{marco::AtacadistaCincoPorCento, SemLimite}, taxa(500)}},     // 5 %
    {Regime::AtacadistaSaidas, 50, {{0, SemLimite}, taxa(200)}},             // 2 %
    // Before 200701 no rate was ever set; the caption and the save's refusal keep 12 %.
    {Regime::AtacadistaEntradas, 51, {{0, 200612}, taxa(1200)}},
    {Regime::AtacadistaEntradas, 51, {{200701, 200701}, taxa(700)}},         // 7 %
    {Regime::AtacadistaEntradas, 51, {{200702, 200703}, taxa(1000)}},        // 10 %
    {Regime::AtacadistaEntradas, 51, {{200704, SemLimite}, taxa(1200)}},     // 12 %
    {Regime::AtacadistaSaidas, 51, {{0, SemLimite}, taxa(500)}},             // 5 %
    {Regime::AtacadistaSaidas, 55, {{0, SemLimite}, taxa(700)}},             // 7 %
};

struct TextoNoPeriodo {
    FaixaPeriodo faixa;
    const char *texto;
};
// Caption of row 2 (item 051) under regime 3; before 200701 it keeps the created "12,0%".
const TextoNoPeriodo LegendaItem51Atacadista[] = {
    {{200701, 200701}, "7,0%"},
    {{200702, 200703}, "10,0%"},
    {{200704, SemLimite}, "12,0%"},
};
// Rate word of the save's refusal under regime 3.
const TextoNoPeriodo TaxaDoAvisoAtacadista[] = {
    {{200701, 200701}, "7%"},
    {{200702, 200703}, "10%"},
};
// Caption of item 002 under regime 3.
const TextoNoPeriodo LegendaItem002Atacadista[] = {
    {{marco::AdicionalSuspensao, marco::Atacarejo - 1}, "Adicional por Suspensão de Regime (2%)"},
    {{marco::Atacarejo, SemLimite}, "Adicional por Suspensão de Regime (10% e/ou 20%)"},
};

// Returns the text of the first row whose range holds the period, or nullptr when none does.
// Callers then leave the existing caption in place (726, 731) or fall back to "12%" (797).
// Example: LegendaItem51Atacadista in 200612 gives nullptr.
template <std::size_t N>
const char *textoNoPeriodo(const TextoNoPeriodo (&tabela)[N], int periodo)
{
    for (const TextoNoPeriodo &linha : tabela)
        if (linha.faixa.contem(periodo))
            return linha.texto;
    return nullptr;
}

const char *const EntradasTributaveis = "Entradas Tributáveis (Mercadorias/Serviços)";
const char *const PorEntradas = "Por Entradas ou Prestações";
const char *const PorSaidas = "Por Saídas ou Prestações";
const char *const OutrosDebitos = "Outros Débitos";
const char *const OutrosCreditos = "Outros Créditos";
const char *const CreditoRessarcimento = "Crédito de Ressarcimento";

}  // namespace

// The turnover item's box is "Txt_001". Items 50–57 are not zero-padded ("Txt_Item_52"), and every
// other item is padded to three digits ("Txt_Item_006"). The names must match the sheet's box
// names, or the layout's keys reach no box.
QString nomeCaixa(int item)
{
    if (item == item::Faturamento)
        return QStringLiteral("Txt_001");
    if (item >= 50 && item <= 57)
        return QStringLiteral("Txt_Item_%1").arg(item);
    return QStringLiteral("Txt_Item_%1").arg(item, 3, 10, QLatin1Char('0'));
}

// Builds "<arranjo>(<indice>)" as a control-array name. The index is the item number, or 0 for a
// section caption.
QString nomeRotulo(const char *arranjo, int indice)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(arranjo)).arg(indice);
}

// Lists 31 items in this order: 40–42, 1–6, 20–28, 10–14, then 50–57.
QList<int> itensComCaixa()
{
    QList<int> lista{40, 41, 42};
    for (int i = 1; i <= 6; ++i)
        lista << i;
    for (int i = 20; i <= 28; ++i)
        lista << i;
    for (int i = 10; i <= 14; ++i)
        lista << i;
    for (int i = 50; i <= 57; ++i)
        lista << i;
    return lista;
}

// Step 1 sets each base rule again on every call, so nothing from an earlier regime or period
// survives. Steps 2–4 then override single keys, steps 5–6 append clear actions, and step 7 sets
// the captions. The action list keeps the order of the steps and may clear the same item more than
// once; for example, 42 can be cleared in steps 2, 5 and 6.
LayoutFicha layoutFicha(Regime R, int P, bool fecopEspecial, int komr)
{
    using namespace rotulos;
    LayoutFicha l;
    auto caixa = [&](int item, bool v) { l.habilitado[nomeCaixa(item)] = v; };
    auto rotulo = [&](const char *arranjo, int indice, bool v) { l.habilitado[nomeRotulo(arranjo, indice)] = v; };
    auto legenda = [&](const char *arranjo, int indice, const char *texto) {
        l.legendas[nomeRotulo(arranjo, indice)] = QString::fromUtf8(texto);
    };
    auto limpar = [&](int item) { l.acoes.append({AcaoLayout::Limpar, item}); };
    // livre leaves a box typed, in the window text colour; calculadaVermelha marks it as computed,
    // in dark red.
    const Travamento livre{false, CorTexto::Janela};
    const Travamento calculadaVermelha{true, CorTexto::VermelhoEscuro};

    // Step 1: the base rules, each assigned on every run.
    const bool normal = R == Regime::Normal;
    rotulo(Debito, 2, normal);
    caixa(2, normal);
    // Items 006 and 024 are open only under regime 1 from 201204; in 201203 both stay disabled.
    rotulo(Debito, 6, normal && de(P, marco::Lei6146));
    caixa(6, normal && de(P, marco::Lei6146));
    for (int item : {20, 22}) {
        rotulo(Credito, item, normal);
        caixa(item, normal);
    }
    rotulo(Credito, 24, normal && de(P, marco::Lei6146));
    caixa(24, normal && de(P, marco::Lei6146));
    for (int item : {25, 26}) {
        rotulo(Credito, item, normal);
        caixa(item, normal);
    }
    rotulo(Credito, 28, normal && de(P, marco::CreditoAutorizado));
    caixa(28, normal && de(P, marco::CreditoAutorizado));
    for (int item : {11, 12, 14}) {
        rotulo(Apuracao, item, normal);
        caixa(item, normal);
    }
    // The detail button is shown for regimes 1 and 4 only, the same regimes whose item 023 is
    // locked on the next line, because there 023 is the detail's total.
    l.visivel[QStringLiteral("CmdCreditos")] = R == Regime::Normal || R == Regime::Construtora;
    const bool creditoDigitado =
        R == Regime::Microempresa || R == Regime::AtacadistaEntradas || R == Regime::Medicamento || R == Regime::AtacadistaSaidas;
    // The colour follows the typed-023 regimes: the window colour for 2, 3, 6 and 7, and dark blue
    // for every other regime.
    l.travamento[23] = {R == Regime::Normal || R == Regime::Construtora, creditoDigitado ? CorTexto::Janela : CorTexto::AzulEscuro};
    const bool atacadista = R == Regime::AtacadistaEntradas;
    // Row 2 of regime 3 (items 051 and 053) opens only from 201307; in 201306 it stays closed.
    const bool segundaLinha = atacadista && de(P, marco::AtacadistaSegundaLinha);
    rotulo(Atacadista, 0, atacadista);
    rotulo(Atacadista, 50, atacadista);
    rotulo(Atacadista, 51, segundaLinha);
    caixa(50, atacadista);
    caixa(51, segundaLinha);
    l.habilitado[QStringLiteral("fmeRegimeAtacadista")] = atacadista;
    caixa(52, atacadista);
    caixa(53, segundaLinha);
    caixa(54, normal && de(P, marco::Atacarejo));
    rotulo(Atacadista, 54, normal && de(P, marco::Atacarejo));
    // Base 041 is open for regimes 1 and 3 from 200704, while base 042 (611) is open for regime 1
    // only.
    const bool fecopEntradas = (R == Regime::Normal || R == Regime::AtacadistaEntradas) && de(P, marco::FecopNaFicha);
    rotulo(BaseFecop, 0, fecopEntradas);
    rotulo(BaseFecop, 41, fecopEntradas);
    caixa(41, fecopEntradas);
    rotulo(BaseFecop, 42, normal && de(P, marco::FecopNaFicha));
    caixa(42, normal && de(P, marco::FecopNaFicha));

    // Step 2: FECOP, the first case that applies.
    if (R == Regime::AtacadistaEntradas && AtacadistaFecopDigitado.contem(P)) {
        rotulo(Credito, 21, true);
        caixa(21, true);
    } else if (normal && FecopEspecialNaFicha.contem(P) && fecopEspecial) {
        caixa(42, true);
        rotulo(BaseFecop, 42, true);
        rotulo(Credito, 21, true);
        caixa(21, true);
    } else if (R == Regime::AtacadistaSaidas) {
        rotulo(Credito, 28, true);
        caixa(28, true);
    } else {
        if (fecopEspecial) {
            caixa(42, false);
            rotulo(BaseFecop, 42, false);
            limpar(42);
        }
        rotulo(Credito, 21, false);
        caixa(21, false);
    }

    // Step 3: item 002 typed by the wholesale buyer from 201008.
    const bool adicional = R == Regime::AtacadistaEntradas && de(P, marco::AdicionalSuspensao);
    if (adicional) {
        rotulo(Debito, 2, true);
        caixa(2, true);
    }
    // When item 002 is not typed it is locked as computed. Step 4 sets it back to livre for regime
    // 7.
    l.travamento[2] = adicional ? livre : calculadaVermelha;

    // Step 4: regimes 6 and 7.
    if (R == Regime::Medicamento) {
        for (int i : {0, 50, 51})
            rotulo(Atacadista, i, true);
        for (int item : {50, 51, 52, 53})
            caixa(item, true);
        l.habilitado[QStringLiteral("fmeRegimeAtacadista")] = true;
    } else if (R == Regime::AtacadistaSaidas) {
        const bool linhasEcf = de(P, marco::AtacadistaLinhasEcf);
        rotulo(BaseFecop, 0, true);
        rotulo(BaseFecop, 41, true);
        caixa(41, true);
        l.travamento[2] = livre;
        caixa(2, true);
        rotulo(Debito, 2, true);
        for (int i : {0, 50, 51})
            rotulo(Atacadista, i, true);
        rotulo(Atacadista, 55, linhasEcf);
        rotulo(Atacadista, 57, linhasEcf);
        for (int item : {50, 51, 52, 53})
            caixa(item, true);
        for (int item : {55, 56, 57})
            caixa(item, linhasEcf);
        l.habilitado[QStringLiteral("fmeRegimeAtacadista")] = true;
    }
    // Items 050 and 051 are locked as computed only under regime 6; every other regime types them.
    l.travamento[50] = l.travamento[51] = R == Regime::Medicamento ? calculadaVermelha : livre;

    // Step 5: what only regime 1 keeps.
    if (!normal) {
        if (!((R == Regime::AtacadistaEntradas || R == Regime::AtacadistaSaidas) && de(P, marco::AdicionalSuspensao)))
            limpar(2);
        for (int item : {20, 22, 25, 26, 11, 12, 14, 42, 6, 24})
            limpar(item);
        if (R != Regime::AtacadistaSaidas)
            limpar(28);
        limpar(54);
    }

    // Step 6: every regime.
    if (!(R == Regime::AtacadistaEntradas && de(P, marco::FecopNaFicha)))
        limpar(21);
    if (!((normal || R == Regime::AtacadistaEntradas || R == Regime::AtacadistaSaidas) && de(P, marco::FecopNaFicha)))
        limpar(41);
    if (!((normal || R == Regime::AtacadistaSaidas) && de(P, marco::FecopNaFicha)))
        limpar(42);
    // Outside regimes 3 and 7 every wholesale row is cleared. Under regime 3 from 200801, rows 051
    // and 053 are cleared before 201307, 021 is cleared, and an AcaoLayout::Sair naming item 50
    // closes the list of actions.
    if (R != Regime::AtacadistaEntradas && R != Regime::AtacadistaSaidas) {
        for (int item : {50, 51, 52, 53, 55, 56, 57})
            limpar(item);
    } else if (R == Regime::AtacadistaEntradas && AtacadistaAposFecopDigitado.contem(P)) {
        if (P < marco::AtacadistaSegundaLinha) {
            limpar(51);
            limpar(53);
        }
        limpar(21);
        l.acoes.append({AcaoLayout::Sair, 50});
    }

    // Step 7: the captions of the regime.
    const QString faturamento = QStringLiteral("Lbl_Faturamento");
    // Step 7 sets the captions by regime. Under regime 1 the KOMR code picks where the incentive
    // goes: code 1 clears 006 and 024, and any other code from 201204 clears 011.
    switch (R) {
    case Regime::Normal:
        l.legendas[faturamento] = QStringLiteral("Faturamento do Mês (Mercadoria/Serviços)");
        legenda(Debito, 1, PorSaidas);
        legenda(Debito, 3, OutrosDebitos);
        legenda(Credito, 23, OutrosCreditos);
        legenda(Credito, 28, "Crédito Autorizado (Restituição/Incentivo à Cultura)");
        if (komr == 1) {
            limpar(6);
            limpar(24);
        } else if (de(P, marco::Lei6146)) {
            limpar(11);
        }
        break;
    case Regime::Microempresa:
        l.legendas[faturamento] = QString::fromUtf8(EntradasTributaveis);
        legenda(Debito, 1, PorEntradas);
        legenda(Debito, 3, OutrosDebitos);
        legenda(Credito, 23, "Restituição");
        break;
    case Regime::AtacadistaEntradas:
        l.legendas[faturamento] = QString::fromUtf8(EntradasTributaveis);
        legenda(Debito, 1, PorEntradas);
        // Before 201008 no row matches, so item 002 keeps its existing caption; from 201412 it
        // reads "(10% e/ou 20%)".
        if (const char *t = textoNoPeriodo(LegendaItem002Atacadista, P))
            legenda(Debito, 2, t);
        legenda(Debito, 3, OutrosDebitos);
        legenda(Credito, 23, CreditoRessarcimento);
        legenda(Atacadista, 0, "ENTRADAS REGIME ATACADISTA");
        if (const char *t = textoNoPeriodo(LegendaItem51Atacadista, P))
            legenda(Atacadista, 51, t);
        // Before 201102 the created caption of row 1 stays, matching the 4 % rate in
        // TaxasDasBases.
        if (de(P, marco::AtacadistaCincoPorCento))
            legenda(Atacadista, 50, "5,0%");
        break;
    case Regime::Construtora:
        l.legendas[faturamento] = QString::fromUtf8(EntradasTributaveis);
        legenda(Debito, 1, PorEntradas);
        legenda(Debito, 3, PorSaidas);
        legenda(Credito, 23, OutrosCreditos);
        break;
    case Regime::Medicamento:
        l.legendas[faturamento] = QString::fromUtf8(EntradasTributaveis);
        legenda(Debito, 1, PorEntradas);
        legenda(Debito, 3, OutrosDebitos);
        legenda(Credito, 23, OutrosCreditos);
        legenda(Atacadista, 0, "ENTRADAS REGIME MEDICAMENTO");
        legenda(Atacadista, 50, "3,0%");
        legenda(Atacadista, 51, "6,0%");
        break;
    case Regime::AtacadistaSaidas:
        l.legendas[faturamento] = QStringLiteral("Saídas Tributáveis (Mercadorias/Serviços)");
        legenda(Debito, 1, PorSaidas);
        legenda(Debito, 2, "Adicional por Suspensão de Regime (10%)");
        legenda(Debito, 3, OutrosDebitos);
        legenda(Credito, 23, CreditoRessarcimento);
        legenda(Credito, 28, "Crédito Estoq Reg Especial");
        legenda(Atacadista, 0, "SAÍDAS REGIME ATACADISTA");
        legenda(Atacadista, 50, "2,0%");
        legenda(Atacadista, 51, "5,0%");
        break;
    default:
        break;
    }

    // Step 8: where item 023 is typed the other-credit detail holds nothing.
    if (creditoDigitado)
        l.acoes.append({AcaoLayout::ZerarDetalhe, 0});
    return l;
}

// Returns nothing when no row matches, for example any base under regime 1 or base 55 under regime
// 3.
std::optional<Moeda> taxaDaBase(int baseItem, Regime regime, int periodo)
{
    for (const TaxaDaBase &t : TaxasDasBases)
        if (t.regime == regime && t.base == baseItem && t.taxa.faixa.contem(periodo))
            return t.taxa.taxa;
    return std::nullopt;
}

// Pairs each wholesale base with its tax item: 50 → 52, 51 → 53, 55 → 56. Any other item gives 0.
int itemImpostoDaBase(int baseItem)
{
    switch (baseItem) {
    case 50:
        return 52;
    case 51:
        return 53;
    case 55:
        return 56;
    default:
        return 0;
    }
}

QString taxaAvisoAtacadista(int periodo)
{
    const char *t = textoNoPeriodo(TaxaDoAvisoAtacadista, periodo);
    // 200701 gives "7%", 200702–200703 give "10%", and every other period, including those before
    // 200701, gives "12%". This agrees with the rates for base 51.
    return QString::fromUtf8(t ? t : "12%");
}

QString textoAvisoAtacadista(int periodo, const QString &textoItem40)
{
    // "\r" breaks the message into two lines. textoItem40 is appended exactly as the caller
    // formatted it.
    return QStringLiteral("A soma das notas de Entrada a 4% e ") + taxaAvisoAtacadista(periodo)
           + QStringLiteral(" não pode ser superior ao\rtotal das entradas apuradas pela PELK que é R$ ") + textoItem40;
}

// Rounding applies only to the outputs; the remainder is computed from the unrounded amounts.
// Example: debits 1000.00, credits 300.00, incentive 200.00, other deductions 100.00 give a
// balance of 700.00 and a remainder of 400.00, so 400.00 is to pay. With credits 900.00 the
// remainder is −200.00: regime 1 reports a credit balance of 200.00, and other regimes only set
// the credit check. Fields a case does not set keep their defaults.
ImpostoDevido calcularImpostoDevido(Regime regime, Moeda debitos, Moeda creditos, Moeda incentivo, Moeda outras,
                                    Moeda item51, Moeda item53)
{
    ImpostoDevido r;
    const Moeda saldo = debitos - creditos;   // keeps its sign
    r.saldoDevedor = saldo >= Moeda() ? saldo.arredondada() : Moeda();
    r.deducaoIncentivo = incentivo.arredondada();
    r.outrasDeducoes = outras.arredondada();
    const Moeda resto = saldo - (incentivo + outras);
    if (resto > Moeda()) {
        r.aRecolher = resto.arredondada();
    } else if (regime == Regime::Normal) {
        r.saldoCredor = (-resto).arredondada();
    } else {
        // A wholesale base in item 51 whose tax is still to be computed is no excess of credit.
        r.verificarCredito = !(!item51.zero() && item53.zero());
    }
    return r;
}

// Regime 1 and Simples Nacional are never flagged. The comparison is strict, so equal credits and
// debits pass.
bool creditoExcedeDebito(Regime regime, Moeda creditos, Moeda debitos)
{
    if (regime == Regime::Normal || regime == Regime::SimplesNacional)
        return false;
    return creditos > debitos;
}

}  // namespace pelk::apuracao
