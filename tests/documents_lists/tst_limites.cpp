// Stored documents whose amounts and numbers are longer than what a user may type into their
// boxes, on every document sheet: loaded through the sheet's list and saved unchanged, the stored
// rows stay exactly as they were; an amount beyond the largest the program stores is refused by
// the save with its own message, and nothing is written.
#include "ProgramaTestes.h"
#include "ApoioDocumentos.h"

#include <QPushButton>
#include <array>
#include <QSqlQuery>

using namespace pelk;
using namespace pelk::formulario;
using namespace pelk::teste;

namespace {

// Typed over a loaded amount: within every amount box's typing limit, beyond the largest amount.
const QString AlemDoLimite = QStringLiteral("100000000000,00");

// One stored document of a sheet, longer than its boxes wherever a stored value can be.
struct Documento {
    QString periodo;              // MM/YYYY of the declaration
    QStringList insercoes;        // %1 is the IE
    // Snapshotted by linhasGuardadas before and after a save, so every table here must hold only
    // what the save may touch.
    QStringList tabelas;          // every table the sheet's save writes
    // Called through the pointer in carregado as (f.get()->*d.carregarLista)(), so it must be a
    // no-argument Dec0003 member returning bool.
    bool (Dec0003::*carregarLista)();   // the sheet's list loader
    // Compared box by box with texto() right after the row is clicked, in
    // carregadoEGravadoSemMudar.
    QList<QPair<QString, QString>> mostrados;   // box and the whole text it shows once loaded
};

// Builds the stored document of each sheet; any value not matched by a case, including
// FichaIntermunicipal, takes the services document. The SQL keeps a literal %1 for the IE: the
// multi-argument arg() below fills every placeholder in one pass, so passing "%1" as its first
// argument leaves "%1" in place, and carregado fills it later with sql.arg(IE).
Documento documento(int ficha)
{
    // Eleven integer digits, stored as a number: 12345678901.23 shows with the grouping and
    // decimal comma below, as in mostrado.
    const QString v = QStringLiteral("12345678901.23");
    const QString mostrado = QStringLiteral("12.345.678.901,23");
    switch (ficha) {
    case FichaEntradas:
    case FichaSaidas: {
        // One row serves both invoice sheets; only the type, series, CFOP and counterparty
        // document change with the sheet.
        const bool entrada = ficha == FichaEntradas;
        // The number is longer than its box, and so is the (hidden) sub-series of an import.
        const QString sql =
            QStringLiteral("INSERT INTO PELK_NOTAS_FISCAIS (IE, PERIODO, TIPO_DECLARACAO, TIPO, NUM_NOTA, MODELO, SERIE,"
                           " SUB_SERIE, CFOP, DATAEMISSAO, DATAENTRADA, UF_REMET_DEST, CNPJ_REMET_DEST, VAL_TOT_NOTA,"
                           " VAL_TOT_MERC, VAL_BASE_CALCULO, VAL_ICMS_CALC, VAL_ISENTAS, VAL_OUTRAS, VAL_ALIQUOTA,"
                           " VAL_BASE_SUBST, VAL_ICMS_SUBST, VAL_DESP_ACESSORIAS, VAL_FRETE, VAL_IPI, VAL_IPI_ISENTOS,"
                           " VAL_IPI_OUTROS, CANCELADA) VALUES (%1, '202403', '1', '%2', 12345678, '55', '%3', 'ABCD',"
                           " %4, '2024-03-10', '2024-03-10', 'QX', '%5', %6, 0, %6, %6, %6, %6, 17, %6, %6, %6, %6, %6,"
                           " %6, %6, '0')")
                .arg(QStringLiteral("%1"), entrada ? QStringLiteral("1") : QStringLiteral("2"),
                     entrada ? QStringLiteral("1") : QStringLiteral("2"),
                     entrada ? QStringLiteral("1102") : QStringLiteral("5102"),
                     entrada ? QStringLiteral("11222333000181") : QStringLiteral("52998224725"), v);
        // The box names differ between the two sheets, so each expected text is keyed by the
        // sheet's own name.
        const QString n = entrada ? QStringLiteral("TxtNumNota") : QStringLiteral("txtSNumNota");
        const QString sub = entrada ? QStringLiteral("TxtSubSerie") : QStringLiteral("txtSSub_Serie");
        const QString total = entrada ? QStringLiteral("TxtTotalNota") : QStringLiteral("txtSTotalNota");
        const QString ipi = entrada ? QStringLiteral("TxtIPIOutros") : QStringLiteral("txtSIPIOutros");
        // The eight-digit number 12345678 and the sub-series ABCD must come back whole, though
        // both are longer than their boxes.
        return {QStringLiteral("03/2024"), {sql}, {QStringLiteral("PELK_NOTAS_FISCAIS")},
                &Dec0003::Carrega_List_Notas,
                {{n, QStringLiteral("12345678")}, {sub, QStringLiteral("ABCD")}, {total, mostrado}, {ipi, mostrado}}};
    }
    // The range numbers keep their leading zeros as text, and the sub-series ABC is longer than
    // its box.
    case FichaTaloes:
        return {QStringLiteral("03/2024"),
                {QStringLiteral("INSERT INTO PELK_SERIED (IE, PERIODO, TIPO_DECLARACAO, MODELO, SERIE, SUB_SERIE,"
                                " DATAEMISSAO, NUMINICIO, NUMFIM, VAL_CONTABIL, VAL_BASE_CALCULO, VAL_ICMSRETIDO,"
                                " VAL_ISENTAS, VAL_OUTRAS, VAL_ALIQUOTA, Cancelada) VALUES (%1, '202403', '1', '02',"
                                " 'D', 'ABC', '2024-03-10', '0000001', '0000050', %2, %2, %2, %2, %2, 17, '0')")
                     .arg(QStringLiteral("%1"), v)},
                {QStringLiteral("PELK_SERIED")},
                &Dec0003::Carrega_List_SerieD,
                {{QStringLiteral("Txt3SubSerie"), QStringLiteral("ABC")},
                 {QStringLiteral("Txt3ValContabil"), mostrado},
                 {QStringLiteral("Txt3Outros"), mostrado}}};
    // Two rows in two tables: the reading and the one situation that carries the same gross sale,
    // 1234567890.12.
    case FichaECF:
        // Register, counters, serial number and grand totals longer than their boxes; the gross
        // sale split into one situation, as the save demands.
        return {QStringLiteral("03/2024"),
                {QStringLiteral("INSERT INTO PELK_ECF (IE, PERIODO, TIPO, NUMECF, SERIEECF, DATAEMISSAO, MODELODOC,"
                                " COOINICIAL, COOFINAL, NUMCRZ, GTINICIODIA, GTFIMDIA, VENDABRUTA, ICMSACUM)"
                                " VALUES (%1, '202403', '1', 123456, 'BE0123456789012345678', '2024-03-05', '2D',"
                                " 12345678, 12345679, '1234567', 1234567890.12, 2469135780.24, 1234567890.12,"
                                " 209876541.32)"),
                 QStringLiteral("INSERT INTO PELK_ECF_Situacao_Tributaria (IE, PERIODO, TIPO, NUMECF, DATAEMISSAO,"
                                " SITUACAO, VALIMPOSTO, ICMSDebito) VALUES (%1, '202403', '1', 123456, '2024-03-05',"
                                " '1700', 1234567890.12, 209876541.32)")},
                {QStringLiteral("PELK_ECF"), QStringLiteral("PELK_ECF_Situacao_Tributaria")},
                &Dec0003::Carrega_List_ECF,
                {{QStringLiteral("Txt4NumECF"), QStringLiteral("123456")},
                 {QStringLiteral("Txt4SerieECF"), QStringLiteral("BE0123456789012345678")},
                 {QStringLiteral("Txt4COOInicio"), QStringLiteral("12345678")},
                 {QStringLiteral("Txt4CRZ"), QStringLiteral("1234567")},
                 {QStringLiteral("Txt4GTInicio"), QStringLiteral("1.234.567.890,12")},
                 {QStringLiteral("Txt4GTFinal"), QStringLiteral("2.469.135.780,24")}}};
    // Key fields ABCD and XYZ must show whole, since the save finds the row by them.
    case FichaTransporte:
        // Series and sub-series of an import longer than their boxes (both are part of the key).
        return {QStringLiteral("03/2024"),
                {QStringLiteral("INSERT INTO PELK_NF_TRANSPORTE (IE, PERIODO, TIPO_DECLARACAO, NUM_NOTA, MODELO, SERIE,"
                                " SUB_SERIE, CFOP, UF_DESTINATARIO, CNPJ_DESTINATARIO, VAL_TOT_NOTA, VAL_BASE_CALCULO,"
                                " VAL_ICMS_CALC, VAL_ISENTAS, VAL_OUTRAS, DATA_EMISSAO, FRETE, Cancelada, TipoOperacao)"
                                " VALUES (%1, '202403', '1', 123456789, '57', 'ABCD', 'XYZ', 5353, 'QX',"
                                " '11222333000181', %2, %2, %2, %2, %2, '2024-03-10', 1, '0', '2')")
                     .arg(QStringLiteral("%1"), v)},
                {QStringLiteral("PELK_NF_TRANSPORTE")},
                &Dec0003::Carrega_List_Notas_Trans,
                {{QStringLiteral("Txt5Serie"), QStringLiteral("ABCD")},
                 {QStringLiteral("Txt5Subserie"), QStringLiteral("XYZ")},
                 {QStringLiteral("Txt5ValNota"), mostrado},
                 {QStringLiteral("Txt5Outros"), mostrado}}};
    // The only document dated 12/2023; its period differs from the others, so dados.periodo in
    // carregado follows it.
    default:
        return {QStringLiteral("12/2023"),
                {QStringLiteral("INSERT INTO PELK_SERVICOS (IE, PERIODO, TIPO_DECLARA, COD_SERV, COD_MUNIC, CPFCNPJ,"
                                " VAL_ENTRADA, VAL_SAIDA) VALUES (%1, '202312', '1', '1', '00010', '11222333000181',"
                                " %2, %2)")
                     .arg(QStringLiteral("%1"), v)},
                {QStringLiteral("PELK_SERVICOS")},
                &Dec0003::Carrega_List_Servicos,
                {{QStringLiteral("TxtValEntradas"), mostrado}, {QStringLiteral("TxtValSaidas"), mostrado}}};
    }
}

// Every row of the tables, every column quoted as the database holds it (type included).
QStringList linhasGuardadas(const QStringList &tabelas)
{
    // Each row becomes "table:v1|v2|…" with SQLite quote(), so 12345678901.23 stays a bare real
    // and '202403' stays quoted text; a change of type or a cut value changes the string.
    QStringList r;
    for (const QString &tabela : tabelas) {
        QStringList colunas;
        QSqlQuery q(ModPelk::cnnBanco.db());
        q.exec(QStringLiteral("PRAGMA table_info(%1)").arg(tabela));
        while (q.next())
            colunas << QStringLiteral("quote(%1)").arg(q.value(1).toString());
        QSqlQuery linhas(ModPelk::cnnBanco.db());
        // The quoted columns are joined with || '|' || into a single text value per row.
        linhas.exec(QStringLiteral("SELECT %1 FROM %2").arg(colunas.join(QStringLiteral(" || '|' || ")), tabela));
        while (linhas.next())
            r << tabela + QLatin1Char(':') + linhas.value(0).toString();
    }
    // Sorted, so the before and after lists compare equal whatever order SQLite returns the rows
    // in.
    r.sort();
    return r;
}

// Clears only the two ECF tables, the situations before the readings they belong to.
void limparTabelas()
{
    executar(QStringLiteral("DELETE FROM PELK_ECF_Situacao_Tributaria"));
    executar(QStringLiteral("DELETE FROM PELK_ECF"));
}

}  // namespace

