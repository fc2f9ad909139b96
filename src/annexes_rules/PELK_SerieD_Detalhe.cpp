/*
 * Reads, writes and deletes series-D annex invoices in PELK_SerieD_Detalhe, each named by the
 * declaration plus model, series, sub-series, day and invoice number, and cross-checks them
 * against the ranges of the PELK_SERIED summary sheet. Buscar, Alterar_Dados and Excluir_Nota_Item
 * bind their values through chaveNota in the order CondicaoNota names its columns, so the two must
 * change together. Buscar fills the object only once a whole row has been read, while
 * Incluir_Dados and Alterar_Dados write from its fields. ValidarSerieDDetalhe gathers its findings
 * before replacing the log's series-D rows, and ValidaExisteSerieD asks whether a live range
 * covers one invoice.
 */
#include "PELK_SerieD_Detalhe.h"
#include "Dialeto.h"
#include "Erro.h"
#include "LogValidacao.h"
#include "ModPelk.h"
#include "Registro.h"
#include "RegistroAnexo.h"

#include <cmath>

using namespace pelk;
using pelk::registro::Comando;

namespace {

// Column-kind codes handed with each value to the command builder and to the column buffer.
constexpr qint16 Numero = 0, Texto = 1, Data = 7;

// The eight columns that name an invoice, each bound to the value of its own type.
const QString CondicaoNota = QStringLiteral(
    " WHERE [IE] = ? And [Periodo] = ? And [Tipo] = ? And [Modelo] = ? And [Serie] = ? And [Sub_Serie] = ? "
    "And [DataEmissao] = ? And [NumeroNF] = ?");

// Returns the eight values in CondicaoNota's order: the three annex key values, then model,
// series, sub-series, day and number. A null sub-series is bound as an empty string, since a null
// bound to "= ?" would match no row; dataGravada and numeroChave turn the typed day and number
// into the forms compared against the stored columns.
QVariantList chaveNota(const ChaveDeclaracao &chave, const QString &vModelo, const QString &vSerie,
                       const QString &vSub_Serie, const QString &vDataEmissao, const QString &vNumeroNF)
{
    namespace r = anexos::registro;
    return chave.parametrosAnexo()
           + QVariantList{vModelo, vSerie, vSub_Serie.isNull() ? QString(QLatin1String("")) : vSub_Serie,
                          r::dataGravada(vDataEmissao), r::numeroChave(vNumeroNF)};
}

// The checks Buscar and ValidaExisteSerieD make before any query: the sub-series may be empty,
// the rest of the key may not, and the day must be a date.
bool chaveDeBuscaIncompleta(const ChaveDeclaracao &chave, const QString &vModelo, const QString &vSerie,
                            const QString &vDataEmissao, const QString &vNumeroNF)
{
    // The sub-series is not checked, so an empty one is a valid key; a day that does not parse as
    // a date, the empty text included, makes the key incomplete.
    return !chave.valida() || vModelo.isEmpty() || vSerie.isEmpty() || vNumeroNF.isEmpty()
           || !dialeto::lerData(vDataEmissao).isValid();
}

}  // namespace

