#include "Relatorio.h"

#include "Erro.h"
#include "Formatos.h"
#include "Mensagens.h"
#include "Recordset.h"
#include "Unidades.h"
#include "Visualizador.h"

#include <QMap>
#include <QPdfWriter>
#include <algorithm>

namespace pelk::relatorios {

namespace {

// A slice of a section as it goes onto a page: its height and what it draws, from its own top.
struct Faixa {
    double altura = 0;
    QVector<ItemDesenho> itens;
};

// A text that needs more height than its box: what lies from the box's bottom down moves by
// what it needs beyond it.
struct Crescimento {
    double topo = 0;
    double base = 0;
    double extra = 0;
};

// The text fitted to its box, once for every report (ajustarTexto); a text that needs more lines
// than its box holds reports it in `crescimento`.
ItemDesenho motorItemTexto(const ControleTexto &c, double dy, Crescimento &crescimento)
{
    ItemDesenho i;
    i.tipo = ItemDesenho::Tipo::Texto;
    i.caixa = QRectF(c.esquerda, c.topo - dy, c.largura, c.altura);
    i.texto = c.texto;
    i.fonte = c.fonte;
    i.alinhamento = c.alinhamento;
    i.quebraLinha = c.quebraLinha;
    i.cor = c.cor;
    i.fundo = c.fundo;
    if (!c.texto.isEmpty()) {
        const AjusteTexto a = ajustarTexto(c.fonte, c.texto, c.largura, c.altura, c.quebraLinha, c.tamanhoMinimo);
        i.fonte.tamanho = a.tamanho;
        i.linhas = a.linhas;
        i.alturaLinha = a.alturaLinha;
        i.recuoTopo = a.recuoTopo;
        if (a.linhas.size() > 1 && a.alturaNecessaria > c.altura)
            crescimento = {i.caixa.top(), i.caixa.bottom(), a.alturaNecessaria - c.altura};
    }
    return i;
}

// The control as what it draws, `dy` twips up from where the section places it.
bool motorItem(const Controle &c, double dy, ItemDesenho &i, Crescimento &crescimento)
{
    switch (c.tipo()) {
    case Controle::Tipo::Rotulo:
    case Controle::Tipo::Campo:
        i = motorItemTexto(static_cast<const ControleTexto &>(c), dy, crescimento);
        return true;
    case Controle::Tipo::Linha: {
        const auto &l = static_cast<const Linha &>(c);
        i.tipo = ItemDesenho::Tipo::Linha;
        i.linha = l.linha().translated(0, -dy);
        i.espessura = l.espessura;
        i.cor = l.cor;
        return true;
    }
    case Controle::Tipo::Retangulo: {
        const auto &r = static_cast<const Retangulo &>(c);
        i.tipo = ItemDesenho::Tipo::Retangulo;
        i.caixa = QRectF(r.esquerda, r.topo - dy, r.largura, r.altura);
        i.borda = r.borda;
        i.espessura = r.espessura;
        i.cor = r.cor;
        i.fundo = r.fundo;
        return true;
    }
    case Controle::Tipo::Imagem: {
        const auto &m = static_cast<const Imagem &>(c);
        i.tipo = ItemDesenho::Tipo::Imagem;
        i.caixa = QRectF(m.esquerda, m.topo - dy, m.largura, m.altura);
        i.imagem = m.imagem;
        return true;
    }
    case Controle::Tipo::SubRelatorio:
        break;
    }
    return false;
}

// The texts that start at one height form a row, and a row reads along one baseline: each is
// lowered to the deepest first baseline among them (a smaller type, a field set smaller to fit).
// A text of several lines is lowered only while its lines stay within its box.
void alinharLinhasBase(Faixa &f)
{
    QMap<double, double> basePorTopo;
    const auto base = [](const ItemDesenho &i) { return i.recuoTopo + ascendenteTwips(i.fonte); };
    for (const ItemDesenho &i : f.itens)
        if (i.tipo == ItemDesenho::Tipo::Texto && !i.linhas.isEmpty())
            basePorTopo[i.caixa.top()] = qMax(basePorTopo.value(i.caixa.top()), base(i));
    for (ItemDesenho &i : f.itens) {
        if (i.tipo != ItemDesenho::Tipo::Texto || i.linhas.isEmpty())
            continue;
        const double recuo = i.recuoTopo + basePorTopo.value(i.caixa.top()) - base(i);
        if (i.linhas.size() == 1 || recuo + i.linhas.size() * i.alturaLinha <= i.caixa.height() + 0.5)
            i.recuoTopo = recuo;
    }
}

// Makes room in a slice for the texts that need more lines than their boxes hold. Everything
// from such a box's bottom down moves by what the text needs beyond it (growths one under the
// other add up, side by side the largest counts); rules and frames that cross that bottom stretch
// with it, so a row's rules still close the grown row.
void crescerFaixa(Faixa &f, QVector<Crescimento> cs)
{
    if (cs.isEmpty())
        return;
    std::sort(cs.begin(), cs.end(), [](const Crescimento &a, const Crescimento &b) { return a.base < b.base; });
    // (bottom, how far what lies from there down moves), the move never decreasing.
    QVector<QPair<double, double>> degraus;
    const auto desvio = [&degraus](double y) {
        double d = 0;
        for (const auto &g : degraus)
            if (g.first <= y + 0.5)
                d = qMax(d, g.second);
        return d;
    };
    for (const Crescimento &c : cs)
        degraus.append({c.base, qMax(desvio(c.base), desvio(c.topo) + c.extra)});
    for (ItemDesenho &i : f.itens) {
        if (i.tipo == ItemDesenho::Tipo::Linha) {
            i.linha = QLineF(i.linha.x1(), i.linha.y1() + desvio(i.linha.y1()), i.linha.x2(),
                             i.linha.y2() + desvio(i.linha.y2()));
            continue;
        }
        const double topo = i.caixa.top() + desvio(i.caixa.top());
        double base = i.caixa.bottom() + desvio(i.caixa.bottom());
        if (i.tipo == ItemDesenho::Tipo::Texto && !i.linhas.isEmpty())
            base = qMax(base, topo + i.recuoTopo + i.linhas.size() * i.alturaLinha);
        i.caixa = QRectF(i.caixa.left(), topo, i.caixa.width(), base - topo);
    }
    f.altura += desvio(f.altura);
    for (const Crescimento &c : cs)
        f.altura = qMax(f.altura, c.base + desvio(c.base));
}

}  // namespace

// Lays a report's sections out: onto pages for a report of its own, or into a list of slices
// for a report printed inside another one's section.
class Motor {
public:
    Motor(Relatorio &r, bool embutido) : m_r(r), m_embutido(embutido) {}

