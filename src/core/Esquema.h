#pragma once
// The tables, views and domain rows of a new database.
#include <QString>
#include <QStringList>

namespace pelk::esquema {

// Creates the thirteen tables, the annex tables and views, and loads the domain rows,
// in one transaction on the open connection, so that a creation cut short leaves no table
// behind. False (nothing kept) when any step fails; a domain file with a bad line sets erro
// to a message for the user naming the file and the line.
bool criarBanco(QString *erro = nullptr);

// The statements that create one annex object (table with its primary key, or view).
struct ObjetoAnexo {
    QString nome;
    QString criacao;
};
const QList<ObjetoAnexo> &objetosAnexos();

// Domain rows shipped with the program: semicolon-separated text with a header line.
// The municipality list comes from "municipios.csv" in the data folder when present.
struct LinhaCsv {
    int numero;           // line of the file, counted from 1 (the header is line 1)
    QStringList campos;
};
// Blank lines and the header are skipped. A file that cannot be read sets erro.
QList<LinhaCsv> lerCsv(const QString &caminho, QString *erro = nullptr);
QString arquivoMunicipios();

}  // namespace pelk::esquema
