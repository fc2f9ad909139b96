#pragma once
// The accumulations of each regime: the stored documents of a declaration summed into the
// assessment items, free of the sheet. Each function returns the amounts its items receive,
// already brought to cents as the sheet shows and stores them; the assessment run
// (ExecucaoApuracao.h) puts them on its sheet. These functions write no table.
//
// A query that fails is reported as the declaration form's procedure reports it (the database
// message, then the procedure's box) and its part counts as 0, unless said otherwise.
#include "ApuracaoItens.h"
#include "Moeda.h"

#include <optional>

namespace pelk::apuracao {

// ---- regime 1 NORMAL ------------------------------------------------------------------------

// Item 020, credits by entries: the ICMS of the entry invoices outside the 49 codes, the ICMS
// of FOB entry transport (CFOP 1000–3999) and the substitution tax of entries 1401/2401; each
// part rounded to cents before they are added. Under other regimes the sheet keeps item 020 as
// it is (the invoice lists recompute it only under regime 1).
Moeda Acumular_CreditosEntradas(const ChaveDeclaracao &chave);
// Item 022, credit by transfer or refund (entries 1601, 1602, 1603, 2603). nullopt when the
// query failed: the box keeps its text.
std::optional<Moeda> Acumular_CreditosTranferencia(const ChaveDeclaracao &chave);
// Item 002, transfer of accumulated credits (exits 5601, 5602, 5603, 6603 not cancelled).
// nullopt when the query failed.
std::optional<Moeda> Acumular_TranfCreditos(const ChaveDeclaracao &chave);
// Item 40, turnover: exits outside the 174 codes, cash-register gross sales less the CANC,
// ISS, PREF and DESC situations, series-D sales and exit transport; added unrounded.
Moeda Acumular_Faturamento(const ChaveDeclaracao &chave);
// Item 001, debits by outputs: the ICMS of exits outside the 23 codes, the ICMS debit of every
// cash-register situation, the series-D tax withheld and the ICMS of exit transport 5000–7999
// (not 5932, 6932); added unrounded.
Moeda Acumular_DebitoSaidas(const ChaveDeclaracao &chave);
// The five in the run's order: items 020, 022, 002, 40, 001 (022 and 002 absent when their
// query failed).
Itens ApuraNormal(const ChaveDeclaracao &chave);

// ---- regimes 2 MICROEMPRESA and 4 CONSTRUTORA ----------------------------------------------

// Items 40 (taxable entries of the 14 codes) and 001 (2,4 % of it).
Itens ApuraMicroempresa(const ChaveDeclaracao &chave);
// Items 40 (taxable interstate and foreign entries of the 27 codes, plus the whole total of
// FOB entry freight of the 12 codes) and 001 (3 % of it).
Itens ApuraConstrutora(const ChaveDeclaracao &chave);
// Item 003 of regime 4: the ICMS of every exit invoice not cancelled. The caller totals the
// debits afterwards.
Moeda Acumular_OutrosDebitosConstrutora(const ChaveDeclaracao &chave);

// ---- regimes 3 ATACADISTA ENTRADAS, 6 MEDICAMENTO, 7 ATACADISTA SAÍDAS ----------------------

// Item 40 of regime 3: taxable entries outside list R3 plus the base of every entry transport
// document not cancelled.
Moeda ApuraAtacadista(const ChaveDeclaracao &chave);
// Regime 6: items 40, 50 (intrastate entries), 51 (interstate entries), 52 (3 % of 50),
// 53 (6 % of 51) and 001 (52 + 53 as shown).
Itens ApuraMedicamentos(const ChaveDeclaracao &chave);
// Item 40 of regime 7: exits not cancelled outside list S7 plus exit transport 5000–7999
// (not 5932, 6932).
Moeda ApuraAtacadistaSaidas(const ChaveDeclaracao &chave);

}  // namespace pelk::apuracao
