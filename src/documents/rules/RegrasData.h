#pragma once
// The document dates (masked boxes "##/##/####"): a real calendar date, not later than today and
// inside the declaration's period; the issue date of an incoming invoice has the window "first
// day of the period plus 30 days" instead, and its entry date may not come before it.
#include "ResultadoRegra.h"

#include <QDate>

namespace pelk::documentos {

enum class CaixaData {
    EmissaoEntrada,     // MskDataEmissao, incoming invoice
    Entrada,            // MskDataEntrada, incoming invoice
    EmissaoSaida,       // MskSEmissao
    EmissaoTalao,       // MskDDataEmissao
    EmissaoECF,         // Msk4DataEmissao
    EmissaoTransporte,  // Msk5DataEmissao
};
QString nomeCaixa(CaixaData caixa);

// A date box's text, as displayed ("DD/MM/YYYY", "_" or blanks in the places not typed), counts
// as empty when no digit was typed.
bool dataVazia(const QString &texto);
// Its digits view DDMMYYYY: slashes removed, untyped places as blanks, the untyped tail dropped.
QString digitosData(const QString &texto);
// The date, when every place is typed and ModPelk::Critica_Data accepts it.
std::optional<QDate> lerData(const QString &texto);
// First day of the period key YYYYMM (invalid for a malformed key).
QDate primeiroDiaPeriodo(const QString &periodoChave);
// The incoming issue window's end: the period's first day plus 30 days.
QDate fimJanelaEmissao(const QString &periodoChave);

// The rule run on leaving a date box. An empty box passes untouched; a failing date gives the
// box's warning (exclamation icon), the box emptied (texto "") and the focus back to it.
// `textoEmissao` is the text of MskDataEmissao, used by the entry date only.
Resultado sairData(CaixaData caixa, const QString &texto, const QString &periodoChave, const QDate &hoje,
                   const QString &textoEmissao = QString());

}  // namespace pelk::documentos
