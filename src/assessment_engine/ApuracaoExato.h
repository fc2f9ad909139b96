#pragma once
// Amounts carried exactly through products with rates (units of 10^-8: four decimals of the
// amount times four of the rate), so a result is rounded to cents once, where it is shown.
#include "Moeda.h"

namespace pelk::apuracao {

class Exato {
public:
    constexpr Exato() = default;
    static Exato de(Moeda valor) { return Exato(__int128(valor.dezMilesimos()) * 10000); }
    static Exato produto(Moeda base, Moeda taxa) { return Exato(__int128(base.dezMilesimos()) * taxa.dezMilesimos()); }

    Exato operator+(Exato o) const { return Exato(m_v + o.m_v); }
    Exato operator-(Exato o) const { return Exato(m_v - o.m_v); }
    bool operator>=(Exato o) const { return m_v >= o.m_v; }
    bool positivo() const { return m_v > 0; }

    // Rounded to cents, half away from zero (as the "Standard" format shows it).
    Moeda centavos() const
    {
        constexpr __int128 unidade = 1000000;
        __int128 q = m_v / unidade;
        const __int128 r = m_v % unidade;
        if (r * 2 >= unidade)
            ++q;
        else if (r * 2 <= -unidade)
            --q;
        return Moeda::deCentavos(qint64(q));
    }

private:
    constexpr explicit Exato(__int128 v) : m_v(v) {}
    __int128 m_v = 0;
};

// base × rate, rounded once to cents.
inline Moeda aplicarTaxa(Moeda base, Moeda taxa) { return Exato::produto(base, taxa).centavos(); }

}  // namespace pelk::apuracao
