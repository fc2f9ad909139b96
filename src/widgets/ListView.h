#pragma once
// The report-style list of the forms: rows of texts under keyed column headers, one small
// icon per row, single or multiple selection, light grid lines, optional sorting by the
// first column. It keeps its rows in a flat model of its own so that lists of a hundred
// thousand rows load and scroll quickly; loops that add many rows bracket themselves
// with beginBatch()/endBatch() (or a ListView::Lote) so the view is rebuilt only once.
//
// Rows are kept column by column, eight bytes a cell, a repeated text once per column. Lists
// filled from a query append the values as read (addValues): each column keeps them typed
// (TipoValor) and makes their text only when a row is shown or asked for, through its format.
//
// Numbering: rows and columns count from 0; column 0 is the row's own text, columns 1, 2, …
// its sub-items. Small-icon numbers count from 1 into smallIcons(); 0 is "no icon".
// Operations the list refuses (a repeated column key, a sub-item without a column, a row
// that does not exist) raise pelk::Erro, so the caller's own trap reports them.
#include <QHash>
#include <QIcon>
#include <QList>
#include <QString>
#include <QTreeView>
#include <QVariant>
#include <functional>

namespace pelk {

class ModeloListView;

class ListView : public QTreeView {
    Q_OBJECT
public:
    enum class Borda { Nenhuma = 0, Simples = 1 };
    enum class EdicaoRotulo { Automatica = 0, Manual = 1 };
    // Only the report view is drawn; the other values are kept as set.
    enum class Vista { Icones = 0, IconesPequenos = 1, Lista = 2, Relatorio = 3 };

    explicit ListView(QWidget *parent = nullptr);
    ~ListView() override;

    // ---- look ----
    bool allowColumnReorder() const;
    void setAllowColumnReorder(bool permitir);
    bool multiSelect() const;
    void setMultiSelect(bool multipla);
    Borda borderStyle() const { return m_borda; }
    void setBorderStyle(Borda borda);
    EdicaoRotulo labelEdit() const { return m_edicao; }
    // Automatic: a click on the selected row's text (or F2) edits it; manual: only edit().
    void setLabelEdit(EdicaoRotulo modo);
    bool gridLines() const { return m_grade; }
    void setGridLines(bool desenhar);
    Vista view() const { return m_vista; }
    void setView(Vista vista) { m_vista = vista; }

    // ---- column headers ----
    int columnCount() const;
    // Appends a column. Width in pixels; 0 hides the column (its values stay readable by
    // the program but the user cannot drag it open). Raises pelk::Erro when the key is
    // already used by another column (an empty key is never checked).
    void addColumn(const QString &chave, const QString &titulo, int largura);
    QString columnKey(int coluna) const;
    int columnIndex(const QString &chave) const;   // -1 when no column has that key
    QString columnTitle(int coluna) const;
    // Pixels; 0 hides the column, a positive width shows it again.
    void setColumnWidth(int coluna, int largura);
    Qt::Alignment columnAlignment(int coluna) const;
    void setColumnAlignment(int coluna, Qt::Alignment alinhamento);
    // Widths in the forms' layouts are given in twips.
    int pixelsFromTwips(double twips) const;

    // ---- widths from the contents ----
    // On: every visible column is as wide as its title and the longest text it shows, measured
    // again whenever the rows change, and the last visible column also takes the room left up to
    // the list's right edge, as the list grows or shrinks with its window. A column whose edge
    // the user has dragged keeps the user's width for the rest of the session, also in a list of
    // the same objectName made anew (the form opened again). Hidden columns stay hidden.
    void setAutoColumnWidths(bool ligar);

    // ---- typed columns ----
    // What a column keeps of the values appended with addValues / insertValues, as the database
    // gives them (Null keeps nothing and shows as nothing).
    enum class TipoValor {
        Texto,    // the value's text (a number as its digits); shown as it is
        Numero,   // whole numbers (any other value keeps its text); shown as plain digits
        Moeda,    // amounts, as pelk::Moeda; shown in the Standard format "1.234,56"
        Data,     // dates (a date, or a text "dd/mm/yyyy" or "yyyy-mm-dd"); shown "dd/mm/yyyy";
                  // a text that is no date keeps nothing
    };
    // The text of a kept value, given as value() answers it; runs only for cells that keep one.
    using Formato = std::function<QString(const QVariant &valor)>;
    // Every column starts as Texto without a format. The type applies to the values appended
    // afterwards; cells already kept stay as they are.
    void setColumnType(int coluna, TipoValor tipo, Formato formato = {});
    TipoValor columnType(int coluna) const;
    // The value as a column of that type keeps it (what value() will answer for it): QString,
    // qlonglong, pelk::Moeda or QDate; an invalid QVariant for nothing.
    static QVariant keptValue(TipoValor tipo, const QVariant &valor);

