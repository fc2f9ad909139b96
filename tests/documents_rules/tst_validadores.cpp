// The validators of the six sheets: mandatory fields in the sheet's order, the field rules
// re-run on the values (so a save cannot pass a rule by never leaving a box), then the UF and
// CNPJ/CPF checks. Each case changes a valid sheet in one or more fields.
#include "ProgramaTestes.h"
#include "Contexto.h"
#include "ModPelk.h"
#include "Moeda.h"
#include "PelkTeste.h"
#include "ValidadoresDocumentos.h"

#include <QtTest>

using namespace pelk;
using namespace pelk::documentos;

namespace {

// "campo=valor;campo=valor"; "*" empties every field; "periodo"/"regime" change the context.
QMap<QString, QString> alteracoes(const QString &texto)
{
    // Splits on ';' and skips empty pieces, then splits each piece at its first '='. A piece
    // without '=', such as "cancelada" or "*", becomes a key with an empty value. A repeated key
    // keeps the later value.
    QMap<QString, QString> m;
    for (const QString &par : texto.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const int igual = par.indexOf(QLatin1Char('='));
        m.insert(igual < 0 ? par : par.left(igual), igual < 0 ? QString() : par.mid(igual + 1));
    }
    return m;
}

// The defaults are period 202403 and regime "1". The fixed date 15/04/2024 makes the "future date"
// rows independent of the real clock.
ContextoRegras contexto(const QMap<QString, QString> &m)
{
    return ContextoRegras{m.value(QStringLiteral("periodo"), QStringLiteral("202403")),
                          regimeDe(m.value(QStringLiteral("regime"), QStringLiteral("1"))), QDate(2024, 4, 15)};
}

// Sets the named fields of a sheet's struct.
template <typename Campos>
void aplicar(Campos &c, const QMap<QString, QString> &m, const QList<QPair<QString, QString Campos::*>> &campos,
             bool Campos::*cancelada = nullptr)
{
    // When "*" is present it wins over any named field and empties every listed string member. The
    // cancelled flag can only be switched on, never off. Member pointers let one loop serve every
    // sheet's struct.
    for (const auto &[nome, membro] : campos)
        if (m.contains(QStringLiteral("*")))
            c.*membro = QString();
        else if (m.contains(nome))
            c.*membro = m.value(nome);
    if (cancelada && m.contains(QStringLiteral("cancelada")))
        c.*cancelada = true;
}

// These are the shared columns for the six sheets: the changes, the expected message ("" means the
// sheet passes) and the expected focus.
void colunas()
{
    QTest::addColumn<QString>("mudancas");
    QTest::addColumn<QString>("mensagem");   // "" the sheet passes
    QTest::addColumn<QString>("foco");
}

// Each validator reports at most one aviso and never writes to a box.
void conferir(const Resultado &r, const QString &mensagem, const QString &foco)
{
    QCOMPARE(r.mensagem(), mensagem);
    QCOMPARE(r.ok, mensagem.isEmpty());
    QCOMPARE(r.foco, foco);
    QVERIFY(!r.texto);   // a validator writes no box
    QVERIFY(r.avisos.size() <= 1);
}

// These texts are compared exactly, including the leading space in CNPJ.
const QString Numero = QStringLiteral("Campo Número da Nota é Obrigatório");
const QString Modelo = QStringLiteral("Campo Modelo é Obrigatório");
const QString Serie = QStringLiteral("Campo Série é Obrigatório");
const QString CFOP = QStringLiteral("Campo CFOP é Obrigatório");
const QString Emissao = QStringLiteral("Campo Data de Emissão é Obrigatório");
const QString UF = QStringLiteral("Campo UF é Obrigatório");
const QString CNPJ = QStringLiteral(" CNPJ/CPF Inválido !");
const QString ForaDoPeriodo = QStringLiteral("Data não pertence ao período declarado, favor verificar período");
const QString MenorQueInicial = QStringLiteral("Valor não pode ser menor que o inicial");

// A valid sheet of each kind with these amounts in its amount boxes.
Resultado validarComValores(int folha, const ValoresCaixas &valores)
{
    // Builds a valid sheet for index 0 to 4 with the default context. Any other index builds the
    // services sheet, which takes no context.
    const ContextoRegras ctx = contexto({});
    switch (folha) {
    case 0: {
        CamposNotaEntrada c{"123", "55", "1", "1.102", "05/03/2024", "06/03/2024", "QX - Ardena", ""};
        c.valores = valores;
        return Validar_Nota_Entrada(c, ctx);
    }
    case 1: {
        CamposNotaSaida c{"9", "65", "1", "10/03/2024", false, "5.102", "QX - Ardena", ""};
        c.valores = valores;
        return Validar_Nota_Saida(c, ctx);
    }
    case 2: {
        CamposTalao c{"10/03/2024", "02", "D", "0000001", "0000050", "17,00", false};
        c.valores = valores;
        return Validar_Saida_Talao(c, ctx);
    }
    case 3: {
        // The totals as the sheet gives them: the same boxes.
        CamposECF c{"1", "ABC123", "10/03/2024", "2D", "0000100", "0000200", "12",
                    valores.value(QStringLiteral("Txt4GTInicio")), valores.value(QStringLiteral("Txt4GTFinal"))};
        // The amounts go both into the struct fields and into valores, so an over-limit GT reaches
        // both the GT rule and the limit check.
        c.valores = valores;
        return Validar_ECF(c, ctx);
    }
    case 4: {
        CamposTransporte c{"10", "57", "1", "10/03/2024", false, "1.353", "QX - Ardena", ""};
        c.valores = valores;
        return Validar_Nota_Transp(c, ctx);
    }
    default: {
        CamposServico c{"1 - TRANSPORTE", "0123 - Cidade", ""};
        c.valores = valores;
        return Validar_Servicos(c);
    }
    }
}

}  // namespace

