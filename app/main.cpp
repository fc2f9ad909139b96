#include "ModPelk.h"
#include "Mensagens.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("PELK"));
    QApplication::setApplicationName(QStringLiteral("PELK"));
    if (!ModPelk::AbreBd())
        return 1;
    ModPelk::Corrige_Banco();
    ModPelk::AtualizarTabelaDominio();
    ModPelk::AtualizaTabelaDeDados();
    ModPelk::CriarEstruturaAnexos();
    QMainWindow janela;
    janela.setWindowTitle(QStringLiteral("PELK - Declaração de Ulmaranda - ") + ModPelk::VersaoExibida);
    janela.resize(1024, 700);
    janela.show();
    return app.exec();
}
