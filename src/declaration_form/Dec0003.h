#pragma once
// The declaration form: one declaration (the one the header strip names, pelk::Contexto) in the
// ten sheets of TabDec. The form sets itself up for the declaration's month, regime and taxpayer,
// runs the assessment, incentive, payments and annual loads as the user enters their sheets,
// saves, deletes and closes through its toolbar, locks a read-only declaration, offers the CFOP
// picker and the money-entry helpers, prepares Simples Nacional declarations and holds the
// annual-information sheet.
//
// The other subsystems plug their sheets and procedures in through ExtensoesDec0003.h (read it
// first). What they use of the form is public below, through accessors named as the form state and
// the controls are:
// - the form state (strPeriodo() … bolFaltaApurar()), set up by Form_Load; the form alone sets its
//   flags, but for the two that other sheets set through definirFaltaApurar() and
//   definirDeclaracaoSalva(); bolMudouRegime() and bolApurado() are the core module's flags;
// - the shared controls the form creates and sets up (TabDec(), the six grids with their ABGrid
//   models, the seven document lists, the four combos, Fra_Alerta() / PrgTermo(), TreeView1()) —
//   builders place the ones of their sheet into their page;
// - the item map itens() with the item load/store helpers;
// - the plugged procedures and the form's own, by their names.
// The sheet-visible and grid-visible tests the procedures make are on the controls' own
// setting: TabDec()->isTabVisible(i), !GrdIncentivo()->isHidden().
#include "ABGrid.h"
#include "ExtensoesDec0003.h"
#include "ImpressoesDec0003.h"
#include "GradeDados.h"
#include "ItensDeclaracao.h"
#include "ListView.h"
#include "MapaItens.h"
#include "Mensagens.h"
#include "PELK_Apuracao.h"
#include "PELK_Item.h"

#include <QIcon>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QSet>
#include <QWidget>
#include <memory>

class QAction;
class QComboBox;
class QGroupBox;
class QMenu;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QToolBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace pelk::formulario {

class Dec0003 : public QWidget {
    Q_OBJECT
public:
    explicit Dec0003(QWidget *parent = nullptr);
    ~Dec0003() override;

    // The form that is open, if any.
    static Dec0003 *instancia();
    // Opens the form for the current declaration (set-up included), or brings the open one
    // forward.
    static Dec0003 *abrir(QWidget *pai = nullptr);

    // ---- form state ----------------------------------------------------------------------------
    // Set up by Form_Load; the procedures of the sheets read them. The period key, "YYYYMM".
    const QString &strPeriodo() const { return m_strPeriodo; }
    // PELK_CONTRIBUINTE.PRESTADOR ("1" yes, "2" no), .ECF, .KOMR as a number, .FecopEspecial.
    const QString &strPrestador() const { return m_strPrestador; }
    const QString &strUsuarioECF() const { return m_strUsuarioECF; }
    qint16 intKOMR() const { return m_intKOMR; }
    const QString &strFecopEspecial() const { return m_strFecopEspecial; }
    // IE, Periodo, TipoDeclaracao of the open declaration (load), for the callers that keep the
    // record's role; the computations key their queries with chave().
    const PELK_Apuracao &objApuracao() const { return m_objApuracao; }
    // Scratch item; keys set by the assessment and payments runs.
    const PELK_Item &objItem() const { return m_objItem; }
    // Nothing changed that calls for the save question on closing. An edit of the payments grid
    // clears it.
    bool bolDeclaracaoSalva() const { return m_bolDeclaracaoSalva; }
    void definirDeclaracaoSalva(bool salva) { m_bolDeclaracaoSalva = salva; }
    // The payments sheet, respectively the annual sheet, was entered in this opening.
    bool bolAbriuRecolhimento() const { return m_bolAbriuRecolhimento; }
    bool bolAbriuAnuais() const { return m_bolAbriuAnuais; }
    // The declaration must be assessed again before it may close. A document save on sheets 0 to 4
    // and the incentive save set it.
    bool bolFaltaApurar() const { return m_bolFaltaApurar; }
    void definirFaltaApurar(bool falta) { m_bolFaltaApurar = falta; }
    // The answer to the form's last question box (the missing sheet, the save on closing).
    Resposta intResposta() const { return m_intResposta; }
    // The declaration was stored under another regime (set by ModPelk::BuscarDeclaracao before
    // the form loads; the load turns it into bolFaltaApurar and clears it).
    static bool &bolMudouRegime();
    // The assessment sheet was computed in this opening and nothing changed since.
    static bool &bolApurado();

