// The declaration-file import: a backup copy read back row for row, the committed reference file,
// lines refused with their number and field, the roll-back of everything a refused run wrote, and
// mangled files that must end in success or a clear refusal.
#include "ProgramaTestes.h"
#include "Contexto.h"
#include "Config.h"
#include "ImportacaoDeclaracao.h"
#include "ModPelk.h"
#include "PELK_Arquivo.h"
#include "DeclaracaoReferencia.h"
#include "PelkTeste.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

using namespace pelk;
using namespace pelk::importacao;
using pelk::transmissao::PELK_Arquivo;

namespace {

const ChaveDeclaracao ImpChave{281234566, *Periodo::deNumero(201508), TipoDeclaracao::Retificadora};

// The reference declaration as the file gives it back: the file carries a service's CPF as its
// digits only (not the mask the form may store), the ECF situation "ISS" as "PREF", and the FECOP
// flag the import sets.
void impGuardarDeclaracao()
{
    teste::guardarDeclaracaoReferencia();
    teste::executar("UPDATE PELK_CONTRIBUINTE SET FECOPESPECIAL = '2' WHERE IE = 281234566");
    teste::executar("UPDATE PELK_SERVICOS SET CPFCNPJ = '000000012345678901' WHERE IE = 281234566");
    teste::executar("UPDATE PELK_ECF_Situacao_Tributaria SET SITUACAO = 'PREF' WHERE IE = 281234566 AND SITUACAO = 'ISS'");
}

// A value as the file can carry it: the file has no NULL (an empty text or a zero stands for it),
// numbers compared to four decimals, dates by their day.
QString impNormal(const QVariant &v)
{
    if (v.isNull())
        return QString();
    bool ok = false;
    const double d = v.toString().trimmed().toDouble(&ok);
    if (ok)
        return d == 0 ? QString() : QString::number(d, 'f', 4);
    const QString t = v.toString().trimmed();
    if (QDate::fromString(t.left(10), Qt::ISODate).isValid())
        return t.left(10);
    return t;
}

// The rows of one query, each as "column=value|…" (the columns in `fora` left out), sorted.
QStringList impLinhas(const QString &sql, const QStringList &fora = {})
{
    QSqlQuery q(ModPelk::cnnBanco.db());
    if (!q.exec(sql)) {
        qWarning() << sql << q.lastError().text();
        return {QStringLiteral("<falhou>")};
    }
    QStringList r;
    while (q.next()) {
        QStringList campos;
        const QSqlRecord rec = q.record();
        for (int i = 0; i < rec.count(); ++i)
            if (!fora.contains(rec.fieldName(i), Qt::CaseInsensitive))
                campos << rec.fieldName(i).toUpper() + QLatin1Char('=') + impNormal(q.value(i));
        r << campos.join(QLatin1Char('|'));
    }
    r.sort();
    return r;
}

// Every table of the declaration key, by the name of its type column.
const struct { const char *tabela, *periodo, *tipo; } ImpTabelas[] = {
    {"PELK_NOTAS_FISCAIS", "PERIODO", "TIPO_DECLARACAO"}, {"PELK_NF_TRANSPORTE", "PERIODO", "TIPO_DECLARACAO"},
    {"PELK_SERIED", "PERIODO", "TIPO_DECLARACAO"},        {"PELK_SERVICOS", "PERIODO", "TIPO_DECLARA"},
    {"PELK_ECF", "PERIODO", "TIPO"},                      {"PELK_ECF_Situacao_Tributaria", "PERIODO", "TIPO"},
    {"PELK_Itens_Declaracao", "PERIODO", "TIPO_DECLARACAO"}, {"PELK_SerieD_Detalhe", "Periodo", "Tipo"},
    {"PELK_ECF_Detalhe", "Periodo", "Tipo"},
};

QByteArray impLer(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString impCaminhoReferencia()
{
    return QFINDTESTDATA("../transmission/referencia/declaracao.pelk");
}

// The committed reference file's lines.
QList<QByteArray> impReferencia()
{
    QList<QByteArray> linhas = impLer(impCaminhoReferencia()).split('\n');
    if (!linhas.isEmpty() && linhas.last().isEmpty())
        linhas.removeLast();
    for (QByteArray &l : linhas)
        if (l.endsWith('\r'))
            l.chop(1);
    return linhas;
}

QByteArray impJuntar(const QList<QByteArray> &linhas)
{
    QByteArray r;
    for (const QByteArray &l : linhas)
        r += l + "\r\n";
    return r;
}

// An N line written "E|5|1  |1102|a": entry (E) or exit (X), number, the three characters of the
// series, CFOP, and the partner (a or b, two CNPJs). The rest is the reference file's entry 1510.
QByteArray impNota(const QString &nota)
{
    const QStringList p = nota.split(QLatin1Char('|'));
    QByteArray l = impReferencia().at(3);
    l[1] = p.at(0) == QLatin1String("E") ? '1' : '2';
    l.replace(2, 7, p.at(1).toLatin1().rightJustified(7, '0'));
    l.replace(11, 3, p.at(2).toLatin1());
    l.replace(32, 4, p.at(3).toLatin1());
    l.replace(38, 14, p.at(4) == QLatin1String("a") ? "11222333000181" : "98765432000110");
    return l;
}

// A taxpayer row of the key's IE as the registration form stores it; `valores` replaces the
// columns from the name on (NOME … CNAE).
QString impContribuinte(const QString &valores = QStringLiteral(
                            "'PADARIA TESTE', '085', '32345678', '085', '32345679', 'a@b.com.br', '4', '1', '2', '0',"
                            " '2', '4120400'"))
{
    return QStringLiteral("INSERT INTO PELK_CONTRIBUINTE (IE, [CNPJ/CPF], NOME, DDDFONE, NUMFONE, DDDFAX, NUMFAX,"
                          " EMAIL, TIPO, ECF, PRESTADOR, KOMR, FECOPESPECIAL, CNAE) VALUES (281234566,"
                          " '12345678000195', %1)")
        .arg(valores);
}

// Invoice rows of the key: "TIPO, NUM_NOTA, MODELO, SERIE, SUB_SERIE, CFOP, DATAEMISSAO, DATAENTRADA,
// CANCELADA, UF, CNPJ" then the thirteen amounts of the file, one row per text.
QString impNotas(const QStringList &linhas)
{
    return QStringLiteral("INSERT INTO PELK_NOTAS_FISCAIS (IE, PERIODO, TIPO_DECLARACAO, TIPO, NUM_NOTA, MODELO,"
                          " SERIE, SUB_SERIE, CFOP, DATAEMISSAO, DATAENTRADA, CANCELADA, UF_REMET_DEST,"
                          " CNPJ_REMET_DEST, VAL_TOT_NOTA, VAL_BASE_CALCULO, VAL_ICMS_CALC, VAL_ISENTAS, VAL_OUTRAS,"
                          " VAL_ALIQUOTA, VAL_BASE_SUBST, VAL_ICMS_SUBST, VAL_DESP_ACESSORIAS, VAL_FRETE, VAL_IPI,"
                          " VAL_IPI_ISENTOS, VAL_IPI_OUTROS) VALUES (281234566, '201508', '2', ")
        + linhas.join(QStringLiteral("), (281234566, '201508', '2', ")) + QLatin1Char(')');
}

QList<QByteArray> impLinhasDe(const QByteArray &arquivo)
{
    return arquivo.split('\n');
}

}  // namespace

class TstImportacaoDeclaracao : public QObject {
    Q_OBJECT
    std::unique_ptr<teste::Ambiente> amb;
    std::unique_ptr<QTemporaryDir> pasta;

