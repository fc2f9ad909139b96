#pragma once
// The invoice keys one import has stored so far, kept in a fixed-size filter: it may answer
// "maybe" for a key never stored, never "no" for one stored, and its memory does not grow with
// the file. Every import fills a declaration it created itself, so an invoice of that declaration
// can only come from an earlier line of the same run: a "no" spares the lookup in the table.
#include "PELK_Notas_Fiscais.h"

#include <QHashFunctions>
#include <QString>
#include <vector>

namespace pelk::importacao {

class NotasVistas {
public:
    void marcar(const PELK_Notas_Fiscais &n)
    {
        for (size_t semente : Sementes) {
            const size_t b = bit(n, semente);
            m_bits[b / 64] |= quint64(1) << (b % 64);
        }
    }

    bool talvez(const PELK_Notas_Fiscais &n) const
    {
        for (size_t semente : Sementes) {
            const size_t b = bit(n, semente);
            if (!(m_bits[b / 64] & (quint64(1) << (b % 64))))
                return false;
        }
        return true;
    }

private:
    static constexpr size_t Bits = size_t(1) << 21;   // 256 kB, a few in a hundred at a million keys
    static constexpr size_t Sementes[] = {0x9e3779b9u, 0x85ebca6bu, 0xc2b2ae35u};

    // The table compares its texts without case and stores model and series trimmed, and an
    // exit's key leaves the partner out: the filter folds at least as much as the table does,
    // so two keys the table calls equal always share their bits.
    static QString dobrar(const QString &t) { return t.trimmed().toUpper(); }

    static size_t bit(const PELK_Notas_Fiscais &n, size_t semente)
    {
        return qHashMulti(semente, n.TipoNota(), n.Num_Nota(), n.CFOP(), dobrar(n.Modelo()), dobrar(n.Serie()),
                          dobrar(n.SubSerie()))
            % Bits;
    }

    std::vector<quint64> m_bits = std::vector<quint64>(Bits / 64);
};

}  // namespace pelk::importacao
