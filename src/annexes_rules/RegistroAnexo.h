#pragma once
// What the annex record classes share: the declaration key of the annex tables (three integers)
// taken from the texts the callers pass, the issue date as the tables store it, and the reading
// of one row with bound values.
#include "Moeda.h"
#include "Recordset.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

namespace pelk::anexos::registro {

// A key text ("190000001", "201507", "1", " 120") as the number bound in its place: whole
// numbers as integers, others as doubles. A text that is no plain number raises, so it can
// never select other rows.
QVariant numeroChave(const QString &texto);
// The number a range bound begins with ("000120" is 120, "" is 0), bound as an integer when whole.
QVariant valorNumerico(const QString &texto);
// "dd/mm/yyyy" as the date columns store it; an invalid date gives "" (matches no row).
QString dataGravada(const QString &ddmmyyyy);
// The serial a caller passes, without the blanks around it (the rows hold it so).
QString serieSemBrancos(const QString &serie);

// A double as a statement writes it: invariant, point decimal, up to 15 significant digits
// (a 14-digit CNPJ in full), whole numbers without decimals.
QString numeroTexto(double v);

// Runs the query with its values bound into rs; true when it has a row. A query that cannot
// run has shown its box and raises here.
bool abrir(const QString &sql, const QVariantList &parametros, Recordset &rs);

// A column that must hold a value, read as an amount (Null raises).
Moeda moedaExigida(const QVariant &v);

}  // namespace pelk::anexos::registro
