// Declaration header rows: does a declaration exist (and in which state), create it, and
// record its state, assessment version and regime.
#include "ModPelk.h"
#include "ChaveDeclaracao.h"
#include "Contexto.h"
#include "Erro.h"
#include "Mensagens.h"

namespace ModPelk {

namespace {

using pelk::ChaveDeclaracao;
using pelk::Regime;

const QString CondicaoChave = QStringLiteral(" WHERE IE = ? AND PERIODO = ? AND TIPO_DECLARACAO = ?");

// A key that names no declaration (no IE, no period) raises: a header under IE 0 or an empty
// period could never be opened, filed or removed.
void exigirChave(const ChaveDeclaracao &chave)
{
    if (!chave.valida())
        PELK_RAISE(0x80040E14u, QStringLiteral("ModPelk"),
                   QStringLiteral("Chave de declaração inválida: '%1', '%2', '%3'")
                       .arg(chave.ieTexto(), chave.periodoChave(), chave.tipoTexto()));
}

void exigirAberto(const Recordset &rs)
{
    if (!rs.aberto())
        PELK_RAISE(3704u, QStringLiteral("Recordset"), QStringLiteral("Operação não permitida quando o objeto está fechado."));
}

bool buscar(const ChaveDeclaracao &chave, qint16 modo)
{
    exigirChave(chave);
    bool achou = false;
    Recordset rs;
    AbreTabela(QStringLiteral("SELECT ESTADO, REGIME FROM PELK_DECLARACAO") + CondicaoChave, rs, chave.parametros());
    exigirAberto(rs);
    if (!rs.eof()) {
        achou = true;
        strEstado = rs.texto(QStringLiteral("ESTADO"));
        const QString regime = rs.texto(QStringLiteral("REGIME"));
        FechaRS(rs);
        // A read-only declaration (state "3") is never written, its regime included.
        const bool somenteLeitura = strEstado.trimmed() == QLatin1String("3");
        if (modo != 2 && regime != strRegime() && !somenteLeitura) {
            // The declaration is assessed again under its new regime: record it on the row
            // just read (never on another declaration). Without a regime in the context there
            // is none to record, and the stored one stays.
            Dec0003_bolMudouRegime = true;
            if (const std::optional<Regime> novo = pelk::Contexto::atual().regime())
                MudaRegimeDeclaracao(chave, *novo);
        }
    }
    FechaRS(rs);
    return achou;
}

bool gravar(const ChaveDeclaracao &chave, std::optional<Regime> regime, QString &estado)
{
    exigirChave(chave);
    Recordset rs;
    AbreTabela(QStringLiteral("SELECT ESTADO FROM PELK_DECLARACAO") + CondicaoChave, rs, chave.parametros());
    exigirAberto(rs);
    if (estado.isEmpty())
        estado = QStringLiteral("1");
    const bool existe = !rs.eof();
    FechaRS(rs);
    if (existe)
        return true;
    if (!regime) {
        // A header without a regime could never be assessed or filed.
        pelk::MsgBox(QStringLiteral("Regime de apuração não informado. A declaração não foi gravada."),
                     pelk::Botoes::Ok, pelk::Icone::Exclamacao, QStringLiteral("Aviso do Sistema"));
        return false;
    }
    return ExecutarQuery(QStringLiteral("INSERT INTO PELK_DECLARACAO (IE, PERIODO, TIPO_DECLARACAO, ESTADO, REGIME) "
                                        "VALUES (?, ?, ?, ?, ?)"),
                         chave.parametros() + QVariantList{estado, pelk::codigo(*regime)});
}

bool mudaEstado(const ChaveDeclaracao &chave, const QString &estado)
{
    exigirChave(chave);
    return ExecutarQuery(QStringLiteral("UPDATE PELK_DECLARACAO SET VersaoApuracao = ?, ESTADO = ?") + CondicaoChave,
                         QVariantList{VersaoPrograma.toInt(), estado} + chave.parametros());
}

bool mudaRegime(const ChaveDeclaracao &chave, Regime regime)
{
    exigirChave(chave);
    return ExecutarQuery(QStringLiteral("UPDATE PELK_DECLARACAO SET REGIME = ?") + CondicaoChave,
                         QVariantList{pelk::codigo(regime)} + chave.parametros());
}

}  // namespace

bool BuscarDeclaracao(const ChaveDeclaracao &chave, qint16 modo)
{
    strEstado.clear();
    try {
        return buscar(chave, modo);
    }
    PELK_TRAP("ModPelk", "BuscarDeclaracao")
    return false;
}

bool GravarDeclaracao(const ChaveDeclaracao &chave, QString &estado)
{
    try {
        return gravar(chave, pelk::Contexto::atual().regime(), estado);
    }
    PELK_TRAP("ModPelk", "GravarDeclaracao")
    return false;
}

bool GravarDeclaracao(const ChaveDeclaracao &chave, Regime regime, QString &estado)
{
    try {
        return gravar(chave, regime, estado);
    }
    PELK_TRAP("ModPelk", "GravarDeclaracao")
    return false;
}

bool MudaEstadoDeclaracao(const ChaveDeclaracao &chave, const QString &estado)
{
    try {
        return mudaEstado(chave, estado);
    }
    PELK_TRAP("ModPelk", "MudaEstadoDeclaracao")
    return false;
}

bool MudaRegimeDeclaracao(const ChaveDeclaracao &chave, Regime regime)
{
    try {
        return mudaRegime(chave, regime);
    }
    PELK_TRAP("ModPelk", "MudaRegimeDeclaracao")
    return false;
}

}  // namespace ModPelk
