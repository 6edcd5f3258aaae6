#pragma once

#include <QStringList>
#include <QTextStream>

namespace dez4 {

// Exit codes of dez4-data.
constexpr int kToolOk = 0;
constexpr int kToolDataProblem = 1;
constexpr int kToolUsageError = 2;

// Runs dez4-data with its arguments (without the program name): dump, build,
// check or --help. Results go to out, messages to err; returns the exit code.
// Tells of a usage mistake on standard error, with the hint to --help, and
// returns kToolUsageError. Every subcommand reports its usage mistakes so.
int reportUsageError(QTextStream &err, const QString &text);

int runDez4Data(const QStringList &arguments, QTextStream &out, QTextStream &err);

}  // namespace dez4
