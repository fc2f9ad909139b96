// The annex records: coupons, coupon items and series-D invoices as they are stored, found,
// changed and deleted; serials from files with their blanks, values that carry apostrophes,
// keys that are incomplete or no numbers, and refusals that leave the stored rows as they were.
#include "ProgramaTestes.h"
#include "Contexto.h"
#include "PELK_ECF_Detalhe.h"
#include "PELK_ECF_Detalhe_R05.h"
#include "PELK_SerieD_Detalhe.h"
#include "Erro.h"
#include "ChaveDeclaracao.h"
#include "ModPelk.h"
#include "Moeda.h"
#include "PelkTeste.h"

#include <QtTest>
#include <memory>
#include <optional>

using namespace pelk;

namespace {

// These three texts name the declaration that every helper below writes to. RegChave dereferences
// the result of ChaveDeclaracao::de without a check, so the texts must stay ones that de accepts;
// it refuses a non-numeric IE and an empty period.
const QString RegIE = QStringLiteral("190000001");
const QString RegPeriodo = QStringLiteral("201507");
const QString RegTipo = QStringLiteral("1");
const ChaveDeclaracao RegChave = *ChaveDeclaracao::de(RegIE, RegPeriodo, RegTipo);

// Returns null when a fresh database cannot be opened, and init's QVERIFY then stops the test. The
// message recorder is cleared after opening, so any box shown while setting up does not count
// against a test that expects none.
std::unique_ptr<teste::Ambiente> regAmbiente()
{
    auto amb = std::make_unique<teste::Ambiente>();
    if (!amb->abrirBancoNovo())
        return nullptr;
    amb->mensagens().limpar();
    return amb;
}

// Runs f and returns a copy of the Erro it throws, or nullopt if f returns normally. Exceptions of
// any other type pass through to the test.
template <class F>
std::optional<Erro> regErroDe(F &&f)
{
    try {
        f();
    } catch (const Erro &e) {
        return e;
    }
    return std::nullopt;
}

// The expression runs inside a lambda that captures by reference, so it may touch the test's
// locals and its result is thrown away. classe and membro must be string literals, because they
// are pasted by literal concatenation into the expected origin "PELK.<classe>.<membro>" and the
// description "<classe> component failure".
#define REG_VERIFICA_ERRO(expr, classe, membro)                                                      \
    do {                                                                                              \
        const auto erro_ = regErroDe([&] { (void)(expr); });                                          \
        QVERIFY2(erro_.has_value(), "no error raised by " #expr);                                     \
        QCOMPARE(erro_->numero(), ErroComponente);                                                    \
        QCOMPARE(erro_->origem(), QStringLiteral("PELK." classe "." membro));                         \
        QCOMPARE(erro_->descricao(), QStringLiteral(classe " component failure"));                    \
    } while (false)

// Builds a complete coupon of declaration 190000001/201507/1. Its key is IE, period, type, serial,
// CCF and COO. Serial, COO and IE are parameters so that tests can make distinct rows. Amounts are
// given in cents, so 10050 becomes 100.50, which the database later returns as "100.5".
PELK_ECF_Detalhe regCupom(const QString &serie = QStringLiteral("BE0123456789"), double coo = 1001, qint32 ie = 190000001)
{
    PELK_ECF_Detalhe c;
    c.setIE(ie);
    c.setPeriodo(201507);
    c.setTipoDeclaracao(1);
    c.setNFabricacao(serie);
    c.setCCFDocumento(501);
    c.setCOODocumento(coo);
    c.setDataEmissao(QStringLiteral("05/07/2015"));
    c.setValorBruto(Moeda::deCentavos(10050));
    c.setValorLiquido(Moeda::deCentavos(9550));
    c.setValorICMS(Moeda::deCentavos(1700));
    c.setValorDesconto(Moeda::deCentavos(500));
    c.setValorAcrescimo(Moeda());
    c.setObs(0);
    c.setCPFCNPJ(0);
    return c;
}

// An item of the same coupon key (CCF 501, COO 1001), told apart by its item number. The serial
// and IE parameters let a test place items under several machines or declarations.
PELK_ECF_Detalhe_R05 regItem(const QString &serie = QStringLiteral("BE0123456789"), qint16 item = 1,
                             qint32 ie = 190000001)
{
    PELK_ECF_Detalhe_R05 i;
    i.setIE(ie);
    i.setPeriodo(201507);
    i.setTipoDeclaracao(1);
    i.setNFabricacao(serie);
    i.setCCFDocumento(501);
    i.setCOODocumento(1001);
    i.setItem(item);
    i.setTotalizador(QStringLiteral("T1700"));
    i.setValorLiquido(Moeda::deCentavos(4775));
    i.setValorICMS(Moeda::deCentavos(812));
    i.setQuantidade(2.5);
    return i;
}

// A series-D invoice of model 02, serie D, dated 05/07/2015. The CNPJ 12345678000195 is below
// 2^53, so it is exact as a double. The number and sub-serie are parameters because together with
// the date they tell the rows apart.
PELK_SerieD_Detalhe regNota(double numero = 120, const QString &subSerie = QStringLiteral("1"))
{
    PELK_SerieD_Detalhe n;
    n.setIE(190000001);
    n.setPeriodo(201507);
    n.setTipoDeclaracao(1);
    n.setModelo(QStringLiteral("02"));
    n.setSerie(QStringLiteral("D"));
    n.setSubSerie(subSerie);
    n.setDataEmissao(QStringLiteral("05/07/2015"));
    n.setNumeroNF(numero);
    n.setCPFCNPJ(12345678000195.0);
    n.setValContabil(Moeda::deCentavos(10000));
    n.setValBaseCalculo(Moeda::deCentavos(6000));
    n.setValICMSRetido(Moeda::deCentavos(1020));
    n.setValIsentas(Moeda::deCentavos(3000));
    n.setValOutras(Moeda::deCentavos(1000));
    return n;
}

// Fixes the model, the serie and RegChave, and defaults the sub-serie and date, so a test varies
// only the number text and the search mode. The tests show that mode 0 loads the row and mode 1
// only reports whether it exists.
bool regBuscarNota(PELK_SerieD_Detalhe &n, const QString &numero, qint16 tipoBusca = 0,
                   const QString &subSerie = QStringLiteral("1"), const QString &data = QStringLiteral("05/07/2015"))
{
    return n.Buscar(RegChave, QStringLiteral("02"), QStringLiteral("D"), subSerie, data, numero,
                    tipoBusca);
}

// Turns every field into text so that a failed QCOMPARE of two lists shows which field differs.
// The doubles use 'f' with 0 decimals, which keeps a 14-digit CNPJ out of exponent notation, and
// the money fields use sql().
QStringList regRetratoCupom(const PELK_ECF_Detalhe &c)
{
    return {QString::number(c.IE()), QString::number(c.Periodo()), QString::number(c.TipoDeclaracao()),
            c.NFabricacao(), QString::number(c.CCFDocumento(), 'f', 0), QString::number(c.COODocumento(), 'f', 0),
            c.DataEmissao(), c.ValorBruto().sql(), c.ValorLiquido().sql(), c.ValorICMS().sql(),
            c.ValorDesconto().sql(), c.ValorAcrescimo().sql(), QString::number(c.Obs()),
            QString::number(c.CPFCNPJ(), 'f', 0)};
}

// The same snapshot for an invoice, covering the key fields as well as the amounts, so a search
// that loads only some columns would also show up.
QStringList regRetratoNota(const PELK_SerieD_Detalhe &n)
{
    return {QString::number(n.IE()), QString::number(n.Periodo()), QString::number(n.TipoDeclaracao()), n.Modelo(),
            n.Serie(), n.SubSerie(), n.DataEmissao(), QString::number(n.NumeroNF(), 'f', 0),
            QString::number(n.CPFCNPJ(), 'f', 0), n.ValContabil().sql(), n.ValBaseCalculo().sql(),
            n.ValICMSRetido().sql(), n.ValIsentas().sql(), n.ValOutras().sql()};
}

int regContar(const QString &sql)
{
    return teste::contar(sql);
}

}  // namespace

class TstRegistrosAnexos : public QObject {
    Q_OBJECT
    std::unique_ptr<teste::Ambiente> amb;
    // The recorder of message boxes. It belongs to the environment that init rebuilds, so the
    // counts below are per test.
    GravadorMensagens &msgs() { return amb->mensagens(); }

private slots:
    // Every test gets a new database, so no rows or messages carry over between tests or data
    // rows.
    void init()
    {
        amb = regAmbiente();
        QVERIFY(amb);
    }
    void cleanup() { amb.reset(); }