// TipoBusca 1 only reports whether the invoice exists; any other value also loads the row into the
// object. An incomplete key answers false without running a query.
bool PELK_SerieD_Detalhe::Buscar(const ChaveDeclaracao &chave, const QString &vModelo, const QString &vSerie, const QString &vSub_Serie,
                                 const QString &vDataEmissao, const QString &vNumeroNF, qint16 TipoBusca)
{
    try {
        if (chaveDeBuscaIncompleta(chave, vModelo, vSerie, vDataEmissao, vNumeroNF))
            return false;
        Recordset rs;
        const bool achou = anexos::registro::abrir(
            QStringLiteral("SELECT * FROM PELK_SerieD_Detalhe") + CondicaoNota,
            chaveNota(chave, vModelo, vSerie, vSub_Serie, vDataEmissao, vNumeroNF), rs);
        // Existence only, or nothing found: the object keeps the values it had.
        if (!achou || TipoBusca == 1)
            return achou;
        namespace r = pelk::registro;
        // Read the whole row before changing anything, so a fault leaves the object as it was.
        PELK_SerieD_Detalhe lido;
        lido.m_IE = r::inteiro(rs[QStringLiteral("IE")]);
        lido.m_Periodo = r::inteiro32(rs[QStringLiteral("Periodo")]);
        lido.m_TipoDeclaracao = r::inteiro16(rs[QStringLiteral("Tipo")]);
        lido.m_Modelo = r::textoExigido(rs[QStringLiteral("Modelo")]);
        lido.m_Serie = r::textoExigido(rs[QStringLiteral("Serie")]);
        lido.m_SubSerie = r::textoExigido(rs[QStringLiteral("Sub_Serie")]);
        lido.m_DataEmissao = r::dataOuVazia(rs[QStringLiteral("DataEmissao")]);
        lido.m_NumeroNF = r::duplo(rs[QStringLiteral("NumeroNF")]);
        // Amounts typed before they were required are empty: they read as 0.
        lido.m_ValContabil = r::moedaOuZero(rs[QStringLiteral("Val_Contabil")]);
        lido.m_ValBaseCalculo = r::moedaOuZero(rs[QStringLiteral("Val_Base_Calculo")]);
        lido.m_ValICMSRetido = r::moedaOuZero(rs[QStringLiteral("Val_ICMSRetido")]);
        lido.m_ValIsentas = r::moedaOuZero(rs[QStringLiteral("Val_Isentas")]);
        lido.m_ValOutras = r::moedaOuZero(rs[QStringLiteral("Val_Outras")]);
        // No buyer is 0.
        const QVariant cpf = rs[QStringLiteral("CPFCNPJ")];
        lido.m_CPFCNPJ = cpf.isNull() ? 0.0 : r::duplo(cpf);
        *this = lido;
        return true;
    }
    PELK_CLASS_TRAP("PELK_SerieD_Detalhe", "Buscar")
}

// Writes every field, the key included, as a new row, taking the fields as they are: the
// sub-series is not mapped from null to empty and the day goes as the text held in m_DataEmissao.
bool PELK_SerieD_Detalhe::Incluir_Dados()
{
    try {
        using pelk::registro::numero;
        Comando cmd;
        cmd.coluna(QStringLiteral("[IE]"), numero(m_IE), Numero)
            .coluna(QStringLiteral("[Periodo]"), numero(qint64(m_Periodo)), Numero)
            .coluna(QStringLiteral("[Tipo]"), numero(qint64(m_TipoDeclaracao)), Numero)
            .coluna(QStringLiteral("[DataEmissao]"), m_DataEmissao, Data)
            .coluna(QStringLiteral("[Modelo]"), m_Modelo, Texto)
            .coluna(QStringLiteral("[Serie]"), m_Serie, Texto)
            .coluna(QStringLiteral("[Sub_Serie]"), m_SubSerie, Texto)
            .coluna(QStringLiteral("[NumeroNF]"), numero(m_NumeroNF), Numero)
            .coluna(QStringLiteral("[Val_Contabil]"), numero(m_ValContabil), Numero)
            .coluna(QStringLiteral("[Val_Base_Calculo]"), numero(m_ValBaseCalculo), Numero)
            .coluna(QStringLiteral("[Val_ICMSRetido]"), numero(m_ValICMSRetido), Numero)
            .coluna(QStringLiteral("[Val_Isentas]"), numero(m_ValIsentas), Numero)
            .coluna(QStringLiteral("[Val_Outras]"), numero(m_ValOutras), Numero)
            .coluna(QStringLiteral("[CPFCNPJ]"), numero(m_CPFCNPJ), Numero);
        return cmd.inserir(QStringLiteral("PELK_SerieD_Detalhe"));
    }
    PELK_CLASS_TRAP("PELK_SerieD_Detalhe", "Incluir_Dados")
}

