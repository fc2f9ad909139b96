#pragma once
// The intermunicipal listing of a December declaration: one row per line of intermunicipal
// operations with the municipality, the service type, entries and exits, and at the end the
// number of rows and the totals of entries and exits.
#include "PadraoRelatorio.h"

#include <QString>
#include <QVariant>

class QWidget;

namespace pelk::livros {

// The printed text of a service type: "1 - TRANSPORTE" … "4 - PRODUTO/INSUMO" for the codes 1 to
// 4 compared as numbers; empty for any other number or a Null code (the field keeps its bound
// value). A code that is no number raises the conversion error.
QString textoTipoServico(const QVariant &codServ);

class RptIntermunicipais : public impressoes::PadraoRelatorio {
    Q_OBJECT
public:
    explicit RptIntermunicipais(QObject *pai = nullptr);

protected:
    void inicializarRelatorio() override;
    void formatarDetalhe() override;
};

// Print-menu entry 7: a new listing of the declaration open now.
void abrirRptIntermunicipais(QWidget *pai);

}  // namespace pelk::livros
