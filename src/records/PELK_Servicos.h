#pragma once
// One intermunicipal line of a declaration (PELK_SERVICOS): per service type and municipality
// of the home state, the counterpart's CPF/CNPJ and the totals of entries and exits. The
// municipality is matched by its numeric value ("1234" finds the stored "01234").
#include "Moeda.h"

#include <QString>

namespace pelk { struct ChaveDeclaracao; }

class PELK_Servicos {
public:
    QString CPF_CNPJ() const { return m_CPF_CNPJ; }
    void setCPF_CNPJ(const QString &v) { m_CPF_CNPJ = v; }
    pelk::Moeda TotalSaidas() const { return m_TotalSaidas; }
    void setTotalSaidas(pelk::Moeda v) { m_TotalSaidas = v; }
    pelk::Moeda TotalEntradas() const { return m_TotalEntradas; }
    void setTotalEntradas(pelk::Moeda v) { m_TotalEntradas = v; }
    QString Municipio() const { return m_Municipio; }
    void setMunicipio(const QString &v) { m_Municipio = v; }
    QString TipoServ() const { return m_TipoServ; }
    void setTipoServ(const QString &v) { m_TipoServ = v; }
    qint32 IE() const { return m_IE; }
    void setIE(qint32 v) { m_IE = v; }
    qint16 Tipo_Declaracao() const { return m_Tipo_Declaracao; }
    void setTipo_Declaracao(qint16 v) { m_Tipo_Declaracao = v; }
    qint32 Periodo() const { return m_Periodo; }
    void setPeriodo(qint32 v) { m_Periodo = v; }

    // True when the line of that key exists; unless TipoBusca is 1 it loads the line. An empty
    // service type gives false without a query.
    bool Buscar(const pelk::ChaveDeclaracao &chave, const QString &vItem, const QString &vMuni, qint16 TipoBusca = 0);
    bool Excluir(const pelk::ChaveDeclaracao &chave, const QString &vItem, const QString &vMuni);
    // Writes CPF_CNPJ and the two totals into the line of that key; the key columns stay.
    bool Alterar(const pelk::ChaveDeclaracao &chave, const QString &vItem, const QString &vMuni);
    // Inserts the held line; the municipality is stored with at least five digits.
    bool Gravar();
    // False when the service type or the municipality is blank.
    bool ValidarServicos();

private:
    QString m_CPF_CNPJ;
    pelk::Moeda m_TotalSaidas;
    pelk::Moeda m_TotalEntradas;
    QString m_Municipio;
    QString m_TipoServ;
    qint32 m_IE = 0;
    qint16 m_Tipo_Declaracao = 0;
    qint32 m_Periodo = 0;
};
