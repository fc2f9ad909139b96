#pragma once
// The declaration list's three boxes (regime, period, type) and their one reading into typed
// values. Whatever the list does with a declaration starts here; past this point only the
// regime and the declaration key travel, never the boxes' texts.
#include "ChaveDeclaracao.h"

#include <QString>
#include <optional>

namespace pelk::declaracoes {

// The boxes as they hold them.
struct EscolhaDeclaracao {
    QString regime;    // "1 - NORMAL" … "7 - ATACADISTA SAÍDAS", "" when none is chosen
    QString periodo;   // "MM/YYYY"
    QString tipo;      // "1 - ORIGINAL", "2 - RETIFICADORA", "3 - SEM MOVIMENTOS"
};

// The boxes read. A value is nullopt when its box does not name one.
struct EscolhaLida {
    std::optional<Regime> regime;
    bool periodoInformado = false;   // the period box holds more than blanks
    std::optional<Periodo> periodo;
    std::optional<TipoDeclaracao> tipo;

    // The declaration the period and type name for the taxpayer `ie` (nullopt without both).
    std::optional<ChaveDeclaracao> chave(qint64 ie) const;
};

// The period box: a month 01–12 and a four-digit year written "MM/YYYY" (blanks around
// ignored); nullopt for anything else, so that nothing but a period reaches a statement.
std::optional<Periodo> periodoDoCampo(const QString &texto);

EscolhaLida lerEscolha(const EscolhaDeclaracao &escolha);

}  // namespace pelk::declaracoes
