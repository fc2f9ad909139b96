/*
 * Provides key filters for the amount and number boxes, the table assigning each box its sheet,
 * filter, typing limit and read-only flag, and parsers for amounts written in Brazilian format.
 * filtrarTecla picks filtroValor or filtroDigitos, and filtrarTexto applies the same choice to a
 * whole string. lerRegional removes thousands points, rejects a point after the comma and leaves
 * the rest to Moeda::lerBr; lerCaixaValor adds the rule that an empty box counts as zero.
 */
#include "FiltrosValores.h"

#include "ModPelk.h"


namespace pelk::documentos {

namespace {

bool ehDigito(qint16 tecla) { return tecla >= '0' && tecla <= '9'; }

}  // namespace

qint16 filtroValor(qint16 tecla)
{
    // Accepts any number of points and commas while typing; the structure of the amount is checked
    // only when lerRegional reads it.
    if (ehDigito(tecla) || tecla == '.' || tecla == ',' || tecla == TeclaBackspace)
        return tecla;
    return 0;
}

qint16 filtroDigitos(qint16 tecla)
{
    return (ehDigito(tecla) || tecla == TeclaBackspace) ? tecla : qint16(0);
}

qint16 filtrarTecla(Filtro filtro, qint16 tecla)
{
    return filtro == Filtro::Valor ? filtroValor(tecla) : filtroDigitos(tecla);
}

QString filtrarTexto(Filtro filtro, const QString &texto)
{
    QString r;
    for (QChar c : texto) {
        // Characters at or above 0x8000 would turn negative as qint16, so they map to 0 and are
        // dropped. A Backspace character is dropped because it is not text.
        const qint16 codigo = c.unicode() < 0x8000 ? qint16(c.unicode()) : qint16(0);
        if (codigo != TeclaBackspace && filtrarTecla(filtro, codigo) != 0)
            r.append(c);
    }
    return r;
}

// Built once, on the first call, and kept for the whole program, so the pointers caixaNumerica
// returns stay valid. A limit of 0 is passed to limitarDigitacao as it stands.
const QList<CaixaNumerica> &caixasNumericas()
{
    // Document numbers, counters and range numbers take digits only: a comma or point in them
    // would make the number the save reads differ from what the user sees.
    static const QList<CaixaNumerica> caixas = {
        {QStringLiteral("TxtNumNota"), 0, Filtro::Digitos, 7, false},
        {QStringLiteral("TxtTotalNota"), 0, Filtro::Valor, 16, false},
        {QStringLiteral("TxtValBaseCalculo"), 0, Filtro::Valor, 16, false},
        {QStringLiteral("TxtValICMSRetido"), 0, Filtro::Valor, 16, false},
        {QStringLiteral("TxtValIsentas"), 0, Filtro::Valor, 16, false},
        {QStringLiteral("TxtValOutros"), 0, Filtro::Valor, 16, false},
        {QStringLiteral("TxtBaseSubst"), 0, Filtro::Valor, 16, false},
        {QStringLiteral("txtValIcmsSubst"), 0, Filtro::Valor, 16, false},
        {QStringLiteral("TxtDespesas"), 0, Filtro::Valor, 16, false},
        {QStringLiteral("TxtFrete"), 0, Filtro::Valor, 16, false},
        {QStringLiteral("TxtValIPI"), 0, Filtro::Valor, 16, false},
        {QStringLiteral("TxtIPIisentas"), 0, Filtro::Valor, 16, false},
        {QStringLiteral("TxtIPIOutros"), 0, Filtro::Valor, 16, false},

        {QStringLiteral("txtSNumNota"), 1, Filtro::Digitos, 7, false},
        {QStringLiteral("txtSTotalNota"), 1, Filtro::Valor, 16, false},
        {QStringLiteral("TxtSVal_Base_calculo"), 1, Filtro::Valor, 16, false},
        {QStringLiteral("txtSvalICMSRet"), 1, Filtro::Valor, 16, false},
        {QStringLiteral("txtSIsentas"), 1, Filtro::Valor, 16, false},
        {QStringLiteral("TxtSOutros"), 1, Filtro::Valor, 16, false},
        {QStringLiteral("txtSBaseSubst"), 1, Filtro::Valor, 16, false},
        {QStringLiteral("TxtSValICMSSubst"), 1, Filtro::Valor, 16, false},
        {QStringLiteral("txtSDespesa"), 1, Filtro::Valor, 16, false},
        {QStringLiteral("TxtSFrete"), 1, Filtro::Valor, 16, false},
        {QStringLiteral("TxtSValIPI"), 1, Filtro::Valor, 16, false},
        {QStringLiteral("TxtSipiIsentas"), 1, Filtro::Valor, 16, false},
        {QStringLiteral("txtSIPIOutros"), 1, Filtro::Valor, 16, false},

        {QStringLiteral("Txt3Inicio"), 2, Filtro::Digitos, 0, false},
        {QStringLiteral("Txt3Final"), 2, Filtro::Digitos, 0, false},
        {QStringLiteral("Txt3ValContabil"), 2, Filtro::Valor, 0, false},
        {QStringLiteral("Txt3BaseCalculo"), 2, Filtro::Valor, 0, false},
        {QStringLiteral("Txt3ICMSRetido"), 2, Filtro::Valor, 0, false},
        {QStringLiteral("Txt3Isentas"), 2, Filtro::Valor, 0, false},
        {QStringLiteral("Txt3Outros"), 2, Filtro::Valor, 0, false},
        {QStringLiteral("Txt3Aliquota"), 2, Filtro::Valor, 6, true},

        {QStringLiteral("cmbModeloDoc"), 3, Filtro::Valor, 0, false},
        {QStringLiteral("Txt4NumECF"), 3, Filtro::Digitos, 5, false},
        {QStringLiteral("Txt4COOInicio"), 3, Filtro::Digitos, 7, false},
        {QStringLiteral("txt4COOFinal"), 3, Filtro::Digitos, 7, false},
        {QStringLiteral("Txt4CRZ"), 3, Filtro::Digitos, 6, false},
        {QStringLiteral("Txt4GTInicio"), 3, Filtro::Valor, 15, false},
        {QStringLiteral("Txt4GTFinal"), 3, Filtro::Valor, 15, false},
        {QStringLiteral("Txt4VendaBruta"), 3, Filtro::Valor, 0, true},

        {QStringLiteral("Txt5NumNota"), 4, Filtro::Digitos, 0, false},
        {QStringLiteral("Txt5ValNota"), 4, Filtro::Valor, 0, false},
        {QStringLiteral("Txt5BaseCalculo"), 4, Filtro::Valor, 0, false},
        {QStringLiteral("Txt5ICMSRetido"), 4, Filtro::Valor, 0, false},
        {QStringLiteral("Txt5Isentas"), 4, Filtro::Valor, 0, false},
        {QStringLiteral("Txt5Outros"), 4, Filtro::Valor, 0, false},

        {QStringLiteral("TxtValSaidas"), 5, Filtro::Valor, 0, false},
        {QStringLiteral("TxtValEntradas"), 5, Filtro::Valor, 0, false},
    };
    return caixas;
}

const CaixaNumerica *caixaNumerica(const QString &nome)
{
    // Returns the first entry with that name, or nullptr when no entry has it.
    for (const CaixaNumerica &c : caixasNumericas())
        if (c.nome == nome)
            return &c;
    return nullptr;
}

std::optional<Moeda> lerRegional(const QString &texto)
{
    QString t = texto.trimmed();
    // An empty or blank text gives nullopt here, unlike lerCaixaValor, which gives zero.
    if (t.isEmpty())
        return std::nullopt;
    QString sinal;
    if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'))) {
        sinal = t.left(1);
        t = t.mid(1);
    }
    const int virgula = t.indexOf(QLatin1Char(','));
    QString inteira = virgula >= 0 ? t.left(virgula) : t;
    const QString decimais = virgula >= 0 ? t.mid(virgula) : QString();
    if (decimais.contains(QLatin1Char('.')))
        return std::nullopt;
    // Points are removed without checking their grouping: "1.234,56" becomes "1234,56", and
    // "1.2.3" becomes "123". A point after the comma, as in "1,2.3", is rejected above.
    inteira.remove(QLatin1Char('.'));
    // A lone sign, or a lone comma such as "-" or ",", has nothing to read.
    if (inteira.isEmpty() && decimais.size() <= 1)
        return std::nullopt;
    // Moeda reads the rest: digits only, one comma at most.
    return Moeda::lerBr(sinal + inteira + decimais);
}

