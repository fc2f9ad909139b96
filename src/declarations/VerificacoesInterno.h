#pragma once
// Pieces the check procedures share: running a bound query and telling a failed statement
// from an empty result, and the carriage return that joins the lines of their messages.
#include "ModPelk.h"
#include "Recordset.h"

#include <QChar>
#include <QString>
#include <QVariantList>

namespace pelk::declaracoes::interno {

inline const QChar CR = QLatin1Char('\r');

// Runs the query into rs; true when the statement ran (rows or none). A statement the
// engine refuses has shown its box (ModPelk::AbreTabela) and gives false.
inline bool consultar(const QString &sql, Recordset &rs, const QVariantList &parametros)
{
    ModPelk::AbreTabela(sql, rs, parametros);
    return rs.aberto();
}

// The same, for procedures whose error trap reports the failure: a refused statement raises.
void consultarOuFalhar(const QString &sql, Recordset &rs, const QVariantList &parametros);

// An IE written in a setting, as the number the tables hold (0 when it is not a number: it
// matches no taxpayer).
qint64 numeroIe(const QString &ie);

}  // namespace pelk::declaracoes::interno
