#include "PELK_Servicos.h"
#include "ChaveDeclaracao.h"
#include "Documento.h"
#include "Erro.h"
#include "ModPelk.h"
#include "Registro.h"

#include <cmath>

using namespace pelk;
using namespace pelk::registro;

namespace {

const QString Tabela = QStringLiteral("PELK_SERVICOS");

// Period, declaration type and service type compared as the exact texts given; the
// municipality by the number each side begins with, so leading zeros do not matter.
Condicao chaveLinha(const ChaveDeclaracao &chave, const QString &servico, const QString &municipio)
{
    Condicao c = documento::chaveDeclaracao(chave, QStringLiteral("TIPO_DECLARA"));
    c.texto(QStringLiteral("COD_SERV"), servico)
        .valorNumerico(QStringLiteral("COD_MUNIC"), municipio);
    return c;
}

// The pattern "00000": a numeric code gets at least five digits (leading zeros added, extra
// leading zeros dropped); a text that is not a number is kept as it is.
QString cincoDigitos(const QString &codigo)
{
    const QString t = codigo.trimmed();
    if (!ModPelk::NumeroSimples(t))
        return codigo;
    const double n = std::round(ModPelk::Val(t));   // halves away from zero, as a display format rounds
    const QString digitos = QString::number(std::fabs(n), 'f', 0).rightJustified(5, QLatin1Char('0'));
    return n < 0 ? QLatin1Char('-') + digitos : digitos;
}

}  // namespace

bool PELK_Servicos::Buscar(const ChaveDeclaracao &chave, const QString &vItem, const QString &vMuni,
                           qint16 TipoBusca)
{
    try {
        if (vItem.isEmpty())
            return false;
        if (TipoBusca == 1)
            return existeLinha(Tabela, chaveLinha(chave, vItem, vMuni));
        Recordset rs;
        if (!buscarLinha(Tabela, chaveLinha(chave, vItem, vMuni), rs))
            return false;
        setIE(inteiro32(rs[QStringLiteral("IE")]));
        setPeriodo(inteiro32(rs[QStringLiteral("PERIODO")]));
        setTipo_Declaracao(inteiro16(rs[QStringLiteral("TIPO_DECLARA")]));
        setTipoServ(textoExigido(rs[QStringLiteral("COD_SERV")]));
        setMunicipio(textoExigido(rs[QStringLiteral("COD_MUNIC")]));
        setCPF_CNPJ(textoOuVazio(rs[QStringLiteral("CPFCNPJ")]));
        setTotalEntradas(moeda(duplo(rs[QStringLiteral("VAL_ENTRADA")])));
        setTotalSaidas(moeda(duplo(rs[QStringLiteral("VAL_SAIDA")])));
        ModPelk::FechaRS(rs);
        return true;
    }
    PELK_CLASS_TRAP("PELK_Servicos", "Buscar")
}

bool PELK_Servicos::Excluir(const ChaveDeclaracao &chave, const QString &vItem, const QString &vMuni)
{
    try {
        return excluir(Tabela, chaveLinha(chave, vItem, vMuni));
    }
    PELK_CLASS_TRAP("PELK_Servicos", "Excluir")
}

bool PELK_Servicos::Alterar(const ChaveDeclaracao &chave, const QString &vItem, const QString &vMuni)
{
    try {
        Comando c;
        c.coluna(QStringLiteral("[CPFCNPJ]"), CPF_CNPJ(), 1)
            .coluna(QStringLiteral("[VAL_ENTRADA]"), numero(TotalEntradas()), 0)
            .coluna(QStringLiteral("[VAL_SAIDA]"), numero(TotalSaidas()), 0);
        return c.atualizar(Tabela, chaveLinha(chave, vItem, vMuni));
    }
    PELK_CLASS_TRAP("PELK_Servicos", "Alterar")
}

bool PELK_Servicos::Gravar()
{
    try {
        // A zero-padded code from a file and the bare code store the same text; a service type
        // that is not a number raises before anything is written.
        const qint64 servico = inteiro(QVariant(TipoServ()));
        Comando c;
        c.coluna(QStringLiteral("[IE]"), numero(qint64(IE())), 1)
            .coluna(QStringLiteral("[PERIODO]"), numero(qint64(Periodo())), 1)
            .coluna(QStringLiteral("[TIPO_DECLARA]"), numero(qint64(Tipo_Declaracao())), 1)
            .coluna(QStringLiteral("[COD_SERV]"), numero(servico), 1)
            .coluna(QStringLiteral("[CPFCNPJ]"), CPF_CNPJ(), 1)
            .coluna(QStringLiteral("[COD_MUNIC]"), cincoDigitos(Municipio()), 1)
            .coluna(QStringLiteral("[VAL_ENTRADA]"), numero(TotalEntradas()), 0)
            .coluna(QStringLiteral("[VAL_SAIDA]"), numero(TotalSaidas()), 0);
        return c.inserir(Tabela);
    }
    PELK_CLASS_TRAP("PELK_Servicos", "Gravar")
}

bool PELK_Servicos::ValidarServicos()
{
    try {
        return !TipoServ().trimmed().isEmpty() && !Municipio().trimmed().isEmpty();
    }
    PELK_CLASS_TRAP("PELK_Servicos", "ValidarServicos")
}
