#pragma once
// Fixture of the document-record tests: a fresh database holding the header row of one
// declaration (documents refer to it), and the check of the record-class error.
#include "Erro.h"
#include "ChaveDeclaracao.h"
#include "ModPelk.h"
#include "Moeda.h"
#include "PelkTeste.h"
#include "ErroClasse.h"

#include <QtTest>
#include <memory>
#include <optional>

namespace pelk::teste {

// IE 190000001, July 2015, ORIGINAL.
inline const QString IEDoc = QStringLiteral("190000001");
inline const QString PeriodoDoc = QStringLiteral("201507");
inline const QString TipoDoc = QStringLiteral("1");

// Opens a fresh database with the declaration's header row; null when that fails.
inline std::unique_ptr<Ambiente> ambienteComDeclaracao()
{
    auto amb = std::make_unique<Ambiente>();
    if (!amb->abrirBancoNovo())
        return nullptr;
    definirRegime(QStringLiteral("1"));
    QString estado = QStringLiteral("1");
    if (!ModPelk::GravarDeclaracao(*pelk::ChaveDeclaracao::de(IEDoc, PeriodoDoc, TipoDoc), estado))
        return nullptr;
    amb->mensagens().limpar();
    return amb;
}

}  // namespace pelk::teste