// amb holds the test environment for the whole run. avisosMostrados reads its message log.
class TstValidadores : public QObject {
    Q_OBJECT
    std::unique_ptr<teste::Ambiente> amb;

private slots:
    // Opens a fresh database before the first slot. If that fails, the QVERIFY here aborts the
    // whole test object.
    void initTestCase()
    {
        amb = std::make_unique<teste::Ambiente>();
        QVERIFY(amb->abrirBancoNovo());
    }
    void cleanupTestCase() { amb.reset(); }

    // Rows follow the sheet's field order, and validation stops at the first failure. With "*"
    // only the note number is reported. The default CNPJ passes, so later rows change just one
    // rule.
    void notaEntrada_data()
    {
        colunas();
        QTest::newRow("valida") << "" << "" << "";
        QTest::newRow("tudo vazio") << "*" << Numero << "TxtNumNota";
        QTest::newRow("numero em branco") << "numero=  " << Numero << "TxtNumNota";
        QTest::newRow("sem modelo") << "modelo=" << Modelo << "TxtModelo";
        QTest::newRow("modelo 65") << "modelo=65"
                                   << "Modelo inválido, só serão aceitas modelo 01, 1A, 03, 04, 06, 21, 22 e 55"
                                   << "TxtModelo";
        QTest::newRow("modelo 1 aceito") << "modelo=1" << "" << "";
        QTest::newRow("sem serie") << "serie=" << Serie << "TxtSerie";
        QTest::newRow("sem CFOP") << "cfop=" << CFOP << "TxtCFOPEntrada";
        QTest::newRow("CFOP de saida") << "cfop=5.102;uf=QX - Ardena"
                                       << "CFOP Inválido para operações de Entrada" << "TxtCFOPEntrada";
        // "1100", written without the dot, is refused just like a CFOP starting with 5.
        QTest::newRow("CFOP de nivel 2") << "cfop=1100" << "CFOP Inválido para operações de Entrada"
                                         << "TxtCFOPEntrada";
        // The empty mask "__/__/____" counts as missing, while a partly filled mask is a format
        // error.
        QTest::newRow("sem emissao") << "emissao=__/__/____" << Emissao << "MskDataEmissao";
        QTest::newRow("emissao incompleta") << "emissao=05/03/20__"
                                            << "Data Inválida. Data no formato DDMMAAAA." << "MskDataEmissao";
        // An emission date after the declared March period is refused, but an older one such as
        // 15/06/2019 passes.
        QTest::newRow("emissao depois da janela") << "emissao=01/04/2024;entrada=31/03/2024"
                                                  << "Data de Emissão não poderá ser maior que o período declarado"
                                                  << "MskDataEmissao";
        QTest::newRow("emissao de periodo antigo") << "emissao=15/06/2019" << "" << "";
        QTest::newRow("sem entrada") << "entrada=__/__/____" << "Campo Data de Entrada é Obrigatório"
                                     << "MskDataEntrada";
        // Both boundary days of March are accepted as entry dates.
        QTest::newRow("entrada no primeiro dia") << "emissao=01/03/2024;entrada=01/03/2024" << "" << "";
        QTest::newRow("entrada no ultimo dia") << "entrada=31/03/2024" << "" << "";
        QTest::newRow("entrada fora do periodo") << "entrada=01/04/2024" << ForaDoPeriodo << "MskDataEntrada";
        QTest::newRow("entrada antes da emissao")
            << "emissao=20/03/2024;entrada=19/03/2024"
            << "Data de Emissão nao poderá ser maior que Data de Entrada" << "MskDataEntrada";
        QTest::newRow("sem UF") << "uf=" << UF << "cmbUFRem";
        // A CFOP starting with 1 needs UF QX, one starting with 2 needs a UF other than QX or EX,
        // and one starting with 3 with EX passes.
        QTest::newRow("CFOP 1 com outro estado") << "uf=SP - São Paulo"
                                                 << "Operação de Entrada ou Saida no Estado UF deverá ser QX-ARDENA"
                                                 << "cmbUFRem";
        QTest::newRow("CFOP 2 com QX")
            << "cfop=2.102" << "Operação Interestadual UF deverá ser diferente de QX-ARDENA ou EX-EXTERIOR"
            << "cmbUFRem";
        QTest::newRow("CFOP 3 com EX") << "cfop=3.102;uf=EX - Exterior" << "" << "";
        // Changing the last digit of the default CNPJ (…-81 becomes …-82) is refused. An empty
        // CNPJ and a CPF in the shown format both pass.
        QTest::newRow("CNPJ errado") << "cnpj=11.222.333/0001-82" << CNPJ << "TxtCnpjRemet";
        QTest::newRow("CNPJ vazio") << "cnpj=" << "" << "";
        QTest::newRow("CPF valido") << "cnpj=529.982.247-25" << "" << "";
    }
    void notaEntrada()
    {
        QFETCH(QString, mudancas);
        QFETCH(QString, mensagem);
        QFETCH(QString, foco);
        const auto m = alteracoes(mudancas);
        CamposNotaEntrada c{"123", "55", "1", "1.102", "05/03/2024", "06/03/2024", "QX - Ardena", "11.222.333/0001-81"};
        aplicar<CamposNotaEntrada>(c, m,
                                   {{"numero", &CamposNotaEntrada::numero},
                                    {"modelo", &CamposNotaEntrada::modelo},
                                    {"serie", &CamposNotaEntrada::serie},
                                    {"cfop", &CamposNotaEntrada::cfop},
                                    {"emissao", &CamposNotaEntrada::dataEmissao},
                                    {"entrada", &CamposNotaEntrada::dataEntrada},
                                    {"uf", &CamposNotaEntrada::uf},
                                    {"cnpj", &CamposNotaEntrada::cnpj}});
        conferir(Validar_Nota_Entrada(c, contexto(m)), mensagem, foco);
    }

