/*
 * Shows a table whose rows live with an owner outside the view (unbound mode), which it reaches
 * only through the callbacks in EventosDesvinculados. The model keeps just the bookmark of each
 * row the owner reports and asks the owner for every cell as it is drawn, carrying rows both ways
 * in a BufferLinhas. The delegate gives each cell a line editor whose keys, like the view's own,
 * first pass the KeyPress signal, which may drop or swap them. An edit goes through setData:
 * BeforeColUpdate (which may cancel), then the owner's add or write callback, then AfterColUpdate
 * and AfterUpdate. The grid, model and delegate share m_editor, the pending column and value,
 * m_gravacaoRecusada and m_teclaJaFiltrada.
 */
#include "GradeDados.h"

#include "Erro.h"
#include "LimiteDigitacao.h"
#include "Mensagens.h"
#include "Moeda.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QStyledItemDelegate>

namespace pelk {

// ---- BufferLinhas -------------------------------------------------------------------------------

BufferLinhas::BufferLinhas(int linhas, int colunas)
    : m_capacidade(qMax(0, linhas)), m_colunas(qMax(0, colunas)), m_linhasInformadas(m_capacidade),
      m_valores(m_capacidade * m_colunas), m_bookmarks(m_capacidade)
{
}

// Clamped to the buffer's size: with 64 rows, 100 gives 64 and -3 gives 0. The count starts at the
// full size, so a callback that never sets it reports every row.
void BufferLinhas::setRowCount(int linhas)
{
    m_linhasInformadas = qBound(0, linhas, m_capacidade);
}

// Shared bounds check: reads outside give Null and writes outside are ignored.
bool BufferLinhas::dentro(int linha, int coluna) const
{
    return linha >= 0 && linha < m_capacidade && coluna >= 0 && coluna < m_colunas;
}

// Row-major storage: with 3 columns, cell (row 1, column 2) is element 1*3+2 = 5.
QVariant BufferLinhas::Value(int linha, int coluna) const
{
    return dentro(linha, coluna) ? m_valores.at(linha * m_colunas + coluna) : QVariant();
}

void BufferLinhas::setValue(int linha, int coluna, const QVariant &valor)
{
    if (dentro(linha, coluna))
        m_valores[linha * m_colunas + coluna] = valor;
}

// Null for a row outside the buffer, as for a row whose bookmark was never set.
QVariant BufferLinhas::Bookmark(int linha) const
{
    return linha >= 0 && linha < m_capacidade ? m_bookmarks.at(linha) : QVariant();
}

void BufferLinhas::setBookmark(int linha, const QVariant &bookmark)
{
    if (linha >= 0 && linha < m_capacidade)
        m_bookmarks[linha] = bookmark;
}

// ---- the table model the view draws -------------------------------------------------------------
//
// It holds only the bookmarks of the rows the owner reported, in order; every cell is asked of
// the owner when it is drawn, so what the view shows is always what the owner holds. Row
// m_bookmarks.size() is the empty new row when the grid allows adding rows.

class ModeloGradeDesvinculada : public QAbstractTableModel {
public:
    explicit ModeloGradeDesvinculada(GradeDados *grade) : QAbstractTableModel(grade), m_grade(grade) {}

    int linhasReais() const { return int(m_bookmarks.size()); }
    // The empty new row shows only when adding is allowed and the grid is in unbound mode.
    bool mostraLinhaNova() const
    {
        return m_grade->m_allowAddNew && m_grade->m_dataMode == GradeDados::ModoDesvinculado;
    }
    QVariant bookmarkDaLinha(int linha) const
    {
        return linha >= 0 && linha < linhasReais() ? m_bookmarks.at(linha) : QVariant();
    }
    // Compares bookmarks as text, so the number 5 and the string "5" name the same row; -1 for
    // Null or no match.
    int linhaDoBookmark(const QVariant &bookmark) const
    {
        if (!bookmark.isValid())
            return -1;
        const QString texto = bookmark.toString();
        for (int i = 0; i < linhasReais(); ++i)
            if (m_bookmarks.at(i).toString() == texto)
                return i;
        return -1;
    }

