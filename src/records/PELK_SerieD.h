#pragma once
// One range of series-D consumer invoices issued on one day (PELK_SERIED). The range's first
// and last numbers are texts matched by their numeric value, so 0101 and 101 are one range.
#include "Moeda.h"

#include <QString>

namespace pelk { struct ChaveDeclaracao; }

class PELK_SerieD {
public:
    using Moeda = pelk::Moeda;

    // The total must equal base + exempt + other; shows the warning when it does not.
    bool Validar();

    qint32 IE() const { return m_IE; }
    void setIE(qint32 v) { m_IE = v; }
    qint16 Tipo_Declaracao() const { return m_Tipo_Declaracao; }
    void setTipo_Declaracao(qint16 v) { m_Tipo_Declaracao = v; }
    qint32 Periodo() const { return m_Periodo; }
    void setPeriodo(qint32 v) { m_Periodo = v; }

    bool Buscar(const pelk::ChaveDeclaracao &chave, const QString &vModelo, const QString &vSerie, const QString &vSub_Serie, const QString &vDataEmissao,
                const QString &vNumInicio, const QString &vNumfim, qint16 TipoBusca = 0);
    bool Excluir_Nota(const pelk::ChaveDeclaracao &chave, const QString &vModelo, const QString &vSerie, const QString &vSub_Serie, const QString &vDataEmissao,
                      const QString &vNumInicio, const QString &vNumfim);
    // Changes the amounts and the cancelled flag of the range with that key; never the key.
    bool Alterar_Dados(const pelk::ChaveDeclaracao &chave, const QString &vModelo, const QString &vSerie, const QString &vSub_Serie,
                       const QString &vDataEmissao, const QString &vNumInicio, const QString &vNumfim);

    Moeda ValOutras() const { return m_ValOutras; }
    void setValOutras(Moeda v) { m_ValOutras = v; }
    Moeda ValIsentas() const { return m_ValIsentas; }
    void setValIsentas(Moeda v) { m_ValIsentas = v; }
    Moeda ValICMSRetido() const { return m_ValICMSRetido; }
    void setValICMSRetido(Moeda v) { m_ValICMSRetido = v; }
    Moeda ValBaseCalculo() const { return m_ValBaseCalculo; }
    void setValBaseCalculo(Moeda v) { m_ValBaseCalculo = v; }
    Moeda ValAliquota() const { return m_ValAliquota; }
    void setValAliquota(Moeda v) { m_ValAliquota = v; }
    Moeda ValContabil() const { return m_ValContabil; }
    void setValContabil(Moeda v) { m_ValContabil = v; }
    QString NumFim() const { return m_NumFim; }
    void setNumFim(const QString &v) { m_NumFim = v; }
    QString NumInicio() const { return m_NumInicio; }
    void setNumInicio(const QString &v) { m_NumInicio = v; }
    QString SubSerie() const { return m_SubSerie; }
    void setSubSerie(const QString &v) { m_SubSerie = v; }
    QString Serie() const { return m_Serie; }
    void setSerie(const QString &v) { m_Serie = v; }
    QString Modelo() const { return m_Modelo; }
    void setModelo(const QString &v) { m_Modelo = v; }
    QString DataEmissao() const { return m_DataEmissao; }
    void setDataEmissao(const QString &v) { m_DataEmissao = v; }

    // Writes the range as held: texts untrimmed, no check of the totals.
    bool Incluir_Dados();

    qint16 Cancelada() const { return m_Cancelada; }
    void setCancelada(qint16 v) { m_Cancelada = v; }

private:
    qint32 m_IE = 0;
    qint16 m_Tipo_Declaracao = 0;
    qint32 m_Periodo = 0;
    Moeda m_ValOutras;
    Moeda m_ValIsentas;
    Moeda m_ValICMSRetido;
    Moeda m_ValBaseCalculo;
    Moeda m_ValAliquota;
    Moeda m_ValContabil;
    QString m_NumFim;
    QString m_NumInicio;
    QString m_SubSerie;
    QString m_Serie;
    QString m_Modelo;
    QString m_DataEmissao;
    qint16 m_Cancelada = 0;
};
