// Invoice lines: the CFOP check, the stored forms, the key (CFOP and, for incoming invoices,
// the partner), loading with absent and negative amounts, and locale-independent amounts.
#include "ProgramaTestes.h"
#include "PELK_Notas_Fiscais.h"
#include "ApoioDocumentos.h"
#include "ChaveDeclaracao.h"
#include "Documento.h"

#include <QLocale>
#include <QtTest>
#include <tuple>

using namespace pelk;

namespace {

// The declaration key uses the shared document IE with period 201507 and type "1". nota() stores
// IE.toInt(), so rows it writes fall under Chave.
const QString &IE = teste::IEDoc;
const ChaveDeclaracao Chave = *ChaveDeclaracao::de(IE, QStringLiteral("201507"), QStringLiteral("1"));

// Builds a complete invoice of the given kind. Exits (tipoNota 2) get the cancel flag "0" and
// entries an empty one. The amounts are 1000.00 total, 800.00 base, 136.00 ICMS, 200.00 exempt and
// rate 17.00; the remaining amounts stay at their defaults. The CNPJ carries punctuation that
// storing strips to digits.
PELK_Notas_Fiscais nota(qint16 tipoNota, qint32 numero, qint32 cfop)
{
    PELK_Notas_Fiscais n;
    n.setIE(IE.toInt());
    n.setPeriodo(201507);
    n.setTipo_Declaracao(1);
    n.setTipoNota(tipoNota);
    n.setNum_Nota(numero);
    n.setModelo(QStringLiteral("01"));
    n.setSerie(QStringLiteral("1"));
    n.setSubSerie(QString());
    n.setDataNota(QStringLiteral("05/07/2015"));
    n.setDataEntrada(QStringLiteral("06/07/2015"));
    n.setCancelada(tipoNota == 2 ? QStringLiteral("0") : QString());
    n.setCFOP(cfop);
    n.setUFRemetDest(QStringLiteral("SP"));
    n.setCNPJRemetDest(QStringLiteral("11.222.333/0001-81"));
    n.setVal_Tot_Nota(Moeda::deCentavos(100000));
    n.setVal_Base_Calculo(Moeda::deCentavos(80000));
    n.setVal_ICMS_Calc(Moeda::deCentavos(13600));
    n.setVal_Isentas(Moeda::deCentavos(20000));
    n.setVal_aliquota(Moeda::deCentavos(1700));
    return n;
}

// Every property, to tell whether a member touched the object.
QStringList retrato(const PELK_Notas_Fiscais &n)
{
    // Every amount is turned into its Moeda::sql text, so two snapshots compare equal only when no
    // property changed.
    QStringList r{QString::number(n.IE()), QString::number(n.Periodo()), QString::number(n.Tipo_Declaracao()),
                  QString::number(n.TipoNota()), QString::number(n.Num_Nota()), n.Modelo(), n.Serie(), n.SubSerie(),
                  n.DataNota(), n.DataEntrada(), n.Cancelada(), QString::number(n.CFOP()), n.UFRemetDest(),
                  n.CNPJRemetDest()};
    for (const Moeda &m : {n.Val_Tot_Nota(), n.Val_Tot_Merc(), n.Val_Base_Calculo(), n.Val_ICMS_Calc(),
                           n.Val_Isentas(), n.Val_Outras(), n.Val_aliquota(), n.Val_Base_Subst(), n.Val_ICMS_Subst(),
                           n.Val_Desp_Acessorias(), n.Val_Frete(), n.Val_Ipi_pago(), n.Val_IPI_Isentos(),
                           n.Val_IPI_Outros()})
        r << m.sql();
    return r;
}

// onde is pasted into the SQL as a condition; the default "1=1" counts the whole table.
int linhas(const QString &onde = QStringLiteral("1=1"))
{
    return teste::contar(QStringLiteral("SELECT count(*) FROM PELK_NOTAS_FISCAIS WHERE ") + onde);
}

// Reads one value of expr. Tests concatenate several columns into expr to check a row in one
// comparison.
QString coluna(const QString &expr, const QString &onde = QStringLiteral("1=1"))
{
    return teste::valor(QStringLiteral("SELECT ") + expr + QStringLiteral(" FROM PELK_NOTAS_FISCAIS WHERE ") + onde);
}

}  // namespace

