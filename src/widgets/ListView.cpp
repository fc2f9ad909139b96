/*
 * Keeps a list's rows as 64-bit cells, one vector per column, inside ModeloListView, a table model
 * that ListView, a QTreeView, shows and that ListView's row and column methods fill and read.
 * Values read are converted by their column's type into packed numbers, amounts, dates or texts,
 * and texts are either shared once per column or packed as digits. Between beginBatch and endBatch
 * the model sends no row or cell signals: the one reset announced at the start covers everything,
 * and endBatch sorts, trims storage and applies deferred column widths. With automatic widths on,
 * every content change schedules one queued measurement that sizes the columns and stretches the
 * last visible one.
 */
#include "ListView.h"
#include "Dialeto.h"
#include "Erro.h"
#include "Moeda.h"
#include "Recordset.h"

#include <QAbstractTableModel>
#include <QDate>
#include <QEvent>
#include <QHash>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPainter>
#include <QVarLengthArray>
#include <QVector>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace pelk {

namespace {

// Order of a sorted list: the row texts ignoring case, equal texts keeping their order.
bool textoAntes(const QString &a, const QString &b)
{
    // Strict less-than: two texts equal apart from case compare false both ways, which is what
    // lets stable_sort and the upper-bound search in lugarOrdenado keep them in the order they
    // arrived.
    return QString::compare(a, b, Qt::CaseInsensitive) < 0;
}

// Source name given to every Erro this file throws.
const QString kOrigem = QStringLiteral("ListView");

// ---- cells ----------------------------------------------------------------------------------
//
// A cell is 64 bits: what it holds in the top three, the value below. Texts live once per column
// (Valores::textos) and cells point at them; a text of up to sixteen digits (a number kept as
// text, a CNPJ/CPF, "0001") needs no text at all: its length and value fit in the cell.

using Celula = quint64;
// The mark takes the top three bits of a cell, so exactly these eight values fit.
enum Marca : quint64 {
    Vazia = 0,           // never set, or Null
    Inteiro = 1,         // a whole number (61-bit two's complement)
    MoedaMarca = 2,      // an amount in ten-thousandths
    DataMarca = 3,       // a Julian day
    Texto = 4,           // a value read as text: index into the column's texts
    Digitos = 5,         // a value read as text of 1 to 16 digits: (length << 54) | value
    Literal = 6,         // a text set with setText, shown as it is: index into the texts
    LiteralDigitos = 7,  // the same, packed as Digitos
};
// Sixty-one value bits leave three for the mark.
constexpr int BitsValor = 61;
constexpr quint64 MascaraValor = (quint64(1) << BitsValor) - 1;
// 2^60 - 1, the largest number a 61-bit two's complement value holds.
constexpr qint64 MaiorInteiro = (qint64(1) << (BitsValor - 1)) - 1;
constexpr int MaisDigitos = 16;
// Sixteen nines (9 999 999 999 999 999) is below 2^54, so the digits fit under the length, and a
// length of up to 16 needs five more bits, 59 in all.
constexpr int DeslocamentoTamanho = 54;

constexpr Marca marca(Celula c) { return Marca(c >> BitsValor); }
// The mask cuts a negative number's upper sign bits, which would otherwise overwrite the mark.
constexpr Celula celula(Marca m, quint64 valor) { return (quint64(m) << BitsValor) | (valor & MascaraValor); }
// Shifting left by three drops the mark; the arithmetic shift back copies bit 60 down as the sign,
// so a stored -1 (61 one-bits) comes back as -1.
constexpr qint64 comSinal(Celula c) { return qint64(c << 3) >> 3; }
// True for -2^60 through 2^60 - 1, the range an Inteiro or MoedaMarca cell can hold.
constexpr bool cabe(qint64 v) { return v >= -MaiorInteiro - 1 && v <= MaiorInteiro; }

// Texts that repeat (model, series, state, a partner's name) are kept once per column; past this
// many different ones a column keeps each new text as it comes, so a column of unique texts does
// not pay for sharing it never gets.
constexpr int LimiteCompartilhados = 8192;

// The cells of one column. An empty `celulas` stands for a column whose cells are all empty (a
// hidden column nobody fills costs nothing); otherwise it holds one cell per row.
struct Valores {
    QVector<Celula> celulas;
    // Text i of a Texto or Literal cell is textos.at(i).
    QVector<QString> textos;
    // Maps a text to its place in textos, for the first LimiteCompartilhados different texts only.
    QHash<QString, quint32> indice;

    // A column without storage answers Vazia for any row; otherwise linha must be a valid row.
    Celula em(int linha) const { return celulas.isEmpty() ? Celula(Vazia) : celulas.at(linha); }

