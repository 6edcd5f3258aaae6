// dez4-data: the command-line tool that makes, shows and checks fare data files.
#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

#include "tools/dez4_data_commands.h"

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  QTextStream out(stdout);
  QTextStream err(stderr);
  const int code = dez4::runDez4Data(app.arguments().mid(1), out, err);
  out.flush();
  err.flush();
  return code;
}
