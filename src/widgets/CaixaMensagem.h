#pragma once
// The boxes the user sees and answers, and the busy pointer, for the message service of the data
// library (Mensagens.h).

namespace pelk {

// Makes the program's boxes the message service's default and lets it draw the pointer. Call once,
// after the application object exists.
void instalarCaixasMensagem();

}  // namespace pelk
