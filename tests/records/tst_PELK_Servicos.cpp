// Intermunicipal lines: the municipality stored with five digits and found by its value, the
// service type stored as a bare code, and the update and delete of one line only.
#include "ProgramaTestes.h"
#include "ChaveDeclaracao.h"
#include "Contexto.h"
#include "ErroClasse.h"
#include "ModPelk.h"
#include "Moeda.h"
#include "PELK_Servicos.h"
#include "PelkTeste.h"

#include <QLocale>
#include <QtTest>

using namespace pelk;

namespace {

const QString IE = QStringLiteral("190000001");
const QString Per = QStringLiteral("201507");
const QString Tipo = QStringLiteral("1");
// This dereference relies on these three texts forming a valid key.
const ChaveDeclaracao Chave = *ChaveDeclaracao::de(IE, Per, Tipo);

// Builds a line from a service code and a municipality as given, with amounts given in reais and
// converted by Moeda::deDouble. For example, the default 100.0 becomes 10000 centavos.
PELK_Servicos linha(const QString &servico, const QString &municipio, double entradas = 100.0, double saidas = 50.0)
{
    PELK_Servicos s;
    s.setIE(190000001);
    s.setPeriodo(201507);
    s.setTipo_Declaracao(1);
    s.setTipoServ(servico);
    s.setMunicipio(municipio);
    s.setCPF_CNPJ(QStringLiteral("12345678000195"));
    s.setTotalEntradas(Moeda::deDouble(entradas));
    s.setTotalSaidas(Moeda::deDouble(saidas));
    return s;
}

// Reads one column of the row found by the stored forms of service and municipality: a bare code
// and five digits. IFNULL turns a NULL into the text 'null' so that a test can tell it from an
// empty text.
QString coluna(const QString &col, const QString &servico, const QString &municipio)
{
    return teste::valor(QStringLiteral("SELECT IFNULL(%1, 'null') FROM PELK_SERVICOS WHERE COD_SERV = '%2' "
                                       "AND COD_MUNIC = '%3'")
                            .arg(col, servico, municipio));
}

// Parses the column text in invariant form, with a dot as the decimal separator, into a Moeda. The
// dereference expects the text to parse.
Moeda valor(const QString &col, const QString &servico, const QString &municipio)
{
    return *Moeda::lerInvariante(coluna(col, servico, municipio));
}

int linhas()
{
    return teste::contar(QStringLiteral("SELECT count(*) FROM PELK_SERVICOS"));
}

}  // namespace

class TstPelkServicos : public QObject {
    Q_OBJECT
    std::unique_ptr<teste::Ambiente> amb;
    GravadorMensagens &msgs() { return amb->mensagens(); }

private slots:
    // Opens a new database, sets the regime to Normal and writes the declaration for the key. It
    // then clears the recorder so that setup boxes never count in a test.
    void init()
    {
        amb = std::make_unique<teste::Ambiente>();
        QVERIFY(amb->abrirBancoNovo());
        pelk::Contexto::atual().definirRegime(pelk::Regime::Normal);
        QString estado;
        QVERIFY(ModPelk::GravarDeclaracao(Chave, estado));
        msgs().limpar();
    }
    // One test sets a Brazilian default locale, and restoring the C locale keeps it from reaching
    // the next test.
    void cleanup()
    {
        QLocale::setDefault(QLocale::c());
        amb.reset();
    }

    // Service "02" is stored as "2", and municipality "1234" as "01234". The amount 1500.5 becomes
    // 150050 centavos.
    void gravarEBuscarAsOitoPropriedades()
    {
        PELK_Servicos g = linha(QStringLiteral("02"), QStringLiteral("1234"), 1500.5, 250.25);
        QVERIFY(g.Gravar());
        QCOMPARE(coluna(QStringLiteral("COD_SERV"), QStringLiteral("2"), QStringLiteral("01234")), QStringLiteral("2"));

        PELK_Servicos l;
        QVERIFY(l.Buscar(Chave, QStringLiteral("2"), QStringLiteral("1234")));
        QCOMPARE(l.IE(), 190000001);
        QCOMPARE(l.Periodo(), 201507);
        QCOMPARE(l.Tipo_Declaracao(), qint16(1));
        QCOMPARE(l.TipoServ(), QStringLiteral("2"));
        QCOMPARE(l.Municipio(), QStringLiteral("01234"));
        QCOMPARE(l.CPF_CNPJ(), QStringLiteral("12345678000195"));
        QCOMPARE(l.TotalEntradas(), Moeda::deCentavos(150050));
        QCOMPARE(l.TotalSaidas(), Moeda::deCentavos(25025));
        QCOMPARE(msgs().textos(), QStringList());
    }