    QString gravar(const QByteArray &conteudo, const QString &nome = QStringLiteral("entrada.pelk"))
    {
        const QString caminho = QDir(pasta->path()).filePath(nome);
        QFile f(caminho);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(conteudo) != conteudo.size())
            qWarning() << "não gravou" << caminho;
        return caminho;
    }

private slots:
    void init()
    {
        amb = std::make_unique<teste::Ambiente>();
        QVERIFY(amb->abrirBancoNovo());
        pasta = std::make_unique<QTemporaryDir>();
        QVERIFY(pasta->isValid());
    }
    void cleanup()
    {
        fixarHoje(QDate());
        pasta.reset();
        amb.reset();
    }

    // A declaration holding every record kind, its file read into a fresh database, gives back
    // every row of every table (the goods total, which the file does not carry, aside), the
    // taxpayer, and a header in state "0" with the file's regime. The file is the backup copy
    // written now, or the committed reference file, which holds the same declaration as the
    // transmission tests store it (its "ISS" situation comes back as "PREF", as stored here).
    void declaracaoVoltaLinhaALinha_data()
    {
        QTest::addColumn<bool>("referencia");
        QTest::newRow("cópia de segurança gravada agora") << false;
        QTest::newRow("arquivo de referência como está") << true;
    }
    void declaracaoVoltaLinhaALinha()
    {
        QFETCH(bool, referencia);
        fixarHoje(QDate(2026, 1, 5));
        impGuardarDeclaracao();
        const QString chave = QStringLiteral(" WHERE IE = 281234566 AND %1 = 201508 AND %2 = 2");
        QMap<QString, QStringList> antes;
        for (const auto &t : ImpTabelas)
            antes[t.tabela] = impLinhas(QStringLiteral("SELECT * FROM %1").arg(t.tabela)
                                            + chave.arg(t.periodo, t.tipo), {"VAL_TOT_MERC"});
        // The taxpayer's TIPO comes back as the declaration's regime: the S record carries only that.
        const QStringList contribuinte = impLinhas("SELECT * FROM PELK_CONTRIBUINTE WHERE IE = 281234566", {"TIPO"});
        QString arquivo = impCaminhoReferencia();
        if (!referencia) {
            PELK_Arquivo escritor;
            QVERIFY(escritor.Gerar_Backup(pasta->path(), ImpChave, Regime::Construtora));
            arquivo = QDir(pasta->path()).filePath(QStringLiteral("D12345662201508.pelk"));
        }
        QVERIFY(QFile::exists(arquivo));

        amb->apagarBanco();
        QVERIFY(amb->abrirBancoNovo());
        pelk::Contexto::atual().definirRegime(pelk::Regime::Normal);
        const Resultado r = importarArquivoDeclaracao(arquivo);
        QVERIFY2(r.ok(), qPrintable(r.mensagem + amb->mensagens().textos().join("//")));
        QCOMPARE(r.mensagem, QStringLiteral("Arquivo Importado com sucesso!"));
        QCOMPARE(amb->mensagens().textos(), QStringList());
        for (const auto &t : ImpTabelas) {
            const QStringList depois = impLinhas(QStringLiteral("SELECT * FROM %1").arg(t.tabela)
                                                     + chave.arg(t.periodo, t.tipo), {"VAL_TOT_MERC"});
            QCOMPARE(depois, antes[t.tabela]);
        }
        QCOMPARE(impLinhas("SELECT * FROM PELK_CONTRIBUINTE WHERE IE = 281234566", {"TIPO"}), contribuinte);
        QCOMPARE(teste::valor("SELECT TIPO FROM PELK_CONTRIBUINTE"), QStringLiteral("4"));
        QCOMPARE(impLinhas("SELECT ESTADO, REGIME FROM PELK_DECLARACAO"), QStringList{"ESTADO=|REGIME=4.0000"});
        QCOMPARE(teste::valor("SELECT COUNT(*) FROM PELK_NOTAS_FISCAIS WHERE VAL_TOT_MERC <> 0"), QStringLiteral("0"));
        // The form's regime is not left at the imported one.
        QCOMPARE(ModPelk::strRegime(), QStringLiteral("1"));
    }

