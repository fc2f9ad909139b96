// The declaration list driven through its named controls: the taxpayer's declarations, the
// choices a row fills in, the period box, and each action with the entries it opens.
#include "ProgramaTestes.h"
#include "ApoioLista.h"
#include "Dec0004.h"

#include "Config.h"
#include "Contexto.h"
#include "ListView.h"
#include "ModPelk.h"
#include "NomesServicos.h"
#include "PelkTeste.h"
#include "Servicos.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QtTest>

using namespace pelk;
namespace lista = pelk::teste::lista;
namespace nomes = pelk::servicos::nomes;


namespace {

// What an entry saw of the current declaration when it was opened.
struct Chamada {
    QString contribuinte, periodo, tipo, tag, regime;
    bool listaVisivel = false;
};

// Takes its values from the global Contexto and ModPelk::strRegime at call time; a null form
// counts as not visible.
Chamada agora(Dec0004 *f = nullptr)
{
    const Contexto &c = Contexto::atual();
    return {c.contribuinte(), c.periodo(), c.tipo(), c.tipoTag(), ModPelk::strRegime(), f && f->isVisible()};
}

}  // namespace

class TstDec0004 : public QObject {
    Q_OBJECT
    std::unique_ptr<teste::Ambiente> amb;
    // QPointer becomes null once the form is deleted, which is how the tests check that the list
    // closed.
    QPointer<Dec0004> form;
    QList<Chamada> chamadas;

    GravadorMensagens &msgs() { return amb->mensagens(); }
    // Looks a control up by its object name; qFatal aborts the whole run when it is absent, so a
    // renamed control fails at once instead of leading to a null dereference.
    template <class T>
    T *w(const char *nome)
    {
        T *x = form->findChild<T *>(QLatin1String(nome));
        if (!x)
            qFatal("no control %s", nome);
        return x;
    }
    ListView *lista() { return w<ListView>("ListView1"); }
    QComboBox *regime() { return w<QComboBox>("CmbRegime"); }
    QLineEdit *periodo() { return w<QLineEdit>("Txt_Periodo"); }
    QComboBox *tipo() { return w<QComboBox>("CmbTipo"); }
    QPushButton *botao(const char *nome) { return w<QPushButton>(nome); }