    DocumentoRelatorio executarPaginas();
    QVector<Faixa> executarEmbutido(int paginaPai);

private:
    void corpo();
    void emitir(TipoSecao tipo);
    void preencher(Secao &s);
    void acumular();
    void zerarResumos(bool soGrupo);
    QVector<Faixa> renderizar(Secao &s);
    void colocar(const Faixa &f);
    void colocarEm(const Faixa &f, double y);
    void abrirPagina(bool comCabecalho);
    void fecharPagina();
    double limite() const;
    bool grupoTerminaAqui() const;

    Relatorio &m_r;
    bool m_embutido;
    DocumentoRelatorio m_doc;
    QVector<Faixa> m_faixas;
    double m_y = 0;
    double m_alturaUtil = 0;
    bool m_paginaAberta = false;
    bool m_conteudo = false;
    bool m_quebraPendente = false;
};

DocumentoRelatorio Motor::executarPaginas()
{
    // The start event may still set the page up (orientation, margins): the page is measured
    // only after it.
    m_r.aoIniciarRelatorio();
    const ConfiguracaoPagina &cfg = m_r.pagina();
    m_doc.paisagem = cfg.orientacao == 2;
    m_doc.tamanhoTwips = m_doc.paisagem ? QSizeF(AlturaA4Twips, LarguraA4Twips)
                                        : QSizeF(LarguraA4Twips, AlturaA4Twips);
    m_doc.nomeDocumento = m_r.nomeDocumento;
    m_alturaUtil = m_doc.tamanhoTwips.height() - cfg.margemSuperior - cfg.margemInferior;
    corpo();
    if (m_paginaAberta)
        fecharPagina();
    m_r.m_paginaAtual = 0;
    return std::move(m_doc);
}

QVector<Faixa> Motor::executarEmbutido(int paginaPai)
{
    m_r.m_paginaAtual = paginaPai;
    m_r.aoIniciarRelatorio();
    corpo();
    m_r.m_paginaAtual = 0;
    return std::move(m_faixas);
}

void Motor::corpo()
{
    zerarResumos(false);
    FonteDados &fd = m_r.m_fonte;
    const bool comFonte = fd.temConsulta();
    QString erro;
    bool aberta = false;
    if (comFonte) {
        aberta = fd.abrir(&erro);
        if (!aberta)
            m_r.dispararErro(ErroFonteDados, erro);
    }
    if (m_embutido)
        emitir(TipoSecao::CabecalhoRelatorio);
    else
        abrirPagina(false);   // the report header first, the page header under it
    if (!comFonte) {
        // Without rows the body prints once.
        emitir(TipoSecao::CabecalhoGrupo);
        emitir(TipoSecao::Detalhe);
        emitir(TipoSecao::RodapeGrupo);
    } else if (aberta) {
        bool grupoAberto = false;
        int linhas = 0;
        while (fd.avancar(&erro)) {
            ++linhas;
            if (m_r.m_progresso && !m_r.m_progresso(linhas)) {
                m_doc.cancelado = true;
                fd.fechar();
                return;
            }
            if (!grupoAberto) {
                zerarResumos(true);
                emitir(TipoSecao::CabecalhoGrupo);
                grupoAberto = true;
            }
            acumular();
            emitir(TipoSecao::Detalhe);
            if (grupoTerminaAqui()) {
                emitir(TipoSecao::RodapeGrupo);
                grupoAberto = false;
            }
        }
        if (!erro.isEmpty())
            m_r.dispararErro(ErroFonteDados, erro);
    }
    emitir(TipoSecao::RodapeRelatorio);
    fd.fechar();
}

bool Motor::grupoTerminaAqui() const
{
    const FonteDados &fd = m_r.m_fonte;
    if (!fd.temSeguinte())
        return true;
    const QString chave = m_r.m_secoes[size_t(TipoSecao::CabecalhoGrupo)]->campoGrupo.trimmed();
    if (chave.isEmpty())
        return false;
    return textoDeValor(fd.campo(chave)) != textoDeValor(fd.campoSeguinte(chave));
}

void Motor::zerarResumos(bool soGrupo)
{
    for (const auto &s : m_r.m_secoes)
        for (const auto &c : s->controles())
            if (c->tipo() == Controle::Tipo::Campo) {
                auto *f = static_cast<Campo *>(c.get());
                if (f->resumo != TipoResumo::Nenhum && (!soGrupo || f->faixaResumo == FaixaResumo::Grupo)) {
                    f->soma = Moeda();
                    f->contagem = 0;
                }
            }
}

void Motor::acumular()
{
    const FonteDados &fd = m_r.m_fonte;
    for (const auto &s : m_r.m_secoes)
        for (const auto &c : s->controles())
            if (c->tipo() == Controle::Tipo::Campo) {
                auto *f = static_cast<Campo *>(c.get());
                if (f->resumo == TipoResumo::Soma) {
                    f->soma += Moeda::deVariant(fd.campo(f->campoDados));
                } else if (f->resumo == TipoResumo::Contagem) {
                    if (f->campoDados.trimmed().isEmpty() || !fd.campo(f->campoDados).isNull())
                        ++f->contagem;
                }
            }
}

void Motor::preencher(Secao &s)
{
    const FonteDados &fd = m_r.m_fonte;
    for (const auto &c : s.controles()) {
        if (c->tipo() != Controle::Tipo::Campo)
            continue;
        auto *f = static_cast<Campo *>(c.get());
        if (f->resumo == TipoResumo::Soma)
            f->texto = formatarValor(QVariant::fromValue(f->soma), f->formato);
        else if (f->resumo == TipoResumo::Contagem)
            f->texto = formatarValor(QVariant(f->contagem), f->formato);
        else if (!f->campoDados.trimmed().isEmpty() && !fd.eof())
            f->texto = formatarValor(fd.campo(f->campoDados), f->formato);
    }
}

void Motor::emitir(TipoSecao tipo)
{
    Secao &s = m_r.secao(tipo);
    preencher(s);
    m_r.formatar(tipo);
    if (!s.visivel)
        return;
    for (const Faixa &f : renderizar(s))
        colocar(f);
    if (s.novaPaginaDepois && !m_embutido)
        m_quebraPendente = true;
}

QVector<Faixa> Motor::renderizar(Secao &s)
{
    // A section with sub-reports is cut at each of them: the part above, the sub-report's own
    // slices, then the rest, moved down by what the sub-report took.
    std::vector<SubRelatorio *> subs;
    for (const auto &c : s.controles())
        if (c->tipo() == Controle::Tipo::SubRelatorio && c->visivel)
            subs.push_back(static_cast<SubRelatorio *>(c.get()));
    std::stable_sort(subs.begin(), subs.end(), [](auto *a, auto *b) { return a->topo < b->topo; });

    const int partes = int(subs.size()) + 1;
    QVector<Faixa> trechos(partes);
    QVector<int> inicio(partes), fim(partes);
    for (int k = 0; k < partes; ++k) {
        inicio[k] = k == 0 ? 0 : subs[size_t(k - 1)]->topo + subs[size_t(k - 1)]->altura;
        fim[k] = k < partes - 1 ? subs[size_t(k)]->topo : qMax(s.altura, inicio[k]);
        trechos[k].altura = qMax(0, fim[k] - inicio[k]);
    }
    QVector<QVector<Crescimento>> crescimentos(partes);
    for (const auto &c : s.controles()) {
        if (!c->visivel || c->tipo() == Controle::Tipo::SubRelatorio)
            continue;
        int k = 0;
        while (k < partes - 1 && c->topo >= fim[k])
            ++k;
        const int dy = qMin(inicio[k], c->topo);
        ItemDesenho item;
        Crescimento crescimento;
        if (motorItem(*c, dy, item, crescimento))
            trechos[k].itens.append(item);
        if (crescimento.extra > 0)
            crescimentos[k].append(crescimento);
    }
    for (int k = 0; k < partes; ++k) {
        alinharLinhasBase(trechos[k]);
        crescerFaixa(trechos[k], crescimentos[k]);
    }

    QVector<Faixa> r;
    for (int k = 0; k < partes; ++k) {
        if (trechos[k].altura > 0 || !trechos[k].itens.isEmpty())
            r.append(trechos[k]);
        if (k < partes - 1 && subs[size_t(k)]->relatorio()) {
            SubRelatorio *sub = subs[size_t(k)];
            Motor motor(*sub->relatorio(), true);
            for (Faixa f : motor.executarEmbutido(m_r.m_paginaAtual)) {
                for (ItemDesenho &i : f.itens)
                    i = i.deslocado(sub->esquerda, 0);
                r.append(f);
            }
        }
    }
    return r;
}

double Motor::limite() const
{
    const Secao &rodape = *m_r.m_secoes[size_t(TipoSecao::RodapePagina)];
    return m_alturaUtil - (rodape.visivel ? rodape.altura : 0);
}

void Motor::colocar(const Faixa &f)
{
    if (m_embutido) {
        m_faixas.append(f);
        return;
    }
    if (!m_paginaAberta)
        abrirPagina(true);
    // A slice taller than the page goes on a page of its own rather than never.
    if (m_quebraPendente || (m_conteudo && m_y + f.altura > limite())) {
        fecharPagina();
        abrirPagina(true);
    }
    colocarEm(f, m_y);
    m_y += f.altura;
    m_conteudo = true;
}

void Motor::colocarEm(const Faixa &f, double y)
{
    const ConfiguracaoPagina &cfg = m_r.pagina();
    PaginaRelatorio &p = m_doc.paginas.last();
    for (const ItemDesenho &i : f.itens)
        p.itens.append(i.deslocado(cfg.margemEsquerda, cfg.margemSuperior + y));
}

void Motor::abrirPagina(bool comCabecalho)
{
    m_doc.paginas.append(PaginaRelatorio());
    m_r.m_paginaAtual = m_doc.paginas.size();
    m_paginaAberta = true;
    m_conteudo = false;
    m_quebraPendente = false;
    m_y = 0;
    if (!comCabecalho) {
        // First page: the report header goes above the page header.
        emitir(TipoSecao::CabecalhoRelatorio);
        m_conteudo = false;
    }
    Secao &s = m_r.cabecalhoPagina();
    preencher(s);
    m_r.formatar(TipoSecao::CabecalhoPagina);
    if (!s.visivel)
        return;
    for (const Faixa &f : renderizar(s)) {
        colocarEm(f, m_y);
        m_y += f.altura;
    }
}

void Motor::fecharPagina()
{
    Secao &s = m_r.rodapePagina();
    preencher(s);
    m_r.formatar(TipoSecao::RodapePagina);
    if (s.visivel) {
        double y = m_alturaUtil - s.altura;
        for (const Faixa &f : renderizar(s)) {
            colocarEm(f, y);
            y += f.altura;
        }
    }
    m_paginaAberta = false;
}

// ---- the report -------------------------------------------------------------------------------

Relatorio::Relatorio(QObject *pai) : QObject(pai)
{
    static const char *nomes[] = {"ReportHeader", "PageHeader", "GroupHeader1", "Detail",
                                  "GroupFooter1", "PageFooter", "ReportFooter"};
    for (size_t i = 0; i < m_secoes.size(); ++i)
        m_secoes[i] = std::make_unique<Secao>(TipoSecao(i), QString::fromLatin1(nomes[i]));
}

Relatorio::~Relatorio()
{
    if (m_visualizador) {
        m_visualizador->desligarRelatorio();
        delete m_visualizador.data();
    }
}

void Relatorio::inicializar()
{
    if (m_inicializado)
        return;
    m_inicializado = true;
    aoInicializar();
}

Controle *Relatorio::controle(const QString &nome) const
{
    for (const auto &s : m_secoes)
        if (Controle *c = s->controle(nome))
            return c;
    return nullptr;
}

Campo *Relatorio::campo(const QString &nome) const
{
    Controle *c = controle(nome);
    return c && c->tipo() == Controle::Tipo::Campo ? static_cast<Campo *>(c) : nullptr;
}

Rotulo *Relatorio::rotulo(const QString &nome) const
{
    Controle *c = controle(nome);
    return c && c->tipo() == Controle::Tipo::Rotulo ? static_cast<Rotulo *>(c) : nullptr;
}

ControleTexto *Relatorio::controleTexto(const QString &nome) const
{
    Controle *c = controle(nome);
    return c && (c->tipo() == Controle::Tipo::Rotulo || c->tipo() == Controle::Tipo::Campo)
        ? static_cast<ControleTexto *>(c) : nullptr;
}

void Relatorio::formatar(TipoSecao tipo)
{
    // An event that fails is reported as the engine's error; the run goes on.
    try {
        switch (tipo) {
        case TipoSecao::CabecalhoRelatorio: formatarCabecalhoRelatorio(); break;
        case TipoSecao::CabecalhoPagina: formatarCabecalhoPagina(); break;
        case TipoSecao::CabecalhoGrupo: formatarCabecalhoGrupo(); break;
        case TipoSecao::Detalhe: formatarDetalhe(); break;
        case TipoSecao::RodapeGrupo: formatarRodapeGrupo(); break;
        case TipoSecao::RodapePagina: formatarRodapePagina(); break;
        case TipoSecao::RodapeRelatorio: formatarRodapeRelatorio(); break;
        }
    } catch (const Erro &e) {
        dispararErro(int(e.numero()), e.descricao());
    } catch (const std::exception &e) {
        dispararErro(0, QString::fromLocal8Bit(e.what()));
    }
}

DocumentoRelatorio Relatorio::executar()
{
    inicializar();
    Motor motor(*this, false);
    return motor.executarPaginas();
}

bool Relatorio::imprimirEm(QPagedPaintDevice &dispositivo)
{
    return executar().imprimirEm(dispositivo);
}

QString Relatorio::nomeArquivoProposto() const
{
    return legenda.trimmed();
}

bool Relatorio::gravarPdf(const QString &arquivo)
{
    QPdfWriter pdf(arquivo);
    pdf.setResolution(600);
    pdf.setTitle(nomeDocumento);
    pdf.setCreator(QStringLiteral("PELK"));
    return imprimirEm(pdf);
}

void Relatorio::dispararErro(int numero, const QString &descricao)
{
    ErroRelatorio e;
    e.numero = numero;
    e.descricao = descricao;
    aoErro(e);
    if (!e.cancelarExibicao)
        MsgBox(e.descricao, Botoes::Ok, Icone::Exclamacao);
}

void Relatorio::dispararCliqueFerramenta(Ferramenta &ferramenta)
{
    aoClicarFerramenta(ferramenta);
}

VisualizadorRelatorio *Relatorio::mostrar(QWidget *pai)
{
    if (!m_visualizador) {
        auto *v = new VisualizadorRelatorio(*this, pai);
        // Stopped by the user while the pages were laid out: no preview of a part of the report
        // (the report hears that its preview closed).
        if (v->documento().cancelado) {
            delete v;
            return nullptr;
        }
        m_visualizador = v;
        m_visualizador->show();
    }
    m_visualizador->raise();
    m_visualizador->activateWindow();
    return m_visualizador;
}

void Relatorio::fecharVisualizacao()
{
    if (m_visualizador)
        m_visualizador->close();
}

void Relatorio::visualizadorDestruido()
{
    m_visualizador = nullptr;
    emit visualizacaoFechada();
}

}  // namespace pelk::relatorios
