// The table model behind the unbound grids and the grid control it serves.
#include "ProgramaTestes.h"
#include "ABGrid.h"
#include "Erro.h"
#include "GradeDados.h"
#include "Mensagens.h"
#include "Moeda.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <memory>
#include <optional>

using pelk::ABGrid;
using pelk::BufferLinhas;
using pelk::ColunaGrade;
using pelk::Erro;
using pelk::GradeDados;
using pelk::TabelaGrade;

namespace {

// Marker text that stands for a Null QVariant in the data tables. bookmarkDe turns it back into an
// invalid QVariant, and conteudo and the comparisons print Null cells as this text. A real cell
// holding "<nulo>" would therefore look the same as a Null one.
const QString Nulo = QStringLiteral("<nulo>");

// Gives the text Montagem loads into a cell; row 2, column 1 gives "L2C1". With it, a test can
// recompute any cell from its original row and column, which is how reads and deletions are
// checked against original row numbers.
QString celula(int linha, int coluna)
{
    return QStringLiteral("L%1C%2").arg(linha).arg(coluna);
}

// Turns a data-table bookmark into what the model receives. The Nulo marker becomes an invalid
// QVariant (no starting row). Any other text, such as "x", "1.6" or "   6", is passed as text, so
// the model's own parsing is what gets tested.
QVariant bookmarkDe(const QString &texto)
{
    return texto == Nulo ? QVariant() : QVariant(texto);
}

// Runs f and returns the Erro it threw, or nullopt if it returned normally. Exceptions of other
// types are not caught here and propagate out of the test.
std::optional<Erro> capturar(const std::function<void()> &f)
{
    try {
        f();
    } catch (const Erro &e) {
        return e;
    }
    return std::nullopt;
}

// Every cell of the table as "c,r=value" (Null shown as <nulo>), for whole-table comparisons.
QStringList conteudo(const TabelaGrade &t)
{
    QStringList d;
    // The output is row by row, with columns inside each row. A 2×2 table gives "0,0=…", "1,0=…",
    // "0,1=…", "1,1=…", which is the order gravacaoParaNaPrimeiraFalha spells out.
    for (int r = 0; r < t.linhas(); ++r)
        for (int c = 0; c < t.colunas(); ++c) {
            const QVariant v = t.at(c, r);
            d << QStringLiteral("%1,%2=%3").arg(c).arg(r).arg(v.isValid() ? v.toString() : Nulo);
        }
    return d;
}

// A grid of `colunas` columns in a window, its model bound to it and filled with `linhas` rows
// of "L<r>C<c>" texts; the row count is set as the forms set it, unless given.
struct Montagem {
    // Members are built in declaration order and destroyed in reverse. The recorder therefore
    // exists before the grid and model are touched and outlives them, and tests read mostradas()
    // from it to check that no message was shown.
    pelk::GravadorMensagens mensagens;
    QWidget janela;
    GradeDados *grade;
    // Declared after the window, so the model is destroyed before the window that owns the grid it
    // is bound to.
    ABGrid modelo;

    // A rowCount of -1 (the default) copies linhas. Any other value sets the model's row count
    // apart from the table size, as rowCountAcimaDaTabela does (3 rows, count 10) and
    // rowCountAbaixoDaTabela does (4 rows, count 2).
    explicit Montagem(int colunas, int linhas = 0, int rowCount = -1)
    {
        auto *layout = new QVBoxLayout(&janela);
        grade = new GradeDados(&janela);
        layout->addWidget(grade);
        QList<ColunaGrade> cs;
        for (int c = 0; c < colunas; ++c) {
            ColunaGrade col;
            col.titulo = QStringLiteral("Coluna %1").arg(c);
            cs << col;
        }
        // The columns are defined before Iniciar because Iniciar takes ColumnCount from the grid:
        // three grid columns give 3 in iniciarExigeModoDesvinculado.
        grade->definirColunas(cs);
        modelo.Iniciar(grade);
        for (int r = 0; r < linhas; ++r) {
            QVariantList valores;
            for (int c = 0; c < colunas; ++c)
                valores << celula(r, c);
            // AddRow grows the table but leaves RowCount alone (addRow sees 3 table rows with
            // RowCount still 2). So the count is set separately below, and Refresh makes the view
            // read it again.
            modelo.AddRow(valores);
        }
        modelo.setRowCount(rowCount < 0 ? linhas : rowCount);
        grade->Refresh();
    }

    // The item model the grid view displays. Tests read it to see what the user sees and call
    // setData, insertRows and removeRows on it as the view itself would.
    QAbstractItemModel *vista() const { return grade->model(); }
};

// The open cell editor (the pending edit), or nullptr.
QLineEdit *editorAberto(GradeDados *grade)
{
    // Returns the first visible line edit under the viewport; hidden editors are skipped, so a
    // closed editor counts as none.
    for (QLineEdit *e : grade->viewport()->findChildren<QLineEdit *>())
        if (e->isVisible())
            return e;
    return nullptr;
}

// Types into the grid as a user would: the first key goes to the grid (and opens the cell's
// editor), the others to the editor.
void digitar(GradeDados *grade, const QString &texto)
{
    // Key clicks need a shown window, so the window is shown on first use and the helper waits
    // until it is exposed.
    if (!grade->window()->isVisible()) {
        grade->window()->show();
        QVERIFY(QTest::qWaitForWindowExposed(grade->window()));
    }
    for (QChar ch : texto) {
        // The editor is looked up again for every character because the first key is what opens
        // it. For "45,5", the '4' goes to the grid and '5', ',' and '5' go to the editor.
        QWidget *editor = editorAberto(grade);
        QTest::keyClick(editor ? editor : static_cast<QWidget *>(grade), ch.toLatin1());
    }
}

// Result of one read request: how many rows the model filled, their bookmarks as text, and each
// row's values by column.
struct Leitura {
    int linhas = 0;
    QStringList bookmarks;
    QList<QVariantList> valores;
};

// Calls the model's read handler with a buffer sized for `pedidas` rows. The handler sets the
// buffer's RowCount to the rows it actually filled, and only those rows are copied out.
Leitura ler(ABGrid &modelo, const QVariant &inicio, bool paraTras, int pedidas, int colunas)
{
    BufferLinhas buffer(pedidas, colunas);
    modelo.TDBGrid1_UnboundReadData(buffer, inicio, paraTras);
    Leitura l;
    l.linhas = buffer.RowCount();
    for (int i = 0; i < l.linhas; ++i) {
        l.bookmarks << buffer.Bookmark(i).toString();
        QVariantList linha;
        for (int c = 0; c < colunas; ++c)
            linha << buffer.Value(i, c);
        l.valores << linha;
    }
    return l;
}

}  // namespace

