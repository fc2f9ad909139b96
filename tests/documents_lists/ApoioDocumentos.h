#pragma once
// What the talão, transport and intermunicipal sheet tests share beyond ApoioListas.h: their
// tables emptied before the declaration is prepared again, the option buttons among the fields
// a test fills, a click on a list row, and the stored rows of any table.
#include "ApoioListas.h"

#include <QRadioButton>

namespace pelk::teste {

// The sheets' answers the tests wait for.
inline const QString Guardado = QStringLiteral("Dados Guardados com sucesso");
inline const QString Excluida = QStringLiteral("Nota Fiscal excluída com Sucesso");
inline const QString MsgSoma = QStringLiteral(
    "O somatório dos valores distribuídos nas situações tributárias não pode ser diferente da venda bruta");
inline const QString MsgMenor = QStringLiteral("Valor não pode ser menor que o inicial");

// The documents hang on the declaration: they go first.
inline void limparOutrosDocumentos()
{
    for (const char *t : {"PELK_SerieD_Detalhe", "PELK_SERIED", "PELK_NF_TRANSPORTE", "PELK_SERVICOS"})
        executar(QStringLiteral("DELETE FROM ") + QLatin1String(t));
}

inline std::unique_ptr<formulario::Dec0003> abrirNaFicha(int ficha, DadosDeclaracao d = DadosDeclaracao())
{
    limparOutrosDocumentos();
    auto f = abrirFichas(d);
    if (f)
        f->TabDec()->setCurrentIndex(ficha);
    return f;
}

// escrever(), and an option button chosen by "1".
inline void marcar(formulario::Dec0003 &f, const QString &nome, const QString &valor)
{
    if (auto *o = f.findChild<QRadioButton *>(nome)) {
        if (valor == QLatin1String("1"))
            o->setChecked(true);
        return;
    }
    escrever(f, nome, valor);
}

inline void preencherTudo(formulario::Dec0003 &f, const QList<QPair<QString, QString>> &valores)
{
    for (const auto &[nome, valor] : valores)
        marcar(f, nome, valor);
}

// A mouse click on a row of a list, as the user loads a document.
inline void clicar(ListView *lista, int linha)
{
    QCoreApplication::processEvents();  // the list is laid out before its rows have places
    const QRect r = lista->visualRect(lista->model()->index(linha, 0));
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, r.center());
    QCoreApplication::processEvents();
}

inline QStringList linhaDaLista(ListView *lista, int linha, int colunas)
{
    QStringList r;
    for (int c = 0; c < colunas; ++c)
        r << lista->text(linha, c);
    return r;
}

inline int linhas(const QString &tabela, const QString &condicao = QString())
{
    return contar(QStringLiteral("SELECT count(*) FROM ") + tabela
                  + (condicao.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condicao));
}

// Columns of the one stored row of the table matching the condition, joined by "|".
inline QString guardado(const QString &tabela, const QString &colunas, const QString &condicao = QStringLiteral("1=1"))
{
    QStringList partes;
    for (const QString &c : colunas.split(QLatin1Char(',')))
        partes << QStringLiteral("IFNULL(CAST(%1 AS TEXT),'')").arg(c.trimmed());
    return valor(QStringLiteral("SELECT ") + partes.join(QStringLiteral(" || '|' || ")) + QStringLiteral(" FROM ")
                 + tabela + QStringLiteral(" WHERE ") + condicao);
}

// A document typed and saved with `salvar`, then typed again with `mudancas` over it and saved
// again: both saves succeed, the second answered Guardado; `tabela` (a table's name) then holds
// `quantas` rows and the sheet's `lista` shows as many.
inline void gravarDuasVezes(formulario::Dec0003 &f, GravadorMensagens &msgs, bool (formulario::Dec0003::*salvar)(),
                            const QList<QPair<QString, QString>> &documento, const QString &mudancas,
                            const QString &tabela, ListView *lista, int quantas)
{
    preencherTudo(f, documento);
    QVERIFY((f.*salvar)());
    preencherTudo(f, campos(documento, mudancas));
    msgs.limpar();
    QVERIFY((f.*salvar)());
    QCOMPARE(msgs.textos(), QStringList{Guardado});
    QCOMPARE(linhas(tabela), quantas);
    QCOMPARE(lista->rowCount(), quantas);
}

}  // namespace pelk::teste
