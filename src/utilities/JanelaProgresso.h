#pragma once
// The window that follows the long work of a utility (the backup set and its copy, the
// compaction): one line saying what is being done, a bar and "&Cancelar". The work runs in the
// click that started it; the window's progress callback moves the bar and lets the window answer,
// and a Cancelar confirmed by the user stops the work at its next report.
#include "Progresso.h"

#include <QDialog>
#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;

namespace pelk::utilitarios {

class JanelaProgresso : public QDialog {
    Q_OBJECT
public:
    // `confirmar` asks the user whether to stop (true: stop); it runs only once Cancelar was pressed.
    JanelaProgresso(const QString &titulo, const QString &texto, std::function<bool()> confirmar,
                    QWidget *pai = nullptr);

    // The callback to hand to the work; it lives as long as the window.
    Progresso progresso();
    // The user confirmed the Cancelar: the work was told to stop.
    bool cancelada() const { return m_cancelada; }

    QLabel *lblTexto = nullptr;
    QProgressBar *barra = nullptr;
    QPushButton *cmdCancelar = nullptr;

protected:
    // Esc and the close box are a Cancelar.
    void reject() override;

private:
    bool avancar(qint64 feito, qint64 total);

    std::function<bool()> m_confirmar;
    bool m_pedido = false;
    bool m_cancelada = false;
};

}  // namespace pelk::utilitarios