class TstNotasFiscais : public QObject {
    Q_OBJECT
    std::unique_ptr<teste::Ambiente> amb;
    GravadorMensagens &msgs() { return amb->mensagens(); }

private slots:
    void init()
    {
        // The environment already holds the test declaration; a null result fails the test before
        // any invoice is stored.
        amb = teste::ambienteComDeclaracao();
        QVERIFY(amb);
    }
    void cleanup()
    {
        // The locale is reset because valorComPontoEmLocalidadeComVirgula sets Brazilian
        // Portuguese as the default.
        QLocale::setDefault(QLocale::c());
        amb.reset();
    }

    void validarCfop_data()
    {
        QTest::addColumn<int>("tipoNota");
        QTest::addColumn<QString>("cancelada");
        QTest::addColumn<int>("cfop");
        QTest::addColumn<bool>("aceita");
        // For entries, 1102 is accepted while 999, 10000 and 0 are refused. A cancelled exit ("1")
        // is accepted with CFOP 0, but a valid exit ("0") needs a CFOP such as 5102.
        QTest::newRow("entrada 1102") << 1 << QString() << 1102 << true;
        QTest::newRow("entrada 999") << 1 << QString() << 999 << false;
        QTest::newRow("entrada 10000") << 1 << QString() << 10000 << false;
        QTest::newRow("entrada 0") << 1 << QString() << 0 << false;
        QTest::newRow("saida cancelada 0") << 2 << QStringLiteral("1") << 0 << true;
        QTest::newRow("saida valida 0") << 2 << QStringLiteral("0") << 0 << false;
        QTest::newRow("saida valida 5102") << 2 << QStringLiteral("0") << 5102 << true;
    }
    void validarCfop()
    {
        QFETCH(int, tipoNota);
        QFETCH(QString, cancelada);
        QFETCH(int, cfop);
        QFETCH(bool, aceita);
        PELK_Notas_Fiscais n = nota(qint16(tipoNota), 10, cfop);
        n.setCancelada(cancelada);
        // Validar, Incluir_Dados and Alterar_Dados all give the same verdict, and a refused
        // invoice leaves the table empty.
        QCOMPARE(n.Validar(), aceita);
        QCOMPARE(n.Incluir_Dados(), aceita);
        QCOMPARE(linhas(), aceita ? 1 : 0);
        // A refused invoice is not updated either, and nothing is said.
        QCOMPARE(n.Alterar_Dados(Chave, QString::number(tipoNota), 10,
                                 QStringLiteral("01"), QStringLiteral("1"), QString()),
                 aceita);
        QCOMPARE(msgs().mostradas().size(), 0);
    }

    // A row read back from a declaration file stores an empty entry date and an exit's blank flag
    // as Null; any other insert keeps the blank flag as text and refuses the empty date.
    void vaziosComoNulos_data()
    {
        QTest::addColumn<int>("tipoNota");
        QTest::addColumn<QString>("dataEntrada");
        QTest::addColumn<QString>("cancelada");
        QTest::addColumn<bool>("nulos");
        QTest::addColumn<QString>("gravado");   // entry date|flag, "" when refused
        QTest::newRow("saida em branco lida do arquivo") << 2 << QString() << QStringLiteral(" ") << true
                                                         << QStringLiteral("NULL|NULL");
        QTest::newRow("entrada sem data lida do arquivo") << 1 << QString() << QString() << true
                                                          << QStringLiteral("NULL|NULL");
        QTest::newRow("saida com valores lida do arquivo") << 2 << QStringLiteral("06/07/2015") << QStringLiteral("1")
                                                           << true << QStringLiteral("2015-07-06|1");
        QTest::newRow("saida em branco digitada") << 2 << QStringLiteral("06/07/2015") << QStringLiteral(" ") << false
                                                  << QStringLiteral("2015-07-06| ");
        // A typed entry without an entry date is refused, so its expected text is empty and no row
        // is counted.
        QTest::newRow("entrada sem data digitada") << 1 << QString() << QString() << false << QString();
    }
    void vaziosComoNulos()
    {
        QFETCH(int, tipoNota);
        QFETCH(QString, dataEntrada);
        QFETCH(QString, cancelada);
        QFETCH(bool, nulos);
        QFETCH(QString, gravado);
        PELK_Notas_Fiscais n = nota(qint16(tipoNota), 10, tipoNota == 1 ? 1102 : 5102);
        n.setDataEntrada(dataEntrada);
        n.setCancelada(cancelada);
        n.setVaziosComoNulos(nulos);
        // Success is expected exactly when gravado names a stored form.
        QCOMPARE(n.Incluir_Dados(), !gravado.isEmpty());
        QCOMPARE(linhas(), gravado.isEmpty() ? 0 : 1);
        if (!gravado.isEmpty())
            QCOMPARE(coluna(QStringLiteral("coalesce(DATAENTRADA, 'NULL') || '|' || coalesce(CANCELADA, 'NULL')")),
                     gravado);
    }

