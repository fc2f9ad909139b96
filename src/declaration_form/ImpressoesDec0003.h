#pragma once
// The prints the declaration form's "Livros Fiscais" menu offers. Each entry (1 to 8, in the
// menu's order) is opened by what its subsystem registered at start-up; the form prepares what the
// report cannot work out itself and hands it over in a typed request. An entry nobody registered
// stays greyed.
//
//     registrarImpressao(EntradaResumo, [](const PedidoImpressao &p) { ...open the report... });
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <functional>
#include <optional>

namespace pelk { enum class Regime : int; }

class QWidget;

namespace pelk::formulario {

// Positions of the entries of MenuRelatorios.
enum EntradaImpressao : int {
    EntradaLivroEntradas = 1,
    EntradaLivroSaidas = 2,
    EntradaTaloes = 3,
    EntradaMapaECF = 4,
    EntradaRegistroApuracao = 5,
    EntradaResumo = 6,
    EntradaIntermunicipal = 7,
    EntradaInfoAnuais = 8,
};
constexpr int QuantidadeEntradasImpressao = 8;

// What the menu prepares for the assessment summary.
struct PreparoResumo {
    // Written into `fldRegimeApuracao`; nullopt for a regime without a name (the field keeps its
    // text).
    std::optional<QString> regime;
    // Report label → the upper-cased caption copied from the assessment sheet.
    QMap<QString, QString> legendas;
    // Block heights in twips and block visibility.
    int alturaDetail = 10515;
    int alturaGroupFooter1 = 0;
    int alturaGroupFooter4 = 0;
    bool mostrarDetail = true;
    bool mostrarGroupFooter1 = true;
    bool mostrarGroupFooter2 = true;
};

struct PedidoImpressao {
    int entrada = 0;
    QWidget *pai = nullptr;      // the form: the preview's owner
    QString tipoNota;            // entries 1 and 2: "1" entry book, "2" exit book
    std::optional<PreparoResumo> resumo;   // entry 6
};

using AberturaImpressao = std::function<void(const PedidoImpressao &pedido)>;

// Registering an entry twice, outside 1 to 8 or with nothing to run raises pelk::Erro
// (ErroRegistroDuplicado).
void registrarImpressao(int entrada, AberturaImpressao abrir);
bool impressaoRegistrada(int entrada);
// Empty when nobody registered it.
AberturaImpressao aberturaImpressao(int entrada);
// Forgets every registration (tests; limparRegistrosDec0003 calls it too).
void limparImpressoes();

// ---- the menu's rules, free of widgets ----------------------------------------------------------

// The assessment prints (entries 5 and 6) wait for the assessment, except under Simples Nacional.
bool precisaApurarAntes(std::optional<Regime> regime, bool apurado);
// "NORMAL" … "ATACADISTA SAÍDAS"; nullopt when there is no regime.
std::optional<QString> nomeRegimeResumo(std::optional<Regime> regime);

// The assessment sheet as the menu reads it for the summary: its captions by the sheet's label
// name ("Lbl_Faturamento", "Lbl_DebitoImposto(1)" …) and the texts of the boxes of items 11, 23
// and 24.
struct FichaParaResumo {
    std::optional<Regime> regime;
    QMap<QString, QString> legendas;
    QString item011, item023, item024;
};
// The summary's label that each copied caption goes to, in the order they are copied:
// (report label, sheet label).
const QList<QPair<QString, QString>> &legendasCopiadasResumo();
PreparoResumo prepararResumo(const FichaParaResumo &ficha);

}  // namespace pelk::formulario
