/*
 * Measures and fits report text, and builds a section's controls. All measuring happens on one
 * shared 1440-dpi image, so font metrics come out directly in twips. medir splits a text into
 * lines at a given size. ajustarTexto tries the font's own size, then wrapping, then smaller sizes
 * in half-point steps until the text fits its box. Secao owns its controls through unique_ptr and
 * hands back references to them, and finds them by name with letter case ignored. Linha derives
 * its box from its endpoints, and SubRelatorio initialises the report it is given.
 */
#include "Layout.h"

#include "Relatorio.h"

#include <QFont>
#include <QFontMetricsF>
#include <QTextLayout>

namespace pelk::relatorios {

Controle::Controle(Tipo tipo, QString nome, const QRect &caixaTwips)
    : esquerda(caixaTwips.x()), topo(caixaTwips.y()), largura(caixaTwips.width()),
      altura(caixaTwips.height()), m_tipo(tipo), m_nome(std::move(nome))
{
}

Controle::~Controle() = default;

namespace {

// A device of 1440 dots per inch, where a dot is a twip: layouts are measured on it.
const QImage &dispositivoTwips()
{
    // The image is built once, on first use. 1440/0.0254 dots per metre is 1440 dots per inch
    // (about 56693 per metre).
    static const QImage dispositivo = [] {
        QImage i(1, 1, QImage::Format_Mono);
        i.setDotsPerMeterX(qRound(1440 / 0.0254));
        i.setDotsPerMeterY(qRound(1440 / 0.0254));
        return i;
    }();
    return dispositivo;
}

// A wrapped or unwrapped text's lines at one size, with the widest one's width.
struct Medida {
    QStringList linhas;
    double larguraMaior = 0;
    double alturaLinha = 0;
    double ascendente = 0;
};

QString semBrancosNoFim(QString t)
{
    while (!t.isEmpty() && t.back().isSpace())
        t.chop(1);
    return t;
}

Medida medir(const Fonte &fonte, double tamanho, const QString &texto, double largura, bool quebra)
{
    Fonte f = fonte;
    f.tamanho = tamanho;
    const QFont q = fonteQt(f);
    const QFontMetricsF fm(q, &dispositivoTwips());
    Medida m;
    m.alturaLinha = fm.height();
    m.ascendente = fm.ascent();
    // Each '\n' starts a paragraph, and empty paragraphs stay as blank lines. Without quebra, a
    // paragraph is one line whatever its width.
    for (const QString &paragrafo : texto.split(QLatin1Char('\n'))) {
        if (!quebra || paragrafo.isEmpty()) {
            m.linhas << paragrafo;
            continue;
        }
        // A number (no blanks) in two lines breaks after one of its separators, where the longer
        // half is shortest: "1.599.999." over "999.999,84" reads as one amount.
        if (!paragrafo.contains(QLatin1Char(' ')) && fm.horizontalAdvance(paragrafo) > largura) {
            int melhor = -1;
            double maior = 0;
            for (int i = 1; i < paragrafo.size(); ++i) {
                if (paragrafo[i - 1] != QLatin1Char('.') && paragrafo[i - 1] != QLatin1Char(','))
                    continue;
                const double l = qMax(fm.horizontalAdvance(paragrafo.left(i)), fm.horizontalAdvance(paragrafo.mid(i)));
                // Breaks are tried only after '.' or ','. When no split lets both halves fit,
                // melhor stays -1 and the word wrapping below takes over.
                if (l <= largura && (melhor < 0 || l < maior)) {
                    melhor = i;
                    maior = l;
                }
            }
            if (melhor > 0) {
                m.linhas << paragrafo.left(melhor) << paragrafo.mid(melhor);
                continue;
            }
        }
        QTextLayout layout(paragrafo, q, &dispositivoTwips());
        QTextOption opcao;
        // Breaks at word boundaries, and inside a word when that word alone is wider than the box.
        opcao.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(opcao);
        layout.beginLayout();
        for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) {
            // The width is at least one twip, so a zero or negative box still lets the layout give
            // out lines.
            l.setLineWidth(qMax(1.0, largura));
            // Trailing blanks are dropped so they do not count in the widths measured below.
            m.linhas << semBrancosNoFim(paragrafo.mid(l.textStart(), l.textLength()));
        }
        layout.endLayout();
    }
    for (const QString &l : m.linhas)
        m.larguraMaior = qMax(m.larguraMaior, fm.horizontalAdvance(l));
    return m;
}

}  // namespace

