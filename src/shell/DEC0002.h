#pragma once
// Taxpayer selection: lists the registered taxpayers, finds one by IE or by name while the
// user types, and opens the declaration list of the chosen one or the registration form.
// Each time it becomes active it empties the header strip and reads the list again.
#include <QWidget>

class QLineEdit;
class QPushButton;
class QTextBrowser;
class MDIPELK;
namespace pelk { class ListView; }

class DEC0002 : public QWidget {
    Q_OBJECT
public:
    explicit DEC0002(MDIPELK *principal, QWidget *parent = nullptr);

    void Form_Load();
    void Form_Activate();
    void Carrega_List();
    void CmdSelecionar_Click();
    void CmdNew_Click();
    void Command3_Click();

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void txtInscricao_Change();
    void txtRazaoSocial_Change();
    void esconder();

    MDIPELK *m_principal;
    QLineEdit *txtInscricao = nullptr;
    QLineEdit *txtRazaoSocial = nullptr;
    pelk::ListView *ListView1 = nullptr;
    QPushButton *CmdNew = nullptr;
    QPushButton *CmdSelecionar = nullptr;
    QPushButton *Command3 = nullptr;
    QTextBrowser *RichTextBox1 = nullptr;
};
