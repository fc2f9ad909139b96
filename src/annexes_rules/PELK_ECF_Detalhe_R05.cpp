#include "PELK_ECF_Detalhe_R05.h"
#include "Erro.h"
#include "ModPelk.h"
#include "Registro.h"
#include "RegistroAnexo.h"

using namespace pelk;

namespace {

constexpr qint16 Numero = 0, Texto = 1;

}  // namespace

// The PAF-ECF import writes up to a million items through here. The statement keeps one shape,
// so the database layer runs it through one prepared statement with the values bound; the values
// go straight into the column buffer, without the intermediate lists of a generated command.
bool PELK_ECF_Detalhe_R05::Incluir_Dados()
{
    try {
        namespace r = anexos::registro;
        static const QString Colunas[] = {
            QStringLiteral("[IE]"),           QStringLiteral("[Periodo]"),      QStringLiteral("[Tipo]"),
            QStringLiteral("[NFabricacao]"),  QStringLiteral("[CCFDocumento]"), QStringLiteral("[COODocumento]"),
            QStringLiteral("[Item]"),         QStringLiteral("[Totalizador]"),  QStringLiteral("[ValorLiquido]"),
            QStringLiteral("[ValorICMS]"),    QStringLiteral("[Quantidade]"),
        };
        const QString valores[] = {
            QString::number(m_IE),
            QString::number(m_Periodo),
            QString::number(m_TipoDeclaracao),
            r::serieSemBrancos(m_NFabricacao),
            r::numeroTexto(m_CCFDocumento),
            r::numeroTexto(m_COODocumento),
            QString::number(m_Item),
            ModPelk::Trim(m_Totalizador),
            pelk::registro::numero(m_ValorLiquido),
            pelk::registro::numero(m_ValorICMS),
            r::numeroTexto(m_Quantidade),
        };
        qint16 n = 0;
        for (int i = 0; i < 11; ++i)
            n = ModPelk::CriaColuna(Colunas[i], valores[i], n, i == 3 || i == 7 ? Texto : Numero);
        ModPelk::intQtdColunas = n;
        return ModPelk::ExecutarQuery(ModPelk::PreparaInsert(QStringLiteral("PELK_ECF_Detalhe_R05")));
    }
    PELK_CLASS_TRAP("PELK_ECF_Detalhe_R05", "Incluir_Dados")
}

bool PELK_ECF_Detalhe_R05::Excluir_Dados_Anexos(const ChaveDeclaracao &chave)
{
    try {
        return ModPelk::ExecutarQuery(QStringLiteral("DELETE FROM PELK_ECF_Detalhe_R05 WHERE [IE] = ? And "
                                                     "[Periodo] = ? And [Tipo] = ?"),
                                      chave.parametrosAnexo());
    }
    PELK_CLASS_TRAP("PELK_ECF_Detalhe_R05", "Excluir_Dados_Anexos")
}

bool PELK_ECF_Detalhe_R05::Excluir_Dados_Anexo_Maquina(const ChaveDeclaracao &chave, const QString &vNFabricacao)
{
    try {
        // As for the coupons: the roll-back passes the serial with the file's blanks.
        QVariantList p = chave.parametrosAnexo();
        p << anexos::registro::serieSemBrancos(vNFabricacao);
        return ModPelk::ExecutarQuery(QStringLiteral("DELETE FROM PELK_ECF_Detalhe_R05 WHERE [IE] = ? And "
                                                     "[Periodo] = ? And [Tipo] = ? And [NFabricacao] = ?"),
                                      p);
    }
    PELK_CLASS_TRAP("PELK_ECF_Detalhe_R05", "Excluir_Dados_Anexo_Maquina")
}