// Only the five amounts and the buyer are set; no key column is among them, so the arguments only
// pick the row to change.
bool PELK_SerieD_Detalhe::Alterar_Dados(const ChaveDeclaracao &chave, const QString &vModelo, const QString &vSerie, const QString &vSub_Serie,
                                        const QString &vDataEmissao, const QString &vNumeroNF)
{
    try {
        using pelk::registro::numero;
        // The new values go through the column buffer (numbers only); the row's key is bound in
        // the condition, its values after the columns'.
        const QVariantList nota = chaveNota(chave, vModelo, vSerie, vSub_Serie, vDataEmissao, vNumeroNF);
        qint16 n = 0;
        // CriaColuna returns the new column count, which is fed back in so that each column takes
        // the next slot; the six columns leave n at 6.
        n = ModPelk::CriaColuna(QStringLiteral("[Val_Contabil]"), numero(m_ValContabil), n, Numero);
        n = ModPelk::CriaColuna(QStringLiteral("[Val_Base_Calculo]"), numero(m_ValBaseCalculo), n, Numero);
        n = ModPelk::CriaColuna(QStringLiteral("[Val_ICMSRetido]"), numero(m_ValICMSRetido), n, Numero);
        n = ModPelk::CriaColuna(QStringLiteral("[Val_Isentas]"), numero(m_ValIsentas), n, Numero);
        n = ModPelk::CriaColuna(QStringLiteral("[Val_Outras]"), numero(m_ValOutras), n, Numero);
        n = ModPelk::CriaColuna(QStringLiteral("[CPFCNPJ]"), numero(m_CPFCNPJ), n, Numero);
        // intQtdColunas is ModPelk's shared count, which the prepared statement depends on, so it
        // is set after the last column and before PreparaUpdate runs.
        ModPelk::intQtdColunas = n;
        // mid(7) drops the seven characters of " WHERE " (a space, five letters, a space), so
        // PreparaUpdate receives the bare condition, whose eight values follow the six column
        // values.
        return ModPelk::ExecutarQuery(
            ModPelk::PreparaUpdate(QStringLiteral("PELK_SerieD_Detalhe"), CondicaoNota.mid(7), nota));
    }
    PELK_CLASS_TRAP("PELK_SerieD_Detalhe", "Alterar_Dados")
}

bool PELK_SerieD_Detalhe::Excluir_Nota_Item(const ChaveDeclaracao &chave, const QString &vModelo, const QString &vSerie, const QString &vSub_Serie,
                                            const QString &vDataEmissao, const QString &vNumeroNF)
{
    try {
        // Unlike Buscar, the day is only checked for emptiness, not parsed; any empty key part
        // except the sub-series answers false with no query.
        if (!chave.valida() || vModelo.isEmpty() || vSerie.isEmpty() || vDataEmissao.isEmpty() || vNumeroNF.isEmpty())
            return false;
        return ModPelk::ExecutarQuery(
            QStringLiteral("DELETE FROM PELK_SerieD_Detalhe") + CondicaoNota,
            chaveNota(chave, vModelo, vSerie, vSub_Serie, vDataEmissao, vNumeroNF));
    }
    PELK_CLASS_TRAP("PELK_SerieD_Detalhe", "Excluir_Nota_Item")
}

bool PELK_SerieD_Detalhe::Excluir_Nota(const ChaveDeclaracao &chave, const QString &vModelo, const QString &vSerie, const QString &vSub_Serie,
                                       const QString &vDataEmissao, const QString &vNumInicio, const QString &vNumFim)
{
    try {
        // Both bounds are included: bounds "000120" and "000125" remove the numbers 120 through
        // 125, six invoices at most.
        if (!chave.valida() || vModelo.isEmpty() || vSerie.isEmpty() || vDataEmissao.isEmpty() || vNumInicio.isEmpty()
            || vNumFim.isEmpty())
            return false;
        namespace r = anexos::registro;
        // The range's bounds are texts with leading zeros ("000120"): their numeric value counts.
        return ModPelk::ExecutarQuery(
            QStringLiteral("DELETE FROM PELK_SerieD_Detalhe WHERE [IE] = ? And [Periodo] = ? And [Tipo] = ? "
                           "And [Modelo] = ? And [Serie] = ? And [Sub_Serie] = ? And [DataEmissao] = ? "
                           "And [NumeroNF] Between ? And ?"),
            chave.parametrosAnexo()
                + QVariantList{vModelo, vSerie, vSub_Serie.isNull() ? QString(QLatin1String("")) : vSub_Serie,
                               r::dataGravada(vDataEmissao), r::valorNumerico(vNumInicio), r::valorNumerico(vNumFim)});
    }
    PELK_CLASS_TRAP("PELK_SerieD_Detalhe", "Excluir_Nota")
}

bool PELK_SerieD_Detalhe::Excluir_Nota_Todas(const ChaveDeclaracao &chave)
{
    try {
        // An invalid key answers false without deleting; a valid one removes every invoice of the
        // declaration, whatever its range.
        if (!chave.valida())
            return false;
        return ModPelk::ExecutarQuery(
            QStringLiteral("DELETE FROM PELK_SerieD_Detalhe WHERE [IE] = ? And [Periodo] = ? And [Tipo] = ?"),
            chave.parametrosAnexo());
    }
    PELK_CLASS_TRAP("PELK_SerieD_Detalhe", "Excluir_Nota_Todas")
}

