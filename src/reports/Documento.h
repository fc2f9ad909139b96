#pragma once
// The pages a report run produced, as what to draw on each, in twips from the paper's top-left
// corner: the same pages go to a PDF, a printer or the preview's pictures.
#include "Layout.h"

#include <QImage>
#include <QLineF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVector>
#include <functional>

class QPagedPaintDevice;
class QPainter;

namespace pelk::relatorios {

struct ItemDesenho {
    enum class Tipo { Texto, Linha, Retangulo, Imagem };
    Tipo tipo = Tipo::Texto;
    QRectF caixa;   // twips
    QLineF linha;   // twips (lines)
    QString texto;
    // The text as the engine set it to fit its box (fonte.tamanho is the size it chose): one
    // entry per line, each `alturaLinha` under the one before, the first `recuoTopo` under the
    // box's top. Empty: `texto` on one line at the box's top.
    QStringList linhas;
    double alturaLinha = 0;
    double recuoTopo = 0;
    Fonte fonte;
    Alinhamento alinhamento = Alinhamento::Esquerda;
    bool quebraLinha = false;
    QColor cor = Qt::black;
    QColor fundo;
    bool borda = false;
    double espessura = 15;
    QImage imagem;

    ItemDesenho deslocado(double dx, double dy) const;
};

// Where a find matched: the page, the text item in it (its index in the page's items) and the
// characters of the item's whole text.
struct Ocorrencia {
    int pagina = -1;
    int item = -1;
    int inicio = 0;
    int comprimento = 0;

    bool valida() const { return pagina >= 0; }
};

struct PaginaRelatorio {
    QVector<ItemDesenho> itens;
    // The page's texts in drawing order, one per line (what "find" searches).
    QString texto() const;
};

class DocumentoRelatorio {
public:
    QSizeF tamanhoTwips{LarguraPadrao, AlturaPadrao};
    bool paisagem = false;
    QVector<PaginaRelatorio> paginas;
    QString nomeDocumento;
    bool cancelado = false;   // the run was stopped before its end

    int totalPaginas() const { return paginas.size(); }

    // Draws page `indice` with the painter's origin at the paper's corner, on a device of the
    // given resolution (dots per inch).
    void desenharPagina(QPainter &p, int indice, double pontosPorPolegada) const;
    QImage imagemPagina(int indice, double pontosPorPolegada) const;
    // The first occurrence of `texto` (letter case ignored) at or after a place: the page, the
    // item of the page (items in drawing order) and the character of its text. Invalid when none
    // follows; the caller decides whether to wrap.
    Ocorrencia localizarOcorrencia(const QString &texto, int pagina = 0, int item = 0, int caractere = 0) const;
    // Where the occurrence's characters stand when its page is drawn at this resolution, in the
    // device's units from the paper's corner: one rectangle per drawn line it touches, as tall as
    // the line's type.
    QVector<QRectF> areasOcorrencia(const Ocorrencia &ocorrencia, double pontosPorPolegada) const;
    // Every page on the device (A4, the document's orientation, no margins of its own: the
    // report's margins are in the pages). False when the device cannot be painted on.
    // `andamento`, when given, hears before each page how many are done out of how many; its
    // false stops the run there (a printer's job is aborted) and the call answers false.
    bool imprimirEm(QPagedPaintDevice &dispositivo,
                    const std::function<bool(int feitas, int total)> &andamento = {}) const;

private:
    static constexpr double LarguraPadrao = 11906;
    static constexpr double AlturaPadrao = 16838;
};

}  // namespace pelk::relatorios
