#pragma once
// The validators of the six document sheets: the mandatory fields in the sheet's order, each
// followed by the field rules of its value (model, CFOP in the table, dates, number order, rate
// cap), then the UF-by-CFOP and CNPJ/CPF checks, so a save cannot get past a rule by never
// leaving a box. Each answers the first failure (ok false, its warning, the control to focus) or
// ok; it changes nothing, and the sheet is left as the user typed it.
//
// The fields are the controls' texts as shown: date boxes as displayed ("DD/MM/YYYY", with "_"
// or blanks where nothing was typed), UF and other combo boxes the text of the chosen entry
// ("" when none).
//
// Amounts. Every amount box of a sheet (caixasValor) is held to the largest amount the program
// stores exactly: a text beyond it is refused with textoValorAcimaDoLimite ("Aviso do Sistema",
// exclamation), the focus on its box, after the sheet's mandatory fields. A text that is no
// amount is left to the save, which refuses it for what it is.
#include "ResultadoRegra.h"

#include <QDate>
#include <QMap>
#include <QStringList>
#include <optional>

namespace pelk { enum class Regime : int; }

namespace pelk::documentos {

// What the rules need of the declaration being worked on.
struct ContextoRegras {
    QString periodo;   // period key YYYYMM
    std::optional<Regime> regime;   // the context's; none before one is chosen
    QDate hoje;
    // The open declaration (pelk::Contexto), the current regime and today's date.
    static ContextoRegras atual();
};

// The amount boxes of a sheet (0..5) by objectName, in the order the sheet shows them; the
// computed figures the save stores (tax burden, gross sale, accumulated ICMS) included.
const QStringList &caixasValor(int folha);
// The texts of a sheet's amount boxes by objectName; a box left out counts as empty.
using ValoresCaixas = QMap<QString, QString>;
// The first amount box of the sheet whose text is beyond the limit, refused; ok when none is.
Resultado valoresNoLimite(int folha, const ValoresCaixas &valores);

// Sheet 0, Validar_Nota_Entrada.
struct CamposNotaEntrada {
    QString numero;        // TxtNumNota
    QString modelo;        // TxtModelo
    QString serie;         // TxtSerie
    QString cfop;          // TxtCFOPEntrada
    QString dataEmissao;   // MskDataEmissao
    QString dataEntrada;   // MskDataEntrada
    QString uf;            // cmbUFRem
    QString cnpj;          // TxtCnpjRemet
    ValoresCaixas valores = {};   // caixasValor(0)
};
Resultado Validar_Nota_Entrada(const CamposNotaEntrada &c, const ContextoRegras &ctx);

// Sheet 1, Validar_Nota_Saida.
struct CamposNotaSaida {
    QString numero;        // txtSNumNota
    QString modelo;        // txtSModelo
    QString serie;         // txtSSerie
    QString dataEmissao;   // MskSEmissao
    bool cancelada = false;// ChkCancelada
    QString cfop;          // TxtCFOPSaida
    QString uf;            // CmbSUFDest
    QString cnpj;          // txtSCNPJDest
    ValoresCaixas valores = {};   // caixasValor(1)
};
Resultado Validar_Nota_Saida(const CamposNotaSaida &c, const ContextoRegras &ctx);

// Sheet 2, Validar_Saida_Talao.
struct CamposTalao {
    QString dataEmissao;   // MskDDataEmissao
    QString modelo;        // Txt3Modelo
    QString serie;         // Txt3Serie
    QString inicio;        // Txt3Inicio
    QString fim;           // Txt3Final
    QString aliquota;      // Txt3Aliquota
    bool cancelada = false;// Chk3Cancelar
    ValoresCaixas valores = {};   // caixasValor(2)
};
Resultado Validar_Saida_Talao(const CamposTalao &c, const ContextoRegras &ctx);

// Sheet 3, Validar_ECF (the situations' sum against the gross sale is Valida_Valor_Total_ECF).
struct CamposECF {
    QString numeroECF;     // Txt4NumECF
    QString serieECF;      // Txt4SerieECF
    QString dataEmissao;   // Msk4DataEmissao
    QString modeloDoc;     // cmbModeloDoc
    QString cooInicio;     // Txt4COOInicio
    QString cooFinal;      // txt4COOFinal
    QString crz;           // Txt4CRZ
    QString gtInicio;      // Txt4GTInicio
    QString gtFinal;       // Txt4GTFinal
    ValoresCaixas valores = {};   // caixasValor(3)
};
Resultado Validar_ECF(const CamposECF &c, const ContextoRegras &ctx);

// Sheet 4, Validar_Nota_Transp.
struct CamposTransporte {
    QString numero;        // Txt5NumNota
    QString modelo;        // Txt5Modelo
    QString serie;         // Txt5Serie
    QString dataEmissao;   // Msk5DataEmissao
    bool cancelada = false;// Chk5Cancelar
    QString cfop;          // TxtCFOPNF
    QString uf;            // CmbUFTransp
    QString cnpj;          // TxtCNPJTransp
    ValoresCaixas valores = {};   // caixasValor(4)
};
Resultado Validar_Nota_Transp(const CamposTransporte &c, const ContextoRegras &ctx);

// Sheet 5: the service types (TipoServicoIntermunicipal) and Validar_Servicos.
const QStringList &entradasServico();                 // "1 - TRANSPORTE" … "4 - PRODUTO/INSUMO"
QString nomeServico(const QString &codigo);           // "" when the code is not in the table
// TxtCNPJ is typed into only for service type 4 (the combo's text begins with "4").
bool cnpjServicoHabilitado(const QString &textoServico);
struct CamposServico {
    QString servico;       // cmbServico
    QString municipio;     // CmbMunicipios
    QString cnpj;          // TxtCNPJ
    ValoresCaixas valores = {};   // caixasValor(5)
};
// Service type 4 requires a CPF/CNPJ ("CPF/CNPJ devera ser informado"; fourteen zeros count as
// none) with valid check digits; the other types do not look at the box.
Resultado Validar_Servicos(const CamposServico &c);

}  // namespace pelk::documentos
