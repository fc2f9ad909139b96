/*
 * Builds and runs the assessment's sum queries. somar looks up the table and type column for a
 * Tabela, builds one parameterised SELECT of IFNULL(Sum(expression), 0) over the declaration's
 * rows, adds the optional filter, and reads back one money value. The other helpers only return
 * SQL text (amount-or-zero, taxable base, CFOP lists, normalised situation) that callers pass in
 * as that expression or filter. parte and parteOuZero wrap a computation so that any exception
 * shows the procedure's error box and gives nullopt or 0.
 */
#include "ApuracaoSomas.h"
#include "Erro.h"
#include "ModPelk.h"
#include "Recordset.h"

#include <QVariantList>

namespace pelk::apuracao {

namespace {

struct DadosTabela {
    const char *nome;
    const char *colunaTipo;
};

DadosTabela dados(Tabela tabela)
{
    switch (tabela) {
    case Tabela::Notas: return {"PELK_NOTAS_FISCAIS", "TIPO_DECLARACAO"};
    case Tabela::Transporte: return {"PELK_NF_TRANSPORTE", "TIPO_DECLARACAO"};
    case Tabela::SerieD: return {"PELK_SERIED", "TIPO_DECLARACAO"};
    case Tabela::Ecf: return {"PELK_ECF", "TIPO"};
    case Tabela::EcfSituacao: return {"PELK_ECF_Situacao_Tributaria", "TIPO"};
    }
    // Reached only for a value outside the five listed enumerators.
    return {"", ""};
}

}  // namespace

Moeda somar(const ChaveDeclaracao &chave, Tabela tabela, const QString &expressao, const QString &filtro)
{
    const DadosTabela t = dados(tabela);
    // The three placeholders are bound in order from chave.parametros(). The expression and filter
    // are spliced in as text, so they must already be valid SQL for this table.
    QString sql = QStringLiteral("SELECT IFNULL(Sum(") + expressao + QStringLiteral("), 0) AS Soma FROM ")
                  + QLatin1String(t.nome) + QStringLiteral(" WHERE IE = ? AND PERIODO = ? AND ")
                  + QLatin1String(t.colunaTipo) + QStringLiteral(" = ?");
    // An empty filter adds no clause, so the sum covers every row of the declaration.
    if (!filtro.isEmpty())
        sql += QStringLiteral(" AND ") + filtro;
    Recordset rs;
    ModPelk::AbreTabela(sql, rs, chave.parametros());
    // A set that did not open raises here, as reading an unopened result does. The engine's Sum()
    // adds amounts exactly to the ten-thousandth.
    return Moeda::deVariant(rs.valor(0));
}

QString valorOuZero(const QString &coluna)
{
    return QStringLiteral("IFNULL(%1, 0)").arg(coluna);
}

QString baseCalculoReal()
{
    const QString diferenca = valorOuZero(QStringLiteral("VAL_TOT_NOTA")) + QStringLiteral(" - ")
                              + valorOuZero(QStringLiteral("VAL_ISENTAS")) + QStringLiteral(" - ")
                              + valorOuZero(QStringLiteral("VAL_OUTRAS"));
    // %1 is replaced at both places. Total 1000, exempt 300 and other 800 give -100, which becomes
    // 0. Total 1000 with exempt 200 and other Null gives 800.
    return QStringLiteral("CASE WHEN %1 > 0 THEN %1 ELSE 0 END").arg(diferenca);
}

QString cfopEm(const ListaCfop &lista)
{
    return QStringLiteral("CFOP IN (") + lista.sql() + QLatin1Char(')');
}

QString cfopForaDe(const ListaCfop &lista)
{
    return QStringLiteral("CFOP NOT IN (") + lista.sql() + QLatin1Char(')');
}

QString situacaoNormalizada()
{
    return QStringLiteral("UPPER(TRIM(SITUACAO))");
}

std::optional<Moeda> parte(const Procedimento &procedimento, const std::function<Moeda()> &calculo)
{
    try {
        return calculo();
    } catch (...) {
        const QString nome = QString::fromLatin1(procedimento.nome);
        // The procedure's Redacao picks the box wording. The reported line is the one inside this
        // function, whichever part failed.
        if (procedimento.redacao == Procedimento::Redacao::Suporte)
            tratarErroSuporte(QStringLiteral("Dec0003"), nome, __LINE__);
        else
            tratarErro(QStringLiteral("Dec0003"), nome, __LINE__);
    }
    return std::nullopt;
}

Moeda parteOuZero(const Procedimento &procedimento, const std::function<Moeda()> &calculo)
{
    // A default Moeda is the 0 the header describes for a failed part.
    return parte(procedimento, calculo).value_or(Moeda());
}

}  // namespace pelk::apuracao
