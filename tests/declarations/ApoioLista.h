#pragma once
// Fixtures of the declaration list's tests: a taxpayer, declaration headers, and one row of
// every table a declaration owns, written with plain SQL; and readers that compare what a
// declaration holds table by table.
#include "ChaveDeclaracao.h"
#include "ModPelk.h"
#include "PelkTeste.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QStringList>

namespace pelk::teste::lista {

// 19.123.456-7: a well-formed IE.
inline const QString Ie = QStringLiteral("191234567");
inline const QString Cabecalho = QStringLiteral("19.123.456-7-EMPRESA TESTE");
inline constexpr qint64 IeNumero = 191234567;
// 19.123.456-0: the same with a wrong check digit.
inline const QString IeErrada = QStringLiteral("191234560");

// The key of the taxpayer's declaration of a period "YYYYMM" and type "1".."3".
inline ChaveDeclaracao chave(const QString &periodo, const QString &tipo, const QString &ie = Ie)
{
    return *ChaveDeclaracao::de(ie, periodo, tipo);
}

inline void contribuinte(const QString &ie = Ie, const QString &tipo = QStringLiteral("0"))
{
    executar(QStringLiteral("INSERT INTO PELK_CONTRIBUINTE (IE, NOME, DDDFONE, NUMFONE, EMAIL, TIPO, KOMR, ECF, "
                            "PRESTADOR, FecopEspecial, CNAE) VALUES (%1, 'EMPRESA TESTE', '91', '32221234', "
                            "'fiscal@empresa.com.br', %2, '2', '2', '2', '2', '4711302')")
                 .arg(ie, tipo.isNull() ? QStringLiteral("NULL") : ModPelk::SqlTexto(tipo)));
}

// A declaration header; a null regime or version is stored as Null.
inline void cabecalho(const QString &periodo, const QString &tipo, const QString &estado,
                      const QString &regime, const QString &ie = Ie, const QString &versao = QString())
{
    auto lit = [](const QString &v) { return v.isNull() ? QStringLiteral("NULL") : ModPelk::SqlTexto(v); };
    executar(QStringLiteral("INSERT INTO PELK_DECLARACAO (IE, PERIODO, TIPO_DECLARACAO, ESTADO, REGIME, "
                            "VersaoApuracao) VALUES (%1, '%2', '%3', %4, %5, %6)")
                 .arg(ie, periodo, tipo, lit(estado), lit(regime),
                      versao.isEmpty() ? QStringLiteral("NULL") : versao));
}

// The tables a declaration owns: name, period column, type column, type held as an integer.
struct TabelaDeclaracao {
    QString nome, periodo, tipo;
    bool anexo;
};

inline const QList<TabelaDeclaracao> &tabelas()
{
    static const QList<TabelaDeclaracao> t = {
        {QStringLiteral("PELK_NOTAS_FISCAIS"), QStringLiteral("PERIODO"), QStringLiteral("TIPO_DECLARACAO"), false},
        {QStringLiteral("PELK_NF_TRANSPORTE"), QStringLiteral("PERIODO"), QStringLiteral("TIPO_DECLARACAO"), false},
        {QStringLiteral("PELK_SERIED"), QStringLiteral("PERIODO"), QStringLiteral("TIPO_DECLARACAO"), false},
        {QStringLiteral("PELK_SERVICOS"), QStringLiteral("PERIODO"), QStringLiteral("TIPO_DECLARA"), false},
        {QStringLiteral("PELK_ECF"), QStringLiteral("PERIODO"), QStringLiteral("TIPO"), false},
        {QStringLiteral("PELK_ECF_Situacao_Tributaria"), QStringLiteral("PERIODO"), QStringLiteral("TIPO"), false},
        {QStringLiteral("PELK_Itens_Declaracao"), QStringLiteral("PERIODO"), QStringLiteral("TIPO_DECLARACAO"), false},
        {QStringLiteral("PELK_SerieD_Detalhe"), QStringLiteral("Periodo"), QStringLiteral("Tipo"), true},
        {QStringLiteral("PELK_ECF_Detalhe"), QStringLiteral("Periodo"), QStringLiteral("Tipo"), true},
        {QStringLiteral("PELK_ECF_Detalhe_R05"), QStringLiteral("Periodo"), QStringLiteral("Tipo"), true},
        {QStringLiteral("PELK_ZLogs"), QStringLiteral("Periodo"), QStringLiteral("Tipo"), true},
    };
    return t;
}

// One row (two in the invoices, a cancelled one among them) in every table of the
// declaration, with a value in every column. The header must exist.
inline void documentos(const QString &periodo, const QString &tipo, const QString &ie = Ie)
{
    const QString k = ie + QStringLiteral(", '") + periodo + QStringLiteral("', '") + tipo + QLatin1Char('\'');
    const QString ka = ie + QStringLiteral(", ") + periodo + QStringLiteral(", ") + tipo;
    executar(QStringLiteral(
        "INSERT INTO PELK_NOTAS_FISCAIS VALUES (%1, '1', 10, '01', '1', '0', 1102, '2015-07-03', 'PE', "
        "'11222333000181', 1000.5, 900.25, 800, 96, 10, 5, 12, 50, 9, 3, 7, 20, 1, 2, '2015-07-05', '0')").arg(k));
    executar(QStringLiteral(
        "INSERT INTO PELK_NOTAS_FISCAIS VALUES (%1, '2', 11, '01', '1', '0', 5102, '2015-07-04', 'QX', "
        "'11222333000181', 200, 200, 200, 34, 0, 0, 17, 0, 0, 0, 0, 0, 0, 0, NULL, '1')").arg(k));
    executar(QStringLiteral(
        "INSERT INTO PELK_NF_TRANSPORTE VALUES (%1, 12, '08', '1', '0', 5353, 'QX', '11222333000181', 300, 300, 36, "
        "0, 0, '2015-07-06', 1, '0', '2')").arg(k));
    executar(QStringLiteral(
        "INSERT INTO PELK_SERIED VALUES (%1, '02', 'D', '0', '2015-07-07', '0000001', '0000050', 500, 500, 0, 0, 0, "
        "17, '0')").arg(k));
    executar(QStringLiteral("INSERT INTO PELK_SERVICOS VALUES (%1, '1', '12345', '11222333000181', 10.5, 20.25)").arg(k));
    executar(QStringLiteral(
        "INSERT INTO PELK_ECF VALUES (%1, 3, 'BE0512SC5600000012', '2015-07-08', '2D', 100, 180, '0042', 1000, "
        "1450.5, 450.5, 61.2)").arg(k));
    executar(QStringLiteral(
        "INSERT INTO PELK_ECF_Situacao_Tributaria VALUES (%1, 3, '2015-07-08', '1700', 450.5, 76.58)").arg(k));
    executar(QStringLiteral("INSERT INTO PELK_Itens_Declaracao VALUES (%1, 40, 1234.56)").arg(k));
    executar(QStringLiteral(
        "INSERT INTO PELK_SerieD_Detalhe VALUES (%1, '02', 'D', '0', '2015-07-07', 1, 10, 10, 1.7, 0, 0, "
        "11222333000181)").arg(ka));
    executar(QStringLiteral(
        "INSERT INTO PELK_ECF_Detalhe VALUES (%1, 'BE0512SC5600000012', 7, 101, '2015-07-08', 50, 48, 8.16, 2, 0, "
        "1, 12345678909)").arg(ka));
    executar(QStringLiteral(
        "INSERT INTO PELK_ECF_Detalhe_R05 VALUES (%1, 'BE0512SC5600000012', 7, 101, 1, 'T17,00', 48, 8.16, 1)")
                 .arg(ka));
    executar(QStringLiteral(
        "INSERT INTO PELK_ZLogs VALUES (%1, 1, 1, 2, 'Diferença no ECF 3')").arg(ka));
}

// The declaration's rows of a table, every column but the type, as text ("∅" for Null),
// ordered; equal lists mean equal rows.
inline QStringList linhas(const TabelaDeclaracao &t, const QString &periodo, const QString &tipo,
                          const QString &ie = Ie)
{
    QSqlQuery q(ModPelk::cnnBanco.db());
    q.prepare(QStringLiteral("SELECT * FROM %1 WHERE IE = ? AND %2 = ? AND %3 = ?").arg(t.nome, t.periodo, t.tipo));
    q.addBindValue(ie.toLongLong());
    q.addBindValue(t.anexo ? QVariant(periodo.toLongLong()) : QVariant(periodo));
    q.addBindValue(t.anexo ? QVariant(tipo.toLongLong()) : QVariant(tipo));
    QStringList resultado;
    if (!q.exec())
        return {QStringLiteral("erro: ") + t.nome};
    while (q.next()) {
        QStringList campos;
        const QSqlRecord r = q.record();
        for (int i = 0; i < r.count(); ++i) {
            if (r.fieldName(i).compare(t.tipo, Qt::CaseInsensitive) == 0)
                continue;
            campos << (q.value(i).isNull() ? QStringLiteral("∅") : q.value(i).toString());
        }
        resultado << campos.join(QLatin1Char('|'));
    }
    resultado.sort();
    return resultado;
}

inline int contarCabecalhos(const QString &periodo, const QString &tipo, const QString &ie = Ie)
{
    return contar(QStringLiteral("SELECT count(*) FROM PELK_DECLARACAO WHERE IE = %1 AND PERIODO = '%2' "
                                 "AND TIPO_DECLARACAO = '%3'").arg(ie, periodo, tipo));
}

// Rows of the declaration in every table it owns, the header included.
inline int contarTudo(const QString &periodo, const QString &tipo, const QString &ie = Ie)
{
    int n = contarCabecalhos(periodo, tipo, ie);
    for (const TabelaDeclaracao &t : tabelas())
        n += int(linhas(t, periodo, tipo, ie).size());
    return n;
}

}  // namespace pelk::teste::lista
