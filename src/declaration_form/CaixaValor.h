#pragma once
// A numbered box of the declaration form: a text box bound to one item of the form's item map
// (MapaItens). It shows what the map holds in its format, hands what the user types to the map,
// filters its keys (and a paste, character by character) through CampoValor and reports its
// LostFocus to the map. Any sheet creates
// its own: new CaixaValor(&form.itens(), 24, "Txt_Item_024", pagina).
#include "MapaItens.h"

#include <QLineEdit>
#include <QPointer>

namespace pelk::formulario {

class CaixaValor : public QLineEdit {
    Q_OBJECT
public:
    // Right-aligned box in the given format unless told otherwise (setAlignment).
    CaixaValor(MapaItens *mapa, int item, const QString &nome, QWidget *pai = nullptr,
               MapaItens::Formato formato = MapaItens::Formato::Padrao);

    int item() const { return m_item; }
    MapaItens *mapa() const { return m_mapa; }
    MapaItens::Formato formato() const { return m_formato; }
    // Whether typed keys pass CampoValor (on by default).
    void setFiltroValor(bool filtrar) { m_filtrar = filtrar; }

protected:
    void keyPressEvent(QKeyEvent *evento) override;
    void focusOutEvent(QFocusEvent *evento) override;

private:
    void mostrar();

    QPointer<MapaItens> m_mapa;
    int m_item;
    MapaItens::Formato m_formato;
    bool m_filtrar = true;
    bool m_digitando = false;
};

}  // namespace pelk::formulario
