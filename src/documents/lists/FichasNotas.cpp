/*
 * Builds and runs the two invoice sheets of the declaration form, incoming (tipoNota 1) and
 * outgoing (any other value), through one class that picks a Nomes table of control names. That
 * table steers every step: montar lays the page out by those names, ligarRegras wires the field
 * rules to the same names, and the save and load overrides read or write the boxes through them.
 * Saving fills the PELK_Notas_Fiscais record m_obj from the boxes, checks it and then inserts or
 * updates it. Loading turns a list row's eight-part key back into m_obj and then into the boxes.
 * Both list views are filled by one query whose rows are split between them by TIPO.
 */
#include "FichasNotas.h"

#include "CargaTributaria.h"
#include "Contexto.h"
#include "Dec0003.h"
#include "Erro.h"
#include "FiltrosValores.h"
#include "ModPelk.h"
#include "MontagemFicha.h"
#include "ReacoesCampos.h"
#include "RegrasCFOP.h"
#include "RegrasCNPJModelo.h"
#include "RegrasData.h"
#include "ValidadoresDocumentos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace pelk::documentos {

using formulario::Dec0003;
using NF = PELK_Notas_Fiscais;

namespace {

// The CNPJ stored when the party box is left empty, and for every cancelled outgoing invoice.
const QString CnpjVazio = QStringLiteral("00.000.000/0000-00");

}  // namespace

// The controls of one sheet by their names.
struct FichaNotas::Nomes {
    // An amount box of the sheet, the caption it is named by in messages and its record property.
    struct CampoMoeda {
        // Object name of the box, looked up on the form by nome.
        const char *caixa;
        // Caption passed to recusarValor when the box holds text that is not an amount.
        const char *rotulo;
        // Getter mostrarDocumento calls to write the box; the setter below is what
        // preencherRegistro calls to store it.
        Moeda (NF::*ler)() const;
        void (NF::*gravar)(Moeda);
    };

    // Control names are positional and must follow this member order in NomesEntrada and
    // NomesSaida. A nullptr marks a control the sheet lacks: the outgoing sheet has no entry date
    // and the incoming sheet has no cancelled box.
    const char *numero, *modelo, *serie, *subserie;
    const char *emissao, *entrada, *cancelada;
    const char *cfop, *descricao, *botaoCfop, *cnpj;
    const char *frameNota, *frameParte, *frameImposto;
    // The read-only burden figure box; it takes the twelfth place of the tax grid and is saved
    // through setVal_aliquota.
    const char *aliquota;
    CampoMoeda total;
    // The amounts of the "Apuração do Imposto" frame in its three rows, four per row (the last
    // row's fourth place is the burden figure).
    CampoMoeda valores[11];
    // Selectors handed to the shared rule functions (sairModelo, sairCNPJ, cargaTributaria,
    // sairUFNota) so that they apply the rules of this sheet.
    FolhaModelo folhaModelo;
    CaixaCNPJ caixaCnpj;
    FolhaCarga folhaCarga;
    FolhaNota folhaNota;
};

