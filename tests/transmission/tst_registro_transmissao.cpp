// The two entries the transmission subsystem registers, reached from a real declaration list:
// the backup copy written in the list's folder, and the generation dialog run modal over the
// list with the list's declaration.
#include "ProgramaTestes.h"
#include "ApoioLista.h"
#include "Config.h"
#include "Contexto.h"
#include "DEC0010.h"
#include "Dec0004.h"
#include "EntregaArquivo.h"
#include "Erro.h"
#include "ListView.h"
#include "ModPelk.h"
#include "NomesServicos.h"
#include "PELK_Arquivo.h"
#include "PelkTeste.h"
#include "RegistroTransmissao.h"
#include "Servicos.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>
#include <QtTest>

using namespace pelk;
using namespace pelk::transmissao;
namespace lista = pelk::teste::lista;
namespace nomes = pelk::servicos::nomes;

namespace {

// What the hand-over got; `aoEntregar` runs meanwhile.
struct RegEntregas {
    int chamadas = 0;
    QByteArray cabecalho;
    std::function<void()> aoEntregar;
};

class RegEntregaFalsa : public EntregaArquivo {
public:
    explicit RegEntregaFalsa(RegEntregas &r) : m_r(r) {}
    bool entregar(const QString &caminhoTexto, qint64, const Periodo &, const QString &, TipoDeclaracao) override
    {
        ++m_r.chamadas;
        QFile f(caminhoTexto);
        if (f.open(QIODevice::ReadOnly))
            m_r.cabecalho = f.readLine().trimmed();
        if (m_r.aoEntregar)
            m_r.aoEntregar();
        return true;
    }

private:
    RegEntregas &m_r;
};

// What the test saw of the dialog while it was open.
struct RegVisto {
    bool aberto = false;
    QString contribuinte, periodo, tipo;
    bool listaVisivel = true;
    int linhasAntes = -1, linhasDepois = -1;
    bool abertoAposGerar = false;
};

}  // namespace

class TstRegistroTransmissao : public QObject {
    Q_OBJECT
    std::unique_ptr<teste::Ambiente> amb;
    QPointer<Dec0004> form;
    RegEntregas entregas;
    QString pasta;

    GravadorMensagens &msgs() { return amb->mensagens(); }
    template <class T>
    T *w(QWidget *dono, const char *nome)
    {
        T *x = dono->findChild<T *>(QLatin1String(nome));
        if (!x)
            qFatal("no control %s", nome);
        return x;
    }
    FabricaEntrega fabrica()
    {
        return [this] { return std::make_unique<RegEntregaFalsa>(entregas); };
    }
    void abrirLista()
    {
        delete form;
        form = new Dec0004;
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
    }
    void escolher(const QString &regime, const QString &periodo)
    {
        auto *r = w<QComboBox>(form, "CmbRegime");
        r->setCurrentIndex(r->findText(regime));
        w<QLineEdit>(form, "Txt_Periodo")->setText(periodo);
        w<QComboBox>(form, "CmbTipo")->setCurrentIndex(0);
    }
    // Opens the folder in a form's tree, as the user does.
    void abrirPasta(QWidget *dono)
    {
        auto *arvore = w<QTreeView>(dono, "drtDestino");
        arvore->setCurrentIndex(qobject_cast<QFileSystemModel *>(arvore->model())->index(pasta));
    }

private slots:
    void init()
    {
        amb = std::make_unique<teste::Ambiente>();
        QVERIFY(amb->abrirBancoNovo());
        servicos::limpar();
        // The main window's tiling, which the list asks for after the dialog.
        servicos::registrar(nomes::LadoALado, [](QWidget *) {});
        fixarHoje(QDate(2015, 7, 15));
        lista::contribuinte();
        Contexto::atual().limpar();
        teste::definirContribuinte(lista::Ie);
        pelk::Contexto::atual().definirRegime(std::nullopt);
        entregas = RegEntregas();
        pasta = QDir::home().filePath(QStringLiteral("saida"));
        QVERIFY(QDir().mkpath(pasta));
        msgs().limpar();
    }
    void cleanup()
    {
        delete form;
        servicos::limpar();
        fixarHoje(QDate());
        amb.reset();
    }

    // Once registered, the list's two buttons are on; a second registration is a fault.
    void registroLigaOsBotoes()
    {
        registrar(fabrica());
        abrirLista();
        QVERIFY(w<QPushButton>(form, "Command3")->isEnabled());
        QVERIFY(w<QPushButton>(form, "cmdCopiaSeguranca")->isEnabled());
        QVERIFY_THROWS_EXCEPTION(Erro, registrar(fabrica()));
    }

    // Both entries work for the declaration list only.
    void outroChamador_data()
    {
        QTest::addColumn<int>("entrada");
        QTest::addColumn<bool>("semPai");
        QTest::newRow("geração, outra janela") << int(nomes::GeracaoArquivo) << false;
        QTest::newRow("geração, sem janela") << int(nomes::GeracaoArquivo) << true;
        QTest::newRow("cópia, outra janela") << int(nomes::CopiaSeguranca) << false;
    }
    void outroChamador()
    {
        QFETCH(int, entrada);
        QFETCH(bool, semPai);
        registrar(fabrica());
        QWidget outra;
        QVERIFY_THROWS_EXCEPTION(Erro, servicos::executar(servicos::Entrada(entrada), semPai ? nullptr : &outra));
        QCOMPARE(entregas.chamadas, 0);
    }