    // A backup copy read into a fresh database and written again is the same file, byte for byte:
    // every record kind and every shape the tables hold in the program's use (cancelled
    // documents, CFOP 0, empty and null columns, negative items, the largest amounts, letters in
    // series and serials, accented names) comes back as it went. The clock is the same for both
    // copies, so that the header's generation date agrees as well.
    void copiaGravadaDeNovoIgual_data()
    {
        QTest::addColumn<QStringList>("sql");
        const QString naoNulos = QStringLiteral("0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0");
        QTest::newRow("declaração de referência") << QStringList{
            "<referencia>",
            // As the program keeps them: an entry has no cancelled flag, and "ISS" was read as "PREF".
            "UPDATE PELK_NOTAS_FISCAIS SET CANCELADA = NULL WHERE TIPO = '1'",
            "UPDATE PELK_ECF_Situacao_Tributaria SET SITUACAO = 'PREF' WHERE SITUACAO = 'ISS'"};
        QTest::newRow("saída cancelada com CFOP 0") << QStringList{
            impContribuinte(),
            impNotas({"'2', 17, '55', '1', '', 0, '2015-08-11', NULL, '1', 'QX', '00000000000000', " + naoNulos,
                      "'2', 18, '55', '1', '', 5102, '2015-08-11', NULL, '0', 'QX', '98765432000110', 10, 10, 1.7, 0,"
                      " 0, 17, 0, 0, 0, 0, 0, 0, 0",
                      "'1', 3, '55', '1', '', 1102, '2015-08-02', '2015-08-03', NULL, 'CE', '11222333000181', 5, 5,"
                      " 0.85, 0, 0, 17, 0, 0, 0, 0, 0, 0, 0"}),
            "INSERT INTO PELK_NF_TRANSPORTE (IE, PERIODO, TIPO_DECLARACAO, NUM_NOTA, MODELO, SERIE, SUB_SERIE, CFOP,"
            " UF_DESTINATARIO, CNPJ_DESTINATARIO, VAL_TOT_NOTA, VAL_BASE_CALCULO, VAL_ICMS_CALC, VAL_ISENTAS,"
            " VAL_OUTRAS, DATA_EMISSAO, FRETE, Cancelada, TipoOperacao) VALUES (281234566, '201508', '2', 7, '08',"
            " '1', '', 1352, 'QX', '00000000000000', 0, 0, 0, 0, 0, '2015-08-12', 2, '1', '1')",
            "INSERT INTO PELK_SERIED (IE, PERIODO, TIPO_DECLARACAO, MODELO, SERIE, SUB_SERIE, DATAEMISSAO, NUMINICIO,"
            " NUMFIM, VAL_CONTABIL, VAL_BASE_CALCULO, VAL_ICMSRETIDO, VAL_ISENTAS, VAL_OUTRAS, VAL_ALIQUOTA, Cancelada)"
            " VALUES (281234566, '201508', '2', '02', 'D', '', '2015-08-02', '0000001', '0000050', 0, 0, 0, 0, 0, 0,"
            " '1')"};
        QTest::newRow("valores máximos e negativos") << QStringList{
            impContribuinte(),
            impNotas({"'2', 9999999, '55', '999', '9', 6102, '2015-08-31', '2015-08-31', '0', 'SP', '98765432000110',"
                      " 99999999999.99, 99999999999.99, 99999999999.99, 99999999999.99, 99999999999.99, 100,"
                      " 99999999999.99, 99999999999.99, 99999999999.99, 99999999999.99, 99999999999.99,"
                      " 99999999999.99, 99999999999.99"}),
            "INSERT INTO PELK_Itens_Declaracao (IE, PERIODO, TIPO_DECLARACAO, NUM_ITEM, VAL_ITEM) VALUES"
            " (281234566, '201508', '2', 1, 99999999999.99), (281234566, '201508', '2', 2, -99999999999.99),"
            " (281234566, '201508', '2', 390, -0.01), (281234566, '201508', '2', 254, 0.01)",
            "INSERT INTO PELK_SERVICOS (IE, PERIODO, TIPO_DECLARA, COD_SERV, COD_MUNIC, CPFCNPJ, VAL_ENTRADA, VAL_SAIDA)"
            " VALUES (281234566, '201508', '2', '9', '99999', '12345678000195', 99999999999.99, -0.01)",
            "INSERT INTO PELK_ECF_Detalhe (IE, Periodo, Tipo, NFabricacao, CCFDocumento, COODocumento, DataEmissao,"
            " ValorBruto, ValorLiquido, ValorICMS, ValorDesconto, ValorAcrescimo, Obs, CPFCNPJ) VALUES"
            " (281234566, 201508, 2, 'BE0512SC5600000123', 999999999, 999999999, '2015-08-04', 99999999999.99,"
            " 99999999999.99, 99999999999.99, 99999999999.99, 99999999999.99, 9, 99999999999999)",
            "INSERT INTO PELK_SerieD_Detalhe (IE, Periodo, Tipo, Modelo, Serie, Sub_Serie, DataEmissao, NumeroNF,"
            " Val_Contabil, Val_Base_Calculo, Val_ICMSRetido, Val_Isentas, Val_Outras, CPFCNPJ) VALUES"
            " (281234566, 201508, 2, '02', 'D', '', '2015-08-02', 9999999, 99999999999.99, 99999999999.99,"
            " 99999999999.99, 99999999999.99, 99999999999.99, 99999999999999)"};
        QTest::newRow("letras e brancos em séries") << QStringList{
            impContribuinte(),
            impNotas({"'1', 40, '1B', 'AB', 'C', 1102, '2015-08-05', '2015-08-06', NULL, 'PE', '00012345678901', "
                          + naoNulos,
                      "'2', 41, '55', 'U', '', 5102, '2015-08-05', NULL, '0', 'QX', '98765432000110', " + naoNulos}),
            "INSERT INTO PELK_NF_TRANSPORTE (IE, PERIODO, TIPO_DECLARACAO, NUM_NOTA, MODELO, SERIE, SUB_SERIE, CFOP,"
            " UF_DESTINATARIO, CNPJ_DESTINATARIO, VAL_TOT_NOTA, VAL_BASE_CALCULO, VAL_ICMS_CALC, VAL_ISENTAS,"
            " VAL_OUTRAS, DATA_EMISSAO, FRETE, Cancelada, TipoOperacao) VALUES (281234566, '201508', '2', 8, '08',"
            " 'U', 'A', 5353, 'PE', '12345678901', 1, 1, 0.17, 0, 0, '2015-08-12', 1, '0', '2')",
            "INSERT INTO PELK_ECF (IE, PERIODO, TIPO, NUMECF, SERIEECF, DATAEMISSAO, MODELODOC, COOINICIAL, COOFINAL,"
            " NUMCRZ, GTINICIODIA, GTFIMDIA, VENDABRUTA, ICMSACUM) VALUES (281234566, '201508', '2', 1,"
            " 'BE0512SC5600000123', '2015-08-04', '2D', 1, 2, '00037', 0, 1, 1, 0.17), (281234566, '201508', '2', 2,"
            " '12345678901234567890', '2015-08-04', '2D', 3, 4, '00001', 5, 6, 1, 0)",
            "INSERT INTO PELK_ECF_Situacao_Tributaria (IE, PERIODO, TIPO, NUMECF, DATAEMISSAO, SITUACAO, VALIMPOSTO,"
            " ICMSDebito) VALUES (281234566, '201508', '2', 1, '2015-08-04', 'CANC', 1, 0), (281234566, '201508', '2',"
            " 2, '2015-08-04', '0700', 1, 0.07), (281234566, '201508', '2', 2, '2015-08-04', 'F', 1, 0)",
            "INSERT INTO PELK_ECF_Detalhe (IE, Periodo, Tipo, NFabricacao, CCFDocumento, COODocumento, DataEmissao,"
            " ValorBruto, ValorLiquido, ValorICMS, ValorDesconto, ValorAcrescimo, Obs, CPFCNPJ) VALUES"
            " (281234566, 201508, 2, 'BE0512SC5600000123', 1, 2, '2015-08-04', 1, 1, 0.17, 0, 0, 0, 0),"
            " (281234566, 201508, 2, '12345678901234567890', 1, 2, '2015-08-04', 1, 1, 0.17, 0, 0, 2, 0)"};
        QTest::newRow("colunas vazias e nulas") << QStringList{
            "INSERT INTO PELK_CONTRIBUINTE (IE, [CNPJ/CPF], NOME, DDDFONE, NUMFONE, DDDFAX, NUMFAX, EMAIL, TIPO, ECF,"
            " PRESTADOR, KOMR, FECOPESPECIAL, CNAE) VALUES (281234566, NULL, 'SEM DADOS', NULL, '', NULL, NULL, NULL,"
            " '1', '2', '1', '3', '2', NULL)",
            impNotas({"'2', 5, '55', '1', '', 5102, '2015-08-05', NULL, '0', 'QX', '98765432000110', NULL, NULL, NULL,"
                      " NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL",
                      "'2', 4, '55', '1', '', 5102, '2015-08-05', '2015-08-05', NULL, 'QX', '', " + naoNulos}),
            "INSERT INTO PELK_NF_TRANSPORTE (IE, PERIODO, TIPO_DECLARACAO, NUM_NOTA, MODELO, SERIE, SUB_SERIE, CFOP,"
            " UF_DESTINATARIO, CNPJ_DESTINATARIO, VAL_TOT_NOTA, VAL_BASE_CALCULO, VAL_ICMS_CALC, VAL_ISENTAS,"
            " VAL_OUTRAS, DATA_EMISSAO, FRETE, Cancelada, TipoOperacao) VALUES (281234566, '201508', '2', 9, '08',"
            " '1', '', 1352, 'QX', '98765432000110', NULL, NULL, NULL, NULL, NULL, '2015-08-12', NULL, NULL, '1')",
            "INSERT INTO PELK_SERIED (IE, PERIODO, TIPO_DECLARACAO, MODELO, SERIE, SUB_SERIE, DATAEMISSAO, NUMINICIO,"
            " NUMFIM, VAL_CONTABIL, VAL_BASE_CALCULO, VAL_ICMSRETIDO, VAL_ISENTAS, VAL_OUTRAS, VAL_ALIQUOTA, Cancelada)"
            " VALUES (281234566, '201508', '2', '02', 'D', '', '2015-08-02', '0000001', '0000009', NULL, NULL, NULL,"
            " NULL, NULL, NULL, NULL)",
            "INSERT INTO PELK_SERVICOS (IE, PERIODO, TIPO_DECLARA, COD_SERV, COD_MUNIC, CPFCNPJ, VAL_ENTRADA, VAL_SAIDA)"
            " VALUES (281234566, '201508', '2', '1', '23044', NULL, 0, 0), (281234566, '201508', '2', '2', '23044', '',"
            " 1, 0)",
            "INSERT INTO PELK_ECF (IE, PERIODO, TIPO, NUMECF, SERIEECF, DATAEMISSAO, MODELODOC, COOINICIAL, COOFINAL,"
            " NUMCRZ, GTINICIODIA, GTFIMDIA, VENDABRUTA, ICMSACUM) VALUES (281234566, '201508', '2', 1, 'ECF1',"
            " '2015-08-04', NULL, 1, 2, NULL, 0, 0, 0, 0), (281234566, '201508', '2', 2, NULL, '2015-08-04', '2D', 3,"
            " 4, '1', 0, 0, 0, 0)",
            "INSERT INTO PELK_ECF_Situacao_Tributaria (IE, PERIODO, TIPO, NUMECF, DATAEMISSAO, SITUACAO, VALIMPOSTO,"
            " ICMSDebito) VALUES (281234566, '201508', '2', 1, '2015-08-04', 'N', NULL, NULL)",
            "INSERT INTO PELK_SerieD_Detalhe (IE, Periodo, Tipo, Modelo, Serie, Sub_Serie, DataEmissao, NumeroNF,"
            " Val_Contabil, Val_Base_Calculo, Val_ICMSRetido, Val_Isentas, Val_Outras, CPFCNPJ) VALUES"
            " (281234566, 201508, 2, '02', 'D', '', '2015-08-02', 3, NULL, NULL, NULL, NULL, NULL, 0)"};
        QTest::newRow("nomes acentuados") << QStringList{
            impContribuinte(QStringLiteral("'AÇÚCAR & CIA – JOÃO “ÓTIMO” D''ÁVILA ÑANDÚ', '085', '32345678', NULL,"
                                           " NULL, 'joão@açúcar.com.br', '7', '1', '1', '1', '2', '4711302'")),
            impNotas({"'2', 6, '55', 'A''B', '', 5102, '2015-08-05', NULL, '0', 'QX', '98765432000110', " + naoNulos})};
        QTest::newRow("sem movimento") << QStringList{impContribuinte()};
    }
    void copiaGravadaDeNovoIgual()
    {
        QFETCH(QStringList, sql);
        fixarHoje(QDate(2026, 1, 5));
        teste::executar("INSERT INTO PELK_DECLARACAO (IE, PERIODO, TIPO_DECLARACAO, ESTADO, REGIME) VALUES"
                        " (281234566, '201508', '2', '1', '4')");
        for (const QString &s : std::as_const(sql)) {
            if (s == QLatin1String("<referencia>")) {
                teste::executar("DELETE FROM PELK_DECLARACAO");
                teste::guardarDeclaracaoReferencia();
            } else {
                teste::executar(s);
            }
        }
        const QDir dir(pasta->path());
        QVERIFY(dir.mkpath(QStringLiteral("primeira")) && dir.mkpath(QStringLiteral("segunda")));
        PELK_Arquivo escritor;
        QVERIFY(escritor.Gerar_Backup(dir.filePath(QStringLiteral("primeira")), ImpChave, Regime::Construtora));
        const QString nome = PELK_Arquivo::nomeCopia(ImpChave);
        const QByteArray primeira = impLer(dir.filePath(QStringLiteral("primeira/") + nome));
        QVERIFY(!primeira.isEmpty());

        amb->apagarBanco();
        QVERIFY(amb->abrirBancoNovo());
        const Resultado r = importarArquivoDeclaracao(dir.filePath(QStringLiteral("primeira/") + nome));
        QVERIFY2(r.ok(), qPrintable(r.mensagem + amb->mensagens().textos().join("//")));
        QCOMPARE(r.mensagem, QStringLiteral("Arquivo Importado com sucesso!"));
        QCOMPARE(amb->mensagens().textos(), QStringList());

        const std::optional<Regime> regime = regimeDe(teste::valor("SELECT REGIME FROM PELK_DECLARACAO"));
        QVERIFY(regime);
        PELK_Arquivo deNovo;
        QVERIFY(deNovo.Gerar_Backup(dir.filePath(QStringLiteral("segunda")), ImpChave, *regime));
        // The blanks of a missing entry date or cancelled flag come back as missing values, which
        // the books read differently from an empty text.
        QCOMPARE(teste::contar("SELECT COUNT(*) FROM PELK_NOTAS_FISCAIS WHERE TRIM(CANCELADA) = ''"
                               " OR TRIM(DATAENTRADA) = ''"),
                 0);
        const QByteArray segunda = impLer(dir.filePath(QStringLiteral("segunda/") + nome));
        // Line by line first, so that a difference shows where it is.
        QCOMPARE(impLinhasDe(segunda), impLinhasDe(primeira));
        QCOMPARE(segunda, primeira);
    }

