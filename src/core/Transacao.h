#pragma once
// The one transaction guard: a change that must happen whole runs under it.
//
//     TransacaoLocal t;
//     if (!t.valida()) return falha;        // the engine would not begin one
//     ... statements ...
//     if (!t.confirmar()) return falha;     // committed (or the caller's goes on)
//
// When the caller already holds a transaction on the connection, the guard joins it: the caller
// commits or rolls back, and confirmar() answers true. Otherwise the guard begins one, commits it
// in confirmar(), and rolls it back when it goes out of scope unconfirmed (a false step, an
// exception). A commit that fails is rolled back at once.
//
// A run that must be whole on its own (an import: its roll-back must take back exactly its rows)
// asks for Modo::Propria: then a transaction the caller already holds makes the guard invalid
// instead of joining it.
namespace pelk {

class TransacaoLocal {
public:
    enum class Modo { JuntarOuPropria, Propria };
    explicit TransacaoLocal(Modo modo = Modo::JuntarOuPropria);
    ~TransacaoLocal();
    TransacaoLocal(const TransacaoLocal &) = delete;
    TransacaoLocal &operator=(const TransacaoLocal &) = delete;

    // False when the guard had to begin a transaction and the engine refused.
    bool valida() const { return m_valida; }
    // The guard began the transaction (it is not the caller's).
    bool propria() const { return m_propria; }
    bool confirmar();
    // Rolls its own transaction back now (nothing when it joined the caller's). False when the
    // engine failed to roll it back, now or after a failed commit in confirmar().
    bool desfazer();

private:
    bool m_propria = false;
    bool m_valida = true;
    bool m_encerrada = false;
    bool m_desfazerFalhou = false;
};

}  // namespace pelk
