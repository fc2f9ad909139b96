/*
 * A list widget built on QTreeView and backed by its own table model, ModeloListView, which holds
 * the columns and rows in plain vectors. ListView's methods check indices, throwing Erro 35600,
 * 35602 or 380, and pass changes to the model. Outside a batch, the model signals each change to
 * the view. beginBatch and endBatch can nest: the outermost begin starts a model reset, changes
 * made inside it are silent, and the outermost end sorts the rows when needed, ends the reset and
 * then applies the column widths and hidden states stored in the meantime. A sorted list keeps its
 * rows in case-insensitive order of their first text, with equal texts staying in the order they
 * arrived.
 */
#include "ListView.h"
#include "Erro.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPainter>
#include <QVector>

#include <algorithm>
#include <numeric>

namespace pelk {

namespace {

// Order of a sorted list: the row texts ignoring case, equal texts keeping their order.
bool textoAntes(const QString &a, const QString &b)
{
    // A strict order: texts that differ only in case compare false both ways, so upper_bound and
    // stable_sort leave equal rows in arrival order.
    return QString::compare(a, b, Qt::CaseInsensitive) < 0;
}

const QString kOrigem = QStringLiteral("ListView");

}  // namespace

// The rows and column headers behind one ListView. During a batch it stays silent: the
// list has already announced a reset and rebuilds its view when the batch ends.
class ModeloListView : public QAbstractTableModel {
public:
    struct Coluna {
        QString chave;
        QString titulo;
        Qt::Alignment alinhamento = Qt::AlignLeft | Qt::AlignVCenter;
        bool oculta = false;
        // -1 means no width is pending; aplicarColunas applies a pending width and resets it to
        // -1.
        int larguraPendente = -1;   // set when the column was added inside a batch
    };
    struct Linha {
        QStringList textos;   // [0] the row's text, then its sub-items; may be shorter than the columns
        // 1-based index into ListView's icon list; 0 means no icon.
        int icone = 0;
    };

    // Parented to the list, so Qt deletes the model together with the list.
    explicit ModeloListView(ListView *lista) : QAbstractTableModel(lista), m_lista(lista) {}

    // A flat table: only the invisible root has rows or columns.
    int rowCount(const QModelIndex &pai = {}) const override { return pai.isValid() ? 0 : int(linhas.size()); }
    int columnCount(const QModelIndex &pai = {}) const override { return pai.isValid() ? 0 : int(colunas.size()); }

    QVariant data(const QModelIndex &i, int papel) const override
    {
        if (!i.isValid() || i.row() >= linhas.size() || i.column() >= colunas.size())
            return {};
        const Linha &l = linhas.at(i.row());
        switch (papel) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return l.textos.value(i.column());
        case Qt::DecorationRole:
            // Example: icone 2 shows m_icones[1]; 0, or a number beyond the list, shows nothing.
            if (i.column() == 0 && l.icone >= 1 && l.icone <= m_lista->m_icones.size())
                return m_lista->m_icones.at(l.icone - 1);
            return {};
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(colunas.at(i.column()).alinhamento);
        default:
            return {};
        }
    }

    bool setData(const QModelIndex &i, const QVariant &valor, int papel) override
    {
        // Only column 0 can be edited (see flags). The row is not moved afterwards, even in a
        // sorted list.
        if (papel != Qt::EditRole || !i.isValid() || i.column() != 0 || i.row() >= linhas.size())
            return false;
        definirTexto(i.row(), 0, valor.toString());
        return true;
    }

    Qt::ItemFlags flags(const QModelIndex &i) const override
    {
        if (!i.isValid())
            return Qt::NoItemFlags;
        Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
        if (i.column() == 0)
            f |= Qt::ItemIsEditable;
        return f;
    }

    QVariant headerData(int secao, Qt::Orientation orientacao, int papel) const override
    {
        if (orientacao != Qt::Horizontal || secao < 0 || secao >= colunas.size())
            return {};
        if (papel == Qt::DisplayRole)
            return colunas.at(secao).titulo;
        if (papel == Qt::TextAlignmentRole)
            return QVariant::fromValue(colunas.at(secao).alinhamento);
        return {};
    }

    bool emLote() const { return m_lista->m_lotes > 0; }

    // The reset begun here is ended by concluirReset when the outermost batch ends; everything
    // done in between stays silent.
    void anunciarReset() { beginResetModel(); }
    void concluirReset() { endResetModel(); }

