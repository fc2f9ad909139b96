/*
 * Builds the declaration key from an assessment context, rounding its double declaration type to
 * digit text, and reads the period back as a number.
 */
#include "ApuracaoChave.h"
#include "PELK_Apuracao.h"

#include <cmath>

namespace pelk::apuracao {

ChaveDeclaracao ChaveDeclaracao::de(const PELK_Apuracao &apuracao)
{
    return {apuracao.IE(), apuracao.Periodo(), QString::number(qint64(std::llround(apuracao.TipoDeclaracao())))};
}

int ChaveDeclaracao::periodoNumero() const
{
    return periodo.trimmed().toInt();
}

}  // namespace pelk::apuracao