    // ---- coupons ---------------------------------------------------------------------------

    void cupomGravadoVoltaComoFoiDado()
    {
        // The blanks around the serial test that it is trimmed before storage; the SELECT below
        // reads it back without them.
        PELK_ECF_Detalhe c = regCupom(QStringLiteral("  BE0123456789   "));
        // A discount computed as a percentage keeps its four decimals; a CNPJ its 14 digits.
        c.setValorDesconto(Moeda::deDezMilesimos(12345));
        // -5 ten-thousandths is -0.0005, which checks that both the sign and the fourth decimal
        // survive the round trip.
        c.setValorAcrescimo(Moeda::deDezMilesimos(-5));
        c.setCPFCNPJ(12345678000195.0);
        c.setObs(3);
        QVERIFY(c.Incluir_Dados());
        QVERIFY(msgs().mostradas().isEmpty());
        QCOMPARE(teste::valor(QStringLiteral("SELECT NFabricacao FROM PELK_ECF_Detalhe")), QStringLiteral("BE0123456789"));
        QCOMPARE(teste::valor(QStringLiteral("SELECT CPFCNPJ FROM PELK_ECF_Detalhe")), QStringLiteral("12345678000195"));

        // Only the six key fields are set; Buscar() with its default mode has to load the rest.
        PELK_ECF_Detalhe lido;
        lido.setIE(190000001);
        lido.setPeriodo(201507);
        lido.setTipoDeclaracao(1);
        lido.setNFabricacao(QStringLiteral("BE0123456789"));
        lido.setCCFDocumento(501);
        lido.setCOODocumento(1001);
        QVERIFY(lido.Buscar());
        // The trimmed serial is what comes back, so c is brought to that form before the two
        // snapshots are compared field by field.
        c.setNFabricacao(QStringLiteral("BE0123456789"));
        QCOMPARE(regRetratoCupom(lido), regRetratoCupom(c));
        QCOMPARE(lido.DataEmissao(), QStringLiteral("05/07/2015"));
        QCOMPARE(lido.ValorDesconto(), Moeda::deDezMilesimos(12345));
    }

