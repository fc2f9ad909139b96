// Transport documents: the required fields, the cancelled document's partner, the nine-part
// key (partner included), the checks before a query, and loading of absent values.
#include "ProgramaTestes.h"
#include "PELK_Notas_Transporte.h"
#include "ApoioDocumentos.h"
#include "ChaveDeclaracao.h"

#include <QtTest>

using namespace pelk;

namespace {

const QString &IE = teste::IEDoc;
const QString &PeriodoDoc = teste::PeriodoDoc;
const QString &Tipo = teste::TipoDoc;
// ChaveDeclaracao::de gives an empty result for texts that make no key, as later tests show, so
// this dereference relies on the shared test values forming a valid key.
const ChaveDeclaracao Chave = *ChaveDeclaracao::de(IE, PeriodoDoc, Tipo);

// Builds a complete transport document that Incluir_Dados accepts. Number 500 is the default, and
// tests pass 0 to show that zero is a valid number. The CNPJ is given with punctuation so that
// tests can see it stored as digits only, and the date is in dd/MM/yyyy form, which is stored as
// 2015-07-05.
PELK_Notas_Transporte documento(qint32 numero = 500)
{
    PELK_Notas_Transporte t;
    t.setIE(IE.toInt());
    t.setPeriodo(PeriodoDoc.toInt());
    t.setTipo_Declaracao(1);
    t.setNum_Nota(numero);
    t.setModelo(QStringLiteral("08"));
    t.setSerie(QStringLiteral("1"));
    t.setSubSerie(QString());
    t.setCFOP(1352);
    t.setDataNota(QStringLiteral("05/07/2015"));
    t.setUFRemetDest(QStringLiteral("SP"));
    t.setCNPJRemetDest(QStringLiteral("11.222.333/0001-81"));
    t.setVal_Tot_Nota(Moeda::deCentavos(50000));
    t.setVal_Base_Calculo(Moeda::deCentavos(50000));
    t.setVal_ICMS_Calc(Moeda::deCentavos(6000));
    t.setFrete(1);
    t.setTipoOperacao(1);
    t.setCancelada(0);
    return t;
}

// Calls Buscar with the same nine-part key that documento writes. The partner defaults to UF SP
// and the digits-only CNPJ, which is the stored form. tipoBusca 1 only reports whether the row
// exists and leaves the properties alone; 0 loads every column into the object.
bool buscar(PELK_Notas_Transporte &t, qint16 tipoBusca, qint32 numero = 500, const QString &uf = QStringLiteral("SP"),
            const QString &cnpj = QStringLiteral("11222333000181"))
{
    return t.Buscar(Chave, numero, QStringLiteral("08"), QStringLiteral("1"), QString(), uf, cnpj,
                    tipoBusca);
}

// Takes a text snapshot of every property, with amounts in their sql() form, so that a test can
// compare the whole object before and after a call with one comparison.
QStringList retrato(const PELK_Notas_Transporte &t)
{
    return {QString::number(t.Frete()), t.Val_aliquota().sql(), t.Val_Outras().sql(), t.Val_Isentas().sql(),
            QString::number(t.IE()), t.DataNota(), QString::number(t.Tipo_Declaracao()),
            QString::number(t.Periodo()), t.Val_ICMS_Calc().sql(), t.Val_Base_Calculo().sql(),
            t.Val_Tot_Nota().sql(), t.CNPJRemetDest(), t.UFRemetDest(), QString::number(t.CFOP()), t.SubSerie(),
            t.Serie(), t.Modelo(), QString::number(t.Num_Nota()), QString::number(t.TipoOperacao()),
            QString::number(t.Cancelada())};
}

// Joins the key, partner and flag columns of the matching rows with '|'. With the default 1=1
// filter it is used only while the table holds a single row. The column order is modelo, serie,
// UF, CNPJ, Cancelada, TipoOperacao, TIPO_DECLARACAO, date.
QString linha(const QString &onde = QStringLiteral("1=1"))
{
    return teste::valor(QStringLiteral("SELECT MODELO || '|' || SERIE || '|' || UF_DESTINATARIO || '|' || "
                                       "CNPJ_DESTINATARIO || '|' || Cancelada || '|' || TipoOperacao || '|' || "
                                       "TIPO_DECLARACAO || '|' || DATA_EMISSAO FROM PELK_NF_TRANSPORTE WHERE ")
                        + onde);
}

int linhas()
{
    return teste::contar(QStringLiteral("SELECT count(*) FROM PELK_NF_TRANSPORTE"));
}

}  // namespace

