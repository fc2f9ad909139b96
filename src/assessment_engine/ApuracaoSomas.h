#pragma once
// The aggregate queries of the assessment: exact sums over the rows of the open declaration,
// and the trap that turns a failed part into 0 with the box of the procedure it belongs to.
#include "ApuracaoCfop.h"
#include "ApuracaoItens.h"
#include "Moeda.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace pelk::apuracao {

enum class Tabela { Notas, Transporte, SerieD, Ecf, EcfSituacao };

// Sum of an amount column, or of an expression of amounts (built with valorOuZero, so a Null
// counts 0 inside it), over the declaration rows of the table that pass the filter; Null rows add
// nothing and a sum over no rows is 0. The engine's Sum() adds amounts exactly to the
// ten-thousandth whatever the number of rows. Raises when the query fails (the database layer has
// then shown the engine's message already).
Moeda somar(const ChaveDeclaracao &chave, Tabela tabela, const QString &expressao, const QString &filtro = {});

// The sums of one run, taken table by table. While an object of this class lives, somar() first only
// notes what it is asked (and answers 0); after consultar() it answers from one query per table
// that computes every noted sum of that table at once (each as Sum(CASE WHEN <filter> THEN <expr>
// END)), instead of one scan of the declaration's rows per sum. A sum it did not note, or a table
// whose query failed, is queried on its own as before, so a failure is reported by the procedure
// that needed it.
class SomasAgrupadas {
public:
    explicit SomasAgrupadas(const ChaveDeclaracao &chave);
    ~SomasAgrupadas();
    SomasAgrupadas(const SomasAgrupadas &) = delete;
    SomasAgrupadas &operator=(const SomasAgrupadas &) = delete;
    void consultar();

    struct Estado;

private:
    std::unique_ptr<Estado> m;
};

// A money column inside an expression, Null counting 0.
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
