#pragma once

#include <functional>

namespace dez4 {

// True when the program's standard output is a terminal (and not a pipe or
// a file a script reads), so that pictures drawn in characters, and secrets,
// go only where someone sees them.
bool standardOutputIsTerminal();

// Answers standardOutputIsTerminal() in place of the system (a test says
// which it is); an empty function gives the real answer again.
void setTerminalHook(std::function<bool()> hook);

}  // namespace dez4
