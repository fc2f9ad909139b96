#pragma once
// The document lists of the declaration form (LtvEntradas, LtvSaidas, LtvTaloes, LtvECF,
// LsvNFtrans, LstSubst): filled from one query read forward only, each row kept as the values the
// table holds (typed, formatted only when shown) and carrying the stored key of its document, so
// that any listed document can be loaded, changed and deleted whatever its visible columns show (a
// masked CNPJ, a trimmed series, a reformatted date). A save or a delete on a sheet updates, inserts
// or removes only the rows it changed, in the list's order, instead of reading the list again.
//
// A list loader describes its query once:
//     const ConsultaDocumentos &consulta() {
//         static const ConsultaDocumentos c{
//             "Carrega_List_…", "PELK_…", "rowid",
//             "SELECT rowid, … FROM PELK_… WHERE IE = ? AND PERIODO = ? AND TIPO_DECLARACAO = ?",
//             "ORDER BY …",
//             {{&Dec0003::LtvTaloes, 4, {column types and formats}, {key}, {order}}},
//             [](const QSqlQuery &q, QVariant *valores) { …; return 0; },   // the list of a row
//             [](Dec0003 &f) { … }};                                      // after every change
//         return c; }
//     bool Carrega_List_…(Dec0003 &f) { return preencherLista(f, consulta()); }
// and the sheet reads a row's key back with chaveDaLinha(lista, linha).
#include "ListView.h"

#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>

class QSqlQuery;

namespace pelk::formulario { class Dec0003; }

namespace pelk::documentos {

// The stored key of a document: the values of its key columns exactly as the table holds them,
// in an order the sheet chooses. Empty: no document.
using ChaveDocumento = QStringList;

// A column of a document list: what it keeps of the value read and how it shows it.
struct ColunaDocumento {
    ListView::TipoValor tipo = ListView::TipoValor::Texto;
    ListView::Formato formato = {};
};

// One part of a row's key: the value a column keeps, as text (a date "dd/mm/yyyy", a number its
// digits), or a text every row of the list shares (coluna -1).
struct ParteChave {
    int coluna = -1;
    QString constante = {};
};

// One step of the order of the query's rows: a column compared as the engine orders it (numbers
// by value, texts ignoring the case of the letters A to Z), or, `porValor`, a text compared by the
// number it begins with.
struct PassoOrdem {
    int coluna = 0;
    bool porValor = false;
};

// A list the query fills.
struct ListaConsulta {
    ListView *(formulario::Dec0003::*lista)() const;
    int icone;
    QVector<ColunaDocumento> colunas;   // from column 0; beyond the form's columns, hidden ones are added
    QVector<ParteChave> chave;
    QVector<PassoOrdem> ordem;          // the ORDER BY of the query, on the list's columns
};

// The query behind one or more document lists.
struct ConsultaDocumentos {
    QString procedimento;   // the loader, as the error boxes name it
    QString tabela;         // the table whose rows are listed
    QString rowid;          // the expression of those rows' rowid in the query ("rowid", "S.rowid")
    // SELECT <rowid>, … — its three "?" take the declaration's IE, period and type; ends with its
    // WHERE, so that a condition can follow.
    QString selecao;
    QString ordem;          // ORDER BY …
    QVector<ListaConsulta> listas;
    // Of the query on one row: its values for the columns of the list it goes to, from column 0,
    // every one of them given (the array is reused from row to row); answers the index of that list
    // in `listas`, -1 for none.
    std::function<int(const QSqlQuery &q, QVariant *valores)> linha;
    // After the lists were filled or changed (the rows a sheet has loaded selected again, widths,
    // recomputed figures).
    std::function<void(formulario::Dec0003 &f)> depois = {};
};

// A consultation's `linha` for one list whose columns are the query's `colunas` values after the
// rowid, in the query's order.
std::function<int(const QSqlQuery &q, QVariant *valores)> colunasEmOrdem(int colunas);

// The statement that fills the lists.
QString textoConsulta(const ConsultaDocumentos &c);

// Empties the consultation's lists and fills them in one batch each, then runs `depois`. A failure
// of the query or of a row is shown in the procedure's box (support wording) and the other rows
// still come; false when the query itself failed.
bool preencherLista(formulario::Dec0003 &f, const ConsultaDocumentos &c);

// ---- rows written by a save or a delete --------------------------------------------------------

// The rows written (inserted, updated or deleted) on the connection from its construction until
// encerrar(), as the engine reports each: its table and rowid. Saves and deletes open one around
// their statements. Kept for the caller to read after the writes are committed; writes rolled back
// are still listed (reading those rows again finds them as they are).
class AlteracoesLinhas {
public:
    AlteracoesLinhas();
    ~AlteracoesLinhas();
    AlteracoesLinhas(const AlteracoesLinhas &) = delete;
    AlteracoesLinhas &operator=(const AlteracoesLinhas &) = delete;

    // Stops listening (the destructor does it too); what was heard stays.
    void encerrar();

    struct Alteracao {
        QString tabela;
        qint64 rowid;
    };
    // False when the engine could not be asked: the rows written are then unknown.
    bool ativa() const { return m_banco != nullptr; }
    const QVector<Alteracao> &alteracoes() const { return m_alteracoes; }

private:
    static void registrar(void *eu, int operacao, const char *banco, const char *tabela, long long rowid);
    void *m_banco = nullptr;
    bool m_ouvindo = false;
    AlteracoesLinhas *m_anterior = nullptr;
    QVector<Alteracao> m_alteracoes;
};

// Brings the lists the list `lista` was filled with in step with the rows written: each row of the
// consultation's table that was written is read again by its rowid and placed in its list at its
// place in the query's order (its old row removed); a deleted one is removed. Runs `depois`. False
// (and nothing is changed) when the list was not filled by a consultation or the writes are
// unknown: the caller then fills the lists again.
bool atualizarLista(formulario::Dec0003 &f, ListView *lista, const AlteracoesLinhas &alteracoes);

// ---- keys -------------------------------------------------------------------------------------

// The key a row carries; empty for a row without one, a row that does not exist or a list that
// was not filled by a consultation.
ChaveDocumento chaveDaLinha(ListView *lista, int linha);
// The first row carrying this key; -1 when none does.
int linhaDaChave(ListView *lista, const ChaveDocumento &chave);

// The columns a list gets when the form sets it up are spread over the width the list had then,
// before any layout; the first time the list is shown they are spread again, equally, over its
// real width (the user's later changes stay). `depois` runs after that (a sheet's own widths).
void repartirColunasAoMostrar(ListView *lista, std::function<void()> depois = {});

// A CNPJ/CPF as the lists show it (ModPelk::Mascara_Tudo of the stored digits).
QString cnpjLista(const QVariant &v);

}  // namespace pelk::documentos