    // A text as a cell: packed when it is digits only, else shared with its earlier copies.
    Celula guardarTexto(const QString &t, bool literal)
    {
        // Only texts of one to sixteen characters may pack; any other length goes to the shared
        // texts.
        const qsizetype n = t.size();
        if (n >= 1 && n <= MaisDigitos) {
            quint64 v = 0;
            bool digitos = true;
            for (QChar ch : t) {
                const char16_t u = ch.unicode();
                if (u < u'0' || u > u'9') {
                    digitos = false;
                    break;
                }
                // The length is kept beside the value so leading zeros come back: "0001" packs as
                // length 4 and value 1, and texto() right-justifies "1" with zeros to "0001".
                v = v * 10 + (u - u'0');
            }
            if (digitos)
                return celula(literal ? LiteralDigitos : Digitos, (quint64(n) << DeslocamentoTamanho) | v);
        }
        const auto it = indice.constFind(t);
        // A text seen before reuses its earlier index, so a repeated text costs only its cell.
        if (it != indice.cend())
            return celula(literal ? Literal : Texto, *it);
        const quint32 i = quint32(textos.size());
        textos.append(t);
        // Once the index is full, a new text is still appended and gets its own cell index, but a
        // later repeat of it is not found and is appended again.
        if (indice.size() < LimiteCompartilhados)
            indice.insert(t, i);
        return celula(literal ? Literal : Texto, i);
    }

    QString texto(Celula c) const
    {
        switch (marca(c)) {
        case Texto:
        case Literal:
            return textos.at(qsizetype(c & MascaraValor));
        case Digitos:
        case LiteralDigitos: {
            // Length from the bits above 54, digits from the 54 bits below.
            const int n = int((c & MascaraValor) >> DeslocamentoTamanho);
            const quint64 v = c & ((quint64(1) << DeslocamentoTamanho) - 1);
            return QString::number(v).rightJustified(n, QLatin1Char('0'));
        }
        default:
            return QString();
        }
    }

    // Turns a cell back into the value it holds; every text mark, packed or not, comes back as a
    // QString.
    QVariant valor(Celula c) const
    {
        switch (marca(c)) {
        case Vazia: return QVariant();
        case Inteiro: return QVariant(qlonglong(comSinal(c)));
        case MoedaMarca: return QVariant::fromValue(Moeda::deDezMilesimos(comSinal(c)));
        case DataMarca: return QVariant(QDate::fromJulianDay(comSinal(c)));
        default: return QVariant(texto(c));
        }
    }

    // The cell stored in a column of this type for a value as read.
    Celula converter(ListView::TipoValor tipo, const QVariant &x)
    {
        // Both invalid and Null values become an empty cell.
        if (!x.isValid() || x.isNull())
            return Vazia;
        const int t = x.typeId();
        // A Moeda column converts whatever it is given; a Moeda value converts in any column. An
        // amount beyond the 61-bit range is kept as its standard text, a literal, so it is shown
        // as it is and no format touches it.
        if (tipo == ListView::TipoValor::Moeda || t == qMetaTypeId<Moeda>()) {
            const Moeda m = Moeda::deVariant(x);
            if (cabe(m.dezMilesimos()))
                return celula(MoedaMarca, quint64(m.dezMilesimos()));
            return guardarTexto(m.padrao(), true);
        }
        // Texts in a date column are parsed by dialeto::lerData; a date that does not parse, or an
        // invalid one, leaves the cell empty.
        if (tipo == ListView::TipoValor::Data || t == QMetaType::QDate || t == QMetaType::QDateTime) {
            const QDate d = t == QMetaType::QDate       ? x.toDate()
                            : t == QMetaType::QDateTime ? x.toDateTime().date()
                                                        : dialeto::lerData(x.toString());
            return d.isValid() ? celula(DataMarca, quint64(d.toJulianDay())) : Celula(Vazia);
        }
        // Only a Numero column keeps whole numbers. Integer types are kept directly; a double only
        // when it has no fraction and stays below 1e15 in magnitude: 12.0 becomes Inteiro 12,
        // while 12.5 falls through and is kept as text. Other numeric types fall through as well.
        if (tipo == ListView::TipoValor::Numero) {
            bool inteiro = false;
            qint64 n = 0;
            if (t == QMetaType::Int || t == QMetaType::LongLong || t == QMetaType::UInt || t == QMetaType::Short) {
                n = x.toLongLong();
                inteiro = true;
            } else if (t == QMetaType::Double) {
                // As the value's own text shows it: a whole double is its digits.
                const double d = x.toDouble();
                inteiro = std::floor(d) == d && std::fabs(d) < 1e15;
                n = inteiro ? qint64(d) : 0;
            }
            if (inteiro && cabe(n))
                return celula(Inteiro, quint64(n));
        }
        // Most values read are texts: kept without a copy of them first.
        if (t == QMetaType::QString)
            return guardarTexto(*static_cast<const QString *>(x.constData()), false);
        return guardarTexto(textoDeValor(x), false);
    }

