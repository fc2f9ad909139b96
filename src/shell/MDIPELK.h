#pragma once
// The main window: the frame inside which the forms open, with the toolbar and its
// drop-down menus, the status bar and the header strip that shows the current taxpayer,
// period and declaration type (pelk::Contexto).
#include "JanelaPrincipal.h"
#include "NomesServicos.h"

#include <QIcon>
#include <QMainWindow>
#include <QPointer>

class QAction;
class QLabel;
class QLineEdit;
class QMdiArea;
class QMdiSubWindow;
class QToolBar;
class DEC0002;

class MDIPELK : public QMainWindow, public pelk::JanelaPrincipal {
    Q_OBJECT
public:
    // The status bar's date and time, from the program's clock (pelk::hoje); a timer calls it
    // every second.
    void atualizarRelogio();
    explicit MDIPELK(QWidget *parent = nullptr);
    ~MDIPELK() override;

    // The main window of the running program (nullptr before it exists or after it closed).
    static MDIPELK *instancia();

    // Caption, one turn of the event pump, then the taxpayer selection.
    void MDIForm_Load();
    // Toolbar buttons by their number (1..10; hidden ones keep theirs).
    void Toolbar1_ButtonClick(int indice);
    // Drop-down menu entries by their key (any case).
    void Toolbar1_ButtonMenuClick(const QString &chave);
    // 0: cascade; 1: one under the other, as wide as the area (windows that do not fit with the
    // active one roll up to their title bars).
    void Arrange(int modo);

    QMdiArea *area() const { return m_area; }
    // Adds a form as a child window without a control box, at the area's top left corner. A
    // form of a fixed size keeps it; any other gets the size its layout asks for, and one
    // whose list can grow reaches down to the area's bottom. While the window is resized, the
    // child windows stay inside the area and those that reached its right or bottom edge
    // follow it.
    QMdiSubWindow *adicionarFilha(QWidget *form);
    // The taxpayer selection: loaded when needed, shown and made active.
    void mostrarSelecao();
    // The registration form as a new child window.
    void mostrarCadastro();
    DEC0002 *selecao() const;
    // The header strip (Picture1) shown or hidden, as a form that repeats it asks.
    void mostrarCabecalho(bool mostrar);

    // What the other subsystems' forms use of the main window (pelk::JanelaPrincipal).
    void abrirFilha(QWidget *formulario) override;
    void habilitarBarraFerramentas(bool habilitada) override;
    QWidget *janela() override { return this; }

    QAction *botao(int indice) const;
    QIcon figura(const QString &chave) const;

protected:
    void closeEvent(QCloseEvent *evento) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void restaurarGeometria();
    void guardarGeometria();
    QSize tamanhoPreferido(QMdiSubWindow *janela, const QPoint &origem) const;
    void encaixar(QMdiSubWindow *janela, QRect r) const;
    void desenrolar();
    void acompanharArea(const QSize &antes);
    void montarToolbar();
    void montarCabecalho();
    void montarStatus();
    void montarFiguras();
    void atualizarMenus();
    void espelharContexto();
    void TxtContribuinte_Change();
    void subjanelaAtivada(QMdiSubWindow *janela);
    void abrirEntrada(pelk::servicos::Entrada entrada);
    void abrirUtilitario(pelk::servicos::Entrada entrada);
    void iniciarCalculadora();
    void iniciarTransmissao();

    QMdiArea *m_area = nullptr;
    QToolBar *Toolbar1 = nullptr;
    QAction *m_botoes[11] = {};
    QList<QAction *> m_entradas;   // menu entries that open another subsystem's window
    QWidget *Picture1 = nullptr;
    QLineEdit *TxtContribuinte = nullptr;
    QLineEdit *TxtPeriodo = nullptr;
    QLineEdit *TxtTipo = nullptr;
    QLabel *m_paineis[7] = {};
    bool m_insert = false;
    bool m_caps = false;
    QObject *imlFiguras = nullptr;
    QPointer<QMdiSubWindow> m_selecao;
    QPointer<QMdiSubWindow> m_ultimaAtiva;
    bool m_selecaoAtivada = false;
    // The windows the last tiling rolled up, and the one they made room for.
    QList<QPointer<QMdiSubWindow>> m_recolhidas;
    QPointer<QMdiSubWindow> m_abertaSobre;
    bool m_recolhendo = false;
};