    void formasGravadas()
    {
        PELK_Notas_Fiscais e = nota(1, 10, 1102);
        e.setUFRemetDest(QStringLiteral("SPX"));
        e.setCNPJRemetDest(QStringLiteral("00.000.000/0000-00"));
        e.setSerie(QStringLiteral(" 1 "));
        e.setModelo(QStringLiteral(" 01"));
        // The stored forms differ from the properties: UF "SPX" keeps "SP", the CNPJ keeps digits
        // only, and series and model lose their blanks. An entry's cancel flag is Null, the dates
        // are in ISO form, and IE is stored as an integer.
        QVERIFY(e.Incluir_Dados());
        QCOMPARE(coluna(QStringLiteral("UF_REMET_DEST || '|' || CNPJ_REMET_DEST || '|' || SERIE || '|' || MODELO")),
                 QStringLiteral("SP|00000000000000|1|01"));
        QCOMPARE(coluna(QStringLiteral("IFNULL(CANCELADA, 'null') || '|' || DATAEMISSAO || '|' || DATAENTRADA")),
                 QStringLiteral("null|2015-07-05|2015-07-06"));
        QCOMPARE(coluna(QStringLiteral("TIPO || '|' || TIPO_DECLARACAO || '|' || typeof(IE)")),
                 QStringLiteral("1|1|integer"));
        // The key compares the properties as held: the untrimmed series does not find the row.
        QVERIFY(!e.Buscar(1));
        e.setSerie(QStringLiteral("1"));
        e.setModelo(QStringLiteral("01"));
        QVERIFY(e.Buscar(1));

        PELK_Notas_Fiscais s = nota(2, 11, 5102);
        QVERIFY(s.Incluir_Dados());
        // intQtdColunas reflects the last insert: an exit writes 28 columns, one more than the 27
        // of an entry, because it includes CANCELADA.
        QCOMPARE(ModPelk::intQtdColunas, qint16(28));
        QCOMPARE(coluna(QStringLiteral("CANCELADA"), QStringLiteral("NUM_NOTA = 11")), QStringLiteral("0"));
    }

    // The declaration part of a document key from the typed key selects that declaration's
    // rows only, under the type column it is given.
    void chaveDaDeclaracaoTipada()
    {
        // An exit invoice (TIPO 2) of the ORIGINAL (TIPO_DECLARACAO 1).
        QVERIFY(nota(2, 11, 5102).Incluir_Dados());
        // The two keys differ only in type.
        const ChaveDeclaracao original = *ChaveDeclaracao::de(IE, teste::PeriodoDoc, teste::TipoDoc);
        ChaveDeclaracao retificadora = original;
        retificadora.tipo = TipoDeclaracao::Retificadora;
        // acha runs the mode-1 lookup with a row handler that does nothing and returns whether any
        // row matched the declaration part built over colunaTipo.
        const auto acha = [](const ChaveDeclaracao &k, const QString &colunaTipo) {
            return documento::buscar(QStringLiteral("PELK_NOTAS_FISCAIS"), documento::chaveDeclaracao(k, colunaTipo), 1,
                                     [](const Recordset &) {});
        };
        QVERIFY(acha(original, QStringLiteral("TIPO_DECLARACAO")));
        QVERIFY(!acha(retificadora, QStringLiteral("TIPO_DECLARACAO")));
        // Under the TIPO column, the stored exit's TIPO 2 is matched by the rectifying key and not
        // by the original.
        QVERIFY(!acha(original, QStringLiteral("TIPO")));
        QVERIFY(acha(retificadora, QStringLiteral("TIPO")));
    }