// Each case opens its sheet anew on a database created once for the whole run.
class TstLimites : public QObject {
    Q_OBJECT
    std::unique_ptr<Ambiente> amb;
    // Records every message the form shows, so a case can check texts, titles and icons without a
    // dialog appearing.
    GravadorMensagens &msgs() { return amb->mensagens(); }

    // The form on the sheet with its document stored, listed and loaded by a click on its row.
    std::unique_ptr<Dec0003> carregado(int ficha, const Documento &d)
    {
        // Without this, the ECF rows of an earlier case would stay beside the new one and the list
        // would hold more than one row.
        limparTabelas();
        DadosDeclaracao dados;
        dados.periodo = d.periodo;
        auto f = abrirNaFicha(ficha, dados);
        // A null form is returned as it is, so the caller's QVERIFY(f) fails.
        if (!f)
            return f;
        for (const QString &sql : d.insercoes)
            executar(sql.arg(IE));
        (f.get()->*d.carregarLista)();
        ListView *lista = documentos::FichaDocumento::daFicha(*f, ficha)->lista();
        // Exactly one row is expected; any other count returns nullptr, so a wrong insertion or
        // loader fails the caller's QVERIFY.
        if (lista->rowCount() != 1)
            return nullptr;
        // Clicking row 0 loads the stored document into the sheet's boxes, which is what the later
        // save reads.
        clicar(lista, 0);
        return f;
    }

