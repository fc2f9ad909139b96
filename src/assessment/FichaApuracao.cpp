// Sheet 6 of the declaration form, " Apuração do Imposto": its blocks, boxes and captions as the
// form creates them, and the registration of the sheet and its procedures.
#include "FichaApuracao.h"
#include "ApuracaoItens.h"
#include "CaixaValor.h"
#include "Dec0003.h"
#include "ExecucaoApuracao.h"
#include "ExtensoesDec0003.h"
#include "LimiteDigitacao.h"
#include "MedidasFormulario.h"
#include "FichaOutrosCreditos.h"
#include "OutrosCreditos.h"
#include "ProcedimentosFichaApuracao.h"
#include "RegistroExecucaoApuracao.h"
#include "RegrasFichaApuracao.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace pelk::apuracao {

namespace {

using formulario::CaixaValor;
using formulario::Dec0003;
using formulario::MapaItens;

// Typing limit for ordinary boxes. It is also the length SelecionarAoEntrar selects on entry.
constexpr int TamanhoCaixa = 15;
constexpr int TamanhoCaixaLonga = 18;   // item 40 and item 54

// The typed boxes pass false with the window text colour. The computed boxes pass true with dark
// red (debit and assessment side) or dark blue (credit side and item 14).
const Travamento Digitada{false, CorTexto::Janela};
const Travamento CalculadaVermelha{true, CorTexto::VermelhoEscuro};
const Travamento CalculadaAzul{true, CorTexto::AzulEscuro};

// Entering the box selects its whole text, so typing replaces the amount.
class SelecionarAoEntrar : public QObject {
public:
    using QObject::QObject;

protected:
    // The selection is posted with a zero-delay timer, so it runs after the focus and mouse-press
    // handling that would otherwise place the cursor and drop it. Returning the base result lets
    // the box still receive its FocusIn.
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        if (evento->type() == QEvent::FocusIn) {
            if (auto *caixa = qobject_cast<QLineEdit *>(objeto))
                QTimer::singleShot(0, caixa, [caixa] { caixa->setSelection(0, TamanhoCaixa); });
        }
        return QObject::eventFilter(objeto, evento);
    }
};

// Builds the sheet's widgets into the page. Each widget is registered in ControlesFichaApuracao,
// which is parented to the page, so later procedures and the summary can find it by name or item
// after this builder is gone.
class Construtor {
public:
    Construtor(Dec0003 &f, QWidget *pagina)
        : m_f(f), m_pagina(pagina), m_controles(new ficha::ControlesFichaApuracao(pagina))
    {
    }

    void construir();

private:
    // The object name is how the read-only lock and the layout rules address the block.
    QGroupBox *bloco(const char *nome, QWidget *pai)
    {
        auto *b = new QGroupBox(pai);
        b->setObjectName(QLatin1String(nome));
        b->setFlat(false);
        m_controles->guardar(b);
        return b;
    }

    // Index 0 names the block's title. The row captions use their item numbers, which start at 1.
    // The disabled style greys the title when the layout disables it.
    QLabel *titulo(const char *arranjo, const char *texto, QWidget *pai)
    {
        auto *l = new QLabel(QString::fromUtf8(texto), pai);
        l->setObjectName(nomeRotulo(arranjo, 0));
        m_controles->guardar(l);
        l->setAlignment(Qt::AlignCenter);
        l->setStyleSheet(QStringLiteral(
            "QLabel { background: palette(dark); color: palette(bright-text); font-weight: bold; padding: 3px; }"
            "QLabel:disabled { background: palette(midlight); color: palette(mid); }"));
        return l;
    }

    QLabel *rotulo(const char *arranjo, int indice, const char *texto, QWidget *pai)
    {
        auto *l = new QLabel(QString::fromUtf8(texto), pai);
        l->setObjectName(nomeRotulo(arranjo, indice));
        m_controles->guardar(l);
        return l;
    }

