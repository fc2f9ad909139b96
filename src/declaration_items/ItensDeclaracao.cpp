#include "ItensDeclaracao.h"
#include "Contexto.h"
#include "Erro.h"
#include "ModPelk.h"
#include "PELK_Item.h"
#include "Recordset.h"
#include "Transacao.h"

#include <QSet>

namespace pelk::formulario {

QString textoSomenteLeitura()
{
    return QStringLiteral("Esta declaração está disponível somente para consulta: nenhuma alteração pode ser gravada.");
}

bool declaracaoSomenteLeitura(const ChaveDeclaracao &chave)
{
    const QString estado = ModPelk::Busca_Nome_Geral(
        QStringLiteral("ESTADO"), QStringLiteral("PELK_DECLARACAO"),
        QStringLiteral("IE = ? And PERIODO = ? And TIPO_DECLARACAO = ?"), chave.parametros());
    return estado.trimmed() == QLatin1String("3");
}

namespace {

bool existeCabecalho(const ChaveDeclaracao &chave)
{
    return !ModPelk::Busca_Nome_Geral(QStringLiteral("1"), QStringLiteral("PELK_DECLARACAO"),
                                      QStringLiteral("IE = ? And PERIODO = ? And TIPO_DECLARACAO = ?"),
                                      chave.parametros())
                .isEmpty();
}

}  // namespace

ResultadoGravacao gravarValores(const ChaveDeclaracao &chave, const QMap<int, Moeda> &valores)
{
    if (!chave.valida())
        return {false, QStringLiteral("Declaração não identificada: nada foi gravado.")};
    const bool eAberta = ChaveDeclaracao::doContexto() == chave;
    if ((eAberta && Contexto::atual().somenteLeitura()) || declaracaoSomenteLeitura(chave))
        return {false, textoSomenteLeitura()};
    // An amount the database could not keep exactly is refused, never stored changed.
    for (const Moeda &v : valores)
        if (!v.dentroDoLimite())
            return {false, textoValorAcimaDoLimite(v.padrao())};
    if (valores.isEmpty())
        return {true, QString()};

    // Zero is never stored: when every value is zero and the declaration has no header yet,
    // there is no row to remove and nothing is written (no header is made for nothing).
    bool algumValor = false;
    for (const Moeda &v : valores)
        algumValor = algumValor || !v.arredondada().zero();
    if (!algumValor && !existeCabecalho(chave))
        return {true, QString()};

    TransacaoLocal transacao;
    if (!transacao.valida())
        return {false, QStringLiteral("Não foi possível iniciar a gravação dos valores: nada foi gravado.")};

    // The items reference the header row; it is made in the same transaction.
    QString estado;
    if (!ModPelk::GravarDeclaracao(chave, estado))
        return {false, QString()};

    bool ok = true;
    QString motivo;
    try {
        PELK_Item item;
        item.setIE(qint32(chave.ie));
        item.setPeriodo(chave.periodo.numero());
        item.setTipo_Declaracao(qint16(chave.tipo));
        for (auto it = valores.cbegin(); it != valores.cend() && ok; ++it) {
            const QString numero = QString::number(it.key());
            item.setItem_Decl(it.key());
            item.setValor_Item(it.value());
            if (item.Buscar_Valor_Item(chave, numero, 1))
                ok = item.Alterar_Valor_Item(chave, numero);
            else
                ok = item.Gravar_Item();
        }
    } catch (const ProgramaEncerrado &) {
        throw;
    } catch (const Erro &e) {
        ok = false;
        motivo = e.descricao();
    } catch (...) {
        ok = false;
    }

    if (ok && !transacao.confirmar())
        ok = false;
    transacao.desfazer();
    if (ok)
        return {true, QString()};
    const QString desfeito = transacao.propria() ? QStringLiteral("Nenhum valor foi gravado: a gravação foi desfeita.")
                                     : QStringLiteral("Os valores não foram gravados.");
    return {false, motivo.isEmpty() ? desfeito : motivo + QStringLiteral("\r") + desfeito};
}

std::optional<QMap<int, Moeda>> lerValores(const ChaveDeclaracao &chave, const QList<int> &itens)
{
    // One query for the declaration's items instead of one per item: a sheet asks for dozens at
    // once. Each amount as the item record gives it: to the cent; a stored Null is a fault of the
    // row, and the whole read fails as the record would.
    QMap<int, Moeda> lidos;
    const QSet<int> pedidos(itens.cbegin(), itens.cend());
    Recordset rs;
    try {
        ModPelk::AbreTabela(QStringLiteral("SELECT NUM_ITEM, VAL_ITEM FROM PELK_Itens_Declaracao"
                                           " WHERE IE = ? AND PERIODO = ? AND TIPO_DECLARACAO = ?"),
                            rs, chave.parametros());
        if (!rs.aberto())
            return std::nullopt;
        for (; !rs.eof(); rs.moveNext()) {
            const int numero = int(rs.valor(0).toLongLong());
            if (!pedidos.contains(numero))
                continue;
            const QVariant valor = rs.valor(1);
            if (valor.isNull())
                return std::nullopt;
            lidos.insert(numero, Moeda::deVariant(valor).arredondada());
        }
    } catch (const ProgramaEncerrado &) {
        throw;
    } catch (...) {
        return std::nullopt;
    }
    return lidos;
}

}  // namespace pelk::formulario
