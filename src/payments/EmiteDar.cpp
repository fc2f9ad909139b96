/*
 * Builds one DAR payment slip for a request and opens its preview. montarDar takes the taxpayer
 * and open period from the current Contexto and asks for a collection code. It then fills the
 * report's named fields with the request, the code's typeable line and a bar-code image. A missing
 * agency code or a refused collection code comes back as nullptr with a reason, before any report
 * exists. emitirDar wraps the build in a wait cursor, shows the reason on refusal, and otherwise
 * hands the report to the standard preview.
 */
#include "EmiteDar.h"

#include "CodigoArrecadacao.h"
#include "CodigoBarras.h"
#include "Contexto.h"
#include "Mensagens.h"
#include "ModPelk.h"
#include "RptDare.h"

#include <QApplication>
#include <QCursor>

namespace pelk::recolhimento {

namespace {

// Caption of every message box raised here.
const QString AvisoSistema = QStringLiteral("Aviso do Sistema");

// The hourglass while the slip is built, back to normal however the build ends.
class Ampulheta {
public:
    // The flag starts true, so one restore call matches this single setOverrideCursor.
    Ampulheta() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Ampulheta() { restaurar(); }
    // This can be called early, and the destructor calls it again. The flag makes the second call
    // a no-op, so the application's override-cursor stack is popped once per Ampulheta.
    void restaurar()
    {
        if (m_ativa)
            QApplication::restoreOverrideCursor();
        m_ativa = false;
    }

private:
    bool m_ativa = true;
};

}  // namespace

QString textoObservacaoDar(const QString &observacao)
{
    // Carriage return (13) separates the three parts. montarDar turns each one into a line feed
    // before filling box 09.
    const QChar cr(13);
    // An empty note still leaves a trailing CR after the second paragraph. A note "pago em dia"
    // ends the text with CR + "PAGO EM DIA".
    return QStringLiteral(" 1. Concessionários Distribuidores de Energia Elétrica, cujo prazo é até ")
           + QStringLiteral("o último dia útil do mês subsequente ao período de referência - Dec. nº 12.436/06, "
                            "Art. 10, I; ")
           + cr + QStringLiteral(" 2. Empresas Prestadoras de Serviços de Telecomunicações, cujo prazo é até o dia ")
           + QStringLiteral("10 (dez) de cada mês subsequente ao período de referência - Dec. nº 12.436/06, "
                            "Art. 10, II.")
           + cr + observacao.toUpper();
}

std::unique_ptr<RptDare> montarDar(const PedidoDar &pedido, QString *motivo)
{
    const Contexto &ctx = Contexto::atual();
    DadosDar dados;
    dados.ie = ctx.ie();
    // With no open period, a default-constructed Periodo is used rather than refusing the request.
    dados.periodo = ctx.periodoAberto().value_or(Periodo());
    dados.codigoReceita = pedido.codigoReceita;
    dados.valor = pedido.valor;
    // Checked before the collection code is built, so an unset agency code never reaches
    // montarCodigoArrecadacao.
    dados.codigoOrgao = codigoOrgaoConfigurado();
    // Unset, the user is told where to set it.
    if (dados.codigoOrgao.isEmpty()) {
        if (motivo)
            *motivo = textoOrgaoNaoConfigurado();
        return nullptr;
    }
    // The code is built from IE, period, revenue code, amount and agency code. A refusal's reason
    // is passed to the caller unchanged.
    const ResultadoCodigo r = montarCodigoArrecadacao(dados);
    if (!r.ok()) {
        if (motivo)
            *motivo = r.motivo();
        return nullptr;
    }
    const CodigoArrecadacao &c = r.codigo();

    // The taxpayer's document number is looked up by IE. Trimming turns a blank column into an
    // empty string, which leaves the Cnpj field empty instead of masked.
    const QString documento =
        ModPelk::Busca_Nome_Geral(QStringLiteral("[CNPJ/CPF]"), QStringLiteral("PELK_CONTRIBUINTE"),
                                  QStringLiteral("IE = ?"), {dados.ie})
            .trimmed();

    auto rpt = std::make_unique<RptDare>();
    // The report is initialised before any field is filled.
    rpt->inicializar();
    // The IE is printed as plain decimal digits and then passed through Mascara_Tudo for display.
    const QString ie = QString::number(dados.ie);
    rpt->preencher(QStringLiteral("lblTutuloVia01"), ModPelk::TituloPrograma);
    rpt->preencher(QStringLiteral("lblDescricaoReceita01"), pedido.descricaoReceita);
    // The name as the taxpayer record holds it, hyphens included.
    rpt->preencher(QStringLiteral("Nome"), ctx.nomeContribuinte().trimmed());
    rpt->preencher(QStringLiteral("Ruc"), ModPelk::Mascara_Tudo(ie));
    rpt->preencher(QStringLiteral("DataPagto"), textoVencimento(dados.periodo));
    // The engine breaks lines at line feeds; the CRs of the note text stand for them.
    rpt->preencher(QStringLiteral("Informa"), textoObservacaoDar(pedido.observacao).replace(QChar(13), QChar(10)));
    rpt->preencher(QStringLiteral("Documento"), QStringLiteral("0"));
    rpt->preencher(QStringLiteral("Parcela"), QString());
    rpt->preencher(QStringLiteral("Periodo"), dados.periodo.exibido());
    rpt->preencher(QStringLiteral("Receita"), dados.codigoReceita.trimmed());
    // Principal and Total are both the requested amount, because the adjustment, interest, fine
    // and fee fields are all filled with zero just below.
    rpt->preencher(QStringLiteral("Principal"), dados.valor.padrao());
    rpt->preencher(QStringLiteral("Total"), dados.valor.padrao());
    for (const char *zero : {"lblAtualizacaoMon01", "Juros", "Multa", "lblTaxa01"})
        rpt->preencher(QString::fromLatin1(zero), QStringLiteral("0,00"));
    // The same typeable line fills two fields.
    rpt->preencher(QStringLiteral("Linha1"), c.linhaDigitavel);
    rpt->preencher(QStringLiteral("LinhaDigitavel"), c.linhaDigitavel);
    rpt->preencher(QStringLiteral("Cnpj"), documento.isEmpty() ? QString() : ModPelk::Mascara_Tudo(documento));
    rpt->preencher(QStringLiteral("Endereco"), QString());
    rpt->preencher(QStringLiteral("Municipio"), QString());
    rpt->preencher(QStringLiteral("Cep"), QString());
    rpt->preencher(QStringLiteral("UF"), QStringLiteral("QX"));

    // The image is assigned even when drawing failed, so the slip is built without a picture. The
    // user is warned, but the slip is still returned.
    const QImage barras = desenharCodigoBarras(c.codigo);
    rpt->definirCodigoBarras(barras);
    if (barras.isNull())
        MsgBox(QStringLiteral("Erro na criação da imagem do Código de Barras. O seu boleto vai ser criado sem a "
                              "imagem. ")
                   + QStringLiteral("\r\n")
                   + QStringLiteral("Para corrigir dê permissão de alteração para seu usuário direto na unidade 'C:'"),
               Botoes::Ok, Icone::Exclamacao, AvisoSistema);
    return rpt;
}

relatorios::VisualizadorRelatorio *emitirDar(const PedidoDar &pedido, QWidget *pai)
{
    // Lives on the stack, so the cursor is restored even if montarDar throws.
    Ampulheta ampulheta;
    QString motivo;
    std::unique_ptr<RptDare> rpt = montarDar(pedido, &motivo);
    // Restored before any message box, so the box is not shown under the hourglass.
    ampulheta.restaurar();
    if (!rpt) {
        MsgBox(motivo, Botoes::Ok, Icone::Exclamacao, AvisoSistema);
        return nullptr;
    }
    // Ownership of the report moves to the preview, and the viewer it opens is returned.
    return impressoes::PadraoRelatorio::abrir(std::move(rpt), pai);
}

}  // namespace pelk::recolhimento
