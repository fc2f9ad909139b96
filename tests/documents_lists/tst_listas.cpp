// The document lists follow a save or a delete row by row, without reading the list again: after
// each, the list holds exactly what reading it again gives (texts, stored keys, icons, order), and
// the rows written load their documents by their keys.
#include "ProgramaTestes.h"
#include "ApoioDocumentos.h"

#include <QSignalSpy>

using namespace pelk;
using namespace pelk::formulario;
using namespace pelk::teste;

namespace {

const QString CnpjA = QStringLiteral("11222333000181");
const QString CnpjB = QStringLiteral("52998224725");

void guardarNota(int numero, const QString &serie, int cfop, const QString &uf, const QString &tipo = QStringLiteral("1"))
{
    executar(QStringLiteral("INSERT INTO PELK_NOTAS_FISCAIS (IE, PERIODO, TIPO_DECLARACAO, TIPO, NUM_NOTA, MODELO, SERIE,"
                            " SUB_SERIE, CFOP, DATAEMISSAO, DATAENTRADA, UF_REMET_DEST, CNPJ_REMET_DEST, VAL_TOT_NOTA,"
                            " VAL_BASE_CALCULO, VAL_ICMS_CALC, VAL_ALIQUOTA, CANCELADA) VALUES (%1, '202403', '1', '%2',"
                            " %3, '55', '%4', '', %5, '2024-03-05', '2024-03-06', '%6', '%7', 10, 0, 0, 0, '0')")
                 .arg(IE, tipo)
                 .arg(numero)
                 .arg(serie)
                 .arg(cfop)
                 .arg(uf, CnpjA));
}

void guardarTransporte(int numero, const QString &uf, const QString &cnpj)
{
    executar(QStringLiteral("INSERT INTO PELK_NF_TRANSPORTE (IE, PERIODO, TIPO_DECLARACAO, NUM_NOTA, MODELO, SERIE,"
                            " SUB_SERIE, CFOP, UF_DESTINATARIO, CNPJ_DESTINATARIO, VAL_TOT_NOTA, VAL_BASE_CALCULO,"
                            " VAL_ICMS_CALC, VAL_ISENTAS, VAL_OUTRAS, DATA_EMISSAO, FRETE, Cancelada, TipoOperacao)"
                            " VALUES (%1, '202403', '1', %2, '57', '1', '', 6353, '%3', '%4', 500, 400, 48, 100, 0,"
                            " '2024-03-12', 2, '0', '2')")
                 .arg(IE)
                 .arg(numero)
                 .arg(uf, cnpj));
}

void guardarFaixa(const QString &data, const QString &inicio, const QString &fim)
{
    executar(QStringLiteral("INSERT INTO PELK_SERIED (IE, PERIODO, TIPO_DECLARACAO, MODELO, SERIE, SUB_SERIE, DATAEMISSAO,"
                            " NUMINICIO, NUMFIM, VAL_CONTABIL, VAL_BASE_CALCULO, VAL_ICMSRETIDO, VAL_ISENTAS, VAL_OUTRAS,"
                            " VAL_ALIQUOTA, Cancelada) VALUES (%1, '202403', '1', '02', 'D', '', '%2', '%3', '%4', 50,"
                            " 40, 6.8, 10, 0, 17, '0')")
                 .arg(IE, data, inicio, fim));
}

// Every row as the user and the sheet see it: its texts, the key it loads by, its icon.
QStringList retrato(ListView *lista)
{
    QStringList r;
    for (int linha = 0; linha < lista->rowCount(); ++linha) {
        QStringList celulas;
        for (int c = 0; c < lista->columnCount(); ++c)
            celulas << lista->text(linha, c);
        r << celulas.join(QLatin1Char('|')) + QStringLiteral(" / ") + documentos::chaveDaLinha(lista, linha).join(QLatin1Char('|'))
                 + QStringLiteral(" / ") + QString::number(lista->smallIcon(linha));
    }
    return r;
}

QStringList coluna(ListView *lista, int c)
{
    QStringList t;
    for (int r = 0; r < lista->rowCount(); ++r)
        t << lista->text(r, c);
    return t;
}

}  // namespace

// A failed check inside the helper ends the case.
#define SEGUE_A_RECARGA(...)                       \
    do {                                           \
        segueARecarga(__VA_ARGS__);                \
        if (QTest::currentTestFailed())            \
            return;                                \
    } while (0)

class TstListas : public TesteFichas {
    Q_OBJECT

    // The list was changed row by row (never read again whole) and holds what reading it again
    // gives; the spy starts over.
    static void segueARecarga(Dec0003 &f, ListView *lista, QSignalSpy &recargas, bool (Dec0003::*carregar)())
    {
        QCOMPARE(recargas.size(), 0);
        const QStringList seguida = retrato(lista);
        QVERIFY((f.*carregar)());
        QCOMPARE(seguida, retrato(lista));
        recargas.clear();
    }

