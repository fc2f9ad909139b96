#include "Layout.h"

#include "Relatorio.h"

#include <QFont>
#include <QFontMetricsF>

namespace pelk::relatorios {

Controle::Controle(Tipo tipo, QString nome, const QRect &caixaTwips)
    : esquerda(caixaTwips.x()), topo(caixaTwips.y()), largura(caixaTwips.width()),
      altura(caixaTwips.height()), m_tipo(tipo), m_nome(std::move(nome))
{
}

Controle::~Controle() = default;

double larguraTextoTwips(const Fonte &fonte, const QString &texto)
{
    // Measured on a device of 1440 dots per inch, where a dot is a twip.
    static const QImage dispositivo = [] {
        QImage i(1, 1, QImage::Format_Mono);
        i.setDotsPerMeterX(qRound(1440 / 0.0254));
        i.setDotsPerMeterY(qRound(1440 / 0.0254));
        return i;
    }();
    QFont f(fonte.familia);
    f.setPointSizeF(fonte.tamanho > 0 ? fonte.tamanho : 8);
    f.setBold(fonte.negrito);
    f.setItalic(fonte.italico);
    return QFontMetricsF(f, &dispositivo).horizontalAdvance(texto);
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
    if (m_relatorio)
        m_relatorio->inicializar();
}

Secao::Secao(TipoSecao tipo, QString nome) : m_tipo(tipo), m_nome(std::move(nome)) {}

template <class T>
T &Secao::guardar(std::unique_ptr<T> c)
{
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
    for (const auto &c : m_controles)
        if (c->nome().compare(nome, Qt::CaseInsensitive) == 0)
            return c.get();
    return nullptr;
}

}  // namespace pelk::relatorios
