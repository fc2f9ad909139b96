/*
 * Inserts, changes, deletes and finds transport documents in PELK_NF_TRANSPORTE. Alterar_Dados and
 * Buscar take the whole key as arguments and build it with chaveNota. Excluir_Nota takes the
 * partner from the object's properties. Insert and update write the partner in the same form the
 * key compares it. A cancelled document gets the home state and a zeroed CNPJ instead, so it must
 * later be looked up under those. Validar guards both writers and shows its own message box before
 * refusing.
 */
#include "PELK_Notas_Transporte.h"
#include "ChaveDeclaracao.h"
#include "Documento.h"
#include "Erro.h"
#include "Mensagens.h"
#include "ModPelk.h"

using namespace pelk;
using namespace pelk::registro;

namespace {

const QString Tabela = QStringLiteral("PELK_NF_TRANSPORTE");
// Only these three column codes appear in this file; nothing here writes Null.
constexpr qint16 Numero = 0, Texto = 1, Data = 7;

using NT = PELK_Notas_Transporte;

// The five stored amounts in the order of the table (the rate is held, never stored).
const documento::Valor<NT> Valores[] = {
    {"VAL_TOT_NOTA", &NT::Val_Tot_Nota, &NT::setVal_Tot_Nota},
    {"VAL_BASE_CALCULO", &NT::Val_Base_Calculo, &NT::setVal_Base_Calculo},
    {"VAL_ICMS_CALC", &NT::Val_ICMS_Calc, &NT::setVal_ICMS_Calc},
    {"VAL_ISENTAS", &NT::Val_Isentas, &NT::setVal_Isentas},
    {"VAL_OUTRAS", &NT::Val_Outras, &NT::setVal_Outras},
};

QString col(const char *nome)
{
    return documento::coluna(nome);
}

// The nine-part key; the partner is compared as stored: UF by its first two characters
// without blanks, CNPJ/CPF by its digits.
Condicao chaveNota(const ChaveDeclaracao &chave, qint32 vNumNota, const QString &vModelo, const QString &vSerie, const QString &vSub_Serie, const QString &vUF,
               const QString &vCNPJ)
{
    // Uses the overload that takes the declaration key as a struct instead of three numbers.
    Condicao c = documento::chaveDeclaracao(chave);
    c.numero(QStringLiteral("NUM_NOTA"), vNumNota)
        .texto(QStringLiteral("MODELO"), vModelo)
        .texto(QStringLiteral("SERIE"), vSerie)
        .texto(QStringLiteral("SUB_SERIE"), vSub_Serie)
        .texto(QStringLiteral("UF_DESTINATARIO"), documento::uf(vUF).trimmed())
        .texto(QStringLiteral("CNPJ_DESTINATARIO"), documento::digitos(vCNPJ));
    return c;
}

bool cancelada(const NT &nt)
{
    // Only the value 1 means cancelled; 0, as rows stored before the flag also load, does not.
    return nt.Cancelada() == 1;
}

QString cnpjGravado(const NT &nt)
{
    // A cancelled document stores documento::CnpjZerado whatever CNPJRemetDest holds.
    return cancelada(nt) ? documento::CnpjZerado : documento::digitos(nt.CNPJRemetDest());
}

// Freight terms and the two flags, the last columns of insert and update alike.
void fretePorFim(Comando &cmd, const NT &nt)
{
    // FRETE goes as a number, while both flags go as the text of their number, such as "1".
    cmd.coluna(col("FRETE"), numero(qint64(nt.Frete())), Numero)
        .coluna(col("Cancelada"), QString::number(nt.Cancelada()), Texto)
        .coluna(col("TipoOperacao"), QString::number(nt.TipoOperacao()), Texto);
}

}  // namespace

bool PELK_Notas_Transporte::Validar()
{
    try {
        // Series and model are tested untrimmed, so a value of blanks passes here and
        // Incluir_Dados stores it empty after trimming; the date must differ exactly from
        // documento::DataVazia.
        if (m_Serie.isEmpty() || m_Modelo.isEmpty() || m_DataNota == documento::DataVazia) {
            // The message is shown here; the caller only sees false.
            MsgBox(QStringLiteral("Informação Obrigatória não Informada"), Botoes::Ok, Icone::Exclamacao,
                   QStringLiteral("Aviso do Sistema"));
            return false;
        }
        return true;
    }
    PELK_CLASS_TRAP("PELK_Notas_Transporte", "Validar")
}

bool PELK_Notas_Transporte::Incluir_Dados()
{
    try {
        if (!Validar())
            return false;
        Comando cmd;
        // IE and period go under the Texto code, the other numbers under Numero; amounts, then
        // freight and flags, close the column list.
        cmd.coluna(col("IE"), numero(qint64(m_IE)), Texto)
            .coluna(col("PERIODO"), numero(qint64(m_Periodo)), Texto)
            .coluna(col("TIPO_DECLARACAO"), numero(qint64(m_Tipo_Declaracao)), Numero)
            .coluna(col("NUM_NOTA"), numero(qint64(m_Num_Nota)), Numero)
            .coluna(col("MODELO"), m_Modelo.trimmed(), Texto)
            .coluna(col("SERIE"), m_Serie.trimmed(), Texto)
            .coluna(col("SUB_SERIE"), m_SubSerie.trimmed(), Texto)
            .coluna(col("CFOP"), numero(qint64(m_CFOP)), Numero)
            .coluna(col("DATA_EMISSAO"), m_DataNota, Data)
            .coluna(col("UF_DESTINATARIO"), cancelada(*this) ? documento::UfPropria : documento::uf(m_UFRemetDest),
                    Texto)
            .coluna(col("CNPJ_DESTINATARIO"), cnpjGravado(*this), Texto);
        // Writes the five table amounts; Val_aliquota is never written.
        documento::escreverValores(cmd, *this, Valores);
        fretePorFim(cmd, *this);
        return cmd.inserir(Tabela);
    }
    PELK_CLASS_TRAP("PELK_Notas_Transporte", "Incluir_Dados")
}

