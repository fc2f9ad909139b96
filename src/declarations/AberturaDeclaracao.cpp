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
const QChar CR = QLatin1Char('\r');

// The IE as the number the tables hold; 0 (no taxpayer has it) when it is not one.
qint64 numeroIe(const QString &ie)
{
    static const QRegularExpression digitos(QStringLiteral("^\\d{1,15}$"));
    const QString t = ie.trimmed();
    return digitos.match(t).hasMatch() ? t.toLongLong() : 0;
}

// A month and year that the period box may hold: two digits, "/" or "-", four digits.
QDate primeiroDia(const QString &texto)
{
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
    r.texto = texto;
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return r;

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
        periodo = m.captured(1) + QLatin1Char('/') + QString::number(aa < 30 ? 2000 + aa : 1900 + aa);
    } else if (t.size() == 6) {
        periodo = t.left(2) + QLatin1Char('/') + t.right(4);
        if (!primeiroDia(periodo).isValid())
            return recusar(QStringLiteral("Período Invalido."));
    } else {
        periodo = texto;
    }

    const QDate inicio = primeiroDia(periodo.trimmed());
    if (!inicio.isValid())
        return recusar(QStringLiteral("Periodo Inválido!"));
    const QDate limite = hoje.addDays(40);
    if (inicio > limite)
        return recusar(QStringLiteral("Período Inválido. Período não poder ser maior que ") + mesAno(limite));
    r.texto = mesAno(inicio);
    return r;
}

QString chavePeriodo(const QString &texto)
{
    static const QRegularExpression re(QStringLiteral("^(\\d{2})/(\\d{4})$"));
    const auto m = re.match(texto);
    if (!m.hasMatch())
        return QString();
    const int mes = m.captured(1).toInt();
    if (mes < 1 || mes > 12 || m.captured(2).toInt() < 1)
        return QString();
    return m.captured(2) + m.captured(1);
}

// ---- regime, IE ---------------------------------------------------------------------------

QString recusaRegimePeriodo(const QString &regime, const QString &chave)
{
    struct Janela {
        const char *regime;
        bool antes;          // refused before the bound (else after it)
        const char *limite;
        const char *nome;
    };
    // In this order; the first that applies refuses.
    static const Janela janelas[] = {
        {"2", false, "200706", "MICROEMPRESA"},
        {"5", true, "200707", "SIMPLES NACIONAL"},
        {"6", true, "200806", "MEDICAMENTOS - DEC. 13064"},
        {"6", false, "201003", "MEDICAMENTOS - DEC. 13064"},
        {"4", false, "201601", "CONSTRUTORA"},
        {"3", false, "201512", "ATACADISTA ENTRADAS"},
        {"7", true, "201412", "ATACADISTA SAÍDAS"},
    };
    for (const Janela &j : janelas) {
        if (regime != QLatin1String(j.regime))
            continue;
        const QString limite = QLatin1String(j.limite);
        if (j.antes ? chave < limite : chave > limite)
            return QStringLiteral("Período Inválido! Para declarações com regime de apuração '")
                   + QString::fromUtf8(j.nome) + QStringLiteral("'.");
    }
    return QString();
}

bool ieValida(const QString &ie)
{
    static const QRegularExpression nove(QStringLiteral("^\\d{9}$"));
    if (!nove.match(ie).hasMatch())
        return false;
    return ModPelk::GenDV(ie.left(8), 9) == ie.at(8).digitValue();
}

int BuscarRegimeAnterior(const QString &ie)
{
    int regime = 0;
    Recordset rs;
    try {
        const QVariantList p{numeroIe(ie)};
        if (ModPelk::AbreTabela(QStringLiteral("SELECT IE, PERIODO, REGIME, TIPO_DECLARACAO FROM PELK_DECLARACAO "
                                               "WHERE IE = ? AND PERIODO >= '200701' "
                                               "ORDER BY PERIODO DESC, TIPO_DECLARACAO DESC"),
                                rs, p))
            regime = int(ModPelk::Val(rs.texto(QStringLiteral("REGIME"))));
        if (regime == 0
            && ModPelk::AbreTabela(QStringLiteral("SELECT TIPO FROM PELK_CONTRIBUINTE WHERE IE = ?"), rs, p))
            regime = int(ModPelk::Val(rs.texto(QStringLiteral("TIPO"))));
    }
    PELK_TRAP_SUPORTE("Dec0004", "BuscarRegimeAnterior")
    ModPelk::FechaRS(rs);
    return regime;
}

// ---- "Editar Declaração" -----------------------------------------------------------------

