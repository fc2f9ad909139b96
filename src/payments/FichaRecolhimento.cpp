/*
 * Runs the payments sheet of the Dec0003 form: a grid of payment lines with assessed, paid and
 * to-pay ICMS columns, three totals, and the DAR issuing controls. construirFicha builds the
 * widgets into a ControlesRecolhimento object owned by the sheet's page and wires the grid's edit
 * events. registrarFichaRecolhimento registers that builder and hands the form its load, store,
 * compute and delete procedures. Stored items are loaded into the model, edited or recomputed
 * there, and written back through Confirmar_Tab_09, which reloads after a full store. A property
 * on the page records whether the grid was loaded in this opening of the form. The DAR button
 * reads the to-pay column and total to build a PedidoDar for emitirDar.
 */
#include "FichaRecolhimento.h"

#include "ABGrid.h"
#include "ApuracaoFecop.h"
#include "ApuracaoPeriodos.h"
#include "ApuracaoSubstituicao.h"
#include "CodigoReceita.h"
#include "Contexto.h"
#include "Dec0003.h"
#include "EmiteDar.h"
#include "Erro.h"
#include "ItensDeclaracao.h"
#include "LinhasRecolhimento.h"
#include "MedidasFormulario.h"
#include "Mensagens.h"
#include "ModPelk.h"
#include "PassosDec0003.h"
#include "ValoresFormulario.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace pelk::recolhimento {

using formulario::Dec0003;
using formulario::passo;
using formulario::passoSuporte;

