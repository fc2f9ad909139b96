#pragma once
// The annual information of the open declaration (a June declaration) on its one-page form: the
// average number of employees, the year's operating expenses, the cash and stock balances at the
// start and at the end of the year, and the revenue not subject to ICMS, each as stored (items
// 100 to 132). The report computes nothing: its TOTAL rows are stored items too.
#include "PadraoRelatorio.h"

#include <QString>

class QWidget;

namespace pelk::livros {

class RptInfoAnuais : public impressoes::PadraoRelatorio {
    Q_OBJECT
public:
    explicit RptInfoAnuais(QObject *pai = nullptr);

    static constexpr int PrimeiroItem = 100;
    static constexpr int UltimoItem = 132;

protected:
    void formatarDetalhe() override;
};

// Print-menu entry 8: a new annual information of the declaration open now.
void abrirRptInfoAnuais(QWidget *pai);

// The key of the declaration open now, for the listing's item record: with none open, each use
// raises "Tipos incompatíveis" (its part of the key stays 0).
const ChaveDeclaracao &chaveListagem(const std::optional<ChaveDeclaracao> &chave);

}  // namespace pelk::livros
