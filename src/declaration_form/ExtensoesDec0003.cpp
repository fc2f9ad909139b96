#include "ExtensoesDec0003.h"
#include "Erro.h"
#include "ImpressoesDec0003.h"

#include <QHash>

namespace pelk::formulario {

namespace {

QHash<int, ConstrutorFicha> &fichas()
{
    static QHash<int, ConstrutorFicha> t;
    return t;
}

QHash<QString, Procedimento> &procedimentosRegistrados()
{
    static QHash<QString, Procedimento> t;
    return t;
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
    return it != fichas().constEnd() && bool(*it);
}

ConstrutorFicha construtorFicha(int ficha)
{
    return fichas().value(ficha);
}

void registrarProcedimento(const QString &nome, Procedimento p)
{
    if (!p)
        PELK_RAISE(ErroRegistroDuplicado, QStringLiteral("Dec0003"), QStringLiteral("Procedimento vazio: ") + nome);
    if (procedimentosRegistrados().contains(nome))
        PELK_RAISE(ErroRegistroDuplicado, QStringLiteral("Dec0003"),
                   QStringLiteral("Procedimento registrado duas vezes: ") + nome);
    procedimentosRegistrados().insert(nome, std::move(p));
}

bool procedimentoRegistrado(const QString &nome)
{
    const auto it = procedimentosRegistrados().constFind(nome);
    return it != procedimentosRegistrados().constEnd() && bool(*it);
}

Procedimento procedimento(const QString &nome)
{
    return procedimentosRegistrados().value(nome);
}

void removerProcedimento(const QString &nome)
{
    procedimentosRegistrados().remove(nome);
}

// The sheet whose subsystem offers a procedure (-1: none in particular).
static const QHash<QString, int> &fichasDosProcedimentos()
{
    using namespace procedimentos;
    static const QHash<QString, int> fichas = {
        {Carrega_List_Notas, FichaEntradas},
        {Confirmar_Tab_01, FichaEntradas},
        {Confirmar_Tab_02, FichaSaidas},
        {Carrega_List_SerieD, FichaTaloes},
        {Confirmar_Tab_03, FichaTaloes},
        {Carrega_List_ECF, FichaECF},
        {Confirmar_Tab_04, FichaECF},
        {Carrega_List_Notas_Trans, FichaTransporte},
        {Confirmar_Tab_05, FichaTransporte},
        {Carrega_List_Servicos, FichaIntermunicipal},
        {Confirmar_Tab_06, FichaIntermunicipal},
        {Carrega_Grade_Ocorrencias, FichaApuracao},
        {Carrega_Grade_Recolhimento, FichaRecolhimento},
        {Busca_Valores_Tab_07, FichaApuracao},
        {Confirmar_Tab_07, FichaApuracao},
        {Interface_FichaApuracao, FichaApuracao},
        {Acumular_CreditosEntradas, FichaApuracao},
        {Carrega_Grade_IncentivoFiscal, FichaIncentivo},
        {Busca_Valores_Tab_10, FichaIncentivo},
        {Acumular_Faturamento_Producao, FichaIncentivo},
        {Acumular_IncentivoFiscal, FichaIncentivo},
        {Confirmar_Tab_10, FichaIncentivo},
        {Deletar_KOMR, FichaIncentivo},
        {Calcula_Recolhimento_Devido, FichaRecolhimento},
        {Busca_Valores_Tab_09, FichaRecolhimento},
        {Excluir_Recolhimento, FichaRecolhimento},
        {Confirmar_Tab_09, FichaRecolhimento},
    };
    return fichas;
}


int fichaDoProcedimento(const QString &nome)
{
    return fichasDosProcedimentos().value(nome, -1);
}

QStringList procedimentosDaFicha(int ficha)
{
    QStringList nomes;
    for (auto it = fichasDosProcedimentos().cbegin(); it != fichasDosProcedimentos().cend(); ++it)
        if (it.value() == ficha)
            nomes << it.key();
    nomes.sort();
    return nomes;
}

void limparRegistrosDec0003()
{
    fichas().clear();
    procedimentosRegistrados().clear();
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
