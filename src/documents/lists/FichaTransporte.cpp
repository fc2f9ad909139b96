/*
 * Builds the transport-invoice sheet: its fields, the rules that react as the user types or leaves
 * a box, and the save, load, delete and list steps the FichaDocumento skeleton calls. The
 * constructor lays out the widgets and then wires the rules. A save runs validar, then
 * preencherRegistro, which copies the fields into m_obj, then existe, which picks the stored key
 * and leaves it in m_chaveGravacao for gravar to update by. A load runs buscarDocumento and then
 * mostrarDocumento. The CFOP, the freight choice and the direction interact through aplicarFrete,
 * which shows or hides and empties the tax block.
 */
#include "FichaTransporte.h"

#include "Dec0003.h"
#include "Erro.h"
#include "FiltrosValores.h"
#include "ModPelk.h"
#include "MontagemFicha.h"
#include "ReacoesCampos.h"
#include "RegrasCFOP.h"
#include "RegrasCNPJModelo.h"
#include "RegrasData.h"
#include "RegrasTalaoTransporte.h"
#include "ValidadoresDocumentos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QVBoxLayout>
#include <tuple>

namespace pelk::documentos {

using formulario::Dec0003;
using namespace montagem;

namespace {

// Object names given to the widgets in montar; caixa and controle find the widgets again by these
// same names, so each name must stay paired with its widget.
const QString Numero = QStringLiteral("Txt5NumNota");
const QString Modelo = QStringLiteral("Txt5Modelo");
const QString Serie = QStringLiteral("Txt5Serie");
const QString SubSerie = QStringLiteral("Txt5Subserie");
const QString Data = QStringLiteral("Msk5DataEmissao");
const QString Cfop = QStringLiteral("TxtCFOPNF");
const QString Descricao = QStringLiteral("TxtDescNF");
const QString Cnpj = QStringLiteral("TxtCNPJTransp");
const QString Cancelar = QStringLiteral("Chk5Cancelar");
const QString Total = QStringLiteral("Txt5ValNota");
// The total's caption gets its own name so aplicarFrete can hide it together with the total box.
const QString RotuloTotal = QStringLiteral("Label1(67)");
const QString Base = QStringLiteral("Txt5BaseCalculo");
const QString ICMS = QStringLiteral("Txt5ICMSRetido");
const QString Isentas = QStringLiteral("Txt5Isentas");
const QString Outros = QStringLiteral("Txt5Outros");
// Name of the tax group box that aplicarFrete shows or hides.
const QString Imposto = QStringLiteral("Frame18");
// Freight: CIF (1) / FOB (2); direction: "Entrada" (1) / "Saída" (2).
const QString CIF = QStringLiteral("OptCIF");
const QString FOB = QStringLiteral("OptFOB");
const QString Entrada = QStringLiteral("Opt5CIF");
const QString Saida = QStringLiteral("Opt5FOB");

// Stored in place of an empty CPF/CNPJ field. existe also uses it as the key part under which a
// cancelled document is looked up.
const QString CnpjVazio = QStringLiteral("00.000.000/0000-00");

using NT = PELK_Notas_Transporte;

// Ties each amount box to its caption, which is named in refusal messages, and to the record's
// getter and setter as member pointers, so preencherRegistro and mostrarDocumento walk one table.
struct CampoValor {
    const QString &caixa;
    const char *rotulo;
    Moeda (NT::*ler)() const;
    void (NT::*gravar)(Moeda);
};
// preencherRegistro stops at the first unreadable box in this order, so with two bad amounts the
// total is reported before the base.
const CampoValor Valores[] = {
    {Total, "Total da Nota por CFOP", &NT::Val_Tot_Nota, &NT::setVal_Tot_Nota},
    {Base, "Base de calculo", &NT::Val_Base_Calculo, &NT::setVal_Base_Calculo},
    {ICMS, "ICMS  Calculado", &NT::Val_ICMS_Calc, &NT::setVal_ICMS_Calc},
    {Isentas, "Isentas/Não Tributadas", &NT::Val_Isentas, &NT::setVal_Isentas},
    {Outros, "Outros", &NT::Val_Outras, &NT::setVal_Outras},
};

// A document number fits the record's 32-bit number.
constexpr int MaximoDigitosNumero = 9;

}  // namespace

// ---- construction -------------------------------------------------------------------------------

FichaTransporte::FichaTransporte(Dec0003 &form, QWidget *pagina)
    : FichaDocumento(form, formulario::FichaTransporte, form.LsvNFtrans(),
                     {QStringLiteral("Confirmar_Tab_05"), QStringLiteral("LsvNFtrans_ItemClick")})
{
    // montar must run first: ligarRegras finds the boxes by name and uses m_cancelar, m_cif,
    // m_fob, m_entrada and m_saida, which only montar creates.
    montar(pagina);
    ligarRegras();
}

void FichaTransporte::montar(QWidget *pagina)
{
    Dec0003 &f = form();
    auto *principal = leiauteDaPagina(pagina);

    // "Dados da Nota Fiscal".
    auto *frame15 = new QGroupBox(QStringLiteral("Dados da Nota Fiscal"), pagina);
    frame15->setObjectName(QStringLiteral("Frame15"));
    auto *gNota = new QGridLayout(frame15);
    // Nine digits at most, so the number always fits toInt in preencherRegistro: 999999999 is
    // below 2147483647.
    auto *numero = novaCaixa(Numero, frame15, digitos(MaximoDigitosNumero));
    auto *modelo = novaCaixa(Modelo, frame15, digitos(2), 2);
    auto *serie = novaCaixa(Serie, frame15, digitos(3), 3);
    auto *subserie = novaCaixa(SubSerie, frame15, digitos(2), 2);
    auto *data = novaCaixaData(Data, frame15);
    auto *cfop = novaCaixa(Cfop, frame15, digitos(6), 6);
    auto *descricao = novaCaixa(Descricao, frame15);
    // The description is only filled from the CFOP lookup, never typed.
    larguraDeDescricao(descricao);
    tornarSomenteLeitura(descricao);
    QPushButton *botao = nullptr;
    QHBoxLayout *linhaDoCfop = linhaCfop(cfop, descricao, QStringLiteral("Command4"), botao);
    auto *cancelar = new QCheckBox(QStringLiteral("Nota Cancelada"), frame15);
    cancelar->setObjectName(Cancelar);
    m_cancelar = cancelar;
    campo(gNota, 0, 0, QStringLiteral("Número da Nota"), numero);
    campo(gNota, 0, 1, QStringLiteral("Modelo"), modelo);
    campo(gNota, 0, 2, QStringLiteral("Série"), serie);
    campo(gNota, 0, 3, QStringLiteral("Sub-Serie"), subserie);
    campo(gNota, 0, 4, QStringLiteral("Data Entrada/Emissão "), data);
    gNota->addWidget(cancelar, 1, 5);
    auto *rotuloCfop = new QLabel(QStringLiteral("CFOP"), frame15);
    rotuloCfop->setBuddy(cfop);
    gNota->addWidget(rotuloCfop, 0, 6);
    gNota->addLayout(linhaDoCfop, 1, 6);
    gNota->setColumnStretch(6, 1);
    principal->addWidget(frame15);

    // "Dados do Emitente / Destinatário": the partner and the total, under them direction and
    // freight; beside it the tax block. Two rows each, so the sheet fits a narrow screen.
    auto *frame16 = new QGroupBox(QStringLiteral("Dados do Emitente / Destinatário"), pagina);
    frame16->setObjectName(QStringLiteral("Frame16"));
    auto *gParte = new QGridLayout(frame16);
    // The UF combo belongs to the form. It is moved into this group so it appears here, and
    // validar and preencherRegistro read it back through the form.
    QComboBox *uf = f.CmbUFTransp();
    uf->setParent(frame16);
    semEscolhaInicial(uf);
    larguraDasEntradas(uf);
    uf->setToolTip(QStringLiteral("UF do emitente / destinatário"));
    auto *cnpj = novaCaixa(Cnpj, frame16, amostra(AmostraCNPJ));
    auto *total = caixaValor(Total, frame16);
    campo(gParte, 0, 0, QStringLiteral("UF"), uf);
    campo(gParte, 0, 1, QStringLiteral("CPF/CNPJ"), cnpj);
    // campo returns the caption it creates, here named RotuloTotal so aplicarFrete can reach it.
    QLabel *rotuloTotal = campo(gParte, 0, 2, QStringLiteral("Total da Nota por CFOP"), total, RotuloTotal);
    guardarLugar(total);
    guardarLugar(rotuloTotal);
    // Builds a titled group holding two radio buttons and stores them through the reference
    // parameters into the members. Each pair shares its own parent, so Entrada/Saída and CIF/FOB
    // are exclusive within their pair but independent of each other.
    auto grupo = [&](const QString &nome, const QString &titulo, const QString &a, const QString &ta,
                     QRadioButton *&opcaoA, const QString &b, const QString &tb, QRadioButton *&opcaoB) {
        auto *g = new QGroupBox(titulo, frame16);
        g->setObjectName(nome);
        auto *h = new QHBoxLayout(g);
        // The tuple carries a pointer to the caller's reference, so the loop writes the new button
        // into the member itself.
        for (const auto &[n, t, o] : {std::tuple{a, ta, &opcaoA}, std::tuple{b, tb, &opcaoB}}) {
            *o = new QRadioButton(t, g);
            (*o)->setObjectName(n);
            h->addWidget(*o);
        }
        return g;
    };
    auto *frame17 = grupo(QStringLiteral("Frame17"), QStringLiteral("Operação"), Entrada, QStringLiteral("Entrada"),
                          m_entrada, Saida, QStringLiteral("Saída"), m_saida);
    auto *frame14 = grupo(QStringLiteral("Frame14"), QStringLiteral("Frete"), CIF, QStringLiteral("CIF"), m_cif, FOB,
                          QStringLiteral("FOB"), m_fob);
    gParte->addWidget(frame17, 2, 0);
    gParte->addWidget(frame14, 2, 1);
    gParte->setColumnStretch(3, 1);
    gParte->setRowStretch(3, 1);

    // "Apuração do Imposto".
    auto *frame18 = new QGroupBox(QStringLiteral("Apuração do Imposto"), pagina);
    frame18->setObjectName(Imposto);
    guardarLugar(frame18);
    auto *gImposto = new QGridLayout(frame18);
    gImposto->setHorizontalSpacing(10);
    const struct {
        const QString &nome;
        const char *rotulo;
    } impostos[] = {{Base, "Base de calculo"}, {ICMS, "ICMS  Calculado"}, {Isentas, "Isentas/Não Tributadas"},
                    {Outros, "Outros"}};
    int indice = 0;
    for (const auto &i : impostos) {
        // Two boxes per row pair. Index 0 goes to row 0 column 0, 1 to row 0 column 1, 2 to row 2
        // column 0, and 3 to row 2 column 1.
        campo(gImposto, indice / 2 * 2, indice % 2, QString::fromUtf8(i.rotulo), caixaValor(i.nome, frame18));
        ++indice;
    }
    gImposto->setColumnStretch(2, 1);
    gImposto->setRowStretch(4, 1);

    auto *meio = new QHBoxLayout;
    meio->addWidget(frame16);
    // Stretch 1 gives the tax block the spare width beside the partner group.
    meio->addWidget(frame18, 1);
    principal->addLayout(meio);

    colocarLista(principal, pagina);

    ordemTab({numero, modelo, serie, subserie, data, cancelar, cfop, uf, cnpj, total, m_entrada, m_saida, m_cif, m_fob,
              controle(f, Base), controle(f, ICMS), controle(f, Isentas),
              controle(f, Outros)});
    definirInterface({frame15, frame16, frame18}, numero, botao, cfop, descricao);
}

// ---- field rules --------------------------------------------------------------------------------

void FichaTransporte::aplicarFrete()
{
    // Decided from the CFOP text and whether FOB is checked. The tax block, the total and the
    // total's caption always share one visibility, and the boxes the rule names are then cleared.
    const BlocoImposto bloco = Validar_CIF_FOB(texto(Cfop), m_fob->isChecked());
    for (const QString &n : {Imposto, Total, RotuloTotal})
        if (QWidget *w = controle(form(), n))
            w->setVisible(bloco.visivel);
    for (const QString &n : bloco.esvaziar)
        if (QLineEdit *c = caixa(form(), n))
            c->clear();
}

void FichaTransporte::ligarRegras()
{
    Dec0003 &f = form();
    configurarCaixasNumericas(f, ficha());
    QComboBox *uf = f.CmbUFTransp();
    QLineEdit *cfop = caixa(f, Cfop);
    QLineEdit *desc = caixa(f, Descricao);

    // CFOP: its keys; every change chooses the direction (from four characters on) and applies
    // the freight rule; leaving it looks the code up among the transport codes.
    filtrarTeclas(cfop, [](qint16 tecla, const QString &atual) { return filtroCFOPSaida(tecla, atual); });
    // Runs on every edit. When operacaoPorCFOP gives 1, Entrada is checked; any other value checks
    // Saída. No value leaves the direction as it was. The freight rule is reapplied in every case.
    connect(cfop, &QLineEdit::textChanged, this, [this](const QString &t) {
        if (const std::optional<int> op = operacaoPorCFOP(t))
            (*op == 1 ? m_entrada : m_saida)->setChecked(true);
        aplicarFrete();
    });
    // On leaving the CFOP box: the description is shown, the box takes the rule's text only when
    // it differs, and the UF is chosen. The rest of the result then goes to aplicar with texto
    // cleared, since the box was already rewritten here.
    aoSair(cfop, [this, cfop, desc, uf] {
        const ResultadoCFOP r = validarCFOPTransporte(cfop->text());
        if (r.descricao)
            mostrarDescricao(desc, r.descricao->trimmed());
        if (r.texto && cfop->text() != *r.texto)
            cfop->setText(*r.texto);
        if (r.uf)
            escolherUF(uf, *r.uf);
        Resultado resto = r;
        resto.texto.reset();
        aplicar(form(), resto);
    });
    // toggled fires for the button losing its check as well as the one gaining it; the marcada
    // test applies the rule once per switch.
    for (QRadioButton *o : {m_cif, m_fob})
        connect(o, &QRadioButton::toggled, this, [this](bool marcada) {
            if (marcada)
                aplicarFrete();
        });

    // UF against the CFOP's first digit.
    aoSair(uf, [this, cfop, uf] {
        // The UF is checked against the CFOP's first digit. The rule may choose a different UF
        // before its message is applied.
        const ResultadoCFOP r = sairUFTransporte(cfop->text(), uf->currentText());
        if (r.uf)
            escolherUF(uf, *r.uf);
        aplicar(form(), r);
    });

    // Model, CNPJ/CPF and date.
    QLineEdit *modelo = caixa(f, Modelo);
    aoSair(modelo, [this, modelo] { aplicar(form(), sairModelo(FolhaModelo::Transporte, modelo->text()), modelo); });
    QLineEdit *cnpj = caixa(f, Cnpj);
    filtrarTeclasCNPJ(cnpj);
    // On entry the box shows the form textoAoEntrarCNPJ gives, which is written only when it
    // differs from the current text.
    aoEntrar(cnpj, [cnpj] {
        const QString digitos = textoAoEntrarCNPJ(cnpj->text());
        if (cnpj->text() != digitos)
            cnpj->setText(digitos);
    });
    aoSair(cnpj, [this, cnpj] { aplicar(form(), sairCNPJ(CaixaCNPJ::Transporte, cnpj->text()), cnpj); });
    QLineEdit *data = caixa(f, Data);
    aoSair(data, [this, data] {
        const ContextoRegras ctx = ContextoRegras::atual();
        aplicar(form(), sairData(CaixaData::EmissaoTransporte, textoData(data), ctx.periodo, ctx.hoje), data);
    });

    // With no CFOP and no freight chosen yet the block starts hidden, as the rule says.
    aplicarFrete();
}

// ---- save ---------------------------------------------------------------------------------------

Resultado FichaTransporte::validar()
{
    // Only collects the raw texts, the cancel flag and the amounts for Validar_Nota_Transp with
    // the current context; the record is not touched here.
    CamposTransporte c;
    c.numero = texto(Numero);
    c.modelo = texto(Modelo);
    c.serie = texto(Serie);
    c.dataEmissao = texto(Data);
    c.cancelada = m_cancelar->isChecked();
    c.cfop = texto(Cfop);
    c.uf = form().CmbUFTransp()->currentText();
    c.cnpj = texto(Cnpj);
    c.valores = valoresDaFicha(form(), ficha());
    return Validar_Nota_Transp(c, ContextoRegras::atual());
}

bool FichaTransporte::preencherRegistro()
{
    Dec0003 &f = form();
    const formulario::ChaveDeclaracao k = f.chave();
    m_obj.setIE(qint32(k.ie));
    m_obj.setPeriodo(k.periodo.numero());
    m_obj.setTipo_Declaracao(qint16(int(k.tipo)));

    // The number reaches the record as a number: digits only.
    const QString numero = texto(Numero).trimmed();
    // A ten-digit "1234567890" is refused here rather than overflowing toInt.
    if (!somenteDigitos(numero) || numero.size() > MaximoDigitosNumero)
        return recusarValor(Numero, QStringLiteral("Número da Nota"));
    m_obj.setNum_Nota(numero.toInt());
    // The model as its box shows it once left; series and sub-series as they are stored (trimmed),
    // so that the existence test finds what the insert wrote.
    const QString modelo = texto(Modelo).trimmed();
    // An empty model stays empty; only typed text goes through padronizarModelo.
    m_obj.setModelo(modelo.isEmpty() ? modelo : padronizarModelo(modelo));
    m_obj.setSerie(texto(Serie).trimmed());
    m_obj.setSubSerie(texto(SubSerie).trimmed());
    m_obj.setDataNota(texto(Data));
    m_obj.setCFOP(qint32(numeroCFOP(texto(Cfop))));
    m_obj.setUFRemetDest(codigoUF(f.CmbUFTransp()->currentText()));
    const QString cnpj = texto(Cnpj).trimmed();
    // An empty CPF/CNPJ is stored as CnpjVazio, never as an empty string.
    m_obj.setCNPJRemetDest(cnpj.isEmpty() ? CnpjVazio : cnpj);

    for (const CampoValor &v : Valores) {
        const std::optional<Moeda> m = lerCaixaValor(texto(v.caixa));
        if (!m)
            return recusarValor(v.caixa, QString::fromUtf8(v.rotulo));
        (m_obj.*v.gravar)(*m);
    }
    // With neither CIF nor FOB checked, the record stores 2 (FOB). Likewise, with no direction
    // checked it stores 2 (Saída).
    m_obj.setFrete(m_cif->isChecked() ? 1 : 2);
    m_obj.setTipoOperacao(m_entrada->isChecked() ? 1 : 2);
    m_obj.setCancelada(m_cancelar->isChecked() ? 1 : 0);
    return true;
}

namespace {

// A CNPJ/CPF as a number: its digits without leading zeros (a CNPJ stored with 13 digits is
// shown, and typed again, with its leading zero).
QString numeroCNPJ(const QString &texto)
{
    // Leading zeros are stripped one at a time. For example, "00123" becomes "123", and a text of
    // zeros only ends empty.
    QString d = ModPelk::tiratudo(texto, 0);
    while (d.startsWith(QLatin1Char('0')))
        d.remove(0, 1);
    return d;
}

// The stored key (as a list row keeps it) of the loaded document names the same document as the
// fields: series and sub-series may be stored with blanks, the model as one digit, the partner
// is compared by its UF code and its number.
bool mesmaNota(const ChaveDocumento &guardada, const ChaveDocumento &campos)
{
    // Nothing loaded, or a key of another size, never matches, so existe falls back to the fields'
    // own key.
    if (guardada.size() != 6 || campos.size() != 6)
        return false;
    // The fields' UF already went through codigoUF in preencherRegistro, so only the stored side
    // is converted here. Both sides are upper-cased before comparing.
    return guardada.at(0).trimmed() == campos.at(0) && padronizarModelo(guardada.at(1).trimmed()) == campos.at(1)
           && guardada.at(2).trimmed() == campos.at(2) && guardada.at(3).trimmed() == campos.at(3)
           && codigoUF(guardada.at(4)).trimmed().toUpper() == campos.at(4).toUpper()
           && numeroCNPJ(guardada.at(5)) == numeroCNPJ(campos.at(5));
}

}  // namespace

bool FichaTransporte::procurar(const ChaveDocumento &c)
{
    // The number part goes through toInt, which gives 0 for text that is not a number.
    return m_obj.Buscar(form().chave(), c.at(0).toInt(), c.at(1), c.at(2), c.at(3), c.at(4), c.at(5), 1);
}

// The document the fields name; while they still name the loaded document, that document as it
// is stored, so a loaded document is changed, never copied.
bool FichaTransporte::existe()
{
    // Built from m_obj as preencherRegistro filled it, so preencherRegistro must run before
    // existe.
    const ChaveDocumento campos = {QString::number(m_obj.Num_Nota()), m_obj.Modelo(),        m_obj.Serie(),
                                   m_obj.SubSerie(),                  m_obj.UFRemetDest(), m_obj.CNPJRemetDest()};
    // Keeping the stored key lets gravar's update find the row even when its series carries blanks
    // or its model a single digit.
    m_chaveGravacao = mesmaNota(chaveCarregada(), campos) ? chaveCarregada() : campos;
    if (procurar(m_chaveGravacao))
        return true;
    // A cancelled document is stored under the home state and fourteen zeros, whatever its
    // fields held: saved again it is that stored row, not a new one.
    if (m_obj.Cancelada() == 1) {
        ChaveDocumento cancelada = campos;
        // UFEstado and CnpjVazio replace the partner parts of the fields' key; number, model,
        // series and sub-series stay as typed.
        cancelada[4] = UFEstado;
        cancelada[5] = CnpjVazio;
        if (procurar(cancelada)) {
            // The later update then targets that cancelled row.
            m_chaveGravacao = cancelada;
            return true;
        }
    }
    return false;
}

// An insert writes the record as filled. An update finds the row by m_chaveGravacao, which only
// existe sets, so existe must come between preencherRegistro and an update.
Efeito FichaTransporte::gravar(bool incluir)
{
    if (incluir)
        return efeitoDoComando(m_obj.Incluir_Dados());
    const ChaveDocumento &c = m_chaveGravacao;
    return efeitoDoComando(
        m_obj.Alterar_Dados(form().chave(), c.at(0).toInt(), c.at(1), c.at(2), c.at(3), c.at(4), c.at(5)));
}

void FichaTransporte::recarregarLista()
{
    // Reloads LsvNFtrans through the form's loader after a change.
    form().Carrega_List_Notas_Trans();
}

// ---- load ---------------------------------------------------------------------------------------

// The key a list row keeps: NUM_NOTA, MODELO, SERIE, SUB_SERIE, UF_DESTINATARIO,
// CNPJ_DESTINATARIO as stored.
bool FichaTransporte::buscarDocumento(const ChaveDocumento &chave)
{
    if (chave.size() != 6)
        return false;
    // toInt returns 0 on failure, so the flag is what tells a stored number 0 from text that is
    // not a number.
    bool numero = false;
    const qint32 n = chave.at(0).toInt(&numero);
    if (!numero)
        return false;
    const formulario::ChaveDeclaracao k = form().chave();
    return m_obj.Buscar(k, n, chave.at(1), chave.at(2), chave.at(3), chave.at(4), chave.at(5), 0);
}

void FichaTransporte::mostrarDocumento()
{
    Dec0003 &f = form();
    auto escrever = [&](const QString &n, const QString &t) {
        if (QLineEdit *c = caixa(f, n))
            c->setText(t);
    };
    escrever(Numero, QString::number(m_obj.Num_Nota()));
    escrever(Modelo, m_obj.Modelo());
    escrever(Serie, m_obj.Serie());
    escrever(SubSerie, m_obj.SubSerie());
    // Freight and CFOP before the amounts: their rule shows or hides (and empties) the tax block,
    // and the document's amounts are then shown as stored, whatever the sheet showed before.
    (m_obj.Frete() == 2 ? m_fob : m_cif)->setChecked(true);
    // A CFOP of 0 shows an empty box and no description. Writing the box fires the CFOP handler,
    // which reapplies the freight rule to the freight just checked.
    escrever(Cfop, m_obj.CFOP() == 0 ? QString() : formatoCFOP(QString::number(m_obj.CFOP())));
    mostrarDescricao(caixa(f, Descricao), m_obj.CFOP() == 0 ? QString() : descricaoCFOP(m_obj.CFOP()));
    escolherUF(f.CmbUFTransp(), m_obj.UFRemetDest());
    escrever(Data, m_obj.DataNota());
    // Mascara_Tudo turns the stored CPF/CNPJ into the masked form the box shows.
    escrever(Cnpj, ModPelk::Mascara_Tudo(m_obj.CNPJRemetDest()));
    for (const CampoValor &v : Valores)
        escrever(v.caixa, (m_obj.*v.ler)().padrao());
    // The stored direction stands over the one the CFOP's rule chose.
    (m_obj.TipoOperacao() == 2 ? m_saida : m_entrada)->setChecked(true);
    // Set last, after all the boxes; this sheet connects no handler to the cancel box.
    m_cancelar->setChecked(m_obj.Cancelada() == 1);
}

// ---- delete -------------------------------------------------------------------------------------

QString FichaTransporte::perguntaExclusao() const
{
    return QStringLiteral("Deseja realmente excluir a Nota Fiscal No.: ") + QString::number(m_obj.Num_Nota())
           + QStringLiteral(" Modelo:") + m_obj.Modelo() + QStringLiteral(" Serie: ") + m_obj.Serie()
           + QStringLiteral(" Sub_Serie: ") + m_obj.SubSerie();
}

Efeito FichaTransporte::excluirDocumento()
{
    // The delete is addressed by the declaration and the number, model, series and sub-series
    // only.
    return efeitoDoComando(
        m_obj.Excluir_Nota(form().chave(), m_obj.Num_Nota(), m_obj.Modelo(), m_obj.Serie(), m_obj.SubSerie()));
}

QString FichaTransporte::mensagemExcluido() const
{
    return QStringLiteral("Nota Fiscal excluída com Sucesso");
}

QString FichaTransporte::mensagemFalhaExclusao() const
{
    return QStringLiteral("Não foi possível excluir a nota");
}

// ---- the list -----------------------------------------------------------------------------------

namespace {

// A row's key: NUM_NOTA, MODELO, SERIE, SUB_SERIE, UF_DESTINATARIO, CNPJ_DESTINATARIO as stored. The
// order follows the table's key.
const ConsultaDocumentos &consultaTransporte()
{
    using T = ListView::TipoValor;
    // Built once, on the first call. Eight column types match the eight selected columns after
    // rowid. The key indices 0 to 3, 5 and 6 skip the CFOP column (4), giving the six-part key
    // buscarDocumento expects.
    static const ConsultaDocumentos c{
        QStringLiteral("Carrega_List_Notas_Trans"),
        QStringLiteral("PELK_NF_TRANSPORTE"),
        QStringLiteral("rowid"),
        QStringLiteral("SELECT rowid, NUM_NOTA, MODELO, SERIE, SUB_SERIE, CFOP, UF_DESTINATARIO, CNPJ_DESTINATARIO,"
                       " VAL_TOT_NOTA FROM PELK_NF_TRANSPORTE WHERE IE = ? AND PERIODO = ? AND TIPO_DECLARACAO = ?"),
        QStringLiteral("ORDER BY NUM_NOTA, MODELO, SERIE, SUB_SERIE, UF_DESTINATARIO, CNPJ_DESTINATARIO"),
        {{&Dec0003::LsvNFtrans,
          5,
          {{T::Numero}, {T::Texto}, {T::Texto}, {T::Texto}, {T::Numero}, {T::Texto}, {T::Texto, cnpjLista}, {T::Moeda}},
          {{0}, {1}, {2}, {3}, {5}, {6}},
          {{0}, {1}, {2}, {3}, {5}, {6}}}},
        colunasEmOrdem(8),
        reselecionarNaFicha(formulario::FichaTransporte)};
    return c;
}

}  // namespace

bool Carrega_List_Notas_Trans(Dec0003 &f)
{
    // preencherLista runs the query for the current declaration and fills LsvNFtrans by the
    // settings above.
    return preencherLista(f, consultaTransporte());
}

void registrarFichaTransporte(formulario::ProcedimentosDocumentos &p)
{
    using namespace formulario;
    // With formulario's names brought in, the bare name FichaTransporte would be ambiguous between
    // the sheet identifier and this class; both uses are therefore qualified.
    p.Confirmar_Tab_05 = registrarFichaDocumento<documentos::FichaTransporte>(formulario::FichaTransporte);
    p.Carrega_List_Notas_Trans = [](Dec0003 &f) { return Carrega_List_Notas_Trans(f); };
}

}  // namespace pelk::documentos
