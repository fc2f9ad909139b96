#pragma once
// The document lists of the declaration form (LtvEntradas, LtvSaidas, LtvTaloes, LtvECF,
// LsvNFtrans, LstSubst): filled in one batch from one query, each row carrying the stored key of
// its document in a hidden column, so that any listed document can be loaded, changed and
// deleted whatever its visible columns show (a masked CNPJ, a trimmed series, a reformatted date).
//
// A loader of a sheet's list:
//     PreenchimentoLista linhas(f.LtvEntradas, 4);     // empties the list, opens the batch
//     for (each row of the query)
//         linhas.adicionar({numero, modelo, …}, {tipo, numero, modelo, …});   // shown, stored key
//     // the batch closes (the view is rebuilt once) when `linhas` goes
// and the sheet reads a row's key back with chaveDaLinha(lista, linha).
#include "ListView.h"
#include "Recordset.h"

#include <QStringList>
#include <QVariant>
#include <functional>

namespace pelk::formulario { class Dec0003; }

namespace pelk::documentos {

// The stored key of a document: the values of its key columns exactly as the table holds them,
// in an order the sheet chooses. Empty: no document.
using ChaveDocumento = QStringList;

// The hidden column of a list that holds the keys: the form's trailing column with an empty
// header and no width when it made one, else a column added here (key "ChaveDocumento"); -1
// while the list has no columns yet (the form sets them up after the sheets are built).
int colunaChave(ListView *lista);
// The key a row carries; empty for a row without one or a row that does not exist.
ChaveDocumento chaveDaLinha(ListView *lista, int linha);
// The first row carrying this key; -1 when none does.
int linhaDaChave(ListView *lista, const ChaveDocumento &chave);

// The columns a list gets when the form sets it up are spread over the width the list had then,
// before any layout; the first time the list is shown they are spread again, equally, over its
// real width (the user's later changes stay). `depois` runs after that (a sheet's own widths).
void repartirColunasAoMostrar(ListView *lista, std::function<void()> depois = {});

// One reload of one list. The constructor empties the list and opens its batch; the destructor
// closes it. Rows go through ModPelk::Preenche_List_View (a value holding ";" is placed cell by
// cell instead, so it cannot shift the columns).
class PreenchimentoLista {
public:
    PreenchimentoLista(ListView *lista, int icone);
    ~PreenchimentoLista();
    PreenchimentoLista(const PreenchimentoLista &) = delete;
    PreenchimentoLista &operator=(const PreenchimentoLista &) = delete;

    // Appends a row: its column texts from the first, and the document's stored key.
    void adicionar(const QStringList &valores, const ChaveDocumento &chave);
    int linhas() const { return m_linhas; }

private:
    ListView *m_lista;
    int m_icone;
    int m_colunaChave;
    int m_linhas = 0;
};

// The one query of a list over the rows of the open declaration: its three "?" take the
// declaration's IE, period and type; every row is handed to `linha`. A failure of the query or of
// a row is shown in the procedure's box (support wording) and the other rows still come; false
// when the query itself failed.
bool percorrerDeclaracao(formulario::Dec0003 &f, const QString &procedimento, const QString &sql,
                         const std::function<void(const Recordset &)> &linha);
// An amount as a list shows it: "" for none, else the Standard format ("1.234,56").
QString valorLista(const QVariant &v);

}  // namespace pelk::documentos
