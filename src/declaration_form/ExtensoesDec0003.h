#pragma once
// How the subsystems that live on the declaration form plug into it.
//
// The form (Dec0003) owns the frame: the ten sheets of TabDec, the toolbar and its save / delete /
// clean / close rules, the sheet-change runs, the set-up at load, the read-only lock, the CFOP
// picker, the annual-information sheet (9), the item map and the shared controls listed in
// Dec0003.h. The other sheets are built and served by their subsystems through three seams,
// filled once at start-up (each subsystem's own registrar function) and read by every form
// opened afterwards:
//
// 1. Sheet builders, by sheet index (FichaDeclaracao):
//        registrarFicha(FichaEntradas, [](Dec0003 &f, QWidget *pagina) { ... });
//    Called once per form, in index order, from the form's constructor, before the set-up runs.
//    The builder lays out its sheet's widgets in `pagina` (an empty widget; give it a layout),
//    each with its objectName as the sheet's name for it ("Frame4", "TxtNumNota",
//    "Txt_Item_024", "lblIncentivoFiscal(310)" — an element of a control array is named
//    "<array>(<index>)"), and places there the shared controls the form made for it
//    (f.LtvEntradas, f.cmbUFRem, f.GrdIncentivo …: addWidget them; they keep their names).
//    Numbered boxes are CaixaValor bound to f.itens(). It may connect its handlers, including
//    reactions to items (f.itens().aoMudar / aoSair). A sheet whose builder is not registered
//    shows a short note saying it is not available; its save, delete and clean say so too.
//
// 2. Procedures, by name (the constants in `procedimentos` below):
//        registrarProcedimento(procedimentos::Confirmar_Tab_01, [](Dec0003 &f, const QVariant &arg) {
//            ...; return gravou; });
//    Only what crosses libraries goes by name: the form calls them at the moments its own rules
//    say (load, sheet change, toolbar, close), with the argument shown below, and the document
//    sheets ask the assessment for item 020 (Acumular_CreditosEntradas). Inside one library
//    procedures call each other directly. The result is true when the procedure did its work: for
//    a save, only when every write succeeded (a refusal has shown its reason). Procedures of a
//    subsystem that may not be built (the payments: Calcula_Recolhimento_Devido,
//    Busca_Valores_Tab_09, Excluir_Recolhimento, Confirmar_Tab_09) are asked for with
//    f.disponivel(nome) first; f.chamar() of a name nobody registered shows that it is not
//    available and answers false, unless the name belongs to a sheet nobody plugged in
//    (fichaDoProcedimento), which says so itself.
//
// 3. The assessment run (registrarApuracao below): one typed function, free of widgets, from the
//    sheet's amounts to every item it leaves, the payment lines it fills and the message it asks
//    for. The form hands it the sheet (Dec0003::entradaApuracao) when the assessment sheet is
//    entered (AlcanceApuracao::Completa), when the payments sheet is entered or the form closes
//    with a save (ImpostoDevido) and when a Simples Nacional declaration is set up (ZerarSimples),
//    writes the result back (Dec0003::aplicarApuracao) and then saves with Confirmar_Tab_07.
//    Registered twice it raises; missing while the assessment sheet is plugged in, the form says
//    the assessment is not available and saves nothing.
//
// 4. The payment lines (registrarQuadroRecolhimento below): the payments sheet owns its grid and
//    the fifteen lines; the form and the assessment hand it amounts and read its paid ones through
//    this one typed hand-over, by f.recolhidoNaLinha / f.mostrarNasLinhas. Nobody registered
//    (payments not plugged in): no line is held, nothing is shown and nothing fails.
//
// 5. The prints of the "Livros Fiscais" menu, by entry (ImpressoesDec0003.h): one typed opener
//    per entry, handed what the menu prepares; an entry nobody registered is greyed.
//
// Rules the procedures keep (the form relies on them):
// - Declaration key: ChaveDeclaracao::doContexto() or f.chave(); f.objApuracao and f.objItem
//   as described in Dec0003.h. Flags are the public members of Dec0003.
// - Writing items: through f.gravarValores / f.gravarItens (one transaction; refused for a
//   read-only declaration, for a text that is no amount and for an amount beyond
//   Moeda::maximo(), with the reason shown). Reading:
//   f.carregarItens / lerValores. Never write 0 for an amount that cannot be read.
// - A read-only declaration (f.somenteLeitura()) is never written: the toolbar does not call
//   saves and deletes for it, the runs do not call the saves, and the item writer refuses.
// - Limpar_Tela clears the sheet it is given (f.limparPagina may help) and every other document
//   sheet, except one that holds what the user typed and has not saved (f.fichaDigitada); never
//   the item map.
// - Confirmar_Tab_07 returns true only when items 1 to 57 and the payment lines it recomputes
//   were all stored: the form marks the declaration assessed (state "1", version 216,
//   bolFaltaApurar false) only then; bolApurado (the sheet holds a computed assessment) follows
//   every run, whatever the save did. Excluir_Recolhimento likewise answers true only when every
//   payment item was cleared (Simples Nacional is marked worked on only then).
// - For a read-only declaration the sheet runs only show what is stored: the assessment sheet's
//   entry calls Busca_Valores_Tab_07 and Interface_FichaApuracao, the payments sheet's
//   Busca_Valores_Tab_09; no run of the assessment, no save, no Calcula_Recolhimento_Devido.
// - Procedures that test "sheet 7 is visible" or "GrdIncentivo is visible" read
//   f.TabDec->isTabVisible(7) and !f.GrdIncentivo->isHidden() (the set-up's choice), never
//   isVisible(), which depends on the sheet shown at that moment.
#include "ChaveDeclaracao.h"
#include "EntradaApuracao.h"
#include "Moeda.h"

