#include "OutrosCreditos.h"
#include "Erro.h"
#include "ModPelk.h"
#include "Recordset.h"

#include <iterator>

namespace pelk::apuracao {

namespace {

// Which occurrences each period lists: those whose item code is left out are skipped, the
// others are numbered from the first item up to the last one the period stores.
struct FaixaCreditos {
    int ate;                       // last period of the row (YYYYMM)
    int primeiro;                  // item of the first line
    int ultimo;                    // item of the last line the assessment items store
    const char *const *excluidos;  // TOD_ITEM_TAX left out
    int quantidadeExcluidos;
};

const char *const ExcluidosAte200808[] = {"036", "037"};
const char *const ExcluidosAte201002[] = {"030", "036", "037"};
const char *const ExcluidosAte201202[] = {"030", "037"};
const char *const ExcluidosDepois[] = {"030"};

// Before 200809 the save stores items 030 to 035 only: lines 036 and 037 would take amounts
// that no save keeps, so they are not offered.
const FaixaCreditos Faixas[] = {
    {200808, 30, 35, ExcluidosAte200808, int(std::size(ExcluidosAte200808))},
    {201002, 31, 35, ExcluidosAte201002, int(std::size(ExcluidosAte201002))},
    {201202, 31, 36, ExcluidosAte201202, int(std::size(ExcluidosAte201202))},
    {999999, 31, 37, ExcluidosDepois, int(std::size(ExcluidosDepois))},
};

const FaixaCreditos &faixa(int periodo)
{
    for (const FaixaCreditos &f : Faixas)
        if (periodo <= f.ate)
            return f;
    return Faixas[std::size(Faixas) - 1];
}

bool excluido(const FaixaCreditos &f, const QString &itemTax)
{
    const QString codigo = itemTax.trimmed();
    for (int i = 0; i < f.quantidadeExcluidos; ++i)
        if (codigo == QLatin1String(f.excluidos[i]))
            return true;
    return false;
}

// Occurrence N00004 showed another legal basis before 201203.
const char *const BaseLegalN00004Antiga =
    "Imposto recolhido correspondente ao estoque apurado por desenquadramento do regime de MEE ou Simples "
    "Nacional e do Imposto pago por situação Irregular conforme Artigo 247 do Decreto 13.500/2008.";
constexpr int PeriodoNovaBaseN00004 = 201203;

QString numeroItem(int item)
{
    return QStringLiteral("%1").arg(item, 3, 10, QLatin1Char('0'));
}

}  // namespace

// ---- the lines ----------------------------------------------------------------------------------

QList<int> itensOutrosCreditos(int periodo)
{
    const FaixaCreditos &f = faixa(periodo);
    QList<int> itens;
    for (int item = f.primeiro; item <= f.ultimo; ++item)
        itens << item;
    return itens;
}

QList<LinhaCredito> linhasOutrosCreditos(int periodo, const QList<OcorrenciaCredito> &ocorrencias)
{
    const FaixaCreditos &f = faixa(periodo);
    QList<LinhaCredito> linhas;
    int item = f.primeiro;
    for (const OcorrenciaCredito &o : ocorrencias) {
        if (excluido(f, o.itemTax))
            continue;
        if (item > f.ultimo)
            break;
        const QString base = periodo < PeriodoNovaBaseN00004 && o.codigo.trimmed() == QLatin1String("N00004")
                                 ? QString::fromUtf8(BaseLegalN00004Antiga)
                                 : o.baseLegal;
        linhas.append({item, numeroItem(item) + QStringLiteral(" - ") + o.descricao + QStringLiteral(" --> ") + base});
        ++item;
    }
    return linhas;
}

QList<OcorrenciaCredito> lerOcorrenciasCredito()
{
    Recordset rs;
    QList<OcorrenciaCredito> lidas;
    ModPelk::AbreTabela(QStringLiteral("SELECT TOD_CODIGO, TOD_DESCRICAO, TOD_BASE_LEGAL, TOD_ITEM_TAX"
                                       " FROM PELK_OCORRENCIAS WHERE TOD_TIPO_EVENTO = '1' ORDER BY TOD_CODIGO"),
                        rs);
    if (!rs.aberto())
        PELK_RAISE(3704u, QStringLiteral("Recordset"),
                   QStringLiteral("Operação não permitida quando o objeto está fechado."));
    for (; !rs.eof(); rs.moveNext())
        lidas.append({rs.texto(QStringLiteral("TOD_CODIGO")), rs.texto(QStringLiteral("TOD_DESCRICAO")),
                      rs.texto(QStringLiteral("TOD_BASE_LEGAL")), rs.texto(QStringLiteral("TOD_ITEM_TAX"))});
    ModPelk::FechaRS(rs);
    return lidas;
}

// ---- the total and the payment lines ------------------------------------------------------------

LinhaAntecipacao linhaAntecipacao(Moeda valor, Moeda pago)
{
    if (pago.zero())
        return {valor, valor};
    const Moeda resto = valor - pago;
    return {valor, resto > Moeda() ? std::optional<Moeda>(resto) : std::nullopt};
}

ResultadoOutrosCreditos calcularOutrosCreditos(int periodo, const QList<ValorCredito> &linhas, Moeda recolhido07,
                                               Moeda recolhido10)
{
    ResultadoOutrosCreditos r;
    for (const ValorCredito &l : linhas) {
        r.total += l.valor;
        const QString item = l.texto.left(3);
        if (item == QLatin1String("032"))
            r.linha07 = linhaAntecipacao(l.valor, recolhido07);
        else if (item == QLatin1String("033") && periodo >= PeriodoAntecipacaoTotal)
            r.linha10 = linhaAntecipacao(l.valor, recolhido10);
    }
    return r;
}

}  // namespace pelk::apuracao
