#pragma once
// One fiscal coupon of a declaration's ECF annex (PELK_ECF_Detalhe), and the annex's deletions
// and its cross-check against the Z readings of the ECF sheet.
#include "ChaveDeclaracao.h"
#include "Moeda.h"

#include <QString>

class PELK_ECF_Detalhe {
public:
    using Moeda = pelk::Moeda;

    // Inserts the coupon (serial trimmed). False when the database refused it (its boxes shown).
    bool Incluir_Dados();
    // Every coupon of the declaration; true also when none matched. Items are not touched.
    bool Excluir_Dados_Anexos(const pelk::ChaveDeclaracao &chave);
    // The coupons of one cash register; the serial may carry trailing blanks. Items are not touched.
    bool Excluir_Dados_Anexo_Maquina(const pelk::ChaveDeclaracao &chave, const QString &vNFabricacao);
    // TipoBusca 1: existence only.
    bool Buscar(qint16 TipoBusca = 0);

    // The three columns of the declaration's key, set together from it.
    void setChave(const pelk::ChaveDeclaracao &chave)
    {
        m_IE = chave.ie;
        m_Periodo = chave.periodo.numero();
        m_TipoDeclaracao = qint16(chave.tipo);
    }
    qint64 IE() const { return m_IE; }
    void setIE(qint64 v) { m_IE = v; }
    qint32 Periodo() const { return m_Periodo; }
    void setPeriodo(qint32 v) { m_Periodo = v; }
    qint16 TipoDeclaracao() const { return m_TipoDeclaracao; }
    void setTipoDeclaracao(qint16 v) { m_TipoDeclaracao = v; }
    QString NFabricacao() const { return m_NFabricacao; }
    void setNFabricacao(const QString &v) { m_NFabricacao = v; }
    double CCFDocumento() const { return m_CCFDocumento; }
    void setCCFDocumento(double v) { m_CCFDocumento = v; }
    double COODocumento() const { return m_COODocumento; }
    void setCOODocumento(double v) { m_COODocumento = v; }
    QString DataEmissao() const { return m_DataEmissao; }   // dd/mm/yyyy
    void setDataEmissao(const QString &v) { m_DataEmissao = v; }
    Moeda ValorBruto() const { return m_ValorBruto; }
    void setValorBruto(Moeda v) { m_ValorBruto = v; }
    Moeda ValorLiquido() const { return m_ValorLiquido; }
    void setValorLiquido(Moeda v) { m_ValorLiquido = v; }
    Moeda ValorICMS() const { return m_ValorICMS; }
    void setValorICMS(Moeda v) { m_ValorICMS = v; }
    Moeda ValorDesconto() const { return m_ValorDesconto; }
    void setValorDesconto(Moeda v) { m_ValorDesconto = v; }
    Moeda ValorAcrescimo() const { return m_ValorAcrescimo; }
    void setValorAcrescimo(Moeda v) { m_ValorAcrescimo = v; }
    qint16 Obs() const { return m_Obs; }
    void setObs(qint16 v) { m_Obs = v; }
    double CPFCNPJ() const { return m_CPFCNPJ; }
    void setCPFCNPJ(double v) { m_CPFCNPJ = v; }

    // The ECF annex cross-check: rebuilds the declaration's log rows of document kind 1.
    // Raises pelk::Erro ("PELK_ECF_Detalhe component failure") on any failure; the log is then
    // as it was before the call.
    void ValidarECFDetalhe(const pelk::ChaveDeclaracao &chave);

private:
    qint64 m_IE = 0;
    qint32 m_Periodo = 0;
    qint16 m_TipoDeclaracao = 0;
    QString m_NFabricacao;
    double m_CCFDocumento = 0;
    double m_COODocumento = 0;
    QString m_DataEmissao;
    Moeda m_ValorBruto;
    Moeda m_ValorLiquido;
    Moeda m_ValorICMS;
    Moeda m_ValorDesconto;
    Moeda m_ValorAcrescimo;
    qint16 m_Obs = 0;
    double m_CPFCNPJ = 0;
};
