/*
 * Keeps one amount per numbered item of a declaration, one row each, matched by the declaration
 * key plus the item number. Amounts that round to zero are never stored: saving one writes nothing
 * and changing a row to one deletes it. The item number is rounded from a double into the qint32
 * range.
 */
#include "PELK_Item.h"
#include "ChaveDeclaracao.h"
#include "Documento.h"
#include "Erro.h"
#include "ModPelk.h"
#include "Registro.h"

#include <cmath>
#include <limits>

using namespace pelk;
using namespace pelk::registro;

namespace {

const QString Tabela = QStringLiteral("PELK_Itens_Declaracao");

// The declaration's key as the shipped tables hold it, the item number bare.
Condicao chaveItem(const ChaveDeclaracao &chave, const QString &item)
{
    Condicao c = documento::chaveDeclaracao(chave);
    c.numero(QStringLiteral("NUM_ITEM"), item);
    return c;
}

}  // namespace

void PELK_Item::setItem_Decl(double v)
{
    try {
        // Under the default rounding mode 2.5 becomes 2 and 3.5 becomes 4.
        const double n = std::nearbyint(v);   // ties to even
        // NaN and infinities fail isfinite; 2147483647.4 rounds to 2147483647 and passes, while
        // 2147483648 is refused.
        if (!std::isfinite(n) || n < double(std::numeric_limits<qint32>::min())
            || n > double(std::numeric_limits<qint32>::max()))
            PELK_RAISE(6u, QStringLiteral("PELK_Item"), QStringLiteral("Estouro"));
        m_Item_Decl = qint32(n);
    }
    PELK_CLASS_TRAP("PELK_Item", "Item_Decl")
}

bool PELK_Item::Buscar_Valor_Item(const ChaveDeclaracao &chave, const QString &vItem, qint16 TipoBusca)
{
    try {
        if (vItem.isEmpty())
            return false;
        Recordset rs;
        // Blanks around vItem are dropped before it becomes the NUM_ITEM condition.
        if (!buscarLinha(Tabela, chaveItem(chave, vItem.trimmed()), rs))
            return false;
        if (TipoBusca == 1)
            return true;
        setIE(inteiro32(rs[QStringLiteral("IE")]));
        setPeriodo(inteiro32(rs[QStringLiteral("PERIODO")]));
        setTipo_Declaracao(inteiro16(rs[QStringLiteral("TIPO_DECLARACAO")]));
        // Going through setItem_Decl puts the stored number through its rounding and qint32 range
        // check.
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

bool PELK_Item::Excluir_Valor_Item(const ChaveDeclaracao &chave, const QString &CItem)
{
    try {
        return excluir(Tabela, chaveItem(chave, CItem));
    }
    PELK_CLASS_TRAP("PELK_Item", "Excluir_Valor_Item")
}

bool PELK_Item::Alterar_Valor_Item(const ChaveDeclaracao &chave, const QString &CItem)
{
    try {
        // Zero is never stored: writing it removes the row, and the caller learns whether the
        // removal happened.
        if (Valor_Item().arredondada().zero())
            return Excluir_Valor_Item(chave, CItem);
        Comando c;
        // The unrounded amount is written; only the zero test uses the rounded one.
        c.coluna(QStringLiteral("[VAL_ITEM]"), numero(Valor_Item()), 0);
        return c.atualizar(Tabela, chaveItem(chave, CItem.trimmed()));
    }
    PELK_CLASS_TRAP("PELK_Item", "Alterar_Valor_Item")
}

bool PELK_Item::Gravar_Item()
{
    try {
        // A zero amount reports success with nothing inserted, so true here does not mean a row
        // exists.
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
