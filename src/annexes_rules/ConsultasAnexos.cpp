/*
 * Read-only queries over one declaration's annex tables: its log lines and their count, its ECF
 * coupons and their items, a row total for the ECF annex, and its series-D ranges and invoices.
 * Every query binds the key's values first, to match the WHERE clause's leading IE, period and
 * type placeholders, then appends any further values in the same order as their clauses. Each
 * function returns std::nullopt when the open or traversal call reports failure, and a list or
 * count otherwise. An empty list therefore means no rows, not a failed read.
 */
#include "ConsultasAnexos.h"
#include "ModPelk.h"
#include "Recordset.h"

#include <QSqlQuery>

namespace pelk::anexos {

namespace {

// The order matches the placeholders Modelo, Serie, Sub_Serie, DataEmissao, then the two BETWEEN
// bounds. Both notasSerieD and contarNotasSerieD rely on this order.
QVariantList parametrosFaixa(const FaixaSerieD &f)
{
    return {f.modelo, f.serie, f.subSerie, f.data, f.inicio, f.fim};
}

}  // namespace

std::optional<QList<LinhaLog>> linhasLog(const ChaveDeclaracao &chave, DocumentoLog documento)
{
    Recordset rs;
    QVariantList p = chave.parametrosAnexo();
    // The key fills the first three placeholders, so the document type must come fourth, for
    // TipoDocumento.
    p << int(documento);
    if (!ModPelk::AbreTabela(QStringLiteral("SELECT Sequencia, TipoMensagem, Mensagem FROM PELK_ZLogs "
                                            "WHERE IE = ? AND Periodo = ? AND Tipo = ? AND TipoDocumento = ? "
                                            "ORDER BY Sequencia"),
                             rs, p))
        return std::nullopt;
    QList<LinhaLog> linhas;
    // Rows are already in sequence order from the query, so the list keeps the log's order.
    for (; !rs.eof(); rs.moveNext())
        linhas.append({rs.valor(0), rs.valor(1), rs.texto(2)});
    return linhas;
}

std::optional<qint64> contarLog(const ChaveDeclaracao &chave, DocumentoLog documento, bool soDivergencias,
                                QString *erro)
{
    QString sql = QStringLiteral("SELECT COUNT(*) FROM PELK_ZLogs WHERE IE = ? AND Periodo = ? AND Tipo = ?"
                                 " AND TipoDocumento = ?");
    // Only message types 2 and 3 are counted when this flag is set. There is no parameter to add,
    // so the bound values stay the same.
    if (soDivergencias)
        sql += QStringLiteral(" AND TipoMensagem IN (2, 3)");
    QVariantList parametros = chave.parametrosAnexo();
    parametros << int(documento);
    QSqlQuery q(ModPelk::cnnBanco.db());
    // A COUNT query yields one row, so a missing first row is treated the same as a failed open.
    if (!ModPelk::AbreCursor(q, sql, parametros, erro) || !q.next())
        return std::nullopt;
    return q.value(0).toLongLong();
}

std::optional<QList<CupomEcf>> cuponsEcf(const ChaveDeclaracao &chave, const FiltroCuponsEcf &filtro)
{
    QString sql = QStringLiteral("SELECT NFabricacao, CCFDocumento, COODocumento, DataEmissao, ValorBruto, "
                                 "ValorLiquido, ValorICMS, ValorDesconto, ValorAcrescimo, CPFCNPJ "
                                 "FROM PELK_ECF_Detalhe WHERE IE = ? AND Periodo = ? AND Tipo = ?");
    QVariantList p = chave.parametrosAnexo();
    // Each optional filter adds its clause and its value in the same step, which keeps the
    // placeholders and the values in line whatever subset is set.
    if (filtro.serie) {
        sql += QStringLiteral(" AND NFabricacao = ?");
        p << *filtro.serie;
    }
    if (filtro.cpfCnpj) {
        sql += QStringLiteral(" AND CPFCNPJ = ?");
        p << *filtro.cpfCnpj;
    }
    if (filtro.dataAaaammdd) {
        // The stored date is compared as eight-digit year-month-day text, so the filter value must
        // be given in that form.
        sql += QStringLiteral(" AND strftime('%Y%m%d', DataEmissao) = ?");
        p << *filtro.dataAaaammdd;
    }
    if (filtro.coo) {
        sql += QStringLiteral(" AND COODocumento = ?");
        p << *filtro.coo;
    }
    // The ordering is fixed and independent of which filters are set.
    sql += QStringLiteral(" ORDER BY NFabricacao, DataEmissao, CCFDocumento");

    Recordset rs;
    if (!ModPelk::AbreTabela(sql, rs, p))
        return std::nullopt;
    QList<CupomEcf> cupons;
    for (; !rs.eof(); rs.moveNext())
        cupons.append({rs.valor(0), rs.valor(1), rs.valor(2), rs.valor(3), rs.valor(4), rs.valor(5), rs.valor(6),
                       rs.valor(7), rs.valor(8), rs.valor(9)});
    return cupons;
}

std::optional<QList<ItemCupomEcf>> itensCupomEcf(const ChaveDeclaracao &chave, const QString &serie, double ccf,
                                                 double coo)
{
    QVariantList p = chave.parametrosAnexo();
    p << serie << ccf << coo;
    Recordset rs;
    if (!ModPelk::AbreTabela(
            QStringLiteral("SELECT Item, ValorLiquido, ValorICMS, Totalizador, Quantidade FROM PELK_ECF_Detalhe_R05 "
                           "WHERE IE = ? AND Periodo = ? AND Tipo = ? AND NFabricacao = ? AND CCFDocumento = ? "
                           "AND COODocumento = ? ORDER BY Item"),
            rs, p))
        return std::nullopt;
    QList<ItemCupomEcf> itens;
    for (; !rs.eof(); rs.moveNext())
        itens.append({rs.valor(0), rs.valor(1), rs.valor(2), rs.texto(3), rs.valor(4)});
    return itens;
}

std::optional<qint64> contarLinhasAnexoEcf(const ChaveDeclaracao &chave)
{
    const QVariantList p = chave.parametrosAnexo();
    qint64 total = 0;
    // The table names are fixed literals inserted with arg; only the key's values are bound. The
    // counts of both tables are summed.
    for (const QString &tabela : {QStringLiteral("PELK_ECF_Detalhe"), QStringLiteral("PELK_ECF_Detalhe_R05")}) {
        Recordset rs;
        // If either table's count fails or returns no row, the result is nullopt rather than a
        // partial total.
        if (!ModPelk::AbreTabela(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE IE = ? AND Periodo = ? AND Tipo = ?")
                                     .arg(tabela),
                                 rs, p)
            || rs.eof())
            return std::nullopt;
        total += rs.valor(0).toLongLong();
    }
    return total;
}

std::optional<QList<FaixaSerieDGuardada>> faixasSerieD(const ChaveDeclaracao &chave)
{
    QList<FaixaSerieDGuardada> faixas;
    // This query binds chave.parametros() instead of the annex parameters, and its third condition
    // is TIPO_DECLARACAO. Only ranges whose Cancelada is '0' are returned, ordered by date and
    // then by start number.
    const bool ok = ModPelk::PercorreTabela(
        QStringLiteral("SELECT DATAEMISSAO, MODELO, SERIE, SUB_SERIE, NUMINICIO, NUMFIM, VAL_CONTABIL"
                       " FROM PELK_SERIED WHERE IE = ? AND PERIODO = ? AND TIPO_DECLARACAO = ?"
                       " AND Cancelada = '0' ORDER BY DATAEMISSAO, NUMINICIO"),
        chave.parametros(), [&faixas](const QSqlQuery &q) {
            // The date and the start and end numbers are kept as text, which is the form
            // parametrosFaixa binds them back in.
            faixas.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                           q.value(3).toString(), q.value(4).toString(), q.value(5).toString(),
                           Moeda::deVariant(q.value(6))});
        });
    if (!ok)
        return std::nullopt;
    return faixas;
}

