// Qt's own dialogs speak Portuguese once the program has loaded Qt's translations: the print
// and page-setup dialogs, the file chooser and the standard buttons of a box.
#include "ProgramaTestes.h"
#include "Traducoes.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QtTest>
#include <memory>

namespace {

// The texts of a dialog's buttons, the mnemonic's "&" left out.
QStringList dqBotoes(const QWidget *dialogo)
{
    // The texts of every button among the dialog's descendants, because findChildren searches
    // recursively; buttons without text are skipped.
    QStringList r;
    for (const QAbstractButton *b : dialogo->findChildren<QAbstractButton *>())
        if (!b->text().isEmpty())
            r << b->text().remove(QLatin1Char('&'));
    return r;
}

}  // namespace

// Each row builds one dialog after the translations are loaded and checks its buttons: the
// Portuguese texts must be among them and the English ones must not.
class TstDialogosQt : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Translations must be in place before any dialog in botoes is built.
        QVERIFY2(pelk::carregarTraducoesQt(), "traduções do Qt não instaladas (scripts/setup.sh)");
        // Loading again changes nothing.
        QVERIFY(pelk::carregarTraducoesQt());
    }

    // Each row has a dialog key, then the texts that must appear, then the English texts whose
    // presence would show the dialog untranslated.
    void botoes_data()
    {
        QTest::addColumn<QString>("dialogo");
        QTest::addColumn<QStringList>("portugues");
        QTest::addColumn<QStringList>("ingles");
        // "Options >>" is only checked for absence; it has no Portuguese counterpart in the row.
        QTest::newRow("print") << "impressao" << QStringList{QStringLiteral("Imprimir"), QStringLiteral("Cancelar")}
                               << QStringList{QStringLiteral("Print"), QStringLiteral("Cancel"), QStringLiteral("Options >>")};
        QTest::newRow("page setup") << "pagina" << QStringList{QStringLiteral("Cancelar")}
                                    << QStringList{QStringLiteral("Cancel")};
        QTest::newRow("file chooser") << "arquivo" << QStringList{QStringLiteral("Abrir"), QStringLiteral("Cancelar")}
                                      << QStringList{QStringLiteral("Open"), QStringLiteral("Cancel")};
        QTest::newRow("box") << "caixa" << QStringList{QStringLiteral("Sim"), QStringLiteral("Não")}
                             << QStringList{QStringLiteral("Yes"), QStringLiteral("No")};
    }
    void botoes()
    {
        QFETCH(QString, dialogo);
        QFETCH(QStringList, portugues);
        QFETCH(QStringList, ingles);
        // Declared before janela, so it is destroyed after the dialog that was given its address.
        QPrinter impressora;
        std::unique_ptr<QWidget> janela;
        if (dialogo == QLatin1String("impressao")) {
            janela = std::make_unique<QPrintDialog>(&impressora);
        } else if (dialogo == QLatin1String("pagina")) {
            janela = std::make_unique<QPageSetupDialog>(&impressora);
        } else if (dialogo == QLatin1String("arquivo")) {
            auto d = std::make_unique<QFileDialog>();
            // Asks for Qt's own widget dialog, whose buttons are children that dqBotoes can find.
            d->setOption(QFileDialog::DontUseNativeDialog);
            janela = std::move(d);
        } else {
            auto d = std::make_unique<QMessageBox>();
            // Standard buttons take their texts from the loaded translations.
            d->setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            janela = std::move(d);
        }
        janela->show();
        const QStringList textos = dqBotoes(janela.get());
        for (const QString &t : portugues)
            QVERIFY2(textos.contains(t), qPrintable(t + QStringLiteral(" em ") + textos.join(QLatin1Char('|'))));
        for (const QString &t : ingles)
            QVERIFY2(!textos.contains(t), qPrintable(t + QStringLiteral(" em ") + textos.join(QLatin1Char('|'))));
    }
};

PELK_TESTE(TstDialogosQt)
#include "tst_dialogos_qt.moc"