class TstNotasTransporte : public QObject {
    Q_OBJECT
    std::unique_ptr<teste::Ambiente> amb;
    // The environment's message recorder. Tests count its shown boxes to prove whether a call
    // reported something to the user.
    GravadorMensagens &msgs() { return amb->mensagens(); }

private slots:
    // Each test gets a fresh environment with a declaration already written. QVERIFY stops the
    // test if the environment could not be built.
    void init()
    {
        amb = teste::ambienteComDeclaracao();
        QVERIFY(amb);
    }
    // Dropping the environment keeps rows and recorded messages from one test out of the next.
    void cleanup() { amb.reset(); }

    // The masked date "__/__/____" is an empty date field and counts as missing, as an empty serie
    // or modelo does.
    void obrigatorios_data()
    {
        QTest::addColumn<QString>("serie");
        QTest::addColumn<QString>("modelo");
        QTest::addColumn<QString>("data");
        QTest::addColumn<bool>("aceita");
        QTest::newRow("completo") << "1" << "08" << "05/07/2015" << true;
        QTest::newRow("sem serie") << "" << "08" << "05/07/2015" << false;
        QTest::newRow("sem modelo") << "1" << "" << "05/07/2015" << false;
        QTest::newRow("data vazia") << "1" << "08" << "__/__/____" << false;
        // Blanks are a value here: the check compares the texts as they are.
        QTest::newRow("serie em branco") << " " << "08" << "05/07/2015" << true;
    }
    // Both Incluir_Dados and Alterar_Dados run on the same data. When the data is accepted, the
    // update targets the row just inserted, so both return true. When it is rejected, neither call
    // touches the table.
    void obrigatorios()
    {
        QFETCH(QString, serie);
        QFETCH(QString, modelo);
        QFETCH(QString, data);
        QFETCH(bool, aceita);
        PELK_Notas_Transporte t = documento();
        t.setSerie(serie);
        t.setModelo(modelo);
        t.setDataNota(data);
        QCOMPARE(t.Incluir_Dados(), aceita);
        // A rejected document writes nothing, so the table stays empty.
        QCOMPARE(linhas(), aceita ? 1 : 0);
        QCOMPARE(t.Alterar_Dados(Chave, 500, modelo, serie, QString(), QStringLiteral("SP"),
                                 QStringLiteral("11222333000181")),
                 aceita);
        if (aceita) {
            QCOMPARE(msgs().mostradas().size(), 0);
        } else {
            // Two boxes in total, one from the rejected insert and one from the rejected update,
            // each with the same text, title and icon.
            QCOMPARE(msgs().mostradas().size(), 2);
            for (const Mensagem &m : msgs().mostradas()) {
                QCOMPARE(m.texto, QStringLiteral("Informação Obrigatória não Informada"));
                QCOMPARE(m.titulo, QStringLiteral("Aviso do Sistema"));
                QCOMPARE(m.icone, Icone::Exclamacao);
            }
        }
    }

    // Shows how values are normalised on write. The blanks are trimmed from modelo " 08 " and
    // serie "1 ". UF "SPX" is cut to "SP". The CNPJ loses its punctuation, and the date becomes
    // ISO.
    void formasGravadas()
    {
        PELK_Notas_Transporte t = documento();
        t.setModelo(QStringLiteral(" 08 "));
        t.setSerie(QStringLiteral("1 "));
        t.setUFRemetDest(QStringLiteral("SPX"));
        QVERIFY(t.Incluir_Dados());
        QCOMPARE(linha(), QStringLiteral("08|1|SP|11222333000181|0|1|1|2015-07-05"));
        // IE and FRETE must be stored as integers, not texts, so that typeof reports integer for
        // both.
        QCOMPARE(teste::valor(QStringLiteral("SELECT typeof(IE) || typeof(FRETE) FROM PELK_NF_TRANSPORTE")),
                 QStringLiteral("integerinteger"));
    }

