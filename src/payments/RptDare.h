#pragma once
// The DAR payment slip: one A4 page with the taxpayer's copy above the bank's copy, the digitable
// line and the bar code in the page footer. It reads no data: its opener fills every value label
// (both copies) and the bar-code picture before it runs.
#include "PadraoRelatorio.h"

namespace pelk::recolhimento {

class RptDare : public impressoes::PadraoRelatorio {
    Q_OBJECT
public:
    explicit RptDare(QObject *pai = nullptr);

    // The bank copy's control that repeats a taxpayer copy's value control ("Ruc" → "Ruc2",
    // "Linha1" → "Linha2", "lblTaxa01" → "lblTaxa02").
    static QString nomeNoBanco(const QString &nomeContribuinte);
    // Sets a value control of the taxpayer's copy and its twin in the bank's copy.
    void preencher(const QString &nomeContribuinte, const QString &texto);
    // The bar-code picture of the footer; a null picture hides it.
    void definirCodigoBarras(const QImage &imagem);

    // The declaration's print name and the revenue code: two slips of one month are two files.
    QString nomeArquivoProposto() const override;
};

}  // namespace pelk::recolhimento
