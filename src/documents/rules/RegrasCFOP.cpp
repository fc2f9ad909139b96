/*
 * Rules behind the CFOP and UF boxes of the invoice and transport sheets. Most functions reduce
 * the CFOP text with ModPelk::tiratudo(…, 0) and branch on the first digit left. That first-digit
 * rule is shared by Validar_CFOP, the leave handlers and the UF presets of ufPorDigito. The sair*
 * and validar functions return a ResultadoCFOP that the sheet applies: new CFOP text, description,
 * UF choice and, on refusal, warnings and the box to focus. Descriptions come from PELK_CFOP
 * through descricao; each sheet uses its own condition text, and the number is bound as the
 * condition's parameter.
 */
#include "RegrasCFOP.h"

#include "FiltrosValores.h"
#include "ChaveDeclaracao.h"
#include "ModPelk.h"

namespace pelk::documentos {

namespace {

// The save-time interstate message also names EX, because only Validar_CFOP refuses EX for 2/6;
// the leave-time MsgInterestadual refuses QX alone.
const QString MsgEstado = QStringLiteral("Operação de Entrada ou Saida no Estado UF deverá ser QX-ARDENA");
const QString MsgInterestadualSalvar =
    QStringLiteral("Operação Interestadual UF deverá ser diferente de QX-ARDENA ou EX-EXTERIOR");
const QString MsgExportacao = QStringLiteral("Operação de Exportação UF deverá ser informada como EX-EXTERIOR");
const QString MsgEntradasEstado = QStringLiteral("Operação de Entradas  no Estado UF deverá ser QX-ARDENA");
const QString MsgSaidasEstado = QStringLiteral("Operação de Saídas no estado UF deverá ser QX-ARDENA");
const QString MsgInterestadual = QStringLiteral("Operação Interestadual UF deverá ser diferente de QX-ARDENA");
const QString MsgCFOPNaoInformado = QStringLiteral("O Codigo Fiscal de Operação deverá ser informada");

const QString CaixaCFOPEntrada = QStringLiteral("TxtCFOPEntrada");
const QString CaixaCFOPSaida = QStringLiteral("TxtCFOPSaida");
const QString CaixaCFOPTransporte = QStringLiteral("TxtCFOPNF");

// Counts only what tiratudo keeps, so the point of "1.102" or a hyphen does not use up the four
// places the key filters allow.
int quantidadeDigitos(const QString &texto)
{
    return ModPelk::tiratudo(texto, 0).size();
}

bool teclaDigito(qint16 tecla) { return tecla >= '0' && tecla <= '9'; }

// First digit of the text's digits; -1 when it has none.
int primeiroDigito(const QString &texto)
{
    const QString d = ModPelk::tiratudo(texto, 0);
    return d.isEmpty() ? -1 : d.at(0).unicode() - '0';
}

// Binds the number to the condition's "?" and trims the found description; an empty answer is what
// the leave handlers treat as refusal.
QString descricao(const QString &condicao, qint64 numero)
{
    return ModPelk::Busca_Nome_Geral(QStringLiteral("DESCRICAO"), QStringLiteral("PELK_CFOP"), condicao,
                                     {QVariant(qlonglong(numero))})
        .trimmed();
}

// UF preset from the first digit: 1/5 QX, 3/7 EX, anything else none.
QString ufPorDigito(int digito, bool saidasTambem)
{
    // saidasTambem extends the preset to the outgoing digits 5 and 7; validarCFOPTransporte passes
    // true, and sairCFOPEntrada passes false.
    if (digito == 1 || (saidasTambem && digito == 5))
        return UFEstado;
    if (digito == 3 || (saidasTambem && digito == 7))
        return UFExterior;
    return QString();
}

}  // namespace

RegraUFporCFOP regraUFporCFOP(const QString &cfop)
{
    // Decides by the first digit anywhere in the text, so "-6102" is Interestadual; sairUFNota
    // looks at the first character instead.
    switch (primeiroDigito(cfop)) {
    case 1:
    case 5:
        return RegraUFporCFOP::Estado;
    case 2:
    case 6:
        return RegraUFporCFOP::Interestadual;
    case 3:
    case 7:
        return RegraUFporCFOP::Exterior;
    default:
        return RegraUFporCFOP::Nenhuma;
    }
}

QString codigoUF(const QString &textoCaixaUF)
{
    return textoCaixaUF.left(2);
}

// Example: entries "EX - ..." and "QX - ..." with code "QX" give 1. An empty code is answered -1
// first, because every entry starts with the empty string and would match at 0.
int indiceUF(const QStringList &entradas, const QString &codigo)
{
    if (codigo.isEmpty())
        return -1;
    for (int i = 0; i < entradas.size(); ++i)
        if (entradas.at(i).startsWith(codigo))
            return i;
    return -1;
}

// Only the first two characters of the UF box count. Example: CFOP "5.102" with UF text "EX - ..."
// is Estado and uf "EX", so MsgEstado is returned; with "QX - ..." the default, accepted Resultado
// comes back.
Resultado Validar_CFOP(const QString &cfop, const QString &textoCaixaUF)
{
    const QString uf = codigoUF(textoCaixaUF);
    switch (regraUFporCFOP(cfop)) {
    case RegraUFporCFOP::Estado:
        if (uf != UFEstado)
            return Resultado::recusa(MsgEstado, Icone::Critico, QString());
        break;
    case RegraUFporCFOP::Interestadual:
        if (uf == UFEstado || uf == UFExterior)
            return Resultado::recusa(MsgInterestadualSalvar, Icone::Critico, QString());
        break;
    case RegraUFporCFOP::Exterior:
        if (uf != UFExterior)
            return Resultado::recusa(MsgExportacao, Icone::Critico, QString());
        break;
    case RegraUFporCFOP::Nenhuma:
        break;
    }
    return Resultado();
}

qint16 filtroCFOPEntrada(qint16 tecla, const QString &textoAtual)
{
    // Backspace is answered before the digit count, so it still passes in a box already holding
    // four digits.
    if (tecla == TeclaBackspace)
        return tecla;
    if (!teclaDigito(tecla) || quantidadeDigitos(textoAtual) == 4)
        return 0;
    return tecla;
}

qint16 filtroCFOPSaida(qint16 tecla, const QString &textoAtual)
{
    if (tecla == TeclaBackspace || tecla == TeclaHifen)
        return tecla;
    if (!teclaDigito(tecla) || quantidadeDigitos(textoAtual) == 4)
        return 0;
    return tecla;
}

qint64 numeroCFOP(const QString &cfop)
{
    const QString d = ModPelk::tiratudo(cfop, 0);
    if (d.isEmpty())
        return 0;
    bool ok = false;
    const qint64 n = d.toLongLong(&ok);
    return ok ? n : -1;   // too many digits to be any code
}

QString formatoCFOP(const QString &cfop)
{
    // Right-justifies to four places and puts the point before the last three: "1102" gives
    // "1.102"; "102" becomes " 102" and then " .102"; "12345" stays five long and gives "12.345".
    const QString d = ModPelk::tiratudo(cfop, 0);
    if (d.isEmpty())
        return QString();
    const QString lugares = d.rightJustified(4, QLatin1Char(' '));
    return lugares.left(lugares.size() - 3) + QLatin1Char('.') + lugares.right(3);
}

QString descricaoCFOPEntrada(qint64 numero)
{
    return descricao(QStringLiteral("(ITEM IS NULL OR ITEM <> 3) AND Val(CODIGO) = ?"
                                    " AND Val(CODIGO) BETWEEN 1000 AND 4999 AND NIVEL = '3'"
                                    " ORDER BY CODIGO"),
                     numero);
}

QString descricaoCFOPSaida(qint64 numero, std::optional<Regime> regime)
{
    // A nullopt regime counts as not microempresa, so the upper bound is 7999.
    const bool microempresa = regime == Regime::Microempresa;
    return descricao(QStringLiteral("(ITEM IS NULL OR ITEM <> 3) AND Val(CODIGO) = ?"
                                    " AND Val(CODIGO) BETWEEN 5000 AND ")
                         + (microempresa ? QStringLiteral("6999") : QStringLiteral("7999"))
                         + QStringLiteral(" ORDER BY CODIGO"),
                     numero);
}

QString descricaoCFOPTransporte(qint64 numero)
{
    return descricao(QStringLiteral("Val(CODIGO) = ? AND ITEM = 3 ORDER BY CODIGO"), numero);
}

QString descricaoCFOP(qint64 numero)
{
    return descricao(QStringLiteral("Val(CODIGO) = ? ORDER BY CODIGO"), numero);
}

ResultadoCFOP sairCFOPEntrada(const QString &cfop)
{
    ResultadoCFOP r;
    if (cfop.isEmpty())
        return r;
    const QString desc = descricaoCFOPEntrada(numeroCFOP(cfop));
    r.descricao = desc;
    r.texto = formatoCFOP(cfop);
    r.uf = QString();   // the rewrite clears the UF choice
    // On refusal the box is emptied and the UF stays cleared; only an accepted code gets the
    // preset from ufPorDigito.
    if (desc.isEmpty()) {
        r.ok = false;
        r.avisos.append(Aviso{QStringLiteral("CFOP Inválido para operações de Entrada"), Icone::Critico});
        r.texto = QString();
        r.foco = CaixaCFOPEntrada;
        return r;
    }
    r.uf = ufPorDigito(primeiroDigito(cfop), false);
    return r;
}

// Unlike sairCFOPEntrada, a refused code keeps its D.DDD text, and the UF is cleared whether or
// not the code is accepted.
ResultadoCFOP sairCFOPSaida(const QString &cfop, std::optional<Regime> regime)
{
    ResultadoCFOP r;
    if (cfop.isEmpty())
        return r;
    const QString desc = descricaoCFOPSaida(numeroCFOP(cfop), regime);
    r.descricao = desc;
    r.texto = formatoCFOP(cfop);
    r.uf = QString();
    if (desc.isEmpty()) {
        r.ok = false;
        r.avisos.append(Aviso{QStringLiteral("CFOP Inválido para operações de Saídas"), Icone::Critico});
        r.foco = CaixaCFOPSaida;
    }
    return r;
}

ResultadoCFOP validarCFOPTransporte(const QString &cfop)
{
    ResultadoCFOP r;
    // The description is emptied before the empty-text return, so an empty box still clears it.
    // Text and UF are set after the refusal branch, so a refused code is still rewritten and its
    // UF preset.
    r.descricao = QString();
    if (cfop.isEmpty())
        return r;
    const QString desc = descricaoCFOPTransporte(numeroCFOP(cfop));
    r.descricao = desc;
    if (desc.isEmpty()) {
        r.ok = false;
        r.avisos.append(Aviso{QStringLiteral("CFOP Inválido para Operações de Transporte"), Icone::Critico});
        r.foco = CaixaCFOPTransporte;
    }
    r.texto = formatoCFOP(cfop);
    r.uf = ufPorDigito(primeiroDigito(cfop), true);
    return r;
}

// Reads the first character of the raw text, not its first digit, so a CFOP beginning with a
// hyphen or blank falls to the last branch. The expected characters follow the sheet (1/2/3
// incoming, 5/6/7 outgoing), so an outgoing code in the incoming sheet is also treated as not
// informed.
ResultadoCFOP sairUFNota(FolhaNota folha, const QString &cfop, const QString &textoCaixaUF)
{
    const bool entrada = folha == FolhaNota::Entrada;
    const QString caixaUF = entrada ? QStringLiteral("cmbUFRem") : QStringLiteral("CmbSUFDest");
    const QString uf = codigoUF(textoCaixaUF);
    const QChar primeiro = cfop.isEmpty() ? QChar() : cfop.at(0);
    const QChar estado(entrada ? '1' : '5'), interestadual(entrada ? '2' : '6'), exterior(entrada ? '3' : '7');

    ResultadoCFOP r;
    // Each refusal replaces the UF choice: QX or EX where only one is allowed, and "" for the
    // interstate case and a missing CFOP.
    const auto recusa = [&](const QString &msg, const QString &novaUF, const QString &foco) {
        r.ok = false;
        r.avisos.append(Aviso{msg, Icone::Critico});
        r.uf = novaUF;
        r.foco = foco;
    };
    if (!primeiro.isNull() && primeiro == estado) {
        if (uf != UFEstado)
            recusa(entrada ? MsgEntradasEstado : MsgSaidasEstado, UFEstado, caixaUF);
    } else if (!primeiro.isNull() && primeiro == interestadual) {
        if (uf == UFEstado)
            recusa(MsgInterestadual, QString(), caixaUF);
    } else if (!primeiro.isNull() && primeiro == exterior) {
        if (uf != UFExterior)
            recusa(MsgExportacao, UFExterior, caixaUF);
    } else {
        recusa(MsgCFOPNaoInformado, QString(), entrada ? CaixaCFOPEntrada : CaixaCFOPSaida);
    }
    return r;
}

ResultadoCFOP sairUFTransporte(const QString &cfop, const QString &textoCaixaUF)
{
    const QString caixaUF = QStringLiteral("CmbUFTransp");
    const QString uf = codigoUF(textoCaixaUF);
    ResultadoCFOP r;
    const auto recusa = [&](const QString &msg, const QString &novaUF, const QString &foco) {
        r.ok = false;
        r.avisos.append(Aviso{msg, Icone::Critico});
        r.uf = novaUF;
        r.foco = foco;
    };
    // The first message is appended directly and the second through recusa, so an empty box yields
    // two warnings.
    if (cfop.isEmpty()) {
        r.avisos.append(Aviso{QStringLiteral("Informe o Código Fiscal de Operação"), Icone::Critico});
        recusa(QStringLiteral("Informe o Codigo Fiscal de Apuração"), QString(), CaixaCFOPTransporte);
        return r;
    }
    // Unlike sairUFNota, this decides by the first digit and treats 1–3 and 5–7 alike; 0, 4, 8 and
    // 9 leave the UF untouched with no warning.
    switch (primeiroDigito(cfop)) {
    case 1:
    case 5:
        if (uf != UFEstado)
            recusa(MsgEntradasEstado, UFEstado, caixaUF);
        break;
    case 2:
    case 6:
        if (uf == UFEstado)
            recusa(MsgInterestadual, QString(), caixaUF);
        break;
    case 3:
    case 7:
        if (uf != UFExterior)
            recusa(MsgExportacao, UFExterior, caixaUF);
        break;
    default:
        break;
    }
    return r;
}

std::optional<int> operacaoPorCFOP(const QString &cfop)
{
    // The size test counts every character, not only digits, so "1.10" already selects 1. Example:
    // "5.102" has first digit 5 and gives 2.
    if (cfop.size() <= 3)
        return std::nullopt;
    const int d = primeiroDigito(cfop);
    if (d < 0)
        return std::nullopt;
    return d <= 3 ? 1 : 2;
}

}  // namespace pelk::documentos