    // The box is bound to its item in the form's item map and registered by item number, which is
    // how controles->caixa(item) finds it later. A tamanho of 0 is used where a base takes any
    // length.
    CaixaValor *caixa(int item, QWidget *pai, const Travamento &travamento, int tamanho = TamanhoCaixa)
    {
        auto *c = new CaixaValor(&m_f.itens(), item, nomeCaixa(item), pai);
        m_controles->guardarCaixa(item, c);
        formulario::larguraDeValor(c);
        limitarDigitacao(c, tamanho);
        ficha::travar(c, travamento);
        return c;
    }

    // A caption and its box on one row of a block.
    CaixaValor *linha(QGridLayout *g, int row, const char *arranjo, int item, const char *texto,
                      const Travamento &travamento, QWidget *pai, QLabel **legenda = nullptr)
    {
        QLabel *r = rotulo(arranjo, item, texto, pai);
        if (legenda)
            *legenda = r;
        g->addWidget(r, row, 0);
        CaixaValor *c = caixa(item, pai, travamento);
        g->addWidget(c, row, 2, Qt::AlignRight);
        return c;
    }

    // Column 0 stretches, so captions take the spare width and the boxes keep their own width.
    static QGridLayout *grade(QWidget *bloco)
    {
        auto *g = new QGridLayout(bloco);
        g->setContentsMargins(6, 4, 6, 4);
        g->setHorizontalSpacing(6);
        g->setVerticalSpacing(2);
        g->setColumnStretch(0, 1);
        return g;
    }

    static void negrito(QWidget *w)
    {
        QFont fonte = w->font();
        fonte.setBold(true);
        w->setFont(fonte);
        // A bold amount needs more room than the box was given.
        if (auto *c = qobject_cast<CaixaValor *>(w))
            formulario::larguraDeValor(c);
    }

    QWidget *faturamento(QWidget *pai);
    QWidget *debitos(QWidget *pai);
    QWidget *apuracao(QWidget *pai);
    QWidget *creditos(QWidget *pai);
    QWidget *baseFecop(QWidget *pai);
    QWidget *regimeAtacadista(QWidget *pai);
    QWidget *atacarejo(QWidget *pai);

    Dec0003 &m_f;
    QWidget *m_pagina;
    ficha::ControlesFichaApuracao *m_controles;
};

// Item Faturamento gets the long box because the monthly turnover can need more digits. Both
// caption and box are bold.
QWidget *Construtor::faturamento(QWidget *pai)
{
    QGroupBox *b = bloco("fmeFaturamento", pai);
    auto *l = new QHBoxLayout(b);
    l->setContentsMargins(6, 6, 6, 6);
    auto *legenda = new QLabel(QStringLiteral("Faturamento do Mês (Mercadoria/Serviços)     "), b);
    legenda->setObjectName(QStringLiteral("Lbl_Faturamento"));
    m_controles->guardar(legenda);
    negrito(legenda);
    l->addWidget(legenda, 1);
    CaixaValor *c = caixa(item::Faturamento, b, CalculadaVermelha, TamanhoCaixaLonga);
    negrito(c);
    l->addWidget(c);
    return b;
}

// Items 1 to 6 of the debit block. Only 3 and 4 are typed; item 5 is the bold total.
QWidget *Construtor::debitos(QWidget *pai)
{
    using rotulos::Debito;
    QGroupBox *b = bloco("fmeDebitoImposto", pai);
    QGridLayout *g = grade(b);
    g->addWidget(titulo(Debito, "DÉBITO DO IMPOSTO", b), 0, 0, 1, 3);
    linha(g, 1, Debito, 1, "Por Saídas ou Prestação", CalculadaVermelha, b);
    linha(g, 2, Debito, 2, "Transf. de Créditos Acum ou Ressarcimento", CalculadaVermelha, b);
    linha(g, 3, Debito, 3, "Outros Débitos", Digitada, b);
    linha(g, 4, Debito, 4, "Estorno de Créditos", Digitada, b);
    negrito(linha(g, 5, Debito, 5, "Total de Debitos", CalculadaVermelha, b));
    linha(g, 6, Debito, 6, "Estorno de Créditos - Lei 6.146/2011", CalculadaVermelha, b);
    return b;
}

