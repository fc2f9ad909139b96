#pragma once
// Small database fixtures for the pre-submission checks: one taxpayer, the header of its
// declaration and the documents the checks read, written with plain SQL. Shared by the
// declarations' tests and by those that run "Gerar Arquivo" with the annexes.
#include "ModPelk.h"
#include "PelkTeste.h"
#include "Verificacoes.h"

#include <QString>
#include <QStringList>

namespace pelk::teste::fixtura {

// A well-formed IE: "19" + six digits + its check digit.
inline QString ie()
{
    static const QString base = QStringLiteral("19123456");
    return base + QString::number(ModPelk::GenDV(base, 9));
}
inline const QString PeriodoFixo = QStringLiteral("201404");
inline qint64 ieNumero()
{
    return ie().toLongLong();
}
// The key of the fixed declaration, or of another type or period of the same taxpayer.
inline ChaveDeclaracao chaveFixa(const QString &tipo = QStringLiteral("1"), const QString &periodo = PeriodoFixo)
{
    return *ChaveDeclaracao::de(ie(), periodo, tipo);
}

// SQL literal of an optional text ("NULL" for a null QString).
inline QString lit(const QString &v)
{
    return v.isNull() ? QStringLiteral("NULL") : ModPelk::SqlTexto(v);
}

struct Contribuinte {
    QString ddd = QStringLiteral("91");
    QString fone = QStringLiteral("32221234");
    QString email = QStringLiteral("fiscal@empresa.com.br");
    QString komr = QStringLiteral("2");
    QString cnae = QStringLiteral("4711302");
    void gravar(const QString &inscricao = ie()) const
    {
        executar(QStringLiteral("INSERT INTO PELK_CONTRIBUINTE (IE, NOME, DDDFONE, NUMFONE, EMAIL, TIPO, KOMR, CNAE) "
                                "VALUES (%1, 'EMPRESA TESTE', %2, %3, %4, '0', %5, %6)")
                     .arg(inscricao, lit(ddd), lit(fone), lit(email), lit(komr), lit(cnae)));
    }
};

struct Cabecalho {
    QString tipo = QStringLiteral("1");
    QString estado = QStringLiteral("1");
    QString regime = QStringLiteral("1");
    QString versao = QStringLiteral("216");   // "" for Null
    QString periodo = PeriodoFixo;
    void gravar() const
    {
        executar(QStringLiteral("INSERT INTO PELK_DECLARACAO (IE, PERIODO, TIPO_DECLARACAO, ESTADO, REGIME, "
                                "VersaoApuracao) VALUES (%1, '%2', '%3', %4, %5, %6)")
                     .arg(ie(), periodo, tipo, lit(estado), lit(regime),
                          versao.isEmpty() ? QStringLiteral("NULL") : versao));
    }
};

// An invoice of the entry (1) or exit (2) sheet; amounts as SQL numbers ("NULL" allowed).
struct Nota {
    QString tipo = QStringLiteral("2");
    int numero = 1;
    int cfop = 5102;
    QString cancelada = QStringLiteral("0");   // null QString: no value
    QString total = QStringLiteral("100");
    QString base = QStringLiteral("0");
    QString icms = QStringLiteral("0");
    QString isentas = QStringLiteral("0");
    QString outras = QStringLiteral("0");
    QString baseSubst = QStringLiteral("0");
    QString icmsSubst = QStringLiteral("0");
    QString tipoDeclaracao = QStringLiteral("1");
    QString periodo = PeriodoFixo;
    void gravar() const
    {
        executar(QStringLiteral(
                     "INSERT INTO PELK_NOTAS_FISCAIS (IE, PERIODO, TIPO_DECLARACAO, TIPO, NUM_NOTA, MODELO, SERIE, "
                     "SUB_SERIE, CFOP, DATAEMISSAO, UF_REMET_DEST, CNPJ_REMET_DEST, VAL_TOT_NOTA, VAL_BASE_CALCULO, "
                     "VAL_ICMS_CALC, VAL_ISENTAS, VAL_OUTRAS, VAL_BASE_SUBST, VAL_ICMS_SUBST, CANCELADA) VALUES "
                     "(%1, '%2', '%3', '%4', %5, '01', '1', '0', %6, '2014-04-10', 'QX', '11222333000181', "
                     "%7, %8, %9, %10, %11, %12, %13, %14)")
                     .arg(ie(), periodo, tipoDeclaracao, tipo, QString::number(numero), QString::number(cfop), total,
                          base, icms)
                     .arg(isentas, outras, baseSubst, icmsSubst, lit(cancelada)));
    }
};

struct Transporte {
    QString tipoOperacao = QStringLiteral("2");
    int numero = 1;
    QString cfop = QStringLiteral("5353");   // "NULL" allowed
    QString cancelada = QStringLiteral("0");
    void gravar() const
    {
        executar(QStringLiteral(
                     "INSERT INTO PELK_NF_TRANSPORTE (IE, PERIODO, TIPO_DECLARACAO, NUM_NOTA, MODELO, SERIE, SUB_SERIE, "
                     "CFOP, UF_DESTINATARIO, CNPJ_DESTINATARIO, VAL_TOT_NOTA, Cancelada, TipoOperacao) VALUES "
                     "(%1, '%2', '1', %3, '08', '1', '0', %4, 'QX', '11222333000181', 50, %5, %6)")
                     .arg(ie(), PeriodoFixo, QString::number(numero), cfop, lit(cancelada), lit(tipoOperacao)));
    }
};

struct SerieD {
    QString numInicio = QStringLiteral("1");
    QString cancelada = QStringLiteral("0");
    QString base = QStringLiteral("100");
    QString retido = QStringLiteral("0");
    void gravar() const
    {
        executar(QStringLiteral("INSERT INTO PELK_SERIED (IE, PERIODO, TIPO_DECLARACAO, MODELO, SERIE, SUB_SERIE, "
                                "DATAEMISSAO, NUMINICIO, NUMFIM, VAL_CONTABIL, VAL_BASE_CALCULO, VAL_ICMSRETIDO, "
                                "Cancelada) VALUES (%1, '%2', '1', '02', 'D', '0', '2014-04-10', '%3', '%3', 100, "
                                "%4, %5, %6)")
                     .arg(ie(), PeriodoFixo, numInicio, base, retido, lit(cancelada)));
    }
};

// A declaration item (assessment, incentive, payments…).
inline void item(int numero, const QString &valor, const QString &tipo = QStringLiteral("1"),
                 const QString &periodo = PeriodoFixo)
{
    executar(QStringLiteral("INSERT INTO PELK_Itens_Declaracao (IE, PERIODO, TIPO_DECLARACAO, NUM_ITEM, VAL_ITEM) "
                            "VALUES (%1, '%2', '%3', %4, %5)")
                 .arg(ie(), periodo, tipo, QString::number(numero), valor));
}

// A declaration that passes every check of "Gerar Arquivo": ORIGINAL, NORMAL, opened and
// assessed under the current version, with movement; its taxpayer (valid phone and e-mail, an
// activity bound to the annexes) is the one of the header strip.
inline void declaracaoPronta(const QString &periodo = PeriodoFixo)
{
    Contribuinte{}.gravar();
    Cabecalho c;
    c.periodo = periodo;
    c.gravar();
    item(1, QStringLiteral("100"), QStringLiteral("1"), periodo);
    definirContribuinte(ie());
}

// Records what the progress display was told, in order ("mostrar", "10", …, "ocultar").
class GravadorProgresso : public declaracoes::IndicadorProgresso {
public:
    void mostrar() override { eventos << QStringLiteral("mostrar"); }
    void definir(int p) override { eventos << QString::number(p); }
    void ocultar() override { eventos << QStringLiteral("ocultar"); }
    QStringList eventos;
};

}  // namespace pelk::teste::fixtura

// Documents as test data rows.
Q_DECLARE_METATYPE(pelk::teste::fixtura::Nota)
Q_DECLARE_METATYPE(pelk::teste::fixtura::SerieD)
Q_DECLARE_METATYPE(pelk::teste::fixtura::Transporte)