    // The fake entry ignores its parent widget and only records a snapshot of the context, so no
    // real form is needed.
    void registrarFalso(servicos::Entrada entrada)
    {
        servicos::registrar(entrada, [this](QWidget *) { chamadas << agora(form); });
    }
    // Deleting first keeps only one list alive; deleting a null QPointer does nothing. Waiting for
    // exposure makes the later isVisible and focus checks reliable.
    void abrir()
    {
        delete form;
        form = new Dec0004;
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
    }
    void escolher(const QString &regimeTexto, const QString &periodoTexto, int indiceTipo)
    {
        // findText gives -1 for a text the box lacks, and index -1 leaves the box with no
        // selection, which is how the tests pass an empty regime.
        regime()->setCurrentIndex(regime()->findText(regimeTexto));
        periodo()->setText(periodoTexto);
        tipo()->setCurrentIndex(indiceTipo);
    }
    QStringList linha(int i)
    {
        QStringList l;
        // Reads the five columns of row i as text.
        for (int c = 0; c < 5; ++c)
            l << lista()->text(i, c);
        return l;
    }
    // Lets a closed form go.
    static void processarFechamentos()
    {
        // Closed forms are removed with a deferred delete; sending those events now is what turns
        // the QPointer null before the test checks it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

private slots:
    void init()
    {
        amb = std::make_unique<teste::Ambiente>();
        QVERIFY(amb->abrirBancoNovo());
        // The service registry is global, so it is cleared before each test and only the tiling
        // entry is registered, because the list asks for it after opening a window.
        servicos::limpar();
        // The main window's tiling, which the list asks for after opening a window.
        servicos::registrar(nomes::LadoALado, [](QWidget *) {});
        chamadas.clear();
        // Today is fixed at 2015-07-15, which sets the latest period the period box accepts.
        fixarHoje(QDate(2015, 7, 15));
        lista::contribuinte();
        Contexto::atual().limpar();
        // The current taxpayer is the first 12 characters of the header text the lists use.
        teste::definirContribuinte(lista::Cabecalho.left(12));
        pelk::Contexto::atual().definirRegime(std::nullopt);
        msgs().limpar();
    }
    void cleanup()
    {
        delete form;
        servicos::limpar();
        // A null QDate hands the date back to the real clock.
        fixarHoje(QDate());
        amb.reset();
    }

    // ---- the list -----------------------------------------------------------------------------

    void listaDoContribuinte()
    {
        // Four declarations for this taxpayer and one for another, so the row count of 4 shows the
        // list is filtered by taxpayer.
        lista::cabecalho(QStringLiteral("201001"), QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("1"));
        lista::cabecalho(QStringLiteral("201507"), QStringLiteral("3"), QStringLiteral("2"), QStringLiteral("5"));
        lista::cabecalho(QStringLiteral("201406"), QStringLiteral("2"), QStringLiteral("0"), QString());
        lista::cabecalho(QStringLiteral("201507"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"));
        lista::contribuinte(QStringLiteral("190000001"));
        lista::cabecalho(QStringLiteral("201508"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"),
                         QStringLiteral("190000001"));
        abrir();

        QCOMPARE(form->windowTitle(), QStringLiteral("PELK Eletrônica - Versão 2.1.6"));
        QCOMPARE(lista()->columnCount(), 5);
        QCOMPARE(lista()->columnTitle(0), QStringLiteral("Inscrição"));
        QCOMPARE(lista()->columnTitle(1), QStringLiteral("Período"));
        QCOMPARE(lista()->columnTitle(2), QStringLiteral("Tipo Declaração"));
        QCOMPARE(lista()->rowCount(), 4);
        // Rows come newest period first and, within 07/2015, type 1 before type 3. Columns 3 and 4
        // are the third and fourth values given to cabecalho, the last blank when that value was
        // empty.
        QCOMPARE(linha(0), (QStringList{"19.123.456-7", "07/2015", "1-ORIGINAL", "1", "1"}));
        QCOMPARE(linha(1), (QStringList{"19.123.456-7", "07/2015", "3-SEM MOVIMENTOS", "2", "5"}));
        QCOMPARE(linha(2), (QStringList{"19.123.456-7", "06/2014", "2-RETIFICADORA", "0", ""}));
        QCOMPARE(linha(3), (QStringList{"19.123.456-7", "01/2010", "1-ORIGINAL", "3", "1"}));
        // Each row's small icon equals its column 3 value: 1, 2, 0 and 3 for rows 0 to 3.
        QCOMPARE(lista()->smallIcon(0), 1);
        QCOMPARE(lista()->smallIcon(1), 2);
        QCOMPARE(lista()->smallIcon(2), 0);
        QCOMPARE(lista()->smallIcon(3), 3);
        // The latest period's highest type decides the preset.
        QCOMPARE(regime()->currentText(), QStringLiteral("5 - SIMPLES NACIONAL"));
        QCOMPARE(tipo()->currentText(), QStringLiteral("1 - ORIGINAL"));
        QVERIFY(!w<QGroupBox>("Fra_Alerta")->isVisible());
        QCOMPARE(msgs().textos(), QStringList());
    }

    void semDeclaracoesListaVaziaSemRegime()
    {
        abrir();
        QCOMPARE(lista()->rowCount(), 0);
        // With no declarations there is no latest one to preset from, so the regime box has no
        // selection.
        QCOMPARE(regime()->currentIndex(), -1);
        QCOMPARE(regime()->currentText(), QString());
    }

    void linhaPreencheEscolhas()
    {
        teste::executar(QStringLiteral("UPDATE PELK_CONTRIBUINTE SET TIPO = '3'"));
        lista::cabecalho(QStringLiteral("201507"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("7"));
        lista::cabecalho(QStringLiteral("201406"), QStringLiteral("2"), QStringLiteral("1"), QString());
        lista::cabecalho(QStringLiteral("201405"), QStringLiteral("3"), QStringLiteral("2"), QStringLiteral("1"));
        abrir();

        // Rows run 07/2015, 06/2014, 05/2014, so row 1 is the RETIFICADORA, whose regime is empty.
        const QRect r = lista()->visualRect(lista()->model()->index(1, 0));
        QTest::mouseClick(lista()->viewport(), Qt::LeftButton, {}, r.center());
        QCOMPARE(periodo()->text(), QStringLiteral("06/2014"));
        QCOMPARE(tipo()->currentText(), QStringLiteral("2 - RETIFICADORA"));
        // No regime on the row: the preset, from the latest declaration.
        QCOMPARE(regime()->currentText(), QStringLiteral("7 - ATACADISTA SAÍDAS"));

        // ListView1_ItemClick is the handler the mouse click reaches, called directly here with
        // the row index.
        form->ListView1_ItemClick(2);
        QCOMPARE(periodo()->text(), QStringLiteral("05/2014"));
        QCOMPARE(tipo()->currentText(), QStringLiteral("3 - SEM MOVIMENTOS"));
        QCOMPARE(regime()->currentText(), QStringLiteral("1 - NORMAL"));

        form->ListView1_ItemClick(0);
        QCOMPARE(regime()->currentText(), QStringLiteral("7 - ATACADISTA SAÍDAS"));
        QCOMPARE(tipo()->currentText(), QStringLiteral("1 - ORIGINAL"));
    }

    // ---- the period box -------------------------------------------------------------------------

    void caixaPeriodo_data()
    {
        // Each row gives the keys typed, the text right after typing, the text once focus leaves,
        // and the single message expected, "" for none.
        QTest::addColumn<QString>("teclas");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("final");
        QTest::addColumn<QString>("mensagem");
        // Only digits and the hyphen are accepted; leaving the box writes six digits as MM/YYYY.
        QTest::newRow("letras e barra não entram") << "0a1/2x015" << "012015" << "01/2015" << "";
        QTest::newRow("hífen entra") << "07-2015" << "07-2015" << "07/2015" << "";
        QTest::newRow("mês 13") << "132015" << "132015" << "" << "Período Invalido.";
        // 2015-07-15 plus 40 days is 2015-08-24, so 08/2015 is the latest period allowed and
        // 09/2015 is cleared with this message.
        QTest::newRow("além de hoje mais 40 dias")
            << "092015" << "092015" << "" << "Período Inválido. Período não poder ser maior que 08/2015";
        // The box takes at most eight characters, so the last two zeros never enter.
        QTest::newRow("no máximo oito") << "0720150000" << "07201500" << "" << "Periodo Inválido!";
    }
    void caixaPeriodo()
    {
        QFETCH(QString, teclas);
        QFETCH(QString, digitado);
        QFETCH(QString, final);
        QFETCH(QString, mensagem);
        abrir();
        // An active window is needed for setFocus to take effect and for focus changes to trigger
        // the check on leaving.
        QApplication::setActiveWindow(form);
        QVERIFY(QTest::qWaitForWindowActive(form));
        periodo()->setFocus();
        QTest::keyClicks(periodo(), teclas);
        QCOMPARE(periodo()->text(), digitado);
        tipo()->setFocus();
        QCOMPARE(periodo()->text(), final);
        QCOMPARE(msgs().textos(), mensagem.isEmpty() ? QStringList() : QStringList{mensagem});
        if (!mensagem.isEmpty()) {
            QCOMPARE(msgs().mostradas().first().icone, Icone::Informacao);
            QCOMPARE(msgs().mostradas().first().titulo, QStringLiteral("Aviso do Sistema"));
            // After a refusal, focus goes back to the period box so the user retypes.
            QCOMPARE(QApplication::focusWidget(), periodo());
        }
    }

    void enterPassaAoCampoSeguinte()
    {
        abrir();
        QApplication::setActiveWindow(form);
        QVERIFY(QTest::qWaitForWindowActive(form));
        regime()->setFocus();
        // Return in the regime box and Enter in the period box each move focus forward; the box
        // writes "0715" as "07/2015" on the way out.
        QTest::keyClick(regime(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), periodo());
        QTest::keyClicks(periodo(), QStringLiteral("0715"));
        QTest::keyClick(periodo(), Qt::Key_Enter);
        QCOMPARE(QApplication::focusWidget(), tipo());
        QCOMPARE(periodo()->text(), QStringLiteral("07/2015"));
    }

    // ---- "Editar Declaração" ----------------------------------------------------------------------

    void editarAbreFormularioNoContexto()
    {
        // Command1 closes the list and opens the declaration form with the choices copied into the
        // context: taxpayer, period, type text, no tag, regime "1".
        registrarFalso(nomes::FormularioDeclaracao);
        abrir();
        escolher(QStringLiteral("1 - NORMAL"), QStringLiteral("07/2015"), 0);
        QTest::mouseClick(botao("Command1"), Qt::LeftButton);
        QCOMPARE(chamadas.size(), 1);
        const Chamada &c = chamadas.first();
        QCOMPARE(c.contribuinte, lista::Cabecalho);
        QCOMPARE(c.periodo, QStringLiteral("07/2015"));
        QCOMPARE(c.tipo, QStringLiteral("1 - ORIGINAL"));
        QCOMPARE(c.tag, QString());
        QCOMPARE(c.regime, QStringLiteral("1"));
        // The list closed before the form opened.
        QVERIFY(!c.listaVisivel);
        processarFechamentos();
        QVERIFY(form.isNull());
        // Opening an ORIGINAL for editing writes no header.
        QCOMPARE(teste::contar(QStringLiteral("SELECT count(*) FROM PELK_DECLARACAO")), 0);
        QCOMPARE(msgs().textos(), QStringList());
    }

    void duploCliqueAbreALinha()
    {
        // The row carries tag 3 and regime 4, and the double click must pass them on; the single
        // click before it selects the row.
        lista::cabecalho(QStringLiteral("201404"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"));
        registrarFalso(nomes::FormularioDeclaracao);
        abrir();
        const QRect r = lista()->visualRect(lista()->model()->index(0, 0));
        QTest::mouseClick(lista()->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(lista()->viewport(), Qt::LeftButton, {}, r.center());
        QCOMPARE(chamadas.size(), 1);
        QCOMPARE(chamadas.first().periodo, QStringLiteral("04/2014"));
        QCOMPARE(chamadas.first().tipo, QStringLiteral("2 - RETIFICADORA"));
        QCOMPARE(chamadas.first().tag, QStringLiteral("3"));
        QCOMPARE(chamadas.first().regime, QStringLiteral("4"));
    }

    void formularioIndisponivelNaoFechaALista()
    {
        abrir();
        escolher(QStringLiteral("1 - NORMAL"), QStringLiteral("07/2015"), 0);
        // With no declaration form registered, the list shows a message and stays open.
        form->Command1_Click();
        processarFechamentos();
        QVERIFY(!form.isNull());
        QVERIFY(form->isVisible());
        QCOMPARE(msgs().textos(), QStringList{QStringLiteral("O formulário da declaração não está disponível.")});
    }

    void semMovimentoERetificadoraFicamNaLista()
    {
        registrarFalso(nomes::FormularioDeclaracao);
        lista::cabecalho(QStringLiteral("201506"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"));
        lista::documentos(QStringLiteral("201506"), QStringLiteral("1"));
        abrir();

        // Type index 2, SEM MOVIMENTOS, is saved at once: the list reports success and gains the
        // row with tag 2 and regime 1 instead of opening any form.
        escolher(QStringLiteral("1 - NORMAL"), QStringLiteral("07/2015"), 2);
        form->Command1_Click();
        QCOMPARE(msgs().textos(), QStringList{QStringLiteral("Declaração Gravada com Sucesso!")});
        QCOMPARE(linha(0), (QStringList{"19.123.456-7", "07/2015", "3-SEM MOVIMENTOS", "2", "1"}));

        msgs().limpar();
        // Index 1 on a period that has an ORIGINAL asks one question, answered OK by default, then
        // creates the RETIFICADORA (tag 0) and copies the ORIGINAL's two rows of the first table.
        escolher(QStringLiteral("1 - NORMAL"), QStringLiteral("06/2015"), 1);
        form->Command1_Click();
        QCOMPARE(msgs().mostradas().size(), 1);   // the question, answered OK
        QCOMPARE(lista()->rowCount(), 3);
        QCOMPARE(linha(1), (QStringList{"19.123.456-7", "06/2015", "1-ORIGINAL", "1", "1"}));
        QCOMPARE(linha(2), (QStringList{"19.123.456-7", "06/2015", "2-RETIFICADORA", "0", "1"}));
        QCOMPARE(lista::linhas(lista::tabelas()[0], QStringLiteral("201506"), QStringLiteral("2")).size(), 2);

        processarFechamentos();
        QVERIFY(!form.isNull());
        // Neither case opened the declaration form, and the list stays open.
        QCOMPARE(chamadas.size(), 0);
    }

    void semRegimeFocaRegime()
    {
        abrir();
        QApplication::setActiveWindow(form);
        QVERIFY(QTest::qWaitForWindowActive(form));
        escolher(QString(), QString(), 0);
        // Focus starts on the button so that the move to the regime box after the refusal can be
        // observed.
        botao("Command1")->setFocus();
        form->Command1_Click();
        QCOMPARE(msgs().textos(), QStringList{QStringLiteral("Informe o Regime de Apuração")});
        QCOMPARE(QApplication::focusWidget(), regime());
    }

    // ---- "Excluir Declaração" -------------------------------------------------------------------

    void excluir_data()
    {
        QTest::addColumn<QString>("periodoTexto");
        QTest::addColumn<Resposta>("resposta");
        QTest::addColumn<bool>("recusar");
        QTest::addColumn<QString>("mensagem");   // the list's own last message ("" none)
        QTest::addColumn<int>("linhas");
        QTest::addColumn<bool>("perguntou");
        // The messages keep their leading spaces. Only the first row deletes, leaving one row for
        // 06/2015; a cancelled answer is not reported as a failure; 08/2015 and an empty period
        // are refused before any question.
        QTest::newRow("excluída") << "07/2015" << Resposta::Ok << false << " Declaração Excluída com sucesso!" << 1
                                  << true;
        QTest::newRow("cancelada não é falha") << "07/2015" << Resposta::Cancelar << false << "" << 2 << true;
        QTest::newRow("inexistente") << "08/2015" << Resposta::Ok << false << "Declaração não cadastrada" << 2
                                     << false;
        QTest::newRow("falha desfaz") << "07/2015" << Resposta::Ok << true << " Não foi possível excluir a Declaração !"
                                      << 2 << true;
        QTest::newRow("período vazio") << "" << Resposta::Ok << false << "Informe um Período Válido" << 2 << false;
    }
    void excluir()
    {
        QFETCH(QString, periodoTexto);
        QFETCH(Resposta, resposta);
        QFETCH(bool, recusar);
        QFETCH(QString, mensagem);
        QFETCH(int, linhas);
        QFETCH(bool, perguntou);
        lista::cabecalho(QStringLiteral("201507"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"));
        lista::documentos(QStringLiteral("201507"), QStringLiteral("1"));
        lista::cabecalho(QStringLiteral("201506"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"));
        // Refusing deletes from PELK_ZLogs makes the deletion fail partway, and the unchanged
        // count afterwards shows it was undone.
        if (recusar)
            teste::executar(QStringLiteral("CREATE TRIGGER recusa BEFORE DELETE ON PELK_ZLogs "
                                           "BEGIN SELECT RAISE(ABORT, 'recusado'); END"));
        const int antes = lista::contarTudo(QStringLiteral("201507"), QStringLiteral("1"));
        abrir();
        escolher(QStringLiteral("1 - NORMAL"), periodoTexto, 0);
        // Sets the answer the next question will receive.
        msgs().responder(resposta);
        QTest::mouseClick(botao("CmdExcluir"), Qt::LeftButton);

        const QStringList textos = msgs().textos();
        QCOMPARE(textos.value(0).startsWith(QStringLiteral("Deseja realmente excluir")), perguntou);
        if (mensagem.isEmpty())
            QCOMPARE(textos.size(), 1);
        else
            QCOMPARE(textos.last(), mensagem);
        QCOMPARE(lista()->rowCount(), linhas);
        // Only a deletion removes all of 07/2015's rows and clears the period box; every other
        // case keeps both.
        const bool excluida = linhas == 1;
        QCOMPARE(lista::contarTudo(QStringLiteral("201507"), QStringLiteral("1")), excluida ? 0 : antes);
        QCOMPARE(periodo()->text(), excluida ? QString() : periodoTexto);
        // The context takes the chosen period and type even when nothing is deleted.
        if (!periodoTexto.isEmpty()) {
            QCOMPARE(Contexto::atual().periodo(), periodoTexto);
            QCOMPARE(Contexto::atual().tipo(), QStringLiteral("1 - ORIGINAL"));
        }
    }

    // ---- entries of other subsystems ------------------------------------------------------------

    void entradasAusentesDesabilitadas()
    {
        abrir();
        // These three buttons are disabled while their entries are not registered; the state is
        // decided when the list is built, which is why it is reopened after registering them.
        QVERIFY(!botao("cmdAnexos")->isEnabled());
        QVERIFY(!botao("Command3")->isEnabled());
        QVERIFY(!botao("cmdCopiaSeguranca")->isEnabled());
        QVERIFY(botao("Command1")->isEnabled());
        QVERIFY(botao("CmdExcluir")->isEnabled());
        QVERIFY(botao("CmdSair")->isEnabled());

        registrarFalso(nomes::Anexos);
        registrarFalso(nomes::GeracaoArquivo);
        registrarFalso(nomes::CopiaSeguranca);
        abrir();
        QVERIFY(botao("cmdAnexos")->isEnabled());
        QVERIFY(botao("Command3")->isEnabled());
        QVERIFY(botao("cmdCopiaSeguranca")->isEnabled());
    }

    void anexos_data()
    {
        QTest::addColumn<QString>("periodoTexto");
        QTest::addColumn<int>("indiceTipo");
        QTest::addColumn<QString>("mensagem");   // "" when the workspace opens
        // Anexos need a period, refuse SEM MOVIMENTOS and periods before 07/2015, and otherwise
        // open their entry.
        QTest::newRow("sem período") << "" << 0 << "Selecione uma declaracao para registro de Anexos";
        QTest::newRow("sem movimento antes do período")
            << "06/2015" << 2 << "Não pode inserir Anexos PELK em Declaração do Tipo SEM MOVIMENTO";
        QTest::newRow("antes de 07/2015") << "06/2015" << 0
                                          << "Não é permitido Anexo PELK para períodos inferiores a 07/2015!";
        QTest::newRow("07/2015") << "07/2015" << 1 << "";
    }
    void anexos()
    {
        QFETCH(QString, periodoTexto);
        QFETCH(int, indiceTipo);
        QFETCH(QString, mensagem);
        registrarFalso(nomes::Anexos);
        Contexto::atual().setTipoTag(QStringLiteral("1"));
        abrir();
        escolher(QString(), periodoTexto, indiceTipo);
        // The regime goes straight into the context after escolher passed an empty regime text;
        // the entry then sees regime "4".
        pelk::Contexto::atual().definirRegime(pelk::Regime::Construtora);
        QTest::mouseClick(botao("cmdAnexos"), Qt::LeftButton);
        QCOMPARE(msgs().textos(), mensagem.isEmpty() ? QStringList() : QStringList{mensagem});
        QCOMPARE(chamadas.size(), mensagem.isEmpty() ? 1 : 0);
        if (mensagem.isEmpty()) {
            QCOMPARE(chamadas.first().periodo, QStringLiteral("07/2015"));
            QCOMPARE(chamadas.first().tipo, QStringLiteral("2 - RETIFICADORA"));
            QCOMPARE(chamadas.first().tag, QStringLiteral("1"));
            QCOMPARE(chamadas.first().regime, QStringLiteral("4"));
            processarFechamentos();
            // The list stays open behind the anexos entry.
            QVERIFY(!form.isNull());
        }
    }

    void gerarArquivoPassaAoDialogo()
    {
        lista::cabecalho(QStringLiteral("201505"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"),
                         lista::Ie, QStringLiteral("216"));
        // One item row for the 05/2015 declaration.
        teste::executar(QStringLiteral("INSERT INTO PELK_Itens_Declaracao VALUES (%1, '201505', '1', 40, 1000)")
                            .arg(lista::Ie));
        registrarFalso(nomes::GeracaoArquivo);
        abrir();
        escolher(QStringLiteral("1 - NORMAL"), QStringLiteral("05/2015"), 0);
        form->Command3_Click();
        QCOMPARE(msgs().textos(), QStringList());
        QCOMPARE(chamadas.size(), 1);
        QCOMPARE(chamadas.first().contribuinte, lista::Cabecalho);
        QCOMPARE(chamadas.first().periodo, QStringLiteral("05/2015"));
        QCOMPARE(chamadas.first().tipo, QStringLiteral("1 - ORIGINAL"));
        QCOMPARE(chamadas.first().regime, QStringLiteral("1"));
        // Hidden while the dialog runs, back afterwards.
        QVERIFY(!chamadas.first().listaVisivel);
        QVERIFY(form->isVisible());
        QCOMPARE(form->intEnergiaComunicacao, 0);
    }

    void gerarArquivoRecusado()
    {
        registrarFalso(nomes::GeracaoArquivo);
        abrir();
        // 12/2008 is before the first period allowed, 01/2009: no entry runs, the list stays
        // visible, yet the context already holds the period.
        escolher(QStringLiteral("1 - NORMAL"), QStringLiteral("12/2008"), 0);
        QTest::mouseClick(botao("Command3"), Qt::LeftButton);
        QCOMPARE(msgs().textos(), QStringList{QStringLiteral("Não é permitido declarações com período inferior a 01/2009!")});
        QCOMPARE(chamadas.size(), 0);
        QCOMPARE(Contexto::atual().periodo(), QStringLiteral("12/2008"));
        QVERIFY(form->isVisible());
        QVERIFY(!w<QGroupBox>("Fra_Alerta")->isVisible());
    }

    // ---- backup copy --------------------------------------------------------------------------

    void copiaSeguranca_data()
    {
        QTest::addColumn<QString>("periodoTexto");
        QTest::addColumn<bool>("gravada");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("gravada") << "07/2015" << true << "Procedimento de Cópia de Seguranção realizado com Sucesso!";
        QTest::newRow("falhou") << "07/2015" << false << "Procedimento de Cópia de Seguranção Falhou!";
        QTest::newRow("não cadastrada") << "08/2015" << true << "Declaração não cadastrada";
        QTest::newRow("sem período") << "" << true << "Informe um Período Válido";
    }
    void copiaSeguranca()
    {
        QFETCH(QString, periodoTexto);
        QFETCH(bool, gravada);
        QFETCH(QString, mensagem);
        lista::cabecalho(QStringLiteral("201507"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"));
        QStringList pedido;
        QList<bool> botoesDuranteACopia;
        // The fake copy reads the request from properties on its parent widget, records the
        // buttons' state while it runs, and writes copiaGravada back to decide which message the
        // list shows.
        servicos::registrar(nomes::CopiaSeguranca, [&](QWidget *pai) {
            const auto chave = pai->property("chaveDeclaracao").value<ChaveDeclaracao>();
            pedido << pai->property("pastaDestino").toString() << chave.ieTexto() << chave.periodoChave()
                   << chave.tipoTexto() << ModPelk::strRegime();
            for (const char *b : {"cmdCopiaSeguranca", "Command1", "Command3", "CmdExcluir", "CmdSair"})
                botoesDuranteACopia << botao(b)->isEnabled();
            pai->setProperty("copiaGravada", gravada);
        });
        abrir();
        escolher(QStringLiteral("6 - MEDICAMENTO - DEC. 13064"), periodoTexto, 0);
        QTest::mouseClick(botao("cmdCopiaSeguranca"), Qt::LeftButton);

        QCOMPARE(msgs().textos(), QStringList{mensagem});
        const bool chamou = periodoTexto == QLatin1String("07/2015");
        QCOMPARE(pedido.isEmpty(), !chamou);
        if (chamou) {
            // The request is the destination from txtDestino, the IE, period key 201507, type "1"
            // and regime "6", and all five buttons are disabled while the copy runs.
            QCOMPARE(pedido, (QStringList{w<QLineEdit>("txtDestino")->text(), lista::Ie, "201507", "1", "6"}));
            QVERIFY(!pedido.first().isEmpty());
            QCOMPARE(botoesDuranteACopia, (QList<bool>{false, false, false, false, false}));
        }
        // Every button comes back afterwards, except Command3, which has no generation entry
        // registered.
        for (const char *b : {"cmdCopiaSeguranca", "Command1", "CmdExcluir", "CmdSair"})
            QVERIFY2(botao(b)->isEnabled(), b);
        QVERIFY(!botao("Command3")->isEnabled());   // no generation dialog registered
    }

    // ---- "Cancelar" ---------------------------------------------------------------------------

    void cancelarVoltaASelecao()
    {
        // Cancelling opens the taxpayer selection with the context emptied of taxpayer, period and
        // type, and then closes the list.
        registrarFalso(servicos::nomes::SelecaoContribuintes);
        teste::definirDeclaracao(QStringLiteral("07/2015"), QStringLiteral("1"));
        Contexto::atual().setTipoTag(QStringLiteral("1"));
        abrir();
        QTest::mouseClick(botao("CmdSair"), Qt::LeftButton);
        QCOMPARE(chamadas.size(), 1);
        QCOMPARE(chamadas.first().contribuinte, QString());
        QCOMPARE(chamadas.first().periodo, QString());
        QCOMPARE(chamadas.first().tipo, QString());
        processarFechamentos();
        QVERIFY(form.isNull());
        QCOMPARE(msgs().textos(), QStringList());
    }

    // ---- the entry that opens the list -------------------------------------------------------

    void registroAbreUmaListaSo()
    {
        // A second run of the entry replaces the list: the first instance is deleted and a new one
        // becomes the instance.
        declaracoes::registrar();
        QVERIFY(servicos::executar(nomes::ListaDeclaracoes));
        QPointer<Dec0004> primeira = Dec0004::instancia();
        QVERIFY(primeira);
        QVERIFY(primeira->isVisible());
        QVERIFY(servicos::executar(nomes::ListaDeclaracoes));
        processarFechamentos();
        QVERIFY(primeira.isNull());
        QVERIFY(Dec0004::instancia());
        form = Dec0004::instancia();
    }

    void semAreaDadaAbreNaJanelaPrincipal()
    {
        // The declaration form brings the list back without naming where it goes.
        QMainWindow principal;
        // The main window is found by this object name; its MDI area receives the list as a
        // subwindow at (0, 0) and makes it active.
        principal.setObjectName(QStringLiteral("MDIPELK"));
        auto *area = new QMdiArea(&principal);
        principal.setCentralWidget(area);
        principal.resize(900, 700);
        principal.show();
        declaracoes::registrar();
        QVERIFY(servicos::executar(nomes::ListaDeclaracoes));
        form = Dec0004::instancia();
        QVERIFY(form);
        auto *sub = qobject_cast<QMdiSubWindow *>(form->parentWidget());
        QVERIFY(sub);
        QCOMPARE(sub->mdiArea(), area);
        QCOMPARE(sub->pos(), QPoint(0, 0));
        QCOMPARE(area->activeSubWindow(), sub);

        // Opening the declaration form closes the list's window too.
        registrarFalso(nomes::FormularioDeclaracao);
        escolher(QStringLiteral("1 - NORMAL"), QStringLiteral("07/2015"), 0);
        form->Command1_Click();
        processarFechamentos();
        QVERIFY(form.isNull());
        QCOMPARE(area->subWindowList().size(), 0);
        QCOMPARE(chamadas.size(), 1);
    }
};

PELK_TESTE(TstDec0004)
#include "tst_dec0004.moc"
