#pragma once
// The assessment summary: the stored items of one declaration on the fixed form of the summary
// book (assessment, payments with their three totals, other-credit detail, presumed credit, tax
// incentive). The print menu prepares it (regime, captions copied from the assessment sheet, the
// blocks' heights and visibility) before it is shown; the report itself computes nothing but the
// payment totals.
#include "ImpressoesDec0003.h"
#include "PadraoRelatorio.h"

#include <QString>
#include <vector>

namespace pelk::impressoes {

class RptICMS : public PadraoRelatorio {
    Q_OBJECT
public:
    explicit RptICMS(QObject *pai = nullptr);

    // The blocks in printing order after the page header: "Detail", "GroupFooter3",
    // "GroupFooter2", "GroupFooter4", "GroupFooter1". Height in twips; a block 0 high does not
    // print.
    struct Bloco {
        QString nome;
        int altura = 0;
        bool visivel = true;
    };
    Bloco *bloco(const QString &nome);
    const std::vector<Bloco> &blocos() const { return m_blocos; }

    // What the print menu writes into the report before showing it.
    void aplicarPreparo(const formulario::PreparoResumo &preparo);

    // Makes, prepares and shows the summary (print-menu entry 6).
    static relatorios::VisualizadorRelatorio *abrirResumo(const formulario::PreparoResumo &preparo,
                                                           QWidget *pai = nullptr);

protected:
    void iniciarRelatorio() override;
    void formatarDetalhe() override;

private:
    void preencherItens();
    int indiceBloco(const QString &nome) const;

    std::vector<Bloco> m_blocos;
    // Which block each control of the body belongs to (the body prints one block per row).
    std::vector<std::pair<relatorios::Controle *, int>> m_controlesBloco;
};

// Registers the assessment prints on the declaration form's print menu (entry 5, the register; entry 6, the summary).
void registrarImpressoesApuracao();

}  // namespace pelk::impressoes
