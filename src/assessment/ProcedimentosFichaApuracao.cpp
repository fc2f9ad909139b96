// The procedures of the assessment sheet: loading and saving items 1 to 57, the layout by regime
// and period, the accumulations of each regime, the totals and the credit check, the rules of the
// boxes, FECOP and the substitution tax of the payment lines, and the fifteen payment lines.
// They read and write the form's item map; the amounts come from the widget-free computations.
#include "ProcedimentosFichaApuracao.h"
#include "ApuracaoExato.h"
#include "ApuracaoFecop.h"
#include "ApuracaoPeriodos.h"
#include "ApuracaoRegimes.h"
#include "ApuracaoSubstituicao.h"
#include "Dec0003.h"
#include "Erro.h"
#include "ExtensoesDec0003.h"
#include "FichaApuracao.h"
#include "IncentivoECreditos.h"
#include "ItensDeclaracao.h"
#include "LinhasRecolhimento.h"
#include "Mensagens.h"
#include "ModPelk.h"
#include "OutrosCreditos.h"
#include "PassosDec0003.h"
#include "ValoresFormulario.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QSet>

namespace pelk::apuracao::ficha {

namespace {

using formulario::Dec0003;
using formulario::passo;
using formulario::MapaItens;
namespace fp = formulario::procedimentos;
namespace pf = procedimentosFicha;

const QString TituloAviso = QStringLiteral("Aviso do Sistema");

[[noreturn]] void tiposIncompativeis()
{
    PELK_RAISE(13u, QStringLiteral("Dec0003"), QStringLiteral("Tipos incompatíveis"));
}

// The regime of the open declaration; a code that names none runs no regime's rule.
Regime regime()
{
    return regimeDe(ModPelk::strRegime.trimmed()).value_or(Regime(0));
}

// The open declaration's period YYYYMM.
int periodo(Dec0003 &f)
{
    return f.chave().periodo.numero();
}

ChaveDeclaracao chaveDocumentos(Dec0003 &f)
{
    return f.chave();
}

bool fecopEspecial(Dec0003 &f)
{
    return f.strFecopEspecial.trimmed() == QLatin1String("1");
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

// A box being typed into does not take what the program writes meanwhile (its own guard against
// echoing the keystroke); a refusal at a keystroke shows its amount at once.
void mostrarNaCaixa(Dec0003 &f, int item)
{
    if (auto *caixa = f.controle<QLineEdit>(nomeCaixa(item))) {
        const QString texto = f.itens().texto(item);
        if (caixa->text() != texto)
            caixa->setText(texto);
    }
}

void focar(Dec0003 &f, int item, const char *procedimento)
{
    passo(procedimento, __LINE__, [&] {
        QWidget *caixa = f.controle(nomeCaixa(item));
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
    if (!f.abgCredito)
        return;
    ABGrid &grade = *f.abgCredito;
    for (int linha = 0; linha < grade.RowCount(); ++linha) {
        passo(procedimento, __LINE__, [&] {
            if (!grade.ArrayGrid(1, linha).toString().isEmpty())
                grade.ArrayGrid(1, linha, QStringLiteral("0,00"));
        });
    }
    passo(procedimento, __LINE__, [&] { f.GrdCredito->Refresh(); });
}

// ---- loading and saving ----------------------------------------------------------------------------

bool Busca_Valores_Tab_07(Dec0003 &f, const QVariant &)
{
    MapaItens &m = f.itens();
    const QList<int> caixas = itensComCaixa();
    const QList<int> detalhe = itensOutrosCreditos(periodo(f));
    const auto lidos = formulario::lerValores(f.chave(), caixas + detalhe);
    if (!lidos)
        return false;
    // An item without a row leaves its box as it is.
    for (int item : caixas) {
        if (lidos->contains(item))
            m.definir(item, lidos->value(item).arredondada());
    }
    if (f.abgCredito) {
        ABGrid &grade = *f.abgCredito;
        for (int linha = 0; linha < grade.RowCount(); ++linha) {
            passo("Busca_Valores_Tab_07", __LINE__, [&] {
                const int item = itemDaLinhaDetalhe(grade, linha);
                if (detalhe.contains(item) && lidos->contains(item))
                    grade.ArrayGrid(1, linha, lidos->value(item).padrao());
            });
        }
        passo("Busca_Valores_Tab_07", __LINE__, [&] { f.GrdCredito->Refresh(); });
    }
    const Regime r = regime();
    if (r != Regime::Microempresa && r != Regime::AtacadistaEntradas && r != Regime::Medicamento && r != Regime::AtacadistaSaidas)
        recalcularOutrosCreditos(f);
    return true;
}

bool Confirmar_Tab_07(Dec0003 &f, const QVariant &)
{
    MapaItens &m = f.itens();
    const int p = periodo(f);

    // Regime 3: the bases typed at 4 % and at the period's rate cannot exceed the month's entries.
    if (regime() == Regime::AtacadistaEntradas) {
        const Moeda entradas = m.lido(item::Faturamento).value_or(Moeda());
        const Moeda bases = m.lido(item::Base50).value_or(Moeda()) + m.lido(item::Base51).value_or(Moeda());
        if (entradas < bases) {
            MsgBox(textoAvisoAtacadista(p, m.texto(item::Faturamento)), Botoes::Ok, Icone::Critico, TituloAviso);
            focar(f, item::Base50, "Confirmar_Tab_07");
            return false;
        }
    }

    // Items 1 to 57: what the sheet holds; an item without a box or detail row is stored as zero
    // (its row removed).
    QMap<int, Moeda> valores;
    for (int n = 1; n <= 57; ++n)
        valores.insert(n, Moeda());
    QMap<int, Moeda> caixas;
    if (!f.lerValoresDoMapa(itensComCaixa(), caixas))
        return false;
    for (auto it = caixas.cbegin(); it != caixas.cend(); ++it)
        valores.insert(it.key(), it.value());

    // The detail items the period keeps, from their rows. An item of the period whose line the
    // detail does not list keeps what is stored: nothing on the sheet stands for it.
    const QList<int> doPeriodo = itensOutrosCreditos(p);
    QSet<int> listados;
    if (f.abgCredito) {
        ABGrid &grade = *f.abgCredito;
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
            valores.insert(item, *v);
            listados.insert(item);
        }
    }
    for (int item : doPeriodo)
        if (!listados.contains(item))
            valores.remove(item);

    if (!f.gravarValores(valores))
        return false;
    // The payments sheet follows the stored assessment; where it is not offered there is no
    // payment line to store.
    if (!f.disponivel(fp::Calcula_Recolhimento_Devido))
        return true;
    return f.chamar(fp::Calcula_Recolhimento_Devido);
}

// ---- layout --------------------------------------------------------------------------------------

bool Interface_FichaApuracao(Dec0003 &f, const QVariant &)
{
    const char *const nome = "Interface_FichaApuracao";
    MapaItens &m = f.itens();
    const LayoutFicha layout = layoutFicha(regime(), periodo(f), fecopEspecial(f), f.intKOMR);
    for (auto it = layout.habilitado.cbegin(); it != layout.habilitado.cend(); ++it) {
        passo(nome, __LINE__, [&] {
            if (QWidget *w = f.controle(it.key()))
                w->setEnabled(it.value());
        });
    }
    for (auto it = layout.visivel.cbegin(); it != layout.visivel.cend(); ++it) {
        passo(nome, __LINE__, [&] {
            if (QWidget *w = f.controle(it.key()))
                w->setHidden(!it.value());
        });
    }
    for (auto it = layout.travamento.cbegin(); it != layout.travamento.cend(); ++it)
        passo(nome, __LINE__, [&] { travar(f.controle(nomeCaixa(it.key())), it.value()); });
    for (auto it = layout.legendas.cbegin(); it != layout.legendas.cend(); ++it) {
        passo(nome, __LINE__, [&] {
            if (auto *rotulo = f.controle<QLabel>(it.key()))
                rotulo->setText(it.value());
        });
    }
    for (const AcaoLayout &acao : layout.acoes) {
        switch (acao.tipo) {
        case AcaoLayout::Limpar:
            m.definir(acao.item, Moeda());
            break;
        case AcaoLayout::Sair:
            m.sair(acao.item);
            break;
        case AcaoLayout::ZerarDetalhe: {
            // Item 023 keeps what was typed into it, re-formatted.
            zerarDetalhe(f, nome);
            reformatar(m, 23);
            break;
        }
        }
    }
    return true;
}

// ---- totals ----------------------------------------------------------------------------------------

bool Calcula_OutrosDebitos(Dec0003 &f, const QVariant &)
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
    f.chamar(fp::Calcula_Imposto_Devido);
    return true;
}

bool Calcula_OutrosCreditos(Dec0003 &f, const QVariant &)
{
    MapaItens &m = f.itens();
    Moeda total;
    for (int item : ParcelasCredito)
        total += m.lido(item).value_or(Moeda());   // a credit that is no amount counts 0, silently
    m.definir(27, total.arredondada());
    f.chamar(fp::Calcula_Imposto_Devido);
    return true;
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
            if (auto *total = f.controle<QLineEdit>(QStringLiteral("txtValTotSoma")))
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

bool Calcula_Imposto_Devido(Dec0003 &f, const QVariant &)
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
    return true;
}

// ---- wholesale and medicine block ------------------------------------------------------------------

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
        f.chamar(pf::Calcula_FECOP);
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

// ---- FECOP and substitution tax of the payment lines --------------------------------------------------

bool Calcula_FECOP(Dec0003 &f, const QVariant &)
{
    MapaItens &m = f.itens();
    ResultadoFecop r;
    passo("Calcula_FECOP", __LINE__, [&] {
        r = apuracao::Calcula_FECOP(regime(), periodo(f), fecopEspecial(f), m.RetValor(item::FecopEntradas),
                                    m.RetValor(item::FecopSaidas), m.RetValor(item::Base51));
    });
    if (r.item021) {
        m.definir(item::Fecop, *r.item021);
        f.chamar(fp::Calcula_OutrosCreditos);
    }
    if (r.linha12 && f.abgRecolhimento) {
        passo("Calcula_FECOP", __LINE__, [&] {
            const QString valor = r.linha12->padrao();
            escreverLinha(*f.abgRecolhimento, linha::Fecop, valor, valor);
        });
    }
    return true;
}

bool Acumular_Substituicao_Tributaria(Dec0003 &f, const QVariant &)
{
    const char *const nome = "Acumular_Substituicao_Tributaria";
    MapaItens &m = f.itens();
    Moeda saidasFecop, atacarejo;
    passo(nome, __LINE__, [&] { saidasFecop = m.RetValor(item::FecopSaidas); });
    passo(nome, __LINE__, [&] { atacarejo = m.RetValor(item::BaseAtacarejo); });
    const auto valor =
        apuracao::Acumular_Substituicao_Tributaria(chaveDocumentos(f), regime(), fecopEspecial(f), saidasFecop, atacarejo);
    if (!f.abgRecolhimento)
        return false;
    passo(nome, __LINE__, [&] {
        if (valor)
            escreverLinha(*f.abgRecolhimento, linha::SubstituicaoSaidas, valor->paraDouble(), valor->paraDouble());
        else
            escreverLinha(*f.abgRecolhimento, linha::SubstituicaoSaidas, QString(), QVariant());
        f.GrdRecolhimento->Refresh();
    });
    return true;
}

bool Acumular_Substituicao_Tributaria_Atacadista(Dec0003 &f, const QVariant &)
{
    const SubstituicaoAtacadista r = apuracao::Acumular_Substituicao_Tributaria_Atacadista(chaveDocumentos(f));
    if (r.item57) {
        f.itens().definir(item::Ecf57, *r.item57);
        return true;
    }
    if (!r.linha05 || !f.abgRecolhimento)
        return false;
    passo("Acumular_Substituicao_Tributaria_Atacadista", __LINE__, [&] {
        const QString valor = r.linha05->padrao();
        escreverLinha(*f.abgRecolhimento, linha::SubstituicaoSaidas, valor, valor);
        f.GrdRecolhimento->Refresh();
    });
    return true;
}

bool Carrega_Grade_Recolhimento(Dec0003 &f, const QVariant &)
{
    if (!f.abgRecolhimento)
        return false;
    bool ok = false;
    passo("Carrega_Grade_Recolhimento", __LINE__, [&] {
        montarLinhasRecolhimento(*f.abgRecolhimento);
        f.GrdRecolhimento->Refresh();
        ok = true;
    });
    return ok;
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
        f.chamar(fp::Calcula_OutrosDebitos);
        break;
    case AoSair::DebitosEFormatar:
        f.chamar(fp::Calcula_OutrosDebitos);
        reformatar(m, item);
        break;
    case AoSair::FormatarEDebitos:
        reformatar(m, item);
        f.chamar(fp::Calcula_OutrosDebitos);
        break;
    case AoSair::Devido:
        f.chamar(fp::Calcula_Imposto_Devido);
        break;
    case AoSair::Creditos:
        f.chamar(fp::Calcula_OutrosCreditos);
        break;
    case AoSair::Formatar:
        reformatar(m, item);
        break;
    case AoSair::FormatarECreditos:
        reformatar(m, item);
        f.chamar(fp::Calcula_OutrosCreditos);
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
            f.chamar(fp::Calcula_OutrosDebitos);
        break;
    case AoMudar::CreditosSePreenchida:
        if (preenchida)
            f.chamar(fp::Calcula_OutrosCreditos);
        break;
    case AoMudar::Creditos:
        f.chamar(fp::Calcula_OutrosCreditos);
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
            form->chamar(pf::Calcula_FECOP);
    });
}

void registrarProcedimentos()
{
    using formulario::registrarProcedimento;
    using P = formulario::Procedimento;
    auto fixo = [](bool (*proc)(Dec0003 &, const QVariant &)) { return P(proc); };

    registrarProcedimento(fp::Busca_Valores_Tab_07, fixo(&Busca_Valores_Tab_07));
    registrarProcedimento(fp::Confirmar_Tab_07, fixo(&Confirmar_Tab_07));
    registrarProcedimento(fp::Interface_FichaApuracao, fixo(&Interface_FichaApuracao));
    registrarProcedimento(fp::Calcula_OutrosDebitos, fixo(&Calcula_OutrosDebitos));
    registrarProcedimento(fp::Calcula_Imposto_Devido, fixo(&Calcula_Imposto_Devido));
    // The total of credits is the sheet's: it replaces any stand-in registered before.
    registrarProcedimento(fp::Calcula_OutrosCreditos, fixo(&Calcula_OutrosCreditos));
    registrarProcedimento(pf::ValidarDebitoCredito, [](Dec0003 &f, const QVariant &) {
        ValidarDebitoCredito(f);
        return true;
    });
    registrarProcedimento(fp::Carrega_Grade_Recolhimento, fixo(&Carrega_Grade_Recolhimento));
    registrarProcedimento(pf::Calcula_FECOP, fixo(&Calcula_FECOP));
    registrarProcedimento(pf::Acumular_Substituicao_Tributaria, fixo(&Acumular_Substituicao_Tributaria));
    registrarProcedimento(pf::Acumular_Substituicao_Tributaria_Atacadista,
                          fixo(&Acumular_Substituicao_Tributaria_Atacadista));

    // Regime 1. The invoice lists also recompute item 020, under any regime: it changes only under
    // regime 1.
    registrarProcedimento(fp::Acumular_CreditosEntradas, [](Dec0003 &f, const QVariant &) {
        if (ModPelk::strRegime.trimmed() != QLatin1String("1"))
            return true;
        f.itens().definir(item::CreditoEntradas, apuracao::Acumular_CreditosEntradas(chaveDocumentos(f)));
        return true;
    });
    registrarProcedimento(fp::Acumular_CreditosTranferencia, [](Dec0003 &f, const QVariant &) {
        const auto v = apuracao::Acumular_CreditosTranferencia(chaveDocumentos(f));
        if (v)
            f.itens().definir(item::CreditoTransferencia, *v);
        return v.has_value();
    });
    registrarProcedimento(fp::Acumular_TranfCreditos, [](Dec0003 &f, const QVariant &) {
        const auto v = apuracao::Acumular_TranfCreditos(chaveDocumentos(f));
        if (v)
            f.itens().definir(item::TransfCreditos, *v);
        return v.has_value();
    });
    registrarProcedimento(fp::Acumular_Faturamento, [](Dec0003 &f, const QVariant &) {
        f.itens().definir(item::Faturamento, apuracao::Acumular_Faturamento(chaveDocumentos(f)));
        return true;
    });
    registrarProcedimento(fp::Acumular_DebitoSaidas, [](Dec0003 &f, const QVariant &) {
        MapaItens &m = f.itens();
        m.definir(item::DebitoSaidas, apuracao::Acumular_DebitoSaidas(chaveDocumentos(f)));
        // A special FECOP taxpayer's credit 021 is on the sheet before the run totals and saves,
        // so what is stored is what the sheet shows.
        if (const auto fecop = Fecop_Item021(regime(), periodo(f), fecopEspecial(f), m.RetValor(item::FecopSaidas),
                                             m.RetValor(item::Base51)))
            m.definir(item::Fecop, *fecop);
        return true;
    });

    // Regimes 2 and 4.
    registrarProcedimento(fp::ApuraMicroempresa, [](Dec0003 &f, const QVariant &) {
        const Itens itens = apuracao::ApuraMicroempresa(chaveDocumentos(f));
        f.itens().definir(item::Faturamento, itens.value(item::Faturamento));
        f.itens().definir(item::DebitoSaidas, itens.value(item::DebitoSaidas));
        return true;
    });
    registrarProcedimento(fp::ApuraConstrutora, [](Dec0003 &f, const QVariant &) {
        const Itens itens = apuracao::ApuraConstrutora(chaveDocumentos(f));
        f.itens().definir(item::Faturamento, itens.value(item::Faturamento));
        f.itens().definir(item::DebitoSaidas, itens.value(item::DebitoSaidas));
        return true;
    });
    registrarProcedimento(fp::Acumular_OutrosDebitosConstrutora, [](Dec0003 &f, const QVariant &) {
        f.itens().definir(item::OutrosDebitos, apuracao::Acumular_OutrosDebitosConstrutora(chaveDocumentos(f)));
        f.chamar(fp::Calcula_OutrosDebitos);
        return true;
    });

    // Regimes 3, 6 and 7. The wholesale regimes' item 57 is on the sheet before the run totals and
    // saves (the payments computation, after the save, finds the same amount).
    auto item57 = [](Dec0003 &f) {
        if (EcfAtacadistaNoItem57.contem(periodo(f)))
            f.itens().definir(item::Ecf57, ParcelaEcfSerieDAtacadista(chaveDocumentos(f)));
    };
    registrarProcedimento(fp::ApuraAtacadista, [item57](Dec0003 &f, const QVariant &) {
        f.itens().definir(item::Faturamento, apuracao::ApuraAtacadista(chaveDocumentos(f)));
        item57(f);
        return true;
    });
    registrarProcedimento(fp::ApuraAtacadistaSaidas, [item57](Dec0003 &f, const QVariant &) {
        f.itens().definir(item::Faturamento, apuracao::ApuraAtacadistaSaidas(chaveDocumentos(f)));
        item57(f);
        return true;
    });
    registrarProcedimento(fp::ApuraMedicamentos, [](Dec0003 &f, const QVariant &) {
        const Itens itens = apuracao::ApuraMedicamentos(chaveDocumentos(f));
        for (int item : {item::Faturamento, item::Base50, item::Base51, item::Imposto52, item::Imposto53,
                         item::DebitoSaidas})
            f.itens().definir(item, itens.value(item));
        return true;
    });
}

}  // namespace pelk::apuracao::ficha