    // Going through a double drops the leading zero: 01234567890 is stored as 1234567890. The test
    // records that loss.
    void cupomCpfComZerosPerdeOsZeros()
    {
        PELK_ECF_Detalhe c = regCupom();
        c.setCPFCNPJ(QStringLiteral("01234567890").toDouble());
        QVERIFY(c.Incluir_Dados());
        QCOMPARE(teste::valor(QStringLiteral("SELECT CPFCNPJ FROM PELK_ECF_Detalhe")), QStringLiteral("1234567890"));
    }

    // Modes 0 and 2 load the row, and mode 1 only answers whether it exists. When no row matches,
    // no mode loads anything.
    void cupomBuscarModos_data()
    {
        QTest::addColumn<qint16>("tipoBusca");
        QTest::addColumn<bool>("existe");
        QTest::addColumn<bool>("carrega");
        QTest::newRow("modo 0 carrega") << qint16(0) << true << true;
        QTest::newRow("modo 2 carrega") << qint16(2) << true << true;
        QTest::newRow("modo 1 so existencia") << qint16(1) << true << false;
        QTest::newRow("ausente modo 0") << qint16(0) << false << false;
        QTest::newRow("ausente modo 1") << qint16(1) << false << false;
    }
    void cupomBuscarModos()
    {
        QFETCH(qint16, tipoBusca);
        QFETCH(bool, existe);
        QFETCH(bool, carrega);
        // gravado stays const as the expected snapshot; its copy g is the one inserted.
        const PELK_ECF_Detalhe gravado = regCupom();
        PELK_ECF_Detalhe g = gravado;
        QVERIFY(g.Incluir_Dados());
        PELK_ECF_Detalhe c;
        c.setIE(190000001);
        c.setPeriodo(201507);
        c.setTipoDeclaracao(1);
        c.setNFabricacao(QStringLiteral("BE0123456789"));
        c.setCCFDocumento(501);
        // COO 1002 names no stored row, which gives the absent cases.
        c.setCOODocumento(existe ? 1001 : 1002);
        // One cent of ValorBruto makes c's snapshot differ from the stored row, so a load would
        // show.
        c.setValorBruto(Moeda::deCentavos(1));
        const QStringList antes = regRetratoCupom(c);
        QCOMPARE(c.Buscar(tipoBusca), existe);
        // When nothing is loaded, the object must be exactly as it was before, including after a
        // failed search.
        QCOMPARE(regRetratoCupom(c), carrega ? regRetratoCupom(gravado) : antes);
    }

    void cupomDuplicadoRecusadoELinhaIntacta()
    {
        PELK_ECF_Detalhe c = regCupom();
        QVERIFY(c.Incluir_Dados());
        // The amount is changed first, so that an insert which overwrote the row would show up as
        // a different stored ValorBruto.
        c.setValorBruto(Moeda::deCentavos(99999));
        // The same six key values, the serial differing only by blanks.
        c.setNFabricacao(QStringLiteral(" BE0123456789 "));
        QVERIFY(!c.Incluir_Dados());
        // The refused insert shows two boxes; only the second is checked, and it must name the
        // duplicate primary key.
        QCOMPARE(msgs().mostradas().size(), 2);
        QVERIFY(msgs().textos().at(1).startsWith(QStringLiteral("Registro duplicado para chave primária.")));
        QCOMPARE(regContar(QStringLiteral("SELECT count(*) FROM PELK_ECF_Detalhe")), 1);
        // 10050 cents from regCupom, which shows that the first row was left as it was.
        QCOMPARE(teste::valor(QStringLiteral("SELECT ValorBruto FROM PELK_ECF_Detalhe")), QStringLiteral("100.5"));
    }

    void cupomSemDataNaoEGravado()
    {
        PELK_ECF_Detalhe c = regCupom();
        // An empty emission date makes the insert refuse with some message, and no row is written.
        c.setDataEmissao(QString());
        QVERIFY(!c.Incluir_Dados());
        QVERIFY(!msgs().mostradas().isEmpty());
        QCOMPARE(regContar(QStringLiteral("SELECT count(*) FROM PELK_ECF_Detalhe")), 0);
    }

