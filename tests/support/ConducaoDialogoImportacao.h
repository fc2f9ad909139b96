#pragma once
// Driving the import dialog through its widgets, as a user picks a folder and a file.
#include <QDebug>
#include <QFileSystemModel>
#include <QListWidget>
#include <QStringList>
#include <QTreeView>
#include <QtTest>

namespace pelk::teste::dialogo {

template <typename T>
T *controle(QWidget *form, const char *nome)
{
    T *c = form->findChild<T *>(QLatin1String(nome));
    if (!c)
        qWarning() << "sem controle" << nome;
    return c;
}

inline void abrirPasta(QWidget *form, const QString &pasta)
{
    auto *arvore = controle<QTreeView>(form, "Dir1");
    arvore->setCurrentIndex(qobject_cast<QFileSystemModel *>(arvore->model())->index(pasta));
}

// Clicks the file of that name in the file list; false when the list does not show it.
inline bool clicarArquivo(QWidget *form, const QString &nome)
{
    auto *lista = controle<QListWidget>(form, "File1");
    const QList<QListWidgetItem *> achados = lista->findItems(nome, Qt::MatchExactly);
    if (achados.isEmpty())
        return false;
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, lista->visualItemRect(achados.first()).center());
    return true;
}

inline QStringList arquivos(QWidget *form)
{
    QStringList r;
    auto *lista = controle<QListWidget>(form, "File1");
    for (int i = 0; i < lista->count(); ++i)
        r << lista->item(i)->text();
    return r;
}

}  // namespace pelk::teste::dialogo
