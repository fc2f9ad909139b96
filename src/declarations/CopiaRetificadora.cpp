/*
 * Copies a period's ORIGINAL declaration rows into RETIFICADORA rows, one INSERT … SELECT per
 * table. Tabelas gives each table's name, its own key column names and the columns to carry over.
 * comando builds the statement for one entry. Gerar_Substitutiva binds the new type and the
 * ORIGINAL's key to each statement in table order and stops at the first one the database layer
 * reports as failed.
 */
#include "CopiaRetificadora.h"

#include "Erro.h"
#include "ModPelk.h"

#include <QStringList>

namespace pelk::declaracoes {

namespace {

// One table to copy. Its key columns are named per table because the names vary: TIPO_DECLARACAO,
// TIPO_DECLARA, TIPO and Tipo all occur.
struct TabelaCopiada {
    const char *tabela;
    const char *periodo;   // the period column
    const char *tipo;      // the type column
    // Chooses the parameter form. Annex tables bind the type as a plain int with
    // parametrosAnexo(); the others bind codigo() of the type with parametros().
    bool anexo;            // period and type held as integers
    const char *colunas;   // every other column, copied unchanged
};

// In this order. The key columns are named explicitly: the rows are matched by column name,
// never by position.
const TabelaCopiada Tabelas[] = {
    {"PELK_NOTAS_FISCAIS", "PERIODO", "TIPO_DECLARACAO", false,
     "Tipo, Num_Nota, Modelo, Serie, Sub_Serie, CFOP, DataEmissao, UF_Remet_Dest, CNPJ_Remet_Dest, Val_Tot_Nota, "
     "Val_Tot_Merc, Val_Base_Calculo, Val_ICMS_Calc, Val_Isentas, Val_Outras, Val_aliquota, Val_Base_Subst, "
     "Val_ICMS_Subst, Val_Desp_Acessorias, Val_Frete, Val_IPI, Val_IPI_Isentos, Val_IPI_Outros, DataEntrada, "
     "Cancelada"},
    {"PELK_NF_TRANSPORTE", "PERIODO", "TIPO_DECLARACAO", false,
     "Num_Nota, Modelo, Serie, Sub_Serie, CFOP, UF_Destinatario, CNPJ_Destinatario, Val_Tot_Nota, "
     "Val_Base_Calculo, Val_ICMS_Calc, Val_Isentas, Val_Outras, Data_Emissao, Frete, Cancelada, TipoOperacao"},
    {"PELK_SerieD", "PERIODO", "TIPO_DECLARACAO", false,
     "Modelo, Serie, Sub_Serie, DataEmissao, NumInicio, NumFim, Val_Contabil, Val_Base_Calculo, Val_ICMSRetido, "
     "Val_Isentas, Val_Outras, Val_Aliquota, Cancelada"},
    {"PELK_SERVICOS", "PERIODO", "TIPO_DECLARA", false, "Cod_Serv, Cod_Munic, CPFCNPJ, Val_Entrada, Val_Saida"},
    {"PELK_ECF", "PERIODO", "TIPO", false,
     "NumECF, SerieECF, DataEmissao, ModeloDoc, COOInicial, COOFinal, NumCRZ, VendaBruta, ICMSAcum, GTInicioDia, "
     "GTFimDia"},
    {"PELK_ECF_Situacao_Tributaria", "PERIODO", "TIPO", false,
     "NumECF, DataEmissao, Situacao, ValImposto, IcmsDebito"},
    {"PELK_Itens_Declaracao", "PERIODO", "TIPO_DECLARACAO", false, "Num_Item, Val_Item"},
    {"PELK_SerieD_Detalhe", "Periodo", "Tipo", true,
     "Modelo, Serie, Sub_Serie, DataEmissao, NumeroNF, Val_Contabil, Val_Base_Calculo, Val_ICMSRetido, "
     "Val_Isentas, Val_Outras, CPFCNPJ"},
    {"PELK_ECF_Detalhe", "Periodo", "Tipo", true,
     "NFabricacao, CCFDocumento, COODocumento, DataEmissao, ValorBruto, ValorLiquido, ValorICMS, ValorDesconto, "
     "ValorAcrescimo, Obs, CPFCNPJ"},
};

// For PELK_SERVICOS this builds INSERT INTO PELK_SERVICOS (IE, PERIODO, TIPO_DECLARA, Cod_Serv, …)
// SELECT IE, PERIODO, ?, Cod_Serv, … FROM PELK_SERVICOS WHERE IE = ? AND PERIODO = ? AND
// TIPO_DECLARA = ?. That is four placeholders, with the new type first, matching the order
// Gerar_Substitutiva binds.
QString comando(const TabelaCopiada &t)
{
    const QString colunas = QString::fromLatin1(t.colunas);
    const QString chave = QStringLiteral("IE, ") + QLatin1String(t.periodo) + QStringLiteral(", ") + QLatin1String(t.tipo);
    return QStringLiteral("INSERT INTO ") + QLatin1String(t.tabela) + QStringLiteral(" (") + chave + QStringLiteral(", ")
           + colunas + QStringLiteral(") SELECT IE, ") + QLatin1String(t.periodo) + QStringLiteral(", ?, ") + colunas
           + QStringLiteral(" FROM ") + QLatin1String(t.tabela) + QStringLiteral(" WHERE IE = ? AND ")
           + QLatin1String(t.periodo) + QStringLiteral(" = ? AND ") + QLatin1String(t.tipo) + QStringLiteral(" = ?");
}

}  // namespace

bool Gerar_Substitutiva(qint64 ie, const Periodo &periodo)
{
    try {
        ChaveDeclaracao original;
        original.ie = ie;
        original.periodo = periodo;
        original.tipo = TipoDeclaracao::Original;
        // A key without IE or period raises here, before any table is touched.
        if (!original.valida())
            PELK_RAISE(5u, QStringLiteral("PELK_Arquivo"), QStringLiteral("Chave de declaração inválida."));
        for (const TabelaCopiada &t : Tabelas) {
            // The new rows' type first, then the ORIGINAL's key they are copied from.
            const QVariantList p = t.anexo
                ? QVariantList{int(TipoDeclaracao::Retificadora)} + original.parametrosAnexo()
                : QVariantList{codigo(TipoDeclaracao::Retificadora)} + original.parametros();
            // Rows already inserted into earlier tables stay in place when a later copy fails;
            // only the caller's transaction can undo them.
            if (!ModPelk::ExecutarQuery(comando(t), p))
                return false;
        }
        return true;
    }
    PELK_CLASS_TRAP("PELK_Arquivo", "Gerar_Substitutiva")
}

}  // namespace pelk::declaracoes
