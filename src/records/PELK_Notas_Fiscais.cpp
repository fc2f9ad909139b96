/*
 * Inserts, changes, deletes and finds invoice rows in PELK_NOTAS_FISCAIS. Alterar_Dados,
 * Excluir_Nota and Buscar build their key with chave from the object's own properties, so those
 * properties must already name the row. For an incoming invoice that includes its UF and CNPJ. The
 * fourteen amounts pass through the Valores table both ways, so an amount column needs only one
 * entry there. Incluir_Dados and Alterar_Dados run Validar first and return false without touching
 * the table when it refuses.
 */
#include "PELK_Notas_Fiscais.h"
#include "Documento.h"
#include "Erro.h"
#include "ModPelk.h"

using namespace pelk;
using namespace pelk::registro;

namespace {

const QString Tabela = QStringLiteral("PELK_NOTAS_FISCAIS");
constexpr qint16 Numero = 0, Texto = 1, Nulo = 2, Data = 7;

using NF = PELK_Notas_Fiscais;

// The fourteen amounts in the order of the table.
const documento::Valor<NF> Valores[] = {
    {"VAL_TOT_NOTA", &NF::Val_Tot_Nota, &NF::setVal_Tot_Nota},
    {"VAL_TOT_MERC", &NF::Val_Tot_Merc, &NF::setVal_Tot_Merc},
    {"VAL_BASE_CALCULO", &NF::Val_Base_Calculo, &NF::setVal_Base_Calculo},
    {"VAL_ICMS_CALC", &NF::Val_ICMS_Calc, &NF::setVal_ICMS_Calc},
    {"VAL_ISENTAS", &NF::Val_Isentas, &NF::setVal_Isentas},
    {"VAL_OUTRAS", &NF::Val_Outras, &NF::setVal_Outras},
    {"VAL_ALIQUOTA", &NF::Val_aliquota, &NF::setVal_aliquota},
    {"VAL_BASE_SUBST", &NF::Val_Base_Subst, &NF::setVal_Base_Subst},
    {"VAL_ICMS_SUBST", &NF::Val_ICMS_Subst, &NF::setVal_ICMS_Subst},
    {"VAL_DESP_ACESSORIAS", &NF::Val_Desp_Acessorias, &NF::setVal_Desp_Acessorias},
    {"VAL_FRETE", &NF::Val_Frete, &NF::setVal_Frete},
    {"VAL_IPI", &NF::Val_Ipi_pago, &NF::setVal_Ipi_pago},
    {"VAL_IPI_ISENTOS", &NF::Val_IPI_Isentos, &NF::setVal_IPI_Isentos},
    {"VAL_IPI_OUTROS", &NF::Val_IPI_Outros, &NF::setVal_IPI_Outros},
};

QString col(const char *nome)
{
    return documento::coluna(nome);
}

bool entrada(const NF &nf)
{
    // Only TipoNota 1 counts as incoming; 2, 0 or any other value takes the outgoing path in chave
    // and in both writers.
    return nf.TipoNota() == 1;
}

// The invoice key, from the properties as they stand. Model, series and sub-series are
// compared as held (they are stored trimmed); the partner only tells incoming invoices apart.
Condicao chave(const NF &nf)
{
    // Starts from the declaration part (IE, period, declaration type), which every row of the
    // table carries.
    Condicao c = documento::chaveDeclaracao(nf.IE(), nf.Periodo(), nf.Tipo_Declaracao());
    // TIPO is compared as the text of the number, such as "2", while NUM_NOTA and CFOP are
    // compared as numbers; CFOP is part of the key, so each CFOP of one invoice is its own row.
    c.texto(QStringLiteral("TIPO"), QString::number(nf.TipoNota()))
        .numero(QStringLiteral("NUM_NOTA"), nf.Num_Nota())
        .numero(QStringLiteral("CFOP"), nf.CFOP())
        .texto(QStringLiteral("MODELO"), nf.Modelo())
        .texto(QStringLiteral("SERIE"), nf.Serie())
        .texto(QStringLiteral("SUB_SERIE"), nf.SubSerie());
    // Without the partner, an outgoing key matches every row with that number, model, series and
    // CFOP, whatever UF and CNPJ they hold.
    if (entrada(nf))
        c.texto(QStringLiteral("UF_REMET_DEST"), documento::uf(nf.UFRemetDest()))
            .texto(QStringLiteral("CNPJ_REMET_DEST"), documento::digitos(nf.CNPJRemetDest()));
    return c;
}

}  // namespace

