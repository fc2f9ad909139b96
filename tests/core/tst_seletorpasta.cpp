// The folder picker the file-writing forms share: where it starts, what choosing a folder gives,
// and a volume that cannot be read.
#include "ProgramaTestes.h"
#include "PelkTeste.h"
#include "SeletorPasta.h"

#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QTest>
#include <QTreeView>
#include <QWidget>

using namespace pelk;

Q_DECLARE_METATYPE(pelk::SeletorPasta::AposRecusa)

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
