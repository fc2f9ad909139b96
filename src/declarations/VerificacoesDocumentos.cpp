// Consistency of the declaration's documents: invoices, series-D ranges and transport invoices.
#include "Verificacoes.h"
#include "VerificacoesInterno.h"

#include "Config.h"
#include "Erro.h"

namespace pelk::declaracoes {

using namespace interno;

namespace {

// Bound in this order to the three values of chave.parametros(), which every query of these checks
// receives.
const QString Chave = QStringLiteral("IE = ? AND PERIODO = ? AND TIPO_DECLARACAO = ?");
// "Not cancelled": "0" or no value at all (older rows were stored without one).
const QString NaoCancelada = QStringLiteral("(CANCELADA = '0' OR CANCELADA IS NULL)");
// Codes that head a group of the CFOP tree (levels 1 and 2), which no document may carry.
const QString CfopDeGrupo = QStringLiteral(
    "CFOP IN (SELECT CAST(CODIGO AS INTEGER) FROM PELK_CFOP "
    "WHERE Trim(IFNULL(NIVEL, '')) <> '' AND CAST(NIVEL AS INTEGER) < 3)");

// An amount as a whole number of ten-thousandths, so that the proportions below compare
// exactly what is stored (an empty amount is 0).
QString d4(const char *coluna)
{
    // Example: 12.34567 gives Round(123456.7) = 123457, and 1.5 gives 15000. The integer factors
    // used below then compare ratios such as 1.1 without floating-point error.
    return QStringLiteral("CAST(Round(IFNULL(%1, 0) * 10000) AS INTEGER)").arg(QLatin1String(coluna));
}

const QString P1 = QStringLiteral("Para gerar a Declaração é necessário antes fazer a correção do(s) registro(s): ");
const QString P2 = QStringLiteral("Caso o(s) valor(es) esteja(m) correto(s), entre em contato com VUZORAR para orientação. ");
const QString P3 = QStringLiteral("Caso o valor esteja errado, faça a correção do(s) registro(s) antes de gerar a Declaração: ");

const QString LinhaSaida =
    QStringLiteral("Foram encontrado(s) registro(s) de Nota(s) Fiscal(is) de Saída inconsistente(s). ");
const QString LinhaSerieD =
    QStringLiteral("Foram encontrado(s) registro(s) de Nota(s) Fiscal(is) Serie D inconsistente(s). ");
const QString LinhaNotas =
    QStringLiteral("Foram encontrado(s) registro(s) de Nota(s) Fiscal(is) de Entrada e/ou Saída inconsistente(s). ");
const QString LinhaTransporte = QStringLiteral(
    "Foram encontrado(s) registro(s) de Nota(s) Fiscal(is) de Transporte (CTRC) de Entrada e/ou Saída "
    "inconsistente(s). ");
const QString LinhaPossivel = QStringLiteral(
    "Foram encontrado(s) registro(s) de Nota(s) Fiscal(is) de Entrada e/ou Saída possivelmente inconsistente(s). ");
const QString MeioCfopGrupo = QStringLiteral(" Nota(s) Fiscal(is) com registro de CFOP nível 1 e/ou 2. ");

const QString Pergunta = QStringLiteral("Deseja continuar a geração do arquivo da PELK para envio?");

// Builds the box text: the first line, then "Existe(m) n" followed by the middle part, then each
// closing part on its own line after a CR. The record list is passed in as the last closing part.
QString mensagem(const QString &primeira, int n, const QString &meio, const QStringList &fechamento)
{
    QString m = primeira + CR + QStringLiteral("Existe(m) ") + QString::number(n) + meio;
    for (const QString &p : fechamento)
        m += CR + p;
    return m;
}

// One listed check: which rows, how each is named in the list, and the message around it.
struct Listagem {
    QString sql;              // selects TIPO, NUM_NOTA, CFOP of the rows found, in list order
    bool comCfop;             // the entries name the CFOP
    // Entries per line in the list built by listaRegistros.
    int porLinha;
    QString primeira, meio;
    QStringList fechamento;   // closing parts before the list
};

enum class Resultado { Nada, Achou, Falhou };

// Lists the rows of l.sql, naming TIPO 1 as an entry invoice and any other value as an exit one. A
// refused query gives Falhou and leaves `a` alone. No rows give Nada. Otherwise `a` is replaced by
// a refusal that carries the message, the count and the entries.
Resultado listar(const Listagem &l, const QVariantList &chaveParam, Achados &a)
{
    Recordset rs;
    if (!consultar(l.sql, rs, chaveParam))
        return Resultado::Falhou;
    QStringList entradas;
    for (; !rs.eof(); rs.moveNext()) {
        QString e = ModPelk::Val(rs.texto(QStringLiteral("TIPO"))) == 1 ? QStringLiteral("NF ENT Nº ")
                                                                          : QStringLiteral("NF SAI Nº ");
        e += rs.texto(QStringLiteral("NUM_NOTA"));
        if (l.comCfop)
            e += QStringLiteral(" - CFOP ") + rs.texto(QStringLiteral("CFOP"));
        entradas << e;
    }
    ModPelk::FechaRS(rs);
    if (entradas.isEmpty())
        return Resultado::Nada;
    a = Achados::recusa(mensagem(l.primeira, int(entradas.size()), l.meio,
                                 l.fechamento + QStringList{listaRegistros(entradas, l.porLinha)}));
    a.quantidade = int(entradas.size());
    a.registros = entradas;
    return Resultado::Achou;
}

// Like listar, but for a Count(*) query: only the number goes into the message, which always
// closes with P1, and registros stays empty.
Resultado contar(const QString &sql, const QVariantList &chaveParam, const QString &primeira,
                 const QString &meio, Achados &a)
{
    Recordset rs;
    if (!consultar(sql, rs, chaveParam))
        return Resultado::Falhou;
    const int n = rs.valor(0).toInt();
    ModPelk::FechaRS(rs);
    if (n == 0)
        return Resultado::Nada;
    a = Achados::recusa(mensagem(primeira, n, meio, {P1}));
    a.quantidade = n;
    return Resultado::Achou;
}

// An IE of 0 is never exempt, so setting entries that numeroIe cannot read (and that therefore
// yield 0) never match.
bool isentoProporcao(qint64 ie)
{
    for (const QString &e : configuracao(ExcecaoProporcaoValores).toStringList())
        if (ie != 0 && numeroIe(e) == ie)
            return true;
    return false;
}

// An entry counts only when it splits into exactly two parts at "/", its IE part matches the key's
// IE and its trimmed period part equals chave.periodoChave(). Entries with no slash or with a
// second one are ignored.
bool isentoLimite(const ChaveDeclaracao &chave)
{
    for (const QString &e : configuracao(ExcecaoLimiteValorContabil).toStringList()) {
        const QStringList par = e.split(QLatin1Char('/'));
        if (chave.ie != 0 && par.size() == 2 && numeroIe(par[0]) == chave.ie
            && par[1].trimmed() == chave.periodoChave())
            return true;
    }
    return false;
}

QString notas(const QString &condicao, const char *ordem)
{
    return QStringLiteral("SELECT TIPO, NUM_NOTA, CFOP FROM PELK_NOTAS_FISCAIS WHERE ") + Chave
           + QStringLiteral(" AND ") + condicao + QStringLiteral(" ORDER BY ") + QLatin1String(ordem);
}

QString transportes(const QString &condicao)
{
    // TipoOperacao is aliased to TIPO, so listar names transport invoices as entry or exit the
    // same way as ordinary invoices.
    return QStringLiteral("SELECT TipoOperacao AS TIPO, NUM_NOTA, CFOP FROM PELK_NF_TRANSPORTE WHERE ") + Chave
           + QStringLiteral(" AND ") + condicao + QStringLiteral(" ORDER BY TipoOperacao, NUM_NOTA, CFOP");
}

QString acimaDe(qint64 reais)
{
    // Strictly greater: with reais 300000 the limit is 3000000000 ten-thousandths, so an invoice
    // of exactly 300.000,00 is not listed.
    return NaoCancelada + QStringLiteral(" AND ") + d4("VAL_TOT_NOTA") + QStringLiteral(" > ")
           + QString::number(reais * 10000);
}

}  // namespace

Achados ValidarNotaFiscais(const ChaveDeclaracao &chave, Regime regime, IndicadorProgresso &progresso)
{
    try {
        const QVariantList k = chave.parametros();
        Achados a;
        // Each step: a check that found rows refuses; one whose query failed refuses too
        // (the database layer has shown why).
        auto recusou = [&a](Resultado r) {
            if (r == Resultado::Falhou)
                a = Achados::falhaJaInformada();
            return r != Resultado::Nada;
        };

        progresso.mostrar();
        progresso.definir(10);

        // Exit invoices (TIPO '2') that have a base but no computed ICMS. Here only CANCELADA =
        // '0' counts as not cancelled, unlike the NaoCancelada filter of later steps.
        if (recusou(contar(QStringLiteral("SELECT Count(*) FROM PELK_NOTAS_FISCAIS WHERE ") + Chave
                               + QStringLiteral(" AND TIPO = '2' AND CANCELADA = '0' AND ") + d4("VAL_BASE_CALCULO")
                               + QStringLiteral(" > 0 AND ") + d4("VAL_ICMS_CALC") + QStringLiteral(" = 0"),
                           k, LinhaSaida,
                           QStringLiteral(" Nota(s) Fiscal(is) com Valor de Base de Calculo sem registro de ICMS Débito. "),
                           a)))
            return a;
        progresso.definir(20);

        // Series-D ranges are filtered with CANCELADA <> '1', and their debit is read from
        // VAL_ICMSRETIDO.
        if (recusou(contar(QStringLiteral("SELECT Count(*) FROM PELK_SERIED WHERE ") + Chave
                               + QStringLiteral(" AND CANCELADA <> '1' AND ") + d4("VAL_BASE_CALCULO")
                               + QStringLiteral(" > 0 AND ") + d4("VAL_ICMSRETIDO") + QStringLiteral(" = 0"),
                           k, LinhaSerieD,
                           QStringLiteral(" Nota(s) Fiscal(is) Serie D com Valor de Base de Calculo sem registro de "
                                          "ICMS Débito. "),
                           a)))
            return a;
        progresso.definir(30);

        // Three listed checks share progress step 30: invoices carrying a group CFOP, transport
        // invoices carrying a group CFOP, then transport invoices with CFOP 0.
        if (recusou(listar({notas(NaoCancelada + QStringLiteral(" AND ") + CfopDeGrupo, "TIPO, NUM_NOTA, CFOP"), true, 4,
                            LinhaNotas, MeioCfopGrupo, {P1}},
                           k, a)))
            return a;
        if (recusou(listar({transportes(QStringLiteral("CANCELADA = '0' AND ") + CfopDeGrupo), true, 4, LinhaTransporte,
                            MeioCfopGrupo, {P1}},
                           k, a)))
            return a;
        if (recusou(listar({transportes(QStringLiteral("CANCELADA = '0' AND CFOP = 0")), true, 4, LinhaTransporte,
                            QStringLiteral(" Nota(s) Fiscal(is) NÃO CANCELADA com registro de CFOP igual a ZERO. "),
                            {P1}},
                           k, a)))
            return a;
        progresso.definir(40);

        // Taxpayers named in the ExcecaoProporcaoValores setting skip this whole step.
        if (!isentoProporcao(chave.ie)) {
            const QString tot = d4("VAL_TOT_NOTA");
            // Flags invoices with a positive accounting value (CFOP 5602 aside) whose base exceeds
            // 5 times that value, or whose ICMS, exempt or other amount exceeds 1.1 times it.
            // Example: a total of 100.00 is 1000000; ICMS of 110.01 is 1100100, and 10 × 1100100 =
            // 11001000 > 11 × 1000000, so the invoice is listed, while ICMS of 110.00 is not.
            const QString condicao =
                NaoCancelada + QStringLiteral(" AND ") + tot + QStringLiteral(" > 0 AND CFOP <> 5602 AND (")
                + d4("VAL_BASE_CALCULO") + QStringLiteral(" > 5 * ") + tot + QStringLiteral(" OR 10 * ")
                + d4("VAL_ICMS_CALC") + QStringLiteral(" > 11 * ") + tot + QStringLiteral(" OR 10 * ")
                + d4("VAL_ISENTAS") + QStringLiteral(" > 11 * ") + tot + QStringLiteral(" OR 10 * ")
                + d4("VAL_OUTRAS") + QStringLiteral(" > 11 * ") + tot + QLatin1Char(')');
            // The base is held to five times the accounting value, and the message says so.
            if (recusou(listar({notas(condicao, "TIPO, NUM_NOTA"), false, 6, LinhaNotas,
                                QStringLiteral(" Nota(s) Fiscal(is) com um ou mais campos (Icms Calculado, Isentas e "
                                               "Outras) superior a 1.1 X Valor Contábil ")
                                    + CR + QStringLiteral("e/ou o campo Base Calculo superior a 5 X Valor Contábil. "),
                                {P2, P3}},
                               k, a)))
                return a;
        }
        progresso.definir(60);

        // Flags ST retained above 0.3 of the ST base, CFOPs 5102 and 6102 aside. With a base of
        // 1000.00, ST of 300.01 is listed and 300.00 is not; any positive ST with an empty base is
        // listed too.
        if (recusou(listar({notas(QStringLiteral("CANCELADA = '0' AND CFOP NOT IN (5102, 6102) AND 10 * ")
                                      + d4("VAL_ICMS_SUBST") + QStringLiteral(" > 3 * ") + d4("VAL_BASE_SUBST"),
                                  "TIPO, NUM_NOTA"),
                            false, 6, LinhaNotas,
                            QStringLiteral(" Nota(s) Fiscal(is) com O ICMS ST Retido superior a 0.3 da Base de Calsulo "
                                           "ST. "),
                            {P2, P3}},
                           k, a)))
            return a;
        progresso.definir(80);

        // SIMPLES NACIONAL has a hard limit at 2.000.000,00 and then a question at 300.000,00;
        // other regimes only get the question at 500.000,00.
        if (regime == Regime::SimplesNacional) {
            // Kept apart from `a` so that, for an exempt IE and period, the hard-limit findings
            // are dropped and the checks go on with `a` untouched.
            Achados limite;
            const Resultado r = listar({notas(acimaDe(2000000), "TIPO, NUM_NOTA"), false, 6, LinhaNotas,
                                        QStringLiteral(" Nota(s) Fiscal(is) com Valor Contábil superior a 2.000.000,00. "),
                                        {P2, P3}},
                                       k, limite);
            if (r == Resultado::Falhou)
                return Achados::falhaJaInformada();
            if (r == Resultado::Achou && !isentoLimite(chave))
                return limite;
            // An invoice above 2.000.000,00 of an exempt pair is also above 300.000,00, so it
            // comes back here with the question.
            if (recusou(listar({notas(acimaDe(300000), "TIPO, NUM_NOTA"), false, 6, LinhaPossivel,
                                QStringLiteral(" Nota(s) Fiscal(is) com Valor Contábil superior a 300.000,00. "), {P3}},
                               k, a))) {
                // An empty message means the query failed and its error was already shown, so no
                // question is added; otherwise OK lets generation go on.
                a.pergunta = a.mensagem.isEmpty() ? QString() : Pergunta;
                return a;
            }
        } else {
            if (recusou(listar({notas(acimaDe(500000), "TIPO, NUM_NOTA"), false, 6, LinhaPossivel,
                                QStringLiteral(" Nota(s) Fiscal(is) com Valor Contábil superior a 500.000,00. "), {P3}},
                               k, a))) {
                a.pergunta = a.mensagem.isEmpty() ? QString() : Pergunta;
                return a;
            }
        }

        // Only here is the progress hidden; every other return leaves it visible for the caller.
        progresso.definir(100);
        progresso.ocultar();
        return Achados::ok();
    }
    // After the trap, any failure comes back refused with no message of its own.
    PELK_TRAP("Dec0004", "ValidarNotaFiscais")
    return Achados::falhaJaInformada();
}

}  // namespace pelk::declaracoes
