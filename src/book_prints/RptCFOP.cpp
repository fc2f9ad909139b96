#include "RptCFOP.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <optional>
#include <QRect>

namespace pelk::livros {

using impressoes::PerfilRelatorio;
using relatorios::ControleTexto;

namespace {

// Designed left edges of the code and the description, in twips.
constexpr int CfopEsquerdaCodigo = 75;
constexpr int CfopEsquerdaDescricao = 1800;
// The right edge of the heading band, where every description ends.
constexpr int CfopDireitaDescricao = 14820;
// The description's designed type size, in points.
constexpr double CfopTamanhoDescricao = 7;

PerfilRelatorio cfopPerfil()
{
    PerfilRelatorio p;
    p.nome = QStringLiteral("RptCFOP");
    p.margemEsquerda = 600;
    p.orientacao = 1;   // the start event turns the printer to landscape
    p.caixaSemImpressora = true;
    p.buscarNome = false;   // no taxpayer: the listing is the same for all
    p.daDeclaracao = false;
    p.cabecalho = PerfilRelatorio::Cabecalho::Nenhum;
    p.redacao = PerfilRelatorio::Redacao::Suporte;
    return p;
}

// The state's emblem as a one-bit picture (354 x 339 pixels): a shield with a star.
QImage cfopEmblema()
{
    QImage img(354, 339, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(Qt::black, 14));
    p.setBrush(Qt::NoBrush);
    QPainterPath escudo;
    escudo.moveTo(40, 30);
    escudo.lineTo(314, 30);
    escudo.lineTo(314, 170);
    escudo.quadTo(314, 280, 177, 320);
    escudo.quadTo(40, 280, 40, 170);
    escudo.closeSubpath();
    p.drawPath(escudo);
    QPolygonF estrela;
    for (int i = 0; i < 10; ++i) {
        const double r = (i % 2) ? 40 : 100;
        const double a = -M_PI / 2 + i * M_PI / 5;
        estrela << QPointF(177 + r * std::cos(a), 165 + r * std::sin(a));
    }
    p.setBrush(Qt::black);
    p.drawPolygon(estrela);
    p.end();
    return img.convertToFormat(QImage::Format_Mono);
}

}  // namespace

RptCFOP::RptCFOP(QObject *pai) : PadraoRelatorio(cfopPerfil(), pai)
{
    legenda = QStringLiteral("CODIGO FISCAL DE OPERAÇÃO - CFOP");
    larguraImpressao = 14910;

    auto texto = [](ControleTexto &c, double pt, bool negrito, const QString &familia = QStringLiteral("Arial")) {
        c.fonte.tamanho = pt;
        c.fonte.negrito = negrito;
        c.fonte.familia = familia;
    };

    relatorios::Secao &cab = cabecalhoPagina();
    cab.altura = 1365;
    cab.adicionarImagem(QStringLiteral("Image1"), QRect(142, 0, 850, 850), cfopEmblema());
    texto(cab.adicionarRotulo(QStringLiteral("Label1"), QRect(1134, 0, 6803, 283), QStringLiteral("ESTADO DO ARDENA")),
          8, true);
    texto(cab.adicionarRotulo(QStringLiteral("Label2"), QRect(1134, 283, 6803, 284), QStringLiteral("MORVANDA")), 8,
          true);
    texto(cab.adicionarRotulo(QStringLiteral("Label3"), QRect(1134, 567, 6803, 283),
                              QStringLiteral("Código Fiscal de Operações e Prestações - CFOP")),
          9, false, QStringLiteral("Verdana"));
    auto &faixa = cab.adicionarRetangulo(QStringLiteral("Shape1"), QRect(0, 990, 14820, 375));
    faixa.fundo = QColor(0xE0, 0xE0, 0xE0);
    texto(cab.adicionarRotulo(QStringLiteral("Label4"), QRect(240, 1065, 1080, 225), QStringLiteral("CÓDIGO")), 8,
          true);
    texto(cab.adicionarRotulo(QStringLiteral("Label5"), QRect(1965, 1050, 2190, 240), QStringLiteral("DESCRIÇÃO")), 8,
          true);
    cab.adicionarLinha(QStringLiteral("Line1"), 1725, 975, 1725, 1365);

    relatorios::Secao &det = detalhe();
    det.altura = 285;
    texto(det.adicionarCampo(QStringLiteral("Field1"), QRect(CfopEsquerdaCodigo, 0, 1695, 240), QStringLiteral("CODIGO")),
          8, false);
    auto &descricao = det.adicionarCampo(QStringLiteral("Field2"),
                                         QRect(CfopEsquerdaDescricao, 0, CfopDireitaDescricao - CfopEsquerdaDescricao, 270),
                                         QStringLiteral("DESCRICAO"));
    texto(descricao, CfopTamanhoDescricao, false);
    // A description longer than its line goes on over the next ones at its own size (the row
    // grows): set smaller it would no longer be read.
    descricao.quebraLinha = true;
    descricao.tamanhoMinimo = CfopTamanhoDescricao;
    auto &nivel = det.adicionarCampo(QStringLiteral("Field4"), QRect(1065, 240, 735, 225), QStringLiteral("NIVEL"));
    texto(nivel, 8, false);
    nivel.visivel = false;

    relatorios::Secao &rod = rodapePagina();
    rod.altura = 360;
    auto &amarela = rod.adicionarRetangulo(QStringLiteral("Shape2"), QRect(0, 0, 14865, 180));
    amarela.fundo = QColor(0xFF, 0xFF, 0xC0);
    amarela.borda = false;
    texto(rod.adicionarRotulo(QStringLiteral("Label6"), QRect(0, 0, 6810, 195),
                              QStringLiteral("PELK - Declaração de Ulmaranda - MORVI-QX")),
          8, false);
    texto(rod.adicionarRotulo(QStringLiteral("pagina"), QRect(10620, 0, 1245, 195), QString()), 8, false);
}

std::optional<RptCFOP::Recuo> RptCFOP::recuoDoNivel(int nivel)
{
    switch (nivel) {
    case 1: return Recuo{150, true};
    case 2: return Recuo{300, true};
    case 3: return Recuo{550, false};
    default: return std::nullopt;
    }
}

void RptCFOP::inicializarRelatorio()
{
    // The text is the table's own order: four-digit codes stored as text sort as numbers do.
    passo("ActiveReport_Initialize", 118, [this] {
        fonteDados().definirConsulta(QStringLiteral("SELECT CODIGO, DESCRICAO, NIVEL  FROM PELK_CFOP ORDER BY CODIGO"));
    });
    // The engine takes paper and orientation before it raises the start event, so the landscape
    // that the start event sets must already hold when the run begins.
    pagina().orientacao = 2;
}

void RptCFOP::iniciarRelatorio()
{
    passo("ActiveReport_ReportStart", 100, [this] { pagina().papel = 9; });
    passo("ActiveReport_ReportStart", 102, [this] { pagina().orientacao = 2; });
    // Every run starts from the designed places: a row whose level sets nothing must not inherit
    // the last row of an earlier run.
    if (ControleTexto *c = controleTexto(QStringLiteral("Field1"))) {
        c->esquerda = CfopEsquerdaCodigo;
        c->fonte.negrito = false;
    }
    if (ControleTexto *d = controleTexto(QStringLiteral("Field2"))) {
        d->esquerda = CfopEsquerdaDescricao;
        d->largura = CfopDireitaDescricao - CfopEsquerdaDescricao;
        d->fonte.negrito = false;
    }
}

void RptCFOP::formatarDetalhe()
{
    passo("Detail_Format", 100, [this] {
        ControleTexto *codigo = controleTexto(QStringLiteral("Field1"));
        ControleTexto *descricao = controleTexto(QStringLiteral("Field2"));
        const ControleTexto *nivel = controleTexto(QStringLiteral("Field4"));
        const auto recuo = recuoDoNivel(nivel->texto.trimmed().toInt());
        if (!recuo)
            return;   // other levels keep the placement of the row before
        codigo->esquerda = recuo->codigo;
        codigo->fonte.negrito = recuo->negrito;
        descricao->fonte.negrito = recuo->negrito;
        descricao->esquerda = CfopEsquerdaDescricao + recuo->codigo;
        // The description ends where the heading band ends, whatever its indent: a long one is
        // wrapped at the band, never run off the edge of the paper.
        descricao->largura = CfopDireitaDescricao - descricao->esquerda;
    });
}

void RptCFOP::formatarRodapePagina()
{
    if (ControleTexto *c = controleTexto(QStringLiteral("pagina")))
        c->texto = impressoes::rotuloPagina(paginaAtual());
}

void abrirRptCFOP(QWidget *pai)
{
    impressoes::PadraoRelatorio::abrir(std::make_unique<RptCFOP>(), pai);
}

}  // namespace pelk::livros