namespace {

// Money boxes: the same record properties on both sheets.
#define VALORES(base, icms, isentas, outros, bsubst, isubst, desp, frete, ipi, ipiis, ipiout, icmsRotulo)            \
    {                                                                                                                \
        {base, "Base de calculo", &NF::Val_Base_Calculo, &NF::setVal_Base_Calculo},                                  \
            {icms, icmsRotulo, &NF::Val_ICMS_Calc, &NF::setVal_ICMS_Calc},                                          \
            {isentas, "Isentas/Não Tributadas", &NF::Val_Isentas, &NF::setVal_Isentas},                              \
            {outros, "Outros", &NF::Val_Outras, &NF::setVal_Outras},                                                 \
            {bsubst, "Base de Calculo Subst.", &NF::Val_Base_Subst, &NF::setVal_Base_Subst},                         \
            {isubst, "ICMS Retido", &NF::Val_ICMS_Subst, &NF::setVal_ICMS_Subst},                                    \
            {desp, "Despesas Acessórias", &NF::Val_Desp_Acessorias, &NF::setVal_Desp_Acessorias},                    \
            {frete, "Frete", &NF::Val_Frete, &NF::setVal_Frete},                                                     \
            {ipi, "Valor do IPI", &NF::Val_Ipi_pago, &NF::setVal_Ipi_pago},                                          \
            {ipiis, "Isentas", &NF::Val_IPI_Isentos, &NF::setVal_IPI_Isentos},                                       \
            {ipiout, "Outros", &NF::Val_IPI_Outros, &NF::setVal_IPI_Outros},                                         \
    }

// The incoming sheet has no cancelled box, so that name is nullptr, and its ICMS amount is
// captioned as a credit.
const FichaNotas::Nomes NomesEntrada{
    "TxtNumNota", "TxtModelo", "TxtSerie", "TxtSubSerie",
    "MskDataEmissao", "MskDataEntrada", nullptr,
    "TxtCFOPEntrada", "TxtDescCFOP", "Command1", "TxtCnpjRemet",
    "Frame4", "Frame7", "FrameEntrada",
    "TxtAliquota",
    {"TxtTotalNota", "Total da Nota por CFOP", &NF::Val_Tot_Nota, &NF::setVal_Tot_Nota},
    VALORES("TxtValBaseCalculo", "TxtValICMSRetido", "TxtValIsentas", "TxtValOutros", "TxtBaseSubst",
            "txtValIcmsSubst", "TxtDespesas", "TxtFrete", "TxtValIPI", "TxtIPIisentas", "TxtIPIOutros",
            "ICMS Crédito"),
    FolhaModelo::Entrada, CaixaCNPJ::Entrada, FolhaCarga::Entrada, FolhaNota::Entrada,
};

// The outgoing sheet has no entry-date box, so that name is nullptr, and its ICMS amount is
// captioned as a debit.
const FichaNotas::Nomes NomesSaida{
    "txtSNumNota", "txtSModelo", "txtSSerie", "txtSSub_Serie",
    "MskSEmissao", nullptr, "ChkCancelada",
    "TxtCFOPSaida", "TxtDescCFOPS", "Command2", "txtSCNPJDest",
    "Frame6", "Frame5", "FrameSaida",
    "TxtSAliquota",
    {"txtSTotalNota", "Total da Nota por CFOP", &NF::Val_Tot_Nota, &NF::setVal_Tot_Nota},
    VALORES("TxtSVal_Base_calculo", "txtSvalICMSRet", "txtSIsentas", "TxtSOutros", "txtSBaseSubst",
            "TxtSValICMSSubst", "txtSDespesa", "TxtSFrete", "TxtSValIPI", "TxtSipiIsentas", "txtSIPIOutros",
            "ICMS  Débito"),
    FolhaModelo::Saida, CaixaCNPJ::Saida, FolhaCarga::Saida, FolhaNota::Saida,
};

#undef VALORES

QString nome(const char *n)
{
    return QLatin1String(n);
}

// Captions of the three rows of the tax frame, indexed by row 0 to 2 in montar; built once on
// first use.
const QStringList &TituloLinhas()
{
    static const QStringList t = {QStringLiteral("ICMS Próprio"), QStringLiteral("Subst. Trib"), QStringLiteral("IPI")};
    return t;
}

// The figure box of the burden: what the base and ICMS boxes give (empty when nothing is due).
QString figura(FolhaCarga folha, const QString &base, const QString &icms)
{
    // Only the figure is kept here, for recalcularCarga; the leave check in ligarRegras uses the
    // whole result and its ok flag.
    return cargaTributaria(folha, base, icms).figura;
}

}  // namespace

// ---- construction -------------------------------------------------------------------------------

FichaNotas::FichaNotas(Dec0003 &form, QWidget *pagina, int tipoNota)
    : FichaDocumento(form, tipoNota == 1 ? formulario::FichaEntradas : formulario::FichaSaidas,
                     tipoNota == 1 ? form.LtvEntradas() : form.LtvSaidas(),
                     tipoNota == 1 ? NomesFicha{QStringLiteral("Confirmar_Tab_01"), QStringLiteral("LtvEntradas_ItemClick")}
                                   : NomesFicha{QStringLiteral("Confirmar_Tab_02"), QStringLiteral("LtvSaidas_ItemClick")}),
      m_tipo(tipoNota),
      m_n(tipoNota == 1 ? NomesEntrada : NomesSaida)
{
    // montar must run first because ligarRegras finds every box by name on the form, and those
    // boxes only exist once they are built.
    montar(pagina);
    ligarRegras();
}