    void limpar()
    {
        celulas.clear();
        // Texts go with the cells, so indexes from before the clear are no longer valid.
        textos.clear();
        indice.clear();
    }
};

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
        // -1 when nothing is deferred; aplicarColunas applies a value above zero and resets it to
        // -1.
        int larguraPendente = -1;   // set when the column was added inside a batch
        ListView::TipoValor tipo = ListView::TipoValor::Texto;
        ListView::Formato formato;
    };

    // Starts with one Valores so that column 0 can take rows from addRow before any column has
    // been added.
    explicit ModeloListView(ListView *lista) : QAbstractTableModel(lista), valores(1), m_lista(lista) {}

    int rowCount(const QModelIndex &pai = {}) const override { return pai.isValid() ? 0 : linhas; }
    int columnCount(const QModelIndex &pai = {}) const override { return pai.isValid() ? 0 : int(colunas.size()); }

    QVariant data(const QModelIndex &i, int papel) const override
    {
        if (!i.isValid() || i.row() >= linhas || i.column() >= colunas.size())
            return {};
        switch (papel) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return texto(i.row(), i.column());
        case Qt::DecorationRole: {
            // Icon numbers start at 1 and index the list's icons; 0 or a number beyond the list
            // shows none, and only column 0 shows one.
            const int icone = icones.at(i.row());
            if (i.column() == 0 && icone >= 1 && icone <= m_lista->m_icones.size())
                return m_lista->m_icones.at(icone - 1);
            return {};
        }
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(colunas.at(i.column()).alinhamento);
        default:
            return {};
        }
    }

    // Only in-place editing of column 0 writes here; the text is stored as a literal, so it is
    // shown as typed.
    bool setData(const QModelIndex &i, const QVariant &valor, int papel) override
    {
        if (papel != Qt::EditRole || !i.isValid() || i.column() != 0 || i.row() >= linhas)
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

    // Reads the list's batch depth, which beginBatch and endBatch keep.
    bool emLote() const { return m_lista->m_lotes > 0; }

    // Called only by beginBatch and endBatch, at the outermost level, so each begin has exactly
    // one end.
    void anunciarReset() { beginResetModel(); }
    void concluirReset() { endResetModel(); }

    // ---- cells ----

    ListView::TipoValor tipoDa(int coluna) const
    {
        return coluna < colunas.size() ? colunas.at(coluna).tipo : ListView::TipoValor::Texto;
    }

    // The text a cell of the column shows: a literal as set; a kept value through the column's
    // format, or the type's own text.
    QString textoDe(int coluna, const Valores &v, Celula c) const
    {
        // Empty cells show nothing and literals show their own text; neither goes through the
        // column's format.
        switch (marca(c)) {
        case Vazia:
            return QString();
        case Literal:
        case LiteralDigitos:
            return v.texto(c);
        default:
            break;
        }
        // A column with a format shows every kept value through it; otherwise numbers as digits,
        // amounts as their standard text, dates as dd/MM/yyyy.
        if (coluna < colunas.size() && colunas.at(coluna).formato)
            return colunas.at(coluna).formato(v.valor(c));
        switch (marca(c)) {
        case Inteiro: return QString::number(comSinal(c));
        case MoedaMarca: return Moeda::deDezMilesimos(comSinal(c)).padrao();
        case DataMarca: return QDate::fromJulianDay(comSinal(c)).toString(QStringLiteral("dd/MM/yyyy"));
        default: return v.texto(c);
        }
    }

    QString texto(int linha, int coluna) const
    {
        // A column with no Valores gives the empty text.
        if (coluna < 0 || coluna >= valores.size())
            return QString();
        const Valores &v = valores.at(coluna);
        return textoDe(coluna, v, v.em(linha));
    }

    QVariant valor(int linha, int coluna) const
    {
        if (coluna < 0 || coluna >= valores.size())
            return QVariant();
        const Valores &v = valores.at(coluna);
        return v.valor(v.em(linha));
    }

    // Where a row with this text goes in a sorted list: after the rows that sort equal, so
    // equal texts keep the order they came in.
    int lugarOrdenado(const QString &texto0) const
    {
        // An upper-bound binary search. With "a", "B", "b", "c" and the new text "b": the middle
        // "b" is not after it, so the search moves right; "c" is, so it stops at 3, after both
        // rows that equal "b".
        int baixo = 0, alto = linhas;
        while (baixo < alto) {
            const int meio = baixo + (alto - baixo) / 2;
            if (textoAntes(texto0, texto(meio, 0)))
                alto = meio;
            else
                baixo = meio + 1;
        }
        return baixo;
    }

    // Inserts a row of cells (one per column of `cel`, the others empty) at `pos`, or at its
    // sorted place when the list sorts and no batch is open.
    int inserir(int pos, const Celula *cel, int quantos, int icone, qint64 dado)
    {
        // Outside a batch a sorted list ignores pos; inside a batch rows go where asked and
        // endBatch sorts them all at once. A row without values sorts by the empty text.
        if (m_lista->m_ordenada && !emLote())
            pos = lugarOrdenado(quantos > 0 ? textoDe(0, valores.at(0), cel[0]) : QString());
        if (!emLote())
            beginInsertRows({}, pos, pos);
        for (int c = 0; c < valores.size(); ++c) {
            QVector<Celula> &cs = valores[c].celulas;
            const Celula x = c < quantos ? cel[c] : Celula(Vazia);
            // A column with storage takes the cell; a column without storage stays without unless
            // the cell holds something, and then it is sized to every row with empty cells and
            // given this one.
            if (!cs.isEmpty()) {
                if (pos == linhas)
                    cs.append(x);
                else
                    cs.insert(pos, x);
            }
            else if (x != Vazia) {
                cs.resize(linhas + 1);
                cs[pos] = x;
            }
        }
        if (pos == linhas)
            icones.append(icone);
        else
            icones.insert(pos, icone);
        // dados stays empty while every row's value is 0; the first non-zero value pads it with
        // zeros to the current row count before inserting at pos.
        if (dado != 0 || !dados.isEmpty()) {
            dados.resize(qMax(dados.size(), qsizetype(linhas)));
            dados.insert(pos, dado);
        }
        // Counted before endInsertRows, so rowCount already includes the new row when the view is
        // told.
        ++linhas;
        if (!emLote())
            endInsertRows();
        return pos;
    }

    int acrescentarLinha(const QString &texto0)
    {
        // addRow's text is a literal: it is shown exactly as given, never through a format.
        const Celula c = valores[0].guardarTexto(texto0, true);
        return inserir(linhas, &c, 1, 0, 0);
    }

    int acrescentarValores(int pos, const QVariant *x, int quantos, int icone, qint64 dado)
    {
        // Up to sixteen columns are converted without a heap allocation.
        QVarLengthArray<Celula, 16> cel(quantos);
        // Each value converts by its own column's type; quantos may not exceed the number of
        // Valores, which insertValues checks first.
        for (int c = 0; c < quantos; ++c)
            cel[c] = valores[c].converter(tipoDa(c), x[c]);
        return inserir(pos, cel.data(), quantos, icone, dado);
    }

    void removerLinha(int linha)
    {
        if (!emLote())
            beginRemoveRows({}, linha, linha);
        // Columns without storage have no cell to remove.
        for (Valores &v : valores)
            if (!v.celulas.isEmpty())
                v.celulas.removeAt(linha);
        icones.removeAt(linha);
        if (!dados.isEmpty())
            dados.removeAt(linha);
        --linhas;
        if (!emLote())
            endRemoveRows();
    }

    // Columns and their headers stay; only rows, texts, icons and row data go.
    void limpar()
    {
        if (!emLote())
            beginResetModel();
        for (Valores &v : valores)
            v.limpar();
        icones.clear();
        dados.clear();
        linhas = 0;
        if (!emLote())
            endResetModel();
    }

    // After a batch the cells need no room to grow: a list filled once is kept as tight as it
    // can be.
    void ajustar()
    {
        // Squeezing frees the growth room the vectors reserved while rows were added.
        for (Valores &v : valores) {
            v.celulas.squeeze();
            v.textos.squeeze();
        }
        icones.squeeze();
        dados.squeeze();
    }

    void definirCelula(int linha, int coluna, Celula c)
    {
        Valores &v = valores[coluna];
        // Setting the first non-empty cell of a column without storage sizes the whole column;
        // setting an empty cell there changes nothing.
        if (v.celulas.isEmpty()) {
            if (c == Vazia)
                return;
            v.celulas.resize(linhas);
        }
        v.celulas[linha] = c;
        // Column 0 can hold cells before it has a header, and a column without a header has no
        // index to announce.
        if (!emLote() && coluna < colunas.size()) {
            const QModelIndex i = index(linha, coluna);
            emit dataChanged(i, i, {Qt::DisplayRole, Qt::EditRole});
        }
    }

    void definirTexto(int linha, int coluna, const QString &t)
    {
        definirCelula(linha, coluna, valores[coluna].guardarTexto(t, true));
    }

    void definirIcone(int linha, int icone)
    {
        icones[linha] = icone;
        if (!emLote() && !colunas.isEmpty()) {
            const QModelIndex i = index(linha, 0);
            emit dataChanged(i, i, {Qt::DecorationRole});
        }
    }

    // A list that never stored a non-zero value answers 0 for every row.
    qint64 dado(int linha) const { return dados.isEmpty() ? 0 : dados.at(linha); }

    void acrescentarColuna(Coluna c)
    {
        const int n = int(colunas.size());
        if (!emLote())
            beginInsertColumns({}, n, n);
        colunas.append(std::move(c));
        // Column 0 keeps its cells before it has a header.
        while (valores.size() < colunas.size())
            valores.append(Valores());
        if (!emLote())
            endInsertColumns();
    }

    void avisarColuna(int coluna)
    {
        // The header is told even inside a batch; only the cell signals wait for the reset.
        emit headerDataChanged(Qt::Horizontal, coluna, coluna);
        if (!emLote() && linhas > 0)
            emit dataChanged(index(0, coluna), index(linhas - 1, coluna), {Qt::DisplayRole, Qt::TextAlignmentRole});
    }

    void avisarIcones()
    {
        if (!emLote() && linhas > 0 && !colunas.isEmpty())
            emit dataChanged(index(0, 0), index(linhas - 1, 0), {Qt::DecorationRole});
    }

    // Sorts the rows by the text of column 0; outside a batch the view keeps its selection and
    // current row.
    void ordenar()
    {
        // Every row's text is produced once, instead of twice in each comparison.
        QStringList textos0;
        textos0.reserve(linhas);
        for (int r = 0; r < linhas; ++r)
            textos0.append(texto(r, 0));
        const auto antes = [&](int a, int b) { return textoAntes(textos0.at(a), textos0.at(b)); };
        QVector<int> ordem(linhas);
        std::iota(ordem.begin(), ordem.end(), 0);
        // An already sorted list changes nothing and sends no layout signals.
        if (std::is_sorted(ordem.cbegin(), ordem.cend(), antes))
            return;
        std::stable_sort(ordem.begin(), ordem.end(), antes);

        const bool avisar = !emLote();
        if (avisar)
            emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        // ordem[p] is the old row that goes to position p; an empty vector (a column without
        // storage, all-zero row data) stays empty.
        auto permutar = [&](auto &vetor) {
            if (vetor.isEmpty())
                return;
            std::remove_reference_t<decltype(vetor)> novo;
            novo.reserve(vetor.size());
            for (int r : std::as_const(ordem))
                novo.append(vetor.at(r));
            vetor = std::move(novo);
        };
        for (Valores &v : valores)
            permutar(v.celulas);
        permutar(icones);
        permutar(dados);
        if (!avisar)
            return;
        // Inverts ordem so persistent indexes can move from old rows to new ones: ordem [2, 0, 1]
        // gives novaPosicao [1, 2, 0], so old row 2 becomes row 0.
        QVector<int> novaPosicao(linhas);
        for (int p = 0; p < ordem.size(); ++p)
            novaPosicao[ordem.at(p)] = p;
        const QModelIndexList de = persistentIndexList();
        QModelIndexList para;
        para.reserve(de.size());
        for (const QModelIndex &i : de)
            para.append(index(novaPosicao.at(i.row()), i.column()));
        // Moving the persistent indexes is what keeps the selection and current row on the same
        // rows after the sort.
        changePersistentIndexList(de, para);
        emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    }

    QVector<Coluna> colunas;
    // One per column, and at least one: column 0 keeps the rows' texts before it has a header.
    QVector<Valores> valores;
    // One icon number per row, 0 for none.
    QVector<qint32> icones;
    QVector<qint64> dados;   // empty while every row's is 0
    int linhas = 0;

private:
    ListView *m_lista;
};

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
    // With columns movable, the first column may be moved too.
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
    header()->setFirstSectionMovable(true);

    // The view's index signals are passed on as row numbers; selectedRowChanged carries the lowest
    // selected row, or -1.
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex &i) { emit itemClicked(i.row()); });
    connect(this, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex &i) { emit itemDoubleClicked(i.row()); });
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
    // Manual turns off every edit trigger; the other modes let a click on a selected row, or the
    // edit key, start editing column 0.
    setEditTriggers(modo == EdicaoRotulo::Manual
                        ? QAbstractItemView::NoEditTriggers
                        : QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
}