    // The municipality loses its leading zeros and is then padded with zeros to five digits.
    // "00001234" becomes "01234", and "012345" becomes "12345". Six significant digits stay six.
    void municipioGuardadoComCincoDigitos_data()
    {
        QTest::addColumn<QString>("dado");
        QTest::addColumn<QString>("guardado");
        QTest::newRow("quatro dígitos") << "1234" << "01234";
        QTest::newRow("cinco dígitos") << "23456" << "23456";
        QTest::newRow("seis com zero") << "012345" << "12345";
        QTest::newRow("seis significativos") << "123456" << "123456";
        QTest::newRow("muitos zeros") << "00001234" << "01234";
    }
    void municipioGuardadoComCincoDigitos()
    {
        QFETCH(QString, dado);
        QFETCH(QString, guardado);
        PELK_Servicos g = linha(QStringLiteral("1"), dado);
        QVERIFY(g.Gravar());
        QCOMPARE(teste::valor(QStringLiteral("SELECT COD_MUNIC FROM PELK_SERVICOS")), guardado);
    }

    // The search compares municipalities by value, so any number of leading zeros on 1234 finds
    // the row, while 12340 does not.
    void municipioAchadoPeloValor_data()
    {
        QTest::addColumn<QString>("procurado");
        QTest::addColumn<bool>("acha");
        QTest::newRow("sem zero") << "1234" << true;
        QTest::newRow("como guardado") << "01234" << true;
        QTest::newRow("mais zeros") << "0001234" << true;
        QTest::newRow("outro") << "12340" << false;
    }
    void municipioAchadoPeloValor()
    {
        QFETCH(QString, procurado);
        QFETCH(bool, acha);
        PELK_Servicos g = linha(QStringLiteral("1"), QStringLiteral("1234"));
        QVERIFY(g.Gravar());
        PELK_Servicos l;
        QCOMPARE(l.Buscar(Chave, QStringLiteral("1"), procurado), acha);
        // On a miss nothing is loaded, so the fresh object's municipality stays empty.
        QCOMPARE(l.Municipio(), acha ? QStringLiteral("01234") : QString());
    }

    // A tipoBusca-1 search finds the row but leaves every property as set. The municipality keeps
    // its unpadded "1234", and the entries keep 7.00, which is 700 centavos.
    void buscarTipo1NaoTocaAsPropriedades()
    {
        PELK_Servicos g = linha(QStringLiteral("1"), QStringLiteral("1234"));
        QVERIFY(g.Gravar());
        PELK_Servicos l = linha(QStringLiteral("1"), QStringLiteral("1234"), 7.0, 8.0);
        l.setCPF_CNPJ(QStringLiteral("00000000000000"));
        QVERIFY(l.Buscar(Chave, QStringLiteral("1"), QStringLiteral("1234"), 1));
        QCOMPARE(l.Municipio(), QStringLiteral("1234"));
        QCOMPARE(l.CPF_CNPJ(), QStringLiteral("00000000000000"));
        QCOMPARE(l.TotalEntradas(), Moeda::deCentavos(700));
    }

    // With the table gone, any query would fail. An empty service is refused before one runs, with
    // no box and no property changed.
    void servicoVazioNaoConsulta()
    {
        teste::executar(QStringLiteral("DROP TABLE PELK_SERVICOS"));
        PELK_Servicos l = linha(QStringLiteral("3"), QStringLiteral("55"));
        QVERIFY(!l.Buscar(Chave, QString(), QStringLiteral("55")));
        QCOMPARE(l.TipoServ(), QStringLiteral("3"));
        QCOMPARE(msgs().textos(), QStringList());
    }

    // These rows are inserted by column position. The first has a NULL CPF/CNPJ, and the second
    // has a NULL entry amount.
    void colunasNulas()
    {
        teste::executar(QStringLiteral("INSERT INTO PELK_SERVICOS VALUES (190000001, '201507', '1', '1', '01234', NULL, 10, 20)"));
        teste::executar(QStringLiteral("INSERT INTO PELK_SERVICOS VALUES (190000001, '201507', '1', '2', '01234', '9', NULL, 20)"));
        PELK_Servicos l = linha(QStringLiteral("9"), QStringLiteral("9"), 1.0, 2.0);
        QVERIFY(l.Buscar(Chave, QStringLiteral("1"), QStringLiteral("1234")));
        // A NULL CPF/CNPJ is read as an empty text.
        QCOMPARE(l.CPF_CNPJ(), QString());

        PELK_Servicos m = linha(QStringLiteral("9"), QStringLiteral("9"), 1.0, 2.0);
        // A NULL amount cannot be loaded and raises the class's error.
        VERIFICA_ERRO_CLASSE(m.Buscar(Chave, QStringLiteral("2"), QStringLiteral("1234")), "PELK_Servicos", "Buscar");
        QCOMPARE(m.CPF_CNPJ(), QStringLiteral("9"));
        // The exits total keeps its preset 2.00, not the stored 20, so loading stopped at the NULL
        // entry amount before reaching the exits.
        QCOMPARE(m.TotalSaidas(), Moeda::deCentavos(200));
    }

