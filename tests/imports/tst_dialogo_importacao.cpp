// The import dialog driven through its named controls: a backup copy chosen in its folder and
// imported into a fresh database, a refused file that leaves nothing behind, a cancel in the
// middle of an import, the Sintegra form's regime box, and the registration of the entries.
#include "ProgramaTestes.h"
#include "Config.h"
#include "DialogoImportacao.h"
#include "Erro.h"
#include "ImportacaoSintegra.h"
#include "ModPelk.h"
#include "NomesServicos.h"
#include "PELK_Arquivo.h"
#include "ConducaoDialogoImportacao.h"
#include "PelkTeste.h"
#include "Servicos.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeView>
#include <QPointer>
#include <QtTest>

using namespace pelk;
using namespace pelk::importacao;
using pelk::transmissao::PELK_Arquivo;

namespace {

const QString DlgImpSucesso = QStringLiteral("Arquivo Importado com sucesso!");

// A declaration of the valid IE 281234566 with one invoice, as a backup copy writes it.
void dlgImpGuardarDeclaracao()
{
    teste::executar("INSERT INTO PELK_DECLARACAO (IE, PERIODO, TIPO_DECLARACAO, ESTADO, REGIME) VALUES"
                    " (281234566, '201508', '1', 'A', '1')");
    teste::executar("INSERT INTO PELK_CONTRIBUINTE (IE, [CNPJ/CPF], NOME, DDDFONE, NUMFONE, DDDFAX, NUMFAX, EMAIL,"
                    " TIPO, ECF, PRESTADOR, KOMR, CNAE, FECOPESPECIAL) VALUES (281234566, '12345678000195',"
                    " 'PADARIA TESTE', '085', '32345678', NULL, NULL, 'a@b.com.br', '1', '2', '2', '0', '4120400', '2')");
    teste::executar("INSERT INTO PELK_NOTAS_FISCAIS (IE, PERIODO, TIPO_DECLARACAO, TIPO, NUM_NOTA, MODELO, SERIE,"
                    " SUB_SERIE, CFOP, DATAEMISSAO, DATAENTRADA, CANCELADA, UF_REMET_DEST, CNPJ_REMET_DEST,"
                    " VAL_TOT_NOTA, VAL_TOT_MERC, VAL_BASE_CALCULO, VAL_ICMS_CALC, VAL_ISENTAS, VAL_OUTRAS,"
                    " VAL_ALIQUOTA, VAL_BASE_SUBST, VAL_ICMS_SUBST, VAL_DESP_ACESSORIAS, VAL_FRETE, VAL_IPI,"
                    " VAL_IPI_ISENTOS, VAL_IPI_OUTROS) VALUES (281234566, '201508', '1', '1', 1510, '55', '1', '',"
                    " 1102, '2015-08-03', '2015-08-04', '0', 'CE', '11222333000181', 1234.56, 1200, 1000.1,"
                    " 170.02, 0, 234.46, 17, 0, 0, 0, 34.56, 12.3, 0, 0)");
}

// A Sintegra file of the taxpayer 190000015 (08/2015) with one series-D register; without its
// register 10 when `semRegistro10`.
QByteArray dlgImpSintegra(bool semRegistro10)
{
    const auto linha = [](std::initializer_list<std::pair<int, QByteArray>> pecas) {
        QByteArray l(126, ' ');
        for (const auto &p : pecas)
            l.replace(p.first - 1, p.second.size(), p.second);
        return l + "\r\n";
    };
    const QByteArray dez = linha({{1, "10"}, {3, "12345678000195"}, {17, "190000015"}, {31, "PADARIA"}, {66, "CIDADE"},
                                  {96, "QX"}, {98, "0085123456"}, {108, "20150801"}, {116, "20150831"}, {124, "3"},
                                  {125, "3"}, {126, "1"}});
    const QByteArray serieD = linha({{1, "61"}, {31, "20150802"}, {39, "02"}, {41, "D"}, {44, "1"}, {46, "000045"},
                                     {52, "000120"}, {58, "0000000009999"}, {71, "0000000008000"},
                                     {84, "000000001360"}, {96, "0000000000000"}, {109, "0000000001999"},
                                     {122, "1700"}});
    return (semRegistro10 ? QByteArray() : dez) + serieD;
}

int dlgImpDeclaracoes()
{
    return teste::contar("SELECT COUNT(*) FROM PELK_DECLARACAO");
}

}  // namespace

