#pragma once
// One invoice line of a declaration (PELK_NOTAS_FISCAIS): incoming (TipoNota 1) or outgoing
// (TipoNota 2), one row per CFOP. The key is always taken from the object's own properties;
// an incoming invoice is told apart by its partner (UF and CNPJ) too.
#include "Moeda.h"

#include <QString>

namespace pelk { struct ChaveDeclaracao; }

class PELK_Notas_Fiscais {
public:
    using Moeda = pelk::Moeda;

    qint32 IE() const { return m_IE; }
    void setIE(qint32 v) { m_IE = v; }
    qint32 Periodo() const { return m_Periodo; }
    void setPeriodo(qint32 v) { m_Periodo = v; }
    qint16 Tipo_Declaracao() const { return m_Tipo_Declaracao; }
    void setTipo_Declaracao(qint16 v) { m_Tipo_Declaracao = v; }
    qint16 TipoNota() const { return m_TipoNota; }
    void setTipoNota(qint16 v) { m_TipoNota = v; }
    qint32 Num_Nota() const { return m_Num_Nota; }
    void setNum_Nota(qint32 v) { m_Num_Nota = v; }
    QString Modelo() const { return m_Modelo; }
    void setModelo(const QString &v) { m_Modelo = v; }
    QString Serie() const { return m_Serie; }
    void setSerie(const QString &v) { m_Serie = v; }
    QString SubSerie() const { return m_SubSerie; }
    void setSubSerie(const QString &v) { m_SubSerie = v; }
    QString DataNota() const { return m_DataNota; }
    void setDataNota(const QString &v) { m_DataNota = v; }
    QString DataEntrada() const { return m_DataEntrada; }
    void setDataEntrada(const QString &v) { m_DataEntrada = v; }
    QString Cancelada() const { return m_Cancelada; }
    void setCancelada(const QString &v) { m_Cancelada = v; }
    qint32 CFOP() const { return m_CFOP; }
    void setCFOP(qint32 v) { m_CFOP = v; }
    QString UFRemetDest() const { return m_UFRemetDest; }
    void setUFRemetDest(const QString &v) { m_UFRemetDest = v; }
    QString CNPJRemetDest() const { return m_CNPJRemetDest; }
    void setCNPJRemetDest(const QString &v) { m_CNPJRemetDest = v; }

    Moeda Val_Tot_Nota() const { return m_Val_Tot_Nota; }
    void setVal_Tot_Nota(Moeda v) { m_Val_Tot_Nota = v; }
    Moeda Val_Tot_Merc() const { return m_Val_Tot_Merc; }
    void setVal_Tot_Merc(Moeda v) { m_Val_Tot_Merc = v; }
    Moeda Val_Base_Calculo() const { return m_Val_Base_Calculo; }
    void setVal_Base_Calculo(Moeda v) { m_Val_Base_Calculo = v; }
    Moeda Val_ICMS_Calc() const { return m_Val_ICMS_Calc; }
    void setVal_ICMS_Calc(Moeda v) { m_Val_ICMS_Calc = v; }
    Moeda Val_Isentas() const { return m_Val_Isentas; }
    void setVal_Isentas(Moeda v) { m_Val_Isentas = v; }
    Moeda Val_Outras() const { return m_Val_Outras; }
    void setVal_Outras(Moeda v) { m_Val_Outras = v; }
    Moeda Val_aliquota() const { return m_Val_aliquota; }
    void setVal_aliquota(Moeda v) { m_Val_aliquota = v; }
    Moeda Val_Base_Subst() const { return m_Val_Base_Subst; }
    void setVal_Base_Subst(Moeda v) { m_Val_Base_Subst = v; }
    Moeda Val_ICMS_Subst() const { return m_Val_ICMS_Subst; }
    void setVal_ICMS_Subst(Moeda v) { m_Val_ICMS_Subst = v; }
    Moeda Val_Desp_Acessorias() const { return m_Val_Desp_Acessorias; }
    void setVal_Desp_Acessorias(Moeda v) { m_Val_Desp_Acessorias = v; }
    Moeda Val_Frete() const { return m_Val_Frete; }
    void setVal_Frete(Moeda v) { m_Val_Frete = v; }
    Moeda Val_Ipi_pago() const { return m_Val_Ipi_pago; }
    void setVal_Ipi_pago(Moeda v) { m_Val_Ipi_pago = v; }
    Moeda Val_IPI_Isentos() const { return m_Val_IPI_Isentos; }
    void setVal_IPI_Isentos(Moeda v) { m_Val_IPI_Isentos = v; }
    Moeda Val_IPI_Outros() const { return m_Val_IPI_Outros; }
    void setVal_IPI_Outros(Moeda v) { m_Val_IPI_Outros = v; }

    // A row read back from a declaration file: Incluir_Dados stores an empty entry date and an
    // outgoing invoice's blank cancelled flag as Null, as the row the file was written from held
    // them (without it, an empty date is refused like any impossible one).
    bool VaziosComoNulos() const { return m_VaziosComoNulos; }
    void setVaziosComoNulos(bool v) { m_VaziosComoNulos = v; }

    // The CFOP must have four digits; a cancelled outgoing invoice may carry any CFOP.
    bool Validar();
    bool Incluir_Dados();
    // The arguments are the caller's copy of the key; the row changed is always the one of
    // the key properties.
    bool Alterar_Dados(const pelk::ChaveDeclaracao &chave, const QString &vTipoNota, qint32 vNumNota, const QString &vModelo, const QString &vSerie,
                       const QString &vSub_Serie);
    bool Excluir_Nota();
    // True when the invoice of the key properties is stored; unless TipoBusca is 1 it loads it.
    bool Buscar(qint16 TipoBusca = 0);

private:
    qint32 m_IE = 0;
    qint32 m_Periodo = 0;
    qint16 m_Tipo_Declaracao = 0;
    qint16 m_TipoNota = 0;
    qint32 m_Num_Nota = 0;
    QString m_Modelo;
    QString m_Serie;
    QString m_SubSerie;
    QString m_DataNota;
    QString m_DataEntrada;
    QString m_Cancelada;
    qint32 m_CFOP = 0;
    QString m_UFRemetDest;
    QString m_CNPJRemetDest;
    Moeda m_Val_Tot_Nota;
    Moeda m_Val_Tot_Merc;
    Moeda m_Val_Base_Calculo;
    Moeda m_Val_ICMS_Calc;
    Moeda m_Val_Isentas;
    Moeda m_Val_Outras;
    Moeda m_Val_aliquota;
    Moeda m_Val_Base_Subst;
    Moeda m_Val_ICMS_Subst;
    Moeda m_Val_Desp_Acessorias;
    Moeda m_Val_Frete;
    Moeda m_Val_Ipi_pago;
    Moeda m_Val_IPI_Isentos;
    Moeda m_Val_IPI_Outros;
    bool m_VaziosComoNulos = false;
};
