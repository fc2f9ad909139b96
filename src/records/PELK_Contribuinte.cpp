#include "PELK_Contribuinte.h"
#include "Erro.h"
#include "ModPelk.h"
#include "Registro.h"

using namespace pelk;
using namespace pelk::registro;

namespace {

const QString Tabela = QStringLiteral("PELK_CONTRIBUINTE");

QString simNao(bool v)
{
    return v ? QStringLiteral("1") : QStringLiteral("2");
}

// The IE argument may carry the display mask; only its digits select the row.
QString digitosIE(const QString &ie)
{
    return ModPelk::tiratudo(ie, 0);
}

}  // namespace

bool PELK_Contribuinte::Buscar(const QString &Codigo, qint16 TipoBusca)
{
    try {
        if (Codigo.isEmpty())
            return false;
        const QString ie = digitosIE(Codigo);
        // Text without any digit names no registration: no row can match it.
        if (ie.isEmpty())
            return false;
        Recordset rs;
        if (!buscarLinha(Tabela, Condicao().numero(QStringLiteral("IE"), ie), rs))
            return false;
        if (TipoBusca == 1)
            return true;
        // Column by column, so that a failing column leaves the earlier ones loaded.
        setInscEstadual(textoExigido(rs[QStringLiteral("IE")]));
        setCnpj(textoExigido(rs[QStringLiteral("CNPJ/CPF")]));
        setNome(textoOuVazio(rs[QStringLiteral("NOME")]));
        setEmail(textoOuVazio(rs[QStringLiteral("EMAIL")]));
        setDDD_Fone(textoOuVazio(rs[QStringLiteral("DDDFONE")]));
        setNumFone(textoOuVazio(rs[QStringLiteral("NUMFONE")]));
        setDDD_Fax(textoOuVazio(rs[QStringLiteral("DDDFAX")]));
        setNumFax(textoOuVazio(rs[QStringLiteral("NUMFAX")]));
        setTipo_Contrib(inteiro16(rs[QStringLiteral("TIPO")]));
        setPrest_Serv(indicadorNumerico(rs[QStringLiteral("PRESTADOR")]));
        setUsuarioECF(indicadorNumerico(rs[QStringLiteral("ECF")]));
        setUsuario_KOMR(inteiro16(rs[QStringLiteral("KOMR")]));
        setFecopEspecial(indicadorNumerico(rs[QStringLiteral("FecopEspecial")]));
        setCNAE(textoOuVazio(rs[QStringLiteral("CNAE")]));
        ModPelk::FechaRS(rs);
        return true;
    }
    PELK_CLASS_TRAP("PELK_Contribuinte", "Buscar")
}

namespace {

// The thirteen columns after [IE], as both the insert and the update write them.
void colunasDados(Comando &c, const PELK_Contribuinte &o)
{
    c.coluna(QStringLiteral("[CNPJ/CPF]"), o.Cnpj(), 1)
        .coluna(QStringLiteral("[NOME]"), o.nome(), 1)
        .coluna(QStringLiteral("[DDDFONE]"), o.DDD_Fone().trimmed(), 1)
        .coluna(QStringLiteral("[NUMFONE]"), o.NumFone(), 1)
        .coluna(QStringLiteral("[DDDFAX]"), o.DDD_Fax(), 1)
        .coluna(QStringLiteral("[NUMFAX]"), o.NumFax().trimmed(), 1)
        .coluna(QStringLiteral("[EMAIL]"), o.Email(), 1)
        .coluna(QStringLiteral("[TIPO]"), numero(qint64(o.Tipo_Contrib())), 1)
        .coluna(QStringLiteral("[ECF]"), simNao(o.UsuarioECF()), 1)
        .coluna(QStringLiteral("[PRESTADOR]"), simNao(o.Prest_Serv()), 1)
        .coluna(QStringLiteral("[KOMR]"), numero(qint64(o.Usuario_KOMR())), 1)
        .coluna(QStringLiteral("[FecopEspecial]"), simNao(o.FecopEspecial()), 1)
        .coluna(QStringLiteral("[CNAE]"), o.CNAE().trimmed(), 1);
}

}  // namespace

bool PELK_Contribuinte::Incluir_Dados()
{
    try {
        Comando c;
        // The IE goes in bare: an IE that is not a plain number makes the statement fail.
        c.coluna(QStringLiteral("[IE]"), InscEstadual(), 0);
        colunasDados(c, *this);
        return c.inserir(Tabela);
    }
    PELK_CLASS_TRAP("PELK_Contribuinte", "Incluir_Dados")
}

bool PELK_Contribuinte::Excluir_Dados(const QString &m_InscEstadual)
{
    try {
        const QString ie = digitosIE(m_InscEstadual);
        if (ie.isEmpty())
            return false;
        return excluir(Tabela, Condicao().numero(QStringLiteral("IE"), ie));
    }
    PELK_CLASS_TRAP("PELK_Contribuinte", "Excluir_Dados")
}

bool PELK_Contribuinte::Alterar_Dados(const QString &m_InscEstadual)
{
    try {
        const QString ie = digitosIE(m_InscEstadual);
        if (ie.isEmpty())
            return false;
        // The row is chosen by the argument; the IE column itself is never rewritten.
        Comando c;
        colunasDados(c, *this);
        return c.atualizar(Tabela, Condicao().numero(QStringLiteral("IE"), ie));
    }
    PELK_CLASS_TRAP("PELK_Contribuinte", "Alterar_Dados")
}
