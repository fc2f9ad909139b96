/*
 * Builds and drives the ECF sheet of the Dec0003 form. montar lays out the Z-reading boxes, the
 * model combo, the tax-situation frame holding LtvST and the readings list. ligarRegras then wires
 * the exit rules, the key filters and the Incluir/Excluir buttons. A situation edit reads LtvST
 * through linhasSituacao, runs adicionarSituacao or removerSituacao, and writes the result back
 * through aplicarSituacao, so LtvST is the only state those steps share. The FichaDocumento
 * overrides fill, save, find, show and delete the single shared m_obj record; Carrega_List_ECF
 * fills LtvECF, and registrarFichaECF hooks the sheet into the form's procedures.
 */
#include "FichaECF.h"

#include "Contexto.h"
#include "Dec0003.h"
#include "Erro.h"
#include "FiltrosValores.h"
#include "ModPelk.h"
#include "MontagemFicha.h"
#include "ReacoesCampos.h"
#include "RegrasData.h"
#include "Registro.h"
#include "ValidadoresDocumentos.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QStyle>
#include <QVBoxLayout>

namespace pelk::documentos {

using formulario::Dec0003;

namespace {

// The form's error box (second wording) for a failure inside one of the sheet's procedures.
#define ECF_TRAP(procedimento) \
    catch (...) { ::pelk::tratarErroSuporte(QStringLiteral("Dec0003"), QStringLiteral(procedimento), __LINE__); }

// Icons of the rows (the form's image list): readings, situations added by hand, situations
// loaded from the database.
constexpr int IconeLeitura = 3;
constexpr int IconeManual = 4;
constexpr int IconeGravada = 5;

// The fixed entries of cmbModeloDoc, built once as a function-local static. mostrarDocumento
// matches a stored model against the first three characters of each entry, trimmed.
const QStringList &ModelosDoc()
{
    static const QStringList m = {QStringLiteral("2D"), QStringLiteral("02"), QStringLiteral("13"),
                                  QStringLiteral("14"), QStringLiteral("15"), QStringLiteral("16")};
    return m;
}

// Turns a Latin-1 control name into a QString, so the lookup helpers that take QString can be
// called with literal names.
QString nome(const char *n)
{
    return QLatin1String(n);
}

// Both the main Return key and the keypad Enter count as Enter.
bool teclaEnter(const QKeyEvent *e)
{
    return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
}

// A key press reaction on a control: answers true to swallow the key.
class ReacaoTecla : public QObject {
public:
    // Parenting the filter to the control ties its lifetime to the control, so the bare `new
    // ReacaoTecla` calls in ligarRegras need no delete.
    ReacaoTecla(QWidget *controle, std::function<bool(QKeyEvent *)> reacao)
        : QObject(controle), m_controle(controle), m_reacao(std::move(reacao))
    {
        controle->installEventFilter(this);
    }
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        // Only key presses on the watched control while it is enabled reach the reaction;
        // returning false lets Qt deliver every other event normally.
        if (objeto != m_controle || evento->type() != QEvent::KeyPress || !m_controle->isEnabled())
            return false;
        if (!m_reacao(static_cast<QKeyEvent *>(evento)))
            return false;
        // Accepting the event and returning true stops the key before the control sees it.
        evento->accept();
        return true;
    }

private:
    QWidget *m_controle;
    std::function<bool(QKeyEvent *)> m_reacao;
};

// An amount as the boxes show it (Standard format); a text that is not an amount stays as it is.
QString padrao(const QString &valorBr)
{
    // Blank or whitespace-only text gives an empty string, not a zero amount.
    if (valorBr.trimmed().isEmpty())
        return QString();
    const std::optional<Moeda> m = lerRegional(valorBr.trimmed());
    // When lerRegional cannot read the text it comes back unchanged, so a stored value that is not
    // an amount still shows as stored.
    return m ? m->padrao() : valorBr;
}


}  // namespace

// ---- construction -------------------------------------------------------------------------------

FichaECF::FichaECF(Dec0003 &form, QWidget *pagina)
    : FichaDocumento(form, formulario::FichaECF, form.LtvECF(),
                     NomesFicha{QStringLiteral("Confirmar_Tab_04"), QStringLiteral("LtvECF_ItemClick")})
{
    // montar must run first: ligarRegras finds the boxes by the object names montar gives them.
    montar(pagina);
    ligarRegras();
}

