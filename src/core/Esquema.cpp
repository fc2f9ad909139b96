/*
 * Creates a new database inside one TransacaoLocal on ModPelk::cnnBanco. It runs the DDL in
 * Tabelas, then the annex tables and views from objetosAnexos, then loads the domain rows from
 * semicolon-separated files. lerCsv turns a file into numbered lines. carregar checks each line
 * against the kinds of its columns and inserts it with a parameterised statement, and the first
 * bad line ends the load with a message naming the file and the line. criarBanco loads CFOP, UF,
 * occurrences and municipalities in that order and calls confirmar only when every step has
 * succeeded.
 */
#include "Esquema.h"
#include "Config.h"
#include "ModPelk.h"
#include "Erro.h"
#include "Transacao.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTextStream>

// The domain rows are compiled into this static library; their resource must be registered
// before the first read.
static void registrarDados()
{
    // Q_INIT_RESOURCE cannot be used inside a namespace, so it is wrapped in this file-scope
    // function and called from criarBanco.
    Q_INIT_RESOURCE(dados);
}

namespace pelk::esquema {

namespace {

// Text columns compare without regard to case, as the statements expect.
#define TXT(n) "TEXT(" #n ") COLLATE NOCASE"
// The declaration-type column is a parameter because the child tables name it differently:
// TIPO_DECLARACAO, TIPO_DECLARA or TIPO.
#define DECL_FK(tipo) \
    "FOREIGN KEY (IE, PERIODO, " tipo ") REFERENCES PELK_DECLARACAO (IE, PERIODO, TIPO_DECLARACAO) ON DELETE CASCADE"

// Thirteen CREATE TABLE statements, run in this order. PELK_DECLARACAO comes before the tables
// whose foreign keys refer to it. Under SQLite's type-affinity rules, TEXT(n) columns get text
// affinity, DOUBLE gets real affinity, and CURRENCY and DATE get numeric affinity.
const char *const Tabelas[] = {
    "CREATE TABLE PELK_CONTRIBUINTE ("
    " IE INTEGER NOT NULL, [CNPJ/CPF] " TXT(14) ", NOME " TXT(50) ", DDDFONE " TXT(4) ", NUMFONE " TXT(10) ","
    " DDDFAX " TXT(4) ", NUMFAX " TXT(10) ", EMAIL " TXT(50) ", TIPO " TXT(1) ", ECF " TXT(1) ","
    " PRESTADOR " TXT(1) ", KOMR " TXT(1) ", FecopEspecial " TXT(1) ", CNAE " TXT(7) ","
    " CONSTRAINT PK_PELK_CONTRIBUINTE PRIMARY KEY (IE))",

    "CREATE TABLE PELK_DECLARACAO ("
    " IE INTEGER NOT NULL, PERIODO " TXT(6) " NOT NULL, TIPO_DECLARACAO " TXT(1) " NOT NULL,"
    " Data_Geracao DATE, ESTADO " TXT(1) ", REGIME " TXT(1) ", VersaoApuracao INTEGER,"
    " CONSTRAINT PK_PELK_DECLARACAO PRIMARY KEY (IE, PERIODO, TIPO_DECLARACAO))",

    "CREATE TABLE PELK_Itens_Declaracao ("
    " IE INTEGER NOT NULL, PERIODO " TXT(6) " NOT NULL, TIPO_DECLARACAO " TXT(1) " NOT NULL,"
    " NUM_ITEM INTEGER NOT NULL, VAL_ITEM DOUBLE,"
    " CONSTRAINT PK_PELK_Itens_Declaracao PRIMARY KEY (IE, PERIODO, TIPO_DECLARACAO, NUM_ITEM),"
    " " DECL_FK("TIPO_DECLARACAO") ")",

    "CREATE TABLE PELK_NOTAS_FISCAIS ("
    " IE INTEGER NOT NULL, PERIODO " TXT(6) " NOT NULL, TIPO_DECLARACAO " TXT(1) " NOT NULL, TIPO " TXT(1) " NOT NULL,"
    " NUM_NOTA INTEGER NOT NULL, MODELO " TXT(2) " NOT NULL, SERIE " TXT(3) " NOT NULL, SUB_SERIE " TXT(2) " NOT NULL,"
    " CFOP INTEGER NOT NULL, DATAEMISSAO DATE, UF_REMET_DEST " TXT(2) " NOT NULL, CNPJ_REMET_DEST " TXT(14) " NOT NULL,"
    " VAL_TOT_NOTA CURRENCY, VAL_TOT_MERC CURRENCY, VAL_BASE_CALCULO CURRENCY, VAL_ICMS_CALC CURRENCY,"
    " VAL_ISENTAS CURRENCY, VAL_OUTRAS CURRENCY, VAL_ALIQUOTA CURRENCY, VAL_BASE_SUBST CURRENCY,"
    " VAL_ICMS_SUBST CURRENCY, VAL_DESP_ACESSORIAS CURRENCY, VAL_FRETE CURRENCY, VAL_IPI CURRENCY,"
    " VAL_IPI_ISENTOS CURRENCY, VAL_IPI_OUTROS CURRENCY, DATAENTRADA DATE, CANCELADA " TXT(1) ","
    " CONSTRAINT PK_PELK_NOTAS_FISCAIS PRIMARY KEY (IE, PERIODO, TIPO_DECLARACAO, TIPO, NUM_NOTA, CFOP, MODELO,"
    " SERIE, SUB_SERIE, UF_REMET_DEST, CNPJ_REMET_DEST),"
    " " DECL_FK("TIPO_DECLARACAO") ")",

    "CREATE TABLE PELK_NF_TRANSPORTE ("
    " IE INTEGER NOT NULL, PERIODO " TXT(6) " NOT NULL, TIPO_DECLARACAO " TXT(1) " NOT NULL,"
    " NUM_NOTA INTEGER NOT NULL, MODELO " TXT(2) " NOT NULL, SERIE " TXT(3) " NOT NULL, SUB_SERIE " TXT(2) " NOT NULL,"
    " CFOP INTEGER, UF_DESTINATARIO " TXT(2) " NOT NULL, CNPJ_DESTINATARIO " TXT(14) " NOT NULL,"
    " VAL_TOT_NOTA CURRENCY, VAL_BASE_CALCULO CURRENCY, VAL_ICMS_CALC CURRENCY, VAL_ISENTAS CURRENCY,"
    " VAL_OUTRAS CURRENCY, DATA_EMISSAO DATE, FRETE INTEGER, Cancelada " TXT(1) ", TipoOperacao " TXT(1) ","
    " CONSTRAINT PK_PELK_NF_TRANSPORTE PRIMARY KEY (IE, PERIODO, TIPO_DECLARACAO, NUM_NOTA, MODELO, SERIE,"
    " SUB_SERIE, UF_DESTINATARIO, CNPJ_DESTINATARIO),"
    " " DECL_FK("TIPO_DECLARACAO") ")",

    "CREATE TABLE PELK_SERIED ("
    " IE INTEGER NOT NULL, PERIODO " TXT(6) " NOT NULL, TIPO_DECLARACAO " TXT(1) " NOT NULL,"
    " MODELO " TXT(2) " NOT NULL, SERIE " TXT(3) " NOT NULL, SUB_SERIE " TXT(2) " NOT NULL, DATAEMISSAO DATE NOT NULL,"
    " NUMINICIO " TXT(7) " NOT NULL, NUMFIM " TXT(7) " NOT NULL, VAL_CONTABIL CURRENCY, VAL_BASE_CALCULO CURRENCY,"
    " VAL_ICMSRETIDO CURRENCY, VAL_ISENTAS CURRENCY, VAL_OUTRAS CURRENCY, VAL_ALIQUOTA CURRENCY, Cancelada " TXT(1) ","
    " CONSTRAINT PK_PELK_SERIED PRIMARY KEY (IE, PERIODO, TIPO_DECLARACAO, MODELO, SERIE, SUB_SERIE, DATAEMISSAO,"
    " NUMINICIO, NUMFIM),"
    " " DECL_FK("TIPO_DECLARACAO") ")",

    "CREATE TABLE PELK_SERVICOS ("
    " IE INTEGER NOT NULL, PERIODO " TXT(6) " NOT NULL, TIPO_DECLARA " TXT(1) " NOT NULL, COD_SERV " TXT(1) " NOT NULL,"
    " COD_MUNIC " TXT(5) " NOT NULL, CPFCNPJ " TXT(18) ", VAL_ENTRADA DOUBLE, VAL_SAIDA DOUBLE,"
    " CONSTRAINT PK_PELK_SERVICOS PRIMARY KEY (IE, PERIODO, TIPO_DECLARA, COD_SERV, COD_MUNIC),"
    " " DECL_FK("TIPO_DECLARA") ")",

    "CREATE TABLE PELK_ECF ("
    " IE INTEGER NOT NULL, PERIODO " TXT(6) " NOT NULL, TIPO " TXT(1) " NOT NULL, NUMECF INTEGER NOT NULL,"
    " SERIEECF " TXT(20) ", DATAEMISSAO DATE NOT NULL, MODELODOC " TXT(2) ", COOINICIAL INTEGER, COOFINAL INTEGER,"
    " NUMCRZ " TXT(7) ", GTINICIODIA CURRENCY, GTFIMDIA CURRENCY, VENDABRUTA CURRENCY, ICMSACUM CURRENCY,"
    " CONSTRAINT PK_PELK_ECF PRIMARY KEY (IE, PERIODO, TIPO, NUMECF, DATAEMISSAO),"
    " " DECL_FK("TIPO") ")",

    "CREATE TABLE PELK_ECF_Situacao_Tributaria ("
    " IE INTEGER NOT NULL, PERIODO " TXT(6) " NOT NULL, TIPO " TXT(1) " NOT NULL, NUMECF INTEGER NOT NULL,"
    " DATAEMISSAO DATE NOT NULL, SITUACAO " TXT(10) " NOT NULL, VALIMPOSTO CURRENCY, ICMSDebito CURRENCY,"
    " CONSTRAINT PK_PELK_ECF_Situacao_Tributaria PRIMARY KEY (IE, PERIODO, TIPO, NUMECF, DATAEMISSAO, SITUACAO),"
    " " DECL_FK("TIPO") ")",

    "CREATE TABLE PELK_CFOP ("
    " CODIGO " TXT(4) " NOT NULL, DESCRICAO " TXT(255) ", ITEM INTEGER, NIVEL " TXT(1) ","
    " CONSTRAINT PK_PELK_CFOP PRIMARY KEY (CODIGO))",

    "CREATE TABLE PELK_MUNICIPIO ("
    " COD_MUNIC INTEGER NOT NULL, NOME_MUNIC " TXT(60) ","
    " CONSTRAINT PK_PELK_MUNICIPIO PRIMARY KEY (COD_MUNIC))",

    // Read without ORDER BY and expected in key order: keep the rows in key order.
    "CREATE TABLE PELK_UF ("
    " UF " TXT(2) " NOT NULL, DESCRICAO " TXT(40) ","
    " CONSTRAINT PK_PELK_UF PRIMARY KEY (UF)) WITHOUT ROWID",

    "CREATE TABLE PELK_OCORRENCIAS ("
    " TOD_CODIGO " TXT(6) " NOT NULL, TOD_DESCRICAO " TXT(60) ", TOD_BASE_LEGAL " TXT(200) ","
    " TOD_TIPO_EVENTO " TXT(1) ", TOD_ITEM_TAX " TXT(3) ","
    " CONSTRAINT PK_PELK_OCORRENCIAS PRIMARY KEY (TOD_CODIGO))",
};

// What a column of a domain file must hold.
enum class Coluna { Texto, Obrigatorio, Inteiro };

// One column of a domain file. The entries must follow the column order of the file and of the
// insert's placeholders.
struct CampoDominio {
    // Used only to name the column in error messages.
    const char *nome;
    Coluna tipo;
};

// Example: ("uf.csv", 7, "UF está vazio") reads "O arquivo uf.csv tem um erro na linha 7: UF está
// vazio. …".
QString erroNaLinha(const QString &arquivo, int linha, const QString &oque)
{
    return QStringLiteral("O arquivo %1 tem um erro na linha %2: %3. Corrija o arquivo e abra o PELK de novo.")
        .arg(arquivo)
        .arg(linha)
        .arg(oque);
}

// Loads one domain file; a line that does not fit its columns, or that the table refuses,
// stops the load with a message naming the file and the line (empty when all went in).
QString carregar(const QString &arquivo, const QString &insercao, const QList<CampoDominio> &campos)
{
    QString erro;
    // A file that cannot be opened returns lerCsv's message before any row is inserted.
    const QList<LinhaCsv> linhas = lerCsv(arquivo, &erro);
    if (!erro.isEmpty())
        return erro;
    for (const LinhaCsv &l : linhas) {
        // A trailing semicolon counts as an extra empty field. Example: "5102;Venda;3;" gives 4
        // fields, and "5102;Venda;3" gives 3, which the four-column CFOP file refuses.
        if (l.campos.size() != campos.size())
            return erroNaLinha(arquivo, l.numero,
                               QStringLiteral("esperadas %1 colunas separadas por ponto e vírgula, e a linha tem %2")
                                   .arg(campos.size())
                                   .arg(l.campos.size()));
        QVariantList p;
        for (int i = 0; i < campos.size(); ++i) {
            const QString nome = QLatin1String(campos[i].nome);
            // The trimmed text is used only for the checks. Texto and Obrigatorio columns store
            // the field untrimmed.
            const QString texto = l.campos[i].trimmed();
            switch (campos[i].tipo) {
            case Coluna::Texto:
                p << l.campos[i];
                break;
            case Coluna::Obrigatorio:
                // A field made only of blanks counts as empty.
                if (texto.isEmpty())
                    return erroNaLinha(arquivo, l.numero, nome + QStringLiteral(" está vazio"));
                p << l.campos[i];
                break;
            case Coluna::Inteiro: {
                // Built once and shared by every call. It lets through only an optional sign
                // followed by digits, so "12,5" and "1.000" are refused.
                static const QRegularExpression inteiro(QStringLiteral("^[+-]?[0-9]+$"));
                bool ok = inteiro.match(texto).hasMatch();
                // The pattern can match a number too large for qlonglong, such as twenty digits.
                // toLongLong then sets ok to false, and the line is refused by the same message.
                const qlonglong n = ok ? texto.toLongLong(&ok) : 0;
                if (!ok)
                    return erroNaLinha(arquivo, l.numero,
                                       nome + QStringLiteral(" deve ser um número inteiro, e não \"%1\"").arg(l.campos[i]));
                // Stored as an integer, so " 42 " is inserted as 42.
                p << n;
                break;
            }
            }
        }
        try {
            // A row the table refuses, for example a repeated primary key, surfaces here as an
            // Erro and is reported with the file's line number.
            ModPelk::cnnBanco.Execute(insercao, p);
        } catch (const Erro &e) {
            return erroNaLinha(arquivo, l.numero, QStringLiteral("a linha não pôde ser gravada (") + e.descricao()
                                                     + QLatin1Char(')'));
        }
    }
    // An empty text means every line was inserted.
    return QString();
}

}  // namespace

// The objects that follow the thirteen tables. The list is built on the first call and kept, so
// the returned reference stays valid for the program's whole run.
const QList<ObjetoAnexo> &objetosAnexos()
{
    static const QList<ObjetoAnexo> objetos = {
        {QStringLiteral("PELK_ECF_Detalhe"),
         QStringLiteral("CREATE TABLE PELK_ECF_Detalhe ([IE] INTEGER NOT NULL, [Periodo] INTEGER NOT NULL, "
                        "[Tipo] INTEGER NOT NULL, [NFabricacao] TEXT(20) COLLATE NOCASE NOT NULL, "
                        "[CCFDocumento] DOUBLE NOT NULL, [COODocumento] DOUBLE NOT NULL, [DataEmissao] DATE NOT NULL, "
                        "[ValorBruto] DOUBLE, [ValorLiquido] DOUBLE, [ValorICMS] DOUBLE, [ValorDesconto] DOUBLE, "
                        "[ValorAcrescimo] DOUBLE, [Obs] INTEGER, [CPFCNPJ] DOUBLE, "
                        "CONSTRAINT idxPELK_ECF_Detalhe PRIMARY KEY ([IE],[Periodo],[Tipo],[NFabricacao],"
                        "[CCFDocumento],[COODocumento]))")},
        {QStringLiteral("PELK_ECF_Detalhe_R05"),
         QStringLiteral("CREATE TABLE PELK_ECF_Detalhe_R05 ([IE] INTEGER NOT NULL, [Periodo] INTEGER NOT NULL, "
                        "[Tipo] INTEGER NOT NULL, [NFabricacao] TEXT(20) COLLATE NOCASE NOT NULL, "
                        "[CCFDocumento] DOUBLE NOT NULL, [COODocumento] DOUBLE NOT NULL, [Item] INTEGER NOT NULL, "
                        "[Totalizador] TEXT(10) COLLATE NOCASE NOT NULL, [ValorLiquido] DOUBLE, [ValorICMS] DOUBLE, "
                        "[Quantidade] DOUBLE, "
                        "CONSTRAINT idxPELK_ECF_Detalhe_R05 PRIMARY KEY ([IE],[Periodo],[Tipo],[NFabricacao],"
                        "[CCFDocumento],[COODocumento],[Item]))")},
        {QStringLiteral("PELK_SerieD_Detalhe"),
         QStringLiteral("CREATE TABLE PELK_SerieD_Detalhe ([IE] INTEGER NOT NULL, [Periodo] INTEGER NOT NULL, "
                        "[Tipo] INTEGER NOT NULL, [Modelo] TEXT(4) COLLATE NOCASE NOT NULL, "
                        "[Serie] TEXT(4) COLLATE NOCASE NOT NULL, [Sub_Serie] TEXT(4) COLLATE NOCASE NOT NULL, "
                        "[DataEmissao] DATE NOT NULL, [NumeroNF] DOUBLE NOT NULL, [Val_Contabil] DOUBLE, "
                        "[Val_Base_Calculo] DOUBLE, [Val_ICMSRetido] DOUBLE, [Val_Isentas] DOUBLE, [Val_Outras] DOUBLE, "
                        "[CPFCNPJ] DOUBLE, "
                        "CONSTRAINT idxPELK_SerieD_Detalhe PRIMARY KEY ([IE],[Periodo],[Tipo],[Modelo],[Serie],"
                        "[Sub_Serie],[DataEmissao],[NumeroNF]))")},
        {QStringLiteral("PELK_ZLogs"),
         QStringLiteral("CREATE TABLE PELK_ZLogs ([IE] INTEGER NOT NULL, [Periodo] INTEGER NOT NULL, "
                        "[Tipo] INTEGER NOT NULL, [TipoDocumento] INTEGER NOT NULL, [Sequencia] INTEGER NOT NULL, "
                        "[TipoMensagem] INTEGER NOT NULL, [Mensagem] TEXT(150) COLLATE NOCASE, "
                        "CONSTRAINT idxPELK_ZLogs PRIMARY KEY ([IE],[Periodo],[Tipo],[TipoDocumento],[Sequencia]))")},
        {QStringLiteral("PELK_ECF_View"),
         QStringLiteral("CREATE VIEW PELK_ECF_View AS "
                        "SELECT E.IE, E.Periodo, E.Tipo, E.SerieECF, E.NumECF, E.DataEmissao, "
                        "Sum(T.ValImposto) AS SomaDeValorContabil "
                        "FROM PELK_ECF AS E INNER JOIN PELK_ECF_Situacao_Tributaria AS T ON (E.IE = T.IE) "
                        "AND (E.Periodo = T.Periodo) "
                        "AND (E.Tipo = T.Tipo) AND (E.NumECF = T.NumECF) AND (E.DataEmissao = T.DataEmissao) "
                        "WHERE T.Situacao NOT IN ('DESC','CANC') "
                        "GROUP BY E.IE, E.Periodo, E.Tipo, E.SerieECF, E.NumECF, E.DataEmissao")},
        {QStringLiteral("PELK_ECF_Detalhe_R05viewTT"),
         QStringLiteral("CREATE VIEW PELK_ECF_Detalhe_R05viewTT AS "
                        "SELECT R05.IE, R05.Periodo, R05.Tipo, R05.NFabricacao, R05.CCFDocumento, R05.COODocumento, "
                        "Sum(R05.ValorICMS) AS SomaDeValorICMS "
                        "From PELK_ECF_Detalhe_R05 AS R05 "
                        "GROUP BY R05.IE, R05.Periodo, R05.Tipo, R05.NFabricacao, R05.CCFDocumento, R05.COODocumento")},
        {QStringLiteral("PELK_ECF_Detalhe_ViewLZ"),
         QStringLiteral("CREATE VIEW PELK_ECF_Detalhe_ViewLZ AS "
                        "SELECT ECF.IE, ECF.Periodo, ECF.Tipo, ECF.NFabricacao, ECF.DataEmissao, "
                        "Sum(ECF.ValorBruto) AS SomaDeValorBruto, Sum(ECF.ValorLiquido) AS SomaDeValorLiquido, "
                        "Sum(ECF.ValorICMS) AS SomaDeValorICMS "
                        "From PELK_ECF_Detalhe AS ECF "
                        "GROUP BY ECF.IE, ECF.Periodo, ECF.Tipo, ECF.NFabricacao, ECF.DataEmissao")},
    };
    // Views that read PELK_ECF, PELK_ECF_Situacao_Tributaria and the detail tables are listed
    // after them, and criarBanco creates all of these objects after Tabelas.
    return objetos;
}

QString arquivoMunicipios()
{
    const QString local = QDir(pastaDados()).filePath(QStringLiteral("municipios.csv"));
    // A municipios.csv placed in the data folder replaces the example list compiled into the
    // resources.
    return QFile::exists(local) ? local : QStringLiteral(":/dados/municipios-exemplo.csv");
}

QList<LinhaCsv> lerCsv(const QString &caminho, QString *erro)
{
    QList<LinhaCsv> linhas;
    QFile f(caminho);
    // When opening fails, the returned list is empty; the message reaches the caller only if erro
    // is given.
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        if (erro)
            *erro = QStringLiteral("Não foi possível ler o arquivo %1 (%2).").arg(caminho, f.errorString());
        return linhas;
    }
    QTextStream in(&f);
    // The file is always read as UTF-8, whatever the system locale.
    in.setEncoding(QStringConverter::Utf8);
    bool cabecalho = true;
    int numero = 0;
    while (!in.atEnd()) {
        const QString l = in.readLine();
        // Every physical line is counted, blank ones included, so the numbers in messages match
        // the line numbers an editor shows.
        ++numero;
        // Blank lines are skipped before the header check, so the header is the first line that is
        // not blank.
        if (l.trimmed().isEmpty())
            continue;
        if (cabecalho) {
            cabecalho = false;
            continue;
        }
        linhas << LinhaCsv{numero, l.split(QLatin1Char(';'))};
    }
    return linhas;
}

