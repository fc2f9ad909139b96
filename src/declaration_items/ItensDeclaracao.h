#pragma once
// Loading and storing the numbered items of one declaration (rows of PELK_Itens_Declaracao,
// through PELK_Item), free of widgets.
//
// A store of several items is one transaction: either every item is written or none is. It
// never writes into a read-only declaration (stored state "3"), and it makes sure the
// declaration's header row exists first, since the items hang on it.
#include "ChaveDeclaracao.h"
#include "Moeda.h"

#include <QList>
#include <QMap>
#include <QString>
#include <optional>

namespace pelk::formulario {

using pelk::ChaveDeclaracao;

// The outcome of a store: ok, or why not (empty when the database layer has already shown
// its own box and there is nothing to add).
struct ResultadoGravacao {
    bool ok = false;
    QString motivo;
};

// The text of a refusal to write into a read-only declaration.
QString textoSomenteLeitura();

// True when the stored header of the declaration says read-only ("3").
bool declaracaoSomenteLeitura(const ChaveDeclaracao &chave);

// Stores the items (number → amount): zero removes a stored item and never creates one. One
// transaction (or, when the caller already holds one, inside it and failing to the caller, who
// rolls back). An amount beyond Moeda::maximo() refuses the whole store, with its message.
ResultadoGravacao gravarValores(const ChaveDeclaracao &chave, const QMap<int, Moeda> &valores);

// The stored amounts of those items, to the cent; a missing item is absent from the result.
// nullopt when a lookup failed (its box has been shown).
std::optional<QMap<int, Moeda>> lerValores(const ChaveDeclaracao &chave, const QList<int> &itens);

}  // namespace pelk::formulario
