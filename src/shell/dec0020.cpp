#include "dec0020.h"
#include "Erro.h"
#include "MDIPELK.h"
#include "ModPelk.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QTimer>

dec0020::dec0020(QWidget *parent)
    // Not kept above other windows: a box the start-up shows (a database that is refused, the
    // program already running) must come out on top of it.
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("dec0020"));
    setWindowTitle(QStringLiteral("PELK"));
    // The splash is one picture of a fixed size, about 4.4 by 2.75 inches on any screen; it holds
    // no control whose text could be cut.
    const QScreen *tela = QGuiApplication::primaryScreen();
    const double dpi = tela ? tela->logicalDotsPerInchX() : 96.0;
    setFixedSize(qRound(4.365 * dpi), qRound(2.75 * dpi));
    if (tela) {
        QRect r(QPoint(), size());
        r.moveCenter(tela->availableGeometry().center());
        move(r.topLeft());
    }
}

namespace {
std::chrono::milliseconds g_pausa{1000};
}  // namespace

void dec0020::definirPausa(std::chrono::milliseconds pausa) { g_pausa = pausa; }

bool dec0020::Form_Activate()
{
    try {
        QCoreApplication::processEvents();
        // A connection that cannot be opened has been reported and ends the program there.
        if (!ModPelk::AbreBd())
            return false;
        QCoreApplication::processEvents();
        ModPelk::Corrige_Banco();
        ModPelk::AtualizarTabelaDominio();
        ModPelk::AtualizaTabelaDeDados();
        ModPelk::CriarEstruturaAnexos();
        QTimer::singleShot(g_pausa, this, &dec0020::abrirPrincipal);
        return true;
    }
    PELK_TRAP("dec0020", "Form_Activate")
    return false;
}

void dec0020::abrirPrincipal()
{
    MDIPELK *principal = nullptr;
    try {
        principal = new MDIPELK;
        principal->show();
        principal->MDIForm_Load();
        close();
    }
    PELK_TRAP("dec0020", "Form_Activate")
    emit principalAberta(principal);
}

void dec0020::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = rect();
    QLinearGradient fundo(r.topLeft(), r.bottomRight());
    fundo.setColorAt(0, QColor(0, 0, 96));
    fundo.setColorAt(1, QColor(0, 0, 40));
    p.fillRect(r, fundo);
    p.setPen(QPen(QColor(200, 200, 230), 2));
    p.drawRect(r.adjusted(1, 1, -1, -1));

    const qreal h = r.height();
    QFont marca(QStringLiteral("Verdana"));
    marca.setBold(true);
    marca.setPixelSize(qRound(h * 0.30));
    p.setFont(marca);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, h * 0.08, r.width(), h * 0.40), Qt::AlignCenter, QStringLiteral("PELK"));

    QFont subtitulo(QStringLiteral("Verdana"));
    subtitulo.setPixelSize(qRound(h * 0.075));
    p.setFont(subtitulo);
    p.setPen(QColor(220, 220, 255));
    p.drawText(QRectF(0, h * 0.50, r.width(), h * 0.12), Qt::AlignCenter,
               QStringLiteral("Declaração de Ulmaranda"));

    QFont rodape(QStringLiteral("Verdana"));
    rodape.setPixelSize(qRound(h * 0.055));
    p.setFont(rodape);
    p.setPen(QColor(180, 180, 220));
    p.drawText(QRectF(0, h * 0.70, r.width(), h * 0.10), Qt::AlignCenter, ModPelk::TituloPrograma);
    p.drawText(QRectF(0, h * 0.82, r.width(), h * 0.10), Qt::AlignCenter,
               QStringLiteral("Carregando o banco de dados…"));
}
