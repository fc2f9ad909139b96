#pragma once
// The skeleton every document sheet of the declaration form (sheets 0 to 5 of TabDec) is built
// on: saving, deleting, loading a listed document and clearing are written once here; a sheet
// supplies its fields, its record object and its rules through the hooks below.
//
// ---- Building a sheet on it ------------------------------------------------------------------
//
//   class FichaTaloes : public FichaDocumento {
//   public:
//       FichaTaloes(Dec0003 &f, QWidget *pagina)
//           : FichaDocumento(f, formulario::FichaTaloes, f.LtvTaloes(),
//                            {QStringLiteral("Confirmar_Tab_03"), QStringLiteral("LtvTaloes_ItemClick")})
//       {   lay out the widgets in `pagina` (objectNames as the sheet names them), place f.LtvTaloes()
//           (colocarLista),
//           wire the field rules (ReacoesCampos.h) }
//   protected:
//       the hooks …
//       PELK_SerieD obj;          // the sheet's record object (objSerieD)
//   };
//   procedimentos.Confirmar_Tab_03 = registrarFichaDocumento<FichaTaloes>(formulario::FichaTaloes);
//   procedimentos.Carrega_List_SerieD = …;   // the list loader (ListaDocumentos.h);
//                                            // it ends with reselecionarCarregado()
//                                            // (reselecionarNaFicha)
//
// registrarFichaDocumento registers the sheet's builder and answers its save procedure;
// preencherExclusaoELimpeza gives, once for all the sheets, the shared procedures Excluir and
// Limpar_Tela (which reach the sheet of the index they get). The whole set is registered once
// (registrarListas). The sheet
// object lives as long as the form (a child of it); FichaDocumento::daFicha finds it.
//
// ---- What the skeleton does ----------------------------------------------------------------
//
// Loading. A click on a row of the sheet's list, or choosing a row with the keyboard, loads the
// document whose stored key the row carries (ListaDocumentos.h): buscarDocumento(chave) fills the
// record object from the database, mostrarDocumento() fills the fields from it. That document is
// then the sheet's loaded document (temDocumento(), chaveCarregada()) until the sheet is cleared,
// saved or the document deleted. A row whose document is no longer stored loads nothing.
//
// Save (salvar(), the sheet's Confirmar_Tab_0x):
//   1. a read-only declaration is never written: its text is shown, false;
//   2. validar(): the sheet's validator (the rules library's, which re-runs the field rules);
//      a refusal is applied (warning, focus) and the sheet is left as typed, false;
//   3. preencherRegistro(): the fields into the record object; a value that cannot be read is
//      refused there with its reason (the hook shows it), false;
//   4. existe(): the record store's existence test → incluir (bolIncluir) or update; an error
//      there ends the save with its error box and the fields as typed, false;
//   5. gravar(incluir), inside one transaction: its statements are kept only when it answers
//      Efeito::Feito (a row was written); Falhou / Nada / an error roll everything back;
//   6. only then: the assessment is marked for a new run (marcarParaApurar(), unless
//      afetaApuracao() is false), mensagemGravado(incluir) is shown ("Aviso do Sistema",
//      exclamation), the sheet is cleared (limpar()) and its list follows the rows the write
//      changed (atualizarLista, ListaDocumentos.h; recarregarLista() when it cannot).
//   A write that wrote nothing says so; the fields keep what the user typed.
//
// Delete (excluir(), the toolbar's "Excluir" on the sheet): acts on the loaded document — the
// one shown on the sheet and selected in its list — never on a document saved or loaded
// earlier and cleared since. The toolbar's delete is disabled on the sheet while nothing is
// loaded; called anyway it says so.
//   1. a read-only declaration is never written;
//   2. buscarDocumento(chaveCarregada()) reads the document again (gone: "nothing deleted");
//   3. perguntaExclusao() with Yes / No ("Aviso do Sistema", question); No changes nothing;
//   4. excluirDocumento(), inside one transaction, as gravar: Falhou shows
//      mensagemFalhaExclusao() (critical), Nada says nothing was deleted;
//   5. Feito: marcarParaApurar() as a save does (unless afetaApuracao() is false), mensagemExcluido(),
//      limpar(), and the list loses the deleted rows as after a save.
//
// Clear (limpar(), the sheet's Limpar_Tela and the end of every save and delete): the sheet and
// every other document sheet are cleared — except another sheet that holds what the user typed
// and has not saved (Dec0003::fichaDigitada), which keeps it. Clearing a sheet: limparCampos()
// empties its boxes, combos and check boxes (the page's widgets; shared controls the sheet
// placed in its page included), the loaded document is forgotten, the list loses its
// selection, nothing typed is pending any more, and the assessment counts as no longer current
// (ModPelk::bolApurado false). The item sheets' boxes are not a document's fields: left alone.
//
// Errors: every step traps its own errors and shows the form's error box naming the procedure
// (the sheet's save, "Excluir", the list click), then ends the operation without writing.
//
// Efeito of a write: efeitoDoComando(executou) tells Feito from Nada by the rows the last
// statement changed; a hook that runs several statements decides itself.
//
// ---- Notes for the sheets still to come --------------------------------------------------------
//
// - A validator made of two checks (the ECF reading, then its situations against the gross sale)
//   is one validar() returning the first refusal.
// - A write or delete of several statements (the ECF reading with its situations, a talão range
//   with its annex invoices) runs inside the skeleton's transaction: answer Feito only when the
//   document's own row was written / deleted, Falhou when any statement failed (all is undone).
// - A sheet whose save does not touch the assessment (intermunicipal operations) overrides
//   afetaApuracao() to false.
// - Controls that limparCampos() does not know (the ECF situation list LtvST, a frame hidden by
//   a rule) are reset in an override that calls the base first.
// - A list's key parts that no visible column keeps go to hidden columns the consultation adds
//   (LstSubst: the municipality's code as stored).
// - The field rules run at the moments ReacoesCampos.h describes; apply a rule's Resultado with
//   aplicar(). configurarCaixasNumericas() sets up the sheet's amount and number boxes.
#include "ExtensoesDec0003.h"
#include "ListaDocumentos.h"
#include "ResultadoRegra.h"