// The arguments locate the old row; the properties supply its new values.
bool PELK_Notas_Transporte::Alterar_Dados(const ChaveDeclaracao &chave, qint32 vNumNota, const QString &vModelo, const QString &vSerie,
                                          const QString &vSub_Serie, const QString &v_UFRemetDest,
                                          const QString &v_CNPJRemetDest)
{
    try {
        if (!Validar())
            return false;
        // The partner may change: the row found under the old UF and CNPJ takes the new ones.
        Comando cmd;
        // Number, model, series and sub-series are never set, so they stay as the key found them.
        // For example, a document switched to Cancelada 1 is rewritten with UfPropria and
        // CnpjZerado, and a later Buscar must pass those values.
        cmd.coluna(col("CFOP"), numero(qint64(m_CFOP)), Numero)
            .coluna(col("DATA_EMISSAO"), m_DataNota, Data)
            .coluna(col("UF_DESTINATARIO"),
                    cancelada(*this) ? documento::UfPropria : documento::uf(m_UFRemetDest).trimmed(), Texto)
            .coluna(col("CNPJ_DESTINATARIO"), cnpjGravado(*this), Texto);
        documento::escreverValores(cmd, *this, Valores);
        fretePorFim(cmd, *this);
        return cmd.atualizar(Tabela, chaveNota(chave, vNumNota, vModelo, vSerie, vSub_Serie, v_UFRemetDest,
                                               v_CNPJRemetDest));
    }
    PELK_CLASS_TRAP("PELK_Notas_Transporte", "Alterar_Dados")
}

bool PELK_Notas_Transporte::Excluir_Nota(const ChaveDeclaracao &chave, qint32 vNumNota, const QString &vModelo, const QString &vSerie,
                                         const QString &vSub_Serie)
{
    try {
        // The sub-series may be empty, a negative number is refused, and either refusal returns
        // false before any statement runs.
        if (!chave.valida() || vModelo.isEmpty() || vSerie.isEmpty() || vNumNota < 0)
            return false;
        // The partner comes from m_UFRemetDest and m_CNPJRemetDest, so those must hold the stored
        // partner, as a prior Buscar leaves them.
        return excluir(Tabela,
                       chaveNota(chave, vNumNota, vModelo, vSerie, vSub_Serie, m_UFRemetDest, m_CNPJRemetDest));
    }
    PELK_CLASS_TRAP("PELK_Notas_Transporte", "Excluir_Nota")
}

bool PELK_Notas_Transporte::Buscar(const ChaveDeclaracao &chave, qint32 vNumNota, const QString &vModelo, const QString &vSerie,
                                   const QString &vSub_Serie, const QString &v_UFRemetDest,
                                   const QString &v_CNPJRemetDest, qint16 TipoBusca)
{
    try {
        // Unlike Excluir_Nota, the partner is required here too, and the number must not be
        // negative.
        if (!chave.valida() || vModelo.isEmpty() || vSerie.isEmpty() || v_UFRemetDest.isEmpty()
            || v_CNPJRemetDest.isEmpty() || vNumNota < 0)
            return false;
        const Condicao c =
            chaveNota(chave, vNumNota, vModelo, vSerie, vSub_Serie, v_UFRemetDest, v_CNPJRemetDest);
        // The loader leaves Val_aliquota as it was; every other property is taken from the row.
        return documento::buscar(Tabela, c, TipoBusca, [this](const Recordset &rs) {
            setIE(inteiro32(rs[QStringLiteral("IE")]));
            setPeriodo(inteiro32(rs[QStringLiteral("PERIODO")]));
            setNum_Nota(inteiro32(rs[QStringLiteral("NUM_NOTA")]));
            setCFOP(inteiro32(rs[QStringLiteral("CFOP")]));
            setTipo_Declaracao(inteiro16(rs[QStringLiteral("TIPO_DECLARACAO")]));
            setModelo(textoExigido(rs[QStringLiteral("MODELO")]));
            setSerie(textoExigido(rs[QStringLiteral("SERIE")]));
            setSubSerie(textoExigido(rs[QStringLiteral("SUB_SERIE")]));
            setDataNota(dataOuVazia(rs[QStringLiteral("DATA_EMISSAO")]));
            // The stored partner is loaded, so a cancelled document comes back with the home state
            // and the zeroed CNPJ.
            setUFRemetDest(textoExigido(rs[QStringLiteral("UF_DESTINATARIO")]));
            setCNPJRemetDest(textoExigido(rs[QStringLiteral("CNPJ_DESTINATARIO")]));
            documento::carregarValores(*this, rs, Valores);
            setFrete(inteiro16(rs[QStringLiteral("FRETE")]));
            // Rows stored before the two flags existed read as valid, direction unknown.
            setCancelada(documento::inteiro16OuZero(rs[QStringLiteral("Cancelada")]));
            setTipoOperacao(documento::inteiro16OuZero(rs[QStringLiteral("TipoOperacao")]));
        });
    }
    PELK_CLASS_TRAP("PELK_Notas_Transporte", "Buscar")
}
