#pragma once

#include <QString>

namespace dez4 {

// A folder text ready to have a file name appended: "" stays "" (the current
// folder), a text ending in "\" or "/" stays as it is, any other gets the
// platform's separator.
QString withFinalSeparator(const QString &folder);

// The route text read as a number and written back in plain decimal: blanks
// in front are skipped, then the leading decimal digits count, without their
// leading zeros; a text with no digits there reads as 0 ("00123" and "123"
// give "123", "" and "abc" give "0", "12a" gives "12").
QString routeNumberText(const QString &routeText);

// The route's fare data file: folder, separator, route number, ".hy3".
QString fareFilePath(const QString &folder, const QString &routeText);

}  // namespace dez4