    // A taxpayer row without its flags or incentive code is written with blanks there: read back,
    // a blank flag is "no" and a blank code 0, as for a row the registration form has not filled.
    void contribuinteSemIndicadores()
    {
        teste::executar("INSERT INTO PELK_DECLARACAO (IE, PERIODO, TIPO_DECLARACAO, ESTADO, REGIME) VALUES"
                        " (281234566, '201508', '2', '1', '1')");
        teste::executar(impContribuinte(QStringLiteral("'PADARIA TESTE', '085', '32345678', NULL, NULL, NULL, '1',"
                                                       " NULL, NULL, NULL, NULL, NULL")));
        PELK_Arquivo escritor;
        QVERIFY(escritor.Gerar_Backup(pasta->path(), ImpChave, Regime::Normal));
        const QString arquivo = QDir(pasta->path()).filePath(PELK_Arquivo::nomeCopia(ImpChave));
        QVERIFY(impLer(arquivo).contains("PADARIA TESTE"));
        amb->apagarBanco();
        QVERIFY(amb->abrirBancoNovo());
        const Resultado r = importarArquivoDeclaracao(arquivo);
        QVERIFY2(r.ok(), qPrintable(r.mensagem + amb->mensagens().textos().join("//")));
        QCOMPARE(amb->mensagens().textos(), QStringList());
        QCOMPARE(teste::linhasConsulta("SELECT ECF, PRESTADOR, KOMR FROM PELK_CONTRIBUINTE"), QStringList{"2|2|0"});
        QCOMPARE(teste::contar("SELECT COUNT(*) FROM PELK_DECLARACAO"), 1);
    }

