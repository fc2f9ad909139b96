#pragma once
// The ECF summary map (entry 4) and the intermunicipal listing (entry 7) on the declaration
// form's print menu.
namespace pelk::livros {

void registrarEcfIntermunicipais();

}  // namespace pelk::livros