    // The sheet value is passed as an int; valorAlemDoLimiteRecusado indexes salvar with it, so
    // the sheet constants must run from 0 to 5 in the order of the Confirmar_Tab methods.
    static void fichas()
    {
        QTest::addColumn<int>("ficha");
        QTest::newRow("entradas") << int(FichaEntradas);
        QTest::newRow("saidas") << int(FichaSaidas);
        QTest::newRow("talao") << int(FichaTaloes);
        QTest::newRow("ECF") << int(FichaECF);
        QTest::newRow("transporte") << int(FichaTransporte);
        QTest::newRow("intermunicipal") << int(FichaIntermunicipal);
    }

private slots:
    void initTestCase()
    {
        amb = std::make_unique<Ambiente>();
        // A failure here ends the run before any case touches the database.
        QVERIFY(amb->abrirBancoNovo());
    }
    void cleanupTestCase()
    {
        // Leaves the ECF tables and the Dec0003 records empty before the environment holding the
        // database is destroyed.
        limparTabelas();
        limparRegistrosDec0003();
        amb.reset();
    }
    // Each case starts with no recorded messages.
    void init() { msgs().limpar(); }

    void carregadoEGravadoSemMudar_data() { fichas(); }
    void carregadoEGravadoSemMudar()
    {
        QFETCH(int, ficha);
        const Documento d = documento(ficha);
        auto f = carregado(ficha, d);
        QVERIFY(f);
        // Snapshot taken after loading, so only what the save writes can change it.
        const QStringList antes = linhasGuardadas(d.tabelas);
        for (const auto &[caixa, esperado] : d.mostrados)
            QCOMPARE(texto(*f, caixa), esperado);

        // Loading may show messages; clearing here leaves only what the save shows.
        msgs().limpar();
        gravar(*f);
        // Exactly one message: the save must not complain about values longer than the boxes.
        QCOMPARE(msgs().textos(), QStringList{Guardado});
        // Equal rows prove that no value was cut to its box's length or changed in type on the way
        // back.
        QCOMPARE(linhasGuardadas(d.tabelas), antes);
    }