    void cupomComNuloLevantaErroEObjetoIntacto()
    {
        // The row is written directly with a NULL ValorBruto, which Incluir_Dados could not
        // produce.
        teste::executar(QStringLiteral(
            "INSERT INTO PELK_ECF_Detalhe (IE, Periodo, Tipo, NFabricacao, CCFDocumento, COODocumento, DataEmissao, "
            "ValorBruto, ValorLiquido, ValorICMS, ValorDesconto, ValorAcrescimo, Obs, CPFCNPJ) "
            "VALUES (190000001, 201507, 1, 'BE0123456789', 501, 1001, '2015-07-05', NULL, 1, 1, 0, 0, 0, 0)"));
        PELK_ECF_Detalhe c = regCupom();
        // Seven cents is a marker: it must survive the failed load, so no field is half-filled
        // before the error is raised.
        c.setValorBruto(Moeda::deCentavos(7));
        REG_VERIFICA_ERRO(c.Buscar(), "PELK_ECF_Detalhe", "Buscar");
        QCOMPARE(c.ValorBruto(), Moeda::deCentavos(7));
        // Existence alone reads no column.
        QVERIFY(c.Buscar(1));
    }

    // ---- deletions of coupons and items ------------------------------------------------------

    void exclusaoPorMaquina_data()
    {
        // dada is the serial passed to the deletion. restam is the serials left in RegChave's
        // declaration, sorted and joined with '|'.
        QTest::addColumn<QString>("dada");
        QTest::addColumn<QString>("restam");
        // The roll-back of an import passes the 20 characters read from the file.
        QTest::newRow("com brancos do arquivo") << QStringLiteral("BE0123456789        ") << "O'BRIEN-01";
        QTest::newRow("exata") << QStringLiteral("BE0123456789") << "O'BRIEN-01";
        QTest::newRow("apostrofo e valor") << QStringLiteral("O'BRIEN-01") << "BE0123456789";
        // The apostrophes are part of the compared value, so this text matches neither serial and
        // both machines keep their rows.
        QTest::newRow("apostrofo nao amplia") << QStringLiteral("x' Or '1'='1") << "BE0123456789|O'BRIEN-01";
        // A serial that matches nothing still gives true, with no message shown.
        QTest::newRow("outra") << QStringLiteral("ZZ999") << "BE0123456789|O'BRIEN-01";
    }
    void exclusaoPorMaquina()
    {
        QFETCH(QString, dada);
        QFETCH(QString, restam);
        // Two machines of the declaration, and both machines in another declaration.
        for (qint32 ie : {190000001, 190000002}) {
            for (const QString &serie : {QStringLiteral("BE0123456789"), QStringLiteral("O'BRIEN-01")}) {
                PELK_ECF_Detalhe c = regCupom(serie, 1001, ie);
                QVERIFY(c.Incluir_Dados());
                PELK_ECF_Detalhe_R05 i = regItem(serie, 1, ie);
                QVERIFY(i.Incluir_Dados());
            }
        }
        PELK_ECF_Detalhe c;
        PELK_ECF_Detalhe_R05 i;
        QVERIFY(c.Excluir_Dados_Anexo_Maquina(RegChave, dada));
        QVERIFY(i.Excluir_Dados_Anexo_Maquina(RegChave, dada));
        QVERIFY(msgs().mostradas().isEmpty());
        for (const QString &tabela : {QStringLiteral("PELK_ECF_Detalhe"), QStringLiteral("PELK_ECF_Detalhe_R05")}) {
            // group_concat over an ordered subquery gives the serials sorted, so the order of
            // insertion does not matter.
            const QString series = QStringLiteral("SELECT group_concat(NFabricacao, '|') FROM (SELECT NFabricacao FROM ")
                                   + tabela + QStringLiteral(" WHERE IE = %1 ORDER BY NFabricacao)");
            QCOMPARE(teste::valor(series.arg(190000001)), restam);
            // IE 190000002 always keeps both machines, because the deletion is limited to the
            // key's declaration.
            QCOMPARE(teste::valor(series.arg(190000002)), QStringLiteral("BE0123456789|O'BRIEN-01"));
        }
    }

