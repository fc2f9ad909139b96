#pragma once
// Where the lines of a declaration file go: written to the device one at a time as they are made,
// kept nowhere, and counted for the trailer.
#include "Resultado.h"

#include <QByteArray>

class QIODevice;

namespace pelk::transmissao {

class SaidaLinhas {
public:
    explicit SaidaLinhas(QIODevice &dispositivo) : m_dispositivo(dispositivo) {}

    // Writes one finished line (check value and CR LF included). A device that does not take all
    // of it is a failure naming the device's error.
    Resultado<bool> escrever(const QByteArray &linha);

    int linhas() const { return m_linhas; }
    // The count the trailer carries: the lines written after the header, the trailer included.
    int contagemTrailer() const { return m_linhas - m_cabecalhos + 1; }

private:
    QIODevice &m_dispositivo;
    int m_linhas = 0;
    int m_cabecalhos = 0;
};

}  // namespace pelk::transmissao
