/*
 * Splits the payments sheet's amounts still to pay over the six revenue codes and decides what the
 * revenue panel offers. valoresPorReceita takes fixed lines for some codes, moves others in by
 * period, and leaves the rest of the total to 113001. receitasOferecidas then enables options and
 * preselects one from those amounts.
 */
#include "CodigoReceita.h"

#include "CodigoArrecadacao.h"

namespace pelk::recolhimento {

namespace {

// Lines that the period rules move in and out of 113001.
constexpr int AntecipadoDesde = 200911;   // line 07, partial anticipation
constexpr int RegimeDesde = 201508;       // lines 01 to 04, the regime's ICMS

Moeda celula(const ValoresRecolher &linhas, int linha)
{
    // Line n is at index n - 1, and an empty cell counts as 0.
    return linhas[size_t(linha - 1)].value_or(Moeda());
}

}  // namespace

const std::array<OpcaoReceita, QuantidadeReceitas> &CodigoReceita()
{
    static const std::array<OpcaoReceita, QuantidadeReceitas> tabela{{
        {0, QStringLiteral("113000"), QStringLiteral("113000 - ICMS NORMAL - IMPOSTOS")},
        {1, QStringLiteral("113001"), QStringLiteral("113001 - ICMS - IMPOSTOS, JUROS E MORA")},
        {2, QStringLiteral("113387"), QStringLiteral("113387 - FECOP (LEI Nº 5.622/06)")},
        {3, QStringLiteral("113011"), QStringLiteral("113011 - ANTECIPADO PARCIAL")},
        {4, QStringLiteral("121135"), QStringLiteral("121135 - TAXA DE ADMINISTRAÇÃO VELUM")},
        {5, QStringLiteral("113020"), QStringLiteral("113020 - ICMS VENDA A CONSUMIDOR FINAL")},
    }};
    return tabela;
}

std::array<Moeda, QuantidadeReceitas> valoresPorReceita(const ValoresRecolher &linhas, Moeda totalARecolher,
                                                        const Periodo &periodo)
{
    std::array<Moeda, QuantidadeReceitas> v{};
    v[2] = celula(linhas, 12);
    v[4] = celula(linhas, 14);
    v[5] = celula(linhas, 15);
    if (periodo.numero() >= AntecipadoDesde)
        v[3] = celula(linhas, 7);
    if (periodo.numero() >= RegimeDesde) {
        for (int linha = 1; linha <= 4; ++linha) {
            // The first filled cell wins, even one holding zero, and the later regime lines are
            // not added.
            if (linhas[size_t(linha - 1)]) {
                v[0] = *linhas[size_t(linha - 1)];
                break;
            }
        }
    }
    // 113001 takes what is left. This can be zero or below when the other codes cover the total,
    // and it then counts as nothing to pay.
    v[1] = totalARecolher - v[0] - v[2] - v[3] - v[4] - v[5];
    return v;
}

OfertaReceitas receitasOferecidas(const std::array<Moeda, QuantidadeReceitas> &valores)
{
    OfertaReceitas o;
    o.habilitadas.fill(true);
    int comValor = 0;
    for (const Moeda &m : valores)
        if (m > Moeda())
            ++comValor;
    // Example: amounts {0, 100, 20, 0, 0, 0} have two above zero, so the panel shows, options 1
    // and 2 are enabled and option 1 is selected. With a single amount above zero, every button
    // stays enabled and the panel stays hidden.
    if (comValor > 1) {
        o.mostrarPainel = true;
        for (int i = 0; i < QuantidadeReceitas; ++i)
            o.habilitadas[size_t(i)] = valores[size_t(i)] > Moeda();
    }
    for (int i = 0; i < QuantidadeReceitas; ++i) {
        if (valores[size_t(i)] > Moeda()) {
            o.selecionada = i;
            break;
        }
    }
    return o;
}

bool haValorParaDar(const QString &totalARecolher)
{
    // The whole Brazilian amount: fifty cents still to pay is something to pay.
    const std::optional<Moeda> total = lerValorDar(totalARecolher);
    // A text that reads as no number is treated as nothing to pay.
    return total && *total > Moeda();
}

bool receitaPermitida(int opcao, const Periodo &periodo)
{
    return opcao != 3 || periodo.numero() >= AntecipadoDesde;
}

}  // namespace pelk::recolhimento