    // Every shown column of the list is wider than its title and its first row's value, and the
    // last one (`ultima`) reaches the list's right edge.
    static void colunasInteiras(ListView *l, int &ultima)
    {
        const QFontMetrics fm(l->font());
        ultima = -1;
        for (int c = 0; c < l->columnCount(); ++c) {
            if (l->isColumnHidden(c))
                continue;
            ultima = c;
            const int texto = qMax(fm.horizontalAdvance(l->text(0, c)), fm.horizontalAdvance(l->columnTitle(c)));
            QVERIFY2(l->columnWidth(c) > texto, qPrintable(l->columnTitle(c)));
        }
        QCOMPARE(l->header()->sectionViewportPosition(ultima) + l->columnWidth(ultima), l->viewport()->width());
    }

private slots:
    // A new invoice lands in its place (texts ordered as the database orders them, the case of
    // the letters ignored), an updated one stays in place with its new total, a deleted one goes;
    // the other list is not touched.
    void notas()
    {
        auto f = abrirFichas();
        QVERIFY(f);
        guardarNota(10, "B", 1102, "QX");
        guardarNota(10, "a", 1102, "QX");
        guardarNota(20, "1", 2102, "SP");
        guardarNota(30, "1", 1102, "QX");
        guardarNota(10, "1", 5102, "QX", "2");
        QVERIFY(f->Carrega_List_Notas());
        ListView *l = f->LtvEntradas();
        QSignalSpy recargas(l->model(), &QAbstractItemModel::modelReset);
        const QStringList saidas = retrato(f->LtvSaidas());

        preencher(*f, campos(notaEntrada(), "TxtNumNota=10;TxtSerie=ab"));
        gravar(*f);
        QCOMPARE(msgs().textos(), QStringList{"Dados Guardados com sucesso"});
        QCOMPARE(coluna(l, 0), (QStringList{"10", "10", "10", "20", "30"}));
        QCOMPARE(coluna(l, 2), (QStringList{"a", "ab", "B", "1", "1"}));
        QCOMPARE(l->text(1, 6), QStringLiteral("11.222.333/0001-81"));
        QCOMPARE(l->text(1, 7), QStringLiteral("1.000,00"));
        SEGUE_A_RECARGA(*f, l, recargas, &Dec0003::Carrega_List_Notas);

        clicar(l, 1);
        QCOMPARE(texto(*f, "TxtSerie"), QStringLiteral("ab"));
        QCOMPARE(texto(*f, "TxtTotalNota"), QStringLiteral("1.000,00"));

        clicar(l, 3);
        QCOMPARE(texto(*f, "TxtNumNota"), QStringLiteral("20"));
        escrever(*f, "TxtTotalNota", "7,00");
        gravar(*f);
        QCOMPARE(l->rowCount(), 5);
        QCOMPARE(l->text(3, 7), QStringLiteral("7,00"));
        QCOMPARE(l->selectedRow(), -1);
        SEGUE_A_RECARGA(*f, l, recargas, &Dec0003::Carrega_List_Notas);

        clicar(l, 0);
        msgs().limpar();
        excluir(*f);
        QCOMPARE(msgs().textos().last(), QStringLiteral("Nota Fiscal excluída com Sucesso"));
        QCOMPARE(coluna(l, 2), (QStringList{"ab", "B", "1", "1"}));
        // Nothing else is loaded in the deleted row's place.
        QCOMPARE(l->selectedRow(), -1);
        QCOMPARE(texto(*f, "TxtNumNota"), QString());
        SEGUE_A_RECARGA(*f, l, recargas, &Dec0003::Carrega_List_Notas);

        QCOMPARE(retrato(f->LtvSaidas()), saidas);
        clicar(l, 0);
        QCOMPARE(texto(*f, "TxtSerie"), QStringLiteral("ab"));
    }

    // Cancelling a loaded transport document stores it with the home state and fourteen zeros:
    // its key changes, and its row moves to the place of the new key and loads by it.
    void transporteMudaDeChave()
    {
        auto f = abrirNaFicha(FichaTransporte);
        QVERIFY(f);
        guardarTransporte(7, "RJ", CnpjB);
        guardarTransporte(7, "SP", CnpjA);
        QVERIFY(f->Carrega_List_Notas_Trans());
        ListView *l = f->LsvNFtrans();
        QSignalSpy recargas(l->model(), &QAbstractItemModel::modelReset);

        clicar(l, 1);
        QCOMPARE(f->CmbUFTransp()->currentText().left(2), QStringLiteral("SP"));
        escrever(*f, "Chk5Cancelar", "1");
        QVERIFY(f->Confirmar_Tab_05());
        QCOMPARE(linhas(QStringLiteral("PELK_NF_TRANSPORTE")), 2);
        QCOMPARE(coluna(l, 5), (QStringList{"QX", "RJ"}));
        QCOMPARE(l->text(0, 6), QStringLiteral("00.000.000/0000-00"));
        QCOMPARE(documentos::chaveDaLinha(l, 0), (QStringList{"7", "57", "1", "", "QX", "00000000000000"}));
        SEGUE_A_RECARGA(*f, l, recargas, &Dec0003::Carrega_List_Notas_Trans);

        clicar(l, 0);
        QVERIFY(f->findChild<QCheckBox *>("Chk5Cancelar")->isChecked());
        QCOMPARE(texto(*f, "TxtCNPJTransp"), QStringLiteral("00.000.000/0000-00"));
    }

