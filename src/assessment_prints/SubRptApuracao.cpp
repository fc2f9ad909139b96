#include "SubRptApuracao.h"

#include "Erro.h"
#include "ModPelk.h"

namespace pelk::impressoes {

using relatorios::Alinhamento;
using relatorios::Campo;
using relatorios::ErroRelatorio;

namespace {

// The five sums of a grouped selection, under the names the layout binds; a group whose amounts
// are all Null prints zero rather than an empty cell.
const char *const SomasDocumentos =
    "IFNULL(Sum(VAL_TOT_NOTA), 0) AS VAL_TOT_NOTAS, IFNULL(Sum(VAL_BASE_CALCULO), 0) AS VAL_BASE_CALCULOS, "
    "IFNULL(Sum(VAL_ICMS_CALC), 0) AS VAL_ICMS_CALCS, IFNULL(Sum(VAL_ISENTAS), 0) AS VAL_ISENTASS, "
    "IFNULL(Sum(VAL_OUTRAS), 0) AS VAL_OUTRASS";

const char *const ChaveDocumento = " WHERE IE = ? AND PERIODO = ? AND TIPO_DECLARACAO = ?";

// A missing flag is an older row that was never cancelled: it counts, as in the subtotals.
const char *const NaoCanceladaTransporte = " AND (Cancelada IS NULL OR Cancelada = '0')";
const char *const NaoCanceladaNota = " AND (CANCELADA IS NULL OR CANCELADA = '0')";

}  // namespace

QString descricaoCfop(const QString &cfop)
{
    return ModPelk::Busca_Nome_Geral(QStringLiteral("[DESCRICAO]"), QStringLiteral("PELK_CFOP"),
                                     QStringLiteral("CAST(CODIGO AS INTEGER) = ?"),
                                     {ModPelk::tiratudo(cfop, 0).toLongLong()})
        .trimmed()
        .left(98);
}

SubRptApuracaoBase::SubRptApuracaoBase(const QString &nome, bool saidas, QObject *pai)
    : Relatorio(pai), m_nome(nome), m_saidas(saidas)
{
    larguraImpressao = 10980;
    detalhe().altura = 350;
    struct Coluna {
        const char *nome;
        const char *dados;
        int esquerda, largura, esquerdaSaida, larguraSaida;
    };
    const Coluna colunas[] = {
        {"Field91", "CFOP", 15, 651, 15, 650},
        {"Field93", nullptr, 690, 3615, 690, 3615},
        {"Field94", "VAL_TOT_NOTAS", 4335, 1305, 4350, 1300},
        {"Field95", "VAL_BASE_CALCULOS", 5655, 1305, 5655, 1300},
        {"Field96", "VAL_ICMS_CALCS", 6975, 1305, 6975, 1300},
        {"Field97", "VAL_ISENTASS", 8310, 1305, 8295, 1300},
        {"Field92", "VAL_OUTRASS", 9645, 1300, 9645, 1300},
    };
    for (const Coluna &c : colunas) {
        const bool valor = c.dados && qstrcmp(c.dados, "CFOP") != 0;
        // An amount keeps clear of the column rules at both its sides (the boxes reach past the
        // rules on their right, and start just after those on their left); every text stands
        // clear of the rule above the row.
        const int recuo = valor ? 45 : 0;
        const int folga = valor ? 60 : 0;
        const QRect caixa((saidas ? c.esquerdaSaida : c.esquerda) + recuo, 30,
                          (saidas ? c.larguraSaida : c.largura) - folga - recuo, 310);
        Campo &f = detalhe().adicionarCampo(QString::fromLatin1(c.nome), caixa,
                                            c.dados ? QString::fromLatin1(c.dados) : QString(),
                                            valor ? QStringLiteral("#,##0.00") : QString());
        f.fonte.tamanho = c.dados ? 7 : 6;
        f.quebraLinha = !c.dados;   // the long descriptions take the row's second line
        f.alinhamento = !c.dados ? Alinhamento::Esquerda : valor ? Alinhamento::Direita : Alinhamento::Centro;
    }
    int n = 0;
    detalhe().adicionarLinha(QStringLiteral("Linha%1").arg(++n), 0, 0, 0, 345);
    for (int x : {660, 4320, 5625, 6960, 8280, 9615, 10960})
        detalhe().adicionarLinha(QStringLiteral("Linha%1").arg(++n), x, 0, x, 350);
    detalhe().adicionarLinha(QStringLiteral("Linha%1").arg(++n), 0, 345, 10965, 345);
}

void SubRptApuracaoBase::passo(const char *handler, int numero, const std::function<void()> &corpo) const
{
    passoProtegidoSuporte(m_nome, handler, numero, corpo);
}

void SubRptApuracaoBase::aoErro(ErroRelatorio &erro)
{
    // The register reports what matters; nothing the engine meets here is shown.
    erro.cancelarExibicao = true;
}

void SubRptApuracaoBase::formatarDetalhe()
{
    if (fonteDados().eof())
        return;
    const QString cfop = ModPelk::tiratudo(fonteDados().texto(QStringLiteral("CFOP")), 0);
    Campo *descricao = campo(QStringLiteral("Field93"));
    if (m_saidas && cfop == QLatin1String("9998")) {
        descricao->texto = QStringLiteral("Totais das Vendas de ECF");
        return;
    }
    if (m_saidas && cfop == QLatin1String("9999")) {
        descricao->texto = QStringLiteral("Totais das Vendas em notas serie D - notas ao consumidor nao emitidas por ECF");
        return;
    }
    passo("Detail_Format", m_saidas ? 110 : 100, [&] { descricao->texto = descricaoCfop(cfop); });
}

SubRptEntrada::SubRptEntrada(QObject *pai) : SubRptApuracaoBase(QStringLiteral("SubRptEntrada"), false, pai) {}

void SubRptEntrada::aoInicializar()
{
    const char *h = "ActiveReport_Initialize";
    passo(h, 100, [this] { m_chave = chaveDoCabecalho(); });
    passo(h, 106, [this] {
        // UNION ALL: an invoice group and a transport group with the same CFOP and the same sums
        // are two lines, as the subtotals count them both. A cancelled entry invoice is left out
        // of the lines as it is of the subtotals, so the page's lines add up to its totals.
        const QString sql =
            QStringLiteral("SELECT CFOP, %1, 1 AS ORDEM FROM PELK_NOTAS_FISCAIS%2 AND TIPO = '1'%4 GROUP BY CFOP "
                           "UNION ALL "
                           "SELECT CFOP, %1, 2 AS ORDEM FROM PELK_NF_TRANSPORTE%2 AND TipoOperacao = '1'%3 GROUP BY CFOP "
                           "ORDER BY 1, 7")
                .arg(QLatin1String(SomasDocumentos), QLatin1String(ChaveDocumento),
                     QLatin1String(NaoCanceladaTransporte), QLatin1String(NaoCanceladaNota));
        fonteDados().definirConsulta(sql, m_chave.parametros() + m_chave.parametros());
    });
}

SubRptSaida::SubRptSaida(QObject *pai) : SubRptApuracaoBase(QStringLiteral("SubRptSaida"), true, pai) {}

void SubRptSaida::Busca_Outros_Valores()
{
    m_outros = totaisEcf(m_chave);
}

void SubRptSaida::aoInicializar()
{
    const char *h = "ActiveReport_Initialize";
    passo(h, 100, [this] { m_chave = chaveDoCabecalho(); });
    passo(h, 106, [this] { Busca_Outros_Valores(); });
    passo(h, 108, [this] {
        const QString sql =
            QStringLiteral(
                "SELECT CFOP, %1, 1 AS ORDEM FROM PELK_NOTAS_FISCAIS%2 AND CAST(CFOP AS INTEGER) > 0"
                " AND CAST(CFOP AS INTEGER) NOT IN (5929, 6929)%3 AND TIPO = '2' GROUP BY CFOP "
                "UNION ALL "
                "SELECT CFOP, %1, 2 AS ORDEM FROM PELK_NF_TRANSPORTE%2 AND TipoOperacao = '2'"
                " AND CAST(CFOP AS INTEGER) > 0%4 GROUP BY CFOP "
                "UNION ALL "
                // The ECF line only for a declaration that has readings of its own.
                "SELECT '9998', ?, ?, ?, ?, ?, 3 WHERE EXISTS (SELECT 1 FROM PELK_ECF WHERE IE = ? AND PERIODO = ?"
                " AND TIPO = ?) "
                "UNION ALL "
                "SELECT '9999', IFNULL(Sum(VAL_CONTABIL), 0), IFNULL(Sum(VAL_BASE_CALCULO), 0),"
                " IFNULL(Sum(VAL_ICMSRETIDO), 0), IFNULL(Sum(VAL_ISENTAS), 0), IFNULL(Sum(VAL_OUTRAS), 0), 4"
                " FROM PELK_SERIED%2 "
                "ORDER BY 7, 1")
                .arg(QLatin1String(SomasDocumentos), QLatin1String(ChaveDocumento), QLatin1String(NaoCanceladaNota),
                     QLatin1String(NaoCanceladaTransporte));
        QVariantList valores = m_chave.parametros() + m_chave.parametros();
        for (const Moeda &m : m_outros)
            valores << m.sql();   // exact: the text of the amount, read back as a number by the format
        valores << m_chave.parametros() << m_chave.parametros();
        fonteDados().definirConsulta(sql, valores);
    });
}

}  // namespace pelk::impressoes
