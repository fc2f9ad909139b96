/*
 * Builds the body records of the declaration file from the document tables. Each Registro names a
 * table, the columns its SELECT reads, the column that holds the declaration type, an optional row
 * order and a builder that turns one row into a fixed-width line through Campos and Linha.
 * escreverDocumentos runs one table's query and passes each row to its builder; linhaDoMapa runs
 * the same builder on a row given as a map. escreverCorpo writes the taxpayer lines, then each
 * record in a fixed order, summing the line counts and stopping at the first failure.
 */
#include "RegistrosDocumentos.h"
#include "ModPelk.h"
#include "RegistrosMoldura.h"

#include <QDate>
#include <QSqlQuery>
#include <QStringList>
#include <QVarLengthArray>

namespace pelk::transmissao {

namespace {

// One row of a record's table: the values of the record's columns, in the order of its list.
// The builders ask for the columns mostly in that order, so the one after the last found is
// looked at first: a file reads a few dozen columns on each of its many rows.
class Fila {
public:
    // Keeps a reference to the column list and a bare pointer to the values; both must outlive the
    // Fila, which is why one is only made for a single builder call.
    Fila(const QStringList &colunas, const QVariant *valores) : m_colunas(colunas), m_valores(valores) {}

    // The column's value; a column the record does not read counts as null.
    const QVariant &valor(const QString &coluna) const
    {
        // A static null so a column the record does not read can still be answered by reference.
        static const QVariant nulo;
        const qsizetype n = m_colunas.size();
        for (qsizetype k = 0; k < n; ++k) {
            // The search starts after the last hit and wraps: with columns A B C, after B (i = 1)
            // a request for C matches at k = 0, while a request for A misses once at C and matches
            // at i = 0. A name not in the list costs one full pass.
            const qsizetype i = (m_proxima + k) % n;
            if (m_colunas.at(i) == coluna) {
                // m_proxima may reach n; the modulo above brings it back to 0 on the next look-up.
                m_proxima = i + 1;
                return m_valores[i];
            }
        }
        return nulo;
    }

private:
    const QStringList &m_colunas;
    const QVariant *m_valores;
    // mutable so valor can remember the last position while staying const.
    mutable qsizetype m_proxima = 0;
};

// The document as the user knows it, for the failure's reason; a missing part reads "?".
QString parteDocumento(const QVariant &v)
{
    if (v.isNull())
        return QStringLiteral("?");
    // A double is printed as a whole number with no decimals, so 1234.0 reads "1234".
    if (v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble(), 'f', 0);
    return v.toString().trimmed();
}

QString dataDocumento(const QVariant &v)
{
    // Only the first ten characters are parsed, so a date-time text with a time after the date
    // still shows as dd/MM/yyyy; text that does not parse is shown as stored.
    const QDate d = QDate::fromString(v.toString().left(10), QStringLiteral("yyyy-MM-dd"));
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : parteDocumento(v);
}

// The closed line, or its failure told with the record and the document it belongs to (named
// only then: most lines close).
template <class Documento>
Campo fecharDocumento(const Linha &l, int comprimento, QChar registro, Documento &&documento)
{
    // The documento callable runs only when the line fails, so the description is built only for
    // failures.
    const Campo c = l.fechar(comprimento);
    if (c.ok())
        return c;
    // The field name is kept and the reason gains the record and document in front, as in
    // "registro N, nota fiscal 123: " followed by the field's reason.
    return Falha{c.falha().campo,
                 QStringLiteral("registro %1, %2: %3").arg(QString(registro), documento(), c.falha().motivo)};
}

// Writes the fields of one row into its line in order; every writer names its column.
class Campos {
public:
    // Each writer looks the column up under the same name it gives the field, so a failure names
    // the column; both references must outlive the Campos.
    Campos(const Fila &fila, Linha &linha) : m_f(fila), m_l(linha) {}
    Campos &literal(const QString &t) { m_l.literal(t); return *this; }
    Campos &texto(const QString &c, int largura, SeFaltar s) { m_l.texto(c, m_f.valor(c), largura, s); return *this; }
    Campos &digitos(const QString &c, int largura, SeFaltar s) { m_l.digitos(c, m_f.valor(c), largura, s); return *this; }
    Campos &valor(const QString &c, int largura, SeFaltar s) { m_l.valor(c, m_f.valor(c), largura, s); return *this; }
    Campos &valorEsquerda(const QString &c) { m_l.valorEsquerda(c, m_f.valor(c), 15); return *this; }
    Campos &data(const QString &c, SeFaltar s) { m_l.data(c, m_f.valor(c), s); return *this; }
    Campos &codigo(const QString &c, const QString &seFaltar) { m_l.codigo(c, m_f.valor(c), seFaltar); return *this; }

private:
    const Fila &m_f;
    Linha &m_l;
};

// Splits on single spaces and drops empty parts, so the column lists can be written as adjacent
// literals each starting with a space.
QStringList nomes(const char *lista)
{
    return QString::fromLatin1(lista).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

Campo notaFiscal(const Fila &m)
{
    // Built once on the first call and kept for every later row.
    static const QStringList valores = nomes("VAL_TOT_NOTA VAL_BASE_CALCULO VAL_ICMS_CALC VAL_ISENTAS VAL_OUTRAS"
                                             " VAL_ALIQUOTA VAL_BASE_SUBST VAL_ICMS_SUBST VAL_DESP_ACESSORIAS VAL_FRETE"
                                             " VAL_IPI VAL_IPI_ISENTOS VAL_IPI_OUTROS");
    // The line reserves the record's length once, and fechar below refuses a line of any other
    // length.
    Linha l(ComprimentoNotaFiscal);
    Campos f(m, l);
    // Fields go in the layout order, which is also the order of the record's column list, so most
    // look-ups match at the first position tried.
    f.literal(QStringLiteral("N")).texto(QStringLiteral("TIPO"), 1, SeFaltar::Para)
        .digitos(QStringLiteral("NUM_NOTA"), 7, SeFaltar::Para).texto(QStringLiteral("MODELO"), 2, SeFaltar::Para)
        .texto(QStringLiteral("SERIE"), 3, SeFaltar::Para).texto(QStringLiteral("SUB_SERIE"), 1, SeFaltar::Para)
        .data(QStringLiteral("DataEmissao"), SeFaltar::Para).data(QStringLiteral("DataEntrada"), SeFaltar::Branco)
        .texto(QStringLiteral("Cancelada"), 1, SeFaltar::Branco).texto(QStringLiteral("CFOP"), 4, SeFaltar::Para)
        .texto(QStringLiteral("UF_REMET_DEST"), 2, SeFaltar::Para)
        .digitos(QStringLiteral("CNPJ_REMET_DEST"), 14, SeFaltar::Para);
    // Thirteen amounts of 15 digits each; a null amount writes zeros.
    for (const QString &c : valores)
        f.valor(c, 15, SeFaltar::Zeros);
    return fecharDocumento(l, ComprimentoNotaFiscal, QLatin1Char('N'), [&] {
        return QStringLiteral("nota fiscal %1").arg(parteDocumento(m.valor(QStringLiteral("NUM_NOTA"))));
    });
}

Campo transporte(const Fila &m)
{
    static const QStringList valores = nomes("VAL_TOT_NOTA VAL_BASE_CALCULO VAL_ICMS_CALC VAL_ISENTAS VAL_OUTRAS");
    Linha l(ComprimentoTransporte);
    Campos f(m, l);
    // TipoOperacao is written second and again last; the second look-up starts after Cancelada and
    // wraps to the first column.
    f.literal(QStringLiteral("C")).texto(QStringLiteral("TipoOperacao"), 1, SeFaltar::Para)
        .digitos(QStringLiteral("NUM_NOTA"), 7, SeFaltar::Para).texto(QStringLiteral("MODELO"), 2, SeFaltar::Para)
        .texto(QStringLiteral("SERIE"), 3, SeFaltar::Para).texto(QStringLiteral("SUB_SERIE"), 1, SeFaltar::Para)
        .data(QStringLiteral("Data_Emissao"), SeFaltar::Para).texto(QStringLiteral("CFOP"), 4, SeFaltar::Para)
        .texto(QStringLiteral("UF_DESTINATARIO"), 2, SeFaltar::Para)
        .texto(QStringLiteral("CNPJ_DESTINATARIO"), 14, SeFaltar::Para)
        // The freight code goes as an amount of that many units: the reader divides by 100.
        .valor(QStringLiteral("FRETE"), 15, SeFaltar::Zeros).codigo(QStringLiteral("Cancelada"), QStringLiteral("0"))
        .texto(QStringLiteral("TipoOperacao"), 1, SeFaltar::Para);
    // The amounts follow the second TipoOperacao and each null writes zeros.
    for (const QString &c : valores)
        f.valor(c, 15, SeFaltar::Zeros);
    return fecharDocumento(l, ComprimentoTransporte, QLatin1Char('C'), [&] {
        return QStringLiteral("nota fiscal de transporte %1").arg(parteDocumento(m.valor(QStringLiteral("NUM_NOTA"))));
    });
}

Campo serieD(const Fila &m)
{
    static const QStringList valores =
        nomes("Val_Contabil VAL_BASE_CALCULO VAL_ICMSRetido VAL_ISENTAS VAL_Outras VAL_ALIQUOTA");
    Linha l(ComprimentoSerieD);
    Campos f(m, l);
    f.literal(QStringLiteral("T")).texto(QStringLiteral("MODELO"), 2, SeFaltar::Para)
        .texto(QStringLiteral("SERIE"), 2, SeFaltar::Para).texto(QStringLiteral("SUB_SERIE"), 2, SeFaltar::Para)
        .data(QStringLiteral("DataEmissao"), SeFaltar::Para).digitos(QStringLiteral("NumInicio"), 7, SeFaltar::Para)
        .digitos(QStringLiteral("NumFim"), 7, SeFaltar::Para);
    for (const QString &c : valores)
        f.valor(c, 15, SeFaltar::Zeros);
    // Cancelada goes last; when null the code "0" is written.
    f.codigo(QStringLiteral("Cancelada"), QStringLiteral("0"));
    return fecharDocumento(l, ComprimentoSerieD, QLatin1Char('T'), [&] {
        return QStringLiteral("notas da série D de %1 a %2")
            .arg(parteDocumento(m.valor(QStringLiteral("NumInicio"))), parteDocumento(m.valor(QStringLiteral("NumFim"))));
    });
}

Campo servico(const Fila &m)
{
    // The counterpart is kept as typed, mask included; the file wants its digits only.
    QVariant contraparte = m.valor(QStringLiteral("CPFCNPJ"));
    // Read before the Linha exists; this look-up moves the Fila past CPFCNPJ, so Cod_Serv below is
    // found after wrapping.
    if (!contraparte.isNull())
        contraparte = ModPelk::tiratudo(contraparte.toString(), 0);
    Linha l(ComprimentoServico);
    Campos f(m, l);
    f.literal(QStringLiteral("P")).digitos(QStringLiteral("Cod_Serv"), 5, SeFaltar::Branco)
        .digitos(QStringLiteral("Cod_Munic"), 6, SeFaltar::Branco);
    // Written through the line directly because the value is the replaced one, not the column's; a
    // null counterpart writes 18 blanks.
    l.digitos(QStringLiteral("CPFCNPJ"), contraparte, 18, SeFaltar::Branco);
    // valorEsquerda always stops on a null, so a service row without either amount fails the whole
    // file.
    f.valorEsquerda(QStringLiteral("Val_Entrada")).valorEsquerda(QStringLiteral("Val_Saida"));
    return fecharDocumento(l, ComprimentoServico, QLatin1Char('P'), [&] {
        return QStringLiteral("serviço %1 do município %2")
            .arg(parteDocumento(m.valor(QStringLiteral("Cod_Serv"))), parteDocumento(m.valor(QStringLiteral("Cod_Munic"))));
    });
}

Campo leituraZ(const Fila &m)
{
    static const QStringList valores = nomes("GTINICIODIA GTFIMDIA VENDABRUTA ICMSACUM");
    Linha l(ComprimentoLeituraZ);
    Campos f(m, l);
    // SERIEECF goes through digitos: a serial with letters is written left-justified as text, a
    // null one as 20 blanks.
    f.literal(QStringLiteral("E")).digitos(QStringLiteral("NUMECF"), 5, SeFaltar::Para)
        .digitos(QStringLiteral("SERIEECF"), 20, SeFaltar::Branco).data(QStringLiteral("DATAEMISSAO"), SeFaltar::Branco)
        .texto(QStringLiteral("MODELODOC"), 2, SeFaltar::Branco).digitos(QStringLiteral("COOINICIAL"), 7, SeFaltar::Para)
        .digitos(QStringLiteral("COOFINAL"), 7, SeFaltar::Para).digitos(QStringLiteral("NUMCRZ"), 5, SeFaltar::Branco);
    for (const QString &c : valores)
        f.valor(c, 15, SeFaltar::Para);
    return fecharDocumento(l, ComprimentoLeituraZ, QLatin1Char('E'), [&] {
        return QStringLiteral("leitura Z do ECF %1 de %2")
            .arg(parteDocumento(m.valor(QStringLiteral("NUMECF"))), dataDocumento(m.valor(QStringLiteral("DATAEMISSAO"))));
    });
}

Campo situacaoTributaria(const Fila &m)
{
    Linha l(ComprimentoSituacaoTributaria);
    // The Campos is a temporary that lives to the end of this statement; the fields stay in l.
    Campos(m, l)
        .literal(QStringLiteral("D")).digitos(QStringLiteral("NUMECF"), 5, SeFaltar::Para)
        .data(QStringLiteral("DATAEMISSAO"), SeFaltar::Para).texto(QStringLiteral("SITUACAO"), 10, SeFaltar::Branco)
        .valor(QStringLiteral("VALIMPOSTO"), 15, SeFaltar::Zeros).valor(QStringLiteral("ICMSDEBITO"), 15, SeFaltar::Zeros);
    return fecharDocumento(l, ComprimentoSituacaoTributaria, QLatin1Char('D'), [&] {
        return QStringLiteral("situação %1 do ECF %2 de %3")
            .arg(parteDocumento(m.valor(QStringLiteral("SITUACAO"))), parteDocumento(m.valor(QStringLiteral("NUMECF"))),
                 dataDocumento(m.valor(QStringLiteral("DATAEMISSAO"))));
    });
}

Campo anexoSerieD(const Fila &m)
{
    static const QStringList valores = nomes("Val_Contabil VAL_BASE_CALCULO VAL_ICMSRetido VAL_ISENTAS VAL_Outras");
    Linha l(ComprimentoAnexoSerieD);
    Campos f(m, l);
    f.literal(QStringLiteral("R")).texto(QStringLiteral("MODELO"), 2, SeFaltar::Para)
        .texto(QStringLiteral("SERIE"), 2, SeFaltar::Para).texto(QStringLiteral("SUB_SERIE"), 2, SeFaltar::Para)
        .data(QStringLiteral("DataEmissao"), SeFaltar::Para).digitos(QStringLiteral("NumeroNF"), 7, SeFaltar::Para);
    for (const QString &c : valores)
        f.valor(c, 15, SeFaltar::Zeros);
    f.digitos(QStringLiteral("CPFCNPJ"), 14, SeFaltar::Para);
    return fecharDocumento(l, ComprimentoAnexoSerieD, QLatin1Char('R'), [&] {
        return QStringLiteral("nota fiscal da série D %1").arg(parteDocumento(m.valor(QStringLiteral("NumeroNF"))));
    });
}

Campo anexoEcf(const Fila &m)
{
    Linha l(ComprimentoAnexoEcf);
    // Amount widths differ here: 14 for the gross, net and ICMS values and 13 for discount and
    // surcharge; every amount stops when null.
    Campos(m, l)
        .literal(QStringLiteral("X")).digitos(QStringLiteral("NFabricacao"), 20, SeFaltar::Branco)
        .digitos(QStringLiteral("CCFDocumento"), 9, SeFaltar::Para).digitos(QStringLiteral("COODocumento"), 9, SeFaltar::Para)
        .data(QStringLiteral("DataEmissao"), SeFaltar::Branco).valor(QStringLiteral("ValorBruto"), 14, SeFaltar::Para)
        .valor(QStringLiteral("ValorLiquido"), 14, SeFaltar::Para).valor(QStringLiteral("ValorICMS"), 14, SeFaltar::Para)
        .valor(QStringLiteral("ValorDesconto"), 13, SeFaltar::Para).valor(QStringLiteral("ValorAcrescimo"), 13, SeFaltar::Para)
        .digitos(QStringLiteral("CPFCNPJ"), 14, SeFaltar::Para).digitos(QStringLiteral("Obs"), 1, SeFaltar::Para);
    return fecharDocumento(l, ComprimentoAnexoEcf, QLatin1Char('X'), [&] {
        return QStringLiteral("cupom %1 do ECF %2")
            .arg(parteDocumento(m.valor(QStringLiteral("CCFDocumento"))),
                 parteDocumento(m.valor(QStringLiteral("NFabricacao"))));
    });
}

// A record's table: the columns its line reads (in the order of its SELECT), the column that
// holds the declaration type, the order of its rows and the builder of its line.
struct Registro {
    // Names the table in the FROM of the query.
    QString tabela;
    // The SELECT order: q.value(i) fills slot i, and the builders find columns by name, so this
    // order need not match the layout, though the Fila is fastest when it does.
    QStringList colunas;
    // Matched against the third bound parameter; the tables use different names for it.
    QString colunaTipo;
    // Pasted after ORDER BY; empty means no ORDER BY, so rows come in whatever order the database
    // returns.
    QString ordem;
    // Turns one row into its closed line or the failure naming record, document and field.
    Campo (*fazerLinha)(const Fila &);
};

const Registro &registroNotasFiscais()
{
    // A function-local static, built on the first call and shared by the map and query paths.
    static const Registro r{QStringLiteral("PELK_NOTAS_FISCAIS"),
                            nomes("TIPO NUM_NOTA MODELO SERIE SUB_SERIE DataEmissao DataEntrada Cancelada CFOP"
                                  " UF_REMET_DEST CNPJ_REMET_DEST VAL_TOT_NOTA VAL_BASE_CALCULO VAL_ICMS_CALC"
                                  " VAL_ISENTAS VAL_OUTRAS VAL_ALIQUOTA VAL_BASE_SUBST VAL_ICMS_SUBST"
                                  " VAL_DESP_ACESSORIAS VAL_FRETE VAL_IPI VAL_IPI_ISENTOS VAL_IPI_OUTROS"),
                            QStringLiteral("TIPO_DECLARACAO"),
                            QStringLiteral("TIPO, DataEntrada, NUM_NOTA, CNPJ_REMET_DEST"), notaFiscal};
    return r;
}

const Registro &registroTransportes()
{
    static const Registro r{QStringLiteral("PELK_NF_TRANSPORTE"),
                            nomes("TipoOperacao NUM_NOTA MODELO SERIE SUB_SERIE Data_Emissao CFOP UF_DESTINATARIO"
                                  " CNPJ_DESTINATARIO FRETE Cancelada VAL_TOT_NOTA VAL_BASE_CALCULO VAL_ICMS_CALC"
                                  " VAL_ISENTAS VAL_OUTRAS"),
                            QStringLiteral("TIPO_DECLARACAO"), QString(), transporte};
    return r;
}

const Registro &registroSeriesD()
{
    static const Registro r{QStringLiteral("PELK_SERIED"),
                            nomes("MODELO SERIE SUB_SERIE DataEmissao NumInicio NumFim Val_Contabil VAL_BASE_CALCULO"
                                  " VAL_ICMSRetido VAL_ISENTAS VAL_Outras VAL_ALIQUOTA Cancelada"),
                            QStringLiteral("TIPO_DECLARACAO"), QString(), serieD};
    return r;
}

const Registro &registroServicos()
{
    static const Registro r{QStringLiteral("PELK_SERVICOS"), nomes("Cod_Serv Cod_Munic CPFCNPJ Val_Entrada Val_Saida"),
                            QStringLiteral("TIPO_DECLARA"), QString(), servico};
    return r;
}

const Registro &registroLeiturasZ()
{
    static const Registro r{QStringLiteral("PELK_ECF"),
                            nomes("NUMECF SERIEECF DATAEMISSAO MODELODOC COOINICIAL COOFINAL NUMCRZ GTINICIODIA"
                                  " GTFIMDIA VENDABRUTA ICMSACUM"),
                            QStringLiteral("TIPO"), QString(), leituraZ};
    return r;
}

const Registro &registroSituacoesTributarias()
{
    static const Registro r{QStringLiteral("PELK_ECF_Situacao_Tributaria"),
                            nomes("NUMECF DATAEMISSAO SITUACAO VALIMPOSTO ICMSDEBITO"), QStringLiteral("TIPO"),
                            QString(), situacaoTributaria};
    return r;
}

const Registro &registroAnexoSerieD()
{
    static const Registro r{QStringLiteral("PELK_SerieD_Detalhe"),
                            nomes("MODELO SERIE SUB_SERIE DataEmissao NumeroNF Val_Contabil VAL_BASE_CALCULO"
                                  " VAL_ICMSRetido VAL_ISENTAS VAL_Outras CPFCNPJ"),
                            QStringLiteral("TIPO"), QStringLiteral("DataEmissao, NumeroNF"), anexoSerieD};
    return r;
}

const Registro &registroAnexoEcf()
{
    static const Registro r{QStringLiteral("PELK_ECF_Detalhe"),
                            nomes("NFabricacao CCFDocumento COODocumento DataEmissao ValorBruto ValorLiquido ValorICMS"
                                  " ValorDesconto ValorAcrescimo CPFCNPJ Obs"),
                            QStringLiteral("TIPO"), QStringLiteral("NFabricacao, DataEmissao, CCFDocumento"), anexoEcf};
    return r;
}

// The line of a row given as a map of its columns by name (a column absent from the map is null).
Campo linhaDoMapa(const Registro &r, const QVariantMap &m)
{
    // The longest column list has 24 names, so the 32 slots stay on the stack for every record.
    QVarLengthArray<QVariant, 32> valores;
    for (const QString &c : r.colunas)
        valores.append(m.value(c));
    return r.fazerLinha(Fila(r.colunas, valores.constData()));
}

// Runs one table's query with the key bound and writes a line per row, handing each line to the
// sink before the next row is read.
Resultado<int> escreverDocumentos(SaidaLinhas &saida, const Registro &r, const QVariantList &parametros)
{
    // Table and column names come from the fixed Registro; only the three key values are bound as
    // parameters, in the order given.
    QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE IE = ? AND PERIODO = ? AND %3 = ?")
                      .arg(r.colunas.join(QStringLiteral(", ")), r.tabela, r.colunaTipo);
    if (!r.ordem.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + r.ordem;
    const int n = int(r.colunas.size());
    // One buffer for the whole query: each row overwrites all n slots before its builder runs.
    QVarLengthArray<QVariant, 32> valores(n);
    return escreverLinhasDaConsulta(saida, r.tabela, sql, parametros, [&](const QSqlQuery &q) {
        for (int i = 0; i < n; ++i)
            valores[i] = q.value(i);
        // A new Fila per row, so each row's search starts again at the first column.
        return r.fazerLinha(Fila(r.colunas, valores.constData()));
    });
}

}  // namespace

Campo linhaNotaFiscal(const QVariantMap &m)
{
    return linhaDoMapa(registroNotasFiscais(), m);
}

Campo linhaTransporte(const QVariantMap &m)
{
    return linhaDoMapa(registroTransportes(), m);
}

Campo linhaSerieD(const QVariantMap &m)
{
    return linhaDoMapa(registroSeriesD(), m);
}

Campo linhaServico(const QVariantMap &m)
{
    return linhaDoMapa(registroServicos(), m);
}

Campo linhaLeituraZ(const QVariantMap &m)
{
    return linhaDoMapa(registroLeiturasZ(), m);
}

Campo linhaSituacaoTributaria(const QVariantMap &m)
{
    return linhaDoMapa(registroSituacoesTributarias(), m);
}

Campo linhaAnexoSerieD(const QVariantMap &m)
{
    return linhaDoMapa(registroAnexoSerieD(), m);
}

Campo linhaAnexoEcf(const QVariantMap &m)
{
    return linhaDoMapa(registroAnexoEcf(), m);
}

Resultado<int> escreverNotasFiscais(SaidaLinhas &saida, const ChaveDeclaracao &chave)
{
    return escreverDocumentos(saida, registroNotasFiscais(), chave.parametros());
}

Resultado<int> escreverTransportes(SaidaLinhas &saida, const ChaveDeclaracao &chave)
{
    return escreverDocumentos(saida, registroTransportes(), chave.parametros());
}

Resultado<int> escreverSeriesD(SaidaLinhas &saida, const ChaveDeclaracao &chave)
{
    return escreverDocumentos(saida, registroSeriesD(), chave.parametros());
}

Resultado<int> escreverServicos(SaidaLinhas &saida, const ChaveDeclaracao &chave)
{
    return escreverDocumentos(saida, registroServicos(), chave.parametros());
}

Resultado<int> escreverLeiturasZ(SaidaLinhas &saida, const ChaveDeclaracao &chave)
{
    return escreverDocumentos(saida, registroLeiturasZ(), chave.parametros());
}

Resultado<int> escreverSituacoesTributarias(SaidaLinhas &saida, const ChaveDeclaracao &chave)
{
    return escreverDocumentos(saida, registroSituacoesTributarias(), chave.parametros());
}

Resultado<int> escreverAnexoSerieD(SaidaLinhas &saida, const ChaveDeclaracao &chave)
{
    // The two annex records bind parametrosAnexo instead of parametros.
    return escreverDocumentos(saida, registroAnexoSerieD(), chave.parametrosAnexo());
}

Resultado<int> escreverAnexoEcf(SaidaLinhas &saida, const ChaveDeclaracao &chave)
{
    return escreverDocumentos(saida, registroAnexoEcf(), chave.parametrosAnexo());
}

Resultado<int> escreverCorpo(SaidaLinhas &saida, const ChaveDeclaracao &chave, Regime regime)
{
    const Resultado<int> contribuinte = escreverContribuinte(saida, chave, regime);
    if (!contribuinte.ok())
        return contribuinte;
    int total = contribuinte.valor();
    using Escritor = Resultado<int> (*)(SaidaLinhas &, const ChaveDeclaracao &);
    // The order of this array is the order of the records in the file.
    const Escritor escritores[] = {escreverNotasFiscais, escreverTransportes, escreverSeriesD, escreverServicos,
                                   escreverLeiturasZ,    escreverSituacoesTributarias, escreverItens,
                                   escreverAnexoSerieD,  escreverAnexoEcf};
    for (const Escritor e : escritores) {
        const Resultado<int> r = e(saida, chave);
        // The first failure is answered as is; lines already written stay in the output, and
        // gravar discards the unfinished file.
        if (!r.ok())
            return r;
        total += r.valor();
    }
    // The sum of all counts: a taxpayer part answering 2 and writers answering 40, 3 and zeros
    // give 45.
    return total;
}

}  // namespace pelk::transmissao
