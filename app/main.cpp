#include "Anexos.h"
#include "CaixaMensagem.h"
#include "Dec0003.h"
#include "Dec0004.h"
#include "CopiaRestauracao.h"
#include "Dec0080.h"
#include "DialogoImportacao.h"
#include "EntregaMidia.h"
#include "FichaRecolhimento.h"
#include "FichaApuracao.h"
#include "ListasDocumentos.h"
#include "IncentivoECreditos.h"
#include "RegistroEcfIntermunicipais.h"
#include "RegistroListagens.h"
#include "RegistroLivrosNotas.h"
#include "RegistroTransmissao.h"
#include "RptICMS.h"
#include "Shell.h"
#include "Sobras.h"
#include "Traducoes.h"
#include "dec0020.h"
#include "EdicaoTexto.h"

#include <QApplication>
#include <memory>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // The data folder and the settings are found by these names: set before anything reads them.
    QApplication::setOrganizationName(QStringLiteral("PELK"));
    QApplication::setApplicationName(QStringLiteral("PELK"));
    // Qt's own dialogs (print, page setup, file chooser) in Portuguese like the rest.
    pelk::carregarTraducoesQt();
    pelk::instalarMenuEdicao();
    // The boxes the user answers and the busy pointer, for every layer that speaks to the user.
    pelk::instalarCaixasMensagem();

    // Each subsystem offers the windows the others open.
    pelk::shell::registrar();
    pelk::declaracoes::registrar();
    pelk::formulario::registrar();
    pelk::documentos::registrarListas();
    pelk::apuracao::registrarFichaApuracao();
    pelk::apuracao::registrarIncentivoECreditos();
    pelk::recolhimento::registrarFichaRecolhimento();
    pelk::impressoes::registrarImpressoesApuracao();
    pelk::livros::registrarLivrosNotas();
    pelk::livros::registrarEcfIntermunicipais();
    pelk::livros::registrarListagens();
    pelk::utilitarios::registrarCompactacao();
    pelk::utilitarios::registrarCopiaRestauracao();
    pelk::importacao::registrarImportacoes();
    pelk::anexos::registrarAnexos();
    pelk::transmissao::registrar([] { return std::make_unique<pelk::transmissao::EntregaMidia>(); });

    auto *splash = new dec0020;
    splash->setAttribute(Qt::WA_DeleteOnClose);
    splash->show();
    if (!splash->Form_Activate())
        return 1;
    // The database is open and the data folder locked to this instance: whatever a utility left
    // there is from a run that did not finish.
    pelk::utilitarios::removerSobrasUtilitarios();
    return app.exec();
}
