// Start-up and the main window: the splash's start-up sequence and its failure, the
// toolbar and its menus, the header strip that mirrors the current declaration, the
// entries other subsystems register, and the outside programs (calculator, transmission
// client) started without a shell.
#include "ProgramaTestes.h"
#include "ApoioShell.h"
#include "ClienteTransmissao.h"
#include "Config.h"
#include "DEC0002.h"
#include "dec0020.h"
#include "Erro.h"
#include "JanelaPrincipal.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QMenu>
#include <QStatusBar>
#include <QToolBar>

using namespace pelk;
using apoio::achar;

namespace {

// The entries the main window's drop-down menus open.
const servicos::Entrada EntradasDosMenus[] = {
    servicos::nomes::ListagemCfop, servicos::nomes::ImportacaoSintegra, servicos::nomes::ImportacaoDeclaracao,
    servicos::nomes::Compactacao,  servicos::nomes::RestauracaoBanco,   servicos::nomes::CopiaBanco,
};

// A small program that leaves a mark when it runs: the proof that it was started.
QString criarPrograma(const QString &pasta, const QString &nome, const QString &marca)
{
    // Builds the script's path inside the given folder and returns an empty string when the file
    // cannot be opened for writing, so callers check isEmpty() before relying on the program.
    const QString caminho = QDir(pasta).filePath(nome);
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly))
        return QString();
    // The script's one command, ": >", creates or empties the mark file; the test then only has to
    // check that this file exists to know the program ran.
    f.write("#!/bin/sh\n: > '" + marca.toUtf8() + "'\n");
    f.close();
    // Owner read, write and execute bits are set after closing, so the file can be started
    // directly as a program.
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return caminho;
}

// A window another subsystem would open: it records how it was called.
struct EntradaFalsa {
    // Counts how many times the registered action ran, so a test can tell the right entry from an
    // unexpected or repeated one.
    int chamadas = 0;
    // Holds the parent widget passed on the most recent call.
    QWidget *pai = nullptr;
    // Records whether the database connection was open at the moment of the call, which is how a
    // test sees that the connection was closed before a utility started.
    bool conexaoAberta = true;
    servicos::Acao acao()
    {
        // The lambda captures this, so every call through the registered action updates this
        // object's fields; the object must stay alive while the action can still be called.
        return [this](QWidget *p) {
            ++chamadas;
            pai = p;
            conexaoAberta = ModPelk::cnnBanco.aberta();
        };
    }
};

}  // namespace

// Each slot builds a main window through the shared Ambiente and checks it through its widgets'
// object names, the recorded messages and the entries registered in servicos.
class TstPrincipal : public QObject {
    Q_OBJECT
    std::unique_ptr<apoio::Ambiente> amb;
    // Fresh temporary folder per test, used for generated programs, their marks and client
    // folders.
    std::unique_ptr<QTemporaryDir> pasta;

private slots:
    // Runs before each test, so every test starts with a new Ambiente and an empty temporary
    // folder.
    void init()
    {
        amb = std::make_unique<apoio::Ambiente>();
        pasta = std::make_unique<QTemporaryDir>();
    }
    // Runs after each test; the environment is dropped before the folder it may point at.
    void cleanup()
    {
        amb.reset();
        pasta.reset();
    }