namespace {

// The annex invoices of one range: same declaration (the range's texts by their numeric value),
// model, series, sub-series and day, numbers within the range's bounds. A range written from
// its last number down to its first covers the same numbers.
const QString NotasDaFaixa = QStringLiteral(
    "FROM PELK_SerieD_Detalhe AS D WHERE D.IE = S.IE AND D.Periodo = Val(S.PERIODO) "
    "AND D.Tipo = Val(S.TIPO_DECLARACAO) AND D.Modelo = S.MODELO AND D.Serie = S.SERIE "
    "AND D.Sub_Serie = S.SUB_SERIE AND D.DataEmissao = S.DATAEMISSAO "
    "AND D.NumeroNF BETWEEN min(Val(S.NUMINICIO), Val(S.NUMFIM)) AND max(Val(S.NUMINICIO), Val(S.NUMFIM))");

}  // namespace

// As the ECF check: every finding is read before the log is touched, and the log is replaced in
// one step, so a failure leaves the previous run's messages as they were.
void PELK_SerieD_Detalhe::ValidarSerieDDetalhe(const ChaveDeclaracao &chave)
{
    try {
        namespace r = pelk::registro;
        using anexos::AchadoLog;
        QList<AchadoLog> achados;
        Recordset rs;

        // The live ranges of the summary sheet against the annex invoices inside them.
        anexos::registro::abrir(
            QStringLiteral("SELECT S.NUMINICIO, S.DATAEMISSAO, S.VAL_CONTABIL, "
                           "abs(Val(S.NUMFIM) - Val(S.NUMINICIO)) + 1 AS QNotas, "
                           "(SELECT count(*) ")
                + NotasDaFaixa + QStringLiteral(") AS ContarDeNumeroNF, (SELECT Sum(D.Val_Contabil) ") + NotasDaFaixa
                + QStringLiteral(") AS NFSomaVal_Contabil FROM PELK_SERIED AS S "
                                 "WHERE S.IE = ? AND S.PERIODO = ? AND S.TIPO_DECLARACAO = ? AND S.Cancelada = '0' "
                                 "ORDER BY S.DATAEMISSAO, S.MODELO, S.SERIE, S.SUB_SERIE, Val(S.NUMINICIO), "
                                 "Val(S.NUMFIM)"),
            chave.parametros(), rs);
        // Each row is one live range: QNotas is its size from its bounds, ContarDeNumeroNF the
        // annex invoices inside it and NFSomaVal_Contabil their summed amount. Bounds 120 and 125
        // give QNotas abs(125 − 120) + 1 = 6, in whichever order they are stored.
        for (; !rs.eof(); rs.moveNext()) {
            const QVariant qNotas = rs[QStringLiteral("QNotas")];
            const QVariant contadas = rs[QStringLiteral("ContarDeNumeroNF")];
            // A null is read as 0, so a range whose size cannot be computed matches a count of
            // zero and then goes on to the amount check.
            const double tamanho = qNotas.isNull() ? 0.0 : r::duplo(qNotas);
            const double notas = contadas.isNull() ? 0.0 : r::duplo(contadas);
            const QString inicio = QStringLiteral("Registro Serie D com movimento NºInicio ")
                                   + r::textoOuVazio(rs[QStringLiteral("NUMINICIO")]) + QStringLiteral(" - ")
                                   + r::dataOuVazia(rs[QStringLiteral("DATAEMISSAO")]);
            // A count mismatch is reported as kind 1 and the amount is then skipped, so each range
            // yields at most one finding.
            if (tamanho != notas) {
                achados << AchadoLog{1, inicio + QStringLiteral(" - com quantidade de NFs Detalhe diferente")};
                continue;
            }
            Moeda diferenca = Moeda::deVariant(rs[QStringLiteral("VAL_CONTABIL")])
                              - Moeda::deVariant(rs[QStringLiteral("NFSomaVal_Contabil")]);
            if (diferenca.negativo())
                diferenca = -diferenca;
            // The same tolerance as the ECF check: a difference of exactly 1,00 passes, while 1,01
            // in either direction is reported as kind 2.
            if (diferenca > Moeda::deCentavos(100))
                achados << AchadoLog{2, inicio + QStringLiteral(" - com Valor Contabil diferente das NFs Detalhe")};
        }
        // Closed before rs is reused for the second query.
        ModPelk::FechaRS(rs);

        // Annex invoices that no range covers, cancelled ranges included. The ranges are sought by
        // the declaration's key as the summary sheet keeps it (texts), so by its index, not among
        // every period of the taxpayer.
        anexos::registro::abrir(
            QStringLiteral("SELECT D.NumeroNF, D.DataEmissao FROM PELK_SerieD_Detalhe AS D "
                           "WHERE D.IE = ? AND D.Periodo = ? AND D.Tipo = ? AND NOT EXISTS (SELECT 1 "
                           "FROM PELK_SERIED AS S WHERE S.IE = D.IE AND S.PERIODO = ? "
                           "AND S.TIPO_DECLARACAO = ? AND S.MODELO = D.Modelo AND S.SERIE = D.Serie "
                           "AND S.SUB_SERIE = D.Sub_Serie AND S.DATAEMISSAO = D.DataEmissao "
                           "AND D.NumeroNF BETWEEN min(Val(S.NUMINICIO), Val(S.NUMFIM)) "
                           "AND max(Val(S.NUMINICIO), Val(S.NUMFIM))) "
                           "ORDER BY D.DataEmissao, D.Modelo, D.Serie, D.Sub_Serie, D.NumeroNF"),
            chave.parametrosAnexo() + QVariantList{chave.periodoChave(), chave.tipoTexto()}, rs);
        // Each row is an annex invoice that lies inside no range of the same model, series,
        // sub-series and day; the invoices are bound by the annex key as numbers, and the ranges
        // by periodoChave and tipoTexto, the text forms the summary sheet holds.
        for (; !rs.eof(); rs.moveNext()) {
            const double numero = r::duplo(rs[QStringLiteral("NumeroNF")]);
            // The number is stored as a double; llround turns 120.0 into the text "120" rather
            // than a floating-point form.
            achados << AchadoLog{3, QStringLiteral("Registro de Nota Fiscal Serie D Nº Inicio ")
                                        + QString::number(qint64(std::llround(numero))) + QStringLiteral(" - ")
                                        + r::dataOuVazia(rs[QStringLiteral("DataEmissao")])
                                        + QStringLiteral(" - sem registro de Saída Talão na PELK")};
        }
        ModPelk::FechaRS(rs);

        // Only the series-D rows are replaced, numbered in the order gathered: the range findings
        // by day, model, series, sub-series and bounds, then the uncovered invoices by day, model,
        // series, sub-series and number.
        anexos::substituirLog(chave, anexos::DocumentoLog::SerieD, achados);
    }
    PELK_CLASS_TRAP("PELK_SerieD_Detalhe", "ValidarSerieDDetalhe")
}

