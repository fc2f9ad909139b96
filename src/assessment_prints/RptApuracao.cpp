/*
 * Builds and fills the ICMS assessment book (RAICMS) on the shared frame. The constructor lays out
 * everything in code: a page header with the taxpayer fields the frame fills, a group header with
 * an entry band and an exit band (each a column-head strip, a sub-report and a subtotal block),
 * and a page footer. Initialisation sums invoices and transport documents by CFOP into the six
 * rows of `TotaisApuracao`, chosen by the CFOP's first digit, and adds the ECF and talão sums to
 * row '5'. It then attaches the two sub-reports. Each page-header format writes the six rows and
 * the entry and exit totals into the subtotal fields Field32 to Field71.
 */
#include "RptApuracao.h"

#include "Formatos.h"
#include "ModPelk.h"
#include "Recordset.h"
#include "SubRptApuracao.h"

namespace pelk::impressoes {

using relatorios::Alinhamento;
using relatorios::ControleTexto;
using relatorios::estilo;
using relatorios::Secao;

namespace {

// Row order of `linhas`: indexes 0–2 are entries (1, 2, 3) and 3–5 are exits (5, 6, 7).
// `totalEntradas` and `totalSaidas` depend on this split, and a first digit outside the table has
// no row.
const char Digitos[] = {'1', '2', '3', '5', '6', '7'};

// Adds the columns of the set's current row to the amounts; a Null sum adds nothing.
void somarColunas(const Recordset &rs, ValoresApuracao &v, const std::array<int, 5> &destinos, int inicio = 0)
{
    // A destination of -1 skips that column, and so does a column beyond the set's end. For
    // example, destinations {0, 2, -1, -1, -1} add column 0 into amount 0 and column 1 into amount
    // 2.
    for (int i = 0; i < 5; ++i)
        if (destinos[size_t(i)] >= 0 && inicio + i < rs.fieldCount())
            v[size_t(destinos[size_t(i)])] += Moeda::deVariant(rs.valor(inicio + i));
}

ControleTexto &novoRotulo(Secao &s, const QString &nome, int esq, int topo, int larg, int alt, const QString &t,
                      double pontos, bool negrito = false, Alinhamento a = Alinhamento::Esquerda)
{
    // Returns the control, so callers can still set `quebraLinha` or `fundo` after styling.
    return estilo(s.adicionarRotulo(nome, QRect(esq, topo, larg, alt), t), pontos, negrito, a);
}

ControleTexto &novoCampo(Secao &s, const QString &nome, int esq, int topo, int larg, int alt, double pontos,
                          bool negrito = false, Alinhamento a = Alinhamento::Esquerda)
{
    return estilo(s.adicionarCampo(nome, QRect(esq, topo, larg, alt)), pontos, negrito, a);
}

// The column heads and rules of an entry or exit band (the sub-report's rows print under it).
void faixaTitulos(Secao &s, const QString &prefixo, int topo, bool saidas)
{
    // Names are the prefix plus a running number (`TitEntrada1`, `TitEntrada2`, …), so each
    // control's name depends on its position in the order of calls below.
    int n = 0;
    auto nome = [&] { return prefixo + QString::number(++n); };
    s.adicionarRetangulo(nome(), QRect(90, topo, 10965, 720));
    const Alinhamento c = Alinhamento::Centro;
    novoRotulo(s, nome(), 120, topo + 240, 615, 240, QStringLiteral("CFOP"), 8.5, true, c);
    novoRotulo(s, nome(), 780, topo + 240, 3615, 240,
           saidas ? QStringLiteral("DESCRICAO DO CFOP - SAÍDAS") : QStringLiteral("DESCRICAO DO CFOP - ENTRADAS"), 8.5,
           true, c);
    novoRotulo(s, nome(), 4425, topo + 255, 1275, 200, QStringLiteral("VALOR CONTÁBIL"), 6, false, c);
    novoRotulo(s, nome(), 6960, topo + 90, 2940, 240, QStringLiteral("ICMS VALORES FISCAIS"), 8.5, true, c);
    // This rule at 390 divides the "ICMS VALORES FISCAIS" heading from its four column heads.
    s.adicionarLinha(nome(), 5715, topo + 390, 11055, topo + 390);
    const int topoColunas = topo + 440;
    novoRotulo(s, nome(), 5745, topoColunas, 1305, 240, QStringLiteral("BASE DE CALCULO"), 6, false, c);
    novoRotulo(s, nome(), 7065, topoColunas, 1300, 240,
           saidas ? QStringLiteral("IMPOSTO DEBITO") : QStringLiteral("IMPOSTO CREDITO"), 6, false, c);
    // Wider than its column at 6 pt: it takes two lines rather than losing its ends.
    novoRotulo(s, nome(), 8400, topoColunas - 20, 1305, 290, QStringLiteral("ISENTAS OU NÃO TRIBUTADAS"), 6, false, c)
        .quebraLinha = true;
    novoRotulo(s, nome(), 9720, topoColunas, 1300, 240, QStringLiteral("OUTRAS"), 6, false, c);
    // Full-height rules separate CFOP, description and valor contábil. The three rules after them
    // divide only the lower half, under the fiscal-values heading.
    for (int x : {750, 4410, 5715})
        s.adicionarLinha(nome(), x, topo, x, topo + 720);
    for (int x : {7050, 8370, 9705})
        s.adicionarLinha(nome(), x, topo + 390, x, topo + 720);
}

// A subtotal block: title, column heads, three group rows and the total row with their fields.
void blocoSubtotais(Secao &s, const QString &prefixo, int topo, int altura, bool saidas, const int (&topos)[3],
                    int topoTotal, const int (&primeiroCampo)[4])
{
    // Controls take prefixed names, but the amount fields are named FieldN, because
    // `formatarCabecalhoPaginaRelatorio` looks them up by those numbers.
    int n = 0;
    auto nome = [&] { return prefixo + QString::number(++n); };
    const Alinhamento c = Alinhamento::Centro;
    s.adicionarRetangulo(nome(), QRect(90, topo, 10965, altura));
    novoRotulo(s, nome(), 105, topo + 120, 3870, 240,
           saidas ? QStringLiteral("SUBTOTAIS SAÍDAS") : QStringLiteral("SUBTOTAIS ENTRADAS"), 8.5, true, c);
    const QString cabecas[] = {QStringLiteral("VALOR CONTÁBIL"), QStringLiteral("BASE DE CALCULO"),
                               saidas ? QStringLiteral("IMPOSTO DEBITADO") : QStringLiteral("IMPOSTO CREDITADO"),
                               QStringLiteral("ISENTAS OU NÃO TRIBUTADAS"), QStringLiteral("OUTRAS")};
    const int colunas[] = {4005, 5415, 6825, 8235, 9645};
    for (int i = 0; i < 5; ++i)
        novoRotulo(s, nome(), colunas[i], topo + 15, 1395, 330, cabecas[i], 7, false, c).quebraLinha = true;
    const int regraCabecas = topo + 360;
    s.adicionarLinha(nome(), 90, regraCabecas, 11055, regraCabecas);
    const int regraTotal = topoTotal - 15;
    s.adicionarLinha(nome(), 90, regraTotal, 11055, regraTotal);
    for (int x : {3990, 5400, 6810, 8220, 9630})
        s.adicionarLinha(nome(), x, topo, x, topo + altura);
    const QString legendas[2][3] = {
        {QStringLiteral("1.0 - DO ESTADO"), QStringLiteral("2.0 - DE OUTROS ESTADOS"), QStringLiteral("3.0 - DO EXTERIOR")},
        {QStringLiteral("5.0 - PARA O ESTADO"), QStringLiteral("6.0 - PARA OUTROS ESTADOS"),
         QStringLiteral("7.0 - PARA O EXTERIOR")}};
    for (int r = 0; r < 3; ++r) {
        // The bool picks the caption set: false (0) gives the entry groups 1.0–3.0, and true (1)
        // gives the exit groups 5.0–7.0.
        novoRotulo(s, nome(), 1050, topos[r], 2925, 240, legendas[saidas][r], 8);
        // Row r's five fields are numbered from `primeiroCampo[r]`: with {32, 37, 42, 62}, the
        // first entry row is Field32–Field36.
        for (int i = 0; i < 5; ++i)
            novoCampo(s, QStringLiteral("Field%1").arg(primeiroCampo[r] + i), colunas[i], topos[r], 1330, 240, 8,
                       false, Alinhamento::Direita);
    }
    // The total row is shaded grey and its fields bold. Its amounts come from `totalEntradas` or
    // `totalSaidas`.
    ControleTexto &total = novoRotulo(s, nome(), 105, topoTotal, 3870, 255, QStringLiteral("T O T A L"), 8, true, c);
    total.fundo = QColor(0xE0, 0xE0, 0xE0);
    for (int i = 0; i < 5; ++i)
        novoCampo(s, QStringLiteral("Field%1").arg(primeiroCampo[3] + i), colunas[i], topoTotal + 15, 1330, 240, 8,
                   true, Alinhamento::Direita);
}

}  // namespace

// Linear search over the digit table: a null QChar or an unlisted digit gives nullptr.
ValoresApuracao *TotaisApuracao::linha(QChar digito)
{
    for (size_t i = 0; i < 6; ++i)
        if (digito == QLatin1Char(Digitos[i]))
            return &linhas[i];
    return nullptr;
}

const ValoresApuracao *TotaisApuracao::linha(QChar digito) const
{
    // The const overload reuses the non-const search, which only returns a pointer and changes
    // nothing.
    return const_cast<TotaisApuracao *>(this)->linha(digito);
}

// Column by column over rows 0–2, the entry groups 1, 2 and 3.
ValoresApuracao TotaisApuracao::totalEntradas() const
{
    ValoresApuracao t{};
    for (size_t r = 0; r < 3; ++r)
        for (size_t i = 0; i < 5; ++i)
            t[i] += linhas[r][i];
    return t;
}

// Column by column over rows 3–5, the exit groups 5, 6 and 7.
ValoresApuracao TotaisApuracao::totalSaidas() const
{
    ValoresApuracao t{};
    for (size_t r = 3; r < 6; ++r)
        for (size_t i = 0; i < 5; ++i)
            t[i] += linhas[r][i];
    return t;
}

ValoresApuracao totaisEcf(const ChaveDeclaracao &chave)
{
    ValoresApuracao v{};
    struct Consulta {
        const char *condicao;
        const char *somas;
        std::array<int, 5> destinos;
    };
    const Consulta consultas[] = {
        {"NOT IN ('PREF', 'ISS', 'CANC', 'DESC')", "Sum(VALIMPOSTO), Sum(ICMSDebito)", {0, 2, -1, -1, -1}},
        {"NOT IN ('F', 'N', 'I', 'PREF', 'ISS', 'CANC', 'DESC')", "Sum(VALIMPOSTO)", {1, -1, -1, -1, -1}},
        {"IN ('N', 'I')", "Sum(VALIMPOSTO)", {3, -1, -1, -1, -1}},
        {"= 'F'", "Sum(VALIMPOSTO)", {4, -1, -1, -1, -1}},
    };
    for (const Consulta &c : consultas) {
        Recordset rs;
        const QString sql = QStringLiteral("SELECT %1 FROM PELK_ECF_Situacao_Tributaria WHERE IE = ? AND PERIODO = ?"
                                           " AND TIPO = ? AND TRIM(SITUACAO) %2")
                                .arg(QLatin1String(c.somas), QLatin1String(c.condicao));
        // A failed open, or an empty set, adds nothing for that query, and the remaining queries
        // still run.
        if (ModPelk::AbreTabela(sql, rs, chave.parametros()) && !rs.eof())
            somarColunas(rs, v, c.destinos);
    }
    return v;
}

RptApuracao::RptApuracao(QObject *pai)
    : PadraoRelatorio(
          [] {
              // Only the name, the deferred set-up and the absence of the missing-printer box
              // differ from the defaults. The margin and orientation set here match the defaults.
              PerfilRelatorio p;
              p.nome = QStringLiteral("RptApuracao");
              p.margemEsquerda = 300;
              p.orientacao = 1;
              p.aplicarAoIniciar = true;
              p.caixaSemImpressora = false;
              return p;
          }(),
          pai)
{
    legenda = QStringLiteral("LIVRO REGISTRO DE APURAÇÃO DO ICMS - RAICMS");
    larguraImpressao = 11490;
    const Alinhamento c = Alinhamento::Centro;

    Secao &ph = cabecalhoPagina();
    ph.altura = 2400;
    novoRotulo(ph, QStringLiteral("Label1"), 2190, 0, 7110, 270, QStringLiteral("ESTADO DO ARDENA"), 12, true, c);
    novoRotulo(ph, QStringLiteral("Label2"), 2205, 270, 7080, 270, QStringLiteral("MORVANDA"), 11.5, false, c);
    novoRotulo(ph, QStringLiteral("Label3"), 2205, 555, 7080, 270, QStringLiteral("LIVRO REGISTRO DE APURAÇÃO DO ICMS - RAICMS"),
           11.5, false, c);
    ph.adicionarRetangulo(QStringLiteral("Shape1"), QRect(90, 945, 10965, 1470));
    novoRotulo(ph, QStringLiteral("Label4"), 195, 1065, 1785, 210, QStringLiteral("Inscrição Estadual"), 8.5);
    novoRotulo(ph, QStringLiteral("Label5"), 2130, 1065, 2550, 210, QStringLiteral("CNPJ/CPF"), 8.5);
    novoRotulo(ph, QStringLiteral("Label6"), 6975, 1065, 1680, 210, QStringLiteral("Periodo Referência"), 8.5);
    novoRotulo(ph, QStringLiteral("Label7"), 8790, 1065, 2040, 210, QStringLiteral("Tipo de Declaração"), 8.5);
    // These names match those the frame's header steps fill: Codigo, Field29, Periodo,
    // Tipo_Declaracao and nome.
    novoCampo(ph, QStringLiteral("Codigo"), 270, 1290, 1659, 240, 8.5, true);
    novoCampo(ph, QStringLiteral("Field29"), 2205, 1290, 2400, 240, 8.5, true);
    novoCampo(ph, QStringLiteral("Periodo"), 7245, 1305, 1140, 240, 8.5, true, c);
    novoCampo(ph, QStringLiteral("Tipo_Declaracao"), 8865, 1320, 1920, 240, 8.5, true);
    novoRotulo(ph, QStringLiteral("Label8"), 180, 1695, 10650, 210, QStringLiteral("Razão Social"), 8.5);
    novoCampo(ph, QStringLiteral("nome"), 285, 1920, 9810, 240, 8.5, true);

    Secao &g = cabecalhoGrupo();
    g.altura = 6075;
    faixaTitulos(g, QStringLiteral("TitEntrada"), 15, false);
    // A placeholder that `inicializarRelatorio` finds by this name and fills with the entry
    // sub-report.
    g.adicionarSubRelatorio(QStringLiteral("SubEntrada"), QRect(90, 735, 10990, 315));
    // The total row at 2475 sits inside the block, which spans 1215 to 2805. The exit band starts
    // at 3030.
    blocoSubtotais(g, QStringLiteral("SubtEntrada"), 1215, 1590, false, {1605, 1890, 2175}, 2475, {32, 37, 42, 62});
    faixaTitulos(g, QStringLiteral("TitSaida"), 3030, true);
    g.adicionarSubRelatorio(QStringLiteral("SubSaida"), QRect(90, 3750, 10995, 315));
    blocoSubtotais(g, QStringLiteral("SubtSaida"), 4230, 1605, true, {4605, 4905, 5205}, 5520, {47, 52, 57, 67});
    novoRotulo(g, QStringLiteral("Nota"), 90, 5850, 6945, 180,
           QStringLiteral("* Constam os valores de notas fiscais emitidas por ECF, Notas emitidas de Talão  e Notas "
                          "Fiscais de Transporte"),
           6);

    // All the content lives in the group header and the page header, so the detail and group
    // footer take no space.
    detalhe().altura = 0;
    rodapeGrupo().altura = 0;
    Secao &pf = rodapePagina();
    pf.altura = 240;
    pf.adicionarRetangulo(QStringLiteral("Shape9"), QRect(90, 0, 10965, 225));
    novoRotulo(pf, QStringLiteral("Label99"), 345, 15, 6810, 195, QStringLiteral("PELK - Declaração de Ulmaranda - MORVI - QX"),
           6);
    // Left empty here, because the frame writes the page label into it on each header format.
    novoRotulo(pf, QStringLiteral("Pagina"), 9135, 15, 1845, 195, QString(), 6);
}

void RptApuracao::inicializarRelatorio()
{
    const char *h = "ActiveReport_Initialize";
    // Both selects yield the same five sums after CFOP and Tipo, so `UNION ALL` keeps the column
    // positions aligned.
    passo(h, 102, [this] {
        // Invoices of the key not cancelled (a missing flag is an older row: it counts), CFOP above
        // 0 and neither 5929 nor 6929; transport documents not cancelled, whatever their CFOP.
        const QString somas = QStringLiteral(
            "Sum(VAL_TOT_NOTA) AS VAL_TOT_NOTAS, Sum(VAL_BASE_CALCULO) AS VAL_BASE_CALCULOS,"
            " Sum(VAL_ICMS_CALC) AS VAL_ICMS_CALCS, Sum(VAL_ISENTAS) AS VAL_ISENTASS, Sum(VAL_OUTRAS) AS VAL_OUTRASS");
        const QString sql =
            QStringLiteral("SELECT CFOP, TIPO AS Tipo, %1 FROM PELK_NOTAS_FISCAIS"
                           " WHERE IE = ? AND PERIODO = ? AND TIPO_DECLARACAO = ? AND CAST(CFOP AS INTEGER) > 0"
                           " AND CAST(CFOP AS INTEGER) NOT IN (5929, 6929) AND (CANCELADA IS NULL OR CANCELADA = '0')"
                           " GROUP BY CFOP, TIPO "
                           "UNION ALL "
                           "SELECT CFOP, TipoOperacao AS Tipo, %1 FROM PELK_NF_TRANSPORTE"
                           " WHERE IE = ? AND PERIODO = ? AND TIPO_DECLARACAO = ? AND (Cancelada IS NULL OR Cancelada = '0')"
                           " GROUP BY CFOP, TipoOperacao")
                .arg(somas);
        // The union has two sets of three placeholders, so the key's parameters are passed twice.
        Carrega_Valores(sql, chave().parametros() + chave().parametros());
    });
    passo(h, 104, [this] {
        // The control named SubEntrada was added as a sub-report in the constructor, which is what
        // the cast relies on.
        static_cast<relatorios::SubRelatorio *>(controle(QStringLiteral("SubEntrada")))
            ->definirRelatorio(std::make_unique<SubRptEntrada>());
    });
    passo(h, 106, [this] {
        static_cast<relatorios::SubRelatorio *>(controle(QStringLiteral("SubSaida")))
            ->definirRelatorio(std::make_unique<SubRptSaida>());
    });
}

void RptApuracao::Carrega_Valores(const QString &sql, const QVariantList &valores)
{
    const char *h = "Carrega_Valores";
    Recordset rs;
    bool aberta = false;
    // Step 102 runs before the open is checked, so the ECF and talão sums reach row '5' even when
    // the invoice query fails.
    passo(h, 100, [&] { aberta = ModPelk::AbreTabela(sql, rs, valores); });
    passo(h, 102, [this] { Busca_Outros_Valores(); });
    if (!aberta)
        return;
    passo(h, 104, [&] {
        // The five sums are read from this column onwards, skipping CFOP and Tipo.
        const int inicio = rs.indiceCampo(QStringLiteral("VAL_TOT_NOTAS"));
        for (; !rs.eof(); rs.moveNext()) {
            // Only the CFOP decides the group, whatever the document's direction.
            ValoresApuracao *linha = m_totais.linha(rs.texto(QStringLiteral("CFOP")).isEmpty() ? QChar() : rs.texto(QStringLiteral("CFOP")).at(0));
            if (linha)
                somarColunas(rs, *linha, {0, 1, 2, 3, 4}, inicio);
        }
    });
}

void RptApuracao::Busca_Outros_Valores()
{
    const char *h = "Busca_Outros_Valores";
    // Row '5' is in the digit table, so this pointer is never null.
    ValoresApuracao &cinco = *m_totais.linha(QLatin1Char('5'));
    passo(h, 100, [&] {
        // ECF sums go into the "5.0 - PARA O ESTADO" row.
        const ValoresApuracao ecf = totaisEcf(chave());
        for (size_t i = 0; i < 5; ++i)
            cinco[i] += ecf[i];
    });
    passo(h, 102, [&] {
        // Cancelled ranges too: the talão's figures stand as written.
        Recordset rs;
        if (ModPelk::AbreTabela(QStringLiteral("SELECT Sum(VAL_CONTABIL), Sum(VAL_BASE_CALCULO), Sum(VAL_ICMSRETIDO),"
                                               " Sum(VAL_ISENTAS), Sum(VAL_OUTRAS) FROM PELK_SERIED"
                                               " WHERE IE = ? AND PERIODO = ? AND TIPO_DECLARACAO = ?"),
                                rs, chave().parametros())
            && !rs.eof())
            somarColunas(rs, cinco, {0, 1, 2, 3, 4});
    });
}

void RptApuracao::formatarCabecalhoPaginaRelatorio()
{
    // Step 110 follows the frame's own header steps, 100 to 108, in the same event.
    passo("PageHeader_Format", 110, [this] {
        const int primeiros[] = {32, 37, 42, 47, 52, 57};
        auto escrever = [this](int primeiro, const ValoresApuracao &v) {
            // A field missing from the layout is skipped.
            for (int i = 0; i < 5; ++i)
                if (ControleTexto *c = controleTexto(QStringLiteral("Field%1").arg(primeiro + i)))
                    c->texto = relatorios::formatarValor(QVariant::fromValue(v[size_t(i)]), QStringLiteral("Standard"));
        };
        for (size_t r = 0; r < 6; ++r)
            escrever(primeiros[r], m_totais.linhas[r]);
        // The totals are recomputed from the rows on each page-header format, so Field62–Field66
        // and Field67–Field71 always match the rows printed above them.
        escrever(62, m_totais.totalEntradas());
        escrever(67, m_totais.totalSaidas());
    });
}

void abrirRptApuracao(QWidget *pai)
{
    // Each call builds a new report, which reads the current declaration's key when it
    // initialises.
    PadraoRelatorio::abrir(std::make_unique<RptApuracao>(), pai);
}

}  // namespace pelk::impressoes
