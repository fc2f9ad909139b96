#pragma once
// Qt's own windows (the print and page-setup dialogs, the file chooser, the standard buttons of
// boxes) speak the program's language, Brazilian Portuguese, whatever the system's locale.

namespace pelk {

// Installs Qt's Brazilian-Portuguese translations in the running application (once; a second
// call does nothing). False when they are not installed: Qt's windows then stay in English.
bool carregarTraducoesQt();

}  // namespace pelk
