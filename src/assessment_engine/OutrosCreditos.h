#pragma once
// The other-credit detail: declaration items 030 to 037, one line per occurrence of event "1" of
// PELK_OCORRENCIAS that the period uses, totalled into item 023 "Outros Créditos". Item 032 also
// becomes payment line "07 - Antecipação Parcial" and, after 201202, item 033 line
// "10 - Antecipação Total".
//
// On the declaration form the detail lives in the grid model abgCredito (FichaOutrosCreditos.h).
//
// Row i of the grid holds item itensOutrosCreditos(periodo)[i]: the assessment items' load and
// save go by that list. A line is listed only for the periods whose save stores its item, so an
// amount typed into the detail is never dropped by the save.
#include "Moeda.h"

#include <QList>
#include <QString>
#include <optional>

namespace pelk::apuracao {

// ---- the lines ----------------------------------------------------------------------------------

// One row of PELK_OCORRENCIAS of event "1".
struct OcorrenciaCredito {
    QString codigo;      // TOD_CODIGO
    QString descricao;   // TOD_DESCRICAO
    QString baseLegal;   // TOD_BASE_LEGAL
    QString itemTax;     // TOD_ITEM_TAX ("030" … "037")
};

struct LinhaCredito {
    int item;        // 30 … 37
    QString texto;   // "032 - <descrição> --> <base legal>"
};

// The items of the detail for the period (YYYYMM), in row order:
//   before 200809: 030–035; 200809–201002: 031–035; 201003–201202: 031–036; from 201203: 031–037.
QList<int> itensOutrosCreditos(int periodo);

// The lines of the period from the occurrences of event "1" in TOD_CODIGO order: the
// occurrences the period leaves out are skipped and the others numbered from the period's first
// item, as far as its last item.
QList<LinhaCredito> linhasOutrosCreditos(int periodo, const QList<OcorrenciaCredito> &ocorrencias);

// The occurrences of event "1" ordered by TOD_CODIGO. Raises when the query fails.
QList<OcorrenciaCredito> lerOcorrenciasCredito();

// ---- the total and the payment lines ------------------------------------------------------------

// A payment line fed by the detail: "ICMS Apurado" and "ICMS a Recolher" (nothing: the cell is
// emptied).
struct LinhaAntecipacao {
    Moeda apurado;
    std::optional<Moeda> aRecolher;
};

// The amount v less what was already paid: with nothing paid the whole amount; otherwise what
// is left when positive, else nothing.
LinhaAntecipacao linhaAntecipacao(Moeda valor, Moeda recolhido);

// One line of the detail as the grid holds it.
struct ValorCredito {
    QString texto;   // column 0
    Moeda valor;     // column 1 (empty is 0)
};

struct ResultadoOutrosCreditos {
    Moeda total;                                // item 023
    std::optional<LinhaAntecipacao> linha07;    // from the line "032"
    std::optional<LinhaAntecipacao> linha10;    // from the line "033", after 201202
};

// Payment lines the detail feeds.
constexpr int LinhaAntecipacaoParcial = 7;   // "07 - Antecipação Parcial"
constexpr int LinhaAntecipacaoTotal = 10;    // "10 - Antecipação Total"
// From this period the line "033" feeds payment line 10.
constexpr int PeriodoAntecipacaoTotal = 201203;

// The total of the detail and what it writes into payment lines 07 and 10, given what was
// already paid on them ("ICMS Recolhido").
ResultadoOutrosCreditos calcularOutrosCreditos(int periodo, const QList<ValorCredito> &linhas, Moeda recolhido07,
                                               Moeda recolhido10);

}  // namespace pelk::apuracao
