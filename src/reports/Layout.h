#pragma once
// The layout of a report as its class declares it in its constructor: sections in their fixed
// order and, in each, controls placed in twips from the section's top-left corner. The program
// changes these objects in its format events (a field's text, left edge, weight); what it sets
// holds until it sets it again, while bound fields are filled anew from each row.
#include "Moeda.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QLineF>
#include <QRect>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace pelk::relatorios {

class Relatorio;

enum class Alinhamento { Esquerda, Centro, Direita };

struct Fonte {
    QString familia = QStringLiteral("Arial");
    double tamanho = 8;   // points
    bool negrito = false;
    bool italico = false;
};

class Controle {
public:
    enum class Tipo { Rotulo, Campo, Linha, Retangulo, Imagem, SubRelatorio };

    Controle(Tipo tipo, QString nome, const QRect &caixaTwips);
    virtual ~Controle();
    Controle(const Controle &) = delete;
    Controle &operator=(const Controle &) = delete;

    Tipo tipo() const { return m_tipo; }
    const QString &nome() const { return m_nome; }
    QRect caixa() const { return QRect(esquerda, topo, largura, altura); }

    int esquerda = 0;
    int topo = 0;
    int largura = 0;
    int altura = 0;
    bool visivel = true;

private:
    Tipo m_tipo;
    QString m_nome;
};

// The smallest type, in points, the engine sets a text in to make it fit its box; below it a text
// takes more lines instead (a control designed smaller keeps its own size).
inline constexpr double TamanhoMinimoLegivel = 5.5;

// What labels and fields share: a text drawn whole in its box. A text too wide for its box is set
// in a smaller type (down to `tamanhoMinimo`, on the baseline it had at its own size); one that
// still does not fit takes more lines, and its section grows to hold them (see ajustarTexto).
class ControleTexto : public Controle {
public:
    using Controle::Controle;
    QString texto;
    Fonte fonte;
    Alinhamento alinhamento = Alinhamento::Esquerda;
    // Wraps at word boundaries within the box (a word wider than the box is broken anywhere).
    bool quebraLinha = false;
    // The smallest type (points) this text may be set in to fit; 0: TamanhoMinimoLegivel. A text
    // that must keep its size (a long description, say) sets its own size here and wraps instead.
    double tamanhoMinimo = 0;
    QColor cor = Qt::black;
    QColor fundo;   // invalid: transparent
};

// The font a report's Fonte stands for, at its point size. Unhinted: a text measures the same
// (in twips) on every device, so what fits on the layout fits on the PDF, the printer and the
// preview alike.
QFont fonteQt(const Fonte &fonte);

// How wide a text prints in this font, in twips (one line).
double larguraTextoTwips(const Fonte &fonte, const QString &texto);

// How far a line's baseline lies under its top in this font, in twips.
double ascendenteTwips(const Fonte &fonte);

// How a text is set in its box, in twips.
struct AjusteTexto {
    double tamanho = 8;          // points
    QStringList linhas;          // one entry per printed line
    double alturaLinha = 0;      // from one line's top to the next one's
    double recuoTopo = 0;        // first line's top under the box's top (keeps the baseline of a
                                 // text set smaller than designed)
    double alturaNecessaria = 0; // height the lines take from the box's top
};

// Fits a text to a box of `largura` x `altura` twips:
// 1. at its own size, on one line (wrapped when `quebra`), when it fits;
// 2. a text of several words that is not wrapped is wrapped at its own size when the lines fit
//    the box's height;
// 3. else in a smaller type, half a point at a time down to the floor, the first size that fits;
// 4. else at the floor, wrapped over as many lines as it needs (alturaNecessaria beyond the box:
//    the section grows).
// The floor is `tamanhoMinimo` (0: TamanhoMinimoLegivel), never above the text's own size.
AjusteTexto ajustarTexto(const Fonte &fonte, const QString &texto, double largura, double altura, bool quebra,
                         double tamanhoMinimo = 0);

// A text control's size, weight, alignment and wrapping in one call, as a report declares its
// layout; the control itself comes back.
inline ControleTexto &estilo(ControleTexto &c, double pontos, bool negrito, Alinhamento a, bool quebra = false)
{
    c.fonte.tamanho = pontos;
    c.fonte.negrito = negrito;
    c.alinhamento = a;
    c.quebraLinha = quebra;
    return c;
}

