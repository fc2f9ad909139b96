#pragma once
// The incentive sheet (sheet 7 of the declaration form) as plain computations: the production
// turnover, the rows of the two rate grids, their remainder row and totals, the checks before
// saving and the items the sheet stores. The sheet itself (FichaIncentivo.cpp) only moves
// amounts between these functions, its boxes and its grids.
//
// Two variants, chosen when the form opens and kept while it is open:
// - incentive (GrdIncentivo, 8 rows "0%", "48%", "60%", "70%", "100%", "50%", "80%", "90%"):
//   items 307–310 and 311–350; its total goes to assessment item 011;
// - presumed credit (GrdIncentivoCred, 5 rows "0%", "60%", "75%", "80%", "100%"), for KOMR codes
//   3 and 4 from 201209: items 305–310 and 371–390; its totals go to items 024 and 006.
// Row 0 is the remainder row; in rows 1 on the user types columns 1 and 2 and the others are
// computed. Every computed amount is brought to cents, so what a cell shows is what is stored
// and what the totals add up.
#include "ApuracaoCfop.h"
#include "ApuracaoItens.h"
#include "Moeda.h"

#include <QMap>
#include <QString>
#include <QVector>
#include <array>
#include <optional>

namespace pelk::apuracao::incentivo {

enum class Variante { Incentivo, CreditoPresumido };

// The boxes of the sheet (txtIncentivoFiscal(n) holds item n).
namespace caixa {
constexpr int EstornoCredito = 305;   // "Total Estorno de Crédito" (presumed credit only)
constexpr int Patamar = 306;          // "Patamar de Faturamento": typed (presumed credit, code 3)
constexpr int Faturamento = 307;      // "Total do Faturamento"
constexpr int Debitos = 308;          // "Total dos Débitos": item 005 less item 006
constexpr int Creditos = 309;         // "Total dos Créditos": item 027 less item 024
constexpr int Total = 310;            // "Total ICMS Incentivado" / "Total Credito Presumido"
}  // namespace caixa

constexpr int PrimeiroItem = 305;
constexpr int UltimoItem = 390;

// Assessment items the sheet's totals go to.
namespace itemApuracao {
constexpr int EstornoCreditos = 6;     // Txt_Item_006 "Estorno de Créditos - Lei 6.146/2011"
constexpr int DeducoesIncentivos = 11; // Txt_Item_011 "Deduções de Incentivos Ficais"
constexpr int CreditoPresumido = 24;   // Txt_Item_024 "Crédito Presumido - Lei 6.146/2011"
constexpr int DebitoSaidas = 1;        // Txt_Item_001, checked against box 308
constexpr int CreditoEntradas = 20;    // Txt_Item_020, checked against box 309
constexpr int TotalDebitos = 5;
constexpr int TotalCreditos = 27;
}  // namespace itemApuracao

// KOMR codes (IncentivoFiscalKOMR) that the rules name.
constexpr int KomrAmpliacao = 3;
constexpr int KomrImplantacao = 4;

// Rows and columns of a variant's grid.
int linhas(Variante v);    // 8 or 5
int colunas(Variante v);   // 6 or 5 (column 0 holds the row's caption)
// "0%", "48%", … by row.
QString rotulo(Variante v, int linha);

// The declaration item of a grid cell (rows from 0, columns 1 on): 310 + 5 × row + column in
// the incentive grid, 370 + 4 × row + column in the presumed-credit grid.
int itemDaCelula(Variante v, int linha, int coluna);

// A grid cell: nothing (shown empty, counts 0) or an amount.
using Celula = std::optional<Moeda>;
using Linha = std::array<Celula, 6>;   // columns 0 to 5; column 0 (the caption) is never read
using Grade = QVector<Linha>;

inline Moeda valor(const Celula &c) { return c.value_or(Moeda()); }

// The amounts of boxes 305 to 310 as the sheet holds them.
struct Caixas {
    Moeda b305, b306, b307, b308, b309, b310;
};

// What the totals pass leaves besides the grid.
struct Totais {
    Moeda b305;           // presumed credit only
    Moeda b310;
    QString preenchidas;  // incentive grid: rows 1–7 with a base or a debit, as digits ("25")
};

// Period from which the rows "50%", "80%" and "90%" of the incentive grid take amounts.
constexpr int PeriodoNovasFaixas = 200910;

// ---- computation ------------------------------------------------------------------------------

// a × b ÷ c brought to cents (half away from zero); c must be greater than zero.
Moeda proporcao(Moeda a, Moeda b, Moeda c);

// The computed columns of one row (1 on) of the grid, from its columns 1 and 2 and the boxes:
// incentive "ICMS - Crédito", "ICMS Apurado", "ICMS Incentivado"; presumed credit "Estorno de
// Crédito", "Crédito Presumido". A row without both a base and a debit above zero, and a result
// that is not above zero, leave their cells empty.
Linha calcularLinha(Variante v, int linha, const Linha &celulas, const Caixas &caixas, int komr);

// The totals pass: every typed row is recomputed from the current boxes (so a change of box
// 306, or of the assessment behind boxes 307–309, reaches the rows at once), then the
// remainder row, box 310, box 305 (presumed credit) and the filled-rows list.
Totais acumular(Variante v, Grade &grade, const Caixas &caixas, int komr);

// The checks before saving, in order; the first failure's message, or nothing when the sheet
// may be saved. The remainders are exact (fixed point).
std::optional<QString> validar(Variante v, const Grade &grade, const Caixas &caixas, int komr, Moeda item001,
                               Moeda item020);

// Items 305 to 390 as the save stores them (every item of the other variant, every cell of a
// row without both a base and a debit above zero and items 351 to 370 at 0), together with
// the assessment items the sheet fills: 011 in the incentive variant; 024 and 006 in the
// presumed-credit variant.
QMap<int, Moeda> itensParaGravar(Variante v, const Grade &grade, const Caixas &caixas);

// ---- typing rules -----------------------------------------------------------------------------

// Whether a key typed in this row of the incentive grid is taken (before the value filter):
// row 0 never; "48%" excludes "60%", "70%" and "100%" and "70%" and "100%" exclude each other
// (as the filled-rows list of the last totals pass says); "50%", "80%" and "90%" only from
// 200910.
bool linhaIncentivoAceita(int linha, const QString &preenchidas, int periodo);
// The same for the presumed-credit grid: row 0 never; code 3 only "75%".
bool linhaCreditoAceita(int linha, int komr);

// ---- the database -----------------------------------------------------------------------------

// The 36 exit codes of the production turnover (17 in-state, 19 interstate).
extern const ListaCfop CfopFaturamentoProducao;

// Box 307 of the presumed-credit variant: the totals of the declaration's outgoing invoices not
// cancelled (CANCELADA '0') under the 36 codes. Raises when the query fails.
Moeda faturamentoProducao(const ChaveDeclaracao &chave);

}  // namespace pelk::apuracao::incentivo
