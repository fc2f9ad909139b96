/*
 * Computes the incentive and presumed-credit grids of the incentive sheet from a month's boxes
 * (307 turnover, 308 debits, 309 credits, 306 threshold). Each typed row holds a turnover or base
 * in column 1 and a debit in column 2. calcularLinha fills that row's later columns, and acumular
 * runs it over rows 1 onward before writing row 0 as what the boxes leave over, returning the
 * sheet's totals. validar checks the typed sums against the boxes, and itensParaGravar turns boxes
 * and cells into the items to store.
 */
#include "IncentivoFiscal.h"
#include "ApuracaoExato.h"
#include "ApuracaoPeriodos.h"
#include "ApuracaoSomas.h"

#include <iterator>

namespace pelk::apuracao::incentivo {

namespace {

// Rate of each row (row 0, the remainder row, has none), in ten-thousandths.
constexpr qint64 TaxasIncentivo[] = {0, 4800, 6000, 7000, 10000, 5000, 8000, 9000};
// The presumed-credit rows use the same scale as the incentive rows: 6000 is the 60 % of its
// label.
constexpr qint64 TaxasCredito[] = {0, 6000, 7500, 8000, 10000};
const char *const RotulosIncentivo[] = {"0%", "48%", "60%", "70%", "100%", "50%", "80%", "90%"};
const char *const RotulosCredito[] = {"0%", "60%", "75%", "80%", "100%"};
// linhas() counts rows from the label arrays while taxaDaLinha indexes the rate arrays by that
// count, so the two must stay the same length.
static_assert(std::size(TaxasIncentivo) == std::size(RotulosIncentivo));
static_assert(std::size(TaxasCredito) == std::size(RotulosCredito));

// Row 0 and any row outside the variant give a zero rate; any other row passes its ten-thousandths
// to taxa.
Moeda taxaDaLinha(Variante v, int linha)
{
    if (linha <= 0 || linha >= linhas(v))
        return Moeda();
    return taxa(v == Variante::Incentivo ? TaxasIncentivo[linha] : TaxasCredito[linha]);
}

Moeda zeroSeNegativo(Moeda m)
{
    return m > Moeda() ? m : Moeda();
}

// A computed cell of a typed row: the amount when above zero, empty otherwise.
Celula sePositivo(Moeda m)
{
    return m > Moeda() ? Celula(m) : Celula();
}

// Columns run 1 to 5 for the incentive variant and 1 to 4 for the presumed credit.
int ultimaColuna(Variante v)
{
    return colunas(v) - 1;
}

// The turnover the presumed credit is measured against: above the threshold for code 3.
Moeda faturamentoBase(const Caixas &c, int komr)
{
    // Example under code 3: box 307 at 1000 and box 306 at 400 give 600; box 306 at 1200 gives 0.
    return komr == KomrAmpliacao ? zeroSeNegativo(c.b307 - c.b306) : c.b307;
}

namespace dados {
constexpr int FaturamentoProducao[] = {
    // in-state (17)
    5101, 5103, 5105, 5111, 5113, 5116, 5118, 5122, 5151, 5155, 5401, 5402, 5408, 5414, 5551, 5552, 5553,
    // interstate (19): 6107, 6124 and 6125 have no in-state counterpart here
    6101, 6103, 6105, 6107, 6111, 6113, 6116, 6118, 6122, 6151, 6155, 6401, 6408, 6414, 6551, 6552, 6553, 6124,
    6125};
// 17 in-state codes plus 19 interstate codes.
static_assert(std::size(FaturamentoProducao) == 36);
}  // namespace dados

}  // namespace

const ListaCfop CfopFaturamentoProducao = {dados::FaturamentoProducao, int(std::size(dados::FaturamentoProducao))};

// Row 0, the remainder row, is counted, which gives 8 incentive rows and 5 presumed-credit rows.
int linhas(Variante v)
{
    return v == Variante::Incentivo ? int(std::size(RotulosIncentivo)) : int(std::size(RotulosCredito));
}

int colunas(Variante v)
{
    return v == Variante::Incentivo ? 6 : 5;
}

QString rotulo(Variante v, int linha)
{
    if (linha < 0 || linha >= linhas(v))
        return QString();
    return QString::fromLatin1(v == Variante::Incentivo ? RotulosIncentivo[linha] : RotulosCredito[linha]);
}

// The stride matches the computed columns, so rows never share an item: incentive row 1, column 1
// is 316 and row 7, column 5 is 350; presumed-credit row 0 spans 371–374 and row 4, column 4 is
// 390.
int itemDaCelula(Variante v, int linha, int coluna)
{
    return v == Variante::Incentivo ? 310 + 5 * linha + coluna : 370 + 4 * linha + coluna;
}

// a·b/c to the cent, rounded half away from zero when c is positive. The product of two
// ten-thousandth amounts needs 128 bits, and c must not be zero, which callers guard through box
// 307 > 0. Example: 100.00·30.00/300.00 gives 10.00, and 1·1/3 gives 0.33.
Moeda proporcao(Moeda a, Moeda b, Moeda c)
{
    const __int128 num = __int128(a.dezMilesimos()) * b.dezMilesimos();
    const __int128 den = __int128(c.dezMilesimos()) * 100;   // to cents
    __int128 q = num / den;
    const __int128 r = num % den;
    if (r * 2 >= den)
        ++q;
    else if (r * 2 <= -den)
        --q;
    return Moeda::deCentavos(qint64(q));
}

Linha calcularLinha(Variante v, int linha, const Linha &celulas, const Caixas &c, int komr)
{
    // Computed columns are always recomputed from scratch, so a row whose inputs stop qualifying
    // loses its old results.
    Linha r = celulas;
    for (int col = 3; col <= ultimaColuna(v); ++col)
        r[col] = Celula();
    const Moeda primeira = valor(celulas[1]);
    const Moeda debito = valor(celulas[2]);
    if (linha <= 0 || linha >= linhas(v) || primeira <= Moeda() || debito <= Moeda())
        return r;

    if (v == Variante::Incentivo) {
        // The base's share of the month's credits, and the incentive on what is left of its debit.
        Moeda credito, apurado;
        // With no turnover in box 307, both amounts stay 0 and nothing is incentivised. Example:
        // base 100, box 309 at 300 and box 307 at 1000 give a credit of 30; a debit of 50 leaves
        // 20, and row 1 (48 %) yields 9.60.
        if (c.b307 > Moeda()) {
            credito = proporcao(primeira, c.b309, c.b307);
            apurado = debito - credito;
        }
        const Moeda incentivado = aplicarTaxa(apurado, taxaDaLinha(v, linha));
        r[3] = sePositivo(credito);
        r[4] = sePositivo(apurado);
        r[5] = sePositivo(incentivado);
        return r;
    }

    // Presumed credit. The credits to reverse are the row's turnover times the credit basis over
    // the turnover basis; for code 3 both bases are scaled by the same share of box 307 (turnover
    // above the threshold), so the quotient is the row's turnover times 309 over 307 in either
    // case. Code 4 reverses nothing row by row.
    Moeda estorno, basePresumido;
    // Nothing is presumed without a positive turnover base. The check on box 307 also keeps
    // proporcao from dividing by zero.
    if (faturamentoBase(c, komr) > Moeda()) {
        if (komr != KomrImplantacao && c.b307 > Moeda())
            estorno = proporcao(primeira, c.b309, c.b307);
        basePresumido = debito;
    }
    r[3] = sePositivo(estorno);
    r[4] = sePositivo(aplicarTaxa(basePresumido, taxaDaLinha(v, linha)));
    return r;
}

Totais acumular(Variante v, Grade &grade, const Caixas &c, int komr)
{
    Totais t;
    const int n = linhas(v);
    // A shorter grid is grown, so every row up to n exists before it is indexed.
    if (grade.size() < n)
        grade.resize(n);
    for (int linha = 1; linha < n; ++linha)
        grade[linha] = calcularLinha(v, linha, grade[linha], c, komr);

    if (v == Variante::Incentivo) {
        Moeda rf = c.b307, rd = c.b308, rc = c.b309, total;
        for (int linha = 1; linha < n; ++linha) {
            const Linha &l = grade[linha];
            rf -= valor(l[1]);
            rd -= valor(l[2]);
            rc -= valor(l[3]);
            total += valor(l[5]);
            // The numbers of the rows the user filled are collected as digits, for example "13"
            // for rows 1 and 3, which linhaIncentivoAceita reads.
            if (valor(l[1]) > Moeda() || valor(l[2]) > Moeda())
                t.preenchidas += QString::number(linha);
        }
        Linha &resto = grade[0];
        resto[1] = zeroSeNegativo(rf);
        resto[2] = zeroSeNegativo(rd);
        resto[3] = zeroSeNegativo(rc);
        // The remainder row's column 4 is the debit left after the credit left, both taken before
        // flooring.
        resto[4] = zeroSeNegativo(rd - rc);
        t.b310 = zeroSeNegativo(total);
        return t;
    }

    Moeda rf = c.b307, rd, rc = c.b309, estornos, presumido;
    if (komr == KomrAmpliacao) {
        // Under code 3 the remainder is measured above the threshold, and the credit is scaled to
        // match. Example: box 309 at 300, box 307 at 1000 and box 306 at 400 give rf 600 and rc
        // 180.
        rf = faturamentoBase(c, komr);
        rc = c.b307 > Moeda() && rf > Moeda() ? proporcao(c.b309, rf, c.b307) : Moeda();
    } else if (komr == KomrImplantacao) {
        rc = Moeda();
    }
    for (int linha = 1; linha < n; ++linha) {
        const Linha &l = grade[linha];
        rf -= valor(l[1]);
        rd -= valor(l[2]);
        rc -= valor(l[3]);
        estornos += valor(l[3]);
        presumido += valor(l[4]);
    }
    Linha &resto = grade[0];
    resto[1] = zeroSeNegativo(rf);
    resto[2] = zeroSeNegativo(rd);
    resto[3] = zeroSeNegativo(rc);
    resto[4] = Moeda();
    // Under code 4 claiming any presumed credit reverses all the month's credits.
    if (komr == KomrImplantacao && presumido > Moeda())
        estornos = c.b309;
    t.b305 = zeroSeNegativo(estornos);
    t.b310 = zeroSeNegativo(presumido);
    return t;
}

std::optional<QString> validar(Variante v, const Grade &grade, const Caixas &c, int komr, Moeda item001,
                               Moeda item020)
{
    // Checks run in order and only the first failure's message is returned.
    if (c.b308 < item001)
        return QStringLiteral("Total do Débito não pode ser menor ao Apurado nas Saídas ou Prestações");
    if (c.b309 < item020)
        return QStringLiteral("Total do Crédito não pode ser menor ao Apurado nas Entradas ou Prestações");

    Moeda rf = v == Variante::Incentivo ? c.b307 : faturamentoBase(c, komr);
    Moeda rd = c.b308;
    // A grid shorter than the variant is read only as far as it goes.
    for (int linha = 1; linha < linhas(v) && linha < grade.size(); ++linha) {
        rf -= valor(grade[linha][1]);
        rd -= valor(grade[linha][2]);
    }
    if (rf < Moeda()) {
        if (v == Variante::Incentivo)
            return QStringLiteral("Somatório da Base de Calculo não pode ser maior que o Total do Faturamento");
        if (komr == KomrAmpliacao)
            return QStringLiteral("Somatório do Faturamento não pode ser maior que o Total do Faturamento - "
                                  "Patamar de Faturamento");
        return QStringLiteral("Somatório do Faturamento não pode ser maior que o Total do Faturamento");
    }
    if (rd < Moeda())
        return QStringLiteral("Somatório do ICMS Débito não pode ser maior que o Total dos Débitos");
    return std::nullopt;
}

QMap<int, Moeda> itensParaGravar(Variante v, const Grade &grade, const Caixas &c)
{
    QMap<int, Moeda> itens;
    // Every item of the range starts at 0, so a cell stored before and now empty is overwritten.
    for (int i = PrimeiroItem; i <= UltimoItem; ++i)
        itens.insert(i, Moeda());
    itens[caixa::Debitos] = c.b308;
    itens[caixa::Creditos] = c.b309;
    itens[caixa::Faturamento] = c.b307;
    itens[caixa::Total] = c.b310;
    if (v == Variante::Incentivo) {
        itens.insert(itemApuracao::DeducoesIncentivos, zeroSeNegativo(c.b310));
    } else {
        itens[caixa::EstornoCredito] = c.b305;
        itens[caixa::Patamar] = c.b306;
        itens.insert(itemApuracao::CreditoPresumido, zeroSeNegativo(c.b310));
        itens.insert(itemApuracao::EstornoCreditos, zeroSeNegativo(c.b305));
    }
    for (int linha = 0; linha < linhas(v) && linha < grade.size(); ++linha) {
        const Linha &l = grade[linha];
        // A row, including remainder row 0, is stored only when both its turnover and its debit
        // are positive.
        if (valor(l[1]) <= Moeda() || valor(l[2]) <= Moeda())
            continue;
        for (int col = 1; col <= ultimaColuna(v); ++col)
            itens[itemDaCelula(v, linha, col)] = valor(l[col]);
    }
    return itens;
}

bool linhaIncentivoAceita(int linha, const QString &preenchidas, int periodo)
{
    // Row numbers are single digits, so a character search in the filled rows is enough.
    auto tem = [&](const char *digitos) {
        for (const char *d = digitos; *d; ++d)
            if (preenchidas.contains(QLatin1Char(*d)))
                return true;
        return false;
    };
    // A row is refused when a conflicting row is filled: for example, with "3" filled, row 1 is
    // refused and row 2 accepted. Rows 5 to 7 exist only from PeriodoNovasFaixas on.
    switch (linha) {
    case 1: return !tem("234");
    case 2: return !tem("1");
    case 3: return !tem("14");
    case 4: return !tem("13");
    case 5:
    case 6:
    case 7: return periodo >= PeriodoNovasFaixas;
    default: return false;   // the remainder row and no row at all
    }
}

bool linhaCreditoAceita(int linha, int komr)
{
    if (linha <= 0 || linha >= linhas(Variante::CreditoPresumido))
        return false;
    // Under code 3 only row 2, labelled 75 %, may be used.
    return komr != KomrAmpliacao || linha == 2;
}

Moeda faturamentoProducao(const ChaveDeclaracao &chave)
{
    // Total value of the notes with TIPO '2' and CANCELADA '0' whose CFOP is one of the 36 listed.
    return somar(chave, Tabela::Notas, QStringLiteral("VAL_TOT_NOTA"),
                 QStringLiteral("TIPO = '2' AND CANCELADA = '0' AND ") + cfopEm(CfopFaturamentoProducao));
}

}  // namespace pelk::apuracao::incentivo
