#include "EdicaoTexto.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>

#include <algorithm>

namespace pelk {

namespace {

class MenuEdicaoAplicacao : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        if (evento->type() != QEvent::ContextMenu)
            return false;
        auto *caixa = qobject_cast<QLineEdit *>(objeto);
        // A spin box offers its own menu (with its steps) for the box inside it.
        if (!caixa || caixa->contextMenuPolicy() != Qt::DefaultContextMenu
            || qobject_cast<QAbstractSpinBox *>(caixa->parentWidget()))
            return false;
        QMenu *menu = menuEdicao(caixa, caixa);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(static_cast<QContextMenuEvent *>(evento)->globalPos());
        evento->accept();
        return true;
    }
};

// Nothing typed into a masked box: no letter or digit among its places (the mask's own
// separators are no typing).
bool nadaDigitado(const QLineEdit *caixa)
{
    const QString texto = caixa->text();
    return std::none_of(texto.begin(), texto.end(), [](QChar c) { return c.isLetterOrNumber(); });
}

class InicioDaMascara : public QObject {
public:
    explicit InicioDaMascara(QLineEdit *caixa) : QObject(caixa), m_caixa(caixa)
    {
        // setText leaves the cursor after the last place of the mask, where nothing can be typed.
        connect(caixa, &QLineEdit::textChanged, this, [this] {
            if (nadaDigitado(m_caixa) && m_caixa->cursorPosition() != 0)
                m_caixa->setCursorPosition(0);
        });
    }

    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        if (objeto != m_caixa
            || (evento->type() != QEvent::MouseButtonPress && evento->type() != QEvent::MouseButtonDblClick))
            return false;
        if (static_cast<QMouseEvent *>(evento)->button() != Qt::LeftButton || !nadaDigitado(m_caixa))
            return false;
        // The application has already given the box the focus for this click.
        m_caixa->deselect();
        m_caixa->setCursorPosition(0);
        evento->accept();
        return true;
    }

private:
    QLineEdit *m_caixa;
};

}  // namespace

void instalarMenuEdicao()
{
    static const QString Nome = QStringLiteral("pelk_menuEdicao");
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || app->findChild<QObject *>(Nome, Qt::FindDirectChildrenOnly))
        return;
    auto *filtro = new MenuEdicaoAplicacao(app);
    filtro->setObjectName(Nome);
    app->installEventFilter(filtro);
}

QMenu *menuEdicao(QLineEdit *caixa, QWidget *pai)
{
    auto *menu = new QMenu(pai);
    menu->setObjectName(QStringLiteral("menuEdicao"));
    const bool mostraTexto = caixa->echoMode() == QLineEdit::Normal;
    const bool editavel = !caixa->isReadOnly() && caixa->isEnabled();

    QAction *recortar = menu->addAction(QStringLiteral("Recortar"), caixa, &QLineEdit::cut);
    recortar->setEnabled(editavel && mostraTexto && caixa->hasSelectedText());
    QAction *copiar = menu->addAction(QStringLiteral("Copiar"), caixa, &QLineEdit::copy);
    copiar->setEnabled(mostraTexto && caixa->hasSelectedText());
    QAction *colar = menu->addAction(QStringLiteral("Colar"), caixa, [caixa] {
        // As the shortcut does, so the box's own way of taking a paste applies.
        caixa->setFocus(Qt::OtherFocusReason);
        QKeyEvent tecla(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QString(QChar(22)));
        QCoreApplication::sendEvent(caixa, &tecla);
    });
    colar->setEnabled(editavel && !QGuiApplication::clipboard()->text().isEmpty());
    menu->addSeparator();
    QAction *tudo = menu->addAction(QStringLiteral("Selecionar tudo"), caixa, &QLineEdit::selectAll);
    tudo->setEnabled(!caixa->displayText().isEmpty());
    return menu;
}

namespace {

// Both pastes: each character offered to the box's filter with the box's text as it would stand
// then. The selection gives way before the first character is judged (`selecaoCedeLogo`, as a
// typed key does in a box that counts what it will hold) or only when one is taken.
void colarPorCaractere(QLineEdit *caixa, const QString &texto, const CaractereDigitado &digitado,
                       bool selecaoCedeLogo)
{
    if (!caixa || caixa->isReadOnly() || !digitado)
        return;
    QString atual = caixa->text();
    int cursor = caixa->cursorPosition();
    int inicioSelecao = caixa->hasSelectedText() ? caixa->selectionStart() : -1;
    const int tamanhoSelecao = int(caixa->selectedText().size());
    const auto cederSelecao = [&] {
        if (inicioSelecao < 0)
            return;
        atual.remove(inicioSelecao, tamanhoSelecao);
        cursor = inicioSelecao;
        inicioSelecao = -1;
    };
    if (selecaoCedeLogo)
        cederSelecao();
    QString aceitos;
    for (const QChar c : texto) {
        const QChar tomado = digitado(c, atual);
        if (tomado.isNull())
            continue;
        cederSelecao();
        atual.insert(cursor++, tomado);
        aceitos.append(tomado);
    }
    if (!aceitos.isEmpty())
        caixa->insert(aceitos);
}

}  // namespace

void colarComoDigitado(QLineEdit *caixa, const QString &texto, const AceitaCaractere &aceita)
{
    if (!aceita)
        return;
    colarPorCaractere(
        caixa, texto, [&aceita](QChar c, const QString &atual) { return aceita(c, atual) ? c : QChar(); }, false);
}

void colarComoDigitadoNaCaixa(QLineEdit *caixa, const QString &texto, const CaractereDigitado &digitado)
{
    colarPorCaractere(caixa, texto, digitado, true);
}

AceitaCaractere aceitaComoTecla(FiltroCodigoTecla filtro)
{
    return [filtro = std::move(filtro)](QChar c, const QString &atual) {
        const int codigo = c.unicode();
        return c.isPrint() && codigo < 0x8000 && filtro(qint16(codigo), atual) != 0;
    };
}

void digitarDoInicio(QLineEdit *caixaMascarada)
{
    if (!caixaMascarada)
        return;
    caixaMascarada->installEventFilter(new InicioDaMascara(caixaMascarada));
}

}  // namespace pelk