    // Model 65 is accepted here (it is the default) while 03 is refused, so the model list differs
    // from the entry sheet's.
    void notaSaida_data()
    {
        colunas();
        QTest::newRow("valida") << "" << "" << "";
        QTest::newRow("tudo vazio") << "*" << Numero << "txtSNumNota";
        QTest::newRow("modelo 03") << "modelo=03"
                                   << "Modelo inválido, só serão aceitos modelo 01, 1A, 04, 06, 21, 22,55 e 65"
                                   << "txtSModelo";
        QTest::newRow("sem serie") << "serie=" << Serie << "txtSSerie";
        QTest::newRow("sem emissao") << "emissao=" << Emissao << "MskSEmissao";
        QTest::newRow("emissao no mes seguinte") << "emissao=01/04/2024" << ForaDoPeriodo << "MskSEmissao";
        // With period 202404, an emission on 16/04 falls after the fixed date 15/04 and is
        // refused.
        QTest::newRow("emissao futura") << "periodo=202404;emissao=16/04/2024"
                                        << "Data de Emissão não poderá ser maior que data atual" << "MskSEmissao";
        QTest::newRow("sem CFOP") << "cfop=" << CFOP << "TxtCFOPSaida";
        QTest::newRow("CFOP de entrada") << "cfop=1.102" << "CFOP Inválido para operações de Saídas"
                                         << "TxtCFOPSaida";
        // A CFOP starting with 7 passes in regime 1 and is refused in regime 2.
        QTest::newRow("7 no regime normal") << "cfop=7.102;uf=EX - Exterior" << "" << "";
        QTest::newRow("7 na microempresa") << "regime=2;cfop=7.102;uf=EX - Exterior"
                                           << "CFOP Inválido para operações de Saídas" << "TxtCFOPSaida";
        QTest::newRow("sem UF") << "uf=" << UF << "CmbSUFDest";
        QTest::newRow("6 com EX") << "cfop=6.102;uf=EX - Exterior"
                                  << "Operação Interestadual UF deverá ser diferente de QX-ARDENA ou EX-EXTERIOR"
                                  << "CmbSUFDest";
        // A cancelled note skips the required CFOP and UF and the UF match. A wrong CNPJ is still
        // refused, and so is a CFOP that is filled in but not valid for sales.
        QTest::newRow("cancelada sem CFOP nem UF") << "cancelada;cfop=;uf=" << "" << "";
        QTest::newRow("cancelada com UF errada") << "cancelada;uf=SP - São Paulo" << "" << "";
        QTest::newRow("cancelada com CNPJ errado") << "cancelada;cfop=;uf=;cnpj=52998224724" << CNPJ
                                                   << "txtSCNPJDest";
        QTest::newRow("cancelada com CFOP fora da tabela")
            << "cancelada;cfop=1.102;uf=" << "CFOP Inválido para operações de Saídas" << "TxtCFOPSaida";
    }
    void notaSaida()
    {
        QFETCH(QString, mudancas);
        QFETCH(QString, mensagem);
        QFETCH(QString, foco);
        const auto m = alteracoes(mudancas);
        CamposNotaSaida c{"9", "65", "1", "10/03/2024", false, "5.102", "QX - Ardena", ""};
        aplicar<CamposNotaSaida>(c, m,
                                 {{"numero", &CamposNotaSaida::numero},
                                  {"modelo", &CamposNotaSaida::modelo},
                                  {"serie", &CamposNotaSaida::serie},
                                  {"emissao", &CamposNotaSaida::dataEmissao},
                                  {"cfop", &CamposNotaSaida::cfop},
                                  {"uf", &CamposNotaSaida::uf},
                                  {"cnpj", &CamposNotaSaida::cnpj}},
                                 &CamposNotaSaida::cancelada);
        conferir(Validar_Nota_Saida(c, contexto(m)), mensagem, foco);
    }

