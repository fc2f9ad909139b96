/*
 * Holds each item's content in a hash where a missing key means empty. Every write goes through
 * trocar, which stores the entry and emits Change only when the entry differs from the old one.
 * aoMudar and aoSair wrap a reaction so that it runs only for its own item and only while no
 * Silencio is alive.
 */
#include "MapaItens.h"
#include "ValoresFormulario.h"

#include <algorithm>

namespace pelk::formulario {

MapaItens::MapaItens(QObject *pai) : QObject(pai) {}

void MapaItens::trocar(int item, const Entrada &nova)
{
    const Entrada antiga = entrada(item);
    // Empty entries are removed rather than stored, so itens() lists only items that hold
    // something.
    if (nova.estado == Estado::Vazio)
        m_itens.remove(item);
    else
        m_itens.insert(item, nova);
    // The whole entry is compared, typed text included. Setting 24 to 0 twice emits once, but
    // typing "1,0" over "1,00" emits although the amount is equal.
    if (!(antiga == nova))
        emit Change(item);
}

void MapaItens::definir(int item, const Moeda &valor)
{
    Entrada e;
    e.estado = Estado::Valor;
    e.valor = valor;
    trocar(item, e);
}

void MapaItens::definirTexto(int item, const QString &texto)
{
    Entrada e;
    // Whitespace-only text empties the item. A readable text keeps what was typed, so the box
    // shows it as typed.
    if (texto.trimmed().isEmpty()) {
        e.estado = Estado::Vazio;
    } else if (const auto lido = lerValor(texto)) {
        e.estado = Estado::Valor;
        e.valor = *lido;
        e.digitado = texto;
    } else {
        e.estado = Estado::Ilegivel;
        e.digitado = texto;
    }
    trocar(item, e);
}

void MapaItens::limpar(int item)
{
    trocar(item, Entrada());
}

void MapaItens::limpar(const QList<int> &itens)
{
    for (int item : itens)
        limpar(item);
}

bool MapaItens::vazio(int item) const
{
    return entrada(item).estado == Estado::Vazio;
}

bool MapaItens::legivel(int item) const
{
    return entrada(item).estado != Estado::Ilegivel;
}

std::optional<Moeda> MapaItens::lido(int item) const
{
    const Entrada e = entrada(item);
    switch (e.estado) {
    case Estado::Vazio:
        // Empty reads as a zero amount; only unreadable text gives nullopt.
        return Moeda();
    case Estado::Valor:
        return e.valor;
    case Estado::Ilegivel:
        break;
    }
    return std::nullopt;
}

Moeda MapaItens::RetValor(int item) const
{
    const Entrada e = entrada(item);
    // Hands the typed text to the form's free RetValor, which reports it as unreadable and gives
    // 0.
    if (e.estado == Estado::Ilegivel)
        return formulario::RetValor(e.digitado);
    return e.estado == Estado::Valor ? e.valor : Moeda();
}

QString MapaItens::texto(int item, Formato formato) const
{
    const Entrada e = entrada(item);
    switch (e.estado) {
    case Estado::Vazio:
        return QString();
    case Estado::Ilegivel:
        return e.digitado;
    case Estado::Valor:
        // The typed text wins over the chosen format.
        if (!e.digitado.isEmpty())
            return e.digitado;
        return formato == Formato::Padrao ? e.valor.padrao() : textoSimples(e.valor);
    }
    return QString();
}

QList<int> MapaItens::itens() const
{
    QList<int> lista = m_itens.keys();
    std::sort(lista.begin(), lista.end());
    return lista;
}

void MapaItens::sair(int item)
{
    emit LostFocus(item);
}

QMetaObject::Connection MapaItens::aoMudar(int item, QObject *contexto, std::function<void()> reacao)
{
    // Each connection sees every item's Change and filters by number. Silence is checked when the
    // signal arrives, so changes made during a Silencio are never replayed afterwards.
    return connect(this, &MapaItens::Change, contexto, [this, item, reacao = std::move(reacao)](int mudou) {
        if (mudou == item && m_silencio == 0)
            reacao();
    });
}

QMetaObject::Connection MapaItens::aoSair(int item, QObject *contexto, std::function<void()> reacao)
{
    return connect(this, &MapaItens::LostFocus, contexto, [this, item, reacao = std::move(reacao)](int saiu) {
        if (saiu == item && m_silencio == 0)
            reacao();
    });
}

// When de is greater than ate, the list is empty.
QList<int> MapaItens::faixa(int de, int ate)
{
    QList<int> lista;
    for (int i = de; i <= ate; ++i)
        lista.append(i);
    return lista;
}

}  // namespace pelk::formulario
