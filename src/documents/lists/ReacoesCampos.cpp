/*
 * Connects the widget-free field rules to the sheets' Qt widgets. FiltroTeclado is an event filter
 * owned by its box: it turns each key press into a code with codigoDaTecla, passes that code
 * through a FiltroTecla, and feeds a paste in one character at a time. ReacaoFoco, owned by its
 * control, runs a reaction when focus enters, or later through the event queue when the user
 * leaves. Controls are found by objectName through controle(), first among the form's shared
 * combos and lists and then on each sheet page. aplicar() writes a rule's Resultado back in a
 * fixed order: the text, then the warnings, then the focus.
 */
#include "ReacoesCampos.h"

#include "Dec0003.h"
#include "EdicaoTexto.h"
#include "FiltrosValores.h"
#include "LimiteDigitacao.h"
#include "Medidas.h"
#include "ModPelk.h"
#include "RegrasCNPJModelo.h"
#include "ValidadoresDocumentos.h"

#include <QClipboard>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QPalette>

namespace pelk::documentos {

namespace {

// Parented to its box, so the filter is destroyed together with the box it watches.
class FiltroTeclado : public QObject {
public:
    FiltroTeclado(QLineEdit *caixa, FiltroTecla filtro, PreparoColagem preparo)
        : QObject(caixa), m_caixa(caixa), m_filtro(std::move(filtro)), m_preparo(std::move(preparo))
    {
    }

    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        // Other objects, other event types and read-only boxes pass untouched, so a read-only box
        // keeps Qt's default handling, such as copying.
        if (objeto != m_caixa || evento->type() != QEvent::KeyPress || m_caixa->isReadOnly())
            return false;
        const int codigo = codigoDaTecla(static_cast<QKeyEvent *>(evento));
        // Copying and cutting type nothing.
        if (codigo == 0 || codigo == TeclaCopiar || codigo == TeclaRecortar)
            return false;
        // A paste is consumed here in every case, so QLineEdit's own paste never runs. For other
        // keys, a nonzero answer lets the original event through unchanged, and a zero answer
        // falls through to the lines that swallow the key.
        if (codigo == TeclaColar)
            colar();
        else if (m_filtro(qint16(codigo), m_caixa->text()) != 0)
            return false;
        evento->accept();
        return true;
    }

private:
    // Reads the clipboard, applies the optional preparo, and then lets colarComoDigitado offer
    // each character to the same filter.
    void colar()
    {
        QString texto = QGuiApplication::clipboard()->text();
        if (m_preparo)
            texto = m_preparo(texto);
        colarComoDigitado(m_caixa, texto, aceitaComoTecla(m_filtro));
    }

    QLineEdit *m_caixa;
    FiltroTecla m_filtro;
    PreparoColagem m_preparo;
};

// Only these four reasons count as the user leaving. OtherFocusReason, which focar uses,
// ActiveWindowFocusReason and PopupFocusReason run no leave rule.
bool saidaDoUsuario(Qt::FocusReason motivo)
{
    return motivo == Qt::TabFocusReason || motivo == Qt::BacktabFocusReason || motivo == Qt::MouseFocusReason
           || motivo == Qt::ShortcutFocusReason;
}

class ReacaoFoco : public QObject {
public:
    ReacaoFoco(QWidget *controle, QEvent::Type tipo, std::function<void()> reacao)
        : QObject(controle), m_controle(controle), m_tipo(tipo), m_reacao(std::move(reacao))
    {
    }

    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        if (objeto != m_controle || evento->type() != m_tipo)
            return false;
        const Qt::FocusReason motivo = static_cast<QFocusEvent *>(evento)->reason();
        if (m_tipo == QEvent::FocusIn) {
            // Focus coming back from another window or from a popup does not count as entering the
            // control.
            if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason)
                m_reacao();
        } else if (saidaDoUsuario(motivo)) {
            // After the focus has arrived where the user sent it.
            std::function<void()> reacao = m_reacao;
            // The lambda holds its own copy of the reaction. Because m_controle is the context
            // object, Qt drops the queued call if the control is destroyed before the event queue
            // reaches it.
            QMetaObject::invokeMethod(m_controle, [reacao] { reacao(); }, Qt::QueuedConnection);
        }
        // Always returns false, so the control still receives and handles its own focus event.
        return false;
    }