    // The reported rows plus one for the new row, e.g. 3 rows with adding allowed gives 4.
    int rowCount(const QModelIndex &pai = QModelIndex()) const override
    {
        return pai.isValid() ? 0 : linhasReais() + (mostraLinhaNova() ? 1 : 0);
    }
    int columnCount(const QModelIndex &pai = QModelIndex()) const override
    {
        return pai.isValid() ? 0 : m_grade->quantidadeColunas();
    }

    QVariant headerData(int secao, Qt::Orientation orientacao, int papel) const override
    {
        if (papel != Qt::DisplayRole)
            return QVariant();
        // Horizontal sections take the column titles; the vertical header stays blank.
        if (orientacao == Qt::Horizontal)
            return m_grade->coluna(secao).titulo;
        return QString();
    }

    // The cell as the owner hands it (Null for the new row or a row it no longer reports).
    QVariant valorBruto(int linha, int coluna) const
    {
        // The new row and rows beyond the list give Null without asking the owner.
        if (linha < 0 || linha >= linhasReais() || coluna < 0 || coluna >= columnCount())
            return QVariant();
        const auto &ler = m_grade->m_eventos.UnboundReadData;
        if (!ler || m_grade->m_dataMode != GradeDados::ModoDesvinculado)
            return QVariant();
        // Each cell costs one read of one row, started after the previous row's bookmark: row 0
        // starts from Null (the first row), row 3 after row 2's bookmark.
        BufferLinhas buffer(1, columnCount());
        try {
            ler(buffer, linha == 0 ? QVariant() : m_bookmarks.at(linha - 1), false);
        } catch (...) {
            // Drawing goes on; the owner's fault shows as an empty cell.
            return QVariant();
        }
        // An owner that reports no row leaves the cell empty.
        return buffer.RowCount() >= 1 ? buffer.Value(0, coluna) : QVariant();
    }

    QVariant data(const QModelIndex &indice, int papel) const override
    {
        if (!indice.isValid())
            return QVariant();
        switch (papel) {
        case Qt::DisplayRole:
            // Display uses the column's format; the editor gets the value unformatted (empty
            // format), so it edits the plain text.
            return GradeDados::textoExibido(valorBruto(indice.row(), indice.column()),
                                            m_grade->coluna(indice.column()).formato);
        case Qt::EditRole:
            return GradeDados::textoExibido(valorBruto(indice.row(), indice.column()), QString());
        case Qt::TextAlignmentRole:
            return QVariant(int(m_grade->coluna(indice.column()).alinhamento.toInt()));
        default:
            return QVariant();
        }
    }

    Qt::ItemFlags flags(const QModelIndex &indice) const override
    {
        if (!indice.isValid())
            return Qt::NoItemFlags;
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        // Editable only in unbound mode, in a column not locked, on a reported row or the shown
        // new row.
        if (m_grade->m_dataMode == GradeDados::ModoDesvinculado && !m_grade->coluna(indice.column()).travada
            && (indice.row() < linhasReais() || mostraLinhaNova()))
            f |= Qt::ItemIsEditable;
        return f;
    }

