#pragma once
// The declaration the declaration form has open (IE digits, period YYYYMM, type) and the amounts
// of an assessment summary held in memory, with the two totals built from them. It reads and
// writes no table; the assessment keys its queries with the core's ChaveDeclaracao.
#include "Moeda.h"

#include <QString>

class PELK_Apuracao {
public:
    // Total of the credits.
    pelk::Moeda TotalCreditos() const { return m_TotalCreditos; }
    void setTotalCreditos(pelk::Moeda v) { m_TotalCreditos = v; }
    // Declaration type 1, 2 or 3.
    double TipoDeclaracao() const { return m_TipoDeclaracao; }
    void setTipoDeclaracao(double v) { m_TipoDeclaracao = v; }
    // Period key YYYYMM.
    QString Periodo() const { return m_Periodo; }
    void setPeriodo(const QString &v) { m_Periodo = v; }
    // State registration, digits only.
    QString IE() const { return m_IE; }
    void setIE(const QString &v) { m_IE = v; }
    // Credit balance carried to the next period.
    pelk::Moeda SaldoCredoraTranferir() const { return m_SaldoCredoraTranferir; }
    void setSaldoCredoraTranferir(pelk::Moeda v) { m_SaldoCredoraTranferir = v; }
    // Tax to pay.
    pelk::Moeda ImpostoaRecolher() const { return m_ImpostoaRecolher; }
    void setImpostoaRecolher(pelk::Moeda v) { m_ImpostoaRecolher = v; }
    // Deductions.
    pelk::Moeda Deducao() const { return m_Deducao; }
    void setDeducao(pelk::Moeda v) { m_Deducao = v; }
    // Debit balance.
    pelk::Moeda SaldoDevedor() const { return m_SaldoDevedor; }
    void setSaldoDevedor(pelk::Moeda v) { m_SaldoDevedor = v; }
    // Credit balance brought from the previous period.
    pelk::Moeda SaldoCredorAnterior() const { return m_SaldoCredorAnterior; }
    void setSaldoCredorAnterior(pelk::Moeda v) { m_SaldoCredorAnterior = v; }
    // Reversals of debits.
    pelk::Moeda EstornodeDebitos() const { return m_EstornodeDebitos; }
    void setEstornodeDebitos(pelk::Moeda v) { m_EstornodeDebitos = v; }
    // Other credits.
    pelk::Moeda OutrosCreditos() const { return m_OutrosCreditos; }
    void setOutrosCreditos(pelk::Moeda v) { m_OutrosCreditos = v; }
    // Credits received by transfer or for refund.
    pelk::Moeda CreditoTransfRessarcimento() const { return m_CreditoTransfRessarcimento; }
    void setCreditoTransfRessarcimento(pelk::Moeda v) { m_CreditoTransfRessarcimento = v; }
    // Credits on fixed assets.
    pelk::Moeda CreditoAtivoImobilizado() const { return m_CreditoAtivoImobilizado; }
    void setCreditoAtivoImobilizado(pelk::Moeda v) { m_CreditoAtivoImobilizado = v; }
    // Credits from incoming operations.
    pelk::Moeda CreditoEntradas() const { return m_CreditoEntradas; }
    void setCreditoEntradas(pelk::Moeda v) { m_CreditoEntradas = v; }
    // Total of the debits.
    pelk::Moeda TotalDebitos() const { return m_TotalDebitos; }
    void setTotalDebitos(pelk::Moeda v) { m_TotalDebitos = v; }
    // Reversals of credits.
    pelk::Moeda EstornoCreditos() const { return m_EstornoCreditos; }
    void setEstornoCreditos(pelk::Moeda v) { m_EstornoCreditos = v; }
    // Other debits.
    pelk::Moeda OutrosDebitos() const { return m_OutrosDebitos; }
    void setOutrosDebitos(pelk::Moeda v) { m_OutrosDebitos = v; }
    // Credits transferred out.
    pelk::Moeda TranfdeCreditos() const { return m_TranfdeCreditos; }
    void setTranfdeCreditos(pelk::Moeda v) { m_TranfdeCreditos = v; }
    // Debits from outgoing operations.
    pelk::Moeda debitosporsaidas() const { return m_debitosporsaidas; }
    void setDebitosporsaidas(pelk::Moeda v) { m_debitosporsaidas = v; }

    // TotalCreditos = credits from entries + fixed assets + transfers/refunds + other credits
    // + reversals of debits + the balance brought forward. A total beyond the largest amount the
    // program stores raises the class error and leaves TotalCreditos as it was.
    void Calcular_TotalCreditos();
    // Kept for the assessment's calling sequence; they change nothing.
    void Calcular_OutrosCreditos();
    void Calcular_OutrosDebitos();
    // TotalDebitos = debits from exits + credits transferred out + other debits + reversals of
    // credits. A total beyond the limit raises, as above.
    void Calcular_TotalDebitos();

private:
    pelk::Moeda m_TotalCreditos;
    double m_TipoDeclaracao = 0;
    pelk::Moeda m_SaldoCredoraTranferir;
    pelk::Moeda m_ImpostoaRecolher;
    pelk::Moeda m_Deducao;
    pelk::Moeda m_SaldoDevedor;
    pelk::Moeda m_SaldoCredorAnterior;
    pelk::Moeda m_EstornodeDebitos;
    pelk::Moeda m_OutrosCreditos;
    pelk::Moeda m_CreditoTransfRessarcimento;
    pelk::Moeda m_CreditoAtivoImobilizado;
    pelk::Moeda m_CreditoEntradas;
    pelk::Moeda m_TotalDebitos;
    pelk::Moeda m_EstornoCreditos;
    pelk::Moeda m_OutrosDebitos;
    pelk::Moeda m_TranfdeCreditos;
    pelk::Moeda m_debitosporsaidas;
    QString m_Periodo;
    QString m_IE;
};
