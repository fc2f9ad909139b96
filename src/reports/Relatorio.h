#pragma once
// The base of every report. A report class declares its layout in its constructor (sections and
// their controls), its data source and settings in its initialisation, and reacts to the engine's
// events by overriding the virtual functions below. Running it lays out the pages: page header at
// each page's top, page footer at its bottom, group header and footer around each group, one
// detail per row, report footer at the end.
#include "Documento.h"
#include "Ferramentas.h"
#include "FonteDados.h"
#include "Layout.h"
#include "Visualizador.h"

#include <QObject>
#include <QPointer>
#include <array>
#include <functional>

class QPagedPaintDevice;
class QWidget;

namespace pelk::relatorios {

// Margins in twips; paper code 9 (A4, the only paper the program prints on); orientation code
// 1 portrait, 2 landscape.
struct ConfiguracaoPagina {
    int margemEsquerda = 1440;
    int margemSuperior = 1440;
    int margemDireita = 1440;
    int margemInferior = 1440;
    int papel = 9;
    int orientacao = 1;
};

// Error numbers the engine raises.
inline constexpr int ErroSemImpressora = 5007;   // no printer installed
inline constexpr int ErroFonteDados = 5009;      // the data source's query failed

struct ErroRelatorio {
    int numero = 0;
    QString descricao;               // the program may replace it
    bool cancelarExibicao = false;   // set: the engine shows nothing
};

class Relatorio : public QObject {
    Q_OBJECT
public:
    explicit Relatorio(QObject *pai = nullptr);
    ~Relatorio() override;

    // Raises the initialisation event once (the owner calls it right after construction).
    void inicializar();

    // ---- layout
    Secao &secao(TipoSecao tipo) { return *m_secoes[size_t(tipo)]; }
    Secao &cabecalhoRelatorio() { return secao(TipoSecao::CabecalhoRelatorio); }
    Secao &cabecalhoPagina() { return secao(TipoSecao::CabecalhoPagina); }
    Secao &cabecalhoGrupo() { return secao(TipoSecao::CabecalhoGrupo); }
    Secao &detalhe() { return secao(TipoSecao::Detalhe); }
    Secao &rodapeGrupo() { return secao(TipoSecao::RodapeGrupo); }
    Secao &rodapePagina() { return secao(TipoSecao::RodapePagina); }
    Secao &rodapeRelatorio() { return secao(TipoSecao::RodapeRelatorio); }
    // A control of any section by name (letter case ignored); nullptr when absent.
    Controle *controle(const QString &nome) const;
    Campo *campo(const QString &nome) const;
    Rotulo *rotulo(const QString &nome) const;
    ControleTexto *controleTexto(const QString &nome) const;

    FonteDados &fonteDados() { return m_fonte; }
    ConfiguracaoPagina &pagina() { return m_pagina; }
    const ConfiguracaoPagina &pagina() const { return m_pagina; }
    // The width the layout prints on, in twips (informative: sections are not clipped to it).
    int larguraImpressao = 0;
    // The preview window's caption and the print job's name.
    QString legenda;
    QString nomeDocumento;
    // The name (without extension) the print dialog proposes for a PDF file when there is no
    // printer: which print it is, so prints saved one after another do not overwrite each
    // other. The caption here (empty: the job's name); a report that prints something of its
    // own says which.
    virtual QString nomeArquivoProposto() const;
    BarraFerramentas &barraFerramentas() { return m_barra; }

    // The page being laid out, 1 for the first; 0 outside a run.
    int paginaAtual() const { return m_paginaAtual; }

    // ---- running
    // Runs the report and lays out its pages.
    DocumentoRelatorio executar();
    // Runs the report onto a PDF file or a printer; false when the device could not be used.
    bool imprimirEm(QPagedPaintDevice &dispositivo);
    bool gravarPdf(const QString &arquivo);
    // Called with the number of rows read so far; answering false stops the run.
    void definirProgresso(std::function<bool(int linhas)> progresso) { m_progresso = std::move(progresso); }

    // ---- preview
    // Opens (or brings forward) the report's modeless preview window; nullptr when the user
    // stopped the laying out of its pages.
    VisualizadorRelatorio *mostrar(QWidget *pai = nullptr);
    VisualizadorRelatorio *visualizador() const { return m_visualizador; }
    // Closes the preview (the report object stays; its owner may discard it on visualizacaoFechada).
    void fecharVisualizacao();

    // Raises the error event; unless the report cancels it, the engine shows the description.
    void dispararErro(int numero, const QString &descricao);
    // Raises the toolbar-click event with the tool.
    void dispararCliqueFerramenta(Ferramenta &ferramenta);

signals:
    void visualizacaoFechada();

protected:
    virtual void aoInicializar() {}
    virtual void aoIniciarRelatorio() {}
    // One format event per section, before it prints.
    virtual void formatarCabecalhoRelatorio() {}
    virtual void formatarCabecalhoPagina() {}
    virtual void formatarCabecalhoGrupo() {}
    virtual void formatarDetalhe() {}
    virtual void formatarRodapeGrupo() {}
    virtual void formatarRodapePagina() {}
    virtual void formatarRodapeRelatorio() {}
    virtual void aoErro(ErroRelatorio &) {}
    virtual void aoClicarFerramenta(Ferramenta &) {}

private:
    friend class Motor;
    friend class VisualizadorRelatorio;
    void formatar(TipoSecao tipo);
    void visualizadorDestruido();

    std::array<std::unique_ptr<Secao>, 7> m_secoes;
    FonteDados m_fonte;
    ConfiguracaoPagina m_pagina;
    BarraFerramentas m_barra;
    bool m_inicializado = false;
    int m_paginaAtual = 0;
    std::function<bool(int)> m_progresso;
    QPointer<VisualizadorRelatorio> m_visualizador;
};

}  // namespace pelk::relatorios