std::optional<QList<NotaSerieD>> notasSerieD(const ChaveDeclaracao &chave, const FaixaSerieD &faixa)
{
    QList<NotaSerieD> notas;
    const bool ok = ModPelk::PercorreTabela(
        QStringLiteral("SELECT NumeroNF, Val_Contabil, Val_Base_Calculo, Val_ICMSRetido, CPFCNPJ,"
                       " Val_Isentas, Val_Outras FROM PELK_SerieD_Detalhe"
                       " WHERE IE = ? AND Periodo = ? AND Tipo = ? AND Modelo = ? AND Serie = ?"
                       " AND Sub_Serie = ? AND DataEmissao = CDate(?) AND NumeroNF BETWEEN ? AND ?"
                       " ORDER BY NumeroNF"),
        chave.parametrosAnexo() + parametrosFaixa(faixa), [&notas](const QSqlQuery &q) {
            notas.append({q.value(0).toDouble(), Moeda::deVariant(q.value(1)), Moeda::deVariant(q.value(2)),
                          Moeda::deVariant(q.value(3)), q.value(4).toDouble(), Moeda::deVariant(q.value(5)),
                          Moeda::deVariant(q.value(6))});
        });
    if (!ok)
        return std::nullopt;
    return notas;
}

std::optional<int> contarNotasSerieD(const ChaveDeclaracao &chave, const std::optional<FaixaSerieD> &faixa)
{
    QString sql = QStringLiteral("SELECT COUNT(*) FROM PELK_SerieD_Detalhe WHERE IE = ? AND Periodo = ? AND Tipo = ?");
    QVariantList p = chave.parametrosAnexo();
    if (faixa) {
        sql += QStringLiteral(" AND Modelo = ? AND Serie = ? AND Sub_Serie = ?"
                              " AND DataEmissao = CDate(?) AND NumeroNF BETWEEN ? AND ?");
        p += parametrosFaixa(*faixa);
    }
    // The -1 is returned only if the traversal succeeds without ever calling the callback; a COUNT
    // query normally sets it.
    int n = -1;
    if (!ModPelk::PercorreTabela(sql, p, [&n](const QSqlQuery &q) { n = q.value(0).toInt(); }))
        return std::nullopt;
    return n;
}

}  // namespace pelk::anexos
