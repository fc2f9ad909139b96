// The six document sheets as a user of a 1366×768 screen sees them, each with a document whose
// amounts are as long as the program stores loaded into it: the sheet fits the room such a screen
// leaves it, every control lies inside the sheet, and no caption, box, combo or option shows its
// text cut. With a larger font the sheet grows instead: laid out at its own smallest size, still
// nothing is cut.
#include "ProgramaTestes.h"
#include "ApoioDocumentos.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QStyle>
#include <QTabBar>

using namespace pelk;
using namespace pelk::formulario;
using namespace pelk::teste;

namespace {

const QSize Tela(1366, 768);
// What the desktop and the main window take around the form's window: the desktop's panel and
// the window's title bar, the main window's menu, toolbar, header strip and status bar, and the
// frame of the form's own window inside it.
const QSize EmVolta(40, 200);

// One document per sheet with the longest amount the program stores (shown 12.345.678.901,23),
// a masked CNPJ and the widest counters; a December declaration, so every sheet is open.
const QStringList &insercoes()
{
    static const QStringList d = {
        QStringLiteral("INSERT INTO PELK_NOTAS_FISCAIS (IE, PERIODO, TIPO_DECLARACAO, TIPO, NUM_NOTA, MODELO, SERIE,"
                       " SUB_SERIE, CFOP, DATAEMISSAO, DATAENTRADA, UF_REMET_DEST, CNPJ_REMET_DEST, VAL_TOT_NOTA,"
                       " VAL_TOT_MERC, VAL_BASE_CALCULO, VAL_ICMS_CALC, VAL_ISENTAS, VAL_OUTRAS, VAL_ALIQUOTA,"
                       " VAL_BASE_SUBST, VAL_ICMS_SUBST, VAL_DESP_ACESSORIAS, VAL_FRETE, VAL_IPI, VAL_IPI_ISENTOS,"
                       " VAL_IPI_OUTROS, CANCELADA) VALUES (%1, '202312', '1', %2, 1234567, '55', '123', '', %3,"
                       " '2023-12-10', '2023-12-11', 'RN', '11222333000181', %4, 0, %4, %4, %4, %4, 17, %4, %4, %4,"
                       " %4, %4, %4, %4, '0')"),
        QStringLiteral("INSERT INTO PELK_SERIED (IE, PERIODO, TIPO_DECLARACAO, MODELO, SERIE, SUB_SERIE, DATAEMISSAO,"
                       " NUMINICIO, NUMFIM, VAL_CONTABIL, VAL_BASE_CALCULO, VAL_ICMSRETIDO, VAL_ISENTAS, VAL_OUTRAS,"
                       " VAL_ALIQUOTA, Cancelada) VALUES (%1, '202312', '1', '02', 'D', '1', '2023-12-10', '0000001',"
                       " '0009999', %2, %2, %2, %2, %2, 17, '0')"),
        QStringLiteral("INSERT INTO PELK_ECF (IE, PERIODO, TIPO, NUMECF, SERIEECF, DATAEMISSAO, MODELODOC, COOINICIAL,"
                       " COOFINAL, NUMCRZ, GTINICIODIA, GTFIMDIA, VENDABRUTA, ICMSACUM) VALUES (%1, '202312', '1',"
                       " 12345, 'BE0123456789012345', '2023-12-05', '2D', 1234567, 1234999, '123456', %2, %2, %2, %2)"),
        QStringLiteral("INSERT INTO PELK_ECF_Situacao_Tributaria (IE, PERIODO, TIPO, NUMECF, DATAEMISSAO, SITUACAO,"
                       " VALIMPOSTO, ICMSDebito) VALUES (%1, '202312', '1', 12345, '2023-12-05', '1700', %2, %2)"),
        QStringLiteral("INSERT INTO PELK_NF_TRANSPORTE (IE, PERIODO, TIPO_DECLARACAO, NUM_NOTA, MODELO, SERIE,"
                       " SUB_SERIE, CFOP, UF_DESTINATARIO, CNPJ_DESTINATARIO, VAL_TOT_NOTA, VAL_BASE_CALCULO,"
                       " VAL_ICMS_CALC, VAL_ISENTAS, VAL_OUTRAS, DATA_EMISSAO, FRETE, Cancelada, TipoOperacao)"
                       " VALUES (%1, '202312', '1', 123456789, '57', '1', '', 5353, 'RN', '11222333000181', %2, %2,"
                       " %2, %2, %2, '2023-12-10', 2, '0', '2')"),
        QStringLiteral("INSERT INTO PELK_SERVICOS (IE, PERIODO, TIPO_DECLARA, COD_SERV, COD_MUNIC, CPFCNPJ,"
                       " VAL_ENTRADA, VAL_SAIDA) VALUES (%1, '202312', '1', '3', '00010', '11222333000181', %2, %2)"),
    };
    return d;
}

const QString Valor = QStringLiteral("12345678901.23");

void guardarDocumentos()
{
    executar(QStringLiteral("DELETE FROM PELK_ECF_Situacao_Tributaria"));
    executar(QStringLiteral("DELETE FROM PELK_ECF"));
    const QStringList &d = insercoes();
    executar(d.at(0).arg(IE, QStringLiteral("1"), QStringLiteral("2102"), Valor));
    executar(d.at(0).arg(IE, QStringLiteral("2"), QStringLiteral("6102"), Valor));
    for (int i = 1; i < d.size(); ++i)
        executar(d.at(i).arg(IE, Valor));
}

const QStringList Descricoes = {QStringLiteral("TxtDescCFOP"), QStringLiteral("TxtDescCFOPS"),
                                 QStringLiteral("TxtDescNF")};

QString descrever(const QWidget *w)
{
    return QStringLiteral("%1 '%2'").arg(QLatin1String(w->metaObject()->className()), w->objectName());
}

// Room inside a box for its text: the frame and the box's own margins taken off.
int larguraDoTexto(const QLineEdit *c)
{
    return c->width() - 2 * c->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, c) - 4;
}

