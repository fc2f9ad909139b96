// The real message box as the user meets it: which answer Escape and the window's close button
// give (none, in a question the user must answer with a button), and that a box is wide enough
// to show its whole title; and what becomes of a box before the program has installed its boxes.
#include "ProgramaTestes.h"
#include "CaixaMensagem.h"
#include "Mensagens.h"
#include "PelkTeste.h"

#include <QtTest>
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <functional>

using namespace pelk;

Q_DECLARE_METATYPE(pelk::Botoes)

namespace {

// Shows the box through the program's own service and hands it to `agir` while it waits for
// its answer; `agir` must answer it (or the test fails after a while and closes it by a button).
Resposta mostrarEAgir(const QString &texto, Botoes botoes, const QString &titulo,
                      const std::function<void(QMessageBox *)> &agir)
{
    QTimer::singleShot(0, [agir] {
        auto *caixa = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY2(caixa, "no box is shown");
        agir(caixa);
        // A box the action left open is answered by its first button, so the test ends.
        if (caixa->isVisible())
            QTimer::singleShot(0, caixa, [caixa] { caixa->buttons().first()->click(); });
    });
    return MsgBox(texto, botoes, Icone::Pergunta, titulo);
}

QAbstractButton *botaoDeTexto(QMessageBox *caixa, const QString &texto)
{
    for (QAbstractButton *b : caixa->buttons())
        if (b->text() == texto)
            return b;
    return nullptr;
}

}  // namespace

