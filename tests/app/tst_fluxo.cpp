// One month of one taxpayer through the subsystems as the program wires them: the declaration
// list opens the form by its registered name, the documents stored for the month reach the
// assessment sheet, and the assessed items and state land in the database.
#include "ProgramaTestes.h"
#include "ApoioFluxo.h"
#include "Contexto.h"
#include "Dec0003.h"
#include "ListasDocumentos.h"
#include "ChaveDeclaracao.h"
#include "ModPelk.h"
#include "PELK_Notas_Fiscais.h"
#include "PelkTeste.h"

#include <QTabWidget>
#include <QtTest>

using namespace pelk;

namespace {

// Same scheme as the IE in the closing test but from a different eight-digit base: the base
// followed by its GenDV digit.
QString ieValida()
{
    const QString base = QStringLiteral("19000012");
    return base + QString::number(ModPelk::GenDV(base, 9));
}

// Stores one invoice for month 201507 and declaration type 1, using `base` as both the total and
// the calculation base; the caller passes the kind of invoice in `tipo`.
void guardarNota(const QString &ie, int tipo, int numero, int cfop, const char *uf, double base, double icms)
{
    PELK_Notas_Fiscais n;
    n.setIE(ie.toInt());
    n.setPeriodo(201507);
    n.setTipo_Declaracao(1);
    n.setTipoNota(qint16(tipo));
    n.setNum_Nota(numero);
    n.setModelo(QStringLiteral("55"));
    n.setSerie(QStringLiteral("1"));
    n.setSubSerie(QString());
    n.setDataNota(QStringLiteral("10/07/2015"));
    n.setDataEntrada(QStringLiteral("10/07/2015"));
    n.setCancelada(QStringLiteral("0"));
    n.setCFOP(cfop);
    n.setUFRemetDest(QLatin1String(uf));
    n.setCNPJRemetDest(QStringLiteral("11222333000181"));
    n.setVal_Tot_Nota(Moeda::deDouble(base));
    n.setVal_Base_Calculo(Moeda::deDouble(base));
    n.setVal_ICMS_Calc(Moeda::deDouble(icms));
    QVERIFY(n.Incluir_Dados());
}

}  // namespace

class TstFluxo : public QObject {
    Q_OBJECT
    std::unique_ptr<teste::Ambiente> amb;

private slots:
    void initTestCase()
    {
        amb = std::make_unique<teste::Ambiente>();
        QVERIFY(amb->abrirBancoNovo());
        teste::registrarAteAApuracao();
    }
    void cleanupTestCase() { amb.reset(); }

    void umMesDoListaAoEstadoApurado()
    {
        const QString ie = ieValida();
        teste::incluirContribuinte(ie);
        // A QVERIFY failing inside incluirContribuinte only returns from the helper, so the test
        // checks for it here.
        QVERIFY(!QTest::currentTestFailed());
        Contexto::atual().limpar();
        // Only the taxpayer is set; the period and declaration type must come from the list.
        teste::definirContribuinte(ie, QStringLiteral("EMPRESA MODELO LTDA"));

        formulario::Dec0003 *f = teste::abrirPelaLista(amb->mensagens(), QStringLiteral("07/2015"));
        QVERIFY(f);
        // Shows the list, not the test, put the period and the original type into the context.
        QCOMPARE(Contexto::atual().periodo(), QStringLiteral("07/2015"));
        QCOMPARE(Contexto::atual().tipoAberto(), std::optional<TipoDeclaracao>(TipoDeclaracao::Original));

        // The month's documents, as the sheets store them.
        QString estado;
        // The declaration row must exist before the invoices, since the query below reads its
        // ESTADO and VersaoApuracao.
        QVERIFY(ModPelk::GravarDeclaracao(*pelk::ChaveDeclaracao::de(ie, QStringLiteral("201507"),
                                                                     QStringLiteral("1")), estado));
        guardarNota(ie, 1, 10, 1102, "QX", 1000.0, 170.0);
        guardarNota(ie, 2, 20, 5102, "QX", 2000.0, 340.0);

        // The only action between storing the invoices and the asserts is switching to tab 6; the
        // results are then read from the database.
        f->TabDec()->setCurrentIndex(6);
        // Polls until the row's state and version, joined with '/' by SQLite's || operator, read
        // "1/216".
        QTRY_COMPARE(teste::valor(QStringLiteral("SELECT ESTADO || '/' || VersaoApuracao FROM PELK_DECLARACAO "
                                                 "WHERE IE = %1 AND PERIODO = '201507' AND TIPO_DECLARACAO = '1'").arg(ie)),
                     QStringLiteral("1/216"));
        // Reads one item's VAL_ITEM as text for this declaration; whole amounts come back without
        // decimals, so 340.00 reads "340".
        const auto item = [&](int n) {
            return teste::valor(QStringLiteral("SELECT VAL_ITEM FROM PELK_Itens_Declaracao WHERE IE = %1 AND "
                                               "PERIODO = '201507' AND TIPO_DECLARACAO = '1' AND NUM_ITEM = %2")
                                    .arg(ie).arg(n));
        };
        // Item 1 holds the 340 ICMS of the tipo 2 invoice, and item 20 the 170 of the tipo 1
        // invoice.
        QCOMPARE(item(1), QStringLiteral("340"));    // debit by outputs
        QCOMPARE(item(20), QStringLiteral("170"));   // credit by entries
        // The form's in-memory items agree: 340.00 is 34000 cents.
        QCOMPARE(f->itens().RetValor(1), Moeda::deCentavos(34000));
    }
};

PELK_TESTE(TstFluxo)
#include "tst_fluxo.moc"
