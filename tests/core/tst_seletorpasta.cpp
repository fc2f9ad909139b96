// The folder picker the file-writing forms share: where it starts, what choosing a folder gives,
// and a volume that cannot be read.
#include "ProgramaTestes.h"
#include "PelkTeste.h"
#include "SeletorPasta.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTreeView>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QWidget>

using namespace pelk;

Q_DECLARE_METATYPE(pelk::SeletorPasta::AposRecusa)

namespace {

// The picker in a small window, with the folders the model reported read. The model does not
// watch the disk: the temporary folders other programs make and remove next to ours would move
// the rows under the pointer while a test looks at them.
struct JanelaPastas {
    QWidget janela;
    SeletorPasta seletor{&janela, SeletorPasta::AposRecusa::VoltaUnidade};
    QStringList lidas;

    JanelaPastas()
    {
        auto *disposicao = new QVBoxLayout(&janela);
        disposicao->addWidget(seletor.unidades());
        disposicao->addWidget(seletor.pastas());
        janela.resize(320, 260);
        modelo()->setOption(QFileSystemModel::DontWatchForChanges);
        QObject::connect(modelo(), &QFileSystemModel::directoryLoaded, &janela,
                         [this](const QString &p) { lidas << p; });
    }
    QTreeView *arvore() const { return seletor.pastas(); }
    QFileSystemModel *modelo() const { return qobject_cast<QFileSystemModel *>(arvore()->model()); }
    QModelIndex indice(const QString &pasta) const { return modelo()->index(pasta); }
    bool lida(const QString &pasta) const { return lidas.contains(modelo()->filePath(indice(pasta))); }
    // Every folder from the tree's root down to the one holding `pasta` was read.
    bool acimaLidas(const QString &pasta) const
    {
        for (QModelIndex p = indice(pasta).parent(); p.isValid(); p = p.parent()) {
            if (!lidas.contains(modelo()->filePath(p)))
                return false;
            if (p == arvore()->rootIndex())
                return true;
        }
        return false;
    }
    // The row of `pasta` whole inside the tree's visible area.
    bool aVista(const QString &pasta) const
    {
        const QRect r = arvore()->visualRect(indice(pasta));
        return r.isValid() && r.top() >= 0 && r.bottom() < arvore()->viewport()->height();
    }
    // The tree scrolled down to the home folder, the folders above it read. The rows of a folder
    // just read come unordered at first, the home folder's own row among the top ones: the home
    // folder in view with the tree still at its top is not yet the picker's doing.
    bool casaMostrada(const QString &casa) const
    {
        return acimaLidas(casa) && posicao().y() > 0 && aVista(casa);
    }
    QPoint posicao() const
    {
        return {arvore()->horizontalScrollBar()->value(), arvore()->verticalScrollBar()->value()};
    }
};

// A click on the page area under the scroll bar's handle.
void clicarAbaixoDaAlca(QScrollBar *barra)
{
    QStyleOptionSlider opcao;
    opcao.initFrom(barra);
    opcao.subControls = QStyle::SC_All;
    opcao.orientation = barra->orientation();
    opcao.minimum = barra->minimum();
    opcao.maximum = barra->maximum();
    opcao.sliderPosition = opcao.sliderValue = barra->value();
    opcao.singleStep = barra->singleStep();
    opcao.pageStep = barra->pageStep();
    const QRect pagina = barra->style()->subControlRect(QStyle::CC_ScrollBar, &opcao, QStyle::SC_ScrollBarAddPage, barra);
    QVERIFY(!pagina.isEmpty());
    QTest::mouseClick(barra, Qt::LeftButton, {}, pagina.center());
}

}  // namespace

class TstSeletorPasta : public QObject {
    Q_OBJECT
    std::unique_ptr<teste::Ambiente> amb;

private slots:
    void init() { amb = std::make_unique<teste::Ambiente>(); }
    void cleanup() { amb.reset(); }

