// A declaration with 100,000 invoices opens its invoice sheets without a visible stall: the
// lists load in one query and one batch, and any listed invoice, the last one included, loads; a
// save or a delete there changes its row only, the list staying where the user had scrolled it.
#include "ProgramaTestes.h"
#include "ApoioListas.h"

#include <QElapsedTimer>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>

using namespace pelk;
using namespace pelk::formulario;
using namespace pelk::teste;

class TstDesempenho : public QObject {
    Q_OBJECT
    std::unique_ptr<Ambiente> amb;
    GravadorMensagens &msgs() { return amb->mensagens(); }

    static constexpr int Entradas = 80000;
    static constexpr int Saidas = 20000;

private slots:
    void initTestCase()
    {
        amb = std::make_unique<Ambiente>();
        QVERIFY(amb->abrirBancoNovo());
    }
    void cleanupTestCase()
    {
        limparRegistrosDec0003();
        amb.reset();
    }

    void cemMilNotas()
    {
        auto f = abrirFichas();
        QVERIFY(f);

        QVERIFY(ModPelk::cnnBanco.BeginTrans());
        {
            QSqlQuery q(ModPelk::cnnBanco.db());
            QVERIFY(q.prepare(QStringLiteral(
                "INSERT INTO PELK_NOTAS_FISCAIS (IE, PERIODO, TIPO_DECLARACAO, TIPO, NUM_NOTA, MODELO, SERIE, SUB_SERIE,"
                " CFOP, DATAEMISSAO, DATAENTRADA, UF_REMET_DEST, CNPJ_REMET_DEST, VAL_TOT_NOTA, VAL_BASE_CALCULO,"
                " VAL_ICMS_CALC) VALUES (?, '202403', '1', ?, ?, '55', '1', '', ?, '2024-03-05', '2024-03-05', 'QX',"
                " '11222333000181', ?, ?, ?)")));
            for (int i = 1; i <= Entradas + Saidas; ++i) {
                const bool entrada = i <= Entradas;
                q.addBindValue(IE.toLongLong());
                q.addBindValue(entrada ? QStringLiteral("1") : QStringLiteral("2"));
                q.addBindValue(i);
                q.addBindValue(entrada ? 1102 : 5102);
                q.addBindValue(double(i) + 0.25);
                q.addBindValue(100.0);
                q.addBindValue(17.0);
                QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
            }
        }
        QVERIFY(ModPelk::cnnBanco.CommitTrans());

        QElapsedTimer t;
        t.start();
        QVERIFY(f->Carrega_List_Notas());
        const qint64 ms = t.elapsed();
        qInfo("Carrega_List_Notas, %d invoices: %lld ms", Entradas + Saidas, ms);
        QVERIFY2(ms < 8000, qPrintable(QStringLiteral("%1 ms").arg(ms)));
        QCOMPARE(f->LtvEntradas()->rowCount(), Entradas);
        QCOMPARE(f->LtvSaidas()->rowCount(), Saidas);
        QCOMPARE(f->LtvEntradas()->text(Entradas - 1, 7), QStringLiteral("80.000,25"));

        // The last listed invoice loads by its key; saved, it keeps its row, and the list stays
        // scrolled where it was (it is not read again).
        ListView *l = f->LtvEntradas();
        QSignalSpy recargas(l->model(), &QAbstractItemModel::modelReset);
        l->selectRow(Entradas - 1);
        QCOMPARE(texto(*f, "TxtNumNota"), QString::number(Entradas));
        QCOMPARE(texto(*f, "TxtTotalNota"), QStringLiteral("80.000,25"));
        escrever(*f, "TxtTotalNota", "1,00");
        QCoreApplication::processEvents();
        const int rolagem = l->verticalScrollBar()->value();
        QVERIFY(rolagem > 0);
        msgs().limpar();
        t.restart();
        QVERIFY(f->Confirmar_Tab_01());
        QCoreApplication::processEvents();
        qInfo("save: %lld ms", t.elapsed());
        QCOMPARE(msgs().textos(), QStringList{"Dados Guardados com sucesso"});
        QCOMPARE(l->rowCount(), Entradas);
        QCOMPARE(l->text(Entradas - 1, 7), QStringLiteral("1,00"));
        QCOMPARE(l->verticalScrollBar()->value(), rolagem);

        // Deleted: its row goes, the others stay as they were.
        l->selectRow(Entradas / 2);
        QCOMPARE(texto(*f, "TxtNumNota"), QString::number(Entradas / 2 + 1));
        msgs().limpar();
        t.restart();
        QVERIFY(f->Excluir(FichaEntradas));
        QCoreApplication::processEvents();
        qInfo("delete: %lld ms", t.elapsed());
        QCOMPARE(msgs().textos().last(), QStringLiteral("Nota Fiscal excluída com Sucesso"));
        QCOMPARE(l->rowCount(), Entradas - 1);
        QCOMPARE(l->text(Entradas / 2 - 1, 0), QString::number(Entradas / 2));
        QCOMPARE(l->text(Entradas / 2, 0), QString::number(Entradas / 2 + 2));
        QCOMPARE(recargas.size(), 0);

        // A form opened on the declaration fills both lists at load.
        f.reset();
        t.restart();
        auto g = abrirFormulario();
        qInfo("form load: %lld ms", t.elapsed());
        QCOMPARE(g->LtvEntradas()->rowCount(), Entradas - 1);
        QCOMPARE(g->LtvSaidas()->rowCount(), Saidas);
    }
};

PELK_TESTE(TstDesempenho)
#include "tst_desempenho.moc"
