#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "remote/serve_address.h"

namespace dez4 {

// What the program's command line asks for. Each option is one entry of the
// table in command_line.cpp (its name, whether it takes a value, how it is
// read and its usage line): a new option is a new entry there and a member
// here.
struct CommandLine {
  // --serve [ADDRESS:]PORT: the board served to a browser.
  std::optional<ServeAddress> serve;
  // --new-key: the operator page gets a new key instead of the kept one.
  bool newKey = false;
  // --languages ja,en or ja: English on or off for this run only.
  std::optional<bool> english;
  // --help: the usage on standard output, and nothing started.
  bool help = false;
  // --version: "dez4 MAJOR.MINOR.REVISION" on standard output, and nothing started.
  bool version = false;
  // A usage mistake, in Japanese and English; empty when there is none.
  QString error;
};

// Reads the arguments after the program's name. An option's value follows
// it ("--serve 8080") or is joined to it by '=' ("--serve=8080"); an option
// given twice, an unknown one or a bad value is a usage mistake.
CommandLine parseCommandLine(const QStringList &arguments);

// The usage lines, in Japanese and English.
QString commandLineUsage();

// What --version prints: "dez4 4.0.0" and a line break.
QString versionLine();

}  // namespace dez4
