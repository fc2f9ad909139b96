#pragma once
// One series-D invoice of a declaration's series-D annex (PELK_SerieD_Detalhe), and the annex's
// cross-check against the series-D ranges of the "Saídas Talão" sheet.
#include "ChaveDeclaracao.h"
#include "Moeda.h"

#include <QString>

class PELK_SerieD_Detalhe {
public:
    using Moeda = pelk::Moeda;

    // Search mode 1: existence only. False without a query when the key is incomplete.
    bool Buscar(const pelk::ChaveDeclaracao &chave, const QString &vModelo, const QString &vSerie,
                const QString &vSub_Serie, const QString &vDataEmissao,
                const QString &vNumeroNF, qint16 TipoBusca = 0);
    bool Incluir_Dados();
    bool Alterar_Dados(const pelk::ChaveDeclaracao &chave, const QString &vModelo, const QString &vSerie,
                       const QString &vSub_Serie, const QString &vDataEmissao,
                       const QString &vNumeroNF);
    bool Excluir_Nota_Item(const pelk::ChaveDeclaracao &chave, const QString &vModelo, const QString &vSerie,
                           const QString &vSub_Serie, const QString &vDataEmissao,
                           const QString &vNumeroNF);
    bool Excluir_Nota(const pelk::ChaveDeclaracao &chave, const QString &vModelo, const QString &vSerie,
                      const QString &vSub_Serie, const QString &vDataEmissao,
                      const QString &vNumInicio, const QString &vNumFim);
    bool Excluir_Nota_Todas(const pelk::ChaveDeclaracao &chave);

    // The series-D annex cross-check: rebuilds the declaration's log rows of document kind 2.
    // Raises pelk::Erro ("PELK_SerieD_Detalhe component failure") on any failure; the log is then
    // as it was before the call.
    void ValidarSerieDDetalhe(const pelk::ChaveDeclaracao &chave);
    // Whether a live (not cancelled) series-D range of the "Saídas Talão" sheet covers the invoice.
    // False without a query when the key is incomplete, as in Buscar.
    bool ValidaExisteSerieD(const pelk::ChaveDeclaracao &chave, const QString &vModelo, const QString &vSerie,
                            const QString &vSub_Serie, const QString &vDataEmissao,
                            const QString &vNumeroNF);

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
    QString Modelo() const { return m_Modelo; }
    void setModelo(const QString &v) { m_Modelo = v; }
    QString Serie() const { return m_Serie; }
    void setSerie(const QString &v) { m_Serie = v; }
    QString SubSerie() const { return m_SubSerie; }
    void setSubSerie(const QString &v) { m_SubSerie = v; }
    QString DataEmissao() const { return m_DataEmissao; }   // dd/mm/yyyy
    void setDataEmissao(const QString &v) { m_DataEmissao = v; }
    double NumeroNF() const { return m_NumeroNF; }
    void setNumeroNF(double v) { m_NumeroNF = v; }
    double CPFCNPJ() const { return m_CPFCNPJ; }
    void setCPFCNPJ(double v) { m_CPFCNPJ = v; }
    Moeda ValContabil() const { return m_ValContabil; }
    void setValContabil(Moeda v) { m_ValContabil = v; }
    Moeda ValBaseCalculo() const { return m_ValBaseCalculo; }
    void setValBaseCalculo(Moeda v) { m_ValBaseCalculo = v; }
    Moeda ValICMSRetido() const { return m_ValICMSRetido; }
    void setValICMSRetido(Moeda v) { m_ValICMSRetido = v; }
    Moeda ValIsentas() const { return m_ValIsentas; }
    void setValIsentas(Moeda v) { m_ValIsentas = v; }
    Moeda ValOutras() const { return m_ValOutras; }
    void setValOutras(Moeda v) { m_ValOutras = v; }

private:
    qint64 m_IE = 0;
    qint32 m_Periodo = 0;
    qint16 m_TipoDeclaracao = 0;
    QString m_Modelo;
    QString m_Serie;
    QString m_SubSerie;
    QString m_DataEmissao;
    double m_NumeroNF = 0;
    double m_CPFCNPJ = 0;
    Moeda m_ValContabil;
    Moeda m_ValBaseCalculo;
    Moeda m_ValICMSRetido;
    Moeda m_ValIsentas;
    Moeda m_ValOutras;
};
