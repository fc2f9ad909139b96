// The backup and restore wizards driven through their buttons: a backup written to a chosen
// folder and restored from it, the connection reopened after the backup, and every way out of the
// restore ending the program.
#include "ProgramaTestes.h"
#include "Assistente.h"
#include "CancelarNoTrabalho.h"
#include "Config.h"
#include "ConjuntoCopia.h"
#include "CopiaRestauracao.h"
#include "Dec0081.h"
#include "Dec0082.h"
#include "Erro.h"
#include "ModPelk.h"
#include "NomesServicos.h"
#include "Servicos.h"
#include "PelkTeste.h"

#include <QApplication>
#include <QDir>
#include <QFileSystemModel>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QTreeView>
#include <QtTest>

using namespace pelk;
using namespace pelk::utilitarios;

namespace {

// Points the wizard's folder tree at `pasta`, as a click on it does.
void acEscolherPasta(Assistente &a, const QString &pasta)
{
    auto *arvore = a.findChild<QTreeView *>(QStringLiteral("drtDestino"));
    QVERIFY(arvore);
    auto *modelo = qobject_cast<QFileSystemModel *>(arvore->model());
    QVERIFY(modelo);
    arvore->setCurrentIndex(modelo->index(pasta));
    QCOMPARE(a.pastaEscolhida(), QDir::toNativeSeparators(pasta));
}

QPushButton *acBotao(Assistente &a, int i)
{
    return a.findChild<QPushButton *>(QStringLiteral("cmdAcao%1").arg(i));
}

QString acLinha(Assistente &a, int i)
{
    return a.findChild<QLabel *>(QStringLiteral("lblMensagem%1").arg(i))->text();
}

QByteArray acLer(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

class TstAssistentesCopia : public QObject {
    Q_OBJECT
    std::unique_ptr<teste::Ambiente> amb;
    GravadorMensagens &msgs() { return amb->mensagens(); }
    QString pasta(const QString &nome)
    {
        QDir(amb->pasta()).mkpath(nome);
        return QDir(amb->pasta()).filePath(nome);
    }
    QString nomeContribuinte()
    {
        return teste::valor(QStringLiteral("SELECT Nome FROM PELK_Contribuinte"));
    }

    // Runs a way out of the restore wizard; true when it ended the program.
    template <class F>
    static bool encerra(F &&f)
    {
        try {
            f();
        } catch (const ProgramaEncerrado &) {
            return true;
        }
        return false;
    }

    // Backup through the wizard into `destino`, as the main window opens it (connection closed).
    void fazerCopia(const QString &destino)
    {
        ModPelk::cnnBanco.Close();
        Dec0082 w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.windowTitle(), QStringLiteral("Salvar Cópia de Segurança do Banco de Dados"));
        QVERIFY(!acBotao(w, 2)->isEnabled());
        acBotao(w, 3)->click();
        QCOMPARE(w.intTela, qint16(1));
        QVERIFY(w.findChild<QFrame *>(QStringLiteral("sspBaixo"))->isVisible());
        acEscolherPasta(w, destino);
        acBotao(w, 3)->click();
        QCOMPARE(w.intTela, qint16(998));
        QCOMPARE(acLinha(w, 1), QStringLiteral("Tecle PRÓXIMA para iniciar o BACKUP"));
        acBotao(w, 3)->click();
        QCOMPARE(w.intTela, qint16(999));
        QCOMPARE(acLinha(w, 0), QStringLiteral("O Banco de Dados foi salvo com sucesso."));
        QVERIFY(acBotao(w, 4)->isEnabled() && !acBotao(w, 3)->isEnabled());
        QVERIFY(!ModPelk::cnnBanco.aberta());
        acBotao(w, 4)->click();
    }

private slots:
    void init()
    {
        amb = std::make_unique<teste::Ambiente>();
        QVERIFY(amb->abrirBancoNovo());
        teste::executar(QStringLiteral("INSERT INTO PELK_Contribuinte (IE, Nome) VALUES (123456789, 'ORIGINAL')"));
        msgs().limpar();
    }
    void cleanup() { amb.reset(); }

    // The main window's menu entries reach the wizards; the backup wizard, closed at once,
    // reopens the connection the main window closed and fits a small screen.
    void registro()
    {
        servicos::limpar();
        registrarCopiaRestauracao();
        QVERIFY(servicos::disponivel(servicos::nomes::RestauracaoBanco));
        ModPelk::cnnBanco.Close();
        QVERIFY(servicos::executar(servicos::nomes::CopiaBanco));
        Dec0082 *w = nullptr;
        for (QWidget *t : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<Dec0082 *>(t); d && d->isVisible())
                w = d;
        QVERIFY(w);
        QVERIFY(!w->isModal());
        QVERIFY(w->sizeHint().width() <= 1366 && w->sizeHint().height() <= 700);
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(ModPelk::cnnBanco.aberta());
        servicos::limpar();
    }

    // On the destination screen the user clicks a folder, opens it with a double click and clicks
    // it again: the set goes to that folder. The tree used to re-centre its current folder each
    // time a folder was read (here the one opened), and the last click chose a folder above it.
    void copia_para_a_pasta_clicada()
    {
        // The home folder among many, so the tree scrolls to it; the data folder stays where it is.
        const QString casa = teste::casaEntreMuitasPastas();
        const QDir base = QFileInfo(casa).dir();
        const QString destino = base.filePath(QStringLiteral("a38"));

        Dec0082 w;
        auto *arvore = w.findChild<QTreeView *>(QStringLiteral("drtDestino"));
        QVERIFY(arvore);
        auto *modelo = qobject_cast<QFileSystemModel *>(arvore->model());
        // Other programs' temporary folders come and go next to ours: unwatched, they move no row.
        modelo->setOption(QFileSystemModel::DontWatchForChanges);
        QStringList lidas;
        connect(modelo, &QFileSystemModel::directoryLoaded, &w, [&](const QString &p) { lidas << p; });
        const auto aVista = [&](const QString &pasta) {
            const QRect r = arvore->visualRect(modelo->index(pasta));
            return r.isValid() && r.top() >= 0 && r.bottom() < arvore->viewport()->height();
        };
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        acBotao(w, 3)->click();
        QCOMPARE(w.intTela, qint16(1));
        // The tree scrolled down to the home folder once the folders above it were read.
        QTRY_VERIFY(lidas.contains(base.path()) && arvore->verticalScrollBar()->value() > 0 && aVista(casa));

        QVERIFY(aVista(destino));
        const QPoint ponto = arvore->visualRect(modelo->index(destino)).center();
        QTest::mouseClick(arvore->viewport(), Qt::LeftButton, {}, ponto);
        QTest::mouseDClick(arvore->viewport(), Qt::LeftButton, {}, ponto);
        QTRY_VERIFY(lidas.contains(destino));
        QCoreApplication::processEvents();
        QTest::mouseClick(arvore->viewport(), Qt::LeftButton, {}, ponto);
        QCOMPARE(w.pastaEscolhida(), QDir::toNativeSeparators(destino));

        acBotao(w, 3)->click();
        QCOMPARE(w.intTela, qint16(998));
        acBotao(w, 3)->click();
        QCOMPARE(w.intTela, qint16(999));
        QVERIFY(QFile::exists(QDir(destino).filePath(QStringLiteral("PELKBD.000"))));
        acBotao(w, 4)->click();
    }

    void copia_para_pasta()
    {
        const QString destino = pasta(QStringLiteral("destino"));
        fazerCopia(destino);
        QVERIFY(msgs().textos().isEmpty());
        // The set is in the chosen folder, read back; the work files are gone; the connection is back.
        QVERIFY(QFile::exists(QDir(destino).filePath(QStringLiteral("PELKBD.000"))));
        QCOMPARE(QDir(pastaDados()).entryList({QStringLiteral("PELKBD.*")}, QDir::Files),
                 QStringList{QStringLiteral("PELKBD.db")});
        QVERIFY(ModPelk::cnnBanco.aberta());

        // A second backup into the same folder asks first; No keeps the wizard on its screen and
        // the old set as it was.
        const QByteArray antigo = acLer(QDir(destino).filePath(QStringLiteral("PELKBD.tpl")));
        ModPelk::cnnBanco.Close();
        Dec0082 w;
        w.show();
        acBotao(w, 3)->click();
        acEscolherPasta(w, destino);
        acBotao(w, 3)->click();
        msgs().limpar();
        msgs().responder(Resposta::Nao);
        acBotao(w, 3)->click();
        QCOMPARE(msgs().mostradas().size(), 1);
        QCOMPARE(msgs().mostradas()[0].titulo, QStringLiteral("Arquivo já existente"));
        QCOMPARE(w.intTela, qint16(998));
        QCOMPARE(acLer(QDir(destino).filePath(QStringLiteral("PELKBD.tpl"))), antigo);
        // Anterior returns to the destination screen; closing reopens the connection.
        acBotao(w, 2)->click();
        QCOMPARE(w.intTela, qint16(1));
        w.close();
        QVERIFY(ModPelk::cnnBanco.aberta());
    }

    // Cancelar of the progress window while the set is made (Próxima on the destination screen)
    // or copied (Próxima on the copy screen): asked as the wizard's own Cancelar. Sim stops the
    // work, tells it, closes the wizard and leaves the database, the data folder and the chosen
    // folder as they were; Não lets the work go on.
    void cancelar_durante_o_trabalho_data()
    {
        QTest::addColumn<bool>("copiando");
        QTest::addColumn<bool>("sim");
        QTest::newRow("gerando, Sim") << false << true;
        QTest::newRow("copiando, Sim") << true << true;
        QTest::newRow("gerando, Não") << false << false;
    }
    void cancelar_durante_o_trabalho()
    {
        QFETCH(bool, copiando);
        QFETCH(bool, sim);
        const QString destino = pasta(QStringLiteral("destino"));
        ModPelk::cnnBanco.Close();
        const QByteArray banco = acLer(caminhoBanco());
        const QStringList dadosAntes = QDir(pastaDados()).entryList(QDir::Files);
        QPointer<Dec0082> w = new Dec0082;
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        acBotao(*w, 3)->click();
        acEscolherPasta(*w, destino);
        if (copiando) {
            acBotao(*w, 3)->click();
            QCOMPARE(w->intTela, qint16(998));
        }
        msgs().limpar();
        msgs().responder(sim ? Resposta::Sim : Resposta::Nao);
        cancelarNoTrabalho(w);

        acBotao(*w, 3)->click();

        const QString pergunta = QStringLiteral("Deseja realmente cancelar \r\no BACKUP do Banco de Dados ?");
        if (!sim) {
            QCOMPARE(msgs().textos(), QStringList{pergunta});
            QCOMPARE(w->intTela, qint16(998));
            w->close();
            QVERIFY(ModPelk::cnnBanco.aberta());
            return;
        }
        QCOMPARE(msgs().textos(),
                 (QStringList{pergunta, QStringLiteral("O BACKUP do Banco de Dados foi CANCELADO.")}));
        QCOMPARE(msgs().mostradas().at(1).titulo, QStringLiteral("BACKUP cancelado"));
        QTRY_VERIFY(!w);
        QVERIFY(ModPelk::cnnBanco.aberta());
        ModPelk::cnnBanco.Close();
        QCOMPARE(acLer(caminhoBanco()), banco);
        QCOMPARE(QDir(pastaDados()).entryList(QDir::Files), dadosAntes);
        QCOMPARE(QDir(destino).entryList(QDir::Files), QStringList());
    }

    void restauracao_da_pasta()
    {
        const QString origem = pasta(QStringLiteral("origem"));
        fazerCopia(origem);
        teste::executar(QStringLiteral("UPDATE PELK_Contribuinte SET Nome = 'ALTERADO'"));
        ModPelk::cnnBanco.Close();
        msgs().limpar();

        Dec0081 w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.windowTitle(), QStringLiteral("Restaurar Cópia de Segurança do Banco de Dados"));
        acBotao(w, 3)->click();
        QCOMPARE(w.intTela, qint16(1));
        // Anterior from the choice of source returns to the welcome.
        acBotao(w, 2)->click();
        QCOMPARE(w.intTela, qint16(0));
        acBotao(w, 3)->click();
        acEscolherPasta(w, origem);
        acBotao(w, 3)->click();
        QCOMPARE(w.intTela, qint16(997));
        QCOMPARE(acLinha(w, 1), QStringLiteral("Tecle PRÓXIMA para iniciar a restauração."));
        acBotao(w, 3)->click();
        QCOMPARE(w.intTela, qint16(999));
        QCOMPARE(acLinha(w, 1), QStringLiteral("O Banco de Dados foi restaurado com sucesso."));
        QVERIFY(acBotao(w, 4)->isEnabled() && !acBotao(w, 1)->isEnabled());
        QCOMPARE(msgs().mostradas().last().titulo, QStringLiteral("Banco copiado"));
        QVERIFY(encerra([&] { w.cmdAcao_Click(4); }));

        QVERIFY(QFile::exists(QDir(pastaDados()).filePath(QStringLiteral("Cópia de PELKBD.db"))));
        QVERIFY(ModPelk::AbreBd());
        QCOMPARE(nomeContribuinte(), QStringLiteral("ORIGINAL"));
    }

