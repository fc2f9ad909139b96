/*
 * Stores, deletes and reads the PAF-ECF coupon rows of PELK_ECF_Detalhe, each belonging to a
 * declaration through IE, Periodo and Tipo and found within it by serial, CCF and COO. Inserts
 * build a Comando column by column, each value with its column kind. Deletes bind the declaration
 * key converted by numeroChave. Buscar selects by the full key and copies the row into the object
 * only after every column has read. Each method runs inside a try that ends in PELK_CLASS_TRAP
 * with the class and method names.
 */
#include "PELK_ECF_Detalhe.h"
#include "Erro.h"
#include "ModPelk.h"
#include "Registro.h"
#include "RegistroAnexo.h"

using namespace pelk;
using pelk::registro::Comando;

namespace {

const QString Tabela = QStringLiteral("PELK_ECF_Detalhe");
// The column kinds handed to Comando::coluna with each value, so the insert knows how to bind it.
constexpr qint16 Numero = 0, Texto = 1, Data = 7;

// Each key text goes through numeroChave, which raises "Tipo incompatível" on a blank or
// non-numeric text before any statement runs; the order IE, Periodo, Tipo matches the placeholders
// of both DELETE statements.
QVariantList chaveDeclaracao(const QString &vIE, const QString &vPeriodo, const QString &vTipoDecl)
{
    namespace r = anexos::registro;
    return {r::numeroChave(vIE), r::numeroChave(vPeriodo), r::numeroChave(vTipoDecl)};
}

}  // namespace

bool PELK_ECF_Detalhe::Incluir_Dados()
{
    try {
        using pelk::registro::numero;
        Comando cmd;
        // The serial goes in without its surrounding blanks, the form Excluir_Dados_Anexo_Maquina
        // compares against after trimming its own argument the same way.
        cmd.coluna(QStringLiteral("[IE]"), numero(qint64(m_IE)), Numero)
            .coluna(QStringLiteral("[Periodo]"), numero(qint64(m_Periodo)), Numero)
            .coluna(QStringLiteral("[Tipo]"), numero(qint64(m_TipoDeclaracao)), Numero)
            .coluna(QStringLiteral("[NFabricacao]"), anexos::registro::serieSemBrancos(m_NFabricacao), Texto)
            .coluna(QStringLiteral("[CCFDocumento]"), numero(m_CCFDocumento), Numero)
            .coluna(QStringLiteral("[COODocumento]"), numero(m_COODocumento), Numero)
            .coluna(QStringLiteral("[DataEmissao]"), m_DataEmissao, Data)
            .coluna(QStringLiteral("[ValorBruto]"), numero(m_ValorBruto), Numero)
            .coluna(QStringLiteral("[ValorLiquido]"), numero(m_ValorLiquido), Numero)
            .coluna(QStringLiteral("[ValorICMS]"), numero(m_ValorICMS), Numero)
            .coluna(QStringLiteral("[ValorDesconto]"), numero(m_ValorDesconto), Numero)
            .coluna(QStringLiteral("[ValorAcrescimo]"), numero(m_ValorAcrescimo), Numero)
            .coluna(QStringLiteral("[Obs]"), numero(qint64(m_Obs)), Numero)
            .coluna(QStringLiteral("[CPFCNPJ]"), numero(m_CPFCNPJ), Numero);
        // The PAF-ECF import reads a false here as a coupon not stored and ends its run with the
        // roll-back.
        return cmd.inserir(Tabela);
    }
    PELK_CLASS_TRAP("PELK_ECF_Detalhe", "Incluir_Dados")
}

bool PELK_ECF_Detalhe::Excluir_Dados_Anexos(const QString &vIE, const QString &vPeriodo, const QString &vTipoDecl)
{
    try {
        // Removes every coupon of the declaration, of all cash registers at once.
        return ModPelk::ExecutarQuery(QStringLiteral("DELETE FROM PELK_ECF_Detalhe WHERE [IE] = ? And [Periodo] = ? "
                                                     "And [Tipo] = ?"),
                                      chaveDeclaracao(vIE, vPeriodo, vTipoDecl));
    }
    PELK_CLASS_TRAP("PELK_ECF_Detalhe", "Excluir_Dados_Anexos")
}

