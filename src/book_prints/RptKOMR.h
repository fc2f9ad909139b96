#pragma once
// The incentive block of the open declaration on one page: items 310 to 320 under the captions
// of the financing table and of the benefit's assessment. No menu offers it; code that wants it
// calls abrirRptKOMR.
#include "PadraoRelatorio.h"

#include <QString>
#include <utility>
#include <vector>

class QWidget;

namespace pelk::livros {

class RptKOMR : public impressoes::PadraoRelatorio {
    Q_OBJECT
public:
    explicit RptKOMR(QObject *pai = nullptr);

    // The items in the order they are looked up, each with the field that prints it (313 and 314
    // print in each other's row).
    static const std::vector<std::pair<int, QString>> &itensEFields();

protected:
    void iniciarRelatorio() override;
    void formatarCabecalhoPaginaRelatorio() override;
    void formatarDetalhe() override;

private:
    void preencherIdentificacao();
    bool m_identificado = false;
};

// Opens a new incentive-block print of the declaration open now (nothing in the menus calls it).
void abrirRptKOMR(QWidget *pai);

}  // namespace pelk::livros