std::optional<Moeda> lerCaixaValor(const QString &texto)
{
    // A blank box gives a default Moeda instead of nullopt, which the burden rule counts as 0.
    if (texto.trimmed().isEmpty())
        return Moeda();
    return lerRegional(texto);
}

double lerNumeroInicial(const QString &texto)
{
    return ModPelk::Val(texto);
}

QString formatoSeteDigitos(const QString &texto)
{
    if (texto.isEmpty())
        return texto;
    const auto valor = lerRegional(texto);
    if (!valor)
        return texto;
    qint64 dm = valor->dezMilesimos();
    const bool negativo = dm < 0;
    if (negativo)
        dm = -dm;
    // Rounds to a whole number: "12,5" is 125000, and (125000 + 5000) / 10000 gives 13, shown as
    // "0000013". A text that cannot be read is returned unchanged, and a number longer than seven
    // digits is not cut.
    const qint64 inteiro = (dm + 5000) / 10000;   // halves away from zero
    const QString digitos = QString::number(inteiro).rightJustified(7, QLatin1Char('0'));
    // A negative amount that rounds to 0, such as "-0,4", is shown as "0000000" with no minus
    // sign.
    return (negativo && inteiro != 0) ? QLatin1Char('-') + digitos : digitos;
}

bool somenteDigitos(const QString &texto)
{
    // An empty text is false, and any character outside the ASCII digits 0–9 is false too.
    if (texto.isEmpty())
        return false;
    for (QChar c : texto)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

}  // namespace pelk::documentos
