#pragma once

#include <QString>

#include "remote/access_key.h"

namespace dez4 {

// A key of the board's pages kept across restarts, so that a page left open
// goes on working after the program starts again. Each key lives in a file
// of its own beside the settings file, named after it and the key
// ("dez4.in4" and "operator" give "dez4.operator-key"), readable and
// writable by the user only; a new file is written whole under another name
// and then put in place, so no one ever reads half a key. Another page with
// a key of its own keeps it the same way under another name.
struct KeptKey {
  AccessKey key;
  // What standard error should say (the file was damaged, could not be
  // written); empty when all went well.
  QString note;
  bool made = false;  // a new key was made this time
};

// The key file of this name beside the settings file (the one it is saved
// to).
QString keyFilePath(const QString &settingsFile, const QString &keyName);

// The key kept in the file; a new one, kept there, when there is none, when
// the file does not hold a key, or when makeNew is set (--new-key). A key
// that cannot be kept still works for this run, with a note saying so.
KeptKey keepKey(const QString &path, bool makeNew);

}  // namespace dez4
