/*
 * Builds the page for a declaration's Saída Talão (Serie D) annex and handles what the user does
 * on it. The page has a list of ranges, a read-only panel for the chosen range, entry boxes for
 * one invoice, and a list of that range's stored invoices with summary sums; a separate frame
 * deletes invoices in bulk. Carrega_List_SerieD fills the range list. Clicking a range looks it
 * up, shows it and loads its invoices through CarregaTalaoDetalhes, which also sets the totals
 * that bound every save. The selected range (objSerieD), those totals and m_notasCarregadas are
 * shared by loading, saving and deleting, so a range must be loaded before an invoice can be
 * saved.
 */
#include "AnexoSerieD.h"
#include "ConsultasAnexos.h"
#include "Dialeto.h"
#include "Erro.h"
#include "LimiteDigitacao.h"
#include "LimiteValor.h"
#include "ListView.h"
#include "Medidas.h"
#include "Mensagens.h"
#include "ModPelk.h"
#include "PELK_SerieD.h"
#include "PELK_SerieD_Detalhe.h"
#include "RegrasSerieD.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

#include <cmath>
#include <memory>

namespace pelk::anexos {

namespace {

// Form name passed to PELK_RAISE with every error raised here.
const QString Form = QStringLiteral("Dec0015");
// Caption of every message box this page shows.
const QString Aviso = QStringLiteral("Aviso do Sistema");

// Widest texts of the boxes and columns, to size them from the font.
const QString AmostraValor = QStringLiteral("99.999.999,99");
const QString AmostraData = QStringLiteral("99/99/9999");

// A warning with only an Ok button; callers then usually move focus to the offending box and
// return.
void avisarTalao(const QString &texto)
{
    MsgBox(texto, Botoes::Ok, Icone::Exclamacao, Aviso);
}

// Builds a display box wide enough for the sample text, right-aligned on request; it also serves
// for the summary sums.
QLineEdit *caixaFaixa(const QString &nome, QWidget *pai, const QString &amostra, bool direita = false)
{
    auto *c = new QLineEdit(pai);
    c->setObjectName(nome);
    // The range's figures come from the "Saídas Talão" sheet; here they are only shown.
    c->setReadOnly(true);
    // No focus, so Tab skips these boxes and moves only through the entry boxes and buttons.
    c->setFocusPolicy(Qt::NoFocus);
    QPalette p = c->palette();
    // Base takes the Window colour, so the box reads as a display rather than an input.
    p.setColor(QPalette::Base, p.color(QPalette::Window));
    c->setPalette(p);
    c->setMinimumWidth(larguraPara(c, amostra));
    if (direita)
        c->setAlignment(Qt::AlignRight);
    return c;
}

// A caption above its box.
void rotuloAcima(QGridLayout *g, int linha, int coluna, const QString &rotulo, QWidget *caixa)
{
    // The label shares the box's parent, and setBuddy lets the label's mnemonic move focus to the
    // box.
    auto *l = new QLabel(rotulo, caixa->parentWidget());
    l->setBuddy(caixa);
    // Each logical row uses two grid rows, label then box: linha 1 puts the label in grid row 2
    // and the box in grid row 3.
    g->addWidget(l, linha * 2, coluna);
    g->addWidget(caixa, linha * 2 + 1, coluna);
}

// Rounds to the nearest whole number and prints it without decimals or exponent. For example,
// 1234567.0 becomes "1234567" rather than the "1.23457e+06" that QString::number(double) gives,
// and 2.5 becomes "3", since llround rounds halves away from zero.
QString textoNumero(double v)
{
    return QString::number(qint64(std::llround(v)));
}

}  // namespace

// Holds the widgets and the state behind AnexoSerieD. It is a QObject so it can filter the entry
// boxes' events and serve as the context of every connection, which therefore end when it is
// destroyed.
class AnexoSerieD::Impl : public QObject {
public:
    explicit Impl(const ChaveDeclaracao &chave) : m_chave(chave) {}
    // Deleting the two top widgets also deletes all their child widgets, including those named by
    // the raw pointers below. If either widget is already gone, its QPointer is null and the
    // delete does nothing.
    ~Impl() override
    {
        delete m_pagina;
        delete m_quadro;
    }

    // Called once each, in this order, by the constructor; montarColunas sets up LtvTaloes, which
    // montarPagina creates.
    void montarPagina();
    void montarQuadro();
    void montarColunas();

    void Carrega_List_SerieD();
    void LtvTaloes_ItemClick(int linha);
    void CarregaTalaoDetalhes(const QString &modelo, const QString &serie, const QString &subSerie,
                              const QString &data, double inicio, double fim);
    void ltvTalaoDetalhe_ItemClick(int linha);
    void txtTalaoDetalhe_LostFocus(int indice);
    void cmdAdd_Click();
    bool ValidarTalaoDetalheValor(const TotaisTalao &armazenada, const TotaisTalao &nova);
    void cmdExcluir_Click();
    void TalaoDetalheLimpar();
    void cmdExcluirAnexoSerieD_Click();

    // Installed on each entry box: it turns Enter into Tab, screens typed characters and formats a
    // box on focus-out.
    bool eventFilter(QObject *alvo, QEvent *evento) override;

    // The invoice list and the summary emptied (no range's invoices loaded).
    void zerarResumo();
    // Reloads the selected range's invoices with its current bounds; it does nothing when no range
    // is selected.
    void recarregarFaixa();
    // Only LtvTaloes_ItemClick fills the date box, and nothing here clears it, so once a range has
    // been shown, a range counts as selected.
    bool faixaSelecionada() const { return !m_txtDataEmissao->text().isEmpty(); }
    // The invoice the range boxes and the typed number name: its key set on the record (created on
    // first use), and the key's parts as the record's lookups take them.
    struct ChaveNota {
        QString modelo, serie, subSerie, data, numero;
    };
    ChaveNota chaveDaNota(const QString &numero);
    // An amount box read for saving; raises the procedure's error for a text that is no amount.
    std::optional<Moeda> valorDaCaixa(int indice);
    // Position of o among the entry boxes, or -1 when it is none of them.
    int indiceCaixa(QObject *o) const;
    // Annex rows of the declaration, or of one range of it, as stored now (-1: the count failed).
    int contarNotas(const std::optional<FaixaSerieD> &faixa);