    void inicioAbreBancoEMostraSelecao()
    {
        // Start-up begins with no database file, so the later checks prove that the splash creates
        // and upgrades it.
        amb->base().apagarBanco();
        auto *splash = new dec0020;
        // The splash deletes itself on close; the QPointer below becomes null at that moment,
        // which the test waits for.
        splash->setAttribute(Qt::WA_DeleteOnClose);
        QPointer<dec0020> vivo(splash);
        // The spy catches principalAberta, whose first argument is the new main window.
        QSignalSpy aberta(splash, &dec0020::principalAberta);
        splash->show();
        // The pause is the splash's own clock: shortened, never slept.
        dec0020::definirPausa(std::chrono::milliseconds(0));
        // Form_Activate returns true when the start-up sequence succeeds.
        QVERIFY(splash->Form_Activate());
        QVERIFY(aberta.isEmpty());   // the main window comes after the pause, from the event loop
        QTRY_COMPARE(aberta.count(), 1);
        // The static pause goes back to its usual 1000 ms before the other checks, so later tests
        // see the normal timing.
        dec0020::definirPausa(std::chrono::milliseconds(1000));
        // Takes the window pointer out of the first recorded signal's first argument.
        MDIPELK *j = aberta.first().first().value<MDIPELK *>();
        QVERIFY(j);
        // The test takes ownership so the window is deleted when the test returns, whatever the
        // result.
        std::unique_ptr<MDIPELK> dono(j);
        QTRY_VERIFY(!vivo);   // the splash is gone
        QVERIFY(ModPelk::cnnBanco.aberta());
        // The upkeep ran: the annex tables exist.
        QVERIFY(ModPelk::ExisteTabela(QStringLiteral("PELK_ZLogs")));
        QCOMPARE(j->windowTitle(), QStringLiteral("PELK - Declaração de Ulmaranda - Versão 2.1.6"));
        QMdiSubWindow *sel = apoio::subjanela(j, "DEC0002");
        QVERIFY(sel);
        QVERIFY(sel->isVisible());
        QCOMPARE(sel->widget()->windowTitle(), QStringLiteral("PELK Eletrônica - Versão 2.1.6"));
        // No taxpayer is chosen yet, so the header strip stays hidden.
        QVERIFY(!achar<QWidget>(j, "Picture1")->isVisible());
        // While the selection is shown the "Abrir" button stays off.
        QVERIFY(!j->botao(2)->isEnabled());
        // A successful start-up shows no message at all.
        QVERIFY(amb->mensagens().mostradas().isEmpty());
    }

    void inicioSemConexaoEncerra()
    {
        amb->base().apagarBanco();
        // A folder where the database file should be: the connection cannot be opened.
        QVERIFY(QDir().mkpath(caminhoBanco()));
        dec0020 splash;
        splash.show();
        bool encerrou = false;
        // In the test environment the program's end is an exception, ProgramaEncerrado, which is
        // caught here instead of stopping the process.
        try {
            splash.Form_Activate();
        } catch (const ProgramaEncerrado &) {
            encerrou = true;
        }
        QVERIFY(encerrou);
        // Exactly one shutdown was requested, after exactly one message naming the connection
        // failure.
        QCOMPARE(amb->mensagens().encerramentos(), 1);
        QCOMPARE(amb->mensagens().textos(),
                 QStringList{QStringLiteral("Não foi possivel estabelecer conexão com Banco de Dados")});
        // The failed start never creates a main window.
        QVERIFY(!MDIPELK::instancia());
        // The blocking folder is removed so later tests can create the database again.
        QDir(caminhoBanco()).removeRecursively();
    }

    void botoesAoIniciar_data()
    {
        QTest::addColumn<int>("indice");
        QTest::addColumn<QString>("legenda");
        QTest::addColumn<bool>("visivel");
        QTest::addColumn<bool>("ligado");
        // A hidden button is also off.
        QTest::newRow("1") << 1 << "Tabelas" << false << false;
        QTest::newRow("2") << 2 << "Abrir" << true << false;
        QTest::newRow("4") << 4 << "CFOP" << true << true;
        QTest::newRow("5") << 5 << "Importar" << true << true;
        QTest::newRow("6") << 6 << "Calculadora" << true << true;
        QTest::newRow("7") << 7 << "Transmitir" << true << true;
        QTest::newRow("8") << 8 << "Emitir Dare" << false << false;
        QTest::newRow("9") << 9 << "Utilitários" << true << true;
        QTest::newRow("10") << 10 << "Encerrar" << true << true;
    }
    void botoesAoIniciar()
    {
        QFETCH(int, indice);
        QFETCH(QString, legenda);
        QFETCH(bool, visivel);
        QFETCH(bool, ligado);
        MDIPELK *j = amb->abrirJanela();
        QAction *b = j->botao(indice);
        QVERIFY(b);
        QCOMPARE(b->text(), legenda);
        QCOMPARE(b->isVisible(), visivel);
        QCOMPARE(b->isEnabled(), ligado);
        // The separator at 3 keeps the indices aligned with the toolbar's positions.
        QVERIFY(j->botao(3)->isSeparator());
        // The Utilitários button's tooltip names the database backup.
        QCOMPARE(j->botao(9)->toolTip(), QStringLiteral("Backup do Banco de Dados"));
    }