void FichaNotas::montar(QWidget *pagina)
{
    using namespace montagem;
    Dec0003 &f = form();
    auto *principal = leiauteDaPagina(pagina);

    // "Dados da Nota Fiscal".
    auto *frameNota = new QGroupBox(QStringLiteral("Dados da Nota Fiscal"), pagina);
    frameNota->setObjectName(nome(m_n.frameNota));
    auto *gNota = new QGridLayout(frameNota);
    auto *numero = novaCaixa(nome(m_n.numero), frameNota, digitos(7));
    auto *modelo = novaCaixa(nome(m_n.modelo), frameNota, digitos(2), 2);
    auto *serie = novaCaixa(nome(m_n.serie), frameNota, digitos(3), 3);
    auto *subserie = novaCaixa(nome(m_n.subserie), frameNota, digitos(3), 3);
    auto *cfop = novaCaixa(nome(m_n.cfop), frameNota, digitos(6), 6);
    auto *descricao = novaCaixa(nome(m_n.descricao), frameNota);
    // The description is never typed; it is filled by the CFOP look-up when the CFOP box is left,
    // and by mostrarDocumento.
    larguraDeDescricao(descricao);
    tornarSomenteLeitura(descricao);
    QPushButton *botao = nullptr;
    // The button is handed back through the last argument, and definirInterface receives it at the
    // end of montar.
    QHBoxLayout *linhaDoCfop = linhaCfop(cfop, descricao, nome(m_n.botaoCfop), botao);
    auto *total = caixaValor(nome(m_n.total.caixa), frameNota);

    // Each field advances col, so the CFOP column comes after whatever the sheet adds. On the
    // incoming sheet, number, model, series, sub-series and total take columns 0 to 4, so the CFOP
    // is at column 5. On the outgoing sheet, the emission date takes column 4 and the cancelled
    // box column 5, so the CFOP is at column 6.
    int col = 0;
    campo(gNota, 0, col++, QStringLiteral("Número da Nota"), numero);
    campo(gNota, 0, col++, QStringLiteral("Modelo"), modelo);
    campo(gNota, 0, col++, QStringLiteral("Série"), serie);
    campo(gNota, 0, col++, QStringLiteral("Sub-Serie"), subserie);
    // The sub-series is kept for invoices that come with one (imports) but not shown.
    subserie->hide();
    // col - 1 is the sub-series column (3). Whatever campo put at row 0 of that column is hidden
    // too, so the column shows nothing.
    if (QWidget *r = gNota->itemAtPosition(0, col - 1)->widget())
        r->hide();
    QLineEdit *emissaoSaida = nullptr;
    QCheckBox *cancelada = nullptr;
    if (entrada()) {
        campo(gNota, 0, col++, QStringLiteral("Total da Nota por CFOP"), total);
    } else {
        emissaoSaida = novaCaixaData(nome(m_n.emissao), frameNota);
        campo(gNota, 0, col++, QStringLiteral("Data Emissão"), emissaoSaida);
        cancelada = new QCheckBox(QStringLiteral("Nota Cancelada"), frameNota);
        cancelada->setObjectName(nome(m_n.cancelada));
        // Kept only on the outgoing sheet; validar, preencherRegistro and mostrarDocumento touch
        // it only when entrada() is false.
        m_cancelada = cancelada;
        gNota->addWidget(cancelada, 1, col++);
    }
    auto *rotuloCfop = new QLabel(QStringLiteral("CFOP"), frameNota);
    rotuloCfop->setBuddy(cfop);
    gNota->addWidget(rotuloCfop, 0, col);
    gNota->addLayout(linhaDoCfop, 1, col);
    // The CFOP column takes the spare width of the frame.
    gNota->setColumnStretch(col, 1);

    // The other party (and, on the outgoing sheet, the total), one field under the other so the
    // UF box shows its entries whole and the tax frame beside keeps its room.
    auto *frameParte = new QGroupBox(pagina);
    frameParte->setObjectName(nome(m_n.frameParte));
    auto *gParte = new QGridLayout(frameParte);
    QComboBox *uf = entrada() ? f.cmbUFRem() : f.CmbSUFDest();
    // The UF combo belongs to the form and is moved into this frame; the sheet reads it through
    // the form accessor.
    uf->setParent(frameParte);
    larguraDasEntradas(uf);
    uf->setToolTip(QStringLiteral("UF do emitente / destinatário"));
    // The limit of 18 matches the length of the masked form that CnpjVazio shows.
    auto *cnpj = novaCaixa(nome(m_n.cnpj), frameParte, amostra(AmostraCNPJ), 18);
    campo(gParte, 0, 0, QStringLiteral("UF"), uf, QString(), 2);
    campo(gParte, 2, 0, QStringLiteral("CPF/CNPJ"), cnpj, QString(), 2);
    if (entrada()) {
        auto *emissao = novaCaixaData(nome(m_n.emissao), frameParte);
        auto *dataEntrada = novaCaixaData(nome(m_n.entrada), frameParte);
        campo(gParte, 4, 0, QStringLiteral("Data Emissão"), emissao);
        campo(gParte, 4, 1, QStringLiteral("Data de Entrada"), dataEntrada);
    } else {
        campo(gParte, 4, 0, QStringLiteral("Total da Nota por CFOP"), total, QString(), 2);
    }
    // Pushes the fields to the top of the frame when it is taller than they are.
    gParte->setRowStretch(6, 1);
    principal->addWidget(frameNota);

    // "Apuração do Imposto": three rows of four.
    auto *frameImposto = new QGroupBox(QStringLiteral("Apuração do Imposto"), pagina);
    frameImposto->setObjectName(nome(m_n.frameImposto));
    auto *gImposto = new QGridLayout(frameImposto);
    gImposto->setHorizontalSpacing(10);
    gImposto->setVerticalSpacing(2);
    // Each row's title sits at the odd grid row linha*2+1 in column 0, and its four fields sit at
    // the even row linha*2 in columns 1 to 4.
    for (int linha = 0; linha < 3; ++linha) {
        auto *titulo = new QLabel(TituloLinhas().at(linha), frameImposto);
        QFont fonte = titulo->font();
        fonte.setBold(true);
        titulo->setFont(fonte);
        gImposto->addWidget(titulo, linha * 2 + 1, 0);
        for (int i = 0; i < 4; ++i) {
            const int indice = linha * 4 + i;
            QLineEdit *caixa = nullptr;
            QString rotulo;
            // Indices 0 to 10 are the amounts. Index 11 (row 2, place 3) is the burden figure,
            // which is right-aligned and read-only.
            if (indice < 11) {
                caixa = caixaValor(nome(m_n.valores[indice].caixa), frameImposto);
                rotulo = QString::fromUtf8(m_n.valores[indice].rotulo);
            } else {
                caixa = caixaValor(nome(m_n.aliquota), frameImposto);
                caixa->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
                tornarSomenteLeitura(caixa);
                rotulo = QStringLiteral("Carga Trib. Efetiva (%)");
            }
            campo(gImposto, linha * 2, i + 1, rotulo, caixa);
        }
    }
    // The empty column 5 absorbs the spare width so the amount columns keep their size.
    gImposto->setColumnStretch(5, 1);
    auto *meio = new QHBoxLayout;
    meio->addWidget(frameParte);
    // The tax frame grows with the window while the party frame keeps its own width.
    meio->addWidget(frameImposto, 1);
    principal->addLayout(meio);

    colocarLista(principal, pagina);

    // Tab order of the sheet.
    QList<QWidget *> ordem;
    // controle may find nothing for a name, so the entries of ordem can be null.
    auto por = [&](const char *n) { ordem.append(controle(f, nome(n))); };
    por(m_n.numero);
    por(m_n.modelo);
    por(m_n.serie);
    if (entrada()) {
        por(m_n.total.caixa);
        por(m_n.cfop);
        ordem.append(uf);
        por(m_n.cnpj);
        por(m_n.emissao);
        por(m_n.entrada);
    } else {
        por(m_n.emissao);
        por(m_n.cancelada);
        por(m_n.cfop);
        ordem.append(uf);
        por(m_n.cnpj);
        por(m_n.total.caixa);
    }
    for (const Nomes::CampoMoeda &v : m_n.valores)
        por(v.caixa);
    // Tab order is set pair by pair, and any pair with a missing control is skipped. The order
    // follows each sheet's layout: the total comes before the CFOP on the incoming sheet and after
    // the CNPJ on the outgoing one.
    for (int i = 1; i < ordem.size(); ++i)
        if (ordem.at(i - 1) && ordem.at(i))
            QWidget::setTabOrder(ordem.at(i - 1), ordem.at(i));
    definirInterface({frameNota, frameParte, frameImposto}, numero, botao, cfop, descricao);
}

