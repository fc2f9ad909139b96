/*
 * Carries out the steps of opening a declaration from the list, free of widgets. ajustarPeriodo
 * rewrites the period box's text, and abrirDeclaracao checks the list's choices in a fixed order
 * before any rule that may still refuse. It writes the regime, then the period and type, into the
 * shared Contexto, then decides by declaration type and by whether the declaration is stored which
 * result the list acts on. criarRetificadora writes the new header and the copied rows inside one
 * local transaction that is rolled back unless confirmed. Unexpected errors go to the module's
 * traps under "Dec0004".
 */
#include "AberturaDeclaracao.h"
#include "CopiaRetificadora.h"

#include "Contexto.h"
#include "Transacao.h"
#include "Erro.h"
#include "Mensagens.h"
#include "ModPelk.h"
#include "Recordset.h"

#include <QRegularExpression>

namespace pelk::declaracoes {

namespace {

const QString Aviso = QStringLiteral("Aviso do Sistema");
const QChar QuebraDeLinha = QLatin1Char('\r');

// A month and year that the period box may hold: two digits, "/" or "-", four digits.
QDate primeiroDia(const QString &texto)
{
    // The pattern checks only the shape: "13/2024" matches, but QDate(2024, 13, 1) is invalid,
    // which every caller treats as a refusal.
    static const QRegularExpression re(QStringLiteral("^(\\d{2})[/-](\\d{4})$"));
    const auto m = re.match(texto);
    if (!m.hasMatch())
        return QDate();
    return QDate(m.captured(2).toInt(), m.captured(1).toInt(), 1);
}

QString mesAno(const QDate &d)
{
    return d.toString(QStringLiteral("MM/yyyy"));
}

}  // namespace

// ---- the period box ---------------------------------------------------------------------

AjustePeriodo ajustarPeriodo(const QString &texto, const QDate &hoje)
{
    AjustePeriodo r;
    // The result starts as the typed text, so a blank box comes back unchanged and not refused.
    r.texto = texto;
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return r;

    // Each refusal empties the box and marks it refused; the lambda hands back a copy of r, so
    // callers can return it directly.
    auto recusar = [&r](const QString &mensagem) {
        r.texto.clear();
        r.mensagem = mensagem;
        r.recusado = true;
        return r;
    };

    QString periodo = t;
    if (t.size() == 4) {
        // Two-digit years 00 to 29 are read as 2000 to 2029, the others as 1930 to 1999.
        // Something that names no month is left as typed for the later steps to refuse.
        static const QRegularExpression mmaa(QStringLiteral("^(\\d{2})(\\d{2})$"));
        const auto m = mmaa.match(t);
        const int mes = m.hasMatch() ? m.captured(1).toInt() : 0;
        if (mes < 1 || mes > 12)
            return r;
        const int aa = m.captured(2).toInt();
        // "0524" gives aa 24, so "05/2024"; "0595" gives aa 95, so "05/1995".
        periodo = m.captured(1) + QLatin1Char('/') + QString::number(aa < 30 ? 2000 + aa : 1900 + aa);
    } else if (t.size() == 6) {
        // Six characters are read as two of month and four of year: "052024" becomes "05/2024",
        // while "5/2024" becomes "5//2024", fails the pattern and is refused with this branch's
        // own message.
        periodo = t.left(2) + QLatin1Char('/') + t.right(4);
        if (!primeiroDia(periodo).isValid())
            return recusar(QStringLiteral("Período Invalido."));
    } else {
        // Any other length goes on as typed and is trimmed only for the match below, so "05-2024"
        // and " 05/2024 " both pass.
        periodo = texto;
    }

    const QDate inicio = primeiroDia(periodo.trimmed());
    if (!inicio.isValid())
        return recusar(QStringLiteral("Periodo Inválido!"));
    // Only the period's first day is compared with the bound, so late in a month the month after
    // next can already pass; the refusal names the bound's own month.
    const QDate limite = hoje.addDays(40);
    if (inicio > limite)
        return recusar(QStringLiteral("Período Inválido. Período não poder ser maior que ") + mesAno(limite));
    // An accepted period is always written back from the date as "MM/yyyy", so "05-2024" shows as
    // "05/2024".
    r.texto = mesAno(inicio);
    return r;
}

// ---- regime, IE ---------------------------------------------------------------------------

QString recusaRegimePeriodo(Regime regime, const Periodo &periodo)
{
    struct Janela {
        Regime regime;
        bool antes;   // refused before the bound (else after it)
        int limite;
        const char *nome;
    };
    // In this order; the first that applies refuses.
    static const Janela janelas[] = {
        {Regime::Microempresa, false, 200706, "MICROEMPRESA"},
        {Regime::SimplesNacional, true, 200707, "SIMPLES NACIONAL"},
        {Regime::Medicamento, true, 200806, "MEDICAMENTOS - DEC. 13064"},
        {Regime::Medicamento, false, 201003, "MEDICAMENTOS - DEC. 13064"},
        {Regime::Construtora, false, 201601, "CONSTRUTORA"},
        {Regime::AtacadistaEntradas, false, 201512, "ATACADISTA ENTRADAS"},
        {Regime::AtacadistaSaidas, true, 201412, "ATACADISTA SAÍDAS"},
    };
    // Periods compare as yyyymm numbers: SIMPLES NACIONAL refuses 200706 (below 200707) and
    // accepts 200707.
    const int p = periodo.numero();
    // A regime may have several rows: MEDICAMENTOS is refused before 200806 and after 201003, so
    // 200806 to 201003 inclusive pass. A regime absent from the table is never refused.
    for (const Janela &j : janelas) {
        if (regime != j.regime)
            continue;
        if (j.antes ? p < j.limite : p > j.limite)
            return QStringLiteral("Período Inválido! Para declarações com regime de apuração '")
                   + QString::fromUtf8(j.nome) + QStringLiteral("'.");
    }
    return QString();
}

bool ieValida(qint64 ie)
{
    // Exactly nine digits: any value below 100000000 or above 999999999 fails before the check
    // digit is looked at.
    if (ie < 100000000 || ie > 999999999)
        return false;
    const QString t = QString::number(ie);
    // The digit that ModPelk::GenDV derives from the first eight digits must equal the value of
    // the ninth.
    return ModPelk::GenDV(t.left(8), 9) == t.at(8).digitValue();
}

int BuscarRegimeAnterior(qint64 ie)
{
    int regime = 0;
    Recordset rs;
    try {
        const QVariantList p{ie};
        if (ModPelk::AbreTabela(QStringLiteral("SELECT IE, PERIODO, REGIME, TIPO_DECLARACAO FROM PELK_DECLARACAO "
                                               "WHERE IE = ? AND PERIODO >= '200701' "
                                               "ORDER BY PERIODO DESC, TIPO_DECLARACAO DESC"),
                                rs, p))
            regime = int(ModPelk::Val(rs.texto(QStringLiteral("REGIME"))));
        // A REGIME that Val reads as 0 falls back to the taxpayer's registered TIPO, reusing the
        // same recordset and the same IE parameter.
        if (regime == 0
            && ModPelk::AbreTabela(QStringLiteral("SELECT TIPO FROM PELK_CONTRIBUINTE WHERE IE = ?"), rs, p))
            regime = int(ModPelk::Val(rs.texto(QStringLiteral("TIPO"))));
    }
    // After the trap the recordset is closed, and the regime found so far, possibly 0, is
    // returned.
    PELK_TRAP_SUPORTE("Dec0004", "BuscarRegimeAnterior")
    ModPelk::FechaRS(rs);
    return regime;
}

// ---- "Editar Declaração" -----------------------------------------------------------------

bool criarRetificadora(qint64 ie, const Periodo &periodo)
{
    const QString falha = QStringLiteral("Erro na Gravação da Declaração");
    try {
        // Whatever goes wrong, half a copy is never kept: the guard rolls back unless confirmed.
        TransacaoLocal transacao;
        if (!transacao.valida()) {
            MsgBox(falha, Botoes::Ok, Icone::Exclamacao, Aviso);
            return false;
        }
        ChaveDeclaracao retificadora;
        retificadora.ie = ie;
        retificadora.periodo = periodo;
        retificadora.tipo = TipoDeclaracao::Retificadora;
        // The new RETIFICADORA's header is written with state "0".
        QString estado = QStringLiteral("0");
        // A refused header insert has been reported by the database layer.
        if (!ModPelk::GravarDeclaracao(retificadora, estado))
            return false;
        // The row copy and the commit must both succeed; either failure rolls back the header
        // insert as well and shows the same message.
        if (!Gerar_Substitutiva(ie, periodo) || !transacao.confirmar()) {
            transacao.desfazer();
            MsgBox(falha, Botoes::Ok, Icone::Exclamacao, Aviso);
            return false;
        }
        return true;
    } catch (const ProgramaEncerrado &) {
        throw;
    } catch (...) {
        tratarErro(QStringLiteral("Dec0004"), QStringLiteral("Command1_Click"), __LINE__);
    }
    return false;
}

ResultadoAbertura abrirDeclaracao(const EscolhaDeclaracao &escolha)
{
    try {
        const EscolhaLida lida = lerEscolha(escolha);
        // Regime first, then whether a period was typed, then whether it parsed; these refusals
        // return before the context is written.
        if (!lida.regime) {
            MsgBox(QStringLiteral("Informe o Regime de Apuração"), Botoes::Ok, Icone::Exclamacao, Aviso);
            return ResultadoAbertura::FocoRegime;
        }
        if (!lida.periodoInformado) {
            MsgBox(QStringLiteral("Informe um Período Válido"), Botoes::Ok, Icone::Exclamacao, Aviso);
            return ResultadoAbertura::Nada;
        }
        if (!lida.periodo) {
            MsgBox(QStringLiteral("Período Invalido."), Botoes::Ok, Icone::Exclamacao, Aviso);
            return ResultadoAbertura::Nada;
        }

        // The current declaration, kept even when a rule below refuses it.
        Contexto &contexto = Contexto::atual();
        const Regime regime = *lida.regime;
        // The regime is stored before the type is checked, so a type box naming no type still
        // leaves it set.
        contexto.definirRegime(regime);
        const auto escolhida = lida.chave(contexto.ie());
        if (!escolhida) {
            // A type box that names no type names no declaration to open or create.
            contexto.limparDeclaracao();
            MsgBox(QStringLiteral("Declaração não cadastrada"), Botoes::Ok, Icone::Exclamacao, Aviso);
            return ResultadoAbertura::Nada;
        }
        const ChaveDeclaracao chave = *escolhida;
        contexto.definirDeclaracao(chave.periodo, chave.tipo);

        // The IE check applies only to periods after 200701; a declaration for 200701 or earlier
        // opens with any IE.
        if (chave.periodo.numero() > 200701 && !ieValida(chave.ie)) {
            MsgBox(QStringLiteral("Inscrição Estadual Inválida! Para fazer as novas declarações será") + QuebraDeLinha
                       + QStringLiteral(" necessário um novo cadastro com a inscrição válida"),
                   Botoes::Ok, Icone::Exclamacao, Aviso);
            return ResultadoAbertura::Nada;
        }
        const QString recusa = recusaRegimePeriodo(regime, chave.periodo);
        if (!recusa.isEmpty()) {
            MsgBox(recusa, Botoes::Ok, Icone::Informacao, Aviso);
            return ResultadoAbertura::Nada;
        }

        // An existing declaration stored under another regime takes the chosen one here.
        const bool existe = ModPelk::BuscarDeclaracao(chave, 0);
        // With nothing found, the shared strEstado is cleared so the type's tag gets an empty
        // state instead of what an earlier lookup left there.
        if (!existe)
            ModPelk::strEstado.clear();
        contexto.setTipoTag(ModPelk::strEstado);

        // A declaration without movement never opens the form: a stored one only gets the "Gerar
        // Arquivo" hint, a new one is written with state "2", and either way the list reloads,
        // even when that write did not succeed.
        if (chave.tipo == TipoDeclaracao::SemMovimentos) {
            if (existe) {
                MsgBox(QStringLiteral("Declaração já gravada, utilize a opção Gerar Arquivo ") + QuebraDeLinha
                           + QStringLiteral("para apresentação da declaração junta à Gerência Estadual"),
                       Botoes::Ok, Icone::Exclamacao, Aviso);
            } else {
                QString estado = QStringLiteral("2");
                if (ModPelk::GravarDeclaracao(chave, estado))
                    MsgBox(QStringLiteral("Declaração Gravada com Sucesso!"), Botoes::Ok, Icone::Exclamacao, Aviso);
            }
            return ResultadoAbertura::RecarregarLista;
        }

        // A new RETIFICADORA with a stored ORIGINAL: Ok copies it, while Cancel opens the empty
        // form. Without an ORIGINAL, Sim opens the form to fill it as a substitute and Não does
        // nothing.
        if (chave.tipo == TipoDeclaracao::Retificadora && !existe) {
            ChaveDeclaracao original = chave;
            original.tipo = TipoDeclaracao::Original;
            // Only asks whether the ORIGINAL exists: its own stored regime stays as it is.
            if (ModPelk::BuscarDeclaracao(original, 2)) {
                const Resposta r = MsgBox(
                    QStringLiteral("Você possui uma declaração original para este período, deseja utilizar ") + QuebraDeLinha
                        + QStringLiteral("os dados da original para fazer a Retificadora"),
                    Botoes::OkCancelar, Icone::Exclamacao);
                if (r != Resposta::Ok)
                    return ResultadoAbertura::AbrirFormulario;
                // A committed copy reloads the list rather than opening the form; a failed one
                // leaves the list alone.
                return criarRetificadora(chave.ie, chave.periodo) ? ResultadoAbertura::RecarregarLista
                                                                  : ResultadoAbertura::Nada;
            }
            const Resposta r = MsgBox(QStringLiteral("Não foi encontrada Declaração original para este periodo, "
                                                     "deseja preencher declaração como substituiva"),
                                      Botoes::SimNao, Icone::Exclamacao, Aviso);
            return r == Resposta::Sim ? ResultadoAbertura::AbrirFormulario : ResultadoAbertura::Nada;
        }

        // An ORIGINAL (existing or not) and an existing RETIFICADORA open in the form; the
        // header of a new one is written when the form first saves.
        return ResultadoAbertura::AbrirFormulario;
    }
    // An error caught here ends as Nada, so the list stays as it is.
    PELK_TRAP("Dec0004", "Command1_Click")
    return ResultadoAbertura::Nada;
}

}  // namespace pelk::declaracoes
