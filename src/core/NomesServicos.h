#pragma once
// The entries subsystems register for others to open (see Servicos.h). An entry is one of these
// values, never a text: a misspelt or renamed entry does not compile.
#include <QString>

namespace pelk::servicos {

namespace nomes {

enum Entrada : int {
    ListaDeclaracoes,       // declaration list of the chosen taxpayer
    FormularioDeclaracao,   // the declaration form
    Anexos,                 // annex workspace
    GeracaoArquivo,         // file-generation dialog
    CopiaSeguranca,         // backup copy (.pelk) of one declaration
    ImportacaoSintegra,     // Sintegra import
    ImportacaoDeclaracao,   // declaration-file import
    ListagemCfop,           // CFOP listing
    Compactacao,            // database compaction
    RestauracaoBanco,       // database restore
    // The restore wizard offered when the start finds the database damaged: it runs before any
    // other window, until the program ends (`pai` is not read).
    RestauracaoBancoDanificado,
    CopiaBanco,             // database backup

    // The main window's own entries (the shell registers them; `pai` is not read).
    SelecaoContribuintes,   // taxpayer selection
    Cascata,                // cascade the child windows
    LadoALado,              // tile them one under the other
    DesligarToolbar,        // the toolbar off
    LigarToolbar,           // the toolbar on
    LigarAbrir,             // its "Abrir" button on
    OcultarCabecalho,       // hide the header strip
    MostrarCabecalho,       // show it
};

}  // namespace nomes

using Entrada = nomes::Entrada;

// The entry's name in the log and in the seam's faults: the window or procedure behind it.
QString nome(Entrada entrada);

}  // namespace pelk::servicos
