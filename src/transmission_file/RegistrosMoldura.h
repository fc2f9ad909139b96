#pragma once
// The frame of a declaration file: the header A, the taxpayer S, the declaration items I and the
// trailer Z. The document records between S and I are built elsewhere on the same fields.
// Rows are read with the declaration key bound to the statements, forward only, and each line is
// handed to the sink as soon as it is made.
#include "CamposArquivo.h"
#include "ChaveDeclaracao.h"
#include "SaidaLinhas.h"

#include <QDate>
#include <QSqlQuery>
#include <QVariantList>
#include <functional>

namespace pelk::transmissao {

// Runs a query with its values bound, forward only, and hands each row to `linha`, which answers
// the finished line; each line goes to the sink before the next row is read. Stops at the first
// failure (of the statement, of a field, or of the sink). Answers the lines written.
Resultado<int> escreverLinhasDaConsulta(SaidaLinhas &saida, const QString &tabela, const QString &sql,
                                        const QVariantList &parametros,
                                        const std::function<Campo(const QSqlQuery &)> &linha);

// Lengths of the lines, check value included (CR LF not).
constexpr int ComprimentoCabecalho = 48;
constexpr int ComprimentoCabecalhoCopia = 33;
constexpr int ComprimentoContribuinte = 173;
constexpr int ComprimentoItem = 25;
constexpr int ComprimentoTrailer = 11;

// Header of the transmission text: version, date of generation, IE (nine digits), period, type
// and the receipt number of the last processed declaration (fifteen characters, as the
// generation dialog supplies it).
Campo registroA(const ChaveDeclaracao &chave, const QDate &geracao, const QString &recibo);
// Header of the backup copy: the same without the receipt number.
Campo registroACopia(const ChaveDeclaracao &chave, const QDate &geracao);

// The taxpayer line of the key's IE, with the regime of the declaration being written (not a
// column of the taxpayer). Answers the lines written: none when the taxpayer has no row.
Resultado<int> escreverContribuinte(SaidaLinhas &saida, const ChaveDeclaracao &chave, Regime regime);

// One item line: the item number and its value, left-justified.
Campo linhaItem(const QVariant &numero, const QVariant &valor);
// The key's items in ascending item number. Answers the lines written.
Resultado<int> escreverItens(SaidaLinhas &saida, const ChaveDeclaracao &chave);

// The trailer with the count given; escreverTrailer counts the sink's lines after the header.
Campo registroZ(int contagem);
Resultado<int> escreverTrailer(SaidaLinhas &saida);

}  // namespace pelk::transmissao