    // The copy button writes the .pelk file of the chosen declaration, with the chosen regime,
    // in the folder opened in the list; the list tells how it went.
    void copiaPelaLista_data()
    {
        QTest::addColumn<bool>("pastaExiste");
        QTest::addColumn<QStringList>("mensagens");
        QTest::newRow("gravada") << true
                                 << QStringList{QStringLiteral("Procedimento de Cópia de Seguranção realizado com Sucesso!")};
        QTest::newRow("pasta removida") << false
                                        << QStringList{QStringLiteral("Erro na Unidade de disco"),
                                                       QStringLiteral("Procedimento de Cópia de Seguranção Falhou!")};
    }
    void copiaPelaLista()
    {
        QFETCH(bool, pastaExiste);
        QFETCH(QStringList, mensagens);
        lista::cabecalho(QStringLiteral("201507"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"));
        registrar(fabrica());
        abrirLista();
        abrirPasta(form);
        QCOMPARE(w<QLineEdit>(form, "txtDestino")->text(), QDir::toNativeSeparators(pasta));
        if (!pastaExiste)
            QVERIFY(QDir(pasta).removeRecursively());
        escolher(QStringLiteral("5 - SIMPLES NACIONAL"), QStringLiteral("07/2015"));
        QTest::mouseClick(w<QPushButton>(form, "cmdCopiaSeguranca"), Qt::LeftButton);

        QCOMPARE(msgs().textos(), mensagens);
        const QString copia =
            QDir(pasta).filePath(PELK_Arquivo::nomeCopia(lista::chave(QStringLiteral("201507"), QStringLiteral("1"))));
        QCOMPARE(QFile::exists(copia), pastaExiste);
        if (pastaExiste) {
            QFile f(copia);
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QList<QByteArray> linhas = f.readAll().split('\n');
            QCOMPARE(linhas.value(1).left(1), QByteArray("S"));
            QCOMPARE(linhas.value(1).mid(152, 1), QByteArray("5"));
        }
        QCOMPARE(entregas.chamadas, 0);
    }

    // "Gerar Arquivo" opens the dialog modal over the hidden list with the taxpayer of the
    // header strip and the list's period and type; a generation reloads the list under the open
    // dialog; "Cancelar" brings the list back.
    void geracaoPelaLista()
    {
        lista::cabecalho(QStringLiteral("201505"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"),
                         lista::Ie, QStringLiteral("216"));
        teste::executar(QStringLiteral("INSERT INTO PELK_Itens_Declaracao VALUES (%1, '201505', '1', 40, 1000)")
                            .arg(lista::Ie));
        // A declaration that appears while the file is handed over shows in the reloaded list.
        entregas.aoEntregar = [] {
            lista::cabecalho(QStringLiteral("201504"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"));
        };
        registrar(fabrica());
        abrirLista();
        escolher(QStringLiteral("1 - NORMAL"), QStringLiteral("05/2015"));
        auto *listView = w<ListView>(form, "ListView1");

        RegVisto visto;
        // The checks let events run before the dialog opens: wait for it a while.
        int tentativas = 0;
        std::function<void()> noDialogo = [&] {
            auto *d = qobject_cast<DEC0010 *>(QApplication::activeModalWidget());
            if (!d) {
                if (++tentativas < 200)
                    QTimer::singleShot(10, this, noDialogo);
                return;
            }
            visto.aberto = true;
            visto.contribuinte = w<QLineEdit>(d, "TxtContribuinte")->text();
            visto.periodo = w<QLineEdit>(d, "TxtPeriodo")->text();
            visto.tipo = w<QLineEdit>(d, "TxtTipo")->text();
            visto.listaVisivel = form->isVisible();
            abrirPasta(d);
            w<QLineEdit>(d, "txtNRecibo")->setText(lista::Ie);
            visto.linhasAntes = listView->rowCount();
            w<QPushButton>(d, "CmdGerar")->click();
            visto.linhasDepois = listView->rowCount();
            visto.abertoAposGerar = d->isVisible();
            w<QPushButton>(d, "CmdSair")->click();
        };
        QTimer::singleShot(0, this, noDialogo);
        QTest::mouseClick(w<QPushButton>(form, "Command3"), Qt::LeftButton);

        QVERIFY(visto.aberto);
        QCOMPARE(visto.contribuinte, lista::Cabecalho);
        QCOMPARE(visto.periodo, QStringLiteral("05/2015"));
        QCOMPARE(visto.tipo, QStringLiteral("1 - ORIGINAL"));
        QVERIFY(!visto.listaVisivel);
        QVERIFY2(msgs().textos().isEmpty(), qPrintable(msgs().textos().join(QLatin1Char('|'))));
        QCOMPARE(entregas.chamadas, 1);
        QCOMPARE(entregas.cabecalho.mid(13, 31), QByteArray("1912345672015051000000191234567"));
        QCOMPARE(visto.linhasDepois, visto.linhasAntes + 1);
        QVERIFY(visto.abertoAposGerar);
        QVERIFY(form->isVisible());
        QVERIFY(!QApplication::activeModalWidget());
    }
};

PELK_TESTE(TstRegistroTransmissao)
#include "tst_registro_transmissao.moc"
