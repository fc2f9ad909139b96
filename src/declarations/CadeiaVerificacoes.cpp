// The chain of checks run by "Gerar Arquivo", the header readers only it uses, and the seam
// through which the annex gates join it.
#include "CadeiaVerificacoes.h"
#include "AberturaDeclaracao.h"
#include "VerificacoesInterno.h"

#include "Config.h"
#include "Contexto.h"
#include "Erro.h"
#include "ModPelk.h"

namespace pelk::declaracoes {

using namespace interno;

namespace {

// ---- the annex gates ------------------------------------------------------------------------

PortaoAnexo g_portaoEcf;
PortaoAnexo g_portaoSerieD;

// ---- progress -------------------------------------------------------------------------------

// Remembers whether a step left the display showing, so that the chain hides it only then.
class ProgressoAcompanhado : public IndicadorProgresso {
public:
    explicit ProgressoAcompanhado(IndicadorProgresso &destino) : m_destino(destino) {}
    void mostrar() override
    {
        m_visivel = true;
        m_destino.mostrar();
    }
    void definir(int percentual) override { m_destino.definir(percentual); }
    void ocultar() override
    {
        m_visivel = false;
        m_destino.ocultar();
    }
    bool visivel() const { return m_visivel; }

private:
    IndicadorProgresso &m_destino;
    bool m_visivel = false;
};

// ---- messages -------------------------------------------------------------------------------

const QString AbrirApuracao = QStringLiteral(
    "Você deve abrir a Declaração e clicar na ficha [Apuração do Imposto], antes de gerar o arquivo.");

Achados aviso(const QString &texto)
{
    return Achados::recusa(texto, Icone::Exclamacao);
}

Achados informacao(const QString &texto)
{
    return Achados::recusa(texto, Icone::Informacao);
}

bool digitos(const QString &t)
{
    for (QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return !t.isEmpty();
}

// ---- the steps ------------------------------------------------------------------------------

Achados regimeEscolhido(ExecucaoCadeia &x)
{
    // A box that names no regime is no choice: the same as an empty one.
    if (x.lida.regime)
        return Achados::ok();
    Achados a = aviso(AbrirApuracao);
    a.foco = Foco::Regime;
    return a;
}

Achados periodoInformado(ExecucaoCadeia &x)
{
    // Only a well-formed month goes on to the statements that follow.
    if (x.lida.periodo)
        return Achados::ok();
    return aviso(QStringLiteral("Informe um Período Válido"));
}

Achados declaracaoAtual(ExecucaoCadeia &x)
{
    Contexto &c = Contexto::atual();
    c.definirRegime(x.lida.regime);
    const auto chave = x.lida.chave(c.ie());
    if (!chave) {
        // A type box that names no type names no declaration either.
        c.limparDeclaracao();
        return aviso(QStringLiteral("Declaração não cadastrada"));
    }
    c.definirDeclaracao(chave->periodo, chave->tipo);
    x.declaracao.chave = *chave;
    x.declaracao.regime = x.lida.regime.value_or(Regime::Normal);
    return Achados::ok();
}

Achados periodoMinimo(ExecucaoCadeia &x)
{
    if (x.declaracao.chave.periodo.numero() < 200901)
        return informacao(QStringLiteral("Não é permitido declarações com período inferior a 01/2009!"));
    return Achados::ok();
}

Achados inscricaoEstadual(ExecucaoCadeia &x)
{
    if (ieValida(x.declaracao.chave.ie))
        return Achados::ok();
    return aviso(QStringLiteral("Inscrição Estadual Inválida! Para fazer as novas declarações será") + CR
                 + QStringLiteral(" necessário um novo cadastro com a inscrição válida"));
}

Achados periodoLiberado(ExecucaoCadeia &x)
{
    // A month may be filed once it is over: the month before the current one is the last.
    const QDate anterior = hoje().addMonths(-1);
    if (x.declaracao.chave.periodo.numero() > anterior.year() * 100 + anterior.month())
        return informacao(QStringLiteral("Período não liberado para Geração\\Envio de Arquivo! Aguardar a finalização "
                                         "do Período de referência."));
    return Achados::ok();
}

Achados janelaRegime(ExecucaoCadeia &x)
{
    static const struct {
        Regime regime;
        int ultimo;
        const char *nome;
    } janelas[] = {
        {Regime::Microempresa, 200706, "MICROEMPRESA"},
        {Regime::Medicamento, 201003, "MEDICAMENTOS - DEC. 13064"},
        {Regime::Construtora, 201601, "CONSTRUTORA"},
        {Regime::AtacadistaEntradas, 201512, "ATACADISTA ENTRADAS"},
    };
    const DeclaracaoExaminada &d = x.declaracao;
    for (const auto &j : janelas)
        if (d.regime == j.regime && d.chave.periodo.numero() > j.ultimo)
            return informacao(QStringLiteral("Período Inválido! Para declarações com regime de apuração '")
                              + QString::fromUtf8(j.nome) + QStringLiteral("'."));
    return Achados::ok();
}

bool originalOuRetificadora(const DeclaracaoExaminada &d)
{
    return d.chave.tipo == TipoDeclaracao::Original || d.chave.tipo == TipoDeclaracao::Retificadora;
}

Achados movimento(ExecucaoCadeia &x)
{
    const DeclaracaoExaminada &d = x.declaracao;
    if (!originalOuRetificadora(d) || ExisteMovimento(d.chave) != 0)
        return Achados::ok();
    return informacao(
        QStringLiteral("Declaração ORIGINAL ou RETIFICADORA sem registro de movimento! ") + CR
        + QStringLiteral("Para declarações do Tipo ORIGINAL ou RETIFICADORA é obrigatório informar movimento.") + CR
        + QStringLiteral("Para declarações sem movimento deve ser selecionado o Tipo 'SEM MOVIMENTO'."));
}

Achados telefone(ExecucaoCadeia &x)
{
    if (ValidarTelefone(x.declaracao.chave.ie))
        return Achados::ok();
    return informacao(QStringLiteral("Contribuinte com informações de contato inválida(s) para DDD e/ou Telefone no "
                                     "Cadastro da PELK ! ")
                      + CR + QStringLiteral("Para liberar a geração/envio do arquivo da declaração é obrigatório ") + CR
                      + QStringLiteral("o registro do DDD e Telefone do Contribuinte no Cadastro da PELK."));
}

Achados email(ExecucaoCadeia &x)
{
    if (ValidarEmail(x.declaracao.chave.ie))
        return Achados::ok();
    return informacao(QStringLiteral("Contribuinte com informações de contato inválida(s) para o campo Email no "
                                     "Cadastro da PELK ! ")
                      + CR + QStringLiteral("Para liberar a geração/envio do arquivo da declaração é obrigatório ") + CR
                      + QStringLiteral("o registro do Email do Contribuinte no Cadastro da PELK."));
}

Achados totalizadoresEcf(ExecucaoCadeia &x)
{
    return ValidarECFTotalizador(x.declaracao.chave);
}

Achados incentivo(ExecucaoCadeia &x)
{
    return ValidarIncentivoFiscal(x.declaracao.chave);
}

Achados documentos(ExecucaoCadeia &x)
{
    return ValidarNotaFiscais(x.declaracao.chave, x.declaracao.regime, x.progresso);
}

Achados energiaComunicacao(ExecucaoCadeia &x)
{
    x.declaracao.energiaComunicacao = ValidarEnergiaComunicacao(x.declaracao.chave.ie);
    x.energiaComunicacao = x.declaracao.energiaComunicacao;
    return Achados::ok();
}

Achados anexos(ExecucaoCadeia &x)
{
    if (x.declaracao.chave.periodo.numero() <= 201506)
        return Achados::ok();
    if (!portoesAnexosDisponiveis())
        return informacao(QStringLiteral("A conferência dos Anexos PELK (ECF e Saída Talão) não está disponível nesta "
                                         "instalação. ")
                          + CR
                          + QStringLiteral("Sem ela não é possível gerar o arquivo de declarações de período posterior "
                                           "a 06/2015."));
    const Achados ecf = g_portaoEcf(x.declaracao, x.progresso);
    if (!ecf.aprovado)
        return ecf;
    return g_portaoSerieD(x.declaracao, x.progresso);
}

Achados cadastrada(ExecucaoCadeia &x)
{
    if (ModPelk::BuscarDeclaracao(x.declaracao.chave, 2))
        return Achados::ok();
    return aviso(QStringLiteral("Declaração não cadastrada"));
}

Achados estado(ExecucaoCadeia &x)
{
    const DeclaracaoExaminada &d = x.declaracao;
    if (BuscarEstado(d.chave) != 0)
        return Achados::ok();
    if (d.regime != Regime::SimplesNacional)
        return informacao(AbrirApuracao);
    if (d.chave.periodo.numero() > 201002)
        return informacao(QStringLiteral("Você deve abrir a Declaração, antes de gerar o arquivo."));
    return informacao(QStringLiteral(
        "Você deve abrir a Declaração e clicar na ficha [Recolhimentos no Período], antes de gerar o arquivo."));
}

Achados versao(ExecucaoCadeia &x)
{
    const DeclaracaoExaminada &d = x.declaracao;
    if (!originalOuRetificadora(d) || VersaoApuracao(d.chave) == ModPelk::VersaoApuracao)
        return Achados::ok();
    if (d.regime != Regime::SimplesNacional)
        return informacao(QStringLiteral("Você deve abrir a Declaração e clicar na ficha [Apuração do Imposto], ") + CR
                          + QStringLiteral("para atualizar versão da Declaração antes de gerar o arquivo."));
    if (d.chave.periodo.numero() < 201003)
        return informacao(QStringLiteral("Você deve abrir a Declaração e clicar na ficha [Recolhimentos no Período], ")
                          + CR + QStringLiteral("para atualizar versão da Declaração antes de gerar o arquivo."));
    // SIMPLES NACIONAL from 03/2010 keeps no assessment of its own to bring up to date.
    return Achados::ok();
}

Achados regimeGravado(ExecucaoCadeia &x)
{
    const DeclaracaoExaminada &d = x.declaracao;
    const int gravado = BuscarRegime(d.chave);
    if (gravado == 0)
        return informacao(AbrirApuracao);
    if (gravado != int(d.regime))
        return informacao(
            QStringLiteral("Para alterar o Regime de Apuração você deve abrir a Declaração, antes de gerar o arquivo."));
    return Achados::ok();
}

// One column of the declaration's header row (Null when there is no row); a statement that
// cannot run raises.
QVariant colunaCabecalho(const char *coluna, const ChaveDeclaracao &chave)
{
    Recordset rs;
    consultarOuFalhar(QStringLiteral("SELECT %1 FROM PELK_DECLARACAO WHERE IE = ? AND PERIODO = ? "
                                     "AND TIPO_DECLARACAO = ?")
                          .arg(QLatin1String(coluna)),
                      rs, chave.parametros());
    return rs.eof() ? QVariant() : rs.valor(0);
}

}  // namespace

// ---- the chain ------------------------------------------------------------------------------

QList<EtapaCadeia> etapasGeracao()
{
    return {
        {QStringLiteral("Regime"), regimeEscolhido},
        {QStringLiteral("Periodo"), periodoInformado},
        {QStringLiteral("DeclaracaoAtual"), declaracaoAtual},
        {QStringLiteral("PeriodoMinimo"), periodoMinimo},
        {QStringLiteral("InscricaoEstadual"), inscricaoEstadual},
        {QStringLiteral("PeriodoLiberado"), periodoLiberado},
        {QStringLiteral("JanelaRegime"), janelaRegime},
        {QStringLiteral("ExisteMovimento"), movimento},
        {QStringLiteral("ValidarTelefone"), telefone},
        {QStringLiteral("ValidarEmail"), email},
        {QStringLiteral("ValidarECFTotalizador"), totalizadoresEcf},
        {QStringLiteral("ValidarIncentivoFiscal"), incentivo},
        {QStringLiteral("ValidarNotaFiscais"), documentos},
        {QStringLiteral("ValidarEnergiaComunicacao"), energiaComunicacao},
        {QStringLiteral("Anexos"), anexos},
        {QStringLiteral("BuscarDeclaracao"), cadastrada},
        {QStringLiteral("BuscarEstado"), estado},
        {QStringLiteral("VersaoApuracao"), versao},
        {QStringLiteral("BuscarRegime"), regimeGravado},
    };
}

CadeiaVerificacoes::CadeiaVerificacoes(QList<EtapaCadeia> etapas) : m_etapas(std::move(etapas)) {}

ResultadoCadeia CadeiaVerificacoes::executar(const EscolhaDeclaracao &entrada, IndicadorProgresso &progresso) const
{
    ProgressoAcompanhado acompanhado(progresso);
    ExecucaoCadeia x{entrada, lerEscolha(entrada), {}, acompanhado, std::nullopt};
    ResultadoCadeia r;
    for (const EtapaCadeia &etapa : m_etapas) {
        Achados a;
        try {
            a = etapa.executar(x);
        } catch (...) {
            // Reported, and the run ends refused: an error never lets a declaration through.
            tratarErro(QStringLiteral("Dec0004"), QStringLiteral("Command3_Click"), __LINE__);
            a = Achados::falhaJaInformada();
        }
        r.energiaComunicacao = x.energiaComunicacao;
        if (a.aprovado)
            continue;
        if (!a.mensagem.isEmpty())
            MsgBox(a.mensagem, Botoes::Ok, a.icone, a.titulo);
        if (!a.pergunta.isEmpty()
            && MsgBox(a.pergunta, Botoes::OkCancelar, Icone::Exclamacao) == Resposta::Ok) {
            // The user takes the warning: the step is done.
            if (acompanhado.visivel()) {
                acompanhado.definir(100);
                acompanhado.ocultar();
            }
            continue;
        }
        if (acompanhado.visivel())
            acompanhado.ocultar();
        r.etapa = etapa.nome;
        r.foco = a.foco;
        return r;
    }
    r.aprovada = true;
    return r;
}

// ---- header readers -------------------------------------------------------------------------

int BuscarEstado(const ChaveDeclaracao &chave)
{
    try {
        return int(ModPelk::Val(textoDeValor(colunaCabecalho("ESTADO", chave))));
    }
    PELK_TRAP_SUPORTE("Dec0004", "BuscarEstado")
    return 0;
}

int VersaoApuracao(const ChaveDeclaracao &chave)
{
    try {
        return int(ModPelk::Val(textoDeValor(colunaCabecalho("VersaoApuracao", chave))));
    }
    PELK_TRAP_SUPORTE("Dec0004", "VersaoApuracao")
    return 0;
}

int BuscarRegime(const ChaveDeclaracao &chave)
{
    try {
        const QString regime = textoDeValor(colunaCabecalho("REGIME", chave)).trimmed();
        return digitos(regime) ? regime.toInt() : 0;
    }
    PELK_TRAP_SUPORTE("Dec0004", "BuscarRegime")
    return 0;
}

int ValidarEnergiaComunicacao(qint64 ie)
{
    Recordset rs;
    try {
        consultarOuFalhar(QStringLiteral("SELECT CNAE FROM PELK_CONTRIBUINTE WHERE IE = ?"), rs, {ie});
        if (rs.eof())
            return 0;
        QString cnae = rs.texto(QStringLiteral("CNAE")).trimmed();
        if (!digitos(cnae))
            return 0;
        // A code stored without its leading zero gets it back: "600000" is 0600000.
        cnae = cnae.rightJustified(7, QLatin1Char('0'));
        const int tres = cnae.left(3).toInt(), dois = cnae.left(2).toInt();
        return (tres == 492 || tres == 511 || tres == 351 || dois == 60 || dois == 61) ? 1 : 0;
    }
    PELK_TRAP("Dec0004", "ValidarEnergiaComunicacao")
    return 0;
}

// ---- the annex gates ------------------------------------------------------------------------

void registrarPortoesAnexos(PortaoAnexo ecf, PortaoAnexo serieD)
{
    if (!ecf || !serieD)
        PELK_RAISE(ErroRegistroDuplicado, QStringLiteral("Dec0004"), QStringLiteral("Portão de anexo vazio"));
    if (g_portaoEcf || g_portaoSerieD)
        PELK_RAISE(ErroRegistroDuplicado, QStringLiteral("Dec0004"),
                   QStringLiteral("Portões dos anexos registrados duas vezes"));
    g_portaoEcf = std::move(ecf);
    g_portaoSerieD = std::move(serieD);
}

bool portoesAnexosDisponiveis()
{
    return bool(g_portaoEcf) && bool(g_portaoSerieD);
}

void removerPortoesAnexos()
{
    g_portaoEcf = nullptr;
    g_portaoSerieD = nullptr;
}

}  // namespace pelk::declaracoes
