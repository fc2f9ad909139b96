#pragma once
// The ICMS assessment register: entries and exits per CFOP (printed by its two sub-reports) and
// the subtotals by CFOP group, which the register computes from the declaration's documents, ECF
// readings and series-D ranges itself.
#include "Moeda.h"
#include "PadraoRelatorio.h"

#include <array>

class QWidget;

namespace pelk::impressoes {

// Five amounts in this order: accounting value, taxable base, tax, exempt or untaxed, other.
using ValoresApuracao = std::array<Moeda, 5>;

// The subtotal rows, by first digit of the CFOP: 1, 2, 3 (entries), 5, 6, 7 (exits).
struct TotaisApuracao {
    std::array<ValoresApuracao, 6> linhas{};
    // The row of a first digit; nullptr for any other.
    ValoresApuracao *linha(QChar digito);
    const ValoresApuracao *linha(QChar digito) const;
    ValoresApuracao totalEntradas() const;
    ValoresApuracao totalSaidas() const;
};

// The ECF situation totals of the declaration: services, cancellations and discounts left out,
// taxed situations in the base, "N"/"I" exempt, "F" other. A query that fails adds nothing.
ValoresApuracao totaisEcf(const ChaveDeclaracao &chave);

class RptApuracao : public PadraoRelatorio {
    Q_OBJECT
public:
    explicit RptApuracao(QObject *pai = nullptr);

    const TotaisApuracao &totais() const { return m_totais; }

protected:
    void inicializarRelatorio() override;
    void formatarCabecalhoPaginaRelatorio() override;

private:
    void Carrega_Valores(const QString &sql, const QVariantList &valores);
    void Busca_Outros_Valores();

    TotaisApuracao m_totais;
};

// Entry 5 of the print menu: a new register of the declaration open now.
void abrirRptApuracao(QWidget *pai);

}  // namespace pelk::impressoes
