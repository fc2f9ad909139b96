#pragma once
// Shared test fixture: an isolated data folder, a fresh database, and a recorder
// in place of message boxes.
#include "Mensagens.h"

#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace pelk::teste {

// Sets QStandardPaths' test mode and points the data folder at a new temporary folder.
// Call from initTestCase() (or init()) of every test that touches files or the database.
class Ambiente {
public:
    Ambiente();
    ~Ambiente();
    QString pasta() const;
    GravadorMensagens &mensagens() { return m_mensagens; }

    // A fresh database in the data folder, opened as the program opens it
    // (created with the schema and domain rows, then the start-up upkeep).
    bool abrirBancoNovo();
    // Closes the connection and deletes the database file.
    void apagarBanco();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    GravadorMensagens m_mensagens;
};

// The header strip names this taxpayer (IE digits) and, when a period "MM/YYYY" and a type
// ("1" or "1 - ORIGINAL") are given, this declaration; as the program sets them, typed.
void definirContribuinte(const QString &ie, const QString &nome = QStringLiteral("EMPRESA TESTE"));
void definirDeclaracao(const QString &periodoMMAAAA, const QString &tipo);
// The regime of the declaration being worked on, by its digit ("1" … "7"; "" for none).
void definirRegime(const QString &codigo);

// Runs a statement on the program's connection and fails the test when it is refused.
void executar(const QString &sql);
// First column of the first row of a query ("" when none).
QString valor(const QString &sql);
int contar(const QString &sql);
// The rows of a query, each as "value|value|…" (Null as "NULL", numbers in their shortest exact
// form), sorted; a query that fails gives one "<falhou> …" row.
QStringList linhasConsulta(const QString &sql);
// Every row of every table, each as "table:value|…": what a refused or cancelled import must
// leave as it found it.
QStringList bancoInteiro();

// A home folder among many: 40 folders before it (a00…a39) and 40 after (z00…z39) under the
// test's home, so a folder tree a few rows high must scroll to show it. HOME points at it from
// then on; its path is returned.
QString casaEntreMuitasPastas();

}  // namespace pelk::teste

// A message box's answer as test data.
Q_DECLARE_METATYPE(pelk::Resposta)