    bool setData(const QModelIndex &indice, const QVariant &valor, int papel) override
    {
        if (!indice.isValid() || papel != Qt::EditRole || !(flags(indice) & Qt::ItemIsEditable))
            return false;
        const int linha = indice.row();
        const int coluna = indice.column();
        const bool linhaNova = linha >= linhasReais();
        // The new row has no old value, so leaving its editor empty sends nothing to the owner.
        const QVariant antigo = linhaNova ? QVariant() : valorBruto(linha, coluna);
        const QString texto = valor.toString();
        // Nothing typed, nothing to send.
        if (texto == GradeDados::textoExibido(antigo, QString()))
            return true;

        bool cancelar = false;
        // While BeforeColUpdate runs, valorColuna returns the typed value for this column; the
        // pending pair is cleared before anything else happens.
        m_grade->m_colunaPendente = coluna;
        m_grade->m_valorPendente = valor;
        emit m_grade->BeforeColUpdate(coluna, antigo, cancelar);
        m_grade->m_colunaPendente = -1;
        m_grade->m_valorPendente = QVariant();
        // A cancelled update returns false, which the delegate records as a refused write.
        if (cancelar)
            return false;

        BufferLinhas buffer(1, columnCount());
        buffer.setValue(0, coluna, valor);
        try {
            // The add callback gets a buffer with only the typed column set; the rows are read
            // again before its answer is checked, so a row the owner did add appears even when it
            // reports none.
            if (linhaNova) {
                const auto &adicionar = m_grade->m_eventos.UnboundAddData;
                if (!adicionar)
                    return false;
                QVariant novo;
                adicionar(buffer, novo);
                sincronizar();
                if (buffer.RowCount() < 1)
                    return false;
            } else {
                const auto &gravar = m_grade->m_eventos.UnboundWriteData;
                if (!gravar)
                    return false;
                // The row's bookmark travels both in buffer row 0 and as the write location.
                buffer.setBookmark(0, m_bookmarks.at(linha));
                gravar(buffer, m_bookmarks.at(linha));
                if (buffer.RowCount() < 1)
                    return false;
                // Only the written row is repainted.
                emit dataChanged(index(linha, 0), index(linha, columnCount() - 1));
            }
        } catch (...) {
            m_grade->mostrarErroDeEvento();
            return false;
        }
        // Reached only when the owner took the value.
        emit m_grade->AfterColUpdate(coluna);
        emit m_grade->AfterUpdate();
        return true;
    }

    // Appends rows filled with the columns' default values (only after the last row).
    bool insertRows(int linha, int quantidade, const QModelIndex &pai = QModelIndex()) override
    {
        const auto &adicionar = m_grade->m_eventos.UnboundAddData;
        // Rows may be appended only at the end, past the last reported row, and only while the new
        // row is shown.
        if (pai.isValid() || quantidade < 1 || linha != linhasReais() || !mostraLinhaNova() || !adicionar)
            return false;
        int feitas = 0;
        try {
            for (; feitas < quantidade; ++feitas) {
                BufferLinhas buffer(1, columnCount());
                QVariant novo;
                adicionar(buffer, novo);
                // The owner refused: stop; the result is true only if every row was added.
                if (buffer.RowCount() < 1)
                    break;
            }
        } catch (...) {
            m_grade->mostrarErroDeEvento();
            sincronizar();
            return false;
        }
        sincronizar();
        return feitas == quantidade;
    }

    bool removeRows(int linha, int quantidade, const QModelIndex &pai = QModelIndex()) override
    {
        // Fails without touching anything when the range runs past the reported rows or no delete
        // callback is set.
        const auto &excluir = m_grade->m_eventos.UnboundDeleteRow;
        if (pai.isValid() || quantidade < 1 || linha < 0 || linha + quantidade > linhasReais() || !excluir)
            return false;
        // From the last one up: a bookmark names a position, which a deletion above would move.
        int feitas = 0;
        bool falha = false;
        try {
            for (int i = linha + quantidade - 1; i >= linha; --i) {
                QVariant bookmark = m_bookmarks.at(i);
                excluir(bookmark);
                // A Null bookmark means the owner did not delete that row; the rows above it are
                // left alone.
                if (!bookmark.isValid()) {
                    falha = true;
                    break;
                }
                ++feitas;
            }
        } catch (...) {
            falha = true;
            m_grade->mostrarErroDeEvento();
        }
        const QVector<QVariant> novos = lerBookmarks();
        // When the owner's list shrank by exactly the rows deleted, only the bottom ones of the
        // range went: range 2 to 4 with two deleted announces rows 3 and 4. Otherwise the list is
        // taken as it now stands.
        if (feitas > 0 && novos.size() == m_bookmarks.size() - feitas) {
            beginRemoveRows(QModelIndex(), linha + quantidade - feitas, linha + quantidade - 1);
            m_bookmarks = novos;
            endRemoveRows();
            avisarTudoMudou();
        } else {
            ajustar(novos);
        }
        // False on any refusal or fault, even when some rows were already removed.
        return !falha;
    }

    // Reads the rows again without resetting the view (keeps the current cell and the editor).
    void sincronizar() { ajustar(lerBookmarks()); }

    // A full reset closes any editor and drops the current cell; used when the mode, the callbacks
    // or AllowAddNew change.
    void resetar()
    {
        beginResetModel();
        m_bookmarks = lerBookmarks();
        endResetModel();
    }

