#pragma once
// What the two taxpayer lists share: adding a row of exact texts, and the search that
// picks the first row holding what the user typed.
#include <QString>
#include <QStringList>

namespace pelk {
class ListView;

namespace shell {

// One row with these texts, column by column, and the row icon. Texts are taken whole
// (a name may hold any character).
void adicionarLinha(ListView *lista, const QStringList &textos, int icone);

// The first row whose text in `coluna` contains `procurado` (trimmed). With `soDigitos` the
// cell counts by its digits alone (a masked IE); otherwise case is ignored. -1 when none,
// and when nothing is left of `procurado` after trimming.
int procurarLinha(const ListView *lista, int coluna, const QString &procurado, bool soDigitos);

}  // namespace shell
}  // namespace pelk
