/*
 * Copies a declaration file into the media file in 64 KiB blocks through a QSaveFile, so the
 * target is replaced only by a complete copy and stays as it was on any failure. Each failure
 * returns 1 with a message in the arguments' mensagem, and success returns 0. motivoArquivo turns
 * the device's error text into a short reason when it matches a known system error.
 */
#include "GeradorMidiaArquivo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>

namespace pelk::transmissao {

namespace {

// Why a file could not be read or written, in the user's words where we can tell.
QString motivoArquivo(const QFileDevice &arquivo)
{
    // The device's text is compared with the system's own wording for each errno, in this order,
    // and the first match wins. Anything unmatched is shown as the device gave it.
    const QString descricao = arquivo.errorString();
    if (descricao.contains(qt_error_string(ENOSPC)))
        return QStringLiteral("disco cheio");
    if (descricao.contains(qt_error_string(EACCES)))
        return QStringLiteral("permissão negada");
    if (descricao.contains(qt_error_string(ENOENT)))
        return QStringLiteral("arquivo ou pasta inexistente");
    return descricao;
}

}  // namespace

int GeradorMidiaArquivo::GerarMidiaRUV(ArgumentosMidia &a)
{
    const auto falhar = [&a](const QString &mensagem) {
        a.mensagem = mensagem;
        return 1;
    };
    if (a.entrada.isEmpty() || a.saida.isEmpty())
        return falhar(QStringLiteral("Caminho do arquivo de declaração ou do arquivo de mídia não informado."));

    const QString lerFalhou = QStringLiteral("Não foi possível ler o arquivo de declaração %1: %2.");
    const QString gravarFalhou = QStringLiteral("Não foi possível gravar o arquivo de mídia %1: %2.");
    QFile entrada(a.entrada);
    if (!entrada.open(QIODevice::ReadOnly))
        return falhar(lerFalhou.arg(QDir::toNativeSeparators(a.entrada), motivoArquivo(entrada)));
    // Tested before the save file is opened, so a missing folder gets its own reason.
    if (!QFileInfo(QFileInfo(a.saida).absolutePath()).isDir())
        return falhar(gravarFalhou.arg(QDir::toNativeSeparators(a.saida), QStringLiteral("pasta inexistente")));
    QSaveFile saida(a.saida);
    if (!saida.open(QIODevice::WriteOnly))
        return falhar(gravarFalhou.arg(QDir::toNativeSeparators(a.saida), motivoArquivo(saida)));
    // In pieces: a declaration of many documents is never held whole in memory.
    QByteArray bloco(1 << 16, Qt::Uninitialized);
    for (;;) {
        const qint64 lidos = entrada.read(bloco.data(), bloco.size());
        if (lidos < 0) {
            saida.cancelWriting();
            return falhar(lerFalhou.arg(QDir::toNativeSeparators(a.entrada), motivoArquivo(entrada)));
        }
        if (lidos == 0)
            break;
        // A short write counts as a failure. The reason is read before cancelWriting, which sets
        // the save file's own error.
        if (saida.write(bloco.constData(), lidos) != lidos) {
            const QString porque = motivoArquivo(saida);
            saida.cancelWriting();
            return falhar(gravarFalhou.arg(QDir::toNativeSeparators(a.saida), porque));
        }
    }
    // commit puts the temporary file in place of the target; until then the target is untouched.
    if (!saida.commit())
        return falhar(gravarFalhou.arg(QDir::toNativeSeparators(a.saida), motivoArquivo(saida)));
    return 0;
}

}  // namespace pelk::transmissao
