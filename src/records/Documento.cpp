#include "Documento.h"

#include <QHash>
#include "ChaveDeclaracao.h"
#include "Erro.h"

namespace pelk::documento {

namespace {

[[noreturn]] void falhar(const QString &descricao)
{
    PELK_RAISE(ErroComponente, QStringLiteral("PELK.Documento"), descricao);
}

QString textoBr(const Moeda &m)
{
    return m.sql().replace(QLatin1Char('.'), QLatin1Char(','));
}

// A stored amount: a number, or a text the engine kept because it was no number.
Moeda moedaArmazenada(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return Moeda::deVariant(v);
    default:
        break;
    }
    if (const auto m = Moeda::lerInvariante(v.toString()))
        return *m;
    falhar(QStringLiteral("Tipo incompatível"));
}

}  // namespace

registro::Condicao chaveDeclaracao(qint32 ie, qint32 periodo, qint16 tipo, const QString &colunaTipo)
{
    registro::Condicao c;
    c.numero(QStringLiteral("IE"), qint64(ie))
        .texto(QStringLiteral("PERIODO"), QString::number(periodo))
        .texto(colunaTipo, QString::number(tipo));
    return c;
}

registro::Condicao chaveDeclaracao(const ChaveDeclaracao &chave, const QString &colunaTipo)
{
    registro::Condicao c;
    c.numero(QStringLiteral("IE"), chave.ie)
        .texto(QStringLiteral("PERIODO"), chave.periodoChave())
        .texto(colunaTipo, chave.tipoTexto());
    return c;
}

QString coluna(const char *nome)
{
    // Names are the classes' own literals: each is made once and kept for the program's life (a
    // batch of inserts asks for the same few dozen names at every row). What is handed out is a
    // view of the kept text, not a share of it: copying a shared text counts its owners with an
    // atomic operation, and a row's names are copied into the command and the buffer again and
    // again, which cost a batch more than building its statement.
    static QHash<const char *, QString> feitas;
    auto it = feitas.constFind(nome);
    if (it == feitas.constEnd())
        it = feitas.insert(nome, QLatin1Char('[') + QLatin1String(nome) + QLatin1Char(']'));
    return QString::fromRawData(it->constData(), it->size());
}

bool buscar(const QString &tabela, const registro::Condicao &condicao, qint16 TipoBusca,
            const std::function<void(const Recordset &)> &carregar)
{
    // The existence test loads nothing: no row set to build.
    if (TipoBusca == 1)
        return registro::existeLinha(tabela, condicao);
    Recordset rs;
    struct Fechar {
        Recordset &rs;
        ~Fechar() { ModPelk::FechaRS(rs); }
    } fechar{rs};
    if (!registro::buscarLinha(tabela, condicao, rs))
        return false;
    if (TipoBusca != 1)
        carregar(rs);
    return true;
}

qint16 inteiro16OuZero(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return 0;
    if (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty())
        return 0;
    return registro::inteiro16(v);
}

QString textoBrExigido(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        falhar(QStringLiteral("Uso inválido de Nulo"));
    return textoBr(moedaArmazenada(v));
}

QString textoBrOuVazio(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return QString();
    return textoBr(moedaArmazenada(v));
}

QString uf(const QString &texto)
{
    return texto.left(2);
}

QString digitos(const QString &texto)
{
    return ModPelk::tiratudo(texto, 0);
}

Moeda lerValorBr(const QString &texto)
{
    const auto m = Moeda::lerBr(texto);
    if (!m)
        falhar(QStringLiteral("Tipo incompatível"));
    return *m;
}

QString numeroComBranco(const Moeda &m)
{
    if (!m.dentroDoLimite())
        falhar(textoValorAcimaDoLimite(m.padrao()));
    return m.negativo() ? m.sql() : QLatin1Char(' ') + m.sql();
}

}  // namespace pelk::documento
