#pragma once
// The assessment run's input and output as the declaration form and the run exchange them, free
// of widgets (the seam itself: ExtensoesDec0003.h, registrarApuracao).
#include "ChaveDeclaracao.h"
#include "Moeda.h"

#include <QMap>
#include <QSet>
#include <QString>
#include <optional>

namespace pelk::formulario {

// What the form asks of the assessment run.
enum class AlcanceApuracao {
    // Entering the assessment sheet: the layout's clearing, the regime's accumulations from the
    // stored documents, the totals with the credit check, and the payment lines the assessment
    // fills.
    Completa,
    // The payments sheet's entry and the close-with-save: the tax due (items 010 to 014) and the
    // credit check alone, from the totals the sheet holds.
    ImpostoDevido,
    // The Simples Nacional set-up: the assessment boxes it keeps at zero, and the credit detail.
    ZerarSimples,
};

// The assessment sheet as the form hands it to the run: the declaration, the taxpayer's flags the
// sheet uses and the amounts it holds.
struct EntradaApuracao {
    ChaveDeclaracao chave;
    Regime regime = Regime::Normal;
    AlcanceApuracao alcance = AlcanceApuracao::Completa;
    bool fecopEspecial = false;    // PELK_CONTRIBUINTE.FecopEspecial "1"
    int komr = 0;                  // PELK_CONTRIBUINTE.KOMR
    bool fichaIncentivo = false;   // the incentive sheet is shown: item 011 is its deduction
    // The boxes of items 1 to 57 that hold an amount (an empty box is absent), the credit detail
    // aside.
    QMap<int, Moeda> itens;
    // The other-credit detail, one entry per line it lists: item (30 to 37) → amount, nullopt for a
    // line that holds nothing.
    QMap<int, std::optional<Moeda>> detalhe;
    // "ICMS Recolhido" of the payment lines, by line number (lines 07 and 10 are read).
    QMap<int, Moeda> recolhido;
};

// The credit check refused the credits: the message to show and the box that takes the focus
// (0: none).
struct AvisoApuracao {
    QString texto;
    int itemFoco = 0;
};

// What the run leaves.
struct ResultadoApuracao {
    // Every box of items 1 to 57 as the run leaves it (an absent box was empty and stays so).
    QMap<int, Moeda> itens;
    // The credit detail as the run leaves it (same entries as the input).
    QMap<int, std::optional<Moeda>> detalhe;
    // The boxes and detail lines the run wrote: the form shows them again in the "Standard"
    // format; the others keep what they show (a text typed as "100", one that is no amount).
    QSet<int> escritos;
    // Payment lines: line (1 to 15) → column (1 "ICMS Apurado", 3 "ICMS a Recolher") → amount,
    // nullopt to empty the cell. A line or column absent is left as it is.
    QMap<int, QMap<int, std::optional<Moeda>>> recolhimento;
    // What the form must still tell the user.
    std::optional<AvisoApuracao> aviso;
};

}  // namespace pelk::formulario
