/*
 * Builds the DAR slip as a report layout in twips. The constructor calls dareVia twice to lay the
 * detail section down as the taxpayer's copy and then the bank's. Each copy gets its header,
 * left-column bands of boxes 01 to 10 and right-column boxes 12 to 22. The constructor then adds
 * the two digitable-line rows, the cut line, and a footer with the digitable line and bar code.
 * Value controls carry the taxpayer copy's names, and nomeNoBanco derives the bank copy's twin, so
 * preencher fills both in one call. The counter n is shared by every helper and keeps generated
 * control names distinct across both copies.
 */
#include "RptDare.h"

#include <QPainter>

namespace pelk::recolhimento {

using relatorios::Alinhamento;
using relatorios::ControleTexto;
using relatorios::Secao;

namespace {

// The profile handed to the base report: 180 on each side, the Guia bar, no standard header and
// buscarNome off.
impressoes::PerfilRelatorio perfilDare()
{
    impressoes::PerfilRelatorio p;
    p.nome = QStringLiteral("RptDare");
    p.margemEsquerda = 180;
    p.margemDireita = 180;
    p.barra = impressoes::PerfilRelatorio::Barra::Guia;
    p.buscarNome = false;
    p.cabecalho = impressoes::PerfilRelatorio::Cabecalho::Nenhum;
    return p;
}

// Edges of the two copies, in twips from the detail's top.
constexpr int FrameEsquerda = 855;
// The frame spans 855 to 855 + 10065 = 10920; the columns split at 850, 8079 and 10913, so the
// left column is 7229 wide and the right one 2834.
constexpr int FrameLargura = 10065;
constexpr int ColunaEsquerda = 850;
constexpr int ColunaMeio = 8079;
constexpr int ColunaDireita = 10913;

// Returns the new control so callers can still set fields the parameters lack, such as wrapping or
// colour.
ControleTexto &dareTexto(Secao &s, const QString &nome, const QRect &caixa, const QString &texto, double pontos,
                         bool negrito = false, Alinhamento a = Alinhamento::Esquerda)
{
    ControleTexto &c = s.adicionarRotulo(nome, caixa, texto);
    c.fonte.tamanho = pontos;
    c.fonte.negrito = negrito;
    c.alinhamento = a;
    return c;
}

// A framed box: its caption in 6 pt at the top left and, when it has one, its value in 8.5 pt
// under it.
void dareCaixa(Secao &s, int &n, const QString &legenda, int esquerda, int topo, int direita, int base,
               const QString &valor = {})
{
    // The caller's counter is incremented once per box, and the frame Caixa<n> and caption
    // Legenda<n> share that number.
    s.adicionarRetangulo(QStringLiteral("Caixa%1").arg(++n), QRect(esquerda, topo, direita - esquerda, base - topo));
    dareTexto(s, QStringLiteral("Legenda%1").arg(n), QRect(esquerda + 45, topo + 15, direita - esquerda - 90, 150),
              legenda, 6);
    // Boxes 09 and 10 pass no value and get only a caption. The value label is named after the
    // value string itself, with empty text. It starts 170 below the box top and ends 15 above its
    // bottom.
    if (!valor.isEmpty())
        dareTexto(s, valor, QRect(esquerda + 60, topo + 170, direita - esquerda - 120, base - topo - 185), QString(),
                  8.5);
}

// The dotted cut line between the copies, ending in a pair of scissors.
QImage dareLinhaCorte()
{
    // Draws a 683 by 15 picture: the dots end at x 660 on y 7, and the scissors fill the last 23
    // pixels as two 3-pixel rings at y 4 and 11 with blades crossing from x 671 to 682.
    QImage img(683, 15, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setPen(QPen(Qt::black, 1, Qt::DotLine));
    p.drawLine(0, 7, 660, 7);
    p.setPen(QPen(Qt::black, 1));
    p.drawEllipse(QPoint(668, 4), 3, 3);
    p.drawEllipse(QPoint(668, 11), 3, 3);
    p.drawLine(671, 4, 682, 10);
    p.drawLine(671, 11, 682, 5);
    return img;
}

// One copy of the slip; `topo` is the frame's top, `altura` its height, `banco` whether the value
// controls take the bank's names. `bandas`: the seven top edges of the left column's bands (01/02,
// 03, 04, 05-07, 08, 09, 10), then the twelve edges of the right column's boxes 12 to 22.
void dareVia(Secao &s, int &n, int topo, int altura, bool banco, const int *bandas, int direitaBox01)
{
    // Value controls are given by their taxpayer-copy names, so one list of names serves both
    // copies.
    auto nome = [banco](const QString &n) { return banco ? RptDare::nomeNoBanco(n) : n; };
    const int base = topo + altura;
    s.adicionarRetangulo(banco ? QStringLiteral("Shape2") : QStringLiteral("Shape1"),
                         QRect(FrameEsquerda, topo, FrameLargura, altura));
    s.adicionarImagem(banco ? QStringLiteral("Image4") : QStringLiteral("Image3"), QRect(1050, topo + 90, 709, 708));
    dareTexto(s, QStringLiteral("Cabecalho%1").arg(++n), QRect(1843, topo + 150, 5000, 200),
              QStringLiteral("ESTADO DO ARDENA"), 8.5, true);
    dareTexto(s, QStringLiteral("Cabecalho%1").arg(++n), QRect(1843, topo + 360, 5000, 200),
              QStringLiteral("MORVANDA"), 8.5, true);
    dareTexto(s, QStringLiteral("Cabecalho%1").arg(++n), QRect(1843, topo + 570, 5000, 200),
              QStringLiteral("DOCUMENTO DE ARRECADAÇÃO – DAR"), 8);
    dareTexto(s, banco ? QStringLiteral("lblTutuloVia02") : QStringLiteral("lblTutuloVia01"),
              QRect(banco ? 8115 : 8145, topo + 150, 2700, 200), QString(), 7, true);
    // This rule runs across the frame 20 twips above the first band, under the header texts.
    s.adicionarLinha(QStringLiteral("Regua%1").arg(++n), FrameEsquerda, bandas[0] - 20, FrameEsquerda + FrameLargura,
                     bandas[0] - 20);

    // Left column: the bands of boxes 01/02, 03, 04, 05-07, 08, 09 and 10.
    dareCaixa(s, n, QStringLiteral("01 - Inscrição Estadual"), ColunaEsquerda, bandas[0], direitaBox01, bandas[1],
              nome(QStringLiteral("Ruc")));
    // Boxes 01 and 02 share the first band, split at direitaBox01, which the constructor gives as
    // 3543 and 3553.
    dareCaixa(s, n, QStringLiteral("02 - CNPJ / CPF"), direitaBox01, bandas[0], ColunaMeio, bandas[1],
              nome(QStringLiteral("Cnpj")));
    dareCaixa(s, n, QStringLiteral("03 - Nome ou Razão Social"), ColunaEsquerda, bandas[1], ColunaMeio, bandas[2],
              nome(QStringLiteral("Nome")));
    dareCaixa(s, n, QStringLiteral("04 - Endereço Completo"), ColunaEsquerda, bandas[2], ColunaMeio, bandas[3],
              nome(QStringLiteral("Endereco")));
    // Band 05-07 is split at 5669 and 6236 into three boxes.
    dareCaixa(s, n, QStringLiteral("05 - Município"), ColunaEsquerda, bandas[3], 5669, bandas[4],
              nome(QStringLiteral("Municipio")));
    dareCaixa(s, n, QStringLiteral("06 - UF"), 5669, bandas[3], 6236, bandas[4], nome(QStringLiteral("UF")));
    dareCaixa(s, n, QStringLiteral("07 - CEP"), 6236, bandas[3], ColunaMeio, bandas[4], nome(QStringLiteral("Cep")));
    dareCaixa(s, n, QStringLiteral("08 - Especificação da Receita"), ColunaEsquerda, bandas[4], ColunaMeio, bandas[5],
              banco ? QStringLiteral("lblDescricaoReceita02") : QStringLiteral("lblDescricaoReceita01"));
    dareCaixa(s, n, QStringLiteral("09 - Informações Complementares"), ColunaEsquerda, bandas[5], ColunaMeio,
              bandas[6]);
    // Box 09 has no value of its own: this heading, the wrapped Informa text and the bank-network
    // line sit inside its band, the last 200 above box 10.
    dareTexto(s, QStringLiteral("Vencimento%1").arg(++n), QRect(ColunaEsquerda + 60, bandas[5] + 165, 6000, 180),
              QStringLiteral("(*) VENCIMENTO DIFERENCIADO PARA:"), 6.5, true);
    // The two fixed paragraphs and the user's note must fit the box: a smaller type than the
    // other values.
    dareTexto(s, nome(QStringLiteral("Informa")), QRect(ColunaEsquerda + 60, bandas[5] + 345, 7020, 990), QString(),
              6.5)
        .quebraLinha = true;
    dareTexto(s, QStringLiteral("Rede%1").arg(++n), QRect(ColunaEsquerda + 60, bandas[6] - 200, 6000, 180),
              QStringLiteral("PAGAR NA REDE BANCÁRIA CREDENCIADA"), 6.5, true);
    // Box 10 runs from the last left band to the frame's bottom and carries the copy's grey title,
    // centred 300 below its top.
    dareCaixa(s, n, QStringLiteral("10 - Autenticação"), ColunaEsquerda, bandas[6], ColunaMeio, base);
    ControleTexto &via = dareTexto(s, banco ? QStringLiteral("ViaBanco") : QStringLiteral("ViaContribuinte"),
                                   QRect(ColunaEsquerda, bandas[6] + 300, ColunaMeio - ColunaEsquerda, 330),
                                   banco ? QStringLiteral("VIA DO BANCO") : QStringLiteral("VIA DO CONTRIBUINTE"), 12,
                                   false, Alinhamento::Centro);
    via.cor = QColor(0x80, 0x80, 0x80);

    // Right column: boxes 12 to 22.
    struct Direita {
        const char *legenda;
        const char *valor;
    };
    // Eleven boxes need twelve edges: topos[i] and topos[i + 1] bound box i, so the last edge is
    // the right column's bottom.
    const Direita direita[] = {
        {"12 - Período de Referência", "Periodo"},   {"13 - Data de Vencimento", "DataPagto"},
        {"14 - Código da Receita", "Receita"},       {"15 - Nº do Documento de Origem", "Documento"},
        {"16 - Número da Parcela", "Parcela"},       {"17 - Valor Principal", "Principal"},
        {"18 - Atualização Monetária", "lblAtualizacaoMon01"},
        {"19 - Juros", "Juros"},                     {"20 - Multa", "Multa"},
        {"21 - Taxa", "lblTaxa01"},                  {"22 - Total a Recolher", "Total"},
    };
    const int *topos = bandas + 7;
    for (int i = 0; i < 11; ++i)
        dareCaixa(s, n, QString::fromUtf8(direita[i].legenda), ColunaMeio, topos[i], ColunaDireita, topos[i + 1],
                  nome(QString::fromUtf8(direita[i].valor)));
    // Puts the mark at the right of box 13, matching the (*) heading in box 09.
    dareTexto(s, QStringLiteral("Asterisco%1").arg(++n), QRect(ColunaDireita - 330, topos[1] + 170, 270, 200),
              QStringLiteral("(*)"), 8.5, true, Alinhamento::Direita);
}

}  // namespace

RptDare::RptDare(QObject *pai) : PadraoRelatorio(perfilDare(), pai)
{
    legenda = QStringLiteral("DOCUMENTO DE ARRECADAÇÃO DE RECEITAS ESTADUAIS - DARE");
    larguraImpressao = 11205;
    // A header of no height, since each copy draws its own header inside its frame.
    cabecalhoPagina().altura = 0;
    Secao &d = detalhe();
    d.altura = 13935;
    int n = 0;

    // Left bands 01 … 10 and the right column's edges, per copy.
    const int contribuinte[19] = {1440, 1860, 2300, 2740, 3180, 3615, 5295,
                            1440, 1860, 2300, 2740, 3180, 3620, 4040, 4460, 4880, 5295, 5670, 6040};
    // Each array holds seven left-band tops, then twelve right-column edges. The taxpayer copy's
    // last edge, 6040, lies inside its frame, which ends at 540 + 5535 = 6075. The bank copy's
    // last edge is 13485, which equals 7965 + 5520.
    const int banco[19] = {8835, 9260, 9690, 10110, 10530, 10955, 12635,
                     8835, 9260, 9690, 10110, 10530, 10955, 11376, 11796, 12191, 12635, 13022, 13485};
    // The bank copy continues the same counter, so its generated names follow those of the
    // taxpayer copy.
    dareVia(d, n, 540, 5535, false, contribuinte, 3543);
    dareVia(d, n, 7965, 5520, true, banco, 3553);

    for (const bool b : {false, true}) {
        // Each digitable-line row sits at its frame's bottom edge (6075 and 13485).
        const int topo = b ? 13495 : 6070;
        dareTexto(d, QStringLiteral("LegendaLinha%1").arg(b ? 2 : 1), QRect(FrameEsquerda, topo, 10063, 160),
                  QStringLiteral("11 - Linha Digitável"), 6);
        // Linha1 and Linha2 are a pair under nomeNoBanco, so preencher with Linha1 fills both
        // rows.
        dareTexto(d, b ? QStringLiteral("Linha2") : QStringLiteral("Linha1"), QRect(FrameEsquerda, topo + 154, 10063, 230),
                  QString(), 8.5, true);
    }
    // The cut-line picture is stretched into a 10347 by 284 box from 7019, between the taxpayer's
    // digitable line and the bank frame at 7965.
    d.adicionarImagem(QStringLiteral("Image2"), QRect(700, 7019, 10347, 284), dareLinhaCorte());

    Secao &rodape = rodapePagina();
    rodape.altura = 1035;
    dareTexto(rodape, QStringLiteral("LinhaDigitavel"), QRect(877, 0, 7796, 283), QString(), 8.5, true);
    // No picture yet: definirCodigoBarras sets it and its visibility.
    rodape.adicionarImagem(QStringLiteral("ImgBarra"), QRect(891, 283, 7370, 709));
}

QString RptDare::nomeNoBanco(const QString &nomeContribuinte)
{
    // The rules are checked in order. A trailing 01 becomes 02 (lblTaxa01 gives lblTaxa02), and
    // Linha1 is special because it does not end in 01. Any other name gets a 2 appended (Ruc gives
    // Ruc2).
    if (nomeContribuinte.endsWith(QLatin1String("01")))
        return nomeContribuinte.chopped(2) + QStringLiteral("02");
    if (nomeContribuinte == QLatin1String("Linha1"))
        return QStringLiteral("Linha2");
    return nomeContribuinte + QLatin1Char('2');
}

void RptDare::preencher(const QString &nomeContribuinte, const QString &texto)
{
    // Each of the two names is looked up and a missing control is skipped, so a name found on only
    // one copy still fills that one.
    for (const QString &n : {nomeContribuinte, nomeNoBanco(nomeContribuinte)})
        if (ControleTexto *c = controleTexto(n))
            c->texto = texto;
}

void RptDare::definirCodigoBarras(const QImage &imagem)
{
    // Looked up by name and cast to an image with no check; the constructor adds ImgBarra as an
    // image.
    auto *img = static_cast<relatorios::Imagem *>(controle(QStringLiteral("ImgBarra")));
    img->imagem = imagem;
    img->visivel = !imagem.isNull();
}

QString RptDare::nomeArquivoProposto() const
{
    // Only the taxpayer copy's Receita label is read. With no label or blank text the base name
    // comes back unchanged. Otherwise the code is appended, e.g. "<name> - 1234".
    const ControleTexto *receita = controleTexto(QStringLiteral("Receita"));
    const QString codigo = receita ? receita->texto.trimmed() : QString();
    const QString nome = PadraoRelatorio::nomeArquivoProposto();
    return codigo.isEmpty() ? nome : nome + QStringLiteral(" - ") + codigo;
}

}  // namespace pelk::recolhimento
