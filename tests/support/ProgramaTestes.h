// One test program per folder: each test source registers its test class under its file's name,
// and the program runs the one class named on its command line. CTest starts the program once per
// class, so every class still runs in a process of its own, with its own application object and
// data folder, while the folder compiles and links one program instead of one per source.
#pragma once

#include "CaixaMensagem.h"
#include "EdicaoTexto.h"
#include "Traducoes.h"

#include <QtTest>

namespace pelk::teste {

using Execucao = int (*)(int argc, char **argv);

// Registers `executar` under the base name of `arquivo` (tst_moeda.cpp → "tst_moeda"). Two
// sources of one name in a program are an error, reported when the program starts.
bool registrar(const char *arquivo, Execucao executar);

// The program's main: runs the class named by argv[1] with the remaining arguments.
int executarPrograma(int argc, char **argv);

}  // namespace pelk::teste

// What QTEST_MAIN and QTEST_GUILESS_MAIN do for a program of one class, as a registered entry.
#define PELK_TESTE_COM_APLICACAO(Classe, Aplicacao)                                     \
    namespace {                                                                        \
    int executarTeste##Classe(int argc, char **argv)                                   \
    {                                                                                  \
        QTest::Internal::callInitMain<Classe>();                                       \
        Aplicacao app(argc, argv);                                                     \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                       \
        pelk::carregarTraducoesQt(); /* Qt's own texts as the program shows them */    \
        pelk::instalarMenuEdicao();  /* and the text boxes with the program's edit menu */ \
        pelk::instalarCaixasMensagem(); /* the boxes and the pointer, as the program has them */ \
        Classe tc;                                                                     \
        QTEST_SET_MAIN_SOURCE_PATH                                                     \
        return QTest::qExec(&tc, argc, argv);                                          \
    }                                                                                  \
    const bool testeRegistrado##Classe = pelk::teste::registrar(__FILE__, executarTeste##Classe); \
    }

#define PELK_TESTE(Classe) PELK_TESTE_COM_APLICACAO(Classe, QApplication)
#define PELK_TESTE_SEM_JANELAS(Classe) PELK_TESTE_COM_APLICACAO(Classe, QCoreApplication)

// For a source whose own function prepares the process before the application object exists.
#define PELK_TESTE_PROPRIO(funcao)                                                     \
    namespace {                                                                        \
    const bool testeRegistrado##funcao = pelk::teste::registrar(__FILE__, funcao);   \
    }