namespace {

const QString TituloAviso = QStringLiteral("Aviso do Sistema");
// Set on the sheet's page once the grid holds the stored payments of this opening of the form.
const char *const PropriedadeCarregada = "pelkRecolhimentoCarregado";

// The sheet's widgets as its builder makes them, and the grid's model; they live as long as the
// sheet's page.
class ControlesRecolhimento : public QObject {
public:
    // Parented to the page, so the widgets' handles and the model member are destroyed with the
    // page.
    explicit ControlesRecolhimento(QWidget *pagina) : QObject(pagina) {}
    // Column 0 holds the line description and columns 1 to 3 hold the assessed, paid and to-pay
    // amounts, as criarGrade and escreverGrade lay them out.
    ABGrid modelo;
    GradeDados *grade = nullptr;
    QLineEdit *apurado = nullptr, *recolhido = nullptr, *aRecolher = nullptr;   // the totals
    QPushButton *dar = nullptr;
    QLineEdit *observacao = nullptr;
    QWidget *painel = nullptr;                 // the revenue choice
    // Keyed by OpcaoReceita::opcao. The DAR handlers look the buttons up by index from 0 to
    // QuantidadeReceitas - 1.
    QMap<int, QRadioButton *> receitas;        // by revenue option
};

// Null while the sheet has not been built; every caller below checks for that before using a
// widget.
ControlesRecolhimento *controles(Dec0003 &f)
{
    return f.controlesDaFicha<ControlesRecolhimento>(formulario::FichaRecolhimento);
}

// The grid and its model, present on every form whose sheet was built.
GradeDados &grade(Dec0003 &f)
{
    // Dereferences without a check, so callers must first know the sheet exists.
    return *gradeRecolhimento(f);
}

ABGrid &modelo(Dec0003 &f)
{
    return *modeloRecolhimento(f);
}

QVariant celula(const std::optional<Moeda> &v)
{
    // An absent amount becomes an empty string, so the cell shows blank rather than 0,00.
    return v ? QVariant::fromValue(*v) : QVariant(QString());
}

std::optional<Regime> regimeAtual()
{
    return Contexto::atual().regime();
}

int periodoAtual(Dec0003 &f)
{
    return f.chave().periodo.numero();
}

QRadioButton *opcao(Dec0003 &f, int i)
{
    ControlesRecolhimento *c = controles(f);
    return c ? c->receitas.value(i) : nullptr;
}

void marcarCarregada(Dec0003 &f, bool carregada)
{
    // With no page nothing is recorded, and carregada keeps returning false.
    if (QWidget *p = f.pagina(formulario::FichaRecolhimento))
        p->setProperty(PropriedadeCarregada, carregada);
}

bool carregada(Dec0003 &f)
{
    QWidget *p = f.pagina(formulario::FichaRecolhimento);
    return p && p->property(PropriedadeCarregada).toBool();
}

// The model as it stands, a cell that is no amount counting 0 after the form's error box.
QuadroRecolhimento quadroAtual(Dec0003 &f)
{
    QuadroRecolhimento q;
    ABGrid *m = modeloRecolhimento(f);
    if (!m)
        return q;
    ABGrid &g = *m;
    // At most 15 rows are read. With fewer rows in the model, the remaining lines keep their
    // default, empty values.
    for (int r = 0; r < 15 && r < g.RowCount(); ++r) {
        auto ler = [&](int coluna) -> std::optional<Moeda> {
            const QVariant v = g.ArrayGrid(qint16(coluna), r);
            // A blank string or an invalid variant means "no amount", which is kept distinct from
            // zero.
            if (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty())
                return std::nullopt;
            if (!v.isValid())
                return std::nullopt;
            return formulario::RetValor(v);
        };
        q[size_t(r)] = {ler(1), ler(2), ler(3)};
    }
    return q;
}

// Totals are computed from the model as it stands and shown in the three read-only boxes in the
// standard amount format.
void Calcula_Arecolher(Dec0003 &f)
{
    passoSuporte("Calcula_Arecolher", __LINE__, [&] {
        const TotaisRecolhimento t = totais(quadroAtual(f));
        if (ControlesRecolhimento *c = controles(f)) {
            c->apurado->setText(t.apurado.padrao());
            c->recolhido->setText(t.recolhido.padrao());
            c->aRecolher->setText(t.aRecolher.padrao());
        }
    });
}

void confirmarEdicao(GradeDados *g)
{
    try {
        // Setting the bookmark to itself pushes a pending cell edit into the model before it is
        // read. ProgramaEncerrado is rethrown so a shutdown still propagates.
        g->setBookmark(g->Bookmark());
    } catch (const ProgramaEncerrado &) {
        throw;
    } catch (...) {
        // A refused commit leaves the cell as the model holds it.
    }
}

// Finds the first credit-grid row whose first three characters parse to the item, so "032 ..."
// matches 32. That row's blank value, or no matching row, gives nullopt.
std::optional<Moeda> detalheCredito(Dec0003 &f, int item)
{
    ABGrid *d = &f.abgCredito();
    for (int r = 0; r < d->RowCount(); ++r) {
        bool ok = false;
        if (d->ArrayGrid(0, r).toString().left(3).toInt(&ok) == item && ok) {
            const QVariant v = d->ArrayGrid(1, r);
            if (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty())
                return std::nullopt;
            return formulario::RetValor(v);
        }
    }
    return std::nullopt;
}

// Lines 05 and 12 from the documents and the assessment sheet as they stand now, so that what
// was typed there after the last assessment run (items 041, 042, 51, 54) and a regime without an
// assessment sheet reach the payments.
void substituicaoEFecop(Dec0003 &f, EntradaDevido &e)
{
    const std::optional<Regime> regime = e.regime;
    if (!regime)
        return;
    // The special FECOP flag is on only when the form's text is exactly "1" after trimming.
    const bool especial = f.strFecopEspecial().trimmed() == QLatin1String("1");
    const formulario::MapaItens &itens = f.itens();
    switch (apuracao::SubstituicaoDoRegime(*regime, e.periodo)) {
    case apuracao::Substituicao::Geral:
        // Under the general regime the line is marked as calculated even if the accumulation
        // yields no value.
        e.substituicaoCalculada = true;
        e.linha05 = apuracao::Acumular_Substituicao_Tributaria(f.chave(), *regime, especial,
                                                               itens.RetValor(apuracao::item::FecopSaidas),
                                                               itens.RetValor(apuracao::item::BaseAtacarejo));
        break;
    case apuracao::Substituicao::Atacadista:
        // After 201603 the wholesale share is item 57, which the assessment run writes.
        if (!apuracao::EcfAtacadistaNoItem57.contem(e.periodo)) {
            e.linha05 = apuracao::Acumular_Substituicao_Tributaria_Atacadista(f.chave()).linha05;
            e.substituicaoCalculada = e.linha05.has_value();
        }
        break;
    case apuracao::Substituicao::Nenhuma:
        break;
    }
    if (apuracao::FecopCalculado.contem(e.periodo))
        e.linha12 = apuracao::Calcula_FECOP(*regime, e.periodo, especial, itens.RetValor(apuracao::item::FecopEntradas),
                                            itens.RetValor(apuracao::item::FecopSaidas),
                                            itens.RetValor(apuracao::item::Base51))
                        .linha12;
}

ValoresRecolher colunaARecolher(const QuadroRecolhimento &q)
{
    ValoresRecolher v;
    // Copies each line's to-pay value at the same index, keeping absent values absent.
    for (size_t i = 0; i < q.size(); ++i)
        v[i] = q[i].aRecolher;
    return v;
}

QString totalTexto(Dec0003 &f)
{
    ControlesRecolhimento *c = controles(f);
    // The total is read as displayed text. Without controls it is empty, which the DAR checks then
    // receive.
    return c ? c->aRecolher->text() : QString();
}

void mostrarPainel(Dec0003 &f, bool mostrar)
{
    if (ControlesRecolhimento *c = controles(f)) {
        // The revenue choice and the DAR button are kept exclusive: the button is disabled while
        // the panel is open.
        c->painel->setVisible(mostrar);
        c->dar->setEnabled(!mostrar);
    }
}

}  // namespace