    // Declaration key handed to every lookup, count, write and delete.
    ChaveDeclaracao m_chave;

    // The workspace reparents both; whichever of it and this object goes first, each widget is
    // deleted once.
    QPointer<QWidget> m_pagina;
    QPointer<QWidget> m_quadro;

    // Range list on top, and the selected range's invoice list.
    ListView *LtvTaloes = nullptr;
    ListView *ltvTalaoDetalhe = nullptr;
    QLineEdit *m_txtDataEmissao = nullptr;
    QLineEdit *Txt3Modelo = nullptr, *Txt3Serie = nullptr, *Txt3SubSerie = nullptr;
    QLineEdit *Txt3Inicio = nullptr, *Txt3Final = nullptr, *txt3QuantNotas = nullptr;
    QLineEdit *Txt3ValContabil = nullptr, *Txt3BaseCalculo = nullptr, *Txt3ICMSRetido = nullptr;
    QLineEdit *Txt3Aliquota = nullptr, *Txt3Isentas = nullptr, *Txt3Outros = nullptr;
    // One box per invoice field, indexed by the Caixa* constants in the same order as the invoice
    // list's columns.
    QLineEdit *txtTalaoDetalhe[QuantidadeCaixasTalao] = {};
    QPushButton *cmdAdd = nullptr, *cmdLimpar = nullptr, *cmdExcluir = nullptr;
    QLabel *lblTalaoDetalheQdtItem = nullptr;
    // Sums of the loaded invoices: contábil, base and ICMS.
    QLineEdit *txtTalaoDetalheTT[3] = {};
    // [0] deletes all details of the declaration, [1] only those of the selected range.
    QRadioButton *optSerieDExclusao[2] = {};
    QPushButton *cmdExcluirAnexoSerieD = nullptr;

    // Created on the first range click; it keeps the last range found, because a failed lookup
    // leaves it unchanged.
    std::unique_ptr<PELK_SerieD> objSerieD;
    // One invoice record reused by save and delete; created on first use.
    std::unique_ptr<PELK_SerieD_Detalhe> objSerieDDetalhe;