    // The grid models, created and bound by the constructor in this order.
    ABGrid &abgAnual() const { return *m_abgAnual; }
    ABGrid &abgIncentivo() const { return *m_abgIncentivo; }
    ABGrid &abgIncentivoCred() const { return *m_abgIncentivoCred; }
    ABGrid &abgAnual2() const { return *m_abgAnual2; }
    ABGrid &abgAnual3() const { return *m_abgAnual3; }
    ABGrid &abgCredito() const { return *m_abgCredito; }

    // ---- shared controls ----------------------------------------------------------------------
    QTabWidget *TabDec() const { return m_TabDec; }
    QToolBar *Toolbar1() const { return m_Toolbar1; }
    QMenu *MenuRelatorios() const { return m_MenuRelatorios; }
    QGroupBox *Fra_Alerta() const { return m_Fra_Alerta; }
    QProgressBar *PrgTermo() const { return m_PrgTermo; }
    QPushButton *Command3() const { return m_Command3; }     // "pular": the default button behind Enter
    QToolButton *Command6() const { return m_Command6; }     // fill-in help
    QTreeWidget *TreeView1() const { return m_TreeView1; }   // CFOP picker (its "Tag" property: "E", "S" or "")
    GradeDados *GrdAnual() const { return m_GrdAnual; }
    GradeDados *GrdAnual2() const { return m_GrdAnual2; }
    GradeDados *GrdAnual3() const { return m_GrdAnual3; }
    GradeDados *GrdIncentivo() const { return m_GrdIncentivo; }
    GradeDados *GrdIncentivoCred() const { return m_GrdIncentivoCred; }
    GradeDados *GrdCredito() const { return m_GrdCredito; }
    ListView *LtvEntradas() const { return m_LtvEntradas; }
    ListView *LtvSaidas() const { return m_LtvSaidas; }
    ListView *LsvNFtrans() const { return m_LsvNFtrans; }
    ListView *LtvTaloes() const { return m_LtvTaloes; }
    ListView *LtvECF() const { return m_LtvECF; }
    ListView *LtvST() const { return m_LtvST; }
    ListView *LstSubst() const { return m_LstSubst; }
    QComboBox *cmbUFRem() const { return m_cmbUFRem; }
    QComboBox *CmbSUFDest() const { return m_CmbSUFDest; }
    QComboBox *CmbUFTransp() const { return m_CmbUFTransp; }
    QComboBox *CmbMunicipios() const { return m_CmbMunicipios; }

    QWidget *pagina(int ficha) const;
    // A sheet's builder hands over what the form reaches on its sheet (ExtensoesDec0003.h).
    void entregarFicha(int ficha, InterfaceFicha interface);
    // Lays a popup of a sheet (the CFOP picker, the other-credit detail) over the current sheet,
    // whole, and keeps it there as the form is resized while it is shown.
    void cobrirFicha(QWidget *sobreposto);
    // Toolbar button by index (1 to 6) and print-menu entry by position (1 to 8).
    QAction *botao(int indice) const;
    QAction *entradaMenu(int posicao) const;
    // Small icons 1 to 5 of the form (tree pictures, list-row marks).
    QList<QIcon> ImageList1() const { return m_imagens; }

