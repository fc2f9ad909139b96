#pragma once
// Opening a declaration from the declaration list: the period box's rules, the regimes'
// validity windows, the IE check digit, the regime preset of a taxpayer, and "Editar
// Declaração" itself, which writes the current-declaration context and then, by type,
// asks for the declaration form, records a declaration without movement or creates a
// RETIFICADORA from the ORIGINAL of the period. Nothing here knows a widget: the list
// passes its three choices in and does what the result asks for.
#include "EscolhaDeclaracao.h"

#include <QDate>
#include <QString>

namespace pelk::declaracoes {

// ---- the period box ---------------------------------------------------------------------

// What leaving the period box does to its text.
struct AjustePeriodo {
    QString texto;       // the box's new text
    QString mensagem;    // refusal shown to the user ("" when none)
    bool recusado = false;   // the box is emptied and gets the focus back
};

// "MMYY" and "MMYYYY" become "MM/YYYY"; a month and year written with "/" or "-" are written
// "MM/YYYY"; a period whose first day lies after today plus 40 days is refused.
AjustePeriodo ajustarPeriodo(const QString &texto, const QDate &hoje);

// ---- regime, IE ---------------------------------------------------------------------------

// The refusal of a regime for a period outside the regime's validity window; "" when the
// regime may be used for that period.
QString recusaRegimePeriodo(Regime regime, const Periodo &periodo);

// The IE has nine digits and the last one is its check digit.
bool ieValida(qint64 ie);

// The regime to preset for the taxpayer: that of its latest declaration from 01/2007 on
// (the highest type code deciding within a period), else the regime it is registered under;
// 0 when neither gives one.
int BuscarRegimeAnterior(qint64 ie);

// ---- "Editar Declaração" -----------------------------------------------------------------

enum class ResultadoAbertura {
    Nada,                  // refused, declined or the copy failed: the list stays as it is
    FocoRegime,            // no regime chosen: the regime list gets the focus
    AbrirFormulario,       // the declaration form opens on the current declaration
    RecarregarLista,       // a declaration was recorded (or already was): reload the list
};

// "Editar Declaração" for the taxpayer of the header strip (pelk::Contexto). Shows its own
// messages and questions. Once the choices are well formed it writes the period and type
// into the header strip and the regime into the context (they stay when a later rule
// refuses), and the declaration's state into the type's tag when it gets that far.
ResultadoAbertura abrirDeclaracao(const EscolhaDeclaracao &escolha);

// Creates the taxpayer's RETIFICADORA of the period as a copy of its ORIGINAL, header (state
// "0", the context's regime) and rows together in one transaction: either all of it is
// stored or nothing is. Reports its own failures; true when the copy was committed.
bool criarRetificadora(qint64 ie, const Periodo &periodo);

}  // namespace pelk::declaracoes
