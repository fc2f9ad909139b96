/*
 * Implements the payments model's rules over the fifteen-line array. Columns 1 and 2 are loaded
 * from items 200+ and 220+, and all three columns are stored back. Column 3 is derived, the totals
 * are summed, and the grid is told which keys and committed values it accepts. The amounts due are
 * written per regime. apuradoCalculado is the one table of computed lines, so the key filter and
 * the commit check always agree. Column 3 is recomputed by derivarARecolher after each load or due
 * calculation, while aposEdicao keeps a zero there after a single edit.
 */
#include "QuadroRecolhimento.h"

#include "LinhasRecolhimento.h"

namespace pelk::recolhimento {

namespace {

// True only when the regime is set and equals one of the listed ones; an empty regime matches
// none, since a nullopt optional never compares equal to a value.
bool umDe(std::optional<Regime> regime, std::initializer_list<Regime> regimes)
{
    for (Regime r : regimes)
        if (regime == r)
            return true;
    return false;
}

// Column 1 refused on the lines the system fills (shared by the key filter and the commit check).
bool apuradoCalculado(int linha, std::optional<Regime> regime, int periodo)
{
    switch (linha) {
    case 1: case 2: case 3: case 4:
        return true;
    case 5:
        return regime != Regime::Medicamento;
    case 7:
        return !(umDe(regime,
                      {Regime::Microempresa, Regime::SimplesNacional, Regime::Medicamento, Regime::AtacadistaSaidas})
                 || (regime == Regime::AtacadistaEntradas && periodo > 201307));
    case 10:
        return periodo > 201202 && !umDe(regime, {Regime::Microempresa, Regime::SimplesNacional, Regime::Medicamento});
    case 12:
        return !umDe(regime, {Regime::Microempresa, Regime::SimplesNacional, Regime::Medicamento});
    default:
        return false;
    }
}

Moeda valor(const std::optional<Moeda> &v)
{
    return v.value_or(Moeda());
}

LinhaPagamento &linhaDe(QuadroRecolhimento &q, int n)
{
    // Line n is index n - 1; n must be 1 to 15, nothing here checks it.
    return q[size_t(n - 1)];
}

// Column 1 and column 3 get the same amount; the final derivarARecolher in calcularDevido
// recomputes column 3 from columns 1 and 2.
void escrever(QuadroRecolhimento &q, int n, const std::optional<Moeda> &v)
{
    linhaDe(q, n).apurado = v;
    linhaDe(q, n).aRecolher = v;
}

}  // namespace

QString descricaoLinha(int linha)
{
    // The assessment lays the lines down when the form loads: one table of captions for both.
    return apuracao::descricaoLinhaRecolhimento(linha);
}

QuadroRecolhimento carregarQuadro(const QMap<int, Moeda> &itens)
{
    QuadroRecolhimento q;
    for (int r = 0; r < 15; ++r) {
        auto ler = [&](int item) -> std::optional<Moeda> {
            if (itens.contains(item))
                return itens.value(item);
            return std::nullopt;
        };
        q[size_t(r)].apurado = ler(PrimeiroItemApurado + r);
        q[size_t(r)].recolhido = ler(PrimeiroItemRecolhido + r);
    }
    // Stored items 240 to 254 are never read: column 3 is always recomputed.
    derivarARecolher(q);
    return q;
}

void derivarARecolher(QuadroRecolhimento &q)
{
    for (LinhaPagamento &l : q) {
        // Rounded to the cent as the sheet shows it: a fraction of a cent is nothing to pay.
        const Moeda d = (valor(l.apurado) - valor(l.recolhido)).arredondada();
        // E.g. assessed 150,00 and paid 100,00 give 50,00; paid 200,00 gives a negative difference
        // and an empty cell, as does exactly 0.
        l.aRecolher = d > Moeda() ? std::optional<Moeda>(d) : std::nullopt;
    }
}

QMap<int, Moeda> itensDoQuadro(const QuadroRecolhimento &q)
{
    QMap<int, Moeda> itens;
    // Items 215 to 219 and 235 to 239 belong to no line but are seeded with 0 like the rest, so
    // the whole range 200 to 254 is written.
    for (int n = PrimeiroItemApurado; n <= UltimoItemRecolhimento; ++n)
        itens.insert(n, Moeda());
    for (int r = 0; r < 15; ++r) {
        itens[PrimeiroItemApurado + r] = valor(q[size_t(r)].apurado);
        itens[PrimeiroItemRecolhido + r] = valor(q[size_t(r)].recolhido);
        itens[PrimeiroItemARecolher + r] = valor(q[size_t(r)].aRecolher);
    }
    return itens;
}

TotaisRecolhimento totais(const QuadroRecolhimento &q)
{
    TotaisRecolhimento t;
    for (const LinhaPagamento &l : q) {
        t.apurado += valor(l.apurado);
        t.recolhido += valor(l.recolhido);
    }
    // The difference of the column totals, not the sum of column 3.
    t.aRecolher = t.apurado - t.recolhido;
    return t;
}

bool teclaPermitida(int linha, int coluna, std::optional<Regime> regime, int periodo)
{
    if (linha < 1 || linha > 15 || (coluna != 1 && coluna != 2))
        return false;
    if (coluna == 2)
        return true;
    if (linha == 13 || linha == 14)
        return false;
    return !apuradoCalculado(linha, regime, periodo);
}

bool valorPermitido(int linha, int coluna, std::optional<Regime> regime, int periodo, const Moeda &v)
{
    if (linha < 1 || linha > 15 || (coluna != 1 && coluna != 2))
        return false;
    if (v.negativo())
        return false;
    if (coluna == 2)
        return true;
    if (apuradoCalculado(linha, regime, periodo))
        return false;
    if (linha == 14)
        return regime != Regime::Normal;
    if (linha == 15)
        return periodo >= 201512;
    return true;
}

// E.g. assessed 80 and paid 100: paid is emptied, column 3 becomes 80 and the answer is true;
// assessed 100 and paid 100 leave 0,00 in column 3.
bool aposEdicao(LinhaPagamento &l)
{
    const Moeda a = valor(l.apurado);
    bool maior = false;
    if (a < valor(l.recolhido)) {
        l.recolhido.reset();
        maior = true;
    }
    // A number, so an amount fully paid shows "0,00" right after the edit.
    l.aRecolher = a - valor(l.recolhido);
    return maior;
}

bool simplesSemRecolhimento(int periodo)
{
    return periodo >= 201003 && periodo <= 201212;
}

void calcularDevido(QuadroRecolhimento &q, const EntradaDevido &e)
{
    const std::optional<Regime> regime = e.regime;
    const int p = e.periodo;
    const Moeda zero;
    // These lines are zeroed first, so only the regime's own line below gets item 013.
    for (int n : {1, 2, 3, 4, 13, 14})
        escrever(q, n, zero);
    if (!umDe(regime, {Regime::Microempresa, Regime::AtacadistaEntradas, Regime::SimplesNacional, Regime::Medicamento,
                       Regime::AtacadistaSaidas})
        || (regime == Regime::AtacadistaEntradas && p < 201307))
        escrever(q, 7, zero);
    if (!umDe(regime, {Regime::Microempresa, Regime::SimplesNacional, Regime::Medicamento}) && p > 201202)
        escrever(q, 10, zero);
    if (e.linha12)
        escrever(q, 12, e.linha12);
    if (e.substituicaoCalculada)
        escrever(q, 5, e.linha05);

    // With no regime r is 0 and no regime line is written; regimes 1 and 4 put item 013 on the
    // line of their own number.
    const int r = regime ? int(*regime) : 0;
    switch (r) {
    case 1:
    case 4:
        escrever(q, r, e.item013);
        escrever(q, 7, e.detalhe032);
        if (p > 201202)
            escrever(q, 10, e.detalhe033);
        // Regime 1 only, from period 201204: 2% of items 011 and 024; e.g. 1000,00 and 500,00 give
        // 20,00 + 10,00 = 30,00.
        if (r == 1 && p > 201203)
            escrever(q, 14, e.item011.vezes(0.02) + e.item024.vezes(0.02));
        break;
    case 2:
        escrever(q, 2, e.item013);
        break;
    case 3:
    case 7:
        escrever(q, 3, e.item013);
        break;
    case 5:
        if (!simplesSemRecolhimento(p))
            escrever(q, 2, e.item013);
        break;
    case 6:
        escrever(q, 13, e.item013);
        break;
    default:
        break;
    }
    derivarARecolher(q);
}

}  // namespace pelk::recolhimento
