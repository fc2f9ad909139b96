/*
 * Builds and keeps the preview toolbar's tool list. Each tool holds a pointer back to its toolbar,
 * finds its own number by searching the toolbar's list, and emits the toolbar's alterada()
 * whenever its label, tip or visibility changes. The constructor fills positions 0 to 20 from a
 * fixed table, and rows with no label become separators. adicionar and inserir place the report's
 * own tools after or among the standard ones and also emit the signal. A tool's number is its
 * current position, so an insertion renumbers every tool after it.
 */
#include "Ferramentas.h"

namespace pelk::relatorios {

Ferramenta::Ferramenta(BarraFerramentas *barra, Acao acao, QString legenda, QString dica, bool separador)
    : m_barra(barra), m_acao(acao), m_legenda(std::move(legenda)), m_dica(std::move(dica)),
      m_separador(separador)
{
}

// The number is not stored but looked up each call, which is linear in the tool count; it shifts
// whenever a tool is inserted before this one.
int Ferramenta::id() const
{
    return m_barra->indice(this);
}

void Ferramenta::definirLegenda(const QString &legenda)
{
    m_legenda = legenda;
    // Ferramenta is no QObject, so it emits through its toolbar. Listeners of alterada() hear
    // every setter call, even one that leaves the value unchanged.
    emit m_barra->alterada();
}

void Ferramenta::definirDica(const QString &dica)
{
    m_dica = dica;
    emit m_barra->alterada();
}

void Ferramenta::definirVisivel(bool visivel)
{
    m_visivel = visivel;
    emit m_barra->alterada();
}

BarraFerramentas::BarraFerramentas()
{
    using A = Ferramenta::Acao;
    struct Padrao {
        A acao;
        const char *legenda;
        const char *dica;
    };
    // Positions 0..20; separators where the numbering leaves a gap.
    static const Padrao padroes[QuantidadePadrao] = {
        {A::Sumario, "Sumário", "Sumário"},
        {A::Nenhuma, nullptr, nullptr},
        {A::Imprimir, "Imprimir", "Imprimir"},
        {A::Nenhuma, nullptr, nullptr},
        {A::Copiar, "Copiar", "Copiar a página"},
        {A::Nenhuma, nullptr, nullptr},
        {A::Localizar, "Localizar", "Localizar"},
        {A::Nenhuma, nullptr, nullptr},
        {A::UmaPagina, "Uma página", "Uma página"},
        {A::VariasPaginas, "Várias páginas", "Várias páginas"},
        {A::Nenhuma, nullptr, nullptr},
        {A::Ampliar, "Ampliar", "Ampliar"},
        {A::Diminuir, "Diminuir", "Diminuir"},
        {A::EscolhaZoom, "", "Zoom"},
        {A::Nenhuma, nullptr, nullptr},
        {A::Anterior, "Anterior", "Página anterior"},
        {A::Proxima, "Próxima", "Próxima página"},
        {A::IndicadorPagina, "", "Página"},
        {A::Nenhuma, nullptr, nullptr},
        {A::Voltar, "Voltar", "Voltar"},
        {A::Avancar, "Avançar", "Avançar"},
    };
    for (const Padrao &p : padroes) {
        // Only a null label marks a separator. An empty label (EscolhaZoom, IndicadorPagina) is a
        // real tool without caption text, so the test must be against nullptr, not emptiness.
        const bool separador = p.legenda == nullptr;
        m_ferramentas.push_back(std::make_unique<Ferramenta>(
            this, p.acao, separador ? QString() : QString::fromUtf8(p.legenda),
            separador ? QString() : QString::fromUtf8(p.dica), separador));
    }
}

BarraFerramentas::~BarraFerramentas() = default;

Ferramenta *BarraFerramentas::ferramenta(int id) const
{
    // Any number outside the range, negatives included, gives nullptr instead of indexing past the
    // vector.
    return id >= 0 && id < quantidade() ? m_ferramentas[size_t(id)].get() : nullptr;
}

int BarraFerramentas::indice(const Ferramenta *f) const
{
    for (size_t i = 0; i < m_ferramentas.size(); ++i)
        if (m_ferramentas[i].get() == f)
            return int(i);
    // -1 means the tool is not in this toolbar.
    return -1;
}

Ferramenta &BarraFerramentas::adicionar(const QString &legenda, bool separador)
{
    return inserir(quantidade(), legenda, separador);
}

Ferramenta &BarraFerramentas::inserir(int posicao, const QString &legenda, bool separador)
{
    // The position is clamped: -3 inserts at 0, and 99 on a 21-tool bar appends at 21.
    posicao = qBound(0, posicao, quantidade());
    auto f = std::make_unique<Ferramenta>(this, Ferramenta::Acao::Nenhuma, legenda, QString(), separador);
    // The reference is taken before the move into the vector. The tool lives in its unique_ptr, so
    // its address survives the vector's reallocation.
    Ferramenta &r = *f;
    m_ferramentas.insert(m_ferramentas.begin() + posicao, std::move(f));
    emit alterada();
    return r;
}

}  // namespace pelk::relatorios
