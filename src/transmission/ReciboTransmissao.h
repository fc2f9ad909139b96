#pragma once
// The receipt number the taxpayer types before a declaration file is generated: the receipt of
// the last declaration the secretariat processed for it (15 digits), or, before its first
// declaration, its own IE (9 digits). The rules here are what the generation dialog checks and
// shows; they take and give plain texts so that they can be used without a window.
#include <QString>
#include <optional>

namespace pelk::transmissao {

// The order in which a receipt carries IE digits 3 to 8 in its positions 9 to 14: the plain
// digit behind an encoded one is that digit's place in this text, counted from 0. It is agreed
// with the secretariat, so the installation keeps it as a setting (chaves::TabelaTransposicao);
// "" when the setting is missing or is not the ten digits each once.
QString TabelaTransposicao();
// The message for a receipt that cannot be checked because the table is not configured.
QString textoSemTabelaTransposicao();

// The box's display form: 9 characters as an IE ("19.123.456-7"), 15 as a receipt
// ("71234567890123-4"), nothing as nothing; surrounding blanks are not counted, and any other
// text comes back as it was.
QString MascaraNRecibo(const QString &texto);

// The check digit of a receipt from the number its first 12 digits make (0 to 999999999999).
int ValidarDV(qint64 numero);

// Each character of texto replaced by the character of digitos at the place where it first
// appears in tabela (letters compared without case); a character tabela lacks gives nothing.
QString Transposicao(const QString &texto, const QString &tabela, const QString &digitos);

// Why the receipt (its digits as typed) cannot be used for the declaration of the taxpayer with
// this IE (its nine digits); nullopt when it can. Only the first failing rule is told. A receipt
// is checked against the transposition table given (by default the configured one).
std::optional<QString> ValidarNRecibo(const QString &recibo, const QString &ie);
std::optional<QString> ValidarNRecibo(const QString &recibo, const QString &ie, const QString &tabela);

// The receipt as the declaration file carries it: 15 digits, an IE zero-filled on the left.
QString ReciboParaArquivo(const QString &recibo);

}  // namespace pelk::transmissao