    void statusTemSeisPaineis()
    {
        MDIPELK *j = amb->abrirJanela();
        // The date is fixed only for one clock tick and set back with a null date before the
        // checks, so a failing QCOMPARE, which returns early, cannot leave it fixed for later
        // tests.
        fixarHoje(QDate(2015, 7, 31));
        j->atualizarRelogio();   // what the status bar's timer does every second
        fixarHoje(QDate());
        QCOMPARE(achar<QLabel>(j, "Status_Painel1")->text(), QStringLiteral("31/07/2015"));
        QCOMPARE(achar<QLabel>(j, "Status_Painel3")->text(), QStringLiteral("INS"));
        QCOMPARE(achar<QLabel>(j, "Status_Painel4")->text(), QStringLiteral("CAPS"));
        QLabel *endereco = achar<QLabel>(j, "Status_Painel5");
        // The address panel carries the same text in its tooltip.
        QCOMPARE(endereco->text(), enderecoMorvi());
        QCOMPARE(endereco->toolTip(), enderecoMorvi());
        // The sixth panel starts empty.
        QVERIFY(achar<QLabel>(j, "Status_Painel6")->text().isEmpty());
        // Insert and Caps Lock toggle their panels.
        QLabel *ins = achar<QLabel>(j, "Status_Painel3");
        // The check compares against the state before the key press rather than a fixed value; two
        // presses must return to that state.
        const bool antes = ins->isEnabled();
        QTest::keyClick(j->windowHandle(), Qt::Key_Insert);
        QCOMPARE(ins->isEnabled(), !antes);
        QTest::keyClick(j->windowHandle(), Qt::Key_Insert);
        QCOMPARE(ins->isEnabled(), antes);
    }

    void cabecalhoMostraAContextoAtual()
    {
        MDIPELK *j = amb->abrirJanela();
        QWidget *faixa = achar<QWidget>(j, "Picture1");
        auto *contribuinte = achar<QLineEdit>(j, "TxtContribuinte");
        auto *periodo = achar<QLineEdit>(j, "TxtPeriodo");
        auto *tipo = achar<QLineEdit>(j, "TxtTipo");
        // All three header fields are read-only: they only mirror the current context.
        QVERIFY(contribuinte->isReadOnly() && periodo->isReadOnly() && tipo->isReadOnly());

        Contexto &c = Contexto::atual();
        // The nine-digit IE 191234567 is shown masked as 19.123.456-7, followed by a hyphen and
        // the name.
        c.definirContribuinte(191234567, QStringLiteral("ACME LTDA"));
        // Periodo::de(2015, 7) is shown as "07/2015" and becomes the key "201507"; Retificadora is
        // shown as "2 - RETIFICADORA".
        c.definirDeclaracao(*Periodo::de(2015, 7), TipoDeclaracao::Retificadora);
        c.setTipoTag(QStringLiteral("3"));
        QVERIFY(faixa->isVisible());
        QCOMPARE(contribuinte->text(), QStringLiteral("19.123.456-7-ACME LTDA"));
        QCOMPARE(periodo->text(), QStringLiteral("07/2015"));
        QCOMPARE(tipo->text(), QStringLiteral("2 - RETIFICADORA"));
        // The context's type tag is kept as the "Tag" dynamic property of the type field, apart
        // from its text.
        QCOMPARE(tipo->property("Tag").toString(), QStringLiteral("3"));
        // The texts are derived from the key the readers take.
        QCOMPARE(c.chave()->ieTexto(), QStringLiteral("191234567"));
        QCOMPARE(c.chave()->periodoChave(), QStringLiteral("201507"));
        QCOMPARE(c.chave()->tipo, TipoDeclaracao::Retificadora);

        // Without a taxpayer the strip hides; the declaration goes with the taxpayer.
        c.limparContribuinte();
        QVERIFY(!faixa->isVisible());
        // Clearing the taxpayer also clears the period shown.
        QCOMPARE(periodo->text(), QString());
        // Choosing a taxpayer again shows the strip again.
        c.definirContribuinte(191234567, QStringLiteral("x"));
        QVERIFY(faixa->isVisible());
    }