// A QObject whose private slots QtTest runs as test functions. Each slot ending in _data supplies
// the rows for the slot of the same name without the suffix.
class TstABGrid : public QObject {
    Q_OBJECT

private slots:
    // ---- binding and read-only properties ----
    void iniciarExigeModoDesvinculado();
    void propriedadesSomenteLeitura();

    // ---- requests by bookmark ----
    void leitura_data();
    void leitura();
    void leituraEntregaTexto();
    void gravacao_data();
    void gravacao();
    void gravacaoParaNaPrimeiraFalha();
    void inclusaoUsaValorPadrao();
    void inclusaoFalhaRemoveALinha();
    void exclusao_data();
    void exclusao();
    void exclusaoDaUnicaLinhaEsvaziaATabela();
    void rowCountAcimaDaTabela();
    void rowCountAbaixoDaTabela();

    // ---- the form's calls ----
    void addRow_data();
    void addRow();
    void addRowComValoresDemais();
    void arrayGridLeitura_data();
    void arrayGridLeitura();
    void arrayGridEscrita_data();
    void arrayGridEscrita();
    void grdArrayEUmaCopia();
    void limparDados();
    void limparDadosSemGrade();

    // ---- the grid control ----
    void edicaoPelaGradeChegaAoModelo();
    void edicaoPendenteConfirmadaAoPerderFoco();
    void linhaNovaDaGradeIncluiNoModelo();
    void exclusaoPelaGrade();
    void confirmacaoRecusadaTentaSoUmaVez();
    void colunaTravadaNaoEdita();
    void teclasFiltradasEColunaCancelada();
    void escritaNoModeloApareceNaGrade();
    void textoExibido_data();
    void textoExibido();
};

// ---- binding and read-only properties -----------------------------------------------------------

void TstABGrid::iniciarExigeModoDesvinculado()
{
    pelk::GravadorMensagens mensagens;
    GradeDados grade;
    grade.definirColunas({ColunaGrade(), ColunaGrade(), ColunaGrade()});

    // In bound mode Iniciar throws and leaves the model unbound: ColumnCount stays 0, TDBGrid1
    // stays null, and no read handler is put on the grid.
    grade.setDataMode(GradeDados::ModoVinculado);
    ABGrid modelo;
    const auto e = capturar([&] { modelo.Iniciar(&grade); });
    QVERIFY(e);
    QCOMPARE(e->numero(), 0x80040259u);
    QCOMPARE(e->origem(), QStringLiteral("ABGrid"));
    QCOMPARE(e->descricao(), QStringLiteral("A propriedade DataMode de TDBGrid deve estar ajustada para\r\n1 - Unbound."));
    QCOMPARE(modelo.ColumnCount(), qint16(0));
    QVERIFY(!modelo.TDBGrid1());
    QVERIFY(!grade.eventosDesvinculados().UnboundReadData);

    // Once the same grid is switched to unbound mode, binding succeeds and Iniciar installs the
    // model's handlers on the grid, checked here through UnboundReadData.
    grade.setDataMode(GradeDados::ModoDesvinculado);
    modelo.Iniciar(&grade);
    QCOMPARE(modelo.ColumnCount(), qint16(3));
    QCOMPARE(modelo.TDBGrid1(), &grade);
    QVERIFY(grade.eventosDesvinculados().UnboundReadData);

    // Nothing to bind to is a failure of the member itself.
    ABGrid outro;
    // A null grid fails differently from a wrong mode: it throws ErroComponente, with the member's
    // full name as origin and a generic description.
    const auto semGrade = capturar([&] { outro.Iniciar(nullptr); });
    QVERIFY(semGrade);
    QCOMPARE(semGrade->numero(), pelk::ErroComponente);
    QCOMPARE(semGrade->origem(), QStringLiteral("PELK.ABGrid.Iniciar"));
    QCOMPARE(semGrade->descricao(), QStringLiteral("ABGrid component failure"));
}

void TstABGrid::propriedadesSomenteLeitura()
{
    Montagem m(2, 2);
    // Snapshot of the table, used to prove that the refused setters below leave it untouched.
    const QStringList antes = conteudo(m.modelo.grdArray());

    // grdArray and ColumnCount are read-only. Each setter throws error 383 and keeps the old table
    // or column count.
    const auto e1 = capturar([&] { m.modelo.setGrdArray(TabelaGrade(5, 5)); });
    QVERIFY(e1);
    QCOMPARE(e1->numero(), 383u);
    QCOMPARE(conteudo(m.modelo.grdArray()), antes);

    const auto e2 = capturar([&] { m.modelo.setColumnCount(9); });
    QVERIFY(e2);
    QCOMPARE(e2->numero(), 383u);
    QCOMPARE(m.modelo.ColumnCount(), qint16(2));
}

// ---- requests by bookmark -----------------------------------------------------------------------

void TstABGrid::leitura_data()
{
    QTest::addColumn<int>("linhas");
    QTest::addColumn<QString>("inicio");
    QTest::addColumn<bool>("paraTras");
    QTest::addColumn<int>("pedidas");
    QTest::addColumn<QStringList>("esperadas");

    const QStringList nenhuma;
    // Columns of each row are: table rows, starting bookmark, direction, rows asked for, bookmarks
    // expected. A Null start reads from the first row going forward and from the last going
    // backward, so backward on 5 rows begins at "4".
    QTest::newRow("do início, para frente") << 5 << Nulo << false << 3 << QStringList{"0", "1", "2"};
    QTest::newRow("do início, para trás: a última primeiro") << 5 << Nulo << true << 2 << QStringList{"4", "3"};
    // Going backward from "3" stops at row 0, so only three of the nine rows asked for come back.
    QTest::newRow("para trás até a primeira") << 5 << "3" << true << 9 << QStringList{"2", "1", "0"};
    QTest::newRow("pede mais do que resta") << 5 << "2" << false << 5 << QStringList{"3", "4"};
    // The starting row itself is never returned. Reading forward from the last row, or backward
    // from the first, yields nothing.
    QTest::newRow("da última para frente") << 5 << "4" << false << 3 << nenhuma;
    QTest::newRow("da primeira para trás") << 5 << "0" << true << 3 << nenhuma;
    QTest::newRow("tabela sem linhas") << 0 << Nulo << false << 4 << nenhuma;
    QTest::newRow("tabela sem linhas, para trás") << 0 << Nulo << true << 4 << nenhuma;
    // The bookmark text is parsed as a number, and leading blanks are accepted: "   6" read
    // forward gives row 7.
    QTest::newRow("linha 7 com brancos à esquerda") << 10 << "   6" << false << 1 << QStringList{"7"};
    // "1.6" is rounded to 2, so the next row forward is 3.
    QTest::newRow("número arredondado") << 5 << "1.6" << false << 1 << QStringList{"3"};
    // Negative, equal-to-row-count and non-numeric starts give zero rows instead of an error. -1
    // read backward is not treated like Null.
    QTest::newRow("bookmark negativo") << 5 << "-1" << false << 3 << nenhuma;
    QTest::newRow("bookmark negativo, para trás") << 5 << "-1" << true << 3 << nenhuma;
    QTest::newRow("bookmark igual ao row count") << 5 << "5" << true << 3 << nenhuma;
    QTest::newRow("bookmark que não é número") << 5 << "x" << false << 3 << nenhuma;
}

