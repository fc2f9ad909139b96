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
//    (f.LtvEntradas(), f.cmbUFRem(), f.GrdIncentivo() …: addWidget them; they keep their names).
//    Numbered boxes are CaixaValor bound to f.itens(). It may connect its handlers, including
//    reactions to items (f.itens().aoMudar / aoSair). What the form itself reaches on the sheet
//    (the controls the read-only lock takes, the first field, the CFOP picker's button and boxes,
//    the incentive captions, what the summary copies) the builder hands over as an InterfaceFicha
//    (f.entregarFicha): the form never looks a sheet's widget up by its name, so a renamed
//    control cannot silently drop out of it. What the sheet's own procedures read and write of
//    its widgets, the builder keeps as typed pointers in an object of the sheet's own type on the
//    page (new T(pagina)), which the procedures reach with f.controlesDaFicha<T>(ficha); they do
//    not look their widgets up by name either. A sheet whose builder is not registered
//    shows a short note saying it is not available; its save, delete and clean say so too.
//
// 2. Procedures, one typed set per subsystem (the structs below), registered once:
//        ProcedimentosApuracao p;
//        p.Confirmar_Tab_07 = [](Dec0003 &f) { ...; return gravou; };
//        ligarProcedimentos(std::move(p));
//    Only what crosses libraries goes through them: the form calls them, as its own members of
//    the same names (f.Confirmar_Tab_07(), f.Excluir(ficha) …), at the moments its own rules say
//    (load, sheet change, toolbar, close), and the document sheets ask the assessment for item
//    020 (f.Acumular_CreditosEntradas()). Inside one library procedures call each other
//    directly. The result is true when the procedure did its work: for a save, only when every
//    write succeeded (a refusal has shown its reason). A subsystem that may not be built (the
//    payments) is asked for with procedimentosLigados<…>() first; a procedure nobody offers
//    (its set not registered, or the member empty) shows that it is not available and answers
//    false, unless its sheet is one nobody plugged in, which says so itself.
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
// - Declaration key: ChaveDeclaracao::doContexto() or f.chave(); f.objApuracao() and f.objItem()
//   as described in Dec0003.h. Flags are read through Dec0003's accessors (f.bolFaltaApurar());
//   the form sets them, but for bolFaltaApurar and bolDeclaracaoSalva, which the sheets set
//   through f.definirFaltaApurar / f.definirDeclaracaoSalva.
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
//   f.TabDec()->isTabVisible(7) and !f.GrdIncentivo()->isHidden() (the set-up's choice), never
//   isVisible(), which depends on the sheet shown at that moment.
#include "ChaveDeclaracao.h"
#include "EntradaApuracao.h"
#include "Moeda.h"

#include <QList>
#include <QMap>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

class QAbstractButton;
class QWidget;

namespace pelk::formulario {

class Dec0003;
struct FichaParaResumo;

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

// What a plugged sheet hands the form about its own widgets, from its builder
// (f.entregarFicha(ficha, …)): the form reaches them through this and never by their names. A
// member left empty is something the sheet does not have.
struct InterfaceFicha {
    // The read-only lock (Bloqueia_PELK) enables or disables these.
    QList<QPointer<QWidget>> bloqueados;
    // The field the focus starts on when the sheet is entered (IniciarEmCampo).
    QPointer<QWidget> primeiroCampo;
    // The CFOP picker: the button that opens it (sheets 0, 1 and 4) and what the sheet does with
    // the code and description the user picks.
    QPointer<QAbstractButton> botaoCfop;
    std::function<void(const QString &codigo, const QString &descricao)> escolherCfop;
    // The incentive sheet (7): the caption of its total (item 310), the law note under it, and
    // whether an item's caption and box (305, 306) are shown.
    std::function<void(const QString &texto)> legendaTotal;
    std::function<void(const QString &texto)> notaLei;
    std::function<void(int item, bool visivel)> mostrarItem;
    // The assessment sheet (6): what the summary copies of it, its captions and the texts of the
    // boxes of items 11, 23 and 24 (FichaParaResumo, ImpressoesDec0003.h).
    std::function<void(FichaParaResumo &resumo)> paraResumo;
};

// Registering a sheet twice raises pelk::Erro (ErroRegistroDuplicado), as does a builder for
// sheet 9 (annual information, the form's own) or for a sheet the form does not have.
void registrarFicha(int ficha, ConstrutorFicha construir);
bool fichaRegistrada(int ficha);
ConstrutorFicha construtorFicha(int ficha);

// ---- the procedures -----------------------------------------------------------------------------

// A procedure of a sheet; true when it did its work.
using Acao = std::function<bool(Dec0003 &formulario)>;
// A procedure given a number: the sheet it acts on, or how it ends (Confirmar_Tab_09).
using AcaoComNumero = std::function<bool(Dec0003 &formulario, int numero)>;

// The document sheets (0 to 5).
struct ProcedimentosDocumentos {
    // The lists, loaded at load and after a save or delete.
    Acao Carrega_List_Notas;          // sheets 0 and 1
    Acao Carrega_List_SerieD;         // 2
    Acao Carrega_List_ECF;            // 3
    Acao Carrega_List_Notas_Trans;    // 4
    Acao Carrega_List_Servicos;       // 5
    // Saves of the toolbar's "Gravar", by sheet.
    Acao Confirmar_Tab_01, Confirmar_Tab_02, Confirmar_Tab_03, Confirmar_Tab_04, Confirmar_Tab_05,
        Confirmar_Tab_06;
    // Toolbar "Excluir" and "Cancelar" on the sheet given (0 to 5).
    AcaoComNumero Excluir;
    AcaoComNumero Limpar_Tela;
};

// The assessment sheet (6): loading the stored items into the sheet, laying the sheet out for the
// regime and period (its computations are the run's, section 3 above), saving items 1 to 57; the
// document sheets' lists recompute item 020 (regime 1) with Acumular_CreditosEntradas.
struct ProcedimentosApuracao {
    Acao Carrega_Grade_Ocorrencias;
    Acao Busca_Valores_Tab_07;
    Acao Interface_FichaApuracao;
    Acao Confirmar_Tab_07;
    Acao Acumular_CreditosEntradas;
};

// The incentive sheet (7): items 305 to 390.
struct ProcedimentosIncentivo {
    Acao Carrega_Grade_IncentivoFiscal;
    Acao Busca_Valores_Tab_10;
    Acao Acumular_Faturamento_Producao;
    Acao Acumular_IncentivoFiscal;
    Acao Confirmar_Tab_10;
    Acao Deletar_KOMR;
};

// The payments sheet (8): items 200 to 254.
struct ProcedimentosRecolhimento {
    Acao Carrega_Grade_Recolhimento;
    Acao Busca_Valores_Tab_09;
    Acao Calcula_Recolhimento_Devido;
    Acao Excluir_Recolhimento;
    // 0 from the toolbar; 9 on closing = without the success message.
    AcaoComNumero Confirmar_Tab_09;
};

// Each set is registered once at start-up by its subsystem (twice raises pelk::Erro,
// ErroRegistroDuplicado); a member left empty is a procedure the subsystem does not offer.
// procedimentosLigados: nullptr when nobody registered the set. desligarProcedimentos forgets
// it (tests). Defined for the four sets above.
template <class Procedimentos>
void ligarProcedimentos(Procedimentos procedimentos);
template <class Procedimentos>
const Procedimentos *procedimentosLigados();
template <class Procedimentos>
void desligarProcedimentos();

// Forgets every builder, procedure, the assessment run and the payment lines (tests).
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

}  // namespace pelk::formulario