    void abrirDesligaSeEMostraSelecao()
    {
        MDIPELK *j = amb->abrirJanela();
        auto *sel = qobject_cast<DEC0002 *>(apoio::subjanela(j, "DEC0002")->widget());
        // Command3 on the selection form turns "Abrir" back on and closes the form; the close goes
        // through the event loop, hence the QTRY wait below.
        achar<QPushButton>(sel, "Command3")->click();
        QVERIFY(j->botao(2)->isEnabled());
        QTRY_VERIFY(!apoio::subjanela(j, "DEC0002"));

        // Triggering "Abrir" turns itself off and shows a new selection form.
        j->botao(2)->trigger();
        QVERIFY(!j->botao(2)->isEnabled());
        QMdiSubWindow *nova = apoio::subjanela(j, "DEC0002");
        QVERIFY(nova && nova->isVisible());
    }

    void entradasDosMenus_data()
    {
        QTest::addColumn<QString>("chave");
        QTest::addColumn<int>("entrada");
        QTest::addColumn<bool>("fechaConexao");
        // Keys are matched without regard to case: "RelCli" and "RELCLI", "Backup" and "backup"
        // reach the same entry.
        QTest::newRow("CFOP") << "RelCli" << int(servicos::nomes::ListagemCfop) << false;
        QTest::newRow("CFOP, outra grafia") << "RELCLI" << int(servicos::nomes::ListagemCfop) << false;
        QTest::newRow("Sintegra") << "SINTEGRA" << int(servicos::nomes::ImportacaoSintegra) << false;
        QTest::newRow("arquivo PELK") << "PELK40" << int(servicos::nomes::ImportacaoDeclaracao) << false;
        // The three database utilities (copy, restore, compaction) run with the connection closed,
        // the listing and imports with it open.
        QTest::newRow("cópia de segurança") << "Backup" << int(servicos::nomes::CopiaBanco) << true;
        QTest::newRow("cópia, minúsculas") << "backup" << int(servicos::nomes::CopiaBanco) << true;
        QTest::newRow("restauração") << "Restore" << int(servicos::nomes::RestauracaoBanco) << true;
        QTest::newRow("compactação") << "COMPAC" << int(servicos::nomes::Compactacao) << true;
    }
    void entradasDosMenus()
    {
        QFETCH(QString, chave);
        QFETCH(int, entrada);
        QFETCH(bool, fechaConexao);
        MDIPELK *j = amb->abrirJanela();
        EntradaFalsa falsa, outra;
        // The entry under test gets falsa and every other menu entry gets outra, so a wrong
        // dispatch shows up as a call on outra.
        servicos::registrar(servicos::Entrada(entrada), falsa.acao());
        for (const servicos::Entrada n : EntradasDosMenus)
            if (entrada != n)
                servicos::registrar(n, outra.acao());
        j->Toolbar1_ButtonMenuClick(chave);
        QCOMPARE(falsa.chamadas, 1);
        QCOMPARE(outra.chamadas, 0);
        // The entry receives the MDI area as its parent, not the main window.
        QCOMPARE(falsa.pai, static_cast<QWidget *>(j->area()));
        // A utility gets the database closed; it reopens it itself.
        QCOMPARE(falsa.conexaoAberta, !fechaConexao);
        // The connection is left closed after the call; reopening it is up to the utility.
        QCOMPARE(ModPelk::cnnBanco.aberta(), !fechaConexao);
    }