void TstABGrid::leitura()
{
    QFETCH(int, linhas);
    QFETCH(QString, inicio);
    QFETCH(bool, paraTras);
    QFETCH(int, pedidas);
    QFETCH(QStringList, esperadas);

    // Each returned value is compared with celula for the row its bookmark names, so a row must
    // carry its own contents and not just the right bookmark.
    Montagem m(3, linhas);
    const Leitura l = ler(m.modelo, bookmarkDe(inicio), paraTras, pedidas, 3);
    QCOMPARE(l.linhas, int(esperadas.size()));
    QCOMPARE(l.bookmarks, esperadas);
    for (int i = 0; i < l.linhas; ++i)
        for (int c = 0; c < 3; ++c)
            QCOMPARE(l.valores[i][c].toString(), celula(esperadas[i].toInt(), c));
}

void TstABGrid::leituraEntregaTexto()
{
    // Five columns and no loaded rows; the single row and the row count are set by hand below.
    Montagem m(5);
    m.modelo.AddRow({QStringLiteral("rótulo"), 1234.5, 7, QVariant(), QString()});
    m.modelo.setRowCount(1);

    // The read buffer always receives QString values. The double 1234.5 arrives as "1234,5" with a
    // comma, the integer 7 as "7", and both Null and empty text arrive as an empty QString.
    const Leitura l = ler(m.modelo, QVariant(), false, 1, 5);
    QCOMPARE(l.linhas, 1);
    const QStringList esperados{QStringLiteral("rótulo"), QStringLiteral("1234,5"), QStringLiteral("7"), QString(), QString()};
    for (int c = 0; c < 5; ++c) {
        QCOMPARE(l.valores[0][c].typeId(), int(QMetaType::QString));
        QCOMPARE(l.valores[0][c].toString(), esperados[c]);
    }
    // The model keeps what it was given.
    QCOMPARE(m.modelo.ArrayGrid(1, 0).typeId(), int(QMetaType::Double));
    QVERIFY(!m.modelo.ArrayGrid(3, 0).isValid());
}

void TstABGrid::gravacao_data()
{
    QTest::addColumn<QString>("bookmark");
    QTest::addColumn<int>("linhaGravada");   // -1: refused

    QTest::newRow("linha 1") << "1" << 1;
    // Writes parse bookmarks the same way reads do: "  7" writes row 7. "10" on 10 rows, "-1",
    // Null and "abc" are all refused.
    QTest::newRow("linha 7 com brancos") << "  7" << 7;
    QTest::newRow("última linha") << "9" << 9;
    QTest::newRow("igual ao row count") << "10" << -1;
    QTest::newRow("negativo") << "-1" << -1;
    QTest::newRow("nulo") << Nulo << -1;
    QTest::newRow("não numérico") << "abc" << -1;
}

void TstABGrid::gravacao()
{
    QFETCH(QString, bookmark);
    QFETCH(int, linhaGravada);

    Montagem m(3, 10);
    TabelaGrade esperado = m.modelo.grdArray();

    BufferLinhas buffer(1, 3);
    // Only column 1 is set. Null buffer cells mean "unchanged", so columns 0 and 2 keep their
    // loaded text.
    buffer.setValue(0, 1, QStringLiteral("novo"));   // columns 0 and 2 unchanged (Null)
    m.modelo.TDBGrid1_UnboundWriteData(buffer, bookmarkDe(bookmark));

    // An accepted write leaves the buffer's RowCount at 1; a refused one sets it to 0. The
    // whole-table comparison below proves that exactly one cell changed and that RowCount stays 10
    // either way.
    if (linhaGravada >= 0) {
        QCOMPARE(buffer.RowCount(), 1);
        esperado.set(1, linhaGravada, QStringLiteral("novo"));
    } else {
        QCOMPARE(buffer.RowCount(), 0);
    }
    QCOMPARE(conteudo(m.modelo.grdArray()), conteudo(esperado));
    QCOMPARE(m.modelo.RowCount(), 10);
}

void TstABGrid::gravacaoParaNaPrimeiraFalha()
{
    // A grid column added after the model was bound is outside the model: the cells before it
    // stay stored, the request fails there.
    Montagem m(2, 2);
    // The buffer has three columns and the model two. Cells are stored in column order until
    // column 2 fails, so "a" lands in row 1, column 0 and stays there; the failure is reported
    // only through RowCount 0.
    BufferLinhas buffer(1, 3);
    buffer.setValue(0, 0, QStringLiteral("a"));
    buffer.setValue(0, 2, QStringLiteral("fora"));
    m.modelo.TDBGrid1_UnboundWriteData(buffer, QStringLiteral("1"));

    QCOMPARE(buffer.RowCount(), 0);
    QCOMPARE(conteudo(m.modelo.grdArray()),
             QStringList({"0,0=L0C0", "1,0=L0C1", "0,1=a", "1,1=L1C1"}));
}

