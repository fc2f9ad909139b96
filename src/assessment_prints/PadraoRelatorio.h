#pragma once
// The frame every print of a declaration shares: the declaration's key read once from the main
// window's header when the report is made, the page set-up, the Portuguese preview toolbar with
// its "Fechar", the missing-printer box, and the taxpayer lines and page label of the page header.
// A report subclasses it, declares its layout (with the header fields `Codigo`, `Field29`, `nome`,
// `Periodo`, `Tipo_Declaracao` and the footer label `Pagina` where it prints them) and adds its
// own steps through the hooks below.
#include "ChaveDeclaracao.h"
#include "Relatorio.h"

#include <QString>
#include <functional>
#include <memory>

class QWidget;

namespace pelk::impressoes {

// The declaration the main window's header names as it stands; an invalid key (ie 0) when none
// is open, which finds no rows and prints no IE or type.
ChaveDeclaracao chaveDoCabecalho();

// How one report applies the frame.
struct PerfilRelatorio {
    // Which of the two wordings its error boxes use: "Informe ao Suporte: … no Projeto PELK. … na
    // linha" (Suporte), or "… in PELK. … at line" (Tecnica).
    enum class Redacao { Suporte, Tecnica };
    // What its page header fills.
    enum class Cabecalho { Completo, TipoEPeriodo, Nenhum };
    // The preview toolbar: the standard one closed by "Fechar", or the payment slip's, which
    // offers printing only and is closed by "Sair".
    enum class Barra { Padrao, Guia };

    QString nome;                  // the report's name in its error boxes ("RptApuracao")
    int margemEsquerda = 300;      // twips
    int margemDireita = 50;        // twips
    int orientacao = 1;            // 1 portrait, 2 landscape
    Barra barra = Barra::Padrao;
    QString dicaImprimir = QStringLiteral("Imprimir DAR");   // the slip toolbar's print tooltip
    bool aplicarAoIniciar = false; // set-up in the start event instead of the initialisation
    bool caixaSemImpressora = true;
    bool buscarNome = true;        // the taxpayer's name into `nome`
    // A print of the open declaration: its proposed file name says whose and of which month.
    bool daDeclaracao = true;
    Cabecalho cabecalho = Cabecalho::Completo;
    Redacao redacao = Redacao::Suporte;
};

// "Página Nº 001": the page number with at least three digits.
QString rotuloPagina(int pagina);
// "ORIGINAL" for "1", "RETIFICADORA" for "2"; "" for any other type (the field keeps its text).
QString textoTipoRelatorio(const QString &tipo);
// "MM/YYYY" from YYYYMM.
QString periodoExibido(const QString &periodoChave);
inline const QString SemImpressora = QStringLiteral("Você não possui uma impressora definida");

class PadraoRelatorio : public relatorios::Relatorio {
    Q_OBJECT
public:
    explicit PadraoRelatorio(PerfilRelatorio perfil, QObject *pai = nullptr);

    const ChaveDeclaracao &chave() const { return m_chave; }
    const PerfilRelatorio &perfil() const { return m_perfil; }

    // "<caption> - <IE as the prints show it> - <MM-YYYY>" for a print of a declaration; the
    // caption alone for one of none.
    QString nomeArquivoProposto() const override;

    // Makes the report (initialisation with the current declaration), opens its preview, and
    // discards it when the preview closes: every opening is a new report with a fresh key.
    static relatorios::VisualizadorRelatorio *abrir(std::unique_ptr<PadraoRelatorio> relatorio,
                                                    QWidget *pai = nullptr);

protected:
    // The report's own steps after the frame's, in the same events.
    virtual void inicializarRelatorio() {}
    virtual void iniciarRelatorio() {}
    virtual void formatarCabecalhoPaginaRelatorio() {}

    // One numbered step of a handler under its trap: a failure shows the box in the report's
    // wording ("<nome>.<handler>", "linha <numero>") and the handler goes on with its next step.
    void passo(const char *handler, int numero, const std::function<void()> &corpo) const;

    void aoInicializar() override;
    void aoIniciarRelatorio() override;
    void formatarCabecalhoPagina() override;
    void aoErro(relatorios::ErroRelatorio &erro) override;
    void aoClicarFerramenta(relatorios::Ferramenta &ferramenta) override;

private:
    void aplicarPadrao(const char *handler);
    void aplicarBarraGuia();
    void definirTexto(const QString &controle, const QString &texto);

    PerfilRelatorio m_perfil;
    ChaveDeclaracao m_chave;
    bool m_padraoAplicado = false;
};

}  // namespace pelk::impressoes
