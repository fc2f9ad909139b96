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
}  // namespace

void registrarCopiaRestauracao()
{
    servicos::registrar(servicos::nomes::CopiaBanco, &mostrar<Dec0082>);
    servicos::registrar(servicos::nomes::RestauracaoBanco, &mostrar<Dec0081>);
}

}  // namespace pelk::utilitarios