void TstABGrid::inclusaoUsaValorPadrao()
{
    Montagem m(3, 2);
    // coluna returns a copy, so the changed default only takes effect through setColuna.
    ColunaGrade c2 = m.grade->coluna(2);
    c2.DefaultValue = QStringLiteral("padrão");
    m.grade->setColuna(2, c2);

    // In an added row, a Null buffer cell takes the grid column's DefaultValue. Column 1's empty
    // text is kept as a valid empty value, so only column 2 gets "padrão".
    BufferLinhas buffer(1, 3);
    buffer.setValue(0, 0, QStringLiteral("x"));
    buffer.setValue(0, 1, QString());   // an empty text is a value, not "nothing"
    QVariant novo;
    m.modelo.TDBGrid1_UnboundAddData(buffer, novo);

    QCOMPARE(buffer.RowCount(), 1);
    // The new bookmark is the appended row's index: with 2 rows it is "2", and RowCount grows to
    // 3.
    QCOMPARE(novo.toString(), QStringLiteral("2"));
    QCOMPARE(m.modelo.RowCount(), 3);
    const TabelaGrade t = m.modelo.grdArray();
    QCOMPARE(t.linhas(), 3);
    QCOMPARE(t.at(0, 2).toString(), QStringLiteral("x"));
    QCOMPARE(t.at(1, 2).toString(), QString());
    QVERIFY(t.at(1, 2).isValid());
    QCOMPARE(t.at(2, 2).toString(), QStringLiteral("padrão"));
    QCOMPARE(t.at(1, 1).toString(), celula(1, 1));
}

void TstABGrid::inclusaoFalhaRemoveALinha()
{
    Montagem m(2, 2);
    const QStringList antes = conteudo(m.modelo.grdArray());
    // The failed add leaves the new bookmark invalid and both RowCount and the table as they were,
    // so the row appended during the request is removed again.
    BufferLinhas buffer(1, 3);   // one column more than the model has
    buffer.setValue(0, 0, QStringLiteral("x"));
    QVariant novo;
    m.modelo.TDBGrid1_UnboundAddData(buffer, novo);

    QCOMPARE(buffer.RowCount(), 0);
    QVERIFY(!novo.isValid());
    QCOMPARE(m.modelo.RowCount(), 2);
    QCOMPARE(conteudo(m.modelo.grdArray()), antes);
}

void TstABGrid::exclusao_data()
{
    QTest::addColumn<QString>("bookmark");
    QTest::addColumn<QStringList>("linhasRestantes");   // original row numbers, in order

    // Three rows are loaded. The remaining rows are listed by their original numbers so their
    // contents can be checked with celula; bookmarks that are out of range or Null delete nothing.
    QTest::newRow("do meio") << "1" << QStringList{"0", "2"};
    QTest::newRow("a primeira") << "0" << QStringList{"1", "2"};
    QTest::newRow("a última") << "2" << QStringList{"0", "1"};
    QTest::newRow("igual ao row count") << "3" << QStringList{"0", "1", "2"};
    QTest::newRow("negativo") << "-2" << QStringList{"0", "1", "2"};
    QTest::newRow("nulo") << Nulo << QStringList{"0", "1", "2"};
}

void TstABGrid::exclusao()
{
    QFETCH(QString, bookmark);
    QFETCH(QStringList, linhasRestantes);

    Montagem m(2, 3);
    QVariant b = bookmarkDe(bookmark);
    m.modelo.TDBGrid1_UnboundDeleteRow(b);

    // The handler signals a refusal by clearing the bookmark: after a deletion it stays valid,
    // after a refusal it is invalid. Which case applies is derived from whether fewer than 3 rows
    // remain.
    const bool excluiu = linhasRestantes.size() < 3;
    QCOMPARE(b.isValid(), excluiu);
    QCOMPARE(m.modelo.RowCount(), int(linhasRestantes.size()));
    const TabelaGrade t = m.modelo.grdArray();
    QCOMPARE(t.linhas(), int(linhasRestantes.size()));
    for (int r = 0; r < t.linhas(); ++r)
        for (int c = 0; c < 2; ++c)
            QCOMPARE(t.at(c, r).toString(), celula(linhasRestantes[r].toInt(), c));
}

void TstABGrid::exclusaoDaUnicaLinhaEsvaziaATabela()
{
    Montagem m(2, 1);
    // Deleting the only row empties the table completely, down to zero columns rather than two
    // columns by zero rows, and a later read returns nothing.
    QVariant b = QStringLiteral("0");
    m.modelo.TDBGrid1_UnboundDeleteRow(b);
    QVERIFY(b.isValid());
    QCOMPARE(m.modelo.RowCount(), 0);
    QVERIFY(m.modelo.grdArray().vazia());
    QCOMPARE(m.modelo.grdArray().colunas(), 0);
    QCOMPARE(ler(m.modelo, QVariant(), false, 5, 2).linhas, 0);

    // AddRow rebuilds the emptied table with one row, but RowCount stays 0 because AddRow never
    // changes the count.
    m.modelo.AddRow({QStringLiteral("de novo")});
    QCOMPARE(m.modelo.grdArray().linhas(), 1);
    QCOMPARE(m.modelo.ArrayGrid(0, 0).toString(), QStringLiteral("de novo"));
    QCOMPARE(m.modelo.RowCount(), 0);
}

void TstABGrid::rowCountAcimaDaTabela()
{
    // Three table rows against a row count of 10. Reads are bounded by the table, so a backward
    // read from "5" gives nothing even though 5 is below the count.
    Montagem m(2, 3, 10);

    // The requests never reach past the table's three rows.
    QCOMPARE(ler(m.modelo, QVariant(), false, 10, 2).bookmarks, QStringList({"0", "1", "2"}));
    QCOMPARE(ler(m.modelo, QVariant(), true, 10, 2).bookmarks, QStringList({"2", "1", "0"}));
    QCOMPARE(ler(m.modelo, QStringLiteral("5"), true, 10, 2).linhas, 0);

    BufferLinhas gravar(1, 2);
    gravar.setValue(0, 0, QStringLiteral("fora"));
    // Writing or deleting at row 5, past the table but under the count, is refused.
    m.modelo.TDBGrid1_UnboundWriteData(gravar, QStringLiteral("5"));
    QCOMPARE(gravar.RowCount(), 0);

    QVariant excluir = QStringLiteral("5");
    m.modelo.TDBGrid1_UnboundDeleteRow(excluir);
    QVERIFY(!excluir.isValid());
    QCOMPARE(m.modelo.grdArray().linhas(), 3);

    // The grid shows the rows that exist.
    QCOMPARE(m.vista()->rowCount(), 3);
    QCOMPARE(m.vista()->index(2, 1).data().toString(), celula(2, 1));

    // A new row follows the last row of the table.
    BufferLinhas incluir(1, 2);
    incluir.setValue(0, 0, QStringLiteral("nova"));
    QVariant novo;
    // The new row goes after the table's last row: its bookmark is "3" and RowCount becomes 4, the
    // table size plus one, not 11.
    m.modelo.TDBGrid1_UnboundAddData(incluir, novo);
    QCOMPARE(novo.toString(), QStringLiteral("3"));
    QCOMPARE(m.modelo.RowCount(), 4);
    QCOMPARE(m.modelo.ArrayGrid(0, 3).toString(), QStringLiteral("nova"));
}