GradeDados *gradeRecolhimento(Dec0003 &f)
{
    ControlesRecolhimento *c = controles(f);
    return c ? c->grade : nullptr;
}

ABGrid *modeloRecolhimento(Dec0003 &f)
{
    ControlesRecolhimento *c = controles(f);
    return c ? &c->modelo : nullptr;
}

// Rebuilds the model from scratch, with one row per payment line holding its description and three
// blank amounts, and returns whether the step completed.
bool Carrega_Grade_Recolhimento(Dec0003 &f)
{
    // Returns false without touching anything when the sheet has no model.
    if (!modeloRecolhimento(f))
        return false;
    bool ok = false;
    passo("Carrega_Grade_Recolhimento", __LINE__, [&] {
        ABGrid &m = modelo(f);
        m.LimparDados();
        for (int n = 1; n <= apuracao::QuantidadeLinhasRecolhimento; ++n)
            m.AddRow({descricaoLinha(n), QString(), QString(), QString()});
        m.setRowCount(apuracao::QuantidadeLinhasRecolhimento);
        grade(f).Refresh();
        ok = true;
    });
    return ok;
}

// Unlike quadroAtual, this read is strict. Any non-blank cell that lerValor cannot parse aborts
// the whole read and reports the line description and raw text, for example "<line description> -
// 12,3x". Blank cells stay absent.
std::optional<QuadroRecolhimento> lerGrade(ABGrid &g, QString *onde)
{
    QuadroRecolhimento q;
    for (int r = 0; r < 15 && r < g.RowCount(); ++r) {
        std::optional<Moeda> v[3];
        for (int c = 1; c <= 3; ++c) {
            const QVariant x = g.ArrayGrid(qint16(c), r);
            if (!x.isValid() || (x.typeId() == QMetaType::QString && x.toString().trimmed().isEmpty()))
                continue;
            v[c - 1] = formulario::lerValor(x);
            if (!v[c - 1]) {
                if (onde)
                    *onde = QStringLiteral("%1 - %2").arg(descricaoLinha(r + 1), x.toString());
                return std::nullopt;
            }
        }
        q[size_t(r)] = {v[0], v[1], v[2]};
    }
    return q;
}

void escreverGrade(ABGrid &g, const QuadroRecolhimento &q)
{
    // Writes only the three amount columns, absent values as blank. The description column is
    // never touched.
    for (int r = 0; r < 15 && r < g.RowCount(); ++r) {
        g.ArrayGrid(1, r, celula(q[size_t(r)].apurado));
        g.ArrayGrid(2, r, celula(q[size_t(r)].recolhido));
        g.ArrayGrid(3, r, celula(q[size_t(r)].aRecolher));
    }
}

