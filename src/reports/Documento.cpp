#include "Documento.h"

#include "Unidades.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPrinter>
#include <QPainter>

namespace pelk::relatorios {

ItemDesenho ItemDesenho::deslocado(double dx, double dy) const
{
    ItemDesenho r = *this;
    r.caixa.translate(dx, dy);
    r.linha.translate(dx, dy);
    return r;
}

QString PaginaRelatorio::texto() const
{
    QStringList t;
    for (const ItemDesenho &i : itens)
        if (i.tipo == ItemDesenho::Tipo::Texto && !i.texto.isEmpty())
            t << i.texto;
    return t.join(QLatin1Char('\n'));
}

namespace {

Qt::Alignment docAlinhamento(Alinhamento a)
{
    switch (a) {
    case Alinhamento::Centro: return Qt::AlignHCenter | Qt::AlignTop;
    case Alinhamento::Direita: return Qt::AlignRight | Qt::AlignTop;
    case Alinhamento::Esquerda: break;
    }
    return Qt::AlignLeft | Qt::AlignTop;
}

// How a text item's lines are drawn: the engine has fitted the text to its box (smaller type,
// more lines), so it is drawn whole, line by line where it set the lines, never cut at the
// box's edge.
int docFlagsTexto(const ItemDesenho &i)
{
    return int(docAlinhamento(i.alinhamento)) | Qt::TextSingleLine | Qt::TextDontClip;
}

// One drawn line of a text item: what it shows, where it starts in the item's whole text, and
// the rectangle it is drawn in on the device.
struct DocLinha {
    QString texto;
    int inicio = 0;
    QRectF retangulo;
};

// The lines of a text item as they are drawn at this resolution. The engine cut its lines from
// the text in order (blanks at a line's end left out), so each is found again after the one before.
QVector<DocLinha> docLinhas(const ItemDesenho &i, double dpi)
{
    const QStringList linhas = i.linhas.isEmpty() ? QStringList{i.texto} : i.linhas;
    const QRectF caixa = twipsParaDispositivo(i.caixa, dpi);
    const double passo = twipsParaDispositivo(i.alturaLinha, dpi);
    double y = caixa.top() + twipsParaDispositivo(i.recuoTopo, dpi);
    QVector<DocLinha> r;
    int posicao = 0;
    for (const QString &l : linhas) {
        const int inicio = i.texto.indexOf(l, posicao);
        r.append({l, inicio < 0 ? posicao : inicio, QRectF(caixa.left(), y, caixa.width(), qMax(passo, 1.0))});
        posicao = r.last().inicio + int(l.size());
        y += passo;
    }
    return r;
}

// A picture of the page at this resolution: point sizes of the fonts follow it.
QImage docImagem(const QSize &tamanho, double dpi)
{
    QImage img(tamanho, QImage::Format_RGB32);
    const int pontosPorMetro = qRound(dpi / 0.0254);
    img.setDotsPerMeterX(pontosPorMetro);
    img.setDotsPerMeterY(pontosPorMetro);
    return img;
}

}  // namespace

void DocumentoRelatorio::desenharPagina(QPainter &p, int indice, double dpi) const
{
    if (indice < 0 || indice >= paginas.size())
        return;
    for (const ItemDesenho &i : paginas[indice].itens) {
        const QRectF caixa = twipsParaDispositivo(i.caixa, dpi);
        QPen caneta(i.cor);
        caneta.setWidthF(qMax(twipsParaDispositivo(i.espessura, dpi), 1.0));
        switch (i.tipo) {
        case ItemDesenho::Tipo::Texto: {
            if (i.fundo.isValid())
                p.fillRect(caixa, i.fundo);
            if (i.texto.isEmpty())
                break;
            p.save();
            p.setFont(fonteQt(i.fonte));
            p.setPen(i.cor);
            for (const DocLinha &l : docLinhas(i, dpi))
                p.drawText(l.retangulo, docFlagsTexto(i), l.texto);
            p.restore();
            break;
        }
        case ItemDesenho::Tipo::Linha: {
            const QLineF l(twipsParaDispositivo(i.linha.x1(), dpi), twipsParaDispositivo(i.linha.y1(), dpi),
                           twipsParaDispositivo(i.linha.x2(), dpi), twipsParaDispositivo(i.linha.y2(), dpi));
            p.setPen(caneta);
            p.drawLine(l);
            break;
        }
        case ItemDesenho::Tipo::Retangulo:
            if (i.fundo.isValid())
                p.fillRect(caixa, i.fundo);
            if (i.borda) {
                p.setPen(caneta);
                p.setBrush(Qt::NoBrush);
                p.drawRect(caixa);
            }
            break;
        case ItemDesenho::Tipo::Imagem:
            if (!i.imagem.isNull())
                p.drawImage(caixa, i.imagem);
            break;
        }
    }
}

QImage DocumentoRelatorio::imagemPagina(int indice, double dpi) const
{
    const QSize tamanho(qMax(1, qRound(twipsParaDispositivo(tamanhoTwips.width(), dpi))),
                        qMax(1, qRound(twipsParaDispositivo(tamanhoTwips.height(), dpi))));
    QImage img = docImagem(tamanho, dpi);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    desenharPagina(p, indice, dpi);
    return img;
}

Ocorrencia DocumentoRelatorio::localizarOcorrencia(const QString &texto, int pagina, int item, int caractere) const
{
    if (texto.isEmpty())
        return {};
    for (pagina = qMax(0, pagina); pagina < paginas.size(); ++pagina, item = 0, caractere = 0) {
        const QVector<ItemDesenho> &itens = paginas[pagina].itens;
        for (item = qMax(0, item); item < itens.size(); ++item, caractere = 0) {
            const ItemDesenho &i = itens[item];
            if (i.tipo != ItemDesenho::Tipo::Texto)
                continue;
            const qsizetype achado = i.texto.indexOf(texto, qMax(0, caractere), Qt::CaseInsensitive);
            if (achado >= 0)
                return {pagina, item, int(achado), int(texto.size())};
        }
    }
    return {};
}

QVector<QRectF> DocumentoRelatorio::areasOcorrencia(const Ocorrencia &o, double dpi) const
{
    if (!o.valida() || o.pagina >= paginas.size() || o.item < 0 || o.item >= paginas[o.pagina].itens.size())
        return {};
    const ItemDesenho &i = paginas[o.pagina].itens[o.item];
    if (i.tipo != ItemDesenho::Tipo::Texto)
        return {};
    // Measured as the page's picture draws the text: same type, same resolution, same alignment.
    const QImage dispositivo = docImagem(QSize(1, 1), dpi);
    const QFontMetricsF fm(fonteQt(i.fonte), &dispositivo);
    const int fim = o.inicio + o.comprimento;
    QVector<QRectF> areas;
    for (const DocLinha &l : docLinhas(i, dpi)) {
        // The part of the occurrence on this line (a text wrapped inside it spans two).
        const int de = qMax(o.inicio, l.inicio) - l.inicio;
        const int ate = qMin(fim, l.inicio + int(l.texto.size())) - l.inicio;
        if (de >= ate)
            continue;
        const double x = fm.boundingRect(l.retangulo, docFlagsTexto(i), l.texto).left();
        const double esquerda = x + fm.horizontalAdvance(l.texto.left(de));
        const double direita = x + fm.horizontalAdvance(l.texto.left(ate));
        areas.append(QRectF(esquerda, l.retangulo.top(), direita - esquerda, fm.height()));
    }
    return areas;
}

bool DocumentoRelatorio::imprimirEm(QPagedPaintDevice &d, const std::function<bool(int, int)> &andamento) const
{
    d.setPageLayout(QPageLayout(QPageSize(QPageSize::A4),
                                paisagem ? QPageLayout::Landscape : QPageLayout::Portrait,
                                QMarginsF(0, 0, 0, 0)));
    QPainter p;
    if (!p.begin(&d))
        return false;
    const double dpi = d.logicalDpiX();
    for (int i = 0; i < paginas.size(); ++i) {
        if (andamento && !andamento(i, int(paginas.size()))) {
            // A printer drops the job; a file is the caller's to remove.
            if (auto *impressora = dynamic_cast<QPrinter *>(&d))
                impressora->abort();
            p.end();
            return false;
        }
        if (i > 0 && !d.newPage())
            return false;
        desenharPagina(p, i, dpi);
    }
    if (andamento)
        andamento(int(paginas.size()), int(paginas.size()));
    return p.end();
}

}  // namespace pelk::relatorios
