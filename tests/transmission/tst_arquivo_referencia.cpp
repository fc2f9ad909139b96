// One small declaration holding every record kind, written as a backup copy and compared byte for
// byte with a file made by hand from the record layouts (referencia/README.md tells how each line
// was derived), then read back by the positions the declaration-file import takes its fields from.
#include "ProgramaTestes.h"
#include "CodigoPagina.h"
#include "Config.h"
#include "PELK_Arquivo.h"
#include "DeclaracaoReferencia.h"
#include "PelkTeste.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>

using namespace pelk;
using namespace pelk::transmissao;

namespace {

const ChaveDeclaracao RefChave{281234566, *Periodo::deNumero(201508), TipoDeclaracao::Retificadora};
const QString RefNomeCopia = QStringLiteral("D12345662201508.pelk");

QByteArray refLer(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The lines without their CR LF; a piece without one is kept whole so the comparison shows it.
QList<QByteArray> refLinhas(const QByteArray &arquivo)
{
    QList<QByteArray> r;
    qsizetype inicio = 0;
    while (inicio < arquivo.size()) {
        const qsizetype fim = arquivo.indexOf("\r\n", inicio);
        if (fim < 0) {
            r << arquivo.mid(inicio);
            break;
        }
        r << arquivo.mid(inicio, fim - inicio);
        inicio = fim + 2;
    }
    return r;
}

// How the import reads a field: a text without its trailing blanks; a number without its leading
// zeros (a serial with letters stays the text it is); an amount as its value over 100, blanks
// dropped and a minus sign kept; a date YYYYMMDD (blanks: no date).
enum class RefLeitura { Texto, Numero, Valor, Data };

QString refLerCampo(const QByteArray &bytes, RefLeitura leitura)
{
    const QString t = deCodigoPagina(bytes);
    switch (leitura) {
    case RefLeitura::Texto: {
        QString r = t;
        while (r.endsWith(QLatin1Char(' ')))
            r.chop(1);
        return r;
    }
    case RefLeitura::Numero: {
        const QString r = t.trimmed();
        bool soDigitos = !r.isEmpty();
        for (const QChar c : r)
            soDigitos = soDigitos && c.isDigit();
        if (!soDigitos)
            return r;
        const qsizetype primeiro = r.indexOf(QRegularExpression(QStringLiteral("[1-9]")));
        return primeiro < 0 ? QStringLiteral("0") : r.mid(primeiro);
    }
    case RefLeitura::Valor: {
        QString r = t.trimmed();
        const bool negativo = r.startsWith(QLatin1Char('-'));
        if (negativo)
            r.remove(0, 1);
        bool ok = false;
        const qint64 centavos = r.toLongLong(&ok);
        if (!ok || r.size() < 3)
            return QStringLiteral("<não é valor: %1>").arg(t);
        return QStringLiteral("%1%2.%3")
            .arg(negativo ? QStringLiteral("-") : QString())
            .arg(centavos / 100)
            .arg(centavos % 100, 2, 10, QLatin1Char('0'));
    }
    case RefLeitura::Data: {
        if (t.trimmed().isEmpty())
            return QString();
        const QDate d = QDate::fromString(t, QStringLiteral("yyyyMMdd"));
        return d.isValid() ? d.toString(Qt::ISODate) : QStringLiteral("<não é data: %1>").arg(t);
    }
    }
    return QString();
}

// A field as the import takes it: the record letter and which line of that letter (from 0), the
// field, its first and last positions (from 1), how it is read, and the value the database holds.
struct RefCampo {
    char registro;
    int ocorrencia;
    const char *campo;
    int inicio, fim;
    RefLeitura leitura;
    const char *esperado;
};

constexpr RefLeitura Tx = RefLeitura::Texto, Nu = RefLeitura::Numero, Va = RefLeitura::Valor, Dt = RefLeitura::Data;

// The fields of one line of each record kind (the first line of the kind unless said otherwise).
const RefCampo RefCampos[] = {
    {'A', 0, "versão", 2, 5, Tx, "0216"},
    {'A', 0, "data de geração", 6, 13, Dt, "2026-01-05"},
    {'A', 0, "IE", 14, 22, Nu, "281234566"},
    {'A', 0, "período", 23, 28, Tx, "201508"},
    {'A', 0, "tipo", 29, 29, Tx, "2"},

    {'S', 0, "IE", 2, 10, Tx, "281234566"},
    {'S', 0, "CNPJ/CPF", 11, 24, Tx, "12345678000195"},
    {'S', 0, "NOME", 25, 74, Tx, "PADARIA SÃO JOÃO – AÇÚCAR & CIA"},
    {'S', 0, "DDDFONE", 75, 78, Tx, "085"},
    {'S', 0, "NUMFONE", 79, 88, Tx, "32345678"},
    {'S', 0, "DDDFAX", 89, 92, Tx, ""},
    {'S', 0, "NUMFAX", 93, 102, Tx, ""},
    {'S', 0, "EMAIL", 103, 152, Tx, "contato@saojoao.com.br"},
    {'S', 0, "regime", 153, 153, Tx, "4"},
    {'S', 0, "ECF", 154, 154, Tx, "1"},
    {'S', 0, "PRESTADOR", 155, 155, Tx, "1"},
    {'S', 0, "KOMR", 156, 156, Tx, "0"},
    {'S', 0, "período", 157, 162, Tx, "201508"},
    {'S', 0, "CNAE", 163, 169, Tx, "4120400"},

    // The second invoice of the file: entry 1510, every amount column filled.
    {'N', 1, "TIPO", 2, 2, Tx, "1"},
    {'N', 1, "NUM_NOTA", 3, 9, Nu, "1510"},
    {'N', 1, "MODELO", 10, 11, Tx, "55"},
    {'N', 1, "SERIE", 12, 14, Tx, "1"},
    {'N', 1, "SUB_SERIE", 15, 15, Tx, ""},
    {'N', 1, "DataEmissao", 16, 23, Dt, "2015-08-03"},
    {'N', 1, "DataEntrada", 24, 31, Dt, "2015-08-04"},
    {'N', 1, "Cancelada", 32, 32, Tx, "0"},
    {'N', 1, "CFOP", 33, 36, Tx, "1102"},
    {'N', 1, "UF_REMET_DEST", 37, 38, Tx, "CE"},
    {'N', 1, "CNPJ_REMET_DEST", 39, 52, Nu, "11222333000181"},
    {'N', 1, "VAL_TOT_NOTA", 53, 67, Va, "1234.56"},
    {'N', 1, "VAL_BASE_CALCULO", 68, 82, Va, "1000.10"},
    {'N', 1, "VAL_ICMS_CALC", 83, 97, Va, "170.02"},
    {'N', 1, "VAL_ISENTAS", 98, 112, Va, "0.00"},
    {'N', 1, "VAL_OUTRAS", 113, 127, Va, "234.46"},
    {'N', 1, "VAL_ALIQUOTA", 128, 142, Va, "17.00"},
    {'N', 1, "VAL_BASE_SUBST", 143, 157, Va, "0.00"},
    {'N', 1, "VAL_ICMS_SUBST", 158, 172, Va, "0.00"},
    {'N', 1, "VAL_DESP_ACESSORIAS", 173, 187, Va, "0.00"},
    {'N', 1, "VAL_FRETE", 188, 202, Va, "34.56"},
    {'N', 1, "VAL_IPI", 203, 217, Va, "12.30"},
    {'N', 1, "VAL_IPI_ISENTOS", 218, 232, Va, "0.00"},
    {'N', 1, "VAL_IPI_OUTROS", 233, 247, Va, "0.00"},
    // The cancelled exit without entry date, and the CPF counterpart of entry 27.
    {'N', 2, "Cancelada", 32, 32, Tx, "1"},
    {'N', 2, "DataEntrada", 24, 31, Dt, ""},
    {'N', 0, "CNPJ_REMET_DEST", 39, 52, Nu, "12345678901"},
    {'N', 3, "VAL_BASE_SUBST", 143, 157, Va, "1000.00"},
    {'N', 3, "VAL_ICMS_SUBST", 158, 172, Va, "170.00"},

    {'C', 0, "TipoOperacao", 2, 2, Tx, "1"},
    {'C', 0, "NUM_NOTA", 3, 9, Nu, "4521"},
    {'C', 0, "MODELO", 10, 11, Tx, "08"},
    {'C', 0, "SERIE", 12, 14, Tx, "U"},
    {'C', 0, "SUB_SERIE", 15, 15, Tx, "1"},
    {'C', 0, "DATA_EMISSAO", 16, 23, Dt, "2015-08-12"},
    {'C', 0, "CFOP", 24, 27, Tx, "1352"},
    {'C', 0, "UF_DESTINATARIO", 28, 29, Tx, "QX"},
    {'C', 0, "CNPJ_DESTINATARIO", 30, 43, Tx, "12345678901"},
    {'C', 0, "FRETE (código CIF 1 sobre 100)", 44, 58, Va, "1.00"},
    {'C', 0, "Cancelada", 59, 59, Tx, "0"},
    {'C', 0, "TipoOperacao outra vez", 60, 60, Tx, "1"},
    {'C', 0, "VAL_TOT_NOTA", 61, 75, Va, "350.75"},
    {'C', 0, "VAL_BASE_CALCULO", 76, 90, Va, "350.75"},
    {'C', 0, "VAL_ICMS_CALC", 91, 105, Va, "42.09"},
    {'C', 0, "VAL_ISENTAS", 106, 120, Va, "0.00"},
    {'C', 0, "VAL_OUTRAS", 121, 135, Va, "0.50"},

    {'T', 0, "MODELO", 2, 3, Tx, "02"},
    {'T', 0, "SERIE", 4, 5, Tx, "D"},
    {'T', 0, "SUB_SERIE", 6, 7, Tx, "1"},
    {'T', 0, "DataEmissao", 8, 15, Dt, "2015-08-02"},
    {'T', 0, "NumInicio", 16, 22, Nu, "45"},
    {'T', 0, "NumFim", 23, 29, Nu, "120"},
    {'T', 0, "Val_Contabil", 30, 44, Va, "99.99"},
    {'T', 0, "VAL_BASE_CALCULO", 45, 59, Va, "80.00"},
    {'T', 0, "VAL_ICMSRetido", 60, 74, Va, "13.60"},
    {'T', 0, "VAL_ISENTAS", 75, 89, Va, "0.00"},
    {'T', 0, "VAL_Outras", 90, 104, Va, "19.99"},
    {'T', 0, "VAL_ALIQUOTA", 105, 119, Va, "17.00"},
    {'T', 0, "Cancelada", 120, 120, Tx, "1"},

    {'P', 0, "Cod_Serv", 2, 6, Nu, "1"},
    {'P', 0, "Cod_Munic", 7, 12, Nu, "23044"},
    {'P', 0, "CPFCNPJ", 13, 30, Nu, "12345678901"},
    {'P', 0, "Val_Entrada", 31, 45, Va, "1500.50"},
    {'P', 0, "Val_Saida", 46, 60, Va, "0.00"},

    {'E', 0, "NUMECF", 2, 6, Nu, "1"},
    {'E', 0, "SERIEECF", 7, 26, Nu, "BE0512SC5600000123"},
    {'E', 0, "DATAEMISSAO", 27, 34, Dt, "2015-08-04"},
    {'E', 0, "MODELODOC", 35, 36, Tx, "2D"},
    {'E', 0, "COOINICIAL", 37, 43, Nu, "100"},
    {'E', 0, "COOFINAL", 44, 50, Nu, "250"},
    {'E', 0, "NUMCRZ", 51, 55, Nu, "37"},
    {'E', 0, "GTINICIODIA", 56, 70, Va, "1000000.00"},
    {'E', 0, "GTFIMDIA", 71, 85, Va, "1012345.67"},
    {'E', 0, "VENDABRUTA", 86, 100, Va, "12345.67"},
    {'E', 0, "ICMSACUM", 101, 115, Va, "2098.76"},

    {'D', 0, "NUMECF", 2, 6, Nu, "1"},
    {'D', 0, "DATAEMISSAO", 7, 14, Dt, "2015-08-04"},
    {'D', 0, "SITUACAO", 15, 24, Tx, "1700"},
    {'D', 0, "VALIMPOSTO", 25, 39, Va, "10000.00"},
    {'D', 0, "ICMSDEBITO", 40, 54, Va, "1700.00"},
    {'D', 1, "SITUACAO", 15, 24, Tx, "ISS"},
    {'D', 1, "ICMSDEBITO", 40, 54, Va, "0.00"},

    // Items by number: 3 (the smallest amount), 24, 105 (a negative one keeps its sign).
    {'I', 0, "Num_Item", 2, 6, Nu, "3"},
    {'I', 0, "Val_Item", 7, 21, Va, "0.01"},
    {'I', 1, "Num_Item", 2, 6, Nu, "24"},
    {'I', 1, "Val_Item", 7, 21, Va, "1234.56"},
    {'I', 2, "Num_Item", 2, 6, Nu, "105"},
    {'I', 2, "Val_Item", 7, 21, Va, "-15.50"},

    // Annex invoices by date: 130 of 1 August before 46 of 2 August.
    {'R', 0, "MODELO", 2, 3, Tx, "02"},
    {'R', 0, "SERIE", 4, 5, Tx, "D"},
    {'R', 0, "SUB_SERIE", 6, 7, Tx, "1"},
    {'R', 0, "DataEmissao", 8, 15, Dt, "2015-08-01"},
    {'R', 0, "NumeroNF", 16, 22, Nu, "130"},
    {'R', 0, "Val_Contabil", 23, 37, Va, "20.00"},
    {'R', 0, "VAL_BASE_CALCULO", 38, 52, Va, "20.00"},
    {'R', 0, "VAL_ICMSRetido", 53, 67, Va, "3.40"},
    {'R', 0, "VAL_ISENTAS", 68, 82, Va, "0.00"},
    {'R', 0, "VAL_Outras", 83, 97, Va, "0.00"},
    {'R', 0, "CPFCNPJ", 98, 111, Nu, "12345678901"},
    {'R', 1, "NumeroNF", 16, 22, Nu, "46"},
    {'R', 1, "CPFCNPJ", 98, 111, Nu, "0"},

    // Coupons by serial: the twenty-digit serial before the lettered one.
    {'X', 0, "NFabricacao", 2, 21, Nu, "98765432109876543210"},
    {'X', 0, "ValorAcrescimo", 103, 115, Va, "0.10"},
    {'X', 0, "CPFCNPJ", 116, 129, Nu, "12345678000195"},
    {'X', 1, "NFabricacao", 2, 21, Nu, "BE0512SC5600000123"},
    {'X', 1, "CCFDocumento", 22, 30, Nu, "12"},
    {'X', 1, "COODocumento", 31, 39, Nu, "34"},
    {'X', 1, "DataEmissao", 40, 47, Dt, "2015-08-04"},
    {'X', 1, "ValorBruto", 48, 61, Va, "10.50"},
    {'X', 1, "ValorLiquido", 62, 75, Va, "10.00"},
    {'X', 1, "ValorICMS", 76, 89, Va, "1.70"},
    {'X', 1, "ValorDesconto", 90, 102, Va, "0.50"},
    {'X', 1, "ValorAcrescimo", 103, 115, Va, "0.00"},
    {'X', 1, "CPFCNPJ", 116, 129, Nu, "12345678901"},
    {'X', 1, "Obs", 130, 130, Nu, "1"},

    {'Z', 0, "contagem", 2, 7, Nu, "19"},
};

}  // namespace

class TstArquivoReferencia : public QObject {
    Q_OBJECT
    std::unique_ptr<teste::Ambiente> amb;
    std::unique_ptr<QTemporaryDir> destino;

