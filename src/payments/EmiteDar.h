#pragma once
// Issuing one DAR: the collection code for a revenue code and amount of the open declaration,
// a new slip filled with it, and its preview.
#include "Moeda.h"

#include <QString>
#include <memory>

class QWidget;

namespace pelk::relatorios {
class VisualizadorRelatorio;
}

namespace pelk::recolhimento {

class RptDare;

// What the payments sheet hands over; the taxpayer and the period are the open declaration's.
struct PedidoDar {
    QString codigoReceita;      // "113387"
    Moeda valor;                // the amount to pay
    QString descricaoReceita;   // the chosen option's caption (box 08)
    QString observacao;         // the sheet's DAR note, printed in capitals
};

// Box 09: the two fixed paragraphs on the special due dates and the note in capitals, each part
// after a CR.
QString textoObservacaoDar(const QString &observacao);

// The filled slip, initialised and not shown; nullptr, with the reason in *motivo, when no code
// can be made for the request. A bar code that cannot be drawn leaves the slip without its
// picture, after a message.
std::unique_ptr<RptDare> montarDar(const PedidoDar &pedido, QString *motivo = nullptr);

// Builds the slip and opens its preview (the slip is discarded when the preview closes). A
// refused request shows its reason and opens nothing (nullptr).
relatorios::VisualizadorRelatorio *emitirDar(const PedidoDar &pedido, QWidget *pai = nullptr);

}  // namespace pelk::recolhimento