    // The selected range's totals, as the range record holds them, and the totals of its stored
    // invoices as last loaded: the save is bounded by these, never by the texts shown.
    TotaisTalao m_totaisFaixa;
    TotaisTalao m_totaisRegistrados;
    // Set only by a successful load of the current range's invoices and reset by zerarResumo;
    // cmdAdd refuses to save while it is false.
    bool m_notasCarregadas = false;
};

// ---- construction -----------------------------------------------------------------------------

void AnexoSerieD::Impl::montarPagina()
{
    // No parent: the workspace reparents it, and otherwise the Impl destructor deletes it.
    m_pagina = new QWidget;
    m_pagina->setObjectName(QStringLiteral("PaginaDadosSerieD"));
    auto *principal = new QVBoxLayout(m_pagina);
    principal->setContentsMargins(4, 4, 4, 4);
    principal->setSpacing(4);

    LtvTaloes = new ListView(m_pagina);
    LtvTaloes->setObjectName(QStringLiteral("LtvTaloes"));
    LtvTaloes->setMinimumHeight(alturaLista(LtvTaloes, 3));
    // Stretch 2 here against 3 for the detail group below, so extra height is shared 2:3.
    principal->addWidget(LtvTaloes, 2);

    // The range.
    auto *grupoFaixa = new QGroupBox(QStringLiteral("Dados do registro Saída Talão da PELK"), m_pagina);
    grupoFaixa->setObjectName(QStringLiteral("fraSerieD"));
    auto *gFaixa = new QGridLayout(grupoFaixa);
    gFaixa->setContentsMargins(6, 2, 6, 4);
    gFaixa->setVerticalSpacing(1);
    // Range boxes, each sized to the widest value it is expected to show.
    m_txtDataEmissao = caixaFaixa(QStringLiteral("txtDataEmissao"), grupoFaixa, AmostraData);
    Txt3Modelo = caixaFaixa(QStringLiteral("Txt3Modelo"), grupoFaixa, QStringLiteral("9999"));
    Txt3Serie = caixaFaixa(QStringLiteral("Txt3Serie"), grupoFaixa, QStringLiteral("9999"));
    Txt3SubSerie = caixaFaixa(QStringLiteral("Txt3SubSerie"), grupoFaixa, QStringLiteral("9999"));
    Txt3Inicio = caixaFaixa(QStringLiteral("Txt3Inicio"), grupoFaixa, QStringLiteral("9999999999"));
    Txt3Final = caixaFaixa(QStringLiteral("Txt3Final"), grupoFaixa, QStringLiteral("9999999999"));
    txt3QuantNotas = caixaFaixa(QStringLiteral("txt3QuantNotas"), grupoFaixa, QStringLiteral("9999999999"), true);
    Txt3ValContabil = caixaFaixa(QStringLiteral("Txt3ValContabil"), grupoFaixa, AmostraValor, true);
    Txt3BaseCalculo = caixaFaixa(QStringLiteral("Txt3BaseCalculo"), grupoFaixa, AmostraValor, true);
    Txt3ICMSRetido = caixaFaixa(QStringLiteral("Txt3ICMSRetido"), grupoFaixa, AmostraValor, true);
    Txt3Aliquota = caixaFaixa(QStringLiteral("Txt3Aliquota"), grupoFaixa, QStringLiteral("999,99"), true);
    Txt3Isentas = caixaFaixa(QStringLiteral("Txt3Isentas"), grupoFaixa, AmostraValor, true);
    Txt3Outros = caixaFaixa(QStringLiteral("Txt3Outros"), grupoFaixa, AmostraValor, true);
    // Row 0 holds the date through the quantity in columns 0 to 6; row 1 holds the amounts in
    // columns 0 to 5.
    rotuloAcima(gFaixa, 0, 0, QStringLiteral("Data de Emissão"), m_txtDataEmissao);
    rotuloAcima(gFaixa, 0, 1, QStringLiteral("Modelo"), Txt3Modelo);
    rotuloAcima(gFaixa, 0, 2, QStringLiteral("Série"), Txt3Serie);
    rotuloAcima(gFaixa, 0, 3, QStringLiteral("Sub-Serie"), Txt3SubSerie);
    rotuloAcima(gFaixa, 0, 4, QStringLiteral("No.Inicio"), Txt3Inicio);
    rotuloAcima(gFaixa, 0, 5, QStringLiteral("No.Final"), Txt3Final);
    rotuloAcima(gFaixa, 0, 6, QStringLiteral("Quant. Notas"), txt3QuantNotas);
    rotuloAcima(gFaixa, 1, 0, QStringLiteral("Total da(s)  Nota(s)"), Txt3ValContabil);
    rotuloAcima(gFaixa, 1, 1, QStringLiteral("Base de cálculo"), Txt3BaseCalculo);
    rotuloAcima(gFaixa, 1, 2, QStringLiteral("ICMS  Débito"), Txt3ICMSRetido);
    rotuloAcima(gFaixa, 1, 3, QStringLiteral("Carga Trib. (%)"), Txt3Aliquota);
    rotuloAcima(gFaixa, 1, 4, QStringLiteral("Isentas"), Txt3Isentas);
    rotuloAcima(gFaixa, 1, 5, QStringLiteral("Outros"), Txt3Outros);
    principal->addWidget(grupoFaixa);

    // One invoice: its boxes and buttons, the range's invoices and their summary.
    auto *grupoDetalhe = new QGroupBox(QStringLiteral("Detalhe da Saida Talão"), m_pagina);
    grupoDetalhe->setObjectName(QStringLiteral("fraTalaoDetalhe"));
    // The summary stands beside the boxes and the list, so the page stays short.
    auto *gDetalhe = new QGridLayout(grupoDetalhe);
    gDetalhe->setContentsMargins(6, 2, 6, 4);
    gDetalhe->setSpacing(3);
    auto *gEntrada = new QGridLayout;
    gEntrada->setVerticalSpacing(1);
    // Boxes stand one character width apart.
    gEntrada->setHorizontalSpacing(larguraCaracteres(grupoDetalhe, 1));
    // Labels go by position, so their order must match the Caixa* indexes.
    static const char *const rotulos[QuantidadeCaixasTalao] = {
        "Núm. Nota Fiscal", "Valor Contabil", "Base de cálculo", "ICMS  Débito", "CPF", "Isentas", "Outros"};
    for (int i = 0; i < QuantidadeCaixasTalao; ++i) {
        auto *c = new QLineEdit(grupoDetalhe);
        c->setObjectName(QStringLiteral("txtTalaoDetalhe(%1)").arg(i));
        // The number and CPF boxes are sized to limiteCaixaTalao(i) nines and stay left-aligned;
        // the amount boxes are right-aligned.
        const bool numero = i == CaixaNumero || i == CaixaCPF;
        c->setMinimumWidth(larguraPara(c, numero ? QString(limiteCaixaTalao(i), QLatin1Char('9')) : AmostraValor));
        if (!numero)
            c->setAlignment(Qt::AlignRight);
        // The same limit caps how much can be typed.
        limitarDigitacao(c, limiteCaixaTalao(i));
        c->installEventFilter(this);
        txtTalaoDetalhe[i] = c;
        rotuloAcima(gEntrada, 0, i, QString::fromUtf8(rotulos[i]), c);
    }
    // Icon-only buttons with a tooltip. autoDefault is off, so a focused button does not become
    // the default button.
    const auto botao = [grupoDetalhe](const char *nome, QStyle::StandardPixmap figura, const char *dica) {
        auto *b = new QPushButton(grupoDetalhe);
        b->setObjectName(QLatin1String(nome));
        b->setIcon(grupoDetalhe->style()->standardIcon(figura));
        b->setToolTip(QString::fromUtf8(dica));
        b->setAutoDefault(false);
        return b;
    };
    cmdAdd = botao("cmdAdd", QStyle::SP_DialogSaveButton, "Gravar a nota");
    cmdLimpar = botao("cmdLimpar", QStyle::SP_DialogResetButton, "Limpar");
    cmdExcluir = botao("cmdExcluir", QStyle::SP_TrashIcon, "Excluir a nota");
    auto *hBotoes = new QHBoxLayout;
    hBotoes->setSpacing(2);
    hBotoes->addWidget(cmdAdd);
    hBotoes->addWidget(cmdLimpar);
    hBotoes->addWidget(cmdExcluir);
    // Row 1 is the boxes' row, because rotuloAcima's logical row 0 uses grid rows 0 and 1, so the
    // buttons sit level with the boxes, just after the last one. The stretch column beyond keeps
    // everything to the left.
    gEntrada->addLayout(hBotoes, 1, QuantidadeCaixasTalao);
    gEntrada->setColumnStretch(QuantidadeCaixasTalao + 1, 1);
    gDetalhe->addLayout(gEntrada, 0, 0);

    ltvTalaoDetalhe = new ListView(grupoDetalhe);
    ltvTalaoDetalhe->setObjectName(QStringLiteral("ltvTalaoDetalhe"));
    ltvTalaoDetalhe->setMinimumHeight(alturaLista(ltvTalaoDetalhe, 3));
    // The invoice list lies under the boxes and takes the group's spare height and width.
    gDetalhe->addWidget(ltvTalaoDetalhe, 1, 0);
    gDetalhe->setRowStretch(1, 1);
    gDetalhe->setColumnStretch(0, 1);

    auto *grupoResumo = new QGroupBox(QStringLiteral("Resumo de Itens registrados:"), grupoDetalhe);
    grupoResumo->setObjectName(QStringLiteral("fraResumoTalao"));
    auto *gResumo = new QGridLayout(grupoResumo);
    gResumo->setContentsMargins(6, 2, 6, 4);
    gResumo->setVerticalSpacing(2);
    lblTalaoDetalheQdtItem = new QLabel(QStringLiteral("0"), grupoResumo);
    lblTalaoDetalheQdtItem->setObjectName(QStringLiteral("lblTalaoDetalheQdtItem"));
    lblTalaoDetalheQdtItem->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont negrito = lblTalaoDetalheQdtItem->font();
    negrito.setBold(true);
    lblTalaoDetalheQdtItem->setFont(negrito);
    gResumo->addWidget(lblTalaoDetalheQdtItem, 0, 1);
    gResumo->addWidget(new QLabel(QStringLiteral("Item(ns) Registrado(s)"), grupoResumo), 0, 0);
    static const char *const rotulosResumo[3] = {"Valor Contabil", "Base de cálculo", "ICMS  Débito"};
    for (int i = 0; i < 3; ++i) {
        // Sums of the stored invoices: the user reads them, the program keeps them.
        txtTalaoDetalheTT[i] = caixaFaixa(QStringLiteral("txtTalaoDetalheTT(%1)").arg(i), grupoResumo, AmostraValor, true);
        auto *l = new QLabel(QString::fromUtf8(rotulosResumo[i]), grupoResumo);
        l->setBuddy(txtTalaoDetalheTT[i]);
        gResumo->addWidget(l, i + 1, 0);
        gResumo->addWidget(txtTalaoDetalheTT[i], i + 1, 1);
    }
    gResumo->setRowStretch(4, 1);
    // The summary spans both rows of column 1, beside the boxes and the list.
    gDetalhe->addWidget(grupoResumo, 0, 1, 2, 1);
    principal->addWidget(grupoDetalhe, 3);

    // The invoice list's columns are the entry boxes in order.
    const struct {
        const char *titulo;
        QString amostra;
        bool direita;
    } colunas[QuantidadeCaixasTalao] = {
        {"Num. NF", QStringLiteral("999999999"), false},  {"Valor Contabil", AmostraValor, true},
        {"Base Calculo", AmostraValor, true},              {"Valor ICMS", AmostraValor, true},
        {"CPF", QStringLiteral("99999999999999"), false}, {"Isentas", AmostraValor, false},
        {"Outras", AmostraValor, false},
    };
    for (int i = 0; i < QuantidadeCaixasTalao; ++i) {
        // Column i shows the field of entry box i; ltvTalaoDetalhe_ItemClick relies on this to
        // copy a row into the boxes.
        ltvTalaoDetalhe->addColumn(QString(), QString::fromUtf8(colunas[i].titulo), 0);
        larguraColuna(ltvTalaoDetalhe, i, colunas[i].amostra);
        ltvTalaoDetalhe->setColumnAlignment(i, colunas[i].direita ? Qt::AlignRight | Qt::AlignVCenter
                                                                   : Qt::AlignLeft | Qt::AlignVCenter);
    }
    ltvTalaoDetalhe->setGridLines(true);

    QWidget::setTabOrder(txtTalaoDetalhe[0], txtTalaoDetalhe[1]);
    // Tab runs through the boxes in index order, then to Gravar, Limpar and Excluir.
    for (int i = 1; i < QuantidadeCaixasTalao; ++i)
        QWidget::setTabOrder(txtTalaoDetalhe[i - 1], txtTalaoDetalhe[i]);
    QWidget::setTabOrder(txtTalaoDetalhe[QuantidadeCaixasTalao - 1], cmdAdd);
    QWidget::setTabOrder(cmdAdd, cmdLimpar);
    QWidget::setTabOrder(cmdLimpar, cmdExcluir);

    // Every connection uses this Impl as its context, so none outlives it.
    connect(LtvTaloes, &ListView::itemClicked, this, [this](int linha) { LtvTaloes_ItemClick(linha); });
    connect(ltvTalaoDetalhe, &ListView::itemClicked, this, [this](int linha) { ltvTalaoDetalhe_ItemClick(linha); });
    connect(cmdAdd, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
    // Limpar empties only the entry boxes; the lists and the summary stay.
    connect(cmdLimpar, &QPushButton::clicked, this, [this] { TalaoDetalheLimpar(); });
    connect(cmdExcluir, &QPushButton::clicked, this, [this] { cmdExcluir_Click(); });
}

void AnexoSerieD::Impl::montarQuadro()
{
    // A separate widget with no parent, handed out by quadroExclusao and deleted by the Impl
    // destructor unless it is already gone.
    auto *quadro = new QGroupBox(QStringLiteral("Opção de Exclusão:"));
    quadro->setObjectName(QStringLiteral("fraSerieDExclusao"));
    m_quadro = quadro;
    auto *h = new QHBoxLayout(quadro);
    h->setContentsMargins(6, 2, 6, 4);
    optSerieDExclusao[0] = new QRadioButton(QStringLiteral("Todos os Detalhes"), quadro);
    optSerieDExclusao[1] = new QRadioButton(QStringLiteral("Detalhes do Registro Selecionado"), quadro);
    for (int i = 0; i < 2; ++i) {
        optSerieDExclusao[i]->setObjectName(QStringLiteral("optSerieDExclusao(%1)").arg(i));
        h->addWidget(optSerieDExclusao[i]);
    }
    // Deleting every detail is the default, so Excluir Anexo with no other choice asks, after
    // confirmation, to delete the whole declaration's details.
    optSerieDExclusao[0]->setChecked(true);
    cmdExcluirAnexoSerieD = new QPushButton(QStringLiteral("Excluir Anexo"), quadro);
    cmdExcluirAnexoSerieD->setObjectName(QStringLiteral("cmdExcluirAnexoSerieD"));
    cmdExcluirAnexoSerieD->setAutoDefault(false);
    h->addWidget(cmdExcluirAnexoSerieD);
    connect(cmdExcluirAnexoSerieD, &QPushButton::clicked, this, [this] { cmdExcluirAnexoSerieD_Click(); });
}

void AnexoSerieD::Impl::montarColunas()
{
    try {
        // Seven headers separated by ";"; Carrega_List_SerieD fills the columns in this order.
        ModPelk::Monta_List_View(LtvTaloes, 0,
                                 QStringLiteral("Data Emissão;Modelo;Serie;Sub-Serie;Num.Inicio;Num.Final;Valor Contábil;"),
                                 QString(), QStringLiteral(";"));
        // Equal widths that hold the widest of the columns' texts; "Serie" narrower.
        for (int i = 0; i < 7; ++i)
            larguraColuna(LtvTaloes, i, AmostraValor);
        larguraColuna(LtvTaloes, 2, QStringLiteral("Serie  "));
        // Column 6 holds the amount and is right-aligned to match.
        LtvTaloes->setColumnAlignment(6, Qt::AlignRight | Qt::AlignVCenter);
    }
    PELK_TRAP("Dec0015", "Form_Load")
}

// ---- the range list ---------------------------------------------------------------------------

void AnexoSerieD::Impl::Carrega_List_SerieD()
{
    try {
        // Both lists are cleared before the result is checked, so a failed read leaves them empty.
        // The range boxes, objSerieD and the summary are not touched here.
        const auto faixas = faixasSerieD(m_chave);
        LtvTaloes->clear();
        ltvTalaoDetalhe->clear();
        if (!faixas)
            return;
        ListView::Lote lote(LtvTaloes);
        for (const FaixaSerieDGuardada &f : *faixas) {
            // Column 0 shows the date as dialeto::dataExibida gives it; columns 1 to 6 follow the
            // headers, with the amount through padrao().
            const int r = LtvTaloes->addRow(dialeto::dataExibida(f.dataEmissao));
            const QString colunas[] = {f.modelo, f.serie, f.subSerie, f.numInicio, f.numFim, f.valorContabil.padrao()};
            for (int c = 1; c <= 6; ++c)
                LtvTaloes->setText(r, c, colunas[c - 1]);
        }
    }
    PELK_TRAP("Dec0015", "Carrega_List_SerieD")
}

void AnexoSerieD::Impl::LtvTaloes_ItemClick(int linha)
{
    try {
        // Ignores clicks that name no row, such as -1.
        if (linha < 0 || linha >= LtvTaloes->rowCount())
            return;
        if (!objSerieD)
            objSerieD = std::make_unique<PELK_SerieD>();
        // The row's texts are taken before sorting can move it.
        QStringList t;
        for (int c = 0; c < 6; ++c)
            t << LtvTaloes->text(linha, c);
        // Sorting is turned on by the first click, which is why the row's texts were copied first.
        if (!LtvTaloes->sorted())
            LtvTaloes->setSorted(true);

        // Looked up apart: a range that is not found leaves the one shown, and its bounds, in place.
        PELK_SerieD busca;
        busca.setIE(qint32(m_chave.ie));
        busca.setPeriodo(m_chave.periodo.numero());
        busca.setTipo_Declaracao(qint16(m_chave.tipo));
        busca.setDataEmissao(t.at(0));
        busca.setModelo(t.at(1));
        busca.setSerie(t.at(2));
        busca.setSubSerie(t.at(3));
        busca.setNumInicio(t.at(4));
        busca.setNumFim(t.at(5));
        // Looks the range up by its key parts. On failure the method returns before anything shown
        // or stored changes.
        if (!busca.Buscar(m_chave, t.at(1), t.at(2), t.at(3), t.at(0), t.at(4), t.at(5), 0))
            return;
        *objSerieD = busca;

        const PELK_SerieD &f = *objSerieD;
        m_txtDataEmissao->setText(f.DataEmissao());
        Txt3Modelo->setText(f.Modelo());
        // Serie and Sub-serie are shown trimmed; CarregaTalaoDetalhes, chaveDaNota and the range
        // delete all read these trimmed texts back.
        Txt3Serie->setText(ModPelk::Trim(f.Serie()));
        Txt3Inicio->setText(f.NumInicio());
        Txt3Final->setText(f.NumFim());
        Txt3SubSerie->setText(ModPelk::Trim(f.SubSerie()));
        Txt3ValContabil->setText(f.ValContabil().padrao());
        Txt3BaseCalculo->setText(f.ValBaseCalculo().padrao());
        Txt3ICMSRetido->setText(f.ValICMSRetido().padrao());
        Txt3Isentas->setText(f.ValIsentas().padrao());
        Txt3Outros->setText(f.ValOutras().padrao());
        Txt3Aliquota->setText(f.ValAliquota().padrao());
        // The quantity comes from the bounds through quantidadeNotasFaixa and is not stored.
        txt3QuantNotas->setText(quantidadeNotasFaixa(f.NumInicio(), f.NumFim()));
        // These record totals, not the texts shown, bound every save into this range.
        m_totaisFaixa = {f.ValContabil(), f.ValBaseCalculo(), f.ValICMSRetido()};

        // Until this range's own invoices are loaded, nothing of the range before may be shown
        // or counted against this one.
        zerarResumo();
        // This check runs after zerarResumo, so bounds that are not numbers leave the summary
        // empty and m_notasCarregadas false; cmdAdd then refuses to save.
        if (!textoNumerico(f.NumInicio()) || !textoNumerico(f.NumFim()))
            PELK_RAISE(13u, Form, QStringLiteral("Tipos incompatíveis"));
        // Bounds reach the loader through numeroInicial; the key's texts come from the boxes just
        // filled.
        CarregaTalaoDetalhes(Txt3Modelo->text(), Txt3Serie->text(), Txt3SubSerie->text(), m_txtDataEmissao->text(),
                             numeroInicial(f.NumInicio()), numeroInicial(f.NumFim()));
    }
    PELK_TRAP("Dec0015", "LtvTaloes_ItemClick")
}

// Sets the summary to a default Moeda's text and the count to 0, and marks the invoices as not
// loaded.
void AnexoSerieD::Impl::zerarResumo()
{
    ltvTalaoDetalhe->clear();
    m_totaisRegistrados = {};
    m_notasCarregadas = false;
    lblTalaoDetalheQdtItem->setText(QStringLiteral("0"));
    for (QLineEdit *c : txtTalaoDetalheTT)
        c->setText(Moeda().padrao());
}

// ---- the range's invoices ---------------------------------------------------------------------

void AnexoSerieD::Impl::CarregaTalaoDetalhes(const QString &modelo, const QString &serie, const QString &subSerie,
                                             const QString &data, double inicio, double fim)
{
    // The wait cursor is set before the try, and cursorPadrao follows the trap outside it.
    cursorEspera();
    try {
        // Emptied first, so a failed read leaves no earlier range's invoices or totals in use.
        zerarResumo();
        TotaisTalao soma;
        int quantas = 0;
        {
            ListView::Lote lote(ltvTalaoDetalhe);
            const auto notas = notasSerieD(m_chave, {modelo, serie, subSerie, data, inicio, fim});
            if (notas) {
                for (const NotaSerieD &n : *notas) {
                    // The NF number and CPF/CNPJ go through textoNumero so long numbers show
                    // whole. Columns 0 to 6 match the entry boxes.
                    const int r = ltvTalaoDetalhe->addRow(textoNumero(n.numeroNF));
                    ltvTalaoDetalhe->setText(r, 1, n.contabil.padrao());
                    ltvTalaoDetalhe->setText(r, 2, n.base.padrao());
                    ltvTalaoDetalhe->setText(r, 3, n.icmsRetido.padrao());
                    ltvTalaoDetalhe->setText(r, 4, textoNumero(n.cpfCnpj));
                    ltvTalaoDetalhe->setText(r, 5, n.isentas.padrao());
                    ltvTalaoDetalhe->setText(r, 6, n.outras.padrao());
                    // Only contábil, base and ICMS are summed, the three the save is bounded by;
                    // isentas and outras are not.
                    soma.contabil += n.contabil;
                    soma.base += n.base;
                    soma.icms += n.icmsRetido;
                    ++quantas;
                }
                // Set only on a successful read. A range with no invoices gives zero sums with the
                // flag true, so its first invoice can be saved.
                m_totaisRegistrados = soma;
                m_notasCarregadas = true;
            } else {
                ltvTalaoDetalhe->clear();
            }
        }
        // On a failed read these show the zero sums of a default TotaisTalao.
        txtTalaoDetalheTT[0]->setText(soma.contabil.padrao());
        txtTalaoDetalheTT[1]->setText(soma.base.padrao());
        txtTalaoDetalheTT[2]->setText(soma.icms.padrao());
        lblTalaoDetalheQdtItem->setText(QString::number(quantas));
        // Each reload empties the entry boxes, so after a save or delete they start blank.
        TalaoDetalheLimpar();
    }
    PELK_TRAP("Dec0015", "CarregaTalaoDetalhes")
    cursorPadrao();
}

// Uses the boxes' key texts with objSerieD's bounds, the same inputs LtvTaloes_ItemClick passes.
void AnexoSerieD::Impl::recarregarFaixa()
{
    if (!objSerieD || !faixaSelecionada())
        return;
    CarregaTalaoDetalhes(Txt3Modelo->text(), Txt3Serie->text(), Txt3SubSerie->text(), m_txtDataEmissao->text(),
                         numeroInicial(objSerieD->NumInicio()), numeroInicial(objSerieD->NumFim()));
}

void AnexoSerieD::Impl::ltvTalaoDetalhe_ItemClick(int linha)
{
    try {
        if (linha < 0 || linha >= ltvTalaoDetalhe->rowCount())
            return;
        // Copies column k into box k, so a stored invoice can be edited; saving it under the same
        // number finds and updates it.
        for (int k = 0; k < QuantidadeCaixasTalao; ++k)
            txtTalaoDetalhe[k]->setText(ltvTalaoDetalhe->text(linha, k));
    }
    PELK_TRAP("Dec0015", "ltvTalaoDetalhe_ItemClick")
}

// ---- the entry boxes --------------------------------------------------------------------------

int AnexoSerieD::Impl::indiceCaixa(QObject *o) const
{
    for (int i = 0; i < QuantidadeCaixasTalao; ++i)
        if (txtTalaoDetalhe[i] == o)
            return i;
    return -1;
}

bool AnexoSerieD::Impl::eventFilter(QObject *alvo, QEvent *evento)
{
    // Only the entry boxes are handled; other objects' events pass untouched.
    const int indice = indiceCaixa(alvo);
    if (indice < 0)
        return false;
    if (evento->type() == QEvent::KeyPress) {
        auto *tecla = static_cast<QKeyEvent *>(evento);
        if (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) {
            // Enter moves on as Tab does.
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            QCoreApplication::sendEvent(alvo, &tab);
            return true;
        }
        const QString texto = tecla->text();
        // Screens single printable characters typed without Ctrl or Alt; returning true drops a
        // key that teclaAceitaTalao refuses. Shortcuts such as Ctrl+C reach the box unchanged.
        if (texto.size() == 1 && texto.at(0).isPrint() && !(tecla->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            return !teclaAceitaTalao(indice, texto.at(0));
        return false;
    }
    // Formats the box, then returns false so the box still receives its focus-out.
    if (evento->type() == QEvent::FocusOut)
        txtTalaoDetalhe_LostFocus(indice);
    return false;
}

void AnexoSerieD::Impl::txtTalaoDetalhe_LostFocus(int indice)
{
    try {
        // Only boxes chosen by formataAoSairTalao are reformatted. setText runs only when the text
        // changes, since QLineEdit's setText clears its undo history.
        if (formataAoSairTalao(indice)) {
            QLineEdit *c = txtTalaoDetalhe[indice];
            const QString t = textoPadraoTalao(c->text());
            if (t != c->text())
                c->setText(t);
        }
    }
    PELK_TRAP("Dec0015", "txtTalaoDetalhe_LostFocus")
}

void AnexoSerieD::Impl::TalaoDetalheLimpar()
{
    try {
        for (QLineEdit *c : txtTalaoDetalhe)
            c->clear();
    }
    PELK_TRAP("Dec0015", "TalaoDetalheLimpar")
}

std::optional<Moeda> AnexoSerieD::Impl::valorDaCaixa(int indice)
{
    QLineEdit *c = txtTalaoDetalhe[indice];
    // A readable amount is returned at once.
    if (const auto v = lerValorTalao(c->text()))
        return v;
    // Text over the limit warns, focuses the box and returns nullopt, so cmdAdd stops without an
    // error; any other unreadable text goes to PELK_RAISE.
    if (textoAcimaDoLimite(c->text().trimmed())) {
        avisarTalao(textoValorAcimaDoLimite(c->text().trimmed()));
        c->setFocus();
        return std::nullopt;
    }
    PELK_RAISE(13u, Form, QStringLiteral("Tipos incompatíveis"));
}

// ---- saving -----------------------------------------------------------------------------------

AnexoSerieD::Impl::ChaveNota AnexoSerieD::Impl::chaveDaNota(const QString &numero)
{
    if (!objSerieDDetalhe)
        objSerieDDetalhe = std::make_unique<PELK_SerieD_Detalhe>();
    PELK_SerieD_Detalhe &nota = *objSerieDDetalhe;
    // The key's number is the typed text read by numeroInicial and reprinted by textoNumero, so it
    // has no decimals.
    const double numeroNF = numeroInicial(numero);
    const ChaveNota k{Txt3Modelo->text(), ModPelk::Trim(Txt3Serie->text()), ModPelk::Trim(Txt3SubSerie->text()),
                      m_txtDataEmissao->text(), textoNumero(numeroNF)};
    // Only key fields are set on the shared record; cmdAdd sets the amounts afterwards.
    nota.setChave(m_chave);
    nota.setModelo(k.modelo);
    nota.setSerie(k.serie);
    nota.setSubSerie(k.subSerie);
    nota.setNumeroNF(numeroNF);
    nota.setDataEmissao(k.data);
    return k;
}

void AnexoSerieD::Impl::cmdAdd_Click()
{
    try {
        // A range must be selected; objSerieD supplies the bounds below.
        if (!faixaSelecionada() || !objSerieD) {
            avisarTalao(QStringLiteral("Selecione um registro Serie D para inclusão de Detalhe."));
            LtvTaloes->setFocus();
            return;
        }
        // Without the range's stored invoices (bounds that are no numbers, a failed read) the
        // totals cannot be bounded.
        if (!m_notasCarregadas)
            PELK_RAISE(13u, Form, QStringLiteral("Tipos incompatíveis"));
        const QString numero = txtTalaoDetalhe[CaixaNumero]->text();
        // The number must lie within the selected range's bounds as stored, not as shown.
        if (!numeroDentroDaFaixa(numero, objSerieD->NumInicio(), objSerieD->NumFim())) {
            avisarTalao(QStringLiteral("Nº de Nota Fiscal fora do intervalor do registro Serie D"));
            txtTalaoDetalhe[CaixaNumero]->setFocus();
            return;
        }
        const QString cpf = txtTalaoDetalhe[CaixaCPF]->text();
        if (!documentoCompradorAceito(cpf)) {
            avisarTalao(QStringLiteral("CPF ou CNPJ inválido para item de registro Serie D"));
            txtTalaoDetalhe[CaixaCPF]->setFocus();
            return;
        }
        // Every amount is read before anything is looked up or written.
        std::optional<Moeda> valores[QuantidadeCaixasTalao];
        // Only the five amount boxes are read. The first unreadable one stops the save, and the
        // boxes after it are not read.
        for (int i : {CaixaContabil, CaixaBase, CaixaICMS, CaixaIsentas, CaixaOutras}) {
            valores[i] = valorDaCaixa(i);
            if (!valores[i])
                return;
        }

        const auto [modelo, serie, subSerie, data, textoNF] = chaveDaNota(numero);
        PELK_SerieD_Detalhe &nota = *objSerieDDetalhe;

        // When the invoice is found, the record is loaded with the stored invoice, whose amounts
        // are read next; found decides between update and insert.
        const bool existe = nota.Buscar(m_chave, modelo, serie, subSerie, data, textoNF, 0);
        const TotaisTalao armazenada =
            existe ? TotaisTalao{nota.ValContabil(), nota.ValBaseCalculo(), nota.ValICMSRetido()} : TotaisTalao{};
        const TotaisTalao nova{*valores[CaixaContabil], *valores[CaixaBase], *valores[CaixaICMS]};
        if (!ValidarTalaoDetalheValor(armazenada, nova))
            return;

        nota.setValContabil(nova.contabil);
        nota.setValBaseCalculo(nova.base);
        nota.setValICMSRetido(nova.icms);
        nota.setValIsentas(*valores[CaixaIsentas]);
        nota.setValOutras(*valores[CaixaOutras]);
        // An empty CPF box stores 0.
        nota.setCPFCNPJ(cpf.isEmpty() ? 0.0 : numeroInicial(cpf));

        // Only a successful write reloads the range, which also clears the boxes; on failure the
        // typed values stay.
        const bool gravou = existe ? nota.Alterar_Dados(m_chave, modelo, serie, subSerie,
                                                        data, textoNF)
                                   : nota.Incluir_Dados();
        if (gravou)
            recarregarFaixa();
        // Focus returns to the number box, ready for the next invoice.
        txtTalaoDetalhe[CaixaNumero]->setFocus();
    }
    PELK_TRAP("Dec0015", "cmdAdd_Click")
}

bool AnexoSerieD::Impl::ValidarTalaoDetalheValor(const TotaisTalao &armazenada, const TotaisTalao &nova)
{
    // Reports at most one excess per call, focusing the box for that amount.
    switch (excessoTotaisTalao(m_totaisFaixa, m_totaisRegistrados, armazenada, nova)) {
    case ExcessoTalao::Contabil:
        avisarTalao(QStringLiteral("O Valor Contábil consolidado dos itens não pode ser maior que o Valor Contábil "
                                   "do registro Serie D"));
        txtTalaoDetalhe[CaixaContabil]->setFocus();
        return false;
    case ExcessoTalao::Base:
        avisarTalao(QStringLiteral("A Base Calculo consolidado dos itens não pode ser maior que a Base Calculo do "
                                   "registro Serie D"));
        txtTalaoDetalhe[CaixaBase]->setFocus();
        return false;
    case ExcessoTalao::ICMS:
        avisarTalao(QStringLiteral("O Valor IMCS consolidado dos itens não pode ser maior que o Valor ICMS do "
                                   "registro Serie D"));
        txtTalaoDetalhe[CaixaICMS]->setFocus();
        return false;
    case ExcessoTalao::Nenhum:
        break;
    }
    return true;
}

// ---- deleting ---------------------------------------------------------------------------------

int AnexoSerieD::Impl::contarNotas(const std::optional<FaixaSerieD> &faixa)
{
    // With no range, counts the whole declaration. A failed count gives -1, which fails both the
    // "> 0" and "== 0" tests below, so it never reports success.
    return contarNotasSerieD(m_chave, faixa).value_or(-1);
}

void AnexoSerieD::Impl::cmdExcluir_Click()
{
    try {
        const QString numero = txtTalaoDetalhe[CaixaNumero]->text();
        // Returns without a message when no range is selected or the number box is empty.
        if (!faixaSelecionada() || numero.isEmpty())
            return;
        // Builds the key exactly as a save would, so the delete matches the stored invoice.
        const auto [modelo, serie, subSerie, data, textoNF] = chaveDaNota(numero);
        PELK_SerieD_Detalhe &nota = *objSerieDDetalhe;

        if (MsgBox(QStringLiteral("Deseja Realmente Excluir a Nota Fiscal Talão: ") + textoNF
                       + QStringLiteral(" Modelo:") + modelo + QStringLiteral(" Serie: ") + serie
                       + QStringLiteral(" Sub_Serie: ") + subSerie,
                   Botoes::SimNao, Icone::Pergunta, Aviso)
            != Resposta::Sim)
            return;

        // A number without a stored invoice deletes nothing, and must not be reported as deleted.
        const bool existia = nota.Buscar(m_chave, modelo, serie, subSerie, data, textoNF, 1);
        bool excluiu = existia
                       && nota.Excluir_Nota_Item(m_chave, modelo, serie, subSerie, data, textoNF);
        // Counts as deleted only if a second lookup no longer finds the invoice.
        if (excluiu)
            excluiu = !nota.Buscar(m_chave, modelo, serie, subSerie, data, textoNF, 1);
        if (excluiu) {
            MsgBox(QStringLiteral("Nota Fiscal excluída com Sucesso"), Botoes::Ok, Icone::Exclamacao, Aviso);
            recarregarFaixa();
        } else {
            MsgBox(QStringLiteral("Não foi possível excluir a nota"), Botoes::Ok, Icone::Critico, Aviso);
        }
    }
    PELK_TRAP("Dec0015", "cmdExcluir_Click")
}

void AnexoSerieD::Impl::cmdExcluirAnexoSerieD_Click()
{
    try {
        // Deleting every detail needs no range, so the record may first be created here.
        if (!objSerieDDetalhe)
            objSerieDDetalhe = std::make_unique<PELK_SerieD_Detalhe>();
        PELK_SerieD_Detalhe &nota = *objSerieDDetalhe;
        bool excluiu = false;
        if (optSerieDExclusao[0]->isChecked()) {
            if (MsgBox(QStringLiteral("Deseja Realmente Excluir todos os Detalhes do Anexo Saída Talão desta PELK"),
                       Botoes::SimNao, Icone::Pergunta, Aviso)
                != Resposta::Sim)
                return;
            const int antes = contarNotas(std::nullopt);
            // Success needs rows before, a successful delete call and none after; for example, an
            // annex that is already empty has antes 0 and gets the failure message.
            excluiu = antes > 0 && nota.Excluir_Nota_Todas(m_chave) && contarNotas(std::nullopt) == 0;
            if (excluiu)
                MsgBox(QStringLiteral("Anexos Saída Talão excluídos com Sucesso"), Botoes::Ok, Icone::Exclamacao, Aviso);
            else
                MsgBox(QStringLiteral("Não foi possível excluir os Anexos"), Botoes::Ok, Icone::Critico, Aviso);
        } else {
            // This option acts on the selected range, so it needs one.
            if (!faixaSelecionada() || !objSerieD) {
                avisarTalao(QStringLiteral("Selecione um registro Serie D para exclusão de suas Notas."));
                LtvTaloes->setFocus();
                return;
            }
            if (MsgBox(QStringLiteral("Deseja Realmente Excluir o Anexo Saída Talão da PELK do registro SerieD com "
                                      "NºInicial ")
                           + Txt3Inicio->text(),
                       Botoes::SimNao, Icone::Pergunta, Aviso)
                != Resposta::Sim)
                return;
            // The count uses bounds read by numeroInicial, while Excluir_Nota receives the boxes'
            // raw texts.
            const FaixaSerieD faixa{Txt3Modelo->text(),
                                    Txt3Serie->text(),
                                    Txt3SubSerie->text(),
                                    m_txtDataEmissao->text(),
                                    numeroInicial(Txt3Inicio->text()),
                                    numeroInicial(Txt3Final->text())};
            const int antes = contarNotas(faixa);
            // The same three-part test as the delete-all branch, limited to this range.
            excluiu = antes > 0
                      && nota.Excluir_Nota(m_chave, Txt3Modelo->text(), Txt3Serie->text(),
                                           Txt3SubSerie->text(), m_txtDataEmissao->text(), Txt3Inicio->text(),
                                           Txt3Final->text())
                      && contarNotas(faixa) == 0;
            if (excluiu)
                MsgBox(QStringLiteral("Anexo Saída Talão excluído com Sucesso"), Botoes::Ok, Icone::Exclamacao, Aviso);
            else
                MsgBox(QStringLiteral("Não foi possível excluir o Anexo"), Botoes::Ok, Icone::Critico, Aviso);
        }
        // After a bulk delete the summary and boxes are emptied, then the selected range, if any,
        // is reloaded to match what is stored.
        if (excluiu) {
            // The summary follows what is stored now, so the next save is bounded by it.
            zerarResumo();
            TalaoDetalheLimpar();
            recarregarFaixa();
        }
    }
    PELK_TRAP("Dec0015", "cmdExcluirAnexoSerieD_Click")
}

// ---- the object -------------------------------------------------------------------------------

AnexoSerieD::AnexoSerieD(const ChaveDeclaracao &chave, QObject *pai) : QObject(pai), d(std::make_unique<Impl>(chave))
{
    // Pages, then frame, then columns: montarColunas sets up the list montarPagina creates.
    d->montarPagina();
    d->montarQuadro();
    d->montarColunas();
}

AnexoSerieD::~AnexoSerieD() = default;

QWidget *AnexoSerieD::pagina() const
{
    // Null once the page widget has been deleted elsewhere.
    return d->m_pagina;
}

QWidget *AnexoSerieD::quadroExclusao() const
{
    return d->m_quadro;
}

void AnexoSerieD::Carrega_List_SerieD()
{
    // The constructor does not call this, so the range list stays empty until the owner does.
    d->Carrega_List_SerieD();
}

}  // namespace pelk::anexos
