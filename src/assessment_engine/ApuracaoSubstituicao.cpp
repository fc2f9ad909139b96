#include "ApuracaoSubstituicao.h"
#include "ApuracaoExato.h"
#include "ApuracaoPeriodos.h"
#include "ApuracaoSomas.h"

namespace pelk::apuracao {

namespace {

// Procedures named in the error boxes. Only the deduction uses the Suporte wording.
const Procedimento Geral{"Acumular_Substituicao_Tributaria", Procedimento::Redacao::Linha};
const Procedimento Atacadista{"Acumular_Substituicao_Tributaria_Atacadista", Procedimento::Redacao::Linha};
const Procedimento Deducao{"Acumular_Substituicao_Tributaria_Deducao", Procedimento::Redacao::Suporte};

// Substitution tax of the exits 5000–5999 not cancelled, but 5410–5413.
Moeda substituicaoSaidas(const ChaveDeclaracao &chave)
{
    return somar(chave, Tabela::Notas, QStringLiteral("VAL_ICMS_SUBST"),
                 QStringLiteral("TIPO = '2' AND CANCELADA = '0' AND CFOP BETWEEN 5000 AND 5999 AND ")
                     + cfopForaDe(cfop::SubstituicaoSaidasExcluidos));
}

// Situations whose sales bear no substitution tax; "ISS" is the stored form of PREF.
QString situacoesSemSubstituicao()
{
    // Because of situacaoNormalizada, a code stored as " canc " is excluded like "CANC".
    return situacaoNormalizada() + QStringLiteral(" NOT IN ('N', 'CANC', 'DESC', 'PREF', 'ISS', 'F', 'I')");
}

Exato parcelaEcfSerieD(const ChaveDeclaracao &chave)
{
    const Moeda serieD = parteOuZero(Atacadista, [&] {
        return somar(chave, Tabela::SerieD, QStringLiteral("VAL_ICMSRETIDO"));
    });
    const Moeda vendasEcf = parteOuZero(Atacadista, [&] {
        return somar(chave, Tabela::EcfSituacao, QStringLiteral("VALIMPOSTO"),
                     situacoesSemSubstituicao());
    });
    // The rate comes from the period table. For period 201505 it is 5,1 %, so 1.000,00 of sales
    // gives 51,00, plus the series-D tax withheld.
    const Moeda taxaEcf = taxaNoPeriodo(TaxaEcfAtacadista, chave.periodo.numero());
    // Kept exact so that the caller can add the exits before a single rounding.
    return Exato::produto(vendasEcf, taxaEcf) + Exato::de(serieD);
}

}  // namespace

Substituicao SubstituicaoDoRegime(Regime regime, int periodo)
{
    switch (regime) {
    case Regime::Normal:
    case Regime::Microempresa:
    case Regime::Construtora:
        return Substituicao::Geral;
    case Regime::SimplesNacional:
        // Regime 5 has no substitution tax from 201003 to 201212, and the general one otherwise.
        return SimplesSemSubstituicao.contem(periodo) ? Substituicao::Nenhuma : Substituicao::Geral;
    case Regime::AtacadistaEntradas:
    case Regime::AtacadistaSaidas:
        return Substituicao::Atacadista;
    default:
        // Any regime not listed above gets no substitution computation.
        return Substituicao::Nenhuma;
    }
}

Moeda Acumular_Substituicao_Tributaria_Deducao(const ChaveDeclaracao &chave)
{
    return parteOuZero(Deducao, [&] {
        return somar(chave, Tabela::Notas, QStringLiteral("VAL_ICMS_SUBST"),
                     QStringLiteral("TIPO = '1' AND ") + cfopEm(cfop::DevolucoesSubstituicao));
    });
}

std::optional<Moeda> Acumular_Substituicao_Tributaria(const ChaveDeclaracao &chave, Regime regime, bool fecopEspecial,
                                                      Moeda item042, Moeda item54)
{
    const std::optional<Moeda> saidas = parte(Geral, [&] { return substituicaoSaidas(chave); });
    // When the exits query fails, the whole result is nullopt, and the deduction and FECOP steps
    // are not run.
    if (!saidas)
        return std::nullopt;
    Exato s = Exato::de(*saidas);
    if (regime == Regime::Normal) {
        const Exato devolucoes = Exato::de(Acumular_Substituicao_Tributaria_Deducao(chave));
        // Floored at 0: returns of 120 against exits of 100 give 0, not −20.
        s = s >= devolucoes ? s - devolucoes : Exato();
    }
    // For a non-special taxpayer, 2 % of item 042 is subtracted, with the same floor. For example,
    // 10.000,00 gives 200,00. A special taxpayer keeps the full amount.
    if (item042 > Moeda()) {
        const Exato fecop = Exato::produto(item042, taxas::Fecop);
        if (!fecopEspecial)
            s = s >= fecop ? s - fecop : Exato();
    }
    const Exato atacarejo = Exato::produto(item54, taxas::RetencaoAtacarejo);
    // 5,1 % of item 54 is added only when that product is positive.
    if (atacarejo.positivo())
        s = s + atacarejo;
    return s.centavos();
}

Moeda ParcelaEcfSerieDAtacadista(const ChaveDeclaracao &chave)
{
    return parcelaEcfSerieD(chave).centavos();
}

SubstituicaoAtacadista Acumular_Substituicao_Tributaria_Atacadista(const ChaveDeclaracao &chave)
{
    SubstituicaoAtacadista r;
    // From 201604 the share goes to item 57 alone, and linha05 keeps its default.
    if (EcfAtacadistaNoItem57.contem(chave.periodo.numero())) {
        r.item57 = ParcelaEcfSerieDAtacadista(chave);
        return r;
    }
    const Moeda saidas = parteOuZero(Atacadista, [&] { return substituicaoSaidas(chave); });
    r.linha05 = (parcelaEcfSerieD(chave) + Exato::de(saidas)).centavos();
    return r;
}

}  // namespace pelk::apuracao
