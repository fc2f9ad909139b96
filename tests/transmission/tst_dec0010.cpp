// The file-generation dialog driven through its named controls, with a real database holding the
// declaration and a stand-in for the hand-over: what reaches the writer, what is refused, the
// receipt box's keys and display form, and the window's way out.
#include "ProgramaTestes.h"
#include "Contexto.h"
#include "Config.h"
#include "ApoioLista.h"
#include "DEC0010.h"
#include "EntregaArquivo.h"
#include "Medidas.h"
#include "ModPelk.h"
#include "NomesServicos.h"
#include "PelkTeste.h"
#include "ReciboTransmissao.h"
#include "Servicos.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QtTest>

using namespace pelk;
using namespace pelk::transmissao;
namespace lista = pelk::teste::lista;

namespace {

// The caption every refusal message in these tests must carry.
const QString DlgTitulo = QStringLiteral("Aviso do Sistema");

// What the hand-over was given, and the dialog's buttons while it ran.
struct DlgEntregas {
    // The value entregar returns; false makes the hand-over report refusal.
    bool resposta = true;
    int chamadas = 0;
    QList<QByteArray> linhas;
    QString pasta;
    qint64 ie = 0;
    Periodo periodo;
    TipoDeclaracao tipo = TipoDeclaracao::SemMovimentos;
    // Filled from lerBotoes inside entregar, so it holds the button states in the middle of a run.
    QList<bool> botoesDurante;
    std::function<QList<bool>()> lerBotoes;
};

class DlgEntregaFalsa : public EntregaArquivo {
public:
    // Holds a reference to the record, so the record must outlive this object. The fixture's
    // member does.
    explicit DlgEntregaFalsa(DlgEntregas &r) : m_r(r) {}
    bool entregar(const QString &caminhoTexto, qint64 ie, const Periodo &periodo, const QString &pasta,
                  TipoDeclaracao tipo) override
    {
        ++m_r.chamadas;
        QFile f(caminhoTexto);
        // The text is read inside the call, since the folder is checked empty afterwards.
        // Splitting at '\n' leaves the '\r' of each CRLF at the end of each line. An unreadable
        // path gives an empty list.
        m_r.linhas = f.open(QIODevice::ReadOnly) ? f.readAll().split('\n') : QList<QByteArray>();
        m_r.ie = ie;
        m_r.periodo = periodo;
        m_r.pasta = pasta;
        m_r.tipo = tipo;
        if (m_r.lerBotoes)
            m_r.botoesDurante = m_r.lerBotoes();
        return m_r.resposta;
    }

private:
    DlgEntregas &m_r;
};

// The transposition table the tests' installation is configured with.
const QString DlgTabela = QStringLiteral("5820471963");

// A receipt of the secretariat for the taxpayer `ie`, its IE digits encoded through the table.
QString dlgReciboDe(const QString &ie)
{
    // Takes six digits of ie starting at index 2 and maps each digit d to DlgTabela[d]. It then
    // prefixes the fixed eight digits and appends ValidarDV of the first 12. For "191234567",
    // "123456" becomes "820471", giving "73300127820471" before the check digit.
    QString codificado;
    for (const QChar d : ie.mid(2, 6))
        codificado += DlgTabela.at(d.digitValue());
    const QString quatorze = QStringLiteral("73300127") + codificado;
    return quatorze + QString::number(ValidarDV(quatorze.left(12).toLongLong()));
}

}  // namespace

class TstDec0010 : public QObject {
    Q_OBJECT
    std::unique_ptr<teste::Ambiente> amb;
    // A QPointer turns null if the dialog is destroyed elsewhere, and deleting null does nothing.
    QPointer<DEC0010> dlg;
    DlgEntregas entregas;
    // Counts geracaoConcluida signals, which is how the list reload is observed.
    int recargas = 0;
    QString pasta;

    GravadorMensagens &msgs() { return amb->mensagens(); }
    template <class T>
    T *w(const char *nome)
    {
        // A missing control stops the run with qFatal, instead of letting a null pointer crash a
        // later line.
        T *x = dlg->findChild<T *>(QLatin1String(nome));
        if (!x)
            qFatal("no control %s", nome);
        return x;
    }
    QLineEdit *caixa() { return w<QLineEdit>("txtNRecibo"); }
    QPushButton *gerar() { return w<QPushButton>("CmdGerar"); }
    QPushButton *sair() { return w<QPushButton>("CmdSair"); }
    // Hidden files are listed too, so nothing written to the folder goes unseen.
    QStringList arquivosNaPasta() const { return QDir(pasta).entryList(QDir::Files | QDir::Hidden); }