    // Each bad line is refused at its own line, naming its field, and the database is left exactly
    // as it was (the taxpayer included). `linha` is the line changed (from 1); `de` the position
    // changed; `texto` what is written there; an empty text drops the line.
    void linhaRecusada_data()
    {
        QTest::addColumn<int>("linha");
        QTest::addColumn<int>("de");
        QTest::addColumn<QByteArray>("texto");
        QTest::addColumn<int>("linhaFalha");
        QTest::addColumn<QString>("campo");
        QTest::newRow("S de outro contribuinte") << 2 << 2 << QByteArray("281234575") << 2 << "IE";
        QTest::newRow("tipo 4") << 1 << 29 << QByteArray("4") << 1 << "tipo";
        QTest::newRow("período 201513") << 1 << 23 << QByteArray("201513") << 1 << "período";
        QTest::newRow("dígito da IE") << 1 << 22 << QByteArray("8") << 1 << "IE";
        QTest::newRow("versão com letra") << 1 << 2 << QByteArray("02X6") << 1 << "versão";
        QTest::newRow("valor com letra") << 4 << 60 << QByteArray("X") << 4 << "VAL_TOT_NOTA";
        QTest::newRow("data 31 de fevereiro") << 4 << 16 << QByteArray("20150231") << 4 << "DataEmissao";
        QTest::newRow("CFOP desconhecido") << 4 << 33 << QByteArray("1999") << 4 << "CFOP";
        QTest::newRow("situação T18") << 11 << 15 << QByteArray("T18 ") << 11 << "SITUACAO";
        QTest::newRow("item com letra") << 14 << 5 << QByteArray("O") << 14 << "Num_Item";
        QTest::newRow("frete não inteiro") << 7 << 57 << QByteArray("5") << 7 << "FRETE";
        QTest::newRow("sem registro S") << 2 << 1 << QByteArray() << 2 << "registro S";
        QTest::newRow("sem registro A") << 1 << 1 << QByteArray() << 1 << "registro A";
        QTest::newRow("linha E cortada") << 10 << 119 << QByteArray("\r") << 10 << "registro E";
    }
    void linhaRecusada()
    {
        QFETCH(int, linha);
        QFETCH(int, de);
        QFETCH(QByteArray, texto);
        QList<QByteArray> linhas = impReferencia();
        if (texto.isEmpty())
            linhas.removeAt(linha - 1);
        else if (texto == "\r")
            linhas[linha - 1].truncate(de - 1);
        else
            linhas[linha - 1].replace(de - 1, texto.size(), texto);
        const QStringList antes = teste::bancoInteiro();
        const Resultado r = importarArquivoDeclaracao(gravar(impJuntar(linhas)));
        QCOMPARE(r.fim, FimImportacao::FalhaLinha);
        QTEST(r.linha, "linhaFalha");
        QTEST(r.campo, "campo");
        QVERIFY2(r.mensagem.startsWith(QStringLiteral("Erro na Importação do Arquivo, linha %1\r"
                                                      "Serão removidas as informações já importadas")
                                           .arg(r.linha)),
                 qPrintable(r.mensagem));
        QCOMPARE(teste::bancoInteiro(), antes);
    }

