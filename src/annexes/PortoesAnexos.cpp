/*
 * Implements the two annex gates of declaration generation. Each gate shows the progress, runs its
 * cross-check to rebuild the log rows, then counts the rows of its document kind. A nonzero count
 * becomes a refusal carrying a three-part message and the count; a failure of either step is
 * reported through tratarErro and refuses. The ECF and series-D gates differ only in document
 * kind, texts and the record object whose check they call; registrarPortoes hands both to the
 * check chain.
 */
#include "PortoesAnexos.h"
#include "ConsultasAnexos.h"
#include "PELK_ECF_Detalhe.h"
#include "PELK_SerieD_Detalhe.h"

#include "Erro.h"

namespace pelk::anexos {

using declaracoes::Achados;
using declaracoes::DeclaracaoExaminada;
using declaracoes::IndicadorProgresso;

namespace {

const QChar CR = QLatin1Char('\r');

struct TextosPortao {
    const char *procedimento;
    QString primeira, segunda, terceira;
};

// Both text sets are built once, on the first call; any document kind other than Ecf gets the
// series-D texts.
const TextosPortao &textos(DocumentoAnexo documento)
{
    static const TextosPortao ecf{
        "ValidarECFAnexo",
        QStringLiteral("Foram encontrado(s) registro(s) inconsistentes na ECF Leitura Z vs Anexo ECF. "),
        QStringLiteral(" erro(s). Verifique na ficha Anexos ECF, através do botão Anexos PELK. "),
        QStringLiteral("Para gerar a Declaração é necessário antes fazer a correção e validação através da ficha "
                       "de Anexos ECF: ")};
    static const TextosPortao serieD{
        "ValidarSerieDAnexo",
        QStringLiteral("Foram encontrado(s) registro(s) inconsistentes na Saída Talão vs Anexo Saída Talão. "),
        QStringLiteral(" erro(s). Verifique na ficha Anexos Saída Talão, através do botão Anexos PELK. "),
        QStringLiteral("Para gerar a Declaração é necessário antes fazer a correção e validação através da ficha "
                       "de Anexos Saída Talão. ")};
    return documento == DocumentoAnexo::Ecf ? ecf : serieD;
}

// Kind 1 (an annex missing or incomplete) is tolerated in the first two months of the annexes
// and for the taxpayers who are not bound to them.
bool soDivergencias(const DeclaracaoExaminada &d)
{
    // The period as a number: 07/2015 compares as 201507.
    const int periodo = d.chave.periodo.numero();
    return periodo == 201507 || periodo == 201508 || d.energiaComunicacao == 1;
}

qint64 contarAchados(DocumentoAnexo documento, const DeclaracaoExaminada &d)
{
    QString erro;
    // The flag restricts the count to divergences; a failed count returns an empty optional and
    // may leave its reason in erro.
    const auto quantidade = contarLog(d.chave, DocumentoLog(int(documento)), soDivergencias(d), &erro);
    // The source names the procedure, e.g. "PELK.Dec0004.ValidarECFAnexo"; an empty reason is
    // replaced by a generic one.
    if (!quantidade)
        PELK_RAISE(ErroComponente, QStringLiteral("PELK.Dec0004.") + QLatin1String(textos(documento).procedimento),
                   erro.isEmpty() ? QStringLiteral("Contagem do registro de mensagens dos anexos falhou") : erro);
    return *quantidade;
}

}  // namespace

Achados portaoAnexo(DocumentoAnexo documento, const ConferenciaAnexo &conferencia, const DeclaracaoExaminada &d,
                    IndicadorProgresso &progresso)
{
    const TextosPortao &t = textos(documento);
    progresso.mostrar();
    progresso.definir(30);
    qint64 quantidade = 0;
    try {
        // Both the check and the count may raise; either lands in the catch below, before any
        // count is trusted.
        conferencia(d.chave);
        progresso.definir(70);
        quantidade = contarAchados(documento, d);
    } catch (...) {
        // A check that did not run to its end leaves a log that proves nothing: counting it
        // could let an inconsistent annex through, so the gate refuses.
        tratarErro(QStringLiteral("Dec0004"), QLatin1String(t.procedimento), __LINE__);
        return Achados::falhaJaInformada();
    }
    if (quantidade > 0) {
        // With 3 ECF findings the middle reads "Existe(m) 3 erro(s). Verifique na ficha Anexos
        // ECF…", lines separated by carriage returns.
        Achados a = Achados::recusa(t.primeira + CR + QStringLiteral("Existe(m) ") + QString::number(quantidade)
                                    + t.segunda + CR + t.terceira);
        a.quantidade = int(quantidade);
        return a;   // the chain hides the progress when it ends the run
    }
    // Only a clean gate finishes and hides the progress itself.
    progresso.definir(100);
    progresso.ocultar();
    return Achados::ok();
}

Achados ValidarECFAnexo(const DeclaracaoExaminada &d, IndicadorProgresso &progresso)
{
    return portaoAnexo(
        DocumentoAnexo::Ecf,
        [](const ChaveDeclaracao &chave) { PELK_ECF_Detalhe().ValidarECFDetalhe(chave); }, d,
        progresso);
}

Achados ValidarSerieDAnexo(const DeclaracaoExaminada &d, IndicadorProgresso &progresso)
{
    return portaoAnexo(
        DocumentoAnexo::SerieD,
        [](const ChaveDeclaracao &chave) { PELK_SerieD_Detalhe().ValidarSerieDDetalhe(chave); },
        d, progresso);
}

void registrarPortoes()
{
    // Both gates go to the chain in one call, ECF first.
    declaracoes::registrarPortoesAnexos(ValidarECFAnexo, ValidarSerieDAnexo);
}

}  // namespace pelk::anexos