void ListView::setGridLines(bool desenhar)
{
    m_grade = desenhar;
    viewport()->update();
}

// Lines are drawn over the finished row: one along its bottom and one at the right edge of each
// visible column, in the columns' on-screen order.
void ListView::drawRow(QPainter *painter, const QStyleOptionViewItem &opcao, const QModelIndex &indice) const
{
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
        // Last pixel of the column, so each line sits inside its own column.
        const int x = h->sectionViewportPosition(l) + h->sectionSize(l) - 1;
        painter->drawLine(x, r.top(), x, r.bottom());
    }
    painter->restore();
}

// ---- column headers -------------------------------------------------------------------------

int ListView::columnCount() const { return int(m_modelo->colunas.size()); }

void ListView::addColumn(const QString &chave, const QString &titulo, int largura)
{
    // An empty key may repeat; a non-empty key that is already there raises 35602.
    if (!chave.isEmpty() && columnIndex(chave) >= 0)
        throw Erro(35602, kOrigem, QStringLiteral("A chave não é única na coleção"));
    ModeloListView::Coluna c;
    c.chave = chave;
    c.titulo = titulo;
    // A width of zero or less adds the column hidden.
    c.oculta = largura <= 0;
    if (inBatch())
        c.larguraPendente = qMax(0, largura);
    m_modelo->acrescentarColuna(c);
    // Outside a batch the width goes through setColumnWidth, which also sets the hidden state;
    // inside one it waits in larguraPendente.
    if (!inBatch())
        setColumnWidth(columnCount() - 1, largura);
}

