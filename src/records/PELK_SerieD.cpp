/*
 * Inserts, changes, deletes and finds ranges of numbered documents in PELK_SERIED, each with its
 * emission date, six amounts and a cancelled flag. Every key goes through chaveFaixa: declaration,
 * model, series, sub-series, emission date, and the start and end numbers compared by numeric
 * value. Buscar and Excluir_Nota refuse an incomplete key without a query. Neither Incluir_Dados
 * nor Alterar_Dados calls Validar, so the sum rule holds only where the caller runs it first.
 */
#include "PELK_SerieD.h"
#include "ChaveDeclaracao.h"
#include "Documento.h"
#include "Dialeto.h"
#include "Erro.h"
#include "Mensagens.h"
#include "ModPelk.h"

#include <cmath>

using namespace pelk;
using namespace pelk::registro;

namespace {

const QString Tabela = QStringLiteral("PELK_SERIED");
// Only text and date codes are used; insert sends even IE, period and declaration type under
// Texto.
constexpr qint16 Texto = 1, Data = 7;

using SD = PELK_SerieD;

// The six amounts in the order of the table.
const documento::Valor<SD> Valores[] = {
    {"VAL_CONTABIL", &SD::ValContabil, &SD::setValContabil},
    {"VAL_BASE_CALCULO", &SD::ValBaseCalculo, &SD::setValBaseCalculo},
    {"VAL_ICMSRETIDO", &SD::ValICMSRetido, &SD::setValICMSRetido},
    {"VAL_ISENTAS", &SD::ValIsentas, &SD::setValIsentas},
    {"VAL_OUTRAS", &SD::ValOutras, &SD::setValOutras},
    {"VAL_ALIQUOTA", &SD::ValAliquota, &SD::setValAliquota},
};

QString col(const char *nome)
{
    return documento::coluna(nome);
}

// Val(<column>) = <the number the text begins with>: a stored 0101 is the range 101.
void valorNumerico(Condicao &c, const char *coluna, const QString &texto)
{
    // A result that is not finite raises class error 6 with "Estouro" instead of being put into
    // the statement.
    const double v = ModPelk::Val(texto);
    if (!std::isfinite(v))
        PELK_RAISE(6u, QStringLiteral("PELK_SerieD"), QStringLiteral("Estouro"));
    // Applying Val to both sides makes leading zeros irrelevant: a stored "0101" and an argument
    // "101" or "00101" all match.
    c.expressao(QStringLiteral("Val(") + col(coluna) + QStringLiteral(") = ") + numero(v));
}

Condicao chaveFaixa(const ChaveDeclaracao &chave, const QString &vModelo, const QString &vSerie,
                    const QString &vSub_Serie, const QString &vDataEmissao, const QString &vNumInicio,
                    const QString &vNumfim)
{
    Condicao c = documento::chaveDeclaracao(chave);
    c.texto(QStringLiteral("MODELO"), vModelo)
        .texto(QStringLiteral("SERIE"), vSerie)
        .texto(QStringLiteral("SUB_SERIE"), vSub_Serie)
        .data(QStringLiteral("DATAEMISSAO"), vDataEmissao);
    valorNumerico(c, "NUMINICIO", vNumInicio);
    valorNumerico(c, "NUMFIM", vNumfim);
    return c;
}

// The sub-series may be empty; the rest of the key may not.
bool chaveIncompleta(const ChaveDeclaracao &chave, const QString &vModelo, const QString &vSerie,
                     const QString &vNumInicio, const QString &vNumfim)
{
    // For example, an empty sub-series with everything else filled is complete, but an empty start
    // number is not.
    return !chave.valida() || vModelo.isEmpty() || vSerie.isEmpty() || vNumInicio.isEmpty() || vNumfim.isEmpty();
}

}  // namespace

bool PELK_SerieD::Validar()
{
    try {
        // The comparison is exact to the Moeda value: outras 10.00 + isentas 0.00 + base 90.00
        // against contábil 100.00 passes, against 99.99 fails; aliquota and ICMS retido take no
        // part.
        if (m_ValOutras + m_ValIsentas + m_ValBaseCalculo != m_ValContabil) {
            MsgBox(QStringLiteral("O valor total da nota deverá ser igual ao somatório da") + QLatin1Char('\r')
                       + QStringLiteral("Base de Calculo + Isentas + Outras "),
                   Botoes::Ok, Icone::Exclamacao, QStringLiteral("Aviso do Sistema"));
            return false;
        }
        return true;
    }
    PELK_CLASS_TRAP("PELK_SerieD", "Validar")
}

