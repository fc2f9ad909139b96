#include "Documento.h"

#include "Unidades.h"

#include <QFont>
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
            // The engine has fitted the text to its box (smaller type, more lines): it is drawn
            // whole, line by line where it set the lines, never cut at the box's edge.
            const int flags = int(docAlinhamento(i.alinhamento)) | Qt::TextSingleLine | Qt::TextDontClip;
            const QStringList linhas = i.linhas.isEmpty() ? QStringList{i.texto} : i.linhas;
            const double passo = twipsParaDispositivo(i.alturaLinha, dpi);
            double y = caixa.top() + twipsParaDispositivo(i.recuoTopo, dpi);
            for (const QString &l : linhas) {
                p.drawText(QRectF(caixa.left(), y, caixa.width(), qMax(passo, 1.0)), flags, l);
                y += passo;
            }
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
    QImage img(tamanho, QImage::Format_RGB32);
    // Point sizes of the fonts follow the picture's resolution.
    const int pontosPorMetro = qRound(dpi / 0.0254);
    img.setDotsPerMeterX(pontosPorMetro);
    img.setDotsPerMeterY(pontosPorMetro);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    desenharPagina(p, indice, dpi);
    return img;
}

int DocumentoRelatorio::localizar(const QString &texto, int aPartirDe) const
{
    if (texto.isEmpty())
        return -1;
    for (int i = qMax(0, aPartirDe); i < paginas.size(); ++i)
        for (const ItemDesenho &item : paginas[i].itens)
            if (item.tipo == ItemDesenho::Tipo::Texto && item.texto.contains(texto, Qt::CaseInsensitive))
                return i;
    return -1;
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
