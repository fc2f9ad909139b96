#include "ImportacaoPafEcf.h"

#include "LinhasPafEcf.h"
#include "PELK_ECF_Detalhe.h"
#include "PELK_ECF_Detalhe_R05.h"
#include "PercursoArquivo.h"

#include "Mensagens.h"
#include "ModPelk.h"
#include "RegistroAnexo.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <optional>

namespace pelk::anexos {

using importacao::FimImportacao;
using importacao::Resultado;
using importacao::leitura::Campo;
using importacao::leitura::Campos;
using importacao::leitura::legenda;
using importacao::leitura::Recusa;
using importacao::leitura::recusar;
using importacao::leitura::Tipo;

namespace {

const QString Aviso = QStringLiteral("Aviso do Sistema");
const QString TituloErroLinha = QStringLiteral("Erro na Importação PAF-ECF");
const QString CR = QStringLiteral("\r");

// The fields of the U1 and R01 lines the run checks.
constexpr Campo IeU1{17, 30, Tipo::NumeroAparado, "Inscrição Estadual", true};
constexpr Campo IeR01{113, 126, Tipo::Texto, "Inscrição Estadual", true};
constexpr Campo PeriodoR01{291, 296, Tipo::NumeroAparado, "Período de Referência", true};
constexpr Campo VersaoR01{307, 310, Tipo::NumeroAparado, "Versão do PAF-ECF", true};
const QString CampoSerialR01 = QStringLiteral("Nº Fabricação da Máquina ECF (posição 4 a 23)");

QString linhaErro(int n)
{
    return QStringLiteral("Erro na Importação do Arquivo, linha ") + QString::number(n) + CR;
}

QString layout(int n, const QString &registro, const QString &campo)
{
    return QStringLiteral("Arquivo com conteúdo inválido. Erro layout na linha ") + QString::number(n)
        + QStringLiteral(" - ") + registro + QStringLiteral(" campo: ") + campo;
}

Resultado falha(int linha, const QString &campo, const QString &mensagem, Icone icone)
{
    Resultado r;
    r.fim = FimImportacao::FalhaLinha;
    r.linha = linha;
    r.campo = campo;
    r.mensagem = mensagem;
    r.icone = icone;
    r.titulo = Aviso;
    return r;
}

// One run over one file, into one declaration. Every row goes in inside the walk's transaction,
// so a failure or a cancel leaves the annex exactly as it was before the run: neither rows of
// this file nor (unlike deleting a cash register's rows) rows an earlier import stored.
class PafEcf {
public:
    PafEcf(QFile &arquivo, const ChaveDeclaracao &chave, const importacao::Progresso &progresso)
        : m_arq(arquivo), m_chave(chave), m_progresso(progresso)
    {
    }
    Resultado executar();

private:
    // A refusal of the run's own: the result is prepared, the walk is told to roll back.
    [[noreturn]] void parar(Resultado r)
    {
        m_falha = std::move(r);
        m_parado = true;
        throw Recusa{m_falha.campo, m_falha.mensagem};
    }
    void linha(const QByteArray &bytes);
    void u1(const Campos &l);
    void r01(const Campos &l);
    void r04(const Campos &l);
    void r05(const Campos &l);
    // The coupon or item line failed: its layout box, then the run ends with the roll-back.
    [[noreturn]] void linhaRecusada(const QString &registro, const QString &campo);
    [[noreturn]] void naoGravada(const QString &campo);
    void somarItem(const pafecf::Item &i);
    void somarNoFim();
    bool gravarSoma();
    bool atualizarIcmsCupons();

    QFile &m_arq;
    const ChaveDeclaracao m_chave;
    const importacao::Progresso &m_progresso;
    int m_linha = 0;
    int m_versao = 0;
    QString m_campo;
    Resultado m_falha;
    bool m_parado = false;
    PELK_ECF_Detalhe m_cupom;
    PELK_ECF_Detalhe_R05 m_item;

