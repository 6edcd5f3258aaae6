/*
 * Asks the C library whether the descriptor behind stdout is a terminal, on either platform.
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

bool standardOutputIsTerminal() {
#ifdef Q_OS_WIN
  return _isatty(_fileno(stdout)) != 0;
#else
  return isatty(fileno(stdout)) != 0;
#endif
}

}  // namespace dez4