#include <QObject>
#include <QString>
#include <functional>

class QAbstractButton;
class QBoxLayout;
class QLineEdit;
class QWidget;

namespace pelk::formulario { class Dec0003; }

namespace pelk::documentos {

enum class Efeito {
    Falhou,   // the record store refused or the database layer reported the failure
    Nada,     // the statements ran but no row was written or deleted
    Feito,    // at least one row was written or deleted
};
// Feito when `executou` and the last INSERT, UPDATE or DELETE on the connection changed a row.
Efeito efeitoDoComando(bool executou);

// The names a sheet is known by in the form's error boxes.
struct NomesFicha {
    QString salvar;   // "Confirmar_Tab_01"
    QString clique;   // "LtvEntradas_ItemClick"
};

class FichaDocumento : public QObject {
    Q_OBJECT
public:
    // `lista` is the sheet's own list (its rows load documents); it may be shared with another
    // sheet's loader, but each sheet listens to its own.
    FichaDocumento(formulario::Dec0003 &form, int ficha, ListView *lista, NomesFicha nomes);
    ~FichaDocumento() override;

    // The sheet object of a form; nullptr when that sheet is not built on this skeleton.
    static FichaDocumento *daFicha(const formulario::Dec0003 &form, int ficha);
    // What the form reaches on the sheet, as the sheet named it when it laid its widgets out.
    const formulario::InterfaceFicha &interfaceFicha() const { return m_interface; }

    formulario::Dec0003 &form() const { return m_form; }
    int ficha() const { return m_ficha; }
    QWidget *pagina() const;
    ListView *lista() const { return m_lista; }

    // ---- the operations (the registered procedures call them) -----------------------------
    bool salvar();
    bool excluir();
    void limpar();
    // Loads the document of a row of the sheet's list; false when it is not stored.
    bool carregarLinha(int linha);
    // Loads a document by its stored key (the row's key); false when it is not stored.
    bool carregar(const ChaveDocumento &chave);

    // After a reload of the sheet's list: selects the loaded document's row again (its fields
    // are not touched). A list loader calls it for the sheets the list serves.
    void reselecionarCarregado();

    bool temDocumento() const { return !m_chave.isEmpty(); }
    ChaveDocumento chaveCarregada() const { return m_chave; }
    // The last save inserted (true) or updated (false): the form's bolIncluir.
    bool bolIncluir() const { return m_incluir; }

