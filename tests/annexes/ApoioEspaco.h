#pragma once
// Fixtures of the annex workspace's tests: the declaration the header strip names, coupons,
// items and log rows written with plain SQL, and the workspace's controls by name.
#include "Dec0015.h"
#include "ListView.h"
#include "PelkTeste.h"

#include <QLabel>
#include <QLineEdit>
#include <QString>
#include <QTest>

namespace pelk::teste::espaco {

inline const QString Ie = QStringLiteral("191234567");
inline const QString PeriodoAnexo = QStringLiteral("201507");   // the header strip shows 07/2015
inline const QString Tipo = QStringLiteral("1");
// Another declaration of the same taxpayer: never touched by the workspace of the first.
inline const QString OutroPeriodo = QStringLiteral("201508");

inline void abrirDeclaracao()
{
    definirContribuinte(Ie);
    definirDeclaracao(QStringLiteral("07/2015"), Tipo);
}

// One coupon; a null CPF/CNPJ is stored as Null.
inline void cupom(const QString &serie, int ccf, int coo, const QString &data, const QString &liquido,
                  const QString &cpfCnpj = QStringLiteral("NULL"), const QString &periodo = PeriodoAnexo)
{
    executar(QStringLiteral("INSERT INTO PELK_ECF_Detalhe (IE, Periodo, Tipo, NFabricacao, CCFDocumento, "
                            "COODocumento, DataEmissao, ValorBruto, ValorLiquido, ValorICMS, ValorDesconto, "
                            "ValorAcrescimo, Obs, CPFCNPJ) VALUES (%1, %2, %3, '%4', %5, %6, '%7', %8 + 1, %8, "
                            "%8 / 10, 1, 0, 0, %9)")
                 .arg(Ie, periodo, Tipo, QString(serie).replace(QLatin1Char('\''), QStringLiteral("''")))
                 .arg(ccf)
                 .arg(coo)
                 .arg(data, liquido, cpfCnpj));
}

inline void item(const QString &serie, int ccf, int coo, int numero, const QString &liquido,
                 const QString &periodo = PeriodoAnexo)
{
    executar(QStringLiteral("INSERT INTO PELK_ECF_Detalhe_R05 (IE, Periodo, Tipo, NFabricacao, CCFDocumento, "
                            "COODocumento, Item, Totalizador, ValorLiquido, ValorICMS, Quantidade) VALUES "
                            "(%1, %2, %3, '%4', %5, %6, %7, 'T17,00', %8, 1.5, 2.5)")
                 .arg(Ie, periodo, Tipo, QString(serie).replace(QLatin1Char('\''), QStringLiteral("''")))
                 .arg(ccf)
                 .arg(coo)
                 .arg(numero)
                 .arg(liquido));
}

inline void log(int tipoDocumento, int sequencia, int tipoMensagem, const QString &mensagem,
                const QString &periodo = PeriodoAnexo)
{
    executar(QStringLiteral("INSERT INTO PELK_ZLogs (IE, Periodo, Tipo, TipoDocumento, Sequencia, TipoMensagem, "
                            "Mensagem) VALUES (%1, %2, %3, %4, %5, %6, '%7')")
                 .arg(Ie, periodo, Tipo)
                 .arg(tipoDocumento)
                 .arg(sequencia)
                 .arg(tipoMensagem)
                 .arg(QString(mensagem).replace(QLatin1Char('\''), QStringLiteral("''"))));
}

template <typename T>
T *controle(QWidget *w, const QString &nome)
{
    T *c = w->findChild<T *>(nome);
    if (!c)
        qWarning() << "no control" << nome;
    return c;
}

// Every cell of a list, row by row, columns joined by "|".
inline QStringList linhasLista(const ListView *l)
{
    QStringList r;
    for (int i = 0; i < l->rowCount(); ++i) {
        QStringList c;
        for (int j = 0; j < l->columnCount(); ++j)
            c << l->text(i, j);
        r << c.join(QLatin1Char('|'));
    }
    return r;
}

inline void clicarLinha(ListView *l, int linha)
{
    l->scrollTo(l->model()->index(linha, 0));
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualRect(l->model()->index(linha, 0)).center());
}

}  // namespace pelk::teste::espaco
