#pragma once
// One Z reading of one cash register on one day (PELK_ECF) and, one at a time, the totals of
// that reading by tax situation (PELK_ECF_Situacao_Tributaria). A reading is identified by the
// declaration, the register number and the day; the serial number is an attribute.
//
// Amounts are held as Brazilian text, as the sheet shows them ("1.234,56"); they are read in
// code and stored as numbers. Counters are held as digit texts.
#include <QString>

namespace pelk { struct ChaveDeclaracao; }

class PELK_ECF {
public:
    // ICMS debit of one situation total.
    QString Saldo() const { return m_Saldo; }
    void setSaldo(const QString &v) { m_Saldo = v; }
    // ICMS accumulated in the day.
    QString ICMSSaldo() const { return m_ICMSSaldo; }
    void setICMSSaldo(const QString &v) { m_ICMSSaldo = v; }
    // Amount of one situation total.
    QString ValAcum() const { return m_ValAcum; }
    void setValAcum(const QString &v) { m_ValAcum = v; }
    bool Gravar_Situacao_Tributaria();
    QString Situacao() const { return m_Situacao; }
    void setSituacao(const QString &v) { m_Situacao = v; }
    // The reading is complete (no message).
    bool ValidaECF();
    QString VendaBruta() const { return m_VendaBruta; }
    void setVendaBruta(const QString &v) { m_VendaBruta = v; }
    QString GTFinal() const { return m_GTFinal; }
    void setGTFinal(const QString &v) { m_GTFinal = v; }
    QString GTInicial() const { return m_GTInicial; }
    void setGTInicial(const QString &v) { m_GTInicial = v; }
    QString NumCRZ() const { return m_NumCRZ; }
    void setNumCRZ(const QString &v) { m_NumCRZ = v; }
    QString COO_Final() const { return m_COO_Final; }
    void setCOO_Final(const QString &v) { m_COO_Final = v; }
    QString COO_Inicio() const { return m_COO_Inicio; }
    void setCOO_Inicio(const QString &v) { m_COO_Inicio = v; }
    QString ModeloDoc() const { return m_ModeloDoc; }
    void setModeloDoc(const QString &v) { m_ModeloDoc = v; }
    QString DataEmissao() const { return m_DataEmissao; }
    void setDataEmissao(const QString &v) { m_DataEmissao = v; }
    QString NumSerie() const { return m_NumSerie; }
    void setNumSerie(const QString &v) { m_NumSerie = v; }
    QString NumECF() const { return m_NumECF; }
    void setNumECF(const QString &v) { m_NumECF = v; }
    // Kept for callers of the old interface: writes nothing.
    bool Grava_Situacao();
    // The serial number must be given but takes no part in the match.
    bool Buscar(const pelk::ChaveDeclaracao &chave, const QString &vNumECF, const QString &vSerieECF,
                const QString &vDataEmissao, qint16 TipoBusca = 0);
    qint32 IE() const { return m_IE; }
    void setIE(qint32 v) { m_IE = v; }
    qint16 Tipo_Declaracao() const { return m_Tipo_Declaracao; }
    void setTipo_Declaracao(qint16 v) { m_Tipo_Declaracao = v; }
    qint32 Periodo() const { return m_Periodo; }
    void setPeriodo(qint32 v) { m_Periodo = v; }
    bool Excluir_Situacao(const pelk::ChaveDeclaracao &chave, const QString &vNumECF, const QString &vDataEmissao);
    // The reading with that serial number and its situation totals, both or neither.
    bool Excluir(const pelk::ChaveDeclaracao &chave, const QString &vNumECF, const QString &vSerieECF,
                 const QString &vDataEmissao);
    bool Alterar_Dados(const pelk::ChaveDeclaracao &chave, const QString &vNumECF, const QString &vSerieECF,
                       const QString &vDataEmissao);
    bool Incluir_Dados();

private:
    QString m_Saldo;
    QString m_ICMSSaldo;
    QString m_ValAcum;
    QString m_Situacao;
    QString m_VendaBruta;
    QString m_GTFinal;
    QString m_GTInicial;
    QString m_NumCRZ;
    QString m_COO_Final;
    QString m_COO_Inicio;
    QString m_ModeloDoc;
    QString m_DataEmissao;
    QString m_NumSerie;
    QString m_NumECF;
    qint32 m_IE = 0;
    qint16 m_Tipo_Declaracao = 0;
    qint32 m_Periodo = 0;
};