    void entradasAusentesFicamDesligadas()
    {
        MDIPELK *j = amb->abrirJanela();
        auto *importar = j->botao(5)->menu();
        QVERIFY(importar);
        // Emitting aboutToShow makes the menu recheck which entries are registered; with none
        // registered, every action is off.
        emit importar->aboutToShow();
        for (QAction *a : importar->actions())
            QVERIFY2(!a->isEnabled(), qPrintable(a->text()));

        EntradaFalsa sintegra;
        servicos::registrar(servicos::nomes::ImportacaoSintegra, sintegra.acao());
        emit importar->aboutToShow();
        // The menu actions are found by the same keys that Toolbar1_ButtonMenuClick takes.
        QVERIFY(achar<QAction>(j, "SINTEGRA")->isEnabled());
        QVERIFY(!achar<QAction>(j, "PELK40")->isEnabled());
        QCOMPARE(achar<QAction>(j, "PELK40")->text(),
                 QStringLiteral("Arquivo PELK (Fornecido pela MORVI-QX ou Cópia Segurança)"));

        // A utility that is not there never gets the connection closed.
        j->Toolbar1_ButtonMenuClick(QStringLiteral("Backup"));
        QVERIFY(ModPelk::cnnBanco.aberta());
        // An unknown key is ignored and shows no message.
        j->Toolbar1_ButtonMenuClick(QStringLiteral("QUALQUER"));
        QVERIFY(amb->mensagens().mostradas().isEmpty());
    }

    void faceDosBotoesDeMenuNaoFazNada()
    {
        MDIPELK *j = amb->abrirJanela();
        EntradaFalsa falsa;
        for (const servicos::Entrada n : EntradasDosMenus)
            servicos::registrar(n, falsa.acao());
        // Buttons 4, 5 and 9 carry drop-down menus; triggering the button face itself calls no
        // entry and leaves the connection open.
        for (int i : {4, 5, 9})
            j->botao(i)->trigger();
        QCOMPARE(falsa.chamadas, 0);
        QVERIFY(ModPelk::cnnBanco.aberta());
    }

    void toolbarDesligadaNaoResponde()
    {
        MDIPELK *j = amb->abrirJanela();
        EntradaFalsa falsa;
        servicos::registrar(servicos::nomes::ImportacaoSintegra, falsa.acao());
        // servicos::executar returns true when the entry exists and ran.
        QVERIFY(servicos::executar(shell::entradas::DesligarToolbar));
        QVERIFY(!achar<QToolBar>(j, "Toolbar1")->isEnabled());
        // While the toolbar is off, neither a menu key nor button 7 responds: no entry runs and no
        // transmission message appears.
        j->Toolbar1_ButtonMenuClick(QStringLiteral("SINTEGRA"));
        j->Toolbar1_ButtonClick(7);
        QCOMPARE(falsa.chamadas, 0);
        QVERIFY(amb->mensagens().mostradas().isEmpty());
        QVERIFY(servicos::executar(shell::entradas::LigarToolbar));
        // Once the toolbar is on again, the same key reaches the entry exactly once.
        j->Toolbar1_ButtonMenuClick(QStringLiteral("SINTEGRA"));
        QCOMPARE(falsa.chamadas, 1);
    }

