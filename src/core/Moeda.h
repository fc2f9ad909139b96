#pragma once
// Money: a fixed-point amount with four decimal places, exact to the cent for every sum and
// difference. Text in the Brazilian "Standard" format ("1.234,56") is read and written here,
// whatever the system locale; SQL gets the invariant form ("1234.56").
#include <QString>
#include <QVariant>
#include <QtGlobal>
#include <optional>

namespace pelk {

class Moeda {
public:
    // The largest amount the program accepts, 99.999.999.999,9999: the database keeps amounts as
    // binary floating point, which holds every amount of four decimals exactly up to here (fifteen
    // significant digits). An amount beyond it is refused where it is typed or read, never stored
    // changed.
    static constexpr qint64 MaximoDezMilesimos = 999'999'999'999'999;
    static constexpr Moeda maximo() { Moeda m; m.m_v = MaximoDezMilesimos; return m; }
    bool dentroDoLimite() const { return m_v >= -MaximoDezMilesimos && m_v <= MaximoDezMilesimos; }

    constexpr Moeda() = default;
    static constexpr Moeda deDezMilesimos(qint64 v) { Moeda m; m.m_v = v; return m; }
    static Moeda deCentavos(qint64 centavos) { return deDezMilesimos(centavos * 100); }
    // Rounds half away from zero to four decimals.
    static Moeda deDouble(double v);
    // A value read from the database: number, numeric text (point decimal) or Null (0).
    static Moeda deVariant(const QVariant &v);

    // Brazilian text: optional sign, digits with optional "." thousands separators, optional ","
    // decimals (more than four are rounded). Blanks around are ignored; "" is not a number.
    static std::optional<Moeda> lerBr(const QString &texto);
    // Invariant text: optional sign, digits, optional "." decimals.
    static std::optional<Moeda> lerInvariante(const QString &texto);

    qint64 dezMilesimos() const { return m_v; }
    double paraDouble() const { return double(m_v) / 10000.0; }
    bool zero() const { return m_v == 0; }
    bool negativo() const { return m_v < 0; }

    // Rounded to cents, half away from zero.
    Moeda arredondada() const;
    qint64 centavos() const { return arredondada().m_v / 100; }

    // "1.234,56": thousands points, two decimals (rounded).
    QString padrao() const;
    // "1234.56" / "-3.5": point decimal, no thousands, no superfluous zeros (for SQL).
    QString sql() const;

    Moeda operator+(Moeda o) const { return deDezMilesimos(m_v + o.m_v); }
    Moeda operator-(Moeda o) const { return deDezMilesimos(m_v - o.m_v); }
    Moeda operator-() const { return deDezMilesimos(-m_v); }
    Moeda &operator+=(Moeda o) { m_v += o.m_v; return *this; }
    Moeda &operator-=(Moeda o) { m_v -= o.m_v; return *this; }
    // Product with a rate or factor, rounded to four decimals.
    Moeda vezes(double fator) const;
    // Percentage of this amount (rate in percent), rounded to four decimals.
    Moeda percentual(Moeda aliquota) const;

    bool operator==(Moeda o) const { return m_v == o.m_v; }
    bool operator!=(Moeda o) const { return m_v != o.m_v; }
    bool operator<(Moeda o) const { return m_v < o.m_v; }
    bool operator<=(Moeda o) const { return m_v <= o.m_v; }
    bool operator>(Moeda o) const { return m_v > o.m_v; }
    bool operator>=(Moeda o) const { return m_v >= o.m_v; }

private:
    qint64 m_v = 0;
};

// The refusal of an amount beyond Moeda::maximo(): "O valor <texto> é maior que o maior valor aceito
// pelo programa (99.999.999.999,99)." The text is shown as the user gave it.
QString textoValorAcimaDoLimite(const QString &texto);

// "Standard" format of a number in Brazilian style ("1.234,56"); the amount is rounded to cents.
QString formatoPadrao(double valor);

}  // namespace pelk

Q_DECLARE_METATYPE(pelk::Moeda)