    void exclusaoDaDeclaracao()
    {
        PELK_ECF_Detalhe c;
        PELK_ECF_Detalhe_R05 i;
        // Nothing to delete is still a statement that ran.
        QVERIFY(c.Excluir_Dados_Anexos(RegChave));
        QVERIFY(i.Excluir_Dados_Anexos(RegChave));
        for (qint32 ie : {190000001, 190000002}) {
            // The same serial in two declarations; only IE 190000001 belongs to RegChave.
            PELK_ECF_Detalhe cupom = regCupom(QStringLiteral("A1"), 1001, ie);
            QVERIFY(cupom.Incluir_Dados());
            PELK_ECF_Detalhe_R05 item = regItem(QStringLiteral("A1"), 1, ie);
            QVERIFY(item.Incluir_Dados());
        }
        // Only RegChave's coupon goes, so the coupon of IE 190000002 is the one left.
        QVERIFY(c.Excluir_Dados_Anexos(RegChave));
        QCOMPARE(regContar(QStringLiteral("SELECT count(*) FROM PELK_ECF_Detalhe")), 1);
        // The coupons' deletion leaves the items to their own class.
        QCOMPARE(regContar(QStringLiteral("SELECT count(*) FROM PELK_ECF_Detalhe_R05")), 2);
        QVERIFY(i.Excluir_Dados_Anexos(RegChave));
        QCOMPARE(regContar(QStringLiteral("SELECT count(*) FROM PELK_ECF_Detalhe_R05")), 1);
        QCOMPARE(regContar(QStringLiteral("SELECT count(*) FROM PELK_ECF_Detalhe_R05 WHERE IE = 190000002")), 1);
        QVERIFY(msgs().mostradas().isEmpty());
    }

    void chaveQueNaoENumeroNaoAlcancaLinhas()
    {
        PELK_ECF_Detalhe cupom = regCupom();
        QVERIFY(cupom.Incluir_Dados());
        PELK_ECF_Detalhe_R05 item = regItem();
        QVERIFY(item.Incluir_Dados());
        // A text that is no number never becomes a key; the empty key names no row.
        QVERIFY(!ChaveDeclaracao::de(QStringLiteral("0 Or 1=1"), RegPeriodo, RegTipo));
        QVERIFY(!ChaveDeclaracao::de(RegIE, QString(), RegTipo));
        PELK_ECF_Detalhe c;
        PELK_ECF_Detalhe_R05 i;
        // A default-constructed key still gives true from every deletion, yet the counts below
        // show that no row was reached.
        QVERIFY(c.Excluir_Dados_Anexos(ChaveDeclaracao{}));
        QVERIFY(c.Excluir_Dados_Anexo_Maquina(ChaveDeclaracao{}, QStringLiteral("BE0123456789")));
        QVERIFY(i.Excluir_Dados_Anexos(ChaveDeclaracao{}));
        QVERIFY(i.Excluir_Dados_Anexo_Maquina(ChaveDeclaracao{}, QStringLiteral("BE0123456789")));
        QCOMPARE(regContar(QStringLiteral("SELECT count(*) FROM PELK_ECF_Detalhe")), 1);
        QCOMPARE(regContar(QStringLiteral("SELECT count(*) FROM PELK_ECF_Detalhe_R05")), 1);
    }

    // ---- items -----------------------------------------------------------------------------

    void itemGravadoSemBrancosEDuplicadoRecusado()
    {
        // Blanks around the serial and the totalizer are both trimmed when stored, as the joined
        // SELECT shows.
        PELK_ECF_Detalhe_R05 i = regItem(QStringLiteral(" BE0123456789  "));
        i.setTotalizador(QStringLiteral(" 01T1700 "));
        // 81175 ten-thousandths is 8.1175, which is stored with all four decimals.
        i.setValorICMS(Moeda::deDezMilesimos(81175));
        i.setQuantidade(0.125);
        QVERIFY(i.Incluir_Dados());
        QCOMPARE(teste::valor(QStringLiteral("SELECT NFabricacao || '|' || Totalizador || '|' || ValorICMS || '|' || "
                                             "Quantidade FROM PELK_ECF_Detalhe_R05")),
                 QStringLiteral("BE0123456789|01T1700|8.1175|0.125"));
        // Only a value changes; the key is the same, so the insert is refused and the stored 4775
        // cents (47.75) stay.
        i.setValorLiquido(Moeda::deCentavos(1));
        QVERIFY(!i.Incluir_Dados());
        QCOMPARE(msgs().mostradas().size(), 2);
        QCOMPARE(teste::valor(QStringLiteral("SELECT ValorLiquido FROM PELK_ECF_Detalhe_R05")), QStringLiteral("47.75"));
        // Another item number of the same coupon is another row.
        i.setItem(2);
        QVERIFY(i.Incluir_Dados());
        QCOMPARE(regContar(QStringLiteral("SELECT count(*) FROM PELK_ECF_Detalhe_R05")), 2);
    }

    // ---- series-D invoices -----------------------------------------------------------------