    // Ranges are ordered by day, then by the value of their numbers, whatever zeros the numbers
    // were stored with: a new range goes between 0010 and 100, an earlier day's before all.
    void faixasPeloValorDosNumeros()
    {
        auto f = abrirNaFicha(FichaTaloes);
        QVERIFY(f);
        guardarFaixa("2024-03-05", "9", "9");
        guardarFaixa("2024-03-05", "100", "199");
        guardarFaixa("2024-03-05", "0010", "0019");
        QVERIFY(f->Carrega_List_SerieD());
        ListView *l = f->LtvTaloes();
        QCOMPARE(coluna(l, 4), (QStringList{"9", "0010", "100"}));
        QSignalSpy recargas(l->model(), &QAbstractItemModel::modelReset);

        const QList<QPair<QString, QString>> faixa = {
            {"MskDDataEmissao", "05/03/2024"}, {"Txt3Modelo", "02"},      {"Txt3Serie", "D"},
            {"Txt3Inicio", "20"},              {"Txt3Final", "29"},       {"Txt3ValContabil", "30,00"},
        };
        preencher(*f, faixa);
        QVERIFY(f->Confirmar_Tab_03());
        QCOMPARE(coluna(l, 4), (QStringList{"9", "0010", "0000020", "100"}));   // the sheet writes seven digits
        QCOMPARE(l->text(2, 6), QStringLiteral("30,00"));
        SEGUE_A_RECARGA(*f, l, recargas, &Dec0003::Carrega_List_SerieD);

        preencher(*f, campos(faixa, "MskDDataEmissao=01/03/2024;Txt3Inicio=500;Txt3Final=599"));
        QVERIFY(f->Confirmar_Tab_03());
        QCOMPARE(coluna(l, 0), (QStringList{"01/03/2024", "05/03/2024", "05/03/2024", "05/03/2024", "05/03/2024"}));
        SEGUE_A_RECARGA(*f, l, recargas, &Dec0003::Carrega_List_SerieD);

        clicar(l, 3);
        QCOMPARE(texto(*f, "Txt3Inicio"), QStringLiteral("0000020"));
        QCOMPARE(texto(*f, "Txt3ValContabil"), QStringLiteral("30,00"));
    }

    // The list of a sheet not shown is filled as well, and measured when its sheet is opened:
    // then every column shows its whole title and values and the last reaches the right edge.
    void listaDeFichaOcultaMedidaAoAbrir()
    {
        auto f = abrirFichas();
        QVERIFY(f);
        guardarNota(10, "1", 5102, "QX", QStringLiteral("2"));
        f->TabDec()->setCurrentIndex(FichaEntradas);
        f->resize(f->minimumSizeHint() + QSize(700, 0));
        QCoreApplication::processEvents();
        QVERIFY(f->Carrega_List_Notas());
        QCoreApplication::processEvents();
        ListView *l = f->LtvSaidas();
        QVERIFY(!l->isVisible());

        f->TabDec()->setCurrentIndex(FichaSaidas);
        QCoreApplication::processEvents();
        QVERIFY(l->isVisible());
        int ultima = -1;
        colunasInteiras(l, ultima);
        QCOMPARE(l->text(0, 6), QStringLiteral("11.222.333/0001-81"));
    }

    // In a wide window every column shows its whole title and values (no CNPJ cut beside empty
    // room) and the last one reaches the list's right edge; a width the user dragged stays when
    // the list is read again and when the form is opened anew. Last: the dragged width stays
    // for the rest of the process.
    void colunasPeloConteudo()
    {
        auto f = abrirFichas();
        QVERIFY(f);
        guardarNota(10, "1", 1102, "QX");
        QVERIFY(f->Carrega_List_Notas());
        f->resize(f->minimumSizeHint());
        QCoreApplication::processEvents();
        f->resize(f->minimumSizeHint() + QSize(700, 0));
        QCoreApplication::processEvents();

        ListView *l = f->LtvEntradas();
        int ultima = -1;
        colunasInteiras(l, ultima);
        QCOMPARE(l->text(0, 6), QStringLiteral("11.222.333/0001-81"));

        // The user drags the CNPJ column's edge.
        QTest::mousePress(l->header()->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
        l->header()->resizeSection(6, 333);
        QTest::mouseRelease(l->header()->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
        QVERIFY(f->Carrega_List_Notas());
        QCoreApplication::processEvents();
        QCOMPARE(l->columnWidth(6), 333);
        QCOMPARE(l->header()->sectionViewportPosition(ultima) + l->columnWidth(ultima), l->viewport()->width());

        f.reset();
        f = abrirFichas();
        QVERIFY(f);
        guardarNota(10, "1", 1102, "QX");
        QVERIFY(f->Carrega_List_Notas());
        QCoreApplication::processEvents();
        QCOMPARE(f->LtvEntradas()->columnWidth(6), 333);
    }
};

PELK_TESTE(TstListas)
#include "tst_listas.moc"
