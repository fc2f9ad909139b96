// The assessment sheet on the declaration form: the procedures the form calls by name (loading and
// saving items 1 to 57, the layout by regime and period, the fifteen payment lines, and item 020
// for the document lists) and the rules of its boxes while the user edits them (the totals, the
// credit check, the wholesale rates, FECOP), which call each other directly. The run itself is
// ExecucaoApuracao's; everything here reads and writes the form's item map and grids.
#include "ProcedimentosFichaApuracao.h"
#include "ApuracaoExato.h"
#include "ApuracaoFecop.h"
#include "ApuracaoPeriodos.h"
#include "ApuracaoRegimes.h"
#include "Contexto.h"
#include "Dec0003.h"
#include "Erro.h"
#include "ExecucaoApuracao.h"
#include "ExtensoesDec0003.h"
#include "FichaApuracao.h"
#include "ItensDeclaracao.h"
#include "LinhasRecolhimento.h"
#include "Mensagens.h"
#include "ModPelk.h"
#include "FichaOutrosCreditos.h"
#include "OutrosCreditos.h"
#include "PassosDec0003.h"
#include "ValoresFormulario.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>

namespace pelk::apuracao::ficha {

ControlesFichaApuracao::ControlesFichaApuracao(QWidget *pagina) : QObject(pagina) {}

void ControlesFichaApuracao::guardar(QWidget *controle)
{
    m_porNome.insert(controle->objectName(), controle);
}

void ControlesFichaApuracao::guardarCaixa(int item, QLineEdit *caixa)
{
    m_caixas.insert(item, caixa);
    guardar(caixa);
}

ControlesFichaApuracao *controlesFicha(formulario::Dec0003 &f)
{
    return f.controlesDaFicha<ControlesFichaApuracao>(formulario::FichaApuracao);
}

namespace {

using formulario::Dec0003;
using formulario::passo;
using formulario::MapaItens;

const QString TituloAviso = QStringLiteral("Aviso do Sistema");

[[noreturn]] void tiposIncompativeis()
{
    PELK_RAISE(13u, QStringLiteral("Dec0003"), QStringLiteral("Tipos incompatíveis"));
}

// The regime of the open declaration; a code that names none runs no regime's rule.
Regime regime()
{
    return Contexto::atual().regime().value_or(Regime(0));
}

// The open declaration's period YYYYMM.
int periodo(Dec0003 &f)
{
    return f.chave().periodo.numero();
}

bool fecopEspecial(Dec0003 &f)
{
    return f.strFecopEspecial().trimmed() == QLatin1String("1");
}

// A box's amount rewritten in the Standard format, to the cent it shows; a text that is no
// amount, and the empty box, stay as they are.
void reformatar(MapaItens &m, int item)
{
    if (m.vazio(item))
        return;
    if (const auto v = m.lido(item))
        m.definir(item, v->arredondada());
}

// The sheet's box of an item, and its control of a name the layout rules give; nullptr when the
// sheet has none.
QLineEdit *caixaDoItem(Dec0003 &f, int item)
{
    const ControlesFichaApuracao *c = controlesFicha(f);
    return c ? c->caixa(item) : nullptr;
}

QWidget *controleDaFicha(Dec0003 &f, const QString &nome)
{
    const ControlesFichaApuracao *c = controlesFicha(f);
    return c ? c->porNome(nome) : nullptr;
}

// A box being typed into does not take what the program writes meanwhile (its own guard against
// echoing the keystroke); a refusal at a keystroke shows its amount at once.
void mostrarNaCaixa(Dec0003 &f, int item)
{
    if (auto *caixa = caixaDoItem(f, item)) {
        const QString texto = f.itens().texto(item);
        if (caixa->text() != texto)
            caixa->setText(texto);
    }
}

void focar(Dec0003 &f, int item, const char *procedimento)
{
    passo(procedimento, __LINE__, [&] {
        QWidget *caixa = caixaDoItem(f, item);
        if (!caixa || !caixa->isEnabled())
            PELK_RAISE(5u, QStringLiteral("Dec0003"), QStringLiteral("Chamada de procedimento ou argumento inválido"));
        caixa->setFocus(Qt::OtherFocusReason);
    });
}

// ---- other-credit detail rows ------------------------------------------------------------------

// The item a detail row stands for: the number its description begins with (0 for none).
int itemDaLinhaDetalhe(ABGrid &grade, int linha)
{
    bool ok = false;
    const int n = grade.ArrayGrid(0, linha).toString().left(3).toInt(&ok);
    return ok ? n : 0;
}

// Every detail amount that holds something becomes "0,00"; empty ones stay empty.
void zerarDetalhe(Dec0003 &f, const char *procedimento)
{
    ABGrid &grade = f.abgCredito();
    for (int linha = 0; linha < grade.RowCount(); ++linha) {
        passo(procedimento, __LINE__, [&] {
            const QVariant celula = grade.ArrayGrid(1, linha);
            if (!celula.isNull() && !(celula.typeId() == QMetaType::QString && celula.toString().isEmpty()))
                grade.ArrayGrid(1, linha, QVariant::fromValue(Moeda()));
        });
    }
    passo(procedimento, __LINE__, [&] { f.GrdCredito()->Refresh(); });
}

// ---- loading and saving ----------------------------------------------------------------------------

bool Busca_Valores_Tab_07(Dec0003 &f)
{
    MapaItens &m = f.itens();
    const QList<int> caixas = itensComCaixa();
    const QList<int> detalhe = itensOutrosCreditos(periodo(f));
    const auto lidos = formulario::lerValores(f.chave(), caixas + detalhe);
    if (!lidos)
        return false;
    // The boxes' rules stay quiet while the stored items come in: what they compute is stored with
    // them, and the run that follows recomputes it.
    MapaItens::Silencio silencio(m);
    // An item without a row leaves its box as it is.
    for (int item : caixas) {
        if (lidos->contains(item))
            m.definir(item, lidos->value(item).arredondada());
    }
    ABGrid &grade = f.abgCredito();
    for (int linha = 0; linha < grade.RowCount(); ++linha) {
        passo("Busca_Valores_Tab_07", __LINE__, [&] {
            const int item = itemDaLinhaDetalhe(grade, linha);
            if (detalhe.contains(item) && lidos->contains(item))
                grade.ArrayGrid(1, linha, QVariant::fromValue(lidos->value(item)));
        });
    }
    passo("Busca_Valores_Tab_07", __LINE__, [&] { f.GrdCredito()->Refresh(); });
    const Regime r = regime();
    if (r != Regime::Microempresa && r != Regime::AtacadistaEntradas && r != Regime::Medicamento
        && r != Regime::AtacadistaSaidas)
        recalcularOutrosCreditos(f);
    return true;
}

bool Confirmar_Tab_07(Dec0003 &f)
{
    MapaItens &m = f.itens();
    const int p = periodo(f);

    QMap<int, Moeda> lidos;
    for (int item : {item::Faturamento, item::Base50, item::Base51})
        lidos.insert(item, m.lido(item).value_or(Moeda()));
    if (const auto recusa = recusaAtacadista(regime(), p, lidos)) {
        MsgBox(*recusa, Botoes::Ok, Icone::Critico, TituloAviso);
        focar(f, item::Base50, "Confirmar_Tab_07");
        return false;
    }

    QMap<int, Moeda> caixas;
    if (!f.lerValoresDoMapa(itensComCaixa(), caixas))
        return false;
    // The detail lines of the period's items, as the grid holds them.
    const QList<int> doPeriodo = itensOutrosCreditos(p);
    QMap<int, std::optional<Moeda>> detalhe;
    ABGrid &grade = f.abgCredito();
    for (int linha = 0; linha < grade.RowCount(); ++linha) {
        const int item = itemDaLinhaDetalhe(grade, linha);
        if (!doPeriodo.contains(item))
            continue;
        const QVariant celula = grade.ArrayGrid(1, linha);
        const auto v = formulario::lerValor(celula);
        if (!v) {
            MsgBox(QStringLiteral("O valor \"%1\" do item %2 não é um valor válido: nada foi gravado. "
                                  "Corrija o valor e grave novamente.")
                       .arg(celula.toString())
                       .arg(item, 3, 10, QLatin1Char('0')),
                   Botoes::Ok, Icone::Exclamacao, TituloAviso);
            return false;
        }
        if (!v->dentroDoLimite()) {
            MsgBox(textoValorAcimaDoLimite(celula.typeId() == QMetaType::QString ? celula.toString() : v->padrao()),
                   Botoes::Ok, Icone::Exclamacao, TituloAviso);
            return false;
        }
        detalhe.insert(item, *v);
    }
    if (!f.gravarValores(itensParaGravar(p, caixas, detalhe)))
        return false;
    // The payments sheet follows the stored assessment; where it is not offered there is no
    // payment line to store.
    const auto *recolhimento = formulario::procedimentosLigados<formulario::ProcedimentosRecolhimento>();
    if (!recolhimento || !recolhimento->Calcula_Recolhimento_Devido)
        return true;
    return f.Calcula_Recolhimento_Devido();
}

// ---- layout --------------------------------------------------------------------------------------

bool Interface_FichaApuracao(Dec0003 &f)
{
    const char *const nome = "Interface_FichaApuracao";
    const LayoutFicha layout = layoutFicha(regime(), periodo(f), fecopEspecial(f), f.intKOMR());
    for (auto it = layout.habilitado.cbegin(); it != layout.habilitado.cend(); ++it) {
        passo(nome, __LINE__, [&] {
            if (QWidget *w = controleDaFicha(f, it.key()))
                w->setEnabled(it.value());
        });
    }
    for (auto it = layout.visivel.cbegin(); it != layout.visivel.cend(); ++it) {
        passo(nome, __LINE__, [&] {
            if (QWidget *w = controleDaFicha(f, it.key()))
                w->setHidden(!it.value());
        });
    }
    for (auto it = layout.travamento.cbegin(); it != layout.travamento.cend(); ++it)
        passo(nome, __LINE__, [&] { travar(caixaDoItem(f, it.key()), it.value()); });
    for (auto it = layout.legendas.cbegin(); it != layout.legendas.cend(); ++it) {
        passo(nome, __LINE__, [&] {
            if (auto *rotulo = qobject_cast<QLabel *>(controleDaFicha(f, it.key())))
                rotulo->setText(it.value());
        });
    }
    // What the layout clears is the run's (ExecucaoApuracao), after this.
    return true;
}

// ---- totals ----------------------------------------------------------------------------------------

void Calcula_Imposto_Devido(Dec0003 &f);

void Calcula_OutrosDebitos(Dec0003 &f)
{
    MapaItens &m = f.itens();
    Moeda total;
    for (int item : ParcelasDebito) {
        // A debit that is no amount is reported and counts 0.
        passo("Calcula_OutrosDebitos", __LINE__, [&] {
            const auto v = m.lido(item);
            if (!v)
                tiposIncompativeis();
            total += *v;
        });
    }
    m.definir(5, total.arredondada());
    Calcula_Imposto_Devido(f);
}

void Calcula_OutrosCreditos(Dec0003 &f)
{
    MapaItens &m = f.itens();
    Moeda total;
    for (int item : ParcelasCredito)
        total += m.lido(item).value_or(Moeda());   // a credit that is no amount counts 0, silently
    m.definir(27, total.arredondada());
    Calcula_Imposto_Devido(f);
}

void ValidarDebitoCredito(Dec0003 &f)
{
    const char *const nome = "ValidarDebitoCredito";
    MapaItens &m = f.itens();
    const Regime r = regime();
    if (!creditoExcedeDebito(r, m.RetValor(27), m.RetValor(5)))
        return;
    MsgBox(TextoCreditoMaiorQueDebito, Botoes::Ok, Icone::Critico, TituloAviso);
    if (r == Regime::Construtora) {
        // The credits of the construction regime come from the other-credit detail.
        zerarDetalhe(f, nome);
        passo(nome, __LINE__, [&] {
            if (QLineEdit *total = caixaTotalOutrosCreditos(f))
                total->setText(QStringLiteral("0,00"));
        });
        m.definir(23, Moeda());
        m.definir(24, Moeda());
    } else {
        const int item = m.RetValor(24) > Moeda() ? 24 : 23;
        m.definir(item, Moeda());
        mostrarNaCaixa(f, item);
        focar(f, item, nome);
    }
}

void Calcula_Imposto_Devido(Dec0003 &f)
{
    MapaItens &m = f.itens();
    ImpostoDevido devido;
    passo("Calcula_Imposto_Devido", __LINE__, [&] {
        devido = calcularImpostoDevido(regime(), m.RetValor(5), m.RetValor(27), m.RetValor(11), m.RetValor(12),
                                       m.lido(item::Base51).value_or(Moeda()),
                                       m.lido(item::Imposto53).value_or(Moeda()));
    });
    m.definir(10, devido.saldoDevedor);
    m.definir(11, devido.deducaoIncentivo);
    m.definir(12, devido.outrasDeducoes);
    m.definir(13, devido.aRecolher);
    if (devido.verificarCredito)
        ValidarDebitoCredito(f);
    m.definir(14, devido.saldoCredor);
}

// ---- wholesale and medicine block ------------------------------------------------------------------

void Calcula_FECOP(Dec0003 &f);

// Leaving base 50, 51 or 55: its tax box at the regime's rate for the period.
void regraTaxa(Dec0003 &f, int base)
{
    const char *const nome = base == 50 ? "Txt_Item_50_LostFocus"
                             : base == 51 ? "Txt_Item_51_LostFocus"
                                          : "Txt_Item_55_LostFocus";
    const Regime r = regime();
    const int p = periodo(f);
    const auto taxa = taxaDaBase(base, r, p);
    if (!taxa)
        return;
    MapaItens &m = f.itens();
    if (m.vazio(base))
        m.definir(base, Moeda());
    const auto valor = m.lido(base);
    passo(nome, __LINE__, [&] {
        if (!valor)
            tiposIncompativeis();
        m.definir(itemImpostoDaBase(base), aplicarTaxa(*valor, *taxa));
    });
    reformatar(m, base);
    if (base == 51 && r == Regime::AtacadistaEntradas && FecopCalculado.contem(p))
        Calcula_FECOP(f);
}

// A tax box of the wholesale block changed: under regimes 3 and 7 the debit is the block's tax.
void regraTotalAtacadista(Dec0003 &f, int item)
{
    const Regime r = regime();
    if (r != Regime::AtacadistaEntradas && r != Regime::AtacadistaSaidas)
        return;
    MapaItens &m = f.itens();
    Moeda soma;
    const QByteArray nome = QStringLiteral("Txt_Item_%1_Change").arg(item).toLatin1();
    passo(nome.constData(), __LINE__, [&] {
        for (int i : {52, 53, 56, 57})
            soma += m.RetValor(i);
    });
    m.definir(item::DebitoSaidas, soma);
}

// ---- FECOP of payment line 12 ------------------------------------------------------------------------

void Calcula_FECOP(Dec0003 &f)
{
    MapaItens &m = f.itens();
    ResultadoFecop r;
    passo("Calcula_FECOP", __LINE__, [&] {
        r = apuracao::Calcula_FECOP(regime(), periodo(f), fecopEspecial(f), m.RetValor(item::FecopEntradas),
                                    m.RetValor(item::FecopSaidas), m.RetValor(item::Base51));
    });
    if (r.item021) {
        m.definir(item::Fecop, *r.item021);
        Calcula_OutrosCreditos(f);
    }
    if (r.linha12 && !r.linha12->dentroDoLimite()) {
        MsgBox(textoValorAcimaDoLimite(r.linha12->padrao()), Botoes::Ok, Icone::Exclamacao, TituloAviso);
        return;
    }
    if (r.linha12)
        f.mostrarNasLinhas({{linha::Fecop, {{coluna::Apurado, *r.linha12}, {coluna::ARecolher, *r.linha12}}}});
}

// ---- box rules -------------------------------------------------------------------------------------

enum class AoSair { Nada, Debitos, DebitosEFormatar, FormatarEDebitos, Devido, Creditos, Formatar, FormatarECreditos };
enum class AoMudar { Nada, DebitosSePreenchida, CreditosSePreenchida, Creditos };

struct RegraCaixa {
    int item;
    AoSair sair;
    AoMudar mudar;
};

// The debit, credit and assessment boxes; 005, 010, 013 and 014 have none.
const RegraCaixa RegrasCaixas[] = {
    {1, AoSair::Nada, AoMudar::DebitosSePreenchida},
    {2, AoSair::Debitos, AoMudar::Nada},
    {3, AoSair::DebitosEFormatar, AoMudar::Nada},
    {4, AoSair::FormatarEDebitos, AoMudar::Nada},
    {6, AoSair::Debitos, AoMudar::Nada},
    {11, AoSair::Devido, AoMudar::Nada},
    {12, AoSair::Devido, AoMudar::Nada},
    {20, AoSair::Nada, AoMudar::CreditosSePreenchida},
    {21, AoSair::Creditos, AoMudar::Nada},
    {22, AoSair::Creditos, AoMudar::Nada},
    {23, AoSair::Formatar, AoMudar::Creditos},
    {24, AoSair::FormatarECreditos, AoMudar::Nada},
    {25, AoSair::FormatarECreditos, AoMudar::Nada},
    {26, AoSair::FormatarECreditos, AoMudar::Nada},
    {27, AoSair::Creditos, AoMudar::Nada},
    {28, AoSair::FormatarECreditos, AoMudar::Nada},
};

void aoSairDaCaixa(Dec0003 &f, int item, AoSair regra)
{
    MapaItens &m = f.itens();
    switch (regra) {
    case AoSair::Nada:
        break;
    case AoSair::Debitos:
        Calcula_OutrosDebitos(f);
        break;
    case AoSair::DebitosEFormatar:
        Calcula_OutrosDebitos(f);
        reformatar(m, item);
        break;
    case AoSair::FormatarEDebitos:
        reformatar(m, item);
        Calcula_OutrosDebitos(f);
        break;
    case AoSair::Devido:
        Calcula_Imposto_Devido(f);
        break;
    case AoSair::Creditos:
        Calcula_OutrosCreditos(f);
        break;
    case AoSair::Formatar:
        reformatar(m, item);
        break;
    case AoSair::FormatarECreditos:
        reformatar(m, item);
        Calcula_OutrosCreditos(f);
        break;
    }
}

void aoMudarACaixa(Dec0003 &f, int item, AoMudar regra)
{
    const bool preenchida = !f.itens().vazio(item);
    switch (regra) {
    case AoMudar::Nada:
        break;
    case AoMudar::DebitosSePreenchida:
        if (preenchida)
            Calcula_OutrosDebitos(f);
        break;
    case AoMudar::CreditosSePreenchida:
        if (preenchida)
            Calcula_OutrosCreditos(f);
        break;
    case AoMudar::Creditos:
        Calcula_OutrosCreditos(f);
        break;
    }
}

}  // namespace

void travar(QWidget *caixa, const Travamento &t)
{
    auto *linha = qobject_cast<QLineEdit *>(caixa);
    if (!linha)
        return;
    linha->setReadOnly(t.travada);
    QPalette paleta = linha->palette();
    QColor cor = QApplication::palette(linha).color(QPalette::Active, QPalette::Text);
    if (t.cor == CorTexto::VermelhoEscuro)
        cor = QColor(128, 0, 0);
    else if (t.cor == CorTexto::AzulEscuro)
        cor = QColor(0, 0, 128);
    paleta.setColor(QPalette::Active, QPalette::Text, cor);
    paleta.setColor(QPalette::Inactive, QPalette::Text, cor);
    linha->setPalette(paleta);
}

void ligarRegrasDasCaixas(Dec0003 &f, QObject *contexto)
{
    MapaItens &m = f.itens();
    Dec0003 *form = &f;
    for (const RegraCaixa &regra : RegrasCaixas) {
        const int item = regra.item;
        if (regra.sair != AoSair::Nada)
            m.aoSair(item, contexto, [form, item, r = regra.sair] { aoSairDaCaixa(*form, item, r); });
        if (regra.mudar != AoMudar::Nada)
            m.aoMudar(item, contexto, [form, item, r = regra.mudar] { aoMudarACaixa(*form, item, r); });
    }
    for (int base : {50, 51, 55})
        m.aoSair(base, contexto, [form, base] { regraTaxa(*form, base); });
    for (int imposto : {52, 53, 56, 57})
        m.aoMudar(imposto, contexto, [form, imposto] { regraTotalAtacadista(*form, imposto); });
    // The FECOP bases and item 54 are only formatted; leaving the outputs base computes FECOP.
    for (int item : {41, 54})
        m.aoSair(item, contexto, [form, item] { reformatar(form->itens(), item); });
    m.aoSair(item::FecopSaidas, contexto, [form] {
        reformatar(form->itens(), item::FecopSaidas);
        if (FecopAoSairSaidas.contem(periodo(*form)))
            Calcula_FECOP(*form);
    });
}

void preencherProcedimentos(formulario::ProcedimentosApuracao &p)
{
    p.Busca_Valores_Tab_07 = &Busca_Valores_Tab_07;
    p.Confirmar_Tab_07 = &Confirmar_Tab_07;
    p.Interface_FichaApuracao = &Interface_FichaApuracao;
    // The invoice lists recompute item 020 under any regime: it changes only under regime 1.
    p.Acumular_CreditosEntradas = [](Dec0003 &f) {
        if (regime() != Regime::Normal)
            return true;
        f.itens().definir(item::CreditoEntradas, apuracao::Acumular_CreditosEntradas(f.chave()));
        return true;
    };
}

}  // namespace pelk::apuracao::ficha