class Rotulo : public ControleTexto {
public:
    Rotulo(QString nome, const QRect &caixaTwips, const QString &texto);
};

// A sum or a count of a bound column, over the current group or the whole report.
enum class TipoResumo { Nenhum, Soma, Contagem };
enum class FaixaResumo { Grupo, Relatorio };

class Campo : public ControleTexto {
public:
    Campo(QString nome, const QRect &caixaTwips, QString campoDados = {}, QString formato = {});

    // The data column the field shows, by name with letter case ignored; empty: unbound, its
    // text is set by the program.
    QString campoDados;
    // Output format (see Formatos.h).
    QString formato;

    TipoResumo resumo = TipoResumo::Nenhum;
    FaixaResumo faixaResumo = FaixaResumo::Relatorio;
    // Makes this a summary of `campoDados` (a sum is exact, in pelk::Moeda).
    Campo &resumir(TipoResumo tipo, FaixaResumo faixa);

    // The running value of a summary (engine).
    Moeda soma;
    qint64 contagem = 0;
};

class Linha : public Controle {
public:
    // From (x1, y1) to (x2, y2), in twips from the section's top-left corner.
    Linha(QString nome, int x1, int y1, int x2, int y2);
    QLineF linha() const { return m_linha; }
    void definir(int x1, int y1, int x2, int y2);
    double espessura = 15;   // twips (one pixel on a 96-dpi screen)
    QColor cor = Qt::black;

private:
    QLineF m_linha;
};

class Retangulo : public Controle {
public:
    Retangulo(QString nome, const QRect &caixaTwips);
    bool borda = true;
    double espessura = 15;
    QColor cor = Qt::black;
    QColor fundo;   // invalid: transparent
};

class Imagem : public Controle {
public:
    Imagem(QString nome, const QRect &caixaTwips, QImage imagem = {});
    QImage imagem;   // drawn stretched into the box
};

// A report printed inside the section: its rows take the room they need, pushing what lies below
// the control down (over as many pages as needed).
class SubRelatorio : public Controle {
public:
    SubRelatorio(QString nome, const QRect &caixaTwips);
    ~SubRelatorio() override;
    Relatorio *relatorio() const { return m_relatorio.get(); }
    // Takes the report; it is initialised (if it was not yet) when set.
    void definirRelatorio(std::unique_ptr<Relatorio> relatorio);

private:
    std::unique_ptr<Relatorio> m_relatorio;
};

enum class TipoSecao {
    CabecalhoRelatorio,
    CabecalhoPagina,
    CabecalhoGrupo,
    Detalhe,
    RodapeGrupo,
    RodapePagina,
    RodapeRelatorio
};

class Secao {
public:
    Secao(TipoSecao tipo, QString nome);
    Secao(const Secao &) = delete;
    Secao &operator=(const Secao &) = delete;

    TipoSecao tipo() const { return m_tipo; }
    const QString &nome() const { return m_nome; }

    int altura = 0;   // twips; the section is as tall as declared (sub-reports aside)
    bool visivel = true;
    bool novaPaginaDepois = false;
    // Group header only: the data column whose change starts a new group (empty: one group).
    QString campoGrupo;

    Rotulo &adicionarRotulo(const QString &nome, const QRect &caixaTwips, const QString &texto);
    Campo &adicionarCampo(const QString &nome, const QRect &caixaTwips, const QString &campoDados = {},
                          const QString &formato = {});
    Linha &adicionarLinha(const QString &nome, int x1, int y1, int x2, int y2);
    Retangulo &adicionarRetangulo(const QString &nome, const QRect &caixaTwips);
    Imagem &adicionarImagem(const QString &nome, const QRect &caixaTwips, const QImage &imagem = {});
    SubRelatorio &adicionarSubRelatorio(const QString &nome, const QRect &caixaTwips);

    // By name, letter case ignored; nullptr when absent.
    Controle *controle(const QString &nome) const;
    const std::vector<std::unique_ptr<Controle>> &controles() const { return m_controles; }

private:
    template <class T>
    T &guardar(std::unique_ptr<T> c);

    TipoSecao m_tipo;
    QString m_nome;
    std::vector<std::unique_ptr<Controle>> m_controles;
};

}  // namespace pelk::relatorios
