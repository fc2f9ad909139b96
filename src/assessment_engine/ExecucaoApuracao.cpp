#include "ExecucaoApuracao.h"
#include "ApuracaoSomas.h"
#include "ApuracaoExato.h"
#include "ApuracaoFecop.h"
#include "ApuracaoPeriodos.h"
#include "ApuracaoRegimes.h"
#include "ApuracaoSubstituicao.h"
#include "Erro.h"
#include "LinhasRecolhimento.h"
#include "ModPelk.h"
#include "OutrosCreditos.h"
#include "RegrasFichaApuracao.h"

namespace pelk::apuracao {

namespace {

// The assessment boxes a Simples Nacional declaration keeps at zero, in the order they are set.
const int ItensZeradosSimples[] = {1,  2,  3,  4,  5,  6,  20, 21, 22, 23, 24, 25, 26,
                                   27, 10, 11, 12, 13, 14, 41, 42, 50, 51, 52, 53};

// The sheet while the run works on it. A box absent from the map is empty and reads 0.
class Folha {
public:
    explicit Folha(const EntradaApuracao &e)
        : entrada(e), regime(e.regime), periodo(e.chave.periodo.numero())
    {
        r.itens = e.itens;
        r.detalhe = e.detalhe;
    }

    Moeda valor(int item) const { return r.itens.value(item); }
    bool vazio(int item) const { return !r.itens.contains(item); }

    // Writes the box as a program does; answers whether what it shows changed (the change rules
    // of the boxes run only then).
    bool escrever(int item, Moeda v)
    {
        const bool mudou = vazio(item) || valor(item) != v;
        r.itens[item] = v;
        r.escritos.insert(item);
        return mudou;
    }
    // A box holding an amount is shown again in the "Standard" format, to the cent.
    void reformatar(int item)
    {
        if (!vazio(item))
            escrever(item, valor(item).arredondada());
    }
    // Every detail line that holds something holds 0; empty lines stay empty.
    void zerarDetalhe()
    {
        for (auto it = r.detalhe.begin(); it != r.detalhe.end(); ++it) {
            if (it.value()) {
                *it = Moeda();
                r.escritos.insert(it.key());
            }
        }
    }
    void linha(int numero, int coluna, std::optional<Moeda> v) { r.recolhimento[numero][coluna] = v; }