    // A service with no number in it cannot be stored. Gravar raises the class's error and shows
    // no box, and no row is written.
    void servicoSemNumeroNaoGrava()
    {
        PELK_Servicos g = linha(QStringLiteral("T"), QStringLiteral("1234"));
        VERIFICA_ERRO_CLASSE(g.Gravar(), "PELK_Servicos", "Gravar");
        QCOMPARE(linhas(), 0);
        QCOMPARE(msgs().textos(), QStringList());
    }

    // Unlike the transport document's serie, a service or municipality made only of blanks counts
    // as missing here.
    void validarServicos_data()
    {
        QTest::addColumn<QString>("servico");
        QTest::addColumn<QString>("municipio");
        QTest::addColumn<bool>("valido");
        QTest::newRow("ambos") << "1" << "1234" << true;
        QTest::newRow("sem serviço") << "" << "1234" << false;
        QTest::newRow("serviço em branco") << "  " << "1234" << false;
        QTest::newRow("sem município") << "1" << "" << false;
        QTest::newRow("município em branco") << "1" << " " << false;
    }
    void validarServicos()
    {
        QFETCH(QString, servico);
        QFETCH(QString, municipio);
        QFETCH(bool, valido);
        PELK_Servicos s;   // key properties left at zero: they take no part
        s.setTipoServ(servico);
        s.setMunicipio(municipio);
        QCOMPARE(s.ValidarServicos(), valido);
    }

    // Alterar finds the row by the key arguments and writes the CPF/CNPJ and totals from the
    // object. The object's own service 4 and municipality 9999 are not written, so the row is
    // still found as 1 and 01234 afterwards.
    void alterarMudaSoAquelaLinha()
    {
        PELK_Servicos a = linha(QStringLiteral("1"), QStringLiteral("1234"));
        QVERIFY(a.Gravar());
        PELK_Servicos b = linha(QStringLiteral("2"), QStringLiteral("1234"));
        QVERIFY(b.Gravar());
        PELK_Servicos c = linha(QStringLiteral("1"), QStringLiteral("5678"));
        QVERIFY(c.Gravar());

        PELK_Servicos n = linha(QStringLiteral("4"), QStringLiteral("9999"), 10.1, 20.2);
        n.setCPF_CNPJ(QStringLiteral("98765432100"));
        QVERIFY(n.Alterar(Chave, QStringLiteral("1"), QStringLiteral("1234")));
        QCOMPARE(coluna(QStringLiteral("CPFCNPJ"), QStringLiteral("1"), QStringLiteral("01234")), QStringLiteral("98765432100"));
        // The amounts 10.1 and 20.2 are stored as 1010 and 2020 centavos.
        QCOMPARE(valor(QStringLiteral("VAL_ENTRADA"), QStringLiteral("1"), QStringLiteral("01234")), Moeda::deCentavos(1010));
        QCOMPARE(valor(QStringLiteral("VAL_SAIDA"), QStringLiteral("1"), QStringLiteral("01234")), Moeda::deCentavos(2020));
        // The two other lines share either the service or the municipality with the updated one
        // and must keep their original values.
        for (const auto &[s, m] : {std::pair{"2", "01234"}, std::pair{"1", "05678"}}) {
            QCOMPARE(coluna(QStringLiteral("CPFCNPJ"), QString::fromLatin1(s), QString::fromLatin1(m)),
                     QStringLiteral("12345678000195"));
            QCOMPARE(valor(QStringLiteral("VAL_ENTRADA"), QString::fromLatin1(s), QString::fromLatin1(m)),
                     Moeda::deCentavos(10000));
        }
        QCOMPARE(linhas(), 3);
    }