// True when a live range on that model, series, sub-series and day satisfies Val(NUMINICIO) <= n
// <= Val(NUMFIM); unlike the cross-check, the bounds are not put in order, so a range stored from
// its last number down covers nothing here.
bool PELK_SerieD_Detalhe::ValidaExisteSerieD(const ChaveDeclaracao &chave, const QString &vModelo, const QString &vSerie, const QString &vSub_Serie,
                                             const QString &vDataEmissao, const QString &vNumeroNF)
{
    try {
        if (chaveDeBuscaIncompleta(chave, vModelo, vSerie, vDataEmissao, vNumeroNF))
            return false;
        namespace r = anexos::registro;
        // Converted once and bound twice, once against each bound.
        const QVariant numero = r::numeroChave(vNumeroNF);
        // The sheet keeps period and type as texts; a cancelled range, or one stored before the
        // flag existed, covers nothing.
        Recordset rs;
        // The answer is only whether abrir found a row; LIMIT 1 stops at the first covering range.
        return r::abrir(QStringLiteral("SELECT 1 FROM PELK_SERIED WHERE IE = ? AND PERIODO = ? AND TIPO_DECLARACAO = ? "
                                       "AND MODELO = ? AND SERIE = ? AND SUB_SERIE = ? AND DATAEMISSAO = ? "
                                       "AND Cancelada = '0' AND Val(NUMINICIO) <= ? AND Val(NUMFIM) >= ? LIMIT 1"),
                        chave.parametros()
                            + QVariantList{vModelo, vSerie, vSub_Serie.isNull() ? QString(QLatin1String("")) : vSub_Serie,
                                           r::dataGravada(vDataEmissao), numero, numero},
                        rs);
    }
    PELK_CLASS_TRAP("PELK_SerieD_Detalhe", "ValidaExisteSerieD")
}
