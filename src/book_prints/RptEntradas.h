#pragma once
// The invoice books: the entry book or the exit book of the open declaration, one ruled line per
// invoice or transport invoice of that direction, cancelled documents as placeholder lines, and a
// total line that leaves them out. The direction is ModPelk::strTipoNota as the print menu set it
// right before the report was made.
#include "Moeda.h"
#include "PadraoRelatorio.h"

#include <array>

class QWidget;

namespace pelk::livros {

// Title, sender/recipient heading, tax heading and date heading of a direction; the stored texts
// of the layout for any value other than "1" or "2".
struct TitulosLivroNotas {
    QString titulo, parte, imposto, data;
};
TitulosLivroNotas titulosLivroNotas(const QString &tipoNota);

class RptEntradas : public impressoes::PadraoRelatorio {
    Q_OBJECT
public:
    explicit RptEntradas(QObject *pai = nullptr);

    // The direction this report was made for.
    const QString &tipoNota() const { return m_tipoNota; }
    // Running totals 1 to 7 (index 0 to 6): accounting value, base, tax, exempt, other, ICMS ST, IPI.
    const std::array<Moeda, 7> &totais() const { return m_totais; }

protected:
    void inicializarRelatorio() override;
    void formatarDetalhe() override;
    void formatarRodapeGrupo() override;

private:
    QString m_tipoNota;
    std::array<Moeda, 7> m_totais{};
};

// Entries 1 and 2 of the print menu: a new book for the direction given, of the declaration open now.
void abrirRptEntradas(const QString &tipoNota, QWidget *pai);

}  // namespace pelk::livros
