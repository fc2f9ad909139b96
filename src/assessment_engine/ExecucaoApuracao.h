#pragma once
// The assessment run of one declaration, free of widgets: the sheet's amounts in, every item the
// run leaves out, with the payment lines it fills and the message the form must still show.
//
// The declaration form calls it through the typed seam the assessment sheet registers
// (ExtensoesDec0003.h, RegistroExecucaoApuracao.h); the prints, the file writer and the imports
// call it directly, with the input built from what is stored (entradaGuardada) and the result
// stored without a form (gravarApuracao, or apurarEGravar for the three steps at once).
//
// A full run, in its order: item 011 at zero when the incentive sheet is not shown; the clearing
// of the layout for the regime and period; the regime's accumulations from the stored documents
// and its rate rules; the totals of debits (005) and credits (027), the tax due (010 to 014) with
// the credit check; and the payment lines 05 (substitution tax), 07 and 10 (other-credit detail)
// and 12 (FECOP).
#include "ApuracaoItens.h"
#include "EntradaApuracao.h"
#include "ItensDeclaracao.h"

#include <QMap>
#include <QString>
#include <functional>
#include <optional>

namespace pelk::apuracao {

using formulario::AlcanceApuracao;
using formulario::AvisoApuracao;
using formulario::EntradaApuracao;
using formulario::ResultadoApuracao;
using formulario::ResultadoGravacao;

// Columns of a payment line the assessment writes.
namespace colunaRecolhimento {
constexpr int Apurado = 1;
constexpr int ARecolher = 3;
}  // namespace colunaRecolhimento

// The run. A full run reports its progress as the form's bar shows it: under regime 1 10, 20, 25,
// 30, 35, 40, 50, 55, 90 and 100, under the others 10 and 100; the partial ones report nothing.
ResultadoApuracao apurar(const EntradaApuracao &entrada, const std::function<void(int)> &progresso = {});

// The input of a full run from what is stored, as the sheet shows it once loaded: every box at
// its stored amount (0 when none), the detail lines the period lists with their stored amounts,
// item 023 as their total where the detail feeds it (every regime but 2, 3, 6 and 7), and the
// taxpayer's special-FECOP flag and incentive code. nullopt when a read failed (its box shown).
std::optional<EntradaApuracao> entradaGuardada(const ChaveDeclaracao &chave, Regime regime);

// Items 1 to 57 as the save stores them: the boxes, the detail lines by the period's items, 0
// for every item without a box or line (its stored row goes). An item of the period whose line
// the detail does not list is left out, so what is stored for it stays.
QMap<int, Moeda> itensParaGravar(int periodo, const QMap<int, Moeda> &caixas,
                                 const QMap<int, std::optional<Moeda>> &detalhe);

// Regime 3: the bases at 4 % and at the period's rate (items 50 and 51) may not exceed the
// month's entries (item 40). The refusal's text, or nothing when the save may go on.
std::optional<QString> recusaAtacadista(Regime regime, int periodo, const QMap<int, Moeda> &caixas);

// Stores the result without a form: items 1 to 57 in one transaction through the item writer,
// then the declaration's state "1" with the assessment version, only when everything was stored.
ResultadoGravacao gravarApuracao(const ChaveDeclaracao &chave, Regime regime, const ResultadoApuracao &resultado);

// The full run of a declaration from what is stored, stored.
ResultadoGravacao apurarEGravar(const ChaveDeclaracao &chave, Regime regime,
                                const std::function<void(int)> &progresso = {});

}  // namespace pelk::apuracao
