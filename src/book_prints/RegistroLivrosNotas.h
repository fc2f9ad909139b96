#pragma once

namespace pelk::livros {

// Entries 1 and 2 (the invoice books, direction from the request) and 3 (the talão book) of the
// declaration form's print menu.
void registrarLivrosNotas();

}  // namespace pelk::livros
