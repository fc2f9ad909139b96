#pragma once
// `./pelk bench escala [contribuintes]`: each task the user does with one declaration, measured on
// that declaration in an office's database and in a database that holds only it, in turns; one
// line per task with both times, their ratio and the goal.
#include <QStringList>

namespace pelk::escala {

// Returns the program's exit code.
int executar(const QStringList &argumentos);

}  // namespace pelk::escala
