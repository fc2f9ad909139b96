#pragma once
// The compaction form: tells the user what the compaction does, and on "Ok" compacts the
// database with the shared connection closed, then opens the connection again. It is shown
// modeless after the main window has closed the connection; every way out of it leaves the
// connection open.
#include <QDialog>

class QLabel;
class QPushButton;

class Dec0080 : public QDialog {
    Q_OBJECT

public:
    explicit Dec0080(QWidget *parent = nullptr);

    // The folder of the database, ending with a separator.
    QString strCaminho() const { return m_strCaminho; }

    // Ok (0) and Cancelar (1); the hidden Ajuda (2) does nothing.
    void cmdAcao_Click(int indice);

protected:
    void showEvent(QShowEvent *evento) override;
    void closeEvent(QCloseEvent *evento) override;
    void keyPressEvent(QKeyEvent *evento) override;

private:
    void montar();
    void Form_Load();
    void Form_Activate();
    void compactar();
    void cancelar();
    void falhaCompactacao(const QString &texto);

    QLabel *imgRestauracao = nullptr;
    QLabel *lblMensagem[2] = {};
    QPushButton *cmdAcao[3] = {};
    QString m_strCaminho;
    bool m_ativado = false;
    // This form set the compaction mark (a form that the guard closed at once did not, and
    // leaves the mark and the connection to the form whose compaction runs).
    bool m_dono = false;
    bool m_recusado = false;
};

namespace pelk::utilitarios {

// Registers the compaction entry (servicos::nomes::Compactacao): the form, modeless, over the
// window of `pai`. Registering twice raises pelk::Erro.
void registrarCompactacao();

}  // namespace pelk::utilitarios