private:
    QWidget *m_controle;
    QEvent::Type m_tipo;
    std::function<void()> m_reacao;
};

}  // namespace

// Shortcut matches are checked before the event's text, so the platform's paste, copy and cut
// bindings map to the fixed codes. For example, 'a' gives 97, while a key whose text is not
// exactly one printable character gives 0.
int codigoDaTecla(const QKeyEvent *e)
{
    if (e->matches(QKeySequence::Paste))
        return TeclaColar;
    if (e->matches(QKeySequence::Copy))
        return TeclaCopiar;
    if (e->matches(QKeySequence::Cut))
        return TeclaRecortar;
    if (e->key() == Qt::Key_Backspace)
        return TeclaBackspace;
    const QString t = e->text();
    if (t.size() == 1 && t.at(0).isPrint())
        return t.at(0).unicode();
    return 0;
}


// A null box or an empty filter installs nothing. Drops are turned off so that dropped text cannot
// reach the box without going through the filter.
void filtrarTeclas(QLineEdit *caixa, FiltroTecla filtro, PreparoColagem preparo)
{
    if (!caixa || !filtro)
        return;
    caixa->installEventFilter(new FiltroTeclado(caixa, std::move(filtro), std::move(preparo)));
    caixa->setAcceptDrops(false);
}

void filtrarTeclasCNPJ(QLineEdit *caixa)
{
    filtrarTeclas(
        caixa, [](qint16 tecla, const QString &atual) { return filtroCNPJ(tecla, atual); },
        [](const QString &colado) { return ModPelk::tiratudo(colado, 0); });
}

void aoEntrar(QWidget *controle, std::function<void()> reacao)
{
    if (controle && reacao)
        controle->installEventFilter(new ReacaoFoco(controle, QEvent::FocusIn, std::move(reacao)));
}

void aoSair(QWidget *controle, std::function<void()> reacao)
{
    if (controle && reacao)
        controle->installEventFilter(new ReacaoFoco(controle, QEvent::FocusOut, std::move(reacao)));
}

// Returns the first match: a shared control hides any page child with the same name. Sheets from
// FichaEntradas through FichaIntermunicipal that have no page are skipped.
QWidget *controle(formulario::Dec0003 &f, const QString &nome)
{
    if (nome.isEmpty())
        return nullptr;
    // The rules name the form's shared combos and lists too: those are reached by their members.
    for (QWidget *w : {static_cast<QWidget *>(f.cmbUFRem()), static_cast<QWidget *>(f.CmbSUFDest()),
                       static_cast<QWidget *>(f.CmbUFTransp()), static_cast<QWidget *>(f.CmbMunicipios()),
                       static_cast<QWidget *>(f.LtvEntradas()), static_cast<QWidget *>(f.LtvSaidas()),
                       static_cast<QWidget *>(f.LsvNFtrans()), static_cast<QWidget *>(f.LtvTaloes()),
                       static_cast<QWidget *>(f.LtvECF()), static_cast<QWidget *>(f.LtvST()),
                       static_cast<QWidget *>(f.LstSubst())})
        if (w && w->objectName() == nome)
            return w;
    // The rest are the document sheets' own controls, on the pages this library built.
    for (int ficha = formulario::FichaEntradas; ficha <= formulario::FichaIntermunicipal; ++ficha)
        if (QWidget *pagina = f.pagina(ficha))
            if (QWidget *w = pagina->findChild<QWidget *>(nome))
                return w;
    return nullptr;
}

QLineEdit *caixa(formulario::Dec0003 &f, const QString &nome)
{
    return qobject_cast<QLineEdit *>(controle(f, nome));
}

bool focar(formulario::Dec0003 &f, const QString &nome)
{
    QWidget *w = controle(f, nome);
    if (!w || !w->isVisible() || !w->isEnabled() || w->focusPolicy() == Qt::NoFocus)
        return false;
    if (auto *c = qobject_cast<QLineEdit *>(w); c && c->isReadOnly())
        return false;
    // OtherFocusReason is not a user reason, so moving the focus here never fires the leave rule
    // of the control the focus came from.
    w->setFocus(Qt::OtherFocusReason);
    return true;
}

