// Ending the program while the declaration form, open in the main window, holds an invoice the
// user is typing: the main window asks through the form whether to save it, and Cancelar keeps
// the program running with the typing intact.
#include "ProgramaTestes.h"
#include "ApoioFluxo.h"
#include "Contexto.h"
#include "Dec0003.h"
#include "ListasDocumentos.h"
#include "MDIPELK.h"
#include "ChaveDeclaracao.h"
#include "ModPelk.h"
#include "PelkTeste.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QPointer>
#include <QTabWidget>
#include <QtTest>

using namespace pelk;

namespace {

// The exact wording the main window's save question must show; both closing attempts compare the
// recorded messages against it, so any change to that text in the program fails the test.
const QString PerguntaSalvar = QStringLiteral("Deseja salvar as alterações feitas em sua declaração?");

// Builds the IE as the eight-digit base followed by the digit ModPelk::GenDV derives from it, so
// the taxpayer stored in initTestCase and the one put in the context later carry the same number.
QString ieDoEncerramento()
{
    const QString base = QStringLiteral("19000034");
    return base + QString::number(ModPelk::GenDV(base, 9));
}

}  // namespace

class TstEncerrar : public QObject {
    Q_OBJECT
    std::unique_ptr<teste::Ambiente> amb;

private slots:
    // Runs once for the test case: a fresh database, the subsystems up to the document sheets, the
    // stored taxpayer, and the original declaration of 201507 saved, so the form opened later has
    // a declaration to hold.
    void initTestCase()
    {
        amb = std::make_unique<teste::Ambiente>();
        QVERIFY(amb->abrirBancoNovo());
        teste::registrarAteAsFichas();
        const QString ie = ieDoEncerramento();
        teste::incluirContribuinte(ie);
        // A QVERIFY failing inside incluirContribuinte only leaves that helper, so the failure is
        // checked again here to stop the setup.
        QVERIFY(!QTest::currentTestFailed());
        pelk::Contexto::atual().definirRegime(pelk::Regime::Normal);
        QString estado;
        QVERIFY(ModPelk::GravarDeclaracao(*pelk::ChaveDeclaracao::de(ie, QStringLiteral("201507"),
                                                                     QStringLiteral("1")), estado));
    }
    void cleanupTestCase() { amb.reset(); }

    void encerrarComNotaDigitada()
    {
        auto *janela = new MDIPELK;
        // The window has no parent; the QPointer turns null once the window is deleted, which is
        // how the end of the program is observed.
        QPointer<MDIPELK> viva(janela);
        janela->show();
        QVERIFY(QTest::qWaitForWindowExposed(janela));
        // The context is cleared and refilled so the form opens for this taxpayer, month and
        // regime, not for whatever an earlier step left behind.
        Contexto::atual().limpar();
        teste::definirContribuinte(ieDoEncerramento(), QStringLiteral("EMPRESA MODELO LTDA"));
        teste::definirDeclaracao(QStringLiteral("07/2015"), QStringLiteral("1 - ORIGINAL"));
        pelk::Contexto::atual().definirRegime(pelk::Regime::Normal);
        QPointer<formulario::Dec0003> f = formulario::Dec0003::abrir();
        QVERIFY(f);
        QCOMPARE(janela->area()->subWindowList().size(), 1);
        f->TabDec()->setCurrentIndex(formulario::FichaEntradas);
        auto *numero = f->findChild<QLineEdit *>(QStringLiteral("TxtNumNota"));
        QVERIFY(numero);
        // The invoice number is typed with the field focused, so the sheet holds input not yet
        // saved.
        numero->setFocus();
        QTest::keyClicks(numero, QStringLiteral("123"));

        amb->mensagens().limpar();
        // The next question is answered with Cancelar, so close() must return false and the
        // window, form and typed text must all survive.
        amb->mensagens().responder(Resposta::Cancelar);
        QVERIFY(!janela->close());
        QCOMPARE(amb->mensagens().textos(), QStringList{PerguntaSalvar});
        QCOMPARE(amb->mensagens().mostradas().first().botoes, Botoes::SimNaoCancelar);
        QVERIFY(viva && janela->isVisible());
        QVERIFY(f);
        QCOMPARE(numero->text(), QStringLiteral("123"));

        // Não: the typing is dropped as asked, and the program ends.
        amb->mensagens().limpar();
        amb->mensagens().responder(Resposta::Nao);
        QVERIFY(janela->close());
        QCOMPARE(amb->mensagens().textos(), QStringList{PerguntaSalvar});
        // The window is deleted after the event loop runs, so this waits until the pointer turns
        // null.
        QTRY_VERIFY(!viva);
        // No invoice row exists, because answering Não drops the typed number instead of saving
        // it.
        QCOMPARE(teste::contar(QStringLiteral("SELECT count(*) FROM PELK_NOTAS_FISCAIS")), 0);
    }
};

PELK_TESTE(TstEncerrar)
#include "tst_encerrar.moc"