bool criarBanco(QString *erro)
{
    using ModPelk::cnnBanco;
    // Registers the resource before the first ":/dados/…" file is read.
    registrarDados();
    QString motivo;
    try {
        TransacaoLocal transacao;
        // Returns without setting erro when the transaction cannot begin.
        if (!transacao.valida())
            return false;
        for (const char *ddl : Tabelas)
            cnnBanco.Execute(QString::fromUtf8(ddl));
        for (const ObjetoAnexo &o : objetosAnexos())
            cnnBanco.Execute(o.criacao);
        using C = Coluna;
        // Each load runs only when the previous one left motivo empty, so the first bad file stops
        // the chain.
        motivo = carregar(QStringLiteral(":/dados/cfop.csv"),
                          QStringLiteral("INSERT INTO PELK_CFOP (CODIGO, DESCRICAO, ITEM, NIVEL) VALUES (?, ?, ?, ?)"),
                          {{"CODIGO", C::Obrigatorio}, {"DESCRICAO", C::Texto}, {"ITEM", C::Inteiro}, {"NIVEL", C::Texto}});
        if (motivo.isEmpty())
            motivo = carregar(QStringLiteral(":/dados/uf.csv"),
                              QStringLiteral("INSERT INTO PELK_UF (UF, DESCRICAO) VALUES (?, ?)"),
                              {{"UF", C::Obrigatorio}, {"DESCRICAO", C::Texto}});
        if (motivo.isEmpty())
            motivo = carregar(QStringLiteral(":/dados/ocorrencias.csv"),
                              QStringLiteral("INSERT INTO PELK_OCORRENCIAS (TOD_CODIGO, TOD_DESCRICAO, TOD_BASE_LEGAL, "
                                             "TOD_TIPO_EVENTO, TOD_ITEM_TAX) VALUES (?, ?, ?, ?, ?)"),
                              {{"TOD_CODIGO", C::Obrigatorio}, {"TOD_DESCRICAO", C::Texto}, {"TOD_BASE_LEGAL", C::Texto},
                               {"TOD_TIPO_EVENTO", C::Texto}, {"TOD_ITEM_TAX", C::Texto}});
        if (motivo.isEmpty())
            motivo = carregar(arquivoMunicipios(),
                              QStringLiteral("INSERT INTO PELK_MUNICIPIO (COD_MUNIC, NOME_MUNIC) VALUES (?, ?)"),
                              {{"COD_MUNIC", C::Inteiro}, {"NOME_MUNIC", C::Obrigatorio}});
        if (motivo.isEmpty())
            return transacao.confirmar();
    } catch (const Erro &e) {
        // A failed CREATE or insert outside carregar is only logged; erro stays unchanged.
        qWarning("%s", qPrintable(e.descricao()));
        return false;
    }
    // Reached only when a domain file was refused, and then motivo holds its message.
    if (erro)
        *erro = motivo;
    return false;
}

}  // namespace pelk::esquema
