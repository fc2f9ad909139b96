#pragma once
// A declaration header row (PELK_DECLARACAO) as a record object. The forms keep headers through
// the module's header procedures; this class offers the same rows one object at a time.
#include <QString>

namespace pelk { struct ChaveDeclaracao; }

class PELK_Declaracao {
public:
    qint32 IE() const { return m_IE; }
    void setIE(qint32 v) { m_IE = v; }
    // Period key YYYYMM, the third part of the header's key.
    qint32 Periodo() const { return m_Periodo; }
    void setPeriodo(qint32 v) { m_Periodo = v; }
    qint16 Tipo_Declaracao() const { return m_Tipo_Declaracao; }
    void setTipo_Declaracao(qint16 v) { m_Tipo_Declaracao = v; }
    // Held as text: reading it before any value was given raises the class error.
    qint16 Estado() const;
    void setEstado(qint16 v);
    // "dd/mm/yyyy"; empty when the header was never generated.
    QString DataGeracao() const { return m_DataGeracao; }
    void setDataGeracao(const QString &v) { m_DataGeracao = v; }

    // Sets ESTADO and, when vData is given, Data_Geracao of the header with that key.
    bool Alterar_Dados(const pelk::ChaveDeclaracao &chave, const QString &vEstado, const QString &vData);
    // Inserts the header held by the object in state 1; a period that is not a YYYYMM key
    // raises the class error and writes nothing.
    bool Incluir_Dados();
    // Deletes the header (and, through the table's keys, every row of that declaration).
    bool Excluir_Declara(const pelk::ChaveDeclaracao &chave);
    // True when the header exists; unless TipoBusca is 1 it loads it. A key that names no
    // declaration gives false without a query.
    bool Buscar(const pelk::ChaveDeclaracao &chave, qint16 TipoBusca = 0);

private:
    qint32 m_IE = 0;
    qint32 m_Periodo = 0;
    QString m_Estado;
    QString m_DataGeracao;
    qint16 m_Tipo_Declaracao = 0;
};