    // A byte that is no character of the code page (0x81, 0x8D, 0x8F, 0x90, 0x9D) cannot have come
    // from our writer, and stored as the replacement mark it would make the declaration one the
    // writer refuses: its line is refused, naming the field and the byte's place, and nothing of
    // the run is kept. `de` is the position changed in reference line `linha`.
    void byteForaDoCodigoPagina_data()
    {
        QTest::addColumn<int>("linha");
        QTest::addColumn<int>("de");
        QTest::addColumn<QByteArray>("byte");
        QTest::addColumn<QString>("campo");
        QTest::newRow("0x81 no nome") << 2 << 30 << QByteArray("\x81") << "NOME";
        QTest::newRow("0x8D na série da nota") << 3 << 12 << QByteArray("\x8d") << "SERIE";
        QTest::newRow("0x8F no CNPJ do transporte") << 7 << 35 << QByteArray("\x8f") << "CNPJ_DESTINATARIO";
        QTest::newRow("0x90 no modelo da leitura Z") << 10 << 36 << QByteArray("\x90") << "MODELODOC";
        QTest::newRow("0x9D na série do cupom") << 18 << 5 << QByteArray("\x9d") << "NFabricacao";
        QTest::newRow("0x81 num valor") << 4 << 60 << QByteArray("\x81") << "VAL_TOT_NOTA";
    }
    void byteForaDoCodigoPagina()
    {
        QFETCH(int, linha);
        QFETCH(int, de);
        QFETCH(QByteArray, byte);
        QFETCH(QString, campo);
        QList<QByteArray> linhas = impReferencia();
        linhas[linha - 1].replace(de - 1, 1, byte);
        const QStringList antes = teste::bancoInteiro();
        const Resultado r = importarArquivoDeclaracao(gravar(impJuntar(linhas)));
        QCOMPARE(r.fim, FimImportacao::FalhaLinha);
        QCOMPARE(r.linha, linha);
        QCOMPARE(r.campo, campo);
        QCOMPARE(r.mensagem, QStringLiteral("Erro na Importação do Arquivo, linha %1\rSerão removidas as informações já"
                                            " importadas\rCampo %2: caractere inválido na posição %3")
                                 .arg(linha).arg(campo).arg(de));
        QCOMPARE(amb->mensagens().textos(), QStringList());
        QCOMPARE(teste::bancoInteiro(), antes);
    }

