#pragma once
// The key of the declaration the declaration form has open (IE digits, period YYYYMM, type),
// read by the assessment to key its queries, and the amounts of an assessment summary held in
// memory with the two totals built from them. It reads and writes no table.
#include <QString>

class PELK_Apuracao {
public:
    // Total of the credits.
    double TotalCreditos() const { return m_TotalCreditos; }
    void setTotalCreditos(double v) { m_TotalCreditos = v; }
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
    double SaldoCredoraTranferir() const { return m_SaldoCredoraTranferir; }
    void setSaldoCredoraTranferir(double v) { m_SaldoCredoraTranferir = v; }
    // Tax to pay.
    double ImpostoaRecolher() const { return m_ImpostoaRecolher; }
    void setImpostoaRecolher(double v) { m_ImpostoaRecolher = v; }
    // Deductions.
    double Deducao() const { return m_Deducao; }
    void setDeducao(double v) { m_Deducao = v; }
    // Debit balance.
    double SaldoDevedor() const { return m_SaldoDevedor; }
    void setSaldoDevedor(double v) { m_SaldoDevedor = v; }
    // Credit balance brought from the previous period.
    double SaldoCredorAnterior() const { return m_SaldoCredorAnterior; }
    void setSaldoCredorAnterior(double v) { m_SaldoCredorAnterior = v; }
    // Reversals of debits.
    double EstornodeDebitos() const { return m_EstornodeDebitos; }
    void setEstornodeDebitos(double v) { m_EstornodeDebitos = v; }
    // Other credits.
    double OutrosCreditos() const { return m_OutrosCreditos; }
    void setOutrosCreditos(double v) { m_OutrosCreditos = v; }
    // Credits received by transfer or for refund.
    double CreditoTransfRessarcimento() const { return m_CreditoTransfRessarcimento; }
    void setCreditoTransfRessarcimento(double v) { m_CreditoTransfRessarcimento = v; }
    // Credits on fixed assets.
    double CreditoAtivoImobilizado() const { return m_CreditoAtivoImobilizado; }
    void setCreditoAtivoImobilizado(double v) { m_CreditoAtivoImobilizado = v; }
    // Credits from incoming operations.
    double CreditoEntradas() const { return m_CreditoEntradas; }
    void setCreditoEntradas(double v) { m_CreditoEntradas = v; }
    // Total of the debits.
    double TotalDebitos() const { return m_TotalDebitos; }
    void setTotalDebitos(double v) { m_TotalDebitos = v; }
    // Reversals of credits.
    double EstornoCreditos() const { return m_EstornoCreditos; }
    void setEstornoCreditos(double v) { m_EstornoCreditos = v; }
    // Other debits.
    double OutrosDebitos() const { return m_OutrosDebitos; }
    void setOutrosDebitos(double v) { m_OutrosDebitos = v; }
    // Credits transferred out.
    double TranfdeCreditos() const { return m_TranfdeCreditos; }
    void setTranfdeCreditos(double v) { m_TranfdeCreditos = v; }
    // Debits from outgoing operations.
    double debitosporsaidas() const { return m_debitosporsaidas; }
    void setDebitosporsaidas(double v) { m_debitosporsaidas = v; }

    // TotalCreditos = credits from entries + fixed assets + transfers/refunds + other credits
    // + reversals of debits + the balance brought forward.
    void Calcular_TotalCreditos();
    // Kept for the assessment's calling sequence; they change nothing.
    void Calcular_OutrosCreditos();
    void Calcular_OutrosDebitos();
    // TotalDebitos = debits from exits + credits transferred out + other debits + reversals of
    // credits.
    void Calcular_TotalDebitos();

private:
    double m_TotalCreditos = 0;
    double m_TipoDeclaracao = 0;
    double m_SaldoCredoraTranferir = 0;
    double m_ImpostoaRecolher = 0;
    double m_Deducao = 0;
    double m_SaldoDevedor = 0;
    double m_SaldoCredorAnterior = 0;
    double m_EstornodeDebitos = 0;
    double m_OutrosCreditos = 0;
    double m_CreditoTransfRessarcimento = 0;
    double m_CreditoAtivoImobilizado = 0;
    double m_CreditoEntradas = 0;
    double m_TotalDebitos = 0;
    double m_EstornoCreditos = 0;
    double m_OutrosDebitos = 0;
    double m_TranfdeCreditos = 0;
    double m_debitosporsaidas = 0;
    QString m_Periodo;
    QString m_IE;
};