// ---- field rules --------------------------------------------------------------------------------

QString FichaNotas::texto(const char *n) const
{
    // A null name, that is a control this sheet lacks, reads as empty text and is not looked up.
    if (!n)
        return QString();
    return textoCampo(form(), nome(n));
}

void FichaNotas::recalcularCarga()
{
    // Rewritten from the current base (valores[0]) and ICMS (valores[1]) texts; nothing happens if
    // the figure box is not found.
    if (QLineEdit *fig = caixa(form(), nome(m_n.aliquota)))
        fig->setText(figura(m_n.folhaCarga, texto(m_n.valores[0].caixa), texto(m_n.valores[1].caixa)));
}

void FichaNotas::ligarRegras()
{
    Dec0003 &f = form();
    configurarCaixasNumericas(f, ficha());
    QComboBox *uf = entrada() ? f.cmbUFRem() : f.CmbSUFDest();
    QLineEdit *cfop = caixa(f, nome(m_n.cfop));
    QLineEdit *modelo = caixa(f, nome(m_n.modelo));
    QLineEdit *cnpj = caixa(f, nome(m_n.cnpj));
    QLineEdit *desc = caixa(f, nome(m_n.descricao));

    // CFOP: its keys, the UF choice cleared by every change, the look-up on leaving.
    const bool ent = entrada();
    // ent is captured by value, so each sheet keeps its own key filter.
    filtrarTeclas(cfop, [ent](qint16 tecla, const QString &atual) {
        return ent ? filtroCFOPEntrada(tecla, atual) : filtroCFOPSaida(tecla, atual);
    });
    // Every CFOP change, whether typed or written by code, empties the UF choice, so a UF picked
    // for an earlier CFOP does not survive.
    connect(cfop, &QLineEdit::textChanged, uf, [uf] { uf->setCurrentIndex(-1); });
    aoSair(cfop, [this, cfop, desc, uf, ent] {
        // The outgoing look-up also depends on the current tax regime taken from Contexto.
        const ResultadoCFOP r =
            ent ? sairCFOPEntrada(cfop->text()) : sairCFOPSaida(cfop->text(), Contexto::atual().regime());
        // The normalised text is written first, and only when it differs, because writing it
        // clears the UF. The UF the look-up proposes is therefore chosen after the text is
        // written.
        if (r.texto && cfop->text() != *r.texto)
            cfop->setText(*r.texto);
        if (r.descricao)
            mostrarDescricao(desc, r.descricao->trimmed());
        if (r.uf)
            escolherUF(uf, *r.uf);
        // The text has already been written above, so it is removed from the copy before aplicar
        // handles the rest of the result.
        Resultado resto = r;
        resto.texto.reset();
        aplicar(form(), resto);
    });

    // UF against the CFOP's first digit.
    aoSair(uf, [this, cfop, uf] {
        const ResultadoCFOP r = sairUFNota(m_n.folhaNota, cfop->text(), uf->currentText());
        if (r.uf)
            escolherUF(uf, *r.uf);
        aplicar(form(), r);
    });

    // Model and CNPJ/CPF.
    aoSair(modelo, [this, modelo] { aplicar(form(), sairModelo(m_n.folhaModelo, modelo->text()), modelo); });
    filtrarTeclasCNPJ(cnpj);
    // On entry the box is switched to the editing form that textoAoEntrarCNPJ gives, and only when
    // it differs, so an unchanged box emits no textChanged.
    aoEntrar(cnpj, [cnpj] {
        const QString digitos = textoAoEntrarCNPJ(cnpj->text());
        if (cnpj->text() != digitos)
            cnpj->setText(digitos);
    });
    // On leaving, sairCNPJ judges the text for this sheet, and aplicar receives the box as well as
    // the result.
    aoSair(cnpj, [this, cnpj] { aplicar(form(), sairCNPJ(m_n.caixaCnpj, cnpj->text()), cnpj); });

    // Dates.
    if (ent) {
        QLineEdit *emissao = caixa(f, nome(m_n.emissao));
        QLineEdit *dataEntrada = caixa(f, nome(m_n.entrada));
        aoSair(emissao, [this, emissao] {
            const ContextoRegras ctx = ContextoRegras::atual();
            // The emission date is judged against the declaration's period and today's date, both
            // read at the moment the box is left.
            aplicar(form(), sairData(CaixaData::EmissaoEntrada, textoData(emissao), ctx.periodo, ctx.hoje), emissao);
        });
        aoSair(dataEntrada, [this, dataEntrada, emissao] {
            const ContextoRegras ctx = ContextoRegras::atual();
            // The entry date also receives the emission date's text, so the two dates can be
            // checked against each other.
            aplicar(form(),
                    sairData(CaixaData::Entrada, textoData(dataEntrada), ctx.periodo, ctx.hoje, textoData(emissao)),
                    dataEntrada);
        });
    } else {
        QLineEdit *emissao = caixa(f, nome(m_n.emissao));
        aoSair(emissao, [this, emissao] {
            const ContextoRegras ctx = ContextoRegras::atual();
            aplicar(form(), sairData(CaixaData::EmissaoSaida, textoData(emissao), ctx.periodo, ctx.hoje), emissao);
        });
    }

    // The tax burden follows its base and ICMS at every change; leaving either box above 35 %
    // warns and sends the user to the ICMS box.
    for (const char *n : {m_n.valores[0].caixa, m_n.valores[1].caixa}) {
        // Both boxes share one handler, because the figure needs both values whichever box
        // changed.
        QLineEdit *c = caixa(f, nome(n));
        connect(c, &QLineEdit::textChanged, this, [this] { recalcularCarga(); });
        aoSair(c, [this] {
            const ResultadoCarga r =
                cargaTributaria(m_n.folhaCarga, texto(m_n.valores[0].caixa), texto(m_n.valores[1].caixa));
            // Only a failed check is applied; a burden within range leaves the user in place.
            if (!r.ok)
                aplicar(form(), r);
        });
    }
}

