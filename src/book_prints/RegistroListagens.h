#pragma once
// Where the listings are offered: the CFOP listing on the main window's "CFOP" entry, the annual
// information on the declaration form's print menu (entry 8). The incentive-block print has no
// entry anywhere; code opens it with abrirRptKOMR (RptKOMR.h).

namespace pelk::livros {

// Registers both entries; registering twice raises pelk::Erro.
void registrarListagens();

}  // namespace pelk::livros