QString ListView::columnKey(int coluna) const
{
    return coluna >= 0 && coluna < columnCount() ? m_modelo->colunas.at(coluna).chave : QString();
}

int ListView::columnIndex(const QString &chave) const
{
    // First match wins; the search goes through the keys one by one.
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
        // Inside a batch the width only waits; a width of zero or less becomes 0 and is then never
        // applied, only the hidden state.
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
    // An alignment without a vertical part is centred vertically, as cells are by default.
    if (!(alinhamento & Qt::AlignVertical_Mask))
        alinhamento |= Qt::AlignVCenter;
    m_modelo->colunas[coluna].alinhamento = alinhamento;
    m_modelo->avisarColuna(coluna);
}

// 1440 twips to the inch: 1440 twips at 96 dpi give 96 pixels.
int ListView::pixelsFromTwips(double twips) const { return qRound(twips * logicalDpiX() / 1440.0); }

// After a rebuild: columns added or resized during a batch get their widths, and every
// column its hidden state.
void ListView::aplicarColunas()
{
    // Applies to the view what was only recorded during the batch: each column's hidden state, and
    // any width waiting.
    for (int i = 0; i < columnCount(); ++i) {
        ModeloListView::Coluna &c = m_modelo->colunas[i];
        setColumnHidden(i, c.oculta);
        if (c.larguraPendente > 0)
            QTreeView::setColumnWidth(i, c.larguraPendente);
        c.larguraPendente = -1;
    }
}

