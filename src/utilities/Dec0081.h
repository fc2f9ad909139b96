#pragma once
// The restore wizard: puts a backup set from a folder the user chooses back in place of the
// database. Every way out ends the program, so the restored database is opened at the next start.
#include "Assistente.h"

namespace pelk::utilitarios {

class Dec0081 : public Assistente {
    Q_OBJECT
public:
    explicit Dec0081(QWidget *pai = nullptr);

    QString strCaminho;   // the data folder
    QString strUnidade;   // the chosen source folder

    void cmdAcao_Click(int indice) override;
    void pl_MontarTela();
    // Clean-up and the end of the program (Cancelar confirmed, the close box).
    [[noreturn]] void Form_Unload();

protected:
    void closeEvent(QCloseEvent *evento) override;
    void reject() override;

private:
    bool fl_ErroTela();
};

}  // namespace pelk::utilitarios
