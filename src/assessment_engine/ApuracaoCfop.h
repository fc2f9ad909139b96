#pragma once
// The CFOP lists that decide which documents enter which assessment item. They are data: each
// keeps the codes in their stored order (two lists hold 2406 twice) and its count is checked
// where it is defined.
#include <QString>

namespace pelk::apuracao {

struct ListaCfop {
    const int *codigos;
    int quantidade;

    bool contem(int cfop) const;
    // "1551, 1552, …" for an IN (…) of the queries.
    QString sql() const;
};

namespace cfop {
// Regime NORMAL.
extern const ListaCfop CreditoEntradasExcluidos;   // 49: entries whose ICMS is no credit (item 020)
extern const ListaCfop SubstituicaoCreditada;      // 2: entries whose substitution tax is credited (item 020)
extern const ListaCfop CreditoTransferencia;       // 4: entries of credit transfer or refund (item 022)
extern const ListaCfop TransferenciaCreditos;      // 4: exits that transfer credits (item 002)
extern const ListaCfop FaturamentoExcluidos;       // 174: exits outside the turnover (item 40)
extern const ListaCfop SaidasSemDebito;            // 23: exits outside the debit (item 001, regime 1)
// Microenterprise and construction.
extern const ListaCfop EntradasMicroempresa;       // 14
extern const ListaCfop EntradasConstrutora;        // 27
extern const ListaCfop FretesConstrutora;          // 12: transport entries of regime 4
// Wholesale and medicine.
extern const ListaCfop AtacadistaEntradasExcluidos;   // R3: 62 (61 distinct)
extern const ListaCfop MedicamentoInternasExcluidos;  // M1: 30
extern const ListaCfop MedicamentoInterestaduaisExcluidos;   // M2: 29 (28 distinct)
extern const ListaCfop AtacadistaSaidasExcluidos;     // S7: 23
// Substitution tax of payment line 05.
extern const ListaCfop SubstituicaoSaidasExcluidos;   // 4: exits 5000–5999 left out
extern const ListaCfop DevolucoesSubstituicao;        // 3: returned sales whose substitution tax is deducted
}  // namespace cfop

}  // namespace pelk::apuracao