    // A set that cannot be restored shows the failure screen, the database stays as it was, and
    // every way out (Ok, Cancelar confirmed, the close box) ends the program.
    void saidas_da_restauracao_data()
    {
        QTest::addColumn<QString>("saida");
        QTest::newRow("Ok on the failure screen") << "ok";
        QTest::newRow("Cancelar confirmed") << "cancelar";
        QTest::newRow("close box") << "fechar";
    }
    void saidas_da_restauracao()
    {
        QFETCH(QString, saida);
        const QString origem = pasta(QStringLiteral("origem"));
        fazerCopia(origem);
        QFile::remove(QDir(origem).filePath(QStringLiteral("PELKBD.000")));
        ModPelk::cnnBanco.Close();
        const QByteArray atual = acLer(caminhoBanco());
        msgs().limpar();

        Dec0081 w;
        w.show();
        acBotao(w, 3)->click();
        acEscolherPasta(w, origem);
        acBotao(w, 3)->click();
        acBotao(w, 3)->click();
        QCOMPARE(w.intTela, qint16(998));
        QCOMPARE(acLinha(w, 1), QStringLiteral("O Banco de Dados não pôde ser restaurado."));
        QVERIFY(msgs().textos().join(QString()).contains(QStringLiteral("PELKBD.000")));
        QCOMPARE(acLer(caminhoBanco()), atual);
        msgs().limpar();
        if (saida == QLatin1String("ok")) {
            QVERIFY(encerra([&] { w.cmdAcao_Click(4); }));
        } else if (saida == QLatin1String("cancelar")) {
            // Cancelar is off on the failure screen: the choice of source is where it is offered.
            w.intPasso = 1;
            w.pl_MontarTela();
            msgs().responder(Resposta::Nao);
            QVERIFY(!encerra([&] { w.cmdAcao_Click(1); }));
            QVERIFY(encerra([&] { w.cmdAcao_Click(1); }));
            QCOMPARE(msgs().mostradas().last().titulo, QStringLiteral("Restauração cancelada"));
        } else {
            QVERIFY(encerra([&] { w.Form_Unload(); }));
        }
        QCOMPARE(msgs().encerramentos(), 1);
        QCOMPARE(acLer(caminhoBanco()), atual);
    }

