#pragma once
// How the long work of the utilities (the backup set, its copy to a folder, the compaction) tells
// how far it got and learns whether to go on. Widget-free: the wizards show it, tests drive it.
#include <QtGlobal>
#include <functional>

namespace pelk::utilitarios {

// Called as the work goes on: the part done so far and the whole, `feito` growing call by call;
// the last call has feito == total and comes before the work is put in place. Answering false
// stops the work, which then leaves everything as it was before it started.
using Progresso = std::function<bool(qint64 feito, qint64 total)>;

// One operation's stretches (the copy, the deflate, the split, the read-back) told to its caller
// as one count of `Escala` steps, each step reported once and in order. Once the caller answered
// false the answer stays false, so every stretch stops at its next report.
class Andamento {
public:
    static constexpr qint64 Escala = 1000;

    explicit Andamento(const Progresso &progresso) : m_progresso(progresso) {}

    // `parte` of `todo` of the stretch from `de` to `ate` (steps of Escala) is done. The whole is
    // reported by `fim` alone, so that stopping at it still finds the work not put in place.
    bool trecho(qint64 de, qint64 ate, qint64 parte, qint64 todo)
    {
        const qint64 feito = todo > 0 ? de + (ate - de) * qBound<qint64>(0, parte, todo) / todo : ate;
        return relatar(qMin(feito, Escala - 1));
    }
    // The stretch as a progress of its own, for a piece of work that reports to a Progresso.
    Progresso parte(qint64 de, qint64 ate)
    {
        return [this, de, ate](qint64 feito, qint64 total) { return trecho(de, ate, feito, total); };
    }
    // All is done but not yet put in place: the last chance to stop.
    bool fim() { return relatar(Escala); }
    bool parado() const { return m_parado; }

private:
    bool relatar(qint64 feito)
    {
        if (m_parado)
            return false;
        if (feito <= m_ultimo || !m_progresso)
            return true;
        m_ultimo = feito;
        m_parado = !m_progresso(feito, Escala);
        return !m_parado;
    }

    const Progresso &m_progresso;
    qint64 m_ultimo = -1;
    bool m_parado = false;
};

}  // namespace pelk::utilitarios
