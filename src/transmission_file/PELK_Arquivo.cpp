#include "PELK_Arquivo.h"

#include "Config.h"
#include "EntregaArquivo.h"
#include "Mensagens.h"
#include "RegistrosDocumentos.h"
#include "RegistrosMoldura.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <exception>
#include <optional>

namespace pelk::transmissao {

namespace {

const QString TituloAviso = QStringLiteral("Aviso do Sistema");
const QString ErroUnidade = QStringLiteral("Erro na Unidade de disco");
const QString ErroGeracao = QStringLiteral("Não foi possível gerar o arquivo.");

void avisar(const QString &texto)
{
    MsgBox(texto, Botoes::Ok, Icone::Exclamacao, TituloAviso);
}

// The general failure with the reason on a second line, so the user can find the document
// (record, document and field) that kept the file from being written.
void avisarGeracao(const Falha &falha)
{
    const QString detalhe = falha.texto();
    avisar(detalhe.isEmpty() ? ErroGeracao : ErroGeracao + QLatin1Char('\n') + detalhe);
}

// Header, body and trailer into an open file. nullopt when every line went in.
std::optional<Falha> escreverDeclaracao(QIODevice &arquivo, const Campo &cabecalho, const ChaveDeclaracao &chave,
                                        Regime regime)
{
    if (!cabecalho.ok())
        return cabecalho.falha();
    SaidaLinhas saida(arquivo);
    const Resultado<bool> a = saida.escrever(cabecalho.valor());
    if (!a.ok())
        return a.falha();
    const Resultado<int> corpo = escreverCorpo(saida, chave, regime);
    if (!corpo.ok())
        return corpo.falha();
    const Resultado<int> z = escreverTrailer(saida);
    if (!z.ok())
        return z.falha();
    return std::nullopt;
}

enum class Gravacao { Gravado, SemUnidade, Falhou };

// Writes the whole file at caminho through a temporary file in the same folder that replaces the
// old one only when complete: a failure keeps the previous file as it was and leaves nothing
// partial behind. Shows the failure's box.
Gravacao gravar(const QString &pasta, const QString &caminho, const Campo &cabecalho, const ChaveDeclaracao &chave,
                Regime regime)
{
    if (pasta.isEmpty() || !QDir(pasta).exists()) {
        avisar(ErroUnidade);
        return Gravacao::SemUnidade;
    }
    QSaveFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly)) {
        avisar(ErroUnidade);
        return Gravacao::SemUnidade;
    }
    std::optional<Falha> falha;
    try {
        falha = escreverDeclaracao(arquivo, cabecalho, chave, regime);
    } catch (const std::exception &e) {
        falha = Falha{QString(), QString::fromLocal8Bit(e.what())};
    }
    if (falha) {
        arquivo.cancelWriting();
        avisarGeracao(*falha);
        return Gravacao::Falhou;
    }
    if (!arquivo.commit()) {
        avisarGeracao(Falha{QString(), arquivo.errorString()});
        return Gravacao::Falhou;
    }
    return Gravacao::Gravado;
}

}  // namespace

QString PELK_Arquivo::nomeCopia(const ChaveDeclaracao &chave)
{
    return QStringLiteral("D") + chave.ieTexto().right(7) + chave.tipoTexto() + chave.periodoChave()
           + QStringLiteral(".pelk");
}

QString PELK_Arquivo::nomeTexto()
{
    return QStringLiteral("PELK.TMP");
}

bool PELK_Arquivo::Gerar_Backup(const QString &pasta, const ChaveDeclaracao &chave, Regime regime)
{
    const QString caminho = QDir(pasta).filePath(nomeCopia(chave));
    return gravar(pasta, caminho, registroACopia(chave, hoje()), chave, regime) == Gravacao::Gravado;
}

bool PELK_Arquivo::Gerar_txt(const QString &pasta, const ChaveDeclaracao &chave, Regime regime, const QString &recibo,
                             EntregaArquivo &entrega)
{
    const QString caminho = QDir(pasta).filePath(nomeTexto());
    if (gravar(pasta, caminho, registroA(chave, hoje(), recibo), chave, regime) != Gravacao::Gravado)
        return false;

    bool entregue = false;
    try {
        entregue = entrega.entregar(caminho, chave.ie, chave.periodo, pasta, chave.tipo);
    } catch (const std::exception &e) {
        // The hand-over's own failure, not yet told to the user.
        avisarGeracao(Falha{QString(), QString::fromLocal8Bit(e.what())});
    }
    // The text is only the hand-over's input; it never stays in the taxpayer's folder.
    if (!QFile::remove(caminho) && QFile::exists(caminho)) {
        avisar(ErroUnidade);
        return false;
    }
    return entregue;
}

}  // namespace pelk::transmissao