    void parceiroSoDistingueEntradas()
    {
        PELK_Notas_Fiscais a = nota(1, 10, 1102);
        QVERIFY(a.Incluir_Dados());
        // For entries the partner is part of the key: the same invoice under another CNPJ is not
        // found and is stored as a second row.
        PELK_Notas_Fiscais b = nota(1, 10, 1102);
        b.setCNPJRemetDest(QStringLiteral("22.333.444/0001-90"));
        QVERIFY(!b.Buscar(1));
        QVERIFY(b.Incluir_Dados());
        QCOMPARE(linhas(), 2);

        // An outgoing invoice is found whatever recipient the object holds.
        PELK_Notas_Fiscais s = nota(2, 20, 5102);
        QVERIFY(s.Incluir_Dados());
        s.setUFRemetDest(QStringLiteral("RJ"));
        s.setCNPJRemetDest(QStringLiteral("99999999999"));
        QVERIFY(s.Buscar(1));
    }

    void saidaRegravadaMudaParceiroECancelada()
    {
        // The partner is ignored for exits, so Buscar(1) still finds the row after UF and CNPJ
        // change. Alterar_Dados then writes the new partner, flag and total.
        PELK_Notas_Fiscais s = nota(2, 20, 5102);
        QVERIFY(s.Incluir_Dados());
        s.setUFRemetDest(QStringLiteral("RJ"));
        s.setCNPJRemetDest(QStringLiteral("123.456.789-09"));
        s.setCancelada(QStringLiteral("1"));
        s.setVal_Tot_Nota(Moeda::deCentavos(55));
        QVERIFY(s.Buscar(1));
        QVERIFY(s.Alterar_Dados(Chave, QStringLiteral("2"), 20,
                                QStringLiteral("01"), QStringLiteral("1"), QString()));
        QCOMPARE(linhas(), 1);
        QCOMPARE(coluna(QStringLiteral("UF_REMET_DEST || '|' || CNPJ_REMET_DEST || '|' || CANCELADA || '|' || "
                                       "VAL_TOT_NOTA")),
                 QStringLiteral("RJ|12345678909|1|0.55"));
    }

    void alterarUsaAChaveDasPropriedades()
    {
        PELK_Notas_Fiscais a = nota(1, 10, 1102);
        PELK_Notas_Fiscais b = nota(1, 11, 1102);
        QVERIFY(a.Incluir_Dados());
        QVERIFY(b.Incluir_Dados());
        a.setVal_Outras(Moeda::deCentavos(700));
        // The arguments name invoice 11; the row changed is invoice 10, the key properties'.
        QVERIFY(a.Alterar_Dados(Chave, QStringLiteral("1"), 11,
                                QStringLiteral("01"), QStringLiteral("1"), QString()));
        QCOMPARE(coluna(QStringLiteral("VAL_OUTRAS"), QStringLiteral("NUM_NOTA = 10")), QStringLiteral("7"));
        QCOMPARE(coluna(QStringLiteral("VAL_OUTRAS"), QStringLiteral("NUM_NOTA = 11")), QStringLiteral("0"));
        // A key with no row: the statement ran, nothing changed.
        PELK_Notas_Fiscais c = nota(1, 99, 1102);
        // An empty declaration key and blank arguments still return true, since the row is chosen
        // by the object's key properties (invoice 99, which has no row).
        QVERIFY(c.Alterar_Dados(ChaveDeclaracao{}, QString(), 0, QString(), QString(), QString()));
        QCOMPARE(linhas(), 2);
    }

