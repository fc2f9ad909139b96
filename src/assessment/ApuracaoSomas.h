#pragma once
// The aggregate queries of the assessment: exact sums over the rows of the open declaration,
// and the trap that turns a failed part into 0 with the box of the procedure it belongs to.
#include "ApuracaoCfop.h"
#include "ApuracaoItens.h"
#include "Moeda.h"

#include <QString>
#include <functional>
#include <optional>

namespace pelk::apuracao {

enum class Tabela { Notas, Transporte, SerieD, Ecf, EcfSituacao };

// Sum of an amount expression (built with valorOuZero) over the declaration rows of the table that
// pass the filter; a sum over no rows is 0. The engine's Sum() adds amounts exactly to the
// ten-thousandth whatever the number of rows. Raises when the query fails (the database layer has
// then shown the engine's message already).
Moeda somar(const ChaveDeclaracao &chave, Tabela tabela, const QString &expressao, const QString &filtro = {});

// A money column, Null counting 0.
QString valorOuZero(const QString &coluna);
// Taxable value of an entry invoice: its total less the exempt and other amounts, 0 when not
// positive; an amount left empty counts 0, so an invoice without exempt or other amounts
// contributes its whole total.
QString baseCalculoReal();
// "CFOP IN (…)" / "CFOP NOT IN (…)".
QString cfopEm(const ListaCfop &lista);
QString cfopForaDe(const ListaCfop &lista);
// A tax-situation code as stored, without surrounding blanks and in capitals.
QString situacaoNormalizada();

// The declaration form procedure a computation stands for, as its error box names it.
struct Procedimento {
    const char *nome;
    enum class Redacao { Linha, Suporte } redacao;
};

// Runs one part of a procedure. A failure shows the procedure's error box (description, then
// "in PELK.Dec0003.<nome> at line", or the "Informe ao Suporte:" wording) and gives nullopt.
std::optional<Moeda> parte(const Procedimento &procedimento, const std::function<Moeda()> &calculo);
// The same where a failed part counts as 0.
Moeda parteOuZero(const Procedimento &procedimento, const std::function<Moeda()> &calculo);

}  // namespace pelk::apuracao
