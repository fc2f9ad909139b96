#pragma once
// The annex workspace of one declaration: the ECF annex (coupons and items imported from PAF-ECF
// files) and the series-D annex, each with its import, its cross-check and the log the check
// leaves. The declaration is the one the header strip names when the window opens; it is kept
// for the window's life, so every page, check and import works on that declaration even if the
// header strip changes meanwhile.
//
// Controls that the forms know as arrays carry their index in their name: txtECFDetalhePesq(0),
// txtECFDetalhe(4), optECFExclusao(1) …
#include "ChaveDeclaracao.h"
#include "LogValidacao.h"

#include <QStringList>
#include <QWidget>
#include <memory>

class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QPlainTextEdit;

class PELK_ECF_Detalhe;
class PELK_ECF_Detalhe_R05;
class PELK_SerieD_Detalhe;

namespace pelk { class ListView; }
namespace pelk::anexos { class AnexoSerieD; }

class Dec0015 : public QWidget {
    Q_OBJECT
public:
    explicit Dec0015(QWidget *parent = nullptr);
    ~Dec0015() override;

    // The workspace that is open (nullptr when none).
    static Dec0015 *instancia();

    const pelk::ChaveDeclaracao &chave() const { return m_chave; }

    // Handlers, public so that the window's owner (and tests) can run them.
    void Form_Load();
    void CmdSair_Click();
    void cmdImportarAnexoECF_Click();
    void cmdImportarAnexoSerieD_Click();
    void cmdValidarAnexoECF_Click();
    void cmdValidarAnexoSerieD_Click();
    void CarregaZLogs();
    void CarregaZLogsSerieD();
    void ltvValidacaoLog_ItemClick(int linha);
    void ltvValidacaoLogSerieD_ItemClick(int linha);

    // The ECF page.
    void CarregaECFDetalhe();
    void cmdECFBuscar_Click();
    void ltvECFDetalhe_ItemClick(int linha);
    void CarregaECFTotalizador(const QString &serie, const QString &ccf, const QString &coo);
    void ECFDetalheLimpar();
    void optECFExclusao_Click(int indice);
    void cmdExcluirAnexoECF_Click();

    // Header strip and wait frame.
    QPushButton *cmdSair = nullptr;
    QGroupBox *Fra_Alerta = nullptr;
    QProgressBar *PrgTermo = nullptr;

    QTabWidget *sstAnexoPELK = nullptr;
    QTabWidget *sstAnexoECF = nullptr;
    QTabWidget *sstAnexoSerieD = nullptr;
    QPushButton *cmdImportarAnexoECF = nullptr;
    QPushButton *cmdValidarAnexoECF = nullptr;
    QPushButton *cmdImportarAnexoSerieD = nullptr;
    QPushButton *cmdValidarAnexoSerieD = nullptr;

    // The two log pages.
    pelk::ListView *ltvValidacaoLog = nullptr;
    pelk::ListView *ltvValidacaoLogSerieD = nullptr;
    QPlainTextEdit *txtECFMensagem = nullptr;
    QPlainTextEdit *txtSerieDMensagem = nullptr;
    QLabel *lblECFErros = nullptr;
    QLabel *lblSerieDErros = nullptr;

    // The page "Dados ECF": search row (indexes 0, 1 and 3; the date has its own box) …
    QLineEdit *txtECFDetalhePesq[4] = {};
    QLineEdit *MskDataEmissaoPesq = nullptr;
    QPushButton *cmdECFBuscar = nullptr;
    // … the documents with their totals …
    pelk::ListView *ltvECFDetalhe = nullptr;
    QLabel *lblSomaRegistros = nullptr;
    QLabel *lblTotalRegistros = nullptr;
    // … the chosen document …
    QLineEdit *txtECFDetalhe[10] = {};
    // … and its items with their totals.
    pelk::ListView *ltvECFTotalizador = nullptr;
    QLabel *lblTotalRegistrosItens = nullptr;
    QLabel *lblSomaRegistrosItens = nullptr;

    // The frame "Opção de Exclusão:" of the ECF annex.
    QGroupBox *fraECFExclusao = nullptr;
    QRadioButton *optECFExclusao[2] = {};
    QLineEdit *txtECFDetalheExclusao = nullptr;
    QPushButton *cmdExcluirAnexoECF = nullptr;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void resizeEvent(QResizeEvent *evento) override;

private:
    void montar();
    QWidget *montarPaginaECF();
    QWidget *montarPaginaLog(pelk::ListView *&lista, QPlainTextEdit *&mensagem, QLabel *&contagem,
                             const char *nomeLista, const char *nomeMensagem, const char *nomeContagem);
    void carregarLog(pelk::anexos::DocumentoLog documento, pelk::ListView *lista, QPlainTextEdit *mensagem, QLabel *contagem,
                     QTabWidget *abas);
    void validar(bool ecf);
    void fechar();
    void posicionarAlerta();
    PELK_ECF_Detalhe &objECFDetalhe();
    PELK_ECF_Detalhe_R05 &objECFDetalheR05();
    PELK_SerieD_Detalhe &objSerieDDetalhe();
    // Coupons and items stored for the declaration: what a deletion is measured by.
    qint64 linhasAnexoECF() const;

    pelk::ChaveDeclaracao m_chave;
    pelk::anexos::AnexoSerieD *m_serieD = nullptr;
    std::unique_ptr<PELK_ECF_Detalhe> m_objECFDetalhe;
    std::unique_ptr<PELK_ECF_Detalhe_R05> m_objECFDetalheR05;
    std::unique_ptr<PELK_SerieD_Detalhe> m_objSerieDDetalhe;
};

namespace pelk::anexos {

// Registers the workspace under servicos::nomes::Anexos: it opens as a child window of the main
// window's area (the `pai` given, when it is one), or, when one is open already, brings that one
// forward. Raises pelk::Erro when the name is registered already.
void registrarEspacoAnexos();

}  // namespace pelk::anexos