    // A key text may hold "?" and apostrophes (a series typed so): changing that invoice changes
    // its row and no other, without a box.
    void alterarComInterrogacaoNaChave_data()
    {
        QTest::addColumn<QString>("serie");
        QTest::newRow("interrogacao") << "A?";
        QTest::newRow("interrogacao e apostrofo") << "D'?1";
        QTest::newRow("so interrogacoes") << "??";
        QTest::newRow("entre apostrofos") << "'?'";
    }
    void alterarComInterrogacaoNaChave()
    {
        QFETCH(QString, serie);
        // Two rows of invoice 40 differ only in series. Only the row with the odd series gets
        // VAL_OUTRAS 7, and the other keeps 0.
        PELK_Notas_Fiscais a = nota(2, 40, 5102);
        a.setSerie(serie);
        QVERIFY(a.Incluir_Dados());
        QVERIFY(nota(2, 40, 5102).Incluir_Dados());   // the same invoice of series "1"
        a.setVal_Outras(Moeda::deCentavos(700));
        QVERIFY(a.Alterar_Dados(Chave, QStringLiteral("2"), 40,
                                QStringLiteral("01"), serie, QString()));
        QCOMPARE(msgs().mostradas().size(), 0);
        // Each expected line is "SERIE|VAL_OUTRAS". The list is sorted, so the comparison relies
        // on linhasConsulta returning its lines in that order.
        QStringList esperadas{QStringLiteral("1|0"), serie + QStringLiteral("|7")};
        esperadas.sort();
        QCOMPARE(teste::linhasConsulta(QStringLiteral("SELECT SERIE, VAL_OUTRAS FROM PELK_NOTAS_FISCAIS")), esperadas);
    }

    void doisCfopsDuasLinhas()
    {
        // The CFOP is part of the key: the same invoice number under 5102 and 5405 makes two rows.
        PELK_Notas_Fiscais a = nota(2, 30, 5102);
        PELK_Notas_Fiscais b = nota(2, 30, 5405);
        b.setVal_Tot_Nota(Moeda::deCentavos(12345));
        QVERIFY(a.Incluir_Dados());
        QVERIFY(b.Incluir_Dados());
        QCOMPARE(linhas(QStringLiteral("NUM_NOTA = 30")), 2);

        // The full find loads the 5405 row, whose total is 12345 cents.
        PELK_Notas_Fiscais lida = nota(2, 30, 5405);
        QVERIFY(lida.Buscar());
        QCOMPARE(lida.Val_Tot_Nota(), Moeda::deCentavos(12345));

        // Deletion removes only a's row (CFOP 5102), leaving 5405.
        QVERIFY(a.Excluir_Nota());
        QCOMPARE(linhas(QStringLiteral("NUM_NOTA = 30")), 1);
        QCOMPARE(coluna(QStringLiteral("CFOP")), QStringLiteral("5405"));
        // Deleting what is not stored still runs.
        QVERIFY(a.Excluir_Nota());
        QCOMPARE(linhas(), 1);
        QCOMPARE(msgs().mostradas().size(), 0);
    }

