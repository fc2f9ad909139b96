#pragma once
// The mark that a database compaction is under way, and the guard that keeps the compaction
// form from being used again while it is set.
namespace pelk::utilitarios {

// Set while a compaction runs (false when the program starts); the compaction form sets and
// clears it, only the guard reads it.
extern bool blnCompactando;

// True while a compaction is under way; then the pointer goes back to the arrow and the user
// is warned that the screen cannot be used now.
bool fg_CompactandoBanco();

}  // namespace pelk::utilitarios
