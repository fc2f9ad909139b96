#include "PELK_ECF_Detalhe_R05.h"
#include "Erro.h"
#include "ModPelk.h"
#include "Registro.h"
#include "RegistroAnexo.h"

#include <cmath>

using namespace pelk;

namespace {

constexpr qint16 Numero = 0, Texto = 1;

}  // namespace

namespace {

// A double column: a whole number (counters, most quantities) goes in as the number it is, any
// other as its text.
void colunaDupla(const QString &coluna, double v, qint16 &n)
{
    if (std::floor(v) == v && std::fabs(v) < 1e15)
        ModPelk::CriaColunaNumero(coluna, qint64(v), n);
    else
        ModPelk::CriaColuna(coluna, pelk::anexos::registro::numeroTexto(v), n, Numero);
}

void colunaMoeda(const QString &coluna, const pelk::Moeda &m, qint16 &n)
{
    // Beyond the limit the stored amount would not read back as written: refused as the other
    // records refuse it.
    if (!m.dentroDoLimite())
        pelk::registro::numero(m);
    ModPelk::CriaColunaNumero(coluna, m, n);
}

}  // namespace

// The PAF-ECF import writes up to a million items through here. The statement keeps one shape,
// so the database layer runs it through one prepared statement with the values bound; the values
// go straight into the column buffer, numbers as numbers, without the intermediate lists of a
// generated command or a text written out to be read back.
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
        qint16 n = 0;
        ModPelk::CriaColunaNumero(Colunas[0], m_IE, n);
        ModPelk::CriaColunaNumero(Colunas[1], m_Periodo, n);
        ModPelk::CriaColunaNumero(Colunas[2], m_TipoDeclaracao, n);
        ModPelk::CriaColuna(Colunas[3], r::serieSemBrancos(m_NFabricacao), n, Texto);
        colunaDupla(Colunas[4], m_CCFDocumento, n);
        colunaDupla(Colunas[5], m_COODocumento, n);
        ModPelk::CriaColunaNumero(Colunas[6], m_Item, n);
        ModPelk::CriaColuna(Colunas[7], ModPelk::Trim(m_Totalizador), n, Texto);
        colunaMoeda(Colunas[8], m_ValorLiquido, n);
        colunaMoeda(Colunas[9], m_ValorICMS, n);
        colunaDupla(Colunas[10], m_Quantidade, n);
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
