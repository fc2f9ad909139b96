#pragma once
// Presses "&Cancelar" of a utility's progress window while the work runs: the work pumps the
// events at each report, and a zero timer owned by the form under test looks for the window
// there, presses its button once and stops.
#include "JanelaProgresso.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

inline void cancelarNoTrabalho(QObject *dono)
{
    auto *t = new QTimer(dono);
    t->setInterval(0);
    QObject::connect(t, &QTimer::timeout, t, [t] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *j = qobject_cast<pelk::utilitarios::JanelaProgresso *>(w); j && j->isVisible()) {
                t->stop();
                j->cmdCancelar->click();
                return;
            }
    });
    t->start();
}