    void talao_data()
    {
        colunas();
        QTest::newRow("valido") << "" << "" << "";
        // Emission comes first on this sheet, so "*" reports it. 29/02/2024 lies outside March,
        // and this message is unaccented.
        QTest::newRow("tudo vazio") << "*" << Emissao << "MskDDataEmissao";
        QTest::newRow("emissao fora do periodo") << "emissao=29/02/2024" << ForaDoPeriodo << "MskDDataEmissao";
        QTest::newRow("emissao futura") << "periodo=202404;emissao=16/04/2024"
                                        << "Data de Emissao nao podera ser maior que data atual" << "MskDDataEmissao";
        QTest::newRow("sem modelo") << "modelo=" << Modelo << "Txt3Modelo";
        QTest::newRow("modelo 01") << "modelo=01"
                                   << "Modelo inválido, só serão aceitos modelos 02,04,06,13,14,15,16,21,22"
                                   << "Txt3Modelo";
        // "2" is accepted like "02". A final number equal to the initial one after padding passes,
        // and a cancelled talão ignores the rate cap.
        QTest::newRow("modelo 2") << "modelo=2" << "" << "";
        QTest::newRow("sem serie") << "serie=" << Serie << "Txt3Serie";
        QTest::newRow("sem inicial") << "inicio=" << "Campo Número Inicial é Obrigatório" << "Txt3Inicio";
        QTest::newRow("sem final") << "fim=" << "Campo Número Final é Obrigatório" << "Txt3Final";
        QTest::newRow("final abaixo do inicial") << "inicio=0000100;fim=0000050" << MenorQueInicial << "Txt3Final";
        QTest::newRow("final igual ao inicial") << "inicio=0000100;fim=100" << "" << "";
        QTest::newRow("aliquota 27") << "aliquota=27,00" << "" << "";
        QTest::newRow("aliquota acima de 27") << "aliquota=27,01" << "Alíquota não pode ser maior que 27%"
                                              << "Txt3ICMSRetido";
        QTest::newRow("cancelado nao olha a aliquota") << "cancelada;aliquota=30,00" << "" << "";
    }
    void talao()
    {
        QFETCH(QString, mudancas);
        QFETCH(QString, mensagem);
        QFETCH(QString, foco);
        const auto m = alteracoes(mudancas);
        CamposTalao c{"10/03/2024", "02", "D", "0000001", "0000050", "17,00", false};
        aplicar<CamposTalao>(c, m,
                             {{"emissao", &CamposTalao::dataEmissao},
                              {"modelo", &CamposTalao::modelo},
                              {"serie", &CamposTalao::serie},
                              {"inicio", &CamposTalao::inicio},
                              {"fim", &CamposTalao::fim},
                              {"aliquota", &CamposTalao::aliquota}},
                             &CamposTalao::cancelada);
        conferir(Validar_Saida_Talao(c, contexto(m)), mensagem, foco);
    }

