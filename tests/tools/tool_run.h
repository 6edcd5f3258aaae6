/*
 * The child gets the test's own environment with the language settings replaced, so results do not
 * depend on the machine's locale.
 */
#pragma once

// Runs a command-line program as a user would, under a given locale, and
// keeps what it printed.

#include <gtest/gtest.h>

#include <QProcess>
#include <QString>
#include <QStringList>

namespace dez4::test {

struct ToolRun {
  int exitCode = -1;
  QString out;
  QString err;
};

inline ToolRun runProgram(const QString &program, const QStringList &arguments,
                          const QString &locale = QStringLiteral("C"), const QString &workingDirectory = {}) {
  QProcess process;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("LANG"), locale);
  // LC_ALL outranks LANG and the single LC_ variables, and LANGUAGE could still choose another
  // message language.
  env.insert(QStringLiteral("LC_ALL"), locale);
  env.remove(QStringLiteral("LANGUAGE"));
  process.setProcessEnvironment(env);
  if (!workingDirectory.isEmpty()) process.setWorkingDirectory(workingDirectory);
  process.start(program, arguments);
  // EXPECT rather than ASSERT, which cannot be used in a function that returns a value.
  EXPECT_TRUE(process.waitForFinished(20000));
  return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
          QString::fromUtf8(process.readAllStandardError())};
}

}  // namespace dez4::test
