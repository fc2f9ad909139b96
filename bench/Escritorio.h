#pragma once
// An accounting office's database: taxpayers × months of declarations, each holding documents in
// every table a declaration owns (invoices, transport documents, talão ranges, ECF readings and
// their situations, intermunicipal lines, payment items, and from 07/2015 the ECF and series-D
// annexes with the validation log). The rows of one declaration depend on its taxpayer and month
// only, so an office and a database holding one of its declarations hold that declaration alike.
// Widget-free: the benchmark builds its office with it, and the query-plan test a small one.
#include <QList>
#include <QString>
#include <functional>

namespace pelk::escritorio {

struct Tamanho {
    QList<qint64> ies;       // the taxpayers
    int periodoInicial = 201601;   // yyyymm, the first month of every taxpayer
    int meses = 12;
    int notasPorMes = 2000;  // invoices of a declaration, a fifth of them exits
    int outrosPorMes = 20;   // the rows of each other document table in a declaration (ten times as many
                             // ECF annex coupons, twenty times as many coupon items)
};

// The taxpayers' registration numbers: valid ones (the imports check the digit), n of them.
QList<qint64> inscricoes(int n);
// The office of the benchmark: `contribuintes` taxpayers, ten years from 01/2016 (the annexes from
// 07/2015 in every one of them), 2,000 invoices a month.
Tamanho tamanhoEscritorio(int contribuintes);

// Reports the rows written so far against the rows to write; false stops the generation.
using Progresso = std::function<bool(qint64 feitas, qint64 total)>;

// Writes the office into the open database (the program's connection), through one bound prepared
// insert per table, committing every few hundred thousand rows. False with the reason in *erro
// (or stopped by the progress).
bool gerar(const Tamanho &tamanho, const Progresso &progresso = {}, QString *erro = nullptr);

// A month's Sintegra file of a taxpayer (register 10 and one register-50 incoming invoice per
// note, numbered from 1), to import into a declaration the office does not hold. False when it
// could not be written.
bool gravarSintegra(const QString &caminho, qint64 ie, int periodo, int notas);

// The office database of `contribuintes` taxpayers beside the benchmark's program, built (once,
// with its progress on stderr) when missing: built under a working name and renamed when complete,
// so a build that was cut short leaves no office behind (and its leftover is removed by the next).
// Empty when it could not be built. The program's connection and data folder are left closed.
QString bancoEscritorio(int contribuintes = 50);
// The same for any size, kept as `nome`.db beside the office.
QString bancoGerado(const QString &nome, const Tamanho &tamanho);

}  // namespace pelk::escritorio