// What is cut or out of the sheet, laid out in `area` (page coordinates); empty when nothing is.
QStringList cortes(QWidget *pagina, const QRect &area)
{
    QStringList r;
    for (QWidget *w : pagina->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(pagina) || w->objectName().startsWith(QLatin1String("qt_")))
            continue;
        const QRect lugar(w->mapTo(pagina, QPoint()), w->size());
        if (!w->objectName().isEmpty() && !area.contains(lugar))
            r << descrever(w) + QStringLiteral(" outside the sheet");
        if (auto *l = qobject_cast<QLabel *>(w)) {
            if (l->fontMetrics().horizontalAdvance(l->text()) > l->contentsRect().width())
                r << QStringLiteral("caption '%1' cut").arg(l->text());
        } else if (auto *c = qobject_cast<QLineEdit *>(w)) {
            // A CFOP's description takes what its row leaves; its tooltip holds it whole.
            const bool descricao = Descricoes.contains(c->objectName());
            if (!descricao && c->fontMetrics().horizontalAdvance(c->displayText()) > larguraDoTexto(c))
                r << descrever(c) + QStringLiteral(" shows '%1' cut").arg(c->displayText());
        } else if (auto *combo = qobject_cast<QComboBox *>(w)) {
            if (combo->width() < combo->sizeHint().width())
                r << descrever(combo) + QStringLiteral(" narrower than its entries");
        } else if (auto *b = qobject_cast<QPushButton *>(w)) {
            if (b->fontMetrics().horizontalAdvance(b->text()) > b->width())
                r << descrever(b) + QStringLiteral(" cut");
        } else if (qobject_cast<QAbstractButton *>(w) || qobject_cast<QGroupBox *>(w)) {
            if (w->width() < w->minimumSizeHint().width())
                r << descrever(w) + QStringLiteral(" cut");
        }
    }
    return r;
}

}  // namespace

