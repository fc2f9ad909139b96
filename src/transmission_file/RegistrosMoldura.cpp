#include "RegistrosMoldura.h"
#include "ModPelk.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <functional>

namespace pelk::transmissao {

Resultado<int> escreverLinhasDaConsulta(SaidaLinhas &saida, const QString &tabela, const QString &sql,
                                        const QVariantList &parametros,
                                        const std::function<Campo(const QSqlQuery &)> &linha)
{
    QSqlQuery q(ModPelk::cnnBanco.db());
    // Each row is written once and never revisited, so the driver need not keep rows for scrolling
    // back; this must be set before prepare and exec to take effect.
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        return Falha{tabela, q.lastError().text()};
    // Values bind by position, so the list must follow the order of the statement's ? marks.
    for (const QVariant &p : parametros)
        q.addBindValue(p);
    if (!q.exec())
        return Falha{tabela, q.lastError().text()};
    int escritas = 0;
    while (q.next()) {
        const Campo l = linha(q);
        // Lines already written stay on the device, and the count so far is not returned with the
        // failure.
        if (!l.ok())
            return l.falha();
        const Resultado<bool> gravada = saida.escrever(l.valor());
        if (!gravada.ok())
            return gravada.falha();
        ++escritas;
    }
    // next() also answers false when fetching fails midway; without this check a result cut short
    // would count as a complete table.
    if (q.lastError().isValid())
        return Falha{tabela, q.lastError().text()};
    return escritas;
}

namespace {

// For records built without a query: one line, answering 1 when it reaches the sink.
Resultado<int> escreverUma(SaidaLinhas &saida, const Campo &linha)
{
    if (!linha.ok())
        return linha.falha();
    const Resultado<bool> gravada = saida.escrever(linha.valor());
    if (!gravada.ok())
        return gravada.falha();
    return 1;
}

// The start of both header forms; the IE goes as it is, so one that is not nine digits is refused
// rather than shifting every later field.
Linha inicioCabecalho(const ChaveDeclaracao &chave, const QDate &geracao, std::optional<Falha> &falha)
{
    Linha l;
    l << campo::literal(QStringLiteral("A")) << campo::literal(ModPelk::VersaoPrograma)
      << campo::data(QStringLiteral("geracao"), geracao, SeFaltar::Para);
    // The line is still built after a bad IE; callers must test falha before they use it.
    if (chave.ieTexto().size() != 9)
        falha = Falha{QStringLiteral("IE"), QStringLiteral("a inscrição %1 não tem nove dígitos").arg(chave.ieTexto())};
    l << campo::literal(chave.ieTexto()) << campo::literal(chave.periodoChave())
      << campo::literal(chave.tipoTexto());
    return l;
}

}  // namespace

Campo registroA(const ChaveDeclaracao &chave, const QDate &geracao, const QString &recibo)
{
    std::optional<Falha> falha;
    Linha l = inicioCabecalho(chave, geracao, falha);
    if (falha)
        return *falha;
    // The full header is the copy's 33 positions plus these 15 receipt positions, 48 in all.
    if (recibo.size() != 15)
        return Falha{QStringLiteral("recibo"), QStringLiteral("o número do recibo \"%1\" não tem quinze posições").arg(recibo)};
    l << campo::literal(recibo);
    return l.fechar(ComprimentoCabecalho);
}

Campo registroACopia(const ChaveDeclaracao &chave, const QDate &geracao)
{
    std::optional<Falha> falha;
    Linha l = inicioCabecalho(chave, geracao, falha);
    if (falha)
        return *falha;
    return l.fechar(ComprimentoCabecalhoCopia);
}

Resultado<int> escreverContribuinte(SaidaLinhas &saida, const ChaveDeclaracao &chave, Regime regime)
{
    const QString sql = QStringLiteral(
        "SELECT IE, [CNPJ/CPF], NOME, DDDFONE, NUMFONE, DDDFAX, NUMFAX, EMAIL, ECF, PRESTADOR, KOMR, CNAE"
        " FROM PELK_CONTRIBUINTE WHERE IE = ?");
    // Computed once outside the row callback, which captures them by reference; this is sound
    // because the query runs to its end inside this call.
    const QString periodo = chave.periodoChave();
    const QString regimeTexto = codigo(regime);
    // Each row matching the IE writes one S line.
    return escreverLinhasDaConsulta(saida, QStringLiteral("PELK_CONTRIBUINTE"), sql, {chave.ie},
                                    [&](const QSqlQuery &q) {
        // Every column as text, a missing one as an empty text: the taxpayer never stops the file.
        const auto col = [&](int i, const QString &nome, int largura) {
            const QVariant v = q.value(i);
            return campo::texto(nome, v.isNull() ? QVariant(QString()) : QVariant(v.toString()), largura,
                                SeFaltar::Branco);
        };
        Linha l;
        // The col indices follow the SELECT list, so the two must change together; REGIME is not a
        // column and is placed between EMAIL and ECF.
        l << campo::literal(QStringLiteral("S")) << col(0, QStringLiteral("IE"), 9)
          << col(1, QStringLiteral("CNPJ/CPF"), 14) << col(2, QStringLiteral("NOME"), 50)
          << col(3, QStringLiteral("DDDFONE"), 4) << col(4, QStringLiteral("NUMFONE"), 10)
          << col(5, QStringLiteral("DDDFAX"), 4) << col(6, QStringLiteral("NUMFAX"), 10)
          << col(7, QStringLiteral("EMAIL"), 50)
          << campo::texto(QStringLiteral("REGIME"), regimeTexto, 1, SeFaltar::Branco)
          << col(8, QStringLiteral("ECF"), 1) << col(9, QStringLiteral("PRESTADOR"), 1)
          << col(10, QStringLiteral("KOMR"), 1) << campo::literal(periodo)
          << col(11, QStringLiteral("CNAE"), 7);
        return l.fechar(ComprimentoContribuinte);
    });
}

Campo linhaItem(const QVariant &numero, const QVariant &valor)
{
    Linha l;
    l << campo::literal(QStringLiteral("I")) << campo::digitos(QStringLiteral("NUM_ITEM"), numero, 5, SeFaltar::Branco)
      << campo::valorEsquerda(QStringLiteral("VAL_ITEM"), valor, 15);
    return l.fechar(ComprimentoItem);
}

Resultado<int> escreverItens(SaidaLinhas &saida, const ChaveDeclaracao &chave)
{
    const QString sql = QStringLiteral(
        "SELECT NUM_ITEM, VAL_ITEM FROM PELK_Itens_Declaracao"
        " WHERE IE = ? AND PERIODO = ? AND TIPO_DECLARACAO = ? ORDER BY NUM_ITEM");
    // ORDER BY NUM_ITEM gives the items in ascending number.
    return escreverLinhasDaConsulta(saida, QStringLiteral("PELK_Itens_Declaracao"), sql, chave.parametros(),
                                    [](const QSqlQuery &q) { return linhaItem(q.value(0), q.value(1)); });
}

Campo registroZ(int contagem)
{
    Linha l;
    l << campo::literal(QStringLiteral("Z")) << campo::digitos(QStringLiteral("contagem"), contagem, 6, SeFaltar::Para);
    return l.fechar(ComprimentoTrailer);
}

Resultado<int> escreverTrailer(SaidaLinhas &saida)
{
    // The count is taken just before the trailer is written. For example, after A, one S and three
    // I, m_linhas is 5 and m_cabecalhos is 1, so 5 − 1 + 1 = 5, which counts the trailer itself.
    return escreverUma(saida, registroZ(saida.contagemTrailer()));
}

}  // namespace pelk::transmissao
