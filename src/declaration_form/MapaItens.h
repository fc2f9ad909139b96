#pragma once
// The numbered declaration items as the declaration form holds them while it is open: item
// number → what its box holds (nothing, an amount, or a text typed that is no amount). Every
// numbered box of the form (Txt_Item_024 holds item 24, Txt_001 item 40, TxtFunc item 100,
// txtIncentivoFiscal(307) item 307 …) is a CaixaValor that mirrors one entry of this map, so the
// assessment, payments, incentive and annual code read and write amounts here and never in
// widgets; the boxes follow.
//
// The boxes' Change and LostFocus events are the map's signals, per item. A reaction bound to
// an item (aoMudar / aoSair) runs whether the change came from typing or from a program, as the
// boxes' own events did; the form's runs raise LostFocus directly with sair(). While a Silencio
// is alive the reactions stay quiet (the boxes still follow every change): for loading stored
// items and writing back a computation that already holds what the reactions would compute.
#include "Moeda.h"

#include <QHash>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

namespace pelk::formulario {

class MapaItens : public QObject {
    Q_OBJECT
public:
    // How a box shows an amount: "Standard" ("1.234,56") or plain ("12", "12,5").
    enum class Formato { Padrao, Simples };

    explicit MapaItens(QObject *pai = nullptr);

    // ---- writing ----
    // An amount set by the program; the box shows it in its format ("0,00" for zero).
    void definir(int item, const Moeda &valor);
    // What the user typed, kept as typed: the empty text empties the item, a text that is no
    // amount is kept as such (lido() then gives nullopt and savers refuse it).
    void definirTexto(int item, const QString &texto);
    // Empties the item (its box shows nothing).
    void limpar(int item);
    void limpar(const QList<int> &itens);

    // ---- reading ----
    bool vazio(int item) const;
    // Empty or an amount (false only for a text that is no amount).
    bool legivel(int item) const;
    // The amount: 0 when empty, nullopt when what was typed is no amount.
    std::optional<Moeda> lido(int item) const;
    // As the form's reader: a text that is no amount shows the error box and gives 0. For
    // computations that go on; never for saving.
    Moeda RetValor(int item) const;
    // The text the item's box shows in that format; "" when empty.
    QString texto(int item, Formato formato = Formato::Padrao) const;
    // Items that hold something, ascending.
    QList<int> itens() const;

    // ---- events ----
    // The item's box lost the focus (also raised by the runs that call a box's LostFocus).
    void sair(int item);
    // Reactions to one item's Change / LostFocus; disconnected when `contexto` goes.
    QMetaObject::Connection aoMudar(int item, QObject *contexto, std::function<void()> reacao);
    QMetaObject::Connection aoSair(int item, QObject *contexto, std::function<void()> reacao);

    // Numbers de..ate, both included.
    static QList<int> faixa(int de, int ate);

    // The reactions bound with aoMudar / aoSair do not run while one is alive (nested ones count).
    class Silencio {
    public:
        explicit Silencio(MapaItens &mapa) : m_mapa(mapa) { ++m_mapa.m_silencio; }
        ~Silencio() { --m_mapa.m_silencio; }
        Silencio(const Silencio &) = delete;
        Silencio &operator=(const Silencio &) = delete;

    private:
        MapaItens &m_mapa;
    };

signals:
    // The item's content changed (typed or set by a program).
    void Change(int item);
    void LostFocus(int item);

private:
    enum class Estado { Vazio, Valor, Ilegivel };
    struct Entrada {
        Estado estado = Estado::Vazio;
        Moeda valor;
        QString digitado;   // the text as typed; empty when set by a program
        bool operator==(const Entrada &o) const
        {
            return estado == o.estado && valor == o.valor && digitado == o.digitado;
        }
    };
    void trocar(int item, const Entrada &nova);
    Entrada entrada(int item) const { return m_itens.value(item); }

    QHash<int, Entrada> m_itens;
    int m_silencio = 0;
};

}  // namespace pelk::formulario