// Loads the stored items from PrimeiroItemApurado up to, but not including, PrimeiroItemARecolher.
// carregarQuadro maps them onto lines, and the sheet is marked loaded only when the read succeeds.
bool Busca_Valores_Tab_09(Dec0003 &f)
{
    bool ok = false;
    passoSuporte("Busca_Valores_Tab_09", __LINE__, [&] {
        QList<int> itens;
        for (int n = PrimeiroItemApurado; n < PrimeiroItemARecolher; ++n)
            itens << n;
        const auto lidos = formulario::lerValores(f.chave(), itens);
        if (!lidos)
            return;
        escreverGrade(modelo(f), carregarQuadro(*lidos));
        grade(f).Refresh();
        marcarCarregada(f, true);
        ok = true;
    });
    // Totals are refreshed even when the load failed, so they always match the grid as it stands.
    Calcula_Arecolher(f);
    return ok;
}

// A confirma of 9 stores silently (the compute and DAR paths use it); any other value also reports
// success. Nothing is written unless every cell reads as a valid amount.
bool Confirmar_Tab_09(Dec0003 &f, int confirma)
{
    bool gravou = false;
    passoSuporte("Confirmar_Tab_09", __LINE__, [&] {
        confirmarEdicao(&grade(f));
        QString onde;
        const auto q = lerGrade(modelo(f), &onde);
        if (!q) {
            MsgBox(QStringLiteral("O valor \"%1\" não é um valor válido: nada foi gravado. "
                                  "Corrija o valor e grave novamente.").arg(onde),
                   Botoes::Ok, Icone::Exclamacao, TituloAviso);
            return;
        }
        // Only a store that wrote everything is reported and reloaded.
        if (!f.gravarValores(itensDoQuadro(*q)))
            return;
        gravou = true;
        if (confirma != 9)
            MsgBox(QStringLiteral("Dados Guardados com sucesso"), Botoes::Ok, Icone::Exclamacao, TituloAviso);
    });
    // The reload shows what was actually stored and sets the loaded mark.
    if (gravou)
        Busca_Valores_Tab_09(f);
    return gravou;
}

// Writes zero to every item from PrimeiroItemApurado to UltimoItemRecolhimento inclusive. The grid
// is neither cleared nor refreshed here.
bool Excluir_Recolhimento(Dec0003 &f)
{
    QMap<int, Moeda> zeros;
    for (int n = PrimeiroItemApurado; n <= UltimoItemRecolhimento; ++n)
        zeros.insert(n, Moeda());
    bool ok = false;
    passo("Excluir_Recolhimento", __LINE__, [&] { ok = f.gravarValores(zeros); });
    return ok;
}

bool Calcula_Recolhimento_Devido(Dec0003 &f)
{
    bool gravou = false;
    try {
        // A sheet not yet loaded in this opening of the form starts from what was stored: the
        // lines the user typed and paid are the starting point, and what the computation owns is
        // computed again below.
        if (!f.bolAbriuRecolhimento() || !carregada(f))
            Busca_Valores_Tab_09(f);
        // Starts from the grid after any load, so lines the computation does not own keep what the
        // user typed.
        QuadroRecolhimento q = quadroAtual(f);
        EntradaDevido e;
        e.regime = regimeAtual();
        // Simples Nacional takes its period from the first six characters of the period text, so
        // "201405..." gives 201405. Other regimes use the form key's period number.
        e.periodo = e.regime == Regime::SimplesNacional ? f.strPeriodo().left(6).toInt() : periodoAtual(f);
        e.item013 = f.itens().lido(13);
        e.item011 = f.itens().RetValor(11);
        e.item024 = f.itens().RetValor(24);
        e.detalhe032 = detalheCredito(f, 32);
        // The item 033 detail is consulted only for periods after 201202; earlier periods leave it
        // absent.
        if (e.periodo > 201202)
            e.detalhe033 = detalheCredito(f, 33);
        substituicaoEFecop(f, e);
        // calcularDevido changes q in place. The result is written to the model, shown, then
        // stored silently, which also reloads the sheet.
        calcularDevido(q, e);
        escreverGrade(modelo(f), q);
        grade(f).Refresh();
        gravou = Confirmar_Tab_09(f, 9);
    }
    PELK_TRAP("Dec0003", "Calcula_Recolhimento_Devido")
    return gravou;
}

void cmdCancelarOpDAR_Click(Dec0003 &f)
{
    passoSuporte("cmdCancelarOpDAR_Click", __LINE__, [&] { mostrarPainel(f, false); });
}

