#include "CaixaValor.h"
#include "ValoresFormulario.h"

#include "EdicaoTexto.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>

namespace pelk::formulario {

CaixaValor::CaixaValor(MapaItens *mapa, int item, const QString &nome, QWidget *pai, MapaItens::Formato formato)
    : QLineEdit(pai), m_mapa(mapa), m_item(item), m_formato(formato)
{
    setObjectName(nome);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (m_mapa) {
        connect(m_mapa, &MapaItens::Change, this, [this](int mudou) {
            if (mudou == m_item && !m_digitando)
                mostrar();
        });
        connect(this, &QLineEdit::textEdited, this, [this](const QString &texto) {
            if (!m_mapa)
                return;
            m_digitando = true;
            m_mapa->definirTexto(m_item, texto);
            m_digitando = false;
        });
    }
    mostrar();
}

void CaixaValor::mostrar()
{
    const QString novo = m_mapa ? m_mapa->texto(m_item, m_formato) : QString();
    if (text() != novo)
        setText(novo);
}

void CaixaValor::keyPressEvent(QKeyEvent *evento)
{
    if (m_filtrar && !isReadOnly()) {
        // A paste is taken as typed, through the same filter; copying and cutting type nothing.
        if (evento->matches(QKeySequence::Paste)) {
            colarComoDigitado(this, QGuiApplication::clipboard()->text(),
                              aceitaComoTecla([](qint16 codigo, const QString &) { return CampoValor(codigo); }));
            evento->accept();
            return;
        }
        int codigo = 0;
        if (evento->key() == Qt::Key_Backspace)
            codigo = 8;
        else if (evento->text().size() == 1 && evento->text().at(0).isPrint())
            codigo = evento->text().at(0).unicode();
        // Enter, Tab and Escape are left to the form (Enter moves to the next field).
        if (codigo != 0 && CampoValor(qint16(codigo)) == 0) {
            evento->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(evento);
}

void CaixaValor::focusOutEvent(QFocusEvent *evento)
{
    QLineEdit::focusOutEvent(evento);
    // Switching windows or opening a menu is no leaving of the field.
    if (m_mapa && evento->reason() != Qt::ActiveWindowFocusReason && evento->reason() != Qt::PopupFocusReason)
        m_mapa->sair(m_item);
}

}  // namespace pelk::formulario
