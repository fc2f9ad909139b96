#pragma once
// The frame the backup and restore wizards share: one screen at a time, chosen by a step, with
// three message lines, three pictures, an input panel (a folder the user chooses) and five buttons.
#include <QDialog>
#include <QString>
#include <QVector>

class QFrame;
class QLabel;
class QPushButton;

namespace pelk {
class SeletorPasta;
}

namespace pelk::utilitarios {

// How the wizards name what they save and restore.
inline const QString BancoDeDados = QStringLiteral("Banco de Dados");

// One row of a wizard's screen table.
struct TelaAssistente {
    QString Textos[3];
    QString Figuras[3];   // picture keys; empty means no picture
    QString Legenda;
    bool PainelCima = true;
    bool PainelBaixo = false;
};

class Assistente : public QDialog {
    Q_OBJECT
public:
    explicit Assistente(QWidget *pai = nullptr);

    // The controls, by their names.
    QFrame *sspCima = nullptr;
    QLabel *lblMensagem[3] = {};
    QFrame *sspBaixo = nullptr;
    QLabel *lblInterface = nullptr;
    QLabel *imgFigura[3] = {};
    QPushButton *cmdAcao[5] = {};

    qint16 intPasso = 0;
    qint16 intTela = 0;
    QVector<TelaAssistente> telas = QVector<TelaAssistente>(1000);

    // The folder the input panel points at.
    QString pastaEscolhida() const;

    // What a button does.
    virtual void cmdAcao_Click(int indice) = 0;

protected:
    // Draws screen `intTela`: pictures, lines, caption, panels, buttons and focus.
    // `ultimaTelaAtiva` is the first screen on which only "&Ok" is left.
    void desenhar(int ultimaTelaAtiva);
    void habilitarBotoes(bool sim);
    void showEvent(QShowEvent *evento) override;

private:
    SeletorPasta *m_seletor = nullptr;
    bool m_centrado = false;
};

}  // namespace pelk::utilitarios
