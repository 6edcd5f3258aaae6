/*
 * Reports whether standard output is a terminal, asking the stored hook first and the system's own
 * check when none is set; the whole process shares one hook.
 */
#include "platform/terminal.h"

#include <QtGlobal>
#include <cstdio>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <unistd.h>
#endif

namespace dez4 {

namespace {

std::function<bool()> &terminalHook() {
  static std::function<bool()> hook;
  return hook;
}

}  // namespace

void setTerminalHook(std::function<bool()> hook) { terminalHook() = std::move(hook); }

bool standardOutputIsTerminal() {
  if (terminalHook()) return terminalHook()();
#ifdef Q_OS_WIN
  return _isatty(_fileno(stdout)) != 0;
#else
  return isatty(fileno(stdout)) != 0;
#endif
}

}  // namespace dez4
