#pragma once
// The talão book: the series-D ranges of the open declaration, one ruled line each in date order,
// cancelled ranges marked "CANC" but printed and summed with their amounts.
#include "PadraoRelatorio.h"

class QWidget;

namespace pelk::livros {

class RptTaloes : public impressoes::PadraoRelatorio {
    Q_OBJECT
public:
    explicit RptTaloes(QObject *pai = nullptr);

protected:
    void inicializarRelatorio() override;
    void formatarDetalhe() override;
};

// Entry 3 of the print menu: a new book of the declaration open now.
void abrirRptTaloes(QWidget *pai);

}  // namespace pelk::livros
