#include "PELK_ECF.h"
#include "ChaveDeclaracao.h"
#include "Documento.h"
#include "Erro.h"
#include "Transacao.h"
#include "ModPelk.h"

using namespace pelk;
using namespace pelk::registro;

namespace {

const QString Tabela = QStringLiteral("PELK_ECF");
const QString TabelaSituacao = QStringLiteral("PELK_ECF_Situacao_Tributaria");
constexpr qint16 Numero = 0, Texto = 1, Data = 7;

QString col(const char *nome)
{
    return documento::coluna(nome);
}

// Declaration, register number (a bare number) and day: the key of a reading and of its totals.
Condicao chaveLeitura(const ChaveDeclaracao &chave, const QString &vNumECF, const QString &vDataEmissao)
{
    Condicao c = documento::chaveDeclaracao(chave, QStringLiteral("TIPO"));
    c.numero(QStringLiteral("NUMECF"), vNumECF).data(QStringLiteral("DATAEMISSAO"), vDataEmissao);
    return c;
}

// The four amounts of a reading, read from their Brazilian text before anything is written:
// one that is no amount stops the insert or update with the class error.
struct Montantes {
    Moeda gtInicial, gtFinal, vendaBruta, icms;
    explicit Montantes(const PELK_ECF &e)
        : gtInicial(documento::lerValorBr(e.GTInicial())), gtFinal(documento::lerValorBr(e.GTFinal())),
          vendaBruta(documento::lerValorBr(e.VendaBruta())), icms(documento::lerValorBr(e.ICMSSaldo()))
    {
    }
};

// Everything but the key, in the same form for insert and update (the Z counter included,
// kept as the digits typed).
void atributos(Comando &cmd, const PELK_ECF &e, const Montantes &m)
{
    cmd.coluna(col("SERIEECF"), e.NumSerie(), Texto)
        .coluna(col("MODELODOC"), e.ModeloDoc(), Texto)
        .coluna(col("COOINICIAL"), e.COO_Inicio(), Numero)
        .coluna(col("COOFINAL"), e.COO_Final(), Numero)
        .coluna(col("NUMCRZ"), e.NumCRZ(), Texto)
        .coluna(col("GTINICIODIA"), documento::numeroComBranco(m.gtInicial), Numero)
        .coluna(col("GTFIMDIA"), documento::numeroComBranco(m.gtFinal), Numero)
        .coluna(col("VENDABRUTA"), documento::numeroComBranco(m.vendaBruta), Numero)
        .coluna(col("ICMSACUM"), documento::numeroComBranco(m.icms), Numero);
}

// The key columns as an insert writes them. The register number goes as a number, so one that
// is not a number is refused by the database layer instead of being stored as text.
void chaveGravada(Comando &cmd, const PELK_ECF &e)
{
    cmd.coluna(col("IE"), numero(qint64(e.IE())), Texto)
        .coluna(col("PERIODO"), numero(qint64(e.Periodo())), Texto)
        .coluna(col("TIPO"), numero(qint64(e.Tipo_Declaracao())), Texto)
        .coluna(col("DATAEMISSAO"), e.DataEmissao(), Data)
        .coluna(col("NUMECF"), e.NumECF(), Numero);
}

}  // namespace

bool PELK_ECF::Gravar_Situacao_Tributaria()
{
    try {
        // Stored as numbers, so the totals are summed as amounts.
        const Moeda valor = documento::lerValorBr(m_ValAcum);
        const Moeda icms = documento::lerValorBr(m_Saldo);
        Comando cmd;
        chaveGravada(cmd, *this);
        cmd.coluna(col("SITUACAO"), m_Situacao, Texto)
            .coluna(col("VALIMPOSTO"), documento::numeroComBranco(valor), Numero)
            .coluna(col("ICMSDebito"), documento::numeroComBranco(icms), Numero);
        return cmd.inserir(TabelaSituacao);
    }
    PELK_CLASS_TRAP("PELK_ECF", "Gravar_Situacao_Tributaria")
}

bool PELK_ECF::ValidaECF()
{
    try {
        bool ok = true;
        if (m_DataEmissao == documento::DataVazia)
            ok = false;
        if (m_NumECF.trimmed().isEmpty())
            ok = false;
        for (const QString *t : {&m_NumSerie, &m_ModeloDoc, &m_COO_Inicio, &m_COO_Final, &m_NumCRZ, &m_GTInicial,
                                 &m_GTFinal})
            if (t->isEmpty())
                ok = false;
        return ok;
    }
    PELK_CLASS_TRAP("PELK_ECF", "ValidaECF")
}

