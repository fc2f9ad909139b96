#include "PELK_ECF_Detalhe.h"
#include "Erro.h"
#include "LogValidacao.h"
#include "ModPelk.h"
#include "Registro.h"
#include "RegistroAnexo.h"

using namespace pelk;
using pelk::registro::Comando;

namespace {

const QString Tabela = QStringLiteral("PELK_ECF_Detalhe");

// The rows of PELK_ECF_View of one declaration (IE, period and type bound twice, as texts). Read
// through the view, the tax situations are found by the IE alone — the engine carries only the
// IE from a reading to its situations — so every period the taxpayer keeps is read; here both
// tables are given the declaration's key.
const QString LeiturasZDaDeclaracao = QStringLiteral(
    "(SELECT E.IE, E.Periodo, E.Tipo, E.SerieECF, E.NumECF, E.DataEmissao, "
    "Sum(T.ValImposto) AS SomaDeValorContabil "
    "FROM PELK_ECF AS E INNER JOIN PELK_ECF_Situacao_Tributaria AS T ON (E.IE = T.IE) AND (E.Periodo = T.Periodo) "
    "AND (E.Tipo = T.Tipo) AND (E.NumECF = T.NumECF) AND (E.DataEmissao = T.DataEmissao) "
    "WHERE E.IE = ? AND E.Periodo = ? AND E.Tipo = ? AND T.IE = ? AND T.Periodo = ? AND T.Tipo = ? "
    "AND T.Situacao NOT IN ('DESC','CANC') "
    "GROUP BY E.IE, E.Periodo, E.Tipo, E.SerieECF, E.NumECF, E.DataEmissao)");
constexpr qint16 Numero = 0, Texto = 1, Data = 7;

}  // namespace

bool PELK_ECF_Detalhe::Incluir_Dados()
{
    try {
        using pelk::registro::numero;
        Comando cmd;
        cmd.coluna(QStringLiteral("[IE]"), numero(m_IE), Numero)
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
        return cmd.inserir(Tabela);
    }
    PELK_CLASS_TRAP("PELK_ECF_Detalhe", "Incluir_Dados")
}

bool PELK_ECF_Detalhe::Excluir_Dados_Anexos(const ChaveDeclaracao &chave)
{
    try {
        return ModPelk::ExecutarQuery(QStringLiteral("DELETE FROM PELK_ECF_Detalhe WHERE [IE] = ? And [Periodo] = ? "
                                                     "And [Tipo] = ?"),
                                      chave.parametrosAnexo());
    }
    PELK_CLASS_TRAP("PELK_ECF_Detalhe", "Excluir_Dados_Anexos")
}

bool PELK_ECF_Detalhe::Excluir_Dados_Anexo_Maquina(const ChaveDeclaracao &chave, const QString &vNFabricacao)
{
    try {
        // The import's roll-back passes the serial as read from the file, blanks included; the
        // rows hold it without them.
        QVariantList p = chave.parametrosAnexo();
        p << anexos::registro::serieSemBrancos(vNFabricacao);
        return ModPelk::ExecutarQuery(QStringLiteral("DELETE FROM PELK_ECF_Detalhe WHERE [IE] = ? And [Periodo] = ? "
                                                     "And [Tipo] = ? And [NFabricacao] = ?"),
                                      p);
    }
    PELK_CLASS_TRAP("PELK_ECF_Detalhe", "Excluir_Dados_Anexo_Maquina")
}