    // The save's and the delete's marking: bolFaltaApurar true, sheet 8 ("Recolhimentos no
    // Período") disabled unless the regime is "5", ModPelk::bolApurado false.
    void marcarParaApurar();

protected:
    // ---- hooks ---------------------------------------------------------------------------------
    // Save.
    virtual Resultado validar() = 0;
    virtual bool preencherRegistro() = 0;
    virtual bool existe() = 0;
    virtual Efeito gravar(bool incluir) = 0;
    virtual QString mensagemGravado(bool incluir) const;   // "Dados Guardados com sucesso"
    virtual bool afetaApuracao() const { return true; }
    // The sheet's list(s) from the database (its Carrega_List_… procedure): at a delete of a
    // document that was no longer stored, and when the list cannot follow a write row by row.
    virtual void recarregarLista() = 0;
    // Load: the record object from the stored document of this key (TipoBusca 0); false when it
    // is not stored. Then the fields from the record object.
    virtual bool buscarDocumento(const ChaveDocumento &chave) = 0;
    virtual void mostrarDocumento() = 0;
    // Delete: the record object holds the document (buscarDocumento ran).
    virtual QString perguntaExclusao() const = 0;
    virtual Efeito excluirDocumento() = 0;
    virtual QString mensagemExcluido() const = 0;
    virtual QString mensagemFalhaExclusao() const = 0;
    virtual QString mensagemNadaExcluido() const;
    // Clear: the page's text boxes, combos and check boxes; extend it for other controls (and
    // call the base).
    virtual void limparCampos();

    // What the form reaches on the sheet, from the sheet's layout: the controls the read-only
    // lock takes, the first field, and the CFOP picker's button and the boxes its choice fills.
    void definirInterface(const QList<QWidget *> &bloqueados, QWidget *primeiroCampo,
                          QAbstractButton *botaoCfop = nullptr, QLineEdit *caixaCfop = nullptr,
                          QLineEdit *descricaoCfop = nullptr);

    // The sheet's list at the foot of `principal`, the layout of `pagina`, under its caption
    // (legendaDaLista) when one is given: four rows in sight, the height the fields leave, its
    // columns sized to their texts.
    void colocarLista(QBoxLayout *principal, QWidget *pagina, const QString &legenda = QString(),
                      const QString &nomeLegenda = QString());

    // A box of the sheet by its objectName as the rules read it (textoCampo).
    QString texto(const QString &nome) const;

    // A value of a box that cannot be stored: "O valor … do campo … não é válido", the focus
    // on the box; always false (for preencherRegistro).
    bool recusarValor(const QString &caixa, const QString &campo);

    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void carregarSelecionada();
    // This sheet alone (see Clear above).
    void limparFicha();
    void acompanharLista(const AlteracoesLinhas &escritas);
    void definirChave(const ChaveDocumento &chave);
    void atualizarExclusao();
    static void ligarBarra(formulario::Dec0003 &form);

    formulario::Dec0003 &m_form;
    int m_ficha;
    ListView *m_lista;
    NomesFicha m_nomes;
    ChaveDocumento m_chave;
    formulario::InterfaceFicha m_interface;
    bool m_incluir = false;
    bool m_carregando = false;
};

// Builds a sheet object in the sheet's page; it must lay out the page.
using FabricaFicha = std::function<FichaDocumento *(formulario::Dec0003 &form, QWidget *pagina)>;
// Registers the sheet's builder and answers its save procedure (Confirmar_Tab_0x). Call again
// after the form's registries were cleared.
formulario::Acao registrarFichaDocumento(int ficha, FabricaFicha fabrica);
// The same for a sheet built as `Ficha(form, pagina)`.
template <class Ficha>
formulario::Acao registrarFichaDocumento(int ficha)
{
    return registrarFichaDocumento(
        ficha, [](formulario::Dec0003 &f, QWidget *pagina) -> FichaDocumento * { return new Ficha(f, pagina); });
}
// A list loader's last step for a list that serves one sheet: the document loaded there, if any,
// selected again.
std::function<void(formulario::Dec0003 &f)> reselecionarNaFicha(int ficha);
// The shared Excluir and Limpar_Tela procedures, one for all the sheets.
void preencherExclusaoELimpeza(formulario::ProcedimentosDocumentos &procedimentos);

}  // namespace pelk::documentos
