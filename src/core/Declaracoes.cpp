// Declaration header rows: does a declaration exist (and in which state), create it, and
// record its state, assessment version and regime.
#include "ModPelk.h"
#include "Erro.h"
#include "Mensagens.h"

namespace ModPelk {

namespace {

// [IE] as a bare number, period and type quoted. An IE that is not a number makes the
// statement fail instead of changing what it selects.
QString condicaoChave(const QString &ie, const QString &periodo, const QString &tipo)
{
    const QString n = ie.trimmed();
    if (!NumeroSimples(n))
        PELK_RAISE(0x80040E14u, QStringLiteral("ModPelk"), QStringLiteral("Inscrição estadual inválida: '") + ie + QLatin1Char('\''));
    return QStringLiteral("[IE] = ") + n + QStringLiteral(" And [PERIODO] = ") + SqlTexto(periodo)
           + QStringLiteral(" And [TIPO_DECLARACAO] = ") + SqlTexto(tipo);
}

}  // namespace

bool BuscarDeclaracao(const QString &ie, const QString &periodo, const QString &tipo, qint16 modo)
{
    bool achou = false;
    Recordset rs;
    try {
        strEstado.clear();
        AbreTabela(QStringLiteral("SELECT * FROM PELK_DECLARACAO WHERE ") + condicaoChave(ie, periodo, tipo), rs);
        if (!rs.aberto())
            PELK_RAISE(3704u, QStringLiteral("Recordset"), QStringLiteral("Operação não permitida quando o objeto está fechado."));
        if (!rs.eof()) {
            achou = true;
            strEstado = rs.texto(QStringLiteral("ESTADO"));
            const QString regime = rs.texto(QStringLiteral("REGIME"));
            FechaRS(rs);
            // A read-only declaration (state "3") is never written, its regime included.
            const bool somenteLeitura = strEstado.trimmed() == QLatin1String("3");
            if (modo != 2 && regime != strRegime && !somenteLeitura) {
                // The declaration is assessed again under its new regime: record it on the row
                // just read (never on another declaration).
                Dec0003_bolMudouRegime = true;
                MudaRegimeDeclaracao(ie, periodo, tipo, strRegime);
            }
        }
    }
    PELK_TRAP("ModPelk", "BuscarDeclaracao")
    FechaRS(rs);
    return achou;
}

bool GravarDeclaracao(const QString &ie, const QString &periodo, const QString &tipo, QString &estado)
{
    bool resultado = false;
    Recordset rs;
    try {
        AbreTabela(QStringLiteral("SELECT * FROM PELK_DECLARACAO WHERE ") + condicaoChave(ie, periodo, tipo), rs);
        if (!rs.aberto())
            PELK_RAISE(3704u, QStringLiteral("Recordset"), QStringLiteral("Operação não permitida quando o objeto está fechado."));
        if (estado.isEmpty())
            estado = QStringLiteral("1");
        if (!rs.eof()) {
            resultado = true;
        } else if (strRegime.trimmed().isEmpty()) {
            // A header without a regime could never be assessed or filed.
            pelk::MsgBox(QStringLiteral("Regime de apuração não informado. A declaração não foi gravada."),
                         pelk::Botoes::Ok, pelk::Icone::Exclamacao, QStringLiteral("Aviso do Sistema"));
        } else {
            FechaRS(rs);
            qint16 n = 0;
            n = CriaColuna(QStringLiteral("[IE]"), ie.trimmed(), n, 0);
            n = CriaColuna(QStringLiteral("[PERIODO]"), periodo.trimmed(), n, 1);
            n = CriaColuna(QStringLiteral("[TIPO_DECLARACAO]"), QString::number(qint64(Val(tipo))), n, 1);
            n = CriaColuna(QStringLiteral("[ESTADO]"), estado, n, 1);
            n = CriaColuna(QStringLiteral("[REGIME]"), strRegime, n, 1);
            intQtdColunas = n;
            resultado = ExecutarQuery(PreparaInsert(QStringLiteral("PELK_DECLARACAO")));
        }
    }
    PELK_TRAP("ModPelk", "GravarDeclaracao")
    FechaRS(rs);
    return resultado;
}

bool MudaEstadoDeclaracao(const QString &ie, const QString &periodo, const QString &tipo, const QString &estado)
{
    try {
        return ExecutarQuery(QStringLiteral("UPDATE PELK_DECLARACAO SET VersaoApuracao = ")
                             + QString::number(VersaoPrograma.toInt()) + QStringLiteral(", ESTADO = ") + SqlTexto(estado)
                             + QStringLiteral(" WHERE ") + condicaoChave(ie, periodo, tipo));
    }
    PELK_TRAP("ModPelk", "MudaEstadoDeclaracao")
    return false;
}

bool MudaRegimeDeclaracao(const QString &ie, const QString &periodo, const QString &tipo, const QString &regime)
{
    try {
        return ExecutarQuery(QStringLiteral("UPDATE PELK_DECLARACAO SET REGIME = ") + SqlTexto(regime)
                             + QStringLiteral(" WHERE ") + condicaoChave(ie, periodo, tipo));
    }
    PELK_TRAP("ModPelk", "MudaRegimeDeclaracao")
    return false;
}

}  // namespace ModPelk
