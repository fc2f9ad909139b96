/*
 * Opens an import's file and walks it line by line inside a transaction of its own. Every way out
 * before the commit goes through desfazer, which keeps the failure's text and adds a note when the
 * roll-back itself is refused. abrirArquivo runs first and leaves the file open. percorrerArquivo
 * then hands each line to the caller's steps, reports progress after each one, and ends with the
 * final checks and the commit.
 */
#include "PercursoArquivo.h"

#include "Transacao.h"

#include <QFile>

namespace pelk::importacao {

using namespace leitura;

namespace {

// Takes the run back; a roll-back the engine refused is said, not passed off as a clean ending.
Resultado desfazer(TransacaoLocal &transacao, Resultado r)
{
    // The note follows a carriage return, so the caller's message stays intact while the end turns
    // to Erro.
    if (!transacao.desfazer()) {
        r.fim = FimImportacao::Erro;
        r.mensagem += QLatin1Char('\r') + MsgSemDesfazer;
    }
    return r;
}

}  // namespace

TextosArquivo textosArquivo()
{
    TextosArquivo t;
    t.ilegivel.mensagem = MsgErroGeral;
    t.vazio.fim = FimImportacao::ArquivoVazio;
    t.vazio.mensagem = MsgVazio;
    return t;
}

std::optional<Resultado> abrirArquivo(QFile &arquivo, const TextosArquivo &textos)
{
    // Checked before the size, because a missing file has size 0 and would otherwise be reported
    // as empty.
    if (!arquivo.exists())
        return textos.ilegivel;
    if (arquivo.size() == 0)
        return textos.vazio;
    if (!arquivo.open(QIODevice::ReadOnly))
        return textos.ilegivel;
    return std::nullopt;
}

Resultado percorrerArquivo(QFile &arquivo, const Progresso &progresso, int &linha, const EtapasImportacao &etapas)
{
    Resultado r;
    // The run's roll-back must take back exactly its own rows: it never joins a caller's
    // transaction.
    TransacaoLocal transacao(TransacaoLocal::Modo::Propria);
    // No transaction was begun, so there is nothing to roll back.
    if (!transacao.valida()) {
        r.mensagem = MsgErroGeral;
        return r;
    }
    const qint64 total = arquivo.size();
    qint64 lidos = 0;
    try {
        while (!arquivo.atEnd()) {
            QByteArray b = arquivo.readLine();
            // Bytes are counted before the line ends are cut, so lidos reaches total exactly at
            // the last line.
            lidos += b.size();
            ++linha;
            // A loop, so "\r\n", "\n" and any run of them are all dropped.
            while (b.endsWith('\n') || b.endsWith('\r'))
                b.chop(1);
            try {
                etapas.linha(b);
            } catch (const Recusa &recusa) {
                return desfazer(transacao, etapas.recusada(recusa));
            }
            // Checked only after the line is handled, so a cancel also takes back the line just
            // read.
            if (progresso && !progresso(lidos, total)) {
                r.fim = FimImportacao::Cancelada;
                r.linha = linha;
                r.mensagem = MsgCancelada;
                return desfazer(transacao, r);
            }
        }
        if (arquivo.error() != QFileDevice::NoError) {
            r.mensagem = MsgErroGeral;
            return desfazer(transacao, r);
        }
        try {
            if (std::optional<Resultado> falha = etapas.aoFim())
                return desfazer(transacao, *falha);
        } catch (const Recusa &recusa) {
            return desfazer(transacao, etapas.recusada(recusa));
        }
    } catch (...) {
        r.fim = FimImportacao::Erro;
        r.linha = linha;
        r.mensagem = MsgErroGeral;
        return desfazer(transacao, r);
    }
    if (!transacao.confirmar()) {
        r.fim = FimImportacao::Erro;
        r.mensagem = MsgErroGeral;
        return desfazer(transacao, r);
    }
    r.fim = FimImportacao::Sucesso;
    r.mensagem = MsgSucesso;
    return r;
}

}  // namespace pelk::importacao