    void notaGravadaEBuscada_data()
    {
        // "000120" finds invoice 120, so the number text is compared as a number. Mode 1 finds
        // without loading, and 121 matches no row.
        QTest::addColumn<qint16>("tipoBusca");
        QTest::addColumn<QString>("numero");
        QTest::addColumn<bool>("existe");
        QTest::addColumn<bool>("carrega");
        QTest::newRow("modo 0") << qint16(0) << "120" << true << true;
        QTest::newRow("zeros a esquerda") << qint16(0) << "000120" << true << true;
        QTest::newRow("modo 1") << qint16(1) << "120" << true << false;
        QTest::newRow("ausente") << qint16(0) << "121" << false << false;
    }
    void notaGravadaEBuscada()
    {
        QFETCH(qint16, tipoBusca);
        QFETCH(QString, numero);
        QFETCH(bool, existe);
        QFETCH(bool, carrega);
        PELK_SerieD_Detalhe gravada = regNota();
        // 10001 ten-thousandths is 1.0001; the snapshot's sql() form shows whether the fourth
        // decimal is read back.
        gravada.setValOutras(Moeda::deDezMilesimos(10001));
        QVERIFY(gravada.Incluir_Dados());
        PELK_SerieD_Detalhe n;
        // "XX" and 3 cents mark an object that a search must not touch unless it loads.
        n.setModelo(QStringLiteral("XX"));
        n.setValContabil(Moeda::deCentavos(3));
        const QStringList antes = regRetratoNota(n);
        // The key comes from RegChave and the fixed model and serie, never from n's own fields.
        QCOMPARE(regBuscarNota(n, numero, tipoBusca), existe);
        QCOMPARE(regRetratoNota(n), carrega ? regRetratoNota(gravada) : antes);
        QVERIFY(msgs().mostradas().isEmpty());
    }

    void notaChaveIncompletaNaoConsulta_data()
    {
        // vazio is the index in k of the key part left blank, with -1 meaning none. For those -1
        // rows the date itself is what is bad: the 31st of February, or empty.
        QTest::addColumn<int>("vazio");
        QTest::addColumn<QString>("data");
        QTest::newRow("IE") << 0 << "05/07/2015";
        QTest::newRow("periodo") << 1 << "05/07/2015";
        QTest::newRow("modelo") << 3 << "05/07/2015";
        QTest::newRow("serie") << 4 << "05/07/2015";
        QTest::newRow("numero") << 5 << "05/07/2015";
        QTest::newRow("31 de fevereiro") << -1 << "31/02/2015";
        QTest::newRow("data vazia") << -1 << "";
    }
    void notaChaveIncompletaNaoConsulta()
    {
        QFETCH(int, vazio);
        QFETCH(QString, data);
        QStringList k = {RegIE, RegPeriodo, RegTipo, QStringLiteral("02"), QStringLiteral("D"), QStringLiteral("120")};
        // Index 2, the type, is never blanked by the data rows.
        if (vazio >= 0)
            k[vazio].clear();
        ChaveDeclaracao chave = RegChave;
        // IE 0 and a default Periodo are how the key object itself carries a missing IE or period.
        if (vazio == 0)
            chave.ie = 0;
        if (vazio == 1)
            chave.periodo = Periodo();
        // Without the table any statement would fail with its box and the class error: a quiet
        // false shows that nothing was asked of the database.
        teste::executar(QStringLiteral("DROP TABLE PELK_SerieD_Detalhe"));
        PELK_SerieD_Detalhe n;
        QVERIFY(!n.Buscar(chave, k[3], k[4], QStringLiteral("1"), data, k[5]));
        // The deletions are checked only for rows with a blank key part; the two rows with a bad
        // date check Buscar alone.
        if (!data.isEmpty() && vazio >= 0) {
            QVERIFY(!n.Excluir_Nota_Item(chave, k[3], k[4], QStringLiteral("1"), data, k[5]));
            QVERIFY(!n.Excluir_Nota(chave, k[3], k[4], QStringLiteral("1"), data,
                                    vazio == 5 ? QString() : QStringLiteral("100"), QStringLiteral("200")));
        }
        // Excluir_Nota_Todas takes only the key object, so only the rows that blank IE or period
        // apply to it.
        if (vazio >= 0 && vazio <= 2)
            QVERIFY(!n.Excluir_Nota_Todas(chave));
        QVERIFY(msgs().mostradas().isEmpty());
    }

    void notaSubSerieVaziaSoAchaVazia()
    {
        // Two invoices that differ only in sub-serie, one of them empty.
        PELK_SerieD_Detalhe com = regNota(120, QStringLiteral("1"));
        PELK_SerieD_Detalhe sem = regNota(120, QString());
        QVERIFY(com.Incluir_Dados());
        QVERIFY(sem.Incluir_Dados());
        PELK_SerieD_Detalhe n;
        // An empty sub-serie finds only the invoice with an empty sub-serie, not the one with "1".
        QVERIFY(regBuscarNota(n, QStringLiteral("120"), 0, QString()));
        QCOMPARE(n.SubSerie(), QString());
        QVERIFY(n.Excluir_Nota_Item(RegChave, QStringLiteral("02"), QStringLiteral("D"), QString(),
                                    QStringLiteral("05/07/2015"), QStringLiteral("120")));
        // After the deletion only the sub-serie "1" row is left.
        QCOMPARE(teste::valor(QStringLiteral("SELECT group_concat(Sub_Serie) FROM PELK_SerieD_Detalhe")),
                 QStringLiteral("1"));
    }