    const EntradaApuracao &entrada;
    const Regime regime;
    const int periodo;
    ResultadoApuracao r;
};

bool atacadista(Regime r)
{
    return r == Regime::AtacadistaEntradas || r == Regime::AtacadistaSaidas;
}

// ---- the wholesale block --------------------------------------------------------------------------

// Base 50, 51 or 55 left: its tax box at the regime's rate for the period; nothing where no rate
// applies.
void regraTaxa(Folha &f, int base)
{
    const auto taxa = taxaDaBase(base, f.regime, f.periodo);
    if (!taxa)
        return;
    if (f.vazio(base))
        f.escrever(base, Moeda());
    f.escrever(itemImpostoDaBase(base), aplicarTaxa(f.valor(base), *taxa));
    f.reformatar(base);
}

// Under regimes 3 and 7 the debit is the block's tax, whatever wrote the tax boxes.
void totalAtacadista(Folha &f)
{
    if (!atacadista(f.regime))
        return;
    f.escrever(item::DebitoSaidas, f.valor(item::Imposto52) + f.valor(item::Imposto53) + f.valor(item::Imposto56)
                                       + f.valor(item::Ecf57));
}

// ---- totals -----------------------------------------------------------------------------------------

void impostoDevido(Folha &f);

void totalCreditos(Folha &f)
{
    Moeda total;
    for (int i : ParcelasCredito)
        total += f.valor(i);
    f.escrever(item::TotalCreditos, total.arredondada());
    impostoDevido(f);
}

void totalDebitos(Folha &f)
{
    Moeda total;
    for (int i : ParcelasDebito)
        total += f.valor(i);
    f.escrever(item::TotalDebitos, total.arredondada());
    impostoDevido(f);
}

// Credits above the debits are refused outside regimes 1 and 5: the credit the user typed goes
// back to zero (the construction regime's come from the detail, which is emptied). Zeroing item
// 023 totals the credits again at once, as its box's change rule does; a second refusal there
// finds it at zero already and ends.
void verificarCredito(Folha &f)
{
    if (!creditoExcedeDebito(f.regime, f.valor(item::TotalCreditos), f.valor(item::TotalDebitos)))
        return;
    if (!f.r.aviso)
        f.r.aviso = AvisoApuracao{TextoCreditoMaiorQueDebito, 0};
    if (f.regime == Regime::Construtora) {
        f.zerarDetalhe();
        if (f.escrever(item::OutrosCreditos, Moeda()))
            totalCreditos(f);
        f.escrever(item::CreditoPresumido, Moeda());
        return;
    }
    const int zerado = f.valor(item::CreditoPresumido) > Moeda() ? item::CreditoPresumido : item::OutrosCreditos;
    f.r.aviso->itemFoco = zerado;
    if (f.escrever(zerado, Moeda()) && zerado == item::OutrosCreditos)
        totalCreditos(f);
}

void impostoDevido(Folha &f)
{
    const ImpostoDevido d =
        calcularImpostoDevido(f.regime, f.valor(item::TotalDebitos), f.valor(item::TotalCreditos),
                              f.valor(item::DeducoesIncentivos), f.valor(item::OutrasDeducoes), f.valor(item::Base51),
                              f.valor(item::Imposto53));
    f.escrever(item::SaldoDevedor, d.saldoDevedor);
    f.escrever(item::DeducoesIncentivos, d.deducaoIncentivo);
    f.escrever(item::OutrasDeducoes, d.outrasDeducoes);
    f.escrever(item::ImpostoARecolher, d.aRecolher);
    if (d.verificarCredito)
        verificarCredito(f);
    f.escrever(item::SaldoCredor, d.saldoCredor);
}

// ---- the steps of a full run ---------------------------------------------------------------------

void limparPeloLayout(Folha &f)
{
    const EntradaApuracao &e = f.entrada;
    for (const AcaoLayout &acao : layoutFicha(f.regime, f.periodo, e.fecopEspecial, e.komr).acoes) {
        switch (acao.tipo) {
        case AcaoLayout::Limpar:
            f.escrever(acao.item, Moeda());
            break;
        case AcaoLayout::Sair:
            regraTaxa(f, acao.item);
            break;
        case AcaoLayout::ZerarDetalhe:
            // Item 023 keeps what was typed into it.
            f.zerarDetalhe();
            f.reformatar(item::OutrosCreditos);
            break;
        }
    }
}

void acumular(Folha &f, const std::function<void(int)> &progresso)
{
    const ChaveDeclaracao &chave = f.entrada.chave;
    auto escreverTodos = [&f](const Itens &itens, std::initializer_list<int> ordem) {
        for (int i : ordem)
            f.escrever(i, itens.value(i));
    };
    auto item57 = [&] {
        if (EcfAtacadistaNoItem57.contem(f.periodo))
            f.escrever(item::Ecf57, ParcelaEcfSerieDAtacadista(chave));
    };
    switch (f.regime) {
    case Regime::Normal:
        for (int p : {20, 25, 30, 35})
            progresso(p);
        f.escrever(item::CreditoEntradas, Acumular_CreditosEntradas(chave));
        progresso(40);
        // A query that failed leaves its box as it is.
        if (const auto v = Acumular_CreditosTranferencia(chave))
            f.escrever(item::CreditoTransferencia, *v);
        progresso(50);
        if (const auto v = Acumular_TranfCreditos(chave))
            f.escrever(item::TransfCreditos, *v);
        progresso(55);
        f.escrever(item::Faturamento, Acumular_Faturamento(chave));
        progresso(90);
        f.escrever(item::DebitoSaidas, Acumular_DebitoSaidas(chave));
        break;
    case Regime::Microempresa:
        escreverTodos(ApuraMicroempresa(chave), {item::Faturamento, item::DebitoSaidas});
        break;
    case Regime::AtacadistaEntradas:
        f.escrever(item::Faturamento, ApuraAtacadista(chave));
        item57();
        regraTaxa(f, item::Base50);
        regraTaxa(f, item::Base51);
        break;
    case Regime::Construtora:
        escreverTodos(ApuraConstrutora(chave), {item::Faturamento, item::DebitoSaidas});
        f.escrever(item::OutrosDebitos, Acumular_OutrosDebitosConstrutora(chave));
        break;
    case Regime::Medicamento:
        escreverTodos(ApuraMedicamentos(chave), {item::Faturamento, item::Base50, item::Base51, item::Imposto52,
                                                 item::Imposto53, item::DebitoSaidas});
        break;
    case Regime::AtacadistaSaidas:
        f.escrever(item::Faturamento, ApuraAtacadistaSaidas(chave));
        item57();
        regraTaxa(f, item::Base50);
        regraTaxa(f, item::Base51);
        regraTaxa(f, item::Base55);
        break;
    case Regime::SimplesNacional:
        break;
    }
    totalAtacadista(f);
    // FECOP's credit is on the sheet before the totals and the save, so what is stored is what the
    // sheet shows.
    if (const auto fecop = Fecop_Item021(f.regime, f.periodo, f.entrada.fecopEspecial, f.valor(item::FecopSaidas),
                                         f.valor(item::Base51)))
        f.escrever(item::Fecop, *fecop);
}

void ambasAsColunas(Folha &f, int linha, Moeda v)
{
    f.linha(linha, colunaRecolhimento::Apurado, v);
    f.linha(linha, colunaRecolhimento::ARecolher, v);
}

void linhasDeRecolhimento(Folha &f)
{
    const EntradaApuracao &e = f.entrada;
    switch (SubstituicaoDoRegime(f.regime, f.periodo)) {
    case Substituicao::Geral:
        if (const auto v = Acumular_Substituicao_Tributaria(e.chave, f.regime, e.fecopEspecial,
                                                            f.valor(item::FecopSaidas), f.valor(item::BaseAtacarejo)))
            ambasAsColunas(f, 5, *v);
        else
            f.linha(5, colunaRecolhimento::Apurado, std::nullopt);
        break;
    case Substituicao::Atacadista:
        // After 201603 the share is item 57, on the sheet already.
        if (!EcfAtacadistaNoItem57.contem(f.periodo))
            if (const auto v = Acumular_Substituicao_Tributaria_Atacadista(e.chave).linha05)
                ambasAsColunas(f, 5, *v);
        break;
    case Substituicao::Nenhuma:
        break;
    }

    QList<ValorCredito> detalhe;
    for (auto it = f.r.detalhe.cbegin(); it != f.r.detalhe.cend(); ++it)
        detalhe.append({QStringLiteral("%1").arg(it.key(), 3, 10, QLatin1Char('0')), it.value().value_or(Moeda())});
    const ResultadoOutrosCreditos outros =
        calcularOutrosCreditos(f.periodo, detalhe, e.recolhido.value(7), e.recolhido.value(10));
    for (const auto &[numero, l] : {std::pair{7, outros.linha07}, std::pair{10, outros.linha10}}) {
        // Elsewhere the line is the user's, or the payments computation's to clear.
        if (!l || !apuradoDoDetalhe(numero, f.regime, f.periodo))
            continue;
        f.linha(numero, colunaRecolhimento::Apurado, l->apurado);
        f.linha(numero, colunaRecolhimento::ARecolher, l->aRecolher);
    }

    if (FecopCalculado.contem(f.periodo)) {
        const ResultadoFecop fecop = Calcula_FECOP(f.regime, f.periodo, e.fecopEspecial, f.valor(item::FecopEntradas),
                                                   f.valor(item::FecopSaidas), f.valor(item::Base51));
        if (fecop.linha12)
            ambasAsColunas(f, 12, *fecop.linha12);
    }
}

}  // namespace

namespace {

ResultadoApuracao executar(const EntradaApuracao &entrada, const std::function<void(int)> &progresso)
{
    const std::function<void(int)> avancar = progresso ? progresso : [](int) {};
    Folha f(entrada);
    switch (entrada.alcance) {
    case AlcanceApuracao::Completa:
        avancar(10);
        if (!entrada.fichaIncentivo)
            f.escrever(item::DeducoesIncentivos, Moeda());
        limparPeloLayout(f);
        acumular(f, avancar);
        totalDebitos(f);
        totalCreditos(f);
        impostoDevido(f);
        linhasDeRecolhimento(f);
        avancar(100);
        break;
    case AlcanceApuracao::ImpostoDevido:
        impostoDevido(f);
        break;
    case AlcanceApuracao::ZerarSimples:
        for (int i : ItensZeradosSimples)
            f.escrever(i, Moeda());
        f.zerarDetalhe();
        break;
    }
    return f.r;
}

}  // namespace

ResultadoApuracao apurar(const EntradaApuracao &entrada, const std::function<void(int)> &progresso)
{
    if (entrada.alcance != AlcanceApuracao::Completa)
        return executar(entrada, progresso);
    // A first pass only notes the sums the run takes from the documents; they are then taken one
    // query per table, and the run proper reads them from there.
    SomasAgrupadas somas(entrada.chave);
    executar(entrada, {});
    somas.consultar();
    return executar(entrada, progresso);
}

std::optional<EntradaApuracao> entradaGuardada(const ChaveDeclaracao &chave, Regime regime)
{
    EntradaApuracao e;
    e.chave = chave;
    e.regime = regime;
    const int periodo = chave.periodo.numero();
    try {
        const QVariantList ie{chave.ie};
        const QString tabela = QStringLiteral("PELK_CONTRIBUINTE");
        const QString condicao = QStringLiteral("IE = ?");
        const QString komr = ModPelk::Busca_Nome_Geral(QStringLiteral("[KOMR]"), tabela, condicao, ie);
        e.komr = komr.trimmed().toInt();
        e.fecopEspecial = ModPelk::Busca_Nome_Geral(QStringLiteral("[FecopEspecial]"), tabela, condicao, ie).trimmed()
                          == QLatin1String("1");
        // The incentive sheet is shown for regime 1 unless the taxpayer has no incentive ("2").
        e.fichaIncentivo = regime == Regime::Normal && komr != QLatin1String("2");

        QList<int> detalhe;
        for (const LinhaCredito &l : linhasOutrosCreditos(periodo, lerOcorrenciasCredito()))
            detalhe.append(l.item);
        const QList<int> caixas = itensComCaixa();
        const auto guardados = formulario::lerValores(chave, caixas + detalhe);
        if (!guardados)
            return std::nullopt;
        for (int i : caixas)
            e.itens.insert(i, guardados->value(i).arredondada());
        for (int i : detalhe)
            e.detalhe.insert(i, guardados->contains(i) ? std::optional<Moeda>(guardados->value(i)) : std::nullopt);
        // Where the detail feeds item 023, item 023 is its total.
        if (regime != Regime::Microempresa && regime != Regime::AtacadistaEntradas && regime != Regime::Medicamento
            && regime != Regime::AtacadistaSaidas) {
            Moeda total;
            for (const auto &v : std::as_const(e.detalhe))
                total += v.value_or(Moeda());
            e.itens.insert(item::OutrosCreditos, total);
        }
    } catch (const ProgramaEncerrado &) {
        throw;
    } catch (...) {
        tratarErro(QStringLiteral("Apuracao"), QStringLiteral("entradaGuardada"), __LINE__);
        return std::nullopt;
    }
    return e;
}

QMap<int, Moeda> itensParaGravar(int periodo, const QMap<int, Moeda> &caixas,
                                 const QMap<int, std::optional<Moeda>> &detalhe)
{
    QMap<int, Moeda> valores;
    for (int n = 1; n <= 57; ++n)
        valores.insert(n, Moeda());
    for (int n : itensComCaixa())
        valores.insert(n, caixas.value(n));
    const QList<int> doPeriodo = itensOutrosCreditos(periodo);
    for (int n : doPeriodo) {
        if (detalhe.contains(n))
            valores.insert(n, detalhe.value(n).value_or(Moeda()));
        else
            valores.remove(n);
    }
    return valores;
}

std::optional<QString> recusaAtacadista(Regime regime, int periodo, const QMap<int, Moeda> &caixas)
{
    if (regime != Regime::AtacadistaEntradas)
        return std::nullopt;
    const Moeda entradas = caixas.value(item::Faturamento);
    if (entradas >= caixas.value(item::Base50) + caixas.value(item::Base51))
        return std::nullopt;
    return textoAvisoAtacadista(periodo, entradas.padrao());
}

ResultadoGravacao gravarApuracao(const ChaveDeclaracao &chave, Regime regime, const ResultadoApuracao &resultado)
{
    const int periodo = chave.periodo.numero();
    if (const auto recusa = recusaAtacadista(regime, periodo, resultado.itens))
        return {false, *recusa};
    const ResultadoGravacao gravado =
        formulario::gravarValores(chave, itensParaGravar(periodo, resultado.itens, resultado.detalhe));
    if (!gravado.ok)
        return gravado;
    if (!ModPelk::MudaEstadoDeclaracao(chave, QStringLiteral("1")))
        return {false, QString()};
    return gravado;
}

ResultadoGravacao apurarEGravar(const ChaveDeclaracao &chave, Regime regime, const std::function<void(int)> &progresso)
{
    const auto entrada = entradaGuardada(chave, regime);
    if (!entrada)
        return {false, QString()};
    return gravarApuracao(chave, regime, apurar(*entrada, progresso));
}

}  // namespace pelk::apuracao