    // Only Cancelada equal to 1 marks a cancelled document. Any other value, such as 2, is stored
    // as given and keeps the real partner.
    void canceladaGravaEstadoProprioECnpjZerado_data()
    {
        QTest::addColumn<int>("cancelada");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("cancelada") << 1 << "08|1|QX|00000000000000|1|1|1|2015-07-05";
        QTest::newRow("so 1 conta") << 2 << "08|1|SP|11222333000181|2|1|1|2015-07-05";
    }
    // For a cancelled document the row gets UF "QX" and a CNPJ of fourteen zeros, and the
    // substitution touches only what is written.
    void canceladaGravaEstadoProprioECnpjZerado()
    {
        QFETCH(int, cancelada);
        QFETCH(QString, esperado);
        PELK_Notas_Transporte t = documento();
        t.setCancelada(qint16(cancelada));
        QVERIFY(t.Incluir_Dados());
        QCOMPARE(linha(), esperado);
        // The object keeps the partner it was given, so the next write starts again from the real
        // UF and CNPJ.
        QCOMPARE(t.UFRemetDest(), QStringLiteral("SP"));
        QCOMPARE(t.CNPJRemetDest(), QStringLiteral("11.222.333/0001-81"));
    }

    // Updating a document to cancelled rewrites its partner columns as well as its flags and
    // amounts. The key here passes the punctuated CNPJ and still matches the stored digits.
    void alterarParaCanceladaMudaParceiro()
    {
        PELK_Notas_Transporte t = documento();
        QVERIFY(t.Incluir_Dados());
        t.setCancelada(1);
        t.setFrete(2);
        // A tipoBusca-1 search leaves the properties, so Cancelada 1 and Frete 2 set above reach
        // the update.
        QVERIFY(buscar(t, 1));
        QVERIFY(t.Alterar_Dados(Chave, 500, QStringLiteral("08"), QStringLiteral("1"), QString(),
                                QStringLiteral("SP"), QStringLiteral("11.222.333/0001-81")));
        // The update changes the existing row in place. No second row is added.
        QCOMPARE(linhas(), 1);
        QCOMPARE(linha(), QStringLiteral("08|1|QX|00000000000000|1|1|1|2015-07-05"));
        QCOMPARE(teste::valor(QStringLiteral("SELECT FRETE FROM PELK_NF_TRANSPORTE")), QStringLiteral("2"));
        // A key with no row: the statement ran and changed nothing.
        QVERIFY(t.Alterar_Dados(Chave, 501, QStringLiteral("08"), QStringLiteral("1"), QString(),
                                QStringLiteral("SP"), QStringLiteral("1")));
        QCOMPARE(linhas(), 1);
    }

    // vazio is the index in the key list of the part left empty, with -1 for none. Index 2, the
    // declaration type, is never emptied. The last row keeps every part filled but passes a
    // negative number.
    void chaveIncompletaNaoConsulta_data()
    {
        QTest::addColumn<int>("vazio");
        QTest::addColumn<int>("numero");
        QTest::newRow("IE") << 0 << 500;
        QTest::newRow("periodo") << 1 << 500;
        QTest::newRow("modelo") << 3 << 500;
        QTest::newRow("serie") << 4 << 500;
        QTest::newRow("UF") << 5 << 500;
        QTest::newRow("CNPJ") << 6 << 500;
        QTest::newRow("numero negativo") << -1 << -1;
    }
    // Renaming the table makes any statement fail. A false return with no box therefore proves
    // that the check ran before any query.
    void chaveIncompletaNaoConsulta()
    {
        QFETCH(int, vazio);
        QFETCH(int, numero);
        // Without the table, any statement would show a box and raise.
        teste::executar(QStringLiteral("ALTER TABLE PELK_NF_TRANSPORTE RENAME TO Outra"));
        QStringList k{IE, PeriodoDoc, Tipo, QStringLiteral("08"), QStringLiteral("1"), QStringLiteral("SP"),
                      QStringLiteral("1")};
        if (vazio >= 0)
            k[vazio].clear();
        ChaveDeclaracao chave = Chave;
        // IE and period reach Buscar through the ChaveDeclaracao, not through the text list, so
        // emptying them means zeroing the key's own fields. Periodo() is the empty period.
        if (vazio == 0)
            chave.ie = 0;
        if (vazio == 1)
            chave.periodo = Periodo();
        PELK_Notas_Transporte t = documento();
        const QStringList antes = retrato(t);
        QVERIFY(!t.Buscar(chave, numero, k[3], k[4], QString(), k[5], k[6]));
        // Excluir_Nota takes no UF or CNPJ arguments, because it reads them from the properties.
        // Emptying those two parts therefore says nothing about deletion.
        if (vazio != 5 && vazio != 6)
            QVERIFY(!t.Excluir_Nota(chave, numero, k[3], k[4], QString()));
        // A rejected lookup loads nothing, and the snapshot must match exactly.
        QCOMPARE(retrato(t), antes);
        QCOMPARE(msgs().mostradas().size(), 0);
    }

