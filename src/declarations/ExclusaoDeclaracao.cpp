#include "ExclusaoDeclaracao.h"

#include "Erro.h"
#include "Mensagens.h"
#include "ModPelk.h"
#include "Transacao.h"
#include "Recordset.h"


namespace pelk::declaracoes {

namespace {

// The header first; the four annex tables hold period and type as integers and have no
// cascade from the header.
const char *const TabelasAnexos[] = {"PELK_ECF_Detalhe", "PELK_ECF_Detalhe_R05", "PELK_SerieD_Detalhe", "PELK_ZLogs"};
const QString CondicaoCabecalho = QStringLiteral(" WHERE IE = ? AND PERIODO = ? AND TIPO_DECLARACAO = ?");
const QString CondicaoAnexo = QStringLiteral(" WHERE IE = ? AND Periodo = ? AND Tipo = ?");

// Rows that belong to the declaration in the header and the annex tables; -1 when they
// cannot be counted (reported by the database layer).
qint64 linhasDaDeclaracao(const QVariantList &cabecalho, const QVariantList &anexo)
{
    QString sql = QStringLiteral("SELECT (SELECT count(*) FROM PELK_DECLARACAO") + CondicaoCabecalho + QLatin1Char(')');
    QVariantList p = cabecalho;
    for (const char *t : TabelasAnexos) {
        sql += QStringLiteral(" + (SELECT count(*) FROM ") + QLatin1String(t) + CondicaoAnexo + QLatin1Char(')');
        p += anexo;
    }
    Recordset rs;
    ModPelk::AbreTabela(sql, rs, p);
    if (!rs.aberto())
        return -1;
    const qint64 n = rs.valor(0).toLongLong();
    ModPelk::FechaRS(rs);
    return n;
}

}  // namespace

ResultadoExclusao Deletar_Declaracao(const ChaveDeclaracao &chave, bool perguntar)
{
    if (!chave.valida())
        return ResultadoExclusao::Inexistente;

    const QVariantList cabecalho = chave.parametros();
    const QVariantList anexo = chave.parametrosAnexo();

    const qint64 linhas = linhasDaDeclaracao(cabecalho, anexo);
    if (linhas < 0)
        return ResultadoExclusao::Falhou;
    if (linhas == 0)
        return ResultadoExclusao::Inexistente;

    if (perguntar) {
        const QChar cr = QLatin1Char('\r');
        const Resposta r = MsgBox(QStringLiteral("Deseja realmente excluir a declaração ? ") + cr
                                      + QStringLiteral("Esta operação não poderá ser cancelada após ") + cr
                                      + QStringLiteral("ser iniciada."),
                                  Botoes::OkCancelar, Icone::Pergunta, QStringLiteral("ATENÇÃO"));
        if (r != Resposta::Ok)
            return ResultadoExclusao::Cancelada;
    }

    try {
        // The first refused statement ends the deletion: nothing of it is kept, and an unexpected
        // error is a failure too (the guard never commits what may be half done).
        TransacaoLocal transacao;
        if (!transacao.valida())
            return ResultadoExclusao::Falhou;
        bool ok = ModPelk::ExecutarQuery(QStringLiteral("DELETE FROM PELK_DECLARACAO") + CondicaoCabecalho, cabecalho);
        for (const char *t : TabelasAnexos) {
            if (!ok)
                break;
            ok = ModPelk::ExecutarQuery(QStringLiteral("DELETE FROM ") + QLatin1String(t) + CondicaoAnexo, anexo);
        }
        return ok && transacao.confirmar() ? ResultadoExclusao::Excluida : ResultadoExclusao::Falhou;
    } catch (const ProgramaEncerrado &) {
        throw;
    } catch (...) {
        return ResultadoExclusao::Falhou;
    }
}

}  // namespace pelk::declaracoes
