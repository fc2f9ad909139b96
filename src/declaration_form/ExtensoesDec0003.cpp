/*
 * Holds the form's registries in function-local statics: sheet builders by sheet number, at most
 * one set of procedures per procedure kind, one assessment runner and one collection panel. Each
 * register call refuses an empty or duplicate entry by raising ErroRegistroDuplicado, so a second
 * registration has to follow limparRegistrosDec0003. The lookup functions return an empty builder,
 * a null pointer or false when nothing is registered. limparRegistrosDec0003 resets every registry
 * and the print registrations together.
 */
#include "ExtensoesDec0003.h"
#include "Erro.h"
#include "ImpressoesDec0003.h"

#include <QHash>

namespace pelk::formulario {

namespace {

// Created on first use, so registration works from any point after the program has started.
QHash<int, ConstrutorFicha> &fichas()
{
    static QHash<int, ConstrutorFicha> t;
    return t;
}

// One registered set of procedures per kind.
template <class P>
std::optional<P> &procedimentosGuardados()
{
    static std::optional<P> p;
    return p;
}

ExecucaoApuracao &apuracaoGuardada()
{
    static ExecucaoApuracao e;
    return e;
}

std::optional<QuadroRecolhimentoFormulario> &quadroGuardado()
{
    static std::optional<QuadroRecolhimentoFormulario> q;
    return q;
}

}  // namespace

void registrarFicha(int ficha, ConstrutorFicha construir)
{
    // The annual sheet is built by construirFichaAnual and cannot be registered. An out-of-range
    // number or an empty builder is refused with the same error code as a duplicate.
    if (ficha < 0 || ficha >= QuantidadeFichas || ficha == FichaAnuais || !construir)
        PELK_RAISE(ErroRegistroDuplicado, QStringLiteral("Dec0003"),
                   QStringLiteral("Ficha que o formulário não oferece: %1").arg(ficha));
    if (fichas().contains(ficha))
        PELK_RAISE(ErroRegistroDuplicado, QStringLiteral("Dec0003"),
                   QStringLiteral("Ficha registrada duas vezes: %1").arg(ficha));
    fichas().insert(ficha, std::move(construir));
}

bool fichaRegistrada(int ficha)
{
    const auto it = fichas().constFind(ficha);
    // True only for a registered, non-empty builder.
    return it != fichas().constEnd() && bool(*it);
}

ConstrutorFicha construtorFicha(int ficha)
{
    // An unregistered sheet gives a default-constructed, empty builder.
    return fichas().value(ficha);
}

namespace {

template <class P>
const char *nomeProcedimentos();
template <>
const char *nomeProcedimentos<ProcedimentosDocumentos>() { return "documentos"; }
template <>
const char *nomeProcedimentos<ProcedimentosApuracao>() { return "apuração"; }
template <>
const char *nomeProcedimentos<ProcedimentosIncentivo>() { return "incentivo"; }
template <>
const char *nomeProcedimentos<ProcedimentosRecolhimento>() { return "recolhimento"; }

}  // namespace

template <class P>
void ligarProcedimentos(P procedimentos)
{
    if (procedimentosGuardados<P>())
        PELK_RAISE(ErroRegistroDuplicado, QStringLiteral("Dec0003"),
                   QStringLiteral("Procedimentos registrados duas vezes: ") + QString::fromUtf8(nomeProcedimentos<P>()));
    procedimentosGuardados<P>() = std::move(procedimentos);
}

template <class P>
const P *procedimentosLigados()
{
    // The pointer refers into the static and stays valid until desligarProcedimentos or
    // limparRegistrosDec0003 resets it.
    return procedimentosGuardados<P>() ? &*procedimentosGuardados<P>() : nullptr;
}

template <class P>
void desligarProcedimentos()
{
    procedimentosGuardados<P>().reset();
}

// The templates are defined in this file, so they are explicitly instantiated for the four
// procedure kinds that other files link against.
#define PELK_PROCEDIMENTOS(P)                                  \
    template void ligarProcedimentos<P>(P);                \
    template const P *procedimentosLigados<P>();           \
    template void desligarProcedimentos<P>();
PELK_PROCEDIMENTOS(ProcedimentosDocumentos)
PELK_PROCEDIMENTOS(ProcedimentosApuracao)
PELK_PROCEDIMENTOS(ProcedimentosIncentivo)
PELK_PROCEDIMENTOS(ProcedimentosRecolhimento)
#undef PELK_PROCEDIMENTOS

void limparRegistrosDec0003()
{
    fichas().clear();
    desligarProcedimentos<ProcedimentosDocumentos>();
    desligarProcedimentos<ProcedimentosApuracao>();
    desligarProcedimentos<ProcedimentosIncentivo>();
    desligarProcedimentos<ProcedimentosRecolhimento>();
    // Assigning nullptr empties the runner, so apuracaoRegistrada returns false again.
    apuracaoGuardada() = nullptr;
    quadroGuardado().reset();
    limparImpressoes();
}

void registrarApuracao(ExecucaoApuracao execucao)
{
    if (!execucao)
        PELK_RAISE(ErroRegistroDuplicado, QStringLiteral("Dec0003"), QStringLiteral("Apuração vazia"));
    if (apuracaoGuardada())
        PELK_RAISE(ErroRegistroDuplicado, QStringLiteral("Dec0003"), QStringLiteral("Apuração registrada duas vezes"));
    apuracaoGuardada() = std::move(execucao);
}

bool apuracaoRegistrada()
{
    return bool(apuracaoGuardada());
}

ExecucaoApuracao execucaoApuracao()
{
    return apuracaoGuardada();
}

void registrarQuadroRecolhimento(QuadroRecolhimentoFormulario quadro)
{
    // All four callbacks must be set. A panel missing any of them is refused.
    if (!quadro.recolhido || !quadro.mostrar || !quadro.habilitar || !quadro.aberta)
        PELK_RAISE(ErroRegistroDuplicado, QStringLiteral("Dec0003"), QStringLiteral("Quadro de recolhimento vazio"));
    if (quadroGuardado())
        PELK_RAISE(ErroRegistroDuplicado, QStringLiteral("Dec0003"),
                   QStringLiteral("Quadro de recolhimento registrado duas vezes"));
    quadroGuardado() = std::move(quadro);
}

bool quadroRecolhimentoRegistrado()
{
    return quadroGuardado().has_value();
}

const QuadroRecolhimentoFormulario *quadroRecolhimento()
{
    return quadroGuardado() ? &*quadroGuardado() : nullptr;
}

}  // namespace pelk::formulario