    // Resets for a new column set while keeping the row list.
    void estruturaMudou()
    {
        beginResetModel();
        endResetModel();
    }

private:
    // Every row the owner reports, from the first one forwards.
    QVector<QVariant> lerBookmarks() const
    {
        QVector<QVariant> lidos;
        const auto &ler = m_grade->m_eventos.UnboundReadData;
        if (!ler || m_grade->m_dataMode != GradeDados::ModoDesvinculado)
            return lidos;
        // Rows are read 64 at a time, each batch after the last bookmark read, until a short
        // batch: 130 rows take reads of 64, 64 and 2; 128 rows end on an empty third read. At most
        // 1,000,000 bookmarks are kept.
        constexpr int Lote = 64;
        constexpr int Limite = 1000000;
        QVariant inicio;
        try {
            while (lidos.size() < Limite) {
                BufferLinhas buffer(Lote, qMax(1, columnCount()));
                ler(buffer, inicio, false);
                const int n = buffer.RowCount();
                for (int i = 0; i < n; ++i) {
                    const QVariant bookmark = buffer.Bookmark(i);
                    if (!bookmark.isValid())
                        return lidos;   // a row without a bookmark cannot be addressed
                    lidos.append(bookmark);
                }
                if (n < Lote)
                    break;
                inicio = lidos.last();
            }
        } catch (...) {
            // Shows the rows read before the fault.
        }
        return lidos;
    }

    // Takes the new row list, announcing rows added or removed at the end of the view.
    void ajustar(const QVector<QVariant> &novos)
    {
        if (novos == m_bookmarks)
            return;   // an open editor keeps what was typed
        // Only the change in count is announced, as rows at the end; rows whose bookmarks changed
        // in place are covered by the full repaint that follows.
        const int extra = mostraLinhaNova() ? 1 : 0;
        const int antes = linhasReais();
        const int depois = int(novos.size());
        if (depois > antes) {
            beginInsertRows(QModelIndex(), antes + extra, depois + extra - 1);
            m_bookmarks = novos;
            endInsertRows();
        } else if (depois < antes) {
            beginRemoveRows(QModelIndex(), depois + extra, antes + extra - 1);
            m_bookmarks = novos;
            endRemoveRows();
        } else {
            m_bookmarks = novos;
        }
        avisarTudoMudou();
    }

    // Repaints every cell; skipped on an empty table, where index(-1, -1) would be invalid.
    void avisarTudoMudou()
    {
        if (rowCount() > 0 && columnCount() > 0)
            emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    }

    GradeDados *m_grade;
    QVector<QVariant> m_bookmarks;
};

// ---- the cell editor ----------------------------------------------------------------------------

class DelegadoGrade : public QStyledItemDelegate {
public:
    explicit DelegadoGrade(GradeDados *grade) : QStyledItemDelegate(grade), m_grade(grade) {}

    // A fresh line editor per edit, aligned like its column; Change fires on the user's typing
    // only (textEdited), not when the cell's value is set into it.
    QWidget *createEditor(QWidget *pai, const QStyleOptionViewItem &, const QModelIndex &indice) const override
    {
        const ColunaGrade coluna = m_grade->coluna(indice.column());
        auto *editor = new QLineEdit(pai);
        editor->setFrame(false);
        // The cell's value is set into the editor whole; the limit holds back typing only.
        limitarDigitacao(editor, coluna.tamanhoMaximo);
        editor->setAlignment(coluna.alinhamento);
        GradeDados *grade = m_grade;
        QObject::connect(editor, &QLineEdit::textEdited, grade, [grade] { emit grade->Change(); });
        // Recorded so setBookmark can commit an open edit before moving.
        m_grade->m_editor = editor;
        return editor;
    }

    void destroyEditor(QWidget *editor, const QModelIndex &indice) const override
    {
        // Cleared only when it is still the recorded editor, since a newer one may already have
        // replaced it.
        if (m_grade->m_editor == editor)
            m_grade->m_editor = nullptr;
        QStyledItemDelegate::destroyEditor(editor, indice);
    }

