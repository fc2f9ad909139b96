// Check digits of the three identifiers the program handles (IE, CNPJ, CPF) and their
// display masks.
#include "ModPelk.h"

#include <cmath>

namespace ModPelk {

namespace {

// Value of a digit character; anything else adds nothing to a weighted sum.
int valorDigito(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ? c.unicode() - '0' : 0;
}

// A positional argument given as a floating-point number, rounded and kept in a sane range.
qint64 inteiroLimitado(double valor, qint64 minimo, qint64 maximo)
{
    if (!(valor >= static_cast<double>(minimo)))   // also NaN
        return minimo;
    if (valor >= static_cast<double>(maximo))
        return maximo;
    return static_cast<qint64>(std::llround(valor));
}

}  // namespace

int GenDV(const QString &digitos, int pesoMaximo)
{
    // Read as a number: surrounding blanks are not digits of it, and the left zero-fill
    // to twelve places weighs nothing, so only the digits as given take part.
    const QString numero = Trim(digitos);
    // Weights climb 2, 3, … up to the highest from the right end, then start again at 2;
    // a highest weight below 2 leaves every weight at 2.
    const int ciclo = pesoMaximo >= 2 ? pesoMaximo - 1 : 1;
    qint64 soma = 0;
    qsizetype k = 0;
    for (qsizetype i = numero.size() - 1; i >= 0; --i, ++k)
        soma += static_cast<qint64>(valorDigito(numero.at(i))) * (k % ciclo + 2);
    const int resto = static_cast<int>(soma % 11);
    return resto < 2 ? 0 : 11 - resto;
}

bool Calcula_Mod_11(const QString &digitos, double posicao, double multiplicadorMaximo)
{
    const qint64 limiteTexto = digitos.size();
    const qint64 pos = inteiroLimitado(posicao, 0, limiteTexto + 1000000);
    // Multipliers run 1 (the check digit itself), 2, 3, … up to the highest, then 2 again.
    const qint64 maximo = inteiroLimitado(std::floor(multiplicadorMaximo), 1, 1000000000);
    const qint64 ciclo = maximo >= 2 ? maximo - 1 : 1;

    qint64 soma = 0;
    for (qint64 i = std::min(pos, limiteTexto); i >= 1; --i) {
        const qint64 distancia = pos - i;
        const qint64 multiplicador = distancia == 0 ? 1 : 2 + (distancia - 1) % ciclo;
        soma += valorDigito(digitos.at(i - 1)) * multiplicador;
    }

    const qint64 resto = soma % 11;
    if (resto == 0)
        return true;
    // A weighted remainder of 10 is written as the digit 0.
    const bool digitoZero = pos >= 1 && pos <= limiteTexto && digitos.at(pos - 1) == QLatin1Char('0');
    return resto == 1 && digitoZero;
}

bool Verifica_CGC_CPF(const QString &texto)
{
    if (Trim(texto).size() < 14)
        return Calcula_Mod_11(texto, 10, 10) && Calcula_Mod_11(texto, 11, 11);

    // Only the first fourteen characters make up a CNPJ.
    const auto confere = [&texto](int posicaoDigito) {
        const QChar c = texto.at(posicaoDigito - 1);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        return c.unicode() - '0' == GenDV(texto.left(posicaoDigito - 1), 9);
    };
    return confere(13) && confere(14);
}

QString Mascara_Tudo(const QString &texto)
{
    const auto mascaraCnpj = [](const QString &t) {
        return t.mid(0, 2) + QLatin1Char('.') + t.mid(2, 3) + QLatin1Char('.') + t.mid(5, 3)
               + QLatin1Char('/') + t.mid(8, 4) + QLatin1Char('-') + t.mid(12, 2);
    };
    const auto mascaraIe = [](const QString &t) {
        return t.mid(0, 2) + QLatin1Char('.') + t.mid(2, 3) + QLatin1Char('.') + t.mid(5, 3)
               + QLatin1Char('-') + t.mid(8, 1);
    };

    // The layout follows the number of characters without surrounding blanks; the pieces are
    // cut from the text as given.
    switch (Trim(texto).size()) {
    case 0:
        return QString();
    case 11:
        return texto.mid(0, 3) + QLatin1Char('.') + texto.mid(3, 3) + QLatin1Char('.')
               + texto.mid(6, 3) + QLatin1Char('-') + texto.mid(9, 2);
    case 13:   // a CNPJ stored as a number lost its leading zero
        return mascaraCnpj(QLatin1Char('0') + texto);
    case 14:
        return mascaraCnpj(texto);
    case 8:    // an IE without its check digit
        return mascaraIe(texto + QString::number(GenDV(texto, 9)));
    case 9:
        return mascaraIe(texto);
    default:
        break;
    }
    const qsizetype tamanho = texto.size();
    if (tamanho == 9 || tamanho == 11 || tamanho == 14)
        return QString();
    return texto;
}

}  // namespace ModPelk
