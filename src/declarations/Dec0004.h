#pragma once
// The declaration list of the taxpayer in the header strip: its declarations (period, type,
// state), the three choices that name a declaration (regime, period, type) and what can be
// done with it: open or create it, run the checks and generate its file, open its annexes,
// delete it, write its backup copy, or go back to the taxpayer selection.
//
// Entries of other subsystems it opens (pelk::servicos, NomesServicos.h); a button whose entry
// is not registered is disabled:
//   FormularioDeclaracao  the declaration form, on the current declaration (pelk::Contexto
//                         with its regime, Dec0003_bolMudouRegime); the list closes first.
//   Anexos                the annex workspace, on the declaration the header strip names.
//   GeracaoArquivo        the file-generation dialog, run modal with the list as `pai` once
//                         every check has passed; it takes the taxpayer from the header strip
//                         and the period and type texts from the list's boxes (textoPeriodo,
//                         textoTipoDeclaracao), and reloads the list after each generation
//                         (Carrega_List). The list is hidden meanwhile and reloaded afterwards.
//   CopiaSeguranca        the backup copy (.pelk) of one declaration, run with the list as
//                         `pai`. It reads the request from the list's properties pastaDestino
//                         and chaveDeclaracao (a pelk::ChaveDeclaracao; the regime is the
//                         context's) and answers through the property copiaGravada
//                         (true when the file was written; it shows its own message on a
//                         write failure). No answer counts as a failure.
// The list itself is registered as ListaDeclaracoes by pelk::declaracoes::registrar().
#include "ChaveDeclaracao.h"
#include "EscolhaDeclaracao.h"

#include <QPointer>
#include <QWidget>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMdiSubWindow;
class QProgressBar;
class QPushButton;
class QTreeView;

namespace pelk { class ListView; class SeletorPasta; }

class Dec0004 : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString pastaDestino READ pastaDestino)
    Q_PROPERTY(pelk::ChaveDeclaracao chaveDeclaracao READ chaveDeclaracao)
    Q_PROPERTY(bool copiaGravada READ copiaGravada WRITE setCopiaGravada)

public:
    explicit Dec0004(QWidget *parent = nullptr);
    ~Dec0004() override;

    // The list that is open (nullptr when none).
    static Dec0004 *instancia();

    // Reloads the taxpayer's declarations.
    void Carrega_List();

    // 1 when the taxpayer's activity is energy, communication or passenger transport; set by
    // the last run of the checks that got that far.
    int intEnergiaComunicacao = 0;

    // The backup copy's request and answer.
    QString pastaDestino() const;
    // The declaration the boxes name for the taxpayer of the header strip; not valida() when
    // they name none.
    pelk::ChaveDeclaracao chaveDeclaracao() const;
    bool copiaGravada() const { return m_copiaGravada; }

    // The period box's and the type list's texts as they stand ("07/2015", "1 - ORIGINAL").
    QString textoPeriodo() const;
    QString textoTipoDeclaracao() const;
    void setCopiaGravada(bool gravada) { m_copiaGravada = gravada; }

    // Handlers, public so that the window's owner (and tests) can run them.
    void Form_Activate();
    void ListView1_ItemClick(int linha);
    void ListView1_DblClick(int linha);
    void Txt_Periodo_LostFocus();
    void Command1_Click();       // "&Editar Declaração"
    void Command3_Click();       // "Gerar Arquivo"
    void cmdAnexos_Click();
    void cmdExcluir_Click();
    void cmdCopiaSeguranca_Click();
    void CmdSair_Click();
    void drvDestino_Change();
    void drtDestino_Change();
    void Pular_Click();

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void keyPressEvent(QKeyEvent *evento) override;
    void showEvent(QShowEvent *evento) override;
    void resizeEvent(QResizeEvent *evento) override;

private:
    void montar();
    void Form_Load();
    // The three boxes as they hold them.
    pelk::declaracoes::EscolhaDeclaracao escolha() const;
    void presetRegime(int regime);
    void atualizarEntradas();
    void fechar();
    QWidget *janela();
    void posicionarAlerta();

    QLabel *Label1 = nullptr;
    QLabel *Label8 = nullptr;
    QLabel *Image1 = nullptr;
    QComboBox *CmbRegime = nullptr;
    QLineEdit *Txt_Periodo = nullptr;
    QComboBox *CmbTipo = nullptr;
    pelk::ListView *ListView1 = nullptr;
    QPushButton *Command1 = nullptr;
    QPushButton *cmdAnexos = nullptr;
    QPushButton *Command3 = nullptr;
    QPushButton *CmdExcluir = nullptr;
    QPushButton *CmdSair = nullptr;
    QGroupBox *Frame3 = nullptr;
    QComboBox *drvDestino = nullptr;
    QTreeView *drtDestino = nullptr;
    pelk::SeletorPasta *m_seletor = nullptr;
    QLabel *Label2 = nullptr;
    QLineEdit *txtDestino = nullptr;
    QPushButton *cmdCopiaSeguranca = nullptr;
    QPushButton *PULAR = nullptr;
    QGroupBox *Fra_Alerta = nullptr;
    QProgressBar *PrgTermo = nullptr;

    QString m_tituloMensagem;
    bool m_copiaGravada = false;
    bool m_ajustandoPeriodo = false;
    QPointer<QMdiSubWindow> m_subjanela;

    friend class ProgressoDec0004;
};

namespace pelk::declaracoes {

// Registers the declaration list as the entry ListaDeclaracoes (called once at start).
void registrar();

}  // namespace pelk::declaracoes
