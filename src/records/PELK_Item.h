#pragma once
// One numbered value of a declaration: a row of PELK_Itens_Declaracao. A zero value is never
// stored: an item without a row reads as zero.
#include "Moeda.h"

#include <QString>

namespace pelk { struct ChaveDeclaracao; }

class PELK_Item {
public:
    qint16 Tipo_Declaracao() const { return m_Tipo_Declaracao; }
    void setTipo_Declaracao(qint16 v) { m_Tipo_Declaracao = v; }
    qint32 Periodo() const { return m_Periodo; }
    void setPeriodo(qint32 v) { m_Periodo = v; }
    qint32 IE() const { return m_IE; }
    void setIE(qint32 v) { m_IE = v; }
    pelk::Moeda Valor_Item() const { return m_Valor_Item; }
    void setValor_Item(pelk::Moeda v) { m_Valor_Item = v; }
    // The item number, given and taken as a double, held as a whole number (halves go to the
    // even neighbour); a number beyond the 32-bit range raises the class error.
    double Item_Decl() const { return double(m_Item_Decl); }
    void setItem_Decl(double v);

    // True when the row of that key exists; unless TipoBusca is 1 it also loads the row, the
    // value rounded to cents. An empty item text gives false without a query.
    bool Buscar_Valor_Item(const pelk::ChaveDeclaracao &chave, const QString &vItem, qint16 TipoBusca = 0);
    bool Excluir_Valor_Item(const pelk::ChaveDeclaracao &chave, const QString &CItem);
    // Writes Valor_Item into the row of that key; a value that is zero to the cent deletes the
    // row instead and answers as the deletion did.
    bool Alterar_Valor_Item(const pelk::ChaveDeclaracao &chave, const QString &CItem);
    // Inserts the held item; a value that is zero to the cent writes nothing (true).
    bool Gravar_Item();

private:
    qint32 m_IE = 0;
    qint32 m_Periodo = 0;
    qint16 m_Tipo_Declaracao = 0;
    qint32 m_Item_Decl = 0;
    pelk::Moeda m_Valor_Item;
};
