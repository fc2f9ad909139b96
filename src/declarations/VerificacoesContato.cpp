// Contact data of the taxpayer, movement of the declaration and the cash-register totals.
#include "Verificacoes.h"
#include "VerificacoesInterno.h"

#include "Dialeto.h"
#include "Erro.h"
#include "Moeda.h"

namespace pelk::declaracoes {

using namespace interno;

namespace interno {

// Runs the query through consultar and turns a refusal into a raised error (code 3704), so callers
// inside a try hand the failure to their trap instead of reading a closed recordset.
void consultarOuFalhar(const QString &sql, Recordset &rs, const QVariantList &parametros)
{
    if (!consultar(sql, rs, parametros))
        PELK_RAISE(3704u, QStringLiteral("Recordset"),
                   QStringLiteral("Operação não permitida quando o objeto está fechado."));
}

// Taxpayer number of an IE written as text, used to match the IE lists of the settings.
// Surrounding blanks are dropped, and an empty string or one with any non-digit (sign, dot, dash)
// gives 0: " 00123 " gives 123, "12.3" gives 0. A digit string too long for a qint64 also gives 0,
// because toLongLong reports failure with 0.
qint64 numeroIe(const QString &ie)
{
    const QString t = ie.trimmed();
    bool ok = !t.isEmpty();
    for (QChar c : t)
        ok = ok && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    return ok ? t.toLongLong() : 0;
}

}  // namespace interno

// Every entry gets "; " after it, and a CR follows each porLinha-th entry; with porLinha 0 or less
// nothing breaks. Five entries a to e at 4 per line give "a; b; c; d; " CR "e; ".
QString listaRegistros(const QStringList &entradas, int porLinha)
{
    QString l;
    for (int i = 0; i < entradas.size(); ++i) {
        l += entradas[i] + QStringLiteral("; ");
        if (porLinha > 0 && (i + 1) % porLinha == 0)
            l += CR;
    }
    return l;
}

qint64 ExisteMovimento(const ChaveDeclaracao &chave)
{
    // Every row counts, whatever it holds (cancelled documents and payment items too): the
    // first table that has any answers.
    static const struct {
        const char *tabela;
        const char *colunaTipo;
    } tabelas[] = {
        {"PELK_Itens_Declaracao", "TIPO_DECLARACAO"}, {"PELK_NOTAS_FISCAIS", "TIPO_DECLARACAO"},
        {"PELK_NF_TRANSPORTE", "TIPO_DECLARACAO"},    {"PELK_SERIED", "TIPO_DECLARACAO"},
        {"PELK_ECF", "TIPO"},                         {"PELK_SERVICOS", "TIPO_DECLARA"},
    };
    // Stays 0 until a table answers with rows; a table whose count fails leaves it at 0 and the
    // loop goes on to the next table.
    qint64 quantidade = 0;
    for (const auto &t : tabelas) {
        Recordset rs;
        try {
            consultarOuFalhar(QStringLiteral("SELECT Count(*) AS Qtd FROM %1 WHERE IE = ? AND PERIODO = ? AND %2 = ?")
                                  .arg(QLatin1String(t.tabela), QLatin1String(t.colunaTipo)),
                              rs, chave.parametros());
            quantidade = rs.valor(0).toLongLong();
        }
        PELK_TRAP_SUPORTE("Dec0004", "ExisteMovimento")
        ModPelk::FechaRS(rs);
        // The first non-zero count ends the search, so the result is that one table's count, not a
        // total over all six.
        if (quantidade != 0)
            break;
    }
    return quantidade;
}

namespace {

bool somenteDigitos(const QString &t)
{
    for (QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// A stored number that must have at least `minimoCaracteres` digits and be worth at least
// `minimoValor`; the registration form stores digits only, so anything else is not usable.
bool numeroContatoValido(const QString &valor, int minimoCaracteres, qint64 minimoValor)
{
    // The cap of 18 characters keeps toLongLong within qint64, so an over-long number fails here
    // instead of converting to 0. Leading zeros count as characters but not as value: "011" passes
    // as a DDD (3 digits, worth 11), while "10" fails on value.
    if (valor.size() < minimoCaracteres || !somenteDigitos(valor) || valor.size() > 18)
        return false;
    return valor.toLongLong() >= minimoValor;
}

}  // namespace

bool ValidarTelefone(qint64 ie)
{
    bool valido = false;
    Recordset rs;
    try {
        // A missing taxpayer row counts as an empty DDD and number.
        QString ddd, numero;
        consultarOuFalhar(QStringLiteral("SELECT DDDFONE, NUMFONE FROM PELK_CONTRIBUINTE WHERE IE = ?"), rs,
                          {ie});
        if (!rs.eof()) {
            ddd = rs.texto(QStringLiteral("DDDFONE")).trimmed();
            numero = rs.texto(QStringLiteral("NUMFONE")).trimmed();
        }
        // Both must pass. DDD "11" with number "21000000" is accepted; number "20999999" is
        // refused on value although it has 8 digits.
        valido = numeroContatoValido(ddd, 2, 11) && numeroContatoValido(numero, 8, 21000000);
    }
    PELK_TRAP_SUPORTE("Dec0004", "ValidarTelefone")
    ModPelk::FechaRS(rs);
    return valido;
}

bool ValidarEmail(qint64 ie)
{
    bool valido = false;
    Recordset rs;
    try {
        consultarOuFalhar(QStringLiteral("SELECT EMAIL FROM PELK_CONTRIBUINTE WHERE IE = ?"), rs, {ie});
        // Presence only: the form of the address is the registration form's business.
        valido = !rs.eof() && !rs.texto(QStringLiteral("EMAIL")).trimmed().isEmpty();
    }
    PELK_TRAP("Dec0004", "ValidarEmail")
    ModPelk::FechaRS(rs);
    return valido;
}

Achados ValidarECFTotalizador(const ChaveDeclaracao &chave)
{
    Recordset rs;
    try {
        // Every tax situation of the reading counts (CANC and DESC included); a reading
        // without situations totals 0.
        consultarOuFalhar(
            QStringLiteral(
                "SELECT E.NUMECF, E.DATAEMISSAO, IFNULL(E.VENDABRUTA, 0) AS VendaBruta, "
                "(SELECT IFNULL(Sum(T.VALIMPOSTO), 0) FROM PELK_ECF_Situacao_Tributaria AS T "
                "WHERE T.IE = E.IE AND T.PERIODO = E.PERIODO AND T.TIPO = E.TIPO AND T.NUMECF = E.NUMECF "
                "AND T.DATAEMISSAO = E.DATAEMISSAO) AS Totalizadores "
                "FROM PELK_ECF AS E WHERE E.IE = ? AND E.PERIODO = ? AND E.TIPO = ? "
                "ORDER BY E.NUMECF, E.DATAEMISSAO"),
            rs, chave.parametros());
        QStringList entradas;
        for (; !rs.eof(); rs.moveNext()) {
            // Both sides come back as 0 when null (IFNULL in the query), so a reading with no
            // situations is listed whenever its gross sales are not zero.
            const Moeda diferenca = Moeda::deVariant(rs.valor(QStringLiteral("VendaBruta")))
                                    - Moeda::deVariant(rs.valor(QStringLiteral("Totalizadores")));
            if (!diferenca.zero())
                entradas << rs.texto(QStringLiteral("NUMECF")) + QStringLiteral(" - ")
                                + dialeto::dataExibida(rs.texto(QStringLiteral("DATAEMISSAO")));
        }
        ModPelk::FechaRS(rs);
        if (entradas.isEmpty())
            return Achados::ok();
        // Each entry names the register and its displayed date, four entries to a line.
        Achados a = Achados::recusa(
            QStringLiteral("Foram encontrado(s) registro(s) de ECF(s) inconsistente(s). ") + CR
            + QStringLiteral("Valor da Venda Bruta é diferente do somatório do(s) Totalizador(es). ") + CR
            + QStringLiteral("Para gerar a Declaração é necessário antes fazer a correção do(s) registro(s): ") + CR
            + listaRegistros(entradas, 4));
        a.quantidade = int(entradas.size());
        a.registros = entradas;
        return a;
    }
    PELK_TRAP_SUPORTE("Dec0004", "ValidarECFTotalizador")
    ModPelk::FechaRS(rs);
    // Reached through the trap when the query or the reading failed; the recordset is closed here
    // because the close inside the try was skipped.
    return Achados::falhaJaInformada();
}

}  // namespace pelk::declaracoes
