#pragma once
// The DAR's collection code (44 digits, collection documents of government bodies), its check
// digits, its digitable line and the due date of the slip. Pure functions: the slip and the
// payments sheet fill the inputs and show the answers; nothing here reads the forms.
#include "ChaveDeclaracao.h"
#include "Moeda.h"

#include <QDate>
#include <QString>
#include <optional>
#include <utility>
#include <variant>

namespace pelk::recolhimento {

// What one slip is made of.
struct DadosDar {
    qint64 ie = 0;              // the taxpayer's IE, at most nine digits
    Periodo periodo;            // the declaration's period
    QString codigoReceita;      // six digits ("113001")
    Moeda valor;                // the amount to pay
    QString codigoOrgao;        // the collecting organ's four digits (the installation's setting)
};

// A code that was made, with the pieces the slip prints.
struct CodigoArrecadacao {
    QString codigo;             // 44 digits
    QString linhaDigitavel;     // 55 characters: "ddddddddddd d ddddddddddd d …"
    QString campoValor;         // the amount in cents, 11 digits
    QString numeroDocumento;    // 25 digits, the code's free field
    QDate vencimento;           // the 15th of the month after the period
};

// The code, or the reason (in Portuguese, for the user) why no code can be made.
class ResultadoCodigo {
public:
    ResultadoCodigo(CodigoArrecadacao c) : m_v(std::move(c)) {}
    static ResultadoCodigo recusa(const QString &motivo) { return ResultadoCodigo(motivo); }

    bool ok() const { return m_v.index() == 0; }
    const CodigoArrecadacao &codigo() const { return std::get<0>(m_v); }
    const QString &motivo() const { return std::get<1>(m_v); }

private:
    explicit ResultadoCodigo(const QString &motivo) : m_v(motivo) {}
    std::variant<CodigoArrecadacao, QString> m_v;
};

// Position 3 of the code: 6 and 7 check with modulo 10, 8 and 9 with modulo 11. Our slips are 6
// (the effective amount in reais).
constexpr int IdentificadorValorReais = 6;

// The modulo-10 check digit: weights 2, 1, 2, … from the rightmost digit, the digits of each
// product added up, 10 minus the remainder by 10 (0 when it is 0). nullopt when the text is empty
// or holds anything but digits.
std::optional<int> digitoModulo10(const QString &digitos);
// The modulo-11 check digit: weights 2 to 9 from the rightmost digit, starting over after 9;
// 0 when the remainder by 11 is 0 or 1, else 11 minus it. nullopt as above.
std::optional<int> digitoModulo11(const QString &digitos);
// The digit of the modulo the value identifier (6 to 9) names; nullopt for any other identifier.
std::optional<int> digitoVerificador(int identificadorValor, const QString &digitos);

// "201", revenue code, IE in nine digits, period YYYYMM, "0": the code's free field (25 digits).
// Empty when any input is not one (a revenue code of other than six digits, an IE of more than
// nine, a period that is none).
QString numeroDocumento(const QString &codigoReceita, qint64 ie, const Periodo &periodo);

// The four blocks of 11 digits, each followed by a blank and its check digit, joined by blanks.
// Empty when the code is not 44 digits or its value identifier names no modulo.
QString linhaDigitavel(const QString &codigo44);

// The 15th of the month after the period (no weekend or holiday shift); invalid for no period.
QDate dataVencimento(const Periodo &periodo);
// The same as the slip prints it, "dd/MM/yyyy".
QString textoVencimento(const Periodo &periodo);

// An amount as the user's Brazilian text gives it ("0,50", "1.234,56"); nullopt for no number.
std::optional<Moeda> lerValorDar(const QString &texto);

// The setting of the collecting organ's code, trimmed ("" when unset).
QString codigoOrgaoConfigurado();
// The refusal of a slip while that setting is unset: it names the setting and the file that
// keeps it.
QString textoOrgaoNaoConfigurado();

// The whole code. Refused, never short or wrong: an amount that is not positive once rounded to
// cents, one beyond the 11-digit value field (999.999.999,99), an organ code that is unset or not
// four digits, a revenue code, IE or period that is no such value.
ResultadoCodigo montarCodigoArrecadacao(const DadosDar &dados);

}  // namespace pelk::recolhimento
