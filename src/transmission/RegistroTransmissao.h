#pragma once
// The entries the transmission subsystem offers the declaration list (pelk::servicos):
//   GeracaoArquivo   the file-generation dialog DEC0010, modal, for the declaration the list
//                    names; `pai` must be the list (Dec0004), anything else raises pelk::Erro.
//                    After each generation the list is reloaded.
//   CopiaSeguranca   the backup copy (.pelk) of the list's declaration in the list's folder;
//                    the answer goes back through the list's copiaGravada.
#include <functional>
#include <memory>

namespace pelk::transmissao {

class EntregaArquivo;

// Makes the hand-over of one transmission text (the media library in the program, a stand-in
// in tests).
using FabricaEntrega = std::function<std::unique_ptr<EntregaArquivo>()>;

// Registers both entries (once, at start); registering again raises pelk::Erro.
void registrar(FabricaEntrega fabrica);

}  // namespace pelk::transmissao