class TstDisposicao : public QObject {
    Q_OBJECT
    std::unique_ptr<Ambiente> amb;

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

    // What the form reaches on each sheet, whatever the names: the read-only lock takes the
    // sheet's entry frames and boxes (its list stays usable), and entering the sheet puts the
    // focus on its first field.
    void travaEPrimeiroCampo_data()
    {
        QTest::addColumn<int>("ficha");
        QTest::addColumn<QStringList>("travados");
        QTest::addColumn<QString>("primeiro");
        QTest::newRow("entradas") << int(FichaEntradas) << QStringList{"Frame4", "Frame7", "FrameEntrada"}
                                  << "TxtNumNota";
        QTest::newRow("saidas") << int(FichaSaidas) << QStringList{"Frame6", "Frame5", "FrameSaida"}
                                << "txtSNumNota";
        QTest::newRow("talao") << int(FichaTaloes) << QStringList{"Frame9", "Frame10"} << "MskDDataEmissao";
        QTest::newRow("ECF") << int(FichaECF)
                             << QStringList{"Frame12", "Txt4NumECF", "Txt4SerieECF", "Msk4DataEmissao", "cmbModeloDoc"}
                             << "Txt4NumECF";
        QTest::newRow("transporte") << int(FichaTransporte) << QStringList{"Frame15", "Frame16", "Frame18"}
                                    << "Txt5NumNota";
        QTest::newRow("intermunicipal") << int(FichaIntermunicipal) << QStringList{"Frame27"} << "cmbServico";
    }
    void travaEPrimeiroCampo()
    {
        QFETCH(int, ficha);
        QFETCH(QStringList, travados);
        QFETCH(QString, primeiro);
        DadosDeclaracao d;
        d.periodo = QStringLiteral("12/2023");
        d.estado = QStringLiteral("3");
        auto f = abrirNaFicha(ficha, d);
        QVERIFY(f);
        for (const QString &n : travados)
            QVERIFY2(!f->findChild<QWidget *>(n)->isEnabled(), qPrintable(n));
        QVERIFY(documentos::FichaDocumento::daFicha(*f, ficha)->lista()->isEnabled());

        d.estado = QStringLiteral("1");
        f = abrirNaFicha(ficha, d);
        QVERIFY(f);
        for (const QString &n : travados)
            QVERIFY2(f->findChild<QWidget *>(n)->isEnabled(), qPrintable(n));
        f->TabDec()->setFocus();
        QTRY_VERIFY(f->TabDec()->hasFocus());
        f->IniciarEmCampo(ficha);
        QTRY_VERIFY(f->findChild<QWidget *>(primeiro)->hasFocus());
    }