QFont fonteQt(const Fonte &fonte)
{
    QFont f(fonte.familia);
    // A size of zero or less falls back to 8 points, the same default that ajustarTexto uses.
    f.setPointSizeF(fonte.tamanho > 0 ? fonte.tamanho : 8);
    f.setBold(fonte.negrito);
    f.setItalic(fonte.italico);
    // Glyph advances are not snapped to the measuring device's pixels, so twip widths carry over
    // to other resolutions.
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

double larguraTextoTwips(const Fonte &fonte, const QString &texto)
{
    return QFontMetricsF(fonteQt(fonte), &dispositivoTwips()).horizontalAdvance(texto);
}

double ascendenteTwips(const Fonte &fonte)
{
    return QFontMetricsF(fonteQt(fonte), &dispositivoTwips()).ascent();
}

AjusteTexto ajustarTexto(const Fonte &fonte, const QString &texto, double largura, double altura, bool quebra,
                         double tamanhoMinimo)
{
    const double proprio = fonte.tamanho > 0 ? fonte.tamanho : 8;
    // The floor is the smaller of the own size and the minimum, so a font already below the
    // minimum never grows. Own size 6 with minimum 7 gives a floor of 6, and the loop below never
    // runs.
    const double piso = qMin(proprio, tamanhoMinimo > 0 ? tamanhoMinimo : TamanhoMinimoLegivel);
    // Half a twip of slack: a text as wide as its box fits it.
    constexpr double Folga = 0.5;
    // The ascent at the own size, taken with empty text, is what a shrunk single line is lined up
    // against.
    const double ascendenteProprio = medir(fonte, proprio, QString(), largura, false).ascendente;
    const auto ajuste = [&](const Medida &m, double tamanho) {
        AjusteTexto a;
        a.tamanho = tamanho;
        a.linhas = m.linhas;
        a.alturaLinha = m.alturaLinha;
        // One line set smaller stands on the baseline it had at its own size, level with its
        // neighbours in the row.
        if (m.linhas.size() == 1)
            a.recuoTopo = qMax(0.0, ascendenteProprio - m.ascendente);
        a.alturaNecessaria = a.recuoTopo + m.linhas.size() * m.alturaLinha;
        return a;
    };
    const auto cabe = [&](const Medida &m) {
        // The width must fit within the slack. Height is checked only for two or more lines, so a
        // single line never fails on height.
        return m.larguraMaior <= largura + Folga
            && (m.linhas.size() <= 1 || m.linhas.size() * m.alturaLinha <= altura + Folga);
    };
    // Empty text, or a box with no width, is returned at the own size, unwrapped and without any
    // fit test.
    if (largura <= 0 || texto.isEmpty())
        return ajuste(medir(fonte, proprio, texto, largura, false), proprio);
    const Medida inteiro = medir(fonte, proprio, texto, largura, quebra);
    if (cabe(inteiro))
        return ajuste(inteiro, proprio);
    // A text not set to wrap but with inner blanks is tried wrapped at full size before any
    // shrinking; a single word never is.
    if (!quebra && texto.trimmed().contains(QLatin1Char(' '))) {
        const Medida emLinhas = medir(fonte, proprio, texto, largura, true);
        if (cabe(emLinhas))
            return ajuste(emLinhas, proprio);
    }
    // Steps down by half points: own size 10 and floor 7 tries 9.5, 9 and so on down to 7. The
    // 1e-9 keeps the floor reachable despite rounding in the repeated subtraction.
    for (double t = proprio - 0.5; t >= piso - 1e-9; t -= 0.5) {
        const Medida m = medir(fonte, t, texto, largura, quebra);
        if (cabe(m))
            return ajuste(m, t);
    }
    // When nothing fits, the floor size is used, wrapped even when quebra is false. The text may
    // then overflow its box, and alturaNecessaria tells how tall it needs to be.
    return ajuste(medir(fonte, piso, texto, largura, true), piso);
}

Rotulo::Rotulo(QString nome, const QRect &caixaTwips, const QString &t)
    : ControleTexto(Tipo::Rotulo, std::move(nome), caixaTwips)
{
    texto = t;
}

Campo::Campo(QString nome, const QRect &caixaTwips, QString dados, QString fmt)
    : ControleTexto(Tipo::Campo, std::move(nome), caixaTwips), campoDados(std::move(dados)),
      formato(std::move(fmt))
{
}

// Returns the field itself, so the call can be chained after adicionarCampo.
Campo &Campo::resumir(TipoResumo tipo, FaixaResumo faixa)
{
    resumo = tipo;
    faixaResumo = faixa;
    return *this;
}

Linha::Linha(QString nome, int x1, int y1, int x2, int y2)
    : Controle(Tipo::Linha, std::move(nome), QRect())
{
    definir(x1, y1, x2, y2);
}

void Linha::definir(int x1, int y1, int x2, int y2)
{
    m_linha = QLineF(x1, y1, x2, y2);
    // The box is what places the line among the section's parts (above or below a sub-report).
    esquerda = qMin(x1, x2);
    topo = qMin(y1, y2);
    largura = qAbs(x2 - x1);
    altura = qAbs(y2 - y1);
}

Retangulo::Retangulo(QString nome, const QRect &caixaTwips)
    : Controle(Tipo::Retangulo, std::move(nome), caixaTwips)
{
}

Imagem::Imagem(QString nome, const QRect &caixaTwips, QImage img)
    : Controle(Tipo::Imagem, std::move(nome), caixaTwips), imagem(std::move(img))
{
}

SubRelatorio::SubRelatorio(QString nome, const QRect &caixaTwips)
    : Controle(Tipo::SubRelatorio, std::move(nome), caixaTwips)
{
}

SubRelatorio::~SubRelatorio() = default;

void SubRelatorio::definirRelatorio(std::unique_ptr<Relatorio> relatorio)
{
    m_relatorio = std::move(relatorio);
    // A null report only clears the slot. A given report is initialised at once, when it is
    // assigned.
    if (m_relatorio)
        m_relatorio->inicializar();
}

Secao::Secao(TipoSecao tipo, QString nome) : m_tipo(tipo), m_nome(std::move(nome)) {}

template <class T>
T &Secao::guardar(std::unique_ptr<T> c)
{
    // The reference is taken before the move. The control lives in its unique_ptr, so the
    // reference stays valid as the vector grows.
    T &r = *c;
    m_controles.push_back(std::move(c));
    return r;
}

Rotulo &Secao::adicionarRotulo(const QString &nome, const QRect &caixaTwips, const QString &texto)
{
    return guardar(std::make_unique<Rotulo>(nome, caixaTwips, texto));
}

Campo &Secao::adicionarCampo(const QString &nome, const QRect &caixaTwips, const QString &campoDados,
                             const QString &formato)
{
    return guardar(std::make_unique<Campo>(nome, caixaTwips, campoDados, formato));
}

Linha &Secao::adicionarLinha(const QString &nome, int x1, int y1, int x2, int y2)
{
    return guardar(std::make_unique<Linha>(nome, x1, y1, x2, y2));
}

Retangulo &Secao::adicionarRetangulo(const QString &nome, const QRect &caixaTwips)
{
    return guardar(std::make_unique<Retangulo>(nome, caixaTwips));
}

Imagem &Secao::adicionarImagem(const QString &nome, const QRect &caixaTwips, const QImage &imagem)
{
    return guardar(std::make_unique<Imagem>(nome, caixaTwips, imagem));
}

SubRelatorio &Secao::adicionarSubRelatorio(const QString &nome, const QRect &caixaTwips)
{
    return guardar(std::make_unique<SubRelatorio>(nome, caixaTwips));
}

Controle *Secao::controle(const QString &nome) const
{
    // The first control added under a name wins; later ones with the same name are never found
    // here.
    for (const auto &c : m_controles)
        if (c->nome().compare(nome, Qt::CaseInsensitive) == 0)
            return c.get();
    return nullptr;
}

}  // namespace pelk::relatorios
