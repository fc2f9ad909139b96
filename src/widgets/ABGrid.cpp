/*
 * Keeps the rows of an unbound data grid in memory and answers the grid's read, write, add and
 * delete requests from them. TabelaGrade holds the cells column by column, each column as long as
 * the row count. ABGrid binds one GradeDados through Iniciar, handing it callbacks that capture
 * this, and names rows by bookmarks that are row indexes written as decimal text. Two counts are
 * kept, the table's size and m_linhas, and bookmarks reach only rows below both. relancar turns
 * failures into component errors named after the member, except this class's own numbered errors
 * and the end of the program.
 */
#include "ABGrid.h"

#include <QObject>
#include <cmath>
#include <new>
#include <stdexcept>

namespace pelk {

namespace {

const QString Origem = QStringLiteral("ABGrid");
// Negative, so every `linha < 0` test below rejects it along with the -1 that a forward read from
// no bookmark produces.
constexpr qint32 SemLinha = -9999;   // what a bookmark that names no row reads as

}  // namespace

// ---- TabelaGrade --------------------------------------------------------------------------------

TabelaGrade::TabelaGrade(int colunas, int linhas)
{
    redimensionar(colunas, linhas);
}

QVariant TabelaGrade::at(int coluna, int linha) const
{
    // Any index out of range reads as an invalid QVariant instead of failing.
    if (linha < 0 || linha >= m_linhas || coluna < 0 || coluna >= m_celulas.size())
        return QVariant();
    return m_celulas.at(coluna).at(linha);
}

void TabelaGrade::set(int coluna, int linha, const QVariant &valor)
{
    // Writes outside the table are dropped silently, so callers grow the table first.
    if (linha < 0 || linha >= m_linhas || coluna < 0 || coluna >= m_celulas.size())
        return;
    m_celulas[coluna][linha] = valor;
}

void TabelaGrade::redimensionar(int colunas, int linhas)
{
    // Zero or fewer rows drops every column as well.
    if (linhas <= 0) {
        m_celulas.clear();
        m_linhas = 0;
        return;
    }
    // A smaller column count drops the extra columns, so callers pass the larger of the old and
    // wanted counts. New cells start as invalid QVariants.
    m_celulas.resize(qMax(0, colunas));
    for (QVector<QVariant> &coluna : m_celulas)
        coluna.resize(linhas);
    m_linhas = linhas;
}

// ---- ABGrid -------------------------------------------------------------------------------------

ABGrid::ABGrid()
{
    m_mensagens[1] = QStringLiteral("A propriedade DataMode de TDBGrid deve estar ajustada para\r\n1 - Unbound.");
    m_mensagens[2] = QStringLiteral("Quantidade de valores passados excede número de colunas do TRUE DBGRID");
    m_mensagens[3] = QStringLiteral("Número de coluna inválido.");
    m_mensagens[4] = QStringLiteral("Número de linha inválido.");
}

ABGrid::~ABGrid()
{
    desvincular();
}

// The grid is left with empty callbacks and no focus connection, so nothing it does later reaches
// an ABGrid that was unbound or destroyed.
void ABGrid::desvincular()
{
    if (m_conexaoFoco)
        QObject::disconnect(m_conexaoFoco);
    if (m_grade)
        m_grade->setEventosDesvinculados(EventosDesvinculados());
    m_grade = nullptr;
}

// Must be called inside a catch block, since the bare throw rethrows the exception being handled;
// it always throws. Errors raised with Origem and a number from ErroDataMode to ErroLinha, or the
// read-only number, pass unchanged; any other becomes a component error carrying the member's
// name.
void ABGrid::relancar(const QString &membro)
{
    try {
        throw;
    } catch (const ProgramaEncerrado &) {
        throw;
    } catch (const Erro &e) {
        const bool proprio = e.origem() == Origem
                             && ((e.numero() >= ErroDataMode && e.numero() <= ErroLinha)
                                 || e.numero() == ErroPropriedadeSomenteLeitura);
        if (proprio)
            throw;
        throw Erro::componente(Origem, membro);
    } catch (...) {
        throw Erro::componente(Origem, membro);
    }
}

// Also only for use inside a catch block. An Erro gives its number and text, std::bad_alloc gives
// number 7 and a fixed text, another std::exception gives its what() with number 0, and anything
// else gives number 0 and no text. The end of the program is rethrown rather than shown.
void ABGrid::mostrarErroNaoPrevisto(Icone icone)
{
    qint32 numero = 0;
    QString descricao;
    try {
        throw;
    } catch (const ProgramaEncerrado &) {
        throw;
    } catch (const Erro &e) {
        numero = qint32(e.numero());
        descricao = e.descricao();
    } catch (const std::bad_alloc &) {
        numero = 7;
        descricao = QStringLiteral("Memória insuficiente");
    } catch (const std::exception &e) {
        descricao = QString::fromUtf8(e.what());
    } catch (...) {
    }
    MsgBox(QStringLiteral("Número: ") + QString::number(numero) + QStringLiteral("\r\nDescrição: ") + descricao,
           Botoes::Ok, icone, QStringLiteral("Erro não previsto"));
}

void ABGrid::Iniciar(GradeDados *Grid)
{
    try {
        // A null grid becomes a component error through relancar.
        if (!Grid)
            throw std::invalid_argument("grade ausente");
        if (Grid->DataMode() != GradeDados::ModoDesvinculado)
            PELK_RAISE(ErroDataMode, Origem, m_mensagens[1]);
        // Any grid bound before is released first, so only one grid calls into this object at a
        // time.
        desvincular();
        m_grade = Grid;
        m_colunas = qint16(Grid->quantidadeColunas());
        // Rows added before the grid was known get the grid's columns too.
        if (!m_tabela.vazia() && m_tabela.colunas() < m_colunas)
            m_tabela.redimensionar(m_colunas, m_tabela.linhas());

        EventosDesvinculados eventos;
        eventos.UnboundReadData = [this](BufferLinhas &buffer, const QVariant &inicio, bool paraTras) {
            TDBGrid1_UnboundReadData(buffer, inicio, paraTras);
        };
        eventos.UnboundWriteData = [this](BufferLinhas &buffer, const QVariant &bookmark) {
            TDBGrid1_UnboundWriteData(buffer, bookmark);
        };
        eventos.UnboundAddData = [this](BufferLinhas &buffer, QVariant &novoBookmark) {
            TDBGrid1_UnboundAddData(buffer, novoBookmark);
        };
        eventos.UnboundDeleteRow = [this](QVariant &bookmark) { TDBGrid1_UnboundDeleteRow(bookmark); };
        Grid->setEventosDesvinculados(eventos);
        // The slot catches everything itself because an exception must not leave a Qt slot; errors
        // end in the grid's own event-error display.
        m_conexaoFoco = QObject::connect(Grid, &GradeDados::LostFocus, Grid, [this] {
            try {
                TDBGrid1_LostFocus();
            } catch (...) {
                GradeDados::mostrarErroDeEvento();
            }
        });
    } catch (...) {
        relancar(QStringLiteral("Iniciar"));
    }
}

TabelaGrade ABGrid::grdArray() const
{
    return m_tabela;
}

// grdArray hands out a copy; both setters only raise the read-only error.
void ABGrid::setGrdArray(const TabelaGrade &)
{
    PELK_RAISE(ErroPropriedadeSomenteLeitura, Origem, QStringLiteral("Propriedade somente de leitura"));
}

void ABGrid::setColumnCount(qint16)
{
    PELK_RAISE(ErroPropriedadeSomenteLeitura, Origem, QStringLiteral("Propriedade somente de leitura"));
}

void ABGrid::AddRow(const QVariantList &Cols)
{
    try {
        // More values than columns is refused. Fewer values leave the rest of the new row as
        // invalid QVariants.
        if (Cols.size() > m_colunas)
            PELK_RAISE(ErroValoresDemais, Origem, m_mensagens[2]);
        try {
            // Built aside, so a failure leaves the table as it was.
            TabelaGrade nova = m_tabela;
            const int linha = nova.linhas();
            nova.redimensionar(qMax(nova.colunas(), int(m_colunas)), linha + 1);
            for (int i = 0; i < Cols.size(); ++i)
                nova.set(i, linha, Cols.at(i));
            // Only the table grows here. m_linhas, the count that bookmarks reach, is left as it
            // is.
            m_tabela = nova;
        } catch (const ProgramaEncerrado &) {
            throw;
        } catch (...) {
            // Any other failure while building is shown as a critical message and not rethrown, so
            // the call returns with the table unchanged.
            mostrarErroNaoPrevisto(Icone::Critico);
        }
    } catch (...) {
        relancar(QStringLiteral("AddRow"));
    }
}

void ABGrid::LimparDados()
{
    try {
        // The data is cleared before the grid is checked, so an unbound object is still emptied
        // and then raises.
        m_linhas = 0;
        m_tabela.limpar();
        if (!m_grade)
            throw std::logic_error("grade não vinculada");
        m_grade->Refresh();
        m_grade->setCol(0);
    } catch (...) {
        relancar(QStringLiteral("LimparDados"));
    }
}

QVariant ABGrid::ArrayGrid(qint16 Coluna, qint32 Linha)
{
    try {
        if (Coluna < 0 || Coluna > m_colunas - 1)
            PELK_RAISE(ErroColuna, Origem, m_mensagens[3]);
        // The row is checked against the table's size, not m_linhas. Beyond it, the answer is an
        // error only when m_erroLinhaInvalida is set; otherwise it is an empty value.
        if (Linha >= 0 && Linha < m_tabela.linhas())
            return m_tabela.at(Coluna, Linha);
        if (m_erroLinhaInvalida)
            PELK_RAISE(ErroLinha, Origem, m_mensagens[4]);
        return QVariant();
    } catch (...) {
        relancar(QStringLiteral("ArrayGrid"));
    }
}

QVariant ABGrid::ArrayGrid(qint16 Coluna, qint32 Linha, const QVariant &Valor)
{
    try {
        if (Coluna < 0 || Coluna > m_colunas - 1)
            PELK_RAISE(ErroColuna, Origem, m_mensagens[3]);
        // Only the next row may be created: a value meant for a row further out would land in
        // a row the caller did not ask for.
        if (Linha < 0 || Linha > m_tabela.linhas())
            PELK_RAISE(ErroLinha, Origem, m_mensagens[4]);
        try {
            if (Linha < m_tabela.linhas()) {
                m_tabela.set(Coluna, Linha, Valor);
            } else {
                const bool tinhaLinhas = !m_tabela.vazia();
                TabelaGrade nova = m_tabela;
                nova.redimensionar(qMax(nova.colunas(), int(m_colunas)), Linha + 1);
                nova.set(Coluna, Linha, Valor);
                m_tabela = nova;
                // Example: a 3-row table with m_linhas 3, written at row 3, grows to 4 rows and
                // m_linhas becomes 4. A previously empty table always restarts the count at 1.
                m_linhas = tinhaLinhas ? m_linhas + 1 : 1;
                if (m_grade)
                    m_grade->setApproxCount(m_linhas);
            }
            if (m_grade)
                m_grade->viewport()->update();
        } catch (const ProgramaEncerrado &) {
            throw;
        } catch (...) {
            mostrarErroNaoPrevisto(Icone::Critico);
        }
        return QVariant();
    } catch (...) {
        // relancar always throws, so no path leaves the function without a value.
        relancar(QStringLiteral("ArrayGrid"));
    }
}

// ---- committing a pending edit ------------------------------------------------------------------

bool ABGrid::ValidaGravacao()
{
    // One retry: the grid may refuse the commit while the first row is current until the
    // current row has moved once.
    for (int tentativa = 0;; ++tentativa) {
        try {
            // Setting the bookmark to itself makes the grid commit the row being edited. An
            // ErroFalhaGenerica is retried once, only while row 0 is current, after moving to row
            // 1 and back. Other errors are shown and give false.
            m_grade->setBookmark(m_grade->Bookmark());
            return true;
        } catch (const ProgramaEncerrado &) {
            throw;
        } catch (const Erro &e) {
            if (e.numero() != GradeDados::ErroFalhaGenerica) {
                mostrarErroNaoPrevisto(Icone::Exclamacao);
                return false;
            }
            if (tentativa > 0 || m_grade->Row() != 0)
                return false;
        } catch (...) {
            mostrarErroNaoPrevisto(Icone::Exclamacao);
            return false;
        }
        try {
            m_grade->setRow(1);
            m_grade->setRow(0);
        } catch (const ProgramaEncerrado &) {
            throw;
        } catch (...) {
            mostrarErroNaoPrevisto(Icone::Exclamacao);
            return false;
        }
    }
}

void ABGrid::TDBGrid1_LostFocus()
{
    try {
        // Only a grid that lets rows be added can hold a pending new row to commit; the result is
        // not used here.
        if (m_grade && m_grade->AllowAddNew())
            ValidaGravacao();
    } catch (...) {
        relancar(QStringLiteral("TDBGrid1_LostFocus"));
    }
}

// ---- the grid's requests ------------------------------------------------------------------------

void ABGrid::TDBGrid1_UnboundReadData(BufferLinhas &RowBuf, const QVariant &StartLocation, bool ReadPriorRows)
{
    try {
        // Example: with 3 reachable rows and no start bookmark, a forward read starts at index -1
        // and gives "0", "1", "2", then stops at 3. A backward read starts at 3 and gives "2",
        // "1", "0". The buffer's row count is cut to the rows actually filled.
        const qint32 passo = ReadPriorRows ? -1 : 1;
        const int pedidas = RowBuf.RowCount();
        QVariant bookmark = StartLocation;
        int lidas = 0;
        for (int i = 0; i < pedidas; ++i) {
            bookmark = GetRelativeBookmark(bookmark, passo);
            if (!bookmark.isValid())
                break;
            for (int c = 0; c < RowBuf.ColumnCount(); ++c)
                RowBuf.setValue(i, c, GradeDados::textoExibido(GetUserData(bookmark, c), QString()));
            RowBuf.setBookmark(i, bookmark);
            ++lidas;
        }
        RowBuf.setRowCount(lidas);
    } catch (...) {
        relancar(QStringLiteral("TDBGrid1_UnboundReadData"));
    }
}

void ABGrid::TDBGrid1_UnboundWriteData(BufferLinhas &RowBuf, const QVariant &WriteLocation)
{
    try {
        // Only the buffer's first row is written, and invalid values mark unchanged columns, which
        // are skipped. A failed store empties the buffer and stops, but columns already stored
        // stay written.
        for (int c = 0; c < RowBuf.ColumnCount(); ++c) {
            const QVariant valor = RowBuf.Value(0, c);
            if (!valor.isValid())
                continue;
            if (!StoreUserData(WriteLocation, c, valor)) {
                RowBuf.setRowCount(0);
                return;
            }
        }
    } catch (...) {
        relancar(QStringLiteral("TDBGrid1_UnboundWriteData"));
    }
}

void ABGrid::TDBGrid1_UnboundAddData(BufferLinhas &RowBuf, QVariant &NewRowBookmark)
{
    try {
        // GetNewBookmark grows the table first, and columns left invalid in the buffer take the
        // grid column's DefaultValue. If a store fails, the new row is deleted again, the buffer
        // emptied and the bookmark cleared.
        NewRowBookmark = GetNewBookmark();
        for (int c = 0; c < RowBuf.ColumnCount(); ++c) {
            QVariant valor = RowBuf.Value(0, c);
            if (!valor.isValid() && m_grade)
                valor = m_grade->coluna(c).DefaultValue;
            if (!StoreUserData(NewRowBookmark, c, valor)) {
                DeleteRow(NewRowBookmark);
                RowBuf.setRowCount(0);
                NewRowBookmark = QVariant();
                return;
            }
        }
    } catch (...) {
        relancar(QStringLiteral("TDBGrid1_UnboundAddData"));
    }
}

void ABGrid::TDBGrid1_UnboundDeleteRow(QVariant &Bookmark)
{
    try {
        // A bookmark naming no reachable row is cleared for the grid.
        if (!DeleteRow(Bookmark))
            Bookmark = QVariant();
    } catch (...) {
        relancar(QStringLiteral("TDBGrid1_UnboundDeleteRow"));
    }
}

// ---- bookmarks ----------------------------------------------------------------------------------

qint32 ABGrid::linhasAlcancaveis() const
{
    // m_linhas bounded to 0 up to the table size; for example, m_linhas 5 over a 3-row table gives
    // 3.
    return qBound(0, m_linhas, m_tabela.linhas());
}

QVariant ABGrid::MakeBookmark(qint32 Index) const
{
    return QString::number(Index);
}

qint32 ABGrid::IndexFromBookmark(const QVariant &Bookmark, bool ReadPriorRows) const
{
    // Missing bookmarks stand before the first row (-1) for a forward read and after the last row
    // for a backward read.
    if (!Bookmark.isValid() || Bookmark.isNull())
        return ReadPriorRows ? linhasAlcancaveis() : -1;
    double valor = 0;
    bool ok = false;
    // Numeric types are taken as numbers, anything else as trimmed text. For example, "2.6" rounds
    // to row 3, while text that is no finite number, or a row out of reach, gives SemLinha.
    switch (Bookmark.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        valor = Bookmark.toDouble(&ok);
        break;
    default:
        valor = Bookmark.toString().trimmed().toDouble(&ok);
        break;
    }
    if (!ok || !std::isfinite(valor))
        return SemLinha;
    const double linha = std::round(valor);
    if (linha < 0 || linha >= linhasAlcancaveis())
        return SemLinha;
    return qint32(linha);
}

QVariant ABGrid::GetRelativeBookmark(const QVariant &Bookmark, qint32 RelPos) const
{
    const qint32 indice = IndexFromBookmark(Bookmark, RelPos < 0);
    if (indice == SemLinha)
        return QVariant();
    // Summed in 64 bits so an index near the int limit plus RelPos cannot overflow.
    const qint64 alvo = qint64(indice) + RelPos;
    if (alvo < 0 || alvo >= linhasAlcancaveis())
        return QVariant();
    return MakeBookmark(qint32(alvo));
}

QVariant ABGrid::GetNewBookmark()
{
    // A row count below the table's size hides the rows past it; the new row follows the last
    // row shown and the hidden ones are dropped.
    const qint32 nova = linhasAlcancaveis();
    // Example: a 5-row table with m_linhas 3 is cut to 4 rows, m_linhas becomes 4 and the bookmark
    // returned is "3".
    TabelaGrade tabela = m_tabela;
    tabela.redimensionar(qMax(tabela.colunas(), int(m_colunas)), nova + 1);
    m_tabela = tabela;
    m_linhas = nova + 1;
    return MakeBookmark(nova);
}

QVariant ABGrid::GetUserData(const QVariant &Bookmark, qint32 Col) const
{
    const qint32 linha = IndexFromBookmark(Bookmark, false);
    // Negative indexes (-1 and SemLinha) and columns outside the grid's count read as empty.
    if (linha < 0 || Col < 0 || Col >= m_colunas)
        return QVariant();
    return m_tabela.at(Col, linha);
}

bool ABGrid::StoreUserData(const QVariant &Bookmark, qint32 Col, const QVariant &Userval)
{
    const qint32 linha = IndexFromBookmark(Bookmark, false);
    // Refused under the same rules as the read; false tells the callers the value was not stored.
    if (linha < 0 || Col < 0 || Col >= m_colunas)
        return false;
    m_tabela.set(Col, linha, Userval);
    return true;
}

bool ABGrid::DeleteRow(const QVariant &Bookmark)
{
    const qint32 linha = IndexFromBookmark(Bookmark, false);
    if (linha < 0)
        return false;
    // Rows after the deleted one move up one place inside the reachable range. Example: with 4
    // reachable rows, deleting row 1 moves rows 2 and 3 to 1 and 2 and cuts the table to 3 rows.
    // Deleting the only row empties the table.
    const qint32 restantes = linhasAlcancaveis() - 1;
    for (int r = linha; r < restantes; ++r)
        for (int c = 0; c < m_tabela.colunas(); ++c)
            m_tabela.set(c, r, m_tabela.at(c, r + 1));
    m_linhas = restantes;
    if (restantes < 1)
        m_tabela.limpar();
    else
        m_tabela.redimensionar(m_tabela.colunas(), restantes);
    return true;
}

}  // namespace pelk
