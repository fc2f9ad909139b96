#pragma once
// The shared module: the one database connection and the column/value buffer from which
// generated INSERT and UPDATE statements are built, the start-up schema upkeep, the
// declaration header rows, and the text and check-digit helpers every form uses (the list
// helpers are with the list, ListView.h).
#include "Recordset.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>

class QSqlQuery;

namespace pelk { struct ChaveDeclaracao; enum class Regime : int; class Moeda; }

namespace ModPelk {

using pelk::Recordset;

// ---- the connection -------------------------------------------------------------------------

// The program's single connection. Transactions belong to the callers that open them.
class Conexao {
public:
    bool aberta() const;
    // Closes the connection (the object stays; AbreBd makes a new one).
    void Close();
    bool BeginTrans();
    bool CommitTrans();
    bool RollbackTrans();
    bool emTransacao() const { return m_transacao; }
    // Runs one statement; a refusal raises pelk::Erro with the engine's description.
    void Execute(const QString &sql, const QVariantList &parametros = {});
    QSqlDatabase db() const;
    static QString nomeConexao() { return QStringLiteral("pelk"); }

private:
    bool m_transacao = false;
};

extern Conexao cnnBanco;

// ---- module state ---------------------------------------------------------------------------

constexpr int LimiteColunas = 200;
extern QString VetColuna[LimiteColunas + 1];   // slots 1..200
extern QString VetValor[LimiteColunas + 1];
extern qint16 intQtdColunas;

// The regime of the declaration being worked on as its code "1".."7" ("" when none): a view of
// pelk::Contexto's regime, which is where it is set.
QString strRegime();
extern QString strEstado;   // ESTADO of the header row last found by BuscarDeclaracao
extern QString strTipoNota;   // which invoice book the book print shows: "1" entries, "2" exits
extern bool bolApurado;     // the assessment sheet was computed and nothing changed since
extern QString strIEArquivo, strPeriodoArquivo, strTipoArquivo;   // declaration-file import
// The declaration form's flag: the opened declaration was stored under another regime.
extern bool Dec0003_bolMudouRegime;

inline const QString VersaoPrograma = QStringLiteral("0216");
inline constexpr int VersaoApuracao = 216;
inline const QString VersaoExibida = QStringLiteral("Versão 2.1.6");
inline const QString TituloPrograma = QStringLiteral("PELK Eletrônica - Versão 2.1.6");

// ---- database access layer ------------------------------------------------------------------

bool AbreBd();
bool AbreTabela(const QString &sql, Recordset &rs);
// The same with values bound to the statement's "?" placeholders.
bool AbreTabela(const QString &sql, Recordset &rs, const QVariantList &parametros);
void FechaRS(Recordset &rs);
// The rows of a query one at a time, forward only and kept nowhere: `linha` gets the query on each
// row in turn (read its columns with value()). A statement that cannot run, or a failure met while
// reading, is shown as AbreTabela shows it and answers false (the rows before it were handed on).
bool PercorreTabela(const QString &sql, const QVariantList &parametros,
                    const std::function<void(const QSqlQuery &)> &linha);
// The same rows pulled by the caller: `q` is opened forward-only on the shared connection with the
// values bound, positioned before its first row (step with q.next()). False when the statement
// cannot run, with the engine's description in `erro`; no box is shown.
bool AbreCursor(QSqlQuery &q, const QString &sql, const QVariantList &parametros, QString *erro = nullptr);
bool ExecutarQuery(const QString &sql);
bool ExecutarQuery(const QString &sql, const QVariantList &parametros);

// A statement built from the column/value buffer by PreparaInsert or PreparaUpdate. It holds all
// it runs with, so a later builder refilling the buffer before it runs changes nothing of it.
struct ComandoSql {
    QString texto;              // the statement, with "?" where each value goes
    QVector<QVariant> valores;  // bound to those "?", in order
    QStringList literais;       // the buffer's values as literals: the columns' values, in order
    bool valido = true;         // false when a value cannot enter a statement: running it fails
    // The statement as written with its values (what the duplicate-key box lists): the text with
    // the literals in place of its first "?" outside quotes.
    QString escrito() const;
};
// Runs the command with its values bound through the statement kept for its text; a failure is
// shown as for a statement text.
bool ExecutarQuery(const ComandoSql &comando);

// A statement for imports and batch work: no box is shown; the caller learns how many rows it
// changed, or why it failed, and decides what to tell the user.
struct ResultadoComando {
    bool ok = false;
    qint64 linhas = 0;      // rows inserted, changed or deleted
    QString erro;           // the engine's description when it failed
    bool restricao = false; // the failure was a constraint (duplicate key, missing parent, NOT NULL)
};
ResultadoComando ExecutarComando(const QString &sql, const QVariantList &parametros = {});
// The same through the statement prepared once for its text and kept, for one of the program's own
// statements run row after row; every "?" must have its value.
ResultadoComando ExecutarComandoGuardado(const QString &sql, const QVariantList &parametros);
// Whether the query (one of the program's own texts, values bound) gives a row: run through the
// statement prepared once for its text and kept, so a test repeated row after row compiles
// nothing. False when it could not run (the description in erro); no box.
bool ExisteLinha(const QString &sql, const QVariantList &parametros, bool &existe, QString *erro = nullptr);
// A query whose failure the caller handles: AbreTabela without its box (the description, when
// asked for, in erro). True when the result has a row.
bool AbreTabelaSemCaixa(const QString &sql, Recordset &rs, const QVariantList &parametros = {},
                        QString *erro = nullptr);
qint16 CriaColuna(const QString &coluna, const QString &valor, qint16 &contador, qint16 codigo);
// A number the caller holds as such, as CriaColuna with its text and code 0 would take it (the
// same literal, the same value bound), without writing it out and reading it back.
qint16 CriaColunaNumero(const QString &coluna, qint64 valor, qint16 &contador);
qint16 CriaColunaNumero(const QString &coluna, const pelk::Moeda &valor, qint16 &contador);
// The statement of slots 1 to intQtdColunas. An update's condition may carry "?" of its own
// (outside its quoted texts): their values come in valoresCondicao, bound after the columns'.
ComandoSql PreparaInsert(const QString &tabela);
ComandoSql PreparaUpdate(const QString &tabela, const QString &condicao, const QVariantList &valoresCondicao = {});
QString Busca_Nome_Geral(const QString &coluna, const QString &tabela, const QString &condicao,
                         const QVariantList &parametros = {});
QString NoNull(const Recordset &rs, const QString &campo);
QString NoNull(const Recordset &rs, int campo);
bool ExisteTabela(const QString &nome);

// Literal helpers for statements built by concatenation (values from the program itself).
QString SqlTexto(const QString &valor);            // 'O''Neil'
bool NumeroSimples(const QString &valor);          // blanks, optional sign, digits, one point
// Invariant number text: point decimal, leading blank when not negative (as Str()).
QString Str(double valor);
QString Str(qint64 valor);
// The number a text begins with (blanks skipped, point decimal; 0 when none).
double Val(const QString &texto);

// ---- start-up schema upkeep -----------------------------------------------------------------

void Corrige_Banco();
void AtualizarTabelaDominio();
void AtualizaTabelaDeDados();
void CriarEstruturaAnexos();

// ---- declaration header rows ----------------------------------------------------------------

// On the typed key, its values bound to the statements; a key that names no declaration is
// reported as an error and the call answers false. A header is created under the context's
// regime, or under the one given (an import's, which leaves the context as it is).
bool BuscarDeclaracao(const pelk::ChaveDeclaracao &chave, qint16 modo);
bool GravarDeclaracao(const pelk::ChaveDeclaracao &chave, QString &estado);
bool GravarDeclaracao(const pelk::ChaveDeclaracao &chave, pelk::Regime regime, QString &estado);
bool MudaEstadoDeclaracao(const pelk::ChaveDeclaracao &chave, const QString &estado);
bool MudaRegimeDeclaracao(const pelk::ChaveDeclaracao &chave, pelk::Regime regime);

// ---- text, date and code helpers ------------------------------------------------------------

// Blanks (the space character only) removed at both ends; tabs and no-break spaces stay.
QString Trim(const QString &texto);
QString tiratudo(const QString &texto, quint8 modo);
bool teclas_especiais(int codigo);
QString tirapict(const QString &texto, const QString &simbolo);
QString Le_Campo(const QString &texto, const QString &separador, int campo);
int Critica_Data(const QString &data);
QString GetShortDateFormat();
QString monta_numero_gere(const QString &codigoReceita);
bool ValidaSintegra(const QString &caminho);
void Buscar_Maquina();

// ---- check digits and masks -----------------------------------------------------------------

int GenDV(const QString &digitos, int pesoMaximo);
bool Calcula_Mod_11(const QString &digitos, double posicao, double multiplicadorMaximo);
bool Verifica_CGC_CPF(const QString &texto);
QString Mascara_Tudo(const QString &texto);

}  // namespace ModPelk