    void setModelData(QWidget *editor, QAbstractItemModel *modelo, const QModelIndex &indice) const override
    {
        auto *texto = qobject_cast<QLineEdit *>(editor);
        if (!texto)
            return;
        // setBookmark reads this after commitData to tell whether the owner took the edit.
        m_grade->m_gravacaoRecusada = !modelo->setData(indice, texto->text(), Qt::EditRole);
    }

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        if (evento->type() == QEvent::KeyPress) {
            auto *editor = qobject_cast<QWidget *>(objeto);
            // Every key the editor receives is offered to the grid's KeyPress filter first; true
            // means it was dropped or replaced.
            if (editor && m_grade->editorTecla(editor, static_cast<QKeyEvent *>(evento)))
                return true;
        }
        return QStyledItemDelegate::eventFilter(objeto, evento);
    }

private:
    GradeDados *m_grade;
};

// ---- GradeDados ---------------------------------------------------------------------------------

GradeDados::GradeDados(QWidget *parent) : QTableView(parent)
{
    m_modelo = new ModeloGradeDesvinculada(this);
    m_delegado = new DelegadoGrade(this);
    setModel(m_modelo);
    setItemDelegate(m_delegado);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    horizontalHeader()->setSectionsMovable(false);
    horizontalHeader()->setHighlightSections(false);
    // Rows are one line of text plus 6 pixels tall, never below the header's minimum.
    verticalHeader()->setDefaultSectionSize(qMax(verticalHeader()->minimumSectionSize(), fontMetrics().height() + 6));

    // LostFocus fires only when focus leaves the grid and its children for another widget of the
    // same window.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *antigo, QWidget *novo) {
        const bool saiu = antigo && (antigo == this || isAncestorOf(antigo));
        const bool ficou = novo && (novo == this || isAncestorOf(novo));
        // Only a move to another control of the same window; switching windows keeps the focus.
        if (saiu && !ficou && novo && novo->window() == window())
            emit LostFocus();
    });
}

GradeDados::~GradeDados() = default;

void GradeDados::setDataMode(int modo)
{
    // Setting the same mode does not read the rows again.
    if (modo == m_dataMode)
        return;
    m_dataMode = modo;
    m_modelo->resetar();
}

void GradeDados::setAllowAddNew(bool permitir)
{
    if (permitir == m_allowAddNew)
        return;
    m_allowAddNew = permitir;
    m_modelo->resetar();
}

// Replacing the columns resets the view and applies each column's width.
void GradeDados::definirColunas(const QList<ColunaGrade> &colunas)
{
    m_colunas = colunas;
    m_modelo->estruturaMudou();
    aplicarLarguras();
}

int GradeDados::adicionarColuna(const ColunaGrade &coluna)
{
    QList<ColunaGrade> todas = m_colunas;
    todas.append(coluna);
    definirColunas(todas);
    // The index of the new column, the last one.
    return int(m_colunas.size()) - 1;
}

ColunaGrade GradeDados::coluna(int i) const
{
    // An index out of range gives a default column, so callers need no bounds check.
    return i >= 0 && i < m_colunas.size() ? m_colunas.at(i) : ColunaGrade();
}

void GradeDados::setColuna(int i, const ColunaGrade &coluna)
{
    if (i < 0 || i >= m_colunas.size())
        return;
    // Width, title and drawing take effect at once.
    m_colunas[i] = coluna;
    setColumnWidth(i, coluna.largura);
    emit m_modelo->headerDataChanged(Qt::Horizontal, i, i);
    viewport()->update();
}

void GradeDados::setColunaTravada(int i, bool travada)
{
    if (i < 0 || i >= m_colunas.size())
        return;
    // Only the flag changes; flags() reads it the next time the view asks, with no repaint.
    m_colunas[i].travada = travada;
}

void GradeDados::aplicarLarguras()
{
    for (int i = 0; i < m_colunas.size(); ++i)
        setColumnWidth(i, m_colunas.at(i).largura);
}

void GradeDados::setEventosDesvinculados(const EventosDesvinculados &eventos)
{
    m_eventos = eventos;
    m_modelo->resetar();
}

