/*
 * Rewrites one declaration's log rows of one document kind inside a TransacaoLocal: the old rows
 * are deleted, each finding is inserted with a running sequence number, and a failed start or
 * commit raises ErroComponente.
 */
#include "LogValidacao.h"
#include "Erro.h"
#include "ModPelk.h"
#include "Transacao.h"

namespace pelk::anexos {

void substituirLog(const ChaveDeclaracao &chave, DocumentoLog documento, const QList<AchadoLog> &achados)
{
    TransacaoLocal transacao;
    if (!transacao.valida())
        PELK_RAISE(ErroComponente, QStringLiteral("PELK.LogValidacao.substituirLog"),
                   QStringLiteral("Não foi possível iniciar a transação do log de validação."));
    // The enum's value fills TipoDocumento, so ECF rows carry 1 and series-D rows 2, in the delete
    // and in every insert.
    const qint64 kind = qint64(documento);
    // A failing statement raises here; the guard then rolls back the delete and the rows
    // written so far, so the log never holds half a run.
    ModPelk::cnnBanco.Execute(QStringLiteral("DELETE FROM PELK_ZLogs WHERE [IE] = ? And [Periodo] = ? And [Tipo] = ? "
                                             "And [TipoDocumento] = ?"),
                              chave.parametrosAnexo() + QVariantList{kind});
    const QString insercao = QStringLiteral(
        "INSERT INTO PELK_ZLogs ([IE], [Periodo], [Tipo], [TipoDocumento], [Sequencia], [TipoMensagem], [Mensagem]) "
        "VALUES (?, ?, ?, ?, ?, ?, ?)");
    // Pre-incremented once per finding, so three findings are stored with Sequencia 1, 2, 3; an
    // empty list leaves only the delete, and the kind ends with no rows.
    qint64 sequencia = 0;
    for (const AchadoLog &a : achados)
        ModPelk::cnnBanco.Execute(insercao, chave.parametrosAnexo()
                                                + QVariantList{kind, ++sequencia, qint64(a.tipoMensagem),
                                                               a.mensagem.left(TamanhoMensagemLog)});
    if (!transacao.confirmar())
        PELK_RAISE(ErroComponente, QStringLiteral("PELK.LogValidacao.substituirLog"),
                   QStringLiteral("Não foi possível gravar o log de validação."));
}

}  // namespace pelk::anexos
