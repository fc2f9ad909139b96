#pragma once
// What the document records (invoices, transport documents, series-D ranges, cash-register
// readings) share beyond the common record code: the declaration part of their keys, the find
// skeleton, the reading of amounts and flags that may be absent, the amounts kept as Brazilian
// text.
#include "Registro.h"

#include <cstddef>
#include <functional>

namespace pelk {
struct ChaveDeclaracao;
}

namespace pelk::documento {

// Home-state code and the partner number of a cancelled document ("00.000.000/0000-00").
inline const QString UfPropria = QStringLiteral("QX");
inline const QString CnpjZerado = QStringLiteral("00000000000000");
// The date box with nothing typed into it.
inline const QString DataVazia = QStringLiteral("__/__/____");

// The first three parts of every document key: [IE] as a bare number, [PERIODO] and the
// type column between apostrophes (the shipped tables hold period and type as text).
registro::Condicao chaveDeclaracao(qint32 ie, qint32 periodo, qint16 tipo,
                                   const QString &colunaTipo = QStringLiteral("TIPO_DECLARACAO"));
registro::Condicao chaveDeclaracao(const ChaveDeclaracao &chave,
                                   const QString &colunaTipo = QStringLiteral("TIPO_DECLARACAO"));

// SELECT * FROM <tabela> WHERE <condição>. False when no row. With TipoBusca 1 the answer is
// only whether the row exists; otherwise carregar copies the row into the properties. The
// result set is closed however the find ends.
bool buscar(const QString &tabela, const registro::Condicao &condicao, qint16 TipoBusca,
            const std::function<void(const Recordset &)> &carregar);

// A column name as the statements write it: "[IE]".
QString coluna(const char *nome);

// An amount property and its column. A class lists its amounts once, in the order of its
// table; insert, update and find walk the same list.
template <class C>
struct Valor {
    const char *coluna;
    Moeda (C::*ler)() const;
    void (C::*gravar)(Moeda);
};

// Adds the amounts [de, ate) of the list to a statement, as bare invariant numbers.
template <class C, std::size_t N>
void escreverValores(registro::Comando &cmd, const C &obj, const Valor<C> (&valores)[N], std::size_t de = 0,
                     std::size_t ate = N)
{
    for (std::size_t i = de; i < ate && i < N; ++i)
        cmd.coluna(coluna(valores[i].coluna), (obj.*valores[i].ler)());
}

// Loads the amounts through their write accessors: Null reads as 0, a negative amount as itself.
template <class C, std::size_t N>
void carregarValores(C &obj, const Recordset &rs, const Valor<C> (&valores)[N])
{
    for (const Valor<C> &v : valores)
        (obj.*v.gravar)(registro::moedaOuZero(rs[QLatin1String(v.coluna)]));
}

// ---- stored values into properties ----------------------------------------------------------

// A flag or code that older rows may lack: Null or empty reads as 0, any other value as the
// whole number it holds (a negative one included); a text that is no number raises.
qint16 inteiro16OuZero(const QVariant &v);

// Amounts that a record keeps as Brazilian text ("1234,5"): no grouping, comma decimal, no
// superfluous zeros. The first raises on Null, the second reads Null as "".
QString textoBrExigido(const QVariant &v);
QString textoBrOuVazio(const QVariant &v);

// ---- properties into statements -------------------------------------------------------------

// The first two characters of a state code, as the UF columns hold it.
QString uf(const QString &texto);
// The digits of a CNPJ/CPF, masked or not.
QString digitos(const QString &texto);
// An amount typed in the Brazilian format ("1.234,56", "1234,5", "-3"); raises when the text
// is no amount, so nothing is written.
Moeda lerValorBr(const QString &texto);
// Invariant number with a leading blank when not negative (" 1234.56", "-3.5").
QString numeroComBranco(const Moeda &m);

}  // namespace pelk::documento
