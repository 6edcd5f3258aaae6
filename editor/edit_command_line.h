#pragma once

#include <QString>
#include <QStringList>

namespace dez4 {

// What dez4-edit was asked to do by its arguments.
struct EditCommandLine {
  enum class Action { Edit, Help, UsageError };
  Action action = Action::Edit;
  QString file;   // the route to open; empty for a new one
  QString error;  // for UsageError
};

EditCommandLine parseEditCommandLine(const QStringList &arguments);
// The --help text, Japanese then English.
QString editHelpText();

constexpr int kEditOk = 0;
constexpr int kEditBadData = 1;
constexpr int kEditUsage = 2;

}  // namespace dez4
