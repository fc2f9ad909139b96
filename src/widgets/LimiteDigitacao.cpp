#include "LimiteDigitacao.h"

#include <QLineEdit>

namespace pelk {

LimiteDigitacao::LimiteDigitacao(QLineEdit *caixa, int maximo)
    : QValidator(caixa), m_caixa(caixa), m_maximo(maximo), m_anterior(caixa->text())
{
    // Read from the box, not from the signal: a reaction to the change may have written the box
    // again before this one runs.
    connect(caixa, &QLineEdit::textChanged, this, [this] { m_anterior = m_caixa->text(); });
}

QValidator::State LimiteDigitacao::validate(QString &texto, int &posicao) const
{
    // setText starts the box's undo history afresh, a user's edit adds to it: a text the
    // program wrote is taken whole.
    if (m_maximo <= 0 || !m_caixa->isUndoAvailable())
        return Acceptable;
    // An over-long text may shrink and be edited within its length, never grow.
    const int teto = qMax(m_maximo, int(m_anterior.size()));
    const int excesso = int(texto.size()) - teto;
    if (excesso <= 0)
        return Acceptable;
    // What was inserted ends at the cursor: its end goes, so a paste keeps what fits.
    if (posicao < excesso)
        return Invalid;
    QString cortado = texto;
    cortado.remove(posicao - excesso, excesso);
    // Nothing of it fits: the edit is refused and the box left as it was, without a change
    // signal (the box's own undo, not a rewrite).
    if (cortado == m_anterior)
        return Invalid;
    texto = cortado;
    posicao -= excesso;
    return Acceptable;
}

namespace {

// The box's own limit; nullptr when it has none.
LimiteDigitacao *limiteDa(QLineEdit *caixa)
{
    auto *limite = caixa->findChild<LimiteDigitacao *>(QString(), Qt::FindDirectChildrenOnly);
    return limite && caixa->validator() == limite ? limite : nullptr;
}

}  // namespace

void limitarDigitacao(QLineEdit *caixa, int maximo)
{
    if (!caixa)
        return;
    if (LimiteDigitacao *atual = limiteDa(caixa)) {
        if (maximo > 0) {
            atual->setMaximo(maximo);
        } else {
            caixa->setValidator(nullptr);
            delete atual;
        }
        return;
    }
    if (maximo > 0)
        caixa->setValidator(new LimiteDigitacao(caixa, maximo));
}

int limiteDigitacao(const QLineEdit *caixa)
{
    const auto *limite = caixa ? qobject_cast<const LimiteDigitacao *>(caixa->validator()) : nullptr;
    return limite ? limite->maximo() : 0;
}

}  // namespace pelk
