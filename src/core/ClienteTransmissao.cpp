/*
 * Reads the transmission client's folder and MORVI's address from the settings, and builds the
 * client's executable path, with ".exe" added only on Windows.
 */
#include "ClienteTransmissao.h"

#include "Config.h"

#include <QDir>

namespace pelk {

QString Busca_Caminho_RUV()
{
    return configuracao(chaves::PastaClienteTransmissao).toString().trimmed();
}

QString executavelRUV(const QString &pasta)
{
#ifdef Q_OS_WIN
    return QDir(pasta).filePath(QStringLiteral("ruv.exe"));
#else
    return QDir(pasta).filePath(QStringLiteral("ruv"));
#endif
}

QString enderecoMorvi()
{
    return configuracao(chaves::EnderecoMorvi, QStringLiteral("www.morvi.qx.gov.br")).toString();
}

}  // namespace pelk
