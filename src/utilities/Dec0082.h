#pragma once
// The backup wizard: a consistent copy of the database, zipped and cut into the backup set, written
// to a folder the user chooses and read back there. The connection is reopened when it closes.
#include "Assistente.h"

namespace pelk::utilitarios {

class Dec0082 : public Assistente {
    Q_OBJECT
public:
    explicit Dec0082(QWidget *pai = nullptr);

    QString strCaminho;    // the data folder, where the work files lie
    QString strUnidade;    // the chosen folder; empty until the destination screen is left
    qint16 intQtdPedacos = 0;
    QString strArquivo;

    void cmdAcao_Click(int indice) override;
    void pl_MontarTela();

protected:
    void closeEvent(QCloseEvent *evento) override;
    void reject() override;

private:
    bool fl_ErroTela();
    bool fl_SalvarArquivos();
    bool confirmarCancelamento();
    // Tells the user that the backup was cancelled and closes the wizard.
    void cancelado();
    void Form_Unload();
    bool m_descarregado = false;
};

}  // namespace pelk::utilitarios
