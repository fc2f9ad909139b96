/*
 * Holds one coupon item in plain fields, set one by one or the three key columns at once through
 * setChave, which Incluir_Dados writes as a new row; the two deletions act only on the key and
 * serial they are given and never read the fields.
 */
#pragma once
// One item of a fiscal coupon of the ECF annex (PELK_ECF_Detalhe_R05).
#include "ChaveDeclaracao.h"
#include "Moeda.h"

#include <QString>

class PELK_ECF_Detalhe_R05 {
public:
    using Moeda = pelk::Moeda;

    // Inserts the item (serial and totaliser trimmed). False when the database refused it.
    bool Incluir_Dados();
    // Removes every item row of the declaration from the items table; the coupons' own table is
    // left as it is.
    bool Excluir_Dados_Anexos(const pelk::ChaveDeclaracao &chave);
    // Removes one cash register's items; blanks are stripped from the serial before it is bound,
    // the same form Incluir_Dados stores, so a serial read with trailing blanks still matches.
    bool Excluir_Dados_Anexo_Maquina(const pelk::ChaveDeclaracao &chave, const QString &vNFabricacao);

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
    qint16 Item() const { return m_Item; }
    void setItem(qint16 v) { m_Item = v; }
    QString Totalizador() const { return m_Totalizador; }
    void setTotalizador(const QString &v) { m_Totalizador = v; }
    Moeda ValorLiquido() const { return m_ValorLiquido; }
    void setValorLiquido(Moeda v) { m_ValorLiquido = v; }
    Moeda ValorICMS() const { return m_ValorICMS; }
    void setValorICMS(Moeda v) { m_ValorICMS = v; }
    // A whole quantity is stored as an integer and any other as its text; CCFDocumento and
    // COODocumento are written the same way.
    double Quantidade() const { return m_Quantidade; }
    void setQuantidade(double v) { m_Quantidade = v; }

private:
    qint64 m_IE = 0;
    qint32 m_Periodo = 0;
    qint16 m_TipoDeclaracao = 0;
    QString m_NFabricacao;
    double m_CCFDocumento = 0;
    double m_COODocumento = 0;
    qint16 m_Item = 0;
    QString m_Totalizador;
    Moeda m_ValorLiquido;
    Moeda m_ValorICMS;
    double m_Quantidade = 0;
};
