#include "RegistroTransmissao.h"

#include "DEC0010.h"
#include "EntregaArquivo.h"
#include "PELK_Arquivo.h"

#include "CadeiaVerificacoes.h"
#include "Contexto.h"
#include "Dec0004.h"
#include "Erro.h"
#include "ModPelk.h"
#include "NomesServicos.h"
#include "Servicos.h"

namespace pelk::transmissao {

namespace {

// Both entries work for the declaration list and nothing else: another caller is a fault of
// the build, told loudly.
Dec0004 &listaDeclaracoes(QWidget *pai, const char *entrada)
{
    auto *lista = qobject_cast<Dec0004 *>(pai);
    if (!lista)
        PELK_RAISE(5u, QStringLiteral("PELK.") + QLatin1String(entrada),
                   QStringLiteral("Chamada de procedimento ou argumento inválido"));
    return *lista;
}

}  // namespace

void registrar(FabricaEntrega fabrica)
{
    servicos::registrar(servicos::nomes::GeracaoArquivo, [fabrica](QWidget *pai) {
        Dec0004 &lista = listaDeclaracoes(pai, "DEC0010");
        DEC0010 dialogo(fabrica, lista.window());
        // The list's declaration; the taxpayer as the header strip shows it.
        dialogo.preencherCabecalho(lista.chaveDeclaracao(), Contexto::atual().contribuinte());
        QObject::connect(&dialogo, &DEC0010::geracaoConcluida, &lista, &Dec0004::Carrega_List);
        dialogo.exec();
    });

    servicos::registrar(servicos::nomes::CopiaSeguranca, [](QWidget *pai) {
        Dec0004 &lista = listaDeclaracoes(pai, "CopiaSeguranca");
        const ChaveDeclaracao chave = lista.chaveDeclaracao();
        // The list has just put the chosen regime in the context; without one, the copy carries
        // the regime the declaration was stored with.
        auto regime = Contexto::atual().regime();
        if (!regime)
            regime = regimeDe(declaracoes::BuscarRegime(chave));
        bool gravada = false;
        if (regime)
            gravada = PELK_Arquivo().Gerar_Backup(lista.pastaDestino(), chave, *regime);
        lista.setCopiaGravada(gravada);
    });
}

}  // namespace pelk::transmissao