bool PELK_Notas_Fiscais::Validar()
{
    try {
        // Counts the characters of the decimal text: 5102 gives "5102" and passes, while 510 gives
        // "510" and fails.
        const bool quatroDigitos = QString::number(m_CFOP).size() == 4;
        if (m_TipoNota == 1)
            return quatroDigitos;
        if (m_TipoNota == 2)
            return m_Cancelada == QLatin1String("1") || quatroDigitos;
        return true;
    }
    PELK_CLASS_TRAP("PELK_Notas_Fiscais", "Validar")
}

bool PELK_Notas_Fiscais::Incluir_Dados()
{
    try {
        if (!Validar())
            return false;
        Comando cmd;
        // Model, series and sub-series are stored trimmed, but chave compares the properties
        // untrimmed, so they must be set without surrounding blanks for a later Buscar or
        // Excluir_Nota to find the row.
        cmd.coluna(col("IE"), numero(qint64(m_IE)), Texto)
            .coluna(col("PERIODO"), numero(qint64(m_Periodo)), Texto)
            .coluna(col("TIPO_DECLARACAO"), qint64(m_Tipo_Declaracao))
            .coluna(col("TIPO"), qint64(m_TipoNota))
            .coluna(col("NUM_NOTA"), qint64(m_Num_Nota))
            .coluna(col("MODELO"), m_Modelo.trimmed(), Texto)
            .coluna(col("SERIE"), m_Serie.trimmed(), Texto)
            .coluna(col("SUB_SERIE"), m_SubSerie.trimmed(), Texto)
            .coluna(col("CFOP"), qint64(m_CFOP));
        // Incoming rows leave CANCELADA empty. An empty value of the Null code is the Null itself.
        if (!entrada(*this)) {
            // Only outgoing rows reach here; for example Cancelada " " with VaziosComoNulos set is
            // stored as Null, and without the flag the blank text is stored as it is.
            if (m_VaziosComoNulos && m_Cancelada.trimmed().isEmpty())
                cmd.coluna(col("CANCELADA"), QString(), Nulo);
            else
                cmd.coluna(col("CANCELADA"), m_Cancelada, Texto);
        }
        // The emission date is always written with the Data code, even when empty.
        cmd.coluna(col("DATAEMISSAO"), m_DataNota, Data);
        // Unlike CANCELADA, the entry date is tested untrimmed.
        if (m_VaziosComoNulos && m_DataEntrada.isEmpty())
            cmd.coluna(col("DATAENTRADA"), QString(), Nulo);
        else
            cmd.coluna(col("DATAENTRADA"), m_DataEntrada, Data);
        // Normalised by the same documento::uf and digitos that chave applies, so the stored
        // partner and the key compare alike.
        cmd.coluna(col("UF_REMET_DEST"), documento::uf(m_UFRemetDest), Texto)
            .coluna(col("CNPJ_REMET_DEST"), documento::digitos(m_CNPJRemetDest), Texto);
        // All fourteen amounts, in table order, after the other columns.
        documento::escreverValores(cmd, *this, Valores);
        return cmd.inserir(Tabela);
    }
    PELK_CLASS_TRAP("PELK_Notas_Fiscais", "Incluir_Dados")
}