    // ---- rows ----
    int rowCount() const;
    // Removes every row (the columns stay).
    void clear();
    // Adds a row with its text; returns where it landed: at the end, or at its place in
    // the order when the list is sorted (inside a batch always at the end until endBatch).
    int addRow(const QString &texto);
    // Raises pelk::Erro when the row does not exist.
    void removeRow(int linha);
    // Rows from values as read: valores[0] for column 0, then one per column (fewer leave the
    // others empty); each is kept as its column's type says. `dado` is the row's rowData().
    // addValues places the row as addRow does; insertValues at `linha` (0 to rowCount()), or,
    // when the list is sorted, at its sorted place. Both return where the row landed; more
    // values than columns raise pelk::Erro and add nothing.
    int addValues(const QVariant *valores, int quantos, int icone = 0, qint64 dado = 0);
    int insertValues(int linha, const QVariant *valores, int quantos, int icone = 0, qint64 dado = 0);
    // Text of a cell, as shown; "" for a cell that was never set, a missing row or a missing column.
    QString text(int linha, int coluna = 0) const;
    // The value a cell keeps (see keptValue; a text set with setText is a QString); an invalid
    // QVariant for nothing, a missing row or a missing column.
    QVariant value(int linha, int coluna) const;
    // A number of the caller's own carried by each row (0 unless given). findRowData answers the
    // first row carrying it, -1 when none does.
    qint64 rowData(int linha) const;
    int findRowData(qint64 dado) const;
    // Column 0 always exists; other columns must have a header, else pelk::Erro is raised
    // (as is a missing row). The text is shown as set, whatever the column's type and format.
    // Setting a text does not move a row of a sorted list.
    void setText(int linha, int coluna, const QString &texto);
    int smallIcon(int linha) const;   // 0 when the row has none or does not exist
    void setSmallIcon(int linha, int icone);
    QList<QIcon> smallIcons() const { return m_icones; }
    void setSmallIcons(const QList<QIcon> &icones);

    // Many rows at once: between beginBatch and endBatch the view is not told of each
    // change; endBatch rebuilds it once (and sorts, when the list is sorted). Calls nest.
    // The selection is dropped by a batch.
    void beginBatch();
    void endBatch();
    bool inBatch() const { return m_lotes > 0; }
    class Lote {
    public:
        explicit Lote(ListView *lista) : m_lista(lista) { if (m_lista) m_lista->beginBatch(); }
        ~Lote() { if (m_lista) m_lista->endBatch(); }
        Lote(const Lote &) = delete;
        Lote &operator=(const Lote &) = delete;
    private:
        ListView *m_lista;
    };

    // ---- selection and search ----
    // The selected row (the first from the top when several are), -1 when none.
    int selectedRow() const;
    QList<int> selectedRows() const;
    // Selects only this row, makes it current and scrolls it into view; -1 clears the selection
    // and leaves no row current.
    void selectRow(int linha);
    bool isRowSelected(int linha) const;
    // First row, from `inicio` on, whose text in `coluna` matches. Flags as Qt's: MatchExactly
    // (case-sensitive equality), MatchFixedString (equality ignoring case), MatchStartsWith,
    // MatchEndsWith, MatchContains; the string matches ignore case unless
    // MatchCaseSensitive is added. -1 when none.
    int findRow(int coluna, const QString &texto, Qt::MatchFlags modo = Qt::MatchExactly,
                int inicio = 0) const;

    // ---- sorting ----
    // Sorted: rows are kept in ascending order of their text (column 0, ignoring case);
    // turning it on sorts the rows already there, keeping the selection on its row.
    bool sorted() const { return m_ordenada; }
    void setSorted(bool ordenar);

signals:
    void itemClicked(int linha);
    void itemDoubleClicked(int linha);
    void selectedRowChanged(int linha);

protected:
    void resizeEvent(QResizeEvent *evento) override;
    void showEvent(QShowEvent *evento) override;
    void drawRow(QPainter *painter, const QStyleOptionViewItem &opcao,
                 const QModelIndex &indice) const override;

private:
    void aplicarColunas();
    void agendarLarguras();
    void medirLarguras();
    void esticarUltima();
    int ultimaVisivel() const;
    void exigirLinha(int linha) const;
    void exigirColuna(int coluna) const;

    ModeloListView *m_modelo;
    QList<QIcon> m_icones;
    Borda m_borda = Borda::Simples;
    EdicaoRotulo m_edicao = EdicaoRotulo::Automatica;
    Vista m_vista = Vista::Relatorio;
    bool m_grade = false;
    bool m_ordenada = false;
    int m_lotes = 0;
    bool m_larguraConteudo = false;
    bool m_medidaAgendada = false;
    bool m_medindoConteudo = false;   // the signals that start a measure are connected
    bool m_ajustando = false;
    bool m_arrastando = false;   // the user's mouse is on the header
    int m_conteudoUltima = 0;    // what the last visible column's contents need
    QHash<int, int> m_larguraUsuario;

    friend class ModeloListView;
};

}  // namespace pelk

// The shared module's helpers with which every form lays out and fills its report-style lists.
namespace ModPelk {

void Monta_List_View(pelk::ListView *lista, qint16 naoUsado, const QString &cabecalhos,
                     const QString &naoUsado2, const QString &cabecalhosOcultos);
void Preenche_List_View(pelk::ListView *lista, const QString &valores, qint16 icone);

}  // namespace ModPelk