    // The existence test (mode 1) binds the key's values to a statement kept per shape; the full
    // find writes them into its text. Both must answer alike, apostrophes, case and partner rules
    // included.
    void existenciaComoABuscaCompleta_data()
    {
        QTest::addColumn<int>("tipoNota");
        QTest::addColumn<int>("numero");
        QTest::addColumn<int>("cfop");
        QTest::addColumn<QString>("serie");
        QTest::addColumn<QString>("cnpj");
        QTest::addColumn<int>("tipoDeclaracao");
        QTest::addColumn<bool>("existe");
        // Lookups treat series case as the same ("a'1" finds "A'1") but a leading blank as
        // different. A digits-only CNPJ matches the punctuated one. Another partner misses for an
        // entry but still finds an exit. Another declaration type, number or CFOP misses.
        const QString cnpj = QStringLiteral("11.222.333/0001-81"), outro = QStringLiteral("98765432000110");
        QTest::newRow("entrada gravada") << 1 << 10 << 1102 << "A'1" << cnpj << 1 << true;
        QTest::newRow("série em minúsculas") << 1 << 10 << 1102 << "a'1" << cnpj << 1 << true;
        QTest::newRow("série com branco") << 1 << 10 << 1102 << " A'1" << cnpj << 1 << false;
        QTest::newRow("CNPJ só em dígitos") << 1 << 10 << 1102 << "A'1" << "11222333000181" << 1 << true;
        QTest::newRow("entrada de outro parceiro") << 1 << 10 << 1102 << "A'1" << outro << 1 << false;
        QTest::newRow("outro número") << 1 << 11 << 1102 << "A'1" << cnpj << 1 << false;
        QTest::newRow("outro CFOP") << 1 << 10 << 2102 << "A'1" << cnpj << 1 << false;
        QTest::newRow("outra declaração") << 1 << 10 << 1102 << "A'1" << cnpj << 2 << false;
        QTest::newRow("saída gravada") << 2 << 20 << 5102 << "A'1" << cnpj << 1 << true;
        QTest::newRow("saída de outro parceiro") << 2 << 20 << 5102 << "A'1" << outro << 1 << true;
        QTest::newRow("saída com o número da entrada") << 2 << 10 << 5102 << "A'1" << cnpj << 1 << false;
    }
    void existenciaComoABuscaCompleta()
    {
        QFETCH(int, tipoNota);
        QFETCH(int, numero);
        QFETCH(int, cfop);
        QFETCH(QString, serie);
        QFETCH(QString, cnpj);
        QFETCH(int, tipoDeclaracao);
        QFETCH(bool, existe);
        // Both the entry and the exit are stored with the series "A'1", which contains an
        // apostrophe.
        for (const auto &[tipo, num, codigo] : {std::tuple{1, 10, 1102}, std::tuple{2, 20, 5102}}) {
            PELK_Notas_Fiscais g = nota(qint16(tipo), num, codigo);
            g.setSerie(QStringLiteral("A'1"));
            QVERIFY(g.Incluir_Dados());
        }
        PELK_Notas_Fiscais n = nota(qint16(tipoNota), numero, cfop);
        n.setSerie(serie);
        n.setCNPJRemetDest(cnpj);
        n.setTipo_Declaracao(qint16(tipoDeclaracao));
        // The copy runs the full find on an object with the same properties, so the two modes are
        // compared on equal input.
        PELK_Notas_Fiscais carregada = n;
        QCOMPARE(n.Buscar(1), existe);
        QCOMPARE(carregada.Buscar(), existe);
        QCOMPARE(msgs().mostradas().size(), 0);
    }

    void buscarCarregaOuNaoToca()
    {
        PELK_Notas_Fiscais gravada = nota(1, 10, 1102);
        gravada.setVal_Tot_Merc(Moeda::deCentavos(321));
        QVERIFY(gravada.Incluir_Dados());

        PELK_Notas_Fiscais n = nota(1, 10, 1102);
        n.setDataNota(QStringLiteral("01/01/2000"));
        n.setVal_Frete(Moeda::deCentavos(999));
        const QStringList antes = retrato(n);
        // Mode 1 finds the row but leaves every property as set, including the differing date and
        // freight.
        QVERIFY(n.Buscar(1));
        QCOMPARE(retrato(n), antes);

        // The full find loads the row: the date returns in dd/MM/yyyy form, the CNPJ as digits,
        // and the freight as the stored zero.
        QVERIFY(n.Buscar());
        QCOMPARE(n.DataNota(), QStringLiteral("05/07/2015"));
        QCOMPARE(n.DataEntrada(), QStringLiteral("06/07/2015"));
        QCOMPARE(n.CNPJRemetDest(), QStringLiteral("11222333000181"));
        QCOMPARE(n.Val_Frete(), Moeda());
        QCOMPARE(n.Val_Tot_Merc(), Moeda::deCentavos(321));
        QCOMPARE(n.Val_ICMS_Calc(), Moeda::deCentavos(13600));

        // A missing invoice leaves what the last find loaded.
        const QStringList carregado = retrato(n);
        // The number is restored after the miss so that the snapshot comparison isolates the
        // effect of the failed find.
        n.setNum_Nota(11);
        QVERIFY(!n.Buscar());
        n.setNum_Nota(10);
        QCOMPARE(retrato(n), carregado);
    }