    // What a sheet keeps of the widgets its builder made: an object of the sheet's own type T (a
    // QObject holding typed pointers), made by the builder on the sheet's page (new T(pagina)) and
    // reached here by the sheet's procedures; nullptr when the sheet was not built on this form.
    // For a sheet's own widgets only: what the form or another subsystem reaches on a sheet goes
    // through the sheet (InterfaceFicha).
    template <class T>
    T *controlesDaFicha(int ficha) const
    {
        if (const QWidget *p = pagina(ficha))
            for (QObject *o : p->children())
                if (auto *c = dynamic_cast<T *>(o))
                    return c;
        return nullptr;
    }

    // ---- items ----------------------------------------------------------------------------------
    MapaItens &itens() { return *m_itens; }
    // The open declaration (an invalid key, ie 0, when the header strip names none).
    ChaveDeclaracao chave() const { return ChaveDeclaracao::doContexto().value_or(ChaveDeclaracao{}); }
    bool somenteLeitura() const;
    // Stores the amounts in one transaction; shows why when it refuses or fails.
    bool gravarValores(const QMap<int, Moeda> &valores);
    // The amounts of these items as the map holds them; a text that is no amount, or an amount
    // beyond Moeda::maximo(), is refused with a message (false).
    bool lerValoresDoMapa(const QList<int> &numeros, QMap<int, Moeda> &valores);
    // lerValoresDoMapa, then gravarValores.
    bool gravarItens(const QList<int> &numeros);
    // Loads stored items into the map; a missing item becomes empty or zero.
    enum class Ausente { Vazio, Zero };
    bool carregarItens(const QList<int> &numeros, Ausente ausente);

    // ---- plugged procedures (ExtensoesDec0003.h) -----------------------------------------------
    // Each runs what its subsystem registered; false when it did not do its work, or when nobody
    // offers it (shown, unless its sheet is not plugged in at all).
    // Document sheets.
    bool Carrega_List_Notas();
    bool Carrega_List_SerieD();
    bool Carrega_List_ECF();
    bool Carrega_List_Notas_Trans();
    bool Carrega_List_Servicos();
    bool Confirmar_Tab_01();
    bool Confirmar_Tab_02();
    bool Confirmar_Tab_03();
    bool Confirmar_Tab_04();
    bool Confirmar_Tab_05();
    bool Confirmar_Tab_06();
    bool Excluir(int ficha);
    bool Limpar_Tela(int ficha);
    // Assessment sheet.
    bool Carrega_Grade_Ocorrencias();
    bool Busca_Valores_Tab_07();
    bool Interface_FichaApuracao();
    bool Confirmar_Tab_07();
    bool Acumular_CreditosEntradas();
    // Incentive sheet.
    bool Carrega_Grade_IncentivoFiscal();
    bool Busca_Valores_Tab_10();
    bool Acumular_Faturamento_Producao();
    bool Acumular_IncentivoFiscal();
    bool Confirmar_Tab_10();
    bool Deletar_KOMR();
    // Payments sheet.
    bool Carrega_Grade_Recolhimento();
    bool Busca_Valores_Tab_09();
    bool Calcula_Recolhimento_Devido();
    bool Excluir_Recolhimento();
    bool Confirmar_Tab_09(int Confirma);

    // ---- the assessment run ---------------------------------------------------------------------
    // The assessment sheet as the run takes it: the boxes of items 1 to 57 that hold an amount
    // (a text that is no amount is left out: the save refuses it), the credit detail's lines and
    // what was paid on payment lines 07 and 10.
    EntradaApuracao entradaApuracao(AlcanceApuracao alcance) const;
    // Writes what the run left back: the boxes and detail lines it wrote (their reactions quiet:
    // the result holds what they compute), the payment lines, then the message it asks for with
    // the focus on its box.
    void aplicarApuracao(const ResultadoApuracao &resultado);
    // Runs the registered assessment on the sheet and writes its result back; false when there
    // is none to run (reported, unless the assessment sheet is not plugged in at all).
    bool apurar(AlcanceApuracao alcance, const std::function<void(int)> &progresso = {});