    // It starts at the home folder on the volume that holds it; opening a folder in the tree
    // makes it the chosen one.
    void comecaNaCasaEsegueAArvore()
    {
        QWidget janela;
        SeletorPasta s(&janela, SeletorPasta::AposRecusa::VoltaUnidade);
        QStringList avisos;
        connect(&s, &SeletorPasta::pastaAlterada, &janela, [&](const QString &p) { avisos << p; });
        s.iniciar();
        QCOMPARE(s.pasta(), QDir::toNativeSeparators(QDir::homePath()));
        QVERIFY(SeletorPasta::unidadesDisponiveis().contains(s.unidades()->currentText()));
        QCOMPARE(s.unidades()->objectName(), QStringLiteral("drvDestino"));
        QCOMPARE(s.pastas()->objectName(), QStringLiteral("drtDestino"));

        const QString sub = QDir::home().filePath(QStringLiteral("saida"));
        QVERIFY(QDir().mkpath(sub));
        auto *modelo = qobject_cast<QFileSystemModel *>(s.pastas()->model());
        QVERIFY(modelo);
        s.pastas()->setCurrentIndex(modelo->index(sub));
        QCOMPARE(s.pasta(), QDir::toNativeSeparators(sub));
        QCOMPARE(avisos.last(), s.pasta());
    }