    void nulosENegativosNaoLevantam()
    {
        // The raw row has negative amounts, a NULL ICMS, and no cancel flag or dates.
        teste::executar(QStringLiteral(
            "INSERT INTO PELK_NOTAS_FISCAIS (IE, PERIODO, TIPO_DECLARACAO, TIPO, NUM_NOTA, MODELO, SERIE, SUB_SERIE, "
            "CFOP, UF_REMET_DEST, CNPJ_REMET_DEST, VAL_TOT_NOTA, VAL_ICMS_CALC, VAL_OUTRAS) VALUES (190000001, "
            "'201507', '1', '2', 40, '01', '1', '', 5102, 'MG', '1', -12.5, NULL, -0.01)"));
        PELK_Notas_Fiscais n = nota(2, 40, 5102);
        n.setCancelada(QStringLiteral("1"));
        n.setVal_ICMS_Calc(Moeda::deCentavos(77));
        // Loading does not raise: NULL flag and dates become empty texts and the NULL ICMS becomes
        // a zero Moeda, replacing 77 cents. The negatives are kept, -12.5 as -1250 cents and -0.01
        // as -1.
        QVERIFY(n.Buscar());
        QCOMPARE(n.Cancelada(), QString());
        QCOMPARE(n.DataNota(), QString());
        QCOMPARE(n.DataEntrada(), QString());
        QCOMPARE(n.Val_Tot_Nota(), -Moeda::deCentavos(1250));
        QCOMPARE(n.Val_Outras(), -Moeda::deCentavos(1));
        QCOMPARE(n.Val_ICMS_Calc(), Moeda());
        QCOMPARE(n.UFRemetDest(), QStringLiteral("MG"));
    }

    void valorComPontoEmLocalidadeComVirgula()
    {
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        PELK_Notas_Fiscais n = nota(1, 10, 1102);
        // 12345000 ten-thousandths is 1234.5.
        n.setVal_Tot_Nota(Moeda::deDezMilesimos(12345000));
        QVERIFY(n.Incluir_Dados());
        // An incoming invoice has no CANCELADA: 27 columns, the total the 14th.
        QCOMPARE(ModPelk::intQtdColunas, qint16(27));
        QCOMPARE(ModPelk::VetColuna[14], QStringLiteral("[VAL_TOT_NOTA]"));
        // Under the decimal-comma locale the value text still uses a point, and SQLite stores it
        // as real.
        QCOMPARE(ModPelk::VetValor[14], QStringLiteral("1234.5"));
        QCOMPARE(coluna(QStringLiteral("typeof(VAL_TOT_NOTA) || '|' || VAL_TOT_NOTA")), QStringLiteral("real|1234.5"));
        PELK_Notas_Fiscais lida = nota(1, 10, 1102);
        QVERIFY(lida.Buscar());
        QCOMPARE(lida.Val_Tot_Nota(), Moeda::deDezMilesimos(12345000));
    }

    void duplicadaDevolveFalsoDepoisDasCaixas()
    {
        PELK_Notas_Fiscais n = nota(1, 10, 1102);
        QVERIFY(n.Incluir_Dados());
        // Inserting the same invoice again returns false only after two boxes, the second starting
        // with the duplicate primary key text, and still one row remains.
        QVERIFY(!n.Incluir_Dados());
        QCOMPARE(msgs().mostradas().size(), 2);
        QVERIFY(msgs().textos().at(1).startsWith(QStringLiteral("Registro duplicado para chave primária")));
        QCOMPARE(linhas(), 1);
    }

    void falhaDaConsultaLevantaErroDaClasse()
    {
        // Renaming the table makes the find's query fail, so the class error names
        // PELK_Notas_Fiscais and Buscar.
        teste::executar(QStringLiteral("ALTER TABLE PELK_NOTAS_FISCAIS RENAME TO Outra"));
        PELK_Notas_Fiscais n = nota(1, 10, 1102);
        VERIFICA_ERRO_CLASSE(n.Buscar(), "PELK_Notas_Fiscais", "Buscar");
        // The layer reported the query first.
        QCOMPARE(msgs().mostradas().size(), 1);
    }
};

PELK_TESTE_SEM_JANELAS(TstNotasFiscais)
#include "tst_PELK_Notas_Fiscais.moc"
