#include "Traducoes.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace pelk {

bool carregarTraducoesQt()
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return false;
    const QString nome = QStringLiteral("traducoesQt");
    if (app->findChild<QTranslator *>(nome, Qt::FindDirectChildrenOnly))
        return true;
    // Owned by the application, so it lives exactly as long as the texts it translates.
    auto *traducao = new QTranslator(app);
    traducao->setObjectName(nome);
    if (!traducao->load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qtbase"),
                        QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete traducao;
        return false;
    }
    return QCoreApplication::installTranslator(traducao);
}

}  // namespace pelk