    // The COO and GT rules run again when saving. "99" is below "0000100", 999,99 is below
    // 1.000,00, and a GT final that is not an amount is refused with the same message.
    void ecf_data()
    {
        colunas();
        QTest::newRow("valido") << "" << "" << "";
        QTest::newRow("tudo vazio") << "*" << "Campo Nº ECF é Obrigatório" << "Txt4NumECF";
        QTest::newRow("sem serie") << "serie=" << "Campo Nº Série ECF é Obrigatório" << "Txt4SerieECF";
        QTest::newRow("sem emissao") << "emissao=__/__/____" << Emissao << "Msk4DataEmissao";
        QTest::newRow("emissao fora do periodo") << "emissao=01/04/2024" << ForaDoPeriodo << "Msk4DataEmissao";
        QTest::newRow("sem modelo") << "modelo=" << "Campo Modelo Doc é Obrigatório" << "cmbModeloDoc";
        QTest::newRow("sem COO inicial") << "cooInicio=" << "Campo COO Inicio é Obrigatório" << "Txt4COOInicio";
        QTest::newRow("sem COO final") << "cooFinal=" << "Campo COO Final é Obrigatório" << "txt4COOFinal";
        QTest::newRow("COO final abaixo") << "cooFinal=99" << MenorQueInicial << "txt4COOFinal";
        QTest::newRow("COO final igual") << "cooFinal=100" << "" << "";
        QTest::newRow("sem CRZ") << "crz=" << "Campo Nº CRZ é Obrigatório" << "Txt4CRZ";
        QTest::newRow("sem GT inicial") << "gtInicio=" << "Campo GT Inicio Dia é Obrigatório" << "Txt4GTInicio";
        QTest::newRow("sem GT final") << "gtFinal=" << "Campo GT Final Dia é Obrigatório" << "Txt4GTFinal";
        QTest::newRow("GT final abaixo") << "gtFinal=999,99" << MenorQueInicial << "Txt4GTFinal";
        QTest::newRow("GT final que nao e valor") << "gtFinal=1,2,3" << MenorQueInicial << "Txt4GTFinal";
    }
    void ecf()
    {
        QFETCH(QString, mudancas);
        QFETCH(QString, mensagem);
        QFETCH(QString, foco);
        const auto m = alteracoes(mudancas);
        CamposECF c{"1", "ABC123", "10/03/2024", "2D", "0000100", "0000200", "12", "1.000,00", "1.500,00"};
        aplicar<CamposECF>(c, m,
                           {{"numero", &CamposECF::numeroECF},
                            {"serie", &CamposECF::serieECF},
                            {"emissao", &CamposECF::dataEmissao},
                            {"modelo", &CamposECF::modeloDoc},
                            {"cooInicio", &CamposECF::cooInicio},
                            {"cooFinal", &CamposECF::cooFinal},
                            {"crz", &CamposECF::crz},
                            {"gtInicio", &CamposECF::gtInicio},
                            {"gtFinal", &CamposECF::gtFinal}});
        conferir(Validar_ECF(c, contexto(m)), mensagem, foco);
    }

