#pragma once
// What every record class shares: the key condition, the statement built through the
// column/value buffer, the find skeleton, and the conversions between stored values and
// properties (locale-independent, so a value read and written back is unchanged).
#include "ModPelk.h"
#include "Moeda.h"
#include "Recordset.h"

#include <QString>
#include <QVariant>
#include <vector>

namespace pelk::registro {

// Key condition: parts joined by " And ", columns in square brackets.
class Condicao {
public:
    // [coluna] = <número>; a value that is not a plain number raises an error (the statement
    // could otherwise select other rows).
    Condicao &numero(const QString &coluna, const QString &valor);
    Condicao &numero(const QString &coluna, qint64 valor);
    // [coluna] = '<texto>' (apostrophes doubled).
    Condicao &texto(const QString &coluna, const QString &valor);
    // [coluna] = CDate('<dd/mm/yyyy>').
    Condicao &data(const QString &coluna, const QString &ddmmyyyy);
    // Val([coluna]) = Val('<texto>'): the two sides compared by the number they begin with,
    // so "1234" finds "01234".
    Condicao &valorNumerico(const QString &coluna, const QString &texto);
    // A ready-made comparison of the program's own (never outside values).
    Condicao &expressao(const QString &sql);
    QString sql() const;
    bool vazia() const { return m_partes.isEmpty(); }
    // The same condition with "?" where the values stand, and the values in order: one text per
    // shape of condition, so its prepared statement can be kept. Empty when an expression of the
    // program's own carries a "?" of its own.
    QString sqlMarcado() const;
    const QVariantList &valores() const { return m_valores; }
    // The same columns, comparisons and written parts in the same order: the same sqlMarcado().
    bool mesmaForma(const Condicao &outra) const;

private:
    // Texts are written out only when asked for: a key built for an existence test never is.
    enum class Forma { Igual, Data, Valor, Escrita };
    struct Parte {
        QString coluna;
        Forma forma;
        QString escrito;        // Escrita: the whole comparison; a number given as text: that text
        qint64 numero = 0;      // a number
        QString texto;          // a text or a date, quoted when written
        bool ehNumero = false;  // numero (or escrito, when given as text) is the value
    };
    QList<Parte> m_partes;
    QVariantList m_valores;
    bool m_marcado = true;
};

// One generated statement: columns added in order, then inserted or updated through the
// shared buffer, the command it builds run at once by ModPelk::ExecutarQuery.
class Comando {
public:
    Comando &coluna(const QString &nome, const QString &valor, qint16 codigo);
    // A value made for the statement (a number written out, a text trimmed) is taken over, not
    // shared: a batch adds a few dozen of them per row.
    Comando &coluna(const QString &nome, QString &&valor, qint16 codigo);
    // A number as a bare invariant literal (code 0): the same statement as its text with code 0,
    // the number bound as it is. An amount beyond the limit raises here, as numero() does.
    Comando &coluna(const QString &nome, qint64 valor);
    Comando &coluna(const QString &nome, const Moeda &valor);
    bool inserir(const QString &tabela);
    bool atualizar(const QString &tabela, const Condicao &condicao);
    qint16 quantidade() const { return qint16(m_colunas.size()); }

private:
    // The columns into the shared buffer, in order.
    void encher() const;

    struct Coluna {
        enum class Tipo : quint8 { Texto, Inteiro, Valor };
        QString nome, valor;
        qint16 codigo = 0;
        Tipo tipo = Tipo::Texto;
        qint64 inteiro = 0;
        Moeda moeda;
    };
    // A new column of that name at the end; the caller gives it its value.
    Coluna &acrescentar(const QString &nome);
    std::vector<Coluna> m_colunas;
};

// "SELECT * FROM <tabela> WHERE <condição>" into rs. True when it has a row. A query that
// cannot run has shown its box (AbreTabela) and raises an error here.
bool buscarLinha(const QString &tabela, const Condicao &condicao, Recordset &rs);
// Whether <tabela> has a row meeting the condition, loading nothing: the existence test of the
// finds in mode 1, with the values bound through a statement kept per shape. Fails as buscarLinha.
bool existeLinha(const QString &tabela, const Condicao &condicao);
// "Delete from <tabela> Where <condição>" through ExecutarQuery.
bool excluir(const QString &tabela, const Condicao &condicao);

// ---- reading columns into properties -------------------------------------------------------
// Raise an error on Null where a value is required (the class turns it into its own error).
qint64 inteiro(const QVariant &v);                // whole number; text digits accepted
qint32 inteiro32(const QVariant &v);
qint16 inteiro16(const QVariant &v);
double duplo(const QVariant &v);                  // number; Null raises
QString textoExigido(const QVariant &v);          // text as stored; Null raises
QString textoOuVazio(const QVariant &v);          // Null reads as ""
QString dataOuVazia(const QVariant &v);           // "dd/mm/yyyy"; Null reads as ""
Moeda moedaOuZero(const QVariant &v);             // Null reads as 0; negative amounts as they are
bool indicadorSim(const QVariant &v);             // "1" (or 1) is true; "2", Null and others false
// A yes/no column read as a number: 1 is true, other numbers and Null false; a text that is
// not a number raises.
bool indicadorNumerico(const QVariant &v);

// ---- writing properties into statements ----------------------------------------------------
QString numero(qint64 v);          // decimal digits, "-" when negative, no blank
QString numero(double v);          // invariant, point decimal, no blank
QString numero(const Moeda &m);    // invariant, point decimal, no blank

// ---- amounts held as doubles -----------------------------------------------------------------
// The amount as money (four decimals); a value no amount can hold (infinite, not a number,
// beyond the money range) raises.
Moeda moeda(double v);
// True when the amount is zero to the cent (0.004 is zero, 0.005 is not).
bool zeroNoCentavo(double v);

}  // namespace pelk::registro