    void abrir(const QString &contribuinte = lista::Cabecalho)
    {
        // Each call replaces the previous dialog. Its factory hands out a recorder bound to this
        // fixture's entregas.
        delete dlg;
        dlg = new DEC0010([this] { return std::make_unique<DlgEntregaFalsa>(entregas); });
        // The declaration 07/2015 ORIGINAL of the taxpayer the header names.
        const auto chave = ChaveDeclaracao::de(ModPelk::tiratudo(contribuinte.left(12), 0), QStringLiteral("201507"),
                                               QStringLiteral("1"));
        QVERIFY(chave);
        dlg->preencherCabecalho(*chave, contribuinte);
        connect(dlg, &DEC0010::geracaoConcluida, this, [this] { ++recargas; });
        dlg->show();
        // The window must be active so that the simulated keys and clicks reach its controls.
        QApplication::setActiveWindow(dlg);
        QVERIFY(QTest::qWaitForWindowActive(dlg));
        // The folder the user opens in the tree.
        auto *arvore = w<QTreeView>("drtDestino");
        // The folder is selected through the tree's file model, and strDestino must report it with
        // native separators.
        arvore->setCurrentIndex(qobject_cast<QFileSystemModel *>(arvore->model())->index(pasta));
        QCOMPARE(dlg->strDestino(), QDir::toNativeSeparators(pasta));
    }
    void digitar(const QString &teclas)
    {
        caixa()->setFocus();
        for (const QChar c : teclas) {
            // '\b' in the string stands for Backspace; any other character is sent by its Latin-1
            // code.
            if (c == QLatin1Char('\b'))
                QTest::keyClick(caixa(), Qt::Key_Backspace);
            else
                QTest::keyClick(caixa(), c.toLatin1());
        }
    }

private slots:
    void init()
    {
        // Each test gets a new database with the transposition table, a cleared service registry,
        // one contributor and the 07/2015 header. No regime is chosen, the call record is empty,
        // and an empty message log is kept.
        amb = std::make_unique<teste::Ambiente>();
        QVERIFY(amb->abrirBancoNovo());
        gravarConfiguracao(chaves::TabelaTransposicao, DlgTabela);
        servicos::limpar();
        lista::contribuinte();
        lista::cabecalho(QStringLiteral("201507"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"));
        pelk::Contexto::atual().definirRegime(std::nullopt);
        entregas = DlgEntregas();
        // By default, only the state of both buttons is read during the hand-over;
        // escapeDuranteAGravacao replaces this.
        entregas.lerBotoes = [this] { return QList<bool>{gerar()->isEnabled(), sair()->isEnabled()}; };
        recargas = 0;
        pasta = QDir::home().filePath(QStringLiteral("saida"));
        QVERIFY(QDir().mkpath(pasta));
        msgs().limpar();
    }
    void cleanup()
    {
        // The dialog is deleted first, while the services and environment it was opened with still
        // exist.
        delete dlg;
        servicos::limpar();
        amb.reset();
    }

    // A refused receipt: its message, nothing written or handed over, no reload, and the focus
    // back in the box with the bare digits.
    void reciboRecusado_data()
    {
        QTest::addColumn<QString>("teclas");
        QTest::addColumn<QString>("contribuinte");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("vazio") << "" << lista::Cabecalho << "Nº do Recibo da última PELK Processada é obrigatório !";
        const QString tamanho = QStringLiteral("Nº de Recibo Inválido ! Informe o Nº do Recibo da última PELK "
                                               "Processada, \rindenpendente do Tipo ou Período. ");
        // Eight or ten digits give the length message. Nine digits are checked as an IE: first its
        // check digit, then against the declaration's contributor.
        QTest::newRow("8 dígitos") << "19123456" << lista::Cabecalho << tamanho;
        QTest::newRow("10 dígitos") << "1912345670" << lista::Cabecalho << tamanho;
        QTest::newRow("IE com dígito errado")
            << "191234568" << lista::Cabecalho
            << "Nº de Inscrição Inválido! Dígito Verificador diferente para os números digitados. ";
        QTest::newRow("IE em declaração de outro contribuinte")
            << "191234567" << "28.765.432-0-OUTRA EMPRESA"
            << "Inscrição utilizada como Nº de Recibo diferente da Inscrição do Contribuinte da Declaração ! ";
        // A 15-digit number is checked as a receipt. The last digit is swapped to 0 or 1 so that
        // it surely differs from the right one.
        QTest::newRow("recibo com dígito errado")
            << dlgReciboDe(lista::Ie).chopped(1) + QLatin1Char(dlgReciboDe(lista::Ie).endsWith(QLatin1Char('0')) ? '1' : '0')
            << lista::Cabecalho << "Nº de Recibo Inválido! Dígito Verificador diferente para os números digitados. ";
        QTest::newRow("recibo de outro contribuinte")
            << dlgReciboDe(lista::Ie) << "28.765.432-0-OUTRA EMPRESA"
            << "Nº de Recibo NÃO pentence ao Contribuinte da Declaração! ";
    }
    void reciboRecusado()
    {
        QFETCH(QString, teclas);
        QFETCH(QString, contribuinte);
        QFETCH(QString, mensagem);
        abrir(contribuinte);
        digitar(teclas);
        QTest::mouseClick(gerar(), Qt::LeftButton);

        // Exactly one message is shown, not the message plus another.
        QCOMPARE(msgs().textos(), QStringList{mensagem});
        QCOMPARE(msgs().mostradas().first().titulo, DlgTitulo);
        QCOMPARE(msgs().mostradas().first().icone, Icone::Exclamacao);
        QCOMPARE(entregas.chamadas, 0);
        QCOMPARE(arquivosNaPasta(), QStringList());
        QCOMPARE(recargas, 0);
        // Focus returns to the box, showing the bare digits typed, not the display form.
        QCOMPARE(QApplication::focusWidget(), caixa());
        QCOMPARE(caixa()->text(), teclas);
        QVERIFY(gerar()->isEnabled());
        QVERIFY(sair()->isEnabled());
    }

    // An accepted number reaches the file's header as 15 digits with the declaration of the
    // header boxes and the regime the checks left (else the stored one); the buttons are off
    // while the text is handed over; the dialog stays, the list is reloaded, and "Gerar"
    // generates again.
    void reciboAceito_data()
    {
        QTest::addColumn<QString>("teclas");
        QTest::addColumn<QString>("regimeEscolhido");
        QTest::addColumn<QByteArray>("reciboNoArquivo");
        QTest::addColumn<QByteArray>("regimeNoArquivo");
        // A nine-digit IE is written left-padded with zeros to 15 digits, and a receipt is written
        // as it is. An empty regime choice leaves the one stored with the declaration, "1".
        QTest::newRow("IE, regime escolhido") << lista::Ie << "5" << QByteArray("000000191234567") << QByteArray("5");
        QTest::newRow("recibo, regime gravado")
            << dlgReciboDe(lista::Ie) << "" << dlgReciboDe(lista::Ie).toLatin1() << QByteArray("1");
    }
    void reciboAceito()
    {
        QFETCH(QString, teclas);
        QFETCH(QString, regimeEscolhido);
        QFETCH(QByteArray, reciboNoArquivo);
        QFETCH(QByteArray, regimeNoArquivo);
        pelk::Contexto::atual().definirRegime(pelk::regimeDe(regimeEscolhido));
        abrir();
        digitar(teclas);
        QTest::mouseClick(gerar(), Qt::LeftButton);

        QVERIFY2(msgs().textos().isEmpty(), qPrintable(msgs().textos().join(QLatin1Char('|'))));
        QCOMPARE(entregas.chamadas, 1);
        // From byte 13 the header holds the IE (9), the period (6), the type (1) and the receipt
        // (15), 31 bytes in all.
        QCOMPARE(entregas.linhas.value(0).mid(13, 31), "1912345672015071" + reciboNoArquivo);
        QCOMPARE(entregas.linhas.value(1).left(1), QByteArray("S"));
        // The regime is byte 152 of the second line, which must start with "S".
        QCOMPARE(entregas.linhas.value(1).mid(152, 1), regimeNoArquivo);
        QCOMPARE(entregas.ie, lista::IeNumero);
        QCOMPARE(entregas.periodo, *Periodo::deNumero(201507));
        QCOMPARE(entregas.tipo, TipoDeclaracao::Original);
        QCOMPARE(entregas.pasta, QDir::toNativeSeparators(pasta));
        QCOMPARE(entregas.botoesDurante, (QList<bool>{false, false}));
        QCOMPARE(arquivosNaPasta(), QStringList());

        QVERIFY(dlg->isVisible());
        QVERIFY(gerar()->isEnabled());
        QVERIFY(sair()->isEnabled());
        QCOMPARE(recargas, 1);
        // The box may show the display form once focus has moved to the button, so its digits are
        // compared after ModPelk::tiratudo.
        QCOMPARE(ModPelk::tiratudo(caixa()->text(), 0), teclas);

        // A second click, without retyping, generates and reloads again.
        QTest::mouseClick(gerar(), Qt::LeftButton);
        QCOMPARE(entregas.chamadas, 2);
        QCOMPARE(entregas.linhas.value(0).mid(13, 31), "1912345672015071" + reciboNoArquivo);
        QCOMPARE(recargas, 2);
    }

    // Whatever the writer met, the buttons come back with the normal pointer and the list is
    // reloaded; the writer has told the user itself.
    void escritorFalhou_data()
    {
        QTest::addColumn<bool>("pastaRemovida");
        QTest::addColumn<QStringList>("mensagens");
        QTest::addColumn<int>("chamadas");
        // A refused hand-over adds no message here. A removed folder gives the disk error before
        // entregar is ever called. Both cases reload once.
        QTest::newRow("entrega recusada") << false << QStringList() << 1;
        QTest::newRow("pasta removida") << true << QStringList{QStringLiteral("Erro na Unidade de disco")} << 0;
    }
    void escritorFalhou()
    {
        QFETCH(bool, pastaRemovida);
        QFETCH(QStringList, mensagens);
        QFETCH(int, chamadas);
        entregas.resposta = false;
        abrir();
        if (pastaRemovida)
            QVERIFY(QDir(pasta).removeRecursively());
        digitar(lista::Ie);
        QTest::mouseClick(gerar(), Qt::LeftButton);
        QCOMPARE(msgs().textos(), mensagens);
        QCOMPARE(entregas.chamadas, chamadas);
        QVERIFY(gerar()->isEnabled());
        QVERIFY(sair()->isEnabled());
        // No override cursor may be left behind after a failed run.
        QVERIFY(!QApplication::overrideCursor());
        QCOMPARE(recargas, 1);
        QVERIFY(dlg->isVisible());
    }

    // Digits and Backspace only, 15 digits at most.
    void teclas_data()
    {
        QTest::addColumn<QString>("teclas");
        QTest::addColumn<QString>("texto");
        // Letters, blanks and punctuation are dropped, the 16th digit is ignored, and Backspace
        // frees room for a new digit.
        QTest::newRow("letras, brancos e pontuação caem") << "1a2 3.4-5,B/" << "12345";
        QTest::newRow("o 16º dígito não entra") << "1234567890123456" << "123456789012345";
        QTest::newRow("Backspace com 15 dígitos") << "123456789012345\b\b9" << "12345678901239";
    }
    void teclas()
    {
        QFETCH(QString, teclas);
        QFETCH(QString, texto);
        abrir();
        digitar(teclas);
        QCOMPARE(caixa()->text(), texto);
    }

    // A paste brings digits only, 15 at most; anything else is refused whole.
    void colar_data()
    {
        QTest::addColumn<QString>("antes");
        QTest::addColumn<QString>("colado");
        QTest::addColumn<QString>("depois");
        // A masked number is refused whole, leaving the box empty. A paste that would pass 15
        // digits leaves the earlier text untouched.
        QTest::newRow("dígitos") << "" << "191234567" << "191234567";
        QTest::newRow("com máscara") << "" << "19.123.456-7" << "";
        QTest::newRow("passaria de 15") << "1234567890" << "123456" << "1234567890";
    }
    void colar()
    {
        QFETCH(QString, antes);
        QFETCH(QString, colado);
        QFETCH(QString, depois);
        abrir();
        digitar(antes);
        QGuiApplication::clipboard()->setText(colado);
        QTest::keyClick(caixa(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(caixa()->text(), depois);
    }

    // Enter goes to "Gerar"; leaving the box shows the display form, coming back the digits.
    void mascara_data()
    {
        QTest::addColumn<QString>("teclas");
        QTest::addColumn<QString>("exibido");
        // Nine digits take the IE mask and 15 take the receipt mask. Other lengths are shown as
        // typed.
        QTest::newRow("IE") << "191234567" << "19.123.456-7";
        QTest::newRow("recibo") << "712345678901233" << "71234567890123-3";
        QTest::newRow("outro tamanho") << "12345" << "12345";
    }
    void mascara()
    {
        QFETCH(QString, teclas);
        QFETCH(QString, exibido);
        abrir();
        digitar(teclas);
        // Return moves focus to "Gerar" without generating, so no hand-over is called.
        QTest::keyClick(caixa(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), gerar());
        QCOMPARE(caixa()->text(), exibido);
        QCOMPARE(entregas.chamadas, 0);
        // Focus gained by Tab brings back the bare digits.
        caixa()->setFocus(Qt::TabFocusReason);
        QCOMPARE(caixa()->text(), teclas);
    }

    // Its caption, no close box, and the window's close does nothing; "Cancelar" ends it, and so
    // does Escape. The main window's header strip is hidden while it shows.
    void saidaPorCancelar_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Cancelar") << false;
        QTest::newRow("Escape") << true;
    }
    void saidaPorCancelar()
    {
        QFETCH(bool, escape);
        int ocultar = 0;
        int mostrar = 0;
        // The two header services are registered by name, and each call is counted.
        servicos::registrar(servicos::nomes::OcultarCabecalho, [&](QWidget *) { ++ocultar; });
        servicos::registrar(servicos::nomes::MostrarCabecalho, [&](QWidget *) { ++mostrar; });
        abrir();
        QCOMPARE(dlg->windowTitle(), QStringLiteral("PELK Eletrônica - Versão 2.1.6"));
        QVERIFY(!(dlg->windowFlags() & (Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint | Qt::WindowSystemMenuHint)));
        QCOMPARE(ocultar, 1);
        QCOMPARE(mostrar, 0);

        // close() returns false, and the header strip stays hidden.
        QVERIFY(!dlg->close());
        QVERIFY(dlg->isVisible());
        QCOMPARE(mostrar, 0);

        if (escape) {
            // Escape still rejects the dialog when the box holds text.
            digitar(QStringLiteral("123"));
            QTest::keyClick(caixa(), Qt::Key_Escape);
        } else {
            QTest::mouseClick(sair(), Qt::LeftButton);
        }
        QVERIFY(!dlg->isVisible());
        QCOMPARE(dlg->result(), int(QDialog::Rejected));
        QCOMPARE(mostrar, 1);
        QCOMPARE(entregas.chamadas, 0);
        QCOMPARE(msgs().textos(), QStringList());
    }

    // Escape pressed while the file is being written and handed over does not take the dialog
    // away: the run ends and the dialog stays for the next one.
    void escapeDuranteAGravacao()
    {
        abrir();
        bool abertoDurante = false;
        // Escape is pressed from inside entregar, that is, while the hand-over runs.
        entregas.lerBotoes = [this, &abertoDurante] {
            QTest::keyClick(caixa(), Qt::Key_Escape);
            abertoDurante = dlg->isVisible();
            return QList<bool>{gerar()->isEnabled(), sair()->isEnabled()};
        };
        digitar(lista::Ie);
        QTest::mouseClick(gerar(), Qt::LeftButton);
        QCOMPARE(entregas.chamadas, 1);
        QVERIFY(abertoDurante);
        QVERIFY(dlg->isVisible());
        QCOMPARE(recargas, 1);
        QVERIFY(sair()->isEnabled());
    }

    // The whole dialog fits a 1366x768 screen, and a 50-letter name shows whole.
    void cabeNaTela()
    {
        abrir(QStringLiteral("19.123.456-7-DISTRIBUIDORA DE MATERIAIS DE CONSTRUCAO NORTE LTD"));
        QVERIFY2(dlg->frameGeometry().width() <= 1366 && dlg->frameGeometry().height() <= 768,
                 qPrintable(QStringLiteral("%1x%2").arg(dlg->width()).arg(dlg->height())));
        // Each label's text must fit inside its contents width, each button must be at least its
        // size hint, and each line edit must fit its text.
        for (QLabel *l : dlg->findChildren<QLabel *>())
            QVERIFY2(l->fontMetrics().horizontalAdvance(l->text()) <= l->contentsRect().width(), qPrintable(l->text()));
        for (QPushButton *b : dlg->findChildren<QPushButton *>())
            QVERIFY2(b->width() >= b->sizeHint().width(), qPrintable(b->text()));
        for (QLineEdit *e : dlg->findChildren<QLineEdit *>()) {
            // Empty edits get a receipt's display form before measuring, so they are checked
            // against a full-length number.
            if (e->text().isEmpty())
                e->setText(QStringLiteral("71234567890123-3"));
            QVERIFY2(larguraPara(e, e->text()) <= e->width(), qPrintable(e->objectName()));
        }
    }
};

PELK_TESTE(TstDec0010)
#include "tst_dec0010.moc"