    void entradasDaJanelaParaOutrosSubsistemas()
    {
        MDIPELK *j = amb->abrirJanela();
        QWidget *faixa = achar<QWidget>(j, "Picture1");
        // A taxpayer is set so that the strip has something to show and its visibility depends
        // only on the two entries.
        Contexto::atual().definirContribuinte(191234567, QStringLiteral("ACME"));
        QVERIFY(servicos::executar(shell::entradas::OcultarCabecalho));
        QVERIFY(!faixa->isVisible());
        QVERIFY(servicos::executar(shell::entradas::MostrarCabecalho));
        QVERIFY(faixa->isVisible());

        QVERIFY(servicos::executar(shell::entradas::LigarAbrir));
        QVERIFY(j->botao(2)->isEnabled());

        // Two forms one under the other, as wide as the area.
        auto *a = j->adicionarFilha(new QWidget);
        auto *b = j->adicionarFilha(new QWidget);
        a->show();
        b->show();
        // The selection form is hidden so only a and b take part in the tiling.
        apoio::subjanela(j, "DEC0002")->hide();
        QVERIFY(servicos::executar(shell::entradas::LadoALado));
        QCOMPARE(a->x(), 0);
        QCOMPARE(b->x(), 0);
        QCOMPARE(a->y(), 0);
        // b starts exactly where a ends: stacked with no gap, each at x 0.
        QCOMPARE(b->y(), a->height());

        // Forms that cannot both have the height their controls need: the active one keeps it,
        // inside the area, and the one before rolls up to its title bar above it, neither over
        // the other; activating the rolled-up one brings it back.
        auto formAlto = [j] {
            auto *form = new QWidget;
            auto *controles = new QWidget;
            controles->setMinimumHeight(j->area()->viewport()->height() * 2 / 3);
            (new QVBoxLayout(form))->addWidget(controles);
            return form;
        };
        QWidget *alto1 = formAlto();
        QWidget *alto2 = formAlto();
        QMdiSubWindow *c = j->adicionarFilha(alto1);
        QMdiSubWindow *d = j->adicionarFilha(alto2);
        a->hide();
        b->hide();
        c->show();
        d->show();
        // d is made active before tiling, so d is the one that keeps its full height.
        j->area()->setActiveSubWindow(d);
        QVERIFY(servicos::executar(shell::entradas::LadoALado));
        for (QMdiSubWindow *s : {c, d}) {
            // Both subwindows keep at least their content's minimum height and lie wholly inside
            // the viewport.
            QVERIFY(s->widget()->height() >= s->widget()->minimumSizeHint().height());
            QVERIFY(s->geometry().bottom() < j->area()->viewport()->height());
            QVERIFY(s->y() >= 0);
        }
        QCOMPARE(c->y(), 0);
        // geometry().bottom() is y + height - 1, so the active window ends on the viewport's last
        // pixel row.
        QCOMPARE(d->geometry().bottom(), j->area()->viewport()->height() - 1);
        // The active window ends up on top of the stacking order.
        QCOMPARE(j->area()->subWindowList(QMdiArea::StackingOrder).last(), d);
        QVERIFY(c->isShaded() && !d->isShaded());
        QVERIFY(!c->geometry().intersects(d->geometry()));
        // Activating the rolled-up window unrolls it and shows its content again.
        j->area()->setActiveSubWindow(c);
        QVERIFY(!c->isShaded() && c->widget()->isVisible());
        // Both are hidden so they do not take part in the steps that follow.
        c->hide();
        d->hide();

        // Showing the selection through its entry empties the header.
        QVERIFY(servicos::executar(shell::entradas::SelecaoContribuintes));
        QVERIFY(apoio::subjanela(j, "DEC0002")->isVisible());
        // The header is emptied: no taxpayer remains in the context.
        QVERIFY(Contexto::atual().contribuinte().isEmpty());

        // The forms of other subsystems open inside it through the core's interface.
        QCOMPARE(janelaPrincipal(), static_cast<JanelaPrincipal *>(j));
        auto *outroForm = new QWidget;
        outroForm->setObjectName(QStringLiteral("Dec0015"));
        // The form opens as a visible subwindow found by its object name, and becomes the active
        // one.
        abrirFormulario(outroForm);
        QMdiSubWindow *s = apoio::subjanela(j, "Dec0015");
        QVERIFY(s && s->isVisible());
        QCOMPARE(j->area()->activeSubWindow(), s);
        janelaPrincipal()->habilitarBarraFerramentas(false);
        QVERIFY(!achar<QToolBar>(j, "Toolbar1")->isEnabled());
        // The toolbar is turned back on through the same interface, so later steps run with a
        // working toolbar.
        janelaPrincipal()->habilitarBarraFerramentas(true);

        // The pictures the utility wizards ask for by key.
        const QVariantMap figuras = achar<QObject>(j, "imlFiguras")->property("ListImages").toMap();
        for (const char *chave : {"disco1", "seta2", "pc1", "winchester1", "cd1", "parametro1", "check1", "seta1",
                                  "cancel1", "sol"})
            QVERIFY2(!figuras.value(QString::fromLatin1(chave)).value<QIcon>().isNull(), chave);
    }

