#pragma once
// Between the assessment sheet's widgets (FichaApuracao.cpp) and its procedures
// (ProcedimentosFichaApuracao.cpp): not for other libraries.
#include "RegrasFichaApuracao.h"

#include <QHash>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>

class QLineEdit;
class QWidget;

namespace pelk::formulario {
class Dec0003;
struct ProcedimentosApuracao;
}

namespace pelk::apuracao::ficha {

// The sheet's widgets as its builder makes them, kept on the sheet's page for the procedures
// (Dec0003::controlesDaFicha): the blocks, captions and boxes under the names the layout rules
// give them (RegrasFichaApuracao.h), and the boxes by item.
class ControlesFichaApuracao : public QObject {
public:
    explicit ControlesFichaApuracao(QWidget *pagina);
    // Kept under its objectName.
    void guardar(QWidget *controle);
    void guardarCaixa(int item, QLineEdit *caixa);
    // nullptr for a name or item the sheet has no control for.
    QWidget *porNome(const QString &nome) const { return m_porNome.value(nome); }
    QLineEdit *caixa(int item) const { return m_caixas.value(item); }

private:
    QHash<QString, QPointer<QWidget>> m_porNome;
    QMap<int, QPointer<QLineEdit>> m_caixas;
};

// Those of the form's assessment sheet; nullptr when the form has none.
ControlesFichaApuracao *controlesFicha(formulario::Dec0003 &f);

// Binds the Change and LostFocus rules of the sheet's boxes to the item map; they go with
// `contexto`.
void ligarRegrasDasCaixas(formulario::Dec0003 &f, QObject *contexto);

// Locks or unlocks a box and gives it its text colour.
void travar(QWidget *caixa, const Travamento &travamento);

// The procedures of the sheet the form calls, but the other-credit detail's load.
void preencherProcedimentos(formulario::ProcedimentosApuracao &procedimentos);

}  // namespace pelk::apuracao::ficha
