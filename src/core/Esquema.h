#pragma once
// The tables, views and domain rows of a new database.
#include <QString>
#include <QStringList>

namespace pelk::esquema {

// Creates the thirteen tables, the annex tables and views, and loads the domain rows,
// in one transaction on the open connection. False (nothing kept) when any step fails.
bool criarBanco();

// The statements that create one annex object (table with its primary key, or view).
struct ObjetoAnexo {
    QString nome;
    QString criacao;
};
const QList<ObjetoAnexo> &objetosAnexos();

// Domain rows shipped with the program: semicolon-separated text with a header line.
// The municipality list comes from "municipios.csv" in the data folder when present.
QList<QStringList> lerCsv(const QString &caminho, QString *erro = nullptr);
QString arquivoMunicipios();

}  // namespace pelk::esquema