// The arguments are ignored: the row changed is found from the current properties, so setting a
// new number or model before the call makes it look for a row under that new key.
bool PELK_Notas_Fiscais::Alterar_Dados(const ChaveDeclaracao &, const QString &, qint32, const QString &,
                                       const QString &, const QString &)
{
    try {
        if (!Validar())
            return false;
        Comando cmd;
        // CFOP is set to the same m_CFOP that chave matches on, so an update never moves a row to
        // another CFOP; VaziosComoNulos is not consulted here.
        cmd.coluna(col("CFOP"), numero(qint64(m_CFOP)), Numero)
            .coluna(col("DATAEMISSAO"), m_DataNota, Data)
            .coluna(col("DATAENTRADA"), m_DataEntrada, Data)
            .coluna(col("UF_REMET_DEST"), documento::uf(m_UFRemetDest), Texto)
            .coluna(col("CNPJ_REMET_DEST"), documento::digitos(m_CNPJRemetDest), Texto);
        // Total, goods and base come first, then the outgoing invoice's flag, then the rest.
        documento::escreverValores(cmd, *this, Valores, 0, 3);
        if (!entrada(*this))
            cmd.coluna(col("CANCELADA"), m_Cancelada, Texto);
        // From index 3 to the end: the other eleven amounts.
        documento::escreverValores(cmd, *this, Valores, 3);
        return cmd.atualizar(Tabela, chave(*this));
    }
    PELK_CLASS_TRAP("PELK_Notas_Fiscais", "Alterar_Dados")
}

bool PELK_Notas_Fiscais::Excluir_Nota()
{
    try {
        // The condition text comes from chave, so the rows deleted are the ones Buscar would match
        // for the same properties.
        return ModPelk::ExecutarQuery(QStringLiteral("Delete * FROM PELK_NOTAS_FISCAIS WHERE ") + chave(*this).sql());
    }
    PELK_CLASS_TRAP("PELK_Notas_Fiscais", "Excluir_Nota")
}

bool PELK_Notas_Fiscais::Buscar(qint16 TipoBusca)
{
    try {
        // The loader overwrites every property from the row, key fields included, so after a load
        // a following Alterar_Dados or Excluir_Nota targets the stored row.
        return documento::buscar(Tabela, chave(*this), TipoBusca, [this](const Recordset &rs) {
            setIE(inteiro32(rs[QStringLiteral("IE")]));
            setPeriodo(inteiro32(rs[QStringLiteral("PERIODO")]));
            setTipo_Declaracao(inteiro16(rs[QStringLiteral("TIPO_DECLARACAO")]));
            setTipoNota(inteiro16(rs[QStringLiteral("TIPO")]));
            setNum_Nota(inteiro32(rs[QStringLiteral("NUM_NOTA")]));
            setModelo(textoExigido(rs[QStringLiteral("MODELO")]));
            setSerie(textoExigido(rs[QStringLiteral("SERIE")]));
            setSubSerie(textoExigido(rs[QStringLiteral("SUB_SERIE")]));
            setCFOP(inteiro32(rs[QStringLiteral("CFOP")]));
            // CANCELADA and the two dates may be Null, as incoming rows and VaziosComoNulos leave
            // them, and load as empty text.
            setCancelada(textoOuVazio(rs[QStringLiteral("CANCELADA")]));
            setDataNota(dataOuVazia(rs[QStringLiteral("DATAEMISSAO")]));
            setDataEntrada(dataOuVazia(rs[QStringLiteral("DATAENTRADA")]));
            setUFRemetDest(textoExigido(rs[QStringLiteral("UF_REMET_DEST")]));
            setCNPJRemetDest(textoExigido(rs[QStringLiteral("CNPJ_REMET_DEST")]));
            documento::carregarValores(*this, rs, Valores);
        });
    }
    PELK_CLASS_TRAP("PELK_Notas_Fiscais", "Buscar")
}
