/*
 * Builds and runs the intermunicipal operations listing. The constructor lays out four bands on
 * the base report: page header, detail row, page footer and report footer. inicializarRelatorio
 * then binds the data source to a query over the open declaration's key, and formatarDetalhe
 * rewrites each row's service-type cell through textoTipoServico. Detail fields and report-footer
 * totals find their query columns by name, so a column renamed in the query must be renamed in
 * both places.
 */
#include "RptIntermunicipais.h"

#include "Erro.h"

namespace pelk::livros {

using impressoes::PadraoRelatorio;
using impressoes::PerfilRelatorio;
using relatorios::Alinhamento;
using relatorios::Campo;
using relatorios::ControleTexto;
using relatorios::FaixaResumo;
using relatorios::Secao;
using relatorios::TipoResumo;

namespace {

// Sets family, size, weight and alignment on a control in one call and returns the same control,
// so a label or field can be styled where it is created.
ControleTexto &estiloInter(ControleTexto &c, const QString &familia, double pontos, bool negrito, Alinhamento a)
{
    c.fonte.familia = familia;
    c.fonte.tamanho = pontos;
    c.fonte.negrito = negrito;
    c.alinhamento = a;
    return c;
}

const QString Arial = QStringLiteral("Arial");
const QString Verdana = QStringLiteral("Verdana");

}  // namespace

// The code is read through its text form, trimmed and parsed as a number, so " 2 " and "2.0" both
// give the type 2 text, while 2.5 or 7 fall through to an empty string.
QString textoTipoServico(const QVariant &codServ)
{
    if (codServ.isNull())
        return QString();
    bool ok = false;
    const double codigo = codServ.toString().trimmed().toDouble(&ok);
    // Any text that does not parse as a number throws here instead of returning empty, and that
    // includes an empty but non-Null value.
    if (!ok)
        throw Erro(13, QStringLiteral("PELK.RptIntermunicipais"), QStringLiteral("Tipo incompatível"));
    if (codigo == 1)
        return QStringLiteral("1 - TRANSPORTE");
    if (codigo == 2)
        return QStringLiteral("2 - TELECOMUNICAÇÃO");
    if (codigo == 3)
        return QStringLiteral("3 - ENERGIA ELÉTRICA/ÁGUA");
    if (codigo == 4)
        return QStringLiteral("4 - PRODUTO/INSUMO");
    return QString();
}

// The profile lambda runs before the base constructor, so name, left margin, orientation and
// wording style are fixed when the base is built; the body then lays out each band in twips.
RptIntermunicipais::RptIntermunicipais(QObject *pai)
    : PadraoRelatorio(
          [] {
              PerfilRelatorio p;
              p.nome = QStringLiteral("RptIntermunicipais");
              p.margemEsquerda = 350;
              p.orientacao = 1;
              p.redacao = PerfilRelatorio::Redacao::Tecnica;
              return p;
          }(),
          pai)
{
    legenda = QStringLiteral("OPERAÇÃO INTERMUNICIPAL");
    // This listing's print job keeps the engine's own name.
    nomeDocumento.clear();
    // The print width reaches past the rightmost rule at 11232, so the last column and its rule
    // are not cut off.
    larguraImpressao = 11430;
    const Alinhamento c = Alinhamento::Centro;
    const Alinhamento e = Alinhamento::Esquerda;
    const Alinhamento d = Alinhamento::Direita;

    // A zero-height report header draws nothing; the identification block is drawn on every page
    // by the page header instead.
    cabecalhoRelatorio().altura = 0;

    Secao &ph = cabecalhoPagina();
    ph.altura = 3195;
    // Adds a fixed caption to the page header and styles it with the given family, size, weight
    // and alignment.
    auto rotulo = [&ph](const QString &nome, int x, int y, int w, int h, const QString &t, const QString &fam,
                        double pt, bool negrito, Alinhamento a) -> ControleTexto & {
        return estiloInter(ph.adicionarRotulo(nome, QRect(x, y, w, h), t), fam, pt, negrito, a);
    };
    // Every header field shares Arial 10 bold; only its name, box, placeholder text and alignment
    // vary.
    auto campo = [&ph](const QString &nome, int x, int y, int w, int h, const QString &t, Alinhamento a) {
        ControleTexto &f = estiloInter(ph.adicionarCampo(nome, QRect(x, y, w, h)), Arial, 10, true, a);
        f.texto = t;   // the designed placeholder, replaced by the page header
    };
    rotulo(QStringLiteral("Label1"), 2160, 30, 7110, 285, QStringLiteral("ESTADO DO ARDENA"),
           QStringLiteral("Century Gothic"), 12, true, c);
    rotulo(QStringLiteral("Label2"), 2175, 300, 7080, 285, QStringLiteral("MORVANDA"), Arial, 11, false, c);
    rotulo(QStringLiteral("Label3"), 615, 585, 10200, 285, QStringLiteral("OPERAÇÃO INTERMUNICIPAL"), Arial, 12, false, c);
    ph.adicionarRetangulo(QStringLiteral("Shape1"), QRect(240, 1095, 10980, 1710));
    rotulo(QStringLiteral("Label4"), 345, 1290, 2205, 555, QStringLiteral("Inscrição Estadual"), Arial, 8, false, e);
    campo(QStringLiteral("Codigo"), 480, 1560, 1800, 225, QStringLiteral("IE"), e);
    rotulo(QStringLiteral("Label5"), 2790, 1290, 1530, 570, QStringLiteral("Periodo Referência"), Arial, 8, false, e);
    campo(QStringLiteral("Periodo"), 2820, 1545, 1140, 240, QStringLiteral("Periodo"), c);
    rotulo(QStringLiteral("Label6"), 5610, 1290, 2040, 555, QStringLiteral("Tipo de Declaração"), Arial, 8, false, e);
    campo(QStringLiteral("Tipo_Declaracao"), 5625, 1530, 1980, 255, QStringLiteral("Tipo_Declaracao"), e);
    rotulo(QStringLiteral("Label7"), 8010, 1260, 3015, 570, QStringLiteral("CNPJ/CPF"), Arial, 8, false, e);
    campo(QStringLiteral("Field29"), 7980, 1515, 3120, 270, QStringLiteral("CNPJ"), e);
    rotulo(QStringLiteral("Label8"), 330, 2010, 10710, 495, QStringLiteral("Razão Social"), Arial, 8, false, e);
    campo(QStringLiteral("nome"), 435, 2205, 9810, 255, QStringLiteral("Nome"), e);
    rotulo(QStringLiteral("Label9"), 238, 2901, 993, 284, QStringLiteral("Código"), Verdana, 7, true, c);
    rotulo(QStringLiteral("Label10"), 1230, 2895, 4320, 285, QStringLiteral("Municipio"), Verdana, 7, true, e);
    rotulo(QStringLiteral("Label11"), 5565, 2895, 2535, 285, QStringLiteral("Tipo Operação"), Verdana, 7, true, c);
    rotulo(QStringLiteral("Label12"), 8100, 2901, 1559, 284, QStringLiteral("Entradas"), Verdana, 7, true, c);
    rotulo(QStringLiteral("Label13"), 9659, 2901, 1559, 284, QStringLiteral("Saídas"), Verdana, 7, true, c);
    ph.adicionarLinha(QStringLiteral("Line1"), 240, 2895, 11232, 2895);
    ph.adicionarLinha(QStringLiteral("Line2"), 240, 3185, 11232, 3185);
    // Starting n at 2 numbers the six column rules Line3 to Line8, after Line1 and Line2, so every
    // control name in the band stays unique.
    int n = 2;
    for (int x : {238, 1231, 5544, 8093, 9659, 11218})
        ph.adicionarLinha(QStringLiteral("Line%1").arg(++n), x, 2901, x, 3185);

    Secao &det = detalhe();
    det.altura = 210;
    // Ties a detail control to the query column it shows, with an optional display format and its
    // box within the row.
    struct Coluna {
        const char *nome, *dados, *formato;
        int esquerda, largura, altura;
        Alinhamento alinhamento;
    };
    // Every text keeps clear of the column rules at its sides (at 5550, 8100, 9660 and 11220):
    // a long name or amount never touches the rule or the column next to it.
    const Coluna colunas[] = {
        {"fldCodigo", "COD_MUNIC", "", 240, 990, 230, c},
        {"fldMunicipio", "NOME_MUNIC", "", 1290, 4200, 225, e},
        {"fldTipoOperacao", "COD_SERV", "0000000", 5610, 2445, 225, e},
        {"fldEntrada", "VAL_ENTRADA", "#,##0.00", 8145, 1455, 225, d},
        {"fldSaida", "VAL_SAIDA", "#,##0.00", 9705, 1455, 225, d},
    };
    // Rows are 210 twips apart: a line of 8.5 points would run into the next row (and the last
    // one into the totals' rule), so the row's texts take 7.5.
    for (const Coluna &k : colunas)
        estiloInter(det.adicionarCampo(QString::fromLatin1(k.nome), QRect(k.esquerda, 0, k.largura, k.altura),
                                       QString::fromLatin1(k.dados), QString::fromLatin1(k.formato)),
                    Arial, 7.5, false, k.alinhamento);
    // Numbering restarts at LineDet1 for the four row rules, which stand at the same x as the
    // rules the texts keep clear of.
    n = 0;
    for (int x : {5550, 8100, 9660, 11220})
        det.adicionarLinha(QStringLiteral("LineDet%1").arg(++n), x, 0, x, 230);

    Secao &pf = rodapePagina();
    pf.altura = 300;
    // A borderless pale-yellow strip sits behind the footer text; the border is switched off so
    // only the fill shows.
    relatorios::Retangulo &faixa = pf.adicionarRetangulo(QStringLiteral("Shape2"), QRect(225, 0, 10965, 225));
    faixa.borda = false;
    faixa.fundo = QColor(0xFF, 0xFF, 0xC0);
    estiloInter(pf.adicionarRotulo(QStringLiteral("Label99"), QRect(285, 15, 6810, 195),
                                   QStringLiteral("PELK - Declaração de Ulmaranda - MORVI - QX")),
                Arial, 6, false, e);
    estiloInter(pf.adicionarRotulo(QStringLiteral("Pagina"), QRect(9000, 15, 1920, 195), QString()), Arial, 6, false, e);

    Secao &rf = rodapeRelatorio();
    rf.altura = 360;
    rf.adicionarLinha(QStringLiteral("LineTot"), 240, 0, 11235, 0);
    // Each total is a field bound to a query column and summarized over the whole report rather
    // than per page, so it prints once after the last row.
    auto total = [&rf](const QString &nome, int x, int w, const QString &dados, const QString &formato, TipoResumo t) {
        Campo &f = rf.adicionarCampo(nome, QRect(x, 60, w, 225), dados, formato);
        estiloInter(f, Verdana, 7, true, Alinhamento::Direita);
        f.resumir(t, FaixaResumo::Relatorio);
    };
    // The row count runs over COD_MUNIC, which comes from the services table rather than the
    // joined municipality table, so a row with no matching municipality is still counted.
    total(QStringLiteral("Field30"), 255, 630, QStringLiteral("COD_MUNIC"), QStringLiteral("#,##0"), TipoResumo::Contagem);
    estiloInter(rf.adicionarRotulo(QStringLiteral("Label14"), QRect(955, 60, 2268, 225), QStringLiteral("TOTAL DE REGISTRO(S)")),
                Verdana, 7, false, e);
    estiloInter(rf.adicionarRotulo(QStringLiteral("Label15"), QRect(6803, 60, 1275, 225), QStringLiteral("TOTAIS: ")), Verdana,
                7, false, d);
    // The sums run over the same IFNULL'd columns the rows print, so they match the printed
    // amounts: rows of 10.00, empty and 5.50 print 10.00, 0.00 and 5.50, and the total is 15.50.
    total(QStringLiteral("fldTTEntrada"), 8145, 1455, QStringLiteral("VAL_ENTRADA"), QStringLiteral("#,##0.00"),
          TipoResumo::Soma);
    total(QStringLiteral("fldTTSaida"), 9705, 1455, QStringLiteral("VAL_SAIDA"), QStringLiteral("#,##0.00"),
          TipoResumo::Soma);
}

// parametros() must supply the three ? values in the query's order of IE, PERIODO and
// TIPO_DECLARA.
void RptIntermunicipais::inicializarRelatorio()
{
    // The join casts S.COD_MUNIC to INTEGER, so a code stored as the text "0123" still meets
    // municipality 123. In SQLite, rows with no municipality name sort first, because NULLs sort
    // first in ascending order.
    passo("ActiveReport_Initialize", 110, [this] {
        // A line whose municipality is missing from the table still prints, counts and adds up
        // (empty name); an empty amount is zero in its row and in the totals alike.
        fonteDados().definirConsulta(
            QStringLiteral("SELECT S.IE, S.PERIODO, S.TIPO_DECLARA, S.COD_SERV, S.COD_MUNIC, S.CPFCNPJ,"
                           " IFNULL(S.VAL_ENTRADA, 0) AS VAL_ENTRADA, IFNULL(S.VAL_SAIDA, 0) AS VAL_SAIDA, M.NOME_MUNIC"
                           " FROM PELK_SERVICOS S LEFT JOIN PELK_MUNICIPIO M ON CAST(S.COD_MUNIC AS INTEGER) = M.COD_MUNIC"
                           " WHERE S.IE = ? AND S.PERIODO = ? AND S.TIPO_DECLARA = ?"
                           " ORDER BY M.NOME_MUNIC, S.COD_MUNIC, S.COD_SERV"),
            chave().parametros());
    });
}

// Nothing is read once the data source is at its end, so no service code is looked up past the
// last row.
void RptIntermunicipais::formatarDetalhe()
{
    if (fonteDados().eof())
        return;
    passo("Detail_Format", 102, [this] {
        // Only the codes 1 to 4 replace the cell's text. Any other number leaves the field with
        // its bound value under the column's format, and a non-numeric code throws out of this
        // step.
        const QString texto = textoTipoServico(fonteDados().campo(QStringLiteral("COD_SERV")));
        if (!texto.isEmpty())
            campo(QStringLiteral("fldTipoOperacao"))->texto = texto;
    });
}

// The new report is moved into the base class's abrir, so the caller keeps no reference to it.
void abrirRptIntermunicipais(QWidget *pai)
{
    PadraoRelatorio::abrir(std::make_unique<RptIntermunicipais>(), pai);
}

}  // namespace pelk::livros