    void notaExcluirFaixa_data()
    {
        QTest::addColumn<QString>("inicio");
        QTest::addColumn<QString>("fim");
        QTest::addColumn<QString>("restam");
        // The range is inclusive at both ends and compared as numbers: "000120" to "000125"
        // removes six invoices and leaves 119 and 126.
        QTest::newRow("zeros a esquerda") << "000120" << "000125" << "119,126";
        QTest::newRow("uma nota") << "122" << "122" << "119,120,121,123,124,125,126";
        QTest::newRow("nenhuma") << "200" << "300" << "119,120,121,122,123,124,125,126";
    }
    void notaExcluirFaixa()
    {
        QFETCH(QString, inicio);
        QFETCH(QString, fim);
        QFETCH(QString, restam);
        for (int numero = 119; numero <= 126; ++numero) {
            PELK_SerieD_Detalhe n = regNota(numero);
            QVERIFY(n.Incluir_Dados());
        }
        // Another day of the same series is another range.
        PELK_SerieD_Detalhe outroDia = regNota(121);
        // Invoice 121 lies inside every range tested, but its other date keeps it, as the count
        // below shows.
        outroDia.setDataEmissao(QStringLiteral("06/07/2015"));
        QVERIFY(outroDia.Incluir_Dados());
        PELK_SerieD_Detalhe n;
        QVERIFY(n.Excluir_Nota(RegChave, QStringLiteral("02"), QStringLiteral("D"),
                               QStringLiteral("1"), QStringLiteral("05/07/2015"), inicio, fim));
        // Rows given as 05/07/2015 are found under '2015-07-05'. The CAST prints the numbers
        // without decimals.
        QCOMPARE(teste::valor(QStringLiteral("SELECT group_concat(n) FROM (SELECT CAST(NumeroNF AS INTEGER) AS n FROM "
                                             "PELK_SerieD_Detalhe WHERE DataEmissao = '2015-07-05' ORDER BY NumeroNF)")),
                 restam);
        QCOMPARE(regContar(QStringLiteral("SELECT count(*) FROM PELK_SerieD_Detalhe WHERE DataEmissao = '2015-07-06'")),
                 1);
    }

    void notaAlterarSoOsValores()
    {
        PELK_SerieD_Detalhe gravada = regNota();
        // The apostrophe in the serie is part of the key used by Alterar_Dados and Buscar below.
        gravada.setSerie(QStringLiteral("D'1"));
        QVERIFY(gravada.Incluir_Dados());
        // n carries number 999 and new values. Only the values reach the row; the key comes from
        // the arguments.
        PELK_SerieD_Detalhe n = regNota(999);
        n.setValContabil(Moeda::deDezMilesimos(1234567));
        n.setValOutras(Moeda::deCentavos(1));
        n.setCPFCNPJ(98765432000110.0);
        // No row with that key: true, nothing changes.
        QVERIFY(n.Alterar_Dados(RegChave, QStringLiteral("02"), QStringLiteral("D'1"),
                                QStringLiteral("1"), QStringLiteral("05/07/2015"), QStringLiteral("121")));
        // Still 10000 cents, so the update without a matching row changed nothing.
        QCOMPARE(teste::valor(QStringLiteral("SELECT Val_Contabil FROM PELK_SerieD_Detalhe")), QStringLiteral("100"));
        // The serie with an apostrophe is a value of the key.
        QVERIFY(n.Alterar_Dados(RegChave, QStringLiteral("02"), QStringLiteral("D'1"),
                                QStringLiteral("1"), QStringLiteral("05/07/2015"), QStringLiteral("120")));
        PELK_SerieD_Detalhe lida;
        QVERIFY(lida.Buscar(RegChave, QStringLiteral("02"), QStringLiteral("D'1"), QStringLiteral("1"),
                            QStringLiteral("05/07/2015"), QStringLiteral("120")));
        // The row keeps its number 120, not n's 999.
        QCOMPARE(lida.NumeroNF(), 120.0);
        QCOMPARE(lida.ValContabil(), Moeda::deDezMilesimos(1234567));
        QCOMPARE(lida.ValOutras(), Moeda::deCentavos(1));
        QCOMPARE(lida.ValBaseCalculo(), Moeda::deCentavos(6000));
        QCOMPARE(QString::number(lida.CPFCNPJ(), 'f', 0), QStringLiteral("98765432000110"));
        QVERIFY(msgs().mostradas().isEmpty());
    }

    void notaDuplicadaRecusadaEIntacta()
    {
        PELK_SerieD_Detalhe n = regNota();
        QVERIFY(n.Incluir_Dados());
        // The changed value must not replace the stored one when the insert is refused.
        n.setValContabil(Moeda::deCentavos(1));
        QVERIFY(!n.Incluir_Dados());
        // The refused insert shows two boxes, the same as a duplicate coupon.
        QCOMPARE(msgs().mostradas().size(), 2);
        QCOMPARE(teste::valor(QStringLiteral("SELECT Val_Contabil FROM PELK_SerieD_Detalhe")), QStringLiteral("100"));
    }

