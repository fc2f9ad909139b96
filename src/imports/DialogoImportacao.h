#pragma once
// The small dialog every import of an outside file starts from: the user picks a volume, a folder
// and a file (and, for a Sintegra file, the regime) and presses "&Importar"; the import runs to its
// end inside that click while the progress bar follows it, and its outcome is shown in one box.
// The dialog stays open with the same file chosen; "&Cancelar" closes it, or stops a running
// import (which is then rolled back).
#include "ImportacaoDeclaracao.h"

#include <QElapsedTimer>
#include <QString>
#include <QWidget>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QProgressBar;
class QPushButton;
class QTreeView;

namespace pelk {
class SeletorPasta;
}

namespace pelk::importacao {

// The import a form runs: the file's full path, the regime chosen (its first character; empty
// for forms without a regime box) and the progress callback.
using Importador = std::function<Resultado(const QString &caminho, const QString &regime, const Progresso &)>;

class DialogoImportacao : public QWidget {
    Q_OBJECT
public:
    enum class Formulario {
        Declaracao,   // dec0012: a declaration file of our own format
        Sintegra,     // dec0008: a Sintegra file, with the regime box
        PafEcf,       // Dec0016: a PAF-ECF file into the ECF annex of the open declaration
        SerieD,       // Dec0017: a series-D detail file into the series-D annex
    };

    DialogoImportacao(Formulario formulario, Importador importador, QWidget *pai = nullptr);

    // The file the import reads: the folder, one separator, the chosen name ("" when none).
    QString caminhoEscolhido() const;
    bool importando() const { return m_importando; }

    // Handlers, public so that the opener (and tests) can run them.
    void Dir1_Change(const QString &pasta);
    void File1_Click(QListWidgetItem *item);
    void TxtArquivo_Change();
    void CmdImportar_Click();
    void CmdSair_Click();

protected:
    void closeEvent(QCloseEvent *evento) override;

private:
    void montar();
    void Form_Load();
    const char *nomeForm() const;
    bool anexo() const { return m_formulario == Formulario::PafEcf || m_formulario == Formulario::SerieD; }
    bool progresso(qint64 lidos, qint64 total);
    void mostrarResultado(const Resultado &r);
    void erroHandler(const char *procedimento, int linha) const;

    Formulario m_formulario;
    Importador m_importador;
    SeletorPasta *m_seletor = nullptr;
    QString m_pasta;
    bool m_importando = false;
    bool m_cancelar = false;
    qint64 m_ultimoPulso = 0;
    QElapsedTimer m_relogio;

    QLabel *Label5 = nullptr;
    QLabel *Label8 = nullptr;
    QComboBox *Drive1 = nullptr;
    QTreeView *Dir1 = nullptr;
    QListWidget *File1 = nullptr;
    QProgressBar *Medidor = nullptr;
    QLabel *Label1 = nullptr;
    QLineEdit *TxtArquivo = nullptr;
    QLabel *Label6 = nullptr;
    QComboBox *CmbRegime = nullptr;
    QPushButton *CmdImportar = nullptr;
    QPushButton *CmdSair = nullptr;
};

// Registers the declaration-file import (dec0012) and the Sintegra import (dec0008) with the main
// window. Raises pelk::Erro when they are registered already.
void registrarImportacoes();

// Opens one import form as a child window of the main window (a form already open is brought to
// the front instead).
void abrirImportacao(DialogoImportacao::Formulario formulario, const Importador &importador, QWidget *pai);

// Shows one import form as a modal dialog centred on `pai`'s window (outside the task bar, fixed
// border, no minimise or maximise) and returns when it is closed. The annex forms open this way.
void executarImportacaoModal(DialogoImportacao::Formulario formulario, const Importador &importador, QWidget *pai);

}  // namespace pelk::importacao
