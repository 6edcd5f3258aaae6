#pragma once

namespace dez4 {

// True when the program's standard output is a terminal (and not a pipe or
// a file a script reads), so that pictures drawn in characters go only where
// someone sees them.
bool standardOutputIsTerminal();

}  // namespace dez4