    // An empty UF is accepted on write but rejected as a search key, so the stored row cannot be
    // found through it.
    void ufVaziaNaoAchaNemAGravada()
    {
        PELK_Notas_Transporte t = documento();
        t.setUFRemetDest(QString());
        QVERIFY(t.Incluir_Dados());
        QVERIFY(!buscar(t, 1, 500, QString()));
    }

    // Only a negative number is refused. Zero is stored and found like any other number.
    void numeroZeroConsulta()
    {
        PELK_Notas_Transporte t = documento(0);
        QVERIFY(t.Incluir_Dados());
        QVERIFY(buscar(t, 1, 0));
    }

    // A tipoBusca-1 search finds the row but changes none of the properties. A tipoBusca-0 search
    // then overwrites them all with the stored values.
    void buscarTipo1NaoTocaTipo0Carrega()
    {
        PELK_Notas_Transporte gravado = documento();
        gravado.setVal_Isentas(Moeda::deCentavos(125));
        gravado.setTipoOperacao(2);
        QVERIFY(gravado.Incluir_Dados());

        PELK_Notas_Transporte t;
        t.setVal_aliquota(Moeda::deCentavos(1200));
        t.setDataNota(QStringLiteral("31/12/1999"));
        const QStringList antes = retrato(t);
        // The punctuated CNPJ finds the row stored with digits only.
        QVERIFY(buscar(t, 1, 500, QStringLiteral("SP"), QStringLiteral("11.222.333/0001-81")));
        QCOMPARE(retrato(t), antes);

        QVERIFY(buscar(t, 0));
        // The expected object holds what the row gives back. The date returns as 05/07/2015 rather
        // than the 31/12/1999 set before, and the CNPJ comes back in the stored digits-only form.
        PELK_Notas_Transporte esperado = documento();
        esperado.setVal_Isentas(Moeda::deCentavos(125));
        esperado.setTipoOperacao(2);
        esperado.setCNPJRemetDest(QStringLiteral("11222333000181"));
        // The rate is held only: no column writes or loads it.
        esperado.setVal_aliquota(Moeda::deCentavos(1200));
        QCOMPARE(retrato(t), retrato(esperado));
    }

    // This row is written without Cancelada, TipoOperacao or a date, and with a NULL total and a
    // negative other-amount, to check how each absent value is read back.
    void ausentesLidos()
    {
        teste::executar(QStringLiteral(
            "INSERT INTO PELK_NF_TRANSPORTE (IE, PERIODO, TIPO_DECLARACAO, NUM_NOTA, MODELO, SERIE, SUB_SERIE, CFOP, "
            "UF_DESTINATARIO, CNPJ_DESTINATARIO, VAL_TOT_NOTA, VAL_OUTRAS, FRETE) VALUES (190000001, '201507', '1', "
            "500, '08', '1', '', 1352, 'SP', '11222333000181', NULL, -3.5, 2)"));
        // Cancelada 1 and TipoOperacao 2 are set first so that reading 0 proves the load overwrote
        // them, rather than leaving them untouched.
        PELK_Notas_Transporte t = documento();
        t.setCancelada(1);
        t.setTipoOperacao(2);
        QVERIFY(buscar(t, 0));
        QCOMPARE(t.Cancelada(), qint16(0));
        QCOMPARE(t.TipoOperacao(), qint16(0));
        QCOMPARE(t.Val_Tot_Nota(), Moeda());
        // The stored -3.5 is read as -350 centavos.
        QCOMPARE(t.Val_Outras(), -Moeda::deCentavos(350));
        QCOMPARE(t.DataNota(), QString());
    }

