/*
 * Moves one declaration header between its table and a record object, keying lookups, updates and
 * deletes with the shared declaration-key condition and building writes as column commands. The
 * state is kept as text and converted on each read.
 */
#include "PELK_Declaracao.h"
#include "ChaveDeclaracao.h"
#include "Documento.h"
#include "Erro.h"
#include "ModPelk.h"
#include "Registro.h"

using namespace pelk;
using namespace pelk::registro;

namespace {

const QString Tabela = QStringLiteral("PELK_DECLARACAO");

// YYYYMM with a four-digit year and a month from 01 to 12.
bool periodoValido(qint32 p)
{
    // For 202403, ano 2024 and mes 3 pass; 202413 fails on mes 13, and 0 fails on ano 0.
    const qint32 ano = p / 100, mes = p % 100;
    return ano >= 1000 && ano <= 9999 && mes >= 1 && mes <= 12;
}

}  // namespace

qint16 PELK_Declaracao::Estado() const
{
    try {
        return inteiro16(QVariant(m_Estado));
    }
    PELK_CLASS_TRAP("PELK_Declaracao", "Estado")
}

void PELK_Declaracao::setEstado(qint16 v)
{
    m_Estado = QString::number(v);
}

bool PELK_Declaracao::Alterar_Dados(const ChaveDeclaracao &chave, const QString &vEstado, const QString &vData)
{
    try {
        Comando c;
        // Without a date the update leaves Data_Geracao untouched instead of blanking it.
        if (!vData.isEmpty())
            c.coluna(QStringLiteral("[Data_Geracao]"), vData, 7);
        c.coluna(QStringLiteral("[ESTADO]"), vEstado, 0);
        return c.atualizar(QStringLiteral("PELK_Declaracao"), documento::chaveDeclaracao(chave));
    }
    PELK_CLASS_TRAP("PELK_Declaracao", "Alterar_Dados")
}

bool PELK_Declaracao::Incluir_Dados()
{
    try {
        // A header under period 0 (or any non-period) could never be opened, filed or removed
        // by its real key.
        if (!periodoValido(Periodo()))
            PELK_RAISE(ErroComponente, QStringLiteral("PELK_Declaracao"),
                       QStringLiteral("Período inválido: ") + QString::number(Periodo()));
        Comando c;
        // No Data_Geracao is written, so a new header has none until Alterar_Dados sets one.
        c.coluna(QStringLiteral("[IE]"), numero(qint64(IE())), 1)
            .coluna(QStringLiteral("[PERIODO]"), numero(qint64(Periodo())), 1)
            .coluna(QStringLiteral("[TIPO_DECLARACAO]"), ModPelk::Str(qint64(Tipo_Declaracao())), 0)
            .coluna(QStringLiteral("[Estado]"), QStringLiteral("1"), 0);
        return c.inserir(QStringLiteral("PELK_Declaracao"));
    }
    PELK_CLASS_TRAP("PELK_Declaracao", "Incluir_Dados")
}

bool PELK_Declaracao::Excluir_Declara(const ChaveDeclaracao &chave)
{
    try {
        // An invalid key gives false before any query, the same answer as a missing row.
        if (!chave.valida())
            return false;
        return excluir(Tabela, documento::chaveDeclaracao(chave));
    }
    PELK_CLASS_TRAP("PELK_Declaracao", "Excluir_Declara")
}

bool PELK_Declaracao::Buscar(const ChaveDeclaracao &chave, qint16 TipoBusca)
{
    try {
        if (!chave.valida())
            return false;
        Recordset rs;
        if (!buscarLinha(Tabela, documento::chaveDeclaracao(chave), rs))
            return false;
        // With TipoBusca 1 only existence is checked and no field of the object changes.
        if (TipoBusca == 1)
            return true;
        // Fields load in this order; if a conversion raises, the earlier ones keep their new
        // values and FechaRS is not reached.
        setIE(inteiro32(rs[QStringLiteral("IE")]));
        setPeriodo(inteiro32(rs[QStringLiteral("PERIODO")]));
        setTipo_Declaracao(inteiro16(rs[QStringLiteral("TIPO_DECLARACAO")]));
        setDataGeracao(dataOuVazia(rs[QStringLiteral("Data_Geracao")]));
        setEstado(inteiro16(rs[QStringLiteral("ESTADO")]));
        ModPelk::FechaRS(rs);
        return true;
    }
    PELK_CLASS_TRAP("PELK_Declaracao", "Buscar")
}