    // Every amount box a user types into, on every sheet.
    void valorAlemDoLimiteRecusado_data()
    {
        QTest::addColumn<int>("ficha");
        QTest::addColumn<QString>("caixa");
        const QList<QPair<int, QStringList>> caixas = {
            {FichaEntradas, {"TxtTotalNota", "TxtValBaseCalculo", "TxtValICMSRetido", "TxtValIsentas", "TxtValOutros",
                             "TxtBaseSubst", "txtValIcmsSubst", "TxtDespesas", "TxtFrete", "TxtValIPI", "TxtIPIisentas",
                             "TxtIPIOutros"}},
            {FichaSaidas, {"txtSTotalNota", "TxtSVal_Base_calculo", "txtSvalICMSRet", "txtSIsentas", "TxtSOutros",
                           "txtSBaseSubst", "TxtSValICMSSubst", "txtSDespesa", "TxtSFrete", "TxtSValIPI",
                           "TxtSipiIsentas", "txtSIPIOutros"}},
            {FichaTaloes, {"Txt3ValContabil", "Txt3BaseCalculo", "Txt3ICMSRetido", "Txt3Isentas", "Txt3Outros"}},
            {FichaECF, {"Txt4GTInicio", "Txt4GTFinal"}},
            {FichaTransporte, {"Txt5ValNota", "Txt5BaseCalculo", "Txt5ICMSRetido", "Txt5Isentas", "Txt5Outros"}},
            {FichaIntermunicipal, {"TxtValEntradas", "TxtValSaidas"}},
        };
        for (const auto &[ficha, nomes] : caixas)
            for (const QString &caixa : nomes)
                QTest::addRow("%d %s", ficha, qPrintable(caixa)) << ficha << caixa;
    }
    void valorAlemDoLimiteRecusado()
    {
        QFETCH(int, ficha);
        QFETCH(QString, caixa);
        const Documento d = documento(ficha);
        auto f = carregado(ficha, d);
        QVERIFY(f);
        const QStringList antes = linhasGuardadas(d.tabelas);
        QLineEdit *c = teste::caixa(*f, caixa);
        // Focus and select-all first, so the typed text replaces the loaded amount instead of
        // being added to it.
        c->setFocus();
        c->selectAll();
        QTest::keyClicks(c, AlemDoLimite);
        // All fifteen characters were accepted, so it is the save, not the box, that must refuse
        // the amount.
        QCOMPARE(c->text(), AlemDoLimite);

        // The sheet's own save: the toolbar sends the focus on to the sheet's first field after
        // any save.
        msgs().limpar();
        // Pointers to each sheet's own save, indexed by the sheet value.
        const std::array<bool (Dec0003::*)(), 6> salvar = {&Dec0003::Confirmar_Tab_01, &Dec0003::Confirmar_Tab_02,
                                                           &Dec0003::Confirmar_Tab_03, &Dec0003::Confirmar_Tab_04,
                                                           &Dec0003::Confirmar_Tab_05, &Dec0003::Confirmar_Tab_06};
        // The save returns false for the refused amount.
        QVERIFY(!(f.get()->*salvar[ficha])());
        QCOMPARE(msgs().textos(), QStringList{textoValorAcimaDoLimite(AlemDoLimite)});
        QCOMPARE(msgs().mostradas().first().titulo, QStringLiteral("Aviso do Sistema"));
        QCOMPARE(msgs().mostradas().first().icone, Icone::Exclamacao);
        // The focus ends on the refused box, even though the toolbar moves it to the sheet's first
        // field after a save.
        QCOMPARE(foco(), caixa);
        QCOMPARE(c->text(), AlemDoLimite);
        // Nothing was written to any of the sheet's tables.
        QCOMPARE(linhasGuardadas(d.tabelas), antes);
    }