bool PELK_ECF::Grava_Situacao()
{
    try {
        return false;
    }
    PELK_CLASS_TRAP("PELK_ECF", "Grava_Situacao")
}

bool PELK_ECF::Buscar(const ChaveDeclaracao &chave, const QString &vNumECF, const QString &vSerieECF,
                      const QString &vDataEmissao, qint16 TipoBusca)
{
    try {
        if (!chave.valida() || vNumECF.isEmpty() || vSerieECF.isEmpty())
            return false;
        const Condicao c = chaveLeitura(chave, vNumECF, vDataEmissao);
        return documento::buscar(Tabela, c, TipoBusca, [this](const Recordset &rs) {
            setIE(inteiro32(rs[QStringLiteral("IE")]));
            setPeriodo(inteiro32(rs[QStringLiteral("PERIODO")]));
            setTipo_Declaracao(inteiro16(rs[QStringLiteral("TIPO")]));
            setNumECF(textoExigido(rs[QStringLiteral("NUMECF")]));
            setNumSerie(textoExigido(rs[QStringLiteral("SERIEECF")]));
            setDataEmissao(dataOuVazia(rs[QStringLiteral("DATAEMISSAO")]));
            setModeloDoc(textoExigido(rs[QStringLiteral("MODELODOC")]));
            setCOO_Inicio(textoExigido(rs[QStringLiteral("COOINICIAL")]));
            setCOO_Final(textoExigido(rs[QStringLiteral("COOFINAL")]));
            setNumCRZ(textoExigido(rs[QStringLiteral("NUMCRZ")]));
            // A reading may lack its grand totals; every other column must hold a value.
            setGTInicial(documento::textoBrOuVazio(rs[QStringLiteral("GTINICIODIA")]));
            setGTFinal(documento::textoBrOuVazio(rs[QStringLiteral("GTFIMDIA")]));
            setVendaBruta(documento::textoBrExigido(rs[QStringLiteral("VENDABRUTA")]));
            setICMSSaldo(documento::textoBrExigido(rs[QStringLiteral("ICMSACUM")]));
        });
    }
    PELK_CLASS_TRAP("PELK_ECF", "Buscar")
}

bool PELK_ECF::Excluir_Situacao(const ChaveDeclaracao &chave, const QString &vNumECF, const QString &vDataEmissao)
{
    try {
        return excluir(TabelaSituacao, chaveLeitura(chave, vNumECF, vDataEmissao));
    }
    PELK_CLASS_TRAP("PELK_ECF", "Excluir_Situacao")
}

bool PELK_ECF::Excluir(const ChaveDeclaracao &chave, const QString &vNumECF, const QString &vSerieECF,
                       const QString &vDataEmissao)
{
    try {
        TransacaoLocal transacao;
        // Under another serial number the reading would not be deleted: keep its totals too.
        Condicao outraSerie = chaveLeitura(chave, vNumECF, vDataEmissao);
        outraSerie.expressao(QStringLiteral("([SERIEECF] Is Null Or [SERIEECF] <> ") + ModPelk::SqlTexto(vSerieECF)
                             + QLatin1Char(')'));
        Recordset rs;
        const bool ficaria = buscarLinha(Tabela, outraSerie, rs);
        ModPelk::FechaRS(rs);
        if (ficaria)
            return false;
        if (!Excluir_Situacao(chave, vNumECF, vDataEmissao))
            return false;
        Condicao leitura = chaveLeitura(chave, vNumECF, vDataEmissao);
        leitura.texto(QStringLiteral("SERIEECF"), vSerieECF);
        if (!excluir(Tabela, leitura))
            return false;
        return transacao.confirmar();
    }
    PELK_CLASS_TRAP("PELK_ECF", "Excluir")
}

bool PELK_ECF::Alterar_Dados(const ChaveDeclaracao &chave, const QString &vNumECF, const QString &,
                             const QString &vDataEmissao)
{
    try {
        const Montantes m(*this);
        Comando cmd;
        atributos(cmd, *this, m);
        return cmd.atualizar(Tabela, chaveLeitura(chave, vNumECF, vDataEmissao));
    }
    PELK_CLASS_TRAP("PELK_ECF", "Alterar_Dados")
}

bool PELK_ECF::Incluir_Dados()
{
    try {
        const Montantes m(*this);
        Comando cmd;
        chaveGravada(cmd, *this);
        atributos(cmd, *this, m);
        return cmd.inserir(Tabela);
    }
    PELK_CLASS_TRAP("PELK_ECF", "Incluir_Dados")
}
