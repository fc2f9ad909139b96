#include "JanelaProgresso.h"

#include "Medidas.h"
#include "Mensagens.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace pelk::utilitarios {

JanelaProgresso::JanelaProgresso(const QString &titulo, const QString &texto, std::function<bool()> confirmar,
                                 QWidget *pai)
    : QDialog(pai, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_confirmar(std::move(confirmar))
{
    setObjectName(QStringLiteral("JanelaProgresso"));
    setWindowTitle(titulo);
    // Nothing else of the program may be used while the work runs in this window's events: the
    // wizard's own buttons would remove the very files being written.
    setWindowModality(Qt::ApplicationModal);

    lblTexto = new QLabel(texto, this);
    lblTexto->setObjectName(QStringLiteral("lblTexto"));
    lblTexto->setWordWrap(true);
    barra = new QProgressBar(this);
    barra->setObjectName(QStringLiteral("barra"));
    barra->setRange(0, int(Andamento::Escala));
    barra->setValue(0);
    cmdCancelar = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("&Cancelar"), this);
    cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    cmdCancelar->setAutoDefault(false);
    connect(cmdCancelar, &QPushButton::clicked, this, [this] { m_pedido = true; });

    auto *linhaBotao = new QHBoxLayout;
    linhaBotao->addStretch(1);
    linhaBotao->addWidget(cmdCancelar);
    auto *col = new QVBoxLayout(this);
    col->addWidget(lblTexto);
    col->addWidget(barra);
    col->addLayout(linhaBotao);
    // About fifty characters wide, whatever the font.
    setMinimumWidth(larguraParaTexto(lblTexto, QString(50, QLatin1Char('M'))));
}

Progresso JanelaProgresso::progresso()
{
    return [this](qint64 feito, qint64 total) { return avancar(feito, total); };
}

void JanelaProgresso::reject()
{
    m_pedido = true;
}

bool JanelaProgresso::avancar(qint64 feito, qint64 total)
{
    if (m_cancelada)
        return false;
    barra->setValue(total > 0 ? int(feito * Andamento::Escala / total) : 0);
    // The bar moves and Cancelar answers while the work waits here.
    QCoreApplication::processEvents();
    if (m_pedido) {
        m_pedido = false;
        cursorPadrao();
        m_cancelada = m_confirmar ? m_confirmar() : true;
        if (!m_cancelada)
            cursorEspera();
    }
    return !m_cancelada;
}

}  // namespace pelk::utilitarios