    // ---- the payment lines (the payments sheet's, through quadroRecolhimento()) ---------------
    // "ICMS Recolhido" of a line; nullopt when no line of that number is held (payments not
    // plugged in, lines not laid yet).
    std::optional<Moeda> recolhidoNaLinha(int linha) const;
    // Hands the amounts to the lines that are held; a line with an amount beyond the largest
    // storable one is refused whole, with the reason shown.
    void mostrarNasLinhas(const ValoresLinhas &valores);

    // ---- the form's procedures ------------------------------------------------------------------
    void Form_Load();
    // False (and the form stays) while DeclaracaoApurada says no.
    bool Form_Unload();
    void Bloqueia_PELK(bool habilitar);
    void Carregar_Combos();
    void IniciarEmCampo(int ficha);
    void PrepararSimplesNacional();
    void TabDec_Click(int fichaAnterior);
    void Toolbar1_ButtonClick(int indice);
    // The print menu's entry by position (1 to 8): opens what was registered for it, after the
    // preparation and the assessment question its rules call for.
    void Toolbar1_ButtonMenuClick(int posicao);
    // The assessment sheet's captions and boxes that the summary copies.
    FichaParaResumo fichaParaResumo() const;
    void Confirmar(int ficha);
    bool DeclaracaoApurada();
    // Empties the text boxes and combos of one sheet's page (a help for Limpar_Tela).
    void limparPagina(int ficha);

    // ---- what was typed on the document sheets --------------------------------------------------
    // A document sheet (0 to 5) holds what the user typed, picked or ticked there since the sheet
    // was last cleared, saved or loaded from its list. The form follows the user's own edits of
    // the sheet's boxes, combos, check and option buttons and the CFOP picker's choice; a sheet
    // marks what it changes otherwise (the ECF situations), and its clear and load unmark it.
    // Closing the form asks to save such a sheet, and a clear of another sheet leaves it alone.
    bool fichaDigitada(int ficha) const { return m_digitadas.contains(ficha); }
    void marcarDigitada(int ficha, bool digitada = true);

    // CFOP picker.
    void Command1_Click();
    void Command2_Click();
    void Command4_Click();
    void Monta_Treeview(int tipo);
    void TreeView1_NodeClick(QTreeWidgetItem *no);
    void TreeView1_KeyPress(int KeyAscii);

    // Annual-information sheet.
    void Carrega_Grade_Anual();
    void Busca_Valores_Tab_08();
    bool Confirmar_Tab_08(int Confirma);
    void Calcula_Despesas();
    void GrdAnual_KeyPress(int &KeyAscii);
    void GrdAnual2_KeyPress(int &KeyAscii);
    void GrdAnual3_KeyPress(int &KeyAscii);
    void GrdAnual2_AfterUpdate();
    void GrdAnual3_AfterUpdate();

    // Money fields and entry helpers.
    static qint16 CampoValor(qint16 KeyAscii);
    static Moeda RetValor(const QVariant &Valor);
    void Command3_Click();
    void Command6_Click();

    // The message of a sheet, save, delete or clean that no subsystem offers yet.
    static QString textoIndisponivel(const QString &ficha);

signals:
    // The form was unloaded (closed by its toolbar or with the main window).
    void descarregado();

protected:
    void closeEvent(QCloseEvent *evento) override;
    void keyPressEvent(QKeyEvent *evento) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void resizeEvent(QResizeEvent *evento) override;

private:
    // Runs a registered procedure of sheet `ficha` (-1: of none in particular).
    template <class P, class F, class... A>
    bool rodar(F P::*membro, int ficha, const char *nome, A... argumentos);
    // The procedure is registered (nothing is shown when it is not).
    template <class P, class F>
    static bool oferecido(F P::*membro);
    // The save of a sheet (0 to 8) is offered.
    static bool gravacaoOferecida(int ficha);
    bool gravarFicha(int ficha, int Confirma);

    void criarControles();
    void criarGrades();
    void criarBarra();
    void construirFichas();
    void construirFichaAnual(QWidget *pagina);
    void ligarControlesDasFichas();
    void montarListas();
    void aplicarVarianteIncentivo(bool creditoPresumido);
    void mostrarAlerta(bool mostrar, int progresso = -1);
    void centralizarAlerta();
    QRect areaFicha() const;

