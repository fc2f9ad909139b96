/*
 * Builds the ECF summary map: one block per fiscal register, one row per PELK_ECF record of the
 * report's declaration key, and a footer of totals for each register. Each row's date and register
 * number drive a second query for that day's tax-situation lines. calcularDiaEcf sorts those lines
 * into rate columns and adds them to dblTotaisECF, and the row's cells are then filled as text.
 * The group header must clear dblTotaisECF before the register's rows add to it, and the group
 * footer prints what they left there. Bound columns show the record itself; every amount cell is
 * set by code.
 */
#include "RptECF.h"

#include "ModPelk.h"
#include "Recordset.h"

#include <QDate>

namespace pelk::livros {

using impressoes::PadraoRelatorio;
using impressoes::PerfilRelatorio;
using relatorios::Alinhamento;
using relatorios::ControleTexto;
using relatorios::Secao;

namespace {

// Accumulator numbers of the columns that have one.
enum : int { Col12 = 1, Col17, Col25, ColTn1, ColTn2, ColIsentas, ColOutras, ColSubst, ColIcms, ColContabil, ColMovimento };

// The 16 columns left to right: heading, detail cell, bound column and format, footer total.
struct ColunaEcf {
    const char *titulo;
    const char *celula;
    // Null for the computed amount columns: their detail cells are not bound but filled by
    // BUSCA_VALORES_DETALHE_ECF.
    const char *dados;
    const char *formato;
    int total;   // accumulator shown under the column, 0 for none
    // bordaColuna adds these widths up to place every border, so a change here moves every column
    // to its right.
    int largura;
};

// Table order is print order; from the sixth entry on, each entry's accumulator picks the footer
// cell printed under it, so moving an entry moves its heading, cell and total together.
const ColunaEcf Colunas[] = {
    {"DATA DO MOVIMENTO", "fldDataMovimento", "DATAEMISSAO", "dd/mm/yyyy", 0, 1000},
    {"COO FINAL", "fldCooFinal", "COOFINAL", "", 0, 800},
    {"CRZ", "fldCrz", "NUMCRZ", "", 0, 650},
    {"MOD DOC", "fldModDoc", "MODELODOC", "", 0, 550},
    {"GRANDE TOTAL (GT)", "fldGrandeTotal", "GTFIMDIA", "#,##0.00", 0, 1450},
    {"MOVIMENTO DO DIA", "txtValMovimento", nullptr, nullptr, ColMovimento, 1080},
    {"OUTRAS ", "txtValOutros", nullptr, nullptr, ColOutras, 1080},
    {"VALOR CONTÁBIL", "txtValContabil", nullptr, nullptr, ColContabil, 1080},
    {"12%", "txtVal12", nullptr, nullptr, Col12, 1080},
    {"17%", "txtVal17", nullptr, nullptr, Col17, 1080},
    {"25%", "txtVal25", nullptr, nullptr, Col25, 1080},
    {"Tn1", "txtValTn1", nullptr, nullptr, ColTn1, 1080},
    {"Tn2", "txtValTn2", nullptr, nullptr, ColTn2, 1080},
    {"ISENTAS OU  NAO TRIBUTADAS", "txtValIsentas", nullptr, nullptr, ColIsentas, 1080},
    {"SUBST. TRIBUTARIA", "txtValSubst", nullptr, nullptr, ColSubst, 1080},
    {"ICMS ACUMULADO", "txtICMSAcum", nullptr, nullptr, ColIcms, 1080},
};
// Counted from the array (16), so a column added above also moves the right edge and adds a
// border.
constexpr int QuantidadeColunas = int(sizeof(Colunas) / sizeof(Colunas[0]));

// Footer cell of each accumulator (index 0 unused).
const char *const CelulasTotais[] = {nullptr,         "txtTot12",      "txtTot17",       "txtTot25",
                                     "txtTotTn1",     "txtTotTn2",     "txtTotIsentas",  "txtTotOutras",
                                     "txtTotSubst",   "txtTotICMSAcum", "txtTotValContabil", "txtTotMovimento"};

// Detail cell of each situation sum (index 0 unused).
const char *const CelulasSituacoes[] = {nullptr,     "txtVal12",      "txtVal17",     "txtVal25", "txtValTn1",
                                        "txtValTn2", "txtValIsentas", "txtValOutros", "txtValSubst"};

constexpr int EsquerdaMapa = 80;

// Left edge of column i (0-based); i == QuantidadeColunas gives the right edge of the last.
int bordaColuna(int i)
{
    int x = EsquerdaMapa;
    for (int c = 0; c < i; ++c)
        x += Colunas[c].largura;
    return x;
}

// Adds a fixed label with its font and alignment; campoMapa below does the same for a field whose
// text comes from a bound column or from code.
ControleTexto &rotuloMapa(Secao &s, const QString &nome, int esq, int topo, int larg, int alt, const QString &texto,
                          double pontos, bool negrito = false, Alinhamento a = Alinhamento::Esquerda)
{
    ControleTexto &c = s.adicionarRotulo(nome, QRect(esq, topo, larg, alt), texto);
    c.fonte.tamanho = pontos;
    c.fonte.negrito = negrito;
    c.alinhamento = a;
    return c;
}

ControleTexto &campoMapa(Secao &s, const QString &nome, int esq, int topo, int larg, int alt, double pontos,
                         bool negrito = false, Alinhamento a = Alinhamento::Esquerda, const QString &dados = {},
                         const QString &formato = {})
{
    ControleTexto &c = s.adicionarCampo(nome, QRect(esq, topo, larg, alt), dados, formato);
    c.fonte.tamanho = pontos;
    c.fonte.negrito = negrito;
    c.alinhamento = a;
    return c;
}

}  // namespace

// Maps a situation code to its accumulator, ignoring case and surrounding spaces: " i " becomes
// "I" and lands in ISENTAS (6). Any other code returns 0, which calcularDiaEcf sends to Tn1 or
// Tn2.
int colunaSituacaoEcf(const QString &situacao)
{
    const QString codigo = situacao.trimmed().toUpper();
    if (codigo == QLatin1String("1200"))
        return Col12;
    if (codigo == QLatin1String("1700"))
        return Col17;
    if (codigo == QLatin1String("2500"))
        return Col25;
    if (codigo == QLatin1String("N") || codigo == QLatin1String("I"))
        return ColIsentas;
    if (codigo == QLatin1String("PREF") || codigo == QLatin1String("ISS") || codigo == QLatin1String("DESC")
        || codigo == QLatin1String("CANC"))
        return ColOutras;
    if (codigo == QLatin1String("F"))
        return ColSubst;
    return 0;
}

// Only a positive amount prints; zero and negative amounts leave the cell empty.
QString valorMapaEcf(const Moeda &valor)
{
    return valor > Moeda() ? valor.padrao() : QString();
}

DiaEcf calcularDiaEcf(const QVector<SituacaoEcf> &linhas, TotaisEcf &totais)
{
    DiaEcf d;
    for (const SituacaoEcf &l : linhas) {
        // An empty amount is an amount of zero: the line still prints whole.
        const Moeda valor = Moeda::deVariant(l.valor);
        int coluna = colunaSituacaoEcf(l.situacao);
        if (coluna == 0)
            // The first rate without a column of its own that carries an amount fills Tn1.
            coluna = d.situacoes[ColTn1].zero() ? ColTn1 : ColTn2;
        // Example: unmapped codes carrying 0.00, 5.00 and 7.00, in that order, put 0.00 and then
        // 5.00 into Tn1, which is still zero when 5.00 arrives. The 7.00 goes to Tn2, as does any
        // later unmapped amount.
        d.situacoes[size_t(coluna)] += valor;
        totais[size_t(coluna)] += valor;
        d.icms += Moeda::deVariant(l.debito);
        d.bruto += valor;
        d.liquido += valor;
    }
    // What is taken off and added up is what the cells show, to the cent; an OUTRAS or ICMS that
    // prints empty counts as nothing.
    const Moeda outras = d.situacoes[ColOutras];
    if (outras > Moeda())
        d.liquido -= outras.arredondada();
    // The situation columns were already added line by line above; only the day's liquido, bruto
    // and icms are added here, once per row.
    totais[ColContabil] += d.liquido;
    totais[ColMovimento] += d.bruto;
    if (d.icms > Moeda())
        totais[ColIcms] += d.icms.arredondada();
    return d;
}

// Lays out every band from Colunas and bordaColuna. The right edge, which is also the print width,
// is 80 + 4,450 + 11 × 1,080 = 16,410.
RptECF::RptECF(QObject *pai)
    : PadraoRelatorio(
          [] {
              PerfilRelatorio p;
              p.nome = QStringLiteral("RptECF");
              p.margemEsquerda = 260;
              p.orientacao = 2;
              return p;
          }(),
          pai)
{
    legenda = QStringLiteral("MAPA RESUMO DE ECF");
    const int direita = bordaColuna(QuantidadeColunas);
    larguraImpressao = direita;
    const Alinhamento c = Alinhamento::Centro;
    const int largura = direita - EsquerdaMapa;

    Secao &ph = cabecalhoPagina();
    ph.altura = 1800;
    rotuloMapa(ph, QStringLiteral("Label1"), EsquerdaMapa, 30, largura, 285, QStringLiteral("ESTADO DO ARDENA"), 12, true, c);
    rotuloMapa(ph, QStringLiteral("Label2"), EsquerdaMapa, 300, largura, 285, QStringLiteral("MORVANDA"), 11, false, c);
    rotuloMapa(ph, QStringLiteral("Label3"), EsquerdaMapa, 585, largura, 285, QStringLiteral("MAPA RESUMO ECF"), 12, false, c);
    ph.adicionarRetangulo(QStringLiteral("Shape1"), QRect(EsquerdaMapa, 960, largura, 720));
    struct Caixa {
        const char *rotulo, *legenda, *campo;
        int esquerda, largura;
        Alinhamento alinhamento;
    };
    // The razão social box is sized from the right edge: 16,410 − 9,700 leaves 6,710, so it ends
    // 100 short of the frame.
    const Caixa caixas[] = {
        {"Label4", "Inscrição Estadual", "Codigo", 200, 2100, Alinhamento::Esquerda},
        {"Label5", "CNPJ/CPF", "Field29", 2500, 2800, Alinhamento::Esquerda},
        {"Label6", "Periodo Referência", "Periodo", 5500, 1600, Alinhamento::Centro},
        {"Label7", "Tipo de Declaração", "Tipo_Declaracao", 7300, 2100, Alinhamento::Esquerda},
        {"Label8", "Razão Social", "nome", 9600, direita - 9700, Alinhamento::Esquerda},
    };
    for (const Caixa &k : caixas) {
        rotuloMapa(ph, QString::fromLatin1(k.rotulo), k.esquerda, 1020, k.largura, 210, QString::fromUtf8(k.legenda), 8);
        // Each value starts 60 to the right of its caption and is that much narrower, so it ends
        // where the caption ends.
        campoMapa(ph, QString::fromLatin1(k.campo), k.esquerda + 60, 1290, k.largura - 60, 255, 9, true, k.alinhamento);
    }

    // One block per register: its number and series, then the column headings.
    Secao &gh = cabecalhoGrupo();
    gh.altura = 1065;
    // The query orders by NUMECF first, so each register's rows come together under one header.
    gh.campoGrupo = QStringLiteral("NUMECF");
    rotuloMapa(gh, QStringLiteral("lblNumEcf"), EsquerdaMapa, 30, 800, 225, QStringLiteral("Nº. ECF:"), 8, true);
    campoMapa(gh, QStringLiteral("fldNumEcf"), EsquerdaMapa + 820, 30, 1400, 225, 8, false, Alinhamento::Esquerda,
              QStringLiteral("NUMECF"));
    rotuloMapa(gh, QStringLiteral("lblSerieEcf"), 2500, 30, 1000, 225, QStringLiteral("Nº. SÉRIE:"), 8, true);
    campoMapa(gh, QStringLiteral("fldSerieEcf"), 3520, 30, 4000, 225, 8, false, Alinhamento::Esquerda,
              QStringLiteral("SERIEECF"));

    // Vertical levels of the heading grid: the top rule, the rule under the first spans, the rule
    // under the base-of-calculation span, and the bottom rule.
    constexpr int topoCabecas = 300, linhaA = 540, linhaB = 780, baseCabecas = 1060;
    int n = 0;
    auto nomeRegra = [&] { return QStringLiteral("LinhaCab%1").arg(++n); };
    gh.adicionarLinha(nomeRegra(), EsquerdaMapa, topoCabecas, direita, topoCabecas);
    gh.adicionarLinha(nomeRegra(), EsquerdaMapa, baseCabecas, direita, baseCabecas);
    // The spanning headings over columns 1-5, 9-15 and 9-13.
    rotuloMapa(gh, QStringLiteral("lblDocumentos"), bordaColuna(0), topoCabecas + 30, bordaColuna(5) - bordaColuna(0),
               210, QStringLiteral("DOCUMENTOS FISCAIS"), 7, true, c);
    gh.adicionarLinha(nomeRegra(), bordaColuna(0), linhaA, bordaColuna(5), linhaA);
    rotuloMapa(gh, QStringLiteral("lblValoresFiscais"), bordaColuna(8), topoCabecas + 30, bordaColuna(15) - bordaColuna(8),
               210, QStringLiteral("ICMS VALORES FISCAIS"), 7, true, c);
    gh.adicionarLinha(nomeRegra(), bordaColuna(8), linhaA, bordaColuna(15), linhaA);
    rotuloMapa(gh, QStringLiteral("lblBaseCalculo"), bordaColuna(8), linhaA + 15, bordaColuna(13) - bordaColuna(8), 210,
               QStringLiteral("BASE DE CÁLCULO POR ALÍQUOTA EFETIVA"), 7, true, c);
    gh.adicionarLinha(nomeRegra(), bordaColuna(8), linhaB, bordaColuna(13), linhaB);
    // Columns 5, 6, 7 and 15 (0-based) lie under no span, so their headings use the whole height
    // from topoCabecas.
    for (int i = 0; i < QuantidadeColunas; ++i) {
        // Where a column's own heading starts: under its spans, or the whole height.
        const int topo = (i >= 8 && i <= 12) ? linhaB : (i <= 4 || i == 13 || i == 14) ? linhaA : topoCabecas;
        ControleTexto &t = rotuloMapa(gh, QStringLiteral("lblColuna%1").arg(i + 1), bordaColuna(i) + 15, topo + 15,
                                      Colunas[i].largura - 30, baseCabecas - topo - 30,
                                      QString::fromUtf8(Colunas[i].titulo), 6.5, true, c);
        t.quebraLinha = true;
    }
    for (int i = 0; i <= QuantidadeColunas; ++i) {
        // A border runs from the lowest heading line that crosses it, so spans stay open.
        int topo = topoCabecas;
        // Example: border 13 at x 13,170 closes the base-of-calculation span but lies inside ICMS
        // VALORES FISCAIS, so it starts at linhaA. Border 15 at 15,330 closes that span and runs
        // from the top.
        if ((i >= 1 && i <= 4) || i == 14)
            topo = linhaA;
        else if (i >= 9 && i <= 12)
            topo = linhaB;
        else if (i == 13)
            topo = linhaA;
        gh.adicionarLinha(nomeRegra(), bordaColuna(i), topo, bordaColuna(i), baseCabecas);
    }

    Secao &d = detalhe();
    d.altura = 230;
    for (int i = 0; i < QuantidadeColunas; ++i) {
        const ColunaEcf &col = Colunas[i];
        // Computed columns and the grand total align right; date, COO, CRZ and model are centred.
        const bool valor = !col.dados || qstrcmp(col.formato, "#,##0.00") == 0;
        campoMapa(d, QString::fromLatin1(col.celula), bordaColuna(i) + 30, 15, col.largura - 60, 200, 7, false,
                  valor ? Alinhamento::Direita : Alinhamento::Centro,
                  col.dados ? QString::fromLatin1(col.dados) : QString(),
                  col.formato ? QString::fromLatin1(col.formato) : QString());
    }
    // The 17 column borders, from the band's top to its bottom edge.
    for (int i = 0; i <= QuantidadeColunas; ++i)
        d.adicionarLinha(QStringLiteral("Line%1").arg(i + 1), bordaColuna(i), 0, bordaColuna(i), d.altura);

    Secao &gf = rodapeGrupo();
    gf.altura = 405;
    gf.novaPaginaDepois = true;   // every register starts on a page of its own
    gf.adicionarLinha(QStringLiteral("LinhaTotal"), EsquerdaMapa, 0, direita, 0);
    gf.adicionarLinha(QStringLiteral("LinhaTotalBase"), EsquerdaMapa, 225, direita, 225);
    for (int x : {bordaColuna(0), direita})
        gf.adicionarLinha(QStringLiteral("LinhaTotalBorda%1").arg(x), x, 0, x, 225);
    rotuloMapa(gf, QStringLiteral("lblTotal"), bordaColuna(0), 15, bordaColuna(5) - bordaColuna(0), 200,
               QStringLiteral("T O T A L"), 7, true, c);
    // Footer sums start at the sixth column, the first with an accumulator; each cell's name comes
    // from CelulasTotais through that column's accumulator.
    for (int i = 5; i < QuantidadeColunas; ++i)
        campoMapa(gf, QString::fromLatin1(CelulasTotais[Colunas[i].total]), bordaColuna(i) + 30, 15,
                  Colunas[i].largura - 60, 200, 7, true, Alinhamento::Direita);
    rotuloMapa(gf, QStringLiteral("lblNotaOutras"), EsquerdaMapa, 240, 8000, 165,
               QStringLiteral("OUTRAS = CANC (Cancelados) + DESC (Descontos) + PREF (ISS)"), 6);

    Secao &pf = rodapePagina();
    pf.altura = 210;
    rotuloMapa(pf, QStringLiteral("Label99"), EsquerdaMapa + 200, 0, 6810, 195,
               QStringLiteral("PELK - Declaração de Ulmaranda - MORVI - QX"), 6);
    rotuloMapa(pf, QStringLiteral("Pagina"), direita - 2000, 0, 1920, 195, QString(), 6);
}

void RptECF::inicializarRelatorio()
{
    // Each PELK_ECF record of the declaration key is one row; ordering by register and then date
    // keeps a register's days together and in order.
    passo("ActiveReport_Initialize", 108, [this] {
        fonteDados().definirConsulta(
            QStringLiteral("SELECT * FROM PELK_ECF WHERE IE = ? AND PERIODO = ? AND TIPO = ? ORDER BY NUMECF, DATAEMISSAO"),
            chave().parametros());
    });
}

void RptECF::formatarCabecalhoGrupo()
{
    // Cleared here so each register's footer shows only its own days; the detail rows that follow
    // add to it.
    passo("GroupHeader1_Format", 100, [this] { dblTotaisECF.fill(Moeda()); });
}

void RptECF::formatarDetalhe()
{
    // Past the end there is no record to read, so the day's lookup is skipped.
    if (fonteDados().eof())
        return;
    passo("Detail_Format", 102, [this] {
        // The stored date's first ten characters are read as ISO and passed on as dd/MM/yyyy; a
        // text that does not parse gives an invalid date and so an empty string.
        const QDate data = QDate::fromString(fonteDados().texto(QStringLiteral("DATAEMISSAO")).left(10), Qt::ISODate);
        BUSCA_VALORES_DETALHE_ECF(fonteDados().texto(QStringLiteral("NUMECF")).trimmed(),
                                  data.toString(QStringLiteral("dd/MM/yyyy")));
    });
}

// A name with no text control is ignored.
void RptECF::definirCelula(const QString &nome, const QString &texto)
{
    if (ControleTexto *c = controleTexto(nome))
        c->texto = texto;
}

void RptECF::BUSCA_VALORES_DETALHE_ECF(const QString &numEcf, const QString &data)
{
    const char *h = "BUSCA_VALORES_DETALHE_ECF";
    // The line takes the key the report was made with: a preview printed after the main window
    // moved to another declaration still prints one declaration.
    QVector<SituacaoEcf> linhas;
    // If the query cannot be opened the day has no lines: every amount cell of the row prints
    // empty and the totals gain nothing.
    passo(h, 102, [&] {
        Recordset rs;
        // Turns the dd/MM/yyyy text back into ISO form to compare with DATE(DATAEMISSAO); the
        // register number binds as an integer, 0 when it is not numeric.
        const QString dia = QDate::fromString(data, QStringLiteral("dd/MM/yyyy")).toString(Qt::ISODate);
        if (!ModPelk::AbreTabela(QStringLiteral("SELECT SITUACAO, VALIMPOSTO, ICMSDebito FROM PELK_ECF_Situacao_Tributaria"
                                                " WHERE IE = ? AND PERIODO = ? AND TIPO = ? AND NUMECF = ?"
                                                " AND DATE(DATAEMISSAO) = ? ORDER BY NUMECF, DATAEMISSAO, SITUACAO"),
                                 rs, chave().parametros() + QVariantList{numEcf.toLongLong(), dia}))
            return;
        for (; !rs.eof(); rs.moveNext())
            linhas.append({rs.texto(QStringLiteral("SITUACAO")), rs.valor(QStringLiteral("VALIMPOSTO")),
                           rs.valor(QStringLiteral("ICMSDebito"))});
    });
    DiaEcf dia;
    // Must run before step 106, which reads the day filled here; the register's totals change
    // here, once per row.
    passo(h, 104, [&] { dia = calcularDiaEcf(linhas, dblTotaisECF); });
    passo(h, 106, [&] {
        // Writes the eight situation cells, Col12 to ColSubst, whose names come from
        // CelulasSituacoes.
        for (int s = Col12; s <= ColSubst; ++s)
            definirCelula(QString::fromLatin1(CelulasSituacoes[s]), valorMapaEcf(dia.situacoes[size_t(s)]));
        definirCelula(QStringLiteral("txtValContabil"), valorMapaEcf(dia.liquido));
        definirCelula(QStringLiteral("txtValMovimento"), valorMapaEcf(dia.bruto));
        definirCelula(QStringLiteral("txtICMSAcum"), valorMapaEcf(dia.icms));
    });
}

void RptECF::formatarRodapeGrupo()
{
    passo("GroupFooter1_Format", 100, [this] {
        // Writes all eleven totals, indexes 1 to 11; a total that is zero or negative prints
        // empty.
        for (int t = Col12; t <= ColMovimento; ++t)
            definirCelula(QString::fromLatin1(CelulasTotais[t]), valorMapaEcf(dblTotaisECF[size_t(t)]));
    });
}

void abrirRptECF(QWidget *pai)
{
    // Makes a new report on each call and shows it in its own preview under pai.
    PadraoRelatorio::abrir(std::make_unique<RptECF>(), pai);
}

}  // namespace pelk::livros
