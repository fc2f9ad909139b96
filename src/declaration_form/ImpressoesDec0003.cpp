/*
 * Keeps one print opener per "Livros Fiscais" menu entry in a process-wide table, and holds the
 * menu's widget-free rules: whether an assessment print must wait for the assessment, the regime's
 * name for the summary, and the summary's preparation. prepararResumo starts from the sheet's
 * regime and captions, copying them in the order of legendasCopiadasResumo and upper-cased. It
 * then sets block heights from whether the boxes of items 11, 23 and 24 hold something other than
 * "0,00", and hides three blocks under Simples Nacional.
 */
#include "ImpressoesDec0003.h"

#include "ChaveDeclaracao.h"
#include "Erro.h"

#include <QHash>
#include <QList>
#include <QPair>

namespace pelk::formulario {

namespace {

// A function-local static, built on first use and shared by every form; only limparImpressoes
// empties it.
QHash<int, AberturaImpressao> &impressoes()
{
    static QHash<int, AberturaImpressao> t;
    return t;
}

const QString SemValor = QStringLiteral("0,00");

}  // namespace

void registrarImpressao(int entrada, AberturaImpressao abrir)
{
    // An entry outside 1 to 8, or an empty function, is refused with the same error kind as a
    // second registration.
    if (entrada < 1 || entrada > QuantidadeEntradasImpressao || !abrir)
        PELK_RAISE(ErroRegistroDuplicado, QStringLiteral("Dec0003"),
                   QStringLiteral("Impressão que o menu não oferece: %1").arg(entrada));
    if (impressoes().contains(entrada))
        PELK_RAISE(ErroRegistroDuplicado, QStringLiteral("Dec0003"),
                   QStringLiteral("Impressão registrada duas vezes: %1").arg(entrada));
    impressoes().insert(entrada, std::move(abrir));
}

bool impressaoRegistrada(int entrada)
{
    const auto it = impressoes().constFind(entrada);
    // An entry present but holding an empty function also counts as not registered.
    return it != impressoes().constEnd() && bool(*it);
}

AberturaImpressao aberturaImpressao(int entrada)
{
    // An unknown entry gives a default-constructed, empty std::function, which callers test before
    // calling.
    return impressoes().value(entrada);
}

void limparImpressoes()
{
    impressoes().clear();
}

bool precisaApurarAntes(std::optional<Regime> regime, bool apurado)
{
    // An absent regime is not Simples Nacional, so with no regime and apurado false the answer is
    // true.
    return regime != Regime::SimplesNacional && !apurado;
}

std::optional<QString> nomeRegimeResumo(std::optional<Regime> regime)
{
    if (!regime)
        return std::nullopt;
    switch (*regime) {
    case Regime::Normal:
        return QStringLiteral("NORMAL");
    case Regime::Microempresa:
        return QStringLiteral("MICROEMPRESA");
    case Regime::AtacadistaEntradas:
        return QStringLiteral("ATACADISTA ENTRADAS");
    case Regime::Construtora:
        return QStringLiteral("CONSTRUTORA");
    case Regime::SimplesNacional:
        return QStringLiteral("SIMPLES NACIONAL");
    case Regime::Medicamento:
        return QStringLiteral("MEDICAMENTO - DEC. 13064");
    case Regime::AtacadistaSaidas:
        return QStringLiteral("ATACADISTA SAÍDAS");
    }
    // Reached only for a value outside the listed enumerators.
    return std::nullopt;
}

const QList<QPair<QString, QString>> &legendasCopiadasResumo()
{
    static const QList<QPair<QString, QString>> t = {
        {QStringLiteral("lblItem040"), QStringLiteral("Lbl_Faturamento")},
        {QStringLiteral("lblItem001"), QStringLiteral("Lbl_DebitoImposto(1)")},
        {QStringLiteral("lblItem002"), QStringLiteral("Lbl_DebitoImposto(2)")},
        {QStringLiteral("lblItem003"), QStringLiteral("Lbl_DebitoImposto(3)")},
        {QStringLiteral("lblItem023"), QStringLiteral("Lbl_CreditoImposto(23)")},
        {QStringLiteral("lblItem028"), QStringLiteral("Lbl_CreditoImposto(28)")},
        {QStringLiteral("lblItem050"), QStringLiteral("Lbl_RegimeAtacadista(50)")},
        {QStringLiteral("lblItem051"), QStringLiteral("Lbl_RegimeAtacadista(51)")},
        {QStringLiteral("lblEntradasRegime"), QStringLiteral("Lbl_RegimeAtacadista(0)")},
    };
    return t;
}

PreparoResumo prepararResumo(const FichaParaResumo &ficha)
{
    PreparoResumo p;
    p.regime = nomeRegimeResumo(ficha.regime);
    // A caption the sheet did not hand over is not inserted, so that report label keeps its own
    // text.
    for (const auto &par : legendasCopiadasResumo()) {
        const auto it = ficha.legendas.constFind(par.second);
        if (it != ficha.legendas.constEnd())
            p.legendas.insert(par.first, it->toUpper());
    }
    const auto regime = ficha.regime;
    // The taller block leaves room under it for the other-credit detail of regimes 1 and 4.
    p.alturaDetail =
        ficha.item023 != SemValor && (regime == Regime::Normal || regime == Regime::Construtora) ? 12960 : 10515;
    p.alturaGroupFooter1 = ficha.item011 != SemValor ? 3240 : 0;
    p.alturaGroupFooter4 = ficha.item024 != SemValor ? 3240 : 0;
    // Only visibility changes here; the heights computed above are kept.
    if (regime == Regime::SimplesNacional) {
        p.mostrarDetail = false;
        p.mostrarGroupFooter1 = false;
        p.mostrarGroupFooter2 = false;
    }
    return p;
}

}  // namespace pelk::formulario