bool criarRetificadora(const QString &ie, const QString &chave)
{
    const QString falha = QStringLiteral("Erro na Gravação da Declaração");
    try {
        // Whatever goes wrong, half a copy is never kept: the guard rolls back unless confirmed.
        TransacaoLocal transacao;
        if (!transacao.valida()) {
            MsgBox(falha, Botoes::Ok, Icone::Exclamacao, Aviso);
            return false;
        }
        QString estado = QStringLiteral("0");
        // A refused header insert has been reported by the database layer.
        if (!ModPelk::GravarDeclaracao(ie, chave, QStringLiteral("2"), estado))
            return false;
        if (!Gerar_Substitutiva(ie, chave) || !transacao.confirmar()) {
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
        if (escolha.regime.isEmpty()) {
            MsgBox(QStringLiteral("Informe o Regime de Apuração"), Botoes::Ok, Icone::Exclamacao, Aviso);
            return ResultadoAbertura::FocoRegime;
        }
        if (escolha.periodo.trimmed().isEmpty()) {
            MsgBox(QStringLiteral("Informe um Período Válido"), Botoes::Ok, Icone::Exclamacao, Aviso);
            return ResultadoAbertura::Nada;
        }
        const QString chave = chavePeriodo(escolha.periodo);
        if (chave.isEmpty()) {
            MsgBox(QStringLiteral("Período Invalido."), Botoes::Ok, Icone::Exclamacao, Aviso);
            return ResultadoAbertura::Nada;
        }

        // The current declaration, kept even when a rule below refuses it.
        Contexto &contexto = Contexto::atual();
        const auto tipoEscolhido = tipoDeclaracaoDe(escolha.tipo);
        if (tipoEscolhido)
            contexto.definirDeclaracao(*Periodo::deChave(chave), *tipoEscolhido);
        else
            contexto.limparDeclaracao();
        const QString tipo = escolha.tipo.left(1);
        ModPelk::strRegime = escolha.regime.left(1);
        const QString ie = QString::number(contexto.ie());

        if (chave > QLatin1String("200701") && !ieValida(ie)) {
            MsgBox(QStringLiteral("Inscrição Estadual Inválida! Para fazer as novas declarações será") + CR
                       + QStringLiteral(" necessário um novo cadastro com a inscrição válida"),
                   Botoes::Ok, Icone::Exclamacao, Aviso);
            return ResultadoAbertura::Nada;
        }
        const QString recusa = recusaRegimePeriodo(ModPelk::strRegime, chave);
        if (!recusa.isEmpty()) {
            MsgBox(recusa, Botoes::Ok, Icone::Informacao, Aviso);
            return ResultadoAbertura::Nada;
        }

        // An existing declaration stored under another regime takes the chosen one here.
        const bool existe = ModPelk::BuscarDeclaracao(ie, chave, tipo, 0);
        if (!existe)
            ModPelk::strEstado.clear();
        contexto.setTipoTag(ModPelk::strEstado);

        if (tipo == QLatin1String("3")) {
            if (existe) {
                MsgBox(QStringLiteral("Declaração já gravada, utilize a opção Gerar Arquivo ") + CR
                           + QStringLiteral("para apresentação da declaração junta à Gerência Estadual"),
                       Botoes::Ok, Icone::Exclamacao, Aviso);
            } else {
                QString estado = QStringLiteral("2");
                if (ModPelk::GravarDeclaracao(ie, chave, QStringLiteral("3"), estado))
                    MsgBox(QStringLiteral("Declaração Gravada com Sucesso!"), Botoes::Ok, Icone::Exclamacao, Aviso);
            }
            return ResultadoAbertura::RecarregarLista;
        }

        if (tipo == QLatin1String("2") && !existe) {
            // Only asks whether the ORIGINAL exists: its own stored regime stays as it is.
            if (ModPelk::BuscarDeclaracao(ie, chave, QStringLiteral("1"), 2)) {
                const Resposta r = MsgBox(
                    QStringLiteral("Você possui uma declaração original para este período, deseja utilizar ") + CR
                        + QStringLiteral("os dados da original para fazer a Retificadora"),
                    Botoes::OkCancelar, Icone::Exclamacao);
                if (r != Resposta::Ok)
                    return ResultadoAbertura::AbrirFormulario;
                return criarRetificadora(ie, chave) ? ResultadoAbertura::RecarregarLista : ResultadoAbertura::Nada;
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
    PELK_TRAP("Dec0004", "Command1_Click")
    return ResultadoAbertura::Nada;
}

}  // namespace pelk::declaracoes
