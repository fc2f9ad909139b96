// The two annex forms of the import dialog: their captions, texts and file pattern, "&Importar"
// only while a file is chosen, and the modal window the annex workspace opens (which an Escape
// in the middle of an import must not take away).
#include "ProgramaTestes.h"
#include "DialogoImportacao.h"
#include "FixturaPafEcf.h"
#include "ImportacoesAnexos.h"
#include "ConducaoDialogoImportacao.h"
#include "PelkTeste.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <QtTest>

using namespace pelk;
using namespace pelk::importacao;
namespace paf = pelk::teste::paf;

namespace {

void dlgAnxCriar(const QString &caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly))
        qWarning() << "não criado" << caminho;
    f.write("U1\r\n");
}

}  // namespace

class TstDialogoAnexos : public QObject {
    Q_OBJECT
    std::unique_ptr<teste::Ambiente> amb;
    std::unique_ptr<QTemporaryDir> pasta;

private slots:
    void init()
    {
        amb = std::make_unique<teste::Ambiente>();
        QVERIFY(amb->abrirBancoNovo());
        pasta = std::make_unique<QTemporaryDir>();
        QVERIFY(pasta->isValid());
        dlgAnxCriar(QDir(pasta->path()).filePath(QStringLiteral("CAIXA1.TXT")));
        dlgAnxCriar(QDir(pasta->path()).filePath(QStringLiteral("caixa2.txt")));
        dlgAnxCriar(QDir(pasta->path()).filePath(QStringLiteral("D1.pelk")));
        QVERIFY(QDir(pasta->path()).mkdir(QStringLiteral("vazia")));
    }
    void cleanup()
    {
        pasta.reset();
        amb.reset();
    }

    void formularios_data()
    {
        QTest::addColumn<DialogoImportacao::Formulario>("formulario");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("subtitulo");
        QTest::newRow("PAF-ECF") << DialogoImportacao::Formulario::PafEcf << "Dec0016"
                                 << "Importação de Arquivo PAF-ECF" << "Importar Arquivos PAF-ECF";
        QTest::newRow("série D") << DialogoImportacao::Formulario::SerieD << "Dec0017"
                                 << "Importação de Arquivo Saída Talão Detalhes"
                                 << "Importar de Arquivo Saída Talão Detalhes";
    }

    // Each annex form: its name, caption and heading texts, no regime box, the text files of a
    // folder (in any case, not the backup copies), and "&Importar" only after a file is clicked
    // and again not once another folder is opened.
    void formularios()
    {
        QFETCH(DialogoImportacao::Formulario, formulario);
        QFETCH(QString, nome);
        QFETCH(QString, titulo);
        QFETCH(QString, subtitulo);
        QStringList caminhos;
        DialogoImportacao form(formulario, [&](const QString &c, const QString &, const Progresso &) {
            caminhos << c;
            Resultado r;
            r.fim = FimImportacao::Sucesso;
            r.mensagem = QStringLiteral("Arquivo Importado com sucesso!");
            return r;
        });
        form.show();
        QCOMPARE(form.objectName(), nome);
        QCOMPARE(form.windowTitle(), QStringLiteral("Importação de Arquivos Anexos PELK"));
        QCOMPARE(teste::dialogo::controle<QLabel>(&form, "Label5")->text(), titulo);
        QVERIFY(teste::dialogo::controle<QLabel>(&form, "Label5")->font().bold());
        QCOMPARE(teste::dialogo::controle<QLabel>(&form, "Label8")->text(), subtitulo);
        QVERIFY(!form.findChild<QComboBox *>(QStringLiteral("CmbRegime")));
        QVERIFY(!teste::dialogo::controle<QProgressBar>(&form, "Medidor")->isVisible());
        const QSize tamanho = form.sizeHint();
        QVERIFY2(tamanho.width() <= 1366 && tamanho.height() <= 700,
                 qPrintable(QStringLiteral("%1x%2").arg(tamanho.width()).arg(tamanho.height())));

        auto *importar = teste::dialogo::controle<QPushButton>(&form, "CmdImportar");
        auto *arquivo = teste::dialogo::controle<QLineEdit>(&form, "TxtArquivo");
        QVERIFY(!importar->isEnabled());
        teste::dialogo::abrirPasta(&form, pasta->path());
        QCOMPARE(teste::dialogo::arquivos(&form), (QStringList{QStringLiteral("CAIXA1.TXT"), QStringLiteral("caixa2.txt")}));
        QVERIFY(!importar->isEnabled());
        QVERIFY(teste::dialogo::clicarArquivo(&form, QStringLiteral("caixa2.txt")));
        QVERIFY(importar->isEnabled());
        QVERIFY(arquivo->isVisible());
        QCOMPARE(teste::dialogo::controle<QLabel>(&form, "Label1")->text(), QStringLiteral("Carregando arquivos ..."));
        QTest::mouseClick(importar, Qt::LeftButton);
        QCOMPARE(caminhos, QStringList{QDir::toNativeSeparators(QDir(pasta->path()).filePath(QStringLiteral("caixa2.txt")))});
        QVERIFY(importar->isEnabled());

        teste::dialogo::abrirPasta(&form, QDir(pasta->path()).filePath(QStringLiteral("vazia")));
        QVERIFY(arquivo->text().isEmpty());
        QVERIFY(!importar->isEnabled());
    }