    // A write the database refuses (the header row, a document, an annex row) fails its line, and
    // what the run wrote before it goes too, the taxpayer included.
    void gravacaoRecusadaPeloBanco_data()
    {
        QTest::addColumn<QString>("tabela");
        QTest::addColumn<int>("linhaFalha");
        QTest::newRow("cabeçalho da declaração") << "PELK_DECLARACAO" << 2;
        QTest::newRow("nota fiscal") << "PELK_NOTAS_FISCAIS" << 3;
        QTest::newRow("item") << "PELK_Itens_Declaracao" << 13;
        QTest::newRow("anexo ECF") << "PELK_ECF_Detalhe" << 18;
    }
    void gravacaoRecusadaPeloBanco()
    {
        QFETCH(QString, tabela);
        teste::executar(QStringLiteral("CREATE TRIGGER imp_recusa BEFORE INSERT ON %1 BEGIN"
                                       " SELECT RAISE(ABORT, 'recusado'); END").arg(tabela));
        const QStringList antes = teste::bancoInteiro();
        const Resultado r = importarArquivoDeclaracao(gravar(impJuntar(impReferencia())));
        QCOMPARE(r.fim, FimImportacao::FalhaLinha);
        QTEST(r.linha, "linhaFalha");
        QCOMPARE(teste::bancoInteiro(), antes);
    }

    // An invoice whose key an earlier line of the file already stored is kept under its series
    // followed by how many lines in a row carried its number (the count grows on every such line,
    // repeat or not, and starts again at 1 when another number comes between). The key of an exit
    // leaves out the partner. The suffixed key is not looked up again: when it is taken, the line
    // is refused and nothing of the run stays. `notas` as impNota() reads them; `linhas` the stored
    // rows "number|series|CFOP" in the order of the file; `linhaFalha` 0 for success.
    void notaRepetida_data()
    {
        QTest::addColumn<QStringList>("notas");
        QTest::addColumn<QStringList>("linhas");
        QTest::addColumn<int>("linhaFalha");
        QTest::newRow("duas vezes") << QStringList{"E|5|1  |1102|a", "E|5|1  |1102|a"}
                                    << QStringList{"5|1|1102", "5|12|1102"} << 0;
        QTest::newRow("três vezes") << QStringList{"E|5|1  |1102|a", "E|5|1  |1102|a", "E|5|1  |1102|a"}
                                    << QStringList{"5|1|1102", "5|12|1102", "5|13|1102"} << 0;
        QTest::newRow("série com brancos antes e depois")
            << QStringList{"E|5|1  |1102|a", "E|5| 1 |1102|a"} << QStringList{"5|1|1102", "5|12|1102"} << 0;
        QTest::newRow("série vazia") << QStringList{"E|5|   |1102|a", "E|5|   |1102|a"}
                                     << QStringList{"5||1102", "5|2|1102"} << 0;
        QTest::newRow("outro CFOP conta sem repetir")
            << QStringList{"E|5|1  |1102|a", "E|5|1  |2102|a", "E|5|1  |1102|a"}
            << QStringList{"5|1|1102", "5|1|2102", "5|13|1102"} << 0;
        QTest::newRow("outro número no meio")
            << QStringList{"E|5|1  |1102|a", "E|6|1  |1102|a", "E|5|1  |1102|a"}
            << QStringList{"5|1|1102", "6|1|1102", "5|11|1102"} << 0;
        QTest::newRow("entradas de dois fornecedores") << QStringList{"E|5|1  |1102|a", "E|5|1  |1102|b"}
                                                       << QStringList{"5|1|1102", "5|1|1102"} << 0;
        QTest::newRow("saídas a dois destinatários") << QStringList{"X|5|1  |5102|a", "X|5|1  |5102|b"}
                                                     << QStringList{"5|1|5102", "5|12|5102"} << 0;
        QTest::newRow("entrada e saída de mesmo número") << QStringList{"E|5|1  |1102|a", "X|5|1  |5102|a"}
                                                         << QStringList{"5|1|1102", "5|1|5102"} << 0;
        // 5 stored as 1 and 12; after 6 the count starts again: 11, then 12, which is taken.
        QTest::newRow("série com sufixo já gravada")
            << QStringList{"E|5|1  |1102|a", "E|5|1  |1102|a", "E|6|1  |1102|a", "E|5|1  |1102|a",
                           "E|5|1  |1102|a"}
            << QStringList() << 7;
        // The third line's own series is the second's suffixed one: found, and suffixed in turn.
        QTest::newRow("série lida igual a um sufixo")
            << QStringList{"E|5|1  |1102|a", "E|5|1  |1102|a", "E|5|12 |1102|a"}
            << QStringList{"5|1|1102", "5|12|1102", "5|123|1102"} << 0;
    }
    void notaRepetida()
    {
        QFETCH(QStringList, notas);
        QFETCH(QStringList, linhas);
        QFETCH(int, linhaFalha);
        QList<QByteArray> arquivo = impReferencia().mid(0, 2);
        for (const QString &n : std::as_const(notas))
            arquivo << impNota(n);
        const QStringList antes = teste::bancoInteiro();
        const Resultado r = importarArquivoDeclaracao(gravar(impJuntar(arquivo)));
        if (linhaFalha == 0) {
            QVERIFY2(r.ok(), qPrintable(r.mensagem + amb->mensagens().textos().join("//")));
            QStringList gravadas;
            QSqlQuery q(ModPelk::cnnBanco.db());
            QVERIFY(q.exec("SELECT NUM_NOTA, SERIE, CFOP FROM PELK_NOTAS_FISCAIS ORDER BY rowid"));
            while (q.next())
                gravadas << QStringLiteral("%1|%2|%3").arg(q.value(0).toString(), q.value(1).toString(),
                                                           q.value(2).toString());
            QCOMPARE(gravadas, linhas);
            QCOMPARE(amb->mensagens().textos(), QStringList());
        } else {
            QCOMPARE(r.fim, FimImportacao::FalhaLinha);
            QCOMPARE(r.linha, linhaFalha);
            QCOMPARE(r.campo, QStringLiteral("registro N"));
            QCOMPARE(teste::bancoInteiro(), antes);
        }
    }