    void transmitirSemPastaAvisaInstalacao()
    {
        MDIPELK *j = amb->abrirJanela();
        // The configured address is placed into the installation notice.
        gravarConfiguracao(chaves::EnderecoMorvi, QStringLiteral("www.morvi.exemplo"));
        j->Toolbar1_ButtonClick(7);
        QCOMPARE(amb->mensagens().mostradas().size(), 1);
        const Mensagem m = amb->mensagens().mostradas().first();
        // The notice breaks its line with "\r" and ends with the configured address.
        QCOMPARE(m.texto, QStringLiteral("Será necessário que você instale o RUV - Corvesto,\r"
                                         "você irá encontra-lo para Download no site www.morvi.exemplo"));
        QCOMPARE(m.titulo, QStringLiteral("Enviar Arquivos por Internet"));
        QCOMPARE(m.icone, Icone::Exclamacao);
    }

    void transmitirPerguntaAntesDeIniciar_data()
    {
        QTest::addColumn<bool>("sim");
        QTest::newRow("não") << false;
        QTest::newRow("sim") << true;
    }
    void transmitirPerguntaAntesDeIniciar()
    {
        QFETCH(bool, sim);
        MDIPELK *j = amb->abrirJanela();
        const QString marca = pasta->filePath(QStringLiteral("iniciado"));
        // A script named "ruv" in the temporary folder stands as the client, and its folder is
        // configured below.
        QVERIFY(!criarPrograma(pasta->path(), QStringLiteral("ruv"), marca).isEmpty());
        gravarConfiguracao(chaves::PastaClienteTransmissao, pasta->path());
        // The recorder is set to answer the next question with this row's choice.
        amb->mensagens().responder(sim ? Resposta::Sim : Resposta::Nao);
        j->Toolbar1_ButtonClick(7);
        QCOMPARE(amb->mensagens().mostradas().size(), 1);
        const Mensagem m = amb->mensagens().mostradas().first();
        QCOMPARE(m.texto, QStringLiteral("Deseja abrir o RUV para transferir o arquivo pela Internet?"));
        QCOMPARE(m.titulo, QStringLiteral("Aviso do Sistema"));
        QCOMPARE(m.botoes, Botoes::SimNao);
        QCOMPARE(m.icone, Icone::Nenhum);
        if (sim)
            QTRY_VERIFY(QFile::exists(marca));
        else {
            // A program that was not started cannot be awaited, so a short fixed wait precedes the
            // check that no mark was made.
            QTest::qWait(300);
            QVERIFY(!QFile::exists(marca));
        }
    }

    void transmitirSemExecutavelInformaErro()
    {
        MDIPELK *j = amb->abrirJanela();
        // The folder is configured but holds no client program.
        gravarConfiguracao(chaves::PastaClienteTransmissao, pasta->path());
        j->Toolbar1_ButtonClick(7);   // the recorder answers Yes
        // Two messages: the question, answered Yes, and then the error.
        QCOMPARE(amb->mensagens().mostradas().size(), 2);
        const QString erro = amb->mensagens().mostradas().at(1).texto;
        // The error text is "Informe ao Suporte:", then the reason, then "\r\nno Projeto
        // PELK.MDIPELK.Toolbar1_ButtonClick na linha " and the line.
        QVERIFY2(erro.startsWith(QStringLiteral("Informe ao Suporte:Arquivo não encontrado: ")), qPrintable(erro));
        QVERIFY2(erro.contains(QStringLiteral("\r\nno Projeto PELK.MDIPELK.Toolbar1_ButtonClick na linha ")),
                 qPrintable(erro));
    }

