#include "CaixaMensagem.h"
#include "Mensagens.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QMessageBox>
#include <QPushButton>
#include <cstdlib>

namespace pelk {

namespace {

// How wide a box must be for its title bar to show the whole title.
int larguraTitulo(const QString &titulo)
{
    // Title bars draw their text in bold; beside it they hold the window's icon and its close
    // button, each about two lines of text wide, and a margin at either end.
    QFont fonte = QApplication::font();
    fonte.setBold(true);
    const QFontMetrics fm(fonte);
    return fm.horizontalAdvance(titulo) + 6 * fm.height();
}

// The box the user answers. A question without a Cancelar button (Sim / Não, Anular / Repetir /
// Ignorar) is answered only by one of its buttons: Escape and the window's close button do
// nothing there, so that no answer is ever taken for one the user did not give. A box with
// Cancelar takes Escape for Cancelar, a box with one button for that button.
class CaixaMensagem : public QMessageBox {
public:
    CaixaMensagem(QWidget *pai, bool semEscape) : QMessageBox(pai), m_semEscape(semEscape) {}

    // The box is at least as wide as its title bar needs for the whole title.
    void larguraParaTitulo()
    {
        auto *botoes = findChild<QDialogButtonBox *>();
        if (!botoes || !layout())
            return;
        const QMargins margens = layout()->contentsMargins();
        botoes->setMinimumWidth(larguraTitulo(windowTitle()) - margens.left() - margens.right());
    }

protected:
    void keyPressEvent(QKeyEvent *evento) override
    {
        if (m_semEscape && evento->matches(QKeySequence::Cancel)) {
            evento->accept();
            return;
        }
        QMessageBox::keyPressEvent(evento);
    }

    void closeEvent(QCloseEvent *evento) override
    {
        if (m_semEscape) {
            evento->ignore();
            return;
        }
        QMessageBox::closeEvent(evento);
    }

private:
    bool m_semEscape;
};

class ServicoPadrao : public ServicoMensagens {
public:
    Resposta mostrar(const Mensagem &m) override
    {
        const bool semEscape = m.botoes == Botoes::SimNao || m.botoes == Botoes::AbortarRepetirIgnorar;
        CaixaMensagem caixa(QApplication::activeWindow(), semEscape);
        caixa.setWindowTitle(m.titulo.isEmpty() ? tituloPadrao() : m.titulo);
        caixa.setText(QString(m.texto).replace(QLatin1String("\r\n"), QLatin1String("\n"))
                          .replace(QLatin1Char('\r'), QLatin1Char('\n')));
        switch (m.icone) {
        case Icone::Nenhum: caixa.setIcon(QMessageBox::NoIcon); break;
        case Icone::Critico: caixa.setIcon(QMessageBox::Critical); break;
        case Icone::Pergunta: caixa.setIcon(QMessageBox::Question); break;
        case Icone::Exclamacao: caixa.setIcon(QMessageBox::Warning); break;
        case Icone::Informacao: caixa.setIcon(QMessageBox::Information); break;
        }
        struct B { QMessageBox::StandardButton b; Resposta r; const char *texto; };
        QList<B> botoes;
        switch (m.botoes) {
        case Botoes::Ok: botoes = {{QMessageBox::Ok, Resposta::Ok, "OK"}}; break;
        case Botoes::OkCancelar:
            botoes = {{QMessageBox::Ok, Resposta::Ok, "OK"}, {QMessageBox::Cancel, Resposta::Cancelar, "Cancelar"}};
            break;
        case Botoes::AbortarRepetirIgnorar:
            botoes = {{QMessageBox::Abort, Resposta::Abortar, "Anular"}, {QMessageBox::Retry, Resposta::Repetir, "Repetir"},
                      {QMessageBox::Ignore, Resposta::Ignorar, "Ignorar"}};
            break;
        case Botoes::SimNaoCancelar:
            botoes = {{QMessageBox::Yes, Resposta::Sim, "Sim"}, {QMessageBox::No, Resposta::Nao, "Não"},
                      {QMessageBox::Cancel, Resposta::Cancelar, "Cancelar"}};
            break;
        case Botoes::SimNao:
            botoes = {{QMessageBox::Yes, Resposta::Sim, "Sim"}, {QMessageBox::No, Resposta::Nao, "Não"}};
            break;
        case Botoes::RepetirCancelar:
            botoes = {{QMessageBox::Retry, Resposta::Repetir, "Repetir"}, {QMessageBox::Cancel, Resposta::Cancelar, "Cancelar"}};
            break;
        }
        QMessageBox::StandardButtons todos;
        for (const B &b : botoes)
            todos |= b.b;
        caixa.setStandardButtons(todos);
        for (const B &b : botoes)
            caixa.button(b.b)->setText(QString::fromUtf8(b.texto));
        caixa.setDefaultButton(botoes.first().b);
        caixa.larguraParaTitulo();
        // A box over a busy pointer must still be usable.
        const bool ocupado = QGuiApplication::overrideCursor() != nullptr;
        if (ocupado)
            QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
        const int escolhido = caixa.exec();
        if (ocupado)
            QGuiApplication::restoreOverrideCursor();
        for (const B &b : botoes)
            if (escolhido == b.b)
                return b.r;
        // Escape or the window's close button on a box that takes them (see CaixaMensagem).
        return m.botoes == Botoes::Ok ? Resposta::Ok : Resposta::Cancelar;
    }

    [[noreturn]] void encerrar(int codigo) override
    {
        std::exit(codigo);
    }
};

void mostrarCursorEspera()
{
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

void restaurarCursores()
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return;
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

}  // namespace

void instalarCaixasMensagem()
{
    static ServicoPadrao s;
    definirServicoPadrao(&s);
    definirCursores(mostrarCursorEspera, restaurarCursores);
}

}  // namespace pelk
