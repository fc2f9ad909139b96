/*
 * Builds the frame that every declaration print shares, as event handlers of a
 * `relatorios::Relatorio`. Initialisation reads the declaration key first. The page set-up and the
 * toolbar are applied once, in initialisation or in the report-start event as the profile chooses.
 * Each page-header format fills the taxpayer lines and the page label. Each block runs through
 * `passo`, so a failing block shows its box and the handler continues. The subclass hooks run
 * after the frame's own steps in the same event, so they can rely on `chave()` and the set-up
 * already being in place.
 */
#include "PadraoRelatorio.h"

#include "Contexto.h"
#include "Erro.h"
#include "Mensagens.h"
#include "ModPelk.h"

namespace pelk::impressoes {

using relatorios::BarraFerramentas;
using relatorios::ErroRelatorio;
using relatorios::ErroSemImpressora;
using relatorios::Ferramenta;

namespace {

// `aoClicarFerramenta` closes the preview by comparing the clicked tool's caption with these
// strings, so a toolbar caption must match them exactly.
const QString Fechar = QStringLiteral("Fechar");
const QString Sair = QStringLiteral("Sair");

}  // namespace

ChaveDeclaracao chaveDoCabecalho()
{
    // Without a declaration in the context, the report carries a default-constructed key, and
    // every later query and header step uses it as it is.
    return ChaveDeclaracao::doContexto().value_or(ChaveDeclaracao{});
}

QString rotuloPagina(int pagina)
{
    // The field width of 3 is a minimum, not a limit: 7 gives "Página Nº 007" and 1234 gives
    // "Página Nº 1234".
    return QStringLiteral("Página Nº ") + QStringLiteral("%1").arg(pagina, 3, 10, QLatin1Char('0'));
}

QString textoTipoRelatorio(const QString &tipo)
{
    if (tipo == QLatin1String("1"))
        return QStringLiteral("ORIGINAL");
    if (tipo == QLatin1String("2"))
        return QStringLiteral("RETIFICADORA");
    return QString();
}

QString periodoExibido(const QString &periodoChave)
{
    // Reorders the key's text, without checking it: "202403" becomes "03/2024".
    return periodoChave.right(2) + QLatin1Char('/') + periodoChave.left(4);
}

PadraoRelatorio::PadraoRelatorio(PerfilRelatorio perfil, QObject *pai)
    : Relatorio(pai), m_perfil(std::move(perfil))
{
    // Every print of a declaration is queued under this name.
    nomeDocumento = QStringLiteral("Documento de Arrecadação de Tributos Estaduais");
}

relatorios::VisualizadorRelatorio *PadraoRelatorio::abrir(std::unique_ptr<PadraoRelatorio> relatorio, QWidget *pai)
{
    // Ownership passes to the Qt object tree: the report deletes itself through `deleteLater` once
    // its preview reports closing. `inicializar` runs before `mostrar`, so the preview opens on a
    // report that is already set up.
    PadraoRelatorio *r = relatorio.release();
    r->inicializar();
    QObject::connect(r, &Relatorio::visualizacaoFechada, r, &QObject::deleteLater);
    return r->mostrar(pai);
}

QString PadraoRelatorio::nomeArquivoProposto() const
{
    const QString legenda = Relatorio::nomeArquivoProposto();
    // Prints not tied to a declaration, and prints with an invalid key, keep the caption
    // unchanged.
    if (!m_perfil.daDeclaracao || !m_chave.valida())
        return legenda;
    // The month as the prints show it, its slash (which no file name holds) as a hyphen.
    const QString mes = periodoExibido(m_chave.periodoChave()).replace(QLatin1Char('/'), QLatin1Char('-'));
    // For example, the caption, the masked IE and "03-2024", joined by " - ".
    return QStringList{legenda, ModPelk::Mascara_Tudo(m_chave.ieTexto()), mes}.join(QStringLiteral(" - "));
}

void PadraoRelatorio::passo(const char *handler, int numero, const std::function<void()> &corpo) const
{
    // The profile's wording picks the trap, which decides the text of the error box.
    if (m_perfil.redacao == PerfilRelatorio::Redacao::Suporte)
        passoProtegidoSuporte(m_perfil.nome, handler, numero, corpo);
    else
        passoProtegido(m_perfil.nome, handler, numero, corpo);
}

void PadraoRelatorio::definirTexto(const QString &controle, const QString &texto)
{
    // A report that lacks the named control simply skips the text.
    if (relatorios::ControleTexto *c = controleTexto(controle))
        c->texto = texto;
}

void PadraoRelatorio::aoInicializar()
{
    // Step 100 comes first so that every later step and hook sees the key. The set-up runs here
    // only when the profile does not defer it to the report-start event.
    passo("ActiveReport_Initialize", 100, [this] { m_chave = chaveDoCabecalho(); });
    if (!m_perfil.aplicarAoIniciar)
        aplicarPadrao("ActiveReport_Initialize");
    inicializarRelatorio();
}

void PadraoRelatorio::aoIniciarRelatorio()
{
    if (m_perfil.aplicarAoIniciar)
        aplicarPadrao("ActiveReport_ReportStart");
    iniciarRelatorio();
}

void PadraoRelatorio::aplicarPadrao(const char *handler)
{
    // The flag makes the set-up run once, even if its event fires again.
    if (m_padraoAplicado)
        return;
    m_padraoAplicado = true;
    passo(handler, 102, [this] {
        auto &p = pagina();
        // The top and bottom margins are fixed for every report. Side margins and orientation come
        // from the profile.
        p.margemSuperior = 300;
        p.margemInferior = 700;
        p.margemEsquerda = m_perfil.margemEsquerda;
        p.margemDireita = m_perfil.margemDireita;
        p.orientacao = m_perfil.orientacao;
        p.papel = 9;
    });
    passo(handler, 104, [this] {
        // The payment slip gets its own toolbar and skips all the standard captions below.
        if (m_perfil.barra == PerfilRelatorio::Barra::Guia) {
            aplicarBarraGuia();
            return;
        }
        BarraFerramentas &b = barraFerramentas();
        struct Rotulo {
            int posicao;
            const char *legenda;   // nullptr: the tool keeps its own
            const char *dica;
        };
        const Rotulo rotulos[] = {
            {BarraFerramentas::Sumario, nullptr, "Tabela de Conteúdo"},
            {BarraFerramentas::Imprimir, "Imprimir", "Enviar para a impressora"},
            {BarraFerramentas::Copiar, "Copiar", "Copiar o relatório para a memória"},
            {BarraFerramentas::Localizar, nullptr, "Localizar"},
            {BarraFerramentas::UmaPagina, nullptr, "Visualizar uma página"},
            {BarraFerramentas::VariasPaginas, nullptr, "Visualizar em várias páginas"},
            {BarraFerramentas::Ampliar, "Ampliar", "Ampliar a visualização"},
            {BarraFerramentas::Diminuir, "Diminuir", "Diminuir a visualização"},
            {BarraFerramentas::EscolhaZoom, nullptr, "Alterar a visualização"},
            {BarraFerramentas::Anterior, "Anterior", "Página anterior"},
            {BarraFerramentas::Proxima, "Próxima", "Próxima página"},
            {BarraFerramentas::IndicadorPagina, nullptr, "Página atual/Total de páginas"},
        };
        // A position with no tool is skipped. A null caption leaves the tool's own caption, but
        // the tooltip is always set.
        for (const Rotulo &r : rotulos) {
            Ferramenta *f = b.ferramenta(r.posicao);
            if (!f)
                continue;
            if (r.legenda)
                f->definirLegenda(QString::fromUtf8(r.legenda));
            f->definirDica(QString::fromUtf8(r.dica));
        }
        b.ferramenta(BarraFerramentas::Sumario)->definirVisivel(false);
        // "Salvar" is added switched off: the program offers no export.
        Ferramenta &salvar = b.adicionar(QStringLiteral("Salvar"));
        for (int p : {int(BarraFerramentas::Voltar), int(BarraFerramentas::Avancar)})
            b.ferramenta(p)->definirVisivel(false);
        salvar.definirVisivel(false);
        salvar.definirDica(QStringLiteral("Salvar para o Word/Excel..."));
        // Adds an unnamed entry, with the second argument set, before the closing tool.
        b.adicionar(QString(), true);
        // Its caption equals `Fechar`, which is the tool `aoClicarFerramenta` treats as the close
        // button.
        b.adicionar(Fechar).definirDica(QStringLiteral("Fechar o relatório"));
    });
    // The name is looked up by the key's IE and trimmed before it reaches `nome`.
    if (m_perfil.buscarNome) {
        passo(handler, 106, [this] {
            definirTexto(QStringLiteral("nome"),
                         ModPelk::Busca_Nome_Geral(QStringLiteral("Nome"), QStringLiteral("PELK_Contribuinte"),
                                                   QStringLiteral("IE = ?"), {m_chave.ie})
                             .trimmed());
        });
    }
}

void PadraoRelatorio::aplicarBarraGuia()
{
    BarraFerramentas &b = barraFerramentas();
    // The slip is printed, nothing else: every standard tool but printing is switched off.
    b.ferramenta(BarraFerramentas::Sumario)->definirVisivel(false);
    // Positions from 3 up to the standard count are hidden. Lower positions are left to the lines
    // around this loop.
    for (int p = 3; p < BarraFerramentas::QuantidadePadrao; ++p)
        if (Ferramenta *f = b.ferramenta(p))
            f->definirVisivel(false);
    Ferramenta *imprimir = b.ferramenta(BarraFerramentas::Imprimir);
    imprimir->definirLegenda(QStringLiteral("&Imprimir"));
    imprimir->definirDica(m_perfil.dicaImprimir);
    // An empty entry goes at the front, and `Sair` at the end is the tool that closes the slip's
    // preview.
    b.inserir(0, QString());
    b.adicionar(Sair);
}

void PadraoRelatorio::formatarCabecalhoPagina()
{
    const char *h = "PageHeader_Format";
    // Completo fills the CNPJ/CPF and the IE as well. Completo and TipoEPeriodo both fill type,
    // period and page. Nenhum leaves everything to the subclass hook.
    if (m_perfil.cabecalho == PerfilRelatorio::Cabecalho::Completo) {
        passo(h, 100, [this] {
            const QString documento =
                ModPelk::Busca_Nome_Geral(QStringLiteral("[CNPJ/CPF]"), QStringLiteral("PELK_Contribuinte"),
                                          QStringLiteral("IE = ?"), {m_chave.ie})
                    .trimmed();
            // An empty document leaves the field empty instead of passing "" through the mask.
            definirTexto(QStringLiteral("Field29"), documento.isEmpty() ? QString() : ModPelk::Mascara_Tudo(documento));
        });
        passo(h, 102, [this] {
            definirTexto(QStringLiteral("Codigo"), ModPelk::Mascara_Tudo(m_chave.valida() ? m_chave.ieTexto() : QString()));
        });
    }
    if (m_perfil.cabecalho != PerfilRelatorio::Cabecalho::Nenhum) {
        passo(h, 104, [this] {
            // An unknown type, or an invalid key, returns "", so the field keeps its own text.
            const QString tipo = textoTipoRelatorio(m_chave.valida() ? m_chave.tipoTexto() : QString());
            if (!tipo.isEmpty())
                definirTexto(QStringLiteral("Tipo_Declaracao"), tipo);
        });
        passo(h, 106, [this] { definirTexto(QStringLiteral("Periodo"), periodoExibido(m_chave.periodoChave())); });
        // This runs on every page-header format, so each page prints its own number.
        passo(h, 108, [this] { definirTexto(QStringLiteral("Pagina"), rotuloPagina(paginaAtual())); });
    }
    formatarCabecalhoPaginaRelatorio();
}

void PadraoRelatorio::aoErro(ErroRelatorio &erro)
{
    // Only the missing-printer error is taken over: its standard display is cancelled and its text
    // replaced. Every other error passes through unchanged.
    if (erro.numero != ErroSemImpressora)
        return;
    erro.cancelarExibicao = true;
    erro.descricao = SemImpressora;
    if (m_perfil.caixaSemImpressora)
        MsgBox(SemImpressora, Botoes::Ok, Icone::Exclamacao, QStringLiteral("PELK"));
}

void PadraoRelatorio::aoClicarFerramenta(Ferramenta &ferramenta)
{
    // The closing caption depends on the toolbar kind. Any other tool does nothing here.
    const QString &fecha = m_perfil.barra == PerfilRelatorio::Barra::Guia ? Sair : Fechar;
    if (ferramenta.legenda() == fecha)
        fecharVisualizacao();
}

}  // namespace pelk::impressoes
