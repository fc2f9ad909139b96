#pragma once
// What the files of the database layer share (the connection, its opening and the statements);
// the rest of the program goes through ModPelk.h.
#include <QString>
#include <QVariantList>

class QSqlDatabase;
class QSqlError;
class QSqlQuery;
struct sqlite3;

namespace ModPelk {

// Finalizes the statements kept prepared by their text (the connection is about to close).
void esquecerComandosGuardados();
// The engine's own handle of a connection; null when it is not the engine's driver.
sqlite3 *handleSqlite(const QSqlDatabase &db);
bool falhaGenerica(const QSqlError &e);
QString descricaoErro(const QSqlError &e);
QString normalizar(const QString &sql);
bool prepararExecutar(QSqlQuery &q, const QString &sql, const QVariantList &parametros, QString *recusa = nullptr);

}  // namespace ModPelk
