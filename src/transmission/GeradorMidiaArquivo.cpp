#include "GeradorMidiaArquivo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <zip.h>

namespace pelk::transmissao {

namespace {

// Why a file could not be read or written, in the user's words where we can tell.
QString motivoArquivo(const QFileDevice &arquivo)
{
    const QString descricao = arquivo.errorString();
    if (descricao.contains(qt_error_string(ENOSPC)))
        return QStringLiteral("disco cheio");
    if (descricao.contains(qt_error_string(EACCES)))
        return QStringLiteral("permissão negada");
    if (descricao.contains(qt_error_string(ENOENT)))
        return QStringLiteral("arquivo ou pasta inexistente");
    return descricao;
}

QString motivoZip(zip_error_t *erro)
{
    return QString::fromLocal8Bit(zip_error_strerror(erro));
}

// Adds one entry whose bytes stay owned by the caller until the archive is closed.
bool adicionarEntrada(zip_t *arquivo, const QString &nome, const QByteArray &bytes, QString &motivo)
{
    zip_source_t *fonte = zip_source_buffer(arquivo, bytes.constData(), zip_uint64_t(bytes.size()), 0);
    if (!fonte || zip_file_add(arquivo, nome.toUtf8().constData(), fonte, ZIP_FL_ENC_UTF_8) < 0) {
        motivo = motivoZip(zip_get_error(arquivo));
        zip_source_free(fonte);
        return false;
    }
    return true;
}

// The archive built in memory, so that it reaches the disk in one atomic write.
bool montarArquivo(const QByteArray &declaracao, const QByteArray &manifesto, QByteArray &bytes, QString &motivo)
{
    zip_error_t erro;
    zip_error_init(&erro);
    zip_source_t *memoria = zip_source_buffer_create(nullptr, 0, 0, &erro);
    if (!memoria) {
        motivo = motivoZip(&erro);
        zip_error_fini(&erro);
        return false;
    }
    zip_t *arquivo = zip_open_from_source(memoria, ZIP_TRUNCATE, &erro);
    if (!arquivo) {
        motivo = motivoZip(&erro);
        zip_error_fini(&erro);
        zip_source_free(memoria);
        return false;
    }
    zip_error_fini(&erro);
    // The memory outlives the archive: it is read after closing.
    zip_source_keep(memoria);
    if (!adicionarEntrada(arquivo, GeradorMidiaArquivo::entradaDeclaracao(), declaracao, motivo)
        || !adicionarEntrada(arquivo, GeradorMidiaArquivo::entradaManifesto(), manifesto, motivo)
        || zip_close(arquivo) < 0) {
        if (motivo.isEmpty())
            motivo = motivoZip(zip_get_error(arquivo));
        zip_discard(arquivo);
        zip_source_free(memoria);
        return false;
    }

    bool lido = false;
    zip_stat_t estado;
    zip_stat_init(&estado);
    if (zip_source_open(memoria) == 0) {
        if (zip_source_stat(memoria, &estado) == 0 && (estado.valid & ZIP_STAT_SIZE)) {
            bytes.resize(qsizetype(estado.size));
            lido = zip_source_read(memoria, bytes.data(), estado.size) == zip_int64_t(estado.size);
        }
        if (!lido)
            motivo = motivoZip(zip_source_error(memoria));
        zip_source_close(memoria);
    } else {
        motivo = motivoZip(zip_source_error(memoria));
    }
    zip_source_free(memoria);
    return lido;
}

}  // namespace

QString GeradorMidiaArquivo::entradaDeclaracao()
{
    return QStringLiteral("declaracao.txt");
}

QString GeradorMidiaArquivo::entradaManifesto()
{
    return QStringLiteral("manifesto.txt");
}

QByteArray GeradorMidiaArquivo::manifesto(const ArgumentosMidia &a)
{
    const std::pair<const char *, QString> linhas[] = {
        {"tipo", a.tipo},       {"sistema", a.sistema}, {"aplicativo", a.aplicativo},
        {"especie", a.especie}, {"versao", a.versao},   {"volume", a.volume},
        {"retificacao", a.retificacao}, {"uf", a.uf},   {"descricao", a.descricao.trimmed()},
    };
    QByteArray texto;
    for (const auto &[nome, valor] : linhas)
        texto += QByteArray(nome) + '=' + valor.toUtf8() + '\n';
    return texto;
}

int GeradorMidiaArquivo::GerarMidiaRUV(ArgumentosMidia &a)
{
    const auto falhar = [&a](const QString &mensagem) {
        a.mensagem = mensagem;
        return 1;
    };
    if (a.entrada.isEmpty() || a.saida.isEmpty())
        return falhar(QStringLiteral("Caminho do arquivo de declaração ou do arquivo de mídia não informado."));

    QFile entrada(a.entrada);
    if (!entrada.open(QIODevice::ReadOnly))
        return falhar(QStringLiteral("Não foi possível ler o arquivo de declaração %1: %2.")
                          .arg(QDir::toNativeSeparators(a.entrada), motivoArquivo(entrada)));
    const QByteArray declaracao = entrada.readAll();
    if (entrada.error() != QFileDevice::NoError)
        return falhar(QStringLiteral("Não foi possível ler o arquivo de declaração %1: %2.")
                          .arg(QDir::toNativeSeparators(a.entrada), motivoArquivo(entrada)));
    entrada.close();

    QByteArray bytes;
    QString motivo;
    if (!montarArquivo(declaracao, manifesto(a), bytes, motivo))
        return falhar(QStringLiteral("Não foi possível montar o arquivo de mídia: %1.").arg(motivo));

    const QString gravarFalhou = QStringLiteral("Não foi possível gravar o arquivo de mídia %1: %2.");
    QSaveFile saida(a.saida);
    if (!QFileInfo(QFileInfo(a.saida).absolutePath()).isDir())
        return falhar(gravarFalhou.arg(QDir::toNativeSeparators(a.saida), QStringLiteral("pasta inexistente")));
    if (!saida.open(QIODevice::WriteOnly))
        return falhar(gravarFalhou.arg(QDir::toNativeSeparators(a.saida), motivoArquivo(saida)));
    if (saida.write(bytes) != bytes.size() || !saida.commit()) {
        const QString porque = motivoArquivo(saida);
        saida.cancelWriting();
        return falhar(gravarFalhou.arg(QDir::toNativeSeparators(a.saida), porque));
    }
    return 0;
}

}  // namespace pelk::transmissao