    void notaValoresVaziosLidosComoZero()
    {
        // Only the key columns are filled, so every amount column and CPFCNPJ is empty.
        teste::executar(QStringLiteral(
            "INSERT INTO PELK_SerieD_Detalhe (IE, Periodo, Tipo, Modelo, Serie, Sub_Serie, DataEmissao, NumeroNF) "
            "VALUES (190000001, 201507, 1, '02', 'D', '1', '2015-07-05', 120)"));
        // n starts from an invoice with non-zero values, so a zero read back cannot be left over
        // from before.
        PELK_SerieD_Detalhe n = regNota(5);
        QVERIFY(regBuscarNota(n, QStringLiteral("120")));
        for (const Moeda &m : {n.ValContabil(), n.ValBaseCalculo(), n.ValICMSRetido(), n.ValIsentas(), n.ValOutras()})
            QCOMPARE(m, Moeda());
        QCOMPARE(n.CPFCNPJ(), 0.0);
    }

    void notaCobertaPorFaixaViva_data()
    {
        // The stored range runs from "000100" to "000104" on 2015-07-05, sub-serie 1. cancelada
        // fills its Cancelada column. Only "0" counts as a live range, and only numbers 100 to 104
        // compared as numbers ("0104" included) on that date and sub-serie are covered.
        QTest::addColumn<QString>("cancelada");
        QTest::addColumn<QString>("numero");
        QTest::addColumn<QString>("subSerie");
        QTest::addColumn<QString>("data");
        QTest::addColumn<bool>("coberta");
        QTest::newRow("primeiro numero") << "0" << "100" << "1" << "05/07/2015" << true;
        QTest::newRow("ultimo numero") << "0" << "0104" << "1" << "05/07/2015" << true;
        QTest::newRow("antes") << "0" << "99" << "1" << "05/07/2015" << false;
        QTest::newRow("depois") << "0" << "105" << "1" << "05/07/2015" << false;
        QTest::newRow("outro dia") << "0" << "100" << "1" << "06/07/2015" << false;
        QTest::newRow("outra sub-serie vazia") << "0" << "100" << "" << "05/07/2015" << false;
        QTest::newRow("cancelada") << "1" << "100" << "1" << "05/07/2015" << false;
        QTest::newRow("sem indicador") << "" << "100" << "1" << "05/07/2015" << false;
        QTest::newRow("31 de fevereiro") << "0" << "100" << "1" << "31/02/2015" << false;
    }
    void notaCobertaPorFaixaViva()
    {
        QFETCH(QString, cancelada);
        QFETCH(QString, numero);
        QFETCH(QString, subSerie);
        QFETCH(QString, data);
        QFETCH(bool, coberta);
        // The declaration's header row, written with the Normal regime, is where the series-D
        // range hangs.
        pelk::Contexto::atual().definirRegime(pelk::Regime::Normal);
        QString estado = QStringLiteral("1");
        QVERIFY(ModPelk::GravarDeclaracao(RegChave, estado));
        // The range bounds are stored as text with their leading zeros.
        teste::executar(QStringLiteral("INSERT INTO PELK_SERIED (IE, PERIODO, TIPO_DECLARACAO, MODELO, SERIE, SUB_SERIE, "
                                       "DATAEMISSAO, NUMINICIO, NUMFIM, Cancelada) VALUES (190000001, '201507', '1', "
                                       "'02', 'D', '1', '2015-07-05', '000100', '000104', '%1')")
                            .arg(cancelada));
        PELK_SerieD_Detalhe n;
        QCOMPARE(n.ValidaExisteSerieD(RegChave, QStringLiteral("02"), QStringLiteral("D"), subSerie, data,
                                      numero),
                 coberta);
        QVERIFY(msgs().mostradas().isEmpty());
    }

    void notaExcluirTodasSoDaDeclaracao()
    {
        // Two invoices with the same number that differ only in declaration type.
        PELK_SerieD_Detalhe a = regNota(120);
        QVERIFY(a.Incluir_Dados());
        PELK_SerieD_Detalhe b = regNota(120);
        b.setTipoDeclaracao(2);
        QVERIFY(b.Incluir_Dados());
        PELK_SerieD_Detalhe n;
        QVERIFY(n.Excluir_Nota_Todas(RegChave));
        // A second run, with nothing left to delete, still gives true.
        QVERIFY(n.Excluir_Nota_Todas(RegChave));
        QCOMPARE(teste::valor(QStringLiteral("SELECT group_concat(Tipo) FROM PELK_SerieD_Detalhe")), QStringLiteral("2"));
    }
};

PELK_TESTE_SEM_JANELAS(TstRegistrosAnexos)
#include "tst_registros_anexos.moc"
