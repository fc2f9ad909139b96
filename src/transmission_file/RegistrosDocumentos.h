#pragma once
// The document records of a declaration file: one line per stored document between the taxpayer S
// and the items I (N invoices, C transport documents, T series-D ranges, P intermunicipal
// operations, E Z readings, D tax-situation totals), and one per annex detail after the items
// (R series-D invoices, X cash-register coupons).
//
// Each record has a function building its line from one row, given as the row's columns by name
// (a column absent from the map counts as null), and a function writing the declaration's rows of
// its table. A failing field stops the record with a failure that names the field and, in its
// reason, the record letter and the document ("registro N, nota fiscal 123: …"); nothing of that
// line reaches the sink.
#include "CamposArquivo.h"
#include "ChaveDeclaracao.h"
#include "SaidaLinhas.h"

#include <QVariantMap>

namespace pelk::transmissao {

// Lengths of the lines, check value included (CR LF not).
constexpr int ComprimentoNotaFiscal = 251;
constexpr int ComprimentoTransporte = 139;
constexpr int ComprimentoSerieD = 124;
constexpr int ComprimentoServico = 64;
constexpr int ComprimentoLeituraZ = 119;
constexpr int ComprimentoSituacaoTributaria = 58;
constexpr int ComprimentoAnexoSerieD = 115;
constexpr int ComprimentoAnexoEcf = 134;

// One line from one row; the keys are the column names of the row's table.
Campo linhaNotaFiscal(const QVariantMap &linha);            // N, PELK_NOTAS_FISCAIS
Campo linhaTransporte(const QVariantMap &linha);            // C, PELK_NF_TRANSPORTE
Campo linhaSerieD(const QVariantMap &linha);                // T, PELK_SERIED
Campo linhaServico(const QVariantMap &linha);               // P, PELK_SERVICOS
Campo linhaLeituraZ(const QVariantMap &linha);              // E, PELK_ECF
Campo linhaSituacaoTributaria(const QVariantMap &linha);    // D, PELK_ECF_Situacao_Tributaria
Campo linhaAnexoSerieD(const QVariantMap &linha);           // R, PELK_SerieD_Detalhe
Campo linhaAnexoEcf(const QVariantMap &linha);              // X, PELK_ECF_Detalhe

// The key's rows of each table, streamed in the order the file carries them: invoices by book,
// entry date, number and counterpart; series-D annex by date and number; coupons by serial, date
// and coupon counter; the other tables as they return their rows. Each answers the lines written.
Resultado<int> escreverNotasFiscais(SaidaLinhas &saida, const ChaveDeclaracao &chave);
Resultado<int> escreverTransportes(SaidaLinhas &saida, const ChaveDeclaracao &chave);
Resultado<int> escreverSeriesD(SaidaLinhas &saida, const ChaveDeclaracao &chave);
Resultado<int> escreverServicos(SaidaLinhas &saida, const ChaveDeclaracao &chave);
Resultado<int> escreverLeiturasZ(SaidaLinhas &saida, const ChaveDeclaracao &chave);
Resultado<int> escreverSituacoesTributarias(SaidaLinhas &saida, const ChaveDeclaracao &chave);
Resultado<int> escreverAnexoSerieD(SaidaLinhas &saida, const ChaveDeclaracao &chave);
Resultado<int> escreverAnexoEcf(SaidaLinhas &saida, const ChaveDeclaracao &chave);

// Everything between the header and the trailer, in the file's order S N C T P E D I R X, with
// the regime record S carries. Answers the lines written; stops at the first failure.
Resultado<int> escreverCorpo(SaidaLinhas &saida, const ChaveDeclaracao &chave, Regime regime);

}  // namespace pelk::transmissao
