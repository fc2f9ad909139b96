#pragma once
// What a backup, a restore or a compaction that did not finish (the program killed, the machine
// gone down) left in the data folder: work copies of the database, archives, pieces, journals,
// each as large as the database. The start-up removes them once the data folder is this
// program's own (its lock taken); each utility also removes its own at its next run.
namespace pelk::utilitarios {

// Removes them from the data folder. The database, its journal, the copy kept by a restore and
// the settings are not touched, nor anything outside the data folder (a set in a chosen folder).
void removerSobrasUtilitarios();

}  // namespace pelk::utilitarios
