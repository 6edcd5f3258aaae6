#pragma once

#include <QString>

namespace dez4 {

// The application title: the caption of every message box that names none.
QString appTitle();

// The running program's file name without folder and extension ("dez4").
// The settings file, the sound channel aliases and the version text use it.
QString executableBaseName();

// The folder of the running program, without a final separator.
QString executableFolder();

struct ProgramVersion {
  int major;
  int minor;
  int revision;
};
ProgramVersion programVersion();

}  // namespace dez4
