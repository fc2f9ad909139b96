/*
 * Adds and finds rows in a ListView: a row starts from its first text, then gets its icon and the
 * other cells; the search walks the rows in order and stops at the first match.
 */
#include "ListaContribuintes.h"
#include "ListView.h"
#include "ModPelk.h"

namespace pelk::shell {

void adicionarLinha(ListView *lista, const QStringList &textos, int icone)
{
    const int linha = lista->addRow(textos.value(0));
    lista->setSmallIcon(linha, icone);
    // Texts beyond the list's column count are dropped, and columns past the last text are left
    // unset.
    for (int i = 1; i < textos.size() && i < lista->columnCount(); ++i)
        lista->setText(linha, i, textos.at(i));
}

int procurarLinha(const ListView *lista, int coluna, const QString &procurado, bool soDigitos)
{
    const QString alvo = procurado.trimmed();
    if (alvo.isEmpty())
        return -1;
    for (int i = 0; i < lista->rowCount(); ++i) {
        const QString celula = lista->text(i, coluna);
        // The target is not stripped the same way as the cell, so a target typed with a mask finds
        // nothing.
        const bool achou = soDigitos ? ModPelk::tiratudo(celula, 0).trimmed().contains(alvo)
                                     : celula.trimmed().contains(alvo, Qt::CaseInsensitive);
        if (achou)
            return i;
    }
    return -1;
}

}  // namespace pelk::shell
