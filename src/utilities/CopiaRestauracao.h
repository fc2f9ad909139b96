#pragma once

namespace pelk::utilitarios {

// Offers the backup (CopiaBanco) and restore (RestauracaoBanco) wizards to the main window.
void registrarCopiaRestauracao();

}  // namespace pelk::utilitarios
