// Small text helpers of the shared module: digit extraction, mask-symbol removal, delimited
// fields, the typed-date check, the short-date pattern and the free field of the collection
// bar code. All of them work on the character code of each QChar, so accented Latin-1 letters
// keep the codes 192..255 they have in the ANSI code page.
#include "ModPelk.h"
#include "Contexto.h"

#include <QLocale>

namespace ModPelk {

namespace {

bool ehDigito(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

}  // namespace

QString Trim(const QString &texto)
{
    qsizetype inicio = 0;
    qsizetype fim = texto.size();
    while (inicio < fim && texto.at(inicio) == QLatin1Char(' '))
        ++inicio;
    while (fim > inicio && texto.at(fim - 1) == QLatin1Char(' '))
        --fim;
    return texto.mid(inicio, fim - inicio);
}

QString tiratudo(const QString &texto, quint8 modo)
{
    QString resultado;
    resultado.reserve(texto.size());
    for (const QChar c : texto) {
        const bool manter = (modo == 1) ? teclas_especiais(c.unicode()) : ehDigito(c);
        if (manter)
            resultado.append(c);
    }
    return resultado;
}

bool teclas_especiais(int codigo)
{
    // Punctuation and symbols, and everything from '{' to the end of the code page
    // (accented letters included), are dropped; control characters, the blank, digits,
    // unaccented letters and codes beyond the code page are kept.
    if (codigo >= 33 && codigo <= 47) return false;
    if (codigo >= 58 && codigo <= 64) return false;
    if (codigo >= 91 && codigo <= 96) return false;
    if (codigo >= 123 && codigo <= 255) return false;
    return true;
}

QString tirapict(const QString &texto, const QString &simbolo)
{
    if (simbolo.size() != 1)
        return texto;
    QString resultado = texto;
    resultado.remove(simbolo.at(0));
    return resultado;
}

QString Le_Campo(const QString &texto, const QString &separador, int campo)
{
    const QString sep = separador.isEmpty() ? QString(QChar(0xA0)) : separador;
    const int indice = campo <= 1 ? 0 : campo - 1;

    // A separator of several characters never matches: the whole text is the only field.
    if (sep.size() != 1)
        return indice == 0 ? Trim(texto) : QString();

    const QStringList campos = texto.split(sep.at(0), Qt::KeepEmptyParts);
    if (indice >= campos.size())
        return QString();
    return Trim(campos.at(indice));
}

int Critica_Data(const QString &data)
{
    // The date box hands over DDMMYYYY; anything after the eighth character is not part of it.
    const QString texto = data.left(8);
    if (texto.isEmpty())
        return 0;

    const QString dia = texto.mid(0, 2);
    const QString mes = texto.mid(2, 2);
    const QString ano = texto.mid(4, 4);

    // An untouched part of the mask is left as blanks.
    if (ano == QLatin1String("    ") || mes == QLatin1String("  ") || dia == QLatin1String("  "))
        return 1;

    // Parts are compared as texts, character code by character code.
    if (dia < QLatin1String("01") || dia > QLatin1String("31"))
        return 1;
    if (mes < QLatin1String("01") || mes > QLatin1String("12"))
        return 1;
    if (ano.size() != 4 || ano < QLatin1String("1000"))
        return 1;

    if (mes == QLatin1String("02")) {
        if (dia <= QLatin1String("28"))
            return 0;
        if (dia <= QLatin1String("29")) {
            bool ehNumero = false;
            const int valorAno = ano.toInt(&ehNumero);
            const bool bissexto = ehNumero && valorAno % 4 == 0
                                  && (valorAno % 100 != 0 || valorAno % 400 == 0);
            return bissexto ? 0 : 1;
        }
        return 1;
    }
    if (dia <= QLatin1String("30") && QStringLiteral("04.06.09.11").contains(mes))
        return 0;
    if (dia <= QLatin1String("31") && QStringLiteral("01.03.05.07.08.10.12").contains(mes))
        return 0;
    return 1;
}

QString GetShortDateFormat()
{
    // The pattern is expected to fit ten characters (dd/MM/yyyy); a longer one is not used.
    const QString padrao = QLocale::system().dateFormat(QLocale::ShortFormat);
    if (padrao.size() > 10)
        return QString();
    return padrao;
}

QString monta_numero_gere(const QString &codigoReceita)
{
    bool ehNumero = false;
    const qlonglong codigo = codigoReceita.trimmed().toLongLong(&ehNumero);
    // Without a numeric revenue code there is no bar code: the slip is not issued.
    if (!ehNumero)
        return QString();

    // The header strip's IE (nine digits) and period key; empty when it names none.
    const pelk::Contexto &contexto = pelk::Contexto::atual();
    const QString ie = contexto.ie() > 0 ? QString::number(contexto.ie()).rightJustified(9, QLatin1Char('0')) : QString();
    const QString chavePeriodo = contexto.periodoAberto() ? contexto.periodoAberto()->chave() : QString();

    const QString juntado = QStringLiteral("201") + QString::number(codigo) + ie + chavePeriodo
                            + QStringLiteral("0000000");
    return Trim(juntado.left(25));
}

bool ValidaSintegra(const QString &caminho)
{
    Q_UNUSED(caminho);
    return false;
}

void Buscar_Maquina()
{
}

}  // namespace ModPelk
