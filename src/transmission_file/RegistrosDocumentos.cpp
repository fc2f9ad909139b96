#include "RegistrosDocumentos.h"
#include "ModPelk.h"
#include "RegistrosMoldura.h"

#include <QDate>
#include <QSqlQuery>
#include <QStringList>

namespace pelk::transmissao {

namespace {

QVariant coluna(const QVariantMap &linha, const QString &nome)
{
    return linha.value(nome);   // absent: an invalid variant, which counts as null
}

// The document as the user knows it, for the failure's reason; a missing part reads "?".
QString parteDocumento(const QVariant &v)
{
    if (v.isNull())
        return QStringLiteral("?");
    if (v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble(), 'f', 0);
    return v.toString().trimmed();
}

QString dataDocumento(const QVariant &v)
{
    const QDate d = QDate::fromString(v.toString().left(10), QStringLiteral("yyyy-MM-dd"));
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : parteDocumento(v);
}

// The closed line, or its failure told with the record and the document it belongs to.
Campo fecharDocumento(const Linha &l, int comprimento, QChar registro, const QString &documento)
{
    const Campo c = l.fechar(comprimento);
    if (c.ok())
        return c;
    return Falha{c.falha().campo,
                 QStringLiteral("registro %1, %2: %3").arg(QString(registro), documento, c.falha().motivo)};
}

// Builds the fields of one row in order; `m` is the row, every writer names its column.
class Campos {
public:
    explicit Campos(const QVariantMap &m) : m_m(m) {}
    Campo texto(const QString &c, int largura, SeFaltar s) const { return campo::texto(c, coluna(m_m, c), largura, s); }
    Campo digitos(const QString &c, int largura, SeFaltar s) const { return campo::digitos(c, coluna(m_m, c), largura, s); }
    Campo valor(const QString &c, int largura, SeFaltar s) const { return campo::valor(c, coluna(m_m, c), largura, s); }
    Campo valorEsquerda(const QString &c) const { return campo::valorEsquerda(c, coluna(m_m, c), 15); }
    Campo data(const QString &c, SeFaltar s) const { return campo::data(c, coluna(m_m, c), s); }
    Campo codigo(const QString &c, const QString &seFaltar) const { return campo::codigo(c, coluna(m_m, c), seFaltar); }

private:
    const QVariantMap &m_m;
};

// Runs one table's query with the key bound and writes a line per row, handing each line to the
// sink before the next row is read.
Resultado<int> escreverDocumentos(SaidaLinhas &saida, const QString &tabela, const QStringList &colunas,
                                  const QString &colunaTipo, const QString &ordem, const QVariantList &parametros,
                                  Campo (*fazerLinha)(const QVariantMap &))
{
    QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE IE = ? AND PERIODO = ? AND %3 = ?")
                      .arg(colunas.join(QStringLiteral(", ")), tabela, colunaTipo);
    if (!ordem.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + ordem;
    return escreverLinhasDaConsulta(saida, tabela, sql, parametros, [&](const QSqlQuery &q) {
        QVariantMap linha;
        for (int i = 0; i < colunas.size(); ++i)
            linha.insert(colunas.at(i), q.value(i));
        return fazerLinha(linha);
    });
}

QStringList nomes(const char *lista)
{
    return QString::fromLatin1(lista).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

}  // namespace

Campo linhaNotaFiscal(const QVariantMap &m)
{
    const Campos f(m);
    Linha l;
    l << campo::literal(QStringLiteral("N")) << f.texto(QStringLiteral("TIPO"), 1, SeFaltar::Para)
      << f.digitos(QStringLiteral("NUM_NOTA"), 7, SeFaltar::Para) << f.texto(QStringLiteral("MODELO"), 2, SeFaltar::Para)
      << f.texto(QStringLiteral("SERIE"), 3, SeFaltar::Para) << f.texto(QStringLiteral("SUB_SERIE"), 1, SeFaltar::Para)
      << f.data(QStringLiteral("DataEmissao"), SeFaltar::Para) << f.data(QStringLiteral("DataEntrada"), SeFaltar::Branco)
      << f.texto(QStringLiteral("Cancelada"), 1, SeFaltar::Branco) << f.texto(QStringLiteral("CFOP"), 4, SeFaltar::Para)
      << f.texto(QStringLiteral("UF_REMET_DEST"), 2, SeFaltar::Para)
      << f.digitos(QStringLiteral("CNPJ_REMET_DEST"), 14, SeFaltar::Para);
    for (const QString &c : nomes("VAL_TOT_NOTA VAL_BASE_CALCULO VAL_ICMS_CALC VAL_ISENTAS VAL_OUTRAS VAL_ALIQUOTA"
                                  " VAL_BASE_SUBST VAL_ICMS_SUBST VAL_DESP_ACESSORIAS VAL_FRETE VAL_IPI"
                                  " VAL_IPI_ISENTOS VAL_IPI_OUTROS"))
        l << f.valor(c, 15, SeFaltar::Zeros);
    return fecharDocumento(l, ComprimentoNotaFiscal, QLatin1Char('N'),
                           QStringLiteral("nota fiscal %1").arg(parteDocumento(coluna(m, QStringLiteral("NUM_NOTA")))));
}

Campo linhaTransporte(const QVariantMap &m)
{
    const Campos f(m);
    Linha l;
    l << campo::literal(QStringLiteral("C")) << f.texto(QStringLiteral("TipoOperacao"), 1, SeFaltar::Para)
      << f.digitos(QStringLiteral("NUM_NOTA"), 7, SeFaltar::Para) << f.texto(QStringLiteral("MODELO"), 2, SeFaltar::Para)
      << f.texto(QStringLiteral("SERIE"), 3, SeFaltar::Para) << f.texto(QStringLiteral("SUB_SERIE"), 1, SeFaltar::Para)
      << f.data(QStringLiteral("Data_Emissao"), SeFaltar::Para) << f.texto(QStringLiteral("CFOP"), 4, SeFaltar::Para)
      << f.texto(QStringLiteral("UF_DESTINATARIO"), 2, SeFaltar::Para)
      << f.texto(QStringLiteral("CNPJ_DESTINATARIO"), 14, SeFaltar::Para)
      // The freight code goes as an amount of that many units: the reader divides by 100.
      << f.valor(QStringLiteral("FRETE"), 15, SeFaltar::Zeros) << f.codigo(QStringLiteral("Cancelada"), QStringLiteral("0"))
      << f.texto(QStringLiteral("TipoOperacao"), 1, SeFaltar::Para);
    for (const QString &c : nomes("VAL_TOT_NOTA VAL_BASE_CALCULO VAL_ICMS_CALC VAL_ISENTAS VAL_OUTRAS"))
        l << f.valor(c, 15, SeFaltar::Zeros);
    return fecharDocumento(l, ComprimentoTransporte, QLatin1Char('C'),
                           QStringLiteral("nota fiscal de transporte %1")
                               .arg(parteDocumento(coluna(m, QStringLiteral("NUM_NOTA")))));
}

Campo linhaSerieD(const QVariantMap &m)
{
    const Campos f(m);
    Linha l;
    l << campo::literal(QStringLiteral("T")) << f.texto(QStringLiteral("MODELO"), 2, SeFaltar::Para)
      << f.texto(QStringLiteral("SERIE"), 2, SeFaltar::Para) << f.texto(QStringLiteral("SUB_SERIE"), 2, SeFaltar::Para)
      << f.data(QStringLiteral("DataEmissao"), SeFaltar::Para) << f.digitos(QStringLiteral("NumInicio"), 7, SeFaltar::Para)
      << f.digitos(QStringLiteral("NumFim"), 7, SeFaltar::Para);
    for (const QString &c : nomes("Val_Contabil VAL_BASE_CALCULO VAL_ICMSRetido VAL_ISENTAS VAL_Outras VAL_ALIQUOTA"))
        l << f.valor(c, 15, SeFaltar::Zeros);
    l << f.codigo(QStringLiteral("Cancelada"), QStringLiteral("0"));
    return fecharDocumento(l, ComprimentoSerieD, QLatin1Char('T'),
                           QStringLiteral("notas da série D de %1 a %2")
                               .arg(parteDocumento(coluna(m, QStringLiteral("NumInicio"))),
                                    parteDocumento(coluna(m, QStringLiteral("NumFim")))));
}

Campo linhaServico(const QVariantMap &m)
{
    const Campos f(m);
    // The counterpart is kept as typed, mask included; the file wants its digits only.
    QVariantMap reduzida = m;
    const QVariant contraparte = coluna(m, QStringLiteral("CPFCNPJ"));
    if (!contraparte.isNull())
        reduzida.insert(QStringLiteral("CPFCNPJ"), ModPelk::tiratudo(contraparte.toString(), 0));
    Linha l;
    l << campo::literal(QStringLiteral("P")) << f.digitos(QStringLiteral("Cod_Serv"), 5, SeFaltar::Branco)
      << f.digitos(QStringLiteral("Cod_Munic"), 6, SeFaltar::Branco)
      << Campos(reduzida).digitos(QStringLiteral("CPFCNPJ"), 18, SeFaltar::Branco)
      << f.valorEsquerda(QStringLiteral("Val_Entrada")) << f.valorEsquerda(QStringLiteral("Val_Saida"));
    return fecharDocumento(l, ComprimentoServico, QLatin1Char('P'),
                           QStringLiteral("serviço %1 do município %2")
                               .arg(parteDocumento(coluna(m, QStringLiteral("Cod_Serv"))),
                                    parteDocumento(coluna(m, QStringLiteral("Cod_Munic")))));
}

Campo linhaLeituraZ(const QVariantMap &m)
{
    const Campos f(m);
    Linha l;
    l << campo::literal(QStringLiteral("E")) << f.digitos(QStringLiteral("NUMECF"), 5, SeFaltar::Para)
      << f.digitos(QStringLiteral("SERIEECF"), 20, SeFaltar::Branco) << f.data(QStringLiteral("DATAEMISSAO"), SeFaltar::Branco)
      << f.texto(QStringLiteral("MODELODOC"), 2, SeFaltar::Branco) << f.digitos(QStringLiteral("COOINICIAL"), 7, SeFaltar::Para)
      << f.digitos(QStringLiteral("COOFINAL"), 7, SeFaltar::Para) << f.digitos(QStringLiteral("NUMCRZ"), 5, SeFaltar::Branco);
    for (const QString &c : nomes("GTINICIODIA GTFIMDIA VENDABRUTA ICMSACUM"))
        l << f.valor(c, 15, SeFaltar::Para);
    return fecharDocumento(l, ComprimentoLeituraZ, QLatin1Char('E'),
                           QStringLiteral("leitura Z do ECF %1 de %2")
                               .arg(parteDocumento(coluna(m, QStringLiteral("NUMECF"))),
                                    dataDocumento(coluna(m, QStringLiteral("DATAEMISSAO")))));
}

Campo linhaSituacaoTributaria(const QVariantMap &m)
{
    const Campos f(m);
    Linha l;
    l << campo::literal(QStringLiteral("D")) << f.digitos(QStringLiteral("NUMECF"), 5, SeFaltar::Para)
      << f.data(QStringLiteral("DATAEMISSAO"), SeFaltar::Para) << f.texto(QStringLiteral("SITUACAO"), 10, SeFaltar::Branco)
      << f.valor(QStringLiteral("VALIMPOSTO"), 15, SeFaltar::Zeros) << f.valor(QStringLiteral("ICMSDEBITO"), 15, SeFaltar::Zeros);
    return fecharDocumento(l, ComprimentoSituacaoTributaria, QLatin1Char('D'),
                           QStringLiteral("situação %1 do ECF %2 de %3")
                               .arg(parteDocumento(coluna(m, QStringLiteral("SITUACAO"))),
                                    parteDocumento(coluna(m, QStringLiteral("NUMECF"))),
                                    dataDocumento(coluna(m, QStringLiteral("DATAEMISSAO")))));
}

Campo linhaAnexoSerieD(const QVariantMap &m)
{
    const Campos f(m);
    Linha l;
    l << campo::literal(QStringLiteral("R")) << f.texto(QStringLiteral("MODELO"), 2, SeFaltar::Para)
      << f.texto(QStringLiteral("SERIE"), 2, SeFaltar::Para) << f.texto(QStringLiteral("SUB_SERIE"), 2, SeFaltar::Para)
      << f.data(QStringLiteral("DataEmissao"), SeFaltar::Para) << f.digitos(QStringLiteral("NumeroNF"), 7, SeFaltar::Para);
    for (const QString &c : nomes("Val_Contabil VAL_BASE_CALCULO VAL_ICMSRetido VAL_ISENTAS VAL_Outras"))
        l << f.valor(c, 15, SeFaltar::Zeros);
    l << f.digitos(QStringLiteral("CPFCNPJ"), 14, SeFaltar::Para);
    return fecharDocumento(l, ComprimentoAnexoSerieD, QLatin1Char('R'),
                           QStringLiteral("nota fiscal da série D %1")
                               .arg(parteDocumento(coluna(m, QStringLiteral("NumeroNF")))));
}

Campo linhaAnexoEcf(const QVariantMap &m)
{
    const Campos f(m);
    Linha l;
    l << campo::literal(QStringLiteral("X")) << f.digitos(QStringLiteral("NFabricacao"), 20, SeFaltar::Branco)
      << f.digitos(QStringLiteral("CCFDocumento"), 9, SeFaltar::Para) << f.digitos(QStringLiteral("COODocumento"), 9, SeFaltar::Para)
      << f.data(QStringLiteral("DataEmissao"), SeFaltar::Branco) << f.valor(QStringLiteral("ValorBruto"), 14, SeFaltar::Para)
      << f.valor(QStringLiteral("ValorLiquido"), 14, SeFaltar::Para) << f.valor(QStringLiteral("ValorICMS"), 14, SeFaltar::Para)
      << f.valor(QStringLiteral("ValorDesconto"), 13, SeFaltar::Para) << f.valor(QStringLiteral("ValorAcrescimo"), 13, SeFaltar::Para)
      << f.digitos(QStringLiteral("CPFCNPJ"), 14, SeFaltar::Para) << f.digitos(QStringLiteral("Obs"), 1, SeFaltar::Para);
    return fecharDocumento(l, ComprimentoAnexoEcf, QLatin1Char('X'),
                           QStringLiteral("cupom %1 do ECF %2")
                               .arg(parteDocumento(coluna(m, QStringLiteral("CCFDocumento"))),
                                    parteDocumento(coluna(m, QStringLiteral("NFabricacao")))));
}

Resultado<int> escreverNotasFiscais(SaidaLinhas &saida, const ChaveDeclaracao &chave)
{
    return escreverDocumentos(saida, QStringLiteral("PELK_NOTAS_FISCAIS"),
                              nomes("TIPO NUM_NOTA MODELO SERIE SUB_SERIE DataEmissao DataEntrada Cancelada CFOP"
                                    " UF_REMET_DEST CNPJ_REMET_DEST VAL_TOT_NOTA VAL_BASE_CALCULO VAL_ICMS_CALC"
                                    " VAL_ISENTAS VAL_OUTRAS VAL_ALIQUOTA VAL_BASE_SUBST VAL_ICMS_SUBST"
                                    " VAL_DESP_ACESSORIAS VAL_FRETE VAL_IPI VAL_IPI_ISENTOS VAL_IPI_OUTROS"),
                              QStringLiteral("TIPO_DECLARACAO"),
                              QStringLiteral("TIPO, DataEntrada, NUM_NOTA, CNPJ_REMET_DEST"), chave.parametros(),
                              linhaNotaFiscal);
}

Resultado<int> escreverTransportes(SaidaLinhas &saida, const ChaveDeclaracao &chave)
{
    return escreverDocumentos(saida, QStringLiteral("PELK_NF_TRANSPORTE"),
                              nomes("TipoOperacao NUM_NOTA MODELO SERIE SUB_SERIE Data_Emissao CFOP UF_DESTINATARIO"
                                    " CNPJ_DESTINATARIO FRETE Cancelada VAL_TOT_NOTA VAL_BASE_CALCULO VAL_ICMS_CALC"
                                    " VAL_ISENTAS VAL_OUTRAS"),
                              QStringLiteral("TIPO_DECLARACAO"), QString(), chave.parametros(), linhaTransporte);
}

Resultado<int> escreverSeriesD(SaidaLinhas &saida, const ChaveDeclaracao &chave)
{
    return escreverDocumentos(saida, QStringLiteral("PELK_SERIED"),
                              nomes("MODELO SERIE SUB_SERIE DataEmissao NumInicio NumFim Val_Contabil VAL_BASE_CALCULO"
                                    " VAL_ICMSRetido VAL_ISENTAS VAL_Outras VAL_ALIQUOTA Cancelada"),
                              QStringLiteral("TIPO_DECLARACAO"), QString(), chave.parametros(), linhaSerieD);
}

Resultado<int> escreverServicos(SaidaLinhas &saida, const ChaveDeclaracao &chave)
{
    return escreverDocumentos(saida, QStringLiteral("PELK_SERVICOS"),
                              nomes("Cod_Serv Cod_Munic CPFCNPJ Val_Entrada Val_Saida"), QStringLiteral("TIPO_DECLARA"),
                              QString(), chave.parametros(), linhaServico);
}

Resultado<int> escreverLeiturasZ(SaidaLinhas &saida, const ChaveDeclaracao &chave)
{
    return escreverDocumentos(saida, QStringLiteral("PELK_ECF"),
                              nomes("NUMECF SERIEECF DATAEMISSAO MODELODOC COOINICIAL COOFINAL NUMCRZ GTINICIODIA"
                                    " GTFIMDIA VENDABRUTA ICMSACUM"),
                              QStringLiteral("TIPO"), QString(), chave.parametros(), linhaLeituraZ);
}

Resultado<int> escreverSituacoesTributarias(SaidaLinhas &saida, const ChaveDeclaracao &chave)
{
    return escreverDocumentos(saida, QStringLiteral("PELK_ECF_Situacao_Tributaria"),
                              nomes("NUMECF DATAEMISSAO SITUACAO VALIMPOSTO ICMSDEBITO"), QStringLiteral("TIPO"),
                              QString(), chave.parametros(), linhaSituacaoTributaria);
}

Resultado<int> escreverAnexoSerieD(SaidaLinhas &saida, const ChaveDeclaracao &chave)
{
    return escreverDocumentos(saida, QStringLiteral("PELK_SerieD_Detalhe"),
                              nomes("MODELO SERIE SUB_SERIE DataEmissao NumeroNF Val_Contabil VAL_BASE_CALCULO"
                                    " VAL_ICMSRetido VAL_ISENTAS VAL_Outras CPFCNPJ"),
                              QStringLiteral("TIPO"), QStringLiteral("DataEmissao, NumeroNF"), chave.parametrosAnexo(),
                              linhaAnexoSerieD);
}

Resultado<int> escreverAnexoEcf(SaidaLinhas &saida, const ChaveDeclaracao &chave)
{
    return escreverDocumentos(saida, QStringLiteral("PELK_ECF_Detalhe"),
                              nomes("NFabricacao CCFDocumento COODocumento DataEmissao ValorBruto ValorLiquido ValorICMS"
                                    " ValorDesconto ValorAcrescimo CPFCNPJ Obs"),
                              QStringLiteral("TIPO"), QStringLiteral("NFabricacao, DataEmissao, CCFDocumento"),
                              chave.parametrosAnexo(), linhaAnexoEcf);
}

Resultado<int> escreverCorpo(SaidaLinhas &saida, const ChaveDeclaracao &chave, Regime regime)
{
    const Resultado<int> contribuinte = escreverContribuinte(saida, chave, regime);
    if (!contribuinte.ok())
        return contribuinte;
    int total = contribuinte.valor();
    using Escritor = Resultado<int> (*)(SaidaLinhas &, const ChaveDeclaracao &);
    const Escritor escritores[] = {escreverNotasFiscais, escreverTransportes, escreverSeriesD, escreverServicos,
                                   escreverLeiturasZ,    escreverSituacoesTributarias, escreverItens,
                                   escreverAnexoSerieD,  escreverAnexoEcf};
    for (const Escritor e : escritores) {
        const Resultado<int> r = e(saida, chave);
        if (!r.ok())
            return r;
        total += r.valor();
    }
    return total;
}

}  // namespace pelk::transmissao