void aplicar(formulario::Dec0003 &f, const Resultado &r, QLineEdit *caixa)
{
    // Sets the text only when it differs, so an unchanged box is left exactly as it is.
    if (caixa && r.texto && caixa->text() != *r.texto)
        caixa->setText(*r.texto);
    r.mostrar();
    if (!r.foco.isEmpty())
        focar(f, r.foco);
}

void tornarSomenteLeitura(QLineEdit *caixa)
{
    if (!caixa)
        return;
    caixa->setReadOnly(true);
    caixa->setFocusPolicy(Qt::NoFocus);
    QPalette p = caixa->palette();
    // Painting the Base with the Window colour makes the box look grey. NoFocus keeps it out of
    // the tab order and makes focar refuse it.
    p.setColor(QPalette::Base, p.color(QPalette::Window));
    caixa->setPalette(p);
}

void configurarCaixasNumericas(formulario::Dec0003 &f, int ficha)
{
    for (const CaixaNumerica &c : caixasNumericas()) {
        if (c.folha != ficha)
            continue;
        // Table entries whose box no sheet built are skipped without any error.
        QLineEdit *caixa = documentos::caixa(f, c.nome);
        if (!caixa)
            continue;
        limitarDigitacao(caixa, c.maximo);
        if (c.filtro == Filtro::Valor)
            caixa->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (c.somenteLeitura)
            tornarSomenteLeitura(caixa);
        const Filtro filtro = c.filtro;
        // The filter captures only the Filtro value and ignores the box's current text.
        filtrarTeclas(caixa, [filtro](qint16 tecla, const QString &) { return filtrarTecla(filtro, tecla); });
    }
}

QMap<QString, QString> valoresDaFicha(formulario::Dec0003 &f, int ficha)
{
    QMap<QString, QString> valores;
    // A box that cannot be found is left out of the map; it is not stored with an empty text.
    for (const QString &nome : caixasValor(ficha))
        if (QLineEdit *c = caixa(f, nome))
            valores.insert(nome, c->text());
    return valores;
}

QLineEdit *novaCaixaData(const QString &nome, QWidget *pai)
{
    auto *c = new QLineEdit(pai);
    c->setObjectName(nome);
    // The mask holds the box to its ten places, and the box is as wide as they are in its font.
    c->setInputMask(QStringLiteral("99/99/9999;_"));
    digitarDoInicio(c);
    c->setFixedWidth(larguraParaTexto(c, QStringLiteral("99/99/9999")));
    return c;
}

QString textoData(const QLineEdit *caixa)
{
    // displayText keeps the mask's blanks, so an empty box reads "__/__/____", whereas text()
    // would drop them.
    return caixa ? caixa->displayText() : QString();
}

QString textoCampo(formulario::Dec0003 &f, const QString &nome)
{
    if (QLineEdit *c = caixa(f, nome))
        return c->inputMask().isEmpty() ? c->text() : textoData(c);
    return QString();
}

void mostrarDescricao(QLineEdit *caixa, const QString &descricao)
{
    if (!caixa)
        return;
    caixa->setText(descricao);
    caixa->setCursorPosition(0);
    caixa->setToolTip(descricao);
}

void escolherUF(QComboBox *uf, const QString &codigo)
{
    if (!uf)
        return;
    const QString c = codigo.trimmed().toUpper();
    // Takes the first entry whose first three characters, trimmed and upper-cased, equal the code:
    // "QX - ARDENA" gives "QX". An empty or unmatched code leaves the index at -1.
    int indice = -1;
    // An entry begins with its code: "QX - ARDENA".
    for (int i = 0; !c.isEmpty() && indice < 0 && i < uf->count(); ++i)
        if (uf->itemText(i).left(3).trimmed().toUpper() == c)
            indice = i;
    uf->setCurrentIndex(indice);
}

}  // namespace pelk::documentos
