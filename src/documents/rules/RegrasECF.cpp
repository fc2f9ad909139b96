/*
 * Computes the ECF sheet's reading fields and manages its list of tax situations as plain values
 * for the sheet to apply. The counter and grand-total rules compare each final reading with the
 * initial one, and Calcula_RendaBruta turns the two grand totals into the gross sale.
 * adicionarSituacao and removerSituacao receive the current LtvST rows and return a changed copy
 * with the new ICMS total, leaving their input untouched. Codes from combo entries, typed rates,
 * stored values and list rows all pass through normalizarCodigo before being compared.
 * Valida_Valor_Total_ECF closes the cycle at save time.
 */
#include "RegrasECF.h"

#include "FiltrosValores.h"
#include "LimiteValor.h"
#include "ModPelk.h"

namespace pelk::documentos {

namespace {

const QString MsgMenorQueInicial = QStringLiteral("Valor não pode ser menor que o inicial");
const QString MsgSoma = QStringLiteral(
    "O somatório dos valores distribuídos nas situações tributárias não pode ser diferente da venda bruta");
const QString CaixaValorSituacao = QStringLiteral("TxtValSituacao");
const QString ComboSituacao = QStringLiteral("cmbSituacao");


}  // namespace

bool frameSituacaoHabilitado(const QString &numeroECF)
{
    return !numeroECF.isEmpty();
}

QString formatoContador(const QString &texto)
{
    return formatoSeteDigitos(texto);
}

// Empty boxes pass, so only a complete pair is judged. Example: start "0000120" and final
// "0000099" give 99 < 120, which is refused with the final text kept (texto stays nullopt); equal
// numbers pass.
Resultado regraCOOFinal(const QString &cooInicio, const QString &cooFinal)
{
    if (cooInicio.trimmed().isEmpty() || cooFinal.trimmed().isEmpty())
        return Resultado();
    if (lerNumeroInicial(cooFinal) < lerNumeroInicial(cooInicio))
        return Resultado::recusa(MsgMenorQueInicial, Icone::Critico, QStringLiteral("txt4COOFinal"));
    return Resultado();
}

// Unlike the COO rule, an unreadable total on either side also refuses, and texto is set to an
// empty string so the sheet clears Txt4GTFinal; equal totals pass.
Resultado regraGTFinal(const QString &gtInicio, const QString &gtFinal)
{
    if (gtInicio.trimmed().isEmpty() || gtFinal.trimmed().isEmpty())
        return Resultado();
    const auto inicio = lerRegional(gtInicio);
    const auto fim = lerRegional(gtFinal);
    if (!inicio || !fim || *inicio > *fim) {
        Resultado r = Resultado::recusa(MsgMenorQueInicial, Icone::Critico, QStringLiteral("Txt4GTFinal"));
        r.texto = QString();
        return r;
    }
    return Resultado();
}

// Comparing the optional regime with Regime::Normal is true for nullopt as well, so only a known
// normal regime keeps the ICMS box. Example: totals 1.000,00 and 1.250,50 give 250,50, and
// reversed totals give -250,50.
VendaBruta Calcula_RendaBruta(const QString &gtInicio, const QString &gtFinal, std::optional<Regime> regime)
{
    const Moeda inicio = lerCaixaValor(gtInicio).value_or(Moeda());
    const Moeda fim = lerCaixaValor(gtFinal).value_or(Moeda());
    return VendaBruta{(fim - inicio).padrao(), regime != Regime::Normal};
}

// Built once. Its order matters because filtroSituacao and adicionarSituacao refer to entries by
// index, and each entry's first five characters hold its code, so "N    (Não Incidência)" yields
// "N".
const QStringList &entradasSituacao()
{
    static const QStringList e = {
        QStringLiteral("1200 (Alíquota  12,0%)"), QStringLiteral("1700 (Alíquota  17,0%)"),
        QStringLiteral("2000 (Alíquota  20,0%)"), QStringLiteral("2500 (Alíquota  25,0%)"),
        QStringLiteral("3000 (Alíquota  30,0%)"), QStringLiteral("CANC (Cancelamentos)"),
        QStringLiteral("DESC (Descontos)"),       QStringLiteral("N    (Não Incidência)"),
        QStringLiteral("PREF (ISS Prefeituras)"), QStringLiteral("F    (Subst. Tributária)"),
        QStringLiteral("I    (Isento)"),
    };
    return e;
}

int Buscar_Situacao(const QStringList &entradas, const QString &texto)
{
    for (int i = 0; i < entradas.size(); ++i)
        if (entradas.at(i).startsWith(texto))
            return i;
    return -1;
}

// Value keys go through filtroValor and may come back altered; letter keys never reach the text
// (tecla stays 0) and only choose an entry. Non-positive codes are excluded before a QChar is
// built. Example: 'p' becomes 'P', matches "PREF (ISS Prefeituras)" and selects index 8 of the
// default list.
TeclaSituacao filtroSituacao(qint16 tecla, const QStringList &entradas)
{
    TeclaSituacao t;
    if ((tecla >= '0' && tecla <= '9') || tecla == ',' || tecla == TeclaBackspace) {
        t.tecla = filtroValor(tecla);
        return t;
    }
    if (tecla > 0) {
        const QChar letra = QChar(char16_t(tecla)).toUpper();
        if (QStringLiteral("FCDIPN").contains(letra))
            t.entrada = Buscar_Situacao(entradas, QString(letra));
    }
    return t;
}

qint16 filtroValorSituacao(qint16 tecla)
{
    return tecla == TeclaEnter ? qint16(0) : filtroValor(tecla);
}

// Example: " iss" gives "PREF" and "700" gives "0700"; a five-digit code or a letter code is only
// trimmed and put in upper case.
QString normalizarCodigo(const QString &codigo)
{
    const QString c = codigo.trimmed().toUpper();
    if (c == QLatin1String("ISS"))
        return QStringLiteral("PREF");
    if (somenteDigitos(c) && c.size() <= 4)
        return c.rightJustified(4, QLatin1Char('0'));
    return c;
}

QString codigoDaEntrada(const QString &entrada)
{
    return entrada.left(5).trimmed();
}

QString codigoDaLinha(const QString &textoLinha)
{
    return ModPelk::Le_Campo(textoLinha, QStringLiteral("("), 1);
}

// Only digit strings of up to 18 characters are read, which keeps toLongLong inside qint64. The
// code counts hundredths of a percent, and adding 5 before dividing by 10 rounds to tenths.
// Example: "1255" gives decimos 126 and "1255 (Aliquota 12,6%)"; "00700" gives "0700 (Aliquota
// 7,0%)".
QString Padronizar_Situacao(const QString &codigo)
{
    const QString c = codigo.trimmed();
    if (!somenteDigitos(c) || c.size() > 18)
        return codigo;
    const qint64 n = c.toLongLong();
    const qint64 decimos = (n + 5) / 10;   // the rate n/100 % with one decimal, halves up
    return QString::number(n).rightJustified(4, QLatin1Char('0')) + QStringLiteral(" (Aliquota ")
           + QString::number(decimos / 10) + QLatin1Char(',') + QString::number(decimos % 10)
           + QStringLiteral("%)");
}

// Both sides are normalized, so "ISS" finds the PREF entry. Example: stored "1200" returns its
// combo entry, while stored "700" has no entry and returns "0700 (Aliquota 7,0%)".
QString textoSituacao(const QString &codigoArmazenado, const QStringList &entradas)
{
    const QString codigo = normalizarCodigo(codigoArmazenado);
    for (const QString &e : entradas)
        if (normalizarCodigo(codigoDaEntrada(e)) == codigo)
            return e;
    const QString t = codigoArmazenado.trimmed();
    if (somenteDigitos(t) && t.size() <= 4)
        return Padronizar_Situacao(t);
    return codigoArmazenado;
}

// The accepted range is 1,00 to 35,00 inclusive, compared in cents, and the code is the rate's
// cents in four digits: "35" gives "3500", and "0,5" gives nullopt.
std::optional<QString> codigoDeAliquota(const QString &texto)
{
    const auto taxa = lerRegional(texto);
    if (!taxa || *taxa < Moeda::deCentavos(100) || *taxa > Moeda::deCentavos(3500))
        return std::nullopt;
    return QString::number(taxa->centavos()).rightJustified(4, QLatin1Char('0'));
}

// The code counts hundredths of a percent, so multiplying by 100 gives ten-thousandths: 1700
// becomes 170000 ten-thousandths, which is 17,0000. Letter codes give zero, so their débito is
// 0,00.
Moeda aliquotaDoCodigo(const QString &codigo)
{
    const QString c = normalizarCodigo(codigo);
    if (!somenteDigitos(c) || c.size() > 12)
        return Moeda();
    return Moeda::deDezMilesimos(c.toLongLong() * 100);
}

Moeda icmsDebito(const Moeda &valor, const QString &codigo)
{
    return valor.percentual(aliquotaDoCodigo(codigo)).arredondada();
}

Moeda somaValores(const QList<LinhaSituacao> &linhas)
{
    Moeda soma;
    for (const LinhaSituacao &l : linhas)
        soma += lerRegional(l.valor).value_or(Moeda());
    return soma;
}

QString somaDebitos(const QList<LinhaSituacao> &linhas)
{
    Moeda soma;
    for (const LinhaSituacao &l : linhas)
        soma += lerRegional(l.debito).value_or(Moeda());
    return soma.padrao();
}

ResultadoSituacao adicionarSituacao(const QList<LinhaSituacao> &linhas, int entradaSelecionada,
                                    const QString &textoCombo, const QString &valor,
                                    const QString &vendaBruta, std::optional<Regime> regime,
                                    const QStringList &entradas)
{
    ResultadoSituacao r;
    r.linhas = linhas;

    // The situation first, without a word: the sum test must know which row a repeated
    // situation would replace.
    const bool selecionada = entradaSelecionada >= 0 && entradaSelecionada < entradas.size();
    std::optional<QString> codigo;
    QString textoLinha;
    if (selecionada) {
        textoLinha = entradas.at(entradaSelecionada);
        codigo = normalizarCodigo(codigoDaEntrada(textoLinha));
    } else if ((codigo = codigoDeAliquota(textoCombo.trimmed()))) {
        textoLinha = Padronizar_Situacao(*codigo);
    }
    int existente = -1;
    if (codigo) {
        // Rows are matched on their normalized code, so a typed "17" (code "1700") finds the row
        // made from the "1700 (Alíquota  17,0%)" entry.
        for (int i = 0; i < linhas.size(); ++i)
            if (normalizarCodigo(codigoDaLinha(linhas.at(i).texto)) == *codigo) {
                existente = i;
                break;
            }
    }

    // An amount beyond what the program stores exactly never reaches the list; the box keeps it
    // for the user to correct.
    if (textoAcimaDoLimite(valor)) {
        static_cast<Resultado &>(r) = Resultado::recusa(textoValorAcimaDoLimite(valor), Icone::Exclamacao,
                                                        CaixaValorSituacao);
        return r;
    }

    // 1. The amounts may not exceed the gross sale.
    QString valorAtual = valor;
    std::optional<Moeda> lido = lerCaixaValor(valor);
    Moeda soma = lido.value_or(Moeda());
    // Example: rows 1200 with 300,00 and 1700 with 500,00, gross sale 1.000,00, and 1700 is added
    // again with 600,00. The 1700 row is left out, so 600 + 300 = 900 passes; counting that row
    // would give 1.400,00.
    for (int i = 0; i < linhas.size(); ++i)
        if (i != existente)
            soma += lerRegional(linhas.at(i).valor).value_or(Moeda());
    // There is no return here. The amount is cleared and lido is set to zero, so step 2 fails too
    // and the user sees the sum message followed by "Informe o Valor da Situação", with the box
    // emptied.
    if (soma > lerCaixaValor(vendaBruta).value_or(Moeda())) {
        r.ok = false;
        r.avisos.append(Aviso{MsgSoma, Icone::Critico});
        r.texto = QString();
        r.foco = CaixaValorSituacao;
        valorAtual.clear();
        lido = Moeda();
    }

    // 2. An amount is required.
    if (valorAtual.trimmed().isEmpty() || !lido || lido->zero()) {
        r.ok = false;
        r.avisos.append(Aviso{QStringLiteral("Informe o Valor da Situação"), Icone::Critico});
        r.foco = CaixaValorSituacao;
        return r;
    }

    // 3. A situation is required: an entry of the list or a rate from 1 to 35.
    if (!selecionada) {
        if (textoCombo.trimmed().isEmpty()) {
            r.ok = false;
            r.avisos.append(Aviso{QStringLiteral("Informe a Situação Tributária"), Icone::Critico});
            r.foco = ComboSituacao;
            return r;
        }
        if (!codigo) {
            r.ok = false;
            r.avisos.append(Aviso{QStringLiteral("Situação Tributária inválida"), Icone::Critico});
            r.foco = ComboSituacao;
            return r;
        }
    }

    // 4 and 5. The row of the same code gets the new amount; otherwise a new row.
    const Moeda debito = icmsDebito(*lido, *codigo);
    // Called only after r.linhas is final, so the total includes the new or changed row. nullopt
    // for a microenterprise leaves Txt4ICMSAcum as it is.
    const auto totalICMS = [&]() -> std::optional<QString> {
        if (regime == Regime::Microempresa)
            return std::nullopt;
        return somaDebitos(r.linhas);
    };
    // The amount replaces the row's old amount instead of adding to it; the row text, the value
    // box and the combo stay as they are.
    if (existente >= 0) {
        r.linhas[existente].valor = lido->padrao();
        r.linhas[existente].debito = debito.padrao();
        r.linhaSelecionada = existente;
        r.foco = QStringLiteral("LtvST");
        r.icmsAcumulado = totalICMS();
        return r;
    }
    r.linhas.append(LinhaSituacao{textoLinha, lido->padrao(), debito.padrao()});
    r.novaLinhaManual = true;

    // 6 and 7.
    r.icmsAcumulado = totalICMS();
    r.limparCombo = true;
    r.texto = QString();
    return r;
}

ResultadoSituacao removerSituacao(const QList<LinhaSituacao> &linhas, int indice)
{
    ResultadoSituacao r;
    r.linhas = linhas;
    // An index outside the rows returns an unchanged copy with icmsAcumulado nullopt and
    // limparCombo false, so the sheet changes nothing.
    if (indice < 0 || indice >= linhas.size())
        return r;
    r.linhas.removeAt(indice);
    r.limparCombo = true;
    r.icmsAcumulado = somaDebitos(r.linhas);
    return r;
}

Resultado Valida_Valor_Total_ECF(const QList<LinhaSituacao> &linhas, const QString &vendaBruta)
{
    // The sums must be exactly equal: no rows with an empty gross sale pass, a single cent of
    // difference refuses, and no focus target is set.
    if (somaValores(linhas) != lerCaixaValor(vendaBruta).value_or(Moeda()))
        return Resultado::recusa(
            QStringLiteral("Você deve detalhar o valor total da venda Bruta na Situação Tributária"),
            Icone::Critico, QString());
    return Resultado();
}

}  // namespace pelk::documentos