// ---- save ---------------------------------------------------------------------------------------

Resultado FichaNotas::validar()
{
    // Each check starts from a fresh snapshot of the rule context (period and today).
    const ContextoRegras ctx = ContextoRegras::atual();
    Dec0003 &f = form();
    // Each sheet's fields go to their own validator. The incoming set includes the entry date and
    // the sender UF; the outgoing set includes the cancelled state and the recipient UF.
    if (entrada()) {
        CamposNotaEntrada c;
        c.numero = texto(m_n.numero);
        c.modelo = texto(m_n.modelo);
        c.serie = texto(m_n.serie);
        c.cfop = texto(m_n.cfop);
        c.dataEmissao = texto(m_n.emissao);
        c.dataEntrada = texto(m_n.entrada);
        c.uf = f.cmbUFRem()->currentText();
        c.cnpj = texto(m_n.cnpj);
        c.valores = valoresDaFicha(f, ficha());
        return Validar_Nota_Entrada(c, ctx);
    }
    CamposNotaSaida c;
    c.numero = texto(m_n.numero);
    c.modelo = texto(m_n.modelo);
    c.serie = texto(m_n.serie);
    c.dataEmissao = texto(m_n.emissao);
    c.cancelada = m_cancelada->isChecked();
    c.cfop = texto(m_n.cfop);
    c.uf = f.CmbSUFDest()->currentText();
    c.cnpj = texto(m_n.cnpj);
    c.valores = valoresDaFicha(f, ficha());
    return Validar_Nota_Saida(c, ctx);
}

