#pragma once
// The report's modeless preview: the rendered pages with zoom, one or several pages, page
// navigation, find, copy and print, under the toolbar the report configured. Every tool click
// reaches the report's toolbar-click event before the tool does its own work.
#include "Documento.h"
#include "Ferramentas.h"

#include <QMainWindow>
#include <QPointer>
#include <QVector>
#include <functional>

class QAction;
class QComboBox;
class QDockWidget;
class QGridLayout;
class QKeyEvent;
class QLineEdit;
class QListWidget;
class QPrinter;
class QScrollArea;
class QToolBar;
class QWheelEvent;

namespace pelk::relatorios {

class Relatorio;

class VisualizadorRelatorio : public QMainWindow {
    Q_OBJECT
public:
    VisualizadorRelatorio(Relatorio &relatorio, QWidget *pai = nullptr);
    ~VisualizadorRelatorio() override;

    Relatorio *relatorio() const { return m_relatorio; }
    const DocumentoRelatorio &documento() const { return m_doc; }

    int paginaAtual() const { return m_pagina + 1; }   // 1 for the first
    int totalPaginas() const { return m_doc.totalPaginas(); }
    double zoom() const { return m_zoom; }              // 1.0 is 100 %
    static const QVector<double> &niveisZoom();

    void irParaPagina(int numero);
    void definirZoom(double zoom);
    void definirVariasPaginas(bool varias);
    // Goes to the first occurrence of the text and marks it on its page, in view; a repeated
    // search goes to the next occurrence (the next one on the page first, then later pages, then
    // from the start again). False, with a message, when the report does not hold the text.
    bool localizar(const QString &texto);
    // The current page as a picture on the clipboard (without the find's mark).
    void copiar();
    // Prints through the print dialog; without a printer the report's error event gets 5007 first.
    void imprimir();

    // The size the window asks for before the screen bounds it: the whole toolbar and a page's width.
    QSize tamanhoPreferido() const;

    // The toolbar entry of a tool (objectName "ferramenta<N>"); nullptr when absent.
    QAction *acaoFerramenta(int id) const;

    // What printing asks of the system, replaceable in tests.
    struct Ganchos {
        std::function<bool()> haImpressora;
        std::function<bool(QPrinter &, QWidget *)> dialogoImpressao;
        // How long laying out or printing the pages runs before it shows how far it got (with
        // the button that stops it): a short report does not flash a window.
        int esperaAndamentoMs = 700;
    };
    static Ganchos &ganchos();

protected:
    void closeEvent(QCloseEvent *evento) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    friend class Relatorio;
    void desligarRelatorio() { m_relatorio = nullptr; }
    void montarBarra();
    void atualizarBarra();
    void clicar(int id);
    void executarAcao(Ferramenta::Acao acao, int id);
    void mostrarPaginas();
    // Scrolls the marked occurrence into view when its page is shown.
    void rolarAteMarca();
    void atualizarIndicador();
    void navegar(int indice, bool registrar);
    void mudarZoom(int passo);
    // The pages before (-1) or after (+1) the ones shown, from their end or their top as a
    // reader comes to them; false when there are none.
    bool virarPagina(int sentido);
    bool rolarRoda(const QWheelEvent &evento);
    bool rolarTecla(const QKeyEvent &evento);

    QPointer<Relatorio> m_relatorio;
    DocumentoRelatorio m_doc;
    int m_pagina = 0;
    double m_zoom = 1.0;
    bool m_varias = false;
    QVector<int> m_historico;
    int m_posHistorico = -1;
    QString m_ultimaBusca;
    Ocorrencia m_marca;   // what the last search found, marked on its page in the preview only
    int m_rodaNaBorda = 0;   // wheel turned against the page's top or end, in eighths of a degree

    QToolBar *m_barra = nullptr;
    QVector<QAction *> m_acoes;
    QComboBox *m_escolhaZoom = nullptr;
    QLineEdit *m_indicador = nullptr;
    QToolBar *m_barraLocalizar = nullptr;
    QLineEdit *m_textoLocalizar = nullptr;
    QScrollArea *m_area = nullptr;
    QWidget *m_folha = nullptr;
    QGridLayout *m_grade = nullptr;
    QDockWidget *m_sumario = nullptr;
    QListWidget *m_listaSumario = nullptr;
};

}  // namespace pelk::relatorios
