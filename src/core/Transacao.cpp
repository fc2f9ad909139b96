/*
 * Implements TransacaoLocal on the shared connection ModPelk::cnnBanco. The constructor begins a
 * transaction only when none is open, or marks the guard invalid under Modo::Propria. confirmar
 * commits, desfazer and the destructor roll back, and m_encerrada lets each transaction the guard
 * began end only once.
 */
#include "Transacao.h"
#include "ModPelk.h"

namespace pelk {

TransacaoLocal::TransacaoLocal(Modo modo)
{
    if (!ModPelk::cnnBanco.emTransacao()) {
        m_propria = ModPelk::cnnBanco.BeginTrans();
        m_valida = m_propria;
    } else if (modo == Modo::Propria) {
        m_valida = false;
    }
}

TransacaoLocal::~TransacaoLocal()
{
    desfazer();
}

bool TransacaoLocal::confirmar()
{
    if (!m_valida)
        return false;
    if (!m_propria)
        return true;
    if (m_encerrada)
        return false;
    m_encerrada = true;
    if (ModPelk::cnnBanco.CommitTrans())
        return true;
    m_desfazerFalhou = !ModPelk::cnnBanco.RollbackTrans();
    return false;
}

bool TransacaoLocal::desfazer()
{
    if (m_propria && !m_encerrada) {
        m_encerrada = true;
        m_desfazerFalhou = !ModPelk::cnnBanco.RollbackTrans();
    }
    return !m_desfazerFalhou;
}

}  // namespace pelk