    // The default CFOP 1.353 is a transport CFOP, while 1.102 is not. 2.353 with QX is refused. A
    // cancelled note skips CFOP and UF but still checks the CNPJ.
    void transporte_data()
    {
        colunas();
        QTest::newRow("valida") << "" << "" << "";
        QTest::newRow("tudo vazio") << "*" << Numero << "Txt5NumNota";
        QTest::newRow("modelo 01") << "modelo=01" << "Modelo inválido, só serão aceitos modelos 07,08,09,10,11 e 57"
                                   << "Txt5Modelo";
        QTest::newRow("sem serie") << "serie=" << Serie << "Txt5Serie";
        QTest::newRow("emissao fora do periodo") << "emissao=29/02/2024" << ForaDoPeriodo << "Msk5DataEmissao";
        QTest::newRow("sem CFOP") << "cfop=" << CFOP << "TxtCFOPNF";
        QTest::newRow("CFOP que nao e de transporte") << "cfop=1.102" << "CFOP Inválido para Operações de Transporte"
                                                      << "TxtCFOPNF";
        QTest::newRow("sem UF") << "uf=" << UF << "CmbUFTransp";
        QTest::newRow("2 com QX") << "cfop=2.353"
                                  << "Operação Interestadual UF deverá ser diferente de QX-ARDENA ou EX-EXTERIOR"
                                  << "CmbUFTransp";
        QTest::newRow("7 com EX") << "cfop=7.358;uf=EX - Exterior" << "" << "";
        QTest::newRow("cancelada sem CFOP nem UF") << "cancelada;cfop=;uf=" << "" << "";
        QTest::newRow("cancelada com CNPJ errado") << "cancelada;cnpj=112223330001" << CNPJ << "TxtCNPJTransp";
        QTest::newRow("CNPJ de zeros") << "cnpj=00.000.000/0000-00" << "" << "";
    }
    void transporte()
    {
        QFETCH(QString, mudancas);
        QFETCH(QString, mensagem);
        QFETCH(QString, foco);
        const auto m = alteracoes(mudancas);
        CamposTransporte c{"10", "57", "1", "10/03/2024", false, "1.353", "QX - Ardena", ""};
        aplicar<CamposTransporte>(c, m,
                                  {{"numero", &CamposTransporte::numero},
                                   {"modelo", &CamposTransporte::modelo},
                                   {"serie", &CamposTransporte::serie},
                                   {"emissao", &CamposTransporte::dataEmissao},
                                   {"cfop", &CamposTransporte::cfop},
                                   {"uf", &CamposTransporte::uf},
                                   {"cnpj", &CamposTransporte::cnpj}},
                                  &CamposTransporte::cancelada);
        conferir(Validar_Nota_Transp(c, contexto(m)), mensagem, foco);
    }

