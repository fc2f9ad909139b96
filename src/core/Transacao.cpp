#include "Transacao.h"
#include "ModPelk.h"

namespace pelk {

TransacaoLocal::TransacaoLocal()
{
    if (!ModPelk::cnnBanco.emTransacao()) {
        m_propria = ModPelk::cnnBanco.BeginTrans();
        m_valida = m_propria;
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
    ModPelk::cnnBanco.RollbackTrans();
    return false;
}

void TransacaoLocal::desfazer()
{
    if (m_propria && !m_encerrada) {
        m_encerrada = true;
        ModPelk::cnnBanco.RollbackTrans();
    }
}

}  // namespace pelk
