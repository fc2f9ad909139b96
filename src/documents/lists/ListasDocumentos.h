#pragma once
// The document sheets of the declaration form built here, with their lists and procedures.
// See FichaDocumento.h for the skeleton the sheets share.
namespace pelk::documentos {

// Registers, on the declaration form, the incoming and outgoing invoice sheets (0 and 1), their
// saves Confirmar_Tab_01 / Confirmar_Tab_02, the list loader Carrega_List_Notas and the shared
// Excluir and Limpar_Tela. Call once at start-up, and again after the form's registries were
// cleared.
void registrarListas();

}  // namespace pelk::documentos