class TstCaixaMensagem : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // The real box, not the tests' recorder.
        instalarServicoMensagens(nullptr);
    }

    // Escape and the close button answer only where a button means "do nothing": Cancelar, or the
    // one button of a notice. In a question without Cancelar the box stays until a button is used.
    void escapeEFechar_data()
    {
        QTest::addColumn<Botoes>("botoes");
        QTest::addColumn<bool>("fechar");   // the window's close button instead of Escape
        QTest::addColumn<bool>("continuaAberta");
        QTest::addColumn<QString>("depois");   // the button then clicked, when the box stayed
        QTest::addColumn<Resposta>("resposta");
        QTest::newRow("sim/não, escape") << Botoes::SimNao << false << true << "Não" << Resposta::Nao;
        QTest::newRow("sim/não, fechar") << Botoes::SimNao << true << true << "Sim" << Resposta::Sim;
        QTest::newRow("anular/repetir/ignorar, escape")
            << Botoes::AbortarRepetirIgnorar << false << true << "Ignorar" << Resposta::Ignorar;
        QTest::newRow("sim/não/cancelar, escape") << Botoes::SimNaoCancelar << false << false << "" << Resposta::Cancelar;
        QTest::newRow("sim/não/cancelar, fechar") << Botoes::SimNaoCancelar << true << false << "" << Resposta::Cancelar;
        QTest::newRow("ok/cancelar, escape") << Botoes::OkCancelar << false << false << "" << Resposta::Cancelar;
        QTest::newRow("repetir/cancelar, escape") << Botoes::RepetirCancelar << false << false << "" << Resposta::Cancelar;
        QTest::newRow("ok, escape") << Botoes::Ok << false << false << "" << Resposta::Ok;
    }
    void escapeEFechar()
    {
        QFETCH(Botoes, botoes);
        QFETCH(bool, fechar);
        QFETCH(bool, continuaAberta);
        QFETCH(QString, depois);
        QFETCH(Resposta, resposta);

        bool aberta = false;
        bool clicou = false;
        const Resposta r = mostrarEAgir(QStringLiteral("Deseja salvar as alterações feitas em sua declaração?"), botoes,
                                        QStringLiteral("Aviso do Sistema"), [&](QMessageBox *caixa) {
                                            if (fechar)
                                                caixa->close();
                                            else
                                                QTest::keyClick(caixa, Qt::Key_Escape);
                                            aberta = caixa->isVisible();
                                            if (aberta && !depois.isEmpty()) {
                                                QAbstractButton *b = botaoDeTexto(caixa, depois);
                                                QVERIFY(b);
                                                QTest::mouseClick(b, Qt::LeftButton);
                                                clicou = !caixa->isVisible();
                                            }
                                        });
        QCOMPARE(aberta, continuaAberta);
        QCOMPARE(clicou, continuaAberta);
        QCOMPARE(r, resposta);
    }

    // Enter answers with the button that has the focus, as a click does.
    void enterNoBotao()
    {
        const Resposta r = mostrarEAgir(QStringLiteral("Continuar?"), Botoes::SimNao, QStringLiteral("Aviso do Sistema"),
                                        [](QMessageBox *caixa) {
                                            QAbstractButton *nao = botaoDeTexto(caixa, QStringLiteral("Não"));
                                            QVERIFY(nao);
                                            nao->setFocus();
                                            QTest::keyClick(nao, Qt::Key_Return);
                                        });
        QCOMPARE(r, Resposta::Nao);
    }

    // A long title over a short text: the box is as wide as the title's text in the title bar's
    // bold type, with room beside it for the window's icon and close button.
    void larguraDoTitulo()
    {
        const QString titulo =
            QStringLiteral("Cancelar restauração do BACKUP do Banco de Dados - Declaração Eletrônica PELK");
        QFont negrito = QApplication::font();
        negrito.setBold(true);
        const QFontMetrics fm(negrito);
        // The window's icon and its close button take about two lines' width each.
        const int necessaria = fm.horizontalAdvance(titulo) + 4 * fm.height();
        int largura = 0;
        mostrarEAgir(QStringLiteral("Ok."), Botoes::Ok, titulo, [&](QMessageBox *caixa) {
            largura = caixa->width();
            QTest::keyClick(caixa, Qt::Key_Return);
        });
        QVERIFY2(largura >= necessaria, qPrintable(QStringLiteral("%1 < %2").arg(largura).arg(necessaria)));
    }

    // Before the program installs its boxes (a program without windows, or a start that forgot
    // them) a box shows nothing: its title and text go to the log and it takes the answer its
    // Escape gives, so no question is ever answered yes unseen. Installing the boxes again
    // brings the real box back as the default.
    void semCaixasDoPrograma_data()
    {
        QTest::addColumn<Botoes>("botoes");
        QTest::addColumn<Resposta>("resposta");
        QTest::addColumn<Resposta>("padrao");   // the real box's default button, once installed
        QTest::newRow("ok") << Botoes::Ok << Resposta::Ok << Resposta::Ok;
        QTest::newRow("sim/não") << Botoes::SimNao << Resposta::Nao << Resposta::Sim;
        QTest::newRow("sim/não/cancelar") << Botoes::SimNaoCancelar << Resposta::Cancelar << Resposta::Sim;
        QTest::newRow("ok/cancelar") << Botoes::OkCancelar << Resposta::Cancelar << Resposta::Ok;
        QTest::newRow("repetir/cancelar") << Botoes::RepetirCancelar << Resposta::Cancelar << Resposta::Repetir;
        QTest::newRow("anular/repetir/ignorar") << Botoes::AbortarRepetirIgnorar << Resposta::Abortar << Resposta::Abortar;
    }
    void semCaixasDoPrograma()
    {
        QFETCH(Botoes, botoes);
        QFETCH(Resposta, resposta);
        QFETCH(Resposta, padrao);

        definirServicoPadrao(nullptr);
        QTest::ignoreMessage(QtWarningMsg, "Aviso do Sistema: Excluir a declaração?");
        const Resposta semCaixas = MsgBox(QStringLiteral("Excluir a declaração?"), botoes, Icone::Pergunta,
                                          QStringLiteral("Aviso do Sistema"));
        instalarCaixasMensagem();
        QCOMPARE(semCaixas, resposta);

        const Resposta r = mostrarEAgir(QStringLiteral("Excluir a declaração?"), botoes, QStringLiteral("Aviso do Sistema"),
                                        [](QMessageBox *caixa) { caixa->defaultButton()->click(); });
        QCOMPARE(r, padrao);
    }
};

PELK_TESTE(TstCaixaMensagem)
#include "tst_caixamensagem.moc"