    void acrescentarColuna(Coluna c)
    {
        if (emLote()) {
            colunas.append(std::move(c));
            return;
        }
        const int n = int(colunas.size());
        beginInsertColumns({}, n, n);
        colunas.append(std::move(c));
        endInsertColumns();
    }

    int acrescentarLinha(const QString &texto)
    {
        int pos = int(linhas.size());
        // Inside a batch, rows are simply appended and endBatch sorts them. Example: adding "b" to
        // ["a", "B", "c"] gives pos 2, after "B", which compares equal.
        if (m_lista->m_ordenada && !emLote()) {
            // After the rows that sort equal, so equal texts keep the order they came in.
            const auto it = std::upper_bound(linhas.cbegin(), linhas.cend(), texto,
                                             [](const QString &t, const Linha &l) { return textoAntes(t, l.textos.value(0)); });
            pos = int(it - linhas.cbegin());
        }
        Linha l;
        l.textos.append(texto);
        if (emLote()) {
            linhas.append(std::move(l));
            // The index returned inside a batch is the row's position only until endBatch sorts
            // the rows.
            return pos;
        }
        beginInsertRows({}, pos, pos);
        linhas.insert(pos, std::move(l));
        endInsertRows();
        return pos;
    }

    void removerLinha(int linha)
    {
        if (emLote()) {
            // No range check here; ListView::removeRow checks first.
            linhas.removeAt(linha);
            return;
        }
        beginRemoveRows({}, linha, linha);
        linhas.removeAt(linha);
        endRemoveRows();
    }

    void limpar()
    {
        if (emLote()) {
            linhas.clear();
            return;
        }
        beginResetModel();
        linhas.clear();
        endResetModel();
    }

    void definirTexto(int linha, int coluna, const QString &texto)
    {
        QStringList &t = linhas[linha].textos;
        // Pads the row with empty texts. Example: setting column 3 on a row holding only its text
        // leaves 4 entries.
        while (t.size() <= coluna)
            t.append(QString());
        t[coluna] = texto;
        // Column 0 of a list that has no columns has no model index, so nothing is signalled.
        if (!emLote() && coluna < colunas.size()) {
            const QModelIndex i = index(linha, coluna);
            emit dataChanged(i, i, {Qt::DisplayRole, Qt::EditRole});
        }
    }

    void definirIcone(int linha, int icone)
    {
        linhas[linha].icone = icone;
        if (!emLote() && !colunas.isEmpty()) {
            const QModelIndex i = index(linha, 0);
            emit dataChanged(i, i, {Qt::DecorationRole});
        }
    }

    void avisarColuna(int coluna)
    {
        emit headerDataChanged(Qt::Horizontal, coluna, coluna);
        if (!emLote() && !linhas.isEmpty())
            emit dataChanged(index(0, coluna), index(int(linhas.size()) - 1, coluna), {Qt::TextAlignmentRole});
    }

    void avisarIcones()
    {
        if (!emLote() && !linhas.isEmpty() && !colunas.isEmpty())
            emit dataChanged(index(0, 0), index(int(linhas.size()) - 1, 0), {Qt::DecorationRole});
    }

    bool ordenadas() const
    {
        // An already ordered list returns early from ordenar, so it sends no layout signals.
        return std::is_sorted(linhas.cbegin(), linhas.cend(),
                              [](const Linha &a, const Linha &b) { return textoAntes(a.textos.value(0), b.textos.value(0)); });
    }

    // Sorts the rows; outside a batch the view keeps its selection and current row.
    void ordenar()
    {
        if (ordenadas())
            return;
        const auto antes = [this](int a, int b) { return textoAntes(linhas.at(a).textos.value(0), linhas.at(b).textos.value(0)); };
        if (emLote()) {
            // Inside a batch, the vector is sorted directly; the open reset covers it.
            std::stable_sort(linhas.begin(), linhas.end(),
                             [](const Linha &a, const Linha &b) { return textoAntes(a.textos.value(0), b.textos.value(0)); });
            return;
        }
        emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        // Sorts row numbers instead of rows, so the old-to-new map needed for the persistent
        // indexes is known. Example: first texts ["c", "a", "b"] give ordem [1, 2, 0] and
        // novaPosicao [2, 0, 1].
        QVector<int> ordem(linhas.size());
        std::iota(ordem.begin(), ordem.end(), 0);
        std::stable_sort(ordem.begin(), ordem.end(), antes);
        QVector<int> novaPosicao(linhas.size());
        QVector<Linha> novas;
        novas.reserve(linhas.size());
        for (int p = 0; p < ordem.size(); ++p) {
            novaPosicao[ordem.at(p)] = p;
            novas.append(std::move(linhas[ordem.at(p)]));
        }
        linhas = std::move(novas);
        // Persistent indexes, such as the selection and the current row, are moved to their rows'
        // new places, so the view keeps them.
        const QModelIndexList de = persistentIndexList();
        QModelIndexList para;
        para.reserve(de.size());
        for (const QModelIndex &i : de)
            para.append(index(novaPosicao.at(i.row()), i.column()));
        changePersistentIndexList(de, para);
        emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    }

