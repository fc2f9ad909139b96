#pragma once
// Sizes of the declaration form's amount boxes and grids, from the font they show (Medidas.h):
// a sheet laid out with these keeps every amount and every column title whole with any font.
#include "GradeDados.h"
#include "Medidas.h"
#include "Moeda.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>

namespace pelk::formulario {

// The widest text an amount box shows: the largest amount the program accepts.
inline QString amostraValor()
{
    return Moeda::maximo().padrao();
}

// An amount box just wide enough for the largest amount.
inline void larguraDeValor(QLineEdit *caixa)
{
    caixa->setFixedWidth(larguraParaTexto(caixa, amostraValor()));
}

// A grid column as wide as the widest of these texts (its title among them), cell margins
// included.
inline int larguraColuna(const QWidget *grade, const QStringList &textos)
{
    const QFontMetrics fm(grade->font());
    int maior = 0;
    for (const QString &t : textos)
        maior = qMax(maior, fm.horizontalAdvance(t));
    return maior + 2 * fm.averageCharWidth() + 8;
}

// The grid never gets narrower than its columns as they are set now (every title and value
// whole); the last column takes what the layout gives beyond that.
inline void colunasInteiras(GradeDados *g)
{
    QHeaderView *h = g->horizontalHeader();
    h->setStretchLastSection(true);
    int soma = 0;
    for (int c = 0; c < h->count(); ++c) {
        if (g->isColumnHidden(c))
            continue;
        const int largura = qMax(g->columnWidth(c), h->sectionSizeHint(c));
        g->setColumnWidth(c, largura);
        soma += largura;
    }
    if (g->verticalHeader()->isVisible())
        soma += g->verticalHeader()->sizeHint().width();
    g->setMinimumWidth(soma + 2 * g->frameWidth());
}

// A grid as tall as its title row and this many rows: no vertical scroll bar.
inline void alturaParaLinhas(GradeDados *g, int linhas)
{
    g->verticalHeader()->hide();
    const int altura = g->horizontalHeader()->sizeHint().height()
                       + linhas * g->verticalHeader()->defaultSectionSize() + 2 * g->frameWidth() + 2;
    g->setFixedHeight(altura);
}

}  // namespace pelk::formulario
