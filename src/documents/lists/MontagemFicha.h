#pragma once
// Small layout helps of the talão, transport and intermunicipal sheets: named boxes (with the
// most characters the user may type, never a cut of what a loaded document shows), a caption
// above its control, the sheet's tab order.
#include "LimiteDigitacao.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QSizePolicy>
#include <QWidget>

namespace pelk::documentos::montagem {

inline QLineEdit *novaCaixa(const QString &nome, QWidget *pai, int largura = 0, int maximo = 0)
{
    auto *c = new QLineEdit(pai);
    c->setObjectName(nome);
    if (largura > 0)
        c->setFixedWidth(largura);
    limitarDigitacao(c, maximo);
    return c;
}

// A caption above its control in a grid; the caption is returned (named when a name is given).
inline QLabel *campo(QGridLayout *g, int linha, int coluna, const QString &rotulo, QWidget *w,
                     const QString &nomeRotulo = QString(), int colunas = 1)
{
    auto *r = new QLabel(rotulo, w->parentWidget());
    if (!nomeRotulo.isEmpty())
        r->setObjectName(nomeRotulo);
    r->setBuddy(w);
    g->addWidget(r, linha, coluna, 1, colunas);
    g->addWidget(w, linha + 1, coluna, 1, colunas);
    return r;
}

// A control that a rule hides keeps its place, so the sheet does not jump when it comes back.
inline void guardarLugar(QWidget *w)
{
    QSizePolicy p = w->sizePolicy();
    p.setRetainSizeWhenHidden(true);
    w->setSizePolicy(p);
}

// A combo filled after the sheet is built (UF, municipalities) starts without a choice: the user
// picks an entry; the first one is never taken for a choice.
inline void semEscolhaInicial(QComboBox *combo)
{
    QObject::connect(combo->model(), &QAbstractItemModel::rowsInserted, combo,
                     [combo](const QModelIndex &, int primeira, int ultima) {
                         if (primeira == 0 && ultima + 1 == combo->count())
                             combo->setCurrentIndex(-1);
                     });
}

inline void ordemTab(const QList<QWidget *> &ordem)
{
    for (int i = 1; i < ordem.size(); ++i)
        if (ordem.at(i - 1) && ordem.at(i))
            QWidget::setTabOrder(ordem.at(i - 1), ordem.at(i));
}

}  // namespace pelk::documentos::montagem