    QVector<Coluna> colunas;
    QVector<Linha> linhas;

private:
    ListView *m_lista;
};

// Defaults to single selection of whole rows, with editing on a click on the selected row or on
// the edit key. Columns cannot be dragged until setAllowColumnReorder(true).
ListView::ListView(QWidget *parent) : QTreeView(parent), m_modelo(new ModeloListView(this))
{
    setModel(m_modelo);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    setFrameShape(QFrame::StyledPanel);
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
    header()->setFirstSectionMovable(true);

    // The view's model indexes are passed on as plain row numbers.
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex &i) { emit itemClicked(i.row()); });
    connect(this, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex &i) { emit itemDoubleClicked(i.row()); });
    // Reports the lowest selected row, or -1 when nothing is selected.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { emit selectedRowChanged(selectedRow()); });
}

ListView::~ListView() = default;

// ---- look -----------------------------------------------------------------------------------

bool ListView::allowColumnReorder() const { return header()->sectionsMovable(); }

void ListView::setAllowColumnReorder(bool permitir) { header()->setSectionsMovable(permitir); }

bool ListView::multiSelect() const { return selectionMode() == QAbstractItemView::ExtendedSelection; }

void ListView::setMultiSelect(bool multipla)
{
    setSelectionMode(multipla ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

void ListView::setBorderStyle(Borda borda)
{
    m_borda = borda;
    setFrameShape(borda == Borda::Nenhuma ? QFrame::NoFrame : QFrame::StyledPanel);
}

void ListView::setLabelEdit(EdicaoRotulo modo)
{
    m_edicao = modo;
    // Manual turns off every automatic edit trigger.
    setEditTriggers(modo == EdicaoRotulo::Manual
                        ? QAbstractItemView::NoEditTriggers
                        : QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
}

void ListView::setGridLines(bool desenhar)
{
    m_grade = desenhar;
    // The grid is painted in drawRow, so the viewport must be repainted.
    viewport()->update();
}

void ListView::drawRow(QPainter *painter, const QStyleOptionViewItem &opcao, const QModelIndex &indice) const
{
    // The grid is drawn over the default painting: a line under the row and one at the right edge
    // of each visible column, in visual order.
    QTreeView::drawRow(painter, opcao, indice);
    if (!m_grade)
        return;
    painter->save();
    painter->setPen(palette().color(QPalette::Mid).lighter(125));
    const QRect r = opcao.rect;
    painter->drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    const QHeaderView *h = header();
    for (int v = 0; v < h->count(); ++v) {
        const int l = h->logicalIndex(v);
        if (h->isSectionHidden(l))
            continue;
        // The -1 keeps the line inside the column's own section.
        const int x = h->sectionViewportPosition(l) + h->sectionSize(l) - 1;
        painter->drawLine(x, r.top(), x, r.bottom());
    }
    painter->restore();
}

// ---- column headers -------------------------------------------------------------------------

int ListView::columnCount() const { return int(m_modelo->colunas.size()); }

void ListView::addColumn(const QString &chave, const QString &titulo, int largura)
{
    // Empty keys may repeat; a repeated non-empty key throws 35602 before anything is added.
    if (!chave.isEmpty() && columnIndex(chave) >= 0)
        throw Erro(35602, kOrigem, QStringLiteral("A chave não é única na coleção"));
    ModeloListView::Coluna c;
    c.chave = chave;
    c.titulo = titulo;
    // A width of 0 or less hides the column.
    c.oculta = largura <= 0;
    // While a batch's reset is open, the width is stored for aplicarColunas.
    if (inBatch())
        c.larguraPendente = qMax(0, largura);
    m_modelo->acrescentarColuna(c);
    // Uses ListView's own setColumnWidth, which also handles hiding.
    if (!inBatch())
        setColumnWidth(columnCount() - 1, largura);
}

QString ListView::columnKey(int coluna) const
{
    // Out of range gives an empty key rather than an error.
    return coluna >= 0 && coluna < columnCount() ? m_modelo->colunas.at(coluna).chave : QString();
}

int ListView::columnIndex(const QString &chave) const
{
    for (int i = 0; i < columnCount(); ++i)
        if (m_modelo->colunas.at(i).chave == chave)
            return i;
    return -1;
}

QString ListView::columnTitle(int coluna) const
{
    return coluna >= 0 && coluna < columnCount() ? m_modelo->colunas.at(coluna).titulo : QString();
}

void ListView::setColumnWidth(int coluna, int largura)
{
    exigirColuna(coluna);
    ModeloListView::Coluna &c = m_modelo->colunas[coluna];
    c.oculta = largura <= 0;
    if (inBatch()) {
        // A hidden column stores 0, which aplicarColunas skips, so only the hidden state is
        // applied.
        c.larguraPendente = qMax(0, largura);
        return;
    }
    setColumnHidden(coluna, c.oculta);
    if (!c.oculta)
        QTreeView::setColumnWidth(coluna, largura);
}

Qt::Alignment ListView::columnAlignment(int coluna) const
{
    return coluna >= 0 && coluna < columnCount() ? m_modelo->colunas.at(coluna).alinhamento
                                                 : Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void ListView::setColumnAlignment(int coluna, Qt::Alignment alinhamento)
{
    exigirColuna(coluna);
    // An alignment without a vertical part gets AlignVCenter; for example, AlignRight becomes
    // AlignRight | AlignVCenter.
    if (!(alinhamento & Qt::AlignVertical_Mask))
        alinhamento |= Qt::AlignVCenter;
    m_modelo->colunas[coluna].alinhamento = alinhamento;
    m_modelo->avisarColuna(coluna);
}

// Twips are 1/1440 inch. Example: 1440 twips at 96 logical dpi gives 96 pixels.
int ListView::pixelsFromTwips(double twips) const { return qRound(twips * logicalDpiX() / 1440.0); }

// After a rebuild: columns added or resized during a batch get their widths, and every
// column its hidden state.
void ListView::aplicarColunas()
{
    for (int i = 0; i < columnCount(); ++i) {
        ModeloListView::Coluna &c = m_modelo->colunas[i];
        // Every column gets its hidden state again, not just those changed during the batch.
        setColumnHidden(i, c.oculta);
        if (c.larguraPendente > 0)
            QTreeView::setColumnWidth(i, c.larguraPendente);
        c.larguraPendente = -1;
    }
}

// ---- rows -----------------------------------------------------------------------------------

int ListView::rowCount() const { return int(m_modelo->linhas.size()); }

void ListView::clear()
{
    m_modelo->limpar();
    // Outside a batch, the reset done by limpar is followed at once by reapplying the column
    // states; inside one, endBatch does this.
    if (!inBatch())
        aplicarColunas();
}

// Returns the new row's index, which in a sorted list may be anywhere.
int ListView::addRow(const QString &texto) { return m_modelo->acrescentarLinha(texto); }

void ListView::removeRow(int linha)
{
    // Throws 35600 for a row out of range.
    exigirLinha(linha);
    m_modelo->removerLinha(linha);
}

QString ListView::text(int linha, int coluna) const
{
    if (linha < 0 || linha >= rowCount())
        return {};
    // A column beyond the row's stored texts, or beyond the columns, gives an empty text.
    return m_modelo->linhas.at(linha).textos.value(coluna);
}

void ListView::setText(int linha, int coluna, const QString &texto)
{
    exigirLinha(linha);
    // Column 0 is allowed on a list without columns, so a row's text can be set before any column
    // exists.
    if (coluna != 0)
        exigirColuna(coluna);
    m_modelo->definirTexto(linha, coluna, texto);
}

int ListView::smallIcon(int linha) const
{
    return linha >= 0 && linha < rowCount() ? m_modelo->linhas.at(linha).icone : 0;
}

void ListView::setSmallIcon(int linha, int icone)
{
    exigirLinha(linha);
    m_modelo->definirIcone(linha, icone);
}

void ListView::setSmallIcons(const QList<QIcon> &icones)
{
    m_icones = icones;
    // Rows whose icone now falls outside the new list show no icon.
    m_modelo->avisarIcones();
}

void ListView::beginBatch()
{
    // Only the first of nested calls starts the reset.
    if (m_lotes++ == 0)
        m_modelo->anunciarReset();
}

void ListView::endBatch()
{
    // An endBatch without a matching beginBatch is ignored.
    if (m_lotes == 0)
        return;
    // The sort runs while m_lotes is still 1, so the model treats it as part of the batch and
    // sorts without signals.
    if (m_lotes == 1 && m_ordenada)
        m_modelo->ordenar();   // still silent: the batch's reset covers it
    if (--m_lotes == 0) {
        // The reset is ended before aplicarColunas, so the view has its columns again when the
        // widths are set.
        m_modelo->concluirReset();
        aplicarColunas();
    }
}

void ListView::exigirLinha(int linha) const
{
    if (linha < 0 || linha >= rowCount())
        throw Erro(35600, kOrigem, QStringLiteral("Índice fora dos limites"));
}

void ListView::exigirColuna(int coluna) const
{
    if (coluna < 0 || coluna >= columnCount())
        throw Erro(380, kOrigem, QStringLiteral("Índice de coluna inválido"));
}

// ---- selection and search -------------------------------------------------------------------

QList<int> ListView::selectedRows() const
{
    QList<int> linhas;
    for (const QItemSelectionRange &faixa : selectionModel()->selection())
        for (int r = faixa.top(); r <= faixa.bottom(); ++r)
            linhas.append(r);
    // Sorting and then removing duplicates gives each row once, in ascending order, even when
    // ranges overlap. Example: ranges 2–3 and 3–4 give [2, 3, 4].
    std::sort(linhas.begin(), linhas.end());
    linhas.erase(std::unique(linhas.begin(), linhas.end()), linhas.end());
    return linhas;
}

int ListView::selectedRow() const
{
    // The lowest top row across all ranges, or -1 when nothing is selected.
    int menor = -1;
    for (const QItemSelectionRange &faixa : selectionModel()->selection())
        if (menor < 0 || faixa.top() < menor)
            menor = faixa.top();
    return menor;
}

bool ListView::isRowSelected(int linha) const
{
    for (const QItemSelectionRange &faixa : selectionModel()->selection())
        if (linha >= faixa.top() && linha <= faixa.bottom())
            return true;
    return false;
}

void ListView::selectRow(int linha)
{
    // Any negative row clears the selection instead of throwing.
    if (linha < 0) {
        selectionModel()->clearSelection();
        return;
    }
    exigirLinha(linha);
    const QModelIndex i = m_modelo->index(linha, 0);
    if (!i.isValid())   // a list without columns shows no rows to select
        return;
    // Selects the whole row and makes it current; the selectionChanged connection then emits
    // selectedRowChanged.
    selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(i);
}

int ListView::findRow(int coluna, const QString &texto, Qt::MatchFlags modo, int inicio) const
{
    const Qt::CaseSensitivity cs = modo.testFlag(Qt::MatchCaseSensitive) ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const int tipo = int(modo & Qt::MatchTypeMask);
    // A negative start searches from row 0. The result is -1 when no row matches.
    for (int r = qMax(0, inicio); r < rowCount(); ++r) {
        const QString t = text(r, coluna);
        bool achou = false;
        switch (tipo) {
        case Qt::MatchContains: achou = t.contains(texto, cs); break;
        case Qt::MatchStartsWith: achou = t.startsWith(texto, cs); break;
        case Qt::MatchEndsWith: achou = t.endsWith(texto, cs); break;
        case Qt::MatchFixedString: achou = QString::compare(t, texto, cs) == 0; break;
        // MatchExactly and every other match type not handled above compare case-sensitively,
        // whatever MatchCaseSensitive says.
        default: achou = t == texto; break;
        }
        if (achou)
            return r;
    }
    return -1;
}

// ---- sorting --------------------------------------------------------------------------------

void ListView::setSorted(bool ordenar)
{
    // Turning sorting off keeps the current order; turning it on sorts the rows at once, silently
    // inside a batch.
    m_ordenada = ordenar;
    if (ordenar)
        m_modelo->ordenar();
}

}  // namespace pelk