    // FRETE and CFOP are integer columns, and a NULL in either cannot be loaded.
    void inteiroNuloLevantaErroDaClasse_data()
    {
        QTest::addColumn<QString>("coluna");
        QTest::newRow("FRETE") << "FRETE";
        QTest::newRow("CFOP") << "CFOP";
    }
    void inteiroNuloLevantaErroDaClasse()
    {
        QFETCH(QString, coluna);
        PELK_Notas_Transporte gravado = documento();
        QVERIFY(gravado.Incluir_Dados());
        teste::executar(QStringLiteral("UPDATE PELK_NF_TRANSPORTE SET %1 = NULL").arg(coluna));
        PELK_Notas_Transporte t;
        // VERIFICA_ERRO_CLASSE expects the class's own error to be raised, naming the class and
        // the method.
        VERIFICA_ERRO_CLASSE(buscar(t, 0), "PELK_Notas_Transporte", "Buscar");
        // What was loaded before the failing column stays loaded.
        QCOMPARE(t.IE(), IE.toInt());
        QCOMPARE(t.Num_Nota(), 500);
    }

    // Excluir_Nota matches the partner from the object's UF and CNPJ properties. With UF "RJ" no
    // row matches, and the call still returns true.
    void excluirUsaParceiroDasPropriedades()
    {
        PELK_Notas_Transporte t = documento();
        QVERIFY(t.Incluir_Dados());
        t.setUFRemetDest(QStringLiteral("RJ"));
        QVERIFY(t.Excluir_Nota(Chave, 500, QStringLiteral("08"), QStringLiteral("1"), QString()));
        QCOMPARE(linhas(), 1);
        // "SP " with a trailing blank now matches the stored "SP", so the UF property is reduced
        // the same way as on write.
        t.setUFRemetDest(QStringLiteral("SP "));
        t.setCNPJRemetDest(QStringLiteral("11222333000181"));
        QVERIFY(t.Excluir_Nota(Chave, 500, QStringLiteral("08"), QStringLiteral("1"), QString()));
        QCOMPARE(linhas(), 0);
        QCOMPARE(msgs().mostradas().size(), 0);
    }

    // A second insert with the same key fails. Its two boxes are shown before it returns false,
    // and the original row is kept.
    void duplicadoDevolveFalsoDepoisDasCaixas()
    {
        PELK_Notas_Transporte t = documento();
        QVERIFY(t.Incluir_Dados());
        QVERIFY(!t.Incluir_Dados());
        QCOMPARE(msgs().mostradas().size(), 2);
        QCOMPARE(linhas(), 1);
    }

    // A serie holding an apostrophe is stored and found as an ordinary value, and the command
    // keeps its meaning.
    void textoComApostrofoNaoMudaOComando()
    {
        PELK_Notas_Transporte t = documento();
        t.setSerie(QStringLiteral("A'"));
        QVERIFY(t.Incluir_Dados());
        QVERIFY(t.Buscar(Chave, 500, QStringLiteral("08"), QStringLiteral("A'"), QString(),
                         QStringLiteral("SP"), QStringLiteral("11222333000181"), 1));
        // An IE that is no number never becomes a key.
        QVERIFY(!ChaveDeclaracao::de(QStringLiteral("0 Or 1=1"), PeriodoDoc, Tipo));
        QCOMPARE(linhas(), 1);
    }
};

PELK_TESTE_SEM_JANELAS(TstNotasTransporte)
#include "tst_PELK_Notas_Transporte.moc"