void FichaECF::montar(QWidget *pagina)
{
    using namespace montagem;
    Dec0003 &f = form();
    auto *principal = leiauteDaPagina(pagina);

    // "Dados da Redução Z": the register and the day, then the "Mapa Resumo".
    auto *frameReducao = new QGroupBox(QStringLiteral("Dados da Redução Z"), pagina);
    frameReducao->setObjectName(QStringLiteral("Frame11"));
    auto *vReducao = new QVBoxLayout(frameReducao);
    auto *gEcf = new QGridLayout;
    gEcf->setHorizontalSpacing(10);
    gEcf->setVerticalSpacing(2);
    // These object names are the keys that texto, caixa and mostrarDocumento use later, so a
    // rename here must match every lookup.
    auto *numero = novaCaixa(nome("Txt4NumECF"), frameReducao, digitos(5), 5);
    auto *serie = novaCaixa(nome("Txt4SerieECF"), frameReducao, digitos(20), 20);
    auto *data = novaCaixaData(QStringLiteral("Msk4DataEmissao"), frameReducao);
    m_modelo = new QComboBox(frameReducao);
    m_modelo->setObjectName(QStringLiteral("cmbModeloDoc"));
    m_modelo->addItems(ModelosDoc());
    // The sheet starts with no model chosen, so validar reads an empty currentText until the user
    // picks one.
    m_modelo->setCurrentIndex(-1);
    larguraDasEntradas(m_modelo);
    campo(gEcf, 0, 0, QStringLiteral("No. ECF"), numero);
    campo(gEcf, 0, 1, QStringLiteral("No.Série ECF"), serie);
    campo(gEcf, 0, 2, QStringLiteral("Data Emissão"), data);
    campo(gEcf, 0, 3, QStringLiteral("Modelo Doc"), m_modelo);
    gEcf->setColumnStretch(4, 1);
    vReducao->addLayout(gEcf);

    auto *frameMapa = new QGroupBox(QStringLiteral("Mapa Resumo"), frameReducao);
    frameMapa->setObjectName(QStringLiteral("Frame12"));
    auto *gMapa = new QGridLayout(frameMapa);
    gMapa->setHorizontalSpacing(10);
    gMapa->setVerticalSpacing(2);
    auto *cooInicio = novaCaixa(nome("Txt4COOInicio"), frameMapa, digitos(7));
    // The lowercase "txt4COOFinal" is the real object name, and every lookup spells it the same
    // way.
    auto *cooFinal = novaCaixa(nome("txt4COOFinal"), frameMapa, digitos(7));
    auto *crz = novaCaixa(nome("Txt4CRZ"), frameMapa, digitos(6));
    auto *gtInicio = caixaValor(nome("Txt4GTInicio"), frameMapa);
    auto *gtFinal = caixaValor(nome("Txt4GTFinal"), frameMapa);
    auto *vendaBruta = caixaValor(nome("Txt4VendaBruta"), frameMapa);
    auto *icms = caixaValor(nome("Txt4ICMSAcum"), frameMapa);
    icms->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The user cannot type here. Only aplicarSituacao (from a situation result),
    // calcularVendaBruta (which may clear it) and mostrarDocumento write this box.
    tornarSomenteLeitura(icms);
    campo(gMapa, 0, 0, QStringLiteral("COO Inicial"), cooInicio);
    campo(gMapa, 0, 1, QStringLiteral("COO Final"), cooFinal);
    campo(gMapa, 0, 2, QStringLiteral("No.CRZ"), crz);
    campo(gMapa, 2, 0, QStringLiteral("GT Inicio Dia"), gtInicio);
    campo(gMapa, 2, 1, QStringLiteral("GT Final Dia"), gtFinal);
    campo(gMapa, 4, 0, QStringLiteral("Venda Bruta"), vendaBruta);
    campo(gMapa, 4, 1, QStringLiteral("ICMS Acumulado"), icms);
    gMapa->setColumnStretch(3, 1);
    vReducao->addWidget(frameMapa);
    vReducao->addStretch(1);

    // "Situação Tributária": usable only while an ECF number is typed.
    auto *frameSituacao = new QGroupBox(QStringLiteral("Situação Tributária"), pagina);
    frameSituacao->setObjectName(QStringLiteral("FraSituacao"));
    auto *vSituacao = new QVBoxLayout(frameSituacao);
    auto *gSituacao = new QGridLayout;
    gSituacao->setHorizontalSpacing(8);
    gSituacao->setVerticalSpacing(2);
    m_situacao = new QComboBox(frameSituacao);
    m_situacao->setObjectName(QStringLiteral("cmbSituacao"));
    m_situacao->setEditable(true);
    // A typed text is a rate, never a new entry, and is not completed into an entry's text.
    m_situacao->setInsertPolicy(QComboBox::NoInsert);
    m_situacao->setCompleter(nullptr);
    m_situacao->addItems(entradasSituacao());
    // Every entry shows at once, without a scroll bar.
    m_situacao->setMaxVisibleItems(entradasSituacao().size());
    m_situacao->setCurrentIndex(-1);
    // An editable combo keeps its edit text when the index is set to -1, so the text is cleared
    // separately.
    m_situacao->clearEditText();
    larguraDasEntradas(m_situacao);
    // With the context menu and drag-and-drop closed, text reaches the field only through the
    // typed keys that ReacaoTecla filters in ligarRegras.
    m_situacao->lineEdit()->setContextMenuPolicy(Qt::NoContextMenu);
    m_situacao->lineEdit()->setAcceptDrops(false);
    m_situacao->setToolTip(QStringLiteral("Escolha a situação (F, C, D, I, P, N) ou digite a alíquota em %"));
    auto *valor = caixaValor(nome("TxtValSituacao"), frameSituacao, 15);
    valor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto *incluir = new QPushButton(QStringLiteral("Incluir"), frameSituacao);
    incluir->setObjectName(QStringLiteral("cmdAdd"));
    m_incluir = incluir;
    incluir->setToolTip(QStringLiteral("Incluir a situação na lista"));
    auto *remover = new QPushButton(QStringLiteral("Excluir"), frameSituacao);
    remover->setObjectName(QStringLiteral("cmdExcluir"));
    m_remover = remover;
    remover->setToolTip(QStringLiteral("Excluir da lista a situação selecionada"));
    campo(gSituacao, 0, 0, QStringLiteral("Situação"), m_situacao);
    campo(gSituacao, 0, 1, QStringLiteral("Valor Situação"), valor);
    gSituacao->addWidget(incluir, 1, 2);
    gSituacao->addWidget(remover, 1, 3);
    gSituacao->setColumnStretch(0, 1);
    vSituacao->addLayout(gSituacao);
    // LtvST belongs to the form. Reparenting it into this frame puts it in the page's layout and
    // disables it whenever the frame is disabled.
    ListView *st = f.LtvST();
    st->setParent(frameSituacao);
    alturaDeLinhas(st, 4);
    vSituacao->addWidget(st, 1);
    // The frame starts disabled; the textChanged handler on Txt4NumECF in ligarRegras enables it.
    frameSituacao->setEnabled(false);

    auto *meio = new QHBoxLayout;
    meio->addWidget(frameReducao);
    meio->addWidget(frameSituacao, 1);
    principal->addLayout(meio);

    colocarLista(principal, pagina, QStringLiteral("Resumo das ECF Digitadas"), QStringLiteral("LblResumoECF"));
    // The situation's text takes what the two amounts leave.
    repartirColunasAoMostrar(st, [st] {
        // Before the list has its three columns, the widths are left alone. Example: a 500 px
        // viewport with 90 px amount columns gives column 0 a width of 500 - 180 - 2 = 318; a
        // viewport narrower than 302 px keeps column 0 at 120.
        if (st->columnCount() < 3)
            return;
        const int valores = larguraParaTexto(st, AmostraValor);
        st->setColumnWidth(1, valores);
        st->setColumnWidth(2, valores);
        st->setColumnWidth(0, qMax(120, st->viewport()->width() - 2 * valores - 2));
    });

    // Tab order of the sheet.
    QList<QWidget *> ordem = {numero, serie, data, m_modelo, cooInicio, cooFinal, crz, gtInicio, gtFinal,
                              m_situacao, valor, incluir, remover, st, lista()};
    // Chains each widget to the next, so Tab runs from the ECF number through the situation
    // controls to the readings list.
    for (int i = 1; i < ordem.size(); ++i)
        QWidget::setTabOrder(ordem.at(i - 1), ordem.at(i));
    definirInterface({frameMapa, numero, serie, data, m_modelo}, numero);
}