bool FichaNotas::preencherRegistro()
{
    Dec0003 &f = form();
    // The declaration key (IE, period, type) and the sheet's TIPO come first, since they form part
    // of the record's key.
    const formulario::ChaveDeclaracao k = f.chave();
    m_obj.setIE(qint32(k.ie));
    m_obj.setPeriodo(k.periodo.numero());
    m_obj.setTipo_Declaracao(qint16(int(k.tipo)));
    m_obj.setTipoNota(qint16(m_tipo));

    // The number reaches the record as a number: digits only.
    const QString numero = texto(m_n.numero).trimmed();
    // For example, "0123" is stored as 123, "12a" is refused, and an empty box is stored as 0.
    if (!numero.isEmpty() && !somenteDigitos(numero))
        return recusarValor(nome(m_n.numero), QStringLiteral("Número da Nota"));
    m_obj.setNum_Nota(numero.isEmpty() ? 0 : numero.toInt());
    // Stored trimmed, so also looked up trimmed; the model as its box shows it once left ("01"
    // for a typed 1).
    const QString modelo = texto(m_n.modelo).trimmed();
    // An empty model stays empty and is not padded.
    m_obj.setModelo(modelo.isEmpty() ? modelo : padronizarModelo(modelo));
    m_obj.setSerie(texto(m_n.serie).trimmed());
    m_obj.setSubSerie(texto(m_n.subserie).trimmed());

    const QString emissao = texto(m_n.emissao);
    m_obj.setDataNota(emissao);
    // The outgoing sheet has no entry date, so its emission date is stored in both fields.
    m_obj.setDataEntrada(entrada() ? texto(m_n.entrada) : emissao);
    m_obj.setCFOP(qint32(numeroCFOP(texto(m_n.cfop))));

    // Only outgoing invoices write Cancelada, as the text "1" or "0".
    const bool cancelada = !entrada() && m_cancelada->isChecked();
    if (!entrada())
        m_obj.setCancelada(cancelada ? QStringLiteral("1") : QStringLiteral("0"));
    const QString cnpj = texto(m_n.cnpj).trimmed();
    // A cancelled invoice ignores the party boxes: it stores the state's own UF and the empty
    // CNPJ.
    if (cancelada) {
        m_obj.setUFRemetDest(UFEstado);
        m_obj.setCNPJRemetDest(CnpjVazio);
    } else {
        m_obj.setUFRemetDest((entrada() ? f.cmbUFRem() : f.CmbSUFDest())->currentText());
        m_obj.setCNPJRemetDest(cnpj.isEmpty() ? CnpjVazio : cnpj);
    }

    // Amounts: an empty box is 0, a text that is no amount is refused.
    auto valor = [&](const char *caixa, const char *rotulo, void (NF::*gravar)(Moeda)) {
        const std::optional<Moeda> m = lerCaixaValor(texto(caixa));
        if (!m)
            return recusarValor(nome(caixa), QString::fromUtf8(rotulo));
        (m_obj.*gravar)(*m);
        return true;
    };
    // The boxes are read in order: total, the eleven amounts, then the burden. The first refused
    // box stops the save, and the boxes after it are not read.
    if (!valor(m_n.total.caixa, m_n.total.rotulo, m_n.total.gravar))
        return false;
    for (const Nomes::CampoMoeda &v : m_n.valores)
        if (!valor(v.caixa, v.rotulo, v.gravar))
            return false;
    if (!valor(m_n.aliquota, "Carga Trib. Efetiva (%)", &NF::setVal_aliquota))
        return false;

    // The record's own check (four-digit CFOP unless the outgoing invoice is cancelled).
    if (!m_obj.Validar()) {
        MsgBox(QStringLiteral("O CFOP deve ter quatro dígitos: a nota não foi gravada."), Botoes::Ok, Icone::Exclamacao,
               TituloAviso);
        focar(f, nome(m_n.cfop));
        return false;
    }
    return true;
}

bool FichaNotas::existe()
{
    // Looks up the record as just filled, with argument 1; buscarDocumento uses 0.
    return m_obj.Buscar(1);
}

