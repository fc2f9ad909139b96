#pragma once
// `./pelk bench escala [contribuintes] [rodadas]`: each task the user does with one declaration,
// measured on that declaration in an office's database and in a database that holds only it, in
// turns (the best of the rounds, 11 by default); one line per task with both times, their ratio and
// the goal. With PELK_ESCALA_PERFIL set, the statements whose time grew most with the office are
// listed on stderr for each task.
#include <QStringList>

namespace pelk::escala {

// Returns the program's exit code.
int executar(const QStringList &argumentos);

}  // namespace pelk::escala
