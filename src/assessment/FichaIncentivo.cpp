// Sheet 7 of the declaration form, the incentive sheet: its boxes and grids, and the procedures
// that load, recompute, save and delete it. The arithmetic is IncentivoFiscal.h's; here the
// amounts only travel between the item map, the grid models and those functions.
#include "ApuracaoSomas.h"
#include "CaixaValor.h"
#include "Dec0003.h"
#include "Erro.h"
#include "ExtensoesDec0003.h"
#include "IncentivoECreditos.h"
#include "IncentivoFiscal.h"
#include "ItensDeclaracao.h"
#include "LimiteDigitacao.h"
#include "MedidasFormulario.h"
#include "ValoresFormulario.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMap>
#include <QPointer>
#include <QTabWidget>
#include <QVBoxLayout>
#include <memory>

namespace pelk::apuracao {

using formulario::Dec0003;
using namespace incentivo;

namespace {

const QString TituloAviso = QStringLiteral("Aviso do Sistema");

QString nomeCaixa(int n) { return QStringLiteral("txtIncentivoFiscal(%1)").arg(n); }
QString nomeRotulo(int n) { return QStringLiteral("lblIncentivoFiscal(%1)").arg(n); }

// The sheet's captions as its builder makes them, kept on its page for the procedures.
class ControlesIncentivo : public QObject {
public:
    explicit ControlesIncentivo(QWidget *pagina) : QObject(pagina) {}
    QLabel *titulo = nullptr;        // the grid's title
    QMap<int, QLabel *> legendas;    // of the boxes, by item
};

ControlesIncentivo *controles(const Dec0003 &f)
{
    return f.controlesDaFicha<ControlesIncentivo>(formulario::FichaIncentivo);
}

// The form's set-up hides the grid of the variant not in use, once, when it loads.
Variante variante(const Dec0003 &f)
{
    return f.GrdIncentivo()->isHidden() ? Variante::CreditoPresumido : Variante::Incentivo;
}

ABGrid &modelo(Dec0003 &f, Variante v)
{
    return v == Variante::Incentivo ? f.abgIncentivo() : f.abgIncentivoCred();
}

GradeDados *grade(Dec0003 &f, Variante v)
{
    return v == Variante::Incentivo ? f.GrdIncentivo() : f.GrdIncentivoCred();
}

// The period the typing rules go by: the assessment run's key, or the declaration's before it.
int periodo(const Dec0003 &f)
{
    return f.objItem().Periodo() != 0 ? f.objItem().Periodo() : f.chave().periodo.numero();
}

Caixas caixas(Dec0003 &f)
{
    formulario::MapaItens &m = f.itens();
    return {m.RetValor(caixa::EstornoCredito), m.RetValor(caixa::Patamar), m.RetValor(caixa::Faturamento),
            m.RetValor(caixa::Debitos),        m.RetValor(caixa::Creditos), m.RetValor(caixa::Total)};
}

bool celulaVazia(const QVariant &v)
{
    return !v.isValid() || v.isNull() || (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty());
}

QVariant paraCelula(const Celula &c)
{
    return c ? QVariant::fromValue(*c) : QVariant(QString());
}

// The grid as the computations read it: a text that is no amount counts 0 after the form's box.
Grade lerGrade(Dec0003 &f, Variante v)
{
    ABGrid &m = modelo(f, v);
    Grade g(linhas(v));
    for (int r = 0; r < linhas(v) && r < m.RowCount(); ++r)
        for (int c = 1; c < colunas(v); ++c) {
            const QVariant x = m.ArrayGrid(qint16(c), r);
            if (!celulaVazia(x))
                g[r][c] = formulario::RetValor(x);
        }
    return g;
}

void repintar(GradeDados *g)
{
    // The model is drawn as it is; a reset would drop the edit being committed.
    g->viewport()->update();
}

// What a totals pass computed, onto the sheet: the rows and remainder row of the grid, its
// filled-rows list, boxes 310 and 305.
void aplicarTotais(Dec0003 &f, Variante v, const Grade &g, const Totais &t)
{
    ABGrid &m = modelo(f, v);
    for (int r = 0; r < linhas(v) && r < m.RowCount(); ++r) {
        const int primeira = r == 0 ? 1 : 3;
        const int ultima = r == 0 ? 4 : colunas(v) - 1;
        for (int c = primeira; c <= ultima; ++c)
            m.ArrayGrid(qint16(c), r, paraCelula(g[r][c]));
    }
    GradeDados *gr = grade(f, v);
    if (v == Variante::Incentivo)
        gr->setProperty("Tag", t.preenchidas);
    repintar(gr);
    if (gr->Row() == 0)
        gr->setRow(1);
    if (v == Variante::CreditoPresumido)
        f.itens().definir(caixa::EstornoCredito, t.b305);
    f.itens().definir(caixa::Total, t.b310);
}

// The totals pass (Acumular_IncentivoFiscal): rows, remainder row, boxes 310 and 305.
void acumularNaFicha(Dec0003 &f)
{
    try {
        const Variante v = variante(f);
        Grade g = lerGrade(f, v);
        const Totais t = acumular(v, g, caixas(f), f.intKOMR());
        aplicarTotais(f, v, g, t);
    }
    PELK_TRAP("Dec0003", "Acumular_IncentivoFiscal")
}

void ajustarTitulo(Dec0003 &f)
{
    if (const ControlesIncentivo *c = controles(f))
        c->titulo->setText(variante(f) == Variante::Incentivo ? QStringLiteral("APURAÇÃO DE INCENTIVO FISCAL")
                                                           : QStringLiteral("APURAÇÃO DE CRÉDITO PRESUMIDO"));
}

// ---- the sheet ----------------------------------------------------------------------------------

QLabel *titulo(const QString &texto, QWidget *pai)
{
    auto *l = new QLabel(texto, pai);
    l->setAlignment(Qt::AlignCenter);
    l->setStyleSheet(QStringLiteral("QLabel { background: palette(dark); color: palette(bright-text);"
                                    " font-weight: bold; padding: 3px; }"));
    return l;
}

formulario::CaixaValor *novaCaixa(Dec0003 &f, int item, QWidget *pai)
{
    auto *c = new formulario::CaixaValor(&f.itens(), item, nomeCaixa(item), pai);
    limitarDigitacao(c, 18);
    formulario::larguraDeValor(c);
    const bool digitavel = item == caixa::Patamar;
    c->setReadOnly(!digitavel);
    c->setStyleSheet(digitavel ? QStringLiteral("QLineEdit { color: black; }")
                               : QStringLiteral("QLineEdit { color: rgb(128, 0, 0); }"));
    return c;
}

void prepararGrade(GradeDados *g, Variante v)
{
    for (int c = 3; c < colunas(v); ++c)
        g->setColunaTravada(c, true);
    formulario::alturaParaLinhas(g, linhas(v));
    formulario::colunasInteiras(g);
    // The amount columns share the room; the rate column keeps its width.
    g->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    g->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
}

void construirFicha(Dec0003 &f, QWidget *pagina)
{
    auto *guardados = new ControlesIncentivo(pagina);
    auto *corpo = new QVBoxLayout(pagina);
    corpo->setContentsMargins(10, 10, 10, 10);
    corpo->setSpacing(8);

    auto *frame = new QGroupBox(pagina);
    frame->setObjectName(QStringLiteral("fmeIncentivoFiscal"));
    frame->setToolTip(QStringLiteral("Declaração de Informações de Komrenda"));
    auto *dentro = new QVBoxLayout(frame);
    dentro->setContentsMargins(12, 12, 12, 12);
    dentro->setSpacing(10);

    struct Legenda {
        int item;
        const char *texto;
    };
    const Legenda legendas[] = {{caixa::Faturamento, "Total do Faturamento"},
                                {caixa::Debitos, "Total dos Débitos"},
                                {caixa::Creditos, "Total dos Créditos"},
                                {caixa::Patamar, "Patamar de Faturamento"}};
    auto *topo = new QGridLayout;
    topo->setHorizontalSpacing(16);
    topo->setVerticalSpacing(2);
    // The caption and box of each item, for what the form shows or hides of them.
    auto linhas = std::make_shared<QMap<int, QList<QPointer<QWidget>>>>();
    int coluna = 0;
    for (const Legenda &l : legendas) {
        auto *rotulo = new QLabel(QString::fromUtf8(l.texto), frame);
        rotulo->setObjectName(nomeRotulo(l.item));
        guardados->legendas.insert(l.item, rotulo);
        topo->addWidget(rotulo, 0, coluna);
        auto *caixaItem = novaCaixa(f, l.item, frame);
        topo->addWidget(caixaItem, 1, coluna);
        (*linhas)[l.item] = {rotulo, caixaItem};
        ++coluna;
    }
    topo->setColumnStretch(coluna, 1);
    dentro->addLayout(topo);

    auto *tituloGrade = titulo(QStringLiteral("APURAÇÃO DE INCENTIVO FISCAL"), frame);
    tituloGrade->setObjectName(QStringLiteral("lblTituloIncentivo"));
    guardados->titulo = tituloGrade;
    dentro->addWidget(tituloGrade);
    f.GrdIncentivo()->setParent(frame);
    f.GrdIncentivoCred()->setParent(frame);
    prepararGrade(f.GrdIncentivo(), Variante::Incentivo);
    prepararGrade(f.GrdIncentivoCred(), Variante::CreditoPresumido);
    dentro->addWidget(f.GrdIncentivo());
    dentro->addWidget(f.GrdIncentivoCred());

    auto *rodape = new QHBoxLayout;
    rodape->setSpacing(8);
    auto *rotulo305 = new QLabel(QStringLiteral("Total Estorno de Crédito"), frame);
    rotulo305->setObjectName(nomeRotulo(caixa::EstornoCredito));
    guardados->legendas.insert(caixa::EstornoCredito, rotulo305);
    rodape->addWidget(rotulo305);
    auto *caixa305 = novaCaixa(f, caixa::EstornoCredito, frame);
    rodape->addWidget(caixa305);
    (*linhas)[caixa::EstornoCredito] = {rotulo305, caixa305};
    rodape->addStretch(1);
    auto *rotulo310 = new QLabel(QStringLiteral("Total ICMS Incentivado"), frame);
    rotulo310->setObjectName(nomeRotulo(caixa::Total));
    guardados->legendas.insert(caixa::Total, rotulo310);
    rodape->addWidget(rotulo310);
    rodape->addWidget(novaCaixa(f, caixa::Total, frame));
    dentro->addLayout(rodape);
    corpo->addWidget(frame);

    auto *nota = new QLabel(QStringLiteral("* Incentivo Fiscal - LEI Nº 4.859/1996"), pagina);
    nota->setObjectName(nomeRotulo(0));
    nota->setStyleSheet(QStringLiteral("QLabel { color: rgb(128, 0, 0); font-weight: bold; }"));
    corpo->addWidget(nota);
    corpo->addStretch(1);

    formulario::InterfaceFicha interface;
    interface.legendaTotal = [rotulo = QPointer<QLabel>(rotulo310)](const QString &texto) {
        if (rotulo)
            rotulo->setText(texto);
    };
    interface.notaLei = [rotulo = QPointer<QLabel>(nota)](const QString &texto) {
        if (rotulo)
            rotulo->setText(texto);
    };
    interface.mostrarItem = [linhas](int item, bool visivel) {
        for (QWidget *w : linhas->value(item))
            if (w)
                w->setVisible(visivel);
    };
    f.entregarFicha(formulario::FichaIncentivo, std::move(interface));

    // Typing rules of the grids; each edit recomputes the sheet.
    QObject::connect(f.GrdIncentivo(), &GradeDados::KeyPress, pagina, [&f](int &k) {
        const bool aceita = linhaIncentivoAceita(f.GrdIncentivo()->Row(), f.GrdIncentivo()->property("Tag").toString(),
                                                 periodo(f));
        k = aceita ? Dec0003::CampoValor(qint16(k)) : 0;
    });
    QObject::connect(f.GrdIncentivoCred(), &GradeDados::KeyPress, pagina, [&f](int &k) {
        k = linhaCreditoAceita(f.GrdIncentivoCred()->Row(), f.intKOMR()) ? Dec0003::CampoValor(qint16(k)) : 0;
    });
    QObject::connect(f.GrdIncentivo(), &GradeDados::AfterColUpdate, pagina, [&f](int) { acumularNaFicha(f); });
    QObject::connect(f.GrdIncentivoCred(), &GradeDados::AfterColUpdate, pagina, [&f](int) { acumularNaFicha(f); });

    // Leaving a box reformats it and recomputes; a new turnover threshold reaches the rows at once.
    for (int n = caixa::EstornoCredito; n <= caixa::Total; ++n) {
        f.itens().aoSair(n, pagina, [&f, n] {
            formulario::MapaItens &m = f.itens();
            if (!m.vazio(n))
                if (const auto lido = m.lido(n))
                    m.definir(n, *lido);
            acumularNaFicha(f);
        });
    }
    f.itens().aoMudar(caixa::Patamar, pagina, [&f] { acumularNaFicha(f); });
}

// ---- the procedures -------------------------------------------------------------------------------

bool carregarGrades(Dec0003 &f)
{
    try {
        for (Variante v : {Variante::Incentivo, Variante::CreditoPresumido}) {
            ABGrid &m = modelo(f, v);
            m.LimparDados();
            for (int r = 0; r < linhas(v); ++r) {
                QVariantList linha{rotulo(v, r)};
                for (int c = 1; c < colunas(v); ++c)
                    linha << QString();
                m.AddRow(linha);
            }
            m.setRowCount(linhas(v));
            grade(f, v)->Refresh();
        }
        ajustarTitulo(f);
        return true;
    }
    PELK_TRAP("Dec0003", "Carrega_Grade_IncentivoFiscal")
    return false;
}

// Stored items into the boxes and the visible grid; what is not stored keeps what it shows.
bool buscarValores(Dec0003 &f)
{
    try {
        ajustarTitulo(f);
        const auto lidos = formulario::lerValores(f.chave(), formulario::MapaItens::faixa(PrimeiroItem, UltimoItem));
        if (!lidos)
            return false;
        for (int n : {caixa::Debitos, caixa::Creditos, caixa::Total, caixa::EstornoCredito, caixa::Patamar,
                      caixa::Faturamento})
            if (lidos->contains(n))
                f.itens().definir(n, lidos->value(n));
        const Variante v = variante(f);
        ABGrid &m = modelo(f, v);
        for (int r = 0; r < linhas(v) && r < m.RowCount(); ++r)
            for (int c = 1; c < colunas(v); ++c) {
                const int item = itemDaCelula(v, r, c);
                if (lidos->contains(item))
                    m.ArrayGrid(qint16(c), r, QVariant::fromValue(lidos->value(item)));
            }
        grade(f, v)->Refresh();
        return true;
    }
    PELK_TRAP("Dec0003", "Busca_Valores_Tab_10")
    return false;
}

bool faturamentoProducaoNaFicha(Dec0003 &f)
{
    const auto soma = parte({"Acumular_Faturamento_Producao", Procedimento::Redacao::Linha}, [&f] {
        return faturamentoProducao(f.chave());
    });
    f.itens().definir(caixa::Faturamento, soma.value_or(Moeda()));
    return soma.has_value();
}

bool recusar(const QString &texto, const QString &onde)
{
    MsgBox(QStringLiteral("O valor \"%1\" informado em \"%2\" não é um valor válido: nada foi gravado. "
                          "Corrija o valor e grave novamente.")
               .arg(texto, onde),
           Botoes::Ok, Icone::Exclamacao, TituloAviso);
    return false;
}

// An amount the program cannot store exactly is refused as well, never stored changed.
bool recusarAlemDoLimite(const QString &texto)
{
    MsgBox(textoValorAcimaDoLimite(texto), Botoes::Ok, Icone::Exclamacao, TituloAviso);
    return false;
}

// Every box and typed cell must hold an amount the program stores before anything is computed
// for the save: an amount that cannot be read is never stored as 0.
bool conferirLegiveis(Dec0003 &f, Variante v)
{
    formulario::MapaItens &m = f.itens();
    for (int n = caixa::EstornoCredito; n <= caixa::Total; ++n) {
        const auto lido = m.lido(n);
        if (!lido) {
            const ControlesIncentivo *c = controles(f);
            const QLabel *legenda = c ? c->legendas.value(n) : nullptr;
            return recusar(m.texto(n), legenda ? legenda->text() : nomeCaixa(n));
        }
        if (!lido->dentroDoLimite())
            return recusarAlemDoLimite(m.texto(n));
    }
    ABGrid &modeloGrade = modelo(f, v);
    GradeDados *g = grade(f, v);
    for (int r = 0; r < linhas(v) && r < modeloGrade.RowCount(); ++r)
        for (int c = 1; c < colunas(v); ++c) {
            const QVariant x = modeloGrade.ArrayGrid(qint16(c), r);
            const auto lido = formulario::lerValor(x);
            if (!lido)
                return recusar(x.toString(), rotulo(v, r) + QStringLiteral(" - ") + g->coluna(c).titulo);
            if (!lido->dentroDoLimite())
                return recusarAlemDoLimite(x.typeId() == QMetaType::QString ? x.toString() : lido->padrao());
        }
    return true;
}

void confirmarEdicao(GradeDados *g)
{
    try {
        g->setBookmark(g->Bookmark());
    } catch (const ProgramaEncerrado &) {
        throw;
    } catch (...) {
        // A refused commit leaves the cell as the model holds it.
    }
}

// The assessment must be run again before the form closes, and the payments wait for it.
void marcarNovaApuracao(Dec0003 &f)
{
    f.definirFaltaApurar(true);
    f.TabDec()->setTabEnabled(formulario::FichaRecolhimento, false);
}

bool confirmar(Dec0003 &f)
{
    try {
        if (f.somenteLeitura()) {
            MsgBox(formulario::textoSomenteLeitura(), Botoes::Ok, Icone::Exclamacao, TituloAviso);
            return false;
        }
        const Variante v = variante(f);
        confirmarEdicao(grade(f, v));
        if (!conferirLegiveis(f, v))
            return false;
        // What is stored is what the current boxes give, rows included. The sheet, the assessment's
        // items and the form's flags change only once it is stored: a refused or failed save
        // leaves everything as it was.
        Grade g = lerGrade(f, v);
        Caixas c = caixas(f);
        const Totais t = acumular(v, g, c, f.intKOMR());
        c.b310 = t.b310;
        if (v == Variante::CreditoPresumido)
            c.b305 = t.b305;
        formulario::MapaItens &m = f.itens();
        if (const auto achado = validar(v, g, c, f.intKOMR(), m.RetValor(itemApuracao::DebitoSaidas),
                                        m.RetValor(itemApuracao::CreditoEntradas))) {
            MsgBox(*achado, Botoes::Ok, Icone::Exclamacao, TituloAviso);
            return false;
        }
        // The assessment items the sheet fills are stored with it, so a new load of the assessment
        // sheet finds them as the sheet shows them.
        const QMap<int, Moeda> valores = itensParaGravar(v, g, c);
        if (!f.gravarValores(valores))
            return false;
        aplicarTotais(f, v, g, t);
        for (int n : {itemApuracao::DeducoesIncentivos, itemApuracao::CreditoPresumido, itemApuracao::EstornoCreditos})
            if (valores.contains(n))
                m.definir(n, valores.value(n));
        marcarNovaApuracao(f);
        MsgBox(QStringLiteral("Dados Guardados com sucesso"), Botoes::Ok, Icone::Exclamacao, TituloAviso);
        return true;
    }
    PELK_TRAP("Dec0003", "Confirmar_Tab_10")
    return false;
}

bool excluir(Dec0003 &f)
{
    try {
        if (f.somenteLeitura()) {
            MsgBox(formulario::textoSomenteLeitura(), Botoes::Ok, Icone::Exclamacao, TituloAviso);
            return false;
        }
        const QString ficha = f.TabDec()->tabText(formulario::FichaIncentivo);
        if (MsgBox(QStringLiteral("Deseja realmente excluir os dados da ficha [%1]?").arg(ficha), Botoes::SimNao,
                   Icone::Pergunta, TituloAviso)
            != Resposta::Sim)
            return false;

        // Items 305 to 390 go, and with them what the sheet put into the assessment: an emptied
        // sheet totals 0 in both variants.
        QMap<int, Moeda> valores;
        for (int n = PrimeiroItem; n <= UltimoItem; ++n)
            valores.insert(n, Moeda());
        for (int n : {itemApuracao::DeducoesIncentivos, itemApuracao::EstornoCreditos, itemApuracao::CreditoPresumido})
            valores.insert(n, Moeda());
        if (!f.gravarValores(valores))
            return false;
        MsgBox(QStringLiteral("Dados Excluidos com sucesso"), Botoes::Ok, Icone::Exclamacao, TituloAviso);

        formulario::MapaItens &m = f.itens();
        m.limpar(caixa::EstornoCredito);
        m.limpar(caixa::Total);
        const Variante v = variante(f);
        ABGrid &modeloGrade = modelo(f, v);
        for (int r = 0; r < linhas(v) && r < modeloGrade.RowCount(); ++r)
            for (int c = 1; c < colunas(v); ++c)
                modeloGrade.ArrayGrid(qint16(c), r, QString());
        grade(f, v)->Refresh();
        acumularNaFicha(f);
        const Moeda total = m.RetValor(caixa::Total);
        const Moeda estorno = m.RetValor(caixa::EstornoCredito);
        auto positivo = [](Moeda x) { return x > Moeda() ? x : Moeda(); };
        m.definir(itemApuracao::DeducoesIncentivos, positivo(total));
        m.definir(itemApuracao::EstornoCreditos, positivo(estorno));
        m.definir(itemApuracao::CreditoPresumido, positivo(total));
        marcarNovaApuracao(f);
        return true;
    }
    PELK_TRAP("Dec0003", "Deletar_KOMR")
    return false;
}

}  // namespace

void registrarFichaIncentivo()
{
    using namespace formulario;
    registrarFicha(FichaIncentivo, construirFicha);
    ProcedimentosIncentivo p;
    p.Carrega_Grade_IncentivoFiscal = [](Dec0003 &f) { return carregarGrades(f); };
    p.Busca_Valores_Tab_10 = [](Dec0003 &f) { return buscarValores(f); };
    p.Acumular_Faturamento_Producao = [](Dec0003 &f) { return faturamentoProducaoNaFicha(f); };
    p.Acumular_IncentivoFiscal = [](Dec0003 &f) {
        acumularNaFicha(f);
        return true;
    };
    p.Confirmar_Tab_10 = [](Dec0003 &f) { return confirmar(f); };
    p.Deletar_KOMR = [](Dec0003 &f) { return excluir(f); };
    ligarProcedimentos(std::move(p));
}

}  // namespace pelk::apuracao
