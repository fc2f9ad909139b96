#pragma once
// The program's own data grid. It runs in unbound mode: it keeps no data of its own and asks
// its owner for rows by bookmark (read, write, add, delete requests), draws what it gets and
// sends back what the user typed. ABGrid is the usual owner.
#include <QList>
#include <QPointer>
#include <QString>
#include <QTableView>
#include <QVariant>
#include <QVector>
#include <functional>

namespace pelk {

// The exchange object of the requests: a number of rows, each with a value per column and a
// bookmark. A Null value (an invalid QVariant) is "nothing": an unchanged cell in a write
// request, a column without a value in an add request, a row without a bookmark.
class BufferLinhas {
public:
    BufferLinhas(int linhas, int colunas);

    // The buffer's row number: the rows wanted when a request starts, the rows the owner
    // filled (read) or 0 for a failed request when it ends. Never above the capacity.
    int RowCount() const { return m_linhasInformadas; }
    void setRowCount(int linhas);
    int ColumnCount() const { return m_colunas; }

    QVariant Value(int linha, int coluna) const;
    void setValue(int linha, int coluna, const QVariant &valor);
    QVariant Bookmark(int linha) const;
    void setBookmark(int linha, const QVariant &bookmark);

private:
    bool dentro(int linha, int coluna) const;

    int m_capacidade;
    int m_colunas;
    int m_linhasInformadas;
    QVector<QVariant> m_valores;     // linha * colunas + coluna
    QVector<QVariant> m_bookmarks;
};

// The owner's answers to the grid's requests (see ABGrid for their exact meaning).
struct EventosDesvinculados {
    // Fill consecutive rows after (or, reading backwards, before) the start bookmark (Null: from
    // the edge) and set the buffer's row number to the count.
    std::function<void(BufferLinhas &buffer, const QVariant &inicio, bool paraTras)> UnboundReadData;
    // Store the non-Null cells of buffer row 0 in the row named by the bookmark.
    std::function<void(BufferLinhas &buffer, const QVariant &bookmark)> UnboundWriteData;
    // Append the row of buffer row 0 and hand back its bookmark.
    std::function<void(BufferLinhas &buffer, QVariant &novoBookmark)> UnboundAddData;
    // Delete the row; the bookmark comes back Null when it could not be deleted.
    std::function<void(QVariant &bookmark)> UnboundDeleteRow;
};

// How one column shows and takes its cells.
struct ColunaGrade {
    QString titulo;
    int largura = 100;                                     // pixels
    QVariant DefaultValue;                                 // a new row's value when none was typed
    bool travada = false;                                  // locked against editing
    Qt::Alignment alinhamento = Qt::AlignLeft | Qt::AlignVCenter;
    QString formato;                                       // GradeDados::FormatoPadrao or empty (as stored)
    int tamanhoMaximo = 0;                                 // most characters typed; 0 = no limit
};

class ModeloGradeDesvinculada;
class DelegadoGrade;

class GradeDados : public QTableView {
    Q_OBJECT
    Q_PROPERTY(int DataMode READ DataMode WRITE setDataMode)
    Q_PROPERTY(bool AllowAddNew READ AllowAddNew WRITE setAllowAddNew)

public:
    static constexpr int ModoVinculado = 0;
    static constexpr int ModoDesvinculado = 1;   // the only mode in which the grid shows data
    // Amounts with thousand points and two decimals ("1.234,56").
    static inline const QString FormatoPadrao = QStringLiteral("Standard");
    // A commit of the pending edit that the owner refused.
    static constexpr quint32 ErroFalhaGenerica = 0x80004005u;

    explicit GradeDados(QWidget *parent = nullptr);
    ~GradeDados() override;

    int DataMode() const { return m_dataMode; }
    void setDataMode(int modo);

    // Shows an empty row below the last one; typing in it asks the owner to add a row.
    bool AllowAddNew() const { return m_allowAddNew; }
    void setAllowAddNew(bool permitir);

    void definirColunas(const QList<ColunaGrade> &colunas);
    int adicionarColuna(const ColunaGrade &coluna);
    int quantidadeColunas() const { return int(m_colunas.size()); }
    // The definition of column i (a default one when i is out of range).
    ColunaGrade coluna(int i) const;
    void setColuna(int i, const ColunaGrade &coluna);
    void setColunaTravada(int i, bool travada);

    void setEventosDesvinculados(const EventosDesvinculados &eventos);
    const EventosDesvinculados &eventosDesvinculados() const { return m_eventos; }

    // Drops the pending edit and everything read so far, and reads the rows again.
    void Refresh();

    // Current row (position among the rows shown, -1 when none) and current column.
    int Row() const;
    void setRow(int linha);
    int Col() const;
    void setCol(int coluna);

    // The current row's bookmark (Null on the empty new row or when there is no current row).
    QVariant Bookmark() const;
    // Commits the pending edit, then makes the row with that bookmark current. A commit that
    // the owner refuses raises ErroFalhaGenerica and leaves the edit pending.
    void setBookmark(const QVariant &bookmark);

    // The owner's estimate of its row count; the grid reads its rows again when it changes.
    qint32 ApproxCount() const { return m_approxCount; }
    void setApproxCount(qint32 linhas);

    // Cell of the current row as the owner holds it; during BeforeColUpdate the value being
    // committed for that column.
    QVariant valorColuna(int coluna) const;

    // Text a cell shows for a value under a column format. Without a format: an empty value
    // gives the empty text, a number its text with a decimal comma and no thousand points.
    static QString textoExibido(const QVariant &valor, const QString &formato);

    // Shows the fault an event handler raised to the grid. Call only inside a catch block.
    static void mostrarErroDeEvento();

signals:
    // The focus went from the grid (or its editor) to another control of the same window.
    void LostFocus();
    // A character was typed (Backspace is 8). Set KeyAscii to 0 to drop it, or to another code
    // to type that character instead.
    void KeyPress(int &KeyAscii);
    // The text of the cell being edited changed.
    void Change();
    // A typed value is about to be committed; Cancel keeps the old value.
    void BeforeColUpdate(int ColIndex, const QVariant &OldValue, bool &Cancel);
    // A typed value was committed to the owner.
    void AfterColUpdate(int ColIndex);
    // The owner stored the edited row.
    void AfterUpdate();
    // The current cell moved.
    void RowColChange(int LastRow, int LastCol);

protected:
    void keyPressEvent(QKeyEvent *evento) override;
    void currentChanged(const QModelIndex &atual, const QModelIndex &anterior) override;

private:
    friend class ModeloGradeDesvinculada;
    friend class DelegadoGrade;

    void aplicarLarguras();
    // Offers a typed character to KeyPress handlers; returns the code to type (0 = drop).
    int filtrarTecla(int codigo);
    bool editorTecla(QWidget *editor, QKeyEvent *evento);
    static int codigoTecla(const QKeyEvent *evento);

    int m_dataMode = ModoDesvinculado;
    bool m_allowAddNew = false;
    qint32 m_approxCount = 0;
    int m_colunaDesejada = 0;
    QList<ColunaGrade> m_colunas;
    EventosDesvinculados m_eventos;
    ModeloGradeDesvinculada *m_modelo = nullptr;
    DelegadoGrade *m_delegado = nullptr;

    QPointer<QWidget> m_editor;           // the open editor (the pending edit)
    bool m_teclaJaFiltrada = false;       // a key already offered to KeyPress is being passed on
    bool m_gravacaoRecusada = false;      // the last commit of the editor was refused
    int m_colunaPendente = -1;            // column whose value is being committed
    QVariant m_valorPendente;
};

}  // namespace pelk