void TstABGrid::rowCountAbaixoDaTabela()
{
    // Four table rows against a count of 2: reads and the view both stop at the count.
    Montagem m(2, 4, 2);
    QCOMPARE(ler(m.modelo, QVariant(), false, 10, 2).bookmarks, QStringList({"0", "1"}));
    QCOMPARE(m.vista()->rowCount(), 2);

    // An add request cuts the table to row count + 1 rows.
    BufferLinhas incluir(1, 2);
    incluir.setValue(0, 0, QStringLiteral("nova"));
    QVariant novo;
    // The add request cuts the table to RowCount + 1 rows. Rows 2 and 3 are dropped, the new row
    // goes at index 2, and 3 rows remain.
    m.modelo.TDBGrid1_UnboundAddData(incluir, novo);
    QCOMPARE(novo.toString(), QStringLiteral("2"));
    QCOMPARE(m.modelo.RowCount(), 3);
    QCOMPARE(m.modelo.grdArray().linhas(), 3);
    QCOMPARE(m.modelo.ArrayGrid(0, 2).toString(), QStringLiteral("nova"));
}

// ---- the form's calls ---------------------------------------------------------------------------

void TstABGrid::addRow_data()
{
    QTest::addColumn<QVariantList>("valores");
    QTest::addColumn<QStringList>("linhaEsperada");

    // AddRow stores values as given: 1.5 stays a double (QVariant::toString gives "1.5"), and
    // fewer values than columns leave the remaining cells Null.
    QTest::newRow("uma por coluna") << QVariantList{"a", 1.5, ""} << QStringList{"a", "1.5", ""};
    QTest::newRow("menos valores que colunas") << QVariantList{"a"} << QStringList{"a", Nulo, Nulo};
    QTest::newRow("sem valores") << QVariantList{} << QStringList{Nulo, Nulo, Nulo};
}

void TstABGrid::addRow()
{
    QFETCH(QVariantList, valores);
    QFETCH(QStringList, linhaEsperada);

    Montagem m(3, 2);
    m.modelo.AddRow(valores);

    const TabelaGrade t = m.modelo.grdArray();
    QCOMPARE(t.linhas(), 3);
    QCOMPARE(m.modelo.RowCount(), 2);
    for (int c = 0; c < 3; ++c) {
        const QVariant v = t.at(c, 2);
        QCOMPARE(v.isValid() ? v.toString() : Nulo, linhaEsperada[c]);
        // The previously loaded rows are untouched by the append.
        QCOMPARE(t.at(c, 1).toString(), celula(1, c));
    }
}

void TstABGrid::addRowComValoresDemais()
{
    Montagem m(3, 2);
    const QStringList antes = conteudo(m.modelo.grdArray());
    // Four values for three columns throw 0x8004025A and leave the table unchanged, and no message
    // is shown.
    const auto e = capturar([&] { m.modelo.AddRow({1, 2, 3, 4}); });
    QVERIFY(e);
    QCOMPARE(e->numero(), 0x8004025Au);
    QCOMPARE(e->origem(), QStringLiteral("ABGrid"));
    QCOMPARE(e->descricao(), QStringLiteral("Quantidade de valores passados excede número de colunas do TRUE DBGRID"));
    QCOMPARE(conteudo(m.modelo.grdArray()), antes);
    QVERIFY(m.mensagens.mostradas().isEmpty());
}

void TstABGrid::arrayGridLeitura_data()
{
    QTest::addColumn<int>("coluna");
    QTest::addColumn<int>("linha");
    QTest::addColumn<bool>("erroLinhaInvalida");
    QTest::addColumn<quint32>("erro");     // 0: none
    QTest::addColumn<QString>("valor");    // when no error

    QTest::newRow("célula existente") << 2 << 1 << true << 0u << celula(1, 2);
    // Column checks throw whatever the flag is, and column 3 equals the column count so it is
    // invalid. Row n of n rows, and negative rows, throw only when erroLinhaInvalida is set;
    // otherwise the read returns Null.
    QTest::newRow("coluna igual ao column count") << 3 << 0 << true << 0x8004025Bu << QString();
    QTest::newRow("coluna negativa") << -1 << 0 << false << 0x8004025Bu << QString();
    QTest::newRow("linha n de n linhas") << 0 << 4 << true << 0x8004025Cu << QString();
    QTest::newRow("linha n, sem erro de linha") << 0 << 4 << false << 0u << Nulo;
    QTest::newRow("linha negativa") << 0 << -1 << true << 0x8004025Cu << QString();
    QTest::newRow("linha negativa, sem erro de linha") << 0 << -1 << false << 0u << Nulo;
}

void TstABGrid::arrayGridLeitura()
{
    QFETCH(int, coluna);
    QFETCH(int, linha);
    QFETCH(bool, erroLinhaInvalida);
    QFETCH(quint32, erro);
    QFETCH(QString, valor);

    Montagem m(3, 4);
    m.modelo.setErroLinhaInvalida(erroLinhaInvalida);
    QVariant lido;
    const auto e = capturar([&] { lido = m.modelo.ArrayGrid(qint16(coluna), linha); });
    if (erro) {
        QVERIFY(e);
        QCOMPARE(e->numero(), erro);
        QCOMPARE(e->origem(), QStringLiteral("ABGrid"));
        QCOMPARE(e->descricao(), erro == 0x8004025Bu ? QStringLiteral("Número de coluna inválido.")
                                                     : QStringLiteral("Número de linha inválido."));
    } else {
        QVERIFY(!e);
        QCOMPARE(lido.isValid() ? lido.toString() : Nulo, valor);
    }
}