void GradeDados::Refresh()
{
    // Position is kept across the reset and clamped: row 7 with only 5 rows left becomes row 4;
    // the column is clamped the same way.
    const int linha = Row();
    const int coluna = Col();
    m_modelo->resetar();
    const int linhas = m_modelo->rowCount();
    if (linha >= 0 && linhas > 0 && quantidadeColunas() > 0)
        setCurrentIndex(m_modelo->index(qMin(linha, linhas - 1), qBound(0, coluna, quantidadeColunas() - 1)));
}

int GradeDados::Row() const
{
    const QModelIndex atual = currentIndex();
    return atual.isValid() ? atual.row() : -1;
}

void GradeDados::setRow(int linha)
{
    // Out-of-range rows are ignored; the new row counts as a row here, since rowCount includes it.
    if (linha < 0 || linha >= m_modelo->rowCount() || quantidadeColunas() == 0)
        return;
    setCurrentIndex(m_modelo->index(linha, qBound(0, Col(), quantidadeColunas() - 1)));
}

int GradeDados::Col() const
{
    const QModelIndex atual = currentIndex();
    // With no current cell, the last column chosen through setCol or by moving.
    return atual.isValid() ? atual.column() : m_colunaDesejada;
}

void GradeDados::setCol(int coluna)
{
    if (coluna < 0 || coluna >= quantidadeColunas())
        return;
    // Remembered even with no current cell, so the next row chosen opens at this column.
    m_colunaDesejada = coluna;
    const QModelIndex atual = currentIndex();
    if (atual.isValid())
        setCurrentIndex(m_modelo->index(atual.row(), coluna));
}

QVariant GradeDados::Bookmark() const
{
    // Null on the new row or with no current cell.
    return m_modelo->bookmarkDaLinha(Row());
}

void GradeDados::setBookmark(const QVariant &bookmark)
{
    // An open edit is committed first; if the owner refuses it an Erro is thrown and the current
    // row stays.
    if (QWidget *editor = m_editor) {
        m_gravacaoRecusada = false;
        commitData(editor);
        if (m_gravacaoRecusada)
            throw Erro(ErroFalhaGenerica, QStringLiteral("GradeDados"),
                       QStringLiteral("A linha em edição não pôde ser gravada."));
        // The commit may already have closed this editor, so it is closed only if it is still
        // open.
        if (m_editor == editor)
            closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
    const int linha = m_modelo->linhaDoBookmark(bookmark);
    // A bookmark that names no row leaves the position as it was.
    if (linha >= 0)
        setRow(linha);
}

void GradeDados::setApproxCount(qint32 linhas)
{
    m_approxCount = linhas;
    // The count is only stored; the rows are read again from the owner.
    m_modelo->sincronizar();
}

QVariant GradeDados::valorColuna(int coluna) const
{
    // During BeforeColUpdate the edited column gives the value being typed, not the stored one.
    if (coluna == m_colunaPendente)
        return m_valorPendente;
    return m_modelo->valorBruto(Row(), coluna);
}

QString GradeDados::textoExibido(const QVariant &valor, const QString &formato)
{
    // Null or invalid values show as empty text.
    if (!valor.isValid() || valor.isNull())
        return QString();
    const bool padrao = formato == FormatoPadrao;
    if (valor.typeId() == qMetaTypeId<Moeda>()) {
        const Moeda m = valor.value<Moeda>();
        // With the default format a Moeda shows its standard form; otherwise its SQL text with a
        // decimal comma.
        return padrao ? m.padrao() : m.sql().replace(QLatin1Char('.'), QLatin1Char(','));
    }
    switch (valor.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = valor.toDouble();
        if (padrao)
            return formatoPadrao(d);
        QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
        brasil.setNumberOptions(QLocale::OmitGroupSeparator);
        // Brazilian Portuguese without grouping, shortest form: 1234.5 shows as "1234,5".
        return brasil.toString(d, 'g', QLocale::FloatingPointShortest);
    }
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        // With the default format whole numbers read as currency units: 5 becomes 50000
        // ten-thousandths and shows as a Moeda.
        return padrao ? Moeda::deDezMilesimos(valor.toLongLong() * 10000).padrao() : valor.toString();
    case QMetaType::Bool:
        return valor.toBool() ? QStringLiteral("Verdadeiro") : QStringLiteral("Falso");
    default:
        break;
    }
    const QString texto = valor.toString();
    // With the default format, text that parses as a Brazilian currency value is shown in the
    // standard currency form.
    if (padrao) {
        if (const auto m = Moeda::lerBr(texto))
            return m->padrao();
    }
    return texto;
}