    void calculadora_data()
    {
        QTest::addColumn<bool>("configurada");
        QTest::newRow("configuração") << true;
        QTest::newRow("a do ambiente, pelo PATH") << false;
    }
    void calculadora()
    {
        QFETCH(bool, configurada);
        MDIPELK *j = amb->abrirJanela();
        const QString marca = pasta->filePath(QStringLiteral("calculou"));
        // PATH is saved so it can be put back right after the click.
        const QByteArray pathAntes = qgetenv("PATH");
        if (configurada) {
            // A configured calculator path is used as given: here the script itself.
            gravarConfiguracao(chaves::Calculadora,
                               criarPrograma(pasta->path(), QStringLiteral("minha-calc"), marca));
        } else {
            // Without configuration the window searches PATH for a program of this name.
            criarPrograma(pasta->path(), QStringLiteral("galculator"), marca);
            // PATH holds only the temporary folder, so the only program of that name it can find
            // is the script.
            qputenv("PATH", pasta->path().toUtf8());
        }
        j->Toolbar1_ButtonClick(6);
        // PATH is restored before any check, so a failing check cannot leave it changed for later
        // tests.
        qputenv("PATH", pathAntes);
        QVERIFY2(amb->mensagens().mostradas().isEmpty(), qPrintable(amb->mensagens().textos().join('|')));
        // The calculator is started asynchronously, so the test waits for its mark.
        QTRY_VERIFY(QFile::exists(marca));
    }

    void calculadoraAusenteInformaErro()
    {
        MDIPELK *j = amb->abrirJanela();
        // A configured path to a file that does not exist leads to one error message saying the
        // file was not found.
        gravarConfiguracao(chaves::Calculadora, pasta->filePath(QStringLiteral("nao-existe")));
        j->Toolbar1_ButtonClick(6);
        QCOMPARE(amb->mensagens().mostradas().size(), 1);
        QVERIFY(amb->mensagens().textos().first().contains(QStringLiteral("Arquivo não encontrado")));
    }

    void encerrarTerminaSemPerguntar()
    {
        MDIPELK *j = amb->abrirJanela();
        bool encerrou = false;
        try {
            // Button 10 ends the program at once: the test environment turns the ending into
            // ProgramaEncerrado.
            j->Toolbar1_ButtonClick(10);
        } catch (const ProgramaEncerrado &) {
            encerrou = true;
        }
        QVERIFY(encerrou);
        QCOMPARE(amb->mensagens().encerramentos(), 1);
        // No confirmation question was shown before ending.
        QVERIFY(amb->mensagens().mostradas().isEmpty());
    }

    void fecharJanelaFechaAsFilhasPrimeiro()
    {
        // A child that refuses to close keeps the main window (and the program) open.
        class Teimosa : public QWidget {
        public:
            bool recusar = true;
            // Ignoring the close event is how the child refuses to close.
            void closeEvent(QCloseEvent *e) override { recusar ? e->ignore() : e->accept(); }
        };
        MDIPELK *j = amb->abrirJanela();
        auto *teimosa = new Teimosa;
        j->adicionarFilha(teimosa)->show();
        // close() returns false and the main window stays visible while a child refuses.
        QVERIFY(!j->close());
        QVERIFY(j->isVisible());
        teimosa->recusar = false;
        QPointer<MDIPELK> vivo(j);
        // Once the child accepts, the window closes and is deleted afterwards, which the QPointer
        // shows by becoming null.
        QVERIFY(j->close());
        QTRY_VERIFY(!vivo);
    }
};

PELK_TESTE(TstPrincipal)
#include "tst_principal.moc"