// ---- widths from the contents ------------------------------------------------------------------

namespace {

// The widths users gave the lists' columns in this session, by the list's objectName.
QHash<QString, QHash<int, int>> &largurasDaSessao()
{
    // Lives as long as the program; a list without an objectName neither stores nor gets widths
    // here.
    static QHash<QString, QHash<int, int>> larguras;
    return larguras;
}

// Tells the list when the user's mouse is pressed on its header: only then is a change of a
// column's width the user's.
class MaoNoCabecalho : public QObject {
public:
    MaoNoCabecalho(QObject *dono, bool &arrastando) : QObject(dono), m_arrastando(arrastando) {}
    bool eventFilter(QObject *, QEvent *evento) override
    {
        // A double click on a divider also resizes a column, so it counts as the user's hand too.
        if (evento->type() == QEvent::MouseButtonPress || evento->type() == QEvent::MouseButtonDblClick)
            m_arrastando = true;
        else if (evento->type() == QEvent::MouseButtonRelease)
            m_arrastando = false;
        // The header still receives every event.
        return false;
    }

private:
    bool &m_arrastando;
};

}  // namespace

void ListView::setAutoColumnWidths(bool ligar)
{
    // Turning it off only stops further measuring; the columns keep the widths they have.
    if (ligar == m_larguraConteudo)
        return;
    m_larguraConteudo = ligar;
    if (!ligar)
        return;
    // The filter and connections are made once; every handler checks m_larguraConteudo itself, so
    // switching off and on again does not connect twice.
    if (!m_medindoConteudo) {
        m_medindoConteudo = true;
        header()->viewport()->installEventFilter(new MaoNoCabecalho(this, m_arrastando));
        connect(header(), &QHeaderView::sectionResized, this, [this](int coluna, int, int largura) {
            // A resize is the user's only while a mouse button is down on the header, and never
            // while the list sets widths itself (m_ajustando).
            if (!m_larguraConteudo || m_ajustando || !m_arrastando || largura <= 0)
                return;
            // A width the user gives a column is kept over its measured width from then on.
            m_larguraUsuario.insert(coluna, largura);
            if (!objectName().isEmpty())
                largurasDaSessao()[objectName()].insert(coluna, largura);
            esticarUltima();
        });
        auto medir = [this] { agendarLarguras(); };
        connect(m_modelo, &QAbstractItemModel::modelReset, this, medir);
        connect(m_modelo, &QAbstractItemModel::layoutChanged, this, medir);
        connect(m_modelo, &QAbstractItemModel::rowsInserted, this, medir);
        connect(m_modelo, &QAbstractItemModel::rowsRemoved, this, medir);
        connect(m_modelo, &QAbstractItemModel::columnsInserted, this, medir);
        connect(m_modelo, &QAbstractItemModel::dataChanged, this, medir);
        connect(m_modelo, &QAbstractItemModel::headerDataChanged, this, medir);
        // Another column may be the last one now.
        connect(header(), &QHeaderView::sectionMoved, this, medir);
    }
    if (!objectName().isEmpty())
        m_larguraUsuario.insert(largurasDaSessao().value(objectName()));
    agendarLarguras();
}