Efeito FichaNotas::gravar(bool incluir)
{
    if (incluir)
        return efeitoDoComando(m_obj.Incluir_Dados());
    // The row to update is found by the declaration key plus the TIPO, number, model, series and
    // sub-series that m_obj now holds, all filled from the boxes by preencherRegistro.
    return efeitoDoComando(m_obj.Alterar_Dados(form().chave(), QString::number(m_obj.TipoNota()), m_obj.Num_Nota(),
                                               m_obj.Modelo(), m_obj.Serie(), m_obj.SubSerie()));
}

QString FichaNotas::mensagemGravado(bool incluir) const
{
    // An insert on the outgoing sheet has its own message text; every other case gets the second
    // one.
    if (!entrada() && incluir)
        return QStringLiteral("Dados Guadados com sucesso");
    return QStringLiteral("Dados Guardados com sucesso");
}

void FichaNotas::recarregarLista()
{
    // Reloads both lists, because one query fills the two of them.
    form().Carrega_List_Notas();
}

// ---- load ---------------------------------------------------------------------------------------

// The key a list row keeps: TIPO, NUM_NOTA, MODELO, SERIE, SUB_SERIE, CFOP, UF_REMET_DEST,
// CNPJ_REMET_DEST as stored.
bool FichaNotas::buscarDocumento(const ChaveDocumento &chave)
{
    // Rejects keys that do not have eight parts, or whose TIPO belongs to the other sheet. For
    // example, a key starting with "2" on the incoming sheet (m_tipo 1) returns false.
    if (chave.size() != 8 || chave.at(0).toInt() != m_tipo)
        return false;
    const formulario::ChaveDeclaracao k = form().chave();
    m_obj.setIE(qint32(k.ie));
    m_obj.setPeriodo(k.periodo.numero());
    m_obj.setTipo_Declaracao(qint16(int(k.tipo)));
    m_obj.setTipoNota(qint16(m_tipo));
    m_obj.setNum_Nota(chave.at(1).toInt());
    m_obj.setModelo(chave.at(2));
    m_obj.setSerie(chave.at(3));
    m_obj.setSubSerie(chave.at(4));
    m_obj.setCFOP(chave.at(5).toInt());
    m_obj.setUFRemetDest(chave.at(6));
    m_obj.setCNPJRemetDest(chave.at(7));
    // On success m_obj holds the stored document, and mostrarDocumento then shows it.
    return m_obj.Buscar(0);
}

void FichaNotas::mostrarDocumento()
{
    Dec0003 &f = form();
    auto escrever = [&](const char *n, const QString &t) {
        if (QLineEdit *c = caixa(f, nome(n)))
            c->setText(t);
    };
    escrever(m_n.numero, QString::number(m_obj.Num_Nota()));
    escrever(m_n.modelo, m_obj.Modelo());
    escrever(m_n.serie, m_obj.Serie());
    escrever(m_n.subserie, m_obj.SubSerie());
    // Writing the CFOP clears the UF choice, so the UF comes after it.
    escrever(m_n.cfop, m_obj.CFOP() == 0 ? QString() : formatoCFOP(QString::number(m_obj.CFOP())));
    // A CFOP of 0 leaves both the CFOP box and its description empty.
    mostrarDescricao(caixa(f, nome(m_n.descricao)), m_obj.CFOP() == 0 ? QString() : descricaoCFOP(m_obj.CFOP()));
    escolherUF(entrada() ? f.cmbUFRem() : f.CmbSUFDest(), m_obj.UFRemetDest());
    escrever(m_n.emissao, m_obj.DataNota());
    if (entrada())
        escrever(m_n.entrada, m_obj.DataEntrada());
    // The stored CNPJ is shown through Mascara_Tudo.
    escrever(m_n.cnpj, ModPelk::Mascara_Tudo(m_obj.CNPJRemetDest()));
    escrever(m_n.total.caixa, (m_obj.*m_n.total.ler)().padrao());
    for (const Nomes::CampoMoeda &v : m_n.valores)
        escrever(v.caixa, (m_obj.*v.ler)().padrao());
    escrever(m_n.aliquota, m_obj.Val_aliquota().padrao());
    if (!entrada())
        m_cancelada->setChecked(m_obj.Cancelada().trimmed().toInt() == 1);
}

// ---- delete -------------------------------------------------------------------------------------

QString FichaNotas::perguntaExclusao() const
{
    // The question names the document by the number, model, series and sub-series of the record
    // just loaded.
    return (entrada() ? QStringLiteral("Deseja realmente excluir a Nota Fiscal: ")
                      : QStringLiteral("Deseja Realmente Excluir a Nota Fiscal: "))
           + QString::number(m_obj.Num_Nota()) + QStringLiteral(" Modelo:") + m_obj.Modelo() + QStringLiteral(" Serie: ")
           + m_obj.Serie() + QStringLiteral(" Sub_Serie: ") + m_obj.SubSerie();
}

