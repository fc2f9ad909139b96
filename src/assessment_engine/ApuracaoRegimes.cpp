/*
 * Sums the stored documents of one declaration into the assessment items of each regime. Each
 * function builds its SQL filter from the CFOP lists and helpers of ApuracaoSomas, and runs every
 * query inside parte or parteOuZero under a Procedimento that names the error box for that part.
 * Each amount is rounded to cents at the point where the sheet shows it. ApuraNormal,
 * ApuraMicroempresa, ApuraConstrutora and ApuraMedicamentos hand back an Itens map keyed by item
 * number; the other functions return a single amount. While a SomasAgrupadas object for the same
 * key is still noting, every somar here answers 0, so amounts taken before its consultar() are not
 * the final ones.
 */
#include "ApuracaoRegimes.h"
#include "ApuracaoExato.h"
#include "ApuracaoPeriodos.h"
#include "ApuracaoSomas.h"

namespace pelk::apuracao {

namespace {

using R = Procedimento::Redacao;

// Column names are plain Latin-1 literals; this only turns them into the QString expression that
// somar expects.
QString col(const char *nome) { return QString::fromLatin1(nome); }

// Entry invoices (cancelled or not) of the filter: the sum of their taxable values, brought to
// cents before it is used.
Moeda entradasTributaveis(const ChaveDeclaracao &chave, const QString &filtroCfop)
{
    // The filter is always prefixed with "TIPO = '1' AND ", so filtroCfop must be a non-empty
    // condition. No cancellation test is applied, so cancelled entries count too. The result is
    // rounded here, so callers add amounts that are already in cents.
    return somar(chave, Tabela::Notas, baseCalculoReal(), QStringLiteral("TIPO = '1' AND ") + filtroCfop)
        .arredondada();
}

// Base of the entry transport documents not cancelled (full precision).
Moeda transporteEntradas(const ChaveDeclaracao &chave, const QString &filtroCfop = {})
{
    // Without filtroCfop, the filter covers every entry transport document that is not cancelled
    // (ApuraAtacadista). ApuraMedicamentos passes a CFOP range to split the freight into
    // intrastate and interstate.
    QString filtro = QStringLiteral("Cancelada = '0' AND TipoOperacao = '1'");
    if (!filtroCfop.isEmpty())
        filtro += QStringLiteral(" AND ") + filtroCfop;
    // Left unrounded, so the caller adds it to the already rounded entries before rounding or
    // applying a rate.
    return somar(chave, Tabela::Transporte, col("VAL_BASE_CALCULO"), filtro);
}

// Exit transport documents not cancelled with CFOP 5000–7999, but 5932 and 6932.
const QString TransporteSaidasTributadas =
    QStringLiteral("Cancelada = '0' AND CFOP BETWEEN 5000 AND 7999 AND CFOP NOT IN (5932, 6932) AND TipoOperacao = '2'");

}  // namespace

// ---- regime 1 ---------------------------------------------------------------------------------

Moeda Acumular_CreditosEntradas(const ChaveDeclaracao &chave)
{
    // R::Linha makes a failure use tratarErro's wording; most other procedures here use Suporte.
    const Procedimento p{"Acumular_CreditosEntradas", R::Linha};
    // Each of the three parts is trapped on its own. A failing query shows its box and counts as
    // 0, while the other parts are still added.
    const Moeda notas = parteOuZero(p, [&] {
        return somar(chave, Tabela::Notas, col("VAL_ICMS_CALC"),
                     QStringLiteral("TIPO = '1' AND ") + cfopForaDe(cfop::CreditoEntradasExcluidos));
    });
    const Moeda fretes = parteOuZero(p, [&] {
        // Only transport documents with FRETE = 2 contribute their ICMS.
        return somar(chave, Tabela::Transporte, col("VAL_ICMS_CALC"),
                     QStringLiteral("Cancelada = '0' AND CFOP BETWEEN 1000 AND 3999 AND FRETE = 2 "
                                    "AND TipoOperacao = '1'"));
    });
    const Moeda substituicao = parteOuZero(p, [&] {
        return somar(chave, Tabela::Notas, col("VAL_ICMS_SUBST"),
                     QStringLiteral("TIPO = '1' AND ") + cfopEm(cfop::SubstituicaoCreditada));
    });
    // Here each part is rounded before the addition. Acumular_Faturamento and
    // Acumular_DebitoSaidas instead round only the final total.
    return notas.arredondada() + fretes.arredondada() + substituicao.arredondada();
}

std::optional<Moeda> Acumular_CreditosTranferencia(const ChaveDeclaracao &chave)
{
    const Procedimento p{"Acumular_CreditosTranferencia", R::Suporte};
    const auto soma = parte(p, [&] {
        return somar(chave, Tabela::Notas, col("VAL_ICMS_CALC"),
                     QStringLiteral("TIPO = '1' AND ") + cfopEm(cfop::CreditoTransferencia));
    });
    // parte is used instead of parteOuZero, so a failed query gives nullopt rather than 0. The sum
    // is rounded only when it exists.
    return soma ? std::optional<Moeda>(soma->arredondada()) : std::nullopt;
}

std::optional<Moeda> Acumular_TranfCreditos(const ChaveDeclaracao &chave)
{
    const Procedimento p{"Acumular_TranfCreditos", R::Suporte};
    const auto soma = parte(p, [&] {
        return somar(chave, Tabela::Notas, col("VAL_ICMS_CALC"),
                     QStringLiteral("TIPO = '2' AND CANCELADA = '0' AND ") + cfopEm(cfop::TransferenciaCreditos));
    });
    // Same shape as item 022, but over exit invoices that are not cancelled.
    return soma ? std::optional<Moeda>(soma->arredondada()) : std::nullopt;
}

Moeda Acumular_Faturamento(const ChaveDeclaracao &chave)
{
    const Procedimento p{"Acumular_Faturamento", R::Suporte};
    const Moeda notas = parteOuZero(p, [&] {
        return somar(chave, Tabela::Notas, col("VAL_TOT_NOTA"),
                     QStringLiteral("TIPO = '2' AND CANCELADA = '0' AND ") + cfopForaDe(cfop::FaturamentoExcluidos));
    });
    // Gross sales come from the ECF table, while the deductions below come from the situation
    // table; both are summed over the whole declaration.
    const Moeda vendaBruta =
        parteOuZero(p, [&] { return somar(chave, Tabela::Ecf, col("VENDABRUTA")); });
    // Cancelled and discounted sales and those of situation PREF (also stored as "ISS") leave the
    // gross sales; codes are compared without blanks.
    const Moeda foraDoFaturamento = parteOuZero(p, [&] {
        return somar(chave, Tabela::EcfSituacao, col("VALIMPOSTO"),
                     situacaoNormalizada() + QStringLiteral(" IN ('CANC', 'ISS', 'PREF', 'DESC')"));
    });
    const Moeda serieD =
        parteOuZero(p, [&] { return somar(chave, Tabela::SerieD, col("VAL_CONTABIL")); });
    const Moeda fretes = parteOuZero(p, [&] {
        return somar(chave, Tabela::Transporte, col("VAL_TOT_NOTA"),
                     QStringLiteral("Cancelada = '0' AND TipoOperacao = '2'"));
    });
    // All five parts are added at full precision and rounded once. For example, 100,004 + (50,00 −
    // 10,00) + 0 + 0 gives 140,004 before rounding.
    return (notas + (vendaBruta - foraDoFaturamento) + serieD + fretes).arredondada();
}

Moeda Acumular_DebitoSaidas(const ChaveDeclaracao &chave)
{
    const Procedimento p{"Acumular_DebitoSaidas", R::Suporte};
    const Moeda notas = parteOuZero(p, [&] {
        return somar(chave, Tabela::Notas, col("VAL_ICMS_CALC"),
                     QStringLiteral("TIPO = '2' AND CANCELADA = '0' AND ") + cfopForaDe(cfop::SaidasSemDebito));
    });
    // No situation filter is applied: the ICMS debit of every cash-register situation row counts.
    const Moeda ecf =
        parteOuZero(p, [&] { return somar(chave, Tabela::EcfSituacao, col("ICMSDebito")); });
    const Moeda serieD =
        parteOuZero(p, [&] { return somar(chave, Tabela::SerieD, col("VAL_ICMSRETIDO")); });
    const Moeda fretes = parteOuZero(p, [&] {
        return somar(chave, Tabela::Transporte, col("VAL_ICMS_CALC"), TransporteSaidasTributadas);
    });
    return (notas + ecf + serieD + fretes).arredondada();
}

Itens ApuraNormal(const ChaveDeclaracao &chave)
{
    // QMap keeps its keys sorted, so the order of insertion does not matter to readers. A missing
    // 022 or 002 key is how the caller learns that the query failed.
    Itens itens;
    itens.insert(item::CreditoEntradas, Acumular_CreditosEntradas(chave));
    if (const auto v = Acumular_CreditosTranferencia(chave))
        itens.insert(item::CreditoTransferencia, *v);
    if (const auto v = Acumular_TranfCreditos(chave))
        itens.insert(item::TransfCreditos, *v);
    itens.insert(item::Faturamento, Acumular_Faturamento(chave));
    itens.insert(item::DebitoSaidas, Acumular_DebitoSaidas(chave));
    return itens;
}

// ---- regimes 2 and 4 --------------------------------------------------------------------------

Itens ApuraMicroempresa(const ChaveDeclaracao &chave)
{
    const Procedimento p{"ApuraMicroempresa", R::Suporte};
    const Moeda base =
        parteOuZero(p, [&] { return entradasTributaveis(chave, cfopEm(cfop::EntradasMicroempresa)); });
    // The base is already in cents from entradasTributaveis. The debit is 2,4 % of it, so a base
    // of 1.000,00 gives 24,00.
    return {{item::Faturamento, base}, {item::DebitoSaidas, aplicarTaxa(base, taxas::Microempresa)}};
}

Itens ApuraConstrutora(const ChaveDeclaracao &chave)
{
    const Procedimento p{"ApuraConstrutora", R::Suporte};
    const Moeda entradas =
        parteOuZero(p, [&] { return entradasTributaveis(chave, cfopEm(cfop::EntradasConstrutora)); });
    // The freight counts whole, exempt amounts included.
    const Moeda fretes = parteOuZero(p, [&] {
        return somar(chave, Tabela::Transporte, col("VAL_TOT_NOTA"),
                     QStringLiteral("Cancelada = '0' AND TipoOperacao = '1' AND FRETE = 2 AND ")
                         + cfopEm(cfop::FretesConstrutora));
    });
    // The base stays unrounded. Item 40 gets its rounded value, but the 3 % is applied at full
    // precision: entries of 1.000,00 plus freight of 0,004 give item 40 from 1.000,004 and a tax
    // taken on 1.000,004.
    const Moeda base = entradas + fretes;
    return {{item::Faturamento, base.arredondada()}, {item::DebitoSaidas, aplicarTaxa(base, taxas::Construtora)}};
}

Moeda Acumular_OutrosDebitosConstrutora(const ChaveDeclaracao &chave)
{
    const Procedimento p{"Acumular_OutrosDebitosConstrutora", R::Suporte};
    // Every exit that is not cancelled counts, with no CFOP list; the sum is rounded once.
    return parteOuZero(p, [&] {
               return somar(chave, Tabela::Notas, col("VAL_ICMS_CALC"),
                            QStringLiteral("TIPO = '2' AND CANCELADA = '0'"));
           })
        .arredondada();
}

// ---- regimes 3, 6 and 7 -----------------------------------------------------------------------

Moeda ApuraAtacadista(const ChaveDeclaracao &chave)
{
    const Procedimento p{"ApuraAtacadista", R::Suporte};
    const Moeda entradas =
        parteOuZero(p, [&] { return entradasTributaveis(chave, cfopForaDe(cfop::AtacadistaEntradasExcluidos)); });
    const Moeda fretes = parteOuZero(p, [&] { return transporteEntradas(chave); });
    // Entries arrive already rounded, while freight arrives at full precision; the total is
    // rounded once here.
    return (entradas + fretes).arredondada();
}

Itens ApuraMedicamentos(const ChaveDeclaracao &chave)
{
    const Procedimento p{"ApuraMedicamentos", R::Suporte};
    // CFOP 1000–1999 and 2000–2999 split both the invoices and the entry freight into the bases of
    // items 50 and 51.
    const QString internas = QStringLiteral("CFOP BETWEEN 1000 AND 1999");
    const QString interestaduais = QStringLiteral("CFOP BETWEEN 2000 AND 2999");
    const Moeda a = parteOuZero(p, [&] {
                        return entradasTributaveis(chave, internas + QStringLiteral(" AND ")
                                                              + cfopForaDe(cfop::MedicamentoInternasExcluidos));
                    })
                    + parteOuZero(p, [&] { return transporteEntradas(chave, internas); });
    const Moeda b = parteOuZero(p, [&] {
                        return entradasTributaveis(chave, interestaduais + QStringLiteral(" AND ")
                                                              + cfopForaDe(cfop::MedicamentoInterestaduaisExcluidos));
                    })
                    + parteOuZero(p, [&] { return transporteEntradas(chave, interestaduais); });
    // Both taxes are taken on the unrounded bases a and b, while items 50 and 51 show the rounded
    // bases. Item 52 can therefore differ from 3 % of the amount shown in item 50.
    const Moeda imposto52 = aplicarTaxa(a, taxas::MedicamentoInternas);
    const Moeda imposto53 = aplicarTaxa(b, taxas::MedicamentoInterestaduais);
    return {
        {item::Faturamento, (a + b).arredondada()},
        {item::Base50, a.arredondada()},
        {item::Base51, b.arredondada()},
        {item::Imposto52, imposto52},
        {item::Imposto53, imposto53},
        // The debit is the two amounts as shown, each already in cents.
        {item::DebitoSaidas, imposto52 + imposto53},
    };
}

Moeda ApuraAtacadistaSaidas(const ChaveDeclaracao &chave)
{
    // R::Linha, as for item 020. A failed part shows tratarErro's box and counts as 0.
    const Procedimento p{"ApuraAtacadistaSaidas", R::Linha};
    const Moeda notas = parteOuZero(p, [&] {
        return somar(chave, Tabela::Notas, col("VAL_TOT_NOTA"),
                     QStringLiteral("TIPO = '2' AND CANCELADA = '0' AND ")
                         + cfopForaDe(cfop::AtacadistaSaidasExcluidos));
    });
    const Moeda fretes = parteOuZero(p, [&] {
        return somar(chave, Tabela::Transporte, col("VAL_TOT_NOTA"), TransporteSaidasTributadas);
    });
    // Exits and freight are added at full precision and rounded once.
    return (notas + fretes).arredondada();
}

}  // namespace pelk::apuracao