    void fichaInteiraNaTela_data()
    {
        QTest::addColumn<int>("ficha");
        QTest::addColumn<int>("pontos");   // the application's font size; 0: the desktop's
        const char *nomes[] = {"entradas", "saidas", "talao", "ECF", "transporte", "intermunicipal"};
        for (int pontos : {0, 12})
            for (int ficha = FichaEntradas; ficha <= FichaIntermunicipal; ++ficha)
                QTest::addRow("%s%s", nomes[ficha], pontos ? " 12 pt" : "") << ficha << pontos;
    }
    void fichaInteiraNaTela()
    {
        QFETCH(int, ficha);
        QFETCH(int, pontos);
        const QFont fonte = QApplication::font();
        auto restaurar = qScopeGuard([fonte] { QApplication::setFont(fonte); });
        if (pontos) {
            QFont maior = fonte;
            maior.setPointSize(pontos);
            QApplication::setFont(maior);
        }

        DadosDeclaracao d;
        d.periodo = QStringLiteral("12/2023");
        auto f = abrirNaFicha(ficha, d);
        QVERIFY(f);
        guardarDocumentos();
        for (bool (Dec0003::*carregar)() : {&Dec0003::Carrega_List_Notas, &Dec0003::Carrega_List_SerieD,
                                            &Dec0003::Carrega_List_ECF, &Dec0003::Carrega_List_Notas_Trans,
                                            &Dec0003::Carrega_List_Servicos})
            QVERIFY((f.get()->*carregar)());
        ListView *lista = documentos::FichaDocumento::daFicha(*f, ficha)->lista();
        QCOMPARE(lista->rowCount(), 1);
        clicar(lista, 0);
        if (ficha == FichaECF)
            QCOMPARE(f->LtvST()->rowCount(), 1);

        QWidget *pagina = f->pagina(ficha);
        QSize tamanho = pagina->minimumSizeHint();
        if (!pontos) {
            // The form's toolbar, tabs and margins around the sheet, as the form shows them.
            const QSize sala = Tela - EmVolta - (f->size() - pagina->size());
            QVERIFY2(tamanho.width() <= sala.width() && tamanho.height() <= sala.height(),
                     qPrintable(QStringLiteral("the sheet needs %1×%2, a 1366×768 screen leaves it %3×%4")
                                    .arg(tamanho.width())
                                    .arg(tamanho.height())
                                    .arg(sala.width())
                                    .arg(sala.height())));
            tamanho = sala;
        }
        // The sheet laid out in that room alone, whatever the form's other sheets need.
        const QRect area(QPoint(), tamanho);
        pagina->layout()->setGeometry(area);
        const QStringList r = cortes(pagina, area);
        QVERIFY2(r.isEmpty(), qPrintable(r.join(QStringLiteral("; "))));
    }

    // The talão, ECF and intermunicipal sheets caption the list of what was typed: the caption
    // shows whole just above the list once the user clicks the sheet's tab, and names the list.
    void legendaDaLista_data()
    {
        QTest::addColumn<int>("ficha");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("texto");
        QTest::newRow("talao") << int(FichaTaloes) << "LblResumoTaloes" << "Resumo das Notas Digitadas";
        QTest::newRow("ECF") << int(FichaECF) << "LblResumoECF" << "Resumo das ECF Digitadas";
        QTest::newRow("intermunicipal") << int(FichaIntermunicipal) << "Label36" << "Resumo das Operações Digitadas";
    }
    void legendaDaLista()
    {
        QFETCH(int, ficha);
        QFETCH(QString, nome);
        QFETCH(QString, texto);
        DadosDeclaracao d;
        d.periodo = QStringLiteral("12/2023");
        auto f = abrirNaFicha(FichaEntradas, d);
        QVERIFY(f);
        f->resize(Tela - EmVolta);
        f->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.get()));
        QTabBar *abas = f->TabDec()->tabBar();
        QTest::mouseClick(abas, Qt::LeftButton, {}, abas->tabRect(ficha).center());
        QCOMPARE(f->TabDec()->currentIndex(), ficha);

        auto *legenda = f->findChild<QLabel *>(nome);
        QVERIFY(legenda);
        QCOMPARE(legenda->text(), texto);
        QVERIFY(legenda->isVisible());
        QVERIFY(legenda->fontMetrics().horizontalAdvance(texto) <= legenda->contentsRect().width());
        ListView *lista = documentos::FichaDocumento::daFicha(*f, ficha)->lista();
        QCOMPARE(legenda->buddy(), lista);
        const QRect lugar(legenda->mapTo(f.get(), QPoint()), legenda->size());
        const QRect daLista(lista->mapTo(f.get(), QPoint()), lista->size());
        QVERIFY(lugar.bottom() < daLista.top());
        QVERIFY(daLista.top() - lugar.bottom() <= 2 * legenda->fontMetrics().height());
        QCOMPARE(lugar.left(), daLista.left());
    }
};

PELK_TESTE(TstDisposicao)
#include "tst_disposicao.moc"
