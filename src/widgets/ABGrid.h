#pragma once
// The table behind one unbound grid: variant cells indexed (column, row), both from 0. The form
// fills it with AddRow and then sets RowCount; the grid reads, writes, adds and deletes rows
// through the request handlers, naming rows by bookmark (the row index as decimal text).
//
// Errors: 601 to 604 above vbObjectError with source "ABGrid" (unbound mode, too many values,
// column number, row number); run-time error 383 when a read-only property is set; any other
// failure of a member is the class error ("PELK.ABGrid.<member>", "ABGrid component failure").
#include "Erro.h"
#include "GradeDados.h"
#include "Mensagens.h"

#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVector>

namespace pelk {

// A two-dimensional array of variants indexed (column, row). A table with no rows has no
// elements at all.
class TabelaGrade {
public:
    TabelaGrade() = default;
    TabelaGrade(int colunas, int linhas);

    int colunas() const { return m_linhas > 0 ? int(m_celulas.size()) : 0; }
    int linhas() const { return m_linhas; }
    bool vazia() const { return m_linhas == 0; }
    // Null outside the table.
    QVariant at(int coluna, int linha) const;
    // Ignored outside the table.
    void set(int coluna, int linha, const QVariant &valor);
    // Adds or removes rows at the end, keeping the cells of the rows that remain; 0 rows
    // leaves a table with no elements.
    void redimensionar(int colunas, int linhas);
    void limpar() { redimensionar(0, 0); }

    bool operator==(const TabelaGrade &o) const { return m_linhas == o.m_linhas && m_celulas == o.m_celulas; }
    bool operator!=(const TabelaGrade &o) const { return !(*this == o); }

private:
    QVector<QVector<QVariant>> m_celulas;   // [coluna][linha]
    int m_linhas = 0;
};

class ABGrid {
public:
    // Numbers of the model's own errors (source "ABGrid").
    static constexpr quint32 ErroDataMode = vbObjectError + 601u;       // 0x80040259
    static constexpr quint32 ErroValoresDemais = vbObjectError + 602u;  // 0x8004025A
    static constexpr quint32 ErroColuna = vbObjectError + 603u;         // 0x8004025B
    static constexpr quint32 ErroLinha = vbObjectError + 604u;          // 0x8004025C

    ABGrid();
    ~ABGrid();
    ABGrid(const ABGrid &) = delete;
    ABGrid &operator=(const ABGrid &) = delete;

    // Binds the model to a grid in unbound mode (DataMode 1) and takes its column count;
    // raises 601 (and stays unbound) for any other mode.
    void Iniciar(GradeDados *Grid);

    // Whether ArrayGrid raises 604 when asked to read a row the table does not hold (true) or
    // returns an empty value (false).
    bool ErroLinhaInvalida() const { return m_erroLinhaInvalida; }
    void setErroLinhaInvalida(bool vNovoValor) { m_erroLinhaInvalida = vNovoValor; }

    // A copy of the whole table; changing it does not change the model.
    TabelaGrade grdArray() const;
    // Read-only: raises run-time error 383 and changes nothing.
    void setGrdArray(const TabelaGrade &vNovoValor);

    // "Retorna a quantidade de linhas do TDBGrid": the rows the grid is served. Stored as given.
    qint32 RowCount() const { return m_linhas; }
    void setRowCount(qint32 vNovoValor) { m_linhas = vNovoValor; }

    // "Retorna o número de colunas do TDBGrid", as taken by Iniciar.
    qint16 ColumnCount() const { return m_colunas; }
    // Read-only: raises run-time error 383 and changes nothing.
    void setColumnCount(qint16 vNovoValor);

    // Appends one row holding the values from column 0 on (missing ones stay empty); more
    // values than columns raises 602 and adds nothing. RowCount is not touched.
    void AddRow(const QVariantList &Cols = {});
    // Empties the model and redraws the grid, whose current column goes back to 0.
    void LimparDados();
    // The cell (Coluna, Linha). A column outside the table raises 603; a row the table does not
    // hold raises 604, or gives an empty value while ErroLinhaInvalida is false.
    QVariant ArrayGrid(qint16 Coluna, qint32 Linha);
    // Writes the cell. Linha may be one past the last row (the table then grows by that row and
    // the grid is told the new row count); a row further out or negative raises 604 and nothing
    // is written; a column outside the table raises 603.
    QVariant ArrayGrid(qint16 Coluna, qint32 Linha, const QVariant &Valor);

    GradeDados *TDBGrid1() const { return m_grade; }

    // ---- the grid's requests (the grid is the caller) ----
    // Commits a pending edit when the grid allows adding rows.
    void TDBGrid1_LostFocus();
    // Fills buffer rows with the rows after (before, when reading backwards) StartLocation.
    void TDBGrid1_UnboundReadData(BufferLinhas &RowBuf, const QVariant &StartLocation, bool ReadPriorRows);
    // Stores the non-Null cells of buffer row 0; sets the buffer's row number to 0 on failure.
    void TDBGrid1_UnboundWriteData(BufferLinhas &RowBuf, const QVariant &WriteLocation);
    // Appends buffer row 0 (Null cells take the column's DefaultValue) and returns its bookmark;
    // on failure the row is removed again and the buffer's row number set to 0.
    void TDBGrid1_UnboundAddData(BufferLinhas &RowBuf, QVariant &NewRowBookmark);
    // Deletes the row; Bookmark becomes Null when it names no row.
    void TDBGrid1_UnboundDeleteRow(QVariant &Bookmark);

private:
    bool ValidaGravacao();
    QVariant MakeBookmark(qint32 Index) const;
    qint32 IndexFromBookmark(const QVariant &Bookmark, bool ReadPriorRows) const;
    QVariant GetUserData(const QVariant &Bookmark, qint32 Col) const;
    bool StoreUserData(const QVariant &Bookmark, qint32 Col, const QVariant &Userval);
    QVariant GetRelativeBookmark(const QVariant &Bookmark, qint32 RelPos) const;
    QVariant GetNewBookmark();
    bool DeleteRow(const QVariant &Bookmark);

    // The rows the requests may reach: the row count, but never past the table's end.
    qint32 linhasAlcancaveis() const;
    void desvincular();
    void mostrarErroNaoPrevisto(Icone icone);
    [[noreturn]] void relancar(const QString &membro);

    QString m_mensagens[5];   // 1 to 4
    QPointer<GradeDados> m_grade;
    QMetaObject::Connection m_conexaoFoco;
    qint16 m_colunas = 0;
    qint32 m_linhas = 0;
    bool m_erroLinhaInvalida = true;
    TabelaGrade m_tabela;
};

}  // namespace pelk