void GradeDados::keyPressEvent(QKeyEvent *evento)
{
    // Zero when the key was already filtered or is not a typing key; while editing, the editor's
    // own filter handles it.
    const int codigo = m_teclaJaFiltrada ? 0 : codigoTecla(evento);
    if (codigo == 0 || state() == QAbstractItemView::EditingState) {
        QTableView::keyPressEvent(evento);
        return;
    }
    // The handler may drop the key (0) or swap it for another code, e.g. a lower-case letter for
    // an upper-case one.
    const int novo = filtrarTecla(codigo);
    if (novo == 0) {
        evento->accept();
        return;
    }
    // The key may open the editor and be passed on to it: it has been offered already.
    m_teclaJaFiltrada = true;
    if (novo == codigo) {
        QTableView::keyPressEvent(evento);
    } else {
        // The swapped key keeps the modifiers; code 8 becomes Backspace, any other the upper-case
        // key of the new character with that character as text.
        QKeyEvent trocada(QEvent::KeyPress, novo == 8 ? int(Qt::Key_Backspace) : int(QChar(novo).toUpper().unicode()),
                          evento->modifiers(), novo == 8 ? QString(QChar(8)) : QString(QChar(novo)));
        QTableView::keyPressEvent(&trocada);
    }
    m_teclaJaFiltrada = false;
}

bool GradeDados::editorTecla(QWidget *editor, QKeyEvent *evento)
{
    if (m_teclaJaFiltrada)
        return false;
    // Keys that type nothing (arrows, Enter) pass untouched to the editor.
    const int codigo = codigoTecla(evento);
    if (codigo == 0)
        return false;
    const int novo = filtrarTecla(codigo);
    // An unchanged key goes on to the editor as it came.
    if (novo == codigo)
        return false;
    if (novo != 0) {
        QKeyEvent trocada(QEvent::KeyPress, novo == 8 ? int(Qt::Key_Backspace) : int(QChar(novo).toUpper().unicode()),
                          evento->modifiers(), novo == 8 ? QString(QChar(8)) : QString(QChar(novo)));
        // Guards the swapped key from being filtered a second time as it reaches the editor.
        m_teclaJaFiltrada = true;
        QCoreApplication::sendEvent(editor, &trocada);
        m_teclaJaFiltrada = false;
    }
    return true;
}

int GradeDados::codigoTecla(const QKeyEvent *evento)
{
    // Backspace is code 8; otherwise only a single printable character has a code, all else 0.
    if (evento->key() == Qt::Key_Backspace)
        return 8;
    const QString texto = evento->text();
    if (texto.size() == 1 && texto.at(0).isPrint())
        return texto.at(0).unicode();
    return 0;
}

int GradeDados::filtrarTecla(int codigo)
{
    int tecla = codigo;
    // The KeyPress handlers get the code by reference; whatever they leave in it is the result.
    emit KeyPress(tecla);
    return tecla;
}

void GradeDados::currentChanged(const QModelIndex &atual, const QModelIndex &anterior)
{
    QTableView::currentChanged(atual, anterior);
    if (atual.isValid())
        m_colunaDesejada = atual.column();
    // RowColChange gets the previous position, with -1 where there was no current cell.
    if (atual.row() != anterior.row() || atual.column() != anterior.column())
        emit RowColChange(anterior.row(), anterior.column());
}

void GradeDados::mostrarErroDeEvento()
{
    // Callable only from within a catch block: it rethrows the current exception to learn what it
    // was.
    QString descricao;
    try {
        throw;
    } catch (const ProgramaEncerrado &) {
        // A program shutdown passes through untouched; every other fault ends in a critical box.
        throw;
    } catch (const Erro &e) {
        descricao = e.descricao();
    } catch (const std::exception &e) {
        descricao = QString::fromUtf8(e.what());
    } catch (...) {
        descricao = QStringLiteral("Erro não previsto");
    }
    MsgBox(descricao, Botoes::Ok, Icone::Critico);
}

}  // namespace pelk
