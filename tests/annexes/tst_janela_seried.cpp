// The series-D detail window the annex workspace opens: it imports into the declaration it was
// given, and a failed line shows its own box before the import's.
#include "ProgramaTestes.h"
#include "ImportacoesAnexos.h"
#include "PelkTeste.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <QtTest>

using namespace pelk;

namespace {

// Writes the bytes as they are; a failed open or short write only warns, so the test then fails
// later on the file listing or the expected messages.
void jsdGravar(const QString &caminho, const QByteArray &conteudo)
{
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly) || f.write(conteudo) != conteudo.size())
        qWarning() << "não gravou" << caminho;
}

// Opens the folder, clicks the file and "&Importar".
void jsdImportar(QWidget *janela, const QString &pasta, const QString &nome)
{
    // The tree's current index is set to the folder before the file list is searched, since the
    // list is expected to show that folder's files.
    auto *arvore = janela->findChild<QTreeView *>(QStringLiteral("Dir1"));
    arvore->setCurrentIndex(qobject_cast<QFileSystemModel *>(arvore->model())->index(pasta));
    auto *lista = janela->findChild<QListWidget *>(QStringLiteral("File1"));
    const QList<QListWidgetItem *> achados = lista->findItems(nome, Qt::MatchExactly);
    // An unlisted file gets no clicks, so the missing import shows up as a mismatch in the message
    // list the test compares.
    if (achados.isEmpty()) {
        qWarning() << "arquivo não listado" << nome;
        return;
    }
    // Clicking at the centre of the item's rectangle in the viewport selects it through the list's
    // own mouse handling rather than by setting the selection directly.
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, lista->visualItemRect(achados.first()).center());
    QTest::mouseClick(janela->findChild<QPushButton *>(QStringLiteral("CmdImportar")), Qt::LeftButton);
}

}  // namespace

class TstJanelaSerieD : public QObject {
    Q_OBJECT
    std::unique_ptr<teste::Ambiente> amb;

private slots:
    void init()
    {
        amb = std::make_unique<teste::Ambiente>();
        QVERIFY(amb->abrirBancoNovo());
    }
    void cleanup() { amb.reset(); }

    void importaNaDeclaracaoDada()
    {
        teste::executar("INSERT INTO PELK_CONTRIBUINTE (IE, NOME) VALUES (190000015, 'EMPRESA')");
        teste::executar("INSERT INTO PELK_DECLARACAO (IE, PERIODO, TIPO_DECLARACAO, ESTADO, REGIME)"
                        " VALUES (190000015, '201508', '2', '1', '1')");
        // Numbers 1 to 9 with a blank sub-series on 2015-08-03 cover invoice 5 of the lines below;
        // type 2 matches the key passed to the window.
        teste::executar("INSERT INTO PELK_SERIED (IE, PERIODO, TIPO_DECLARACAO, MODELO, SERIE, SUB_SERIE, DATAEMISSAO,"
                        " NUMINICIO, NUMFIM, VAL_CONTABIL, Cancelada)"
                        " VALUES (190000015, '201508', '2', '02', 'D', '', '2015-08-03', '1', '9', 10, '0')");
        // The main window names another declaration meanwhile.
        teste::definirContribuinte(QStringLiteral("190000023"));
        // The main window now names another taxpayer and type 1, so a row stored with type 2 shows
        // that the window used its own key.
        teste::definirDeclaracao(QStringLiteral("09/2015"), QStringLiteral("1"));
        QTemporaryDir pasta;
        QVERIFY(pasta.isValid());
        const QByteArray h = "H0207XXXXXXXX190000015201508\r\n";
        // 1 + 2 + 2 + 2 + 8 + 7 = 22 characters up to number 0000005, then five 15-digit amounts
        // (75 zeros) and a 14-character CPF/CNPJ make the full 111.
        const QByteArray d = "D02D   201508030000005" + QByteArray(75, '0') + "00000000000000\r\n";
        jsdGravar(QDir(pasta.path()).filePath(QStringLiteral("BOM.TXT")), h + d);
        jsdGravar(QDir(pasta.path()).filePath(QStringLiteral("RUIM.TXT")), h + d + d.left(97) + "\r\n");

        QWidget dono;
        dono.show();
        // The zero timer fires from the event loop that runs while the import window is open and
        // modal.
        QTimer::singleShot(0, [&] {
            QWidget *janela = QApplication::activeModalWidget();
            if (!janela)
                return;
            // RUIM goes first so that its rolled-back invoice 5 does not make BOM's line a
            // duplicate.
            jsdImportar(janela, pasta.path(), QStringLiteral("RUIM.TXT"));
            jsdImportar(janela, pasta.path(), QStringLiteral("BOM.TXT"));
            // Closing with CmdSair lets the blocking call below return.
            QTest::mouseClick(janela->findChild<QPushButton *>(QStringLiteral("CmdSair")), Qt::LeftButton);
        });
        anexos::abrirImportacaoSerieD(*ChaveDeclaracao::de(QStringLiteral("190000015"), QStringLiteral("201508"),
                                                           QStringLiteral("2")),
                                      &dono);

        const QList<Mensagem> &caixas = amb->mensagens().mostradas();
        // Three boxes in order: the failed line's own box, the import's failure message, then
        // BOM's success.
        QCOMPARE(amb->mensagens().textos(),
                 (QStringList{"Arquivo com conteúdo inválido. Erro layout na linha 3 - tipo D campo: CPF ou CNPJ"
                              " (posição 98 a 111)",
                              QStringLiteral("Erro na Importação do Arquivo, linha 3\rSerão removidas as informações"
                                             " já importadas"),
                              "Arquivo Importado com sucesso!"}));
        QCOMPARE(caixas[0].icone, Icone::Critico);
        QCOMPARE(caixas[1].icone, Icone::Informacao);
        QCOMPARE(caixas[1].titulo, QStringLiteral("Aviso do Sistema"));
        QCOMPARE(caixas[2].icone, Icone::Exclamacao);
        // CAST makes the stored number compare as 5 whatever numeric type the column holds.
        QCOMPARE(teste::valor("SELECT IE || '|' || Periodo || '|' || Tipo || '|' || CAST(NumeroNF AS INTEGER) FROM PELK_SerieD_Detalhe"),
                 QStringLiteral("190000015|201508|2|5"));
        // Exactly one row shows that nothing from RUIM's run stayed.
        QCOMPARE(teste::contar("SELECT COUNT(*) FROM PELK_SerieD_Detalhe"), 1);
    }
};

PELK_TESTE(TstJanelaSerieD)
#include "tst_janela_seried.moc"
