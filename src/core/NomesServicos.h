#pragma once
// Names under which subsystems register the entries others open (see Servicos.h).
#include <QString>

namespace pelk::servicos::nomes {

inline const QString ListaDeclaracoes = QStringLiteral("Dec0004");        // declaration list of the chosen taxpayer
inline const QString FormularioDeclaracao = QStringLiteral("Dec0003");    // the declaration form
inline const QString Anexos = QStringLiteral("Dec0015");                  // annex workspace
inline const QString GeracaoArquivo = QStringLiteral("DEC0010");          // file-generation dialog
inline const QString CopiaSeguranca = QStringLiteral("CopiaSegurancaPelk");   // backup copy (.pelk) of one declaration
inline const QString ImportacaoSintegra = QStringLiteral("dec0008");      // Sintegra import
inline const QString ImportacaoDeclaracao = QStringLiteral("dec0012");    // declaration-file import
inline const QString ListagemCfop = QStringLiteral("RptCFOP");            // CFOP listing
inline const QString Compactacao = QStringLiteral("Dec0080");             // database compaction
inline const QString RestauracaoBanco = QStringLiteral("Dec0081");        // database restore
// The restore wizard offered when the start finds the database damaged: it runs before any other
// window, until the program ends (`pai` is not read).
inline const QString RestauracaoBancoDanificado = QStringLiteral("Dec0081.Partida");
inline const QString CopiaBanco = QStringLiteral("Dec0082");              // database backup


// The main window's own entries (the shell registers them; `pai` is not read).
inline const QString SelecaoContribuintes = QStringLiteral("DEC0002");               // taxpayer selection
inline const QString Cascata = QStringLiteral("MDIPELK.Arrange0");                    // cascade the child windows
inline const QString LadoALado = QStringLiteral("MDIPELK.Arrange1");                  // tile them one under the other
inline const QString DesligarToolbar = QStringLiteral("MDIPELK.Toolbar1.Desligar");   // the toolbar off
inline const QString LigarToolbar = QStringLiteral("MDIPELK.Toolbar1.Ligar");         // the toolbar on
inline const QString LigarAbrir = QStringLiteral("MDIPELK.Abrir.Ligar");              // its "Abrir" button on
inline const QString OcultarCabecalho = QStringLiteral("MDIPELK.Picture1.Ocultar");   // hide the header strip
inline const QString MostrarCabecalho = QStringLiteral("MDIPELK.Picture1.Mostrar");   // show it

}  // namespace pelk::servicos::nomes