    // A titulo column is added; it is compared only when the sheet is refused. The
    // required-CPF/CNPJ message uses a title with a leading space. The transport type ignores the
    // CNPJ's content, as the "cnpj=123" row shows.
    void servicos_data()
    {
        colunas();
        QTest::addColumn<QString>("titulo");
        const QString padrao = QStringLiteral("Aviso do Sistema");
        const QString exigido = QStringLiteral("CPF/CNPJ devera ser informado");
        QTest::newRow("transporte sem CPF/CNPJ") << "" << "" << "" << padrao;
        QTest::newRow("sem tipo") << "servico=" << "Campo Tipo Produtos/Serviços é Obrigatório" << "cmbServico"
                                  << padrao;
        QTest::newRow("sem municipio") << "municipio=" << "Campo Codigo do Municipio é Obrigatório"
                                       << "CmbMunicipios" << padrao;
        QTest::newRow("transporte com CPF/CNPJ errado nao olha") << "cnpj=123" << "" << "" << padrao;
        QTest::newRow("produto sem CPF/CNPJ") << "servico=4 - PRODUTO/INSUMO" << exigido << "TxtCNPJ"
                                              << " Aviso do Sistema";
        QTest::newRow("produto com zeros") << "servico=4 - PRODUTO/INSUMO;cnpj=00.000.000/0000-00" << exigido
                                           << "TxtCNPJ" << " Aviso do Sistema";
        QTest::newRow("produto com CPF errado") << "servico=4 - PRODUTO/INSUMO;cnpj=52998224724" << CNPJ
                                                << "TxtCNPJ" << padrao;
        QTest::newRow("produto com CPF") << "servico=4 - PRODUTO/INSUMO;cnpj=529.982.247-25" << "" << "" << padrao;
    }
    void servicos()
    {
        QFETCH(QString, mudancas);
        QFETCH(QString, mensagem);
        QFETCH(QString, foco);
        QFETCH(QString, titulo);
        const auto m = alteracoes(mudancas);
        CamposServico c{"1 - TRANSPORTE", "0123 - Cidade", ""};
        aplicar<CamposServico>(c, m,
                               {{"servico", &CamposServico::servico},
                                {"municipio", &CamposServico::municipio},
                                {"cnpj", &CamposServico::cnpj}});
        const Resultado r = Validar_Servicos(c);
        conferir(r, mensagem, foco);
        if (!r.ok)
            QCOMPARE(r.avisos.first().titulo, titulo);
    }

    // Every amount box of every sheet, named here as the sheets name them: one beyond the largest
    // amount the program stores is refused with its own message and focus, after the mandatory
    // fields; the largest amount itself passes.
    void valorAlemDoLimite_data()
    {
        QTest::addColumn<int>("folha");
        QTest::addColumn<QString>("caixa");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<bool>("recusado");
        // Box names per sheet index, in the same numbering as validarComValores.
        const QList<QPair<int, QStringList>> caixas = {
            {0, {"TxtTotalNota", "TxtValBaseCalculo", "TxtValICMSRetido", "TxtValIsentas", "TxtValOutros",
                 "TxtBaseSubst", "txtValIcmsSubst", "TxtDespesas", "TxtFrete", "TxtValIPI", "TxtIPIisentas",
                 "TxtIPIOutros", "TxtAliquota"}},
            {1, {"txtSTotalNota", "TxtSVal_Base_calculo", "txtSvalICMSRet", "txtSIsentas", "TxtSOutros",
                 "txtSBaseSubst", "TxtSValICMSSubst", "txtSDespesa", "TxtSFrete", "TxtSValIPI", "TxtSipiIsentas",
                 "txtSIPIOutros", "TxtSAliquota"}},
            {2, {"Txt3ValContabil", "Txt3BaseCalculo", "Txt3ICMSRetido", "Txt3Isentas", "Txt3Outros", "Txt3Aliquota"}},
            {3, {"Txt4GTInicio", "Txt4GTFinal", "Txt4VendaBruta", "Txt4ICMSAcum"}},
            {4, {"Txt5ValNota", "Txt5BaseCalculo", "Txt5ICMSRetido", "Txt5Isentas", "Txt5Outros"}},
            {5, {"TxtValEntradas", "TxtValSaidas"}},
        };
        // addRow names each row by sheet and box, for example "0 TxtTotalNota".
        for (const auto &[folha, nomes] : caixas)
            for (const QString &caixa : nomes)
                QTest::addRow("%d %s", folha, qPrintable(caixa)) << folha << caixa << "100.000.000.000,00" << true;
        QTest::newRow("alem da leitura de quatorze digitos")
            << 0 << "TxtTotalNota" << "99.999.999.999.999,9" << true;
        QTest::newRow("arredondado para alem do limite") << 4 << "Txt5ValNota" << "99999999999,99995" << true;
        QTest::newRow("o maior valor passa") << 1 << "txtSTotalNota" << "99.999.999.999,99" << false;
        QTest::newRow("texto que nao e valor fica para a gravacao") << 2 << "Txt3Outros" << "1,2,3" << false;
    }
    void valorAlemDoLimite()
    {
        QFETCH(int, folha);
        QFETCH(QString, caixa);
        QFETCH(QString, valor);
        QFETCH(bool, recusado);
        ValoresCaixas valores;
        // Every amount box of the sheet first gets 1,00, so only the tested box goes over the
        // limit. For Txt4GTInicio the final total then sits below the initial one, yet the limit
        // message is still expected, so the limit check comes before the GT rule.
        for (const QString &n : caixasValor(folha))
            valores.insert(n, QStringLiteral("1,00"));
        valores.insert(caixa, valor);
        const Resultado r = validarComValores(folha, valores);
        if (!recusado) {
            QVERIFY2(r.ok, qPrintable(r.mensagem()));
            return;
        }
        // The refusal must carry the text built by textoValorAcimaDoLimite, focus on the offending
        // box, an exclamation icon and the default title.
        conferir(r, textoValorAcimaDoLimite(valor), caixa);
        QCOMPARE(r.avisos.first().icone, Icone::Exclamacao);
        QCOMPARE(r.avisos.first().titulo, QStringLiteral("Aviso do Sistema"));
    }