    // The backup copy of the fixture's declaration, as the declaration list writes it.
    QByteArray gerarCopia()
    {
        PELK_Arquivo escritor;
        if (!escritor.Gerar_Backup(destino->path(), RefChave, Regime::Construtora)) {
            qWarning() << amb->mensagens().textos();
            return QByteArray();
        }
        return refLer(QDir(destino->path()).filePath(RefNomeCopia));
    }

private slots:
    void init()
    {
        amb = std::make_unique<teste::Ambiente>();
        QVERIFY(amb->abrirBancoNovo());
        destino = std::make_unique<QTemporaryDir>();
        QVERIFY(destino->isValid());
        fixarHoje(QDate(2026, 1, 5));
        teste::guardarDeclaracaoReferencia();
    }
    void cleanup()
    {
        fixarHoje(QDate());
        destino.reset();
        amb.reset();
    }

    // The writer's copy is the hand-made file, byte for byte: every field's place, width, fill and
    // code-page bytes, every check value, the record order and the trailer's count. Compared line
    // by line first so that a difference names its line.
    void copiaIgualAReferencia()
    {
        const QString caminhoReferencia = QFINDTESTDATA("referencia/declaracao.pelk");
        QVERIFY(!caminhoReferencia.isEmpty());
        const QByteArray referencia = refLer(caminhoReferencia);
        // A checkout that turned CR LF into LF would make every line differ for another reason.
        QVERIFY2(referencia.count("\r\n") == referencia.count('\n') && referencia.endsWith("\r\n"),
                 "a referência perdeu os CR LF (veja o .gitattributes da pasta)");

        const QByteArray gerado = gerarCopia();
        QVERIFY(!gerado.isEmpty());
        QVERIFY(amb->mensagens().mostradas().isEmpty());
        const QList<QByteArray> esperadas = refLinhas(referencia);
        const QList<QByteArray> geradas = refLinhas(gerado);
        for (int i = 0; i < std::min(esperadas.size(), geradas.size()); ++i)
            QCOMPARE(geradas.at(i), esperadas.at(i));
        QCOMPARE(geradas.size(), esperadas.size());
        QCOMPARE(gerado, referencia);
    }