#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

class QWidget;

namespace pelk::formulario {

class Dec0003;

// FichaDeclaracao: the sheets of TabDec.
enum Ficha : int {
    FichaEntradas = 0,
    FichaSaidas = 1,
    FichaTaloes = 2,
    FichaECF = 3,
    FichaTransporte = 4,
    FichaIntermunicipal = 5,
    FichaApuracao = 6,
    FichaIncentivo = 7,
    FichaRecolhimento = 8,
    FichaAnuais = 9,
};
constexpr int QuantidadeFichas = 10;

using ConstrutorFicha = std::function<void(Dec0003 &formulario, QWidget *pagina)>;
using Procedimento = std::function<bool(Dec0003 &formulario, const QVariant &argumento)>;

// Registering a sheet or a procedure twice raises pelk::Erro (ErroRegistroDuplicado), as does a
// builder for sheet 9 (annual information, the form's own) or for a sheet the form does not have.
void registrarFicha(int ficha, ConstrutorFicha construir);
bool fichaRegistrada(int ficha);
ConstrutorFicha construtorFicha(int ficha);

void registrarProcedimento(const QString &nome, Procedimento procedimento);
bool procedimentoRegistrado(const QString &nome);
Procedimento procedimento(const QString &nome);

// The sheet whose subsystem offers a procedure of `procedimentos` (-1: none in particular), and
// the procedures of a sheet. The form does not call the procedures of a sheet nobody plugged in:
// the sheet itself says it is not available.
int fichaDoProcedimento(const QString &nome);
QStringList procedimentosDaFicha(int ficha);

// Forgets one procedure, or every builder, procedure, the assessment run and the payment lines
// (tests).
void removerProcedimento(const QString &nome);
void limparRegistrosDec0003();

// ---- the assessment run -----------------------------------------------------------------------

// Its input and output (EntradaApuracao, ResultadoApuracao …): EntradaApuracao.h.

// The run, widget-free; `progresso` gets the values the form's progress bar shows.
using ExecucaoApuracao =
    std::function<ResultadoApuracao(const EntradaApuracao &entrada, const std::function<void(int)> &progresso)>;

// Registered once at start-up by the assessment (twice raises pelk::Erro, ErroRegistroDuplicado).
void registrarApuracao(ExecucaoApuracao execucao);
bool apuracaoRegistrada();
// Empty when nobody registered it.
ExecucaoApuracao execucaoApuracao();

// ---- the payment lines -----------------------------------------------------------------------

// Line (1 to 15) → column (1 "ICMS Apurado", 3 "ICMS a Recolher") → amount, nullopt to empty the
// cell. A line or column absent is left as it is.
using ValoresLinhas = QMap<int, QMap<int, std::optional<Moeda>>>;

// What the payments sheet offers the form, per form.
struct QuadroRecolhimentoFormulario {
    // "ICMS Recolhido" of a line (an empty cell or one that is no amount: 0); nullopt when the
    // sheet holds no such line (its lines are laid at load).
    std::function<std::optional<Moeda>(Dec0003 &formulario, int linha)> recolhido;
    // Shows the amounts on the lines (every line handed over is one the sheet holds, within the
    // largest storable amount).
    std::function<void(Dec0003 &formulario, const ValoresLinhas &valores)> mostrar;
    // The read-only lock of the sheet's controls (Bloqueia_PELK), after the form's own.
    std::function<void(Dec0003 &formulario, bool habilitar)> habilitar;
    // The form's entry run of the sheet has ended (amounts due computed or shown).
    std::function<void(Dec0003 &formulario)> aberta;
};

// Registered once at start-up by the payments (twice, or with a member empty, raises pelk::Erro,
// ErroRegistroDuplicado).
void registrarQuadroRecolhimento(QuadroRecolhimentoFormulario quadro);
bool quadroRecolhimentoRegistrado();
// nullptr when nobody registered it.
const QuadroRecolhimentoFormulario *quadroRecolhimento();

// The procedures the form calls, with who offers them and the argument they get.
namespace procedimentos {
// At load, in this order (no argument).
inline const QString Carrega_Grade_Ocorrencias = QStringLiteral("Carrega_Grade_Ocorrencias");     // assessment
inline const QString Carrega_List_ECF = QStringLiteral("Carrega_List_ECF");                       // documents
inline const QString Carrega_Grade_Recolhimento = QStringLiteral("Carrega_Grade_Recolhimento");   // payments
inline const QString Carrega_List_Notas = QStringLiteral("Carrega_List_Notas");                   // documents
inline const QString Carrega_List_SerieD = QStringLiteral("Carrega_List_SerieD");                 // documents
inline const QString Carrega_List_Notas_Trans = QStringLiteral("Carrega_List_Notas_Trans");       // documents
inline const QString Carrega_List_Servicos = QStringLiteral("Carrega_List_Servicos");             // documents
inline const QString Carrega_Grade_IncentivoFiscal = QStringLiteral("Carrega_Grade_IncentivoFiscal");  // assessment

// Saves of the toolbar's "Gravar", by sheet (no argument, except Confirmar_Tab_09: 0 from the
// toolbar, 9 on closing = without the success message).
inline const QString Confirmar_Tab_01 = QStringLiteral("Confirmar_Tab_01");
inline const QString Confirmar_Tab_02 = QStringLiteral("Confirmar_Tab_02");
inline const QString Confirmar_Tab_03 = QStringLiteral("Confirmar_Tab_03");
inline const QString Confirmar_Tab_04 = QStringLiteral("Confirmar_Tab_04");
inline const QString Confirmar_Tab_05 = QStringLiteral("Confirmar_Tab_05");
inline const QString Confirmar_Tab_06 = QStringLiteral("Confirmar_Tab_06");
inline const QString Confirmar_Tab_07 = QStringLiteral("Confirmar_Tab_07");   // assessment items 1-57
inline const QString Confirmar_Tab_09 = QStringLiteral("Confirmar_Tab_09");   // payments 200-254
inline const QString Confirmar_Tab_10 = QStringLiteral("Confirmar_Tab_10");   // incentive 305-390

// Toolbar "Excluir" (argument: the sheet index 0-5) and the incentive sheet's delete (none);
// toolbar "Cancelar" on sheets 0-5 (argument: the sheet index).
inline const QString Excluir = QStringLiteral("Excluir");
inline const QString Deletar_KOMR = QStringLiteral("Deletar_KOMR");
inline const QString Limpar_Tela = QStringLiteral("Limpar_Tela");

// Assessment sheet (no argument): loading the stored items into the sheet and laying the sheet
// out for the regime and period (its computations are the run's, section 3 above); the document
// sheets' lists recompute item 020 (regime 1) with Acumular_CreditosEntradas.
inline const QString Busca_Valores_Tab_07 = QStringLiteral("Busca_Valores_Tab_07");
inline const QString Interface_FichaApuracao = QStringLiteral("Interface_FichaApuracao");
inline const QString Acumular_CreditosEntradas = QStringLiteral("Acumular_CreditosEntradas");

// Incentive sheet (no argument).
inline const QString Busca_Valores_Tab_10 = QStringLiteral("Busca_Valores_Tab_10");
inline const QString Acumular_Faturamento_Producao = QStringLiteral("Acumular_Faturamento_Producao");
inline const QString Acumular_IncentivoFiscal = QStringLiteral("Acumular_IncentivoFiscal");

// Payments (no argument; Excluir_Recolhimento gets false, not read).
inline const QString Calcula_Recolhimento_Devido = QStringLiteral("Calcula_Recolhimento_Devido");
inline const QString Busca_Valores_Tab_09 = QStringLiteral("Busca_Valores_Tab_09");
inline const QString Excluir_Recolhimento = QStringLiteral("Excluir_Recolhimento");
}  // namespace procedimentos

}  // namespace pelk::formulario
