#pragma once
// The typing limit of a text box: the most characters the user may give the box by typing,
// pasting or dropping. It limits the user only. What the program writes with setText (a stored
// document number, an amount, a name from an import) is shown whole, however long, so loading a
// stored row and saving it unchanged stores exactly what was there.
//
// A box whose text is already longer than its limit stays editable: deleting, and replacing a
// selection by what fits in its place, are accepted; only growth beyond the limit is refused.
// A key that does not fit is dropped silently (the box keeps its text); a paste that does not
// fit keeps what fits of its beginning. The box's key filters and input masks act first, as
// before: the limit sees only what they let through.
#include <QString>
#include <QValidator>

class QLineEdit;

namespace pelk {

class LimiteDigitacao : public QValidator {
    Q_OBJECT
public:
    // Installed by limitarDigitacao(); the box owns it.
    LimiteDigitacao(QLineEdit *caixa, int maximo);

    int maximo() const { return m_maximo; }
    void setMaximo(int maximo) { m_maximo = maximo; }

    State validate(QString &texto, int &posicao) const override;

private:
    QLineEdit *m_caixa;
    int m_maximo;
    QString m_anterior;   // the box's text before the change being validated
};

// Sets the typing limit of the box; 0 (or less) takes it away. Call it instead of
// QLineEdit::setMaxLength, which also cuts what the program writes.
void limitarDigitacao(QLineEdit *caixa, int maximo);
// The box's typing limit; 0 when it has none.
int limiteDigitacao(const QLineEdit *caixa);

}  // namespace pelk
