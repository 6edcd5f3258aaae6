#pragma once

#include <QString>
#include <string>

namespace dez4 {

// A name as the feed gives it, without the blanks at either end: ASCII
// spaces and tabs, the ideographic space U+3000 and the no-break space
// U+00A0. "駅前 " and "駅前" are one stop, and a trailing space would
// otherwise reach the board as a full-width blank.
QString trimmedName(const QString &name);
std::string trimmedName(const std::string &utf8);

}  // namespace dez4
