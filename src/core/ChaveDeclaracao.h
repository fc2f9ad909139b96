#pragma once
// What names one declaration everywhere in the program: the taxpayer's IE as a number, the
// month, and the declaration type; with it the assessment regime, a declaration's attribute.
// Every subsystem takes this value; the texts the header strip and the lists show are derived
// from it, never parsed back.
#include <QString>
#include <QVariantList>
#include <optional>

namespace pelk {

// TipoDeclaracao.
enum class TipoDeclaracao : int { Original = 1, Retificadora = 2, SemMovimentos = 3 };

// RegimeApuracao.
enum class Regime : int {
    Normal = 1,
    Microempresa = 2,
    AtacadistaEntradas = 3,
    Construtora = 4,
    SimplesNacional = 5,
    Medicamento = 6,
    AtacadistaSaidas = 7,
};

// A type from its digit ("1" … "3", or a text that begins with it: "2 - RETIFICADORA").
std::optional<TipoDeclaracao> tipoDeclaracaoDe(const QString &texto);
std::optional<TipoDeclaracao> tipoDeclaracaoDe(int codigo);
// "1", "2", "3".
QString codigo(TipoDeclaracao tipo);
// "1 - ORIGINAL", "2 - RETIFICADORA", "3 - SEM MOVIMENTOS".
QString textoTipo(TipoDeclaracao tipo);

// A regime from its digit ("1" … "7", or a text that begins with it: "5 - SIMPLES NACIONAL").
std::optional<Regime> regimeDe(const QString &texto);
std::optional<Regime> regimeDe(int codigo);
// "1" … "7".
QString codigo(Regime regime);
// "1 - NORMAL" … "7 - ATACADISTA SAÍDAS".
QString textoRegime(Regime regime);

// A month of a year: the declaration period.
class Periodo {
public:
    Periodo() = default;   // not a period (valido() false)
    // Month 1–12 and a four-digit year; anything else gives nullopt.
    static std::optional<Periodo> de(int ano, int mes);
    // The key YYYYMM as a number (201507) or as text ("201507").
    static std::optional<Periodo> deNumero(int yyyymm);
    static std::optional<Periodo> deChave(const QString &yyyymm);
    // As the user types and the header strip shows it: "07/2015".
    static std::optional<Periodo> deExibido(const QString &mmAaaa);

    bool valido() const { return m_ano > 0; }
    int ano() const { return m_ano; }
    int mes() const { return m_mes; }
    // 201507: what the period rules compare.
    int numero() const { return m_ano * 100 + m_mes; }
    // "201507": what the shipped tables hold.
    QString chave() const;
    // "07/2015".
    QString exibido() const;

    bool operator==(const Periodo &o) const { return numero() == o.numero(); }
    bool operator!=(const Periodo &o) const { return !(*this == o); }
    bool operator<(const Periodo &o) const { return numero() < o.numero(); }

private:
    int m_ano = 0;
    int m_mes = 0;
};

// The key of a declaration: the primary key of PELK_DECLARACAO and of every table hanging on it.
struct ChaveDeclaracao {
    qint64 ie = 0;
    Periodo periodo;
    TipoDeclaracao tipo = TipoDeclaracao::Original;

    // A key from the texts the older code passes around: IE digits, period key "YYYYMM" and type
    // digit. nullopt when any of them is not one.
    static std::optional<ChaveDeclaracao> de(const QString &ie, const QString &periodoChave, const QString &tipo);
    // The same from the numbers a record row holds (201507 for the period); nullopt likewise.
    static std::optional<ChaveDeclaracao> de(qint64 ie, int periodoNumero, int tipo);
    // The declaration the header strip names (pelk::Contexto); nullopt when none is open.
    static std::optional<ChaveDeclaracao> doContexto();

    bool valida() const { return ie > 0 && periodo.valido(); }
    // Texts as the shipped tables hold and compare them.
    QString ieTexto() const { return QString::number(ie); }
    QString periodoChave() const { return periodo.chave(); }
    QString tipoTexto() const { return codigo(tipo); }
    // The values bound to "IE = ? AND PERIODO = ? AND <type> = ?" of the shipped tables (period
    // and type are text there) …
    QVariantList parametros() const;
    // … and of the annex tables (all three are integers there).
    QVariantList parametrosAnexo() const;

    bool operator==(const ChaveDeclaracao &o) const
    {
        return ie == o.ie && periodo == o.periodo && tipo == o.tipo;
    }
    bool operator!=(const ChaveDeclaracao &o) const { return !(*this == o); }
};

}  // namespace pelk