    // A database found damaged at start: the restore wizard is offered right there, before any
    // main window. Restoring puts the set in place and keeps the damaged file as the restore
    // keeps any replaced database; declining, or leaving the wizard, touches nothing.
    void bancoDanificadoNaPartida_data()
    {
        QTest::addColumn<QString>("caminho");
        QTest::newRow("restore the set") << "restaurar";
        QTest::newRow("offer declined") << "recusar";
        QTest::newRow("wizard cancelled") << "cancelar";
    }
    void bancoDanificadoNaPartida()
    {
        QFETCH(QString, caminho);
        const QString origem = pasta(QStringLiteral("origem"));
        fazerCopia(origem);
        ModPelk::cnnBanco.Close();
        const QByteArray danificado(8192, '\xa5');
        QFile f(caminhoBanco());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(danificado);
        f.close();
        servicos::limpar();
        registrarCopiaRestauracao();
        msgs().limpar();
        if (caminho == QLatin1String("recusar"))
            msgs().responder(Resposta::Nao);

        // The wizard runs in an event loop of its own: it is driven from inside that loop.
        bool assistente = false, encerrouNoAssistente = false;
        qint16 telaFinal = -1;
        QTimer::singleShot(0, [&] {
            auto *w = qobject_cast<Dec0081 *>(QApplication::activeModalWidget());
            if (!w)
                return;
            assistente = true;
            acBotao(*w, 3)->click();
            acEscolherPasta(*w, origem);
            acBotao(*w, 3)->click();
            if (caminho == QLatin1String("restaurar")) {
                acBotao(*w, 3)->click();
                telaFinal = w->intTela;
                encerrouNoAssistente = encerra([&] { w->cmdAcao_Click(4); });
            } else {
                encerrouNoAssistente = encerra([&] { w->cmdAcao_Click(1); });
            }
            w->done(0);
        });
        QVERIFY(encerra([] { ModPelk::AbreBd(); }));

        const Mensagem oferta = msgs().mostradas().value(0);
        QVERIFY2(oferta.texto.startsWith(QStringLiteral("O banco de dados %1 está danificado e não pode ser aberto.")
                                             .arg(QDir::toNativeSeparators(caminhoBanco()))),
                 qPrintable(oferta.texto));
        QVERIFY2(oferta.texto.contains(QStringLiteral("Deseja restaurar agora uma cópia de segurança?")),
                 qPrintable(oferta.texto));
        QCOMPARE(oferta.botoes, Botoes::SimNao);
        QCOMPARE(oferta.titulo, QStringLiteral("Aviso do Sistema"));
        QCOMPARE(assistente, caminho != QLatin1String("recusar"));
        QCOMPARE(encerrouNoAssistente, assistente);
        const QString copia = QDir(pastaDados()).filePath(QStringLiteral("Cópia de PELKBD.db"));
        if (caminho == QLatin1String("restaurar")) {
            QCOMPARE(telaFinal, qint16(999));
            QCOMPARE(acLer(copia), danificado);
            msgs().limpar();
            QVERIFY(ModPelk::AbreBd());
            QCOMPARE(nomeContribuinte(), QStringLiteral("ORIGINAL"));
        } else {
            QCOMPARE(acLer(caminhoBanco()), danificado);
            QVERIFY(!QFile::exists(copia));
        }
        if (caminho == QLatin1String("recusar"))
            QCOMPARE(msgs().textos().last(), QStringLiteral("Não foi possivel estabelecer conexão com Banco de Dados"));
        servicos::limpar();
    }
};

PELK_TESTE(TstAssistentesCopia)
#include "tst_assistentes_copia.moc"