    // A declaration that exists is never imported over: refused at the S line, left untouched.
    void declaracaoExistenteFicaIntacta()
    {
        const QString arquivo = gravar(impJuntar(impReferencia()));
        QVERIFY(importarArquivoDeclaracao(arquivo).ok());
        teste::executar("UPDATE PELK_DECLARACAO SET ESTADO = 'A', REGIME = '1'");
        const QStringList antes = teste::bancoInteiro();
        const Resultado r = importarArquivoDeclaracao(arquivo);
        QCOMPARE(r.fim, FimImportacao::FalhaLinha);
        QCOMPARE(r.linha, 2);
        // A warning of its own first, then the line's failure.
        QVERIFY(r.aviso);
        QCOMPARE(r.aviso->texto, QStringLiteral("Declaração já exite na Base de Dados, não pode ser Importada"));
        QCOMPARE(r.aviso->icone, Icone::Exclamacao);
        QVERIFY2(r.mensagem.startsWith(QStringLiteral("Erro na Importação do Arquivo, linha 2\r")), qPrintable(r.mensagem));
        QCOMPARE(teste::bancoInteiro(), antes);
    }

    // The situation lines of a day survive when the file gives them before the day's E line.
    void situacoesAntesDoDia()
    {
        QList<QByteArray> linhas = impReferencia();
        linhas.move(9, 11);   // E after its two D lines
        const Resultado r = importarArquivoDeclaracao(gravar(impJuntar(linhas)));
        QVERIFY2(r.ok(), qPrintable(r.mensagem + amb->mensagens().textos().join("//")));
        QCOMPARE(teste::contar("SELECT COUNT(*) FROM PELK_ECF_Situacao_Tributaria"), 2);
        QCOMPARE(teste::contar("SELECT COUNT(*) FROM PELK_ECF"), 1);
    }

    // Empty file, missing file and a cancel: nothing written, each with its own end.
    void semImportacao()
    {
        const QStringList antes = teste::bancoInteiro();
        QCOMPARE(importarArquivoDeclaracao(gravar(QByteArray(), "vazio.pelk")).mensagem,
                 QStringLiteral("Arquivo esta vázio"));
        QCOMPARE(importarArquivoDeclaracao(QDir(pasta->path()).filePath("nao_existe.pelk")).fim, FimImportacao::Erro);
        int chamadas = 0;
        qint64 ultimo = 0, total = 0;
        const Resultado r = importarArquivoDeclaracao(gravar(impJuntar(impReferencia())), [&](qint64 lidos, qint64 t) {
            ultimo = lidos;
            total = t;
            return ++chamadas < 12;
        });
        QCOMPARE(r.fim, FimImportacao::Cancelada);
        QCOMPARE(r.linha, 12);
        QVERIFY(ultimo > 0 && ultimo < total);
        QCOMPARE(teste::bancoInteiro(), antes);
        // After the cancel the same file goes in whole: nothing of the cancelled run was kept.
        QVERIFY(importarArquivoDeclaracao(gravar(impJuntar(impReferencia()))).ok());
    }

    // Mangled copies of the reference file (cut short, bytes changed, lines repeated or swapped,
    // fixed seed) end in success or in a refusal with a message, and a refusal leaves the database
    // as it was.
    void arquivosMutilados()
    {
        const QList<QByteArray> base = impReferencia();
        const QStringList limpo = teste::bancoInteiro();
        QRandomGenerator gerador(20261214);
        int sucessos = 0, recusas = 0;
        for (int i = 0; i < 300; ++i) {
            QList<QByteArray> linhas = base;
            QByteArray arquivo;
            switch (i % 4) {
            case 0: {   // cut short
                arquivo = impJuntar(linhas);
                arquivo.truncate(int(gerador.bounded(arquivo.size())) + 1);
                break;
            }
            case 1: {   // bytes changed
                arquivo = impJuntar(linhas);
                for (int k = 0, n = int(gerador.bounded(1, 4)); k < n; ++k)
                    arquivo[int(gerador.bounded(arquivo.size()))] = char(gerador.bounded(256));
                break;
            }
            case 2: {   // a line repeated
                const int l = int(gerador.bounded(linhas.size()));
                linhas.insert(int(gerador.bounded(linhas.size())), linhas.at(l));
                arquivo = impJuntar(linhas);
                break;
            }
            default: {  // two lines swapped
                linhas.swapItemsAt(int(gerador.bounded(linhas.size())), int(gerador.bounded(linhas.size())));
                arquivo = impJuntar(linhas);
                break;
            }
            }
            const Resultado r = importarArquivoDeclaracao(gravar(arquivo));
            if (r.ok()) {
                ++sucessos;
                QCOMPARE(teste::valor("SELECT ESTADO FROM PELK_DECLARACAO"), QStringLiteral("0"));
                amb->apagarBanco();
                QVERIFY(amb->abrirBancoNovo());
            } else {
                ++recusas;
                QVERIFY2(r.fim != FimImportacao::Sucesso && !r.mensagem.isEmpty(), qPrintable(QString::number(i)));
                QVERIFY2(r.fim != FimImportacao::Erro, qPrintable(r.mensagem));
                QVERIFY2(teste::bancoInteiro() == limpo, qPrintable(QStringLiteral("variante %1: %2").arg(i).arg(r.mensagem)));
            }
        }
        // Both ends must occur, or the variants do not exercise what they claim to.
        QVERIFY(sucessos > 0);
        QVERIFY(recusas > 0);
    }
};

PELK_TESTE_SEM_JANELAS(TstImportacaoDeclaracao)
#include "tst_importacao_declaracao.moc"