    // The stored form "01234" matches, and only the line with service 1 is deleted.
    void excluirApagaSoAquelaLinha()
    {
        PELK_Servicos a = linha(QStringLiteral("1"), QStringLiteral("1234"));
        QVERIFY(a.Gravar());
        PELK_Servicos b = linha(QStringLiteral("2"), QStringLiteral("1234"));
        QVERIFY(b.Gravar());
        QVERIFY(a.Excluir(Chave, QStringLiteral("1"), QStringLiteral("01234")));
        QCOMPARE(linhas(), 1);
        QCOMPARE(coluna(QStringLiteral("COD_SERV"), QStringLiteral("2"), QStringLiteral("01234")), QStringLiteral("2"));
    }

    // With no matching row, both Alterar and Excluir still return true, show no box and leave the
    // table empty.
    void semLinhaAlterarEExcluirDaoVerdadeiro()
    {
        PELK_Servicos a = linha(QStringLiteral("1"), QStringLiteral("1234"));
        QVERIFY(a.Alterar(Chave, QStringLiteral("1"), QStringLiteral("1234")));
        QVERIFY(a.Excluir(Chave, QStringLiteral("1"), QStringLiteral("1234")));
        QCOMPARE(linhas(), 0);
        QCOMPARE(msgs().textos(), QStringList());
    }

    // "01" and "01234" reduce to the same service and municipality as the stored "1" and "1234",
    // so this insert repeats the key.
    void mesmoMunicipioComOutrosZerosERepetido()
    {
        PELK_Servicos a = linha(QStringLiteral("1"), QStringLiteral("1234"));
        QVERIFY(a.Gravar());
        PELK_Servicos b = linha(QStringLiteral("01"), QStringLiteral("01234"), 9.0, 9.0);
        // The repeated insert fails after two boxes, and the first line keeps its entries of
        // 100.00.
        QVERIFY(!b.Gravar());
        QCOMPARE(msgs().mostradas().size(), 2);
        QCOMPARE(linhas(), 1);
        QCOMPARE(valor(QStringLiteral("VAL_ENTRADA"), QStringLiteral("1"), QStringLiteral("01234")), Moeda::deCentavos(10000));
    }

    void textosComApostrofoSaoSoValores()
    {
        PELK_Servicos a = linha(QStringLiteral("1"), QStringLiteral("1234"));
        QVERIFY(a.Gravar());
        // Texts like these never become a declaration's key.
        QVERIFY(!ChaveDeclaracao::de(IE, QStringLiteral("2015'07"), Tipo));
        QVERIFY(!ChaveDeclaracao::de(IE, Per, QStringLiteral("1' OR '1'='1")));
        // Service and municipality texts holding quotes match no row, so nothing is deleted and
        // both calls return true without a box.
        QVERIFY(a.Excluir(Chave, QStringLiteral("1' OR '1'='1"), QStringLiteral("1234")));
        QVERIFY(a.Excluir(Chave, QStringLiteral("1"), QStringLiteral("0') OR ('1'='1")));
        QCOMPARE(linhas(), 1);
        QCOMPARE(msgs().textos(), QStringList());
        // A CPF/CNPJ with an apostrophe is stored exactly as given.
        a.setCPF_CNPJ(QStringLiteral("O'Neil"));
        QVERIFY(a.Alterar(Chave, QStringLiteral("1"), QStringLiteral("1234")));
        QCOMPARE(coluna(QStringLiteral("CPFCNPJ"), QStringLiteral("1"), QStringLiteral("01234")), QStringLiteral("O'Neil"));
    }

    // The Brazilian locale uses a comma as the decimal separator. Totals must still reach the
    // table with a dot, so that invariant parsing reads 1234.5 as 123450 centavos, both on insert
    // and on update.
    void totaisVaoComPontoEmLocalComVirgula()
    {
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        PELK_Servicos a = linha(QStringLiteral("1"), QStringLiteral("1234"), 1234.5, 0.75);
        QVERIFY(a.Gravar());
        QCOMPARE(valor(QStringLiteral("VAL_ENTRADA"), QStringLiteral("1"), QStringLiteral("01234")), Moeda::deCentavos(123450));
        a.setTotalSaidas(Moeda::deCentavos(123450));
        QVERIFY(a.Alterar(Chave, QStringLiteral("1"), QStringLiteral("1234")));
        QCOMPARE(valor(QStringLiteral("VAL_SAIDA"), QStringLiteral("1"), QStringLiteral("01234")), Moeda::deCentavos(123450));
        QCOMPARE(msgs().textos(), QStringList());
    }
};

PELK_TESTE_SEM_JANELAS(TstPelkServicos)
#include "tst_PELK_Servicos.moc"