bool PELK_ECF_Detalhe::Excluir_Dados_Anexo_Maquina(const QString &vIE, const QString &vPeriodo,
                                                   const QString &vTipoDecl, const QString &vNFabricacao)
{
    try {
        // The import's roll-back passes the serial as read from the file, blanks included; the
        // rows hold it without them.
        QVariantList p = chaveDeclaracao(vIE, vPeriodo, vTipoDecl);
        p << anexos::registro::serieSemBrancos(vNFabricacao);
        return ModPelk::ExecutarQuery(QStringLiteral("DELETE FROM PELK_ECF_Detalhe WHERE [IE] = ? And [Periodo] = ? "
                                                     "And [Tipo] = ? And [NFabricacao] = ?"),
                                      p);
    }
    PELK_CLASS_TRAP("PELK_ECF_Detalhe", "Excluir_Dados_Anexo_Maquina")
}

// TipoBusca 1 only asks whether the row exists; any other value also loads it into this object.
bool PELK_ECF_Detalhe::Buscar(qint16 TipoBusca)
{
    try {
        namespace r = pelk::registro;
        Recordset rs;
        // The six values are bound in the order of the placeholders; abrir raises when the
        // recordset did not open and otherwise returns whether a row is there.
        const bool achou = anexos::registro::abrir(
            QStringLiteral("SELECT * FROM PELK_ECF_Detalhe WHERE [IE] = ? And [Periodo] = ? And [Tipo] = ? "
                           "And [NFabricacao] = ? And [CCFDocumento] = ? And [COODocumento] = ?"),
            {qint64(m_IE), qint64(m_Periodo), qint64(m_TipoDeclaracao), m_NFabricacao, m_CCFDocumento,
             m_COODocumento},
            rs);
        // With no row found, the object keeps the values it was searched by.
        if (!achou || TipoBusca == 1)
            return achou;
        // Read everything before changing anything: a Null met half-way leaves the object whole.
        PELK_ECF_Detalhe lido;
        lido.m_IE = r::inteiro32(rs[QStringLiteral("IE")]);
        lido.m_Periodo = r::inteiro32(rs[QStringLiteral("Periodo")]);
        lido.m_TipoDeclaracao = r::inteiro16(rs[QStringLiteral("Tipo")]);
        lido.m_NFabricacao = r::textoExigido(rs[QStringLiteral("NFabricacao")]);
        lido.m_CCFDocumento = r::duplo(rs[QStringLiteral("CCFDocumento")]);
        lido.m_COODocumento = r::duplo(rs[QStringLiteral("COODocumento")]);
        lido.m_DataEmissao = r::dataOuVazia(rs[QStringLiteral("DataEmissao")]);
        // A Null in any money column raises here, before the assignment below, so the object is
        // never half overwritten.
        lido.m_ValorBruto = anexos::registro::moedaExigida(rs[QStringLiteral("ValorBruto")]);
        lido.m_ValorLiquido = anexos::registro::moedaExigida(rs[QStringLiteral("ValorLiquido")]);
        lido.m_ValorICMS = anexos::registro::moedaExigida(rs[QStringLiteral("ValorICMS")]);
        lido.m_ValorDesconto = anexos::registro::moedaExigida(rs[QStringLiteral("ValorDesconto")]);
        lido.m_ValorAcrescimo = anexos::registro::moedaExigida(rs[QStringLiteral("ValorAcrescimo")]);
        lido.m_Obs = r::inteiro16(rs[QStringLiteral("Obs")]);
        lido.m_CPFCNPJ = r::duplo(rs[QStringLiteral("CPFCNPJ")]);
        *this = lido;
        return true;
    }
    PELK_CLASS_TRAP("PELK_ECF_Detalhe", "Buscar")
}