    // The import's side: each line of each kind has the length the import expects, and each field
    // taken at the import's positions gives back the value the database holds.
    void leituraPelasPosicoes_data()
    {
        QTest::addColumn<QChar>("registro");
        QTest::addColumn<int>("linhas");        // lines of that kind in the file
        QTest::addColumn<int>("comprimento");   // check value included, CR LF not
        QTest::newRow("A cabeçalho da cópia") << QChar('A') << 1 << 33;
        QTest::newRow("S contribuinte") << QChar('S') << 1 << 173;
        QTest::newRow("N notas fiscais") << QChar('N') << 4 << 251;
        QTest::newRow("C transporte") << QChar('C') << 1 << 139;
        QTest::newRow("T série D") << QChar('T') << 1 << 124;
        QTest::newRow("P serviços") << QChar('P') << 1 << 64;
        QTest::newRow("E leitura Z") << QChar('E') << 1 << 119;
        QTest::newRow("D situação tributária") << QChar('D') << 2 << 58;
        QTest::newRow("I itens") << QChar('I') << 3 << 25;
        QTest::newRow("R anexo série D") << QChar('R') << 2 << 115;
        QTest::newRow("X anexo ECF") << QChar('X') << 2 << 134;
        QTest::newRow("Z trailer") << QChar('Z') << 1 << 11;
    }
    void leituraPelasPosicoes()
    {
        QFETCH(QChar, registro);
        QFETCH(int, linhas);
        QFETCH(int, comprimento);
        const QByteArray gerado = gerarCopia();
        QVERIFY(!gerado.isEmpty());

        QList<QByteArray> doRegistro;
        for (const QByteArray &l : refLinhas(gerado)) {
            if (!l.isEmpty() && QChar(l.at(0)) == registro)
                doRegistro << l;
        }
        QCOMPARE(doRegistro.size(), linhas);
        for (const QByteArray &l : std::as_const(doRegistro))
            QCOMPARE(l.size(), comprimento);

        for (const RefCampo &c : RefCampos) {
            if (QChar(c.registro) != registro)
                continue;
            const QByteArray linha = doRegistro.value(c.ocorrencia);
            const QString lido = refLerCampo(linha.mid(c.inicio - 1, c.fim - c.inicio + 1), c.leitura);
            QVERIFY2(lido == QString::fromUtf8(c.esperado),
                     qPrintable(QStringLiteral("%1 linha %2, %3 (%4-%5): lido \"%6\", esperado \"%7\"")
                                    .arg(registro)
                                    .arg(c.ocorrencia)
                                    .arg(QString::fromUtf8(c.campo))
                                    .arg(c.inicio)
                                    .arg(c.fim)
                                    .arg(lido, QString::fromUtf8(c.esperado))));
        }
        // Four digits of check value close the line right after its last field.
        for (const QByteArray &l : std::as_const(doRegistro)) {
            const QByteArray crc = l.right(4);
            QVERIFY2(std::all_of(crc.begin(), crc.end(), [](char c) { return c >= '0' && c <= '9'; }), l.constData());
        }
    }
};

PELK_TESTE_SEM_JANELAS(TstArquivoReferencia)
#include "tst_arquivo_referencia.moc"