    // The tree brings the home folder into view once it is shown and the folders above it are
    // read, also when it was started while its form was still hidden.
    void casaAVistaAoMostrar_data()
    {
        QTest::addColumn<bool>("iniciadaEscondida");
        QTest::newRow("iniciada à mostra") << false;
        QTest::newRow("iniciada escondida, mostrada depois") << true;
    }
    void casaAVistaAoMostrar()
    {
        QFETCH(bool, iniciadaEscondida);
        const QString casa = teste::casaEntreMuitasPastas();
        JanelaPastas j;
        if (iniciadaEscondida) {
            j.seletor.iniciar();
            QTRY_VERIFY(!j.lidas.isEmpty());
        }
        j.janela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&j.janela));
        if (!iniciadaEscondida)
            j.seletor.iniciar();
        QTRY_VERIFY(j.casaMostrada(casa));
        QCOMPARE(j.arvore()->currentIndex(), j.indice(casa));
    }

    // Once the user touched the tree (a click, the wheel, a key, the scroll bar), folders read
    // afterwards do not move it: the row under the pointer stays the one the user aimed at, and
    // the folder chosen is the one clicked. The tree used to re-centre its current folder each
    // time a folder was read, and a click on a folder then chose its neighbour.
    void toqueDoUsuarioNaoMoveAArvore_data()
    {
        QTest::addColumn<QString>("toque");
        QTest::addColumn<QString>("escolhida");
        QTest::newRow("clique numa pasta") << "clique" << "a37";
        QTest::newRow("roda do mouse") << "roda" << "m-casa";
        QTest::newRow("seta para baixo") << "seta" << "z00";
        QTest::newRow("barra de rolagem") << "barra" << "m-casa";
    }
    void toqueDoUsuarioNaoMoveAArvore()
    {
        QFETCH(QString, toque);
        QFETCH(QString, escolhida);
        const QString casa = teste::casaEntreMuitasPastas();
        const QDir base = QFileInfo(casa).dir();
        JanelaPastas j;
        j.janela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&j.janela));
        j.seletor.iniciar();
        QTRY_VERIFY(j.casaMostrada(casa));

        QWidget *vista = j.arvore()->viewport();
        QPoint ponto = vista->rect().center();
        if (toque == QLatin1String("clique")) {
            QVERIFY(j.aVista(base.filePath(escolhida)));
            ponto = j.arvore()->visualRect(j.indice(base.filePath(escolhida))).center();
            QTest::mouseClick(vista, Qt::LeftButton, {}, ponto);
        } else if (toque == QLatin1String("roda")) {
            QWheelEvent roda(ponto, vista->mapToGlobal(ponto), {}, {0, -120}, Qt::NoButton, Qt::NoModifier,
                             Qt::NoScrollPhase, false);
            QApplication::sendEvent(vista, &roda);
        } else if (toque == QLatin1String("seta")) {
            QTest::keyClick(j.arvore(), Qt::Key_Down);
        } else {
            clicarAbaixoDaAlca(j.arvore()->verticalScrollBar());
        }
        const QPoint posicao = j.posicao();
        const QModelIndex sobOPonto = j.arvore()->indexAt(ponto);
        QVERIFY(sobOPonto.isValid());
        const QString esperada = QDir::toNativeSeparators(base.filePath(escolhida));
        QCOMPARE(j.seletor.pasta(), esperada);

        // More folders are read: the last one of the list is opened, out of sight below.
        const QString abaixo = base.filePath(QStringLiteral("z39"));
        j.arvore()->expand(j.indice(abaixo));
        QTRY_VERIFY(j.lida(abaixo));
        QCoreApplication::processEvents();

        QCOMPARE(j.posicao(), posicao);
        QCOMPARE(j.arvore()->indexAt(ponto), sobOPonto);
        QCOMPARE(j.seletor.pasta(), esperada);
        if (toque == QLatin1String("clique"))
            QCOMPARE(j.modelo()->filePath(sobOPonto), base.filePath(escolhida));
    }

    // A volume with a long path (a mount point deep in the tree) does not widen the volume box,
    // nor so the form that lays it out: the declaration list opened full width for it.
    void caminhoLongoNaoAlargaAUnidade()
    {
        QWidget janela;
        SeletorPasta comum(&janela, SeletorPasta::AposRecusa::VoltaUnidade);
        comum.iniciar();
        SeletorPasta comLongo(&janela, SeletorPasta::AposRecusa::VoltaUnidade);
        comLongo.iniciar();
        const QString longo = QStringLiteral("/mnt/") + QString(80, QLatin1Char('v'));
        comLongo.unidades()->addItem(longo);
        QCOMPARE(comLongo.unidades()->sizeHint().width(), comum.unidades()->sizeHint().width());
        QVERIFY(comLongo.unidades()->sizeHint().width() < comLongo.unidades()->fontMetrics().horizontalAdvance(longo));
    }

    // A volume that cannot be read is refused, with the system's message unless the form wants
    // none; the folder stays the one before, and the list shows the volume before or the one
    // picked, as the form wants.
    void unidadeIlegivel_data()
    {
        QTest::addColumn<SeletorPasta::AposRecusa>("aposRecusa");
        QTest::addColumn<bool>("listaMostraEscolhida");
        QTest::addColumn<bool>("avisa");
        QTest::newRow("volta à unidade anterior") << SeletorPasta::AposRecusa::VoltaUnidade << false << true;
        QTest::newRow("mantém a unidade escolhida") << SeletorPasta::AposRecusa::MantemUnidade << true << true;
        QTest::newRow("volta sem aviso") << SeletorPasta::AposRecusa::VoltaSemAviso << false << false;
    }
    void unidadeIlegivel()
    {
        QFETCH(SeletorPasta::AposRecusa, aposRecusa);
        QFETCH(bool, listaMostraEscolhida);
        QFETCH(bool, avisa);
        QWidget janela;
        SeletorPasta s(&janela, aposRecusa);
        s.iniciar();
        const QString antes = s.pasta();
        const QString unidadeAntes = s.unidades()->currentText();
        const QString ausente = QDir::home().filePath(QStringLiteral("unidade-sem-midia"));
        s.unidades()->addItem(ausente);
        s.unidades()->setCurrentIndex(s.unidades()->count() - 1);
        emit s.unidades()->activated(s.unidades()->count() - 1);

        if (avisa) {
            QCOMPARE(amb->mensagens().textos(),
                     QStringList{QStringLiteral("Driver vazio ou inoperante, por favor selecione outro driver.")});
            QCOMPARE(amb->mensagens().mostradas().first().icone, Icone::Exclamacao);
            QCOMPARE(amb->mensagens().mostradas().first().titulo, QStringLiteral("Aviso do Sistema"));
        } else {
            QCOMPARE(amb->mensagens().textos(), QStringList());
        }
        QCOMPARE(s.pasta(), antes);
        QCOMPARE(s.unidades()->currentText(), listaMostraEscolhida ? ausente : unidadeAntes);
    }
};

PELK_TESTE(TstSeletorPasta)
#include "tst_seletorpasta.moc"
