#pragma once
// Taxpayer registration: registers, changes and deletes the rows of PELK_CONTRIBUINTE
// through the taxpayer record, applying the field rules as the user types and before a save.
#include "PELK_Contribuinte.h"
#include "RegrasContribuinte.h"

#include <QHash>
#include <QWidget>

class QAction;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolBar;
class MDIPELK;
namespace pelk { class ListView; }

class Dec0001 : public QWidget {
    Q_OBJECT
public:
    explicit Dec0001(MDIPELK *principal, QWidget *parent = nullptr);

    void Form_Load();
    void Carrega_List();
    void Limpar_Tela();
    // The IE lookup: run when the IE box is left and after a click on a list row.
    void TxtInsc_LostFocus();
    void ListView1_ItemClick(int linha);
    // 1 Cancelar, 2 Gravar, 3 Excluir, 4 (no action), 5 Sair.
    void Toolbar1_ButtonClick(int indice);
    void ChkKOMR_Click();
    void Pular_Click();
    bool VerificaTxtCNPJ();
    bool ValidaDados();

    // True: "Gravar" inserts; false: it updates the row of the IE in the box.
    bool bolIncluir = true;
    PELK_Contribuinte objContribuinte;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void keyPressEvent(QKeyEvent *evento) override;

private:
    QLineEdit *caixa(const char *nome, int maximo, const QString &dica);
    void aoSair(QLineEdit *caixa, pelk::regras::Caixa tipo);
    void devolverFoco(QWidget *alvo);
    void mostrarContribuinte(const PELK_Contribuinte &c);
    int opcaoSelecionada() const;
    void selecionarOpcao(int indice);
    QLineEdit *caixaDe(pelk::regras::Caixa tipo) const;
    void Gravar();
    void Excluir();
    void Sair();

    MDIPELK *m_principal;
    QLineEdit *TxtInsc = nullptr, *TxtCNPJ = nullptr, *txtCNAE = nullptr, *TxtNome = nullptr;
    QLineEdit *TxtDDDFone = nullptr, *TxtNumFone = nullptr, *TxtDDDFax = nullptr, *TxtNumFax = nullptr;
    QLineEdit *TxtEmail = nullptr;
    QCheckBox *ChkECF = nullptr, *ChkTipo = nullptr, *ChkKOMR = nullptr, *ChkFecopEspecial = nullptr;
    QGroupBox *frmIncentivoFiscal = nullptr;
    QList<QRadioButton *> optIncentivoFiscal;
    pelk::ListView *ListView1 = nullptr;
    QToolBar *Toolbar1 = nullptr;
    QPushButton *Pular = nullptr;
    QHash<QLineEdit *, pelk::regras::Caixa> m_regras;
    // Digits of the IE the last lookup ran for: a save of another IE looks it up first.
    QString m_ieConsultada;
    bool m_devolvendoFoco = false;
    bool m_fechando = false;
};
