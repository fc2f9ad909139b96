/*
 * Assembles the save-time validators of the six document sheets from the field rules. Each
 * validator feeds its checks into a Verificacao in a fixed order and returns the first failure, so
 * the order of the calls decides which message and focus the user gets. A missing mandatory field
 * refuses with an exclamation; a failing field rule keeps its own message and icon but loses its
 * box text. ContextoRegras::atual gathers the period key, regime and today's date from the shared
 * Contexto, and caixasValor lists each sheet's amount boxes by sheet index for the storage-limit
 * check.
 */
#include "ValidadoresDocumentos.h"

#include "Contexto.h"
#include "FiltrosValores.h"
#include "LimiteValor.h"
#include "ModPelk.h"
#include "RegrasCFOP.h"
#include "RegrasCNPJModelo.h"
#include "RegrasData.h"
#include "RegrasECF.h"
#include "RegrasTalaoTransporte.h"

namespace pelk::documentos {

namespace {

// The checks of one validator, run in order until the first failure.
class Verificacao {
public:
    bool falhou() const { return !m_r.ok; }
    Resultado resultado() const { return m_r; }

    // A mandatory field.
    void obrigatorio(bool vazio, const QString &mensagem, const QString &foco)
    {
        // Only the first failure is kept; once m_r has failed, every later check does nothing.
        if (!falhou() && vazio)
            m_r = Resultado::recusa(mensagem, Icone::Exclamacao, foco);
    }
    // A field rule; its warning stands, the focus goes to `foco` when given.
    void regra(const Resultado &r, const QString &foco = QString())
    {
        if (falhou() || r.ok)
            return;
        m_r = r;
        m_r.texto.reset();   // a validator writes no box
        // An explicit focus overrides the rule's own, so a CFOP/UF mismatch, for example, sends
        // the user to the UF combo.
        if (!foco.isEmpty())
            m_r.foco = foco;
    }
    template <typename F>
    void seguir(F &&regraPreguicosa, const QString &foco = QString())
    {
        // The lambda runs only while nothing has failed, so a rule never sees a field that an
        // earlier mandatory check found empty. For example, sairData for the entry date receives
        // an emission date that has already passed.
        if (!falhou())
            regra(regraPreguicosa(), foco);
    }

private:
    Resultado m_r;
};

// Text made only of whitespace counts as empty.
bool vazio(const QString &t) { return t.trimmed().isEmpty(); }

const QString MsgNumero = QStringLiteral("Campo Número da Nota é Obrigatório");
const QString MsgModelo = QStringLiteral("Campo Modelo é Obrigatório");
const QString MsgSerie = QStringLiteral("Campo Série é Obrigatório");
const QString MsgCFOP = QStringLiteral("Campo CFOP é Obrigatório");
const QString MsgEmissao = QStringLiteral("Campo Data de Emissão é Obrigatório");
const QString MsgUF = QStringLiteral("Campo UF é Obrigatório");

Resultado modelo(FolhaModelo folha, const QString &texto)
{
    if (modeloValido(folha, texto))
        return Resultado();
    // Refuses with an exclamation icon and puts the focus on the sheet's model box, as named by
    // nomeCaixa.
    return Resultado::recusa(avisoModelo(folha), Icone::Exclamacao, nomeCaixa(folha));
}

// The CFOP box's code against the sheet's table (the message of the box's own rule).
Resultado cfopNaTabela(const QString &descricao, const QString &mensagem, const QString &caixa)
{
    // An empty description means the code has no row in the sheet's CFOP table.
    if (!descricao.isEmpty())
        return Resultado();
    return Resultado::recusa(mensagem, Icone::Critico, caixa);
}

Resultado cnpj(const QString &texto)
{
    // The CNPJ is optional here; only a typed one goes through VerificaTxtCNPJ.
    if (vazio(texto))
        return Resultado();
    return VerificaTxtCNPJ(texto);
}

}  // namespace

const QStringList &caixasValor(int folha)
{
    // Indexed by sheet: 0 incoming invoice, 1 outgoing invoice, 2 talão, 3 ECF, 4 transport, 5
    // services, which are the indexes the validators below pass.
    static const QList<QStringList> caixas = {
        {QStringLiteral("TxtTotalNota"), QStringLiteral("TxtValBaseCalculo"), QStringLiteral("TxtValICMSRetido"),
         QStringLiteral("TxtValIsentas"), QStringLiteral("TxtValOutros"), QStringLiteral("TxtBaseSubst"),
         QStringLiteral("txtValIcmsSubst"), QStringLiteral("TxtDespesas"), QStringLiteral("TxtFrete"),
         QStringLiteral("TxtValIPI"), QStringLiteral("TxtIPIisentas"), QStringLiteral("TxtIPIOutros"),
         QStringLiteral("TxtAliquota")},
        {QStringLiteral("txtSTotalNota"), QStringLiteral("TxtSVal_Base_calculo"), QStringLiteral("txtSvalICMSRet"),
         QStringLiteral("txtSIsentas"), QStringLiteral("TxtSOutros"), QStringLiteral("txtSBaseSubst"),
         QStringLiteral("TxtSValICMSSubst"), QStringLiteral("txtSDespesa"), QStringLiteral("TxtSFrete"),
         QStringLiteral("TxtSValIPI"), QStringLiteral("TxtSipiIsentas"), QStringLiteral("txtSIPIOutros"),
         QStringLiteral("TxtSAliquota")},
        {QStringLiteral("Txt3ValContabil"), QStringLiteral("Txt3BaseCalculo"), QStringLiteral("Txt3ICMSRetido"),
         QStringLiteral("Txt3Isentas"), QStringLiteral("Txt3Outros"), QStringLiteral("Txt3Aliquota")},
        {QStringLiteral("Txt4GTInicio"), QStringLiteral("Txt4GTFinal"), QStringLiteral("Txt4VendaBruta"),
         QStringLiteral("Txt4ICMSAcum")},
        {QStringLiteral("Txt5ValNota"), QStringLiteral("Txt5BaseCalculo"), QStringLiteral("Txt5ICMSRetido"),
         QStringLiteral("Txt5Isentas"), QStringLiteral("Txt5Outros")},
        {QStringLiteral("TxtValEntradas"), QStringLiteral("TxtValSaidas")},
    };
    static const QStringList nenhuma;
    // Any other index gets an empty static list, so valoresNoLimite passes.
    return folha >= 0 && folha < caixas.size() ? caixas.at(folha) : nenhuma;
}

Resultado valoresNoLimite(int folha, const ValoresCaixas &valores)
{
    // Boxes are checked in list order, and the first one over the limit is refused with the focus
    // on it.
    for (const QString &caixa : caixasValor(folha)) {
        const QString texto = valores.value(caixa);
        if (textoAcimaDoLimite(texto))
            return Resultado::recusa(textoValorAcimaDoLimite(texto), Icone::Exclamacao, caixa);
    }
    return Resultado();
}

ContextoRegras ContextoRegras::atual()
{
    // With no open period, the key is empty. Today's date is taken when the context is built, not
    // when each rule runs.
    const auto periodo = Contexto::atual().periodoAberto();
    return ContextoRegras{periodo ? periodo->chave() : QString(), Contexto::atual().regime(), QDate::currentDate()};
}

Resultado Validar_Nota_Entrada(const CamposNotaEntrada &c, const ContextoRegras &ctx)
{
    // Order: number, model, series, CFOP and its table, emission date, entry date checked against
    // the emission text, UF, CFOP against UF, CNPJ, amounts.
    Verificacao v;
    v.obrigatorio(vazio(c.numero), MsgNumero, QStringLiteral("TxtNumNota"));
    v.obrigatorio(vazio(c.modelo), MsgModelo, QStringLiteral("TxtModelo"));
    v.seguir([&] { return modelo(FolhaModelo::Entrada, c.modelo); });
    v.obrigatorio(vazio(c.serie), MsgSerie, QStringLiteral("TxtSerie"));
    v.obrigatorio(vazio(c.cfop), MsgCFOP, QStringLiteral("TxtCFOPEntrada"));
    v.seguir([&] {
        return cfopNaTabela(descricaoCFOPEntrada(numeroCFOP(c.cfop)),
                            QStringLiteral("CFOP Inválido para operações de Entrada"), QStringLiteral("TxtCFOPEntrada"));
    });
    v.obrigatorio(dataVazia(c.dataEmissao), MsgEmissao, QStringLiteral("MskDataEmissao"));
    v.seguir([&] { return sairData(CaixaData::EmissaoEntrada, c.dataEmissao, ctx.periodo, ctx.hoje); });
    v.obrigatorio(dataVazia(c.dataEntrada), QStringLiteral("Campo Data de Entrada é Obrigatório"),
                  QStringLiteral("MskDataEntrada"));
    v.seguir([&] { return sairData(CaixaData::Entrada, c.dataEntrada, ctx.periodo, ctx.hoje, c.dataEmissao); });
    v.obrigatorio(vazio(c.uf), MsgUF, QStringLiteral("cmbUFRem"));
    v.seguir([&] { return Validar_CFOP(c.cfop, c.uf); }, QStringLiteral("cmbUFRem"));
    v.seguir([&] { return cnpj(c.cnpj); }, QStringLiteral("TxtCnpjRemet"));
    // Amounts come last, so a sheet that passes every field rule can still be refused for a box
    // too large to store.
    v.seguir([&] { return valoresNoLimite(0, c.valores); });
    return v.resultado();
}

// Same shape as the incoming validator but without an entry date; the cancelled flag relaxes the
// CFOP and UF checks.
Resultado Validar_Nota_Saida(const CamposNotaSaida &c, const ContextoRegras &ctx)
{
    Verificacao v;
    v.obrigatorio(vazio(c.numero), MsgNumero, QStringLiteral("txtSNumNota"));
    v.obrigatorio(vazio(c.modelo), MsgModelo, QStringLiteral("txtSModelo"));
    v.seguir([&] { return modelo(FolhaModelo::Saida, c.modelo); });
    v.obrigatorio(vazio(c.serie), MsgSerie, QStringLiteral("txtSSerie"));
    v.obrigatorio(dataVazia(c.dataEmissao), MsgEmissao, QStringLiteral("MskSEmissao"));
    v.seguir([&] { return sairData(CaixaData::EmissaoSaida, c.dataEmissao, ctx.periodo, ctx.hoje); });
    // A cancelled invoice needs neither a CFOP nor a UF, and its CFOP/UF pairing is not checked.
    v.obrigatorio(!c.cancelada && vazio(c.cfop), MsgCFOP, QStringLiteral("TxtCFOPSaida"));
    // A code typed on a cancelled invoice is stored too, so it must be a code of the table.
    if (!vazio(c.cfop))
        v.seguir([&] {
            // The outgoing table depends on the regime.
            return cfopNaTabela(descricaoCFOPSaida(numeroCFOP(c.cfop), ctx.regime),
                                QStringLiteral("CFOP Inválido para operações de Saídas"), QStringLiteral("TxtCFOPSaida"));
        });
    v.obrigatorio(!c.cancelada && vazio(c.uf), MsgUF, QStringLiteral("CmbSUFDest"));
    if (!c.cancelada)
        v.seguir([&] { return Validar_CFOP(c.cfop, c.uf); }, QStringLiteral("CmbSUFDest"));
    v.seguir([&] { return cnpj(c.cnpj); }, QStringLiteral("txtSCNPJDest"));
    v.seguir([&] { return valoresNoLimite(1, c.valores); });
    return v.resultado();
}

Resultado Validar_Saida_Talao(const CamposTalao &c, const ContextoRegras &ctx)
{
    Verificacao v;
    // On this sheet the emission date comes first, before the model and series.
    v.obrigatorio(dataVazia(c.dataEmissao), MsgEmissao, QStringLiteral("MskDDataEmissao"));
    v.seguir([&] { return sairData(CaixaData::EmissaoTalao, c.dataEmissao, ctx.periodo, ctx.hoje); });
    v.obrigatorio(vazio(c.modelo), MsgModelo, QStringLiteral("Txt3Modelo"));
    v.seguir([&] { return modelo(FolhaModelo::Talao, c.modelo); });
    v.obrigatorio(vazio(c.serie), MsgSerie, QStringLiteral("Txt3Serie"));
    v.obrigatorio(vazio(c.inicio), QStringLiteral("Campo Número Inicial é Obrigatório"), QStringLiteral("Txt3Inicio"));
    v.obrigatorio(vazio(c.fim), QStringLiteral("Campo Número Final é Obrigatório"), QStringLiteral("Txt3Final"));
    // regra drops the rule's rewritten text; only the order check counts here.
    v.seguir([&] { return regraNumeroFinalTalao(c.inicio, c.fim); });
    v.seguir([&] { return valoresNoLimite(2, c.valores); });
    // A cancelled range keeps no tax figures: its block is hidden and its amounts are not used.
    if (!c.cancelada)
        v.seguir([&] { return regraAliquotaTalao(c.aliquota); });
    return v.resultado();
}

Resultado Validar_ECF(const CamposECF &c, const ContextoRegras &ctx)
{
    Verificacao v;
    v.obrigatorio(vazio(c.numeroECF), QStringLiteral("Campo Nº ECF é Obrigatório"), QStringLiteral("Txt4NumECF"));
    v.obrigatorio(vazio(c.serieECF), QStringLiteral("Campo Nº Série ECF é Obrigatório"), QStringLiteral("Txt4SerieECF"));
    v.obrigatorio(dataVazia(c.dataEmissao), MsgEmissao, QStringLiteral("Msk4DataEmissao"));
    v.seguir([&] { return sairData(CaixaData::EmissaoECF, c.dataEmissao, ctx.periodo, ctx.hoje); });
    v.obrigatorio(vazio(c.modeloDoc), QStringLiteral("Campo Modelo Doc é Obrigatório"), QStringLiteral("cmbModeloDoc"));
    v.obrigatorio(vazio(c.cooInicio), QStringLiteral("Campo COO Inicio é Obrigatório"), QStringLiteral("Txt4COOInicio"));
    v.obrigatorio(vazio(c.cooFinal), QStringLiteral("Campo COO Final é Obrigatório"), QStringLiteral("txt4COOFinal"));
    v.seguir([&] { return regraCOOFinal(c.cooInicio, c.cooFinal); });
    v.obrigatorio(vazio(c.crz), QStringLiteral("Campo Nº CRZ é Obrigatório"), QStringLiteral("Txt4CRZ"));
    v.obrigatorio(vazio(c.gtInicio), QStringLiteral("Campo GT Inicio Dia é Obrigatório"), QStringLiteral("Txt4GTInicio"));
    v.obrigatorio(vazio(c.gtFinal), QStringLiteral("Campo GT Final Dia é Obrigatório"), QStringLiteral("Txt4GTFinal"));
    // Before their order: a total beyond the limit is refused for that, not compared.
    v.seguir([&] { return valoresNoLimite(3, c.valores); });
    v.seguir([&] { return regraGTFinal(c.gtInicio, c.gtFinal); });
    return v.resultado();
}

// Same order as the outgoing invoice, with the transport CFOP table.
Resultado Validar_Nota_Transp(const CamposTransporte &c, const ContextoRegras &ctx)
{
    Verificacao v;
    v.obrigatorio(vazio(c.numero), MsgNumero, QStringLiteral("Txt5NumNota"));
    v.obrigatorio(vazio(c.modelo), MsgModelo, QStringLiteral("Txt5Modelo"));
    v.seguir([&] { return modelo(FolhaModelo::Transporte, c.modelo); });
    v.obrigatorio(vazio(c.serie), MsgSerie, QStringLiteral("Txt5Serie"));
    v.obrigatorio(dataVazia(c.dataEmissao), MsgEmissao, QStringLiteral("Msk5DataEmissao"));
    v.seguir([&] { return sairData(CaixaData::EmissaoTransporte, c.dataEmissao, ctx.periodo, ctx.hoje); });
    // As on the outgoing invoice, a cancelled note skips the CFOP and UF requirements, but a typed
    // CFOP must still be in the transport table.
    v.obrigatorio(!c.cancelada && vazio(c.cfop), MsgCFOP, QStringLiteral("TxtCFOPNF"));
    if (!vazio(c.cfop))
        v.seguir([&] {
            return cfopNaTabela(descricaoCFOPTransporte(numeroCFOP(c.cfop)),
                                QStringLiteral("CFOP Inválido para Operações de Transporte"), QStringLiteral("TxtCFOPNF"));
        });
    v.obrigatorio(!c.cancelada && vazio(c.uf), MsgUF, QStringLiteral("CmbUFTransp"));
    if (!c.cancelada)
        v.seguir([&] { return Validar_CFOP(c.cfop, c.uf); }, QStringLiteral("CmbUFTransp"));
    v.seguir([&] { return cnpj(c.cnpj); }, QStringLiteral("TxtCNPJTransp"));
    v.seguir([&] { return valoresNoLimite(4, c.valores); });
    return v.resultado();
}

const QStringList &entradasServico()
{
    // Each entry starts with its code digit, which nomeServico and cnpjServicoHabilitado rely on.
    static const QStringList e = {QStringLiteral("1 - TRANSPORTE"), QStringLiteral("2 - TELECOMUNICAÇÃO"),
                                  QStringLiteral("3 - ENERGIA ELÉTRICA/ÁGUA"), QStringLiteral("4 - PRODUTO/INSUMO")};
    return e;
}

QString nomeServico(const QString &codigo)
{
    const QString c = codigo.trimmed();
    if (!somenteDigitos(c))
        return QString();
    // More than nine digits is treated as out of range before toLongLong. Example: "3" gives "3 -
    // ENERGIA ELÉTRICA/ÁGUA", while "0" or "5" give an empty string.
    const qint64 n = c.size() > 9 ? -1 : c.toLongLong();
    if (n < 1 || n > entradasServico().size())
        return QString();
    return entradasServico().at(int(n) - 1);
}

bool cnpjServicoHabilitado(const QString &textoServico)
{
    // Only the product/insumo service, whose text begins with '4', asks for a CPF/CNPJ.
    return textoServico.trimmed().startsWith(QLatin1Char('4'));
}

Resultado Validar_Servicos(const CamposServico &c)
{
    Verificacao v;
    v.obrigatorio(vazio(c.servico), QStringLiteral("Campo Tipo Produtos/Serviços é Obrigatório"),
                  QStringLiteral("cmbServico"));
    v.obrigatorio(vazio(c.municipio), QStringLiteral("Campo Codigo do Municipio é Obrigatório"),
                  QStringLiteral("CmbMunicipios"));
    if (cnpjServicoHabilitado(c.servico)) {
        // For that service, the text left by tiratudo must contain a character other than '0';
        // otherwise the validator refuses with its own title, which has a leading space.
        const QString digitos = ModPelk::tiratudo(c.cnpj, 0);
        if (!v.falhou() && (digitos.isEmpty() || digitos.count(QLatin1Char('0')) == digitos.size())) {
            Resultado r = Resultado::recusa(QStringLiteral("CPF/CNPJ devera ser informado"), Icone::Exclamacao,
                                            QStringLiteral("TxtCNPJ"));
            r.avisos.first().titulo = QStringLiteral(" Aviso do Sistema");
            v.regra(r);
        }
        // A non-empty CNPJ still has to pass VerificaTxtCNPJ, with the focus on TxtCNPJ.
        v.seguir([&] { return cnpj(c.cnpj); }, QStringLiteral("TxtCNPJ"));
    }
    // Services use list 5, which holds TxtValEntradas and TxtValSaidas.
    v.seguir([&] { return valoresNoLimite(5, c.valores); });
    return v.resultado();
}

}  // namespace pelk::documentos