bool PELK_ECF_Detalhe::Buscar(qint16 TipoBusca)
{
    try {
        namespace r = pelk::registro;
        Recordset rs;
        const bool achou = anexos::registro::abrir(
            QStringLiteral("SELECT * FROM PELK_ECF_Detalhe WHERE [IE] = ? And [Periodo] = ? And [Tipo] = ? "
                           "And [NFabricacao] = ? And [CCFDocumento] = ? And [COODocumento] = ?"),
            {m_IE, qint64(m_Periodo), qint64(m_TipoDeclaracao), m_NFabricacao, m_CCFDocumento,
             m_COODocumento},
            rs);
        if (!achou || TipoBusca == 1)
            return achou;
        // Read everything before changing anything: a Null met half-way leaves the object whole.
        PELK_ECF_Detalhe lido;
        lido.m_IE = r::inteiro(rs[QStringLiteral("IE")]);
        lido.m_Periodo = r::inteiro32(rs[QStringLiteral("Periodo")]);
        lido.m_TipoDeclaracao = r::inteiro16(rs[QStringLiteral("Tipo")]);
        lido.m_NFabricacao = r::textoExigido(rs[QStringLiteral("NFabricacao")]);
        lido.m_CCFDocumento = r::duplo(rs[QStringLiteral("CCFDocumento")]);
        lido.m_COODocumento = r::duplo(rs[QStringLiteral("COODocumento")]);
        lido.m_DataEmissao = r::dataOuVazia(rs[QStringLiteral("DataEmissao")]);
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

namespace {

using pelk::anexos::AchadoLog;

// A Z reading's total and the annex day's documents may differ by up to 1,00.
bool divergente(Moeda z, Moeda anexo)
{
    Moeda diferenca = z - anexo;
    if (diferenca.negativo())
        diferenca = -diferenca;
    return diferenca > Moeda::deCentavos(100);
}

AchadoLog achadoECF(int tipo, const QString &serie, const QString &data)
{
    QString texto;
    switch (tipo) {
    case 1:
        texto = QStringLiteral("Registro Leitura Z com movimenot Nº Serie ") + serie + QStringLiteral(" - ") + data
                + QStringLiteral(" - Sem registro de Anexo PAF-ECF");
        break;
    case 2:
        texto = QStringLiteral("Registro PAF-ECF Nº Serie ") + serie + QStringLiteral(" - ") + data
                + QStringLiteral(" - Divergente da Leitura Z");
        break;
    default:
        texto = QStringLiteral("Registro PAF-ECF Nº Serie ") + serie + QStringLiteral(" - ") + data
                + QStringLiteral(" - Sem registro de Leitura Z na PELK");
        break;
    }
    return {tipo, texto};
}

}  // namespace

// Every finding is read first and the log replaced at the end in one step: a query that fails
// leaves the previous run's messages in place, never a log that claims fewer problems.
void PELK_ECF_Detalhe::ValidarECFDetalhe(const ChaveDeclaracao &chave)
{
    try {
        namespace r = pelk::registro;
        QList<AchadoLog> achados;
        Recordset rs;
        // Both queries bind the key three times: twice as the readings' text columns hold it,
        // then as the annex view's numbers.
        const QVariantList chaves = chave.parametros() + chave.parametros() + chave.parametrosAnexo();

        // Every Z reading against the annex documents of its cash register and day.
        anexos::registro::abrir(
            QStringLiteral(
                "SELECT E.IE, E.Periodo, E.Tipo, E.SerieECF, E.DataEmissao, E.SomaDeValorContabil, "
                "D.SomaDeValorLiquido FROM ")
                + LeiturasZDaDeclaracao
                + QStringLiteral(
                    " AS E LEFT JOIN (SELECT * FROM PELK_ECF_Detalhe_ViewLZ WHERE IE = ? AND Periodo = ? AND Tipo = ?) "
                    "AS D ON (E.IE = D.IE AND Val(E.Periodo) = D.Periodo "
                    "AND Val(E.Tipo) = D.Tipo AND E.SerieECF = D.NFabricacao AND E.DataEmissao = D.DataEmissao) "
                    "ORDER BY E.SerieECF, E.DataEmissao"),
            chaves, rs);
        for (; !rs.eof(); rs.moveNext()) {
            const QVariant anexo = rs[QStringLiteral("SomaDeValorLiquido")];
            const QString serie = r::textoOuVazio(rs[QStringLiteral("SerieECF")]);
            const QString data = r::dataOuVazia(rs[QStringLiteral("DataEmissao")]);
            if (anexo.isNull())
                achados << achadoECF(1, serie, data);
            else if (divergente(Moeda::deVariant(rs[QStringLiteral("SomaDeValorContabil")]), Moeda::deVariant(anexo)))
                achados << achadoECF(2, serie, data);
        }
        ModPelk::FechaRS(rs);

        // Annex days that no Z reading covers.
        anexos::registro::abrir(
            QStringLiteral(
                "SELECT D.IE, D.Periodo, D.Tipo, D.NFabricacao, D.DataEmissao, D.SomaDeValorLiquido, "
                "E.SomaDeValorContabil FROM PELK_ECF_Detalhe_ViewLZ AS D "
                "LEFT JOIN ")
                + LeiturasZDaDeclaracao
                + QStringLiteral(
                    " AS E ON (E.IE = D.IE AND Val(E.Periodo) = D.Periodo AND Val(E.Tipo) = D.Tipo "
                    "AND E.SerieECF = D.NFabricacao AND E.DataEmissao = D.DataEmissao) "
                    "WHERE D.IE = ? AND D.Periodo = ? AND D.Tipo = ? AND E.SomaDeValorContabil Is Null "
                    "ORDER BY D.NFabricacao, D.DataEmissao"),
            chaves, rs);
        for (; !rs.eof(); rs.moveNext())
            achados << achadoECF(3, r::textoOuVazio(rs[QStringLiteral("NFabricacao")]),
                                 r::dataOuVazia(rs[QStringLiteral("DataEmissao")]));
        ModPelk::FechaRS(rs);

        anexos::substituirLog(chave, anexos::DocumentoLog::ECF, achados);
    }
    PELK_CLASS_TRAP("PELK_ECF_Detalhe", "ValidarECFDetalhe")
}
