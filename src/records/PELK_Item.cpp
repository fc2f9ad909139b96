#include "PELK_Item.h"
#include "Erro.h"
#include "ModPelk.h"
#include "Registro.h"

#include <cmath>
#include <limits>

using namespace pelk;
using namespace pelk::registro;

namespace {

const QString Tabela = QStringLiteral("PELK_Itens_Declaracao");

// IE bare, period and type quoted (the shipped tables hold them as text), the item number bare.
Condicao chave(const QString &ie, const QString &periodo, const QString &tipo, const QString &item)
{
    Condicao c;
    c.numero(QStringLiteral("IE"), ie)
        .texto(QStringLiteral("PERIODO"), periodo.trimmed())
        .texto(QStringLiteral("TIPO_DECLARACAO"), tipo.trimmed())
        .numero(QStringLiteral("NUM_ITEM"), item);
    return c;
}

}  // namespace

void PELK_Item::setItem_Decl(double v)
{
    try {
        const double n = std::nearbyint(v);   // ties to even
        if (!std::isfinite(n) || n < double(std::numeric_limits<qint32>::min())
            || n > double(std::numeric_limits<qint32>::max()))
            PELK_RAISE(6u, QStringLiteral("PELK_Item"), QStringLiteral("Estouro"));
        m_Item_Decl = qint32(n);
    }
    PELK_CLASS_TRAP("PELK_Item", "Item_Decl")
}

bool PELK_Item::Buscar_Valor_Item(const QString &vInscr, const QString &vPeriodo, const QString &vTipo,
                                  const QString &vItem, qint16 TipoBusca)
{
    try {
        if (vItem.isEmpty())
            return false;
        Recordset rs;
        if (!buscarLinha(Tabela, chave(vInscr, vPeriodo, vTipo, vItem.trimmed()), rs))
            return false;
        if (TipoBusca == 1)
            return true;
        setIE(inteiro32(rs[QStringLiteral("IE")]));
        setPeriodo(inteiro32(rs[QStringLiteral("PERIODO")]));
        setTipo_Declaracao(inteiro16(rs[QStringLiteral("TIPO_DECLARACAO")]));
        setItem_Decl(duplo(rs[QStringLiteral("NUM_ITEM")]));
        // Shown and kept to the cent, as the "Standard" format shows it.
        const QVariant valor = rs[QStringLiteral("VAL_ITEM")];
        if (valor.isNull())
            duplo(valor);   // a stored Null is the class error, as for any number
        setValor_Item(Moeda::deVariant(valor).arredondada());
        ModPelk::FechaRS(rs);
        return true;
    }
    PELK_CLASS_TRAP("PELK_Item", "Buscar_Valor_Item")
}

bool PELK_Item::Excluir_Valor_Item(const QString &CInscr, const QString &CPeriodo, const QString &CTipo,
                                   const QString &CItem)
{
    try {
        return excluir(Tabela, chave(CInscr, CPeriodo, CTipo, CItem));
    }
    PELK_CLASS_TRAP("PELK_Item", "Excluir_Valor_Item")
}

bool PELK_Item::Alterar_Valor_Item(const QString &CInscr, const QString &CPeriodo, const QString &CTipo,
                                   const QString &CItem)
{
    try {
        // Zero is never stored: writing it removes the row, and the caller learns whether the
        // removal happened.
        if (Valor_Item().arredondada().zero())
            return Excluir_Valor_Item(CInscr, CPeriodo, CTipo, CItem);
        Comando c;
        c.coluna(QStringLiteral("[VAL_ITEM]"), numero(Valor_Item()), 0);
        return c.atualizar(Tabela, chave(CInscr, CPeriodo, CTipo, CItem.trimmed()));
    }
    PELK_CLASS_TRAP("PELK_Item", "Alterar_Valor_Item")
}

bool PELK_Item::Gravar_Item()
{
    try {
        if (Valor_Item().arredondada().zero())
            return true;
        Comando c;
        c.coluna(QStringLiteral("[IE]"), numero(qint64(IE())), 0)
            .coluna(QStringLiteral("[PERIODO]"), numero(qint64(Periodo())), 1)
            .coluna(QStringLiteral("[TIPO_DECLARACAO]"), numero(qint64(Tipo_Declaracao())), 1)
            .coluna(QStringLiteral("[NUM_ITEM]"), numero(qint64(m_Item_Decl)), 0)
            .coluna(QStringLiteral("[VAL_ITEM]"), numero(Valor_Item()), 0);
        return c.inserir(Tabela);
    }
    PELK_CLASS_TRAP("PELK_Item", "Gravar_Item")
}