void TstABGrid::arrayGridEscrita_data()
{
    QTest::addColumn<int>("linhas");     // rows loaded (and row count)
    QTest::addColumn<int>("coluna");
    QTest::addColumn<int>("linha");
    QTest::addColumn<quint32>("erro");   // 0: written at (coluna, linha)

    // The write form ArrayGrid(column, row, value) may append exactly one row: row 4 of 4 is
    // accepted but row 9 is refused, and on an empty table row 0 is accepted but row 3 is refused.
    QTest::newRow("dentro da tabela") << 4 << 1 << 2 << 0u;
    QTest::newRow("uma além da última") << 4 << 1 << 4 << 0u;
    QTest::newRow("cinco além da última: recusada") << 4 << 1 << 9 << 0x8004025Cu;
    QTest::newRow("tabela vazia, linha 0") << 0 << 2 << 0 << 0u;
    QTest::newRow("tabela vazia, linha 3: recusada") << 0 << 2 << 3 << 0x8004025Cu;
    // Negative rows are refused on write even though the read flag is off.
    QTest::newRow("linha negativa") << 4 << 0 << -1 << 0x8004025Cu;
    QTest::newRow("coluna negativa") << 4 << -1 << 0 << 0x8004025Bu;
    QTest::newRow("coluna igual ao column count") << 4 << 3 << 0 << 0x8004025Bu;
}

void TstABGrid::arrayGridEscrita()
{
    QFETCH(int, linhas);
    QFETCH(int, coluna);
    QFETCH(int, linha);
    QFETCH(quint32, erro);

    Montagem m(3, linhas);
    // The refusal does not depend on the read flag.
    m.modelo.setErroLinhaInvalida(false);
    TabelaGrade esperado = m.modelo.grdArray();
    QVariant resultado = QStringLiteral("não tocado");
    // The write form returns an invalid QVariant, which replaces the "não tocado" marker when it
    // succeeds.
    const auto e = capturar([&] { resultado = m.modelo.ArrayGrid(qint16(coluna), linha, 7); });

    int linhasEsperadas = linhas;
    if (erro) {
        QVERIFY(e);
        QCOMPARE(e->numero(), erro);
    } else {
        QVERIFY(!e);
        QVERIFY(!resultado.isValid());
        // Writing one past the last row grows the table by one row, with its other cells Null, and
        // RowCount becomes linhas + 1.
        if (linha >= linhas) {
            linhasEsperadas = linhas + 1;
            esperado.redimensionar(3, linhasEsperadas);
        }
        esperado.set(coluna, linha, 7);
    }
    QCOMPARE(conteudo(m.modelo.grdArray()), conteudo(esperado));
    QCOMPARE(m.modelo.RowCount(), linhasEsperadas);
    // The grid is told of a new row and shows it.
    QCOMPARE(m.vista()->rowCount(), linhasEsperadas);
    if (!erro)
        QCOMPARE(m.vista()->index(linha, coluna).data().toString(), QStringLiteral("7"));
    // ApproxCount shows the grid was told of the appended row.
    if (linhasEsperadas > linhas)
        QCOMPARE(m.grade->ApproxCount(), linhasEsperadas);
    QVERIFY(m.mensagens.mostradas().isEmpty());
}

void TstABGrid::grdArrayEUmaCopia()
{
    Montagem m(2, 2);
    // grdArray returns a copy. Changing it, even resizing it to 5 rows, leaves the model's cell
    // and row count as they were.
    TabelaGrade copia = m.modelo.grdArray();
    QCOMPARE(copia.colunas(), 2);
    QCOMPARE(copia.linhas(), 2);
    QCOMPARE(copia.at(1, 0).toString(), celula(0, 1));
    copia.set(1, 0, QStringLiteral("mudado"));
    copia.redimensionar(2, 5);
    QCOMPARE(m.modelo.ArrayGrid(1, 0).toString(), celula(0, 1));
    QCOMPARE(m.modelo.grdArray().linhas(), 2);

    // A model with no rows reports a 0×0 table, not two columns by zero rows.
    Montagem vazio(2);
    QCOMPARE(vazio.modelo.grdArray().colunas(), 0);
    QCOMPARE(vazio.modelo.grdArray().linhas(), 0);
}

void TstABGrid::limparDados()
{
    Montagem m(3, 4);
    // The current cell is put in column 2 so the reset to column 0 after LimparDados can be seen.
    m.grade->setCurrentIndex(m.vista()->index(2, 2));
    QCOMPARE(m.vista()->rowCount(), 4);

    // LimparDados sets RowCount to 0, empties the table and the view, and moves the grid's current
    // column to 0.
    m.modelo.LimparDados();
    QCOMPARE(m.modelo.RowCount(), 0);
    QVERIFY(m.modelo.grdArray().vazia());
    QCOMPARE(m.vista()->rowCount(), 0);
    QCOMPARE(m.grade->Col(), 0);

    // Loaded again, as the forms do.
    m.modelo.AddRow({QStringLiteral("a")});
    m.modelo.setRowCount(1);
    m.grade->Refresh();
    QCOMPARE(m.vista()->rowCount(), 1);
    QCOMPARE(m.vista()->index(0, 0).data().toString(), QStringLiteral("a"));
}

void TstABGrid::limparDadosSemGrade()
{
    ABGrid modelo;
    // Without Iniciar there is no grid, and LimparDados throws ErroComponente with its own member
    // name as origin.
    const auto e = capturar([&] { modelo.LimparDados(); });
    QVERIFY(e);
    QCOMPARE(e->numero(), pelk::ErroComponente);
    QCOMPARE(e->origem(), QStringLiteral("PELK.ABGrid.LimparDados"));
    QCOMPARE(e->descricao(), QStringLiteral("ABGrid component failure"));
}

// ---- the grid control ---------------------------------------------------------------------------

void TstABGrid::edicaoPelaGradeChegaAoModelo()
{
    Montagem m(3, 3);
    ColunaGrade valor = m.grade->coluna(1);
    // FormatoPadrao on column 1 separates the display text from the stored text: "1234,5" is
    // stored and returned for EditRole, and shown as "1.234,50".
    valor.formato = GradeDados::FormatoPadrao;
    m.grade->setColuna(1, valor);
    m.janela.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m.janela));

    // Through the model the view edits.
    const QModelIndex i = m.vista()->index(1, 1);
    QVERIFY(m.vista()->setData(i, QStringLiteral("1234,5")));
    QCOMPARE(m.modelo.grdArray().at(1, 1).toString(), QStringLiteral("1234,5"));
    QCOMPARE(i.data(Qt::DisplayRole).toString(), QStringLiteral("1.234,50"));
    QCOMPARE(i.data(Qt::EditRole).toString(), QStringLiteral("1234,5"));
    // Only that cell changed.
    QCOMPARE(m.modelo.grdArray().at(0, 1).toString(), celula(1, 0));
    QCOMPARE(m.modelo.grdArray().at(2, 1).toString(), celula(1, 2));

    // Typed into the cell editor, committed when the grid's bookmark is set to itself.
    const QModelIndex j = m.vista()->index(2, 2);
    // Typed text stays in the editor, and the model keeps the old cell until setting the grid's
    // bookmark to itself commits it.
    m.grade->setCurrentIndex(j);
    digitar(m.grade, QStringLiteral("45,5"));
    QVERIFY(editorAberto(m.grade));
    QCOMPARE(m.modelo.grdArray().at(2, 2).toString(), celula(2, 2));
    m.grade->setBookmark(m.grade->Bookmark());
    QCOMPARE(m.modelo.grdArray().at(2, 2).toString(), QStringLiteral("45,5"));
    QCOMPARE(j.data().toString(), QStringLiteral("45,5"));
    QCOMPARE(m.modelo.RowCount(), 3);
}

