#pragma once
// The SQL functions our statements call that SQLite lacks (the older dialect's conversions and date forms),
// registered on every connection the program opens.
#include <QDate>
#include <QString>

struct sqlite3;

namespace pelk::dialeto {

// Registers CDate, To_Date, Format, Val, CInt, CLng, CDbl, CCur and IsNull (reached as JetIsNull:
// the database layer renames calls, since SQLite reserves the name) on the handle.
bool registrarFuncoes(sqlite3 *db);

// The date a text denotes: "DD/MM/YYYY" (day first, one- or two-digit day and month) or the
// stored form "YYYY-MM-DD". Invalid date: an invalid QDate.
QDate lerData(const QString &texto);
// What To_Date(texto, formato) reads: the date in the day/month/year pattern ("dd-mm-yyyy");
// an invalid QDate when the text does not fit it.
QDate lerToDate(const QString &texto, const QString &formato);
// Stored form of a date: "YYYY-MM-DD".
QString dataArmazenada(const QDate &d);
// "dd/mm/yyyy" of a stored date text ("" for an empty or invalid one).
QString dataExibida(const QString &armazenada);

}  // namespace pelk::dialeto
