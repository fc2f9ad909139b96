/*
 * Runs the save, delete, load and clear operations shared by the document sheets of the Dec0003
 * form, calling the subclass hooks at each step and trapping their errors into the form's error
 * box. A sheet object is a QObject child of the form; daFicha finds it again by its ficha index.
 * m_chave names the loaded document: it drives temDocumento and the enabled state of the toolbar's
 * delete action. m_carregando is raised while the code itself changes fields or selection, so the
 * list's selection signal does not start a second load. Saves and deletes run their hook inside a
 * TransacaoLocal, then pass the rows written to the list.
 */
#include "FichaDocumento.h"

#include "Contexto.h"
#include "Dec0003.h"
#include "Documento.h"
#include "Erro.h"
#include "Transacao.h"
#include "ItensDeclaracao.h"
#include "Mensagens.h"
#include "ModPelk.h"
#include "MontagemFicha.h"
#include "ReacoesCampos.h"

#include <QAbstractButton>
#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QSqlQuery>
#include <QTabWidget>

namespace pelk::documentos {

using formulario::Dec0003;

namespace {

// The sheet index fills the placeholder, so sheet 2 is named FichaDocumento2.
const QString NomeObjeto = QStringLiteral("FichaDocumento%1");
// Dynamic property on the form. Several sheet objects share one form, and ligarBarra reads this
// property so that only one tab-change handler is connected.
const QString BarraLigada = QStringLiteral("documentosBarraLigada");
// Index handed to Dec0003::botao to reach the toolbar's delete action. The code here only enables
// or disables that action.
constexpr int BotaoExcluir = 4;

// The form's error box for a failure inside one of the sheet's procedures (second wording).
#define DOC_TRAP(procedimento) \
    catch (...) { ::pelk::tratarErroSuporte(QStringLiteral("Dec0003"), (procedimento), __LINE__); }
// The delete names itself in the first wording.
#define DOC_TRAP_EXCLUIR \
    catch (...) { ::pelk::tratarErro(QStringLiteral("Dec0003"), QStringLiteral("Excluir"), __LINE__); }

// Every message of the skeleton goes through here: one OK button, the exclamation icon unless
// another is asked for, and the title TituloAviso.
void aviso(const QString &texto, Icone icone = Icone::Exclamacao)
{
    MsgBox(texto, Botoes::Ok, icone, TituloAviso);
}

}  // namespace

// SQLite's changes() counts the rows changed by the most recent INSERT, UPDATE or DELETE on that
// connection. It must therefore be read on ModPelk::cnnBanco right after the statement. A failing
// query or a count of 0 gives Nada.
Efeito efeitoDoComando(bool executou)
{
    if (!executou)
        return Efeito::Falhou;
    QSqlQuery q(ModPelk::cnnBanco.db());
    if (q.exec(QStringLiteral("SELECT changes()")) && q.next() && q.value(0).toLongLong() > 0)
        return Efeito::Feito;
    return Efeito::Nada;
}

FichaDocumento::FichaDocumento(Dec0003 &form, int ficha, ListView *lista, NomesFicha nomes)
    : QObject(&form), m_form(form), m_ficha(ficha), m_lista(lista), m_nomes(std::move(nomes))
{
    setObjectName(NomeObjeto.arg(ficha));
    if (m_lista) {
        // A click loads its row (again, when it is the loaded one: the fields show it as stored).
        connect(m_lista, &ListView::itemClicked, this, [this](int linha) { carregarLinha(linha); });
        // A row chosen with the keyboard loads as a click does. A selection made with the mouse
        // is taken when the button is released, so that the loaded document is always the
        // selected one, also after a press on one row and a release on another.
        connect(m_lista, &ListView::selectedRowChanged, this, [this](int linha) {
            // The flag stops a reload while reselecionarCarregado or limparFicha changes the
            // selection. A cleared selection (-1) loads nothing.
            if (linha >= 0 && !m_carregando && QGuiApplication::mouseButtons() == Qt::NoButton)
                carregarSelecionada();
        });
        // The viewport gets the filter because the mouse release that ends a selection arrives
        // there.
        m_lista->viewport()->installEventFilter(this);
    }
    ligarBarra(form);
    atualizarExclusao();
}

FichaDocumento::~FichaDocumento() = default;

bool FichaDocumento::eventFilter(QObject *objeto, QEvent *evento)
{
    if (m_lista && objeto == m_lista->viewport() && evento->type() == QEvent::MouseButtonRelease)
        QMetaObject::invokeMethod(this, [this] { carregarSelecionada(); }, Qt::QueuedConnection);
    return QObject::eventFilter(objeto, evento);
}

void FichaDocumento::carregarSelecionada()
{
    const int linha = m_lista ? m_lista->selectedRow() : -1;
    if (linha < 0 || m_carregando)
        return;
    const ChaveDocumento chave = chaveDaLinha(m_lista, linha);
    // Only a key different from the loaded one loads, so a release on the row already loaded does
    // not reload it. A click still reloads that row through itemClicked.
    if (!chave.isEmpty() && chave != m_chave)
        carregar(chave);
}

void FichaDocumento::reselecionarCarregado()
{
    if (!m_lista || m_chave.isEmpty())
        return;
    const int linha = linhaDaChave(m_lista, m_chave);
    // The reloaded list no longer has the document, so the selection stays as the reload left it.
    if (linha < 0)
        return;
    // The row is already loaded; the flag keeps selectedRowChanged from loading it a second time.
    m_carregando = true;
    m_lista->selectRow(linha);
    m_carregando = false;
}

FichaDocumento *FichaDocumento::daFicha(const Dec0003 &form, int ficha)
{
    // Only direct children of the form are searched, and the first sheet object with a matching
    // index wins.
    for (QObject *o : form.children())
        if (auto *fd = qobject_cast<FichaDocumento *>(o); fd && fd->ficha() == ficha)
            return fd;
    return nullptr;
}

QWidget *FichaDocumento::pagina() const
{
    return m_form.pagina(m_ficha);
}

void FichaDocumento::ligarBarra(Dec0003 &form)
{
    if (form.property(BarraLigada.toLatin1().constData()).toBool())
        return;
    form.setProperty(BarraLigada.toLatin1().constData(), true);
    Dec0003 *f = &form;
    // The handler lives on the form, not on a sheet. On each tab change, delete is enabled when
    // the new tab is not a skeleton sheet, or when that sheet holds a loaded document. For
    // example, a switch to a sheet whose m_chave is empty disables delete.
    connect(form.TabDec(), &QTabWidget::currentChanged, &form, [f](int ficha) {
        QAction *excluir = f->botao(BotaoExcluir);
        if (!excluir)
            return;
        const FichaDocumento *fd = daFicha(*f, ficha);
        excluir->setEnabled(!fd || fd->temDocumento());
    });
}

void FichaDocumento::atualizarExclusao()
{
    // Only the visible sheet may change the shared action. For other sheets, the tab handler
    // applies their state when they are shown.
    if (m_form.TabDec() && m_form.TabDec()->currentIndex() == m_ficha)
        if (QAction *excluir = m_form.botao(BotaoExcluir))
            excluir->setEnabled(temDocumento());
}

void FichaDocumento::definirChave(const ChaveDocumento &chave)
{
    m_chave = chave;
    atualizarExclusao();
}

void FichaDocumento::marcarParaApurar()
{
    m_form.definirFaltaApurar(true);
    // The collection sheet stays enabled only under the Simples Nacional regime.
    if (Contexto::atual().regime() != Regime::SimplesNacional)
        m_form.TabDec()->setTabEnabled(formulario::FichaRecolhimento, false);
    Dec0003::bolApurado() = false;
}

QString FichaDocumento::mensagemGravado(bool) const
{
    return QStringLiteral("Dados Guardados com sucesso");
}

QString FichaDocumento::mensagemNadaExcluido() const
{
    return QStringLiteral("Nada foi excluído: o documento não está mais gravado.");
}

void FichaDocumento::colocarLista(QBoxLayout *principal, QWidget *pagina, const QString &legenda,
                                  const QString &nomeLegenda)
{
    ListView *l = lista();
    // The list is reparented into this page. The stretch factor 1 below gives it the height the
    // fields leave.
    l->setParent(pagina);
    montagem::alturaDeLinhas(l, 4);
    if (!legenda.isEmpty())
        principal->addWidget(montagem::legendaDaLista(legenda, nomeLegenda, l));
    principal->addWidget(l, 1);
    l->setAutoColumnWidths(true);
}

QString FichaDocumento::texto(const QString &nome) const
{
    return textoCampo(m_form, nome);
}

bool FichaDocumento::recusarValor(const QString &caixa, const QString &campo)
{
    // The box may be missing. The message then shows an empty value, and focar still gets the
    // name.
    QLineEdit *c = documentos::caixa(m_form, caixa);
    aviso(QStringLiteral("O valor \"%1\" do campo %2 não é válido: nada foi gravado. Corrija o valor e grave novamente.")
              .arg(c ? c->text() : QString(), campo));
    focar(m_form, caixa);
    return false;
}

// ---- load ----------------------------------------------------------------------------------------

bool FichaDocumento::carregarLinha(int linha)
{
    const ChaveDocumento chave = chaveDaLinha(m_lista, linha);
    if (chave.isEmpty())
        return false;
    return carregar(chave);
}

bool FichaDocumento::carregar(const ChaveDocumento &chave)
{
    // A request that arrives while a load is under way returns false at once.
    if (m_carregando)
        return false;
    bool achou = false;
    try {
        // An error in buscarDocumento is shown by the trap and leaves achou false, so nothing is
        // shown.
        achou = buscarDocumento(chave);
    }
    DOC_TRAP(m_nomes.clique)
    if (!achou)
        return false;
    // The flag stays up while mostrarDocumento fills the fields. The trap swallows its error, so
    // the flag is lowered either way and the key is still recorded.
    m_carregando = true;
    try {
        mostrarDocumento();
    }
    DOC_TRAP(m_nomes.clique)
    m_carregando = false;
    definirChave(chave);
    // The fields show the document as stored: nothing typed is pending.
    m_form.marcarDigitada(m_ficha, false);
    return true;
}

// ---- save ----------------------------------------------------------------------------------------

bool FichaDocumento::salvar()
{
    try {
        // Anything thrown in these checks is reported under the sheet's save name and ends with
        // false before anything is written.
        if (m_form.somenteLeitura()) {
            aviso(formulario::textoSomenteLeitura());
            return false;
        }
        const Resultado validacao = validar();
        if (!validacao.ok) {
            aplicar(m_form, validacao);
            return false;
        }
        if (!preencherRegistro())
            return false;
    } catch (...) {
        tratarErroSuporte(QStringLiteral("Dec0003"), m_nomes.salvar, __LINE__);
        return false;
    }

    bool encontrado = false;
    try {
        encontrado = existe();
    } catch (...) {
        // The existence test could not answer: nothing is written, the fields stay as typed.
        tratarErroSuporte(QStringLiteral("Dec0003"), m_nomes.salvar, __LINE__);
        return false;
    }
    // Kept for bolIncluir; it also chooses gravar's insert or update and the text of
    // mensagemGravado.
    m_incluir = !encontrado;

    Efeito efeito = Efeito::Falhou;
    AlteracoesLinhas escritas;
    try {
        TransacaoLocal transacao;
        efeito = gravar(m_incluir);
        // confirmar is tried only for Feito. A confirm that fails turns the result into Falhou
        // with its own warning, so the success path below is skipped.
        if (efeito == Efeito::Feito && !transacao.confirmar()) {
            efeito = Efeito::Falhou;
            aviso(QStringLiteral("Não foi possível confirmar a gravação: nada foi gravado."));
        }
    } catch (...) {
        tratarErroSuporte(QStringLiteral("Dec0003"), m_nomes.salvar, __LINE__);
        return false;
    }
    escritas.encerrar();
    // Both Nada and Falhou end with false, and the fields keep what was typed. Only Nada gets a
    // message here.
    if (efeito == Efeito::Nada)
        aviso(QStringLiteral("Nenhum registro foi gravado: verifique os dados e grave novamente."));
    if (efeito != Efeito::Feito)
        return false;

    if (afetaApuracao())
        marcarParaApurar();
    // The message goes out before limpar, so the fields still show the saved document at that
    // moment.
    aviso(mensagemGravado(m_incluir));
    limpar();
    try {
        // An error while updating the list is reported, but the save still answers true because
        // the write is already confirmed.
        acompanharLista(escritas);
    }
    DOC_TRAP(m_nomes.salvar)
    return true;
}

// ---- delete --------------------------------------------------------------------------------------

bool FichaDocumento::excluir()
{
    try {
        // This is checked before read-only, so on a sheet with nothing loaded the user is asked to
        // choose a document first.
        if (!temDocumento()) {
            aviso(QStringLiteral("Escolha na lista o documento que deseja excluir."), Icone::Informacao);
            return false;
        }
        if (m_form.somenteLeitura()) {
            aviso(formulario::textoSomenteLeitura());
            return false;
        }
        // The document is read again so the record object holds it for perguntaExclusao and
        // excluirDocumento. If it is gone, the sheet is cleared and its list refilled.
        if (!buscarDocumento(m_chave)) {
            aviso(mensagemNadaExcluido());
            limpar();
            recarregarLista();
            return false;
        }
        if (MsgBox(perguntaExclusao(), Botoes::SimNao, Icone::Pergunta, TituloAviso) != Resposta::Sim)
            return false;
    } catch (...) {
        tratarErro(QStringLiteral("Dec0003"), QStringLiteral("Excluir"), __LINE__);
        return false;
    }

    Efeito efeito = Efeito::Falhou;
    AlteracoesLinhas escritas;
    try {
        TransacaoLocal transacao;
        efeito = excluirDocumento();
        if (efeito == Efeito::Feito && !transacao.confirmar())
            efeito = Efeito::Falhou;
    } catch (...) {
        tratarErro(QStringLiteral("Dec0003"), QStringLiteral("Excluir"), __LINE__);
        return false;
    }
    escritas.encerrar();
    // Unlike the save, a failed delete gets its own critical message.
    if (efeito == Efeito::Falhou) {
        aviso(mensagemFalhaExclusao(), Icone::Critico);
        return false;
    }
    if (efeito == Efeito::Nada) {
        aviso(mensagemNadaExcluido());
        return false;
    }
    if (afetaApuracao())
        marcarParaApurar();
    aviso(mensagemExcluido());
    limpar();
    try {
        acompanharLista(escritas);
    }
    DOC_TRAP_EXCLUIR
    return true;
}

// Only the rows the statements wrote change in the list; a list that cannot follow them (never
// filled, or too many rows written) is filled again.
void FichaDocumento::acompanharLista(const AlteracoesLinhas &escritas)
{
    if (!atualizarLista(m_form, m_lista, escritas))
        recarregarLista();
}

// ---- clear ---------------------------------------------------------------------------------------

void FichaDocumento::limparCampos()
{
    // limparPagina handles the page's fields. The check boxes are reset here, found recursively
    // anywhere under the page.
    m_form.limparPagina(m_ficha);
    if (QWidget *p = pagina())
        for (QCheckBox *c : p->findChildren<QCheckBox *>())
            c->setChecked(false);
}

void FichaDocumento::limpar()
{
    limparFicha();
    // The whole form is cleared, whatever sheet a field lies on, except a sheet that holds a
    // document the user typed and has not saved: clearing it would throw that away unasked. The
    // item sheets' boxes hold the declaration's amounts (loaded, computed or typed), which the
    // close stores; they are never a document's entry fields and are left as they are.
    for (int ficha = formulario::FichaEntradas; ficha <= formulario::FichaIntermunicipal; ++ficha) {
        // This sheet was already cleared above. An index with no skeleton sheet gives nullptr and
        // is skipped.
        FichaDocumento *outra = ficha == m_ficha ? nullptr : daFicha(m_form, ficha);
        if (outra && !m_form.fichaDigitada(ficha))
            outra->limparFicha();
    }
}

void FichaDocumento::limparFicha()
{
    // The flag keeps the selection signal quiet while fields change, and it is lowered even when
    // limparCampos throws.
    m_carregando = true;
    try {
        limparCampos();
    }
    DOC_TRAP(QStringLiteral("Limpar_Tela"))
    m_carregando = false;
    // This runs after the flag is lowered. The -1 row it selects loads nothing in the selection
    // handler.
    if (m_lista)
        m_lista->selectRow(-1);
    definirChave({});
    m_form.marcarDigitada(m_ficha, false);
    Dec0003::bolApurado() = false;
}

// ---- registration ----------------------------------------------------------------------------

void FichaDocumento::definirInterface(const QList<QWidget *> &bloqueados, QWidget *primeiroCampo,
                                      QAbstractButton *botaoCfop, QLineEdit *caixaCfop, QLineEdit *descricaoCfop)
{
    formulario::InterfaceFicha interface;
    for (QWidget *w : bloqueados)
        interface.bloqueados.append(w);
    interface.primeiroCampo = primeiroCampo;
    interface.botaoCfop = botaoCfop;
    // With QPointer, the CFOP callback skips a box destroyed since. The callback is set only when
    // at least one box was given.
    QPointer<QLineEdit> codigo = caixaCfop;
    QPointer<QLineEdit> descricao = descricaoCfop;
    if (codigo || descricao)
        interface.escolherCfop = [codigo, descricao](const QString &cfop, const QString &texto) {
            if (codigo)
                codigo->setText(cfop);
            if (descricao)
                descricao->setText(texto);
        };
    m_interface = std::move(interface);
}

std::function<void(formulario::Dec0003 &f)> reselecionarNaFicha(int ficha)
{
    // The lambda captures the sheet index, not the sheet object, so a form whose sheet was never
    // built does nothing.
    return [ficha](formulario::Dec0003 &f) {
        if (FichaDocumento *fd = FichaDocumento::daFicha(f, ficha))
            fd->reselecionarCarregado();
    };
}

formulario::Acao registrarFichaDocumento(int ficha, FabricaFicha fabrica)
{
    using namespace formulario;
    // This runs when the form builds the page. The form gets the new sheet's InterfaceFicha, or an
    // empty one when the factory returned nullptr.
    registrarFicha(ficha, [fabrica, ficha](Dec0003 &f, QWidget *pagina) {
        const FichaDocumento *fd = fabrica(f, pagina);
        f.entregarFicha(ficha, fd ? fd->interfaceFicha() : InterfaceFicha());
    });
    // The save procedure looks up the sheet when it is called, and answers false when there is
    // none.
    return [ficha](Dec0003 &f) {
        FichaDocumento *fd = FichaDocumento::daFicha(f, ficha);
        return fd && fd->salvar();
    };
}

void preencherExclusaoELimpeza(formulario::ProcedimentosDocumentos &p)
{
    using namespace formulario;
    // One procedure for every document sheet: the form passes the sheet's index.
    auto folha = [](Dec0003 &f, int indice) -> FichaDocumento * {
        FichaDocumento *fd = FichaDocumento::daFicha(f, indice);
        if (!fd)
            aviso(Dec0003::textoIndisponivel(f.TabDec()->tabText(indice)), Icone::Informacao);
        return fd;
    };
    p.Excluir = [folha](Dec0003 &f, int indice) {
        FichaDocumento *fd = folha(f, indice);
        return fd && fd->excluir();
    };
    // The answer tells whether a sheet was found, not whether anything was cleared.
    p.Limpar_Tela = [folha](Dec0003 &f, int indice) {
        FichaDocumento *fd = folha(f, indice);
        if (fd)
            fd->limpar();
        return fd != nullptr;
    };
}

}  // namespace pelk::documentos
