#include "Medidas.h"
#include "ListView.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QtMath>

namespace pelk {

int larguraPara(const QLineEdit *caixa, const QString &modelo)
{
    // The same sum the line edit makes for its own size hint, with the model text in place of
    // its guess; the cursor at the end of the text must fit too, or the text scrolls.
    const_cast<QLineEdit *>(caixa)->ensurePolished();
    const QFontMetrics fm(caixa->font());
    const QMargins texto = caixa->textMargins();
    const QMargins conteudo = caixa->contentsMargins();
    const int margemInterna = 2;
    QStyle *estilo = caixa->style();
    const int w = fm.horizontalAdvance(modelo) + 2 * margemInterna + texto.left() + texto.right() + conteudo.left()
                  + conteudo.right() + estilo->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, caixa) + 1;
    const int h = qMax(fm.height(), 14) + 2 + texto.top() + texto.bottom() + conteudo.top() + conteudo.bottom();
    QStyleOptionFrame opcao;
    opcao.initFrom(caixa);
    opcao.rect = caixa->contentsRect();
    opcao.lineWidth = caixa->hasFrame() ? estilo->pixelMetric(QStyle::PM_DefaultFrameWidth, &opcao, caixa) : 0;
    opcao.midLineWidth = 0;
    opcao.state |= QStyle::State_Sunken;
    if (caixa->isReadOnly())
        opcao.state |= QStyle::State_ReadOnly;
    opcao.features = QStyleOptionFrame::None;
    return estilo->sizeFromContents(QStyle::CT_LineEdit, &opcao, QSize(w, h), caixa).width();
}

void larguraFixaPara(QLineEdit *caixa, const QString &modelo)
{
    caixa->setFixedWidth(larguraPara(caixa, modelo));
}

int alturaLinhas(const QWidget *w, double linhas)
{
    return qCeil(QFontMetricsF(w->font()).lineSpacing() * linhas);
}

int alturaLista(const QAbstractItemView *lista, int linhas)
{
    const_cast<QAbstractItemView *>(lista)->ensurePolished();
    const QFontMetrics fm(lista->font());
    const int icone = lista->iconSize().isValid() ? lista->iconSize().height()
                                                   : lista->style()->pixelMetric(QStyle::PM_SmallIconSize);
    // A row is as tall as the taller of its text and its icon, with the item's margins.
    const int linha = qMax(fm.height(), icone) + 2 * (lista->style()->pixelMetric(QStyle::PM_FocusFrameVMargin) + 1);
    int cabecalho = 0;
    if (const auto *arvore = qobject_cast<const QTreeView *>(lista); arvore && !arvore->isHeaderHidden())
        cabecalho = arvore->header()->sizeHint().height();
    return cabecalho + linhas * linha + 2 * lista->frameWidth();
}

int larguraLista(const QAbstractItemView *lista, int colunas)
{
    return colunas + lista->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, lista) + 2 * lista->frameWidth();
}

int larguraCaracteres(const QWidget *w, int n)
{
    // The mean of the capitals: names are stored in capitals, and no real name is all W.
    const QFontMetricsF fm(w->font());
    const QString capitais = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    return qCeil(fm.horizontalAdvance(capitais) / capitais.size() * n);
}

void larguraColuna(ListView *lista, int coluna, const QString &modelo)
{
    // Text and icon with the margins the item view's style draws around each.
    lista->ensurePolished();
    QStyle *estilo = lista->style();
    const int margem = estilo->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, lista) + 1;
    int necessaria = lista->fontMetrics().horizontalAdvance(modelo) + 3 * margem;
    if (coluna == 0 && !lista->smallIcons().isEmpty()) {
        const int icone = lista->iconSize().isValid() ? lista->iconSize().width()
                                                      : estilo->pixelMetric(QStyle::PM_SmallIconSize, nullptr, lista);
        necessaria += icone + 2 * margem;
    }
    lista->setColumnWidth(coluna, qMax(necessaria, lista->header()->sectionSizeHint(coluna)));
}

}  // namespace pelk
