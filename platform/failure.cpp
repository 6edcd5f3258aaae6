#include "platform/failure.h"

#include <QHash>

namespace dez4 {

namespace {

const QHash<int, QString> &descriptionTable() {
  static const QHash<int, QString> table = {
      {3, QStringLiteral("Return without GoSub")},
      {5, QStringLiteral("Invalid procedure call or argument")},
      {6, QStringLiteral("Overflow")},
      {7, QStringLiteral("Out of memory")},
      {9, QStringLiteral("Subscript out of range")},
      {10, QStringLiteral("This array is fixed or temporarily locked")},
      {11, QStringLiteral("Division by zero")},
      {13, QStringLiteral("Type mismatch")},
      {14, QStringLiteral("Out of string space")},
      {28, QStringLiteral("Out of stack space")},
      {35, QStringLiteral("Sub or Function not defined")},
      {48, QStringLiteral("Error in loading DLL")},
      {51, QStringLiteral("Internal error")},
      {52, QStringLiteral("Bad file name or number")},
      {53, QStringLiteral("File not found")},
      {54, QStringLiteral("Bad file mode")},
      {55, QStringLiteral("File already open")},
      {57, QStringLiteral("Device I/O error")},
      {58, QStringLiteral("File already exists")},
      {61, QStringLiteral("Disk full")},
      {62, QStringLiteral("Input past end of file")},
      {63, QStringLiteral("Bad record number")},
      {67, QStringLiteral("Too many files")},
      {68, QStringLiteral("Device unavailable")},
      {70, QStringLiteral("Permission denied")},
      {71, QStringLiteral("Disk not ready")},
      {75, QStringLiteral("Path/File access error")},
      {76, QStringLiteral("Path not found")},
      {91, QStringLiteral("Object variable or With block variable not set")},
      {340, QStringLiteral("Control array element doesn't exist")},
      {380, QStringLiteral("Invalid property value")},
      {481, QStringLiteral("Invalid picture")},
  };
  return table;
}

}  // namespace

QString failureDescription(int number) {
  return descriptionTable().value(number, QStringLiteral("Application-defined or object-defined error"));
}

Failure Failure::fromNumber(int number) { return Failure{number, failureDescription(number)}; }

FailureError::FailureError(Failure failure)
    : failure_(std::move(failure)), what_(failure_.description.toUtf8()) {}

void raiseFailure(int number) { throw FailureError(number); }

}  // namespace dez4
