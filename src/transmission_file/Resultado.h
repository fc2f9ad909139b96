#pragma once
// What the declaration-file writers answer: a value, or the reason the file cannot be written,
// naming the field (or table) where it was met. The writer's entry points turn a failure into
// their own message; nothing here shows a box or throws across the interface.
#include <QString>
#include <utility>
#include <variant>

namespace pelk::transmissao {

struct Falha {
    QString campo;    // the column or field the failure belongs to ("VAL_ITEM", "recibo" …)
    QString motivo;   // why, in the user's language

    // "VAL_ITEM: valor ausente" — for logs and the support wording of the error box.
    QString texto() const { return campo.isEmpty() ? motivo : campo + QStringLiteral(": ") + motivo; }
};

template <class T>
class Resultado {
public:
    Resultado(T valor) : m_v(std::move(valor)) {}
    Resultado(Falha falha) : m_v(std::move(falha)) {}

    bool ok() const { return m_v.index() == 0; }
    const T &valor() const { return std::get<0>(m_v); }
    const Falha &falha() const { return std::get<1>(m_v); }

private:
    std::variant<T, Falha> m_v;
};

}  // namespace pelk::transmissao