class TstDialogoImportacao : public QObject {
    Q_OBJECT
    std::unique_ptr<teste::Ambiente> amb;
    std::unique_ptr<QTemporaryDir> pasta;

    // A backup copy of the fixture declaration in the test folder, the database emptied again.
    QString copiaDeSeguranca()
    {
        fixarHoje(QDate(2026, 1, 5));
        dlgImpGuardarDeclaracao();
        PELK_Arquivo escritor;
        const ChaveDeclaracao chave{281234566, *Periodo::deNumero(201508), TipoDeclaracao::Original};
        if (!escritor.Gerar_Backup(pasta->path(), chave, Regime::Normal))
            qWarning() << "cópia não gravada";
        amb->apagarBanco();
        if (!amb->abrirBancoNovo())
            qWarning() << "banco não aberto";
        const QStringList nomes = QDir(pasta->path()).entryList({QStringLiteral("*.pelk")}, QDir::Files);
        return nomes.value(0);
    }

    QWidget *abrirFormulario(servicos::Entrada entrada)
    {
        servicos::executar(entrada, nullptr);
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == servicos::nome(entrada) && w->isVisible())
                return w;
        return nullptr;
    }

private slots:
    void init()
    {
        amb = std::make_unique<teste::Ambiente>();
        QVERIFY(amb->abrirBancoNovo());
        pasta = std::make_unique<QTemporaryDir>();
        QVERIFY(pasta->isValid());
        servicos::limpar();
    }
    void cleanup()
    {
        // A window may own another top-level one (its dialog), which goes with it: only what is
        // still there is deleted.
        QList<QPointer<QWidget>> janelas;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName().startsWith(QLatin1String("dec00")))
                janelas.append(w);
        for (const QPointer<QWidget> &w : janelas)
            delete w.data();
        servicos::limpar();
        fixarHoje(QDate());
        pasta.reset();
        amb.reset();
    }

    // The road of one import from the main window's entry: the folder shows the copy (and not
    // other files), a click enables "&Importar", the import lands the declaration in state "0",
    // and the dialog stays with the same file chosen; opening another folder drops the choice.
    void importaCopiaEscolhida()
    {
        const QString copia = copiaDeSeguranca();
        QVERIFY(!copia.isEmpty());
        QFile outro(QDir(pasta->path()).filePath(QStringLiteral("outro.txt")));
        QVERIFY(outro.open(QIODevice::WriteOnly));
        outro.close();
        QVERIFY(QDir(pasta->path()).mkdir(QStringLiteral("vazia")));

        registrarImportacoes();
        QWidget *form = abrirFormulario(servicos::nomes::ImportacaoDeclaracao);
        QVERIFY(form);
        QCOMPARE(form->windowTitle(), ModPelk::TituloPrograma);
        auto *importar = teste::dialogo::controle<QPushButton>(form, "CmdImportar");
        auto *arquivo = teste::dialogo::controle<QLineEdit>(form, "TxtArquivo");
        QVERIFY(!importar->isEnabled());

        teste::dialogo::abrirPasta(form, pasta->path());
        QCOMPARE(teste::dialogo::arquivos(form), QStringList{copia});
        QVERIFY(!importar->isEnabled());
        QVERIFY(teste::dialogo::clicarArquivo(form, copia));
        QCOMPARE(arquivo->text(), copia);
        QVERIFY(importar->isEnabled());
        QVERIFY(teste::dialogo::controle<QLabel>(form, "Label1")->isVisible());

        QTest::mouseClick(importar, Qt::LeftButton);
        QCOMPARE(amb->mensagens().textos(), QStringList{DlgImpSucesso});
        QCOMPARE(teste::valor("SELECT ESTADO FROM PELK_DECLARACAO WHERE IE = 281234566 AND PERIODO = '201508'"
                              " AND TIPO_DECLARACAO = '1'"),
                 QStringLiteral("0"));
        QCOMPARE(teste::contar("SELECT COUNT(*) FROM PELK_NOTAS_FISCAIS WHERE NUM_NOTA = 1510"), 1);
        QVERIFY(form->isVisible());
        QCOMPARE(arquivo->text(), copia);
        QVERIFY(importar->isEnabled());
        QVERIFY(!teste::dialogo::controle<QProgressBar>(form, "Medidor")->isVisible());

        // A folder without a matching file: nothing to choose, nothing to import.
        teste::dialogo::abrirPasta(form, QDir(pasta->path()).filePath(QStringLiteral("vazia")));
        QCOMPARE(teste::dialogo::arquivos(form), QStringList());
        QVERIFY(arquivo->text().isEmpty());
        QVERIFY(!importar->isEnabled());
        QVERIFY(!arquivo->isVisible());

        // "&Cancelar" closes the form; the next opening starts with no file chosen.
        QPointer<QWidget> aberto(form);
        QTest::mouseClick(teste::dialogo::controle<QPushButton>(form, "CmdSair"), Qt::LeftButton);
        QTRY_VERIFY(!aberto);
        form = abrirFormulario(servicos::nomes::ImportacaoDeclaracao);
        QVERIFY(form);
        QVERIFY(teste::dialogo::controle<QLineEdit>(form, "TxtArquivo")->text().isEmpty());
        QVERIFY(!teste::dialogo::controle<QPushButton>(form, "CmdImportar")->isEnabled());
    }

    // A file refused at one of its lines: the box names the line and the field, and neither the
    // declaration nor the taxpayer nor any row of the lines before lands.
    void arquivoRecusadoNaoDeixaNada()
    {
        const QString copia = copiaDeSeguranca();
        const QString caminho = QDir(pasta->path()).filePath(copia);
        QFile f(caminho);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QList<QByteArray> linhas = f.readAll().split('\n');
        f.close();
        int linhaNota = -1;
        for (int i = 0; i < linhas.size(); ++i)
            if (linhas[i].startsWith('N'))
                linhaNota = i;
        QVERIFY(linhaNota > 1);
        linhas[linhaNota][59] = 'X';
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(linhas.join('\n'));
        f.close();

        DialogoImportacao form(DialogoImportacao::Formulario::Declaracao,
                               [](const QString &c, const QString &, const Progresso &p) {
                                   return importarArquivoDeclaracao(c, p);
                               });
        form.show();
        teste::dialogo::abrirPasta(&form, pasta->path());
        QVERIFY(teste::dialogo::clicarArquivo(&form, copia));
        QTest::mouseClick(teste::dialogo::controle<QPushButton>(&form, "CmdImportar"), Qt::LeftButton);

        const auto &caixas = amb->mensagens().mostradas();
        QCOMPARE(caixas.size(), 1);
        const QString esperado = QStringLiteral("linha %1").arg(linhaNota + 1);
        QVERIFY2(caixas[0].texto.contains(esperado), qPrintable(caixas[0].texto));
        QVERIFY2(caixas[0].texto.contains(QLatin1String("VAL_TOT_NOTA")), qPrintable(caixas[0].texto));
        QCOMPARE(caixas[0].icone, Icone::Informacao);
        QCOMPARE(dlgImpDeclaracoes(), 0);
        QCOMPARE(teste::contar("SELECT COUNT(*) FROM PELK_CONTRIBUINTE WHERE IE = 281234566"), 0);
        QVERIFY(!teste::dialogo::controle<QProgressBar>(&form, "Medidor")->isVisible());
    }

    // The boxes that end an import, as the user sees them. A declaration that already exists is a
    // warning with the exclamation icon in both declaration imports (the declaration file's then
    // fails its line with the information icon); a Sintegra file without register 10 ends with
    // the taxpayer's missing registration; a byte that is no character of the code page fails its
    // line. Each box is "icon|start of its text"; `declaracoes` what the database holds after.
    void caixasAoFim_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QStringList>("caixas");
        QTest::addColumn<int>("declaracoes");
        QTest::newRow("declaração PELK já existente")
            << "pelk repetido"
            << QStringList{"exclamação|Declaração já exite na Base de Dados, não pode ser Importada",
                           "informação|Erro na Importação do Arquivo, linha 2\rSerão removidas as informações já"
                           " importadas"}
            << 1;
        QTest::newRow("Sintegra já existente")
            << "sintegra repetido"
            << QStringList{"exclamação|Declaração já exite na Base de Dados. Para importar novamente é necessário \r"
                           "excluir a declaração correspondente da Base de Dados"}
            << 1;
        QTest::newRow("Sintegra sem registro 10")
            << "sintegra sem 10"
            << QStringList{"informação|    Arquivo não poderá ser importado devido o \rcontribuinte não possui"
                           " inscrição no ARDENA"}
            << 0;
        QTest::newRow("byte fora do código de página")
            << "pelk com 0x8D"
            << QStringList{"informação|Erro na Importação do Arquivo, linha 2\rSerão removidas as informações já"
                           " importadas\rCampo NOME: caractere inválido na posição 25"}
            << 0;
    }
    void caixasAoFim()
    {
        QFETCH(QString, caso);
        QFETCH(QStringList, caixas);
        const bool sintegra = caso.startsWith(QLatin1String("sintegra"));
        QString nome = QStringLiteral("SINTEGRA.TXT");
        if (sintegra) {
            QFile f(QDir(pasta->path()).filePath(nome));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(dlgImpSintegra(caso.endsWith(QLatin1String("sem 10"))));
        } else {
            nome = copiaDeSeguranca();
            if (caso.endsWith(QLatin1String("0x8D"))) {
                QFile f(QDir(pasta->path()).filePath(nome));
                QVERIFY(f.open(QIODevice::ReadWrite));
                QByteArray conteudo = f.readAll();
                const qsizetype s = conteudo.indexOf("\r\nS");
                QVERIFY(s > 0);
                conteudo[s + 2 + 24] = '\x8d';   // the first letter of the name
                QVERIFY(f.seek(0));
                f.write(conteudo);
            }
        }
        DialogoImportacao form(sintegra ? DialogoImportacao::Formulario::Sintegra
                                        : DialogoImportacao::Formulario::Declaracao,
                               [](const QString &c, const QString &regime, const Progresso &p) {
                                   return regime.isEmpty() ? importarArquivoDeclaracao(c, p)
                                                           : importarArquivoSintegra(c, regime, p);
                               });
        form.show();
        teste::dialogo::abrirPasta(&form, pasta->path());
        QVERIFY(teste::dialogo::clicarArquivo(&form, nome));
        if (sintegra)
            teste::dialogo::controle<QComboBox>(&form, "CmbRegime")->setCurrentIndex(0);
        auto *importar = teste::dialogo::controle<QPushButton>(&form, "CmdImportar");
        if (caso.endsWith(QLatin1String("repetido"))) {
            QTest::mouseClick(importar, Qt::LeftButton);
            QCOMPARE(amb->mensagens().textos(), QStringList{DlgImpSucesso});
            amb->mensagens().limpar();
        }
        QTest::mouseClick(importar, Qt::LeftButton);

        const QList<Mensagem> &mostradas = amb->mensagens().mostradas();
        QCOMPARE(mostradas.size(), caixas.size());
        for (int i = 0; i < caixas.size(); ++i) {
            const QString icone = caixas[i].section(QLatin1Char('|'), 0, 0);
            const QString texto = caixas[i].section(QLatin1Char('|'), 1);
            QVERIFY2(mostradas[i].texto.startsWith(texto), qPrintable(mostradas[i].texto));
            QCOMPARE(mostradas[i].icone, icone == QStringLiteral("exclamação") ? Icone::Exclamacao : Icone::Informacao);
            QCOMPARE(mostradas[i].titulo, QStringLiteral("Aviso do Sistema"));
        }
        QTEST(dlgImpDeclaracoes(), "declaracoes");
        if (caso.endsWith(QLatin1String("0x8D")) || caso.endsWith(QLatin1String("sem 10")))
            QCOMPARE(teste::contar("SELECT COUNT(*) FROM PELK_CONTRIBUINTE"), 0);
    }

    // "&Cancelar" pressed while the import runs stops it at its next line and rolls it back; the
    // form stays open, and nothing else of the form takes input meanwhile.
    void cancelarDuranteImportacao()
    {
        const QString copia = copiaDeSeguranca();
        QPointer<QWidget> formulario;
        bool importarDurante = true;
        bool medidorDurante = false;
        int chamadas = 0;
        auto *form = new DialogoImportacao(
            DialogoImportacao::Formulario::Declaracao,
            [&](const QString &c, const QString &, const Progresso &p) {
                return importarArquivoDeclaracao(c, [&](qint64 lidos, qint64 total) {
                    if (chamadas++ == 0) {
                        importarDurante = teste::dialogo::controle<QPushButton>(formulario, "CmdImportar")->isEnabled();
                        medidorDurante = teste::dialogo::controle<QProgressBar>(formulario, "Medidor")->isVisible();
                        QTest::mouseClick(teste::dialogo::controle<QPushButton>(formulario, "CmdSair"), Qt::LeftButton);
                    }
                    return p(lidos, total);
                });
            });
        formulario = form;
        form->show();
        teste::dialogo::abrirPasta(form, pasta->path());
        QVERIFY(teste::dialogo::clicarArquivo(form, copia));
        QTest::mouseClick(teste::dialogo::controle<QPushButton>(form, "CmdImportar"), Qt::LeftButton);

        QCOMPARE(chamadas, 1);
        QVERIFY(!importarDurante);
        QVERIFY(medidorDurante);
        QCOMPARE(dlgImpDeclaracoes(), 0);
        QCOMPARE(teste::contar("SELECT COUNT(*) FROM PELK_CONTRIBUINTE"), 0);
        QCOMPARE(amb->mensagens().mostradas().size(), 1);
        QVERIFY(!amb->mensagens().textos().contains(DlgImpSucesso));
        QApplication::processEvents();
        QVERIFY(formulario);
        QVERIFY(form->isVisible());
        QVERIFY(teste::dialogo::controle<QPushButton>(form, "CmdImportar")->isEnabled());
        delete form;
    }

    // The Sintegra form: its texts and pattern, the regime box empty at start, no import without
    // a regime, and the regime's first character handed to the import.
    void formularioSintegra()
    {
        QFile txt(QDir(pasta->path()).filePath(QStringLiteral("SINTEGRA.TXT")));
        QVERIFY(txt.open(QIODevice::WriteOnly));
        txt.write("10\r\n");
        txt.close();
        QFile pelk(QDir(pasta->path()).filePath(QStringLiteral("D1.pelk")));
        QVERIFY(pelk.open(QIODevice::WriteOnly));
        pelk.close();

        QStringList regimes;
        QStringList caminhos;
        DialogoImportacao form(DialogoImportacao::Formulario::Sintegra,
                               [&](const QString &c, const QString &regime, const Progresso &) {
                                   caminhos << c;
                                   regimes << regime;
                                   Resultado r;
                                   r.fim = FimImportacao::Sucesso;
                                   r.mensagem = DlgImpSucesso;
                                   return r;
                               });
        form.show();
        QCOMPARE(form.objectName(), QStringLiteral("dec0008"));
        QCOMPARE(teste::dialogo::controle<QLabel>(&form, "Label5")->text(), QStringLiteral("Importação de Arquivo Sintegra"));
        auto *regime = teste::dialogo::controle<QComboBox>(&form, "CmbRegime");
        QCOMPARE(regime->currentIndex(), -1);
        QCOMPARE(regime->count(), 7);
        QCOMPARE(regime->itemText(6), QStringLiteral("7 - ATACADISTA SAIDAS"));
        const QSize tamanho = form.sizeHint();
        QVERIFY2(tamanho.width() <= 1366 && tamanho.height() <= 700,
                 qPrintable(QStringLiteral("%1x%2").arg(tamanho.width()).arg(tamanho.height())));

        teste::dialogo::abrirPasta(&form, pasta->path());
        QCOMPARE(teste::dialogo::arquivos(&form), QStringList{QStringLiteral("SINTEGRA.TXT")});
        QVERIFY(teste::dialogo::clicarArquivo(&form, QStringLiteral("SINTEGRA.TXT")));
        auto *importar = teste::dialogo::controle<QPushButton>(&form, "CmdImportar");
        QTest::mouseClick(importar, Qt::LeftButton);
        QCOMPARE(amb->mensagens().textos(), QStringList{QStringLiteral("Informe o Regime de Apuração do contribuinte")});
        QCOMPARE(amb->mensagens().mostradas()[0].icone, Icone::Critico);
        QVERIFY(caminhos.isEmpty());

        amb->mensagens().limpar();
        regime->setCurrentIndex(regime->findText(QStringLiteral("4 - CONSTRUTORA")));
        QTest::mouseClick(importar, Qt::LeftButton);
        QCOMPARE(regimes, QStringList{QStringLiteral("4")});
        QCOMPARE(caminhos, QStringList{QDir::toNativeSeparators(txt.fileName())});
        QCOMPARE(amb->mensagens().textos(), QStringList{DlgImpSucesso});
    }

    // In the main window's area the form is a child window without a close button, and opening
    // the entry again brings the open form forward instead of a second one.
    void janelaFilhaUnica()
    {
        registrarImportacoes();
        QMdiArea area;
        area.resize(1366, 700);
        area.show();
        servicos::executar(servicos::nomes::ImportacaoDeclaracao, &area);
        servicos::executar(servicos::nomes::ImportacaoDeclaracao, &area);
        const QList<QMdiSubWindow *> janelas = area.subWindowList();
        QCOMPARE(janelas.size(), 1);
        QCOMPARE(janelas[0]->widget()->objectName(), QStringLiteral("dec0012"));
        QVERIFY(!(janelas[0]->windowFlags() & Qt::WindowCloseButtonHint));
        QVERIFY(!(janelas[0]->windowFlags() & Qt::WindowSystemMenuHint));
        QTest::mouseClick(teste::dialogo::controle<QPushButton>(janelas[0], "CmdSair"), Qt::LeftButton);
        QTRY_VERIFY(area.subWindowList().isEmpty());
    }

    // Both import entries are registered once.
    void registroDasEntradas()
    {
        QVERIFY(!servicos::disponivel(servicos::nomes::ImportacaoDeclaracao));
        QVERIFY(!servicos::disponivel(servicos::nomes::ImportacaoSintegra));
        registrarImportacoes();
        QVERIFY(servicos::disponivel(servicos::nomes::ImportacaoDeclaracao));
        QVERIFY(servicos::disponivel(servicos::nomes::ImportacaoSintegra));
        QVERIFY_THROWS_EXCEPTION(Erro, registrarImportacoes());
    }
};

PELK_TESTE(TstDialogoImportacao)
#include "tst_dialogo_importacao.moc"