void TstABGrid::edicaoPendenteConfirmadaAoPerderFoco()
{
    Montagem m(2, 2);
    // This widget gives the focus somewhere to go. AllowAddNew is on because the lost-focus commit
    // happens only with it, as the end of this test shows.
    auto *outro = new QLineEdit(&m.janela);
    m.janela.layout()->addWidget(outro);
    m.grade->setAllowAddNew(true);
    m.janela.show();
    QApplication::setActiveWindow(&m.janela);
    QVERIFY(QTest::qWaitForWindowActive(&m.janela));

    m.grade->setFocus();
    m.grade->setCurrentIndex(m.vista()->index(0, 1));
    digitar(m.grade, QStringLiteral("9"));
    QVERIFY(editorAberto(m.grade));

    bool valorNoModeloAoPerderFoco = false;
    // The check runs inside the LostFocus emission, so it passes only if the pending "9" is
    // already in the model when this slot runs. QTRY_VERIFY waits because the focus change is
    // delivered asynchronously.
    QObject::connect(m.grade, &GradeDados::LostFocus, m.grade, [&] {
        valorNoModeloAoPerderFoco = m.modelo.ArrayGrid(1, 0).toString() == QStringLiteral("9");
    });
    outro->setFocus();
    QTRY_VERIFY(valorNoModeloAoPerderFoco);
    QCOMPARE(m.modelo.ArrayGrid(1, 0).toString(), QStringLiteral("9"));

    // The handler itself commits what is still pending.
    m.grade->setFocus();
    m.grade->setCurrentIndex(m.vista()->index(1, 0));
    digitar(m.grade, QStringLiteral("z"));
    // Calling the handler directly commits the pending "z" without any focus change.
    m.modelo.TDBGrid1_LostFocus();
    QCOMPARE(m.modelo.ArrayGrid(0, 1).toString(), QStringLiteral("z"));

    // Without AllowAddNew the pending edit is left alone.
    m.grade->setAllowAddNew(false);
    m.grade->setCurrentIndex(m.vista()->index(1, 1));
    digitar(m.grade, QStringLiteral("w"));
    m.modelo.TDBGrid1_LostFocus();
    QCOMPARE(m.modelo.ArrayGrid(1, 1).toString(), celula(1, 1));
    QVERIFY(m.mensagens.mostradas().isEmpty());
}

void TstABGrid::linhaNovaDaGradeIncluiNoModelo()
{
    Montagem m(3, 2);
    ColunaGrade c2 = m.grade->coluna(2);
    c2.DefaultValue = 0;
    m.grade->setColuna(2, c2);
    m.grade->setAllowAddNew(true);
    // With AllowAddNew, the view shows an empty new row after the two loaded ones.
    QCOMPARE(m.vista()->rowCount(), 3);   // two rows and the empty new one

    // setData on that row adds a model row. The untouched column 0 is Null and column 2 takes its
    // default 0; mid(6) skips the 2 loaded rows × 3 columns. The view then shows a fresh empty
    // row, 4 in all.
    QVERIFY(m.vista()->setData(m.vista()->index(2, 1), QStringLiteral("digitado")));
    QCOMPARE(m.modelo.RowCount(), 3);
    QCOMPARE(conteudo(m.modelo.grdArray()).mid(6),
             QStringList({"0,2=" + Nulo, "1,2=digitado", "2,2=0"}));
    QCOMPARE(m.vista()->rowCount(), 4);
    QCOMPARE(m.vista()->index(2, 1).data().toString(), QStringLiteral("digitado"));

    // Rows added by the view take the columns' default values.
    QVERIFY(m.vista()->insertRows(3, 1));
    QCOMPARE(m.modelo.RowCount(), 4);
    QCOMPARE(m.modelo.ArrayGrid(2, 3).toInt(), 0);
    QCOMPARE(m.vista()->rowCount(), 5);
}

void TstABGrid::exclusaoPelaGrade()
{
    Montagem m(2, 3);
    // Removing view rows 0 and 1 deletes model rows 0 and 1, leaving original row 2 at index 0.
    QVERIFY(m.vista()->removeRows(0, 2));
    QCOMPARE(m.modelo.RowCount(), 1);
    QCOMPARE(m.modelo.ArrayGrid(0, 0).toString(), celula(2, 0));
    QCOMPARE(m.vista()->rowCount(), 1);
    QCOMPARE(m.vista()->index(0, 1).data().toString(), celula(2, 1));
}

void TstABGrid::confirmacaoRecusadaTentaSoUmaVez()
{
    // A grid column the model does not know makes every add request fail, so the commit of
    // the new row keeps failing.
    Montagem m(2);
    // The third grid column is added after Iniciar, so the model has only two columns and every
    // add request fails, as in inclusaoFalhaRemoveALinha.
    m.grade->adicionarColuna(ColunaGrade());
    m.grade->setAllowAddNew(true);
    int pedidos = 0;
    // The handlers are copied into a local value, so the wrapped add handler takes effect only
    // when set back with setEventosDesvinculados.
    pelk::EventosDesvinculados eventos = m.grade->eventosDesvinculados();
    const auto incluir = eventos.UnboundAddData;
    eventos.UnboundAddData = [&](BufferLinhas &b, QVariant &novo) {
        if (++pedidos > 2) {
            // Retrying without end: drop the pending edit so the test ends and fails.
            m.grade->Refresh();
            b.setRowCount(0);
            return;
        }
        incluir(b, novo);
    };
    m.grade->setEventosDesvinculados(eventos);

    m.grade->setCurrentIndex(m.vista()->index(0, 0));
    digitar(m.grade, QStringLiteral("x"));
    QVERIFY(editorAberto(m.grade));

    m.modelo.TDBGrid1_LostFocus();
    // Between the typing and the LostFocus call, exactly two add requests reach the handler, and
    // the failed row leaves the model empty with no message shown.
    QCOMPARE(pedidos, 2);
    QCOMPARE(m.modelo.RowCount(), 0);
    QVERIFY(m.modelo.grdArray().vazia());
    QVERIFY(m.mensagens.mostradas().isEmpty());
}

