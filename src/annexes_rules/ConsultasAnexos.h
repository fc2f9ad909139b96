#pragma once
// What the annex workspace reads of one declaration's annexes and their log: typed rows, the
// statements and their bound values kept here, free of widgets. Each answers nullopt when its
// statement failed (the database layer has shown its box), unless it says otherwise.
#include "ChaveDeclaracao.h"
#include "LogValidacao.h"
#include "Moeda.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

namespace pelk::anexos {

// ---- the validation log -----------------------------------------------------------------------

// One row of the log as the workspace lists it (the numbers as stored).
struct LinhaLog {
    QVariant sequencia;
    QVariant tipoMensagem;
    QString mensagem;
};

// The declaration's log rows of that document kind, by sequence.
std::optional<QList<LinhaLog>> linhasLog(const ChaveDeclaracao &chave, DocumentoLog documento);

// How many log rows of that document kind there are; with soDivergencias, only those of kinds 2
// and 3. No box: nullopt with the engine's description in `erro`.
std::optional<qint64> contarLog(const ChaveDeclaracao &chave, DocumentoLog documento, bool soDivergencias,
                                QString *erro = nullptr);

// ---- the ECF annex ----------------------------------------------------------------------------

// The coupon search: each criterion given narrows it (the serial as typed; the CPF/CNPJ and the
// COO as their digits' number; the day as YYYYMMDD).
struct FiltroCuponsEcf {
    std::optional<QString> serie;
    std::optional<double> cpfCnpj;
    std::optional<QString> dataAaaammdd;
    std::optional<double> coo;
};

// One coupon (PELK_ECF_Detalhe), its columns as stored.
struct CupomEcf {
    QVariant nFabricacao, ccf, coo, dataEmissao, valorBruto, valorLiquido, valorIcms, valorDesconto,
        valorAcrescimo, cpfCnpj;
};

// The declaration's coupons the filter keeps, by serial, day and CCF.
std::optional<QList<CupomEcf>> cuponsEcf(const ChaveDeclaracao &chave, const FiltroCuponsEcf &filtro);

// One item of a coupon (PELK_ECF_Detalhe_R05), its columns as stored (the totalizer as text).
struct ItemCupomEcf {
    QVariant item, valorLiquido, valorIcms;
    QString totalizador;
    QVariant quantidade;
};

// The items of one coupon (serial, CCF and COO), by item number.
std::optional<QList<ItemCupomEcf>> itensCupomEcf(const ChaveDeclaracao &chave, const QString &serie, double ccf,
                                                 double coo);

// The declaration's coupons and coupon items together.
std::optional<qint64> contarLinhasAnexoEcf(const ChaveDeclaracao &chave);

// ---- the series-D annex -----------------------------------------------------------------------

// One series-D range of the declaration (PELK_SERIED, not cancelled).
struct FaixaSerieDGuardada {
    QString dataEmissao;   // as stored
    QString modelo, serie, subSerie, numInicio, numFim;
    Moeda valorContabil;
};

// The declaration's ranges, by day and first number.
std::optional<QList<FaixaSerieDGuardada>> faixasSerieD(const ChaveDeclaracao &chave);

// A range as the workspace selects it: its model, series, sub-series, day (as typed) and numbers.
struct FaixaSerieD {
    QString modelo, serie, subSerie, data;
    double inicio = 0;
    double fim = 0;
};

// One invoice of the series-D annex.
struct NotaSerieD {
    double numeroNF = 0;
    Moeda contabil, base, icmsRetido;
    double cpfCnpj = 0;
    Moeda isentas, outras;
};

// The range's invoices, by number.
std::optional<QList<NotaSerieD>> notasSerieD(const ChaveDeclaracao &chave, const FaixaSerieD &faixa);

// How many invoices the annex holds for the declaration, or for one range of it.
std::optional<int> contarNotasSerieD(const ChaveDeclaracao &chave, const std::optional<FaixaSerieD> &faixa = {});

}  // namespace pelk::anexos
