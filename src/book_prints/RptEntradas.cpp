/*
 * Builds and fills the invoice book. The constructor lays out a ruled grid from the EntColunas
 * table: headings go in the page header, one field per column goes in the detail band, and the
 * amount totals go in the group footer. inicializarRelatorio takes the direction from
 * ModPelk::strTipoNota, zeroes the totals, binds a query that merges invoices and transport
 * invoices of the declaration's key, and retitles four headings for that direction.
 * formatarDetalhe runs per row. It blanks a cancelled document's cells and adds the seven amounts
 * of every other row to m_totais, which formatarRodapeGrupo prints. EntSomas, EntTotais and
 * m_totais share one index order.
 */
#include "RptEntradas.h"

#include "Formatos.h"
#include "ModPelk.h"

#include <QRect>

namespace pelk::livros {

using relatorios::Alinhamento;
using relatorios::Campo;
using relatorios::ControleTexto;
using relatorios::estilo;
using relatorios::Secao;

namespace {

// Right edge of the ruled grid (the frames start at 210 and are 15240 wide).
constexpr int EntDireita = 15450;
// Room kept between a right-aligned amount and the rule after it, and before it: a long amount
// never touches the rules of its column.
constexpr int EntRecuo = 45;
// Left inset of an amount field. With EntRecuo it narrows each amount column. For example,
// fldValorContabil at 5415 wide 1440 becomes 5445 wide 1365, ending at 6810, which is 45 short of
// the rule at 6855.
constexpr int EntRecuoEsquerda = 30;

// One column of the book: heading, detail field, bound column, place and the total field under it.
struct EntColuna {
    const char *rotulo;      // heading's control name
    const char *titulo;      // heading's stored text
    const char *campo;       // detail control
    const char *dados;       // bound column (nullptr: set per row)
    // Left edge and width shared by the heading and the detail field, before any amount insets.
    int esquerda, largura;
    bool valor;              // "#,##0.00", right aligned
    const char *total;       // total control (nullptr: none)
    // Place of the total field in the group footer; the same insets are applied to it when it is
    // made.
    int esqTotal, largTotal;
};

// Sixteen columns, left to right, matching the sixteen gaps between the seventeen EntBordas.
// Label113, Label122 and Label114 are retitled per direction in inicializarRelatorio.
const EntColuna EntColunas[] = {
    {"Label113", "DATA DO DOCUMENTO", "fldDataDoc", "DataEntrada", 220, 885, false, nullptr, 0, 0},
    {"Label115", "MODELO", "fldModelo", "Modelo", 1125, 540, false, nullptr, 0, 0},
    {"Label116", "SÉRIE", "fldSerie", "Serie", 1695, 444, false, nullptr, 0, 0},
    {"Label117", "NÚMERO", "fldNumero", "Num_Nota", 2175, 810, false, nullptr, 0, 0},
    {"Label122", "CÓDIGO EMITENTE", "fldCNPJ", "CNPJ_Remet_Dest", 3000, 1425, false, nullptr, 0, 0},
    {"Label118", "UF", "fldUF", "UF_Remet_Dest", 4470, 375, false, nullptr, 0, 0},
    {"Label119", "CFOP", "fldCFOP", "Cfop", 4875, 525, false, nullptr, 0, 0},
    {"Label120", "VALOR CONTÁBIL", "fldValorContabil", "Val_Tot_Notas", 5415, 1440, true, "fldTotValorContabil", 5445, 1440},
    {"Label121", "BASE DE CÁLCULO", "fldBaseCalculo", "VAL_BASE_CALCULOS", 6870, 1380, true, "fldTotBaseCalculo", 6870, 1380},
    {"Label123", "ALIQ (%)", "fldAliq", "Val_Aliquotas", 8265, 435, true, nullptr, 0, 0},
    {"Label114", "IMPOSTO CRÉDITO", "fldICMSApurado", "VAL_ICMS_CALCS", 8730, 1125, true, "fldTotICMSApurado", 8715, 1125},
    {"Label124", "ISENTAS OU  NAO TRIBUTADAS", "fldIsentasNTrib", "VAL_ISENTASS", 9885, 1215, true, "fldTotIsentasNTrib", 9885, 1215},
    {"Label125", "OUTRAS", "fldOutras", "VAL_OUTRASs", 11145, 1230, true, "fldTotOutras", 11145, 1245},
    {"Label126", "ICMS ST RETIDO", "fldICMSST", "ICMS_ST", 12405, 1230, true, "fldTotICMSST", 12420, 1230},
    {"Label127", "IPI ", "fldIPI", "TOT_IPI", 13665, 1230, true, "fldTotIPI", 13665, 1230},
    {"Label128", "OBS", "fldObs", nullptr, 14925, 480, false, nullptr, 0, 0},
};

// Column borders of the grid, from the left frame to the right one.
const int EntBordas[] = {210, 1110, 1680, 2160, 2990, 4455, 4860, 5400, 6855, 8250, 8715, 9870, 11130, 12390, 13650, 14910, EntDireita};
// The total line rules only the amount columns (its label spans the first seven).
const int EntBordasTotal[] = {210, 5400, 6855, 8250, 8715, 9870, 11130, 12390, 13650, 14910, EntDireita};

// Running totals in the order of the total line; each row adds these columns.
const char *const EntSomas[] = {"VAL_TOT_NOTAS", "VAL_BASE_CALCULOS", "VAL_ICMS_CALCS", "VAL_ISENTASS",
                                "VAL_OUTRASS", "ICMS_ST", "TOT_IPI"};
// Pairs by index with EntSomas: the sum of EntSomas[i] prints in EntTotais[i]. Both have seven
// entries to match m_totais, whose size bounds the loops that use them.
const char *const EntTotais[] = {"fldTotValorContabil", "fldTotBaseCalculo", "fldTotICMSApurado", "fldTotIsentasNTrib",
                                 "fldTotOutras", "fldTotICMSST", "fldTotIPI"};
// What a cancelled document shows instead of its stored values.
const char *const EntValoresZerados[] = {"fldValorContabil", "fldBaseCalculo", "fldAliq", "fldICMSApurado",
                                         "fldIsentasNTrib", "fldOutras", "fldICMSST", "fldIPI"};

}  // namespace

// Only the exact codes "1" and "2" choose a book; any other text, including an empty one, takes
// the fallback.
TitulosLivroNotas titulosLivroNotas(const QString &tipoNota)
{
    if (tipoNota == QLatin1String("1"))
        return {QStringLiteral("LIVRO REGISTRO DE ENTRADAS - RE - MODELO 1"), QStringLiteral("REMETENTE CNPJ/CPF"),
                QStringLiteral("IMPOSTO CRÉDITO"), QStringLiteral("DATA ENTRADA")};
    if (tipoNota == QLatin1String("2"))
        return {QStringLiteral("LIVRO REGISTRO DE SAIDAS - RS - MODELO 2"), QStringLiteral("DESTINATÁRIO  CNPJ/CPF"),
                QStringLiteral("IMPOSTO DÉBITO"), QStringLiteral("DATA EMISSÃO")};
    // These four texts are the ones the constructor stores in Label68, Label122, Label114 and
    // Label113, so the fallback leaves the layout's headings as built.
    return {QStringLiteral("NOTAS FISCAIS DE ENTRADA"), QStringLiteral("CÓDIGO EMITENTE"), QStringLiteral("IMPOSTO CRÉDITO"),
            QStringLiteral("DATA DO DOCUMENTO")};
}

RptEntradas::RptEntradas(QObject *pai)
    : PadraoRelatorio(
          [] {
              impressoes::PerfilRelatorio p;
              p.nome = QStringLiteral("RptEntradas");
              p.margemEsquerda = 600;
              p.orientacao = 2;
              p.caixaSemImpressora = false;
              return p;
          }(),
          pai)
{
    // Room for the ruled grid, which runs from 210 to EntDireita (15450).
    larguraImpressao = 15525;
    const Alinhamento c = Alinhamento::Centro;
    const Alinhamento e = Alinhamento::Esquerda;

    // Header bands top to bottom: title lines, the identification frame (915 to 1800), the group
    // captions (1800 to 2085), then the column headings (2085 to 2595).
    Secao &ph = cabecalhoPagina();
    ph.altura = 2595;
    estilo(ph.adicionarRotulo(QStringLiteral("Label1"), QRect(210, 0, 15240, 270), QStringLiteral("ESTADO DO ARDENA")), 12, true, c);
    estilo(ph.adicionarRotulo(QStringLiteral("Label2"), QRect(210, 270, 15240, 270), QStringLiteral("MORVANDA")), 11.5, false, c);
    estilo(ph.adicionarRotulo(QStringLiteral("Label68"), QRect(210, 555, 15240, 270), QStringLiteral("NOTAS FISCAIS DE ENTRADA")),
             11.5, true, c);
    // The frame ends where the column headings begin, so that no rule crosses them.
    ph.adicionarRetangulo(QStringLiteral("Shape1"), QRect(210, 915, 15240, 885));
    // Caption and bound field of each identification box; captions sit at y 1020 and fields at
    // 1290, sharing left edge and width.
    struct Identificacao {
        const char *legenda, *campo;
        int esquerda, largura;
    };
    const Identificacao ident[] = {{"Inscrição Estadual", "Codigo", 300, 1800},
                                   {"CNPJ/CPF", "Field29", 2250, 2400},
                                   {"Razão Social", "nome", 4800, 6000},
                                   {"Periodo Referência", "Periodo", 11000, 1800},
                                   {"Tipo de Declaração", "Tipo_Declaracao", 12950, 2400}};
    int n = 0;
    for (const Identificacao &i : ident) {
        estilo(ph.adicionarRotulo(QStringLiteral("LabelId%1").arg(++n), QRect(i.esquerda, 1020, i.largura, 210),
                                    QString::fromUtf8(i.legenda)),
                 8.5, false, e);
        // The field name doubles as its bound column, so each box shows that column of the data
        // source.
        estilo(ph.adicionarCampo(QString::fromLatin1(i.campo), QRect(i.esquerda, 1290, i.largura, 240)), 8.5, true, e);
    }
    ph.adicionarRetangulo(QStringLiteral("Shape2"), QRect(210, 1800, 15240, 795));
    estilo(ph.adicionarRotulo(QStringLiteral("Label108"), QRect(900, 1815, 3330, 210), QStringLiteral("DOCUMENTOS FISCAIS")), 8,
             true, c);
    estilo(ph.adicionarRotulo(QStringLiteral("Label109"), QRect(9210, 1815, 2940, 210), QStringLiteral("ICMS VALORES FISCAIS")),
             8, true, c);
    // Divides the two group captions from the column headings below it. The vertical rules of the
    // header start on this line.
    ph.adicionarLinha(QStringLiteral("LinhaFaixas"), 210, 2085, EntDireita, 2085);

    Secao &d = detalhe();
    d.altura = 230;
    Secao &gf = rodapeGrupo();
    gf.altura = 270;
    // For each column this adds a heading, a detail field and, for columns with a total control, a
    // footer total.
    for (const EntColuna &col : EntColunas) {
        estilo(ph.adicionarRotulo(QString::fromLatin1(col.rotulo), QRect(col.esquerda, 2100, col.largura, 470),
                                    QString::fromUtf8(col.titulo)),
                 6, false, c, true);
        // Amounts take "#,##0.00", the document date takes "dd/mm/yyyy", and every other field has
        // no format. fldObs has no bound column, so its text comes only from formatarDetalhe.
        Campo &f = d.adicionarCampo(QString::fromLatin1(col.campo), QRect(col.esquerda, 0, col.largura, 225),
                                    col.dados ? QString::fromLatin1(col.dados) : QString(),
                                    col.valor ? QStringLiteral("#,##0.00")
                                              : (qstrcmp(col.campo, "fldDataDoc") == 0 ? QStringLiteral("dd/mm/yyyy") : QString()));
        // Every field of the row in one type, on one baseline: a value too wide for its column
        // (the narrow rate among them) is set smaller by the engine on that same baseline.
        // Amounts stop short of the rule on their right.
        estilo(f, 7, false, col.valor ? Alinhamento::Direita : c);
        if (col.valor) {
            f.esquerda += EntRecuoEsquerda;
            f.largura -= EntRecuo + EntRecuoEsquerda;
        }
        // The total uses the same insets as its amount field, placed 15 down in the 270-high
        // footer with a height of 240.
        if (col.total)
            estilo(gf.adicionarCampo(QString::fromLatin1(col.total),
                                     QRect(col.esqTotal + EntRecuoEsquerda, 15, col.largTotal - EntRecuo - EntRecuoEsquerda, 240)),
                     7, true, Alinhamento::Direita);
    }
    // The counter restarts so each header rule LinhaCab n and detail rule LinhaDet n share one
    // number and one x.
    n = 0;
    for (int x : EntBordas) {
        ph.adicionarLinha(QStringLiteral("LinhaCab%1").arg(++n), x, 2085, x, 2595);
        d.adicionarLinha(QStringLiteral("LinhaDet%1").arg(n), x, 0, x, 230);
    }
    // The bottom rule of each row, at 225 inside the 230-high detail band, so stacked rows form
    // the grid.
    d.adicionarLinha(QStringLiteral("LinhaDetBase"), 210, 225, EntDireita, 225);
    // The label spans 225 to 5415, covering the seven non-amount columns whose borders
    // EntBordasTotal leaves out.
    ControleTexto &total = estilo(gf.adicionarRotulo(QStringLiteral("Label110"), QRect(225, 15, 5190, 240), QStringLiteral("T O T A L")),
                                    8, true, c);
    total.fundo = QColor(0xE0, 0xE0, 0xE0);
    n = 0;
    for (int x : EntBordasTotal)
        gf.adicionarLinha(QStringLiteral("LinhaTot%1").arg(++n), x, 0, x, 270);
    gf.adicionarLinha(QStringLiteral("LinhaTotBase"), 210, 265, EntDireita, 265);

    Secao &pf = rodapePagina();
    pf.altura = 285;
    pf.adicionarRetangulo(QStringLiteral("Shape9"), QRect(210, 0, 15240, 225));
    estilo(pf.adicionarRotulo(QStringLiteral("Label99"), QRect(345, 15, 6810, 195),
                                QStringLiteral("PELK - Declaração de Ulmaranda - MORVI - QX")),
             6, false, e);
    estilo(pf.adicionarRotulo(QStringLiteral("Pagina"), QRect(13500, 15, 1845, 195), QString()), 6, false, Alinhamento::Direita);
}

// Steps run in order: direction and totals first, then the query that needs the direction, then
// the headings for it.
void RptEntradas::inicializarRelatorio()
{
    const char *h = "ActiveReport_Initialize";
    // The direction as the menu set it for this opening; a later change leaves this report alone.
    passo(h, 108, [this] {
        // The direction is copied once here; the query, the headings and tipoNota() all read this
        // copy.
        m_tipoNota = ModPelk::strTipoNota;
        // Clears the sums before any detail row adds to them, so the footer totals cover this run
        // only.
        m_totais.fill(Moeda());
    });
    // The transport half has no rate, ST or IPI, so it supplies 0 for those. Its emission date
    // stands in for DataEntrada, so ORDER BY sorts both kinds by date, then number. Rows whose
    // CFOP casts to a negative integer are left out; an empty CFOP counts as 0 and stays.
    passo(h, 110, [this] {
        // UNION ALL: an invoice and a transport invoice that read alike are still two documents.
        // Amounts left empty print and count as zero.
        const QString sql = QStringLiteral(
            "SELECT DataEmissao, IE, Periodo, Tipo_Declaracao, Num_Nota, Modelo, Serie, Sub_Serie, UF_Remet_Dest,"
            " CNPJ_Remet_Dest, CFOP, Tipo AS Tipos, IFNULL(VAL_TOT_NOTA, 0) AS VAL_TOT_NOTAS,"
            " IFNULL(VAL_BASE_CALCULO, 0) AS VAL_BASE_CALCULOS, IFNULL(VAL_ICMS_CALC, 0) AS VAL_ICMS_CALCS,"
            " IFNULL(VAL_ISENTAS, 0) AS VAL_ISENTASS, IFNULL(VAL_OUTRAS, 0) AS VAL_OUTRASS,"
            " IFNULL(Val_Aliquota, 0) AS Val_Aliquotas, Cancelada, DataEntrada, IFNULL(Val_Icms_Subst, 0) AS ICMS_ST,"
            " IFNULL(Val_IPI, 0) AS TOT_IPI"
            " FROM PELK_NOTAS_FISCAIS WHERE IE = ? AND Periodo = ? AND Tipo_Declaracao = ? AND Tipo = ?"
            " AND CAST(IFNULL(CFOP, 0) AS INTEGER) >= 0"
            " UNION ALL "
            "SELECT Data_Emissao, IE, Periodo, Tipo_Declaracao, Num_Nota, Modelo, Serie, Sub_Serie, UF_Destinatario,"
            " CNPJ_Destinatario, CFOP, TipoOperacao, IFNULL(VAL_TOT_NOTA, 0), IFNULL(VAL_BASE_CALCULO, 0),"
            " IFNULL(VAL_ICMS_CALC, 0), IFNULL(VAL_ISENTAS, 0), IFNULL(VAL_OUTRAS, 0), 0, Cancelada, Data_Emissao, 0, 0"
            " FROM PELK_NF_TRANSPORTE WHERE IE = ? AND PERIODO = ? AND TIPO_DECLARACAO = ?"
            " AND CAST(IFNULL(CFOP, 0) AS INTEGER) >= 0 AND TipoOperacao = ?"
            "  ORDER BY DataEntrada, Num_Nota");
        // The key's parameters followed by the direction fill one half's placeholders; each UNION
        // half has its own set in the same order, hence the list is passed twice.
        const QVariantList chave = this->chave().parametros() + QVariantList{m_tipoNota};
        fonteDados().definirConsulta(sql, chave + chave);
    });
    passo(h, 112, [this] {
        const TitulosLivroNotas t = titulosLivroNotas(m_tipoNota);
        rotulo(QStringLiteral("Label68"))->texto = t.titulo;
        // The report caption takes the same title as the printed heading.
        legenda = t.titulo;
        rotulo(QStringLiteral("Label122"))->texto = t.parte;
        rotulo(QStringLiteral("Label114"))->texto = t.imposto;
        rotulo(QStringLiteral("Label113"))->texto = t.data;
    });
}

void RptEntradas::formatarDetalhe()
{
    // Nothing is formatted or summed once the data source is past its last row.
    if (fonteDados().eof())
        return;
    const char *h = "Detail_Format";
    // A cancelled document shows dashes and zero amounts and returns early, so step 106 never adds
    // it to the totals.
    if (fonteDados().texto(QStringLiteral("Cancelada")) == QLatin1String("1")) {
        passo(h, 102, [this] {
            campo(QStringLiteral("fldCNPJ"))->texto = QStringLiteral("----");
            campo(QStringLiteral("fldUF"))->texto = QStringLiteral("--");
            campo(QStringLiteral("fldCFOP"))->texto = QStringLiteral("----");
            for (const char *nome : EntValoresZerados)
                campo(QString::fromLatin1(nome))->texto = QStringLiteral("0,00");
            campo(QStringLiteral("fldObs"))->texto = QStringLiteral("CANC");
        });
        return;
    }
    // fldObs has no bound column, so an uncancelled row sets it empty explicitly.
    passo(h, 104, [this] { campo(QStringLiteral("fldObs"))->texto = QString(); });
    // Adds the row's seven query aliases in EntSomas order. The query already turns empty amounts
    // into 0.
    passo(h, 106, [this] {
        for (size_t i = 0; i < m_totais.size(); ++i)
            m_totais[i] += Moeda::deVariant(fonteDados().campo(QString::fromLatin1(EntSomas[i])));
    });
}

void RptEntradas::formatarRodapeGrupo()
{
    // Writes each running total into its footer field in the "Standard" format.
    passo("GroupFooter1_Format", 100, [this] {
        for (size_t i = 0; i < m_totais.size(); ++i)
            campo(QString::fromLatin1(EntTotais[i]))->texto =
                relatorios::formatarValor(QVariant::fromValue(m_totais[i]), QStringLiteral("Standard"));
    });
}

void abrirRptEntradas(const QString &tipoNota, QWidget *pai)
{
    // The direction is set before the report is made and opened, because inicializarRelatorio
    // reads it from this shared value.
    ModPelk::strTipoNota = tipoNota;
    impressoes::PadraoRelatorio::abrir(std::make_unique<RptEntradas>(), pai);
}

}  // namespace pelk::livros