    // The modal window: modal over its owner, with the annex caption and without minimise and
    // maximise; the outcome box keeps the icon and title the import gives it; an Escape while the
    // import runs stops the import (which answers the cancel) and leaves the window open;
    // "&Cancelar" then closes it and the opener returns.
    void janelaModal()
    {
        QWidget dono;
        dono.resize(800, 600);
        dono.show();
        bool cancelado = false;
        bool abertaDurante = false;
        Importador importador = [&](const QString &, const QString &, const Progresso &p) {
            QApplication::activeModalWidget()->close();   // the title bar's close, or Escape
            QTest::qWait(60);
            cancelado = !p(1, 2);
            abertaDurante = QApplication::activeModalWidget() != nullptr;
            Resultado r;
            r.fim = FimImportacao::Cancelada;
            r.mensagem = QStringLiteral("parou");
            r.icone = Icone::Critico;
            r.titulo = QStringLiteral("Erro na Importação PAF-ECF");
            return r;
        };
        QString nome, legenda;
        bool modal = false, semMinMax = false, fechada = false;
        QTimer::singleShot(0, [&] {
            QWidget *janela = QApplication::activeModalWidget();
            if (!janela)
                return;
            nome = janela->objectName();
            legenda = janela->windowTitle();
            modal = janela->isModal() && janela->parentWidget() == &dono;
            semMinMax = !(janela->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
            teste::dialogo::abrirPasta(janela, pasta->path());
            teste::dialogo::clicarArquivo(janela, QStringLiteral("CAIXA1.TXT"));
            QTest::mouseClick(teste::dialogo::controle<QPushButton>(janela, "CmdImportar"), Qt::LeftButton);
            fechada = !QApplication::activeModalWidget();
            QTest::mouseClick(teste::dialogo::controle<QPushButton>(janela, "CmdSair"), Qt::LeftButton);
        });
        executarImportacaoModal(DialogoImportacao::Formulario::PafEcf, importador, &dono);
        QCOMPARE(nome, QStringLiteral("Dec0016"));
        QCOMPARE(legenda, QStringLiteral("Importação de Arquivos Anexos PELK"));
        QVERIFY(modal);
        QVERIFY(semMinMax);
        QVERIFY(cancelado);
        QVERIFY(abertaDurante);
        QVERIFY(!fechada);
        const auto &caixas = amb->mensagens().mostradas();
        QCOMPARE(caixas.size(), 1);
        QCOMPARE(caixas[0].texto, QStringLiteral("parou"));
        QCOMPARE(caixas[0].icone, Icone::Critico);
        QCOMPARE(caixas[0].titulo, QStringLiteral("Erro na Importação PAF-ECF"));
        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY(dono.findChildren<QDialog *>().isEmpty());
    }

    // The workspace's opener: the window imports into the declaration it was given, not into the
    // one the main window's header shows meanwhile, and shows the import's own success box.
    void importacaoPafEcfNaChaveDada()
    {
        teste::definirContribuinte(QStringLiteral("190000001"));
        teste::definirDeclaracao(QStringLiteral("08/2015"), QStringLiteral("2"));
        paf::Cupom cupom;
        paf::Item item;
        QVERIFY(paf::gravar(QDir(pasta->path()).filePath(QStringLiteral("CAIXA1.TXT")),
                            {paf::u1(), paf::r01(), cupom.linha(), item.linha()}));
        QWidget dono;
        dono.show();
        QTimer::singleShot(0, [&] {
            QWidget *janela = QApplication::activeModalWidget();
            if (!janela)
                return;
            teste::dialogo::abrirPasta(janela, pasta->path());
            teste::dialogo::clicarArquivo(janela, QStringLiteral("CAIXA1.TXT"));
            QTest::mouseClick(teste::dialogo::controle<QPushButton>(janela, "CmdImportar"), Qt::LeftButton);
            QTest::mouseClick(teste::dialogo::controle<QPushButton>(janela, "CmdSair"), Qt::LeftButton);
        });
        anexos::abrirImportacaoPafEcf(paf::Chave, &dono);
        QCOMPARE(amb->mensagens().textos(), QStringList{QStringLiteral("Arquivo Importado com sucesso!")});
        QCOMPARE(amb->mensagens().mostradas()[0].icone, Icone::Exclamacao);
        QCOMPARE(teste::contar("SELECT COUNT(*) FROM PELK_ECF_Detalhe WHERE IE = 281234566 AND Periodo = 201507"
                               " AND Tipo = 1 AND ValorICMS = 1.7"),
                 1);
        QCOMPARE(teste::contar("SELECT COUNT(*) FROM PELK_ECF_Detalhe_R05"), 1);
    }
};

PELK_TESTE(TstDialogoAnexos)
#include "tst_dialogo_anexos.moc"
