/*
 * Sends each finished line to the device and counts it, keeping lines that start with 'A' apart so
 * the trailer count leaves the header out.
 */
#include "SaidaLinhas.h"

#include <QIODevice>

namespace pelk::transmissao {

Resultado<bool> SaidaLinhas::escrever(const QByteArray &linha)
{
    if (m_dispositivo.write(linha) != linha.size()) {
        const QString erro = m_dispositivo.errorString();
        return Falha{QString(), erro.isEmpty() ? QStringLiteral("não foi possível gravar o arquivo") : erro};
    }
    ++m_linhas;
    if (linha.startsWith('A'))
        ++m_cabecalhos;
    return true;
}

}  // namespace pelk::transmissao
