#pragma once
// What a gate of "Gerar Arquivo" tells the user when the annex check left n findings that count
// (document 1: the ECF annex, 2: the series-D annex).
#include <QString>

namespace pelk::teste {

inline QString mensagemPortao(int documento, int n)
{
    if (documento == 1)
        return QStringLiteral("Foram encontrado(s) registro(s) inconsistentes na ECF Leitura Z vs Anexo ECF. \r"
                              "Existe(m) %1 erro(s). Verifique na ficha Anexos ECF, através do botão Anexos PELK. \r"
                              "Para gerar a Declaração é necessário antes fazer a correção e validação através da"
                              " ficha de Anexos ECF: ")
            .arg(n);
    return QStringLiteral("Foram encontrado(s) registro(s) inconsistentes na Saída Talão vs Anexo Saída Talão. \r"
                          "Existe(m) %1 erro(s). Verifique na ficha Anexos Saída Talão, através do botão Anexos"
                          " PELK. \rPara gerar a Declaração é necessário antes fazer a correção e validação através"
                          " da ficha de Anexos Saída Talão. ")
        .arg(n);
}

}  // namespace pelk::teste
