#include "ProgramaTestes.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace pelk::teste {

namespace {

struct Registro {
    std::map<std::string, Execucao> testes;
    std::vector<std::string> repetidos;
};

// Built on first use: registrations run while static objects of other sources are initialised.
Registro &registro()
{
    static Registro r;
    return r;
}

std::string nomeBase(const char *arquivo)
{
    std::string nome(arquivo);
    const auto barra = nome.find_last_of("/\\");
    if (barra != std::string::npos)
        nome.erase(0, barra + 1);
    const auto ponto = nome.find('.');
    if (ponto != std::string::npos)
        nome.erase(ponto);
    return nome;
}

}  // namespace

bool registrar(const char *arquivo, Execucao executar)
{
    const std::string nome = nomeBase(arquivo);
    if (!registro().testes.emplace(nome, executar).second)
        registro().repetidos.push_back(nome);
    return true;
}

int executarPrograma(int argc, char **argv)
{
    Registro &r = registro();
    for (const std::string &nome : r.repetidos)
        std::fprintf(stderr, "%s: dois testes registrados com o nome %s\n", argv[0], nome.c_str());
    if (!r.repetidos.empty())
        return 2;
    const auto teste = argc > 1 ? r.testes.find(argv[1]) : r.testes.end();
    if (teste == r.testes.end()) {
        std::fprintf(stderr, "uso: %s <teste> [opções do QTest]\ntestes deste programa:\n", argv[0]);
        for (const auto &[nome, executar] : r.testes)
            std::fprintf(stderr, "  %s\n", nome.c_str());
        return 2;
    }
    // The class's own run sees the program name and the QTest options, as a program of its own.
    std::vector<char *> argumentos{argv[0]};
    for (int i = 2; i < argc; ++i)
        argumentos.push_back(argv[i]);
    argumentos.push_back(nullptr);
    return teste->second(int(argumentos.size()) - 1, argumentos.data());
}

}  // namespace pelk::teste
