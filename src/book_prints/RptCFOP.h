#pragma once
// The listing of the whole CFOP table as an indented outline: the groups of the code tree bold and
// less indented, the codes a document may use plain and indented furthest. It belongs to no
// taxpayer or declaration and prints on A4 landscape.
#include "PadraoRelatorio.h"

#include <optional>

class QWidget;

namespace pelk::livros {

class RptCFOP : public impressoes::PadraoRelatorio {
    Q_OBJECT
public:
    explicit RptCFOP(QObject *pai = nullptr);

    // Where a level places its row: the code's left edge (the description stands 1,800 twips
    // further right) and the weight of both. Empty for a level that sets nothing.
    struct Recuo {
        int codigo = 0;
        bool negrito = false;
    };
    static std::optional<Recuo> recuoDoNivel(int nivel);

protected:
    void inicializarRelatorio() override;
    void iniciarRelatorio() override;
    void formatarDetalhe() override;
    void formatarRodapePagina() override;
};

// The main window's "CFOP" entry: a new listing in its own preview.
void abrirRptCFOP(QWidget *pai);

}  // namespace pelk::livros