Efeito FichaNotas::excluirDocumento()
{
    return efeitoDoComando(m_obj.Excluir_Nota());
}

QString FichaNotas::mensagemExcluido() const
{
    return QStringLiteral("Nota Fiscal excluída com Sucesso");
}

QString FichaNotas::mensagemFalhaExclusao() const
{
    return entrada() ? QStringLiteral("Não foi Possível Excluir a nota") : QStringLiteral("Não foi possível excluir a nota");
}

// ---- the lists ----------------------------------------------------------------------------------

namespace {

// Both invoice lists from one query; TIPO tells a row's list. A row's key: TIPO, NUM_NOTA, MODELO,
// SERIE, SUB_SERIE, CFOP, UF_REMET_DEST, CNPJ_REMET_DEST as stored. The order follows the table's key.
ListaConsulta listaNotas(ListView *(Dec0003::*lista)() const, const char *tipo)
{
    using T = ListView::TipoValor;
    // Read against the row converter below: v[0] to v[7] hold NUM_NOTA, MODELO, SERIE, SUB_SERIE,
    // CFOP, UF, CNPJ and VAL_TOT_NOTA, matching the eight column types. The key is the literal
    // TIPO (marked -1) followed by v[0] to v[6], giving the eight parts that buscarDocumento
    // expects. The last list orders by v[0], v[4], v[1], v[2], v[3], v[5], v[6], which follows the
    // ORDER BY after TIPO.
    return {lista,
            4,
            {{T::Numero}, {T::Texto}, {T::Texto}, {T::Texto}, {T::Numero}, {T::Texto}, {T::Texto, cnpjLista}, {T::Moeda}},
            {{-1, QLatin1String(tipo)}, {0}, {1}, {2}, {3}, {4}, {5}, {6}},
            {{0}, {4}, {1}, {2}, {3}, {5}, {6}}};
}

const ConsultaDocumentos &consultaNotas()
{
    // Filtered by the bound IE, period and declaration type of the open declaration. rowid and
    // TIPO are selected ahead of the shown fields.
    static const ConsultaDocumentos c{
        QStringLiteral("Carrega_List_Notas"),
        QStringLiteral("PELK_NOTAS_FISCAIS"),
        QStringLiteral("rowid"),
        QStringLiteral("SELECT rowid, TIPO, NUM_NOTA, MODELO, SERIE, SUB_SERIE, CFOP, UF_REMET_DEST, CNPJ_REMET_DEST,"
                       " VAL_TOT_NOTA FROM PELK_NOTAS_FISCAIS WHERE IE = ? AND PERIODO = ? AND TIPO_DECLARACAO = ?"),
        QStringLiteral("ORDER BY TIPO, NUM_NOTA, CFOP, MODELO, SERIE, SUB_SERIE, UF_REMET_DEST, CNPJ_REMET_DEST"),
        {listaNotas(&Dec0003::LtvEntradas, "1"), listaNotas(&Dec0003::LtvSaidas, "2")},
        [](const QSqlQuery &q, QVariant *v) {
            // Query columns 2 to 9 go to v[0] to v[7], skipping rowid and TIPO. The return value
            // picks the list: 0 for TIPO "1", 1 for TIPO "2", and -1 for any other value.
            for (int i = 0; i < 8; ++i)
                v[i] = q.value(i + 2);
            const QString tipo = q.value(1).toString();
            return tipo == QLatin1String("1") ? 0 : tipo == QLatin1String("2") ? 1 : -1;
        },
        [](Dec0003 &f) {
            // After the fill, each sheet reselects what it had loaded. The entry credits are
            // accumulated only when the assessment procedures are linked and provide that step.
            // Column 4 (the CFOP) is then given its width in both lists.
            for (int ficha : {formulario::FichaEntradas, formulario::FichaSaidas})
                if (FichaDocumento *fd = FichaDocumento::daFicha(f, ficha))
                    fd->reselecionarCarregado();
            const auto *apuracao = formulario::procedimentosLigados<formulario::ProcedimentosApuracao>();
            if (apuracao && apuracao->Acumular_CreditosEntradas)
                f.Acumular_CreditosEntradas();
            for (ListView *l : {f.LtvEntradas(), f.LtvSaidas()})
                if (l->columnCount() > 4)
                    l->setColumnWidth(4, l->pixelsFromTwips(900));
        }};
    return c;
}

}  // namespace

QString consultaListasNotas()
{
    // The SQL text of the lists' query, as textoConsulta builds it from the same description that
    // the fill uses.
    return textoConsulta(consultaNotas());
}

bool Carrega_List_Notas(Dec0003 &f)
{
    // Fills both list views from the one query described above.
    return preencherLista(f, consultaNotas());
}

}  // namespace pelk::documentos
