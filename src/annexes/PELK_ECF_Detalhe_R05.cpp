/*
 * Inserts and deletes the PAF-ECF item rows of PELK_ECF_Detalhe_R05, which carry the same
 * declaration key, serial, COO and CCF as their coupon plus an item number, totaliser, net value,
 * ICMS and quantity. Inserts build a Comando whose columns are the same for every item; deletes
 * bind the declaration key converted by numeroChave, and optionally a trimmed serial. Each method
 * ends in PELK_CLASS_TRAP with its class and method names.
 */
#include "PELK_ECF_Detalhe_R05.h"
#include "Erro.h"
#include "ModPelk.h"
#include "Registro.h"
#include "RegistroAnexo.h"

using namespace pelk;
using pelk::registro::Comando;

namespace {

// Column kinds passed with each value; items have no date column, so only these two are used.
constexpr qint16 Numero = 0, Texto = 1;

// numeroChave raises on a blank or non-numeric key text, so no DELETE runs with a partial key.
QVariantList chaveDeclaracao(const QString &vIE, const QString &vPeriodo, const QString &vTipoDecl)
{
    namespace r = anexos::registro;
    return {r::numeroChave(vIE), r::numeroChave(vPeriodo), r::numeroChave(vTipoDecl)};
}

}  // namespace

// The PAF-ECF import writes up to a million items through here: the statement keeps one shape,
// so the database layer runs it through one prepared statement with the values bound.
bool PELK_ECF_Detalhe_R05::Incluir_Dados()
{
    try {
        using pelk::registro::numero;
        Comando cmd;
        // Serial and totaliser are both stored trimmed, so a search or delete by serial must trim
        // its argument the same way.
        cmd.coluna(QStringLiteral("[IE]"), numero(qint64(m_IE)), Numero)
            .coluna(QStringLiteral("[Periodo]"), numero(qint64(m_Periodo)), Numero)
            .coluna(QStringLiteral("[Tipo]"), numero(qint64(m_TipoDeclaracao)), Numero)
            .coluna(QStringLiteral("[NFabricacao]"), anexos::registro::serieSemBrancos(m_NFabricacao), Texto)
            .coluna(QStringLiteral("[CCFDocumento]"), numero(m_CCFDocumento), Numero)
            .coluna(QStringLiteral("[COODocumento]"), numero(m_COODocumento), Numero)
            .coluna(QStringLiteral("[Item]"), numero(qint64(m_Item)), Numero)
            .coluna(QStringLiteral("[Totalizador]"), ModPelk::Trim(m_Totalizador), Texto)
            .coluna(QStringLiteral("[ValorLiquido]"), numero(m_ValorLiquido), Numero)
            .coluna(QStringLiteral("[ValorICMS]"), numero(m_ValorICMS), Numero)
            .coluna(QStringLiteral("[Quantidade]"), numero(m_Quantidade), Numero);
        // A false return is taken by the import as an item not stored, which ends the run and
        // rolls it back.
        return cmd.inserir(QStringLiteral("PELK_ECF_Detalhe_R05"));
    }
    PELK_CLASS_TRAP("PELK_ECF_Detalhe_R05", "Incluir_Dados")
}

bool PELK_ECF_Detalhe_R05::Excluir_Dados_Anexos(const QString &vIE, const QString &vPeriodo,
                                                const QString &vTipoDecl)
{
    try {
        // Removes every item of the declaration, whatever cash register or coupon it belongs to.
        return ModPelk::ExecutarQuery(QStringLiteral("DELETE FROM PELK_ECF_Detalhe_R05 WHERE [IE] = ? And "
                                                     "[Periodo] = ? And [Tipo] = ?"),
                                      chaveDeclaracao(vIE, vPeriodo, vTipoDecl));
    }
    PELK_CLASS_TRAP("PELK_ECF_Detalhe_R05", "Excluir_Dados_Anexos")
}

bool PELK_ECF_Detalhe_R05::Excluir_Dados_Anexo_Maquina(const QString &vIE, const QString &vPeriodo,
                                                       const QString &vTipoDecl, const QString &vNFabricacao)
{
    try {
        // As for the coupons: the roll-back passes the serial with the file's blanks.
        QVariantList p = chaveDeclaracao(vIE, vPeriodo, vTipoDecl);
        p << anexos::registro::serieSemBrancos(vNFabricacao);
        // Only the rows of that one cash register go; the declaration's other registers keep their
        // items.
        return ModPelk::ExecutarQuery(QStringLiteral("DELETE FROM PELK_ECF_Detalhe_R05 WHERE [IE] = ? And "
                                                     "[Periodo] = ? And [Tipo] = ? And [NFabricacao] = ?"),
                                      p);
    }
    PELK_CLASS_TRAP("PELK_ECF_Detalhe_R05", "Excluir_Dados_Anexo_Maquina")
}
