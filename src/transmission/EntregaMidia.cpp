#include "EntregaMidia.h"

#include "ClienteTransmissao.h"
#include "Config.h"
#include "Erro.h"
#include "GeradorMidiaArquivo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <cerrno>
#include <exception>

namespace pelk::transmissao {

namespace {

const QString TituloAvisoMidia = QStringLiteral("Aviso do Sistema");
const QString PastaArquivos = QStringLiteral("Arquivos");
// The library writes its message into a buffer of this size.
constexpr int TamanhoMensagemMidia = 300;
constexpr int TamanhoDescricaoMidia = 512;

// Qt words the errno of a failed file operation in its description; only there does it tell a
// full disk or a missing file apart from other failures.
bool descreveErrno(const QString &descricao, int numero)
{
    return !descricao.isEmpty() && descricao.contains(qt_error_string(numero));
}

ErroPendente erroAcesso()
{
    return ErroPendente{ErroArquivo::Acesso, QString()};
}

// Removes a file or link (to anything, or to nothing) at caminho; a folder in the way, or a file
// the system keeps, is the file error of the failed delete.
ErroPendente apagarExistente(const QString &caminho)
{
    const QFileInfo info(caminho);
    if (!info.exists() && !info.isSymLink())
        return ErroPendente{};
    if (info.isDir() && !info.isSymLink())
        return erroAcesso();
    QFile arquivo(caminho);
    if (arquivo.remove())
        return ErroPendente{};
    const ErroPendente erro = erroDeArquivo(arquivo.error(), arquivo.errorString());
    return erro.pendente() ? erro : erroAcesso();
}

// The library's message up to its first NUL, as much as its buffer holds.
QString mensagemMidia(const QString &mensagem)
{
    const int nulo = mensagem.indexOf(QChar(0));
    return (nulo < 0 ? mensagem : mensagem.left(nulo)).left(TamanhoMensagemMidia);
}

}  // namespace

ErroPendente erroDeArquivo(QFileDevice::FileError erro, const QString &descricao)
{
    if (erro == QFileDevice::NoError)
        return ErroPendente{};
    if (descreveErrno(descricao, ENOSPC))
        return ErroPendente{ErroArquivo::DiscoCheio, descricao};
    switch (erro) {
    case QFileDevice::NoError:
        break;
    case QFileDevice::ReadError:
    case QFileDevice::WriteError:
    case QFileDevice::FatalError:
    case QFileDevice::PositionError:
    case QFileDevice::ResizeError:
        return ErroPendente{ErroArquivo::Dispositivo, descricao};
    case QFileDevice::ResourceError:
        return ErroPendente{ErroArquivo::MuitosArquivos, descricao};
    case QFileDevice::OpenError:
        if (descreveErrno(descricao, ENOENT))
            return ErroPendente{ErroArquivo::NaoExiste, descricao};
        if (descreveErrno(descricao, EACCES))
            return ErroPendente{ErroArquivo::PermissaoNegada, descricao};
        return ErroPendente{ErroArquivo::Acesso, descricao};
    case QFileDevice::PermissionsError:
        return ErroPendente{ErroArquivo::PermissaoNegada, descricao};
    case QFileDevice::RemoveError:
    case QFileDevice::RenameError:
    case QFileDevice::CopyError:
        return ErroPendente{ErroArquivo::Acesso, descricao};
    case QFileDevice::AbortError:
    case QFileDevice::TimeOutError:
    case QFileDevice::UnspecifiedError:
        break;
    }
    return ErroPendente{ErroArquivo::Outro, descricao};
}

QString textoErroArquivo(const ErroPendente &erro)
{
    switch (erro.caso) {
    case ErroArquivo::Nenhum:
        return QString();
    case ErroArquivo::NomeNumeroInvalido:
        return QStringLiteral("Nome/Número do Arquivo inválido.");
    case ErroArquivo::NaoExiste:
        return QStringLiteral("Arquivo não existe.");
    case ErroArquivo::Dispositivo:
    case ErroArquivo::MuitosArquivos:
        return QStringLiteral("Erro de Dispositivo de I/O.");
    case ErroArquivo::DiscoCheio:
        return QStringLiteral("Disco Cheio.");
    case ErroArquivo::NomeInvalido:
        return erro.descricao;
    case ErroArquivo::Indisponivel:
        return QStringLiteral("Dispositivo não disponivel.");
    case ErroArquivo::PermissaoNegada:
        return QStringLiteral("Permissão negada/Disquete protegido contra gravação.");
    case ErroArquivo::NaoPronto:
        return QStringLiteral("Dispositivo não está pronto./Disco ausente.");
    case ErroArquivo::Acesso:
        return QStringLiteral("Erro de Acesso ou caminho não especificado.");
    case ErroArquivo::Outro:
        break;
    }
    return QStringLiteral("Problemas na unidade selecionada.\rErro ") + erro.descricao + QStringLiteral(" ocorreu.");
}

std::optional<Resposta> Trata_retorno(const ErroPendente &erro)
{
    if (!erro.pendente())
        return std::nullopt;
    return MsgBox(textoErroArquivo(erro), Botoes::RepetirCancelar, Icone::Exclamacao, TituloAvisoMidia);
}

ErroPendente IniciadorProcesso::iniciar(const QString &programa, const QStringList &argumentos)
{
    const QFileInfo info(programa);
    if (programa.isEmpty() || !info.isFile() || !info.isExecutable())
        return ErroPendente{ErroArquivo::NaoExiste, QString()};
    // The client runs in its own folder, where it keeps its files; it is not waited for.
    if (!QProcess::startDetached(info.absoluteFilePath(), argumentos, info.absolutePath()))
        return ErroPendente{ErroArquivo::NaoExiste, QString()};
    return ErroPendente{};
}

EntregaMidia::EntregaMidia()
    : m_geradorProprio(std::make_unique<GeradorMidiaArquivo>()),
      m_iniciadorProprio(std::make_unique<IniciadorProcesso>()),
      m_gerador(m_geradorProprio.get()),
      m_iniciador(m_iniciadorProprio.get())
{
}

EntregaMidia::EntregaMidia(GeradorMidia &gerador, IniciadorPrograma &iniciador)
    : m_gerador(&gerador), m_iniciador(&iniciador)
{
}

EntregaMidia::~EntregaMidia() = default;

bool EntregaMidia::entregar(const QString &caminhoTexto, qint64 ie, const Periodo &periodo, const QString &pasta,
                            TipoDeclaracao tipo)
{
    return GerarArquivoSaida(caminhoTexto, ie, periodo, pasta, tipo);
}

QString EntregaMidia::nomeMidia(qint64 ie, TipoDeclaracao tipo, const Periodo &periodo)
{
    return QStringLiteral("D") + QStringLiteral("%1").arg(ie, 9, 10, QLatin1Char('0')).right(7) + codigo(tipo)
           + periodo.chave() + QStringLiteral(".dec");
}

QString EntregaMidia::descricaoMidia(qint64 ie, const Periodo &periodo)
{
    return (QStringLiteral("Arquivo de Declaração do Contribuinte ") + QStringLiteral("%1").arg(ie, 9, 10, QLatin1Char('0'))
            + QStringLiteral(" no Período ") + periodo.chave())
        .leftJustified(TamanhoDescricaoMidia, QLatin1Char(' '), true);
}

QString EntregaMidia::juntarCaminho(const QString &pasta, const QString &nome)
{
    if (pasta.endsWith(QLatin1Char('/')) || pasta.endsWith(QDir::separator()))
        return pasta + nome;
    return pasta + QLatin1Char('/') + nome;
}

ErroPendente EntregaMidia::prepararPastaMidia(const QString &pasta, QString &pastaMidia)
{
    const QString caminho = juntarCaminho(pasta, PastaArquivos);
    const QFileInfo info(caminho);
    if (info.isDir()) {
        // An older media file or anything else the taxpayer keeps there stays; a folder with
        // nothing of the kind is made anew.
        const bool guardaArquivos = !QDir(caminho).entryList(QDir::Files | QDir::NoDotAndDotDot).isEmpty();
        if (!guardaArquivos && !QDir().rmdir(caminho))
            return erroAcesso();
        if (!guardaArquivos && !QDir().mkdir(caminho))
            return erroAcesso();
    } else if (info.exists() || info.isSymLink()) {
        // Something that is not a folder holds the name: it cannot be removed as a folder.
        return erroAcesso();
    } else if (!QDir().mkdir(caminho)) {
        return erroAcesso();
    }
    pastaMidia = caminho;
    return ErroPendente{};
}

bool EntregaMidia::GerarArquivoSaida(const QString &caminhoTexto, qint64 ie, const Periodo &periodo,
                                     const QString &pasta, TipoDeclaracao tipo)
{
    ArgumentosMidia argumentos;
    argumentos.descricao = descricaoMidia(ie, periodo);

    bool gerado = false;
    // Every step that fails with a file error sets it and skips the steps after it.
    ErroPendente erro;
    [&] {
        QString pastaMidia;
        erro = prepararPastaMidia(pasta, pastaMidia);
        if (erro.pendente())
            return;
        const QString saida = juntarCaminho(pastaMidia, nomeMidia(ie, tipo, periodo));
        // An older media file of the declaration must not outlive a failed generation.
        erro = apagarExistente(saida);
        if (erro.pendente())
            return;

        argumentos.entrada = caminhoTexto;
        argumentos.tipo = QStringLiteral("DEC");
        argumentos.saida = saida;
        argumentos.reservado = QString();
        argumentos.sistema = QStringLiteral("PELK");
        argumentos.aplicativo = QStringLiteral("PELK");
        argumentos.codigoAcesso = configuracao(chaves::CodigoAcessoMidia, QString()).toString();
        argumentos.especie = QStringLiteral("DEC");
        argumentos.versao = QStringLiteral("4");
        argumentos.volume = QStringLiteral(" 1");
        argumentos.retificacao = QStringLiteral(" 0");
        argumentos.uf = QStringLiteral("QX");
        argumentos.mensagem = QString();
        int resultado = 0;
        try {
            resultado = m_gerador->GerarMidiaRUV(argumentos);
        } catch (const Erro &e) {
            erro = ErroPendente{ErroArquivo::Outro, e.descricao()};
        } catch (const std::exception &e) {
            erro = ErroPendente{ErroArquivo::Outro, QString::fromLocal8Bit(e.what())};
        }
        if (erro.pendente())
            return;
        if (resultado == 1) {
            MsgBox(mensagemMidia(argumentos.mensagem), Botoes::Ok, Icone::Nenhum, tituloPadrao());
            return;
        }
        // Success means the file is there: a library that answered success without making it has
        // failed, and the user hears that the file does not exist.
        if (!QFileInfo::exists(saida)) {
            erro = ErroPendente{ErroArquivo::NaoExiste, QString()};
            return;
        }
        gerado = true;
        MsgBox(QStringLiteral("Arquivo Gerado com Sucesso em ") + saida, Botoes::Ok, Icone::Exclamacao,
               TituloAvisoMidia);

        const QString pastaCliente = Busca_Caminho_RUV();
        if (pastaCliente.isEmpty()) {
            MsgBox(QStringLiteral("Será necessário que você instale o RUV - Corvesto,\r"
                                  "você irá encontrá-lo para Download no site ")
                       + enderecoMorvi(),
                   Botoes::Ok, Icone::Exclamacao, QStringLiteral("Enviar Arquivos por Internet"));
            return;
        }
        if (MsgBox(QStringLiteral("Deseja abrir o RUV para transferir o arquivo pela Internet?"), Botoes::SimNao,
                   Icone::Nenhum, TituloAvisoMidia)
            != Resposta::Sim)
            return;
        // The path goes as one argument, blanks and all: no shell splits it.
        erro = m_iniciador->iniciar(executavelRUV(pastaCliente), QStringList{saida});
    }();
    Trata_retorno(erro);
    return gerado;
}

}  // namespace pelk::transmissao