QWidget *Construtor::apuracao(QWidget *pai)
{
    using rotulos::Apuracao;
    QGroupBox *b = bloco("fmeApuracaoImposto", pai);
    QGridLayout *g = grade(b);
    g->addWidget(titulo(Apuracao, "APURAÇÃO DO IMPOSTO", b), 0, 0, 1, 3);
    linha(g, 1, Apuracao, 10, "Saldo Devedor", CalculadaVermelha, b);
    // One filter, owned by the block, serves both items 11 and 12.
    auto *selecionar = new SelecionarAoEntrar(b);
    linha(g, 2, Apuracao, 11, "Deduções de Incentivos Ficais", CalculadaVermelha, b)->installEventFilter(selecionar);
    linha(g, 3, Apuracao, 12, "Outras Deduções ", Digitada, b)->installEventFilter(selecionar);
    negrito(linha(g, 4, Apuracao, 13, "Imposto a Recolher", CalculadaVermelha, b));
    negrito(linha(g, 5, Apuracao, 14, "Saldo Credor a transferir", CalculadaAzul, b));
    return b;
}

QWidget *Construtor::creditos(QWidget *pai)
{
    using rotulos::Credito;
    QGroupBox *b = bloco("fmeCreditoImposto", pai);
    QGridLayout *g = grade(b);
    g->addWidget(titulo(Credito, "CRÉDITO DO IMPOSTO", b), 0, 0, 1, 3);
    linha(g, 1, Credito, 20, "Por Entradas ou Prestações", CalculadaAzul, b);
    // FECOP is a credit only in some regimes and periods: disabled until the layout says so.
    QLabel *legendaFecop = nullptr;
    // linha has filled legendaFecop before the next line runs, so it is not null there.
    linha(g, 2, Credito, 21, "FECOP", CalculadaAzul, b, &legendaFecop)->setEnabled(false);
    legendaFecop->setEnabled(false);
    linha(g, 3, Credito, 22, "Crédito por Tranf/Ressarcimento", CalculadaAzul, b);
    linha(g, 4, Credito, 23, "Outros Créditos", CalculadaAzul, b);
    // The other-credit detail opens beside item 023.
    auto *detalhe = new QPushButton(QStringLiteral("..."), b);
    detalhe->setObjectName(QStringLiteral("CmdCreditos"));
    m_controles->guardar(detalhe);
    // The width fits the "..." text, so column 1 stays narrow.
    detalhe->setFixedWidth(larguraParaTexto(detalhe, detalhe->text()));
    detalhe->setToolTip(QStringLiteral("Detalhamento de Outros Créditos"));
    Dec0003 *form = &m_f;
    // The block is the connection's context, so the connection ends when the block is destroyed.
    // The form is captured by pointer, not copied.
    QObject::connect(detalhe, &QPushButton::clicked, b, [form] { abrirOutrosCreditos(*form); });
    // Row 4, column 1 puts the button between item 23's caption and its box.
    g->addWidget(detalhe, 4, 1);
    linha(g, 5, Credito, 24, "Crédito Presumido - Lei 6.146/2011", CalculadaAzul, b);
    linha(g, 6, Credito, 25, "Estornos de Débitos", Digitada, b);
    linha(g, 7, Credito, 26, "Saldo credor do mês anterior", Digitada, b);
    negrito(linha(g, 8, Credito, 27, "Total dos Creditos", CalculadaAzul, b));
    linha(g, 9, Credito, 28, "Crédito Autorizado (Restituição/Incentivo à Cultura)", Digitada, b);
    return b;
}