    void campoObrigatorioAntesDoLimite()
    {
        // The note number is empty and the total is over the limit. The mandatory-field message
        // wins.
        CamposNotaEntrada c{"", "55", "1", "1.102", "05/03/2024", "06/03/2024", "QX - Ardena", ""};
        c.valores.insert(QStringLiteral("TxtTotalNota"), QStringLiteral("100.000.000.000,00"));
        conferir(Validar_Nota_Entrada(c, contexto({})), Numero, QStringLiteral("TxtNumNota"));
    }

    void tiposDeServico()
    {
        // "2" maps to its full name, while an unknown "5" and an empty string give an empty
        // string. Of these inputs, only the product type enables the CPF/CNPJ box.
        QCOMPARE(nomeServico(QStringLiteral("2")), QStringLiteral("2 - TELECOMUNICAÇÃO"));
        QCOMPARE(nomeServico(QStringLiteral("5")), QString());
        QCOMPARE(nomeServico(QString()), QString());
        QVERIFY(cnpjServicoHabilitado(QStringLiteral("4 - PRODUTO/INSUMO")));
        QVERIFY(!cnpjServicoHabilitado(QStringLiteral("1 - TRANSPORTE")));
        QVERIFY(!cnpjServicoHabilitado(QString()));
    }

    void contextoDaDeclaracaoAberta()
    {
        // The declaration "03/2024" is read back as period "202403". The regime set later through
        // definirRegime is the one ContextoRegras::atual reports. hoje is the real date.
        teste::definirDeclaracao(QStringLiteral("03/2024"), QStringLiteral("1"));
        pelk::Contexto::atual().definirRegime(pelk::Regime::SimplesNacional);
        const ContextoRegras c = ContextoRegras::atual();
        QCOMPARE(c.periodo, QStringLiteral("202403"));
        QCOMPARE(c.regime, std::optional<Regime>(Regime::SimplesNacional));
        QCOMPARE(c.hoje, QDate::currentDate());
        // Clears the shared context so later slots are not affected by this declaration.
        Contexto::atual().limpar();
    }

    void avisosMostrados()
    {
        // Clears the log first so exactly one shown message is counted. mostrar() hands the aviso
        // to the environment's log with its text, title and icon.
        amb->mensagens().limpar();
        Validar_Servicos(CamposServico{"4 - PRODUTO/INSUMO", "0123 - Cidade", ""}).mostrar();
        QCOMPARE(amb->mensagens().mostradas().size(), 1);
        const Mensagem &m = amb->mensagens().mostradas().first();
        QCOMPARE(m.texto, QStringLiteral("CPF/CNPJ devera ser informado"));
        QCOMPARE(m.titulo, QStringLiteral(" Aviso do Sistema"));
        QCOMPARE(m.icone, Icone::Exclamacao);
    }
};

PELK_TESTE_SEM_JANELAS(TstValidadores)
#include "tst_validadores.moc"
