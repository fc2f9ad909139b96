#include "CopiaRestauracao.h"

#include "Dec0081.h"
#include "Dec0082.h"
#include "NomesServicos.h"
#include "Servicos.h"

namespace pelk::utilitarios {

namespace {
template <class Formulario>
void mostrar(QWidget *pai)
{
    auto *f = new Formulario(pai);
    f->setAttribute(Qt::WA_DeleteOnClose);
    f->setModal(false);
    f->show();
}

// At start, with the database refused as damaged: no main window and no event loop yet, so the
// wizard runs in its own; it ends the program on every way out.
void restaurarNaPartida(QWidget *)
{
    Dec0081 w;
    w.exec();
}

}  // namespace

void registrarCopiaRestauracao()
{
    servicos::registrar(servicos::nomes::CopiaBanco, &mostrar<Dec0082>);
    servicos::registrar(servicos::nomes::RestauracaoBanco, &mostrar<Dec0081>);
    servicos::registrar(servicos::nomes::RestauracaoBancoDanificado, &restaurarNaPartida);
}

}  // namespace pelk::utilitarios