// Issues the DAR for the checked revenue option, using the split of the to-pay column that
// valoresPorReceita gives for the current total and period.
void cmdConfirmarOpDAR_Click(Dec0003 &f)
{
    try {
        // With nothing to pay, the user is told and the panel is closed.
        if (!haValorParaDar(totalTexto(f))) {
            MsgBox(SemValorParaDar, Botoes::Ok, Icone::Exclamacao, TituloAviso);
            mostrarPainel(f, false);
            return;
        }
        int escolhida = -1;
        // The first checked option by index wins. If none is checked, the handler returns with the
        // panel still open.
        for (int i = 0; i < QuantidadeReceitas && escolhida < 0; ++i)
            if (QRadioButton *o = opcao(f, i); o && o->isChecked())
                escolhida = i;
        if (escolhida < 0)
            return;
        const Periodo periodo = f.chave().periodo;
        if (!receitaPermitida(escolhida, periodo)) {
            MsgBox(AntecipadoAntesDe2009, Botoes::Ok, Icone::Exclamacao, TituloAviso);
            return;
        }
        // The displayed total is parsed as a Brazilian amount. Text that does not parse counts as
        // zero.
        const auto valores = valoresPorReceita(colunaARecolher(quadroAtual(f)),
                                               Moeda::lerBr(totalTexto(f)).value_or(Moeda()), periodo);
        // CodigoReceita() is indexed by the same position used for the radio buttons and for the
        // values split by revenue.
        const OpcaoReceita &r = CodigoReceita()[size_t(escolhida)];
        PedidoDar pedido;
        pedido.codigoReceita = r.codigo;
        pedido.valor = valores[size_t(escolhida)];
        pedido.descricaoReceita = r.legenda;
        if (ControlesRecolhimento *c = controles(f))
            pedido.observacao = c->observacao->text();
        // The viewer is not kept. A refused request has already shown its reason inside emitirDar.
        emitirDar(pedido, &f);
        mostrarPainel(f, false);
    }
    PELK_TRAP("Dec0003", "cmdConfirmarOpDAR_Click")
}

// With the sheet opened, the grid is stored silently first, so the DAR is built from reloaded,
// stored values.
void CmdDare_Click(Dec0003 &f)
{
    try {
        if (f.bolAbriuRecolhimento())
            Confirmar_Tab_09(f, 9);
        if (!haValorParaDar(totalTexto(f))) {
            MsgBox(SemValorParaDar, Botoes::Ok, Icone::Exclamacao, TituloAviso);
            return;
        }
        const auto valores = valoresPorReceita(colunaARecolher(quadroAtual(f)),
                                               Moeda::lerBr(totalTexto(f)).value_or(Moeda()), f.chave().periodo);
        // Each option is enabled or disabled from the offer. A negative selection issues nothing.
        const OfertaReceitas oferta = receitasOferecidas(valores);
        for (int i = 0; i < QuantidadeReceitas; ++i)
            if (QRadioButton *o = opcao(f, i))
                o->setEnabled(oferta.habilitadas[size_t(i)]);
        if (oferta.selecionada < 0)
            return;
        if (QRadioButton *o = opcao(f, oferta.selecionada))
            o->setChecked(true);
        // If the offer needs a choice, the panel waits for Confirmar or Cancelar. Otherwise the
        // preselected option is issued at once.
        if (oferta.mostrarPainel) {
            mostrarPainel(f, true);
            return;
        }
        cmdConfirmarOpDAR_Click(f);
    }
    PELK_TRAP("Dec0003", "CmdDare_Click")
}

