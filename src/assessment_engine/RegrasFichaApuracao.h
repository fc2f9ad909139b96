#pragma once
// The rules of the assessment sheet, free of widgets: which boxes and captions the sheet enables,
// locks, captions and clears for a regime and period; the rates of the wholesale and medicine
// block; the totals of debits and credits and the tax due. The sheet (FichaApuracao) applies
// them to its controls and its boxes while the user edits; the run (ExecucaoApuracao) applies
// them to the sheet's amounts.
#include "ApuracaoItens.h"
#include "ApuracaoPeriodos.h"
#include "Moeda.h"

#include <QList>
#include <QMap>
#include <QString>
#include <optional>

namespace pelk::apuracao {

// ---- names of the sheet's controls ------------------------------------------------------------

// The box of an item: Txt_001 (item 40), Txt_Item_50 … Txt_Item_57, Txt_Item_001 … Txt_Item_042.
QString nomeCaixa(int item);
// An element of a label array: "Lbl_DebitoImposto(2)".
QString nomeRotulo(const char *arranjo, int indice);

namespace rotulos {
constexpr const char *Debito = "Lbl_DebitoImposto";          // items 001–006, (0) the heading
constexpr const char *Apuracao = "Lbl_ApuracaoImposto";      // items 010–014
constexpr const char *Credito = "Lbl_CreditoImposto";        // items 020–028
constexpr const char *BaseFecop = "Lbl_BaseFECOP";           // items 041, 042
constexpr const char *Atacadista = "Lbl_RegimeAtacadista";   // items 50–57 and 54
}  // namespace rotulos

// The items that have a box on the sheet, in the order the stored items are loaded into them.
QList<int> itensComCaixa();

// ---- sheet layout by regime and period ---------------------------------------------------------

enum class CorTexto { Janela, VermelhoEscuro, AzulEscuro };

struct Travamento {
    bool travada = false;
    CorTexto cor = CorTexto::Janela;
    bool operator==(const Travamento &o) const { return travada == o.travada && cor == o.cor; }
};

// What the layout does to the item map and the detail, in its order.
struct AcaoLayout {
    enum Tipo { Limpar, Sair, ZerarDetalhe } tipo;
    int item = 0;   // Limpar: the item set to 0,00; Sair: the item whose leaving runs
    bool operator==(const AcaoLayout &o) const { return tipo == o.tipo && item == o.item; }
};

struct LayoutFicha {
    QMap<QString, bool> habilitado;    // control name → Enabled, for the controls the rules set
    QMap<QString, bool> visivel;       // control name → Visible
    QMap<int, Travamento> travamento;  // item → locked and text colour (items 002, 023, 050, 051)
    QMap<QString, QString> legendas;   // label name → caption
    QList<AcaoLayout> acoes;
};

// The layout for the regime (1–7), the period YYYYMM, the taxpayer's special-FECOP flag and its
// incentive code (KOMR). Equal inputs give equal layouts.
LayoutFicha layoutFicha(Regime regime, int periodo, bool fecopEspecial, int komr);

// ---- wholesale and medicine block ----------------------------------------------------------------

// The rate a leaving of base 50, 51 or 55 applies to its tax box (52, 53, 56) under the regime
// and period; nullopt where the rule does nothing.
std::optional<Moeda> taxaDaBase(int baseItem, Regime regime, int periodo);
// The tax box of a base: 50 → 52, 51 → 53, 55 → 56.
int itemImpostoDaBase(int baseItem);

// Regime 3: the rate word of the save's refusal when items 50 and 51 exceed item 40.
QString taxaAvisoAtacadista(int periodo);
QString textoAvisoAtacadista(int periodo, const QString &textoItem40);

// ---- totals ------------------------------------------------------------------------------------

// Item 005: 001 + 002 + 003 + 004 + 006.
inline constexpr int ParcelasDebito[] = {1, 2, 3, 4, 6};
// Item 027: 020 + 021 + 022 + 023 + 024 + 025 + 026 + 028.
inline constexpr int ParcelasCredito[] = {20, 21, 22, 23, 24, 25, 26, 28};

struct ImpostoDevido {
    Moeda saldoDevedor;       // 010
    Moeda deducaoIncentivo;   // 011
    Moeda outrasDeducoes;     // 012
    Moeda aRecolher;          // 013
    Moeda saldoCredor;        // 014
    bool verificarCredito = false;   // run the credit check before 014 is written
};

// The tax due from the totals of debits (005) and credits (027) and the deductions 011 and 012.
// Only regime 1 carries a credit balance forward; elsewhere a non-positive balance asks for the
// credit check, unless item 51 holds a base whose tax (item 53) is still zero.
ImpostoDevido calcularImpostoDevido(Regime regime, Moeda debitos, Moeda creditos, Moeda incentivo, Moeda outras,
                                    Moeda item51, Moeda item53);

// The credit check refuses credits above debits outside regimes 1 and 5.
bool creditoExcedeDebito(Regime regime, Moeda creditos, Moeda debitos);
inline const QString TextoCreditoMaiorQueDebito =
    QStringLiteral("Total do Crédito não pode ser maior que o Total dos Débitos.");

}  // namespace pelk::apuracao
