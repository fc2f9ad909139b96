// The two helpers with which every form lays out and fills its report-style lists: the
// headers or the values come as one text, each item ended by ";".
#include "ModPelk.h"
#include "Erro.h"
#include "ListView.h"

#include <QStringList>

namespace ModPelk {

using pelk::Erro;
using pelk::ListView;

namespace {

// One call takes at most this many items (numbered 0 to 100).
constexpr int LimiteItens = 101;
// Visible columns never get narrower than this, however small the list is when laid out.
constexpr int LarguraMinima = 40;
// The list's width spared for its border and scroll bar before the columns share the rest.
constexpr float MargemLista = 50.0f;
// At most this many columns share the visible width; the others are reached by scrolling.
constexpr int ColunasVisiveis = 8;

// Items of an item list: every item ends with ";"; text after the last ";" is no item.
QStringList itens(const QString &texto)
{
    QStringList partes = texto.split(QLatin1Char(';'));
    partes.removeLast();
    return partes;
}

QString chaveColuna(int numero)
{
    return QStringLiteral("Coluna") + QString::number(numero).rightJustified(2, QLatin1Char('0'));
}

// Runs one statement of a helper; a failure shows the helper's error box and the helper
// goes on with its next statement.
template <class F>
void passoLista(const char *procedimento, int linha, F &&corpo)
{
    pelk::passoProtegido(QStringLiteral("ModPelk"), procedimento, linha, std::forward<F>(corpo));
}

[[noreturn]] void semLista()
{
    throw Erro(91, QStringLiteral("ModPelk"), QStringLiteral("Variável de objeto não definida"));
}

// Appends an item to the call's table of items, refusing those beyond the limit.
void guardarItem(QStringList &tabela, const QString &item)
{
    if (tabela.size() >= LimiteItens)
        throw Erro(9, QStringLiteral("ModPelk"), QStringLiteral("Índice fora do intervalo"));
    tabela.append(item);
}

}  // namespace

void Monta_List_View(ListView *lista, qint16 /*naoUsado*/, const QString &cabecalhos, const QString & /*naoUsado2*/,
                     const QString &cabecalhosOcultos)
{
    static const char *const P = "Monta_List_View";
    if (!lista) {
        passoLista(P, __LINE__, [] { semLista(); });
        return;
    }
    passoLista(P, __LINE__, [&] { lista->setAllowColumnReorder(true); });
    passoLista(P, __LINE__, [&] { lista->setMultiSelect(false); });
    passoLista(P, __LINE__, [&] { lista->setBorderStyle(ListView::Borda::Simples); });
    passoLista(P, __LINE__, [&] { lista->setLabelEdit(ListView::EdicaoRotulo::Manual); });
    passoLista(P, __LINE__, [&] { lista->setGridLines(true); });
    passoLista(P, __LINE__, [&] { lista->setView(ListView::Vista::Relatorio); });

    const QStringList visiveis = itens(cabecalhos);
    const QStringList ocultos = itens(cabecalhosOcultos);
    const int n = int(visiveis.size());

    // Visible and hidden headers share one table of items, the visible ones first.
    QStringList tabela;
    for (const QString &item : visiveis)
        passoLista(P, __LINE__, [&] { guardarItem(tabela, item); });
    for (const QString &item : ocultos)
        passoLista(P, __LINE__, [&] { guardarItem(tabela, item); });

    int largura = LarguraMinima;
    if (n > 0) {
        passoLista(P, __LINE__, [&] {
            const float divisor = float(qMin(n, ColunasVisiveis));
            const float w = (float(lista->width()) - MargemLista) / divisor - 1.0f;
            largura = qMax(LarguraMinima, qRound(w));
        });
    }

    const int nVisiveis = qMin(n, int(tabela.size()));
    for (int k = 0; k < nVisiveis; ++k)
        passoLista(P, __LINE__, [&] { lista->addColumn(chaveColuna(k), tabela.at(k), largura); });
    for (int k = nVisiveis; k < tabela.size(); ++k)
        passoLista(P, __LINE__, [&] { lista->addColumn(chaveColuna(k), tabela.at(k), 0); });
}

void Preenche_List_View(ListView *lista, const QString &valores, qint16 icone)
{
    static const char *const P = "Preenche_List_View";
    if (!lista) {
        passoLista(P, __LINE__, [] { semLista(); });
        return;
    }
    if (icone < 0)
        icone = 1;

    QStringList tabela;
    for (const QString &item : itens(valores))
        passoLista(P, __LINE__, [&] { guardarItem(tabela, item); });

    int linha = -1;
    passoLista(P, __LINE__, [&] { linha = lista->addRow(tabela.value(0)); });
    passoLista(P, __LINE__, [&] { lista->setSmallIcon(linha, icone); });
    for (int i = 1; i < tabela.size(); ++i)
        passoLista(P, __LINE__, [&] { lista->setText(linha, i, tabela.at(i)); });
}

}  // namespace ModPelk