namespace {

// All handlers use the form as their connection context, so they are disconnected when the form is
// destroyed.
void ligarGrade(Dec0003 &f)
{
    GradeDados *g = &grade(f);
    Dec0003 *pf = &f;
    QObject::connect(g, &GradeDados::KeyPress, pf, [pf](int &k) {
        passo("GrdRecolhimento_KeyPress", __LINE__, [&] {
            GradeDados *g = &grade(*pf);
            // The line number comes from the first two characters of the description, so "05 ..."
            // gives 5. teclaPermitida checks it against the column, regime and period.
            const int linha = modelo(*pf).ArrayGrid(0, g->Row()).toString().left(2).toInt();
            // A line whose column is computed takes no key at all, Backspace included.
            if (g->Row() < 0 || g->Row() >= 15 || !teclaPermitida(linha, g->Col(), regimeAtual(), periodoAtual(*pf)))
                k = 0;
            else
                k = formulario::CampoValor(qint16(k));
        });
    });
    // A blank new value counts as zero. A value that cannot be parsed, or that valorPermitido
    // rejects for this line and column, cancels the update and the cell keeps its old value.
    QObject::connect(g, &GradeDados::BeforeColUpdate, pf, [pf](int coluna, const QVariant &, bool &cancelar) {
        passo("GrdRecolhimento_BeforeColUpdate", __LINE__, [&] {
            const QVariant novo = grade(*pf).valorColuna(coluna);
            const bool vazio = novo.typeId() == QMetaType::QString && novo.toString().trimmed().isEmpty();
            const std::optional<Moeda> v = vazio ? std::optional<Moeda>(Moeda()) : formulario::lerValor(novo);
            if (!v || !valorPermitido(grade(*pf).Row() + 1, coluna, regimeAtual(), periodoAtual(*pf), *v))
                cancelar = true;
        });
    });
    // After an edit, the line's to-pay amount is recomputed from a fresh snapshot of the model.
    // Only the paid and to-pay cells are written back.
    QObject::connect(g, &GradeDados::AfterColUpdate, pf, [pf](int) {
        try {
            const int r = grade(*pf).Row();
            if (r < 0 || r >= 15)
                return;
            QuadroRecolhimento q = quadroAtual(*pf);
            LinhaPagamento &l = q[size_t(r)];
            const bool maior = aposEdicao(l);
            // When aposEdicao reports the paid amount above the assessed one, the paid cell is
            // cleared before the user is told.
            if (maior) {
                modelo(*pf).ArrayGrid(2, r, QString());
                MsgBox(RecolhidoMaiorQueApurado, Botoes::Ok, Icone::Exclamacao, QStringLiteral("Ajuda de Preenchimento"));
            }
            modelo(*pf).ArrayGrid(3, r, celula(l.aRecolher));
            grade(*pf).viewport()->update();
        } catch (const ProgramaEncerrado &) {
            throw;
        } catch (...) {
            // The line keeps what it had.
        }
        // Runs whether or not the update above succeeded.
        QCoreApplication::processEvents();
    });
    // Any grid change marks the declaration as unsaved.
    QObject::connect(g, &GradeDados::Change, pf, [pf] { pf->definirDeclaracaoSalva(false); });
    // Totals follow every move of the current cell.
    QObject::connect(g, &GradeDados::RowColChange, pf, [pf](int, int) { Calcula_Arecolher(*pf); });
}

// Builds the grid with four columns. The description and to-pay columns are locked, and the two
// editable amount columns take at most 12 characters.
GradeDados *criarGrade(QWidget *pai)
{
    const Qt::Alignment direita = Qt::AlignRight | Qt::AlignVCenter;
    // Widths from the font: the description as wide as about forty characters, an amount column
    // as wide as its title and the largest amount.
    auto *g = new GradeDados(pai);
    auto texto = [g](const char *titulo) {
        ColunaGrade c;
        c.titulo = QString::fromUtf8(titulo);
        c.largura = formulario::larguraColuna(g, {c.titulo, QString(40, QLatin1Char('x'))});
        c.travada = true;
        return c;
    };
    auto valor = [g, direita](const char *titulo, bool travada) {
        ColunaGrade c;
        c.titulo = QString::fromUtf8(titulo);
        c.largura = formulario::larguraColuna(g, {c.titulo, formulario::amostraValor()});
        c.travada = travada;
        c.alinhamento = direita;
        c.formato = GradeDados::FormatoPadrao;
        c.tamanhoMaximo = 12;
        return c;
    };
    g->setObjectName(QStringLiteral("GrdRecolhimento"));
    g->definirColunas({texto("Descrição"), valor("ICMS Apurado", false), valor("ICMS Recolhido", false),
                       valor("ICMS a Recolher", true)});
    // Rows cannot be added from the grid; Carrega_Grade_Recolhimento fixes the row set.
    g->setAllowAddNew(false);
    return g;
}

// ---- what the form hands over ----

std::optional<Moeda> recolhidoDaLinha(Dec0003 &f, int linha)
{
    ABGrid *m = modeloRecolhimento(f);
    if (!m || linha < 1 || linha > m->RowCount() || linha > m->grdArray().linhas())
        return std::nullopt;
    return formulario::lerValor(m->ArrayGrid(apuracao::coluna::Recolhido, linha - 1)).value_or(Moeda());
}

// valores is keyed by 1-based line, then by column. Lines outside the model are skipped, and
// columns are written as given.
void mostrarNaGrade(Dec0003 &f, const formulario::ValoresLinhas &valores)
{
    ABGrid *m = modeloRecolhimento(f);
    if (!m)
        return;
    for (auto linha = valores.cbegin(); linha != valores.cend(); ++linha) {
        if (linha.key() < 1 || linha.key() > m->RowCount())
            continue;
        for (auto coluna = linha.value().cbegin(); coluna != linha.value().cend(); ++coluna)
            m->ArrayGrid(qint16(coluna.key()), linha.key() - 1, celula(coluna.value()));
    }
    grade(f).Refresh();
}

// Only the grid and the three totals follow habilitar; the DAR button and the note box are left as
// they are.
void habilitarFicha(Dec0003 &f, bool habilitar)
{
    if (ControlesRecolhimento *c = controles(f))
        for (QWidget *w : std::initializer_list<QWidget *>{c->grade, c->apurado, c->recolhido, c->aRecolher})
            w->setEnabled(habilitar);
}

// Locks the description and to-pay columns again and re-enables the DAR button each time the sheet
// is opened.
void fichaAberta(Dec0003 &f)
{
    if (GradeDados *g = gradeRecolhimento(f)) {
        g->setColunaTravada(3, true);
        g->setColunaTravada(0, true);
    }
    if (ControlesRecolhimento *c = controles(f))
        c->dar->setEnabled(true);
}

void construirFicha(Dec0003 &f, QWidget *pagina)
{
    // Made before the grid, so that the model goes before the grid it is bound to.
    auto *d = new ControlesRecolhimento(pagina);
    auto *externo = new QVBoxLayout(pagina);
    auto *frame = new QGroupBox(pagina);
    frame->setObjectName(QStringLiteral("fmeRecolhimento"));
    externo->addWidget(frame);
    externo->addStretch(1);
    // The revenue panel stands beside the grid: below it, the sheet would not fit 768 pixels.
    auto *lado = new QHBoxLayout(frame);
    auto *v = new QVBoxLayout;
    lado->addLayout(v);

    auto *titulo = new QLabel(QStringLiteral("ICMS APURADO E RECOLHIDO NO PERÍODO DE REFERÊNCIA"), frame);
    titulo->setAlignment(Qt::AlignCenter);
    v->addWidget(titulo);
    GradeDados *g = criarGrade(frame);
    d->grade = g;
    v->addWidget(g);
    // The grid is sized for 15 visible rows.
    formulario::alturaParaLinhas(g, 15);
    formulario::colunasInteiras(g);
    // The model is bound to the grid inside a guarded step. If that step fails, the model stays
    // unbound.
    passo("Form_Load", __LINE__, [&] { d->modelo.Iniciar(g); });

    auto *linhaTotal = new QHBoxLayout;
    linhaTotal->addWidget(new QLabel(QStringLiteral("                     T O T A L "), frame), 1);
    // Each total box is stored through a pointer to its member, so the loop fills apurado,
    // recolhido and aRecolher in that order.
    for (const auto &[nome, caixa] : {std::pair{"TxtValApurado", &d->apurado}, std::pair{"TxtValRecolhido", &d->recolhido},
                                      std::pair{"TxtValArecolher", &d->aRecolher}}) {
        auto *c = new QLineEdit(frame);
        *caixa = c;
        c->setObjectName(QLatin1String(nome));
        c->setReadOnly(true);
        c->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        formulario::larguraDeValor(c);
        linhaTotal->addWidget(c);
    }
    v->addLayout(linhaTotal);

    auto *linhaDar = new QHBoxLayout;
    auto *dar = new QPushButton(QStringLiteral("&Emitir DAR"), frame);
    dar->setObjectName(QStringLiteral("CmdDare"));
    d->dar = dar;
    linhaDar->addWidget(dar);
    linhaDar->addWidget(new QLabel(QStringLiteral("Observações no DAR"), frame));
    auto *obs = new QLineEdit(frame);
    obs->setObjectName(QStringLiteral("TxtDareObs"));
    d->observacao = obs;
    linhaDar->addWidget(obs, 1);
    v->addLayout(linhaDar);

    auto *painel = new QWidget(frame);
    painel->setObjectName(QStringLiteral("spnSelecioneReceita"));
    d->painel = painel;
    auto *vp = new QHBoxLayout(painel);
    auto *tipos = new QGroupBox(QStringLiteral("Selecione Tipo de Receita: "), painel);
    tipos->setObjectName(QStringLiteral("fmeTipoReceita"));
    auto *vt = new QVBoxLayout(tipos);
    // One radio button is made per revenue option, named with the option number and stored under
    // that same number.
    for (const OpcaoReceita &o : CodigoReceita()) {
        auto *b = new QRadioButton(o.legenda, tipos);
        b->setObjectName(QStringLiteral("sopTipoReceita(%1)").arg(o.opcao));
        d->receitas.insert(o.opcao, b);
        vt->addWidget(b);
    }
    vp->addWidget(tipos, 1);
    auto *botoes = new QVBoxLayout;
    auto *confirmar = new QPushButton(QStringLiteral("&Confirmar"), painel);
    confirmar->setObjectName(QStringLiteral("cmdConfirmarOpDAR"));
    auto *cancelar = new QPushButton(QStringLiteral("Ca&ncelar"), painel);
    cancelar->setObjectName(QStringLiteral("cmdCancelarOpDAR"));
    botoes->addWidget(confirmar);
    botoes->addWidget(cancelar);
    botoes->addStretch(1);
    vp->addLayout(botoes);
    auto *direita = new QVBoxLayout;
    direita->addWidget(painel);
    direita->addStretch(1);
    lado->addLayout(direita);
    lado->addStretch(1);
    // The panel starts hidden; only CmdDare_Click shows it.
    painel->hide();

    Dec0003 *pf = &f;
    QObject::connect(dar, &QPushButton::clicked, pf, [pf] { CmdDare_Click(*pf); });
    QObject::connect(confirmar, &QPushButton::clicked, pf, [pf] { cmdConfirmarOpDAR_Click(*pf); });
    QObject::connect(cancelar, &QPushButton::clicked, pf, [pf] { cmdCancelarOpDAR_Click(*pf); });
    // Every change of sheet closes the revenue choice.
    QObject::connect(f.TabDec(), &QTabWidget::currentChanged, painel, [painel](int) {
        passo("TabDec_Click", __LINE__, [&] { painel->hide(); });
    });
    // The DAR button's state follows the to-pay total text whenever it changes.
    QObject::connect(d->aRecolher, &QLineEdit::textChanged, dar,
                     [dar](const QString &texto) {
                         passoSuporte("TxtValArecolher_Change", __LINE__, [&] {
                             // The whole Brazilian amount: fifty cents still to pay is something to pay.
                             dar->setEnabled(haValorParaDar(texto));
                         });
                     });
    // Grid events are wired only after the model is bound and every control exists.
    ligarGrade(f);
}

}  // namespace

// Registers the sheet's builder, the callbacks the form uses to read and show grid values, and the
// named procedures the form calls for loading, storing, computing and deleting payments.
void registrarFichaRecolhimento()
{
    using namespace formulario;
    registrarFicha(FichaRecolhimento, construirFicha);
    registrarQuadroRecolhimento({recolhidoDaLinha, mostrarNaGrade, habilitarFicha, fichaAberta});
    ProcedimentosRecolhimento p;
    // Each procedure forwards to the function of the same name with the form it is given.
    p.Carrega_Grade_Recolhimento = [](Dec0003 &f) { return Carrega_Grade_Recolhimento(f); };
    p.Busca_Valores_Tab_09 = [](Dec0003 &f) { return Busca_Valores_Tab_09(f); };
    p.Confirmar_Tab_09 = [](Dec0003 &f, int Confirma) { return Confirmar_Tab_09(f, Confirma); };
    p.Calcula_Recolhimento_Devido = [](Dec0003 &f) { return Calcula_Recolhimento_Devido(f); };
    p.Excluir_Recolhimento = [](Dec0003 &f) { return Excluir_Recolhimento(f); };
    ligarProcedimentos(std::move(p));
}

}  // namespace pelk::recolhimento