    // The amount of a tax situation never reaches the reading's list.
    void situacaoAlemDoLimiteRecusada()
    {
        const Documento d = documento(FichaECF);
        auto f = carregado(FichaECF, d);
        QVERIFY(f);
        // Row count of the situations list before the attempt, to prove below that no row was
        // added.
        const int linhas = f->LtvST()->rowCount();
        auto *combo = f->findChild<QComboBox *>(QStringLiteral("cmbSituacao"));
        combo->setCurrentIndex(5);   // CANC
        QLineEdit *valor = caixa(*f, QStringLiteral("TxtValSituacao"));
        valor->setFocus();
        // The box is left unselected, so the typed text is added to whatever the box already
        // holds.
        QTest::keyClicks(valor, AlemDoLimite);
        msgs().limpar();
        // The add button is the path that must refuse the amount.
        f->findChild<QPushButton *>(QStringLiteral("cmdAdd"))->click();
        QCOMPARE(msgs().textos(), QStringList{textoValorAcimaDoLimite(AlemDoLimite)});
        QCOMPARE(msgs().mostradas().first().icone, Icone::Exclamacao);
        // Same count as before: the situation was not added.
        QCOMPARE(f->LtvST()->rowCount(), linhas);
        QCOMPARE(valor->text(), AlemDoLimite);
        // The focus stays on the amount box so the user can correct it.
        QCOMPARE(foco(), QStringLiteral("TxtValSituacao"));
    }
};

PELK_TESTE(TstLimites)
#include "tst_limites.moc"
