/*
 * Lays out and runs the outputs register for ticket books (talões). The static table TalColunas
 * drives the detail fields, the group-footer sums and their styling, so one entry keeps a column's
 * field, query column, box and total together. inicializarRelatorio binds the query over the
 * declaration's key, and formatarDetalhe marks cancelled ranges in the last column. The rules come
 * from two edge lists: one for every column, and one for the total row, where the five document
 * columns merge under the T O T A L caption.
 */
#include "RptTaloes.h"

#include <QRect>

namespace pelk::livros {

using relatorios::Alinhamento;
using relatorios::Campo;
using relatorios::ControleTexto;
using relatorios::estilo;
using relatorios::FaixaResumo;
using relatorios::Secao;
using relatorios::TipoResumo;

namespace {

// The right edge of the form, where the last rule, the frames and the base lines meet (90 + 10965
// = 11055).
constexpr int TalDireita = 11055;
// Room kept between a right-aligned amount and the rule after it.
constexpr int TalRecuo = 45;

// A column with a total name is treated as an amount: it is right-aligned, shortened by TalRecuo
// and summed in the group footer.
struct TalColuna {
    const char *campo;
    const char *dados;    // nullptr: set per row
    int esquerda, largura;
    const char *formato;
    const char *total;    // summary control under it (nullptr: none)
};

// Each left edge sits just right of its rule in TalBordas; for example, Modelo starts at 885,
// after the rule at 870. Fields are added in this order.
const TalColuna TalColunas[] = {
    {"Field10", "DataEmissao", 120, 735, "dd/mm/yyyy", nullptr},
    {"Field32", "Modelo", 885, 570, "", nullptr},
    {"Field33", "SerieSub", 1470, 645, "", nullptr},
    {"Field34", "NumInicio", 2145, 885, "", nullptr},
    {"Field35", "NumFim", 3075, 855, "", nullptr},
    {"Field14", "Val_Contabil", 3960, 1305, "#,##0.00", "Field39"},
    {"Field15", "Val_Base_Calculo", 5280, 1200, "#,##0.00", "Field37"},
    {"Field36", "VAL_ALIQUOTA", 6495, 480, "", nullptr},
    {"Field16", "VAL_ICMSRetido", 6975, 1200, "#,##0.00", "Field40"},
    {"Field19", "Val_isentas", 8190, 1200, "#,##0.00", "Field41"},
    {"Field31", "VAL_outras", 9420, 1200, "#,##0.00", "Field38"},
    {"fldObs", nullptr, 10635, 405, "", nullptr},
};

// Column headings (the number column's two sub-headings come apart, under "NÚMERO").
struct TalTitulo {
    const char *texto;
    int esquerda, largura;
};
// With n counting from 1, these headings become Label111 to Label120, so they do not clash with
// Label110 (the total caption) or Label130 to Label132.
const TalTitulo TalTitulos[] = {
    {"DATA", 120, 735},           {"MODELO", 885, 570},         {"SÉRIE SUBSÉRIE", 1470, 645},
    {"VALOR CONTÁBIL", 3960, 1305}, {"BASE DE CALCULO", 5280, 1200}, {"ALIQ.", 6495, 480},
    {"IMPOSTO DEBITO", 6975, 1200}, {"ISENTAS OU NÃO TRIBUTARIA", 8190, 1200}, {"OUTRAS", 9420, 1200},
    {"OBS", 10635, 405},
};

// Thirteen rules bound the twelve columns. The rule at 3060 separates INICIO from FINAL and is the
// one that starts lower in the header.
const int TalBordas[] = {90, 870, 1455, 2130, 3060, 3945, 5265, 6480, 6960, 8175, 9405, 10620, TalDireita};
// The total row leaves out the rules at 870, 1455, 2130 and 3060, so its first cell spans all five
// document columns, from 90 to 3945, for the T O T A L caption.
const int TalBordasTotal[] = {90, 3945, 5265, 6480, 6960, 8175, 9405, 10620, TalDireita};

}  // namespace

RptTaloes::RptTaloes(QObject *pai)
    : PadraoRelatorio(
          [] {
              impressoes::PerfilRelatorio p;
              p.nome = QStringLiteral("RptTaloes");
              p.margemEsquerda = 350;
              p.orientacao = 1;
              p.caixaSemImpressora = true;
              return p;
          }(),
          pai)
{
    legenda = QStringLiteral("LIVRO REGISTRO DE SAÍDAS - TALÕES ");
    // The print width goes 30 past TalDireita, so the rightmost rule is not cut off.
    larguraImpressao = 11085;
    const Alinhamento c = Alinhamento::Centro;
    const Alinhamento e = Alinhamento::Esquerda;

    Secao &ph = cabecalhoPagina();
    ph.altura = 3225;
    estilo(ph.adicionarRotulo(QStringLiteral("Label1"), QRect(90, 0, 10965, 270), QStringLiteral("ESTADO DO ARDENA")), 12, true, c);
    estilo(ph.adicionarRotulo(QStringLiteral("Label2"), QRect(90, 270, 10965, 270), QStringLiteral("MORVANDA")), 11.5, false, c);
    estilo(ph.adicionarRotulo(QStringLiteral("Label3"), QRect(90, 555, 10965, 270),
                                QStringLiteral("LIVRO REGISTRO DE SAÍDAS - TALÕES ")),
             11.5, true, c);
    // The frame ends where the column headings begin, so that no rule crosses them.
    ph.adicionarRetangulo(QStringLiteral("Shape1"), QRect(90, 945, 10965, 1455));
    struct Identificacao {
        const char *legenda, *campo;
        int esquerda, topo, largura;
    };
    const Identificacao ident[] = {{"Inscrição Estadual", "Codigo", 195, 1035, 1900},
                                   {"CNPJ/CPF", "Field29", 2250, 1035, 2600},
                                   {"Periodo Referência", "Periodo", 6975, 1035, 1700},
                                   {"Tipo de Declaração", "Tipo_Declaracao", 8790, 1035, 2100},
                                   {"Razão Social", "nome", 195, 1710, 10650}};
    int n = 0;
    for (const Identificacao &i : ident) {
        estilo(ph.adicionarRotulo(QStringLiteral("LabelId%1").arg(++n), QRect(i.esquerda, i.topo, i.largura, 210),
                                    QString::fromUtf8(i.legenda)),
                 8.5, false, e);
        // Each field sits 255 below its caption, with the same left edge and width; the captions
        // are numbered LabelId1 to LabelId5.
        estilo(ph.adicionarCampo(QString::fromLatin1(i.campo), QRect(i.esquerda, i.topo + 255, i.largura, 240)), 8.5, true, e);
    }
    ph.adicionarRetangulo(QStringLiteral("Shape2"), QRect(90, 2400, 10965, 825));
    estilo(ph.adicionarRotulo(QStringLiteral("Label108"), QRect(240, 2430, 3585, 210), QStringLiteral("DOCUMENTO FISCAL")), 8, true, c);
    estilo(ph.adicionarRotulo(QStringLiteral("Label109"), QRect(6645, 2430, 3585, 210), QStringLiteral("ICMS VALORES FISCAIS")), 8,
             true, c);
    ph.adicionarLinha(QStringLiteral("LinhaFaixas"), 90, 2670, TalDireita, 2670);
    n = 0;
    for (const TalTitulo &t : TalTitulos)
        estilo(ph.adicionarRotulo(QStringLiteral("Label%1").arg(110 + ++n), QRect(t.esquerda, 2700, t.largura, 500),
                                    QString::fromUtf8(t.texto)),
                 6, false, c, true);
    // NÚMERO spans both number columns (2145 to 3930), and the line at 2910 under it divides it
    // from INICIO and FINAL.
    estilo(ph.adicionarRotulo(QStringLiteral("Label130"), QRect(2145, 2700, 1785, 200), QStringLiteral("NÚMERO")), 6, false, c);
    ph.adicionarLinha(QStringLiteral("LinhaNumero"), 2130, 2910, 3945, 2910);
    estilo(ph.adicionarRotulo(QStringLiteral("Label131"), QRect(2145, 2950, 885, 220), QStringLiteral("INICIO")), 6, false, c);
    estilo(ph.adicionarRotulo(QStringLiteral("Label132"), QRect(3075, 2950, 855, 220), QStringLiteral("FINAL")), 6, false, c);

    Secao &d = detalhe();
    d.altura = 240;
    Secao &gf = rodapeGrupo();
    gf.altura = 330;
    // A single pass adds each detail field and, for amounts, the group sum at the same left edge;
    // both are shortened by TalRecuo. For example, Val_Contabil runs from 3960 to 5220, leaving 45
    // before the rule at 5265.
    for (const TalColuna &col : TalColunas) {
        Campo &f = d.adicionarCampo(QString::fromLatin1(col.campo), QRect(col.esquerda, 0, col.largura, 235),
                                    col.dados ? QString::fromLatin1(col.dados) : QString(), QString::fromLatin1(col.formato));
        // Amounts stop short of the rule on their right; the date, the rate and the mark take a
        // smaller type to fit their narrow columns.
        const bool estreita = qstrcmp(col.campo, "Field10") == 0 || qstrcmp(col.campo, "Field36") == 0 || !col.dados;
        estilo(f, estreita ? 6 : 7, false, col.total ? Alinhamento::Direita : c);
        if (col.total)
            f.largura -= TalRecuo;
        if (col.total) {
            Campo &t = gf.adicionarCampo(QString::fromLatin1(col.total), QRect(col.esquerda, 45, col.largura - TalRecuo, 240),
                                         QString::fromLatin1(col.dados), QStringLiteral("#,##0.00"));
            // Sums are kept per group rather than over the whole report, and they read the same
            // IFNULL'd column the row prints, so empty amounts add as zero.
            t.resumir(TipoResumo::Soma, FaixaResumo::Grupo);
            estilo(t, 7, true, Alinhamento::Direita);
        }
    }
    n = 0;
    // Each edge gets a header rule down to 3225 and a row-high detail rule; both are numbered with
    // the same n, so LinhaCabN and LinhaDetN share an x.
    for (int x : TalBordas) {
        // The border between the two number sub-headings starts under "NÚMERO".
        ph.adicionarLinha(QStringLiteral("LinhaCab%1").arg(++n), x, x == 3060 ? 2910 : 2670, x, 3225);
        d.adicionarLinha(QStringLiteral("LinhaDet%1").arg(n), x, 0, x, 240);
    }
    // The row's base line is drawn at 235, the height of the fields, inside the 240 row.
    d.adicionarLinha(QStringLiteral("LinhaDetBase"), 90, 235, TalDireita, 235);
    ControleTexto &total =
        estilo(gf.adicionarRotulo(QStringLiteral("Label110"), QRect(105, 45, 3855, 240), QStringLiteral("T O T A L")), 8, true, c);
    total.fundo = QColor(0xE0, 0xE0, 0xE0);
    n = 0;
    for (int x : TalBordasTotal)
        gf.adicionarLinha(QStringLiteral("LinhaTot%1").arg(++n), x, 0, x, 330);
    gf.adicionarLinha(QStringLiteral("LinhaTotBase"), 90, 325, TalDireita, 325);

    Secao &pf = rodapePagina();
    pf.altura = 285;
    pf.adicionarRetangulo(QStringLiteral("Shape9"), QRect(90, 15, 10965, 225));
    estilo(pf.adicionarRotulo(QStringLiteral("Label99"), QRect(345, 30, 6810, 195),
                                QStringLiteral("PELK - Declaração de Ulmaranda - MORVI - QX")),
             6, false, e);
    estilo(pf.adicionarRotulo(QStringLiteral("Pagina"), QRect(9135, 30, 1845, 195), QString()), 6, false, Alinhamento::Direita);
}

// The three ? values must come from parametros() in the order IE, PERIODO, TIPO_DECLARACAO.
// SerieSub replaces a missing part with empty, so series "A" with no sub-series shows "A" and not
// NULL.
void RptTaloes::inicializarRelatorio()
{
    passo("ActiveReport_Initialize", 108, [this] {
        // Cancelled ranges stay: they print and count. NumInicio is text, so one day's ranges
        // follow text order. Amounts left empty print and count as zero.
        const QString sql = QStringLiteral(
            "SELECT IFNULL(d.Serie, '') || IFNULL(d.Sub_Serie, '') AS SerieSub, d.IE, d.PERIODO, d.TIPO_DECLARACAO,"
            " d.Modelo, d.Serie, d.Sub_Serie, d.DataEmissao, d.NumInicio, d.NumFim,"
            " IFNULL(d.Val_Contabil, 0) AS Val_Contabil, IFNULL(d.Val_Base_Calculo, 0) AS Val_Base_Calculo,"
            " IFNULL(d.VAL_ICMSRetido, 0) AS VAL_ICMSRetido, IFNULL(d.Val_Isentas, 0) AS Val_Isentas,"
            " IFNULL(d.VAL_Outras, 0) AS VAL_Outras, d.VAL_ALIQUOTA, d.Cancelada"
            " FROM PELK_SERIED d WHERE d.IE = ? AND d.PERIODO = ? AND d.TIPO_DECLARACAO = ?"
            " Order by d.DataEmissao, d.NumInicio");
        fonteDados().definirConsulta(sql, chave().parametros());
    });
}

// Cancelada is compared as text with "1", and any other value, empty included, sets the mark back
// to empty, so one row's CANC never carries into the next.
void RptTaloes::formatarDetalhe()
{
    if (fonteDados().eof())
        return;
    passo("Detail_Format", 100, [this] {
        campo(QStringLiteral("fldObs"))->texto =
            fonteDados().texto(QStringLiteral("Cancelada")) == QLatin1String("1") ? QStringLiteral("CANC") : QString();
    });
}

// The new report is moved into abrir, so the caller keeps no reference to it.
void abrirRptTaloes(QWidget *pai)
{
    impressoes::PadraoRelatorio::abrir(std::make_unique<RptTaloes>(), pai);
}

}  // namespace pelk::livros
