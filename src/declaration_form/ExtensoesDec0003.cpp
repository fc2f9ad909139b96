#include "ExtensoesDec0003.h"

#include <QHash>

namespace pelk::formulario {

namespace {

QHash<int, ConstrutorFicha> &fichas()
{
    static QHash<int, ConstrutorFicha> t;
    return t;
}

QHash<QString, Procedimento> &procedimentosRegistrados()
{
    static QHash<QString, Procedimento> t;
    return t;
}

}  // namespace

void registrarFicha(int ficha, ConstrutorFicha construir)
{
    if (ficha < 0 || ficha >= QuantidadeFichas || ficha == FichaAnuais)
        return;
    fichas().insert(ficha, std::move(construir));
}

bool fichaRegistrada(int ficha)
{
    const auto it = fichas().constFind(ficha);
    return it != fichas().constEnd() && bool(*it);
}

ConstrutorFicha construtorFicha(int ficha)
{
    return fichas().value(ficha);
}

void registrarProcedimento(const QString &nome, Procedimento p)
{
    procedimentosRegistrados().insert(nome, std::move(p));
}

bool procedimentoRegistrado(const QString &nome)
{
    const auto it = procedimentosRegistrados().constFind(nome);
    return it != procedimentosRegistrados().constEnd() && bool(*it);
}

Procedimento procedimento(const QString &nome)
{
    return procedimentosRegistrados().value(nome);
}

void limparRegistrosDec0003()
{
    fichas().clear();
    procedimentosRegistrados().clear();
}

}  // namespace pelk::formulario