QWidget *Construtor::baseFecop(QWidget *pai)
{
    using rotulos::BaseFecop;
    QGroupBox *b = bloco("fmeBaseFecop", pai);
    QGridLayout *g = grade(b);
    QLabel *t = titulo(BaseFecop, "BASE DE CALCULO FECOP", b);
    t->setEnabled(false);
    g->addWidget(t, 0, 0, 1, 3);
    // The bases take any length.
    for (CaixaValor *base : {linha(g, 1, BaseFecop, 41, "Entradas", Digitada, b),
                             linha(g, 2, BaseFecop, 42, "Saídas", Digitada, b)}) {
        base->setEnabled(false);
        limitarDigitacao(base, 0);
    }
    return b;
}

QWidget *Construtor::regimeAtacadista(QWidget *pai)
{
    using rotulos::Atacadista;
    QGroupBox *b = bloco("fmeRegimeAtacadista", pai);
    QGridLayout *g = grade(b);
    // Here column 1 (the rate caption) stretches instead of column 0, since column 0 holds a base
    // box rather than a caption.
    g->setColumnStretch(0, 0);
    g->setColumnStretch(1, 1);
    QLabel *t = titulo(Atacadista, "ENTRADAS REGIME ATACADISTA", b);
    t->setEnabled(false);
    g->addWidget(t, 0, 0, 1, 3);
    // Rows: typed base, rate caption, tax; the last row holds the cash-register tax alone.
    const struct {
        int base;
        int imposto;
        const char *taxa;
    } linhas[] = {{50, 52, "4,0%"}, {51, 53, "12,0%"}, {55, 56, "7,0%"}};
    int row = 1;
    for (const auto &l : linhas) {
        CaixaValor *base = caixa(l.base, b, Digitada, 0);
        base->setEnabled(false);
        g->addWidget(base, row, 0);
        QLabel *taxa = rotulo(Atacadista, l.base, l.taxa, b);
        taxa->setAlignment(Qt::AlignCenter);
        taxa->setEnabled(false);
        g->addWidget(taxa, row, 1);
        CaixaValor *imposto = caixa(l.imposto, b, CalculadaVermelha);
        imposto->setEnabled(false);
        // The computed tax is reached only by clicking, not by tabbing.
        imposto->setFocusPolicy(Qt::ClickFocus);
        g->addWidget(imposto, row, 2);
        ++row;
    }
    // The ECF row has no base. Item 57 names both its caption and its tax box, placed in the row
    // after the three rate rows (row 4).
    QLabel *ecf = rotulo(Atacadista, 57, "ECF", b);
    ecf->setAlignment(Qt::AlignCenter);
    ecf->setEnabled(false);
    g->addWidget(ecf, row, 1);
    CaixaValor *imposto = caixa(57, b, CalculadaVermelha);
    imposto->setEnabled(false);
    imposto->setFocusPolicy(Qt::ClickFocus);
    g->addWidget(imposto, row, 2);
    // The whole block starts disabled, on top of its disabled children.
    b->setEnabled(false);
    return b;
}

QWidget *Construtor::atacarejo(QWidget *pai)
{
    QGroupBox *b = bloco("Frame8", pai);
    auto *l = new QHBoxLayout(b);
    l->setContentsMargins(6, 6, 6, 6);
    l->addWidget(rotulo(rotulos::Atacadista, item::BaseAtacarejo, "Base Calc. Reten. Atacarejo", b), 1);
    l->addWidget(caixa(item::BaseAtacarejo, b, Digitada, TamanhoCaixaLonga));
    return b;
}