    // The coupons' ICMS (see atualizarIcmsCupons): summed coupon by coupon while the items are
    // read, or by one statement after the file.
    enum class Somas { Indefinidas, PorCupom, NoFim };
    Somas m_somas = Somas::Indefinidas;
    struct SomaCupom {
        QString serie, serieComparada;   // as stored; its ASCII letters in capitals, as the table compares it
        double coo = 0, ccf = 0;
        qint64 dezMilesimos = 0;
    };
    std::optional<SomaCupom> m_soma;   // the coupon whose items are being read
    QSet<QString> m_seriesSomadas;     // cash registers whose items are all summed
    bool m_itemLido = false;
    bool m_somaFalhou = false;
};

// The serial as the table's key compares it: without regard to the case of ASCII letters only.
QString serieComparada(const QString &serie)
{
    QString r = serie;
    for (QChar &c : r)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - ('a' - 'A'));
    return r;
}

void PafEcf::linha(const QByteArray &bytes)
{
    const Campos l(bytes);
    try {
        if (m_linha == 1)
            u1(l);
        if (bytes.startsWith("R01"))
            r01(l);
        else if (bytes.startsWith("R04"))
            r04(l);
        else if (bytes.startsWith("R05"))
            r05(l);
        // Every other record (the U1 line itself, the other blocks, the signature) is skipped.
    } catch (const Recusa &recusa) {
        if (m_parado)
            throw;
        // A field of the U1 or R01 line that does not read.
        const QString registro = m_linha == 1 ? QStringLiteral("U1") : QStringLiteral("R01");
        parar(falha(m_linha, recusa.campo, layout(m_linha, registro, recusa.campo), Icone::Critico));
    }
}

void PafEcf::u1(const Campos &l)
{
    if (l.texto(1, 2) != QLatin1String("U1"))
        parar(falha(m_linha, QString(), linhaErro(m_linha) + QStringLiteral("Arquivo NÃO está no layout PAF-ECF"),
                    Icone::Informacao));
    if (l.numero(IeU1) != m_chave.ie)
        parar(falha(m_linha, legenda(IeU1),
                    linhaErro(m_linha) + QStringLiteral("Arquivo NÃO pertence ao contribuinte selecionado") + CR
                        + QStringLiteral("Campo: ") + legenda(IeU1),
                    Icone::Informacao));
}

void PafEcf::r01(const Campos &l)
{
    const auto recusaR01 = [&](const QString &motivo, const QString &campo) {
        parar(falha(m_linha, campo,
                    QStringLiteral("Erro na Importação do Arquivo, registro R01 - linha ") + QString::number(m_linha)
                        + CR + motivo + CR + QStringLiteral("Campo: ") + campo,
                    Icone::Critico));
    };
    // Only the digits of the IE count: it may be written with dots and a hyphen.
    QString digitos;
    for (const QChar c : l.texto(IeR01))
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digitos += c;
    if (digitos.isEmpty())
        recusar(legenda(IeR01), QStringLiteral("sem dígitos"));
    if (digitos.toLongLong() != m_chave.ie)
        recusaR01(QStringLiteral("Arquivo com Inscrição Estadual diferente da selecionada"), legenda(IeR01));
    if (l.numero(PeriodoR01) != m_chave.periodo.numero())
        recusaR01(QStringLiteral("Arquivo com Período diferente ao selecionado"), legenda(PeriodoR01));
    const qint64 versao = l.numero(VersaoR01);
    if (!pafecf::versaoAceita(int(versao)))
        recusaR01(QStringLiteral("Versão do layout PAF-ECF NÃO autorizada"), legenda(VersaoR01));
    if (l.texto(4, 23).trimmed().isEmpty())
        recusaR01(QStringLiteral("Nº Fabricação da Máquina ECF não pode ser vazio"), CampoSerialR01);
    m_versao = int(versao);
}

void PafEcf::linhaRecusada(const QString &registro, const QString &campo)
{
    MsgBox(layout(m_linha, registro, campo), Botoes::Ok, Icone::Critico, TituloErroLinha);
    naoGravada(campo);
}

void PafEcf::naoGravada(const QString &campo)
{
    parar(falha(m_linha, campo, linhaErro(m_linha) + QStringLiteral("Serão removidas as informações já importadas"),
                Icone::Informacao));
}

void PafEcf::r04(const Campos &l)
{
    pafecf::Cupom c;
    try {
        c = pafecf::lerR04(l, m_versao);
    } catch (const Recusa &recusa) {
        linhaRecusada(QStringLiteral("R04"), recusa.campo);
    }
    if (c.cancelado)
        return;
    bool gravado = false;
    try {
        m_cupom.setChave(m_chave);
        m_cupom.setNFabricacao(c.nFabricacao);
        m_cupom.setCCFDocumento(c.ccf);
        m_cupom.setCOODocumento(c.coo);
        m_cupom.setDataEmissao(c.dataEmissao);
        m_cupom.setValorBruto(c.valorBruto);
        m_cupom.setValorLiquido(c.valorLiquido);
        m_cupom.setValorICMS(Moeda());
        m_cupom.setValorDesconto(c.valorDesconto);
        m_cupom.setValorAcrescimo(c.valorAcrescimo);
        m_cupom.setObs(0);
        m_cupom.setCPFCNPJ(c.cpfCnpj);
        gravado = m_cupom.Incluir_Dados();
    } catch (...) {
        // A fault of the record class is shown as a layout error without a field.
        linhaRecusada(QStringLiteral("R04"), QString());
    }
    // A refused insert (a coupon stored already) has had the database layer's boxes.
    if (!gravado)
        naoGravada(QString());
    // A coupon after items may be one whose items were summed already.
    if (m_itemLido)
        somarNoFim();
}

void PafEcf::r05(const Campos &l)
{
    pafecf::Item i;
    try {
        i = pafecf::lerR05(l, m_versao);
    } catch (const Recusa &recusa) {
        linhaRecusada(QStringLiteral("R05"), recusa.campo);
    }
    if (i.cancelado)
        return;
    // Summed coupon by coupon only when no item of the declaration was stored before the run (it
    // would belong in the sums too); asked before the run's own first item.
    if (m_somas == Somas::Indefinidas) {
        bool existe = true;
        const bool perguntado = ModPelk::ExisteLinha(
            QStringLiteral("SELECT 1 FROM PELK_ECF_Detalhe_R05 WHERE IE = ? AND Periodo = ? AND Tipo = ? LIMIT 1"),
            m_chave.parametrosAnexo(), existe);
        m_somas = perguntado && !existe ? Somas::PorCupom : Somas::NoFim;
    }
    bool gravado = false;
    try {
        m_item.setChave(m_chave);
        m_item.setNFabricacao(i.nFabricacao);
        m_item.setCOODocumento(i.coo);
        m_item.setCCFDocumento(i.ccf);
        m_item.setItem(i.item);
        m_item.setTotalizador(i.totalizador);
        m_item.setValorLiquido(i.valorLiquido);
        m_item.setValorICMS(i.valorIcms);
        m_item.setQuantidade(i.quantidade);
        gravado = m_item.Incluir_Dados();
    } catch (...) {
        linhaRecusada(QStringLiteral("R05"), QString());
    }
    if (!gravado)
        naoGravada(QString());
    m_itemLido = true;
    somarItem(i);
}

void PafEcf::somarNoFim()
{
    m_somas = Somas::NoFim;
    m_soma.reset();
}

// The item's ICMS into its coupon's sum. A file lists the items coupon after coupon; when a
// coupon's items are over, its sum is stored. An item of a coupon summed already (items out of
// order), or a value whose sum the table's statement could take otherwise (beyond the doubles'
// exact range), leaves the sums to the statement after the file.
void PafEcf::somarItem(const pafecf::Item &i)
{
    constexpr qint64 LimiteItem = qint64(1) << 50, LimiteSoma = qint64(1) << 62;
    if (m_somas != Somas::PorCupom || m_somaFalhou)
        return;
    const qint64 icms = i.valorIcms.dezMilesimos();
    if (icms > LimiteItem || icms < -LimiteItem)
        return somarNoFim();
    const QString serie = anexos::registro::serieSemBrancos(i.nFabricacao);
    const QString comparada = serieComparada(serie);
    if (m_soma && m_soma->serieComparada == comparada && m_soma->coo == i.coo && m_soma->ccf == i.ccf) {
        m_soma->dezMilesimos += icms;
        if (m_soma->dezMilesimos > LimiteSoma || m_soma->dezMilesimos < -LimiteSoma)
            somarNoFim();
        return;
    }
    if (m_soma) {
        const bool mesmaCaixa = m_soma->serieComparada == comparada;
        const bool adiante = mesmaCaixa ? (i.coo > m_soma->coo || (i.coo == m_soma->coo && i.ccf > m_soma->ccf))
                                        : !m_seriesSomadas.contains(comparada);
        if (!adiante)
            return somarNoFim();
        if (!mesmaCaixa)
            m_seriesSomadas.insert(m_soma->serieComparada);
        if (!gravarSoma()) {
            m_somaFalhou = true;
            return;
        }
    }
    m_soma = SomaCupom{serie, comparada, i.coo, i.ccf, icms};
}

// The coupon's ICMS, the sum of its items in whole ten-thousandths as the statement after the file
// would make it; a coupon not stored (cancelled) is not found and nothing changes.
bool PafEcf::gravarSoma()
{
    QVariantList v{m_soma->dezMilesimos};
    v += m_chave.parametrosAnexo();
    v << m_soma->serie << m_soma->ccf << m_soma->coo;
    return ModPelk::ExecutarComandoGuardado(
               QStringLiteral("UPDATE PELK_ECF_Detalhe SET ValorICMS = ? / 10000.0 WHERE IE = ? AND Periodo = ?"
                              " AND Tipo = ? AND NFabricacao = ? AND CCFDocumento = ? AND COODocumento = ?"),
               v)
        .ok;
}

// Each coupon of the declaration that has items takes the sum of its items' ICMS (after a file whose
// items could not be summed coupon by coupon while they were read). The sum is made
// in whole ten-thousandths, so that it is exact however many items there are (0.10 + 0.20 is 0.3,
// not the nearest binary fraction of a float sum); one statement, its values bound. The items are
// summed in one pass over the declaration's items, in the order of their key, and each sum goes
// to its coupon through the coupons' key: a coupon does not look its items up one by one (twice,
// once to know it has any), which on a file of a million items cost more than storing them.
bool PafEcf::atualizarIcmsCupons()
{
    QVariantList chave = m_chave.parametrosAnexo();
    chave += m_chave.parametrosAnexo();
    const ModPelk::ResultadoComando r = ModPelk::ExecutarComando(
        QStringLiteral(
            "UPDATE PELK_ECF_Detalhe SET ValorICMS = S.Soma / 10000.0 FROM ("
            " SELECT NFabricacao, CCFDocumento, COODocumento, SUM(CAST(ROUND(ValorICMS * 10000) AS INTEGER)) AS Soma"
            " FROM PELK_ECF_Detalhe_R05 WHERE IE = ? AND Periodo = ? AND Tipo = ?"
            " GROUP BY NFabricacao, CCFDocumento, COODocumento) AS S"
            " WHERE PELK_ECF_Detalhe.IE = ? AND PELK_ECF_Detalhe.Periodo = ? AND PELK_ECF_Detalhe.Tipo = ?"
            " AND PELK_ECF_Detalhe.NFabricacao = S.NFabricacao AND PELK_ECF_Detalhe.CCFDocumento = S.CCFDocumento"
            " AND PELK_ECF_Detalhe.COODocumento = S.COODocumento"),
        chave);
    return r.ok;
}

Resultado PafEcf::executar()
{
    importacao::EtapasImportacao etapas;
    etapas.linha = [this](const QByteArray &b) { linha(b); };
    etapas.recusada = [this](const Recusa &recusa) {
        if (m_parado)
            return m_falha;
        // Not expected: every refusal of this run prepares its result first.
        return falha(m_linha, recusa.campo, layout(m_linha, QStringLiteral("R01"), recusa.campo), Icone::Critico);
    };
    etapas.aoFim = [this]() -> std::optional<Resultado> {
        const bool somado = m_somas == Somas::PorCupom ? !m_somaFalhou && (!m_soma || gravarSoma())
                                                       : atualizarIcmsCupons();
        if (somado)
            return std::nullopt;
        return falha(m_linha, QString(),
                     linhaErro(m_linha) + QStringLiteral("Serão removidas as informações já importadas"),
                     Icone::Informacao);
    };
    Resultado r = importacao::percorrerArquivo(m_arq, m_progresso, m_linha, etapas);
    if (r.ok()) {
        r.linha = m_linha;
        r.icone = Icone::Exclamacao;
        r.titulo = Aviso;
    }
    return r;
}

}  // namespace

importacao::Resultado importarArquivoPafEcf(const QString &caminho, const ChaveDeclaracao &chave,
                                           const importacao::Progresso &progresso)
{
    QFile arquivo(caminho);
    // The import's own boxes: each with the system's title, the empty file as a warning.
    importacao::TextosArquivo textos = importacao::textosArquivo();
    textos.vazio.icone = Icone::Exclamacao;
    textos.ilegivel.mensagem = QStringLiteral("Não foi possível abrir o arquivo ") + QFileInfo(caminho).fileName()
        + QStringLiteral(". Nenhuma informação foi importada.");
    textos.ilegivel.icone = Icone::Critico;
    textos.vazio.titulo = textos.ilegivel.titulo = Aviso;
    if (std::optional<Resultado> fim = importacao::abrirArquivo(arquivo, textos))
        return *fim;
    Resultado r;
    r.titulo = Aviso;
    if (!chave.valida()) {
        r.mensagem = QStringLiteral("Não foi possível importar o arquivo para esta declaração.");
        r.icone = Icone::Critico;
        return r;
    }
    PafEcf importacao(arquivo, chave, progresso);
    return importacao.executar();
}

}  // namespace pelk::anexos
