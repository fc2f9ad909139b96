/*
 * Runs the aggregate SQL of the assessment and the trap that turns a failed part into a reported
 * box. Every query is restricted to one declaration by IE, PERIODO and the table's type column,
 * with values bound from chave.parametros(). A SomasAgrupadas object registers its state in the
 * file-level pointer g_agrupadas. While that state is noting, somar records (expression, filter)
 * pairs per table and answers 0. consultar() then issues one query per table, and somar answers
 * each pair from its position in the result. Pairs that were not noted, other keys and failed
 * tables fall back to somarSozinha, which runs one query with its own error box.
 */
#include "ApuracaoSomas.h"
#include "Erro.h"
#include "ModPelk.h"
#include "Recordset.h"

#include <QMap>
#include <QPair>
#include <QVariantList>

namespace pelk::apuracao {

namespace {

// The table's name, and the column that holds the declaration type: TIPO_DECLARACAO for documents,
// TIPO for the two ECF tables.
struct DadosTabela {
    const char *nome;
    const char *colunaTipo;
};

DadosTabela dadosDaTabela(Tabela tabela)
{
    switch (tabela) {
    case Tabela::Notas: return {"PELK_NOTAS_FISCAIS", "TIPO_DECLARACAO"};
    case Tabela::Transporte: return {"PELK_NF_TRANSPORTE", "TIPO_DECLARACAO"};
    case Tabela::SerieD: return {"PELK_SERIED", "TIPO_DECLARACAO"};
    case Tabela::Ecf: return {"PELK_ECF", "TIPO"};
    case Tabela::EcfSituacao: return {"PELK_ECF_Situacao_Tributaria", "TIPO"};
    }
    // Reached only for a value outside the enum; it yields empty names.
    return {"", ""};
}

}  // namespace

// chave must equal the caller's key for somar to use this state. anotando stays true until
// consultar().
struct SomasAgrupadas::Estado {
    ChaveDeclaracao chave;
    bool anotando = true;
    // By table: the sums noted, in order, and after the query their values (nothing when the
    // table's query failed).
    QMap<int, QList<QPair<QString, QString>>> pedidas;
    // Each value list has the same order as the table's pedidas list, so an index into one is an
    // index into the other.
    QMap<int, std::optional<QList<Moeda>>> valores;
};

namespace {

// Only the first live SomasAgrupadas registers here. Another object built while it lives is never
// consulted by somar, and its destructor leaves the pointer alone.
SomasAgrupadas::Estado *g_agrupadas = nullptr;

// Declared ahead because somar, outside this namespace, calls it before its definition.
Moeda somarSozinha(const ChaveDeclaracao &chave, Tabela tabela, const QString &expressao, const QString &filtro);

}  // namespace

SomasAgrupadas::SomasAgrupadas(const ChaveDeclaracao &chave) : m(std::make_unique<Estado>())
{
    m->chave = chave;
    if (!g_agrupadas)
        g_agrupadas = m.get();
}

SomasAgrupadas::~SomasAgrupadas()
{
    if (g_agrupadas == m.get())
        g_agrupadas = nullptr;
}

void SomasAgrupadas::consultar()
{
    // Noting stops here even for tables whose query then fails; their sums are queried one by one.
    m->anotando = false;
    for (auto it = m->pedidas.cbegin(); it != m->pedidas.cend(); ++it) {
        const DadosTabela t = dadosDaTabela(Tabela(it.key()));
        QStringList colunas;
        // An empty filter gives a plain Sum. Otherwise the CASE has no ELSE, so rows that fail the
        // filter give Null and add nothing. For example, (VAL_ICMS_SUBST, "TIPO = '1'") becomes
        // Sum(CASE WHEN TIPO = '1' THEN VAL_ICMS_SUBST END).
        for (const auto &[expressao, filtro] : it.value())
            colunas << (filtro.isEmpty() ? QStringLiteral("Sum(%1)").arg(expressao)
                                         : QStringLiteral("Sum(CASE WHEN %1 THEN %2 END)").arg(filtro, expressao));
        const QString sql = QStringLiteral("SELECT ") + colunas.join(QStringLiteral(", ")) + QStringLiteral(" FROM ")
                            + QLatin1String(t.nome) + QStringLiteral(" WHERE IE = ? AND PERIODO = ? AND ")
                            + QLatin1String(t.colunaTipo) + QStringLiteral(" = ?");
        // Without a box: a table that cannot be summed this way is summed sum by sum, where the
        // procedure that needs it reports the failure.
        Recordset rs;
        QList<Moeda> lidos;
        // A failed open, or a set without rows, stores nullopt for the table, and somar then falls
        // back to the single query.
        if (ModPelk::AbreTabelaSemCaixa(sql, rs, m->chave.parametros()) && !rs.eof()) {
            for (int i = 0; i < colunas.size(); ++i)
                lidos << Moeda::deVariant(rs.valor(i));
            m->valores.insert(it.key(), lidos);
        } else {
            m->valores.insert(it.key(), std::nullopt);
        }
    }
}

Moeda somar(const ChaveDeclaracao &chave, Tabela tabela, const QString &expressao, const QString &filtro)
{
    // The grouped state is used only for the same declaration key; any other key is summed
    // directly.
    if (SomasAgrupadas::Estado *a = g_agrupadas; a && a->chave == chave) {
        QList<QPair<QString, QString>> &pedidas = a->pedidas[int(tabela)];
        const QPair<QString, QString> pedida(expressao, filtro);
        if (a->anotando) {
            // A pair asked twice is noted once, so both callers later read the same column.
            if (!pedidas.contains(pedida))
                pedidas << pedida;
            // This 0 is only a placeholder while noting, not the sum.
            return Moeda();
        }
        // indexOf gives -1 for a pair that was not noted; that pair falls through to its own
        // query.
        const int i = int(pedidas.indexOf(pedida));
        const auto &valores = a->valores.value(int(tabela));
        if (i >= 0 && valores)
            return valores->at(i);
    }
    return somarSozinha(chave, tabela, expressao, filtro);
}

namespace {

Moeda somarSozinha(const ChaveDeclaracao &chave, Tabela tabela, const QString &expressao, const QString &filtro)
{
    const DadosTabela t = dadosDaTabela(tabela);
    // IFNULL makes a sum over no rows, or over Null values only, come back as 0.
    QString sql = QStringLiteral("SELECT IFNULL(Sum(") + expressao + QStringLiteral("), 0) AS Soma FROM ")
                  + QLatin1String(t.nome) + QStringLiteral(" WHERE IE = ? AND PERIODO = ? AND ")
                  + QLatin1String(t.colunaTipo) + QStringLiteral(" = ?");
    // An empty filter leaves only the three key conditions.
    if (!filtro.isEmpty())
        sql += QStringLiteral(" AND ") + filtro;
    Recordset rs;
    ModPelk::AbreTabela(sql, rs, chave.parametros());
    // A set that did not open raises here, as reading an unopened result does. The engine's Sum()
    // adds amounts exactly to the ten-thousandth.
    return Moeda::deVariant(rs.valor(0));
}

}  // namespace

QString valorOuZero(const QString &coluna)
{
    return QStringLiteral("IFNULL(%1, 0)").arg(coluna);
}

QString baseCalculoReal()
{
    // For example, a total of 100 with exempt 30 and others Null gives 70. A total of 50 with
    // exempt 60 gives −10, which the CASE turns into 0. The difference text appears twice in the
    // CASE, through both %1.
    const QString diferenca = valorOuZero(QStringLiteral("VAL_TOT_NOTA")) + QStringLiteral(" - ")
                              + valorOuZero(QStringLiteral("VAL_ISENTAS")) + QStringLiteral(" - ")
                              + valorOuZero(QStringLiteral("VAL_OUTRAS"));
    return QStringLiteral("CASE WHEN %1 > 0 THEN %1 ELSE 0 END").arg(diferenca);
}

QString cfopEm(const ListaCfop &lista)
{
    // lista.sql() supplies the code list between the parentheses.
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
        // catch (...) takes any exception the calculation throws, including a failed query in
        // somarSozinha.
        return calculo();
    } catch (...) {
        const QString nome = QString::fromLatin1(procedimento.nome);
        // Both wordings receive the same code "Dec0003" and the procedure's name.
        if (procedimento.redacao == Procedimento::Redacao::Suporte)
            tratarErroSuporte(QStringLiteral("Dec0003"), nome, __LINE__);
        else
            tratarErro(QStringLiteral("Dec0003"), nome, __LINE__);
    }
    return std::nullopt;
}

Moeda parteOuZero(const Procedimento &procedimento, const std::function<Moeda()> &calculo)
{
    // Any failure has already shown its box inside parte, so only the value is replaced by 0 here.
    return parte(procedimento, calculo).value_or(Moeda());
}

}  // namespace pelk::apuracao
