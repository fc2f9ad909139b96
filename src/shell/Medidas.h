#pragma once
// Window and control sizes are laid down in twips (1/1440 inch); the screen's logical
// resolution turns them into pixels.
#include <QGuiApplication>
#include <QScreen>
#include <QtMath>

namespace pelk::shell {

inline int twips(double valor)
{
    const QScreen *tela = QGuiApplication::primaryScreen();
    const double dpi = tela ? tela->logicalDotsPerInchX() : 96.0;
    return qRound(valor * dpi / 1440.0);
}

}  // namespace pelk::shell
