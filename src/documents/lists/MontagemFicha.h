#pragma once
// Small layout helps of the document sheets: named boxes (with the most characters the user may
// type, never a cut of what a loaded document shows) as wide as what they show in their own font,
// a caption above its control, lists that keep a few rows in sight, the sheet's tab order.
// Nothing here is measured in pixels: every size follows the font, so a sheet keeps its texts
// whole with any font and grows with its window through its layouts.
#include "LimiteDigitacao.h"
#include "Medidas.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QBoxLayout>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QPushButton>
#include <QSizePolicy>
#include <QWidget>

namespace pelk::documentos::montagem {

// The widest texts the boxes show: an amount in the Standard format, a masked CNPJ (wider than a
// masked CPF), a date.
inline const QString AmostraValor = QStringLiteral("99.999.999.999,99");
inline const QString AmostraCNPJ = QStringLiteral("99.999.999/9999-99");
inline const QString AmostraData = QStringLiteral("99/99/9999");

// How wide a box is: room for so many digits, for a sample text, or (neither) what its layout
// gives it.
struct Largura {
    int digitos = 0;
    QString amostra;

    void aplicar(QWidget *w) const
    {
        if (!amostra.isEmpty())
            w->setFixedWidth(larguraParaTexto(w, amostra));
        else if (digitos > 0)
            w->setFixedWidth(larguraParaDigitos(w, digitos));
    }
};

inline Largura digitos(int n)
{
    return Largura{n, QString()};
}

inline Largura amostra(const QString &texto)
{
    return Largura{0, texto};
}

inline QLineEdit *novaCaixa(const QString &nome, QWidget *pai, const Largura &largura = Largura(), int maximo = 0)
{
    auto *c = new QLineEdit(pai);
    c->setObjectName(nome);
    largura.aplicar(c);
    limitarDigitacao(c, maximo);
    return c;
}

// A box for an amount: as wide as the largest amount the program stores.
inline QLineEdit *caixaValor(const QString &nome, QWidget *pai, int maximo = 0)
{
    return novaCaixa(nome, pai, amostra(AmostraValor), maximo);
}

// A box that shows a looked-up text (a CFOP's description): it takes the width its row leaves,
// never less than room for a short description.
inline void larguraDeDescricao(QLineEdit *caixa)
{
    caixa->setMinimumWidth(QFontMetrics(caixa->font()).averageCharWidth() * 24);
    caixa->setSizePolicy(QSizePolicy::Expanding, caixa->sizePolicy().verticalPolicy());
}

// A combo as wide as its longest entry, also for entries the form adds after the sheet is built
// (UF, municipalities); its list opens at least as wide.
inline void larguraDasEntradas(QComboBox *combo)
{
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
}

// The layout of a sheet's page: its parts one under the other, 6 pixels apart and from the edges.
inline QVBoxLayout *leiauteDaPagina(QWidget *pagina)
{
    auto *principal = new QVBoxLayout(pagina);
    principal->setContentsMargins(6, 6, 6, 6);
    principal->setSpacing(6);
    return principal;
}

// The CFOP's line: its box, the "..." button (named `nomeBotao`) that opens the picker, and its
// description taking the rest of the line. The button is given back in `botao`.
inline QHBoxLayout *linhaCfop(QLineEdit *cfop, QLineEdit *descricao, const QString &nomeBotao, QPushButton *&botao)
{
    botao = new QPushButton(QStringLiteral("..."), cfop->parentWidget());
    botao->setObjectName(nomeBotao);
    botao->setFixedWidth(larguraParaTexto(botao, botao->text()));
    botao->setToolTip(QStringLiteral("Escolher o CFOP"));
    auto *linha = new QHBoxLayout;
    linha->setSpacing(3);
    linha->addWidget(cfop);
    linha->addWidget(botao);
    linha->addWidget(descricao, 1);
    return linha;
}

// A list keeps its header and `linhas` rows in sight; the sheet gives it whatever height is left.
inline void alturaDeLinhas(QAbstractItemView *lista, int linhas)
{
    const QFontMetrics fm(lista->font());
    // A row is a line of text with the view's padding (or an icon, which is no taller).
    const int linha = fm.height() + fm.height() / 3;
    lista->setMinimumHeight(linha * (linhas + 1) + 2 * lista->frameWidth() + 2);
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

// The caption over a sheet's list of the documents typed so far; it names the list for the
// keyboard and for screen readers.
inline QLabel *legendaDaLista(const QString &texto, const QString &nome, QWidget *lista)
{
    auto *r = new QLabel(texto, lista->parentWidget());
    r->setObjectName(nome);
    r->setBuddy(lista);
    return r;
}

inline void ordemTab(const QList<QWidget *> &ordem)
{
    for (int i = 1; i < ordem.size(); ++i)
        if (ordem.at(i - 1) && ordem.at(i))
            QWidget::setTabOrder(ordem.at(i - 1), ordem.at(i));
}

}  // namespace pelk::documentos::montagem