// Zeroes every item that has a box, before any box is made.
void Construtor::construir()
{
    // Every box starts at 0,00.
    for (int item : itensComCaixa())
        m_f.itens().definir(item, Moeda());

    // The stretch under the panel keeps it at the top of the page at its natural height.
    auto *externo = new QVBoxLayout(m_pagina);
    externo->setContentsMargins(4, 4, 4, 4);
    auto *painel = new QFrame(m_pagina);
    painel->setObjectName(QStringLiteral("SSPanel2"));
    m_controles->guardar(painel);
    painel->setFrameShape(QFrame::StyledPanel);
    painel->setFrameShadow(QFrame::Raised);
    externo->addWidget(painel);
    externo->addStretch(1);

    // Row 0 holds the turnover block across both columns. Row 1 holds the left and right stacks of
    // blocks, which share the width equally.
    auto *g = new QGridLayout(painel);
    g->setContentsMargins(6, 6, 6, 6);
    g->setHorizontalSpacing(12);
    g->setVerticalSpacing(4);
    // The read-only lock takes the four assessment blocks; the others follow the layout's rules.
    formulario::InterfaceFicha interface;
    QWidget *blocoFaturamento = faturamento(painel);
    g->addWidget(blocoFaturamento, 0, 0, 1, 2);

    auto *esquerda = new QVBoxLayout;
    esquerda->setSpacing(4);
    QWidget *blocoDebitos = debitos(painel);
    QWidget *blocoApuracao = apuracao(painel);
    esquerda->addWidget(blocoDebitos);
    esquerda->addWidget(blocoApuracao);
    esquerda->addWidget(baseFecop(painel));
    esquerda->addStretch(1);
    auto *direita = new QVBoxLayout;
    direita->setSpacing(4);
    QWidget *blocoCreditos = creditos(painel);
    // Only these four blocks go under the read-only lock. The base FECOP, wholesale and Frame8
    // blocks are left to the layout rules.
    interface.bloqueados = {blocoFaturamento, blocoDebitos, blocoApuracao, blocoCreditos};
    direita->addWidget(blocoCreditos);
    direita->addWidget(regimeAtacadista(painel));
    direita->addWidget(atacarejo(painel));
    direita->addStretch(1);
    g->addLayout(esquerda, 1, 0);
    g->addLayout(direita, 1, 1);
    g->setColumnStretch(0, 1);
    g->setColumnStretch(1, 1);

    // Called once every box is built and registered.
    ficha::ligarRegrasDasCaixas(m_f, m_pagina);

    // The summary copies captions and boxes of this sheet, as they read now.
    interface.paraResumo = [controles = QPointer<ficha::ControlesFichaApuracao>(m_controles)](
                               formulario::FichaParaResumo &resumo) {
        if (!controles)
            return;
        for (const auto &par : formulario::legendasCopiadasResumo())
            if (const auto *legenda = qobject_cast<QLabel *>(controles->porNome(par.second)))
                resumo.legendas.insert(par.second, legenda->text());
        const struct {
            int item;
            QString *texto;
        } caixas[] = {{11, &resumo.item011}, {23, &resumo.item023}, {24, &resumo.item024}};
        for (const auto &c : caixas)
            if (const auto *caixa = controles->caixa(c.item))
                *c.texto = caixa->text();
    };
    // The interface is moved to the form, which keeps the lock list and the summary callback for
    // this sheet.
    m_f.entregarFicha(formulario::FichaApuracao, std::move(interface));
}

}  // namespace

void construirFichaApuracao(Dec0003 &formulario, QWidget *pagina)
{
    // A temporary builder is enough, since every widget it makes belongs to the page.
    Construtor(formulario, pagina).construir();
}

void registrarFichaApuracao()
{
    formulario::registrarFicha(formulario::FichaApuracao, &construirFichaApuracao);
    formulario::ProcedimentosApuracao procedimentos;
    // The line-loading procedure is assigned after preencherProcedimentos fills the set, so this
    // assignment is the one that gets linked.
    ficha::preencherProcedimentos(procedimentos);
    // The other-credit detail is part of this sheet: the form loads its lines at set-up.
    procedimentos.Carrega_Grade_Ocorrencias = [](formulario::Dec0003 &f) {
        carregarOcorrencias(f);
        return true;
    };
    formulario::ligarProcedimentos(std::move(procedimentos));
    registrarExecucaoApuracao();
}

}  // namespace pelk::apuracao