// Rows come one by one outside a batch: they are measured once, after the last of them.
void ListView::agendarLarguras()
{
    // Any number of changes before the queued call runs lead to a single measurement.
    if (m_medidaAgendada || !m_larguraConteudo)
        return;
    m_medidaAgendada = true;
    QMetaObject::invokeMethod(this, [this] { medirLarguras(); }, Qt::QueuedConnection);
}

int ListView::ultimaVisivel() const
{
    const QHeaderView *h = header();
    for (int v = h->count() - 1; v >= 0; --v)
        if (!isColumnHidden(h->logicalIndex(v)))
            return h->logicalIndex(v);
    return -1;
}

void ListView::medirLarguras()
{
    // Cleared first, so a change made after this point schedules a fresh measurement.
    m_medidaAgendada = false;
    // A list on a sheet not shown is measured when it is shown (showEvent).
    if (!m_larguraConteudo || inBatch() || !isVisible())
        return;
    m_ajustando = true;
    // Each column's contents measured once (the measure reads up to a thousand rows of a column).
    const int ultima = ultimaVisivel();
    m_conteudoUltima = 0;
    for (int c = 0; c < columnCount(); ++c) {
        if (isColumnHidden(c))
            continue;
        // The wider of the cells' and the header's own size; a width the user gave still wins.
        const int conteudo = qMax(sizeHintForColumn(c), header()->sectionSizeHint(c));
        if (c == ultima)
            m_conteudoUltima = conteudo;
        QTreeView::setColumnWidth(c, m_larguraUsuario.value(c, conteudo));
    }
    m_ajustando = false;
    esticarUltima();
}

void ListView::esticarUltima()
{
    const int ultima = ultimaVisivel();
    // A last column the user sized keeps that width.
    if (!m_larguraConteudo || ultima < 0 || m_larguraUsuario.contains(ultima))
        return;
    int outras = 0;
    for (int c = 0; c < columnCount(); ++c)
        if (c != ultima && !isColumnHidden(c))
            outras += columnWidth(c);
    m_ajustando = true;
    // The last column takes whatever the viewport leaves, never less than its content: viewport
    // 600 and other columns 450 give 150; other columns 550 give the content width, say 120.
    QTreeView::setColumnWidth(ultima, qMax(m_conteudoUltima, viewport()->width() - outras));
    m_ajustando = false;
}

void ListView::resizeEvent(QResizeEvent *evento)
{
    QTreeView::resizeEvent(evento);
    esticarUltima();
}

void ListView::showEvent(QShowEvent *evento)
{
    QTreeView::showEvent(evento);
    if (m_larguraConteudo)
        medirLarguras();
}

// ---- typed columns --------------------------------------------------------------------------

void ListView::setColumnType(int coluna, TipoValor tipo, Formato formato)
{
    // Cells already stored keep the kind they were converted to: the new type only affects values
    // added afterwards, while the format applies at once to how every kept value is shown.
    exigirColuna(coluna);
    ModeloListView::Coluna &c = m_modelo->colunas[coluna];
    c.tipo = tipo;
    c.formato = std::move(formato);
    m_modelo->avisarColuna(coluna);
}

ListView::TipoValor ListView::columnType(int coluna) const { return m_modelo->tipoDa(coluna); }

QVariant ListView::keptValue(TipoValor tipo, const QVariant &valor)
{
    // A throwaway Valores gives the value as it would come back after being stored: in a Numero
    // column 2.0 comes back as the whole number 2, 2.5 as the text of 2.5.
    Valores v;
    return v.valor(v.converter(tipo, valor));
}

// ---- rows -----------------------------------------------------------------------------------

int ListView::rowCount() const { return m_modelo->linhas; }

void ListView::clear()
{
    m_modelo->limpar();
    // Outside a batch the reset has just happened, so each column's hidden state and any waiting
    // width are applied again.
    if (!inBatch())
        aplicarColunas();
}

// In a sorted list outside a batch the row goes to its sorted place and that position is returned.
int ListView::addRow(const QString &texto) { return m_modelo->acrescentarLinha(texto); }

int ListView::addValues(const QVariant *valores, int quantos, int icone, qint64 dado)
{
    return insertValues(rowCount(), valores, quantos, icone, dado);
}