void TstABGrid::colunaTravadaNaoEdita()
{
    Montagem m(2, 2);
    // A locked column clears the editable flag, makes setData return false and opens no editor
    // when typed into; unlocking it restores editing.
    m.grade->setColunaTravada(0, true);
    const QModelIndex i = m.vista()->index(0, 0);
    QVERIFY(!(i.flags() & Qt::ItemIsEditable));
    QVERIFY(!m.vista()->setData(i, QStringLiteral("x")));
    m.grade->setCurrentIndex(i);
    digitar(m.grade, QStringLiteral("x"));
    QVERIFY(!editorAberto(m.grade));
    QCOMPARE(m.modelo.ArrayGrid(0, 0).toString(), celula(0, 0));

    m.grade->setColunaTravada(0, false);
    QVERIFY(m.vista()->setData(i, QStringLiteral("x")));
    QCOMPARE(m.modelo.ArrayGrid(0, 0).toString(), QStringLiteral("x"));
}

void TstABGrid::teclasFiltradasEColunaCancelada()
{
    Montagem m(2, 2);
    // Digits and the comma pass; the period becomes a comma; anything else is dropped.
    QObject::connect(m.grade, &GradeDados::KeyPress, m.grade, [](int &k) {
        if (k == '.')
            k = ',';
        else if (!(k >= '0' && k <= '9') && k != ',' && k != 8)
            k = 0;
    });
    int depois = 0;
    QObject::connect(m.grade, &GradeDados::AfterColUpdate, m.grade, [&](int) { ++depois; });
    // BeforeColUpdate receives the cell's old value and may cancel the commit; here it cancels
    // when the new text starts with '0'. AfterColUpdate is counted to show it fires only for
    // accepted commits.
    QObject::connect(m.grade, &GradeDados::BeforeColUpdate, m.grade,
                     [&](int coluna, const QVariant &antigo, bool &cancelar) {
                         QCOMPARE(antigo.toString(), celula(0, 1));
                         cancelar = m.grade->valorColuna(coluna).toString().startsWith(QLatin1Char('0'));
                     });

    m.grade->setCurrentIndex(m.vista()->index(0, 1));
    digitar(m.grade, QStringLiteral("a1x2.5"));
    m.grade->setBookmark(m.grade->Bookmark());
    QCOMPARE(m.modelo.ArrayGrid(1, 0).toString(), QStringLiteral("12,5"));
    QCOMPARE(depois, 1);

    // A cancelled commit is a refused one: the cell keeps its value and the edit stays pending.
    m.modelo.ArrayGrid(1, 0, celula(0, 1));
    m.grade->setCurrentIndex(m.vista()->index(0, 1));
    digitar(m.grade, QStringLiteral("05"));
    // A cancelled commit makes setBookmark throw ErroFalhaGenerica. The cell keeps its value,
    // AfterColUpdate does not fire, and the editor stays open holding "05".
    const auto e = capturar([&] { m.grade->setBookmark(m.grade->Bookmark()); });
    QVERIFY(e);
    QCOMPARE(e->numero(), GradeDados::ErroFalhaGenerica);
    QCOMPARE(m.modelo.ArrayGrid(1, 0).toString(), celula(0, 1));
    QCOMPARE(depois, 1);
    QVERIFY(editorAberto(m.grade));
    QCOMPARE(editorAberto(m.grade)->text(), QStringLiteral("05"));
}

void TstABGrid::escritaNoModeloApareceNaGrade()
{
    Montagem m(2, 2);
    QCOMPARE(m.vista()->index(1, 1).data().toString(), celula(1, 1));
    // Writes through ArrayGrid show in the view at once; the double 2.5 is displayed as "2,5".
    m.modelo.ArrayGrid(1, 1, 2.5);
    QCOMPARE(m.vista()->index(1, 1).data().toString(), QStringLiteral("2,5"));
    m.modelo.ArrayGrid(1, 1, QStringLiteral("outro"));
    QCOMPARE(m.vista()->index(1, 1).data().toString(), QStringLiteral("outro"));
}

void TstABGrid::textoExibido_data()
{
    QTest::addColumn<QVariant>("valor");
    QTest::addColumn<QString>("formato");
    QTest::addColumn<QString>("texto");

    // With FormatoPadrao, numbers and numeric text get dot thousands separators and two decimals
    // (1234567.891 gives "1.234.567,89"). Text already in that form keeps it,
    // Moeda::deCentavos(123456) gives "1.234,56", other text is unchanged and Null is empty.
    // Without a format, a number only gets its decimal comma.
    const QString padrao = GradeDados::FormatoPadrao;
    QTest::newRow("número, Standard") << QVariant(1234567.891) << padrao << "1.234.567,89";
    QTest::newRow("texto numérico, Standard") << QVariant("1234,5") << padrao << "1.234,50";
    QTest::newRow("texto já formatado, Standard") << QVariant("1.234,56") << padrao << "1.234,56";
    QTest::newRow("inteiro, Standard") << QVariant(7) << padrao << "7,00";
    QTest::newRow("negativo, Standard") << QVariant(-0.5) << padrao << "-0,50";
    QTest::newRow("moeda, Standard") << QVariant::fromValue(pelk::Moeda::deCentavos(123456)) << padrao << "1.234,56";
    QTest::newRow("texto, Standard") << QVariant("Caixa") << padrao << "Caixa";
    QTest::newRow("texto vazio, Standard") << QVariant("") << padrao << "";
    QTest::newRow("vazio") << QVariant() << padrao << "";
    QTest::newRow("número sem formato") << QVariant(1234.5) << QString() << "1234,5";
    QTest::newRow("texto numérico sem formato") << QVariant("1234,5") << QString() << "1234,5";
}

void TstABGrid::textoExibido()
{
    QFETCH(QVariant, valor);
    QFETCH(QString, formato);
    QFETCH(QString, texto);
    // textoExibido is static, so the rule is checked without a grid or model.
    QCOMPARE(GradeDados::textoExibido(valor, formato), texto);
}

PELK_TESTE(TstABGrid)
#include "tst_abgrid.moc"
