#pragma once
// The file-generation dialog: the user picks the folder and types the receipt number of the
// last declaration the secretariat processed for the taxpayer (or the taxpayer's own IE before
// its first one); "Gerar" checks the number against the declaration's taxpayer and writes the
// transmission text, which the hand-over turns into the file the taxpayer sends. The dialog
// stays open after each generation; "Cancelar" (or Escape) is the only way out, and not while a
// file is being written.
//
// The opener hands it the declaration's key before showing it; its three header boxes only
// display the taxpayer, the period and the type.
#include "ChaveDeclaracao.h"
#include "RegistroTransmissao.h"

#include <QDialog>
#include <QString>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeView;

namespace pelk { class SeletorPasta; }

class DEC0010 : public QDialog {
    Q_OBJECT

public:
    // Each generation asks `fabrica` for the hand-over of its text.
    explicit DEC0010(pelk::transmissao::FabricaEntrega fabrica, QWidget *parent = nullptr);

    // The opener's part: the declaration to generate, and the taxpayer as the header strip shows
    // it; the period ("MM/YYYY") and type ("1 - ORIGINAL") boxes show the key's.
    void preencherCabecalho(const pelk::ChaveDeclaracao &chave, const QString &contribuinte);

    // The chosen folder.
    QString strDestino() const { return m_strDestino; }

    // Handlers, public so that the opener (and tests) can run them.
    void drvDestino_Change();
    void drtDestino_Change();
    void txtNRecibo_GotFocus();
    void txtNRecibo_LostFocus();
    void CmdGerar_Click();
    void CmdSair_Click();

    // True when the receipt's digits may be used for the declaration's taxpayer; otherwise the
    // reason is shown and the answer is false.
    bool ValidarNRecibo(const QString &recibo);

signals:
    // A generation run ended, whatever its outcome: the declaration list reloads.
    void geracaoConcluida();

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void keyPressEvent(QKeyEvent *evento) override;
    void closeEvent(QCloseEvent *evento) override;
    void showEvent(QShowEvent *evento) override;
    void hideEvent(QHideEvent *evento) override;

private:
    void montar();
    void Form_Load();
    // Key presses of the receipt box: true when the key is dropped.
    bool txtNRecibo_KeyPress(const QKeyEvent *tecla);

    QLabel *Label5 = nullptr;
    QLabel *Label8 = nullptr;
    QLabel *Label3 = nullptr;
    QLineEdit *TxtContribuinte = nullptr;
    QLabel *Label1 = nullptr;
    QLineEdit *TxtPeriodo = nullptr;
    QLabel *Label4 = nullptr;
    QLineEdit *TxtTipo = nullptr;
    QLabel *Label6 = nullptr;
    QLineEdit *txtNRecibo = nullptr;
    QLabel *Label7 = nullptr;
    QGroupBox *Frame2 = nullptr;
    QComboBox *drvDestino = nullptr;
    QTreeView *drtDestino = nullptr;
    QPushButton *CmdGerar = nullptr;
    QPushButton *CmdSair = nullptr;

    pelk::SeletorPasta *m_seletor = nullptr;
    pelk::transmissao::FabricaEntrega m_fabrica;
    pelk::ChaveDeclaracao m_chave;
    QString m_strDestino;
    bool m_centrado = false;
};
