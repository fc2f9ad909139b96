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
namespace pelk {

class TransacaoLocal {
public:
    TransacaoLocal();
    ~TransacaoLocal();
    TransacaoLocal(const TransacaoLocal &) = delete;
    TransacaoLocal &operator=(const TransacaoLocal &) = delete;

    // False when the guard had to begin a transaction and the engine refused.
    bool valida() const { return m_valida; }
    // The guard began the transaction (it is not the caller's).
    bool propria() const { return m_propria; }
    bool confirmar();
    // Rolls its own transaction back now (nothing when it joined the caller's).
    void desfazer();

private:
    bool m_propria = false;
    bool m_valida = true;
    bool m_encerrada = false;
};

}  // namespace pelk
