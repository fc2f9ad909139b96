// A second process for the start-up tests: it holds the program's lock as a running instance
// does, or it is in the middle of creating a database when the test kills it, as a first start
// killed by the user would be.
//
//   ajudante_partida travar <lock file>
//   ajudante_partida criar <database file>
//
// It prints "pronto" once it is there and then waits for its input to close.
#include <QCoreApplication>
#include <QLockFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>
#include <cstdio>
#include <memory>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() != 3)
        return 2;
    std::unique_ptr<QLockFile> trava;
    if (a[1] == QLatin1String("travar")) {
        trava = std::make_unique<QLockFile>(a[2]);
        trava->setStaleLockTime(0);
        if (!trava->tryLock(0))
            return 3;
    } else if (a[1] == QLatin1String("criar")) {
        QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
        d.setDatabaseName(a[2]);
        if (!d.open())
            return 3;
        QSqlQuery q(d);
        // A tiny page cache makes the engine write pages of the open transaction into the file,
        // so the file holds half-made tables when the process dies.
        q.exec(QStringLiteral("PRAGMA cache_size = 1"));
        if (!d.transaction())
            return 3;
        q.exec(QStringLiteral("CREATE TABLE PELK_CONTRIBUINTE (IE INTEGER PRIMARY KEY, NOME TEXT)"));
        q.exec(QStringLiteral("CREATE TABLE PELK_DECLARACAO (IE INTEGER, PERIODO TEXT, TIPO_DECLARACAO TEXT)"));
        q.prepare(QStringLiteral("INSERT INTO PELK_CONTRIBUINTE (IE, NOME) VALUES (?, ?)"));
        for (int i = 1; i <= 3000; ++i) {
            q.addBindValue(190000000 + i);
            q.addBindValue(QStringLiteral("Contribuinte de número %1 com um nome bem comprido").arg(i));
            if (!q.exec())
                return 3;
        }
    } else {
        return 2;
    }
    std::puts("pronto");
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
    return 0;
}