bool PELK_SerieD::Buscar(const ChaveDeclaracao &chave, const QString &vModelo, const QString &vSerie, const QString &vSub_Serie,
                         const QString &vDataEmissao, const QString &vNumInicio, const QString &vNumfim,
                         qint16 TipoBusca)
{
    try {
        // An emission date that dialeto::lerData can't read gives false before any query.
        if (chaveIncompleta(chave, vModelo, vSerie, vNumInicio, vNumfim)
            || !dialeto::lerData(vDataEmissao).isValid())
            return false;
        const Condicao c =
            chaveFaixa(chave, vModelo, vSerie, vSub_Serie, vDataEmissao, vNumInicio, vNumfim);
        return documento::buscar(Tabela, c, TipoBusca, [this](const Recordset &rs) {
            setIE(inteiro32(rs[QStringLiteral("IE")]));
            setPeriodo(inteiro32(rs[QStringLiteral("PERIODO")]));
            setTipo_Declaracao(inteiro16(rs[QStringLiteral("TIPO_DECLARACAO")]));
            setModelo(textoExigido(rs[QStringLiteral("MODELO")]));
            setSerie(textoExigido(rs[QStringLiteral("SERIE")]));
            setSubSerie(textoExigido(rs[QStringLiteral("SUB_SERIE")]));
            setDataEmissao(dataOuVazia(rs[QStringLiteral("DATAEMISSAO")]));
            // Start and end load as the stored text, such as "0101", not as the number the key
            // compared.
            setNumInicio(textoExigido(rs[QStringLiteral("NUMINICIO")]));
            setNumFim(textoExigido(rs[QStringLiteral("NUMFIM")]));
            documento::carregarValores(*this, rs, Valores);
            // Ranges stored before the flag existed read as not cancelled.
            setCancelada(documento::inteiro16OuZero(rs[QStringLiteral("Cancelada")]));
        });
    }
    PELK_CLASS_TRAP("PELK_SerieD", "Buscar")
}

bool PELK_SerieD::Excluir_Nota(const ChaveDeclaracao &chave, const QString &vModelo, const QString &vSerie, const QString &vSub_Serie,
                               const QString &vDataEmissao, const QString &vNumInicio, const QString &vNumfim)
{
    try {
        // Unlike Buscar, the emission date is not checked before the key is built.
        if (chaveIncompleta(chave, vModelo, vSerie, vNumInicio, vNumfim))
            return false;
        return excluir(Tabela,
                       chaveFaixa(chave, vModelo, vSerie, vSub_Serie, vDataEmissao, vNumInicio, vNumfim));
    }
    PELK_CLASS_TRAP("PELK_SerieD", "Excluir_Nota")
}

bool PELK_SerieD::Alterar_Dados(const ChaveDeclaracao &chave, const QString &vModelo, const QString &vSerie, const QString &vSub_Serie,
                                const QString &vDataEmissao, const QString &vNumInicio, const QString &vNumfim)
{
    try {
        Comando cmd;
        // Only the six amounts and the flag are set, so the key columns of the row never change
        // here, and no key check is made first.
        documento::escreverValores(cmd, *this, Valores);
        cmd.coluna(col("Cancelada"), QString::number(m_Cancelada), Texto);
        return cmd.atualizar(Tabela, chaveFaixa(chave, vModelo, vSerie, vSub_Serie, vDataEmissao,
                                           vNumInicio, vNumfim));
    }
    PELK_CLASS_TRAP("PELK_SerieD", "Alterar_Dados")
}

bool PELK_SerieD::Incluir_Dados()
{
    try {
        Comando cmd;
        // Every key part is written as given, untrimmed; start and end go as text, so leading
        // zeros are stored and only the Val comparison ignores them.
        cmd.coluna(col("IE"), numero(qint64(m_IE)), Texto)
            .coluna(col("PERIODO"), numero(qint64(m_Periodo)), Texto)
            .coluna(col("TIPO_DECLARACAO"), numero(qint64(m_Tipo_Declaracao)), Texto)
            .coluna(col("DATAEMISSAO"), m_DataEmissao, Data)
            .coluna(col("MODELO"), m_Modelo, Texto)
            .coluna(col("SERIE"), m_Serie, Texto)
            .coluna(col("SUB_SERIE"), m_SubSerie, Texto)
            .coluna(col("NUMINICIO"), m_NumInicio, Texto)
            .coluna(col("NUMFIM"), m_NumFim, Texto);
        documento::escreverValores(cmd, *this, Valores);
        // The flag goes as the text of its number, as in Alterar_Dados.
        cmd.coluna(col("Cancelada"), QString::number(m_Cancelada), Texto);
        return cmd.inserir(Tabela);
    }
    PELK_CLASS_TRAP("PELK_SerieD", "Incluir_Dados")
}
