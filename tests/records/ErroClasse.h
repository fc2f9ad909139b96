#pragma once
// Checks shared by the record-class tests: a member that must raise the class error, and
// amounts printed readably when a comparison fails.
#include "Erro.h"
#include "Moeda.h"

#include <QtTest>
#include <optional>

namespace pelk::teste {

// The error an expression raised, if any.
template <class F>
std::optional<Erro> erroDe(F &&f)
{
    try {
        f();
    } catch (const Erro &e) {
        return e;
    }
    return std::nullopt;
}

}  // namespace pelk::teste

namespace pelk {
// Found by QCOMPARE through argument-dependent lookup.
inline char *toString(const Moeda &m)
{
    return qstrdup(m.sql().toUtf8().constData());
}
}  // namespace pelk

// The expression raises the record-class error of `classe` with the source of `membro`.
#define VERIFICA_ERRO_CLASSE(expr, classe, membro)                                                       \
    do {                                                                                                  \
        const auto erro_ = ::pelk::teste::erroDe([&] { (void)(expr); });                                  \
        QVERIFY2(erro_.has_value(), "no error raised by " #expr);                                         \
        QCOMPARE(erro_->numero(), ::pelk::ErroComponente);                                                \
        QCOMPARE(erro_->origem(), QStringLiteral("PELK." classe "." membro));                             \
        QCOMPARE(erro_->descricao(), QStringLiteral(classe " component failure"));                        \
    } while (false)
