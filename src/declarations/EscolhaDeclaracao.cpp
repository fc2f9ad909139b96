/*
 * Reads each box text into its own typed value, and builds a declaration key only when both the
 * period and the type were read.
 */
#include "EscolhaDeclaracao.h"

namespace pelk::declaracoes {

std::optional<ChaveDeclaracao> EscolhaLida::chave(qint64 ie) const
{
    if (!periodo || !tipo)
        return std::nullopt;
    ChaveDeclaracao k;
    k.ie = ie;
    k.periodo = *periodo;
    k.tipo = *tipo;
    return k;
}

std::optional<Periodo> periodoDoCampo(const QString &texto)
{
    return Periodo::deExibido(texto);
}

EscolhaLida lerEscolha(const EscolhaDeclaracao &escolha)
{
    EscolhaLida l;
    l.regime = regimeDe(escolha.regime);
    // Kept apart from periodo, which is nullopt both for a blank box and for a badly written one.
    l.periodoInformado = !escolha.periodo.trimmed().isEmpty();
    l.periodo = periodoDoCampo(escolha.periodo);
    l.tipo = tipoDeclaracaoDe(escolha.tipo);
    return l;
}

}  // namespace pelk::declaracoes