    void habilitarEntradaMenu(int posicao, bool permitida);
    void rodarApuracao();
    void rodarIncentivo();
    void rodarRecolhimento();
    bool marcarApurada();
    void ajustarChavesItem();
    bool excluirNaFicha(int ficha);
    bool limparNaFicha(int ficha);
    void fecharPelaBarra();
    // Before the form closes: asks whether to save what is pending (the declaration's amounts
    // not stored since they changed, a document typed on its sheet) with these buttons, and saves
    // it on Sim. False — the form stays — on Cancelar and when a save refused or failed.
    bool salvarAoFechar(Botoes botoes);
    // Connects the document sheets' controls to marcarDigitada (user edits only).
    void acompanharDigitacao();
    void abrirSeletorCfop(int tipo, const QString &tag);
    void fecharSeletorCfop();
    bool periodoSimplesSemRecolhimento() const;
    void confirmarEdicaoPendente(GradeDados *grade);
    void somarTotaisGrade(ABGrid &modelo, GradeDados *grade);
    bool lerCelulasAnuais(QMap<int, Moeda> &valores);

    QString m_strPeriodo;
    QString m_strPrestador;
    QString m_strUsuarioECF;
    qint16 m_intKOMR = 0;
    QString m_strFecopEspecial;
    PELK_Apuracao m_objApuracao;
    PELK_Item m_objItem;
    bool m_bolDeclaracaoSalva = true;
    bool m_bolAbriuRecolhimento = false;
    bool m_bolAbriuAnuais = false;
    bool m_bolFaltaApurar = false;
    Resposta m_intResposta = Resposta::Nao;

    std::unique_ptr<ABGrid> m_abgAnual, m_abgIncentivo, m_abgIncentivoCred;
    std::unique_ptr<ABGrid> m_abgAnual2, m_abgAnual3, m_abgCredito;

    QTabWidget *m_TabDec = nullptr;
    QToolBar *m_Toolbar1 = nullptr;
    QMenu *m_MenuRelatorios = nullptr;
    QGroupBox *m_Fra_Alerta = nullptr;
    QProgressBar *m_PrgTermo = nullptr;
    QPushButton *m_Command3 = nullptr;
    QToolButton *m_Command6 = nullptr;
    QTreeWidget *m_TreeView1 = nullptr;
    GradeDados *m_GrdAnual = nullptr, *m_GrdAnual2 = nullptr, *m_GrdAnual3 = nullptr;
    GradeDados *m_GrdIncentivo = nullptr, *m_GrdIncentivoCred = nullptr;
    GradeDados *m_GrdCredito = nullptr;
    ListView *m_LtvEntradas = nullptr, *m_LtvSaidas = nullptr, *m_LsvNFtrans = nullptr, *m_LtvTaloes = nullptr;
    ListView *m_LtvECF = nullptr, *m_LtvST = nullptr, *m_LstSubst = nullptr;
    QComboBox *m_cmbUFRem = nullptr, *m_CmbSUFDest = nullptr, *m_CmbUFTransp = nullptr, *m_CmbMunicipios = nullptr;

    MapaItens *m_itens = nullptr;
    QList<QIcon> m_imagens;
    QList<QWidget *> m_paginas;
    QList<InterfaceFicha> m_interfaces;
    QList<QAction *> m_botoes;        // index 1..6 (0 unused)
    QList<QAction *> m_entradasMenu;  // position 1..8 (0 unused)
    QWidget *m_reserva = nullptr;     // holds shared controls no sheet placed
    QList<QPointer<QWidget>> m_sobrepostos;   // popups laid over the sheet (cobrirFicha)
    bool m_carregado = false;
    bool m_descarregado = false;
    bool m_saindoPelaBarra = false;   // the toolbar's close has asked and saved already
    QSet<int> m_digitadas;            // document sheets holding typed changes
};

// Registers the declaration form under servicos::nomes::FormularioDeclaracao.
void registrar();

}  // namespace pelk::formulario
