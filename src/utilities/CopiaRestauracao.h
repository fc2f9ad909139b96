#pragma once

namespace pelk::utilitarios {

// Offers the backup (CopiaBanco) and restore (RestauracaoBanco) wizards to the main window, and
// the restore wizard to the start that finds the database damaged (RestauracaoBancoDanificado).
void registrarCopiaRestauracao();

}  // namespace pelk::utilitarios