// ---- field rules --------------------------------------------------------------------------------

QString FichaECF::texto(const char *n) const
{
    // Reads a box's text through textoCampo, by object name.
    return textoCampo(form(), nome(n));
}

void FichaECF::calcularVendaBruta()
{
    // The gross sale comes from the rule function, given both grand totals as typed and the
    // current regime. Its text always replaces Txt4VendaBruta, and the ICMS box is emptied only
    // when the result asks for it.
    const VendaBruta v = Calcula_RendaBruta(texto("Txt4GTInicio"), texto("Txt4GTFinal"), Contexto::atual().regime());
    if (QLineEdit *c = caixa(form(), QStringLiteral("Txt4VendaBruta")))
        c->setText(v.texto);
    if (v.limparICMS)
        if (QLineEdit *c = caixa(form(), QStringLiteral("Txt4ICMSAcum")))
            c->clear();
}

void FichaECF::ligarRegras()
{
    Dec0003 &f = form();
    configurarCaixasNumericas(f, ficha());
    QLineEdit *numero = caixa(f, QStringLiteral("Txt4NumECF"));
    QLineEdit *data = caixa(f, QStringLiteral("Msk4DataEmissao"));
    QLineEdit *cooInicio = caixa(f, QStringLiteral("Txt4COOInicio"));
    QLineEdit *cooFinal = caixa(f, QStringLiteral("txt4COOFinal"));
    QLineEdit *gtInicio = caixa(f, QStringLiteral("Txt4GTInicio"));
    QLineEdit *gtFinal = caixa(f, QStringLiteral("Txt4GTFinal"));
    QLineEdit *valor = caixa(f, QStringLiteral("TxtValSituacao"));
    QWidget *frameSituacao = controle(f, QStringLiteral("FraSituacao"));

    // The situations belong to a register: their frame follows the ECF number (and stays shut
    // on a read-only declaration).
    connect(numero, &QLineEdit::textChanged, this, [this, frameSituacao](const QString &t) {
        try {
            // The frame is enabled only when frameSituacaoHabilitado accepts the typed number and
            // the declaration is editable. Erasing the number disables the list and both buttons
            // again.
            frameSituacao->setEnabled(frameSituacaoHabilitado(t) && !form().somenteLeitura());
        }
        // An exception in the handler ends in the support error box, under the procedure name
        // given here, instead of leaving the Qt slot.
        ECF_TRAP("Txt4NumECF_Change")
    });

    aoSair(data, [this, data] {
        const ContextoRegras ctx = ContextoRegras::atual();
        // sairData gets the issue-date kind plus the period and today from the rule context;
        // aplicar shows its outcome with the date box as focus target.
        aplicar(form(), sairData(CaixaData::EmissaoECF, textoData(data), ctx.periodo, ctx.hoje), data);
    });

    // Counters: the last not below the first; both shown with seven digits.
    aoSair(cooInicio, [cooInicio] {
        const QString t = formatoContador(cooInicio->text());
        // setText runs only when formatting changed the text, so leaving an already formatted box
        // emits no textChanged.
        if (t != cooInicio->text())
            cooInicio->setText(t);
    });
    aoSair(cooFinal, [this, cooInicio, cooFinal] {
        // The final counter is checked against the initial one before anything else. On failure
        // the message is shown and the typed text stays unformatted.
        const Resultado r = regraCOOFinal(cooInicio->text(), cooFinal->text());
        if (!r.ok) {
            aplicar(form(), r);
            return;
        }
        const QString t = formatoContador(cooFinal->text());
        if (t != cooFinal->text())
            cooFinal->setText(t);
    });

    // Grand totals: the last not below the first; leaving either gives the gross sale.
    aoSair(gtInicio, [this] { calcularVendaBruta(); });
    aoSair(gtFinal, [this, gtInicio, gtFinal] {
        // On failure focus goes to GT Final and the gross sale is not recomputed, so
        // Txt4VendaBruta keeps its former value.
        const Resultado r = regraGTFinal(gtInicio->text(), gtFinal->text());
        if (!r.ok) {
            aplicar(form(), r, gtFinal);
            return;
        }
        calcularVendaBruta();
    });

    // The model list takes only the keys of the amount filter for its choice by typed character.
    new ReacaoTecla(m_modelo, [](QKeyEvent *e) {
        const int codigo = codigoDaTecla(e);
        // Keys with no code (codigo 0) pass untouched. A key the amount filter maps to 0 is
        // swallowed, so it never reaches the combo's keyboard search.
        return codigo != 0 && filtroValor(qint16(codigo)) == 0;
    });

    // The situation combo: a rate is typed with digits and a comma; F, C, D, I, P, N choose their
    // entry; nothing else reaches the text.
    new ReacaoTecla(m_situacao, [this](QKeyEvent *e) {
        // Enter is always swallowed here, so the editable combo never acts on it.
        if (teclaEnter(e))
            return true;
        const int codigo = codigoDaTecla(e);
        if (codigo == 0)
            return false;
        const TeclaSituacao t = filtroSituacao(qint16(codigo));
        // A situation letter selects its entry. The key is swallowed when filtroSituacao returns
        // tecla 0 and otherwise reaches the text, as the digits and comma of a rate do.
        if (t.entrada >= 0)
            m_situacao->setCurrentIndex(t.entrada);
        return t.tecla == 0;
    });

    // The amount: the amount filter; Enter adds.
    filtrarTeclas(valor, [](qint16 tecla, const QString &) { return filtroValorSituacao(tecla); });
    new ReacaoTecla(valor, [this](QKeyEvent *e) {
        // Keypad Enter carries KeypadModifier, which is masked out. Any other modifier, such as
        // Shift+Enter, lets the key through without adding.
        if (!teclaEnter(e) || e->modifiers() & ~Qt::KeypadModifier)
            return false;
        cmdAdd_Click();
        return true;
    });
    connect(m_incluir, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
    connect(m_remover, &QPushButton::clicked, this, [this] { cmdExcluir_Click(); });
}

// ---- the tax situations -------------------------------------------------------------------------

QList<LinhaSituacao> FichaECF::linhasSituacao() const
{
    // Each row becomes its three columns in order: situation text, amount, debit.
    QList<LinhaSituacao> linhas;
    const ListView *st = form().LtvST();
    for (int i = 0; i < st->rowCount(); ++i)
        linhas.append(LinhaSituacao{st->text(i, 0), st->text(i, 1), st->text(i, 2)});
    return linhas;
}

int FichaECF::entradaEscolhida() const
{
    // Example: choosing entry 2 and then typing "12" makes currentText differ from itemText(2), so
    // the result is -1 and the text is read as a rate.
    const int i = m_situacao->currentIndex();
    // A chosen entry shows its own text; once the user has typed over it, the text is a rate.
    return i >= 0 && m_situacao->currentText() == m_situacao->itemText(i) ? i : -1;
}

void FichaECF::aplicarSituacao(const ResultadoSituacao &r, int linhaRemovida)
{
    Dec0003 &f = form();
    ListView *st = f.LtvST();
    // A removal applies only when the rule returned fewer rows than the list holds. Example: with
    // 3 listed rows and 2 returned, the row is deleted; otherwise the index is ignored and the
    // other cases are tried.
    if (linhaRemovida >= 0 && linhaRemovida < st->rowCount() && r.linhas.size() < st->rowCount()) {
        st->removeRow(linhaRemovida);
    } else if (r.novaLinhaManual && !r.linhas.isEmpty()) {
        const LinhaSituacao &nova = r.linhas.last();
        const int linha = st->addRow(nova.texto);
        st->setText(linha, 1, nova.valor);
        st->setText(linha, 2, nova.debito);
        st->setSmallIcon(linha, IconeManual);
    } else if (r.linhaSelecionada >= 0 && r.linhaSelecionada < r.linhas.size()) {
        const LinhaSituacao &l = r.linhas.at(r.linhaSelecionada);
        st->setText(r.linhaSelecionada, 1, l.valor);
        st->setText(r.linhaSelecionada, 2, l.debito);
    }
    // When the result carries no ICMS total, the box keeps its text.
    if (r.icmsAcumulado)
        if (QLineEdit *icms = caixa(f, QStringLiteral("Txt4ICMSAcum")))
            icms->setText(*r.icmsAcumulado);
    if (r.limparCombo) {
        m_situacao->setCurrentIndex(-1);
        m_situacao->clearEditText();
    }
    // Selection comes after the row changes, so the index refers to the list as it now stands.
    if (r.linhaSelecionada >= 0)
        st->selectRow(r.linhaSelecionada);
    // The result's message or focus is shown last, with the amount box as the default target.
    aplicar(f, r, caixa(f, QStringLiteral("TxtValSituacao")));
}

void FichaECF::cmdAdd_Click()
{
    try {
        // The rule receives plain values (current rows, chosen entry or typed rate, amount, gross
        // sale, regime) and returns what to show. Nothing reaches the database until the reading
        // is saved.
        const ResultadoSituacao r =
            adicionarSituacao(linhasSituacao(), entradaEscolhida(), m_situacao->currentText(),
                              texto("TxtValSituacao"), texto("Txt4VendaBruta"), Contexto::atual().regime());
        aplicarSituacao(r, -1);
        // The sheet is marked as typed after any result of the rule, including a refused
        // situation.
        form().marcarDigitada(ficha());
    }
    ECF_TRAP("cmdAdd_Click")
}

void FichaECF::cmdExcluir_Click()
{
    try {
        const int linha = form().LtvST()->selectedRow();
        // With no selected row nothing changes, and the sheet is not marked as typed.
        if (linha < 0)
            return;
        aplicarSituacao(removerSituacao(linhasSituacao(), linha), linha);
        form().marcarDigitada(ficha());
    }
    ECF_TRAP("CmdExcluir_Click")
}

void FichaECF::carregarSituacoes(const QString &numeroECF, const QString &dataEmissao)
{
    ListView *st = form().LtvST();
    // The declaration key supplies the IE, period and type parameters of the query.
    const formulario::ChaveDeclaracao k = form().chave();
    Recordset rs;
    try {
        ListView::Lote lote(st);
        // The list is emptied first, so a blank or non-numeric number, or an empty date, leaves it
        // empty.
        st->clear();
        bool ok = false;
        const qlonglong ecf = numeroECF.trimmed().toLongLong(&ok);
        if (!ok || dataVazia(dataEmissao))
            return;
        // The key's parameters come first, then the register number and the date, in the order of
        // the placeholders. The date is passed as text and converted by CDate.
        ModPelk::AbreTabela(
            QStringLiteral("SELECT SITUACAO, VALIMPOSTO, ICMSDebito FROM PELK_ECF_Situacao_Tributaria"
                           " WHERE IE = ? AND PERIODO = ? AND TIPO = ? AND NUMECF = ? AND DATAEMISSAO = CDate(?)"
                           " ORDER BY SITUACAO"),
            rs, k.parametros() + QVariantList{ecf, dataEmissao});
        for (; rs.aberto() && !rs.eof(); rs.moveNext()) {
            // A situation stored as "ISS" is listed (and saved again) as PREF.
            const int linha = st->addRow(textoSituacao(rs.texto(0)));
            // Amounts are shown in the standard format. The stored-row icon sets these rows apart
            // from rows added by hand.
            st->setText(linha, 1, Moeda::deVariant(rs.valor(1)).padrao());
            st->setText(linha, 2, Moeda::deVariant(rs.valor(2)).padrao());
            st->setSmallIcon(linha, IconeGravada);
        }
    }
    // After the catch, the recordset is closed on every path, including the early return and an
    // exception.
    ECF_TRAP("Carrega_List_Situacao")
    ModPelk::FechaRS(rs);
}

// ---- save ---------------------------------------------------------------------------------------

Resultado FichaECF::validar()
{
    // The typed fields are gathered as they stand; Validar_ECF judges the reading first, and only
    // then are the situations held to the gross sale.
    CamposECF c;
    c.numeroECF = texto("Txt4NumECF");
    c.serieECF = texto("Txt4SerieECF");
    c.dataEmissao = texto("Msk4DataEmissao");
    c.modeloDoc = m_modelo->currentText();
    c.cooInicio = texto("Txt4COOInicio");
    c.cooFinal = texto("txt4COOFinal");
    c.crz = texto("Txt4CRZ");
    c.gtInicio = texto("Txt4GTInicio");
    c.gtFinal = texto("Txt4GTFinal");
    c.valores = valoresDaFicha(form(), ficha());
    const Resultado leitura = Validar_ECF(c, ContextoRegras::atual());
    if (!leitura.ok)
        return leitura;
    // A grand total still being typed has not given its gross sale yet: the save leaves the box
    // as the user would have, so the situations are held to the gross sale of the totals shown.
    const QWidget *focado = QApplication::focusWidget();
    if (focado && (focado == controle(form(), QStringLiteral("Txt4GTInicio"))
                   || focado == controle(form(), QStringLiteral("Txt4GTFinal"))))
        calcularVendaBruta();
    // The rows of LtvST are checked against the gross sale text currently in its box.
    return Valida_Valor_Total_ECF(linhasSituacao(), texto("Txt4VendaBruta"));
}

bool FichaECF::preencherRegistro()
{
    const formulario::ChaveDeclaracao k = form().chave();
    // The declaration key goes into the record before any field, as it does in buscarDocumento.
    m_obj.setIE(qint32(k.ie));
    m_obj.setPeriodo(k.periodo.numero());
    m_obj.setTipo_Declaracao(qint16(int(k.tipo)));

    // Register number and counters reach the record as whole numbers: digits only.
    auto digitos = [this](const char *caixa, const QString &campo, QString &saida) {
        // Example: " 00123 " passes after trimming. "12a", or any text longer than 18 characters,
        // is refused through recusarValor, which names the box and the field. Eighteen digits
        // always fit in a qlonglong.
        const QString t = texto(caixa).trimmed();
        if (!somenteDigitos(t) || t.size() > 18)
            return recusarValor(nome(caixa), campo);
        saida = t;
        return true;
    };
    QString numero, cooInicio, cooFinal, crz;
    if (!digitos("Txt4NumECF", QStringLiteral("No. ECF"), numero)
        || !digitos("Txt4COOInicio", QStringLiteral("COO Inicial"), cooInicio)
        || !digitos("txt4COOFinal", QStringLiteral("COO Final"), cooFinal)
        || !digitos("Txt4CRZ", QStringLiteral("No.CRZ"), crz))
        return false;
    // Number and COO counters pass through toLongLong, so leading zeros drop ("0000123" is stored
    // as "123"). The CRZ keeps its typed digits.
    m_obj.setNumECF(QString::number(numero.toLongLong()));
    m_obj.setCOO_Inicio(QString::number(cooInicio.toLongLong()));
    m_obj.setCOO_Final(QString::number(cooFinal.toLongLong()));
    m_obj.setNumCRZ(crz);
    m_obj.setNumSerie(texto("Txt4SerieECF").trimmed());
    m_obj.setDataEmissao(texto("Msk4DataEmissao"));
    m_obj.setModeloDoc(m_modelo->currentText());

    // Amounts: read here, so the record gets them in one form; the gross sale and the ICMS of
    // an empty box are 0.
    auto valor = [this](const char *caixa, const QString &campo, void (PELK_ECF::*gravar)(const QString &)) {
        // An unreadable amount refuses the save at the first failing box, and the boxes after it
        // are not read.
        const std::optional<Moeda> m = lerCaixaValor(texto(caixa));
        if (!m)
            return recusarValor(nome(caixa), campo);
        (m_obj.*gravar)(m->padrao());
        return true;
    };
    if (!valor("Txt4GTInicio", QStringLiteral("GT Inicio Dia"), &PELK_ECF::setGTInicial)
        || !valor("Txt4GTFinal", QStringLiteral("GT Final Dia"), &PELK_ECF::setGTFinal)
        || !valor("Txt4VendaBruta", QStringLiteral("Venda Bruta"), &PELK_ECF::setVendaBruta)
        || !valor("Txt4ICMSAcum", QStringLiteral("ICMS Acumulado"), &PELK_ECF::setICMSSaldo))
        return false;

    // The record's own check.
    if (!m_obj.ValidaECF()) {
        MsgBox(QStringLiteral("Os dados da Redução Z estão incompletos: a leitura não foi gravada."), Botoes::Ok,
               Icone::Exclamacao, TituloAviso);
        return false;
    }
    return true;
}

bool FichaECF::existe()
{
    // The duplicate check searches with the number, serial and date just placed in m_obj by
    // preencherRegistro.
    return m_obj.Buscar(form().chave(), m_obj.NumECF(), m_obj.NumSerie(), m_obj.DataEmissao(), 1);
}

bool FichaECF::gravarSituacoes(const QList<LinhaSituacao> &linhas)
{
    for (const LinhaSituacao &l : linhas) {
        // Every row is written through the same m_obj, one at a time. The first failure stops the
        // loop, leaving the later rows unwritten.
        m_obj.setSituacao(normalizarCodigo(codigoDaLinha(l.texto)));
        m_obj.setValAcum(l.valor);
        m_obj.setSaldo(l.debito);
        if (!m_obj.Gravar_Situacao_Tributaria())
            return false;
    }
    return true;
}

// The reading and its situations in the skeleton's one transaction: the situations are
// replaced as a whole, and anything that fails undoes the reading's write as well.
Efeito FichaECF::gravar(bool incluir)
{
    const formulario::ChaveDeclaracao k = form().chave();
    const QList<LinhaSituacao> linhas = linhasSituacao();
    if (incluir) {
        // On insert the reading is written first; any effect other than Feito is returned as is.
        const Efeito leitura = efeitoDoComando(m_obj.Incluir_Dados());
        if (leitura != Efeito::Feito)
            return leitura;
        // The stored situations of this register and day are deleted before the list is written,
        // so the list replaces them.
        if (!m_obj.Excluir_Situacao(k, m_obj.NumECF(), m_obj.DataEmissao()))
            return Efeito::Falhou;
        if (!gravarSituacoes(linhas)) {
            MsgBox(QStringLiteral("Erro na tentativa de gravação de registros, tentar novamente"), Botoes::Ok,
                   Icone::Exclamacao, TituloAviso);
            return Efeito::Falhou;
        }
        return Efeito::Feito;
    }
    // On update the situations are replaced before the reading is altered. The error message
    // appears only on the insert path.
    if (!m_obj.Excluir_Situacao(k, m_obj.NumECF(), m_obj.DataEmissao()))
        return Efeito::Falhou;
    if (!gravarSituacoes(linhas))
        return Efeito::Falhou;
    return efeitoDoComando(
        m_obj.Alterar_Dados(k, m_obj.NumECF(), m_obj.NumSerie(), m_obj.DataEmissao()));
}

void FichaECF::recarregarLista()
{
    form().Carrega_List_ECF();
}

// ---- load ---------------------------------------------------------------------------------------

// The key a list row keeps: NUMECF as stored and DATAEMISSAO as "dd/mm/yyyy".
bool FichaECF::buscarDocumento(const ChaveDocumento &chave)
{
    // A key must have exactly two parts: number and date.
    if (chave.size() != 2)
        return false;
    const formulario::ChaveDeclaracao k = form().chave();
    m_obj.setIE(qint32(k.ie));
    m_obj.setPeriodo(k.periodo.numero());
    m_obj.setTipo_Declaracao(qint16(int(k.tipo)));
    // The record carries the declaration key, number and date before the search.
    m_obj.setNumECF(chave.at(0));
    m_obj.setDataEmissao(chave.at(1));
    // The search wants a serial number but does not match on it: a reading is its register and
    // its day.
    return m_obj.Buscar(k, chave.at(0), QStringLiteral("*"), chave.at(1), 0);
}

void FichaECF::mostrarDocumento()
{
    Dec0003 &f = form();
    auto escrever = [&](const char *n, const QString &t) {
        if (QLineEdit *c = caixa(f, nome(n)))
            c->setText(t);
    };
    escrever("Txt4NumECF", m_obj.NumECF());
    escrever("Txt4SerieECF", m_obj.NumSerie());
    escrever("Msk4DataEmissao", m_obj.DataEmissao());
    // Example: a stored " 2d " becomes "2D" and selects entry "2D". When no entry matches, the
    // combo keeps its previous choice.
    const QString modelo = m_obj.ModeloDoc().trimmed().toUpper();
    for (int i = 0; i < m_modelo->count(); ++i)
        if (m_modelo->itemText(i).left(3).trimmed() == modelo) {
            m_modelo->setCurrentIndex(i);
            break;
        }
    escrever("Txt4COOInicio", m_obj.COO_Inicio());
    escrever("txt4COOFinal", m_obj.COO_Final());
    escrever("Txt4CRZ", m_obj.NumCRZ());
    escrever("Txt4GTInicio", padrao(m_obj.GTInicial()));
    escrever("Txt4GTFinal", padrao(m_obj.GTFinal()));
    // The stored gross sale and ICMS, not recomputed.
    escrever("Txt4VendaBruta", padrao(m_obj.VendaBruta()));
    escrever("Txt4ICMSAcum", padrao(m_obj.ICMSSaldo()));
    // The situations load last, from the number and date as stored, replacing whatever LtvST held.
    carregarSituacoes(m_obj.NumECF(), m_obj.DataEmissao());
}

// ---- delete -------------------------------------------------------------------------------------

QString FichaECF::perguntaExclusao() const
{
    // The question names the reading's day and model, taken from the loaded record.
    return QStringLiteral("Deseja realmente excluir os movimentos da ECF do dia : ") + m_obj.DataEmissao()
           + QStringLiteral(" Modelo:") + m_obj.ModeloDoc();
}

// The reading's situations and the reading itself, both or neither.
Efeito FichaECF::excluirDocumento()
{
    // The reading is identified by the declaration key, number, serial and date of the loaded
    // record.
    return efeitoDoComando(m_obj.Excluir(form().chave(), m_obj.NumECF(), m_obj.NumSerie(), m_obj.DataEmissao()));
}

QString FichaECF::mensagemExcluido() const
{
    return QStringLiteral("Movimento excluído com Sucesso");
}

QString FichaECF::mensagemFalhaExclusao() const
{
    return QStringLiteral("Não foi possível excluir a ECF");
}

// ---- clear --------------------------------------------------------------------------------------

void FichaECF::limparCampos()
{
    // LtvST is not one of the base class's boxes, so it is emptied here.
    FichaDocumento::limparCampos();
    form().LtvST()->clear();
}

// ---- the list -----------------------------------------------------------------------------------

namespace {

// A row's key: NUMECF as stored and the issue date as shown.
const ConsultaDocumentos &consultaLeituras()
{
    using T = ListView::TipoValor;
    // Built once. The nine columns after rowid take the listed types in the same order: a date,
    // three numbers, text for NUMCRZ and four amounts.
    static const ConsultaDocumentos c{
        QStringLiteral("Carrega_List_ECF"),
        QStringLiteral("PELK_ECF"),
        QStringLiteral("rowid"),
        QStringLiteral("SELECT rowid, DATAEMISSAO, NUMECF, COOINICIAL, COOFINAL, NUMCRZ, GTINICIODIA, GTFIMDIA,"
                       " VENDABRUTA, ICMSACUM FROM PELK_ECF WHERE IE = ? AND PERIODO = ? AND TIPO = ?"),
        QStringLiteral("ORDER BY DATAEMISSAO, NUMECF"),
        {{&Dec0003::LtvECF,
          IconeLeitura,
          {{T::Data}, {T::Numero}, {T::Numero}, {T::Numero}, {T::Texto}, {T::Moeda}, {T::Moeda}, {T::Moeda}, {T::Moeda}},
          {{1}, {0}},
          {{0}, {1}}}},
        colunasEmOrdem(9),
        [](Dec0003 &f) {
            // Runs after the list is filled; the sheet may not exist yet, in which case only the
            // list is touched.
            FichaDocumento *ficha = FichaDocumento::daFicha(f, formulario::FichaECF);
            // The situations on the sheet are those of the reading loaded there, if any.
            if (!ficha || !ficha->temDocumento())
                f.LtvST()->clear();
            // The amounts line up on their decimals, as in the other document lists.
            for (int c = 5; c < 9 && c < f.LtvECF()->columnCount(); ++c)
                f.LtvECF()->setColumnAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
            // The reading loaded on the sheet is selected again in the refreshed list.
            if (ficha)
                ficha->reselecionarCarregado();
        }};
    return c;
}

}  // namespace

bool Carrega_List_ECF(Dec0003 &f)
{
    // Returns whatever preencherLista reports for the readings query.
    return preencherLista(f, consultaLeituras());
}

// ---- registration -----------------------------------------------------------------------------

void registrarFichaECF(formulario::ProcedimentosDocumentos &p)
{
    using namespace formulario;
    // Confirmar_Tab_04 saves through this sheet class; Carrega_List_ECF refills its list.
    p.Confirmar_Tab_04 = registrarFichaDocumento<documentos::FichaECF>(formulario::FichaECF);
    p.Carrega_List_ECF = [](Dec0003 &f) { return Carrega_List_ECF(f); };
}

}  // namespace pelk::documentos
