/*
 * Builds the DAR's 44-digit collection code from the slip's data. montarCodigoArrecadacao checks
 * each input and pads the amount to 11 digits of cents. It builds the 25-digit free field with
 * numeroDocumento, computes the general check digit over the other 43 digits and inserts it as the
 * fourth digit. It then cuts the result into the digitable line. The code's third digit picks the
 * modulo for the general digit and for the four block digits alike.
 */
#include "CodigoArrecadacao.h"

#include "Config.h"
#include "ModPelk.h"

#include <QDir>

namespace pelk::recolhimento {

namespace {

// Only ASCII 0 to 9 pass, and an empty text is refused so that no check digit is made from
// nothing.
bool soDigitos(const QString &texto)
{
    if (texto.isEmpty())
        return false;
    for (const QChar c : texto)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// The value field holds 11 digits of cents.
constexpr qint64 MaximoCentavos = 99'999'999'999;

}  // namespace

std::optional<int> digitoModulo10(const QString &digitos)
{
    if (!soDigitos(digitos))
        return std::nullopt;
    int soma = 0;
    int peso = 2;
    // Example "7": 7 × 2 = 14 gives 1 + 4 = 5, remainder 5, digit 5. For "123", from the right, 6
    // + 2 + 2 = 10, remainder 0, digit 0.
    for (qsizetype i = digitos.size() - 1; i >= 0; --i) {
        const int produto = (digitos.at(i).unicode() - '0') * peso;
        // A product is at most 9 × 2 = 18, so tens plus units adds up its two digits.
        soma += produto / 10 + produto % 10;
        peso = peso == 2 ? 1 : 2;
    }
    const int resto = soma % 10;
    return resto == 0 ? 0 : 10 - resto;
}

std::optional<int> digitoModulo11(const QString &digitos)
{
    if (!soDigitos(digitos))
        return std::nullopt;
    // The program's own modulo 11 already weighs 2 to 9 and gives 0 for remainders 0 and 1.
    return ModPelk::GenDV(digitos, 9);
}

std::optional<int> digitoVerificador(int identificadorValor, const QString &digitos)
{
    switch (identificadorValor) {
    case 6:
    case 7:
        return digitoModulo10(digitos);
    case 8:
    case 9:
        return digitoModulo11(digitos);
    default:
        return std::nullopt;
    }
}

QString numeroDocumento(const QString &codigoReceita, qint64 ie, const Periodo &periodo)
{
    // An IE above nine digits would overflow its nine-digit slot and shift every later digit of
    // the field.
    if (codigoReceita.size() != 6 || !soDigitos(codigoReceita) || ie <= 0 || ie > 999'999'999
        || !periodo.valido())
        return QString();
    // 3 + 6 + 9 digits, then the period key and a final "0". With a six-digit YYYYMM key this
    // makes 25 digits.
    return QStringLiteral("201") + codigoReceita
           + QString::number(ie).rightJustified(9, QLatin1Char('0')) + periodo.chave()
           + QLatin1Char('0');
}

QString linhaDigitavel(const QString &codigo44)
{
    if (codigo44.size() != 44 || !soDigitos(codigo44))
        return QString();
    // The third digit, 6 for the codes built here, picks the same modulo for every block.
    const int identificador = codigo44.at(2).unicode() - '0';
    QStringList blocos;
    for (int inicio = 0; inicio < 44; inicio += 11) {
        const QString bloco = codigo44.mid(inicio, 11);
        const std::optional<int> dv = digitoVerificador(identificador, bloco);
        if (!dv)
            return QString();
        // Each block becomes 13 characters, and four of them joined by three blanks make 4 × 13 +
        // 3 = 55.
        blocos << bloco + QLatin1Char(' ') + QString::number(*dv);
    }
    return blocos.join(QLatin1Char(' '));
}

QDate dataVencimento(const Periodo &periodo)
{
    if (!periodo.valido())
        return QDate();
    // 45 days after the first of the month always land in the next month.
    const QDate seguinte = QDate(periodo.ano(), periodo.mes(), 1).addDays(45);
    // For December, 1 December plus 45 days lands in January, so the year rolls over along with
    // the month.
    return QDate(seguinte.year(), seguinte.month(), 15);
}

QString textoVencimento(const Periodo &periodo)
{
    return dataVencimento(periodo).toString(QStringLiteral("dd/MM/yyyy"));
}

std::optional<Moeda> lerValorDar(const QString &texto)
{
    // The whole Brazilian number: "0,50" is fifty cents and "1.234,56" is over a thousand reais,
    // not the leading "0" or "1.234" a point-only reading would take.
    return Moeda::lerBr(texto);
}

QString codigoOrgaoConfigurado()
{
    // Read from the file at each slip: the code set in PELK.ini after a refusal serves at once.
    return configuracaoDoArquivo(chaves::CodigoOrgaoArrecadacao).toString().trimmed();
}

QString textoOrgaoNaoConfigurado()
{
    return QStringLiteral("O código do órgão arrecadador do DAR não está configurado (") + chaves::CodigoOrgaoArrecadacao
           + QStringLiteral(" no arquivo ") + QDir::toNativeSeparators(caminhoConfiguracao())
           + QStringLiteral("): o DAR não pode ser emitido.");
}

ResultadoCodigo montarCodigoArrecadacao(const DadosDar &dados)
{
    const qint64 centavos = dados.valor.centavos();
    // A zero or a minus sign in the value field would give a code no bank accepts.
    if (centavos <= 0)
        return ResultadoCodigo::recusa(QStringLiteral("O valor do DAR deve ser maior que zero."));
    if (centavos > MaximoCentavos)
        return ResultadoCodigo::recusa(
            QStringLiteral("O valor do DAR (%1) é maior que o maior valor aceito no código de barras (999.999.999,99).")
                .arg(dados.valor.padrao()));

    // Trimmed before checking, so an organ code typed with blanks around it still counts as its
    // four digits.
    const QString orgao = dados.codigoOrgao.trimmed();
    if (orgao.isEmpty())
        return ResultadoCodigo::recusa(
            QStringLiteral("O código do órgão arrecadador do DAR não está configurado."));
    if (orgao.size() != 4 || !soDigitos(orgao))
        return ResultadoCodigo::recusa(
            QStringLiteral("O código do órgão arrecadador do DAR (%1) deve ter quatro dígitos.").arg(orgao));

    const QString receita = dados.codigoReceita.trimmed();
    if (receita.size() != 6 || !soDigitos(receita))
        return ResultadoCodigo::recusa(
            QStringLiteral("O código da receita do DAR (%1) deve ter seis dígitos.").arg(receita));
    if (dados.ie <= 0 || dados.ie > 999'999'999)
        return ResultadoCodigo::recusa(
            QStringLiteral("A inscrição estadual do DAR (%1) não é válida.").arg(dados.ie));
    if (!dados.periodo.valido())
        return ResultadoCodigo::recusa(QStringLiteral("O período de referência do DAR não é válido."));

    CodigoArrecadacao c;
    // Example: 1.234,56 is 123456 cents, padded to "00000123456".
    c.campoValor = QString::number(centavos).rightJustified(11, QLatin1Char('0'));
    c.numeroDocumento = numeroDocumento(receita, dados.ie, dados.periodo);
    c.vencimento = dataVencimento(dados.periodo);

    // Product 8 (collection), segment 5 (government bodies), value identifier 6.
    const QString cabecalho = QStringLiteral("856");
    // 3 + 11 + 4 + 25 = 43 digits. The length check below catches a free field of any other size.
    const QString semDigito = cabecalho + c.campoValor + orgao + c.numeroDocumento;
    const std::optional<int> geral = digitoVerificador(IdentificadorValorReais, semDigito);
    if (!geral || semDigito.size() != 43)
        return ResultadoCodigo::recusa(
            QStringLiteral("Não foi possível calcular o dígito verificador do código de barras do DAR."));
    // The general digit goes at index 3, right after "856", and the other 40 digits follow: 3 + 1
    // + 40 = 44.
    c.codigo = cabecalho + QString::number(*geral) + semDigito.mid(3);
    c.linhaDigitavel = linhaDigitavel(c.codigo);
    // The line is 55 characters only when all four blocks got a digit; it is empty when any block
    // failed.
    if (c.linhaDigitavel.size() != 55)
        return ResultadoCodigo::recusa(
            QStringLiteral("Não foi possível calcular o dígito verificador do código de barras do DAR."));
    return c;
}

}  // namespace pelk::recolhimento
