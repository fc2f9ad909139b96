#include "PercursoArquivo.h"

#include "ModPelk.h"

#include <QFile>

namespace pelk::importacao {

using namespace leitura;

namespace {

Resultado desfazer(Resultado r)
{
    if (!ModPelk::cnnBanco.RollbackTrans()) {
        r.fim = FimImportacao::Erro;
        r.mensagem += QLatin1Char('\r') + MsgSemDesfazer;
    }
    return r;
}

}  // namespace

Resultado percorrerArquivo(QFile &arquivo, const Progresso &progresso, int &linha, const EtapasImportacao &etapas)
{
    Resultado r;
    if (ModPelk::cnnBanco.emTransacao() || !ModPelk::cnnBanco.BeginTrans()) {
        r.mensagem = MsgErroGeral;
        return r;
    }
    const qint64 total = arquivo.size();
    qint64 lidos = 0;
    try {
        while (!arquivo.atEnd()) {
            QByteArray b = arquivo.readLine();
            lidos += b.size();
            ++linha;
            while (b.endsWith('\n') || b.endsWith('\r'))
                b.chop(1);
            try {
                etapas.linha(b);
            } catch (const Recusa &recusa) {
                return desfazer(etapas.recusada(recusa));
            }
            if (progresso && !progresso(lidos, total)) {
                r.fim = FimImportacao::Cancelada;
                r.linha = linha;
                r.mensagem = MsgCancelada;
                return desfazer(r);
            }
        }
        if (arquivo.error() != QFileDevice::NoError) {
            r.mensagem = MsgErroGeral;
            return desfazer(r);
        }
        try {
            if (std::optional<Resultado> falha = etapas.aoFim())
                return desfazer(*falha);
        } catch (const Recusa &recusa) {
            return desfazer(etapas.recusada(recusa));
        }
    } catch (...) {
        r.fim = FimImportacao::Erro;
        r.linha = linha;
        r.mensagem = MsgErroGeral;
        return desfazer(r);
    }
    if (!ModPelk::cnnBanco.CommitTrans()) {
        r.fim = FimImportacao::Erro;
        r.mensagem = MsgErroGeral;
        return desfazer(r);
    }
    r.fim = FimImportacao::Sucesso;
    r.mensagem = MsgSucesso;
    return r;
}

}  // namespace pelk::importacao
