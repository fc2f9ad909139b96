/*
 * Reads and writes the stored declaration items for a declaration key. It tells a read-only
 * declaration by its stored ESTADO, writes a map of amounts item by item inside one transaction,
 * and reads amounts back. gravarValores answers success plus a reason for the caller to show, and
 * never throws for a failed write except on shutdown.
 */
#include "ItensDeclaracao.h"
#include "Contexto.h"
#include "Erro.h"
#include "ModPelk.h"
#include "PELK_Item.h"

namespace pelk::formulario {

ChaveDeclaracao ChaveDeclaracao::doContexto()
{
    const Contexto &c = Contexto::atual();
    return {c.ie(), c.periodoChave(), c.tipoDeclaracao()};
}

QString textoSomenteLeitura()
{
    return QStringLiteral("Esta declaração está disponível somente para consulta: nenhuma alteração pode ser gravada.");
}

bool declaracaoSomenteLeitura(const ChaveDeclaracao &chave)
{
    // One lookup of ESTADO in PELK_DECLARACAO; only "3", after trimming, locks. Any other text,
    // including an empty result, leaves it writable.
    const QString estado = ModPelk::Busca_Nome_Geral(
        QStringLiteral("ESTADO"), QStringLiteral("PELK_DECLARACAO"),
        QStringLiteral("IE = ? And PERIODO = ? And TIPO_DECLARACAO = ?"), {chave.ie.toLongLong(), chave.periodo, chave.tipo});
    return estado.trimmed() == QLatin1String("3");
}

ResultadoGravacao gravarValores(const ChaveDeclaracao &chave, const QMap<int, Moeda> &valores)
{
    if (!chave.valida())
        return {false, QStringLiteral("Declaração não identificada: nada foi gravado.")};
    const ChaveDeclaracao aberta = ChaveDeclaracao::doContexto();
    // The context's own read-only flag counts only when the key is the declaration the context has
    // open; the stored state is checked for every key.
    const bool eAberta = aberta.ie == chave.ie && aberta.periodo == chave.periodo && aberta.tipo == chave.tipo;
    if ((eAberta && Contexto::atual().somenteLeitura()) || declaracaoSomenteLeitura(chave))
        return {false, textoSomenteLeitura()};
    // An empty map succeeds without touching the database, but only after the read-only check, so
    // a locked declaration still reports its refusal.
    if (valores.isEmpty())
        return {true, QString()};

    // The items reference the header row.
    QString estado;
    if (!ModPelk::GravarDeclaracao(chave.ie, chave.periodo, chave.tipo, estado))
        return {false, QString()};

    // When a transaction is already open, the writes join it and this function neither commits nor
    // rolls back; that transaction's owner decides.
    const bool propria = !ModPelk::cnnBanco.emTransacao();
    if (propria && !ModPelk::cnnBanco.BeginTrans())
        return {false, QStringLiteral("Não foi possível iniciar a gravação dos valores: nada foi gravado.")};

    bool ok = true;
    QString motivo;
    try {
        PELK_Item item;
        item.setIE(qint32(chave.ie.toLongLong()));
        item.setPeriodo(chave.periodo.toInt());
        item.setTipo_Declaracao(qint16(chave.tipo.toInt()));
        // Stops at the first failed row. An existing row is updated, otherwise a new one is
        // inserted.
        for (auto it = valores.cbegin(); it != valores.cend() && ok; ++it) {
            const QString numero = QString::number(it.key());
            item.setItem_Decl(it.key());
            item.setValor_Item(it.value().paraDouble());
            if (item.Buscar_Valor_Item(chave.ie, chave.periodo, chave.tipo, numero, 1))
                ok = item.Alterar_Valor_Item(chave.ie, chave.periodo, chave.tipo, numero);
            else
                ok = item.Gravar_Item();
        }
    } catch (const ProgramaEncerrado &) {
        // Shutdown passes through untouched instead of becoming a failed save.
        throw;
    } catch (const Erro &e) {
        ok = false;
        motivo = e.descricao();
    } catch (...) {
        ok = false;
    }

    if (propria) {
        // A commit that fails is rolled back and reported as a failure like any write error.
        if (ok && !ModPelk::cnnBanco.CommitTrans()) {
            ok = false;
            ModPelk::cnnBanco.RollbackTrans();
        } else if (!ok) {
            ModPelk::cnnBanco.RollbackTrans();
        }
    }
    if (ok)
        return {true, QString()};
    const QString desfeito = propria ? QStringLiteral("Nenhum valor foi gravado: a gravação foi desfeita.")
                                     : QStringLiteral("Os valores não foram gravados.");
    // A known reason comes first, joined to the undo note with "\r".
    return {false, motivo.isEmpty() ? desfeito : motivo + QStringLiteral("\r") + desfeito};
}

// Items with no stored row are left out of the result rather than read as zero. Any error except
// shutdown turns the whole read into nullopt, so a failed read is told apart from missing items.
std::optional<QMap<int, Moeda>> lerValores(const ChaveDeclaracao &chave, const QList<int> &itens)
{
    QMap<int, Moeda> lidos;
    try {
        PELK_Item item;
        for (int numero : itens) {
            if (item.Buscar_Valor_Item(chave.ie, chave.periodo, chave.tipo, QString::number(numero)))
                lidos.insert(numero, Moeda::deDouble(item.Valor_Item()));
        }
    } catch (const ProgramaEncerrado &) {
        throw;
    } catch (...) {
        return std::nullopt;
    }
    return lidos;
}

}  // namespace pelk::formulario
