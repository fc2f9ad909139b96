#pragma once
// One transport document (CTRC) of a declaration (PELK_NF_TRANSPORTE), keyed by the
// declaration, number, model, series, sub-series and the partner's UF and CNPJ/CPF. A cancelled
// document is stored under the home state and a partner number of fourteen zeros.
#include "Moeda.h"

#include <QString>

namespace pelk { struct ChaveDeclaracao; }

class PELK_Notas_Transporte {
public:
    using Moeda = pelk::Moeda;

    qint16 Frete() const { return m_Frete; }
    void setFrete(qint16 v) { m_Frete = v; }
    // Held only: no statement writes or loads it.
    Moeda Val_aliquota() const { return m_Val_aliquota; }
    void setVal_aliquota(Moeda v) { m_Val_aliquota = v; }
    Moeda Val_Outras() const { return m_Val_Outras; }
    void setVal_Outras(Moeda v) { m_Val_Outras = v; }
    Moeda Val_Isentas() const { return m_Val_Isentas; }
    void setVal_Isentas(Moeda v) { m_Val_Isentas = v; }
    qint32 IE() const { return m_IE; }
    void setIE(qint32 v) { m_IE = v; }
    QString DataNota() const { return m_DataNota; }
    void setDataNota(const QString &v) { m_DataNota = v; }
    qint16 Tipo_Declaracao() const { return m_Tipo_Declaracao; }
    void setTipo_Declaracao(qint16 v) { m_Tipo_Declaracao = v; }
    qint32 Periodo() const { return m_Periodo; }
    void setPeriodo(qint32 v) { m_Periodo = v; }
    Moeda Val_ICMS_Calc() const { return m_Val_ICMS_Calc; }
    void setVal_ICMS_Calc(Moeda v) { m_Val_ICMS_Calc = v; }
    Moeda Val_Base_Calculo() const { return m_Val_Base_Calculo; }
    void setVal_Base_Calculo(Moeda v) { m_Val_Base_Calculo = v; }
    Moeda Val_Tot_Nota() const { return m_Val_Tot_Nota; }
    void setVal_Tot_Nota(Moeda v) { m_Val_Tot_Nota = v; }
    QString CNPJRemetDest() const { return m_CNPJRemetDest; }
    void setCNPJRemetDest(const QString &v) { m_CNPJRemetDest = v; }
    QString UFRemetDest() const { return m_UFRemetDest; }
    void setUFRemetDest(const QString &v) { m_UFRemetDest = v; }
    qint32 CFOP() const { return m_CFOP; }
    void setCFOP(qint32 v) { m_CFOP = v; }
    QString SubSerie() const { return m_SubSerie; }
    void setSubSerie(const QString &v) { m_SubSerie = v; }
    QString Serie() const { return m_Serie; }
    void setSerie(const QString &v) { m_Serie = v; }
    QString Modelo() const { return m_Modelo; }
    void setModelo(const QString &v) { m_Modelo = v; }
    qint32 Num_Nota() const { return m_Num_Nota; }
    void setNum_Nota(qint32 v) { m_Num_Nota = v; }
    qint16 TipoOperacao() const { return m_TipoOperacao; }
    void setTipoOperacao(qint16 v) { m_TipoOperacao = v; }
    qint16 Cancelada() const { return m_Cancelada; }
    void setCancelada(qint16 v) { m_Cancelada = v; }

    // Key of the row to change: declaration, number, model, series, sub-series, UF, CNPJ/CPF.
    bool Alterar_Dados(const pelk::ChaveDeclaracao &chave, qint32 vNumNota,
                       const QString &vModelo, const QString &vSerie, const QString &vSub_Serie,
                       const QString &v_UFRemetDest, const QString &v_CNPJRemetDest);
    bool Incluir_Dados();
    // Series, model and date are required; shows "Informação Obrigatória não Informada".
    bool Validar();
    // The partner of the row deleted is the object's own UFRemetDest and CNPJRemetDest.
    bool Excluir_Nota(const pelk::ChaveDeclaracao &chave, qint32 vNumNota,
                      const QString &vModelo, const QString &vSerie, const QString &vSub_Serie);
    bool Buscar(const pelk::ChaveDeclaracao &chave, qint32 vNumNota,
                const QString &vModelo, const QString &vSerie, const QString &vSub_Serie,
                const QString &v_UFRemetDest, const QString &v_CNPJRemetDest, qint16 TipoBusca = 0);

private:
    qint16 m_Frete = 0;
    Moeda m_Val_aliquota;
    Moeda m_Val_Outras;
    Moeda m_Val_Isentas;
    qint32 m_IE = 0;
    QString m_DataNota;
    qint16 m_Tipo_Declaracao = 0;
    qint32 m_Periodo = 0;
    Moeda m_Val_ICMS_Calc;
    Moeda m_Val_Base_Calculo;
    Moeda m_Val_Tot_Nota;
    QString m_CNPJRemetDest;
    QString m_UFRemetDest;
    qint32 m_CFOP = 0;
    QString m_SubSerie;
    QString m_Serie;
    QString m_Modelo;
    qint32 m_Num_Nota = 0;
    qint16 m_TipoOperacao = 0;
    qint16 m_Cancelada = 0;
};