int ListView::insertValues(int linha, const QVariant *valores, int quantos, int icone, qint64 dado)
{
    // More values than columns raise 380; with no columns yet one value, for column 0, is still
    // accepted.
    if (quantos > qMax(1, columnCount()))
        exigirColuna(quantos - 1);
    // A position equal to rowCount appends.
    if (linha < 0 || linha > rowCount())
        throw Erro(35600, kOrigem, QStringLiteral("Índice fora dos limites"));
    // A negative count adds a row with no values.
    return m_modelo->acrescentarValores(linha, valores, qMax(0, quantos), icone, dado);
}

void ListView::removeRow(int linha)
{
    exigirLinha(linha);
    m_modelo->removerLinha(linha);
}

QString ListView::text(int linha, int coluna) const
{
    if (linha < 0 || linha >= rowCount())
        return {};
    return m_modelo->texto(linha, coluna);
}

QVariant ListView::value(int linha, int coluna) const
{
    if (linha < 0 || linha >= rowCount())
        return {};
    return m_modelo->valor(linha, coluna);
}

void ListView::setText(int linha, int coluna, const QString &texto)
{
    exigirLinha(linha);
    // Column 0 takes text even before it has a header.
    if (coluna != 0)
        exigirColuna(coluna);
    m_modelo->definirTexto(linha, coluna, texto);
}

int ListView::smallIcon(int linha) const
{
    return linha >= 0 && linha < rowCount() ? m_modelo->icones.at(linha) : 0;
}

void ListView::setSmallIcon(int linha, int icone)
{
    exigirLinha(linha);
    m_modelo->definirIcone(linha, icone);
}

qint64 ListView::rowData(int linha) const
{
    return linha >= 0 && linha < rowCount() ? m_modelo->dado(linha) : 0;
}

int ListView::findRowData(qint64 dado) const
{
    const QVector<qint64> &dados = m_modelo->dados;
    if (dados.isEmpty())
        return dado == 0 && rowCount() > 0 ? 0 : -1;
    const auto it = std::find(dados.cbegin(), dados.cend(), dado);
    return it == dados.cend() ? -1 : int(it - dados.cbegin());
}

void ListView::setSmallIcons(const QList<QIcon> &icones)
{
    m_icones = icones;
    m_modelo->avisarIcones();
}

void ListView::beginBatch()
{
    // Batches nest; only the outermost one announces the reset.
    if (m_lotes++ == 0)
        m_modelo->anunciarReset();
}

void ListView::endBatch()
{
    // An endBatch without a beginBatch is ignored.
    if (m_lotes == 0)
        return;
    // Sorts while the depth is still 1, so the model stays silent and the batch's single reset
    // also covers the new order.
    if (m_lotes == 1 && m_ordenada)
        m_modelo->ordenar();   // still silent: the batch's reset covers it
    if (--m_lotes == 0) {
        m_modelo->ajustar();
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
    // Ranges may overlap and come in any order, so the rows are sorted and duplicates dropped.
    std::sort(linhas.begin(), linhas.end());
    linhas.erase(std::unique(linhas.begin(), linhas.end()), linhas.end());
    return linhas;
}

int ListView::selectedRow() const
{
    // The smallest top of all ranges, or -1 when nothing is selected.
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
    if (linha < 0) {
        // No current row either: removing the row that was current must not select another.
        selectionModel()->clear();
        return;
    }
    exigirLinha(linha);
    const QModelIndex i = m_modelo->index(linha, 0);
    if (!i.isValid())   // a list without columns shows no rows to select
        return;
    // Selects the whole row and makes it current, so keyboard navigation starts from there.
    selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(i);
}

int ListView::findRow(int coluna, const QString &texto, Qt::MatchFlags modo, int inicio) const
{
    // MatchCaseSensitive applies to the contains, starts-with, ends-with and fixed-string matches;
    // every other match type compares the texts exactly, case included.
    const Qt::CaseSensitivity cs = modo.testFlag(Qt::MatchCaseSensitive) ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const int tipo = int(modo & Qt::MatchTypeMask);
    for (int r = qMax(0, inicio); r < rowCount(); ++r) {
        // Compares the text as shown, after the column's format.
        const QString t = text(r, coluna);
        bool achou = false;
        switch (tipo) {
        case Qt::MatchContains: achou = t.contains(texto, cs); break;
        case Qt::MatchStartsWith: achou = t.startsWith(texto, cs); break;
        case Qt::MatchEndsWith: achou = t.endsWith(texto, cs); break;
        case Qt::MatchFixedString: achou = QString::compare(t, texto, cs) == 0; break;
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
    // Turning sorting off keeps the current order; turning it on sorts now, silently when a batch
    // is open.
    m_ordenada = ordenar;
    if (ordenar)
        m_modelo->ordenar();
}

}  // namespace pelk
